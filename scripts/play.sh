#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it. Arguments go to the game
# (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_missing "${build_packages[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DFUSELARK_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target fuselark
exec build/release/fuselark "$@"
