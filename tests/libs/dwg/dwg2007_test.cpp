// The 2007 container: its LZ77 variant on hand-made streams, the parity of its coded blocks,
// the sections of the 2007 samples with their sentinels and CRCs and of written containers,
// the pages' check values, damaged bytes mended and damaged files refused clearly.
#include "libs/dwg/bits.h"
#include "libs/dwg/dwg2007.h"
#include "tests/libs/dwg/support.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace container2007 {

using namespace dwg;
using namespace dwg::detail;

using Bytes = std::vector<uint8_t>;

Bytes Unpack(const Bytes& stream, size_t limit, Error* error = nullptr)
{
    Vec<uint8_t> out;
    try {
        Decompress2007(stream.data(), stream.size(), limit, out);
    } catch (const Failure& f) {
        if (error) *error = f.code;
        return {};
    }
    if (error) *error = kOk;
    return Bytes(out.begin(), out.end());
}

Bytes Text(const char* s) { return Bytes(s, s + strlen(s)); }

TEST(Dwg2007Compression, HandMadeStreamsGiveTheirBytes)
{
    struct Case {
        Bytes stream;
        const char* expected;
    } cases[] = {
        // A first code below 0x10 is a literal run of code + 8 bytes, laid down in units:
        // ten bytes as the last, the middle eight, the first.
        {Bytes {0x02, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}, "9123456780"},
        // Nine: the last byte, then the first eight.
        {Bytes {0x01, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}, "iabcdefgh"},
        // Seventeen: the top eight, the ninth byte, the first eight.
        {[] {
             Bytes b {0x09};
             Bytes t = Text("ABCDEFGHIJKLMNOPQ");
             b.insert(b.end(), t.begin(), t.end());
             return b;
         }(),
         "JKLMNOPQIABCDEFGH"},
        // 0x20 opens with two bytes passed over and a run of (byte & 7) literals: "ab" comes
        // reversed, then code 0x31 0x00: a match of 3 at distance 2, no literals after.
        {Bytes {0x20, 0x00, 0x00, 0x02, 'a', 'b', 0x31, 0x00}, "babab"},
        // Three literals reversed, a match of 5 bytes at distance 3 (code 0x52 0x00,
        // its low bits two literals that follow), "xy" reversed.
        {Bytes {0x20, 0x00, 0x00, 0x03, 'a', 'b', 'c', 0x52, 0x02, 'x', 'y'}, "cbacbacbyx"},
    };
    for (const Case& c : cases) {
        Error e;
        Bytes out = Unpack(c.stream, 64, &e);
        EXPECT_EQ(e, kOk) << c.expected;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.expected);
    }
}

TEST(Dwg2007Compression, BadStreamsAreRefused)
{
    const Bytes cases[] = {
        Bytes {0x02, '0', '1', '2'},                           // a literal run cut short
        Bytes {0x20, 0x00, 0x00, 0x02, 'a', 'b', 0x31, 0x09},  // a match before the start
        Bytes {0x20, 0x00, 0x00, 0x02, 'a', 'b', 0x31},        // a match code cut short
        Bytes {0x0F, 0xFF, 0xFF, 0xFF},                        // a long literal length cut short
    };
    for (const Bytes& c : cases) {
        Error e = kOk;
        Unpack(c, 64, &e);
        EXPECT_EQ(e, kDamaged);
    }
    // More than the limit.
    Error e = kOk;
    Unpack(Bytes {0x02, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}, 9, &e);
    EXPECT_EQ(e, kDamaged);
}

const char* const kSamples[] = {"2007-Arc.dwg",  "2007-Ellipse.dwg",  "2007-Leader.dwg",
                                "2007-Line.dwg", "2007-Polyline.dwg", "2007-Text.dwg"};

std::string Sample(const char* name) { return std::string(ZR_DWG_SAMPLES) + "/" + name; }

