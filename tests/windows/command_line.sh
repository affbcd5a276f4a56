#!/usr/bin/env bash
# The Windows edition's command line is the Linux edition's: the same help and version, the
# same one-line errors and exit statuses, and a script with Windows' line ends (CRLF) plays to
# the same end on both.
#   command_line.sh FUSELARK_EXE LINUX_FUSELARK GOLDEN_DIR
set -euo pipefail
exe=$1
linux=$2
golden=$3
run_wine="$(dirname "$0")/wine_run.sh"
fail() {
    echo "FAIL: $*"
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Runs both with the arguments; compares the statuses and what each printed (less the CR of
# Windows' line ends on its console).
same_run() {
    local linuxStatus=0 wineStatus=0
    "$linux" "$@" >linux.out 2>linux.err || linuxStatus=$?
    "$run_wine" "$exe" "$@" >wine.out 2>wine.err || wineStatus=$?
    tr -d '\r' <wine.out >wine.out.lf
    tr -d '\r' <wine.err >wine.err.lf
    [ "$linuxStatus" = "$wineStatus" ] ||
        fail "$*: status $wineStatus on Windows, $linuxStatus on Linux: $(cat wine.err)"
    cmp -s linux.out wine.out.lf || fail "$*: the output differs: $(diff linux.out wine.out.lf)"
    cmp -s linux.err wine.err.lf || fail "$*: the errors differ: $(diff linux.err wine.err.lf)"
}
same_run --help
[ -s linux.out ] || fail "--help printed nothing"
same_run --version
same_run --bogus
same_run --headless --script missing.scn
printf 'seed 3\nwait 100\nexpect screenState 7\n' >bad.scn
same_run --headless --script bad.scn
printf 'seed 3\nwait 100\nfrobnicate\n' >broken.scn
same_run --headless --script broken.scn

# A golden game with CRLF line ends, as an editor on Windows writes it.
sed 's/$/\r/' "$golden/menus.scn" >menus.scn
same_run --headless --script menus.scn --dump-state menus.json
cmp -s menus.json "$golden/menus.json" || fail "the CRLF script did not play to the golden end"
echo "PASS: the same command line, statuses and messages on both; CRLF scripts read"
