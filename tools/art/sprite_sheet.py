"""The scene sheet: nine scenes, two tall pictures and the small cells that animate them.

Run with an output path to write the sheet for viewing.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

import palette as pal  # noqa: E402
import sheet_layout  # noqa: E402
from sprite import background as bg  # noqa: E402
from sprite import scenes, tall  # noqa: E402


def _at(name, column=0, row=0):
    return sheet_layout.SPRITE_SHEET.cells[name].origin(column, row)


def build():
    sheet = Image.new("P", (sheet_layout.SPRITE_SHEET.width, sheet_layout.SPRITE_SHEET.height), pal.ORANGE)
    sheet.putpalette(pal.flat_palette())

    def put(canvas, at):
        sheet.paste(canvas.img, at)

    drawn = {name: getattr(scenes, name.lower(), scenes.idle)() for name in sheet_layout.SCENE_NAMES}
    for name in sheet_layout.SCENE_NAMES:
        put(drawn[name], _at(name))
    put(tall.escaped(), _at("Escaped"))
    put(tall.caught(), _at("Caught"))

    base = drawn["Idle"]
    gull_a, gull_b = bg.gull_cells(base)
    put(gull_b, _at("GullB"))
    put(gull_a, _at("GullA"))
    dark, lit = bg.lamp_cells(base)
    put(dark, _at("LampDark"))
    put(lit, _at("LampLit"))
    calm, high, low = bg.surf_strips()
    put(calm, _at("SurfCalm"))
    put(high, _at("SurfHigh"))
    put(low, _at("SurfLow"))

    if hasattr(scenes, "snack_cells"):
        icons, mouth_a, mouth_b = scenes.snack_cells()
        columns = sheet_layout.SPRITE_SHEET.cells["SnackIcon"].columns
        for i, icon in enumerate(icons):
            put(icon, _at("SnackIcon", i % columns, i // columns))
        put(mouth_a, _at("MouthA"))
        put(mouth_b, _at("MouthB"))
    return sheet


if __name__ == "__main__":
    build().save(sys.argv[1] if len(sys.argv) > 1 else "SpriteSheet.png", optimize=False)
