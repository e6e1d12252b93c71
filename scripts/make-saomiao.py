#!/usr/bin/env python3
"""Writes data/Configuration Files/saomiao.ini, the scan variants that the quick-start wizard walks
through on a sign while the user watches for the test picture to look right.

The values are stand-ins: 34 sections in the wizard's order (Scan161; Scan81..Scan85;
Scan41..Scan412; Scan21..Scan26; Scan11..Scan110), every one with ScanLines 4 and the ScanPlay of
its family (4, 3, 2, 1, 0 for the 1/16, 1/8, 1/4, 1/2 and static scans), and the family's
combinations of the fold ("move" 0..2: 4, 8 or 16 columns), the wiring ("snap" 0/1: snake from the
top or from the bottom) and the ABCD decoding mode ("CodingType" 0..2), each described in "beizhu"
in the words of the fixed boards. The file is GBK text with CR LF line ends, as the program reads it.

Run from anywhere: python3 scripts/make-saomiao.py
"""

import itertools
import os

FAMILIES = [
    # prefix, count, ScanPlay, name
    ("Scan16", 1, 4, "1/16扫"),
    ("Scan8", 5, 3, "1/8扫"),
    ("Scan4", 12, 2, "1/4扫"),
    ("Scan2", 6, 1, "1/2扫"),
    ("Scan1", 10, 0, "静态扫描"),
]
CODING = ["", " 138译码", " 直通译码"]


def variants(count):
    # Fold first, then the wiring, then the decoding mode: the common boards come first.
    combos = itertools.product(range(3), (1, 0), (1, 2, 0))
    order = sorted(combos, key=lambda c: (c[2], c[0] != 1, c[1] == 0, c[0]))
    return order[:count]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    lines = []
    for prefix, count, play, name in FAMILIES:
        for n, (move, snap, coding) in enumerate(variants(count), start=1):
            folds = 4 << move
            wiring = "下蛇形" if snap else "上蛇形"
            note = f"{name} 每区16行 {wiring} {folds}列折行{CODING[coding]} "
            lines += [
                f"[{prefix}{n}]",
                f"beizhu={note}",
                "ScanLines=4",
                f"ScanPlay={play}",
                f"move={move}",
                f"snap={snap}",
                f"CodingType={coding}",
                "",
            ]
    path = os.path.join(root, "data", "Configuration Files", "saomiao.ini")
    with open(path, "wb") as out:
        out.write("\r\n".join(lines).encode("gbk"))


if __name__ == "__main__":
    main()
