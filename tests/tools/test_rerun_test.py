#!/usr/bin/env python3
"""The run again of failed tests (tools/test-rerun.py) on a small ctest project of three steps in
a chain of fixtures, design -> render -> check: a failed test runs again after the set-ups it
needs, but a set-up that passed does not bring the set-ups before it, whose files are still
there; a set-up that failed runs again with its own. The first run's log stays as it was."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
RERUN = os.path.join(HERE, "..", "..", "tools", "test-rerun.py")

# Each step notes its run in runs.log, reads what the step before it wrote and writes its own
# file; a step named in fail-once fails its first run.
STEP = r'''
import os, sys
name, before = sys.argv[1], sys.argv[2:]
with open("runs.log", "a") as f:
    f.write(name + "\n")
for b in before:
    if not os.path.exists(b + ".out"):
        sys.exit("%s: no %s.out" % (name, b))
once = "fail-once-" + name
if os.path.exists(once):
    os.remove(once)
    sys.exit("%s fails once" % name)
open(name + ".out", "w").write(name)
'''

PROJECT = '''cmake_minimum_required(VERSION 3.20)
project(chain NONE)
enable_testing()
set(step ${CMAKE_CURRENT_SOURCE_DIR}/step.py)
add_test(NAME design COMMAND %(python)s ${step} design)
add_test(NAME render COMMAND %(python)s ${step} render design)
add_test(NAME check COMMAND %(python)s ${step} check render)
set_tests_properties(design PROPERTIES FIXTURES_SETUP designed)
set_tests_properties(render PROPERTIES FIXTURES_REQUIRED designed FIXTURES_SETUP rendered)
set_tests_properties(check PROPERTIES FIXTURES_REQUIRED rendered)
set_tests_properties(design render check PROPERTIES WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
'''


class Rerun(unittest.TestCase):
    def run_chain(self, failing):
        with tempfile.TemporaryDirectory() as top:
            src, build = os.path.join(top, "src"), os.path.join(top, "build")
            os.mkdir(src)
            with open(os.path.join(src, "step.py"), "w") as f:
                f.write(STEP)
            with open(os.path.join(src, "CMakeLists.txt"), "w") as f:
                f.write(PROJECT % {"python": sys.executable})
            subprocess.run(["cmake", "-S", src, "-B", build], check=True, capture_output=True)
            for name in failing:
                open(os.path.join(build, "fail-once-" + name), "w").close()
            first = subprocess.run(["ctest"], cwd=build, capture_output=True, text=True)
            self.assertNotEqual(first.returncode, 0, first.stdout)
            log = os.path.join(build, "runs.log")
            os.remove(log)
            first_log = os.path.join(build, "Testing", "Temporary", "LastTest.log")
            with open(first_log) as f:
                account = f.read()
            again = subprocess.run([sys.executable, RERUN, build, "2"], capture_output=True,
                                   text=True)
            self.assertEqual(again.returncode, 0, again.stdout + again.stderr)
            # The first run's log stays for its account of what failed.
            with open(first_log) as f:
                self.assertEqual(f.read(), account)
            with open(log) as f:
                return f.read().split()

    def test_a_failed_check_runs_again_after_its_own_set_up_only(self):
        self.assertEqual(self.run_chain(["check"]), ["render", "check"])

    def test_a_failed_set_up_runs_again_after_its_own_and_before_the_check(self):
        # render failed, so the check did not run: both run again, after the design.
        self.assertEqual(self.run_chain(["render"]), ["design", "render", "check"])


if __name__ == "__main__":
    unittest.main()
