// CurvedWindow and CurvedDividedWindow: a window set into an arc wall. Three clicks give the arc
// (start, a point on it, end), the fourth the wall's thickness and side; four handles stretch it;
// dragged or pasted it lies along arc walls keeping its arc length. Its body is built from its
// own plan as ring sectors; the arc wall cuts its opening from the unrolled elevation outline.
#include "std/superdraw/window/curved.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/t3d/extrud3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/solids/solid.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"
#include "std/superdraw/window/curvedgeom.h"
#include "std/superdraw/window/geom.h"
#include "std/superdraw/window/straight.h"
#include "std/superdraw/window/windowpriv.h"

ZR_SOURCE_NAME("std/superdraw/window/curved");

namespace superdraw {

namespace {

constexpr int32_t kLayer = 10;
constexpr int32_t kThirdDown = 8;
constexpr int32_t kArcDone = 10;
constexpr int32_t kAllTyped = 55;
constexpr int32_t kFieldSweep = 4;
constexpr int32_t kFieldThick = 7;
constexpr int32_t kFieldSide = 8;
constexpr int32_t kFieldInside = 9;
constexpr double kCrease = 0.3490658503988659;
constexpr double kStep = 0.08726646259971647;  // 5 degrees of a body's curve

PointValue Polar(PointValue c, double a, double r)
{
    return MakePoint(c.x + r * std::cos(a), c.y + r * std::sin(a));
}
CurvedWindowArc ArcOf(const Snapper* w)
{
    return {Real(w, spd::ArcR), Real(w, spd::ArcA1), Real(w, spd::ArcA2), Real(w, spd::thick)};
}
double MinThick(const Snapper* w)
{
    return Real(w, spd::EdgeDepth) + Real(w, spd::InnerFrameDepth);
}
double Height(const Snapper* w) { return LimitWindowHeight(Real(w, zcs::height)); }

template <class Fn> Fn Up(int32_t slot) { return SpdClassSlot<Fn>(SpdClass("BasicWindow"), slot); }
void UpPoint(int32_t slot, Snapper* w, PointValue p)
{
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(slot)) fn(w, p);
}

int32_t FeatureSnap(Snapper* w, int32_t mode, PointValue reference, PointValue* p)
{
    auto fn =
        SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(w, kSpdFeatureSnap);
    return fn && fn(w, mode, reference, p) ? 1 : 0;
}

// ---- The look ----

struct Look {
    CurvedWindowArc arc;
    double sideFrame, frameDepth, edgeDepth, innerFrame, bar;
    int32_t construction, lineType, lineWeight, divisions;
    rgb colour;
    bool marker, inside, aids, autoP2;
    PointValue centre, p1, p2, p3;
};

Look ClassLook(double thick)
{
    Look k {};
    k.arc = {0.2, 3 * kSpdPi / 2, 3 * kSpdPi / 2 + 5 * kSpdPi / 12, thick};
    k.construction = k.lineType = 1;
    k.lineWeight = 18;
    k.colour = MakeRgbKind(1);
    return k;
}

Graph* Styled(Graph* node, const Look& k, int32_t type, bool weighted)
{
    SetGraphLineType(node, type);
    SetGraphLineColor(node, k.colour);
    if (weighted) SetGraphLineWidth(node, k.lineWeight);
    return node;
}

void Line(Graph* g, const Look& k, PointValue a, PointValue b, int32_t type, bool weighted)
{
    Styled(AddGVector(g, a.x, a.y, b.x, b.y, &gd::None), k, type, weighted);
}

Graph* MakeSymbol(const Look& k)
{
    const PointValue c = k.centre;
    const double R = k.arc.r, T = k.arc.thick, A1 = k.arc.a1, A2 = k.arc.a2;
    const double S = CurvedWindowSweep(k.arc);
    const double SF = k.sideFrame, IFD = k.frameDepth, IFT = k.innerFrame;
    Graph* root = NewGraph();
    Graph* base = AddSubGraph(root, 0, 0, 0, &spdgd::BaseShape);
    Styled(AddGArc(base, c.x, c.y, R, A1, A2, &gd::None), k, k.lineType, true);
    Styled(AddGArc(base, c.x, c.y, R - T, A1, A2, &gd::None), k, k.construction, true);
    Line(base, k, Polar(c, A1, R), Polar(c, A1, R - T), k.construction, true);
    Line(base, k, Polar(c, A2, R), Polar(c, A2, R - T), k.construction, true);
    Graph* feature = AddSubGraph(root, 0, 0, 0, &spdgd::FeatureShape);
    const RadialBand band = CurvedWindowFrameBand(k.arc, k.edgeDepth, IFD, k.inside);
    const double rb = band.outer, ri = band.inner;
    const double sigma = ChordAngle(SF, ri);
    const bool fits = !(2 * sigma >= S && !IsNearAngle(S, 0, 1e-6));
    if (fits && R > 1e-10) {
        Line(feature, k, Polar(c, A1 + ChordAngle(SF, R), R),
             Polar(c, A1 + ChordAngle(SF, R - T), R - T), k.construction, true);
        Line(feature, k, Polar(c, A2 - ChordAngle(SF, R), R),
             Polar(c, A2 - ChordAngle(SF, R - T), R - T), k.construction, true);
        const double sb = ChordAngle(SF, rb);
        Styled(AddGArc(feature, c.x, c.y, ri, Mod(A1 + sigma), Mod(A2 - sigma), &gd::None), k,
               k.construction, false);
        Styled(AddGArc(feature, c.x, c.y, rb, Mod(A1 + sb), Mod(A2 - sb), &gd::None), k,
               k.construction, false);
        Line(feature, k, Polar(c, A1 + sb + ChordAngle(IFT, rb), rb),
             Polar(c, A1 + sigma + ChordAngle(IFT, ri), ri), k.construction, true);
        Line(feature, k, Polar(c, A2 - sb - ChordAngle(IFT, rb), rb),
             Polar(c, A2 - sigma - ChordAngle(IFT, ri), ri), k.construction, true);
        const double g1 = Mod(A1 + SF / R), g2 = Mod(A2 - SF / R);
        const double G = Mod(g2 - g1);
        const double rd = R - T + (T > 0 ? k.edgeDepth + IFD : -k.edgeDepth);
        const double delta = std::fabs(rd) > 1e-10 ? k.bar / rd : 0;
        for (int32_t i = 1; i < k.divisions; i++)
            for (const double side : {-0.5, 0.5}) {
                const double a = Mod(g1 + i * G / k.divisions + side * delta);
                Line(feature, k, Polar(c, a, rb), Polar(c, a, ri), k.construction, true);
            }
    }
    if (k.aids) {
        if (!k.autoP2) {
            const double r = ScaleByViewZoom(0.04);
            for (PointValue p : {k.p3, k.p1, k.p2})
                Styled(AddGCircle(feature, p.x, p.y, r, &gd::None), k, k.construction, false);
            Line(feature, k, k.p1, k.p2, 2, false);
            Line(feature, k, k.p2, k.p3, 2, false);
        } else {
            Line(feature, k, k.p1, k.p3, 2, false);
        }
    }
    if (k.marker && !IsNearAngle(S, 0, 1e-6)) {
        const double s = T >= 0 ? 1 : -1;
        const double ra = k.inside ? R : R - T, s2 = k.inside ? -s : s;
        const double rbase = ra - s2 * (S / 8) * R / std::sqrt(2.0);
        const double m = GetMidAngle(A1, A2);
        const PointValue apex = Polar(c, m, ra), q1 = Polar(c, m - S / 16, rbase),
                         q2 = Polar(c, m + S / 16, rbase);
        Graph* path = AddGPath(root, apex.x, apex.y, 1, &gd::None);
        SetGraphLineType(path, k.construction);
        SetGraphLineColor(path, k.colour);
        SetGraphFillColor(path, k.colour);
        GPathLineToXY(path, q1.x - apex.x, q1.y - apex.y);
        GPathLineToXY(path, q2.x - apex.x, q2.y - apex.y);
        GPathLineToXY(path, 0, 0);
        EndGPath(path, 1);
    }
    return root;
}

Graph* MakeOutline(const Look& k)
{
    const RadialBand wall = CurvedWindowWall(k.arc);
    Graph* g = NewGraph();
    AddGArc2(g, k.centre.x, k.centre.y, wall.inner, wall.outer, k.arc.a1, k.arc.a2, &gd::None);
    return g;
}

Snap* MakeSnaps(Snap* existing, const CurvedWindowArc& arc, PointValue centre)
{
    SnapClass* klass = SpdSnapClass("CurvedWindowStretchClass");
    if (existing) BeginSnapReshape(existing);
    CurvedWindowHandle h[4];
    GetCurvedWindowHandles(arc, h);
    const EnumSym names[4] = {&zn::right, &zn::left, &zn::top, &zn::bottom};
    Snap* first = nullptr;
    Snap* prev = nullptr;
    for (int i = 0; i < 4; i++) {
        prev = NewSnapXY(kSpdPkg, klass, prev, centre.x + h[i].p.x, centre.y + h[i].p.y, h[i].angle,
                         nullptr, names[i]);
        PutSnapShowSymbol(prev, 1);
        if (!first) first = prev;
    }
    if (existing) BeginSnapReshape(nullptr);
    return first;
}

// The arc of the look: the stored one once finished, else the arc through the three points.
Look gLast {};

intptr_t ReshapeCurved(Snapper* w)
{
    const bool dropped = IsDropped(w) != 0, dragged = IsAnimating(w) != 0;
    const bool finished = !HasOwnProp(w, &spd::Arc3P3);
    const bool drawing = !dropped && dragged && GetShapeState(w) <= 9;
    Look& k = gLast;
    k.arc.thick = Real(w, spd::thick);
    k.sideFrame = Real(w, spd::SideFrameThickness);
    k.frameDepth = Real(w, spd::InnerFrameDepth);
    k.edgeDepth = Real(w, spd::EdgeDepth);
    k.lineType = IntProp(w, &spd::SpdLineType, 1);
    k.construction = drawing ? 2 : k.lineType;
    k.colour = GetSurfaceRGB(w, "LineFace");
    k.marker = !IsPrinting() && !IsDwgExporting() && !(dropped && !IsMarked(w) && !dragged);
    k.inside = IntProp(w, &spd::InsideFirst, 0) != 0;
    k.lineWeight = IntProp(w, &spd::SpdLineWidth, 18);
    k.innerFrame = Real(w, spd::InnerFrameThickness);
    k.bar = Real(w, spd::VerticalDividerThickness);
    k.divisions = DrawnWindowDivisions(Real(w, spd::VerticalDivisions));
    const bool ccw = IntProp(w, &spd::ArcCcw, 0) != 0;
    if (finished) {
        k.centre = MakePoint(0, 0);
        k.arc.r = Real(w, spd::ArcR);
        k.arc.a1 = Real(w, spd::ArcA1);
        k.arc.a2 = Real(w, spd::ArcA2);
        k.p1 = Polar(k.centre, ccw ? k.arc.a2 : k.arc.a1, k.arc.r);
        k.p3 = Polar(k.centre, ccw ? k.arc.a1 : k.arc.a2, k.arc.r);
        k.p2 = k.p3;
    } else {
        k.p1 = MakePoint(0, 0);
        k.p2 = GetPointPropOrZero(w, &spd::Arc3P2);
        k.p3 = GetPointPropOrZero(w, &spd::Arc3P3);
        GetArc3PGeometry(k.p2, k.p3, &k.centre, &k.arc.r, &k.arc.a1, &k.arc.a2, nullptr);
    }
    k.aids = !finished || dragged;
    k.autoP2 = IntProp(w, &spd::AutoSnappedP2, 0) != 0;
    PutObjGraphs(w, MakeSymbol(k), MakeOutline(k));
    MakeSnaps(GetObjSnaps(w), k.arc, k.centre);
    InvalidateBoundBox(w);
    return 0;
}

void CurvedRedraw(Snapper* w) { SpdRedrawInPlace(w); }

void CurvedMessage(Snapper* w)
{
    char radius[30], sweep[32], thick[30], height[30], elevation[30];
    FormatDist(radius, sizeof radius, Real(w, spd::ArcR));
    FormatSpdAngle(sweep, CurvedWindowSweep(ArcOf(w)));
    FormatDist(thick, sizeof thick, Real(w, spd::thick));
    FormatDist(height, sizeof height, Height(w));
    FormatDist(elevation, sizeof elevation, Real(w, spd::Elevation));
    char text[200];
    mSafeSPrintf(text, "%s %s  %s %s  %s %s  %s %s  %s %s", SpdText("ArcInputRadius"), radius,
                 SpdText("ArcInputA"), sweep, SpdText("RectInputThick"), thick, SpdText("Height"),
                 height, SpdText("Elevation"), elevation);
    PutStatusText(text);
}

Graph* CurvedToolboxShape(Snapper* w)
{
    Look k = ClassLook(0.25);
    k.sideFrame = 0.05;
    k.frameDepth = 0.05;
    k.edgeDepth = 0.1;
    k.colour = GetSurfaceRGB(w, "LineFace");
    k.centre = MakePoint(0.5, 2);
    k.arc.r = 2;
    k.arc.a1 = GetPointAngle(k.centre, MakePoint(0, 0));
    k.arc.a2 = GetPointAngle(k.centre, MakePoint(1, 0));
    Graph* g = MakeSymbol(k);
    PutGraphScale(g, 1.5);
    return g;
}

// The unrolled opening: along the reference face by its arc length, from the elevation up.
Graph* CurvedOpening(Snapper* w)
{
    const double length = CurvedWindowOpeningLength(ArcOf(w)), h = Height(w);
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, Real(w, spd::Elevation), 1, &gd::GPath);
    GPathLineToXY(path, length, 0);
    GPathLineToXY(path, length, h);
    GPathLineToXY(path, 0, h);
    GPathLineToXY(path, 0, 0);
    EndGPath(path, 1);
    return g;
}

