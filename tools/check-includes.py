#!/usr/bin/env python3
"""Keeps the layers apart: a source file may include only headers of its own layer or of layers
below it, and only the platform layer's win32.h includes <windows.h>. Prints each wrong include
and exits 1 when there is one.

Usage: check-includes.py [ROOT]   (the repository by default)
"""
import os
import re
import sys

# Lowest first. A path belongs to the longest prefix that matches it. The kernel's middle is built
# as one library but has an order of its own (doc/design.md): the layout language, the toolbox
# widgets, the object model with the drawing window, the base classes, the editing tools, the main
# window.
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
    "std",
    "dravik",
    "kernel/prog",
]
# The platform's private header: every tier of the platform may include it; nothing else may,
# nor any header that brings it or a Windows header in (a tier's private header, draw/win32draw.h).
PLATFORM = "kernel/arch/win32/"
PLATFORM_HEADER = "kernel/arch/win32/sysdep/os/win32.h"
# Windows headers: only PLATFORM_HEADER includes <windows.h>; the others only inside the platform.
WINDOWS_HEADERS = {"windows.h", "windowsx.h", "commctrl.h", "commdlg.h", "shlobj.h", "shellapi.h",
                   "ole2.h", "objbase.h", "dbghelp.h", "winspool.h", "mmsystem.h", "wingdi.h",
                   "winuser.h", "winbase.h", "winreg.h", "rpc.h", "psapi.h", "tlhelp32.h"}
SOURCES = ("kernel", "std", "dravik")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    best, length = None, -1
    for rank, layer in enumerate(LAYERS):
        for prefix in (layer if isinstance(layer, tuple) else (layer,)):
            if (path == prefix or path.startswith(prefix + "/")) and len(prefix) > length:
                best, length = rank, len(prefix)
    return best


def layer_name(rank):
    layer = LAYERS[rank]
    return " + ".join(layer) if isinstance(layer, tuple) else layer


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
        for number, kind, target in includes:
            where = f"{path}:{number}: "
            if kind == "<":
                base = target.lower().split("/")[-1]
                if base == "windows.h" and path != PLATFORM_HEADER:
                    faults.append(where + f"<{target}> outside {PLATFORM_HEADER}")
                elif base in WINDOWS_HEADERS and not path.startswith(PLATFORM):
                    faults.append(where + f"<{target}> outside the platform layer")
                continue
            if target in private and not path.startswith(PLATFORM):
                faults.append(where + f"{target} is the platform's own header")
                continue
            theirs = layer_of(target)
            if mine is None or theirs is None:
                continue
            if theirs > mine:
                faults.append(where + f"{layer_name(mine)} includes {target} "
                              f"of the higher layer {layer_name(theirs)}")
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
