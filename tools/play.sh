#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game (extra arguments are
# passed on, e.g. the window scale "1".."4").
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The program, its engine module, the pack and the title's demonstrations.
cmake --build build --target quorveltan Selene pack demos
exec build/bin/quorveltan "$@"
