#!/usr/bin/env python3
"""The shared data's installation: a fresh base folder gets every shipped file, an update
replaces what is still as installed and keeps what the user changed or had before, and the
language folders stay in the program folder."""
import importlib.util
import os
import shutil
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
module = importlib.util.spec_from_file_location("install_data",
                                              os.path.join(ROOT, "tools", "install-data.py"))
install_data = importlib.util.module_from_spec(module)
module.loader.exec_module(install_data)


class InstallData(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="install-data-")
        self.program = os.path.join(self.dir, "program")
        self.base = os.path.join(self.dir, "base")
        os.makedirs(os.path.join(self.program, "language", "german"))
        self.ship({"pricelists.db": b"lists 1", "config.dat": b"config 1",
                   "DravikPrices2027.xls": b"sheet 1"})
        with open(os.path.join(self.program, "language", "german", "lang.res"), "wb") as f:
            f.write(b"german")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def ship(self, files):
        for name, data in files.items():
            with open(os.path.join(self.program, name), "wb") as f:
                f.write(data)

    def read(self, name):
        with open(os.path.join(self.base, name), "rb") as f:
            return f.read()

    def write(self, name, data):
        with open(os.path.join(self.base, name), "wb") as f:
            f.write(data)

    def test_a_fresh_base_folder_gets_every_shipped_file_and_no_language_folder(self):
        done = install_data.install(self.program, self.base)
        self.assertEqual(sorted(done["installed"]),
                         ["DravikPrices2027.xls", "config.dat", "pricelists.db"])
        self.assertEqual(self.read("pricelists.db"), b"lists 1")
        self.assertEqual(self.read("config.dat"), b"config 1")
        self.assertFalse(os.path.exists(os.path.join(self.base, "language")))
        self.assertEqual([n for n in os.listdir(self.base) if n.endswith(".part")], [])

    def test_an_update_replaces_what_is_as_installed_and_keeps_what_the_user_changed(self):
        install_data.install(self.program, self.base)
        # The user's import rewrote the price lists; the configuration is untouched.
        self.write("pricelists.db", b"the user's lists")
        self.ship({"pricelists.db": b"lists 2", "config.dat": b"config 2"})
        done = install_data.install(self.program, self.base)
        self.assertEqual(done["kept"], ["pricelists.db"])
        self.assertEqual(done["updated"], ["config.dat"])
        self.assertEqual(self.read("pricelists.db"), b"the user's lists")
        self.assertEqual(self.read("config.dat"), b"config 2")
        # Kept on every later update too.
        self.ship({"pricelists.db": b"lists 3"})
        install_data.install(self.program, self.base)
        self.assertEqual(self.read("pricelists.db"), b"the user's lists")

    def test_a_file_there_before_any_installation_is_kept(self):
        os.makedirs(self.base)
        self.write("config.dat", b"an older installation's")
        self.write("pricelists.db", b"lists 1")
        done = install_data.install(self.program, self.base)
        self.assertEqual(done["kept"], ["config.dat"])
        self.assertEqual(self.read("config.dat"), b"an older installation's")
        # The one equal to the shipped file counts as installed from now on.
        self.ship({"pricelists.db": b"lists 2"})
        install_data.install(self.program, self.base)
        self.assertEqual(self.read("pricelists.db"), b"lists 2")

    def test_nothing_changes_when_nothing_was_shipped_anew(self):
        install_data.install(self.program, self.base)
        before = {n: os.stat(os.path.join(self.base, n)).st_mtime_ns
                  for n in os.listdir(self.base) if n != install_data.RECORD}
        done = install_data.install(self.program, self.base)
        self.assertEqual(done, {"installed": [], "updated": [], "kept": []})
        after = {n: os.stat(os.path.join(self.base, n)).st_mtime_ns
                 for n in os.listdir(self.base) if n != install_data.RECORD}
        self.assertEqual(before, after)

    def test_shipped_surface_defaults_go_to_the_shared_surfaces_folder(self):
        os.makedirs(os.path.join(self.program, "surfaces"))
        self.ship({"surfaces/Pkg_Class.srf": b"beech"})
        done = install_data.install(self.program, self.base)
        self.assertIn("surfaces/Pkg_Class.srf", done["installed"])
        self.assertEqual(self.read("surfaces/Pkg_Class.srf"), b"beech")
        # The user's own defaults there are kept on an update.
        self.write("surfaces/Pkg_Class.srf", b"the user's oak")
        self.ship({"surfaces/Pkg_Class.srf": b"walnut"})
        done = install_data.install(self.program, self.base)
        self.assertEqual(done["kept"], ["surfaces/Pkg_Class.srf"])
        self.assertEqual(self.read("surfaces/Pkg_Class.srf"), b"the user's oak")


if __name__ == "__main__":
    unittest.main()
