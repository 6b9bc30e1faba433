#!/usr/bin/env bash
# Runs a command in a Wine session: bash scripts/wine-session.sh CMD [ARGS...]
# The session holds the build folder's Wine lock, runs on the caller's X display or, when
# there is none, on a virtual one (VORTANE_VIRTUAL_DISPLAY=1 then), has the prefix ready and
# one fresh wineserver that ends with it. Inside a session (VORTANE_WINE_SESSION set) the
# command just runs: the outer session owns the lock, the display and the wineserver.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
self="$ROOT/scripts/wine-session.sh"

if [ $# -eq 0 ]; then
    echo "usage: bash scripts/wine-session.sh CMD [ARGS...]" >&2
    exit 2
fi
if [ -n "${VORTANE_WINE_SESSION:-}" ]; then
    exec "$@"
fi
if [ -z "${VORTANE_WINE_LOCKED:-}" ]; then
    export VORTANE_WINE_LOCKED=1
    exec_with_wine_lock bash "$self" "$@"
fi
if [ -z "${DISPLAY:-}" ]; then
    export VORTANE_VIRTUAL_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$self" "$@"
fi

export VORTANE_WINE_SESSION=1
export VORTANE_VIRTUAL_DISPLAY="${VORTANE_VIRTUAL_DISPLAY:-}"
# A wineserver left from before may have started without this display: later dialogs would fail.
wineserver -k >/dev/null 2>&1 || true
# Ends this session's wineserver before the display (and the lock) go away.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
bash "$ROOT/scripts/wineprefix.sh"
# One persistent server for the whole session: each program then starts in about 0.05 s.
wineserver -p
wine cmd /c exit >/dev/null 2>&1 || true
status=0
"$@" || status=$?
exit $status
