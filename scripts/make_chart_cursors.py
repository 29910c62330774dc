#!/usr/bin/env python3
"""Writes the chart view's tool cursors (32x32, 32-bit .cur) into resources/zh/res/.
Run from the project root: python3 scripts/make_chart_cursors.py"""
import math
import struct
import sys

N = 32


class Canvas:
    def __init__(self):
        self.px = [[None] * N for _ in range(N)]  # None transparent, 0 black, 1 white

    def dot(self, x, y, c=0):
        if 0 <= x < N and 0 <= y < N:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c=0):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)

    def rect(self, x0, y0, x1, y1, c=0):
        self.line(x0, y0, x1, y0, c)
        self.line(x1, y0, x1, y1, c)
        self.line(x1, y1, x0, y1, c)
        self.line(x0, y1, x0, y0, c)

    def circle(self, cx, cy, r, c=0):
        for a in range(0, 360, 3):
            self.dot(round(cx + r * math.cos(math.radians(a))), round(cy + r * math.sin(math.radians(a))), c)

    def outlined(self):
        # A white rim around every black pixel so the cursor shows on any chart.
        out = [row[:] for row in self.px]
        for y in range(N):
            for x in range(N):
                if self.px[y][x] == 0:
                    for dx in (-1, 0, 1):
                        for dy in (-1, 0, 1):
                            xx, yy = x + dx, y + dy
                            if 0 <= xx < N and 0 <= yy < N and out[yy][xx] is None:
                                out[yy][xx] = 1
        return out


def cur_bytes(px, hx, hy):
    xor = bytearray()
    for y in range(N - 1, -1, -1):
        for x in range(N):
            v = px[y][x]
            xor += bytes((0, 0, 0, 255)) if v == 0 else bytes((255, 255, 255, 255)) if v == 1 else bytes(4)
    mask = bytearray()
    for y in range(N - 1, -1, -1):
        bits = 0
        for x in range(N):
            if px[y][x] is None:
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, N, 2 * N, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    return struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", N, N, 0, 0, hx, hy, len(image), 22) + image


def cross(c, x=15, y=15, r=7):
    c.line(x - r, y, x + r, y)
    c.line(x, y - r, x, y + r)


def arrow(c):
    c.line(2, 2, 2, 18)
    c.line(2, 2, 13, 13)
    c.line(2, 18, 6, 14)
    c.line(6, 14, 9, 21)
    c.line(13, 13, 8, 13)


def make(kind):
    c = Canvas()
    hot = (15, 15)
    if kind == "point":
        cross(c)
        c.circle(15, 15, 3)
    elif kind == "label":
        cross(c, r=5)
        c.line(19, 20, 23, 10)
        c.line(23, 10, 27, 20)
        c.line(21, 16, 25, 16)
    elif kind == "edit":
        arrow(c)
        hot = (2, 2)
        c.rect(17, 17, 23, 23)
    elif kind == "move":
        arrow(c)
        hot = (2, 2)
        c.line(16, 22, 28, 22)
        c.line(22, 16, 22, 28)
        c.line(16, 22, 18, 20)
        c.line(16, 22, 18, 24)
        c.line(28, 22, 26, 20)
        c.line(28, 22, 26, 24)
        c.line(22, 16, 20, 18)
        c.line(22, 16, 24, 18)
        c.line(22, 28, 20, 26)
        c.line(22, 28, 24, 26)
    elif kind == "insert":
        cross(c)
        c.rect(19, 19, 27, 27)
        c.line(21, 23, 25, 23)
        c.line(23, 21, 23, 25)
    elif kind == "delete":
        cross(c)
        c.line(19, 19, 27, 27)
        c.line(27, 19, 19, 27)
    elif kind == "zoomwindow":
        c.circle(12, 12, 7)
        c.line(17, 17, 26, 26)
        c.line(18, 17, 27, 26)
        c.line(9, 12, 15, 12)
        c.line(12, 9, 12, 15)
        hot = (12, 12)
    elif kind == "pan":
        for x0, y0, x1, y1 in ((15, 3, 15, 27), (3, 15, 27, 15)):
            c.line(x0, y0, x1, y1)
        for (x, y, dx, dy) in ((15, 3, 1, 1), (15, 27, 1, -1), (3, 15, 1, 1), (27, 15, -1, 1)):
            if x == 15:
                c.line(x, y, x - 3, y + 3 * dy)
                c.line(x, y, x + 3, y + 3 * dy)
            else:
                c.line(x, y, x + 3 * dx, y - 3)
                c.line(x, y, x + 3 * dx, y + 3)
    elif kind == "area":
        cross(c)
        c.rect(18, 18, 28, 26)
        c.line(18, 26, 28, 18)
    elif kind == "property":
        arrow(c)
        hot = (2, 2)
        c.line(19, 17, 24, 17)
        c.line(24, 17, 25, 18)
        c.line(25, 18, 25, 20)
        c.line(25, 20, 22, 22)
        c.line(22, 22, 22, 24)
        c.dot(22, 27)
    return cur_bytes(c.outlined(), *hot)


CURSORS = {"Label.cur": "label", "Point.cur": "point", "Edit.cur": "edit", "Move.cur": "move",
           "Insert.cur": "insert", "Delete.cur": "delete", "ZoomWindow.cur": "zoomwindow",
           "Pan.cur": "pan", "Area.cur": "area", "Property.cur": "property"}

if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "resources/zh/res"
    for name, kind in CURSORS.items():
        with open(f"{folder}/{name}", "wb") as f:
            f.write(make(kind))
