#!/usr/bin/env bash
# Runs one libFuzzer target from its seeds and from what earlier runs found, for
# TOVIMA_FUZZ_SECONDS seconds (default 5: long enough to show that the target still runs
# and survives its seeds; scripts/fuzz asks for longer runs):
#
#   run_on_seeds.sh TARGET SEEDS FOUND ARTIFACT_PREFIX
#
# New inputs go to FOUND (kept between runs), a crashing or hanging input to a file that
# begins with ARTIFACT_PREFIX. Exits non-zero on any finding.
set -euo pipefail
[ "$#" -eq 4 ] || { echo "usage: run_on_seeds.sh TARGET SEEDS FOUND ARTIFACT_PREFIX" >&2; exit 2; }
target=$1 seeds=$2 found=$3 artifact_prefix=$4
seconds=${TOVIMA_FUZZ_SECONDS:-5}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "TOVIMA_FUZZ_SECONDS must be a whole number of seconds" >&2; exit 2; }
mkdir -p "$found"
# The writable folder comes first: libFuzzer adds what it finds to the first folder only.
exec "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$artifact_prefix" "$found" "$seeds"
