# Where the Windows edition's messages go, started as a player starts it (start_as.exe): from
# Explorer, with no console, each error the Linux edition prints is a message box of the same
# words, and the status is the same; from a command prompt, the output and the errors are on
# that console, the status is %ERRORLEVEL%; Ctrl+C in that console ends a game in the window
# as its close button does, its recording whole.
#   xvfb_console.sh FUSELARK_EXE LINUX_FUSELARK START_AS_EXE
source "$(dirname "$0")/xvfb_wine_common.sh"
START_AS=$3
SCALE=1
cd "$WORK"
printf 'seed 3\nwait 100\nfrobnicate\n' >broken.scn

# Runs start_as MODE with the arguments, and the Linux edition with them; the status must be
# the same, and what start_as printed (less Windows' CRs) the Linux edition's words as $1 has
# them: "errors" for its error stream, each line a box titled Fuselark, or "console" for both
# its streams on the console.
same_as_linux() {
    local mode=$1 linuxStatus=0 windowsStatus=0
    shift
    "$LINUX_FUSELARK" "$@" >linux.out 2>linux.err || linuxStatus=$?
    if [ "$mode" = errors ]; then
        sed 's/^/Fuselark: /' linux.err >expected
        mode=detached
    else
        cat linux.out linux.err >expected
    fi
    "${LAUNCH[@]}" "$START_AS" "$mode" "$FUSELARK" "$@" >shown 2>start_as.err ||
        windowsStatus=$?
    tr -d '\r' <shown >shown.lf
    [ "$linuxStatus" = "$windowsStatus" ] ||
        fail "$mode $*: status $windowsStatus, on Linux $linuxStatus: $(cat shown start_as.err)"
    cmp -s expected shown.lf || fail "$mode $*: $(diff expected shown.lf)"
}
same_as_linux errors --bogus
same_as_linux errors --headless --script broken.scn
same_as_linux console --version
same_as_linux console --bogus

# Ctrl+C once the game has been played a little.
export FUSELARK_DUMP_AT_EXIT='Z:'${WORK//\//\\}'\window.json'
"${LAUNCH[@]}" "$START_AS" console-ctrl Fuselark 'Z:'"${WORK//\//\\}"'\ctrl-c' "$FUSELARK" \
    --scale 1 --seed 11 --record "$WORK/game.scn" >ctrl.out 2>ctrl.err &
CTRL_PID=$!
PIDS+=("$CTRL_PID")
WINDOW=$(wait_for_window)
frame_of "$WINDOW" 240 294
click "$WINDOW" 30 245 # Start
wait_for_text game.scn '^press' "the click was not played: $(cat game.scn)"
press_keys "$WINDOW" Right
wait_for_text game.scn '^keyup RIGHT' "the key was not played: $(cat game.scn)"
touch ctrl-c
status=0
wait "$CTRL_PID" || status=$?
[ "$status" -eq 0 ] || fail "after Ctrl+C the game ended with status $status: $(cat ctrl.out ctrl.err)"
"$LINUX_FUSELARK" --headless --script game.scn --dump-state linux.json ||
    fail "the recording did not replay headless: $(cat game.scn)"
cmp -s window.json linux.json || fail "the window's game and its replay end in different states"
echo "PASS: errors in boxes without a console, on the console with one; Ctrl+C ends the game whole"
