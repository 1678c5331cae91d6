"""The committed pictures keep the layout that the painters copy from.

    layout.py ASSETS_DIR

Every rule is checked and every failure printed with where it fails; the
picture painters copy cells blindly, so a cell a pixel off or a seam that
does not join shows in the window and nowhere else. Exits 77 (skipped) when
PIL is not installed.
"""

import struct
import sys
from pathlib import Path

SKIP = 77

SHARED_PALETTE = [
    (255, 255, 255), (22, 0, 0), (255, 222, 189), (252, 231, 132),
    (0, 140, 0), (198, 198, 198), (251, 175, 143), (235, 0, 0),
    (132, 148, 239), (132, 132, 132), (173, 222, 123), (162, 210, 255),
    (168, 105, 31), (194, 173, 74), (255, 162, 207), (255, 162, 28),
]
GLYPH_PALETTE = [(0, 0, 0), (255, 255, 255)]
# The icon's colours: the standard 16-colour system palette, in any order.
SYSTEM_PALETTE = {
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
}
# What each part of the hat is drawn in.
OUTLINE, STRAW, SHADE, SHEEN = (0, 0, 0), (255, 255, 0), (128, 128, 0), (255, 255, 255)
BAND = {(255, 0, 0), (128, 0, 0)}  # red, and maroon for the bow's shading
WHITE, NEAR_BLACK, RED, PERIWINKLE, ORANGE = 0, 1, 7, 8, 15
INK, PAPER = 0, 1

PICTURES = {  # file: size, palette (None: an RGBA picture)
    "SpriteSheet.png": ((456, 560), SHARED_PALETTE),
    "FishCardSheet.png": ((576, 544), SHARED_PALETTE),
    "GlyphStrip.png": ((640, 24), GLYPH_PALETTE),
}
# The icon: sizes drawn each on their own, and sizes that repeat a drawing's pixels.
ICON_DRAWN = (16, 32, 48, 64)
ICON_ENLARGED = {128: 64, 256: 64}
PICTURES.update({f"icon-{s}.png": ((s, s), None) for s in ICON_DRAWN + tuple(ICON_ENLARGED)})

SCENE_W, SCENE_H = 152, 136
SCENES = {
    "Idle": (0, 0), "Bite": (152, 0), "Tumble": (304, 0),
    "Bored": (0, 136), "Reel1": (152, 136), "Away": (304, 136),
    "Snack": (0, 272), "Reel2": (152, 272), "Reel3": (304, 272),
}
ROD_TIPS = {  # scene: where Line1's upper end is set
    "Idle": (32, 0), "Bored": (32, 0), "Away": (32, 0), "Snack": (32, 0),
    "Bite": (16, 8), "Reel1": (51, 2), "Reel2": (20, 24), "Reel3": (30, 1),
}

# Cells of the small block, (x, y, w, h) in the sheet.
GULL_A = (432, 424, 20, 18)
GULL_B = (432, 408, 20, 18)
LAMP_DARK = (304, 472, 16, 16)
LAMP_LIT = (320, 472, 16, 16)
MOUTH_A = (432, 444, 8, 8)
MOUTH_B = (432, 452, 8, 8)
SNACK_ICONS = [(304 + 32 * c, 408 + 32 * r, 32, 32) for r in range(2) for c in range(4)]
SURF_CALM = (304, 512, 152, 16)
SURF_HIGH = (304, 528, 152, 16)
SURF_LOW = (304, 544, 152, 16)
BLOCK = (304, 408, 152, 152)

# Where the small cells land in a scene, (x, y) of the scene picture.
GULLS_AT, LAMP_AT, MOUTH_AT, SNACK_AT, HOT_SPOT = (0, 0), (131, 35), (76, 44), (79, 47), (0, 88, 33, 33)

CARD_W, CARD_H = 144, 136
CELL_W, CELL_H = 10, 12


class Picture:
    """An indexed picture read as a grid of palette indices."""

    def __init__(self, image):
        self.w, self.h = image.size
        self.px = image.tobytes() if image.mode == "P" else None

    def at(self, x, y):
        return self.px[y * self.w + x]

    def region(self, x, y, w, h):
        return [self.px[(y + r) * self.w + x:(y + r) * self.w + x + w] for r in range(h)]


