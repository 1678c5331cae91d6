"""Where every cell of the three sheets lies, and where the program paints it.

The one place these numbers are written: the drawing modules cut and place
their cells by them, and make_art.py writes them out as SheetLayout.json
beside the pictures, which the C++ build turns into a header and the art
tests read. Coordinates in a scene are those of the window, whose top left
the scene pictures cover.
"""

import json
from dataclasses import dataclass


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    width: int
    height: int


@dataclass(frozen=True)
class Cell:
    """A picture cut from its sheet at (x, y) and painted with its top left at dest.

    With several columns or rows it is a grid of such cells side by side, row
    after row; first_code is the character code of a glyph row's first cell.
    """

    x: int
    y: int
    width: int
    height: int
    dest: tuple
    columns: int = 1
    rows: int = 1
    first_code: int = None

    def origin(self, column=0, row=0):
        return self.x + column * self.width, self.y + row * self.height


@dataclass(frozen=True)
class Sheet:
    file: str
    width: int
    height: int
    cells: dict
    regions: dict


def _cell(x, y, place, **grid):
    return Cell(x, y, place.width, place.height, (place.x, place.y), **grid)


# The window's parts that the pictures fill.
SCENE = Rect(0, 0, 152, 136)
TALL = Rect(0, 0, 152, 152)  # covers the surf strip too
SURF = Rect(0, SCENE.height, 152, 16)
CARD = Rect(4, 4, 144, 136)
TICKER = Rect(6, 153, 10, 12)  # the band's first cell; the others follow to the right

# What every scene keeps in the same place, so that the small cells painted
# over it join without a seam, and the hot spot that opens the catch log
# lies on the tackle box.
PLACES = {
    "Gulls": Rect(0, 0, 20, 18),
    "Lamp": Rect(131, 35, 16, 16),
    "Mouth": Rect(76, 44, 8, 8),
    "SnackIcon": Rect(79, 47, 32, 32),
    "TackleBox": Rect(0, 88, 33, 33),
}
GULLS, LAMP, MOUTH, SNACK_ICON, TACKLE_BOX = (PLACES[n] for n in PLACES)

SPRITE_SHEET = Sheet("SpriteSheet.png", 456, 560, cells={
    "Idle": _cell(0, 0, SCENE),
    "Bite": _cell(152, 0, SCENE),
    "Tumble": _cell(304, 0, SCENE),
    "Bored": _cell(0, 136, SCENE),
    "Reel1": _cell(152, 136, SCENE),
    "Away": _cell(304, 136, SCENE),
    "Snack": _cell(0, 272, SCENE),
    "Reel2": _cell(152, 272, SCENE),
    "Reel3": _cell(304, 272, SCENE),
    "Escaped": _cell(0, 408, TALL),
    "Caught": _cell(152, 408, TALL),
    "SnackIcon": _cell(304, 408, SNACK_ICON, columns=4, rows=2),
    "GullB": _cell(432, 408, GULLS),
    "GullA": _cell(432, 424, GULLS),
    "MouthA": _cell(432, 444, MOUTH),
    "MouthB": _cell(432, 452, MOUTH),
    "LampDark": _cell(304, 472, LAMP),
    "LampLit": _cell(320, 472, LAMP),
    "SurfCalm": _cell(304, 512, SURF),
    "SurfHigh": _cell(304, 528, SURF),
    "SurfLow": _cell(304, 544, SURF),
}, regions={
    # The small cells above, packed into one square; the rest of it is spare.
    "SmallBlock": Rect(304, 408, 152, 152),
})
SCENE_NAMES = ("Idle", "Bite", "Tumble", "Bored", "Reel1", "Away", "Snack", "Reel2", "Reel3")

# Sixteen cards in catalog order, four to a row.
CARD_SHEET = Sheet("FishCardSheet.png", 576, 544, cells={
    "Card": _cell(0, 0, CARD, columns=4, rows=4),
}, regions={})

# Codes 0xA0..0xDF above, 0x20..0x5F below.
GLYPH_STRIP = Sheet("GlyphStrip.png", 640, 24, cells={
    "Kana": _cell(0, 0, TICKER, columns=64, first_code=0xA0),
    "Ascii": _cell(0, 12, TICKER, columns=64, first_code=0x20),
}, regions={})

SHEETS = {"sprite": SPRITE_SHEET, "card": CARD_SHEET, "glyph": GLYPH_STRIP}

# Where each scene hangs the fishing line: from the rod's tip (top x, top y)
# down to (bottom x, LINE_BOTTOM_Y) in the surf. The scenes she is sitting
# still in share one rod.
LINE_BOTTOM_Y = 152
_RESTING = (32, 0, 24)
LINES = {
    "Idle": _RESTING, "Bored": _RESTING, "Away": _RESTING, "Snack": _RESTING,
    "Bite": (16, 8, 20),
    "Reel1": (51, 2, 24),
    "Reel2": (20, 24, 0),
    "Reel3": (30, 1, 10),
}


def rod_tip(scene):
    top_x, top_y, _ = LINES[scene]
    return top_x, top_y


def _rect_data(rect):
    return {"x": rect.x, "y": rect.y, "width": rect.width, "height": rect.height}


def _cell_data(cell):
    data = {"x": cell.x, "y": cell.y, "width": cell.width, "height": cell.height,
            "destX": cell.dest[0], "destY": cell.dest[1]}
    if cell.columns != 1 or cell.rows != 1:
        data.update(columns=cell.columns, rows=cell.rows)
    if cell.first_code is not None:
        data["firstCode"] = cell.first_code
    return data


ABOUT = ("Written by tools/make_art.py from tools/art/sheet_layout.py: change it there. "
         "A cell is cut from its sheet at x, y, width by height, and painted with its top left "
         "at destX, destY of the window; with columns and rows it is a grid of such cells, "
         "row after row, and firstCode is the character code of a glyph row's first cell. "
         "Places are where every scene keeps a thing; each line hangs from a scene's rod tip "
         "(topX, topY) to (bottomX, bottomY).")


def as_data():
    return {
        "about": ABOUT,
        "sheets": {
            key: {"file": sheet.file, "width": sheet.width, "height": sheet.height,
                  "cells": {name: _cell_data(c) for name, c in sheet.cells.items()},
                  "regions": {name: _rect_data(r) for name, r in sheet.regions.items()}}
            for key, sheet in SHEETS.items()
        },
        "places": {name: _rect_data(r) for name, r in PLACES.items()},
        "lines": {
            "bottomY": LINE_BOTTOM_Y,
            "scenes": {name: {"topX": x, "topY": y, "bottomX": bottom}
                       for name, (x, y, bottom) in LINES.items()},
        },
    }


def _dumps(value, indent=0):
    """JSON with one line for each object of plain values, so that a cell reads as one line."""
    if not isinstance(value, dict) or all(not isinstance(v, dict) for v in value.values()):
        return json.dumps(value, ensure_ascii=False)
    inner = " " * (indent + 2)
    items = [f"{inner}{json.dumps(k)}: {_dumps(v, indent + 2)}" for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def to_json():
    return _dumps(as_data()) + "\n"
