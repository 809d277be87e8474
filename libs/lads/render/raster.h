// The rasteriser: which facet is nearest at each pixel of a camera (the view, a shadow map's
// view of a light), with its depth. Facets are set up once (moved into the camera, clipped at the
// near plane and a guard band round the picture, snapped to 1/256 pixel) and then drawn into bands
// of rows, so that bands can be drawn by different threads. Pixel centres are at +0.5; a pixel on
// the shared edge of two facets belongs to exactly one of them.
#pragma once

#include <cstdint>
#include <vector>

#include "libs/lads/render/crew.h"
#include "libs/lads/render/frame.h"
#include "libs/lads/scene/vecmath.h"

namespace lads {

constexpr uint32_t kNoFacet = 0xFFFFFFFFu;

struct Camera {
    Vec3 eye, right, up, forward;  // unit, right-handed: right = forward x up
    bool parallel = false;
    double scaleX = 1, scaleY = 1;        // pixels per unit at depth 1 (per unit when parallel)
    double centreX = 0, centreY = 0;      // the pixel the axis passes
    double nearDist = 1e-3, farDist = 0;  // far 0: none
    uint32_t width = 0, height = 0;

    // The view's camera over a grid `factor` times as fine as its pixels (for supersampling;
    // below 1 coarser), clipping at the view's distances (near as close as `closest` when the view
    // gives none).
    static Camera OfView(const FrameView& view, double factor, double closest);

    bool Project(Vec3 world, double* px, double* py, double* depth) const;
    // The ray through a position of the grid: origin and unit direction.
    void Ray(double px, double py, Vec3* origin, Vec3* direction) const;
};

// A facet ready to draw: corners in 1/256 pixels, counter-clockwise on the screen.
struct ScreenFacet {
    int64_t x[3], y[3];
    float q[3], zq[3];  // 1/w and depth/w at the corners: depth = zq / q, both linear on screen
    uint32_t facet;
    int32_t top, bottom, left, right;  // pixel rows and columns it may cover, inclusive
};

// Which facets to set up.
struct FacetFilter {
    bool cullBack = false;  // the back of objects shown from the front only (sidedness 2)
    bool castersOnly = false;
    const std::vector<uint8_t>* skip = nullptr;  // per facet: nonzero leaves it out
};

class Raster {
public:
    Raster(const Frame& frame, const Camera& camera);

    // The facets first..last set up for drawing (appended to out); any thread.
    void Setup(uint32_t first, uint32_t last, const FacetFilter& filter,
               std::vector<ScreenFacet>* out) const;

    // Draws the facet into rows [y0, y1) of a buffer of those rows (width wide): nearer than the
    // depth there (and than `limit` there when given) replaces depth and facet.
    void Draw(const ScreenFacet& f, uint32_t y0, uint32_t y1, float* depth, uint32_t* facet,
              const float* limit = nullptr) const;

    const Camera& camera() const { return camera_; }
    size_t FacetCount() const { return frame_.triangles.size(); }

private:
    void Emit(const Vec3* corners, int count, uint32_t facet, std::vector<ScreenFacet>* out) const;

    const Frame& frame_;
    Camera camera_;
    std::vector<float> cam_;  // every vertex in the camera's space
    double guardX_, guardY_;
};

// The largest side of the box round the frame's facets (0 for an empty frame).
double FrameExtent(const Frame& frame);

// The nearest facet behind a grid: a whole picture drawn at once (shadow maps, hidden lines).
struct DepthImage {
    uint32_t width = 0, height = 0;
    std::vector<float> depth;  // infinity where nothing is
    std::vector<uint32_t> facet;
};
void DrawAll(const Raster& raster, const FacetFilter& filter, DepthImage* out);
// The same on the crew's cores (bands of rows at once); LI_STATUS_INTERRUPT when stopped.
LtStatus DrawView(const Raster& raster, const FacetFilter& filter, Crew& crew, DepthImage* out);

}  // namespace lads
