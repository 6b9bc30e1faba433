#!/usr/bin/env bash
# Long fuzz campaigns of the window-free cores, one target at a time and one worker, so that
# the machine stays usable:
#   bash scripts/fuzz.sh [TARGET] [SECONDS]
# TARGET: ips, xdelta, line_table, scroll_mapping, output_name, dir_paths, text_find, or all (the default: each
# in turn). SECONDS per target, 3600 by default. Inputs that found new coverage accumulate in
# $BUILD/fuzz-corpus/TARGET and are used again next time; the committed seeds are read, never
# written. A fault stops the run and leaves its input in $BUILD/fuzz-artifacts/TARGET/ (copy it
# into tests/fuzz/corpus/TARGET/regress-<what> once it is mended). Extra libFuzzer options go
# in VORTANE_FUZZ_OPTIONS (e.g. "-runs=1000000").
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
target="${1:-all}"
seconds="${2:-3600}"
all="ips xdelta line_table scroll_mapping output_name dir_paths text_find"
[ "$target" = all ] && targets="$all" || targets="$target"
for t in $targets; do
    case " $all " in *" $t "*) ;; *) echo "fuzz.sh: no target '$t' (one of: $all)" >&2; exit 2 ;; esac
done

cxx=clang++ cc=clang
command -v clang++ >/dev/null || { echo "fuzz.sh: needs clang++ with libFuzzer (bash scripts/setup.sh)" >&2; exit 2; }
bash "$ROOT/scripts/deps.sh"
mkdir -p "$BUILD"
exec 8>"$BUILD/.native.lock"
flock 8
cmake -S "$ROOT/native" -B "$BUILD/native" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
      -DVORTANE_DEPS="$BUILD/deps" >/dev/null
cmake --build "$BUILD/native" -j "$(nproc)" --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)

for t in $targets; do
    corpus="$BUILD/fuzz-corpus/$t"
    artifacts="$BUILD/fuzz-artifacts/$t"
    mkdir -p "$corpus" "$artifacts"
    echo "== fuzz_$t for ${seconds}s (corpus $corpus)"
    # shellcheck disable=SC2086
    "$BUILD/native/fuzz_$t" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" ${VORTANE_FUZZ_OPTIONS:-} "$corpus" "$ROOT/tests/fuzz/corpus/$t"
done
