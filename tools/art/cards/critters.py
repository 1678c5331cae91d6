"""The catches that are neither fish nor people: animals, a drum and a few odd things."""

import math

from palette import (
    WHITE, OUTLINE, SKIN, PALE_YELLOW, GREEN, LIGHT_GREY, SALMON, RED, GREY, LIGHT_GREEN,
    SKY, BROWN, KHAKI, PINK, ORANGE)

from cards import pixels as px


def cat(card):
    """A grey and white cat hanging by the scruff, eyes shut, quite content about it."""
    cx = 70
    px.hang_line(card, cx, 16)
    tail = px.line([(82, 78), (96, 74), (104, 62), (102, 50)], 6)
    inner = card.blob(tail, GREY, None, LIGHT_GREY)
    for y in (56, 66):
        card.fill({p for p in inner if p[1] in (y, y + 1)}, OUTLINE)
    # Back legs and front paws dangling under the body.
    for x0 in (56, 76):
        card.blob(px.ellipse(x0, 74, x0 + 10, 94), GREY, None, LIGHT_GREY)
        card.blob(px.ellipse(x0, 88, x0 + 10, 96), WHITE, LIGHT_GREY)
    body = px.ellipse(52, 44, 88, 86)
    card.blob(body, GREY, None, LIGHT_GREY, light_depth=2)
    belly = px.ellipse(60, 50, 80, 84)
    card.blob(belly, WHITE, LIGHT_GREY, outline=None)
    for x0 in (58, 72):
        paw = px.ellipse(x0, 60, x0 + 9, 76)
        card.blob(paw, WHITE, LIGHT_GREY)
        card.stroke([(x0 + 3, 74), (x0 + 3, 75)])
        card.stroke([(x0 + 6, 74), (x0 + 6, 75)])
    # Head with its ears.
    for ear in (px.poly([(50, 30), (50, 10), (66, 20)]), px.poly([(90, 30), (90, 10), (74, 20)])):
        card.blob(ear, GREY, None, LIGHT_GREY)
    card.fill(px.poly([(53, 25), (53, 15), (61, 20)]), PINK)
    card.fill(px.poly([(87, 25), (87, 15), (79, 20)]), PINK)
    head = px.ellipse(46, 16, 94, 54)
    inner = card.blob(head, GREY, None, LIGHT_GREY, light_depth=2)
    for x in (64, 70, 76):
        card.stroke([(x, 18), (x, 23)])  # tabby stripes on the brow
    card.stroke([(48, 32), (52, 33)])
    card.stroke([(88, 33), (92, 32)])
    muzzle = px.ellipse(56, 34, 84, 54)
    card.fill(muzzle & inner, WHITE)
    card.fill(px.edge(muzzle) & inner - px.rect(0, 0, px.CARD_W, 44), LIGHT_GREY)
    # Shut, happy eyes, a pink nose and the little w of a mouth.
    for ex in (58, 78):
        card.fill(px.arc(ex - 1, 28, ex + 5, 34, 180, 360), OUTLINE)
    card.fill(px.poly([(67, 40), (73, 40), (70, 43)]), PINK)
    card.put(70, 44, OUTLINE)
    card.stroke([(66, 46), (68, 47), (70, 45), (72, 47), (74, 46)])
    for y, dy in ((44, -2), (47, 0)):
        card.stroke([(56, y), (42, y + dy)])
        card.stroke([(84, y), (98, y + dy)])


