#!/usr/bin/env python3
"""Mapping rules for an office, from a shell: a consultant's drawing written by
ezdxf translated with a standard whose saved names are patterns and with a
mapping table (.csv); the office standard exported as a table that Python's
csv module reads row by row, edited, imported back as a standard and
exported again unchanged; the descriptions of standard layers on the
translated layers; a UI script that maps by pattern and loads a table; and
CHECKSTANDARDS on the bundled example.

usage: mapping_tables_test.py BRIMLO EXAMPLES_DIR WORK_DIR
"""
import csv
import os
import shutil
import sys

import ezdxf

from shell_checks import check, finish, run_brimlo

BRIMLO, EXAMPLES, WORK = (os.path.abspath(a) for a in sys.argv[1:4])


def run(*args):
    return run_brimlo(BRIMLO, WORK, *args)


def path(name):
    return os.path.join(WORK, name)


def detail(code, out, err):
    return f"exit {code}\nstdout: {out}\nstderr: {err}"


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
for name in ("plan.dxf", "office.dws"):
    shutil.copyfile(os.path.join(EXAMPLES, name), path(name))

# A consultant's drawing: variants of the office's layers.
doc = ezdxf.new("R2018", setup=True)
msp = doc.modelspace()
for i, (name, color) in enumerate([("A-WALL-EXT", 1), ("A-WALL-INT", 2), ("WALL_OLD", 3), ("door-1", 4),
                                   ("Door-22", 5), ("Furniture", 6), ("notes", 7)]):
    doc.layers.add(name, color=color)
    msp.add_line((i, 0), (i, 1), dxfattribs={"layer": name})
doc.saveas(path("consultant.dxf"))

# The standard: saved names and patterns on its layers, descriptions too.
std = ezdxf.new("R2018", setup=True)
std.appids.add("BMSTRATMAP")
for name, color, linetype, saved, description in [
        ("A-WALL", 7, "CONTINUOUS", ["*WALL*"], "Walls, outer and inner"),
        ("A-DOOR", 3, "DASHED", ["door-#*"], "Doors"),
        ("I-FURN", 30, "CONTINUOUS", ["furn*"], ""),
        ("A-ANNO", 2, "CONTINUOUS", ["notes", "WALL_OLD"], "Notes")]:
    layer = std.layers.add(name, color=color, linetype=linetype, lineweight=25)
    layer.set_xdata("BMSTRATMAP", [(1000, s) for s in saved])
    if description:
        layer.description = description
std.saveas(path("patterns.dws"))


def translated(name, mapping_file):
    shutil.copyfile(path("consultant.dxf"), path(name))
    code, out, err = run(path(name), "-c", f'(NOVI-STRATMAP "{mapping_file}" 15)', "--save")
    check(f"{name}: translate", code == 0 and "T" in out.splitlines(), detail(code, out, err))
    return ezdxf.readfile(path(name))


# Patterns map every variant; the saved name WALL_OLD wins over *WALL*.
result = translated("by-patterns.dxf", "patterns.dws")
on = {e.dxf.handle: e.dxf.layer for e in result.modelspace()}
check("patterns: layers of the lines", sorted(on.values()) == sorted(
    ["A-WALL", "A-WALL", "A-ANNO", "A-DOOR", "A-DOOR", "I-FURN", "A-ANNO"]), sorted(on.values()))
check("patterns: descriptions", result.layers.get("A-WALL").description == "Walls, outer and inner" and
      result.layers.get("A-DOOR").description == "Doors", [(l.dxf.name, l.description) for l in result.layers])
check("patterns: audit", not result.audit().has_errors)

# The standard as a table: one row per source name with its target's properties.
code, out, err = run(path("plan.dxf"), "-c",
                     '(STRATMAP-EXPORT-CSV "patterns.dws" "patterns.csv")')
check("export", code == 0 and "T" in out.splitlines(), detail(code, out, err))
with open(path("patterns.csv"), newline="", encoding="utf-8") as f:
    rows = list(csv.DictReader(f))
