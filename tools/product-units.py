#!/usr/bin/env python3
"""Finds the product files that must begin a unit of their own and writes cmake/unit-starts.txt.

    tools/product-units.py BUILD [--size N] [--jobs N]
    tools/product-units.py --check BUILD [--size N]

BUILD is a configured x86_64 build folder; its units/LIBRARY.files list each library's files in
cmake's order (cmake/ZrTargets.cmake, zr_product_units). A library's files are grouped into units
of up to N neighbouring files, included last first. A file begins a unit when
- it would not compile in the unit it would join (a file-local name defined twice), trial units
  compiled for syntax only (not with --check);
- a function name it defines at file level is defined or called by a file of that unit too: a
  file included after it would see it as an overload of its own or of a function it calls;
- it leaves something behind for the files included after it: a macro it does not #undef, an
  #undef of a macro it did not define, a file-level using-directive. As its unit's first file it is
  included last, and nothing follows it;
and a file stays alone (it and the file after it begin units) when it includes <windows.h> or
defines a macro before an #include: what that header declares would depend on the unit. cmake
keeps alone the files with compile settings of their own and those listed as "PATH alone" (kept
when the list is written again): files that a neighbour's unit would link into a program that
never calls them (tools/check-imports.py finds those that bring a system library with them).
With --check nothing is compiled: it fails when a unit as cmake makes it from the list breaks one
of the rules that need no compiler.
"""
import argparse
import concurrent.futures
import glob
import importlib.util
import os
import re
import subprocess
import sys

SRC = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STARTS = os.path.join(SRC, "cmake", "unit-starts.txt")

_spec = importlib.util.spec_from_file_location("test_units", os.path.join(SRC, "tools", "test-units.py"))
test_units = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(test_units)

DEFINE = re.compile(r"^\s*#\s*define\s+(\w+)")
UNDEF = re.compile(r"^\s*#\s*undef\s+(\w+)")
INCLUDE = re.compile(r"^\s*#\s*include\s*[<\"]([^>\"]+)")
USING = re.compile(r"^using\s+namespace\b")


def functions(rel, root=SRC):
    return test_units.functions(rel, root)


CALL = re.compile(r"(?<![\w.>:])(\w+)\s*\(")


def calls(rel, root=SRC, cache={}):
    """Every name a file writes before "(": the calls that a neighbour's function of that name,
    included before it, could take over as a better overload."""
    path = os.path.join(root, rel)
    if path not in cache:
        with open(path, errors="replace") as f:
            cache[path] = set(CALL.findall(f.read()))
    return cache[path]


def traits(rel, root=SRC, cache={}):
    """(leaves something behind, must stay alone, why) of one file."""
    path = os.path.join(root, rel)
    if path not in cache:
        defined, leaks, alone = set(), [], []
        with open(path, errors="replace") as f:
            for line in f:
                m = DEFINE.match(line)
                if m:
                    defined.add(m.group(1))
                    continue
                m = UNDEF.match(line)
                if m:
                    if m.group(1) in defined:
                        defined.discard(m.group(1))
                    else:
                        leaks.append(f"#undef {m.group(1)}")
                    continue
                m = INCLUDE.match(line)
                if m:
                    if m.group(1).lower() == "windows.h":
                        alone.append("<windows.h>")
                    elif defined:
                        alone.append(f"#define {sorted(defined)[0]} before an #include")
                    continue
                if USING.match(line):
                    leaks.append(line.strip())
        leaks += [f"#define {d}" for d in sorted(defined)]
        cache[path] = (leaks, alone)
    return cache[path]


def libraries(build):
    """(library, [files], {files kept alone by cmake}) from the build's lists."""
    for path in sorted(glob.glob(os.path.join(build, "units", "*.files"))):
        files, kept = [], set()
        with open(path) as f:
            for line in f:
                line = line.strip()
                if line.startswith("="):
                    line = line[1:]
                    kept.add(line)
                if line:
                    files.append(line)
        yield os.path.basename(path)[:-len(".files")], files, kept


def units(files, starts, kept, size):
    """The units cmake makes of one library's files."""
    out, unit = [], []
    for f in files:
        if unit and (f in starts or f in kept or len(unit) >= size):
            out.append(unit)
            unit = []
        if f in kept:
            out.append([f])
        else:
            unit.append(f)
    if unit:
        out.append(unit)
    return out


