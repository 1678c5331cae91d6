"""The sixteen catches, one drawing function per catalog index."""

from palette import GREY, LIGHT_GREY

from cards import pixels as px
from cards import fishes, critters, people


def _placeholder(card):
    px.hang_line(card, 72, 30)
    card.blob(px.ellipse(40, 30, 104, 90), LIGHT_GREY, GREY)


CATCHES = [_placeholder] * 16
CATCHES[3] = fishes.taiyaki
CATCHES[5] = fishes.shishamo
CATCHES[9] = fishes.sunfish
CATCHES[10] = fishes.gulper
CATCHES[11] = fishes.goldfish
CATCHES[13] = fishes.coelacanth
CATCHES[4] = critters.cat
CATCHES[6] = critters.drum
CATCHES[7] = critters.clione
CATCHES[8] = critters.facehugger
CATCHES[14] = critters.nautilus
CATCHES[15] = critters.iguana
CATCHES[0] = people.mermaid
CATCHES[1] = people.old_man
CATCHES[2] = people.fish_man
CATCHES[12] = people.straw_doll
