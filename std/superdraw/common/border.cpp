#include "std/superdraw/common/border.h"

#include <cmath>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/common/doubler.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/line/trim.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"

ZR_SOURCE_NAME("std/superdraw/common/border");

namespace {

void Impossible()
{
    ZR_ERROR("ERROR", "Ostravend has produced an error that should be logically impossible");
}

double Real(const Snapper* s, property& p) { return GetRealPropOrZero(s, &p); }
int32_t Int(const Snapper* s, EnumSym p) { return static_cast<int32_t>(GetPropOrNil(s, p)); }
double Norm(double a) { return std::fmod(std::fmod(a, kSpdTwoPi) + kSpdTwoPi, kSpdTwoPi); }

bool IsBorder(const Snapper* s)
{
    return s && (IsSpdInstance("BorderLine", s) || IsSpdInstance("BorderArc", s));
}

// Border lines and arcs share one saved set of surfaces.
void BorderColorName(const PropertyHolder*, char* buffer, int32_t size)
{
    if (!buffer || size <= 0) return;
    mSafeSPrintfN(buffer, static_cast<size_t>(size), "%s_Border", kSpdPkg);
}

void PutBorderSurfaces(SnapperClass* klass, bool shared)
{
    if (shared)
        PutProp(klass, &zp::DefaultColorClassName, reinterpret_cast<intptr_t>(&BorderColorName));
    SurfaceTable* table = MakeClassSurfaces(klass);
    PutStdSurface(table, NewSurface("BaseBoard", "SrfBaseBoard", kSurfaceState, 0, nullptr,
                                    NewSurfaceMaterialName("Beech"), nullptr,
                                    NewTextureSpace("local auto axis", 0)));
    PutStdSurface(table, NewSurface("Cornice", "SrfCornice", kSurfaceState, 1, nullptr,
                                    NewSurfaceMaterialName("Beech"), nullptr,
                                    NewTextureSpace("local auto axis", 0)));
    PutStdSurface(table,
                  NewSurface("LineFace", "SrfLineFace", kSurfaceRgb, 1,
                             NewSurfaceColor(GetIndexColor(1), "Foreground", nullptr, nullptr),
                             nullptr, nullptr, NewTextureSpace("local auto axis", 0)));
    LoadClassSurfaces(klass);
}

void Style(Graph* node, int32_t type, int32_t weight, rgb colour)
{
    SetGraphLineType(node, type);
    SetGraphLineWidth(node, weight);
    SetGraphLineColor(node, colour);
}

// An arrow of length 0.25 from p in direction a.
void AddArrow(Graph* g, PointValue p, double a, rgb colour)
{
    const PointValue tip = GetPolarPoint(p, a, 0.25);
    Style(AddGVector(g, p.x, p.y, tip.x, tip.y, &gd::None), 1, 0, colour);
    for (double side : {-1.0, 1.0}) {
        const PointValue h = GetPolarPoint(tip, a + kSpdPi + side * kSpdPi / 8, 0.06);
        Style(AddGVector(g, tip.x, tip.y, h.x, h.y, &gd::None), 1, 0, colour);
    }
}

int32_t LineTypeOf(Snapper* shape)
{
    return IsDropped(shape) || !IsAnimating(shape)
               ? (HasProp(shape, &spd::SpdLineType) ? Int(shape, &spd::SpdLineType) : 1)
               : 1;
}

// ---- BorderLine ----

double Width(const Snapper* s) { return GetRealPropOrZero(s, &zcs::width); }

Graph* BorderLineGraph(Snapper* shape, double x, int32_t type, int32_t weight, rgb colour,
                       bool markers)
{
    Graph* g = NewGraph();
    const double l = shape ? Real(shape, spd::SpdBorderEndAngL) : 0;
    const double r = shape ? Real(shape, spd::SpdBorderEndAngR) : 0;
    PointValue c[4];
    BorderLineCorners(x, l, r, c);
    Graph* path = AddGPath(g, 0, 0, 1, &gd::None);
    for (int i = 1; i < 4; i++) GPathLineToXY(path, c[i].x, c[i].y);
    EndGPath(path, 1);
    Style(path, type, weight, colour);
    SetGraphFillColor(path, shape ? GetSurfaceRGB(shape, "Cornice") : MakeRgb(222, 184, 135));
    if (markers)
        for (double at : {0.0, x / 2, x})
            AddArrow(g, MakePoint(at, kBorderDepth), kSpdPi / 2, colour);
    return g;
}

Snap* BorderLineSnaps(Snap* existing, double w)
{
    SnapClass* klass = SpdSnapClass("LineStretchClass");
    if (existing) BeginSnapReshape(existing);
    Snap* first = NewSnapXY(kSpdPkg, klass, nullptr, 0, kBorderDepth, kSpdPi, nullptr, &zn::left);
    PutSnapShowSymbol(first, 1);
    Snap* second = NewSnapXY(kSpdPkg, klass, first, w, kBorderDepth, 0, nullptr, &zn::right);
    PutSnapShowSymbol(second, 1);
    if (existing) BeginSnapReshape(nullptr);
    return first;
}

intptr_t BorderLineReshape(Snapper* shape)
{
    const double w = Width(shape);
    const int32_t weight = Int(shape, &spd::SpdLineWidth);
    PutObjGraphs(shape,
                 BorderLineGraph(shape, w, LineTypeOf(shape), weight,
                                 GetSurfaceRGB(shape, "LineFace"), GetSelectObj() == shape),
                 NewGraph());
    BorderLineSnaps(GetObjSnaps(shape), w);
    if (GetObjAttaches(shape)) PutObjAttaches(shape, nullptr);
    InvalidateBoundBox(shape);
    return 0;
}

void BorderRedraw(Snapper* shape) { SpdRedrawInPlace(shape); }

intptr_t BorderLineEnter(Snapper* shape, PointValue p, int32_t flag)
{
    auto fn =
        SpdClassSlot<intptr_t (*)(Snapper*, PointValue, int32_t)>(SpdClass("Line"), kSpdEnter);
    const intptr_t r = fn ? fn(shape, p, flag) : 0;
    SpdReshape(shape);
    return r;
}

Graph* gNoFeatures = nullptr;
Graph* NoFeatures(Snapper*)
{
    if (!gNoFeatures) gNoFeatures = NewGraph();
    return gNoFeatures;
}

Graph* BorderLineOutline(Snapper* shape)
{
    Graph* g = NewGraph();
    AddGVector(g, 0, 0, Width(shape), 0, &gd::None);
    return g;
}

Graph* BorderLinePick(Snapper* shape)
{
    const double b = std::fmax(ScaleByViewZoom(0.17), kBorderDepth);
    const double c = kBorderDepth / 2 - b / 2;
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, c, 1, &gd::None);
    GPathLineToXY(path, Width(shape), c);
    GPathLineToXY(path, Width(shape), c + b);
    GPathLineToXY(path, 0, c + b);
    EndGPath(path, 1);
    return g;
}

