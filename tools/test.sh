#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, runs
# every test, then the same under AddressSanitizer + UBSan (but the whole
# runs through the sample game, which play the same code as the shorter ones
# for minutes there), then each fuzz harness for a few seconds.  QV_QUICK=1
# skips the sanitizer and fuzz passes.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/check-layers.sh
tools/check-includes.sh
tools/check-format.sh
JOBS=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WERROR=ON >/dev/null
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"

if [[ "${QV_QUICK:-0}" != "1" ]]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_WERROR=ON -DQV_SANITIZE=ON \
    -DQV_BENCHMARKS=OFF >/dev/null
  cmake --build build-asan -j "$JOBS"
  ctest --test-dir build-asan --output-on-failure -j "$JOBS" \
    -E 'SamplePack/Routes\.PlayFromTheTitleAsComposed/(epilogue_a|epilogue_b|extra_closing|second_loop)( |$)'

  tools/fuzz.sh 5
fi
