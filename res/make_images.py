#!/usr/bin/python3
# Draws Vesk.ico and toolbar.bmp next to this script.
#
#   res/make_images.py           rewrite both files
#   res/make_images.py --check   exit 1 if the committed files differ from what is drawn
#
# Debian's python3-pil provides PIL; /usr/bin/python3 is named on purpose because a
# python3 earlier on PATH (pyenv, venv) usually lacks it.
#
# The output depends only on this file and the Pillow build, so running it again gives
# the same bytes. Both file formats are written by hand: Pillow's ICO writer stores PNG
# images, which older icon loaders reject, and writing the BMP ourselves keeps every
# header field fixed here rather than in whichever Pillow is installed.

import os
import struct
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))

# Shapes are drawn this many times larger and then box-filtered down, which gives exact
# area coverage per pixel; edges placed on whole pixels come out crisp.
SS = 16

# The toolbar's transparent colour; res/resource.h names the same value.
MASK_RGB = (255, 0, 255)


# ---------------------------------------------------------------- icon

ICON_SIZE = 48

# Left and right ends of each bar's gradient, top bar first.
BAR_COLOURS = [
    ((214, 52, 20), (255, 172, 64)),    # red-orange
    ((22, 78, 200), (112, 186, 255)),   # blue
    ((20, 132, 52), (136, 220, 96)),    # green
    ((104, 40, 168), (206, 146, 246)),  # violet
]
BRACKET_RGB = (196, 24, 28)

# Pixel layout of the icon: 4 bars of 7 rows with gaps of 4, 4 rows of margin above and
# below. Bar height and bracket stroke are both odd, so the stroke centred on a bar still
# has its edges on whole pixels and stays sharp.
BAR_TOP = 4
BAR_HEIGHT = 7
BAR_PITCH = 11
BAR_LEFT = 13
BAR_RIGHT = 45
BAR_RADIUS = 3
BRACKET_LEFT = 3
BRACKET_STROKE = 3
BRACKET_RADIUS = 5


def _lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def _scaled(box):
    return tuple(v * SS for v in box)


def _blank_mask(size):
    return Image.new("L", (size * SS, size * SS), 0)


def _horizontal_gradient(size, x0, x1, left, right, darken=0.0):
    """An RGBA image, opaque, whose colour runs from left at x0 to right at x1."""
    width = size * SS
    row = []
    for x in range(width):
        t = min(max((x + 0.5 - x0 * SS) / ((x1 - x0) * SS), 0.0), 1.0)
        c = _lerp(left, right, t)
        if darken:
            c = tuple(round(v * (1.0 - darken)) for v in c)
        row.append(c + (255,))
    strip = Image.new("RGBA", (width, 1))
    strip.putdata(row)
    return strip.resize((width, width), Image.NEAREST)


def _paint(canvas, colour_image, mask):
    layer = colour_image.copy()
    layer.putalpha(mask)
    return Image.alpha_composite(canvas, layer)


def _bar_centre(i):
    return BAR_TOP + i * BAR_PITCH + BAR_HEIGHT / 2


def draw_icon():
    """The 48 x 48 RGBA icon image."""
    size = ICON_SIZE
    canvas = Image.new("RGBA", (size * SS, size * SS), (0, 0, 0, 0))

    # The bracket: a rounded "[" from the first bar's middle to the last one's, with a
    # spur into each bar. The spurs run under the bars, so their ends never show.
    bracket = _blank_mask(size)
    d = ImageDraw.Draw(bracket)
    half = BRACKET_STROKE / 2
    top = _bar_centre(0) - half
    bottom = _bar_centre(len(BAR_COLOURS) - 1) + half
    spur_end = BAR_LEFT + BAR_RADIUS + 1
    d.rounded_rectangle(_scaled((BRACKET_LEFT, top, spur_end + BRACKET_RADIUS * 2, bottom)),
                        radius=BRACKET_RADIUS * SS, outline=255, width=BRACKET_STROKE * SS)
    # Cut the outline's right-hand side away; what remains is the bracket.
    d.rectangle(_scaled((spur_end, 0, size, size)), fill=0)
    for i in range(1, len(BAR_COLOURS) - 1):
        c = _bar_centre(i)
        d.rectangle(_scaled((BRACKET_LEFT, c - half, spur_end, c + half)), fill=255)
    canvas = _paint(canvas, Image.new("RGBA", canvas.size, BRACKET_RGB + (255,)), bracket)

    for i, (left, right) in enumerate(BAR_COLOURS):
        y0 = BAR_TOP + i * BAR_PITCH
        box = (BAR_LEFT, y0, BAR_RIGHT, y0 + BAR_HEIGHT)
        # A rim one shade darker than the fill keeps the bar's edge readable on light
        # and dark backgrounds alike.
        outer = _blank_mask(size)
        ImageDraw.Draw(outer).rounded_rectangle(
            _scaled(box), radius=BAR_RADIUS * SS, fill=255)
        canvas = _paint(canvas, _horizontal_gradient(size, BAR_LEFT, BAR_RIGHT, left, right,
                                                     darken=0.28), outer)
        inner = _blank_mask(size)
        inset = (box[0] + 1, box[1] + 1, box[2] - 1, box[3] - 1)
        ImageDraw.Draw(inner).rounded_rectangle(
            _scaled(inset), radius=(BAR_RADIUS - 1) * SS, fill=255)
        canvas = _paint(canvas, _horizontal_gradient(size, BAR_LEFT, BAR_RIGHT, left, right),
                        inner)
        # A lighter band along the top gives the bar a little depth.
        shine = _blank_mask(size)
        ImageDraw.Draw(shine).rounded_rectangle(
            _scaled((inset[0] + 1, inset[1], inset[2] - 1, inset[1] + 2)),
            radius=SS, fill=80)
        canvas = _paint(canvas, Image.new("RGBA", canvas.size, (255, 255, 255, 255)), shine)

    # Box filtering in premultiplied form, so transparent pixels lend no colour to edges.
    small = canvas.convert("RGBa").resize((size, size), Image.BOX).convert("RGBA")
    # Fully transparent pixels get a defined colour of black.
    pixels = [p if p[3] else (0, 0, 0, 0) for p in small.getdata()]
    small.putdata(pixels)
    return small


