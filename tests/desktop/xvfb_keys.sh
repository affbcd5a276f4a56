# The keyboard in a real window, with the menus' keys on: nothing is drawn over the Start
# pause's banner (the focus mark only shows while a menu waits); Right held from inside the
# Start pause until play has begun is the game's, press and release, and the walk stops at the
# release; Escape in play asks first, a second press too late asks again, and one soon after
# quits to the title, recorded as the tap on the pad's quit button; the recording replays
# headless to the same end.
source "$(dirname "$0")/xvfb_common.sh"
SCALE=1
command -v import >/dev/null && command -v convert >/dev/null ||
    skip "imagemagick is not installed"

FUSELARK_DUMP_AT_EXIT=$WORK/played.json start_game played --scale $SCALE --seed 3 \
    --record "$WORK/game.scn"
WINDOW=$(wait_for_window)
sleep 0.5
xdotool key --window "$WINDOW" Down   # the focus shows, on Start
sleep 0.3
timeout 20 import -window "$WINDOW" "$WORK/title.png" || fail "could not capture the window"
[ "$(pixel "$WORK/title.png" 3 246)" = ffe040 ] || fail "no focus mark on the title"
xdotool key --window "$WINDOW" Return # Start: its two-second pause
sleep 0.6
# Right held from inside the pause until play has begun: the game's, up to its release. It is
# pressed before the banner is captured, so that however long the capture takes, the press
# comes inside the pause.
xdotool keydown --window "$WINDOW" Right
timeout 20 import -window "$WINDOW" "$WORK/banner.png" || fail "could not capture the window"
rings=$(convert "$WORK/banner.png" -fill black +opaque '#ffe040' -fill white -opaque '#ffe040' \
    -format '%[fx:mean*w*h]' info:)
[ "$rings" = 0 ] || fail "the focus mark is drawn over the Start pause's banner ($rings pixels)"
sleep 2.4
xdotool keyup --window "$WINDOW" Right
sleep 0.5

# Escape asks; again over 2 s after the game took it, it asks again; once more soon after, it
# quits. A key is taken once a screenshot asked after it is saved: the game takes keys in turn.
xdotool key --window "$WINDOW" Escape
screenshot "$WINDOW" "$WORK/asked.png" played >/dev/null
sleep 2.3
xdotool key --window "$WINDOW" Escape
asked_again=$(screenshot "$WINDOW" "$WORK/asked-again.png" played)
sleep 0.5
xdotool key --window "$WINDOW" Escape
sleep 0.5
close_game "$GAME_PID"

script=$WORK/game.scn
down=$(awk '/^at /{t=$2} /^keydown RIGHT/{print t; exit}' "$script")
up=$(awk '/^at /{t=$2} /^keyup RIGHT/{print t; exit}' "$script")
[ -n "$down" ] && [ -n "$up" ] || fail "Right's press and release are not both the game's: $(cat "$script")"
start=$(awk '/^at /{t=$2} /^release/{print t; exit}' "$script")  # the menus' tap of Start
[ "$down" -lt $((start + 2000)) ] || fail "Right, pressed in the Start pause, is stamped $down"
grep -q '^key.* ESCAPE' "$script" && fail "Escape reached the game in play"
[ "$(grep -c '^press 138 277' "$script")" -eq 1 ] ||
    fail "not one tap on the pad's quit button: $(cat "$script")"

# Replayed headless: the same end; the walk stopped at the release; still playing after the
# first two Escapes.
"$FUSELARK" --headless --quiet --script "$script" --dump-state "$WORK/headless.json" ||
    fail "headless replay failed"
cmp -s "$WORK/played.json" "$WORK/headless.json" ||
    fail "headless replay ends elsewhere: $(diff <(tr ',' '\n' <"$WORK/played.json") <(tr ',' '\n' <"$WORK/headless.json") | head -n 10)"
grep -q '"screenState": 1' "$WORK/played.json" || fail "Escape twice did not quit to the title"
quit=$(awk '/^at /{t=$2} /^press 138 277/{print t; exit}' "$script")
state_at() {
    { script_until "$script" "$1"; echo "at $1"; } >"$WORK/until.scn"
    "$FUSELARK" --headless --quiet --script "$WORK/until.scn" --dump-state "$WORK/until.json" ||
        fail "headless replay to $1 ms failed"
    grep -o "\"$2\": [0-9-]*" "$WORK/until.json"
}
[ "$(state_at $((up + 60)) playerX)" = "$(state_at $((quit - 1)) playerX)" ] ||
    fail "the player walked on after Right was let go"
[ "$(state_at $((quit - 1)) screenState)" = '"screenState": 0' ] && [ "$quit" -gt "$asked_again" ] ||
    fail "an Escape before the last one quit (at $quit ms; the second was taken by $asked_again ms)"
echo "PASS: keys in the window: no mark over the pause, a held key the game's, Escape twice quits"
