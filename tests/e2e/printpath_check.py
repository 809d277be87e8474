#!/usr/bin/env python3
"""Reads back what the print path tests printed, with poppler only.

take FILE DEST WORD...: the queue's file, once it is whole (its size stays for a second and
    poppler reads it) and its text holds the words, moved to DEST ("moved"); else nothing.

list PDF WORD...: the quotation's words (pdftotext -bbox) overlap nowhere, every word given is
    printed, and each word of the rows that starts in the description column ends left of the unit
    price's column head.
drawing PDF SCALE WORD...: the drawing page, rasterised at 72 dpi (a pixel a point), is
    landscape; its title block's rule spans the drawing area's width (10 mm margins, 35 mm
    below); the plan is drawn in the drawing area (ink there, not a blank page); the page's text
    shows the scale and the words (the plan's measures); the top-left corner outside the
    drawing area holds no ink.
centred PDF SCALE: as drawing, and the plan's ink is centred in the drawing area (2 mm), whose
    middle lies above the page's.
under PDF SMALL: the plan of PDF, larger than its sheet, reaches the drawing area's lower edge,
    and under the title block's rule the page shows what SMALL (the same plan printed small enough
    to fit) shows there, the texts apart: nothing of the plan lies under the title block; on
    both pages the top-left corner outside the drawing area holds no ink (a frame's lines apart).
pages PDF: the quotation runs to more than one page and every page holds a price (a row's or
    the totals'): no page carries the column heads and the signature alone.
frame PDF SCALE: as drawing, and the plan's ink is not centred in the drawing area (at least 20 mm
    off): the frame's corner stood inside the plan, so its page shows the plan from there, not
    the whole plan centred as a page without a frame does.
"""
import os
import re
import shutil
import subprocess
import sys
import time

MM = 72 / 25.4


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def run(*args):
    return subprocess.run(args, check=True, capture_output=True).stdout


def words(pdf):
    pages, page = [], None
    for line in run("pdftotext", "-bbox", pdf, "-").decode("utf-8", "replace").splitlines():
        if "<page " in line:
            page = []
            pages.append(page)
        m = re.search(r'xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<', line)
        if m and page is not None:
            page.append((float(m[1]), float(m[2]), float(m[3]), float(m[4]), m[5]))
    return pages


def check_list(pdf, wanted):
    pages = words(pdf)
    if not pages:
        fail("no pages in " + pdf)
    seen = set()
    for number, page in enumerate(pages, 1):
        seen.update(w[4] for w in page)
        for i, a in enumerate(page):
            for b in page[i + 1:]:
                dx = min(a[2], b[2]) - max(a[0], b[0])
                dy = min(a[3], b[3]) - max(a[1], b[1])
                if dx > 0.5 and dy > 1:
                    fail("page %d: '%s' %s runs over '%s' %s" % (number, a[4], a[:4], b[4], b[:4]))
        heads = {w[4]: w for w in page}
        if "Description" in heads and "Unit" in heads:
            left, right = heads["Description"][0] - 1, heads["Unit"][0]
            # The rows: under the column heads, above the totals (a rounding line, the final price).
            end = min([w[1] for w in page if w[4] in ("Final", "Rounding")] + [1e9])
            for w in page:
                if left <= w[0] < right and heads["Unit"][3] < w[1] < end and w[2] > right:
                    fail("page %d: '%s' ends at %.1f, in the unit price's column (from %.1f)"
                         % (number, w[4], w[2], right))
    missing = [w for w in wanted if w not in seen]
    if missing:
        fail("not printed: %s" % missing)
    print("list: %d pages, no text over another, descriptions in their column" % len(pages))


def check_pages(pdf):
    pages = words(pdf)
    if len(pages) < 2:
        fail("%d page: the quotation does not reach a second page" % len(pages))
    price = re.compile(r"-?\d+[.,]\d\d")
    for number, page in enumerate(pages, 1):
        if not any(price.fullmatch(w[4]) for w in page):
            fail("page %d holds no price, only: %s" % (number, " ".join(w[4] for w in page)[:300]))
    print("pages: %d, each with a price" % len(pages))


def raster(pdf):
    data = run("pdftoppm", "-r", "72", "-gray", "-f", "1", "-l", "1", pdf)
    m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(m[1]), int(m[2])
    pixels = data[m.end():]
    return width, height, lambda x, y: pixels[y * width + x] < 160


