// The drawings of the series' accessories read back: the corners of every path in drawing order
// and the corners a face of the shared oblique projection at rest must have, worked out by hand
// from the face's corner, turn and extents.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravik/q5/acc/pattern.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"

namespace q5faces {

constexpr double kTol = 1e-9;
// The shared projection at rest draws a model point at (x + k y, z + k y).
constexpr double k = 0.4596194077712559;

struct Quad {
    PointValue p[4];
};

// The corners of every path under the graph, in the order drawn, placed by the groups above.
inline void Collect(const Graph* g, PointValue at, double scale, std::vector<Quad>* out)
{
    for (; g; g = g->next) {
        if (g->kind == kGCollection) {
            const auto* c = static_cast<const GCollection*>(g);
            Collect(c->first, MakePoint(at.x + c->position.x * scale, at.y + c->position.y * scale),
                    scale * c->scale, out);
        } else if (g->kind == kGPath) {
            const auto* p = static_cast<const GPath*>(g);
            Quad q {};
            for (int i = 0; i < 4 && i < p->count; ++i)
                q.p[i] = MakePoint(at.x + (p->location.x + p->elems[i].end.x) * scale,
                                   at.y + (p->location.y + p->elems[i].end.y) * scale);
            out->push_back(q);
        }
    }
}
inline std::vector<Quad> Quads(const Graph* g)
{
    std::vector<Quad> out;
    Collect(g, MakePoint(0, 0), 1, &out);
    return out;
}

// The hand-worked corners of a face: the corner's drawing, then the extents in the turned plane.
inline Quad Expected(const Q5Face& f)
{
    const PointValue o = MakePoint(f.x + k * f.y, f.z + k * f.y);
    const double a = f.e1, b = f.e2;
    PointValue rel[4];
    switch (f.turn) {
    case kQ5Top:
        rel[0] = {0, 0}, rel[1] = {a, 0}, rel[2] = {a + k * b, k * b}, rel[3] = {k * b, k * b};
        break;
    case kQ5Front:
        rel[0] = {0, 0}, rel[1] = {a, 0}, rel[2] = {a, b}, rel[3] = {0, b};
        break;
    default:
        rel[0] = {0, 0}, rel[1] = {0, a}, rel[2] = {k * b, a + k * b}, rel[3] = {k * b, k * b};
        break;
    }
    Quad q {};
    for (int i = 0; i < 4; ++i) q.p[i] = MakePoint(o.x + rel[i].x, o.y + rel[i].y);
    return q;
}

inline void ExpectQuad(const Quad& got, const Quad& want, const std::string& what)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got.p[i].x, want.p[i].x, kTol) << what << " corner " << i;
        EXPECT_NEAR(got.p[i].y, want.p[i].y, kTol) << what << " corner " << i;
    }
}

inline bool AtRest()
{
    const ProjectionContext a = *GetProjectionContext(), b = InitialProjectionContext();
    return a.xx == b.xx && a.xy == b.xy && a.xz == b.xz && a.yx == b.yx && a.yy == b.yy &&
           a.yz == b.yz && a.x0 == 0 && a.y0 == 0;
}

// The three faces of a box drawn as a bar: top, front and left side.
inline void ExpectBar(const Quad* got, double x, double y, double z, double dx, double dy,
                      double dz, const std::string& what)
{
    ExpectQuad(got[0], Expected({kQ5Top, x, y, z, dx, dy}), what + " top");
    ExpectQuad(got[1], Expected({kQ5Front, x, y + dy, z, dx, dz}), what + " front");
    ExpectQuad(got[2], Expected({kQ5Side, x, y, z, dz, dy}), what + " side");
}

}  // namespace q5faces
