#!/usr/bin/env python3
"""Draws the pictures of the player's default skin and puts them, with the
skin document, into the given folder. Magenta (255, 0, 255) is the skin's key
colour: those pixels are cut out of the window or left transparent."""
import os
import shutil
import struct
import sys

import skin_font

KEY = (255, 0, 255)
TOP = (43, 47, 54)
BOTTOM = (28, 31, 36)
LINE = (60, 66, 76)
ICON = (216, 221, 227)
ACCENT = (60, 141, 222)
CORNER = 6


def write_bmp(path, width, height, pixel):
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (stride - width * 3)
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def outside_corner(x, y, cx, cy, r=CORNER):
    """True for a pixel outside the quarter circle of radius r centred at (cx, cy)."""
    return (x - cx) ** 2 + (y - cy) ** 2 > r * r


def bar(width, height, corners):
    """A gradient bar; corners names which of its corners are rounded (tl, tr, bl, br)."""
    def pixel(x, y):
        r = CORNER
        if "tl" in corners and x < r and y < r and outside_corner(x, y, r, r):
            return KEY
        if "bl" in corners and x < r and y >= height - r and outside_corner(x, y, r, height - 1 - r):
            return KEY
        if y == 0 or y == height - 1:
            return LINE
        return mix(TOP, BOTTOM, y / max(1, height - 1))
    return pixel


def corner(kind):
    """The right-hand corners, a static laid at the window's right edge."""
    def pixel(x, y):
        cx = -1
        cy = CORNER if kind == "tr" else -1
        if outside_corner(x, y, cx, cy):
            return KEY
        return mix(TOP, BOTTOM, 0.2 if kind == "tr" else 0.8)
    return pixel


def button_strip(size, icon):
    """Four frames: normal, hover, pressed, disabled."""
    faces = [(52, 57, 66), (70, 77, 89), (34, 37, 43), (44, 47, 53)]
    inks = [ICON, (255, 255, 255), ACCENT, (110, 114, 120)]

    def pixel(x, y):
        frame, fx = divmod(x, size)
        r = 4
        for cx, cy in ((r, r), (size - 1 - r, r), (r, size - 1 - r), (size - 1 - r, size - 1 - r)):
            if (fx < r or fx > size - 1 - r) and (y < r or y > size - 1 - r):
                if abs(fx - cx) <= r and abs(y - cy) <= r and outside_corner(fx, y, cx, cy, r):
                    return KEY
        shift = 1 if frame == 2 else 0
        if icon(fx - shift, y - shift, size):
            return inks[frame]
        return faces[frame]
    return pixel


def play_icon(x, y, s):
    c = s / 2
    return s * 0.33 <= x <= s * 0.72 and abs(y - c) <= (x - s * 0.33) * -0.75 + s * 0.3


def stop_icon(x, y, s):
    return s * 0.3 <= x < s * 0.7 and s * 0.3 <= y < s * 0.7


def pause_icon(x, y, s):
    return s * 0.3 <= y < s * 0.7 and (s * 0.3 <= x < s * 0.43 or s * 0.57 <= x < s * 0.7)


def prev_icon(x, y, s):
    c = s / 2
    return (s * 0.28 <= x < s * 0.36 and abs(y - c) < s * 0.22) or (
        s * 0.36 <= x <= s * 0.7 and abs(y - c) <= (x - s * 0.36) * 0.65)


def next_icon(x, y, s):
    return prev_icon(s - 1 - x, y, s)


def open_icon(x, y, s):
    c = s / 2
    return (s * 0.28 <= x < s * 0.72 and s * 0.62 <= y < s * 0.7) or (
        s * 0.3 <= y < s * 0.56 and abs(x - c) <= (y - s * 0.3) * 0.9)


def panel_icon(x, y, s):
    """Three slider lines: the control box."""
    rows = (s * 0.32, s * 0.5, s * 0.68)
    return s * 0.28 <= x < s * 0.72 and any(abs(y - r) < 1 for r in rows)


def minimize_icon(x, y, s):
    return s * 0.3 <= x < s * 0.7 and s * 0.62 <= y < s * 0.72


def maximize_icon(x, y, s):
    inside = s * 0.3 <= x < s * 0.7 and s * 0.3 <= y < s * 0.7
    hollow = s * 0.38 <= x < s * 0.62 and s * 0.42 <= y < s * 0.62
    return inside and not hollow


def close_icon(x, y, s):
    inside = s * 0.3 <= x < s * 0.7 and s * 0.3 <= y < s * 0.7
    return inside and (abs(x - y) < 1.5 or abs(x + y - (s - 1)) < 1.5)


