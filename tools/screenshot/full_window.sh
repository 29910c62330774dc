#!/bin/sh
# Screenshot of the main program's whole window with a project open, under a virtual display with
# a window manager: the full menu, the five tool bars, the status bar, the information bar, the
# double-antenna bar and the yaw pane.
#   tools/screenshot/full_window.sh BUILD_DIR LANGUAGE(0 Chinese|1 English) OUT.png
# Runs a copy of BUILD_DIR/bin so the program folder's settings are left alone. Needs xvfb-run,
# xdotool and openbox.
set -e
. "$(dirname "$0")/project_run.sh"
shot_project "$1" "$3" \
  '[MainApp]\r\nLanguage=%s\r\n[Global Setting]\r\nStart=0\r\n[Day Tips]\r\nStartup=0\r\n' "$2" '
  # View menu from its end: the yaw view, then the double-antenna information view.
  xdotool key alt+v; sleep 0.5; xdotool key Up Return; sleep 1
  xdotool key alt+v; sleep 0.5; xdotool key Up Up Return; sleep 2'
