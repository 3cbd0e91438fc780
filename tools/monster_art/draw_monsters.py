#!/usr/bin/env python3
"""Draws the pictures of the bosses and guardians: white lines on black, like
the wire view of the maze. Python's standard library only (the PNG is written
with zlib), so the pictures can be redrawn anywhere:

    tools/monster_art/draw_monsters.py [OUT_DIR]      (default: data/pictures)

Each picture is a list of strokes in a 100 x 100 space, drawn antialiased at
SIZE pixels. The monster names they belong to are listed in data/QEL.ini,
section [画像]; the script prints those lines to paste there.
"""

import math
import os
import struct
import sys
import zlib

SIZE = 192
WIDTH = 1.6  # stroke width in pixels


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [0.0] * (size * size)

    def _seg(self, x0, y0, x1, y1, w):
        s = self.size / 100.0
        x0, y0, x1, y1 = x0 * s, y0 * s, x1 * s, y1 * s
        half = w / 2.0
        lo_x = max(0, int(min(x0, x1) - half - 1))
        hi_x = min(self.size - 1, int(max(x0, x1) + half + 1))
        lo_y = max(0, int(min(y0, y1) - half - 1))
        hi_y = min(self.size - 1, int(max(y0, y1) + half + 1))
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy
        for py in range(lo_y, hi_y + 1):
            cy = py + 0.5
            row = py * self.size
            for px in range(lo_x, hi_x + 1):
                cx = px + 0.5
                t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((cx - x0) * dx + (cy - y0) * dy) / length2))
                ex, ey = x0 + t * dx - cx, y0 + t * dy - cy
                cover = half + 0.5 - math.sqrt(ex * ex + ey * ey)
                if cover > 0:
                    i = row + px
                    self.px[i] = max(self.px[i], min(1.0, cover))

    def line(self, *points, w=WIDTH):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            self._seg(x0, y0, x1, y1, w)

    def closed(self, *points, w=WIDTH):
        self.line(*points, points[0], w=w)

    def arc(self, cx, cy, rx, ry, a0, a1, w=WIDTH, steps=48):
        pts = []
        for k in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * k / steps)
            pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
        self.line(*pts, w=w)

    def circle(self, cx, cy, r, w=WIDTH):
        self.arc(cx, cy, r, r, 0, 360, w=w)

    def png(self):
        rows = b"".join(
            b"\x00" + bytes(int(round(255 * v)) for v in self.px[y * self.size:(y + 1) * self.size])
            for y in range(self.size))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 0, 0, 0, 0)  # 8-bit grey
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


def mirror(points):
    return [(100 - x, y) for x, y in points]


def both(c, *points, w=WIDTH):
    """A stroke and its mirror image across the middle."""
    c.line(*points, w=w)
    c.line(*mirror(points), w=w)


def limbo_lord(c):  # 辺獄の魔侯: a horned lord before spread bat wings
    both(c, (38, 40), (20, 22), (4, 30), (12, 40), (6, 52), (18, 56), (14, 68), (34, 62))
    both(c, (20, 22), (18, 44), (12, 40))
    both(c, (18, 44), (18, 56))
    c.closed((38, 30), (62, 30), (66, 46), (58, 62), (50, 66), (42, 62), (34, 46))
    both(c, (40, 31), (34, 18), (28, 6), (38, 14), (44, 30))
    both(c, (40, 42), (47, 45), (40, 46), (40, 42))
    c.line((43, 55), (46, 58), (50, 55), (54, 58), (57, 55))
    both(c, (46, 58), (47, 61))
    both(c, (42, 62), (36, 72), (30, 96))
    both(c, (58, 62), (56, 78), (50, 96))


def gatekeeper(c):  # 運命の門番: a living gate with a keyhole for an eye and seven locks
    c.line((22, 96), (22, 40))
    c.arc(50, 40, 28, 30, 180, 360)
    c.line((78, 40), (78, 96))
    c.line((30, 96), (30, 42))
    c.arc(50, 42, 20, 22, 180, 360)
    c.line((70, 42), (70, 96))
    c.line((14, 96), (86, 96))
    c.circle(50, 44, 6)
    c.line((47, 49), (44, 64), (56, 64), (53, 49))
    for k in range(7):
        a = math.radians(200 + k * 140 / 6)
        x, y = 50 + 36 * math.cos(a), 44 + 38 * math.sin(a)
        c.circle(x, y, 3)
    for y in (70, 78, 86):
        c.line((30, y), (70, y))
    c.line((50, 64), (50, 96))


