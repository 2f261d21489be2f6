#!/usr/bin/env python3
"""What a batch tells about each drawing: translated, unchanged or failed,
counted in the summary; --save leaves a drawing alone that its inputs did not
change (so an older release is not rewritten as 2018 for nothing); a standard
that cannot be read fails its drawing, naming the file, and a name that is
not found says where it was looked for; the report's row per drawing holds
what the translator mapped and what it left unchanged.

usage: batch_outcome_test.py BRIMLO EXAMPLES_DIR WORK_DIR
"""
import os
import shutil
import sys

import ezdxf

from shell_checks import check, copy_example, finish, read_report, run_brimlo

BRIMLO, EXAMPLES, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
copy_example(EXAMPLES, WORK, "office.dws", "office.dws")
copy_example(EXAMPLES, WORK, "plain.dws")  # the plan as a standard: no saved mappings, it maps nothing
TRANSLATE = '(NOVI-STRATMAP "office.dws")'
REPORT = os.path.join(WORK, "report.csv")


def run(*args):
    return run_brimlo(BRIMLO, WORK, *args)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def drawing(name, version, layers):
    # With ezdxf's linetypes: loading the standard brings none in, which would be a change.
    doc = ezdxf.new(version, setup=True)
    for layer in layers:
        doc.layers.add(layer)
        doc.modelspace().add_line((0, 0), (1, 1), dxfattribs={"layer": layer})
    path = os.path.join(WORK, name)
    doc.saveas(path)
    return path


def inputs(*lines):
    return [arg for line in lines for arg in ("-c", line)]


# What each drawing's inputs did, and whether --save wrote it again.
cases = [
    ("a translation", [TRANSLATE], "translated", True),
    ("a standard that maps nothing", ['(NOVI-STRATMAP "plain.dws")'], "unchanged", False),
    ("a setting changed", ['(setvar "CLAYER" "wall")'], "translated", True),
    ("a setting given the value it has", ['(setvar "CLAYER" "0")'], "unchanged", False),
    ("a change with undo switched off", ["UNDO C N", '(setvar "CLAYER" "wall")'], "translated", True),
    ("a failed input after a change", [TRANSLATE, "NOSUCH"], "failed", False),
]
for i, (name, lines, outcome, saved) in enumerate(cases):
    path = copy_example(EXAMPLES, WORK, f"case{i}.dxf")
    before = read(path)
    code, out, err = run(path, *inputs(*lines), "--save", "--report", REPORT)
    rows = read_report(REPORT) if os.path.exists(REPORT) else []
    check(name, len(rows) == 1 and rows[0]["outcome"] == outcome, f"{rows}\nexit {code}\n{out}\n{err}")
    check(f"{name}: saved", (read(path) != before) == saved, "the file was" + ("" if saved else " not") + " expected to change")

# One batch of each kind: the summary counts them, an unchanged R12 drawing keeps its release.
plan = copy_example(EXAMPLES, WORK, "batch/plan.dxf")
misc = drawing("batch/misc.dxf", "R2018", ["misc"])
misc12 = drawing("batch/misc12.dxf", "R12", ["misc"])
wall12 = drawing("batch/wall12.dxf", "R12", ["wall"])
before12 = read(misc12)
code, out, err = run(plan, misc, misc12, wall12, "--support-path", WORK, "-c", TRANSLATE, "--save", "--report", REPORT)
check("batch: exit", code == 0, f"exit {code}\n{out}\n{err}")
check("batch: summary", "4 drawings: 2 translated, 2 unchanged, 0 failed" in err, err)
check("batch: a line per drawing", f"[2/4] {misc}: unchanged" in err and f"[4/4] {wall12}: translated" in err, err)
check("batch: unchanged R12 not rewritten", read(misc12) == before12, "misc12.dxf changed")
check("batch: a translated R12 drawing says what it became", f"Saved {wall12} as DXF 2018 (AC1032); it was AC1009" in out,
      out)
