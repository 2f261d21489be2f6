#!/usr/bin/env python3
"""brimlo --ui from a shell: the session ends when the drawing is closed or
the program is stopped, asking about unsaved changes first (in the page: here
answered over HTTP as the page would); a second stop quits at once. The
browser is opened on a file of the user's own that forwards to the address,
never on the address itself; output that did not end its line is ended
before the next command's echo.

usage: web_session_test.py BRIMLO EXAMPLES_DIR WORK_DIR
"""
import atexit
import json
import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import time
import urllib.request

import ezdxf

from shell_checks import check, finish

BRIMLO, EXAMPLES, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)


running = []
# A check that gives up mid-session leaves no brimlo behind.
atexit.register(lambda: [p.kill() for p in running if p.poll() is None])


class Session:
    """A brimlo --ui process on a copy of the example, and its page's requests."""

    def __init__(self, name, env=None, browser=False):
        self.plan = os.path.join(WORK, f"{name}.dxf")
        shutil.copyfile(os.path.join(EXAMPLES, "plan.dxf"), self.plan)
        env = env or dict(os.environ, XDG_CONFIG_HOME=os.path.join(WORK, "config"))
        args = [BRIMLO, "--ui", "--port", "0"] + ([] if browser else ["--no-browser"]) + [self.plan]
        self.proc = subprocess.Popen(args, cwd=WORK, env=env,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     text=True)
        running.append(self.proc)
        line = self.proc.stdout.readline()
        found = re.search(r"(http://127\.0\.0\.1:\d+)/\?token=(\w+)", line)
        if not found:
            self.proc.kill()
            raise SystemExit(f"{name}: no address in {line!r}: {self.proc.stderr.read()}")
        self.base, self.token = found.group(1), found.group(2)
        self.version = None

    def request(self, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        req = urllib.request.Request(self.base + path, data=data, headers={"X-Brimlo-Token": self.token})
        with urllib.request.urlopen(req, timeout=30) as answer:
            return json.loads(answer.read())

    def post(self, body):
        return self.request("/api/input", body)

    def state_where(self, accept, what):
        """Long-polls the state until accept(state) holds."""
        until = time.time() + 30
        while time.time() < until:
            since = "" if self.version is None else f"?since={self.version}"
            state = self.request("/api/state" + since)
            self.version = state["version"]
            if accept(state):
                return state
        raise SystemExit(f"no state where {what}")

    def wait_exit(self):
        try:
            return self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return "still running"


# An unchanged drawing closes without a question.
s = Session("unchanged")
s.state_where(lambda st: st["prompt"] == "Command:", "the prompt shows")
s.post({"type": "quit"})
check("unchanged: exit", s.wait_exit() == 0, s.proc.stderr.read())

# A changed drawing: the question comes first; Cancel keeps the session, No closes it unsaved.
s = Session("changed")
before = open(s.plan, "rb").read()
s.state_where(lambda st: st["prompt"] == "Command:", "the prompt shows")
s.post({"type": "command", "text": '(setvar "CLAYER" "wall")'})
state = s.state_where(lambda st: st["modified"] and st["prompt"], "the drawing is modified")
s.post({"type": "quit"})
state = s.state_where(lambda st: st["modal"] and st["modal"]["kind"] == "message", "the question shows")
check("changed: question", "Save changes to changed.dxf?" in state["modal"]["text"], state["modal"])
check("changed: buttons", [b["id"] for b in state["modal"]["buttons"]] == [6, 7, 2], state["modal"]["buttons"])
s.post({"type": "answer", "kind": "message", "button": 2})
s.state_where(lambda st: st["prompt"] == "Command:" and not st["modal"], "the session goes on after Cancel")
s.proc.send_signal(signal.SIGTERM)
s.state_where(lambda st: st["modal"] and st["modal"]["kind"] == "message", "the stop asks too")
s.post({"type": "answer", "kind": "message", "button": 7})
check("changed: exit after No", s.wait_exit() == 0, s.proc.stderr.read())
check("changed: not saved", open(s.plan, "rb").read() == before, "the drawing changed")

# Yes saves before the session ends.
s = Session("saved")
s.state_where(lambda st: st["prompt"] == "Command:", "the prompt shows")
s.post({"type": "command", "text": '(setvar "CLAYER" "wall")'})
s.state_where(lambda st: st["modified"] and st["prompt"], "the drawing is modified")
s.post({"type": "quit"})
s.state_where(lambda st: st["modal"] and st["modal"]["kind"] == "message", "the question shows")
s.post({"type": "answer", "kind": "message", "button": 6})
state = s.state_where(lambda st: st["ended"], "the session ends")
check("saved: exit", s.wait_exit() == 0, s.proc.stderr.read())
check("saved: current layer", ezdxf.readfile(s.plan).header["$CLAYER"] == "wall", "not saved")

# A second stop while the question is open quits at once, without saving.
s = Session("stopped")
before = open(s.plan, "rb").read()
s.state_where(lambda st: st["prompt"] == "Command:", "the prompt shows")
s.post({"type": "command", "text": '(setvar "CLAYER" "wall")'})
s.state_where(lambda st: st["modified"] and st["prompt"], "the drawing is modified")
s.proc.send_signal(signal.SIGINT)
s.state_where(lambda st: st["modal"] and st["modal"]["kind"] == "message", "the question shows")
s.proc.send_signal(signal.SIGINT)
check("stopped: exit", s.wait_exit() == 130, s.proc.stderr.read())
check("stopped: not saved", open(s.plan, "rb").read() == before, "the drawing changed")

# The browser opens on a forwarding file that only the user can read: the token is on no command line.
# A stand-in for the desktop's opener records what it was given.
fake_bin = os.path.join(WORK, "bin")
os.makedirs(fake_bin)
opener = os.path.join(fake_bin, "xdg-open")
with open(opener, "w") as f:
    f.write('#!/bin/sh\nprintf "%s\\n" "$@" > "$OPENER_RECORD.part" && mv "$OPENER_RECORD.part" "$OPENER_RECORD"\n')
os.chmod(opener, 0o755)


def folder(name, mode):
    path = os.path.join(WORK, name)
    os.makedirs(path)
    os.chmod(path, mode)
    return path


private_run, shared_run = folder("run", 0o700), folder("run-shared", 0o755)
cache = os.path.join(WORK, "cache")
for i, (name, runtime, expected) in enumerate([
    ("runtime", private_run, private_run),
    ("no runtime", None, os.path.join(cache, "brimlo")),
    ("runtime others may enter", shared_run, os.path.join(cache, "brimlo")),
]):
    record = os.path.join(WORK, f"opener-{i}.txt")
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(WORK, "config"), XDG_CACHE_HOME=cache,
               PATH=fake_bin + os.pathsep + os.environ["PATH"], OPENER_RECORD=record)
    env.pop("XDG_RUNTIME_DIR", None)
    if runtime:
        env["XDG_RUNTIME_DIR"] = runtime
    s = Session("opened", env=env, browser=True)
    address = f"{s.base}/?token={s.token}"
    until = time.time() + 10
    while not os.path.exists(record) and time.time() < until:
        time.sleep(0.05)
    given = open(record).read().splitlines() if os.path.exists(record) else []
    check(f"{name}: the opener gets one file", len(given) == 1 and os.path.isfile(given[0]), given)
    check(f"{name}: no token on the opener's command line", not any(s.token in a for a in given), given)
    page = given[0] if given else ""
    if os.path.isfile(page):
        check(f"{name}: the file's folder", os.path.dirname(page) == expected, page)
        check(f"{name}: only the user reads the file", stat.S_IMODE(os.stat(page).st_mode) == 0o600,
              oct(os.stat(page).st_mode))
        check(f"{name}: the file forwards to the address", f'content="0;url={address}"' in open(page).read(),
              open(page).read())
    s.state_where(lambda st: st["prompt"] == "Command:", "the prompt shows")
    s.post({"type": "quit"})
    check(f"{name}: exit", s.wait_exit() == 0, s.proc.stderr.read())
    check(f"{name}: the file is removed with the session", page and not os.path.exists(page), page)

