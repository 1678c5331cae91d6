#!/usr/bin/python3
"""Writes every picture of the program into OUTDIR, and SheetLayout.json beside them.

    /usr/bin/python3 tools/make_art.py OUTDIR

The indexed pictures keep their palettes entry for entry: the program copies
their pixels straight into the window, so a reordered or shortened palette
would recolour the scene. Each file is read back after writing to make sure.
The output is deterministic, so the committed copies in assets/ can be
checked against a fresh run. SheetLayout.json says where the cells of the
sheets lie; the C++ build and the art tests read it.
"""

import importlib
import sys
from pathlib import Path

ART = Path(__file__).resolve().parent / "art"
sys.path.insert(0, str(ART))

import sheet_layout  # noqa: E402
from palette import PALETTE  # noqa: E402

GLYPH_PALETTE = [(0, 0, 0), (255, 255, 255)]


class ArtError(Exception):
    pass


def builder(module_name):
    try:
        return importlib.import_module(module_name).build
    except ModuleNotFoundError as err:
        if err.name != module_name:
            raise
        raise ArtError(f"tools/art/{module_name}.py is missing: it must define build()") from None


def palette_of(image):
    flat = image.getpalette() or []
    return [tuple(flat[i:i + 3]) for i in range(0, len(flat), 3)]


def with_exact_palette(image, name, size, colours):
    """The image with exactly `colours` as its palette, or an error saying what is off."""
    if image.mode != "P":
        raise ArtError(f"{name}: mode {image.mode}, expected an indexed (P) image")
    if image.size != size:
        raise ArtError(f"{name}: size {image.size}, expected {size}")
    have = palette_of(image)
    if have[:len(colours)] != colours:
        raise ArtError(f"{name}: palette starts {have[:len(colours)]}, expected {colours}")
    used = [index for _, index in image.getcolors(256)]
    if max(used) >= len(colours):
        raise ArtError(f"{name}: uses palette index {max(used)} beyond the {len(colours)} colours")
    # Entries past the used ones would be written out and widen the file's palette.
    exact = image.copy()
    exact.putpalette([v for rgb in colours for v in rgb])
    return exact


def save_indexed(image, path):
    from PIL import Image

    image.save(path, format="PNG", optimize=False)
    with Image.open(path) as back:
        back.load()
        if back.mode != "P" or palette_of(back) != palette_of(image):
            raise ArtError(f"{path}: the written palette differs from the built one")
        if back.tobytes() != image.tobytes():
            raise ArtError(f"{path}: the written pixels differ from the built ones")


def svg_of(image):
    """Each row's runs of one colour as one rectangle apiece, drawn crisp at any size."""
    width, height = image.size
    rects = []
    for y in range(height):
        x = 0
        while x < width:
            pixel = image.getpixel((x, y))
            run = 1
            while x + run < width and image.getpixel((x + run, y)) == pixel:
                run += 1
            r, g, b, a = pixel
            if a:
                rects.append(f'<rect x="{x}" y="{y}" width="{run}" height="1" fill="#{r:02x}{g:02x}{b:02x}"/>')
            x += run
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {width} {height}" '
            f'width="{width * 4}" height="{height * 4}" shape-rendering="crispEdges">\n'
            + "\n".join(rects) + "\n</svg>\n")


def make(outdir):
    outdir = Path(outdir)
    outdir.mkdir(parents=True, exist_ok=True)
    problems = []

    indexed = [
        (sheet_layout.SPRITE_SHEET, "sprite_sheet", PALETTE),
        (sheet_layout.CARD_SHEET, "fish_cards", PALETTE),
        (sheet_layout.GLYPH_STRIP, "glyph_strip", GLYPH_PALETTE),
    ]
    for sheet, module_name, colours in indexed:
        try:
            size = (sheet.width, sheet.height)
            image = with_exact_palette(builder(module_name)(), sheet.file, size, colours)
            save_indexed(image, outdir / sheet.file)
        except ArtError as err:
            problems.append(str(err))
    (outdir / "SheetLayout.json").write_text(sheet_layout.to_json(), encoding="utf-8")

    try:
        import icon

        images = icon.build()
        for size, image in sorted(images.items()):
            image.save(outdir / f"icon-{size}.png", format="PNG", optimize=False)
        for (state, size), image in sorted(icon.tray_icons().items()):
            image.save(outdir / f"tray-{state}-{size}.png", format="PNG", optimize=False)
        (outdir / "pelorin.ico").write_bytes(icon.ico_bytes())
        # The vector copy is the largest drawing, so that a desktop enlarging
        # it shows the same pixels as the 128 and 256 pixel files.
        (outdir / "pelorin.svg").write_text(svg_of(images[max(icon.MAPS)]), encoding="utf-8")
    except ArtError as err:
        problems.append(str(err))
    return problems


def main(argv):
    if len(argv) != 2:
        print("usage: make_art.py OUTDIR", file=sys.stderr)
        return 2
    problems = make(argv[1])
    for problem in problems:
        print(f"make_art: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
