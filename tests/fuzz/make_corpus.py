#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora under tests/fuzz/corpus/<target>/ (run from anywhere;
the files are committed, so this only needs running again after a change to it). Inputs that
once showed a fault are kept beside the seeds as regress-<what>."""
import os
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, files):
    """Replaces the seeds of one target; regression inputs (regress-*) stay."""
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        if not old.startswith("regress-"):
            os.remove(os.path.join(folder, old))
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


# ---- ips: options byte, image size / 64, then the patch ----

def rec(offset, data):
    return struct.pack(">I", offset)[1:] + struct.pack(">H", len(data)) + data


def rle(offset, count, value):
    return struct.pack(">I", offset)[1:] + b"\0\0" + struct.pack(">HB", count, value)


def ips(*records, tail=b""):
    return b"PATCH" + b"".join(records) + b"EOF" + tail


def ips_files():
    patches = {
        "empty": ips(),
        "one-record": ips(rec(0x10, b"hello")),
        "overwrite": ips(rec(0x10, b"abcdef"), rec(0x12, b"XY")),
        "rle": ips(rle(0x20, 8, 0xAA)),
        "rle-zero-count": ips(rle(0x3000, 0, 0x55)),
        "growth": ips(rec(0x4000, b"past the end"), rle(0x5000, 300, 1)),
        "end-of-image": ips(rec(0x3F, b"Z"), rec(0x40, b"W")),
        "long-record": ips(rec(0x100, bytes(range(256)) * 5)),           # 1280 bytes
        "record-1025": ips(rec(0, b"\x01" * 1025), rec(0x800, b"\x02" * 2000)),
        "near-top": ips(rec(0xFFFFF0, b"top"), rle(0xFFFFFF, 0xFFFF, 9)),
        "eof-offset-record": ips(rec(0x454F45, b"just below the marker")),
        "after-eof": ips(rec(1, b"x"), tail=b"junk after the marker" * 4),
        "truncate": ips(rec(0x10, b"cut"), tail=b"\x00\x00\x28"),
        "truncate-grown": ips(rec(0x200, b"grown then cut"), tail=b"\x00\x02\x05"),
        "truncate-past-end": ips(rec(1, b"y"), tail=b"\x01\x00\x00"),
        "trailer-4": ips(rec(2, b"z"), tail=b"\x00\x00\x01\x00"),
        "no-eof": b"PATCH" + rec(0, b"complete but unended"),
        "header-only": b"PATCH",
        "short-header": b"PAT",
    }
    full = b"PATCH" + rec(0x10, b"data") + rle(0x30, 4, 7) + b"EOF"
    # Cut inside each field: header, offset, size, data, rle count, rle value, marker.
    for cut in (3, 7, 9, 11, 16, 19, 20, 22, len(full) - 1):
        patches["cut-%02d" % cut] = full[:cut]
    files = {}
    for i, (name, patch) in enumerate(sorted(patches.items())):
        options = i % 3 | (i % 3) << 2   # log: none, stdout, checking; reads: copied, in place, mixed
        size = (0, 1, 4)[i % 3]      # image bytes / 64 before the patch
        files[name] = bytes([options, size]) + patch
    return files


# ---- bps and ups: options byte, image size / 4, then the patch ----
# Options (see fuzz_checksummed.cpp): 1 patch CRC, 2 source CRC, 4 target CRC, 8 image size
# from the header, 16 the image as the target; the seeds carry right CRCs all the same.

def vli(v):
    out = bytearray()
    while True:
        x = v & 0x7F
        v >>= 7
        if v == 0:
            out.append(0x80 | x)
            return bytes(out)
        out.append(x)
        v -= 1


def footer(body, source, target):
    b = body + struct.pack("<II", zlib.crc32(source), zlib.crc32(target))
    return b + struct.pack("<I", zlib.crc32(b))


def seed_image(size, size_byte):
    return bytes((i * 7 + size_byte) & 0xFF for i in range(size))


class Bps:
    """Actions applied here as they are spelled, so that each seed's target CRC is right."""

    def __init__(self, source, target_size, meta=b""):
        self.source, self.target_size = source, target_size
        self.body = b"BPS1" + vli(len(source)) + vli(target_size) + vli(len(meta)) + meta
        self.out = bytearray()
        self.src_rel = self.tgt_rel = 0

    def cmd(self, n, action):
        self.body += vli((n - 1) << 2 | action)

    def source_read(self, n):
        self.cmd(n, 0)
        self.out += self.source[len(self.out):len(self.out) + n]
        return self

    def target_read(self, data):
        self.cmd(len(data), 1)
        self.body += data
        self.out += data
        return self

    def copy(self, n, offset, action):
        self.cmd(n, action)
        self.body += vli(abs(offset) << 1 | (offset < 0))
        if action == 2:
            self.src_rel += offset
            self.out += self.source[self.src_rel:self.src_rel + n]
            self.src_rel += n
        else:
            self.tgt_rel += offset
            for i in range(n):
                self.out.append(self.out[self.tgt_rel + i])
            self.tgt_rel += n
        return self

    def done(self):
        return footer(self.body, self.source, bytes(self.out))


