#!/usr/bin/env bash
# The include-circle check on small trees made here: each case lays out its
# files, runs tools/check-includes.sh on the tree and compares the exit
# status and the lines that must stand in the report.
#
# Usage: check_includes_test.sh SOURCE_DIR
set -euo pipefail
check="$1/tools/check-includes.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# tree NAME FILE=INCLUDES... : FILE includes each header named in INCLUDES
# (comma-separated, may be empty).
tree() {
  local dir="$scratch/$1" entry file includes header
  shift
  mkdir -p "$dir"
  for entry in "$@"; do
    file=${entry%%=*}
    includes=${entry#*=}
    mkdir -p "$dir/$(dirname "$file")"
    : >"$dir/$file"
    IFS=, read -ra headers <<<"$includes"
    for header in "${headers[@]}"; do echo "#include \"$header\"" >>"$dir/$file"; done
  done
}

# expect NAME STATUS LINE... : the check on tree NAME exits with STATUS and
# prints every LINE as a whole line.
expect() {
  local name=$1 want=$2 got=0 out line
  shift 2
  out=$("$check" "$scratch/$name" 2>&1) || got=$?
  if [[ $got != "$want" ]]; then
    echo "FAIL $name: exit $got, expected $want"$'\n'"$out"
    failures=$((failures + 1))
    return
  fi
  for line in "$@"; do
    if ! grep -qxF -- "$line" <<<"$out"; then
      echo "FAIL $name: no line \"$line\" in"$'\n'"$out"
      failures=$((failures + 1))
    fi
  done
}

# A header and its source are one unit: a.cpp including b.h while b.h
# includes a.h is a circle although no header includes itself.
tree pair a/a.h= a/a.cpp=a/a.h,b/b.h b/b.h=a/a.h b/b.cpp=b/b.h
expect pair 1 \
  "$scratch/pair: include circle of 2 units: a/a b/b" \
  "  a/a -> b/b -> a/a" \
  "    a/a.cpp:2: #include \"b/b.h\"" \
  "    b/b.h:1: #include \"a/a.h\""

# A circle of three across folders, beside units that only lean on it; the
# shortest way round is named.
tree three core/x.h=actors/y.h actors/y.h= actors/y.cpp=stage/z.h stage/z.h=core/x.h \
  stage/w.h=stage/z.h,core/x.h
expect three 1 \
  "$scratch/three: include circle of 3 units: actors/y core/x stage/z" \
  "  actors/y -> stage/z -> core/x -> actors/y"

# Two separate circles are both named.
tree two p/a.h=p/b.h p/b.h=p/a.h q/c.h=q/d.h q/d.cpp=q/c.h q/d.h=
expect two 1 \
  "$scratch/two: include circle of 2 units: p/a p/b" \
  "$scratch/two: include circle of 2 units: q/c q/d"

# No circle: a source including its own header, a diamond, headers from
# outside the tree and an include in a comment.
tree clean top.h=left.h,right.h top.cpp=top.h left.h=base.h right.h=base.h,selene/Selene.h \
  base.h= base.cpp=base.h,top.h.in
echo '// #include "top.h"' >>"$scratch/clean/base.h"
expect clean 0 "includes: no circle among the 4 units of $scratch/clean"

if ((failures)); then exit 1; fi
echo "check-includes: every case as expected"
