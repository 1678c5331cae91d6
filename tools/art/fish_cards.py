"""Draws the fish card sheet: sixteen cards of 144 x 136 in four rows of four, in catalog order.

    /usr/bin/python3 tools/art/fish_cards.py OUT.png [SCALE]

writes the sheet (SCALE > 1 also writes OUT scaled up with nearest neighbour, for looking at).
"""

import os
import sys

_HERE = os.path.dirname(os.path.abspath(__file__))
if _HERE not in sys.path:
    sys.path.insert(0, _HERE)

from PIL import Image  # noqa: E402

from palette import (  # noqa: E402
    flat_palette, OUTLINE, WHITE, PALE_YELLOW, LIGHT_GREEN, ORANGE, PERIWINKLE, SKY, PINK, GREY)

from cards.pixels import Card, CARD_W, CARD_H  # noqa: E402
from cards import lettering  # noqa: E402
from cards.catches import CATCHES  # noqa: E402
from sheet_layout import CARD_SHEET  # noqa: E402

SHEET_W, SHEET_H = CARD_SHEET.width, CARD_SHEET.height

# index: background, name, bracketed note, size, faces (L laughing, F frowning, left to right)
CARDS = [
    (PALE_YELLOW, "人魚さん", None, "1.5m", "LLLL"),
    (LIGHT_GREEN, "ひげおやじ", None, "0.35m", "FFF"),
    (PALE_YELLOW, "半魚人", None, "0.7m", "LF"),
    (PALE_YELLOW, "たいやきくん", None, "0.16m", "L"),
    (LIGHT_GREEN, "うみねこ", None, "0.3m", "LLL"),
    (ORANGE, "ししゃも", "(子持ち)", "0.16m x 4", "L"),
    (PERIWINKLE, "核廃棄物", None, "1.2m", "FFFF"),
    (LIGHT_GREEN, "クリオネ", None, "0.004m", "LLL"),
    (SKY, "フェイスハガー", None, "0.6m", "FFF"),
    (PINK, "ヤリマンボウ", None, "2.3m", "LL"),
    (GREY, "サッコファリンクス", None, "0.9m", "FFL"),
    (PALE_YELLOW, "金魚", None, "0.12m", "LL"),
    (ORANGE, "ワラ人形", "(使用済)", "0.2m", "FF"),
    (PERIWINKLE, "シーラカンス", None, "1.2m", "LLL"),
    (LIGHT_GREEN, "オウムガイ", None, "0.45m", "F"),
    (LIGHT_GREEN, "ウミイグアナ", None, "0.7m", "L"),
]


def _frame(card):
    """The raised tile: light along the top and left, a two-pixel dark edge right and bottom."""
    for x in range(CARD_W):
        card.put(x, 0, WHITE)
    for y in range(CARD_H):
        card.put(0, y, WHITE)
    for y in range(CARD_H):
        card.put(CARD_W - 1, y, OUTLINE)
        card.put(CARD_W - 2, y, OUTLINE)
    for x in range(CARD_W):
        card.put(x, CARD_H - 1, OUTLINE)
        card.put(x, CARD_H - 2, OUTLINE)


def draw_card(index):
    background, name, note, size, faces = CARDS[index]
    card = Card(background)
    CATCHES[index](card)
    lettering.draw_name(card, name, note)
    lettering.draw_size(card, size)
    lettering.draw_faces(card, faces)
    _frame(card)
    return card.img


def build():
    sheet = Image.new("P", (SHEET_W, SHEET_H), 0)
    sheet.putpalette(flat_palette())
    grid = CARD_SHEET.cells["Card"]
    for k in range(grid.columns * grid.rows):
        sheet.paste(draw_card(k), grid.origin(k % grid.columns, k // grid.columns))
    sheet.putpalette(flat_palette())
    return sheet


def main(argv):
    if len(argv) < 2:
        sys.exit("usage: fish_cards.py OUT.png [SCALE]")
    sheet = build()
    sheet.save(argv[1])
    if len(argv) > 2 and int(argv[2]) > 1:
        s = int(argv[2])
        root, ext = os.path.splitext(argv[1])
        sheet.resize((SHEET_W * s, SHEET_H * s), Image.NEAREST).save("%s@%dx%s" % (root, s, ext))


if __name__ == "__main__":
    main(sys.argv)
