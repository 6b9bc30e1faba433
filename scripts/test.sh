#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test under Wine.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
bash "$ROOT/scripts/setup.sh"
# The sanitizer build first, so that the Wine run's summary is the last word.
bash "$ROOT/scripts/test-native.sh"
exec_with_wine_lock xvfb-run -a -s "-screen 0 1024x768x24" bash "$ROOT/scripts/test-in-display.sh" "$@"
