#!/usr/bin/python3
"""Write the fixed DXF corpus for the Brimlo round-trip tests.

Usage: make_corpus.py OUTDIR

Every file is small and its content is fixed: running the script twice
gives byte-identical files.
"""
import os
import sys

import ezdxf
from ezdxf import colors
from ezdxf.entities.viewport import Viewport
from ezdxf.lldxf import const

APPS = ("BRIMLO_TEST", "SURVEY_DATA", "CIVIL_NOTES")
# Colour-book colour ("BOOK$COLOUR") for group code 430.
BOOK_COLOR = "BRIMLO BOOK$DEEP RED"
BOOK_RGB = (150, 20, 30)


def modern(doc):
    return doc.dxfversion > const.DXF12


def cjk_layer(doc):
    # ezdxf cannot read back names outside the code page of pre-R2007 files.
    return "层" if doc.dxfversion >= const.DXF2007 else "Wände"


def xdata_tags(i):
    return [
        (1000, f"value {i}"),
        (1002, "{"),
        (1070, i),
        (1071, 100000 + i),
        (1040, 0.25 * i),
        (1010, (i, 2.5, -1.0)),
        (1002, "}"),
    ]


def add_xdata(entity, seed):
    """Attach extended data of every registered application."""
    for n, app in enumerate(APPS):
        entity.set_xdata(app, xdata_tags(seed + n))


def ensure_layer(doc, name, **kw):
    if name not in doc.layers:
        doc.layers.add(name, **kw)
    return doc.layers.get(name)


def build_tables(doc):
    for app in APPS:
        doc.appids.new(app)
    doc.styles.new("LTTEXT", dxfattribs={"font": "txt.shx", "width": 0.8})
    doc.linetypes.add("DASHED2", [0.75, 0.5, -0.25], description="Dashed __ __")
    if modern(doc):
        # Complex linetype whose text element refers to the LTTEXT style.
        doc.linetypes.add(
            "GAS",
            'A,.5,-.2,["GAS",LTTEXT,S=.1,U=0.0,X=-0.1,Y=-.05],-.25',
            description="Gas line ----GAS----",
            length=0.95,
        )
    layers = doc.layers
    layers.add("ACI_RED", color=1, lineweight=50)
    layers.add("DASHED", color=4, linetype="DASHED2", lineweight=13)
    layers.add("OFF_LAYER", color=6).off()
    layers.add("FROZEN_LAYER", color=2).freeze()
    locked = layers.add("LOCKED_LAYER", color=3)
    locked.lock()
    layers.add("NO_PLOT", color=8, plot=False)
    layers.add("Wände", color=30)
    ensure_layer(doc, cjk_layer(doc), color=140)
    if modern(doc):
        layers.add("TRUE_CLR", color=3, true_color=colors.rgb2int((200, 100, 50)),
                   lineweight=25)
        # The 430 colour name is added by colour_book_layer() after saving.
        layers.add("BOOK_CLR", color=1, true_color=colors.rgb2int(BOOK_RGB))
        layers.add("GLASS", color=5, transparency=0.5)
        layers.add("GAS_LINE", color=1, linetype="GAS", lineweight=35)
    add_xdata(layers.get("ACI_RED"), 1)
    add_xdata(layers.get("Wände"), 10)


def build_named_plot_styles(doc):
    """Named plot style drawing: layers refer to ACDBPLACEHOLDER objects."""
    doc.header["$PSTYLEMODE"] = 0
    styles = doc.plotstyles
    for name, layer in (("Thick", "ACI_RED"), ("Screened", "GLASS")):
        placeholder = doc.objects.add_placeholder(owner=styles.dxf.handle)
        styles[name] = placeholder
        doc.layers.get(layer).dxf.plotstyle_handle = placeholder.dxf.handle


