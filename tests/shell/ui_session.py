"""A brimlo --ui process for the shell tests, and its page's requests made
over HTTP as the page makes them."""
import atexit
import json
import os
import re
import shutil
import subprocess
import time
import urllib.request

running = []
# A check that gives up mid-session leaves no brimlo behind.
atexit.register(lambda: [p.kill() for p in running if p.poll() is None])


class UiSession:
    """brimlo --ui on a drawing: by default a copy of the example named name.dxf in work."""

    def __init__(self, brimlo, examples, work, name, env=None, browser=False, drawing=None):
        self.plan = drawing or os.path.join(work, f"{name}.dxf")
        if not drawing:
            shutil.copyfile(os.path.join(examples, "plan.dxf"), self.plan)
        env = env or dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"))
        args = [brimlo, "--ui", "--port", "0"] + ([] if browser else ["--no-browser"]) + [self.plan]
        self.proc = subprocess.Popen(args, cwd=work, env=env,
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
        self.last = None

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
            self.last = state
            if accept(state):
                return state
        raise SystemExit(f"no state where {what}")

    def ready(self):
        """Waits for the prompt, unless the latest state shows it with no dialog open."""
        if not (self.last and self.last["prompt"] == "Command:" and not self.last["modal"]):
            self.state_where(lambda st: st["prompt"] == "Command:" and not st["modal"], "the prompt shows")

    def command(self, text):
        """Runs a command line once the prompt shows; the state once it ends or asks."""
        self.ready()
        self.post({"type": "command", "text": text})
        return self.state_where(lambda st: st["prompt"] or st["modal"], f"{text} ends or asks")

    def wait_exit(self):
        try:
            return self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return "still running"
