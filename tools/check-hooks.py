#!/usr/bin/env python3
"""Lists the hook fields that no product code fills and compares them with the written-down list
of hooks known to stay empty (tools/unfilled-hooks.txt), so that an empty hook is a decision with
the issue that will fill it, not an accident.

A hook struct is a struct of the kernel's or the packages' headers with function-pointer members
that a registration function of the same header takes (`void SetXxx(const S& ...)` or
`(const S* ...)`).
A field is filled when code outside tests/ gives it something other than null: an assignment to
the field of a variable of that struct's type, a designated initialiser, or a place in a braced
list of the struct's fields. Prints each difference and exits 1 when there is one: a hook that
nothing fills and the list does not name, and a listed hook that is filled now or no longer
exists (the list stays true).

List lines: "Struct.field  issue N: why", "unfiled: why" for work no issue plans yet, or
"test: why" for a seam only tests fill while the program's default serves; "#" starts a comment.

Usage: check-hooks.py [ROOT [LIST]]   (the repository and its list by default)
"""
import os
import re
import sys

PRODUCT = ("kernel", "std", "dravik", "libs")
HEADERS = ("kernel", "std", "dravik")
LIST = os.path.join("tools", "unfilled-hooks.txt")
REASON = re.compile(r"^(issue \d+|unfiled|test):\s*\S")
FIELD = re.compile(r"\(\s*\*\s*(\w+)\s*\)\s*\(")
NULL = re.compile(r"^\s*(nullptr|NULL|0|\{\s*\})\s*$")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    # Strings may hold braces and semicolons.
    return re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)


def closing(text, start):
    """The index after the brace that closes the one at start."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return i + 1
    return len(text)


def split_top(text):
    """The comma-separated parts of a braced list's inside, nested brackets (and template
    arguments outside them) kept whole."""
    parts, depth, angles, current = [], 0, 0, ""
    for c in text.replace("->", "  "):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif depth == 0 and c == "<":
            angles += 1
        elif depth == 0 and c == ">" and angles:
            angles -= 1
        if c == "," and depth == 0 and angles == 0:
            parts.append(current)
            current = ""
        else:
            current += c
    if current.strip():
        parts.append(current)
    return parts


def members(body):
    """The struct's members in order: (name, is function pointer)."""
    result = []
    depth = 0
    statement = ""
    for c in body:
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
        if depth == 0 and c == ";":
            s = statement.strip()
            statement = ""
            if not s or s.startswith(("using", "typedef", "static", "friend", "enum")):
                continue
            if "(" in s and not FIELD.search(s):
                continue  # a member function
            m = FIELD.search(s)
            if m:
                result.append((m.group(1), True))
            else:
                for name in re.findall(r"(\w+)\s*(?:\[[^\]]*\])?\s*(?:=[^,]*)?(?:,|$)", s):
                    result.append((name, False))
        elif depth == 0:
            statement += c
    return result


def read_sources(root, folders, suffixes):
    sources = {}
    for folder in folders:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name.endswith(suffixes):
                    path = os.path.join(base, name)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        sources[os.path.relpath(path, root)] = strip_comments(f.read())
    return sources


def hook_structs(headers):
    """{struct name: [members]} of the structs a registration function takes, and
    {registration function: struct name} of those taking a reference, and {function: struct
    name} of the functions answering one."""
    structs, setters, getters = {}, {}, {}
    for text in headers.values():
        found = {}
        for m in re.finditer(r"\bstruct\s+(\w+)\s*(?::[^;{]*)?\{", text):
            end = closing(text, m.end() - 1)
            found[m.group(1)] = members(text[m.end():end - 1])
        for name, fields in found.items():
            if not any(is_fn for _, is_fn in fields):
                continue
            taken = re.findall(r"\bvoid\s+(Set\w*)\s*\(\s*const\s+" + name + r"\s*([&*])", text)
            if taken:
                structs[name] = fields
                for getter in re.findall(r"\b" + name + r"\s*&?\s+(\w+)\s*\(\s*\)", text):
                    getters[getter] = name
            for setter, kind in taken:
                if kind == "&":
                    setters[setter] = name
    return structs, setters, getters


