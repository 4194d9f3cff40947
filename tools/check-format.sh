#!/usr/bin/env bash
# Fails when a C++ file of the project is not as .clang-format lays it out,
# naming each such file (clang-format -i FILE mends it).
# Usage: tools/check-format.sh [REPO_ROOT]   (default: this script's repository)
set -euo pipefail
cd "${1:-"$(dirname "$0")/.."}"
# clang-format names each place it would change as FILE:LINE:COL: error: ...
report=$(find src engine tests tools bench -type f \
  \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' \) -print0 |
  sort -z | xargs -0 clang-format --dry-run -Werror 2>&1) || true
files=$(grep -oE '^[^:]+:[0-9]+:[0-9]+: error:' <<<"$report" | cut -d: -f1 | sort -u) || true
if [[ -n "$files" ]]; then
  sed 's/$/: not as .clang-format lays it out/' <<<"$files"
  exit 1
fi
if grep -q . <<<"$report"; then  # clang-format itself failed
  echo "$report"
  exit 1
fi
echo "format: every C++ file as .clang-format lays it out"
