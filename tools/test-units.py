#!/usr/bin/env python3
"""Finds the test files that must begin a unit of their own and writes tests/unit-starts.txt.

    tools/test-units.py BUILD [--size N] [--jobs N]
    tools/test-units.py --check [--size N]


BUILD is a configured x86_64 build folder. A test executable's files are grouped into units of up
to N neighbouring files (cmake/ZrTargets.cmake). A file of tests goes into a namespace of its own
inside the unit, unless it opens a namespace that a header declares or another test file opens, or
holds no TEST (shared steps): those stay at the top level. A file begins a new unit when the unit
it would join no longer compiles with it (a file-local name of a top-level file defined twice, a
macro), or when a function name that a top-level file defines at file level is defined by another
top-level file of that unit too: two such functions with different parameters would compile as
overloads, and a call could reach the other file's function. Each check compiles a trial unit for
syntax only, with the tests' precompiled header. With --check nothing is compiled: it fails when a
unit as cmake makes it from the list has two top-level files defining a function of one name (a
new test file that needs to begin a unit).
"""
import argparse
import concurrent.futures
import glob
import os
import re
import subprocess
import sys

SRC = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TESTS = os.path.join(SRC, "tests")

# A function defined at file level: a line at the left margin that names it before "(" and is no
# declaration (ends in ";" without a body) — test macros and members (A::b) aside.
FUNC = re.compile(r"^(?!TEST|INSTANTIATE|#|//|namespace|return|using|typedef)[A-Za-z_][^;=()]*?"
                  r"(?<![:\w])(\w+)\s*\(")


def test_targets(tests=TESTS):
    """(target, [files]) in the order zr_test gathers them: each folder's .cpp sorted."""
    with open(os.path.join(tests, "CMakeLists.txt")) as f:
        text = f.read()
    for m in re.finditer(r"^zr_test\((\w+) DIRS ([^)]*?)(?= LINK| NO_TEST_ENTRY| ARGS|\))", text, re.M):
        files = []
        for d in m.group(2).split():
            files += sorted(glob.glob(os.path.join(tests, d, "*.cpp")))
        yield m.group(1), [os.path.relpath(f, tests) for f in files]


def functions(rel, tests=TESTS, cache={}):
    path = os.path.join(tests, rel)
    if path not in cache:
        names = set()
        with open(path, errors="replace") as f:
            for line in f:
                m = FUNC.match(line)
                if m and not (line.rstrip().endswith(";") and "{" not in line):
                    names.add(m.group(1))
        cache[path] = names
    return cache[path]


HEADS = ("kernel", "std", "dravik", "libs", "tests")
OPENS = re.compile(r"^namespace ([A-Za-z_][A-Za-z0-9_]*)(?: \{|::)", re.M)
INCLUDE = re.compile(r"^#include .*", re.M)
TEST = re.compile(r"^(TEST|TEST_F|TEST_P|TYPED_TEST)\(", re.M)


def read(path, cache={}):
    if path not in cache:
        with open(path, errors="replace") as f:
            cache[path] = f.read()
    return cache[path]


def shared_namespaces(src=SRC, cache={}):
    """The namespaces that a header declares or more than one test file opens."""
    if src not in cache:
        shared, once = set(), set()
        for top in HEADS:
            for path in glob.glob(os.path.join(src, top, "**", "*.h"), recursive=True):
                shared |= set(OPENS.findall(read(path)))
        for path in glob.glob(os.path.join(src, "tests", "**", "*.cpp"), recursive=True):
            for n in set(OPENS.findall(read(path))):
                (shared if n in once else once).add(n)
        cache[src] = shared
    return cache[src]


def wrapped(rel, tests=TESTS):
    """Whether cmake puts the file into a namespace of its own."""
    text = read(os.path.join(tests, rel))
    return bool(TEST.search(text)) and not set(OPENS.findall(text)) & shared_namespaces(
        os.path.dirname(tests))


def unit_text(files, tests=TESTS):
    """The text cmake writes for a unit of FILES (in their order): the headers that they include,
    then each file, last first, a file of tests inside a namespace of its own."""
    if len(files) == 1:
        return f'#include "tests/{files[0]}"\n'
    heads, body = {}, ""
    for rel in reversed(files):
        for line in INCLUDE.findall(read(os.path.join(tests, rel))):
            heads.setdefault(re.sub(r"[ \t]*//.*", "", line), None)
        if wrapped(rel, tests):
            ns = re.sub(r"[^A-Za-z0-9_]", "_", f"tests/{rel}")
            body += f'namespace zr_{ns} {{\n#include "tests/{rel}"\n}}\n'
        else:
            body += f'#include "tests/{rel}"\n'
    return "\n".join(heads) + "\n" + body


