#!/usr/bin/python3
"""Write a drawing for the drawing-view benchmark.

    make_draw_drawing.py OUT.dxf [--entities N] [--layers L] [--seed S]

N counts the top-level model space entities: LINE 30%, CIRCLE 15%, ARC 15%,
LWPOLYLINE (some segments bulged) 15%, TEXT 10% and INSERT 15% of three
blocks (lines, arcs, circles and a polyline; two of them with an ATTRIB),
one of which nests another. They are spread over a square of the drawing on
L layers (one of them off, one frozen), mostly ByLayer, some with index or
true colours. A quarter of the layers have a dashed linetype and a fifth a
line weight, which show ($LWDISPLAY 1); some entities scale their linetype,
some polylines have a width. Written with ezdxf as DXF R2018.
"""

import argparse
import math
import random

import ezdxf

EXTENT = 5000.0


def blocks(doc):
    door = doc.blocks.new("DOOR", base_point=(0, 0))
    door.add_line((0, 0), (0, 1))
    door.add_arc((0, 0), 1, 0, 90)
    door.add_lwpolyline([(0, 0), (1, 0), (1, 0.05), (0, 0.05)], close=True)
    door.add_attdef("MARK", (0.2, 0.2), dxfattribs={"height": 0.15})

    chair = doc.blocks.new("CHAIR", base_point=(0.25, 0.25))
    chair.add_lwpolyline([(0, 0), (0.5, 0), (0.5, 0.5), (0, 0.5)], close=True)
    chair.add_line((0, 0.45), (0.5, 0.45), dxfattribs={"color": 0})
    chair.add_circle((0.25, 0.25), 0.1)

    desk = doc.blocks.new("DESK", base_point=(0, 0))
    desk.add_lwpolyline([(0, 0), (1.6, 0), (1.6, 0.8), (0, 0.8)], close=True)
    desk.add_blockref("CHAIR", (0.8, 1.0), dxfattribs={"rotation": 180})
    desk.add_attdef("SEAT", (0.1, 0.1), dxfattribs={"height": 0.12})
    return ["DOOR", "CHAIR", "DESK"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--entities", type=int, default=100000)
    parser.add_argument("--layers", type=int, default=60)
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    doc = ezdxf.new("R2018", setup=["linetypes"])
    doc.header["$LWDISPLAY"] = 1
    doc.header["$LTSCALE"] = 2.0
    linetypes = ["DASHED", "CENTER", "DOT", "DASHDOT", "HIDDEN"]
    weights = [35, 50, 70, 100]
    names = []
    for i in range(1, args.layers + 1):
        layer = doc.layers.add("D%03d" % i, color=1 + (i * 7) % 254)
        if i % 4 == 0:
            layer.dxf.linetype = linetypes[(i // 4) % len(linetypes)]
        if i % 5 == 0:
            layer.dxf.lineweight = weights[(i // 5) % len(weights)]
        names.append(layer.dxf.name)
    doc.layers.get(names[-1]).off()
    doc.layers.get(names[-2]).freeze()
    block_names = blocks(doc)
    msp = doc.modelspace()

    def attribs():
        a = {"layer": rng.choice(names)}
        r = rng.random()
        if r < 0.1:
            a["color"] = rng.randrange(1, 256)
        elif r < 0.15:
            a["true_color"] = ezdxf.rgb2int((rng.randrange(256), rng.randrange(256), rng.randrange(256)))
        if rng.random() < 0.05:
            a["ltscale"] = rng.choice((0.5, 4.0))
        return a

    def spot():
        return rng.uniform(0, EXTENT), rng.uniform(0, EXTENT)

    for _ in range(args.entities):
        kind = rng.random()
        x, y = spot()
        if kind < 0.30:
            a = rng.uniform(0, 2 * math.pi)
            d = rng.uniform(1, 40)
            msp.add_line((x, y), (x + d * math.cos(a), y + d * math.sin(a)), dxfattribs=attribs())
        elif kind < 0.45:
            msp.add_circle((x, y), rng.uniform(0.5, 20), dxfattribs=attribs())
        elif kind < 0.60:
            start = rng.uniform(0, 360)
            msp.add_arc((x, y), rng.uniform(0.5, 20), start, start + rng.uniform(10, 300), dxfattribs=attribs())
        elif kind < 0.75:
            points = [(x + rng.uniform(-20, 20), y + rng.uniform(-20, 20), 0, 0,
                       rng.choice((0, 0, 0, 0.4, -0.7))) for _ in range(rng.randrange(3, 9))]
            a = attribs()
            if rng.random() < 0.1:
                a["const_width"] = rng.uniform(0.2, 2)
            msp.add_lwpolyline(points, format="xyseb", close=rng.random() < 0.5, dxfattribs=a)
        elif kind < 0.85:
            text = msp.add_text("T%d" % rng.randrange(100000),
                                dxfattribs=dict(attribs(), height=rng.uniform(0.5, 5), rotation=rng.uniform(0, 360)))
            text.set_placement((x, y))
        else:
            name = rng.choice(block_names)
            s = rng.uniform(0.5, 4)
            ref = msp.add_blockref(name, (x, y), dxfattribs=dict(
                attribs(), xscale=s, yscale=s * rng.choice((1, 1, -1)), rotation=rng.uniform(0, 360)))
            if name != "CHAIR":
                ref.add_auto_attribs({"MARK" if name == "DOOR" else "SEAT": "A%d" % rng.randrange(1000)})
    doc.saveas(args.out)


if __name__ == "__main__":
    main()
