"""Checks a screenshot of the running window against the scene it should show.

usage: check_window_shot.py [--zoom N] SHOT LEFT TOP SPRITESHEET EXPECT [CROP]

LEFT and TOP are the client area's place in SHOT, or both "find" to look for
it (a compositor places the window where it likes): the one place where rows
152 and 165 of the client area run green for the window's whole width.

EXPECT names the scene pictures allowed (comma separated: idle, bite, bored, reel1,
or alone for the first three, which a program left to itself shows), or "view"
for the catch log view open over any scene. The scene must equal
its picture pixel for pixel except where the fishing line runs (pure black,
which no picture uses) and the cells the animation repaints; the surf strip
is one of its three strips; the rows and columns the ticker never paints
are the window's green. CROP, when given, receives the window's picture.
Where the pictures lie in the sheet comes from the SheetLayout.json beside it.

With --zoom N the window is N times the size (LEFT and TOP given, not
found): each scene pixel must show as an N x N block of one colour, and the
blocks are then checked as the window at 1x.
"""
import json
import sys
from pathlib import Path

from PIL import Image

SCENES = {"idle": "Idle", "bite": "Bite", "bored": "Bored", "reel1": "Reel1"}
# Left alone, she waits, a fish may bite at once, and three seconds later the
# fish is gone and she is bored: a shot taken a few seconds after the start
# may find any of them.
ALONE = ["idle", "bite", "bored"]
SURF_STRIPS = ["SurfCalm", "SurfHigh", "SurfLow"]
ANIMATED = ["Gulls", "Lamp"]
LINE = (0, 0, 0)
GREEN = (0, 128, 0)
WIDTH, HEIGHT = 152, 166


class Layout:
    def __init__(self, sheet_file):
        path = Path(sheet_file).with_name("SheetLayout.json")
        data = json.loads(path.read_text(encoding="utf-8"))
        self.cells = data["sheets"]["sprite"]["cells"]
        self.animated = [tuple(data["places"][name][k] for k in ("x", "y", "width", "height"))
                         for name in ANIMATED]

    def is_animated(self, x, y):
        return any(ax <= x < ax + w and ay <= y < ay + h for ax, ay, w, h in self.animated)


def scene_problems(window, sheet, layout, name):
    cell = layout.cells[name]
    sx, sy = cell["x"], cell["y"]
    problems = []
    line_rows = 0
    for y in range(cell["height"]):
        row_has_line = False
        for x in range(cell["width"]):
            got = window.getpixel((x, y))
            if got == LINE:
                row_has_line = True
                continue
            if layout.is_animated(x, y):
                continue
            want = sheet.getpixel((sx + x, sy + y))
            if got != want:
                problems.append(f"({x},{y}) is {got}, the picture has {want}")
        line_rows += row_has_line
    if line_rows < 130:
        problems.append(f"the line shows in only {line_rows} of the scene's rows")
    return problems


def surf_problems(window, sheet, layout):
    for name in SURF_STRIPS:
        strip = layout.cells[name]
        sx, sy, dx, dy = strip["x"], strip["y"], strip["destX"], strip["destY"]
        wrong = [
            (x, y)
            for y in range(strip["height"])
            for x in range(strip["width"])
            if window.getpixel((dx + x, dy + y)) not in (LINE, sheet.getpixel((sx + x, sy + y)))
        ]
        if not wrong:
            return []
    return ["the surf strip is none of the three strips"]


def border_problems(window):
    never = [(x, 152) for x in range(152)] + [(x, 165) for x in range(152)]
    never += [(x, y) for y in range(153, 165) for x in list(range(6)) + list(range(146, 152))]
    problems = [f"({x},{y}) is {window.getpixel((x, y))}, not green" for x, y in never
                if window.getpixel((x, y)) != GREEN]
    band = [window.getpixel((x, y)) for y in range(153, 165) for x in range(6, 146)]
    if band.count((255, 255, 255)) < len(band) // 4:
        problems.append("the ticker band shows no white glyph cells")
    return problems


def view_problems(window, sheet):
    # The list covers rows 8..119 with its light base; the scene stays above it.
    light = [window.getpixel((x, y)) for y in range(20, 110) for x in range(40, 140)]
    problems = []
    if sum(1 for p in light if min(p) >= 200) < len(light) // 2:
        problems.append("no list over the scene")
    if window.getpixel((80, 136)) != (128, 128, 255):
        problems.append(f"the close button is {window.getpixel((80, 136))}")
    if window.getpixel((130, 140)) != (0, 192, 192):
        problems.append(f"the sound box is {window.getpixel((130, 140))}")
    return problems


def find_window(screen):
    """The client area's top left corner in the screenshot, or None."""
    width, height = screen.size
    pixels = screen.load()
    runs = set()  # (x, y): the first of WIDTH green pixels in a row
    for y in range(height):
        run = 0
        for x in range(width):
            run = run + 1 if pixels[x, y] == GREEN else 0
            if run >= WIDTH:
                runs.add((x - WIDTH + 1, y))
    found = [(x, y - 152) for x, y in runs if (x, y + 13) in runs and y >= 152]
    return found[0] if len(found) == 1 else None


def block_problems(zoomed, zoom):
    """Pixels that differ from the top left one of their block, and the window at 1x."""
    pixels = zoomed.load()
    window = Image.new("RGB", (WIDTH, HEIGHT))
    problems = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            want = pixels[x * zoom, y * zoom]
            window.putpixel((x, y), want)
            for dy in range(zoom):
                for dx in range(zoom):
                    got = pixels[x * zoom + dx, y * zoom + dy]
                    if got != want:
                        problems.append(f"window pixel ({x * zoom + dx},{y * zoom + dy}) is {got}, "
                                        f"its block ({x},{y}) {want}")
    return window, problems


def main():
    args = sys.argv[1:]
    zoom = 1
    if args[:1] == ["--zoom"]:
        zoom = int(args[1])
        args = args[2:]
    shot, left, top, sheet_file, expect = args[:5]
    screen = Image.open(shot).convert("RGB")
    if left == "find":
        place = find_window(screen)
        if place is None:
            print("the window is not on the screenshot")
            return 1
        left, top = place
    window = screen.crop((int(left), int(top), int(left) + WIDTH * zoom, int(top) + HEIGHT * zoom))
    problems = []
    if zoom > 1:
        window, problems = block_problems(window, zoom)
        if len(problems) > 5:
            problems[5:] = [f"and {len(problems) - 5} more pixels unlike their block"]
    sheet = Image.open(sheet_file).convert("RGB")
    layout = Layout(sheet_file)
    problems += border_problems(window)
    if expect == "view":
        problems += view_problems(window, sheet)
    else:
        names = [scene for name in expect.split(",") for scene in (ALONE if name == "alone" else [name])]
        attempts = {name: scene_problems(window, sheet, layout, SCENES[name]) for name in names}
        if all(attempts.values()):
            for name, found in attempts.items():
                problems += [f"not {name}: {found[0]} and {len(found) - 1} more"]
        problems += surf_problems(window, sheet, layout)
    if len(args) > 5:
        window.save(args[5])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
