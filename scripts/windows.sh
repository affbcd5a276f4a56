#!/usr/bin/env bash
# Installs what is missing and cross-builds the Windows edition into build/windows/:
# fuselark.exe, one program needing only the system's DLLs. JOBS=N limits the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_missing "${build_packages[@]}" "${windows_packages[@]}"
jobs=${JOBS:-$(nproc)}

# The resource compiler runs on this machine; the tests replay the Windows edition's
# recordings with the Linux edition's headless program.
cmake -S . -B build/windows-tools -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUSELARK_DESKTOP=OFF \
    -DFUSELARK_TESTS=OFF >/dev/null
cmake --build build/windows-tools -j"$jobs" --target rescomp fuselark

cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DFUSELARK_RESCOMP="$PWD/build/windows-tools/tools/rescomp" \
    -DFUSELARK_LINUX_PROGRAM="$PWD/build/windows-tools/fuselark" >/dev/null
cmake --build build/windows -j"$jobs"
echo "The Windows edition is build/windows/fuselark.exe"
