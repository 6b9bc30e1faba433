#!/usr/bin/env bash
# The main job: builds the plug-in and the stand-in host, makes the demo collection and opens
# the host on it, the plug-in's folder settings preset to the demo's patches and output.
# Arguments go to the host (--click N, --emulator EXE, ...).
# Without a DISPLAY the host runs on a virtual screen in demo mode: a driver thread applies a
# demo patch through the real dialog, the host prints what was written and what would be
# started, and screenshots land in $VORTANE_BUILD (host.png, dialog.png, and box.png when the
# plug-in showed a message box). Exit code 0 when
# the patched ROM was written.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
enter_wine_session -- "$@"

# Where a user's collection would be, so that the dialog and the status bar show what they
# would show on a user's machine, not the checkout's folders.
demo="$WINEPREFIX/drive_c/Kessendrale"
shots="$BUILD/shots"
bash "$ROOT/scripts/build.sh" vortane kessendrale >/dev/null
python3 "$ROOT/scripts/make_demo.py" "$demo"
key='HKLM\Software\Kessendrale\Plugins\VORTANE'
wine reg add "$key" /v IPSBasePath /t REG_SZ /d "$(winepath -w "$demo/ips")" /f >/dev/null
wine reg add "$key" /v OutputPath /t REG_SZ /d "$(winepath -w "$demo/out")" /f >/dev/null

args=("$@")
has() { local a; for a in "${args[@]}"; do [ "$a" = "$1" ] && return 0; done; return 1; }
if [ -n "${VORTANE_VIRTUAL_DISPLAY:-}" ] && ! has --demo; then
    if has --click; then
        echo "run.sh: --click needs a person at a display; without one the host runs --demo" >&2
        exit 2
    fi
    args=(--demo 42 --demo-patch 'Hacks\couleurs_42.ips' "${args[@]}")
fi
# Only this run's pictures are converted.
rm -rf "$shots" "$BUILD/box.png"
if has --demo && ! has --shots; then
    mkdir -p "$shots"
    args+=(--shots "$(winepath -w "$shots")")
fi

status=0
wine "$BUILD/cross/host/kessendrale.exe" --collection "$(winepath -w "$demo/roms")" "${args[@]}" || status=$?
for name in host dialog box; do
    if [ -f "$shots/$name.bmp" ]; then
        /usr/bin/convert "bmp:$shots/$name.bmp" -strip "$BUILD/$name.png"
        echo "screenshot: $BUILD/$name.png"
    fi
done
exit $status
