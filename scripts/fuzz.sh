#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# Corpora live in fuzz/corpus/<target>/ (seeds are committed); crashes land in
# build-fuzz/crashes/<target>/ and each one found becomes a regression test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-60}
shift || true
TARVO_WITH_FUZZ=1 bash "$root/scripts/install-deps.sh"
dir="$root/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$dir" -G Ninja -DTARVO_FUZZ=ON -DTARVO_GUI=OFF \
  -DTARVO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$root"/fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
# Only the fuzz targets: the other programs are not linked for fuzzing here.
cmake --build "$dir" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"
for t in "${targets[@]}"; do
  corpus="$root/fuzz/corpus/$t"
  work="$dir/corpus/$t"
  crashes="$dir/crashes/$t"
  mkdir -p "$corpus" "$work" "$crashes"
  echo "== fuzz_$t for ${secs}s =="
  "$dir/fuzz/fuzz_$t" "$work" "$corpus" -max_total_time="$secs" -artifact_prefix="$crashes/" \
    -print_final_stats=1 -rss_limit_mb=4096 2>&1 | grep -E "stat::|Done|ERROR|SUMMARY" || true
done
