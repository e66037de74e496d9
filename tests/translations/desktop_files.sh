#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The built desktop entry and AppStream file carry every language of po/LINGUAS: the entry's
# name, generic name, comment and keywords, the AppStream summary and description; both
# still validate.
#
#   tests/translations/desktop_files.sh DESKTOP-FILE METAINFO-FILE LANGUAGE...
set -euo pipefail
desktop=$1
metainfo=$2
shift 2
fail() { echo "desktop files: $*" >&2; exit 1; }
desktop-file-validate "$desktop" || fail "$desktop does not validate"
appstreamcli validate --pedantic --no-net "$metainfo" >/dev/null ||
    fail "$metainfo does not validate: $(appstreamcli validate --pedantic --no-net "$metainfo")"
for language in "$@"; do
    for key in Name GenericName Comment Keywords; do
        grep -q "^$key\[$language\]=." "$desktop" || fail "$desktop has no $key[$language]"
    done
    grep -q "^Keywords\[$language\]=.*;$" "$desktop" || fail "Keywords[$language] does not end in ;"
    for element in summary p li keyword; do
        grep -q "<$element xml:lang=\"$language\">" "$metainfo" ||
            fail "$metainfo has no <$element> in $language"
    done
done
echo "desktop entry and AppStream file in: $*"
