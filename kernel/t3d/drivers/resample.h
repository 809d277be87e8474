// The box filter of the scan-line driver: rendered rows of the source size arrive one by one and
// leave as rows of the target size, each target pixel the mean of the source area it covers. It
// holds one accumulator row (target width x 3 floats) and one output row (target width x 3 bytes,
// blue first), taken from the memory functions it is given (the kit's allocator in the driver),
// never the whole picture. Rows leave through the put function as soon as they are finished, in
// order from row 0; no row at or past the target height, and no source pixel past the source
// width, is ever written or read.
#pragma once

#include <cstdint>

struct ScanResamplerMemory {
    void* (*allocate)(uint32_t bytes);
    void (*release)(void* block);
};

class ScanResampler {
public:
    using PutRow = void (*)(void* context, uint32_t row, const uint8_t* bgr);

    ScanResampler(ScanResamplerMemory memory, PutRow put, void* context);
    ~ScanResampler();
    ScanResampler(const ScanResampler&) = delete;
    ScanResampler& operator=(const ScanResampler&) = delete;

    // The target: width W and height H.
    void SetTarget(uint32_t width, uint32_t height);
    // A new picture of the source size: ratios, state and the output row made ready.
    void Begin(uint32_t sourceWidth, uint32_t sourceHeight);
    // One rendered row, source-width pixels of red, green, blue; the same-size path swaps red and
    // blue in the row itself.
    void Line(uint8_t* pixels);
    // The picture's end: a partly filled last row is written; the accumulator is given back.
    void End();

    uint32_t RowsWritten() const { return outRowNumber_; }
    bool SameSize() const { return sameSize_; }

private:
    void Accumulate(const uint8_t* row, float weight);
    void Emit();
    void Put();

    ScanResamplerMemory memory_;
    PutRow put_;
    void* context_;
    uint32_t width_ = 0, height_ = 0;  // W and H
    uint32_t sourceWidth_ = 0, sourceHeight_ = 0;
    bool sameSize_ = false;
    float xRatio_ = 1, yRatio_ = 1;  // source over target
    float* accumulator_ = nullptr;   // W x 3, blue, green, red
    uint8_t* outRow_ = nullptr;      // W x 3
    int state_ = 0;
    float remaining_ = 0, carried_ = 0;  // R and K
    uint32_t outRowNumber_ = 0;
};
