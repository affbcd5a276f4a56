# Closing always works: paused by the player or not, inside the game's Start pause, TRY AGAIN
# and GAME OVER, the close button, Ctrl+Q, SIGTERM, SIGINT and SIGHUP each end the program at
# once with status 0, and the recording replays headless to the game's last state in the
# window.
source "$(dirname "$0")/xvfb_common.sh"
CLOSE_REQUEST=$2
SCALE=1

# Whether the game is inside one of its pauses: two screenshots a moment apart show the same
# game time (a pause's pictures carry the time it began at).
in_a_pause() {
    local first second
    first=$(screenshot "$WINDOW" "$WORK/probe.png" "$1")
    sleep 0.1
    second=$(screenshot "$WINDOW" "$WORK/probe.png" "$1")
    [ "$first" = "$second" ]
}

# Waits until the game is (with "yes") or is not in one of its pauses.
wait_until_pause() {
    for _ in $(seq 60); do
        if in_a_pause "$1"; then
            [ "$2" = yes ] && return
        else
            [ "$2" = no ] && return
        fi
    done
    fail "$1: the game never was where it was waited for ($2 in a pause): $(cat "$WORK/$1.scn")"
}

# A bomb laid at the start, the player standing by it: a life lost, and TRY AGAIN or, for the
# last life, GAME OVER.
lose_a_life() {
    wait_until_pause "$1" no
    xdotool key --window "$WINDOW" Return
    wait_until_pause "$1" yes
}

# play NAME WHERE PAUSED WAY: into the pause WHERE (start, tryagain, gameover), paused by P or
# not, then closed WAY (button, ctrlq, TERM, INT, HUP).
play() {
    local name=$1 where=$2 paused=$3 way=$4
    LAUNCH=()
    [ "$way" = INT ] && LAUNCH=(env --default-signal=INT)  # a script's background jobs ignore it
    FUSELARK_DUMP_AT_EXIT=$WORK/$name.json start_game "$name" --practice --scale $SCALE \
        --seed 3 --record "$WORK/$name.scn"
    WINDOW=$(wait_for_window)
    sleep 0.3
    click "$WINDOW" 33 246  # Start
    case $where in
        start) sleep 0.7 ;;
        tryagain) lose_a_life "$name" ;;
        gameover) for _ in 1 2 3; do lose_a_life "$name"; done ;;
    esac
    [ "$paused" = paused ] && xdotool key --window "$WINDOW" p
    sleep 0.3
    local began
    began=$(date +%s%N)
    case $way in
        button) "$CLOSE_REQUEST" "$WINDOW" ;;
        ctrlq)
            # The window is gone at the press of Q, and xdotool, failing on it, leaves the
            # keys it has not let go yet held at the server (under load, Q too): both are let
            # go there, else the next game's window starts with them held, and a Q held from
            # its first instant keeps the game from taking Enter.
            xdotool key --window "$WINDOW" ctrl+q 2>/dev/null || true
            xdotool keyup ctrl q
            ;;
        *) kill -"$way" "$GAME_PID" ;;
    esac
    for _ in $(seq 100); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "$name: the program did not end after the close"
    local status=0
    wait "$GAME_PID" || status=$?
    [ "$status" -eq 0 ] || fail "$name: the program ended with status $status: $(cat "$WORK/$name.err")"
    echo "$name: ended $(( ($(date +%s%N) - began) / 1000000 )) ms after the close"
    tail -n 1 "$WORK/$name.scn" | grep -q '^at [0-9]*$' ||
        fail "$name: the recording does not end at the close: $(tail -n 3 "$WORK/$name.scn")"
    "$FUSELARK" --headless --quiet --script "$WORK/$name.scn" --dump-state "$WORK/$name-headless.json" ||
        fail "$name: the headless replay failed"
    cmp -s "$WORK/$name.json" "$WORK/$name-headless.json" ||
        fail "$name: the replay ends elsewhere: $(diff <(tr ',' '\n' <"$WORK/$name.json") <(tr ',' '\n' <"$WORK/$name-headless.json") | head -n 10)"
}

play start-term start paused TERM
play start-int start running INT
play start-button start paused button
play tryagain-ctrlq tryagain paused ctrlq
play gameover-hup gameover paused HUP
echo "PASS: the close button, Ctrl+Q, SIGTERM, SIGINT and SIGHUP end the game in its pauses"