def clash(files, f):
    """The function names that F, at the top level, shares with the top-level files of FILES."""
    if wrapped(f):
        return set()
    return {n for g in files if not wrapped(g) for n in functions(f) & functions(g)}


def compile_command(build, target, commands):
    marker = f"tests/CMakeFiles/{target}.dir/"
    for line in commands:
        if marker in line and " -c " in line and "c++-header" not in line:
            cmd = re.sub(r"^.*?/usr/bin/ccache ", "", line)
            cmd = re.sub(r" -MD -MT \S+ -MF \S+", "", cmd)
            cmd = re.sub(r" -o \S+", " -fsyntax-only", cmd)
            return re.sub(r" -c \S+", " -c {unit}", cmd)
    return None


def compiles(build, cmd, target, files):
    folder = os.path.join(build, "tests", "unit-check")
    os.makedirs(folder, exist_ok=True)
    unit = os.path.join(folder, f"{target}-{abs(hash(tuple(files)))}.cpp")
    with open(unit, "w") as f:
        f.write(unit_text(files))
    try:
        r = subprocess.run(cmd.format(unit=unit), shell=True, cwd=build,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return r.returncode == 0
    finally:
        os.remove(unit)


def starts_of(build, cmd, target, files, size):
    """The files that begin a unit: from each start, the longest run that compiles together
    (a run that does not compile does not compile longer either: a binary search)."""
    starts = []
    i = 0
    while i < len(files):
        n = 1
        while n < size and i + n < len(files) and not clash(files[i:i + n], files[i + n]):
            n += 1
        good, bad = 1, n + 1
        if not compiles(build, cmd, target, files[i:i + n]):
            bad = n
            while bad - good > 1:
                mid = (good + bad) // 2
                if compiles(build, cmd, target, files[i:i + mid]):
                    good = mid
                else:
                    bad = mid
            n = good
            if n == 1 and not compiles(build, cmd, target, files[i:i + 1]):
                sys.exit(f"tests/{files[i]} does not compile on its own")
        i += n
        if i < len(files) and n < size:
            starts.append(files[i])
    return starts


def units(files, starts, size):
    """The units cmake makes of one executable's files (cmake/ZrTargets.cmake)."""
    out, unit = [], []
    for f in files:
        if unit and (f in starts or len(unit) >= size):
            out.append(unit)
            unit = []
        unit.append(f)
    if unit:
        out.append(unit)
    return out


def check(size, tests=TESTS):
    with open(os.path.join(tests, "unit-starts.txt")) as f:
        starts = {l.strip() for l in f if l.strip() and not l.startswith("#")}
    bad = 0
    for target, files in test_targets(tests):
        for unit in units(files, starts, size):
            for i, f in enumerate(unit):
                for g in unit[:i]:
                    both = set()
                    if not wrapped(f, tests) and not wrapped(g, tests):
                        both = functions(f, tests) & functions(g, tests)
                    if both:
                        print(f"{target}: tests/{f} and tests/{g} in one unit both define "
                              f"{', '.join(sorted(both))}: list tests/{f} in tests/unit-starts.txt "
                              f"(tools/test-units.py)")
                        bad += 1
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?")
    ap.add_argument("--size", type=int, default=32)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    if args.check:
        sys.exit(check(args.size))
    if not args.build:
        ap.error("a build folder, or --check")
    build = os.path.abspath(args.build)
    subprocess.run(["ninja", "-C", build, "tests/CMakeFiles/zr_test_pch.dir/cmake_pch.hxx.gch"],
                   check=True, stdout=subprocess.DEVNULL)
    commands = subprocess.run(["ninja", "-C", build, "-t", "commands"], check=True,
                              capture_output=True, text=True).stdout.splitlines()
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for target, files in test_targets():
            cmd = compile_command(build, target, commands)
            if cmd is None:
                sys.exit(f"no compile command for {target} in {build}")
            jobs.append(pool.submit(starts_of, build, cmd, target, files, args.size))
        starts = [s for j in jobs for s in j.result()]
    head = [l for l in open(os.path.join(TESTS, "unit-starts.txt")) if l.startswith("#")]
    with open(os.path.join(TESTS, "unit-starts.txt"), "w") as f:
        f.writelines(head)
        f.writelines(s + "\n" for s in sorted(starts))
    print(f"{len(starts)} files begin a unit of their own")


if __name__ == "__main__":
    main()
