# A recording that cannot be made ends the start before the window shows, in one line with
# status 2: a device that takes nothing, a folder that does not exist, a FIFO no one reads.
# One that fails in the middle of a game (the disk fills up) says so in the window's title,
# leaves whole lines that replay headless, and makes the exit status 2.
source "$(dirname "$0")/xvfb_common.sh"

mkfifo "$WORK/unread.fifo"
# refused FILE REASON: --record FILE ends at once, before any picture is shown.
refused() {
    local status=0
    FUSELARK_TRACE=$WORK/trace timeout 10 "$FUSELARK" --scale 1 --record "$1" \
        >/dev/null 2>"$WORK/refused.err" || status=$?
    [ "$status" -ne 124 ] || fail "--record $1 still runs after 10 s"
    [ "$status" -eq 2 ] || fail "--record $1 ended with status $status: $(cat "$WORK/refused.err")"
    [ "$(cat "$WORK/refused.err")" = "fuselark: cannot record to $1: $2" ] ||
        fail "--record $1 said: $(cat "$WORK/refused.err")"
    ! grep -q '^present' "$WORK/trace" 2>/dev/null || fail "--record $1 showed the window"
}
refused /dev/full "No space left on device"
refused /proc/nope/x.scn "No such file or directory"
refused "$WORK/unread.fifo" "nothing reads from it"

# A small file system of its own, in a mount namespace that ends with the game: one page
# (4096 bytes) left for the recording.
SMALL=$WORK/small
mkdir -p "$SMALL"
# shellcheck disable=SC2016 # expanded by the inner shell
unshare --mount --propagation private sh -c 'mount -t tmpfs -o size=64k fuselark-small "$1"' \
    sh "$SMALL" 2>/dev/null || skip "a small tmpfs cannot be mounted here (needs root)"
# shellcheck disable=SC2016
unshare --mount --propagation private sh -c '
    mount -t tmpfs -o size=64k fuselark-small "$1" && head -c 61440 /dev/zero >"$1/filler" ||
        exit 99
    status=0
    "$2" --scale 1 --record "$1/game.scn" || status=$?
    cp "$1/game.scn" "$3"
    exit "$status"' sh "$SMALL" "$FUSELARK" "$WORK/kept.scn" >"$WORK/full.out" 2>"$WORK/full.err" &
GAME_PID=$!
PIDS+=("$GAME_PID")
WINDOW=$(wait_for_window)
# Some 36 bytes a key (A, which the game ignores): 150 keys fill the page.
# shellcheck disable=SC2046 # one argument a key
xdotool key --window "$WINDOW" --delay 2 $(yes a | head -n 150)
title=""
for _ in $(seq 50); do
    title=$(xdotool getwindowname "$WINDOW")
    [ "$title" != Fuselark ] && break
    sleep 0.1
done
[ "$title" = "Fuselark - not recording: disk full" ] || fail "the window's title is '$title'"
xdotool key --window "$WINDOW" ctrl+q 2>/dev/null || true  # the window is gone at the key up
status=0
wait "$GAME_PID" || status=$?
[ "$status" -eq 2 ] || fail "a game whose recording failed ended with status $status: $(cat "$WORK/full.err")"
[ "$(cat "$WORK/full.err")" = "fuselark: recording stopped: $SMALL/game.scn: cannot write: No space left on device (the game goes on)" ] ||
    fail "the game said: $(cat "$WORK/full.err")"
size=$(wc -c <"$WORK/kept.scn")
# Whole lines up to the page: exactly 4096 when a line happened to end on it.
if [ "$size" -le 3000 ] || [ "$size" -gt 4096 ]; then
    fail "the recording kept $size bytes"
fi
[ "$(tail -c 1 "$WORK/kept.scn" | od -An -c | tr -d ' ')" = '\n' ] ||
    fail "the recording ends in half a line: $(tail -n 2 "$WORK/kept.scn")"
"$FUSELARK" --headless --quiet --script "$WORK/kept.scn" 2>"$WORK/replay.err" ||
    fail "what was kept does not replay: $(cat "$WORK/replay.err")"
echo "PASS: refused recordings never showed the window; a full disk left whole lines"
