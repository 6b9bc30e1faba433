#!/usr/bin/env python3
"""Writes the xdelta tests' fixtures into OUTDIR: source ROMs, targets made from them, patches
of them made by the xdelta3 program (Debian's), and the program's own decode of each patch,
which is what the applier's result is compared with. A few patches are then damaged on
purpose, in ways the program's output cannot show.

    make_xdelta_fixtures.py OUTDIR [XDELTA3]
"""
import os
import struct
import subprocess
import sys
import zlib


def lcg_bytes(n, seed):
    out = bytearray(n)
    x = seed
    for i in range(n):
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF
        out[i] = x >> 24
    return bytes(out)


def text(n, seed):
    """Compressible bytes, as a ROM's script and tables are: the secondary compressors have
    something to do."""
    words = [b"sword", b"potion", b"dungeon", b"quest", b"dragon", b"castle", b"ether", b"gold"]
    out = bytearray()
    i = seed
    while len(out) < n:
        out += b"%s %d; " % (words[(i * 7) % len(words)], (i * 31) % 1000)
        i += 1
    return bytes(out[:n])


def skewed(n, seed):
    """Bytes with no long repeats and a few frequent values: what xdelta3's own matching
    leaves as added data and a Huffman coder still shrinks."""
    alphabet = b"eeeeeeeettttaaaoooinnsshrdlu"
    return bytes(alphabet[b % len(alphabet)] for b in lcg_bytes(n, seed))


def make_source():
    parts = []
    for k in range(8):
        parts.append(lcg_bytes(16 * 1024, k + 1))
        parts.append(text(16 * 1024, k))
    return b"".join(parts)   # 256 KiB


def grow(src):
    t = bytearray(src)
    t[100:110] = b"CHANGED!!!"
    t[40000:40000] = text(5000, 99) + skewed(20000, 3)   # an insertion
    t[150000:150500] = lcg_bytes(500, 77)
    return bytes(t) + skewed(40000, 5) + lcg_bytes(4096, 9)   # past the source's end


def shrink(src):
    t = bytearray(src)
    del t[20000:60000]
    t[5000:5004] = b"\x00\x01\x02\x03"
    t[70000:70000] = skewed(30000, 11)
    return bytes(t[:150000])


def big(src):
    """4 MiB made of copies of the source: a small patch with a large target."""
    t = bytearray()
    for k in range(16):
        piece = bytearray(src)
        piece[k * 1000:k * 1000 + 4] = struct.pack("<I", k)
        t += piece
    return bytes(t)


def huge(image):
    """32 MiB made of copies of a 4 MiB image: a target eight times the ROM it is made from."""
    t = bytearray()
    for k in range(8):
        piece = bytearray(image)
        piece[k * 4096:k * 4096 + 4] = struct.pack("<I", 0xC0DE0000 + k)
        t += piece
    return bytes(t)


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def lzma_dictionary(patch, code):
    """The first LZMA stream's dictionary size set to LZMA2's code for it, its block header's
    CRC32 made right again: the stream decodes as before, into a dictionary of that size."""
    at = patch.find(b"\xfd7zXZ\x00")
    if at < 0:
        raise SystemExit("no LZMA stream in the lzma patch")
    block = at + 12
    size = (patch[block] + 1) * 4
    header = bytearray(patch[block:block + size])
    flags = header[1]
    pos = 2
    if flags & 0x40 or flags & 0x80:
        raise SystemExit("unexpected sizes in the LZMA block header")
    if header[pos] != 0x21 or header[pos + 1] != 1:
        raise SystemExit("the LZMA block's filter is not LZMA2")
    header[pos + 2] = code
    header[-4:] = struct.pack("<I", zlib.crc32(bytes(header[:-4])))
    return patch[:block] + bytes(header) + patch[block + size:]


def vint(v):
    """VCDIFF's variable-length integer: 7 bits a byte, most significant first."""
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def section_past_bound():
    """One window whose data section says 1 GiB and holds 16 bytes: the decoder would have to
    gather it into a buffer of that size."""
    data, inst, addr, tgt = 1 << 30, 1, 0, 16
    body = vint(tgt) + b"\x00" + vint(data) + vint(inst) + vint(addr)
    return b"\xd6\xc3\xc4\x00\x00" + b"\x00" + vint(len(body) + data + inst + addr) + body + b"x" * 16


def main():
    out = sys.argv[1]
    xdelta3 = sys.argv[2] if len(sys.argv) > 2 else "xdelta3"
    os.makedirs(out, exist_ok=True)
    src = make_source()
    source = os.path.join(out, "source.bin")
    write(source, src)
    targets = {"grow": grow(src), "shrink": shrink(src), "big": big(src)}
    targets["huge"] = huge(targets["big"])
    for name, data in targets.items():
        write(os.path.join(out, name + ".target"), data)

    # name: target, options[, ROM other than source.bin]. Windows of 16 KiB: the targets span
    # many of them. xdelta3 3.0.11 cannot decode some of its own FGK patches; windows are
    # chosen where it can, and one where it cannot is kept, whose decoding must fail here as well.
    patches = {}
    for comp in ("none", "lzma", "djw"):
        for t in ("grow", "shrink"):
            patches["%s.%s" % (t, comp)] = (t, ["-S", comp, "-W", "16384"])
    patches["grow.fgk"] = ("grow", ["-S", "fgk", "-W", "262144"])
    patches["shrink.fgk"] = ("shrink", ["-S", "fgk", "-W", "16384"])
    patches["grow.nocheck"] = ("grow", ["-n", "-S", "none", "-W", "16384"])
    patches["big.none"] = ("big", ["-S", "none", "-W", "262144"])
    # big.target as the ROM: its whole 4 MiB within the encoder's source window.
    patches["huge.none"] = ("huge", ["-S", "none", "-W", "8388608", "-B", "8388608"], "big.target")
    for name, (t, opts, *base) in patches.items():
        patch = os.path.join(out, name + ".vcdiff")
        rom = os.path.join(out, base[0]) if base else source
        run(xdelta3, "-e", "-f", "-q", *opts, "-s", rom, os.path.join(out, t + ".target"), patch)
        run(xdelta3, "-d", "-f", "-q", "-s", rom, patch, os.path.join(out, name + ".out"))
    failing = os.path.join(out, "fgk-undecodable.vcdiff")
    run(xdelta3, "-e", "-f", "-q", "-S", "fgk", "-W", "16384", "-s", source, os.path.join(out, "grow.target"), failing)
    if subprocess.run([xdelta3, "-d", "-c", "-q", "-s", source, failing], stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL).returncode == 0:
        raise SystemExit("xdelta3 decodes fgk-undecodable.vcdiff: pick another")

    with open(os.path.join(out, "grow.lzma.vcdiff"), "rb") as f:
        lzma = f.read()
    write(os.path.join(out, "lzma-16mib-dictionary.vcdiff"), lzma_dictionary(lzma, 24))
    write(os.path.join(out, "lzma-huge-dictionary.vcdiff"), lzma_dictionary(lzma, 40))   # 4 GiB - 1
    write(os.path.join(out, "section-past-bound.vcdiff"), section_past_bound())


if __name__ == "__main__":
    main()
