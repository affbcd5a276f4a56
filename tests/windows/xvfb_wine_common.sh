# Shared by the tests that run the Windows edition's window under Wine on a virtual X server:
# the desktop tests' own (a private display, folders, helpers; tests/desktop/xvfb_common.sh),
# with the program started through Wine. Sourced with the program (fuselark.exe) as $1 and the
# Linux edition's headless program as $2. Input goes in by XTEST, as a person's would.
source "$(dirname "${BASH_SOURCE[0]}")/../desktop/xvfb_common.sh"
LINUX_FUSELARK=$2
LAUNCH=("$(dirname "${BASH_SOURCE[0]}")/wine_run.sh")
: "${WINEPREFIX:?the tests set WINEPREFIX}"
# Where the prefix keeps this user's folders (C:\users\NAME).
WINE_USER_DIR=$WINEPREFIX/drive_c/users/$(id -un)

# One wineserver serves every program of the prefix, and its desktop stays on the X display
# of the program that started it, for as long as the server lives (a few seconds after its
# last program). A server left by the test before, headless or on its own X server since
# stopped, would take this test's game: its window then goes to no display, or the game
# hangs. So the test starts with no server of the prefix running, and ends its own.
WINESERVER=$(dirname "${FUSELARK_WINE:?the tests set FUSELARK_WINE}")/wineserver
stop_wineserver() {
    "$WINESERVER" -k 2>/dev/null || true # fails when none runs
    "$WINESERVER" -w
}
stop_wineserver
trap 'stop_wineserver; cleanup' EXIT

# A path the program printed (C:\...) on this machine.
unix_path() {
    local path=${1%$'\r'}
    path=${path#[Cc]:\\}
    echo "$WINEPREFIX/drive_c/${path//\\//}"
}

# The window's frame, as Wine draws it with no window manager: the client area's place in the
# X window (OX, OY) for a client of $2 x $3 pixels; its caption is above it.
frame_of() {
    local geometry width height
    geometry=$(xwininfo -id "$1")
    width=$(awk '/Width:/ {print $2}' <<<"$geometry")
    height=$(awk '/Height:/ {print $2}' <<<"$geometry")
    OX=$(((width - $2) / 2))
    OY=$((height - $3 - OX))
    [ "$OX" -ge 0 ] && [ "$OY" -gt "$OX" ] ||
        fail "the window is ${width}x$height, which holds no client of $2 x $3 with a caption"
    FRAME_WIDTH=$width
}

# Keys by XTEST to the window that has the focus: the game's.
press_keys() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    shift
    xdotool key --delay 80 "$@"
}

# The X window's client area as a PNG.
capture_client() {
    timeout 20 import -window "$1" "$WORK/capture.png" ||
        timeout 20 import -window "$1" "$WORK/capture.png" || fail "could not capture the window"
    convert "$WORK/capture.png" -crop "$2x$3+$OX+$OY" +repage "$4"
}

# Presses F12 and prints the game time of the screenshot it saved; the file is copied to $2.
# $3 names the game's output.
wine_screenshot() {
    local out=$WORK/$3.out before line path
    before=$(grep -c '^Screenshot saved' "$out" || true)
    press_keys "$1" F12
    for _ in $(seq 100); do
        [ "$(grep -c '^Screenshot saved' "$out" || true)" -gt "$before" ] && break
        sleep 0.1
    done
    line=$(grep '^Screenshot saved' "$out" | tail -n 1 | tr -d '\r')
    [ -n "$line" ] || fail "F12 wrote no screenshot: $(cat "$WORK/$3.err")"
    path=${line#Screenshot saved to }
    path=${path% (game time *}
    cp "$(unix_path "$path")" "$2"
    local ms=${line##*game time }
    echo "${ms% ms)}"
}

# Whether two pictures have the same pixels, whatever their encoders wrote.
same_picture() {
    local diff
    diff=$(compare -metric AE "$1" "$2" null: 2>&1) && return 0
    echo "pixels differing: $diff"
    return 1
}
