#!/bin/bash
# A survey run end to end, as a user runs it, under a virtual display: the main program in
# measurement mode recording by time (every sentence), the receiver capture replayed into its
# receiver port (COM5), the echo-sounder simulator on the echo-sounder program's port (COM1), the
# echo-sounder program connected and handing its depths to the main program. Then live_check
# reads the record file back with the office tools' readers. Prints PASS or FAIL.
#   tools/live_run/survey_run.sh BUILD_DIR [CAPTURE] [OUT.png]
# OUT.png, when given, is a screenshot taken while recording. Runs a copy of BUILD_DIR/bin so the
# program folder's settings are left alone. Needs xvfb-run, xdotool and openbox.
set -u
BUILD=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
CAPTURE=$(realpath "${2:-$HERE/../../../shared/testdata/gnss/bu353s4.log}")
OUT=${3:-}
DEPTH=12.5
WORK=$(mktemp -d)
sim=; replay=
cleanup() {
  # The echo-sounder program was started by the main program from the copied folder.
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$WORK/bin/Sounder" ] && kill "${p#/proc/}" 2>/dev/null
  done
  [ -n "$sim" ] && kill "$sim" 2>/dev/null
  [ -n "$replay" ] && kill "$replay" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
cp -r "$BUILD/bin" "$WORK/bin"
printf '[MainApp]\r\nLanguage=0\r\n[Global Setting]\r\nStart=0\r\n[Day Tips]\r\nStartup=0\r\n[DevCom Setting]\r\nGPS=COM5\r\nGPS_B=4800\r\nSTATUS=1\r\n[Record Setting]\r\nRec Type=0\r\nRec Time=0\r\n' \
  > "$WORK/bin/Quorvane.ini"
printf '[Serial Devices]\r\nCOM1=%s\r\nCOM5=%s\r\n' "$WORK/sounder" "$WORK/gnss" > "$WORK/bin/Platform.ini"
mkdir -p "$WORK/config" "$WORK/run" "$WORK/fb"
chmod 700 "$WORK/run"
export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run"

"$BUILD/tools/sounder_sim" --depth $DEPTH --link "$WORK/sounder" > /dev/null 2> "$WORK/sim.err" & sim=$!
mkfifo "$WORK/go"
"$BUILD/tools/log_replay" --wait --hold --lines 20 --link "$WORK/gnss" "$CAPTURE" < "$WORK/go" > /dev/null 2> "$WORK/replay.err" & replay=$!
exec 9> "$WORK/go"   # held open so the replay waits for its line

xvfb-run -a -s "-screen 0 1280x800x24 -fbdir $WORK/fb" bash -c "
  find() { timeout 10 xdotool search --sync --name \"^\$1\\\$\" | head -1; }
  activate() { w=\$(find \$1); [ -n \"\$w\" ] && xdotool windowactivate --sync \$w windowfocus --sync \$w; sleep 0.5; }
  openbox >/dev/null 2>&1 & wm=\$!
  sleep 1
  \"$WORK/bin/Brelmont\" > /dev/null 2>&1 & pid=\$!
  sleep 4
  activate Altmere
  # Project > New project named survey (in the program folder's Project folder).
  xdotool key alt+f; sleep 0.5; xdotool key Return; sleep 1.5
  xdotool key ctrl+a; xdotool type --delay 20 survey; xdotool key Return; sleep 2
  # Work mode > Measurement mode, then Work mode > Open sounder software.
  xdotool key alt+w; sleep 0.5; xdotool key Return; sleep 1
  xdotool key alt+w; sleep 0.5; xdotool key Down Down Down Return; sleep 3
  # The echo-sounder program: Control > Connect.
  activate Fennick
  xdotool key alt+c; sleep 0.5; xdotool key Return; sleep 2
  # The main program: Control > Start record with the line name S1.
  activate Altmere
  xdotool mousemove 335 27 click 1; sleep 0.7; xdotool key Down Return; sleep 1.5
  xdotool type --delay 20 S1; xdotool key Return; sleep 1
  echo >&9
  for i in \$(seq 150); do grep -q '^end' $WORK/replay.err && break; sleep 0.2; done
  sleep 1
  [ -n \"$OUT\" ] && xdotool mousemove 1270 790 && cp $WORK/fb/Xvfb_screen0 $WORK/shot.xwd
  # Control > Stop record.
  xdotool mousemove 335 27 click 1; sleep 0.7; xdotool key Down Down Return; sleep 1
  kill -9 \$pid; kill \$wm" 9>&9
exec 9>&-
[ -n "$OUT" ] && [ -f "$WORK/shot.xwd" ] && python3 "$HERE/../screenshot/xwd2png.py" "$WORK/shot.xwd" "$OUT"
set -- "$WORK"/bin/Project/survey/S1-*.dep
if [ ! -f "$1" ]; then
  echo "FAIL: no record file"
  exit 1
fi
echo "record file $(basename "$1")"
"$BUILD/tools/live_check" "$1" "$CAPTURE" $DEPTH
