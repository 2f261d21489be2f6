#!/usr/bin/env python3
"""The scripted translation on drawings shaped as other programs write them:
an R2000 drawing without layouts whose entities name their layer after
their own subclass marker, and an R14 drawing whose layout dictionary is
empty. Each is translated (T, exit 0), every entity moves, and the saved
drawing reads back with ezdxf and audits clean.

usage: foreign_drawings_test.py BRIMLO WORK_DIR
"""
import io
import os
import shutil
import sys

import ezdxf

from shell_checks import check, finish, run_brimlo

BRIMLO, WORK = sys.argv[1], sys.argv[2]
SOURCES = ["Walls", "Doors"]


def objects(text):
    """The file's pairs as objects: lists of (code, value), each from a "0" pair."""
    lines = text.split("\n")
    out = []
    for i in range(0, len(lines) - 1, 2):
        code, value = int(lines[i]), lines[i + 1]
        if code == 0 or not out:
            out.append([])
        out[-1].append((code, value))
    return out


def text_of(objs):
    return "".join(f"{code:>3}\n{value}\n" for obj in objs for code, value in obj)


def value(obj, code):
    return next((v for c, v in obj if c == code), None)


def base_drawing():
    doc = ezdxf.new("R2000")
    for i, name in enumerate(SOURCES):
        doc.layers.add(name, color=i + 1)
        doc.modelspace().add_line((0, i), (1, i), dxfattribs={"layer": name})
    stream = io.StringIO()
    doc.write(stream)
    return objects(stream.getvalue())


def without_layouts(objs, keep_dictionary):
    """Drops the layouts, the block records' links to them and (unless kept, emptied) their dictionary."""
    root = next(o for o in objs if o[0] == (0, "DICTIONARY"))
    entries = [v for (c, v), nxt in zip(root, root[1:]) if c == 3 and v == "ACAD_LAYOUT" for v in [nxt[1]]]
    layouts = entries[0]
    out = []
    for o in objs:
        if o[0][1] == "LAYOUT":
            continue
        if o[0][1] == "DICTIONARY" and value(o, 5) == layouts:
            if keep_dictionary:
                out.append([t for t in o if t[0] not in (3, 350)])
            continue
        if o is root and not keep_dictionary:
            i = o.index((3, "ACAD_LAYOUT"))
            o = o[:i] + o[i + 2:]
        if o[0][1] == "BLOCK_RECORD":
            o = [t for t in o if t[0] != 340]
        out.append(o)
    return out


def layer_after_marker(objs):
    """Entities name their layer after their own subclass marker, as some writers do."""
    out = []
    for o in objs:
        if o[0][1] == "LINE":
            layer = (8, value(o, 8))
            o = [t for t in o if t[0] != 8]
            i = o.index((100, "AcDbLine"))
            o = o[:i + 1] + [layer] + o[i + 1:]
        out.append(o)
    return out


def as_release(objs, release):
    header = objs[0]
    i = header.index((9, "$ACADVER"))
    return [header[:i + 1] + [(1, release)] + header[i + 2:]] + objs[1:]


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(os.path.join(WORK, "std"))
std = ezdxf.new("R2018")
std.appids.add("BMSTRATMAP")
for name in SOURCES:
    std.layers.add("STD-" + name).set_xdata("BMSTRATMAP", [(1000, name)])
std.saveas(os.path.join(WORK, "std", "std.dws"))

base = base_drawing()
cases = {
    "r2000_no_layouts.dxf": (layer_after_marker(without_layouts(base, keep_dictionary=False)),
                             "added 2 layouts that model space or paper space lacked"),
    "r14_empty_layouts.dxf": (as_release(without_layouts(base, keep_dictionary=True), "AC1014"),
                              "added 2 layouts that model space or paper space lacked"),
}
for name, (objs, repair) in cases.items():
    path = os.path.join(WORK, name)
    with open(path, "w", newline="\n") as f:
        f.write(text_of(objs))
    out_path = os.path.join(WORK, "out_" + name)
    code, out, err = run_brimlo(BRIMLO, WORK, path, "--support-path", os.path.join(WORK, "std"),
                                "-c", '(NOVI-STRATMAP "std.dws" 15)', "-o", out_path)
    check(name + ": translated", code == 0 and "T" in out.splitlines(), f"exit {code}\nstdout: {out}\nstderr: {err}")
    check(name + ": repair said", f"{path}: {repair}" in err, err)
    if not os.path.exists(out_path):
        continue
    doc = ezdxf.readfile(out_path)
    layers = sorted(e.dxf.layer for e in doc.modelspace())
    check(name + ": entities moved", layers == ["STD-Doors", "STD-Walls"], layers)
    names = {layer.dxf.name for layer in doc.layers}
    check(name + ": sources erased", not names & set(SOURCES), sorted(names))
    check(name + ": audit", not doc.audit().has_errors, [e.message for e in doc.audit().errors])

finish("foreign_drawings_test")
