#!/usr/bin/env python3
"""Draws the browser's arrow cursor (resource 203) as a 32 x 32 two-colour .cur file."""
import struct
from pathlib import Path

SIZE = 32
# The arrow: rows of (first, last) black-outlined white columns, tip at (0, 0).
SHAPE = [(0, min(r, 10)) for r in range(17)] + [(0, 4), (0, 2), (5, 7), (6, 8), (7, 9)]


def rows():
    """Yields (xor, and) bit rows, top row first."""
    for y in range(SIZE):
        xor = [0] * SIZE
        andm = [1] * SIZE
        if y < len(SHAPE):
            a, b = SHAPE[y]
            for x in range(a, b + 1):
                andm[x] = 0
                edge = x in (a, b) or y == 0 or y >= len(SHAPE) - 1 or (y == 16 and x > 4)
                xor[x] = 0 if edge else 1
        yield xor, andm


def pack(bits):
    out = bytearray()
    for i in range(0, SIZE, 8):
        v = 0
        for b in bits[i:i + 8]:
            v = (v << 1) | b
        out.append(v)
    return bytes(out)


def main():
    xors, ands = [], []
    for xor, andm in rows():
        xors.append(pack(xor))
        ands.append(pack(andm))
    # DIB rows are stored bottom up.
    image = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    image += bytes([0, 0, 0, 0, 255, 255, 255, 0])
    image += b"".join(reversed(xors)) + b"".join(reversed(ands))
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, 0, 0, len(image), 6 + 16)
    Path(__file__).with_name("foldview.cur").write_bytes(header + entry + image)


if __name__ == "__main__":
    main()
