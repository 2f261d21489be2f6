"""Writes the translation fixtures of the module tests (run with Debian's python3-ezdxf).

work.dxf   a drawing with mapped, unmapped, locked, frozen, empty and
           external-reference dependent layers; entities in model space, in a
           paper-space layout with a viewport, in blocks (nested, attributed)
           and in an external-reference block.
office.dxf the standards file: target layers with properties and the saved
           mappings of the translator on them.
same_name.dxf  a standard mapping an empty layer to a layer of its own name.
lists.dxf  layers for the main dialog: names in natural order, a frozen, an
           off and a locked current layer, empty layers, the
           definition-points layer and a dependent layer; named plot styles.
lists_ctb.dxf  the same with colour-dependent plot styles.
undefined_linetype.dxf  a standard, also used as a drawing, whose layer A-BAD
           names a linetype the file does not define, between layers with
           saved mappings and entities.
"""
import pathlib
import ezdxf

here = pathlib.Path(__file__).parent


def work():
    doc = ezdxf.new("R2018", setup=["linetypes"])
    layers = doc.layers
    layers.add("wall", color=1)
    layers.add("Door", color=3)
    layers.add("window", color=5)
    layers.add("furn", color=30)
    layers.add("text", color=7)
    old = layers.add("old", color=2)
    old.freeze()
    old.lock()
    layers.add("empty", color=4)
    layers.add("gone", color=6)          # unreferenced and not mapped
    dep = layers.add("XR|wall", color=8)
    dep.dxf.flags = 16 | 32               # resolved external-reference dependent
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "wall", "color": 1, "linetype": "DASHED"})
    msp.add_line((10, 0), (10, 8), dxfattribs={"layer": "WALL"})  # other letter case, same layer
    line = msp.add_line((4, 0), (5, 0), dxfattribs={"layer": "Door", "color": 2})
    line.transparency = 0.5
    msp.add_line((0, 8), (0, 0), dxfattribs={"layer": "window", "color": 5})
    msp.add_circle((3, 3), 1, dxfattribs={"layer": "old"})
    inner = doc.blocks.new("CHAIR")
    inner.add_circle((0, 0), 0.2, dxfattribs={"layer": "furn", "color": 3})
    table = doc.blocks.new("TABLE")
    table.add_circle((0, 0), 0.6, dxfattribs={"layer": "furn"})
    table.add_blockref("CHAIR", (1, 0), dxfattribs={"layer": "furn"})
    table.add_attdef("NO", (0, 0), dxfattribs={"layer": "text", "height": 0.2})
    ref = msp.add_blockref("TABLE", (5, 4), dxfattribs={"layer": "furn"})
    ref.add_attrib("NO", "T1", (5, 4), dxfattribs={"layer": "furn", "height": 0.2})
    xref = doc.blocks.new("XR", dxfattribs={"flags": 4 | 32, "xref_path": "xr.dxf"})
    xref.add_line((0, 0), (1, 1), dxfattribs={"layer": "wall"})
    layout = doc.layouts.get("Layout1")
    vp = layout.add_viewport(center=(100, 100), size=(80, 60), view_center_point=(5, 4), view_height=20)
    vp.frozen_layers = ["Door", "window"]
    layout.add_line((0, 0), (50, 0), dxfattribs={"layer": "Door"})
    doc.saveas(here / "work.dxf")


def office():
    doc = ezdxf.new("R2018", setup=["linetypes"])
    doc.appids.add("BMSTRATMAP")
    targets = [
        ("WALL", dict(color=7, linetype="CONTINUOUS", lineweight=50), ["wall"]),
        ("A-DOOR", dict(color=3, linetype="DASHED", lineweight=25), ["door"]),  # saved names ignore case
        ("A-FURN", dict(color=30, linetype="CENTER", lineweight=18), ["furn", "text"]),
        ("A-OLD", dict(color=2, linetype="CONTINUOUS"), ["old"]),
        ("A-EMPTY", dict(color=4, linetype="CONTINUOUS"), ["empty", "nosuchlayer"]),
        ("A-XREF", dict(color=8, linetype="CONTINUOUS"), ["XR|wall"]),
        ("window", dict(color=1, linetype="CONTINUOUS"), []),  # same name, no saved mapping
    ]
    for name, props, sources in targets:
        layer = doc.layers.add(name, **props)
        layer.transparency = 0.25 if name == "A-DOOR" else 0
        if sources:
            layer.set_xdata("BMSTRATMAP", [(1000, s) for s in sources])
    doc.saveas(here / "office.dxf")


def same_name():
    """A standard that maps the empty layer gone to a layer of its own name."""
    doc = ezdxf.new("R2018")
    doc.appids.add("BMSTRATMAP")
    doc.layers.add("GONE", color=1).set_xdata("BMSTRATMAP", [(1000, "gone")])
    doc.layers.add("A-EMPTY", color=4).set_xdata("BMSTRATMAP", [(1000, "empty")])
    doc.saveas(here / "same_name.dxf")


def lists(name, plot_style_mode):
    doc = ezdxf.new("R2018", setup=["linetypes"])
    doc.header["$PSTYLEMODE"] = plot_style_mode
    layers = doc.layers
    zero = layers.get("0")
    zero.off()
    zero.freeze()
    layers.add("L10", color=1).off()
    layers.add("L2", color=2).freeze()
    layers.add("a1", color=3).lock()
    layers.add("b7", color=4)
    layers.add("unused", color=5)          # empty
    layers.add("spare", color=6)           # empty
    layers.get("Defpoints").color = 7      # empty
    dep = layers.add("XR|dep", color=8)
    dep.dxf.flags = 16 | 32
    msp = doc.modelspace()
    for layer in ("L10", "L2", "a1", "b7"):
        msp.add_line((0, 0), (1, 1), dxfattribs={"layer": layer})
    doc.header["$CLAYER"] = "a1"
    doc.saveas(here / name)


def undefined_linetype():
    doc = ezdxf.new("R2018")
    doc.appids.add("BMSTRATMAP")
    doc.layers.add("A-WALL", color=1).set_xdata("BMSTRATMAP", [(1000, "wall"), (1000, "a-late")])
    bad = doc.layers.add("A-BAD", color=2)
    bad.dxf.linetype = "NOSUCH"
    bad.set_xdata("BMSTRATMAP", [(1000, "Door")])
    doc.layers.add("A-LATE", color=3).set_xdata("BMSTRATMAP", [(1000, "furn")])
    msp = doc.modelspace()
    for layer in ("A-BAD", "A-LATE"):
        msp.add_line((0, 0), (1, 1), dxfattribs={"layer": layer})
    doc.saveas(here / "undefined_linetype.dxf")


work()
office()
same_name()
lists("lists.dxf", 0)
lists("lists_ctb.dxf", 1)
undefined_linetype()
