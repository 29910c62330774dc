#!/bin/sh
# Screenshot of the echo-sounder program under a virtual 1280 x 800 display with a window manager.
#   tools/screenshot/sounder.sh BUILD_DIR LANGUAGE(0 Chinese|1 English) OUT.png [KEYS...]
# KEYS are xdotool key names pressed in the program's window after it started (for example
# "alt+s" "Return" opens the parameter dialog). Runs a copy of BUILD_DIR/bin so the program
# folder's settings are left alone. Needs xvfb-run, openbox and xdotool.
set -e
BUILD=$(cd "$1" && pwd); LANG_FLAG=$2; OUT=$3
shift 3
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/bin"
for f in Sounder libSounderEn.so libplatform_core.so libplatform_ui.so; do cp "$BUILD/bin/$f" "$WORK/bin/"; done
# The settings a first normal exit writes, with the language asked for.
printf '[SET_A]\r\nEatWater=0.50\r\nSpeed=1500.000000\r\nPlusMod=1\r\nPlus=-15\r\nRangeMod=1\r\nRangIdx=0\r\nRangeOffset=0\r\nDisturbMod=0\r\nFixDep=0.0\r\n[SET_C]\r\nBack=12412928\r\nWaveL1=255\r\nDesk=6566450\r\nLine1=3340900\r\nLine2=3328050\r\nSeeBack=9868950\r\nSeeEdit=2631880\r\n[Other]\r\nLanguage=%s\r\nComNumIdx=0\r\nComBaudIdx=0\r\nDepType=0\r\n' "$LANG_FLAG" > "$WORK/bin/Sounder.ini"
mkdir -p "$WORK/config" "$WORK/run" "$WORK/fb" "$WORK/home"
chmod 700 "$WORK/run"
export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run" HOME="$WORK/home"
KEYS="$*"
xvfb-run -a -s "-screen 0 1280x800x24 -fbdir $WORK/fb" sh -c "
  openbox >/dev/null 2>&1 & wm=\$!
  sleep 1
  \"$WORK/bin/Sounder\" & pid=\$!
  sleep 5
  for k in $KEYS; do
    win=\$(xdotool search --name Fennick | head -1)
    [ -n \"\$win\" ] && xdotool windowactivate --sync \"\$win\" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers \"\$k\"; sleep 1
  done
  sleep 1
  cp \"$WORK/fb/Xvfb_screen0\" \"$WORK/shot.xwd\"
  kill \$pid; kill \$wm"
python3 "$HERE/xwd2png.py" "$WORK/shot.xwd" "$OUT"
