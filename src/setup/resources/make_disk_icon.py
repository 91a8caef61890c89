#!/usr/bin/env python3
"""Draws the "Disk" icon of the disk and missing-file prompts: a 32 x 32
3.5-inch floppy disk in the 16 colours of the standard VGA palette, written as
a one-image .ico (a 4-bit BMP with its AND mask).

Usage: make_disk_icon.py [OUT]   (default: disk.ico beside this script)
"""
import os
import struct
import sys

SIZE = 32
TRANSPARENT = None

# The Windows default 16-colour palette, index -> (R, G, B).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, NAVY, SILVER, GREY, BLUE, WHITE = 0, 4, 7, 8, 12, 15

# The disk's outline: left, top, right, bottom (inclusive), and the cut corner.
LEFT, TOP, RIGHT, BOTTOM = 2, 2, 29, 29
CORNER = 3


def rect(pixels, left, top, right, bottom, colour):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            pixels[y][x] = colour


def frame(pixels, left, top, right, bottom, colour):
    for x in range(left, right + 1):
        pixels[top][x] = pixels[bottom][x] = colour
    for y in range(top, bottom + 1):
        pixels[y][left] = pixels[y][right] = colour


def draw():
    pixels = [[TRANSPARENT] * SIZE for _ in range(SIZE)]
    # Body with a black outline and the top right corner cut off.
    rect(pixels, LEFT, TOP, RIGHT, BOTTOM, NAVY)
    frame(pixels, LEFT, TOP, RIGHT, BOTTOM, BLACK)
    for i in range(CORNER):
        for x in range(RIGHT - CORNER + 1 + i, RIGHT + 1):
            pixels[TOP + i][x] = TRANSPARENT
        pixels[TOP + i][RIGHT - CORNER + i] = BLACK
    for y in range(TOP + CORNER, TOP + CORNER + 1):
        pixels[y][RIGHT] = BLACK
    # A lighter left and top edge gives the body some depth.
    for y in range(TOP + 1, BOTTOM):
        pixels[y][LEFT + 1] = BLUE
    for x in range(LEFT + 1, RIGHT - CORNER):
        pixels[TOP + 1][x] = BLUE
    # Metal shutter with its window.
    rect(pixels, 9, TOP, 22, 12, SILVER)
    frame(pixels, 9, TOP, 22, 12, BLACK)
    for y in range(TOP + 1, 12):
        pixels[y][10] = WHITE
        pixels[y][21] = GREY
    rect(pixels, 17, 4, 19, 10, BLACK)
    # Paper label with ruled lines.
    rect(pixels, 6, 16, 25, BOTTOM, WHITE)
    frame(pixels, 5, 15, 26, BOTTOM, BLACK)
    for y in (19, 22, 25):
        for x in range(8, 24):
            pixels[y][x] = BLUE
    # Write-protect hole.
    rect(pixels, 3, 26, 3, 27, BLACK)
    return pixels


def ico(pixels):
    xor_rows = []
    and_rows = []
    for row in reversed(pixels):  # a BMP stores its bottom row first
        nibbles = [0 if p is TRANSPARENT else p for p in row]
        xor_rows.append(bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, SIZE, 2)))
        bits = 0
        for p in row:
            bits = (bits << 1) | (1 if p is TRANSPARENT else 0)
        and_rows.append(bits.to_bytes(SIZE // 8, "big"))
    xor = b"".join(xor_rows)
    mask = b"".join(and_rows)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = header + palette + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "disk.ico")
    with open(out, "wb") as f:
        f.write(ico(draw()))


if __name__ == "__main__":
    main()
