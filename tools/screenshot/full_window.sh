#!/bin/sh
# Screenshot of the main program's whole window with a project open, under a virtual display with
# a window manager: the full menu, the five tool bars, the status bar, the information bar, the
# double-antenna bar and the yaw pane.
#   tools/screenshot/full_window.sh BUILD_DIR LANGUAGE(0 Chinese|1 English) OUT.png
# Runs a copy of BUILD_DIR/bin so the program folder's settings are left alone. Needs xvfb-run,
# xdotool and openbox.
set -e
BUILD=$(cd "$1" && pwd); LANG_FLAG=$2; OUT=$3
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp -r "$BUILD/bin" "$WORK/bin"
printf '[MainApp]\r\nLanguage=%s\r\n[Global Setting]\r\nStart=0\r\n[Day Tips]\r\nStartup=0\r\n' "$LANG_FLAG" \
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
  # View menu from its end: the yaw view, then the double-antenna information view.
  xdotool key alt+v; sleep 0.5; xdotool key Up Return; sleep 1
  xdotool key alt+v; sleep 0.5; xdotool key Up Up Return; sleep 2
  xdotool mousemove 1270 790
  sleep 1
  cp \"$WORK/fb/Xvfb_screen0\" \"$WORK/shot.xwd\"
  kill \$pid \$wm"
python3 "$HERE/xwd2png.py" "$WORK/shot.xwd" "$OUT"
