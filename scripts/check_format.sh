#!/usr/bin/env bash
# Fails when a C++ source or header of the repository is not formatted as .clang-format says
# (fix with clang-format -i FILE). The include-scan fixtures are exempt: they are bad on purpose.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.h' '*.cpp' ':!:tests/layers/fixtures/**' |
    xargs -0 clang-format --dry-run -Werror
