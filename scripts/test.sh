#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. a core-only build without Qt, so that a Qt include in the core fails;
#   2. the full build (core, tarvo-cli, simulator, window) and its tests;
#   3. the whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer
#      (TARVO_SKIP_SANITIZE=1 leaves it out for a quicker local run).
# Some tests run against the simulated collector in real time on a
# pseudo-terminal; a machine busy with other work can disturb one, so ctest
# gives a failed test one more try. A test that fails twice fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/tarvo-xdg.XXXXXX)}
chmod 700 "$XDG_RUNTIME_DIR"
retry=(--repeat until-pass:2)

echo "== core-only build (no Qt) =="
bash "$root/scripts/build.sh" "$root/build-core" -DTARVO_GUI=OFF -DTARVO_BENCH=OFF
(cd "$root/build-core" && ctest --output-on-failure -j2 --timeout 600 "${retry[@]}")

echo "== full build =="
bash "$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j2 --timeout 900 "${retry[@]}")

if [ "${TARVO_SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== sanitizers (ASan + UBSan) =="
  CTEST_EXTRA="${retry[*]}" bash "$root/scripts/test-sanitize.sh"
fi
