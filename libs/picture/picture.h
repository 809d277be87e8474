// The picture library: readers and writers of the picture files the program and its rendering kit
// exchange, with our own coding throughout (zlib is the only outside code). Readers take files
// from anywhere: every size, count and offset is checked against the bytes there before it is
// used, a picture is never allocated larger than its data can fill, and a damaged file gives a
// reason, never a crash or a hang.
//
// Read:  BMP (1, 4, 8, 16, 24, 32 bits; RLE4, RLE8, bit fields), TGA (colour-mapped, true colour,
//        grey; plain and RLE), JPEG (baseline and progressive Huffman coding; grey, YCbCr at any
//        whole sampling ratio, RGB, CMYK; restart markers), TIFF (strips; none, PackBits, LZW,
//        Deflate; grey, RGB, palette, with alpha; 1 to 16 bits), LWI (doc/lwi.md).
// Write: BMP (24 bits), TGA (plain or RLE), JPEG (baseline with a quality), TIFF (none or
//        Deflate), LWI, and a PostScript page that holds the picture.
// Not read: arithmetic-coded, lossless or hierarchical JPEG, 12-bit JPEG, tiled or planar TIFF,
//        JPEG-in-TIFF, BMPs that hold a JPEG or PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace picture {

// Rows from the top, `channels` bytes a pixel: 1 grey, 3 red, green, blue, 4 and alpha.
struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t channels = 3;
    std::vector<uint8_t> pixels;

    size_t RowBytes() const { return size_t(width) * channels; }
    uint8_t* Row(uint32_t y) { return pixels.data() + size_t(y) * RowBytes(); }
    const uint8_t* Row(uint32_t y) const { return pixels.data() + size_t(y) * RowBytes(); }
};

// The largest picture taken: larger ones are refused before anything is allocated.
constexpr uint32_t kMaxSide = 65535;
constexpr uint64_t kMaxPixels = uint64_t(64) << 20;

struct Bytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
    Bytes() = default;
    Bytes(const uint8_t* d, size_t n) : data(d), size(n) { }
    Bytes(const std::string& s) : data(reinterpret_cast<const uint8_t*>(s.data())), size(s.size())
    {
    }
    Bytes(const std::vector<uint8_t>& v) : data(v.data()), size(v.size()) { }
};

enum class Format {
    Unknown,
    Bmp,
    Tga,
    Jpeg,
    Tiff,
    Lwi
};

// The format by the file's first bytes; TGA, which has none, by its header's plausibility.
Format DetectFormat(Bytes bytes);
const char* FormatName(Format format);

// Every reader: true with the picture, or false with a reason in *error (when given).
bool ReadPicture(Bytes bytes, Picture& out, std::string* error);
bool ReadPictureFile(const std::string& path, Picture& out, std::string* error);
bool ReadBmp(Bytes bytes, Picture& out, std::string* error);
bool ReadTga(Bytes bytes, Picture& out, std::string* error);
bool ReadJpeg(Bytes bytes, Picture& out, std::string* error);
bool ReadTiff(Bytes bytes, Picture& out, std::string* error);
bool ReadLwi(Bytes bytes, Picture& out, std::string* error);

// A JPEG file checked whole without decoding it: its frame, every segment inside the file, at
// least one scan, and each scan's coded data running on to the end marker. For writers that
// embed the file as it is (PDF).
struct JpegInfo {
    uint32_t width = 0, height = 0;
    uint32_t components = 0;
    bool progressive = false;
    bool adobe = false;  // an Adobe segment: its CMYK is stored inverted
};
bool CheckJpeg(Bytes bytes, JpegInfo* info, std::string* error);

// Writers append the file to `out`; false (and nothing appended) for a picture without pixels.
// Alpha is kept by TGA, TIFF and LWI and dropped by the others; grey stays grey in JPEG, TIFF and
// LWI.
bool WriteBmp(const Picture& picture, std::string& out);
bool WriteTga(const Picture& picture, bool rle, std::string& out);
// quality 1 (smallest) to 100 (best); from 90 up the colours keep full resolution (4:4:4),
// below that they take one sample per 2 x 2 pixels (4:2:0).
bool WriteJpeg(const Picture& picture, int quality, std::string& out);
bool WriteTiff(const Picture& picture, bool deflate, std::string& out);
bool WriteLwi(const Picture& picture, std::string& out);
// One A4 page (PostScript level 3) with the picture fitted inside 36-point margins and centred.
bool WritePostScript(const Picture& picture, const std::string& title, std::string& out);

}  // namespace picture