// A feature graph other shapes snap onto (the package keeps the copy).
Graph* gFeature = nullptr;
Graph* CurvedFeatureShape(Snapper* w) { return KeepWindowFeatureShape(w, gFeature); }

// The ring sector of the wall as a filled path: a window is picked anywhere within it. The
// caller owns the graph.
Graph* CurvedPickShape(Snapper* w)
{
    const CurvedWindowArc arc = ArcOf(w);
    const RadialBand wall = CurvedWindowWall(arc);
    const double sweep = CurvedWindowSweep(arc);
    const int32_t n = std::max<int32_t>(1, static_cast<int32_t>(std::ceil(sweep / kStep)));
    Graph* g = NewGraph();
    const PointValue first = Polar(MakePoint(0, 0), arc.a1, wall.outer);
    Graph* path = AddGPath(g, first.x, first.y, 1, &gd::None);
    for (int32_t pass = 0; pass < 2; pass++)
        for (int32_t i = 0; i <= n; i++) {
            const double a = arc.a1 + sweep * (pass ? n - i : i) / n;
            const PointValue q = Polar(MakePoint(0, 0), a, pass ? wall.inner : wall.outer);
            GPathLineToXY(path, q.x - first.x, q.y - first.y);
        }
    GPathLineToXY(path, 0, 0);
    EndGPath(path, 1);
    return g;
}