def check_drawing(pdf, scale, wanted, framed=False, centred=False):
    width, height, ink = raster(pdf)
    if width <= height:
        fail("the page is %dx%d, not landscape" % (width, height))
    left, right = 10 * MM, width - 10 * MM
    top, bottom = 10 * MM, height - 35 * MM
    rule = bottom + 2 * MM
    # The title block's rule: ink across the area's width on a row near its place.
    rows = [y for y in range(int(rule) - 3, int(rule) + 4)
            if sum(ink(x, y) for x in range(int(left) + 2, int(right) - 2)) > 0.95 * (right - left - 4)]
    if not rows:
        fail("no title block rule from %.0f to %.0f at y %.0f" % (left, right, rule))
    inked = sum(ink(x, y) for y in range(int(top) + 2, int(bottom) - 2)
                for x in range(int(left) + 2, int(right) - 2))
    if inked < 1000:
        fail("the drawing area is blank (%d inked points)" % inked)
    if framed or centred:
        xs, ys = [], []
        for y in range(int(top) + 2, int(bottom) - 2):
            for x in range(int(left) + 2, int(right) - 2):
                if ink(x, y):
                    xs.append(x)
                    ys.append(y)
        cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
        off = max(abs(cx - (left + right) / 2), abs(cy - (top + bottom) / 2))
        if centred and off > 2 * MM:
            fail("the plan's middle (%.0f, %.0f) is not the drawing area's (%.0f, %.0f)"
                 % (cx, cy, (left + right) / 2, (top + bottom) / 2))
        if framed and off < 20 * MM:
            fail("the plan's middle (%.0f, %.0f) is the drawing area's: the whole plan, not the"
                 " frame's part" % (cx, cy))
        print("the plan's middle (%.0f, %.0f) lies %.0f mm off the area's" % (cx, cy, off / MM))
    text = run("pdftotext", pdf, "-").decode("utf-8", "replace").split()
    if "1:%s" % scale not in text:
        fail("no scale 1:%s in the title block: %s" % (scale, " ".join(text)[:300]))
    # A measure's text along a slanted line comes out of pdftotext as pieces that follow each
    # other, "72" "11" for 7211.
    missing = [w for w in wanted if not any("".join(text[i:j]) == w for i in range(len(text))
                                            for j in range(i + 1, min(i + 4, len(text)) + 1))]
    if missing:
        fail("not printed: %s" % missing)
    print("drawing at 1:%s: %d inked points in the drawing area, %s" % (scale, inked, wanted))


def take(pdf, dest, wanted):
    size = os.path.getsize(pdf)
    time.sleep(1)
    if os.path.getsize(pdf) != size:
        return
    try:
        text = run("pdftotext", pdf, "-").decode("utf-8", "replace").split()
    except subprocess.CalledProcessError:
        return
    if all(w in text for w in wanted):
        shutil.move(pdf, dest)
        print("moved")


def check_under(pdf, small):
    width, height, ink = raster(pdf)
    if raster(small)[:2] != (width, height):
        fail("the two pages differ in size")
    ink_small = raster(small)[2]
    left, right = int(10 * MM), int(width - 10 * MM)
    bottom = height - 35 * MM
    rule = bottom + 2 * MM
    # The plan larger than the sheet: its ink reaches the drawing area's last rows.
    edge = sum(ink(x, y) for y in range(int(bottom) - 6, int(bottom)) for x in range(left, right))
    if edge < 20:
        fail("the plan does not reach the drawing area's lower edge (%d inked points)" % edge)
    boxes = [w for f in (pdf, small) for page in words(f)[:1] for w in page]
    differ = []
    for y in range(int(rule) + 3, height - 3):
        for x in range(left, right):
            if ink(x, y) != ink_small(x, y) and not any(
                    b[0] - 2 <= x <= b[2] + 2 and b[1] - 2 <= y <= b[3] + 2 for b in boxes):
                differ.append((x, y))
    if len(differ) > 20:
        xs, ys = [p[0] for p in differ], [p[1] for p in differ]
        fail("%d points of the plan under the title block, from (%d, %d) to (%d, %d)"
             % (len(differ), min(xs), min(ys), max(xs), max(ys)))
    print("under the title block: %d points differ from the small plan's page" % len(differ))
    for f in (pdf, small):
        corner_blank(f)


def corner_blank(pdf):
    # The page's top-left quarter outside the drawing area (10 mm margins) holds no ink but a
    # frame's lines: a row or a column inked across the whole strip.
    width, height, ink = raster(pdf)
    edge = int(10 * MM) - 2
    xs, ys = range(2, width // 2), range(2, height // 2)
    rows = {y for y in range(2, edge) if sum(ink(x, y) for x in xs) > 0.8 * len(xs)}
    cols = {x for x in range(2, edge) if sum(ink(x, y) for y in ys) > 0.8 * len(ys)}
    stray = [(x, y) for y in ys for x in xs if (x < edge or y < edge) and x not in cols
             and y not in rows and ink(x, y)]
    if len(stray) > 3:
        fail("%s: %d inked points in the top-left corner outside the drawing area, from (%d, %d)"
             " to (%d, %d)" % (os.path.basename(pdf), len(stray), min(p[0] for p in stray),
                               min(p[1] for p in stray), max(p[0] for p in stray),
                               max(p[1] for p in stray)))


def main():
    mode, pdf = sys.argv[1], sys.argv[2]
    if mode == "take":
        take(pdf, sys.argv[3], sys.argv[4:])
    elif mode == "list":
        check_list(pdf, sys.argv[3:])
    elif mode == "drawing":
        check_drawing(pdf, sys.argv[3], sys.argv[4:])
        corner_blank(pdf)
    elif mode == "pages":
        check_pages(pdf)
    elif mode == "under":
        check_under(pdf, sys.argv[3])
    elif mode == "frame":
        check_drawing(pdf, sys.argv[3], [], True)
    elif mode == "centred":
        check_drawing(pdf, sys.argv[3], [], False, True)
    else:
        fail("unknown mode " + mode)


if __name__ == "__main__":
    main()
