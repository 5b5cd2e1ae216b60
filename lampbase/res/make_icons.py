#!/usr/bin/env python3
"""Draws the group status window's icons and writes them as ICO files beside this script.

The ICO files are kept in the repository, so a build never needs Python; run this again after
changing a picture. Standard library only. Each icon holds a 32 x 32 and a 16 x 16 image, 32 bits
per pixel with an AND mask.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no cache left beside the shared module
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "lib"))
from icofile import BLACK, BLUE, GREY, LIGHT, WHITE, Canvas, write_ico  # noqa: E402

GREEN = (0, 176, 0)
RED = (220, 0, 0)
DARK_RED = (128, 0, 0)
AMBER = (255, 192, 0)


class Image(Canvas):
    def __init__(self, size):
        super().__init__(size)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.rect(x0, y0, x1, y0 + 1, c)
        self.rect(x0, y1 - 1, x1, y1, c)
        self.rect(x0, y0, x0 + 1, y1, c)
        self.rect(x1 - 1, y0, x1, y1, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.size):
            for x in range(self.size):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, c)


def printer(img, x, y, s, lamp):
    """A small page printer at (x, y), s pixels wide, with its lamp in colour lamp."""
    h = s * 3 // 4
    img.rect(x + s // 4, y, x + s * 3 // 4, y + h // 3, WHITE)        # paper coming out
    img.frame(x + s // 4, y, x + s * 3 // 4, y + h // 3, GREY)
    img.rect(x, y + h // 3, x + s, y + h, LIGHT)                     # body
    img.frame(x, y + h // 3, x + s, y + h, BLACK)
    img.rect(x + 2, y + h - 3, x + s - 2, y + h - 2, GREY)           # output slot
    if lamp:
        img.rect(x + s - 4, y + h // 3 + 2, x + s - 2, y + h // 3 + 4, lamp)


def group(img, lamp):
    """Three printers: the group printer."""
    s = img.size
    w = s * 9 // 16
    printer(img, 0, s // 8, w, None)
    printer(img, s - w, s // 8, w, None)
    printer(img, (s - w) // 2, s * 3 // 8, w, lamp)


def cross(img, phase):
    """The error mark: a red disc with a white cross; its colour blinks with the phase."""
    s = img.size
    colour = [RED, DARK_RED, RED, (255, 96, 96)][phase]
    group(img, colour)
    r = s * 5 / 16
    img.disc(s - r - 0.5, s - r - 0.5, r, colour)
    c = s - r - 0.5
    for i in range(-int(r * 0.55), int(r * 0.55) + 1):
        for t in (0, 1):
            img.put(int(c + i), int(c + i) + t, WHITE)
            img.put(int(c + i), int(c - i) + t, WHITE)


def warning(img, phase):
    """The warning mark: an amber triangle with "!"; it moves a pixel with the phase."""
    s = img.size
    group(img, AMBER)
    top = s // 2 - 1 + [0, 1, 0, -1][phase] * (s // 16)
    for y in range(top, s):
        half = (y - top) // 2
        for x in range(s * 3 // 4 - half, s * 3 // 4 + half + 1):
            img.put(x, y, AMBER)
    for y in range(top + (s - top) // 4, s - (s - top) // 4):
        img.put(s * 3 // 4, y, BLACK)
    img.put(s * 3 // 4, s - 2, BLACK)


def member(img, own):
    """A member printer; with a document of the user's beside it."""
    s = img.size
    printer(img, 0, s // 8, s * 3 // 4, None)
    if own:
        img.rect(s // 2, s // 4, s - 1, s - 1, WHITE)
        img.frame(s // 2, s // 4, s - 1, s - 1, BLUE)
        for y in range(s // 4 + 3, s - 3, 3):
            img.rect(s // 2 + 2, y, s - 3, y + 1, BLUE)


def overlay(img, alarm):
    """The alarm class mark in the lower left corner: red cross, amber bar, green dot."""
    s = img.size
    r = s / 4
    c = r + 0.5
    if alarm == 0:
        img.disc(c, s - c, r, RED)
        for i in range(-int(r * 0.6), int(r * 0.6) + 1):
            img.put(int(c + i), int(s - c + i), WHITE)
            img.put(int(c + i), int(s - c - i), WHITE)
    elif alarm == 1:
        img.disc(c, s - c, r, AMBER)
        img.rect(int(c) - 1, int(s - c - r * 0.6), int(c) + 1, int(s - c + r * 0.2), BLACK)
    else:
        img.disc(c, s - c, r, GREEN)


def write(name, draw):
    write_ico(os.path.join(HERE, name), draw, Image)


write("group_ok.ico", lambda i: group(i, GREEN))
for p in range(4):
    write("group_error%d.ico" % (p + 1), lambda i, p=p: cross(i, p))
    write("group_warning%d.ico" % (p + 1), lambda i, p=p: warning(i, p))
write("member.ico", lambda i: member(i, False))
write("member_own.ico", lambda i: member(i, True))
for a in range(3):
    write("alarm%d.ico" % a, lambda i, a=a: overlay(i, a))