def encode_ico(image):
    """A single-image .ico holding a 32-bpp DIB with straight alpha and an AND mask."""
    w, h = image.size
    px = image.load()
    xor = bytearray()
    for y in range(h - 1, -1, -1):  # DIB rows run bottom-up
        for x in range(w):
            r, g, b, a = px[x, y]
            xor += bytes((b, g, r, a))
    # The AND mask only matters to loaders that ignore alpha; mostly-transparent pixels
    # are left out of the shape for them.
    and_stride = (w + 31) // 32 * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(and_stride)
        for x in range(w):
            if px[x, y][3] < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    image_size = 40 + len(xor) + len(mask)
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, image_size, 6 + 16)
    # The DIB height counts the XOR and AND halves together.
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask),
                       0, 0, 0, 0)
    return header + entry + info + bytes(xor) + bytes(mask)


# ---------------------------------------------------------------- toolbar

TOOL = 16

# The glyphs are set pixel by pixel: at 16 px with a one-bit mask there is no room for
# anti-aliasing, and a rasterised outline leaves stray steps on curves and diagonals.
# Strokes are two pixels wide so the outlined glyphs hold their own beside the solid ones.
# "#" is black, "." is the mask colour.
GLYPHS = [
    # start: its box sits half a pixel right of centre, because the triangle's weight is at
    # its left edge and a centred box looks pushed left.
    (
        "................",
        "................",
        "....##..........",
        "....###.........",
        "....#####.......",
        "....######......",
        "....########....",
        "....#########...",
        "....#########...",
        "....########....",
        "....######......",
        "....#####.......",
        "....###.........",
        "....##..........",
        "................",
        "................",
    ),
    # stop: a full square carries more ink than a triangle, so it stays smaller.
    (
        "................",
        "................",
        "................",
        "...##########...",
        "...##########...",
        "...##########...",
        "...##########...",
        "...##########...",
        "...##########...",
        "...##########...",
        "...##########...",
        "...##########...",
        "...##########...",
        "................",
        "................",
        "................",
    ),
    # refresh: two arcs chasing each other clockwise; the lower half is the upper one
    # turned by 180 degrees.
    (
        "................",
        "................",
        ".....######.....",
        "...##########...",
        "...###....###...",
        "..###......###..",
        "..........######",
        "..##.......####.",
        ".####.......##..",
        "######..........",
        "..###......###..",
        "...###....###...",
        "...##########...",
        ".....######.....",
        "................",
        "................",
    ),
    # about
    (
        "................",
        ".....######.....",
        "....########....",
        "...###....###...",
        "...##......##...",
        "...........##...",
        "..........###...",
        ".........###....",
        "........###.....",
        ".......###......",
        ".......##.......",
        ".......##.......",
        "................",
        ".......##.......",
        ".......##.......",
        "................",
    ),
]


def draw_toolbar():
    """The 64 x 16 RGB strip: black glyphs on the mask colour."""
    strip = Image.new("RGB", (TOOL * len(GLYPHS), TOOL), MASK_RGB)
    px = strip.load()
    for i, rows in enumerate(GLYPHS):
        if len(rows) != TOOL or any(len(r) != TOOL or set(r) - set(".#") for r in rows):
            raise ValueError(f"toolbar glyph {i} is not {TOOL} rows of {TOOL} '.'/'#'")
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch == "#":
                    px[i * TOOL + x, y] = (0, 0, 0)
    return strip


def encode_bmp24(image):
    """A 24-bpp BI_RGB .bmp with a BITMAPINFOHEADER and no resolution set."""
    w, h = image.size
    px = image.load()
    stride = (w * 3 + 3) // 4 * 4
    data = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b = px[x, y]
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        data += row
    offset = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 0, 0, 0, 0)
    return file_header + info + bytes(data)


# ---------------------------------------------------------------- main

def outputs():
    return {
        "Vesk.ico": encode_ico(draw_icon()),
        "toolbar.bmp": encode_bmp24(draw_toolbar()),
    }


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        print(f"usage: {argv[0]} [--check]", file=sys.stderr)
        return 2
    stale = []
    for name, data in outputs().items():
        path = os.path.join(HERE, name)
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() == data:
                        continue
            except FileNotFoundError:
                pass
            stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        print("out of date, rerun make_images.py: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
