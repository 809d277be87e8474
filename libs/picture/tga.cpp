// TGA: colour-mapped (8 or 16-bit indices into 15, 16, 24 or 32-bit entries), true colour (15, 16,
// 24, 32 bits), grey (8 bits, 16 with alpha), each plain or run-length coded; any of the four
// corners as origin. Written: 24 bits (32 with alpha, 8 for grey), the top row first (marked so),
// with the TGA 2.0 footer; run-length packets never cross a row.
#include <cstring>

#include "libs/picture/bytes.h"

namespace picture {

namespace {

// A pixel of `bytes` bytes as red, green, blue, alpha.
void Colour(const uint8_t* s, uint32_t bits, uint8_t rgba[4])
{
    // Two bytes, low one first, hold five bits each of red, green and blue from the top down. The
    // highest bit is ignored and the pixel is opaque.
    if (bits == 15 || bits == 16) {
        uint32_t v = s[0] | s[1] << 8;
        // Repeats the top three bits at the bottom so the full range is reached: 31 becomes 255
        // and 16 becomes 132, where a plain shift would end at 248.
        auto five = [](uint32_t x) { return uint8_t((x << 3) | (x >> 2)); };
        rgba[0] = five((v >> 10) & 31), rgba[1] = five((v >> 5) & 31), rgba[2] = five(v & 31);
        rgba[3] = 255;
    } else {
        // Whole-byte colours are stored as blue, green, red.
        rgba[0] = s[2], rgba[1] = s[1], rgba[2] = s[0];
        rgba[3] = bits == 32 ? s[3] : 255;
    }
}

}  // namespace

// Checks the header and the colour map, allocates, then sends each pixel in file order through
// `place`, for plain and run-length data alike. Running out of data midway returns false with
// `out` partly filled.
bool ReadTga(Bytes bytes, Picture& out, std::string* error)
{
    Reader r {bytes};
    if (bytes.size < 18) return Fail(error, "not a TGA file");
    uint32_t idLength = r.U8(0), mapType = r.U8(1), type = r.U8(2);
    uint32_t mapFirst = r.U16(3), mapLength = r.U16(5), mapBits = r.U8(7);
    uint32_t width = r.U16(12), height = r.U16(14), depth = r.U8(16), descriptor = r.U8(17);
    uint32_t kind = type & 7;
    bool rle = (type & 8) != 0;
    // The mask leaves bits 0, 1 and 3, so `kind` can be 1 mapped, 2 true colour or 3 grey, with
    // bit 3 marking run-length coding.
    if (mapType > 1 || (type & ~11u) || kind == 0 || (kind == 1 && mapType != 1))
        return Fail(error, "TGA kind not supported");
    if ((descriptor & 0xC0) != 0) return Fail(error, "TGA interleaving not supported");
    bool depthOk = kind == 1   ? depth == 8 || depth == 16
                   : kind == 2 ? depth == 15 || depth == 16 || depth == 24 || depth == 32
                               : depth == 8 || depth == 16;
    if (!depthOk) return Fail(error, "TGA depth not supported");
    uint64_t at = 18 + idLength;
    // The colour map, also when the picture does not use it (it must be skipped).
    std::vector<uint8_t> map;  // four bytes an entry
    if (mapType == 1) {
        if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
            return Fail(error, "TGA colour map not supported");
        // Rounds up to whole bytes, so a 15-bit entry takes two.
        uint32_t entry = (mapBits + 7) / 8;
        if (!r.Has(at, uint64_t(mapLength) * entry)) return Fail(error, "TGA colour map cut short");
        if (kind == 1) {
            map.resize(size_t(mapLength) * 4);
            for (uint32_t i = 0; i < mapLength; ++i)
                Colour(bytes.data + at + size_t(i) * entry, mapBits, &map[size_t(i) * 4]);
        }
        at += uint64_t(mapLength) * entry;
    }
    // Must come before the subtraction below, which is unsigned and would wrap to a huge size.
    if (at > bytes.size) return Fail(error, "TGA pixel data cut short");
    const uint32_t pixelBytes = (depth + 7) / 8;
    const uint64_t packed = bytes.size - at;
    // A packet holds at most 128 pixels, which bounds what run-length data can fill. Plain data
    // passes 0 and is measured exactly just below.
    if (const char* why = CheckPictureSize(width, height, packed, rle ? 128 : 0))
        return Fail(error, why);
    const uint64_t count = uint64_t(width) * height;
    if (!rle && count * pixelBytes > packed) return Fail(error, "TGA pixel data cut short");
    const uint32_t alphaBits = descriptor & 15;
    // The fourth byte of 32-bit colour counts as alpha when the descriptor declares alpha bits;
    // otherwise it is dropped and the picture gets three channels. Grey of 16 bits has alpha
    // regardless.
    const bool alpha = (kind == 2 && depth == 32 && alphaBits) || (kind == 3 && depth == 16) ||
                       (kind == 1 && mapBits == 32 && alphaBits);
    const uint32_t channels = alpha ? 4 : kind == 3 ? 1 : 3;
    Allocate(out, width, height, channels);
    const bool topDown = (descriptor & 0x20) != 0, rightToLeft = (descriptor & 0x10) != 0;

    // Maps the i-th pixel of the file to its place in a picture stored from the top left. With 4 x
    // 3 pixels and a bottom-left origin, pixel 1 lands in column 1 of row 2; with a bottom-right
    // origin, in column 2 of that row.
    auto place = [&](uint64_t i, const uint8_t* s) {
        uint32_t x = uint32_t(i % width), y = uint32_t(i / width);
        if (!topDown) y = height - 1 - y;
        if (rightToLeft) x = width - 1 - x;
        uint8_t* px = out.Row(y) + size_t(x) * channels;
        uint8_t rgba[4];
        if (kind == 3) {
            rgba[0] = rgba[1] = rgba[2] = s[0];
            rgba[3] = depth == 16 ? s[1] : 255;
        } else if (kind == 1) {
            uint32_t index = depth == 16 ? uint32_t(s[0] | s[1] << 8) : s[0];
            // An index below mapFirst wraps to a very large number, so the one comparison that
            // follows catches both ends. Indices outside the map become opaque black.
            index -= mapFirst;
            if (index < mapLength)
                memcpy(rgba, &map[size_t(index) * 4], 4);
            else
                rgba[0] = rgba[1] = rgba[2] = 0, rgba[3] = 255;
        } else {
            Colour(s, depth, rgba);
        }
        if (channels == 1)
            px[0] = rgba[0];
        else
            memcpy(px, rgba, channels);
    };

    const uint8_t* data = bytes.data + at;
    if (!rle) {
        for (uint64_t i = 0; i < count; ++i) place(i, data + i * pixelBytes);
        return true;
    }
    uint64_t i = 0, pos = 0;
    while (i < count) {
        if (pos >= packed) return Fail(error, "TGA pixel data cut short");
        uint32_t header = data[pos++];
        uint64_t n = (header & 127) + 1;
        // A last packet that reaches beyond the picture is cut to the pixels still needed. Packets
        // may cross rows, since i counts through the whole picture.
        if (n > count - i) n = count - i;
        if (header & 128) {
            // Written as a subtraction because pos never exceeds `packed` here, so it cannot wrap.
            if (pixelBytes > packed - pos) return Fail(error, "TGA pixel data cut short");
            for (uint64_t k = 0; k < n; ++k) place(i + k, data + pos);
            // A run stores one pixel, however often it is repeated.
            pos += pixelBytes;
        } else {
            if (n * pixelBytes > packed - pos) return Fail(error, "TGA pixel data cut short");
            for (uint64_t k = 0; k < n; ++k) place(i + k, data + pos + k * pixelBytes);
            pos += n * pixelBytes;
        }
        i += n;
    }
    return true;
}

// Writes the header, the rows and the footer. A refused picture leaves `out` untouched, as the
// sizes are checked before the first append.
bool WriteTga(const Picture& p, bool rle, std::string& out)
{
    if (!HasPixels(p) || p.width > 65535 || p.height > 65535) return false;
    const bool grey = p.channels == 1, alpha = p.channels == 4;
    const uint32_t pixelBytes = grey ? 1 : alpha ? 4 : 3;
    std::string head(18, '\0');
    // Type 2 is true colour and 3 grey; adding 8 makes them 10 and 11, the run-length forms.
    head[2] = char((grey ? 3 : 2) | (rle ? 8 : 0));
    // Sizes are split into low and high byte, which is why sides above 65535 are refused: 300
    // becomes 44 and 1.
    head[12] = char(p.width & 255), head[13] = char(p.width >> 8);
    head[14] = char(p.height & 255), head[15] = char(p.height >> 8);
    head[16] = char(pixelBytes * 8);
    // The low bits declare eight bits of alpha, without which ReadTga would drop the fourth byte.
    // 0x20 marks the top row as first.
    head[17] = char((alpha ? 8 : 0) | 0x20);
    out += head;
    std::string row(size_t(p.width) * pixelBytes, '\0');
    for (uint32_t y = 0; y < p.height; ++y) {
        const uint8_t* px = p.Row(y);
        for (uint32_t x = 0; x < p.width; ++x, px += p.channels) {
            char* d = &row[size_t(x) * pixelBytes];
            if (grey) {
                d[0] = char(px[0]);
            } else {
                d[0] = char(px[2]), d[1] = char(px[1]), d[2] = char(px[0]);
                if (alpha) d[3] = char(px[3]);
            }
        }
        if (!rle) {
            out += row;
            continue;
        }
        auto same = [&](uint32_t a, uint32_t b) {
            return memcmp(&row[size_t(a) * pixelBytes], &row[size_t(b) * pixelBytes], pixelBytes) ==
                   0;
        };
        uint32_t x = 0;
        while (x < p.width) {
            uint32_t run = 1;
            while (x + run < p.width && run < 128 && same(x, x + run)) ++run;
            if (run >= 2) {
                // The high bit marks a run and the rest holds its length less one, so 2 pixels
                // give 0x81 and 128 give 0xFF.
                out += char(0x80 | (run - 1));
                out.append(row, size_t(x) * pixelBytes, pixelBytes);
                x += run;
                continue;
            }
            // A raw packet up to the next pair of equal pixels.
            uint32_t n = 1;
            // Stops before a pixel that equals its successor, leaving the pair to a run packet. A
            // row A B C C becomes header 1 with A and B, then 0x81 with C.
            while (x + n < p.width && n < 128 && !(x + n + 1 < p.width && same(x + n, x + n + 1)))
                ++n;
            out += char(n - 1);
            out.append(row, size_t(x) * pixelBytes, size_t(n) * pixelBytes);
            x += n;
        }
    }
    // The TGA 2.0 footer: no extension area, no developer area.
    PutLE(out, 0, 4);
    PutLE(out, 0, 4);
    // The count of 18 includes the closing zero byte, which the signature needs; with the two
    // offsets the footer has 26 bytes.
    out.append("TRUEVISION-XFILE.\0", 18);
    return true;
}

}  // namespace picture
