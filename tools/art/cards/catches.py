"""The sixteen catches, one drawing function per catalog index."""

from palette import OUTLINE, GREY, LIGHT_GREY

from cards import pixels as px


def _placeholder(card):
    card.stroke([(72, 1), (72, 30)])
    card.blob(px.ellipse(40, 30, 104, 90), LIGHT_GREY, GREY)


CATCHES = [_placeholder] * 16
