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
    # 1 the printer needs the user (its errors, and what it is busy with): a doubled red edge, pale
    # rose inside, a red disc with a white "!".
    1: dict(edge=(200, 0, 0), fill=(255, 244, 244), shade=(244, 196, 196), rings=['edge', 'edge', 'fill', 'edge', 'shade']),
    # 2 the network: a broad amber edge, pale cream inside, a yellow triangle with "!".
    2: dict(edge=(214, 140, 0), fill=(255, 252, 232), shade=(246, 226, 160), rings=['edge', 'edge', 'shade']),
    # 3 information (sharing off, paused): a thin blue edge, pale blue-white inside, a blue disc
    # with "i".
    3: dict(edge=(40, 90, 180), fill=(242, 247, 255), shade=(205, 218, 242), rings=['edge', 'shade']),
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
    if kind == 3:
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
        cv.rect(mx + 4, my + 1, mx + 5, my + 6, WHITE)
        cv.rect(mx + 4, my + 7, mx + 5, my + 8, WHITE)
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
DESK_Y = 139
SKY = (232, 240, 248)
# Every view of the printer stands on this row: the body with its standard cassette is 104 rows
# tall, each added hopper's layer puts its hopper 13 rows below the layer's place, and the views'
# shifts bring the lowest cassette's foot to 134.
STAND_Y = 134


def backdrop():
    # One flat wall colour: the opaque pieces of the animations (cable, paper, sleep) are cut from
    # it and fit at any height the printer's view puts them.
    cv = Canvas(450, 150)
    cv.rect(0, 0, 450, DESK_Y, SKY)
    cv.rect(0, DESK_Y, 450, DESK_Y + 1, (150, 140, 120))
    cv.vgradient(0, DESK_Y + 1, 450, 150, DESK_TOP, DESK_LOW)
    return cv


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


def printer_feet(cv):
    """The printer's feet and shadow on the desk: every view of the printer ends at STAND_Y."""
    for y in range(STAND_Y, DESK_Y + 5):
        for x in range(62, 160):
            if y >= DESK_Y:
                cv.set(x, y, mix(cv.get(x, y), (90, 80, 70), 0.35 * (1 - (y - DESK_Y) / 5)))
    for x0 in (68, 144):
        cv.rect(x0, STAND_Y, x0 + 10, DESK_Y + 1, (60, 60, 66))


def background(network):
    cv = backdrop()
    printer_feet(cv)
    if not network:
        # a direct cable from the printer to the computer; the data packets run along it
        cable(cv, 156, 352, 107)
        cable(cv, 350, 353, 107)
        cv.rect(350, 107, 353, 133, CABLE)
        computer(cv, 360, 63)
        cv.rect(353, 129, 358, 135, CABLE)
    else:
        # printer -> network hub -> computer: the packets run high on the right, low on the left,
        # and pass the hub between x 231 and 259
        hx, hy = 232, 97
        cable(cv, 156, hx, 107)
        cable(cv, hx + 26, 352, 99)
        cv.rect(350, 99, 353, 133, CABLE)
        cv.rect(353, 129, 358, 135, CABLE)
        computer(cv, 360, 63)
        ny = 133
        blue, light = (40, 90, 170), (150, 190, 240)
        cv.rect(hx + 12, hy + 20, hx + 14, ny, blue)
        cv.rect(hx - 40, ny - 1, hx + 64, ny + 1, blue)
        for nx in (hx - 40, hx - 22, hx + 46, hx + 64):
            cv.rect(nx - 1, ny - 5, nx + 1, ny, blue)
            cv.ellipse(nx, ny - 6, 3, 3, blue)
            cv.ellipse(nx, ny - 6, 1.6, 1.6, light)
        cv.rect(hx, hy, hx + 26, hy + 21, (60, 70, 82))
        cv.rect(hx + 1, hy + 1, hx + 25, hy + 20, (110, 124, 140))
        cv.rect(hx + 1, hy + 1, hx + 25, hy + 3, (150, 164, 180))
        for i in range(3):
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


