#!/usr/bin/env python3
"""Draws the pictures of the remote panel's detail dialogs and writes them as ICO files beside
this script (dlg_*.ico).

The ICO files are kept in the repository, so a build never needs Python; run this again after
changing a picture. Standard library only. Each icon holds a 32 x 32 and a 16 x 16 image, 32 bits
per pixel with an AND mask. The pictures are drawn on a 32-unit grid and scaled.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no cache left beside the shared module
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "lib"))
from icofile import BLACK, BLUE, GREY, LIGHT, WHITE, Canvas, write_ico  # noqa: E402

RED = (200, 0, 0)
GREEN = (0, 160, 0)


class Image(Canvas):
    def __init__(self, size):
        super().__init__(size)
        self.k = size / 32.0

    def rect(self, x0, y0, x1, y1, c):
        """A filled rectangle in grid units (x1, y1 excluded)."""
        k = self.k
        for y in range(int(y0 * k), max(int(y0 * k) + 1, int(y1 * k))):
            for x in range(int(x0 * k), max(int(x0 * k) + 1, int(x1 * k))):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.rect(x0, y0, x1, y0 + 1, c)
        self.rect(x0, y1 - 1, x1, y1, c)
        self.rect(x0, y0, x0 + 1, y1, c)
        self.rect(x1 - 1, y0, x1, y1, c)


def page(img, x0=6, y0=3, x1=26, y1=29):
    img.rect(x0, y0, x1, y1, WHITE)
    img.frame(x0, y0, x1, y1, BLACK)


def lines(img, x0, y0, x1, y1, c=GREY):
    for y in range(y0, y1, 4):
        img.rect(x0, y, x1, y + 2, c)


def arrow(img, x, y, direction, c=RED):
    """A horizontal arrow of 10 units starting at x, pointing left (-1) or right (1)."""
    x1 = x + 10 * direction
    img.rect(min(x, x1), y, max(x, x1) + 1, y + 2, c)
    for i in range(4):
        tip = x1 - i * direction
        img.rect(tip, y - i, tip + 1, y + 2 + i, c)


def direction(img, centre, right):
    """Print position adjustment: the reference (left edge or centre) and the direction."""
    page(img, 2, 3, 30, 29)
    ref = 16 if centre else 3
    img.rect(ref, 4, ref + 2, 28, BLUE)
    arrow(img, ref + (2 if right else 0), 14, 1 if right else -1)


def density(img, level):
    """Print density 1 to 5: a patch as dark as the level."""
    page(img)
    v = 230 - level * 45
    img.rect(9, 7, 23, 25, (v, v, v))


def set_function(img, on):
    """Smoothing of edges: a staircase (off) or a smooth slope (on)."""
    page(img)
    for i in range(6):
        if on:
            img.rect(9 + 2 * i, 22 - 2 * i, 13 + 2 * i, 24 - 2 * i, BLACK)
        else:
            img.rect(9 + 2 * (i // 2) * 2, 22 - 4 * (i // 2), 14 + 2 * (i // 2) * 2, 24 - 4 * (i // 2), BLACK)


def toner(img, saving):
    """Toner saving: a cartridge full (off) or half full (on)."""
    img.rect(4, 10, 28, 22, LIGHT)
    img.frame(4, 10, 28, 22, BLACK)
    img.rect(6, 12, 16 if saving else 26, 20, BLACK)


def grayscale(img, fine):
    """The grayscale halftone: fine or coarse dots."""
    page(img)
    step = 2 if fine else 4
    for y in range(6, 26, step * 2):
        for x in range(9, 23, step * 2):
            img.rect(x, y, x + step, y + step, BLACK)


def connected(img):
    """The port the printer receives on: a plug."""
    img.rect(4, 14, 16, 18, BLACK)
    img.rect(16, 10, 24, 22, GREEN)
    img.frame(16, 10, 24, 22, BLACK)
    img.rect(24, 12, 29, 14, BLACK)
    img.rect(24, 18, 29, 20, BLACK)


def binding(img, edge, back):
    """A page bound at an edge (left, right, top, bottom), front or back side."""
    page(img, 5, 5, 27, 27)
    lines(img, 9, 9, 23, 24, GREY if not back else LIGHT)
    bar = {"left": (5, 5, 8, 27), "right": (24, 5, 27, 27), "top": (5, 5, 27, 8), "bottom": (5, 24, 27, 27)}
    img.rect(*bar[edge], BLUE)


def write(name, draw):
    write_ico(os.path.join(HERE, name), draw, Image)


write("dlg_set_on.ico", lambda i: set_function(i, True))
write("dlg_set_off.ico", lambda i: set_function(i, False))
for level in range(1, 6):
    write("dlg_density%d.ico" % level, lambda i, level=level: density(i, level))
write("dlg_toner_normal.ico", lambda i: toner(i, False))
write("dlg_toner_saving.ico", lambda i: toner(i, True))
write("dlg_gray_fine.ico", lambda i: grayscale(i, True))
write("dlg_gray_normal.ico", lambda i: grayscale(i, False))
write("dlg_connected.ico", connected)
for name, centre, right in (("left_left", False, False), ("left_right", False, True),
                            ("centre_left", True, False), ("centre_right", True, True)):
    write("dlg_adjust_%s.ico" % name, lambda i, c=centre, r=right: direction(i, c, r))
for edge in ("left", "right", "top", "bottom"):
    write("dlg_bind_%s_front.ico" % edge, lambda i, e=edge: binding(i, e, False))
    write("dlg_bind_%s_back.ico" % edge, lambda i, e=edge: binding(i, e, True))
