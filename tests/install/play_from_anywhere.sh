#!/usr/bin/env bash
# scripts/play.sh started from another folder takes the file names it is given from there, and
# with nothing to rebuild it prints nothing of the build.
#
#   play_from_anywhere.sh REPOSITORY BUILD_DIR
set -euo pipefail
repo=$1
build=$2
here=$(mktemp -d)
trap 'rm -rf "$here"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

cd "$here"
mkdir sub
printf 'wait 100\n' >sub/mine.scn
export FUSELARK_BUILD_DIR=$build
bash "$repo/scripts/play.sh" --headless --script sub/mine.scn --dump-state=end.json \
    >out.txt 2>err.txt || fail "play.sh failed: $(cat out.txt err.txt)"
[ -s end.json ] || fail "the dump was not written where play.sh was started"
[ ! -e "$repo/end.json" ] || fail "the dump was written into the repository"
[ ! -s out.txt ] && [ ! -s err.txt ] || fail "play.sh printed: $(cat out.txt err.txt)"

bash "$repo/scripts/play.sh" --headless --script "$here/sub/mine.scn" >out.txt 2>err.txt ||
    fail "play.sh failed with an absolute path: $(cat out.txt err.txt)"
grep -qx 'fuselark: played 100 ms of game time, the script ran to its end' out.txt ||
    fail "play.sh printed: $(cat out.txt err.txt)"
echo "PASS: relative paths through play.sh, and a silent start"
