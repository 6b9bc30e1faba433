#!/usr/bin/env python3
"""Generates the demo collection: made-up ROM images, IPS patches for them and readmes.

Nothing copyrighted: every byte is generated here, the same on every run.
"""
import os
import random
import sys


def ips(records):
    out = bytearray(b"PATCH")
    for off, data in records:
        out += off.to_bytes(3, "big")
        if isinstance(data, tuple):  # run-length: (count, value)
            out += b"\0\0" + data[0].to_bytes(2, "big") + bytes([data[1]])
        else:
            out += len(data).to_bytes(2, "big") + data
    return bytes(out + b"EOF")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main(root):
    rng = random.Random(42)
    roms = [(42, "Demo Quest (F)"), (7, "Tiny Racer"), (128, "Puzzle Garden")]
    for number, title in roms:
        image = bytearray(rng.getrandbits(8) for _ in range(64 * 1024))
        image[0xA0:0xAC] = title.upper().encode("ascii")[:12].ljust(12, b"\0")
        write(os.path.join(root, "roms", f"{number:04d} - {title}.gba"), bytes(image))

    base = os.path.join(root, "ips")
    write(os.path.join(base, "0042_titre.ips"), ips([(0xA0, b"QUETE DEMO\0\0")]))
    write(os.path.join(base, "0042_titre.txt"),
          "Titre francis\xe9 pour Demo Quest.\r\nApplique le nom \xab QUETE DEMO \xbb.\r\n".encode("cp1252"))
    write(os.path.join(base, "Traductions", "demo_v1.42.ips"),
          ips([(0x100, b"Bonjour le monde"), (0x200, (512, 0x20)), (0x10000, b"fin")]))
    write(os.path.join(base, "Traductions", "demo_v1.42.txt"),
          ("Traduction fran\xe7aise v1.42\r\n\r\n" + "".join(
              f"Ligne {i}: texte de d\xe9monstration.\r\n" for i in range(1, 400))).encode("cp1252"))
    write(os.path.join(base, "Hacks", "Old", "racer7_turbo.ips"), ips([(0x10, b"\x99" * 8)]))
    write(os.path.join(base, "Hacks", "Old", "racer7_turbo.txt"), b"Turbo hack for Tiny Racer.\n")
    os.makedirs(os.path.join(root, "out"), exist_ok=True)
    print(f"demo collection in {root}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "demo")
