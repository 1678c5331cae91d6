"""The program icon: the girl's yellow straw hat with a red band tied in a bow.

Each of 16, 32, 48 and 64 pixels is its own drawing of the one hat, since a
scaled copy of a smaller size would stair-step the brim and smear the bow into
the band: a dome crown lit from the top left, the band low on it, the bow on
the right of the crown with its right loop past the crown's edge and both tails
hanging on the brim. Every size keeps to the standard 16-colour system palette,
the colours a 4-bit icon shows the same on any display, and the two small sizes
are stored that way, with a transparency mask.
The larger sizes that software centres show are the 64-pixel drawing with each
pixel doubled or quadrupled, which keeps its edges crisp.

The tray shows the hat at the sizes tray hosts ask for, 16, 22, 24 and 32
pixels (the 16-pixel drawing in the middle of the 22 and 24 pixel squares),
in three states: as it is; with a bite's badge, a red disc with a white
exclamation mark; and, while she has gone away, greyed, with a white Z. The
badges sit in the top right corner, outlined in black so that they show on a
light panel and a dark one alike.
"""

import struct

from PIL import Image

# The standard 16-colour system palette, in its usual order; black first is
# also what a masked pixel must be (see _icon_image).
SYSTEM_PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, MAROON, OLIVE, SILVER, GREY, RED, YELLOW, WHITE = 0, 1, 3, 7, 8, 9, 11, 15

TRANSPARENT = "."
KEY = {
    "K": BLACK,  # outline
    "Y": YELLOW,  # straw
    "O": OLIVE,  # straw in shade, and the shadow the crown throws on the brim
    "R": RED,  # band and bow
    "M": MAROON,  # the bow's folds and the parts of it in shade
    "W": WHITE,  # sheen on the straw
    "S": WHITE,  # sheen on the bow
}

HAT_16 = [
    "................",
    "................",
    "......KKKK......",
    ".....KWYYOK.....",
    "....KWYYYYOK....",
    "....KYYYYYOK....",
    "....KYYYKKOKKK..",
    "....KRRKSRKKSRK.",
    "..KKKRRKRRRRRRK.",
    ".KYYKRRKRRKKRRKK",
    "KYYYOKKKKRKRKKOK",
    "KYYYYOOKRKOKRKOK",
    ".KOOYYYOKKOKKOK.",
    "..KKOOOOOOOOKK..",
    "....KKKKKKKK....",
    "................",
]

HAT_32 = [
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    ".............KKKKKK.............",
    "...........KKYYYYYYKK...........",
    "..........KYYWWYYYYYOK..........",
    ".........KYYWYYYYYYYYOK.........",
    "........KYYWYYYYYYYYYYOK........",
    "........KYYYYYYYYYYYYYOK........",
    "........KYYYYYYKKYYYYYOKKK......",
    "........KYYYYYKSRKKYYYKKSRK.....",
    "........KRRYYYKRRRMKKKMRRRK.....",
    "........KRRRRRKRRRKKSKKRRRK.....",
    "........KRRRRRKRRMMKRKMMRRK.....",
    "......KKKRRRRRKMMKKKKKKKMMK.....",
    "....KKYYKRRRRRRKKKRRKRRKKKKK....",
    "..KKYYYYYKKRRRRRRKRMKRMKOOOOKK..",
    ".KYWYYYYYOOKKKKKKRMKKKRMKOYYYOK.",
    "KYWYYYYYYYOOOOOOKKKOOOKKKYYYYYOK",
    "KYYYYYYYYYYYYOOOOOOOOOYYYYYYYYOK",
    "KYYYYYYYYYYYYYYYYYYYYYYYYYYYYYOK",
    "KOYYYYYYYYYYYYYYYYYYYYYYYYYYOOOK",
    ".KOOYYYYYYYYYYYYYYYYYYYYYYOOOOK.",
    "..KKOOYYYYYYYYYYYYYYYYOOOOOOKK..",
    "....KKOOOOOOOOOOOOOOOOOOOOKK....",
    "......KKKKOOOOOOOOOOOOKKKK......",
    "..........KKKKKKKKKKKK..........",
    "................................",
    "................................",
    "................................",
]