// ---- BorderArc ----

void ArcAngles(const Snapper* s, double* a1, double* a2)
{
    *a1 = Real(s, spd::ArcA1);
    *a2 = Real(s, spd::ArcA2);
    if (GetPropOrNil(s, &spd::ArcCcw)) {
        const double m1 = Norm(-*a2), m2 = Norm(-*a1);
        *a1 = m1;
        *a2 = m2;
    }
}

double ArcSweep(double a1, double a2)
{
    const double s = Norm(a2 - a1);
    return s < 1e-10 ? kSpdTwoPi : s;
}

Graph* BorderArcGraph(Snapper* shape, int32_t type, int32_t weight, rgb colour)
{
    Graph* g = NewGraph();
    const double r = Real(shape, spd::ArcR);
    double a1 = 0, a2 = 0;
    ArcAngles(shape, &a1, &a2);
    const double sweep = ArcSweep(a1, a2);
    const bool inside = GetPropOrNil(shape, &spd::LeftThick) != 0;
    const double r2 = inside ? std::fmax(0.0, r - kBorderDepth) : r + kBorderDepth;
    if (!(r > 1e-10)) {
        Style(AddGVector(g, 0, 0, 0, 0.001, &gd::None), type, weight, colour);
        return g;
    }
    // Steps of at most 5 degrees along the arc and back along the strip's other edge.
    const int n = std::max(1, static_cast<int>(std::ceil(sweep / (kSpdPi / 36))));
    const PointValue s0 = GetPolarPoint(MakePoint(0, 0), a1, r);
    Graph* path = AddGPath(g, s0.x, s0.y, 1, &gd::None);
    for (int i = 1; i <= n; i++) {
        const PointValue q = GetPolarPoint(MakePoint(0, 0), a1 + sweep * i / n, r);
        GPathLineToXY(path, q.x, q.y);
    }
    for (int i = n; i >= 0; i--) {
        const PointValue q = GetPolarPoint(MakePoint(0, 0), a1 + sweep * i / n, r2);
        GPathLineToXY(path, q.x, q.y);
    }
    EndGPath(path, 1);
    Style(path, type, weight, colour);
    SetGraphFillColor(path, GetSurfaceRGB(shape, "Cornice"));
    if (GetSelectObj() == shape) {
        const double m = a2 - sweep / 2;
        for (double a : {a1, m, a2})
            AddArrow(g, GetPolarPoint(MakePoint(0, 0), a, r), inside ? a + kSpdPi : a, colour);
    }
    return g;
}

