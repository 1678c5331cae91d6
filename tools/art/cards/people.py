"""The catches with something of a person about them."""

from palette import (
    WHITE, OUTLINE, SKIN, PALE_YELLOW, GREEN, LIGHT_GREY, SALMON, RED, PERIWINKLE, GREY,
    LIGHT_GREEN, SKY, BROWN, KHAKI, PINK, ORANGE)

from cards import pixels as px


def _limb(card, points, width, base=SKIN, shade=SALMON, light=None):
    return card.blob(px.line(points, width), base, shade, light, depth=1)


def mermaid(card):
    """A mermaid with a mane of pink hair, holding on to the line with one hand and a fish
    in the other, laughing."""
    px.hang_line(card, 56, 12)
    # Hair streaming down behind her back.
    hair_back = px.poly([(60, 20), (74, 12), (88, 18), (94, 32), (96, 44), (104, 56), (106, 68),
                         (112, 80), (102, 78), (104, 88), (94, 80), (92, 70), (86, 58), (84, 46),
                         (78, 40)])
    hb = card.blob(hair_back, PINK, SALMON, WHITE)
    for pts in ([(86, 24), (92, 42), (102, 60), (106, 74)], [(84, 34), (88, 50), (96, 66), (98, 80)]):
        card.fill(px.line(pts) & hb, SALMON)
    # Tail: a long green curve down to the left, ending in a fluke.
    tail = px.poly([(62, 58), (80, 58), (84, 68), (82, 80), (74, 88), (62, 92), (50, 92), (50, 86),
                    (60, 82), (66, 74)])
    tin = card.blob(tail, LIGHT_GREEN, GREEN, WHITE)
    for cx, cy in [(70, 62), (76, 64), (72, 70), (78, 72), (68, 78), (74, 80), (62, 84), (56, 88)]:
        card.fill(px.arc(cx - 3, cy - 2, cx + 3, cy + 3, 20, 160) & tin, GREEN)
    fluke = px.union(px.poly([(52, 88), (36, 78), (32, 84), (40, 92)]),
                     px.poly([(52, 90), (36, 96), (34, 102), (46, 100)]))
    card.blob(fluke, LIGHT_GREEN, GREEN, WHITE)
    card.stroke([(48, 89), (38, 82)], GREEN)
    card.stroke([(48, 92), (38, 99)], GREEN)
    # Raised arm holding the line, then the body.
    _limb(card, [(64, 40), (58, 26), (56, 14)], 5)
    card.blob(px.ellipse(53, 10, 59, 16), SKIN, SALMON)
    torso = px.union(px.ellipse(62, 36, 80, 62))
    card.blob(torso, SKIN, SALMON, WHITE)
    for bx in (65, 73):
        card.blob(px.ellipse(bx, 42, bx + 7, 48), SKY, PERIWINKLE, WHITE)  # shells
    # The fish she holds against her, in the crook of the other arm.
    fish = px.union(px.ellipse(36, 48, 58, 58), px.poly([(38, 53), (28, 46), (30, 53), (28, 60)]))
    fin = card.blob(fish, ORANGE, RED, PALE_YELLOW)
    px.eye(card, 53, 52, 1, white=WHITE)
    card.fill(px.arc(46, 49, 54, 57, -60, 60) & fin, RED)
    _limb(card, [(76, 44), (70, 56), (58, 54)], 5)
    card.blob(px.ellipse(54, 50, 60, 56), SKIN, SALMON)
    # Head and the hair that frames her face.
    head = px.ellipse(62, 18, 80, 38)
    hin = card.blob(head, SKIN, SALMON, WHITE)
    fringe = px.union(px.ellipse(60, 14, 82, 26), px.poly([(60, 20), (64, 36), (58, 40), (56, 28)]))
    card.blob(fringe, PINK, SALMON, WHITE)
    card.fill(px.poly([(66, 26), (72, 22), (78, 24), (80, 28), (80, 32), (64, 32)]) & hin, SKIN)
    card.fill(px.rect(78, 26, 80, 34) & hin, SALMON)
    # Laughing: eyes shut in arcs, mouth open, pink cheeks.
    for ex in (67, 74):
        card.fill(px.arc(ex - 1, 27, ex + 3, 31, 180, 360), OUTLINE)
    card.fill(px.chord(68, 31, 76, 36, 0, 180), OUTLINE)
    card.fill(px.chord(69, 32, 75, 35, 0, 180), RED)
    card.put(65, 32, SALMON)
    card.put(78, 32, SALMON)
    card.blob(px.circle(62, 22, 2), RED, None, PINK)  # a flower in her hair


