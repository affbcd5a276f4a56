#!/usr/bin/env bash
# Files that are no script end the start in one line with status 2, at once: a device that
# never ends, one of random bytes, a FIFO no one writes to, a line or a file beyond the
# limits. With the window built, a replay of them is refused the same way, before any
# display is looked for.
#
#   unreadable_scripts.sh FUSELARK [replay]
set -u
fuselark=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

mkfifo "$work/unwritten.fifo"
head -c 5000 /dev/zero | tr '\0' 'x' >"$work/long_line.scn"
truncate -s 100G "$work/huge.scn"  # sparse: no disk taken

# refused FILE PATTERN ARGS...: the run ends within seconds with status 2 and one line on
# stderr matching PATTERN.
refused() {
    local file=$1 pattern=$2
    shift 2
    local status=0
    timeout 10 "$fuselark" "$@" "$file" >/dev/null 2>"$work/err" </dev/null || status=$?
    [ "$status" -ne 124 ] || fail "$* $file: still reading after 10 s"
    [ "$status" -eq 2 ] || fail "$* $file: status $status, expected 2: $(head -c 300 "$work/err")"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$* $file: not one line: $(head -c 300 "$work/err")"
    # shellcheck disable=SC2053 # a pattern
    [[ $(cat "$work/err") == $pattern ]] || fail "$* $file: $(head -c 300 "$work/err")"
    [ "$(wc -c <"$work/err")" -lt 200 ] || fail "$* $file: a long message: $(head -c 300 "$work/err")"
}

check_all() {
    refused /dev/zero "fuselark: /dev/zero:1: the line is longer than 4096 bytes" "$@"
    refused /dev/urandom "fuselark: /dev/urandom:[0-9]*: *" "$@"
    refused "$work/unwritten.fifo" \
        "fuselark: $work/unwritten.fifo: cannot read: nothing was written to it" "$@"
    refused "$work/long_line.scn" "fuselark: $work/long_line.scn:1: the line is longer than 4096 bytes" "$@"
    refused "$work/huge.scn" \
        "fuselark: $work/huge.scn: cannot read: it is larger than 64 MB, the most a script may be" "$@"
}

check_all --headless --script
if [ "${2:-}" = replay ]; then
    check_all --replay
fi
echo "PASS: every file ended the start in one line"
