#!/usr/bin/env python3
"""The brimlo program with --ui-script and --display-scale: steps that need
no dialog run between inputs, a failing step reports its line on stderr and
makes brimlo exit 1, a bad script is bad usage.

usage: ui_script_test.py BRIMLO WORK_DIR
"""
import os
import shutil
import subprocess
import sys

BRIMLO, WORK = sys.argv[1], sys.argv[2]
failures = []


def run(script, *args):
    path = os.path.join(WORK, "steps.ui")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(WORK, "config"))
    p = subprocess.run([BRIMLO, "--no-modules", "--ui-script", path, *args], cwd=WORK, env=env,
                       stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
    return p.returncode, p.stdout, p.stderr


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)

# name, script, arguments, exit status, text expected on stderr
cases = [
    ("checks between inputs hold",
     "# after the first input\nexpect message hello\nexpect layer 0 on\nexpect layer 0 exists\nexpect closed\n",
     ["-c", '(princ "hello")', "-c", '(princ "again")'], 0, ""),
    ("a failing check reports its line",
     "expect layer 0 exists\n\nexpect layer 0 frozen\n", ["-c", '(princ "x")'], 1,
     'ui script line 3: expect layer 0 frozen: layer "0" is on, thawed, unlocked'),
    ("a message not printed", "expect message goodbye\n", ["-c", '(princ "hello")'], 1,
     "ui script line 1: expect message goodbye: no line contains it"),
    ("a step left that needs a dialog", "expect closed\nclick 1\n", ["-c", '(princ "x")'], 1,
     "ui script line 2: click 1: no dialog is open"),
    ("a bad script is bad usage", "click 1\npress 2\n", ["-c", '(princ "x")'], 2, "line 2: unknown step press"),
    ("display scale in range", "expect closed\n", ["--display-scale", "1.5", "-c", '(princ "x")'], 0, ""),
    ("display scale out of range", "expect closed\n", ["--display-scale", "9", "-c", '(princ "x")'], 2,
     "--display-scale needs a number from 0.5 to 4"),
]
for name, script, args, rc, err in cases:
    code, out, stderr = run(script, *args)
    if code != rc:
        failures.append(f"{name}: exit {code}, expected {rc}\nstdout: {out}\nstderr: {stderr}")
    if err and err not in stderr:
        failures.append(f"{name}: stderr lacks {err!r}: {stderr!r}")

missing = subprocess.run([BRIMLO, "--no-modules", "--ui-script", os.path.join(WORK, "absent.ui")],
                         capture_output=True, text=True, timeout=60, stdin=subprocess.DEVNULL)
if missing.returncode != 2 or "cannot read the UI script" not in missing.stderr:
    failures.append(f"absent script: exit {missing.returncode}: {missing.stderr!r}")

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
