// The block compressor: the stored vectors, streams built bit by bit for the decoder alone,
// round trips of many kinds of input, and damaged blocks that must fail cleanly.
#include "kernel/core/compressor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "tests/support/report_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct BlockDeleter {
    void operator()(CompressedBlock* b) const { FreeCompressedBlock(b); }
};
using BlockPtr = std::unique_ptr<CompressedBlock, BlockDeleter>;

Bytes Compress(const Bytes& in)
{
    BlockPtr b(CompressBlock(in.data(), static_cast<int32_t>(in.size())));
    EXPECT_NE(b, nullptr);
    if (!b) return {};
    EXPECT_EQ(b->uncompressedCount, static_cast<int32_t>(in.size()));
    return Bytes(b->data, b->data + b->count);
}

// A block over a copy of the stream, as a reader would build it.
BlockPtr MakeBlock(const Bytes& stream, int32_t uncompressed)
{
    auto* data = static_cast<uint8_t*>(malloc(stream.size() + 1));
    if (!stream.empty()) memcpy(data, stream.data(), stream.size());
    auto* b = static_cast<CompressedBlock*>(malloc(sizeof(CompressedBlock)));
    *b = CompressedBlock {static_cast<int32_t>(stream.size()), uncompressed, data};
    return BlockPtr(b);
}

// Decodes; on success the plain bytes, else nothing (and the block must be unchanged).
bool Decompress(const Bytes& stream, int32_t uncompressed, Bytes* out)
{
    BlockPtr b = MakeBlock(stream, uncompressed);
    uint8_t* before = b->data;
    int ok = DecompressBlock(b.get());
    if (!ok) {
        EXPECT_EQ(b->count, static_cast<int32_t>(stream.size()));
        EXPECT_EQ(b->data, before);
        EXPECT_EQ(b->uncompressedCount, uncompressed);
        return false;
    }
    EXPECT_EQ(b->count, 0);
    out->assign(b->data, b->data + b->uncompressedCount);
    return true;
}

void ExpectRoundTrip(const Bytes& in)
{
    Bytes packed = Compress(in);
    Bytes back;
    ASSERT_TRUE(Decompress(packed, static_cast<int32_t>(in.size()), &back)) << in.size();
    EXPECT_TRUE(back == in) << in.size();
    EXPECT_LE(packed.size(), in.size() + in.size() / 2 + 32);
}

Bytes FromText(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Packs a text of '0' and '1' (other characters ignored) most significant bit first.
Bytes Pack(const std::string& bits)
{
    Bytes out;
    int n = 0;
    for (char c : bits) {
        if (c != '0' && c != '1') continue;
        if (n % 8 == 0) out.push_back(0);
        if (c == '1') out.back() |= static_cast<uint8_t>(0x80 >> (n % 8));
        ++n;
    }
    return out;
}

std::string Binary(uint32_t value, int n)
{
    std::string s;
    for (int i = n - 1; i >= 0; --i) s += (value >> i) & 1 ? '1' : '0';
    return s;
}

// The initial code of a symbol, built from the group layout and the symbol order alone.
std::string InitialCode(int symbol)
{
    std::vector<int> order;
    for (int s = 256; s < 272; ++s) order.push_back(s);
    for (int s : {0, 32, 48, 255}) order.push_back(s);
    for (int s = 1; s < 255; ++s)
        if (s != 32 && s != 48) order.push_back(s);
    order.push_back(272);
    order.push_back(273);
    const int bits[16] = {2, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5};
    int place = 0;
    while (order[place] != symbol) ++place;
    for (int g = 0, start = 0; g < 16; start += 1 << bits[g], ++g)
        if (place < start + (1 << bits[g])) return Binary(g, 4) + Binary(place - start, bits[g]);
    return "";
}

Bytes Random(size_t n, uint32_t seed, int low = 0, int high = 255)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(low, high);
    Bytes out(n);
    for (auto& b : out) b = static_cast<uint8_t>(byte(rng));
    return out;
}

// Failed decodes write a line to the developer console: its log goes to the test's folder.
class Compressor : public ReportCapture {
protected:
    Compressor() : ReportCapture("compressor") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        ZrSetConsoleLogDir(dirText().c_str());
    }
    void TearDown() override
    {
        ReleaseCompressorMemory();
        ZrSetConsoleLogDir(nullptr);
        ReportCapture::TearDown();
    }
};

