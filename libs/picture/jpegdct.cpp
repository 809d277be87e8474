// The 8 x 8 cosine transforms of the JPEG codec and its constant tables.
#include <cmath>

#include "libs/picture/jpeg.h"

namespace picture::jpeg {

namespace {

// Transforms 8 x 8 blocks between samples and frequency coefficients, and holds the scan order and
// quantisation tables that go with them. The fast pair works on floats in two passes of eight
// lines and leaves its scale factors to the caller, who folds them into the quantiser through
// kAan. The reference pair sums the cosine definition directly, with no scaling left over, so the
// fast results can be compared with it once kAan is accounted for.
constexpr double kPi = 3.14159265358979323846;

// Built at compile time. On diagonal s the row and column add up to s; even diagonals run up and
// to the right, odd ones down and to the left, so s = 2 gives 16, 9, 2. From s = 8 on, a walk
// starts at 7 and stops before the other coordinate reaches 8.
struct ZigzagTable {
    uint8_t order[80];
    constexpr ZigzagTable() : order()
    {
        // Walk the anti-diagonals, turning at each edge.
        int i = 0;
        for (int s = 0; s < 15; ++s) {
            if (s % 2 == 0) {
                for (int row = s < 8 ? s : 7; row >= 0 && s - row < 8; --row)
                    order[i++] = uint8_t(row * 8 + s - row);
            } else {
                for (int col = s < 8 ? s : 7; col >= 0 && s - col < 8; --col)
                    order[i++] = uint8_t((s - col) * 8 + col);
            }
        }
        while (i < 80) order[i++] = 63;
    }
};

constexpr ZigzagTable kZigzagTable;

inline uint8_t Clamp(float v)
{
    // 128 undoes the level shift and 0.5 makes the truncating cast round: 3.6 becomes 132.1, then
    // 132. The range tests come before the cast, so it sees only values that fit.
    v += 128.5f;
    if (v < 0) return 0;
    if (v > 255) return 255;
    return uint8_t(int(v));
}

}  // namespace

// The extern declaration in the header gives this const array external linkage; without it other
// sources could not link to it.
const uint8_t kZigzag[80] = {
#define Z(i) kZigzagTable.order[i]
    Z(0),  Z(1),  Z(2),  Z(3),  Z(4),  Z(5),  Z(6),  Z(7),  Z(8),  Z(9),  Z(10), Z(11),
    Z(12), Z(13), Z(14), Z(15), Z(16), Z(17), Z(18), Z(19), Z(20), Z(21), Z(22), Z(23),
    Z(24), Z(25), Z(26), Z(27), Z(28), Z(29), Z(30), Z(31), Z(32), Z(33), Z(34), Z(35),
    Z(36), Z(37), Z(38), Z(39), Z(40), Z(41), Z(42), Z(43), Z(44), Z(45), Z(46), Z(47),
    Z(48), Z(49), Z(50), Z(51), Z(52), Z(53), Z(54), Z(55), Z(56), Z(57), Z(58), Z(59),
    Z(60), Z(61), Z(62), Z(63), Z(64), Z(65), Z(66), Z(67), Z(68), Z(69), Z(70), Z(71),
    Z(72), Z(73), Z(74), Z(75), Z(76), Z(77), Z(78), Z(79),
#undef Z
};

const uint8_t kLumaQuant[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99,
};

const uint8_t kChromaQuant[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
};

// 1 and sqrt(2) cos(k pi / 16).
const float kAan[8] = {1.0f, 1.387039845f, 1.306562965f, 1.175875602f,
                       1.0f, 0.785694958f, 0.541196100f, 0.275899379f};

// Overwrites its input: the column pass stores its results in the block and the row pass reads
// them, so the order is fixed. A lone DC coefficient of 80 arrives as 80 / 8 = 10, spreads to all
// 64 places and comes out as 138.
void InverseDct(float* in, uint8_t* out, size_t stride)
{
    // Columns, in place.
    for (int c = 0; c < 8; ++c) {
        float* d = in + c;
        // With only its first term left, a column is constant, and the full calculation would give
        // the same value in all eight places.
        if (d[8] == 0 && d[16] == 0 && d[24] == 0 && d[32] == 0 && d[40] == 0 && d[48] == 0 &&
            d[56] == 0) {
            for (int r = 1; r < 8; ++r) d[8 * r] = d[0];
            continue;
        }
        float t0 = d[0], t1 = d[16], t2 = d[32], t3 = d[48];
        float e10 = t0 + t2, e11 = t0 - t2;
        float e13 = t1 + t3, e12 = (t1 - t3) * 1.414213562f - e13;
        t0 = e10 + e13, t3 = e10 - e13, t1 = e11 + e12, t2 = e11 - e12;
        float t4 = d[8], t5 = d[24], t6 = d[40], t7 = d[56];
        float z13 = t6 + t5, z10 = t6 - t5, z11 = t4 + t7, z12 = t4 - t7;
        t7 = z11 + z13;
        float o11 = (z11 - z13) * 1.414213562f;
        float z5 = (z10 + z12) * 1.847759065f;
        float o10 = 1.082392200f * z12 - z5;
        float o12 = -2.613125930f * z10 + z5;
        // Each of these needs the one before it: t6 uses the new t7, t5 the new t6, t4 the new t5.
        t6 = o12 - t7, t5 = o11 - t6, t4 = o10 + t5;
        // The last pair has its signs the other way round: t3 + t4 belongs to place 4 and t3 - t4
        // to place 3. The row pass does the same.
        d[0] = t0 + t7, d[56] = t0 - t7, d[8] = t1 + t6, d[48] = t1 - t6;
        d[16] = t2 + t5, d[40] = t2 - t5, d[32] = t3 + t4, d[24] = t3 - t4;
    }
    // Rows, into the samples.
    for (int r = 0; r < 8; ++r, out += stride) {
        float* d = in + 8 * r;
        float t0 = d[0], t1 = d[2], t2 = d[4], t3 = d[6];
        float e10 = t0 + t2, e11 = t0 - t2;
        float e13 = t1 + t3, e12 = (t1 - t3) * 1.414213562f - e13;
        t0 = e10 + e13, t3 = e10 - e13, t1 = e11 + e12, t2 = e11 - e12;
        float t4 = d[1], t5 = d[3], t6 = d[5], t7 = d[7];
        float z13 = t6 + t5, z10 = t6 - t5, z11 = t4 + t7, z12 = t4 - t7;
        t7 = z11 + z13;
        float o11 = (z11 - z13) * 1.414213562f;
        float z5 = (z10 + z12) * 1.847759065f;
        float o10 = 1.082392200f * z12 - z5;
        float o12 = -2.613125930f * z10 + z5;
        t6 = o12 - t7, t5 = o11 - t6, t4 = o10 + t5;
        out[0] = Clamp(t0 + t7), out[7] = Clamp(t0 - t7), out[1] = Clamp(t1 + t6);
        out[6] = Clamp(t1 - t6), out[2] = Clamp(t2 + t5), out[5] = Clamp(t2 - t5);
        out[4] = Clamp(t3 + t4), out[3] = Clamp(t3 - t4);
    }
}

// Leaves the scale factors in the result, to be divided out along with the quantiser. A block of
// 64 samples of 10 gives 80 at the start of each row, then 640 at d[0], which is the true
// coefficient 80 times 8.
void ForwardDct(float* d)
{
    for (int pass = 0; pass < 2; ++pass) {
        // Rows first, then columns: step along a line, and from line to line.
        const int step = pass == 0 ? 1 : 8, next = pass == 0 ? 8 : 1;
        for (int line = 0; line < 8; ++line) {
            float* p = d + line * next;
            float t0 = p[0] + p[7 * step], t7 = p[0] - p[7 * step];
            float t1 = p[step] + p[6 * step], t6 = p[step] - p[6 * step];
            float t2 = p[2 * step] + p[5 * step], t5 = p[2 * step] - p[5 * step];
            float t3 = p[3 * step] + p[4 * step], t4 = p[3 * step] - p[4 * step];
            float e10 = t0 + t3, e13 = t0 - t3, e11 = t1 + t2, e12 = t1 - t2;
            // Writing in place works because all eight inputs of the line are already held in t0
            // to t7.
            p[0] = e10 + e11;
            p[4 * step] = e10 - e11;
            float z1 = (e12 + e13) * 0.707106781f;
            p[2 * step] = e13 + z1;
            p[6 * step] = e13 - z1;
            float o10 = t4 + t5, o11 = t5 + t6, o12 = t6 + t7;
            float z5 = (o10 - o12) * 0.382683433f;
            float z2 = 0.541196100f * o10 + z5;
            float z4 = 1.306562965f * o12 + z5;
            float z3 = o11 * 0.707106781f;
            float z11 = t7 + z3, z13 = t7 - z3;
            p[5 * step] = z13 + z2;
            p[3 * step] = z13 - z2;
            p[step] = z11 + z4;
            p[7 * step] = z11 - z4;
        }
    }
}

// Every output reads all 64 inputs, so the two arrays must not overlap. Samples stay level-shifted
// and unrounded: a lone DC of 80 gives 0.5 * 80 / 4 = 10 everywhere.
void ReferenceInverseDct(const double in[64], double out[64])
{
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            double s = 0;
            for (int v = 0; v < 8; ++v)
                for (int u = 0; u < 8; ++u) {
                    double cu = u ? 1 : std::sqrt(0.5), cv = v ? 1 : std::sqrt(0.5);
                    s += cu * cv * in[v * 8 + u] * std::cos((2 * x + 1) * u * kPi / 16) *
                         std::cos((2 * y + 1) * v * kPi / 16);
                }
            out[y * 8 + x] = s / 4;
        }
}

void ReferenceForwardDct(const double in[64], double out[64])
{
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) {
            double s = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    s += in[y * 8 + x] * std::cos((2 * x + 1) * u * kPi / 16) *
                         std::cos((2 * y + 1) * v * kPi / 16);
            // The weights do not depend on x or y, so they are applied once after the sum: 64
            // samples of 10 give 640 * 0.5 / 4 = 80.
            double cu = u ? 1 : std::sqrt(0.5), cv = v ? 1 : std::sqrt(0.5);
            out[v * 8 + u] = cu * cv * s / 4;
        }
}

}  // namespace picture::jpeg