def joins(f, unit, root=SRC):
    """Why file F cannot join UNIT (the files before it), or None."""
    leaks, alone = traits(f, root)
    if unit and alone:
        return f"it stays alone ({alone[0]})"
    for g in unit:
        both = functions(f, root) & functions(g, root)
        if both:
            return f"{g} defines {', '.join(sorted(both))} too"
        # Included before the unit's other files: its functions are seen by their calls.
        both = functions(f, root) & calls(g, root)
        if both:
            return f"{g} calls {', '.join(sorted(both))}, which it defines"
        g_leaks, g_alone = traits(g, root)
        if g_alone:
            return f"{g} stays alone ({g_alone[0]})"
    if unit:
        # Included before every file of its unit: what it leaves behind reaches them.
        if leaks:
            return f"it leaves {leaks[0]} behind"
    return None


def check(build, size, root=SRC, starts_file=STARTS):
    with open(starts_file) as f:
        starts = {l.strip() for l in f if l.strip() and not l.startswith("#")}
    starts = {s[:-len(" alone")] if s.endswith(" alone") else s for s in starts}
    bad = 0
    for lib, files, kept in libraries(build):
        for unit in units(files, starts, kept, size):
            for i, f in enumerate(unit):
                why = joins(f, unit[:i], root)
                if why:
                    print(f"{lib}: {f} is in a unit after {unit[0]} but {why}: list {f} in "
                          f"cmake/unit-starts.txt (tools/product-units.py)")
                    bad += 1
    return 1 if bad else 0


def compile_command(lib, commands):
    marker = f"/CMakeFiles/{lib}.dir/"
    for line in commands:
        if marker in line and " -c " in line and "c++-header" not in line:
            cmd = re.sub(r"^.*?/usr/bin/ccache ", "", line)
            cmd = re.sub(r" -MD -MT \S+ -MF \S+", "", cmd)
            cmd = re.sub(r" -o \S+", " -fsyntax-only -Wno-subobject-linkage", cmd)
            cwd = re.match(r"^cd (\S+) &&", line)
            return re.sub(r" -c \S+", " -c {unit}", cmd), (cwd.group(1) if cwd else None)
    return None, None


def compiles(build, cmd, files):
    folder = os.path.join(build, "units", "check")
    os.makedirs(folder, exist_ok=True)
    unit = os.path.join(folder, f"{abs(hash(tuple(files)))}.cpp")
    with open(unit, "w") as f:
        for i, rel in enumerate(reversed(files)):
            f.write(f'#define kZrSourceName kZrSourceName_{i}\n#include "{rel}"\n#undef kZrSourceName\n')
    try:
        r = subprocess.run(cmd.format(unit=unit), shell=True, cwd=build,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return r.returncode == 0
    finally:
        os.remove(unit)


def starts_of(build, cmd, files, kept, size):
    """From each start, the longest run that keeps the rules and compiles (a binary search)."""
    starts = []
    i = 0
    while i < len(files):
        n = 1
        if files[i] not in kept and not traits(files[i])[1]:
            while (n < size and i + n < len(files) and files[i + n] not in kept
                   and joins(files[i + n], files[i:i + n]) is None):
                n += 1
            if n > 1 and not compiles(build, cmd, files[i:i + n]):
                good, bad = 1, n
                while bad - good > 1:
                    mid = (good + bad) // 2
                    if compiles(build, cmd, files[i:i + mid]):
                        good = mid
                    else:
                        bad = mid
                n = good
        i += n
        if i < len(files) and files[i] not in kept and n < size:
            starts.append(files[i])
    return starts


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--size", type=int, default=16)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    if args.check:
        sys.exit(check(build, args.size))
    commands = subprocess.run(["ninja", "-C", build, "-t", "commands"], check=True,
                              capture_output=True, text=True).stdout.splitlines()
    pch = sorted({m.group(1) for l in commands if "c++-header" in l
                  for m in [re.search(r" -o (\S+\.gch)", l)] if m})
    subprocess.run(["ninja", "-C", build] + [os.path.relpath(p, build) if os.path.isabs(p) else p
                                             for p in pch], check=True, stdout=subprocess.DEVNULL)
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for lib, files, kept in libraries(build):
            cmd, cwd = compile_command(lib, commands)
            if cmd is None:
                sys.exit(f"no compile command for {lib} in {build}")
            if cwd:
                cmd = f"cd {cwd} && {cmd}"
            jobs.append(pool.submit(starts_of, build, cmd, files, kept, args.size))
        starts = [s for j in jobs for s in j.result()]
    old = open(STARTS).readlines()
    with open(STARTS, "w") as f:
        f.writelines(l for l in old if l.startswith("#") or l.rstrip().endswith(" alone"))
        f.writelines(s + "\n" for s in sorted(starts))
    print(f"{len(starts)} files begin a unit")


if __name__ == "__main__":
    main()