expected = [
    {"source": "", "target": "0", "colour": "7", "linetype": "Continuous", "lineweight": "Default",
     "transparency": "0", "plotstyle": "", "description": ""},
    {"source": "", "target": "Defpoints", "colour": "7", "linetype": "Continuous", "lineweight": "Default",
     "transparency": "0", "plotstyle": "", "description": ""},
    {"source": "*WALL*", "target": "A-WALL", "colour": "7", "linetype": "Continuous", "lineweight": "25",
     "transparency": "0", "plotstyle": "", "description": "Walls, outer and inner"},
    {"source": "door-#*", "target": "A-DOOR", "colour": "3", "linetype": "DASHED", "lineweight": "25",
     "transparency": "0", "plotstyle": "", "description": "Doors"},
    {"source": "furn*", "target": "I-FURN", "colour": "30", "linetype": "Continuous", "lineweight": "25",
     "transparency": "0", "plotstyle": "", "description": ""},
    {"source": "notes", "target": "A-ANNO", "colour": "2", "linetype": "Continuous", "lineweight": "25",
     "transparency": "0", "plotstyle": "", "description": "Notes"},
    {"source": "WALL_OLD", "target": "A-ANNO", "colour": "2", "linetype": "Continuous", "lineweight": "25",
     "transparency": "0", "plotstyle": "", "description": "Notes"},
]
check("export: rows", rows == expected, "\n".join(str(r) for r in rows))

# The table edited as a spreadsheet writes it: a new target with a true
# colour, a transparency and a quoted description, a pattern for it, and a
# row that cannot be taken.
rows.append({"source": "*GLAS*", "target": "A-GLAZ", "colour": "10,20,30", "linetype": "CENTER", "lineweight": "18",
             "transparency": "30", "plotstyle": "", "description": 'Glazing, "clear"'})
rows.append({"source": "bad", "target": "A-BAD", "colour": "300", "linetype": "", "lineweight": "",
             "transparency": "", "plotstyle": "", "description": ""})
with open(path("edited.csv"), "w", newline="", encoding="utf-8") as f:
    writer = csv.DictWriter(f, fieldnames=list(expected[0]))
    writer.writeheader()
    writer.writerows(rows)

# Back to a standard, in a drawing whose linetypes the table names; the row
# left out is told with its line, and makes the answer nil.
code, out, err = run(path("plan.dxf"), "-c", '(STRATMAP-IMPORT-CSV "edited.csv" "edited.dws")')
check("import: nil", code == 0 and "nil" in out.splitlines(), detail(code, out, err))
check("import: the row left out", f"{path('edited.csv')}, line 10: the colour 300" in out, out)
imported = ezdxf.readfile(path("edited.dws"))
glaz = imported.layers.get("A-GLAZ")
check("import: properties", glaz.rgb == (10, 20, 30) and glaz.dxf.linetype == "CENTER" and
      glaz.dxf.lineweight == 18 and round(glaz.transparency, 2) == 0.3 and glaz.description == 'Glazing, "clear"',
      (glaz.rgb, glaz.dxf.linetype, glaz.dxf.lineweight, glaz.transparency, glaz.description))
check("import: saved names", [t.value for t in imported.layers.get("A-ANNO").get_xdata("BMSTRATMAP")] ==
      ["notes", "WALL_OLD"])
check("import: no bad layer", "A-BAD" not in {l.dxf.name for l in imported.layers})
check("import: audit", not imported.audit().has_errors)

# Exported again, the standard gives the same table, less the row left out;
# an empty plot style became the standard's default one. Imported and
# exported once more, the table stays as it is.
code, out, err = run(path("plan.dxf"), "-c", '(STRATMAP-EXPORT-CSV "edited.dws" "again.csv")',
                     "-c", '(STRATMAP-IMPORT-CSV "again.csv" "again.dws")',
                     "-c", '(STRATMAP-EXPORT-CSV "again.dws" "once-more.csv")')
check("round trip: run", code == 0 and out.count("\nT\n") == 3, detail(code, out, err))
with open(path("again.csv"), newline="", encoding="utf-8") as f:
    again = list(csv.DictReader(f))
check("round trip", again == [dict(r, plotstyle="Normal") for r in rows[:-1]], "\n".join(str(r) for r in again))
check("round trip: stable", open(path("again.csv"), "rb").read() == open(path("once-more.csv"), "rb").read())

# The table translates as the standard does.
result = translated("by-table.dxf", "edited.csv")
check("table: layers of the lines", sorted(e.dxf.layer for e in result.modelspace()) == sorted(on.values()),
      sorted(e.dxf.layer for e in result.modelspace()))
