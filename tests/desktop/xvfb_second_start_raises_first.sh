# A second start brings the running window to the front, says so and ends at once with status
# 0, however many clients hold the running copy's socket without a word; asked to record or
# replay, which it cannot, it fails instead and leaves the files alone; to a copy that cannot
# answer, it says so and fails. A socket left by a copy
# that was killed does not stop the next start, nor another user listening first where the
# socket once was without a runtime folder.
source "$(dirname "$0")/xvfb_common.sh"

start_game first --scale 1 --record "$WORK/first.scn"
FIRST=$(wait_for_window)
FIRST_PID=$GAME_PID

# Another window on top of the game (there is no window manager: the newest is on top).
window_in_front
sleep 0.2
topmost_is_game() {
    local top game_frame
    top=$(top_window)
    game_frame=$(xdotool search --onlyvisible --name '^Fuselark$' | head -n 1)
    [ "$top" = "$game_frame" ]
}
! topmost_is_game || fail "the game is on top before the second start"

# Seven clients hold connections to the running copy: some silent, some feeding it a byte now
# and then without ever ending their request.
python3 -c '
import socket, sys, threading, time
def hold(drip):
    try:
        client = socket.socket(socket.AF_UNIX)
        client.connect(sys.argv[1])
        for _ in range(50):
            if drip:
                client.send(b"r")
            time.sleep(0.4)
    except OSError:
        pass
for i in range(7):
    threading.Thread(target=hold, args=(i % 2 == 1,), daemon=True).start()
time.sleep(0.5)
print("holding", flush=True)
time.sleep(20)' "$XDG_RUNTIME_DIR/fuselark-bomb-fuselark.sock" >"$WORK/holders.out" &
PIDS+=($!)
wait_for_text "$WORK/holders.out" holding "the clients did not get through to the running copy"

start=$(date +%s%N)
status=0
timeout 10 "$FUSELARK" --scale 1 >"$WORK/second.out" 2>"$WORK/second.err" || status=$?
elapsed=$((($(date +%s%N) - start) / 1000000))
[ "$elapsed" -lt 3000 ] || fail "the second start took $elapsed ms with clients holding on"
[ "$status" -eq 0 ] || fail "the second start ended with status $status: $(cat "$WORK/second.err")"
[ "$(cat "$WORK/second.out")" = "fuselark: the game is already running; its window was raised" ] ||
    fail "the second start said: $(cat "$WORK/second.out" "$WORK/second.err")"
[ "$(xdotool search --name '^Fuselark$' | wc -l)" -eq 1 ] || fail "a second window was made"
for _ in $(seq 50); do
    topmost_is_game && break
    sleep 0.1
done
topmost_is_game || fail "the first window was not raised"
kill -0 "$FIRST_PID" || fail "the first copy ended"
echo "second start ended in $elapsed ms and raised the first window"

# Asked to record (into the running game's file, or a new one) or to replay, it cannot: it
# fails with one line and touches no file.
printf 'at 100\ntap 10 10\n' >"$WORK/replay.scn"
cp "$WORK/first.scn" "$WORK/first-before.scn"
for args in "--record $WORK/first.scn" "--record $WORK/new.scn" "--replay $WORK/replay.scn"; do
    status=0
    # shellcheck disable=SC2086 # the arguments are split on purpose
    timeout 10 "$FUSELARK" --scale 1 $args >"$WORK/second.out" 2>"$WORK/second.err" || status=$?
    [ "$status" -eq 1 ] || fail "a second start with $args ended with status $status"
    expected="fuselark: the game is already running; its window was raised; $args was not done: close the running game first"
    [ "$(cat "$WORK/second.err")" = "$expected" ] ||
        fail "a second start with $args said: $(cat "$WORK/second.out" "$WORK/second.err")"
done
cmp -s "$WORK/first.scn" "$WORK/first-before.scn" || fail "the second start touched the recording"
[ ! -e "$WORK/new.scn" ] || fail "the second start made a recording"
kill -0 "$FIRST_PID" || fail "the first copy ended"

# A copy that cannot answer (stopped here: it takes no request) has raised nothing: the second
# start says only that, and fails.
kill -STOP "$FIRST_PID"
status=0
timeout 10 "$FUSELARK" --scale 1 >"$WORK/second.out" 2>"$WORK/second.err" || status=$?
kill -CONT "$FIRST_PID"
[ "$status" -eq 1 ] || fail "a second start to a stuck copy ended with status $status"
[ ! -s "$WORK/second.out" ] &&
    [ "$(cat "$WORK/second.err")" = "fuselark: the game is already running, but its window did not answer" ] ||
    fail "a second start to a stuck copy said: $(cat "$WORK/second.out" "$WORK/second.err")"

# A crash leaves the socket file behind: the next start must not take it for a running copy.
kill -KILL "$FIRST_PID"
wait "$FIRST_PID" 2>/dev/null || true
ls "$XDG_RUNTIME_DIR"/fuselark-*.sock >/dev/null 2>&1 || fail "expected the killed copy's socket"
start_game again --scale 1
wait_for_window >/dev/null
close_game "$GAME_PID"

# Without a runtime folder, another user listens first on the name the socket once had there.
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null || [ ! -x /usr/bin/python3 ]; then
    skip "only root can play another user here, with setpriv and /usr/bin/python3 (the rest passed)"
fi
# The name is in the machine's one abstract namespace: a run of this test beside ours may be
# listening there already, as the other user, which is what this part wants.
setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/python3 -c '
import errno, socket, sys, time
squat = socket.socket(socket.AF_UNIX)
try:
    squat.bind("\0" + sys.argv[1])
    squat.listen(8)
except OSError as error:
    if error.errno != errno.EADDRINUSE:
        raise
print("listening", flush=True)
time.sleep(30)' "fuselark-$(id -u)-bomb-fuselark" >"$WORK/squatter.out" &
PIDS+=($!)
wait_for_text "$WORK/squatter.out" listening "the other user could not listen"
LAUNCH=(env -u XDG_RUNTIME_DIR)
start_game unsquatted --scale 1
wait_for_window >/dev/null
close_game "$GAME_PID"
LAUNCH=()
[ ! -s "$WORK/unsquatted.out" ] || fail "with another user's socket: $(cat "$WORK/unsquatted.out")"
echo "PASS: second start raises the first, held up by nobody; a stale socket is replaced; another user's is not taken"