def build_entities(doc):
    msp = doc.modelspace()
    line = msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "ACI_RED", "color": 3})
    add_xdata(line, 20)
    msp.add_arc((5, 5), 2, 10, 170, dxfattribs={
        "layer": "DASHED", "linetype": "DASHED2", "ltscale": 2.0})
    msp.add_text("Grüße " + cjk_layer(doc), dxfattribs={"style": "LTTEXT", "height": 0.5,
                                          "insert": (0, -2), "layer": "Wände"})
    point = msp.add_point((1, 1, 1), dxfattribs={"layer": "LOCKED_LAYER"})
    point.set_xdata("SURVEY_DATA", [(1000, "benchmark"), (1041, 12.5)])
    if not modern(doc):
        return
    msp.add_circle((3, 3), 1.5, dxfattribs={
        "true_color": colors.rgb2int((10, 200, 30)),
        "transparency": colors.float2transparency(0.3),
        "lineweight": 35})
    msp.add_line((0, 1), (10, 1), dxfattribs={
        "true_color": colors.rgb2int(BOOK_RGB), "color_name": BOOK_COLOR,
        "linetype": "GAS", "layer": "GAS_LINE"})
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (4, 0, 0, 0, 0), (4, 3, 0, 0, 0)],
                       close=True, dxfattribs={"layer": "TRUE_CLR",
                                               "const_width": 0.1})
    msp.add_mtext("Erste Zeile\\PZweite Zeile", dxfattribs={
        "insert": (0, 8), "char_height": 0.4, "width": 6, "layer": "Wände"})
    hatch = msp.add_hatch(color=2, dxfattribs={"layer": "GLASS"})
    hatch.paths.add_polyline_path([(0, 0), (3, 0), (3, 2), (0, 2)], is_closed=True)
    msp.add_spline([(0, 0), (1, 2), (3, 1), (5, 3)], dxfattribs={"color": 5})
    # Entity with an extension dictionary holding an XRECORD.
    xdict = line.new_extension_dict()
    record = xdict.add_xrecord("BRIMLO_EXT")
    record.reset([(1, "attached"), (40, 3.25), (90, 7)])


def build_objects(doc):
    data = doc.rootdict.add_new_dict("BRIMLO_DATA")
    record = doc.objects.add_xrecord(owner=data.dxf.handle)
    record.reset([(1, "alpha"), (40, 2.5), (10, (1.0, 2.0, 3.0)), (70, 4)])
    data["RECORD"] = record
    var = doc.objects.add_dictionary_var(owner=data.dxf.handle, value="42")
    data["ANSWER"] = var


def build_blocks(doc):
    bolt = doc.blocks.new("BOLT", base_point=(0, 0))
    bolt.add_circle((0, 0), 0.5)
    bolt.add_attdef("SIZE", (0.6, 0), "M8", dxfattribs={"height": 0.2, "prompt": "Size?"})
    plate = doc.blocks.new("PLATE")
    plate.add_lwpolyline([(0, 0), (6, 0), (6, 4), (0, 4)], close=True) if modern(doc) \
        else plate.add_polyline2d([(0, 0), (6, 0), (6, 4), (0, 4)], close=True)
    plate.add_blockref("BOLT", (1, 1))
    plate.add_blockref("BOLT", (5, 3), dxfattribs={"rotation": 45})
    plate.add_attdef("PART", (0, -0.5), "P-0", dxfattribs={"height": 0.3})
    plate.add_attdef("MAT", (0, -1.0), "steel", dxfattribs={"height": 0.3})
    msp = doc.modelspace()
    ref = msp.add_blockref("PLATE", (20, 0), dxfattribs={"layer": "ACI_RED"})
    ref.add_auto_attribs({"PART": "P-17", "MAT": "Stahl Ä"})
    add_xdata(ref, 30)
    scaled = msp.add_blockref("PLATE", (30, 0), dxfattribs={"xscale": 2, "yscale": 2})
    scaled.add_attrib("PART", "P-18", (30, -1), dxfattribs={"height": 0.6})
    # Old-style polylines with VERTEX and SEQEND.
    msp.add_polyline2d([(0, 10, 0, 0, 0.3), (2, 10, 0.1, 0.2, 0), (2, 12, 0, 0, 0)],
                       format="xyseb", close=True, dxfattribs={"layer": "DASHED"})
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 3)], dxfattribs={"color": 4})
    face = msp.add_polyface(dxfattribs={"layer": cjk_layer(doc)})
    face.append_faces([[(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)],
                       [(0, 0, 0), (1, 0, 0), (0.5, 0, 1)]])
    mesh = msp.add_polymesh((3, 2))
    for m in range(3):
        for n in range(2):
            mesh.set_mesh_vertex((m, n), (m, n, (m * n) % 2))


