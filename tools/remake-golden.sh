#!/usr/bin/env bash
# Remakes the golden replays of tests/golden/ on purpose, after a change of
# content or rules has changed how the kept runs play: builds, plays each
# NAME.keys live from the title on the sample pack with the stand-in stages of
# tests/fixtures/standin/ laid over it, and writes the replay the run saved
# (NAME.dat) and the lines of its playback (NAME.hash) over the kept ones.
# Check that the live runs still match their replays (the command fails
# otherwise), look at the diff, and say in the commit why the runs changed.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
cmake --build "$BUILD" -j 3 --target e2e_tests quorveltan Selene pack
QV_REMAKE_GOLDEN=1 "$BUILD/tests/headless-env.sh" "$BUILD/tests/e2e_tests" \
  --gtest_filter='GoldenReplay.LiveRunsMatchTheirReplays'
git status --short tests/golden