const uint8_t kHeaderSentinel[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                     0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
const uint8_t kClassesSentinel[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                      0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
const uint8_t kPreviewSentinel[16] = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                      0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};

// A section of sentinel, size and data whose CRC follows the data.
void ExpectSentinelAndCrc(const Vec<uint8_t>& s, const uint8_t* sentinel, const char* what)
{
    ASSERT_GE(s.size(), 22u) << what;
    EXPECT_EQ(memcmp(s.data(), sentinel, 16), 0) << what;
    uint32_t size = uint32_t(s[16] | s[17] << 8 | s[18] << 16 | uint32_t(s[19]) << 24);
    ASSERT_LE(size_t(size) + 22, s.size()) << what;
    uint16_t crc = uint16_t(s[20 + size] | s[21 + size] << 8);
    EXPECT_EQ(Crc16(s.data() + 16, size + 4, 0xC0C1), crc) << what;
}

TEST(Dwg2007Container, TheSamplesGiveTheirSections)
{
    for (const char* name : kSamples) {
        std::string file = dwgtest::ReadFile(Sample(name));
        ASSERT_GT(file.size(), 0x480u) << name;
        ASSERT_EQ(file.compare(0, 6, "AC1021"), 0) << name;
        Container2004 c;
        ReadContainer2007(reinterpret_cast<const uint8_t*>(file.data()), file.size(), c);
        EXPECT_FALSE(c.recovered) << name;
        for (const char* s : {"AcDb:Header", "AcDb:Classes", "AcDb:Handles", "AcDb:AcDbObjects",
                              "AcDb:Preview", "AcDb:AuxHeader", "AcDb:SummaryInfo"})
            EXPECT_NE(c.Find(s), nullptr) << name << " " << s;
        if (!c.Find("AcDb:Header") || !c.Find("AcDb:Classes") || !c.Find("AcDb:Handles")) continue;
        ExpectSentinelAndCrc(*c.Find("AcDb:Header"), kHeaderSentinel, name);
        ExpectSentinelAndCrc(*c.Find("AcDb:Classes"), kClassesSentinel, name);
        EXPECT_EQ(memcmp(c.Find("AcDb:Preview")->data(), kPreviewSentinel, 16), 0) << name;
        // The handle map: pieces of a big-endian size, their pairs and a big-endian CRC, ended
        // by an empty piece.
        const Vec<uint8_t>& h = *c.Find("AcDb:Handles");
        size_t at = 0, pieces = 0;
        while (at + 2 <= h.size()) {
            size_t size = size_t(h[at] << 8 | h[at + 1]);
            if (size == 2) break;
            ASSERT_LE(at + size + 2, h.size()) << name;
            uint16_t crc = uint16_t(h[at + size] << 8 | h[at + size + 1]);
            EXPECT_EQ(Crc16(h.data() + at, size, 0xC0C1), crc) << name << " piece " << pieces;
            at += size + 2;
            pieces++;
        }
        EXPECT_GT(pieces, 0u) << name;
    }
}

TEST(Dwg2007Container, DamagedFilesAreClearErrors)
{
    std::string file = dwgtest::ReadFile(Sample("2007-Line.dwg"));
    ASSERT_GT(file.size(), 0x480u);
    auto read = [](const std::string& bytes, bool* recovered) {
        Container2004 c;
        try {
            ReadContainer2007(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), c);
        } catch (const Failure& f) {
            return f.code;
        }
        *recovered = c.recovered;
        return kOk;
    };
    bool recovered = false;
    // Cut anywhere: before the first page, inside the maps, before the last page.
    for (size_t cut : {size_t(0x100), size_t(0x47F), size_t(0x500), size_t(0x900),
                       file.size() - 0x800, file.size() - 1}) {
        EXPECT_EQ(read(file.substr(0, cut), &recovered), kDamaged) << cut;
    }
    // The coded file header's length made large, then negative and too large, its parity
    // made again so that the block is whole.
    for (uint8_t top : {uint8_t(0x7F), uint8_t(0x80)}) {
        std::string bad = file;
        uint8_t block[255];
        for (size_t i = 0; i < 255; i++) block[i] = uint8_t(bad[0x80 + i * 3]);
        block[27] = top;  // the length's top byte lies at 27 in the first block
        RsEncode(block, 16);
        for (size_t i = 0; i < 255; i++) bad[0x80 + i * 3] = char(block[i]);
        EXPECT_EQ(read(bad, &recovered), kDamaged) << int(top);
    }
    // A byte changed anywhere after the plain start: in a coded block it is put right by the
    // block's parity (the container counts what it mended); in a page stored plain its
    // checksum finds it and the load is marked recovered. Never is a section read wrong
    // without the mark.
    Container2004 clean;
    ReadContainer2007(reinterpret_cast<const uint8_t*>(file.data()), file.size(), clean);
    ASSERT_FALSE(clean.recovered);
    int mended = 0, found = 0;
    for (size_t at = 0x80; at < file.size(); at += 211) {
        std::string bad = file;
        bad[at] = char(bad[at] ^ 0x5A);
        Container2004 c;
        ReadContainer2007(reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), c);
        if (c.recovered) {
            found++;
            continue;
        }
        mended += c.mended;
        ASSERT_EQ(c.sections.size(), clean.sections.size()) << at;
        for (const Section2004& s : clean.sections) {
            const Vec<uint8_t>* got = c.Find(s.name.c_str());
            ASSERT_NE(got, nullptr) << at << " " << s.name.c_str();
            EXPECT_TRUE(*got == s.data) << at << " " << s.name.c_str();
        }
    }
    EXPECT_GT(mended, 100);
    EXPECT_GT(found, 10);
    // Nine bytes of one block of the file header are more than its parity mends: refused.
    std::string bad = file;
    for (int i = 0; i < 9; i++)
        bad[0x80 + size_t(i) * 3 * 7] = char(bad[0x80 + size_t(i) * 3 * 7] ^ 0x33);
    EXPECT_EQ(read(bad, &recovered), kDamaged);
}

