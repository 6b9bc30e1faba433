#!/usr/bin/env bash
# The test command's check of the user's package: bash scripts/check-package.sh DLL HOST
# Packages DLL (the one the tests ran), then, from the zip alone: unpacks it into a folder of
# its own, checks its content and that the DLL is byte-identical to DLL, and has the stand-in
# host HOST load the unpacked DLL and find its nine exports (no window). Runs in a Wine session.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
if [ $# -ne 2 ]; then
    echo "usage: bash scripts/check-package.sh DLL HOST" >&2
    exit 2
fi
dll="$1"
host="$2"
zip="$(bash "$ROOT/scripts/package.sh" --dll "$dll")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/vortane"
python3 "$ROOT/scripts/package.py" check "$zip" "$dll" "$work/vortane"
out="$(wine "$host" --plugin "$(winepath -w "$work/vortane/vortane.dll")" --identity)" || {
    echo "$out"
    echo "package check: the host did not load the unpacked DLL" >&2
    exit 1
}
echo "$out"
# The identity texts came from the unpacked DLL.
grep -q '^  name       VORTANE' <<<"$out" || { echo "package check: no identity texts" >&2; exit 1; }
unzip_listing="$(python3 -m zipfile -l "$zip")"
echo "$unzip_listing"
