"""The girl, her hat, stool and rod, drawn part by part so every pose shares her proportions.

All coordinates are those of the seated pose; a pose moves a part by an offset.
Her colours: orange hair, white sailor shirt with a blue collar, red skirt, brown sandals.
"""

import palette as pal
from sprite.canvas import ellipse, poly, rect, stroke, shift, edge

HAIR, HAIR_SHADE = pal.ORANGE, pal.BROWN
SHIRT, SHIRT_SHADE = pal.WHITE, pal.LIGHT_GREY
COLLAR = pal.PERIWINKLE
SKIRT, SKIRT_LIGHT = pal.RED, pal.SALMON
SKIN, SKIN_SHADE = pal.SKIN, pal.SALMON
SANDAL = pal.BROWN

EYES = {
    "shut": ([".11.", "1..1"], 0),
    "open": ([".11.", "1011", "1111", ".11."], -1),
    "wide": ([".11.", "1001", "1011", "1111", ".11."], -2),
    "sulk": (["1111", ".11."], 0),
    "left": ([".11.", "1101", "1111", ".11."], -1),
    "squeeze": ([], -1),
    "squeeze_l": (["11..", "..11", "11.."], -1),
    "squeeze_r": (["..11", "11..", "..11"], -1),
}

MOUTHS = {
    "laugh": ["111111", "177771", ".1771.", "..11.."],
    "o": [".11.", "1771", "1771", ".11."],
    "pout": [".11.", "1..1"],
    "flat": ["1111"],
    "teeth": ["111111", "100001", "177771", ".1111."],
    "grin": ["1111111", "1000001", ".17771.", "..111.."],
}


def _paint_over(c, mask, colour, border_on):
    """Fill a part lying over another and outline it only where it meets colours of border_on."""
    for x, y in mask:
        c.set(x, y, colour)
    for x, y in mask:
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if (nx, ny) not in mask and c.inside(nx, ny) and c.get(nx, ny) in border_on:
                c.set(x, y, pal.OUTLINE)
                break


