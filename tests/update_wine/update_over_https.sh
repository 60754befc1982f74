#!/usr/bin/env bash
# Runs the updater's end-to-end tests under Wine against local HTTPS servers, all inside a
# throw-away folder and a Wine prefix of their own:
#   - two certificates for "localhost" (openssl): one made trusted in this prefix only, one
#     trusted nowhere; a server for each on 127.0.0.1, ending by themselves after 5 minutes;
#     the trusted one writes every path it is asked for to a log;
#   - a minisign key pair made for this run; stand-in installers signed with it as
#     scripts/package signs a release ("tovima-release version:V file:F"), and a tampered
#     copy (one byte appended) carrying the 1.0.2 signature;
#   - release descriptions: latest.json (1.0.2), tampered.json, same.json (1.0.1), old.json
#     (1.0.0), replay.json (the signed 1.0.0 offered as 9.9.9), renamed.json (the signed
#     1.0.2 under another file name), other-form.json (a comment of another form),
#     big.json (over the 1 MiB limit), slow-package.json, whose package trickles,
#     stalled-package.json, whose package stops after its first 10 kB, and
#     paced-package.json, whose package comes at a steady 30,000 bytes per second (ten
#     times the floor that slow_server_win.cpp sets).
#   update_over_https.sh TESTS.exe INSTALLER.exe TRUST.exe
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
tests_exe=${1:?usage: update_over_https.sh TESTS.exe INSTALLER.exe TRUST.exe}
installer_exe=${2:?}
trust_exe=${3:?}

servers=()
before_cleanup() { for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done; }
test_name=update
source "$root/tests/support/private_wine_prefix.sh"

make_certificate() {
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=localhost" \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" -addext "basicConstraints=critical,CA:TRUE" \
    -keyout "$work/$1.key" -out "$work/$1.pem" >/dev/null 2>&1 || fail "openssl failed"
}
make_certificate trusted
make_certificate untrusted
openssl x509 -in "$work/trusted.pem" -outform DER -out "$work/trusted.der"
"$root/scripts/wine-run" "$trust_exe" "$work/trusted.der" </dev/null || fail "could not trust the test certificate"

mkdir -p "$work/site/tampered" "$work/logs"
minisign -G -W -p "$work/test.pub" -s "$work/test.key" >/dev/null
release() {  # version [file [comment]]: a signed stand-in installer; its signature in base64
  local file=${2:-tovima-$1-setup.exe}
  local comment=${3:-tovima-release version:$1 file:$file}
  cp "$installer_exe" "$work/site/$file"
  minisign -S -s "$work/test.key" -m "$work/site/$file" -x "$work/$file.minisig" -t "$comment" >/dev/null
  base64 -w0 "$work/$file.minisig"
}
signed_1_0_2=$(release 1.0.2)
signed_1_0_1=$(release 1.0.1)
signed_1_0_0=$(release 1.0.0)
other_form=$(release 1.0.3 "" "test release")
cp "$work/site/tovima-1.0.2-setup.exe" "$work/site/tampered/tovima-1.0.2-setup.exe"
printf 'X' >>"$work/site/tampered/tovima-1.0.2-setup.exe"
cp "$work/site/tovima-1.0.2-setup.exe" "$work/site/renamed-setup.exe"
describe() {  # version path signature
  printf '{"version":"%s","notes":"","pub_date":"2026-12-17T12:00:00Z","platforms":{"windows-x86_64":{"url":"%s/%s","signature":"%s"}}}' \
    "$1" "$base" "$2" "$3"
}

start_server() {  # name [options]
  local name=$1
  shift
  python3 "$here/https_server.py" --cert "$work/$name.pem" --key "$work/$name.key" --folder "$work/site" \
    --port-file "$work/$name.port" --seconds 300 "$@" &
  servers+=($!)
  for _ in $(seq 1 100); do [ -s "$work/$name.port" ] && return; sleep 0.1; done
  fail "the $name server did not start"
}
start_server trusted --log "$work/requests.log" --gap 0.5
start_server untrusted
base="https://localhost:$(cat "$work/trusted.port")"
describe 1.0.2 tovima-1.0.2-setup.exe "$signed_1_0_2" >"$work/site/latest.json"
describe 1.0.2 tampered/tovima-1.0.2-setup.exe "$signed_1_0_2" >"$work/site/tampered.json"
describe 1.0.1 tovima-1.0.1-setup.exe "$signed_1_0_1" >"$work/site/same.json"
describe 1.0.0 tovima-1.0.0-setup.exe "$signed_1_0_0" >"$work/site/old.json"
describe 9.9.9 tovima-1.0.0-setup.exe "$signed_1_0_0" >"$work/site/replay.json"
describe 1.0.2 renamed-setup.exe "$signed_1_0_2" >"$work/site/renamed.json"
describe 1.0.3 tovima-1.0.3-setup.exe "$other_form" >"$work/site/other-form.json"
describe 1.0.2 trickle-body/tovima-1.0.2-setup.exe "$signed_1_0_2" >"$work/site/slow-package.json"
describe 1.0.2 stall-body/tovima-1.0.2-setup.exe "$signed_1_0_2" >"$work/site/stalled-package.json"
describe 1.0.2 paced/30000/tovima-1.0.2-setup.exe "$signed_1_0_2" >"$work/site/paced-package.json"
python3 -c 'import sys; sys.stdout.write("{\"version\":\"1.0.2\",\"notes\":\"" + "n" * (1024 * 1024) + "\"}")' >"$work/site/big.json"

TOVIMA_TEST_SERVER="$base" \
TOVIMA_TEST_UNTRUSTED_SERVER="https://localhost:$(cat "$work/untrusted.port")" \
TOVIMA_TEST_PUBKEY=$(base64 -w0 "$work/test.pub") \
TOVIMA_TEST_LOGS="$work/logs" \
TOVIMA_TEST_REQUESTS="$work/requests.log" \
  timeout 240 "$root/scripts/wine-run" "$tests_exe" --gtest_brief="${GTEST_BRIEF:-1}" </dev/null
