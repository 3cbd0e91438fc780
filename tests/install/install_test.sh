#!/bin/sh
# Installs the build into a temporary prefix and starts the installed game
# with a fresh home: the player's files appear under XDG_DATA_HOME, nothing
# is written into the install, a half-copied first start is repaired, and a
# home where nothing can be made is refused with the folder named.
#   install_test.sh BUILD_DIR
set -eu
build=$1
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in bin/quorvath share/quorvath/QEL1.DAT share/quorvath/QEL2.DAT share/quorvath/QEL.ini \
         share/quorvath/music/title.mid share/applications/org.quorvath.Quorvath.desktop \
         share/metainfo/org.quorvath.Quorvath.metainfo.xml share/icons/hicolor/scalable/apps/quorvath.svg \
         share/icons/hicolor/256x256/apps/quorvath.png; do
  [ -f "$tmp/prefix/$f" ] || fail "not installed: $f"
done
[ "$(ls "$tmp/prefix/share/quorvath/music" | wc -l)" -eq 19 ] || fail "not 19 tunes"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp/prefix/share/applications/org.quorvath.Quorvath.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$tmp/prefix/share/metainfo/org.quorvath.Quorvath.metainfo.xml" >/dev/null
fi

chmod -R a-w "$tmp/prefix"
before=$(cd "$tmp/prefix" && find . -exec stat -c '%n %s %Y' {} + | sort)
start() {
  env HOME="$tmp/home" XDG_DATA_HOME="$1" XDG_CONFIG_HOME="$tmp/home/.config" QT_QPA_PLATFORM=offscreen \
    "$tmp/prefix/bin/quorvath" --check-start 2>"$tmp/stderr"
}

mkdir -p "$tmp/home"
start "" || fail "the installed game did not start: $(cat "$tmp/stderr")"
player="$tmp/home/.local/share/quorvath"
for f in QEL1.DAT QEL.ini; do [ -f "$player/$f" ] || fail "no $f in $player"; done
[ ! -e "$player/QEL2.DAT" ] || fail "the master data was copied"
cmp -s "$player/QEL.ini" "$tmp/prefix/share/quorvath/QEL.ini" || fail "QEL.ini is not the shipped one"

# A first start that died after one file: the next start brings the other.
rm "$player/QEL.ini"
echo "[ＢＧ" >"$player/QEL.ini.tmp"
start "" || fail "a half-copied folder stopped the game: $(cat "$tmp/stderr")"
[ -f "$player/QEL.ini" ] || fail "QEL.ini not repaired"
[ ! -e "$player/QEL.ini.tmp" ] || fail "a temporary file is left"

# XDG_DATA_HOME under a file: refused, with the folder named.
touch "$tmp/home/not-a-folder"
if start "$tmp/home/not-a-folder"; then fail "started without a player folder"; fi
grep -q "not-a-folder/quorvath" "$tmp/stderr" || fail "the folder is not named: $(cat "$tmp/stderr")"

after=$(cd "$tmp/prefix" && find . -exec stat -c '%n %s %Y' {} + | sort)
[ "$before" = "$after" ] || fail "the install folder changed"
echo "install test passed"
