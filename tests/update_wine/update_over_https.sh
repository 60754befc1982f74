#!/usr/bin/env bash
# Runs the updater's end-to-end tests under Wine against local HTTPS servers, all inside a
# throw-away folder and a Wine prefix of their own:
#   - two certificates for "localhost" (openssl): one made trusted in this prefix only, one
#     trusted nowhere; a server for each on 127.0.0.1, ending by themselves after 5 minutes;
#   - a minisign key pair made for this run; the stand-in installer signed with it, and a
#     tampered copy (one byte appended) carrying the same signature;
#   - release descriptions: latest.json (1.0.2), tampered.json, same.json (1.0.1) and
#     big.json (over the 1 MiB limit).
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

mkdir -p "$work/site" "$work/logs"
minisign -G -W -p "$work/test.pub" -s "$work/test.key" >/dev/null
cp "$installer_exe" "$work/site/tovima-1.0.2-setup.exe"
minisign -S -s "$work/test.key" -m "$work/site/tovima-1.0.2-setup.exe" -x "$work/signature" -t "test release" >/dev/null
cp "$work/site/tovima-1.0.2-setup.exe" "$work/site/tampered-setup.exe"
printf 'X' >>"$work/site/tampered-setup.exe"
signature=$(base64 -w0 "$work/signature")
describe() {  # version file
  printf '{"version":"%s","notes":"","pub_date":"2026-12-17T12:00:00Z","platforms":{"windows-x86_64":{"url":"%s/%s","signature":"%s"}}}' \
    "$1" "$base" "$2" "$signature"
}

start_server() {  # name
  python3 "$here/https_server.py" --cert "$work/$1.pem" --key "$work/$1.key" --folder "$work/site" \
    --port-file "$work/$1.port" --seconds 300 &
  servers+=($!)
  for _ in $(seq 1 100); do [ -s "$work/$1.port" ] && return; sleep 0.1; done
  fail "the $1 server did not start"
}
start_server trusted
start_server untrusted
base="https://localhost:$(cat "$work/trusted.port")"
describe 1.0.2 tovima-1.0.2-setup.exe >"$work/site/latest.json"
describe 1.0.2 tampered-setup.exe >"$work/site/tampered.json"
describe 1.0.1 tovima-1.0.2-setup.exe >"$work/site/same.json"
python3 -c 'import sys; sys.stdout.write("{\"version\":\"1.0.2\",\"notes\":\"" + "n" * (1024 * 1024) + "\"}")' >"$work/site/big.json"

TOVIMA_TEST_SERVER="$base" \
TOVIMA_TEST_UNTRUSTED_SERVER="https://localhost:$(cat "$work/untrusted.port")" \
TOVIMA_TEST_PUBKEY=$(base64 -w0 "$work/test.pub") \
TOVIMA_TEST_LOGS="$work/logs" \
  timeout 240 "$root/scripts/wine-run" "$tests_exe" --gtest_brief=1 </dev/null
