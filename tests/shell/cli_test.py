#!/usr/bin/env python3
"""The brimlo program from a shell: options, exit statuses, batch runs,
saving, undo and the interactive prompt. Drawings it saves are read back with
ezdxf, which nobody here wrote.

usage: cli_test.py BRIMLO EXAMPLES_DIR WORK_DIR
"""
import os
import pty
import shutil
import subprocess
import sys

import ezdxf

BRIMLO, EXAMPLES, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
failures = []


def run(*args, stdin=subprocess.DEVNULL):
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(WORK, "config"))
    p = subprocess.run([BRIMLO, *args], cwd=WORK, env=env, stdin=stdin, capture_output=True, text=True, timeout=60)
    return p.returncode, p.stdout, p.stderr


def check(name, ok, detail=""):
    if not ok:
        failures.append(f"{name}: {detail}")


def expect(name, args, rc, out=(), err=(), not_out=()):
    code, stdout, stderr = run(*args)
    check(name, code == rc, f"exit {code}, expected {rc}\nstdout: {stdout}\nstderr: {stderr}")
    for text in out:
        check(name, text in stdout, f"stdout lacks {text!r}: {stdout!r}")
    for text in not_out:
        check(name, text not in stdout, f"stdout has {text!r}: {stdout!r}")
    for text in err:
        check(name, text in stderr, f"stderr lacks {text!r}: {stderr!r}")
    return stdout, stderr


def fresh(name):
    path = os.path.join(WORK, name)
    shutil.copyfile(os.path.join(EXAMPLES, "plan.dxf"), path)
    return path


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
plan = fresh("plan.dxf")
clayer = ezdxf.readfile(plan).header.get("$CLAYER", "0")

# name, arguments, exit status, texts on stdout, texts on stderr
cases = [
    ("current layer", [plan, "-c", '(getvar "CLAYER")'], 0, [f'"{clayer}"'], []),
    ("variables across inputs", ["-c", "(setq n 5)", "-c", "(princ n)"], 0, ["5\n5"], []),
    ("module function reached", ["-c", '(NOVI-STRATMAP "x")'], 1, ["cannot be found"], []),
    ("unknown command", ["-c", "NOSUCH"], 1, ['Unknown command "NOSUCH"'], []),
    ("script error", ["-c", "(setq"], 1, ["; error: malformed list"], []),
    ("missing drawing", [os.path.join(WORK, "missing.dxf")], 2, [], ["missing.dxf"]),
    ("no modules", ["--no-modules", "-c", "STRATMAP"], 1, ["Unknown command"], []),
    ("bad option", ["--nosuch"], 2, [], ["unknown option"]),
    ("-o with several", [plan, plan, "-o", "x.dxf"], 2, [], ["single drawing"]),
    ("missing value", ["-c"], 2, [], ["needs a value"]),
    ("help", ["--help"], 0, ["usage: brimlo"], []),
    ("version", ["--version"], 0, ["brimlo "], []),
    ("module that is missing", ["--module", "nosuch.bmx"], 2, [], ["nosuch.bmx"]),
    ("port without --ui", ["--port", "8080"], 2, [], ["go with --ui"]),
    ("port out of range", ["--ui", "--port", "70000"], 2, [], ["0 to 65535"]),
    ("--ui with inputs", ["--ui", "-c", "STRATMAP"], 2, [], ["takes no -c"]),
    ("--ui with two drawings", ["--ui", plan, plan], 2, [], ["one drawing"]),
]
for name, args, rc, out, err in cases:
    expect(name, args, rc, out, err)

# Quiet: results go, errors stay.
stdout, _ = expect("quiet", ["-q", "-c", "(setq n 5)", "-c", "NOSUCH"], 1)
check("quiet", "5" not in stdout, stdout)

# A failed input skips the rest and leaves the file as it was.
before = read_bytes(plan)
expect("failed input not saved", [plan, "-c", '(setvar "CLAYER" "wall")', "-c", "NOSUCH", "-c", "(princ 9)", "--save"],
       1, not_out=["9"])
check("failed input not saved", read_bytes(plan) == before, "the drawing changed")

# Saving in place, read back by ezdxf.
expect("save in place", [plan, "-c", '(setvar "CLAYER" "wall")', "--save"], 0)
check("save in place", ezdxf.readfile(plan).header["$CLAYER"] == "wall", "current layer not saved")

# U takes the change back exactly: the same bytes as a save without it.
plan = fresh("plan.dxf")
expect("unchanged", [plan, "-o", "same.dxf"], 0)
expect("undone", [plan, "-c", '(setvar "CLAYER" "wall")', "-c", "U", "-o", "undone.dxf"], 0)
check("undone", read_bytes(os.path.join(WORK, "undone.dxf")) == read_bytes(os.path.join(WORK, "same.dxf")),
      "the undone drawing differs")

# The same for drawings of older releases and with CRLF line ends, which the
# host upgrades or keeps as they are.
variants = {}
for version in ("R12", "R2000"):
    doc = ezdxf.new(version)
    doc.layers.add("wall", color=3)
    doc.modelspace().add_line((0, 0), (1, 1), dxfattribs={"layer": "wall"})
    variants[version] = os.path.join(WORK, f"old_{version}.dxf")
    doc.saveas(variants[version])
