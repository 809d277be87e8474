// The JPEG writer: a baseline JFIF file, grey or YCbCr, its quantisers the standard's example
// tables scaled by the quality, its Huffman tables made for the picture (a first pass counts the
// symbols, the second writes them).
#include <climits>
#include <cstring>

#include "libs/picture/bytes.h"
#include "libs/picture/jpeg.h"

namespace picture {

namespace {

using jpeg::kZigzag;

// Turns a picture into a complete JPEG file in one call. WriteJpeg converts the pixels to
// level-shifted planes one band of MCU rows at a time, transforms and quantises each block, and
// keeps all the coefficients in memory while counting their Huffman symbols. MakeCode turns those
// counts into Code tables, Segment writes the headers that carry them, and BitWriter then packs
// the stored coefficients. The two passes must visit blocks in the same order and derive symbols
// by the same rules, or the second would need a symbol that was not counted and so has no code.
struct Code {
    uint16_t code[256] = {};
    uint8_t size[256] = {};
    uint8_t counts[16] = {};
    std::vector<uint8_t> symbols;
};

// Code lengths for the counted symbols, none longer than 16 bits and no code of all ones.
void MakeCode(const uint32_t counted[256], Code& c)
{
    long freq[257];
    for (int i = 0; i < 256; ++i) freq[i] = counted[i];
    freq[256] = 1;  // reserves the all-ones code
    // `others` links the symbols merged into one subtree as a chain ending in -1, so that a merge
    // can lengthen the code of each member by one bit.
    int codeSize[257] = {}, others[257];
    for (int& o : others) o = -1;
    for (;;) {
        int c1 = -1, c2 = -1;
        long v = LONG_MAX;
        // Both searches use <=, so ties go to the highest index. The reserved symbol 256 is thus
        // taken first among the counts of 1 and ends up with a longest code. With counts 5 and 2
        // for symbols 0 and 1, the lengths become 1 for symbol 0 and 2 for symbols 1 and 256.
        for (int i = 0; i < 257; ++i)
            if (freq[i] && freq[i] <= v) v = freq[i], c1 = i;
        v = LONG_MAX;
        for (int i = 0; i < 257; ++i)
            if (freq[i] && freq[i] <= v && i != c1) v = freq[i], c2 = i;
        if (c2 < 0) break;
        freq[c1] += freq[c2];
        freq[c2] = 0;
        ++codeSize[c1];
        while (others[c1] >= 0) c1 = others[c1], ++codeSize[c1];
        others[c1] = c2;
        ++codeSize[c2];
        while (others[c2] >= 0) c2 = others[c2], ++codeSize[c2];
    }
    int bits[258] = {};
    for (int i = 0; i < 257; ++i)
        if (codeSize[i]) ++bits[codeSize[i]];
    // Codes longer than 16 bits: a pair of them becomes one a bit shorter and one beside a
    // shorter code.
    for (int i = 257; i > 16; --i)
        while (bits[i] > 0) {
            // Two codes of length i share a prefix. One takes that prefix at i - 1 bits; the other
            // joins a j-bit code that is lengthened into two codes of j + 1 bits. The number of
            // codes stays the same.
            int j = i - 2;
            while (bits[j] == 0) --j;
            bits[i] -= 2;
            ++bits[i - 1];
            bits[j + 1] += 2;
            --bits[j];
        }
    // Takes out the reserved symbol, which sits at the greatest length, so the last code left is
    // not all ones.
    int last = 16;
    while (bits[last] == 0) --last;
    --bits[last];
    for (int i = 0; i < 16; ++i) c.counts[i] = uint8_t(bits[i + 1]);
    c.symbols.clear();
    // Sorting uses the lengths from before the limit to 16 bits. Just the order matters here, as
    // the lengths finally given come from `counts`.
    for (int len = 1; len < 258; ++len)
        for (int i = 0; i < 256; ++i)
            if (codeSize[i] == len) c.symbols.push_back(uint8_t(i));
    // Canonical numbering: consecutive codes within a length, then a shift for the next. Counts of
    // one 1-bit and one 2-bit code give 0 and 10, leaving 11 unused.
    uint32_t code = 0;
    size_t k = 0;
    for (int len = 1; len <= 16; ++len) {
        for (int i = 0; i < c.counts[len - 1] && k < c.symbols.size(); ++i, ++k) {
            c.code[c.symbols[k]] = uint16_t(code++);
            c.size[c.symbols[k]] = uint8_t(len);
        }
        code <<= 1;
    }
}

// The number of bits in the magnitude: 0 gives 0, 5 and -5 give 3, and 1023 gives 10.
inline int Category(int v)
{
    if (v < 0) v = -v;
    int n = 0;
    while (v) ++n, v >>= 1;
    return n;
}

// Packs codes with the highest bit first and appends whole bytes to `out`, which it refers to and
// does not own. Between calls `acc` holds the n pending bits, with n below 8, so adding a code of
// up to 16 bits fits in 32.
struct BitWriter {
    std::string& out;
    uint32_t acc = 0;
    int n = 0;
    void Put(uint32_t bits, int len)
    {
        // The mask matters for negative values, whose upper bits are all set and would otherwise
        // overwrite the pending ones.
        acc = (acc << len) | (bits & ((1u << len) - 1));
        n += len;
        while (n >= 8) {
            uint8_t byte = uint8_t(acc >> (n - 8));
            out += char(byte);
            // A 0xFF in coded data must be followed by a zero byte, or a decoder would take it for
            // the start of a marker.
            if (byte == 0xFF) out += '\0';
            n -= 8;
        }
        acc &= (1u << n) - 1;
    }
    void Flush()
    {
        // Fills the last byte with ones: with 3 bits pending, 5 ones are added. Without this call
        // the pending bits would be lost.
        if (n) Put(0x7F, 8 - n);
    }
};

void Segment(std::string& out, uint8_t marker, const std::string& body)
{
    out += char(0xFF);
    out += char(marker);
    // The length field counts its own two bytes but not the marker, so a 14-byte body is written
    // as 16.
    PutBE(out, uint32_t(body.size() + 2), 2);
    out += body;
}

}  // namespace

bool WriteJpeg(const Picture& p, int quality, std::string& out)
{
    if (!HasPixels(p) || p.width > 65535 || p.height > 65535) return false;
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    // Quality 50 gives 100 percent, 75 gives 50 and 25 gives 200. At 75 a table entry of 16
    // becomes (16 * 50 + 50) / 100 = 8. At 100 the scale is 0 and each quantiser is raised to 1.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    uint8_t quant[2][64];
    float divide[2][64];
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 64; ++k) {
            int q = ((t ? jpeg::kChromaQuant[k] : jpeg::kLumaQuant[k]) * scale + 50) / 100;
            quant[t][k] = uint8_t(q < 1 ? 1 : q > 255 ? 255 : q);
            // The scale factors that ForwardDct leaves in its output are folded into the divisor,
            // so quantising costs one multiplication per coefficient. Both tables are in row order
            // here, not zigzag.
            divide[t][k] = 1.0f / (quant[t][k] * jpeg::kAan[k / 8] * jpeg::kAan[k % 8] * 8);
        }
    const bool grey = p.channels == 1;
    const int components = grey ? 1 : 3;
    const int hmax = !grey && quality < 90 ? 2 : 1;
    // An MCU is 16 pixels wide with halved colour, otherwise 8. A width of 100 at quality 75 needs
    // 7 MCUs, so planeWidth is 112.
    const uint32_t mcuSide = 8 * hmax;
    const uint32_t mcusWide = (p.width + mcuSide - 1) / mcuSide;
    const uint32_t mcusHigh = (p.height + mcuSide - 1) / mcuSide;
    const int blocksInMcu = grey ? 1 : hmax * hmax + 2;
    const size_t planeWidth = size_t(mcusWide) * mcuSide;

