// DWG bit-stream values and the 16-bit CRC (bits.h).
#include "libs/dwg/bits.h"

namespace dwg::detail {

namespace {

// Eight tables: the CRC takes eight bytes a step (the second table onwards gives a byte's
// effect that many bytes further on).
struct CrcTable {
    uint16_t v[8][256];
    constexpr CrcTable() : v()
    {
        // Table 0 is the CRC of one byte, shifted out low bit first. For i = 1 the eight rounds
        // end in 0xC0C1.
        for (int i = 0; i < 256; i++) {
            uint16_t c = uint16_t(i);
            for (int k = 0; k < 8; k++)
                c = (c & 1) ? uint16_t((c >> 1) ^ 0xA001) : uint16_t(c >> 1);
            v[0][i] = c;
        }
        // Each table is the one before it carried over one more zero byte, so v[t][i] is the
        // effect of byte i with t bytes after it. Table 0 must be complete before this starts.
        for (int t = 1; t < 8; t++)
            for (int i = 0; i < 256; i++)
                v[t][i] = uint16_t((v[t - 1][i] >> 8) ^ v[0][v[t - 1][i] & 0xFF]);
    }
};
constexpr CrcTable kCrc;

}  // namespace

// The result for one block can be passed as the seed for the next, which gives the CRC of both
// blocks together. With no data the seed comes back unchanged.
uint16_t Crc16(const uint8_t* data, size_t length, uint16_t seed)
{
    uint16_t crc = seed;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        const uint8_t* p = data + i;
        // The 16 bits of the running CRC reach only into p[0] and p[1]; the other six bytes are
        // looked up as they are. p[0] has seven bytes after it and so takes table 7, while p[7]
        // takes table 0.
        crc = uint16_t(kCrc.v[7][(crc ^ p[0]) & 0xFF] ^ kCrc.v[6][(crc >> 8) ^ p[1]] ^
                       kCrc.v[5][p[2]] ^ kCrc.v[4][p[3]] ^ kCrc.v[3][p[4]] ^ kCrc.v[2][p[5]] ^
                       kCrc.v[1][p[6]] ^ kCrc.v[0][p[7]]);
    }
    for (; i < length; i++) crc = uint16_t((crc >> 8) ^ kCrc.v[0][(crc ^ data[i]) & 0xFF]);
    return crc;
}

// ---- reading ----

int16_t BitReader::BS()
{
    // The one-byte form is unsigned, 1 to 255 as BitWriter::BS uses it; a negative value needs the
    // full form. Code 3 stands for 256 here, whereas BL and BD refuse it.
    switch (BB()) {
    case 0:
        return RS();
    case 1:
        return int16_t(RC());
    case 2:
        return 0;
    default:
        return 256;
    }
}

int32_t BitReader::BL()
{
    switch (BB()) {
    case 0:
        return RL();
    case 1:
        return int32_t(RC());
    case 2:
        return 0;
    default:
        Fail(kDamaged, "A long value has a code that is not used");
    }
}

double BitReader::BD()
{
    switch (BB()) {
    case 0:
        return RD();
    case 1:
        return 1.0;
    case 2:
        return 0.0;
    default:
        Fail(kDamaged, "A real value has a code that is not used");
    }
}

// The codes say how much of the fallback's bit pattern is kept: all of it, its upper four bytes
// (code 1), its top two bytes (code 2) or nothing. The caller must pass the same fallback that was
// given to BitWriter::DD, or another number comes out.
double BitReader::DD(double fallback)
{
    uint8_t b[8];
    memcpy(b, &fallback, 8);
    switch (BB()) {
    case 0:
        return fallback;
    case 1:
        for (int i = 0; i < 4; i++) b[i] = RC();
        break;
    case 2:
        // In this form bytes 4 and 5 stand in the stream before bytes 0 to 3; BitWriter::DD packs
        // them in the same order.
        b[4] = RC();
        b[5] = RC();
        for (int i = 0; i < 4; i++) b[i] = RC();
        break;
    default:
        return RD();
    }
    double d;
    memcpy(&d, b, 8);
    return d;
}

HandleRef BitReader::H()
{
    HandleRef h;
    // The high four bits are the code, the low four the count of value bytes, highest byte first.
    // The bytes 52 01 2C give code 5 and value 0x12C; a count of 0 leaves the value 0.
    uint8_t first = RC();
    h.code = first >> 4;
    int counter = first & 15;
    if (counter > 8) Fail(kDamaged, "A handle is longer than eight bytes");
    for (int i = 0; i < counter; i++) h.value = (h.value << 8) | RC();
    return h;
}

