#!/usr/bin/python3
"""Installs the shared data files as a Windows installer installs unversioned files.

  install-data.py FROM TO

Copies each file at the top of FROM (the program folder's zrdat: config.dat, the price-list
database, the price-list workbook) into TO (the base folder's zrdat, where the program reads
them). TO/.shipped records the checksum of each file as it was installed, so that an update
tells the shipped copy from the user's:
  - a file missing in TO is installed;
  - a file still as it was installed is replaced by the new one;
  - a file the user (or the program, as a price-list import does) changed is kept, and so is a
    file of the same name that was there before any installation recorded it.
Each copy is written beside its target and moved over it only when complete. The files of
FROM/surfaces (the shipped surface defaults of classes) go to TO/surfaces under the same rules;
other subfolders of FROM (the languages) stay in the program folder, where the program looks
for them.
"""
import hashlib
import os
import sys

RECORD = ".shipped"
# The subfolders whose files the program reads from the shared data folder.
SHARED_FOLDERS = ("surfaces",)


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 16), b""):
            h.update(block)
    return h.hexdigest()


def read_record(path):
    record = {}
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                sum_, _, name = line.rstrip("\n").partition("  ")
                if name:
                    record[name] = sum_
    except FileNotFoundError:
        pass
    return record


def write_atomically(path, data):
    part = path + ".part"
    with open(part, "wb") as f:
        f.write(data)
        f.flush()
        os.fsync(f.fileno())
    os.replace(part, path)


def install(source, target):
    os.makedirs(target, exist_ok=True)
    record_path = os.path.join(target, RECORD)
    record = read_record(record_path)
    done = {"installed": [], "updated": [], "kept": []}
    names = [n for n in os.listdir(source) if n != RECORD]
    for folder in SHARED_FOLDERS:
        if os.path.isdir(os.path.join(source, folder)):
            names += [folder + "/" + n for n in os.listdir(os.path.join(source, folder))]
    for name in sorted(names):
        src = os.path.join(source, name)
        if not os.path.isfile(src):
            continue
        dst = os.path.join(target, name)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        new = digest(src)
        if os.path.exists(dst):
            have = digest(dst)
            if have == new:
                record[name] = new
                continue
            if record.get(name) != have:
                done["kept"].append(name)
                continue
            kind = "updated"
        else:
            kind = "installed"
        with open(src, "rb") as f:
            write_atomically(dst, f.read())
        record[name] = new
        done[kind].append(name)
    text = "".join(f"{record[n]}  {n}\n" for n in sorted(record))
    write_atomically(record_path, text.encode("utf-8"))
    return done


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    done = install(argv[1], argv[2])
    for kind in ("installed", "updated", "kept"):
        if done[kind]:
            what = "kept (changed since it was installed)" if kind == "kept" else kind
            print(f"[install] {what}: {', '.join(done[kind])}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
