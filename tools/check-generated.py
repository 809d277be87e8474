#!/usr/bin/env python3
"""The generated files the tree keeps (pictures, icons, textures, workbooks, tables, the
arrangement catalogues) made again and compared: each maker runs on a scratch copy of itself and
its inputs, and every file it writes there must be byte for byte the tree's copy. A change to a
maker that was not run again, or a copy edited by hand, fails here.
Usage: check-generated.py ROOT [--build DIR] NAME...   (the names of MAKERS; all without names)
       check-generated.py --list
(The shipped price lists have a check of their own: make-pricelists.py fresh.)
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Each maker: its commands (argument lists; a command whose first word ends in .py runs with
# this Python), the files it reads from the tree, the folders that must exist before it runs,
# and, for a command that prints its file, where that goes. {build} is the build folder.
MAKERS = {
    "about-picture": {"run": [["tools/make-about-picture.py"]]},
    "dravik-pictures": {"run": [["tools/make-dravik-pictures.py"]]},
    "gamma-chart": {"run": [["tools/make-gamma-chart.py"]],
                    "folders": ["home/std/res/common/textures"]},
    "no-image": {"run": [["tools/make-no-image.py"]]},
    "isolux": {"run": [["tools/make-isolux.py"]], "folders": ["home/std/res/light/t3d/isolux"]},
    "preview-icons": {"run": [["tools/make-preview-icons.py"]]},
    "room-icons": {"run": [["tools/make-room-icons.py"]]},
    "strip-icons": {"run": [["tools/make-strip-icons.py"]]},
    "wheel-icons": {"run": [["tools/make-wheel-icons.py"]]},
    "textures": {"run": [["tools/make-textures.py", "--kit"]],
                 "inputs": ["home/std/res/common/db"]},
    "viz3i-model": {"run": [["tools/make-viz3i-model.py"]],
                    "folders": ["home/std/res/common/t3d"]},
    "test-workbooks": {
        "run": [["tools/make-xls.py", "catalogue", "tests/libs/velkmso/data/catalogue-prices.db",
                 "tests/libs/velkmso/data/catalogue.xls"],
                ["tools/make-xls.py", "noprices", "tests/libs/velkmso/data/noprices.xls"],
                ["tools/make-xls.py", "small", "tests/libs/velkmso/data/small.xls"],
                ["tools/make-xls.py", "records", "tests/libs/velkmso/data/records.xls"]],
        "inputs": ["tests/libs/velkmso/data/catalogue-prices.db"],
        "folders": ["tests/libs/velkmso/data"]},
    "drawing-sections": {"run": [["tests/dravik/main/data/make-sections.py",
                                  "tests/dravik/main/data"]]},
    "dwg-codepages": {"run": [["tools/make-codepages.py", "libs/dwg/codepages.inc"]],
                      "folders": ["libs/dwg"]},
    "pdf-widths": {"run": [["libs/pdflib/gen_widths.py", "/usr/share/fonts/truetype/liberation"]],
                   "stdout": "libs/pdflib/stdwidths.inc"},
    "pdf-symbols": {"run": [["libs/pdflib/gen_symbols.py", "{tcl-encodings}"]],
                    "stdout": "libs/pdflib/symbolcodes.inc"},
    # The probe of the build drops the series' runs under Wine as a user does.
    "arrangements": {"run": [["tools/make-arrangements.sh", "{build}"]],
                     "inputs": ["tools/wine-env.sh", "tools/wine-run", "tools/prefix.reg"],
                     "same": "group files"},
}


def same_group_files(made, committed):
    """Group files as the program writes them are the same but for what differs from run to run:
    the run's stamp (header word 17) and the name of the maker's scratch folder in the paths they
    hold (the logo's). Anything else, and any other length, differs."""
    def plain(data):
        data = bytearray(data)
        if len(data) < 128:
            return bytes(data)
        data[68:72] = bytes(4)
        return re.sub(rb"zr-arrangements\.[A-Za-z0-9]{6}", b"zr-arrangements.XXXXXX",
                      bytes(data))

    return len(made) == len(committed) and plain(made) == plain(committed)


SAME = {"group files": same_group_files}


def tcl_encodings():
    found = sorted(glob.glob("/usr/share/tcltk/tcl8.*/encoding"))
    return found[-1] if found else "/usr/share/tcltk/tcl8.6/encoding"


def command(words, scratch, build):
    words = [w.replace("{build}", build or "").replace("{tcl-encodings}", tcl_encodings())
             for w in words]
    path = os.path.join(scratch, words[0])
    if words[0].endswith(".py"):
        return [sys.executable, path] + words[1:]
    if words[0].endswith(".sh"):
        return ["bash", path] + words[1:]
    return [path] + words[1:]


def files_under(top):
    out = set()
    for folder, _, names in os.walk(top):
        out.update(os.path.relpath(os.path.join(folder, n), top) for n in names)
    return out


def check_maker(root, name, maker, build=None):
    """The faults of one maker: its files that differ from the tree's or are not in it, or why it
    could not run. None when it made its files as the tree has them."""
    faults = []
    with tempfile.TemporaryDirectory(prefix="zr-generated.") as scratch:
        copied = set()
        for words in maker["run"]:
            copied.add(words[0])
        copied.update(maker.get("inputs", []))
        for rel in sorted(copied):
            source = os.path.join(root, rel)
            if not os.path.isfile(source):
                return ["%s: %s is missing" % (name, rel)]
            os.makedirs(os.path.dirname(os.path.join(scratch, rel)), exist_ok=True)
            shutil.copy2(source, os.path.join(scratch, rel))
        for rel in maker.get("folders", []):
            os.makedirs(os.path.join(scratch, rel), exist_ok=True)
        for words in maker["run"]:
            run = subprocess.run(command(words, scratch, build), cwd=scratch,
                                 stdin=subprocess.DEVNULL, capture_output=True)
            if run.returncode != 0:
                said = (run.stderr or run.stdout).decode("utf-8", "replace").strip()
                return ["%s: %s ended with %d: %s" % (name, " ".join(words), run.returncode,
                                                       said[-2000:])]
            if "stdout" in maker:
                os.makedirs(os.path.dirname(os.path.join(scratch, maker["stdout"])),
                            exist_ok=True)
                with open(os.path.join(scratch, maker["stdout"]), "wb") as f:
                    f.write(run.stdout)
        made = sorted(files_under(scratch) - copied)
        if not made:
            return ["%s: the maker wrote no file" % name]
        for rel in made:
            committed = os.path.join(root, rel)
            if not os.path.isfile(committed):
                faults.append("%s: %s is made but not in the tree" % (name, rel))
                continue
            same = SAME.get(maker.get("same"), lambda a, b: a == b)
            with open(os.path.join(scratch, rel), "rb") as a, open(committed, "rb") as b:
                if not same(a.read(), b.read()):
                    faults.append("%s: %s is not what the maker makes now" % (name, rel))
        if not faults:
            print("%s: made again, as the tree has it (%d file%s)" %
                  (name, len(made), "" if len(made) == 1 else "s"))
    return faults or None


def main(argv):
    args = argv[1:]
    if args == ["--list"]:
        print("\n".join(MAKERS))
        return 0
    if not args:
        sys.exit(__doc__)
    root = os.path.abspath(args.pop(0))
    build = None
    if args[:1] == ["--build"] and len(args) >= 2:
        build = os.path.abspath(args[1])
        args = args[2:]
    names = args or list(MAKERS)
    unknown = [n for n in names if n not in MAKERS]
    if unknown:
        sys.exit("no maker named %s (check-generated.py --list)" % ", ".join(unknown))
    failed = 0
    for name in names:
        faults = check_maker(root, name, MAKERS[name], build)
        if faults:
            failed += 1
            for fault in faults:
                print("FAILED:", fault)
            into = " > " + MAKERS[name]["stdout"] if "stdout" in MAKERS[name] else ""
            print("  run the maker again, from the tree: %s%s" %
                  ("; ".join(" ".join(w) for w in MAKERS[name]["run"]), into))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
