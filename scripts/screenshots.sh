#!/usr/bin/env bash
# Three screenshots of the viewer program, written to docs/: an ASCII file with a selection,
# a UTF-16 file of French text and a binary file. Always on a virtual screen of its own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
bash "$ROOT/scripts/setup.sh"
mkdir -p "$BUILD"
# The build folder's Wine lock, held by flock alone (Wine's helpers may outlive the session).
exec flock -o "$BUILD/.wine.lock" xvfb-run -a -s "-screen 0 1024x768x24" bash "$ROOT/scripts/screenshots-in-display.sh" "$@"
