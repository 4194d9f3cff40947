#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for N seconds
# (default 5) over its seed corpus in tests/fuzz/corpus/<harness>, with the
# dictionary tests/fuzz/<harness>.dict where there is one.
#
# Usage: tools/fuzz.sh [N]        builds, then runs every harness
#        tools/fuzz.sh build      builds only
#        tools/fuzz.sh run [N]    runs what was built
set -euo pipefail
cd "$(dirname "$0")/.."
step=all
if [[ "${1:-}" == build || "${1:-}" == run ]]; then
  step=$1
  shift
fi
SECONDS_PER=${1:-5}

if [[ $step != run ]]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQV_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j "$(nproc)"
fi
[[ $step == build ]] && exit 0

# The harnesses run side by side, as many at a time as there are cores, each
# into a log of its own; the logs are shown in order as the runs end.
# Runs one harness in `work` (a copy of its seeds) into work.log.
run_one() {
  local exe=$1 work=$2 name
  name=$(basename "$exe")
  local dict=()
  [[ -f tests/fuzz/$name.dict ]] && dict=(-dict="tests/fuzz/$name.dict")
  # A unit that runs past -timeout is a hang and fails the run; the outer
  # timeout guards against anything libFuzzer itself cannot interrupt.
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    timeout $((SECONDS_PER + 120)) "$exe" -max_total_time="$SECONDS_PER" -timeout=25 \
    -print_final_stats=1 "${dict[@]}" "$work" >"$work.log" 2>&1
}

shopt -s nullglob
exes=(build-fuzz/bin/fuzz_*)
works=()
pids=()
for exe in "${exes[@]}"; do
  while (($(jobs -rp | wc -l) >= $(nproc))); do sleep 0.2; done
  work=$(mktemp -d)
  seeds=tests/fuzz/corpus/$(basename "$exe")
  [[ -d $seeds ]] && cp -r "$seeds"/. "$work"/
  run_one "$exe" "$work" &
  works+=("$work")
  pids+=($!)
done
status=0
for i in "${!exes[@]}"; do
  work=${works[$i]}
  echo "== $(basename "${exes[$i]}") (${SECONDS_PER}s)"
  if wait "${pids[$i]}"; then
    tail -n 3 "$work.log"
  else
    tail -n 40 "$work.log"
    status=1
  fi
  rm -rf "$work" "$work.log"
done
exit $status
