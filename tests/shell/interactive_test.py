#!/usr/bin/env python3
"""A whole interactive translation of the bundled example from a shell: a UI
script loads the bundled standard in the STRATMAP dialog, maps one layer by
hand and others by name, gives a target another colour, saves the mappings
and translates; brimlo saves the drawing and ezdxf reads the result and the
mapping file.

usage: interactive_test.py BRIMLO EXAMPLES_DIR WORK_DIR
"""
import os
import shutil
import sys

import ezdxf

from shell_checks import check, finish, run_brimlo

BRIMLO, EXAMPLES, WORK = (os.path.abspath(a) for a in sys.argv[1:4])

shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
plan = os.path.join(WORK, "plan.dxf")
shutil.copyfile(os.path.join(EXAMPLES, "plan.dxf"), plan)
office = os.path.join(EXAMPLES, "office.dws")
saved = os.path.join(WORK, "plan-mappings.dws")

# The standard maps wall, Door, window, furniture and text by its saved
# mappings. The script takes text back, maps it to A-ANNO by hand, makes a
# target OLD-DIMS from A-WALL that Map same then finds for old-dims (with 0
# and Defpoints, which the standard has too), and turns A-DOOR red; its
# weight, the default line weight's, becomes Default.
script = os.path.join(WORK, "translate.txt")
with open(script, "w") as f:
    f.write(f"""wait BmStratmap
answer file "{office}"
click 1004
expect items 1009 wall Door window furniture text
expect items 1019 0 A-ANNO A-DOOR A-GLAZ A-WALL Defpoints I-FURN
select 1009 name:text
click 1003
expect items 1017 0 Defpoints old-dims text
select 1017 name:text
select 1019 name:A-ANNO
click 1001
expect items 1009 wall Door window furniture text
select 1019 name:A-WALL
click 1010
wait BmStratmap:Edit
type 1025 OLD-DIMS
click 1
wait BmStratmap
expect enabled 1034
click 1034
expect items 1017
select 1009 name:Door
click 1011
wait BmStratmap:Edit
pick 1023 Red
click 1
wait BmStratmap
expect rows 1009 "wall|A-WALL|7|Continuous|0.50 mm|0|ByColor" "Door|A-DOOR|1|DASHED|Default|0|ByColor" "window|A-GLAZ|4|Continuous|0.18 mm|0|ByColor" "furniture|I-FURN|30|Continuous|0.18 mm|0|ByColor" "text|A-ANNO|2|Continuous|0.13 mm|0|ByColor" "0|0|7|Continuous|Default|0|ByColor" "Defpoints|Defpoints|7|Continuous|Default|0|ByColor" "old-dims|OLD-DIMS|7|Continuous|0.50 mm|0|ByColor"
answer file "{saved}"
click 1005
expect disabled 1005
click 1033
expect closed
""")

code, out, err = run_brimlo(BRIMLO, WORK, plan, "--support-path", EXAMPLES, "--ui-script", script, "-c", "STRATMAP",
                            "--save")
check("exit", code == 0, f"exit {code}\nstdout: {out}\nstderr: {err}")

doc = ezdxf.readfile(plan)
names = {layer.dxf.name for layer in doc.layers}
expected = {"A-WALL": 7, "A-DOOR": 1, "A-GLAZ": 4, "I-FURN": 30, "A-ANNO": 2}
for target, color in expected.items():
    check("target", target in names and doc.layers.get(target).dxf.color == color,
          f"{target}: {doc.layers.get(target).dxf.color if target in names else 'missing'}")
for source in ["wall", "Door", "window", "furniture", "text"]:
    check("erased", source not in names, f"{source} still in {sorted(names)}")
# OLD-DIMS is old-dims itself (names ignore case): the layer keeps its name,
# takes A-WALL's properties and is not erased.
old = doc.layers.get("old-dims") if "old-dims" in names else None
check("old-dims updated", old is not None and old.dxf.color == 7 and old.dxf.lineweight == 50,
      "missing" if old is None else (old.dxf.color, old.dxf.lineweight))
expected["old-dims"] = 7
layers = {e.dxf.layer for e in doc.modelspace()}
check("entities moved", layers <= set(expected) | {"0", "Defpoints"}, layers)
check("audit", not doc.audit().has_errors)

# The mapping file names each target's sources, the hand mapping included.
check("mapping file", os.path.exists(saved), os.listdir(WORK))
if os.path.exists(saved):
    mappings = ezdxf.readfile(saved)
    def sources(name):
        layer = mappings.layers.get(name)
        return [value for _, value in layer.get_xdata("BMSTRATMAP")] if layer.has_xdata("BMSTRATMAP") else []
    check("saved A-ANNO", sources("A-ANNO") == ["text"], sources("A-ANNO"))
    check("saved OLD-DIMS", sources("OLD-DIMS") == ["old-dims"], sources("OLD-DIMS"))
    check("saved A-DOOR colour", mappings.layers.get("A-DOOR").dxf.color == 1)

# Without a save after it, the translation's last words ("Writing the log file ...") still end their
# line before the program ends, so that no shell prompt or progress line runs onto them.
quick = os.path.join(WORK, "quick.dxf")
shutil.copyfile(os.path.join(EXAMPLES, "plan.dxf"), quick)
script = os.path.join(WORK, "quick.txt")
with open(script, "w") as f:
    f.write(f"""wait BmStratmap
answer file "{office}"
click 1004
answer task 1002
click 1033
expect closed
""")
code, out, err = run_brimlo(BRIMLO, WORK, quick, "--ui-script", script, "-c", "STRATMAP")
check("quick: exit", code == 0, f"exit {code}\nstdout: {out}\nstderr: {err}")
check("quick: the output ends its line", "Writing the log file" in out and out.endswith("\n"), repr(out[-200:]))

finish("interactive_test")