// The parity of the coded blocks: the samples' file header blocks have the parity we compute,
// a block with up to half its parity bytes wrong is mended, one with more is refused.
TEST(Dwg2007Parity, BlocksAreMendedUpToHalfTheirParity)
{
    std::string file = dwgtest::ReadFile(Sample("2007-Line.dwg"));
    ASSERT_GT(file.size(), 0x480u);
    for (size_t b = 0; b < 3; b++) {
        uint8_t block[255], mine[255];
        for (size_t i = 0; i < 255; i++) block[i] = uint8_t(file[0x80 + i * 3 + b]);
        std::memcpy(mine, block, 255);
        std::memset(mine + 239, 0, 16);
        RsEncode(mine, 16);
        EXPECT_EQ(std::memcmp(mine, block, 255), 0) << "block " << b;
        EXPECT_EQ(RsCorrect(block, 16), 0) << "block " << b;
    }
    struct Case {
        int parity, wrong, expected;  // expected: bytes mended, or -1: refused
    } cases[] = {{16, 0, 0}, {16, 1, 1}, {16, 5, 5}, {16, 8, 8}, {16, 9, -1},
                 {4, 0, 0},  {4, 1, 1},  {4, 2, 2},  {4, 3, -1}};
    for (const Case& c : cases) {
        uint8_t block[255], good[255];
        for (int i = 0; i < 255; i++) block[i] = uint8_t(i * 37 + 11);
        RsEncode(block, c.parity);
        std::memcpy(good, block, 255);
        // Spread over data and parity bytes alike.
        for (int k = 0; k < c.wrong; k++) block[(k * 97 + 3) % 255] ^= uint8_t(0x11 + k);
        int got = RsCorrect(block, c.parity);
        EXPECT_EQ(got, c.expected) << c.parity << " parity, " << c.wrong << " wrong";
        if (c.expected >= 0) {
            EXPECT_EQ(std::memcmp(block, good, 255), 0) << c.wrong;
        }
    }
}

