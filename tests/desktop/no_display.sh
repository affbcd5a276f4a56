# Without a display the game says so in one line, suggests the headless runner, and ends
# with status 1.
set -u
FUSELARK=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$FUSELARK" --scale 1 2>"$err" >/dev/null ||
    status=$?
if [ "$status" -ne 1 ]; then
    echo "FAIL: status $status, expected 1"
    exit 1
fi
if [ "$(wc -l <"$err")" -ne 1 ] ||
    ! grep -q "^fuselark: no display found (SDL: .*); try 'fuselark --headless --script FILE'$" \
        "$err"; then
    echo "FAIL: unexpected message: $(cat "$err")"
    exit 1
fi
echo "PASS: $(cat "$err")"