intptr_t BorderArcReshape(Snapper* shape)
{
    const int32_t weight = Int(shape, &spd::SpdLineWidth);
    PutObjGraphs(shape,
                 BorderArcGraph(shape, LineTypeOf(shape), weight, GetSurfaceRGB(shape, "LineFace")),
                 NewGraph());
    double a1 = 0, a2 = 0;
    ArcAngles(shape, &a1, &a2);
    MakeArcRSnaps(GetObjSnaps(shape), Real(shape, spd::ArcR), a1, a2);
    if (GetObjAttaches(shape)) PutObjAttaches(shape, nullptr);
    InvalidateBoundBox(shape);
    return 0;
}

Graph* BorderArcPick(Snapper* shape)
{
    const double b = ScaleByViewZoom(0.17);
    const double r = Real(shape, spd::ArcR);
    Graph* g = NewGraph();
    AddGArc2(g, 0, 0, std::fmax(0.0, r - Real(shape, spd::thick) - kBorderDepth - b / 2),
             r + kBorderDepth + b / 2, Real(shape, spd::ArcA1), Real(shape, spd::ArcA2), &gd::None);
    return g;
}

// ---- The Border tool ----

bool gPicked = false;
Feature gPick {};
Feature gLocal = UnitSegmentFeature();

void Forget()
{
    gPicked = false;
    gLocal = UnitSegmentFeature();
}

SnapperClass* Parent() { return SpdClass("SpdBasic"); }
template <class Fn> Fn Up(int32_t slot) { return SpdClassSlot<Fn>(Parent(), slot); }
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(slot)) fn(shape, p);
}

double Thick(const Snapper* s) { return Real(s, spd::thick); }
int32_t Left(const Snapper* s) { return GetPropOrNil(s, &spd::LeftThick) ? 1 : 0; }

void UpdateShape(Snapper* shape, PointValue point, double distance, int32_t left, bool force)
{
    if (!IsAnimating(shape)) return;
    if (!force && Left(shape) == left && std::fabs(distance - Thick(shape)) < 1e-10 &&
        std::fabs(point.x - shape->p.x) < 1e-6 && std::fabs(point.y - shape->p.y) < 1e-6)
        return;
    AnimatePos(shape, point);
    PutRealProp(shape, &spd::thick, distance);
    PutProp(shape, &spd::LeftThick, left);
    AnimateReshaped(shape);
    SpdReshape(shape);
}

double LockedOr(int32_t field, double value)
{
    return IsSpdInputLocked(field) ? GetSpdInputValue(field) : value;
}

void Track(Snapper* shape, PointValue point, PointValue raw)
{
    const double f = FeatureSideOffset(gPick, raw);
    const double distance = LockedOr(0, std::fabs(f));
    int32_t left = f >= 0 ? 1 : 0;
    if (gPick.kind == kFeatureSegment && IsSpdInputLocked(1))
        left = IsSpdInputNonZero(1) ? 0 : 1;
    else if (gPick.kind == kFeatureArc && IsSpdInputLocked(2))
        left = IsSpdInputNonZero(2);
    UpdateShape(shape, point, distance, left, false);
}

