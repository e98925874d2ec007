#!/usr/bin/env bash
# Builds the release and the Debian package, then installs the package into a
# scratch root and starts it. Usage: scripts/package.sh [BUILD_DIR]
# The package lands in BUILD_DIR (tarvo_<version>_<arch>.deb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build-release"}
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_BENCH=OFF >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}"
(cd "$dir" && cpack -G DEB)
deb=$(ls -t "$dir"/tarvo_*.deb | head -n 1)
echo "== $deb: $(du -h "$deb" | cut -f1)"
bash "$root/tests/packaging/install_check.sh" "$dir" "$deb"
