#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: naming, bug-prone code, performance; the tree's headers too)
# over every source of the repository in a configured build's compile database but the tests
# (their own headers too), in parallel. Any finding fails. The tests are left to the build's
# warnings: they are half of clang-tidy's time and none of the program. In the Windows
# edition's cross build only its own sources are checked (the rest are checked natively),
# with the cross compiler's C++ headers.
#   [JOBS=N] bash scripts/tidy.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/tidy.sh BUILD_DIR}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# The sources of the tree, not the ones the build writes (the compiled resources). The
# compiler's link-time optimisation flags mean nothing to clang-tidy's own front end.
files="^$PWD/(?!build|tests)"
extra=()
if grep -qs '^CMAKE_TOOLCHAIN_FILE:.*mingw-w64' "$build/CMakeCache.txt"; then
    files="^$PWD/platform/(win32/|toolkit/win32/|host/(win32_|desktop_linked)|png/png_(zlib|linked))"
    gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
    extra=(-extra-arg=--target=x86_64-w64-mingw32 -extra-arg=-isystem"$gcc_dir/include/c++"
        -extra-arg=-isystem"$gcc_dir/include/c++/x86_64-w64-mingw32")
fi
run-clang-tidy -p "$build" -j "${JOBS:-$(nproc)}" -quiet \
    -extra-arg=-Wno-ignored-optimization-argument "${extra[@]}" "$files" >"$log" 2>&1 ||
    status=$?
# What is left once the per-file command lines and the counts of hidden warnings go.
grep -v -e '^clang-tidy' -e 'warnings\? generated\.$' "$log" || true
if [ "$status" -ne 0 ]; then
    echo "clang-tidy: findings above (the naming and checks of .clang-tidy)" >&2
fi
exit "$status"
