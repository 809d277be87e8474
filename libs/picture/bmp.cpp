// BMP: the Windows and OS/2 headers (12 to 124 bytes), palettes of 1, 4 and 8 bits, RLE4 and
// RLE8, 16 and 32 bits with or without bit fields, 24 bits; rows bottom up or top down. Written:
// 24 bits, bottom up.
#include <cstring>

#include "libs/picture/bytes.h"

namespace picture {

namespace {

// Turns a BMP held in memory into a picture with its top row first, and appends a picture to a
// string as a BMP. ReadBmp checks the header, collects bit fields or a palette, and has the size
// checked before it allocates. Run-length data passes through DecodeRle into one index per pixel;
// other data is read straight from its stored row. One loop then makes the colours, through
// Palette up to 8 bits and Field at 16 and 32.
struct Palette {
    uint8_t rgb[256][3] = {};
    uint32_t count = 0;
};

// A bit field's shift and width, and the field's value scaled to 8 bits.
struct Field {
    uint32_t mask = 0;
    int shift = 0, bits = 0;
    // Finds the lowest run of set bits: 0x7C00 gives shift 10 and 5 bits. A zero mask returns
    // before the search, which would otherwise shift past bit 31, and leaves bits at 0, which Get
    // answers with 0.
    void Set(uint32_t m)
    {
        mask = m;
        shift = bits = 0;
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
    }
    uint8_t Get(uint32_t v) const
    {
        if (!bits) return 0;
        uint32_t x = (v & mask) >> shift;
        if (bits >= 8) return uint8_t(x >> (bits - 8));
        uint32_t max = (1u << bits) - 1;
        // Adding half of max rounds to nearest: a 5-bit 16 gives (4080 + 15) / 31 = 132, and a
        // full 31 gives 255.
        return uint8_t((x * 255 + max / 2) / max);
    }
};

// RLE4 or RLE8 into palette indices (rows bottom up as stored); pixels not reached stay 0.
bool DecodeRle(Reader& r, size_t at, uint32_t width, uint32_t height, int bits,
               std::vector<uint8_t>& index, std::string* error)
{
    uint32_t x = 0, y = 0;
    auto put = [&](uint32_t v) {
        if (x < width && y < height) index[size_t(y) * width + x] = uint8_t(v);
        ++x;
    };
    // A full row does not move on by itself: y changes just on codes 0 and 2, and code 1 ends the
    // picture early.
    while (y < height) {
        if (!r.Has(at, 2)) return Fail(error, "BMP pixel data cut short");
        uint32_t n = r.U8(at), code = r.U8(at + 1);
        at += 2;
        if (n) {
            // A run is cut at the right edge. In RLE4 the halves of code alternate, high first: n
            // = 3 with 0x5A gives 5, 10, 5.
            for (uint32_t i = 0; i < n && x < width; ++i)
                put(bits == 8 ? code : (i & 1 ? code & 15 : code >> 4));
            continue;
        }
        if (code == 0) {
            x = 0, ++y;
        } else if (code == 1) {
            break;
        } else if (code == 2) {
            if (!r.Has(at, 2)) return Fail(error, "BMP pixel data cut short");
            x += r.U8(at), y += r.U8(at + 1);
            at += 2;
        } else {
            size_t bytes = bits == 8 ? code : (code + 1) / 2;
            if (!r.Has(at, bytes)) return Fail(error, "BMP pixel data cut short");
            for (uint32_t i = 0; i < code && x < width; ++i) {
                uint32_t b = r.U8(at + (bits == 8 ? i : i / 2));
                put(bits == 8 ? b : (i & 1 ? b & 15 : b >> 4));
            }
            // Literal runs are padded to an even length, so 3 bytes advance by 4. Pixels cut at
            // the right edge are skipped too, which keeps the next code in step.
            at += (bytes + 1) & ~size_t(1);
        }
    }
    return true;
}

}  // namespace

bool ReadBmp(Bytes bytes, Picture& out, std::string* error)
{
    Reader r {bytes};
    // 26 bytes are the 14-byte file header and the smallest info header, so the two reads below
    // stay inside the data.
    if (bytes.size < 26 || bytes.data[0] != 'B' || bytes.data[1] != 'M')
        return Fail(error, "not a BMP file");
    uint32_t dataAt = r.U32(10), headerSize = r.U32(14);
    if (headerSize != 12 && (headerSize < 16 || headerSize > 124))
        return Fail(error, "BMP header not supported");
    if (!r.Has(14, headerSize)) return Fail(error, "BMP header cut short");
    int64_t width, height;
    uint32_t bits, compression = 0, colours = 0;
    if (headerSize == 12) {
        width = r.U16(18), height = int16_t(r.U16(20)), bits = r.U16(24);
    } else {
        // The depth ends at offset 30, which a 16-byte header just covers; the later words are
        // read only when the header is long enough to hold them.
        width = int32_t(r.U32(18)), height = int32_t(r.U32(22)), bits = r.U16(28);
        if (headerSize >= 20) compression = r.U32(30);
        if (headerSize >= 36) colours = r.U32(46);
    }
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0) return Fail(error, "bad BMP size");
    // Bit fields: in the header from version 2 on, else in the three or four words after it.
    Field fields[4];
    bool hasFields = compression == 3 || compression == 6;
    if (compression == 4 || compression == 5)
        return Fail(error, "BMP with JPEG or PNG inside not supported");
    bool rle = compression == 1 || compression == 2;
    if ((compression == 1 && bits != 8) || (compression == 2 && bits != 4) || compression > 6 ||
        (hasFields && bits != 16 && bits != 32))
        return Fail(error, "BMP coding not supported");
    if (rle && topDown) return Fail(error, "BMP coding not supported");
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Fail(error, "BMP depth not supported");
    size_t paletteAt = 14 + headerSize;
    if (hasFields) {
        int count = compression == 6 ? 4 : 3;
        // From 52 bytes on, the masks are part of the header, at 14 + 40 = 54; a shorter header
        // has them right after it.
        size_t fieldAt = headerSize >= 52 ? 54 : paletteAt;
        if (headerSize < 52) paletteAt += 4 * count;
        for (int i = 0; i < count; ++i) fields[i].Set(r.U32(fieldAt + 4 * i));
        if (headerSize >= 56) fields[3].Set(r.U32(66));
        // A failed read clears ok for good, so one test covers all the masks above.
        if (!r.ok) return Fail(error, "BMP header cut short");
    } else if (bits == 16) {
        fields[0].Set(0x7C00), fields[1].Set(0x03E0), fields[2].Set(0x001F);
    } else if (bits == 32) {
        fields[0].Set(0xFF0000), fields[1].Set(0xFF00), fields[2].Set(0xFF);
        if (headerSize >= 56) fields[3].Set(r.U32(66));
    }
    Palette palette;
    if (bits <= 8) {
        uint32_t entry = headerSize == 12 ? 3 : 4;
        // A count of 0, or one not below 2^bits, means the full table: 16 entries at 4 bits.
        palette.count = colours && colours < (1u << bits) ? colours : 1u << bits;
        // A palette shorter than its count claims (up to the pixel data) is taken as far as it
        // goes; its missing entries are black.
        uint64_t room = dataAt > paletteAt ? (dataAt - paletteAt) / entry : 0;
        if (room < palette.count) palette.count = uint32_t(room);
        if (!palette.count) return Fail(error, "bad BMP palette");
        if (!r.Has(paletteAt, uint64_t(palette.count) * entry))
            return Fail(error, "bad BMP palette");
        for (uint32_t i = 0; i < palette.count; ++i) {
            size_t at = paletteAt + size_t(i) * entry;
            palette.rgb[i][0] = bytes.data[at + 2];
            palette.rgb[i][1] = bytes.data[at + 1];
            palette.rgb[i][2] = bytes.data[at];
        }
    }
    // Must come before the subtraction below, which would wrap round for an offset past the end.
    if (dataAt > bytes.size) return Fail(error, "BMP pixel data cut short");
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, giving 151 / 32 * 4 = 16
    // bytes.
    uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
    uint64_t packed = bytes.size - dataAt;
    // RLE gives at most 255 pixels for two bytes, and an end of line or of the picture skips the
    // rest: a generous bound still keeps a damaged header from claiming gigabytes.
    const char* why = CheckPictureSize(uint64_t(width), uint64_t(height), packed, rle ? 4096 : 0);
    if (why) return Fail(error, why);
    if (!rle && stride * uint64_t(height) > packed) return Fail(error, "BMP pixel data cut short");
    // Alpha only when a field gives it and some pixel uses it: many writers leave it all 0.
    bool alpha = fields[3].mask != 0;
    Allocate(out, uint32_t(width), uint32_t(height), alpha ? 4 : 3);
    std::vector<uint8_t> index;
    if (rle) {
        index.assign(size_t(width) * size_t(height), 0);
        if (!DecodeRle(r, dataAt, uint32_t(width), uint32_t(height), int(bits), index, error))
            return false;
    }
    bool anyAlpha = false;
    for (int64_t y = 0; y < height; ++y) {
        // For a bottom-up file of 3 rows, y = 0 takes stored row 2.
        int64_t stored = topDown ? y : height - 1 - y;
        const uint8_t* row = bytes.data + dataAt + size_t(stride) * size_t(stored);
        uint8_t* px = out.Row(uint32_t(y));
        for (int64_t x = 0; x < width; ++x, px += out.channels) {
            if (bits <= 8) {
                uint32_t i;
                if (rle) {
                    i = index[size_t(stored) * size_t(width) + size_t(x)];
                } else {
                    size_t bit = size_t(x) * bits;
                    // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 starts at bit
                    // 12, so byte 1 is shifted by 0 and its low half taken.
                    i = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                }
                const uint8_t* c = i < palette.count ? palette.rgb[i] : palette.rgb[0];
                px[0] = c[0], px[1] = c[1], px[2] = c[2];
                if (alpha) px[3] = 255;
            } else if (bits == 24) {
                const uint8_t* s = row + size_t(x) * 3;
                px[0] = s[2], px[1] = s[1], px[2] = s[0];
                if (alpha) px[3] = 255;
            } else {
                const uint8_t* s = row + size_t(x) * (bits / 8);
                // The top byte is cast before its shift because a value of 128 or more would
                // overflow a signed int.
                uint32_t v = bits == 16
                                 ? uint32_t(s[0] | s[1] << 8)
                                 : uint32_t(s[0] | s[1] << 8 | s[2] << 16 | uint32_t(s[3]) << 24);
                px[0] = fields[0].Get(v), px[1] = fields[1].Get(v), px[2] = fields[2].Get(v);
                if (alpha) {
                    px[3] = fields[3].Get(v);
                    anyAlpha = anyAlpha || px[3] != 0;
                }
            }
        }
    }
    if (alpha && !anyAlpha) {
        // No pixel carries alpha: the picture is opaque.
        Picture rgb;
        Allocate(rgb, out.width, out.height, 3);
        for (size_t p = 0, n = size_t(out.width) * out.height; p < n; ++p)
            memcpy(&rgb.pixels[p * 3], &out.pixels[p * 4], 3);
        out = std::move(rgb);
    }
    return true;
}

