// Shadow maps: for every light with shadows, the depth of the nearest shadow-casting facet as the
// light sees it (a distant light over the whole scene, a spot light over its cone, point and
// goniometric lights in the six directions of a cube). A point is in shadow when something lies
// nearer the light. Hard maps compare with a small bilinear filter; soft ones look for the
// blockers near the point first and filter over the penumbra that their distance gives. Glass and
// other see-through facets cast no shadow here.
#pragma once

#include <vector>

#include "libs/lads/render/crew.h"
#include "libs/lads/render/raster.h"
#include "libs/lads/render/shading.h"

namespace lads {

class ShadowMaps : public ShadowTest {
public:
    // Draws the maps on the crew, each light's "shadow resolution" times `scale` pixels a side.
    LtStatus Make(const RenderScene& scene, Crew& crew, double scale, bool soft);

    Vec3 Reach(size_t light, const ShadePoint& p, const LightSample& s,
               uint32_t sample) const override;
    Vec3 ReachInAir(size_t light, Vec3 point) const override;

private:
    struct Face {
        Camera camera;
        std::vector<float> depth;
    };
    struct Map {
        std::vector<Face> faces;  // one, or six for a cube
        bool soft = false;
        double softness = 0;  // radians
    };
    const Face* FaceFor(const Map& m, const Light& l, Vec3 point) const;
    double Lit(const Map& m, const Face& f, Vec3 point, Vec3 normal, Vec3 toLight,
               uint32_t sample) const;

    const RenderScene* scene_ = nullptr;
    double extent_ = 1;      // the scene's diagonal
    std::vector<Map> maps_;  // by light; empty faces for lights without shadows
};

}  // namespace lads
