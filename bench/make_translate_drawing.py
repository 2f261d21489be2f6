#!/usr/bin/python3
"""Write a large DXF R2018 drawing and a standards file for the translation
benchmark.

    make_translate_drawing.py OUT.dxf STANDARDS.dxf [--entities N] [--layers L]
        [--mapped M] [--targets T] [--layouts P] [--paper-share F] [--seed S]

The drawing has N top-level entities (an INSERT counts as one; its ATTRIBs
and SEQEND come on top) on L layers named L0001, L0002, ...: a share F of
them spread over P paper space layouts, the rest in model space. The mix is
LINE, CIRCLE, TEXT, LWPOLYLINE and INSERTs of block definitions with 0 to 3
attributes; ATTRIBs sit on their INSERT's layer or on a layer of their own.
Entities carry colours, true colours, linetypes, lineweights and
transparencies. The block definitions hold entities and ATTDEFs on mapped
and unmapped layers, and one nests another.

The standards file's layers STD-0001 ... STD-T are the targets, with colour,
linetype, lineweight and transparency; each names its source layers in
extended data of the application APPID (one 1000 string per source), M
source layers in all, spread evenly over the targets.

ezdxf builds the skeleton (header, tables, block definitions, layouts,
objects); the bulk entities are written as DXF text straight into the
ENTITIES section and into the blocks of the other paper space layouts, with
handles from $HANDSEED upwards, and $HANDSEED is moved past the last one.
"""

import argparse
import io
import os
import random
import sys
import time

import ezdxf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_drawing import set_handseed, style_variants  # noqa: E402

APPID = "BMSTRATMAP"       # the translator's extended-data application
LINETYPES = ["CENTER", "DASHED", "PHANTOM", "DASHDOT", "DOT", "DIVIDE",
             "CENTER2", "DASHED2", "DOT2"]
LINEWEIGHTS = [0, 13, 25, 35, 50, 70, 100]
EXTENT = 10000.0
CHUNK = 20000
NBLOCKS = 24
WORDS = ["ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF", "HOTEL"]


def layer_names(layers):
    return ["L%04d" % i for i in range(1, layers + 1)]


def mapping(layers, mapped, targets, seed):
    """{target name: [source names]}: M sources drawn from the L layers,
    dealt round-robin over T targets."""
    names = layer_names(layers)
    sources = sorted(random.Random(seed).sample(names, mapped))
    out = {}
    for j in range(targets):
        out["STD-%04d" % (j + 1)] = sources[j::targets]
    return out


def target_props(j):
    """Colour, linetype, lineweight and transparency of the j-th target."""
    lts = ["Continuous"] + LINETYPES
    return {"color": 1 + (j * 7) % 255, "linetype": lts[j % len(lts)],
            "lineweight": LINEWEIGHTS[j % len(LINEWEIGHTS)],
            "transparency": (j % 5) * 0.2}


def write_standards(path, table):
    doc = ezdxf.new("R2018", setup=["linetypes"])
    doc.appids.new(APPID)
    for j, (name, sources) in enumerate(table.items()):
        p = target_props(j)
        layer = doc.layers.add(name, color=p["color"], linetype=p["linetype"],
                               lineweight=p["lineweight"])
        if p["transparency"]:
            layer.transparency = p["transparency"]
        layer.set_xdata(APPID, [(1000, s) for s in sources])
    doc.saveas(path)


def block_attdefs(k):
    """Number of ATTDEFs of block k."""
    return k % 4


EZDXF_LAYERS = 20        # layers made by ezdxf; the rest are written as text

LAYER = ("  0\nLAYER\n  5\n%X\n330\n%s\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n"
         "  2\n%s\n 70\n0\n 62\n%d\n%s  6\n%s\n370\n%d\n390\n%s\n%s")


