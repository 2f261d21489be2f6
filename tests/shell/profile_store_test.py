#!/usr/bin/env python3
"""Two programs sharing the profile store: each save takes the store's lock,
reads the file again and changes only the keys this program changed, so
that a long session saving its settings keeps what another program saved
meanwhile, and programs saving at the same moment lose nothing either.

usage: profile_store_test.py BRIMLO EXAMPLES_DIR WORK_DIR
"""
import os
import pty
import select
import shutil
import subprocess
import sys
import time

from shell_checks import check, copy_example, finish

BRIMLO, EXAMPLES, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
CONFIG = os.path.join(WORK, "config")
STORE = os.path.join(CONFIG, "brimlo", "profile.store")
ENV = dict(os.environ, XDG_CONFIG_HOME=CONFIG)
plan = copy_example(EXAMPLES, WORK, "plan.dxf")


def brimlo(*args):
    return subprocess.run([BRIMLO, *args], cwd=WORK, env=ENV, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=60)


def store_text():
    return open(STORE, encoding="utf-8").read() if os.path.exists(STORE) else ""


def read_until(fd, text, seconds=30):
    seen = b""
    until = time.time() + seconds
    while text.encode() not in seen and time.time() < until:
        if select.select([fd], [], [], 0.1)[0]:
            try:
                seen += os.read(fd, 4096)
            except OSError:
                break
    return seen.decode(errors="replace")


brimlo("--profile", "Default", "-c", "(princ)")

# A long session has read the store; meanwhile another program makes a profile of its own.
with open(os.path.join(WORK, "cancel.ui"), "w") as f:
    f.write("wait BmStratmap\nclick 2\nexpect closed\n")
master, slave = pty.openpty()
session = subprocess.Popen([BRIMLO, plan, "--ui-script", "cancel.ui"], cwd=WORK, env=ENV, stdin=slave,
                           stdout=slave, stderr=subprocess.PIPE)
os.close(slave)
read_until(master, "Command: ")
other = brimlo("--profile", "Other", "-c", "(princ)")
check("other program", other.returncode == 0 and '"Other"' in store_text(), other.stderr)
# The session's dialog now saves its settings (its defaults, the first time it opens).
os.write(master, b"STRATMAP\n")
read_until(master, "Command: ")
os.write(master, b"\x04")
try:
    session.wait(timeout=30)
except subprocess.TimeoutExpired:
    session.kill()
os.close(master)
text = store_text()
check("session: exit", session.returncode == 0, session.stderr.read())
check("session's settings saved", "Profiles\\\\Default\\\\Dialogs\\\\BmStratmap" in text, text)
check("the other program's profile kept", 'Profiles\\\\Other"' in text and 'value "" sz "Other"' in text, text)

# Programs saving at once: every one's profile is there afterwards.
names = [f"Parallel{i}" for i in range(8)]
running = [subprocess.Popen([BRIMLO, "--profile", n, "-c", "(princ)"], cwd=WORK, env=ENV, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE) for n in names]
for p in running:
    p.wait(timeout=60)
text = store_text()
check("at once: all ended well", all(p.returncode == 0 for p in running), [p.stderr.read() for p in running])
for n in names:
    check("at once: kept", f'Profiles\\\\{n}"' in text, n)
check("at once: no file left aside", sorted(os.listdir(os.path.dirname(STORE))) == ["profile.store", "profile.store.lock"],
      os.listdir(os.path.dirname(STORE)))

finish("profile_store_test")
