#!/usr/bin/python3
"""Plays the real window as a user would until a fish is landed.

    /usr/bin/python3 player.py WINDOW_ID SPRITE_SHEET TIMEOUT_SECONDS

It watches the caption for the bite and clicks the scene to hook the fish.
Then it looks at the window the way a player does: which picture the girl is
in, and where the fishing line meets the surf. A pull is good while the line
stands at or right of its resting place, so it clicks only then. It stops
when the congratulation picture shows (exit 0), or when time runs out (1).
"""

import io
import subprocess
import sys
import time

from PIL import Image

BITE_CAPTION = "★★ きたっ！ ★★"
# Resting x of the line's lower end in each reel picture, and the picture's
# place in the scene sheet.
REEL_SCENES = {"Reel1": ((152, 136), 24), "Reel2": ((152, 272), 0), "Reel3": ((304, 272), 10)}
CAUGHT = (152, 408)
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


def scene_shown(shot, sheet):
    here = patch_of(shot, (0, 0))
    for name, (origin, _) in REEL_SCENES.items():
        if patch_of(sheet, origin) == here:
            return name
    if patch_of(sheet, CAUGHT) == here:
        return "Caught"
    return None


def line_end_x(shot):
    """The x where the black fishing line crosses the surf, or None."""
    for x in range(0, 90):
        if shot.getpixel((x, LINE_ROW)) == (0, 0, 0):
            return x
    return None


def play(window, sheet, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if caption(window) == BITE_CAPTION:
            click(window)
            time.sleep(0.15)
        shot = screen(window)
        scene = scene_shown(shot, sheet)
        if scene == "Caught":
            print("landed a fish")
            return 0
        if scene in REEL_SCENES:
            x = line_end_x(shot)
            if x is not None and x >= REEL_SCENES[scene][1]:
                click(window)
                # Let the tick show the pull before looking again.
                time.sleep(0.25)
        time.sleep(0.03)
    print("no fish landed in time")
    return 1


if __name__ == "__main__":
    sheet = Image.open(sys.argv[2]).convert("RGB")
    sys.exit(play(sys.argv[1], sheet, float(sys.argv[3])))
