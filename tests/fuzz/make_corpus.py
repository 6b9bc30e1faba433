#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora under tests/fuzz/corpus/<target>/ (run from anywhere;
the files are committed, so this only needs running again after a change to it)."""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, files):
    folder = os.path.join(HERE, "corpus", target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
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


if __name__ == "__main__":
    write("ips", ips_files())