def _gingham(card, inner):
    """A blue and white check on cloth already painted: two-pixel bands every four pixels,
    darker where they cross."""
    for x, y in inner:
        across, down = x % 4 < 2, y % 4 < 2
        if across and down:
            card.put(x, y, PERIWINKLE)
        elif across or down:
            card.put(x, y, SKY)


def _patch(card, x0, y0, x1, y1, colour):
    """A square of other cloth sewn on, the stitches showing along its edges."""
    card.blob(px.rect(x0, y0, x1, y1), colour)
    for x in range(x0 + 1, x1, 2):
        card.put(x, y0 - 1, OUTLINE)
        card.put(x, y1 + 1, OUTLINE)


def old_man(card):
    """A grumpy old fisherman in a flat cap and patched work overalls, hooked by a strap of
    his overalls and not at all amused about it."""
    px.hang_line(card, 52, 43)
    # Arms flailing, one flung up and one thrown out, in the sleeves of a checked shirt.
    for pts in ([(59, 58), (47, 52), (40, 34)], [(86, 54), (100, 58), (110, 48)]):
        _gingham(card, card.blob(px.line(pts, 7), WHITE, LIGHT_GREY, depth=1))
    for hx, hy, fingers in ((39, 29, [(-5, -2), (-3, -5), (0, -6), (3, -5)]),
                            (112, 43, [(0, -6), (3, -5), (5, -2), (5, 1)])):
        for fx, fy in fingers:
            card.blob(px.line([(hx, hy), (hx + fx, hy + fy)], 3), SKIN, None)
        card.blob(px.circle(hx, hy, 4), SKIN, SALMON, WHITE)
    for pts in ([(30, 32), (28, 28)], [(32, 24), (30, 20)], [(118, 38), (121, 35)], [(119, 46), (123, 46)]):
        card.stroke(pts)  # he is thrashing about
    # Legs kicking in the overalls, patched at the knees, into tall rubber boots.
    for pts in ([(64, 74), (57, 86), (59, 93)], [(80, 74), (89, 84), (90, 93)]):
        card.blob(px.line(pts, 10), BROWN, None, KHAKI)
    for bx in (53, 85):
        boot = px.union(px.rect(bx, 89, bx + 10, 97), px.ellipse(bx, 94, bx + 15, 100))
        card.blob(boot, GREY, None, LIGHT_GREY)
        card.stroke([(bx + 1, 92), (bx + 9, 92)])
    _patch(card, 55, 82, 61, 87, KHAKI)
    _patch(card, 86, 80, 92, 85, PERIWINKLE)
    shirt = px.ellipse(54, 42, 92, 70)
    _gingham(card, card.blob(shirt, WHITE, LIGHT_GREY))
    overalls = px.union(px.rect(62, 54, 84, 64), px.ellipse(57, 58, 89, 82))
    card.blob(overalls, BROWN, None, KHAKI)
    card.blob(px.rect(68, 57, 78, 63), BROWN, None, None)  # the bib pocket
    card.stroke([(73, 57), (73, 63)])
    # The straps, the left one dragged up where the hook has it.
    card.blob(px.line([(55, 41), (63, 56)], 4), BROWN, None, None)
    card.blob(px.line([(87, 45), (83, 56)], 4), BROWN, None, None)
    for bx in (63, 83):
        card.blob(px.circle(bx, 56, 2), LIGHT_GREY, GREY)
    card.stroke([(52, 43), (52, 46), (53, 47), (55, 47), (56, 46), (56, 43)])  # the hook
    card.stroke([(53, 46), (55, 46)], GREY)
    # Head: ears, a long weathered face, the flat cap pulled low.
    for ex in (58, 88):
        card.blob(px.ellipse(ex - 3, 28, ex + 3, 38), SKIN, SALMON)
    face = px.ellipse(59, 16, 87, 51)
    fin = card.blob(face, SKIN, SALMON, WHITE)
    # Stubble on the jaw and chin, where the moustache leaves any.
    mouth = px.ellipse(67, 42, 79, 52)
    for x, y in fin - mouth:
        if y >= 42 and (x + y) % 2 == 0:
            card.put(x, y, LIGHT_GREY)
    crown = px.poly([(57, 22), (56, 16), (61, 10), (72, 6), (86, 7), (94, 12), (93, 18), (88, 22)])
    cin = card.blob(crown, KHAKI, BROWN, PALE_YELLOW)
    for x, y in cin:
        if (x + 2 * y) % 5 == 0 and (x - 1, y - 1) in cin and (x + 1, y + 1) in cin:
            card.put(x, y, BROWN)  # the tweed
    card.stroke([(62, 12), (68, 20)], BROWN)  # the seam down the front
    peak = px.chord(58, 16, 92, 26, 0, 180)
    card.blob(peak, BROWN, None, KHAKI)
    # Bushy white brows drawn down hard at the nose, a crease between them, the eyes slits.
    for brow in (px.poly([(58, 25), (62, 24), (71, 28), (71, 31), (67, 31), (61, 28)]),
                 px.poly([(88, 25), (84, 24), (75, 28), (75, 31), (79, 31), (85, 28)])):
        card.blob(brow, WHITE, LIGHT_GREY, depth=1)
    card.stroke([(73, 27), (73, 29)], SALMON)
    card.stroke([(64, 32), (66, 33)])
    card.stroke([(80, 33), (82, 32)])
    card.blob(px.ellipse(68, 31, 78, 40), SALMON, None, SKIN)  # a nose red from the sea wind
    # The walrus moustache, drooping past the corners of the mouth, and a sulking lip below it.
    tache = px.poly([(73, 38), (66, 36), (61, 39), (59, 45), (61, 50), (64, 45), (68, 44),
                     (73, 43), (78, 44), (82, 45), (85, 50), (87, 45), (85, 39), (80, 36)])
    tin = card.blob(tache, WHITE, LIGHT_GREY, depth=1)
    for x in (65, 69, 77, 81):
        card.fill(px.line([(x, 40), (x + (1 if x > 73 else -1), 44)]) & tin, LIGHT_GREY)
    card.fill(px.arc(69, 46, 77, 52, 200, 340), OUTLINE)
    card.stroke([(71, 48), (75, 48)], SALMON)
    # The mark of his temper at his temple.
    card.paint(px.from_rows([".1.1.", "11.11", ".....", "11.11", ".1.1."], 93, 24, {"1": RED}))


