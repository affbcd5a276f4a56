#!/usr/bin/env bash
# The window edition's CPU while playing level 1 at 2x against fuselark_bare_sdl_play, an SDL
# program that wakes at the same periods and shows a 2x picture at most once a refresh, both
# running side by side on one private Xvfb display and measured over the same seconds. Each run
# starts both afresh; the summary gives the median of the runs' ratios and their spread (the
# interquartile range over the median).
#
#   bench/desktop_play_vs_bare_sdl.sh BUILD [SECONDS] [RUNS]
#
# BUILD is a build directory configured with -DFUSELARK_BENCH=ON. Target: the game's CPU at most
# 1.3x the bare program's.
BUILD=$1
SECONDS_EACH=${2:-10}
RUNS=${3:-5}
source "$(dirname "$0")/private_display.sh"

source "$(dirname "$0")/play_vs_bare.sh"
launch_game() {
    "$BUILD/fuselark" --scale 2 --seed 3 >/dev/null &
    game=$!
}
launch_bare() {
    "$BUILD/bench/fuselark_bare_sdl_play" &
    bare=$!
}
play_vs_bare "$RUNS" "$SECONDS_EACH"