def ring(rows):
    """The outermost one-pixel ring of a region, as a list of indices."""
    return list(rows[0]) + list(rows[-1]) + [r[0] for r in rows[1:-1]] + [r[-1] for r in rows[1:-1]]


def first_mismatch(a_rows, b_rows):
    for y, (a, b) in enumerate(zip(a_rows, b_rows)):
        for x, (p, q) in enumerate(zip(a, b)):
            if p != q:
                return x, y, p, q
    return None


def count_mismatch(a_rows, b_rows):
    return sum(p != q for a, b in zip(a_rows, b_rows) for p, q in zip(a, b))


class Report:
    def __init__(self):
        self.failures = []
        self.checked = 0

    def check(self, ok, message):
        self.checked += 1
        if not ok:
            self.failures.append(message)

    def same(self, what, a_rows, b_rows):
        diff = first_mismatch(a_rows, b_rows)
        self.check(diff is None, diff and f"{what}: {count_mismatch(a_rows, b_rows)} pixels differ, "
                   f"first at +({diff[0]}, {diff[1]}): {diff[2]} vs {diff[3]}")


def scene_point(name, x, y):
    sx, sy = SCENES[name]
    return sx + x, sy + y


def check_files(images, report):
    for name, (size, palette) in PICTURES.items():
        image = images.get(name)
        if image is None:
            report.check(False, f"{name}: missing")
            continue
        report.check(image.size == size, f"{name}: size {image.size}, expected {size}")
        if palette is None:
            rgba = image.convert("RGBA")
            stray = {p[:3] for p in rgba.getdata() if p[3] == 255} - SYSTEM_PALETTE
            half = {p[3] for p in rgba.getdata()} - {0, 255}
            w, h = rgba.size
            corners = [rgba.getpixel(c)[3] for c in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1))]
            report.check(image.mode == "RGBA", f"{name}: mode {image.mode}, expected RGBA")
            report.check(not stray, f"{name}: colours outside the standard 16-colour palette: {sorted(stray)[:4]}")
            report.check(not half, f"{name}: partly transparent pixels (alpha {sorted(half)[:4]})")
            report.check(not any(corners), f"{name}: corners not transparent (alpha {corners})")
            continue
        have = image.getpalette() or []
        have = [tuple(have[i:i + 3]) for i in range(0, len(have), 3)]
        report.check(image.mode == "P", f"{name}: mode {image.mode}, expected indexed")
        report.check(have == palette, f"{name}: palette {have}, expected exactly {palette}")
        used = sorted(index for _, index in image.getcolors(256) or [])
        report.check(used and used[-1] < len(palette),
                     f"{name}: pixel index {used[-1] if used else None} outside the {len(palette)} colours")