def ups(source, target):
    body = b"UPS1" + vli(len(source)) + vli(len(target))
    n = max(len(source), len(target))
    at = lambda b, i: b[i] if i < len(b) else 0
    i = last = 0
    while i < n:
        if at(source, i) == at(target, i):
            i += 1
            continue
        start = i
        x = bytearray()
        while i < n and at(source, i) != at(target, i):
            x.append(at(source, i) ^ at(target, i))
            i += 1
        body += vli(start - last) + bytes(x) + b"\0"
        last = i + 1
        i += 1
    return footer(body, source, target)


def checksummed_files(fmt):
    size_byte = 16                       # a 64-byte image
    src = seed_image(64, size_byte)
    files = {}
    if fmt == "bps":
        patches = {
            "source-read": Bps(src, 64).source_read(64),
            "target-read": Bps(src, 8).target_read(b"newbytes"),
            "mixed": Bps(src, 70, b"<meta/>").source_read(10).target_read(b"xyz").copy(20, 30, 2)
                     .copy(17, -40, 2).copy(20, 5, 3),
            "run": Bps(src, 200).target_read(b"\xAA").copy(199, 0, 3),
            "pattern": Bps(src, 100).copy(3, 60, 2).copy(97, 0, 3),
            "shrink": Bps(src, 5).source_read(5),
            "empty-target": Bps(src, 0),
        }
        for name, p in patches.items():
            files[name] = p.done()
        full = files["mixed"]
    else:
        grown = src + b"\x01\x02\x00\x03"
        changed = bytearray(src)
        changed[0] ^= 0xFF
        changed[30:33] = b"abc"
        changed[63] = 0
        files = {
            "same": ups(src, src),
            "changed": ups(src, bytes(changed)),
            "grown": ups(src, grown),
            "shrunk": ups(src, src[:20]),
            "from-nothing": ups(b"", b"\x05\x00\x06"),
        }
        full = files["changed"]
    # Cut inside the body with the footer put back: the fuzzer starts from short actions too.
    for cut in (4, 6, 9, len(full) - 13):
        files["cut-%02d" % cut] = full[:cut] + full[-12:]
    out = {}
    for i, (name, patch) in enumerate(sorted(files.items())):
        options = (0x0F, 0x0F, 0x07, 0x00)[i % 4]
        out[name] = bytes([options, size_byte]) + patch
    # The image posing as the target: the patch's own CRC put right, the source's left wrong.
    out["already-patched"] = bytes([0x11, size_byte]) + full
    # Right CRCs, so that the fuzzer starts inside the actions and hunks from each of these.
    for name, patch in limit_seeds(fmt, src).items():
        out[name] = bytes([0x0F, size_byte]) + patch
    return out


U64 = 2 ** 64 - 1


