// DWG bit-stream values, each worked out by hand from the format's description: the bits a
// value gives, and the value those bits read back as.
#include "libs/dwg/bits.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

using dwg::detail::BitReader;
using dwg::detail::BitWriter;

// The bits written, as a text of 0 and 1.
template <class F> std::string Written(F&& write)
{
    dwg::Vec<uint8_t> out;
    BitWriter w(out);
    write(w);
    std::string s;
    for (uint64_t i = 0; i < w.Position(); i++)
        s += ((out[size_t(i >> 3)] >> (7 - (i & 7))) & 1) ? '1' : '0';
    return s;
}

dwg::Vec<uint8_t> Bytes(const std::string& bits)
{
    dwg::Vec<uint8_t> b((bits.size() + 7) / 8, 0);
    for (size_t i = 0; i < bits.size(); i++)
        if (bits[i] == '1') b[i >> 3] = uint8_t(b[i >> 3] | (0x80 >> (i & 7)));
    return b;
}

TEST(DwgBits, BitShortAndBitLongTakeTheirShortForms)
{
    struct Case {
        int32_t value;
        std::string bits;
    } shorts[] = {
        {0, "10"},
        {256, "11"},
        {5, "01"
            "00000101"},
        {1000, "00"
               "11101000"
               "00000011"},  // 0x03E8, low byte first
        {-1, "00"
             "11111111"
             "11111111"},
    };
    for (const Case& c : shorts) {
        EXPECT_EQ(Written([&](BitWriter& w) { w.BS(int16_t(c.value)); }), c.bits) << c.value;
        dwg::Vec<uint8_t> b = Bytes(c.bits);
        BitReader r(b.data(), b.size());
        EXPECT_EQ(r.BS(), c.value);
        EXPECT_EQ(r.Position(), c.bits.size());
    }
    Case longs[] = {
        {0, "10"},
        {255, "01"
              "11111111"},
        {256, "00"
              "00000000"
              "00000001"
              "00000000"
              "00000000"},
        {70000, "00"
                "01110000"
                "00010001"
                "00000001"
                "00000000"},  // 0x00011170
    };
    for (const Case& c : longs) {
        EXPECT_EQ(Written([&](BitWriter& w) { w.BL(c.value); }), c.bits) << c.value;
        dwg::Vec<uint8_t> b = Bytes(c.bits);
        BitReader r(b.data(), b.size());
        EXPECT_EQ(r.BL(), c.value);
    }
}

TEST(DwgBits, BitDoublesAndDefaultDoubles)
{
    EXPECT_EQ(Written([](BitWriter& w) { w.BD(0.0); }), "10");
    EXPECT_EQ(Written([](BitWriter& w) { w.BD(1.0); }), "01");
    // 2.0 is 0x4000000000000000: eight bytes, the last one 0x40.
    EXPECT_EQ(Written([](BitWriter& w) { w.BD(2.0); }), "00" + std::string(56, '0') + "01000000");
    // -0.0 is not 0.0: its sign bit must survive.
    EXPECT_EQ(Written([](BitWriter& w) { w.BD(-0.0); }).substr(0, 2), "00");
    // DD against a default: the same value costs two bits; 1.0 against 1.5 (0x3FF0... against
    // 0x3FF8...) differ in byte 6, so all eight bytes follow.
    EXPECT_EQ(Written([](BitWriter& w) { w.DD(1.5, 1.5); }), "00");
    EXPECT_EQ(Written([](BitWriter& w) { w.DD(1.0, 1.5); }).substr(0, 2), "11");
    for (double v : {0.0, 1.0, 2.0, -3.25, 1e300, 1e-300, 123456.789}) {
        for (double fallback : {0.0, 1.0, v, 123456.0}) {
            dwg::Vec<uint8_t> out;
            BitWriter w(out);
            w.B(1);  // off the byte boundary
            w.BD(v);
            w.DD(v, fallback);
            BitReader r(out.data(), out.size());
            EXPECT_EQ(r.B(), 1u);
            EXPECT_EQ(r.BD(), v);
            EXPECT_EQ(r.DD(fallback), v) << v << " against " << fallback;
        }
    }
}

