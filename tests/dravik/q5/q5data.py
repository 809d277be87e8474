#!/usr/bin/env python3
"""The main shelving series' files, read apart from the program's own code.

    q5data.py read-b PATH NAME=VALUE...
        reads the series' part (package "DravikQ5") of section B of the drawing the program
        saved at PATH: with a product version of 100 or less (the product's first section) one
        plain value for "ShelfColorChoice" first; then "ShelfTypeChoice" and "ShelfDepthChoice"
        (a string each), the four height choices (four strings and a custom colour each) and
        "WireShelfDepthChoice", "WoodPlateColor" and "GlassPlateColor" (a string each). Fails
        unless the part ends where the next one begins and every NAME has its VALUE (for a
        height choice, its code).
    q5data.py read-shelves PATH NAME=VALUE...
        reads the shelves page's part (package "DravikQ5Shelves") of section B of the drawing
        at PATH: with a product version of 100 or less one plain value first; then
        "ShelfDepthChoice", the four height choices as above, "WireShelfDepthChoice",
        "WoodPlateColor", "GlassPlateColor", "ShelfTypeChoice" and, for product versions above
        600, "ShelfHeightChrome52Choice". A height choice's value is its code, or "Other:" and
        the code picked in its Other list. Fails as read-b does.
    q5data.py check-pages RESFOLDER
        reads the series' q5.db, zr.res and the seven toolbox pages' zr.res under RESFOLDER and
        fails unless every code of a page's height table is a code of the height table that
        ShelfLookupTable pairs with the page's choice, each height table has one default row
        (the later one counting), every text key the pages ask for has an English and a German
        text, and the series has a label and an info text for every class the pages offer now.
    q5data.py check-db Q5DB ARTICLEDB PRICEDB ARTICLERES
        reads the shipped q5.db in the table-database text format and fails unless every table
        ShelfLookupTable names exists, its rows in the text order of their keys ascend, the
        wheel table holds the six kinds, and every gable and upright key the tables can form
        ("Q5 Gable<code>x<depth><colour>", "Q5 GableLight...", "Q5 Wand<code>") has a row of
        ArticleLookup whose article has a price and whose description has an English and a
        German text; so too the keys of the supports and desks (every cross length of
        VospetLength fitting its width, every size of SquareSupportLookupTable), of the wire
        shelves (every width of their widths tables), their fittings and the corner shelves, of
        the metal, flex, terminal, CD and newspaper shelves (every width of every widths table of
        their classes), of the wood shelves (every width of the widths tables of the six finishes),
        the strengthenings (StrengthningWidths is 44, 63, 83), the chrome cabinets and each
        finish of their loose fronts, the tambour cabinets, the wood-front carcasses and fronts,
        the chrome shelf cabinets, the drawers (every width of
        their valid-width tables), the computer shelf in every wood of its widths tables, the
        CD rack and the other parts
        on wire shelves, and
        the widths tables of the metal and wire shelves in Chrome exist and ascend. The door
        cabinets' keys are formed from their valid-colour table (every frame colour with every
        door colour the class takes) and must have non-zero prices; both valid-colour tables
        name every cabinet class, and every colour has its shade in main.db.
"""
import os
import re
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "std", "common"))
from stddrawing import DIRECTORY_MARK, Reader, plain_drawing  # noqa: E402

LEADING = ("ShelfTypeChoice", "ShelfDepthChoice")
HEIGHTS = ("ShelfHeightChrome38Choice", "ShelfHeightChrome60Choice", "ShelfHeightClear38Choice",
           "ShelfHeightClear60Choice")
TRAILING = ("WireShelfDepthChoice", "WoodPlateColor", "GlassPlateColor")


def directory(data, offset):
    r = Reader(data, offset)
    entries = []
    for _ in range(r.int("directory count")):
        if r.int("directory mark") & 0xFFFFFFFF != DIRECTORY_MARK:
            raise ValueError("a directory entry without its mark at %d" % (r.pos - 4))
        entries.append((r.str("package name"), r.int("package offset")))
    return entries


def custom_colour(r, what):
    if r.bool(what + " custom colour") == 0:
        return None
    name = r.str(what + " custom colour name")
    r.take(4, what + " custom colour bytes")
    raise ValueError("%s: a custom colour %r, which the tests' drawings do not hold" % (what, name))


def package_part(path, package):
    """The product version, a reader at the package's part of section B and where it ends."""
    data = plain_drawing(open(path, "rb").read())
    words = struct.unpack(">32i", data[:128])
    section_a = dict(directory(data, words[1]))
    if "DravikMain" not in section_a:
        raise ValueError("no DravikMain entry in section A")
    version = Reader(data, section_a["DravikMain"]).int("product version")
    entries = directory(data, words[2])
    offsets = sorted(o for _, o in entries) + [words[2]]
    named = dict(entries)
    if package not in named:
        raise ValueError("no %s entry in section B's directory %s" % (package, entries))
    start = named[package]
    return version, Reader(data, start), min(o for o in offsets if o > start)


def colour_state(r, name):
    texts = [r.str("%s text %d" % (name, i + 1)) for i in range(4)]
    custom_colour(r, name)
    return "Other:" + texts[3] if texts[1] == "Other" else texts[1]


def read_b(path, expected):
    version, r, end = package_part(path, "DravikQ5")
    values = {}
    if version <= 100:
        values["ShelfColorChoice"] = r.str("ShelfColorChoice")
    for name in LEADING:
        values[name] = r.str(name)
    for name in HEIGHTS:
        values[name] = colour_state(r, name).split(":")[-1]
    for name in TRAILING:
        values[name] = r.str(name)
    return compare(path, version, values, r, end, expected)


