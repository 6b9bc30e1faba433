#!/usr/bin/env bash
# Makes the 32-bit Wine prefix once: fonts, their replacements and no managed windows.
# Must run inside the same X display as the tests (see test.sh): a wineserver that
# started without a display breaks later dialogs.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

stamp="$WINEPREFIX/.vortane-ready"
# The fallback for scripts the fixed-pitch font lacks (CJK) is its own step, so that a prefix
# made before it gets it too.
link_stamp="$WINEPREFIX/.vortane-fontlink"
[ -f "$stamp" ] && [ -f "$link_stamp" ] && exit 0
if [ ! -f "$stamp" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot --init >/dev/null 2>&1 || true
    wineserver -w

    fonts="$WINEPREFIX/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    cp -n /usr/share/wine/fonts/* "$fonts/" 2>/dev/null || true
    for f in /usr/share/fonts/truetype/liberation/*.ttf; do
        [ -f "$f" ] && cp -n "$f" "$fonts/"
    done

    reg=$(mktemp --suffix=.reg)
    cat > "$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Courier New"="Liberation Mono"
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="Y"
REG
    wine regedit /S "$(winepath -w "$reg")" >/dev/null 2>&1
    wineserver -w
    rm -f "$reg"
    touch "$stamp"
fi

# Glyphs that Liberation Mono lacks come from Droid Sans Fallback through the system's font
# linking, for "Courier New" as for the font it is replaced by.
cp -n /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
for face in "Liberation Mono" "Courier New"; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
        /t REG_MULTI_SZ /d 'DroidSansFallbackFull.ttf,Droid Sans Fallback' /f >/dev/null 2>&1
done
wineserver -w
touch "$link_stamp"