// Appends to out, and returns false before touching it when the picture has no valid pixels or the
// file size would not fit its 32-bit word. Grey is repeated in all three colours; a fourth channel
// is dropped.
bool WriteBmp(const Picture& p, std::string& out)
{
    if (!HasPixels(p)) return false;
    const uint32_t stride = (p.width * 3 + 3) & ~3u;
    const uint64_t imageBytes = uint64_t(stride) * p.height;
    if (imageBytes + 54 > 0xFFFFFFFFu) return false;
    out.reserve(out.size() + 54 + imageBytes);
    out += "BM";
    PutLE(out, uint32_t(54 + imageBytes), 4);
    PutLE(out, 0, 4);
    PutLE(out, 54, 4);
    PutLE(out, 40, 4);
    PutLE(out, p.width, 4);
    PutLE(out, p.height, 4);
    PutLE(out, 1, 2);
    PutLE(out, 24, 2);
    PutLE(out, 0, 4);
    PutLE(out, uint32_t(imageBytes), 4);
    PutLE(out, 2835, 4);  // 72 dots per inch
    PutLE(out, 2835, 4);
    PutLE(out, 0, 4);
    PutLE(out, 0, 4);
    // One buffer serves every row: just the first 3 * width bytes are overwritten, so the padding
    // stays zero.
    std::string row(stride, '\0');
    for (uint32_t y = p.height; y-- > 0;) {
        const uint8_t* px = p.Row(y);
        for (uint32_t x = 0; x < p.width; ++x, px += p.channels) {
            uint8_t rgb[3];
            Rgb(p, px, rgb);
            row[3 * x] = char(rgb[2]), row[3 * x + 1] = char(rgb[1]), row[3 * x + 2] = char(rgb[0]);
        }
        out += row;
    }
    return true;
}

}  // namespace picture
