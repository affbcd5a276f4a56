#!/usr/bin/env bash
# The window edition against the least SDL program that shows a window of its size, on a
# private Xvfb display: the time from start until the window is mapped (median of RUNS), the
# resident size and threads once settled, and the CPU used on the title screen.
#
#   bench/desktop_vs_bare_sdl.sh BUILD [RUNS]
#
# BUILD is a build directory configured with -DFUSELARK_BENCH=ON. Targets: the window mapped
# within 1.5x of the bare program's time, resident size under 40 MB.
BUILD=$1
RUNS=${2:-5}
source "$(dirname "$0")/private_display.sh"
START=$BUILD/bench/fuselark_window_start

# Prints the median time to map and the other figures of the last run; the median also goes
# into $WORK/NAME.
measure() {
    local name=$1 label=$2
    shift 2
    local lines=()
    for _ in $(seq "$RUNS"); do
        lines+=("$("$START" Fuselark 2 "$@")")
    done
    local median
    median=$(printf '%s\n' "${lines[@]}" | awk '{ print $2 }' | sort -n |
        awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
    echo "$median" >"$WORK/$name"
    echo "${lines[-1]}" | awk -v label="$label" -v median="$median" -v n="$RUNS" '{
        printf "%-9s mapped in %6.1f ms (median of %d)  resident %5.1f MB  %3d threads  title CPU %5.2f %%\n",
            label, median, n, $4 / 1024, $6, $8 }'
}

measure bare "bare SDL" "$BUILD/bench/fuselark_bare_sdl_window"
measure game "fuselark" "$BUILD/fuselark" --scale 2 --seed 3
awk -v g="$(cat "$WORK/game")" -v b="$(cat "$WORK/bare")" \
    'BEGIN { printf "fuselark mapped its window in %.2fx the bare program\x27s time\n", g / b }'