# ---- the printer of the visual pane: body, added hoppers, levels, status marks, animations ----
# Places are those of the pane when the printer is drawn in its tallest view (two added
# hoppers); smaller views move every printer picture down so that the printer stands on the desk.

P_BODY, P_LIGHT, P_DARK, P_EDGE = (222, 222, 226), (242, 242, 246), (170, 170, 178), (96, 96, 104)
RED, ORANGE, YELLOW, BLUE = (220, 30, 30), (240, 140, 0), (255, 220, 0), (40, 90, 200)


def keyed(w, h):
    cv = Canvas(w, h, KEY)
    for y in range(h):
        for x in range(w):
            cv.opaque[y][x] = False
    return cv


def cassette_front(cv, x0, y0, x1, y1):
    """The front of a paper cassette: a frame, a light face and a handle in the middle."""
    cv.rect(x0, y0, x1, y1, P_EDGE)
    cv.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, P_BODY)
    cv.rect(x0 + 3, y0 + 2, x1 - 3, y1 - 2, P_LIGHT)
    mid = (x0 + x1) // 2
    hy = (y0 + y1) // 2
    cv.rect(mid - 14, hy - 1, mid + 14, hy + 2, P_EDGE)
    cv.rect(mid - 14, hy - 1, mid + 14, hy, (60, 60, 66))


def printer_body():
    cv = keyed(160, 104)
    # upper body with the top cover and the output tray
    cv.round_rect(60, 26, 156, 92, 5, P_EDGE)
    cv.round_rect(61, 27, 155, 91, 4, P_BODY)
    cv.rect(64, 80, 152, 81, P_DARK)            # the seam above the cassette
    cv.rect(66, 27, 150, 30, P_LIGHT)
    cv.rect(78, 27, 134, 30, (80, 80, 90))      # the output slot on the top
    cv.rect(70, 33, 146, 35, P_DARK)            # the top cover's edge
    cv.rect(64, 48, 128, 49, P_DARK)            # the front cover's seam
    # operator panel
    cv.rect(132, 38, 152, 58, (60, 70, 82))
    cv.rect(134, 40, 150, 45, (150, 200, 160))
    cv.ellipse(137.5, 51, 1.8, 1.8, (0, 200, 0))
    cv.ellipse(143.5, 51, 1.8, 1.8, (230, 160, 0))
    cv.ellipse(149, 51, 1.8, 1.8, (110, 110, 120))
    # the manual feed tray folded out on the left
    cv.poly([(34, 64), (61, 60), (61, 66), (36, 68)], P_DARK)
    cv.poly([(36, 64), (61, 61), (61, 64), (37, 66)], P_LIGHT)
    # the standard cassette at the foot of the body
    cassette_front(cv, 62, 91, 154, 104)
    return cv


def hopper_layer(h):
    """An added hopper of h rows, 13 rows below the layer's place (the rows above lie over the
    source above it and stay clear)."""
    cv = keyed(92, 13 + h)
    cv.rect(0, 13, 92, 13 + h, P_EDGE)
    cv.rect(1, 13, 91, 13 + h - 1, P_BODY)
    cassette_front(cv, 2, 13, 90, 13 + h)
    return cv


def paper_in_tray():
    cv = keyed(36, 8)
    cv.poly([(0, 5), (10, 1), (36, 1), (36, 4), (2, 7)], WHITE)
    cv.line(0, 5, 10, 1, (150, 150, 160))
    cv.line(2, 7, 36, 4, (150, 150, 160))
    return cv


def gauge(level):
    """A level gauge on the wall, left of the printer: a stack of paper, with a leader."""
    cv = keyed(46, 10)
    cv.rect(0, 0, 30, 10, (80, 80, 90))
    cv.rect(1, 1, 29, 9, WHITE)
    fill = {100: 27, 50: 14, 25: 7, 0: 0}[level]
    colour = (60, 170, 60) if level >= 50 else (ORANGE if level else RED)
    cv.rect(2, 2, 2 + fill, 8, colour)
    if level == 0:
        cv.line(3, 2, 26, 7, RED)
        cv.line(3, 7, 26, 2, RED)
    # the leader points into its hopper, which begins four rows below the gauge's top
    cv.rect(30, 8, 46, 9, (80, 80, 90))
    return cv


