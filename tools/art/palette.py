"""The shared 16-colour palette of the scene sheet and the fish cards, in index order."""

PALETTE = [
    (255, 255, 255),  # 0 white
    (22, 0, 0),  # 1 near black, outlines
    (255, 222, 189),  # 2 skin
    (252, 231, 132),  # 3 pale yellow
    (0, 140, 0),  # 4 green
    (198, 198, 198),  # 5 light grey
    (251, 175, 143),  # 6 salmon
    (235, 0, 0),  # 7 red
    (132, 148, 239),  # 8 periwinkle blue
    (132, 132, 132),  # 9 grey
    (173, 222, 123),  # 10 light green
    (162, 210, 255),  # 11 sky blue
    (168, 105, 31),  # 12 brown
    (194, 173, 74),  # 13 khaki
    (255, 162, 207),  # 14 pink
    (255, 162, 28),  # 15 orange
]

WHITE, OUTLINE, SKIN, PALE_YELLOW, GREEN, LIGHT_GREY, SALMON, RED = range(8)
PERIWINKLE, GREY, LIGHT_GREEN, SKY, BROWN, KHAKI, PINK, ORANGE = range(8, 16)


def flat_palette():
    """The palette as the flat list that PIL's Image.putpalette takes."""
    return [c for rgb in PALETTE for c in rgb]
