#!/usr/bin/env python3
"""The STRATMAP dialog from a shell on the bundled example: a UI script checks
the From list, the disabled buttons and the Mappings columns at 150 % display
scale with the layer preview on, and cancels; brimlo exits 0 and the saved
drawing has every layer state and the current layer it had before.

usage: main_dialog_test.py BRIMLO EXAMPLES_DIR WORK_DIR
"""
import os
import shutil
import sys

import ezdxf

from shell_checks import check, finish, run_brimlo

BRIMLO, EXAMPLES, WORK = sys.argv[1], sys.argv[2], sys.argv[3]

def states(doc):
    return {layer.dxf.name: (layer.is_on(), layer.is_frozen(), layer.is_locked()) for layer in doc.layers}


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(os.path.join(WORK, "config", "brimlo"))
plan = os.path.join(WORK, "plan.dxf")
doc = ezdxf.readfile(os.path.join(EXAMPLES, "plan.dxf"))
doc.layers.get("old-dims").freeze()
doc.layers.get("text").lock()
doc.layers.get("window").off()
doc.header["$CLAYER"] = "wall"
doc.saveas(plan)
before = states(doc)

# The preview on: the dialog hides the layers while it is open.
with open(os.path.join(WORK, "config", "brimlo", "profile.store"), "w") as store:
    store.write('brimlo-profile-store 1\n'
                'key "Software\\\\Brimlo\\\\Brimlo\\\\R1\\\\Profiles"\n  value "" sz "Default"\n'
                'key "Software\\\\Brimlo\\\\Brimlo\\\\R1\\\\Profiles\\\\Default\\\\Dialogs\\\\BmStratmap"\n'
                '  value "ViewLayers" dword 1\n')

script = os.path.join(WORK, "cancel.txt")
with open(script, "w") as f:
    f.write("""wait BmStratmap
expect items 1017 0 Defpoints Door furniture old-dims text wall window
expect selected 1017 0
expect items 1019
expect items 1009
expect disabled 1001
expect disabled 1003
expect disabled 1005
expect disabled 1011
expect disabled 1012
expect disabled 1034
expect enabled 1004
expect columns 1009 180 180 90 90 90 120 90
expect layer Door off
expect layer old-dims thawed
expect layer text unlocked
click 2
expect closed
""")

code, out, err = run_brimlo(BRIMLO, WORK, plan, "--display-scale", "1.5", "--ui-script", script, "-c", "STRATMAP",
                            "--save")
check("exit", code == 0, f"exit {code}\nstdout: {out}\nstderr: {err}")

after = ezdxf.readfile(plan)
check("layer states", states(after) == before, f"{states(after)} != {before}")
check("current layer", after.header["$CLAYER"] == "wall", after.header["$CLAYER"])
check("audit", not after.audit().has_errors)

finish("main_dialog_test")
