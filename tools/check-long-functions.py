#!/usr/bin/env python3
"""Measures the C++ function bodies of the product (kernel/, std/, dravik/, libs/) and compares the
long ones with the written-down list of functions that are long today (tools/long-functions.txt),
so that no function grows past LIMIT lines and the long ones only get shorter.

A function's length is its body's lines, from the line of the opening brace to the line of the
closing one, less the lines of the data it holds: a braced initialiser list (after "=", "return",
an argument's place or an array's name) counts only with the line it starts on. Comments,
strings, preprocessor lines and "#else" branches are blanked before the braces are matched.
Lambdas and local classes count with the function that holds them; an initialiser list at file
or class level is data, not a function.

Prints each difference and exits 1 when there is one: a function over LIMIT lines the list does
not name, a listed one that grew past its length, and a listed one that is shorter now or gone
(its line is lowered or removed: the list stays true). --write does that lowering and removing
itself; it never adds a function or raises a length.

List lines: "path  name  length"; "#" starts a comment. A name is the function's qualified name
(inline members with their class); a second function of one file and name gets "#2", and so on.

Usage: check-long-functions.py [--write] [ROOT [LIST]]   (the repository and its list by default)
"""
import bisect
import os
import re
import sys

LIMIT = 150
PRODUCT = ("kernel", "std", "dravik", "libs")
SUFFIXES = (".cpp", ".cc", ".cxx", ".c", ".h", ".hpp", ".inl", ".inc")
LIST = os.path.join("tools", "long-functions.txt")
KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignof"}
QUALIFIERS = re.compile(r"(\s*(const|noexcept|override|final|mutable|volatile|&&|&|"
                        r"noexcept\s*\([^()]*\)|->\s*[\w:<>,\s\*&]+))*\s*$")


TOKEN = re.compile(r"//[^\n]*|/\*.*?\*/|R\"([^()\\\s]{0,16})\(.*?\)\1\"|\"(?:\\.|[^\"\\\n])*\"|"
                   r"(?<![0-9])'(?:\\.|[^'\\\n])*'|^[ \t]*#(?:\\\n|[^\n])*", re.S | re.M)


def blank(text):
    """The text with comments, the insides of strings and characters, and preprocessor lines
    turned into spaces; line breaks stay where they were."""

    def spaces(m):
        token = m.group(0)
        inside = "\n".join(" " * len(part) for part in token.split("\n"))
        if token[0] in "\"'" or token.startswith('R"'):
            return token[0] + inside[1:-1] + token[-1]
        return inside

    return TOKEN.sub(spaces, first_branches(text))


DIRECTIVE = re.compile(r"\s*#\s*(if|ifdef|ifndef|elif|else|endif)\b")


def first_branches(text):
    """The text with the lines of every "#else" or "#elif" branch blanked: two branches that
    each open a brace would otherwise leave one unmatched."""
    out, stack = [], []  # per open "#if": whether its current branch is blanked
    for line in text.split("\n"):
        directive = DIRECTIVE.match(line) if "#" in line else None
        hidden = any(stack)
        if directive:
            word = directive.group(1)
            if word.startswith("if"):
                stack.append(False)
            elif word in ("elif", "else") and stack:
                stack[-1] = True
            elif word == "endif" and stack:
                stack.pop()
        out.append("" if hidden and not directive else line)
    return "\n".join(out)


BRACKETS = {c: re.compile(r"[%s%s]" % (re.escape(c), re.escape(d))) for c, d in
            (("(", ")"), ("{", "}"), ("[", "]"))}
STEP = re.compile(r"[;{}(]")


def matching(text, start, opening, closing_char):
    """The index of the bracket that closes the one at start."""
    depth = 0
    for m in BRACKETS[opening].finditer(text, start):
        depth += 1 if m.group(0) == opening else -1
        if depth == 0:
            return m.start()
    return len(text) - 1


def opening_of(text, end, opening, closing_char):
    """The index of the bracket that opens the one closing at end."""
    depth = 0
    for i in range(end, -1, -1):
        if text[i] == closing_char:
            depth += 1
        elif text[i] == opening:
            depth -= 1
            if depth == 0:
                return i
    return 0


def strip_templates(head):
    """The head without leading "template <...>" parts."""
    while True:
        m = re.match(r"\s*template\s*<", head)
        if not m:
            return head
        depth, i = 0, m.end() - 1
        while i < len(head):
            if head[i] == "<":
                depth += 1
            elif head[i] == ">":
                depth -= 1
                if depth == 0:
                    break
            i += 1
        head = head[i + 1:]


