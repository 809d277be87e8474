#!/usr/bin/env python3
"""Keeps the layers apart: a source file may include only headers of its own layer or of layers
below it, only the platform layer's win32.h includes <windows.h>, and our DLLs under libs/ stand on
their own. Prints each wrong include and exits 1 when there is one.

Usage: check-includes.py [ROOT]   (the repository by default)
"""
import os
import re
import sys

# Lowest first. A path belongs to the longest prefix that matches it. A list is a rank of peers:
# each may include what lies below the rank, none the others. The kernel's middle is built as one
# library but has an order of its own (doc/design.md): the layout language, the toolbox widgets,
# the object model with the drawing window, the base classes, the editing tools, the main window.
# The packages too: the standard package under its content packages, the product's main package
# under its main series and that under the other series. Folders that do not exist yet have their
# place already.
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
    "kernel/rswidget",
    "kernel/tbwidget",
    "kernel/core",
    "kernel/class",
    "kernel/custom",
    "kernel/ui",
    "kernel/t3d",
    "std/common",
    "std/superdraw",
    "std/draw",
    "std/wall",
    "std/kitchen",
    "std/light",
    "dravik/main",
    "dravik/q5",
    ["dravik/pavonex", "dravik/tiskel"],
    "kernel/prog",
]
# The platform's private header: every tier of the platform may include it; nothing else may,
# nor any header that brings it or a Windows header in (a tier's private header, draw/win32draw.h).
# Every file of the platform lies in one of its tiers.
PLATFORM = "kernel/arch/win32/"
PLATFORM_HEADER = "kernel/arch/win32/sysdep/os/win32.h"
# Windows headers: only PLATFORM_HEADER includes <windows.h>; the others only inside the platform.
WINDOWS_HEADERS = {"windows.h", "windowsx.h", "commctrl.h", "commdlg.h", "shlobj.h", "shellapi.h",
                   "ole2.h", "objbase.h", "dbghelp.h", "winspool.h", "mmsystem.h", "wingdi.h",
                   "winuser.h", "winbase.h", "winreg.h", "rpc.h", "psapi.h", "tlhelp32.h"}
# Our DLLs: each includes the system's headers, its own and the shared libraries', lowest first,
# nothing of the program. The program includes only a library's interface, the headers at the
# top of its folder.
LIBS = "libs/"
SHARED_LIBS = ["libs/picture", "libs/dwg"]
SOURCES = ("kernel", "std", "dravik", "libs")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    """(rank, folder) of the layer path lies in, or None."""
    best, length = None, -1
    for rank, layer in enumerate(LAYERS):
        for prefix in (layer if isinstance(layer, list) else [layer]):
            if (path == prefix or path.startswith(prefix + "/")) and len(prefix) > length:
                best, length = (rank, prefix), len(prefix)
    return best


def lib_of(path):
    """The library folder ("libs/name") of a path under libs/, else None."""
    parts = path.split("/")
    return "/".join(parts[:2]) if path.startswith(LIBS) and len(parts) > 2 else None


def lib_fault(path, target):
    """Why a file of our DLLs may not include target, or None."""
    mine, theirs = lib_of(path), lib_of(target)
    if theirs == mine:
        return None
    if theirs in SHARED_LIBS and (mine not in SHARED_LIBS or
                                  SHARED_LIBS.index(theirs) < SHARED_LIBS.index(mine)):
        return None
    if theirs:
        return f"{mine} includes {target} of the library {theirs}"
    return f"{mine} includes {target} of the program"


def read_includes(root):
    """Every source file's includes: {path: [(line number, kind, target), ...]}."""
    files = {}
    for top in SOURCES:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".cpp", ".h")):
                    continue
                full = os.path.join(folder, name)
                path = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as f:
                    files[path] = [(number, *m.groups()) for number, m in
                                   ((n, INCLUDE.match(line)) for n, line in enumerate(f, 1)) if m]
    return files


def platform_private(files):
    """The platform's headers that bring win32.h or a Windows header in, directly or not."""
    private = {PLATFORM_HEADER}
    grown = True
    while grown:
        grown = False
        for path, includes in files.items():
            if path in private or not path.startswith(PLATFORM) or not path.endswith(".h"):
                continue
            if any(target in private if kind == '"' else
                   target.lower().split("/")[-1] in WINDOWS_HEADERS
                   for _, kind, target in includes):
                private.add(path)
                grown = True
    return private


def check(root):
    faults = []
    files = read_includes(root)
    private = platform_private(files)
    for path, includes in sorted(files.items()):
        mine = layer_of(path)
        if path.startswith(PLATFORM) and mine is None:
            faults.append(f"{path}: lies in no tier of the platform")
        for number, kind, target in includes:
            where = f"{path}:{number}: "
            if kind == "<":
                base = target.lower().split("/")[-1]
                if path.startswith(LIBS):
                    continue
                if base == "windows.h" and path != PLATFORM_HEADER:
                    faults.append(where + f"<{target}> outside {PLATFORM_HEADER}")
                elif base in WINDOWS_HEADERS and not path.startswith(PLATFORM):
                    faults.append(where + f"<{target}> outside the platform layer")
                continue
            if path.startswith(LIBS):
                fault = lib_fault(path, target)
                if fault:
                    faults.append(where + fault)
                continue
            if target.startswith(LIBS):
                if target.count("/") != 2:
                    faults.append(where + f"{target} is inside the library {lib_of(target)}, "
                                  "not its interface")
                continue
            if target in private and not path.startswith(PLATFORM):
                faults.append(where + f"{target} is the platform's own header")
                continue
            theirs = layer_of(target)
            if target.startswith(PLATFORM) and theirs is None:
                faults.append(where + f"{target} lies in no tier of the platform")
                continue
            if mine is None or theirs is None:
                continue
            if theirs[0] > mine[0]:
                faults.append(where + f"{mine[1]} includes {target} of the higher layer {theirs[1]}")
            elif theirs[0] == mine[0] and theirs[1] != mine[1]:
                faults.append(where + f"{mine[1]} includes {target} of its peer {theirs[1]}")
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
