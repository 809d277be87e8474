// The picture library: its cosine transforms against the definition, its readers against
// ImageMagick's own decoding of the files ImageMagick (and cjpeg) wrote, every writer read back
// by our readers, and broken files refused. The files it writes are kept under
// artifacts/picture/written/, where picture_check.sh reads them with ImageMagick, tiffinfo,
// ghostscript and an LWI reader of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "libs/picture/jpeg.h"
#include "libs/picture/picture.h"

namespace fs = std::filesystem;
using picture::Picture;

namespace {

fs::path WinePath(const std::string& unixPath)
{
    return fs::path(!unixPath.empty() && unixPath[0] == '/' ? "Z:" + unixPath : unixPath);
}

const fs::path kFixtures = WinePath(ZR_PICTURE_FIXTURES);
const fs::path kArtifacts = WinePath(ZR_PICTURE_ARTIFACTS);

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A PAM file (as ImageMagick writes it) as RGBA.
bool ReadPam(const fs::path& path, Picture& out)
{
    std::string bytes = FileBytes(path);
    size_t end = bytes.find("ENDHDR\n");
    if (bytes.compare(0, 3, "P7\n") != 0 || end == std::string::npos) return false;
    unsigned width = 0, height = 0, depth = 0;
    std::string header = bytes.substr(0, end);
    sscanf(header.c_str() + header.find("WIDTH"), "WIDTH %u", &width);
    sscanf(header.c_str() + header.find("HEIGHT"), "HEIGHT %u", &height);
    sscanf(header.c_str() + header.find("DEPTH"), "DEPTH %u", &depth);
    size_t at = end + 7;
    if (!width || !height || depth < 1 || depth > 4 ||
        bytes.size() < at + size_t(width) * height * depth)
        return false;
    out.width = width, out.height = height, out.channels = 4;
    out.pixels.resize(size_t(width) * height * 4);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        const uint8_t* s = reinterpret_cast<const uint8_t*>(&bytes[at + i * depth]);
        uint8_t* d = &out.pixels[i * 4];
        bool grey = depth <= 2;
        d[0] = s[0], d[1] = grey ? s[0] : s[1], d[2] = grey ? s[0] : s[2];
        d[3] = depth == 2 ? s[1] : depth == 4 ? s[3] : 255;
    }
    return true;
}

Picture ToRgba(const Picture& p)
{
    Picture out;
    out.width = p.width, out.height = p.height, out.channels = 4;
    out.pixels.resize(size_t(p.width) * p.height * 4);
    for (size_t i = 0; i < size_t(p.width) * p.height; ++i) {
        const uint8_t* s = &p.pixels[i * p.channels];
        uint8_t* d = &out.pixels[i * 4];
        d[0] = s[0], d[1] = p.channels == 1 ? s[0] : s[1], d[2] = p.channels == 1 ? s[0] : s[2];
        d[3] = p.channels == 4 ? s[3] : 255;
    }
    return out;
}

struct Difference {
    double rmse = 0;
    int largest = 0;
};

Difference Compare(const Picture& a, const Picture& b)
{
    Difference d;
    Picture x = ToRgba(a), y = ToRgba(b);
    if (x.width != y.width || x.height != y.height) return {1e9, 255};
    double sum = 0;
    for (size_t i = 0; i < x.pixels.size(); ++i) {
        int e = std::abs(int(x.pixels[i]) - int(y.pixels[i]));
        sum += double(e) * e;
        d.largest = std::max(d.largest, e);
    }
    d.rmse = std::sqrt(sum / double(x.pixels.size()));
    return d;
}

// A picture with smooth areas, sharp edges and fine detail, the same on every run.
Picture Sample(uint32_t width, uint32_t height, uint32_t channels)
{
    Picture p;
    p.width = width, p.height = height, p.channels = channels;
    p.pixels.resize(size_t(width) * height * channels);
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            seed = seed * 1103515245 + 12345;
            uint8_t* px = p.Row(y) + size_t(x) * channels;
            uint8_t noise = uint8_t((seed >> 16) & 15);
            bool square = (x / 16 + y / 16) % 2 == 0;
            uint8_t v[4] = {uint8_t(x * 255 / width), uint8_t(y * 255 / height),
                            uint8_t(square ? 200 + noise : 40 + noise), uint8_t((x + y) * 3)};
            if (channels == 1) px[0] = uint8_t((v[0] + v[1] + v[2]) / 3);
            for (uint32_t c = 0; channels > 1 && c < channels; ++c) px[c] = v[c];
        }
    return p;
}

}  // namespace

