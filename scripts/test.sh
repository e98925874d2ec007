#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the full build (core, tarvo-cli, simulator, window) and its tests;
#   2. a core-only build without Qt, so that a Qt include in the core fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/tarvo-xdg.XXXXXX)}
chmod 700 "$XDG_RUNTIME_DIR"

echo "== core-only build (no Qt) =="
bash "$root/scripts/build.sh" "$root/build-core" -DTARVO_GUI=OFF -DTARVO_BENCH=OFF
(cd "$root/build-core" && ctest --output-on-failure -j2 --timeout 600)

echo "== full build =="
bash "$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j2 --timeout 900)
