#!/usr/bin/python3
"""Check that compare.py finds real differences and ignores allowed ones.

Usage: compare_selftest.py [WORKDIR]

Each case changes one corpus file (through ezdxf or in its text) and states
a fragment the difference list must contain, or None when compare must
report the files as equal. Exit 0 when every case behaves as expected.
"""
import os
import sys
import tempfile

import ezdxf

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare import compare_files  # noqa: E402
from make_corpus import make_corpus  # noqa: E402


def by_doc(change):
    def write(src, dst):
        doc = ezdxf.readfile(src)
        change(doc)
        doc.saveas(dst)
    return write


def by_text(old, new):
    def write(src, dst):
        with open(src, encoding="utf8", newline="") as f:
            text = f.read()
        assert old in text, f"{old!r} not in {src}"
        with open(dst, "w", encoding="utf8", newline="") as f:
            f.write(text.replace(old, new, 1))
    return write


def first(doc, query, layout=None):
    return (layout or doc.modelspace()).query(query).first


def setattrib(get, name, value):
    return lambda doc: get(doc).dxf.set(name, value)


def layer(name):
    return lambda doc: doc.layers.get(name)


def set_xrecord(doc):
    record = doc.rootdict["BRIMLO_DATA"]["RECORD"]
    record.reset([(1, "alpha"), (40, 2.75)])


def freeze_nothing(doc):
    first(doc, "VIEWPORT[id==3]", doc.layouts.get("Sheet A")).frozen_layers = []


def self_reference(doc):
    doc.blocks.get("BOLT").add_blockref("BOLT", (0, 0))


def reverse_modelspace(doc):
    doc.modelspace().entity_space.entities.reverse()


HEADER_DATE = "  9\n${}\n 40\n2451545.0\n"
T, E, B, L, X = ("tables_r2018.dxf", "entities_r2018.dxf", "blocks_r2018.dxf",
                 "layouts_r2018.dxf", "xref_r2018.dxf")