TEST_F(Compressor, StoredVectors)
{
    EXPECT_EQ(Compress(FromText("abc")), (Bytes {0x8E, 0x8F, 0x90, 0xFE, 0x80}));
    EXPECT_EQ(Compress(FromText("abcabcabcabc")),
              (Bytes {0x8E, 0x8F, 0x90, 0x12, 0x00, 0x7F, 0xD0}));
    Bytes back;
    ASSERT_TRUE(Decompress({0x8E, 0x8F, 0x90, 0xFE, 0x80}, 3, &back));
    EXPECT_EQ(back, FromText("abc"));
    ASSERT_TRUE(Decompress({0x8E, 0x8F, 0x90, 0x12, 0x00, 0x7F, 0xD0}, 12, &back));
    EXPECT_EQ(back, FromText("abcabcabcabc"));
}

TEST_F(Compressor, ShortInputsAreLiterals)
{
    for (const Bytes& in :
         {Bytes {'Q'}, Bytes {0xff, 1}, Bytes {'z', 'r', '~'}, Bytes {0, 0x30, 0x20, 0xa2}}) {
        std::string bits;
        for (uint8_t b : in) bits += InitialCode(b);
        bits += InitialCode(273);
        EXPECT_EQ(Compress(in), Pack(bits)) << in.size();
        ExpectRoundTrip(in);
    }
}

TEST_F(Compressor, ZerosAreOneLiteralAndLongMatches)
{
    // One literal, 191 matches of 521 bytes and one of 488, all at distance 1: each match is
    // the class symbol 271 with 8 extra bits and a 12-bit distance.
    Bytes zeros(100000, 0);
    std::string match521 = InitialCode(271) + Binary(517 - 262, 8) + "000" + Binary(1, 9);
    std::string match488 = InitialCode(271) + Binary(484 - 262, 8) + "000" + Binary(1, 9);
    std::string bits = InitialCode(0);
    for (int i = 0; i < 191; ++i) bits += match521;
    bits += match488 + InitialCode(273);
    Bytes packed = Compress(zeros);
    EXPECT_EQ(packed.size(), 650u);
    EXPECT_EQ(packed, Pack(bits));
    ExpectRoundTrip(zeros);
}

TEST_F(Compressor, IncompressibleInputUpdatesBeforeSymbol4096)
{
    // Bytes without any repeated run of four (and without zeros, the bytes of a fresh ring).
    Bytes in;
    for (uint32_t seed = 1;; ++seed) {
        in = Random(8000, seed, 1, 255);
        std::set<uint32_t> runs;
        bool repeated = false;
        for (size_t i = 0; i + 4 <= in.size() && !repeated; ++i)
            repeated =
                !runs.insert(uint32_t(in[i]) << 24 | in[i + 1] << 16 | in[i + 2] << 8 | in[i + 3])
                     .second;
        if (!repeated) break;
    }
    Bytes packed = Compress(in);
    // The first 4,095 literals in the initial code, then the update symbol in it too.
    std::string bits;
    for (int i = 0; i < 4095; ++i) bits += InitialCode(in[i]);
    bits += InitialCode(272);
    Bytes head = Pack(bits);
    size_t whole = bits.size() / 8;
    ASSERT_GT(packed.size(), whole);
    EXPECT_TRUE(std::equal(head.begin(), head.begin() + whole, packed.begin()));
    EXPECT_LT(packed.size(), in.size() * 106 / 100);
    EXPECT_GT(packed.size(), in.size());
    ExpectRoundTrip(in);
}

