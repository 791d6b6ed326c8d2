#!/usr/bin/env python3
"""Draws the document icons of Pictoset.dll: a page with a folded corner, a band
in the kind's colour and a simple glyph, at 16x16 and 32x32, 32-bit with alpha.
usage: make_icons.py OUT_DIR"""
import math
import os
import struct
import sys

# name: (band colour RGB, glyph)
KINDS = {
    'generic': ((128, 128, 128), None),
    'video': ((40, 90, 200), 'play'),
    'audio': ((30, 150, 70), 'note'),
    'playlist': ((200, 130, 20), 'lines'),
    'subtitle': ((150, 60, 170), 'text'),
    'skin': ((200, 60, 120), 'dot'),
    'settings': ((90, 90, 90), 'square'),
    'protocol': ((20, 150, 170), 'ring'),
    'disc': ((170, 140, 30), 'disc'),
    'flash': ((210, 50, 40), 'bolt'),
}


def inside_triangle(px, py, a, b, c):
    def side(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])
    d1, d2, d3 = side((px, py), a, b), side((px, py), b, c), side((px, py), c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def draw(size, colour, glyph):
    s = size / 32.0
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]  # rows top-down, RGBA
    left, right, top, bottom, fold = 5 * s, 27 * s, 1 * s, 31 * s, 8 * s
    for y in range(size):
        for x in range(size):
            cx, cy = x + 0.5, y + 0.5
            if not (left <= cx < right and top <= cy < bottom):
                continue
            if cx - (right - fold) > cy - top:  # cut corner
                continue
            edge = cx < left + 1 or cx >= right - 1 or cy < top + 1 or cy >= bottom - 1 or \
                abs((cx - (right - fold)) - (cy - top)) < 0.8
            c = (70, 70, 70, 255) if edge else (250, 250, 250, 255)
            if not edge and bottom - 9 * s <= cy < bottom - 1:
                c = colour + (255,)
            px[y][x] = c
    gx, gy = 16 * s, 14 * s  # glyph centre
    g = colour + (255,)
    for y in range(size):
        for x in range(size):
            cx, cy = x + 0.5, y + 0.5
            dx, dy = cx - gx, cy - gy
            r = math.hypot(dx, dy)
            hit = False
            if glyph == 'play':
                hit = inside_triangle(cx, cy, (gx - 5 * s, gy - 6 * s), (gx - 5 * s, gy + 6 * s), (gx + 6 * s, gy))
            elif glyph == 'note':
                hit = math.hypot(dx + 2 * s, dy - 4 * s) < 3 * s or (gx + 0 * s <= cx < gx + 1.6 * s and gy - 7 * s <= cy < gy + 4 * s) \
                    or (gx <= cx < gx + 5 * s and gy - 7 * s <= cy < gy - 5 * s)
            elif glyph == 'lines':
                hit = gx - 6 * s <= cx < gx + 6 * s and any(abs(cy - (gy + k * 4 * s)) < 1.0 * s for k in (-1, 0, 1))
            elif glyph == 'text':
                hit = (gx - 7 * s <= cx < gx + 7 * s and gy - 6 * s <= cy < gy + 3 * s) and not \
                    (gx - 5 * s <= cx < gx + 5 * s and gy - 4 * s <= cy < gy + 1 * s)
            elif glyph == 'dot':
                hit = r < 6 * s
            elif glyph == 'square':
                hit = abs(dx) < 5 * s and abs(dy) < 5 * s and not (abs(dx) < 2 * s and abs(dy) < 2 * s)
            elif glyph == 'ring':
                hit = 4 * s < r < 7 * s or abs(dx) < 0.8 * s and r < 7 * s or abs(dy) < 0.8 * s and r < 7 * s
            elif glyph == 'disc':
                hit = 2 * s < r < 7 * s
            elif glyph == 'bolt':
                hit = inside_triangle(cx, cy, (gx + 3 * s, gy - 8 * s), (gx - 5 * s, gy + 1 * s), (gx + 1 * s, gy + 1 * s)) or \
                    inside_triangle(cx, cy, (gx - 3 * s, gy + 8 * s), (gx + 5 * s, gy - 1 * s), (gx - 1 * s, gy - 1 * s))
            if hit and px[y][x][3]:
                px[y][x] = g
    return px


def image(size, px):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b''.join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(px) for p in row)
    stride = ((size + 31) // 32) * 4
    mask = b''
    for row in reversed(px):
        bits = bytearray(stride)
        for x, p in enumerate(row):
            if not p[3]:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + xor + mask


def ico(images):
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b''
    for size, data in images:
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        body += data
    return out + body


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, (colour, glyph) in KINDS.items():
        images = [(size, image(size, draw(size, colour, glyph))) for size in (32, 16)]
        with open(os.path.join(out, name + '.ico'), 'wb') as f:
            f.write(ico(images))


main()
