#!/usr/bin/env python3
"""Draws the echo-sounder program's tool-bar pictures: Toolbar.bmp (normal) and
ToolbarDisabled.bmp (greyed), nineteen 30 x 20 images side by side in the order of the
TOOLBAR resource, 24-bit, on the classic button grey that the tool bar shows as its face.

Run it from this folder after changing a picture: python3 make_toolbar.py
"""
import math
import struct

W, H = 30, 20
FACE = (192, 192, 192)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
DARK = (64, 64, 64)
GREY = (128, 128, 128)
RED = (200, 30, 30)
GREEN = (20, 150, 40)
BLUE = (30, 70, 190)
NAVY = (20, 40, 120)
YELLOW = (240, 200, 40)
BROWN = (140, 90, 40)
CYAN = (60, 170, 210)


class Icon:
    def __init__(self):
        self.px = [[FACE] * W for _ in range(H)]

    def set(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y0, c)
        self.line(x0, y1, x1, y1, c)
        self.line(x0, y0, x0, y1, c)
        self.line(x1, y0, x1, y1, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, c):
        for y in range(H):
            for x in range(W):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 0.5:
                    self.set(x, y, c)

    def ring(self, cx, cy, r, c):
        for y in range(H):
            for x in range(W):
                d = math.hypot(x - cx, y - cy)
                if r - 0.6 <= d <= r + 0.6:
                    self.set(x, y, c)

    def polygon(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(min(ys), max(ys) + 1):
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if y0 == y1:
                    continue
                if min(y0, y1) <= y + 0.5 < max(y0, y1):
                    xs.append(x0 + (y + 0.5 - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                    self.set(x, y, c)


def plug(i, x, facing_right, c):
    """A plug body with two pins (facing_right: pins on the right)."""
    i.rect(x, 7, x + 5, 12, c)
    i.frame(x, 7, x + 5, 12, BLACK)
    pin = x + 6 if facing_right else x - 3
    for y in (8, 11):
        i.rect(pin, y, pin + 2, y, DARK)


def magnifier(i):
    i.ring(13, 8, 5, BLACK)
    i.disc(13, 8, 4, (220, 235, 250))
    for k in range(4):
        i.line(17 + k, 12 + k, 18 + k, 12 + k, BROWN)
        i.line(17 + k, 13 + k, 18 + k, 13 + k, BROWN)


def gauge(i, needle_angle, sign):
    i.ring(15, 13, 8, BLACK)
    i.rect(6, 14, 24, 19, FACE)
    i.line(7, 13, 23, 13, BLACK)
    a = math.radians(needle_angle)
    i.line(15, 13, int(round(15 + 7 * math.cos(a))), int(round(13 - 7 * math.sin(a))), RED)
    i.disc(15, 13, 1, BLACK)
    i.rect(13, 16, 17, 16, BLUE)
    if sign == '+':
        i.rect(15, 14, 15, 18, BLUE)


def printer(i):
    i.rect(9, 3, 20, 7, WHITE)
    i.frame(9, 3, 20, 7, BLACK)
    i.rect(6, 8, 23, 14, GREY)
    i.frame(6, 8, 23, 14, BLACK)
    i.rect(9, 13, 20, 17, WHITE)
    i.frame(9, 13, 20, 17, BLACK)
    i.line(11, 15, 18, 15, GREY)


def icons():
    out = []

    i = Icon()  # connect: the two plugs joined, a green light
    plug(i, 6, True, YELLOW)
    plug(i, 15, False, YELLOW)
    i.line(1, 9, 5, 9, BLACK)
    i.line(21, 9, 28, 9, BLACK)
    i.disc(14, 3, 2, GREEN)
    out.append(i)

    i = Icon()  # disconnect: the plugs apart, a red light
    plug(i, 3, True, YELLOW)
    plug(i, 19, False, YELLOW)
    i.line(0, 9, 2, 9, BLACK)
    i.line(25, 9, 29, 9, BLACK)
    i.line(13, 14, 16, 17, RED)
    i.line(16, 14, 13, 17, RED)
    out.append(i)

    i = Icon()  # start recording
    i.disc(14, 9, 6, RED)
    i.ring(14, 9, 6, (120, 0, 0))
    out.append(i)

    i = Icon()  # stop recording
    i.rect(9, 4, 19, 14, DARK)
    i.frame(9, 4, 19, 14, BLACK)
    i.disc(22, 14, 3, RED)
    out.append(i)

    i = Icon()  # mark: a flag
    i.line(9, 2, 9, 18, BLACK)
    i.polygon([(10, 2), (21, 6), (10, 10)], RED)
    i.rect(6, 18, 12, 18, BLACK)
    out.append(i)

    i = Icon()  # monitor window: a screen with large digits
    i.rect(5, 2, 24, 14, NAVY)
    i.frame(5, 2, 24, 14, BLACK)
    for x0 in (8, 17):  # two "8"-like digits
        i.frame(x0, 4, x0 + 4, 12, WHITE)
        i.line(x0, 8, x0 + 4, 8, WHITE)
    i.set(15, 12, WHITE)
    i.rect(13, 15, 16, 16, DARK)
    i.rect(10, 17, 19, 17, DARK)
    out.append(i)

    i = Icon()  # zoom in
    magnifier(i)
    i.line(11, 8, 15, 8, BLACK)
    i.line(13, 6, 13, 10, BLACK)
    out.append(i)

    i = Icon()  # zoom out
    magnifier(i)
    i.line(11, 8, 15, 8, BLACK)
    out.append(i)

    i = Icon()  # end the replay: the play triangle stopped
    i.polygon([(5, 4), (15, 10), (5, 16)], GREEN)
    i.rect(15, 5, 24, 14, RED)
    i.frame(15, 5, 24, 14, (120, 0, 0))
    out.append(i)

    i = Icon()  # replay: play triangle
    i.polygon([(9, 3), (22, 10), (9, 17)], GREEN)
    i.line(9, 3, 9, 17, (0, 90, 20))
    out.append(i)

    i = Icon()  # faster: a gauge turned right, plus
    gauge(i, 35, '+')
    out.append(i)

    i = Icon()  # pause and resume
    i.rect(9, 4, 12, 16, BLUE)
    i.rect(17, 4, 20, 16, BLUE)
    out.append(i)

    i = Icon()  # slower: a gauge turned left, minus
    gauge(i, 145, '-')
    out.append(i)

    i = Icon()  # backward and forward: opposite arrows
    i.line(6, 6, 22, 6, BLACK)
    i.polygon([(22, 2), (27, 6), (22, 10)], BLACK)
    i.line(7, 13, 23, 13, BLACK)
    i.polygon([(7, 9), (2, 13), (7, 17)], BLACK)
    out.append(i)

    i = Icon()  # time search: a clock
    i.disc(14, 10, 8, WHITE)
    i.ring(14, 10, 8, BLACK)
    for k in range(12):
        a = math.radians(30 * k)
        i.set(int(round(14 + 7 * math.cos(a))), int(round(10 - 7 * math.sin(a))), GREY)
    i.line(14, 10, 14, 4, BLACK)
    i.line(14, 10, 18, 12, BLUE)
    out.append(i)

    i = Icon()  # start printing
    printer(i)
    i.disc(21, 10, 1, GREEN)
    out.append(i)

    i = Icon()  # stop printing
    printer(i)
    i.line(19, 1, 27, 9, RED)
    i.line(27, 1, 19, 9, RED)
    i.line(20, 1, 28, 9, RED)
    i.line(28, 1, 20, 9, RED)
    out.append(i)

    i = Icon()  # about: a question mark in a circle
    i.disc(14, 10, 8, BLUE)
    for x, y in [(12, 6), (13, 5), (14, 5), (15, 5), (16, 6), (16, 7), (15, 8), (14, 9), (14, 10), (14, 11)]:
        i.rect(x, y, x, y, WHITE)
        i.set(x + 1, y, WHITE)
    i.rect(14, 13, 15, 14, WHITE)
    out.append(i)

    i = Icon()  # parameters: three sliders
    for y, knob in ((4, 18), (10, 10), (16, 21)):
        i.line(5, y, 24, y, DARK)
        i.rect(knob - 1, y - 2, knob + 1, y + 2, CYAN)
        i.frame(knob - 1, y - 2, knob + 1, y + 2, BLACK)
    out.append(i)
    return out


def greyed(c):
    if c == FACE:
        return c
    v = (c[0] * 30 + c[1] * 59 + c[2] * 11) // 100
    v = 128 + v // 2  # lighter, so that disabled pictures fade into the face
    return (min(v, 176), min(v, 176), min(v, 176))


def write_bmp(path, pictures, colour=lambda c: c):
    width, height = W * len(pictures), H
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for p in pictures:
            for x in range(W):
                r, g, b = colour(p.px[y][x])
                row += bytes((b, g, r))
        row += b'\0' * (stride - len(row))
        data += row
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


if __name__ == '__main__':
    pictures = icons()
    assert len(pictures) == 19
    write_bmp('Toolbar.bmp', pictures)
    write_bmp('ToolbarDisabled.bmp', pictures, greyed)
