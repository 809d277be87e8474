#!/usr/bin/env python3
"""A reader of the program's resource text files (".res"), written from the file format's
description alone: character translation pairs, "/Prefix" lines, keys with entries ":language"
or ":language(qualifier)" and double-quoted texts, "#" comments. Texts are kept exactly as typed
between their quotes (escapes, "$" references and "#" lengths unexpanded), which is how the
resource editor stores them; a format error raises ResFormatError with the file's line.

Usage:
  resfile.py check FILE...            every file must read cleanly
  resfile.py text FILE KEY LANGUAGE   the text of a composed key (prefix and key) in a language
  resfile.py dump FILE                one line per text: key, language, text
  resfile.py changes OLD NEW          the texts NEW changes, adds or drops against OLD
  resfile.py worklist FILE            a list of missing translations: each file's part read
"""
import sys

BLANKS = b" \xa0\t\r\n"
TEXT_MAX = 16383


class ResFormatError(Exception):
    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: {message}")
        self.line = line


class Reader:
    def __init__(self, path, data=None, line=1):
        self.path = path
        if data is None:
            with open(path, "rb") as f:
                data = f.read()
        self.data = data
        self.at = 0
        self.line = line

    def fail(self, message):
        raise ResFormatError(self.path, self.line, message)

    def get(self):
        if self.at >= len(self.data):
            return None
        c = self.data[self.at]
        self.at += 1
        if c == 0x0A:
            self.line += 1
        return c

    def unget(self, c):
        if c is None:
            return
        self.at -= 1
        if c == 0x0A:
            self.line -= 1

    def skip(self):
        """Blanks and comments; the next byte, consumed."""
        while True:
            c = self.get()
            if c == ord("#"):
                while c is not None and c != 0x0A:
                    c = self.get()
                continue
            if c is None or c not in BLANKS:
                return c

    def word(self, first):
        out = bytearray()
        c = first
        while c is not None and c not in BLANKS:
            out.append(c)
            c = self.get()
        self.unget(c)
        return bytes(out)

    def escape(self, out):
        """After a backslash: the escape is kept as typed."""
        c = self.get()
        if c is None:
            self.fail("unexpected end of file")
        out.append(c)
        if ord("0") <= c <= ord("9"):
            if c == ord("0") and self.at < len(self.data) and self.data[self.at] == ord("'"):
                return
            digits = [c]
            for _ in range(2):
                d = self.get()
                if d is None or not ord("0") <= d <= ord("7"):
                    self.fail("bad octal format (\\xxx where x in [0..7])")
                digits.append(d)
                out.append(d)
            if digits[0] > ord("7"):
                self.fail("bad octal format (\\xxx where x in [0..7])")

    def text(self):
        c = self.skip()
        if c != ord('"'):
            self.fail("string expected")
        out = bytearray()
        while True:
            c = self.get()
            if c is None:
                self.fail("unexpected end of file")
            if c == ord('"'):
                break
            if c == 0:
                self.fail("zero byte in string")
            out.append(c)
            if c == ord("\\"):
                self.escape(out)
            if len(out) > TEXT_MAX:
                self.fail("string too long")
        after = self.get()
        if after is not None and after not in BLANKS and after != ord("#"):
            self.fail("char is not expected")
        self.unget(after)
        return bytes(out)

    def language(self):
        c = self.skip()
        token = bytearray()
        while c is not None and 0x21 <= c <= 0x7F:
            token.append(c)
            c = self.get()
        token = token.decode("latin-1")
        if "(" in token or ")" in token:
            if not (token.endswith(")") and token.count("(") == 1 and token.count(")") == 1):
                self.fail("malformed language " + token)
            name, arch = token[:-1].split("(")
            return name, arch
        if not token:
            self.fail("language expected")
        return token, ""

    def charlit(self):
        c = self.get()
        if c == ord("\\"):
            out = bytearray()
            self.escape(out)
        elif c is None:
            self.fail("char expected")
        if self.get() != ord("'"):
            self.fail("char expected")

    def read(self):
        """(translations, [(prefix, key, [(language, qualifier, text)])]) in file order."""
        keys, pairs, prefix = [], 0, ""
        while True:
            c = self.skip()
            if c is None:
                return pairs, keys
            if c == ord("'"):
                self.charlit()
                if self.skip() != ord("'"):
                    self.fail("char expected")
                self.charlit()
                pairs += 1
                continue
            if c == ord("/"):
                prefix = self.word(self.get()).decode("latin-1")
                continue
            key = self.word(c).decode("latin-1")
            c = self.skip()
            if c is None:
                return pairs, keys
            if c != ord(":"):
                self.fail(":language expected")
            entries = []
            while True:
                name, arch = self.language()
                entries.append((name, arch, self.text().decode("latin-1")))
                c = self.skip()
                if c != ord(":"):
                    self.unget(c)
                    break
            keys.append((prefix, key, entries))


def read(path):
    return Reader(path).read()


def texts(path):
    """{(composed key, language label): text}; a later entry of a key and language wins."""
    out = {}
    for prefix, key, entries in read(path)[1]:
        for name, arch, text in entries:
            out[(prefix + key, name + (f"({arch})" if arch else ""))] = text
    return out


WORKLIST_HEAD = b"DocRs: Missing language: "
WORKLIST_FILE = b"DocRs: File name= "


def worklist(path):
    """(missing languages, [(file name, [(prefix, key, entries)])]) of a translators' work list:
    its head names the languages, each file's part is resource text."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    missing, parts, body, start = [], [], None, 0
    for number, line in enumerate(lines, 1):
        if line.startswith(WORKLIST_HEAD) and body is None:
            missing.append(line[len(WORKLIST_HEAD):].decode("latin-1"))
        elif line.startswith(WORKLIST_FILE):
            if body is not None:
                parts[-1][1].extend(Reader(path, b"\n".join(body), start).read()[1])
            parts.append((line[len(WORKLIST_FILE):].decode("latin-1"), []))
            body, start = [], number + 1
        elif body is not None:
            body.append(line)
        elif line.strip():
            raise ResFormatError(path, number, "work list head expected")
    if body is not None:
        parts[-1][1].extend(Reader(path, b"\n".join(body), start).read()[1])
    return missing, parts


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    command = argv[1]
    try:
        if command == "check":
            for path in argv[2:]:
                read(path)
            return 0
        if command == "text":
            found = texts(argv[2]).get((argv[3], argv[4]))
            if found is None:
                print(f"{argv[3]} has no {argv[4]} text in {argv[2]}", file=sys.stderr)
                return 1
            sys.stdout.write(found + "\n")
            return 0
        if command == "dump":
            for (key, language), text in sorted(texts(argv[2]).items()):
                sys.stdout.write(f"{key}\t{language}\t{text}\n")
            return 0
        if command == "worklist":
            missing, parts = worklist(argv[2])
            for name, keys in parts:
                for prefix, key, entries in keys:
                    for language, arch, text in entries:
                        sys.stdout.write(f"{name}\t{key}\t{language}\t{text}\n")
            return 0
        if command == "changes":
            old, new = texts(argv[2]), texts(argv[3])
            for k in sorted(set(old) | set(new)):
                if old.get(k) != new.get(k):
                    sys.stdout.write(f"{k[0]}\t{k[1]}\t{old.get(k)}\t{new.get(k)}\n")
            return 0
    except ResFormatError as e:
        print(e, file=sys.stderr)
        return 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
