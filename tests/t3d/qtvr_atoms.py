#!/usr/bin/env python3
"""Reads a QuickTime VR movie as the public QuickTime file format describes it and checks what a
viewer needs of it. Written from the format's description (atoms of a 32-bit big-endian size and a
four-character type; the movie atom's tracks with their sample tables; user data; QT atom
containers of QuickTime VR), not from the writer's code.

Usage:
  qtvr_atoms.py object FILE COLUMNS ROWS WIDTH HEIGHT
      a QuickTime VR 1.0 object movie: controller "stna", the navigation atom's columns and rows,
      COLUMNS x ROWS JPEG frames of WIDTH x HEIGHT, a poster time on a frame.
  qtvr_atoms.py panorama FILE WIDTH HEIGHT
      a single-node cylindrical panorama: controller "qtvr", a QTVR track whose world names its
      one panorama node, a panorama track that refers to the image track, a panorama sample whose
      image size and tile count match the image track's JPEG tiles; the view WIDTH x HEIGHT.
Prints what it read and exits 1 at the first thing that is wrong.
"""
import struct
import sys

CONTAINERS = {b"moov", b"trak", b"mdia", b"minf", b"dinf", b"stbl", b"udta", b"tref", b"edts",
              b"gmhd"}


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def atoms(data, start, end):
    """The atoms between start and end: (type, payload start, payload end)."""
    out = []
    at = start
    while at + 8 <= end:
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        header = 8
        if size == 1:
            size = struct.unpack(">Q", data[at + 8:at + 16])[0]
            header = 16
        elif size == 0:
            size = end - at
        if size < header or at + size > end:
            # User data may end with a 32-bit zero.
            if kind == b"\0\0\0\0" or size == 0:
                break
            fail("atom %r at %d runs past its parent (size %d)" % (kind, at, size))
        out.append((kind, at + header, at + size))
        at += size
    return out


def tree(data, start, end):
    """Nested atoms as a dictionary of lists: type -> [(payload start, end, children)]."""
    result = {}
    for kind, s, e in atoms(data, start, end):
        children = tree(data, s, e) if kind in CONTAINERS else None
        result.setdefault(kind, []).append((s, e, children))
    return result


def one(node, kind, what):
    found = node.get(kind)
    if not found:
        fail("no %r in %s" % (kind, what))
    return found[0]


def u16(data, at):
    return struct.unpack(">H", data[at:at + 2])[0]


def u32(data, at):
    return struct.unpack(">I", data[at:at + 4])[0]


def fixed(data, at):
    return struct.unpack(">i", data[at:at + 4])[0] / 65536.0


def f32(data, at):
    return struct.unpack(">f", data[at:at + 4])[0]


