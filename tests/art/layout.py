"""The committed pictures keep the layout that the painters copy from.

    layout.py ASSETS_DIR

The layout is the SheetLayout.json beside the pictures, the same file the
program's painters are built from. Every rule is checked and every failure
printed with where it fails; the picture painters copy cells blindly, so a
cell a pixel off or a seam that does not join shows in the window and
nowhere else. Exits 77 (skipped) when PIL is not installed.
"""

import json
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

LAYOUT = "SheetLayout.json"
SCENE_NAMES = ("Idle", "Bite", "Tumble", "Bored", "Reel1", "Away", "Snack", "Reel2", "Reel3")
# The icon: sizes drawn each on their own, and sizes that repeat a drawing's pixels.
ICON_DRAWN = (16, 32, 48, 64)
ICON_ENLARGED = {128: 64, 256: 64}
ICONS = {f"icon-{s}.png": (s, s) for s in ICON_DRAWN + tuple(ICON_ENLARGED)}
# The tray's icons: each size in each state, the bite's and the absence's
# with a badge in the top right corner.
TRAY_SIZES = (16, 22, 24, 32)
TRAY_STATES = ("plain", "bite", "away")
TRAYS = {f"tray-{state}-{s}.png": (s, s) for state in TRAY_STATES for s in TRAY_SIZES}
PALETTES = {"sprite": SHARED_PALETTE, "card": SHARED_PALETTE, "glyph": GLYPH_PALETTE}


class LayoutError(Exception):
    pass


# What the checks below look at, as sheet: cells.
NEEDED_CELLS = {
    "sprite": SCENE_NAMES + ("GullA", "GullB", "LampDark", "LampLit", "MouthA", "MouthB",
                             "SnackIcon", "SurfCalm", "SurfHigh", "SurfLow"),
    "card": ("Card",),
    "glyph": ("Ascii", "Kana"),
}
NEEDED_PLACES = ("Gulls", "Lamp", "Mouth", "SnackIcon", "TackleBox")
CELL_FIELDS = ("x", "y", "width", "height", "destX", "destY")


class Layout:
    """SheetLayout.json read into (x, y, w, h) rectangles of the sheets and the scenes."""

    def __init__(self, data):
        where = "the top"
        try:
            sheets = data["sheets"]
            self.files = {}
            self.cells = {}
            self.regions = {}
            for key, sheet in sheets.items():
                where = f"sheets.{key}"
                self.files[key] = (sheet["file"], (sheet["width"], sheet["height"]))
                for name, cell in sheet["cells"].items():
                    where = f"sheets.{key}.cells.{name}"
                    self.cells[(key, name)] = {field: cell[field] for field in CELL_FIELDS} | cell
                for name, r in sheet["regions"].items():
                    where = f"sheets.{key}.regions.{name}"
                    self.regions[name] = self._rect(r)
            where = "places"
            self.places = {name: self._rect(r) for name, r in data["places"].items()}
            where = "lines.scenes"
            self.lines = {name: (line["topX"], line["topY"]) for name, line in data["lines"]["scenes"].items()}
        except KeyError as err:
            raise LayoutError(f"{where} lacks {err}") from None
        except (TypeError, AttributeError) as err:
            raise LayoutError(f"{where} is not as tools/make_art.py writes it: {err}") from None
        missing = [f"sheets.{key}.cells.{name}" for key, names in NEEDED_CELLS.items() for name in names
                   if (key, name) not in self.cells]
        missing += [f"places.{name}" for name in NEEDED_PLACES if name not in self.places]
        missing += [] if "SmallBlock" in self.regions else ["sheets.sprite.regions.SmallBlock"]
        missing += [f"sheets.glyph.cells.{name}.firstCode" for name in NEEDED_CELLS["glyph"]
                    if "firstCode" not in self.cells.get(("glyph", name), {"firstCode": 0})]
        if missing:
            raise LayoutError("lacks " + ", ".join(missing))
        self.scenes = {name: self.cell("sprite", name)[:2] for name in SCENE_NAMES}

    @staticmethod
    def _rect(r):
        return r["x"], r["y"], r["width"], r["height"]

    def cell(self, sheet, name, column=0, row=0):
        c = self.cells[(sheet, name)]
        return c["x"] + column * c["width"], c["y"] + row * c["height"], c["width"], c["height"]

    def dest(self, sheet, name):
        c = self.cells[(sheet, name)]
        return c["destX"], c["destY"]

    def grid(self, sheet, name):
        """Every cell of a grid, row after row."""
        c = self.cells[(sheet, name)]
        return [self.cell(sheet, name, col, row) for row in range(c.get("rows", 1))
                for col in range(c.get("columns", 1))]


