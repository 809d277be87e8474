// A PNG file of 0x00RRGGBB pixels (rows top to bottom), stored without compression: for the
// pictures a test keeps for a person to look at.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace pngout {

// Returns the running value without the final inversion, so it can be passed back in as crc to
// continue over more data. Chunk applies the inversion.
inline uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu)
{
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

// Highest byte first, as PNG wants: 0x01020304 is appended as 01 02 03 04. The shift must be
// signed, or the loop would never end.
inline void Be32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// The length counts the data alone, while the checksum covers the four type letters as well.
inline void Chunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data)
{
    Be32(file, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    file.insert(file.end(), body.begin(), body.end());
    Be32(file, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

inline bool Save(const std::string& path, int width, int height, const uint32_t* pixels)
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with filter type 0, meaning unfiltered, so a row of 2 pixels takes 7
        // bytes.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
            raw.push_back(uint8_t(p >> 16));
            raw.push_back(uint8_t(p >> 8));
            raw.push_back(uint8_t(p));
        }
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    // Adler-32 sums over the raw rows only, not over the block headers added below.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds at most 65535 bytes, so 70000 bytes become blocks of 65535 and 4465.
    // With no rows, the pos == 0 test still writes one empty final block, and the break then ends
    // the loop.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        z.push_back(pos + n >= raw.size() ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        // The length is followed by its complement, both low byte first, unlike the big-endian PNG
        // fields.
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
        if (n == 0) break;
    }
    Be32(z, (b << 16) | a);
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Be32(header, uint32_t(width));
    Be32(header, uint32_t(height));
    // Eight bits per sample, colour type 2 (RGB without alpha), then default compression and
    // filtering, and no interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", z);
    Chunk(file, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return bool(out);
}

}  // namespace pngout
