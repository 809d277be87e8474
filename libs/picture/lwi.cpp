// LWI, the rendering kit's own picture file (doc/lwi.md): a 32-byte header and the rows packed
// with zlib, each row less its left neighbour's pixel, checked by a CRC-32 of the pixels.
#include <zlib.h>

#include <cstring>

#include "libs/picture/bytes.h"

namespace picture {

namespace {

// Stores pictures losslessly and reads them back. WriteLwi replaces each byte by its difference
// from the same channel one pixel to the left, deflates the rows and puts a fixed header in front;
// ReadLwi checks the header, inflates, and adds the differences up again. PixelCrc runs over the
// plain pixels on both sides, so it covers the packing and the row filter together.
constexpr uint32_t kHeaderBytes = 32;
constexpr uint32_t kVersion = 1;

uint32_t PixelCrc(const Picture& p)
{
    uLong crc = crc32(0, Z_NULL, 0);
    const uint8_t* at = p.pixels.data();
    size_t left = p.pixels.size();
    while (left) {
        // zlib takes a 32-bit length, so larger data goes through in steps of 1 GB with the CRC
        // carried on.
        uInt n = uInt(left < (1u << 30) ? left : (1u << 30));
        crc = crc32(crc, at, n);
        at += n, left -= n;
    }
    return uint32_t(crc);
}

}  // namespace

// Checks sizes before allocating. A failure after Allocate leaves `out` already changed, so
// callers should use it just on success.
bool ReadLwi(Bytes bytes, Picture& out, std::string* error)
{
    Reader r {bytes};
    if (bytes.size < 8 || memcmp(bytes.data, "LWI\x1A", 4) != 0)
        return Fail(error, "not an LWI file");
    uint32_t version = r.U16(4), headerBytes = r.U16(6);
    if (version != kVersion) return Fail(error, "LWI version not supported");
    // A header longer than 32 bytes is accepted: the packed data is found by headerBytes, and the
    // extra bytes are skipped.
    if (headerBytes < kHeaderBytes || !r.Has(0, headerBytes))
        return Fail(error, "LWI header cut short");
    uint32_t width = r.U32(8), height = r.U32(12), channels = r.U8(16), bits = r.U8(17);
    uint32_t filter = r.U8(18), packedBytes = r.U32(20), crc = r.U32(24);
    if (channels != 1 && channels != 3 && channels != 4)
        return Fail(error, "LWI channels not supported");
    if (bits != 8) return Fail(error, "LWI depth not supported");
    if (filter > 1) return Fail(error, "LWI row filter not supported");
    if (!r.Has(headerBytes, packedBytes)) return Fail(error, "LWI data cut short");
    // Deflate gives at most 1032 bytes for one.
    if (const char* why = CheckPictureSize(width, height, packedBytes, 1032 / channels))
        return Fail(error, why);
    Allocate(out, width, height, channels);
    if (!InflateExact(Bytes(bytes.data + headerBytes, packedBytes), out.pixels.data(),
                      out.pixels.size()))
        return Fail(error, "damaged LWI data");
    if (filter == 1) {
        const size_t rowBytes = out.RowBytes();
        for (uint32_t y = 0; y < height; ++y) {
            uint8_t* row = out.Row(y);
            // Runs left to right, since each byte needs its left neighbour already restored. Sums
            // wrap at 256: 251 after a 10 gives 5.
            for (size_t i = channels; i < rowBytes; ++i)
                row[i] = uint8_t(row[i] + row[i - channels]);
        }
    }
    if (PixelCrc(out) != crc) return Fail(error, "damaged LWI data");
    return true;
}

bool WriteLwi(const Picture& p, std::string& out)
{
    if (!HasPixels(p)) return false;
    std::vector<uint8_t> rows(p.pixels);
    const size_t rowBytes = p.RowBytes();
    for (uint32_t y = 0; y < p.height; ++y) {
        uint8_t* row = rows.data() + rowBytes * y;
        // Runs right to left so the neighbour subtracted is still the original: grey 10, 12, 15
        // becomes 10, 2, 3. The first pixel stays as it is.
        for (size_t i = rowBytes; i-- > p.channels;) row[i] = uint8_t(row[i] - row[i - p.channels]);
    }
    std::string packed;
    // Packing comes before the first append, so a failure leaves `out` untouched.
    if (!DeflateAppend(rows.data(), rows.size(), packed) || packed.size() > 0xFFFFFFFFu)
        return false;
    out.append("LWI\x1A", 4);
    PutLE(out, kVersion, 2);
    PutLE(out, kHeaderBytes, 2);
    PutLE(out, p.width, 4);
    PutLE(out, p.height, 4);
    out += char(p.channels);
    out += char(8);
    out += char(1);  // each row less its left neighbour
    out += char(0);
    PutLE(out, uint32_t(packed.size()), 4);
    PutLE(out, PixelCrc(p), 4);
    // Four zero bytes bring the header to the 32 bytes announced in kHeaderBytes.
    PutLE(out, 0, 4);
    out += packed;
    return true;
}

}  // namespace picture