def dusk_king(c):  # 宵闇の大魔王: a crowned face of three eyes under the first stars of dusk
    for x, y, r in ((86, 8, 3), (94, 24, 2), (10, 32, 2), (80, 36, 2)):
        c.line((x - r, y), (x + r, y))
        c.line((x, y - r), (x, y + r))
    c.closed((32, 26), (36, 12), (42, 22), (50, 6), (58, 22), (64, 12), (68, 26))
    both(c, (32, 30), (16, 20), (6, 4), (20, 10), (30, 22))
    c.closed((30, 28), (70, 28), (74, 50), (64, 72), (50, 80), (36, 72), (26, 50))
    both(c, (34, 42), (44, 46), (35, 48), (34, 42))
    c.closed((47, 34), (50, 30), (53, 34), (50, 38))
    c.line((38, 62), (44, 66), (50, 62), (56, 66), (62, 62))
    both(c, (44, 66), (45, 71))
    both(c, (36, 72), (22, 84), (8, 96))
    both(c, (50, 80), (40, 96))


def steel_giant(c):  # 鋼の守護巨人: a giant of plates with a slit visor
    c.closed((38, 8), (62, 8), (64, 28), (36, 28))
    c.line((40, 18), (60, 18))
    c.line((42, 21), (58, 21))
    c.closed((24, 30), (76, 30), (72, 64), (28, 64))
    c.line((50, 30), (50, 64))
    c.line((28, 47), (72, 47))
    for x in (32, 68):
        c.circle(x, 38, 2)
    both(c, (24, 30), (10, 36), (8, 64), (14, 66), (16, 42), (24, 40))
    both(c, (8, 64), (6, 74), (12, 78), (18, 74), (14, 66))
    both(c, (32, 64), (30, 94), (44, 94), (44, 64))
    c.line((22, 97), (78, 97))


def two_headed_dragon(c):  # 双頭の番竜: two heads on long necks from one body
    for s in (1, -1):
        def p(x, y):
            return (50 + s * (x - 50), y)
        c.line(p(44, 70), p(36, 50), p(30, 34), p(24, 22))
        c.line(p(54, 66), p(46, 48), p(40, 32), p(34, 20))
        c.closed(p(24, 22), p(12, 12), p(4, 18), p(10, 22), p(4, 28), p(18, 28), p(34, 20), p(30, 12), p(24, 22))
        c.circle(*p(16, 18), 1.6)
        c.line(p(26, 12), p(28, 4))
        c.line(p(30, 13), p(36, 6))
        c.line(p(58, 64), p(80, 56), p(96, 40), p(86, 58), p(94, 62), p(76, 70))
    c.arc(50, 80, 24, 14, 180, 360)
    c.line((26, 80), (30, 94))
    c.line((74, 80), (70, 94))
    c.line((26, 80), (74, 80))
    c.line((74, 84), (88, 90), (98, 84))


def frost_knight(c):  # 霜の守護騎士: a helmed knight with a long sword and a snow crystal
    c.closed((36, 16), (64, 16), (66, 40), (50, 48), (34, 40))
    c.line((38, 28), (62, 28))
    c.line((50, 16), (50, 44))
    c.line((50, 16), (46, 4), (56, 2), (58, 10))
    c.closed((26, 48), (74, 48), (70, 80), (30, 80))
    c.line((30, 64), (70, 64))
    c.line((80, 6), (80, 84))
    c.line((72, 72), (88, 72))
    c.line((80, 84), (80, 92))
    cx, cy = 18, 22
    for k in range(6):
        a = math.radians(k * 60)
        x, y = cx + 12 * math.cos(a), cy + 12 * math.sin(a)
        c.line((cx, cy), (x, y))
        b = math.radians(k * 60 + 30)
        c.line((cx + 7 * math.cos(a), cy + 7 * math.sin(a)), (cx + 7 * math.cos(a) + 4 * math.cos(b),
                                                            cy + 7 * math.sin(a) + 4 * math.sin(b)))
    c.line((34, 80), (34, 96))
    c.line((66, 80), (66, 96))


