"""The ticker's glyph strip: 128 glyphs of 10 x 12 pixels, black ink on white.

Two rows of 64 cells. The top row holds codes 0xA0..0xDF (blank, then the
half-width katakana codes, drawn as hiragana because the messages read as
hiragana); the bottom row holds codes 0x20..0x5F, where several punctuation
codes carry kanji and symbols instead, since the ticker has no other way to
show them with single-byte codes.

Kana, kanji and symbols come from the Misaki gothic bitmap font, whose 8 x 8
design renders pixel-exact at size 8 without antialiasing. Capitals and
digits use the font's full-width forms: its half-width ones are only four
pixels wide and read poorly in a 10-pixel cell. The two fish are drawn here.
"""

from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

from sheet_layout import GLYPH_STRIP

FONT_PATH = Path("/usr/share/fonts/truetype/misaki/misaki_gothic.ttf")
FONT_SIZE = 8

KANA, ASCII = GLYPH_STRIP.cells["Kana"], GLYPH_STRIP.cells["Ascii"]
CELL_W, CELL_H = KANA.width, KANA.height
CELLS_PER_ROW = KANA.columns
WIDTH, HEIGHT = GLYPH_STRIP.width, GLYPH_STRIP.height

# The font's em box is 8 x 8; placed here it sits centred in the cell.
EM_X, EM_Y = (CELL_W - 8) // 2, (CELL_H - 8) // 2

INK, PAPER = 0, 1
PALETTE = [(0, 0, 0), (255, 255, 255)]

# The separator "^__" is one large fish leading two small ones, all facing
# left, the way the text scrolls. The small fish share the large one's
# middle row so the three swim on one line.
LARGE_FISH = [
    "...#....",
    "..##...#",
    ".####.##",
    "#.######",
    ".####.##",
    "..##...#",
]
LARGE_FISH_TOP = 1

SMALL_FISH = [
    "..#..",
    ".##.#",
    "#.###",
    ".##.#",
]
SMALL_FISH_LEFT, SMALL_FISH_TOP = 1, 2


class Drawn:
    """A glyph drawn as a pixel map, placed at (left, top) of the em box."""

    def __init__(self, rows, left=0, top=0):
        self.rows, self.left, self.top = rows, left, top


BLANK = None


def _fullwidth(ascii_chars):
    return [chr(ord(c) - 0x20 + 0xFF00) for c in ascii_chars]


BOTTOM_ROW = (  # codes 0x20..0x5F
    [BLANK, "！", "＂"]
    + list("日月火水木金土年時分間")  # 0x23..0x2D: weekdays, year, hour, minute
    + ["．", "／"]
    + _fullwidth("0123456789")
    + ["：", "★", "＜", "＝", "＞", "？", "＠"]
    + _fullwidth("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
    + ["［", "♪", "］"]
    + [Drawn(LARGE_FISH, 0, LARGE_FISH_TOP), Drawn(SMALL_FISH, SMALL_FISH_LEFT, SMALL_FISH_TOP)]
)

TOP_ROW = (  # codes 0xA0..0xDF
    [BLANK]
    + list("。「」、・を")
    + list("ぁぃぅぇぉゃゅょっー")
    + list("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわん")
    + list("゛゜")
)

assert len(BOTTOM_ROW) == CELLS_PER_ROW and len(TOP_ROW) == CELLS_PER_ROW


class FontMissing(RuntimeError):
    pass


def cell_origin(code):
    """Top-left corner of the cell of a character code; a code of neither row shows the blank."""
    for row in (KANA, ASCII):
        if 0 <= code - row.first_code < row.columns:
            return row.origin(code - row.first_code)
    return ASCII.origin(ord(" ") - ASCII.first_code)


def _load_font():
    if not FONT_PATH.exists():
        raise FontMissing(
            f"{FONT_PATH} not found: install the Debian package fonts-misaki"
        )
    return ImageFont.truetype(str(FONT_PATH), FONT_SIZE)


def _render_char(font, ch):
    em = Image.new("1", (8, 8), 1)
    draw = ImageDraw.Draw(em)
    draw.fontmode = "1"
    draw.text((0, 0), ch, font=font, fill=0)
    # Ink that spills out of the em box would bleed into the neighbour cell.
    left, top, right, bottom = font.getbbox(ch)
    if right > 8 or bottom > 8 or left < 0 or top < 0:
        raise ValueError(f"glyph {ch!r} leaves the 8 x 8 box: {(left, top, right, bottom)}")
    return em


def _render_drawn(glyph):
    em = Image.new("1", (8, 8), 1)
    for y, row in enumerate(glyph.rows):
        for x, c in enumerate(row):
            if c == "#":
                em.putpixel((glyph.left + x, glyph.top + y), 0)
    return em


def build():
    font = _load_font()
    strip = Image.new("P", (WIDTH, HEIGHT), PAPER)
    strip.putpalette([v for rgb in PALETTE for v in rgb])
    for first_code, row in ((KANA.first_code, TOP_ROW), (ASCII.first_code, BOTTOM_ROW)):
        for n, glyph in enumerate(row):
            if glyph is BLANK:
                continue
            em = _render_drawn(glyph) if isinstance(glyph, Drawn) else _render_char(font, glyph)
            x0, y0 = cell_origin(first_code + n)
            for y in range(8):
                for x in range(8):
                    if em.getpixel((x, y)) == 0:
                        strip.putpixel((x0 + EM_X + x, y0 + EM_Y + y), INK)
    return strip
