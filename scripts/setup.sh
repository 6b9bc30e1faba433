#!/usr/bin/env bash
# Installs the cross toolchain, 32-bit Wine, Xvfb and the GoogleTest sources when missing.
# Idempotent: a machine that has everything costs a few dpkg queries.
set -euo pipefail

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

for p in g++-mingw-w64-i686 binutils-mingw-w64-i686 xvfb xauth googletest imagemagick x11-apps cmake make g++ python3 clang libclang-rt-14-dev; do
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