Graph* CurvedSelectOutline(Snapper* w)
{
    Look k = gLast;
    k.centre = MakePoint(0, 0);
    k.arc = ArcOf(w);
    return MakeOutline(k);
}

// ---- The body ----

// A ring sector from radius r0 to r1 and angle b1 counter-clockwise to b2, z from z to z + dz.
Obj3D Sector(double r0, double r1, double b1, double b2, double z, double dz)
{
    const double sweep = Mod(b2 - b1);
    if (r1 - r0 < 1e-6 || sweep < 1e-9 || dz < 1e-6 || r0 < 0) return 0;
    const int32_t n = std::max<int32_t>(1, static_cast<int32_t>(std::ceil(sweep / kStep)));
    for (int32_t i = 0; i <= n; i++) {
        const double a = b1 + sweep * i / n;
        AddExtrudePoint3D(r1 * std::cos(a), r1 * std::sin(a), z);
    }
    for (int32_t i = n; i >= 0; i--) {
        const double a = b1 + sweep * i / n;
        AddExtrudePoint3D(r0 * std::cos(a), r0 * std::sin(a), z);
    }
    return ExtrudePolygonMesh(0, 0, dz, 1, 1, kCrease, 1);
}

// Outer frame, sash, glass and glazing bars in the frame band where the plan draws them, from
// the elevation up by the height; the kit's z points down. The hole is the wall's.
intptr_t Curved3D(Snapper* w, int32_t)
{
    const CurvedWindowArc arc = ArcOf(w);
    const double h = Height(w), e = Real(w, spd::Elevation), S = CurvedWindowSweep(arc);
    if (arc.r < 1e-6 || h < 1e-6 || S < 1e-6) return 0;
    const double depth = std::fmax(Real(w, spd::InnerFrameDepth), 0.01);
    const RadialBand band = CurvedWindowFrameBand(arc, Real(w, spd::EdgeDepth), depth,
                                                  IntProp(w, &spd::InsideFirst, 0) != 0);
    const double top = -(e + h), rm = (band.inner + band.outer) / 2;
    std::vector<Obj3D> parts;
    auto sector = [&](double b1, double b2, double z, double dz, double r0, double r1,
                      const char* surface) {
        if (Obj3D s = Sector(r0, r1, b1, b2, z, dz)) parts.push_back(DressSolid3D(w, s, surface));
    };
    auto clampAngle = [&](double length) { return std::fmin(std::fmax(length, 0.0) / rm, S / 2); };
    auto clampHeight = [&](double t) { return std::fmin(std::fmax(t, 0.0), h / 2); };
    const double sf = clampAngle(Real(w, spd::SideFrameThickness));
    const double tf = clampHeight(Real(w, spd::TopFrameThickness));
    const double bf = clampHeight(Real(w, spd::BottomFrameThickness));
    const double a1 = arc.a1, a2 = a1 + S;
    const char* frame = "WindowFrameFace";
    const char* inner = "WindowInnerFrameFace";
    sector(a1, a1 + sf, top, h, band.inner, band.outer, frame);
    sector(a2 - sf, a2, top, h, band.inner, band.outer, frame);
    sector(a1 + sf, a2 - sf, top, tf, band.inner, band.outer, frame);
    sector(a1 + sf, a2 - sf, top + h - bf, bf, band.inner, band.outer, frame);
    const double cs = S - 2 * sf, ch = h - tf - bf;
    const double it = std::fmin(clampAngle(Real(w, spd::InnerFrameThickness)), cs / 2);
    const double ith = std::fmin(clampHeight(Real(w, spd::InnerFrameThickness)), ch / 2);
    const double g1 = a1 + sf + it, g2 = a2 - sf - it, gz = top + tf + ith, gh = ch - 2 * ith;
    sector(a1 + sf, g1, top + tf, ch, band.inner, band.outer, inner);
    sector(g2, a2 - sf, top + tf, ch, band.inner, band.outer, inner);
    sector(g1, g2, top + tf, ith, band.inner, band.outer, inner);
    sector(g1, g2, top + tf + ch - ith, ith, band.inner, band.outer, inner);
    const double glass = std::fmin(0.01, depth);
    sector(g1, g2, gz, gh, rm - glass / 2, rm + glass / 2, "WindowGlassFace");
    const int32_t across = DrawnWindowDivisions(Real(w, spd::VerticalDivisions));
    const int32_t up = DrawnWindowDivisions(Real(w, spd::HorizontalDivisions));
    const double vb = Real(w, spd::VerticalDividerThickness) / rm;
    const double hb = Real(w, spd::HorizontalDividerThickness);
    const double G = g2 - g1;
    for (int32_t i = 1; i < across; i++) {
        const double a = g1 + i * G / across;
        sector(a - vb / 2, a + vb / 2, gz, gh, band.inner, band.outer, inner);
    }
    for (int32_t i = 1; i < up; i++)
        sector(g1, g2, gz + i * gh / up - hb / 2, hb, band.inner, band.outer, inner);
    return PlaceWindowBody(w, parts);
}

