// Post-processing (0x440002): the installed post-process list run in order over the current screen
// buffer, which the render before filled with unclamped colour and depth, and the result handed to
// the drivers again.
//   "render depth"         the depth is there already (every render fills it).
//   "depth of field"       a thin lens of the focal length (millimetres, on 36 mm film), f-number
//                          ("aperture") and focus plane (drawing units taken as metres): each
//                          pixel is spread over its circle of confusion; a blurred pixel never
//                          spreads over a nearer sharp one, so sharp edges stay sharp.
//   "tone linear ceiling"  the tone curve of the picture's luminances by histogram adjustment with
//                          a linear ceiling (display range 100:1), written into its buffer:
//                          "interval count" entries of three doubles: the log10 world luminance
//                          where the interval starts, the display luminance there, and how much
//                          that grows per unit of log10 world luminance within the interval.
//   "tone"                 the tone shaders of its list applied in order; "polynomial
//                          approximation" maps each pixel's luminance through such a curve.
//   "render lights"        finds the lights the eye sees (in the picture, nothing in front).
//   "lens flares"          a glow at each and ghosts along the line through the picture's
//                          centre, by the lens ("lens35", "lens50", "lens85").
// Without a screen buffer holding colour there is nothing to work on: LI_STATUS_FAIL.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "libs/lads/core/registry.h"
#include "libs/lads/render/crew.h"
#include "libs/lads/render/picture.h"
#include "libs/lads/render/raster.h"
#include "libs/lads/scene/store.h"
#include "libs/lads/shade/lights.h"

