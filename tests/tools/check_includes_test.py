#!/usr/bin/env python3
"""The include check: a wrong include in a small tree fails it, the repository passes it."""
import importlib.util
import os
import shutil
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
            # win32.h lives in the os tier: nothing of the platform lies outside its tiers
            ("kernel/arch/win32/sysdep/x.h", '#include "kernel/arch/win32/sysdep/os/handle.h"\n', 1),
            ("kernel/arch/win32/sysdep/os/y.cpp", '#include "kernel/arch/win32/sysdep/win32.h"\n', 1),
            # the standard package under its content packages, in their order
            ("std/common/toolbox.cpp", '#include "std/draw/init.h"\n', 1),
            ("std/common/a.cpp", '#include "std/superdraw/basic.h"\n', 1),
            ("std/common/a.cpp", '#include "std/wall/init.h"\n', 1),
            ("std/draw/a.cpp", '#include "std/common/drawattach.h"\n', 0),
            ("std/draw/a.cpp", '#include "std/superdraw/basic.h"\n', 0),
            ("std/draw/a.cpp", '#include "std/wall/init.h"\n', 1),
            ("std/wall/a.cpp", '#include "std/draw/init.h"\n', 0),
            ("std/wall/a.cpp", '#include "std/kitchen/kitchen.h"\n', 1),
            ("std/kitchen/a.cpp", '#include "std/wall/init.h"\n', 0),
            ("std/light/a.cpp", '#include "dravik/main/dravikmain.h"\n', 1),
            # the product: its main package, the main series, then the other series side by side
            ("dravik/main/a.cpp", '#include "std/wall/init.h"\n', 0),
            ("dravik/main/a.cpp", '#include "dravik/q5/q5.h"\n', 1),
            ("dravik/q5/a.cpp", '#include "dravik/main/dravikmain.h"\n', 0),
            ("dravik/q5/a.cpp", '#include "dravik/tiskel/tiskel.h"\n', 1),
            ("dravik/pavonex/a.cpp", '#include "dravik/q5/q5.h"\n', 0),
            ("dravik/pavonex/a.cpp", '#include "dravik/tiskel/tiskel.h"\n', 1),
            ("dravik/tiskel/a.cpp", '#include "dravik/pavonex/pavonex.h"\n', 1),
            ("dravik/tiskel/a.cpp", '#include "kernel/prog/draw/pkgstart.h"\n', 1),
            # our DLLs: the system's headers, their own and the shared picture and DWG libraries
            ("libs/lads/a.cpp", "#include <windows.h>\n", 0),
            ("libs/lads/a.cpp", '#include "libs/lads/core/store.h"\n', 0),
            ("libs/lads/a.cpp", '#include "libs/picture/picture.h"\n', 0),
            ("libs/velkmso/a.cpp", '#include "libs/dwg/dwg.h"\n', 0),
            ("libs/dwg/a.cpp", '#include "libs/picture/picture.h"\n', 0),
            ("libs/picture/a.cpp", '#include "libs/dwg/dwg.h"\n', 1),
            ("libs/lads/a.cpp", '#include "libs/pdflib/pdflib.h"\n', 1),
            ("libs/pdflib/a.cpp", '#include "kernel/basic/seq.h"\n', 1),
            ("libs/dwg/a.cpp", '#include "kernel/arch/win32/sysdep/os/win32.h"\n', 1),
            # the program binds a library through its interface only
            ("kernel/t3d/a.cpp", '#include "libs/lads/lads.h"\n', 0),
            ("kernel/t3d/a.cpp", '#include "libs/lads/core/store.h"\n', 1),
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

    def copy_of_the_repository(self):
        """A scratch copy of the repository's sources, removed when the test ends."""
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        keep = shutil.ignore_patterns("*.[!ch]*", "*.c")
        for top in check_includes.SOURCES:
            shutil.copytree(os.path.join(ROOT, top), os.path.join(scratch.name, top), ignore=keep)
        return scratch.name

    def test_a_copy_with_win32_h_back_at_the_platforms_root_fails(self):
        copy = self.copy_of_the_repository()
        old, new = "kernel/arch/win32/sysdep/win32.h", check_includes.PLATFORM_HEADER
        os.rename(os.path.join(copy, new), os.path.join(copy, old))
        for path in check_includes.read_includes(copy):
            full = os.path.join(copy, path)
            with open(full, encoding="utf-8", errors="replace") as f:
                text = f.read()
            if new in text:
                with open(full, "w", encoding="utf-8") as f:
                    f.write(text.replace(new, old))
        faults = check_includes.check(copy)
        self.assertTrue(any(f.startswith(old + ":") for f in faults), faults)
        self.assertTrue(any(f.startswith("kernel/arch/win32/sysdep/os/") and old in f
                            for f in faults), faults)

    def test_a_copy_whose_standard_package_includes_the_drawing_package_fails(self):
        copy = self.copy_of_the_repository()
        toolbox = os.path.join(copy, "std", "common", "toolbox.cpp")
        with open(toolbox, encoding="utf-8") as f:
            text = f.read()
        with open(toolbox, "w", encoding="utf-8") as f:
            f.write(text.replace('#include "std/common/toolbox.h"\n',
                                 '#include "std/common/toolbox.h"\n#include "std/draw/init.h"\n', 1))
        self.assertEqual([f for f in check_includes.check(copy) if "std/draw/init.h" in f],
                         ["std/common/toolbox.cpp:3: std/common includes std/draw/init.h "
                          "of the higher layer std/draw"])


if __name__ == "__main__":
    unittest.main(verbosity=1)