def mist_spirit(c):  # 霧の守護霊: a hooded shape that trails into mist
    c.arc(50, 34, 22, 24, 180, 360)
    c.line((28, 34), (24, 70))
    c.line((72, 34), (76, 70))
    pts = [(24 + k * 52 / 12, 70 + (5 if k % 2 else -3)) for k in range(13)]
    c.line(*pts)
    c.arc(42, 36, 5, 7, 0, 360)
    c.arc(58, 36, 5, 7, 0, 360)
    c.arc(50, 54, 6, 4, 0, 360)
    for y, x0, x1 in ((80, 12, 60), (86, 36, 92), (92, 8, 70)):
        c.line(*[(x0 + k * (x1 - x0) / 10, y + (2 if k % 2 else -2)) for k in range(11)])
    both(c, (28, 44), (12, 50), (8, 60))


def mist_beast(c):  # 霧の守護獣: a long-snouted beast breathing mist
    c.line((20, 30), (26, 10), (34, 26))
    c.line((40, 26), (48, 8), (52, 28))
    c.line((20, 30), (14, 46), (18, 60), (40, 66), (68, 58), (86, 56), (88, 48), (60, 40), (52, 28), (34, 26),
           (20, 30))
    c.circle(40, 40, 3)
    c.line((68, 58), (74, 52), (80, 57))
    c.line((86, 56), (82, 62), (68, 64))
    c.line((18, 60), (16, 80), (30, 94))
    c.line((40, 66), (44, 90))
    for k, y in enumerate((42, 50, 58)):
        c.arc(94 - 3 * k, y, 3, 2.5, 270, 450, steps=20)


def thunder_bird(c):  # 雷の守護鳥: a bird with spread wings over a bolt
    c.line((50, 30), (30, 22), (4, 10), (16, 26), (6, 32), (22, 36), (12, 44), (34, 42), (46, 50))
    c.line((50, 30), (70, 22), (96, 10), (84, 26), (94, 32), (78, 36), (88, 44), (66, 42), (54, 50))
    c.circle(50, 26, 6)
    c.line((50, 30), (50, 36), (53, 31))
    c.circle(48, 24, 1)
    c.line((46, 50), (50, 64), (54, 50))
    c.line((46, 62), (50, 72), (54, 62))
    c.line((58, 66), (48, 80), (56, 80), (42, 98))


def thunder_beast(c):  # 雷の守護獣: a maned beast whose mane is lightning
    for k in range(12):
        a0 = math.radians(k * 30)
        a1 = math.radians(k * 30 + 15)
        a2 = math.radians(k * 30 + 30)
        c.line((50 + 22 * math.cos(a0), 44 + 22 * math.sin(a0)), (50 + 40 * math.cos(a1), 44 + 40 * math.sin(a1)),
               (50 + 30 * math.cos(a1 + 0.12), 44 + 30 * math.sin(a1 + 0.12)),
               (50 + 44 * math.cos(a2 - 0.05), 44 + 44 * math.sin(a2 - 0.05)))
    c.closed((36, 30), (64, 30), (68, 50), (58, 66), (42, 66), (32, 50))
    both(c, (38, 40), (46, 42), (39, 45), (38, 40))
    c.closed((46, 52), (54, 52), (50, 57))
    c.line((44, 62), (50, 60), (56, 62))
    both(c, (45, 62), (46, 66))


# monster name (as in monsters.toml) -> (file, drawing)
PICTURES = [
    ("辺獄の魔侯", "limbo_lord.png", limbo_lord),
    ("運命の門番", "gatekeeper.png", gatekeeper),
    ("宵闇の大魔王", "dusk_king.png", dusk_king),
    ("鋼の守護巨人", "steel_giant.png", steel_giant),
    ("双頭の番竜", "two_headed_dragon.png", two_headed_dragon),
    ("霜の守護騎士", "frost_knight.png", frost_knight),
    ("霧の守護霊", "mist_spirit.png", mist_spirit),
    ("霧の守護獣", "mist_beast.png", mist_beast),
    ("雷の守護鳥", "thunder_bird.png", thunder_bird),
    ("雷の守護獣", "thunder_beast.png", thunder_beast),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data", "pictures")
    os.makedirs(out, exist_ok=True)
    for name, file, draw in PICTURES:
        canvas = Canvas(SIZE)
        draw(canvas)
        with open(os.path.join(out, file), "wb") as f:
            f.write(canvas.png())
        print(f"{name}=pictures/{file}")


if __name__ == "__main__":
    main()
