#!/bin/sh
# Screenshot of the main program's window under a virtual display.
#   tools/screenshot/screenshot.sh BUILD_DIR LANGUAGE(0 Chinese|1 English) OUT.png
# Runs a copy of BUILD_DIR/bin so the program folder's settings are left alone. Needs xvfb-run.
set -e
BUILD=$(cd "$1" && pwd); LANG_FLAG=$2; OUT=$3
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp -r "$BUILD/bin" "$WORK/bin"
printf '[MainApp]\r\nLanguage=%s\r\n[Global Setting]\r\nStart=0\r\n' "$LANG_FLAG" > "$WORK/bin/Quorvane.ini"
# The layer's registry and sockets of this run stay in the temporary folder.
mkdir -p "$WORK/config" "$WORK/run" "$WORK/fb"
chmod 700 "$WORK/run"
export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run"
xvfb-run -a -s "-screen 0 1280x800x24 -fbdir $WORK/fb" sh -c "
  \"$WORK/bin/Brelmont\" & pid=\$!
  sleep 8
  cp \"$WORK/fb/Xvfb_screen0\" \"$WORK/shot.xwd\"
  kill \$pid"
python3 "$HERE/xwd2png.py" "$WORK/shot.xwd" "$OUT"
