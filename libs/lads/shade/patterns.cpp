/*
 * Turns a colour shader's parameters and a point into a colour, with its own gradient noise as raw
 * material. PatternColour picks a pattern by the shader's name. The wood patterns take distances
 * from the tree's axis through AxisFrame and disturb them with Noise, while "blue marble" and
 * "turbulent" sum octaves of it in Turbulence. The state they share is the permutation table,
 * built on first use and constant afterwards. PatternColour is also registered as the colour
 * evaluator during static initialisation.
 */
#include "libs/lads/shade/patterns.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "libs/lads/core/registry.h"
#include "libs/lads/scene/vecmath.h"

namespace lads {
namespace {

constexpr float kPi = 3.14159265358979f;

// The permutation of the noise: 0 to 255 shuffled by a fixed linear congruential sequence.
const std::array<uint8_t, 512>& Permutation()
{
    static const std::array<uint8_t, 512> table = [] {
        std::array<uint8_t, 512> p {};
        for (int i = 0; i < 256; i++) p[i] = uint8_t(i);
        uint32_t seed = 0x2545F491;
        for (int i = 255; i > 0; i--) {
            seed = seed * 1664525u + 1013904223u;
            // The low bits of such a sequence repeat after short periods, so the index comes from
            // the higher ones.
            std::swap(p[i], p[(seed >> 8) % uint32_t(i + 1)]);
        }
        // The second half repeats the first, so Noise can add a coordinate of up to 255 and a
        // further 1 to an entry without wrapping: the highest index is 255 + 255 + 1 = 511.
        for (int i = 0; i < 256; i++) p[256 + i] = p[i];
        return p;
    }();
    return table;
}

float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }

// The dot product of the corner's gradient (one of twelve edge directions) with the offset.
float Grad(int hash, float x, float y, float z)
{
    // Sixteen hash values fall on twelve directions, so 12 to 15 repeat four of them.
    int h = hash & 15;
    float u = h < 8 ? x : y, v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

void Mix(float out[3], const float a[3], const float b[3], float t)
{
    for (int i = 0; i < 3; i++) out[i] = a[i] + (b[i] - a[i]) * t;
}

float Smooth(float edge0, float edge1, float x)
{
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float Fraction(float x) { return x - std::floor(x); }

// A point in the frame of a tree's axis: distance from the axis, and the height along it.
void AxisFrame(const FrameShader& s, const float p[3], float* r, float* along, Vec3* q)
{
    float origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    if (s.Find("point on axis")) s.Triple("point on axis", origin);
    if (s.Find("axis direction")) s.Triple("axis direction", axis);
    // Read last, so a trunk direction wins over an axis direction when a shader has both.
    if (s.Find("trunk direction")) s.Triple("trunk direction", axis);
    Vec3 a = Normalize(Vec3::Of(axis));
    if (Length(a) == 0) a = {0, 0, 1};
    Vec3 d = Vec3::Of(p) - Vec3::Of(origin);
    *along = float(Dot(d, a));
    Vec3 across = d - a * Dot(d, a);
    *r = float(Length(across));
    *q = d;
}

void SimpleWood(const FrameShader& s, const float p[3], float rgb[3])
{
    float light[3], dark[3], r, along;
    Vec3 q;
    s.Triple("light wood colour", light);
    s.Triple("dark wood colour", dark);
    float scale = std::max(s.Float("scale"), 1e-6f);
    AxisFrame(s, p, &r, &along, &q);
    float wobble =
        s.Float("noise") * 2 *
        Noise(float(q.x) / scale * 0.5f, float(q.y) / scale * 0.5f, float(q.z) / scale * 0.5f);
    float f = Fraction(r / scale + wobble);
    // The cosine makes the ring seamless where the fraction jumps from 1 back to 0: both ends give
    // the light colour and 0.5 gives the dark one. Without noise, r = 5 at scale 2 gives 2.5, so f
    // = 0.5 and full dark.
    Mix(rgb, light, dark, 0.5f - 0.5f * std::cos(2 * kPi * f));
}

void RingedWood(const FrameShader& s, const float p[3], float rgb[3])
{
    float wood[3], ring[3], grainColour[3], r, along;
    Vec3 q;
    s.Triple("wood colour", wood);
    s.Triple("ring colour", ring);
    s.Triple("grain colour", grainColour);
    float scale = std::max(s.Float("pattern scale"), 1e-6f);
    AxisFrame(s, p, &r, &along, &q);
    float qx = float(q.x) / scale, qy = float(q.y) / scale, qz = float(q.z) / scale;
    // Fine grain runs along the axis: stretched noise, strong along the grain's length.
    float grainScale = std::max(s.Float("grain scale"), 1e-3f);
    float g = Noise(qx / (grainScale * 0.2f), qy / (grainScale * 0.2f), along / scale / grainScale);
    float t = r / scale + s.Float("gnarl") * 4 * Noise(qx * 0.7f, qy * 0.7f, qz * 0.7f) +
              s.Float("ring fuzz grain") * 0.2f * g;
    float f = Fraction(t), width = std::clamp(s.Float("ring width"), 0.0f, 1.0f);
    float in = std::max(1e-3f, s.Float("ring fuzz in") * width * 0.5f);
    float out = std::max(1e-3f, s.Float("ring fuzz out") * width * 0.5f);
    // The ring fills the first `width` of each period, fading in over `in` and out over `out`.
    // With width 0.4 and both fuzz values 0.5, each fade is 0.1 long: the share is 0.5 at f =
    // 0.05, 1 at 0.2 and 0.5 again at 0.35. The floor of 1e-3 on both fades keeps Smooth from
    // dividing by zero.
    float ringShare = f < width ? Smooth(0, in, f) * (1 - Smooth(width - out, width, f)) : 0;
    float base[3];
    Mix(base, wood, ring, ringShare);
    // Negative noise leaves no grain, and from 0.5 upwards the grain has its full strength.
    Mix(rgb, base, grainColour, s.Float("grain") * std::clamp(g * 2, 0.0f, 1.0f));
}

void Polka(const FrameShader& s, const float p[3], float rgb[3])
{
    float spot[3], base[3];
    s.Triple("spot colour", spot);
    s.Triple("base colour", base);
    float scale = std::max(s.Float("scale"), 1e-6f);
    // Measured from the middle of a square cell of side `scale`, so the spot size is a share of
    // that side; at 0.5 neighbouring spots touch.
    float u = Fraction(p[0] / scale) - 0.5f, v = Fraction(p[1] / scale) - 0.5f;
    float radius = s.Float("spot size");
    const float* c = u * u + v * v < radius * radius ? spot : base;
    std::copy(c, c + 3, rgb);
}

void Brick(const FrameShader& s, const float p[3], float rgb[3])
{
    float brick[3], mortar[3];
    s.Triple("brick colour", brick);
    s.Triple("mortar colour", mortar);
    float scale = std::max(s.Float("scale"), 1e-6f);
    float height = std::max(s.Float("brick height"), 1e-3f), joint = s.Float("mortar width");
    float row = p[1] / scale / height;
    // Multiplying by the height again puts v in the same unit as u, so upright and level joints
    // are equally thick. With scale 10, height 0.5 and mortar 0.1, bricks are 10 by 5 and joints 1
    // wide.
    float v = Fraction(row) * height;
    // Every other row is laid half a brick along.
    float u = Fraction(p[0] / scale + (int64_t(std::floor(row)) & 1 ? 0.5f : 0));
    const float* c = (u < joint || v < joint) ? mortar : brick;
    std::copy(c, c + 3, rgb);
}

void Density(const FrameShader& s, const float p[3], float rgb[3])
{
    float scale = std::max(s.Float("scale"), 1e-6f);
    float x = p[0] / scale, y = p[1] / scale, z = p[2] / scale;
    float v = s.name == "blue marble" ? 0.5f + 0.5f * std::sin(x * 2 + 6 * Turbulence(x, y, z, 5))
                                      : std::clamp(Turbulence(x, y, z, 6), 0.0f, 1.0f);
    rgb[0] = rgb[1] = rgb[2] = v;
}

}  // namespace

float Noise(float x, float y, float z)
{
    const auto& p = Permutation();
    float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    // Masking after the floor also wraps negative cells: x = -0.25 lies in cell -1, which becomes
    // 255, with an offset of 0.75.
    int X = int(int64_t(fx) & 255), Y = int(int64_t(fy) & 255), Z = int(int64_t(fz) & 255);
    x -= fx, y -= fy, z -= fz;
    float u = Fade(x), v = Fade(y), w = Fade(z);
    int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z, B = p[X + 1] + Y, BA = p[B] + Z,
        BB = p[B + 1] + Z;
    return Lerp(
        w,
        Lerp(v, Lerp(u, Grad(p[AA], x, y, z), Grad(p[BA], x - 1, y, z)),
             Lerp(u, Grad(p[AB], x, y - 1, z), Grad(p[BB], x - 1, y - 1, z))),
        Lerp(v, Lerp(u, Grad(p[AA + 1], x, y, z - 1), Grad(p[BA + 1], x - 1, y, z - 1)),
             Lerp(u, Grad(p[AB + 1], x, y - 1, z - 1), Grad(p[BB + 1], x - 1, y - 1, z - 1))));
}

float Turbulence(float x, float y, float z, int octaves)
{
    float sum = 0, weight = 0.5f;
    // The weights 1/2, 1/4 and so on add up to less than 1; five octaves reach 0.96875.
    for (int i = 0; i < octaves; i++, weight *= 0.5f, x *= 2, y *= 2, z *= 2)
        sum += weight * std::fabs(Noise(x, y, z));
    return sum;
}

bool PatternColour(const FrameShader& s, const float p[3], float rgb[3])
{
    // On a false return rgb is left unwritten, so callers need a colour of their own to fall back
    // on.
    if (s.shaderClass != LI_SHADER_CLASS_COLOUR) return false;
    const std::string& n = s.name;
    if (n == "plain")
        s.Triple("colour", rgb);
    else if (n == "simple wood")
        SimpleWood(s, p, rgb);
    else if (n == "wood" || n == "oak" || n == "birch")
        RingedWood(s, p, rgb);
    else if (n == "wrapped polka")
        Polka(s, p, rgb);
    else if (n == "wrapped brick")
        Brick(s, p, rgb);
    else if (n == "blue marble" || n == "turbulent")
        Density(s, p, rgb);
    else
        return false;
    return true;
}

// The variable exists for its initialiser, which makes the registration; its value is not read
// here.
[[maybe_unused]] static const bool gRegistered = SetColourEvaluator(&PatternColour);

}  // namespace lads