// The fast transforms give what the definition gives.
TEST(PictureDct, TransformsFollowTheDefinition)
{
    uint32_t seed = 1;
    auto next = [&] {
        seed = seed * 1103515245 + 12345;
        return int((seed >> 16) & 0x7FFF);
    };
    for (int round = 0; round < 50; ++round) {
        double samples[64], reference[64];
        float block[64];
        for (int k = 0; k < 64; ++k) samples[k] = block[k] = float(next() % 256 - 128);
        picture::jpeg::ReferenceForwardDct(samples, reference);
        picture::jpeg::ForwardDct(block);
        for (int k = 0; k < 64; ++k) {
            double scale = picture::jpeg::kAan[k / 8] * picture::jpeg::kAan[k % 8] * 8;
            EXPECT_NEAR(block[k] / scale, reference[k], 1e-3) << "coefficient " << k;
        }
        // Back again: sparse coefficients as a coder leaves them.
        double coefficients[64] = {}, expected[64];
        for (int k = 0; k < 64; ++k)
            if (k < 10 || next() % 5 == 0) coefficients[k] = next() % 200 - 100;
        coefficients[0] = next() % 1000 - 500;
        picture::jpeg::ReferenceInverseDct(coefficients, expected);
        for (int k = 0; k < 64; ++k)
            block[k] = float(coefficients[k] * picture::jpeg::kAan[k / 8] *
                             picture::jpeg::kAan[k % 8] / 8);
        uint8_t out[64];
        picture::jpeg::InverseDct(block, out, 8);
        for (int k = 0; k < 64; ++k) {
            double want = std::min(255.0, std::max(0.0, std::round(expected[k] + 128)));
            EXPECT_NEAR(out[k], want, 1) << "sample " << k;
        }
    }
}

// Every kind of file the readers take, as other programs write it, reads as ImageMagick reads it:
// the lossless ones exactly (bit fields and 16-bit samples within their rounding), the JPEGs
// within the rounding of two different decoders.
TEST(PictureReaders, ReadWhatImageMagickReads)
{
    struct Case {
        const char* name;
        uint32_t channels;
        int largest;  // per sample
        double rmse;
    } cases[] = {
        {"b420.jpg", 3, 12, 1.2},    {"b422.jpg", 3, 12, 1.2},  {"b444.jpg", 3, 8, 1.0},
        {"p420.jpg", 3, 12, 1.2},    {"p444.jpg", 3, 8, 1.0},   {"grey.jpg", 1, 4, 0.8},
        {"pgrey.jpg", 1, 4, 0.8},    {"rst.jpg", 3, 12, 1.2},   {"prst.jpg", 3, 12, 1.2},
        {"plain.tga", 3, 0, 0},      {"rle.tga", 3, 0, 0},      {"grey-rle.tga", 1, 0, 0},
        {"rgba.tga", 4, 0, 0},       {"mapped.tga", 3, 0, 0},   {"none.tif", 3, 0, 0},
        {"packbits.tif", 3, 0, 0},   {"lzw.tif", 3, 0, 0},      {"zip.tif", 3, 0, 0},
        {"zip-pred16.tif", 3, 0, 0}, {"grey-lzw.tif", 1, 0, 0}, {"pal4.tif", 3, 0, 0},
        {"pal8.tif", 3, 0, 0},       {"mono.bmp", 3, 0, 0},     {"pal4.bmp", 3, 0, 0},
        {"pal8.bmp", 3, 0, 0},       {"rle8.bmp", 3, 0, 0},     {"rgb565.bmp", 3, 1, 0.6},
        {"rgb24.bmp", 3, 0, 0},      {"rgba.bmp", 4, 0, 0},
    };
    for (const Case& c : cases) {
        Picture ours, theirs;
        std::string why;
        ASSERT_TRUE(picture::ReadPictureFile((kFixtures / c.name).string(), ours, &why))
            << c.name << ": " << why;
        ASSERT_TRUE(ReadPam(kFixtures / (std::string(c.name) + ".pam"), theirs)) << c.name;
        EXPECT_EQ(ours.channels, c.channels) << c.name;
        Difference d = Compare(ours, theirs);
        EXPECT_LE(d.largest, c.largest) << c.name;
        EXPECT_LE(d.rmse, c.rmse) << c.name;
    }
}