// ---- Moving and sizing ----

void AnimateCurved(Snapper* w, PointValue position, const CurvedWindowArc& to)
{
    if (!IsAnimating(w)) return;
    const CurvedWindowArc now = ArcOf(w);
    if (std::fabs(to.r - now.r) < 1e-10 && std::fabs(to.a1 - now.a1) < 1e-10 &&
        std::fabs(to.a2 - now.a2) < 1e-10 && std::fabs(to.thick - now.thick) < 1e-10 &&
        std::fabs(position.x - w->p.x) < 1e-6 && std::fabs(position.y - w->p.y) < 1e-6)
        return;
    AnimatePos(w, position);
    PutRealProp(w, &spd::ArcR, to.r);
    PutRealProp(w, &spd::ArcA1, to.a1);
    PutRealProp(w, &spd::ArcA2, to.a2);
    PutRealProp(w, &spd::thick, to.thick);
    SpdReshape(w);
    SpdCallVoid(w, kSpdShowMessage);
}

void ApplyDepthInput(Snapper* w, PointValue position, CurvedWindowArc arc)
{
    const double least = MinThick(w);
    double magnitude =
        IsSpdInputLocked(kFieldThick) ? GetSpdInputValue(kFieldThick) : std::fabs(arc.thick);
    magnitude = std::fmax(magnitude, least);
    const bool negative = IsSpdInputLocked(kFieldSide)
                              ? std::fabs(GetSpdInputRaw(kFieldSide)) < 1e-10
                              : arc.thick < 0;
    arc.thick = negative ? -magnitude : magnitude;
    if (!IsDropped(w)) ApplyTypedInsideFirst(w, kFieldInside);
    AnimateCurved(w, position, arc);
}

void UpdateFrom3P(Snapper* w)
{
    PointValue c = MakePoint(0, 0);
    double r = 0, a1 = 0, a2 = 0;
    if (!GetArc3PGeometry(GetPointPropOrZero(w, &spd::Arc3P2), GetPointPropOrZero(w, &spd::Arc3P3),
                          &c, &r, &a1, &a2, nullptr))
        r = a1 = a2 = 0;
    ApplyDepthInput(w, w->p, {r, a1, a2, Real(w, spd::thick)});
}

void FinishArc(Snapper* w)
{
    const PointValue p2 = GetPointPropOrZero(w, &spd::Arc3P2);
    const PointValue p3 = GetPointPropOrZero(w, &spd::Arc3P3);
    for (EnumSym s : {&spd::EndPUndecided, &spd::EndWithP3, &spd::Arc3P2, &spd::Arc3P3})
        RemovePropIfAny(w, s);
    PointValue c = MakePoint(0, 0);
    double r = 0, a1 = 0, a2 = 0;
    if (!GetArc3PGeometry(p2, p3, &c, &r, &a1, &a2, nullptr)) c = MakePoint(0, 0);
    AnimatePos(w, TransformObjPos(w, c));
    SpdReshape(w);
    DisableSpdInputRange(0, 6);
}