TEST_F(Compressor, RoundTrips)
{
    std::vector<Bytes> inputs;
    for (size_t n : {1, 2, 4, 5, 6, 9, 64, 69, 70, 200}) inputs.push_back(Random(n, 7 + n));
    inputs.push_back(Bytes(70000, 0xAB));
    Bytes all;
    for (int k = 0; k < 3; ++k)
        for (int b = 0; b < 256; ++b) all.push_back(static_cast<uint8_t>(b));
    inputs.push_back(all);
    // Text-like: words from a small vocabulary, so matches of every length class occur.
    std::mt19937 rng(11);
    const char* words[] = {"wall ",
                           "shelf ",
                           "wardrobe ",
                           "door\n",
                           "0.600 ",
                           "Dravik ",
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa "};
    std::string text;
    while (text.size() < 300000) text += words[rng() % 7];
    inputs.push_back(FromText(text));
    // Far repeats: a random block and its copy more than 64 KB later, so the ring wraps.
    Bytes repeated = Random(90000, 3);
    Bytes copy(repeated.begin() + 20000, repeated.begin() + 40000);
    repeated.insert(repeated.end(), copy.begin(), copy.end());
    inputs.push_back(repeated);
    inputs.push_back(Random(200000, 5));
    // Skewed statistics over many updates: mostly a few bytes, now and then the others.
    Bytes skewed(500000);
    for (auto& b : skewed) b = static_cast<uint8_t>(rng() % 16 ? rng() % 3 : rng() % 256);
    inputs.push_back(skewed);
    for (const Bytes& in : inputs) ExpectRoundTrip(in);
}

// A large plain buffer is kept and reused: the next block's bytes must be its own, whatever
// the kept buffer held, and a buffer freed by its owner is never taken back.
TEST_F(Compressor, KeptBuffersHoldOnlyTheirOwnBlock)
{
    Bytes first = Random(400000, 31, 0, 3);
    Bytes second = Random(300000, 32, 100, 103);
    Bytes back;
    ASSERT_TRUE(Decompress(Compress(first), static_cast<int32_t>(first.size()), &back));
    EXPECT_TRUE(back == first);
    ASSERT_TRUE(Decompress(Compress(second), static_cast<int32_t>(second.size()), &back));
    EXPECT_TRUE(back == second);
    // Larger than what is kept: a buffer of its own.
    ASSERT_TRUE(Decompress(Compress(first), static_cast<int32_t>(first.size()), &back));
    EXPECT_TRUE(back == first);
    // Taken out of its block and released by hand, then failing and succeeding decodes.
    BlockPtr b = MakeBlock(Compress(second), static_cast<int32_t>(second.size()));
    ASSERT_EQ(DecompressBlock(b.get()), 1);
    ReleaseBlockData(b->data);
    b->data = nullptr;
    Bytes packed = Compress(first);
    EXPECT_FALSE(Decompress(Bytes(packed.begin(), packed.end() - 9),
                            static_cast<int32_t>(first.size()), &back));
    ASSERT_TRUE(Decompress(packed, static_cast<int32_t>(first.size()), &back));
    EXPECT_TRUE(back == first);
}

TEST_F(Compressor, NothingToCompress)
{
    uint8_t byte = 1;
    EXPECT_EQ(CompressBlock(&byte, 0), nullptr);
    EXPECT_EQ(CompressBlock(&byte, -5), nullptr);
}

// The decoder on streams built by hand: an update as the very first symbol, copies from before
// the start, and updates that break the rules.
TEST_F(Compressor, DecodesHandBuiltStreams)
{
    // After the update only 272 has a count: the order is 272, 273, then 271 down to 0. Bit
    // counts 0,0,0,0, ten times 4, 6, 7: 'A' (place 273 - 65 = 208) sits in the 6-bit group
    // starting at place 164; the end symbol is group 1 with no index bits.
    const std::string update = "1111"
                               "00001"
                               "111111111"
                               "001"
                               "01";
    const std::string updated = InitialCode(272) + update + "1110" + Binary(208 - 164, 6) + "0001";
    Bytes back;
    ASSERT_TRUE(Decompress(Pack(updated), 1, &back));
    EXPECT_EQ(back, FromText("A"));

    // Length 4 at distance 1 before anything was written reads the zeros of a fresh ring.
    std::string zeros =
        InitialCode(256) + "000" + Binary(1, 9) + InitialCode('z') + InitialCode(273);
    ASSERT_TRUE(Decompress(Pack(zeros), 5, &back));
    EXPECT_EQ(back, (Bytes {0, 0, 0, 0, 'z'}));
    // Also into a buffer that held other bytes before.
    Bytes dirty(5, 0xEE);
    Bytes stream = Pack(zeros);
    EXPECT_EQ(DecodeBlockInto(stream.data(), int32_t(stream.size()), dirty.data(), 5), 1);
    EXPECT_EQ(dirty, (Bytes {0, 0, 0, 0, 'z'}));
    EXPECT_EQ(DecodeBlockInto(stream.data(), int32_t(stream.size()), dirty.data(), 4), 0);

    // Each damaged stream beside the same stream made good.
    const std::string end = InitialCode(273);
    const std::string x = InitialCode('x');
    struct Bad {
        const char* what;
        std::string bits, good;
        int32_t count;
    } bad[] = {
        {"distance 0", x + InitialCode(256) + "000" + Binary(0, 9) + end,
         x + InitialCode(256) + "000" + Binary(1, 9) + end, 5},
        {"place 274", x + "1111" + Binary(30, 5) + end, x + end, 1},
        {"no end symbol", x + InitialCode('y'), x + InitialCode('y') + end, 2},
        {"group of 9 bits", InitialCode(272) + "000000000" + "1" + update.substr(1), updated, 1},
        {"places beyond 528",
         InitialCode(272) + "1" + "00000000" + "1" + "1" + "1" + update.substr(4), updated, 1},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(Decompress(Pack(b.bits), b.count, &back)) << b.what;
        EXPECT_TRUE(Decompress(Pack(b.good), b.count, &back)) << b.what;
    }
}

TEST_F(Compressor, BadBlocksFail)
{
    Bytes in = FromText("the shelf, the shelf, the wardrobe and the shelf again and again");
    Bytes packed = Compress(in);
    const int32_t n = static_cast<int32_t>(in.size());
    Bytes back;
    EXPECT_FALSE(Decompress(packed, n + 1, &back)) << "more bytes than the stream holds";
    EXPECT_FALSE(Decompress(packed, n - 1, &back)) << "fewer bytes than the stream holds";
    EXPECT_FALSE(Decompress(packed, 0x7fffffff, &back)) << "a size no stream of this length makes";
    for (size_t cut = 1; cut < packed.size(); ++cut)
        EXPECT_FALSE(Decompress(Bytes(packed.begin(), packed.begin() + cut), n, &back)) << cut;
    // Cut just after an update, followed by garbage.
    Bytes big = Random(9000, 21);
    Bytes bigPacked = Compress(big);
    Bytes garbage(bigPacked.begin(), bigPacked.begin() + bigPacked.size() / 2);
    for (int i = 0; i < 64; ++i) garbage.push_back(static_cast<uint8_t>(0x5A ^ i * 37));
    EXPECT_FALSE(Decompress(garbage, static_cast<int32_t>(big.size()), &back));

    // Blocks with no compressed bytes or no plain size are left alone.
    BlockPtr empty = MakeBlock(packed, 0);
    EXPECT_EQ(DecompressBlock(empty.get()), 0);
    EXPECT_EQ(empty->count, static_cast<int32_t>(packed.size()));
    BlockPtr negative = MakeBlock(packed, n);
    negative->count = -1;
    EXPECT_EQ(DecompressBlock(negative.get()), 0);
    EXPECT_EQ(negative->count, -1);
}

TEST_F(Compressor, MaxUncompressedSizeBoundsEveryStream)
{
    // The zero input is the best case the coder can meet: 521 bytes per 27 bits.
    Bytes zeros(1 << 20, 0);
    Bytes packed = Compress(zeros);
    EXPECT_LE(int64_t(zeros.size()), MaxUncompressedSize(int64_t(packed.size())));
    EXPECT_EQ(MaxUncompressedSize(0), 0);
    EXPECT_EQ(MaxUncompressedSize(3), 2 * 521);
}

class CompressorFiles : public Compressor {
protected:
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        std::string path = (dir() / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    static Bytes Framed(const Bytes& stream, int32_t count, int32_t uncompressed)
    {
        Bytes out;
        for (int32_t v : {count, uncompressed})
            for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(uint32_t(v) >> s));
        out.insert(out.end(), stream.begin(), stream.end());
        return out;
    }
};

TEST_F(CompressorFiles, DecompressFile)
{
    Bytes in = FromText("a framed block of its own, a framed block of its own");
    Bytes packed = Compress(in);
    const int32_t count = static_cast<int32_t>(packed.size());
    const int32_t n = static_cast<int32_t>(in.size());

    BlockPtr good(DecompressFile(Write("good.3dc", Framed(packed, count, n)).c_str()));
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->count, 0);
    ASSERT_EQ(good->uncompressedCount, n);
    EXPECT_EQ(Bytes(good->data, good->data + n), in);

    struct Case {
        const char* name;
        Bytes bytes;
    } empty[] = {
        {"short.3dc", Framed(Bytes(packed.begin(), packed.end() - 1), count, n)},
        {"huge.3dc", Framed(packed, count, 0x7fffffff)},
        {"negative.3dc", Framed(packed, -count, n)},
        {"nosize.3dc", Bytes {0, 0, 0}},
        {"empty.3dc", Bytes {}},
    };
    for (const Case& c : empty) {
        BlockPtr b(DecompressFile(Write(c.name, c.bytes).c_str()));
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->count, 0) << c.name;
        EXPECT_EQ(b->uncompressedCount, 0) << c.name;
        EXPECT_EQ(b->data, nullptr) << c.name;
    }
    BlockPtr missing(DecompressFile((dir() / "missing.3dc").string().c_str()));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->data, nullptr);

    // Sizes that fit but a stream that does not decode: the block stays compressed.
    Bytes damaged = packed;
    damaged.back() ^= 0xFF;
    damaged[damaged.size() / 2] ^= 0x10;
    BlockPtr bad(DecompressFile(Write("bad.3dc", Framed(damaged, count, n + 3)).c_str()));
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->count, count);
}

}  // namespace
