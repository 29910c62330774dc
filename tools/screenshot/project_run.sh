# Sourced by the screenshot scripts that show the main program with a project open.
# shot_project BUILD_DIR OUT.png INI_FORMAT LANGUAGE STEPS
#   Runs a copy of BUILD_DIR/bin (the program folder's settings are left alone) with Quorvane.ini
#   printed from INI_FORMAT and LANGUAGE, under a virtual display with a window manager; creates
#   the project "demo", runs STEPS (shell text, xdotool keys) and saves the screen as OUT.png.
#   Needs xvfb-run, xdotool and openbox.
shot_project() {
  shot_build=$(cd "$1" && pwd)
  shot_work=$(mktemp -d)
  cp -r "$shot_build/bin" "$shot_work/bin"
  # shellcheck disable=SC2059
  printf "$3" "$4" >"$shot_work/bin/Quorvane.ini"
  # The layer's registry and sockets of this run stay in the temporary folder.
  mkdir -p "$shot_work/config" "$shot_work/run" "$shot_work/fb"
  chmod 700 "$shot_work/run"
  shot_status=0
  XDG_CONFIG_HOME="$shot_work/config" XDG_RUNTIME_DIR="$shot_work/run" \
    xvfb-run -a -s "-screen 0 1280x800x24 -fbdir $shot_work/fb" sh -c '
      work=$1
      openbox >/dev/null 2>&1 & wm=$!
      sleep 1
      "$work/bin/Brelmont" & pid=$!
      sleep 5
      xdotool search --sync --name "^Altmere\$" windowactivate --sync >/dev/null 2>&1 || true
      # Project > New project named demo (in the copied program folder).
      xdotool key alt+f; sleep 0.5; xdotool key Return; sleep 1.5
      xdotool key ctrl+a; xdotool type --delay 20 demo; xdotool key Return; sleep 2
      eval "$2"
      xdotool mousemove 1270 790
      sleep 1
      cp "$work/fb/Xvfb_screen0" "$work/shot.xwd"
      kill $pid $wm' sh "$shot_work" "$5" || shot_status=$?
  if [ "$shot_status" -eq 0 ]; then
    python3 "$(dirname "$0")/xwd2png.py" "$shot_work/shot.xwd" "$2" || shot_status=$?
  fi
  rm -rf "$shot_work"
  return "$shot_status"
}