def read_shelves(path, expected):
    version, r, end = package_part(path, "DravikQ5Shelves")
    values = {}
    if version <= 100:
        values["ShelfColorChoice"] = r.str("ShelfColorChoice")
    values["ShelfDepthChoice"] = r.str("ShelfDepthChoice")
    for name in HEIGHTS:
        values[name] = colour_state(r, name)
    for name in TRAILING + ("ShelfTypeChoice",):
        values[name] = r.str(name)
    if version > 600:
        values["ShelfHeightChrome52Choice"] = colour_state(r, "ShelfHeightChrome52Choice")
    return compare(path, version, values, r, end, expected)


def compare(path, version, values, r, end, expected):
    if r.pos != end:
        raise ValueError("the series' part read to %d, the next one begins at %d" % (r.pos, end))
    failed = 0
    print("%s: product version %d, %s" % (path, version, values))
    for item in expected:
        name, value = item.split("=", 1)
        if values.get(name) != value:
            print("FAILED: %s is %r, not %r" % (name, values.get(name), value))
            failed = 1
    return failed


# ---- The table-database text format ----

TOKEN = re.compile(r'\s*(?:(\()|(\))|"((?:\\.|[^"\\])*)"|([^\s()"]+))')


def parse_db(path, strict=True):
    """{package: {table: (columns, {key: row})}} of a text database; strict: each table holds
    as many rows as its SIZE says."""
    text = open(path, encoding="latin-1").read()
    packages, package, pos = {}, None, 0
    while True:
        m = re.compile(r"\s*").match(text, pos)
        pos = m.end()
        if pos >= len(text):
            break
        if text[pos] == "/":
            end = text.index("\n", pos)
            package = text[pos + 1:end].strip()
            packages.setdefault(package, {})
            pos = end
            continue
        form, pos = parse_form(text, pos)
        name = form[0][1]
        schema = next(f for f in form[1:] if f[0] == "SCHEMA")[1]
        columns = [c[1] for c in schema]
        rows = {}
        for row in next(f for f in form[1:] if f[0] == "TUPLES")[1:]:
            rows[row[0]] = dict(zip(columns, row))
        size = int(next(f for f in form[1:] if f[0] == "SIZE")[1])
        if strict and size != len(rows):
            raise ValueError("%s %s: SIZE %d, %d rows" % (path, name, size, len(rows)))
        packages[package][name] = (columns, rows)
    return packages


def parse_form(text, pos):
    m = TOKEN.match(text, pos)
    if not m or not m.group(1):
        raise ValueError("a form expected at %d" % pos)
    pos = m.end()
    items = []
    while True:
        m = TOKEN.match(text, pos)
        if not m:
            raise ValueError("the file ends inside a form")
        if m.group(1):
            item, pos = parse_form(text, pos)
            items.append(item)
            continue
        pos = m.end()
        if m.group(2):
            return items, pos
        if m.group(3) is not None:
            items.append(m.group(3))
        else:
            word = m.group(4)
            try:
                items.append(float(word) if "." in word else int(word))
            except ValueError:
                items.append(word)


def res_keys(path):
    """{key: set of languages} of a resource file."""
    keys, key = {}, None
    for line in open(path, encoding="latin-1"):
        if line.startswith("#") or line.startswith("/") or not line.strip():
            continue
        m = re.match(r"(\S*)\s+:", line)
        if not m:
            continue
        if m.group(1):
            key = m.group(1)
        keys.setdefault(key, set()).update(re.findall(r':(\w+)\s+"', line))
    return keys


def plate_keys(q5, problems):
    """The keys a plate can form: for every match-table row the widths tables of its class and
    depth code in each colour ("<Class><Colour>D<code>Widths"), and the corner plates' keys of
    the colours those tables name."""
    formed = []
    for klass in ("WoodPlate", "GlassPlate"):
        table = klass + "MatchTable"
        if table not in q5:
            problems.append("no table %s" % table)
            continue
        colours = sorted({m.group(1) for name in q5 for m in
                          [re.fullmatch(klass + r"([A-Za-z]+)D\d+Widths", name)] if m})
        if not colours:
            problems.append("no widths tables of %s" % klass)
        for key, row in sorted(q5[table][1].items()):
            code, depth = row["widthStr"], row["depthStr"]
            if depth not in ("36", "58", "23"):
                problems.append("%s %s: depth code %s" % (table, key, depth))
            for colour in colours:
                widths = q5.get("%s%sD%sWidths" % (klass, colour, depth), ([], {}))[1]
                if any(r["code"] == code for r in widths.values()):
                    formed.append("Q5 %s%sx%s%s" % (klass, code, depth, colour))
        for colour in colours if klass == "GlassPlate" else ["BeechFoil"]:
            formed += ["Q5 %s%sCorner%s" % (klass, size, colour) for size in ("43x43", "61x61")]
    return formed


