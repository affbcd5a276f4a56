#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the game and runs every test: once in
# an ordinary build, where clang-tidy also checks every source but the tests, and once with
# AddressSanitizer and UndefinedBehaviorSanitizer; then a short fuzzing run (FUZZ_SECONDS,
# default 10, for each target). JOBS=N limits the parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_missing "${build_packages[@]}" "${test_packages[@]}" "${web_packages[@]}"
jobs=${JOBS:-$(nproc)}
export JOBS=$jobs

bash scripts/check_format.sh

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"
bash scripts/tidy.sh build/test

# The web edition, built and played in a real browser.
bash tests/web/run.sh build/test/fuselark

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DFUSELARK_SANITIZE=ON
cmake --build build/sanitize -j"$jobs"
# What the sanitizers cannot add to: the package and the layers' compile checks.
ctest --test-dir build/sanitize --output-on-failure -j"$jobs" -E '^(install|layers)\.'

bash scripts/fuzz.sh "${FUZZ_SECONDS:-10}"