def check_sprite_sheet(sheet, report):
    cell = lambda c: sheet.region(*c)  # noqa: E731
    gull_a, lamp_dark = cell(GULL_A), cell(LAMP_DARK)
    for name, (sx, sy) in SCENES.items():
        report.same(f"SpriteSheet scene {name} ({sx},{sy}): gulls at {GULLS_AT} vs gull frame A {GULL_A[:2]}",
                    sheet.region(sx + GULLS_AT[0], sy + GULLS_AT[1], 20, 18), gull_a)
        report.same(f"SpriteSheet scene {name} ({sx},{sy}): lantern at {LAMP_AT} vs dark lamp {LAMP_DARK[:2]}",
                    sheet.region(sx + LAMP_AT[0], sy + LAMP_AT[1], 16, 16), lamp_dark)
        if name != "Snack":
            x, y, w, h = HOT_SPOT
            box = [p for row in sheet.region(sx + x, sy + y, w, h) for p in row]
            share = box.count(PERIWINKLE) / len(box)
            report.check(share > 0.5, f"SpriteSheet scene {name} ({sx},{sy}): tackle box square {HOT_SPOT} "
                         f"is {share:.0%} periwinkle (8), expected most of it")

    report.check(GULL_B[1] + GULL_B[3] - 2 == GULL_A[1] and GULL_B[0] == GULL_A[0],
                 f"gull frames {GULL_B[:2]} and {GULL_A[:2]} do not overlap by two rows")
    report.same(f"SpriteSheet gull frame B's last two rows vs gull frame A's first two",
                cell(GULL_B)[-2:], gull_a[:2])

    idle = SCENES["Idle"]
    foreground = sheet.region(idle[0], idle[1] + 128, SCENE_W, 8)
    for name, (sx, sy) in SCENES.items():
        report.same(f"SpriteSheet scene {name} ({sx},{sy}): rows 128..135 vs Idle's",
                    sheet.region(sx, sy + 128, SCENE_W, 8), foreground)
    calm = cell(SURF_CALM)
    report.same(f"SpriteSheet calm surf {SURF_CALM[:2]} row 0 vs the scenes' row 135", calm[:1], foreground[-1:])
    for label, strip in (("high", SURF_HIGH), ("low", SURF_LOW)):
        rows = cell(strip)
        bad = [(x, y, p) for y, (a, b) in enumerate(zip(rows, calm)) for x, (p, q) in enumerate(zip(a, b))
               if p != q and p not in (WHITE, PERIWINKLE)]
        report.check(not bad, f"SpriteSheet {label} surf {strip[:2]}: {len(bad)} pixels differ from the calm strip "
                     f"in a colour other than white or periwinkle, first at +{bad[0][:2]} (index {bad[0][2]})"
                     if bad else "")

    snack = SCENES["Snack"]
    rings = [
        ("gull frame B", GULL_B, ring(gull_a), f"gull frame A {GULL_A[:2]}"),
        ("lamp lit", LAMP_LIT, ring(lamp_dark), f"lamp dark {LAMP_DARK[:2]}"),
    ]
    mouth_bed = ring(sheet.region(snack[0] + MOUTH_AT[0], snack[1] + MOUTH_AT[1], 8, 8))
    snack_bed = ring(sheet.region(snack[0] + SNACK_AT[0], snack[1] + SNACK_AT[1], 32, 32))
    rings += [(f"mouth {n}", c, mouth_bed, f"the Snack scene at {MOUTH_AT}") for n, c in (("A", MOUTH_A), ("B", MOUTH_B))]
    rings += [(f"snack icon {i % 4},{i // 4}", c, snack_bed, f"the Snack scene at {SNACK_AT}")
              for i, c in enumerate(SNACK_ICONS)]
    for label, c, bed, against in rings:
        own = ring(cell(c))
        n = sum(p != q for p, q in zip(own, bed))
        report.check(n == 0, f"SpriteSheet {label} {c[:2]}: {n} pixels of its outer ring differ from {against}")

    used = [GULL_A, GULL_B, LAMP_DARK, LAMP_LIT, MOUTH_A, MOUTH_B, SURF_CALM, SURF_HIGH, SURF_LOW] + SNACK_ICONS
    bx, by, bw, bh = BLOCK
    stray = [(x, y) for y in range(by, by + bh) for x in range(bx, bx + bw)
             if not any(cx <= x < cx + cw and cy <= y < cy + ch for cx, cy, cw, ch in used)
             and sheet.at(x, y) != ORANGE]
    report.check(not stray, f"SpriteSheet spare part of the small block: {len(stray)} pixels not orange (15), "
                 f"first at {stray[0] if stray else None}")

    for name, (x, y) in ROD_TIPS.items():
        px, py = scene_point(name, x, y)
        report.check(sheet.at(px, py) == NEAR_BLACK, f"SpriteSheet scene {name}: rod tip ({x},{y}) at sheet "
                     f"({px},{py}) is index {sheet.at(px, py)}, expected the outline (1)")


