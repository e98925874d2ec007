#!/usr/bin/env bash
# What the standard method adds to tarvo-cli analyse on a full ride record
# (79,999 samples, 100 s at 800 samples/s): CPU time (user + system) per call
# of `analyse` and of `analyse --standard`, and their ratio. The record is
# made once by recording a simulated 95 m ride that streams ten times faster
# than the collector (the samples are the same, the wait is not). The machine
# may be shared, so the best of several rounds is the figure.
# Usage: bench/cli-analyse.sh [BUILD_DIR] [CALLS] [ROUNDS]   (default build-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build-bench"}
dir=$(cd "$dir" && pwd)
calls=${2:-20}
rounds=${3:-5}
cli="$dir/tools/tarvo-cli"
sim="$dir/tools/tarvo-collector-sim"
for exe in "$cli" "$sim"; do
  if [ ! -x "$exe" ]; then
    echo "$exe is missing; build tarvo-cli and tarvo-collector-sim in $dir (Release)" >&2
    exit 1
  fi
done

work=$(mktemp -d /tmp/tarvo-bench-analyse.XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"  # record writes the program's port and sensor files here
export XDG_CONFIG_HOME="$work/config"  # no per-user limits or defaults

mkdir ports
"$sim" --dir ports --log sim.log --scenario ride --speed 1.0 --distance 95 --rest-after 10 --rate 8000 \
  >/dev/null 2>&1 &
for _ in $(seq 100); do
  [ -e ports/COM1 ] && break
  sleep 0.05
done
TARVO_PORT_DIR="$work/ports" "$cli" record --port 1 --mode ride --out ride.lif --max-seconds 60 >record.json
kill %1 2>/dev/null || true
samples=$("$cli" analyse ride.lif --record 1 | grep -o '"samples":{"z":[0-9]*' | grep -o '[0-9]*$')
echo "ride record: $samples samples"

# Best-of-rounds CPU milliseconds per call of the command given.
per_call() {
  local best=""
  for ((r = 0; r < rounds; r++)); do
    local t
    t=$( { TIMEFORMAT='%3U %3S'; time (for ((i = 0; i < calls; i++)); do "$@" >/dev/null; done); } 2>&1 )
    local ms
    ms=$(awk -v u="${t% *}" -v s="${t#* }" -v n="$calls" 'BEGIN { printf "%.2f", (u + s) * 1000 / n }')
    if [ -z "$best" ] || awk -v a="$ms" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$ms; fi
  done
  echo "$best"
}

info=$(per_call "$cli" info ride.lif)
classic=$(per_call "$cli" analyse ride.lif)
standard=$(per_call "$cli" analyse ride.lif --standard)
echo "tarvo-cli info:                $info ms CPU per call"
echo "tarvo-cli analyse:             $classic ms CPU per call"
echo "tarvo-cli analyse --standard:  $standard ms CPU per call"
awk -v a="$standard" -v b="$classic" 'BEGIN { printf "--standard / classic: %.2f (goal <= 1.5)\n", a / b }'
