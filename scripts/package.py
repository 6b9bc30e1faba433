#!/usr/bin/env python3
"""The user's package: vortane-<version>.zip with the DLL, the French guide and the licence.

    python3 scripts/package.py build DLL DIST      writes DIST/vortane-<version>.zip, prints its path
    python3 scripts/package.py check ZIP DLL DIR   unpacks ZIP into the empty folder DIR and checks it

The version is the DLL's ProductVersion as res/vortane.rc gives it. The guide's source,
docs/LISEZMOI.txt, is UTF-8 with LF; the package holds it in Windows-1252 with CR LF, as a
user's Notepad reads it. The licence (LICENSE, the GNU GPL version 2, ASCII) goes in as
COPYING.txt with CR LF.
"""
import os
import re
import sys
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RC = os.path.join(ROOT, "res", "vortane.rc")
GUIDE = os.path.join(ROOT, "docs", "LISEZMOI.txt")
DLL_NAME = "vortane.dll"
GUIDE_NAME = "LISEZMOI.txt"
LICENSE = os.path.join(ROOT, "LICENSE")
LICENSE_NAME = "COPYING.txt"


def version():
    with open(RC, "rb") as f:
        text = f.read().decode("cp1252")
    m = re.search(r'VALUE\s+"ProductVersion"\s*,\s*"([0-9][0-9.]*)(?:\\0)?"', text)
    if not m:
        sys.exit(f"package: no ProductVersion in {RC}")
    return m.group(1)


def guide_bytes():
    with open(GUIDE, encoding="utf-8") as f:
        text = f.read()
    if "\r" in text:
        sys.exit(f"package: {GUIDE} must use LF line ends (CR LF is made here)")
    # A character that Windows-1252 lacks stops the package instead of becoming '?'.
    return text.replace("\n", "\r\n").encode("cp1252")


def license_bytes():
    with open(LICENSE, "rb") as f:
        return f.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def build(dll, dist):
    os.makedirs(dist, exist_ok=True)
    path = os.path.join(dist, f"vortane-{version()}.zip")
    tmp = path + ".tmp"
    with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as z:
        z.write(dll, DLL_NAME)
        z.writestr(GUIDE_NAME, guide_bytes())
        z.writestr(LICENSE_NAME, license_bytes())
    os.replace(tmp, path)
    print(path)


def check(zip_path, dll, folder):
    """What a user who unpacks the zip gets; exits non-zero with every fault found."""
    faults = []
    expected_name = f"vortane-{version()}.zip"
    if os.path.basename(zip_path) != expected_name:
        faults.append(f"named {os.path.basename(zip_path)}, not {expected_name}")
    with zipfile.ZipFile(zip_path) as z:
        bad = z.testzip()
        if bad:
            faults.append(f"{bad}: CRC mismatch in the zip")
        names = sorted(z.namelist())
        if names != sorted([DLL_NAME, GUIDE_NAME, LICENSE_NAME]):
            faults.append(f"holds {names}, not {DLL_NAME}, {GUIDE_NAME} and {LICENSE_NAME} alone")
        if os.listdir(folder):
            faults.append(f"{folder} is not empty")
        z.extractall(folder)
    unpacked = os.path.join(folder, DLL_NAME)
    if os.path.isfile(unpacked):
        with open(unpacked, "rb") as a, open(dll, "rb") as b:
            if a.read() != b.read():
                faults.append(f"its {DLL_NAME} differs from {dll}")
    guide = os.path.join(folder, GUIDE_NAME)
    if os.path.isfile(guide):
        data = open(guide, "rb").read()
        if data.replace(b"\r\n", b"").count(b"\n") or data.replace(b"\r\n", b"").count(b"\r"):
            faults.append(f"{GUIDE_NAME} has a line end that is not CR LF")
        try:
            text = data.decode("cp1252")
        except UnicodeDecodeError as e:
            faults.append(f"{GUIDE_NAME} is not Windows-1252: {e}")
            text = ""
        if b"\xc3" in data:
            faults.append(f"{GUIDE_NAME} holds UTF-8 sequences")
        # The settings key whole on one line, so that it can be copied; a message as its box shows it.
        for needle in ("HKEY_LOCAL_MACHINE\\SOFTWARE\\Kessendrale\\Plugins\\VORTANE", "IPSBasePath", "OutputPath",
                       "Erreur sur le parse du fichier \u00ab chemin du patch \u00bb. Fichier incorrect?", "GPL"):
            if needle not in text:
                faults.append(f"{GUIDE_NAME} does not mention {needle!r}")
        # The guide speaks to users: a message's blanks are named, never printf's conversions.
        for m in re.finditer(r"%[-+0-9.]*(?:ll|l|I64)?[sduxX]", text):
            faults.append(f"{GUIDE_NAME} holds the placeholder {m.group(0)!r}")
    licence = os.path.join(folder, LICENSE_NAME)
    if os.path.isfile(licence):
        data = open(licence, "rb").read()
        if b"GNU GENERAL PUBLIC LICENSE" not in data or b"Version 2" not in data:
            faults.append(f"{LICENSE_NAME} is not the GNU GPL version 2")
    for f in faults:
        print(f"package check: {f}", file=sys.stderr)
    if faults:
        sys.exit(1)
    print(f"package check: {zip_path} holds the tested {DLL_NAME}, {GUIDE_NAME} and {LICENSE_NAME}")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "build":
        build(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 5 and sys.argv[1] == "check":
        check(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)
