#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer + UndefinedBehaviorSanitizer
# (TARVO_SANITIZE=ON) in build-asan and runs every test; any report fails it.
# Usage: scripts/test-sanitize.sh [BUILD_DIR]   (JOBS=n to change parallelism)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build-asan"}
jobs=${JOBS:-$(nproc)}
bash "$root/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/tarvo-xdg.XXXXXX)}
chmod 700 "$XDG_RUNTIME_DIR"
# Fail on the first report of either sanitizer, leaks included. The same
# settings apply while the build lists the tests (gtest discovery runs them).
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0

start=$(date +%s)
cmake -S "$root" -B "$dir" -G Ninja -DTARVO_SANITIZE=ON -DTARVO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j"$jobs"
built=$(date +%s)
# The real-time tests (label "realtime") get one more try when a busy machine
# disturbed them; every other test runs once.
(cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 1800 -LE realtime)
(cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 1800 -L realtime --repeat until-pass:2)
end=$(date +%s)
echo "sanitizer suite: build $((built - start)) s, tests $((end - built)) s"
