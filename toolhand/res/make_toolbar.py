#!/usr/bin/env python3
"""Draws the tool launcher's toolbar bitmap: two 16 x 16 pictures side by side, the status window
(a printer with its lamp lit, in front of a window) and the remote panel (a printer beside a
control panel with sliders). Light grey is the toolbar's key colour and shows the button face.

Run it from anywhere; toolbar.bmp lands beside this script and is kept in the repository.
Standard library only.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

KEY = (192, 192, 192)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
DARK = (128, 128, 128)
LIGHT = (224, 224, 224)
BLUE = (0, 0, 128)
GREEN = (0, 192, 0)
RED = (224, 0, 0)
PAPER = (255, 255, 240)

W, H = 32, 16
px = [[KEY] * W for _ in range(H)]


def rect(x0, y0, x1, y1, c):
    for y in range(y0, y1):
        for x in range(x0, x1):
            px[y][x] = c


def frame(x0, y0, x1, y1, c):
    rect(x0, y0, x1, y0 + 1, c)
    rect(x0, y1 - 1, x1, y1, c)
    rect(x0, y0, x0 + 1, y1, c)
    rect(x1 - 1, y0, x1, y1, c)


def printer(ox, oy):
    """A small page printer, 11 x 9, its top-left corner at ox, oy."""
    rect(ox + 2, oy, ox + 9, oy + 3, PAPER)          # the sheet coming out
    frame(ox + 2, oy, ox + 9, oy + 3, DARK)
    rect(ox, oy + 3, ox + 11, oy + 9, LIGHT)          # the body
    frame(ox, oy + 3, ox + 11, oy + 9, BLACK)
    rect(ox + 1, oy + 7, ox + 10, oy + 8, DARK)       # the output slot


# Picture 0: the status window, a window with its title bar behind a printer whose lamp is lit.
rect(1, 1, 14, 10, WHITE)
frame(1, 1, 14, 10, BLACK)
rect(2, 2, 13, 4, BLUE)
printer(4, 6)
rect(12, 10, 14, 12, GREEN)

# Picture 1: the remote panel, a printer beside a panel with two sliders and a red key.
printer(16, 6)
rect(27, 1, 32, 14, LIGHT)
frame(27, 1, 32, 14, BLACK)
rect(28, 3, 31, 4, DARK)
rect(29, 2, 30, 5, BLUE)
rect(28, 7, 31, 8, DARK)
rect(28, 6, 29, 9, BLUE)
rect(28, 11, 31, 13, RED)


def write_bmp(path):
    row_bytes = (W * 3 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        row = bytearray()
        for x in range(W):
            r, g, b = px[y][x]
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    with open(path, "wb") as f:
        f.write(file_header + header + data)


write_bmp(os.path.join(HERE, "toolbar.bmp"))
