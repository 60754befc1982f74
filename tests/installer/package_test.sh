#!/usr/bin/env bash
# scripts/package around a given program (no Wine needed): a signed run names the program's
# own version in the installer's name and in latest.json, and its signature verifies; a
# later run without a key into the same folder leaves no signature or description of the
# earlier run behind; a secret key inside the repository is refused also when it is named
# through a symbolic link; a program without a version resource is refused.
#   package_test.sh PROGRAM.exe STAND_IN.exe
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd -P)
program=$(realpath "${1:?usage: package_test.sh PROGRAM.exe STAND_IN.exe}")
stand_in=$(realpath "${2:?usage: package_test.sh PROGRAM.exe STAND_IN.exe}")

work=$(mktemp -d "${TMPDIR:-/tmp}/tovima-package-test.XXXXXX")
mkdir -p "$root/build"
inside=$(mktemp -d "$root/build/package-test.XXXXXX")  # a folder inside the repository
trap 'rm -rf "$work" "$inside"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

# A smaller copy of the program packs faster and keeps its version resource.
x86_64-w64-mingw32-strip -o "$work/tovima.exe" "$program"
minisign -G -W -p "$work/test.pub" -s "$work/test.key" >/dev/null
out="$work/out"
package() { "$root/scripts/package" --exe "$work/tovima.exe" --out "$out" "$@" >"$work/log" 2>&1; }

package --secret-key "$work/test.key" --notes "test notes" || { cat "$work/log"; fail "the signed run failed"; }
installer="$out/tovima-1.0.1-setup.exe"
[ -f "$installer" ] || fail "the installer is not named after the program's version 1.0.1: $(ls "$out")"
minisign -V -q -p "$work/test.pub" -m "$installer" || fail "the installer's signature does not verify"
python3 - "$out/latest.json" <<'PY' || fail "latest.json does not describe version 1.0.1"
import json, sys
description = json.load(open(sys.argv[1]))
assert description["version"] == "1.0.1", description["version"]
assert description["platforms"]["windows-x86_64"]["url"].endswith("/tovima-1.0.1-setup.exe")
assert description["notes"] == "test notes"
PY
echo "ok: a signed run names the program's version and signs the installer"

package || { cat "$work/log"; fail "the run without a key failed"; }
[ -f "$installer" ] || fail "the run without a key made no installer"
[ ! -e "$installer.minisig" ] || fail "the earlier run's signature stays beside the new installer"
[ ! -e "$out/latest.json" ] || fail "the earlier run's latest.json stays beside the new installer"
echo "ok: a run without a key leaves nothing of the earlier signed run"

cp "$work/test.key" "$inside/test.key"
ln -s "$inside/test.key" "$work/linked.key"
ln -s "$inside" "$work/linked-folder"
for key in "$inside/test.key" "$work/linked.key" "$work/linked-folder/test.key"; do
  rm -rf "$out"
  if package --secret-key "$key"; then fail "a secret key inside the repository was taken: $key"; fi
  grep -q "must not live inside the repository" "$work/log" || { cat "$work/log"; fail "no reason given for $key"; }
  [ ! -e "$out" ] || fail "a refused run still wrote $(ls "$out")"
done
echo "ok: a secret key inside the repository is refused, however it is named"

if "$root/scripts/package" --exe "$stand_in" --out "$out" >"$work/log" 2>&1; then
  fail "a program without a version resource was packaged"
fi
grep -q "carries no version resource" "$work/log" || { cat "$work/log"; fail "no reason given for the program without a version"; }
echo "ok: a program without a version resource is refused"
