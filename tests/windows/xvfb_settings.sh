# The Windows edition's settings: F11 in the window writes full screen into
# %APPDATA%\Fuselark\settings.ini (the prefix's); the file, edited as a player would (scale 1, the
# A key for left, a controller button by its name), is read back at the next start: the window
# opens at scale 1 and A walks left.
source "$(dirname "$0")/xvfb_wine_common.sh"
SETTINGS=$WINE_USER_DIR/AppData/Roaming/Fuselark/settings.ini
rm -f "$SETTINGS"

start_game first --scale 2
WINDOW=$(wait_for_window)
press_keys "$WINDOW" F11
wait_for_text "$SETTINGS" '^fullscreen = yes' "F11 wrote no full screen into $SETTINGS"
press_keys "$WINDOW" F11
wait_for_text "$SETTINGS" '^fullscreen = no' "F11 again wrote no windowed state into $SETTINGS"
grep -q '^scale = 0' "$SETTINGS" || fail "--scale 2 of one start went into the file: $(cat "$SETTINGS")"
press_keys "$WINDOW" ctrl+q
wait "$GAME_PID" || fail "the first start ended with status $?"

# Edited with Windows' line ends, as Notepad writes them.
sed -i -e 's/^scale = 0/scale = 1/' -e '/^\[keys\]/,/^\[/ s/^left =.*/left = A/' \
    -e '/^\[controller\]/,/^\[/ s/^return =.*/return = x, "leftshoulder"/' -e 's/$/\r/' "$SETTINGS"
start_game second --seed 11 --record "$WORK/second.scn"
WINDOW=$(wait_for_window)
frame_of "$WINDOW" 240 294
grep -q 'settings' "$WORK/second.err" && fail "the edited file was refused: $(cat "$WORK/second.err")"
SCALE=1
click "$WINDOW" 30 245 # Start
sleep 2.7
press_keys "$WINDOW" a
sleep 0.3
press_keys "$WINDOW" ctrl+q
wait "$GAME_PID" || fail "the second start ended with status $?"
grep -q '^keydown LEFT' "$WORK/second.scn" ||
    fail "the A key of the settings did not walk left: $(cat "$WORK/second.scn")"
echo "PASS: the settings were written to the prefix's APPDATA and read back"
