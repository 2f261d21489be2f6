#!/usr/bin/python3
"""Write a drawing of many layers and a mapping table (.csv) for the table
benchmark.

    make_table_drawing.py OUT.dxf TABLE.csv --layers L --mapped M --patterns P

The drawing has L layers L0001, L0002, ... (and the block definitions of the
translation benchmark's skeleton, make_translate_drawing.py). The table maps
M of them by name to targets STD-0001 ... (four sources each), each row with
the target's colour, linetype, lineweight, transparency and description, and
then holds P patterns *Z1, *Z2, ... that match no layer, so that each is
tried on every layer the names leave.
"""

import argparse
import csv
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_translate_drawing import build_skeleton, layer_names  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("drawing")
    ap.add_argument("table")
    ap.add_argument("--layers", type=int, default=20000)
    ap.add_argument("--mapped", type=int, default=0)
    ap.add_argument("--patterns", type=int, default=0)
    a = ap.parse_args()
    text, _, _, _ = build_skeleton(a.layers, 1, random.Random(7))
    with open(a.drawing, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    names = layer_names(a.layers)[:a.mapped]
    with open(a.table, "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f, lineterminator="\r\n")
        w.writerow(["source", "target", "colour", "linetype", "lineweight", "transparency", "plotstyle",
                    "description"])
        for i, name in enumerate(names):
            t = i // 4
            w.writerow([name, "STD-%04d" % (t + 1), 1 + t % 255, "Continuous", [13, 25, 50][t % 3], t % 5 * 10, "",
                        "Target %d, from the table" % (t + 1)])
        for p in range(a.patterns):
            w.writerow(["*Z%d" % (p + 1), "STD-P%04d" % (p + 1), 3, "", "", "", "", ""])


if __name__ == "__main__":
    main()