// Codes 6 and 8 mean the next and the previous handle, and their value is not used. A and C add or
// subtract the value: with own 0x50, code C and value 3 give 0x4D. With other codes the value is
// already absolute.
Handle BitReader::HAbs(Handle own)
{
    HandleRef h = H();
    switch (h.code) {
    case 6:
        return own + 1;
    case 8:
        return own - 1;
    case 0xA:
        return own + h.value;
    case 0xC:
        return own - h.value;
    default:
        return h.value;
    }
}

Str BitReader::TV()
{
    if (strings_) return strings_->TU();
    // The count is taken as unsigned, so a stored 0x8000 or more does not turn negative. Need
    // comes before the resize, so that a damaged count fails before it can ask for memory.
    int32_t n = uint16_t(BS());
    Need(uint64_t(n) * 8);
    Str s;
    s.resize(size_t(n));
    for (int32_t i = 0; i < n; i++) s[size_t(i)] = char(RC());
    // A text may end in the terminator its writer counted.
    while (!s.empty() && s.back() == 0) s.pop_back();
    return s;
}

Str BitReader::TU()
{
    int32_t n = uint16_t(BS());
    Need(uint64_t(n) * 16);
    Str s;
    for (int32_t i = 0; i < n; i++) {
        uint32_t c = uint16_t(RS());
        // A surrogate pair uses up two of the n units, hence the extra i++. D83D DE00 becomes
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n) {
            uint32_t low = uint16_t(RS());
            i++;
            if (low >= 0xDC00 && low < 0xE000)
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            else
                c = 0xFFFD;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(c, s);
    }
    while (!s.empty() && s.back() == 0) s.pop_back();
    return s;
}

void AppendUtf8(uint32_t c, Str& s)
{
    if (c < 0x80) {
        s.push_back(char(c));
    } else if (c < 0x800) {
        // The shift binds tighter than the or: 0xE9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3
        // A9.
        s.push_back(char(0xC0 | c >> 6));
        s.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        s.push_back(char(0xE0 | c >> 12));
        s.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(char(0x80 | (c & 0x3F)));
    } else {
        s.push_back(char(0xF0 | c >> 18));
        s.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        s.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(char(0x80 | (c & 0x3F)));
    }
}

uint64_t SplitStrings(const uint8_t* data, size_t bytes, uint64_t start, uint64_t end,
                      BitReader& strings)
{
    // Set to an empty range first, so that data without texts leaves a reader whose first read
    // fails.
    strings = BitReader(data, bytes, end, end);
    if (end <= start || end > uint64_t(bytes) * 8) Fail(kDamaged, "DWG: texts outside their data");
    BitReader r(data, bytes, start, end);
    r.Seek(end - 1);
    if (!r.B()) return end - 1;
    // The 17 bits are the flag and the 16-bit size before it. Checking them here also keeps the
    // subtractions below from wrapping under zero.
    if (end - start < 17) Fail(kDamaged, "DWG: the size of the texts is cut");
    r.Seek(end - 17);
    uint64_t size = uint16_t(r.RS()), to = end - 17;
    // The top bit says that 16 more bits of size stand before these, worth 2^15 each: 0x8001 with
    // a high part of 1 is 1 + 32768 = 32769.
    if (size & 0x8000) {
        if (end - start < 33) Fail(kDamaged, "DWG: the size of the texts is cut");
        r.Seek(end - 33);
        uint64_t high = uint16_t(r.RS());
        size = (size & 0x7FFF) | high << 15;
        to = end - 33;
    }
    if (size > to - start) Fail(kDamaged, "DWG: the texts are larger than their data");
    // The texts end where their size field begins. With start 0, end 1000 and size 200, `to` is
    // 983, the texts run from 783 to 983, and 783 is returned.
    strings = BitReader(data, bytes, to - size, to);
    return to - size;
}

int64_t BitReader::MC()
{
    uint64_t v = 0;
    // Seven bits a byte, lowest group first, nine bytes at most. The last byte gives up its bit
    // 0x40 to the sign and carries only six: E4 40 reads as 0x64 with the sign set, which is -100.
    for (int shift = 0; shift < 63; shift += 7) {
        uint8_t b = RC();
        if (!(b & 0x80)) {
            bool negative = (b & 0x40) != 0;
            v |= uint64_t(b & 0x3F) << shift;
            return negative ? -int64_t(v) : int64_t(v);
        }
        v |= uint64_t(b & 0x7F) << shift;
    }
    Fail(kDamaged, "A modular number does not end");
}

