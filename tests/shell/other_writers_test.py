"""Drawings as other programs and older releases write them, saved by brimlo as
AC1032 files: ezdxf's strict reader takes each result, its audit finds no error,
every layout holds the entities a reader of the source expects, LibreCAD
converts it, and stderr names each repair. The fixtures are made here, with
ezdxf or by hand, each showing one thing that older writers do.

usage: other_writers_test.py BRIMLO WORK
"""
import collections
import os
import shutil
import subprocess
import sys

import ezdxf

from shell_checks import check, finish, run_brimlo

BRIMLO, WORK = sys.argv[1], sys.argv[2]
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)


def pairs(compact):
    """DXF text from lines "code value"."""
    out = []
    for line in compact.strip().splitlines():
        if not line.strip():
            continue
        code, _, value = line.strip().partition(" ")
        out += [code.rjust(3), value]
    return "\n".join(out) + "\n"


def r12(tables, blocks, entities):
    return pairs(f"""
0 SECTION
2 HEADER
9 $ACADVER
1 AC1009
0 ENDSEC
0 SECTION
2 TABLES
{tables}
0 ENDSEC
0 SECTION
2 BLOCKS
{blocks}
0 ENDSEC
0 SECTION
2 ENTITIES
{entities}
0 ENDSEC
0 EOF""")


def edited(doc, *replacements):
    """The text ezdxf writes for doc, with each (old, new, count) replaced."""
    path = os.path.join(WORK, "edit.dxf")
    doc.saveas(path)
    text = open(path, encoding="utf8").read()
    for old, new, count in replacements:
        assert text.count(old) >= count, old
        text = text.replace(old, new, count)
    return text


def columns():
    # A static and a dynamic column MTEXT of manual heights: R2007 writes each
    # further column as an MTEXT of its own, linked by extended data.
    doc = ezdxf.new("R2007")
    msp = doc.modelspace()
    msp.add_mtext_static_columns(["first\\N", "second\\N", "third"], width=10, gutter_width=1, height=30)
    msp.add_mtext_dynamic_manual_height_columns("flowing text", width=10, gutter_width=1, heights=[20, 30])
    msp.add_line((0, 0), (1, 1))
    return edited(doc)


# Subclass markers, but the LINE's coordinates in the old order.
LINE_APART_R14 = pairs("""
0 SECTION
2 HEADER
9 $ACADVER
1 AC1014
9 $HANDSEED
5 40
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 LTYPE
5 5
100 AcDbSymbolTable
70 1
0 LTYPE
5 14
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 CONTINUOUS
70 0
3 Solid line
72 65
73 0
40 0.0
0 ENDTAB
0 TABLE
2 LAYER
5 2
100 AcDbSymbolTable
70 1
0 LAYER
5 10
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 0
70 0
62 7
6 CONTINUOUS
0 ENDTAB
0 TABLE
2 BLOCK_RECORD
5 1
100 AcDbSymbolTable
70 1
0 BLOCK_RECORD
5 1F
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *MODEL_SPACE
0 ENDTAB
0 ENDSEC
0 SECTION
2 BLOCKS
0 BLOCK
5 20
100 AcDbEntity
8 0
100 AcDbBlockBegin
2 *MODEL_SPACE
70 0
10 0.0
20 0.0
30 0.0
3 *MODEL_SPACE
1
0 ENDBLK
5 21
100 AcDbEntity
8 0
100 AcDbBlockEnd
0 ENDSEC
0 SECTION
2 ENTITIES
0 LINE
5 30
100 AcDbEntity
8 0
100 AcDbLine
10 1.0
11 4.0
20 2.0
21 5.0
30 3.0
31 6.0
0 ENDSEC
0 EOF""")

LINE_APART_R12 = r12("0 TABLE\n2 LAYER\n70 1\n0 LAYER\n2 0\n70 0\n62 7\n6 CONTINUOUS\n0 ENDTAB", "",
                     "0 LINE\n8 0\n10 1.0\n11 4.0\n20 2.0\n21 5.0\n30 3.0\n31 6.0")

LINE_3D_R12 = r12("", "", "0 LINE\n8 0\n10 0.0\n20 0.0\n30 0.0\n11 1.0\n21 1.0\n31 0.0\n"
                          "0 3DLINE\n8 0\n10 1.0\n20 2.0\n30 3.0\n11 4.0\n21 5.0\n31 6.0")

# A name beyond the code page, written with \U+ escapes; the INSERT's SEQEND takes its layer.
ESCAPED_R12 = r12(
    "0 TABLE\n2 LAYER\n70 2\n0 LAYER\n2 0\n70 0\n62 7\n6 CONTINUOUS\n"
    "0 LAYER\n2 \\U+039B\\U+0391\\U+0393\\U+0395\\U+03A1\n70 0\n62 7\n6 CONTINUOUS\n0 ENDTAB",
    "0 BLOCK\n8 0\n2 B\n70 0\n10 0.0\n20 0.0\n30 0.0\n3 B\n0 LINE\n8 0\n10 0.0\n20 0.0\n30 0.0\n"
    "11 1.0\n21 0.0\n31 0.0\n0 ENDBLK\n8 0",
    "0 INSERT\n8 \\U+039B\\U+0391\\U+0393\\U+0395\\U+03A1\n2 B\n10 0.0\n20 0.0\n30 0.0")


def viewport_record_without_marker():
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (1, 1))
    return edited(doc, ("AcDbSymbolTableRecord\n100\nAcDbViewportTableRecord\n", "AcDbSymbolTableRecord\n", 1))


