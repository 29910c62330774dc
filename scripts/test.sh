#!/bin/sh
# Builds the suite and runs every test.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/build.sh"
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 300
if [ -x "$ROOT/scripts/fuzz.sh" ]; then "$ROOT/scripts/fuzz.sh"; fi
