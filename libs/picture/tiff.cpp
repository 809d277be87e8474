// TIFF, the first picture of a file: strips of interleaved samples, uncompressed, PackBits, LZW or
// Deflate, with or without the horizontal predictor; grey (either polarity), RGB and palette
// pictures of 1 to 16 bits a sample, with an alpha sample or without. Written: 8-bit grey, RGB or
// RGBA in strips of about 64 KB, uncompressed or Deflate with the horizontal predictor.
#include <cstring>

#include "libs/picture/bytes.h"

namespace picture {

namespace {

// Turns TIFF bytes into a Picture and back. ReadTiff checks the byte order mark, has ReadDirectory
// gather the tags into a Directory, refuses what it can't decode, then takes one strip at a time:
// decode into a reused buffer, undo the predictor in place, convert each pixel to 8 bits. The
// checks come before the decoding because buffer sizes, palette look-ups and bit shifts rely on
// them. WriteTiff appends the strips first, then the longer tag values, then the directory, whose
// offset is patched into the header once it is known.
enum Compression : uint32_t {
    kNone = 1,
    kLzw = 5,
    kDeflate = 8,
    kPackBits = 32773,
    kOldDeflate = 32946,
};

// LZW of TIFF: codes of 9 to 12 bits, first bit first; the width grows one code early.
bool DecodeLzw(Bytes in, uint8_t* out, size_t size)
{
    constexpr int kClear = 256, kEnd = 257;
    // The tables outlive the call, one set per thread. Entries from 258 up may be left over from
    // an earlier strip; they are never read, because a code is looked up only when it is below
    // `next`.
    static thread_local uint16_t prefix[4096];
    static thread_local uint8_t suffix[4096], first[4096];
    static thread_local uint16_t length[4096];
    for (int i = 0; i < 256; ++i) {
        prefix[i] = 0, suffix[i] = first[i] = uint8_t(i);
        length[i] = 1;
    }
    // A normal stream opens with the clear code, 256 in nine bits, so its first byte is 0x80. A
    // zero byte followed by an odd one is that same code packed from the low end.
    if (in.size >= 2 && in.data[0] == 0 && (in.data[1] & 1))
        return false;  // the old, reversed coding
    size_t bitPos = 0, written = 0;
    int next = 258, width = 9, previous = -1;
    auto read = [&]() -> int {
        // Too few bits left counts as the end code. A truncated strip thus leaves the loop quietly
        // and fails on the final `written == size`.
        if (bitPos + width > in.size * 8) return kEnd;
        uint32_t v = 0;
        for (int i = 0; i < width; ++i, ++bitPos)
            v = (v << 1) | ((in.data[bitPos >> 3] >> (7 - (bitPos & 7))) & 1);
        return int(v);
    };
    while (written < size) {
        int code = read();
        if (code == kEnd) break;
        if (code == kClear) {
            next = 258, width = 9, previous = -1;
            continue;
        }
        if (previous < 0) {
            // Right after a clear there is no string to extend, so the first code has to be a
            // plain byte and adds no table entry.
            if (code > 255) return false;
            out[written++] = uint8_t(code);
            previous = code;
            continue;
        }
        int emit;
        if (code < next) {
            // The code is already in the table. 256 and 257 can't get here, both were dealt with
            // above.
            emit = code;
        } else if (code == next && next < 4096) {
            emit = -1;  // the previous string and its own first byte
        } else {
            return false;
        }
        // The new entry: previous string + first byte of this one.
        uint8_t head = emit >= 0 ? first[emit] : first[previous];
        // A full table stays as it is until the next clear code; decoding goes on with the entries
        // it has.
        if (next < 4096) {
            prefix[next] = uint16_t(previous);
            suffix[next] = head;
            first[next] = first[previous];
            length[next] = uint16_t(length[previous] + 1);
            ++next;
        }
        // In the `emit` -1 case the wanted string is the entry just added, hence `next - 1`: after
        // "A", code 258 gives "AA".
        int c = emit >= 0 ? emit : next - 1;
        size_t n = length[c];
        if (n > size - written) n = size - written;
        // Strings end at their last byte: write them from the back, cut to the space left.
        size_t skip = length[c] - n;
        int k = c;
        // Walking the prefixes drops bytes from the string's end. With 5 bytes in the string and
        // room for 3, two steps leave `k` at the third byte, and the loop below fills backwards
        // from there.
        for (size_t s = 0; s < skip; ++s) k = prefix[k];
        for (size_t i = n; i-- > 0;) {
            out[written + i] = suffix[k];
            k = prefix[k];
        }
        written += n;
        previous = c;
        // Grows when `next` reaches 511, 1023 and 2047, one short of the power of two. Testing
        // `next` alone would read the following code one bit too narrow.
        if (next + 1 >= (1 << width) && width < 12) ++width;
    }
    return written == size;
}

// PackBits into exactly `size` bytes.
bool DecodePackBits(Bytes in, uint8_t* out, size_t size)
{
    size_t at = 0, written = 0;
    while (written < size && at < in.size) {
        // The signed count byte picks the case: 2 copies three bytes, -2 repeats the next byte
        // three times, -128 does nothing.
        int n = int8_t(in.data[at++]);
        if (n >= 0) {
            size_t len = size_t(n) + 1;
            // Both limits are compared as remainders, so neither sum can wrap. A run that would
            // pass the end of the strip is an error here, whereas DecodeLzw cuts it.
            if (len > in.size - at || len > size - written) return false;
            memcpy(out + written, in.data + at, len);
            at += len, written += len;
        } else if (n != -128) {
            size_t len = size_t(1 - n);
            if (at >= in.size || len > size - written) return false;
            memset(out + written, in.data[at++], len);
            written += len;
        }
    }
    return written == size;
}

// The tags ReadTiff uses, preset to what holds when a tag is absent. `rowsPerStrip` starts at its
// maximum, which ReadTiff cuts to the height: one strip for the whole picture.
struct Directory {
    uint32_t width = 0, height = 0, bits = 1, compression = kNone, photometric = 1;
    uint32_t samples = 1, rowsPerStrip = 0xFFFFFFFF, planar = 1, predictor = 1, fillOrder = 1;
    uint32_t extra = 0;  // the first extra sample's meaning: 1 premultiplied, 2 plain alpha
    bool tiled = false;
    std::vector<uint32_t> offsets, counts, colourMap;
};

bool ReadDirectory(Reader& r, Directory& d, std::string* error)
{
    uint32_t ifd = r.U32(4);
    uint32_t entries = r.U16(ifd);
    if (!r.ok || entries == 0) return Fail(error, "damaged TIFF directory");
    // The entries and the word after them (the next directory's offset) are all there.
    if (!r.Has(uint64_t(ifd) + 2, uint64_t(entries) * 12 + 4))
        return Fail(error, "damaged TIFF directory");
    // Tags are taken in any order, and a repeated tag overwrites the earlier one.
    for (uint32_t i = 0; i < entries; ++i) {
        uint64_t e = uint64_t(ifd) + 2 + 12 * uint64_t(i);
        uint32_t tag = r.U16(e), type = r.U16(e + 2), n = r.U32(e + 4);
        int size = type == 3 || type == 8   ? 2
                   : type == 4 || type == 9 ? 4
                   : type == 1 || type == 6 ? 1
                                            : 0;
        if (!size || n == 0) continue;  // not a kind of word the tags below take
        // Up to four bytes of values sit in the entry itself, more are reached through an offset.
        // Two 16-bit values are inline, three (6 bytes) are not.
        uint64_t values = uint64_t(n) * size <= 4 ? e + 8 : r.U32(e + 8);
        // Has to precede `list`, which resizes to `n`: the check ties that count to bytes really
        // in the file.
        if (!r.Has(values, uint64_t(n) * size)) return Fail(error, "damaged TIFF directory");
        auto value = [&](uint32_t k) { return r.U(values + uint64_t(k) * size, size); };
        auto list = [&](std::vector<uint32_t>& to) {
            to.resize(n);
            for (uint32_t k = 0; k < n; ++k) to[k] = value(k);
        };
        switch (tag) {
        case 256:
            d.width = value(0);
            break;
        case 257:
            d.height = value(0);
            break;
        case 258:
            // Only the first sample's depth is kept; the reader applies it to all samples.
            d.bits = value(0);
            break;
        case 259:
            d.compression = value(0);
            break;
        case 262:
            d.photometric = value(0);
            break;
        case 266:
            d.fillOrder = value(0);
            break;
        case 273:
            list(d.offsets);
            break;
        case 277:
            d.samples = value(0);
            break;
        case 278:
            d.rowsPerStrip = value(0);
            break;
        case 279:
            list(d.counts);
            break;
        case 284:
            d.planar = value(0);
            break;
        case 317:
            d.predictor = value(0);
            break;
        case 320:
            list(d.colourMap);
            break;
        case 322:
        case 323:
        case 324:
        case 325:
            d.tiled = true;
            break;
        case 338:
            d.extra = value(0);
            break;
        default:
            break;
        }
    }
    return r.ok ? true : Fail(error, "damaged TIFF directory");
}

// The most any of the codings packs into one byte.
uint64_t MaxRatio(uint32_t compression)
{
    switch (compression) {
    case kNone:
        return 1;
    case kPackBits:
        return 128;
    case kLzw:
        return 4096;
    default:
        return 1032;
    }
}

}  // namespace

bool ReadTiff(Bytes bytes, Picture& out, std::string* error)
{
    if (bytes.size < 8) return Fail(error, "not a TIFF file");
    Reader r {bytes};
    r.little = bytes.data[0] == 'I';
    if (!(bytes.data[0] == 'I' && bytes.data[1] == 'I') &&
        !(bytes.data[0] == 'M' && bytes.data[1] == 'M'))
        return Fail(error, "not a TIFF file");
    if (r.U16(2) != 42) return Fail(error, "not a TIFF file");
    Directory d;
    if (!ReadDirectory(r, d, error)) return false;
    if (d.tiled) return Fail(error, "tiled TIFF not supported");
    // With a single sample, separate planes and interleaved samples are the same layout, so that
    // case passes.
    if (d.planar != 1 && d.samples > 1) return Fail(error, "planar TIFF not supported");
    if (d.compression != kNone && d.compression != kLzw && d.compression != kDeflate &&
        d.compression != kPackBits && d.compression != kOldDeflate)
        return Fail(error, "TIFF coding not supported");
    if (d.fillOrder != 1) return Fail(error, "TIFF fill order not supported");
    if (d.bits != 1 && d.bits != 2 && d.bits != 4 && d.bits != 8 && d.bits != 16)
        return Fail(error, "TIFF depth not supported");
    uint32_t colours;  // samples of colour before any extra sample
    switch (d.photometric) {
    case 0:
    case 1:
        colours = 1;
        break;
    case 2:
        colours = 3;
        break;
    case 3:
        colours = 1;
        break;
    default:
        return Fail(error, "TIFF colours not supported");
    }
    if (d.samples < colours || d.samples > colours + 4)
        return Fail(error, "TIFF colours not supported");
    if (d.photometric == 2 && d.bits < 8) return Fail(error, "TIFF depth not supported");
    // The depth test comes first and keeps the shift small. An 8-bit palette needs 3 << 8 = 768
    // entries; with that many present, no index a sample can hold runs past the map.
    if (d.photometric == 3 && (d.bits > 8 || d.colourMap.size() < 3u << d.bits))
        return Fail(error, "bad TIFF palette");
    if (d.predictor != 1 && (d.predictor != 2 || d.bits < 8))
        return Fail(error, "TIFF predictor not supported");
    if (d.offsets.empty() || d.offsets.size() != d.counts.size())
        return Fail(error, "no TIFF strips");
    uint64_t stored = 0;
    for (uint32_t c : d.counts) stored += c;
    // Samples per stored byte at best: 8 for uncompressed 1-bit data. Uncompressed 16-bit data
    // divides down to 0, which is passed on as 1.
    const uint64_t perByte = MaxRatio(d.compression) * 8 / d.bits;
    if (const char* why = CheckPictureSize(d.width, d.height, stored, perByte ? perByte : 1))
        return Fail(error, why);
    // An extra sample of unstated meaning (0) is skipped, not taken as alpha.
    const bool alpha = d.samples > colours && d.extra != 0;
    // Grey with alpha becomes four channels, plain grey stays at one, palette and RGB give three.
    const uint32_t channels = alpha ? 4 : colours == 1 && d.photometric != 3 ? 1 : 3;
    // Each row starts on a whole byte: 10 one-bit samples take 2 bytes.
    const uint64_t rowBytes = (uint64_t(d.width) * d.samples * d.bits + 7) / 8;
    uint32_t rowsPerStrip =
        d.rowsPerStrip == 0 || d.rowsPerStrip > d.height ? d.height : d.rowsPerStrip;
    // Rounded up: 100 rows in strips of 32 make 4 strips, the last with 4 rows.
    const uint64_t strips = (uint64_t(d.height) + rowsPerStrip - 1) / rowsPerStrip;
    if (d.offsets.size() < strips) return Fail(error, "TIFF strips missing");
    Allocate(out, d.width, d.height, channels);
    // Sized for a full strip and reused for each; a shorter last strip fills only its front.
    std::vector<uint8_t> raw(size_t(rowBytes) * rowsPerStrip);
    const uint32_t maxValue = (1u << d.bits) - 1;
    for (uint64_t s = 0; s < strips; ++s) {
        uint32_t firstRow = uint32_t(s * rowsPerStrip);
        uint32_t rows = d.height - firstRow < rowsPerStrip ? d.height - firstRow : rowsPerStrip;
        size_t need = size_t(rowBytes) * rows;
        uint64_t at = d.offsets[s], count = d.counts[s];
        if (!r.Has(at, count)) return Fail(error, "TIFF strip cut short");
        Bytes in(bytes.data + at, size_t(count));
        bool ok;
        switch (d.compression) {
        case kNone:
            // A strip longer than needed is accepted and its tail ignored.
            ok = count >= need;
            if (ok) memcpy(raw.data(), in.data, need);
            break;
        case kPackBits:
            ok = DecodePackBits(in, raw.data(), need);
            break;
        case kLzw:
            ok = DecodeLzw(in, raw.data(), need);
            break;
        default:
            ok = InflateExact(in, raw.data(), need);
            break;
        }
        if (!ok) return Fail(error, "damaged TIFF strip");
        for (uint32_t y = 0; y < rows; ++y) {
            uint8_t* row = raw.data() + size_t(rowBytes) * y;
            // Samples are stored as differences from the same sample one pixel to the left. Going
            // left to right adds an already restored neighbour: 10, 5, 255 becomes 10, 15, 14,
            // modulo 256. The first pixel of each row is stored whole.
            if (d.predictor == 2) {
                if (d.bits == 8) {
                    for (size_t i = d.samples; i < rowBytes; ++i)
                        row[i] = uint8_t(row[i] + row[i - d.samples]);
                } else {
                    // 16-bit samples are added as whole numbers in the file's byte order, since a
                    // carry has to reach the high byte, and are written back in that order for
                    // `sample` to read.
                    for (size_t i = d.samples; i < size_t(d.width) * d.samples; ++i) {
                        uint8_t* c = row + 2 * i;
                        const uint8_t* p = c - 2 * d.samples;
                        uint32_t v = r.little ? (c[0] | c[1] << 8) + (p[0] | p[1] << 8)
                                              : (c[0] << 8 | c[1]) + (p[0] << 8 | p[1]);
                        c[r.little ? 0 : 1] = uint8_t(v), c[r.little ? 1 : 0] = uint8_t(v >> 8);
                    }
                }
            }
            // Sample k of pixel x as 8 bits (a palette index stays an index).
            auto sample = [&](uint32_t x, uint32_t k) -> uint32_t {
                size_t i = size_t(x) * d.samples + k;
                if (d.bits == 8) return row[i];
                if (d.bits == 16)
                    return (r.little ? row[2 * i] | row[2 * i + 1] << 8
                                     : row[2 * i] << 8 | row[2 * i + 1]) *
                           255u / 65535;
                // Depths of 1, 2 and 4 divide 8, so a sample never straddles two bytes. The first
                // sample is in the high bits: at 4 bits, sample 1 has bit 4 and shift 0. A value
                // of 7 then scales to 7 * 255 / 15 = 119.
                size_t bit = i * d.bits;
                uint32_t v = (row[bit / 8] >> (8 - d.bits - bit % 8)) & maxValue;
                return d.photometric == 3 ? v : v * 255 / maxValue;
            };
            uint8_t* px = out.Row(firstRow + y);
            for (uint32_t x = 0; x < d.width; ++x, px += channels) {
                uint8_t c[4];
                if (d.photometric == 3) {
                    // The map holds all reds, then all greens, then all blues, in 16 bits. At 8
                    // bits, index 5 reads entries 5, 261 and 517.
                    uint32_t i = sample(x, 0);
                    for (int k = 0; k < 3; ++k)
                        c[k] = uint8_t(d.colourMap[(size_t(k) << d.bits) + i] * 255u / 65535);
                } else if (colours == 1) {
                    uint32_t v = sample(x, 0);
                    c[0] = c[1] = c[2] = uint8_t(d.photometric == 0 ? 255 - v : v);
                } else {
                    for (int k = 0; k < 3; ++k) c[k] = uint8_t(sample(x, k));
                }
                c[3] = alpha ? uint8_t(sample(x, colours)) : 255;
                // Premultiplied colour is divided back by alpha, rounded: 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128. Alpha 0 would divide by zero and 255 changes nothing,
                // so both are left out. The clamp catches colours larger than their alpha.
                if (alpha && d.extra == 1 && c[3] && c[3] < 255)
                    for (int k = 0; k < 3; ++k) {
                        uint32_t v = (c[k] * 255u + c[3] / 2) / c[3];
                        c[k] = uint8_t(v > 255 ? 255 : v);
                    }
                if (channels == 1)
                    px[0] = c[0];
                else
                    memcpy(px, c, channels);
            }
        }
    }
    return true;
}

bool WriteTiff(const Picture& p, bool deflate, std::string& out)
{
    if (!HasPixels(p)) return false;
    const uint32_t samples = p.channels;
    const size_t rowBytes = p.RowBytes();
    // Rows of 3000 bytes give 21 to a strip; a row above 65536 bytes gives 0, raised to one row
    // per strip below.
    uint32_t rowsPerStrip = uint32_t(65536 / rowBytes);
    if (rowsPerStrip == 0) rowsPerStrip = 1;
    if (rowsPerStrip > p.height) rowsPerStrip = p.height;
    const uint32_t strips = (p.height + rowsPerStrip - 1) / rowsPerStrip;
    // The output is appended to whatever `out` holds. Offsets in the file count from here, and a
    // failure cuts `out` back to this length.
    const size_t start = out.size();
    out += "II*";
    out += '\0';
    PutLE(out, 0, 4);  // the directory's offset, filled in at the end
    std::vector<uint32_t> offsets, counts;
    std::vector<uint8_t> strip;
    for (uint32_t s = 0; s < strips; ++s) {
        uint32_t first = s * rowsPerStrip;
        uint32_t rows = p.height - first < rowsPerStrip ? p.height - first : rowsPerStrip;
        // The strip is taken in one piece, so the picture's rows have to lie back to back,
        // RowBytes() apart.
        const uint8_t* from = p.Row(first);
        size_t size = rowBytes * rows;
        offsets.push_back(uint32_t(out.size() - start));
        if (!deflate) {
            out.append(reinterpret_cast<const char*>(from), size);
        } else {
            // Each sample less its left neighbour's: photographs pack far better.
            strip.assign(from, from + size);
            for (uint32_t y = 0; y < rows; ++y) {
                uint8_t* row = strip.data() + rowBytes * y;
                // Right to left, so each sample loses its neighbour's original value; forwards it
                // would subtract a difference. 10, 15, 14 becomes 10, 5, 255, which ReadTiff's
                // predictor step undoes.
                for (size_t i = rowBytes; i-- > samples;)
                    row[i] = uint8_t(row[i] - row[i - samples]);
            }
            if (!DeflateAppend(strip.data(), size, out)) {
                out.resize(start);
                return false;
            }
        }
        // Taken before the pad byte, which belongs to no strip.
        counts.push_back(uint32_t(out.size() - start - offsets.back()));
        if (out.size() & 1) out += '\0';
    }
    // Offsets are 32 bits wide. The casts in the loop may have wrapped in a larger output, so it
    // is thrown away whole.
    if (out.size() - start > 0xFFFF0000u) {
        out.resize(start);
        return false;
    }
    struct Entry {
        uint16_t tag, type;
        std::vector<uint32_t> values;
    };
    // TIFF wants entries in ascending tag order. The two optional ones, 317 and 338, can simply be
    // appended because they exceed 296.
    std::vector<Entry> entries = {
        {256, 4, {p.width}},
        {257, 4, {p.height}},
        {258, 3, std::vector<uint32_t>(samples, 8)},
        {259, 3, {deflate ? uint32_t(kDeflate) : uint32_t(kNone)}},
        {262, 3, {samples == 1 ? 1u : 2u}},
        {273, 4, offsets},
        {277, 3, {samples}},
        {278, 4, {rowsPerStrip}},
        {279, 4, counts},
        {282, 5, {72, 1}},
        {283, 5, {72, 1}},
        {284, 3, {1}},
        {296, 3, {2}},
    };
    if (deflate) entries.push_back({317, 3, {2}});
    if (samples == 4) entries.push_back({338, 3, {2}});
    // Values longer than four bytes go before the directory, which comes last: a file cut
    // anywhere loses some of it.
    std::string directory;
    PutLE(directory, uint32_t(entries.size()), 2);
    for (const Entry& e : entries) {
        const int size = e.type == 3 ? 2 : 4;
        // A type 5 value is a fraction of two 32-bit words, so {72, 1} counts as one.
        const uint32_t n = e.type == 5 ? uint32_t(e.values.size() / 2) : uint32_t(e.values.size());
        PutLE(directory, e.tag, 2);
        PutLE(directory, e.type, 2);
        PutLE(directory, n, 4);
        std::string data;
        for (uint32_t v : e.values) PutLE(data, v, size);
        // Short values fill the entry's last four bytes from the front, zeros after: the same rule
        // by which ReadDirectory finds them.
        if (data.size() <= 4) {
            data.resize(4, '\0');
            directory += data;
        } else {
            // The offset is noted before the data is appended, so it points at the data's first
            // byte.
            PutLE(directory, uint32_t(out.size() - start), 4);
            out += data;
        }
    }
    PutLE(directory, 0, 4);  // no next directory
    // All longer values are in `out` by now, so this is where the directory will start. Its offset
    // replaces the four zero bytes at header position 4.
    const uint32_t ifd = uint32_t(out.size() - start);
    for (int i = 0; i < 4; ++i) out[start + 4 + i] = char((ifd >> (8 * i)) & 255);
    out += directory;
    return true;
}

}  // namespace picture
