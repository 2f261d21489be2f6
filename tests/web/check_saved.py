#!/usr/bin/env python3
"""Reads what the browser translation of the example saved, with Debian's
python3-ezdxf: the drawing and the mapping file.

The translation (stratmap_flow_test.mjs) loads the office standard, takes the
text mapping back and maps text to A-ANNO by hand, makes OLD-DIMS from A-WALL
and maps 0, Defpoints and old-dims by name, turns A-DOOR red and A-GLAZ to
index colour 140, saves the mappings and translates; closing the drawing saves it.

usage: check_saved.py DRAWING MAPPING_FILE
"""
import collections
import os
import sys

import ezdxf

drawing, mapping_file = sys.argv[1:3]
failures = []


def check(what, ok, detail=""):
    if not ok:
        failures.append(f"{what}: {detail}")


doc = ezdxf.readfile(drawing)
names = {layer.dxf.name for layer in doc.layers}
colours = {"A-WALL": 7, "A-DOOR": 1, "A-GLAZ": 140, "I-FURN": 30, "A-ANNO": 2}
for target, colour in colours.items():
    found = doc.layers.get(target).dxf.color if target in names else None
    check(f"target {target}", found == colour, f"colour {found}, expected {colour}")
for source in ["wall", "Door", "window", "furniture", "text"]:
    check(f"source {source} erased", source not in names, sorted(names))
# OLD-DIMS is old-dims itself (names ignore case): it keeps its name and takes A-WALL's properties.
old = doc.layers.get("old-dims") if "old-dims" in names else None
check("old-dims takes A-WALL's properties", old is not None and (old.dxf.color, old.dxf.lineweight) == (7, 50),
      "missing" if old is None else (old.dxf.color, old.dxf.lineweight))

msp = doc.modelspace()
moved = collections.Counter(e.dxf.layer for e in msp)
check("model space entities moved", moved == {"A-WALL": 4, "A-DOOR": 1, "A-GLAZ": 1, "I-FURN": 1, "A-ANNO": 1},
      dict(moved))
attribs = [a.dxf.layer for insert in msp.query("INSERT") for a in insert.attribs]
check("attributes moved", attribs == ["A-ANNO"], attribs)
block = collections.Counter(e.dxf.layer for e in doc.blocks.get("TABLE"))
check("block entities moved", block == {"I-FURN": 1, "A-ANNO": 1}, dict(block))
auditor = doc.audit()
check("audit", not auditor.has_errors, [str(e.message) for e in auditor.errors])

if not os.path.exists(mapping_file):
    check("mapping file", False, f"{mapping_file} missing; folder has {sorted(os.listdir(os.path.dirname(mapping_file)))}")
else:
    mappings = ezdxf.readfile(mapping_file)

    def sources(name):
        if name not in mappings.layers:
            return None
        layer = mappings.layers.get(name)
        return [value for _, value in layer.get_xdata("BMSTRATMAP")] if layer.has_xdata("BMSTRATMAP") else []

    for target, saved in [("A-WALL", ["wall"]), ("A-DOOR", ["Door"]), ("A-GLAZ", ["window"]),
                          ("I-FURN", ["furniture"]), ("A-ANNO", ["text"]), ("OLD-DIMS", ["old-dims"])]:
        check(f"saved sources of {target}", sources(target) == saved, sources(target))
    for target in ["A-DOOR", "A-GLAZ"]:
        found = mappings.layers.get(target).dxf.color if target in mappings.layers else None
        check(f"saved colour of {target}", found == colours[target], found)

for failure in failures:
    print(f"FAIL {failure}")
print(f"check_saved: {'FAILED' if failures else 'passed'} ({drawing}, {mapping_file})")
sys.exit(1 if failures else 0)
