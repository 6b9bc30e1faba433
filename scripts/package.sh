#!/usr/bin/env bash
# The user's package: builds the plug-in and writes dist/vortane-<version>.zip (the DLL and
# the French guide LISEZMOI.txt, in Windows-1252 with CR LF); prints the zip's path.
#   bash scripts/package.sh [--dll FILE]
# --dll packages that DLL as it is, without a build (the test command packages the DLL its
# tests ran).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
if [ "${1:-}" = --dll ] && [ $# -eq 2 ]; then
    dll="$2"
elif [ $# -eq 0 ]; then
    bash "$ROOT/scripts/setup.sh"
    bash "$ROOT/scripts/build.sh" vortane >/dev/null
    dll="$BUILD/cross/vortane.dll"
else
    echo "usage: bash scripts/package.sh [--dll FILE]" >&2
    exit 2
fi
python3 "$ROOT/scripts/package.py" build "$dll" "$ROOT/dist"
