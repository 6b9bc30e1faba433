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
