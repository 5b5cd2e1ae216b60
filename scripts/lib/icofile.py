"""What the icon-drawing scripts beside the resources share: a canvas of pixels and the ICO writer.

A script keeps its own pictures and its own units (pixels or a grid scaled to the image): it
subclasses Canvas with the shapes it draws, and hands write_ico a function that draws a picture
on a canvas of the size asked for. Standard library only.
"""
import struct

# The colours every set of pictures uses; a script adds its own.
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
LIGHT = (208, 208, 208)
BLUE = (0, 64, 192)


class Canvas:
    """A square image of size x size pixels; None is a transparent pixel, else an (r, g, b)."""

    def __init__(self, size):
        self.size = size
        self.px = [[None] * size for _ in range(size)]

    def put(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = c


def encode(img):
    """One icon image: the bitmap header, the colours at 32 bits per pixel bottom row first, and
    the AND mask that marks the transparent pixels."""
    s = img.size
    rows = []
    for y in reversed(range(s)):
        for x in range(s):
            c = img.px[y][x]
            rows.append(struct.pack("<BBBB", c[2], c[1], c[0], 255) if c else b"\0\0\0\0")
    xor = b"".join(rows)
    stride = ((s + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(s)):
        row = bytearray(stride)
        for x in range(s):
            if img.px[y][x] is None:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, s, 2 * s, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + bytes(mask)


def write_ico(path, draw, canvas, sizes=(32, 16)):
    """Writes an ICO file of one image for each size: canvas(size) is drawn on by draw."""
    images = []
    for size in sizes:
        img = canvas(size)
        draw(img)
        images.append((size, encode(img)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)
