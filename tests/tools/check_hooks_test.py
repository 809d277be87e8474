#!/usr/bin/env python3
"""The hook check: in a small tree, a hook nothing fills and the list does not name fails it, and
so does a listed hook that is filled now; the ways code fills a hook count, a null does not; the
repository passes it."""
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
spec = importlib.util.spec_from_file_location("check_hooks",
                                              os.path.join(ROOT, "tools", "check-hooks.py"))
check_hooks = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_hooks)

HEADER = """
struct Snapper;
// The zoom's hooks.
struct ZoomHooks {
    void (*rectTool)();
    int count;
    void (*history)(Snapper* obj);
};
void SetZoomHooks(const ZoomHooks& hooks);
const ZoomHooks& GetZoomHooks();
// Not registered: no hook struct.
struct Table {
    void (*row)();
};
"""


def faults_of(source, listed="", header="kernel/core/zoom.h"):
    """The check's faults for a tree of the header above, one source file and the list."""
    files = {header: HEADER, "kernel/prog/joins.cpp": source,
             "tools/unfilled-hooks.txt": listed}
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        return check_hooks.check(root)


class HookCheck(unittest.TestCase):
    def test_an_unlisted_empty_hook_and_a_listed_filled_one_fail(self):
        fills_tool = "void Join() { ZoomHooks h {}; h.rectTool = Tool; SetZoomHooks(h); }\n"
        cases = [
            # (source, list, faults naming)
            (fills_tool, "", ["ZoomHooks.history"]),
            (fills_tool, "ZoomHooks.history  issue 71: the zoom history\n", []),
            (fills_tool, "ZoomHooks.history  issue 71: the zoom history\n"
                         "ZoomHooks.rectTool  issue 71: the zoom window\n", ["ZoomHooks.rectTool"]),
            (fills_tool, "ZoomHooks.history  soon\n", ["ZoomHooks.history"]),
            (fills_tool, "ZoomHooks.history  test: a seam\nZoomHooks.count  unfiled: none\n",
             ["ZoomHooks.count"]),
        ]
        for source, listed, named in cases:
            with self.subTest(listed=listed):
                faults = faults_of(source, listed)
                self.assertEqual(len(faults), len(named), faults)
                for hook, fault in zip(named, faults):
                    self.assertIn(hook, fault)

    def test_the_ways_code_fills_a_hook(self):
        both = "ZoomHooks.history  issue 71: h\nZoomHooks.rectTool  issue 71: r\n"
        cases = [
            # (source, hooks it fills)
            ("void J() { auto z = GetZoomHooks(); z.history = Keep; SetZoomHooks(z); }",
             {"history"}),
            ("void J(ZoomHooks* hooks) { hooks->rectTool = &Tool; }", {"rectTool"}),
            ("const ZoomHooks kHooks = {.history = Keep};", {"history"}),
            ("void J() { SetZoomHooks({Tool, 3, Keep}); }", {"rectTool", "history"}),
            ("const ZoomHooks kHooks {nullptr, 0, [](Snapper*) {}};", {"history"}),
            # a null, a comparison, a string and another struct's field fill nothing
            ("void J() { ZoomHooks h {}; h.rectTool = nullptr; if (h.history == 0) {} }", set()),
            ('const char* kText = "ZoomHooks h; h.history = Keep;";', set()),
            ("void J() { Table t {}; t.row = Row; Other o; o.history = Keep; }", set()),
        ]
        for source, fills in cases:
            with self.subTest(source=source):
                faults = faults_of(source + "\n", both)
                now = {f.split(":")[0].split(".")[1] for f in faults}
                self.assertEqual(now, fills, faults)

    def test_a_packages_hook_struct_counts_as_the_kernels_do(self):
        fills_tool = "void Join() { ZoomHooks h {}; h.rectTool = Tool; SetZoomHooks(h); }\n"
        faults = faults_of(fills_tool, "", header="std/superdraw/zoom.h")
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("ZoomHooks.history", faults[0])

    def test_repository_lists_every_empty_hook(self):
        self.assertEqual(check_hooks.check(ROOT), [])


if __name__ == "__main__":
    unittest.main(verbosity=1)
