#!/usr/bin/env python3
"""Keeps the layers apart: a source file may include only headers of its own layer or of layers
below it, and only the platform layer's win32.h includes <windows.h>. Prints each wrong include
and exits 1 when there is one.

Usage: check-includes.py [ROOT]   (the repository by default)
"""
import os
import re
import sys

# Lowest first. A path belongs to the longest prefix that matches it.
LAYERS = [
    "kernel/arch/win32/sysdep/os",
    "kernel/basic",
    "kernel/common",
    "kernel/arch/win32/sysdep/draw",
    "kernel/arch/win32/sysdep/widget",
    "kernel/arch/win32/sysdep/ui",
    "kernel/arch/win32/sysdep/dialog",
    "kernel/arch/win32/sysdep/print",
    "kernel/arch/win32/sysdep/pdf",
    "kernel/arch/win32/sysdep/gl",
    "kernel/dbms",
    "kernel/item",
    "kernel/pkg",
    "kernel/core",
    "std",
    "dravik",
    "kernel/prog",
]
# The platform's private header: every tier of the platform may include it; nothing else may.
PLATFORM = "kernel/arch/win32/"
PLATFORM_HEADER = "kernel/arch/win32/sysdep/win32.h"
# Windows headers: only PLATFORM_HEADER includes <windows.h>; the others only inside the platform.
WINDOWS_HEADERS = {"windows.h", "windowsx.h", "commctrl.h", "commdlg.h", "shlobj.h", "shellapi.h",
                   "ole2.h", "objbase.h", "dbghelp.h", "winspool.h", "mmsystem.h", "wingdi.h",
                   "winuser.h", "winbase.h", "winreg.h", "rpc.h", "psapi.h", "tlhelp32.h"}
