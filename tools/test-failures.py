#!/usr/bin/env python3
"""Prints a short account of the failed tests of the last ctest run, read from its log.

CI's log viewer shows only the head and the tail of a long output, so ./test ends with this: for
each failed test executable the names of its failed tests with the place and the first lines of
each failure, the last lines of a test that crashed or hung, and of a test that is no GoogleTest
program its last lines.
Usage: test-failures.py LastTest.log [MAX-LINES]
       test-failures.py --skipped LastTest.log   the tests that skipped, each with its reason
"""
import re
import sys

# Wine's own chatter (fixme:, err:, warn: of its modules) says nothing about the test.
NOISE = re.compile(r"^([0-9a-f]{4}:)?(fixme|err|warn|trace):|^wine: (configuration|created)")
RUN = re.compile(r"^\[ RUN      \] (\S+)")
OK = re.compile(r"^\[       OK \] (\S+)")
FAILED = re.compile(r"^\[  FAILED  \] (\S+) \(")
SKIPPED = re.compile(r"^\[  SKIPPED \] (\S+)")
# A failure's first line: "file:line: Failure" (gtest on Windows writes "file(line): error: ...").
FAILURE = re.compile(r"(:\d+: Failure|\(\d+\): error:|:\d+: error:)")
LINES_PER_FAILURE = 6
LAST_LINES = 8


def entries(log):
    """(name, status, output lines) of each test in the log."""
    name, output, status, inside = None, [], None, False
    for line in log:
        line = line.rstrip("\n")
        m = re.match(r"^\d+/\d+ Test: (.+)$", line)
        if m:
            name, output, status, inside = m.group(1), [], None, False
            continue
        if name is None:
            continue
        if line == "Output:":
            inside = True
            continue
        if inside:
            if line == "<end of output>":
                inside = False
            elif not (not output and line.startswith("-" * 20)):
                output.append(line)
            continue
        if line.startswith("Test ") and not line.startswith("Test time"):
            status = line
        elif re.match(r'^"[^"]+" end time:', line):
            yield name, status or "", output
            name = None


# GoogleTest's progress lines; the name of the test that crashed is given apart.
PROGRESS = re.compile(r"^\[ *(RUN|OK|-+|=+) *\]")


def tail(lines, n):
    useful = [l for l in lines if l.strip() and not NOISE.match(l) and not PROGRESS.match(l)]
    return useful[-n:] or ["(no output)"]


def account(output):
    """The lines that say why one test executable failed."""
    out = []
    current, failures, started, traced, since = None, [], False, False, 0
    for at, line in enumerate(output):
        m = RUN.match(line)
        if m:
            current, failures, started, since = m.group(1), [], True, at + 1
            continue
        if current is None:
            continue
        m = FAILED.match(line)
        if m and m.group(1) == current:
            out.append("[  FAILED  ] " + current)
            for failure in failures:
                out.append("    " + failure[0])
                out.extend("      " + l for l in failure[1:])
            current = None
        elif OK.match(line) or SKIPPED.match(line):
            current = None
        elif NOISE.match(line) or not line.strip():
            continue
        elif FAILURE.search(line):
            failures.append([line.strip()])
            traced = False
        elif line == "Google Test trace:" and failures:
            traced = True
        elif failures and traced:
            # Where a SCOPED_TRACE says which case of a table failed.
            failures[-1].append("(case) " + line.split(": ", 1)[-1])
        elif failures and len(failures[-1]) < LINES_PER_FAILURE:
            failures[-1].append(line.rstrip())
    if current is not None:
        # Started and never ended: crashed, hung or was stopped inside this test.
        out.append("[  CRASHED ] %s (or hung); its last lines:" % current)
        out.extend("      " + l for l in tail(output[since:], LAST_LINES))
    elif not started or not out:
        out.append("  its last lines:")
        out.extend("      " + l for l in tail(output, LAST_LINES))
    return out


def summary(log, source, limit):
    """The account's lines, at most limit of them."""
    failed = [(n, s, o) for n, s, o in entries(log) if s != "Test Passed."]
    lines = ["==> what failed (from %s):" % source]
    for name, status, output in failed:
        lines.append("--- %s (%s)" % (name, status.rstrip(".").replace("Test ", "").lower() or "no result"))
        lines.extend(account(output))
    if not failed:
        lines.append("    no failed test in the log")
    if len(lines) > limit:
        left = len(lines) - (limit - 1)
        lines = lines[: limit - 1] + ["... %d more lines: see the output above or %s" % (left, source)]
    return lines


# GoogleTest's line before a skip's message: "file:line: Skipped".
SKIP_PLACE = re.compile(r":\d+: Skipped$|\(\d+\): Skipped$")


def skipped(log):
    """A line for each test that skipped: the executable, the test and the reason given."""
    lines = []
    for name, _, output in entries(log):
        reason = ""
        for at, line in enumerate(output):
            if SKIP_PLACE.search(line):
                following = [l for l in output[at + 1:at + 3] if l.strip() and not PROGRESS.match(l)]
                reason = following[0].strip() if following else ""
            m = re.match(r"^\[  SKIPPED \] (\S+) \(", line)
            if m:
                lines.append("    %s: %s%s" % (name, m.group(1), ": " + reason if reason else ""))
                reason = ""
    return lines


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--skipped":
        try:
            with open(sys.argv[2], encoding="utf-8", errors="replace") as f:
                lines = skipped(f)
        except OSError as e:
            print("test-failures: " + str(e), file=sys.stderr)
            return 1
        if lines:
            print("==> %d test%s skipped:" % (len(lines), "" if len(lines) == 1 else "s"))
            print("\n".join(lines))
        return 0
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    limit = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    try:
        with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
            print("\n".join(summary(f, sys.argv[1], limit)))
    except OSError as e:
        print("test-failures: " + str(e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
