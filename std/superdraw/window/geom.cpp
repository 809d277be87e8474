#include "std/superdraw/window/geom.h"

#include <cmath>

#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"
#include "std/superdraw/spdpriv.h"

namespace superdraw {

namespace {

constexpr double kMinHeight = 0.1;
constexpr int32_t kMaxDivisions = 100;
// The inset of the elevation's rectangle: the wall keeps a millimetre round the opening.
constexpr double kInset = 0.001;

double Mod2Pi(double a) { return std::fmod(std::fmod(a, kSpdTwoPi) + kSpdTwoPi, kSpdTwoPi); }

}  // namespace

PointValue WindowLocalPoint(const WindowPlace& w, double x, double y)
{
    const double c = std::cos(w.rot), s = std::sin(w.rot);
    return MakePoint(w.p.x + x * c - y * s, w.p.y + x * s + y * c);
}

double LimitWindowHeight(double height)
{
    if (height < kMinHeight && std::fabs(height - kMinHeight) > 1e-10) return kMinHeight;
    return height;
}

int32_t DrawnWindowDivisions(double stored)
{
    if (!(stored >= 1)) return 1;  // also NaN
    if (stored >= kMaxDivisions) return kMaxDivisions;
    return static_cast<int32_t>(std::trunc(stored));
}

WindowDivisions LoadedWindowDivisions(int32_t version, const double* ownHorizontal,
                                      const double* ownVertical, double classHorizontal,
                                      double classVertical)
{
    WindowDivisions d {ownHorizontal ? *ownHorizontal : classHorizontal,
                       ownVertical ? *ownVertical : classVertical};
    if (version >= 400) return d;
    d.horizontal = ownVertical ? std::trunc(*ownVertical) : 1;
    d.vertical = ownHorizontal ? std::trunc(*ownHorizontal) : 2;
    return d;
}

double TypedWindowDepth(double given, double minDepth, const WindowDepthLocks& locks)
{
    double magnitude = locks.depthLocked ? std::fabs(locks.depth) : std::fabs(given);
    if (magnitude < minDepth) magnitude = minDepth;
    const bool negative = locks.sideLocked ? std::fabs(locks.side) < 1e-10 : given < 0;
    return negative ? -magnitude : magnitude;
}

WindowPlace FlipWindowSide(const WindowPlace& w)
{
    WindowPlace f = w;
    f.p = WindowLocalPoint(w, 0, w.depth);
    f.depth = -w.depth;
    return f;
}

WindowGrab GetWindowGrab(PointValue grab, double lastAngle, double width, double depth)
{
    const double c = std::cos(-lastAngle), s = std::sin(-lastAngle);
    const double x = grab.x * c - grab.y * s, y = grab.x * s + grab.y * c;
    return {std::fabs(width) / 2 > std::fabs(x), std::fabs(depth) / 2 < std::fabs(y)};
}

WindowWallLay LayWindowOnWall(LineValue wall, PointValue snapped, PointValue pointer,
                              double lastAngle, double width, double lastDepth, WindowGrab grab)
{
    const double dx = wall.p2.x - wall.p1.x, dy = wall.p2.y - wall.p1.y;
    const bool degenerate = std::fabs(dx) < 1e-10 && std::fabs(dy) < 1e-10;
    bool left = !degenerate && dx * (pointer.y - wall.p1.y) - dy * (pointer.x - wall.p1.x) >= 0;
    double angle = degenerate ? 0 : Mod2Pi(std::atan2(dy, dx));
    const double turn = Mod2Pi(angle - lastAngle + 2 * kSpdTwoPi);
    if (turn > kSpdPi / 2 && turn <= 3 * kSpdPi / 2) {
        angle = Mod2Pi(angle + kSpdPi);
        left = !left;
    }
    double depth = left ? std::fabs(lastDepth) : -std::fabs(lastDepth);
    double ox = 0, oy = 0;
    if (!grab.holdsOrigin) ox = -width;
    if (grab.holdsFarFace) {
        oy = depth;
        depth = -depth;
    }
    const double c = std::cos(angle), s = std::sin(angle);
    return {MakePoint(snapped.x + ox * c - oy * s, snapped.y + ox * s + oy * c), angle, depth};
}

Graph* MakeRectWindowElevation(double width, double height, double elevation)
{
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, elevation, 1, &gd::GPath);
    GPathMoveToXY(path, kInset, kInset);
    GPathLineToXY(path, width - kInset, kInset);
    GPathLineToXY(path, width - kInset, height - kInset);
    GPathLineToXY(path, kInset, height - kInset);
    EndGPath(path, 1);
    return g;
}

Graph* MakeEllipticalWindowElevation(double width, double height, double elevation)
{
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, width / 2, elevation, 1, &gd::GPath);
    ResetGPathAttr();
    PutGPathAttrStartDir(3 * kSpdPi / 2);
    PutGPathAttrEndDir(3 * kSpdPi / 2);
    AddGPathEllipse(path, width / 2, height / 2, 0.05);
    ResetGPathAttr();
    EndGPath(path, 1);
    return g;
}

}  // namespace superdraw
