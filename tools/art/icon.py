"""The program icon: the girl's yellow straw hat with a red band tied in a bow.

Both sizes are drawn pixel by pixel; the 16 x 16 one is its own drawing, as a
downscale of the 32 x 32 one would smear the bow into the band. Colours come
from the standard 16-colour system palette, so the icon can be stored as a
classic 4-bit icon with a transparency mask.
"""

import struct

from PIL import Image

# The standard 16-colour system palette, in its usual index order.
SYSTEM_PALETTE = [
    (0, 0, 0),  # black
    (128, 0, 0),  # maroon
    (0, 128, 0),  # green
    (128, 128, 0),  # olive
    (0, 0, 128),  # navy
    (128, 0, 128),  # purple
    (0, 128, 128),  # teal
    (192, 192, 192),  # silver
    (128, 128, 128),  # grey
    (255, 0, 0),  # red
    (0, 255, 0),  # lime
    (255, 255, 0),  # yellow
    (0, 0, 255),  # blue
    (255, 0, 255),  # fuchsia
    (0, 255, 255),  # aqua
    (255, 255, 255),  # white
]

TRANSPARENT = "."
KEY = {
    "K": 0,  # black outline
    "M": 1,  # maroon: shade of the band and bow
    "O": 3,  # olive: shade of the straw
    "R": 9,  # red band and bow
    "Y": 11,  # yellow straw
    "W": 15,  # white highlight
}

HAT_32 = [
    "................................",
    "................................",
    "................................",
    "................................",
    ".............KKKKKK.............",
    "...........KKYYYYYYKK...........",
    "..........KYYWWYYYYYOK..........",
    ".........KYYWYYYYYYYYOK.........",
    ".........KYWYYYYYYYYYOK.........",
    "........KYYYYYYYYYYYYYOK........",
    "........KYYYYYYYYYYYYYOK........",
    "........KYYYYYYYKKYYYYOKK.......",
    "........KYYYYYYKRRKKYKKRRK......",
    "........KRRRRRRKRRRRKRRRRK......",
    "........KRRRRRRKRRRKRKRRRK......",
    ".....KKKKRRRRRRKRRMKRKMRRKK.....",
    "...KKYYYKMRRRRRKRMKKMKKMRKYKK...",
    "..KYYYYYOKMMRRRRKKRKRKKKKYYYYK..",
    ".KYYYYYYYOKKMMMMMMKRKMKOYYYYYYK.",
    ".KYYYYYYYYOOKKKKKKRKOKMKYYYYYYK.",
    "KYYYYYYYYYYYOOOOOKKOOYKKYYYYYYYK",
    "KYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYK",
    "KYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYK",
    ".KYYYYYYYYYYYYYYYYYYYYYYYYYYYYK.",
    ".KOYYYYYYYYYYYYYYYYYYYYYYYYYYOK.",
    "..KOOYYYYYYYYYYYYYYYYYYYYYYOOK..",
    "...KKOOOYYYYYYYYYYYYYYYYOOOKK...",
    ".....KKKOOOOOOOOOOOOOOOOKKK.....",
    "........KKKKKKKKKKKKKKKK........",
    "................................",
    "................................",
    "................................",
]

HAT_16 = [
    "................",
    "................",
    ".....KKKKKK.....",
    "....KYWYYYYK....",
    "...KYWYYYYYOK...",
    "...KYYYYYYYOK...",
    "...KYYYYYKKOKK..",
    "...KRRRRKRRKRRK.",
    ".KKKRRRRKRRRRRK.",
    "KYYKMMRRRKMKMMK.",
    "KYYYKKMMKRKKKKYK",
    "KYYYYYKKKRMKOYYK",
    ".KOYYYYYYKKYYOK.",
    "..KKOOOOOOOOKK..",
    "....KKKKKKKK....",
    "................",
]

MAPS = {32: HAT_32, 16: HAT_16}


def indices(rows):
    """The map as rows of palette indices, None where transparent."""
    return [[None if c == TRANSPARENT else KEY[c] for c in row] for row in rows]


def build():
    images = {}
    for size, rows in MAPS.items():
        assert len(rows) == size and all(len(row) == size for row in rows), size
        image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        for y, row in enumerate(indices(rows)):
            for x, index in enumerate(row):
                if index is not None:
                    image.putpixel((x, y), SYSTEM_PALETTE[index] + (255,))
        images[size] = image
    return images


def _icon_image(rows):
    """One 4-bit icon image: header, palette, colour bitmap and mask, rows bottom up."""
    size = len(rows)
    pixels = indices(rows)
    xor_stride = (size * 4 + 31) // 32 * 4
    and_stride = (size + 31) // 32 * 4
    header = struct.pack(
        "<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, (xor_stride + and_stride) * size, 0, 0, 16, 0
    )
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in SYSTEM_PALETTE)
    xor_rows, and_rows = [], []
    for row in reversed(pixels):
        # Transparent pixels are black in the colour bitmap, so the mask alone decides.
        nibbles = [0 if index is None else index for index in row]
        packed = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, size, 2))
        xor_rows.append(packed.ljust(xor_stride, b"\0"))
        mask = 0
        for index in row:
            mask = (mask << 1) | (index is None)
        and_rows.append(mask.to_bytes(size // 8, "big").ljust(and_stride, b"\0"))
    return header + colours + b"".join(xor_rows) + b"".join(and_rows)


def ico_bytes():
    """The .ico file holding both sizes, smallest first, written from the maps themselves."""
    sizes = sorted(MAPS)
    bodies = [_icon_image(MAPS[size]) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, body in zip(sizes, bodies):
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(body), offset)
        offset += len(body)
    return out + b"".join(bodies)
