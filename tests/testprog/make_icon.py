#!/usr/bin/env python3
"""Writes testprog.ico: a 32x32 32-bit icon, a chequered red and cyan square
with a black outline on a transparent ground, so that screenshot tests can
find it by its colours."""
import struct

W = H = 32


def colour(x, y):
    if not (4 <= x < 28 and 4 <= y < 28):
        return (0, 0, 0, 0)
    if x in (4, 27) or y in (4, 27):
        return (0, 0, 0, 255)
    return (0, 0, 255, 255) if (x // 4 + y // 4) % 2 == 0 else (255, 255, 0, 255)  # BGRA


pix = [[colour(x, y) for x in range(W)] for y in range(H)]
xor = b''.join(bytes(c) for y in reversed(range(H)) for c in pix[y])
mask = b''
for y in reversed(range(H)):
    bits = 0
    for x in range(W):
        if pix[y][x][3] == 0:
            bits |= 1 << (31 - x)
    mask += struct.pack('>I', bits)
header = struct.pack('<IiiHHIIiiII', 40, W, H * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
image = header + xor + mask
directory = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', W, H, 0, 0, 1, 32, len(image), 22)
with open('testprog.ico', 'wb') as f:
    f.write(directory + image)