check("batch: translated R12 saved as 2018", ezdxf.readfile(wall12).dxfversion == "AC1032")

rows = read_report(REPORT)
check("report: columns", list(rows[0].keys()) ==
      ["path", "outcome", "seconds", "problem", "layers mapped", "layers left unchanged", "non-standard layers"],
      list(rows[0].keys()))
check("report: a row per drawing in order", [r["path"] for r in rows] == [plan, misc, misc12, wall12], rows)
mapped = rows[0]["layers mapped"].split("; ")
check("report: layers mapped", "wall -> A-WALL" in mapped and "text -> A-ANNO" in mapped and len(mapped) == 5, mapped)
check("report: layers left unchanged", set(rows[0]["layers left unchanged"].split("; ")) == {"0", "Defpoints", "old-dims"},
      rows[0])
check("report: what a standard lacks", rows[1]["layers mapped"] == "" and "misc" in rows[1]["layers left unchanged"],
      rows[1])
check("report: seconds", all(float(r["seconds"]) >= 0 for r in rows), rows)

# The standards module's column: the layers of a checked drawing that are not standard
# (the translated plan keeps old-dims, which the standard lacks).
code, out, err = run(plan, misc, "--support-path", WORK, "-c", '(CHECKSTANDARDS "office.dws")', "--report", REPORT)
rows = read_report(REPORT)
check("report: the standards check's column", code == 0 and rows[0]["non-standard layers"] == "old-dims"
      and "misc" in rows[1]["non-standard layers"].split("; "), rows)

# A drawing that does not open has the modules' columns all the same (reports of single runs join).
code, out, err = run(os.path.join(WORK, "missing.dxf"), "-c", TRANSLATE, "--report", REPORT)
rows = read_report(REPORT)
check("report of a drawing not opened", code == 2
      and list(rows[0])[-3:] == ["layers mapped", "layers left unchanged", "non-standard layers"]
      and rows[0]["outcome"] == "failed" and "does not exist" in rows[0]["problem"], rows)

# A single unchanged drawing says why the file was not written.
code, out, err = run(copy_example(EXAMPLES, WORK, "alone.dxf"), "-c", '(NOVI-STRATMAP "plain.dws")', "--save")
check("alone: not saved, said", code == 0 and "alone.dxf is unchanged; not saved" in err, f"{code}\n{err}")

# Standards that cannot be used fail the drawing: exit 1, the file named, nothing saved.
with open(os.path.join(WORK, "junk.dws"), "w") as f:
    f.write("this is no drawing\n")
os.makedirs(os.path.join(WORK, "standards"))
for name, call, texts in [
    ("unreadable standard", '(NOVI-STRATMAP "junk.dws")', [os.path.join(WORK, "junk.dws") + " is not a drawing"]),
    ("mistyped standard", '(NOVI-STRATMAP "offce.dws")',
     ["The file offce.dws cannot be found", f"looked in {WORK}/; {WORK}/standards."]),
]:
    path = copy_example(EXAMPLES, WORK, f"{name.replace(' ', '_')}.dxf")
    before = read(path)
    code, out, err = run(path, "--support-path", os.path.join(WORK, "standards"), "-c", call, "--save", "--report",
                         REPORT)
    check(f"{name}: exit", code == 1, f"exit {code}\n{out}\n{err}")
    for text in texts:
        check(f"{name}: message", text in out, out)
    check(f"{name}: not saved", read(path) == before)
    rows = read_report(REPORT)
    check(f"{name}: report", rows[0]["outcome"] == "failed" and texts[0] in rows[0]["problem"], rows)
    # Quiet, the message that names the file is an error as well.
    code, out, err = run(path, "-q", "--support-path", os.path.join(WORK, "standards"), "-c", call)
    check(f"{name}: quiet", code == 1 and texts[0] in err, f"{code}\n{out}\n{err}")

finish("batch_outcome_test")
