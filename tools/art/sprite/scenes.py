"""The nine scene pictures: the shared seaside with the girl in each pose."""

import palette as pal
from sheet_layout import MOUTH, SNACK_ICON, rod_tip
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
    g.rod(c, [rod_tip("Idle"), (78, 92)], reel=(64, 70))
    c.line([(63, 62), (79, 92)], pal.OUTLINE)
    g.hand(c, 67, 75, 80, 86)
    g.hand(c, 76, 78, 87, 88)
    return c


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
    g.rod(c, [rod_tip("Snack"), (57, 95)], reel=(50, 78))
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
        g.arm(c, [(104, 86), (99, 72)])
        c.blob(ellipse(95, 63, 105, 73), g.SKIN, shade=g.SKIN_SHADE)
        c.line([(97, 65), (99, 64)], pal.OUTLINE)
        # the chin that the mouth cell repaints stays as in the scene
        x, y = SNACK_ICON.x, SNACK_ICON.y
        for i in range(5):
            for j in range(5):
                c.set(x + i, y + j, scene.get(x + i, y + j))
        icons.append(_crop_cell(c, x, y, SNACK_ICON.width, SNACK_ICON.height, scene))
    mouths = []
    for rows in (["1111", "1771", ".11."], ["1....1", ".1111."]):
        m = scene.copy()
        m.fill(rect(77, 45, 82, 50), g.SKIN)
        m.stamp(80 - len(rows[0]) // 2, 46, rows)
        mouths.append(_crop_cell(m, MOUTH.x, MOUTH.y, MOUTH.width, MOUTH.height, scene))
    return icons, mouths[0], mouths[1]


def _seated(c, head_kw, dy=0):
    g.stool(c)
    g.legs(c)
    g.skirt(c)
    g.torso(c, 0, dy)
    g.sleeve(c, 65, 64 + dy)
    g.sleeve(c, 95, 64 + dy)
    g.head(c, **head_kw)


def _bubble(c, x0, y0, x1, y1, tail):
    c.blob(ellipse(x0, y0, x1, y1) | poly(*tail), pal.WHITE, shade=pal.LIGHT_GREY)


def bite():
    c = _base()
    _seated(c, dict(eyes="wide", mouth="o", hat_dy=-3))
    g.arm(c, [(63, 68), (70, 80)])
    g.arm(c, [(97, 68), (88, 78), (80, 80)])
    g.rod(c, [rod_tip("Bite"), (22, 8), (30, 8), (40, 14), (50, 28), (60, 48), (70, 70), (78, 90)],
          thick_from=5, reel=(63, 68))
    g.hand(c, 67, 74, 80, 85)
    g.hand(c, 76, 76, 87, 86)
    _bubble(c, 104, 2, 132, 28, ((108, 20), (114, 24), (102, 34)))
    c.blob(rect(116, 7, 119, 18), pal.RED)
    c.blob(rect(116, 20, 119, 23), pal.RED)
    for pts in (((58, 34), (54, 32)), ((58, 40), (53, 40)), ((102, 38), (106, 36))):
        c.line(list(pts), pal.OUTLINE)
    return c


def bored():
    c = _base()
    g.stool(c)
    g.legs(c)
    g.skirt(c)
    g.torso(c, 0, 3)
    g.sleeve(c, 65, 67)
    g.sleeve(c, 95, 67)
    g.rod(c, [rod_tip("Bored"), (46, 48), (60, 96)], thick_from=1, reel=(53, 78))
    g.head(c, dy=3, eyes="sulk", mouth="pout", blush=False)
    g.arm(c, [(66, 92), (72, 64)])
    g.arm(c, [(94, 92), (88, 64)])
    g.hand(c, 66, 52, 78, 63)
    g.hand(c, 82, 52, 94, 63)
    # a little cloud of gloom over her hat
    c.blob(ellipse(104, 8, 118, 16), pal.LIGHT_GREY, shade=pal.GREY)
    c.line([(108, 18), (106, 22)], pal.OUTLINE)
    c.line([(113, 18), (112, 22)], pal.OUTLINE)
    return c


def reel1():
    c = _base()
    _seated(c, dict(eyes="left", mouth="flat"))
    g.arm(c, [(97, 68), (80, 70), (64, 66)])
    g.rod(c, [rod_tip("Reel1"), (60, 60), (64, 88)], thick_from=1, reel=(56, 72))
    g.arm(c, [(63, 70), (62, 74)])
    g.hand(c, 55, 58, 66, 68)
    g.hand(c, 56, 68, 67, 78)
    for pts in (((46, 40), (50, 42)), ((44, 48), (49, 48))):
        c.line(list(pts), pal.OUTLINE)
    return c


def away():
    c = _base()
    g.stool(c)
    # the teddy bear left to mind the rod
    bear, muzzle = pal.BROWN, pal.KHAKI
    for ex in (64, 86):
        c.blob(ellipse(ex, 46, ex + 10, 56), bear, light=muzzle)
    c.blob(ellipse(66, 72, 94, 96), bear, light=muzzle)
    c.blob(ellipse(62, 86, 74, 96), bear, light=muzzle)
    c.blob(ellipse(86, 86, 98, 96), bear, light=muzzle)
    c.blob(ellipse(66, 50, 94, 76), bear, light=muzzle)
    c.blob(ellipse(74, 62, 86, 72), pal.PALE_YELLOW, shade=muzzle)
    c.blob(rect(79, 63, 81, 65), pal.OUTLINE)
    c.line([(80, 66), (80, 68)], pal.OUTLINE)
    c.hline(77, 83, 69, pal.OUTLINE)
    c.blob(rect(71, 58, 73, 60), pal.OUTLINE)
    c.blob(rect(87, 58, 89, 60), pal.OUTLINE)
    c.blob(poly((72, 74), (88, 74), (80, 80)), pal.RED)
    g.rod(c, [rod_tip("Away"), (78, 92)], reel=(64, 70))
    c.line([(63, 62), (79, 92)], pal.OUTLINE)
    c.blob(ellipse(66, 76, 78, 86), bear, light=muzzle)
    c.blob(ellipse(78, 78, 90, 88), bear, light=muzzle)
    return c


def reel2():
    c = _base()
    _seated(c, dict(dx=5, eyes="squeeze", mouth="teeth", hat_dy=-7, hat_dx=3))
    g.arm(c, [(63, 68), (72, 70)])
    g.arm(c, [(97, 68), (86, 70)])
    g.rod(c, [rod_tip("Reel2"), (26, 19), (32, 17), (42, 21), (52, 30), (64, 46), (74, 66), (82, 84)],
          thick_from=5, reel=(66, 58))
    g.hand(c, 68, 62, 80, 72)
    g.hand(c, 74, 68, 86, 78)
    for pts in (((44, 36), (48, 40)), ((40, 44), (46, 46)), ((106, 40), (112, 38)), ((106, 48), (112, 50))):
        c.line(list(pts), pal.OUTLINE)
    return c


def reel3():
    c = _base()
    g.stool(c)
    up = -5
    for top, bottom in (((71, 90), (68, 113)), ((89, 90), (92, 113))):
        c.blob(stroke([top, bottom], 8), g.SKIN, shade=g.SKIN_SHADE)
    g.sandal(c, 61, 111)
    g.sandal(c, 86, 111)
    g.skirt(c, 0, up)
    g.torso(c, 0, up)
    g.sleeve(c, 65, 64 + up)
    g.sleeve(c, 95, 64 + up)
    g.arm(c, [(64, 58), (56, 40), (50, 20)])
    g.arm(c, [(96, 58), (80, 30), (58, 24)])
    g.head(c, dy=up + 2, eyes="squeeze", mouth="o", hat_dy=-2)
    g.rod(c, [rod_tip("Reel3"), (50, 15), (70, 29)], thick_from=1)
    g.hand(c, 44, 12, 55, 22)
    g.hand(c, 52, 18, 63, 28)
    c.line([rod_tip("Reel3"), (50, 15)], pal.OUTLINE)
    for pts in (((100, 20), (106, 16)), ((104, 28), (110, 28))):
        c.line(list(pts), pal.OUTLINE)
    return c


def tumble():
    c = _base()
    # the stool knocked over behind her
    for a, b in (((92, 112), (122, 100)), ((96, 100), (120, 116))):
        c.blob(stroke([a, b], 4), pal.LIGHT_GREY, shade=pal.GREY)
    c.blob(poly((118, 94), (124, 96), (116, 120), (110, 118)), pal.GREEN, light=pal.LIGHT_GREEN)
    g.torso(c, 0, 30)
    g.arm(c, [(64, 92), (50, 82), (42, 70)])
    g.arm(c, [(96, 92), (110, 84), (116, 72)])
    g.hand(c, 36, 64, 46, 74)
    g.hand(c, 112, 64, 122, 74)
    g.head(c, dy=46, eyes="squeeze", mouth="o", hat=False)
    skirt = poly((58, 70), (102, 70), (96, 52), (64, 52))
    c.blob(skirt, g.SKIRT, light=g.SKIRT_LIGHT)
    for x0, x1 in ((70, 72), (80, 80), (90, 88)):
        c.line([(x0, 62), (x1, 68)], pal.OUTLINE)
    c.blob(stroke([(72, 56), (64, 34)], 8), g.SKIN, shade=g.SKIN_SHADE)
    c.blob(stroke([(88, 56), (98, 36)], 8), g.SKIN, shade=g.SKIN_SHADE)
    c.blob(ellipse(57, 26, 68, 36), g.SANDAL, light=pal.KHAKI)
    c.blob(ellipse(59, 24, 69, 33), g.SKIN, shade=g.SKIN_SHADE)
    c.hline(60, 67, 28, g.SANDAL)
    c.blob(ellipse(94, 28, 104, 38), g.SKIN, shade=g.SKIN_SHADE)
    # the other sandal and the hat fly off
    c.blob(ellipse(112, 8, 124, 14), g.SANDAL, light=pal.KHAKI)
    c.hline(114, 121, 9, g.SANDAL)
    hat_brim = poly((74, 10), (100, 2), (106, 8), (80, 18))
    c.blob(hat_brim, pal.PALE_YELLOW, shade=pal.KHAKI)
    crown = poly((80, 10), (96, 5), (100, 0), (84, 0))
    c.blob(crown, pal.PALE_YELLOW, shade=pal.KHAKI)
    c.line([(80, 10), (97, 5)], pal.RED)
    c.line([(81, 9), (98, 4)], pal.RED)
    for pts in (((52, 44), (48, 40)), ((108, 48), (112, 44)), ((70, 22), (66, 18)), ((110, 20), (108, 16))):
        c.line(list(pts), pal.OUTLINE)
    # the rod clatters down beside the box
    g.rod(c, [(36, 60), (58, 108)], thick_from=0, reel=(52, 96))
    return c
