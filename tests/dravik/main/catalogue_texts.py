#!/usr/bin/env python3
"""Every catalogue text the shipped tables give a user, in English and in German.

Read from the shipped tree (home/): the article tables' descriptions and extra descriptions, the
standard objects' component descriptions and the product groups' headings are resource keys
("@Key"), never literal text of one language or empty, and every key any shipped table names
has a "default" and a "german" text in a resource file of the table's package. Prints each fault; exits 1 when there is any.
"""
import glob
import os
import re
import sys

home = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../../home")


def read(path):
    with open(path, encoding="latin-1") as f:
        return f.read()


# package -> key -> languages with a text
texts = {}
for path in glob.glob(os.path.join(home, "**", "*.res"), recursive=True):
    package, key = None, None
    for line in read(path).splitlines():
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        if line.startswith("/"):
            package = line[1:].strip()
            continue
        rest = line
        if not line[0].isspace():
            key, _, rest = line.partition(" ")
            texts.setdefault(package, {}).setdefault(key, set())
        if key is not None:
            texts[package][key].update(re.findall(r':(\w+)\s+"', rest))

faults = []
tables = 0
# The text columns a user reads in the list, the quotation and the extra articles' dialog.
catalogue = {
    "ArticleLookup": {"description": True, "extraDesc": False},
    "VN_ArticleLookup": {"description": True, "extraDesc": False},
    "ProductGroups": {"explanation": True},
    "StdComponents": {"description": True},
}
# The standard package keeps its tables in a file named just "db".
databases = glob.glob(os.path.join(home, "**", "*.db"), recursive=True)
databases += glob.glob(os.path.join(home, "**", "db"), recursive=True)
for path in sorted(databases):
    text = read(path)
    name = os.path.relpath(path, home)
    package = next((l[1:].strip() for l in text.splitlines() if l.startswith("/")), None)
    for key in sorted(set(re.findall(r'"@([A-Za-z0-9_]+)"', text))):
        languages = texts.get(package, {}).get(key, set())
        for language in ("default", "german"):
            if language not in languages:
                faults.append(f"{name}: @{key} has no {language} text in the {package} resources")
    starts = [(m.start(), m.group(1)) for m in re.finditer(r"\(\(TABLE (\S+)\)", text)]
    for i, (start, table) in enumerate(starts):
        body = text[start : starts[i + 1][0] if i + 1 < len(starts) else len(text)]
        if table not in catalogue:
            continue
        tables += 1
        columns = re.findall(r"\((STR|INT|REAL|BOOL)\s+(\S+?)\)", body.split("(TUPLES", 1)[0])
        names = [c[1] for c in columns]
        for row in re.findall(r"^\s*\((\".*)\)\s*$", body.split("(TUPLES", 1)[1], re.M):
            cells = re.findall(r'"((?:[^"\\]|\\.)*)"|(-?[0-9.]+)', row)
            values = [s if s or not n else n for s, n in cells]
            if len(values) != len(names):
                faults.append(f"{name}: {table}: a row of {len(values)} cells: {row}")
                continue
            for column, needed in catalogue[table].items():
                value = values[names.index(column)]
                if not value and not needed:
                    continue
                if not value.startswith("@"):
                    faults.append(f"{name}: {table} {values[0]}: {column} {value!r} is no text key")

if tables < 4:
    faults.append(f"only {tables} catalogue tables found under {home}")
for fault in faults:
    print(fault)
print(f"{tables} catalogue tables, {len(faults)} faults")
sys.exit(1 if faults else 0)
