# Shared by the benchmarks that set the window's CPU while playing against a bare program's
# (desktop_play_vs_bare_sdl.sh, windows_play_vs_bare.sh), on the display of
# private_display.sh. The caller defines launch_game (starts the game, its process id in
# `game`) and launch_bare (the bare program, in `bare`); play_vs_bare RUNS SECONDS then starts
# both afresh each run, clicks Start, measures both over the same seconds, and prints each
# run's ratio and the median of them with their spread (the interquartile range over it).

# Nanoseconds on a processor of every thread of a process so far.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%.0f", s }'; }

play_vs_bare() {
    local runs=$1 seconds=$2 ratios=() run window game0 bare0 game1 bare1 ratio line
    for run in $(seq "$runs"); do
        launch_game
        PIDS+=("$game")
        window=$(wait_for_window)
        sleep 1
        xdotool mousemove --window "$window" 61 491 click 1 # Start
        launch_bare
        PIDS+=("$bare")
        sleep 3 # past the game's start pause; the bare program's window up
        game0=$(cpu_ns "$game")
        bare0=$(cpu_ns "$bare")
        sleep "$seconds"
        game1=$(cpu_ns "$game")
        bare1=$(cpu_ns "$bare")
        kill "$game" "$bare"
        wait "$game" "$bare" 2>/dev/null || true
        read -r ratio line < <(awk -v g=$((game1 - game0)) -v b=$((bare1 - bare0)) \
            -v s="$seconds" -v run="$run" 'BEGIN {
                r = b > 0 ? g / b : 0
                printf "%.4f run %d: fuselark %5.2f %%, bare %5.2f %% of one core: %.2fx\n", r, run,
                    100 * g / 1e9 / s, 100 * b / 1e9 / s, r }')
        echo "$line"
        ratios+=("$ratio")
    done
    printf '%s\n' "${ratios[@]}" | sort -n | awk '
        { v[NR] = $1 }
        function q(p,   at, lo) { at = p * (NR - 1) + 1; lo = int(at); return v[lo] + (v[lo + (lo < NR)] - v[lo]) * (at - lo) }
        END {
            m = q(0.5)
            spread = m > 0 ? 100 * (q(0.75) - q(0.25)) / m : 0
            printf "fuselark playing used %.2fx the bare program'\''s CPU (median of %d runs, spread %.0f %%, %.2fx to %.2fx)\n", m, NR, spread, v[1], v[NR]
        }'
}
