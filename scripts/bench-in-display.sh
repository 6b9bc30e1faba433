#!/usr/bin/env bash
# Runs each benchmark (or those named as arguments, e.g. bench_ips) under one wineserver.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineserver -k >/dev/null 2>&1 || true
bash "$ROOT/scripts/wineprefix.sh"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for src in "$ROOT"/bench/*.cpp; do names+=("$(basename "$src" .cpp)"); done
fi
bash "$ROOT/scripts/build.sh" "${names[@]}" >/dev/null
for n in "${names[@]}"; do
    echo "== $n"
    wine "$BUILD/cross/bench/$n.exe"
done
