#!/usr/bin/env bash
# The format check on a small copy of the project's layout: it passes while
# every C++ file is laid out as .clang-format says, and names exactly the
# files that are not, wherever in the checked folders they stand.
#
# Usage: check_format_test.sh SOURCE_DIR
set -euo pipefail
src=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$src/.clang-format" "$scratch/"
mkdir -p "$scratch"/{src/core,engine/src,tests/core,tools,bench,content}
good=$'#include <cstdint>\n\nint32_t Twice(int32_t x) { return x * 2; }\n'
for f in src/core/a.cpp src/core/a.h engine/src/b.cpp tests/core/c.cpp tools/d.cpp bench/e.cpp; do
  printf '%s' "$good" >"$scratch/$f"
done
printf 'int  untouched ;\n' >"$scratch/content/not_checked.cpp"  # outside the checked folders

"$src/tools/check-format.sh" "$scratch"

printf 'int32_t Twice(int32_t x){return x*2;}\n' >"$scratch/src/core/a.h"
printf 'int  y ;\n' >"$scratch/bench/e.cpp"
status=0
out=$("$src/tools/check-format.sh" "$scratch" 2>&1) || status=$?
expected=$'bench/e.cpp: not as .clang-format lays it out\nsrc/core/a.h: not as .clang-format lays it out'
if [[ $status == 0 || "$out" != "$expected" ]]; then
  echo "FAIL: exit $status, report:"$'\n'"$out"$'\n'"expected:"$'\n'"$expected"
  exit 1
fi
echo "check-format: names the two files clang-format would change"
