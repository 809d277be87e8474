/*
 * Works out one representative colour for a material. GetMaterialAverageColour turns a handle into
 * a temporary FrameMaterial holding a snapshot of its colour shader, and AverageColour chooses by
 * shader name: a copied argument, PictureMean over the pixels, or Sampled over space. Both helpers
 * write their result only once they have succeeded, so AverageColour decides what a failure leaves
 * behind.
 */
#include "libs/lads/scene/average.h"

#include <algorithm>
#include <cmath>

#include "libs/lads/core/image.h"
#include "libs/lads/core/registry.h"
#include "libs/lads/scene/scene.h"
#include "libs/lads/scene/store.h"

namespace lads {
namespace {

// The mean of the evaluator over a cube twenty pattern sizes wide, at 4096 points spread evenly
// through it (the additive sequence of the plastic number's powers).
bool Sampled(const FrameShader& s, float out[3])
{
    ColourAtFn at = GetColourEvaluator();
    if (!at) return false;
    double size = 1;
    // With both names present and positive the later one wins. A scale of 0.05 gives a cube 1 unit
    // wide.
    for (const char* name : {"scale", "pattern scale"})
        if (s.Find(name) && s.Double(name) > 0) size = s.Double(name) * 20;
    constexpr int kSamples = 4096;
    constexpr double g = 1.2207440846057596;  // x^4 = x + 1
    const double step[3] = {1 / g, 1 / (g * g), 1 / (g * g * g)};
    double sum[3] = {0, 0, 0}, x[3] = {0.5, 0.5, 0.5};
    for (int i = 0; i < kSamples; i++) {
        float p[3], c[3];
        for (int a = 0; a < 3; a++) {
            // Subtracting the floor keeps each coordinate in [0, 1): the first x is 0.5 + 0.819 =
            // 1.319, which wraps to 0.319.
            x[a] = x[a] + step[a] - std::floor(x[a] + step[a]);
            p[a] = float(x[a] * size);
        }
        if (!at(s, p, c)) return false;
        for (int a = 0; a < 3; a++) sum[a] += c[a];
    }
    for (int a = 0; a < 3; a++) out[a] = float(sum[a] / kSamples);
    return true;
}

LtStatus PictureMean(const FrameShader& s, float out[3])
{
    if (!GetImageReader()) return LI_STATUS_UNSUPPORTED;
    auto image = TextureImage(s.Text("file name"));
    if (!image) return LI_STATUS_FAIL;
    double sum[3] = {0, 0, 0};
    const size_t pixels = size_t(image->width) * image->height;
    for (size_t i = 0; i < pixels; i++) {
        const uint8_t* p = &image->pixels[i * image->channels];
        // Pictures with fewer than three channels count their first as grey, so all three sums
        // grow alike.
        for (int a = 0; a < 3; a++) sum[a] += image->channels >= 3 ? p[a] : p[0];
    }
    for (int a = 0; a < 3; a++) out[a] = float(sum[a] / pixels / 255.0);
    return LI_STATUS_OK;
}

}  // namespace

LtStatus AverageColour(const FrameMaterial& m, float out[3])
{
    // Set first, so a picture that fails leaves the material's own colour in `out`.
    for (int a = 0; a < 3; a++) out[a] = m.colour[a];
    const FrameShader* s = m.colourShader.get();
    if (!s) return LI_STATUS_OK;
    if (s->name == "plain") {
        s->Triple("colour", out);
        return LI_STATUS_OK;
    }
    if (s->name == "wrapped image") {
        float mean[3];
        LtStatus st = PictureMean(*s, mean);
        if (st == LI_STATUS_OK) std::copy(mean, mean + 3, out);
        return st;
    }
    if (!Sampled(*s, out)) out[0] = out[1] = out[2] = 0.5f;
    return LI_STATUS_OK;
}

LtStatus GetMaterialAverageColour(LtHandle material, float* colour)
{
    auto* mo = Find<MaterialObject>(material);
    if (!mo) return BadHandle();
    if (!colour) return LI_STATUS_INVALID_CALL;
    FrameMaterial m;
    m.handle = material;
    std::copy(mo->colour, mo->colour + 3, m.colour);
    m.colourShader = SnapshotShader(mo->shaders[kSlotColour].get());
    return AverageColour(m, colour);
}

}  // namespace lads
