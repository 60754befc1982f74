#!/usr/bin/env bash
# The Windows installer under Wine, in a prefix of its own: builds the installer around the
# given program with installer/tovima.nsi and installs it silently with the updater's
# switches over a running stand-in launcher (installed the same way before), checks that
# the stand-in was closed and replaced, checks the Start Menu shortcut and the uninstall
# entry, then uninstalls silently and checks that all three are gone.
#   installer_wine_test.sh PROGRAM.exe STAND_IN_LAUNCHER.exe
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
program=$(realpath "${1:?usage: installer_wine_test.sh PROGRAM.exe STAND_IN_LAUNCHER.exe}")
stand_in=$(realpath "${2:?usage: installer_wine_test.sh PROGRAM.exe STAND_IN_LAUNCHER.exe}")

running=""
before_cleanup() { [ -n "$running" ] && kill "$running" 2>/dev/null; }
test_name=installer
source "$root/tests/support/private_wine_prefix.sh"

makensis -V1 -DVERSION=1.0.1 "-DEXE=$program" "-DOUTFILE=$work/tovima-1.0.1-setup.exe" \
  "$root/installer/tovima.nsi" >/dev/null || fail "makensis failed"
makensis -V1 -DVERSION=1.0.0 "-DEXE=$stand_in" "-DOUTFILE=$work/tovima-1.0.0-setup.exe" \
  "$root/installer/tovima.nsi" >/dev/null || fail "makensis failed"

user=$(whoami)
install_dir="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Tovima"
shortcut="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tovima.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovima'

timeout 120 "$root/scripts/wine-run" "$work/tovima-1.0.0-setup.exe" /VERYSILENT </dev/null >/dev/null 2>&1 ||
  fail "the first silent install failed"
cmp -s "$stand_in" "$install_dir/tovima.exe" || fail "tovima.exe is not installed in the user's programs folder"
timeout 90 "$root/scripts/wine-run" "$install_dir/tovima.exe" </dev/null >/dev/null 2>&1 &
running=$!
sleep 2
kill -0 "$running" 2>/dev/null || fail "the stand-in launcher did not start"

timeout 120 "$root/scripts/wine-run" "$work/tovima-1.0.1-setup.exe" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART \
  </dev/null >/dev/null 2>&1 || fail "the silent install over the running launcher failed"
sleep 1
if kill -0 "$running" 2>/dev/null; then fail "the installer left the running launcher running"; fi
running=""
cmp -s "$program" "$install_dir/tovima.exe" || fail "the running launcher's program was not replaced"
[ -f "$install_dir/uninstall.exe" ] || fail "no uninstaller"
[ -f "$shortcut" ] || fail "no Start Menu shortcut"
entry=$(timeout 60 "$root/scripts/wine-run" reg query "$key" 2>/dev/null | tr -d '\r') || fail "no uninstall entry"
for expected in 'DisplayName    REG_SZ    Tovima' 'DisplayVersion    REG_SZ    1.0.1' 'Publisher    REG_SZ    Sarvint' \
                'QuietUninstallString    REG_SZ    "C:\users\'"$user"'\AppData\Local\Programs\Tovima\uninstall.exe" /S'; do
  grep -qF "$expected" <<<"$entry" || fail "the uninstall entry lacks: $expected"
done

# The uninstaller runs a copy of itself from the temporary folder and returns at once.
timeout 60 "$root/scripts/wine-run" "$install_dir/uninstall.exe" /S </dev/null >/dev/null 2>&1 || fail "the uninstaller failed"
for _ in $(seq 1 60); do
  [ ! -e "$install_dir" ] && [ ! -e "$shortcut" ] && break
  sleep 0.5
done
[ ! -e "$install_dir/tovima.exe" ] || fail "the uninstaller left tovima.exe"
[ ! -e "$install_dir" ] || fail "the uninstaller left the install folder"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start Menu shortcut"
if timeout 60 "$root/scripts/wine-run" reg query "$key" >/dev/null 2>&1; then fail "the uninstaller left the uninstall entry"; fi
echo "installer test: install over a running launcher, shortcut, uninstall entry and uninstall all as expected"