# The door cabinets by class: the stem of their article keys and the colours of their doors
# that the key names after the frame colour (none: the frame colour alone).
CABINETS = {
    "WoodCabinetGlassDDoor": ("WoodCabGD83x75x38", ()),
    "WoodCabinetWoodDDoor": ("WoodCabWD83x75x38", ()),
    "WoodCabinetWoodDoor": ("WoodCabWD44x113x38", ()),
    "WoodCabinetGlassDoor": ("WoodCabGD44x113x38", ()),
    "MetalCabinetDDoorH75": ("MCabDDoorH75", ()),
    "MetalCabinetDDoorH57": ("MCabDDoorH57", ()),
    "MetalCabinetGDDoorH75": ("MCabGDDoorH75", ("ClearGlass", "MilkGlass")),
    "MetalCabinetGDDoorH57": ("MCabGDDoorH57", ("ClearGlass", "MilkGlass")),
    "MetalCabinetGSDoorH113": ("MCabGSDoorH113", ("ClearGlass", "MilkGlass")),
    "MetalCabinetSDoorH113": ("MCabSDoorH113", ()),
    "MetalCabinetGSDoorH37": ("MCabGSDoorH37", ("ClearGlass",)),
    "KitchenCabinet": ("KitchenCabinet", ()),
    "MetalWhiteCabinetA113": ("MCabA113", ("BirchVaneerVertical",)),
    "MetalWhiteCabinetE57": ("MCabE57", ("BirchVaneerVertical",)),
    "MetalWhiteCabinetF75": ("MCabF75", ("BirchVaneerVertical",)),
    "VCabinet": ("VCabWD63x94x38", ()),
    "VCabinetGlass": ("VCabGD63x94x38", ()),
}


# The chests the page's wood colour steers, by class: the stem of their article keys.
WOOD_CHESTS = {
    "WoodChest": "WoodChestH56", "WoodChestH75": "WoodChestH75",
    "ChestExtGlassDrawers": "ChestExtGlassH56", "ChestExtPerfDrawers": "ChestExtPerfH56",
    "ChestExtBeechDrawers": "ChestExtBeechH56", "ChestExtW85GlassDrawers": "ChestExtGlassH80",
    "ChestExtW85PerfDrawers": "ChestExtPerfH80", "ChestExtW85BeechDrawers": "ChestExtBeechH80",
    "ChestExtBirchDrawers": "ChestExtBirchW46", "ChestExtW65BirchDrawers": "ChestExtBirchW65",
    "ChestExtBirch2Drawers": "ChestExtBirch2W46", "ChestExtGlassDrawers25": "ChestExtGlassH56_25",
    # The E-series cabinets the wood colour steers.
    "ECabinetGlass": "ECabGlassD44x113x38", "ECabinetPerf": "ECabPerfD44x113x38",
    "ECabinetBeech": "ECabBeech44x113x38", "ECabinetGlass25": "ECabGlassD44x113x25",
    "ECabinetDDGlass": "ECabGlassDD85x80x38", "ECabinetDDPerf": "ECabPerfDD85x80x38",
    "ECabinetDDBeech": "ECabBeechDD85x80x38", "ECabinetDDBirch": "ECabSolidDD65x98x38",
    "ECabinetDDBirchW46": "ECabSolidDD46x98x38",
}
# The chests of a fixed frame or of the Pralve choices: stem and the colours they can take.
FIXED_CHESTS = [
    ("ChestExtCarbonH56", ("ALU",)), ("ChestExtCarbonW85", ("ALU",)),
    ("ChestPralveH39", ("BlackMetallic", "PralveRed")),
    ("ChestPralveW85", ("BlackMetallic", "PralveRed")),
    ("ChestPralve2H57", ("Black", "PralveRed", "White")),
    ("MetalChest", ("Chrome",)), ("MetalChestGlass", ("Chrome",)), ("MetalChest2", ("Chrome",)),
    ("MetalWhiteChestB38", ("BirchVaneer",)), ("MetalWhiteChestC38", ("BirchVaneer",)),
    ("MetalWhiteChestD57", ("BirchVaneer",)),
    ("ECabCarbonD44x113x38", ("ALU",)), ("ECabCarbonDD85x80x38", ("ALU",)),
    ("CabPralveD44x39x38", ("BlackMetallic", "PralveRed")),
    ("CabPralveDD85x39x38", ("BlackMetallic", "PralveRed")),
    ("CabPralve2DD63x57x38", ("Black", "PralveRed", "White")),
]


# The drawers: every bay width of each class's valid-width table, the frame colour in the key
# except for the Pralve line.
DRAWERS = [("DrawerH18", "DrawerH18", "Chrome"), ("DrawerH36", "DrawerH36", "Chrome"),
           ("Drawer2H36", "Drawer2H36", "Chrome"), ("DrawerH18C2", "DrawerH18C2", "Chrome"),
           ("Drawer2H36C2", "Drawer2H36C2", "Chrome")]
DRAWERS += [("DrawerT2C%dH%d" % (c, h), "DrawerT2H%d" % h, "Chrome")
            for h in (18, 36) for c in range(1, 6)]
DRAWERS += [("DrawerPralveC%dH18" % c, "DrawerPralveH18", "") for c in (1, 2)]
DRAWERS += [("FilingDrawerPralveC%dH36" % c, "FilingDrawerPralveH36", "") for c in (1, 2)]
# The CD container takes the colour of its section.
DRAWERS += [("CDContainer", "CDContainer", c) for c in ("Chrome", "Clear")]


