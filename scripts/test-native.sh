#!/usr/bin/env bash
# The window-free cores on this machine under AddressSanitizer/UBSan, and a short seeded run of
# each fuzz target (8 s each, one at a time; long campaigns: scripts/fuzz.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
cxx=clang++ cc=clang
command -v clang++ >/dev/null || { cxx=g++; cc=gcc; }
bash "$ROOT/scripts/deps.sh"
mkdir -p "$BUILD"
exec 8>"$BUILD/.native.lock"
flock 8
cmake -S "$ROOT/native" -B "$BUILD/native" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
      -DVORTANE_DEPS="$BUILD/deps" >/dev/null
cmake --build "$BUILD/native" -j "$(nproc)"
cd "$BUILD/native"
ctest --output-on-failure -j "$(nproc)"
