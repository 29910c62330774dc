# Shared by the live runs (sourced): a scratch copy of the program folder, the capture mirrored
# into a quarter of the globe, the simulated devices, and the steps in the windows every run takes.

# live_workdir BUILD_DIR: WORK, a scratch folder with a copy of BUILD_DIR/bin as the program folder
# and the user's configuration and runtime folders; it goes at exit with whatever was started.
live_workdir() {
  WORK=$(mktemp -d)
  sim= replay= clock=
  trap live_cleanup EXIT
  cp -r "$1/bin" "$WORK/bin"
  mkdir -p "$WORK/config" "$WORK/run" "$WORK/fb"
  chmod 700 "$WORK/run"
  export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run"
}

live_cleanup() {
  # The echo-sounder program was started by the main program from the copied folder.
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$WORK/bin/Sounder" ] && kill "${p#/proc/}" 2>/dev/null
  done
  # A stopped device is let go on first, so that it can end.
  for p in $sim $clock; do kill -CONT "$p" 2>/dev/null; kill "$p" 2>/dev/null; done
  [ -n "$replay" ] && kill "$replay" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}

# live_quadrant NE|NW|SE|SW: the capture (CAPTURE) mirrored into that quarter as $WORK/capture.log,
# and the project's origin latitude B0 and central meridian L0 (degrees with the quarter's signs).
live_quadrant() {
  local ns ew
  case "$1" in
    NE) ns=N ew=E B0=37 L0=177 ;;
    NW) ns=N ew=W B0=37 L0=-177 ;;
    SE) ns=S ew=E B0=-37 L0=177 ;;
    SW) ns=S ew=W B0=-37 L0=-177 ;;
    *) echo "FAIL: quadrant $1 is none of NE, NW, SE, SW"; exit 2 ;;
  esac
  python3 "$HERE/mirror_capture.py" "$CAPTURE" "$WORK/capture.log" $ns $ew || exit 2
  CAPTURE=$WORK/capture.log
}

# live_settings LANGUAGE RECORD_SECONDS: the main program's settings as a user leaves them, the
# receiver on COM5 recording by time, and the two ports mapped to the simulated devices.
live_settings() {
  printf '[MainApp]\r\nLanguage=%s\r\n[Global Setting]\r\nStart=0\r\n[Day Tips]\r\nStartup=0\r\n[DevCom Setting]\r\nGPS=COM5\r\nGPS_B=4800\r\nSTATUS=1\r\n[Record Setting]\r\nRec Type=0\r\nRec Time=%s\r\n' \
    "$1" "$2" > "$WORK/bin/Quorvane.ini"
  printf '[Serial Devices]\r\nCOM1=%s\r\nCOM5=%s\r\n' "$WORK/sounder" "$WORK/gnss" > "$WORK/bin/Platform.ini"
}

# live_devices DEPTH RATE [REPLAY_OPTIONS...]: sounder_sim at DEPTH on COM1 and the capture into
# COM5 at RATE lines a second (with LIVE_BYTE_PACE=BAUD: at that line rate, a byte a write), held
# until a line is written to file descriptor 9.
live_devices() {
  local depth=$1 rate=$2 pace
  shift 2
  if [ -n "${LIVE_BYTE_PACE:-}" ]; then pace="--baud $LIVE_BYTE_PACE --chunk 1"; else pace="--lines $rate"; fi
  "$BUILD/tools/sounder_sim" --depth "$depth" --link "$WORK/sounder" > /dev/null 2> "$WORK/sim.err" & sim=$!
  mkfifo "$WORK/go"
  # shellcheck disable=SC2086
  "$BUILD/tools/log_replay" --wait "$@" $pace --link "$WORK/gnss" "$CAPTURE" < "$WORK/go" > /dev/null \
    2> "$WORK/replay.err" & replay=$!
  exec 9> "$WORK/go"   # held open so the replay waits for its line
}

# live_clock_sounder: a sounder on the main program's own sounder port (COM6) whose depths are the
# time of day they were sent at (clock_sounder.py), so that a row shows when its depth was measured;
# the port enabled in the settings live_settings wrote. Its process is $clock.
live_clock_sounder() {
  python3 "$HERE/clock_sounder.py" --link "$WORK/clock" > /dev/null 2> "$WORK/clock.err" & clock=$!
  for _ in $(seq 50); do [ -e "$WORK/clock" ] && break; sleep 0.1; done
  sed -i 's/STATUS=1\r/SND=COM6\r\nSND_B=9600\r\nSTATUS=3\r\n[DatFmt Setting]\r\nDevTail=13\r/' "$WORK/bin/Quorvane.ini"
  printf 'COM6=%s\r\n' "$WORK/clock" >> "$WORK/bin/Platform.ini"
}

# Where the windows' parts lie in each language (LIVE_LANGUAGE): the wizard's second and third tabs
# and the system settings' fourth tab (from the dialog's client corner), the menu "Control" on the
# menu bar and the tool bar's Stop record button.
live_places() {
  if [ "$1" = 1 ]; then TAB2=202 TAB3=307 OTHER_TAB=260 CONTROL=411 STOP_X=518
  else TAB2=115 TAB3=175 OTHER_TAB=175 CONTROL=335 STOP_X=388; fi
}

# ---------------------------------------------------------------- inside the virtual display
live_find() { timeout 10 xdotool search --sync --name "^$1\$" | head -1; }
live_activate() { local w; w=$(live_find "$1"); [ -n "$w" ] && xdotool windowactivate --sync "$w" windowfocus --sync "$w"; sleep 0.5; }
live_click() { xdotool mousemove "$1" "$2" click 1; sleep 0.5; }
live_client() { eval "$(xdotool getwindowgeometry --shell "$(xdotool getactivewindow)")"; }

# live_new_project NAME [B0 L0]: Project > New project NAME; with the angles, WGS-84 and UTM with
# that origin latitude and central meridian typed into their fields. The wizard is left open.
live_new_project() {
  xdotool key alt+f; sleep 0.5; xdotool key Return; sleep 1.5
  xdotool key ctrl+a; xdotool type --delay 20 "$1"
  [ $# -lt 3 ] && return
  live_client
  live_click $((X + TAB2)) $((Y + 1)); live_click $((X + 80)) $((Y + 41))
  live_click $((X + TAB3)) $((Y + 1)); live_click $((X + 80)) $((Y + 71))
  live_click $((X + 225)) $((Y + 122)); xdotool key ctrl+a; xdotool type --delay 20 -- "$2"
  live_click $((X + 225)) $((Y + 153)); xdotool key ctrl+a; xdotool type --delay 20 -- "$3"
  live_click $((X + 225)) $((Y + 185))
}

# live_dismiss_sounder_note: the echo-sounder program's message box answered with Enter.
live_dismiss_sounder_note() {
  local w
  for w in $(xdotool search --name '^Sounder$' 2>/dev/null); do
    xdotool windowactivate --sync "$w" key Return 2>/dev/null
  done
  sleep 0.5
}

# live_measure_with_sounder: Work mode > Measurement mode; Work mode > Open sounder software, and
# there Control > Connect; back in the main program.
live_measure_with_sounder() {
  xdotool key alt+w; sleep 0.5; xdotool key Return; sleep 1
  xdotool key alt+w; sleep 0.5; xdotool key Down Down Down Return; sleep 3
  live_activate Fennick
  xdotool key alt+c; sleep 0.5; xdotool key Return; sleep 2
  live_activate Altmere
}