def drawer_keys(q5, problems):
    # The filing drawer: the width of every row of its table, 44 cm sold as 43.
    keys = []
    rows = q5.get("FilingDrawerLookupTable", (None, {}))[1]
    if not rows:
        problems.append("no FilingDrawerLookupTable")
    for r in rows.values():
        cm = int(r["width"] / 10.0 + 0.5)
        keys.append("Q5 FilingDrawerW%d%s" % (43 if cm == 44 else cm, r["color"]))
    for klass, table, colour in DRAWERS:
        rows = q5.get(table + "ValidWidths", (None, {}))[1]
        if not rows:
            problems.append("no valid-width table of %s" % klass)
        keys += ["Q5 %sW%d%s" % (klass, r["width"], colour) for r in rows.values()]
    return keys


def cabinet_keys(q5, main_path, problems):
    """The keys the door cabinets can form: every class and frame colour of the valid-colour
    table, each with every door colour the class takes, and the sink. Both tables name only
    cabinets, the German one no pair the English one lacks, and every colour has its shade in
    the product's colour table."""
    shades = parse_db(main_path, strict=False)["DravikMain"]["DravikStdColorLookup"][1]
    pairs = {}
    for table in ("CabinetValidColor", "CabinetValidColorGerman"):
        if table not in q5:
            problems.append("no table %s" % table)
            continue
        pairs[table] = {(r["cabclass"], r["validColor"]) for r in q5[table][1].values()}
    english = pairs.get("CabinetValidColor", set())
    if pairs.get("CabinetValidColorGerman", set()) - english:
        problems.append("German cabinet colours the English table lacks: %s"
                        % sorted(pairs["CabinetValidColorGerman"] - english))
    if {c for c, _ in english} != set(CABINETS) | set(WOOD_CHESTS):
        problems.append("cabinet classes of CabinetValidColor: %s" % sorted({c for c, _ in english}))
    formed = ["Q5 Sink", "Q5 Bed"]
    for stem, colours in FIXED_CHESTS:
        for colour in colours:
            if colour not in shades:
                problems.append("%s: no shade of %s" % (stem, colour))
            formed.append("Q5 %s%s" % (stem, colour))
    for klass, colour in sorted(english):
        if klass in WOOD_CHESTS:
            if colour not in shades:
                problems.append("%s: no shade of %s" % (klass, colour))
            formed.append("Q5 %s%s" % (WOOD_CHESTS[klass], colour))
            continue
        if klass not in CABINETS:
            continue
        stem, doors = CABINETS[klass]
        for name in (colour,) + doors:
            if name not in shades:
                problems.append("%s %s: no shade of %s" % (klass, colour, name))
        formed += ["Q5 %s%s%s" % (stem, colour, door) for door in doors or ("",)]
    return formed


def needs_texts(q5, res_path):
    """A shelf refused for its bay names the widths its table offers, in both languages."""
    problems, texts, key = [], {}, None
    for line in open(res_path, encoding="latin-1"):
        m = re.match(r"(\S*)\s+:", line)
        if line.startswith(("#", "/")) or not m:
            continue
        key = m.group(1) or key
        for language, text in re.findall(r':(\w+)\s+"([^"]*)"', line):
            texts.setdefault(key, {})[language] = text
    checked = 0
    for key, by_language in sorted(texts.items()):
        m = re.fullmatch(r"(\w+)NeedsBay", key)
        table = m and "%sChrome38Widths" % m.group(1)
        if not table or table not in q5:
            continue
        checked += 1
        widths = sorted(r["width"] for r in q5[table][1].values())
        for language in ("default", "german"):
            named = sorted(int(n) for n in re.findall(r"\d+", by_language.get(language, "")))
            if named != widths:
                problems.append("%s %s names %s, %s offers %s" % (key, language, named, table, widths))
    if checked < 5:
        problems.append("only %d shelves name the bays they need" % checked)
    return problems


