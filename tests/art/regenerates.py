"""The committed pictures in assets/ and their layout are exactly what tools/make_art.py makes now.

    regenerates.py REPO_ROOT WORK_DIR

Exits 77 (skipped) when PIL or the Misaki font is not installed, since then
the pictures cannot be made here at all.
"""

import shutil
import subprocess
import sys
from pathlib import Path

SKIP = 77
FONT = Path("/usr/share/fonts/truetype/misaki/misaki_gothic.ttf")
INDEXED = ["SpriteSheet.png", "FishCardSheet.png", "GlyphStrip.png"]
RGBA = [f"icon-{size}.png" for size in (16, 32, 48, 64, 128, 256)] + [
    f"tray-{state}-{size}.png" for state in ("plain", "bite", "away") for size in (16, 22, 24, 32)]
ICON = "pelorin.ico"
VECTOR = "pelorin.svg"
LAYOUT = "SheetLayout.json"


def first_difference(a, b, width):
    for i, (p, q) in enumerate(zip(a, b)):
        if p != q:
            return i % width, i // width, p, q
    return None


def compare_images(name, made, kept):
    if (made.mode, made.size) != (kept.mode, kept.size):
        return [f"{name}: made {made.mode} {made.size}, committed {kept.mode} {kept.size}"]
    problems = []
    if made.mode == "P" and made.getpalette() != kept.getpalette():
        problems.append(f"{name}: palette differs: made {made.getpalette()}, committed {kept.getpalette()}")
    made_px, kept_px = list(made.getdata()), list(kept.getdata())
    diff = first_difference(made_px, kept_px, made.width)
    if diff:
        count = sum(p != q for p, q in zip(made_px, kept_px))
        x, y, p, q = diff
        problems.append(f"{name}: {count} pixels differ, first at ({x}, {y}): made {p}, committed {q}")
    return problems


def main(root, work):
    try:
        from PIL import Image
    except ImportError:
        print("skipped: PIL is missing (install the Debian package python3-pil)")
        return SKIP
    if not FONT.exists():
        print(f"skipped: {FONT} is missing (install the Debian package fonts-misaki)")
        return SKIP

    root, work = Path(root), Path(work)
    shutil.rmtree(work, ignore_errors=True)
    run = subprocess.run([sys.executable, str(root / "tools" / "make_art.py"), str(work)])
    if run.returncode != 0:
        print(f"FAIL make_art.py exited with {run.returncode}")
        return 1

    problems = []
    for name in INDEXED + RGBA:
        kept_path = root / "assets" / name
        if not kept_path.exists():
            problems.append(f"{name}: not committed in assets/")
            continue
        with Image.open(work / name) as made, Image.open(kept_path) as kept:
            problems += compare_images(name, made, kept)
    kept_icon = root / "assets" / ICON
    if not kept_icon.exists():
        problems.append(f"{ICON}: not committed in assets/")
    elif (work / ICON).read_bytes() != kept_icon.read_bytes():
        problems.append(f"{ICON}: differs from the one made now")

    for name in (VECTOR, LAYOUT):
        kept = root / "assets" / name
        if not kept.exists():
            problems.append(f"{name}: not committed in assets/")
        elif (work / name).read_bytes() != kept.read_bytes():
            problems.append(f"{name}: differs from the one made now")

    for problem in problems:
        print(f"FAIL {problem}")
    if problems:
        print("run: /usr/bin/python3 tools/make_art.py assets  (and commit the result)")
        return 1
    print(f"all {len(INDEXED + RGBA) + 2} pictures and {LAYOUT} match the generator")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
