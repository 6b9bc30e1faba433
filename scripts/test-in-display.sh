#!/usr/bin/env bash
# The part of test.sh that needs the X display: one wineserver lives for the whole run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineserver -k >/dev/null 2>&1 || true
bash "$ROOT/scripts/wineprefix.sh"
wineserver -p
wine cmd /c exit >/dev/null 2>&1 || true

bash "$ROOT/scripts/build.sh"
jobs="${VORTANE_TEST_JOBS:-$(nproc)}"
cd "$BUILD/cross"
# A test that fails runs once more: under full load Wine now and then ends a test process with
# SIGSEGV after its tests have passed and reported (seen in about one full run in six).
ctest --output-on-failure --repeat until-pass:2 -j "$jobs" "$@"