def check_db(q5_path, article_path, price_path, res_path):
    q5 = parse_db(q5_path)["DravikQ5"]
    articles = parse_db(article_path)["DravikMain"]["ArticleLookup"][1]
    prices = parse_db(price_path)["DravikMain"]["PriceList"][1]
    texts = res_keys(res_path)
    problems = []
    lookup = q5["ShelfLookupTable"][1]
    formed = []
    for key, row in sorted(lookup.items()):
        for column, value in (("heightTable", "height"), ("widthTable", "width")):
            table = row[column]
            if table not in q5:
                problems.append("%s: no table %s" % (key, table))
                continue
            values = [r[value] for _, r in sorted(q5[table][1].items())]
            if values != sorted(values) or len(set(values)) != len(values):
                problems.append("%s: %s does not ascend in key order: %s" % (key, table, values))
        if row["heightTable"] not in q5:
            continue
        codes = [r["code"] for _, r in sorted(q5[row["heightTable"]][1].items())]
        m = re.fullmatch(r"([A-Za-z]+?)(Light)?(\d+)", key)
        if key == "Wand":
            formed += ["Q5 Wand%s" % c for c in codes]
        elif key.startswith("Sindor"):
            continue
        elif m:
            colour, light, depth = m.groups()
            formed += ["Q5 Gable%s%sx%s%s" % ("Light" if light else "", c, depth, colour) for c in codes]
        else:
            problems.append("%s: a key of no kind" % key)
    # The supports and desks: every cross length fits the width it is made for; every size of
    # the square supports, the wall supports and the desks have their rows.
    accessories = ["Q5 WallSupport46x66", "Q5 WallSupport46x85", "Q5 SquareSupport65x104",
                   "Q5 HangingDeskBlack", "Q5 HangingDeskTopBeech", "Q5 2 Legs3Chrome", "Q5 Pvndesk"]
    # The wall rail: a holder for every reach an accessory end can have, and both wall holders.
    accessories += ["Q5 WandHolder%d" % reach for reach in (25, 38, 60)]
    accessories += ["Q5 WallHolder", "Q5 WandlHolder"]
    for key, row in sorted(q5["VospetLength"][1].items()):
        length, width = row["VospetLength"], row["Width"]
        if not 0.395 < width / length < 0.95:
            problems.append("VospetLength %s: %s over %s does not fit" % (key, length, width))
        accessories.append("Q5 CrossSupportL%d" % round(length * 1000))
    for key, row in sorted(q5["SquareSupportLookupTable"][1].items()):
        a, b = row["width"], row["height"]
        accessories.append("Q5 SquareSupport%dx%d" % ((min(a, b), max(a, b)) if a > b else (a, b)))
    for shelf in ("MetalShelf", "WireShelf"):
        for depth in (25, 38, 52, 60):
            table = "%sChrome%dWidths" % (shelf, depth)
            if table not in q5:
                problems.append("no widths table %s" % table)
                continue
            values = [r["width"] for _, r in sorted(q5[table][1].items())]
            if not values or values != sorted(set(values)):
                problems.append("%s does not ascend in key order: %s" % (table, values))
    # The accessories of the Sindor page and the trays: every width they take has its row.
    accessories += ["Q5 GablePlastMilkGlass", "Sindor TieHolder"]
    accessories += ["Sindor ShoeRackW%d" % w for w in (46, 65, 85)]
    # The wire pull-outs in every bay they take; the basket shelves in every wood of the Sindor
    # page's choice (its veneers through their table), "Other" being typed.
    accessories += ["Q5 WireBasketW%dChrome" % w for w in (46, 65)]
    accessories += ["Sindor %sW%d" % (k, w) for k in ("WireBasket2", "TrouserHolder")
                    for w in (46, 65, 85)]
    woods = []
    for _, r in sorted(q5.get("SindorWoodColorChoice", (None, {}))[1].items()):
        if r["isOther"]:
            continue
        if r["table"]:
            woods += [v["code"] for _, v in sorted(q5.get(r["table"], (None, {}))[1].items())]
        else:
            woods.append(r["code"])
    if not woods:
        problems.append("no woods in SindorWoodColorChoice")
    accessories += ["Sindor BasketShelf%sW%d%s" % (k, w, c) for k in ("Ext", "Fix")
                    for w in (46, 65, 85) for c in woods]
    for tray in ("DVDMediaShelf", "CDMediaShelf"):
        table = "%sChrome38Widths" % tray
        if table not in q5:
            problems.append("no widths table %s" % table)
            continue
        accessories += ["Q5 %sW%d" % (tray, r["width"]) for _, r in sorted(q5[table][1].items())]
    # The wire shelves: every width of a widths table of the family, floored widths only; their
    # extension and fittings; the corner shelves in every colour a section can give them.
    for table, (_, rows) in sorted(q5.items()):
        m = re.fullmatch(r"(WireShelfPralve|WireShelf|WineShelf|WireFrame|FilingShelf|TVShelf)"
                         r"([A-Za-z]+?)(\d+)Widths", table)
        if m:
            accessories += ["Q5 %s%dx%s%s" % (m.group(1), r["width"], m.group(3), m.group(2))
                            for r in rows.values()]
    accessories += ["ExpandingShelf", "Q5 InCornerFitting", "Q5 FlexiBeslagChrome"]
    colours = sorted({re.match(r"[A-Z][a-z]+", k).group(0) for k in lookup if k != "Wand"} - {"Sindor"})
    accessories += ["Q5 %s%s" % (name, colour) for colour in colours for name in
                    ("CornerWireShelf", "CornerWireShelf2", "CornerPerfMetalShelf", "CornerPerfMetalShelf2")]
    # The gable page's accessories: the brackets in every width and in the two finishes they take
    # from a section, the fitting and the wire support; a top decoration for every row of its
    # table, lit by the small lamp where the lamp takes it, the wall piece and the spot lamp.
    accessories += ["Q5 BracketW%d%s" % (w, f) for w in (15, 25, 35) for f in ("Chrome", "Clear")]
    accessories += ["Q5 TerminalFitting", "Q5 WireSupport", "Q5 TopdecoChrome7", "Q5 TopdecoLight2Chrome"]
    rows = q5.get("TopdecoLookupTable", (None, {}))[1]
    if len(rows) < 3:
        problems.append("TopdecoLookupTable has %d rows" % len(rows))
    for _, row in sorted(rows.items()):
        cm = int(row["depth"] / 10 + 0.5)
        accessories.append("Q5 Topdeco%s%d" % (row["color"], cm))
        if row["color"] == "Chrome" and cm in (28, 41, 62):
            accessories.append("Q5 TopdecoLight%s%d" % (row["color"], cm))
    # The metal, flex, terminal, CD and newspaper shelves: every width of every widths table of
    # their classes under the article name of the class and the table's finish; the parts on wire
    # shelves: a strengthening of every width of its table, the fixed articles and both TV woods.
    articles_of = {"MetalShelf": "MetalShelf", "PerfMetalShelf": "PerfMetalShelf",
                   "MetalWhiteShelf": "MetalShelf", "MetalShelfC3": "MetalShelfLight",
                   "MetalShelfC4": "MetalShelfLight", "PerfMetalShelfC3": "PerfMetalShelfLight",
                   "PerfMetalShelfC4": "PerfMetalShelfLight"}
    seen = set()
    for table, (_, rows) in sorted(q5.items()):
        m = re.fullmatch(r"(MetalShelfC3|MetalShelfC4|PerfMetalShelfC3|PerfMetalShelfC4|"
                         r"MetalWhiteShelf|PerfMetalShelf|MetalShelf|FlexShelf|TerminalShelf|"
                         r"CDShelf|NewsShelf)(Chrome|MetalWhite|Black)(\d+)Widths", table)
        if not m:
            continue
        klass, colour, depth = m.groups()
        seen.add(klass)
        for r in rows.values():
            w = r["width"]
            if klass in articles_of:
                accessories.append("Q5 %s%dx%s%s" % (articles_of[klass], w, depth, colour))
            elif klass == "FlexShelf":
                accessories += ["Q5 FlexShelf%s%dx%s%s" % (side, w, depth, colour) for side in "LR"]
            elif klass == "NewsShelf":
                accessories.append("Q5 NewsShelf%dx%s%s" % (w, depth, colour))
            else:
                accessories.append("Q5 %s%d%s" % (klass, w, colour))
    for klass in list(articles_of) + ["FlexShelf", "TerminalShelf", "CDShelf", "NewsShelf"]:
        if klass not in seen:
            problems.append("no widths table of %s" % klass)
    # The wood shelves: every width of every widths table of the six finishes, the class name
    # running into the width.
    wood = set()
    for table, (_, rows) in sorted(q5.items()):
        m = re.fullmatch(r"(WoodShelf(?:C\d)?)([A-Z][A-Za-z]*)(\d+)Widths", table)
        if m:
            wood.add(m.group(1))
            accessories += ["Q5 %s%dx%s%s" % (m.group(1), r["width"], m.group(3), m.group(2))
                            for r in rows.values()]
    for klass in ("WoodShelf", "WoodShelfC2", "WoodShelfC3", "WoodShelfC4", "WoodShelfC5", "WoodShelfC6"):
        if klass not in wood:
            problems.append("no widths table of %s" % klass)
    # The computer shelf: one key for each wood its widths tables name, whatever the depth.
    computer = {m.group(1) for m in (re.fullmatch(r"ComputerShelf([A-Z][A-Za-z]*?)(\d+)Widths", t)
                                     for t in q5) if m}
    if not computer:
        problems.append("no widths table of ComputerShelf")
    accessories += ["Q5 ComputerShelf%s" % wood_name for wood_name in sorted(computer)]
    widths = [r["width"] for r in q5.get("StrengthningWidths", (None, {}))[1].values()]
    if sorted(widths) != [44, 63, 83]:
        problems.append("StrengthningWidths %s" % sorted(widths))
    accessories += ["Q5 Strength%dChrome" % w for w in widths]
    accessories += ["Q5 MetalInCornerFitting", "Q5 DividerChrome", "Q5 FrontChrome",
                    "Q5 RecordRack", "Q5 MouseShelf", "Q5 ETVShelfBeechFoil", "Q5 ETVShelfBirch",
                    "Q5 GableHandle", "Q5 OrdnerBox", "Q5 OrdnerBoxShelves", "Q5 FilingAcc",
                    "Q5 CDRack"]
    # The wardrobes in the one frame their page gives them; a garment bar of every code of its
    # table, in chrome.
    accessories += ["Q5 EWard%sBeechFoil" % stem for stem in
                    ("GlassD44x208x60", "PerfD44x208x60", "BeechD44x208x60", "GlassDD85x208x60",
                     "PerfDD85x208x60", "BeechDD85x208x60")]
    bars = q5.get("GarmentBarLookupTable", (None, {}))[1]
    if not bars:
        problems.append("no GarmentBarLookupTable")
    for key, r in sorted(bars.items()):
        if not 0 < r["minwidth"] <= r["maxwidth"]:
            problems.append("GarmentBarLookupTable %s: %s to %s" % (key, r["minwidth"], r["maxwidth"]))
        accessories.append("Q5 GarmentBarW%sChrome" % r["code"])
    bars2 = q5.get("GarmentBar2LookupTable", (None, {}))[1]
    if not bars2:
        problems.append("no GarmentBar2LookupTable")
    for key, r in sorted(bars2.items()):
        if not 0 < r["minwidth"] <= r["maxwidth"]:
            problems.append("GarmentBar2LookupTable %s: %s to %s" % (key, r["minwidth"], r["maxwidth"]))
        accessories.append("Sindor GarmentBar2W%sChrome" % r["code"])
    accessories.append("Q5 HangerChrome")
    # The shelf set takes the width of a one- or a two-door wardrobe.
    accessories += ["Q5 WardrobeShelvesW%dBeechFoil" % w for w in (44, 83)]
    formed += accessories
    # The chrome cabinets and every finish of their fronts: keyed by their own class names.
    formed += ["Q5 MetalChromeCabinet%s" % m for m in ("A113", "E57", "F75", "D57", "I38", "J38")]
    # The wood-front carcasses and fronts in every colour of their page's choices, the chrome
    # shelf cabinets by their class names.
    sizes = ("83x39", "44x113", "63x57", "44x39")
    formed += ["Q5 CabWoodSepFront%s%s" % (s, c) for s in sizes for c in ("WalnutVeneer", "White")]
    formed += ["Q5 CabinetWSF%s%s" % (f, c)
               for f in ("44x113Door", "83x39Doors", "83x39Drawers", "63x57Door", "63x57Drawers",
                         "44x39Door", "44x39Drawers")
               for c in ("WalnutVeneer", "White")]
    formed += ["Q5 CabinetWSF%s%s" % (f, c)
               for f in ("44x113GlassDoor", "83x39GlassDoors", "63x57GlassDoor", "44x39GlassDoor")
               for c in ("MilkGlass", "BlackGlass", "ClearGlass")]
    formed += ["Q5 MetalChromeShelf%s" % m
               for m in ("CabinetH113", "CabinetGlassH113", "CabinetDDH39", "CabinetGlassDDH39",
                         "ChestH56", "ChestH39")]
    # The tambour cabinets in the birch front their colours give them.
    formed += ["Q5 MetalWhiteCabinet%sBirchVaneerVertical" % m for m in ("G38", "H38")]
    formed += ["Q5 %s%s" % (family, finish)
               for family in ("CabinetDoor", "CabinetDoubleDoor", "CabinetDoubleDoor2",
                              "CabinetDoubleDoor3", "CabinetDrawer", "CabinetDrawer2")
               for finish in ("C1", "C2", "C3", "C4") + (("C5", "C6") if "Door" in family else ())]
    # The sliding doors: both families of one door, the rail sets of every rail width and every
    # extra door at each height of its rail set.
    slide = [r["width"] for _, r in sorted(q5["SlidingDoorAccWidths"][1].items())]
    if slide != [46, 85]:
        problems.append("SlidingDoorAccWidths %s" % slide)
    formed += ["Q5 SlidingDoorH%d" % h for h in (203, 111)]
    formed += ["Q5 FrameSlidingDoorH%dW%d" % (h, w) for h in (203, 111, 208, 117, 80) for w in slide]
    formed += ["Q5 SlidingAcc%s%d" % (line, w) for line in ("", "Pralve") for w in slide]
    extra = ["ExtraSlidingDoor", "ExtraSlidingDoorC2"] + \
        ["ExtraSlidingDoorT2C%d" % c for c in range(1, 6)] + \
        ["ExtraSlidingDoorPralveC%d" % c for c in (1, 2)]
    formed += ["Q5 %sH%d" % (door, h) for door in extra for h in (208, 117, 80)]
    formed += drawer_keys(q5, problems)
    formed += plate_keys(q5, problems)
    formed += cabinet_keys(q5, os.path.join(os.path.dirname(article_path), "main.db"), problems)
    for key in formed:
        row = articles.get(key)
        if not row:
            problems.append("no ArticleLookup row for %s" % key)
            continue
        if row["article"] not in prices:
            problems.append("%s: no price for %s" % (key, row["article"]))
        elif not prices[row["article"]]["price"] > 0:
            problems.append("%s: the price of %s is not above 0" % (key, row["article"]))
        description = row["description"]
        if not description.startswith("@") or texts.get(description[1:], set()) < {"default", "german"}:
            problems.append("%s: no English and German text for %s" % (key, description))
    problems += needs_texts(q5, os.path.join(os.path.dirname(q5_path), "zr.res"))
    wheels = sorted(r["code"] for r in q5["WheelLookupTable"][1].values())
    if wheels != sorted(["Foot", "WheelA", "WheelB", "WheelCBrakes", "WheelC", "WheelD"]):
        problems.append("wheel kinds %s" % wheels)
    for p in problems:
        print("FAILED: " + p)
    print("%d gable, upright, support and desk keys checked" % len(formed))
    return 1 if problems or len(formed) < 50 else 0


