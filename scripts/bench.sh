#!/usr/bin/env bash
# Builds and runs the benchmarks (all, or those named: bash scripts/bench.sh bench_patch); each
# prints its figures next to the limit it measures.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
enter_wine_session -- "$@"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for src in "$ROOT"/bench/*.cpp; do names+=("$(basename "$src" .cpp)"); done
fi
bash "$ROOT/scripts/build.sh" "${names[@]}" >/dev/null
for n in "${names[@]}"; do
    echo "== $n"
    wine "$BUILD/cross/bench/$n.exe"
done
