#!/usr/bin/env bash
# The play command builds everything the game reads: the program, the engine
# module, the pack and the title's demonstrations beside them.
#
# Usage: play_command_test.sh SOURCE_DIR BUILD_DIR BIN_DIR (a Ninja build)
#
# tools/play.sh runs in a scratch tree with stand-ins for the package
# installer and for cmake, which note the build targets asked for and leave a
# program that does nothing. The real build's graph then says whether those
# targets run the command that makes each file the game reads.
set -euo pipefail
src=$1 build=$2 bin=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tools" "$scratch/stand-ins"
cp "$src/tools/play.sh" "$scratch/tools/"
printf '#!/bin/sh\n' >"$scratch/tools/install-deps.sh"
cat >"$scratch/stand-ins/cmake" <<'EOF'
#!/bin/sh
echo "$*" >>"$CMAKE_CALLS"
if [ "$1" = "--build" ]; then
  mkdir -p build/bin
  printf '#!/bin/sh\n' >build/bin/quorveltan
  chmod +x build/bin/quorveltan
fi
EOF
chmod +x "$scratch/tools/install-deps.sh" "$scratch/stand-ins/cmake"
CMAKE_CALLS="$scratch/calls" PATH="$scratch/stand-ins:$PATH" "$scratch/tools/play.sh"

build_call=$(grep -- '^--build' "$scratch/calls")
targets=$(sed -n 's/.* --target //p' <<<"$build_call")
targets=${targets:-all}
echo "play.sh builds: $targets"

cd "$build"
rel=$(realpath --relative-to="$build" "$bin")
# shellcheck disable=SC2086 # the targets are separate words
commands=$(ninja -t commands $targets)
status=0
for file in quorveltan Selene.so stg0.spb replay/demo0.dat replay/demo.dat replay/demo2.dat; do
  maker=$(ninja -t commands "$rel/$file" | tail -n 1)
  if ! grep -qxF -- "$maker" <<<"$commands"; then
    echo "not built by the play command: $rel/$file"
    status=1
  fi
done
exit $status
