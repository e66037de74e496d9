#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian packages, made as Debian makes them: the source package of a scratch copy of
# this tree built by dpkg-buildpackage (its tests left out: the suite runs them), built a
# second time in another folder to give the same packages, checked by
# lintian --pedantic (nothing but what debian/ overrides with a reason), installed into a
# scratch root with its own dpkg database, the installed game started by the autopkgtest to
# its menu and quit through it, then both packages purged, leaving no file behind.
# tools/check-debian-package.sh adds the build's own tests and an install into the machine
# itself.
source "$(dirname "$0")/lib.sh"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=lib/$multiarch
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)

# One snapshot of the clone as it stands (its build folders left out), built in $1 under
# $work.
mkdir "$work/source"
(cd "$source_dir" && git ls-files -co --exclude-standard -z) |
    (cd "$source_dir" && tar --null -T - -c) | tar -x -C "$work/source" ||
    fail "could not copy the source tree"
build_copy() {
    mkdir -p "$work/$1"
    cp -a "$work/source" "$work/$1/pikabo"
    # The second copy dated now, as a fresh checkout would be.
    [ "$1" = . ] || find "$work/$1/pikabo" -exec touch --no-dereference {} +
    # nocheck as a profile too: the tests' own Build-Depends are not needed then.
    (cd "$work/$1/pikabo" && DEB_BUILD_PROFILES=nocheck DEB_BUILD_OPTIONS="nocheck parallel=4" \
        dpkg-buildpackage -us -uc) \
        >"$work/$1/build.log" 2>&1 || {
        tail -n 40 "$work/$1/build.log" >&2
        fail "dpkg-buildpackage failed in $work/$1"
    }
}
build_copy .
arch=$(dpkg --print-architecture)
program_deb=$work/pikabo_${version}_$arch.deb
data_deb=$work/pikabo-data_${version}_all.deb
debug_deb=$work/pikabo-dbgsym_${version}_$arch.deb
for f in "$program_deb" "$data_deb" "$debug_deb" "$work/pikabo_$version.dsc"; do
    [ -f "$f" ] || fail "not built: $f (built: $(ls "$work"))"
done

# Reproducible: a second build, in another folder and from files of other dates, gives the
# same packages.
build_copy again
for deb in "$program_deb" "$data_deb" "$debug_deb"; do
    cmp -s "$deb" "$work/again/$(basename "$deb")" ||
        fail "$(basename "$deb") differs between two builds of one source"
done

# The program depends on its data at exactly its own version and on the libraries it links;
# the data, the same on every architecture, recommends the program and brings the font.
field() { dpkg-deb --field "$1" "$2"; }
depends=$(field "$program_deb" Depends)
[[ "$depends" == "pikabo-data (= $version),"* ]] || fail "data dependency: $depends"
[[ "$depends" == *libsdl2* && "$depends" == *libvorbisfile* ]] || fail "library dependencies: $depends"
[ "$(field "$data_deb" Architecture)" = all ] || fail "data package is not Architecture: all"
[ "$(field "$data_deb" Multi-Arch)" = foreign ] || fail "data package is not Multi-Arch: foreign"
[ "$(field "$data_deb" Recommends)" = pikabo ] || fail "data package does not recommend pikabo"
[[ "$(field "$data_deb" Depends)" == *fonts-comic-neue* ]] || fail "data package lacks the font"

# Hardened as Debian builds: position-independent, full RELRO and bind-now, stack
# protector and fortified library calls.
dpkg-deb -x "$program_deb" "$work/unpacked"
binary=$work/unpacked/usr/$libdir/games/pikabo/pikabo
readelf -h "$binary" | grep -q 'Type:.*DYN' || fail "not position-independent"
readelf -lW "$binary" | grep -q GNU_RELRO || fail "no RELRO"
readelf -dW "$binary" | grep -q 'BIND_NOW' || fail "not bound now"
symbols=$(readelf --dyn-syms -W "$binary")
grep -q __stack_chk_fail <<<"$symbols" || fail "no stack protector"
grep -q '__[a-z]*_chk@' <<<"$symbols" || fail "no fortified functions"

# No .comment section (dh_strip takes it out) and the debugging symbols in their package.
sections=$(readelf -SW "$binary")
grep -q '\.comment' <<<"$sections" && fail "the program has a .comment section"
debug_files=$(dpkg-deb -c "$debug_deb")
grep -q '/usr/lib/debug/\.build-id/.*\.debug$' <<<"$debug_files" ||
    fail "no debugging symbols in $debug_deb"

# lintian --pedantic, with the informational and experimental tags: each one left is
# overridden in debian/ with its reason.
lintian --pedantic -I -E --tag-display-limit 0 "$work/pikabo_${version}_$arch.changes" \
    >"$work/lintian.log" 2>&1 || true
