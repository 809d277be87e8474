// The corner ends of the 2.5D corners.
#include "dravik/q5/corner25dpic.h"

#include <cmath>

#include "dravik/main/geometry/face.h"
#include "dravik/q5/b25d.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/symbols.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kProfile = 0.021;  // upright depth and gable post width
constexpr double kFlange = 0.007;   // two flange halves
constexpr double kUprightWidth = 0.06;
constexpr double kBarSize = kProfile / 5;
constexpr double kFirstBar = 0.0315;
constexpr double kBarPitch = 0.0915;
constexpr double kFirstRung = 0.0385;
constexpr double kRungPitch = 0.183;

struct P2 {
    double x, y;
};
P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
P2 operator*(double k, P2 a) { return {k * a.x, k * a.y}; }

// The bars and the rungs stand where the straight upright's and gable's do.
template <class Fn> void Bars(double height, Fn fn)
{
    const int32_t n = Q5Shelf25DWandBars(height, nullptr, 0);
    for (int32_t k = 0; k < n; ++k) fn(kFirstBar + kBarPitch * k);
}
template <class Fn> void Rungs(double height, Fn fn)
{
    const int32_t n = Q5Shelf25DGableRungs(height, nullptr, 0);
    for (int32_t k = 0; k < n; ++k) fn(kFirstRung + kRungPitch * k);
}

void Face(Graph* g, P2 at, double top, double r1, double r2, double r3, double w, double d,
          rgb fill, int32_t lt)
{
    DravikAddTurnedFace(g, at.x, at.y, -top, r1, r2, r3, w, d, fill, lt, kDravikNoOutline);
}

void Post(Graph* result, P2 centre, double strip, double h, rgb fill, int32_t lt)
{
    Graph* g = AddSubGraphScaled(result, 0, 0, 0, 1, &gd::None);
    const P2 at {centre.x - kProfile / 2, centre.y};
    Face(g, at, h, 0, 0, 0, strip, 0, fill, lt);
    Face(g, at, h, kPi / 2, 0, 0, strip, h, fill, lt);
    Face(g, at, h, 0, -kPi / 2, 0, h, 0, fill, lt);
}

}  // namespace

Graph* Q5Shelf25DCornerWandGraph(double x, double y, double h, int32_t left, rgb fill,
                                 int32_t lineFlag)
{
    const double A = left ? -45.0 : 45.0, a = A * kPi / 180;
    const int32_t lt = Q5LineType(lineFlag);
    const double s = kFlange / 2, t = kProfile, w = kUprightWidth, q = kBarSize;
    const P2 u {std::cos(-a), std::sin(-a)};
    const P2 v {std::cos(kPi / 2 - a), std::sin(kPi / 2 - a)};
    const P2 p0 {x, y - t};
    const P2 p1 = p0 - (w / 2) * u;
    const P2 p2 = p0 + (w / 2 - 2 * s) * u;
    const P2 p3 = p1 + (2 * s) * u;
    const P2 p4 = p3 + (t / 2 - q / 2) * v;
    Graph* g = NewGraph();
    const double side[3] = {0, -kPi / 2, a}, front[3] = {kPi / 2, 0, a}, top[3] = {0, 0, a};
    auto flange = [&](P2 sideAt, P2 frontAt, P2 topAt) {
        Face(g, sideAt, h, side[0], side[1], side[2], h, t, fill, lt);
        Face(g, frontAt, h, front[0], front[1], front[2], 2 * s, h, fill, lt);
        Face(g, topAt, h, top[0], top[1], top[2], 2 * s, t, fill, lt);
    };
    if (left)
        flange(p3, p1 + t * v, p1);
    else
        flange(p2, p2 + t * v, p2);
    Bars(h, [&](double z) {
        Face(g, p4 + (w - 4 * s) * u, z, side[0], side[1], side[2], q, q, fill, lt);
        Face(g, p4 + q * v, z, front[0], front[1], front[2], w - 4 * s, q, fill, lt);
        Face(g, p4, z, top[0], top[1], top[2], w - 4 * s, q, fill, lt);
    });
    if (left)
        flange(p2 + (2 * s) * u, p2 + t * v, p2);
    else
        flange(p1, p1 + t * v, p1);
    return g;
}

Graph* Q5Shelf25DCornerGableGraph(double x, double y, double depth, double h, int32_t left,
                                  rgb fill, int32_t lineFlag, int32_t uprightType)
{
    const int32_t lt = Q5LineType(lineFlag);
    const double d45 = depth / std::sqrt(2.0), sign = left ? -1 : 1, t = kProfile;
    Graph* g = NewGraph();
    Post(g, {x, y}, t, h, fill, lt);
    if (uprightType != 3) Post(g, {x + sign * d45 / 2, y + d45 / 2}, t / 5, h, fill, lt);
    ProjectionContext* c = GetProjectionContext();
    Rungs(h, [&](double z) {
        SetProjectionOffset(c, x + sign * d45, y + d45, -z);
        SetProjectionRotation(c, 0, 0, sign * kPi / 4);
        PointValue at {0, 0};
        ProjectPoint(&at, 0, 0, 0, c);
        Graph* path = AddGPath(g, at.x, at.y, 1, &gd::None);
        SetGraphLineType(path, lt);
        SetGraphFillColor(path, fill);
        SetProjectionOffset(c, 0, 0, 0);
        const double corners[3][3] = {{0, -depth, 0}, {0, -depth, t / 5}, {0, 0, t / 2}};
        for (const auto& k : corners) {
            PointValue p {0, 0};
            ProjectPoint(&p, k[0], k[1], k[2], c);
            GPathLineToXY(path, p.x, p.y);
        }
        EndGPath(path, 0);
        SetProjectionRotation(c, 0, 0, 0);
        SetProjectionOffset(c, 0, 0, 0);
    });
    Post(g, {x + sign * d45, y + d45}, t, h, fill, lt);
    return g;
}
