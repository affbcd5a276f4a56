#!/usr/bin/env bash
# The web edition in a real browser: builds the page (scripts/web.sh), checks that a page file
# changed alone reaches the service worker's stamp, installs playwright-core when missing, and
# plays the page in Debian's Chromium, headless (page_test.js). The argument is the native
# program, whose headless runner the page is compared with.
set -euo pipefail
fuselark=$(realpath "$1")
cd "$(dirname "$0")/../.."
source scripts/deps.sh
bash scripts/web.sh

# A file of the page changed and the program did not: the build stamps the service worker
# again, so that browsers that kept the page take the new file, and links no program.
touch build/web/notice.js
NODE_PATH=/usr/share/nodejs cmake --build build/web-wasm >/dev/null
if [ build/web/notice.js -nt build/web/sw.js ] ||
    [ build/web/fuselark.wasm -nt build/web/notice.js ]; then
    echo "FAIL: a changed page file is not stamped into the service worker without a new program"
    exit 1
fi
echo "PASS: a changed page file alone stamps the service worker again"
command -v npm >/dev/null || install_missing nodejs npm
install_npm_missing build/node "${browser_test_npm_packages[@]}"
NODE_PATH=$PWD/build/node/node_modules node tests/web/page_test.js build/web "$fuselark"