def speaker_icon(x, y, s):
    c = s / 2
    return (s * 0.25 <= x < s * 0.4 and abs(y - c) < s * 0.12) or (
        s * 0.4 <= x < s * 0.62 and abs(y - c) <= (x - s * 0.4) * 0.9 + s * 0.12)


def mute_strip(size):
    """A check button: normal, hover, set (muted: struck through) and disabled
    frames; a set check button shows its third frame."""
    plain = button_strip(size, speaker_icon)

    def pixel(x, y):
        frame, fx = divmod(x, size)
        colour = plain(x, y)
        if frame == 2 and colour != KEY and abs(fx - y) < 1.5 and size * 0.2 < fx < size * 0.8:
            return (222, 80, 70)
        return colour
    return pixel


def check_strip(size, icon):
    """A check button: normal, hover, set (lit) and disabled frames."""
    plain = button_strip(size, icon)

    def pixel(x, y):
        frame, fx = divmod(x, size)
        if frame != 2:
            return plain(x, y)
        colour = plain(x, y)
        if colour == KEY:
            return KEY
        return ACCENT if icon(fx, y, size) else (52, 57, 66)
    return pixel


def add_icon(x, y, s):
    c = (s - 1) / 2
    return (abs(x - c) < 1.5 and s * 0.28 <= y <= s * 0.72) or (abs(y - c) < 1.5 and s * 0.28 <= x <= s * 0.72)


def delete_icon(x, y, s):
    c = (s - 1) / 2
    return abs(y - c) < 1.5 and s * 0.28 <= x <= s * 0.72


def sort_icon(x, y, s):
    rows = (0.32, 0.48, 0.64)
    widths = (0.44, 0.32, 0.2)
    return any(abs(y - s * r) < 1 and s * 0.28 <= x <= s * (0.28 + w) for r, w in zip(rows, widths))


def save_icon(x, y, s):
    outer = s * 0.28 <= x < s * 0.72 and s * 0.28 <= y < s * 0.72
    window = s * 0.38 <= x < s * 0.62 and s * 0.28 <= y < s * 0.44
    label = s * 0.36 <= x < s * 0.64 and s * 0.54 <= y < s * 0.66
    return outer and not window and not label


def repeat_icon(x, y, s):
    c = (s - 1) / 2
    d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
    ring = s * 0.17 <= d <= s * 0.26
    gap = x > c and abs(y - c) < s * 0.08
    arrow = c < x <= c + s * 0.2 and c - s * 0.16 <= y < c and y - (c - s * 0.16) <= (x - c)
    return (ring and not gap) or arrow


def random_icon(x, y, s):
    inside = s * 0.28 <= x <= s * 0.72 and s * 0.3 <= y <= s * 0.7
    return inside and (abs(x - y) < 1.2 or abs(x + y - (s - 1)) < 1.2)


def logo(width, height):
    """The idle page's picture: a disc with a play mark on the window's dark colour."""
    cx, cy, r = (width - 1) / 2, (height - 1) / 2, min(width, height) * 0.36

    def pixel(x, y):
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if d2 > r * r:
            return BOTTOM
        if d2 > (r - 4) ** 2:
            return ACCENT
        rx, ry = x - cx, y - cy
        if -r * 0.3 <= rx <= r * 0.45 and abs(ry) <= (r * 0.45 - rx) * 0.6:
            return (235, 238, 242)
        return mix(BOTTOM, ACCENT, 0.25)
    return pixel


def track(width, height, colour):
    def pixel(x, y):
        if y in (0, height - 1):
            return mix(colour, BOTTOM, 0.5)
        return colour
    return pixel


def thumb_strip(width, height):
    def pixel(x, y):
        frame, fx = divmod(x, width)
        cx, cy, r = (width - 1) / 2, (height - 1) / 2, min(width, height) / 2
        if (fx - cx) ** 2 + (y - cy) ** 2 > r * r:
            return KEY
        return (235, 238, 242) if frame == 0 else (255, 255, 255)
    return pixel


# Seven-segment cells for "0123456789:".
SEGMENTS = {
    "0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg",
    "5": "acdfg", "6": "acdefg", "7": "abc", "8": "abcdefg", "9": "abcdfg",
}


def digit_strip(cell, height):
    units = "0123456789:"

    def lit(ch, x, y):
        if ch == ":":
            return x in (3, 4) and y in (4, 5, 9, 10)
        seg = SEGMENTS[ch]
        w, m, b = cell - 2, height // 2, height - 2
        on = False
        on |= "a" in seg and y == 1 and 2 <= x <= w - 1
        on |= "g" in seg and y == m and 2 <= x <= w - 1
        on |= "d" in seg and y == b and 2 <= x <= w - 1
        on |= "f" in seg and x == 1 and 2 <= y <= m - 1
        on |= "b" in seg and x == w and 2 <= y <= m - 1
        on |= "e" in seg and x == 1 and m + 1 <= y <= b - 1
        on |= "c" in seg and x == w and m + 1 <= y <= b - 1
        return on

    def pixel(x, y):
        index, fx = divmod(x, cell)
        return (170, 210, 250) if lit(units[index], fx, y) else KEY
    return pixel