namespace lads {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFilm = 0.036;      // the film's width, in metres
constexpr double kMostBlur = 24;     // pixels: the largest circle of confusion's radius
constexpr double kDisplayRange = 2;  // log10 of the display's range of luminance
constexpr int kTaps = 64;

double Luminance(const float* c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

struct Buffer {
    ScreenBuffer& b;
    float* Colour(uint32_t x, uint32_t y) { return &b.colour[(size_t(y) * b.width + x) * 3]; }
    float Depth(uint32_t x, uint32_t y) const
    {
        return b.depth.empty() ? 0 : b.depth[size_t(y) * b.width + x];
    }
};

// The radius of a pixel's circle of confusion at a depth (0: nothing there, as far as can be).
struct Lens {
    double f = 0.05, n = 8, s = 3, pixels = 1;
    double Radius(double depth) const
    {
        if (n <= 0 || s <= f) return 0;
        double spread = depth > 0 ? std::fabs(depth - s) / depth : 1;
        double c = f * f / (n * (s - f)) * spread;
        return std::min(kMostBlur, c / kFilm * pixels * 0.5);
    }
};

LtStatus DepthOfField(Buffer& buf, const FrameShader& s, Crew& crew)
{
    ScreenBuffer& b = buf.b;
    if (b.depth.empty()) return LI_STATUS_OK;
    Lens lens;
    lens.f = s.Double("focal length") / 1000;
    lens.n = s.Double("aperture");
    lens.s = s.Double("focus plane");
    lens.pixels = b.width;
    const uint32_t w = b.width, h = b.height;
    std::vector<float> radius(size_t(w) * h);
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++)
            radius[size_t(y) * w + x] = float(lens.Radius(buf.Depth(x, y)));
    // The largest radius near each tile of 16 pixels, so a pixel looks as far as any neighbour
    // could spread over it.
    const uint32_t tw = (w + 15) / 16, th = (h + 15) / 16;
    std::vector<float> tile(size_t(tw) * th, 0), reach(size_t(tw) * th, 0);
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++) {
            float& t = tile[size_t(y / 16) * tw + x / 16];
            t = std::max(t, radius[size_t(y) * w + x]);
        }
    for (uint32_t ty = 0; ty < th; ty++)
        for (uint32_t tx = 0; tx < tw; tx++) {
            float most = 0;
            for (int dy = -2; dy <= 2; dy++)
                for (int dx = -2; dx <= 2; dx++) {
                    int64_t u = int64_t(tx) + dx, v = int64_t(ty) + dy;
                    if (u >= 0 && v >= 0 && u < tw && v < th)
                        most = std::max(most, tile[size_t(v) * tw + size_t(u)]);
                }
            reach[size_t(ty) * tw + tx] = most;
        }
    const std::vector<float> before = b.colour;
    double ox[kTaps], oy[kTaps];
    for (int k = 0; k < kTaps; k++) {
        double r = std::sqrt((k + 0.5) / kTaps), a = k * 2.399963229728653;
        ox[k] = r * std::cos(a), oy[k] = r * std::sin(a);
    }
    return crew.Run(kProcessDepthOfField, h, [&](size_t row) {
        const uint32_t y = uint32_t(row);
        for (uint32_t x = 0; x < w; x++) {
            const float far = reach[size_t(y / 16) * tw + x / 16];
            if (far < 0.5f) continue;
            const size_t i = size_t(y) * w + x;
            const float own = radius[i], depth = buf.Depth(x, y);
            const float* c = &before[i * 3];
            double weight = 1 / std::max(1.0, double(own) * own);
            double sum[3] = {c[0] * weight, c[1] * weight, c[2] * weight};
            double total = weight;
            for (int k = 0; k < kTaps; k++) {
                const double dx = ox[k] * far, dy = oy[k] * far, dist = std::hypot(dx, dy);
                const int64_t qx = int64_t(std::lround(x + dx)), qy = int64_t(std::lround(y + dy));
                if (qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
                const size_t q = size_t(qy) * w + size_t(qx);
                const float theirs = radius[q];
                if (theirs < dist) continue;
                // What lies behind spreads only over what is itself blurred this far.
                const float there = b.depth[q];
                const bool behind =
                    (there == 0 && depth > 0) || (depth > 0 && there > depth * 1.02f);
                if (behind && own < dist) continue;
                const double wq = 1 / std::max(1.0, double(theirs) * theirs);
                for (int k3 = 0; k3 < 3; k3++) sum[k3] += before[q * 3 + k3] * wq;
                total += wq;
            }
            float* out = &b.colour[i * 3];
            for (int k3 = 0; k3 < 3; k3++) out[k3] = float(sum[k3] / total);
        }
    });
}

// A tone curve as the ceiling writes it.
struct ToneEntry {
    double from, display, slope;
};

void ToneCurve(const ScreenBuffer& b, ToneEntry* curve, uint32_t n)
{
    const size_t pixels = size_t(b.width) * b.height;
    double lo = 1e300, hi = -1e300, top = 0;
    for (size_t i = 0; i < pixels; i++) {
        double l = Luminance(&b.colour[i * 3]);
        if (!(l > 1e-4) || !std::isfinite(l)) continue;
        double e = std::log10(l);
        lo = std::min(lo, e), hi = std::max(hi, e);
        top = std::max(top, l);
    }
    if (lo > hi) lo = -4, hi = 0, top = 1;
    if (hi - lo < 1e-6) hi = lo + 1e-6;
    const double step = (hi - lo) / n;
    // The display luminance at each of the n + 1 boundaries.
    std::vector<double> display(n + 1);
    if (hi - lo <= kDisplayRange) {
        // Within the display's range the curve is straight: only what exceeds white is lowered.
        const double scale = top > 1 ? 1 / top : 1;
        for (uint32_t k = 0; k <= n; k++) display[k] = std::pow(10.0, lo + step * k) * scale;
    } else {
        // Histogram adjustment: no interval gets more contrast than a straight line would give.
        std::vector<double> bins(n, 0);
        for (size_t i = 0; i < pixels; i++) {
            double l = Luminance(&b.colour[i * 3]);
            if (!(l > 1e-4) || !std::isfinite(l)) continue;
            bins[std::min<uint32_t>(n - 1, uint32_t((std::log10(l) - lo) / step))]++;
        }
        double total = 0;
        for (double v : bins) total += v;
        const double first = total;
        for (int round = 0; round < 100 && total > 0; round++) {
            const double ceiling = total * step / kDisplayRange;
            double trimmed = 0;
            for (double& v : bins)
                if (v > ceiling) trimmed += v - ceiling, v = ceiling;
            total -= trimmed;
            if (trimmed < 0.025 * first) break;
        }
        double below = 0;
        for (uint32_t k = 0; k <= n; k++) {
            double share = total > 0 ? below / total : double(k) / n;
            display[k] = std::pow(10.0, kDisplayRange * (std::min(share, 1.0) - 1));
            if (k < n) below += bins[k];
        }
    }
    for (uint32_t k = 0; k < n; k++)
        curve[k] = {lo + step * k, display[k], (display[k + 1] - display[k]) / step};
}

void ApplyCurve(ScreenBuffer& b, const ToneEntry* curve, uint32_t n)
{
    const size_t pixels = size_t(b.width) * b.height;
    for (size_t i = 0; i < pixels; i++) {
        float* c = &b.colour[i * 3];
        const double l = Luminance(c);
        if (!(l > 0) || !std::isfinite(l)) continue;
        const double e = std::log10(l);
        double display;
        if (e < curve[0].from) {
            display = curve[0].display * l / std::pow(10.0, curve[0].from);
        } else {
            // The last interval that starts at or below e.
            uint32_t lo = 0, hi = n;
            while (hi - lo > 1) {
                uint32_t mid = (lo + hi) / 2;
                (curve[mid].from <= e ? lo : hi) = mid;
            }
            display = std::min(1.0, curve[lo].display + curve[lo].slope * (e - curve[lo].from));
        }
        const float scale = float(std::max(display, 0.0) / l);
        for (int k = 0; k < 3; k++) c[k] *= scale;
    }
}

struct SeenLight {
    double x, y;
    Vec3 colour;
};

std::vector<SeenLight> VisibleLights(const Frame& frame, const ScreenBuffer& b)
{
    std::vector<SeenLight> seen;
    const Camera camera = Camera::OfView(frame.view, 1, 0);
    const Lights lights = PrepareLights(frame.lights, frame.view);
    const double extent = FrameExtent(frame);
    for (const Light& l : lights.direct) {
        Vec3 at = l.type == LightType::Distant ? camera.eye - l.aim * (std::max(extent, 1.0) * 1e4)
                                               : l.position;
        double px, py, depth;
        if (l.type == LightType::Eye || !camera.Project(at, &px, &py, &depth) || depth <= 0)
            continue;
        if (px < 0 || py < 0 || px >= b.width || py >= b.height) continue;
        const size_t i = size_t(py) * b.width + size_t(px);
        const float there = b.depth.empty() ? 0 : b.depth[i];
        if (there > 0 && there < depth * 0.999) continue;
        // A spot light or fitting shows only to an eye within its beam.
        if (l.type == LightType::Spot &&
            Dot(Normalize(camera.eye - l.position), l.aim) < l.cosOuter)
            continue;
        const double strength =
            std::min(1.0, 0.2126 * l.power.x + 0.7152 * l.power.y + 0.0722 * l.power.z);
        Vec3 colour = Normalize(l.power) * (std::sqrt(3.0) * strength);
        seen.push_back({px, py, colour});
    }
    return seen;
}

void LensFlares(ScreenBuffer& b, const std::vector<SeenLight>& lights, const std::string& lens)
{
    // The ghosts' places along the line from the light through the centre, and their sizes.
    double places[6] = {0.45, 0.75, 1.15, 1.5, 1.9, 2.3};
    int ghosts = 5;
    double size = 0.05, glow = 0.06;
    if (lens == "lens35") ghosts = 6, size = 0.04, glow = 0.05;
    if (lens == "lens85") ghosts = 4, size = 0.065, glow = 0.08;
    const Vec3 tints[6] = {{0.5, 0.7, 1}, {1, 0.8, 0.5}, {0.6, 1, 0.6},
                           {1, 0.6, 0.8}, {0.7, 0.7, 1}, {1, 1, 0.7}};
    const double w = b.width, h = b.height, cx = w / 2, cy = h / 2, scale = std::max(w, h);
    for (const SeenLight& l : lights) {
        struct Disc {
            double x, y, r, strength;
            Vec3 colour;
            bool soft;
        };
        std::vector<Disc> discs;
        discs.push_back({l.x, l.y, glow * scale, 0.9, l.colour, true});
        for (int g = 0; g < ghosts; g++) {
            double t = places[g];
            discs.push_back(
                {l.x + (cx - l.x) * t, l.y + (cy - l.y) * t, size * scale * (0.5 + 0.35 * (g % 3)),
                 0.12,
                 Vec3 {l.colour.x * tints[g].x, l.colour.y * tints[g].y, l.colour.z * tints[g].z},
                 false});
        }
        for (const Disc& d : discs) {
            const int x0 = std::max(0, int(d.x - d.r)), x1 = std::min(int(w) - 1, int(d.x + d.r));
            const int y0 = std::max(0, int(d.y - d.r)), y1 = std::min(int(h) - 1, int(d.y + d.r));
            for (int y = y0; y <= y1; y++)
                for (int x = x0; x <= x1; x++) {
                    double r = std::hypot(x + 0.5 - d.x, y + 0.5 - d.y) / d.r;
                    if (r >= 1) continue;
                    double a = d.soft ? std::exp(-6 * r * r) : (1 - r * r * r * r) * 0.8;
                    float* c = &b.colour[(size_t(y) * b.width + size_t(x)) * 3];
                    c[0] += float(d.colour.x * d.strength * a);
                    c[1] += float(d.colour.y * d.strength * a);
                    c[2] += float(d.colour.z * d.strength * a);
                }
        }
    }
}

LtStatus Output(const ScreenBuffer& b)
{
    std::unique_ptr<FrameSink> sink = OpenFrameSink();
    if (!sink) return LI_STATUS_OK;
    if (LtStatus st = sink->Begin(b.width, b.height)) return st;
    std::vector<uint8_t> row(size_t(b.width) * 3);
    for (uint32_t y = 0; y < b.height; y++) {
        const float* c = &b.colour[size_t(y) * b.width * 3];
        for (size_t i = 0; i < row.size(); i++) row[i] = Picture::Byte(c[i]);
        if (LtStatus st = sink->Row(y, row.data())) {
            sink->End();
            return st;
        }
    }
    return sink->End();
}

LtStatus ExecutePost(uint32_t mode)
{
    ScreenBuffer* buffer = CurrentScreenBuffer();
    if (!buffer || buffer->colour.size() < size_t(buffer->width) * buffer->height * 3 ||
        buffer->width == 0 || buffer->height == 0)
        return LI_STATUS_FAIL;
    Frame frame;
    if (LtStatus st = BuildFrame(mode, frame)) return st;
    Crew crew(kModulePost);
    Buffer buf {*buffer};
    std::vector<SeenLight> lights;
    for (const auto& shader : frame.postprocess) {
        const FrameShader& s = *shader;
        if (LtStatus st = crew.Check()) return st;
        if (s.name == "depth of field") {
            if (LtStatus st = DepthOfField(buf, s, crew)) return st;
        } else if (s.name == "tone linear ceiling") {
            ReportProgress(kModulePost, kProcessToneMapping, 2, 0);
            auto* curve = static_cast<ToneEntry*>(s.Pointer("linear approximation"));
            uint32_t n = uint32_t(std::max(1, s.Int("interval count")));
            if (curve) ToneCurve(*buffer, curve, n);
        } else if (s.name == "tone") {
            // The tone shaders of its list, each with the curve it names.
            auto* list = Find<ShaderListObject>(s.Handle("tone list"));
            if (list)
                for (auto& member : list->members) {
                    auto tone = SnapshotShader(member->get());
                    if (!tone || tone->name != "polynomial approximation") continue;
                    auto* curve =
                        static_cast<const ToneEntry*>(tone->Pointer("polynomial function"));
                    uint32_t n = uint32_t(std::max(1, tone->Int("interval count")));
                    if (curve) ApplyCurve(*buffer, curve, n);
                }
            ReportProgress(kModulePost, kProcessToneMapping, 8, 100);
        } else if (s.name == "render lights") {
            lights = VisibleLights(frame, *buffer);
        } else if (s.name == "lens flares") {
            ReportProgress(kModulePost, kProcessLensFlares, 2, 0);
            LensFlares(*buffer, lights, s.Text("lens"));
            ReportProgress(kModulePost, kProcessLensFlares, 8, 100);
        }
    }
    if (LtStatus st = crew.Check()) return st;
    ReportProgress(kModulePost, kProcessOutput, 2, 0);
    LtStatus st = Output(*buffer);
    ReportProgress(kModulePost, kProcessOutput, 8, 100);
    return st;
}

[[maybe_unused]] const bool gPost = RegisterExecute(LI_EXECUTE_POSTPROCESS, &ExecutePost);

}  // namespace
}  // namespace lads
