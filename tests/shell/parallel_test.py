#!/usr/bin/env python3
"""Parallel batches: -j N gives each drawing's output, its line and the
summary in input order as -j 1 does, and the same files and report; on a
terminal a progress line (done of all, the drawing under way, the time left)
is rewritten in place, elsewhere there is none; Ctrl+C lets the drawings
under way finish and tells how far the batch came, a second one stops at
once; either way no drawing is left half-written and no temporary file stays.

usage: parallel_test.py BRIMLO EXAMPLES_DIR WORK_DIR
"""
import os
import pty
import re
import select
import shutil
import signal
import subprocess
import sys
import time

import ezdxf

from shell_checks import check, copy_example, finish, read_report, run_brimlo

BRIMLO, EXAMPLES, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
copy_example(EXAMPLES, WORK, "office.dws", "office.dws")
TRANSLATE = ["--support-path", WORK, "-c", '(NOVI-STRATMAP "office.dws")', "-c", '(princ (getvar "DWGNAME"))']
ENV = dict(os.environ, XDG_CONFIG_HOME=os.path.join(WORK, "config"))

# A drawing heavy enough that a batch of them takes a while, and a plain one that maps nothing.
heavy = ezdxf.readfile(os.path.join(EXAMPLES, "plan.dxf"))
for i in range(20000):
    heavy.modelspace().add_line((i, 0), (i, 1), dxfattribs={"layer": "wall"})
HEAVY = os.path.join(WORK, "heavy.dxf")
heavy.saveas(HEAVY)
ORIGINAL = open(HEAVY, "rb").read()
plain = ezdxf.new("R2018", setup=True)
plain.layers.add("misc")
PLAIN = os.path.join(WORK, "plain.dxf")
plain.saveas(PLAIN)


def batch(folder, count, plain_every=4):
    """count drawings in folder: heavy ones, every plain_every-th one mapping nothing."""
    os.makedirs(os.path.join(WORK, folder))
    paths = []
    for i in range(count):
        path = os.path.join(WORK, folder, f"d{i:02}.dxf")
        shutil.copyfile(PLAIN if i % plain_every == plain_every - 1 else HEAVY, path)
        paths.append(path)
    return paths


def whole_and_translated(path):
    """Written to its end (a half-written file lacks the end-of-file marker), with the standard's layers."""
    data = open(path, "rb").read()
    return data.rstrip().endswith(b"\n  0\nEOF") and b"\nA-WALL\n" in data


def leftovers(folder):
    return [n for n in os.listdir(os.path.join(WORK, folder)) if n.endswith((".brimlo-save", ".brimlo-lock"))]


# -j 4 and -j 1 on two copies of one batch: the same output, files and report.
runs = {}
for jobs in ("1", "4"):
    folder = f"j{jobs}"
    batch(folder, 8)
    code, out, err = run_brimlo(BRIMLO, WORK, "-r", folder, *TRANSLATE, "--save", "-j", jobs,
                                "--report", f"{folder}.csv")
    runs[jobs] = (code, out.replace(folder, "F"), err.replace(folder, "F"),
                  [(r["path"].replace(folder, "F"), r["outcome"], r["layers mapped"]) for r in read_report(
                      os.path.join(WORK, f"{folder}.csv"))],
                  [open(os.path.join(WORK, folder, n), "rb").read() for n in sorted(os.listdir(os.path.join(WORK, folder)))
                   if n.endswith(".dxf")])
(code1, out1, err1, report1, files1), (code4, out4, err4, report4, files4) = runs["1"], runs["4"]
check("-j 4: exit", code1 == 0 and code4 == 0, f"{code1} {code4}\n{err4}")
check("-j 4: the same output in input order", out4 == out1, f"-j 1:\n{out1}\n-j 4:\n{out4}")
check("-j 4: the same lines and summary", err4 == err1 and "8 drawings: 6 translated, 2 unchanged, 0 failed" in err4,
      f"-j 1:\n{err1}\n-j 4:\n{err4}")
