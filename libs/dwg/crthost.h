// The host functions over the C runtime's buffered files and heap (host.h), for the programs
// that bring no host of their own: velkdwg.dll, the benchmarks and the tests. It counts what
// passes through it, so that a test sees every file closed and every block given back, and it
// can refuse memory beyond a ceiling.
#pragma once

#include <cstdint>

namespace dwg {

struct HostCounts {
    int32_t openStreams = 0;   // streams open now
    int32_t opens = 0;         // streams opened so far
    int64_t liveBlocks = 0;    // memory blocks not given back
    int64_t liveBytes = 0;     // their bytes
    int64_t peakBytes = 0;     // the most live bytes at any time
    int64_t allocations = 0;   // memory blocks asked for so far
    int64_t bytesRead = 0;     // bytes delivered by reads, getc and line reads
    int64_t bytesWritten = 0;  // bytes written and put
};

// The counts since the last reset (ResetHostCounts keeps the open streams and live blocks).
HostCounts GetHostCounts();
void ResetHostCounts();
// Allocations that would raise the live bytes above the ceiling fail; 0 means none.
void SetHostMemoryCeiling(int64_t bytes);

}  // namespace dwg
