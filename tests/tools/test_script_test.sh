#!/usr/bin/env bash
# The test command fails when any of its stages fails, those that run in the
# background included, and shows the failing stage's output.
#
# Usage: test_script_test.sh SOURCE_DIR
#
# tools/test.sh and tools/fuzz.sh run in a scratch tree with stand-ins for
# the package installer, the layer check, cmake and ctest. The stand-ins fail
# the stage named by FAIL (a build tree's build or tests, or a fuzz harness's
# run) with a line of their own, which the script must show.
set -euo pipefail
src=$1
unset QV_QUICK  # the whole script, whatever the caller asked for

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tree/tools" "$scratch/stand-ins"
cp "$src/tools/test.sh" "$src/tools/fuzz.sh" "$scratch/tree/tools/"
printf '#!/bin/sh\n' >"$scratch/tree/tools/install-deps.sh"
for check in check-layers check-includes check-format; do
  printf '#!/bin/sh\n' >"$scratch/tree/tools/$check.sh"
done
cat >"$scratch/stand-ins/cmake" <<'EOF'
#!/bin/sh
# Configures nothing; a build of the tree FAIL names fails, and the fuzz
# tree's build leaves one harness, which fails when FAIL is fuzz-run.
[ "$1" = "--build" ] || exit 0
if [ "$2" = "$FAIL" ]; then
  echo "stand-in: the build of $2 fails"
  exit 1
fi
if [ "$2" = build-fuzz ]; then
  mkdir -p build-fuzz/bin
  printf '#!/bin/sh\n[ "$FAIL" != fuzz-run ] || { echo "stand-in: the harness fails"; exit 1; }\n' \
    >build-fuzz/bin/fuzz_stand_in
  chmod +x build-fuzz/bin/fuzz_stand_in
fi
EOF
cat >"$scratch/stand-ins/ctest" <<'EOF'
#!/bin/sh
# The tests of the tree FAIL names (tests:DIR) fail.
[ "tests:$2" != "$FAIL" ] || { echo "stand-in: a test of $2 fails"; exit 1; }
echo "100% tests passed, 0 tests failed out of 1"
EOF
chmod +x "$scratch"/tree/tools/*.sh "$scratch"/stand-ins/*

# FAIL | the stage that must fail | the stand-in's line the output must show
cases=(
  "|              |"
  "build|plain build|the build of build fails"
  "tests:build|plain tests|a test of build fails"
  "build-asan|sanitizer build|the build of build-asan fails"
  "build-fuzz|fuzz build|the build of build-fuzz fails"
  "tests:build-asan|sanitizer tests|a test of build-asan fails"
  "fuzz-run|fuzz runs|the harness fails"
)
status=0
for c in "${cases[@]}"; do
  IFS='|' read -r fail stage line <<<"$c"
  stage=$(echo "$stage" | xargs)
  rc=0
  out=$(cd "$scratch/tree" && FAIL=$fail PATH="$scratch/stand-ins:$PATH" tools/test.sh 2>&1) || rc=$?
  rm -rf "$scratch/tree/build-fuzz"
  if [[ -z $fail ]]; then
    if ((rc != 0)) || ! grep -q '^== fuzz runs: [0-9]* s$' <<<"$out"; then
      echo "FAIL nothing failing: exit $rc, output:"$'\n'"$out"
      status=1
    fi
    continue
  fi
  if ((rc == 0)); then
    echo "FAIL $stage failing: the script exits 0"
    status=1
  fi
  if ! grep -q "^== $stage failed after [0-9]* s$" <<<"$out"; then
    echo "FAIL $stage failing: no line '== $stage failed after N s'"
    status=1
  fi
  if ! grep -qF "stand-in: $line" <<<"$out"; then
    echo "FAIL $stage failing: the stage's output is not shown"
    status=1
  fi
  ((status == 0)) || echo "$out"
done
exit $status
