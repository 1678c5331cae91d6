#!/usr/bin/python3
"""What Explorer's Properties and Task Manager read from the shipped programs
and the installer: their version resources, and the installer's manifest,
which must let it run without an administrator.

    /usr/bin/python3 version_resource.py ZIP SETUP_EXE VERSION
"""

import sys
import zipfile

try:
    import pefile
except ImportError:
    print("skipped: python3-pefile is not installed")
    sys.exit(77)

RT_MANIFEST = 24


def strings(pe):
    found = {}
    for info in getattr(pe, "FileInfo", None) or []:
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                found.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return found


def fixed_version(pe):
    fixed = pe.VS_FIXEDFILEINFO[0]
    return (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
            fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)


def manifest(pe):
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != RT_MANIFEST:
            continue
        for name in kind.directory.entries:
            for language in name.directory.entries:
                data = language.data.struct
                return pe.get_data(data.OffsetToData, data.Size).decode("utf-8", "replace")
    return ""


def check(label, data, expected, numeric, problems):
    pe = pefile.PE(data=data)
    found = strings(pe)
    if not found:
        problems.append(f"{label} has no version resource")
        return pe
    for key, value in expected.items():
        got = found.get(key)
        ok = value(got) if callable(value) else got == value
        if not ok:
            problems.append(f"{label}: {key} is {got!r}, not {getattr(value, 'text', value)!r}")
    if fixed_version(pe) != numeric:
        problems.append(f"{label}: the fixed file version is {fixed_version(pe)}, not {numeric}")
    print(f"{label}: " + ", ".join(f"{k} {found.get(k)!r}" for k in
                                   ("ProductName", "FileDescription", "FileVersion", "LegalCopyright")))
    return pe


def containing(text):
    test = lambda got: got is not None and text in got  # noqa: E731
    test.text = f"... {text} ..."
    return test


def main(zip_path, setup_path, version):
    numeric = tuple(int(part) for part in version.split(".")) + (0,)
    common = {"ProductName": "Pelorin", "ProductVersion": version, "FileVersion": version + ".0",
              "CompanyName": "The Pelorin developers", "LegalCopyright": containing("the Pelorin developers")}
    programs = {
        "pelorin.exe": "Pelorin",
        "pelorin-sim.exe": "Pelorin's scenario runner and message file checker",
    }
    problems = []
    with zipfile.ZipFile(zip_path) as archive:
        for program, description in programs.items():
            data = archive.read(f"Pelorin/{program}")
            check(program, data, {**common, "FileDescription": description, "OriginalFilename": program},
                  numeric, problems)
    with open(setup_path, "rb") as setup:
        pe = check("the installer", setup.read(),
                   {**common, "FileDescription": f"Pelorin {version} Setup"}, numeric, problems)
    text = manifest(pe)
    if 'level="asInvoker"' not in text:
        problems.append("the installer's manifest does not run it as the user who starts it: " + text)
    else:
        print("the installer runs as the user who starts it (asInvoker)")
    for problem in problems:
        print("FAIL: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
