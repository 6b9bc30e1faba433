#!/usr/bin/env bash
# The main job: builds the plug-in and the stand-in host, makes the demo collection and runs
# the host on it. Extra arguments go to the host (for instance --click 42).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
bash "$ROOT/scripts/setup.sh"
if [ -n "${DISPLAY:-}" ]; then
    exec_with_wine_lock bash "$ROOT/scripts/run-in-display.sh" "$@"
fi
# No screen here: the host runs on a virtual one.
export VORTANE_OWN_DISPLAY=1
exec_with_wine_lock xvfb-run -a -s "-screen 0 1024x768x24" bash "$ROOT/scripts/run-in-display.sh" "$@"
