#!/usr/bin/env bash
# Installs what is missing and builds the web edition into build/web/: index.html, the
# program (fuselark.js, fuselark.wasm) and the files of the installable app. Serve that
# folder, for example: python3 -m http.server -d build/web 8000
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_missing "${build_packages[@]}" "${web_packages[@]}"
jobs=$(nproc)
jobs=$((jobs > 6 ? 6 : jobs))

# The resource compiler runs on this machine.
cmake -S . -B build/web-tools -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUSELARK_DESKTOP=OFF \
    -DFUSELARK_TESTS=OFF >/dev/null
cmake --build build/web-tools -j"$jobs" --target rescomp

# Debian's Emscripten finds its JavaScript modules through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web-wasm -DCMAKE_BUILD_TYPE=Release -DFUSELARK_TESTS=OFF \
    -DFUSELARK_RESCOMP="$PWD/build/web-tools/tools/rescomp" -DFUSELARK_WEB_OUT="$PWD/build/web" \
    >/dev/null
cmake --build build/web-wasm -j"$jobs"
echo "The page is in build/web/"
