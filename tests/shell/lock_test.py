#!/usr/bin/env python3
"""Two programs on one drawing. A drawing open in brimlo --ui is locked by a
lock file beside it naming the process, user, host and time: a batch that
would save it refuses with that text, a second --ui opens it read-only; the
lock goes with the session. A lock whose process has ended on this host is
taken over, one of another host is not. Before QSAVE replaces a file that
another program saved since it was opened, the user is asked.

usage: lock_test.py BRIMLO EXAMPLES_DIR WORK_DIR
"""
import functools
import getpass
import os
import shutil
import socket
import subprocess
import sys

import ezdxf

from shell_checks import check, copy_example, finish, run_brimlo
from ui_session import UiSession

BRIMLO, EXAMPLES, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
copy_example(EXAMPLES, WORK, "office.dws", "office.dws")
TRANSLATE = ["-c", '(NOVI-STRATMAP "office.dws")', "--save"]
Session = functools.partial(UiSession, BRIMLO, EXAMPLES, WORK)


def run(*args):
    return run_brimlo(BRIMLO, WORK, *args)


def read(path):
    with open(path, "rb") as f:
        return f.read()


# A batch refuses to save a drawing open in the browser, saying who has it.
s = Session("open")
lock = s.plan + ".brimlo-lock"
holder = f"process {s.proc.pid} of user {getpass.getuser()} on host {socket.gethostname()} since "
s.ready()
check("lock file", os.path.exists(lock) and f"process {s.proc.pid}\n" in open(lock).read(), os.listdir(WORK))
before = read(s.plan)
code, out, err = run(s.plan, *TRANSLATE)
check("batch refused: exit", code == 2, f"{code}\n{out}\n{err}")
check("batch refused: who has it", f"{s.plan} is open in another brimlo ({holder}" in err, err)
check("batch refused: untouched", read(s.plan) == before)

# A second session looks but does not save over it.
second = Session("second", drawing=s.plan)
state = second.state_where(lambda st: any("opened read-only" in line for line in st["output"]), "the notice shows")
state = second.command("QSAVE")
check("read-only session: QSAVE refused", any("is open in another brimlo" in line for line in state["output"]),
      state["output"])
second.post({"type": "quit"})
check("read-only session: exit", second.wait_exit() == 0)
check("read-only session: the lock stays the first's", os.path.exists(lock) and f"process {s.proc.pid}\n" in open(lock).read())
s.post({"type": "quit"})
check("session: exit", s.wait_exit() == 0)
check("session: the lock goes with it", not os.path.exists(lock), os.listdir(WORK))

# Locks left behind: taken over when their process has ended on this host.
ended = subprocess.Popen(["true"])
ended.wait()
for name, host, pid, rc in [
    ("ended process of this host", socket.gethostname(), ended.pid, 0),
    ("process of another host", "elsewhere.example", ended.pid, 2),
]:
    path = copy_example(EXAMPLES, WORK, f"{name.replace(' ', '_')}.dxf")
    with open(path + ".brimlo-lock", "w") as f:
        f.write(f"process {pid}\nuser someone\nhost {host}\nsince 2024-01-02 03:04:05\n")
    code, out, err = run(path, *TRANSLATE)
    check(f"{name}: exit", code == rc, f"{code}\n{out}\n{err}")
    if rc == 0:
        check(f"{name}: said", f"took over the lock of process {pid} of user someone" in err, err)
        check(f"{name}: lock gone", not os.path.exists(path + ".brimlo-lock"))
    else:
        check(f"{name}: who has it", f"process {pid} of user someone on host {host}" in err, err)
        check(f"{name}: untouched", read(path) == read(os.path.join(EXAMPLES, "plan.dxf")))

# QSAVE asks before replacing a file another program saved meanwhile: No keeps that file, Yes replaces it.
s = Session("changed")
state = s.command('(setvar "CLAYER" "wall")')
other = ezdxf.readfile(s.plan)
other.layers.add("FROM-ELSEWHERE")
other.saveas(s.plan)
theirs = read(s.plan)
for answer, saved in [(7, False), (6, True)]:
    state = s.command("QSAVE")
    modal = state["modal"] or {}
    check("changed on disk: the question", modal.get("kind") == "task" and modal.get("key") == "BmStandard.FileChanged"
          and "has changed on disk" in modal.get("instruction", ""), modal)
    s.post({"type": "answer", "kind": "task", "button": answer})
    state = s.state_where(lambda st: st["prompt"] == "Command:" and not st["modal"], "QSAVE ends")
    if saved:
        check("changed on disk: Yes saves", ezdxf.readfile(s.plan).header["$CLAYER"] == "wall")
    else:
        check("changed on disk: No keeps theirs", read(s.plan) == theirs)
        check("changed on disk: No says so", any("has changed on disk" in line for line in state["output"]),
              state["output"])
state = s.command("QSAVE")
check("saved here last: no question", not state["modal"], state["modal"])
s.post({"type": "quit"})
check("changed: exit", s.wait_exit() == 0)

finish("lock_test")
