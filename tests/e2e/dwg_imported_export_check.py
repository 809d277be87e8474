#!/usr/bin/env python3
"""An imported architect's plan written back on the default DWG route with its own entities
("dwg"), read by ezdxf against the file it came from: the audit is clean; its room names are
texts of the export, its doors' attribute values are attributes of its references; its walls
span what the source's do; and each of the source's dimensions is a block reference whose
drawing lies where the source's dimension block lies, moved as the walls moved (within 1 mm).
Prints "status 0" through the caller; exits 1 with the failures.

Usage: dwg_imported_export_check.py EXPORTED.dxf SOURCE.dxf
"""
import sys

import ezdxf
from ezdxf import bbox


def flat(entities):
    """The entities with every reference taken apart, its parts in world coordinates."""
    out = []
    for e in entities:
        if e.dxftype() == "INSERT":
            out += flat(e.virtual_entities())
        else:
            out.append(e)
    return out


def references(entities, found):
    """(block name, world extent) of every reference, nested ones too."""
    for e in entities:
        if e.dxftype() == "INSERT":
            parts = list(e.virtual_entities())
            box = bbox.extents(flat(parts))
            if box.has_data:
                found.append((e.dxf.name, box))
            references(parts, found)
    return found


def texts(doc):
    out = []
    for layout in doc.blocks:
        for e in layout.query("TEXT MTEXT"):
            out.append(e.plain_text() if e.dxftype() == "MTEXT" else e.dxf.text)
    return out


def attributes(doc, tag):
    out = []
    for layout in doc.blocks:
        for ins in layout.query("INSERT"):
            out += [a.dxf.text for a in ins.attribs if a.dxf.tag == tag]
    return sorted(out)


def walls(entities):
    return bbox.extents(e for e in entities if e.dxf.layer == "A-WALL")


def main(exported, source):
    failures = []
    doc = ezdxf.readfile(exported)
    src = ezdxf.readfile(source)
    auditor = doc.audit()
    if auditor.has_errors:
        failures.append("audit: %d errors" % len(auditor.errors))

    have = texts(doc)
    for text in texts(src):
        if text not in have:
            failures.append("text %r not exported (%r)" % (text, have[:20]))
    want = attributes(src, "WIDTH")
    got = attributes(doc, "WIDTH")
    if not want or got != want:
        failures.append("door widths %r, want %r" % (got, want))

    mine = walls(flat(doc.modelspace()))
    theirs = walls(flat(src.modelspace()))
    if not mine.has_data or not theirs.has_data:
        failures.append("no walls on A-WALL")
        print("\n".join(failures))
        return 1
    print("walls %.3f x %.3f, source %.3f x %.3f" % (mine.size.x, mine.size.y, theirs.size.x,
                                                     theirs.size.y))
    if abs(mine.size.x - theirs.size.x) > 1 or abs(mine.size.y - theirs.size.y) > 1:
        failures.append("the walls span another size")
    shift = mine.extmin - theirs.extmin

    refs = references(doc.modelspace(), [])
    for dim in src.modelspace().query("DIMENSION"):
        box = bbox.extents(src.blocks[dim.dxf.geometry])
        lo, hi = box.extmin + shift, box.extmax + shift
        match = [name for name, b in refs
                 if b.extmin.isclose(lo, abs_tol=1) and b.extmax.isclose(hi, abs_tol=1)]
        print("dimension %s: %s" % (dim.dxf.geometry, match or "none"))
        if not match:
            failures.append("no reference draws dimension %s at %s - %s" % (dim.dxf.geometry, lo,
                                                                            hi))
    if failures:
        print("\n".join(failures))
        return 1
    print("imported plan exported with its texts, attributes and dimensions")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
