#!/usr/bin/env bash
# The Debian package: built by CPack, installed into a scratch root with its own dpkg
# database, started from the installed location to its menu, then removed cleanly.
source "$(dirname "$0")/lib.sh"
build=$(dirname "$GAME")
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log" >&2
    fail "cpack failed"
}
deb=$(ls "$work"/out/pikabo_*.deb)
depends=$(dpkg-deb --field "$deb" Depends)
[[ "$depends" == *libsdl2* && "$depends" == *libvorbisfile* ]] || fail "no library dependencies recorded"

root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg_root=(dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless
    --log=/dev/null)
"${dpkg_root[@]}" -i "$deb" >/dev/null || fail "install failed"
[ -x "$root/usr/lib/pikabo/pikabo" ] || fail "game not installed"
[ -L "$root/usr/bin/pikabo" ] || fail "no launcher link"
[ -f "$root/usr/lib/pikabo/data/gfx/maingames.tga" ] || fail "data not beside the game"
desktop-file-validate "$root/usr/share/applications/pikabo.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null ||
    fail "metainfo"
ls "$root"/usr/share/icons/hicolor/*/apps/pikabo.png >/dev/null || fail "no icons"

# Started through the bin link, as the desktop entry does.
e2e_start_display
GAME="$root/usr/bin/pikabo"
e2e_start_game
kill -0 "$GAME_PID" || fail "installed game did not reach its menu"
e2e_screenshot installed_menu
e2e_close_game
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"

"${dpkg_root[@]}" --purge pikabo >/dev/null || fail "removal failed"
left=""
[ -e "$root/usr" ] && left=$(find "$root/usr" -type f -o -type l)
[ -z "$left" ] || fail "files left after removal: $left"
echo "package installs, runs and uninstalls: ok"
