// The paged container of DWG 2004 (AC1018): the file header with its encrypted part, the
// system pages (page map, section map), the data pages with their checksums and the LZ77
// variant they are compressed with. The sections inside hold what R2000 keeps at its locators.
#pragma once

#include "libs/dwg/codec.h"

namespace dwg::detail {

// The checksum of a page (two running sums modulo 0xFFF1).
uint32_t PageChecksum(uint32_t seed, const uint8_t* data, size_t length);
uint32_t Crc32(const uint8_t* data, size_t length);

// The LZ77 variant: a stream decompressed to at most `limit` bytes (more, an offset before the
// start or a stream without its end is kDamaged), and the compression of a block.
void Decompress2004(const uint8_t* src, size_t length, size_t limit, Vec<uint8_t>& out);
void Compress2004(const uint8_t* src, size_t length, Vec<uint8_t>& out);

struct Section2004 {
    Str name;
    Vec<uint8_t> data;
};

struct Container2004 {
    Vec<Section2004> sections;
    bool recovered = false;  // a page was damaged and left empty, or a checksum was wrong
    int mended = 0;          // bytes of coded pages (2007) put right by their parity
    const Vec<uint8_t>* Find(const char* name) const;
};

// The sections of a 2004 file; the file header's plain part (0x80 bytes) is read by the caller.
void ReadContainer2004(const uint8_t* p, size_t n, Container2004& out);

struct SectionOut2004 {
    const char* name;
    const Vec<uint8_t>* data;
    bool compressed;
};
// A 2004 file of these sections; `plain` is the file header's first 0x80 bytes (version,
// code page), completed here with the preview's and the summary's addresses.
void WriteContainer2004(const uint8_t* plain, const Vec<SectionOut2004>& sections,
                        Vec<uint8_t>& out);

}  // namespace dwg::detail
