#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the game and runs every test: once in
# an ordinary build, where clang-tidy also checks every source but the tests, once with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the Windows edition under Wine; then a
# short fuzzing run (FUZZ_SECONDS, default 10, for each target). JOBS=N limits the parallel
# jobs (default: every processor).
#
#   bash scripts/test.sh --quick    the quick stage, while working: the formatting, then one
#                                   build (build/quick, no link-time optimisation) and every test
#                                   in it but the window's, the soak's and the install's; no
#                                   clang-tidy, sanitizers, browser, Wine or fuzzing
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
quick=false
case "${1:-}" in
    --quick) quick=true ;;
    "") ;;
    *)
        echo "usage: scripts/test.sh [--quick]" >&2
        exit 2
        ;;
esac
jobs=${JOBS:-$(nproc)}
export JOBS=$jobs

if $quick; then
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    bash scripts/check_format.sh
    cmake -S . -B build/quick -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUSELARK_LTO=OFF >/dev/null
    cmake --build build/quick -j"$jobs"
    ctest --test-dir build/quick --output-on-failure -j"$jobs" \
        -E '^(desktop\.xvfb|soak|install)\.'
    exit 0
fi

install_missing "${build_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" \
    "${windows_packages[@]}" "${windows_test_packages[@]}"
bash scripts/check_format.sh

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"
bash scripts/tidy.sh build/test

# The web edition, built and played in a real browser.
bash tests/web/run.sh build/test/fuselark

# The Windows edition, cross-built and played under Wine.
bash scripts/windows.sh
ctest --test-dir build/windows --output-on-failure -j"$jobs"
bash scripts/tidy.sh build/windows

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DFUSELARK_SANITIZE=ON
cmake --build build/sanitize -j"$jobs"
# What the sanitizers cannot add to: the package and the layers' compile checks.
ctest --test-dir build/sanitize --output-on-failure -j"$jobs" -E '^(install|layers)\.'

bash scripts/fuzz.sh "${FUZZ_SECONDS:-10}"
