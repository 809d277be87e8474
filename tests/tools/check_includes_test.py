#!/usr/bin/env python3
"""The include check: a wrong include in a small tree fails it, the repository passes it."""
import importlib.util
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
spec = importlib.util.spec_from_file_location("check_includes",
                                              os.path.join(ROOT, "tools", "check-includes.py"))
check_includes = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_includes)


class Tree:
    def __init__(self, files):
        self.dir = tempfile.TemporaryDirectory()
        for path, text in files.items():
            full = os.path.join(self.dir.name, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)

    def faults(self):
        with self.dir:
            return check_includes.check(self.dir.name)


class IncludeCheck(unittest.TestCase):
    def test_cases(self):
        ui = '#include "kernel/arch/win32/sysdep/ui/notice.h"\n'
        cases = [
            # (file, text, number of faults)
            ("kernel/basic/a.cpp", ui, 1),  # basic reaching the widget half
            ("kernel/arch/win32/sysdep/draw/b.cpp", '#include "kernel/arch/win32/sysdep/widget/w.h"\n', 1),
            ("kernel/arch/win32/sysdep/os/c.cpp", '#include "kernel/arch/win32/sysdep/draw/d.h"\n', 1),
            ("kernel/common/d.cpp", "#include <windows.h>\n", 1),
            ("kernel/arch/win32/sysdep/ui/e.cpp", "#include <windows.h>\n", 1),  # only win32.h
            ("kernel/arch/win32/sysdep/ui/f.cpp", "#include <commctrl.h>\n", 0),
            ("kernel/core/g.cpp", '#include "kernel/arch/win32/sysdep/os/win32.h"\n', 1),
            ("kernel/arch/win32/sysdep/ui/h.cpp", '#include "kernel/basic/error.h"\n'
                                                  '#include "kernel/arch/win32/sysdep/os/win32.h"\n', 0),
            # win32.h belongs to the lowest tier
            ("kernel/arch/win32/sysdep/os/win32.h", '#include "kernel/basic/geom.h"\n', 1),
            ("kernel/arch/win32/sysdep/os/win32.h", '#include "kernel/arch/win32/sysdep/os/handle.h"\n', 0),
            ("kernel/arch/win32/sysdep/widget/q.cpp", '#include "kernel/arch/win32/sysdep/ui/win32ui.h"\n', 1),
            ("kernel/pkg/i.cpp", '#include "kernel/dbms/tabledb.h"\n', 0),
            ("kernel/dbms/j.cpp", '#include "kernel/pkg/pkg.h"\n', 1),
            ("kernel/prog/draw/k.cpp", '#include "dravik/main/dravikmain.h"\n', 0),
            ("std/common/l.cpp", '#include "dravik/main/dravikmain.h"\n', 1),
            # the kernel's middle starts with the layout language and the toolbox widgets
            ("kernel/tbwidget/r.cpp", '#include "kernel/rswidget/rswidget.h"\n', 0),
            ("kernel/rswidget/s.cpp", '#include "kernel/tbwidget/tbwidget.h"\n', 1),
            ("kernel/rswidget/t.cpp", '#include "kernel/custom/hud/piccache.h"\n', 1),
            ("kernel/core/u.cpp", '#include "kernel/tbwidget/cchoice.h"\n', 0),
            # then the object model with the drawing window
            ("kernel/core/m.cpp", '#include "kernel/custom/display.h"\n', 1),
            ("kernel/core/m.cpp", '#include "kernel/ui/main/mainwin.h"\n', 1),
            ("kernel/core/m.cpp", '#include "kernel/class/classinit.h"\n', 1),
            ("kernel/class/n.cpp", '#include "kernel/core/curve.h"\n', 0),
            # then the base classes
            ("kernel/class/o.cpp", '#include "kernel/ui/main/menus.h"\n', 1),
            ("kernel/class/o.cpp", '#include "kernel/custom/select/single.h"\n', 1),
            ("kernel/custom/n.cpp", '#include "kernel/class/snapper/basic.h"\n', 0),
            # then the editing tools, then the main window
            ("kernel/custom/n.cpp", '#include "kernel/ui/main/mainwin.h"\n', 1),
            ("kernel/ui/p.cpp", '#include "kernel/custom/select/single.h"\n', 0),
            # the 3D kernel and the packages sit above the middle
            ("kernel/core/o.cpp", '#include "kernel/t3d/t3d.h"\n', 1),
            # the 3D kernel stands on the middle, below the packages
            ("kernel/t3d/q.cpp", '#include "kernel/core/autosave.h"\n', 0),
            ("kernel/t3d/r.cpp", '#include "std/common/std.h"\n', 1),
            ("kernel/class/p.cpp", '#include "std/common/std.h"\n', 1),
            ("kernel/ui/q.cpp", '#include "dravik/main/dravikmain.h"\n', 1),
        ]
        for path, text, count in cases:
            with self.subTest(path=path):
                faults = Tree({path: text}).faults()
                self.assertEqual(len(faults), count, faults)

    def test_headers_that_bring_windows_in_stay_in_the_platform(self):
        private = {"kernel/arch/win32/sysdep/draw/win32draw.h":
                   '#include "kernel/arch/win32/sysdep/os/win32.h"\n',
                   "kernel/arch/win32/sysdep/widget/win32widget.h":
                   '#include "kernel/arch/win32/sysdep/draw/win32draw.h"\n',
                   "kernel/arch/win32/sysdep/draw/plain.h": "#include <cstdint>\n"}
        cases = [
            ("kernel/core/r.cpp", "kernel/arch/win32/sysdep/draw/win32draw.h", 1),
            ("kernel/core/r.cpp", "kernel/arch/win32/sysdep/widget/win32widget.h", 1),
            ("kernel/core/r.cpp", "kernel/arch/win32/sysdep/draw/plain.h", 0),
            ("kernel/arch/win32/sysdep/ui/s.cpp", "kernel/arch/win32/sysdep/widget/win32widget.h", 0),
        ]
        for path, header, count in cases:
            with self.subTest(path=path, header=header):
                faults = Tree({**private, path: f'#include "{header}"\n'}).faults()
                self.assertEqual(len(faults), count, faults)

    def test_repository_keeps_the_layers(self):
        self.assertEqual(check_includes.check(ROOT), [])


if __name__ == "__main__":
    unittest.main(verbosity=1)
