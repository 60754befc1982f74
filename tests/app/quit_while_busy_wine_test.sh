#!/usr/bin/env bash
# Quitting while the launcher is busy ends it cleanly: under Wine, in a prefix of its own,
# with a few thousand programs in the Start Menu (and their icons in the icon cache, so
# that the icon workers call the app as fast as it answers), the launcher is asked to quit
# after its page sent a reindex and a few hundred searches, once the icons of the results
# have begun to arrive: the icon workers, the indexer and the command runtime are then
# still at work. The page host (tovima_page_host.exe --launcher, whose input ends) and
# tovima.exe (with the stand-in runtime, sent WM_CLOSE as the installer sends it) each run
# RUNS times, and every run must end with 0 and without a crash line of Wine's (or of the
# C++ runtime's) on standard error: a crash on the way out leaves the exit code as it was.
#   quit_while_busy_wine_test.sh PAGE_HOST.exe TOVIMA.exe PROCESS_TOOL.exe STAND_IN_RUNTIME_FOLDER [RUNS]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
usage="usage: quit_while_busy_wine_test.sh PAGE_HOST.exe TOVIMA.exe PROCESS_TOOL.exe STAND_IN_RUNTIME_FOLDER [RUNS]"
page_host=$(realpath "${1:?$usage}")
program=$(realpath "${2:?$usage}")
tool_exe=$(realpath "${3:?$usage}")
standin=$(realpath "${4:?$usage}")
runs=${5:-10}
programs_count=3000
searches=200
icons_before_quit=20

running=""
before_cleanup() { [ -n "$running" ] && kill "$running" 2>/dev/null; }
test_name=quit-while-busy
source "$root/tests/support/private_wine_prefix.sh"
wine_run="$root/scripts/wine-run"
# How many lines of the file match; 0 while it does not exist.
count() {
  local found
  found=$(grep -ac "$1" "$2" 2>/dev/null)
  echo "${found:-0}"
}
ended() { ! kill -0 "$running" 2>/dev/null; }

"$wine_run" cmd /c exit >/dev/null 2>&1 || fail "the prefix could not be prepared"
user_folder=$(find "$WINEPREFIX/drive_c/users" -maxdepth 1 -mindepth 1 -type d ! -name Public | head -1)
data="$user_folder/AppData/Local/Tovima"
rm -rf "$data"
# Internet shortcuts: the scan reads them quickly.
shortcuts="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Busy Check"
mkdir -p "$shortcuts"
for ((i = 0; i < programs_count; i++)); do
  printf '[InternetShortcut]\r\nURL=https://tovima.invalid/busy/%d\r\n' "$i" >"$shortcuts/Busy Tool $i.url"
done