def read_layout(assets):
    path = assets / LAYOUT
    try:
        return Layout(json.loads(path.read_text(encoding="utf-8")))
    except FileNotFoundError:
        raise LayoutError("missing (tools/make_art.py writes it beside the pictures)") from None
    except json.JSONDecodeError as err:
        raise LayoutError(f"not JSON: {err.msg} (line {err.lineno}, column {err.colno})") from None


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


def pictures_of(layout):
    """file: size, palette (None: an RGBA picture)."""
    found = {file: (size, PALETTES[key]) for key, (file, size) in layout.files.items()}
    return {**found, **{name: (size, None) for name, size in {**ICONS, **TRAYS}.items()}}


def check_layout(layout, report):
    """Each cell lies in its sheet, and each small cell is painted where the scenes keep its place."""
    for (key, name), c in layout.cells.items():
        file, (w, h) = layout.files[key]
        x, y = c["x"], c["y"]
        right, bottom = x + c.get("columns", 1) * c["width"], y + c.get("rows", 1) * c["height"]
        report.check(0 <= x and 0 <= y and right <= w and bottom <= h,
                     f"{LAYOUT}: {name} ({x},{y})..({right},{bottom}) reaches out of {file} ({w}x{h})")
    for names, place in ((("GullA", "GullB"), "Gulls"), (("LampDark", "LampLit"), "Lamp"),
                         (("MouthA", "MouthB"), "Mouth"), (("SnackIcon",), "SnackIcon")):
        px, py, pw, ph = layout.places[place]
        for name in names:
            at, size = layout.dest("sprite", name), layout.cell("sprite", name)[2:]
            report.check(at == (px, py) and size == (pw, ph),
                         f"{LAYOUT}: {name} is painted at {at}, {size[0]}x{size[1]}, "
                         f"not at the place {place} ({px},{py}), {pw}x{ph}")


def check_files(images, pictures, report):
    for name, (size, palette) in pictures.items():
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
            # A tray icon's badge may fill its corner.
            report.check(name in TRAYS or not any(corners), f"{name}: corners not transparent (alpha {corners})")
            continue
        have = image.getpalette() or []
        have = [tuple(have[i:i + 3]) for i in range(0, len(have), 3)]
        report.check(image.mode == "P", f"{name}: mode {image.mode}, expected indexed")
        report.check(have == palette, f"{name}: palette {have}, expected exactly {palette}")
        used = sorted(index for _, index in image.getcolors(256) or [])
        report.check(used and used[-1] < len(palette),
                     f"{name}: pixel index {used[-1] if used else None} outside the {len(palette)} colours")


