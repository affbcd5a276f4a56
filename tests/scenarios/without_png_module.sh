#!/usr/bin/env bash
# The PNG writer is a module beside the program. Without it a run that writes no picture plays
# as ever; one that does says in one line that the writer cannot be loaded, with status 2, and
# writes nothing. A file of that name that is no module is told the same way.
#
#   without_png_module.sh FUSELARK
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
cp "$1" "$work/fuselark"
printf 'wait 0\n' >"$work/start.scn"
printf 'wait 0\nscreenshot %s\n' "$work/shot.png" >"$work/shot.scn"

"$work/fuselark" --headless --quiet --script "$work/start.scn" --dump-state "$work/end.json" \
    2>"$work/err" || fail "a run without pictures needs the module: $(cat "$work/err")"

# expect_refusal WHY PICTURE WHERE ARGS...: the run fails with status 2 and one line naming
# the picture, WHERE it was asked for and WHY the writer could not be loaded (a pattern).
expect_refusal() {
    local why=$1 picture=$2 where=$3
    shift 3
    local status=0
    "$work/fuselark" --headless "$@" >/dev/null 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "status $status, expected 2: $(cat "$work/err")"
    local expected="fuselark: $where$picture: cannot write: cannot load the PNG writer fuselark-png.so ($why)"
    # shellcheck disable=SC2053 # the reason is a pattern
    if [ "$(wc -l <"$work/err")" -ne 1 ] || [[ "$(cat "$work/err")" != $expected ]]; then
        fail "unexpected message: $(cat "$work/err"), expected: $expected"
    fi
    [ ! -e "$picture" ] || fail "$picture was written"
}
missing="it is not installed beside the program"
expect_refusal "$missing" "$work/end.png" "" --script "$work/start.scn" --screenshot "$work/end.png"
expect_refusal "$missing" "$work/shot.png" "$work/shot.scn:2: " --script "$work/shot.scn"
echo "not a module" >"$work/fuselark-png.so"
expect_refusal "$work/fuselark-png.so: *" "$work/shot.png" "$work/shot.scn:2: " \
    --script "$work/shot.scn"
echo "PASS: no picture without the writer, in one line"