TEST(Dwg2007Compression, WhatIsCompressedComesBack)
{
    // One literal run, of lengths about the codes' limits.
    for (size_t n : {size_t(8), size_t(9), size_t(22), size_t(23), size_t(24), size_t(31),
                     size_t(32), size_t(33), size_t(0x116), size_t(0x117), size_t(0x10150)}) {
        Vec<uint8_t> data(n), packed, out;
        for (size_t i = 0; i < n; i++) data[i] = uint8_t(i * 7 + i / 251);
        PackLiterals2007(data.data(), n, packed);
        Decompress2007(packed.data(), packed.size(), n, out);
        EXPECT_TRUE(out == data) << n;
    }
    // Literals and matches: an opening run shorter than eight, runs of up to seven after a
    // match and longer ones, matches at the longest distance, long repeats, noise.
    struct Case {
        const char* what;
        size_t n;
        int kind;
    } cases[] = {{"one byte", 1, 0},   {"a short start", 5, 1},   {"repeats", 4000, 1},
                 {"zeros", 0xF800, 2}, {"far matches", 20000, 3}, {"noise", 3000, 4},
                 {"mixed", 0xF800, 5}};
    for (const Case& c : cases) {
        Vec<uint8_t> data(c.n), packed, out;
        uint32_t seed = 7;
        for (size_t i = 0; i < c.n; i++) {
            seed = seed * 1103515245u + 12345u;
            uint8_t noise = uint8_t(seed >> 24);
            data[i] = c.kind == 0   ? 0x41
                      : c.kind == 1 ? uint8_t("abcab"[i % 5])
                      : c.kind == 2 ? 0
                      : c.kind == 3 ? uint8_t(i < 8192 ? noise : data[i - 8192])
                      : c.kind == 4 ? noise
                                    : uint8_t((i / 13) % 3 ? i % 11 : noise);
        }
        Compress2007(data.data(), c.n, packed);
        Decompress2007(packed.data(), packed.size(), c.n, out);
        EXPECT_TRUE(out == data) << c.what;
        if (c.kind == 2 || c.kind == 3) {
            // Zeros in matches of 18 for 3 bytes; the copy of the noise 8192 back likewise.
            EXPECT_LT(packed.size(), c.kind == 2 ? c.n / 5 : 8192 + (c.n - 8192) / 4) << c.what;
        }
    }
}

// Sections written as a 2007 container come back with their names and bytes: compressed over
// pages of several blocks, or (bytes that do not get smaller) in plain pages of one block. A byte
// wrong in such a page is mended, three wrong in its block lose that page only.
TEST(Dwg2007Container, WrittenSectionsComeBack)
{
    Vec<uint8_t> header(5000), objects(70000), preview(3000);
    for (size_t i = 0; i < header.size(); i++) header[i] = uint8_t(i * 3);
    uint32_t seed = 12345;
    for (uint8_t& b : objects) {
        seed = seed * 1103515245u + 12345u;
        b = uint8_t(seed >> 24);  // noise: it does not compress
    }
    for (size_t i = 0; i < preview.size(); i++) preview[i] = uint8_t(i * 5 + 1);
    Vec<SectionOut2004> sections = {{"AcDb:Preview", &preview, false},
                                    {"AcDb:Header", &header, true},
                                    {"AcDb:AcDbObjects", &objects, true}};
    uint8_t plain[0x80] = {};
    std::memcpy(plain, "AC1021", 6);
    Vec<uint8_t> file;
    WriteContainer2007(plain, sections, file);
    ASSERT_EQ(std::memcmp(file.data(), "AC1021", 6), 0);
    Container2004 c;
    ReadContainer2007(file.data(), file.size(), c);
    EXPECT_FALSE(c.recovered);
    EXPECT_EQ(c.mended, 0);
    for (const SectionOut2004& s : sections) {
        const Vec<uint8_t>* got = c.Find(s.name);
        ASSERT_NE(got, nullptr) << s.name;
        EXPECT_TRUE(*got == *s.data) << s.name;
    }
    // The preview lies plain at the address the file header gives.
    uint32_t at = uint32_t(file[0x0D] | file[0x0E] << 8 | file[0x0F] << 16);
    ASSERT_LE(at + preview.size(), file.size());
    EXPECT_EQ(std::memcmp(file.data() + at, preview.data(), preview.size()), 0);
    // The header compresses: the file is smaller by most of it than with a header of noise.
    Vec<uint8_t> noise(header.size());
    for (uint8_t& b : noise) {
        seed = seed * 1103515245u + 12345u;
        b = uint8_t(seed >> 24);
    }
    Vec<SectionOut2004> noisy = sections;
    noisy[1].data = &noise;
    Vec<uint8_t> other;
    WriteContainer2007(plain, noisy, other);
    EXPECT_GT(other.size(), file.size() + header.size() * 3 / 4);
    // The objects' last plain page of 248 bytes, found by its bytes.
    size_t last = (objects.size() - 1) / 248 * 248;
    const uint8_t* tail = objects.data() + last;
    size_t page = 0;
    for (size_t k = 0x480; k + 16 <= file.size(); k++)
        if (std::memcmp(file.data() + k, tail, 16) == 0) page = k;
    ASSERT_NE(page, 0u);
    Vec<uint8_t> one = file;
    one[page + 1] ^= 0x40;
    ReadContainer2007(one.data(), one.size(), c);
    EXPECT_FALSE(c.recovered);
    EXPECT_EQ(c.mended, 1);
    EXPECT_TRUE(*c.Find("AcDb:AcDbObjects") == objects);
    one = file;
    for (int k = 0; k < 3; k++) one[page + 2 + size_t(k) * 5] ^= 0x21;
    ReadContainer2007(one.data(), one.size(), c);
    EXPECT_TRUE(c.recovered);
    const Vec<uint8_t>* lost = c.Find("AcDb:AcDbObjects");
    ASSERT_NE(lost, nullptr);
    ASSERT_EQ(lost->size(), objects.size());
    EXPECT_TRUE(std::equal(objects.begin(), objects.begin() + ptrdiff_t(last), lost->begin()));
    EXPECT_TRUE(std::all_of(lost->begin() + ptrdiff_t(last), lost->end(),
                            [](uint8_t v) { return v == 0; }));
}