# Includes against the order that are still being taken apart (registrations replace them one
# by one); each one named, and none may be added.
KNOWN = {
    ("kernel/dbms/tabledb.cpp",
     "kernel/pkg/pkg.h"),
    ("kernel/dbms/dbsave.cpp",
     "kernel/pkg/pkg.h"),
    ("kernel/dbms/dbsave.cpp",
     "kernel/core/lazy.h"),
    ("kernel/item/item.cpp",
     "kernel/pkg/pkg.h"),
    ("kernel/arch/win32/sysdep/draw/fonttext.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/arch/win32/sysdep/draw/palette.cpp",
     "kernel/arch/win32/sysdep/widget/wgeometry.h"),
    ("kernel/arch/win32/sysdep/draw/pixwin.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/arch/win32/sysdep/draw/pixwin.cpp",
     "kernel/arch/win32/sysdep/widget/wgeometry.h"),
    ("kernel/arch/win32/sysdep/draw/pixwin.cpp",
     "kernel/arch/win32/sysdep/widget/widget.h"),
    ("kernel/arch/win32/sysdep/draw/scrn.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/arch/win32/sysdep/draw/sysfonts.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/arch/win32/sysdep/draw/sysfonts.cpp",
     "kernel/arch/win32/sysdep/widget/widget.h"),
    ("kernel/arch/win32/sysdep/os/env.cpp",
     "kernel/basic/devmode.h"),
    ("kernel/arch/win32/sysdep/os/env.cpp",
     "kernel/basic/error.h"),
    ("kernel/arch/win32/sysdep/os/launch.cpp",
     "kernel/basic/error.h"),
    ("kernel/arch/win32/sysdep/os/launch.cpp",
     "kernel/basic/file.h"),
    ("kernel/arch/win32/sysdep/os/stackdump.cpp",
     "kernel/arch/win32/sysdep/draw/sysfonts.h"),
    ("kernel/arch/win32/sysdep/os/stackdump.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/arch/win32/sysdep/os/stackdump.cpp",
     "kernel/basic/error.h"),
    ("kernel/arch/win32/sysdep/os/stackdump.cpp",
     "kernel/basic/file.h"),
    ("kernel/arch/win32/sysdep/os/stackdump.cpp",
     "kernel/common/home.h"),
    ("kernel/arch/win32/sysdep/os/sysquery.cpp",
     "kernel/basic/error.h"),
    ("kernel/arch/win32/sysdep/os/sysquery.h",
     "kernel/basic/cstr.h"),
    ("kernel/arch/win32/sysdep/os/sysquery.h",
     "kernel/basic/geom.h"),
    ("kernel/arch/win32/sysdep/widget/message.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/arch/win32/sysdep/widget/wgeometry.cpp",
     "kernel/arch/win32/sysdep/ui/wtimer.h"),
    ("kernel/arch/win32/sysdep/widget/widget.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/basic/crash.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/basic/crash.cpp",
     "kernel/arch/win32/sysdep/ui/notice.h"),
    ("kernel/basic/devmode.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/basic/devmode.cpp",
     "kernel/common/cfgtables.h"),
    ("kernel/basic/devmode.cpp",
     "kernel/common/pref.h"),
    ("kernel/basic/enum.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/basic/error.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/basic/error.cpp",
     "kernel/arch/win32/sysdep/ui/notice.h"),
    ("kernel/basic/error.cpp",
     "kernel/common/home.h"),
    ("kernel/basic/file.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/basic/file.cpp",
     "kernel/arch/win32/sysdep/ui/notice.h"),
    ("kernel/basic/hash.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/basic/iobuf.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/basic/lang.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/basic/lang.cpp",
     "kernel/common/home.h"),
    ("kernel/basic/resfile.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/basic/resfile.cpp",
     "kernel/common/home.h"),
    ("kernel/basic/rs.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/basic/seq.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/basic/timer.cpp",
     "kernel/arch/win32/sysdep/ui/wtimer.h"),
    ("kernel/basic/units.cpp",
     "kernel/arch/win32/sysdep/widget/wgeometry.h"),
    ("kernel/common/config.cpp",
     "kernel/arch/win32/sysdep/ui/notice.h"),
    ("kernel/common/pref.cpp",
     "kernel/arch/win32/sysdep/ui/console.h"),
    ("kernel/common/pref.cpp",
     "kernel/arch/win32/sysdep/ui/notice.h"),
    ("kernel/dbms/tabledb.h",
     "kernel/core/prop.h"),
    ("kernel/item/item.h",
     "kernel/core/prop.h"),
    ("kernel/pkg/pkg.h",
     "kernel/core/prop.h"),
}
SOURCES = ("kernel", "std", "dravik")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    best = None
    for rank, prefix in enumerate(LAYERS):
        if path == prefix or path.startswith(prefix + "/"):
            if best is None or len(prefix) > len(LAYERS[best]):
                best = rank
    return best


def check(root, known=None):
    known = KNOWN if known is None else known
    faults = []
    seen = set()
    for top in SOURCES:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".cpp", ".h")):
                    continue
                full = os.path.join(folder, name)
                path = os.path.relpath(full, root).replace(os.sep, "/")
                mine = layer_of(path)
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        kind, target = m.groups()
                        where = f"{path}:{number}: "
                        if kind == "<":
                            base = target.lower().split("/")[-1]
                            if base == "windows.h" and path != PLATFORM_HEADER:
                                faults.append(where + f"<{target}> outside {PLATFORM_HEADER}")
                            elif base in WINDOWS_HEADERS and not path.startswith(PLATFORM):
                                faults.append(where + f"<{target}> outside the platform layer")
                            continue
                        if target == PLATFORM_HEADER and not path.startswith(PLATFORM):
                            faults.append(where + f"{target} is the platform's own header")
                            continue
                        theirs = layer_of(target)
                        if mine is None or theirs is None:
                            continue
                        if (path, target) in known:
                            seen.add((path, target))
                            continue
                        if theirs > mine:
                            faults.append(where + f"{LAYERS[mine]} includes {target} "
                                          f"of the higher layer {LAYERS[theirs]}")
    for path, target in sorted(known - seen):
        faults.append(f"{path}: no longer includes {target}: take it off the known list")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