def build_layouts(doc):
    ensure_layer(doc, "VP_A", color=1)
    ensure_layer(doc, "VP_B", color=2)
    doc.modelspace().add_circle((0, 0), 4, dxfattribs={"layer": "VP_A"})
    doc.modelspace().add_circle((0, 0), 6, dxfattribs={"layer": "VP_B"})
    frozen = {
        "Sheet A": [["VP_A"], ["VP_B", "Wände"]],
        "Sheet B": [["VP_A", "VP_B"]],
    }
    for name, lists in frozen.items():
        layout = doc.layouts.new(name)
        layout.page_setup(size=(420, 297), margins=(10, 10, 10, 10), units="mm")
        for n, names in enumerate(lists):
            vp = layout.add_viewport(center=(100 + 150 * n, 150), size=(140, 100),
                                     view_center_point=(0, 0), view_height=15)
            vp.frozen_layers = names
        layout.add_text(name, dxfattribs={"insert": (20, 20), "height": 5})


def build_xrefs(doc):
    doc.linetypes.new("XREF|DASHED", dxfattribs={"flags": 16 | 32,
                                                 "description": "xref dashed",
                                                 "pattern": [0.5, 0.25, -0.25]})
    doc.layers.add("XREF|WALL", color=5, linetype="XREF|DASHED",
                   dxfattribs={"flags": 16 | 32})
    doc.layers.add("XREF|DOOR", color=6, dxfattribs={"flags": 16})
    doc.add_xref_def("walls.dxf", "XREF")
    bound = doc.blocks.new("XREF|WINDOW", dxfattribs={"flags": 16 | 32})
    bound.add_line((0, 0), (1, 0), dxfattribs={"layer": "XREF|WALL"})
    msp = doc.modelspace()
    msp.add_blockref("XREF", (0, 0))
    msp.add_blockref("XREF|WINDOW", (5, 5))


def colour_book_layer(path, encoding):
    """Give layer BOOK_CLR a colour-book name (group code 430 after 420)."""
    rgb = f"{colors.rgb2int(BOOK_RGB)}\n"
    with open(path, "r", encoding=encoding, newline="") as f:
        text = f.read()
    at = text.index("  2\nBOOK_CLR\n")
    key = "420\n" + rgb
    at = text.index(key, at) + len(key)
    text = text[:at] + "430\n" + BOOK_COLOR + "\n" + text[at:]
    with open(path, "w", encoding=encoding, newline="") as f:
        f.write(text)


# file name -> (DXF version, builders)
CORPUS = {
    "tables_r2018.dxf": ("R2018", [build_tables, build_named_plot_styles]),
    "entities_r2018.dxf": ("R2018", [build_tables, build_entities, build_objects]),
    "blocks_r2018.dxf": ("R2018", [build_tables, build_blocks]),
    "layouts_r2018.dxf": ("R2018", [build_tables, build_layouts]),
    "xref_r2018.dxf": ("R2018", [build_xrefs]),
    "mixed_r2000.dxf": ("R2000", [build_tables, build_entities, build_blocks,
                                  build_layouts, build_objects]),
    "mixed_r2010.dxf": ("R2010", [build_tables, build_named_plot_styles,
                                  build_entities, build_blocks, build_layouts,
                                  build_xrefs, build_objects]),
    "mixed_r12.dxf": ("R12", [build_tables, build_entities, build_blocks,
                              build_xrefs]),
}


def make_corpus(outdir):
    """Write all corpus files into outdir; return their paths."""
    ezdxf.options.write_fixed_meta_data_for_testing = True
    os.makedirs(outdir, exist_ok=True)
    paths = []
    for name, (version, builders) in CORPUS.items():
        Viewport.viewport_id = 2  # ezdxf numbers viewports process-wide
        doc = ezdxf.new(version)
        for build in builders:
            build(doc)
        path = os.path.join(outdir, name)
        doc.saveas(path)
        if "BOOK_CLR" in doc.layers and doc.dxfversion >= const.DXF2004:
            colour_book_layer(path, doc.output_encoding)
        paths.append(path)
    return paths


def main(argv):
    if len(argv) != 2:
        print("usage: make_corpus.py OUTDIR", file=sys.stderr)
        return 2
    for path in make_corpus(argv[1]):
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
