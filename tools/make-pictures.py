#!/usr/bin/env python3
"""Draws the desktop program's own pictures: the toolbar buttons (16 x 16,
and 32 x 32 for a scale factor of 2) and the program icon (16, 32 and 48
pixels), written as PNG files into src/desktop/resources (the main window's
background is drawn by the window itself); and the same icon for the desktop's icon theme (16 to
256 pixels and a scalable SVG) into data/icons. Uses nothing but the standard
library; run it again after changing a drawing here.
"""
import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4)) + (255,)


# Toolbar pictures, one character per pixel; "." is transparent.
PALETTE = {
    ".": (0, 0, 0, 0),
    "k": hex_colour("202020"),  # outline
    "w": hex_colour("ffffff"),
    "g": hex_colour("c0c0c0"),
    "d": hex_colour("808080"),
    "y": hex_colour("f0c040"),  # folder
    "o": hex_colour("c08820"),
    "b": hex_colour("3060c0"),  # floppy, info
    "l": hex_colour("80a8e8"),
    "r": hex_colour("c03020"),  # arrows
    "e": hex_colour("30a040"),
    "s": hex_colour("404850"),  # radio body
    "a": hex_colour("90d0f0"),  # radio display
}

PICTURES = {
    "new": [
        "................",
        "..kkkkkkkk......",
        "..kwwwwwwkk.....",
        "..kwwwwwwkwk....",
        "..kwwwwwwkkkk...",
        "..kwwwwwwwwwk...",
        "..kwwwwwwwwwk...",
        "..kwwwwwwwwwk...",
        "..kwwwwwwwwwk...",
        "..kwwwwwwwwwk...",
        "..kwwwwwwwwwk...",
        "..kwwwwwwwwwk...",
        "..kwwwwwwwwwk...",
        "..kwwwwwwwwwk...",
        "..kkkkkkkkkkk...",
        "................",
    ],
    "open": [
        "................",
        "................",
        "..kkkk..........",
        ".kyyyyk.........",
        ".kyyyyykkkkkk...",
        ".kyyyyyyyyyyk...",
        ".kyykkkkkkkkkkk.",
        ".kyykooooooooook",
        ".kykooooooooook.",
        ".kykoooooooook..",
        ".kkoooooooook...",
        ".kkooooooooook..",
        ".kkkkkkkkkkkk...",
        "................",
        "................",
        "................",
    ],
    "save": [
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kbkwwwwwwwwkbk.",
        ".kbkwwwwwwwwkbk.",
        ".kbkwwwwwwwwkbk.",
        ".kbkwwwwwwwwkbk.",
        ".kbkkkkkkkkkkbk.",
        ".kbbbbbbbbbbbbk.",
        ".kbbkkkkkkkkbbk.",
        ".kbbkggkddgkbbk.",
        ".kbbkggkddgkbbk.",
        ".kbbkggkddgkbbk.",
        ".kbbkggggggkbbk.",
        "..kkkkkkkkkkkkk.",
        "................",
        "................",
    ],
    "print": [
        "................",
        "....kkkkkkkk....",
        "....kwwwwwwk....",
        "....kwkkkkwk....",
        "....kwwwwwwk....",
        "..kkkkkkkkkkkk..",
        ".kggggggggggggk.",
        ".kggggggggggeek.",
        ".kggggggggggggk.",
        ".kddddddddddddk.",
        ".kdkwwwwwwwwkdk.",
        "..kkwkkkkkkwkk..",
        "....kwwwwwwk....",
        "....kkkkkkkk....",
        "................",
        "................",
    ],
    # Reading: from the radio (left) into the program (right).
    "read": [
        "..k.............",
        "..k.............",
        ".kkkk...........",
        ".ksssk..........",
        ".kaaak..........",
        ".kaaak....r.....",
        ".ksssk....rr....",
        ".kswsk.rrrrrr...",
        ".ksssk.rrrrrrr..",
        ".kswsk.rrrrrr...",
        ".ksssk....rr...k",
        ".ksssk....r...kk",
        ".ksssk.......kkk",
        ".ksssk......kwwk",
        ".kkkkk.....kkkkk",
        "................",
    ],
    # Writing: from the program (right) into the radio (left).
    "write": [
        "..k.............",
        "..k.............",
        ".kkkk...........",
        ".ksssk..........",
        ".kaaak..........",
        ".kaaak...e......",
        ".ksssk..ee......",
        ".kswsk.eeeeee...",
        ".ksssk.eeeeeee..",
        ".kswsk.eeeeee...",
        ".ksssk..ee.....k",
        ".ksssk...e....kk",
        ".ksssk.......kkk",
        ".ksssk......kwwk",
        ".kkkkk.....kkkkk",
        "................",
    ],
    "about": [
        "................",
        ".....kkkkkk.....",
        "...kkbbbbbbkk...",
        "..kbbbbwwbbbbk..",
        "..kbbbbwwbbbbk..",
        ".kbbbbbbbbbbbbk.",
        ".kbbbbwwwbbbbbk.",
        ".kbbbbbwwbbbbbk.",
        ".kbbbbbwwbbbbbk.",
        ".kbbbbbwwbbbbbk.",
        ".kbbbbbwwbbbbbk.",
        "..kbbbwwwwbbbk..",
        "..kbbbbbbbbbbk..",
        "...kkbbbbbbkk...",
        ".....kkkkkk.....",
        "................",
    ],
}


def draw_map(rows):
    return [[PALETTE.get(ch, PALETTE["."]) for ch in row] for row in rows]


