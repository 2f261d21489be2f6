#!/usr/bin/python3
"""Checks real drawings of other programs: the shared corpus and every tenth file of the
LibreCAD package's library, with the shared corpus checker (round trip and translation,
read back with ezdxf and LibreCAD).

usage: run_corpus.py BRIMLO REPOSITORY_ROOT WORK_DIR [--jobs N]

The drawings are not ours: they are linked, file by file, into WORK_DIR, never copied
into the project. Exits 0 when every file holds, or fails only as KNOWN says; 1 otherwise;
77 (skipped) when the shared corpus (../shared/corpus from the repository root) is not there.
"""
import json
import os
import subprocess
import sys

LIBRARY = "/usr/share/librecad"
EVERY = 10


def census(*diffs):
    """The checker's lines for census differences, after the round trip and the translation."""
    return [f"{step} census: layout 'Model': {', '.join(diffs)}" for step in ("roundtrip", "translate")]


# Files whose source ezdxf's own reading (with its audit) loses entities that the host
# keeps and writes as the 2018 format knows them: the checker compares against that
# reading, so these differences, exactly these, are what keeping the user's data looks
# like. Any other failure of these files still fails the test.
KNOWN = {
    "shared/libredwg/test/test-data/r10/entities.dxf": (
        census("LINE 1->2"), "a 3DLINE, a line of the releases before R11, becomes a LINE; ezdxf drops it"),
    "shared/libredwg/test/test-data/r2.6/entities.dxf": (
        census("LINE 1->2"), "a 3DLINE, a line of the releases before R11, becomes a LINE; ezdxf drops it"),
    "shared/ezdxf/integration_tests/data/duplicate_handles.dxf": (
        census("LINE 109->111", "TEXT 15->19"),
        "six entities whose handles other objects have get new handles; ezdxf keeps one object per handle"),
    "shared/dxf-parser/test/data/arcs-as-splines.dxf": (
        census("SPLINE 0->3"), "a file without a header holds three SPLINEs; ezdxf reads it as R12 without their degree and its audit removes them"),
}


def judge(details_path):
    """0 when every failing file fails exactly as KNOWN says, else 1."""
    with open(details_path) as f:
        results = json.load(f)
    root = os.path.dirname(details_path)
    status = 0
    for r in results:
        rel = os.path.relpath(r["file"], os.path.join(root, "files"))
        if rel in KNOWN and r["fail"]:
            expected, why = KNOWN[rel]
            if r["fail"] == expected:
                print(f"run_corpus: {rel}: accepted: {why}")
                continue
        if r["fail"]:
            status = 1
    held = sum(1 for r in results if not r["fail"])
    print(f"run_corpus: {held} of {len(results)} files hold; the others fail only as listed above"
          if status == 0 else f"run_corpus: {held} of {len(results)} files hold; see the failures above")
    return status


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
    details = os.path.join(work, "details.json")
    code = subprocess.call(["/usr/bin/python3", checker, brimlo, files, "--jobs", str(jobs), "--details", details])
    return 0 if code == 0 else judge(details) if os.path.isfile(details) else code


if __name__ == "__main__":
    sys.exit(main(sys.argv))
