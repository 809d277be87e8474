#!/usr/bin/env python3
"""LibreCAD renders every DXF the codec wrote (dxf_check.py's files) to PDF, fitted to the page:
pdftoppm makes a picture of each page and ImageMagick finds its ink, whose box must have the
aspect of the drawing's extents as ezdxf measures them. LibreCAD hangs on binary DXF of R12 (its
own files of that kind as well as the codec's), so those are left to ezdxf's check.

Usage: dxf_render_check.py WRITTEN OUT
"""
import glob
import os
import shutil
import subprocess
import sys

import ezdxf
from ezdxf import bbox

failures = []


def fail(msg):
    failures.append(msg)
    print("FAIL", msg)


def extents_aspect(path):
    """The aspect of the drawing's extents, and whether texts reach them."""
    doc = ezdxf.readfile(path)
    # Rays and construction lines have no end: the picture shows them to the page's edge.
    finite = [e for e in doc.modelspace() if e.dxftype() not in ("RAY", "XLINE")]
    texts = any(e.dxftype() in ("TEXT", "MTEXT") for e in finite)
    box = bbox.extents(finite)
    if not box.has_data:
        return None, texts
    size = box.size
    return (size.x / size.y if size.y > 0 else None), texts


def ink_aspect(png):
    out = subprocess.run(["/usr/bin/convert", png, "-fuzz", "8%", "-trim", "-format", "%w %h",
                          "info:"], capture_output=True, text=True)
    if out.returncode != 0:
        return None, out.stderr
    w, h = (int(x) for x in out.stdout.split())
    return (w / h if h > 1 else None), "%dx%d" % (w, h)


def main(written, out):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    files = sorted(f for f in glob.glob(os.path.join(written, "*.dxf"))
                   if not f.endswith("-AC1009-bin.dxf"))
    if not files:
        fail("no written DXF in %s" % written)
        return
    for f in files:
        shutil.copy(f, out)
    names = [os.path.basename(f) for f in files]
    run = subprocess.run(["xvfb-run", "-a", "librecad", "dxf2pdf", "-a"] + names, cwd=out,
                         capture_output=True, text=True, timeout=600)
    checked = 0
    for name in names:
        pdf = os.path.join(out, name[:-4] + ".pdf")
        if not os.path.exists(pdf):
            fail("%s: LibreCAD made no PDF (%s)" % (name, run.stderr[-300:]))
            continue
        stem = pdf[:-4]
        subprocess.run(["pdftoppm", "-r", "40", "-png", "-singlefile", pdf, stem], check=False)
        os.remove(pdf)
        ink, size = ink_aspect(stem + ".png")
        want, texts = extents_aspect(os.path.join(out, name))
        if ink is None:
            fail("%s: no ink on the page (%s)" % (name, size))
            continue
        # Arrowheads and line widths reach past the entities' points a little, and texts are as
        # wide as the renderer's fonts make them.
        allowed = 1.6 if texts else 1.35
        if want and 0.2 < want < 5 and max(ink / want, want / ink) > allowed:
            fail("%s: ink of aspect %.2f (%s), the drawing's %.2f" % (name, ink, size, want))
        checked += 1
        os.remove(os.path.join(out, name))
    print("dxf_render_check: %d pictures checked; %s" % (
        checked, "%d faults" % len(failures) if failures else "every drawing has its ink"))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
    sys.exit(1 if failures else 0)
