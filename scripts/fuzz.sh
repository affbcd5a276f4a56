#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (build/fuzz) and runs each for SECONDS
# (default 10), all at once, from its seed corpus and kept findings. New inputs that reach new
# code stay in build/fuzz/fuzz/corpus/NAME; a crash leaves its input as build/fuzz/crash-*
# and fails. Keep a finding in fuzz/regressions/NAME/ once it is fixed.
#   [JOBS=N] bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
jobs=${JOBS:-$(nproc)}
targets=(script manifest pixel_art dialog_template settings options)

cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUSELARK_FUZZ=ON -DFUSELARK_TESTS=OFF >/dev/null
cmake --build build/fuzz -j"$jobs" --target "${targets[@]/#/fuzz_}"

cd build/fuzz
pids=()
for name in "${targets[@]}"; do
    inputs=("fuzz/corpus/$name")
    [ -d "../../fuzz/regressions/$name" ] && inputs+=("../../fuzz/regressions/$name")
    # The first folder takes what the run finds; the others are only read.
    "fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "${inputs[@]}" >"fuzz-$name.log" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
    if wait "${pids[$i]}"; then
        runs=$(grep -a -o 'stat::number_of_executed_units: [0-9]*' "fuzz-${targets[$i]}.log" |
            tail -1 | grep -o '[0-9]*$')
        echo "fuzz_${targets[$i]}: ${runs} inputs in ${seconds} s, nothing found"
    else
        status=1
        echo "fuzz_${targets[$i]}: a finding (build/fuzz/fuzz-${targets[$i]}.log):" >&2
        grep -a -E 'ERROR|SUMMARY|Test unit written' "fuzz-${targets[$i]}.log" >&2 || true
    fi
done
exit "$status"
