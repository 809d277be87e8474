#!/usr/bin/env python3
"""The words check: in a small tree, references to numbered parts, pieces and issue codes fail it,
in a text and in a file's name, and so does a "not built" note naming a registered class or an
existing package; ordinary words (a copy and its original, a list of parts) pass; the repository
passes it."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CHECK = os.path.join(ROOT, "tools", "check-words.py")
# The words the check looks for, put together here so that this file does not hold them itself.
PART, PIECE, ISSUE = "Pa" + "rt", "pie" + "ce-", "iss" + "ue"
REGISTRY = 'void Init() { NewSnapperClass("StdCommon", "Fireex", nullptr, nullptr, nullptr); }\n'


def run(files):
    """The check's exit code and output for a tree of the given files, tracked by git."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        subprocess.run(["git", "init", "-q", root], check=True)
        subprocess.run(["git", "-C", root, "add", "-A"], check=True)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class WordsCheck(unittest.TestCase):
    def test_words_that_do_not_belong_fail_it(self):
        cases = [
            ("std/a.cpp", "// Built as %s 14.115 gives it.\n" % PART),
            ("std/a.cpp", "// See %s08 for the table.\n" % PIECE),
            ("doc/a.md", "The slots as the %ss give them.\n" % PART),
            ("tests/a_test.cpp", "// left for %s 37n\n" % ISSUE),
            ("doc/b.md", "As the " + "spec" + "ification has it.\n"),
            ("std/a.cpp", "// Not done" + " yet: Fireex is not " + "built.\n"),
            ("kernel/a.h", "// The superdraw package is not " + "built yet.\n"),
            ("std/%s-14.115.cpp" % PART.lower(), "int x;\n"),
        ]
        for path, text in cases:
            with self.subTest(path=path, text=text):
                files = {"std/common/init.cpp": REGISTRY, "std/superdraw/x.cpp": "int y;\n",
                         path: text}
                code, out = run(files)
                self.assertEqual(code, 1, out)
                self.assertIn(path, out)

    def test_ordinary_words_pass_it(self):
        files = {"std/common/init.cpp": REGISTRY,
                 "std/a.cpp": "// The copy walks as the original does; its parts are listed.\n"
                              "// A class not built here answers null (Frame is not built).\n",
                 "README.md": "The kitchen package is not " + "built in this edition.\n"}
        code, out = run(files)
        self.assertEqual(code, 0, out)

    def test_the_repository_passes_it(self):
        done = subprocess.run([sys.executable, CHECK, ROOT], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout)


if __name__ == "__main__":
    unittest.main()