# What the page sends: it listens to the icons, asks for a reindex, then searches; between
# them the searches name most of the items.
invoke() { printf '{"kind":"invoke","id":%d,"command":"%s"%s}' "$1" "$2" "${3:+,\"args\":$3}"; }
page_messages=('{"kind":"listen","id":1,"event":"tovima://icons"}' "$(invoke 2 reindex)")
for ((i = 0; i < searches; i++)); do
  page_messages+=("$(invoke $((i + 3)) search "{\"query\":\"busy tool $i\",\"limit\":40}")")
done
printf '%s\n' "${page_messages[@]}" >"$work/page-messages"
# The same messages as the page host's driver hands them over.
for message in "${page_messages[@]}"; do
  printf '{"kind":"message","label":"main","source":"https://tovima.invalid/index.html","data":"%s"}\n' \
    "${message//\"/\\\"}"
done >"$work/host-lines"

# --- the page host ------------------------------------------------------------------------
host_opened() { grep -aq '"kind":"open","label":"main"' "$1"; }
# The page host with its page open; descriptor 3 then writes its standard input.
start_page_host() {
  local input=$work/host-input out=$1 err=$2
  rm -f "$input"
  mkfifo "$input"
  "$wine_run" "$page_host" --launcher <"$input" >"$out" 2>"$err" &
  running=$!
  exec 3>"$input"
  wait_for 120 host_opened "$out" || fail "the page host opened no page: $(cat "$err")"
}
# Ends its input, which ends its loop; returns its exit code.
stop_page_host() {
  exec 3>&-
  wait_for 120 ended || fail "the page host did not end when its input ended"
  local code=0
  wait "$running" || code=$?
  running=""
  return "$code"
}

# A first start scans the Start Menu and keeps the catalogue in index.bin, which every run
# then starts from; its searches tell the items' identifiers, under which every icon is
# put into the cache folder.
index_written() { [ -s "$data/index.bin" ]; }
start_page_host "$work/first.out" "$work/first.err"
wait_for 180 index_written || fail "the first full scan wrote no index.bin"
cat "$work/host-lines" >&3
all_answered() { [ "$(count '"data":{"kind":"reply"' "$work/first.out")" -ge "$searches" ]; }
wait_for 120 all_answered || fail "the first start did not answer its page"
stop_page_host || fail "the page host's first start ended with $?"
grep -aq "Busy Tool $((programs_count - 1))" "$data/index.bin" || fail "index.bin lacks the Start Menu's programs"
mkdir -p "$data/icons"
# A 1 x 1 PNG: the cache serves its files as stored.
base64 -d >"$work/icon.png" <<<'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg=='
items=0
for id in $(grep -ao '"id":"[0-9a-f]\{16\}"' "$work/first.out" | cut -d'"' -f4 | sort -u); do
  cp "$work/icon.png" "$data/icons/$id.png"
  items=$((items + 1))
done
[ "$items" -ge 1000 ] || fail "the searches named only $items items"

crash_lines() {
  grep -aE 'Unhandled (page fault|exception|illegal instruction|stack overflow)|unhandled exception|pure virtual|terminate called|terminate it in an unusual way' "$1"
}
failures=0
# One run's verdict from its exit code and its standard error.
judge() {
  local what=$1 code=$2 err=$3
  if [ "$code" -ne 0 ] || crash_lines "$err" >/dev/null; then
    echo "--- $what: exit code $code, standard error:"
    cat "$err"
    failures=$((failures + 1))
  fi
}
icons_arrived() { [ "$(count 'tovima://icons' "$1")" -ge "$icons_before_quit" ]; }

started=$SECONDS
for ((run = 1; run <= runs; run++)); do
  start_page_host "$work/host.out" "$work/host.err"
  cat "$work/host-lines" >&3
  wait_for 120 icons_arrived "$work/host.out" || fail "page host run $run: no icons arrived"
  code=0
  stop_page_host || code=$?
  judge "page host run $run" "$code" "$work/host.err"
done
echo "quit-while-busy test: the page host ended $runs times with its input ($((SECONDS - started)) s)"

# --- tovima.exe ---------------------------------------------------------------------------
started=$SECONDS
longest_quit=0  # ms from asking (the asking tool's own start under Wine included) to the end
for ((run = 1; run <= runs; run++)); do
  log="$work/standin-$run.log"
  WEBVIEW2_BROWSER_EXECUTABLE_FOLDER=$(windows_path "$standin") TOVIMA_STANDIN_LOG=$(windows_path "$log") \
    TOVIMA_STANDIN_MESSAGES=$(windows_path "$work/page-messages") \
    "$wine_run" "$program" </dev/null >/dev/null 2>"$work/program.err" &
  running=$!
  wait_for 120 icons_arrived "$log" || fail "tovima.exe run $run: no icons arrived: $(cat "$work/program.err")"
  # As the installer asks: WM_CLOSE to the single-instance window.
  asked=$(date +%s%N)
  "$wine_run" "$tool_exe" quit </dev/null >/dev/null 2>&1 || fail "tovima.exe run $run could not be asked to quit"
  wait_for 120 ended || fail "tovima.exe run $run did not end when asked to quit"
  took=$((($(date +%s%N) - asked) / 1000000))
  [ "$took" -le "$longest_quit" ] || longest_quit=$took
  code=0
  wait "$running" || code=$?
  running=""
  judge "tovima.exe run $run" "$code" "$work/program.err"
  grep -q '^Controller::Close' "$log" || fail "tovima.exe run $run ended without closing its web view"
done
echo "quit-while-busy test: tovima.exe quit $runs times when asked ($((SECONDS - started)) s;" \
  "at most $longest_quit ms from asking to its end)"

[ "$failures" -eq 0 ] || fail "$failures of $((2 * runs)) runs crashed or failed on the way out"
echo "quit-while-busy test: $((2 * runs)) runs ended with 0 and no crash"
