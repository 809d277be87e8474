#!/usr/bin/env python3
"""Runs the failed tests of the last ctest run once more: of a GoogleTest program only the tests
that failed in it, of any other test (and of a program that crashed or hung) the whole command.

The end-to-end tests drive windows under Wine on a loaded machine, where one of a hundred may
lose a race; run again alone, a sound test passes, and a second failure of the same test is a
fault. Running again only the failed tests keeps a different race elsewhere in the same program
from failing the run. As under ctest, the tests that set up a fixture a test needs run again with
it, and before it; tests of one resource lock run one after another. The output is kept in a log
of ctest's form beside ctest's own (LastRerun.log), which test-failures.py reads. Exit code: 0
when every test passed again, 1 when one failed again, 3 when this runner itself failed.
Usage: test-rerun.py BUILD-DIR JOBS
"""
import concurrent.futures
import importlib.util
import json
import os
import re
import shutil
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("test_failures", os.path.join(HERE, "test-failures.py"))
failures = importlib.util.module_from_spec(spec)
spec.loader.exec_module(failures)

# The list of failed tests GoogleTest prints at the end of a run.
LISTED = re.compile(r"^\[  FAILED  \] (\S+)$|^\[  FAILED  \] (\S+), where ")
FINISHED = re.compile(r"^\[==========\] \d+ tests? from \d+ test (suites?|cases?) ran\.")


def failed_cases(output):
    """The names of the failed tests of a GoogleTest program that ran to its end, else None."""
    if not any(FINISHED.match(l) for l in output):
        return None
    cases = []
    for line in output:
        m = LISTED.match(line)
        if m:
            name = m.group(1) or m.group(2)
            if name not in cases:
                cases.append(name)
    return cases or None