def labelled_strip(width, height, text, check):
    """Four frames of a button that carries its label: normal, hover, pressed
    (for a check button: set) and disabled. Check buttons draw no text of
    their own and push buttons none over a picture, so the label is drawn
    here, in an ink that stands out from each frame's face."""
    faces = [(52, 57, 66), (70, 77, 89), (40, 100, 165) if check else (34, 37, 43), (40, 43, 49)]
    inks = [ICON, (255, 255, 255), (255, 255, 255), (120, 124, 130)]
    dots = skin_font.ink(text)
    left = (width - skin_font.text_width(text)) // 2
    top = (height - 7) // 2

    def pixel(x, y):
        frame, fx = divmod(x, width)
        if (fx in (0, width - 1)) and (y in (0, height - 1)):
            return KEY
        if y in (0, height - 1) or fx in (0, width - 1):
            return LINE
        shift = 1 if frame == 2 and not check else 0
        if (fx - left - shift, y - top - shift) in dots:
            return inks[frame]
        return faces[frame]
    return pixel


def caption(text, colour):
    """A label on the key colour, so the bar behind it shows around the ink."""
    dots = skin_font.ink(text)

    def pixel(x, y):
        return colour if (x, y - 2) in dots else KEY
    return pixel, skin_font.text_width(text), skin_font.HEIGHT + 2


def blank(x, y):
    return KEY


# The control box's buttons and check buttons with the label each carries:
# picture, label, check button or not, frame width.
CONTROL_BOX_LABELS = [
    ("tab_video.bmp", "Video", True, 64), ("tab_audio.bmp", "Audio", True, 64),
    ("tab_subtitle.bmp", "Subtitle", True, 64), ("tab_playback.bmp", "Playback", True, 64),
    ("btn_reset.bmp", "Reset", False, 72), ("btn_capture.bmp", "Capture", False, 72),
    ("btn_ratio.bmp", "Ratio", False, 72),
    ("chk_smooth.bmp", "Smooth", True, 72), ("chk_sharpen.bmp", "Sharpen", True, 72),
    ("chk_deblock.bmp", "Deblock", True, 72), ("chk_denoise.bmp", "Denoise", True, 72),
    ("chk_noise.bmp", "Noise", True, 72), ("chk_deinterlace.bmp", "Deinterlace", True, 72),
    ("chk_levels.bmp", "Levels", True, 72), ("chk_equalizer.bmp", "Equalizer", True, 72),
    ("btn_presets.bmp", "Presets", False, 72), ("btn_flat.bmp", "Flat", False, 72),
    ("btn_manage.bmp", "Manage", False, 72),
    ("btn_size_up.bmp", "Size +", False, 72), ("btn_size_down.bmp", "Size -", False, 72),
    ("btn_size_reset.bmp", "Size 0", False, 72),
    ("btn_up.bmp", "Up", False, 72), ("btn_down.bmp", "Down", False, 72), ("btn_left.bmp", "Left", False, 72),
    ("btn_right.bmp", "Right", False, 72), ("btn_centre.bmp", "Centre", False, 72),
    ("btn_earlier.bmp", "Earlier", False, 72), ("btn_later.bmp", "Later", False, 72),
    ("btn_on_time.bmp", "On time", False, 72), ("btn_charset.bmp", "Charset", False, 72),
    ("btn_back_far.bmp", "<<", False, 72), ("btn_back.bmp", "<", False, 72),
    ("btn_forward.bmp", ">", False, 72), ("btn_forward_far.bmp", ">>", False, 72),
    ("btn_slower.bmp", "Slower", False, 72), ("btn_normal.bmp", "Normal", False, 72),
    ("btn_faster.bmp", "Faster", False, 72),
    ("btn_set_a.bmp", "Set A", False, 72), ("btn_set_b.bmp", "Set B", False, 72),
    ("btn_clear_ab.bmp", "Clear A-B", False, 72),
]

