"""What the shell tests share: collected failures, running brimlo with a
profile of the test's own, copies of the examples, reading a batch report,
and the final report."""
import csv
import os
import shutil
import subprocess
import sys

failures = []


def check(name, ok, detail=""):
    if not ok:
        failures.append(f"{name}: {detail}")


def run_brimlo(brimlo, work, *args, timeout=120):
    """Runs brimlo in work with the user's settings under work/config."""
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"))
    p = subprocess.run([brimlo, *args], cwd=work, env=env, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True, timeout=timeout)
    return p.returncode, p.stdout, p.stderr


def finish(name):
    if failures:
        print("\n".join(failures))
        sys.exit(1)
    print(f"{name}: all checks passed")


def copy_example(examples, work, name, source="plan.dxf"):
    """A copy of an example file in work (its folders made), by name; its path."""
    path = os.path.join(work, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    shutil.copyfile(os.path.join(examples, source), path)
    return path


def read_report(path):
    """A batch report's rows as dictionaries, in order."""
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))
