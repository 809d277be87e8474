#include "libs/lads/scene/average.h"

#include <algorithm>
#include <cmath>

#include "libs/lads/core/image.h"
#include "libs/lads/core/registry.h"
#include "libs/lads/scene/scene.h"
#include "libs/lads/scene/store.h"

namespace lads {
namespace {

constexpr double kPi = 3.141592653589793;

void Mix(float out[3], const float a[3], const float b[3], double t)
{
    for (int i = 0; i < 3; i++) out[i] = float(a[i] * (1 - t) + b[i] * t);
}

// Samples the evaluator over a cube twenty pattern sizes wide.
bool Sampled(const FrameShader& s, float out[3])
{
    ColourAtFn at = GetColourEvaluator();
    if (!at) return false;
    double size = 1;
    for (const char* name : {"scale", "pattern scale"})
        if (s.Find(name) && s.Double(name) > 0) size = s.Double(name) * 20;
    constexpr int n = 16;
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            for (int k = 0; k < n; k++) {
                float p[3] = {float((i + 0.5) / n * size), float((j + 0.5) / n * size),
                              float((k + 0.5) / n * size)};
                float c[3];
                if (!at(s, p, c)) return false;
                for (int a = 0; a < 3; a++) sum[a] += c[a];
                count++;
            }
    for (int a = 0; a < 3; a++) out[a] = float(sum[a] / count);
    return true;
}

// The pattern's mean from its colours and the share of each, when no evaluator is there.
void Worked(const FrameShader& s, float out[3])
{
    float a[3], b[3], c[3];
    const std::string& n = s.name;
    if (n == "simple wood") {
        s.Triple("light wood colour", a);
        s.Triple("dark wood colour", b);
        Mix(out, a, b, 0.5);
    } else if (n == "wood" || n == "oak") {
        s.Triple("wood colour", a);
        s.Triple("ring colour", b);
        s.Triple("grain colour", c);
        float ringed[3];
        Mix(ringed, a, b, std::clamp(s.Double("ring width"), 0.0, 1.0));
        Mix(out, ringed, c, std::clamp(s.Double("grain"), 0.0, 1.0) * 0.25);
    } else if (n == "wrapped polka") {
        s.Triple("base colour", a);
        s.Triple("spot colour", b);
        double r = std::clamp(s.Double("spot size"), 0.0, 0.5);
        Mix(out, a, b, kPi * r * r);
    } else if (n == "wrapped brick") {
        s.Triple("brick colour", a);
        s.Triple("mortar colour", b);
        double h = std::max(s.Double("brick height"), 1e-6),
               m = std::clamp(s.Double("mortar width"), 0.0, 1.0);
        // One brick's cell is 1 by h; its joint runs along one long and one short side.
        double mortar = std::clamp((m * 1 + m * h - m * m) / h, 0.0, 1.0);
        Mix(out, a, b, mortar);
    } else {
        out[0] = out[1] = out[2] = 0.5f;
    }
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
        for (int a = 0; a < 3; a++) sum[a] += image->channels >= 3 ? p[a] : p[0];
    }
    for (int a = 0; a < 3; a++) out[a] = float(sum[a] / pixels / 255.0);
    return LI_STATUS_OK;
}

}  // namespace

LtStatus AverageColour(const FrameMaterial& m, float out[3])
{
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
    if (!Sampled(*s, out)) Worked(*s, out);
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
