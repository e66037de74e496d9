#!/usr/bin/env bash
# The two Debian packages, made as a distribution makes them: a Release build of this source
# tree configured with the /usr prefix and a multiarch library folder, packed by CPack,
# checked by lintian, installed into a scratch root with its own dpkg database, the
# installed /usr/games/pikabo started to its menu and closed, then both purged, leaving
# no file behind.
source "$(dirname "$0")/lib.sh"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=lib/$multiarch
version=$(sed -n 's/^project(Pikabo VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")

# The test is the packager here: Debian's tools read who that is from these two.
export DEBFULLNAME="Pikabo install test" DEBEMAIL="install-test@pikabo.invalid"
{
    cmake -S "$source_dir" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DPIKABO_TESTS=OFF \
        -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR="$libdir" &&
        cmake --build "$work/build" -j4 &&
        (cd "$work/build" && cpack -G DEB -B "$work/out")
} >"$work/build.log" 2>&1 || {
    tail -n 40 "$work/build.log" >&2
    fail "build or cpack failed"
}
program_deb=$work/out/pikabo_${version}_$(dpkg --print-architecture).deb
data_deb=$work/out/pikabo-data_${version}_all.deb
[ -f "$program_deb" ] && [ -f "$data_deb" ] || fail "packages missing: $(ls "$work/out")"

# The program depends on its data at exactly its own version and on the libraries it links.
field() { dpkg-deb --field "$1" "$2"; }
depends=$(field "$program_deb" Depends)
[[ "$depends" == "pikabo-data (= $version),"* ]] || fail "data dependency: $depends"
[[ "$depends" == *libsdl2* && "$depends" == *libvorbisfile* ]] || fail "library dependencies: $depends"
[ "$(field "$data_deb" Architecture)" = all ] || fail "data package is not Architecture: all"
for deb in "$program_deb" "$data_deb"; do
    long=$(field "$deb" Description | awk 'NR > 1 && length > 80')
    [ -z "$long" ] || fail "description lines over 80 columns: $long"
done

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

# lintian: no error; its other findings go to the log.
lintian --tag-display-limit 0 "$program_deb" "$data_deb" >"$work/lintian.log" 2>&1 || true
cp "$work/lintian.log" "$ARTIFACTS/installed_package-lintian.log"
if grep -q '^E: ' "$work/lintian.log"; then
    cat "$work/lintian.log" >&2
    fail "lintian found errors"
fi
grep '^W: ' "$work/lintian.log" || true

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
    head -n 1 "$doc/copyright" | grep -q '^Format: .*copyright-format/1.0/' || fail "copyright format"
    zcat "$doc/changelog.gz" >"$work/changelog"
    [ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
        fail "$package: changelog does not name $version"
done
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

# Started as the desktop entry starts it, through the command in /usr/games.
e2e_start_display
GAME=$root/usr/games/pikabo
e2e_start_game
kill -0 "$GAME_PID" || fail "installed game did not reach its menu"
e2e_screenshot installed_menu
e2e_close_game
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"

"${dpkg_root[@]}" --purge pikabo pikabo-data >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; fail "purge failed"; }
left=""
[ -e "$root/usr" ] && left=$(find "$root/usr" -type f -o -type l)
[ -z "$left" ] || fail "files left after purge: $left"
left=$(find "$root/var/lib/dpkg/info" -name 'pikabo*')
[ -z "$left" ] || fail "package records left after purge: $left"
echo "packages build, install, run and purge: ok"