// The check values of pages as a CAD program wrote them in the 2007 samples: the checksum of
// a page's decompressed bytes, the CRC of the bytes it stores (whole words, an end of six and
// one of five bytes).
TEST(Dwg2007Checks, PagesOfTheSamplesCarryTheValuesComputed)
{
    const Bytes freeSpace = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFB, 0x7C, 0x25,
                             0x00, 0x67, 0x5E, 0x8A, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 0x32,
                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00,
                             0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                             0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    const Bytes freeSpaceStored = {0x20, 0x00, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xFF, 0x43, 0x00,
                                   0x01, 0x7C, 0x25, 0x00, 0x67, 0x5E, 0x8A, 0x01, 0x00, 0xFB,
                                   0x30, 0x02, 0x32, 0x04, 0x45, 0x00, 0x33, 0x01, 0x64, 0x77,
                                   0x02, 0x02, 0x00, 0x68, 0x01, 0xFF, 0x30, 0x00, 0x49, 0x00};
    const Bytes revisions = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    const Bytes revisionsStored = {0x20, 0x00, 0x00, 0x01, 0x00, 0x70, 0x01, 0x01, 0x77, 0x00};
    const Bytes templ = {1, 0, 0, 0, 0, 0};
    // The stored bytes unpack to the page's bytes.
    EXPECT_EQ(Unpack(freeSpaceStored, 53), freeSpace);
    EXPECT_EQ(Unpack(revisionsStored, 16), revisions);
    struct Case {
        const Bytes& plain;
        uint32_t checksum;
        const Bytes& stored;
        uint64_t crc;
    } cases[] = {{freeSpace, 0x5CCCBDA4u, freeSpaceStored, 0xF7976658A1E0599Dull},
                 {revisions, 0xEA4FDE94u, revisionsStored, 0x22503377BF3DED13ull},
                 {templ, 0x487336B2u, templ, 0xEEAB8DECFB074960ull}};
    for (const Case& c : cases) {
        EXPECT_EQ(Checksum2007(c.plain.data(), c.plain.size()), c.checksum) << c.plain.size();
        EXPECT_EQ(Crc2007(c.stored.data(), c.stored.size()), c.crc) << c.stored.size();
    }
    // Every byte counts, and where it lies.
    Bytes moved = freeSpace;
    std::swap(moved[9], moved[12]);
    EXPECT_NE(Checksum2007(moved.data(), moved.size()), 0x5CCCBDA4u);
    EXPECT_NE(Crc2007(moved.data(), moved.size()), Crc2007(freeSpace.data(), freeSpace.size()));
}

// The coded file header's three blocks taken apart: its data (parity left off).
Bytes HeaderData(const Bytes& file)
{
    Bytes data;
    for (size_t b = 0; b < 3; b++)
        for (size_t i = 0; i < 239; i++) data.push_back(file[0x80 + i * 3 + b]);
    return data;
}

// The header's values as the file stores them (compressed, or plain when its length is
// negative).
Bytes HeaderFields(const Bytes& file)
{
    Bytes data = HeaderData(file);
    int32_t length =
        int32_t(uint32_t(data[24] | data[25] << 8 | data[26] << 16) | uint32_t(data[27]) << 24);
    if (length < 0) return Bytes(data.begin() + 32, data.begin() + 32 + 0x110);
    return Unpack(Bytes(data.begin() + 32, data.begin() + 32 + length), 0x110);
}

