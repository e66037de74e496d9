#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian source package checked in full, beyond what the suite's installed_package test
# does: built twice with dpkg-buildpackage in two scratch folders, the first with its own
# tests (dh_auto_test under xvfb-run), the second without; both must give byte-identical
# binary packages. Then lintian --pedantic on the first, and, with --system, the packages
# installed on this machine with apt, the autopkgtest run on them, and both purged.
# Usage: tools/check-debian-package.sh [--system]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/pikabo-debian.XXXXXX)
fail() { echo "FAIL: $*" >&2; echo "(kept in $work)" >&2; exit 1; }
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)

# One snapshot of the clone as it stands (its build folders left out), for both builds.
mkdir "$work/source"
(cd "$source_dir" && git ls-files -co --exclude-standard -z) |
    (cd "$source_dir" && tar --null -T - -c) | tar -x -C "$work/source"

build() { # folder, DEB_BUILD_OPTIONS
    mkdir -p "$work/$1"
    cp -a "$work/source" "$work/$1/pikabo"
    # The second copy dated now, as a fresh checkout would be: dates must not reach the
    # packages.
    [ "$1" = first ] || find "$work/$1/pikabo" -exec touch --no-dereference {} +
    local start=$SECONDS
    local profiles=""
    [[ "$2" == *nocheck* ]] && profiles=nocheck
    (cd "$work/$1/pikabo" && DEB_BUILD_PROFILES=$profiles DEB_BUILD_OPTIONS=$2 \
        dpkg-buildpackage -us -uc) \
        >"$work/$1/build.log" 2>&1 || { tail -n 60 "$work/$1/build.log" >&2; fail "build in $1"; }
    echo "$1: built in $((SECONDS - start)) s ($2)"
}
build first "parallel=$(nproc)"
build second "nocheck parallel=$(nproc)"
for deb in pikabo_${version}_$arch.deb pikabo-data_${version}_all.deb \
    pikabo-dbgsym_${version}_$arch.deb; do
    cmp -s "$work/first/$deb" "$work/second/$deb" || fail "$deb differs between the two builds"
done
echo "the two builds give identical packages"

lintian --pedantic -I -E --tag-display-limit 0 "$work/first/pikabo_${version}_$arch.changes" \
    >"$work/lintian.log" 2>&1 || true
if grep -q '^[EWIPX]: ' "$work/lintian.log"; then
    cat "$work/lintian.log" >&2
    fail "lintian has findings that debian/ does not override"
fi
grep '^N: ' "$work/lintian.log" || true
echo "lintian --pedantic: clean (overrides in debian/ carry their reasons)"

if [ "${1:-}" = --system ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get install -y -q "$work/first/pikabo_${version}_$arch.deb" \
        "$work/first/pikabo-data_${version}_all.deb" >"$work/apt.log" 2>&1 ||
        { cat "$work/apt.log" >&2; fail "apt-get install"; }
    (cd "$work/first/pikabo" && bash debian/tests/menu) || fail "debian/tests/menu"
    "${sudo[@]}" apt-get purge -y -q pikabo pikabo-data >"$work/apt.log" 2>&1 ||
        { cat "$work/apt.log" >&2; fail "apt-get purge"; }
    [ ! -e /usr/games/pikabo ] && [ ! -e /usr/share/games/pikabo ] || fail "files left after purge"
    echo "installed, started to the menu, quit through it and purged"
fi
rm -rf "$work"
