#!/usr/bin/python3
"""Round-trip the DXF corpus through the Brimlo host.

Usage: roundtrip_test.py BRIMLO_BINARY WORKDIR

For every corpus file IN the host is run as `BRIMLO_BINARY IN -o OUT`; then
  host     exit status 0 and nothing on stderr,
  content  compare.py finds no difference between IN and OUT,
  bytes    OUT is byte-identical to IN (R2018 inputs),
  render   LibreCAD prints OUT to a non-empty PDF (when librecad is on PATH).
Ends with "N passed, M failed"; exit status 1 when anything failed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import traceback

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare import compare_files  # noqa: E402
from make_corpus import CORPUS, make_corpus  # noqa: E402

HOST_TIMEOUT = 120
RENDER_TIMEOUT = 60


def run_host(binary, src, dst):
    if os.path.exists(dst):
        os.remove(dst)
    try:
        proc = subprocess.run([binary, src, "-o", dst], capture_output=True,
                              timeout=HOST_TIMEOUT)
    except (OSError, subprocess.TimeoutExpired) as error:
        return [f"cannot run host: {error}"]
    problems = []
    if proc.returncode != 0:
        problems.append(f"exit status {proc.returncode}")
    if proc.stderr:
        problems.append("stderr: " + proc.stderr.decode("utf8", "replace").strip())
    if not os.path.isfile(dst):
        problems.append(f"no output file {dst}")
    return problems


def check_content(src, dst):
    try:
        return compare_files(src, dst)
    except Exception:  # a broken output file must not stop the other checks
        return ["compare failed:"] + traceback.format_exc().splitlines()


def check_bytes(src, dst):
    with open(src, "rb") as f:
        a = f.read()
    with open(dst, "rb") as f:
        b = f.read()
    if a == b:
        return []
    la, lb = a.split(b"\n"), b.split(b"\n")
    for n, (x, y) in enumerate(zip(la, lb), start=1):
        if x != y:
            context = b" | ".join(la[max(0, n - 3):n - 1]).decode("utf8", "replace")
            return [f"first difference in line {n} (after '{context}'): {x!r} != {y!r}"]
    return [f"same first {min(len(la), len(lb))} lines, then {len(la)} != {len(lb)} lines"]


def check_render(dst):
    with tempfile.TemporaryDirectory() as tmp:
        name = os.path.basename(dst)
        shutil.copy(dst, os.path.join(tmp, name))
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=tmp)
        try:
            proc = subprocess.run(["librecad", "dxf2pdf", name], cwd=tmp, env=env,
                                  capture_output=True, timeout=RENDER_TIMEOUT)
        except subprocess.TimeoutExpired:
            return [f"librecad did not finish within {RENDER_TIMEOUT} s"]
        pdfs = [p for p in os.listdir(tmp) if p.lower().endswith(".pdf")
                and os.path.getsize(os.path.join(tmp, p)) > 0]
        if pdfs:
            return []
        output = (proc.stdout + proc.stderr).decode("utf8", "replace").strip()
        return [f"no non-empty PDF (librecad exit status {proc.returncode})"] + \
            output.splitlines()[-5:]


def main(argv):
    if len(argv) != 3:
        print("usage: roundtrip_test.py BRIMLO_BINARY WORKDIR", file=sys.stderr)
        return 2
    binary, workdir = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    outdir = os.path.join(workdir, "out")
    os.makedirs(outdir, exist_ok=True)
    render = shutil.which("librecad") is not None
    if not render:
        print("note: librecad not on PATH, render checks skipped")
    passed = failed = 0

    def report(name, check, problems):
        nonlocal passed, failed
        if problems:
            failed += 1
            print(f"FAIL {name}: {check}")
            for line in problems:
                print(f"    {line}")
        else:
            passed += 1
            print(f"PASS {name}: {check}")

    for src in make_corpus(os.path.join(workdir, "corpus")):
        name = os.path.basename(src)
        dst = os.path.join(outdir, name)
        problems = run_host(binary, src, dst)
        report(name, "host", problems)
        if problems:
            continue
        report(name, "content", check_content(src, dst))
        if CORPUS[name][0] == "R2018":
            report(name, "bytes", check_bytes(src, dst))
        if render:
            report(name, "render", check_render(dst))
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