TEST(DwgBits, ModularCharsAndShortsAsTheFormatsExamplesGiveThem)
{
    struct Case {
        int64_t value;
        std::vector<uint8_t> bytes;
    } chars[] = {
        {4610, {0x82, 0x24}}, {112823273, {0xE9, 0x97, 0xE6, 0x35}},
        {-1, {0x41}},         {0, {0x00}},
        {63, {0x3F}},         {64, {0xC0, 0x00}},
    };
    for (const Case& c : chars) {
        dwg::Vec<uint8_t> out;
        dwg::detail::PutMC(out, c.value);
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end()), c.bytes) << c.value;
        BitReader r(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(r.MC(), c.value);
    }
    dwg::Vec<uint8_t> out;
    dwg::detail::PutMS(out, 4650033);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end()),
              (std::vector<uint8_t> {0x31, 0xF4, 0x8D, 0x00}));
    BitReader r(out.data(), out.size());
    EXPECT_EQ(r.MS(), 4650033);
    // A modular number that never ends is damage, not a hang.
    std::vector<uint8_t> endless(20, 0xFF);
    BitReader e(endless.data(), endless.size());
    EXPECT_THROW(e.MC(), dwg::detail::Failure);
}

TEST(DwgBits, HandlesAndTheirOffsets)
{
    EXPECT_EQ(Written([](BitWriter& w) { w.H(5, 0x0C); }), "0101"
                                                           "0001"
                                                           "00001100");
    EXPECT_EQ(Written([](BitWriter& w) { w.H(4, 0); }), "0100"
                                                        "0000");
    EXPECT_EQ(Written([](BitWriter& w) { w.H(3, 0x1234); }), "0011"
                                                             "0010"
                                                             "00010010"
                                                             "00110100");
    struct Case {
        uint8_t code;
        dwg::Handle value, own, absolute;
    } cases[] = {
        {6, 0, 0x50, 0x51},   {8, 0, 0x50, 0x4F},    {0xA, 3, 0x50, 0x53},
        {0xC, 3, 0x50, 0x4D}, {4, 0x77, 0x50, 0x77},
    };
    for (const Case& c : cases) {
        dwg::Vec<uint8_t> out;
        BitWriter w(out);
        w.H(c.code, c.value);
        BitReader r(out.data(), out.size());
        EXPECT_EQ(r.HAbs(c.own), c.absolute) << int(c.code);
    }
}

TEST(DwgBits, TextsThicknessExtrusionAndTheEnd)
{
    dwg::Vec<uint8_t> out;
    BitWriter w(out);
    w.TV(dwg::Str("AB"));
    w.BT(0.0, true);
    w.BT(2.5, true);
    w.BE({0, 0, 1}, true);
    w.BE({0, 1, 0}, false);
    EXPECT_EQ(Written([](BitWriter& x) { x.TV(dwg::Str("A")); }), "01"
                                                                  "00000001"
                                                                  "01000001");
    BitReader r(out.data(), out.size());
    EXPECT_EQ(r.TV(), "AB");
    EXPECT_EQ(r.BT(true), 0.0);
    EXPECT_EQ(r.BT(true), 2.5);
    EXPECT_EQ(r.BE(true).z, 1.0);
    EXPECT_EQ(r.BE(false).y, 1.0);
    // A text longer than what is left is damage.
    dwg::Vec<uint8_t> shortText = Bytes("01"
                                        "11111111"
                                        "01000001");
    BitReader s(shortText.data(), shortText.size());
    EXPECT_THROW(s.TV(), dwg::detail::Failure);
}

