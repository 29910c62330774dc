#!/bin/sh
# Builds the fuzz targets with clang and runs each of them.
#   default             a bounded number of inputs per target (FUZZ_RUNS, 20000): the CI run
#   FUZZ_SECONDS=N      each target for N seconds on a seed corpus that adds the real captures and
#                       drawings of the test data (../shared/testdata/ when present)
#   FUZZ_EXECS=N        each target until it has run N inputs, on the same seed corpus (a campaign:
#                       FUZZ_EXECS=10000000); with FUZZ_SECONDS too, whichever comes first
# Every mode prints the executions, the time and the executions per second of each target. A
# campaign (FUZZ_SECONDS or FUZZ_EXECS) also appends one line per target to fuzz/campaigns.md
# (FUZZ_RECORD names another file): date, commit, target, executions, seconds, corpus inputs at
# the end, result. The bounded run writes nothing there.
# Further settings: FUZZ_TARGETS (names to run, blank-separated; default all), FUZZ_JOBS (targets
# run at once, default 1), FUZZ_MAX_LEN (longest input; default the target's own, else 4096),
# FUZZ_KEEP (a folder that keeps each target's grown corpus between runs), FUZZ_BUILD_DIR (default
# build-fuzz), FUZZ_FORK (worker processes per target, for campaigns; executions are counted over
# all of them). A failing input is kept in <build>/fuzz/artifacts/.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, fuzz targets skipped"; exit 0
fi
ls "$ROOT"/fuzz/*/CMakeLists.txt >/dev/null 2>&1 || exit 0
BUILD="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
RUNS="${FUZZ_RUNS:-20000}"
SECONDS_EACH="${FUZZ_SECONDS:-}"
EXECS="${FUZZ_EXECS:-}"
JOBS="${FUZZ_JOBS:-1}"
FORK="${FUZZ_FORK:-}"
TESTDATA="$ROOT/../shared/testdata"
RECORD=
if [ -n "$SECONDS_EACH" ] || [ -n "$EXECS" ]; then RECORD="${FUZZ_RECORD:-$ROOT/fuzz/campaigns.md}"; fi
if [ ! -f "$BUILD/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSUITE_BUILD_FUZZ=ON -DSUITE_BUILD_TESTS=OFF -DSUITE_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" --target fuzz_all
[ -f "$BUILD/fuzz/targets.txt" ] || { echo "fuzz: no targets"; exit 0; }
ARTIFACTS="$BUILD/fuzz/artifacts"
mkdir -p "$ARTIFACTS"
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

# Seeds from the test data: drawings for the DXF targets, receiver captures for the others (their
# decoded outputs *.chk are no inputs). Long files are cut into pieces the fuzzer takes whole.
add_testdata_seeds() {  # target, corpus folder, longest input
  [ -d "$TESTDATA" ] || return 0
  case "$1" in
    *dxf*) family=dxf ;;
    *) family=gnss ;;
  esac
  [ -d "$TESTDATA/$family" ] || return 0
  for f in "$TESTDATA/$family"/*; do
    case "$f" in *.chk|*.md) continue ;; esac
    [ -f "$f" ] || continue
    split -b "$3" -a 4 "$f" "$2/seed-$(basename "$f")-"
  done
}

# Milliseconds on the wall clock.
millis() {
  ns=$(date +%s%N)
  case "$ns" in *N) echo $(($(date +%s) * 1000)) ;; *) echo $((ns / 1000000)) ;; esac
}

run_target() {  # name, seed corpus folder, longest input; writes <scratch>/<name>.result
  name=$1
  corpus=$2
  max_len=$3
  work="$SCRATCH/$name"
  mkdir -p "$work/corpus"
  if [ -n "$FUZZ_KEEP" ]; then
    mkdir -p "$FUZZ_KEEP/$name"
    work_corpus="$FUZZ_KEEP/$name"
  else
    work_corpus="$work/corpus"
  fi
  if [ "$corpus" != "-" ] && [ -d "$corpus" ]; then cp -r "$corpus"/. "$work_corpus"/; fi
  if [ -n "$SECONDS_EACH" ] || [ -n "$EXECS" ]; then
    add_testdata_seeds "$name" "$work_corpus" "$max_len"
    limit="-runs=${EXECS:--1}"
    [ -z "$SECONDS_EACH" ] || limit="$limit -max_total_time=$SECONDS_EACH"
  else
    limit="-runs=$RUNS"
  fi
  [ -z "$FORK" ] || limit="$limit -fork=$FORK"
  rate=
  status=0
  started=$(millis)
  # shellcheck disable=SC2086
  "$BUILD/fuzz/$name" $limit -max_len="$max_len" -print_final_stats=1 \
    -artifact_prefix="$ARTIFACTS/$name-" "$work_corpus" >"$work/log" 2>&1 || status=$?
  took_ms=$(($(millis) - started))
  [ "$took_ms" -gt 0 ] || took_ms=1
  took=$((took_ms / 1000))
  if [ -n "$FORK" ]; then
    # Workers report no final figures: the parent's last count.
    execs=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$work/log" | tail -1)
  else
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  fi
  # From the time the run took on the millisecond clock (start-up included): the fuzzer's own
  # figure counts whole seconds, and gives 0 for a run shorter than one.
  [ -z "$execs" ] || rate=$((execs * 1000 / took_ms))
  elapsed=$(printf '%d.%d s' $((took_ms / 1000)) $((took_ms % 1000 / 100)))
  if [ "$status" -ne 0 ]; then
    tail -40 "$work/log"
    echo "fuzz: $name failed (input kept in $ARTIFACTS)" >&2
    echo "fail" >"$SCRATCH/$name.result"
    result="failed (exit $status)"
  else
    echo "fuzz: $name ${execs:-?} executions in $elapsed, ${rate:-?} exec/s" | tee "$SCRATCH/$name.result"
    result=clean
  fi
  inputs=$(find "$work_corpus" -type f | wc -l)
  echo "| $(date -u +%Y-%m-%d) | $COMMIT | $name | ${execs:-?} | $took | $inputs | $result |" >"$SCRATCH/$name.record"
}

COMMIT=$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo "?")
[ -z "$(git -C "$ROOT" status --porcelain --untracked-files=no 2>/dev/null)" ] || COMMIT="$COMMIT+"
mode="$RUNS runs"
[ -n "$EXECS" ] && mode="$EXECS executions"
[ -n "$SECONDS_EACH" ] && mode="${EXECS:+$EXECS executions or }$SECONDS_EACH s"
running=0
while read -r name corpus target_len; do
  if [ -n "$FUZZ_TARGETS" ]; then
    case " $FUZZ_TARGETS " in *" $name "*) ;; *) continue ;; esac
  fi
  max_len="${FUZZ_MAX_LEN:-}"
  [ -n "$max_len" ] || case "$target_len" in ''|-) max_len=4096 ;; *) max_len=$target_len ;; esac
  echo "fuzz: $name ($mode, inputs up to $max_len bytes)"
  run_target "$name" "$corpus" "$max_len" </dev/null &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait
    running=0
  fi
done < "$BUILD/fuzz/targets.txt"
wait
# The campaign's figures, one line per target, in the order the targets were listed.
if [ -n "$RECORD" ] && ls "$SCRATCH"/*.record >/dev/null 2>&1; then
  if [ ! -s "$RECORD" ]; then
    {
      echo "# Fuzz campaigns"
      echo
      echo "Written by scripts/fuzz.sh for every campaign (FUZZ_SECONDS or FUZZ_EXECS), one line per target;"
      echo "commit ends in + when the working tree had changes. Executions count every worker of a forked"
      echo "campaign, seconds are the time it took, inputs the corpus at its end."
      echo
      echo "| date | commit | target | executions | seconds | inputs | result |"
      echo "|---|---|---|---|---|---|---|"
    } >"$RECORD"
  fi
  while read -r name _; do
    [ ! -f "$SCRATCH/$name.record" ] || cat "$SCRATCH/$name.record" >>"$RECORD"
  done < "$BUILD/fuzz/targets.txt"
  echo "fuzz: figures added to $RECORD"
fi
if grep -qx fail "$SCRATCH"/*.result 2>/dev/null; then exit 1; fi
exit 0
