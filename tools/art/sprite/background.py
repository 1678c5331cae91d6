"""The seaside that every scene shares, the rocks of the surf strips and the ambient cells."""

import palette as pal
from sheet_layout import GULLS, LAMP, SCENE, SURF, TACKLE_BOX
from sprite.canvas import Canvas, ellipse, poly, rect, stroke, edge

W, H = SCENE.width, SCENE.height
HORIZON = 66


def _clouds(c):
    for box in ((22, 18, 54, 32), (30, 12, 46, 26), (40, 20, 60, 31),
                (0, 42, 22, 52), (6, 38, 18, 48), (38, 48, 56, 56)):
        c.fill(ellipse(*box), pal.WHITE)


def _sea(c):
    c.fill(rect(0, HORIZON, W - 1, H - 1), pal.PERIWINKLE)
    c.hline(0, W - 1, HORIZON, pal.WHITE)
    streaks = ((6, 72, 6), (40, 70, 8), (84, 74, 5), (22, 80, 7), (60, 84, 6),
               (4, 92, 5), (44, 96, 7), (92, 88, 6), (36, 106, 5), (52, 78, 4),
               (14, 100, 4), (96, 102, 5), (70, 108, 6), (40, 112, 4))
    for x, y, n in streaks:
        c.hline(x, x + n - 1, y, pal.WHITE)


def _lighthouse(c):
    cliff = poly((104, 136), (108, 112), (113, 98), (116, 88), (122, 80), (130, 77),
                 (152, 76), (152, 136))
    c.blob(cliff, pal.BROWN, shade=None, light=pal.KHAKI)
    # strata of the cliff face
    for pts in (((114, 100), (122, 96), (130, 97)), ((110, 112), (120, 108), (128, 110)),
                ((124, 90), (134, 88), (142, 89)), ((132, 104), (142, 101), (150, 102))):
        c.line(pts, pal.KHAKI)
    grass = poly((115, 88), (119, 82), (126, 77), (152, 75), (152, 82), (140, 83),
                 (134, 86), (126, 85), (120, 88))
    c.blob(grass, pal.GREEN, light=pal.LIGHT_GREEN)
    # the tower narrows upwards
    tower = poly((134, 49), (143, 49), (146, 80), (131, 80))
    c.blob(tower, pal.WHITE, shade=pal.LIGHT_GREY)
    for y0, y1 in ((56, 61), (68, 73)):
        band = {p for p in tower if y0 <= p[1] <= y1} - edge(tower, c)
        for x, y in band:
            c.set(x, y, pal.RED)
    c.blob(rect(135, 74, 140, 80), pal.RED)  # door
    c.fill(rect(136, 75, 139, 80), pal.BROWN)
    c.blob(grass & {(x, y) for x, y in grass if y >= 79 and 126 < x < 150}, pal.GREEN, light=pal.LIGHT_GREEN)
    # lantern room: gallery, glass, roof
    c.blob(rect(132, 45, 145, 48), pal.RED)
    c.hline(133, 144, 46, pal.WHITE)
    c.blob(rect(134, 38, 143, 46), pal.LIGHT_GREY)
    c.fill(rect(135, 39, 142, 45), pal.GREY)
    c.fill(rect(136, 40, 137, 41), pal.LIGHT_GREY)
    c.line([(139, 39), (139, 45)], pal.OUTLINE)
    roof = poly((132, 38), (136, 34), (141, 34), (145, 38))
    c.blob(roof, pal.RED)
    c.blob(rect(138, 31, 139, 34), pal.RED, outline=pal.OUTLINE)


def _lamp_lit(cell):
    """The lantern flashing: the glass glows and short beams reach out into the sky."""
    ox, oy = LAMP.x, LAMP.y
    cell.fill({(x - ox, y - oy) for x, y in rect(135, 39, 142, 45)}, pal.ORANGE)
    cell.fill({(x - ox, y - oy) for x, y in rect(137, 40, 140, 43)}, pal.PALE_YELLOW)
    cell.fill({(x - ox, y - oy) for x, y in rect(138, 41, 139, 42)}, pal.WHITE)
    for x0, x1 in ((132, 133), (144, 145)):
        for y in (40, 41):
            cell.hline(x0 - ox, x1 - ox, y - oy, pal.ORANGE)


# Distant gulls as dark wing strokes. The second gull's right wing stays level in both
# frames: in the bite picture the bent rod tip runs out along it.
GULLS_UP = [
    "1.......1.........",
    ".1.....1..1.......",
    "..1.1.1....1......",
    "...1.1......1.....",
    ".............1.1111",
    "..............1....",
]
GULLS_DOWN = [
    "",
    "...1.1",
    "..1.1.1",
    ".1.....1",
    "1.......1...11.1111",
    "...........1..1",
    "..........1",
]