// What each writer writes, its own reader reads back: the lossless formats exactly, in grey,
// colour and with alpha, at sizes that are no multiple of anything.
TEST(PictureWriters, LosslessFormatsReadBackExactly)
{
    using Writer = bool (*)(const Picture&, std::string&);
    struct Format {
        const char* name;
        Writer write;
        bool keepsGrey, keepsAlpha;
    } formats[] = {
        {"bmp", [](const Picture& p, std::string& o) { return picture::WriteBmp(p, o); }, false,
         false},
        {"tga", [](const Picture& p, std::string& o) { return picture::WriteTga(p, false, o); },
         true, true},
        {"rle.tga", [](const Picture& p, std::string& o) { return picture::WriteTga(p, true, o); },
         true, true},
        {"tif", [](const Picture& p, std::string& o) { return picture::WriteTiff(p, false, o); },
         true, true},
        {"zip.tif", [](const Picture& p, std::string& o) { return picture::WriteTiff(p, true, o); },
         true, true},
        {"lwi", [](const Picture& p, std::string& o) { return picture::WriteLwi(p, o); }, true,
         true},
    };
    for (const Format& f : formats)
        for (uint32_t channels : {1u, 3u, 4u}) {
            Picture p = Sample(67, 29, channels), back;
            std::string bytes, why;
            ASSERT_TRUE(f.write(p, bytes)) << f.name;
            ASSERT_TRUE(picture::ReadPicture(bytes, back, &why)) << f.name << ": " << why;
            uint32_t expected = channels == 1                    ? (f.keepsGrey ? 1 : 3)
                                : channels == 4 && !f.keepsAlpha ? 3
                                                                 : channels;
            EXPECT_EQ(back.channels, expected) << f.name << " " << channels;
            Picture reference = p;
            if (!f.keepsAlpha && channels == 4) {
                reference = ToRgba(p);
                for (size_t i = 3; i < reference.pixels.size(); i += 4) reference.pixels[i] = 255;
            }
            EXPECT_EQ(Compare(back, reference).largest, 0) << f.name << " " << channels;
        }
}

// The JPEG writer's quality: a better quality gives a larger file closer to the picture; grey
// stays one channel; every quality reads back.
TEST(PictureWriters, JpegQualityTradesSizeForFidelity)
{
    Picture p = Sample(161, 97, 3);
    size_t lastSize = 0;
    double lastError = 1e9;
    for (int quality : {10, 50, 75, 89, 90, 100}) {
        std::string bytes, why;
        ASSERT_TRUE(picture::WriteJpeg(p, quality, bytes));
        Picture back;
        ASSERT_TRUE(picture::ReadJpeg(bytes, back, &why)) << quality << ": " << why;
        double error = Compare(back, p).rmse;
        EXPECT_GT(bytes.size(), lastSize) << quality;
        EXPECT_LT(error, lastError) << quality;
        lastSize = bytes.size(), lastError = error;
    }
    EXPECT_LT(lastError, 2.0);
    Picture grey = Sample(50, 40, 1), back;
    std::string bytes, why;
    ASSERT_TRUE(picture::WriteJpeg(grey, 80, bytes));
    ASSERT_TRUE(picture::ReadJpeg(bytes, back, &why)) << why;
    EXPECT_EQ(back.channels, 1u);
    EXPECT_LT(Compare(back, grey).rmse, 4.0);
}

