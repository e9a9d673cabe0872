#!/usr/bin/env bash
# Builds and tests what is committed (HEAD) in a fresh clone, as CI would, without
# the uncommitted files of the working tree.
set -euo pipefail
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
dir=$(mktemp -d /tmp/gyro-clean-XXXXXX)
trap 'rm -rf "$dir"' EXIT
git clone -q "$top" "$dir/src"
cd "$dir/src"
cmake --preset default > "$dir/configure.log" || { cat "$dir/configure.log"; exit 1; }
cmake --build --preset default -j "${JOBS:-6}"
ctest --preset default
