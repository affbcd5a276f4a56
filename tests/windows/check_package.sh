#!/usr/bin/env bash
# The Windows release: the zip holds the program, README.txt, the licence and the libraries'
# notices, nothing else; the program needs no DLL but the system's, and carries its version
# and its manifest (per-monitor DPI awareness).
#   check_package.sh ZIP OBJDUMP
set -euo pipefail
zip=$1
objdump=$2
fail() {
    echo "FAIL: $*"
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$zip" "$work" <<'PY' || fail "the zip does not hold what a release holds"
import sys, zipfile
names = sorted(zipfile.ZipFile(sys.argv[1]).namelist())
wanted = ["LICENSE.txt", "README.txt", "THIRD-PARTY.txt", "fuselark.exe"]
if names != wanted:
    sys.exit(f"the zip holds {names}, not {wanted}")
zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])
PY
grep -q 'Fuselark' "$work/README.txt" || fail "README.txt says nothing of the game"
grep -q 'all' "$work/LICENSE.txt" || fail "LICENSE.txt holds no licence"

# The DLLs every Windows has; anything else would have to ship beside the program.
system_dlls='^(KERNEL32|USER32|GDI32|SHELL32|ole32|msvcrt|ADVAPI32|WINMM)\.dll$'
imports=$("$objdump" -p "$work/fuselark.exe" | awk '/DLL Name:/ {print $3}')
[ -n "$imports" ] || fail "objdump found no imports at all"
while read -r dll; do
    [[ $dll =~ $system_dlls ]] || fail "fuselark.exe needs $dll, not a DLL of the system"
done <<<"$imports"

# The resources: the version and the manifest.
"$objdump" -h "$work/fuselark.exe" | grep -q '\.rsrc' || fail "fuselark.exe has no resources"
grep -aq 'PerMonitorV2' "$work/fuselark.exe" || fail "the manifest asks for no per-monitor DPI"
LC_ALL=C grep -aqP 'F\x00i\x00l\x00e\x00V\x00e\x00r\x00s\x00i\x00o\x00n' "$work/fuselark.exe" ||
    fail "fuselark.exe has no version resource"
echo "PASS: the zip holds the release; imports: $(echo $imports)"
