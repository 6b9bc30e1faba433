#!/usr/bin/env bash
# Installs what the scripts use when it is missing. Idempotent: a machine that has everything
# costs a few dpkg queries.
set -euo pipefail

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# Who uses each package:
#   g++-mingw-w64-i686 binutils-mingw-w64-i686  build.sh: the cross build (windres included)
#   cmake make                                  build.sh, test-native.sh
#   googletest                                  the test programs, cross and native
#   clang libclang-rt-14-dev                    test-native.sh: sanitizers and libFuzzer
#   wine wine32:i386                            every program and test runs under 32-bit Wine
#   xvfb xauth                                  wine-session.sh: xvfb-run when there is no DISPLAY
#   x11-apps                                    screenshots.sh: xwd
#   imagemagick                                 run.sh, screenshots.sh: convert to PNG
#   python3                                     make_demo.py, screenshots.sh's sample files,
#                                               package.py (the zip, through its zipfile module)
#   libz-mingw-w64-dev                          build.sh: the patch engine's CRC32 (static libz.a)
#   zlib1g-dev                                  test-native.sh: the same engine built natively
#   fonts-droid-fallback                        wineprefix.sh: CJK glyphs linked to the fixed-pitch font
#   dpkg-dev                                    deps.sh: dpkg-source unpacks xdelta3's and xz-utils' sources
#   xdelta3                                     the xdelta tests' patches (made at build time) and
#                                               their decoding oracle; make_corpus.py's seeds
for p in g++-mingw-w64-i686 binutils-mingw-w64-i686 cmake make googletest clang libclang-rt-14-dev \
         libz-mingw-w64-dev zlib1g-dev xvfb xauth x11-apps imagemagick python3 fonts-droid-fallback \
         dpkg-dev xdelta3; do
    have "$p" || need+=("$p")
done
have wine32:i386 || need+=(wine wine32:i386)
have wine || need+=(wine)

if [ ${#need[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $SUDO dpkg --add-architecture i386
    fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi

# A 32-bit Wine must be reachable as plain `wine`; wine64 alone runs nothing and exits 0.
if ! command -v wine >/dev/null; then
    echo "setup: wine not found after install" >&2
    exit 1
fi
