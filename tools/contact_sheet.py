#!/usr/bin/python3
"""Draws the README's views of the pictures from the committed files in assets/.

    /usr/bin/python3 tools/contact_sheet.py [ASSETS_DIR [DOCS_DIR]]

docs/contact-sheet.png shows every picture at 3x; docs/window-mockup.png
puts the Idle scene, the calm surf, the fishing line and a ticker line
together the way the window shows them, at 3x as well.
"""

import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools" / "art"))

import sheet_layout  # noqa: E402
from glyph_strip import CELL_H, CELL_W, cell_origin  # noqa: E402

SCALE = 3
GAP = 24
BACKGROUND = (236, 236, 236)
LABEL_INK = (40, 40, 40)

# The window's client area, as the painters lay it out.
CLIENT_W, CLIENT_H = 152, 166
WINDOW_GREEN = (0, 128, 0)
TICKER_CELLS = 14
# The separator's fish, then "はれ ★10時30分" as the message file spells it.
TICKER_SAMPLE = b"^__ \xca\xda ;10+30,"


def label(text):
    font = ImageFont.load_default()
    left, top, right, bottom = font.getbbox(text)
    image = Image.new("RGB", (right + 2, bottom + 2), BACKGROUND)
    ImageDraw.Draw(image).text((1, 1), text, font=font, fill=LABEL_INK)
    return image.resize((image.width * 2, image.height * 2), Image.NEAREST)


def scaled(image):
    return image.resize((image.width * SCALE, image.height * SCALE), Image.NEAREST)


def on_checkers(image, square=4):
    """An RGBA picture over a grey checkerboard, so its transparent pixels show."""
    board = Image.new("RGBA", image.size)
    for y in range(image.height):
        for x in range(image.width):
            light = (x // square + y // square) % 2 == 0
            board.putpixel((x, y), (204, 204, 204, 255) if light else (156, 156, 156, 255))
    board.alpha_composite(image.convert("RGBA"))
    return board.convert("RGB")


def ticker_band(strip, text):
    band = Image.new("RGB", (CELL_W * len(text), CELL_H))
    for i, code in enumerate(text):
        x, y = cell_origin(code)
        band.paste(strip.crop((x, y, x + CELL_W, y + CELL_H)), (CELL_W * i, 0))
    return band


def window_mockup(sheet, strip):
    window = Image.new("RGB", (CLIENT_W, CLIENT_H), WINDOW_GREEN)
    for name in ("Idle", "SurfCalm"):
        cell = sheet_layout.SPRITE_SHEET.cells[name]
        window.paste(sheet.crop((cell.x, cell.y, cell.x + cell.width, cell.y + cell.height)), cell.dest)
    top_x, top_y, bottom_x = sheet_layout.LINES["Idle"]
    ImageDraw.Draw(window).line([(top_x, top_y), (bottom_x, sheet_layout.LINE_BOTTOM_Y)], fill=(0, 0, 0), width=1)
    window.paste(ticker_band(strip, TICKER_SAMPLE[:TICKER_CELLS]), sheet_layout.GLYPH_STRIP.cells["Ascii"].dest)
    return scaled(window)


def stack(items, horizontal):
    """Lays (label, picture) pairs side by side or one under another."""
    tiles = []
    for text, picture in items:
        tag = label(text) if text else Image.new("RGB", (0, 0))
        below = tag.height + 6 if text else 0
        tile = Image.new("RGB", (max(tag.width, picture.width), below + picture.height), BACKGROUND)
        tile.paste(tag, (0, 0))
        tile.paste(picture, (0, below))
        tiles.append(tile)
    if horizontal:
        size = (sum(t.width for t in tiles) + GAP * (len(tiles) - 1), max(t.height for t in tiles))
    else:
        size = (max(t.width for t in tiles), sum(t.height for t in tiles) + GAP * (len(tiles) - 1))
    out = Image.new("RGB", size, BACKGROUND)
    at = 0
    for tile in tiles:
        out.paste(tile, (at, 0) if horizontal else (0, at))
        at += (tile.width if horizontal else tile.height) + GAP
    return out


def contact_sheet(assets):
    def picture(name):
        with Image.open(assets / name) as image:
            image.load()
            return image

    def title(of):
        return f"{of.file}  {of.width} x {of.height}"

    sheets = (sheet_layout.SPRITE_SHEET, sheet_layout.CARD_SHEET, sheet_layout.GLYPH_STRIP)
    sheet, cards, strip = (picture(s.file) for s in sheets)
    icons = [picture(f"icon-{s}.png") for s in (64, 48, 32, 16)]
    top = stack([(title(sheets[0]), scaled(sheet.convert("RGB"))),
                 (title(sheets[1]), scaled(cards.convert("RGB")))], horizontal=True)
    bottom = stack([(f"{title(sheets[2])}: codes A0-DF above, 20-5F below", scaled(strip.convert("RGB")))]
                   + [(f"icon-{i.width}.png", scaled(on_checkers(i))) for i in icons], horizontal=True)
    body = stack([("Pelorin pictures at 3x", top), ("", bottom)], horizontal=False)
    framed = Image.new("RGB", (body.width + 2 * GAP, body.height + 2 * GAP), BACKGROUND)
    framed.paste(body, (GAP, GAP))
    return framed, window_mockup(sheet.convert("RGB"), strip.convert("RGB"))


def main(argv):
    assets = Path(argv[1]) if len(argv) > 1 else ROOT / "assets"
    docs = Path(argv[2]) if len(argv) > 2 else ROOT / "docs"
    docs.mkdir(parents=True, exist_ok=True)
    sheet, mockup = contact_sheet(assets)
    sheet.save(docs / "contact-sheet.png", optimize=True)
    mockup.save(docs / "window-mockup.png", optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
