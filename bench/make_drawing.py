#!/usr/bin/python3
"""Write a large DXF R2018 (AC1032) drawing for benchmarking.

    make_drawing.py OUT.dxf [--entities N] [--layers L] [--seed S]

N counts the top-level model space entities (an INSERT counts as one; its
ATTRIBs and SEQEND come on top).  The mix is LINE, CIRCLE, TEXT, LWPOLYLINE
and INSERT with ATTRIBs of two blocks, with ACI colours, true colours,
lineweights and linetypes spread over L layers named L0001, L0002, ...

ezdxf builds only a small skeleton document (header, tables, blocks,
objects); the entities are written as DXF text straight into its ENTITIES
section, with handles taken from $HANDSEED upwards, and $HANDSEED is moved
past the last one.  That keeps a million entities to seconds.
"""

import argparse
import io
import random
import sys
import time

import ezdxf

LINETYPES = ["CENTER", "DASHED", "PHANTOM", "DASHDOT", "DOT", "DIVIDE",
             "CENTER2", "DASHED2", "DOT2"]
LINEWEIGHTS = [0, 13, 25, 35, 50, 70, 100]
EXTENT = 10000.0          # drawing area is EXTENT x EXTENT units
CHUNK = 20000             # text pieces per write


def build_skeleton(layers):
    """Return (text up to the ENTITIES content, text after it, first free
    handle, model space block record handle, usable linetype names)."""
    doc = ezdxf.new("R2018", setup=["linetypes"])
    known = {lt.dxf.name for lt in doc.linetypes}
    rng = random.Random(1)
    for i in range(1, layers + 1):
        attribs = {"color": 1 + (i - 1) % 255}
        if i % 3 == 0:
            lt = LINETYPES[i % len(LINETYPES)]
            if lt in known:
                attribs["linetype"] = lt
        if i % 7 == 0:
            attribs["lineweight"] = LINEWEIGHTS[i % len(LINEWEIGHTS)]
        layer = doc.layers.add("L%04d" % i, **attribs)
        if i % 5 == 0:
            layer.rgb = (rng.randrange(256), rng.randrange(256), rng.randrange(256))

    door = doc.blocks.new("DOOR", base_point=(0, 0))
    door.add_line((0, 0), (0, 1))
    door.add_arc((0, 0), 1, 0, 90)
    door.add_lwpolyline([(0, 0), (1, 0), (1, 0.05), (0, 0.05)], close=True)
    door.add_attdef("MARK", (0.2, 0.2), dxfattribs={"height": 0.15})

    title = doc.blocks.new("TITLE", base_point=(0, 0))
    title.add_lwpolyline([(0, 0), (4, 0), (4, 1), (0, 1)], close=True)
    title.add_line((0, 0.5), (4, 0.5))
    title.add_circle((3.5, 0.75), 0.2, dxfattribs={"color": 1})
    title.add_attdef("NAME", (0.1, 0.6), dxfattribs={"height": 0.25})
    title.add_attdef("NUMBER", (0.1, 0.1), dxfattribs={"height": 0.25})

    doc.header["$EXTMIN"] = (0, 0, 0)
    doc.header["$EXTMAX"] = (EXTENT, EXTENT, 0)

    buf = io.StringIO()
    doc.write(buf)
    text = buf.getvalue()
    marker = "  0\nSECTION\n  2\nENTITIES\n"
    start = text.index(marker) + len(marker)
    end = text.index("  0\nENDSEC\n", start)
    if text[start:end].strip():
        raise RuntimeError("skeleton model space is not empty")
    seed = int(doc.header["$HANDSEED"], 16)
    owner = doc.modelspace().block_record_handle
    return text[:start], text[end:], seed, owner, [lt for lt in LINETYPES if lt in known]


def style_variants(rng, linetypes, count=97, transparency=False):
    """Precomputed optional AcDbEntity tails: linetype 6, colour 62,
    lineweight 370, true colour 420 and, when asked, transparency 440 (the
    order ezdxf writes them in)."""
    out = []
    for k in range(count):
        s = ""
        if k % 4 == 1:
            s += "  6\n%s\n" % linetypes[k % len(linetypes)]
        if k % 3 == 1:
            s += " 62\n%d\n" % (1 + k * 37 % 255)
        if k % 5 == 2:
            s += "370\n%d\n" % LINEWEIGHTS[k % len(LINEWEIGHTS)]
        if k % 6 == 3:
            s += "420\n%d\n" % rng.randrange(1 << 24)
        if transparency and k % 7 == 4:
            s += "440\n%d\n" % (0x02000000 | rng.randrange(256))
        out.append(s)
    return out


HEAD = "  0\n%s\n  5\n%X\n330\n%s\n100\nAcDbEntity\n  8\n%s\n%s"

LINE = ("100\nAcDbLine\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n"
        " 11\n%.4f\n 21\n%.4f\n 31\n0.0\n")
CIRCLE = "100\nAcDbCircle\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n 40\n%.4f\n"
TEXT = ("100\nAcDbText\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n 40\n%.3f\n"
        "  1\n%s\n 50\n%.2f\n100\nAcDbText\n")
INSERT = ("100\nAcDbBlockReference\n 66\n1\n  2\n%s\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n"
          " 41\n%.3f\n 42\n%.3f\n 43\n1.0\n 50\n%.2f\n")
