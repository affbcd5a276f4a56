# Shared by the tests that run the game in a real window on a virtual X server.
# Each test sources this file with the program as $1; it gets a private X display, home and
# runtime folder, and everything it started is stopped when it ends.
set -euo pipefail

FUSELARK=$1
WORK=$(mktemp -d /tmp/fuselark-xvfb.XXXXXX)
export HOME=$WORK/home XDG_RUNTIME_DIR=$WORK/run XDG_CONFIG_HOME=$WORK/home/.config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11
# In a sanitizer build: the X and GL libraries that SDL loads and unloads at run time leave
# allocations no leak report can name. Our own code's leaks are checked by the unit tests.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
PIDS=()

cleanup() {
    for pid in "${PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

skip() {
    echo "SKIP: $*"
    exit 77
}

# On stderr: a failure inside $(...) would otherwise end up in the caller's variable.
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (apt-get install xvfb xdotool x11-utils)"
done

# A display of our own: Xvfb picks a free number and tells it on a pipe. -noreset: the tests
# start the game several times, and a server that resets whenever its last client leaves can
# turn the next start away while it does.
exec {DISPLAY_FD}<> <(:)
Xvfb -displayfd "$DISPLAY_FD" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
if ! read -r -t 10 -u "$DISPLAY_FD" number; then
    skip "no X server could be started: $(tail -n 2 "$WORK/xvfb.log" | tr '\n' ' ')"
fi
export DISPLAY=:$number

# Starts the game in the background, through the command in LAUNCH if any (env, setpriv); the
# process id is in GAME_PID, its output in $WORK/NAME.out. Returns once the game's window is
# shown or the game has ended (at most 10 s); a start the X server turned away (on a machine
# under heavy load) is tried once more.
LAUNCH=()
launch_game() {
    local name=$1
    shift
    "${LAUNCH[@]}" "$FUSELARK" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" &
    GAME_PID=$!
    PIDS+=("$GAME_PID")
}
start_game() {
    local name=$1
    shift
    launch_game "$name" "$@"
    for _ in $(seq 200); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        [ -n "$(xdotool search --onlyvisible --name '^Fuselark$' 2>/dev/null || true)" ] && return
        sleep 0.05
    done
    if ! kill -0 "$GAME_PID" 2>/dev/null && grep -q 'no display found' "$WORK/$name.err"; then
        wait "$GAME_PID" 2>/dev/null || true
        sleep 1
        launch_game "$name" "$@"
    fi
}

# The id of the game's window, once it is shown (at most 10 s).
wait_for_window() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name '^Fuselark$' 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || fail "no window appeared; stderr: $(cat "$WORK"/*.err 2>/dev/null)"
    echo "$id"
}

# Waits until file $1 holds the text $2 (at most 10 s; it may not exist yet); fails with $3
# otherwise.
wait_for_text() {
    for _ in $(seq 100); do
        grep -q "$2" "$1" 2>/dev/null && return
        sleep 0.1
    done
    fail "$3"
}

# Clicks client pixel (x, y) of the picture, shown at scale $SCALE from window pixel
# ($OX, $OY) of window $1.
OX=0
OY=0
click() {
    xdotool mousemove --window "$1" $((OX + $2 * SCALE + SCALE / 2)) \
        $((OY + $3 * SCALE + SCALE / 2)) mousedown 1
    sleep 0.05
    xdotool mouseup 1
}

# Presses F12 in the window and prints the game time of the screenshot; the file is copied to $2.
screenshot() {
    local out=$WORK/$3.out before
    before=$(grep -c '^Screenshot saved' "$out" || true)
    xdotool key --window "$1" F12
    for _ in $(seq 50); do
        [ "$(grep -c '^Screenshot saved' "$out" || true)" -gt "$before" ] && break
        sleep 0.1
    done
    local line
    line=$(grep '^Screenshot saved' "$out" | tail -n 1)
    [ -n "$line" ] || fail "F12 wrote no screenshot: $(cat "$WORK/$3.err")"
    local path=${line#Screenshot saved to }
    path=${path% (game time *}
    cp "$path" "$2"
    local ms=${line##*game time }
    echo "${ms% ms)}"
}

# Ends the game as the window manager's close button would, and checks its exit status.
close_game() {
    local pid=$1
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "the game ended with status $status: $(cat "$WORK"/*.err)"
}

# The lines of a recorded script up to logical time $2 (the seed and every input before it).
script_until() {
    awk -v limit="$2" '$1 == "at" && $2 + 0 > limit { exit } { print }' "$1"
}

# The colour of pixel (x, y) of a picture, as 6 hex digits (needs imagemagick).
pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 rgb:- | od -An -tx1 | tr -d ' \n'
}

# Whether two PNG pictures have exactly the same pixels.
same_pixels() {
    cmp -s "$1" "$2" && return 0
    if command -v compare >/dev/null; then
        local diff
        diff=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
        echo "pixels differing: $diff"
    fi
    return 1
}

# The id of the viewable window on top of all the others.
top_window() {
    # xwininfo lists the children of the root from the top down.
    xwininfo -root -children | awk '/^ +0x/ {print $1}' | while read -r id; do
        xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo $((id))
    done | head -n 1
}

# Opens another window over the others, its id in OTHER (needs xmessage, from x11-utils). Not
# in a $(...): the window is stopped with the test.
OTHER=""
window_in_front() {
    command -v xmessage >/dev/null || skip "xmessage is not installed (x11-utils)"
    xmessage -geometry 600x600+0+0 "in front of the game" &
    PIDS+=($!)
    local other=""
    for _ in $(seq 50); do
        other=$(xdotool search --onlyvisible --name xmessage 2>/dev/null | head -n 1 || true)
        [ -n "$other" ] && break
        sleep 0.1
    done
    [ -n "$other" ] || fail "the other window did not appear"
    xdotool windowraise "$other"
    OTHER=$other
}
