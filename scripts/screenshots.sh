#!/usr/bin/env bash
# The pictures in docs/, from the real windows: the viewer program on an ASCII file with a
# selection, the same file with the find box open on a match, a UTF-16 file of French text, a
# binary file, a UTF-8 French readme and a UTF-16 readme in Greek, Cyrillic and Japanese; the
# host on the demo collection and the plug-in's patch dialog with a readme shown (the demo's,
# and the same two readmes), the wrong-ROM box and the question asked before two patches over
# the dialog; a DOS 437 .nfo, a Shift-JIS readme, the context menu and the dialog with word
# wrap on. Always on a virtual screen of its own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
# The same pictures on every machine: not the caller's desktop.
enter_wine_session --own-display -- "$@"
bash "$ROOT/scripts/build.sh" vortview >/dev/null

work="$BUILD/screenshots"
# Two values set for one picture each; the prefix's tests must never find them.
trap 'wine reg delete "HKLM\SOFTWARE\Kessendrale\Plugins\VORTANE" /v WordWrap /f >/dev/null 2>&1 || true
      wine reg delete "HKCU\Software\Wine\X11 Driver" /v ClientSideGraphics /f >/dev/null 2>&1 || true' EXIT
rm -rf "$work"
mkdir -p "$work" "$ROOT/docs"
python3 - "$work" <<'PY'
import random, struct, sys
work = sys.argv[1]
lines = ["IPS patch notes, release 1.2", ""]
for i in range(1, 40):
    lines.append("%04d  record at offset 0x%06X, %5d bytes%s" % (i, i * 0x1234, i * 37,
                 "  (run-length)" if i % 5 == 0 else ""))
open(work + "/notes.txt", "wb").write(("\r\n".join(lines) + "\r\n").encode("ascii"))
fr = ["Notes de version en fran\u00e7ais", "",
      "Le c\u0153ur d\u00e9\u00e7u mais l'\u00e2me plut\u00f4t na\u00efve, Lou\u00ffs r\u00eava de crapa\u00fcter",
      "en cano\u00eb au del\u00e0 des \u00eeles, pr\u00e8s du m\u00e4lstr\u00f6m o\u00f9 br\u00fblent les nov\u00e6.", "",
      "\u00c0 l'\u00e9t\u00e9, o\u00f9 est la f\u00eate ? \u00c9l\u00e8ve, \u00e7a suffit !",
      "Fran\u00e7oise a d\u00e9j\u00e0 appliqu\u00e9 le correctif \u00ab\u00a0traduction\u00a0\u00bb \u00e0 la ROM.",
      "Ce fichier est en UTF-16 (petit-boutiste), avec sa signature FF FE."]
open(work + "/francais.txt", "wb").write(b"\xff\xfe" + ("\r\n".join(fr) + "\r\n").encode("utf-16-le"))
# A made-up binary format: a header, a table of offsets, every byte value, then noise.
head = b"VRTN\x01\x00\x1a\x00" + b"Kessendrale ROM index\x00\x00\x00"
table = b"".join(struct.pack("<IHH", 0x1000 * i, i, 0xFFFF - i) for i in range(64))
noise = random.Random(5).randbytes(8192)
open(work + "/index.bin", "wb").write(head + table + bytes(range(256)) * 4 + noise)
# A scene release's .nfo in DOS code page 437: box drawing, shades and a smiley (byte 01).
row = lambda text: "\u2551  " + text.ljust(44) + "\u2551"
art = ["\u2554" + "\u2550" * 46 + "\u2557",
       row("DEMO QUEST (F) - TRADUCTION FRAN\u00c7AISE 1.42"),
       row("\x01  Kessendrale patch crew, 2027"),
       "\u2560" + "\u2550" * 46 + "\u2563",
       row("Taille ....... 64 Kio   Format ...... IPS"),
       row("Menus \u00b7 Dialogues \u00b7 Objets \u00b7 Panneaux"),
       row("Pour la ROM d'origine, non modifi\u00e9e."),
       row("\u2591\u2592\u2593 Merci aux testeurs du marais \u2593\u2592\u2591"),
       "\u255a" + "\u2550" * 46 + "\u255d"]
open(work + "/quete.nfo", "wb").write(("\r\n".join(art) + "\r\n").encode("cp437"))
PY
# The two readmes of the demo collection that show the encodings.
python3 "$ROOT/scripts/make_demo.py" "$work/demo" >/dev/null
cp "$work/demo/ips/Traductions/lisezmoi_42.txt" "$work/lisezmoi.txt"
cp "$work/demo/ips/Traductions/monde_42.txt" "$work/monde.txt"