crlf = os.path.join(WORK, "crlf.dxf")
with open(crlf, "wb") as f:
    f.write(read_bytes(os.path.join(EXAMPLES, "plan.dxf")).replace(b"\n", b"\r\n"))
variants["CRLF"] = crlf
for name, path in variants.items():
    expect(f"{name} unchanged", [path, "-o", f"{name}_same.dxf"], 0)
    expect(f"{name} changed", [path, "-c", '(setvar "CLAYER" "wall")', "-o", f"{name}_changed.dxf"], 0)
    check(f"{name} changed", ezdxf.readfile(os.path.join(WORK, f"{name}_changed.dxf")).header["$CLAYER"] == "wall",
          "the change did not land")
    expect(f"{name} undone", [path, "-c", '(setvar "CLAYER" "wall")', "-c", "U", "-o", f"{name}_undone.dxf"], 0)
    check(f"{name} undone", read_bytes(os.path.join(WORK, f"{name}_undone.dxf")) ==
          read_bytes(os.path.join(WORK, f"{name}_same.dxf")), "the undone drawing differs")

# --timings: one stderr line per phase, none without it.
timed = fresh("timed.dxf")
expect("timings", [timed, "--timings", "-c", "(princ 1)", "-o", "timed_out.dxf"], 0,
       err=["timing: open ", "timing: input ", " s #1 (princ 1)\n", "timing: save ", "timing: close "])
_, stderr = expect("no timings", [timed, "-c", "(princ 1)"], 0)
check("no timings", "timing:" not in stderr, stderr)

# --partial-layers: a partially opened drawing, changed and saved, holds every
# entity of the file in its order, byte for byte as a full open saves it.
part = fresh("part.dxf")
edit = ["-c", '(setvar "CLAYER" "Door")']
expect("partial open", [part, "--partial-layers", "WALL,nosuch*", *edit, "-o", "part_out.dxf"], 0)
expect("full open", [part, *edit, "-o", "full_out.dxf"], 0)
check("partial open", read_bytes(os.path.join(WORK, "part_out.dxf")) == read_bytes(os.path.join(WORK, "full_out.dxf")),
      "the partially opened drawing saved differently")
saved, source = ezdxf.readfile(os.path.join(WORK, "part_out.dxf")), ezdxf.readfile(part)
for layout in source.layouts:
    check("partial open", [e.dxf.handle for e in saved.layouts.get(layout.name)] == [e.dxf.handle for e in layout],
          f"entities of {layout.name} differ")
check("partial open", saved.header["$CLAYER"] == "Door", "the change did not land")
for value in ("", "wall,,door", ","):
    expect(f"partial layers {value!r}", [part, "--partial-layers", value], 2, err=["layer names"])

# A script file: blank lines and comments skipped.
with open(os.path.join(WORK, "inputs.scr"), "w") as f:
    f.write("; set the layer\n\n(setq a 41)\n   \n(princ \"done\")\n")
expect("script file", ["-s", "inputs.scr"], 0, ["41", "done"])
expect("missing script file", ["-s", "nosuch.scr"], 2, err=["nosuch.scr"])

# Several drawings: one progress line each and a summary; a bad one does not stop the rest.
a, b = fresh("a.dxf"), fresh("b.dxf")
_, stderr = expect("several drawings", [a, os.path.join(WORK, "gone.dxf"), b, "-c", '(setvar "CLAYER" "wall")', "--save"], 2,
                   err=["[1/3] ", "[2/3] ", "[3/3] ", "3 drawings: 2 translated, 0 unchanged, 1 failed"])
for path in (a, b):
    check("several drawings", ezdxf.readfile(path).header["$CLAYER"] == "wall", path)

# Profiles: the chosen one becomes current in the user's store; a damaged
# store is set aside and the host starts with an empty one.
store = os.path.join(WORK, "config", "brimlo", "profile.store")
expect("profile", ["--profile", "Drafting", "-c", "(princ 1)"], 0)
check("profile", os.path.exists(store) and "Drafting" in open(store, encoding="utf-8").read(), "profile not stored")
with open(store, "wb") as f:
    f.write(b"\x00garbage that is no store\n")
expect("damaged store", ["-c", "(princ 1)"], 0, err=["profile.store"])
check("damaged store", os.path.exists(store + ".damaged"), "no copy of the damaged store")
_, stderr = expect("store mended", ["-c", "(princ 1)"], 0)
check("store mended", "damaged" not in stderr and not os.path.exists(store + ".damaged.1"), stderr)

# The interactive prompt, on a terminal.
master, slave = pty.openpty()
env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(WORK, "config"))
p = subprocess.Popen([BRIMLO, "--no-modules"], cwd=WORK, env=env, stdin=slave, stdout=subprocess.PIPE,
                     stderr=subprocess.PIPE, text=True)
os.close(slave)
os.write(master, b"(princ 7)\n\x04")
try:
    stdout, stderr = p.communicate(timeout=30)
except subprocess.TimeoutExpired:
    p.kill()
    stdout, stderr = p.communicate()
os.close(master)
check("prompt", p.returncode == 0 and "Command: " in stdout and "7" in stdout, f"{p.returncode} {stdout!r} {stderr!r}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("all cases passed")