def _trefoil(cx, cy, r):
    blades = set()
    for a in (-90, 30, 150):
        blades |= px.pieslice(cx - r, cy - r, cx + r, cy + r, a - 30, a + 30)
    return blades - px.circle(cx, cy, r // 3 + 1) | px.circle(cx, cy, max(1, r // 5))


def drum(card):
    """A steel drum of nuclear waste, radiation sign and all, something green seeping out."""
    cx = 72
    px.hang_line(card, cx, 12)
    card.outline_only(px.ellipse(cx - 3, 9, cx + 3, 17))
    shell = px.union(px.rect(44, 22, 100, 90), px.ellipse(44, 16, 100, 28), px.ellipse(44, 84, 100, 96))
    inner = card.blob(shell, PALE_YELLOW, ORANGE, WHITE, depth=3)
    # The rolling hoops.
    for y in (38, 80):
        hoop = px.ellipse(44, y - 6, 100, y + 4) - px.ellipse(44, y - 8, 100, y + 1)
        card.fill(hoop & inner, KHAKI)
        card.fill((px.shift(hoop, 0, 1) - hoop) & inner, OUTLINE)
    lid = px.ellipse(46, 17, 98, 27)
    card.blob(lid, KHAKI, PALE_YELLOW)
    card.blob(px.ellipse(80, 19, 88, 23), LIGHT_GREY, GREY)  # bung
    # The sign on its label.
    card.fill(_trefoil(cx, 58, 13), OUTLINE)
    # Green sludge over the rim and dripping down the side.
    ooze = px.union(px.ellipse(48, 19, 64, 27), px.rect(52, 24, 57, 40), px.circle(54, 40, 3),
                    px.rect(60, 24, 62, 32), px.circle(61, 33, 2), px.rect(92, 24, 95, 44),
                    px.circle(93, 45, 3))
    card.blob(ooze, LIGHT_GREEN, GREEN, WHITE, depth=1)
    card.blob(px.circle(93, 56, 2), LIGHT_GREEN, GREEN)


def _clione(card, cx, top, s):
    """A sea angel s times life size: a clear drop of a body with two little horns, a paddle
    at each side of the neck and the red-orange gut showing through."""
    def sc(v):
        return round(v * s)

    def jelly(mask):
        # Clear flesh: the water shows through all round the rim, thicker on the shaded side.
        inner = card.blob(mask, WHITE, SKY, depth=2)
        card.fill(px.edge(inner), SKY)
        return inner

    for side in (-1, 1):
        jelly(px.turned_ellipse(cx + side * sc(7), top + sc(9), sc(3), sc(2), side * -20))
    horns = px.union(px.ellipse(cx - sc(2.5), top - sc(0.5), cx - sc(1), top + sc(2.5)),
                     px.ellipse(cx + sc(1), top - sc(0.5), cx + sc(2.5), top + sc(2.5)))
    head = px.ellipse(cx - sc(3.5), top + sc(1.5), cx + sc(3.5), top + sc(8))
    body = px.union(px.ellipse(cx - sc(4.5), top + sc(7), cx + sc(4.5), top + sc(18)),
                    px.poly([(cx - sc(3.5), top + sc(15)), (cx + sc(3.5), top + sc(15)),
                             (cx + sc(0.5), top + sc(21)), (cx - sc(0.5), top + sc(21))]))
    inner = jelly(px.union(horns, head, body))
    card.fill(px.ellipse(cx - sc(2.5), top + sc(9), cx + sc(2.5), top + sc(15)) & inner, ORANGE)
    card.fill(px.ellipse(cx - sc(1.5), top + sc(10), cx + sc(1.5), top + sc(14)) & inner, RED)


def clione(card):
    """A sea angel far too small to see, so a magnifying glass is held over it."""
    x = 54
    lens_c, lens_r = (58, 48), 34
    lens = px.circle(*lens_c, lens_r)
    glass = px.circle(*lens_c, lens_r - 4)
    handle = px.line([(84, 74), (104, 96)], 9)
    card.blob(handle, BROWN, OUTLINE, ORANGE)
    card.blob(px.line([(82, 72), (88, 78)], 9), GREY, OUTLINE, LIGHT_GREY)
    px.hang_line(card, x, lens_c[1] - lens_r)
    card.blob(lens, LIGHT_GREY, GREY, WHITE)
    card.fill(glass, SKY)
    card.outline_only(glass, GREY)
    # Through the glass: the line four times as thick and the clione four times as big.
    card.fill(px.rect(x - 1, lens_c[1] - lens_r + 4, x + 1, 30) & glass, OUTLINE)
    _clione(card, x, 30, 2)
    for x0, y0 in [(34, 28), (36, 26), (38, 24)]:
        card.put(x0, y0, WHITE)
    card.fill(px.arc(30, 20, 86, 76, 200, 240) & glass, WHITE)


def facehugger(card):
    """A pale, many-fingered thing with a long tail, all legs spread, hooked through its back."""
    cx, cy = 66, 46
    px.hang_line(card, cx, cy - 8)
    tail = [(cx, cy + 8), (cx + 4, cy + 22), (cx + 16, cy + 32), (cx + 34, cy + 34),
            (cx + 46, cy + 26), (cx + 48, cy + 14), (cx + 40, cy + 10)]
    widths = [8, 7, 6, 5, 4, 3]
    for i, w in enumerate(widths):
        card.blob(px.line([tail[i], tail[i + 1]], w), KHAKI, BROWN, PALE_YELLOW, depth=1)
    for i in range(1, len(tail) - 1):
        card.fill(px.circle(*tail[i], max(1, widths[min(i, 5)] // 2 - 1)), BROWN)
    # Four long jointed fingers on each side, reaching out and curling down.
    for side in (-1, 1):
        for k, (ang, reach, bend) in enumerate([(-55, 20, 40), (-20, 26, 45), (12, 28, 50),
                                                  (45, 22, 60)]):
            a = math.radians(ang)
            sx, sy = cx + side * 10 * math.cos(a), cy + 8 * math.sin(a)
            kx, ky = sx + side * reach * math.cos(a), sy + reach * math.sin(a) - 8
            b = math.radians(ang + bend)
            ex, ey = kx + side * 20 * math.cos(b), ky + 22 * math.sin(b) + 6
            seg1 = px.line([(round(sx), round(sy)), (round(kx), round(ky))], 5)
            seg2 = px.line([(round(kx), round(ky)), (round(ex), round(ey))], 4)
            card.blob(seg1, KHAKI, BROWN, PALE_YELLOW, depth=1)
            card.blob(seg2, KHAKI, BROWN, PALE_YELLOW, depth=1)
            card.blob(px.circle(round(kx), round(ky), 3), PALE_YELLOW, KHAKI)
    body = px.ellipse(cx - 16, cy - 12, cx + 16, cy + 12)
    inner = card.blob(body, KHAKI, BROWN, PALE_YELLOW, depth=2)
    for dx in (-8, 0, 8):
        card.stroke([(cx + dx - 2, cy - 8), (cx + dx, cy + 6)], BROWN)
    card.fill(px.ellipse(cx - 10, cy - 9, cx - 4, cy - 5) & inner, WHITE)
    card.put(cx, cy - 8, OUTLINE)


def nautilus(card):
    """A chambered nautilus: tiger-striped coil, hood and a fringe of tentacles."""
    cx, cy, r = 76, 50, 34
    px.hang_line(card, cx, cy - r + 1)
    shell = px.circle(cx, cy, r)
    inner = card.blob(shell, WHITE, LIGHT_GREY, None, depth=3)
    # Flame-like brown stripes across the back of the coil, fading towards the opening.
    for k in range(9):
        a0 = math.radians(-150 + k * 26)
        pts = []
        for t in range(0, 11):
            rr = r - 2 - t * 2.4
            aa = a0 + t * 0.12 + 0.08 * math.sin(t)
            pts.append((round(cx + rr * math.cos(aa)), round(cy + rr * math.sin(aa))))
        stripe = px.line(pts, 3) & inner
        card.fill(stripe, BROWN if k % 2 == 0 else ORANGE)
    card.fill({p for p in inner if p[0] < cx - 18} & shell, WHITE)
    card.fill(px.circle(cx + 4, cy + 2, 5), BROWN)
    card.fill(px.circle(cx + 4, cy + 2, 2), OUTLINE)
    card.fill(px.arc(cx - r, cy - r, cx + r, cy + r, 200, 330) & inner, OUTLINE)
    # The opening of the shell: tentacles in a fringe under the hood.
    for i in range(7):
        y = cy - 2 + i * 4
        tip = (cx - 46 - (i % 2) * 5 + abs(i - 3), y + 8 + i)
        tent = px.line([(cx - 24, y), (cx - 36, y + 3), tip], 3)
        card.blob(tent, SKIN, None, None)
        card.put(tip[0], tip[1], OUTLINE)
    hood = px.chord(cx - 36, cy - 18, cx - 8, cy + 14, 100, 300)
    hood_in = card.blob(hood, BROWN, OUTLINE, ORANGE)
    for sx, sy in [(cx - 30, cy - 6), (cx - 24, cy - 12), (cx - 26, cy - 2), (cx - 18, cy - 8),
                   (cx - 32, cy + 2)]:
        card.fill(px.rect(sx, sy, sx + 1, sy + 1) & hood_in, WHITE)
    px.eye(card, cx - 26, cy + 10, 2, white=LIGHT_GREY)


def iguana(card):
    """A marine iguana: dark, crested and salty-headed, hanging on by its mouth."""
    px.hang_line(card, 22, 44)
    tail = px.union(px.line([(90, 58), (108, 64), (122, 74), (130, 88)], 7),
                    px.line([(122, 74), (130, 88), (132, 98)], 3))
    inner = card.blob(tail, GREY, OUTLINE, LIGHT_GREY, depth=1)
    for leg in ([(44, 62), (40, 74), (34, 80)], [(52, 62), (58, 74), (64, 78)],
                [(82, 62), (80, 76), (74, 82)], [(90, 60), (98, 72), (106, 76)]):
        card.blob(px.line(leg, 5), GREY, OUTLINE, LIGHT_GREY, depth=1)
        fx, fy = leg[-1]
        for dx, dy in ((-3, 3), (0, 4), (3, 3)):
            card.stroke([(fx, fy), (fx + dx, fy + dy)])
    body = px.union(px.ellipse(38, 44, 98, 68), px.ellipse(28, 42, 52, 62))
    binner = card.blob(body, GREY, OUTLINE, LIGHT_GREY, depth=2, light_depth=2)
    # Breeding colours: blotches of rusty red and green, worked in as a loose dither.
    for cx, cy, c in [(58, 57, RED), (74, 60, GREEN), (86, 56, RED)]:
        blotch = px.ellipse(cx - 4, cy - 2, cx + 4, cy + 2) & binner
        card.fill({p for p in blotch if (p[0] + p[1]) % 2 == 0 or px.circle(cx, cy, 2).__contains__(p)}, c)
    # The crest of spines along the neck and back.
    for i, x in enumerate(range(34, 98, 5)):
        h = 7 if 40 < x < 80 else 4
        top = 42 + abs(x - 64) // 8 - 2
        spine = px.poly([(x - 2, top + 4), (x + 1, top - h + 2), (x + 3, top + 4)])
        card.blob(spine, LIGHT_GREY, None, WHITE, outline=OUTLINE)
    head = px.poly([(18, 46), (22, 38), (32, 34), (42, 38), (44, 50), (36, 56), (24, 56), (18, 52)])
    hinner = card.blob(head, GREY, OUTLINE, LIGHT_GREY, light_depth=2)
    for bx, by in [(26, 40), (30, 38), (34, 40), (24, 44)]:
        card.fill(px.rect(bx, by, bx + 1, by + 1) & hinner, WHITE)  # salt crust on the snout
    px.eye(card, 34, 44, 2, white=ORANGE)
    card.stroke([(19, 50), (30, 52), (36, 50)])
