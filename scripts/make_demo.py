#!/usr/bin/env python3
"""Generates the demo collection: made-up ROM images, IPS, BPS, UPS and xdelta patches for them
and their readmes (the xdelta patch is made by the xdelta3 program, which the set-up installs).

    python3 scripts/make_demo.py FOLDER

FOLDER/roms     "<number> - <title>.gba", what the host lists
FOLDER/ips      the plug-in's base folder: patches named after ROM numbers, two levels deep
FOLDER/out      the plug-in's output folder, emptied on each run

Nothing copyrighted: every byte is generated here, the same on every run.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import zlib


def ips(records, cut=0):
    """An IPS file; a record is (offset, bytes) or (offset, (count, value)) for a run.
    cut drops that many bytes from the end, which makes a file that fails to parse."""
    out = bytearray(b"PATCH")
    for off, data in records:
        assert 0 <= off < 1 << 24 and off != 0x454F46, "offset not encodable"
        out += off.to_bytes(3, "big")
        if isinstance(data, tuple):
            count, value = data
            assert 0 < count < 1 << 16
            out += b"\0\0" + count.to_bytes(2, "big") + bytes([value])
        else:
            assert 0 < len(data) < 1 << 16
            out += len(data).to_bytes(2, "big") + data
    out += b"EOF"
    return bytes(out[:len(out) - cut] if cut else out)


def apply_ips(image, records):
    """What an IPS file made by ips(records) turns image into."""
    out = bytearray(image)
    for off, data in records:
        data = bytes([data[1]]) * data[0] if isinstance(data, tuple) else data
        if off + len(data) > len(out):
            out += bytes(off + len(data) - len(out))
        out[off:off + len(data)] = data
    return bytes(out)


def xdelta(source, target):
    """A VCDIFF file made by the xdelta3 program (no application header: the same bytes on
    every run, whatever the temporary names)."""
    with tempfile.TemporaryDirectory() as tmp:
        src, tgt, out = (os.path.join(tmp, n) for n in ("source", "target", "patch"))
        for path, data in ((src, source), (tgt, target)):
            with open(path, "wb") as f:
                f.write(data)
        subprocess.run(["xdelta3", "-e", "-9", "-A", "-S", "djw", "-f", "-s", src, tgt, out], check=True)
        with open(out, "rb") as f:
            return f.read()


def number(value):
    """The variable-length number of BPS and UPS."""
    out = bytearray()
    while True:
        x = value & 0x7F
        value >>= 7
        if value == 0:
            return bytes(out + bytes([0x80 | x]))
        out.append(x)
        value -= 1


def footer(body, source, target):
    body += zlib.crc32(source).to_bytes(4, "little") + zlib.crc32(target).to_bytes(4, "little")
    return bytes(body + zlib.crc32(body).to_bytes(4, "little"))


def bps(source, actions):
    """A BPS file from the actions ("source", length), ("data", bytes), ("source_copy", length,
    offset) and ("target_copy", length, offset), offsets absolute; the target is built here."""
    target = bytearray()
    body = bytearray()
    source_rel = target_rel = 0
    for action in actions:
        kind, arg = action[0], action[1]
        length = len(arg) if kind == "data" else arg
        code = ["source", "data", "source_copy", "target_copy"].index(kind)
        body += number((length - 1) << 2 | code)
        if kind == "source":
            target += source[len(target):len(target) + length]
        elif kind == "data":
            body += arg
            target += arg
        else:
            at = action[2]
            rel = at - (source_rel if kind == "source_copy" else target_rel)
            body += number(abs(rel) << 1 | (rel < 0))
            for i in range(length):
                target.append((source if kind == "source_copy" else target)[at + i])
            if kind == "source_copy":
                source_rel = at + length
            else:
                target_rel = at + length
    head = b"BPS1" + number(len(source)) + number(len(target)) + number(0)
    return footer(bytearray(head) + body, source, bytes(target)), bytes(target)


def ups(source, target):
    """A UPS file that turns source into target: one hunk per run of differing bytes."""
    body = bytearray(b"UPS1" + number(len(source)) + number(len(target)))
    at = lambda b, i: b[i] if i < len(b) else 0
    last = i = 0
    n = max(len(source), len(target))
    while i < n:
        if at(source, i) == at(target, i):
            i += 1
            continue
        start = i
        xor = bytearray()
        while i < n and at(source, i) != at(target, i):
            xor.append(at(source, i) ^ at(target, i))
            i += 1
        body += number(start - last) + xor + b"\0"
        last = i + 1
        i += 1
    return footer(body, source, target)


def ascii_text(lines):
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def utf16_text(lines):
    return b"\xff\xfe" + ("\r\n".join(lines) + "\r\n").encode("utf-16-le")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


ROMS = [  # number, title, size
    (7, "Tiny Racer", 32 * 1024),
    (42, "Demo Quest (F)", 64 * 1024),
    (128, "Puzzle Garden", 64 * 1024),
    (311, "Star Courier", 32 * 1024),
    (1024, "Marsh Shadows", 128 * 1024),
]


def make_roms(root):
    rng = random.Random(42)
    images = {}
    for num, title, size in ROMS:
        image = bytearray(rng.getrandbits(8) for _ in range(size))
        image[0xA0:0xAC] = title.upper().encode("ascii")[:12].ljust(12, b"\0")
        images[num] = bytes(image)
        write(os.path.join(root, "roms", f"{num:04d} - {title}.gba"), images[num])
    return images


def make_patches(base, images):
    p = lambda *parts: os.path.join(base, *parts)
    # Base folder: an ASCII readme.
    write(p("0042_titre.ips"), ips([(0xA0, b"QUETE DEMO\0\0")]))
    write(p("0042_titre.txt"), ascii_text([
        "Title patch for Demo Quest (F)", "",
        "Writes the name QUETE DEMO into the cartridge header at 0xA0.",
        "One record, 12 bytes. Apply to the clean image only."]))
    # One level down: the demo's patch, a run-length record and a French readme in UTF-16.
    write(p("Hacks", "couleurs_42.ips"),
          ips([(0x0200, (0x400, 0x1F)), (0x0A00, bytes(range(0x40, 0x80))), (0xA0, b"QUETE COUL.\0")]))
    write(p("Hacks", "couleurs_42.txt"), utf16_text([
        "Couleurs \u00e9clatantes pour Demo Quest", "",
        "Ce correctif r\u00e9\u00e9crit la palette : les for\u00eats sont plus vertes,",
        "les ch\u00e2teaux plus dor\u00e9s, et l'\u00e9cran titre affiche \u00ab\u00a0QUETE COUL.\u00a0\u00bb.", "",
        "\u00c0 appliquer sur la ROM d'origine (64 Kio). D\u00e9j\u00e0 test\u00e9 par Fran\u00e7oise,",
        "qui a trouv\u00e9 \u00e7a tr\u00e8s r\u00e9ussi. Cr\u00e9dits : l'\u00e9quipe du marais.", "",
        "Ce fichier est en UTF-16 (petit-boutiste), avec sa signature FF FE."]))
    write(p("Traductions", "demo_v1.42.ips"),
          ips([(0x100, b"Bonjour le monde"), (0x200, (512, 0x20)), (0x10000, b"fin")]))
    write(p("Traductions", "demo_v1.42.txt"), utf16_text(
        ["Traduction fran\u00e7aise v1.42", "", "La ROM s'allonge de trois octets (\u00ab fin \u00bb).", ""] +
        [f"Ligne {i} : texte de d\u00e9monstration, d\u00e9filement du lecteur." for i in range(1, 400)]))
    # Readmes as people write them today: French in UTF-8 without a signature, and a UTF-16
    # readme in Greek, Cyrillic and Japanese.
    write(p("Traductions", "lisezmoi_42.ips"), ips([(0xA0, b"QUETE UTF8\0\0")]))
    write(p("Traductions", "lisezmoi_42.txt"), ("\r\n".join([
        "Lisez-moi \u2014 traduction de Demo Quest", "",
        "Ce correctif traduit les menus : \u00ab\u00a0Nouvelle partie\u00a0\u00bb, \u00ab\u00a0Param\u00e8tres\u00a0\u00bb,",
        "\u00ab\u00a0Cr\u00e9dits\u00a0\u00bb. Les accents s'affichent enfin : \u00e9\u00e8\u00ea\u00eb \u00e0\u00e2 \u00ee\u00ef \u00f4 \u00f9\u00fb \u00e7 \u0153 \u00e6.", "",
        "Install\u00e9 et test\u00e9 par l'\u00e9quipe du marais ; prix indicatif : 0 \u20ac.",
        "Ce fichier est en UTF-8, sans signature."]) + "\r\n").encode("utf-8"))
    write(p("Traductions", "monde_42.ips"), ips([(0xA0, b"QUETE MONDE\0")]))
    write(p("Traductions", "monde_42.txt"), utf16_text([
        "Demo Quest \u2014 \u03c3\u03b7\u03bc\u03b5\u03b9\u03ce\u03c3\u03b5\u03b9\u03c2 / \u0437\u0430\u043c\u0435\u0442\u043a\u0438 / \u8aac\u660e\u66f8", "",
        "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac : \u0395\u03c6\u03b1\u03c1\u03bc\u03cc\u03b6\u03b5\u03c4\u03b5 \u03c4\u03bf \u03b4\u03b9\u03cc\u03c1\u03b8\u03c9\u03bc\u03b1 \u03c3\u03c4\u03b7\u03bd \u03b1\u03c1\u03c7\u03b9\u03ba\u03ae ROM.",
        "\u0420\u0443\u0441\u0441\u043a\u0438\u0439 : \u041f\u0440\u0438\u043c\u0435\u043d\u044f\u0439\u0442\u0435 \u043f\u0430\u0442\u0447 \u043a \u0438\u0441\u0445\u043e\u0434\u043d\u043e\u043c\u0443 \u043e\u0431\u0440\u0430\u0437\u0443 ROM.",
        "\u65e5\u672c\u8a9e\uff1a\u30d1\u30c3\u30c1\u306f\u30aa\u30ea\u30b8\u30ca\u30eb\u306eROM\u306b\u5f53\u3066\u3066\u304f\u3060\u3055\u3044\u3002", "",
        "UTF-16 (little-endian) with its FF FE signature."]))
    # Two levels down: an old hack, and one that is cut short and fails to parse.
    write(p("Hacks", "Old", "vieux_42_v0.9.ips"), ips([(0x40, b"\x00" * 16), (0x80, (64, 0xFF))]))
    write(p("Hacks", "Old", "vieux_42_v0.9.txt"), ascii_text([
        "Old speed hack, version 0.9", "", "Superseded by the colour patch; kept for reference."]))
    write(p("Hacks", "Old", "casse_42.ips"), ips([(0x300, b"truncated record"), (0x400, b"never here")], cut=9))
    write(p("Hacks", "Old", "casse_42.txt"), ascii_text([
        "Broken download: the file stops in the middle of a record.",
        "Applying it shows the plug-in's parse error and writes nothing."]))
    # Other ROMs.
    write(p("Hacks", "Old", "racer7_turbo.ips"), ips([(0x10, b"\x99" * 8)]))
    write(p("Hacks", "Old", "racer7_turbo.txt"), ascii_text(["Turbo hack for Tiny Racer."]))
    write(p("0128_jardin_fr.ips"), ips([(0xA0, b"JARDIN\0\0\0\0\0\0")]))
    write(p("0128_jardin_fr.txt"), utf16_text(["Puzzle Garden devient \u00ab\u00a0Jardin\u00a0\u00bb.", "",
                                              "Traduction compl\u00e8te des menus."]))

    # BPS and UPS, which carry the CRC32 of the ROM they are made for.
    quest = images[42]
    title = b"QUETE V2 BPS"
    v2, _ = bps(quest, [("source", 0xA0), ("data", title), ("source_copy", 0x1000 - 0xAC, 0xAC),
                        ("data", b"\x1F\x3E"), ("target_copy", 0x3FE, 0x1000),  # a run of the two bytes
                        ("source_copy", len(quest) - 0x1400, 0x1400), ("data", b"Fin de la traduction.")])
    write(p("Traductions", "quete_42_v2.bps"), v2)
    write(p("Traductions", "quete_42_v2.txt"), utf16_text([
        "Traduction fran\u00e7aise v2 de Demo Quest, au format BPS", "",
        "Le fichier BPS porte le CRC32 de la ROM d'origine, celui du r\u00e9sultat et le sien :",
        "le plug-in v\u00e9rifie les trois avant d'\u00e9crire quoi que ce soit.",
        "La ROM s'allonge de 21 octets."]))
    palette = bytearray(quest)
    palette[0x0800:0x0840] = bytes(range(0xC0, 0x100))
    palette[0xA0:0xAC] = b"QUETE UPS\0\0\0"
    write(p("Hacks", "palette_42.ups"), ups(quest, bytes(palette)))
    write(p("Hacks", "palette_42.txt"), ascii_text([
        "Palette hack for Demo Quest, as a UPS patch", "",
        "UPS carries the CRC32 of the input ROM, of the output and of the patch itself;",
        "a wrong ROM is refused with the expected and the actual CRC32."]))
    # Made for another dump of the ROM (the one a user might have): the wrong-ROM box shows.
    other = bytearray(quest)
    other[0x10:0x14] = b"DUMP"
    wrong, _ = bps(bytes(other), [("source", 0xA0), ("data", title), ("source_copy", len(other) - 0xAC, 0xAC)])
    write(p("Traductions", "quete_42_autre_dump.bps"), wrong)
    write(p("Traductions", "quete_42_autre_dump.txt"), ascii_text([
        "Made for another dump of Demo Quest (F).", "",
        "The plug-in compares the ROM's CRC32 and size with the ones this patch expects",
        "and refuses it: nothing is written, nothing is started."]))

    # xdelta, the format of most large hacks: this one moves a block and doubles the ROM with a
    # second world made from the first.
    grown = bytearray(quest)
    grown[0xA0:0xAC] = b"QUETE XDELTA"
    grown[0x4000:0x4800] = quest[0x8000:0x8800]
    second = bytearray(quest)
    second[0x100:0x110] = b"MONDE NUMERO 2\0\0"
    grown += second
    write(p("Hacks", "extension_42.xdelta"), xdelta(quest, bytes(grown)))
    write(p("Hacks", "extension_42.txt"), ascii_text([
        "Extension of Demo Quest, as an xdelta (VCDIFF) patch", "",
        "Doubles the ROM to 128 KiB: a second world after the first one.",
        "Each window of the result carries an Adler-32 checksum; a ROM that is not",
        "the one the patch was made from is refused and nothing is written."]))
    # A chain: a translation and the fix made for its result, applied together in one OK
    # (Ctrl+click the translation, then the fix).
    translation = [(0xA0, b"QUETE TRAD.\0"), (0x2000, b"Nouvelle partie\0Options\0Credits\0")]
    write(p("Traductions", "trad_42_v3.ips"), ips(translation))
    write(p("Traductions", "trad_42_v3.txt"), utf16_text([
        "Traduction fran\u00e7aise v3 de Demo Quest (IPS)", "",
        "Appliquez ensuite le correctif trad_42_v3_correctif.bps, fait pour le r\u00e9sultat",
        "de cette traduction : Ctrl+clic sur les deux patchs, dans cet ordre, puis OK."]))
    translated = apply_ips(quest, translation)
    fix, _ = bps(translated, [("source", 0x2018), ("data", b"Cr\xe9dits\0"),
                              ("source_copy", len(translated) - 0x2020, 0x2020)])
    write(p("Traductions", "trad_42_v3_correctif.bps"), fix)
    write(p("Traductions", "trad_42_v3_correctif.txt"), utf16_text([
        "Correctif de la traduction v3 (BPS)", "",
        "Fait pour la ROM d\u00e9j\u00e0 traduite par trad_42_v3.ips : seul, sur la ROM d'origine,",
        "il est refus\u00e9 (son CRC32 attendu n'est pas celui de la ROM)."]))

    # Readmes as they come: a Japanese one in Shift-JIS (Encoding > Japanese in the pane's
    # menu shows it), and French paragraphs written one per line, which word wrap folds.
    write(p("Traductions", "nihongo_42.ips"), ips([(0xA0, b"QUETE NIHON\0")]))
    write(p("Traductions", "nihongo_42.txt"), ("\r\n".join([
        "\u30c7\u30e2\u30af\u30a8\u30b9\u30c8 \u65e5\u672c\u8a9e\u5316\u30d1\u30c3\u30c1", "",
        "\u3053\u306e\u30d1\u30c3\u30c1\u306f\u30e1\u30cb\u30e5\u30fc\u3068\u4f1a\u8a71\u3092\u65e5\u672c\u8a9e\u306b\u3057\u307e\u3059\u3002",
        "\u30aa\u30ea\u30b8\u30ca\u30eb\u306eROM\uff0864 KiB\uff09\u306b\u5f53\u3066\u3066\u304f\u3060\u3055\u3044\u3002",
        "\uff8a\uff9d\uff76\uff78\uff76\uff80\uff76\uff85\u3082\u8868\u793a\u3067\u304d\u307e\u3059\u3002", "",
        "\u3053\u306e\u30d5\u30a1\u30a4\u30eb\u306f Shift-JIS \u3067\u3059\u3002"]) + "\r\n").encode("cp932"))
    write(p("Traductions", "paragraphes_42.ips"), ips([(0xA0, b"QUETE PARAG\0")]))
    write(p("Traductions", "paragraphes_42.txt"), ("\r\n".join([
        "Traduction de Demo Quest \u2014 notes de version", "",
        "Cette traduction reprend tous les textes du jeu : les menus, les dialogues des villageois, "
        "les descriptions des objets et les panneaux des villes. Les accents s'affichent partout, "
        "y compris dans les noms des personnages (H\u00e9l\u00e8ne, Fran\u00e7ois, No\u00ebl), et les "
        "guillemets fran\u00e7ais entourent les r\u00e9pliques.", "",
        "Appliquez le patch sur la ROM d'origine de 64 Kio. Une ROM d\u00e9j\u00e0 modifi\u00e9e par un autre "
        "correctif peut donner un r\u00e9sultat inattendu : gardez toujours une copie de la ROM "
        "propre, le plug-in \u00e9crit le r\u00e9sultat dans un fichier \u00e0 part et ne touche jamais "
        "\u00e0 l'original.", "",
        "Ce fichier est en UTF-8 sans signature, un paragraphe par ligne : le retour automatique "
        "\u00e0 la ligne du volet les plie \u00e0 sa largeur."]) + "\r\n").encode("utf-8"))


def main(root):
    for sub in ("roms", "ips", "out"):
        shutil.rmtree(os.path.join(root, sub), ignore_errors=True)
    images = make_roms(root)
    make_patches(os.path.join(root, "ips"), images)
    os.makedirs(os.path.join(root, "out"), exist_ok=True)
    print(f"demo collection in {root}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_demo.py FOLDER")
    main(sys.argv[1])
