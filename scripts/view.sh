#!/usr/bin/env bash
# Builds the viewer program and shows FILE in it: bash scripts/view.sh FILE [options]
# Options go to the program (--select START END, --exit-after MS, --size W H).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
if [ $# -lt 1 ]; then
    echo "usage: bash scripts/view.sh FILE [--select START END] [--exit-after MS] [--size W H]" >&2
    exit 1
fi
bash "$ROOT/scripts/setup.sh"
if [ -n "${DISPLAY:-}" ]; then
    exec_with_wine_lock bash "$ROOT/scripts/view-in-display.sh" "$@"
fi
# No screen here: the viewer runs on a virtual one (give it --exit-after).
export VORTANE_OWN_DISPLAY=1
exec_with_wine_lock xvfb-run -a -s "-screen 0 1024x768x24" bash "$ROOT/scripts/view-in-display.sh" "$@"
