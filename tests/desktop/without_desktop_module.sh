# The window edition is a module beside the program. Without it a headless run plays as ever
# (it never needs SDL), and asking for a window says in one line that it cannot be loaded,
# with status 1.
set -u
FUSELARK=$1
SCRIPT=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$FUSELARK" "$work/fuselark"
if ! "$work/fuselark" --headless --script "$SCRIPT" >/dev/null 2>"$work/err"; then
    echo "FAIL: the headless run needs the module: $(cat "$work/err")"
    exit 1
fi
status=0
"$work/fuselark" --scale 1 2>"$work/err" >/dev/null || status=$?
if [ "$status" -ne 1 ]; then
    echo "FAIL: status $status, expected 1"
    exit 1
fi
if [ "$(wc -l <"$work/err")" -ne 1 ] ||
    ! grep -q "^fuselark: cannot load the window edition (.*); try 'fuselark --headless --script FILE'$" \
        "$work/err"; then
    echo "FAIL: unexpected message: $(cat "$work/err")"
    exit 1
fi
echo "PASS: $(cat "$work/err")"