def check_cards(cards, report):
    for k in range(16):
        x0, y0 = (k % 4) * CARD_W, (k // 4) * CARD_H
        card = cards.region(x0, y0, CARD_W, CARD_H)
        edges = [  # the two corners where a light and a dark edge meet are left to the artist
            ("top row", [card[0][x] for x in range(CARD_W - 2)], {WHITE}),
            ("left column", [card[y][0] for y in range(CARD_H - 2)], {WHITE}),
            ("right two columns", [card[y][x] for y in range(1, CARD_H) for x in (CARD_W - 2, CARD_W - 1)], {NEAR_BLACK}),
            ("bottom two rows", [card[y][x] for y in (CARD_H - 2, CARD_H - 1) for x in range(1, CARD_W)], {NEAR_BLACK}),
        ]
        for label, pixels, allowed in edges:
            off = [p for p in pixels if p not in allowed]
            report.check(not off, f"FishCardSheet card {k} at ({x0},{y0}): {label} has {len(off)} pixels "
                         f"not {'white' if WHITE in allowed else 'near black'}")
        reds = sum(row.count(RED) for row in card)
        report.check(reds > 0, f"FishCardSheet card {k} at ({x0},{y0}): no red (7) pixels, so no name")


def check_glyphs(strip, report):
    for first, y in ((0x20, CELL_H), (0xA0, 0)):
        for n in range(64):
            code = first + n
            pixels = [p for row in strip.region(CELL_W * n, y, CELL_W, CELL_H) for p in row]
            if code in (0x20, 0xA0):
                report.check(INK not in pixels, f"GlyphStrip code 0x{code:02X} at ({CELL_W * n},{y}): not blank")
            else:
                report.check(INK in pixels, f"GlyphStrip code 0x{code:02X} at ({CELL_W * n},{y}): empty cell")


class Icon:
    """An icon picture as a grid of RGB colours, None where transparent."""

    def __init__(self, image):
        rgba = image.convert("RGBA")
        self.size = rgba.width
        px = list(rgba.getdata())
        self.rows = [[p[:3] if p[3] else None for p in px[y * self.size:(y + 1) * self.size]]
                     for y in range(self.size)]
        self.rgba = rgba

    def where(self, colours):
        return [(x, y) for y, row in enumerate(self.rows) for x, p in enumerate(row) if p in colours]


def block_factor(icon):
    """The largest k > 1 for which every k x k block is one colour: the picture is a smaller one enlarged."""
    for k in range(icon.size // 2, 1, -1):
        if icon.size % k == 0 and all(icon.rows[y][x] == icon.rows[y - y % k][x - x % k]
                                      for y in range(icon.size) for x in range(icon.size)):
            return k
    return None


NEIGHBOURS = ((1, 0), (-1, 0), (0, 1), (0, -1))


def straw_sheen(icon):
    """The sheen's pixels that light the straw, leaving out the bow's: each patch of white touching no band colour."""
    rows, s = icon.rows, icon.size
    straw, seen = set(), set()
    for start in icon.where({SHEEN}):
        if start in seen:
            continue
        patch, todo = [], [start]
        seen.add(start)
        while todo:
            x, y = todo.pop()
            patch.append((x, y))
            for dx, dy in NEIGHBOURS:
                n = (x + dx, y + dy)
                if 0 <= n[0] < s and 0 <= n[1] < s and n not in seen and rows[n[1]][n[0]] == SHEEN:
                    seen.add(n)
                    todo.append(n)
        on_bow = any(0 <= x + dx < s and 0 <= y + dy < s and rows[y + dy][x + dx] in BAND
                     for x, y in patch for dx, dy in NEIGHBOURS)
        if not on_bow:
            straw.update(patch)
    return sorted(straw)


def hat_design(icon):
    """What makes the picture the one straw hat, as (holds, what is off) pairs, in the picture's proportions."""
    s, rows = icon.size, icon.rows
    opaque = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if p is not None]
    if any(rows[y][x] not in SYSTEM_PALETTE for x, y in opaque):
        return []  # off-palette colours are reported already, and nothing below means much then
    roles = {"black outline": {OUTLINE}, "yellow straw": {STRAW}, "olive shade": {SHADE}, "red band": {(255, 0, 0)}}
    missing = [name for name, colours in roles.items() if not icon.where(colours)]
    if missing:
        return [(False, f"no {', '.join(missing)}: the hat is drawn in a black outline, yellow straw, "
                        f"olive shade and a red band")]
    xs, ys = [x for x, _ in opaque], [y for _, y in opaque]
    left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
    width, height = right - left + 1, bottom - top + 1
    middle = (left + right) / 2

    def outside(x, y):
        return not (0 <= x < s and 0 <= y < s) or rows[y][x] is None

    rim = [(x, y) for x, y in opaque if any(outside(x + dx, y + dy) for dx, dy in NEIGHBOURS)]
    not_outlined = [(x, y) for x, y in rim if rows[y][x] != OUTLINE]
    crown_top = [x for x, y in opaque if y == top]
    crown_x = round(sum(crown_top) / len(crown_top))
    below_top = next((rows[y][crown_x] for y in range(top, bottom + 1) if rows[y][crown_x] != OUTLINE), None)
    above_bottom = next((rows[y][round(middle)] for y in range(bottom, top - 1, -1)
                         if rows[y][round(middle)] != OUTLINE), None)
    band = icon.where(BAND)
    band_x, band_y = [x for x, _ in band], [y for _, y in band]
    band_middle = (min(band_y) + max(band_y)) / 2
    crown_row = top + (min(band_y) - top) // 2  # between the crown's top and the bow, clear of the brim
    crown_right = max(x for x, y in opaque if y == crown_row)
    sheen, shade = straw_sheen(icon), icon.where({SHADE})
    return [
        (not not_outlined, f"{len(not_outlined)} pixels of the silhouette's edge are not the black outline, "
                           f"first at {not_outlined[:1]}"),
        (width >= 0.85 * s and width > height, f"the silhouette is {width} x {height}: not a wide brim"),
        (len(crown_top) <= s / 3 and abs(crown_x - middle) <= s * 0.1,
         f"the top row ({len(crown_top)} pixels about x = {crown_x}) is not the narrow crown over the middle"),
        (below_top == STRAW, f"under the crown's outline at x = {crown_x} is {below_top}, not the yellow straw"),
        (above_bottom == SHADE, f"over the brim's bottom outline at x = {round(middle)} is {above_bottom}, "
                                f"not the olive shade of the rim"),
        (max(band_x) - min(band_x) + 1 >= 0.4 * s, "the red band does not run across the crown"),
        (0.35 * s <= band_middle <= 0.7 * s, f"the band's middle row {band_middle} is not halfway down"),
        (max(band_x) - middle > middle - min(band_x),
         f"the band reaches {max(band_x) - middle:.1f} right and {middle - min(band_x):.1f} left of the middle: "
         f"the bow is not on the right"),
        (max(band_x) > crown_right, f"the band ends at x = {max(band_x)}, not past the crown's right side "
                                    f"(x = {crown_right} in row {crown_row}), where the bow stands out"),
        (bool(sheen) and all(x < middle for x, _ in sheen),
         f"the straw's white sheen {sheen[:3]} is not on the left, towards the light"),
        (sum(x > middle for x, _ in shade) > sum(x < middle for x, _ in shade),
         "there is more shade on the left than on the right, away from the light"),
    ]


def check_icon_sizes(images, report):
    from PIL import Image

    icons = {s: Icon(images[f"icon-{s}.png"]) for s in ICON_DRAWN + tuple(ICON_ENLARGED)
             if f"icon-{s}.png" in images and images[f"icon-{s}.png"].size == (s, s)}
    for s in ICON_DRAWN:
        if s not in icons:
            continue
        k = block_factor(icons[s])
        report.check(k is None, f"icon-{s}.png: every {k} x {k} block is one colour, a {s // (k or 1)}-pixel "
                                f"picture enlarged instead of its own drawing")
        for t in ICON_DRAWN:
            if t < s and t in icons:
                grown = icons[t].rgba.resize((s, s), Image.NEAREST)
                report.check(grown.tobytes() != icons[s].rgba.tobytes(), f"icon-{s}.png: is icon-{t}.png enlarged")
        for holds, off in hat_design(icons[s]):
            report.check(holds, f"icon-{s}.png: {off}")
    for s, source in ICON_ENLARGED.items():
        if s in icons and source in icons:
            grown = icons[source].rgba.resize((s, s), Image.NEAREST)
            report.check(grown.tobytes() == icons[s].rgba.tobytes(),
                         f"icon-{s}.png: not icon-{source}.png with each pixel repeated {s // source} times")


def ico_images(data):
    """Each image of a classic .ico as (width, bits per pixel, colour table, masked pixels not black)."""
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    if kind != 1:
        raise ValueError(f"type {kind}, not an icon")
    found = []
    for n in range(count):
        width, _, _, _, _, _, _, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * n)
        width = width or 256
        _, _, _, _, bits, _, _, _, _, used, _ = struct.unpack_from("<IiiHHIIiiII", data, offset)
        if bits > 8:
            found.append((width, bits, [], 0))
            continue
        entries = used or 1 << bits
        table_at = offset + 40
        table = [tuple(data[table_at + 4 * i + 2 - c] for c in range(3)) for i in range(entries)]
        xor_at, xor_stride = table_at + 4 * entries, (width * bits + 31) // 32 * 4
        and_at, and_stride = xor_at + xor_stride * width, (width + 31) // 32 * 4
        tinting = 0
        for y in range(width):
            for x in range(width):
                if data[and_at + y * and_stride + x // 8] >> (7 - x % 8) & 1:
                    bit = x * bits
                    index = data[xor_at + y * xor_stride + bit // 8] >> (8 - bits - bit % 8) & ((1 << bits) - 1)
                    tinting += table[index] != (0, 0, 0)
        found.append((width, bits, table, tinting))
    return found


def check_icon(assets, images, report):
    from PIL import Image

    path = assets / "pelorin.ico"
    if not path.exists():
        report.check(False, "pelorin.ico: missing")
        return
    with Image.open(path) as ico:
        sizes = ico.ico.sizes()
        report.check(sizes == {(16, 16), (32, 32)}, f"pelorin.ico: sizes {sorted(sizes)}, expected 16 and 32")
        for s in (16, 32):
            png = images.get(f"icon-{s}.png")
            if (s, s) in sizes and png is not None:
                inside = ico.ico.getimage((s, s)).convert("RGBA")
                report.check(inside.tobytes() == png.convert("RGBA").tobytes(),
                             f"pelorin.ico: its {s}x{s} image differs from icon-{s}.png")
    try:
        stored = ico_images(path.read_bytes())
    except (ValueError, IndexError, struct.error) as err:
        report.check(False, f"pelorin.ico: its images cannot be read: {err}")
        return
    for width, bits, table, tinting in stored:
        report.check(bits == 4, f"pelorin.ico: its {width}x{width} image has {bits} bits a pixel, expected 4")
        extra, missing = sorted(set(table) - SYSTEM_PALETTE), sorted(SYSTEM_PALETTE - set(table))
        report.check(len(table) == 16 and not extra and not missing,
                     f"pelorin.ico: the {width}x{width} image's colour table is not the standard 16 colours: "
                     f"{extra[:4]} extra, {missing[:4]} missing")
        report.check(not tinting, f"pelorin.ico: {tinting} masked pixels of the {width}x{width} image are not "
                                  f"black in the colour bitmap, so they tint the screen behind")


def main(assets):
    try:
        from PIL import Image
    except ImportError:
        print("skipped: PIL is missing (install the Debian package python3-pil)")
        return SKIP
    assets = Path(assets)
    images = {}
    for name in PICTURES:
        if (assets / name).exists():
            with Image.open(assets / name) as image:
                image.load()
                images[name] = image
    report = Report()
    check_files(images, report)
    for name, check in (("SpriteSheet.png", check_sprite_sheet), ("FishCardSheet.png", check_cards),
                        ("GlyphStrip.png", check_glyphs)):
        image = images.get(name)
        if image is not None and image.mode == "P" and image.size == PICTURES[name][0]:
            check(Picture(image), report)
    check_icon_sizes(images, report)
    check_icon(assets, images, report)

    for failure in report.failures:
        print(f"FAIL {failure}")
    print(f"{report.checked - len(report.failures)} rules hold, {len(report.failures)} fail")
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
