"""The nine scene pictures: the shared seaside with the girl in each pose."""

import palette as pal
from sprite import background as bg
from sprite import girl as g
from sprite.canvas import ellipse, poly, rect, stroke, shift


def _base(box=True):
    c = bg.scene_base()
    if box:
        bg.tackle_box(c)
    return c


def idle():
    c = _base()
    g.stool(c)
    g.legs(c)
    g.skirt(c)
    g.torso(c)
    g.sleeve(c, 65, 64)
    g.sleeve(c, 95, 64)
    g.head(c, eyes="shut", mouth="laugh")
    g.arm(c, [(63, 68), (70, 81)])
    g.arm(c, [(97, 68), (88, 80), (80, 82)])
    g.rod(c, [(32, 0), (78, 92)], reel=(64, 70))
    c.line([(33, 1), (33, 1)], pal.OUTLINE) if False else None
    c.line([(63, 62), (79, 92)], pal.OUTLINE)
    g.hand(c, 67, 75, 80, 86)
    g.hand(c, 76, 78, 87, 88)
    return c


ICON_X, ICON_Y = 79, 47
MOUTH_X, MOUTH_Y = 76, 44
SNACK_ARM = [(104, 86), (96, 67)]


def _hat_on_ground(c):
    brim = ellipse(-6, 98, 38, 121)
    c.blob(brim, pal.PALE_YELLOW, shade=pal.KHAKI)
    crown = ellipse(3, 86, 29, 114) & rect(0, 0, 40, 108)
    c.blob(crown, pal.PALE_YELLOW, shade=pal.KHAKI)
    for x, y in crown:
        if 102 <= y <= 106 and (x, y) in crown and (x - 1, y) in crown and (x + 1, y) in crown:
            c.set(x, y, pal.RED)
    c.blob(poly((26, 102), (34, 98), (35, 106), (28, 106)), pal.RED)
    c.blob(stroke([(30, 106), (36, 114)], 3), pal.RED)
    for x, y in ((8, 92), (9, 91), (10, 91), (11, 90)):
        c.set(x, y, pal.WHITE)


def _snack_body(raised_arm):
    c = _base(box=False)
    _hat_on_ground(c)
    g.stool(c)
    g.legs(c)
    g.skirt(c)
    g.torso(c)
    g.sleeve(c, 65, 64)
    g.sleeve(c, 95, 64)
    g.rod(c, [(32, 0), (57, 95)], reel=(50, 78))
    g.head(c, eyes="shut", mouth=None, hat=False)
    c.stamp(77, 46, ["1....1", ".1111."])
    g.arm(c, [(63, 68), (60, 80)])
    # the drink can in her other hand
    can = rect(54, 70, 63, 84)
    c.blob(can, pal.RED, light=pal.SALMON)
    c.fill(rect(55, 75, 62, 78), pal.WHITE)
    c.blob(rect(54, 68, 63, 71), pal.LIGHT_GREY, shade=pal.GREY)
    g.hand(c, 55, 74, 66, 84)
    if raised_arm:
        g.arm(c, SNACK_ARM)
    return c


def snack():
    c = _snack_body(True)
    fist = ellipse(89, 57, 102, 70)
    c.blob(fist, g.SKIN, shade=g.SKIN_SHADE)
    for x in (92, 95, 98):
        c.line([(x, 59), (x, 61)], pal.OUTLINE)
    return c


def _onigiri(c):
    c.blob(poly((84, 66), (93, 49), (102, 66)), pal.WHITE, shade=pal.LIGHT_GREY)
    c.blob(rect(89, 59, 97, 66), pal.OUTLINE)
    c.fill(rect(90, 60, 91, 64), pal.GREEN)


def _bun(c):
    c.blob(ellipse(83, 51, 103, 66), pal.BROWN, light=pal.KHAKI)
    c.blob(ellipse(85, 62, 101, 68), pal.PALE_YELLOW, shade=pal.KHAKI)
    for x, y in ((90, 54), (95, 56), (91, 58)):
        c.hline(x, x + 1, y, pal.PALE_YELLOW)


