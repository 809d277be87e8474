// Block compressor benchmarks (not tests): compression and decompression of 8 MB of
// drawing-like data (records of numbers, names and runs), the median of several runs. Prints
// each throughput with its target.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "kernel/core/compressor.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Object records: a tag, a class name, coordinates that repeat in part, a text now and then.
std::vector<uint8_t> DrawingLike(size_t size)
{
    static const char* names[] = {"StdCommon:Wall", "Dravik:Shelf", "Dravik:Wardrobe",
                                  "StdCommon:Door", "StdCommon:Text"};
    std::mt19937 rng(42);
    std::vector<uint8_t> out;
    while (out.size() < size) {
        out.push_back(2);
        const char* name = names[rng() % 5];
        out.insert(out.end(), name, name + strlen(name) + 1);
        for (int i = 0; i < 6; ++i) {
            double v = (rng() % 4000) * 0.005;
            uint8_t bytes[8];
            memcpy(bytes, &v, 8);
            out.insert(out.end(), bytes, bytes + 8);
        }
        if (rng() % 4 == 0) out.insert(out.end(), 40, 0);
    }
    out.resize(size);
    return out;
}

}  // namespace

int main()
{
    constexpr size_t kSize = 8 << 20;
    constexpr int kRuns = 6;
    std::vector<uint8_t> in = DrawingLike(kSize);
    std::vector<uint8_t> packed;
    std::vector<double> pack, unpack, fresh, decode;
    // The output of the decode-only runs is in memory already: fresh pages cost Wine more than
    // the decoding itself.
    std::vector<uint8_t> out(kSize);
    for (int run = 0; run < kRuns; ++run) {
        auto start = Clock::now();
        CompressedBlock* block = CompressBlock(in.data(), static_cast<int32_t>(in.size()));
        pack.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (!block) return 1;
        packed.assign(block->data, block->data + block->count);
        // Once without the buffer a previous block left behind: memory never touched before.
        if (run == 0) ReleaseCompressorMemory();
        start = Clock::now();
        int ok = DecompressBlock(block);
        (run == 0 ? fresh : unpack)
            .push_back(std::chrono::duration<double>(Clock::now() - start).count());
        bool same = ok && memcmp(block->data, in.data(), in.size()) == 0;
        FreeCompressedBlock(block);
        start = Clock::now();
        ok = DecodeBlockInto(packed.data(), static_cast<int32_t>(packed.size()), out.data(),
                             static_cast<int32_t>(out.size()));
        decode.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (!same || !ok || out != in) {
            printf("decompressed bytes differ\n");
            return 1;
        }
    }
    double mb = double(kSize) / (1 << 20);
    double packRate = mb / Median(pack);
    double unpackRate = mb / Median(unpack);
    double freshRate = mb / fresh[0];
    double decodeRate = mb / Median(decode);
    printf("%-52s %9.1f MB/s  (%zu bytes to %zu)\n", "compress 8 MB of drawing-like data", packRate,
           kSize, packed.size());
    printf("%-52s %9.1f MB/s  (target 200 MB/s) %s\n",
           "decompress 8 MB (block buffer, kept from the last)", unpackRate,
           unpackRate >= 200 ? "ok" : "SLOW");
    printf("%-52s %9.1f MB/s  (one run)\n", "decompress 8 MB (new buffer, fresh memory)",
           freshRate);
    printf("%-52s %9.1f MB/s  (target 200 MB/s) %s\n", "decompress 8 MB (output in memory)",
           decodeRate, decodeRate >= 200 ? "ok" : "SLOW");
    return 0;
}
