#!/usr/bin/env bash
# Rebuilds the pictures the README shows (docs/*.png) from the built program,
# offscreen: the window with `tarvo --screenshot` (and its --standard and
# --register options), the comparison with `tarvo-cli compare`, the printed
# pages with `tarvo-cli report` / `tarvo-cli register report` and pdftoppm.
# The runs are made here: the demonstration document of `tarvo-cli demo` and
# rides and a brake test written as a phone's CSV recordings and imported.
# Settings, sensor files and the register live in a scratch folder, so the
# user's own are never touched. Pictures of the window and the reports carry
# the day's date.
#
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/, built with the GUI)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
build=$(cd "$build" && pwd)
docs="$root/docs"
tarvo="$build/app/tarvo"
cli="$build/tools/tarvo-cli"
for exe in "$tarvo" "$cli" "$build/tools/tarvo-cli-qt"; do
  if [ ! -x "$exe" ]; then
    echo "screenshots.sh: $exe is missing; build first (scripts/build.sh $build)" >&2
    exit 1
  fi
done
if ! command -v pdftoppm >/dev/null; then
  echo "screenshots.sh: pdftoppm is missing (bash scripts/install-deps.sh installs poppler-utils)" >&2
  exit 1
fi

work=$(mktemp -d /tmp/tarvo-screenshots.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_RUNTIME_DIR="$work/runtime"
unset TARVO_LANG TARVO_REGISTER TARVO_PORT_DIR
cd "$work"

# The offscreen platform's notes about window hints say nothing here.
quiet() { "$@" 2> >(grep -v -e 'does not support' >&2); }
shot() { quiet "$tarvo" --no-single-instance --screenshot "$@"; }
# Page PAGE of a PDF as docs/NAME.png, at the size of the README's pages
# (A4 landscape at 90 dpi).
page() { pdftoppm -png -r 90 -f "$2" -l "$2" -singlefile "$1" "$docs/$3"; }

# A recording as a phone writes it: time in s, m/s² with gravity on z, 800
# samples/s. kind=ride: speed (m/s) over distance (m), down=1 for a
# downward trip, vib the horizontal vibration (m/s²); kind=fall: free fall
# for 0.3 s, then the gear brakes at 1 g.
recording() {
  awk "$@" 'BEGIN {
    rate = 800; g = 9.81; pi = 3.141592653589793; srand(seed)
    J = 1.0; A = 0.8; before = 1.5; after = 3.0
    if (kind == "fall") { before = 1.0; T = 0.6; tc = 0; after = 2.5 }
    else {
      if (speed < A * A / J) A = sqrt(speed * J)
      tj = A / J; ta = speed / A - tj; T = 2 * tj + ta
      tc = (distance - speed * T) / speed; if (tc < 0) tc = 0
    }
    sign = down ? -1 : 1
    print "time,ax (m/s^2),ay (m/s^2),az (m/s^2)"
    n = int((before + 2 * T + tc + after) * rate)
    for (i = 0; i <= n; i++) {
      t = i / rate; u = t - before; a = 0
      if (kind == "fall") { if (u > 0 && u < 0.3) a = -g; else if (u >= 0.3 && u < 0.6) a = g }
      else if (u > 0 && u < T) a = ramp(u)
      else if (u >= T + tc && u < 2 * T + tc) a = -ramp(u - T - tc)
      m = (kind != "fall" && u > 0 && u < 2 * T + tc) ? vib : 0
      printf "%.5f,%.5f,%.5f,%.5f\n", t, m * sin(2 * pi * 11.1 * t) + noise(),
        0.6 * m * sin(2 * pi * 7.3 * t) + noise(), g + sign * a + 0.3 * m * sin(2 * pi * 5.1 * t) + noise()
    }
  }
  function noise() { return 0.004 * (rand() - 0.5) }
  function ramp(u) { if (u < tj) return J * u; if (u < tj + ta) return A; return A - J * (u - tj - ta) }'
}
# Appends a recording to a document (made when missing).
add() {
  local doc=$1 mode=$2
  shift 2
  recording "$@" >in.csv
  [ -e "$doc" ] || "$cli" new "$doc" >/dev/null
  "$cli" import in.csv --out "$doc" --mode "$mode" >/dev/null
}

