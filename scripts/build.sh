#!/usr/bin/env bash
# Configures and builds. Usage: scripts/build.sh [BUILD_DIR] [extra cmake args...]
# TARVO_TARGETS="a b ..." builds only those targets (and what they need).
# scripts/test.sh's full build and scripts/run.sh configure build/ with the
# same options (TARVO_FULL_OPTIONS below), so whichever runs first builds
# what the other needs and the second builds only what is left.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build"}
shift || true
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
targets=()
if [ -n "${TARVO_TARGETS:-}" ]; then
  read -r -a names <<<"$TARVO_TARGETS"
  for t in "${names[@]}"; do targets+=(--target "$t"); done
fi
cmake --build "$dir" -j"${JOBS:-$(nproc)}" "${targets[@]}"
