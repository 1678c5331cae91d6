"""Indexed drawing surface and outlined shapes for the scene sheet.

Shapes are built as pixel masks (sets of (x, y)), so that the outline and
the top-left lighting can be derived from the silhouette instead of being
placed by hand; each shape drawn later sits in front and outlines itself.
"""

from PIL import Image, ImageDraw

import palette as pal

_MARGIN = 64


class Canvas:
    def __init__(self, w, h, fill=pal.SKY):
        self.w, self.h = w, h
        self.img = Image.new("P", (w, h), fill)
        self.img.putpalette(pal.flat_palette())
        self.px = self.img.load()

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        return self.px[x, y]

    def set(self, x, y, c):
        if self.inside(x, y):
            self.px[x, y] = c

    def fill(self, mask, c):
        for x, y in mask:
            self.set(x, y, c)

    def copy(self):
        other = Canvas(self.w, self.h)
        other.img = self.img.copy()
        other.px = other.img.load()
        return other

    def crop(self, x, y, w, h):
        out = Canvas(w, h)
        out.img = self.img.crop((x, y, x + w, y + h))
        out.px = out.img.load()
        return out

    def paste(self, other, x, y):
        self.img.paste(other.img, (x, y))
        self.px = self.img.load()

    def line(self, points, c, width=1):
        ImageDraw.Draw(self.img).line(points, fill=c, width=width)

    def hline(self, x0, x1, y, c):
        for x in range(x0, x1 + 1):
            self.set(x, y, c)

    def stamp(self, x0, y0, rows, keys=None):
        """Paint a hand-drawn pixel map: one hex digit per palette index, '.' left as is."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch in ". ":
                    continue
                c = keys[ch] if keys and ch in keys else int(ch, 16)
                self.set(x0 + dx, y0 + dy, c)

    def blob(self, mask, fill, shade=None, light=None, outline=pal.OUTLINE, depth=1):
        """Fill a silhouette with a one-pixel outline, its lower right rim shaded."""
        ring = edge(mask, self)
        body = mask - ring
        for x, y in body:
            self.set(x, y, fill)
        if light is not None:
            for x, y in body:
                if (x - 1, y) not in body or (x, y - 1) not in body:
                    self.set(x, y, light)
        if shade is not None:
            for x, y in body:
                for k in range(1, depth + 1):
                    if (x + k, y) not in body or (x, y + k) not in body:
                        self.set(x, y, shade)
                        break
        if outline is not None:
            for x, y in ring:
                self.set(x, y, outline)


def edge(mask, canvas=None):
    """Pixels of the mask that touch the outside; the picture's border does not count."""
    ring = set()
    for x, y in mask:
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if (nx, ny) in mask:
                continue
            if canvas is not None and not canvas.inside(nx, ny):
                continue
            ring.add((x, y))
            break
    return ring


def _mask(draw):
    size = 152 + 2 * _MARGIN
    m = Image.new("1", (size, size + 16), 0)
    draw(ImageDraw.Draw(m), _MARGIN)
    out = set()
    w, h = m.size
    data = m.getdata()
    for i, v in enumerate(data):
        if v:
            out.add((i % w - _MARGIN, i // w - _MARGIN))
    return out


def _sh(points, o):
    return [(x + o, y + o) for x, y in points]


def ellipse(x0, y0, x1, y1):
    return _mask(lambda d, o: d.ellipse((x0 + o, y0 + o, x1 + o, y1 + o), fill=1))


def rect(x0, y0, x1, y1):
    return {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)}


def poly(*points):
    return _mask(lambda d, o: d.polygon(_sh(points, o), fill=1, outline=1))


def stroke(points, width):
    """A thick polyline with round joints, for limbs and rods."""
    def draw(d, o):
        pts = _sh(points, o)
        d.line(pts, fill=1, width=width)
        r = (width - 1) / 2
        for x, y in pts:
            d.ellipse((x - r, y - r, x + r, y + r), fill=1)
    return _mask(draw)


def shift(mask, dx, dy):
    return {(x + dx, y + dy) for x, y in mask}


def rows_of(mask, y0, y1):
    return {(x, y) for x, y in mask if y0 <= y <= y1}
