#!/usr/bin/env python3
"""The scripted translation from a shell, as a user runs it on the bundled
example: the result, the drawing saved and read back with ezdxf, the log
beside the drawing, a second run appending to the log, and one U taking the
whole translation back.

usage: translate_test.py BRIMLO EXAMPLES_DIR WORK_DIR
"""
import os
import shutil
import sys

import ezdxf

from shell_checks import check, finish, run_brimlo

BRIMLO, EXAMPLES, WORK = sys.argv[1], sys.argv[2], sys.argv[3]


def run(*args):
    return run_brimlo(BRIMLO, WORK, *args)


def fresh(name):
    path = os.path.join(WORK, name)
    shutil.copyfile(os.path.join(EXAMPLES, "plan.dxf"), path)
    return path


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
shutil.copyfile(os.path.join(EXAMPLES, "office.dws"), os.path.join(WORK, "office.dws"))
call = '(NOVI-STRATMAP "office.dws" 15)'

# Translate and save: T, the standard's layers, the emptied source layers gone.
plan = fresh("Plan.dxf")
code, out, err = run(plan, "-c", call, "--save")
check("translate", code == 0 and "T" in out.splitlines(),
      f"exit {code}\nstdout: {out}\nstderr: {err}")
doc = ezdxf.readfile(plan)
names = {layer.dxf.name for layer in doc.layers}
for target, color in [("A-WALL", 7), ("A-DOOR", 3), ("A-GLAZ", 4), ("I-FURN", 30), ("A-ANNO", 2)]:
    check("targets", target in names and doc.layers.get(target).dxf.color == color, f"{target} in {sorted(names)}")
for source in ["wall", "Door", "window", "furniture", "text"]:
    check("erased", source not in names, f"{source} still in {sorted(names)}")
check("unmapped kept", "old-dims" in names, sorted(names))
layers = {e.dxf.layer for e in doc.modelspace()}
check("entities moved", layers <= {"A-WALL", "A-DOOR", "A-GLAZ", "I-FURN", "A-ANNO"}, layers)
check("blocks moved", {e.dxf.layer for e in doc.blocks.get("TABLE")} <= {"I-FURN", "A-ANNO"})
check("audit", not doc.audit().has_errors)

# The log lies beside the drawing, its file name lower-cased; a second run appends.
log = os.path.join(WORK, "plan.log")
check("log", os.path.exists(log), os.listdir(WORK))
first = open(log, "rb").read() if os.path.exists(log) else b""
check("log lines", b"\r\n" in first and b"wall" in first and b"old-dims" in first, first[:300])
shutil.copyfile(os.path.join(EXAMPLES, "plan.dxf"), plan)
run(plan, "-c", call, "--save")
second = open(log, "rb").read() if os.path.exists(log) else b""
check("log appended", second.startswith(first) and second.count(b"=" * 79) == 2 * first.count(b"=" * 79),
      len(second))

# Translation and U in one run: the saved drawing has every tag it had before.
plan = fresh("undo.dxf")
before = open(plan, "rb").read()
code, out, err = run(plan, "-c", call, "-c", "U", "--save")
check("undo", code == 0, f"exit {code}\nstdout: {out}\nstderr: {err}")
check("undo exact", open(plan, "rb").read() == before, "the drawing changed")

# A standard that maps nothing answers nil and leaves the drawing as it was.
plan = fresh("nothing.dxf")
shutil.copyfile(os.path.join(EXAMPLES, "plan.dxf"), os.path.join(WORK, "plain.dws"))
code, out, err = run(plan, "-c", '(NOVI-STRATMAP "plain.dws")', "-o", os.path.join(WORK, "nothing-out.dxf"))
check("nil", code == 0 and "nil" in out.splitlines(), f"exit {code}\nstdout: {out}\nstderr: {err}")
check("nil no log", not os.path.exists(os.path.join(WORK, "nothing.log")))

finish("translate_test")
