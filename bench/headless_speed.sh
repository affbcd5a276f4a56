#!/usr/bin/env bash
# The headless runner's speed: its start against a program that loads the same C++ libraries
# and no SDL, and ten minutes of level-3 play (level3_ten_minutes.scn) as a multiple of real
# time, process start included. Medians of RUNS runs, the programs taking turns.
#
#   bench/headless_speed.sh BUILD [RUNS]
#
# BUILD is a build directory configured with -DFUSELARK_BENCH=ON. Targets: a start within 1.5x
# of the bare program's, ten minutes of level 3 at least 6,000x real time.
set -euo pipefail
BUILD=$1
RUNS=${2:-50}
HERE=$(dirname "$0")
times=($("$BUILD/bench/fuselark_run_time" "$RUNS" \
    -- "$BUILD/bench/fuselark_bare_program" \
    -- "$BUILD/fuselark" --headless --script "$HERE/headless_start.scn"))
awk -v b="${times[0]}" -v h="${times[1]}" 'BEGIN {
    printf "headless start  %7.3f ms, bare program %7.3f ms: %.2fx\n", h, b, h / b }'
level3=$("$BUILD/bench/fuselark_run_time" "$(( (RUNS + 4) / 5 ))" \
    -- "$BUILD/fuselark" --headless --script "$HERE/level3_ten_minutes.scn")
awk -v t="$level3" 'BEGIN {
    printf "level 3, 603 s  %7.1f ms: %.0fx real time\n", t, 603000 / t }'
