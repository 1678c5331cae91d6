#!/usr/bin/python3
"""The licences that ship with the Windows program, in the portable zip or
in an installed folder: Pelorin's own, and a notice for every DLL and
program beside it, with the licence texts those notices name and where the
Qt source was had.

    /usr/bin/python3 licences.py ZIP | FOLDER
"""

import re
import sys
import zipfile
from pathlib import Path, PurePosixPath

# Each licence file, and what shows it is the right text.
TEXTS = {
    "LICENSE.txt": ["MIT License", "Copyright (c) 2026 the Pelorin developers"],
    "licenses/README.txt": ["build-qt.sh", "Debian's qt6-base source package"],
    "licenses/LGPL-3.txt": ["GNU LESSER GENERAL PUBLIC LICENSE", "Version 3, 29 June 2007"],
    "licenses/GPL-3.txt": ["GNU GENERAL PUBLIC LICENSE", "Version 3, 29 June 2007"],
    "licenses/Qt-copyright.txt": ["The Qt Company", "LGPL-3"],
    "licenses/Qt-translations-copyright.txt": ["qttranslations", "Qt-1.0 exception"],
    "licenses/GCC-runtime-copyright.txt": ["GCC RUNTIME LIBRARY EXCEPTION", "Version 3.1"],
    "licenses/mingw-w64-copyright.txt": ["winpthreads", "Lockless Inc."],
    "licenses/Pelorin-copyright.txt": ["License: OFL-1.1", "License: Misaki", "SIL OPEN FONT LICENSE"],
    "licenses/FONTS.txt": ["Misaki Gothic", "Noto Sans CJK JP"],
}


def read_zip(path):
    with zipfile.ZipFile(path) as archive:
        return {PurePosixPath(name).relative_to("Pelorin").as_posix(): archive.read(name)
                for name in archive.namelist() if not name.endswith("/")}


def read_folder(path):
    root = Path(path)
    return {p.relative_to(root).as_posix(): p.read_bytes() for p in root.rglob("*") if p.is_file()}


def main(where):
    files = read_zip(where) if where.endswith(".zip") else read_folder(where)
    problems = []
    for name, marks in TEXTS.items():
        data = files.get(name)
        if data is None:
            problems.append(f"no {name}")
            continue
        text = data.decode("utf-8", "replace")
        problems += [f"{name} does not say {mark!r}" for mark in marks if mark not in text]
        if b"\n" in data.replace(b"\r\n", b""):
            problems.append(f"{name} has lines that do not end in CR LF, as Notepad wants them")

    readme = files.get("licenses/README.txt", b"").decode("utf-8", "replace")
    source = re.search(r"qt6-base source package, version (6\.4\.2\+dfsg-\d+)", readme)
    if not source:
        problems.append("the notices do not name the version of Qt's source")
    elif f"qt6-base/{source.group(1).replace('+', '%2B')}/" not in readme:
        problems.append(f"the notices give no address for qt6-base {source.group(1)}")
    # Every program and DLL shipped is named in the notices, by its place
    # beside pelorin.exe.
    program = next((name for name in files if name.rsplit("/", 1)[-1] == "pelorin.exe"), None)
    if program is None:
        problems.append("no pelorin.exe")
    else:
        folder = program[: -len("pelorin.exe")]
        shipped = sorted(name[len(folder):] for name in files
                         if name.startswith(folder) and name.endswith((".dll", ".exe", ".qm")))
        unnamed = [name for name in shipped if name.replace("/", "\\") not in readme]
        # Qt's own Japanese texts, which no Windows folder holds for it.
        if "translations/qtbase_ja.qm" not in shipped:
            problems.append("no translations\\qtbase_ja.qm beside pelorin.exe")
        if unnamed:
            problems.append("the notices do not name " + ", ".join(unnamed))
        if not unnamed:
            print(f"{len(shipped)} programs, DLLs and translations, each named in licenses\\README.txt")
    print("licence files: " + ", ".join(sorted(name for name in files if name in TEXTS)))
    if source:
        print(f"Qt's source: qt6-base {source.group(1)}")
    for problem in problems:
        print("FAIL: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
