#!/usr/bin/env bash
# Three screenshots of the viewer program, written to docs/: an ASCII file with a selection,
# a UTF-16 file of French text and a binary file. Always on a virtual screen of its own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
bash "$ROOT/scripts/setup.sh"
exec_with_wine_lock xvfb-run -a -s "-screen 0 1024x768x24" bash "$ROOT/scripts/screenshots-in-display.sh" "$@"
