#!/usr/bin/env python3
"""The check of the generated files: in a small tree, a maker whose file is the tree's copy passes;
a copy that differs, a file the tree lacks, a maker that fails or writes nothing fail it, each
named; a maker that prints its file is compared by what it prints; group files may differ only by
what each run gives them; and the repository's makers all name files that exist."""
import importlib.util
import os
import shutil
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
spec = importlib.util.spec_from_file_location("check_generated",
                                              os.path.join(ROOT, "tools", "check-generated.py"))
check_generated = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_generated)

# Writes out/<name> with the text for each argument name=text; reads in.txt when it is there.
MAKER = """import os, sys
here = os.path.dirname(os.path.abspath(__file__))
os.makedirs(os.path.join(here, "..", "out"), exist_ok=True)
for arg in sys.argv[1:]:
    name, text = arg.split("=")
    if name == "fail":
        sys.exit(text)
    if os.path.exists(os.path.join(here, "..", "in.txt")):
        text += open(os.path.join(here, "..", "in.txt")).read()
    open(os.path.join(here, "..", "out", name), "w").write(text)
"""


def tree(files):
    root = tempfile.mkdtemp()
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    return root


class GeneratedCheck(unittest.TestCase):
    def test_each_way_a_copy_goes_stale_is_named(self):
        committed = {"tools/make.py": MAKER, "out/a.txt": "A", "out/b.txt": "B", "in.txt": "!"}
        cases = [
            # (arguments, inputs, faults naming)
            (["a.txt=A", "b.txt=B"], [], []),
            (["a.txt=A", "b.txt=b"], [], ["out/b.txt is not what the maker makes now"]),
            (["a.txt=A", "c.txt=C"], [], ["out/c.txt is made but not in the tree"]),
            (["fail=broken"], [], ["ended with 1: broken"]),
            ([], [], ["the maker wrote no file"]),
            (["a.txt="], ["in.txt"], ["out/a.txt is not what the maker makes now"]),
        ]
        root = tree(committed)
        try:
            for args, inputs, named in cases:
                maker = {"run": [["tools/make.py"] + args], "inputs": inputs}
                faults = check_generated.check_maker(root, "thing", maker) or []
                self.assertEqual(len(faults), len(named), (args, faults))
                for fault, name in zip(faults, named):
                    self.assertIn(name, fault)
                    self.assertTrue(fault.startswith("thing: "), fault)
        finally:
            shutil.rmtree(root)

    def test_a_printed_file_is_compared_by_what_is_printed(self):
        root = tree({"tools/print.py": "print('table 1')\n", "src/table.inc": "table 1\n"})
        try:
            maker = {"run": [["tools/print.py"]], "stdout": "src/table.inc"}
            self.assertIsNone(check_generated.check_maker(root, "table", maker))
            with open(os.path.join(root, "src/table.inc"), "w") as f:
                f.write("table 2\n")
            self.assertIn("src/table.inc is not what the maker makes now",
                          check_generated.check_maker(root, "table", maker)[0])
        finally:
            shutil.rmtree(root)

    def test_group_files_differ_only_by_what_each_run_gives_them(self):
        import struct

        def group(stamp=7, folder=b"Ab12Cd", width=0.6, metafile=b"\x90\x48\x3d", count=3):
            body = (b"Z:\\tmp\\zr-arrangements." + folder + b"/logo.bmp\0" +
                    struct.pack(">di", width, count))
            header = bytearray(128)
            header[0:4] = struct.pack(">i", 560)
            header[36:40] = struct.pack(">i", 128 + len(body))  # the preview metafile
            header[48:52] = struct.pack(">i", 128 + len(body) + len(metafile))  # the picture
            header[68:72] = struct.pack(">i", stamp)
            return bytes(header) + body + metafile + b"BM"

        same = check_generated.same_group_files
        cases = [
            ({}, True),
            ({"stamp": -8, "folder": b"xY9zQ1"}, True),
            ({"width": 0.8}, False),
            ({"metafile": b"\x70\x44\x3d"}, False),
            ({"count": 4}, False),
            ({"folder": b"Ab12Cd/x"}, False),
            ({"metafile": b"\x90\x48\x3d\x00"}, False),
        ]
        for change, alike in cases:
            self.assertEqual(same(group(**change), group()), alike, change)

    def test_the_repository_makers_and_their_inputs_exist(self):
        for name, maker in check_generated.MAKERS.items():
            for words in maker["run"]:
                self.assertTrue(os.path.isfile(os.path.join(ROOT, words[0])), (name, words[0]))
            for rel in maker.get("inputs", []) + ([maker["stdout"]] if "stdout" in maker else []):
                self.assertTrue(os.path.isfile(os.path.join(ROOT, rel)), (name, rel))


if __name__ == "__main__":
    unittest.main()