def _banana(c):
    c.blob(stroke([(86, 52), (88, 60), (94, 65), (102, 66)], 6), pal.PALE_YELLOW, shade=pal.KHAKI)
    c.blob(stroke([(85, 50), (86, 53)], 3), pal.BROWN)
    c.blob(poly((99, 64), (106, 60), (107, 67), (101, 69)), pal.PALE_YELLOW, shade=pal.KHAKI)


def _crab(c):
    for cx in (86, 104):
        c.blob(ellipse(cx - 4, 50, cx + 3, 56), pal.RED, light=pal.SALMON)
        c.line([(cx - 1, 50), (cx - 1, 53)], pal.OUTLINE)
    c.blob(ellipse(84, 54, 106, 66), pal.RED, light=pal.SALMON)
    c.blob(rect(90, 52, 92, 55), pal.WHITE)
    c.blob(rect(97, 52, 99, 55), pal.WHITE)
    c.set(91, 54, pal.OUTLINE)
    c.set(98, 54, pal.OUTLINE)
    c.hline(92, 97, 60, pal.OUTLINE)


def _dango(c):
    c.line([(87, 49), (101, 73)], pal.BROWN)
    for (x, y), col in (((88, 51), pal.PINK), ((92, 58), pal.WHITE), ((96, 65), pal.LIGHT_GREEN)):
        c.blob(ellipse(x - 5, y - 4, x + 4, y + 4), col, shade=pal.LIGHT_GREY if col == pal.WHITE else None)


def _ice_lolly(c):
    c.blob(rect(96, 62, 99, 74), pal.KHAKI)
    c.blob(ellipse(86, 48, 106, 60) | rect(86, 54, 106, 66), pal.PINK, light=pal.WHITE)
    c.hline(88, 104, 58, pal.SALMON)
    c.hline(88, 104, 62, pal.SALMON)


def _corn(c):
    cob = ellipse(84, 49, 102, 67)
    c.blob(cob, pal.PALE_YELLOW, shade=pal.KHAKI)
    for y in range(53, 65, 3):
        for x in range(87, 100, 3):
            if (x, y) in cob and (x + 1, y) in cob:
                c.set(x, y, pal.KHAKI)
    c.blob(poly((96, 62), (106, 56), (104, 70)), pal.GREEN, light=pal.LIGHT_GREEN)


def _senbei(c):
    c.blob(ellipse(83, 49, 105, 67), pal.KHAKI, light=pal.PALE_YELLOW, shade=pal.BROWN)
    c.blob(rect(84, 55, 104, 60) & ellipse(83, 49, 105, 67), pal.OUTLINE)
    c.fill(rect(85, 57, 103, 58) & ellipse(84, 50, 104, 66), pal.GREEN)


SNACKS = (_onigiri, _bun, _banana, _crab, _dango, _ice_lolly, _corn, _senbei)


def _crop_cell(c, x, y, w, h, ref):
    """Crop a cell and pin its border to the scene it repaints, so a repaint never shows a seam."""
    cell = c.crop(x, y, w, h)
    for i in range(w):
        for j in range(h):
            if i in (0, w - 1) or j in (0, h - 1):
                cell.set(i, j, ref.get(x + i, y + j))
    return cell


def snack_cells():
    scene = snack()
    icons = []
    for draw in SNACKS:
        c = _snack_body(False)
        draw(c)
        g.arm(c, SNACK_ARM)
        c.blob(ellipse(92, 60, 103, 71), g.SKIN, shade=g.SKIN_SHADE)
        c.line([(94, 62), (97, 60)], pal.OUTLINE)
        # the chin that the mouth cell repaints stays as in the scene
        for i in range(5):
            for j in range(5):
                c.set(ICON_X + i, ICON_Y + j, scene.get(ICON_X + i, ICON_Y + j))
        icons.append(_crop_cell(c, ICON_X, ICON_Y, 32, 32, scene))
    mouths = []
    for rows in (["1111", "1771", ".11."], ["1....1", ".1111."]):
        m = scene.copy()
        m.fill(rect(77, 45, 82, 50), g.SKIN)
        m.stamp(80 - len(rows[0]) // 2, 46, rows)
        mouths.append(_crop_cell(m, MOUTH_X, MOUTH_Y, 8, 8, scene))
    return icons, mouths[0], mouths[1]