def layer_attribs(i, rng):
    """Colour, linetype, lineweight, true colour and transparency of layer i."""
    return {"color": 1 + (i - 1) % 255,
            "linetype": LINETYPES[i % len(LINETYPES)] if i % 3 == 0 else "Continuous",
            "lineweight": LINEWEIGHTS[i % len(LINEWEIGHTS)] if i % 7 == 0 else -3,
            "rgb": (rng.randrange(256), rng.randrange(256), rng.randrange(256)) if i % 5 == 0 else None,
            "transparency": i % 11 == 0}


def layer_text(names, first, handle, table, plot_style, rng):
    """LAYER records of names[first:] as DXF text, handles from handle up."""
    parts = []
    for i in range(first + 1, len(names) + 1):
        a = layer_attribs(i, rng)
        rgb = "420\n%d\n" % ((a["rgb"][0] << 16) | (a["rgb"][1] << 8) | a["rgb"][2]) if a["rgb"] else ""
        # 30 % transparent: alpha 179 with the by-alpha flag.
        xdata = "1001\nAcCmTransparency\n1071\n%d\n" % (0x02000000 | 179) if a["transparency"] else ""
        parts.append(LAYER % (handle, table, names[i - 1], a["color"], rgb, a["linetype"], a["lineweight"],
                              plot_style, xdata))
        handle += 1
    return "".join(parts), handle


def build_skeleton(layers, layouts, rng):
    """Return (document text, first free handle, model space owner,
    [(paper space owner, block name or None for the active layout)])."""
    doc = ezdxf.new("R2018", setup=["linetypes"])
    names = layer_names(layers)
    for i, name in enumerate(names[:EZDXF_LAYERS], 1):
        a = layer_attribs(i, rng)
        attribs = {"color": a["color"], "linetype": a["linetype"]}
        if a["lineweight"] != -3:
            attribs["lineweight"] = a["lineweight"]
        layer = doc.layers.add(name, **attribs)
        if a["rgb"]:
            layer.rgb = a["rgb"]
        if a["transparency"]:
            layer.transparency = 0.3

    def pick():
        return rng.choice(names)

    for k in range(NBLOCKS):
        blk = doc.blocks.new("BLK%02d" % k, base_point=(0, 0))
        blk.add_line((0, 0), (0, 1), dxfattribs={"layer": pick(), "color": 1 + k})
        blk.add_arc((0, 0), 1, 0, 90, dxfattribs={"layer": "0"})
        blk.add_lwpolyline([(0, 0), (1, 0), (1, 0.05), (0, 0.05)], close=True,
                           dxfattribs={"layer": pick(), "linetype": "DASHED"})
        blk.add_circle((0.5, 0.5), 0.2, dxfattribs={"layer": pick(), "transparency": 0x02000080})
        for a in range(block_attdefs(k)):
            blk.add_attdef("TAG%d" % a, (0.1, 0.2 * a), dxfattribs={
                "height": 0.15, "layer": pick() if a % 2 else "0", "color": 3})
        if k == NBLOCKS - 1:
            # No attribute on the nested reference: the translator leaves the
            # attributes of references inside block definitions alone, which
            # would keep their layers from being erased.
            blk.add_blockref("BLK01", (2, 2), dxfattribs={"layer": pick()})

    paper = [doc.layouts.get("Layout1")]
    for p in range(2, layouts + 1):
        paper.append(doc.layouts.new("Sheet%d" % p))
    doc.header["$EXTMIN"] = (0, 0, 0)
    doc.header["$EXTMAX"] = (EXTENT, EXTENT, 0)
    doc.header["$CLAYER"] = "0"
    owners = []
    for i, layout in enumerate(paper):
        name = layout.block_record.dxf.name
        owners.append((layout.block_record_handle, None if i == 0 else name))
    buf = io.StringIO()
    doc.write(buf)
    text = buf.getvalue()
    handle = int(doc.header["$HANDSEED"], 16)
    if layers > EZDXF_LAYERS:
        # The rest of the layers go at the end of the layer table, with the
        # table's count of records and the normal plot style of layer "0".
        table_at = text.index("  0\nTABLE\n  2\nLAYER\n")
        table = text[table_at:].split("\n")[5]
        zero_at = text.index("  2\n0\n", table_at)
        plot_style = text[text.index("390\n", zero_at) + 4:].split("\n")[0]
        raw, handle = layer_text(names, EZDXF_LAYERS, handle, table, plot_style, rng)
        end_at = text.index("  0\nENDTAB\n", table_at)
        count_key = "100\nAcDbSymbolTable\n 70\n"
        count_at = text.index(count_key, table_at) + len(count_key)
        count_end = text.index("\n", count_at)
        text = (text[:count_at] + str(int(text[count_at:count_end]) + layers - EZDXF_LAYERS) +
                text[count_end:end_at] + raw + text[end_at:])
    return (text, handle, doc.modelspace().block_record_handle, owners)


