# An event sent to the game's window by SDL's second connection, reaching the X server after the
# window is gone (SDL's wakeup of a loop that waits, just before the game closes), does not end
# the program; other errors are still Xlib's to report.
#
#   xvfb_closed_window.sh PROBE
source "$(dirname "$0")/xvfb_common.sh"
PROBE=$FUSELARK

status=0
"$PROBE" >"$WORK/probe.out" 2>"$WORK/probe.err" || status=$?
[ "$status" -ne 3 ] || skip "the probe found no X11 window: $(cat "$WORK/probe.err")"
grep -qx 'went on' "$WORK/probe.out" ||
    fail "an event sent to a closed window ended the program (status $status): $(cat "$WORK/probe.err")"
[ "$status" -eq 1 ] && grep -q 'BadWindow' "$WORK/probe.err" && grep -q 'X_MapWindow' "$WORK/probe.err" ||
    fail "a failed map ended with status $status: $(cat "$WORK/probe.out" "$WORK/probe.err")"
echo "PASS: a late event to a closed window is let pass; other errors still end the program"
