"""The two tall pictures that cover the surf strip too: the fish got away, and the catch."""

import math

import palette as pal
from sheet_layout import TALL
from sprite import background as bg
from sprite import girl as g
from sprite.canvas import Canvas, ellipse, poly, rect, stroke

SIZE = TALL.width  # the pictures are square

LETTERS = {
    "N": ["1...1", "11..1", "1.1.1", "1.1.1", "1..11", "1...1", "1...1"],
    "I": ["11111", "..1..", "..1..", "..1..", "..1..", "..1..", "11111"],
    "C": [".1111", "1....", "1....", "1....", "1....", "1....", ".1111"],
    "E": ["11111", "1....", "1....", "1111.", "1....", "1....", "11111"],
    "A": [".111.", "1...1", "1...1", "11111", "1...1", "1...1", "1...1"],
    "T": ["11111", "..1..", "..1..", "..1..", "..1..", "..1..", "..1.."],
    "H": ["1...1", "1...1", "1...1", "11111", "1...1", "1...1", "1...1"],
    "!": ["..1..", "..1..", "..1..", "..1..", "..1..", ".....", "..1.."],
}

SMALL = {
    "Y": ["1.1", "1.1", ".1.", ".1.", ".1."],
    "A": [".1.", "1.1", "111", "1.1", "1.1"],
    "!": ["1", "1", "1", ".", "1"],
}


