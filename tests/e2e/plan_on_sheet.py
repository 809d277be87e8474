#!/usr/bin/env python3
"""A drawing page's room lies whole on the sheet: the page rendered by poppler (pdftoppm, grey,
36 dots per inch), the room's four walls found as the longest dark lines, each inside the drawing
area (the page less its 1 cm margins, above the title block's top line). A plan cut at the
sheet's edge, or drawn over the title block, misses a wall or has one outside the area.

    plan_on_sheet.py PDF
"""
import subprocess
import sys

DPI = 36
MARGIN = round(0.01 / 0.0254 * DPI)  # 1 cm


def grey_page(pdf):
    pgm = subprocess.run(["pdftoppm", "-f", "1", "-l", "1", "-r", str(DPI), "-gray", pdf],
                         check=True, capture_output=True).stdout
    # P5 <width> <height> <max> then the bytes
    fields, pos = [], 0
    while len(fields) < 4:
        while pgm[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not pgm[end:end + 1].isspace():
            end += 1
        fields.append(pgm[pos:end])
        pos = end
    width, height = int(fields[1]), int(fields[2])
    data = pgm[pos + 1:pos + 1 + width * height]
    return width, height, [data[y * width:(y + 1) * width] for y in range(height)]


def longest_run(cells):
    best = run = 0
    for dark in cells:
        run = run + 1 if dark else 0
        best = max(best, run)
    return best


def main():
    width, height, rows = grey_page(sys.argv[1])
    dark = [[v < 128 for v in row] for row in rows]
    # The title block's top: the lowest line across most of the page.
    across = [y for y in range(height) if longest_run(dark[y]) > 0.8 * width]
    if not across:
        sys.exit(f"{sys.argv[1]}: no title block line")
    title = min(y for y in across if y > height / 2)
    area = (MARGIN, MARGIN, width - MARGIN, title)  # left, top, right, bottom
    # The walls: lines of at least a sixth of the area above the title block.
    aw, ah = area[2] - area[0], area[3] - area[1]
    hor = [y for y in range(title) if longest_run(dark[y]) >= aw / 6]
    ver = [x for x in range(width) if longest_run(dark[y][x] for y in range(title)) >= ah / 6]
    if not hor or not ver:
        sys.exit(f"{sys.argv[1]}: no room's walls on the page ({len(hor)} across, {len(ver)} down)")
    box = (min(ver), min(hor), max(ver), max(hor))
    if box[2] - box[0] < aw / 6 or box[3] - box[1] < ah / 6:
        sys.exit(f"{sys.argv[1]}: only part of a room: walls at {box}")
    inside = area[0] < box[0] and area[1] < box[1] and box[2] < area[2] and box[3] < area[3]
    if not inside:
        sys.exit(f"{sys.argv[1]}: the room's walls {box} reach past the drawing area {area}")
    print(f"the room lies on the sheet: walls {box} inside the drawing area {area}")


if __name__ == "__main__":
    main()