TEST(DwgBits, APatchedSizeAndAppendedBitsKeepTheBitsAroundThem)
{
    // A size patched at bit 3 over a placeholder between set bits: the value low byte first, the
    // bits before and after it untouched.
    EXPECT_EQ(Written([](BitWriter& w) {
                  w.Bits(7, 3);
                  w.RL(0);
                  w.Bits(7, 3);
                  w.PatchRL(3, 0x12345678);
              }),
              "111"
              "01111000"
              "01010110"
              "00110100"
              "00010010"
              "111");
    // Another writer's first 13 bits after 5 of this one's: its whole byte, then the 5 bits.
    const dwg::Vec<uint8_t> other = Bytes("10110011"
                                          "01011"
                                          "111");
    EXPECT_EQ(Written([&](BitWriter& w) {
                  w.Bits(0x15, 5);
                  w.Append(other, 13);
                  w.B(0);
              }),
              "10101"
              "10110011"
              "01011"
              "0");
    // On a whole byte the bytes go in as they are.
    EXPECT_EQ(Written([&](BitWriter& w) {
                  w.RC(0x81);
                  w.Append(other, 16);
              }),
              "10000001"
              "10110011"
              "01011111");
}

TEST(DwgBits, ValuesAtEveryBitOfAByteReadBackAsWritten)
{
    // Each value after 0 to 7 bits, so that every kind is written across a byte's border.
    const double reals[] = {0.0, 1.0, -2.5, 1e-300, 12345.678};
    for (int lead = 0; lead < 8; lead++) {
        dwg::Vec<uint8_t> out;
        BitWriter w(out);
        w.Bits(0x55, lead);
        const uint64_t sizeAt = w.Position();
        w.RL(0);
        for (int i = 0; i < 40; i++) {
            w.B(uint32_t(i & 1));
            w.BB(uint32_t(i & 3));
            w.Bits(uint32_t(0x2A5A5A5 + i), 27);
            w.RC(uint8_t(0xC3 + i));
            w.RS(int16_t(-1234 * i));
            w.RL(int32_t(0x7F3E5D1C - i));
            w.RD(reals[i % 5]);
            w.BS(int16_t(i * 97 - 300));
            w.BL(int32_t(i * 70001));
            w.BD(reals[(i + 2) % 5]);
            w.DD(reals[i % 5] + 0.5, reals[(i + 1) % 5]);
            w.H(uint8_t(i % 6), dwg::Handle(i) * 0x10203);
            w.MC(int64_t(i) * -9973);
        }
        w.PatchRL(sizeAt, int32_t(w.Position()));
        BitReader r(out.data(), out.size());
        EXPECT_EQ(r.Bits(lead), lead ? 0x55u & ((1u << lead) - 1) : 0u);
        EXPECT_EQ(uint64_t(r.RL()), w.Position()) << lead;
        for (int i = 0; i < 40; i++) {
            SCOPED_TRACE(testing::Message() << "after " << lead << " bits, value " << i);
            EXPECT_EQ(r.B(), uint32_t(i & 1));
            EXPECT_EQ(r.BB(), uint32_t(i & 3));
            EXPECT_EQ(r.Bits(27), uint32_t(0x2A5A5A5 + i));
            EXPECT_EQ(r.RC(), uint8_t(0xC3 + i));
            EXPECT_EQ(r.RS(), int16_t(-1234 * i));
            EXPECT_EQ(r.RL(), int32_t(0x7F3E5D1C - i));
            EXPECT_EQ(r.RD(), reals[i % 5]);
            EXPECT_EQ(r.BS(), int16_t(i * 97 - 300));
            EXPECT_EQ(r.BL(), int32_t(i * 70001));
            EXPECT_EQ(r.BD(), reals[(i + 2) % 5]);
            EXPECT_EQ(r.DD(reals[(i + 1) % 5]), reals[i % 5] + 0.5);
            dwg::detail::HandleRef h = r.H();
            EXPECT_EQ(h.code, uint8_t(i % 6));
            EXPECT_EQ(h.value, dwg::Handle(i) * 0x10203);
            EXPECT_EQ(r.MC(), int64_t(i) * -9973);
        }
        EXPECT_EQ(r.Position(), w.Position());
        EXPECT_EQ(out.size(), size_t((w.Position() + 7) / 8));
    }
}

