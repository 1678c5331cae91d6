"""The catches that are fish, or shaped like one."""

from palette import (
    WHITE, OUTLINE, PALE_YELLOW, LIGHT_GREY, SALMON, RED, GREY, KHAKI, BROWN, PINK, ORANGE,
    SKY, PERIWINKLE)

from cards import pixels as px


def goldfish(card):
    """A plump pink fancy goldfish with bulging eyes and a fan tail, hooked by the lip."""
    px.hang_line(card, 33, 50)
    tail_top = px.poly([(84, 48), (102, 30), (122, 20), (130, 28), (126, 42), (112, 54), (88, 56)])
    tail_low = px.poly([(86, 54), (112, 56), (128, 66), (130, 82), (120, 88), (104, 78), (84, 62)])
    card.blob(tail_top, PINK, SALMON, WHITE)
    card.blob(tail_low, PINK, SALMON)
    for a, b in [((92, 50), (121, 27)), ((96, 52), (126, 38)), ((96, 58), (126, 72)),
                 ((92, 61), (120, 83))]:
        card.stroke([a, b], RED)
    dorsal = px.poly([(50, 34), (58, 18), (68, 14), (80, 22), (82, 36)])
    card.blob(dorsal, PINK, SALMON, WHITE)
    card.stroke([(62, 32), (64, 19)], RED)
    card.stroke([(70, 33), (73, 19)], RED)
    anal = px.poly([(66, 70), (84, 72), (86, 86), (76, 88), (68, 80)])
    card.blob(anal, PINK, SALMON)
    body = px.ellipse(32, 28, 92, 78)
    inner = card.blob(body, PINK, SALMON, WHITE, depth=3)
    # Scales: a few little arcs on the flank, darker where the shade is.
    for cx, cy in [(62, 40), (70, 44), (78, 42), (60, 52), (68, 56), (76, 54), (84, 50),
                   (66, 66), (74, 66), (82, 62)]:
        arc = px.arc(cx - 3, cy - 3, cx + 3, cy + 3, 20, 160)
        card.fill(arc & inner, SALMON if (cx + cy) % 3 else RED)
    card.fill(px.ellipse(38, 60, 52, 70) & inner, WHITE)  # pale throat
    fin = px.turned_ellipse(56, 70, 8, 4, 60)
    card.blob(fin, PINK, SALMON, WHITE)
    card.stroke([(55, 66), (58, 74)], RED)
    gill = px.arc(40, 34, 56, 70, -60, 60)
    card.fill(gill & inner, SALMON)
    # The big bulging eye, ringed.
    ring = px.circle(44, 44, 7)
    card.blob(ring, PALE_YELLOW, ORANGE)
    px.eye(card, 44, 44, 5, look=(-1, 0))
    mouth = px.ellipse(30, 48, 36, 54)
    card.blob(mouth, RED, outline=OUTLINE)
    card.put(33, 50, OUTLINE)