def head(c, dx=0, dy=0, eyes="shut", mouth="laugh", blush=True, hat=True, hat_dy=0, hat_dx=0):
    sh = lambda m: shift(m, dx, dy)
    hair = ellipse(62, 18, 98, 58) | poly((61, 36), (99, 36), (100, 61), (94, 62), (66, 62), (60, 61))
    c.blob(sh(hair), HAIR, shade=HAIR_SHADE)
    face = ellipse(65, 27, 95, 56)
    c.blob(sh(face), SKIN, shade=SKIN_SHADE)
    bangs = poly((64, 22), (96, 22), (96, 37), (93, 34), (89, 37), (85, 33), (81, 36),
                 (77, 33), (73, 37), (69, 34), (65, 37), (64, 38)) & ellipse(62, 18, 98, 58)
    _paint_over(c, sh(bangs), HAIR, (SKIN, SKIN_SHADE))
    for x, y in ((70, 28), (71, 28), (72, 29), (84, 27), (85, 27), (86, 28)):
        c.set(x + dx, y + dy, pal.PALE_YELLOW)
    rows, ey = EYES[eyes]
    if eyes.startswith("squeeze"):
        c.stamp(69 + dx, 40 + dy + ey, EYES["squeeze_l"][0])
        c.stamp(87 + dx, 40 + dy + ey, EYES["squeeze_r"][0])
    else:
        c.stamp(69 + dx, 40 + dy + ey, rows)
        c.stamp(87 + dx, 40 + dy + ey, rows)
    if blush:
        for x0 in (66, 90):
            c.hline(x0 + dx, x0 + 3 + dx, 45 + dy, pal.SALMON)
    if mouth:
        m = MOUTHS[mouth]
        c.stamp(80 - len(m[0]) // 2 + dx, 46 + dy, m)
    if hat:
        straw_hat(c, dx + hat_dx, dy + hat_dy)


def straw_hat(c, dx=0, dy=0, flat=False):
    brim = ellipse(52, 19, 108, 31) if not flat else ellipse(52, 21, 108, 30)
    c.blob(shift(brim, dx, dy), pal.PALE_YELLOW, shade=pal.KHAKI)
    crown = ellipse(65, 3, 95, 29) & rect(0, 0, 200, 25)
    crown = shift(crown, dx, dy)
    c.blob(crown, pal.PALE_YELLOW, shade=pal.KHAKI)
    inner = crown - edge(crown, c)
    for x, y in inner:
        if 19 + dy <= y <= 23 + dy:
            c.set(x, y, pal.RED)
    for x, y in ((72, 8), (73, 7), (74, 7), (75, 6)):
        c.set(x + dx, y + dy, pal.WHITE)


def torso(c, dx=0, dy=0):
    sh = lambda m: shift(m, dx, dy)
    c.blob(sh(rect(76, 52, 84, 61)), SKIN, shade=SKIN_SHADE)
    shirt = poly((67, 58), (93, 58), (99, 66), (97, 86), (63, 86), (61, 66))
    c.blob(sh(shirt), SHIRT, shade=SHIRT_SHADE)
    collar = poly((66, 58), (94, 58), (92, 64), (80, 72), (68, 64))
    c.blob(sh(collar), COLLAR, shade=pal.GREY)
    c.blob(sh(poly((76, 58), (84, 58), (80, 66))), SKIN)
    c.blob(sh(poly((76, 66), (84, 66), (82, 72), (80, 70), (78, 72))), pal.RED)


def skirt(c, dx=0, dy=0):
    s = shift(poly((62, 82), (98, 82), (103, 97), (57, 97)), dx, dy)
    c.blob(s, SKIRT, light=SKIRT_LIGHT)
    for x0, x1 in ((70, 68), (80, 80), (90, 92)):
        c.line([(x0 + dx, 88 + dy), (x1 + dx, 95 + dy)], pal.OUTLINE)


def legs(c, dx=0, dy=0):
    for top, bottom in (((71, 95), (70, 113)), ((89, 95), (90, 113))):
        c.blob(shift(stroke([top, bottom], 8), dx, dy), SKIN, shade=SKIN_SHADE)
    for x0 in (63, 84):
        sandal(c, x0 + dx, 111 + dy)


def sandal(c, x0, y0, flip=False):
    c.blob(ellipse(x0, y0 + 3, x0 + 13, y0 + 10), SANDAL, light=pal.KHAKI)
    c.blob(ellipse(x0 + 1, y0, x0 + 12, y0 + 7), SKIN, shade=SKIN_SHADE)
    c.hline(x0 + 2, x0 + 11, y0 + 4, SANDAL)


def stool(c, dx=0, dy=0):
    for a, b in (((59, 93), (101, 122)), ((101, 93), (59, 122))):
        c.blob(shift(stroke([a, b], 4), dx, dy), pal.LIGHT_GREY, shade=pal.GREY)
    c.blob(shift(rect(54, 90, 106, 95), dx, dy), pal.GREEN, light=pal.LIGHT_GREEN)


def sleeve(c, cx, cy):
    c.blob(ellipse(cx - 7, cy - 7, cx + 7, cy + 7), SHIRT, shade=SHIRT_SHADE)


def arm(c, points, width=7):
    c.blob(stroke(points, width), SKIN, shade=SKIN_SHADE)


def hand(c, x0, y0, x1, y1):
    c.blob(ellipse(x0, y0, x1, y1), SKIN, shade=SKIN_SHADE)


def rod(c, points, thick_from=None, reel=None):
    """The rod as a one-pixel near-black polyline from its tip; thicker towards the grip."""
    c.line(points, pal.OUTLINE)
    if thick_from is not None:
        pts = points[thick_from:]
        c.line([(x + 1, y) for x, y in pts], pal.OUTLINE)
    if reel is not None:
        rx, ry = reel
        c.blob(ellipse(rx - 4, ry - 4, rx + 4, ry + 4), pal.GREY, light=pal.LIGHT_GREY)
        c.set(rx, ry, pal.OUTLINE)
