#!/usr/bin/env python3
"""Draws the pictures of the common controls into a folder:
notifier.bmp (201 x 116, the notice popup's skin), close_pressed.bmp,
close_normal.bmp and close_hover.bmp (13 x 13, the notice's close button, magenta
around the disc), check_boxes.bmp (52 x 13: unchecked, checked and the greyed
pair), hand.cur (32 x 32, the hover cursor of the bitmap buttons) and
program.ico (32 x 32, the program's icon: a play sign on a disc)."""
import struct
import sys

KEY = (255, 0, 255)
WHITE = (255, 255, 255)


def bitmap_file(width, height, colour_at):
    """A bottom-up 24-bit BMP file; colour_at(x, y) gives (r, g, b)."""
    stride = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in reversed(range(height)):
        line = bytearray()
        for x in range(width):
            r, g, b = colour_at(x, y)
            line += bytes((b, g, r))
        pixels += line.ljust(stride, b"\0")
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    head = b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + bytes(pixels)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def notifier(x, y):
    if x in (0, 200) or y in (0, 115):
        return (40, 60, 110)
    if y < 28:  # title band
        return mix((70, 110, 190), (40, 70, 150), y / 28)
    return mix((30, 50, 100), (15, 25, 60), (y - 28) / 88)


def close_button(face, cross):
    def draw(x, y):
        d = ((x - 6) ** 2 + (y - 6) ** 2) ** 0.5
        if d > 6.4:
            return KEY
        if 3 <= x <= 9 and (x == y or x + y == 12):
            return cross
        return face
    return draw


def check_box(x, y):
    cell, u = divmod(x, 13)
    greyed = cell >= 2
    checked = cell % 2 == 1
    if u in (0, 12) or y in (0, 12):
        return (160, 160, 160) if greyed else (28, 81, 128)
    if checked and ((u + 1 == y and 3 <= u <= 5) or (u + y == 12 and 5 <= u <= 9 and y >= 3)):
        return (150, 150, 150) if greyed else (33, 33, 33)
    if u in (1, 11) or y in (1, 11):
        return (230, 230, 230) if greyed else (245, 245, 245)
    return (235, 235, 235) if greyed else WHITE


# A pointing hand, 32 x 32: "#" black outline, "." white fill; hot spot at the fingertip.
HAND = [
    "     ##",
    "    #..#",
    "    #..#",
    "    #..#",
    "    #..###",
    "    #..#..###",
    "    #..#..#..##",
    " ## #..#..#..#.#",
    "#..##........#.#",
    "#...#..........#",
    " #..#..........#",
    "  #.#..........#",
    "  #............#",
    "   #...........#",
    "   #..........#",
    "    #.........#",
    "    #........#",
    "     #.......#",
    "     ########",
]
HAND_HOTSPOT = (6, 0)


def cursor_file():
    size = 32
    stride = 4
    xor_rows, and_rows = [], []
    for y in range(size):
        line = HAND[y] if y < len(HAND) else ""
        xor_bits = and_bits = 0
        for x in range(size):
            c = line[x] if x < len(line) else " "
            bit = 1 << (31 - x)
            if c == ".":
                xor_bits |= bit  # white
            elif c != "#":
                and_bits |= bit  # transparent
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = (struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, stride * size * 2, 0, 0, 2, 0)
             + palette + b"".join(reversed(xor_rows)) + b"".join(reversed(and_rows)))
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, HAND_HOTSPOT[0], HAND_HOTSPOT[1], len(image), 6 + 16)
    return header + entry + image


def icon_file():
    """32 x 32, 32 bits with alpha; pixels outside the disc are transparent."""
    size = 32
    rows, and_rows = [], []
    for y in range(size):
        line = bytearray()
        mask = 0
        for x in range(size):
            d = ((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5
            if d > 15:
                line += bytes((0, 0, 0, 0))
                mask |= 1 << (31 - x)
                continue
            # The play sign: a triangle pointing right.
            inside = 11 <= x <= 23 and abs(y - 15.5) <= (23 - x) * 0.6
            r, g, b = WHITE if inside else mix((255, 68, 14), (190, 40, 8), y / size)
            line += bytes((b, g, r, 255))
        rows.append(bytes(line))
        and_rows.append(struct.pack(">I", mask))
    image = (struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, size * size * 4 + size * 4, 0, 0, 0, 0)
             + b"".join(reversed(rows)) + b"".join(reversed(and_rows)))
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    return header + entry + image


def main(folder):
    files = {
        "notifier.bmp": bitmap_file(201, 116, notifier),
        "close_normal.bmp": bitmap_file(13, 13, close_button((120, 120, 130), WHITE)),
        "close_hover.bmp": bitmap_file(13, 13, close_button((200, 60, 60), WHITE)),
        "close_pressed.bmp": bitmap_file(13, 13, close_button((130, 30, 30), (230, 230, 230))),
        "check_boxes.bmp": bitmap_file(52, 13, check_box),
        "hand.cur": cursor_file(),
        "program.ico": icon_file(),
    }
    for name, data in files.items():
        with open(f"{folder}/{name}", "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