def taiyaki(card):
    """A fish-shaped pastry from a cast-iron mould, golden brown with its moulded scales."""
    px.hang_line(card, 22, 46)
    outline_pts = [(20, 48), (26, 36), (38, 28), (56, 24), (76, 26), (94, 34), (104, 40),
                   (116, 28), (126, 26), (124, 44), (120, 50), (124, 58), (126, 74),
                   (114, 72), (104, 62), (92, 70), (74, 76), (54, 76), (36, 72), (26, 64),
                   (21, 56)]
    crust = px.poly(outline_pts)
    # The thin flat rim where the batter ran over the mould is the palest part.
    card.blob(crust, PALE_YELLOW, KHAKI)
    body = px.poly([(24, 48), (29, 38), (40, 31), (56, 28), (75, 30), (92, 38), (103, 46),
                    (116, 33), (122, 31), (120, 44), (116, 51), (120, 59), (121, 69),
                    (114, 67), (103, 58), (91, 66), (74, 71), (54, 71), (38, 68), (29, 61),
                    (25, 55)])
    inner = card.blob(body, KHAKI, BROWN, PALE_YELLOW, depth=2, outline=BROWN)
    # Moulded scales: rows of small arcs, staggered.
    for row, y in enumerate(range(38, 66, 6)):
        for x in range(50 + (row % 2) * 4, 100, 8):
            m = px.arc(x - 4, y - 3, x + 4, y + 4, 200, 340) & inner
            card.fill(m, BROWN)
    # Gill line, fin ridges and tail ridges.
    card.fill(px.arc(30, 34, 50, 68, -70, 70) & inner, BROWN)
    for i in range(4):
        card.stroke([(60 + 6 * i, 31), (62 + 6 * i, 36)], BROWN)
        card.stroke([(58 + 6 * i, 70), (60 + 6 * i, 65)], BROWN)
    for y in (38, 44, 56, 62):
        card.stroke([(108, 50 + (y - 50) // 3), (119, y)], BROWN)
    # The raised eye and the smiling mouth of the mould.
    card.fill(px.circle(36, 44, 4), PALE_YELLOW)
    card.outline_only(px.circle(36, 44, 4), BROWN)
    card.fill(px.circle(36, 44, 1), OUTLINE)
    card.stroke([(24, 52), (27, 54), (31, 54)], BROWN)
    # A little red bean paste showing at the tail, where it always leaks.


def coelacanth(card):
    """The living fossil: a heavy blue-grey fish with white blotches and fleshy lobed fins."""
    px.hang_line(card, 20, 58)
    tail = px.poly([(102, 56), (116, 38), (124, 46), (122, 58), (124, 70), (116, 78)])
    card.blob(tail, GREY, None, LIGHT_GREY)
    lobe = px.poly([(118, 55), (132, 53), (136, 58), (132, 63), (118, 61)])
    card.blob(lobe, GREY, None, LIGHT_GREY)
    d1 = px.poly([(54, 40), (60, 28), (68, 26), (70, 40)])
    d2 = px.poly([(86, 44), (94, 34), (102, 36), (100, 50)])
    a2 = px.poly([(86, 68), (100, 64), (102, 80), (94, 80)])
    for m in (d1, d2, a2):
        card.blob(m, GREY, None, LIGHT_GREY)
    body = px.poly([(18, 56), (22, 46), (34, 38), (56, 36), (80, 40), (100, 48), (110, 56),
                    (100, 66), (80, 72), (56, 74), (36, 72), (24, 66)])
    inner = card.blob(body, GREY, None, LIGHT_GREY, light_depth=2)
    belly = {p for p in inner if p[1] >= 68 and (p[0] + p[1]) % 2 == 0}
    card.fill(belly, LIGHT_GREY)
    for cx, cy, r in [(50, 46, 2), (62, 44, 3), (76, 48, 2), (88, 52, 2), (68, 56, 2),
                      (56, 60, 2), (82, 62, 2), (96, 58, 1), (44, 56, 1), (72, 66, 1)]:
        card.fill(px.circle(cx, cy, r) & inner, WHITE)
    # Lobed pectoral and pelvic fins: a fleshy stalk swept back, with a fringe at its end.
    for cx, cy in [(48, 72), (72, 79)]:
        lobe = px.turned_ellipse(cx, cy, 10, 4, 50)
        inside = card.blob(lobe, GREY, None, LIGHT_GREY)
        card.fill({p for p in inside if p[0] + p[1] > cx + cy + 6}, LIGHT_GREY)
    card.fill(px.arc(30, 40, 46, 70, -60, 70) & inner, OUTLINE)  # gill cover
    px.eye(card, 29, 50, 3, white=PALE_YELLOW)
    card.stroke([(19, 58), (26, 60)], OUTLINE)


def _shishamo(card, x, y):
    """One small smelt, facing left, its belly full of roe."""
    body = px.poly([(x, y + 5), (x + 6, y + 1), (x + 20, y), (x + 40, y + 2), (x + 52, y + 5),
                    (x + 52, y + 8), (x + 40, y + 11), (x + 20, y + 13), (x + 6, y + 11)])
    inner = card.blob(body, LIGHT_GREY, None, WHITE)
    card.fill({p for p in inner if p[1] <= y + 3}, GREY)
    card.fill(px.ellipse(x + 12, y + 7, x + 38, y + 13) & inner, PALE_YELLOW)
    card.fill(px.ellipse(x + 16, y + 9, x + 34, y + 13) & inner, ORANGE)
    tail = px.poly([(x + 50, y + 6), (x + 60, y), (x + 58, y + 7), (x + 60, y + 13)])
    card.blob(tail, GREY, None, LIGHT_GREY)
    card.fill(px.arc(x + 4, y + 2, x + 12, y + 12, -70, 70) & inner, GREY)
    card.put(x + 5, y + 5, OUTLINE)
    card.put(x + 6, y + 5, OUTLINE)


def shishamo(card):
    """Four little smelts strung through the eye on the line, the way they are sold dried."""
    x = 40
    px.hang_line(card, x, 90)
    for i, y in enumerate((8, 30, 52, 74)):
        _shishamo(card, x - 5 + (i % 2) * 2, y)
    # The string runs over each head where it goes through.
    for y in (8, 30, 52, 74):
        card.put(x, y + 5, OUTLINE)
    card.stroke([(x, 88), (x - 3, 94), (x + 2, 97)], OUTLINE)


def sunfish(card):
    """The head of a huge spotted sunfish, too big for the card, with the hook in its little mouth."""
    px.hang_line(card, 30, 60)
    dorsal = px.poly([(92, 20), (104, 2), (120, 0), (132, 16)])
    card.blob(dorsal, GREY, OUTLINE, LIGHT_GREY)
    anal = px.poly([(96, 90), (120, 92), (126, 100), (100, 100)])
    card.blob(anal, GREY, OUTLINE)
    head = px.ellipse(30, 4, 230, 100)
    inner = card.blob(head, LIGHT_GREY, GREY, WHITE, depth=3)
    back = px.ellipse(50, -2, 240, 50) & inner
    card.fill(back - px.shift(back, 0, 2), LIGHT_GREY)
    card.fill(px.shift(back, 0, 2) & back, GREY)
    for cx, cy in [(74, 16), (92, 12), (110, 18), (128, 12), (84, 30), (102, 34), (120, 30),
                   (136, 38), (114, 48), (130, 56), (96, 74), (114, 68), (132, 78), (78, 84),
                   (104, 88), (124, 92), (66, 28), (64, 70), (84, 78)]:
        spot = px.circle(cx, cy, 3)
        card.fill(spot & inner, WHITE)
        card.fill(px.edge(spot) & inner, GREY)
    # The pectoral fin and gill slit behind the head.
    fin = px.poly([(84, 60), (98, 52), (108, 54), (104, 62), (88, 66)])
    card.blob(fin, LIGHT_GREY, GREY, WHITE)
    card.fill(px.arc(60, 36, 84, 76, -50, 60) & inner, GREY)
    ring = px.circle(56, 40, 7)
    card.blob(ring, WHITE, LIGHT_GREY)
    px.eye(card, 56, 40, 5, look=(-1, 1))
    beak = px.ellipse(26, 56, 40, 66)
    card.blob(beak, LIGHT_GREY, GREY)
    card.fill(px.ellipse(28, 59, 33, 63), OUTLINE)
    card.stroke([(30, 55), (30, 60)], OUTLINE)


def gulper(card):
    """A gulper eel: all mouth, a tiny eye at the snout, and a long whip of a tail."""
    px.hang_line(card, 22, 28)
    # The tail thins out in steps as it curls away; the last bit ends in a glowing tip.
    path = [(84, 58), (98, 62), (112, 62), (124, 56), (131, 45), (128, 34), (119, 31),
            (112, 37), (114, 47), (123, 56), (130, 68), (127, 81), (117, 89), (104, 92),
            (94, 90)]
    widths = [6, 5, 4, 4, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1]
    for i, w in enumerate(widths):
        card.fill(px.line([path[i], path[i + 1]], w), OUTLINE)
    card.stroke([(86, 55), (98, 59), (110, 59)], GREY)
    card.blob(px.circle(92, 90, 3), PINK, RED, WHITE)
    # The body behind the hinge of the jaw.
    body = px.ellipse(62, 46, 92, 66)
    card.blob(body, OUTLINE, None, GREY, light_depth=2)
    card.put(86, 62, PINK)
    card.put(80, 63, PINK)
    # Lower jaw: a huge loose pouch hanging open like a bag.
    pouch = px.union(px.ellipse(14, 44, 60, 94), px.poly([(22, 34), (72, 56), (62, 72), (24, 64)]))
    card.blob(pouch, OUTLINE, None, GREY, light_depth=2)
    mouth = px.union(px.ellipse(20, 50, 54, 88), px.poly([(26, 40), (62, 57), (54, 66), (28, 60)]))
    card.fill(mouth, RED)
    throat = px.ellipse(22, 64, 50, 88) & mouth
    card.fill({p for p in throat if (p[0] + p[1]) % 2 == 0 or p[1] > 80}, PINK)
    card.fill(px.ellipse(44, 54, 60, 64) & mouth, OUTLINE)  # the gullet, far back
    # Upper jaw: a long thin rod from the snout back to the hinge.
    jaw = px.line([(20, 31), (44, 40), (72, 54)], 5)
    card.blob(jaw, OUTLINE, None, GREY)
    for i in range(5):
        card.put(28 + 8 * i, 38 + 4 * i, WHITE)
    card.put(23, 30, WHITE)
    card.put(24, 30, WHITE)
    card.put(24, 31, OUTLINE)
