"""The words and marks every card carries: the red name, the size and the row of faces."""

import os

from PIL import Image, ImageDraw, ImageFont

from palette import OUTLINE, PALE_YELLOW, ORANGE, PERIWINKLE, SKY, RED, WHITE

from cards.pixels import CARD_W, from_rows

FONT_PATH = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
# The bracketed notes are smaller, and the bold face would close up their kanji at that size.
NOTE_FONT_PATH = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
FONT_INDEX = 0  # the Japanese face of the collection
NAME_SIZE = 14
NOTE_SIZE = 12

# Where the lettering sits: a band under the catch, then the size and faces along the bottom.
NAME_LEFT = 6
NAME_BOTTOM = 118
SIZE_LEFT = 7
SIZE_TOP = 125
FACES_RIGHT = CARD_W - 5
FACES_TOP = 121

_fonts = {}


def _font(path, size):
    if (path, size) not in _fonts:
        if not os.path.exists(path):
            raise SystemExit("the card lettering needs %s (Debian package fonts-noto-cjk)" % path)
        _fonts[path, size] = ImageFont.truetype(path, size, index=FONT_INDEX)
    return _fonts[path, size]


def _ink(text, size, path=FONT_PATH):
    """The set pixels of text rendered without antialiasing, with its baseline at y = 0."""
    font = _font(path, size)
    w = int(font.getlength(text)) + 8
    img = Image.new("L", (w, 64), 0)
    d = ImageDraw.Draw(img)
    d.fontmode = "1"
    d.text((2, 44), text, font=font, fill=255, anchor="ls")
    data = img.load()
    return {(x - 2, y - 44) for y in range(64) for x in range(w) if data[x, y] >= 128}


def _width(ink):
    return max(x for x, _ in ink) + 1 if ink else 0


def name_ink(name, note=None):
    """Name pixels (and a smaller bracketed note after it), baseline at y = 0, left at x = 0.

    A name too long for the card at the usual size steps down a point at a time.
    """
    room = CARD_W - 2 * NAME_LEFT - 2
    for size in range(NAME_SIZE, 9, -1):
        ink = _ink(name, size)
        if note:
            gap = _width(ink) + 2
            ink |= {(x + gap, y) for x, y in _ink(note, min(NOTE_SIZE, size), NOTE_FONT_PATH)}
        if _width(ink) <= room:
            return ink
    return ink


def draw_name(card, name, note=None):
    ink = name_ink(name, note)
    # The baseline sits a little above the band's bottom so that brackets can hang below it.
    placed = {(x + NAME_LEFT, y + NAME_BOTTOM - 3) for x, y in ink}
    # A dark drop shadow keeps the red legible on every background without closing up the
    # strokes of the kanji, as a full outline would.
    card.fill({(x + 1, y + 1) for x, y in placed} - placed, OUTLINE)
    card.fill(placed, RED)


# 3 x 5 figures for the size, "m" a little wider; '#' is ink.
_FIGURES = {
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"],
    "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"],
    "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"],
    "9": ["###", "#.#", "###", "..#", "###"],
    ".": [".", ".", ".", ".", "#"],
    "m": [".....", ".....", "####.", "#.#.#", "#.#.#"],
    "x": ["...", "...", "#.#", ".#.", "#.#"],
    " ": ["..", "..", "..", "..", ".."],
}


def size_pixels(text, x0, y0):
    out = {}
    x = x0
    for ch in text:
        rows = _FIGURES[ch]
        out.update(from_rows(rows, x, y0, {"#": OUTLINE}))
        x += len(rows[0]) + 1
    return out


def draw_size(card, text):
    card.paint(size_pixels(text, SIZE_LEFT, SIZE_TOP))


# 11 x 11 faces: 'o' outline, 'f' face colour, 'h' a glint, 'm' the open laughing mouth.
_LAUGH = [
    "...ooooo...",
    "..ohffffo..",
    ".ohffffffo.",
    "offofffoffo",
    "ofofofofofo",
    "offfffffffo",
    "ofooooooofo",
    "ofommmmmofo",
    ".ofommmofo.",
    "..ofooofo..",
    "...ooooo...",
]
_FROWN = [
    "...ooooo...",
    "..ohffffo..",
    ".ohffffffo.",
    "offofffoffo",
    "offofffoffo",
    "offfffffffo",
    "offfffffffo",
    "offfooofffo",
    ".ofofffofo.",
    "..offfffo..",
    "...ooooo...",
]
FACE_W = 11
FACE_GAP = 2


def _face_colour(laughing, background):
    if laughing:
        return ORANGE if background == PALE_YELLOW else PALE_YELLOW
    return SKY if background == PERIWINKLE else PERIWINKLE


def draw_faces(card, faces):
    """faces: a string of 'L' (laughing) and 'F' (frowning), drawn left to right, ending at the
    bottom right corner."""
    x = FACES_RIGHT - len(faces) * (FACE_W + FACE_GAP) + FACE_GAP
    for kind in faces:
        laughing = kind == "L"
        rows = _LAUGH if laughing else _FROWN
        key = {"o": OUTLINE, "f": _face_colour(laughing, card.background), "h": WHITE, "m": RED}
        card.paint(from_rows(rows, x, FACES_TOP, key))
        x += FACE_W + FACE_GAP
