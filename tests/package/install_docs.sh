#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A plain `cmake --install` carries the terms of everything it installs: both packages'
# documentation folders hold the copyright file and the full text of every licence that
# file names, as LICENSES/<SPDX identifier>.txt. Its manual page names the lock file and
# passes mandoc's lint, style included.
# A build configured to leave the copyright file or the licence texts to a distribution's
# packaging installs none of them. Usage: install_docs.sh BUILD_DIR COPYRIGHT LICENSE_TEXTS,
# the last two the build's PIKABO_INSTALL_COPYRIGHT and PIKABO_INSTALL_LICENSE_TEXTS.
set -euo pipefail
build=$1
copyright=$2
license_texts=$3
root=$(mktemp -d /tmp/pikabo-install-docs.XXXXXX)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$root cmake --install "$build" --prefix /usr >"$root.log" 2>&1 ||
    { cat "$root.log" >&2; rm -f "$root.log"; fail "cmake --install failed"; }
rm -f "$root.log"

declare -A spdx=([GPL-3+]=GPL-3.0-or-later [GPL-3]=GPL-3.0-only [GPL-2+]=GPL-2.0-or-later [Apache-2.0]=Apache-2.0
    [MIT]=MIT [OFL-1.1]=OFL-1.1 [CC0-1.0]=CC0-1.0)
on() { case "$1" in ON | on | 1 | TRUE | true | YES | yes) return 0 ;; *) return 1 ;; esac; }
for package in pikabo pikabo-data; do
    doc=$root/usr/share/doc/$package
    if ! on "$copyright"; then
        [ ! -e "$doc/copyright" ] && [ ! -e "$doc/changelog.gz" ] ||
            fail "$package: copyright file or changelog installed though left out"
    else
        [ -f "$doc/copyright" ] || fail "$package: no copyright file in $doc"
        [ -f "$doc/changelog.gz" ] || fail "$package: no changelog in $doc"
    fi
    if ! on "$license_texts"; then
        [ ! -e "$doc/LICENSES" ] || fail "$package: licence texts installed though left out"
        continue
    fi
    # The licences the copyright file names, installed or not.
    names=$(sed -n 's/^License: //p' "$build/resources/copyright/copyright" | tr -s ' ()' '\n' |
        grep -vx 'and\|or' | sort -u)
    for name in $names; do
        id=${spdx[$name]:-}
        [ -n "$id" ] || fail "$package: copyright file names $name, which has no SPDX identifier here"
        [ -s "$doc/LICENSES/$id.txt" ] || fail "$package: no text of $name ($doc/LICENSES/$id.txt)"
    done
done
manual=$root/usr/share/man/man6/pikabo.6.gz
mandoc -Tlint -W style "$manual" >&2 || fail "the manual page does not pass mandoc -Tlint"
for word in XDG_RUNTIME_DIR '\.lock'; do
    zcat "$manual" | grep -q "$word" || fail "the manual page does not name $word"
done
if on "$license_texts"; then
    grep -q "Apache License" "$root/usr/share/doc/pikabo-data/LICENSES/Apache-2.0.txt" ||
        fail "the Apache-2.0 text is not the licence"
fi
echo "documentation folders as configured (copyright $copyright, licence texts $license_texts);" \
    "the manual page passes mandoc -Tlint"