def check_sprite_sheet(sheet, layout, report):
    cell = lambda c: sheet.region(*c)  # noqa: E731
    GULL_A, GULL_B, LAMP_DARK, LAMP_LIT, MOUTH_A, MOUTH_B, SURF_CALM, SURF_HIGH, SURF_LOW = (
        layout.cell("sprite", name) for name in ("GullA", "GullB", "LampDark", "LampLit", "MouthA", "MouthB",
                                                 "SurfCalm", "SurfHigh", "SurfLow"))
    SNACK_ICONS = layout.grid("sprite", "SnackIcon")
    GULLS, LAMP, MOUTH, SNACK, HOT_SPOT = (layout.places[name]
                                           for name in ("Gulls", "Lamp", "Mouth", "SnackIcon", "TackleBox"))
    scene_w, scene_h = layout.cell("sprite", "Idle")[2:]

    def in_scene(name, place):
        sx, sy = layout.scenes[name]
        x, y, w, h = place
        return sheet.region(sx + x, sy + y, w, h)

    gull_a, lamp_dark = cell(GULL_A), cell(LAMP_DARK)
    for name, (sx, sy) in layout.scenes.items():
        report.same(f"SpriteSheet scene {name} ({sx},{sy}): gulls at {GULLS[:2]} vs gull frame A {GULL_A[:2]}",
                    in_scene(name, GULLS), gull_a)
        report.same(f"SpriteSheet scene {name} ({sx},{sy}): lantern at {LAMP[:2]} vs dark lamp {LAMP_DARK[:2]}",
                    in_scene(name, LAMP), lamp_dark)
        if name != "Snack":
            box = [p for row in in_scene(name, HOT_SPOT) for p in row]
            share = box.count(PERIWINKLE) / len(box)
            report.check(share > 0.5, f"SpriteSheet scene {name} ({sx},{sy}): tackle box square {HOT_SPOT} "
                         f"is {share:.0%} periwinkle (8), expected most of it")

    report.check(GULL_B[1] + GULL_B[3] - 2 == GULL_A[1] and GULL_B[0] == GULL_A[0],
                 f"gull frames {GULL_B[:2]} and {GULL_A[:2]} do not overlap by two rows")
    report.same("SpriteSheet gull frame B's last two rows vs gull frame A's first two",
                cell(GULL_B)[-2:], gull_a[:2])

    idle = layout.scenes["Idle"]
    foreground = sheet.region(idle[0], idle[1] + scene_h - 8, scene_w, 8)
    for name, (sx, sy) in layout.scenes.items():
        report.same(f"SpriteSheet scene {name} ({sx},{sy}): rows {scene_h - 8}..{scene_h - 1} vs Idle's",
                    sheet.region(sx, sy + scene_h - 8, scene_w, 8), foreground)
    calm = cell(SURF_CALM)
    report.same(f"SpriteSheet calm surf {SURF_CALM[:2]} row 0 vs the scenes' row {scene_h - 1}",
                calm[:1], foreground[-1:])
    for label, strip in (("high", SURF_HIGH), ("low", SURF_LOW)):
        rows = cell(strip)
        bad = [(x, y, p) for y, (a, b) in enumerate(zip(rows, calm)) for x, (p, q) in enumerate(zip(a, b))
               if p != q and p not in (WHITE, PERIWINKLE)]
        report.check(not bad, f"SpriteSheet {label} surf {strip[:2]}: {len(bad)} pixels differ from the calm strip "
                     f"in a colour other than white or periwinkle, first at +{bad[0][:2]} (index {bad[0][2]})"
                     if bad else "")

    columns = len(SNACK_ICONS) // 2
    rings = [
        ("gull frame B", GULL_B, ring(gull_a), f"gull frame A {GULL_A[:2]}"),
        ("lamp lit", LAMP_LIT, ring(lamp_dark), f"lamp dark {LAMP_DARK[:2]}"),
    ]
    mouth_bed = ring(in_scene("Snack", MOUTH))
    snack_bed = ring(in_scene("Snack", SNACK))
    rings += [(f"mouth {n}", c, mouth_bed, f"the Snack scene at {MOUTH[:2]}") for n, c in (("A", MOUTH_A), ("B", MOUTH_B))]
    rings += [(f"snack icon {i % columns},{i // columns}", c, snack_bed, f"the Snack scene at {SNACK[:2]}")
              for i, c in enumerate(SNACK_ICONS)]
    for label, c, bed, against in rings:
        own = ring(cell(c))
        n = sum(p != q for p, q in zip(own, bed))
        report.check(n == 0, f"SpriteSheet {label} {c[:2]}: {n} pixels of its outer ring differ from {against}")

    used = [GULL_A, GULL_B, LAMP_DARK, LAMP_LIT, MOUTH_A, MOUTH_B, SURF_CALM, SURF_HIGH, SURF_LOW] + SNACK_ICONS
    bx, by, bw, bh = layout.regions["SmallBlock"]
    stray = [(x, y) for y in range(by, by + bh) for x in range(bx, bx + bw)
             if not any(cx <= x < cx + cw and cy <= y < cy + ch for cx, cy, cw, ch in used)
             and sheet.at(x, y) != ORANGE]
    report.check(not stray, f"SpriteSheet spare part of the small block: {len(stray)} pixels not orange (15), "
                 f"first at {stray[0] if stray else None}")

    for name, (x, y) in layout.lines.items():
        sx, sy = layout.scenes[name]
        px, py = sx + x, sy + y
        report.check(sheet.at(px, py) == NEAR_BLACK, f"SpriteSheet scene {name}: rod tip ({x},{y}) at sheet "
                     f"({px},{py}) is index {sheet.at(px, py)}, expected the outline (1)")