def blocks_without_names():
    doc = ezdxf.new("R2000")
    block = doc.blocks.new("Test")
    block.add_line((0, 0), (1, 0))
    doc.modelspace().add_blockref("Test", (2, 2))
    return edited(doc, ("AcDbBlockBegin\n  2\nTest\n", "AcDbBlockBegin\n", 1), ("  3\nTest\n", "", 1))


def model_space_by_another_name():
    # The model-space record and its BLOCK go by an anonymous name; the true name is extended data.
    doc = ezdxf.new("R2000")
    doc.appids.new("AcDbDynamicBlockTrueName")
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 1))
    msp.add_circle((0, 0), 2)
    doc.layouts.get("Layout1").add_line((0, 0), (3, 3))
    layout = msp.dxf_layout.dxf.handle
    return edited(doc, (f"AcDbBlockTableRecord\n  2\n*Model_Space\n340\n{layout}\n",
                        f"AcDbBlockTableRecord\n  2\n*U5\n340\n{layout}\n"
                        "1001\nAcDbDynamicBlockTrueName\n1000\n*Model_Space\n", 1),
                  ("AcDbBlockBegin\n  2\n*Model_Space\n", "AcDbBlockBegin\n  2\n*U5\n", 1),
                  ("  3\n*Model_Space\n", "  3\n*U5\n", 1))


def census(doc):
    return {layout.name: dict(collections.Counter(e.dxftype() for e in layout)) for layout in doc.layouts}


def read_back(name, text, expect_census, note):
    """Saves the source through brimlo; the strict reader's document, or None."""
    src = os.path.join(WORK, name + ".dxf")
    out = os.path.join(WORK, name + "_out.dxf")
    with open(src, "w", encoding="utf8") as f:
        f.write(text)
    rc, _, err = run_brimlo(BRIMLO, WORK, src, "-o", out)
    check(f"{name}: exit", rc == 0, f"exit {rc}: {err.strip()}")
    if rc != 0:
        return None
    if note:
        check(f"{name}: note", f"{src}: {note}" in err, f"no note '{note}' on stderr: {err.strip()!r}")
    try:
        doc = ezdxf.readfile(out)
    except Exception as e:  # noqa: BLE001 - any refusal is the fault shown
        check(f"{name}: strict read", False, f"{type(e).__name__}: {e}")
        return None
    errors = [e.message for e in doc.audit().errors]
    check(f"{name}: audit", not errors, str(errors[:3]))
    got = census(doc)
    for layout, types in expect_census.items():
        check(f"{name}: census", got.get(layout) == types, f"layout {layout}: {got.get(layout)}, expected {types}")
    if shutil.which("librecad"):
        # It writes the PDF next to the drawing, whatever -o says.
        pdf = os.path.splitext(out)[0] + ".pdf"
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=WORK)
        subprocess.run(["librecad", "dxf2pdf", "-o", pdf, out], cwd=WORK, env=env, capture_output=True, timeout=120)
        check(f"{name}: LibreCAD", os.path.exists(pdf) and os.path.getsize(pdf) > 0, "no PDF")
    return doc


def line_ends(doc):
    return [(tuple(e.dxf.start), tuple(e.dxf.end)) for e in doc.modelspace().query("LINE")]


doc = read_back("columns", columns(), {"Model": {"MTEXT": 2, "LINE": 1}}, "merged 3 column MTEXTs into the 2 MTEXTs")
mtexts = list(doc.modelspace().query("MTEXT")) if doc else []
if len(mtexts) == 2:
    static, dynamic = mtexts
    check("columns: static", static.columns and static.columns.count == 3 and static.text == "first\\Nsecond\\Nthird",
          f"{static.columns} {static.text!r}")
    check("columns: dynamic heights", dynamic.columns and dynamic.columns.heights == [20.0, 30.0],
          f"{dynamic.columns and dynamic.columns.heights}")

for name, text in (("line_apart_r14", LINE_APART_R14), ("line_apart_r12", LINE_APART_R12)):
    doc = read_back(name, text, {"Model": {"LINE": 1}}, "put the point coordinates of 1 object in x, y, z order")
    if doc:
        check(f"{name}: ends", line_ends(doc) == [((1, 2, 3), (4, 5, 6))], str(line_ends(doc)))

doc = read_back("line_3d", LINE_3D_R12, {"Model": {"LINE": 2}}, "converted 1 3DLINE entity to LINE")
if doc:
    check("line_3d: ends", line_ends(doc)[1:] == [((1, 2, 3), (4, 5, 6))], str(line_ends(doc)))

doc = read_back("escaped", ESCAPED_R12, {"Model": {"INSERT": 1}}, None)
if doc:
    check("escaped: layer", "ΛΑΓΕΡ" in doc.layers and doc.modelspace()[0].dxf.layer == "ΛΑΓΕΡ",
          str([l.dxf.name for l in doc.layers]))

doc = read_back("viewport", viewport_record_without_marker(), {"Model": {"LINE": 1}},
                "added the subclass marker that 1 table record lacked")
if doc:
    check("viewport: record", "*Active" in doc.viewports, str([v.dxf.name for v in doc.viewports]))

doc = read_back("blocks", blocks_without_names(), {"Model": {"INSERT": 1}}, "named 1 BLOCK entity that had none")
if doc:
    check("blocks: name", "Test" in doc.blocks and len(doc.blocks.get("Test")) == 1, str([b.name for b in doc.blocks]))

doc = read_back("model_space", model_space_by_another_name(), {"Model": {"LINE": 1, "CIRCLE": 1}, "Layout1": {"LINE": 1}},
                "renamed the model space block record *U5 to *Model_Space")
if doc:
    check("model_space: blocks", "*U5" not in doc.blocks, str([b.name for b in doc.blocks]))

finish("other_writers")
