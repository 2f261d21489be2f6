#!/usr/bin/python3
"""Benchmark peer: the layer translation done with ezdxf.

    ezdxf_translate_peer.py IN.dxf STANDARDS.dxf OUT.dxf

Reads the standards file's target layers and the source layers each one
names in its extended data; then, for every entity of model space, of each
paper space layout and of each block definition, and for the ATTRIBs (and
SEQEND) of every INSERT in a layout (the translator leaves those of
references inside block definitions alone), whose layer is a mapped source: sets the layer to
the target, colour to BYLAYER (256, dropping true colour and colour name),
linetype to BYLAYER and transparency to by layer. Creates the target layers
with the standard's colour, linetype, lineweight and transparency (or sets
them on a layer that exists), deletes the source layers no entity uses any
more, and saves. Phase times and counts go to stdout.
"""
import os
import sys
import time

import ezdxf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_translate_drawing import APPID  # noqa: E402


def read_standards(path):
    """[(target layer, [source names])] of the standards file."""
    std = ezdxf.readfile(path)
    out = []
    for layer in std.layers:
        if not layer.has_xdata(APPID):
            continue
        sources = [t.value for t in layer.get_xdata(APPID) if t.code == 1000]
        out.append((layer, sources))
    return out


def make_targets(doc, standards):
    """Creates or updates the target layers; returns {SOURCE: target name}."""
    mapping = {}
    for std_layer, sources in standards:
        name = std_layer.dxf.name
        linetype = std_layer.dxf.linetype
        if linetype not in doc.linetypes:
            raise SystemExit("linetype %s of %s is not in the drawing" % (linetype, name))
        if name in doc.layers:
            layer = doc.layers.get(name)
        else:
            layer = doc.layers.add(name)
        layer.dxf.color = std_layer.dxf.color
        layer.dxf.linetype = linetype
        layer.dxf.lineweight = std_layer.dxf.lineweight
        if std_layer.dxf.hasattr("true_color"):
            layer.dxf.true_color = std_layer.dxf.true_color
        layer.transparency = std_layer.transparency
        for s in sources:
            mapping[s.upper()] = name
    return mapping


def translate(doc, mapping):
    """Re-layers every entity on a mapped layer; returns (entities moved,
    the set of upper-case layer names still in use)."""
    used = set()
    moved = 0

    def move(e, full=True):
        nonlocal moved
        layer = e.dxf.layer
        target = mapping.get(layer.upper())
        if target is None:
            used.add(layer.upper())
            return
        moved += 1
        dxf = e.dxf
        dxf.layer = target
        used.add(target.upper())
        if full:
            dxf.color = 256
            dxf.discard("true_color")
            dxf.discard("color_name")
            dxf.linetype = "BYLAYER"
            dxf.discard("transparency")

    # doc.blocks holds model space, every paper space layout and every block
    # definition.
    for block in doc.blocks:
        used.add(block.block.dxf.layer.upper())
        for e in block:
            move(e)
            if e.dxftype() == "INSERT":
                if e.attribs and not block.is_any_layout:
                    # The translator leaves the attributes of references
                    # inside block definitions where they are.
                    for a in e.attribs:
                        used.add(a.dxf.layer.upper())
                elif e.attribs:
                    for a in e.attribs:
                        move(a)
                    # ezdxf keeps a SEQEND for every INSERT but writes it
                    # only after ATTRIBs.
                    if e.seqend is not None:
                        move(e.seqend, full=False)
    return moved, used


def delete_emptied(doc, mapping, used):
    keep = {"0", "DEFPOINTS", doc.header.get("$CLAYER", "0").upper()}
    deleted = 0
    for name in [layer.dxf.name for layer in doc.layers]:
        up = name.upper()
        if up in mapping and up not in used and up not in keep:
            doc.layers.remove(name)
            deleted += 1
    return deleted


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip())
    t0 = time.perf_counter()
    doc = ezdxf.readfile(sys.argv[1])
    t1 = time.perf_counter()
    standards = read_standards(sys.argv[2])
    mapping = make_targets(doc, standards)
    moved, used = translate(doc, mapping)
    deleted = delete_emptied(doc, mapping, used)
    t2 = time.perf_counter()
    doc.saveas(sys.argv[3])
    t3 = time.perf_counter()
    print("read %.3f s" % (t1 - t0))
    print("translate %.3f s" % (t2 - t1))
    print("save %.3f s" % (t3 - t2))
    print("targets %d moved %d deleted %d" % (len(standards), moved, deleted))


if __name__ == "__main__":
    main()