// A cut file is refused, wherever it is cut: the formats that say how long their data is (LWI,
// BMP, JPEG) at every length, TGA and TIFF within their pixel data.
TEST(PictureReaders, CutFilesAreRefused)
{
    Picture p = Sample(23, 11, 3);
    struct Case {
        const char* name;
        std::string bytes;
        size_t from;  // the first length that must be refused
    };
    std::string lwi, bmp, jpeg, tga, tiff;
    picture::WriteLwi(p, lwi);
    picture::WriteBmp(p, bmp);
    picture::WriteJpeg(p, 75, jpeg);
    picture::WriteTga(p, true, tga);
    picture::WriteTiff(p, true, tiff);
    Case cases[] = {
        {"lwi", lwi, 0},   {"bmp", bmp, 0},
        {"jpeg", jpeg, 0}, {"tga", tga.substr(0, tga.size() - 26), 0},  // without its footer
        {"tiff", tiff, 0},
    };
    for (const Case& c : cases) {
        Picture back;
        std::string why;
        EXPECT_TRUE(picture::ReadPicture(c.bytes, back, &why)) << c.name << ": " << why;
        for (size_t cut = c.from; cut < c.bytes.size(); ++cut) {
            // TIFF's directory comes last: any cut loses some of it.
            EXPECT_FALSE(picture::ReadPicture(c.bytes.substr(0, cut), back, &why))
                << c.name << " cut at " << cut << " of " << c.bytes.size();
        }
    }
}

// A header that claims more pixels than its data can give is refused before anything is
// allocated for them (the mutation test counts the allocations).
TEST(PictureReaders, HugeClaimsAreRefused)
{
    Picture p = Sample(8, 8, 3), back;
    std::string why;
    // The bytes with a number of `size` bytes put at `at`.
    auto grown = [](std::string bytes, size_t at, int size, uint32_t value, bool little = true) {
        std::string word;
        for (int i = 0; i < size; ++i)
            word += char((value >> (8 * (little ? i : size - 1 - i))) & 255);
        return bytes.replace(at, size_t(size), word);
    };
    std::string lwi, tga, bmp, jpeg;
    picture::WriteLwi(p, lwi);
    picture::WriteTga(p, true, tga);
    picture::WriteBmp(p, bmp);
    picture::WriteJpeg(p, 75, jpeg);
    size_t frame = jpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"lwi", grown(grown(lwi, 8, 4, 60000), 12, 4, 60000), "picture too large"},
        {"lwi", grown(grown(lwi, 8, 4, 6000), 12, 4, 6000), "picture data cut short"},
        {"tga", grown(grown(tga, 12, 2, 60000), 14, 2, 60000), "picture too large"},
        {"tga", grown(grown(tga, 12, 2, 6000), 14, 2, 6000), "picture data cut short"},
        {"bmp", grown(grown(bmp, 18, 4, 6000), 22, 4, 6000), "BMP pixel data cut short"},
        {"jpeg", grown(grown(jpeg, frame + 5, 2, 6000, false), frame + 7, 2, 6000, false),
         "picture data cut short"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(picture::ReadPicture(c.bytes, back, &why)) << c.name;
        EXPECT_EQ(why, c.reason) << c.name;
    }
}

