#!/usr/bin/env python3
"""Draws the running-border patterns into data/Image/liushui/, and the 64 x 32 test picture
data/Image/1.bmp that scan-type detection shows on a sign.

Each pattern gets four 24-bit BMP files named <name>1.bmp .. <name>4.bmp:
  1  the pattern as shown on the top edge: W x H, row 0 on the outer edge of the screen
  2  the pattern for the bottom edge: file 1 turned 180 degrees (W x H)
  3  the pattern for the right edge: file 1 turned 90 degrees clockwise (H x W)
  4  the pattern for the left edge: file 1 turned 90 degrees counter-clockwise (H x W)
Only pure LED colours are used (every channel 0 or 255): black, red, green and yellow.

Run from anywhere: python3 scripts/make-liushui.py
"""

import os
import struct
import sys

COLOURS = {
    ".": (0, 0, 0),
    "R": (255, 0, 0),
    "G": (0, 255, 0),
    "Y": (255, 255, 0),
}

# 5 x 7 letters for the text patterns.
FONT = {
    "W": ["R...R", "R...R", "R...R", "R.R.R", "R.R.R", "RR.RR", "R...R"],
    "I": ["RRRRR", "..R..", "..R..", "..R..", "..R..", "..R..", "RRRRR"],
    "N": ["R...R", "RR..R", "R.R.R", "R.R.R", "R..RR", "R...R", "R...R"],
    "C": [".RRR.", "R...R", "R....", "R....", "R....", "R...R", ".RRR."],
    "H": ["R...R", "R...R", "R...R", "RRRRR", "R...R", "R...R", "R...R"],
    "A": ["..R..", ".R.R.", "R...R", "R...R", "RRRRR", "R...R", "R...R"],
    "O": [".RRR.", "R...R", "R...R", "R...R", "R...R", "R...R", ".RRR."],
    "K": ["R...R", "R..R.", "R.R..", "RR...", "R.R..", "R..R.", "R...R"],
}


def text_pattern(word, colour):
    """The word in 5 x 7 letters, one blank column between letters and three after the word,
    on 8 rows (one blank row below)."""
    rows = ["" for _ in range(8)]
    for ch in word:
        glyph = FONT[ch]
        for r in range(8):
            cells = glyph[r] if r < 7 else "....."
            rows[r] += cells.replace("R", colour) + "."
    return [row + ".." for row in rows]


# Index order of the border combo; the index is what a program stores.
PATTERNS = [
    ("h1l1", ["R."]),
    ("h1l2", ["RR.."]),
    ("h1l4", ["RRRR...."]),
    ("h1l8", ["RRRRRRRR........"]),
    ("zx", ["RRRRRRR.",
            "RRRRRRR.",
            "RRR.RRRR",
            "RRR.RRRR"]),
    ("dzx", ["RRR.RRRR",
             "RRR.RRRR",
             "RRRRRRR.",
             "RRRRRRR."]),
    ("j1", ["RR......",
            ".RR.....",
            ".RR.....",
            "RR......"]),
    ("szs", ["RRRRRRR.GGGGGGG.",
             "RRRRRRR.GGGGGGG.",
             "RRR.RRRRGGG.GGGG",
             "RRR.RRRRGGG.GGGG"]),
    ("dsz", ["RRR.RRRRGGG.GGGG",
             "RRR.RRRRGGG.GGGG",
             "RRRRRRR.GGGGGGG.",
             "RRRRRRR.GGGGGGG."]),
    ("sjt", ["RR........GG....",
             ".RR......GG.....",
             ".RR......GG.....",
             "RR........GG...."]),
    ("3jt", ["RR..GG..YY..",
             ".RR..GG..YY.",
             ".RR..GG..YY.",
             "RR..GG..YY.."]),
    ("mh", ["...RR...",
            ".RRRRRR.",
            ".RRRRRR.",
            "RRRYYRRR",
            "RRRYYRRR",
            ".RRRRRR.",
            ".RRRRRR.",
            "...RR..."]),
    ("zsj", ["...RR...",
             "..RRRR..",
             ".RRRRRR.",
             "RRRRRRRR"]),
    ("dsj", ["RRRRRRRR",
             ".RRRRRR.",
             "..RRRR..",
             "...RR..."]),
    ("bl", ["RR......",
            "..R....R",
            "...R..R.",
            "....RR.."]),
    ("cq", ["RRRR....",
            "RRRR....",
            "RRRRRRRR",
            "RRRRRRRR"]),
    ("tq", ["..RRRR..",
            ".RRRRRR.",
            "RRR..RRR",
            "RR....RR",
            "RR....RR",
            "RRR..RRR",
            ".RRRRRR.",
            "..RRRR.."]),
    ("l", ["..YYYY..",
           ".Y....Y.",
           "Y.R..R.Y",
           "Y......Y",
           "Y.R..R.Y",
           "Y..RR..Y",
           ".Y....Y.",
           "..YYYY.."]),
    ("g", ["RRRRRRR.",
           "RRRRRRR.",
           "..RRR...",
           "..RRR...",
           "..RRR...",
           "..RRR...",
           "RRRRRRR.",
           "RRRRRRR."]),
    ("win", text_pattern("WIN", "R")),
    ("china", text_pattern("CHINA", "R")),
    ("ok", text_pattern("OK", "G")),
    ("lx", ["...RR...",
            "..RRRR..",
            ".RRRRRR.",
            "RRRRRRRR",
            "RRRRRRRR",
            ".RRRRRR.",
            "..RRRR..",
            "...RR..."]),
    ("yx", ["..RRRR..",
            ".RRRRRR.",
            "RRRRRRRR",
            "RRRRRRRR",
            "RRRRRRRR",
            "RRRRRRRR",
            ".RRRRRR.",
            "..RRRR.."]),
]


