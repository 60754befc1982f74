#!/usr/bin/env bash
# An install that does not complete never leaves the user without the launcher: under
# Wine, in a prefix of its own, with the real program, while another process holds the
# installed tovima.exe open so that nobody can replace it. Every such install exits with
# error level 2 and leaves the old program in place and no temporary file beside it, and
# then:
#   silent, no launcher running                    starts nothing
#   silent, started by the updater ("/UPDATE")     starts the launcher the updater ended
#   silent, over the running launcher              starts the launcher it asked to quit
#   interactive, over the running launcher, the
#   user confirming the error and leaving          starts the launcher it asked to quit
# And an interactive install started by the updater that the user cancels on its first page
# (exit code 1) starts the launcher the updater ended.
#   installer_failed_install_test.sh PROGRAM.exe PROCESS_TOOL.exe
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
usage="usage: installer_failed_install_test.sh PROGRAM.exe PROCESS_TOOL.exe"
built=$(realpath "${1:?$usage}")
tool=$(realpath "${2:?$usage}")

test_name=installer-failed
source "$here/installer_wine_support.sh"

build_update_pair "$built"

run_installer 1.0.0 "${switches[@]}" || fail "the first silent install failed"

# Another program keeps tovima.exe open for reading, sharing it with readers only (the
# launcher still starts from it) for longer than the whole test.
held_log="$work/held.log"
timeout 280 "$root/scripts/wine-run" "$tool" hold "$installed_program" 270 </dev/null >"$held_log" 2>/dev/null &
wait_for 60 grep -q held "$held_log" || fail "could not hold the installed program open"

# Runs the update installer with the given switches; it must fail with error level 2 and
# leave the old program in the install folder.
install_fails() {
  local status=0
  run_installer 1.0.1 "$@" || status=$?
  [ "$status" = 2 ] || fail "the install with $* over a held program file ended with $status, not 2"
  cmp -s "$older" "$install_dir/tovima.exe" || fail "the failed install with $* changed the old program"
  [ ! -e "$install_dir/$staged_name" ] || fail "the failed install with $* left its temporary file"
}

install_fails "${switches[@]}"
sleep 2
[ "$(running "$installed_program")" = 0 ] || fail "a failed install with no launcher running started one"
echo "ok: a failed silent install with no launcher running starts none"

install_fails "${switches[@]}" /UPDATE
wait_for 30 launcher_runs_from "$installed_program" || fail "a failed update left no launcher running"
[ "$(running "$installed_program")" = 1 ] || fail "not exactly one launcher runs after the failed update"
echo "ok: a failed update starts the old launcher that the updater ended"

tool quit >/dev/null || fail "could not ask the launcher to quit"
wait_for 30 no_launcher || fail "the launcher did not quit when asked"
start_launcher
install_fails "${switches[@]}"
launcher_started_again "silent"
echo "ok: a failed silent install over the running launcher starts it again"

# Interactive installs: the tool clicks their buttons. The installer runs in the background
# and leaves its exit code in $status_file.
click() { timeout 60 "$root/scripts/wine-run" "$tool" click "$1" </dev/null >/dev/null 2>&1; }
status_file="$work/interactive.status"
start_interactive() {
  rm -f "$status_file"
  (
    status=0
    run_installer 1.0.1 "$@" || status=$?
    echo "$status" >"$status_file"
  ) &
}
interactive_ended_with() {
  wait_for 60 test -s "$status_file" || fail "$2: the interactive installer did not end"
  [ "$(cat "$status_file")" = "$1" ] || fail "$2: the interactive installer ended with $(cat "$status_file"), not $1"
  cmp -s "$older" "$install_dir/tovima.exe" || fail "$2: the interactive installer changed the old program"
}

# Install on the folder page, OK on the message that the program could not be replaced,
# then Cancel on the page that says the installation was aborted.
tool quit >/dev/null || fail "could not ask the launcher to quit"
wait_for 30 no_launcher || fail "the launcher did not quit when asked"
start_launcher
start_interactive
wait_for 60 click Install || fail "the interactive installer shows no Install button"
wait_for 60 click OK || fail "the interactive installer shows no error with an OK button"
wait_for 60 click Cancel || fail "the aborted interactive installer cannot be left"
interactive_ended_with 2 "aborted"
launcher_started_again "aborted"
echo "ok: an interactive install aborted over the running launcher starts it again"

# Started by the updater, which ended the launcher, and cancelled on the folder page.
tool quit >/dev/null || fail "could not ask the launcher to quit"
wait_for 30 no_launcher || fail "the launcher did not quit when asked"
start_interactive /UPDATE
wait_for 60 click Cancel || fail "the interactive installer shows no Cancel button"
interactive_ended_with 1 "cancelled"
wait_for 30 launcher_runs_from "$installed_program" || fail "a cancelled update left no launcher running"
[ "$(running "$installed_program")" = 1 ] || fail "not exactly one launcher runs after the cancelled update"
echo "ok: an interactive update cancelled on its first page starts the launcher that the updater ended"