void BorderSelect(Snapper* shape, PointValue p)
{
    if (IsDropped(shape) || GetShapeState(shape) != kSpdWaiting) {
        UpPoint(kSpdSelect, shape, p);
        return;
    }
    if (!gPicked) return;
    UpPoint(kSpdSelect, shape, p);
    // The distance is locked from the start: the release that follows lays the border.
    if (IsSpdInputLocked(0)) {
        SetShapeState(shape, kSpdFirstPlaced);
        return;
    }
    LockSpdInput(0);
    EnableSpdInput(gPick.kind == kFeatureSegment ? 1 : 2);
}

void BorderRelease(Snapper* shape, PointValue p) { UpPoint(kSpdRelease, shape, p); }

intptr_t BorderEnter(Snapper* shape, PointValue p, int32_t flag)
{
    Forget();
    if (auto fn = Up<intptr_t (*)(Snapper*, PointValue, int32_t)>(kSpdEnter)) fn(shape, p, flag);
    if (IsAnimating(shape)) AnimateReshaped(shape);
    PutRealProp(shape, &spd::thick, kBorderDepth);
    SpdReshape(shape);
    LockSpdInput(0);
    return 0;
}

void ShowInput(Snapper* shape)
{
    SetSpdInputValue(0, Thick(shape));
    SetSpdInputValue(1, Left(shape) ? 0 : 1);
    SetSpdInputValue(2, Left(shape));
}

void BorderMove(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    if (IsDropped(shape)) {
        UpPoint(kSpdMove, shape, p);
        return;
    }
    const int32_t first = SetSpdInputPanel(1, shape, nullptr, 1, p);
    ShowInput(shape);
    if (first) LoadSpdInputLocks(shape);
    const int32_t state = GetShapeState(shape);
    if (state == kSpdWaiting) {
        Feature found {};
        if (PickWallFeature(shape, p, GetSpdSnapTolerance(shape), false, &found)) {
            gPick = found;
            gPicked = true;
            const PointValue base = FeatureBasePoint(found);
            gLocal = MoveFeature(found, NegPoint(base));
            Track(shape, base, p);
        } else {
            Forget();
            UpdateShape(shape, p, LockedOr(0, Thick(shape)), 0, true);
        }
    } else if (state == kSpdFirstPlaced && gPicked) {
        Track(shape, shape->p, p);
    }
    ShowInput(shape);
}

void BorderExit(Snapper* shape, PointValue p)
{
    Forget();
    UpPoint(kSpdExit, shape, p);
}

void BorderDrop(Snapper* shape, PointValue p)
{
    const int32_t left = Left(shape);
    UpPoint(kSpdDrop, shape, p);
    if (!IsFullyAlive(shape)) return;
    const Snapper* owner = gPicked ? LivePickOwner(gPick) : nullptr;
    if (!gPicked || !owner || IsBorder(owner)) {
        Forget();
        PutInDeadpool(shape, 1);
        return;
    }
    const Feature f = gPick;
    Forget();
    DeleteSpdObject(shape);
    if (f.kind == kFeatureSegment) {
        if (left)
            NewBorderLine(f.p0, f.p1);
        else
            NewBorderLine(f.p1, f.p0);
    } else if (f.kind == kFeatureArc) {
        // The strip lies against the wall's arc, on the pointer's side, as on a line.
        NewBorderArc(f.p0, f.radius, f.start, f.end, left);
    } else {
        Impossible();
    }
}

Graph* BorderToolboxShape(Snapper* shape)
{
    SpdReshape(shape);
    Graph* g = NewGraph();
    SetGraphFillColor(AddGRect(g, 0, 0, 1.8, 0.15, &gd::None), GetSurfaceRGB(shape, "Cornice"));
    return g;
}

intptr_t BorderBeginAnimation(Snapper* shape)
{
    ResetSpdInputFields();
    AddSpdInputField(SpdText("RectInputThick"), kSpdInputDistance, nullptr);
    AddSpdInputField(SpdText("Line2InputSide"), kSpdInputRightLeft, nullptr);
    AddSpdInputField(SpdText("Arc2InputInner"), kSpdInputYesNo, nullptr);
    if (!IsConfigGroup("TromselGroup")) DisableSpdInputRange(0, 2);
    auto fn = Up<intptr_t (*)(Snapper*)>(kSpdBeginAnimation);
    return fn ? fn(shape) : 0;
}

