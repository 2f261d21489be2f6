#!/usr/bin/env python3
"""Without the host's task-dialog definitions the program still asks: a copy
of the program whose folder lacks TaskDialogs.xaml refuses an invalid
transparency and a duplicate name and asks about unsaved mappings with plain
message boxes of the same text, says on the command line why, and follows the answer (Yes saves
the mappings first, then translates).

usage: task_fallback_test.py BRIMLO EXAMPLES_DIR WORK_DIR
"""
import os
import shutil
import sys

import ezdxf

from shell_checks import check, finish, run_brimlo

BRIMLO, EXAMPLES, WORK = sys.argv[1], sys.argv[2], sys.argv[3]

shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(os.path.join(WORK, "config"))
# The program finds its libraries and definition files beside itself.
program = os.path.join(WORK, "bin")
os.makedirs(program)
source = os.path.dirname(os.path.realpath(BRIMLO))
for name in ("brimlo", "libbrimlo.so", "Stratmap.bmx", "StratmapRes.dll", "DialogToolTips.xaml"):
    shutil.copy2(os.path.join(source, name), program)
brimlo = os.path.join(program, "brimlo")

plan = os.path.join(WORK, "plan.dxf")
shutil.copy(os.path.join(EXAMPLES, "plan.dxf"), plan)
mapping = os.path.join(WORK, "mapping.dxf")
script = os.path.join(WORK, "steps.txt")
with open(script, "w") as f:
    f.write(f"""wait BmStratmap
click 1010
wait BmStratmap:Edit
type 1025 A-NEW
type 1036 95
click 1
expect message "The transparency value is not valid"
type 1036 10
click 1
wait BmStratmap
select 1019 0
click 1010
wait BmStratmap:Edit
type 1025 a-new
click 1
expect message "is already in use"
click 2
wait BmStratmap
select 1019 0
select 1017 0
click 1001
answer file {mapping}
click 1033
expect message "The mappings have changed since they were last saved"
expect closed
""")

code, out, err = run_brimlo(brimlo, WORK, plan, "--ui-script", script, "-c", "STRATMAP", "--save")
check("exit", code == 0, f"exit {code}\nstdout: {out}\nstderr: {err}")
for key in ("BmStratmap.InvalidTransparencyValue", "BmStratmap.ChangesNotSaved"):
    check(f"the missing {key} is said", f"The task dialog {key} cannot be loaded" in out, out)
check("the summary is printed", "Translated 1 layers" in out, out)
check("the mappings were saved first", os.path.exists(mapping), os.listdir(WORK))
doc = ezdxf.readfile(plan)
check("the drawing was translated", "A-NEW" in doc.layers, [layer.dxf.name for layer in doc.layers])

finish("task_fallback_test")