HAT_48 = [
    "................................................",
    "................................................",
    "................................................",
    "................................................",
    "................................................",
    "................................................",
    ".....................KKKKKK.....................",
    "..................KKKYYYYOOKKK..................",
    ".................KYYYYYYYYYYOOK.................",
    "................KYYYWWYYYYYYYOOK................",
    "...............KYYYWYYYYYYYYYYOOK...............",
    "..............KYYYWYYYYYYYYYYYYOOK..............",
    ".............KYYYWYYYYYYYYYYYYYYOOK.............",
    ".............KYYYYYYYYYYYYYYYYYYOOK.............",
    "............KYYYYYYYYYYYYYYYYYYYYOOK............",
    "............KYYYYYYYYYYYYYYYYYYYYOOK............",
    "............KYYYYYYYYYYYYYYYYYYYYOOK............",
    "............KYYYYYYYYYYYYYYYYYYYYOOK............",
    "............KYYYYYYYYYYYYYYYYYYYYOOK............",
    "............KYYYYYYYYYKKKYYYYYYYYOOKKKK.........",
    "............KRRRYYYYYKSSRKKYYYYYRRKKSSRK........",
    "............KRRRRRRRRKSRRRRKKKKKKKRRRRRK........",
    "............KRRRRRRRRKRRRRMKKSSRKKMRRRRK........",
    ".........KKKKRRRRRRRRKRRRMKKSRRRRKKMRRRK........",
    ".......KKYYYKRRRRRRRRKRRMKRKRRRRRKRKMRRKK.......",
    ".....KKYYYYYKRRRRRRRRKRRKRRKMRRRMKRRKRRKOKK.....",
    "....KYYYYYYYYKRRRRRRRKRRRMMKKMMMKKMMRRRKOYOK....",
    "...KYWWYYYYYYYKKKKRRRKRMMKKKKKKKKKKKMMRKOYYOK...",
    "..KYWYYYYYYYYYOOOOKKKKMKKKKRMKKKRMKOKKMKOYYYOK..",
    ".KYYYYYYYYYYYYOOOOOOOOKOOOKRMKOKRMKOOOKOOYYYYOK.",
    ".KYYYYYYYYYYYYYYOOOOOOOOOKRMKOOOKRMKOOOYYYYYYOK.",
    ".KYYYYYYYYYYYYYYYOOOOOOOOKRKKOOOKKMKOOYYYYYYYOK.",
    ".KYYYYYYYYYYYYYYYYYYYOOOOOKOOOOOOOKYYYYYYYYYYOK.",
    ".KOYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOK.",
    "..KOYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOK..",
    "...KOYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOOK...",
    "....KOOYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOOOK....",
    ".....KKOOYYYYYYYYYYYYYYYYYYYYYYYYYYYOOOOOKK.....",
    ".......KKOOOYYYYYYYYYYYYYYYYYYYOOOOOOOOKK.......",
    ".........KKKOOOOOOOOOOOOOOOOOOOOOOOOKKK.........",
    "............KKKKKOOOOOOOOOOOOOOKKKKK............",
    ".................KKKKKKKKKKKKKK.................",
    "................................................",
    "................................................",
    "................................................",
    "................................................",
    "................................................",
    "................................................",
]