# ---- The toolbox pages ----

# Each page's height and colour choices: (page, choice, table, ShelfLookupTable rows it is read by).
PAGE_TABLES = (
    ("shelves", "ShelfHeightChrome38Choice", "ChromeShelfHeightTable38", ("Chrome38",)),
    ("shelves", "ShelfHeightChrome52Choice", "ChromeShelfHeightTable52", ("Chrome52",)),
    ("shelves", "ShelfHeightChrome60Choice", "ChromeShelfHeightTable60", ("Chrome60",)),
    ("shelves", "ShelfHeightChrome25Choice", "ChromeShelfHeightTable25", ("Chrome25",)),
    ("shelves", "ShelfHeightClear38Choice", "ClearShelfHeightTable38", ("Clear25", "Clear38", "Clear52")),
    ("shelves", "ShelfHeightClear60Choice", "ClearShelfHeightTable60", ("Clear60",)),
    ("shelves", "WandHeightChromeChoice", "ChromeWandHeightTable", ("Wand",)),
    ("shelves", "ShelfHeightChromeLight38Choice", "ChromeLightShelfHeightTable38", ("ChromeLight38",)),
    ("sindor", "ShelfHeightChrome52Choice", "SindorChromeShelfHeightTable52", ("SindorChrome52",)),
)
# The keys each page asks of its own texts.
PAGE_KEYS = {
    "shelves": "DravikQ5Shelves DividerW ShelfTypeChoiceLabel Gable Wand UprightTypeChoiceLabel "
               "UprightQ5 UprightQ5Light ShelfDepthChoiceLabel D25 D38 D60 ShelfHeightChoiceLabel "
               "AlignShelfChoiceLabel Front Back WireShelfTbLabel WireShelfDepthChoiceLabel Auto "
               "GlassPlateTbLabel GlassPlateColorLabel MilkGlass BlackGlass WoodPlateColorLabel BeechFoil",
    "arrangement": "DravikQ5Arrangement ArrangementLabel BrowseArrangement ArrangementTbLabel",
    "cabinets38": "DravikQ5Cabinets38 DividerW 2 WoodCabinetsTbLabel WoodCabinetColorChoiceLabel "
                  "BeechFoil_tb Birch_tb WalnutVeneer_tb CabinetsTbLabel Q5PralveCabinetsTbLabel PralveCabinetColorChoiceLabel BlackMetallic "
                  "PralveRed Pralve2CabinetColorChoiceLabel Black White MetalCabinetColorChoiceLabel "
                  "Chrome GlassDoorColorLabel ClearGlass MilkGlass",
    "cabinets38II": "DravikQ5Cabinets38II DividerW 2 MetalChromeCabinetsTbLabel DoorsAndDrawersTbLabel "
                    "CabinetsWSFTbLabel CabinetWSFColorChoiceLabel Walnut White "
                    "CabWSFrontColorChoiceLabel CabWSFrontGlassColorChoiceLabel Milk Black ClearGlass",
    "gableacc": "DravikQ5GableAcc DividerW AccTbLabel AccSupportTbLabel VospetLengthLabel L680 L900 "
                "L1230 L1320 LabelWheelsTbLabel LabelTopdecoTbLabel TopdecoColorLabel Chrome "
                "KelmarTbLabel PaperHolderTbLabel OtherTbLabel DeskColorLabel MilkGlass Black Beech",
    "shelfacc": "DravikQ5ShelfAcc DividerW DrawerTbLabel LabelSlidingDoorTbLabel "
                "SlidingDoorHeightLabel H80 H117 H208 SlidingDoorTypeLabel Glass ETVShelfColorLabel "
                "BeechFoil_tb ShelfPartsTbLabel Birch_tb",
    "sindor": "DravikQ5Sindor DividerW ShelfHeightChoiceLabel SindorWoodColorChoiceLabel "
              "WireShelfTbLabel DrawerTbLabel AccTbLabel",
}
# The classes the pages offer as their classes are linked now, and the series' own texts.
OFFERED = ("Q5Shelf Q5Corner1 Q5Corner2 Q5ExpandingShelf Q5AntiGable WireShelf TVShelf WineShelf "
           "DVDMediaShelf CDMediaShelf GlassPlate WallHolder Vospet Wheel WheelD WheelB Wand2Gable "
           "TieHolder ShoeRack Bracket BracketW25 BracketW35 TerminalFitting WireSupport Topdeco "
           "TopdecoLight TopdecoLight2 MetalShelf PerfMetalShelf MetalWhiteShelf MetalShelfC3 "
           "MetalShelfC4 PerfMetalShelfC3 PerfMetalShelfC4 FlexShelf TerminalShelf CDShelf NewsShelf "
           "Strength Divider Front DiscArchive MouseShelf ETVShelf " + " ".join(CABINETS) + " Sink")
