#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, runs
# every test, then the same under AddressSanitizer + UBSan (but the whole
# runs through the sample game, which play the same code as the shorter ones
# for minutes there), then each fuzz harness for a few seconds.  QV_QUICK=1
# skips the sanitizer and fuzz passes.
#
# The plain tests run while the sanitizer and fuzz trees build in the
# background, their output kept in a log that is shown when the build fails.
# The sanitizer tree takes the plain tree's pack and demonstrations. Every
# stage ends on a line with its time; the first stage that fails ends the
# script with a failure, and stops whatever still runs in the background.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)
LOGS=$(mktemp -d)
declare -A BACKGROUND=()

# The whole runs through the sample game that the sanitizer pass leaves out.
LONG_ROUTES=SamplePack/Routes.PlayFromTheTitleAsComposed/epilogue_a
LONG_ROUTES+=:SamplePack/Routes.PlayFromTheTitleAsComposed/epilogue_b
LONG_ROUTES+=:SamplePack/Routes.PlayFromTheTitleAsComposed/extra_closing
LONG_ROUTES+=:SamplePack/Routes.PlayFromTheTitleAsComposed/second_loop

# Every test program runs in shuffled shards (tests/CMakeLists.txt); a failing
# shard's output is shown, with its middle cut when it is long, not its end,
# which names the failing tests.
run_tests() {
  ctest --test-dir "$1" --output-on-failure --test-output-truncation middle --no-tests=error \
    -j "$JOBS"
}

stop_background() {
  local name
  for name in "${!BACKGROUND[@]}"; do
    kill -TERM -- "-${BACKGROUND[$name]}" 2>/dev/null || true
  done
  wait || true
  rm -rf "$LOGS"
}
trap stop_background EXIT
trap 'exit 130' INT TERM

# NAME COMMAND...: runs a stage and gives its time.
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  if ! "$@"; then
    echo "== $name failed after $((SECONDS - start)) s"
    exit 1
  fi
  echo "== $name: $((SECONDS - start)) s"
}

# NAME COMMAND...: starts a stage in the background, in a process group of
# its own (so that it can be stopped whole), its output into a log.
start_stage() {
  local name=$1
  shift
  set -m
  (
    start=$SECONDS
    status=0
    "$@" >"$LOGS/$name.log" 2>&1 || status=$?
    echo $((SECONDS - start)) >"$LOGS/$name.time"
    exit $status
  ) &
  BACKGROUND[$name]=$!
  set +m
  echo "== $name: started in the background"
}

# NAME: waits for a stage started by start_stage; shows its log, less the
# build's progress lines, when it failed.
finish_stage() {
  local name=$1 pid=${BACKGROUND[$1]}
  if ! wait "$pid"; then
    unset "BACKGROUND[$name]"
    grep -v '^\[[0-9]*/[0-9]*\] ' "$LOGS/$name.log" || true
    echo "== $name failed after $(cat "$LOGS/$name.time") s"
    exit 1
  fi
  unset "BACKGROUND[$name]"
  echo "== $name: $(cat "$LOGS/$name.time") s (in the background)"
}

build_tree() {  # DIR CMAKE-OPTIONS...
  local dir=$1
  shift
  # A tree configured by another compiler than the one asked for starts
  # afresh: cmake would otherwise drop the other options of the command that
  # changes the compiler.
  local compiler
  compiler=$(printf '%s\n' "$@" | sed -n 's/^-DCMAKE_CXX_COMPILER=//p')
  if [[ -n $compiler && -f $dir/CMakeCache.txt ]] &&
    ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=\(.*/\)\?$compiler\$" "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cmake -S . -B "$dir" -G Ninja -DQV_WERROR=ON -DQV_TEST_EACH=OFF "$@" >/dev/null &&
    cmake --build "$dir" -j "$JOBS"
}

stage "install check" tools/install-deps.sh
stage "layer check" tools/check-layers.sh
stage "include check" tools/check-includes.sh
stage "format check" tools/check-format.sh
# Both trees keep line tables only (-g1): every backtrace and sanitizer report
# still names its files and lines, and the builds take a fifth less time.
LINES_ONLY="-O2 -g1 -DNDEBUG"
stage "plain build" build_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$LINES_ONLY" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$LINES_ONLY"

if [[ "${QV_QUICK:-0}" == "1" ]]; then
  stage "plain tests" run_tests build
  exit 0
fi

# The sanitizer tree is built by clang: it compiles the tree in two thirds of
# GCC's time, and the suite then checks that both compilers' programs (and
# pack tools) agree.
start_stage "sanitizer build" build_tree build-asan -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
  -DQV_BENCHMARKS=OFF "-DQV_DATA_FROM=$PWD/build/bin"
start_stage "fuzz build" nice -n 5 tools/fuzz.sh build
stage "plain tests" run_tests build
finish_stage "sanitizer build"
finish_stage "fuzz build"
GTEST_FILTER="-$LONG_ROUTES" stage "sanitizer tests" run_tests build-asan
stage "fuzz runs" tools/fuzz.sh run 5
