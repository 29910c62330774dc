#!/bin/sh
# Builds the threaded tests with the thread sanitizer into build-tsan/ and runs them: serial ports
# (the layer's, the receiver control's and the main program's), sockets, threads and events,
# messages posted and sent across threads, the copy-data and window link, the receiver control, and
# the echo-sounder engine and program.
# Any data race or lock-order report fails the run. TSAN_BUILD_DIR changes the build folder;
# TSAN_REPEAT=N runs every test N times.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/setup.sh"
BUILD="${TSAN_BUILD_DIR:-$ROOT/build-tsan}"
JOBS="${TSAN_JOBS:-$(nproc)}"
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_SANITIZE=thread \
    -DSUITE_BUILD_BENCH=OFF >/dev/null
fi

# Test program and the tests of it that run threads.
SUITES="platform_core_tests:SerialPort.*:Sockets.*:SocketLibrary.*:CopyDataLinkTest.*:Sync.*
platform_ui_tests:WindowLinkTest.*:UiTest.*:DcWindowTest.*:DialogTest.TheErrorBoxQueue*
navigation_tests:SerialPortTest.*:OutputSentenceTest.*:OutputTimerTest.*:KestromOcxWrapperTest.*
gnss_tests:ReceiverControlTest.*:ReceiverPort.*:Sockets.*:SockAddrIn.*:FalcrestTest.*:SetupSequence.*
sounder_tests:*
sounder_app_tests:*"

targets=""
for line in $SUITES; do targets="$targets ${line%%:*}"; done
# shellcheck disable=SC2086
cmake --build "$BUILD" -j"$JOBS" --target $targets

export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 exitcode=66 suppressions=$ROOT/scripts/tsan.supp $TSAN_OPTIONS"
failed=""
for line in $SUITES; do
  program=${line%%:*}
  filter=${line#*:}
  [ -x "$BUILD/tests/$program" ] || { echo "tsan: $program not built, skipped"; continue; }
  echo "tsan: $program ($filter)"
  log="$BUILD/tsan-$program.log"
  # The platform CTest gives the program (some need a screen of a given size).
  qpa=$(find "$BUILD" -name "$program*_tests.cmake" -exec grep -o 'QT_QPA_PLATFORM=[^]]*' {} + 2>/dev/null | head -1)
  [ -n "$qpa" ] || qpa=QT_QPA_PLATFORM=offscreen
  if QT_QPA_PLATFORM="${qpa#*QT_QPA_PLATFORM=}" "$BUILD/tests/$program" --gtest_filter="$filter" --gtest_repeat="${TSAN_REPEAT:-1}" >"$log" 2>&1; then
    grep -E '^\[  PASSED  \]' "$log" | tail -1
  else
    grep -E 'WARNING: ThreadSanitizer|^\[  FAILED  \]|SUMMARY' "$log" | sort | uniq -c | head -20
    echo "tsan: $program failed, see $log"
    failed="$failed $program"
  fi
done
[ -z "$failed" ] || { echo "tsan: failed:$failed" >&2; exit 1; }
echo "tsan: clean"
