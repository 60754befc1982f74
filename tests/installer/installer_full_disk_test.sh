#!/usr/bin/env bash
# The installer replaces the program whole or not at all: under Wine, in a prefix of its
# own, with the real program, the user's programs folder on a small file system (tmpfs) of
# the test's own. Over the running launcher, an update too large for the room left on it
# fails partway through writing the new program: it exits with error level 2, leaves the
# old program byte for byte and no temporary file, and the old launcher, which it asked to
# quit, runs again. With room made, an update over a temporary file that an install cut
# short left behind replaces the program, removes that file and starts the launcher again;
# and the uninstaller removes such a file too, and with it the install folder.
#   installer_full_disk_test.sh PROGRAM.exe PROCESS_TOOL.exe
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
usage="usage: installer_full_disk_test.sh PROGRAM.exe PROCESS_TOOL.exe"

# The small file system is mounted in a mount namespace of the test's own: no other process
# sees it, and it goes with the test's last process however the test ends.
if [ -z "${TOVIMA_OWN_MOUNTS:-}" ]; then
  unshare --mount --propagation private true 2>/dev/null ||
    { echo "installer-full-disk test: cannot make a mount namespace (needs root or CAP_SYS_ADMIN)" >&2; exit 1; }
  TOVIMA_OWN_MOUNTS=1 exec unshare --mount --propagation private "$BASH" "$0" "$@"
fi

built=$(realpath "${1:?$usage}")
tool=$(realpath "${2:?$usage}")

test_name=installer-full-disk
source "$here/installer_wine_support.sh"

programs_dir=$(dirname "$install_dir")
mkdir -p "$programs_dir"
mount -t tmpfs -o size=32m tovima-test-programs "$programs_dir" || fail "could not mount a tmpfs on $programs_dir"
# Lazily: Wine's processes may still hold files there until the prefix's server has ended.
before_cleanup() { umount --lazy "$programs_dir"; }

build_update_pair "$built"
# The next release with 2 MiB of data appended: larger than the old program and the room
# left together, so that even writing it in place of the old one runs out of room.
larger="$work/larger.exe"
cp "$program" "$larger"
head -c $((2 * 1024 * 1024)) /dev/zero >>"$larger"
build_installer 1.0.2 "$larger"

run_installer 1.0.0 "${switches[@]}" || fail "the first silent install failed"
cmp -s "$older" "$install_dir/tovima.exe" || fail "tovima.exe is not installed on the small file system"
start_launcher

# Everything but 1 MiB of the file system taken.
filler="$programs_dir/filler"
room=$(df --output=avail -B1 "$programs_dir" | tail -1)
head -c $((room - 1024 * 1024)) /dev/zero >"$filler" || fail "could not fill the small file system"

status=0
run_installer 1.0.2 "${switches[@]}" || status=$?
[ "$status" = 2 ] || fail "the install that ran out of room ended with $status, not 2"
cmp -s "$older" "$install_dir/tovima.exe" || fail "the install that ran out of room changed the old program"
[ ! -e "$install_dir/$staged_name" ] || fail "the install that ran out of room left its temporary file"
launcher_started_again "out of room"
echo "ok: an update that runs out of room leaves the old program whole and starts the old launcher again"

rm "$filler"
tool quit >/dev/null || fail "could not ask the launcher to quit"
wait_for 30 no_launcher || fail "the launcher did not quit when asked"
start_launcher
printf 'the start of a program that an install cut short' >"$install_dir/$staged_name"
run_installer 1.0.2 "${switches[@]}" || fail "the install with room failed"
cmp -s "$larger" "$install_dir/tovima.exe" || fail "the install with room did not replace the program"
[ ! -e "$install_dir/$staged_name" ] || fail "the install with room left the temporary file"
launcher_started_again "with room"
echo "ok: an update with room replaces the program, removes a temporary file left before and starts the launcher again"

printf 'the start of a program that an install cut short' >"$install_dir/$staged_name"
uninstall
[ ! -e "$install_dir" ] || fail "the uninstaller left the install folder: $(ls -A "$install_dir")"
echo "ok: the uninstaller removes a temporary file left by an install cut short, and the install folder"
