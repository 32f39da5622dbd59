#!/usr/bin/env python3
"""Draws the desktop program's own pictures: the toolbar buttons (16 x 16,
and 32 x 32 for a scale factor of 2),
the program icon (16, 32 and 48 pixels) and the main window's background.
Writes PNG files into src/desktop/resources with nothing but the standard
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


def draw_icon(size):
    """The program icon: a handheld radio with its antenna, display and keys,
    drawn in vector form so that every size is sharp."""
    s = size / 32.0
    body = (0x30, 0x3a, 0x48)
    edge = (0x10, 0x14, 0x1a)
    display = (0x7c, 0xd0, 0xf4)
    key = (0xc8, 0xd0, 0xd8)
    accent = (0xe0, 0x50, 0x30)
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def fill(x0, y0, x1, y1, colour, radius=0.0):
        for y in range(size):
            for x in range(size):
                px, py = (x + 0.5) / s, (y + 0.5) / s
                if not (x0 <= px <= x1 and y0 <= py <= y1):
                    continue
                if radius:
                    cx = min(max(px, x0 + radius), x1 - radius)
                    cy = min(max(py, y0 + radius), y1 - radius)
                    if math.hypot(px - cx, py - cy) > radius:
                        continue
                pixels[y][x] = colour + (255,)

    fill(18.5, 1, 21.5, 10, edge, 1.2)  # antenna
    fill(22, 5, 24, 9, accent, 0.8)  # the knob
    fill(7, 8, 25, 31, edge, 3.5)  # body outline
    fill(8.3, 9.3, 23.7, 29.7, body, 2.6)
    fill(10.5, 11.5, 21.5, 18, edge, 1)  # display
    fill(11.5, 12.5, 20.5, 17, display, 0.6)
    for row in range(3):
        for col in range(3):
            x = 10.8 + col * 3.8
            y = 20 + row * 3.1
            fill(x, y, x + 2.6, y + 2, key, 0.5)
    return pixels


def draw_background(width, height):
    """A quiet blue-grey wash, lighter towards the top, with faint diagonal lines."""
    top = (0xe6, 0xec, 0xf3)
    bottom = (0xb7, 0xc6, 0xd6)
    pixels = []
    for y in range(height):
        base = blend(top, bottom, y / (height - 1))
        row = []
        for x in range(width):
            colour = base
            if (x + y) % 12 == 0:
                colour = blend(base, (0xff, 0xff, 0xff), 0.25)
            row.append(colour + (255,))
        pixels.append(row)
    return pixels


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "desktop", "resources")
    os.makedirs(os.path.join(root, "toolbar"), exist_ok=True)
    for name, rows in PICTURES.items():
        assert len(rows) == 16 and all(len(r) == 16 for r in rows), name
        write_png(os.path.join(root, "toolbar", name + ".png"), 16, 16, draw_map(rows))
        write_png(os.path.join(root, "toolbar", name + "@2x.png"), 32, 32, draw_map(scale2x(rows)))
    for size in (16, 32, 48):
        write_png(os.path.join(root, "icon102-%d.png" % size), size, size, draw_icon(size))
    write_png(os.path.join(root, "background.png"), 960, 720, draw_background(960, 720))
    return 0


if __name__ == "__main__":
    sys.exit(main())
