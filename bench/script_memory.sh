#!/usr/bin/env bash
# The memory a script of the largest size takes to read and play, for every kind of line: 64 MB
# of one command over and over (the shortest of each kind), of a recording (`at MS` and a key,
# as --record writes them) and of boards. Input, waits, sets and checks that pass are read and
# played; output and checks that would stop the run (a file written a command, a pixel) only
# read: the script starts with `expect-ended`, which fails once the whole file is in memory.
# Peak resident size and wall time of the headless run, from /usr/bin/time.
#
#   bench/script_memory.sh FUSELARK
#
# Target: every kind within 3x of the file's size.
set -euo pipefail
FUSELARK=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
limit=$((64 << 20))

# repeat NAME FIRST BLOCK: NAME.scn of FIRST (a line, or nothing) then BLOCK over and over, at
# most the limit.
repeat() {
    awk -v limit="$limit" -v first="$2" -v block="$3" 'BEGIN {
        size = 0
        if (first != "") { print first; size = length(first) + 1 }
        for (; size + length(block) + 1 <= limit; size += length(block) + 1) print block
    }' >"$work/$1.scn"
}

rows=$(printf '%s\n' ........... .#.#.#.#.#. ........... .#.#.#.#.#. ........... .#.#.#.#.#. \
    ........... .#.#.#.#.#. ........... .#.#.#.#.#. ........... .#.#.#.#.#. ..........D)
repeat wait "" "wait 0"
repeat at "" "at 0"
repeat at_and_blank "" "at 0
"
repeat tap "" "tap 1 1"
repeat release "" "release"
repeat keydown "" "keydown 1"
repeat set "" "set bombX 0"
repeat expect_timer "" "expect-timer 1 stopped"
repeat board "" "board
$rows"
repeat expect_ended expect-ended expect-ended
repeat expect expect-ended "expect pen 0"
repeat expect_pixel expect-ended "expect-pixel 0 0 000000"
repeat dump expect-ended "dump a"
{
    echo 'seed 1'
    awk -v limit="$limit" 'BEGIN {
        size = 7
        for (ms = 1000; ; ms += 7) {
            line = sprintf("at %d\nkeydown LEFT\nat %d\nkeyup LEFT\n", ms, ms + 3)
            if (size + length(line) > limit) break
            printf "%s", line
            size += length(line)
        }
    }'
} >"$work/recording.scn"

for script in wait at at_and_blank tap release keydown set expect_timer board recording \
    expect_ended expect expect_pixel dump; do
    file=$work/$script.scn
    played="read and played"
    head -n 1 "$file" | grep -qx expect-ended && played="read"
    (cd "$work" && /usr/bin/time -v "$FUSELARK" --headless --quiet --script "$file") \
        2>"$work/time" >/dev/null || true
    awk -v name="$script" -v bytes="$(wc -c <"$file")" -v played="$played" '
        /Maximum resident set size/ { peak = $NF }
        /Elapsed \(wall clock\)/ { wall = $NF }
        END { printf "%-13s %5.1f MB: peak %6.1f MB (%.1fx), %s, %s\n", name, bytes / 1048576,
                     peak / 1024, peak * 1024 / bytes, wall, played }' "$work/time"
done