TEST(DwgBits, LongHandlesAndTextsAtEveryBitOfAByte)
{
    // Handles of every length up to eight bytes and texts longer than a step of seven bytes,
    // after 0 to 7 bits: their bits as a byte at a time gives them, and the values back.
    const char* const texts[] = {"", "A", "seven b", "a text of twenty bytes", "fifteen letters"};
    for (int lead = 0; lead < 8; lead++) {
        dwg::Vec<uint8_t> out;
        BitWriter w(out);
        std::string expect(size_t(lead), '1');
        w.Bits(0xFF, lead);
        for (int n = 0; n <= 8; n++) {
            const dwg::Handle h = n ? 0x8877665544332211ull >> (64 - 8 * n) : 0;
            w.H(uint8_t(n % 6), h);
            expect += Written([&](BitWriter& x) { x.RC(uint8_t((n % 6) << 4 | n)); });
            for (int k = n - 1; k >= 0; k--)
                expect += Written([&](BitWriter& x) { x.RC(uint8_t(h >> (8 * k))); });
        }
        for (const char* t : texts) {
            w.TV(dwg::Str(t));
            expect += Written([&](BitWriter& x) { x.BS(int16_t(strlen(t))); });
            for (const char* c = t; *c; c++)
                expect += Written([&](BitWriter& x) { x.RC(uint8_t(*c)); });
        }
        std::string got;
        for (uint64_t i = 0; i < w.Position(); i++)
            got += ((out[size_t(i >> 3)] >> (7 - (i & 7))) & 1) ? '1' : '0';
        EXPECT_EQ(got, expect) << lead;
        EXPECT_EQ(out.size(), size_t((w.Position() + 7) / 8)) << lead;
        BitReader r(out.data(), out.size());
        r.Bits(lead);
        for (int n = 0; n <= 8; n++) {
            dwg::detail::HandleRef back = r.H();
            EXPECT_EQ(back.code, uint8_t(n % 6)) << lead << " " << n;
            EXPECT_EQ(back.value, n ? 0x8877665544332211ull >> (64 - 8 * n) : 0) << lead;
        }
        for (const char* t : texts) EXPECT_EQ(r.TV(), t) << lead;
    }
}

TEST(DwgBits, CrcOfTheSections)
{
    // The reflected 0xA001 CRC: its check value over "123456789" from 0 is 0xBB3D.
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(dwg::detail::Crc16(check, 9, 0), 0xBB3D);
    EXPECT_EQ(dwg::detail::Crc16(check, 0, 0xC0C1), 0xC0C1);
    // A CRC run on over its own value (low byte first) ends in 0.
    uint8_t data[11] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    uint16_t c = dwg::detail::Crc16(data, 9, 0xC0C1);
    data[9] = uint8_t(c & 0xFF);
    data[10] = uint8_t(c >> 8);
    EXPECT_EQ(dwg::detail::Crc16(data, 11, 0xC0C1), 0);
    // Any length, taken a byte at a time or all at once, from any start in the data.
    uint8_t long_[67];
    for (size_t i = 0; i < sizeof long_; i++) long_[i] = uint8_t(i * 37 + 11);
    for (size_t from = 0; from < 9; from++)
        for (size_t n = 0; from + n <= sizeof long_; n++) {
            uint16_t byByte = 0xC0C1;
            for (size_t i = 0; i < n; i++) byByte = dwg::detail::Crc16(long_ + from + i, 1, byByte);
            ASSERT_EQ(dwg::detail::Crc16(long_ + from, n, 0xC0C1), byByte) << from << " " << n;
        }
}

}  // namespace