CONTROL_BOX = {
    "menu.bmp": (316, 26, bar(316, 26, "")),
    "panel.bmp": (316, 158, bar(316, 158, "")),
    "close.bmp": (72, 18, button_strip(18, close_icon)),
    "track_back.bmp": (320, 8, track(320, 8, (62, 68, 78))),
    "track_active.bmp": (320, 8, track(320, 8, ACCENT)),
    "thumb.bmp": (24, 12, thumb_strip(12, 12)),
    "vtrack_back.bmp": (6, 56, track(6, 56, (62, 68, 78))),
    "vtrack_active.bmp": (6, 56, track(6, 56, ACCENT)),
    "vthumb.bmp": (20, 6, thumb_strip(10, 6)),
    # Text statics: the panel draws their text over these clear pictures,
    # which also give the statics their size.
    "label.bmp": (70, 14, blank),
    "label_short.bmp": (20, 14, blank),
    "label_time.bmp": (100, 14, blank),
}
for _name, _text, _check, _width in CONTROL_BOX_LABELS:
    CONTROL_BOX[_name] = (_width * 4, 18, labelled_strip(_width, 18, _text, _check))


def main(out, document, control_box=None):
    os.makedirs(out, exist_ok=True)
    pictures = {
        "top.bmp": (1920, 24, bar(1920, 24, "tl")),
        "corner_tr.bmp": (CORNER, CORNER, corner("tr")),
        "control.bmp": (1920, 52, bar(1920, 52, "bl")),
        "corner_br.bmp": (CORNER, CORNER, corner("br")),
        "btn_play.bmp": (96, 24, button_strip(24, play_icon)),
        "btn_pause.bmp": (96, 24, button_strip(24, pause_icon)),
        "btn_stop.bmp": (96, 24, button_strip(24, stop_icon)),
        "btn_prev.bmp": (96, 24, button_strip(24, prev_icon)),
        "btn_next.bmp": (96, 24, button_strip(24, next_icon)),
        "btn_open.bmp": (96, 24, button_strip(24, open_icon)),
        "btn_panel.bmp": (96, 24, button_strip(24, panel_icon)),
        "btn_min.bmp": (72, 18, button_strip(18, minimize_icon)),
        "btn_max.bmp": (72, 18, button_strip(18, maximize_icon)),
        "btn_close.bmp": (72, 18, button_strip(18, close_icon)),
        "mute.bmp": (96, 24, mute_strip(24)),
        "seek_back.bmp": (600, 8, track(600, 8, (62, 68, 78))),
        "seek_active.bmp": (600, 8, track(600, 8, ACCENT)),
        "thumb.bmp": (24, 12, thumb_strip(12, 12)),
        "volume_back.bmp": (100, 8, track(100, 8, (62, 68, 78))),
        "volume_active.bmp": (100, 8, track(100, 8, ACCENT)),
        "digits.bmp": (88, 14, digit_strip(8, 14)),
    }
    pictures["logo.bmp"] = (240, 160, logo(240, 160))
    for name, (w, h, pixel) in pictures.items():
        write_bmp(os.path.join(out, name), w, h, pixel)
    # The playlist window's part.
    playlist = os.path.join(out, "pl")
    os.makedirs(playlist, exist_ok=True)
    parts = {
        "pl_top.bmp": (1920, 24, bar(1920, 24, "tl")),
        "pl_bottom.bmp": (1920, 32, bar(1920, 32, "bl")),
        "corner_tr.bmp": pictures["corner_tr.bmp"],
        "corner_br.bmp": pictures["corner_br.bmp"],
        "btn_close.bmp": pictures["btn_close.bmp"],
        "btn_add.bmp": (96, 24, button_strip(24, add_icon)),
        "btn_delete.bmp": (96, 24, button_strip(24, delete_icon)),
        "btn_sort.bmp": (96, 24, button_strip(24, sort_icon)),
        "btn_save.bmp": (96, 24, button_strip(24, save_icon)),
        "chk_repeat.bmp": (96, 24, check_strip(24, repeat_icon)),
        "chk_random.bmp": (96, 24, check_strip(24, random_icon)),
    }
    # The playlist draws no text over a picture: its title is a picture.
    title, width, height = caption("Play List", ICON)
    parts["title.bmp"] = (width, height, title)
    for name, (w, h, pixel) in parts.items():
        write_bmp(os.path.join(playlist, name), w, h, pixel)
    shutil.copyfile(document, os.path.join(out, "skin.xml"))
    shutil.copyfile(os.path.join(os.path.dirname(document), "pl", "skin.xml"), os.path.join(playlist, "skin.xml"))
    if control_box:
        # The control box's own document and pictures, in "cp".
        cp = os.path.join(out, "cp")
        os.makedirs(cp, exist_ok=True)
        for name, (w, h, pixel) in CONTROL_BOX.items():
            write_bmp(os.path.join(cp, name), w, h, pixel)
        shutil.copyfile(control_box, os.path.join(cp, "skin.xml"))


if __name__ == "__main__":
    main(*sys.argv[1:4])