# After a translation the command line's "Writing the log file ..." has no line end of its own:
# the next command's echo starts a line of its own.
s = Session("translated")
shutil.copyfile(os.path.join(EXAMPLES, "office.dws"), os.path.join(WORK, "office.dws"))
s.state_where(lambda st: st["prompt"] == "Command:", "the prompt shows")
s.post({"type": "command", "text": "STRATMAP"})
s.state_where(lambda st: st["dialogs"], "the main dialog shows")
s.post({"type": "click", "id": 1004})
s.state_where(lambda st: st["modal"] and st["modal"]["kind"] == "file", "the file dialog of Load shows")
s.post({"type": "answer", "kind": "file", "paths": [os.path.join(WORK, "office.dws")]})
s.state_where(lambda st: not st["modal"], "the standard is loaded")
s.post({"type": "click", "id": 1033})
state = s.state_where(lambda st: st["prompt"] or st["modal"], "the translation ends or asks")
if state["modal"] and state["modal"]["kind"] == "task":
    # Translating without saving the mappings first.
    button = [b["id"] for b in state["modal"]["buttons"] if b["text"] == "Translate without saving"]
    s.post({"type": "answer", "kind": "task", "button": button[0] if button else 2})
state = s.state_where(lambda st: st["modal"] and st["modal"]["kind"] == "message", "the summary shows")
check("the summary counts what was done", "objects moved" in state["modal"]["text"], state["modal"]["text"])
s.post({"type": "answer", "kind": "message", "button": state["modal"]["defaultId"]})
s.state_where(lambda st: st["prompt"] == "Command:" and not st["dialogs"], "the translation is done")
s.post({"type": "command", "text": '(getvar "CLAYER")'})
state = s.state_where(lambda st: st["prompt"] and any("CLAYER" in line for line in st["output"]), "the echo shows")
writing = [line for line in state["output"] if "Writing the log file" in line]
check("translated: the log line shows", len(writing) == 1, state["output"])
check("translated: the log line ends before the echo", writing and writing[0].endswith("..."), writing)
check("translated: the echo starts its line", 'Command: (getvar "CLAYER")' in state["output"], state["output"])
s.post({"type": "quit"})
s.state_where(lambda st: st["modal"] and st["modal"]["kind"] == "message", "the question shows")
s.post({"type": "answer", "kind": "message", "button": 7})
check("translated: exit", s.wait_exit() == 0, s.proc.stderr.read())

finish("web_session_test")
