#!/usr/bin/env bash
# The web page measured in Chromium (bench/web_page_bench.js): the first picture on a slow 3G
# link with and without the service worker, and a finger's taps against the mouse's.
#
#   bench/web_page.sh [load|touch] [RUNS]      (both when not said)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
bash scripts/web.sh >/dev/null
install_npm_missing build/node "${browser_test_npm_packages[@]}"
for what in ${1:-load touch}; do
    NODE_PATH=$PWD/build/node/node_modules node bench/web_page_bench.js build/web "$what" ${2:+"$2"}
done
