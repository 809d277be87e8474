/*
 * Encodes an RGB picture as one complete JPEG byte string, headers first and then a single
 * interleaved scan. Each 8x8 block is converted to luma and two chroma planes, transformed,
 * quantised, and written as Huffman codes before the next block starts, so no coefficients are
 * kept for the whole picture. Three values link one block to the next: the previous DC level of
 * each component. The tables written in the headers are the ones the coder uses, so the two must
 * change together.
 */
#include "libs/lads/gl/jpegframe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace lads::gl {
namespace {

// Both tables are in natural order, row by row, and are used unchanged at quality 50. They are
// reordered only when written to the header.
const uint8_t kLumaQuant[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
const uint8_t kChromaQuant[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// The standard Huffman tables: code counts by length, then the symbols.
const uint8_t kDcLumaBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kDcChromaBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
// Serves luma and chroma alike, since a DC symbol is just a bit count. With a divisor of 1 the DC
// level runs from -1024 to 1020, so a difference stays within 11 bits.
const uint8_t kDcValues[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const uint8_t kAcLumaBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
const uint8_t kAcLumaValues[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
    0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
    0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25,
    0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45,
    0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
    0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
    0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6,
    0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3,
    0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8,
    0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
const uint8_t kAcChromaBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
const uint8_t kAcChromaValues[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
    0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33,
    0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18,
    0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44,
    0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63,
    0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
    0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4,
    0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
    0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7,
    0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// Code and length by symbol. A symbol missing from the table keeps size 0, and Put would then
// write nothing for it.
struct Huffman {
    uint16_t code[256] = {};
    uint8_t size[256] = {};
    Huffman(const uint8_t bits[16], const uint8_t* values)
    {
        // Codes of one length count upwards, and the counter doubles on moving to the next length.
        // With kDcLumaBits symbol 0 gets 00, symbols 1 to 5 get 010 to 110, and symbol 6 gets
        // 1110. A decoder rebuilds the same codes from the counts alone.
        uint32_t c = 0;
        size_t k = 0;
        for (int length = 1; length <= 16; length++, c <<= 1)
            for (int i = 0; i < bits[length - 1]; i++, c++, k++) {
                code[values[k]] = uint16_t(c);
                size[values[k]] = uint8_t(length);
            }
    }
};

// The natural index of each zigzag position.
std::array<uint8_t, 64> Zigzag()
{
    // Walks the diagonals, turning at the block's borders: the first entries are 0, 1, 8, 16, 9,
    // 2. Even x + y means the walk is going up.
    std::array<uint8_t, 64> z {};
    int x = 0, y = 0;
    for (int k = 0; k < 64; k++) {
        z[k] = uint8_t(y * 8 + x);
        if ((x + y) % 2 == 0) {  // up and right
            if (x == 7) y++;
            else if (y == 0) x++;
            else x++, y--;
        } else {  // down and left
            if (y == 7) x++;
            else if (x == 0) y++;
            else x--, y++;
        }
    }
    return z;
}

// Appends bits to the string, highest first. It holds a reference and up to seven unwritten bits,
// so nothing else may append to the string between the first Put and End.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) {}
    void Put(uint32_t bits, int count)
    {
        for (int i = count - 1; i >= 0; i--) {
            byte_ = uint8_t(byte_ << 1 | (bits >> i & 1));
            if (++filled_ == 8) Flush();
        }
    }
    // The last byte padded with ones.
    void End()
    {
        while (filled_) Put(1, 1);
    }

private:
    void Flush()
    {
        out_ += char(byte_);
        // A zero follows every 0xFF of the scan data, or a decoder would take that byte for the
        // start of a marker.
        if (byte_ == 0xFF) out_ += '\0';
        byte_ = 0;
        filled_ = 0;
    }
    std::string& out_;
    uint8_t byte_ = 0;
    int filled_ = 0;
};

// The number of bits in the magnitude: 0 gives 0, 1 and -1 give 1, 5 and -7 give 3.
int Category(int v)
{
    int n = 0;
    for (v = std::abs(v); v; v >>= 1) n++;
    return n;
}

// `length` is the payload alone. The stored length also counts its own two bytes, so 14 is written
// as 16, high byte first.
void Marker(std::string& out, uint8_t code, size_t length)
{
    out += char(0xFF);
    out += char(code);
    out += char((length + 2) >> 8);
    out += char((length + 2) & 0xFF);
}

// The high half of `id` is the class (0 for DC, 1 for AC), the low half the table number the scan
// header refers to. The counts must add up to the number of symbols in `values`, as that many are
// copied.
void Table(std::string& out, uint8_t id, const uint8_t bits[16], const uint8_t* values)
{
    out += char(id);
    size_t n = 0;
    for (int i = 0; i < 16; i++) out += char(bits[i]), n += bits[i];
    out.append(reinterpret_cast<const char*>(values), n);
}

}  // namespace

std::string EncodeJpegFrame(const uint8_t* rgb, uint32_t width, uint32_t height, int quality)
{
    quality = std::clamp(quality, 1, 100);
    // A percentage for the divisors: quality 25 gives 200 and doubles them, 50 gives 100, 100
    // gives 0. The clamp below then raises zeros to 1, which avoids a division by zero, and keeps
    // large ones within a byte.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    const std::array<uint8_t, 64> zz = Zigzag();
    uint8_t quant[2][64];  // natural order
    for (int i = 0; i < 64; i++) {
        quant[0][i] = uint8_t(std::clamp((kLumaQuant[i] * scale + 50) / 100, 1, 255));
        quant[1][i] = uint8_t(std::clamp((kChromaQuant[i] * scale + 50) / 100, 1, 255));
    }
    std::string out = "\xFF\xD8";
    Marker(out, 0xE0, 14);
    // The explicit length is needed because the text contains zero bytes, at which a plain append
    // would stop.
    out.append("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    // 130 is two tables of one id byte and 64 divisors, which the file stores in zigzag order.
    Marker(out, 0xDB, 130);
    for (int t = 0; t < 2; t++) {
        out += char(t);
        for (int k = 0; k < 64; k++) out += char(quant[t][zz[k]]);
    }
    Marker(out, 0xC0, 15);
    out += char(8);
    // Each side has 16 bits here, so width and height must not exceed 65535.
    out += char(height >> 8);
    out += char(height & 0xFF);
    out += char(width >> 8);
    out += char(width & 0xFF);
    out += char(3);
    for (int c = 1; c <= 3; c++) {
        out += char(c);
        // One sample horizontally and vertically for every component, hence no subsampling: each
        // unit of the scan is one block of each component, the order the loops below write.
        out += char(0x11);
        out += char(c == 1 ? 0 : 1);
    }
    // Four tables of an id and 16 counts, then their symbols: 416 bytes in all.
    Marker(out, 0xC4, 4 * 17 + 12 + 12 + 162 + 162);
    Table(out, 0x00, kDcLumaBits, kDcValues);
    Table(out, 0x10, kAcLumaBits, kAcLumaValues);
    Table(out, 0x01, kDcChromaBits, kDcValues);
    Table(out, 0x11, kAcChromaBits, kAcChromaValues);
    Marker(out, 0xDA, 10);
    // Three components, the first with tables 0 and the others with tables 1, then the coefficient
    // range 0 to 63 in a single pass.
    out.append("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10);

    static const Huffman dcLuma(kDcLumaBits, kDcValues), dcChroma(kDcChromaBits, kDcValues);
    static const Huffman acLuma(kAcLumaBits, kAcLumaValues), acChroma(kAcChromaBits, kAcChromaValues);
    // The scale factors of the transform are folded in, so both passes use the same table. A block
    // of constant value s comes out with a DC of 8 * s.
    double cosines[8][8];
    for (int x = 0; x < 8; x++)
        for (int u = 0; u < 8; u++)
            cosines[x][u] = std::cos((2 * x + 1) * u * 3.141592653589793 / 16) *
                            (u == 0 ? std::sqrt(0.5) : 1.0) / 2;
    BitWriter bits(out);
    int previous[3] = {0, 0, 0};
    double block[3][64], rows[64];
    for (uint32_t by = 0; by < height; by += 8)
        for (uint32_t bx = 0; bx < width; bx += 8) {
            // The block's samples, the picture's last row and column repeated past its edge.
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x++) {
                    // With a width of 10 the second block covers columns 8 to 15, and columns 10
                    // to 15 repeat column 9.
                    uint32_t px = std::min(bx + x, width - 1), py = std::min(by + y, height - 1);
                    const uint8_t* p = rgb + (size_t(py) * width + px) * 3;
                    double r = p[0], g = p[1], b = p[2];
                    // Luma is shifted to lie around zero. The chroma sums already do, so they need
                    // no shift.
                    block[0][y * 8 + x] = 0.299 * r + 0.587 * g + 0.114 * b - 128;
                    block[1][y * 8 + x] = -0.168736 * r - 0.331264 * g + 0.5 * b;
                    block[2][y * 8 + x] = 0.5 * r - 0.418688 * g - 0.081312 * b;
                }
            for (int c = 0; c < 3; c++) {
                // The two-dimensional DCT as rows, then columns.
                for (int y = 0; y < 8; y++)
                    for (int u = 0; u < 8; u++) {
                        double s = 0;
                        for (int x = 0; x < 8; x++) s += block[c][y * 8 + x] * cosines[x][u];
                        rows[y * 8 + u] = s;
                    }
                int q[64];
                for (int v = 0; v < 8; v++)
                    for (int u = 0; u < 8; u++) {
                        double s = 0;
                        for (int y = 0; y < 8; y++) s += rows[y * 8 + u] * cosines[y][v];
                        q[v * 8 + u] = int(std::lround(s / quant[c ? 1 : 0][v * 8 + u]));
                    }
                const Huffman& dc = c ? dcChroma : dcLuma;
                const Huffman& ac = c ? acChroma : acLuma;
                // DC levels are coded as the change from the same component's previous block,
                // starting from 0. The quantised level is kept because that is what a decoder has.
                int diff = q[0] - previous[c];
                previous[c] = q[0];
                int n = Category(diff);
                bits.Put(dc.code[n], dc.size[n]);
                // A negative value is sent as the low n bits of value - 1: -5 has n = 3 and
                // becomes 010, where 5 is 101. The leading bit thus tells the sign.
                if (n) bits.Put(uint32_t(diff < 0 ? diff - 1 : diff) & ((1u << n) - 1), n);
                int run = 0;
                for (int k = 1; k < 64; k++) {
                    int v = q[zz[k]];
                    if (v == 0) {
                        run++;
                        continue;
                    }
                    // A symbol has room for a run of 15 zeros at most, so 0xF0 stands for sixteen:
                    // a run of 20 writes it once and leaves 4. This waits for a nonzero value, so
                    // zeros at the block's end never cost such codes.
                    for (; run > 15; run -= 16) bits.Put(ac.code[0xF0], ac.size[0xF0]);
                    n = Category(v);
                    // Run and bit count share the symbol: two zeros before a value of 3 bits make
                    // 0x23.
                    bits.Put(ac.code[run << 4 | n], ac.size[run << 4 | n]);
                    bits.Put(uint32_t(v < 0 ? v - 1 : v) & ((1u << n) - 1), n);
                    run = 0;
                }
                // Symbol 0 ends the block early. It is left out when the last coefficient is
                // nonzero, as the block is then already full.
                if (run) bits.Put(ac.code[0], ac.size[0]);
            }
        }
    // Must come before the end marker, which has to start on a whole byte.
    bits.End();
    out += "\xFF\xD9";
    return out;
}

}  // namespace lads::gl
