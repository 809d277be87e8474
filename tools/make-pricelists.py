#!/usr/bin/python3
"""The shipped price lists, and an independent reader of price-list databases.

  make-pricelists.py make PRICE_DB OUT_DB OUT_XLS
      From the catalogue's PriceList table (SEK incl. 25 % VAT) writes the price-list database
      (table database text format, scrambled as "Crypt" stores it) with three lists:
        SE27   retail in SEK incl. 25 % VAT (currency code "18"),
        DE27   retail in EUR incl. 19 % VAT (currency code "20"),
        DLR27  dealer prices in SEK without VAT, behind the password "dealer27" (stored as its
               salted PBKDF2 hash, the program's "ZRPW1" line),
      and the importable workbook of the whole catalogue (tools/make-xls.py catalogue).
  make-pricelists.py fresh PRICE_DB DB XLS
      Exits 1 when the shipped files are not what make would write now (the catalogue changed
      and they were not made again).
  make-pricelists.py dump DB
      Prints each list's label, password state and rows as this reader understands the file.
  make-pricelists.py check DB LIST=ARTICLE:PRICE... [LIST/PASSWORD...]
      Reads the file and checks prices and passwords; exits 1 on a difference.
"""
import hashlib
import os
import re
import subprocess
import sys

CRYPT_KEY = 0xA5
SEK_PER_EUR = 11.2
ITERATIONS = 20000
HERE = os.path.dirname(os.path.abspath(__file__))


def cents(x):
    return int(x * 100 + 0.5 if x >= 0 else x * 100 - 0.5) / 100


def read_price_table(path):
    text = open(path, encoding="latin-1").read()
    start = text.index("(TABLE PriceList)")
    rows = []
    tuples = text[text.index("(TUPLES", start):]
    for m in re.finditer(r'\(\s*"((?:[^"\\]|\\.)*)"\s+"((?:[^"\\]|\\.)*)"\s+([-0-9.eE+]+)\s*\)',
                         tuples):
        rows.append((m.group(1), float(m.group(3))))
        if tuples[m.end():].lstrip().startswith(")"):
            break
    return rows


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def number(x):
    return ("%.12g" % x)


def hash_line(password, salt):
    key = hashlib.pbkdf2_hmac("sha256", password.encode("latin-1"), salt, ITERATIONS, 32)
    return "ZRPW1 %d %s %s" % (ITERATIONS, salt.hex(), key.hex())


def table(name, columns, rows):
    out = "\n((TABLE %s)\n (SCHEMA (" % name
    out += "\n          ".join("(%s %s)" % c for c in columns) + "))\n"
    out += " (SIZE %d)\n (TUPLES" % max(len(rows), 2)
    for row in rows:
        out += "\n  (" + " ".join(quote(v) if isinstance(v, str) else number(v) for v in row) + ")"
    return out + "))\n"


def make(price_db, out_db, out_xls):
    catalogue = [(a.replace(" ", ""), p) for a, p in read_price_table(price_db)]
    lists = [
        ("SE27", "18", lambda sek: sek),
        ("DE27", "20", lambda sek: sek / 1.25 / SEK_PER_EUR * 1.19),
        ("DLR27", "18", lambda sek: sek / 1.25 * 0.6),
    ]
    rows = []
    for code, currency, price in lists:
        for article, sek in catalogue:
            rows.append((str(len(rows) + 1), article, code, currency, cents(price(sek))))
    # A fixed salt: the shipped file is made alike on every run.
    salt = hashlib.sha256(b"Dravik DLR27").digest()[:16]
    passwords = [("SE27", "", "Sweden 2027 (SEK)", ""),
                 ("DE27", "", "Deutschland 2027 (EUR)", ""),
                 ("DLR27", "", "Dealers 2027 (SEK, no VAT)", hash_line("dealer27", salt))]
    plain = "/DravikMainPricelist\n@Crypt true\n"
    body = table("DrvPricelists", [("STR", "key"), ("STR", "artNo"), ("STR", "pricelist"),
                                   ("STR", "currencyCode"), ("FLOAT", "price")], rows)
    body += table("DravikPricelistsPassword", [("STR", "pricelist"), ("STR", "password"),
                                               ("STR", "label"), ("STR", "passwordHash")],
                  passwords)
    scrambled = bytes(b ^ CRYPT_KEY for b in body.encode("latin-1"))
    with open(out_db, "wb") as f:
        f.write(plain.encode("latin-1") + scrambled)
    subprocess.run([sys.executable, os.path.join(HERE, "make-xls.py"), "catalogue", price_db,
                    out_xls], check=True)


