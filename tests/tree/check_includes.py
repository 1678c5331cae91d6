#!/usr/bin/env python3
"""Holds every #include of the program's code to the direction of the layers.

A file may include its own layer and the layers below it; the three middle
layers are siblings and include none of each other, and so are the two front
ends and the window's sound player, front/play. The system's own interfaces
(Qt, the C library's POSIX and Windows headers, sound and X libraries) are for
the runtime, the front ends and the player only, so the logic stays plain C++
that runs anywhere.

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
PLATFORM_HEADER = re.compile(
    r"^(Q|qt|windows\.h|winbase\.h|mmsystem\.h|shlobj\.h|io\.h|unistd\.h|fcntl\.h|dlfcn\.h|"
    r"malloc\.h|sys/|pulse/|canberra|X11/|xcb/)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def layer_of(relative):
    parts = relative.parts
    for depth in (2, 1):
        name = "/".join(parts[:depth])
        if name in LAYERS and len(parts) > depth:
            return name
    return None


def sources(root):
    # Build folders are never entered: they are not the tree's, and tests
    # running beside this one make and remove folders in them.
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(name for name in subfolders
                               if not (folder == str(root) and name.startswith("build"))
                               and name != ".git")
        for name in sorted(files):
            path = pathlib.Path(folder) / name
            if path.suffix in SOURCE_SUFFIXES:
                yield path


def problems(root):
    for path in sources(root):
        relative = path.relative_to(root)
        own = layer_of(relative)
        if own is None:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            where = f"{relative}:{number}"
            if kind == "<":
                if PLATFORM_HEADER.match(name) and own not in PLATFORM_LAYERS:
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


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = list(problems(root))
    for problem in found:
        print(problem)
    if found:
        print(f"{len(found)} include(s) against the direction of the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
