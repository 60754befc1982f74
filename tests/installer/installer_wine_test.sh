#!/usr/bin/env bash
# The Windows installer under Wine, in a prefix of its own: builds the installer around the
# given program with installer/tovima.nsi, installs it silently with the updater's switches,
# checks the program, the Start Menu shortcut and the uninstall entry, then uninstalls
# silently and checks that all three are gone.
#   installer_wine_test.sh PROGRAM.exe
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
program=$(realpath "${1:?usage: installer_wine_test.sh PROGRAM.exe}")
template="${TOVIMA_WINE_TEMPLATE:-$root/build/wineprefix}"

work=$(mktemp -d "${TMPDIR:-/tmp}/tovima-installer-test.XXXXXX")
export WINEPREFIX="$work/prefix"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "installer test: $*" >&2; exit 1; }

[ -f "$template/.tovima-ready" ] || "$root/scripts/wine-prefix" "$template" >/dev/null
cp -a "$template" "$WINEPREFIX"

makensis -V1 -DVERSION=1.0.1 "-DEXE=$program" "-DOUTFILE=$work/tovima-1.0.1-setup.exe" \
  "$root/installer/tovima.nsi" >/dev/null || fail "makensis failed"

user=$(whoami)
install_dir="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Tovima"
shortcut="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tovima.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovima'

timeout 120 "$root/scripts/wine-run" "$work/tovima-1.0.1-setup.exe" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART \
  </dev/null >/dev/null 2>&1 || fail "the silent install failed"

cmp -s "$program" "$install_dir/tovima.exe" || fail "tovima.exe is not installed in the user's programs folder"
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
echo "installer test: install, shortcut, uninstall entry and uninstall all as expected"
