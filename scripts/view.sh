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
mkdir -p "$BUILD"
# The build folder's Wine lock, held by flock alone: Wine's helper processes can outlive the
# session, and one that inherited the lock would keep it.
lock=(flock -o "$BUILD/.wine.lock")
if [ -n "${DISPLAY:-}" ]; then
    exec "${lock[@]}" bash "$ROOT/scripts/view-in-display.sh" "$@"
fi
# No screen here: the viewer runs on a virtual one (give it --exit-after).
export VORTANE_OWN_DISPLAY=1
exec "${lock[@]}" xvfb-run -a -s "-screen 0 1024x768x24" bash "$ROOT/scripts/view-in-display.sh" "$@"
