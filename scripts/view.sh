#!/usr/bin/env bash
# Builds the viewer program and shows FILE in it: bash scripts/view.sh FILE [options]
# Options go to the program (--select START END, --find TEXT, --goto PLACE, --wrap,
# --encoding NAME, --context-menu, --exit-after MS, --size W H). Without a DISPLAY the viewer runs on a virtual screen: give it --exit-after.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
if [ $# -lt 1 ]; then
    echo "usage: bash scripts/view.sh FILE [--select START END] [--find TEXT | --goto PLACE] [--wrap] [--encoding NAME]" >&2
    echo "                         [--context-menu] [--exit-after MS] [--size W H]" >&2
    exit 1
fi
enter_wine_session -- "$@"
file="$1"
shift
bash "$ROOT/scripts/build.sh" vortview >/dev/null
# The program takes a Windows path; a missing file keeps its name and is reported.
if [ -e "$file" ]; then
    file="$(winepath -w "$(realpath "$file")")"
fi
status=0
wine "$BUILD/cross/viewerapp/vortview.exe" "$@" -- "$file" || status=$?
exit $status
