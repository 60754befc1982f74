#!/usr/bin/env bash
# The launcher under Wine, in a prefix of its own on the shared virtual display: start-up
# reaches the running loop and its first full scan writes "index.bin" (and no
# "settings.json"); a new shortcut file in the Start Menu makes the watcher ask for a
# Start Menu scan that saves it; a second start exits 0 and makes the running launcher
# toggle (its show is traced); a click into another program's window hides the launcher,
# and Alt+Space pressed there shows it again, placed and dressed as a tool window. After
# either show, and after the settings window is opened again, a key pressed reaches the
# page (the stand-in runtime's page window), not the window around it. Then the window
# rules: a focus loss within the guard after a show keeps it, a later one hides it; a close
# request hides it; the tray menu opens the settings window, twice as one window, hiding
# the launcher; SC_KEYMENU with the space posted to the settings window reaches the pages
# as "Alt+Space"; a show closes the settings window; Quit in the tray menu ends the program
# with 0; and the stand-in runtime saw nothing the real one would not survive.
# Usage: launcher_wine_test.sh <tovima.exe> <prefix folder> <window tool> <stand-in runtime folder>
set -uo pipefail
exe=$1
export WINEPREFIX=$2
tool_exe=$3
standin=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_run="$here/../../scripts/wine-run"
work=$(mktemp -d)
log="$work/stderr"
first=""
other=""
finish() {
  [ -n "$first" ] && kill "$first" 2>/dev/null
  [ -n "$other" ] && kill "$other" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
fail() { echo "FAIL: $*"; echo "--- launcher's standard error:"; cat "$log"; exit 1; }
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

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

# The stand-in runtime gives both windows a page that listens to the Alt+Space event, and
# logs what reaches the pages.
pages_log="$work/pages.log"
echo '{"kind":"listen","id":1,"event":"tovima://alt-space"}' >"$work/page-messages"
WEBVIEW2_BROWSER_EXECUTABLE_FOLDER=$(windows_path "$standin") TOVIMA_STANDIN_LOG=$(windows_path "$pages_log") \
  TOVIMA_STANDIN_MESSAGES=$(windows_path "$work/page-messages") TOVIMA_TRACE=1 "$wine_run" "$exe" 2>"$log" &
first=$!

index_file() { find "$users" -path '*AppData/Local/Tovima/index.bin' 2>/dev/null | head -1; }
index_written() { [ -n "$(index_file)" ]; }  # looked for again at every try
# A launcher that ended at start-up (no display, say) has nothing more to write.
written_or_ended() { index_written || ! kill -0 "$first" 2>/dev/null; }
wait_for 120 written_or_ended && index_written || fail "the first full scan wrote no index.bin"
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

# Another program's window on the same display (Wine hears keys only through its own
# windows), to take the focus from the launcher and to press Alt+Space in; there before
# the launcher is first shown, so that its own activation takes nothing from the launcher.
"$wine_run" notepad >/dev/null 2>&1 &
other=$!
read -r DISPLAY _ <"$WINEPREFIX.display" || fail "no virtual display"
export DISPLAY
launcher_visible() { [ -n "$(xdotool search --onlyvisible --name '^Tovima$' 2>/dev/null)" ]; }
launcher_hidden() { ! launcher_visible; }
notepad=$(xdotool search --sync --onlyvisible --name 'Notepad' 2>/dev/null | head -1)
[ -n "$notepad" ] || fail "the other program's window did not appear"

# The windows as Windows sees them, through a tool that looks from the outside.
tool() { "$wine_run" "$tool_exe" "$@" 2>/dev/null | tr -d '\r'; }
# The value of KEY=VALUE in the text of the remaining arguments.
field() { local key=$1; shift; grep -o "\b$key=[^ ]*" <<<"$*" | head -1 | cut -d= -f2; }
launcher_state() { tool state Tovima; }
shown_in_front() { local s; s=$(launcher_state); [ "$(field visible "$s")" = 1 ] && [ "$(field foreground "$s")" = 1 ]; }
hidden_in_windows() { [ "$(field visible "$(launcher_state)")" = 0 ]; }
# A key pressed now reaches the page of the window titled $1: the stand-in logs each key its
# page receives.
page_takes_keys() {
  local pattern="^key 0x51 reached the page of \"$1\"" before
  before=$(grep -c "$pattern" "$pages_log")
  tool press "$1" >/dev/null || return 1
  more_keys() { [ "$(grep -c "$pattern" "$pages_log")" -gt "$before" ]; }
  wait_for 5 more_keys
}
# Off Wine's tray window in the top left corner, and beside where the launcher shows.
tool move Notepad 0 300 || fail "the other program's window could not be moved"

"$wine_run" "$exe" 2>/dev/null
code=$?
[ "$code" -eq 0 ] || fail "the second start exited with $code"
wait_for 30 grep -q "show em" "$log" || fail "the running launcher did not toggle for the second start"
kill -0 "$first" 2>/dev/null || fail "the first launcher ended with the second start"
echo "ok: the second start exited 0 and the running launcher toggled"
rm -f "$programs/Tovima Watch Check.url"

wait_for 10 launcher_visible || fail "the launcher was not shown by the second start"
wait_for 10 shown_in_front || fail "the second start did not bring the launcher to the front: $(launcher_state)"
page_takes_keys Tovima || fail "a key typed after the second start did not reach the launcher's page"
echo "ok: after the second start the launcher's page takes the keys"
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

# --- placement and style -----------------------------------------------------------------
wait_for 10 shown_in_front || fail "the launcher is not in front after Alt+Space: $(launcher_state)"
page_takes_keys Tovima || fail "a key typed after Alt+Space did not reach the launcher's page"
echo "ok: after Alt+Space the launcher's page takes the keys"
state=$(launcher_state)
# The expected place is worked out by hand for the virtual screen: one monitor of 1920 x 1080
# at (0, 0), 96 dpi (scale 1), and the glass look (a fresh prefix has no transparency
# setting): the panel is 640 (1920 x 0.92 - 152 is over the cap) plus the 152 of the
# margins, 792 wide; 74 + 48 + 104 = 226 high; x = (1920 - 792) / 2 = 564; the bar's middle
# (48 + 37 below the top) on the screen's middle: y = 540 - 85 = 455.
[ "$(field monitor "$state")" = 0,0,1920,1080 ] && [ "$(field dpi "$state")" = 96 ] ||
  fail "the virtual screen is not the one the expected place is worked out for: $state"
[ "$(field count "$state")" = 1 ] || fail "expected one launcher window: $state"
[ "$(field rect "$state")" = 564,455,792,226 ] || fail "the launcher is not where it belongs: $state"
launcher=$(xdotool search --onlyvisible --name '^Tovima$' 2>/dev/null | head -1)
# Wine tells the X server of a window's place after Windows has it: the display may lag
# behind for a moment, on a busy machine.
displayed_in_place() {
  local geometry
  geometry=$(xdotool getwindowgeometry "$launcher" 2>/dev/null)
  grep -q 'Position: 564,455 ' <<<"$geometry" && grep -q 'Geometry: 792x226' <<<"$geometry"
}
wait_for 5 displayed_in_place ||
  fail "the display does not show the launcher at 564,455 in 792x226: $(xdotool getwindowgeometry "$launcher")"
exstyle=$(field exstyle "$state")
style=$(field style "$state")
((exstyle & 0x80)) || fail "the launcher is not a tool window (WS_EX_TOOLWINDOW): $state"
((exstyle & 0x40000)) && fail "the launcher would have a taskbar button (WS_EX_APPWINDOW): $state"
((exstyle & 0x8)) || fail "the launcher is not always on top (WS_EX_TOPMOST): $state"
((style & 0x80000)) && fail "the launcher has a system menu (WS_SYSMENU): $state"
grep -q '^tovima: exstyle 0x[0-9a-f]*->0x[0-9a-f]*  style 0x[0-9a-f]*->0x[0-9a-f]*[[:space:]]\?$' "$log" ||
  fail "no style line was traced"
echo "ok: Alt+Space showed the launcher in front at 564,455 in 792x226, a topmost tool window without a system menu"

# A close request (Alt+F4, the taskbar) hides the launcher; the window stays.
tool close Tovima
wait_for 10 hidden_in_windows || fail "a close request left the launcher visible: $(launcher_state)"
[ "$(field count "$(launcher_state)")" = 1 ] || fail "a close request destroyed the launcher"
kill -0 "$first" 2>/dev/null || fail "a close request ended the launcher"
echo "ok: a close request hid the launcher and kept its window"

# Another window takes the focus DELAY ms after the launcher came to the front (Alt+Space
# pressed in notepad arms the guard of 250 ms); prints the tool's "moved=MS front=F".
unfocus_after_show() {
  local delay=$1 out="$work/unfocus"
  : >"$out"
  "$wine_run" "$tool_exe" unfocus-when-shown Tovima Notepad 20 "$delay" >"$out" 2>"$work/unfocus.err" &
  local watcher=$!
  wait_for 20 grep -q waiting "$out" || { kill "$watcher" 2>/dev/null; return 1; }
  xdotool mousemove --window "$notepad" 200 200 click 1 key alt+space
  wait "$watcher" || return 1
  tr -d '\r' <"$out" | grep moved=
}
# Well past the guard the focus loss hides the launcher.
moved=$(unfocus_after_show 600) ||
  fail "the launcher was not shown for the focus to move: $(cat "$work/unfocus.err")"
[ "$(field front "$moved")" = 1 ] || fail "the other window could not take the focus: $moved"
wait_for 10 hidden_in_windows || fail "a focus loss after the guard left the launcher visible: $moved"
echo "ok: a focus loss $(field moved "$moved") ms after the show hid the launcher"
# Within the guard it does not. The move must come well within the 250 ms, and after the
# launcher's own hand-over of the focus (a few ms into the show): a slow machine gets
# another try.
kept=""
for try in 1 2 3; do
  moved=$(unfocus_after_show 40) ||
    fail "the launcher was not shown for the focus to move: $(cat "$work/unfocus.err")"
  sleep 0.5  # the guard has run out: a late hide would have happened by now
  state=$(launcher_state)
  if [ "$(field moved "$moved")" -le 150 ] && [ "$(field front "$moved")" = 1 ] &&
    [ "$(field foreground "$state")" = 0 ]; then
    [ "$(field visible "$state")" = 1 ] || fail "a focus loss within the guard hid the launcher: $moved"
    kept=$(field moved "$moved")
    break
  fi
  echo "note: try $try did not move the focus soon enough or for good ($moved): $state"
  [ "$(field visible "$state")" = 1 ] && tool close Tovima
  wait_for 10 hidden_in_windows || fail "the launcher could not be hidden for another try"
done
[ -n "$kept" ] || fail "the focus could not be moved soon enough after the show in three tries"
echo "ok: a focus loss $kept ms after the show kept the launcher visible"

# --- the tray menu and the settings window ----------------------------------------------
tray=$(xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -1)
[ -n "$tray" ] || fail "Wine's tray window is not there"
# Right-clicks our icon, the only one in Wine's tray, and waits for the menu. A click into
# notepad comes first: after the focus was moved behind X's back, Wine's tray hears a click
# only once X has its focus on a Wine window again.
open_tray_menu() {
  xdotool mousemove --window "$notepad" 200 200 click 1 sleep 0.3 mousemove --window "$tray" 10 10 click 3
  menu_open() { [ "$(field menus "$(launcher_state)")" = 1 ]; }
  wait_for 20 menu_open || fail "the tray menu did not open"
}
# Picks the item N up from the bottom with the keyboard: Quit is 1, Settings 2 (the menu
# skips separators).
choose_from_bottom() {
  local keys=(up) i
  for ((i = 1; i < $1; i++)); do keys+=(up); done
  tool menu "${keys[@]}" return >/dev/null || fail "the keys did not reach the tray menu"
}
settings_state() { tool state 'Tovima Settings'; }
# The launcher is still visible (it lost the focus within the guard): opening the settings
# window hides it.
open_tray_menu
[ "$(field visible "$(launcher_state)")" = 1 ] || fail "the launcher was hidden before the settings window opened"
choose_from_bottom 2
has_settings() { [ "$(field count "$(settings_state)")" = 1 ]; }
wait_for 20 has_settings || fail "the settings window was not created: $(settings_state)"
wait_for 10 hidden_in_windows || fail "opening the settings window left the launcher visible"
settings=$(field handle "$(settings_state)")
echo "ok: Settings in the tray menu made the settings window and hid the launcher"
open_tray_menu
choose_from_bottom 2
settings_shown() { [ "$(field visible "$(settings_state)")" = 1 ]; }
wait_for 20 settings_shown || fail "opening the settings window again did not show it: $(settings_state)"
state=$(settings_state)
[ "$(field count "$state")" = 1 ] && [ "$(field handle "$state")" = "$settings" ] ||
  fail "opening the settings window again made another window: $state"
grep -q "open_settings: janela ja existia, so exibindo" "$log" || fail "the second opening was not traced as such"
hidden_in_windows || fail "the launcher is visible beside the settings window"
echo "ok: Settings chosen again showed the same window"
page_takes_keys 'Tovima Settings' || fail "a key typed after the settings window was opened again did not reach its page"
echo "ok: the settings window opened again has its page take the keys"

# Alt+Space inside the settings window: Windows makes it SC_KEYMENU with the space.
tool keymenu-space 'Tovima Settings'
# The event as the pages get it (its keys in any order).
alt_space_reached_pages() {
  grep -a '^ICoreWebView2::PostWebMessageAsJson ' "$pages_log" | grep -F '"kind":"event"' |
    grep -F '"event":"tovima://alt-space"' | grep -qF '"payload":"Alt+Space"'
}
wait_for 10 alt_space_reached_pages ||
  fail "the pages did not get the Alt+Space event: $(grep -a "PostWebMessageAsJson" "$pages_log")"
grep -q '^tovima: SC_KEYMENU lparam=0x20 espaço=false -> atalho[[:space:]]\?$' "$log" || fail "the SC_KEYMENU line was not traced"
[ "$(field menus "$(settings_state)")" = 0 ] || fail "SC_KEYMENU opened a menu in the settings window"
echo "ok: SC_KEYMENU with the space reached the pages as \"Alt+Space\" and opened no menu"

# Showing the launcher closes the settings window.
xdotool mousemove --window "$notepad" 200 200 click 1 key alt+space
wait_for 10 shown_in_front || fail "Alt+Space did not show the launcher over the settings window"
no_settings() { [ "$(field count "$(settings_state)")" = 0 ]; }
wait_for 10 no_settings || fail "showing the launcher left the settings window open"
echo "ok: showing the launcher closed the settings window"

# Quit in the tray menu ends the program with 0.
open_tray_menu
choose_from_bottom 1
ended() { ! kill -0 "$first" 2>/dev/null; }
wait_for 30 ended || fail "Quit did not end the launcher"
wait "$first"
code=$?
first=""
[ "$code" -eq 0 ] || fail "Quit ended the launcher with $code"
echo "ok: Quit in the tray menu ended the launcher with 0"

# Nothing the real runtime would not survive happened to the pages on the way.
! grep -a '^fault: ' "$pages_log" || fail "the stand-in runtime saw what the real one would not survive"
echo "ok: the pages' runtime saw no fault"