def top_level_colon(head):
    """The index of a single ":" outside brackets (a constructor's initialiser list), or -1."""
    if ":" not in head:
        return -1
    depth = 0
    for i, c in enumerate(head):
        if c in "([{<":
            depth += 1
        elif c in ")]}>":
            depth -= 1
        elif c == ":" and depth == 0:
            if head[i + 1:i + 2] == ":" or head[i - 1:i] == ":":
                continue
            return i
    return -1


def function_name(head):
    """The name of the function whose head this is, or None when the head is none."""
    head = head.rstrip()
    colon = top_level_colon(head)
    if colon >= 0 and ")" in head[:colon]:
        head = head[:colon].rstrip()
    rest = QUALIFIERS.search(head)
    head = head[:rest.start()] if rest else head
    if not head.endswith(")"):
        return None
    before = head[:opening_of(head, len(head) - 1, "(", ")")].rstrip()
    m = re.search(r"operator\s*\(\s*\)$", before)
    if not m and before.endswith(")"):
        # A function that returns a function pointer: "void (*Name(args))()".
        inner = before[opening_of(before, len(before) - 1, "(", ")") + 1:-1]
        return function_name(inner.lstrip("*& "))
    if m:
        name_end = m.start()
        tail = "operator()"
    else:
        m = re.search(r"operator\s*([^\w\s(][^\w(]*|\w[\w\s:<>*&\[\]]*)$", before)
        if m and re.search(r"\boperator\s*" + re.escape(m.group(1).strip()) + "$", before):
            name_end = m.start()
            tail = "operator" + m.group(1).strip()
        else:
            name_end = len(before)
            tail = ""
    m = re.search(r"(~?\s*[A-Za-z_][\w]*(\s*<[^<>()]*>)?\s*::\s*)*~?\s*[A-Za-z_]\w*(\s*<[^<>()]*>)?$"
                  if not tail
                  else r"([A-Za-z_]\w*(\s*<[^<>()]*>)?\s*::\s*)*$", before[:name_end])
    if not m or (not tail and not m.group(0)):
        return None
    name = re.sub(r"\s+", "", m.group(0)) + tail
    if name in KEYWORDS or not name:
        return None
    return name


def previous_token(text, index):
    """The last significant character before index and its position."""
    i = index - 1
    while i >= 0 and text[i].isspace():
        i -= 1
    return (text[i], i) if i >= 0 else ("", -1)


def is_data(text, brace):
    """Whether the brace at this index, inside a function, opens a braced initialiser list."""
    c, i = previous_token(text, brace)
    if c in "=(,":
        return True
    if c == "]":
        before, j = previous_token(text, opening_of(text, i, "[", "]"))
        return before.isalnum() or before in "_]"
    if c.isalnum() or c == "_":
        m = re.search(r"[A-Za-z_]\w*$", text[max(0, i - 7):i + 1])
        return bool(m) and m.group(0) == "return"
    return False


def body_length(text, lines_at, start, end):
    """The body's lines less the lines of the data lists it holds."""
    length = lines_at(end) - lines_at(start) + 1
    i = start + 1
    while True:
        i = text.find("{", i, end)
        if i < 0:
            return length
        if is_data(text, i):
            close = matching(text, i, "{", "}")
            length -= lines_at(close) - lines_at(i)
            i = close
        i += 1