def fish_man(card):
    """A blue fish standing up on human legs, with human arms: hooked by the lip."""
    px.hang_line(card, 72, 12)
    for pts in ([(64, 66), (60, 80), (62, 92)], [(80, 66), (84, 80), (82, 92)]):
        _limb(card, pts, 7)
    card.blob(px.ellipse(52, 90, 64, 96), SKIN, SALMON, WHITE)
    card.blob(px.ellipse(80, 90, 92, 96), SKIN, SALMON, WHITE)
    dorsal = px.poly([(84, 22), (98, 30), (100, 42), (96, 54), (86, 56)])
    din = card.blob(dorsal, PERIWINKLE, GREY, SKY)
    for y in (30, 38, 46):
        card.fill(px.line([(86, y - 2), (98, y + 2)]) & din, GREY)
    tail = px.poly([(66, 66), (78, 66), (84, 80), (72, 74), (60, 80)])
    card.blob(tail, PERIWINKLE, GREY, SKY)
    body = px.ellipse(56, 12, 88, 72)
    inner = card.blob(body, SKY, PERIWINKLE, WHITE, depth=3)
    card.fill(px.ellipse(58, 40, 74, 70) & inner, WHITE)
    for cx, cy in [(78, 40), (72, 46), (80, 50), (74, 56), (82, 60), (76, 64)]:
        card.fill(px.arc(cx - 3, cy - 2, cx + 3, cy + 3, 20, 160) & inner, PERIWINKLE)
    card.fill(px.arc(58, 18, 88, 42, 30, 150) & inner, PERIWINKLE)  # gill line
    # Arms, flexing.
    _limb(card, [(58, 44), (46, 48), (42, 36)], 7)
    _limb(card, [(86, 44), (100, 48), (104, 60)], 7)
    card.blob(px.circle(42, 33, 4), SKIN, SALMON, WHITE)
    card.blob(px.circle(104, 63, 4), SKIN, SALMON, WHITE)
    # A goggling fish eye each side of the head and the round fish mouth at the top.
    px.eye(card, 64, 26, 4, look=(-1, 0))
    px.eye(card, 80, 26, 4, look=(1, 0))
    card.blob(px.ellipse(67, 11, 77, 18), PINK, SALMON)
    card.fill(px.ellipse(70, 13, 74, 16), OUTLINE)