def scale2x(rows):
    """The picture at twice its size for screens with a scale factor of 2
    (Qt picks name@2x.png there): each pixel becomes four, and where two
    neighbours agree along a diagonal the corner takes their colour (the
    Scale2x rule), so the edges stay crisp and diagonals stay smooth instead
    of turning into blurred or stair-stepped blocks."""
    h, w = len(rows), len(rows[0])
    out = [[None] * (2 * w) for _ in range(2 * h)]
    for y in range(h):
        for x in range(w):
            p = rows[y][x]
            a = rows[y - 1][x] if y > 0 else p
            b = rows[y][x + 1] if x < w - 1 else p
            c = rows[y][x - 1] if x > 0 else p
            d = rows[y + 1][x] if y < h - 1 else p
            e0, e1, e2, e3 = p, p, p, p
            if c != b and a != d:
                e0 = a if c == a else p
                e1 = b if a == b else p
                e2 = c if d == c else p
                e3 = b if d == b else p
            out[2 * y][2 * x], out[2 * y][2 * x + 1] = e0, e1
            out[2 * y + 1][2 * x], out[2 * y + 1][2 * x + 1] = e2, e3
    return out


def blend(c1, c2, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


# The program icon: a handheld radio with its antenna, display and keys, as
# rounded rectangles on a 32 x 32 grid (x0, y0, x1, y1, colour, corner radius),
# so that every size, and the SVG, is drawn from the same shapes.
ICON_BODY = (0x30, 0x3a, 0x48)
ICON_EDGE = (0x10, 0x14, 0x1a)
ICON_DISPLAY = (0x7c, 0xd0, 0xf4)
ICON_KEY = (0xc8, 0xd0, 0xd8)
ICON_ACCENT = (0xe0, 0x50, 0x30)
ICON_SHAPES = [
    (18.5, 1, 21.5, 10, ICON_EDGE, 1.2),  # antenna
    (22, 5, 24, 9, ICON_ACCENT, 0.8),  # the knob
    (7, 8, 25, 31, ICON_EDGE, 3.5),  # body outline
    (8.3, 9.3, 23.7, 29.7, ICON_BODY, 2.6),
    (10.5, 11.5, 21.5, 18, ICON_EDGE, 1),  # display
    (11.5, 12.5, 20.5, 17, ICON_DISPLAY, 0.6),
] + [
    (10.8 + col * 3.8, 20 + row * 3.1, 10.8 + col * 3.8 + 2.6, 20 + row * 3.1 + 2, ICON_KEY, 0.5)
    for row in range(3)
    for col in range(3)
]


def draw_icon(size):
    """The icon with hard edges: a pixel takes the colour of the last shape
    that holds its centre, which keeps the small sizes crisp."""
    s = size / 32.0
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for x0, y0, x1, y1, colour, radius in ICON_SHAPES:
        for y in range(max(0, int(y0 * s) - 1), min(size, int(y1 * s) + 1)):
            for x in range(max(0, int(x0 * s) - 1), min(size, int(x1 * s) + 1)):
                px, py = (x + 0.5) / s, (y + 0.5) / s
                if not (x0 <= px <= x1 and y0 <= py <= y1):
                    continue
                if radius:
                    cx = min(max(px, x0 + radius), x1 - radius)
                    cy = min(max(py, y0 + radius), y1 - radius)
                    if math.hypot(px - cx, py - cy) > radius:
                        continue
                pixels[y][x] = colour + (255,)
    return pixels


def draw_smooth_icon(size, samples=4):
    """The icon with smoothed edges for the large sizes: drawn hard at
    samples times the size, then each block of samples x samples pixels
    averaged into one."""
    big = draw_icon(size * samples)
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = a = 0
            for dy in range(samples):
                for px in big[y * samples + dy][x * samples:(x + 1) * samples]:
                    r += px[0] * px[3]
                    g += px[1] * px[3]
                    b += px[2] * px[3]
                    a += px[3]
            if a:
                row.append((round(r / a), round(g / a), round(b / a), round(a / (samples * samples))))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def icon_svg():
    def number(v):
        return ("%.2f" % v).rstrip("0").rstrip(".")

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">',
             "  <title>QX70 programming tool</title>"]
    for x0, y0, x1, y1, colour, radius in ICON_SHAPES:
        lines.append('  <rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#%02x%02x%02x"/>'
                     % (number(x0), number(y0), number(x1 - x0), number(y1 - y0), number(radius), *colour))
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


# The icon's name in the desktop's icon theme: the program's desktop-entry id.
ICON_NAME = "org.qx70.programmer"
THEME_SIZES = (16, 32, 48, 64, 128, 256)


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    root = os.path.join(top, "src", "desktop", "resources")
    os.makedirs(os.path.join(root, "toolbar"), exist_ok=True)
    for name, rows in PICTURES.items():
        assert len(rows) == 16 and all(len(r) == 16 for r in rows), name
        write_png(os.path.join(root, "toolbar", name + ".png"), 16, 16, draw_map(rows))
        write_png(os.path.join(root, "toolbar", name + "@2x.png"), 32, 32, draw_map(scale2x(rows)))
    for size in (16, 32, 48):
        write_png(os.path.join(root, "icon102-%d.png" % size), size, size, draw_icon(size))

    theme = os.path.join(top, "data", "icons", "hicolor")
    for size in THEME_SIZES:
        folder = os.path.join(theme, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        # The small sizes are the program's own window icon, pixel for pixel.
        pixels = draw_icon(size) if size <= 48 else draw_smooth_icon(size)
        write_png(os.path.join(folder, ICON_NAME + ".png"), size, size, pixels)
    folder = os.path.join(theme, "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, ICON_NAME + ".svg"), "w", encoding="utf-8") as f:
        f.write(icon_svg())
    return 0


if __name__ == "__main__":
    sys.exit(main())