def _gulls(c, up):
    c.stamp(1, 4, GULLS_UP if up else GULLS_DOWN)


def rock_field():
    """Rows 112..150 of the window: the rocks and the pool of sea the line drops into.

    The scene takes rows 112..135 and the surf strip repeats row 135 as its first row and goes
    on with the rest, so the two meet without a seam.
    """
    c = Canvas(W, 39, pal.PERIWINKLE)
    o = 112
    rocks = [
        ellipse(-12, 116 - o, 42, 143 - o),
        ellipse(100, 110 - o, 170, 146 - o),
        ellipse(40, 118 - o, 112, 146 - o),
        ellipse(36, 134 - o, 88, 170 - o),
        ellipse(76, 131 - o, 128, 168 - o),
        ellipse(124, 137 - o, 176, 172 - o),
    ]
    for r in rocks:
        c.blob(r, pal.GREY, light=pal.LIGHT_GREY)
    for pts in (((50, 126 - o), (56, 128 - o), (60, 132 - o)),
                ((92, 124 - o), (96, 128 - o)),
                ((12, 128 - o), (18, 131 - o), (20, 136 - o)),
                ((62, 144 - o), (68, 147 - o)),
                ((100, 142 - o), (106, 145 - o), (108, 149 - o)),
                ((140, 146 - o), (146, 149 - o)),
                ((128, 124 - o), (134, 127 - o))):
        c.line(list(pts), pal.OUTLINE)
    return c


def _foam(strip, high):
    """Foam only turns sea or rock pixels white; the top two rows stay put so the strip meets the scene."""
    out = strip.copy()
    sea = {(x, y) for x in range(W) for y in range(16) if strip.get(x, y) == pal.PERIWINKLE}
    if high:
        shapes = [ellipse(6, 4, 22, 14), ellipse(14, 2, 30, 12), ellipse(2, 8, 14, 16),
                  ellipse(104, 6, 118, 16), ellipse(110, 3, 124, 12), ellipse(26, 9, 38, 17)]
        for s in shapes:
            for x, y in s:
                if 2 <= y < 16 and out.inside(x, y):
                    out.set(x, y, pal.WHITE)
        for x, y in sea:
            if y >= 10:
                out.set(x, y, pal.WHITE)
    else:
        for x, y in sea:
            if y >= 13 or (y >= 11 and (x // 3) % 2 == 0):
                out.set(x, y, pal.WHITE)
        for x, y in sea:
            if any((x + dx, y) not in sea and 0 <= x + dx < W and strip.get(x + dx, y) == pal.OUTLINE
                   for dx in (-1, 1)) and y >= 5:
                out.set(x, y, pal.WHITE)
    return out


def surf_strips():
    field = rock_field()
    calm = Canvas(SURF.width, SURF.height)
    calm.paste(field.crop(0, 135 - 112, W, 1), 0, 0)
    calm.paste(field.crop(0, 136 - 112, W, SURF.height - 1), 0, 1)
    return calm, _foam(calm, True), _foam(calm, False)


def scene_base():
    c = Canvas(W, H, pal.SKY)
    _clouds(c)
    _sea(c)
    _lighthouse(c)
    field = rock_field()
    c.paste(field.crop(0, 0, W, 136 - 112), 0, 112)
    _gulls(c, up=True)
    return c


def tackle_box(c):
    """The blue box that the catch log's hot spot covers; its bottom rim lies one row below."""
    c.blob(rect(10, 84, 22, 91), pal.GREY, light=pal.LIGHT_GREY)
    c.blob(rect(12, 86, 20, 92), pal.OUTLINE, outline=None)
    c.fill(rect(13, 87, 19, 92), pal.PERIWINKLE)
    box = TACKLE_BOX
    c.blob(rect(box.x, box.y, box.x + box.width - 1, box.y + box.height), pal.PERIWINKLE,
           shade=pal.GREY, light=pal.SKY)
    c.hline(1, 31, 98, pal.OUTLINE)
    c.hline(1, 31, 99, pal.SKY)
    c.blob(rect(13, 95, 19, 102), pal.PALE_YELLOW, shade=pal.KHAKI)
    c.fill(rect(15, 98, 17, 99), pal.OUTLINE)
    c.hline(1, 31, 114, pal.GREY)


def gull_cells(base):
    a = base.crop(GULLS.x, GULLS.y, GULLS.width, GULLS.height)
    b = a.copy()
    b.fill(rect(0, 2, GULLS.width - 1, 15), pal.SKY)
    _gulls(b, up=False)
    return a, b


def lamp_cells(base):
    dark = base.crop(LAMP.x, LAMP.y, LAMP.width, LAMP.height)
    lit = dark.copy()
    _lamp_lit(lit)
    return dark, lit
