#!/usr/bin/env python3
"""The product unit check: a unit holding two files that define a function of one name, a file
that calls a function a later file defines, a file after one that leaves a macro or a
using-directive behind, or a file beside one that includes <windows.h> fails it; a unit start or a
file kept alone between them passes it."""
import contextlib
import importlib.util
import io
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
spec = importlib.util.spec_from_file_location("product_units",
                                              os.path.join(ROOT, "tools", "product-units.py"))
product_units = importlib.util.module_from_spec(spec)
spec.loader.exec_module(product_units)


def check(files, order, starts, size):
    """ORDER: the library's files, "=" before one cmake keeps alone."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        os.makedirs(os.path.join(root, "build", "units"))
        with open(os.path.join(root, "build", "units", "lib.files"), "w") as f:
            f.write("".join(p + "\n" for p in order))
        with open(os.path.join(root, "starts.txt"), "w") as f:
            f.write("# starts\n" + "".join(s + "\n" for s in starts))
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            rc = product_units.check(os.path.join(root, "build"), size, root,
                                     os.path.join(root, "starts.txt"))
        return rc, out.getvalue()


class ProductUnitCheck(unittest.TestCase):
    def test_cases(self):
        real_a = "namespace {\ndouble Real(int n)\n{\n    return n;\n}\n}  // namespace\n"
        real_b = "static double Real(const char* s) { return *s; }\n"
        plain = "#include \"x.h\"\nint Plain(int n) { return n; }\n"
        macro = "#include \"x.h\"\n#define TWICE(x) ((x) * 2)\nint Twice(int n) { return TWICE(n); }\n"
        undone = macro + "#undef TWICE\n"
        early = "#define ZR_WIDE 1\n#include \"x.h\"\nint Wide() { return 1; }\n#undef ZR_WIDE\n"
        using = "#include \"x.h\"\nusing namespace lads;\nint Kit() { return 0; }\n"
        win = "#include <windows.h>\nint Win() { return 0; }\n"
        a, b, c = "k/a.cpp", "k/b.cpp", "k/c.cpp"
        cases = [
            # (files, order, starts, unit size, fails, what the message names)
            ({a: real_a, b: real_b}, [a, b], [], 16, True, "defines Real"),
            ({a: real_a, b: real_b}, [a, b], [b], 16, False, ""),
            ({a: real_a, b: real_b}, [a, b], [], 1, False, ""),
            ({a: real_a, c: plain, b: real_b}, [a, c, b], [], 2, False, ""),
            ({a: real_a, c: plain, b: real_b}, [a, c, b], [], 3, True, "defines Real"),
            ({a: real_a, c: plain, b: real_b}, ["=" + a, c, b], [], 16, False, ""),
            # A function of a later file is seen by the calls of the files before it in the list.
            ({a: "double Use(int n) { return Real(n); }\n", b: real_a}, [a, b], [], 16, True,
             "calls Real"),
            ({a: "double Use(int n) { return Real(n); }\n", b: real_a}, [b, a], [], 16, False, ""),
            # A file that leaves something behind may only begin its unit (it is included last).
            ({a: macro, b: plain}, [a, b], [], 16, False, ""),
            ({a: plain, b: macro}, [a, b], [], 16, True, "#define TWICE"),
            ({a: plain, b: undone}, [a, b], [], 16, False, ""),
            ({a: plain, b: using}, [a, b], [], 16, True, "using namespace lads"),
            ({a: plain, b: using}, [a, b], [b], 16, False, ""),
            # A file that stays alone: neither after nor before another in its unit.
            ({a: plain, b: early}, [a, b], [b], 16, False, ""),
            ({a: early, b: plain}, [a, b], [], 16, True, "stays alone"),
            ({a: win, b: plain}, [a, b], [b], 16, False, ""),
            ({a: plain, b: win}, [a, b], [], 16, True, "<windows.h>"),
        ]
        for files, order, starts, size, fails, text in cases:
            rc, out = check(files, order, starts, size)
            self.assertEqual(rc, 1 if fails else 0, (order, starts, size, out))
            self.assertIn(text, out)


if __name__ == "__main__":
    unittest.main()
