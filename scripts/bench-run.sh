#!/usr/bin/env bash
# Timed benchmarks of the recording run on a pseudo-terminal (not tests):
#   1. CPU time of a whole ride recorded with tarvo-cli record at the
#      collector's 800 frames per second (preparation and final analysis
#      included), as a share of one core over the run's wall time;
#   2. the highest frame rate the run keeps up with without losing a frame:
#      the simulator streams at rising rates, and a rate counts as sustained
#      when every frame it sent is either taken by the run or still waiting
#      at the port when the run closed it (at most 2 frames in flight) and
#      the backlog stays under 50 ms of stream.
# Usage: scripts/bench-run.sh [BUILD_DIR]   (default build-bench, Release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build-bench"}
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_GUI=OFF >/dev/null
cmake --build "$dir" -j2 --target tarvo-cli tarvo-collector-sim >/dev/null
cli="$dir/tools/tarvo-cli"
simexe="$dir/tools/tarvo-collector-sim"

work=$(mktemp -d /tmp/tarvo-bench-run.XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

# json FILE KEY: a number from the record command's output.
json() { grep -o "\"$2\":[-0-9.e+]*" "$1" | head -1 | cut -d: -f2 || true; }

# start_sim NAME ARGS...: a collector in its own port directory.
start_sim() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  "$simexe" --dir "$work/$name" --log "$work/$name.log" "$@" >/dev/null 2>&1 &
  for _ in $(seq 100); do
    [ -e "$work/$name/COM1" ] && return 0
    sleep 0.05
  done
  echo "bench-run: simulator did not start" >&2
  exit 1
}

echo "== CPU time of a ride at 800 frames/s =="
# 30 m at 1.75 m/s: about 23 s of travel, the run about 30 s in all.
start_sim ride --scenario ride --speed 1.75 --distance 30 --rest-before 2 --rest-after 8
sim_pid=$!
TIMEFORMAT='%R %U %S'
{ time TARVO_PORT_DIR="$work/ride" "$cli" record --port 1 --mode ride --out ride.lif >ride.json; } 2>ride.time
kill "$sim_pid" 2>/dev/null || true
read -r real user sys <ride.time
awk -v r="$real" -v u="$user" -v s="$sys" -v end="$(grep -o '"end":"[a-z_]*"' ride.json)" \
  'BEGIN { printf "run %s s wall, %.3f s user + %.3f s system = %.2f %% of one core (goal <= 3 %%), %s\n",
           r, u, s, 100 * (u + s) / r, end }'

echo "== highest frame rate sustained on a pty =="
best=0
for rate in ${TARVO_BENCH_RATES:-800 4000 8000 16000 24000 32000 48000 64000 96000}; do
  start_sim "rate$rate" --scenario rest --rate "$rate"
  sim_pid=$!
  TARVO_PORT_DIR="$work/rate$rate" "$cli" record --port 1 --mode ride --out "rate$rate.lif" --max-seconds 4 \
    >"rate$rate.json" 2>/dev/null || true
  sleep 0.2
  kill "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  sent=$(grep FRAMES "$work/rate$rate.log" | tail -1 | awk '{print $3}')
  taken=$(json "rate$rate.json" frames_taken)
  unparsed=$(json "rate$rate.json" unparsed_bytes)
  queued=$(json "rate$rate.json" bytes_left_queued)
  if [ -z "$sent" ] || [ -z "$taken" ]; then
    echo "rate $rate: no result"
    break
  fi
  left=$(((unparsed + queued) / 14))
  lost=$((sent - taken - left))
  backlog_ms=$((left * 1000 / rate))
  verdict=ok
  if [ "$lost" -gt 2 ] || [ "$lost" -lt 0 ] || [ "$backlog_ms" -gt 50 ]; then verdict="falls behind"; fi
  printf "rate %6d/s: sent %7d, taken %7d, left at the port %5d (%d ms), unaccounted %d: %s\n" \
    "$rate" "$sent" "$taken" "$left" "$backlog_ms" "$lost" "$verdict"
  [ "$verdict" = ok ] || break
  best=$rate
done
echo "highest rate sustained: $best frames/s (goal >= 16000, 20 x 800)"
