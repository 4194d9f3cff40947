#!/usr/bin/env bash
# Fails when a file in src/ includes a header of a floor above its own,
# naming the file and line. Floors, bottom to top:
#   platform script core actors stage screens api app
# A floor may include its own headers, the floors below it and the engine's
# public header. Usage: tools/check-layers.sh [SOURCE_ROOT]   (default: src)
set -euo pipefail
root=${1:-"$(dirname "$0")/../src"}
cd "$root"
find . -type f \( -name '*.h' -o -name '*.cpp' \) | sort | xargs awk '
  BEGIN {
    n = split("platform script core actors stage screens api app", floors, " ")
    for (i = 1; i <= n; ++i) rank[floors[i]] = i
  }
  FNR == 1 { path = FILENAME; sub(/^\.\//, "", path); own = path; sub(/\/.*/, "", own) }
  /^[ \t]*#[ \t]*include[ \t]+"[^"\/]+\// {
    target = $0
    sub(/^[^"]*"/, "", target)
    sub(/\/.*/, "", target)
    if ((own in rank) && (target in rank) && rank[target] > rank[own]) {
      printf "%s:%d: %s/ includes %s/, a floor above it: %s\n", path, FNR, own, target, $0
      bad = 1
    }
  }
  END {
    if (bad) exit 1
    print "layers: every include goes down a floor or stays on its own"
  }'
