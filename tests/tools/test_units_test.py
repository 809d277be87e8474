#!/usr/bin/env python3
"""The unit check: two files of one unit defining a function of one name fail it, a unit start
between them or a full unit between them passes it; the repository passes it."""
import contextlib
import importlib.util
import io
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
spec = importlib.util.spec_from_file_location("test_units", os.path.join(ROOT, "tools", "test-units.py"))
test_units = importlib.util.module_from_spec(spec)
spec.loader.exec_module(test_units)

CMAKE = "zr_test(test_a DIRS a LINK zr_kernel)\nzr_test(test_b DIRS b c LINK zr_kernel)\n"


def check(files, starts, size):
    with tempfile.TemporaryDirectory() as tests:
        files = dict(files, **{"CMakeLists.txt": CMAKE, "unit-starts.txt": "# starts\n" + starts})
        for path, text in files.items():
            full = os.path.join(tests, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            rc = test_units.check(size, tests)
        return rc, out.getvalue()


class UnitCheck(unittest.TestCase):
    def test_cases(self):
        count_int = "namespace {\nint Count(int n)\n{\n    return n;\n}\n}  // namespace\n"
        count_str = "namespace {\nint Count(const char* s) { return *s; }\n}  // namespace\n"
        member = "int Fixture::Count(int n) { return n; }\nvoid Use();\n"
        other = "namespace {\nint Other(int n) { return n; }\n}  // namespace\n"
        cases = [
            # (files, starts, unit size, fails)
            ({"a/x_test.cpp": count_int, "a/y_test.cpp": count_str}, "", 16, True),
            ({"a/x_test.cpp": count_int, "a/y_test.cpp": count_str}, "a/y_test.cpp\n", 16, False),
            ({"a/x_test.cpp": count_int, "a/y_test.cpp": count_str}, "", 1, False),
            ({"a/x_test.cpp": count_int, "a/m_test.cpp": other, "a/y_test.cpp": count_str}, "", 2, False),
            ({"a/x_test.cpp": count_int, "a/m_test.cpp": other, "a/y_test.cpp": count_str}, "", 3, True),
            # Members and declarations are not file-level functions.
            ({"a/x_test.cpp": count_int, "a/y_test.cpp": member}, "", 16, False),
            # Two executables, and the folders of one executable in their order.
            ({"a/x_test.cpp": count_int, "b/y_test.cpp": count_str}, "", 16, False),
            ({"b/x_test.cpp": count_int, "c/a_test.cpp": count_str}, "", 16, True),
        ]
        for files, starts, size, fails in cases:
            rc, out = check(files, starts, size)
            self.assertEqual(rc, 1 if fails else 0, (files.keys(), starts, size, out))
            if fails:
                self.assertIn("both define Count", out)

    def test_repository(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            self.assertEqual(test_units.check(16), 0, out.getvalue())


if __name__ == "__main__":
    unittest.main()
