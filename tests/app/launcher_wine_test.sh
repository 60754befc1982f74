#!/usr/bin/env bash
# The launcher under Wine, in a prefix of its own on the shared virtual display: start-up
# reaches the running loop and its first full scan writes "index.bin" (and no
# "settings.json"); a new shortcut file in the Start Menu makes the watcher ask for a
# Start Menu scan that saves it; a second
# start exits 0 and makes the running launcher toggle (its show is traced); a click into
# another program's window hides the launcher, and Alt+Space pressed there shows it again.
# Usage: launcher_wine_test.sh <tovima.exe> <prefix folder>
set -uo pipefail
exe=$1
export WINEPREFIX=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_run="$here/../../scripts/wine-run"
log=$(mktemp)
first=""
other=""
finish() {
  [ -n "$first" ] && kill "$first" 2>/dev/null
  [ -n "$other" ] && kill "$other" 2>/dev/null
  rm -f "$log"
}
trap finish EXIT
fail() { echo "FAIL: $*"; echo "--- launcher's standard error:"; cat "$log"; exit 1; }

# Waits up to $1 seconds for the command in the remaining arguments to succeed.
wait_for() {
  local limit=$1; shift
  for ((i = 0; i < limit * 4; i++)); do "$@" && return 0; sleep 0.25; done
  return 1
}

users="$WINEPREFIX/drive_c/users"
"$wine_run" cmd /c exit >/dev/null 2>&1 || fail "the prefix could not be prepared"
rm -rf "$users"/*/AppData/Local/Tovima  # a first start on an empty data folder
# The per-user Start Menu folder must exist at start-up to be watched.
programs=$(find "$users" -maxdepth 1 -mindepth 1 -type d ! -name Public | head -1)"/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
mkdir -p "$programs"
rm -f "$programs/Tovima Watch Check.url"

TOVIMA_TRACE=1 "$wine_run" "$exe" 2>"$log" &
first=$!

index_file() { find "$users" -path '*AppData/Local/Tovima/index.bin' 2>/dev/null | head -1; }
index_written() { [ -n "$(index_file)" ]; }  # looked for again at every try
wait_for 120 index_written || fail "the first full scan wrote no index.bin"
index=$(index_file)
kill -0 "$first" 2>/dev/null || fail "the launcher did not keep running"
echo "ok: start-up ran the loop and the first full scan wrote $index"
[ ! -e "$(dirname "$index")/settings.json" ] || fail "a first start wrote settings.json"
echo "ok: a first start leaves the settings unsaved"

sleep 1.5  # the debounce and the scan of the first start are long over
before=$(stat -c %Y.%s "$index")
printf '[InternetShortcut]\r\nURL=https://tovima.sarvint.com/\r\n' >"$programs/Tovima Watch Check.url"
saved_again() { [ "$(stat -c %Y.%s "$index")" != "$before" ] && grep -aq "Tovima Watch Check" "$index"; }
wait_for 60 saved_again || fail "the new shortcut did not reach index.bin"
echo "ok: the watcher's Start Menu scan saved the new shortcut"

"$wine_run" "$exe" 2>/dev/null
code=$?
[ "$code" -eq 0 ] || fail "the second start exited with $code"
wait_for 30 grep -q "show em" "$log" || fail "the running launcher did not toggle for the second start"
kill -0 "$first" 2>/dev/null || fail "the first launcher ended with the second start"
echo "ok: the second start exited 0 and the running launcher toggled"
rm -f "$programs/Tovima Watch Check.url"

# Another program's window on the same display (Wine hears keys only through its own
# windows), to take the focus from the launcher and to press Alt+Space in.
"$wine_run" notepad >/dev/null 2>&1 &
other=$!
read -r DISPLAY _ <"$WINEPREFIX.display" || fail "no virtual display"
export DISPLAY
launcher_visible() { [ -n "$(xdotool search --onlyvisible --name '^Tovima$' 2>/dev/null)" ]; }
launcher_hidden() { ! launcher_visible; }
notepad=$(xdotool search --sync --onlyvisible --name 'Notepad' 2>/dev/null | head -1)
[ -n "$notepad" ] || fail "the other program's window did not appear"
launcher_visible || fail "the launcher was not shown by the second start"
sleep 0.5  # past the guard that follows a show
xdotool mousemove --window "$notepad" 200 200 click 1
wait_for 10 launcher_hidden || fail "the launcher stayed visible when another window took the focus"
echo "ok: the launcher hid when another window took the focus"

shows=$(grep -c "show em" "$log")
xdotool mousemove --window "$notepad" 200 200 click 1 key alt+space
more_shows() { [ "$(grep -c "show em" "$log")" -gt "$shows" ]; }
wait_for 10 more_shows || fail "Alt+Space in another window did not show the launcher"
wait_for 10 launcher_visible || fail "the launcher's window is not visible after Alt+Space"
echo "ok: Alt+Space pressed in another window showed the launcher"