def props(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    build, jobs = sys.argv[1], max(1, int(sys.argv[2]))
    temporary = os.path.join(build, "Testing", "Temporary")
    with open(os.path.join(temporary, "LastTestsFailed.log"), encoding="utf-8") as f:
        names = [l.strip().split(":", 1)[1] for l in f if ":" in l]
    first_log = os.path.join(temporary, "LastTest.log")
    try:
        with open(first_log, "rb") as f:
            kept = f.read()
    except FileNotFoundError:
        # ctest could not write it (a full disk, as once on a shared machine): the first
        # outputs are gone, the failed tests still run once more.
        free = shutil.disk_usage(build).free // (1 << 20)
        print(f"test-rerun: ctest left no {first_log} ({free} MB free)", file=sys.stderr)
        kept = None
    lines = (kept or b"").decode("utf-8", "replace").splitlines(True)
    outputs = {n: (s, o) for n, s, o in failures.entries(lines)}
    # ctest writes a log of its own even when it only lists the tests: the first run's is put back.
    try:
        shown = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, capture_output=True,
                               text=True, check=True)
    finally:
        if kept is not None:
            with open(first_log, "wb") as f:
                f.write(kept)
    known = {t["name"]: t for t in json.loads(shown.stdout)["tests"]}

    tests = {}
    for name in names:
        if name not in known:
            continue
        test = known[name]
        p = props(test)
        command = list(test["command"])
        status, output = outputs.get(name, ("", []))
        cases = failed_cases(output) if "Not Run" not in status else None
        if cases:
            command.append("--gtest_filter=" + ":".join(cases))
        tests[name] = {"command": command, "props": p, "cases": cases}

    # As ctest does, the tests that set up a fixture a test of the run again needs run again too
    # (whole, when they passed): a check reads what they wrote. Not the set-ups before a set-up that
    # passed: what they wrote is still there (the road render's check would wait for the road's
    # design, three minutes, to run again first).
    for failed in list(tests):
        needed = props(known[failed]).get("FIXTURES_REQUIRED", [])
        for name, test in known.items():
            if name in tests or not set(props(test).get("FIXTURES_SETUP", [])) & set(needed):
                continue
            tests[name] = {"command": list(test["command"]), "props": props(test), "cases": None}

    # A test waits for those of the run again that set up a fixture it needs, or that it depends on.
    setups = {}
    for name, t in tests.items():
        for fixture in t["props"].get("FIXTURES_SETUP", []):
            setups.setdefault(fixture, []).append(name)
    for name, t in tests.items():
        needs = set(t["props"].get("DEPENDS", [])) & set(tests)
        for fixture in t["props"].get("FIXTURES_REQUIRED", []):
            needs.update(setups.get(fixture, []))
        needs.discard(name)
        t["needs"] = needs

    locks = {}
    for t in tests.values():
        for lock in t["props"].get("RESOURCE_LOCK", []):
            locks.setdefault(lock, threading.Lock())

    def run(name):
        t = tests[name]
        held = [locks[l] for l in sorted(t["props"].get("RESOURCE_LOCK", []))]
        for lock in held:
            lock.acquire()
        try:
            env = dict(os.environ)
            for pair in t["props"].get("ENVIRONMENT", []):
                key, _, value = pair.partition("=")
                env[key] = value
            started = time.time()
            try:
                done = subprocess.run(t["command"], cwd=t["props"].get("WORKING_DIRECTORY", build), env=env,
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                      timeout=t["props"].get("TIMEOUT", 1500))
                text = done.stdout.decode("utf-8", errors="replace")
                passed = done.returncode == 0
                status = "Test Passed." if passed else "Test Failed."
            except subprocess.TimeoutExpired as e:
                text = (e.stdout or b"").decode("utf-8", errors="replace")
                passed, status = False, "Test Timeout."
            return name, passed, status, text, time.time() - started
        finally:
            for lock in reversed(held):
                lock.release()

    results = {}
    log_path = os.path.join(temporary, "LastRerun.log")
    with open(log_path, "w", encoding="utf-8") as log, concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        pending = set(tests)
        running = {}
        while pending or running:
            for name in sorted(pending):
                needs = tests[name]["needs"]
                if any(n in pending or n in running.values() for n in needs):
                    continue
                pending.discard(name)
                if any(not results[n] for n in needs):
                    results[name] = False
                    print("    %s: not run: %s failed again" % (name, ", ".join(sorted(needs))), flush=True)
                    log.write("0/0 Test: %s\nOutput:\n%s\n<end of output>\nTest Not Run.\n\"%s\" end time: -\n"
                              % (name, "-" * 58, name))
                    continue
                running[pool.submit(run, name)] = name
            if not running:
                # Only tests waiting on each other are left: none of them can run.
                for name in sorted(pending):
                    results[name] = False
                    print("    %s: not run: it waits on itself" % name, flush=True)
                pending.clear()
                continue
            done, _ = concurrent.futures.wait(running, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in done:
                del running[future]
                name, passed, status, text, seconds = future.result()
                results[name] = passed
                cases = tests[name]["cases"]
                what = "%d of its tests" % len(cases) if cases else "whole"
                print("    %s (%s): %s in %.1f s" % (name, what, "passed" if passed else status.lower()[5:-1],
                                                    seconds), flush=True)
                if not passed:
                    print(text, flush=True)
                log.write("0/0 Test: %s\nCommand: %s\nOutput:\n%s\n%s<end of output>\n%s\n\"%s\" end time: -\n"
                          % (name, " ".join(tests[name]["command"]), "-" * 58,
                             text if text.endswith("\n") or not text else text + "\n", status, name))
    failed = sorted(n for n, ok in results.items() if not ok)
    print("    %d of %d passed when run again%s" % (len(results) - len(failed), len(results),
                                                    (": failed again: " + " ".join(failed)) if failed else ""))
    return 1 if failed or not results else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Exception:  # the runner's own fault: the first run's account stands
        import traceback
        traceback.print_exc()
        sys.exit(3)
