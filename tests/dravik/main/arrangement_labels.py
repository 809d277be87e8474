#!/usr/bin/env python3
"""The shipped arrangement's preview keeps its labels apart: read from the drawing file, its
preview metafile's texts are taken in their order, each one whose box meets the box of a text
already kept being left out; in the 190 x 190 BMP the part of a left-out label's box that no kept
label covers (below the rest of the drawing) holds no ink, and every kept label has ink.
  arrangement_labels.py DRAWING.zr PREVIEW.bmp"""
import struct
import sys

EMR_HEADER, EMR_EXTTEXTOUTA, EMR_EXTTEXTOUTW = 1, 83, 84
EMR_MOVETOEX, EMR_LINETO = 27, 54
# Records that open with a bounds rectangle (polylines, polygons, poly-Béziers, 16-bit forms).
BOUNDED = {2, 3, 4, 5, 6, 7, 85, 86, 87, 88, 89, 90, 91}


def metafile(path):
    data = open(path, "rb").read()
    at = data.find(b" EMF")
    if at < 40:
        sys.exit(f"{path}: no preview metafile")
    start = at - 40
    kind, = struct.unpack_from("<I", data, start)
    size, = struct.unpack_from("<I", data, start + 48)
    if kind != EMR_HEADER or start + size > len(data):
        sys.exit(f"{path}: a damaged preview metafile")
    return data[start:start + size]


def records(emf):
    off = 0
    while off + 8 <= len(emf):
        kind, size = struct.unpack_from("<II", emf, off)
        if size < 8:
            break
        yield kind, off
        off += size


def bmp(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        sys.exit(f"{path}: not a BMP")
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits not in (24, 32):
        sys.exit(f"{path}: {bits} bits a pixel")
    row = (bits * width + 31) // 32 * 4
    step = bits // 8

    def pixel(x, y):
        r = y if height < 0 else abs(height) - 1 - y
        p = offset + r * row + x * step
        return data[p + 2], data[p + 1], data[p]
    return width, abs(height), pixel


def overlap(a, b):
    return min(a[2], b[2]) > max(a[0], b[0]) and min(a[3], b[3]) > max(a[1], b[1])


def main():
    emf = metafile(sys.argv[1])
    width, height, pixel = bmp(sys.argv[2])
    bounds = struct.unpack_from("<4i", emf, 8)
    frame = struct.unpack_from("<4i", emf, 24)
    device = struct.unpack_from("<2i", emf, 72)
    millimetres = struct.unpack_from("<2i", emf, 80)
    # The picture keeps the aspect of the bounds, centred; the frame (hundredths of a
    # millimetre) is played onto that place.
    bw, bh = bounds[2] - bounds[0], bounds[3] - bounds[1]
    a, t = bw / bh, width / height
    place = [0, 0, width, height]
    if t < a:
        ph = width / a
        place = [0, int(height / 2 - ph / 2), width, int(height / 2 - ph / 2 + ph)]
    elif t > a:
        pw = height * a
        place = [int(width / 2 - pw / 2), 0, int(width / 2 - pw / 2 + pw), height]
    fx = [frame[0] * device[0] / (millimetres[0] * 100), frame[2] * device[0] / (millimetres[0] * 100)]
    fy = [frame[1] * device[1] / (millimetres[1] * 100), frame[3] * device[1] / (millimetres[1] * 100)]

    def px(x, y):
        return (place[0] + (x - fx[0]) / (fx[1] - fx[0]) * (place[2] - place[0]),
                place[1] + (y - fy[0]) / (fy[1] - fy[0]) * (place[3] - place[1]))

    texts, bottom = [], -1 << 30
    for kind, off in records(emf):
        if kind in (EMR_EXTTEXTOUTA, EMR_EXTTEXTOUTW):
            box = struct.unpack_from("<4i", emf, off + 8)
            if box[2] > box[0] and box[3] > box[1]:
                texts.append(box)
        elif kind in BOUNDED:
            bottom = max(bottom, struct.unpack_from("<4i", emf, off + 8)[3])
        elif kind in (EMR_MOVETOEX, EMR_LINETO):
            bottom = max(bottom, struct.unpack_from("<2i", emf, off + 8)[1])
    kept, left_out = [], []
    for box in texts:
        (left_out if any(overlap(box, k) for k in kept) else kept).append(box)
    background = pixel(0, 0)

    def inked(x0, y0, x1, y1):
        return [(x, y) for y in range(max(0, y0), min(height, y1))
                for x in range(max(0, x0), min(width, x1)) if pixel(x, y) != background]

    faults, checked = [], 0
    for box in kept:
        (x0, y0), (x1, y1) = px(box[0], box[1]), px(box[2], box[3])
        if not inked(int(x0), int(y0), int(x1) + 1, int(y1) + 1):
            faults.append(f"the label at {box} is not drawn")
    for box in left_out:
        top = max(box[1], bottom)
        if top >= box[3]:
            continue
        # The label's width less what the kept labels of its height cover.
        spans = [(box[0], box[2])]
        for k in kept:
            if min(k[3], box[3]) <= max(k[1], top):
                continue
            spans = [s for a, b in spans for s in ((a, min(b, k[0])), (max(a, k[2]), b)) if s[1] > s[0]]
        for a, b in spans:
            (x0, y0), (x1, y1) = px(a, top), px(b, box[3])
            x0, y0, x1, y1 = int(x0) + 2, int(y0) + 2, int(x1) - 2, int(y1) - 1
            if x1 - x0 < 2 or y1 - y0 < 2:
                continue
            checked += 1
            ink = inked(x0, y0, x1, y1)
            if ink:
                faults.append(f"a label lies over another: ink at {ink[0]} in ({x0}, {y0})-({x1}, {y1})")
    # Labels that meet none of the others are all kept; a left-out one must have been looked at.
    if left_out and checked == 0:
        faults.append(f"no left-out label to look at ({len(kept)} kept, {len(left_out)} left out)")
    if not kept:
        faults.append("the preview draws no label")
    for f in faults:
        print(f)
    print(f"labels: {len(kept)} kept, {len(left_out)} left out, {checked} places looked at")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