// The file header's values written back as one literal run, its blocks coded again.
void PutHeaderFields(Bytes& file, const Bytes& fields)
{
    Bytes data = HeaderData(file);
    Vec<uint8_t> packed;
    PackLiterals2007(fields.data(), fields.size(), packed);
    uint32_t n = uint32_t(packed.size());
    for (int i = 0; i < 4; i++) data[24 + size_t(i)] = uint8_t(n >> (8 * i));
    std::copy(packed.begin(), packed.end(), data.begin() + 32);
    for (size_t b = 0; b < 3; b++) {
        uint8_t block[255];
        std::copy(data.begin() + ptrdiff_t(b * 239), data.begin() + ptrdiff_t(b * 239 + 239),
                  block);
        RsEncode(block, 16);
        for (size_t i = 0; i < 255; i++) file[0x80 + i * 3 + b] = block[i];
    }
}

// The file header's CRC: each sample's is the one computed; a value of a written file changed
// (one the reader does not use), its blocks coded again, is found by it and refused.
TEST(Dwg2007Checks, TheFileHeaderCarriesItsCrc)
{
    for (const char* name : kSamples) {
        std::string text = dwgtest::ReadFile(Sample(name));
        ASSERT_GT(text.size(), 0x480u) << name;
        Bytes fields = HeaderFields(Bytes(text.begin(), text.end()));
        ASSERT_EQ(fields.size(), 0x110u) << name;
        uint64_t stored = 0;
        for (int i = 7; i >= 0; i--) stored = stored << 8 | fields[0x108 + size_t(i)];
        EXPECT_EQ(HeaderCrc2007(fields.data()), stored) << name;
        Bytes changed = fields;
        changed[3] ^= 0x10;
        EXPECT_NE(HeaderCrc2007(changed.data()), stored) << name;
    }
    Vec<uint8_t> header(2000);
    for (size_t i = 0; i < header.size(); i++) header[i] = uint8_t(i * 11);
    Vec<SectionOut2004> sections = {{"AcDb:Header", &header, true}};
    uint8_t plain[0x80] = {};
    std::memcpy(plain, "AC1021", 6);
    Vec<uint8_t> written;
    WriteContainer2007(plain, sections, written);
    Bytes file(written.begin(), written.end());
    Bytes fields = HeaderFields(file);
    ASSERT_EQ(fields.size(), 0x110u);
    auto read = [](const Bytes& bytes) {
        Container2004 c;
        try {
            ReadContainer2007(bytes.data(), bytes.size(), c);
        } catch (const Failure& f) {
            return f.code;
        }
        return kOk;
    };
    // Written back unchanged, the file reads; with the value 19 changed it is refused.
    PutHeaderFields(file, fields);
    EXPECT_EQ(read(file), kOk);
    fields[19 * 8] ^= 0x02;
    PutHeaderFields(file, fields);
    EXPECT_EQ(read(file), kDamaged);
}

