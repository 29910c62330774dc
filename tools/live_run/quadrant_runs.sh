#!/bin/bash
# Surveys west of Greenwich and south of the equator, each in Chinese and English, recording a line
# a second: survey_run.sh with the capture mirrored into the quarter (NW, then SW), the project's
# angles typed through the wizard and the grid positions checked against PROJ.
#   tools/live_run/quadrant_runs.sh BUILD_DIR [SHOT_DIR]
# SHOT_DIR, when given, receives a screenshot of each run while recording (west-zh.png, ...) and of
# its wizard page. Prints each run's output; fails when one run fails.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$1
SHOTS=${2:-}
[ -n "$SHOTS" ] && mkdir -p "$SHOTS"
failed=0
for run in "west NW" "south SW"; do
  set -- $run
  for lang in 0 1; do
    name=$1-$([ $lang = 1 ] && echo en || echo zh)
    echo "== $name (quarter $2, language $lang)"
    "$HERE/survey_run.sh" --lang $lang --quadrant "$2" --record-seconds 1 "$BUILD" "" \
      ${SHOTS:+"$SHOTS/$name.png"} || failed=1
  done
done
exit $failed
