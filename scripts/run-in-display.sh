#!/usr/bin/env bash
# The part of run.sh that needs the X display.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
demo="$BUILD/demo"
if [ -n "${VORTANE_OWN_DISPLAY:-}" ]; then
    # The virtual display ends with this script: the wineserver must end first.
    wineserver -k >/dev/null 2>&1 || true
    trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
fi
python3 "$ROOT/scripts/make_demo.py" "$demo" >/dev/null
bash "$ROOT/scripts/wineprefix.sh"
bash "$ROOT/scripts/build.sh" vortane kessendrale >/dev/null
status=0
wine "$BUILD/cross/host/kessendrale.exe" --collection "$(winepath -w "$demo/roms")" "$@" || status=$?
exit $status
