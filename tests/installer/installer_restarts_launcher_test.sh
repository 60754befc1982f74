#!/usr/bin/env bash
# The installer keeps the launcher running across an update: under Wine, in a prefix of its
# own, with the real program. A first silent install starts nothing. A silent install with
# the updater's switches over the launcher running from the install folder asks it to quit
# (it ends through its own exit, with code 0 and its web view closed, which the stand-in
# WebView2 runtime logs), replaces the program and starts the
# installed launcher again. An install that the updater started after ending the launcher
# ("/UPDATE") starts it again too. The uninstaller asks the launcher to quit and starts
# nothing. An interactive install ends on a page with "Start Tovima" ticked, and finishing
# there starts the launcher (keys pressed with xdotool on the prefix's display).
#   installer_restarts_launcher_test.sh PROGRAM.exe PROCESS_TOOL.exe STAND_IN_RUNTIME_FOLDER
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
usage="usage: installer_restarts_launcher_test.sh PROGRAM.exe PROCESS_TOOL.exe STAND_IN_RUNTIME_FOLDER"
built=$(realpath "${1:?$usage}")
tool=$(realpath "${2:?$usage}")
runtime=$(realpath "${3:?$usage}")

test_name=installer-restart
source "$here/installer_wine_support.sh"

build_update_pair "$built"

run_installer 1.0.0 "${switches[@]}" || fail "the first silent install failed"
cmp -s "$older" "$install_dir/tovima.exe" || fail "tovima.exe is not installed in the user's programs folder"
sleep 2
[ "$(running "$installed_program")" = 0 ] || fail "a silent install with no launcher running started one"
echo "ok: a silent install with no launcher running starts none"

# The launcher, with the stand-in runtime logging what its web views are asked.
pages_log="$work/pages.log"
WEBVIEW2_BROWSER_EXECUTABLE_FOLDER=$(windows_path "$runtime") TOVIMA_STANDIN_LOG=$(windows_path "$pages_log") \
  start_program "$installed_program"
launcher=$!
wait_for 60 launcher_runs_from "$installed_program" || fail "the installed launcher did not start"
grep -q "Controller::Close" "$pages_log" 2>/dev/null && fail "the stand-in runtime logged a close at start"

run_installer 1.0.1 "${switches[@]}" || fail "the silent install over the running launcher failed"
ended_by_own_exit "$launcher" "silent update"
grep -q "Controller::Close" "$pages_log" || fail "the launcher was ended without its own exit (its web view was never closed)"
cmp -s "$program" "$install_dir/tovima.exe" || fail "the running launcher's program was not replaced"
wait_for 30 launcher_runs_from "$installed_program" || fail "the launcher does not run again after the update"
[ "$(running "$installed_program")" = 1 ] || fail "not exactly one launcher runs after the update"
echo "ok: an install over the running launcher asks it to quit, replaces it and starts it again"

# What the updater does: it starts the installer and ends the launcher at once.
tool quit >/dev/null || fail "could not ask the launcher to quit"
wait_for 30 no_launcher || fail "the launcher did not quit when asked"
run_installer 1.0.1 "${switches[@]}" /UPDATE || fail "the install started by the updater failed"
wait_for 30 launcher_runs_from "$installed_program" || fail "the launcher does not run again after the updater's install"
echo "ok: the updater's install starts the launcher it ended again"

uninstall
sleep 2
no_launcher || fail "the launcher still runs after the uninstall"
[ "$(running "$installed_program")" = 0 ] || fail "the uninstall left the program running or started it"
echo "ok: the uninstaller closes the launcher and starts nothing"

run_installer 1.0.1 &
interactive=$!
[ -n "${DISPLAY:-}" ] || read -r DISPLAY _ <"$WINEPREFIX.display" || fail "no display"
export DISPLAY
setup_window() { xdotool search --name '^Tovima Setup' 2>/dev/null | head -1; }
press() { xdotool windowfocus --sync "$(setup_window)" key "$1"; }
wait_for 60 eval '[ -n "$(setup_window)" ]' || fail "the interactive installer shows no window"
press Return  # Install, on the folder page
finish_page() { [ "$(tool checkbox "Start Tovima")" = checked ]; }
wait_for 60 finish_page || fail "the last page offers no ticked \"Start Tovima\""
press Return  # Finish
wait "$interactive" || fail "the interactive install failed"
wait_for 30 launcher_runs_from "$installed_program" || fail "finishing with \"Start Tovima\" ticked started no launcher"
echo "ok: an interactive install offers \"Start Tovima\" on its last page, and it starts the launcher"
