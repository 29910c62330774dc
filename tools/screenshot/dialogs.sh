#!/bin/sh
# Pictures of every dialog of the main program and the echo-sounder program, each opened through
# its command, under a virtual display with a window manager: OUTDIR/zh-NAME.png or en-NAME.png.
#   tools/screenshot/dialogs.sh BUILD_DIR LANGUAGE(0 Chinese|1 English) OUTDIR
# Needs build/tools/dialog_screenshots and sounder_screenshots, xvfb-run, openbox, xdotool, xprop.
set -e
BUILD=$(cd "$1" && pwd); LANG_FLAG=$2; OUT=$3
mkdir -p "$OUT"; OUT=$(cd "$OUT" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/fb"
xvfb-run -a -s "-screen 0 1280x800x24 -fbdir $WORK/fb" sh -c "
  openbox >/dev/null 2>&1 & wm=\$!
  sleep 1
  rc=0
  timeout 600 \"$BUILD/tools/dialog_screenshots\" \"$WORK/fb/Xvfb_screen0\" $LANG_FLAG \"$OUT\" || rc=1
  timeout 300 \"$BUILD/tools/sounder_screenshots\" \"$WORK/fb/Xvfb_screen0\" $LANG_FLAG \"$OUT\" || rc=1
  kill \$wm
  exit \$rc"
