# Sourced by the other scripts: one place for the build folder and the Wine prefix.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VORTANE_BUILD:-$ROOT/build}"
export WINEPREFIX="${VORTANE_WINEPREFIX:-$BUILD/wineprefix}"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# One Wine session at a time per prefix: a second one would share, then kill, its wineserver.
take_wine_lock() {
    mkdir -p "$BUILD"
    exec 9>"$BUILD/.wine.lock"
    flock 9
}
