#!/usr/bin/env python3
"""Draws the remote panel's icons and its tool bar and writes them beside this script.

The ICO and BMP files are kept in the repository, so a build never needs Python; run this again
after changing a picture (and touch setdesk/panes.rc so that the resources are built again).
Standard library only. Each icon holds a 32 x 32 and a 16 x 16 image, 32 bits per pixel with an
AND mask; pictures are drawn on a grid of 16 units scaled to the image.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no cache left beside the shared module
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "lib"))
from icofile import BLACK, BLUE, GREY, LIGHT, WHITE, Canvas, write_ico  # noqa: E402

SILVER = (192, 192, 192)
GREEN = (0, 160, 0)
RED = (210, 0, 0)
AMBER = (255, 192, 0)
SKY = (96, 160, 255)
BROWN = (150, 90, 30)
CREAM = (255, 244, 200)


class Image(Canvas):
    def __init__(self, size):
        super().__init__(size)
        self.k = size / 16.0

    def rect(self, x0, y0, x1, y1, c):
        """A filled rectangle in grid units (x1, y1 excluded)."""
        k = self.k
        for y in range(int(round(y0 * k)), int(round(y1 * k))):
            for x in range(int(round(x0 * k)), int(round(x1 * k))):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        t = 1 / self.k  # one pixel
        self.rect(x0, y0, x1, y0 + t, c)
        self.rect(x0, y1 - t, x1, y1, c)
        self.rect(x0, y0, x0 + t, y1, c)
        self.rect(x1 - t, y0, x1, y1, c)

    def box(self, x0, y0, x1, y1, fill, edge=BLACK):
        self.rect(x0, y0, x1, y1, fill)
        self.frame(x0, y0, x1, y1, edge)

    def disc(self, cx, cy, r, c):
        k = self.k
        for y in range(self.size):
            for x in range(self.size):
                if ((x + 0.5) / k - cx) ** 2 + ((y + 0.5) / k - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1.0):
        k = self.k
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * k * 2) + 1
        w = max(1, int(round(width * k / 2)))
        for i in range(steps + 1):
            x = (x0 + (x1 - x0) * i / steps) * k
            y = (y0 + (y1 - y0) * i / steps) * k
            for dy in range(w):
                for dx in range(w):
                    self.put(int(x) + dx, int(y) + dy, c)


# Marks and small pictures, on the 16-unit grid.

def check(img, c=GREEN):
    img.line(3, 8, 6, 12, c, 2)
    img.line(6, 12, 13, 3, c, 2)


def cross(img, c=RED):
    img.line(3, 3, 13, 13, c, 2)
    img.line(13, 3, 3, 13, c, 2)


def page(img, x0=3, y0=1, x1=13, y1=15, fill=WHITE, lines=True):
    img.box(x0, y0, x1, y1, fill)
    if lines:
        for y in range(y0 + 3, y1 - 2, 2):
            img.rect(x0 + 2, y, x1 - 2, y + 0.5, GREY)


def digit_zero(img, slashed):
    img.disc(8, 8, 6, BLACK)
    img.disc(8, 8, 4.6, WHITE)
    img.rect(6, 4, 10, 12, WHITE)
    img.rect(5, 5, 6.2, 11, BLACK)
    img.rect(9.8, 5, 11, 11, BLACK)
    if slashed:
        img.line(5, 12, 11, 3, RED, 1.5)


def bell(img, ringing):
    img.disc(8, 7, 5, AMBER)
    img.rect(3, 7, 13, 12, AMBER)
    img.rect(2, 12, 14, 13.5, BROWN)
    img.disc(8, 14, 1.5, BROWN)
    if ringing:
        img.line(0.5, 3, 2, 6, BLACK)
        img.line(15.5, 3, 14, 6, BLACK)
    else:
        cross(img)


def orientation(img, landscape):
    if landscape:
        page(img, 1, 4, 15, 13)
    else:
        page(img, 4, 1, 12, 15)


def clock(img, minutes_fraction):
    """Power saving: a clock whose face fills with the time before the printer sleeps."""
    import math
    img.disc(8, 8, 7, BLACK)
    img.disc(8, 8, 6, WHITE)
    if minutes_fraction > 0:
        k = img.k
        for y in range(img.size):
            for x in range(img.size):
                dx, dy = (x + 0.5) / k - 8, (y + 0.5) / k - 8
                if dx * dx + dy * dy <= 30:
                    a = (math.atan2(dx, -dy) / (2 * math.pi)) % 1.0
                    if a <= minutes_fraction:
                        img.put(x, y, SKY)
    img.line(8, 8, 8, 3, BLACK)
    img.line(8, 8, 11, 8, BLACK)


def moon(img):
    """Power saving off: a clock crossed out."""
    clock(img, 0)
    cross(img)


def sheets(img, count):
    for i in reversed(range(count)):
        page(img, 2 + 2 * i, 1 + 2 * i, 11 + 2 * i, 13 + 2 * i if 13 + 2 * i < 16 else 15, lines=(i == 0))


def globe(img):
    img.disc(8, 8, 7, BLUE)
    img.disc(6, 6, 2.5, GREEN)
    img.disc(10.5, 10, 2.5, GREEN)
    img.line(1, 8, 15, 8, SKY)


def chip(img):
    img.box(3, 3, 13, 13, (40, 40, 40))
    for i in range(4, 13, 2):
        img.rect(i, 1, i + 1, 3, GREY)
        img.rect(i, 13, i + 1, 15, GREY)
    img.rect(6, 6, 10, 10, GREEN)


def letter_lock(img, fixed):
    page(img, 2, 1, 11, 15)
    if fixed:
        img.box(9, 8, 15, 15, AMBER)
        img.rect(10.5, 5, 13.5, 8, BLACK)
        img.rect(11.5, 6, 12.5, 8, AMBER)
    else:
        img.line(10, 10, 15, 10, BLUE, 1.5)
        img.line(12.5, 7.5, 12.5, 12.5, BLUE, 1.5)


def hopper(img, tall):
    """An expansion hopper: a drawer; the 500-sheet one is twice as tall."""
    top = 4 if tall else 8
    img.box(1, top, 15, 14, LIGHT)
    img.rect(3, top + 1, 13, top + 2, WHITE)
    img.rect(6, 14 - 3, 10, 14 - 2, GREY)
    if tall:
        img.rect(1, 9, 15, 9.5, BLACK)


def ratio(img, big):
    page(img, 1, 1, 12, 15, fill=WHITE, lines=False)
    w = 8 if big else 6
    page(img, 15 - w, 15 - w * 4 / 3, 15, 15, fill=CREAM, lines=False)


def source(img, kind):
    if kind == "hopper":
        hopper(img, False)
        page(img, 3, 2, 13, 8, lines=False)
    elif kind == "feeder":
        img.line(2, 12, 14, 5, BLACK, 1.5)
        page(img, 5, 1, 12, 9, lines=False)
    else:  # tray
        img.box(1, 10, 15, 14, LIGHT)
        page(img, 3, 5, 13, 11, lines=False)


def folder(img):
    img.box(1, 4, 15, 14, AMBER)
    img.box(1, 2, 7, 4, AMBER)


def button(img):
    img.box(1, 4, 15, 12, SILVER)
    img.rect(2, 5, 14, 5.5, WHITE)
    img.rect(2, 11, 14, 11.5, GREY)
    for x in (5, 8, 11):
        img.disc(x, 8, 0.9, BLACK)


def counter(img):
    img.box(1, 4, 15, 12, BLACK)
    for x in (2.5, 6.5, 10.5):
        img.rect(x, 5.5, x + 3, 10.5, WHITE)
        img.rect(x + 1, 6.5, x + 2, 9.5, BLACK)


def unavailable(img):
    """The overlay of a setting the printer cannot take: a small no-entry mark, lower left."""
    img.disc(4.5, 11.5, 4.5, RED)
    img.rect(2, 10.7, 7, 12.3, WHITE)


def paper_type(img, kind):
    if kind == 0:
        page(img)
    elif kind == 1:
        page(img, 4, 3, 14, 15, lines=False)
        page(img, 3, 2, 13, 14, lines=False)
        page(img, 2, 1, 12, 13)
    else:
        img.box(3, 1, 13, 15, (220, 240, 255), SKY)
        img.line(5, 11, 11, 4, WHITE, 1.5)


def paper_size(img, big):
    if big:
        page(img, 1, 1, 15, 15)
    else:
        page(img, 4, 3, 12, 14)


def printer(img, b, c):
    """The printer with the expansion hoppers 2 (b) and 3 (c) under it: 0 none, 1 of 250 sheets,
    2 of 500 sheets. The body rises to leave room for the hoppers."""
    drawers = [d for d in (b, c) if d]
    depth = sum(2.5 if d == 1 else 4 for d in drawers)
    bottom = 15.5
    body_bottom = bottom - depth
    body_top = max(1.5, body_bottom - 8)
    img.rect(5, body_top - 1.5, 11, body_top + 1, WHITE)
    img.frame(5, body_top - 1.5, 11, body_top + 1, GREY)
    img.box(1, body_top, 15, body_bottom, LIGHT)
    img.rect(3, body_bottom - 2, 13, body_bottom - 1.5, GREY)
    img.rect(12, body_top + 1, 13.5, body_top + 2.5, GREEN)
    y = body_bottom
    for d in drawers:
        h = 2.5 if d == 1 else 4
        img.box(1.5, y, 14.5, y + h, SILVER if d == 1 else (170, 170, 200))
        img.rect(6.5, y + h / 2 - 0.25, 9.5, y + h / 2 + 0.5, BLACK)
        y += h


def app_icon(img):
    printer(img, 0, 0)
    img.box(9, 8, 16, 16, WHITE, BLUE)
    for y in (10, 12, 14):
        img.rect(10, y, 15, y + 0.6, BLUE)


# Writing.

def write(name, draw):
    write_ico(os.path.join(HERE, name), draw, Image)


def write_toolbar(name, pictures):
    """A tool bar strip of 16 x 15 buttons, 24 bits, on the button-face grey the bar replaces."""
    w, h = 16 * len(pictures), 15
    px = [[SILVER] * w for _ in range(h)]
    for i, draw in enumerate(pictures):
        img = Image(16)
        draw(img)
        for y in range(15):
            for x in range(16):
                c = img.px[y][x]
                if c:
                    px[y][16 * i + x] = c
    stride = (w * 3 + 3) & ~3
    data = bytearray()
    for y in reversed(range(h)):
        row = bytearray()
        for x in range(w):
            r, g, b = px[y][x]
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        data += row
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(head + info + data)


def arrow(img, down):
    if down:
        img.line(8, 1, 8, 9, BLUE, 2)
        img.line(4, 6, 8, 10, BLUE, 2)
        img.line(12, 6, 8, 10, BLUE, 2)
    else:
        img.line(8, 10, 8, 2, RED, 2)
        img.line(4, 5, 8, 1, RED, 2)
        img.line(12, 5, 8, 1, RED, 2)


def tool_read(img):
    img.box(1, 10, 15, 15, LIGHT)
    arrow(img, True)


def tool_write(img):
    img.box(1, 10, 15, 15, LIGHT)
    arrow(img, False)


def tool_defaults(img):
    page(img, 3, 1, 13, 14)
    img.disc(11.5, 11, 3.5, GREEN)


def tool_change(img):
    img.box(1, 6, 10, 12, LIGHT)
    img.box(6, 9, 15, 15, SILVER)
    img.line(11, 1, 14, 4, BLUE, 1.5)
    img.line(14, 4, 11, 7, BLUE, 1.5)


def tool_context_help(img):
    img.line(1, 1, 1, 11, BLACK, 1.2)
    img.line(1, 1, 8, 8, BLACK, 1.2)
    img.line(1, 11, 4, 8, BLACK, 1.2)
    img.line(4, 8, 8, 8, BLACK, 1.2)
    img.disc(12, 5, 3, BLUE)
    img.rect(11.3, 3.5, 12.7, 6.5, WHITE)
    img.rect(11.3, 9, 12.7, 10.5, BLUE)


ICONS = [
    ("app.ico", app_icon),
    ("on.ico", lambda i: check(i)),
    ("off.ico", lambda i: cross(i)),
    ("zero_slash.ico", lambda i: digit_zero(i, True)),
    ("zero_plain.ico", lambda i: digit_zero(i, False)),
    ("buzzer_on.ico", lambda i: bell(i, True)),
    ("buzzer_off.ico", lambda i: bell(i, False)),
    ("portrait.ico", lambda i: orientation(i, False)),
    ("landscape.ico", lambda i: orientation(i, True)),
    ("copies_one.ico", lambda i: sheets(i, 1)),
    ("copies_many.ico", lambda i: sheets(i, 3)),
    ("power_off.ico", moon),
    ("power_5.ico", lambda i: clock(i, 5 / 90)),
    ("power_10.ico", lambda i: clock(i, 10 / 90)),
    ("power_30.ico", lambda i: clock(i, 30 / 90)),
    ("power_60.ico", lambda i: clock(i, 60 / 90)),
    ("power_90.ico", lambda i: clock(i, 1.0)),
    ("unavailable.ico", unavailable),
    ("country.ico", globe),
    ("memory.ico", chip),
    ("hopper_auto.ico", lambda i: letter_lock(i, False)),
    ("hopper_letter.ico", lambda i: letter_lock(i, True)),
    ("hopper_250.ico", lambda i: hopper(i, False)),
    ("hopper_500.ico", lambda i: hopper(i, True)),
    ("ratio_45.ico", lambda i: ratio(i, True)),
    ("ratio_23.ico", lambda i: ratio(i, False)),
    ("source_hopper.ico", lambda i: source(i, "hopper")),
    ("source_feeder.ico", lambda i: source(i, "feeder")),
    ("source_tray.ico", lambda i: source(i, "tray")),
    ("heading.ico", folder),
    ("group.ico", button),
    ("page_count.ico", counter),
    ("paper_plain.ico", lambda i: paper_type(i, 0)),
    ("paper_thick.ico", lambda i: paper_type(i, 1)),
    ("paper_ohp.ico", lambda i: paper_type(i, 2)),
    ("paper_small.ico", lambda i: paper_size(i, False)),
    ("paper_large.ico", lambda i: paper_size(i, True)),
]
for n, (b, c) in enumerate([(0, 0), (1, 0), (2, 0), (1, 1), (2, 1), (1, 2), (2, 2)]):
    ICONS.append(("printer%d.ico" % n, lambda i, b=b, c=c: printer(i, b, c)))

for name, draw in ICONS:
    write(name, draw)
write_toolbar("toolbar.bmp", [tool_read, tool_write, tool_defaults, tool_change, tool_context_help])