HAT_64 = [
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "............................KKKKKKKK............................",
    ".........................KKKYYYYYYOOKKK.........................",
    ".......................KKYYYWWWYYYYYYOOKK.......................",
    "......................KYYYWWYYYYYYYYYYYOOK......................",
    ".....................KYYYWYYYYYYYYYYYYYYOOK.....................",
    "....................KYYYWYYYYYYYYYYYYYYYYOOK....................",
    "...................KYYYWYYYYYYYYYYYYYYYYYYOOK...................",
    "..................KYYYYYYYYYYYYYYYYYYYYYYYYOOK..................",
    "..................KYYYYYYYYYYYYYYYYYYYYYYYYOOK..................",
    ".................KYYYYYYYYYYYYYYYYYYYYYYYYYYOOK.................",
    ".................KYYYYYYYYYYYYYYYYYYYYYYYYYYOOK.................",
    "................KYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOK................",
    "................KYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOK................",
    "................KYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOK................",
    "................KYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOK................",
    "................KYYYYYYYYYYYYKKKYYYYYYYYYYYYYOOK.KKK............",
    "................KYYYYYYYYYYYKSSRKKKYYYYYYYYYYOKKKSSRK...........",
    "................KRRRYYYYYYYYKSRRRRRKKKYYYYYKKKRRRRRRK...........",
    "................KRRRRRRRYYYYKRRRRRRRRMKKKKKMRRRRRRRRK...........",
    "................KRRRRRRRRRRRKRRRRRRRMKKSSRKKMRRRRRRRK...........",
    "................KRRRRRRRRRRRKRRRRRMMKKSRRRRKKMMRRRRRK...........",
    "................KRRRRRRRRRRRKRRRMMKKRKRRRRRKRKKMMRRRK...........",
    "..............KKKRRRRRRRRRRRKRRMKKRRRKMRRRMKRRRKKMRRK...........",
    "............KKYYKRRRRRRRRRRRKRRKRRRRMKKMMMKKMRRRRKRRK...........",
    ".........KKKYYYYKRRRRRRRRRRRKRRRRMMMKKKKKKKKKMMMRRRRKKK.........",
    ".......KKYYYYYYYKRRRRRRRRRRRKRRMMKKKRRRKKKRRRKKKMMRRKYYKK.......",
    "......KYYYYYYYYYYKRRRRRRRRRRKMMKKRMKRRMKRKMRRKKOKKMMKYYYOK......",
    ".....KYYYYYYYYYYYOKKRRRRRRRRRKKRRRKRRRKMMMKRRRKOOOKKYYYYYOK.....",
    "....KYYYYYYYYYYYYOOOKKKKKRRRRRRRRRKRRMKKKKKRRMKOOOOOYYYYYYOK....",
    "...KYYYWWYYYYYYYYOOOOOOOOKKKKKKKKKRRMKKOOOOKRRMKOOOOYYYYYYYOK...",
    "..KYYYWYYYYYYYYYYYOOOOOOOOOOOOOOOKRRMKOOOOOKRRMKOOOYYYYYYYYYOK..",
    "..KYYWYYYYYYYYYYYYYYOOOOOOOOOOOOKRRMKOOOOOOOKRRMKYYYYYYYYYYYOK..",
    ".KYYYYYYYYYYYYYYYYYYYYOOOOOOOOOOKRKMKOOOOOOOKRKMKYYYYYYYYYYYYOK.",
    ".KYYYYYYYYYYYYYYYYYYYYYYYYYOOOOOOKOKOOOOOOYYYKYKYYYYYYYYYYYYYOK.",
    ".KOYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYOK.",
    ".KOYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOK.",
    "..KOYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOK..",
    "..KOOYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOOK..",
    "...KOOYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOOK...",
    "....KOOYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOOOK....",
    ".....KOOOYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOOOOOK.....",
    "......KOOOOOYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOOOOOOK......",
    ".......KKOOOOOYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYOOOOOOOOOKK.......",
    ".........KKKOOOOOOYYYYYYYYYYYYYYYYYYYYYYOOOOOOOOOOOOKKK.........",
    "............KKOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOKK............",
    "..............KKKKOOOOOOOOOOOOOOOOOOOOOOOOOOOOKKKK..............",
    "..................KKKKKKOOOOOOOOOOOOOOOOKKKKKK..................",
    "........................KKKKKKKKKKKKKKKK........................",
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
]

MAPS = {16: HAT_16, 32: HAT_32, 48: HAT_48, 64: HAT_64}
# Sizes made by repeating each pixel of a drawing, and the drawing they repeat.
ENLARGED = {128: 64, 256: 64}
# Sizes stored in the 4-bit .ico.
ICO_SIZES = (16, 32)


# The bite's badge for each size of tray icon, in the hat's own keys.
BITE_BADGES = {
    16: [
        "..KKK..",
        ".KRWRK.",
        "KRRWRRK",
        "KRRWRRK",
        "KRRRRRK",
        ".KRWRK.",
        "..KKK..",
    ],
    22: [
        "..KKKKK..",
        ".KRRWRRK.",
        "KRRRWRRRK",
        "KRRRWRRRK",
        "KRRRWRRRK",
        "KRRRRRRRK",
        "KRRRWRRRK",
        ".KRRRRRK.",
        "..KKKKK..",
    ],
    32: [
        "....KKKK....",
        "..KKRRRRKK..",
        ".KRRRWWRRRK.",
        ".KRRRWWRRRK.",
        "KRRRRWWRRRRK",
        "KRRRRWWRRRRK",
        "KRRRRWWRRRRK",
        "KRRRRRRRRRRK",
        ".KRRRWWRRRK.",
        ".KRRRWWRRRK.",
        "..KKRRRRKK..",
        "....KKKK....",
    ],
}
BITE_BADGES[24] = BITE_BADGES[22]

