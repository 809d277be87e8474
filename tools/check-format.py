#!/usr/bin/env python3
"""The format check: every tracked C++ source file (*.cpp, *.h, *.inc) of the tree must be as
clang-format makes it with the tree's .clang-format. Lists the files that deviate, with their
first deviation, and exits 1 when there are any.
Usage: check-format.py ROOT
The files are those git tracks; a tree without git (an unpacked archive) gives every such file
outside the build folders. clang-format runs on several files at a time, in parallel.
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

SUFFIXES = (".cpp", ".h", ".inc")
BATCH = 40
SHOWN = 40
# "file:line:col: error: code should be clang-formatted [-Wclang-format-violations]"
VIOLATION = re.compile(r"^(.+?):(\d+):(\d+): (?:error|warning): ")


def source_files(root):
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--"] +
                                ["*" + s for s in SUFFIXES], capture_output=True, check=True)
        files = [f for f in listed.stdout.decode("utf-8").split("\0") if f]
        # A tracked file deleted in the work tree is no longer the tree's.
        return sorted(f for f in files if os.path.isfile(os.path.join(root, f)))
    except (OSError, subprocess.CalledProcessError):
        pass
    files = []
    for top, dirs, names in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
        files += [os.path.relpath(os.path.join(top, n), root) for n in names
                  if n.endswith(SUFFIXES)]
    return sorted(files)


def deviations(root, batch, program):
    """The first deviation of each file of the batch that clang-format would change."""
    run = subprocess.run([program, "--dry-run", "--Werror", "--"] + batch, cwd=root,
                         capture_output=True, text=True)
    first = {}
    for line in run.stderr.splitlines():
        m = VIOLATION.match(line)
        if m:
            first.setdefault(os.path.relpath(os.path.join(root, m.group(1)), root), line)
    if run.returncode != 0 and not first:
        # clang-format itself failed (a file it cannot read, a broken .clang-format).
        first[batch[0]] = (run.stderr.strip() or "clang-format failed") + " (in %s)" % batch
    return first


def check(root, jobs=None):
    """(number of files checked, {file: its first deviation})."""
    program = shutil.which("clang-format")
    if not program:
        return 0, {"clang-format": "clang-format is not installed (tools/setup.sh installs it)"}
    if not os.path.isfile(os.path.join(root, ".clang-format")):
        return 0, {".clang-format": "the tree has no .clang-format"}
    files = source_files(root)
    jobs = jobs or int(os.environ.get("ZR_JOBS") or 0) or os.cpu_count() or 1
    batches = [files[i:i + BATCH] for i in range(0, len(files), BATCH)]
    found = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for first in pool.map(lambda b: deviations(root, b, program), batches):
            found.update(first)
    return len(files), found


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    root = os.path.abspath(argv[1])
    checked, found = check(root)
    if found:
        for path in sorted(found)[:SHOWN]:
            print(found[path])
        if len(found) > SHOWN:
            print("... and %d more" % (len(found) - SHOWN))
        print("FAILED: %d of %d files deviate from .clang-format; run clang-format -i on them"
              % (len(found), checked))
        return 1
    if checked == 0:
        print("FAILED: no source files found in %s" % root)
        return 1
    print("%d files as .clang-format makes them" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