def filled_fields(structs, setters, getters, sources):
    """{(struct, field)} given something other than null in the sources."""
    filled = set()
    # Each struct's setters and getters found once, not again for every source file.
    named = {name: ([s for s, n in setters.items() if n == name],
                    [g for g, n in getters.items() if n == name]) for name in structs}
    for text in sources.values():
        for name, fields in structs.items():
            own_setters = [s for s in named[name][0] if s in text]
            own_getters = [g for g in named[name][1] if g in text]
            if name not in text and not own_setters and not own_getters:
                continue
            fn_fields = {f for f, is_fn in fields if is_fn}
            order = [f for f, _ in fields]
            # Variables, parameters and members of the struct's type.
            names = set(re.findall(r"\b" + name + r"\s*[&*]?\s*(\w+)\s*(?:[;={(),\[])", text))
            for getter in own_getters:
                names |= set(re.findall(r"\bauto\s*&?\s*(\w+)\s*=\s*" + getter + r"\s*\(", text))
            for var in names:
                for m in re.finditer(r"\b" + var + r"\s*(?:\.|->)\s*(\w+)\s*=(?!=)\s*([^;]*);",
                                     text):
                    if m.group(1) in fn_fields and not NULL.match(m.group(2)):
                        filled.add((name, m.group(1)))
            # Braced lists of the struct: "S x {..}", "S x = {..}", "S {..}", "SetS({..})".
            starts = [m.end() - 1 for m in re.finditer(
                r"\b" + name + r"\s*(?:\w+\s*)?(?:=\s*)?\{", text)
                      if not re.search(r"\bstruct\s*$", text[:m.start()])]
            for setter in own_setters:
                starts += [m.end() - 1 for m in re.finditer(r"\b" + setter + r"\s*\(\s*\{", text)]
            for start in starts:
                inside = text[start + 1:closing(text, start) - 1]
                parts = split_top(inside)
                for i, part in enumerate(parts):
                    designated = re.match(r"\s*\.(\w+)\s*=\s*(.*)$", part, re.S)
                    if designated:
                        field, value = designated.group(1), designated.group(2)
                    elif i < len(order):
                        field, value = order[i], part
                    else:
                        continue
                    if field in fn_fields and not NULL.match(value):
                        filled.add((name, field))
    return filled


def read_list(path):
    """{"Struct.field": reason} and the faults of the list's own lines."""
    listed, faults = {}, []
    if not os.path.exists(path):
        return listed, faults
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            hook, _, reason = line.partition(" ")
            reason = reason.strip()
            if not REASON.match(reason):
                faults.append("%s:%d: %s names no issue (\"issue N: why\", \"unfiled: why\" or "
                              "\"test: why\")" % (path, number, hook))
            if hook in listed:
                faults.append("%s:%d: %s is listed twice" % (path, number, hook))
            listed[hook] = reason
    return listed, faults


def check(root, list_path=None):
    headers = read_sources(root, HEADERS, (".h",))
    product = read_sources(root, PRODUCT, (".h", ".cpp"))
    structs, setters, getters = hook_structs(headers)
    filled = filled_fields(structs, setters, getters, product)
    empty = {"%s.%s" % (s, f) for s, fields in structs.items() for f, is_fn in fields
             if is_fn and (s, f) not in filled}
    every = {"%s.%s" % (s, f) for s, fields in structs.items() for f, is_fn in fields if is_fn}
    path = list_path or os.path.join(root, LIST)
    listed, faults = read_list(path)
    for hook in sorted(empty - set(listed)):
        faults.append("%s: nothing fills this hook; fill it, or list it in %s with the issue "
                      "that will" % (hook, os.path.relpath(path, root)))
    for hook in sorted(set(listed) - empty):
        why = "is filled now" if hook in every else "is no hook field"
        faults.append("%s: listed as unfilled but %s; take it off the list" % (hook, why))
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(
        os.path.abspath(__file__)))
    faults = check(root, sys.argv[2] if len(sys.argv) > 2 else None)
    for fault in faults:
        print(fault)
    if faults:
        print("%d hook fault%s" % (len(faults), "" if len(faults) == 1 else "s"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