def bmp(pixels):
    """A bottom-up 24-bit BMP of pixels[row][col] = (r, g, b)."""
    height = len(pixels)
    width = len(pixels[0])
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        body += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 3780, 3780, 0, 0)
    return header + info + bytes(body)


def turned_180(p):
    return [list(reversed(row)) for row in reversed(p)]


def turned_clockwise(p):
    # pixel (c, r) of the result = p(x = r, y = h - 1 - c)
    h = len(p)
    w = len(p[0])
    return [[p[h - 1 - c][r] for c in range(h)] for r in range(w)]


def turned_counter_clockwise(p):
    # pixel (c, r) of the result = p(x = w - 1 - r, y = c)
    h = len(p)
    w = len(p[0])
    return [[p[c][w - 1 - r] for c in range(h)] for r in range(w)]


def test_picture():
    """64 x 32: a red frame, the four quarters' corners in red, green, yellow and red, a green
    diagonal and the word OK in yellow; every colour pure, so any wrong scan shows at once."""
    W, H = 64, 32
    p = [[COLOURS["."] for _ in range(W)] for _ in range(H)]
    for x in range(W):
        p[0][x] = p[H - 1][x] = COLOURS["R"]
    for y in range(H):
        p[y][0] = p[y][W - 1] = COLOURS["R"]
    for i in range(1, H - 1):
        p[i][i] = COLOURS["G"]
    corners = [(2, 2, "R"), (2, W - 10, "G"), (H - 10, 2, "Y"), (H - 10, W - 10, "R")]
    for top, left, c in corners:
        for y in range(top, top + 8):
            for x in range(left, left + 8):
                p[y][x] = COLOURS[c]
    for n, ch in enumerate("OK"):
        glyph = FONT[ch]
        for r in range(7):
            for c in range(5):
                if glyph[r][c] == "R":
                    p[12 + r][26 + n * 7 + c] = COLOURS["Y"]
    return p


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "data", "Image", "liushui")
    os.makedirs(out, exist_ok=True)
    for name, rows in PATTERNS:
        width = len(rows[0])
        if any(len(r) != width for r in rows):
            sys.exit(f"pattern {name}: rows of different length")
        p = [[COLOURS[c] for c in row] for row in rows]
        files = [p, turned_180(p), turned_clockwise(p), turned_counter_clockwise(p)]
        for i, pixels in enumerate(files, start=1):
            with open(os.path.join(out, f"{name}{i}.bmp"), "wb") as f:
                f.write(bmp(pixels))
    print(f"{len(PATTERNS)} patterns written to {out}")
    with open(os.path.join(root, "data", "Image", "1.bmp"), "wb") as f:
        f.write(bmp(test_picture()))


if __name__ == "__main__":
    main()
