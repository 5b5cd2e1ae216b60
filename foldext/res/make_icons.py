#!/usr/bin/env python3
"""Draws the printer folder's icons and writes them as ICO files (32 x 32 and 16 x 16, 24-bit with
a transparency mask): the folder icons, the kind and state tags and the model pictures.

Run it from anywhere: the files land beside this script. The generated files are kept in the
repository, so a build never needs Python; run this again after changing a picture.
Standard library only.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
LIGHT = (192, 192, 192)
PALE = (224, 224, 224)
DARK = (64, 64, 64)
RED = (208, 0, 0)
GREEN = (0, 160, 0)
BLUE = (0, 64, 200)
YELLOW = (240, 200, 0)
ORANGE = (240, 128, 0)
NAVY = (0, 0, 128)
TEAL = (0, 128, 128)
FOLDER = (240, 208, 96)
FOLDER_DARK = (176, 136, 32)


class Canvas:
    """A picture drawn on a 32-unit grid whatever its pixel size, so one drawing makes both sizes."""

    def __init__(self, n):
        self.n = n
        self.k = n / 32.0
        self.px = [[BLACK] * n for _ in range(n)]
        self.opaque = [[False] * n for _ in range(n)]

    def dot(self, x, y, c):
        if 0 <= x < self.n and 0 <= y < self.n:
            self.px[y][x] = c
            self.opaque[y][x] = True

    def rect(self, x0, y0, x1, y1, c):
        """Fills the grid rectangle x0..x1, y0..y1 (grid units, end exclusive)."""
        k = self.k
        for y in range(int(round(y0 * k)), max(int(round(y1 * k)), int(round(y0 * k)) + 1)):
            for x in range(int(round(x0 * k)), max(int(round(x1 * k)), int(round(x0 * k)) + 1)):
                self.dot(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        k = self.k
        ax, ay = int(round(x0 * k)), int(round(y0 * k))
        bx, by = max(int(round(x1 * k)), ax + 1) - 1, max(int(round(y1 * k)), ay + 1) - 1
        for x in range(ax, bx + 1):
            self.dot(x, ay, c)
            self.dot(x, by, c)
        for y in range(ay, by + 1):
            self.dot(ax, y, c)
            self.dot(bx, y, c)

    def box(self, x0, y0, x1, y1, fill, edge=BLACK):
        self.rect(x0, y0, x1, y1, fill)
        self.frame(x0, y0, x1, y1, edge)

    def disc(self, cx, cy, r, fill, edge=None):
        k = self.k
        for y in range(self.n):
            for x in range(self.n):
                d = math.hypot((x + 0.5) / k - cx, (y + 0.5) / k - cy)
                if d <= r:
                    self.dot(x, y, fill)
                    if edge and d > r - 1.6:
                        self.dot(x, y, edge)

    def poly(self, pts, c):
        k = self.k
        for y in range(self.n):
            yc = (y + 0.5) / k
            xs = []
            for i in range(len(pts)):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(self.n):
                    if xs[i] <= (x + 0.5) / k < xs[i + 1]:
                        self.dot(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=2.0):
        k = self.k
        for y in range(self.n):
            for x in range(self.n):
                px, py = (x + 0.5) / k, (y + 0.5) / k
                dx, dy = x1 - x0, y1 - y0
                t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / max(1e-9, dx * dx + dy * dy)))
                if math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= width / 2:
                    self.dot(x, y, c)


# ---- file writer ----

def image_24(cv):
    n = cv.n
    stride = (n * 3 + 3) & ~3
    mstride = ((n + 31) // 32) * 4
    xor, andm = bytearray(), bytearray()
    for y in range(n - 1, -1, -1):
        row = bytearray()
        for x in range(n):
            r, g, b = cv.px[y][x] if cv.opaque[y][x] else BLACK
            row += bytes((b, g, r))
        xor += row + b'\0' * (stride - len(row))
        m = bytearray(mstride)
        for x in range(n):
            if not cv.opaque[y][x]:
                m[x >> 3] |= 0x80 >> (x & 7)
        andm += m
    header = struct.pack('<IiiHHIIiiII', 40, n, n * 2, 1, 24, 0, len(xor) + len(andm), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(andm)


def write_icon(name, draw):
    images = []
    for n in (32, 16):
        cv = Canvas(n)
        draw(cv)
        images.append((n, image_24(cv)))
    head = struct.pack('<HHH', 0, 1, len(images))
    off = 6 + 16 * len(images)
    dirs, blobs = b'', b''
    for n, img in images:
        dirs += struct.pack('<BBBBHHII', n, n, 0, 0, 1, 24, len(img), off + len(blobs))
        blobs += img
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(head + dirs + blobs)


# ---- pieces ----

def printer(cv, body, accent, tray=True, tall=False, wide=False):
    """A page printer seen from the front: paper on top, body, output slot, a lamp."""
    x0, x1 = (3, 29) if wide else (5, 27)
    top = 9 if tall else 13
    cv.box(x0 + 4, top - 7, x1 - 4, top + 1, WHITE)          # paper standing in the feeder
    cv.rect(x0 + 6, top - 5, x1 - 6, top - 4, GREY)
    cv.box(x0, top, x1, 25, body)
    cv.rect(x0 + 1, top + 1, x1 - 1, top + 3, PALE)          # top edge light
    cv.box(x0 + 3, 20, x1 - 3, 23, DARK)                     # output slot
    cv.rect(x1 - 6, top + 4, x1 - 3, top + 6, accent)        # lamp
    if tray:
        cv.box(x0 + 2, 25, x1 - 2, 29, body)                 # paper tray


def folder(cv, front=FOLDER):
    cv.poly([(2, 8), (12, 8), (14, 11), (30, 11), (30, 27), (2, 27)], FOLDER_DARK)
    cv.poly([(3, 13), (31, 13), (29, 27), (2, 27)], front)
    cv.frame(2, 8, 30, 28, BLACK)


def badge(cv, fill, mark=None, edge=BLACK):
    """A round state mark at the lower right."""
    cv.disc(24.5, 24.5, 7.5, fill, edge)
    if mark:
        mark(cv)


def check(cv, c):
    cv.line(3.5, 7.5, 6.5, 11, c, 2.4)
    cv.line(6.5, 11, 11.5, 3.5, c, 2.4)


# ---- the icons ----

def folder_root(cv):
    folder(cv)
    cv.box(9, 15, 23, 24, LIGHT)
    cv.box(11, 12, 21, 16, WHITE)
    cv.rect(20, 17, 22, 19, GREEN)


def folder_local(cv):
    printer(cv, LIGHT, GREEN)


def folder_network(cv):
    printer(cv, LIGHT, GREEN, tray=False)
    cv.rect(15, 25, 17, 29, BLACK)
    cv.rect(4, 28, 28, 30, BLACK)


def overlay_none(cv):
    """A local printer that is not shared needs no mark."""


def overlay_share(cv):
    # an open hand from the lower left, holding the printer up
    hand = [(0, 24), (6, 21.5), (12, 21.5), (16, 23.5), (16, 25.5), (10, 25.5), (13, 27.5), (21, 26),
            (25, 23.5), (28, 25), (19, 31.5), (0, 31.5)]
    cv.poly(hand, (255, 220, 170))
    for i in range(len(hand) - 1):
        (ax, ay), (bx, by) = hand[i], hand[i + 1]
        cv.line(ax, ay, bx, by, NAVY, 1.4)


def overlay_network(cv):
    # a cable under the printer to a network line
    cv.rect(14, 27, 18, 31, BLACK)
    cv.rect(1, 29, 31, 31, BLACK)
    cv.rect(2, 29, 30, 30, TEAL)


def overlay_file(cv):
    # a sheet with a folded corner at the lower left
    cv.poly([(1, 18), (9, 18), (13, 22), (13, 31), (1, 31)], WHITE)
    cv.frame(1, 18, 14, 32, BLACK)
    cv.rect(3, 24, 11, 25, BLUE)
    cv.rect(3, 27, 11, 28, BLUE)


def overlay_network_na(cv):
    overlay_network(cv)
    cv.line(18, 20, 30, 32, RED, 3)
    cv.line(30, 20, 18, 32, RED, 3)


def generic(cv):
    printer(cv, LIGHT, GREEN)


def generic_union(cv):
    # two printers working as one: a group printer
    small = [(2, 3, 19, 17), (13, 14, 30, 28)]
    for x0, y0, x1, y1 in small:
        cv.box(x0 + 3, y0, x1 - 3, y0 + 4, WHITE)
        cv.box(x0, y0 + 3, x1, y1, LIGHT)
        cv.box(x0 + 2, y1 - 4, x1 - 2, y1 - 2, DARK)
        cv.rect(x1 - 5, y0 + 5, x1 - 3, y0 + 7, GREEN)
    cv.line(10, 18, 10, 24, BLUE, 2)
    cv.line(10, 24, 13, 24, BLUE, 2)


def printer_folder(cv):
    folder(cv)
    cv.box(10, 16, 24, 24, LIGHT)
    cv.rect(12, 21, 22, 23, DARK)


MODELS = {
    4001: lambda cv: printer(cv, (232, 232, 224), GREEN),                  # current series, desk size
    4002: lambda cv: printer(cv, (236, 236, 236), BLUE, tall=True),        # Quillmark 450 and kin
    4003: lambda cv: printer(cv, (224, 224, 236), BLUE, tall=True, wide=True),
    4004: lambda cv: printer(cv, (208, 208, 200), ORANGE, tray=False),
    4100: lambda cv: printer(cv, (200, 216, 232), GREEN, wide=True),
    4101: lambda cv: printer(cv, (184, 200, 224), GREEN, tall=True, wide=True),
    5013: lambda cv: printer(cv, (216, 208, 184), RED, tray=False),        # older models
    5014: lambda cv: printer(cv, (176, 184, 176), YELLOW),
    5015: lambda cv: printer(cv, (160, 160, 176), YELLOW, tall=True),
}


def mark_question(cv):
    cv.rect(22, 19, 27, 21, WHITE)
    cv.rect(26, 20, 28, 24, WHITE)
    cv.rect(24, 23, 26, 26, WHITE)
    cv.rect(24, 27, 26, 29, WHITE)


def mark_cross(cv):
    cv.line(21, 21, 28, 28, WHITE, 2.4)
    cv.line(28, 21, 21, 28, WHITE, 2.4)


def mark_bang(cv):
    cv.rect(23.5, 19, 25.5, 25, WHITE)
    cv.rect(23.5, 27, 25.5, 29, WHITE)


def mark_arrow(cv):
    cv.poly([(20, 23), (25, 23), (25, 19), (30, 24.5), (25, 30), (25, 26), (20, 26)], WHITE)


def mark_dots(cv):
    for x in (20.5, 24.5, 28.5):
        cv.rect(x - 1, 24, x + 1, 26, WHITE)


def state_null(cv):
    """No state to show: nothing drawn."""


STATES = {
    2000: state_null,
    2001: lambda cv: badge(cv, GREY, mark_question),
    2002: lambda cv: badge(cv, GREEN),
    2003: lambda cv: badge(cv, DARK, mark_cross),
    2004: lambda cv: badge(cv, BLUE, mark_arrow),
    2005: lambda cv: badge(cv, RED, mark_bang),
    2006: lambda cv: badge(cv, ORANGE, mark_dots),
    2007: lambda cv: badge(cv, YELLOW, mark_arrow),
}
# The default-printer marks: a check at the upper left in several colours (2012 is the one the
# folder shows).
for number, colour in zip(range(2008, 2016), (BLACK, NAVY, TEAL, GREEN, (0, 128, 0), BLUE, RED, ORANGE)):
    STATES[number] = (lambda c: lambda cv: (cv.disc(7.5, 7.5, 6.8, WHITE, c), check(cv, c)))(colour)

KINDS = {
    1000: overlay_none,
    1001: overlay_share,
    1002: overlay_network,
    1003: overlay_file,
    1004: overlay_network_na,
    1005: generic,
    1008: generic_union,
    1011: printer_folder,
}


def main():
    write_icon('folder.ico', folder_root)
    write_icon('local.ico', folder_local)
    write_icon('network.ico', folder_network)
    for number, draw in KINDS.items():
        write_icon('kind%d.ico' % number, draw)
    for number, draw in STATES.items():
        write_icon('state%d.ico' % number, draw)
    for number, draw in MODELS.items():
        write_icon('model%d.ico' % number, draw)


if __name__ == '__main__':
    main()
