# Sourced by the other scripts: one place for the build folder and the Wine prefix.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VORTANE_BUILD:-$ROOT/build}"
export WINEPREFIX="${VORTANE_WINEPREFIX:-$BUILD/wineprefix}"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# Runs the command (exec) holding the build folder's Wine lock: one Wine session at a time per
# prefix, since a second one would share, then kill, its wineserver. flock -o keeps the lock in
# flock alone: Wine's helper processes can outlive the session, and one that inherited the
# lock would hold it forever.
exec_with_wine_lock() {
    mkdir -p "$BUILD"
    exec flock -o "$BUILD/.wine.lock" "$@"
}

# The preamble of every script that runs Wine: outside a Wine session it installs what is
# missing and runs the calling script again inside one (exec, never returns); inside a session
# it returns. Options, before "--" and the script's own arguments:
#   --own-display   a virtual screen even when there is a DISPLAY (the same pictures everywhere)
#   --first CMD...  runs CMD after the set-up and before the session (ends at "--")
# Call it at the top level of the script: enter_wine_session [OPTIONS] -- "$@"
enter_wine_session() {
    local script="$ROOT/scripts/$(basename "${BASH_SOURCE[1]}")" own_display="" first=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        case "$1" in
        --own-display) own_display=1; shift ;;
        --first)
            shift
            while [ $# -gt 0 ] && [ "$1" != -- ]; do first+=("$1"); shift; done ;;
        *) echo "enter_wine_session: unknown option $1" >&2; exit 2 ;;
        esac
    done
    [ "${1:-}" = -- ] && shift
    [ -n "${VORTANE_WINE_SESSION:-}" ] && return 0
    bash "$ROOT/scripts/setup.sh"
    if [ ${#first[@]} -gt 0 ]; then "${first[@]}"; fi
    if [ -n "$own_display" ]; then unset DISPLAY; fi
    exec bash "$ROOT/scripts/wine-session.sh" bash "$script" "$@"
}
