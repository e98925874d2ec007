#!/usr/bin/env bash
# Builds and runs every benchmark (bench/*.cpp -> bench_<name>).
# Usage: scripts/bench.sh [BUILD_DIR] [benchmark args...]
# Benchmarks write their scratch files under BUILD_DIR/bench-run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build-bench"}
shift || true
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_BENCH=ON >/dev/null
mapfile -t targets < <(find "$root/bench" -maxdepth 1 -name '*.cpp' -printf 'bench_%f\n' | sed 's/\.cpp$//' | sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no benchmarks in $root/bench" >&2
  exit 1
fi
cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}"
mkdir -p "$dir/bench-run"
cd "$dir/bench-run"
status=0
for t in "${targets[@]}"; do
  echo "== $t =="
  "$dir/bench/$t" "$@" || status=1
done
exit $status
