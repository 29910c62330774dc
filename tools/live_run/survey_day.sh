#!/bin/bash
# A survey day as a new user works it, under a virtual display with a window manager: a project
# made through the wizard in a quarter of the globe, the receiver capture mirrored into it and
# replayed in a loop into COM5, the echo-sounder simulator on COM1 with the echo-sounder program
# connected, a sounder on the main program's own sounder port (COM6) whose depths are the time of
# day they were measured at (clock_sounder.py), and then, through the menus, keys and mouse only:
#   line D1 started with F1, the chart clicked while it records, Settings > Other settings changed
#     mid-line (knots, a speed every fix, a course every 0.4 m), both sounders silenced for 10 s
#     (their processes stopped, their terminals left open) and going on again, stopped with F3;
#   a demo spell (Work mode > Demo mode) of 30 s, line D2 started with F1 in it, Work mode >
#     Measurement mode while D2 records, D2 stopped with F3 after some real fixes;
#   line D3 started with F1 after the work mode menu was closed with Escape, the chart clicked at
#     its start, a menu opened and closed again with a second click on its title, stopped with F3;
#   line D4 started with F1, the chart clicked, stopped with the tool bar's Stop record button;
#   line D5 started with F1, Project > Open project (Ctrl+O) tried while it records (refused with
#     "Please stop record"), the receiver unplugged mid-line (the replay's terminal closed and made
#     again on the same path 10 s later), then both sounders likewise, stopped with F3;
#   the chart exported as DXF (Draw > Image interaction).
# Then every line is checked with live_check: its fix lines are the capture's positions in order
# (demo rows the simulated boat's own), every row's depth measured within its limit before it or
# the row marked in E, the office tools (sampling, scatter, conversion) read the sounded rows back,
# and the line's track in the exported drawing holds one vertex per fix, at that fix. Every grid
# position of the office tools and of the track is compared with PROJ to 0.5 mm. Prints a table
# (fix lines, track vertices, rows with a current depth and how many of those hold a depth of the
# clock sounder, rows marked without one, demo rows, rows holding a stale depth) and PASS or FAIL.
#   tools/live_run/survey_day.sh [--lang 0|1] [--quadrant NE|NW|SE|SW] [--screen WxH] [--bytes] BUILD_DIR [SHOT_DIR]
# (the virtual display is 1280x800 unless given).
# SHOT_DIR, when given, receives screenshots: the information bar after the settings changed
# (day-<lang>-settings.png), while the sounders are silent (day-<lang>-silent.png) and after they
# are back (day-<lang>-sounding.png), in demo mode (day-<lang>-demo.png), a second after measurement
# mode is chosen again mid-line (day-<lang>-after-demo.png), the refused Open project
# (day-<lang>-open-refused.png), the notes of the receiver and the sounders that went away
# (day-<lang>-receiver-lost.png, day-<lang>-sounder-lost.png), the echo-sounder program once its
# sounder is back (day-<lang>-sounder-back.png) and the export's note
# (day-<lang>-export.png). Runs a copy of BUILD_DIR/bin. Needs xvfb-run, xdotool,
# openbox, python3 and proj.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/live_common.sh"

