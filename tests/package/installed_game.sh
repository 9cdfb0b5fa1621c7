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
# Started from a terminal in a folder: the picture reader's empty egad.txt
# is left there, as ever.
[ -f "$work/egad.txt" ] || fail "no egad.txt in the folder the game was started from"
# Started as the desktop's menu starts it (the entry's Exec, in the home
# folder): nothing new in the home folder; egad.txt goes to the game's state
# folder there.
home="$work/home"
mkdir -p "$home/.config" "$home/.local/share"
before="$(ls -A "$home")"
(cd "$home" && env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$home" \
  "$root/usr/games/$(field Exec)" --headless --frames 3 > "$work/menu-out.txt" 2> "$work/menu-err.txt") ||
  fail "started from the menu, the game ended with code $?: $(cat "$work/menu-err.txt")"
[ "$(ls -A "$home")" = "$before" ] || fail "the home folder holds $(ls -A "$home"), not $before"
[ -f "$home/.local/state/quibbletronix/egad.txt" ] || fail "no egad.txt in the game's state folder"
[ -z "$(find "$home" -newer "$work/out.txt" -type f ! -path "$home/.local/state/quibbletronix/*")" ] ||
  fail "files made in the home folder: $(find "$home" -newer "$work/out.txt" -type f)"
# The keys are named where players look: --help begins with them, the
# manual page has a KEYS section, and the player's manual comes along.
"$game" --help | sed -n 4p | grep -qx "Keys:" || fail "--help does not begin with the keys"
"$game" --help | grep -q "^  P  .*play or pause" || fail "--help does not name P"
zcat "$root/usr/share/man/man6/quibbletronix.6.gz" | grep -qx '\.SH KEYS' || fail "the manual page has no KEYS section"
zcat "$root/usr/share/man/man6/quibbletronix.6.gz" | grep -q "^play or pause" || fail "the manual page does not name P"
[ -s "$root/usr/share/doc/quibbletronix/manual.md" ] || fail "no player's manual"
