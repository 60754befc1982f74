#!/usr/bin/env bash
# tovima.exe under Wine, in a prefix of its own, with the stand-in WebView2 runtime (found
# through WEBVIEW2_BROWSER_EXECUTABLE_FOLDER, as a fixed-version runtime would be): the
# launcher window gets its page, which the stand-in loads as a browser would, and every
# file it loads must be the built page's file, answered from the embedded asset table; the
# document carries the page policy admitting the bridge script; the page's commands reach
# the program's dispatcher and get their replies; a second start shows the
# launcher and its web view. Then, with no runtime at all, the program says so once on
# standard error and keeps running.
#   pages_wine_test.sh TOVIMA.exe STANDIN_FOLDER BUILT_PAGES_FOLDER BRIDGE_SCRIPT
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
usage="usage: pages_wine_test.sh TOVIMA.exe STANDIN_FOLDER BUILT_PAGES_FOLDER BRIDGE_SCRIPT"
program=$(realpath "${1:?$usage}")
standin=$(realpath "${2:?$usage}")
pages=$(realpath "${3:?$usage}")
bridge=$(realpath "${4:?$usage}")
origin="https://tovima.invalid"

running=""
before_cleanup() { [ -n "$running" ] && kill "$running" 2>/dev/null; }
test_name=pages
source "$root/tests/support/private_wine_prefix.sh"

# --- with the stand-in runtime -------------------------------------------------------------
log="$work/standin.log"
# What the page sends once loaded: a command of the program and one it does not have.
printf '%s\n' '{"kind":"invoke","id":1,"command":"ui_config"}' '{"kind":"invoke","id":2,"command":"no_such_command"}' \
  >"$work/messages"
WEBVIEW2_BROWSER_EXECUTABLE_FOLDER=$(windows_path "$standin") TOVIMA_STANDIN_LOG=$(windows_path "$log") \
  TOVIMA_STANDIN_MESSAGES=$(windows_path "$work/messages") \
  timeout 150 "$root/scripts/wine-run" "$program" </dev/null >/dev/null 2>"$work/first.err" &
running=$!
for _ in $(seq 1 240); do
  grep -q '^policy ' "$log" 2>/dev/null && break
  kill -0 "$running" 2>/dev/null || { cat "$work/first.err" >&2; fail "tovima.exe ended before its page loaded"; }
  sleep 0.5
done
grep -q '^policy ' "$log" 2>/dev/null || { cat "$log" "$work/first.err" >&2; fail "the launcher page was not loaded"; }
sleep 1  # the linked files are loaded right after the document
kill -0 "$running" 2>/dev/null || fail "tovima.exe ended after loading its page"

# The bridge is in place before the page is asked for.
script_line=$(grep -n '^ICoreWebView2::AddScriptToExecuteOnDocumentCreated$' "$log" | head -1 | cut -d: -f1)
navigate_line=$(grep -n "^ICoreWebView2::Navigate $origin/index.html\$" "$log" | head -1 | cut -d: -f1)
[ -n "$script_line" ] || fail "no bridge script was added"
[ -n "$navigate_line" ] || fail "the launcher window was not sent to $origin/index.html"
[ "$script_line" -lt "$navigate_line" ] || fail "the page was asked for before the bridge script was added"
grep -q '^ICoreWebView2::AddWebResourceRequestedFilter \* ' "$log" || fail "the host does not see every request"

# Every file the document links is loaded, each with the built file's size and its type.
linked=$(grep -o ' \(src\|href\)="/[^"]*"' "$pages/index.html" | sed 's/.*="\(.*\)"/\1/' | sort -u)
[ -n "$linked" ] || fail "the built launcher page links no file (the test's premise)"
for path in /index.html $linked; do
  line=$(grep "^loaded $origin$path " "$log" | head -1) || fail "$path was not loaded"
  read -r _ _ status type bytes <<<"$line"
  expected_size=$(stat -c %s "$pages$path")
  case "$path" in
    *.html) expected_type="text/html" ;;
    *.js) expected_type="text/javascript" ;;
    *.css) expected_type="text/css" ;;
    *) expected_type="" ;;
  esac
  [ "$status" = 200 ] || fail "$path answered $status"
  [ "$bytes" = "$expected_size" ] || fail "$path came with $bytes bytes, the built file has $expected_size"
  [ -z "$expected_type" ] || [ "${type%%;*}" = "$expected_type" ] || fail "$path came as $type"
