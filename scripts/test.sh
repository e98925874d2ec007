#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   0. the formatting check (scripts/check-format.sh) and that every source
#      file is in a CMake list (scripts/check-sources.sh);
#   1. a core-only build without Qt of the core and the Qt-free programs, so
#      that a Qt include or link in the core fails (its tests are the full
#      build's: they would only run a second time);
#   2. the full build (core, tarvo-cli, simulator, window, benchmarks) and
#      every test; scripts/run.sh builds in the same folder with the same
#      options, so the two commands build the program once;
#   3. the whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer,
#      without benchmarks and packaging (TARVO_SKIP_SANITIZE=1 leaves it out
#      for a quicker local run).
# The three builds share compiled objects through ccache where their options
# agree.
# Builds treat warnings as errors, and every build checks that the core's
# layers include one way (scripts/check-layers.sh).
# Tests labelled "realtime" run against the simulated collector on a
# pseudo-terminal; a machine busy with other work can disturb one, so those,
# and only those, get one more try. A test that fails twice fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/tarvo-xdg.XXXXXX)}
chmod 700 "$XDG_RUNTIME_DIR"

# Runs the suite of a build directory: everything else once, then the
# real-time tests with their second try.
run_suite() {
  local dir=$1 timeout=$2
  (cd "$dir" && ctest --output-on-failure -j2 --timeout "$timeout" -LE realtime)
  (cd "$dir" && ctest --output-on-failure -j2 --timeout "$timeout" -L realtime --repeat until-pass:2)
}

echo "== formatting =="
bash "$root/scripts/check-format.sh"
bash "$root/scripts/check-sources.sh"

source "$root/scripts/build-options.sh"
start=$(date +%s)

echo "== core-only build (no Qt) =="
TARVO_TARGETS="tarvo_view tarvo_simulation tarvo-cli tarvo-collector-sim" \
  bash "$root/scripts/build.sh" "$root/build-core" -DTARVO_GUI=OFF -DTARVO_BENCH=OFF "${TARVO_FULL_OPTIONS[@]}"
if ldd "$root/build-core/tools/tarvo-cli" | grep -q libQt; then
  echo "tarvo-cli of the core-only build links Qt" >&2
  exit 1
fi

echo "== full build =="
bash "$root/scripts/build.sh" "$root/build" "${TARVO_FULL_OPTIONS[@]}"
run_suite "$root/build" 900
echo "core-only and full stages: $(($(date +%s) - start)) s"

if [ "${TARVO_SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== sanitizers (ASan + UBSan) =="
  bash "$root/scripts/test-sanitize.sh"
fi
