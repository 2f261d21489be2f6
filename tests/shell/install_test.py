#!/usr/bin/env python3
"""The install step: `cmake --install BUILD --prefix PREFIX` gives a tree
whose PREFIX/bin/brimlo runs from any folder, finds its library, module,
resource library, definition files and web client by relative paths (so the
tree may be moved), and translates the example it brings.

usage: install_test.py CMAKE BUILD_DIR WORK_DIR
"""
import os
import shutil
import subprocess
import sys

import ezdxf

from shell_checks import check, finish

CMAKE, BUILD, WORK = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
prefix = os.path.join(WORK, "prefix")
done = subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix], capture_output=True, text=True, timeout=300)
check("install", done.returncode == 0, done.stdout + done.stderr)

# Moved elsewhere after installing: nothing may lead back to the build or the first place.
moved = os.path.join(WORK, "moved")
os.rename(prefix, moved)
for part in ["bin/brimlo", "lib/brimlo/libbrimlo.so", "lib/brimlo/Stratmap.bmx", "lib/brimlo/StratmapRes.dll",
             "lib/brimlo/BmStd.bmx", "lib/brimlo/BmStdRes.dll",
             "lib/brimlo/TaskDialogs.xaml", "lib/brimlo/web/index.html", "lib/brimlo/web/guide.md",
             "share/doc/brimlo/user-guide.md", "share/doc/brimlo/examples/plan.dxf"]:
    check(f"installed {part}", os.path.exists(os.path.join(moved, part)), part)
libdirs = [d for d in os.listdir(moved) if d.startswith("lib")]
check("one library folder", libdirs == ["lib"], libdirs)

drawings = os.path.join(WORK, "elsewhere")
os.makedirs(drawings)
examples = os.path.join(moved, "share", "doc", "brimlo", "examples")
shutil.copyfile(os.path.join(examples, "plan.dxf"), os.path.join(drawings, "plan.dxf"))
env = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}
env["XDG_CONFIG_HOME"] = os.path.join(WORK, "config")
run = subprocess.run([os.path.join(moved, "bin", "brimlo"), "plan.dxf", "--support-path", examples,
                      "-c", '(NOVI-STRATMAP "office.dws" 15)', "--save"],
                     cwd=drawings, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
check("translate: exit", run.returncode == 0, f"{run.returncode}\n{run.stdout}\n{run.stderr}")
names = {layer.dxf.name for layer in ezdxf.readfile(os.path.join(drawings, "plan.dxf")).layers}
check("translate: the standard's layers", {"A-WALL", "A-DOOR"} <= names and "wall" not in names, sorted(names))
check("translate: the log", os.path.exists(os.path.join(drawings, "plan.log")))

# The standards module comes with it: the installed program checks the drawing too.
shutil.copyfile(os.path.join(examples, "plan.dxf"), os.path.join(drawings, "check.dxf"))
run = subprocess.run([os.path.join(moved, "bin", "brimlo"), "check.dxf", "--support-path", examples,
                      "-c", '(CHECKSTANDARDS "office.dws")'],
                     cwd=drawings, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
check("check standards: exit", run.returncode == 0, f"{run.returncode}\n{run.stdout}\n{run.stderr}")
check("check standards: lists the layers the standard lacks", "wall" in run.stdout, run.stdout)

finish("install_test")