def check_cards(cards, layout, report):
    for k, (x0, y0, card_w, card_h) in enumerate(layout.grid("card", "Card")):
        card = cards.region(x0, y0, card_w, card_h)
        edges = [  # the two corners where a light and a dark edge meet are left to the artist
            ("top row", [card[0][x] for x in range(card_w - 2)], {WHITE}),
            ("left column", [card[y][0] for y in range(card_h - 2)], {WHITE}),
            ("right two columns", [card[y][x] for y in range(1, card_h) for x in (card_w - 2, card_w - 1)], {NEAR_BLACK}),
            ("bottom two rows", [card[y][x] for y in (card_h - 2, card_h - 1) for x in range(1, card_w)], {NEAR_BLACK}),
        ]
        for label, pixels, allowed in edges:
            off = [p for p in pixels if p not in allowed]
            report.check(not off, f"FishCardSheet card {k} at ({x0},{y0}): {label} has {len(off)} pixels "
                         f"not {'white' if WHITE in allowed else 'near black'}")
        reds = sum(row.count(RED) for row in card)
        report.check(reds > 0, f"FishCardSheet card {k} at ({x0},{y0}): no red (7) pixels, so no name")


def check_glyphs(strip, layout, report):
    for name in ("Ascii", "Kana"):
        first = layout.cells[("glyph", name)]["firstCode"]
        for n, (x, y, w, h) in enumerate(layout.grid("glyph", name)):
            code = first + n
            pixels = [p for row in strip.region(x, y, w, h) for p in row]
            if code in (0x20, 0xA0):
                report.check(INK not in pixels, f"GlyphStrip code 0x{code:02X} at ({x},{y}): not blank")
            else:
                report.check(INK in pixels, f"GlyphStrip code 0x{code:02X} at ({x},{y}): empty cell")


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


def check_tray(images, report):
    """The plain tray icons are the hat as the window shows it; the bite and the absence each differ from it."""
    def rgba(name):
        image = images.get(name)
        return image.convert("RGBA") if image is not None and image.size == TRAYS[name] else None

    for s in TRAY_SIZES:
        plain, bite, away = (rgba(f"tray-{state}-{s}.png") for state in TRAY_STATES)
        drawn = images.get(f"icon-{32 if s == 32 else 16}.png")
        if plain is not None and drawn is not None:
            from PIL import Image

            middle = Image.new("RGBA", (s, s), (0, 0, 0, 0))
            offset = (s - drawn.width) // 2
            middle.paste(drawn.convert("RGBA"), (offset, offset))
            report.check(plain.tobytes() == middle.tobytes(),
                         f"tray-plain-{s}.png: not icon-{drawn.width}.png in the middle of {s} x {s} pixels")
        if plain is None:
            continue
        for state, icon in (("bite", bite), ("away", away)):
            if icon is None:
                continue
            changed = [(x, y) for y in range(s) for x in range(s) if icon.getpixel((x, y)) != plain.getpixel((x, y))]
            report.check(bool(changed), f"tray-{state}-{s}.png: the same as tray-plain-{s}.png")
        if bite is not None:
            corner = [bite.getpixel((x, y)) for y in range(s // 2) for x in range(s // 2, s)]
            report.check(sum(p == (255, 0, 0, 255) for p in corner) >= s // 2 and (255, 255, 255, 255) in corner,
                         f"tray-bite-{s}.png: no red badge with a white mark in the top right corner")
        if away is not None:
            colours = {p[:3] for p in away.getdata() if p[3]}
            report.check(not colours & {STRAW, (255, 0, 0)},
                         f"tray-away-{s}.png: the straw or the band keeps its colour, not greyed")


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
    try:
        layout = read_layout(assets)
    except LayoutError as err:
        print(f"FAIL {assets / LAYOUT}: {err}")
        return 1
    pictures = pictures_of(layout)
    images = {}
    for name in pictures:
        if (assets / name).exists():
            with Image.open(assets / name) as image:
                image.load()
                images[name] = image
    report = Report()
    check_layout(layout, report)
    check_files(images, pictures, report)
    for key, check in (("sprite", check_sprite_sheet), ("card", check_cards), ("glyph", check_glyphs)):
        name, size = layout.files[key]
        image = images.get(name)
        if image is not None and image.mode == "P" and image.size == size:
            check(Picture(image), layout, report)
    check_icon_sizes(images, report)
    check_icon(assets, images, report)
    check_tray(images, report)

    for failure in report.failures:
        print(f"FAIL {failure}")
    print(f"{report.checked - len(report.failures)} rules hold, {len(report.failures)} fail")
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
