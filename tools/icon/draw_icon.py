#!/usr/bin/env python3
"""Draws the game's icon: a corridor of the maze in white wire on night blue,
a gold door at its far end. Writes the same drawing twice, as a scalable SVG
and as a PNG of SIZE pixels (Python's standard library only):

    tools/icon/draw_icon.py [OUT_DIR]      (default: data/desktop)
"""

import math
import os
import struct
import sys
import zlib

SIZE = 256
BACK = (0x1B, 0x25, 0x40)
WIRE = (0xE8, 0xEC, 0xF4)
GOLD = (0xE0, 0xB0, 0x40)
LINE = 6.0

# The drawing, in a 256 x 256 space.
BOX = (8, 8, 248, 248, 44)  # the rounded background: x0, y0, x1, y1, radius
NEAR = (84, 84, 172, 172)
FAR = (114, 114, 142, 142)
DOOR = (120, 122, 136, 142)
CORNERS = [((38, 38), (84, 84)), ((218, 38), (172, 84)), ((38, 218), (84, 172)), ((218, 218), (172, 172)),
           ((84, 84), (114, 114)), ((172, 84), (142, 114)), ((84, 172), (114, 142)), ((172, 172), (142, 142))]


def rect_lines(r):
    x0, y0, x1, y1 = r
    return [((x0, y0), (x1, y0)), ((x1, y0), (x1, y1)), ((x1, y1), (x0, y1)), ((x0, y1), (x0, y0))]


LINES = CORNERS + rect_lines(NEAR) + rect_lines(FAR)


def svg():
    x0, y0, x1, y1, r = BOX
    hexc = lambda c: "#%02x%02x%02x" % c
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
           f'  <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{r}" fill="{hexc(BACK)}"/>',
           f'  <rect x="{DOOR[0]}" y="{DOOR[1]}" width="{DOOR[2] - DOOR[0]}" height="{DOOR[3] - DOOR[1]}" '
           f'fill="{hexc(GOLD)}"/>']
    d = " ".join(f"M{a[0]} {a[1]}L{b[0]} {b[1]}" for a, b in LINES)
    out.append(f'  <path d="{d}" fill="none" stroke="{hexc(WIRE)}" stroke-width="{LINE:g}" stroke-linecap="round"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def coverage(dist):
    """How much of a pixel a shape covers, from the signed distance of the
    pixel's centre to the shape's edge (negative inside)."""
    return max(0.0, min(1.0, 0.5 - dist))


def rounded_box_distance(px, py, box):
    x0, y0, x1, y1, r = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - r


def segment_distance(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def png():
    s = SIZE / 256.0
    rows = []
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            px, py = (x + 0.5) / s, (y + 0.5) / s
            alpha = coverage(rounded_box_distance(px, py, BOX) * s)
            color = list(BACK)
            dx0, dy0, dx1, dy1 = DOOR
            door = coverage(max(dx0 - px, px - dx1, dy0 - py, py - dy1) * s)
            wire = max(coverage((segment_distance(px, py, a, b) - LINE / 2) * s) for a, b in LINES)
            for cover, paint in ((door, GOLD), (wire, WIRE)):
                color = [c + (p - c) * cover for c, p in zip(color, paint)]
            row += bytes(int(round(c)) for c in color) + bytes([int(round(alpha * 255))])
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) +
            chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data", "desktop")
    with open(os.path.join(out, "quorvath.svg"), "w", encoding="utf-8") as f:
        f.write(svg())
    with open(os.path.join(out, "quorvath.png"), "wb") as f:
        f.write(png())


if __name__ == "__main__":
    main()