check("table: description", result.layers.get("A-WALL").description == "Walls, outer and inner")

# A UI script maps by pattern and loads a table in the dialog, then saves
# the mappings as a table.
script = path("dialog.txt")
with open(script, "w") as f:
    f.write(f"""wait BmStratmap
answer file "{path('edited.csv')}"
click 1004
expect items 1009 notes WALL_OLD A-WALL-EXT A-WALL-INT door-1 Door-22 Furniture
select 1009 name:Furniture
click 1003
select 1019 name:A-GLAZ
expect tip 1019 "A-GLAZ: Glazing, \\"clear\\""
type 1022 F*
rclick 1017 0
menu 32792
expect items 1017 0 Defpoints
answer file "{path('dialog.csv')}"
click 1005
expect disabled 1005
click 1033
expect closed
""")
shutil.copyfile(path("consultant.dxf"), path("dialog.dxf"))
code, out, err = run(path("dialog.dxf"), "--ui-script", script, "-c", "STRATMAP", "--save")
check("dialog", code == 0, detail(code, out, err))
with open(path("dialog.csv"), newline="", encoding="utf-8") as f:
    saved = [(r["source"], r["target"]) for r in csv.DictReader(f)]
check("dialog: saved table", ("F*", "A-GLAZ") in saved and ("Furniture", "A-GLAZ") in saved and
      ("*WALL*", "A-WALL") in saved and ("A-WALL-EXT", "A-WALL") in saved, saved)
result = ezdxf.readfile(path("dialog.dxf"))
check("dialog: translated", {e.dxf.layer for e in result.modelspace()} ==
      {"A-WALL", "A-ANNO", "A-DOOR", "A-GLAZ"}, {e.dxf.layer for e in result.modelspace()})

# CHECKSTANDARDS: the example's layers the office standard lacks; after the
# translation only old-dims, and a property changed shows with the standard's value.
code, out, err = run(path("plan.dxf"), "-c", '(CHECKSTANDARDS "office.dws")')
lacking = ["wall", "Door", "window", "furniture", "text", "old-dims"]
check("check: plan", code == 0 and all(f"  {n}: not in the standards" in out for n in lacking) and
      "6 of 8 layers are not standard." in out and
      '("wall" "Door" "window" "furniture" "text" "old-dims")' in out, detail(code, out, err))
shutil.copyfile(path("plan.dxf"), path("checked.dxf"))
code, out, err = run(path("checked.dxf"), "-c", '(NOVI-STRATMAP "office.dws" 15)', "--save")
checked = ezdxf.readfile(path("checked.dxf"))
checked.layers.get("A-DOOR").color = 1
checked.layers.get("A-WALL").dxf.lineweight = 35
checked.saveas(path("checked.dxf"))
code, out, err = run(path("checked.dxf"), "-c", '(CHECKSTANDARDS "office.dws" "edited.dws")')
check("check: translated", code == 0 and "  A-DOOR: colour 1, the standard has 3 (office.dws)" in out and
      "  A-WALL: line weight 0.35 mm, the standard has 0.50 mm (office.dws)" in out and
      "  old-dims: not in the standards" in out and "3 of 8 layers are not standard." in out,
      detail(code, out, err))
# The command asks for the standards files in the file dialog; without one it says so.
answer = path("check.txt")
with open(answer, "w") as f:
    f.write(f'answer file "{path("office.dws")}"\n')
code, out, err = run(path("checked.dxf"), "--ui-script", answer, "-c", "CHECKSTANDARDS")
check("check: the command", code == 0 and "  A-DOOR: colour 1, the standard has 3 (office.dws)" in out, detail(code, out, err))
code, out, err = run(path("checked.dxf"), "-c", "CHECKSTANDARDS")
check("check: the command without a file dialog", "without one, use (CHECKSTANDARDS" in out and
      "Checking" not in out, detail(code, out, err))
code, out, err = run(path("checked.dxf"), "-c", '(CHECKSTANDARDS "nosuch.dws")')
check("check: missing file", code == 1 and "The standards file nosuch.dws cannot be found." in out,
      detail(code, out, err))

finish("mapping_tables_test")