intptr_t BorderReshape(Snapper* shape)
{
    PutObjGraphs(shape, BuildDoublerGraph(&gLocal, Thick(shape), 1, Left(shape)), NewGraph());
    InvalidateBoundBox(shape);
    return 0;
}

intptr_t BorderVisibility(Snapper* shape)
{
    PutZVisible(shape, GetWallPartsVisible() ? 1 : 0);
    return SpdReshape(shape);
}

intptr_t BorderActive(Snapper* shape, char* reason)
{
    auto fn = Up<intptr_t (*)(Snapper*, char*)>(kSpdToolboxSelectActive);
    return fn && fn(shape, reason) && GetWallPartsVisible() && !IsSuperDrawLocked() ? 1 : 0;
}

intptr_t BorderTypedInput(Snapper* shape, PointValue p, int32_t)
{
    BorderMove(shape, p);
    return 1;
}

}  // namespace

void BorderLineCorners(double x, double startAngle, double endAngle, PointValue out[4])
{
    const double eL = std::tan(startAngle) * kBorderDepth;
    const double eR = -std::tan(endAngle) * kBorderDepth;
    out[0] = MakePoint(0, 0);
    out[1] = MakePoint(x, 0);
    out[2] = MakePoint(x + eR, kBorderDepth);
    out[3] = MakePoint(-eL, kBorderDepth);
}

void JoinBorderLines(Snapper* line)
{
    View* view = GetObjView(line);
    if (!view || !IsFullyAlive(line)) return;
    const double w = Width(line);
    const PointValue s = line->p, e = GetPolarPoint(line->p, line->rot, w);
    const RectValue box = GrowRect(MakeRect(std::fmin(s.x, e.x), std::fmin(s.y, e.y),
                                            std::fabs(e.x - s.x), std::fabs(e.y - s.y)),
                                   0.005 + 0.01);
    auto near = [](PointValue a, PointValue b) {
        return std::fabs(a.x - b.x) < 0.01 && std::fabs(a.y - b.y) < 0.01;
    };
    for (Snapper* u : GetShapesInBox(box, line)) {
        if (u == line || !IsFullyAlive(u) || !IsSpdInstance("BorderLine", u)) continue;
        double n = u->rot - line->rot;
        if (n < 0 || n >= kSpdTwoPi) n = std::fmod(n + 8 * kSpdPi, kSpdTwoPi);
        if (std::fabs(n) < 1e-10 || std::fabs(n - kSpdPi) < 1e-10 ||
            std::fabs(n - kSpdTwoPi) < 1e-10)
            continue;
        const PointValue uEnd = GetPolarPoint(u->p, u->rot, Width(u));
        bool changed = false;
        if (near(s, uEnd)) {
            PutRealProp(line, &spd::SpdBorderEndAngL, n / 2);
            PutRealProp(u, &spd::SpdBorderEndAngR, kSpdTwoPi - n / 2);
            changed = true;
        }
        if (near(u->p, e)) {
            PutRealProp(u, &spd::SpdBorderEndAngL, kSpdTwoPi - n / 2);
            PutRealProp(line, &spd::SpdBorderEndAngR, n / 2 + kSpdPi);
            changed = true;
        }
        if (changed) {
            SpdRedrawInPlace(u);
            SpdRedrawInPlace(line);
        }
    }
}

Snapper* NewBorderLine(PointValue a, PointValue b)
{
    SnapperClass* klass = SpdClass("BorderLine");
    Snapper* line = klass ? NewSnapper(klass, 9) : nullptr;
    if (!line) return nullptr;
    AutoInsertObj(line, a);
    if (!IsFullyAlive(line)) return nullptr;
    FlushGridObj(line);
    SetObjPos(line, a.x, a.y);
    SetObjRot(line, GetPointAngle(a, b));
    PutRealProp(line, &zcs::width, GetDistance(a, b));
    SpdReshape(line);
    PutInGrid(line);
    RedrawSnapper(line, 0);
    JoinBorderLines(line);
    return line;
}

