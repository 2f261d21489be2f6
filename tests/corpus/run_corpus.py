#!/usr/bin/python3
"""Checks real drawings of other programs: the shared corpus and every tenth file of the
LibreCAD package's library, with the shared corpus checker (round trip and translation,
read back with ezdxf and LibreCAD).

usage: run_corpus.py BRIMLO REPOSITORY_ROOT WORK_DIR [--jobs N]

The drawings are not ours: they are linked, file by file, into WORK_DIR, never copied
into the project. Exits with the checker's status; 77 (skipped) when neither the shared
corpus (../shared/corpus from the repository root) nor the library is there.
"""
import os
import subprocess
import sys

LIBRARY = "/usr/share/librecad"
EVERY = 10


def dxf_files(root):
    return sorted(os.path.join(d, f) for d, _, fs in os.walk(root) for f in fs if f.lower().endswith(".dxf"))


def link_all(files, root, into):
    for path in files:
        link = os.path.join(into, os.path.relpath(path, root))
        os.makedirs(os.path.dirname(link), exist_ok=True)
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(path, link)


def main(argv):
    args = argv[1:]
    jobs = min(os.cpu_count() or 2, 6)
    if "--jobs" in args:
        i = args.index("--jobs")
        jobs = int(args[i + 1])
        del args[i:i + 2]
    if len(args) != 3:
        print(__doc__)
        return 2
    brimlo, repo, work = (os.path.abspath(a) for a in args)
    shared = os.path.normpath(os.path.join(repo, "..", "shared", "corpus"))
    checker = os.path.join(shared, "check_corpus.py")
    if not os.path.isfile(checker):
        print(f"run_corpus: no corpus checker at {checker}; skipped")
        return 77
    files = os.path.join(work, "files")
    if os.path.isdir(files):
        subprocess.run(["rm", "-rf", files], check=True)
    link_all(dxf_files(os.path.join(shared, "files")), os.path.join(shared, "files"), os.path.join(files, "shared"))
    library = dxf_files(LIBRARY)[::EVERY]
    if library:
        link_all(library, LIBRARY, os.path.join(files, "librecad"))
    else:
        print(f"run_corpus: no drawings under {LIBRARY} (LibreCAD is not installed); checking the shared corpus only")
    return subprocess.call(["/usr/bin/python3", checker, brimlo, files, "--jobs", str(jobs)])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
