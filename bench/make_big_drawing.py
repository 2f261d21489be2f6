#!/usr/bin/python3
"""Writes a drawing past 4 GiB: the host's default drawing with a section of comments
(which the host keeps as text) of the given size before its ENTITIES, and LINE entities
on layers L0..L9 after it, so that every entity stands past 4 GiB.

usage: make_big_drawing.py BASE.dxf OUT.dxf --gib X [--entities N]

BASE.dxf is the default drawing as the host saves it (brimlo -o BASE.dxf). The header's
seed is set above every handle, so that the host saves the drawing unchanged.
"""
import argparse

LINE = 65000  # a comment line, below the host's limit of 65536


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("base")
    ap.add_argument("out")
    ap.add_argument("--gib", type=float, default=4.5)
    ap.add_argument("--entities", type=int, default=10000)
    a = ap.parse_args()
    text = open(a.base, encoding="utf-8").read()
    first = 0x1000
    seed = format(first + a.entities, "X")
    text = text.replace("$HANDSEED\n  5\n2C\n", f"$HANDSEED\n  5\n{seed}\n")
    layers = "".join(
        f"  0\nLAYER\n  5\n{format(0x100 + i, 'X')}\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n"
        f"  2\nL{i}\n 70\n0\n 62\n{i + 1}\n  6\nContinuous\n390\n13\n" for i in range(10))
    text = text.replace("  0\nENDTAB\n  0\nTABLE\n  2\nSTYLE\n", layers + "  0\nENDTAB\n  0\nTABLE\n  2\nSTYLE\n")
    head, tail = text.split("  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n")
    with open(a.out, "w", encoding="utf-8", newline="\n") as out:
        out.write(head)
        out.write("  0\nSECTION\n  2\nBIGCOMMENTS\n")
        line = "999\n" + "x" * LINE + "\n"
        for _ in range(int(a.gib * (1 << 30)) // len(line) + 1):
            out.write(line)
        out.write("  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n")
        for i in range(a.entities):
            out.write(f"  0\nLINE\n  5\n{format(first + i, 'X')}\n330\n17\n100\nAcDbEntity\n  8\nL{i % 10}\n"
                      f"100\nAcDbLine\n 10\n{i}.0\n 20\n0.0\n 30\n0.0\n 11\n{i}.0\n 21\n1.0\n 31\n0.0\n")
        out.write("  0\nENDSEC\n")
        out.write(tail)


if __name__ == "__main__":
    main()