ATTRIB = ("  0\nATTRIB\n  5\n%X\n330\n%X\n100\nAcDbEntity\n  8\n%s\n"
          "100\nAcDbText\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n 40\n%.3f\n  1\n%s\n"
          "100\nAcDbAttribute\n280\n0\n  2\n%s\n 70\n0\n")
SEQEND = "  0\nSEQEND\n  5\n%X\n330\n%X\n100\nAcDbEntity\n  8\n%s\n"
WORDS = ["ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF", "HOTEL"]


def write_entities(out, n, layers, handle, owner, styles, rng):
    """Write n entities, return the next free handle."""
    rnd = rng.random
    lnames = ["L%04d" % i for i in range(1, layers + 1)]
    nl = len(lnames)
    ns = len(styles)
    parts = []
    for i in range(n):
        layer = lnames[int(rnd() * nl)]
        style = styles[int(rnd() * ns)]
        x = rnd() * EXTENT
        y = rnd() * EXTENT
        kind = i % 20
        if kind < 7:                                  # 35 % LINE
            parts.append(HEAD % ("LINE", handle, owner, layer, style))
            parts.append(LINE % (x, y, x + rnd() * 50 - 25, y + rnd() * 50 - 25))
            handle += 1
        elif kind < 10:                               # 15 % CIRCLE
            parts.append(HEAD % ("CIRCLE", handle, owner, layer, style))
            parts.append(CIRCLE % (x, y, 0.5 + rnd() * 20))
            handle += 1
        elif kind < 13:                               # 15 % TEXT
            parts.append(HEAD % ("TEXT", handle, owner, layer, style))
            parts.append(TEXT % (x, y, 0.5 + rnd() * 4,
                                 "%s %d" % (WORDS[i % 8], i), (i % 8) * 45.0))
            handle += 1
        elif kind < 17:                               # 20 % LWPOLYLINE
            nv = 3 + i % 6
            closed = i % 2
            parts.append(HEAD % ("LWPOLYLINE", handle, owner, layer, style))
            parts.append("100\nAcDbPolyline\n 90\n%d\n 70\n%d\n 43\n0.0\n" % (nv, closed))
            parts.append("".join(" 10\n%.4f\n 20\n%.4f\n" % (x + rnd() * 40, y + rnd() * 40)
                                 for _ in range(nv)))
            handle += 1
        else:                                         # 15 % INSERT + ATTRIB
            ins = handle
            handle += 1
            s = 0.5 + rnd() * 2
            rot = (i % 12) * 30.0
            parts.append(HEAD % ("INSERT", ins, owner, layer, style))
            if kind < 19:
                parts.append(INSERT % ("DOOR", x, y, s, s, rot))
                parts.append(ATTRIB % (handle, ins, layer, x + 0.2 * s, y + 0.2 * s,
                                       0.15 * s, "D%d" % i, "MARK"))
                handle += 1
            else:
                parts.append(INSERT % ("TITLE", x, y, s, s, rot))
                parts.append(ATTRIB % (handle, ins, layer, x + 0.1 * s, y + 0.6 * s,
                                       0.25 * s, "SHEET %s" % WORDS[i % 8], "NAME"))
                parts.append(ATTRIB % (handle + 1, ins, layer, x + 0.1 * s, y + 0.1 * s,
                                       0.25 * s, "%d" % i, "NUMBER"))
                handle += 2
            parts.append(SEQEND % (handle, ins, layer))
            handle += 1
        if len(parts) >= CHUNK:
            out.write("".join(parts))
            parts.clear()
    out.write("".join(parts))
    return handle


def handles_needed(n):
    """Handles write_entities takes for n entities: one each, except INSERTs
    (kinds 17, 18: + ATTRIB + SEQEND; kind 19: + 2 ATTRIBs + SEQEND)."""
    full, rest = divmod(n, 20)
    per = [1] * 17 + [3, 3, 4]
    return full * sum(per) + sum(per[:rest])


def set_handseed(head, handle):
    key = "  9\n$HANDSEED\n  5\n"
    pos = head.index(key) + len(key)
    eol = head.index("\n", pos)
    return head[:pos] + "%X" % handle + head[eol:]


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("--entities", type=int, default=1_000_000)
    ap.add_argument("--layers", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=20240601)
    args = ap.parse_args(argv)
    if args.entities < 0 or args.layers < 1:
        ap.error("need --entities >= 0 and --layers >= 1")

    t0 = time.perf_counter()
    head, tail, handle, owner, linetypes = build_skeleton(args.layers)
    rng = random.Random(args.seed)
    styles = style_variants(rng, linetypes)
    end = handle + handles_needed(args.entities)
    with open(args.out, "w", encoding="utf-8", newline="\n", buffering=1 << 20) as f:
        f.write(set_handseed(head, end))
        used = write_entities(f, args.entities, args.layers, handle, owner, styles, rng)
        f.write(tail)
    if used != end:
        raise RuntimeError("handle count mismatch: %X != %X" % (used, end))
    dt = time.perf_counter() - t0
    print("%s: %d entities, %d layers, handles up to %X, %.1f s"
          % (args.out, args.entities, args.layers, end - 1, dt), file=sys.stderr)


if __name__ == "__main__":
    main()