# (case, corpus file, write changed copy, expected fragment or None)
CASES = [
    ("unchanged copy", T, by_doc(lambda doc: None), None),
    ("save time stamp", T, by_text(HEADER_DATE.format("TDUPDATE"),
                                   HEADER_DATE.format("TDUPDATE")[:-3] + "7.5\n"), None),
    ("creation date", T, by_text(HEADER_DATE.format("TDCREATE"),
                                 HEADER_DATE.format("TDCREATE")[:-3] + "7.5\n"),
     "header: $TDCREATE"),
    ("header variable", T, by_doc(lambda d: d.header.__setitem__("$LTSCALE", 2.0)),
     "header: $LTSCALE"),
    ("layer colour", T, by_doc(setattrib(layer("ACI_RED"), "color", 2)),
     "'ACI_RED': attribute: color: 1 != 2"),
    ("layer true colour", T, by_doc(lambda d: d.layers.get("TRUE_CLR").dxf.discard(
        "true_color")), "'TRUE_CLR': attribute: true_color"),
    ("layer line weight", T, by_doc(setattrib(layer("ACI_RED"), "lineweight", 30)),
     "'ACI_RED': attribute: lineweight"),
    ("layer linetype", T, by_doc(setattrib(layer("GAS_LINE"), "linetype", "DASHED2")),
     "'GAS_LINE': attribute: linetype"),
    ("layer plot style", T, by_doc(setattrib(
        layer("ACI_RED"), "plotstyle_handle", "F")), "plotstyle_handle"),
    ("layer transparency", T, by_doc(lambda d: setattr(
        d.layers.get("GLASS"), "transparency", 0.2)), "'GLASS': xdata"),
    ("layer thawed", T, by_doc(lambda d: d.layers.get("FROZEN_LAYER").thaw()),
     "'FROZEN_LAYER': attribute: flags"),
    ("layer xdata", T, by_doc(lambda d: d.layers.get("Wände").set_xdata(
        "CIVIL_NOTES", [(1000, "other")])), "'Wände': xdata: CIVIL_NOTES"),
    ("text style renamed", T, by_text("\nLTTEXT\n", "\nLTTEXT2\n"),
     "'LTTEXT': attribute: name"),
    ("entity deleted", E, by_doc(lambda d: d.modelspace().delete_entity(
        first(d, "CIRCLE"))), "missing CIRCLE"),
    ("entity order", E, by_doc(reverse_modelspace), "entity order differs"),
    ("entity transparency", E, by_doc(lambda d: first(d, "CIRCLE").dxf.discard(
        "transparency")), "attribute: transparency"),
    ("entity colour name", E, by_doc(setattrib(lambda d: first(d, "LINE[layer=='GAS_LINE']"),
                                               "color_name", "X$Y")), "color_name"),
    ("lwpolyline point", E, by_doc(lambda d: first(d, "LWPOLYLINE").__setitem__(
        1, (5, 0, 0, 0, 0))), "LWPOLYLINE"),
    ("mtext content", E, by_doc(lambda d: setattr(first(d, "MTEXT"), "text", "x")),
     "MTEXT"),
    ("spline point", E, by_doc(lambda d: first(d, "SPLINE").fit_points.__setitem__(
        0, (0, 0.5, 0))), "SPLINE"),
    ("xrecord data", E, by_doc(set_xrecord), "XRECORD"),
    ("dictionary variable", E, by_doc(lambda d: setattr(
        d.rootdict["BRIMLO_DATA"]["ANSWER"].dxf, "value", "43")), "DICTIONARYVAR"),
    ("entity xdata", E, by_doc(lambda d: first(d, "POINT").discard_xdata("SURVEY_DATA")),
     "xdata: SURVEY_DATA"),
    ("attrib text", B, by_doc(lambda d: setattr(
        first(d, "INSERT[name=='PLATE']").attribs[0].dxf, "text", "P-99")),
     "attribs[0] ATTRIB"),
    ("polyline vertex", B, by_doc(lambda d: setattr(
        first(d, "POLYLINE").vertices[1].dxf, "location", (9, 9, 0))),
     "vertices[1] VERTEX"),
    ("nested block entity", B, by_doc(lambda d: d.blocks.get("BOLT").delete_entity(
        d.blocks.get("BOLT").query("CIRCLE").first)), "block 'BOLT': missing CIRCLE"),
    ("attdef prompt", B, by_text("Size?", "Size!"), "ATTDEF"),
    ("block reference cycle", B, by_doc(self_reference), "audit of"),
    ("viewport frozen layers", L, by_doc(freeze_nothing), "frozen layers"),
    ("layout renamed", L, by_doc(lambda d: d.layouts.rename("Sheet B", "Sheet C")),
     "layouts:"),
    ("xref layer flags", X, by_doc(setattrib(layer("XREF|WALL"), "flags", 0)),
     "'XREF|WALL': attribute: flags"),
    ("xref path", X, by_doc(lambda d: setattr(
        d.blocks.get("XREF").block.dxf, "xref_path", "other.dxf")), "xref_path"),
    ("R12 entity layer", "mixed_r12.dxf", by_doc(setattrib(
        lambda d: first(d, "LINE"), "layer", "DASHED")), "attribute: layer"),
]


def run(workdir):
    corpus = os.path.join(workdir, "corpus")
    make_corpus(corpus)
    passed = failed = 0
    for n, (case, name, write, expected) in enumerate(CASES):
        src = os.path.join(corpus, name)
        dst = os.path.join(workdir, f"case{n}_{name}")
        write(src, dst)
        diffs = compare_files(src, dst)
        if expected is None:
            ok = not diffs
        else:
            ok = any(expected in line for line in diffs)
        if ok:
            passed += 1
            print(f"PASS {case}")
        else:
            failed += 1
            want = "no difference" if expected is None else repr(expected)
            print(f"FAIL {case}: expected {want}, got:")
            for line in diffs[:10] or ["(no difference)"]:
                print(f"    {line}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


def main(argv):
    if len(argv) > 2:
        print("usage: compare_selftest.py [WORKDIR]", file=sys.stderr)
        return 2
    if len(argv) == 2:
        os.makedirs(argv[1], exist_ok=True)
        return run(argv[1])
    with tempfile.TemporaryDirectory() as workdir:
        return run(workdir)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