check("-j 4: the same report", report4 == report1 and len(report4) == 8, f"{report1}\n{report4}")
check("-j 4: the same files", files4 == files1)
names = list(dict.fromkeys(re.findall(r"d\d\d\.dxf", out4)))
check("-j 4: drawings in input order", names == [f"d{i:02}.dxf" for i in range(8)], names)

# On a terminal a progress line is rewritten in place; on a pipe there is none.
batch("tty", 4)
master, slave = pty.openpty()
p = subprocess.Popen([BRIMLO, "-r", "tty", *TRANSLATE, "-j", "2"], cwd=WORK, env=ENV, stdin=subprocess.DEVNULL,
                     stdout=subprocess.DEVNULL, stderr=slave)
os.close(slave)
seen = b""
while True:
    ready = select.select([master], [], [], 60)[0]
    try:
        chunk = os.read(master, 4096) if ready else b""
    except OSError:
        chunk = b""
    if not chunk:
        break
    seen += chunk
p.wait(timeout=60)
text = seen.decode(errors="replace")
check("progress: drawn in place", re.search(r"\r\x1b\[K\[\d/4\] \S*tty/d0\d\.dxf", text) is not None, repr(text))
check("progress: the time left", re.search(r"\[[123]/4\].*, \d+:\d\d:\d\d left", text) is not None, repr(text))
check("progress: cleared before the summary", "\r\x1b[Kbrimlo: 4 drawings:" in text, repr(text))
check("progress: none on a pipe", "\r" not in err4 and "left" not in err4, repr(err4))


def interrupted(name, jobs, stops):
    """A batch stopped by Ctrl+C (stops of them) once its first drawing is done."""
    paths = batch(name, 16, plain_every=100)
    p = subprocess.Popen([BRIMLO, "-r", name, *TRANSLATE, "--save", "-j", jobs, "--report", f"{name}.csv"], cwd=WORK,
                         env=ENV, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         text=True)
    err = p.stderr.readline()
    for _ in range(stops):
        p.send_signal(signal.SIGINT)
        time.sleep(0.05)
    err += p.stderr.read()
    code = p.wait(timeout=120)
    done = [path for path in paths if open(path, "rb").read() != ORIGINAL]
    check(f"{name}: exit", code == 130, f"{code}\n{err}")
    check(f"{name}: stopped early", len(done) < len(paths), err)
    check(f"{name}: every drawing whole", all(whole_and_translated(path) for path in done), done)
    check(f"{name}: nothing left behind", not leftovers(name), leftovers(name))
    return done, err


done, err = interrupted("stopped", "1", 1)
check("stopped: how far", f"interrupted after {len(done)} of 16 drawings: {len(done)} translated" in err, err)
check("stopped: the report of those done", len(read_report(os.path.join(WORK, "stopped.csv"))) == len(done))
done, err = interrupted("stopped_j4", "4", 1)
check("stopped -j 4: how far", f"interrupted after {len(done)} of 16 drawings" in err, err)
interrupted("stopped_at_once", "1", 2)
interrupted("stopped_at_once_j4", "4", 2)

# A second Ctrl+C while the stopped batch is ending still ends it as interrupted.
paths = batch("stopped_ending", 16, plain_every=100)
p = subprocess.Popen([BRIMLO, "-r", "stopped_ending", *TRANSLATE, "--save"], cwd=WORK, env=ENV,
                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
err = p.stderr.readline()
p.send_signal(signal.SIGINT)
while (line := p.stderr.readline()) and "interrupted after" not in line:
    err += line
err += line
p.send_signal(signal.SIGINT)
err += p.stderr.read()
code = p.wait(timeout=120)
check("stopped while ending: exit", code == 130, f"{code}\n{err}")
check("stopped while ending: nothing left behind", not leftovers("stopped_ending"), leftovers("stopped_ending"))

finish("parallel_test")