def limit_seeds(fmt, src):
    """A target of several of the 64 KiB pieces whose CRC32 is taken behind the writes, and
    numbers at the limits of 64 bits where the formats' sums could wrap."""
    if fmt == "ups":
        body = b"UPS1" + vli(64) + vli(64) + vli(1) + b"\x01\x00" + vli(U64) + b"\x00"
        return {"skip-max-after-a-hunk": footer(body, src, src)}
    # 199 bytes, then 190 times a target copy, a source copy and a target read at odd lengths,
    # so that the pieces' edges fall inside actions of every kind.
    n_target = 199 + 190 * (1021 + 37 + 3)
    p = Bps(src, n_target).target_read(bytes(range(1, 200)))
    for i in range(190):
        back = (i * 4099) % (len(p.out) - 1)
        p.copy(1021, back - p.tgt_rel, 3)
        at = (i * 13) % (64 - 37)
        p.copy(37, at - p.src_rel, 2)
        p.target_read(b"x%c" % (i & 0x7F) + b"z")
    header = b"BPS1" + vli(64) + vli(8)
    return {
        "crc-pieces": p.done(),
        "metadata-max": footer(header + vli(U64), src, b""),
        "source-copy-back-max": footer(header + vli(0) + vli(3 << 2 | 2) + vli((2 ** 63 - 1) << 1 | 1), src, b""),
        "target-copy-ahead-max": footer(header + vli(0) + vli(0 << 2 | 0) + vli(6 << 2 | 3) + vli((2 ** 63 - 1) << 1),
                                           src, b""),
    }


# ---- xdelta: options (bit 0: a sink; bits 1-5: pieces shown), image size / 2 (16-bit LE), a patch ----
# Made by the xdelta3 program (Debian's package xdelta3) from the fuzzer's image: the first
# bytes of the pseudo-random block below.

def xdelta_block(n):
    out = bytearray(n)
    x = 1
    for i in range(n):
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF
        out[i] = x >> 24
    return bytes(out)


def skewed(n, seed):
    """Bytes with a few frequent values, that the secondary compressors shrink."""
    alphabet = b"eeeeeeeettttaaaoooinnsshrdlu"
    x = seed
    out = bytearray()
    for _ in range(n):
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF
        out.append(alphabet[(x >> 24) % len(alphabet)])
    return bytes(out)


