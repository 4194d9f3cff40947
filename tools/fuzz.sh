#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for N seconds
# (default 5) over its seed corpus in tests/fuzz/corpus/<harness>, with the
# dictionary tests/fuzz/<harness>.dict where there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER=${1:-5}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQV_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)"
shopt -s nullglob
for exe in build-fuzz/bin/fuzz_*; do
  name=$(basename "$exe")
  seeds=tests/fuzz/corpus/$name
  dict=()
  [[ -f tests/fuzz/$name.dict ]] && dict=(-dict="tests/fuzz/$name.dict")
  work=$(mktemp -d)
  [[ -d $seeds ]] && cp -r "$seeds"/. "$work"/
  echo "== $name (${SECONDS_PER}s)"
  # A unit that runs past -timeout is a hang and fails the run; the outer
  # timeout guards against anything libFuzzer itself cannot interrupt.
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    timeout $((SECONDS_PER + 120)) "$exe" -max_total_time="$SECONDS_PER" -timeout=25 \
    -print_final_stats=1 "${dict[@]}" "$work" >"$work.log" 2>&1 \
    || { tail -n 40 "$work.log"; exit 1; }
  tail -n 3 "$work.log"
  rm -f "$work.log"
  rm -rf "$work"
done
