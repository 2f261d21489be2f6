"""Writes the example drawing examples/plan.dxf (run with Debian's python3-ezdxf)."""
import pathlib
import ezdxf

here = pathlib.Path(__file__).parent
doc = ezdxf.new("R2018", setup=True)
doc.header["$INSUNITS"] = 6
layers = [("wall", 1, "CONTINUOUS"), ("Door", 3, "DASHED"), ("window", 5, "CONTINUOUS"),
          ("furniture", 30, "CONTINUOUS"), ("text", 7, "CONTINUOUS"), ("old-dims", 2, "DASHED")]
for name, color, linetype in layers:
    doc.layers.add(name, color=color, linetype=linetype)
msp = doc.modelspace()
for x0, y0, x1, y1 in [(0, 0, 10, 0), (10, 0, 10, 8), (10, 8, 0, 8), (0, 8, 0, 0)]:
    msp.add_line((x0, y0), (x1, y1), dxfattribs={"layer": "wall"})
msp.add_line((4, 0), (5, 0), dxfattribs={"layer": "Door", "color": 1})
msp.add_lwpolyline([(10, 3), (10, 5)], dxfattribs={"layer": "window"})
block = doc.blocks.new("TABLE")
block.add_circle((0, 0), 0.6, dxfattribs={"layer": "furniture"})
block.add_attdef("NO", (0, 0), dxfattribs={"layer": "text", "height": 0.2})
ref = msp.add_blockref("TABLE", (5, 4), dxfattribs={"layer": "furniture"})
ref.add_attrib("NO", "T1", (5, 4), dxfattribs={"layer": "text", "height": 0.2})
msp.add_text("Office", dxfattribs={"layer": "text", "height": 0.4}).set_placement((1, 7))
doc.saveas(here / "plan.dxf")

# The office standard: target layers with their properties, and on each the
# names of the plan's layers that map to it (the translator's saved mappings).
std = ezdxf.new("R2018", setup=True)
std.appids.add("BMSTRATMAP")
targets = [("A-WALL", 7, "CONTINUOUS", 50, ["wall"]), ("A-DOOR", 3, "DASHED", 25, ["Door"]),
           ("A-GLAZ", 4, "CONTINUOUS", 18, ["window"]), ("I-FURN", 30, "CONTINUOUS", 18, ["furniture"]),
           ("A-ANNO", 2, "CONTINUOUS", 13, ["text"])]
for name, color, linetype, weight, sources in targets:
    layer = std.layers.add(name, color=color, linetype=linetype, lineweight=weight)
    layer.set_xdata("BMSTRATMAP", [(1000, s) for s in sources])
std.saveas(here / "office.dws")
