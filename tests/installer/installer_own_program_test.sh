#!/usr/bin/env bash
# The installer and the uninstaller touch only their own program: under Wine, in a prefix
# of its own. A program named tovima.exe in another folder runs throughout and survives
# both. A program in the install folder that does not answer (a stand-in without the
# launcher's window) is ended after the wait and, not being the launcher, not started
# again. The install writes the Start Menu shortcut and the uninstall entry; the silent
# uninstall removes the program, the shortcut, the entry and both start-with-Windows values
# (the Run value and its StartupApproved twin), and keeps other programs' Run values and
# the user's data folder. Last, an install into C:\Straße leaves the tovima.exe of
# C:\Strasse running: the two folders are one only to a comparison of words, not of names.
#   installer_own_program_test.sh PROGRAM.exe STAND_IN.exe PROCESS_TOOL.exe
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
usage="usage: installer_own_program_test.sh PROGRAM.exe STAND_IN.exe PROCESS_TOOL.exe"
built=$(realpath "${1:?$usage}")
stand_in=$(realpath "${2:?$usage}")
tool=$(realpath "${3:?$usage}")

test_name=installer-own-program
source "$here/installer_wine_support.sh"

program=$(stripped "$built" tovima.exe)

build_installer 1.0.0 "$stand_in"
build_installer 1.0.1 "$program"
shortcut="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tovima.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovima'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
approved_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run'
reg() { timeout 60 "$root/scripts/wine-run" reg "$@" </dev/null 2>/dev/null | tr -d '\r'; }

mkdir -p "$WINEPREFIX/drive_c/Other"
cp "$stand_in" "$WINEPREFIX/drive_c/Other/tovima.exe"
other_program='C:\Other\tovima.exe'
start_program "$other_program"
other=$!
wait_for 30 eval '[ "$(running "$other_program")" = 1 ]' || fail "the other tovima.exe did not start"

run_installer 1.0.0 "${switches[@]}" || fail "the first silent install failed"
start_program "$installed_program"
hung=$!
wait_for 30 eval '[ "$(running "$installed_program")" = 1 ]' || fail "the stand-in did not start from the install folder"

run_installer 1.0.1 "${switches[@]}" || fail "the silent install over the stand-in failed"
hung_ended() { ! kill -0 "$hung" 2>/dev/null; }
wait_for 10 hung_ended || fail "the installer left the unanswering program in the install folder running"
cmp -s "$program" "$install_dir/tovima.exe" || fail "the program in the install folder was not replaced"
kill -0 "$other" 2>/dev/null && [ "$(running "$other_program")" = 1 ] ||
  fail "the install ended the tovima.exe of another folder"
sleep 2
[ "$(running "$installed_program")" = 0 ] || fail "the install started a launcher that had not been running"
echo "ok: the install ends only the program in its own folder, and starts nothing it did not close"

[ -f "$install_dir/uninstall.exe" ] || fail "no uninstaller"
[ -f "$shortcut" ] || fail "no Start Menu shortcut"
entry=$(reg query "$uninstall_key") || fail "no uninstall entry"
for expected in 'DisplayName    REG_SZ    Tovima' 'DisplayVersion    REG_SZ    1.0.1' 'Publisher    REG_SZ    Sarvint' \
                'QuietUninstallString    REG_SZ    "C:\users\'"$user"'\AppData\Local\Programs\Tovima\uninstall.exe" /S'; do
  grep -qF "$expected" <<<"$entry" || fail "the uninstall entry lacks: $expected"
done

# Start with Windows as the program switches it on, another program's Run value, and a
# file in the user's data folder.
reg add "$run_key" /v Tovima /t REG_SZ /d "\"$installed_program\"" /f >/dev/null || fail "reg add failed"
reg add "$approved_key" /v Tovima /t REG_BINARY /d 020000000000000000000000 /f >/dev/null || fail "reg add failed"
reg add "$run_key" /v "Other Program" /t REG_SZ /d 'C:\Other\tovima.exe' /f >/dev/null || fail "reg add failed"
data_dir="$WINEPREFIX/drive_c/users/$user/AppData/Local/Tovima"
mkdir -p "$data_dir"
echo '{}' >"$data_dir/settings.json"

uninstall
[ ! -e "$install_dir" ] || fail "the uninstaller left the install folder"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start Menu shortcut"
if reg query "$uninstall_key" >/dev/null; then fail "the uninstaller left the uninstall entry"; fi
run_values=$(reg query "$run_key") || fail "the uninstaller removed the whole Run key"
! grep -q '^ *Tovima ' <<<"$run_values" || fail "the uninstaller left the Run value"
grep -q '^ *Other Program ' <<<"$run_values" || fail "the uninstaller removed another program's Run value"
! grep -q '^ *Tovima ' <<<"$(reg query "$approved_key" || true)" || fail "the uninstaller left the StartupApproved value"
[ -f "$data_dir/settings.json" ] || fail "the uninstaller removed the user's data folder"
kill -0 "$other" 2>/dev/null && [ "$(running "$other_program")" = 1 ] ||
  fail "the uninstall ended the tovima.exe of another folder"
echo "ok: the uninstall removes the program, its shortcut, entry and start with Windows, and nothing else"

# NSIS takes the install folder from /D=, the last switch, unquoted.
mkdir -p "$WINEPREFIX/drive_c/Strasse"
cp "$stand_in" "$WINEPREFIX/drive_c/Strasse/tovima.exe"
neighbour_program='C:\Strasse\tovima.exe'
run_installer 1.0.0 "${switches[@]}" '/D=C:\Straße' || fail "the install into Straße failed"
[ -f "$WINEPREFIX/drive_c/Straße/tovima.exe" ] || fail "no tovima.exe in Straße"
start_program "$neighbour_program"
neighbour=$!
wait_for 30 eval '[ "$(running "$neighbour_program")" = 1 ]' || fail "the tovima.exe of Strasse did not start"
run_installer 1.0.1 "${switches[@]}" '/D=C:\Straße' || fail "the update in Straße failed"
cmp -s "$program" "$WINEPREFIX/drive_c/Straße/tovima.exe" || fail "the program in Straße was not replaced"
kill -0 "$neighbour" 2>/dev/null && [ "$(running "$neighbour_program")" = 1 ] ||
  fail "the install into Straße ended the tovima.exe of Strasse"
echo "ok: an install into Straße leaves the tovima.exe of Strasse alone"