# ------------------------------------------------------------------ the day's steps (inside X)
if [ "${1:-}" = --steps ]; then
  key() { xdotool key "$@"; sleep 0.6; }
  shot() { [ -n "$SHOTS" ] && cp "$WORK/fb/Xvfb_screen0" "$WORK/$1.xwd"; }
  line() {  # F1, the line's name, Enter
    key F1; sleep 0.5; xdotool type --delay 20 "$1"; key Return
  }
  openbox > /dev/null 2>&1 & wm=$!
  sleep 1
  "$WORK/bin/Brelmont" > /dev/null 2>&1 & pid=$!
  sleep 4
  live_activate Altmere
  # Project > New project "day": WGS-84, UTM, the quarter's origin latitude and central meridian.
  live_new_project day "$B0" "$L0"
  key Return; sleep 1.5
  live_measure_with_sounder
  echo >&9   # the receiver starts
  sleep 4
  sod() { date +%H:%M:%S | awk -F: '{ print $1 * 3600 + $2 * 60 + $3 }'; }

  # Line D1: clicks in the chart while it records, the settings changed mid-line.
  line D1; sleep 4
  live_click 600 300; sleep 1; live_click 900 550; sleep 1; live_click 500 650; sleep 2
  key alt+s; key Up Up Return; sleep 0.5
  live_client
  live_click $((X + OTHER_TAB)) $((Y + 1))
  xdotool key ctrl+a; xdotool type 1; key Tab; key End; key Tab
  xdotool key ctrl+a; xdotool type 0.4; key Return
  sleep 4; shot settings
  # Both sounders fall silent mid-line for 10 s, their terminals open, and go on.
  from=$(sod)
  kill -STOP "$SIM_PID" "$CLOCK_PID"
  sleep 6; shot silent; sleep 4
  kill -CONT "$SIM_PID" "$CLOCK_PID"
  echo "$from,$(sod)" > "$WORK/silence.txt"
  sleep 4; shot sounding
  key F3; sleep 1

  # A demo spell with line D2 started in it, measurement mode chosen while it records.
  key alt+w; key Down Down Return
  sleep 26
  line D2; sleep 4; shot demo
  key alt+w; key Return
  sleep 1; shot after-demo
  sleep 6
  key F3; sleep 1

  # Line D3 after a menu closed with Escape: the chart clicked at once, a menu opened and closed
  # with a second click on its title.
  key alt+w; key Escape
  line D3; live_click 700 400; sleep 3
  live_click 28 27; live_click 28 27; sleep 3
  key F3; sleep 1

  # Line D4, stopped with the tool bar's Stop record button after a click in the chart.
  line D4; sleep 5
  live_click 800 300; sleep 2
  live_click $STOP_X 49; sleep 1

  # Line D5: Open project while it records (refused), then the receiver and both sounders each
  # unplugged for 10 s; the line records on by itself once each is back, its rows without a depth
  # marked meanwhile.
  line D5; sleep 4
  key ctrl+o; sleep 1; shot open-refused; key Return
  sleep 3
  kill -USR2 "$REPLAY_PID"; sleep 3; shot receiver-lost
  live_activate Altmere; key Return
  sleep 12
  from=$(sod)
  kill -USR2 "$SIM_PID" "$CLOCK_PID"; sleep 3; shot sounder-lost
  live_dismiss_sounder_note
  live_activate Altmere; key Return
  echo "$from,$((from + 10))" >> "$WORK/silence.txt"   # back after the simulators' 10 s
  sleep 12
  live_activate Fennick; shot sounder-back; live_activate Altmere
  key F3; sleep 1

  # Draw > Image interaction: the chart as DXF, and the note of what was written.
  key alt+d; key Up Return; sleep 0.5
  xdotool type --delay 10 "$WORK/day.dxf"; key Return; sleep 1
  shot export
  key Return
  kill -9 $pid; kill $wm
  exit 0
fi

# ------------------------------------------------------------------ set-up, run, checks
LANGUAGE=0 QUADRANT=SW SCREEN=1280x800 PACE=lines
while [ $# -gt 0 ]; do
  case "$1" in
    --lang) LANGUAGE=$2; shift 2 ;;
    --bytes) PACE=bytes; shift ;;
    --quadrant) QUADRANT=$2; shift 2 ;;
    --screen) SCREEN=$2; shift 2 ;;
    *) break ;;
  esac
done
BUILD=$(cd "$1" && pwd)
SHOTS=${2:-}
[ -n "$SHOTS" ] && mkdir -p "$SHOTS" && SHOTS=$(cd "$SHOTS" && pwd)
CAPTURE=$(realpath "$HERE/../../../shared/testdata/gnss/bu353s4.log")
DEPTH=12.5
live_workdir "$BUILD"
live_quadrant "$QUADRANT"

# A fix line a second; the capture at eight lines (two fixes) a second, so that the demo spell lasts
# longer than a port's ring (8192 bytes) holds.
# With --bytes the capture goes at a 4800-baud line's pace instead, one byte a write, as a USB
# adapter delivers a slow line (about the same fixes a second).
RATE=8
BYTES=$(( $(wc -c < "$CAPTURE") * RATE * 30 / $(wc -l < "$CAPTURE") ))
[ "$PACE" = bytes ] && BYTES=$((480 * 30))
echo "demo spell 30 s: about $BYTES bytes arrive on COM5 meanwhile (a port's ring holds 8192)"
live_settings "$LANGUAGE" 1
if [ "$PACE" = bytes ]; then LIVE_BYTE_PACE=4800 live_devices $DEPTH $RATE --loop
else live_devices $DEPTH $RATE --loop; fi
live_clock_sounder
SIM_PID=$sim CLOCK_PID=$clock
live_places "$LANGUAGE"
export WORK SHOTS B0 L0 TAB2 TAB3 OTHER_TAB STOP_X SIM_PID CLOCK_PID
export REPLAY_PID=$replay
xvfb-run -a -s "-screen 0 ${SCREEN}x24 -fbdir $WORK/fb" "$0" --steps 9>&9
exec 9>&-
if [ -n "$SHOTS" ]; then
  tag=$([ "$LANGUAGE" = 1 ] && echo en || echo zh)
  for s in settings silent sounding demo after-demo open-refused receiver-lost sounder-lost sounder-back export; do
    [ -f "$WORK/$s.xwd" ] && python3 "$HERE/../screenshot/xwd2png.py" "$WORK/$s.xwd" "$SHOTS/day-$tag-$s.png"
  done
