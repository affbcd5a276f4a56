#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: naming, bug-prone code, performance; the tree's headers too)
# over every source of the repository in a configured build's compile database but the tests
# (their own headers too), in parallel. Any finding fails. The tests are left to the build's
# warnings: they are half of clang-tidy's time and none of the program.
#   [JOBS=N] bash scripts/tidy.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/tidy.sh BUILD_DIR}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# The sources of the tree, not the ones the build writes (the compiled resources). The
# compiler's link-time optimisation flags mean nothing to clang-tidy's own front end.
run-clang-tidy -p "$build" -j "${JOBS:-$(nproc)}" -quiet \
    -extra-arg=-Wno-ignored-optimization-argument "^$PWD/(?!build|tests)" >"$log" 2>&1 ||
    status=$?
# What is left once the per-file command lines and the counts of hidden warnings go.
grep -v -e '^clang-tidy' -e 'warnings\? generated\.$' "$log" || true
if [ "$status" -ne 0 ]; then
    echo "clang-tidy: findings above (the naming and checks of .clang-tidy)" >&2
fi
exit "$status"
