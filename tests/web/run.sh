#!/usr/bin/env bash
# The web edition in a real browser: builds the page (scripts/web.sh), installs playwright-core
# when missing, and plays the page in Debian's Chromium, headless (page_test.js). The argument
# is the native program, whose headless runner the page is compared with.
set -euo pipefail
fuselark=$(realpath "$1")
cd "$(dirname "$0")/../.."
source scripts/deps.sh
bash scripts/web.sh
command -v npm >/dev/null || install_missing nodejs npm
install_npm_missing build/node "${browser_test_npm_packages[@]}"
NODE_PATH=$PWD/build/node/node_modules node tests/web/page_test.js build/web "$fuselark"
