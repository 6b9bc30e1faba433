#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test under Wine. Arguments go
# to ctest (bash scripts/test.sh -R Pattern).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
# The sanitizer build first, so that the Wine run's summary is the last word.
enter_wine_session --first bash "$ROOT/scripts/test-native.sh" -- "$@"
bash "$ROOT/scripts/build.sh"
jobs="${VORTANE_TEST_JOBS:-$(nproc)}"
cd "$BUILD/cross"
# A test that fails runs once more: under full load Wine now and then ends a test process with
# SIGSEGV after its tests have passed and reported (seen in about one full run in six).
ctest --output-on-failure --repeat until-pass:2 -j "$jobs" "$@"
