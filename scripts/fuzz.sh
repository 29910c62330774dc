#!/bin/sh
# Builds the fuzz targets with clang and runs each for a bounded number of inputs.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, fuzz targets skipped"; exit 0
fi
ls "$ROOT"/fuzz/*/CMakeLists.txt >/dev/null 2>&1 || exit 0
BUILD="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
RUNS="${FUZZ_RUNS:-20000}"
if [ ! -f "$BUILD/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSUITE_BUILD_FUZZ=ON -DSUITE_BUILD_TESTS=OFF -DSUITE_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" --target fuzz_all
[ -f "$BUILD/fuzz/targets.txt" ] || { echo "fuzz: no targets"; exit 0; }
while read -r name corpus; do
  work=$(mktemp -d)
  if [ "$corpus" != "-" ] && [ -d "$corpus" ]; then cp -r "$corpus"/. "$work"/; fi
  echo "fuzz: $name ($RUNS runs)"
  "$BUILD/fuzz/$name" -runs="$RUNS" -max_len=4096 "$work" >"$work.log" 2>&1 || {
    tail -40 "$work.log"; rm -rf "$work" "$work.log"; echo "fuzz: $name failed" >&2; exit 1; }
  rm -rf "$work" "$work.log"
done < "$BUILD/fuzz/targets.txt"
