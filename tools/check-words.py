#!/usr/bin/env python3
"""Words that do not belong in the tree: references to the planning documents the work came from
(numbered parts, pieces, issue codes) in code, tests, docs and file names, and a note saying that
something is not built which names a class the code registers. Prints each place and exits 1 when
there is one.

Usage: check-words.py [ROOT]   (the repository by default)
"""
import os
import re
import subprocess
import sys

# Where the words are looked for: the sources and the docs, not the shipped data tree (its texts
# are the program's own, checked by their readers).
SCANNED = ("kernel", "std", "dravik", "libs", "tests", "tools", "doc", "cmake", ".ci")
TOP_FILES = ("README.md", "CMakeLists.txt", "run", "test", "bench", "soak")
BINARY = re.compile(r"\.(bmp|png|jpg|jpeg|gif|ico|tif|tiff|lwi|dwg|dxf|zr|db|xls|pdf|chm|3ds|stl|"
                    r"obj|wrl|ies|ldt|tga|zip|gz|res|dat|bin)$", re.I)
# Each pattern with a word it cannot match without (case-folded where the pattern ignores case):
# a line without that word is not searched.
WORDS = [
    (re.compile(r"\bParts? \d+\.\d+"), "a numbered part", "Part"),
    (re.compile(r"\bpiece-\d+"), "a piece of the planning documents", "piece-"),
    (re.compile(r"\b(its|the|their|these|those) Parts\b"), "the planning documents' parts", " Parts"),
    # Put together, so that this file does not hold the word itself.
    (re.compile(r"\b" + "spec" + "ification" + r"\b", re.I), "the planning documents by name",
     "spec" + "ification"),
    (re.compile(r"\bissues? \d{1,3}[a-z]\b"), "an issue code", "issue"),
]
FILE_NAME = re.compile(r"(^|/)[^/]*\b(parts?|piece|spec|issue)[-_ ]?\d", re.I)
NOT_BUILT = re.compile(r"\bnot (yet )?built\b|\bnot done yet\b", re.I)
PACKAGE = re.compile(r"\bthe (\w+) package\b", re.I)
CLASS = re.compile(r'NewSnapperClass\(\s*"[^"]*"\s*,\s*"(\w+)"')
NOT_BUILT_NEEDS = ("built", "done yet")
THIS = os.path.join("tools", "check-words.py")


def tracked(root):
    out = subprocess.run(["git", "-C", root, "ls-files", "-z"], capture_output=True, check=True)
    names = [n for n in out.stdout.decode("utf-8", "replace").split("\0") if n]
    return [n for n in names if n.split("/")[0] in SCANNED or n in TOP_FILES]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    files = tracked(root)
    texts = {}
    for name in files:
        if BINARY.search(name) or name == THIS:
            continue
        try:
            with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                texts[name] = f.read()
        except OSError:
            continue
    classes = set()
    for name, text in texts.items():
        if name.endswith(".cpp"):
            classes.update(CLASS.findall(text))
    found = []
    for name in files:
        if FILE_NAME.search(name):
            found.append("%s: the file's name refers to the planning documents" % name)
    for name, text in texts.items():
        # Only the patterns whose word the text holds are searched for, line by line: most texts
        # hold none (searching every line was most of the check's time).
        folded = text.casefold()
        words = [(word, what) for word, what, needs in WORDS
                 if needs in (folded if word.flags & re.I else text)]
        not_built = any(needs in folded for needs in NOT_BUILT_NEEDS)
        if not words and not not_built:
            continue
        for number, line in enumerate(text.splitlines(), 1):
            for word, what in words:
                m = word.search(line)
                if m:
                    found.append("%s:%d: %s (%r)" % (name, number, what, m.group(0)))
            if not not_built:
                continue
            if NOT_BUILT.search(line):
                named = [w for w in re.findall(r"\b[A-Z]\w+\b", line) if w in classes]
                named += [w for w in PACKAGE.findall(line)
                          if any(os.path.isdir(os.path.join(root, top, w.lower()))
                                 for top in ("std", "dravik", "libs"))]
                if named:
                    found.append("%s:%d: says %s is not built, but the code has it"
                                 % (name, number, ", ".join(named)))
    for line in found:
        print(line)
    if found:
        print("%d place(s) hold words that do not belong in the tree" % len(found))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
