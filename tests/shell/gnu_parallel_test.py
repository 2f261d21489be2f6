#!/usr/bin/env python3
"""A batch across machines is GNU parallel's job: the README's recipe, run
here with this machine as the only login (":"), translates every drawing,
each job writes its report and the reports join into one.

usage: gnu_parallel_test.py BRIMLO EXAMPLES_DIR WORK_DIR
"""
import csv
import io
import os
import shutil
import subprocess
import sys

import ezdxf

from shell_checks import check, copy_example, finish

BRIMLO, EXAMPLES, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(os.path.join(WORK, "reports"))
copy_example(EXAMPLES, WORK, "standards/office.dws", "office.dws")
drawings = [copy_example(EXAMPLES, WORK, f"drawings/floor{i}.dxf") for i in range(6)]
with open(os.path.join(WORK, "translate.scr"), "w") as f:
    f.write('(NOVI-STRATMAP "office.dws")\n')
# parallel keeps its own files under $HOME.
env = dict(os.environ, HOME=WORK, XDG_CONFIG_HOME=os.path.join(WORK, "config"))

run = subprocess.run(
    ["parallel", "--will-cite", "--sshlogin", "2/:", "--workdir", ".",
     BRIMLO, "{}", "--support-path", "standards", "-s", "translate.scr", "--save", "--report", "reports/{#}.csv",
     ":::", *[os.path.relpath(d, WORK) for d in drawings]],
    cwd=WORK, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300)
check("parallel: exit", run.returncode == 0, f"{run.returncode}\n{run.stdout}\n{run.stderr}")
for path in drawings:
    names = {layer.dxf.name for layer in ezdxf.readfile(path).layers}
    check(f"translated {os.path.basename(path)}", "A-WALL" in names and "wall" not in names, sorted(names))

joined = subprocess.run("awk 'NR == 1 || FNR > 1' reports/*.csv", shell=True, cwd=WORK, capture_output=True,
                        text=True).stdout
rows = list(csv.DictReader(io.StringIO(joined)))
check("report: a row per drawing", sorted(r["path"] for r in rows) == sorted(os.path.relpath(d, WORK) for d in drawings),
      rows)
check("report: all translated", all(r["outcome"] == "translated" and "wall -> A-WALL" in r["layers mapped"] for r in rows),
      rows)
check("report: one header", joined.count("path,outcome,") == 1, joined)

finish("gnu_parallel_test")