void ShowValues(Snapper* w)
{
    const CurvedWindowArc arc = ArcOf(w);
    if (!IsDropped(w) && !IntProp(w, &spd::AutoSnappedP2, 0) && HasOwnProp(w, &spd::Arc3P2)) {
        const PointValue e = TransformObjPos(w, GetPointPropOrZero(w, &spd::Arc3P2));
        SetSpdInputValue(0, GetDistance(w->p, e));
        SetSpdInputValue(1, GetPointAngle(w->p, e));
        SetSpdInputValue(2, e.x - w->p.x);
        SetSpdInputValue(3, -(e.y - w->p.y));
    }
    const double sweep = CurvedWindowSweep(arc);
    SetSpdInputValue(kFieldSweep, kSpdTwoPi - sweep);
    SetSpdInputValue(5, sweep * arc.r);
    SetSpdInputValue(6, 2 * arc.r * std::sin(sweep / 2));
    SetSpdInputValue(kFieldThick, std::fabs(arc.thick));
    SetSpdInputValue(kFieldSide, arc.thick > 0 ? 1 : 0);
    SetSpdInputValue(kFieldInside, IntProp(w, &spd::InsideFirst, 0));
}

// The sweep a locked angle, arc length or chord gives on the radius, else the one drawn.
double TypedSweep(double radius, double sweep)
{
    for (int32_t kind = 0; kind < 3; kind++)
        if (IsSpdInputLocked(kFieldSweep + kind)) {
            double typed = sweep;
            if (SweepFromTypedValue(kind, GetSpdInputValue(kFieldSweep + kind), radius, &typed))
                return typed;
        }
    return sweep;
}

double LocalAngle(const Snapper* w, PointValue q) { return Mod(GetPointAngle(w->p, q) - w->rot); }

void StretchLeft(Snapper* w, PointValue q)
{
    FeatureSnap(w, 0, w->p, &q);
    CurvedWindowArc arc = ArcOf(w);
    const double sweep = TypedSweep(arc.r, SnapSweepToQuarters(Mod(arc.a2 - LocalAngle(w, q))));
    arc.a1 = Mod(arc.a2 - sweep);
    ApplyDepthInput(w, w->p, arc);
}

void StretchRight(Snapper* w, PointValue q)
{
    FeatureSnap(w, 0, w->p, &q);
    CurvedWindowArc arc = ArcOf(w);
    const double sweep = TypedSweep(arc.r, SnapSweepToQuarters(Mod(LocalAngle(w, q) - arc.a1)));
    arc.a2 = Mod(arc.a1 + sweep);
    ApplyDepthInput(w, w->p, arc);
}

void StretchNearFace(Snapper* w, PointValue q)
{
    const double r = Real(w, spd::ArcR);
    FeatureSnap(w, 1, Polar(w->p, GetPointAngle(w->p, q), r / 2), &q);
    ApplyDepthInput(w, w->p, StretchCurvedNearFace(ArcOf(w), GetDistance(w->p, q), MinThick(w)));
}

void StretchFarFace(Snapper* w, PointValue q)
{
    const double r = Real(w, spd::ArcR);
    FeatureSnap(w, 1, Polar(w->p, GetPointAngle(w->p, q), r), &q);
    ApplyDepthInput(w, w->p, StretchCurvedFarFace(ArcOf(w), GetDistance(w->p, q)));
}

// ---- Dragging along arc walls ----

CurvedWindowGrab gGrab {};

void PrepareArcSnap(Snapper* w, PointValue grab)
{
    UndoChangeObj(w);
    gGrab = GetCurvedWindowGrab(ArcOf(w), w->rot, grab);
}

void SnapToArc(Snapper* w, PointValue q)
{
    PointValue snapped = q;
    int32_t wide = 0;
    const double thick = Real(w, spd::thick);
    if (!SnapToShapeFeatures(w, &snapped, &wide)) {
        CurvedWindowArc arc = gGrab.arc;
        arc.thick = thick;
        AnimateCurved(w, q, arc);
        return;
    }
    PointValue c;
    double r = 0, b1 = 0, b2 = 0;
    if (!FindArcThrough(snapped.x, snapped.y, q, &c, &r, &b1, &b2) || r < 1e-10) return;
    const CurvedWindowArc lay = LayCurvedWindowOnArc(gGrab, thick, w->rot, c, r, snapped, q, wide);
    const PointValue offset = GetAnimateOffset();
    AnimateCurved(w, MakePoint(c.x + offset.x, c.y + offset.y), lay);
}

// ---- The insertion ----

intptr_t CurvedEnter(Snapper* w, PointValue p, int32_t flag)
{
    if (!IsAutoInsert()) {
        const double d = GetSpdDefaultThickness();
        PutRealProp(w, &spd::InnerFrameDepth, std::fmin(Real(w, spd::InnerFrameDepth), d));
        if (Real(w, spd::EdgeDepth) + Real(w, spd::InnerFrameDepth) > d)
            PutRealProp(w, &spd::EdgeDepth, (d - Real(w, spd::InnerFrameDepth)) / 2);
        PutRealProp(w, &spd::thick, -d);
        PutDefaultInsideFirst(w);
        PutPointProp(w, &spd::Arc3P2, 0.4, 0);
        PutPointProp(w, &spd::Arc3P3, 0.4, 0.3);
        PutProp(w, &spd::EndPUndecided, 1);
        PutProp(w, &spd::EndWithP3, 1);
        PutProp(w, &spd::AutoSnappedP2, 0);
    }
    return EnterBasicWindow(w, p, flag);
}

