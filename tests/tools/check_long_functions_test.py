#!/usr/bin/env python3
"""The long-function check: in a small tree, a new function over the limit fails it, and so do a
listed one that grew, one that shrank and one that is gone; comments, strings, preprocessor lines
and data lists do not count; --write only lowers and removes; the repository passes it."""
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
spec = importlib.util.spec_from_file_location("check_long",
                                              os.path.join(ROOT, "tools", "check-long-functions.py"))
check_long = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_long)
LIMIT = check_long.LIMIT


def body(lines, filler="    x++;\n"):
    """A body of this many lines, its braces included."""
    return "{\n" + filler * (lines - 2) + "}\n"


def lengths(source):
    return dict(check_long.functions(check_long.blank(source)))


def faults_of(source, listed=None, path="std/wall/stairs.cpp"):
    """The check's faults for a tree of one source file and the list."""
    with tempfile.TemporaryDirectory() as root:
        files = {path: source}
        if listed is not None:
            files["tools/long-functions.txt"] = listed
        for name, text in files.items():
            full = os.path.join(root, name)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        return check_long.check(root)


class Measure(unittest.TestCase):
    def test_the_functions_and_their_lengths(self):
        cases = [
            # (source, {name: length})
            ("void Plan(int a)\n" + body(10), {"Plan": 10}),
            ("namespace {\nint Stairs::Step(const P& p) const " + body(7) + "}\n",
             {"Stairs::Step": 7}),
            ("class Rail : public Part {\npublic:\n    Rail(int a) : a_(a), b_ {a, 2} " + body(4) +
             "    bool operator()(int x) const " + body(3) + "    int a_;\n};\n",
             {"Rail::Rail": 4, "Rail::operator()": 3}),
            ("template <class T>\nT* Make(T t) noexcept " + body(5), {"Make": 5}),
            ("void (*HookOf(const char* name))()\n" + body(6), {"HookOf": 6}),
            ("int Of<GPath>(const Graph* g)\n" + body(4), {"Of<GPath>": 4}),
            # data at file level is no function
            ("const Row kRows[] = {\n{1, 2},\n{3, 4},\n};\nHooks gHooks {\n[]() { }, 3,\n};\n", {}),
            ("enum class Kind : int {\nA,\nB,\n};\nstruct S {\nint a;\n};\n", {}),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                self.assertEqual(lengths(source), expected)

    def test_comments_strings_preprocessor_lines_and_data_do_not_count_or_confuse(self):
        cases = [
            # (body's inside, lines of the body that count)
            ('    Put("}{ \\" }");\n    char c = \'}\';\n', 4),
            ("    // } a closing brace in a comment\n    /* {\n    { */\n", 5),
            ("#if WIDE\n    if (a) {\n#else\n    if (b) {\n#endif\n    }\n", 8),
            # a table in the body counts with its first line
            ("    static const Row kRows[] = {\n        {1, 2},\n        {3, 4},\n    };\n", 3),
            ("    return {\n        1,\n        2,\n    };\n", 3),
            ("    Use({\n        1,\n    });\n", 3),
            # lambdas and blocks are the function's code
            ("    auto f = [&] {\n        x++;\n    };\n    if (a) {\n        x++;\n    }\n", 8),
        ]
        for inside, expected in cases:
            with self.subTest(inside=inside):
                self.assertEqual(lengths("void F()\n{\n" + inside + "}\nvoid G() { }\n"),
                                 {"F": expected, "G": 1})


class Check(unittest.TestCase):
    def test_new_grown_shrunk_and_gone_functions_fail(self):
        long = "void Plan()\n" + body(LIMIT + 10)
        cases = [
            # (source, list, fault words)
            (long, "", ["Plan is %d lines, over" % (LIMIT + 10)]),
            ("void Plan()\n" + body(LIMIT), "", []),
            (long, "std/wall/stairs.cpp  Plan  %d\n" % (LIMIT + 10), []),
            (long, "std/wall/stairs.cpp  Plan  %d\n" % (LIMIT + 5), ["grew from"]),
            (long, "std/wall/stairs.cpp  Plan  %d\n" % (LIMIT + 20), ["lower its length"]),
            ("void Plan()\n" + body(20), "std/wall/stairs.cpp  Plan  %d\n" % (LIMIT + 10),
             ["remove its line"]),
            (long, "# a comment\nstd/wall/stairs.cpp  Plan\n", ["not \"path", "over"]),
            (long + "void Plan(int)\n" + body(LIMIT + 1),
             "std/wall/stairs.cpp  Plan  %d\n" % (LIMIT + 10), ["Plan#2 is"]),
        ]
        for source, listed, words in cases:
            with self.subTest(listed=listed, words=words):
                faults = faults_of(source, listed)
                self.assertEqual(len(faults), len(words), faults)
                for word, fault in zip(words, faults):
                    self.assertIn(word, fault)

    def test_only_the_products_code_is_measured(self):
        long = "void Plan()\n" + body(LIMIT + 10)
        self.assertEqual(len(faults_of(long, "", path="libs/dwg/read.h")), 1)
        self.assertEqual(faults_of(long, "", path="tests/wall/stairs_test.cpp"), [])

    def test_write_lowers_and_removes_but_never_adds_or_raises(self):
        source = ("void Plan()\n" + body(LIMIT + 10) + "void Rail()\n" + body(LIMIT + 30) +
                  "void Step()\n" + body(LIMIT + 5))
        listed = ("# kept\nstd/wall/stairs.cpp  Plan  %d\nstd/wall/stairs.cpp  Rail  %d\n"
                  "std/wall/stairs.cpp  Gone  %d\n" % (LIMIT + 20, LIMIT + 25, LIMIT + 1))
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "std", "wall"))
            os.makedirs(os.path.join(root, "tools"))
            with open(os.path.join(root, "std", "wall", "stairs.cpp"), "w") as f:
                f.write(source)
            list_path = os.path.join(root, "tools", "long-functions.txt")
            with open(list_path, "w") as f:
                f.write(listed)
            check_long.write(root)
            with open(list_path) as f:
                self.assertEqual(f.read(), "# kept\nstd/wall/stairs.cpp  Plan  %d\n"
                                 "std/wall/stairs.cpp  Rail  %d\n" % (LIMIT + 10, LIMIT + 25))
            faults = check_long.check(root)
        self.assertEqual(len(faults), 2, faults)
        self.assertIn("Rail grew from", faults[0])
        self.assertIn("Step is", faults[1])

    def test_repository_lists_every_long_function(self):
        self.assertEqual(check_long.check(ROOT), [])


if __name__ == "__main__":
    unittest.main(verbosity=1)
