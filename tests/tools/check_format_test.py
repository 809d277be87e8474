#!/usr/bin/env python3
"""The format check: in a small tree with the repository's .clang-format, a file that deviates
fails it and names the file, a file as clang-format makes it passes; in a git tree only the
tracked files count."""
import importlib.util
import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
spec = importlib.util.spec_from_file_location("check_format",
                                              os.path.join(ROOT, "tools", "check-format.py"))
check_format = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_format)

FORMATTED = """// A function as the house style writes it.
int Twice(int x)
{
    int y = 2 * x;
    return y;
}
"""
# Two spaces of indent and the brace on the function's line.
DEVIATING = """int Twice(int x) {
  int y = 2 * x;
  return y;
}
"""


def tree(files):
    root = tempfile.mkdtemp()
    shutil.copy(os.path.join(ROOT, ".clang-format"), root)
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    return root


class FormatCheck(unittest.TestCase):
    def test_a_deviating_file_fails_and_a_formatted_one_passes(self):
        root = tree({"kernel/good.cpp": FORMATTED, "std/bad.h": DEVIATING,
                     "build/made.cpp": DEVIATING})
        try:
            checked, found = check_format.check(root, jobs=2)
            self.assertEqual(checked, 2)  # the build folder is not the tree's
            self.assertEqual(sorted(found), ["std/bad.h"])
            self.assertIn("std/bad.h:1:", found["std/bad.h"])
            self.assertEqual(check_format.main(["check-format.py", root]), 1)
            with open(os.path.join(root, "std/bad.h"), "w") as f:
                f.write(FORMATTED)
            self.assertEqual(check_format.check(root, jobs=2), (2, {}))
            self.assertEqual(check_format.main(["check-format.py", root]), 0)
        finally:
            shutil.rmtree(root)

    def test_in_a_git_tree_the_tracked_files_count(self):
        root = tree({"a.cpp": DEVIATING, "b.cpp": FORMATTED, "new.cpp": DEVIATING})
        try:
            subprocess.run(["git", "init", "-q", root], check=True)
            subprocess.run(["git", "-C", root, "add", "a.cpp", "b.cpp"], check=True)
            checked, found = check_format.check(root, jobs=2)
            self.assertEqual(checked, 2)
            self.assertEqual(sorted(found), ["a.cpp"])
        finally:
            shutil.rmtree(root)


if __name__ == "__main__":
    unittest.main()
