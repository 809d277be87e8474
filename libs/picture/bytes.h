// What the readers and writers share: bounded reads of little- and big-endian words, the size
// check made before a picture is allocated, and the writers' word output.
#pragma once

#include <cstdint>
#include <string>

#include "libs/picture/picture.h"

namespace picture {

// Reads words at offsets; a read past the end answers 0 and clears ok for good.
struct Reader {
    Bytes b;
    bool little = true;
    bool ok = true;

    bool Has(uint64_t at, uint64_t n) const { return at <= b.size && n <= b.size - at; }
    uint32_t U(uint64_t at, int n)
    {
        if (!Has(at, uint64_t(n))) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            int k = little ? n - 1 - i : i;
            v = (v << 8) | b.data[at + uint64_t(k)];
        }
        return v;
    }
    uint32_t U8(uint64_t at) { return U(at, 1); }
    uint32_t U16(uint64_t at) { return U(at, 2); }
    uint32_t U32(uint64_t at) { return U(at, 4); }
};

inline bool Fail(std::string* error, const char* why)
{
    if (error) *error = why;
    return false;
}

// A picture of this size may be allocated: its sides within kMaxSide, its pixels within
// kMaxPixels, and (for a packed format) no more pixels than `maxPixelsPerByte` times the bytes
// of packed data could give. Answers the reason when it may not.
inline const char* CheckPictureSize(uint64_t width, uint64_t height, uint64_t packedBytes,
                                    uint64_t maxPixelsPerByte)
{
    if (width == 0 || height == 0) return "picture has no pixels";
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return "picture too large";
    if (maxPixelsPerByte && width * height > (packedBytes + 64) * maxPixelsPerByte)
        return "picture data cut short";
    return nullptr;
}

inline bool Allocate(Picture& p, uint32_t width, uint32_t height, uint32_t channels)
{
    p.width = width;
    p.height = height;
    p.channels = channels;
    p.pixels.assign(size_t(width) * height * channels, 0);
    return true;
}

inline void PutLE(std::string& out, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i) out += char((v >> (8 * i)) & 255);
}

inline void PutBE(std::string& out, uint32_t v, int n)
{
    for (int i = n - 1; i >= 0; --i) out += char((v >> (8 * i)) & 255);
}

inline bool HasPixels(const Picture& p)
{
    return p.width && p.height && (p.channels == 1 || p.channels == 3 || p.channels == 4) &&
           p.pixels.size() == size_t(p.width) * p.height * p.channels;
}

// Red, green and blue of a pixel of any channel count.
inline void Rgb(const Picture& p, const uint8_t* px, uint8_t rgb[3])
{
    if (p.channels == 1) {
        rgb[0] = rgb[1] = rgb[2] = px[0];
    } else {
        rgb[0] = px[0], rgb[1] = px[1], rgb[2] = px[2];
    }
}

// Inflates exactly `size` bytes from zlib data: false when the data is damaged or gives fewer.
bool InflateExact(Bytes packed, uint8_t* out, size_t size, bool zlibHeader = true);
// Deflates with zlib's header (level 6).
bool DeflateAppend(const uint8_t* data, size_t size, std::string& out);

}  // namespace picture