    // Pass 1: every block transformed and quantised (in zigzag order), its symbols counted.
    std::vector<int16_t> blocks(size_t(mcusWide) * mcusHigh * blocksInMcu * 64);
    uint32_t dcCount[2][256] = {}, acCount[2][256] = {};
    std::vector<float> planes[3];
    for (auto& plane : planes) plane.resize(planeWidth * mcuSide);
    int pred[3] = {};
    size_t blockIndex = 0;
    auto code = [&](const float* from, size_t stride, int table, int component) {
        float block[64];
        for (int y = 0; y < 8; ++y) memcpy(block + 8 * y, from + stride * y, 8 * sizeof(float));
        jpeg::ForwardDct(block);
        int16_t* zz = &blocks[blockIndex++ * 64];
        for (int k = 0; k < 64; ++k) {
            float v = block[kZigzag[k]] * divide[table][kZigzag[k]];
            // The cast truncates towards zero, so adding half with the sign of v rounds to
            // nearest: -2.6 becomes -3.
            int q = int(v + (v < 0 ? -0.5f : 0.5f));
            int limit = k ? 1023 : 1024;
            zz[k] = int16_t(q < -limit ? -limit : q > limit ? limit : q);
        }
        // The DC value is coded as the difference from the previous block of the same component,
        // so `pred` must be updated after each block.
        ++dcCount[table][Category(zz[0] - pred[component])];
        pred[component] = zz[0];
        int run = 0;
        for (int k = 1; k < 64; ++k) {
            if (!zz[k]) {
                ++run;
                continue;
            }
            while (run > 15) ++acCount[table][0xF0], run -= 16;
            // The high four bits hold the zeros skipped, the low four the category. A 5 after 18
            // zeros counts 0xF0 once for 16 of them, then 0x23.
            ++acCount[table][(run << 4) | Category(zz[k])];
            run = 0;
        }
        // Trailing zeros become one end-of-block symbol, however many there are. A block whose
        // last coefficient is not zero gets none.
        if (run) ++acCount[table][0];
    };
    for (uint32_t my = 0; my < mcusHigh; ++my) {
        // The band of rows, its edges repeated to whole MCUs, level-shifted.
        for (uint32_t r = 0; r < mcuSide; ++r) {
            uint32_t y = my * mcuSide + r;
            const uint8_t* row = p.Row(y < p.height ? y : p.height - 1);
            float* lum = &planes[0][planeWidth * r];
            float* cb = &planes[1][planeWidth * r];
            float* cr = &planes[2][planeWidth * r];
            for (size_t x = 0; x < planeWidth; ++x) {
                const uint8_t* px = row + size_t(x < p.width ? x : p.width - 1) * p.channels;
                if (grey) {
                    lum[x] = px[0] - 128.0f;
                    continue;
                }
                float red = px[0], green = px[1], blue = px[2];
                lum[x] = 0.299f * red + 0.587f * green + 0.114f * blue - 128;
                cb[x] = -0.168736f * red - 0.331264f * green + 0.5f * blue;
                cr[x] = 0.5f * red - 0.418688f * green - 0.081312f * blue;
            }
        }
        if (hmax == 2) {
            // One colour sample for each 2 x 2 pixels, into the top-left quarter.
            for (int c = 1; c < 3; ++c)
                for (uint32_t r = 0; r < 8; ++r) {
                    // Halving in place works because row r is written after rows 2r and 2r + 1 are
                    // read, and x likewise runs upwards.
                    float* dst = &planes[c][planeWidth * r];
                    const float* a = &planes[c][planeWidth * (2 * r)];
                    const float* b = a + planeWidth;
                    for (size_t x = 0; x < planeWidth / 2; ++x)
                        dst[x] = (a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1]) * 0.25f;
                }
        }
        for (uint32_t mx = 0; mx < mcusWide; ++mx) {
            // Luminance blocks go left to right, then down, followed by the two colour blocks.
            // Pass 2 works out the component from this order.
            for (int v = 0; v < hmax; ++v)
                for (int h = 0; h < hmax; ++h)
                    code(&planes[0][planeWidth * 8 * v + mx * mcuSide + 8 * h], planeWidth, 0, 0);
            if (!grey) {
                code(&planes[1][mx * 8], planeWidth, 1, 1);
                code(&planes[2][mx * 8], planeWidth, 1, 2);
            }
        }
    }

    Code dc[2], ac[2];
    for (int t = 0; t < (grey ? 1 : 2); ++t) {
        MakeCode(dcCount[t], dc[t]);
        MakeCode(acCount[t], ac[t]);
    }

    out += "\xFF\xD8";
    // The explicit length is needed because the text contains zero bytes.
    Segment(out, 0xE0, std::string("JFIF\0\x01\x01\x01\0\x48\0\x48\0\0", 14));
    std::string body;
    for (int t = 0; t < (grey ? 1 : 2); ++t) {
        body += char(t);
        for (int k = 0; k < 64; ++k) body += char(quant[t][kZigzag[k]]);
    }
    Segment(out, 0xDB, body);
    body = char(8);
    PutBE(body, p.height, 2);
    PutBE(body, p.width, 2);
    body += char(components);
    for (int c = 0; c < components; ++c) {
        body += char(c + 1);
        body += char(c == 0 ? (hmax << 4) | hmax : 0x11);
        body += char(c ? 1 : 0);
    }
    Segment(out, 0xC0, body);
    body.clear();
    for (int t = 0; t < (grey ? 1 : 2); ++t)
        for (int kind = 0; kind < 2; ++kind) {
            const Code& c = kind ? ac[t] : dc[t];
            body += char((kind << 4) | t);
            body.append(reinterpret_cast<const char*>(c.counts), 16);
            body.append(c.symbols.begin(), c.symbols.end());
        }
    Segment(out, 0xC4, body);
    body = char(components);
    for (int c = 0; c < components; ++c) {
        body += char(c + 1);
        body += char(c ? 0x11 : 0x00);
    }
    body.append("\0\x3F\0", 3);
    Segment(out, 0xDA, body);

    // Pass 2: the coded data.
    BitWriter bits {out};
    // Starts from zero like `pred` in pass 1, so the differences match those counted.
    int last[3] = {};
    blockIndex = 0;
    for (size_t m = 0, n = size_t(mcusWide) * mcusHigh; m < n; ++m)
        for (int b = 0; b < blocksInMcu; ++b) {
            const int component = b < hmax * hmax ? 0 : b - hmax * hmax + 1;
            const int t = component ? 1 : 0;
            const int16_t* zz = &blocks[blockIndex++ * 64];
            int diff = zz[0] - last[component];
            last[component] = zz[0];
            int s = Category(diff);
            bits.Put(dc[t].code[s], dc[t].size[s]);
            // A negative value is sent as the low s bits of the value less one: -5 has category 3,
            // and -6 ends in 010. A leading 0 bit thus marks a negative number.
            if (s) bits.Put(uint32_t(diff < 0 ? diff - 1 : diff), s);
            int run = 0;
            for (int k = 1; k < 64; ++k) {
                int v = zz[k];
                if (!v) {
                    ++run;
                    continue;
                }
                while (run > 15) {
                    bits.Put(ac[t].code[0xF0], ac[t].size[0xF0]);
                    run -= 16;
                }
                int size = Category(v);
                int symbol = (run << 4) | size;
                bits.Put(ac[t].code[symbol], ac[t].size[symbol]);
                bits.Put(uint32_t(v < 0 ? v - 1 : v), size);
                run = 0;
            }
            if (run) bits.Put(ac[t].code[0], ac[t].size[0]);
        }
    bits.Flush();
    out += "\xFF\xD9";
    return true;
}

}  // namespace picture
