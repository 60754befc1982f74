#!/usr/bin/env bash
# The installer knows its launcher by the file, not by how its path is spelled: under Wine,
# in a prefix of its own, with the real program. The install folder is first given in its
# 8.3 spelling (as the list of installed programs then keeps it, where the update reads it
# from) and the launcher is started through the long spelling in other letter case; a
# silent update still asks that launcher to quit, replaces the program and starts the
# launcher again.
#   installer_path_spelling_test.sh PROGRAM.exe PROCESS_TOOL.exe
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
usage="usage: installer_path_spelling_test.sh PROGRAM.exe PROCESS_TOOL.exe"
built=$(realpath "${1:?$usage}")
tool=$(realpath "${2:?$usage}")

test_name=installer-spelling
source "$here/installer_wine_support.sh"

build_update_pair "$built"

mkdir -p "$WINEPREFIX/drive_c/Tovima Programs"
short_folder=$(tool short 'C:\Tovima Programs')
[ -n "$short_folder" ] && [ "$short_folder" != 'C:\Tovima Programs' ] || fail "Wine gives no 8.3 spelling of 'C:\\Tovima Programs'"
long_program='C:\Tovima Programs\Tovima\tovima.exe'
# NSIS takes the install folder from /D=, the last switch, unquoted.
run_installer 1.0.0 "${switches[@]}" "/D=$short_folder\\Tovima" || fail "the first silent install failed"
cmp -s "$older" "$WINEPREFIX/drive_c/Tovima Programs/Tovima/tovima.exe" ||
  fail "tovima.exe is not installed in the folder given by its 8.3 spelling"

start_program 'C:\TOVIMA PROGRAMS\TOVIMA\TOVIMA.EXE'
launcher=$!
launcher_runs() { [ -n "$(tool launcher)" ] && [ "$(running "$long_program")" = 1 ]; }
wait_for 60 launcher_runs || fail "the launcher did not start through the other spelling"

run_installer 1.0.1 "${switches[@]}" || fail "the update over the launcher started through another spelling failed"
ended_by_own_exit "$launcher" "update over another spelling"
cmp -s "$program" "$WINEPREFIX/drive_c/Tovima Programs/Tovima/tovima.exe" || fail "the program was not replaced"
wait_for 30 launcher_runs || fail "the launcher does not run again after the update"
echo "ok: an update knows its launcher through the 8.3 spelling of its folder and another letter case"
