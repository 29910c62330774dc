#!/bin/sh
# Screenshot of a live run of the main program: a project open, demo mode with the boat moving and
# recording by distance, the information bar and the double-antenna bar filled.
#   tools/screenshot/live_run.sh BUILD_DIR LANGUAGE(0 Chinese|1 English) OUT.png
# Runs a copy of BUILD_DIR/bin so the program folder's settings are left alone. Needs xvfb-run,
# xdotool and openbox.
set -e
BUILD=$(cd "$1" && pwd); LANG_FLAG=$2; OUT=$3
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp -r "$BUILD/bin" "$WORK/bin"
printf '[MainApp]\r\nLanguage=%s\r\n[Global Setting]\r\nStart=0\r\nGFlag=31\r\n[Day Tips]\r\nStartup=0\r\n[Record Setting]\r\nRec Type=1\r\nRec Dis=5\r\n' "$LANG_FLAG" \
  > "$WORK/bin/Quorvane.ini"
mkdir -p "$WORK/config" "$WORK/run" "$WORK/fb"
chmod 700 "$WORK/run"
export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run"
xvfb-run -a -s "-screen 0 1280x800x24 -fbdir $WORK/fb" sh -c "
  openbox >/dev/null 2>&1 & wm=\$!
  sleep 1
  \"$WORK/bin/Brelmont\" & pid=\$!
  sleep 5
  xdotool search --sync --name '^Altmere\$' windowactivate --sync >/dev/null 2>&1 || true
  # Project > New project named demo (in the copied program folder).
  xdotool key alt+f; sleep 0.5; xdotool key Return; sleep 1.5
  xdotool key ctrl+a; xdotool type --delay 20 demo; xdotool key Return; sleep 2
  # Work mode > Demo mode.
  xdotool key alt+w; sleep 0.5; xdotool key Down Down Return; sleep 1
  # Faster (Shift+W twice) and a little to starboard (D), then Control > Start record with the
  # line name L1.
  xdotool key shift+w shift+w d d d; sleep 0.3
  xdotool key alt+c; sleep 0.5; xdotool key Return; sleep 1.5
  xdotool type --delay 20 'L1'; xdotool key Return; sleep 1
  # View menu from its end: the double-antenna information view.
  xdotool key alt+v; sleep 0.5; xdotool key Up Up Return; sleep 6
  xdotool mousemove 1270 790
  cp \"$WORK/fb/Xvfb_screen0\" \"$WORK/shot.xwd\"
  kill \$pid \$wm"
python3 "$HERE/xwd2png.py" "$WORK/shot.xwd" "$OUT"
