# Sourced by the Wine tests that need a prefix of their own. Expects `root` (the repository)
# and `test_name`; gives a throw-away folder `work` holding a copy of the prepared prefix as
# WINEPREFIX, removed together with its Wine server when the test ends (after the test's
# own `before_cleanup`, when it defines one), `fail`, which ends the test with a message, and
# `wait_for SECONDS COMMAND...`, which retries the command until it succeeds, for up to
# SECONDS (false when it never did), and `windows_path UNIX_PATH`, the path as Windows
# programs under Wine name it.
template="${TOVIMA_WINE_TEMPLATE:-$root/build/wineprefix}"
work=$(mktemp -d "${TMPDIR:-/tmp}/tovima-$test_name-test.XXXXXX")
export WINEPREFIX="$work/prefix"
remove_private_prefix() {
  if declare -F before_cleanup >/dev/null; then before_cleanup || true; fi
  # The server and Wine's services write into the prefix until they have ended: wait for
  # them, or the removal races their last writes and fails on a folder that is not empty.
  wineserver -k >/dev/null 2>&1 || true
  timeout 30 wineserver -w >/dev/null 2>&1 || true
  rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work"; }
}
trap remove_private_prefix EXIT
fail() { echo "$test_name test: $*" >&2; exit 1; }
wait_for() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.25
  done
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

"$root/scripts/wine-prefix-copy" "$template" "$WINEPREFIX" || fail "could not copy the Wine prefix"
