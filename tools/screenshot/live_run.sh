#!/bin/sh
# Screenshot of a live run of the main program: a project open, demo mode with the boat moving and
# recording by distance, the information bar and the double-antenna bar filled.
#   tools/screenshot/live_run.sh BUILD_DIR LANGUAGE(0 Chinese|1 English) OUT.png
# Runs a copy of BUILD_DIR/bin so the program folder's settings are left alone. Needs xvfb-run,
# xdotool and openbox.
set -e
. "$(dirname "$0")/project_run.sh"
shot_project "$1" "$3" \
  '[MainApp]\r\nLanguage=%s\r\n[Global Setting]\r\nStart=0\r\nGFlag=31\r\n[Day Tips]\r\nStartup=0\r\n[Record Setting]\r\nRec Type=1\r\nRec Dis=5\r\n' \
  "$2" '
  # Work mode > Demo mode.
  xdotool key alt+w; sleep 0.5; xdotool key Down Down Return; sleep 1
  # Faster (Shift+W twice) and a little to starboard (D), then Control > Start record with the
  # line name L1.
  xdotool key shift+w shift+w d d d; sleep 0.3
  xdotool key alt+c; sleep 0.5; xdotool key Return; sleep 1.5
  xdotool type --delay 20 L1; xdotool key Return; sleep 1
  # View menu from its end: the double-antenna information view.
  xdotool key alt+v; sleep 0.5; xdotool key Up Up Return; sleep 5'