# Shows one file, waits for its window to be painted and takes that window alone.
shoot() {
    local file="$1" png="$2"
    shift 2
    local title
    title="$(basename "$file") - vortview"
    wine "$BUILD/cross/viewerapp/vortview.exe" --size 760 440 --exit-after 30000 "$@" \
        -- "$(winepath -w "$file")" &
    local pid=$! taken=""
    for _ in $(seq 1 100); do
        if xwd -silent -name "$title" > "$work/shot.xwd" 2>/dev/null; then
            taken=1
            break
        fi
        sleep 0.2
    done
    if [ -z "$taken" ]; then
        echo "screenshots: no window \"$title\"" >&2
        kill "$pid" 2>/dev/null || true
        return 1
    fi
    # Once painted: take it again.
    sleep 1.5
    xwd -silent -name "$title" > "$work/shot.xwd"
    /usr/bin/convert "xwd:$work/shot.xwd" -strip "$ROOT/docs/$png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "docs/$png"
}

# Where a window lies on the screen: X Y WIDTH HEIGHT.
geometry() {
    xwininfo -name "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                               /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}

# The viewer with a window of its own over it (the find box): the part of the screen that
# holds both.
shoot_with_box() {
    local file="$1" png="$2" box="$3"
    shift 3
    local title
    title="$(basename "$file") - vortview"
    wine "$BUILD/cross/viewerapp/vortview.exe" --size 760 440 --exit-after 30000 "$@" \
        -- "$(winepath -w "$file")" >/dev/null &
    local pid=$! seen=""
    for _ in $(seq 1 100); do
        if xwininfo -name "$title" >/dev/null 2>&1 && xwininfo -name "$box" >/dev/null 2>&1; then
            seen=1
            break
        fi
        sleep 0.2
    done
    if [ -z "$seen" ]; then
        echo "screenshots: no window \"$title\" with \"$box\"" >&2
        kill "$pid" 2>/dev/null || true
        return 1
    fi
    sleep 1.5
    local fx fy fw fh bx by bw bh
    read -r fx fy fw fh < <(geometry "$title")
    read -r bx by bw bh < <(geometry "$box")
    local x0=$((fx < bx ? fx : bx)) y0=$((fy < by ? fy : by))
    local x1=$((fx + fw > bx + bw ? fx + fw : bx + bw)) y1=$((fy + fh > by + bh ? fy + fh : by + bh))
    # The root's picture shows the box's area black (its window has a visual of its own): the
    # box is taken alone and laid over it.
    xwd -root -silent > "$work/shot.xwd"
    xwd -silent -name "$box" > "$work/box.xwd"
    /usr/bin/convert "xwd:$work/shot.xwd" "xwd:$work/box.xwd" -geometry "+$bx+$by" -composite \
        -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage -strip "$ROOT/docs/$png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "docs/$png"
}

# The pane's context menu open over a wrapped French readme, in French. Wine under Xvfb draws
# a popup menu to the screen only with its X11 driver's client-side graphics off, and then
# not the control: the menu's part of that picture is laid over the control's picture.
shoot_context_menu() {
    local file="$1" png="$2" key='HKCU\Software\Wine\X11 Driver'
    local title
    title="$(basename "$file") - vortview"
    run_menu() {
        LC_ALL=fr_FR.UTF-8 wine "$BUILD/cross/viewerapp/vortview.exe" --size 760 440 --exit-after 30000 --wrap \
            --select 60 140 --context-menu -- "$(winepath -w "$file")" >/dev/null 2>&1 &
        menu_pid=$!
        for _ in $(seq 1 100); do
            xwininfo -root -tree | grep -q '(has no name): ("vortview.exe"' && break
            sleep 0.2
        done
        sleep 1.5
    }
    run_menu
    read -r fx fy fw fh < <(geometry "$title")
    xwd -root -silent > "$work/view.xwd"
    kill "$menu_pid" 2>/dev/null || true
    wait "$menu_pid" 2>/dev/null || true
    wine reg add "$key" /v ClientSideGraphics /t REG_SZ /d N /f >/dev/null 2>&1
    run_menu
    local menu
    menu="$(xwininfo -root -tree | awk '/\(has no name\): \("vortview.exe"/ {print $1; exit}')"
    read -r mx my mw mh < <(xwininfo -id "$menu" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                                        /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}')
    xwd -root -silent > "$work/menu.xwd"
    kill "$menu_pid" 2>/dev/null || true
    wait "$menu_pid" 2>/dev/null || true
    wine reg delete "$key" /v ClientSideGraphics /f >/dev/null 2>&1 || true
    /usr/bin/convert "xwd:$work/menu.xwd" -crop "${mw}x${mh}+$mx+$my" +repage "$work/menu.png"
    /usr/bin/convert "xwd:$work/view.xwd" "$work/menu.png" -geometry "+$mx+$my" -composite \
        -crop "${fw}x${fh}+$fx+$fy" +repage -strip "$ROOT/docs/$png"
    echo "docs/$png"
}

shoot "$work/notes.txt" viewer-ascii.png --select 150 420
# The find box open, match case off, on an offset typed in small letters: the match selected,
# clear of the box over the top right corner.
shoot_with_box "$work/notes.txt" find.png Find --find 0x00da70
shoot "$work/francais.txt" viewer-unicode.png
shoot "$work/index.bin" viewer-binary.png
shoot "$work/lisezmoi.txt" viewer-utf8.png
cp "$work/demo/ips/Traductions/paragraphes_42.txt" "$work/paragraphes.txt"
shoot "$work/monde.txt" viewer-scripts.png
# A .nfo shows in DOS 437 by itself; a Shift-JIS readme once Japanese is chosen; the pane's
# context menu open over a readme.
shoot "$work/quete.nfo" viewer-nfo437.png
shoot_context_menu "$work/paragraphes.txt" context-menu.png
cp "$work/demo/ips/Traductions/nihongo_42.txt" "$work/nihongo.txt"
shoot "$work/nihongo.txt" viewer-shiftjis.png --encoding 932

# The host and the dialog: the demo run takes them from inside the host.
rm -f "$BUILD/host.png" "$BUILD/dialog.png"
bash "$ROOT/scripts/run.sh" --demo 42 --demo-patch 'Hacks\couleurs_42.ips' >"$work/run.log" 2>&1 || {
    cat "$work/run.log" >&2
    exit 1
}
for name in host dialog; do
    cp "$BUILD/$name.png" "$ROOT/docs/$name.png"
    echo "docs/$name.png"
done
# The dialog once more for each of the two readmes.
for shot in 'lisezmoi_42:dialog-utf8' 'monde_42:dialog-scripts'; do
    rm -f "$BUILD/dialog.png"
    bash "$ROOT/scripts/run.sh" --demo 42 --demo-patch "Traductions\\${shot%%:*}.ips" >"$work/run.log" 2>&1 || {
        cat "$work/run.log" >&2
        exit 1
    }
    cp "$BUILD/dialog.png" "$ROOT/docs/${shot#*:}.png"
    echo "docs/${shot#*:}.png"
done

# The dialog with word wrap on, on a readme written a paragraph per line; the choice is put
# back, since every control of the prefix reads it.
wrap_key='HKLM\SOFTWARE\Kessendrale\Plugins\VORTANE'
wine reg add "$wrap_key" /v WordWrap /t REG_DWORD /d 1 /f >/dev/null 2>&1
rm -f "$BUILD/dialog.png"
bash "$ROOT/scripts/run.sh" --demo 42 --demo-patch 'Traductions\paragraphes_42.ips' >"$work/run.log" 2>&1 || {
    cat "$work/run.log" >&2
    exit 1
}
wine reg delete "$wrap_key" /v WordWrap /f >/dev/null 2>&1 || true
cp "$BUILD/dialog.png" "$ROOT/docs/dialog-wrap.png"
echo "docs/dialog-wrap.png"

# The wrong-ROM box over the dialog: a BPS patch of the demo made for another dump of the ROM.
if bash "$ROOT/scripts/run.sh" --demo 42 --demo-patch 'Traductions\quete_42_autre_dump.bps' >"$work/box.log" 2>&1 ||
   [ ! -f "$BUILD/box.png" ]; then
    echo "screenshots: the wrong-ROM run showed no box" >&2
    cat "$work/box.log" >&2
    exit 1
fi
cp "$BUILD/box.png" "$ROOT/docs/wrong-rom.png"
echo "docs/wrong-rom.png"

# The question before two patches, over the dialog: the demo's translation and the fix made
# for its result, clicked in turn (the second with Ctrl), the fix's readme shown; the driver
# answers yes and the chain is written.
if ! bash "$ROOT/scripts/run.sh" --demo 42 --demo-patch 'Traductions\trad_42_v3.ips|Traductions\trad_42_v3_correctif.bps' \
        >"$work/chain.log" 2>&1 || [ ! -f "$BUILD/box.png" ]; then
    echo "screenshots: the two-patch run did not ask and write" >&2
    cat "$work/chain.log" >&2
    exit 1
fi
cp "$BUILD/box.png" "$ROOT/docs/confirm-chain.png"
echo "docs/confirm-chain.png"
