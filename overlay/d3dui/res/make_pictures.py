#!/usr/bin/env python3
"""Writes the toolkit's built-in pictures: the check mark, the cursor strip
(five 16 x 16 cells: arrow, west-east, north-south, north-west to south-east,
north-east to south-west) and the two icons of the file dialog."""
import struct
import sys

MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


def bmp24(width, height, pixel):
    stride = (width * 3 + 3) & ~3
    rows = b""
    for y in range(height - 1, -1, -1):
        row = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(width)))
        rows += row + b"\0" * (stride - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(rows), 0, 0, 54) + header + rows


def check_mark(x, y):
    on = {(1, 3), (1, 4), (2, 4), (2, 5), (3, 5), (3, 6), (4, 4), (4, 5), (5, 3), (5, 4), (6, 2), (6, 3), (7, 1), (7, 2)}
    return BLACK if (x, y) in on else MAGENTA


def arrow(x, y):
    if x > y or y > 12 or x > 8:
        return MAGENTA
    return BLACK if x == 0 or x == y or y == 12 else WHITE


def double_arrow(u, v):
    """A double arrow along u (0..15) at the cross position v."""
    d = abs(v - 7.5)
    head = min(u, 15 - u)
    if head < 4:
        return BLACK if d <= head + 0.5 else None
    return BLACK if d <= 1 else None


def cursor_cell(shape, x, y):
    if shape == 0:
        return arrow(x, y)
    if shape == 1:
        c = double_arrow(x, y)
    elif shape == 2:
        c = double_arrow(y, x)
    elif shape == 3:
        c = double_arrow((x + y) // 2, 7.5 + (x - y) / 1.5)
    else:
        c = double_arrow((x + 15 - y) // 2, 7.5 + (x - (15 - y)) / 1.5)
    return c or MAGENTA


def cursors(x, y):
    return cursor_cell(x // 16, x % 16, y)


def icon(colour):
    images = []
    for size in (16, 32):
        xor = b""
        for y in range(size - 1, -1, -1):
            for x in range(size):
                edge = x in (0, size - 1) or y in (0, size - 1)
                r, g, b = BLACK if edge else colour
                xor += bytes((b, g, r, 255))
        mask_stride = ((size + 31) // 32) * 4
        mask = b"\0" * (mask_stride * size)
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((size, header + xor + mask))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def main(folder):
    files = {
        "check.bmp": bmp24(8, 8, check_mark),
        "cursors.bmp": bmp24(80, 16, cursors),
        "folder_icon.ico": icon((230, 190, 60)),
        "drive_icon.ico": icon((120, 120, 200)),
    }
    for name, data in files.items():
        with open(f"{folder}/{name}", "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
