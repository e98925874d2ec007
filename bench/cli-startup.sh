#!/usr/bin/env bash
# What a short tarvo-cli command costs against reading the same file with cat:
# `tarvo-cli info` on a one-record document (1.92 MB), `cat` of that file,
# and tarvo-cli with no arguments (start-up alone). CPU time (user + system)
# per call, over a loop of calls; the machine may be shared, so the best of
# several rounds is the figure.
# Usage: bench/cli-startup.sh [PATH/TO/tarvo-cli] [CALLS] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-}
if [ -z "$cli" ]; then
  for c in "$root/build-bench/tools/tarvo-cli" "$root/build/tools/tarvo-cli"; do
    if [ -x "$c" ]; then cli=$c; break; fi
  done
fi
if [ -z "$cli" ] || [ ! -x "$cli" ]; then
  echo "no tarvo-cli found; build one (Release) and pass its path" >&2
  exit 1
fi
cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")
calls=${2:-50}
rounds=${3:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"  # new writes the sensor files into the current directory
"$cli" new one.lif >/dev/null

# Best-of-rounds CPU milliseconds per call of the command given.
per_call() {
  local best=""
  for ((r = 0; r < rounds; r++)); do
    local t
    t=$( { TIMEFORMAT='%3U %3S'; time (for ((i = 0; i < calls; i++)); do "$@" >/dev/null 2>&1 || true; done); } 2>&1 )
    local ms
    ms=$(awk -v u="${t% *}" -v s="${t#* }" -v n="$calls" 'BEGIN { printf "%.2f", (u + s) * 1000 / n }')
    if [ -z "$best" ] || awk -v a="$ms" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$ms; fi
  done
  echo "$best"
}

info=$(per_call "$cli" info one.lif)
cat_ms=$(per_call cat one.lif)
bare=$(per_call "$cli")
echo "tarvo-cli info (one record): $info ms CPU per call"
echo "cat of the same file:        $cat_ms ms CPU per call"
echo "tarvo-cli start-up alone:    $bare ms CPU per call"
awk -v a="$info" -v b="$cat_ms" 'BEGIN { printf "info / cat: %.2f\n", a / b }'