def tokens(text):
    i = 0
    while i < len(text):
        c = text[i]
        if c.isspace():
            i += 1
        elif c in "()":
            yield c
            i += 1
        elif c == '"':
            j, value = i + 1, ""
            while text[j] != '"':
                if text[j] == "\\":
                    j += 1
                value += text[j]
                j += 1
            yield ("str", value)
            i = j + 1
        else:
            j = i
            while j < len(text) and not text[j].isspace() and text[j] not in "()":
                j += 1
            yield ("atom", text[i:j])
            i = j


def parse(it):
    items = []
    for tok in it:
        if tok == "(":
            items.append(parse(it))
        elif tok == ")":
            return items
        else:
            items.append(tok)
    return items


def read_db(path):
    """{table: (column names, [row dicts])} of a table database file, scrambled or not."""
    data = open(path, "rb").read()
    lines = data.split(b"\n")
    header, at = [], 0
    for line in lines:
        if line.startswith(b"/") or line.startswith(b"@") or line == b"":
            header.append(line)
            at += len(line) + 1
            continue
        break
    crypt = b"@Crypt true" in header
    rest = data[at:]
    if crypt:
        rest = bytes(b ^ CRYPT_KEY for b in rest)
    forms = parse(iter(tokens(rest.decode("latin-1"))))
    tables = {}
    for form in forms:
        name = form[0][1][1]
        schema = form[1][1]
        columns = [(c[0][1], c[1][1]) for c in schema]
        tuples = next(f for f in form if f and f[0] == ("atom", "TUPLES"))[1:]
        rows = []
        for t in tuples:
            row = {}
            for (kind, col), (_, value) in zip(columns, t):
                row[col] = float(value) if kind in ("FLOAT", "MONEY") else value
            rows.append(row)
        tables[name] = ([c for _, c in columns], rows)
    return tables


def password_ok(row, typed):
    line = row.get("passwordHash", "")
    if line:
        _, iterations, salt, key = line.split(" ")
        got = hashlib.pbkdf2_hmac("sha256", typed.encode("latin-1"), bytes.fromhex(salt),
                                  int(iterations), 32)
        return got.hex() == key
    return row.get("password", "") == typed


def dump(path):
    tables = read_db(path)
    for row in tables["DravikPricelistsPassword"][1]:
        locked = "password" if row.get("passwordHash") or row.get("password") else "open"
        print("%s\t%s\t%s" % (row["pricelist"], row.get("label", ""), locked))
    for row in tables["DrvPricelists"][1]:
        print("%s\t%s\t%s\t%s\t%.2f" % (row["key"], row["pricelist"], row["artNo"],
                                         row["currencyCode"], row["price"]))


def check(path, expectations):
    tables = read_db(path)
    prices = {(r["pricelist"], r["artNo"]): r["price"] for r in tables["DrvPricelists"][1]}
    first = {}
    for r in tables["DravikPricelistsPassword"][1]:
        first.setdefault(r["pricelist"], r)
    failures = []
    for e in expectations:
        if "=" in e:
            code, rest = e.split("=", 1)
            article, price = rest.rsplit(":", 1)
            got = prices.get((code, article))
            if got is None or abs(got - float(price)) > 1e-9:
                failures.append("%s %s: %s, expected %s" % (code, article, got, price))
        else:
            code, typed = e.split("/", 1)
            if code not in first or not password_ok(first[code], typed):
                failures.append("%s: password %r not taken" % (code, typed))
            if code in first and password_ok(first[code], typed + "x"):
                failures.append("%s: a wrong password taken" % code)
    for f in failures:
        print("FAILED:", f)
    print("%s: %d rows, %d lists, %d checks" % (path, len(prices), len(first), len(expectations)))
    return 1 if failures else 0


def fresh(price_db, db, xls):
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        made_db, made_xls = os.path.join(tmp, "p.db"), os.path.join(tmp, "p.xls")
        make(price_db, made_db, made_xls)
        stale = [shipped for shipped, made in ((db, made_db), (xls, made_xls))
                 if open(shipped, "rb").read() != open(made, "rb").read()]
    for path in stale:
        print("FAILED: %s is not made from %s; run tools/make-pricelists.py make" % (path, price_db))
    return 1 if stale else 0


def main(argv):
    if len(argv) == 5 and argv[1] == "make":
        make(argv[2], argv[3], argv[4])
    elif len(argv) == 5 and argv[1] == "fresh":
        sys.exit(fresh(argv[2], argv[3], argv[4]))
    elif len(argv) == 3 and argv[1] == "dump":
        dump(argv[2])
    elif len(argv) >= 3 and argv[1] == "check":
        sys.exit(check(argv[2], argv[3:]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