def track_info(data, trak):
    """Handler subtype, sample description type and size fields, samples (offset, size)."""
    s, e, t = trak
    tkhd = one(t, b"tkhd", "track")
    track_id = u32(data, tkhd[0] + 12)
    flags = u32(data, tkhd[0]) & 0xFFFFFF
    mdia = one(t, b"mdia", "track")[2]
    hdlr = one(mdia, b"hdlr", "media")
    subtype = data[hdlr[0] + 8:hdlr[0] + 12]
    mdhd = one(mdia, b"mdhd", "media")
    scale, duration = u32(data, mdhd[0] + 12), u32(data, mdhd[0] + 16)
    stbl = one(one(mdia, b"minf", "media")[2], b"stbl", "media information")[2]
    stsd = one(stbl, b"stsd", "sample table")
    if u32(data, stsd[0] + 4) != 1:
        fail("a track with %d sample descriptions" % u32(data, stsd[0] + 4))
    desc_at = stsd[0] + 8
    desc_size, desc_type = u32(data, desc_at), data[desc_at + 4:desc_at + 8]
    description = data[desc_at:desc_at + desc_size]
    stsz = one(stbl, b"stsz", "sample table")
    fixed_size, count = u32(data, stsz[0] + 4), u32(data, stsz[0] + 8)
    sizes = [fixed_size] * count if fixed_size else \
        [u32(data, stsz[0] + 12 + 4 * i) for i in range(count)]
    stco = one(stbl, b"stco", "sample table")
    chunks = [u32(data, stco[0] + 8 + 4 * i) for i in range(u32(data, stco[0] + 4))]
    stsc = one(stbl, b"stsc", "sample table")
    if u32(data, stsc[0] + 4) != 1 or u32(data, stsc[0] + 12) != 1:
        fail("samples are not one a chunk")
    if len(chunks) != count:
        fail("%d chunks for %d samples" % (len(chunks), count))
    stts = one(stbl, b"stts", "sample table")
    timed = sum(u32(data, stts[0] + 8 + 8 * i) for i in range(u32(data, stts[0] + 4)))
    if timed != count:
        fail("the time table counts %d samples, the size table %d" % (timed, count))
    tref = {}
    if b"tref" in t:
        for kind, rs, re_ in atoms(data, t[b"tref"][0][0], t[b"tref"][0][1]):
            tref[kind] = [u32(data, rs + 4 * i) for i in range((re_ - rs) // 4)]
    return {"id": track_id, "flags": flags, "handler": subtype, "type": desc_type,
            "description": description, "samples": list(zip(chunks, sizes)), "tref": tref,
            "scale": scale, "duration": duration}


def check_samples_in_media(data, samples, mdat):
    for offset, size in samples:
        if offset < mdat[0] or offset + size > mdat[1]:
            fail("a sample at %d (%d bytes) lies outside the media data" % (offset, size))


def check_jpegs(data, samples, width, height):
    for offset, size in samples:
        frame = data[offset:offset + size]
        if frame[:2] != b"\xff\xd8" or frame[-2:] != b"\xff\xd9":
            fail("a frame at %d is no JPEG" % offset)
        # The frame header's size (SOF0 .. SOF2).
        at = 2
        while at + 4 <= len(frame):
            marker, length = frame[at + 1], struct.unpack(">H", frame[at + 2:at + 4])[0]
            if marker in (0xC0, 0xC1, 0xC2):
                h, w = struct.unpack(">HH", frame[at + 5:at + 9])
                if (w, h) != (width, height):
                    fail("a frame of %d x %d, not %d x %d" % (w, h, width, height))
                break
            at += 2 + length
        else:
            fail("a JPEG frame without a frame header")


def video_size(description):
    return u16(description, 32), u16(description, 34)


def qt_atoms(data, start, end):
    """The QT atoms of a container: (type, id, children, payload start, end)."""
    out = []
    at = start
    while at + 20 <= end:
        size, kind, atom_id = struct.unpack(">I4sI", data[at:at + 12])
        children = u16(data, at + 14)
        if size < 20 or at + size > end:
            fail("QT atom %r runs past its container" % kind)
        out.append((kind, atom_id, children, at + 20, at + size))
        at += size
    return out


def container(data):
    """The children of the root atom of a QT atom container, by type."""
    if data[:10] != b"\0" * 10:
        fail("a QT atom container without its header")
    roots = qt_atoms(data, 12, len(data))
    if len(roots) != 1 or roots[0][0] != b"sean":
        fail("a QT atom container whose root is not 'sean'")
    kind, _, children, s, e = roots[0]
    inside = qt_atoms(data, s, e)
    if len(inside) != children:
        fail("the root says %d children and holds %d" % (children, len(inside)))
    return {k: (i, c, ss, ee) for k, i, c, ss, ee in inside}


def movie(path):
    data = open(path, "rb").read()
    top = tree(data, 0, len(data))
    moov = one(top, b"moov", "file")
    mdat = one(top, b"mdat", "file")
    m = moov[2]
    mvhd = one(m, b"mvhd", "movie")
    scale, duration = u32(data, mvhd[0] + 12), u32(data, mvhd[0] + 16)
    poster, current = u32(data, mvhd[0] + 80), u32(data, mvhd[0] + 92)
    udta = one(m, b"udta", "movie")[2]
    ctyp = one(udta, b"ctyp", "user data")
    controller = data[ctyp[0]:ctyp[0] + 4]
    tracks = [track_info(data, t) for t in m.get(b"trak", [])]
    return data, top, m, udta, tracks, mdat, controller, (scale, duration, poster, current)


def check_object(path, columns, rows, width, height):
    data, top, m, udta, tracks, mdat, controller, times = movie(path)
    scale, duration, poster, current = times
    if controller != b"stna":
        fail("controller %r, not the object controller 'stna'" % controller)
    navg = one(udta, b"NAVG", "user data")
    if navg[1] - navg[0] < 48:
        fail("a navigation atom of %d bytes" % (navg[1] - navg[0]))
    version, cols, rws = u16(data, navg[0]), u16(data, navg[0] + 2), u16(data, navg[0] + 4)
    if version != 1 or (cols, rws) != (columns, rows):
        fail("navigation atom version %d, %d x %d, not 1, %d x %d" % (version, cols, rws, columns,
                                                                      rows))
    pans = [fixed(data, navg[0] + 16 + 4 * i) for i in range(7)]
    print("NAVG: %d columns, %d rows, field of view %g, pan %g to %g, tilt %g to %g, initial %g %g"
          % (cols, rws, pans[0], pans[1], pans[2], pans[4], pans[3], pans[5], pans[6]))
    video = [t for t in tracks if t["handler"] == b"vide"]
    if len(video) != 1:
        fail("%d video tracks" % len(video))
    v = video[0]
    if v["type"] != b"jpeg" or video_size(v["description"]) != (width, height):
        fail("video %r of %s" % (v["type"], video_size(v["description"])))
    if len(v["samples"]) != columns * rows:
        fail("%d frames, not %d" % (len(v["samples"]), columns * rows))
    check_samples_in_media(data, v["samples"], mdat)
    check_jpegs(data, v["samples"], width, height)
    frame = duration // len(v["samples"])
    if poster % frame or poster >= duration or current != poster:
        fail("poster time %d, current time %d in a movie of %d" % (poster, current, duration))
    print("object movie: %d JPEG frames of %d x %d, poster frame %d" %
          (len(v["samples"]), width, height, poster // frame))


def check_panorama(path, width, height):
    data, top, m, udta, tracks, mdat, controller, times = movie(path)
    if controller != b"qtvr":
        fail("controller %r, not 'qtvr'" % controller)
    by = {t["handler"]: t for t in tracks}
    for handler in (b"qtvr", b"pano", b"vide"):
        if handler not in by:
            fail("no %r track" % handler)
    vr, pano, image = by[b"qtvr"], by[b"pano"], by[b"vide"]
    # The world: the QTVR track's description after its 16 bytes of common fields.
    world = container(vr["description"][16:])
    for kind in (b"vrsc", b"imgp", b"vrnp"):
        if kind not in world:
            fail("the world lacks %r" % kind)
    vrsc = world[b"vrsc"]
    default_node = u32(vr["description"][16:], vrsc[2] + 8)
    nodes = qt_atoms(vr["description"][16:], world[b"vrnp"][2], world[b"vrnp"][3])
    if [n[0] for n in nodes] != [b"vrni"] or nodes[0][1] != default_node:
        fail("the node list is not the one default node %d" % default_node)
    # The node's own sample.
    if len(vr["samples"]) != 1:
        fail("%d node samples" % len(vr["samples"]))
    offset, size = vr["samples"][0]
    node = container(data[offset:offset + size])
    ndhd = node.get(b"ndhd")
    if not ndhd:
        fail("the node sample lacks its header")
    node_data = data[offset:offset + size]
    if node_data[ndhd[2] + 4:ndhd[2] + 8] != b"pano" or u32(node_data, ndhd[2] + 8) != default_node:
        fail("the node is no panorama node %d" % default_node)
    # The panorama sample and its image track.
    if pano["tref"].get(b"imgt") != [image["id"]]:
        fail("the panorama track refers to %s, not the image track %d" % (pano["tref"],
                                                                         image["id"]))
    offset, size = pano["samples"][0]
    sample = data[offset:offset + size]
    pdat = container(sample).get(b"pdat")
    if not pdat:
        fail("the panorama sample lacks 'pdat'")
    p = pdat[2]
    ref = u32(sample, p + 4)
    min_pan, max_pan, min_tilt, max_tilt = (f32(sample, p + 12 + 4 * i) for i in range(4))
    size_x, size_y = u32(sample, p + 48), u32(sample, p + 52)
    frames_x, frames_y = u16(sample, p + 56), u16(sample, p + 58)
    if ref != 1 or (min_pan, max_pan) != (0.0, 360.0) or not min_tilt < 0 < max_tilt:
        fail("panorama sample: image reference %d, pan %g to %g, tilt %g to %g" %
             (ref, min_pan, max_pan, min_tilt, max_tilt))
    tiles = image["samples"]
    if frames_x * frames_y != len(tiles) or frames_y != 1:
        fail("%d x %d tiles declared, %d in the image track" % (frames_x, frames_y, len(tiles)))
    tile_w, tile_h = video_size(image["description"])
    if (tile_w * frames_x, tile_h) != (size_x, size_y) or size_y != height:
        fail("tiles of %d x %d for a panorama of %d x %d" % (tile_w, tile_h, size_x, size_y))
    check_samples_in_media(data, tiles + vr["samples"] + pano["samples"], mdat)
    check_jpegs(data, tiles, tile_w, tile_h)
    tkhd_w = fixed(data, one(one(m, b"trak", "movie")[2], b"tkhd", "track")[0] + 76)
    if int(tkhd_w) != width:
        fail("the view is %g wide, not %d" % (tkhd_w, width))
    print("panorama: %d x %d in %d tiles, tilt %.1f to %.1f" % (size_x, size_y, len(tiles),
                                                                min_tilt, max_tilt))


def main(argv):
    if len(argv) >= 7 and argv[1] == "object":
        check_object(argv[2], *map(int, argv[3:7]))
    elif len(argv) >= 5 and argv[1] == "panorama":
        check_panorama(argv[2], *map(int, argv[3:5]))
    else:
        print(__doc__)
        return 2
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
