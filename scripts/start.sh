#!/bin/sh
# Builds the suite and starts the main program from the program folder.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/build.sh"
if [ ! -x "$BUILD/bin/Brelmont" ]; then
  echo "The main program is not built yet." >&2; exit 1
fi
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ -z "$QT_QPA_PLATFORM" ]; then
  echo "No display: run it under a virtual one, e.g. xvfb-run -a scripts/start.sh" >&2; exit 1
fi
exec "$BUILD/bin/Brelmont" "$@"