def xdelta_files():
    xdelta3 = os.environ.get("XDELTA3", "xdelta3")
    small, large = 3000, 70000       # one source block; two (the applier's blocks are 64 KiB)
    block = xdelta_block(large)

    def changed(n):
        t = bytearray(block[:n])
        t[10:14] = b"\x00\x11\x22\x33"
        t[n // 2:n // 2] = skewed(1500, n)
        return bytes(t)

    targets = {
        "changed": (small, changed(small)),
        "grown": (small, block[:small] + skewed(2500, 7)),
        "shrunk": (small, block[100:1200] + block[2000:2600]),
        "across-blocks": (large, block[:20000] + skewed(800, 3) + block[60000:70000] + block[30000:40000]),
        "no-source": (0, skewed(3000, 11)),
    }
    runs = [("none", ["-S", "none"]), ("lzma", ["-S", "lzma"]), ("djw", ["-S", "djw"]), ("fgk", ["-S", "fgk"]),
            ("nocheck", ["-n", "-S", "none"]), ("windows", ["-S", "lzma", "-W", "16384"])]
    files = {}
    with tempfile.TemporaryDirectory() as tmp:
        src_path, tgt_path, out_path = (os.path.join(tmp, n) for n in ("src", "tgt", "out"))
        i = 0
        for tname, (n, target) in sorted(targets.items()):
            with open(src_path, "wb") as f:
                f.write(block[:n])
            with open(tgt_path, "wb") as f:
                f.write(target)
            for rname, opts in runs:
                if tname == "no-source" and rname not in ("none", "lzma"):
                    continue
                source = ["-s", src_path] if n else []
                subprocess.run([xdelta3, "-e", "-f", "-q", "-A=", *opts, *source, tgt_path, out_path], check=True)
                with open(out_path, "rb") as f:
                    patch = f.read()
                # A sink or not; read, or shown in place in pieces of 1, 64 or 2048 bytes.
                options = (i & 1) | ((0, 2 | 0 << 2, 2 | 6 << 2, 2 | 11 << 2)[i % 4])
                files["%s-%s" % (tname, rname)] = bytes([options]) + struct.pack("<H", n // 2) + patch
                i += 1
    return files


# ---- line_table: mode, granularity exponent, rows - 1, binary line length, steps, file ----

LINE_DOWN, LINE_UP, PAGE_DOWN, PAGE_UP, THUMB, POSITION, TOP, BOTTOM, RESIZE = range(9)


def steps(*ops):
    return bytes([len(ops)]) + b"".join(struct.pack(">BH", op, arg) for op, arg in ops)


def line_table_files():
    text = b"".join(b"line %d%s" % (i, (b"\n", b"\r\n", b"\r")[i % 3]) for i in range(60))
    long_line = b"x" * 2100 + b"\r\n" + b"y" * 300 + b"\n"
    wide = b"\xff\xfe" + "first\r\nsecond\nthird\r".encode("utf-16-le") * 20 + b"\x00"
    # Characters of every length, straddling the 2,048-byte piece limit and every small view.
    utf8_line = "\u00e9\u65e5\U0001d11ea".encode("utf-8") * 300
    utf8 = b"\xef\xbb\xbf" + (utf8_line + b"\r\n" + "caf\u00e9\n".encode("utf-8")) * 3
    pairs = b"\xff\xfe" + ("a" + "\U0001d11e" * 700 + "\r\n").encode("utf-16-le") * 3
    # Kana, kanji (trail bytes that are ASCII letters and lead bytes among them), half-width
    # katakana and ASCII, in lines across the piece limit and with ideographic spaces to wrap at.
    # The 2,048-byte limit falls on the trail of a pair in the first line.
    sjis_line = b"abcdefg" + "\u30a2\u6f22\u5b57\uff71 a\u3000\u8868\u30bd".encode("cp932") * 230
    sjis = (sjis_line + b"\r\n" + "\u65e5\u672c\n".encode("cp932")) * 3
    leads = b"\x81" * 40 + b"\x81\x41" * 30 + b"\r\n"
    nfo = bytes(range(1, 256)).replace(b"\n", b"").replace(b"\r", b"") * 3 + b"\r\n" + b"\xc9\xcd\xbb\r\n" * 20
    walk = steps((PAGE_DOWN, 0), (LINE_DOWN, 0), (THUMB, 500), (LINE_UP, 0), (PAGE_UP, 0),
                 (BOTTOM, 0), (POSITION, 30000), (TOP, 0), (THUMB, 999), (RESIZE, 3), (PAGE_DOWN, 0))
    return {
        "ascii-mixed-ends": bytes([0, 5, 9, 80]) + walk + text,
        "ascii-long-line": bytes([0, 9, 4, 80]) + walk + long_line,
        "ascii-tiny-view": bytes([0, 0, 2, 80]) + walk + text[:200],
        "unicode-mark": bytes([1, 4, 7, 80]) + walk + wide,
        "unicode-no-mark-odd": bytes([1, 3, 5, 80]) + walk + wide[2:],
        "binary-80": bytes([2, 6, 9, 80]) + walk + bytes(range(256)) * 4,
        "binary-7": bytes([2, 2, 3, 7]) + walk + bytes(range(100)),
        "binary-no-lines": bytes([2, 2, 3, 0]) + walk + bytes(50),
        "tall-screen": bytes([0, 5, 250, 80]) + walk + text,
        "utf8-mark-long-lines": bytes([3, 6, 5, 80]) + walk + utf8,
        "utf8-no-mark-tiny-view": bytes([3, 1, 3, 80]) + walk + utf8[3:700],
        "unicode-pairs-at-the-limit": bytes([1, 7, 4, 80]) + walk + pairs,
        "shiftjis-long-lines": bytes([4, 9, 5, 80]) + walk + sjis,
        "shiftjis-tiny-view": bytes([4, 1, 3, 80]) + walk + sjis[1:900],
        "shiftjis-wrapped": bytes([4, 8, 6, 0x80 | 40]) + walk + sjis,
        "shiftjis-lead-runs-wrapped": bytes([4, 4, 3, 0x80 | 9]) + walk + leads * 20,
        "oem437-wrapped": bytes([5, 4, 4, 0x80 | 30]) + walk + nfo,
    }


# ---- scroll_mapping: size, position, box, range (0: the file's), step ----

def scroll_mapping_files():
    def case(size, pos, thumb, rng, step):
        return struct.pack("<QqIIH", size - 1, pos + 1, thumb, rng, step - 1)
    return {
        "small": case(100, 50, 500, 0, 1),
        "range-boundary": case(0xA00000, 0x500000, 9999, 0, 7),
        "large": case(0xA00001, 0xA00000, 10000, 0, 1000),
        "beyond-double": case(1 << 61, 1 << 60, 5000, 0, 65535),
        "thumb-past-range": case(5000, 0, 1001, 0, 1),
        "own-range": case(123457, 1, 7, 13, 3),
    }


# ---- output_name and dir_paths: a path, a 0 byte, a name (output_name: a 0, the number) ----

def name_files():
    return {
        "plain": b"C:\\out\0Demo Quest (F)",
        "forbidden": b"out\0a\\b/c:d*e?f\"g<h>i|j\tk\x01",
        "high-bytes": b"\xe9t\xe9\0\x82\xa0\x81\x5c\xff",
        "no-name": b"folder",
        "empty": b"\0",
        "lost-characters": b"C:\\out\0Pok??mon (J)\0" + struct.pack("<i", 42),
        "lost-negative": b"out\0?\0" + struct.pack("<i", -7),
        "number-cut-short": b"out\0a?b\0\x01\x02",
    }


def dir_path_files():
    return {
        "trailing": b"C:\\Patches\\ \t\\\r\n\0name.ips",
        "drive-root": b"C:\\\0x",
        "slashes": b"a/b// \0sub",
        "mixed": b"a\\b/\0c",
        "unc": b"\\\\server\\share\\\0dir",
        "blank-only": b"   \0",
    }


# ---- text_find: options (fold, units, backward), needle length - 1, slice, start, needle, file ----

def find_seed(fold, needle, file, unit2=False, backward=False, slice_size=64, start=0):
    options = fold | (4 if unit2 else 0) | (8 if backward else 0)
    return (bytes([options, len(needle) - 1]) + struct.pack("<HH", slice_size - 1, start)
            + needle + file)


def utf16(text):
    return text.encode("utf-16-le")


def text_find_files():
    summer = "ÉtÉ été".encode("utf-8")
    return {
        "exact-across-slices": find_seed(0, b"two", b"one two three two", slice_size=5),
        "exact-back": find_seed(0, b"two", b"one two three two", backward=True, start=12, slice_size=3),
        "ansi-fold": find_seed(1, "café".encode("cp1252"), "le CAFÉ noir".encode("cp1252"), slice_size=4),
        "utf16-grid": find_seed(0, utf16("AB"), b"x" + utf16("AB") + b"x" + utf16("AB"), unit2=True, slice_size=2),
        "utf16-fold-back": find_seed(2, utf16("αβ"), utf16("ΑΒ αβ ΑΒ"), unit2=True, backward=True,
                                     start=12, slice_size=3),
        "utf8-fold": find_seed(3, "été".encode("utf-8"), summer, slice_size=1, start=1),
        "utf8-trail-first": find_seed(3, b"\xa9", b"a\xc3\x89\xc4\x80", slice_size=1),
        "no-match": find_seed(1, b"zz", b"abc" * 40, slice_size=7),
        # Backward over runs long enough for the many-bytes-a-round scan, a decoy on each side.
        "long-back-exact": find_seed(0, b"needle", b"." * 70 + b"needle" + b"." * 90 + b"nee" + b"." * 40,
                                     backward=True, start=209, slice_size=48),
        "long-back-utf16-fold": find_seed(2, utf16("при"), utf16("." * 50 + "ПРИ" + "." * 60 + "П" + "." * 20),
                                          unit2=True, backward=True, start=272, slice_size=64),
    }


if __name__ == "__main__":
    write("ips", ips_files())
    write("bps", checksummed_files("bps"))
    write("ups", checksummed_files("ups"))
    write("xdelta", xdelta_files())
    write("line_table", line_table_files())
    write("scroll_mapping", scroll_mapping_files())
    write("output_name", name_files())
    write("dir_paths", dir_path_files())
    write("text_find", text_find_files())