def _lettering(c, text, x0, y0, scale=3):
    """Big yellow letters with a dark rim, shaded to the lower right like everything else."""
    mask = set()
    x = x0
    for ch in text:
        rows = LETTERS[ch]
        for j, row in enumerate(rows):
            for i, v in enumerate(row):
                if v == "1":
                    mask |= rect(x + i * scale, y0 + j * scale, x + i * scale + scale - 1, y0 + j * scale + scale - 1)
        x += (len(rows[0]) + 1) * scale + 1
    rim = {(px + dx, py + dy) for px, py in mask for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
    c.fill(rim, pal.OUTLINE)
    for px, py in mask:
        c.set(px, py, pal.KHAKI if (px + 1, py + 1) not in mask else pal.PALE_YELLOW)
    return x


def _small_text(c, text, x0, y0, colour):
    x = x0
    for ch in text:
        c.stamp(x, y0, [r.replace("1", "%x" % colour) for r in SMALL[ch]])
        x += len(SMALL[ch][0]) + 1


def escaped():
    c = Canvas(SIZE, SIZE, pal.SKY)
    for box in ((10, 14, 44, 28), (20, 8, 36, 22), (96, 44, 124, 54), (0, 40, 18, 50)):
        c.fill(ellipse(*box), pal.WHITE)
    c.fill(rect(0, 60, SIZE - 1, SIZE - 1), pal.PERIWINKLE)
    c.hline(0, SIZE - 1, 60, pal.WHITE)
    for x, y, n in ((8, 68, 6), (40, 74, 8), (110, 70, 7), (20, 86, 5), (124, 90, 6), (30, 100, 7), (112, 104, 5)):
        c.hline(x, x + n - 1, y, pal.WHITE)
    # the surf breaking at her feet
    for box in ((-8, 108, 30, 122), (24, 110, 64, 124), (58, 106, 100, 122), (94, 110, 130, 124), (124, 108, 164, 122)):
        c.blob(ellipse(*box), pal.WHITE, shade=pal.LIGHT_GREY, outline=pal.PERIWINKLE)
    for box in ((-12, 120, 50, 160), (40, 124, 112, 164), (100, 118, 170, 160)):
        c.blob(ellipse(*box), pal.GREY, light=pal.LIGHT_GREY)
    for pts in (((20, 140), (26, 144)), ((118, 136), (126, 140)), ((60, 146), (66, 150))):
        c.line(list(pts), pal.OUTLINE)
    # her gear at her feet: the box and the rod laid down with its slack line
    c.blob(rect(14, 114, 44, 136), pal.PERIWINKLE, shade=pal.GREY, light=pal.SKY)
    c.hline(15, 43, 121, pal.OUTLINE)
    c.blob(rect(26, 118, 32, 125), pal.PALE_YELLOW, shade=pal.KHAKI)
    c.line([(96, 146), (150, 120)], pal.OUTLINE)
    c.line([(97, 146), (151, 121)], pal.OUTLINE)
    c.blob(ellipse(104, 136, 112, 144), pal.GREY, light=pal.LIGHT_GREY)
    c.line([(150, 120), (146, 128), (140, 132), (136, 138)], pal.LIGHT_GREY)
    # the girl from behind
    for x in (72, 88):
        c.blob(stroke([(x, 108), (x, 132)], 8), g.SKIN, shade=g.SKIN_SHADE)
        c.blob(rect(x - 5, 131, x + 5, 136), g.SANDAL, light=pal.KHAKI)
    c.blob(poly((62, 92), (98, 92), (104, 112), (56, 112)), g.SKIRT, light=g.SKIRT_LIGHT)
    for x0, x1 in ((70, 68), (80, 80), (90, 92)):
        c.line([(x0, 98), (x1, 110)], pal.OUTLINE)
    c.blob(stroke([(61, 66), (56, 92)], 7), g.SKIN, shade=g.SKIN_SHADE)
    c.blob(stroke([(99, 66), (104, 92)], 7), g.SKIN, shade=g.SKIN_SHADE)
    c.blob(poly((64, 60), (96, 60), (100, 68), (98, 95), (62, 95), (60, 68)), g.SHIRT, shade=g.SHIRT_SHADE)
    c.blob(ellipse(56, 60, 68, 72), g.SHIRT, shade=g.SHIRT_SHADE)
    c.blob(ellipse(92, 60, 104, 72), g.SHIRT, shade=g.SHIRT_SHADE)
    c.blob(poly((66, 58), (94, 58), (94, 78), (66, 78)), g.COLLAR, shade=pal.GREY)
    c.hline(68, 92, 75, pal.WHITE)
    c.blob(ellipse(62, 26, 98, 66) | rect(62, 46, 98, 66), g.HAIR, shade=g.HAIR_SHADE)
    for x in (70, 80, 90):
        c.line([(x, 52), (x, 64)], g.HAIR_SHADE)
    brim = ellipse(50, 26, 110, 40)
    c.blob(brim, pal.PALE_YELLOW, shade=pal.KHAKI)
    crown = ellipse(65, 10, 95, 36) & rect(0, 0, 200, 32)
    c.blob(crown, pal.PALE_YELLOW, shade=pal.KHAKI)
    for x, y in crown:
        if 26 <= y <= 30 and (x - 1, y) in crown and (x + 1, y) in crown:
            c.set(x, y, pal.RED)
    # a bubble with only a small ring of dots: words fail her
    c.blob(ellipse(106, 4, 146, 34) | poly((110, 26), (116, 30), (100, 40)), pal.WHITE, shade=pal.LIGHT_GREY)
    for k in range(8):
        a = k * math.pi / 4
        x, y = round(125 + 8 * math.cos(a)), round(18 + 7 * math.sin(a))
        c.fill(rect(x, y, x + 1, y + 1), pal.OUTLINE)
    return c


def caught():
    c = Canvas(SIZE, SIZE, pal.PINK)
    # the red spiral sun
    pts = []
    for k in range(0, 400):
        t = k / 400 * 5 * math.pi
        r = 1.2 + 1.15 * t
        pts.append((round(126 + r * math.cos(t)), round(40 + r * math.sin(t))))
    c.fill(stroke(pts, 3), pal.RED)
    for k in range(12):
        a = k * math.pi / 6
        c.line([(round(126 + 22 * math.cos(a)), round(40 + 22 * math.sin(a))),
                (round(126 + 26 * math.cos(a)), round(40 + 26 * math.sin(a)))], pal.RED, width=2)
    # the girl, hatless and grinning
    dx, dy = -4, 24
    c.blob(stroke([(68 + dx, 96 + dy), (68 + dx, 128)], 8), g.SKIN, shade=g.SKIN_SHADE)
    c.blob(stroke([(90 + dx, 96 + dy), (92 + dx, 128)], 8), g.SKIN, shade=g.SKIN_SHADE)
    g.skirt(c, dx, dy)
    g.torso(c, dx, dy)
    g.sleeve(c, 65 + dx, 64 + dy)
    g.sleeve(c, 95 + dx, 64 + dy)
    c.blob(stroke([(63 + dx, 68 + dy), (58 + dx, 110)], 7), g.SKIN, shade=g.SKIN_SHADE)
    c.blob(stroke([(97 + dx, 66 + dy), (106, 76), (110, 66)], 7), g.SKIN, shade=g.SKIN_SHADE)
    g.head(c, dx, dy, eyes="shut", mouth="grin", hat=False)
    # thumbs up: a fist with its curled fingers stacked towards us and the thumb standing on
    # top of it, short and thick, so that it cannot pass for a pointing finger
    thumb = stroke([(105, 56), (103, 47)], 7) | ellipse(102, 53, 116, 70)
    c.blob(thumb, g.SKIN, shade=g.SKIN_SHADE)
    for y in (66, 62, 58):
        c.blob(ellipse(106, y - 1, 119, y + 4), g.SKIN, shade=g.SKIN_SHADE)
    c.blob(ellipse(106, 55, 119, 60), g.SKIN, shade=g.SKIN_SHADE)
    for pts in (((120, 50), (124, 46)), ((122, 60), (126, 60)), ((96, 47), (94, 43))):
        c.line(list(pts), pal.OUTLINE)
    # her cheer
    c.blob(ellipse(2, 42, 44, 66) | poly((34, 60), (40, 58), (52, 70)), pal.WHITE, shade=pal.LIGHT_GREY)
    _small_text(c, "YAY!", 12, 50, pal.RED)
    _lettering(c, "NICE", 6, 4)
    _lettering(c, "CATCH!", 6, 126)
    return c