Snapper* NewBorderArc(PointValue centre, double radius, double start, double end, int32_t left)
{
    SnapperClass* klass = SpdClass("BorderArc");
    Snapper* arc = klass ? NewSnapper(klass, 9) : nullptr;
    if (!arc) return nullptr;
    AutoInsertObj(arc, centre);
    if (!IsFullyAlive(arc)) return nullptr;
    FlushGridObj(arc);
    SetObjPos(arc, centre.x, centre.y);
    SetObjRot(arc, 0);
    PutRealProp(arc, &spd::ArcR, radius);
    PutRealProp(arc, &spd::ArcA1, start);
    PutRealProp(arc, &spd::ArcA2, end);
    PutProp(arc, &spd::LeftThick, left ? 1 : 0);
    SpdReshape(arc);
    PutInGrid(arc);
    RedrawSnapper(arc, 0);
    return arc;
}

void InitBorderLine()
{
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "BorderLine", SpdClass("Line"),
                        BorderLineGraph(nullptr, 0.1, 1, 0, MakeRgbKind(1), false), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, BorderLineSnaps(nullptr, 0.1), 0.9, nullptr);
    PutBorderSurfaces(klass, true);
    PutRealProp(klass, &zcs::width, 0.1);
    PutRealProp(klass, &zcs::depth, kBorderDepth);
    PutProp(klass, &spd::InputDisplay, 1);
    PutProp(klass, &spd::BorderSelection, 4);
    SpdSetSlot(klass, kSpdSelected, &BorderRedraw);
    SpdSetSlot(klass, kSpdDeselected, &BorderRedraw);
    SpdSetSlot(klass, kSpdEnter, &BorderLineEnter);
    SpdSetSlot(klass, kSpdReshape, &BorderLineReshape);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &NoFeatures);
    SpdSetSlot(klass, kSpdSelectOutline, &BorderLineOutline);
    SpdSetSlot(klass, kSpdPickShape, &BorderLinePick);
}

void InitBorderArc()
{
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "BorderArc", SpdClass("ArcR"), NewGraph(), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeArcRSnaps(nullptr, 0.2, 4.71238898038469, 6.021385919380437), 0.9,
                  nullptr);
    PutBorderSurfaces(klass, true);
    PutRealProp(klass, &spd::ArcR, 0.2);
    PutRealProp(klass, &spd::ArcA1, 4.71238898038469);
    PutRealProp(klass, &spd::ArcA2, 6.021385919380437);
    PutProp(klass, &spd::ArcCcw, 0);
    PutProp(klass, &spd::LeftThick, 0);
    PutProp(klass, &spd::BorderSelection, 4);
    SpdSetSlot(klass, kSpdSelected, &BorderRedraw);
    SpdSetSlot(klass, kSpdDeselected, &BorderRedraw);
    SpdSetSlot(klass, kSpdReshape, &BorderArcReshape);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &NoFeatures);
    SpdSetSlot(klass, kSpdPickShape, &BorderArcPick);
}

void InitBorder()
{
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "Border", SpdClass("SpdBasic"), NewGraph(), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, nullptr, 0.9, nullptr);
    PutBorderSurfaces(klass, false);
    PutRealProp(klass, &spd::thick, kBorderDepth);
    PutProp(klass, &spd::LeftThick, 0);
    PutProp(klass, &spd::InputDisplay, 1);
    SpdSetSlot(klass, kSpdSelect, &BorderSelect);
    SpdSetSlot(klass, kSpdRelease, &BorderRelease);
    SpdSetSlot(klass, kSpdEnter, &BorderEnter);
    SpdSetSlot(klass, kSpdMove, &BorderMove);
    SpdSetSlot(klass, kSpdDrop, &BorderDrop);
    SpdSetSlot(klass, kSpdExit, &BorderExit);
    SpdSetSlot(klass, kSpdToolboxShape, &BorderToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &BorderBeginAnimation);
    SpdSetSlot(klass, kSpdKeyCommand, &DoublerKey);
    SpdSetSlot(klass, kSpdReshape, &BorderReshape);
    SpdSetSlot(klass, kSpdDrawingTypeChanged, &BorderVisibility);
    SpdSetSlot(klass, kSpdToolboxSelectActive, &BorderActive);
    SpdSetSlot(klass, kSpdRightRelease, &DoublerRightRelease);
    SpdSetSlot(klass, kSpdTypedInput, &BorderTypedInput);
}

void FreeBorderFeatures()
{
    Forget();
    if (gNoFeatures) DeleteGraph(gNoFeatures);
    gNoFeatures = nullptr;
}