void CurvedBeginAnimation(Snapper* w, PointValue offset)
{
    if (!IsAutoInsert() && !IsDropped(w)) {
        ResetSpdInputFields();
        AddSpdInputField("LineInputLength", kSpdInputLength, &DeriveInputLength);
        AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
        AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
        AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
        AddSpdInputField("ArcInputA", kSpdInputAngle, nullptr);
        AddSpdInputField("ArcInputArcLength", kSpdInputLength, nullptr);
        AddSpdInputField("ArcInputArcCordaLength", kSpdInputLength, nullptr);
        AddSpdInputField("RectInputDepth", kSpdInputLength, nullptr);
        AddSpdInputField("RectInputOrientation", kSpdInputRightLeft, nullptr);
        AddSpdInputField("WindowInputInsideFirst", kSpdInputYesNo, nullptr);
        AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
        SetLineInputConflicts();
        for (int32_t a = 4; a <= 6; a++)
            for (int32_t b = 4; b <= 6; b++)
                if (a != b) AddSpdInputConflict(a, b);
        if (!IsConfigGroup("TromselGroup")) DisableSpdInputRange(0, kFieldInside);
        PutProp(w, &spd::SpdNeedScaleReshape, 1);
    }
    UpPoint(kSpdBeginAnimation, w, offset);
}

void CurvedEndAnimation(Snapper* w, PointValue moved, double turned)
{
    RemovePropIfAny(w, &spd::SpdNeedScaleReshape);
    if (auto fn = Up<void (*)(Snapper*, PointValue, double)>(kSpdEndAnimation))
        fn(w, moved, turned);
}

// The second point follows the pointer: the window turns towards it, the end on its default.
void MoveMiddle(Snapper* w, PointValue q)
{
    const PointValue before = q;
    const int32_t snapped = FeatureSnap(w, 1, w->p, &q);
    double angle = GetPointAngle(w->p, q), d = GetDistance(w->p, q);
    if (snapped && GetDistance(w->p, q) < 1e-10) q = before;
    ConstrainLineEnd(snapped, w->p.x, w->p.y, &q, &d, &angle);
    AnimateArc3PPoints(w, angle, w->p, MakePoint(d, 0), MakePoint(1.1 * d, 0.5 * d));
}

void CurvedMove(Snapper* w, PointValue p)
{
    if (!GetAnimation()) return;
    if (IsSpdInputCommitting()) {
        PutProp(w, &spd::EndPUndecided, 0);
        PutProp(w, &spd::EndWithP3, 1);
        UnlockSpdInputRange(0, 3);
        SetSpdInputFocus(0);
        ResetSpdInputEdit();
    }
    if (IntProp(w, &spd::InputDisplay, 0)) FollowSpdInputPanel(w, p, &ShowValues);
    switch (GetShapeState(w)) {
    case kSpdWaiting: {
        PointValue at = p;
        SetSpdFeatureSnapResult(FeatureSnap(w, 1, MakePoint(HugeCoord, HugeCoord), &at) ? 1 : -1);
        UpPoint(kSpdMove, w, at);
        return;
    }
    case kSpdFirstPlaced:
        MoveMiddle(w, p);
        UpdateFrom3P(w);
        return;
    case kSpdSecondPlaced:
        MoveArc3PThirdPoint(w, p);
        UpdateFrom3P(w);
        return;
    case kArcDone:
    case kAllTyped:
        StretchFarFace(w, p);
        return;
    case kSpdJustPasted:
        UpPoint(kSpdMove, w, p);
        SnapToArc(w, p);
        return;
    default:
        UpPoint(kSpdMove, w, p);
    }
}

void CurvedSelect(Snapper* w, PointValue p)
{
    const int32_t state = GetShapeState(w);
    if (IsDropped(w) || state == kSpdWaiting || state == kArcDone || state == kAllTyped)
        UpPoint(kSpdSelect, w, p);
    else if (state == kSpdFirstPlaced)
        SetShapeState(w, kSpdSecondDown);
    else if (state == kSpdSecondPlaced)
        SetShapeState(w, kThirdDown);
}

void PlaceOrStep(Snapper* w, PointValue p, int32_t slot)
{
    if (IsDropped(w)) {
        SetShapeState(w, kSpdIdle);
        UpPoint(slot, w, p);
        return;
    }
    switch (GetShapeState(w)) {
    case kSpdFirstDown:
        UpPoint(slot, w, p);
        break;
    case kSpdSecondDown:
        SetShapeState(w, kSpdSecondPlaced);
        break;
    case kThirdDown:
        SetShapeState(w, kArcDone);
        break;
    case kArcDone:
    case kAllTyped:
        SetShapeState(w, kSpdWaiting);
        UpPoint(slot, w, p);
        break;
    default:
        break;
    }
}

void CurvedRelease(Snapper* w, PointValue p)
{
    if (!IsDropped(w)) {
        const int32_t state = GetShapeState(w);
        if (state == kSpdSecondDown && IntProp(w, &spd::AutoSnappedP2, 0)) {
            SetShapeState(w, kArcDone);
            FinishArc(w);
            return;
        }
        if (state == kThirdDown) FinishArc(w);
    }
    PlaceOrStep(w, p, kSpdRelease);
    if (!IsFullyAlive(w) || IsDropped(w)) return;
    if (GetShapeState(w) == kSpdFirstPlaced) {
        EnableSpdInputRange(0, 3);
        SetSpdInputFocus(0);
    } else if (GetShapeState(w) == kArcDone) {
        DisableSpdInputRange(0, 6);
        EnableSpdInputRange(kFieldThick, kFieldInside);
        SetSpdInputFocus(kFieldThick);
    }
}

void CurvedDragRelease(Snapper* w, PointValue p)
{
    PlaceOrStep(w, p, kSpdDragRelease);
    SetSpdStretchDragging(0);
}

// Turned to the other face: the reference arc moves there, the wall keeps its place.
void FlipInPlace(Snapper* w)
{
    const CurvedWindowArc f = FlipCurvedWindow(ArcOf(w));
    EraseSnapper(w);
    FlushGridObj(w);
    InvalidateBoundBox(w);
    PutRealProp(w, &spd::ArcR, f.r);
    PutRealProp(w, &spd::thick, f.thick);
    SpdReshape(w);
    PutInGrid(w);
    RedrawSnapper(w, 0);
}