def no_cassette(variant):
    """The hopper's slot with no cassette: a dark opening with a red edge."""
    cv = keyed(84, 12)
    cv.rect(0, 0, 84, 12, RED)
    cv.rect(2, 2, 82, 10, (30, 30, 36))
    if variant == 'tray':   # source 1 with paper waiting in the tray
        cv.rect(6, 4, 30, 6, WHITE)
    if variant == 'other':
        cv.rect(2, 2, 82, 10, (60, 30, 30))
    return cv


def mark_circle(n, colour, rows):
    cv = keyed(n, n)
    cv.ellipse(n / 2, n / 2, n / 2, n / 2, WHITE)
    cv.ellipse(n / 2, n / 2, n / 2 - 1.2, n / 2 - 1.2, colour)
    gw = len(rows[0])
    cv.glyph((n - gw) // 2, (n - len(rows)) // 2, rows, WHITE)
    return cv


BANG = ['.##.', '.##.', '.##.', '.##.', '.##.', '....', '.##.']
QUESTION = ['.###.', '#...#', '....#', '...#.', '..#..', '.....', '..#..']
CROSS = ['#...#', '.#.#.', '..#..', '.#.#.', '#...#']


def triangle_mark(w, h, colour):
    cv = keyed(w, h)
    cv.poly([(w / 2, 0), (w, h), (0, h)], (80, 20, 20))
    cv.poly([(w / 2, 2), (w - 2, h - 1), (2, h - 1)], colour)
    cv.glyph(w // 2 - 2, h // 2 - 3, BANG, WHITE)
    return cv


def highlight_frame(w, h, colour, sign, top=0):
    """A coloured frame round a paper source, with its sign on the left. The frame takes the rows
    from top down: a hopper's frame is placed some rows above the hopper (the rows above stay
    clear, so that the hopper over it is not marked)."""
    cv = keyed(w, h)
    fh = h - top
    cv.frame(0, top, w, h, colour)
    cv.frame(1, top + 1, w - 1, h - 1, colour)
    badge = mark_circle(min(fh, 14), colour, sign if fh >= 12 else ['#'])
    cv.paste(badge, 2, top + (fh - badge.h) // 2)
    return cv


def path_band(w, h, colour):
    """The way the paper takes through a hopper: a dashed band."""
    cv = keyed(w, h)
    y = h // 2 - 1
    for x in range(0, w, 8):
        cv.rect(x, y, x + 5, y + 3, colour)
    return cv


def jam_star():
    cv = keyed(12, 12)
    pts = []
    for i in range(16):
        r = 6 if i % 2 == 0 else 2.5
        a = math.pi * 2 * i / 16
        pts.append((6 + r * math.cos(a), 6 + r * math.sin(a)))
    cv.poly(pts, YELLOW)
    cv.ellipse(6, 6, 2, 2, RED)
    return cv


def cartridge(missing):
    cv = keyed(40, 24)
    if missing:
        for x in range(2, 38, 4):
            cv.rect(x, 4, x + 2, 5, RED)
            cv.rect(x, 19, x + 2, 20, RED)
        cv.rect(2, 4, 3, 20, RED)
        cv.rect(37, 4, 38, 20, RED)
        cv.line(10, 7, 30, 17, RED, 2)
        cv.line(10, 17, 30, 7, RED, 2)
    else:
        cv.round_rect(2, 4, 38, 20, 3, (40, 40, 46))
        cv.rect(6, 8, 34, 12, (90, 90, 100))
        cv.paste(mark_circle(12, ORANGE, BANG), 26, 10)
    return cv


def open_lid():
    """The top cover lifted: a light panel standing up at the back, outlined in red."""
    cv = keyed(56, 16)
    cv.poly([(0, 15), (50, 0), (56, 2), (8, 16)], RED)
    cv.poly([(3, 14), (50, 2), (53, 3), (8, 14)], P_LIGHT)
    return cv


def interior(with_slot):
    """Inside the opened printer: the dark opening with the drum, or the empty cartridge place."""
    cv = keyed(80, 20)
    cv.rect(0, 4, 68, 20, RED)
    cv.rect(2, 6, 66, 18, (40, 40, 46))
    cv.rect(2, 6, 66, 7, (20, 20, 24))
    if with_slot:
        cv.frame(14, 8, 54, 16, YELLOW)
    else:
        cv.rect(12, 10, 56, 13, (90, 140, 90))   # the drum
    return cv


def duplex_flap(h):
    cv = keyed(24, h)
    cv.poly([(2, 0), (10, 0), (4, h), (0, h)], P_DARK)
    cv.rect(10, 2, 22, 4, RED)
    return cv


def jammed_sheet():
    cv = keyed(40, 14)
    cv.poly([(0, 8), (8, 2), (16, 9), (24, 1), (32, 8), (40, 3), (40, 12), (0, 13)], WHITE)
    cv.line(0, 8, 8, 2, RED)
    cv.line(8, 2, 16, 9, RED)
    cv.line(16, 9, 24, 1, RED)
    cv.line(24, 1, 32, 8, RED)
    cv.line(32, 8, 40, 3, RED)
    cv.frame(0, 0, 0, 0, RED)
    return cv


def plug_mark():
    cv = mark_circle(22, (70, 70, 80), ['..#.#..', '..#.#..', '#######', '.#####.', '..###..', '...#...', '...#...'])
    cv.line(3, 3, 18, 18, RED, 2)
    return cv


def heat_mark():
    cv = keyed(24, 20)
    for i in range(3):
        x = 4 + i * 7
        for y in range(2, 18):
            dx = int(round(2 * math.sin((y + i) / 2.5)))
            cv.set(x + dx, y, ORANGE)
            cv.set(x + dx + 1, y, ORANGE)
    return cv


def sheet_mark(colour):
    cv = mark_circle(24, colour, ['######', '#....#', '#.##.#', '#....#', '#.##.#', '#....#', '######'])
    return cv


def wrench_mark():
    cv = mark_circle(24, ORANGE, ['....##', '...#..', '..##..', '.##...', '##....', '#.....'])
    return cv


def sleep_mark(cv, x, y, big):
    rows = ['#####', '...#.', '..#..', '.#...', '#####'] if big else ['###', '.#.', '###']
    cv.glyph(x, y, rows, BLUE, 2 if big else 1)


def power_save_mark():
    cv = keyed(40, 24)
    cv.ellipse(30, 8, 6, 6, YELLOW)
    cv.ellipse(33, 6, 5, 5, KEY)
    for y in range(24):
        for x in range(40):
            if cv.px[y][x] == KEY:
                cv.opaque[y][x] = False
    sleep_mark(cv, 4, 8, True)
    return cv


def sleep_frame(i):
    cv = keyed(40, 24)
    # three letters rising in turn
    for k in range(3):
        t = (i + k * 3) % 8
        sleep_mark(cv, 4 + k * 10, 16 - t * 2, k == 0)
    return cv


def crop(src, x, y, w, h):
    cv = Canvas(w, h)
    for j in range(h):
        for i in range(w):
            cv.px[j][i] = src.px[y + j][x + i]
    return cv


def compose(bottom, top, x, y):
    out = crop(bottom, 0, 0, bottom.w, bottom.h)
    out.paste(top, x, y)
    return out


def sheet_frame(n):
    """Frame n (0 to 12) of one sheet coming out of the top slot and settling on the tray."""
    cv = keyed(64, 30)
    if n < 7:
        top = 27 - n * 4
        cv.rect(6, max(0, top), 58, 27, WHITE)
        cv.frame(6, max(0, top), 58, 28, (150, 150, 160))
        for y in range(top + 3, 26, 4):
            cv.rect(10, y, 50, y + 1, (176, 184, 204))
    else:
        k = n - 7
        y0 = 2 + k * 4
        cv.poly([(6 + k * 2, y0), (58, y0 + 2), (58, min(27, y0 + 6)), (6 + k * 2, min(27, y0 + 4))], WHITE)
        cv.line(6 + k * 2, y0, 58, y0 + 2, (150, 150, 160))
    return cv


def output_backdrop(body, wall, stacked):
    scene = compose(wall, body, 0, 0)
    cv = crop(scene, 74, 0, 64, 30)
    if stacked:
        for i in range(3):
            cv.rect(4, 23 - i, 60, 24 - i, WHITE)
            cv.rect(4, 24 - i, 60, 25 - i, (150, 150, 160))
    return cv


def unsupported_veil():
    cv = keyed(200, 140)
    for y in range(0, 140):
        for x in range(30, 170):
            if (x + y) % 6 == 0:
                cv.set(x, y, (110, 110, 120))
    cv.ellipse(100, 70, 26, 26, RED)
    cv.ellipse(100, 70, 20, 20, KEY)
    cv.line(84, 54, 116, 86, RED, 6)
    for y in range(140):
        for x in range(200):
            if cv.px[y][x] == KEY:
                cv.opaque[y][x] = False
    return cv


def duplex_unit(wall, working):
    # the unit lies on the desk beside the printer's foot
    cv = crop(wall, 151, 119, 40, 24)
    top = DESK_Y - 119 - 9
    cv.rect(6, top, 40, top + 9, P_EDGE)
    cv.rect(7, top + 1, 39, top + 8, P_BODY)
    cv.rect(10, top + 3, 36, top + 5, P_DARK)
    if working:
        cv.poly([(14, top + 2), (20, top + 4), (14, top + 6)], (0, 170, 0))
        cv.poly([(26, top + 2), (32, top + 4), (26, top + 6)], (0, 170, 0))
    return cv


def cable_piece(wall_row):
    return crop(wall_row, 0, 0, 8, 7)


def packet(wall_row, phase):
    cv = cable_piece(wall_row)
    c = (0, 150, 60) if phase == 0 else (0, 110, 200)
    cv.rect(1, 1, 7, 6, c)
    cv.rect(2, 2, 6, 3, WHITE if phase == 0 else (150, 210, 255))
    return cv


def write_printer_pictures(local, network):
    body = printer_body()
    pictures = {
        6001: body, 6002: hopper_layer(13), 6003: hopper_layer(15), 6004: paper_in_tray(),
        6011: gauge(100), 6012: gauge(50), 6013: gauge(25), 6014: gauge(0),
        6016: no_cassette('plain'), 6017: no_cassette('other'), 6018: no_cassette('tray'),
        6021: triangle_mark(24, 22, RED), 6022: plug_mark(), 6023: mark_circle(24, BLUE, QUESTION),
        6024: heat_mark(), 6026: sheet_mark(BLUE), 6028: wrench_mark(),
        # A hopper's frame is placed 21 (22 for the 500-sheet one) rows above the hopper it marks.
        6101: highlight_frame(104, 35, RED, CROSS, 20), 6102: highlight_frame(104, 38, RED, CROSS, 21),
        6106: highlight_frame(32, 12, RED, CROSS),
        6111: highlight_frame(104, 35, ORANGE, QUESTION, 20), 6112: highlight_frame(104, 38, ORANGE, QUESTION, 21),
        6117: highlight_frame(32, 12, ORANGE, QUESTION),
        6121: path_band(96, 12, RED), 6122: path_band(96, 14, RED),
        6123: mark_circle(12, RED, CROSS), 6124: jam_star(),
        6151: cartridge(True), 6152: cartridge(False),
        6161: mark_circle(14, RED, BANG), 6162: open_lid(), 6163: interior(False), 6164: interior(True),
        6165: duplex_flap(24), 6166: duplex_flap(16), 6167: duplex_flap(16),
        6169: mark_circle(16, RED, BANG), 6170: mark_circle(12, RED, ['#']),
        6171: jam_star(), 6181: jammed_sheet(), 6725: power_save_mark(),
        10001: plug_mark(), 10002: mark_circle(20, RED, CROSS), 10003: mark_circle(20, BLUE, ['#.#.#']),
        10004: unsupported_veil(),
    }
    wall = backdrop()
    body_on_wall = compose(wall, body, 0, 0)
    pictures[6731] = crop(body_on_wall, 86, 59, 40, 24)
    pictures[6732] = crop(compose(body_on_wall, paper_in_tray(), 55, 60), 86, 59, 40, 24)
    for i in range(8):
        pictures[6701 + i] = sleep_frame(i)
    pictures[6581] = output_backdrop(body, wall, False)
    pictures[6582] = output_backdrop(body, wall, True)
    for n in range(13):
        pictures[6502 + n] = sheet_frame(n)
    last = keyed(64, 30)
    for i in range(4):
        last.rect(4, 23 - i, 60, 24 - i, WHITE)
        last.rect(4, 24 - i, 60, 25 - i, (150, 150, 160))
    pictures[6515] = last
    pictures[15011] = duplex_unit(local, False)
    pictures[15012] = duplex_unit(local, True)
    row = crop(local, 200, 105, 8, 7)
    pictures[15101] = row
    pictures[15102] = packet(row, 0)
    pictures[15103] = packet(row, 1)
    for number, cv in pictures.items():
        write_bmp('visual_%d.bmp' % number, cv)
    return sorted(pictures)



# Small digits for the reprint dialog's pictures of copies.
DIGITS_3x5 = {
    1: ['.#.', '##.', '.#.', '.#.', '###'],
    2: ['##.', '..#', '.#.', '#..', '###'],
    3: ['##.', '..#', '.#.', '..#', '##.'],
}


def copies_picture(collated):
    """Two copies of a three-page document, as they come out: stacks of 1-2-3 when collated,
    stacks of 1-1, 2-2, 3-3 when not. The magenta key is left out when drawn."""
    cv = Canvas(51, 45, KEY)
    stacks = [[3, 2, 1], [3, 2, 1]] if collated else [[1, 1], [2, 2], [3, 3]]
    width = 51 // len(stacks)
    for i, pages in enumerate(stacks):
        x0 = i * width + (width - 14) // 2
        for k, number in enumerate(pages):
            # each sheet lies a little lower and to the right of the one below it
            x, y = x0 + 2 * k, 4 + 5 * k
            page(cv, x, y, x + 12, y + 17, lines=False)
            if k == len(pages) - 1:
                cv.glyph(x + 4, y + 6, DIGITS_3x5[number], BLACK)
    return cv


def main():
    write_bmp('toolbar.bmp', toolbar())
    for kind, name in ((1, 'balloon_attention.bmp'), (2, 'balloon_network.bmp'), (3, 'balloon_information.bmp')):
        write_bmp(name, balloon(kind))
    write_bmp('help_button_up.bmp', help_button(False))
    write_bmp('help_button_down.bmp', help_button(True))
    write_bmp('visual_local.bmp', background(False))
    write_bmp('visual_network.bmp', background(True))
    write_printer_pictures(background(False), background(True))
    write_icon('printer_ok.ico', printer_icon(32, GREEN_LAMP), printer_icon(16, GREEN_LAMP))
    for phase in range(4):
        write_icon('printer_error%d.ico' % (phase + 1),
                   alarm_icon(32, error_mark, phase), alarm_icon(16, error_mark, phase))
        write_icon('printer_warning%d.ico' % (phase + 1),
                   alarm_icon(32, warning_mark, phase), alarm_icon(16, warning_mark, phase))
    write_cursor('help.cur', help_cursor(), (0, 0))
    write_bmp('collated.bmp', copies_picture(True))
    write_bmp('not_collated.bmp', copies_picture(False))


if __name__ == '__main__':
    main()
