#!/usr/bin/env bash
# Tries the program without a collector: installs what is missing, builds,
# starts the simulated collector on a pseudo-terminal and then the window,
# which finds the collector through the normal port search. Press "开始" and
# the simulated lift makes a 1.75 m/s ride that is recorded, analysed and
# stored as a new record.
#
# Without a display ($DISPLAY and $WAYLAND_DISPLAY empty) the same ride is
# recorded offscreen with tarvo-cli, and the document, a screenshot of the
# window and the printed report are written to OUTDIR (default: a new
# directory under /tmp).
#
# Usage: scripts/run.sh [OUTDIR]
# Environment: TARVO_BUILD_DIR (default build/), TARVO_SKIP_BUILD=1 to use
# an existing build as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVO_BUILD_DIR:-"$root/build"}

if [ "${TARVO_SKIP_BUILD:-0}" != 1 ]; then
  bash "$root/scripts/install-deps.sh"
  # Only the programs the demonstration runs, with the test command's options.
  source "$root/scripts/build-options.sh"
  TARVO_TARGETS="tarvo tarvo-cli tarvo-cli-qt tarvo-collector-sim" \
    bash "$root/scripts/build.sh" "$build" "${TARVO_FULL_OPTIONS[@]}"
fi
for exe in tools/tarvo-collector-sim tools/tarvo-cli app/tarvo; do
  if [ ! -x "$build/$exe" ]; then
    echo "run.sh: $build/$exe is missing; build first (scripts/build.sh $build)" >&2
    exit 1
  fi
done

work=$(mktemp -d /tmp/tarvo-run.XXXXXX)
ports="$work/ports"
mkdir -p "$ports"

# The collector: a ride of 12 m at 1.75 m/s after 2 s at rest, again at
# every start of a run.
"$build/tools/tarvo-collector-sim" --dir "$ports" --scenario ride --speed 1.75 --distance 12 \
  --log "$work/collector.log" >"$work/collector.out" 2>&1 &
sim_pid=$!
cleanup() { kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; }
trap cleanup EXIT
for _ in $(seq 100); do
  [ -e "$ports/COM1" ] && break
  sleep 0.05
done
if [ ! -e "$ports/COM1" ]; then
  echo "run.sh: the simulated collector did not start:" >&2
  cat "$work/collector.out" >&2
  exit 1
fi
export TARVO_PORT_DIR="$ports"
echo "Simulated collector: $(cat "$work/collector.out") (log: $work/collector.log)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Starting the window: press 开始 (or Ctrl+T) and watch the ride being recorded."
  # The program keeps its small settings files in the current directory.
  cd "$work"
  "$build/app/tarvo" --no-single-instance
  exit 0
fi

# No display: the same ride, offscreen.
out=${1:-"$work/out"}
mkdir -p "$out"
out=$(cd "$out" && pwd)
export QT_QPA_PLATFORM=offscreen
# The offscreen platform's notice of what it cannot do without a screen is
# not one of the program's messages.
quiet_offscreen() { grep -v 'does not support propagateSizeHints' >&2 || true; }
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-"$work/xdg"}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cd "$work"
rm -f "$out/ride.lif"
echo "No display: recording the ride offscreen (about 20 s) ..."
"$build/tools/tarvo-cli" record --port 1 --mode ride --out "$out/ride.lif" --max-seconds 90 >"$out/figures.json"
"$build/app/tarvo" --no-single-instance --screenshot "$out/window.png" "$out/ride.lif" --record 1 \
  2> >(quiet_offscreen)
report=""
if "$build/tools/tarvo-cli" --help | grep -q "report "; then
  "$build/tools/tarvo-cli" report "$out/ride.lif" --pdf "$out/report.pdf" 2> >(quiet_offscreen)
  report="$out/report.pdf"
fi

echo
echo "Recorded and analysed:"
echo "  document:   $out/ride.lif"
echo "  figures:    $out/figures.json"
echo "  screenshot: $out/window.png"
[ -n "$report" ] && echo "  report:     $report"
exit 0
