"""Pixel masks and the few ways the cards paint them.

A mask is a set of (x, y) card pixels. Shapes are cut with PIL's drawing on a
one-bit image, never antialiased, so every painted pixel is a palette index and
the same code gives the same pixels on every run.
"""

from PIL import Image, ImageDraw

from palette import OUTLINE
from sheet_layout import CARD

CARD_W, CARD_H = CARD.width, CARD.height

# Shapes may reach a little past the card while they are built; painting clips them.
_PAD = 32


def _cut(draw_fn):
    img = Image.new("1", (CARD_W + 2 * _PAD, CARD_H + 2 * _PAD), 0)
    draw_fn(ImageDraw.Draw(img))
    w, h = img.size
    data = img.load()
    return {(x - _PAD, y - _PAD) for y in range(h) for x in range(w) if data[x, y]}


def _shifted(points):
    return [(x + _PAD, y + _PAD) for x, y in points]


def ellipse(x0, y0, x1, y1):
    """Filled ellipse in the inclusive box (x0, y0)-(x1, y1)."""
    return _cut(lambda d: d.ellipse((x0 + _PAD, y0 + _PAD, x1 + _PAD, y1 + _PAD), fill=1))


def circle(cx, cy, r):
    return ellipse(cx - r, cy - r, cx + r, cy + r)


def rect(x0, y0, x1, y1):
    return {(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)}


def poly(points):
    return _cut(lambda d: d.polygon(_shifted(points), fill=1, outline=1))


def line(points, width=1):
    """A polyline; with width 1 it is a plain 8-connected pixel line."""
    pts = _shifted(points)

    def draw(d):
        if width == 1:
            d.line(pts, fill=1, width=1)
        else:
            d.line(pts, fill=1, width=width, joint="curve")

    return _cut(draw)


def chord(x0, y0, x1, y1, start, end):
    return _cut(lambda d: d.chord((x0 + _PAD, y0 + _PAD, x1 + _PAD, y1 + _PAD), start, end, fill=1))


def arc(x0, y0, x1, y1, start, end, width=1):
    return _cut(lambda d: d.arc((x0 + _PAD, y0 + _PAD, x1 + _PAD, y1 + _PAD), start, end, fill=1, width=width))


def pieslice(x0, y0, x1, y1, start, end):
    return _cut(lambda d: d.pieslice((x0 + _PAD, y0 + _PAD, x1 + _PAD, y1 + _PAD), start, end, fill=1))


def shift(mask, dx, dy):
    return {(x + dx, y + dy) for x, y in mask}


def mirror_x(mask, axis2):
    """Mirror about the vertical line x = axis2 / 2 (axis2 = x0 + x1 of the pair)."""
    return {(axis2 - x, y) for x, y in mask}


_N4 = ((1, 0), (-1, 0), (0, 1), (0, -1))
_N8 = _N4 + ((1, 1), (1, -1), (-1, 1), (-1, -1))


def edge(mask):
    """The pixels of the mask that touch the outside: a thin one-pixel rim."""
    return {(x, y) for x, y in mask if any((x + dx, y + dy) not in mask for dx, dy in _N4)}


def grow(mask, n8=True):
    """The mask and every pixel next to it."""
    out = set(mask)
    for x, y in mask:
        for dx, dy in (_N8 if n8 else _N4):
            out.add((x + dx, y + dy))
    return out


def from_rows(rows, x0, y0, key):
    """Hand-drawn pixels: each character of rows maps through key to a colour; others are skipped.

    Returns a dict of (x, y) -> colour.
    """
    out = {}
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch in key:
                out[(x0 + i, y0 + j)] = key[ch]
    return out


class Card:
    """One card being painted: a P-mode image of the card's size and colour."""

    def __init__(self, background):
        self.background = background
        self.img = Image.new("P", (CARD_W, CARD_H), background)
        self.px = self.img.load()

    def put(self, x, y, colour):
        if 0 <= x < CARD_W and 0 <= y < CARD_H:
            self.px[x, y] = colour

    def get(self, x, y):
        return self.px[x, y]

    def fill(self, mask, colour):
        for x, y in mask:
            self.put(x, y, colour)

    def paint(self, pixels):
        for (x, y), colour in pixels.items():
            self.put(x, y, colour)

    def blob(self, mask, base, shade=None, light=None, depth=2, light_depth=1, outline=OUTLINE):
        """A solid part lit from the top left: outline rim, a shade band along the
        bottom right and, if given, a light band along the top left."""
        rim = edge(mask)
        inner = mask - rim
        self.fill(inner, base)
        if light is not None:
            lit = {(x, y) for x, y in inner if (x - light_depth, y - light_depth) not in inner}
            self.fill(lit, light)
        if shade is not None:
            dark = {(x, y) for x, y in inner if (x + depth, y + depth) not in inner}
            self.fill(dark, shade)
        if outline is not None:
            self.fill(rim, outline)
        return inner

    def outline_only(self, mask, colour=OUTLINE):
        self.fill(edge(mask), colour)

    def stroke(self, points, colour=OUTLINE, width=1):
        self.fill(line(points, width), colour)


def turned_ellipse(cx, cy, rx, ry, angle_deg, steps=48):
    """An ellipse turned by angle_deg (clockwise on screen, as y points down)."""
    import math
    a = math.radians(angle_deg)
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((round(cx + x * math.cos(a) - y * math.sin(a)),
                    round(cy + x * math.sin(a) + y * math.cos(a))))
    return poly(pts)


def union(*masks):
    out = set()
    for m in masks:
        out |= m
    return out


def hang_line(card, x, y_end, y_start=1):
    """The fishing line, straight down from the top edge to where it holds the catch."""
    card.stroke([(x, y_start), (x, y_end)])


def eye(card, x, y, r=2, white=0, pupil=1, look=(0, 0)):
    """A round eye: white disc, outline, a pupil of about half its size, a glint."""
    m = circle(x, y, r)
    card.fill(m, white)
    card.outline_only(m)
    pr = max(0, r - 2)
    px_, py_ = x + look[0], y + look[1]
    if pr == 0:
        card.put(px_, py_, pupil)
    else:
        card.fill(circle(px_, py_, pr), pupil)
        card.put(px_ - 1, py_ - 1, white)