// Kinds that ImageMagick does not write: a BMP of RLE4 with a delta and an early end, a TGA
// whose run packets cross rows, from the top right-hand corner, and one from the bottom left.
TEST(PictureReaders, RleCornersOfBmpAndTga)
{
    std::string bmp = "BM";
    auto le = [&](std::string& s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s += char((v >> (8 * i)) & 255);
    };
    // 5 x 3, 4 bits, palette black, red, green.
    const std::string pixels("\x03\x12"          // bottom row: 1 2 1
                             "\x00\x02\x01\x01"  // delta: right 1, up 1 (to x 4, y 1)
                             "\x01\x20"          // one pixel 2 at (4, 1)
                             "\x00\x00"          // end of line
                             "\x00\x03\x21\x20"  // absolute: 2 1 2, padded to a word
                             "\x00\x01",         // end of picture
                             16);
    le(bmp, 14 + 40 + 12 + uint32_t(pixels.size()), 4), le(bmp, 0, 4), le(bmp, 14 + 40 + 12, 4);
    le(bmp, 40, 4), le(bmp, 5, 4), le(bmp, 3, 4), le(bmp, 1, 2), le(bmp, 4, 2), le(bmp, 2, 4);
    le(bmp, uint32_t(pixels.size()), 4), le(bmp, 0, 4), le(bmp, 0, 4), le(bmp, 3, 4), le(bmp, 0, 4);
    bmp += std::string("\0\0\0\0\0\0\xFF\0\0\xFF\0\0", 12);
    bmp += pixels;
    Picture back;
    std::string why;
    ASSERT_TRUE(picture::ReadBmp(bmp, back, &why)) << why;
    const char* expected[3] = {"21200", "00002", "12100"};  // top row first
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 5; ++x) {
            const uint8_t* px = back.Row(y) + 3 * x;
            int colour = px[0] == 255 ? 1 : px[1] == 255 ? 2 : 0;
            EXPECT_EQ(colour, expected[y][x] - '0') << x << ", " << y;
        }

    // 3 x 2 grey, origin top right: one run of 4 over the row's end, then 2 raw pixels.
    std::string tga(18, '\0');
    tga[2] = 11, tga[12] = 3, tga[14] = 2, tga[16] = 8, tga[17] = 0x30;
    tga += std::string("\x83\x10\x01\x20\x30", 5);
    ASSERT_TRUE(picture::ReadTga(tga, back, &why)) << why;
    ASSERT_EQ(back.channels, 1u);
    EXPECT_EQ(std::string(back.pixels.begin(), back.pixels.end()),
              std::string("\x10\x10\x10\x30\x20\x10", 6));
    // 2 x 2 plain grey from the bottom-left corner, the default: the bottom row comes first.
    tga[2] = 3, tga[12] = 2, tga[17] = 0;
    tga.replace(18, std::string::npos, "\x01\x02\x03\x04");
    ASSERT_TRUE(picture::ReadTga(tga, back, &why)) << why;
    EXPECT_EQ(std::string(back.pixels.begin(), back.pixels.end()), "\x03\x04\x01\x02");
}

// The files the writers make, kept for picture_check.sh and for a person to look at.
TEST(PictureWriters, KeepWrittenFilesForOtherReaders)
{
    const fs::path folder = kArtifacts / "picture" / "written";
    fs::remove_all(folder);
    Picture rgb = Sample(203, 117, 3), grey = Sample(64, 48, 1);
    std::string pam = "P7\nWIDTH 203\nHEIGHT 117\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
    pam.append(rgb.pixels.begin(), rgb.pixels.end());
    WriteFile(folder / "source.pam", pam);
    struct Out {
        const char* name;
        bool (*write)(const Picture&, std::string&);
    } outs[] = {
        {"picture.bmp", [](const Picture& p, std::string& o) { return picture::WriteBmp(p, o); }},
        {"picture.tga",
         [](const Picture& p, std::string& o) { return picture::WriteTga(p, false, o); }},
        {"picture-rle.tga",
         [](const Picture& p, std::string& o) { return picture::WriteTga(p, true, o); }},
        {"picture.jpg",
         [](const Picture& p, std::string& o) { return picture::WriteJpeg(p, 90, o); }},
        {"picture.tif",
         [](const Picture& p, std::string& o) { return picture::WriteTiff(p, false, o); }},
        {"picture-deflate.tif",
         [](const Picture& p, std::string& o) { return picture::WriteTiff(p, true, o); }},
        {"picture.lwi", [](const Picture& p, std::string& o) { return picture::WriteLwi(p, o); }},
        {"picture.ps", [](const Picture& p,
                          std::string& o) { return picture::WritePostScript(p, "picture", o); }},
    };
    for (const Out& o : outs) {
        std::string bytes;
        ASSERT_TRUE(o.write(rgb, bytes)) << o.name;
        WriteFile(folder / o.name, bytes);
    }
    std::string bytes;
    ASSERT_TRUE(picture::WriteJpeg(grey, 80, bytes));
    WriteFile(folder / "grey.jpg", bytes);
}