void CurvedDrop(Snapper* w, PointValue p)
{
    const bool inside = TakeInsideFirst(w);
    if (inside && IsFullyAlive(w)) FlipInPlace(w);
    UpPoint(kSpdDrop, w, p);
}

// The arc the tool shows when the drawing is left: in the first step the default arc from the
// first point, in the second the one through the middle point, then the one drawn. Drawing
// centre, the window's frame turned by rot.
bool ExitArc(Snapper* w, PointValue* centre, double* rot, CurvedWindowArc* arc)
{
    const int32_t state = GetShapeState(w);
    arc->thick = Real(w, spd::thick);
    *rot = w->rot;
    PointValue c;
    if (state == kSpdFirstPlaced || state == kSpdFirstDown) {
        *rot = 0;
        if (!GetArc3PGeometry(MakePoint(0.4, 0), MakePoint(0.4, 0.3), &c, &arc->r, &arc->a1,
                              &arc->a2, nullptr))
            return false;
        *centre = MakePoint(w->p.x + c.x, w->p.y + c.y);
        return true;
    }
    if (state == kSpdSecondPlaced || state == kThirdDown || state == kSpdSecondDown) {
        const PointValue q = IntProp(w, &spd::EndWithP3, 0) ? GetPointPropOrZero(w, &spd::Arc3P2)
                                                            : GetPointPropOrZero(w, &spd::Arc3P3);
        const double d = GetDistance(MakePoint(0, 0), q);
        if (!GetArc3PGeometry(q, MakePoint(1.1 * d, 0.5 * d), &c, &arc->r, &arc->a1, &arc->a2,
                              nullptr))
            return false;
        *centre = TransformObjPos(w, c);
        return true;
    }
    if (state != kArcDone && state != kAllTyped) return false;
    *centre = w->p;
    arc->r = Real(w, spd::ArcR);
    arc->a1 = Real(w, spd::ArcA1);
    arc->a2 = Real(w, spd::ArcA2);
    return true;
}

// Leaving the drawing mid-way leaves a curved divided window where the tool showed its wall and
// glazing band, as a drop would have; Escape leaves nothing.
void CurvedExit(Snapper* w, PointValue p)
{
    PointValue centre;
    double rot = 0;
    CurvedWindowArc arc {};
    const int32_t state = GetShapeState(w);
    if (!IsEscapeCancel() && IsFullyAlive(w) && state != kSpdWaiting && state != kSpdJustPasted &&
        state != kSpdIdle && ExitArc(w, &centre, &rot, &arc)) {
        const bool inside = IntProp(w, &spd::InsideFirst, 0) != 0;
        if (arc.r > kSpdMinArcRadius && arc.r < kSpdMaxArcRadius)
            if (Snapper* made = InsertCurvedWindow("CurvedDividedWindow", centre, rot, arc, w)) {
                for (EnumSym s : {&spd::Arc3P2, &spd::Arc3P3, &spd::EndWithP3, &spd::EndPUndecided,
                                  &spd::InsideFirst, &spd::SpdNeedScaleReshape})
                    RemovePropIfAny(made, s);
                SetShapeState(made, kSpdIdle);
                PutProp(made, &zcp::dropped, 1);
                if (inside) {
                    const CurvedWindowArc f = FlipCurvedWindow(arc);
                    PutRealProp(made, &spd::ArcR, f.r);
                    PutRealProp(made, &spd::thick, f.thick);
                }
                SpdRegrid(made);
                SpdCallPoint(made, kSpdSelect, made->p);
            }
    }
    UpPoint(kSpdExit, w, p);
}

void CurvedDrag(Snapper* w, PointValue p)
{
    if (!IsDropped(w)) {
        UpPoint(kSpdDrag, w, p);
        return;
    }
    const bool started = IsAnimating(w) != 0;
    UpPoint(kSpdDrag, w, p);
    if (started)
        SnapToArc(w, p);
    else
        PrepareArcSnap(w, GetAnimateOffset());
}

void CurvedPasted(Snapper* w)
{
    const double r = Real(w, spd::ArcR) - Real(w, spd::thick);
    const double a = w->rot + Real(w, spd::ArcA1);
    PrepareArcSnap(w, MakePoint(r * std::cos(a), r * std::sin(a)));
    if (auto up = Up<void (*)(Snapper*)>(kSpdPasted)) up(w);
}

// The right button while the tool waits for its first point: the reference arc through three
// points takes its place there, as an arc window's points are an arc's.
intptr_t CurvedRightRelease(Snapper* w, PointValue p)
{
    if (IsDropped(w)) return 1;
    if (!IsAnimating(w)) return 0;
    const int32_t state = GetShapeState(w);
    if (state != kSpdWaiting) return state;
    EndAnimation(w);
    PutInDeadpool(w, 1);
    return StartRefArcAt(p);
}

intptr_t CurvedTypedInput(Snapper* w, PointValue p, int32_t)
{
    SpdCallPoint(w, kSpdMove, p);
    return 1;
}

// ---- CurvedWindowStretchClass ----

intptr_t StretchCurvedByHandle(Snap* snap, PointValue p)
{
    Snapper* w = snap ? snap->obj : nullptr;
    if (!w) return 0;
    const EnumSym name = GetSnapName(snap);
    const int32_t mode = GetExtendStretchMode();
    const bool typed = mode == kSpdStretchDrag || mode == kSpdStretchFollow;
    const int32_t now = SetSpdInputPanel(typed, nullptr, snap, 1, p);
    if (typed) {
        ShowValues(w);
        ClearSpdLocksOnShake(w);
    }
    if (now) LoadSpdInputLocks(w);
    struct Op {
        EnumSym name;
        void (*fn)(Snapper*, PointValue);
    };
    const Op ops[] = {{&zn::right, &StretchRight},
                      {&zn::left, &StretchLeft},
                      {&zn::top, &StretchNearFace},
                      {&zn::bottom, &StretchFarFace}};
    for (const Op& op : ops)
        if (op.name == name) op.fn(w, p);
    return 0;
}

