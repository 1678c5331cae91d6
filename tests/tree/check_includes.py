#!/usr/bin/env python3
"""Holds every #include of the program's code to the direction of the layers.

A file may include its own layer and the layers below it; the three middle
layers are siblings and include none of each other, and so are the two front
ends and the window's sound player, front/play. The system's own interfaces
(the C library's POSIX and Windows headers, ICU, sound and X libraries) are
for the runtime, the front ends and the player only, so the logic stays plain
C++ that runs anywhere; Qt is for the window, front/qt, alone: no other
folder includes a Qt header, names a Qt type, function or macro in its code,
or links a Qt library in its CMakeLists.txt.

Usage: check_includes.py SOURCE_DIR   (prints FILE:LINE: why, exits 1 on any)
"""

import os
import pathlib
import re
import sys

# Bottom to top. Layers of one rank are siblings.
LAYERS = {
    "runtime": 0,
    "toolkit": 1,
    "game": 2,
    "ticker": 2,
    "catchlog": 2,
    "app": 3,
    "front/pictures": 4,
    "front/qt": 5,
    "front/sim": 5,
    "front/play": 5,
}
PLATFORM_LAYERS = {"runtime", "front/pictures", "front/qt", "front/sim", "front/play"}
QT_LAYERS = {"front/qt"}
QT_HEADER = re.compile(r"^(Q|qt|qpa/)")
PLATFORM_HEADER = re.compile(
    r"^(windows\.h|winbase\.h|mmsystem\.h|shlobj\.h|shellapi\.h|io\.h|unistd\.h|fcntl\.h|"
    r"dlfcn\.h|malloc\.h|sys/|pulse/|canberra|X11/|xcb/|unicode/)")
# Qt's classes (QString), namespace and modules (Qt::, QtCore), macros
# (Q_OBJECT, QT_VERSION), integer types (qint64) and free functions (qDebug).
QT_NAME = re.compile(
    r"\b(Q[A-Z][a-z]\w*|Qt\w*::|Qt[A-Z]\w*|Q_[A-Z_]+\b|QT_[A-Z_]+\b|"
    r"qu?int(8|16|32|64|ptr)\b|qsizetype\b|qreal\b|"
    r"q(Debug|Info|Warning|Critical|Fatal|Rgba?|Red|Green|Blue|Alpha|Gray|Min|Max|Bound|Abs|"
    r"Round|Floor|Ceil|FuzzyCompare|Getenv|EnvironmentVariable\w*|Printable|Utf8Printable|"
    r"AsConst|Exchange)\b)")
QT_CMAKE = re.compile(r"\b(Qt6?::\w+|qt6?_\w+)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def layer_of(relative):
    parts = relative.parts
    for depth in (2, 1):
        name = "/".join(parts[:depth])
        if name in LAYERS and len(parts) > depth:
            return name
    return None


def files(root):
    # Build folders are never entered: they are not the tree's, and tests
    # running beside this one make and remove folders in them.
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = sorted(name for name in subfolders
                               if not (folder == str(root) and name.startswith("build"))
                               and name != ".git")
        for name in sorted(names):
            yield pathlib.Path(folder) / name


def code_only(text):
    """The C++ text with its comments and literals blanked, lines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == "R" and text.startswith('"', i + 1) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if open_paren < 0 or end < 0 else end + len(delimiter) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            end = min(j + 1, n)
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        else:
            out.append(c)
            i += 1
    return "".join(out)


def source_problems(path, relative, own):
    text = path.read_text(encoding="utf-8")
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        kind, name = match.groups()
        where = f"{relative}:{number}"
        if kind == "<":
            if QT_HEADER.match(name) and own not in QT_LAYERS:
                yield f"{where}: {own}/ includes the Qt header <{name}>; only front/qt may"
            elif PLATFORM_HEADER.match(name) and own not in PLATFORM_LAYERS:
                yield f"{where}: {own}/ includes the platform header <{name}>; only the runtime and the front ends may"
            continue
        target = layer_of(pathlib.PurePosixPath(name))
        if target is None:
            if not (path.parent / name).exists():
                yield f'{where}: "{name}" is no file of a layer'
            continue
        if target == own:
            continue
        if LAYERS[target] > LAYERS[own]:
            yield f'{where}: {own}/ includes "{name}" from {target}/, a layer above it'
        elif LAYERS[target] == LAYERS[own]:
            yield f'{where}: {own}/ includes "{name}" from its sibling {target}/'
    if own in QT_LAYERS:
        return
    for number, line in enumerate(code_only(text).splitlines(), 1):
        if INCLUDE.match(line):
            continue
        for name in dict.fromkeys(match.group(0) for match in QT_NAME.finditer(line)):
            yield f"{relative}:{number}: {own}/ uses the Qt name {name}; only front/qt may"


def cmake_problems(path, relative, own):
    if own in QT_LAYERS:
        return
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        code = line.split("#", 1)[0]
        for match in QT_CMAKE.finditer(code):
            yield f"{relative}:{number}: {own}/ builds with Qt ({match.group(0)}); only front/qt may"


def problems(root):
    for path in files(root):
        relative = path.relative_to(root)
        own = layer_of(relative)
        if own is None:
            continue
        if path.suffix in SOURCE_SUFFIXES:
            yield from source_problems(path, relative, own)
        elif path.name == "CMakeLists.txt" or path.suffix == ".cmake":
            yield from cmake_problems(path, relative, own)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = list(problems(root))
    for problem in found:
        print(problem)
    if found:
        print(f"{len(found)} include(s) or name(s) against the direction of the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
