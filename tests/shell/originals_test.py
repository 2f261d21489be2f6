#!/usr/bin/env python3
"""What saving does to the files a batch works on: --output-dir keeps the
originals and the folder structure (logs go with the drawings); --backup
keeps the file replaced as NAME.bak; a read-only drawing is refused; a
symbolic link keeps pointing at the file it names, which is the one saved;
hard links keep sharing the file; permissions stay; a save killed mid-write
leaves a temporary file that the next save takes over; a read-only folder and
a failing write are told with their reasons; folders and FIFOs are refused
at once.

usage: originals_test.py BRIMLO EXAMPLES_DIR WORK_DIR
"""
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys

import ezdxf

from shell_checks import check, copy_example, finish, run_brimlo

BRIMLO, EXAMPLES, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
os.chmod(WORK, 0o777)  # the read-only folder case runs as another user when the tests run as root
copy_example(EXAMPLES, WORK, "office.dws", "office.dws")
TRANSLATE = ["--support-path", WORK, "-c", '(NOVI-STRATMAP "office.dws")']
ORIGINAL = open(os.path.join(EXAMPLES, "plan.dxf"), "rb").read()


def run(*args, **kwargs):
    return run_brimlo(BRIMLO, WORK, *args, **kwargs)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def translated(path):
    return "A-WALL" in {layer.dxf.name for layer in ezdxf.readfile(path).layers}


def leftovers(folder):
    return [n for n in os.listdir(folder) if n.endswith(".brimlo-save")]


# --output-dir: the originals stay, each drawing and its log below the folder at its relative path.
a = copy_example(EXAMPLES, WORK, "drawings/a.dxf")
b = copy_example(EXAMPLES, WORK, "drawings/sub/b.dxf")
code, out, err = run("-r", "drawings", *TRANSLATE, "--output-dir", "out")
check("output dir: exit", code == 0, f"{code}\n{out}\n{err}")
for rel in ("drawings/a", "drawings/sub/b"):
    saved = os.path.join(WORK, "out", rel + ".dxf")
    check(f"output dir: {rel} saved", os.path.exists(saved) and translated(saved), os.listdir(WORK))
    check(f"output dir: {rel} log beside it", os.path.exists(os.path.join(WORK, "out", rel + ".log")))
check("output dir: originals untouched", read(a) == ORIGINAL and read(b) == ORIGINAL)
check("output dir: no log beside the originals", not os.path.exists(os.path.join(WORK, "drawings", "a.log")))

# --backup: the replaced file is kept; a second save replaces the backup with the file it replaces.
p = copy_example(EXAMPLES, WORK, "backup.dxf")
code, out, err = run(p, *TRANSLATE, "--save", "--backup")
check("backup: exit", code == 0, f"{code}\n{err}")
check("backup: the original kept", os.path.exists(p + ".bak") and read(p + ".bak") == ORIGINAL)
first = read(p)
code, out, err = run(p, "-c", '(setvar "CLAYER" "A-WALL")', "--save", "--backup")
check("backup: replaced by the previous file", read(p + ".bak") == first, f"{code}\n{err}")

# A read-only drawing is refused, whichever way it would be saved; it stays as it was.
for name, args, rc in [("--save", ["--save"], 2), ("QSAVE", ["-c", "QSAVE"], 1)]:
    p = copy_example(EXAMPLES, WORK, f"readonly_{name.strip('-')}.dxf")
    os.chmod(p, 0o444)
    code, out, err = run(p, *TRANSLATE, *args)
    check(f"read-only {name}: exit", code == rc, f"{code}\n{out}\n{err}")
    check(f"read-only {name}: said", "is read-only" in out + err, out + err)
    check(f"read-only {name}: untouched", read(p) == ORIGINAL and stat.S_IMODE(os.stat(p).st_mode) == 0o444)

# A symbolic link: the file it names is translated in its folder; the link stays a link.
real = copy_example(EXAMPLES, WORK, "real/linked.dxf")
link = os.path.join(WORK, "link.dxf")
os.symlink(os.path.join("real", "linked.dxf"), link)
code, out, err = run(link, *TRANSLATE, "--save")
check("symlink: exit", code == 0, f"{code}\n{err}")
check("symlink: still a link", os.path.islink(link) and os.readlink(link) == os.path.join("real", "linked.dxf"))
check("symlink: the file it names translated", translated(real))
check("symlink: nothing left in either folder", not leftovers(WORK) and not leftovers(os.path.dirname(real)))

