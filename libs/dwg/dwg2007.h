// The paged container of DWG 2007 (AC1021): the file header kept in Reed-Solomon coded blocks,
// the system pages (page map, section map) and data pages in interleaved coded blocks, and the
// LZ77 variant of 2007 they are compressed with. The sections inside are named as in 2004.
#pragma once

#include "libs/dwg/dwg2004.h"

namespace dwg::detail {

// A stream of the 2007 variant decompressed to at most `limit` bytes (more, a match before the
// start or a stream cut short is kDamaged).
void Decompress2007(const uint8_t* src, size_t length, size_t limit, Vec<uint8_t>& out);
// The stream that gives `n` (8 or more) bytes as one literal run: its length, then the bytes in
// the order the run lays them down.
void PackLiterals2007(const uint8_t* src, size_t n, Vec<uint8_t>& out);
// A block compressed with the 2007 variant (literal runs and matches of up to 18 bytes).
void Compress2007(const uint8_t* src, size_t n, Vec<uint8_t>& out);

// The check values of 2007 pages. Both take the bytes as 16-bit units from the top of each
// 8-byte word (of a shorter end the first four so, the rest as they come) and start from the
// length, stepped twice through the C runtime's random-number formula. Crc2007 is a reflected
// 64-bit CRC (polynomial 0xAD93D23594C935A9) of the bytes a map or data page stores;
// Checksum2007 the 32-bit running sum, as of 2004 pages, of a data page's decompressed bytes.
uint64_t Crc2007(const uint8_t* data, size_t length);
uint32_t Checksum2007(const uint8_t* data, size_t length);
// The CRC of the file header's 34 values (0x110 bytes, the last one the CRC, taken as zero):
// ECMA-182's 64-bit CRC, not reflected, over the bytes in the same order, from a fixed start.
uint64_t HeaderCrc2007(const uint8_t* fields);

// The sections of a 2007 file; the plain first 0x80 bytes are read by the caller. A data page
// that does not decode is left as zeros and the container marked recovered; a damaged file
// header, page map or section map is kDamaged.
void ReadContainer2007(const uint8_t* p, size_t n, Container2004& out);

// The Reed-Solomon code of the coded blocks: 255 bytes, `parity` of them (16 or 4) after the
// data. Encode fills a block's parity from its data; Correct mends up to parity / 2 wrong bytes
// and returns how many it mended, or -1 when the block cannot be mended.
void RsEncode(uint8_t* block, int parity);
int RsCorrect(uint8_t* block, int parity);

// A 2007 file of these sections; `plain` is the file header's first 0x80 bytes (version, code
// page), completed here with the preview's address. A section not marked compressed (the
// preview) is kept plain, so that its bytes lie at the file addresses it gives; the others are
// stored in coded pages.
void WriteContainer2007(const uint8_t* plain, const Vec<SectionOut2004>& sections,
                        Vec<uint8_t>& out);

}  // namespace dwg::detail