def functions(text):
    """(name, length) of each function of a blanked source text, in order."""
    breaks = [m.start() for m in re.finditer("\n", text)]

    def lines_at(index):
        return bisect.bisect_left(breaks, index) + 1

    found = []
    scopes = []  # (closing index, class name or None)

    def walk(start, stop, prefix):
        head_start = start
        i = start
        while i < stop:
            step = STEP.search(text, i, stop)
            if not step:
                break
            i = step.start()
            c = text[i]
            if c in ";}":
                head_start = i + 1
            elif c == "(":
                i = matching(text, i, "(", ")")
            elif c == "{":
                close = matching(text, i, "{", "}")
                head = text[head_start:i]
                head = re.sub(r"^\s*((public|private|protected)\s*:\s*)+", "", head)
                colon = top_level_colon(head)
                if colon >= 0 and ")" in head[:colon] and re.search(r"[\w>]\s*$", head):
                    # A member's braced initialiser in a constructor's list.
                    i = close + 1
                    continue
                bare = strip_templates(head).strip()
                kind = re.match(r"(namespace|extern|class|struct|union|enum)\b", bare)
                lambda_at = re.match(r"([^=]*?)(\w+)\s*(\[[^\]]*\])?\s*=\s*\[", bare)
                if kind and kind.group(1) in ("namespace", "extern"):
                    walk(i + 1, close, prefix)
                elif kind and kind.group(1) != "enum" and "(" not in bare and "=" not in bare:
                    m = re.match(r"\w+\s+(\w+(\s*::\s*\w+)*)", bare)
                    name = re.sub(r"\s+", "", m.group(1)) if m else ""
                    walk(i + 1, close, prefix + name + "::" if name else prefix)
                elif lambda_at:
                    found.append((prefix + lambda_at.group(2), body_length(text, lines_at, i, close)))
                elif not kind and "=" not in re.sub(r"operator\s*[^\w\s(]+", "", bare):
                    name = function_name(bare)
                    if name:
                        found.append((prefix + name, body_length(text, lines_at, i, close)))
                i = close
                head_start = i + 1
            i += 1

    walk(0, len(text), "")
    return found


def measure(root):
    """{(path, name): length} of every function of the product over LIMIT lines."""
    long = {}
    for top in PRODUCT:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for file in sorted(files):
                if not file.endswith(SUFFIXES):
                    continue
                full = os.path.join(folder, file)
                with open(full, encoding="utf-8", errors="replace") as f:
                    text = blank(f.read())
                path = os.path.relpath(full, root).replace(os.sep, "/")
                seen = {}
                for name, length in functions(text):
                    seen[name] = seen.get(name, 0) + 1
                    key = name if seen[name] == 1 else "%s#%d" % (name, seen[name])
                    if length > LIMIT:
                        long[(path, key)] = length
    return long


def read_list(list_path):
    """{(path, name): length} of the list, and the faults of its lines."""
    listed, faults = {}, []
    if not os.path.exists(list_path):
        return listed, faults
    with open(list_path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0] if line.lstrip().startswith("#") else line
            parts = line.split()
            if not parts:
                continue
            if len(parts) != 3 or not parts[2].isdigit():
                faults.append("%s:%d: not \"path  name  length\": %s" %
                              (LIST, number, line.strip()))
                continue
            listed[(parts[0], parts[1])] = int(parts[2])
    return listed, faults


def check(root, list_path=None):
    """The faults: each difference between the tree's long functions and the list."""
    list_path = list_path or os.path.join(root, LIST)
    listed, faults = read_list(list_path)
    now = measure(root)
    for key, length in sorted(now.items()):
        if key not in listed:
            faults.append("%s: %s is %d lines, over %d: split it into its steps" %
                          (key[0], key[1], length, LIMIT))
        elif length > listed[key]:
            faults.append("%s: %s grew from %d to %d lines: split it into its steps" %
                          (key[0], key[1], listed[key], length))
        elif length < listed[key]:
            faults.append("%s: %s is %d lines now: lower its length in %s" %
                          (key[0], key[1], length, LIST))
    for key in sorted(set(listed) - set(now)):
        faults.append("%s: %s is %d lines or less now, or gone: remove its line from %s" %
                      (key[0], key[1], LIMIT, LIST))
    return faults


def write(root, list_path=None):
    """Lowers and removes the list's lines to what the tree holds; adds and raises nothing."""
    list_path = list_path or os.path.join(root, LIST)
    now = measure(root)
    with open(list_path, encoding="utf-8") as f:
        lines = f.readlines()
    kept = []
    for line in lines:
        parts = line.split()
        if line.lstrip().startswith("#") or len(parts) != 3 or not parts[2].isdigit():
            kept.append(line)
            continue
        key = (parts[0], parts[1])
        if key in now:
            kept.append("%s  %s  %d\n" % (key[0], key[1], min(now[key], int(parts[2]))))
    with open(list_path, "w", encoding="utf-8") as f:
        f.writelines(kept)


def main(argv):
    rewrite = "--write" in argv
    argv = [a for a in argv if a != "--write"]
    root = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    list_path = argv[1] if len(argv) > 1 else None
    if rewrite:
        write(root, list_path)
    faults = check(root, list_path)
    for fault in faults:
        print(fault)
    if faults:
        print("%d function length fault(s); the limit is %d lines" % (len(faults), LIMIT))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