cp "$work/lintian.log" "$ARTIFACTS/installed_package-lintian.log"
if grep -q '^[EWIPX]: ' "$work/lintian.log"; then
    cat "$work/lintian.log" >&2
    fail "lintian has findings that debian/ does not override"
fi
grep -q 'overridden' "$work/lintian.log" || true

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg_root=(dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless
    --log=/dev/null)
# The libraries come from the machine itself, not from the scratch root.
"${dpkg_root[@]}" -i "$data_deb" "$program_deb" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; fail "install failed"; }

# Debian's layout for games, with the program's own folder finding its data through links.
[ -L "$root/usr/games/pikabo" ] || fail "no command in /usr/games"
real=$(readlink -f "$root/usr/games/pikabo")
[ "$real" = "$root/usr/$libdir/games/pikabo/pikabo" ] || fail "command leads to $real"
[ -x "$real" ] || fail "program not executable"
data=$(readlink -f "$(dirname "$real")/data")
[ "$data" = "$root/usr/share/games/pikabo/data" ] || fail "data link leads to $data"
[ -f "$data/gfx/maingames.tga" ] || fail "data not installed"
# The translations where every program's are, found through a link beside the program.
locale=$(readlink -f "$(dirname "$real")/locale")
[ "$locale" = "$root/usr/share/locale" ] || fail "locale link leads to $locale"
[ -f "$locale/fr/LC_MESSAGES/pikabo.mo" ] || fail "no French catalog installed"
LC_ALL=C.UTF-8 LANGUAGE=fr "$root/usr/games/pikabo" --help | grep -q '^Utilisation' ||
    fail "the installed program does not speak French"
for package in pikabo pikabo-data; do
    doc=$root/usr/share/doc/$package
    [ -f "$doc/copyright" ] || fail "$package: no copyright file"
    cmp -s "$doc/copyright" "$source_dir/debian/copyright" || fail "$package: not debian/copyright"
    [ -e "$doc/LICENSES" ] && fail "$package: licence texts beside the common licences"
    zcat "$doc/changelog.gz" >"$work/changelog"
    [ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
        fail "$package: changelog does not name $version"
done
# The help pages' font is fonts-comic-neue's, through links.
for font in ComicNeue-Regular.woff2 ComicNeue-Bold.woff2; do
    link=$(readlink "$data/help/$font") || fail "$font is not a link"
    [ "$link" = "../../../../fonts-comic-neue/woff2/$font" ] || fail "$font leads to $link"
done
mandoc -Tlint -W style "$root/usr/share/man/man6/pikabo.6.gz" >"$work/mandoc.log" 2>&1 ||
    { cat "$work/mandoc.log" >&2; fail "the installed manual page does not pass mandoc -Tlint"; }
zcat "$root/usr/share/man/man6/pikabo.6.gz" | grep -q '^\.TH PIKABO 6' || fail "no manual page"
zcat "$root/usr/share/man/man6/pikabo.6.gz" | grep -qx '\.I /usr/share/games/pikabo/data' ||
    fail "manual page names another data folder"

# The desktop files, all named by the application id.
app_id=$(sed -n 's/^set(PIKABO_APP_ID "\([^"]*\)".*/\1/p' "$source_dir/CMakeLists.txt")
desktop=$root/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop entry"
grep -q '^Comment\[fr\]=' "$desktop" || fail "desktop entry without its French comment"
grep -qx "StartupWMClass=$app_id" "$desktop" || fail "StartupWMClass"
grep -qx "Icon=$app_id" "$desktop" || fail "icon name"
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "metainfo"; }
if grep -q '^[EW]: ' "$work/appstream.log"; then cat "$work/appstream.log" >&2; fail "metainfo warnings"; fi
grep -q "<id>$app_id</id>" "$metainfo" || fail "AppStream id"
ls "$root"/usr/share/icons/hicolor/*/apps/"$app_id".png >/dev/null || fail "no icons"
if grep -rl 'example\.org' "$root/usr" | grep -q .; then
    fail "a placeholder address was installed: $(grep -rl 'example\.org' "$root/usr")"
fi

# The autopkgtest, on the game installed in the scratch root.
PIKABO=$root/usr/games/pikabo E2E_TOOLS=$E2E_TOOLS E2E_ARTIFACTS=$ARTIFACTS bash "$source_dir/debian/tests/menu" \
    >"$work/autopkgtest.log" 2>&1 || { cat "$work/autopkgtest.log" >&2; fail "debian/tests/menu"; }

"${dpkg_root[@]}" --purge pikabo pikabo-data >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; fail "purge failed"; }
left=""
[ -e "$root/usr" ] && left=$(find "$root/usr" -type f -o -type l)
[ -z "$left" ] || fail "files left after purge: $left"
left=$(find "$root/var/lib/dpkg/info" -name 'pikabo*')
[ -z "$left" ] || fail "package records left after purge: $left"
echo "packages build, install, run and purge: ok"
