#!/bin/bash
# A survey run end to end, as a user runs it, under a virtual display: the main program in
# measurement mode recording by time, the receiver capture replayed into its receiver port (COM5),
# the echo-sounder simulator on the echo-sounder program's port (COM1), the echo-sounder program
# connected and handing its depths to the main program. Then live_check reads the record file back
# with the office tools' readers. Prints PASS or FAIL.
#   tools/live_run/survey_run.sh [OPTIONS] BUILD_DIR [CAPTURE] [OUT.png]
#     --lang 0|1           Chinese (default) or English
#     --quadrant NE|NW|SE|SW
#                          mirror the capture into that quarter of the globe and type the project
#                          through the wizard: WGS-84, UTM, origin latitude 37 and central meridian
#                          177 degrees with the quarter's signs ("-37", "-177"); the office tools'
#                          grid positions are then checked against PROJ (proj) to 1 mm
#     --record-seconds N   the record rule: a line every N seconds (default 0, every sentence)
# OUT.png, when given, is a screenshot taken while recording. Runs a copy of BUILD_DIR/bin so the
# program folder's settings are left alone. Needs xvfb-run, xdotool, openbox, python3 and, with
# --quadrant, proj.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/live_common.sh"

# ------------------------------------------------------------------ the run's steps (inside X)
if [ "${1:-}" = --steps ]; then
  openbox > /dev/null 2>&1 & wm=$!
  sleep 1
  "$WORK/bin/Brelmont" > /dev/null 2>&1 & pid=$!
  sleep 4
  live_activate Altmere
  # Project > New project named survey (in the program folder's Project folder); in a quarter,
  # WGS-84 and UTM with the quarter's angles.
  if [ -n "$QUADRANT" ]; then
    live_new_project survey "$B0" "$L0"
    [ -n "$OUT" ] && cp "$WORK/fb/Xvfb_screen0" "$WORK/wizard.xwd"
  else
    live_new_project survey
  fi
  xdotool key Return; sleep 2
  live_measure_with_sounder
  # Control > Start record with the line name S1.
  xdotool mousemove $CONTROL 27 click 1; sleep 0.7; xdotool key Down Return; sleep 1.5
  xdotool type --delay 20 S1; xdotool key Return; sleep 1
  echo >&9
  for i in $(seq 600); do grep -q '^end' "$WORK/replay.err" && break; sleep 0.2; done
  sleep 1.5
  [ -n "$OUT" ] && xdotool mousemove 1270 790 && sleep 0.5 && cp "$WORK/fb/Xvfb_screen0" "$WORK/shot.xwd"
  # Control > Stop record.
  xdotool mousemove $CONTROL 27 click 1; sleep 0.7; xdotool key Down Down Return; sleep 1
  kill -9 $pid; kill $wm
  exit 0
fi

LANGUAGE=0 QUADRANT= SECONDS_RULE=0
while [ $# -gt 0 ]; do
  case "$1" in
    --lang) LANGUAGE=$2; shift 2 ;;
    --quadrant) QUADRANT=$2; shift 2 ;;
    --record-seconds) SECONDS_RULE=$2; shift 2 ;;
    *) break ;;
  esac
done
BUILD=$(cd "$1" && pwd)
CAPTURE=$(realpath "${2:-$HERE/../../../shared/testdata/gnss/bu353s4.log}")
OUT=${3:-}
DEPTH=12.5
live_workdir "$BUILD"

# The quarter: the capture mirrored into it, the project's angles typed with its signs.
B0= L0= CHECK_ARGS=()
if [ -n "$QUADRANT" ]; then
  live_quadrant "$QUADRANT"
  CHECK_ARGS=(--b0 "$B0" --l0 "$L0" --k 0.9996 --e0 500000 --grid "$WORK/grid.txt")
fi
# A line every N seconds needs the capture at the receiver's pace, about a fix a second.
RATE=20
if [ "$SECONDS_RULE" -gt 0 ]; then
  RATE=4
  CHECK_ARGS+=(--skips)
fi

live_settings "$LANGUAGE" "$SECONDS_RULE"
live_devices $DEPTH $RATE --hold
live_places "$LANGUAGE"
export WORK OUT QUADRANT B0 L0 TAB2 TAB3 CONTROL
xvfb-run -a -s "-screen 0 1280x800x24 -fbdir $WORK/fb" "$0" --steps 9>&9
exec 9>&-
if [ -n "$OUT" ]; then
  [ -f "$WORK/shot.xwd" ] && python3 "$HERE/../screenshot/xwd2png.py" "$WORK/shot.xwd" "$OUT"
  [ -f "$WORK/wizard.xwd" ] && python3 "$HERE/../screenshot/xwd2png.py" "$WORK/wizard.xwd" "${OUT%.png}-wizard.png"
fi
set -- "$WORK"/bin/Project/survey/S1-*.dep
if [ ! -f "$1" ]; then
  echo "FAIL: no record file"
  exit 1
fi
echo "record file $(basename "$1"), $(wc -l < "$1") lines"
"$BUILD/tools/live_check" "${CHECK_ARGS[@]}" "$1" "$CAPTURE" $DEPTH
status=$?
[ -z "$QUADRANT" ] && exit $status

# The office tools' grid positions against PROJ's transverse Mercator of the recorded positions.
PROJ_DEF="+proj=tmerc +lat_0=$B0 +lon_0=$L0 +k_0=0.9996 +x_0=500000 +y_0=0 +ellps=WGS84"
cut -d' ' -f1,2 "$WORK/grid.txt" | proj -f %.4f $PROJ_DEF | paste -d' ' "$WORK/grid.txt" - |
  awk -v def="$PROJ_DEF" '
    { dn = $3 - $8; de = $4 - $7; d = sqrt(dn * dn + de * de); n++
      if (d > worst) { worst = d; at = $5 " line " $6 }
      if (d > 0.001) bad++
      last = sprintf("%.3f / %.3f (record position %.8f %.8f)", $8, $7, $2, $1) }
    END {
      printf "PROJ (%s): %d grid positions of the office tools, largest difference %.4f m (%s)\n", def, n, worst, at
      printf "PROJ north / east of the last recorded position: %s\n", last
      if (n == 0 || bad) { printf "FAIL: %d positions differ from PROJ by more than 1 mm\n", bad; exit 1 }
      print "PASS: every grid position within 1 mm of PROJ" }'
proj_status=$?
# What the information bar shows at the end: the grid of the capture's last fix.
grep -a '^\$G[PN]GGA' "$CAPTURE" | tail -1 | awk -F, '
  function deg(v, h) { d = int(v / 100); x = d + (v - 100 * d) / 60; return (h == "S" || h == "W") ? -x : x }
  { printf "%.10f %.10f\n", deg($5, $6), deg($3, $4) }' | proj -f %.4f $PROJ_DEF |
  awk '{ printf "PROJ north / east of the capture'"'"'s last fix (the information bar at the end): %.3f / %.3f\n", $2, $1 }'
[ $status -ne 0 ] && exit $status
exit $proj_status
