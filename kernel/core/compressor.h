// The block compressor: one byte buffer into one self-contained compressed stream and back.
// A dictionary coder over a 64 KB history whose literals, match lengths and control codes go
// through an adaptive group code rebuilt from symbol counts every 4,096 symbols. Every block
// starts from the same initial state, so a stream depends on nothing outside itself.
//
// Stored blocks (drawing files, archives, ".3dc" files) are framed as the compressed size and
// the uncompressed size (32-bit, most significant byte first) followed by the compressed bytes.
#pragma once

#include <cstdint>

struct CompressedBlock {
    int32_t count;              // compressed bytes in data; 0 once data holds the plain bytes
    int32_t uncompressedCount;  // length of the plain bytes
    uint8_t* data;  // malloc'ed; released through FreeCompressedBlock or ReleaseBlockData
};

// A new block (malloc'ed record and data) holding the compressed bytes; null for a length of
// 0 or less or when memory cannot be had.
CompressedBlock* CompressBlock(const void* bytes, int32_t length);
// Replaces the compressed bytes by the plain ones: 1 on success (count is then 0). Fails, and
// leaves the block unchanged, unless the stream decodes cleanly to exactly uncompressedCount
// bytes. A block with count or uncompressedCount of 0 or less is left alone (answer 0).
int DecompressBlock(CompressedBlock* block);
// Decodes count compressed bytes into out: 1 when the stream ends cleanly having written
// exactly outCount bytes. Matches are copied in words, so up to 15 bytes past what was written
// may change too, never past outCount.
int DecodeBlockInto(const uint8_t* data, int32_t count, uint8_t* out, int32_t outCount);
// Reads a framed block from a file of its own and decompresses it. Never null: a file that
// cannot be opened, or whose sizes do not fit its length, gives a block with count 0,
// uncompressedCount 0 and no data; a block that does not decode keeps count > 0.
CompressedBlock* DecompressFile(const char* path);
// Frees the data and the record (null is fine). The plain bytes' buffer of the latest
// DecompressBlock, when large, is kept for the next one instead: memory written once is far
// cheaper to write again than fresh memory (every new page is a fault, under Wine a costly one).
void FreeCompressedBlock(CompressedBlock* block);
// Frees a data buffer taken out of a block, or keeps it as FreeCompressedBlock does.
void ReleaseBlockData(uint8_t* data);
// Frees the kept buffer.
void ReleaseCompressorMemory();
void DumpCompressedBlock(const CompressedBlock* block);

// The most plain bytes a stream of count compressed bytes can produce: every match takes at
// least 24 bits for at most 521 bytes. Readers check stored sizes against it before allocating.
int64_t MaxUncompressedSize(int64_t count);

// The current ACad3 drawing model (none at start); unrelated to compression, kept here.
void* GetCurrentAcadModel();
void PutCurrentAcadModel(void* model);
