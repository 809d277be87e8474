// What the JPEG reader and writer share: the zigzag order, the example quantisation tables of the
// JPEG standard that the quality scales, and the two 8 x 8 cosine transforms (the fast
// factorisation of Arai, Agui and Nakajima, whose scale factors ride on the quantisation).
#pragma once

#include <cstddef>
#include <cstdint>

namespace picture::jpeg {

// The natural (row-major) index of each zigzag position; 16 more entries of 63 keep a damaged
// run from reaching past the block.
extern const uint8_t kZigzag[80];
extern const uint8_t kLumaQuant[64];    // natural order
extern const uint8_t kChromaQuant[64];  // natural order

// The factor by which the fast transforms scale coefficient (u, v): kAan[u] * kAan[v] * 8.
extern const float kAan[8];

// Inverse transform of coefficients already multiplied by their quantiser and by
// kAan[u] * kAan[v] / 8; writes the 8 x 8 samples (level-shifted, rounded, clamped).
void InverseDct(float block[64], uint8_t* out, size_t stride);
// Forward transform in place of level-shifted samples; coefficient k comes out multiplied by
// kAan[k / 8] * kAan[k % 8] * 8.
void ForwardDct(float block[64]);

// The straight definitions, for tests: coefficients as the standard defines them.
void ReferenceInverseDct(const double coefficients[64], double samples[64]);
void ReferenceForwardDct(const double samples[64], double coefficients[64]);

}  // namespace picture::jpeg
