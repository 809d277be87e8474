// The photographic renders by rasterising: photo preview (0x200001) shades every pixel once with
// hard shadow maps; full photo (0x200002) shades four samples a pixel with soft shadows from maps
// twice as fine. Both draw every material shader per pixel, the background where no facet is, the
// nearest see-through facet over what lies behind it, and the foreground over all. Bands of rows
// are drawn and shaded on all cores; the rows reach the drivers in order as they are done.
// Mirrors show imagined surroundings, a bright sky over a dark ground (the ray tracer follows
// them).
#include <algorithm>
#include <limits>

#include "libs/lads/core/registry.h"
#include "libs/lads/render/crew.h"
#include "libs/lads/render/photo.h"
#include "libs/lads/render/picture.h"
#include "libs/lads/render/raster.h"
#include "libs/lads/render/shadowmap.h"

namespace lads {
namespace {

constexpr uint32_t kBandRows = 8;  // output rows a band
constexpr float kNothing = std::numeric_limits<float>::infinity();

struct BandBuffers {
    std::vector<float> depth, glassDepth;
    std::vector<uint32_t> facet, glass;
};

}  // namespace

LtStatus RenderPhotoFrame(const Frame& frame, const PhotoOptions& options, Crew& crew)
{
    const FrameView& view = frame.view;
    RenderScene scene(frame);
    ShadowMaps maps;
    if (options.shadows)
        if (LtStatus st = maps.Make(scene, crew, options.mapScale, options.softShadows)) return st;

    const uint32_t k = options.samples;
    const Camera camera = Camera::OfView(view, k, std::max(FrameExtent(frame), 1e-9) * 1e-5);
    const Raster raster(frame, camera);

    // Facets set up in pieces on all cores, then sorted into the bands they may cover.
    const uint32_t pieces = 64;
    const uint32_t count = uint32_t(frame.triangles.size());
    std::vector<std::vector<ScreenFacet>> set(pieces);
    FacetFilter filter;
    filter.cullBack = true;
    if (LtStatus st = crew.Run(0, pieces, [&](size_t i) {
            raster.Setup(uint32_t(uint64_t(count) * i / pieces),
                         uint32_t(uint64_t(count) * (i + 1) / pieces), filter, &set[i]);
        }))
        return st;
    const uint32_t bandSamples = kBandRows * k;
    const uint32_t bands = (view.height + kBandRows - 1) / kBandRows;
    std::vector<std::vector<const ScreenFacet*>> opaque(bands), glassy(bands);
    for (const auto& piece : set)
        for (const ScreenFacet& f : piece) {
            auto& into = scene.seeThrough[f.facet] ? glassy : opaque;
            for (uint32_t b = uint32_t(f.top) / bandSamples;
                 b <= uint32_t(f.bottom) / bandSamples && b < bands; b++)
                into[b].push_back(&f);
        }

    Picture picture(view.width, view.height);
    picture.Begin();
    const ShadowTest& shadows = maps;
    const double inverse = 1.0 / (k * k);
    LtStatus st = crew.Run(
        kProcessRender, bands,
        [&](size_t b) {
            const uint32_t y0 = uint32_t(b) * bandSamples;
            const uint32_t y1 = std::min(y0 + bandSamples, camera.height);
            const size_t cells = size_t(y1 - y0) * camera.width;
            BandBuffers buf;
            buf.depth.assign(cells, kNothing);
            buf.glassDepth.assign(cells, kNothing);
            buf.facet.assign(cells, kNoFacet);
            buf.glass.assign(cells, kNoFacet);
            for (const ScreenFacet* f : opaque[b])
                raster.Draw(*f, y0, y1, buf.depth.data(), buf.facet.data());
            for (const ScreenFacet* f : glassy[b])
                raster.Draw(*f, y0, y1, buf.glassDepth.data(), buf.glass.data(), buf.depth.data());
            for (uint32_t py = y0 / k; py * k < y1; py++) {
                if (crew.Stopping()) return;
                float* colour = picture.Colour(py);
                float* depth = picture.Depth(py);
                std::fill(colour, colour + size_t(view.width) * 3, 0.0f);
                std::fill(depth, depth + view.width, 0.0f);
                for (uint32_t sy = py * k; sy < py * k + k; sy++)
                    for (uint32_t sx = 0; sx < camera.width; sx++) {
                        const size_t i = size_t(sy - y0) * camera.width + sx;
                        const double cx = sx + 0.5, cy = sy + 0.5;
                        Vec3 origin, dir;
                        camera.Ray(cx, cy, &origin, &dir);
                        const uint32_t seed = Seed(sx, sy, 0x50);
                        Vec3 c;
                        double distance = std::numeric_limits<double>::infinity();
                        bool background = buf.facet[i] == kNoFacet;
                        if (background) {
                            c = BackgroundAt(scene.background, view, cx / k, cy / k);
                        } else {
                            Hit h = HitOnFacet(frame, buf.facet[i], origin, dir);
                            ShadePoint p = PointOf(scene, h, origin, dir);
                            Vec3 behind, bent;
                            c = ShadeSurface(scene, p, dir, shadows, nullptr, 1, seed, &behind,
                                             &bent);
                            distance = h.t;
                        }
                        if (buf.glass[i] != kNoFacet) {
                            Hit h = HitOnFacet(frame, buf.glass[i], origin, dir);
                            ShadePoint p = PointOf(scene, h, origin, dir);
                            Vec3 behind, bent;
                            Vec3 front = ShadeSurface(scene, p, dir, shadows, nullptr, 1, seed,
                                                      &behind, &bent);
                            c = front + Vec3 {behind.x * c.x, behind.y * c.y, behind.z * c.z};
                        }
                        c = Foregrounded(scene, shadows, origin, dir, distance, background, c,
                                         cx / k, cy / k);
                        float* out = colour + size_t(sx / k) * 3;
                        out[0] += float(c.x * inverse);
                        out[1] += float(c.y * inverse);
                        out[2] += float(c.z * inverse);
                        // The nearest depth of the pixel's samples; 0 where nothing is.
                        float d = buf.depth[i] < kNothing ? buf.depth[i] : 0;
                        float& keep = depth[sx / k];
                        if (d > 0 && (keep == 0 || d < keep)) keep = d;
                    }
            }
        },
        [&](size_t b) {
            for (uint32_t y = uint32_t(b) * kBandRows;
                 y < std::min<uint32_t>((uint32_t(b) + 1) * kBandRows, view.height); y++)
                picture.Emit(y);
        });
    return picture.End(st);
}

namespace {

LtStatus ExecutePhoto(uint32_t mode)
{
    Frame frame;
    if (LtStatus st = BuildFrame(mode, frame)) return st;
    Crew crew(kModulePhoto);
    PhotoOptions options;
    if (mode == LI_EXECUTE_PHOTO_FULL) {
        options.samples = 2;
        options.mapScale = 2;
        options.softShadows = true;
    }
    return RenderPhotoFrame(frame, options, crew);
}

[[maybe_unused]] const bool gPreview = RegisterExecute(LI_EXECUTE_PHOTO_PREVIEW, &ExecutePhoto);
[[maybe_unused]] const bool gFull = RegisterExecute(LI_EXECUTE_PHOTO_FULL, &ExecutePhoto);

}  // namespace
}  // namespace lads
