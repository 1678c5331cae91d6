"""Checks the pictures a scenario wrote: each frame is its shot, the
persistent image, with the fishing line over it and nothing else.

usage: check_frame.py FOLDER NAME=X1,Y1,X2 ... | NAME=hidden ...

For each NAME, FOLDER holds NAME-shot.png and NAME-frame.png, both 24-bit
152 x 166 pictures. Where the line is hidden they are the same; where it runs
from (X1, Y1) down to row 152, the frame has one black pixel more than the
shot in each row from Y1 through 151, each within a pixel of the ideal line,
and is the shot everywhere else.
"""
import sys
from pathlib import Path

from PIL import Image

WIDTH, HEIGHT = 152, 166
BOTTOM = 152
BLACK = (0, 0, 0)


def check(folder, name, line):
    shot = Image.open(folder / f"{name}-shot.png")
    frame = Image.open(folder / f"{name}-frame.png")
    problems = []
    for picture, what in ((shot, "shot"), (frame, "frame")):
        if picture.mode != "RGB" or picture.size != (WIDTH, HEIGHT):
            problems.append(f"{name}: the {what} is {picture.mode} {picture.size}")
    if problems:
        return problems
    shot_pixels, frame_pixels = shot.load(), frame.load()
    ink = {}
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if frame_pixels[x, y] == shot_pixels[x, y]:
                continue
            if frame_pixels[x, y] != BLACK:
                problems.append(f"{name}: ({x}, {y}) is {frame_pixels[x, y]}, neither the shot's "
                                f"{shot_pixels[x, y]} nor the line's black")
            ink.setdefault(y, []).append(x)
    if line is None:
        problems += [f"{name}: the hidden line shows in row {y}" for y in ink]
        return problems
    x1, y1, x2 = line
    for y in range(HEIGHT):
        xs = ink.get(y, [])
        if not y1 <= y < BOTTOM:
            if xs:
                problems.append(f"{name}: row {y}, off the line, has ink at {xs}")
            continue
        ideal = x1 + (x2 - x1) * (y - y1) / (BOTTOM - y1)
        if len(xs) != 1 or abs(xs[0] - ideal) > 1:
            problems.append(f"{name}: row {y} has ink at {xs}, the line runs at {ideal:.1f}")
    return problems


def main():
    folder = Path(sys.argv[1])
    problems = []
    for argument in sys.argv[2:]:
        name, _, ends = argument.partition("=")
        line = None if ends == "hidden" else tuple(int(v) for v in ends.split(","))
        problems += check(folder, name, line)
    for problem in problems[:20]:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
