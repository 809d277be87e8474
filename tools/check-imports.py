#!/usr/bin/env python3
"""Keeps the program's start quick: the system libraries that the program imports are loaded, and
their start-up code run, before its first line, so only those the main window needs before it
shows may be imported. A library that only some commands use is bound on its first call instead
(ZrBindSystemEntry, kernel/arch/win32/sysdep/os/lazysys.h). Prints each other imported library
and exits 1 when there is one.

Usage: check-imports.py PROGRAM.exe
"""
import struct
import sys

# The libraries of the main window's first showing: the frame, its menus and status bar, the
# canvas's drop registration, the program's icon, OLE and the registry.
ALLOWED = {"advapi32.dll", "comctl32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll",
           "ole32.dll", "shell32.dll", "user32.dll"}


def imported_libraries(data):
    """The names in the import directory of a PE image (32- or 64-bit)."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE image")
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    import_rva = struct.unpack_from("<I", data, directories + 8)[0]
    table = optional + optional_size

    def offset(rva):
        for i in range(sections):
            size, address, _, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
            if address <= rva < address + size:
                return rva - address + raw
        raise ValueError("address outside the sections: %#x" % rva)

    names = []
    at = offset(import_rva) if import_rva else None
    while at is not None:
        name_rva = struct.unpack_from("<I", data, at + 12)[0]
        if name_rva == 0:
            break
        start = offset(name_rva)
        names.append(data[start:data.index(b"\0", start)].decode("ascii"))
        at += 20
    return names


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as f:
        names = imported_libraries(f.read())
    extra = [n for n in names if n.lower() not in ALLOWED]
    for name in extra:
        print("%s: imports %s; bind it on its first call (ZrBindSystemEntry) instead"
              % (sys.argv[1], name))
    return 1 if extra else 0


if __name__ == "__main__":
    sys.exit(main())