# The Z of her absence, white strokes that _outlined() rings in black.
AWAY_LETTERS = {
    16: [
        "###",
        "..#",
        ".#.",
        "#..",
        "###",
    ],
    22: [
        "####",
        "...#",
        "..#.",
        ".#..",
        "#...",
        "####",
    ],
    32: [
        "######",
        "######",
        "...##.",
        "..##..",
        ".##...",
        "##....",
        "######",
        "######",
    ],
}
AWAY_LETTERS[24] = AWAY_LETTERS[22]
# The hat while she is away: its colours greyed, its outline kept.
GREYED = {YELLOW: SILVER, OLIVE: GREY, RED: GREY, MAROON: BLACK, WHITE: WHITE, BLACK: BLACK}

TRAY_SIZES = (16, 22, 24, 32)
TRAY_STATES = ("plain", "bite", "away")


def indices(rows):
    """The map as rows of palette indices, None where transparent."""
    return [[None if c == TRANSPARENT else KEY[c] for c in row] for row in rows]


def drawing(size):
    rows = MAPS[size]
    assert len(rows) == size and all(len(row) == size for row in rows), size
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    for y, row in enumerate(indices(rows)):
        for x, index in enumerate(row):
            if index is not None:
                image.putpixel((x, y), SYSTEM_PALETTE[index] + (255,))
    return image


def build():
    """Every size of the icon as an RGBA image, keyed by its width."""
    images = {size: drawing(size) for size in MAPS}
    for size, source in ENLARGED.items():
        images[size] = images[source].resize((size, size), resample=Image.NEAREST)
    return images


def _outlined(letter):
    """A letter of '#' strokes as white keys ringed by a black outline one pixel wide."""
    height, width = len(letter) + 2, len(letter[0]) + 2
    grid = [["." for _ in range(width)] for _ in range(height)]
    strokes = {(x + 1, y + 1) for y, row in enumerate(letter) for x, c in enumerate(row) if c == "#"}
    for x, y in strokes:
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                grid[y + dy][x + dx] = "K"
    for x, y in strokes:
        grid[y][x] = "W"
    return ["".join(row) for row in grid]


def tray_indices(size, state):
    """The tray icon of `size` in `state` as rows of palette indices, None where transparent."""
    drawn = 32 if size == 32 else 16
    hat = indices(MAPS[drawn])
    offset = (size - drawn) // 2
    rows = [[None] * size for _ in range(size)]
    for y, row in enumerate(hat):
        for x, index in enumerate(row):
            if index is not None and state == "away":
                index = GREYED[index]
            rows[y + offset][x + offset] = index
    if state == "plain":
        return rows
    badge = BITE_BADGES[size] if state == "bite" else _outlined(AWAY_LETTERS[size])
    left = size - len(badge[0])
    for y, line in enumerate(badge):
        for x, c in enumerate(line):
            if c != TRANSPARENT:
                rows[y][left + x] = KEY[c]
    return rows


def tray_icons():
    """Every tray icon as an RGBA image, keyed by (state, size)."""
    images = {}
    for state in TRAY_STATES:
        for size in TRAY_SIZES:
            image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
            for y, row in enumerate(tray_indices(size, state)):
                for x, index in enumerate(row):
                    if index is not None:
                        image.putpixel((x, y), SYSTEM_PALETTE[index] + (255,))
            images[(state, size)] = image
    return images


def _icon_image(rows):
    """One 4-bit icon image: header, palette, colour bitmap and mask, rows bottom up.

    A classic icon draws (screen AND mask) XOR colour, so a masked pixel is
    black in the colour bitmap, or it would tint the screen behind it.
    """
    size = len(rows)
    pixels = indices(rows)
    xor_stride = (size * 4 + 31) // 32 * 4
    and_stride = (size + 31) // 32 * 4
    header = struct.pack(
        "<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, (xor_stride + and_stride) * size, 0, 0, 16, 0
    )
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in SYSTEM_PALETTE)
    xor_rows, and_rows = [], []
    for row in reversed(pixels):
        nibbles = [BLACK if index is None else index for index in row]
        packed = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, size, 2))
        xor_rows.append(packed.ljust(xor_stride, b"\0"))
        mask = 0
        for index in row:
            mask = (mask << 1) | (index is None)
        and_rows.append(mask.to_bytes(size // 8, "big").ljust(and_stride, b"\0"))
    return header + table + b"".join(xor_rows) + b"".join(and_rows)


def ico_bytes():
    """The .ico file holding the two small sizes, smallest first, written from the maps themselves."""
    bodies = [_icon_image(MAPS[size]) for size in ICO_SIZES]
    out = struct.pack("<HHH", 0, 1, len(ICO_SIZES))
    offset = 6 + 16 * len(ICO_SIZES)
    for size, body in zip(ICO_SIZES, bodies):
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(body), offset)
        offset += len(body)
    return out + b"".join(bodies)
