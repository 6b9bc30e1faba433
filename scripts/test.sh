#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test under Wine. Arguments go
# to ctest (bash scripts/test.sh -R Pattern).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
# The sanitizer build first, so that the Wine run's summary is the last word.
enter_wine_session --first bash "$ROOT/scripts/test-native.sh" -- "$@"
bash "$ROOT/scripts/build.sh"
# The desktop process starts here, its output on the null device, and lives as long as the
# session's server: a desktop started by a test would hold that test's output pipe open.
ready="$BUILD/cross/desktop-kept"
rm -f "$ready"
wine "$BUILD/cross/tests/desktop_keeper.exe" "$(winepath -w "$ready")" </dev/null >/dev/null 2>&1 &
for _ in $(seq 300); do [ -f "$ready" ] && break; sleep 0.1; done
[ -f "$ready" ] || { echo "test.sh: the Wine desktop did not come up" >&2; exit 1; }
jobs="${VORTANE_TEST_JOBS:-$(nproc)}"
cd "$BUILD/cross"
ctest --output-on-failure -j "$jobs" "$@"
