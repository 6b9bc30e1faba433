#!/usr/bin/env bash
# Configures and builds the cross build; arguments name targets (default: everything).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
bash "$ROOT/scripts/deps.sh"
mkdir -p "$BUILD"
# One build at a time in a build folder.
exec 8>"$BUILD/.build.lock"
flock 8
cmake -S "$ROOT" -B "$BUILD/cross" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" -DVORTANE_DEPS="$BUILD/deps" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$BUILD/cross" -j "$(nproc)" "${targets[@]}"
