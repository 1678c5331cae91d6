#!/usr/bin/python3
"""Plays the real window as a user would until a fish is landed.

    /usr/bin/python3 player.py WINDOW_ID SPRITE_SHEET TIMEOUT_SECONDS

It watches the caption for the bite and clicks the scene to hook the fish.
A dozen quiet spells without a click send her away, a rare run of luck
without a bite: then it clicks to call her back, as a player would.
Then it looks at the window the way a player does: which picture the girl is
in, and where the fishing line meets the surf. A pull is good while the line
stands at or right of its resting place, so it clicks only then. It stops
when the congratulation picture shows (exit 0), or when time runs out (1).
"""

import io
import json
import subprocess
import sys
import time
from pathlib import Path

from PIL import Image

BITE_CAPTION = "★★ きたっ！ ★★"
AWAY_CAPTION = "○○ おでかけ ○○"
REEL_NAMES = ("Reel1", "Reel2", "Reel3")
# Where the pictures differ most: the girl, away from the line and the gulls.
PATCH = (60, 20, 150, 110)
LINE_ROW = 148


def run(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


def caption(window):
    return run("xdotool", "getwindowname", window).strip()


def click(window):
    run("xdotool", "mousemove", "--window", window, "110", "70", "click", "1")


def screen(window):
    png = subprocess.run(["import", "-window", window, "png:-"], capture_output=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGB")


def patch_of(image, origin):
    x0, y0 = origin
    left, top, right, bottom = PATCH
    return image.crop((x0 + left, y0 + top, x0 + right, y0 + bottom)).tobytes()


class Layout:
    """From the SheetLayout.json beside the sheet: each reel picture's place in the
    sheet with the resting x of the line's lower end in it, and the congratulation's."""

    def __init__(self, sheet_file):
        data = json.loads(Path(sheet_file).with_name("SheetLayout.json").read_text(encoding="utf-8"))
        cells, lines = data["sheets"]["sprite"]["cells"], data["lines"]["scenes"]
        origin = {name: (cell["x"], cell["y"]) for name, cell in cells.items()}
        self.reels = {name: (origin[name], lines[name]["bottomX"]) for name in REEL_NAMES}
        self.caught = origin["Caught"]


def scene_shown(shot, sheet, layout):
    here = patch_of(shot, (0, 0))
    for name, (origin, _) in layout.reels.items():
        if patch_of(sheet, origin) == here:
            return name
    if patch_of(sheet, layout.caught) == here:
        return "Caught"
    return None


def line_end_x(shot):
    """The x where the black fishing line crosses the surf, or None."""
    for x in range(0, 90):
        if shot.getpixel((x, LINE_ROW)) == (0, 0, 0):
            return x
    return None


def play(window, sheet, layout, timeout):
    deadline = time.monotonic() + timeout
    called_back = 0
    shown = ""
    scene = None
    while time.monotonic() < deadline:
        shown = caption(window)
        if shown == BITE_CAPTION:
            click(window)
            time.sleep(0.15)
        elif shown == AWAY_CAPTION:
            click(window)
            called_back += 1
            time.sleep(0.25)
        shot = screen(window)
        scene = scene_shown(shot, sheet, layout)
        if scene == "Caught":
            back = f", having called her back {called_back} time{'s' * (called_back > 1)}" if called_back else ""
            print("landed a fish" + back)
            return 0
        if scene in layout.reels:
            x = line_end_x(shot)
            if x is not None and x >= layout.reels[scene][1]:
                click(window)
                # Let the tick show the pull before looking again.
                time.sleep(0.25)
        time.sleep(0.03)
    print(f"no fish landed in time; the caption at the end {shown!r}, the picture {scene or 'no reel'}")
    return 1


if __name__ == "__main__":
    sheet = Image.open(sys.argv[2]).convert("RGB")
    sys.exit(play(sys.argv[1], sheet, Layout(sys.argv[2]), float(sys.argv[3])))