// ---- The classes ----

SnapperClass* MakeCurvedClass(const char* name, const char* parent)
{
    const Look k = ClassLook(GetSpdDefaultThickness());
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, name, SpdClass(parent), MakeSymbol(k), MakeOutline(k));
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeSnaps(nullptr, k.arc, k.centre), 0.9, nullptr);
    return klass;
}

}  // namespace

Snapper* InsertCurvedWindow(const char* kind, PointValue centre, double rotation,
                            const CurvedWindowArc& arc, Snapper* source)
{
    if (!kind || (std::strcmp(kind, "CurvedWindow") && std::strcmp(kind, "CurvedDividedWindow")))
        return nullptr;
    if (!(arc.r > kSpdMinArcRadius && arc.r < kSpdMaxArcRadius) || !std::isfinite(arc.a1) ||
        !std::isfinite(arc.a2) || !std::isfinite(arc.thick))
        return nullptr;
    SnapperClass* klass = SpdClass(kind);
    Snapper* w = klass ? NewSnapper(klass, kLayer) : nullptr;
    if (!w || !BeginClosedShapePlace(w, centre, source)) return nullptr;
    SetObjPos(w, centre.x, centre.y);
    SetObjRot(w, rotation);
    PutProp(w, &spd::ArcCcw, 0);
    PutRealProp(w, &spd::ArcR, arc.r);
    PutRealProp(w, &spd::ArcA1, Mod(arc.a1));
    PutRealProp(w, &spd::ArcA2, Mod(arc.a2));
    PutRealProp(w, &spd::thick, arc.thick);
    return EndClosedShapePlace(w);
}

int32_t FlipCurvedWindowSide(Snapper* w)
{
    if (!w || !IsSpdInstance("CurvedWindow", w)) return 0;
    FlipInPlace(w);
    FlushUpdates();
    return 1;
}

void InitCurvedWindowStretchClass()
{
    MakeWindowStretchClass("CurvedWindowStretchClass",
                           reinterpret_cast<SnapMethod>(&StretchCurvedByHandle));
}

void InitCurvedWindow()
{
    SnapperClass* klass = MakeCurvedClass("CurvedWindow", "BasicWindow");
    if (!klass) return;
    SpdSetSlot(klass, kSpdDrag, &CurvedDrag);
    SpdSetSlot(klass, kSpdDragRelease, &CurvedDragRelease);
    SpdSetSlot(klass, kSpdSelect, &CurvedSelect);
    SpdSetSlot(klass, kSpdSelected, &CurvedRedraw);
    SpdSetSlot(klass, kSpdDeselected, &CurvedRedraw);
    SpdSetSlot(klass, kSpdRelease, &CurvedRelease);
    SpdSetSlot(klass, kSpdEnter, &CurvedEnter);
    SpdSetSlot(klass, kSpdExit, &CurvedExit);
    SpdSetSlot(klass, kSpdMove, &CurvedMove);
    SpdSetSlot(klass, kSpdDrop, &CurvedDrop);
    SpdSetSlot(klass, kSpdToolboxShape, &CurvedToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &CurvedBeginAnimation);
    SpdSetSlot(klass, kSpdEndAnimation, &CurvedEndAnimation);
    SpdSetSlot(klass, kSpdShowMessage, &CurvedMessage);
    SpdSetSlot(klass, kSpdReshape, &ReshapeCurved);
    SpdSetSlot(klass, kSpdPasted, &CurvedPasted);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &CurvedFeatureShape);
    SpdSetSlot(klass, kSpdTypedInput, &CurvedTypedInput);
    SpdSetSlot(klass, kSpdRightRelease, &CurvedRightRelease);
    SpdSetSlot(klass, kSpdPickShape, &CurvedPickShape);
    SpdSetSlot(klass, kSpdSelectOutline, &CurvedSelectOutline);
    SpdSetSlot(klass, kSpdOpeningOutline, &CurvedOpening);
    SpdSetSlot(klass, kSpdGet3D, &Curved3D);
    PutRealProp(klass, &spd::thick, GetSpdDefaultThickness());
    PutRealProp(klass, &spd::ArcR, 0.2);
    PutRealProp(klass, &spd::ArcA1, 4.71238898038469);
    PutRealProp(klass, &spd::ArcA2, 6.021385919380437);
    PutProp(klass, &spd::ArcCcw, 0);
    PutRealProp(klass, &spd::SideFrameThickness, 0.05);
    PutRealProp(klass, &spd::InnerFrameDepth, 0.03);
    PutRealProp(klass, &spd::EdgeDepth, 0.035);
    PutRealProp(klass, &spd::InnerFrameThickness, 0.03);
    PutRealProp(klass, &spd::VerticalDividerThickness, 0.04);
    PutRealProp(klass, &spd::VerticalDivisions, 2);
    PutProp(klass, &spd::InputDisplay, 1);
    PutProp(klass, &spd::AutoSnappedP2, 0);
    PutWindowSurfaces(klass, true);
}

void InitCurvedDividedWindow()
{
    SnapperClass* klass = MakeCurvedClass("CurvedDividedWindow", "CurvedWindow");
    if (!klass) return;
    for (property* p :
         {&spd::TopFrameThickness, &spd::SideFrameThickness, &spd::BottomFrameThickness})
        PutRealProp(klass, p, 0.05);
    PutRealProp(klass, &spd::InnerFrameThickness, 0.03);
    PutRealProp(klass, &spd::InnerFrameDepth, 0.03);
    PutRealProp(klass, &spd::EdgeDepth, 0.035);
    PutRealProp(klass, &spd::HorizontalDividerThickness, 0.04);
    PutRealProp(klass, &spd::VerticalDividerThickness, 0.04);
    PutRealProp(klass, &spd::HorizontalDivisions, 1);
    PutRealProp(klass, &spd::VerticalDivisions, 2);
    PutWindowSurfaces(klass, true);
}

}  // namespace superdraw
