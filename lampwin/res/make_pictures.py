#!/usr/bin/env python3
"""Draws the status window's bitmaps, icons and cursor and writes them as BMP, ICO and CUR files.

Run it from anywhere: the files land beside this script. The generated files are kept in the
repository, so a build never needs Python; run this again after changing a picture.
Standard library only.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

KEY = (255, 0, 255)        # the transparent key colour of the balloons
FACE = (192, 192, 192)     # toolbar and button face
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class Canvas:
    def __init__(self, w, h, fill=WHITE):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]
        self.opaque = [[True] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c
            self.opaque[y][x] = True

    def get(self, x, y):
        return self.px[y][x]

    def clear(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.opaque[y][x] = False
            self.px[y][x] = BLACK

    def rect(self, x0, y0, x1, y1, c):
        """Fills x0..x1-1, y0..y1-1."""
        for y in range(max(0, y0), min(self.h, y1)):
            row = self.px[y]
            op = self.opaque[y]
            for x in range(max(0, x0), min(self.w, x1)):
                row[x] = c
                op[x] = True

    def frame(self, x0, y0, x1, y1, c):
        self.rect(x0, y0, x1, y0 + 1, c)
        self.rect(x0, y1 - 1, x1, y1, c)
        self.rect(x0, y0, x0 + 1, y1, c)
        self.rect(x1 - 1, y0, x1, y1, c)

    def bevel(self, x0, y0, x1, y1, light, dark):
        self.rect(x0, y0, x1, y0 + 1, light)
        self.rect(x0, y0, x0 + 1, y1, light)
        self.rect(x0, y1 - 1, x1, y1, dark)
        self.rect(x1 - 1, y0, x1, y1, dark)

    def vgradient(self, x0, y0, x1, y1, top, bottom):
        for y in range(y0, y1):
            t = (y - y0) / max(1, y1 - y0 - 1)
            self.rect(x0, y, x1, y + 1, mix(top, bottom, t))

    def line(self, x0, y0, x1, y1, c, width=1):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        r0 = -(width // 2)
        while True:
            for oy in range(r0, r0 + width):
                for ox in range(r0, r0 + width):
                    self.set(x0 + ox, y0 + oy, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def poly(self, pts, c):
        """Fills a polygon by pixel centres (even-odd rule)."""
        ys = [p[1] for p in pts]
        for y in range(max(0, int(math.floor(min(ys)))), min(self.h, int(math.ceil(max(ys))) + 1)):
            yc = y + 0.5
            xs = []
            for i in range(len(pts)):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[i] - 0.5)), int(math.ceil(xs[i + 1] - 0.5))):
                    self.set(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c):
        """Fills the ellipse through pixel centres; cx, cy may be half-integers."""
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    self.set(x, y, c)

    def round_rect(self, x0, y0, x1, y1, r, c):
        self.rect(x0 + r, y0, x1 - r, y1, c)
        self.rect(x0, y0 + r, x1, y1 - r, c)
        for cx, cy in ((x0 + r, y0 + r), (x1 - r, y0 + r), (x0 + r, y1 - r), (x1 - r, y1 - r)):
            self.ellipse(cx, cy, r, r, c)

    def glyph(self, x, y, rows, c, scale=1):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch != '.' and ch != ' ':
                    self.rect(x + i * scale, y + j * scale, x + (i + 1) * scale, y + (j + 1) * scale, c)

    def paste(self, other, x, y):
        for j in range(other.h):
            for i in range(other.w):
                if other.opaque[j][i]:
                    self.set(x + i, y + j, other.px[j][i])


# ---- file writers ----

def dib_rows_24(cv):
    stride = (cv.w * 3 + 3) & ~3
    out = bytearray()
    for y in range(cv.h - 1, -1, -1):
        row = bytearray()
        for r, g, b in cv.px[y]:
            row += bytes((b, g, r))
        row += b'\0' * (stride - len(row))
        out += row
    return bytes(out)


def mask_rows(cv):
    """The AND mask: 1 where the picture is see-through."""
    stride = ((cv.w + 31) // 32) * 4
    out = bytearray()
    for y in range(cv.h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(cv.w):
            if not cv.opaque[y][x]:
                row[x >> 3] |= 0x80 >> (x & 7)
        out += row
    return bytes(out)


def info_header(w, h, bits, size_image):
    return struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, 0, size_image, 2835, 2835, 0, 0)


def write_bmp(name, cv):
    bits = dib_rows_24(cv)
    header = info_header(cv.w, cv.h, 24, len(bits))
    off = 14 + len(header)
    data = b'BM' + struct.pack('<IHHI', off + len(bits), 0, 0, off) + header + bits
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


def icon_image_24(cv):
    xor = dib_rows_24(cv)
    andm = mask_rows(cv)
    return info_header(cv.w, cv.h * 2, 24, len(xor) + len(andm)) + xor + andm


def cursor_image_1(cv):
    """A monochrome cursor: black and white where opaque, see-through elsewhere."""
    stride = ((cv.w + 31) // 32) * 4
    xor = bytearray()
    for y in range(cv.h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(cv.w):
            if cv.opaque[y][x] and sum(cv.px[y][x]) > 384:
                row[x >> 3] |= 0x80 >> (x & 7)
        xor += row
    andm = mask_rows(cv)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    return info_header(cv.w, cv.h * 2, 1, len(xor) + len(andm)) + palette + bytes(xor) + andm


def write_group(name, kind, entries):
    """entries: (canvas, image bytes, planes-or-hotx, bits-or-hoty) for ICO (kind 1) or CUR (kind 2)."""
    head = struct.pack('<HHH', 0, kind, len(entries))
    off = 6 + 16 * len(entries)
    dirs, blobs = b'', b''
    for cv, img, a, b in entries:
        dirs += struct.pack('<BBBBHHII', cv.w & 0xFF, cv.h & 0xFF, 0, 0, a, b, len(img), off + len(blobs))
        blobs += img
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(head + dirs + blobs)


def write_icon(name, big, small):
    write_group(name, 1, [(big, icon_image_24(big), 1, 24), (small, icon_image_24(small), 1, 24)])


def write_cursor(name, cv, hot):
    write_group(name, 2, [(cv, cursor_image_1(cv), hot[0], hot[1])])


# ---- small glyphs ----

QUESTION_5x7 = [
    '.###.',
    '#...#',
    '....#',
    '...#.',
    '..#..',
    '.....',
    '..#..',
]
QUESTION_6x8 = [
    '.####.',
    '##..##',
    '....##',
    '...##.',
    '..##..',
    '......',
    '..##..',
    '..##..',
]
QUESTION_7x10 = [
    '.#####.',
    '##...##',
    '##...##',
    '.....##',
    '....##.',
    '...##..',
    '...##..',
    '.......',
    '...##..',
    '...##..',
]
EXCLAIM_2x7 = ['##', '##', '##', '##', '##', '..', '##']

ARROW_12 = [  # the standard pointer, # outline (black), o fill (white)
    '#...........',
    '##..........',
    '#o#.........',
    '#oo#........',
    '#ooo#.......',
    '#oooo#......',
    '#ooooo#.....',
    '#oooooo#....',
    '#ooooooo#...',
    '#oooooooo#..',
    '#ooooo#####.',
    '#oo#oo#.....',
    '#o#.#oo#....',
    '##..#oo#....',
    '#....#oo#...',
    '.....#oo#...',
    '......##....',
]


def arrow(cv, x, y, outline=BLACK, fill=WHITE, rows=ARROW_12):
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch == '#':
                cv.set(x + i, y + j, outline)
            elif ch == 'o':
                cv.set(x + i, y + j, fill)


# ---- toolbar strip 16302: eight 16 x 16 images on the button face ----

def tool_pause(c):
    for x0 in (4, 9):
        c.rect(x0, 3, x0 + 3, 13, (0, 0, 128))
        c.rect(x0, 3, x0 + 1, 13, (64, 64, 200))


def tool_resume(c):
    c.poly([(4, 2.5), (13, 8), (4, 13.5)], (0, 128, 0))
    c.poly([(5, 4.5), (10.5, 8), (5, 8)], (64, 200, 64))


def tool_cancel(c):
    red, light = (192, 0, 0), (255, 96, 96)
    c.line(3, 3, 12, 12, red, 2)
    c.line(12, 3, 3, 12, red, 2)
    c.line(3, 3, 12, 12, light, 1)


def page(c, x0, y0, x1, y1, lines=True):
    c.rect(x0, y0, x1, y1, WHITE)
    c.frame(x0, y0, x1, y1, (64, 64, 64))
    if lines:
        for y in range(y0 + 2, y1 - 1, 2):
            c.rect(x0 + 2, y, x1 - 2, y + 1, (128, 128, 160))


def tool_reprint(c):
    page(c, 5, 1, 13, 11)
    page(c, 2, 4, 10, 14)
    # a round green arrow turning clockwise: print it again
    g, cx, cy, radius = (0, 140, 0), 10.5, 10.5, 3.5
    for y in range(5, 16):
        for x in range(5, 16):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            a = math.degrees(math.atan2(dy, dx)) % 360
            if abs(math.hypot(dx, dy) - radius) <= 1.0 and not (a >= 275 or a <= 15):
                c.set(x, y, g)
    c.poly([(10.5, 4), (14.5, 7.5), (10.5, 11)], g)


def small_printer(c, x, y):
    body, dark = (160, 160, 168), (64, 64, 72)
    page(c, x + 3, y, x + 11, y + 5, lines=False)
    c.rect(x, y + 5, x + 14, y + 11, body)
    c.frame(x, y + 5, x + 14, y + 11, dark)
    c.rect(x + 2, y + 9, x + 12, y + 10, dark)
    c.set(x + 11, y + 7, (0, 200, 0))
    page(c, x + 3, y + 10, x + 11, y + 13, lines=False)


def tool_configuration(c):
    small_printer(c, 0, 1)
    # a check list beside it
    page(c, 9, 5, 16, 15, lines=False)
    for y in (7, 10, 13):
        c.rect(11, y, 12, y + 1, (0, 128, 0))
        c.rect(13, y, 15, y + 1, (0, 0, 128))


def tool_notification(c):
    gold, dark = (240, 200, 0), (128, 96, 0)
    c.ellipse(8, 6, 4, 4, gold)
    c.poly([(3, 12), (4, 6), (12, 6), (13, 12)], gold)
    c.rect(2, 12, 14, 13, dark)
    c.line(4, 11, 4, 6, dark)
    c.line(11, 11, 11, 6, dark)
    c.rect(6, 2, 10, 3, dark)
    c.ellipse(8, 14, 1.6, 1.6, dark)
    c.rect(6, 5, 8, 7, (255, 240, 160))


def tool_warmup(c):
    # a thermometer rising to red
    glass, red = (64, 64, 64), (220, 0, 0)
    c.rect(6, 1, 10, 11, glass)
    c.rect(7, 2, 9, 11, WHITE)
    c.ellipse(8, 12.5, 3, 3, glass)
    c.ellipse(8, 12.5, 2, 2, red)
    c.rect(7, 5, 9, 12, red)
    for y in (3, 5, 7, 9):
        c.rect(11, y, 13, y + 1, glass)


def tool_help(c):
    arrow(c, 1, 1, rows=ARROW_12[:13])
    c.glyph(10, 3, QUESTION_5x7, (0, 0, 160))


def toolbar():
    cv = Canvas(16 * 8, 16, FACE)
    for i, draw in enumerate((tool_pause, tool_resume, tool_cancel, tool_reprint, tool_configuration,
                              tool_notification, tool_warmup, tool_help)):
        one = Canvas(16, 16, FACE)
        draw(one)
        cv.paste(one, 16 * i, 0)
    return cv


# ---- message frame balloons 16241-16243 (200 x 100) ----
#
# One shape for all three kinds: a rounded body (16,2)-(184,86) with a tail from its lower left
# pointing down-left at the printer drawn on the visual pane, and a hard shadow down-right. The
# text area (28,10)-(172,70) and the help button's place (160,60) 14 x 14 lie on the plain inner
# fill; the kind shows in the edge, the tint of the fill and a small mark in the body's lower left.

BALLOONS = {
    # 1 advice and information: a thin blue edge, pale blue-white inside, a blue disc with "i".
    1: dict(edge=(40, 90, 180), fill=(242, 247, 255), shade=(205, 218, 242), rings=['edge', 'shade']),
    # 2 warning: a broad amber edge, pale cream inside, a yellow triangle with "!".
    2: dict(edge=(214, 140, 0), fill=(255, 252, 232), shade=(246, 226, 160), rings=['edge', 'edge', 'shade']),
    # 3 error: a doubled red edge, pale rose inside, a red disc with a white cross.
    3: dict(edge=(200, 0, 0), fill=(255, 244, 244), shade=(244, 196, 196), rings=['edge', 'edge', 'fill', 'edge', 'shade']),
}
BALLOON_SHADOW = (150, 158, 176)


def balloon_mask(dx=0, dy=0):
    m = Canvas(200, 100, BLACK)
    for y in range(100):
        for x in range(200):
            m.clear(x, y)
    m.round_rect(16 + dx, 2 + dy, 184 + dx, 86 + dy, 12, WHITE)
    m.poly([(34 + dx, 80 + dy), (60 + dx, 80 + dy), (3 + dx, 97 + dy)], WHITE)
    return m


def depth_map(mask):
    """City-block distance of each pixel of the shape to the outside (0 outside, 1 on the edge)."""
    w, h = mask.w, mask.h
    big = w + h
    d = [[(big if mask.opaque[y][x] else 0) for x in range(w)] for y in range(h)]
    for y in range(h):
        for x in range(w):
            if d[y][x]:
                up = d[y - 1][x] if y > 0 else 0
                left = d[y][x - 1] if x > 0 else 0
                d[y][x] = min(d[y][x], up + 1, left + 1)
    for y in range(h - 1, -1, -1):
        for x in range(w - 1, -1, -1):
            if d[y][x]:
                down = d[y + 1][x] if y < h - 1 else 0
                right = d[y][x + 1] if x < w - 1 else 0
                d[y][x] = min(d[y][x], down + 1, right + 1)
    return d


def balloon(kind):
    k = BALLOONS[kind]
    cv = Canvas(200, 100, KEY)
    shadow = balloon_mask(3, 3)
    body = balloon_mask()
    for y in range(100):
        for x in range(200):
            if shadow.opaque[y][x] and not body.opaque[y][x]:
                cv.set(x, y, BALLOON_SHADOW)
    depth = depth_map(body)
    for y in range(100):
        for x in range(200):
            n = depth[y][x]
            if n == 0:
                continue
            ring = k['rings'][n - 1] if n <= len(k['rings']) else 'fill'
            c = k[ring]
            # a soft shade along the lower inner edge gives the body some depth, below the text
            if ring == 'fill' and y >= 77 and x >= 22:
                c = mix(k['fill'], k['shade'], min(1.0, (y - 76) / 8))
            cv.set(x, y, c)
    # the kind's mark, below the text area, left of the help button
    mx, my = 30, 72
    if kind == 1:
        cv.ellipse(mx + 4.5, my + 4.5, 4.5, 4.5, k['edge'])
        cv.rect(mx + 4, my + 2, mx + 5, my + 3, WHITE)
        cv.rect(mx + 4, my + 4, mx + 5, my + 8, WHITE)
    elif kind == 2:
        cv.poly([(mx + 4.5, my - 0.5), (mx + 10, my + 9.5), (mx - 1, my + 9.5)], (120, 80, 0))
        cv.poly([(mx + 4.5, my + 1.5), (mx + 8.5, my + 8.7), (mx + 0.5, my + 8.7)], (255, 210, 0))
        cv.rect(mx + 4, my + 3, mx + 5, my + 6, BLACK)
        cv.rect(mx + 4, my + 7, mx + 5, my + 8, BLACK)
    else:
        cv.ellipse(mx + 4.5, my + 4.5, 4.5, 4.5, k['edge'])
        cv.line(mx + 2, my + 2, mx + 6, my + 6, WHITE)
        cv.line(mx + 6, my + 2, mx + 2, my + 6, WHITE)
    return cv


# ---- help button 16231 (up) and 16232 (pressed), 14 x 14 ----

def help_button(pressed):
    cv = Canvas(14, 14, FACE)
    if pressed:
        cv.bevel(0, 0, 14, 14, (64, 64, 64), WHITE)
        cv.bevel(1, 1, 13, 13, (128, 128, 128), (223, 223, 223))
        cv.glyph(5, 4, QUESTION_6x8, (0, 0, 160))
    else:
        cv.bevel(0, 0, 14, 14, WHITE, (64, 64, 64))
        cv.bevel(1, 1, 13, 13, (223, 223, 223), (128, 128, 128))
        cv.glyph(4, 3, QUESTION_6x8, (0, 0, 160))
    return cv


# ---- visual pane backgrounds 15001 and 15002 (450 x 150) ----

SKY_TOP, SKY_LOW = (214, 228, 242), (246, 249, 252)
DESK_TOP, DESK_LOW = (200, 190, 172), (168, 156, 136)
DESK_Y = 128


def backdrop():
    cv = Canvas(450, 150)
    cv.vgradient(0, 0, 450, DESK_Y, SKY_TOP, SKY_LOW)
    cv.rect(0, DESK_Y, 450, DESK_Y + 1, (150, 140, 120))
    cv.vgradient(0, DESK_Y + 1, 450, 150, DESK_TOP, DESK_LOW)
    return cv


def page_printer(cv):
    """A desktop page printer seen from the front, left part of the pane (about x 30-150)."""
    body, light, dark, edge = (222, 222, 226), (242, 242, 246), (170, 170, 178), (96, 96, 104)
    # shadow on the desk
    for y in range(DESK_Y, DESK_Y + 5):
        for x in range(34, 160):
            cv.set(x, y, mix(cv.get(x, y), (90, 80, 70), 0.35 * (1 - (y - DESK_Y) / 5)))
    # output sheet standing out of the top
    cv.rect(62, 22, 118, 40, WHITE)
    cv.frame(62, 22, 118, 40, (150, 150, 160))
    for y in range(26, 38, 3):
        cv.rect(67, y, 110 if y != 32 else 96, y + 1, (176, 184, 204))
    # upper body with the output tray
    cv.round_rect(40, 34, 150, 72, 6, edge)
    cv.round_rect(41, 35, 149, 71, 5, body)
    cv.rect(46, 36, 144, 38, light)
    cv.rect(54, 38, 126, 41, (80, 80, 90))        # the output slot
    # operator panel on the right
    cv.rect(124, 46, 144, 64, (60, 70, 82))
    cv.rect(126, 48, 142, 53, (150, 200, 160))    # small display
    cv.ellipse(129.5, 59, 1.8, 1.8, (0, 200, 0))  # ready lamp
    cv.ellipse(135.5, 59, 1.8, 1.8, (230, 160, 0))
    cv.ellipse(141, 59, 1.8, 1.8, (110, 110, 120))
    cv.rect(46, 48, 116, 49, dark)                # front cover seam
    # the paper cassette below
    cv.rect(42, 72, 148, 126, edge)
    cv.rect(43, 72, 147, 125, body)
    cv.rect(43, 72, 147, 74, dark)
    for y0 in (80, 103):
        cv.rect(48, y0, 142, y0 + 18, dark)
        cv.rect(49, y0 + 1, 141, y0 + 17, light)
        cv.rect(80, y0 + 7, 110, y0 + 10, edge)   # the handle of the cassette
        cv.rect(80, y0 + 7, 110, y0 + 8, (60, 60, 66))
    # feet
    cv.rect(46, 126, 56, DESK_Y + 1, (60, 60, 66))
    cv.rect(134, 126, 144, DESK_Y + 1, (60, 60, 66))
    # the cable socket on the right side
    cv.rect(150, 104, 156, 112, (80, 80, 90))


def computer(cv, x, y):
    """A desktop computer with its screen, at (x, y) the top left of the screen (about 70 x 80)."""
    edge, case, screen = (80, 84, 96), (226, 226, 230), (50, 90, 150)
    # tower / base unit
    cv.rect(x - 2, y + 54, x + 72, y + 76, edge)
    cv.rect(x - 1, y + 55, x + 71, y + 75, case)
    cv.rect(x + 6, y + 60, x + 30, y + 62, (150, 150, 160))
    cv.ellipse(x + 62, y + 65, 2, 2, (0, 190, 0))
    # monitor
    cv.rect(x + 25, y + 48, x + 45, y + 54, edge)
    cv.round_rect(x, y, x + 70, y + 48, 3, edge)
    cv.rect(x + 4, y + 4, x + 66, y + 42, screen)
    cv.vgradient(x + 5, y + 5, x + 65, y + 41, (90, 140, 210), (40, 80, 150))
    # a little document window on the screen
    cv.rect(x + 14, y + 11, x + 46, y + 35, WHITE)
    cv.rect(x + 14, y + 11, x + 46, y + 14, (0, 60, 140))
    for yy in range(y + 17, y + 33, 3):
        cv.rect(x + 17, yy, x + 42, yy + 1, (170, 180, 200))
    # shadow
    for yy in range(DESK_Y, DESK_Y + 4):
        for xx in range(x - 2, x + 74):
            cv.set(xx, yy, mix(cv.get(xx, yy), (90, 80, 70), 0.3 * (1 - (yy - DESK_Y) / 4)))


CABLE, CABLE_LIGHT = (70, 70, 80), (130, 130, 145)


def cable(cv, x0, x1, y):
    """A cable lying at rows y..y+2 from x0 to x1 (exclusive)."""
    cv.rect(x0, y, x1, y + 3, CABLE)
    cv.rect(x0, y, x1, y + 1, CABLE_LIGHT)


def background(network):
    cv = backdrop()
    page_printer(cv)
    if not network:
        # a direct cable from the printer to the computer; the data packets run along it
        cable(cv, 156, 352, 107)
        cable(cv, 350, 353, 107)
        cv.rect(350, 107, 353, 122, CABLE)
        computer(cv, 360, 52)
        cv.rect(353, 118, 358, 124, CABLE)
    else:
        # printer -> network hub -> computer: the packets run high on the right, low on the left
        cable(cv, 156, 230, 107)
        cable(cv, 254, 352, 99)
        cv.rect(350, 99, 353, 122, CABLE)
        cv.rect(353, 118, 358, 124, CABLE)
        computer(cv, 360, 52)
        # the hub: a small box with link lamps, low enough to stay clear of the message balloon,
        # on a network line with further stations drawn as small nodes
        hx, hy = 226, 97
        ny = 122
        blue, light = (40, 90, 170), (150, 190, 240)
        cv.rect(hx + 15, hy + 20, hx + 17, ny, blue)
        cv.rect(hx - 36, ny - 1, hx + 68, ny + 1, blue)
        for nx in (hx - 36, hx - 18, hx + 50, hx + 68):
            cv.rect(nx - 1, ny - 5, nx + 1, ny, blue)
            cv.ellipse(nx, ny - 6, 3, 3, blue)
            cv.ellipse(nx, ny - 6, 1.6, 1.6, light)
        cv.rect(hx, hy, hx + 32, hy + 21, (60, 70, 82))
        cv.rect(hx + 1, hy + 1, hx + 31, hy + 20, (110, 124, 140))
        cv.rect(hx + 1, hy + 1, hx + 31, hy + 3, (150, 164, 180))
        for i in range(4):
            cv.rect(hx + 4 + i * 7, hy + 14, hx + 8 + i * 7, hy + 17, (30, 30, 36))
            cv.rect(hx + 5 + i * 7, hy + 7, hx + 7 + i * 7, hy + 8, (0, 230, 0))
    return cv


# ---- icons: 4031 all well, 4041-4044 error phases, 4051-4054 warning phases ----

def printer_icon(n, lamp):
    """A page printer: n is 32 or 16."""
    cv = Canvas(n, n)
    for y in range(n):
        for x in range(n):
            cv.clear(x, y)
    edge, body, light, dark = (48, 48, 56), (200, 200, 208), (236, 236, 242), (120, 120, 130)
    if n == 32:
        page(cv, 8, 2, 24, 12, lines=False)
        for y in (5, 8):
            cv.rect(10, y, 22, y + 1, (150, 160, 190))
        cv.rect(1, 10, 31, 24, edge)
        cv.rect(2, 11, 30, 23, body)
        cv.rect(2, 11, 30, 12, light)
        cv.rect(6, 12, 26, 14, (70, 70, 80))
        cv.rect(21, 16, 28, 20, (70, 80, 92))
        cv.rect(22, 17, 24, 19, lamp)
        cv.rect(2, 24, 30, 29, edge)
        cv.rect(3, 24, 29, 28, light)
        cv.rect(11, 25, 21, 26, dark)
        cv.rect(3, 29, 7, 30, edge)
        cv.rect(25, 29, 29, 30, edge)
    else:
        page(cv, 4, 1, 12, 6, lines=False)
        cv.rect(0, 5, 16, 12, edge)
        cv.rect(1, 6, 15, 11, body)
        cv.rect(3, 6, 13, 7, (70, 70, 80))
        cv.rect(11, 8, 14, 10, lamp)
        cv.rect(1, 12, 15, 15, edge)
        cv.rect(2, 12, 14, 14, light)
    return cv


def error_mark(cv, n, strength):
    if strength <= 0:
        return
    red = mix((255, 200, 200), (210, 0, 0), strength)
    if n == 32:
        cx = cy = 24.5
        cv.ellipse(cx, cy, 7.6, 7.6, WHITE)
        cv.ellipse(cx, cy, 7, 7, red)
        cv.line(21, 21, 27, 27, WHITE, 2)
        cv.line(27, 21, 21, 27, WHITE, 2)
    else:
        cx = cy = 11.5
        cv.ellipse(cx, cy, 4.9, 4.9, WHITE)
        cv.ellipse(cx, cy, 4.3, 4.3, red)
        cv.line(10, 10, 12, 12, WHITE)
        cv.line(12, 10, 10, 12, WHITE)


def warning_mark(cv, n, strength):
    if strength <= 0:
        return
    yellow = mix((255, 250, 200), (255, 204, 0), strength)
    if n == 32:
        x0, y0, s = 15, 14, 17
        cv.poly([(x0 + s / 2, y0 - 1.5), (x0 + s + 1.5, y0 + s + 0.5), (x0 - 1.5, y0 + s + 0.5)], (60, 40, 0))
        cv.poly([(x0 + s / 2, y0 + 1), (x0 + s - 0.5, y0 + s - 0.7), (x0 + 0.5, y0 + s - 0.7)], yellow)
        cv.rect(x0 + 7, y0 + 6, x0 + 10, y0 + 12, BLACK)
        cv.rect(x0 + 7, y0 + 13, x0 + 10, y0 + 15, BLACK)
    else:
        x0, y0, s = 7, 6, 9
        cv.poly([(x0 + s / 2, y0 - 1), (x0 + s + 0.5, y0 + s + 0.5), (x0 - 0.5, y0 + s + 0.5)], (60, 40, 0))
        cv.poly([(x0 + s / 2, y0 + 1), (x0 + s - 1, y0 + s - 0.5), (x0 + 1, y0 + s - 0.5)], yellow)
        cv.rect(x0 + 4, y0 + 3, x0 + 5, y0 + 6, BLACK)
        cv.rect(x0 + 4, y0 + 7, x0 + 5, y0 + 8, BLACK)


# The alarm icons blink: the mark is bright, fading, gone, coming back over the four phases, and
# the printer's lamp goes with it.
PHASES = (1.0, 0.55, 0.0, 0.55)
GREEN_LAMP, RED_LAMP, AMBER_LAMP, DARK_LAMP = (0, 220, 0), (255, 0, 0), (255, 170, 0), (90, 90, 100)


def alarm_icon(n, mark, phase):
    s = PHASES[phase]
    lamp_on = RED_LAMP if mark is error_mark else AMBER_LAMP
    cv = printer_icon(n, lamp_on if s >= 0.5 else DARK_LAMP)
    mark(cv, n, s)
    return cv


# ---- the help cursor 4101: the arrow with a "?", hot spot at the arrow's tip ----

def help_cursor():
    cv = Canvas(32, 32)
    for y in range(32):
        for x in range(32):
            cv.clear(x, y)
    arrow(cv, 0, 0)
    # "?" in black with a white rim, right of the arrow
    qx, qy = 13, 2
    for j, row in enumerate(QUESTION_7x10):
        for i, ch in enumerate(row):
            if ch == '#':
                for dy in (-1, 0, 1):
                    for dx in (-1, 0, 1):
                        x, y = qx + i + dx, qy + j + dy
                        if not cv.opaque[y][x]:
                            cv.set(x, y, WHITE)
    cv.glyph(qx, qy, QUESTION_7x10, BLACK)
    return cv


def main():
    write_bmp('toolbar.bmp', toolbar())
    for kind, name in ((1, 'balloon_advice.bmp'), (2, 'balloon_warning.bmp'), (3, 'balloon_error.bmp')):
        write_bmp(name, balloon(kind))
    write_bmp('help_button_up.bmp', help_button(False))
    write_bmp('help_button_down.bmp', help_button(True))
    write_bmp('visual_local.bmp', background(False))
    write_bmp('visual_network.bmp', background(True))
    write_icon('printer_ok.ico', printer_icon(32, GREEN_LAMP), printer_icon(16, GREEN_LAMP))
    for phase in range(4):
        write_icon('printer_error%d.ico' % (phase + 1),
                   alarm_icon(32, error_mark, phase), alarm_icon(16, error_mark, phase))
        write_icon('printer_warning%d.ico' % (phase + 1),
                   alarm_icon(32, warning_mark, phase), alarm_icon(16, warning_mark, phase))
    write_cursor('help.cur', help_cursor(), (0, 0))


if __name__ == '__main__':
    main()
