#!/usr/bin/env python3
"""The account of failed tests that ends ./test: each failure's place and message, a crash's last
lines, nothing of the passed tests or of Wine's chatter, and never more lines than asked; and
the account of skipped tests, each with its reason."""
import importlib.util
import os
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
spec = importlib.util.spec_from_file_location("test_failures",
                                              os.path.join(ROOT, "tools", "test-failures.py"))
test_failures = importlib.util.module_from_spec(spec)
spec.loader.exec_module(test_failures)


def entry(number, name, output, status):
    return ["%d/4 Testing: %s" % (number, name), "%d/4 Test: %s" % (number, name),
            'Command: "wine-run" "%s.exe"' % name, 'Directory: /b/tests',
            '"%s" start time: Dec 18 05:00 UTC' % name, "Output:", "-" * 58] + output + [
            "<end of output>", "Test time =   1.00 sec", "-" * 58, status,
            '"%s" end time: Dec 18 05:00 UTC' % name, '"%s" time elapsed: 00:00:01' % name,
            "-" * 58, ""]


FAILING = [
    "[==========] Running 3 tests from 1 test suite.",
    "[ RUN      ] Pdf.PassesQpdf",
    "[       OK ] Pdf.PassesQpdf (3 ms)",
    "[ RUN      ] Pdf.FontsHaveToUnicode",
    "0024:fixme:font:something Wine says",
    "../tests/pdf/font_test.cpp:41: Failure",
    "Expected equality of these values:",
    "  maps",
    "    Which is: 1",
    "  2",
    "the euro sign has no map",
    "and more",
    "and more still",
    "Google Test trace:",
    "../tests/pdf/font_test.cpp:30: the euro",
    "[  FAILED  ] Pdf.FontsHaveToUnicode (5 ms)",
    "[ RUN      ] Pdf.Other",
    "[       OK ] Pdf.Other (1 ms)",
    "[==========] 3 tests from 1 test suite ran. (9 ms total)",
    "[  FAILED  ] 1 test, listed below:",
    "[  FAILED  ] Pdf.FontsHaveToUnicode",
]
CRASHING = [
    "[ RUN      ] Export.Meshes",
    "said by a test that passed",
    "[       OK ] Export.Meshes (1 ms)",
    "[ RUN      ] Export.Groups",
    "wine: Unhandled page fault on write access to 0000000000000008",
]


def log(*entries):
    return [line + "\n" for e in entries for line in e]


SKIPPING = [
    "[ RUN      ] Heap.CellsOnly",
    "../tests/custom/heap_test.cpp:456: Skipped",
    "the module's cells are not used",
    "",
    "[  SKIPPED ] Heap.CellsOnly (0 ms)",
    "[ RUN      ] Heap.Other",
    "[       OK ] Heap.Other (1 ms)",
    "[  SKIPPED ] 1 test, listed below:",
    "[  SKIPPED ] Heap.CellsOnly",
]


class TestFailures(unittest.TestCase):
    def test_each_skip_is_told_with_its_reason(self):
        lines = test_failures.skipped(log(
            entry(1, "test_basic", ["[ RUN      ] A.B", "[       OK ] A.B (1 ms)"], "Test Passed."),
            entry(2, "test_custom", SKIPPING, "Test Passed.")))
        self.assertEqual(lines, ["    test_custom: Heap.CellsOnly: the module's cells are not used"])

    def test_failures_and_crashes_are_told_and_passes_are_not(self):
        lines = test_failures.summary(log(
            entry(1, "test_basic", ["[ RUN      ] A.B", "[       OK ] A.B (1 ms)"], "Test Passed."),
            entry(2, "test_pdf", FAILING, "Test Failed."),
            entry(3, "test_t3d", CRASHING, "Test Failed."),
            entry(4, "include_check", ["kernel/a.cpp includes kernel/ui/b.h", "1 fault"],
                  "Test Failed.")), "LastTest.log", 60)
        text = "\n".join(lines)
        self.assertNotIn("test_basic", text)
        self.assertIn("--- test_pdf (failed)", lines)
        self.assertIn("[  FAILED  ] Pdf.FontsHaveToUnicode", lines)
        self.assertNotIn("Pdf.PassesQpdf", text)
        self.assertIn("    ../tests/pdf/font_test.cpp:41: Failure", lines)
        self.assertIn("the euro sign has no map", text)
        self.assertNotIn("and more still", text)  # a failure's first lines only
        self.assertIn("      (case) the euro", lines)  # and its trace
        self.assertNotIn("fixme", text)
        self.assertIn("[  CRASHED ] Export.Groups (or hung); its last lines:", lines)
        self.assertIn("Unhandled page fault", text)
        self.assertNotIn("said by a test that passed", text)  # the crashed test's own lines
        self.assertIn("      1 fault", lines)  # no GoogleTest program: its last lines

    def test_the_account_keeps_to_its_length(self):
        many = [entry(i, "test_%d" % i, FAILING, "Test Failed.") for i in range(20)]
        lines = test_failures.summary(log(*many), "LastTest.log", 60)
        self.assertEqual(len(lines), 60)
        self.assertIn("more lines", lines[-1])

    def test_a_run_without_failures_says_so(self):
        lines = test_failures.summary(log(entry(1, "a", [], "Test Passed.")), "LastTest.log", 60)
        self.assertEqual(lines[1:], ["    no failed test in the log"])


if __name__ == "__main__":
    unittest.main()
