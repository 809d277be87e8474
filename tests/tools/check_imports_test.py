#!/usr/bin/env python3
"""The import check on small made-up programs: it lists the imported libraries of 32- and 64-bit
images, passes a program that imports only the allowed ones and fails one that imports another."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "tools", "check-imports.py")


def make_image(libraries, wide):
    """A PE image with one section at 0x1000 holding the import descriptors and the names."""
    pe = 0x40
    optional_size = 240 if wide else 224
    table = pe + 24 + optional_size
    raw = 0x200
    section = bytearray(0x200)
    descriptors = 20 * (len(libraries) + 1)
    at = descriptors
    for i, name in enumerate(libraries):
        struct.pack_into("<IIIII", section, 20 * i, 0, 0, 0, 0x1000 + at, 0)
        section[at:at + len(name)] = name.encode("ascii")
        at += len(name) + 1
    image = bytearray(raw) + section
    image[0:2] = b"MZ"
    struct.pack_into("<I", image, 0x3C, pe)
    image[pe:pe + 4] = b"PE\0\0"
    struct.pack_into("<HH", image, pe + 4, 0x8664 if wide else 0x14C, 1)
    struct.pack_into("<H", image, pe + 20, optional_size)
    optional = pe + 24
    struct.pack_into("<H", image, optional, 0x20B if wide else 0x10B)
    directories = optional + (112 if wide else 96)
    struct.pack_into("<II", image, directories + 8, 0x1000, descriptors)
    struct.pack_into("<8sIIII", image, table, b".idata", 0x200, 0x1000, 0x200, raw)
    return bytes(image)


def run_check(image):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "program.exe")
        with open(path, "wb") as f:
            f.write(image)
        return subprocess.run([sys.executable, CHECK, path], capture_output=True, text=True)


class ImportCheck(unittest.TestCase):
    def test_allowed_libraries_pass_in_either_width(self):
        for wide in (False, True):
            done = run_check(make_image(["KERNEL32.dll", "USER32.dll", "msvcrt.dll"], wide))
            self.assertEqual(done.returncode, 0, done.stdout)
            self.assertEqual(done.stdout, "")

    def test_another_library_fails_and_is_named(self):
        for wide in (False, True):
            done = run_check(make_image(["KERNEL32.dll", "opengl32.dll", "USER32.dll"], wide))
            self.assertEqual(done.returncode, 1)
            self.assertIn("imports opengl32.dll", done.stdout)
            self.assertNotIn("KERNEL32", done.stdout)


if __name__ == "__main__":
    unittest.main()