echo "screenshots.sh: the window" >&2
"$cli" demo demo.lif >/dev/null
# The lift's rated speed for the standard view, kept in the sidecar.
"$cli" analyse demo.lif --record 1 --standard --rated-speed 1 >/dev/null
for lang in zh en; do
  suffix=""
  if [ "$lang" = en ]; then suffix=-en; fi
  shot "$docs/screenshot-ride$suffix.png" demo.lif --record 1 --mode ride --lang "$lang"
  shot "$docs/screenshot-fall$suffix.png" demo.lif --record 2 --mode fall --lang "$lang"
done
shot "$docs/screenshot-metering.png" demo.lif --record 3 --mode metering
cp "$docs/screenshot-ride.png" "$docs/window.png"
shot "$docs/screenshot-standard.png" demo.lif --record 1 --mode ride --standard --curves jerk,x

echo "screenshots.sh: the reports" >&2
seed=1
for speed in 1.0 1.6 1.75; do
  for down in 0 1; do
    add rides.lif ride -v kind=ride -v speed="$speed" -v distance=20 -v down="$down" -v vib=0.04 -v seed=$((seed++))
  done
done
"$cli" report rides.lif --pdf ride.pdf
"$cli" report rides.lif --pdf ride-en.pdf --lang en
"$cli" report demo.lif --record 2 --pdf brake.pdf
page ride.pdf 1 report-ride
page ride-en.pdf 1 report-ride-en
page brake.pdf 1 report-brake

echo "screenshots.sh: the comparison" >&2
add before.lif ride -v kind=ride -v speed=1.0 -v distance=12 -v vib=0.05 -v seed=11
add before.lif ride -v kind=ride -v speed=1.0 -v distance=12 -v down=1 -v vib=0.06 -v seed=12
add after.lif ride -v kind=ride -v speed=1.0 -v distance=10 -v vib=0.03 -v seed=13
quiet "$cli" compare before.lif:1,2 after.lif:1 --png "$docs/compare.png" --by position

echo "screenshots.sh: the register" >&2
# An inspection of a lift: a ride too fast for its rated speed and a safety
# gear test, each with its test purpose.
add site.lif ride -v kind=ride -v speed=1.75 -v distance=20 -v vib=0.04 -v seed=21
add site.lif fall -v kind=fall -v seed=22
add site.lif ride -v kind=ride -v speed=1.6 -v distance=20 -v down=1 -v vib=0.04 -v seed=23
"$cli" analyse site.lif --record 2 --standard --test-purpose safety_gear >/dev/null
"$cli" register add-lift TV-001 --site "North yard" --rated-speed 1.6 --rated-load 1000 >/dev/null
"$cli" register add-lift TV-002 --site "North yard" --rated-speed 1.6 >/dev/null
"$cli" register import --lift TV-001 --date 2026-05-04 --inspector "A. Berg" site.lif >/dev/null
shot "$docs/register.png" --register TV-001 --tab inspections --activate
"$cli" register report 1 --pdf inspection.pdf
page inspection.pdf 2 inspection-report
# Three years of one lift's rides, slower each year: the third fails.
"$cli" register add-lift TV-100 --site "South gate" --rated-speed 1 >/dev/null
for year in 2024:0.99 2025:0.94 2026:0.89; do
  add "v${year%%:*}.lif" ride -v kind=ride -v speed="${year#*:}" -v distance=15 -v vib=0.03 -v seed="${year%%:*}"
  "$cli" register import --lift TV-100 --date "${year%%:*}-05-04" "v${year%%:*}.lif" >/dev/null
done
shot "$docs/register-trend.png" --register TV-100 --tab trend --figure v95

echo "screenshots.sh: written to $docs" >&2
