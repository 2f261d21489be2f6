#!/usr/bin/env python3
"""brimlo --ui from a shell: the session ends when the drawing is closed or
the program is stopped, asking about unsaved changes first (in the page: here
answered over HTTP as the page would); a second stop quits at once.

usage: web_session_test.py BRIMLO EXAMPLES_DIR WORK_DIR
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import urllib.request

import ezdxf

from shell_checks import check, finish

BRIMLO, EXAMPLES, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)


class Session:
    """A brimlo --ui process on a copy of the example, and its page's requests."""

    def __init__(self, name):
        self.plan = os.path.join(WORK, f"{name}.dxf")
        shutil.copyfile(os.path.join(EXAMPLES, "plan.dxf"), self.plan)
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(WORK, "config"))
        self.proc = subprocess.Popen([BRIMLO, "--ui", "--no-browser", "--port", "0", self.plan], cwd=WORK, env=env,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     text=True)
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

finish("web_session_test")
