#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test under Wine. Arguments go
# to ctest (bash scripts/test.sh -R Pattern).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
if [ -z "${VORTANE_WINE_SESSION:-}" ]; then
    bash "$ROOT/scripts/setup.sh"
    # The sanitizer build first, so that the Wine run's summary is the last word.
    bash "$ROOT/scripts/test-native.sh"
    exec bash "$ROOT/scripts/wine-session.sh" bash "$ROOT/scripts/test.sh" "$@"
fi
bash "$ROOT/scripts/build.sh"
jobs="${VORTANE_TEST_JOBS:-$(nproc)}"
cd "$BUILD/cross"
ctest --output-on-failure -j "$jobs" "$@"
