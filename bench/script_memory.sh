#!/usr/bin/env bash
# The memory a script of the largest size takes to read and play: 64 MB of `wait 0`, the
# shortest line that is a command, and 64 MB of a recording (`at MS` and a key, as --record
# writes them). Peak resident size and wall time of the headless run, from /usr/bin/time.
#
#   bench/script_memory.sh FUSELARK
#
# Target: a peak within 5x of the file's size.
set -euo pipefail
FUSELARK=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
limit=$((64 << 20))

awk -v n=$((limit / 7)) 'BEGIN { for (i = 0; i < n; ++i) print "wait 0" }' >"$work/waits.scn"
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

for script in waits recording; do
    file=$work/$script.scn
    /usr/bin/time -v "$FUSELARK" --headless --quiet --script "$file" 2>"$work/time" >/dev/null
    awk -v name="$script" -v bytes="$(wc -c <"$file")" '
        /Maximum resident set size/ { peak = $NF }
        /Elapsed \(wall clock\)/ { wall = $NF }
        END { printf "%-10s %6.1f MB: peak %7.1f MB (%.1fx), %s\n", name, bytes / 1048576,
                     peak / 1024, peak * 1024 / bytes, wall }' "$work/time"
done