// What the writer stores is checked on reading: a byte of the plain preview changed is found by
// its page's checksum (the preview is lost, the rest read); a section's name changed in the
// section map, its block's parity made again, is found by the map's CRC and refused.
TEST(Dwg2007Checks, DamageThatParityCannotSeeIsFound)
{
    Vec<uint8_t> header(3000), preview(1000);
    for (size_t i = 0; i < header.size(); i++) header[i] = uint8_t(i * 7 + 3);
    for (size_t i = 0; i < preview.size(); i++) preview[i] = uint8_t(i * 5 + 1);
    Vec<SectionOut2004> sections = {{"AcDb:Preview", &preview, false},
                                    {"AcDb:Header", &header, true}};
    uint8_t plain[0x80] = {};
    std::memcpy(plain, "AC1021", 6);
    Vec<uint8_t> file;
    WriteContainer2007(plain, sections, file);
    auto read = [](const Vec<uint8_t>& bytes, Container2004& c) {
        try {
            ReadContainer2007(bytes.data(), bytes.size(), c);
        } catch (const Failure& f) {
            return f.code;
        }
        return kOk;
    };
    Container2004 c;
    ASSERT_EQ(read(file, c), kOk);
    EXPECT_FALSE(c.recovered);
    uint32_t at = uint32_t(file[0x0D] | file[0x0E] << 8 | file[0x0F] << 16);
    ASSERT_LE(at + preview.size(), file.size());
    Vec<uint8_t> bad = file;
    bad[at + 100] ^= 0x08;
    ASSERT_EQ(read(bad, c), kOk);
    EXPECT_TRUE(c.recovered);
    ASSERT_NE(c.Find("AcDb:Header"), nullptr);
    EXPECT_TRUE(*c.Find("AcDb:Header") == header);
    ASSERT_NE(c.Find("AcDb:Preview"), nullptr);
    EXPECT_FALSE(*c.Find("AcDb:Preview") == preview);
    // The section map is the page before the file header's copy at the end: blocks of 239
    // bytes and 16 parity bytes, interleaved, the page taking whole units of 32 bytes.
    const size_t end = file.size() - 0x400;
    const uint8_t name[] = {'H', 0, 'e', 0, 'a', 0, 'd', 0, 'e', 0, 'r', 0};
    bool changed = false;
    for (size_t blocks = 1; blocks <= 16 && !changed; blocks++) {
        const size_t from = end - ((blocks * 255 + 0x1F) & ~size_t(0x1F));
        Vec<uint8_t> data;
        bool whole = true;
        for (size_t b = 0; b < blocks && whole; b++) {
            uint8_t block[255];
            for (size_t i = 0; i < 255; i++) block[i] = file[from + b + i * blocks];
            whole = RsCorrect(block, 16) == 0;
            data.insert(data.end(), block, block + 239);
        }
        if (!whole) continue;
        auto hit = std::search(data.begin(), data.end(), name, name + sizeof name);
        if (hit == data.end()) continue;
        const size_t k = size_t(hit - data.begin()), b = k / 239;
        bad = file;
        uint8_t block[255];
        for (size_t i = 0; i < 255; i++) block[i] = bad[from + b + i * blocks];
        block[k % 239] = 'X';
        RsEncode(block, 16);
        for (size_t i = 0; i < 255; i++) bad[from + b + i * blocks] = block[i];
        changed = true;
    }
    ASSERT_TRUE(changed) << "the section map was not found";
    EXPECT_EQ(read(bad, c), kDamaged);
}

// A data page's CRC is checked on the bytes it stores: the section map rewritten with the
// Header page's CRC changed (the map's own CRCs and the file header's made again) loses that
// page and marks the file recovered; rewritten as it was, the file reads clean.
TEST(Dwg2007Checks, ADataPageWithAWrongCrcIsLost)
{
    Vec<uint8_t> header(3000);
    for (size_t i = 0; i < header.size(); i++) header[i] = uint8_t(i * 13 + 5);
    Vec<SectionOut2004> sections = {{"AcDb:Header", &header, true}};
    uint8_t plain[0x80] = {};
    std::memcpy(plain, "AC1021", 6);
    Vec<uint8_t> written;
    WriteContainer2007(plain, sections, written);
    const Bytes file(written.begin(), written.end());
    auto rewritten = [&](uint8_t flip) {
        Bytes out = file;
        Bytes fields = HeaderFields(out);
        auto get = [&](int i) {
            uint64_t v = 0;
            for (int k = 7; k >= 0; k--) v = v << 8 | fields[size_t(i) * 8 + size_t(k)];
            return v;
        };
        auto put = [&](int i, uint64_t v) {
            for (int k = 0; k < 8; k++) fields[size_t(i) * 8 + size_t(k)] = uint8_t(v >> (8 * k));
        };
        // The section map, stored as it is, is the last page before the file header's copy.
        const size_t size = size_t(get(22));
        const size_t blocks = (((size + 7) & ~size_t(7)) + 238) / 239;
        const size_t from = out.size() - 0x400 - ((blocks * 255 + 0x1F) & ~size_t(0x1F));
        Bytes map;
        for (size_t b = 0; b < blocks; b++)
            for (size_t i = 0; i < 239; i++) map.push_back(out[from + b + i * blocks]);
        map.resize(size);
        const uint8_t name[] = {'H', 0, 'e', 0, 'a', 0, 'd', 0, 'e', 0, 'r', 0, 0, 0};
        auto hit = std::search(map.begin(), map.end(), name, name + sizeof name);
        EXPECT_TRUE(hit != map.end());
        if (hit == map.end()) return out;
        // The first page's entry follows the name: offset, size, number, lengths, checksum, CRC.
        map[size_t(hit - map.begin()) + sizeof name + 48] ^= flip;
        Bytes padded = map;
        padded.resize(blocks * 239, 0);
        for (size_t b = 0; b < blocks; b++) {
            uint8_t block[255];
            std::copy(padded.begin() + ptrdiff_t(b * 239),
                      padded.begin() + ptrdiff_t(b * 239 + 239), block);
            RsEncode(block, 16);
            for (size_t i = 0; i < 255; i++) out[from + b + i * blocks] = block[i];
        }
        const uint64_t crc = Crc2007(map.data(), map.size());
        put(21, crc);
        put(26, crc);
        put(33, 0);
        put(33, HeaderCrc2007(fields.data()));
        PutHeaderFields(out, fields);
        return out;
    };
    for (uint8_t flip : {0, 1}) {
        const Bytes bytes = rewritten(flip);
        Container2004 c;
        Error code = kOk;
        try {
            ReadContainer2007(bytes.data(), bytes.size(), c);
        } catch (const Failure& f) {
            code = f.code;
        }
        ASSERT_EQ(code, kOk) << int(flip);
        EXPECT_EQ(c.recovered, flip != 0);
        const Vec<uint8_t>* read = c.Find("AcDb:Header");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(*read == header, flip == 0);
    }
}

