#!/bin/sh
# The game as the package installs it, unpacked into ROOT: what its desktop
# entry starts and shows is there, it says the package's version, and run
# headless from a folder without pictures it reads them from the package's
# own data folder (and not from the build's).
# Usage: installed_game.sh ROOT DEB APP_ID
set -eu
root="$1" deb="$2" id="$3"
fail() { echo "installed_game.sh: $*" >&2; exit 1; }

entry="$root/usr/share/applications/$id.desktop"
field() { sed -n "s/^$1=//p" "$entry"; }
[ -x "$root/usr/games/$(field Exec)" ] || fail "the entry's Exec=$(field Exec) is not in /usr/games"
[ "$(field Icon)" = "$id" ] || fail "Icon=$(field Icon), not $id"
[ "$(field StartupWMClass)" = "$id" ] || fail "StartupWMClass=$(field StartupWMClass), not $id"
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png"
  [ -s "$icon" ] || fail "no icon $icon"
done
[ -s "$root/usr/share/man/man6/quibbletronix.6.gz" ] || fail "no manual page"

game="$root/usr/games/quibbletronix"
version="$("$game" --version)"
[ "$version" = "quibbletronix $(dpkg-deb -f "$deb" Version)" ] ||
  fail "--version says \"$version\", the package $(dpkg-deb -f "$deb" Version)"

data="$root/usr/share/games/quibbletronix"
[ -s "$data/icon.png" ] || fail "no window icon in $data"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Its settings from an empty folder, never those of whoever runs the test.
(cd "$work" && XDG_CONFIG_HOME="$work" "$game" --headless --seed 1 --frame-ms 16 --frames 3 > out.txt 2> err.txt) ||
  fail "the game ended with code $?: $(cat "$work/err.txt")"
for picture in 0 1 2 3 4 5 6 7 8 9 paused minus; do
  grep -qxF "$data/$picture.pcx" "$work/out.txt" || fail "$picture.pcx not read from $data"
done
