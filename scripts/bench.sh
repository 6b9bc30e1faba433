#!/usr/bin/env bash
# Builds and runs the benchmarks; each prints its figures next to the limit it measures.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
bash "$ROOT/scripts/setup.sh"
exec_with_wine_lock xvfb-run -a -s "-screen 0 1024x768x24" bash "$ROOT/scripts/bench-in-display.sh" "$@"
