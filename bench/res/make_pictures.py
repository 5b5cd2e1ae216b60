#!/usr/bin/env python3
# Writes the pictures the drawing benchmark loads from its own resources: a wide 24-bit scene, an
# 8-bit scene, a 24-bit picture with magenta key areas, and a 32x32 + 16x16 icon. Run it again
# after changing a picture and commit what it writes.
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def dib(width, height, bpp, pixel, palette=()):
    stride = (width * bpp + 31) // 32 * 4
    rows = []
    for y in reversed(range(height)):  # bottom-up
        row = bytearray()
        for x in range(width):
            v = pixel(x, y)
            if bpp == 24:
                r, g, b = v
                row += bytes((b, g, r))
            else:
                row.append(v)
        row += bytes(stride - len(row))
        rows.append(bytes(row))
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bpp, 0, stride * height, 2835, 2835,
                         len(palette), 0)
    table = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + table + b''.join(rows)


def bmp(name, info):
    colours = struct.unpack_from('<I', info, 32)[0]
    offset = 14 + 40 + 4 * colours
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 14 + len(info), 0, 0, offset) + info)


def icon_image(size, pixel, opaque):
    width = height = size
    body = dib(width, height, 24, pixel)
    # The stored height counts the picture and the AND mask below it.
    body = body[:8] + struct.pack('<i', 2 * height) + body[12:]
    mstride = (width + 31) // 32 * 4
    mask = bytearray()
    for y in reversed(range(height)):
        row = bytearray(mstride)
        for x in range(width):
            if not opaque(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return body + bytes(mask)


def ico(name, sizes):
    images = [icon_image(s, lambda x, y, s=s: ((x * 255) // s, (y * 255) // s, 96),
                         lambda x, y, s=s: (x - s / 2) ** 2 + (y - s / 2) ** 2 <= (s / 2) ** 2) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, img in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 24, len(img), offset)
        offset += len(img)
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(out + b''.join(images))


bmp('scene24.bmp', dib(450, 150, 24, lambda x, y: ((x * 255) // 449, (y * 255) // 149, (x ^ y) & 255)))
palette = [((i * 37) % 256, (i * 91) % 256, (i * 53) % 256) for i in range(16)]
bmp('scene8.bmp', dib(200, 100, 8, lambda x, y: (x // 8 + y // 8) % 16, palette))
bmp('keyed24.bmp', dib(64, 64, 24, lambda x, y: (255, 0, 255) if (x // 16 + y // 16) % 2 else (x * 4, y * 4, 128)))
ico('status.ico', [32, 16])