# Hard links share the translated file, its backup is a file of its own; the permissions stay.
h1 = copy_example(EXAMPLES, WORK, "hard1.dxf")
h2 = os.path.join(WORK, "hard2.dxf")
os.link(h1, h2)
os.chmod(h1, 0o640)
code, out, err = run(h1, *TRANSLATE, "--save", "--backup")
check("hard link: exit", code == 0, f"{code}\n{err}")
check("hard link: one file", os.stat(h1).st_ino == os.stat(h2).st_ino and os.stat(h1).st_nlink == 2)
check("hard link: both translated", translated(h2))
check("hard link: the backup", read(h1 + ".bak") == ORIGINAL and os.stat(h1 + ".bak").st_nlink == 1)
check("hard link: permissions kept", stat.S_IMODE(os.stat(h1).st_mode) == 0o640, oct(os.stat(h1).st_mode))


def limited(size, die):
    """Writes beyond size bytes fail (EFBIG), or kill the process as SIGXFSZ does by default."""
    def setup():
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL if die else signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return setup


def run_limited(*args, setup):
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(WORK, "config"))
    return subprocess.run([BRIMLO, *args], cwd=WORK, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, timeout=120, preexec_fn=setup)


# A save killed mid-write leaves its temporary file; the next save of the drawing takes it over.
p = copy_example(EXAMPLES, WORK, "killed.dxf")
killed = run_limited(p, *TRANSLATE, "--save", setup=limited(20000, die=True))
check("killed save: killed", killed.returncode == -signal.SIGXFSZ, killed.returncode)
check("killed save: the original untouched", read(p) == ORIGINAL)
check("killed save: its leftover", leftovers(WORK) == ["killed.dxf.brimlo-save"], leftovers(WORK))
code, out, err = run(p, *TRANSLATE, "--save")
check("killed save: saved again", code == 0 and translated(p), f"{code}\n{err}")
check("killed save: the leftover is gone", not leftovers(WORK), leftovers(WORK))

# A failing write says why, naming the file; the original stays and nothing is left.
p = copy_example(EXAMPLES, WORK, "too_large.dxf")
failed = run_limited(p, *TRANSLATE, "--save", setup=limited(20000, die=False))
check("write error: exit", failed.returncode == 2, failed.returncode)
check("write error: reason", f"cannot save {p}: writing failed: File too large" in failed.stderr, failed.stderr)
check("write error: untouched", read(p) == ORIGINAL and not leftovers(WORK))

# A writable drawing in a folder that is not: the folder is named as the cause.
folder = os.path.join(WORK, "locked_folder")
p = copy_example(EXAMPLES, WORK, "locked_folder/w.dxf")
shutil.copyfile(os.path.join(EXAMPLES, "office.dws"), os.path.join(folder, "office.dws"))
os.chmod(p, 0o666)
os.chmod(folder, 0o555)
as_user = (lambda: (os.setgid(65534), os.setuid(65534))) if os.geteuid() == 0 else None
env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(WORK, "config-other"))
r = subprocess.run([BRIMLO, p, "-c", '(NOVI-STRATMAP "office.dws" 7)', "--save"], cwd=WORK, env=env,
                   stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120, preexec_fn=as_user)
check("read-only folder: exit", r.returncode == 2, f"{r.returncode}\n{r.stdout}\n{r.stderr}")
check("read-only folder: the folder named", f"the folder {folder} is not writable" in r.stderr, r.stderr)
check("read-only folder: untouched", read(p) == ORIGINAL)

# Folders and FIFOs are refused at once, as drawings, scripts and the profile store.
os.mkfifo(os.path.join(WORK, "pipe.dxf"))
os.makedirs(os.path.join(WORK, "fifo-config", "brimlo"))
os.mkfifo(os.path.join(WORK, "fifo-config", "brimlo", "profile.store"))
for name, args, rc, text in [
    ("folder as drawing", ["drawings", "-c", "(princ)"], 2, "drawings is a folder"),
    ("FIFO as drawing", ["pipe.dxf", "-c", "(princ)"], 2, "pipe.dxf is a FIFO"),
    ("FIFO as script", ["-s", "pipe.dxf"], 2, "pipe.dxf: it is a FIFO"),
]:
    code, out, err = run(*args, timeout=20)
    check(name, code == rc and text in err, f"{code}\n{err}")
env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(WORK, "fifo-config"))
r = subprocess.run([BRIMLO, "-c", "(princ 1)"], cwd=WORK, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                   text=True, timeout=20)
check("FIFO as profile store", r.returncode == 0 and "profile.store is a FIFO" in r.stderr, f"{r.returncode}\n{r.stderr}")

finish("originals_test")