uint64_t BitReader::UMC()
{
    uint64_t v = 0;
    for (int shift = 0; shift < 63; shift += 7) {
        uint8_t b = RC();
        v |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
    Fail(kDamaged, "A modular number does not end");
}

int32_t BitReader::MS()
{
    uint32_t v = 0;
    // At most two words of 15 bits, the low one first; a second word that still has its top bit
    // set is refused.
    for (int shift = 0; shift < 30; shift += 15) {
        uint16_t w = uint16_t(RS());
        v |= uint32_t(w & 0x7FFF) << shift;
        if (!(w & 0x8000)) return int32_t(v);
    }
    Fail(kDamaged, "A modular number does not end");
}

// ---- writing ----

void BitWriter::BS(int16_t v)
{
    if (v == 0) {
        BB(2);
    } else if (v == 256) {
        BB(3);
    } else if (v > 0 && v < 256) {
        // The code and the byte go out as one 10-bit number: 0x100 is code 01 above eight bits, so
        // 5 becomes 01 00000101. The full form's 18 bits have code 00 simply because nothing is
        // set above the 16.
        Put(0x100u | uint32_t(v), 10);
    } else {
        Put(Le16(uint16_t(v)), 18);
    }
}

void BitWriter::BL(int32_t v)
{
    if (v == 0) {
        BB(2);
    } else if (v > 0 && v < 256) {
        Put(0x100u | uint32_t(v), 10);
    } else {
        Put(Le32(uint32_t(v)), 34);
    }
}

void BitWriter::BD(double v)
{
    uint64_t bits;
    memcpy(&bits, &v, 8);
    // The bit pattern is compared, not the value: -0.0 equals 0.0 but has its sign bit set, so it
    // takes the full form and keeps its sign.
    if (bits == 0) {
        BB(2);
    } else if (v == 1.0) {
        BB(1);
    } else {
        Put(Le32(uint32_t(bits)), 34);
        Put(Le32(uint32_t(bits >> 32)), 32);
    }
}

void BitWriter::DD(double v, double fallback)
{
    uint8_t a[8], b[8];
    memcpy(a, &v, 8);
    memcpy(b, &fallback, 8);
    // Bytes are compared so that the reader gets back the exact pattern. The constants 1 << 32 and
    // 2 << 48 below are the two-bit codes, placed just above the 32 or 48 bits of data.
    if (memcmp(a, b, 8) == 0) {
        BB(0);
    } else if (memcmp(a + 4, b + 4, 4) == 0) {
        Put(uint64_t(1) << 32 | Be32(a), 34);
    } else if (a[6] == b[6] && a[7] == b[7]) {
        Put(uint64_t(2) << 48 | uint64_t(a[4]) << 40 | uint64_t(a[5]) << 32 | Be32(a), 50);
    } else {
        BB(3);
        RD(v);
    }
}

void BitWriter::H(uint8_t code, Handle value)
{
    // The number of bytes up to the highest set bit: 0x12C has 55 leading zeros, and (71 - 55) >>
    // 3 is 2. Zero is handled apart because __builtin_clzll is undefined for it.
    const int n = value ? (71 - __builtin_clzll(value)) >> 3 : 0;
    const uint64_t first = uint8_t((code << 4) | n);
    // The code and counter, then the value's bytes highest first.
    if (n <= 6) {
        // Six value bytes and the first byte make 56 bits, the most Put takes in one step; longer
        // handles are split.
        Put(first << (8 * n) | value, 8 + 8 * n);
    } else {
        Put(first, 8);
        Put(value >> 32, 8 * (n - 4));
        Put(value & 0xFFFFFFFFu, 32);
    }
}

// All 32 bits from `at` on must have been written already. They are replaced in RL's order, low
// byte first, and the write position stays where it is.
void BitWriter::PatchRL(uint64_t at, int32_t v)
{
    const uint32_t u = uint32_t(v);
    const unsigned used = unsigned(at & 7);
    size_t i = size_t(at >> 3);
    for (int byte = 0; byte < 4; byte++, i++) {
        const uint8_t b = uint8_t(u >> (8 * byte));
        if (used == 0) {
            out_[i] = b;
            continue;
        }
        const uint8_t low = uint8_t(0xFF >> used);  // the bits of out_[i] the value takes
        // Off a byte's border each byte is spread over two. With 3 bits used, its upper five go
        // into the low end of out_[i] and its lower three into the top of out_[i + 1]; the masks
        // keep the neighbouring bits.
        out_[i] = uint8_t((out_[i] & ~low) | (b >> used));
        out_[i + 1] = uint8_t((out_[i + 1] & low) | uint8_t(b << (8 - used)));
    }
}

void Utf16Units(const char* text, size_t length, Vec<uint16_t>& units)
{
    units.clear();
    const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
    for (size_t i = 0; i < length;) {
        uint32_t c = s[i];
        int more = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // Bytes from 0xF8 up fall into the 0xE0 case of the chain above, so they are set back to
        // standing alone.
        if (c >= 0xF8) more = 0;
        bool ok = more > 0;
        if (ok) {
            // The mask leaves the lead byte's own bits: 0x1F, 0x0F or 0x07 for one, two or three
            // bytes to follow.
            uint32_t v = c & (0x3F >> more);
            for (int k = 1; k <= more; k++) {
                if (i + size_t(k) >= length || (s[i + size_t(k)] & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                v = v << 6 | (s[i + size_t(k)] & 0x3F);
            }
            if (ok) {
                c = v;
                i += size_t(more) + 1;
            }
        }
        // After a broken sequence c is still the lead byte and only that byte is passed over, so
        // those behind it are looked at again on their own.
        if (!ok) i++;
        if (c >= 0x10000 && c < 0x110000) {
            c -= 0x10000;
            units.push_back(uint16_t(0xD800 + (c >> 10)));
            units.push_back(uint16_t(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(uint16_t(c >= 0x110000 ? 0xFFFD : c));
        }
    }
}

void BitWriter::TU(const char* text, size_t length)
{
    Vec<uint16_t> units;
    Utf16Units(text, length, units);
    // With the terminator the count is then at most 32767, the largest that BS's signed 16 bits
    // hold. An empty text is a bare count of 0 without a terminator.
    if (units.size() > 32766) units.resize(32766);
    if (units.empty()) {
        BS(0);
        return;
    }
    BS(int16_t(units.size() + 1));
    for (uint16_t u : units) RS(int16_t(u));
    RS(0);
}

void BitWriter::Append(const Vec<uint8_t>& bytes, uint64_t bits)
{
    const size_t whole = size_t(bits / 8);
    PutBytes(bytes.data(), whole);
    const int rest = int(bits % 8);
    // A writer fills its bytes from the top, so the rest are the upper bits of the last byte. For
    // 13 bits that is one whole byte, then bytes[1] >> 3.
    if (rest) Bits(uint32_t(bytes[whole] >> (8 - rest)), rest);
}

void BitWriter::TV(const char* text, size_t length)
{
    if (strings_) {
        strings_->TU(text, length);
        return;
    }
    if (length > 32767) length = 32767;
    BS(int16_t(length));
    PutBytes(reinterpret_cast<const uint8_t*>(text), length);
}

void BitWriter::PutBytes(const uint8_t* bytes, size_t n)
{
    // On a byte's border the bytes can be copied as they are; pos_ must be moved here because Put,
    // which otherwise does it, is passed by.
    if ((pos_ & 7) == 0) {
        out_.insert(out_.end(), bytes, bytes + n);
        pos_ += uint64_t(n) * 8;
        return;
    }
    // Off a byte's border: seven bytes a step.
    for (; n >= 7; bytes += 7, n -= 7)
        Put(uint64_t(Be32(bytes)) << 24 | uint64_t(bytes[4]) << 16 | uint64_t(bytes[5]) << 8 |
                bytes[6],
            56);
    for (; n; bytes++, n--) Put(*bytes, 8);
}

void BitWriter::TV(const Str& text) { TV(text.data(), text.size()); }

void BitWriter::MC(int64_t v)
{
    bool negative = v < 0;
    uint64_t u = negative ? uint64_t(-v) : uint64_t(v);
    // The limit is 0x40 and not 0x80 because the last byte needs that bit for the sign. 100 is
    // therefore written as E4 00 and -100 as E4 40.
    while (u >= 0x40) {
        RC(uint8_t(0x80 | (u & 0x7F)));
        u >>= 7;
    }
    RC(uint8_t(u | (negative ? 0x40 : 0)));
}

void BitWriter::UMC(uint64_t v)
{
    while (v >= 0x80) {
        RC(uint8_t(0x80 | (v & 0x7F)));
        v >>= 7;
    }
    RC(uint8_t(v));
}

void BitWriter::MS(int32_t v)
{
    uint32_t u = uint32_t(v);
    // 40000 is 0x9C40: its low 15 bits go out with the top bit set, again 0x9C40, then a word of
    // 1.
    while (u >= 0x8000) {
        RS(int16_t(0x8000 | (u & 0x7FFF)));
        u >>= 15;
    }
    RS(int16_t(u));
}

void PutMC(Vec<uint8_t>& out, int64_t v)
{
    // The writer counts its position from 0 whatever `out` already holds. Its first write thus
    // begins a new byte and leaves the earlier ones alone; PutUMC and PutMS rely on this too.
    BitWriter w(out);
    w.MC(v);
}

void PutUMC(Vec<uint8_t>& out, uint64_t v)
{
    BitWriter w(out);
    w.UMC(v);
}

void PutMS(Vec<uint8_t>& out, int32_t v)
{
    BitWriter w(out);
    w.MS(v);
}

}  // namespace dwg::detail