HEAD = "  0\n%s\n  5\n%X\n330\n%s\n100\nAcDbEntity\n%s  8\n%s\n%s"
LINE = ("100\nAcDbLine\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n"
        " 11\n%.4f\n 21\n%.4f\n 31\n0.0\n")
CIRCLE = "100\nAcDbCircle\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n 40\n%.4f\n"
TEXT = ("100\nAcDbText\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n 40\n%.3f\n"
        "  1\n%s\n 50\n%.2f\n100\nAcDbText\n")
INSERT = ("100\nAcDbBlockReference\n%s  2\n%s\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n"
          " 41\n%.3f\n 42\n%.3f\n 43\n1.0\n 50\n%.2f\n")
ATTRIB = ("  0\nATTRIB\n  5\n%X\n330\n%X\n100\nAcDbEntity\n%s  8\n%s\n%s"
          "100\nAcDbText\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n 40\n%.3f\n  1\n%s\n"
          "100\nAcDbAttribute\n280\n0\n  2\n%s\n 70\n0\n")
SEQEND = "  0\nSEQEND\n  5\n%X\n330\n%X\n100\nAcDbEntity\n%s  8\n%s\n"


def insert_block(i):
    """Block number of the INSERT at index i (kinds 17 to 19 of each 20)."""
    return (3 * (i // 20) + i % 20 - 17) % NBLOCKS


def handles_for(start, count):
    """Handles taken by the entities start .. start+count-1."""
    total = 0
    for i in range(start, start + count):
        if i % 20 < 17:
            total += 1
        else:
            k = block_attdefs(insert_block(i))
            total += 1 + (k + 1 if k else 0)
    return total


def write_entities(out, start, count, handle, owner, paper, names, styles, rng):
    """Write the entities start .. start+count-1, return the next handle."""
    rnd = rng.random
    nl = len(names)
    ns = len(styles)
    space = " 67\n1\n" if paper else ""
    parts = []
    for i in range(start, start + count):
        layer = names[int(rnd() * nl)]
        style = styles[int(rnd() * ns)]
        x = rnd() * EXTENT
        y = rnd() * EXTENT
        kind = i % 20
        if kind < 7:
            parts.append(HEAD % ("LINE", handle, owner, space, layer, style))
            parts.append(LINE % (x, y, x + rnd() * 50 - 25, y + rnd() * 50 - 25))
            handle += 1
        elif kind < 10:
            parts.append(HEAD % ("CIRCLE", handle, owner, space, layer, style))
            parts.append(CIRCLE % (x, y, 0.5 + rnd() * 20))
            handle += 1
        elif kind < 13:
            parts.append(HEAD % ("TEXT", handle, owner, space, layer, style))
            parts.append(TEXT % (x, y, 0.5 + rnd() * 4,
                                 "%s %d" % (WORDS[i % 8], i), (i % 8) * 45.0))
            handle += 1
        elif kind < 17:
            nv = 3 + i % 6
            parts.append(HEAD % ("LWPOLYLINE", handle, owner, space, layer, style))
            parts.append("100\nAcDbPolyline\n 90\n%d\n 70\n%d\n 43\n0.0\n" % (nv, i % 2))
            parts.append("".join(" 10\n%.4f\n 20\n%.4f\n" % (x + rnd() * 40, y + rnd() * 40)
                                 for _ in range(nv)))
            handle += 1
        else:
            b = insert_block(i)
            k = block_attdefs(b)
            ins = handle
            handle += 1
            s = 0.5 + rnd() * 2
            parts.append(HEAD % ("INSERT", ins, owner, space, layer, style))
            parts.append(INSERT % (" 66\n1\n" if k else "", "BLK%02d" % b, x, y, s, s,
                                   (i % 12) * 30.0))
            for a in range(k):
                alayer = layer if a % 2 == 0 else names[int(rnd() * nl)]
                parts.append(ATTRIB % (handle, ins, space, alayer, styles[int(rnd() * ns)],
                                       x + 0.1 * s, y + 0.2 * a * s, 0.15 * s,
                                       "%s %d" % (WORDS[(i + a) % 8], i), "TAG%d" % a))
                handle += 1
            if k:
                parts.append(SEQEND % (handle, ins, space, layer))
                handle += 1
        if len(parts) >= CHUNK:
            out.write("".join(parts))
            parts.clear()
    out.write("".join(parts))
    return handle


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("standards")
    ap.add_argument("--entities", type=int, default=1_000_000)
    ap.add_argument("--layers", type=int, default=2000)
    ap.add_argument("--mapped", type=int, default=1000)
    ap.add_argument("--targets", type=int, default=250)
    ap.add_argument("--layouts", type=int, default=3)
    ap.add_argument("--paper-share", type=float, default=0.1)
    ap.add_argument("--seed", type=int, default=20240602)
    args = ap.parse_args(argv)
    if (args.entities < 0 or args.layers < 1 or not 0 < args.mapped <= args.layers
            or not 0 < args.targets <= args.mapped or args.layouts < 1
            or not 0 <= args.paper_share <= 1):
        ap.error("need N >= 0, 0 < T <= M <= L, P >= 1 and 0 <= F <= 1")

    t0 = time.perf_counter()
    rng = random.Random(args.seed)
    write_standards(args.standards, mapping(args.layers, args.mapped, args.targets, args.seed))
    text, handle, model, paper = build_skeleton(args.layers, args.layouts, rng)
    names = layer_names(args.layers)
    styles = style_variants(rng, LINETYPES, transparency=True)

    # Entity index ranges: each paper space layout, then model space.
    per_paper = int(args.entities * args.paper_share) // len(paper)
    ranges = []
    start = 0
    for owner, block in paper:
        ranges.append((start, per_paper, owner, block))
        start += per_paper
    ranges.append((start, args.entities - start, model, None))
    end = handle + sum(handles_for(s, c) for s, c, _, _ in ranges)
    text = set_handseed(text, end)

    # Cut points: before the ENDBLK of each other layout's block, and the
    # end of the (empty) ENTITIES section.
    blocks_at = text.index("  0\nSECTION\n  2\nBLOCKS\n")
    marker = "  0\nSECTION\n  2\nENTITIES\n"
    entities_at = text.index(marker) + len(marker)
    inserts = {}
    for s, c, owner, block in ranges:
        if block is None:
            at = entities_at
        else:
            at = text.index("  2\n%s\n" % block, blocks_at)
            at = text.index("  0\nENDBLK\n", at)
        inserts.setdefault(at, []).append((s, c, owner, block is not None or owner != model))

    with open(args.out, "w", encoding="utf-8", newline="\n", buffering=1 << 20) as f:
        pos = 0
        for at in sorted(inserts):
            f.write(text[pos:at])
            for s, c, owner, in_paper in inserts[at]:
                handle = write_entities(f, s, c, handle, owner, in_paper, names, styles, rng)
            pos = at
        f.write(text[pos:])
    if handle != end:
        raise RuntimeError("handle count mismatch: %X != %X" % (handle, end))
    print("%s: %d entities (%d in each of %d paper space layouts), %d layers, "
          "%d mapped onto %d targets in %s, %.1f s"
          % (args.out, args.entities, per_paper, len(paper), args.layers, args.mapped,
             args.targets, args.standards, time.perf_counter() - t0), file=sys.stderr)


if __name__ == "__main__":
    main()