SERIES_KEYS = "DravikQ5Range LowHeights TallHeights Veneers"


def rows_in_order(db, table):
    return [row for _, row in sorted(db[table].items())]


def check_pages(folder):
    failed = []
    db = {name: rows for name, (_, rows) in parse_db(os.path.join(folder, "q5.db"))["DravikQ5"].items()}
    series = res_keys(os.path.join(folder, "zr.res"))
    lookup = db["ShelfLookupTable"]
    both = {"default", "german"}
    for page, choice, table, keys in PAGE_TABLES:
        if table not in db:
            failed.append("%s: no table %s" % (page, table))
            continue
        defaults, codes = 0, []
        for row in rows_in_order(db, table):
            if row["table"]:
                sub = rows_in_order(db, row["table"])
                codes += [r["code"] for r in sub]
                defaults += sum(r["isDefault"] for r in sub)
            else:
                codes.append(row["code"])
                defaults += row["isDefault"]
        if defaults < 1:
            failed.append("%s has no default row" % table)
        for key in keys:
            if key not in lookup or lookup[key]["cchoice"] != choice:
                failed.append("ShelfLookupTable %s does not read %s" % (key, choice))
                continue
            heights = {r["code"] for r in db[lookup[key]["heightTable"]].values()}
            for code in codes:
                if code not in heights:
                    failed.append("%s: %s is no code of %s (%s)" % (table, code, lookup[key]["heightTable"], key))
        for code in codes + [r["code"] for r in db[table].values()]:
            if series.get(code, set()) < both:
                failed.append("DravikQ5 has no English and German text for %s" % code)
    for page, keys in PAGE_KEYS.items():
        texts = res_keys(os.path.join(folder, "toolbox", page, "zr.res"))
        for key in keys.split():
            if texts.get(key, set()) < both:
                failed.append("%s: no English and German text for %s" % (page, key))
    for key in [c + s for c in OFFERED.split() for s in ("Label", "Info")] + SERIES_KEYS.split():
        if series.get(key, set()) < both:
            failed.append("DravikQ5: no English and German text for %s" % key)
    for line in failed:
        print("FAILED: " + line)
    print("%d page tables, %d pages checked" % (len(PAGE_TABLES), len(PAGE_KEYS)))
    return 1 if failed else 0


def main(argv):
    if len(argv) >= 3 and argv[1] == "read-b":
        sys.exit(read_b(argv[2], argv[3:]))
    if len(argv) >= 3 and argv[1] == "read-shelves":
        sys.exit(read_shelves(argv[2], argv[3:]))
    if len(argv) == 3 and argv[1] == "check-pages":
        sys.exit(check_pages(argv[2]))
    if len(argv) == 6 and argv[1] == "check-db":
        sys.exit(check_db(*argv[2:]))
    sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