done

# The document's policy admits the bridge script by its hash.
bridge_hash="'sha256-$(openssl dgst -sha256 -binary "$bridge" | base64 -w0)'"
policy=$(grep '^policy ' "$log" | head -1)
grep -qF "script-src" <<<"$policy" || fail "the document has no script policy: $policy"
grep -qF "$bridge_hash" <<<"$policy" || fail "the policy does not admit the bridge script ($bridge_hash): $policy"
grep -q 'tovima: the pages cannot be shown' "$work/first.err" && fail "the runtime was reported missing"

# The page's commands reach the program's dispatcher and their replies come back.
for _ in $(seq 1 20); do
  grep -q '"id":2' "$log" && grep -q '^ICoreWebView2::PostWebMessageAsJson .*"id":1' "$log" && break
  sleep 0.5
done
reply=$(grep '^ICoreWebView2::PostWebMessageAsJson .*"id":1[,}]' "$log" | head -1)
grep -q '"ok":true' <<<"$reply" && grep -q '"lang":' <<<"$reply" || fail "ui_config was not answered: $reply"
reply=$(grep '^ICoreWebView2::PostWebMessageAsJson .*"id":2[,}]' "$log" | head -1)
grep -qF '"ok":false' <<<"$reply" && grep -qF 'no_such_command' <<<"$reply" ||
  fail "an unknown command was not refused by name: $reply"

# The launcher starts hidden; a second start shows it, and the page's web view with it.
grep -q '^Controller::put_IsVisible 1$' "$log" && fail "the web view was visible before the launcher was shown"
WEBVIEW2_BROWSER_EXECUTABLE_FOLDER=$(windows_path "$standin") \
  timeout 60 "$root/scripts/wine-run" "$program" </dev/null >/dev/null 2>&1 || fail "the second start failed"
for _ in $(seq 1 60); do
  grep -q '^Controller::put_IsVisible 1$' "$log" && break
  sleep 0.5
done
grep -q '^Controller::put_IsVisible 1$' "$log" || { tail -5 "$log" >&2; fail "the web view was not shown with the launcher"; }

# Ended alone, so that Wine's server and the virtual display stay for the second start.
timeout 60 "$root/scripts/wine-run" taskkill /f /im tovima.exe </dev/null >/dev/null 2>&1 || fail "could not end tovima.exe"
wait "$running" 2>/dev/null || true
running=""

# --- without a runtime -------------------------------------------------------------------
env -u WEBVIEW2_BROWSER_EXECUTABLE_FOLDER \
  timeout 150 "$root/scripts/wine-run" "$program" </dev/null >/dev/null 2>"$work/second.err" &
running=$!
for _ in $(seq 1 240); do
  grep -q '^tovima: the pages cannot be shown' "$work/second.err" && break
  kill -0 "$running" 2>/dev/null || { cat "$work/second.err" >&2; fail "tovima.exe ended without a runtime"; }
  sleep 0.5
done
sleep 2
kill -0 "$running" 2>/dev/null || { cat "$work/second.err" >&2; fail "tovima.exe did not keep running without a runtime"; }
count=$(grep -c '^tovima: the pages cannot be shown, the WebView2 runtime is unavailable: ' "$work/second.err" || true)
[ "$count" = 1 ] || { cat "$work/second.err" >&2; fail "expected one line about the missing runtime, found $count"; }
echo "pages test: the launcher page loaded from the asset table with the stand-in runtime ($(echo $linked | wc -w) linked files) and shown with the launcher; without a runtime one line and the program runs on"