def straw_doll(card):
    """A straw doll for curses, bound with cord, with the nail and the paper still through it."""
    px.hang_line(card, 72, 8)

    def straw(mask, vertical=True):
        inner = card.blob(mask, PALE_YELLOW, KHAKI, WHITE, depth=1)
        for x, y in inner:
            k = x if vertical else y
            if k % 3 == 0:
                card.put(x, y, KHAKI)
            elif (k * 7 + (y if vertical else x) // 5) % 11 == 0:
                card.put(x, y, BROWN)
        return inner

    def tie(x0, x1, y, vertical=False):
        band = px.rect(x0, y, x1, y + 2) if not vertical else px.rect(y, x0, y + 2, x1)
        card.blob(band, BROWN, None, None)
        card.fill(px.rect(x0 + 1, y + 1, x1 - 1, y + 1) if not vertical else set(), KHAKI)

    # Legs, frayed at the feet.
    for x0 in (60, 74):
        straw(px.poly([(x0, 66), (x0 + 10, 66), (x0 + 12, 94), (x0 - 2, 94)]))
        tie(x0 - 1, x0 + 11, 84)
        for dx in range(-2, 13, 3):
            card.stroke([(x0 + 5 + (dx - 5) // 2, 94), (x0 + dx, 99)], PALE_YELLOW)
    # Arms: one bundle straight across.
    straw(px.poly([(38, 40), (106, 40), (110, 50), (34, 50)]), vertical=False)
    for side, x in ((-1, 36), (1, 108)):
        for dy in range(0, 11, 3):
            card.stroke([(x, 45 + (dy - 5) // 2), (x + side * 5, 40 + dy)], PALE_YELLOW)
    for x in (44, 96):
        band = px.rect(x, 39, x + 2, 51)
        card.blob(band, BROWN, None, None)
    body = px.poly([(60, 34), (84, 34), (88, 70), (56, 70)])
    straw(body)
    tie(56, 88, 62)
    for dx in (-9, -6, -3, 0, 3, 6, 9):
        card.stroke([(72 + dx // 3, 14), (72 + dx, 4 + abs(dx) // 2)], PALE_YELLOW)
        card.put(72 + dx, 4 + abs(dx) // 2, BROWN)
    head = px.union(px.ellipse(58, 14, 86, 38), px.poly([(67, 11), (77, 11), (80, 18), (64, 18)]))
    straw(head)
    tie(62, 82, 33)
    tie(66, 78, 13)
    # The paper charm, nailed to the chest.
    paper = px.rect(64, 42, 80, 62)
    card.blob(paper, WHITE, LIGHT_GREY)
    for y in range(46, 60, 3):
        card.stroke([(70, y), (74, y)], RED)
    card.stroke([(68, 45), (68, 58)], RED)
    card.stroke([(88, 36), (74, 48)], GREY)
    card.blob(px.circle(73, 49, 3), LIGHT_GREY, GREY, WHITE)
    card.put(91, 33, GREY)