fi

# The tracks of the exported drawing, in the order the lines were recorded (the export writes
# them from the last to the first), one "north east" file each.
if [ ! -f "$WORK/day.dxf" ]; then
  echo "FAIL: the chart was not exported"
  exit 1
fi
python3 - "$WORK/day.dxf" "$WORK" <<'EOF'
import sys
lines = [l.strip() for l in open(sys.argv[1], encoding='utf-8', errors='replace')]
tracks, entity, vertex = [], None, None
for code, value in zip(lines[0::2], lines[1::2]):
    if code == '0':
        entity = value
        if value == 'POLYLINE':
            tracks.append([])
        elif value == 'LINE':
            tracks.append([[0, 0], [0, 0]])
        elif value == 'VERTEX':
            tracks[-1].append([0, 0])
    elif entity == 'VERTEX' and code in ('10', '20'):
        tracks[-1][-1][code == '10'] = float(value)      # [north, east]: DXF x is east
    elif entity == 'LINE' and code in ('10', '20', '11', '21'):
        tracks[-1][code[1] == '1'][code[0] == '1'] = float(value)
for k, track in enumerate(reversed(tracks)):
    with open('%s/track-%d.txt' % (sys.argv[2], k + 1), 'w') as out:
        for north, east in track:
            out.write('%.6f %.6f\n' % (north, east))
EOF

status=0
: > "$WORK/grid.txt"
SILENCE=()
while read -r spell; do
  SILENCE+=(--silence "$spell")
  echo "sounders silent from $spell (seconds of the day)"
done < <(cat "$WORK/silence.txt" 2>/dev/null)
printf '%-4s %9s %8s %8s %6s %7s %5s %6s  %s\n' line "fix lines" vertices current timed marked demo stale live_check
k=0
for dep in "$WORK"/bin/Project/day/D*.dep; do
  k=$((k + 1))
  name=$(basename "$dep"); name=${name%%-*}
  [ -f "$WORK/track-$k.txt" ] || : > "$WORK/track-$k.txt"
  "$BUILD/tools/live_check" --b0 "$B0" --l0 "$L0" --k 0.9996 --e0 500000 --skips --loop --clock-depth \
    "${SILENCE[@]}" --grid "$WORK/grid-$k.txt" --track "$WORK/track-$k.txt" \
    "$dep" "$CAPTURE" $DEPTH > "$WORK/check-$k.txt"
  result=$?
  [ $result -ne 0 ] && status=1
  read -r sounded marked demo stale timed < <(sed -n 's/^rows: \([0-9]*\) sounded, \([0-9]*\) marked, \([0-9]*\) demo, \([0-9]*\) stale, \([0-9]*\) timed$/\1 \2 \3 \4 \5/p' "$WORK/check-$k.txt")
  printf '%-4s %9s %8s %8s %6s %7s %5s %6s  %s\n' "$name" "$(wc -l < "$dep")" "$(wc -l < "$WORK/track-$k.txt")" \
    "${sounded:-?}" "${timed:-?}" "${marked:-?}" "${demo:-?}" "${stale:-?}" "$(tail -1 "$WORK/check-$k.txt")"
  [ $result -ne 0 ] && sed 's/^/     /' "$WORK/check-$k.txt" | head -25
  awk -v n="$name" '{ print $0, n }' "$WORK/grid-$k.txt" >> "$WORK/grid.txt"
done
[ $k -eq 5 ] || { echo "FAIL: $k record files, five lines were recorded"; status=1; }

# Every grid position of the office tools and of the tracks against PROJ.
PROJ_DEF="+proj=tmerc +lat_0=$B0 +lon_0=$L0 +k_0=0.9996 +x_0=500000 +y_0=0 +ellps=WGS84"
cut -d' ' -f1,2 "$WORK/grid.txt" | proj -f %.5f $PROJ_DEF | paste -d' ' "$WORK/grid.txt" - |
  awk -v def="$PROJ_DEF" '
    { dn = $3 - $9; de = $4 - $8; d = sqrt(dn * dn + de * de); n[$5]++; all++
      if (d > worst[$5]) worst[$5] = d
      if (d > worstAll) { worstAll = d; at = $7 " " $5 " line " $6 }
      if (d > 0.0005) bad++ }
    END {
      printf "PROJ (%s):\n", def
      for (t in n) printf "  %-11s %4d grid positions, largest difference %.4f m\n", t, n[t], worst[t]
      if (all == 0 || bad) { printf "FAIL: %d of %d positions differ from PROJ by more than 0.5 mm (largest at %s)\n", bad, all, at; exit 1 }
      printf "PASS: all %d grid positions within 0.5 mm of PROJ\n", all }'
[ $? -ne 0 ] && status=1
[ $status -eq 0 ] && echo "PASS: survey day" || echo "FAIL: survey day"
exit $status
