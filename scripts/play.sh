#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it. Arguments go to the game
# (try --help); file names in them are taken from where the script is started.
# FUSELARK_BUILD_DIR chooses another build folder (the tests use their own).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUSELARK_BUILD_DIR:-$repo/build/release}"
source "$repo/scripts/deps.sh"
install_missing "${build_packages[@]}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    # The first build shows its progress; later starts are silent unless something changed.
    cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFUSELARK_TESTS=OFF >/dev/null
    cmake --build "$build" -j"$(nproc)" --target fuselark
    exec "$build/fuselark" "$@"
fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! cmake --build "$build" -j"$(nproc)" --target fuselark >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
grep -vE '^\[ *[0-9]+%\] Built target |^Consolidate compiler generated dependencies' "$log" ||
    true
rm -f "$log"
exec "$build/fuselark" "$@"