// Data of a BS 5 and two texts, their stream closed by its size (with the high part when it
// needs sixteen bits or more) and the flag.
TEST(Dwg2007Texts, TheirStreamIsFoundAtTheEndOfTheData)
{
    struct Case {
        size_t longRun;  // units of a third text, long enough to need the size's high part
    } cases[] = {{0}, {2100}};
    for (const Case& c : cases) {
        Vec<uint8_t> bytes;
        BitWriter w(bytes);
        w.BS(5);
        uint64_t textsAt = w.Position();
        w.BS(2);
        w.RS('A');
        w.RS('b');
        w.BS(2);
        w.RS(int16_t(0xDC));
        w.RS(int16_t(0x20AC));
        if (c.longRun) {
            w.BS(int16_t(c.longRun));
            for (size_t i = 0; i < c.longRun; i++) w.RS('x');
        }
        uint64_t size = w.Position() - textsAt;
        if (size >= 0x8000) {
            w.RS(int16_t(size >> 15));
            w.RS(int16_t((size & 0x7FFF) | 0x8000));
        } else {
            w.RS(int16_t(size));
        }
        w.B(1);
        uint64_t end = w.Position();
        BitReader strings(nullptr, 0);
        uint64_t dataEnd = SplitStrings(bytes.data(), bytes.size(), 0, end, strings);
        EXPECT_EQ(dataEnd, textsAt) << c.longRun;
        BitReader r(bytes.data(), bytes.size(), 0, dataEnd);
        r.Strings(&strings);
        EXPECT_EQ(r.BS(), 5);
        EXPECT_EQ(std::string(r.TV().c_str()), "Ab");
        EXPECT_EQ(std::string(r.TV().c_str()), "\xC3\x9C\xE2\x82\xAC");  // U+00DC, U+20AC
        if (c.longRun) {
            EXPECT_EQ(r.TV().size(), c.longRun);
        }
        EXPECT_EQ(r.Left(), 0u);
        EXPECT_EQ(strings.Left(), 0u);
    }
}

TEST(Dwg2007Texts, DataWithoutTextsOrWithATooLargeSize)
{
    // The flag clear: the data ends before it, and there are no texts.
    Vec<uint8_t> bytes;
    BitWriter w(bytes);
    w.BS(7);
    uint64_t flagAt = w.Position();
    w.B(0);
    BitReader strings(nullptr, 0);
    EXPECT_EQ(SplitStrings(bytes.data(), bytes.size(), 0, w.Position(), strings), flagAt);
    EXPECT_EQ(strings.Left(), 0u);
    // A size larger than the data before it, or data too short to hold the size.
    Vec<uint8_t> bad;
    BitWriter b(bad);
    b.BS(7);
    b.RS(int16_t(5000));
    b.B(1);
    Error e = kOk;
    try {
        SplitStrings(bad.data(), bad.size(), 0, b.Position(), strings);
    } catch (const Failure& f) {
        e = f.code;
    }
    EXPECT_EQ(e, kDamaged);
    e = kOk;
    try {
        SplitStrings(bad.data(), bad.size(), b.Position() - 5, b.Position(), strings);
    } catch (const Failure& f) {
        e = f.code;
    }
    EXPECT_EQ(e, kDamaged);
}

}  // namespace container2007
