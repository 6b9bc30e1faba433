#!/usr/bin/env bash
# The part of view.sh that needs the X display.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
if [ -n "${VORTANE_OWN_DISPLAY:-}" ]; then
    wineserver -k >/dev/null 2>&1 || true
    trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
fi
file="$1"
shift
bash "$ROOT/scripts/wineprefix.sh"
bash "$ROOT/scripts/build.sh" vortview >/dev/null
# The program takes a Windows path; a missing file keeps its name and is reported.
if [ -e "$file" ]; then
    file="$(winepath -w "$(realpath "$file")")"
fi
status=0
wine "$BUILD/cross/viewerapp/vortview.exe" "$@" -- "$file" || status=$?
exit $status
