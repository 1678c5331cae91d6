"""The scene sheet: nine scenes, two tall pictures and the small cells that animate them.

Run with an output path to write the sheet for viewing.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

import palette as pal  # noqa: E402
from sprite import background as bg  # noqa: E402
from sprite import scenes, tall  # noqa: E402

WIDTH, HEIGHT = 456, 560

SCENE_ORIGINS = {
    "idle": (0, 0), "bite": (152, 0), "tumble": (304, 0),
    "bored": (0, 136), "reel1": (152, 136), "away": (304, 136),
    "snack": (0, 272), "reel2": (152, 272), "reel3": (304, 272),
}
ESCAPED, CAUGHT = (0, 408), (152, 408)
GULL_B, GULL_A = (432, 408), (432, 424)
MOUTH_A, MOUTH_B = (432, 444), (432, 452)
LAMP_DARK, LAMP_LIT = (304, 472), (320, 472)
SURF_CALM, SURF_HIGH, SURF_LOW = (304, 512), (304, 528), (304, 544)


def snack_icon_origin(column, row):
    return 304 + 32 * column, 408 + 32 * row


def build():
    sheet = Image.new("P", (WIDTH, HEIGHT), pal.ORANGE)
    sheet.putpalette(pal.flat_palette())

    def put(canvas, at):
        sheet.paste(canvas.img, at)

    drawn = {name: getattr(scenes, name, scenes.idle)() for name in SCENE_ORIGINS}
    for name, at in SCENE_ORIGINS.items():
        put(drawn[name], at)
    put(tall.escaped(), ESCAPED)
    put(tall.caught(), CAUGHT)

    base = drawn["idle"]
    gull_a, gull_b = bg.gull_cells(base)
    put(gull_b, GULL_B)
    put(gull_a, GULL_A)
    dark, lit = bg.lamp_cells(base)
    put(dark, LAMP_DARK)
    put(lit, LAMP_LIT)
    calm, high, low = bg.surf_strips()
    put(calm, SURF_CALM)
    put(high, SURF_HIGH)
    put(low, SURF_LOW)

    if hasattr(scenes, "snack_cells"):
        icons, mouth_a, mouth_b = scenes.snack_cells()
        for i, icon in enumerate(icons):
            put(icon, snack_icon_origin(i % 4, i // 4))
        put(mouth_a, MOUTH_A)
        put(mouth_b, MOUTH_B)
    return sheet


if __name__ == "__main__":
    build().save(sys.argv[1] if len(sys.argv) > 1 else "SpriteSheet.png", optimize=False)
