#include "std/superdraw/common/doubler.h"

#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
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
#include "kernel/core/view.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/arc/earc.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/line/line.h"
#include "std/superdraw/line/trim.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"

ZR_SOURCE_NAME("std/superdraw/common/doubler");

namespace {

const rgb kRed = MakeRgb(255, 0, 0);

// The one doubler being dragged owns these.
bool gPicked = false;
Feature gPick {};
Feature gLocal = UnitSegmentFeature();

void Impossible()
{
    ZR_ERROR("ERROR", "Ostravend has produced an error that should be logically impossible");
}

double Thick(const Snapper* s) { return GetRealPropOrZero(s, &spd::thick); }
int32_t Left(const Snapper* s) { return GetPropOrNil(s, &spd::LeftThick) ? 1 : 0; }

SnapperClass* Parent() { return SpdClass("SpdBasic"); }
template <class Fn> Fn Up(int32_t slot) { return SpdClassSlot<Fn>(Parent(), slot); }
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(slot)) fn(shape, p);
}

double EllipseRadiusToward(const Feature& f, PointValue q)
{
    const double t = EllipseParamAngle(GetPointAngle(f.p0, q) - f.rotation, f.radius, f.ry);
    return std::hypot(f.radius * std::cos(t), f.ry * std::sin(t));
}

void Forget()
{
    gPicked = false;
    gLocal = UnitSegmentFeature();
}

// The field of the segment side shows "Right" for a non-zero value: it holds 1 on the right.
void ShowInput(Snapper* shape)
{
    SetSpdInputValue(0, Thick(shape));
    SetSpdInputValue(1, Left(shape) ? 0 : 1);
    SetSpdInputValue(2, Left(shape));
}

bool SegmentLeftFromInput() { return !IsSpdInputNonZero(1); }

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

// Moves *p onto the picked feature's base point; 1 when the pick changed.
bool Pick(Snapper* shape, PointValue* p)
{
    Feature found {};
    if (!PickWallFeature(shape, *p, GetSpdSnapTolerance(shape), true, &found)) {
        Forget();
        return true;
    }
    const bool changed = gPicked && (found.kind != gPick.kind || found.owner != gPick.owner ||
                                     !IsNearPoint(found.p0, gPick.p0, 1e-12) ||
                                     !IsNearPoint(found.p1, gPick.p1, 1e-12) ||
                                     std::fabs(found.radius - gPick.radius) > 1e-12 ||
                                     std::fabs(found.start - gPick.start) > 1e-12);
    *p = FeatureBasePoint(found);
    gPick = found;
    gPicked = true;
    gLocal = MoveFeature(found, NegPoint(*p));
    return changed;
}

double LockedOr(int32_t field, double value)
{
    return IsSpdInputLocked(field) ? GetSpdInputValue(field) : value;
}

void TrackSide(Snapper* shape, PointValue raw)
{
    PointValue snapped = raw;
    SpdFeatureSnap(shape, 0, shape->p, &snapped);
    double y = FeatureSideOffset(gPick, snapped);
    const double distance = LockedOr(0, std::fabs(y));
    if (std::fabs(y) < 1e-10) y = FeatureSideOffset(gPick, raw);
    int32_t left = y >= 0 ? 1 : 0;
    if (gPick.kind == kFeatureSegment && IsSpdInputLocked(1))
        left = SegmentLeftFromInput() ? 1 : 0;
    else if (gPick.kind != kFeatureSegment && IsSpdInputLocked(2))
        left = IsSpdInputNonZero(2);
    UpdateShape(shape, shape->p, distance, left, false);
}

// ---- Slots ----

void DoublerSelect(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (IsDropped(shape) || state != kSpdWaiting) {
        // A copy that would be no shape is refused: the press does not place it.
        if (!IsDropped(shape) && state == kSpdFirstPlaced && gPicked &&
            !IsDoublerCopyValid(gPick, Thick(shape), Left(shape)))
            return;
        UpPoint(kSpdSelect, shape, p);
        return;
    }
    if (!gPicked) return;
    UpPoint(kSpdSelect, shape, p);
    if (!IsSpdInputLocked(0)) LockSpdInput(0);
    if (gPick.kind == kFeatureSegment)
        EnableSpdInput(1);
    else if (gPick.kind == kFeatureArc || gPick.kind == kFeatureEArc)
        EnableSpdInput(2);
    else if (gPick.kind != kFeaturePoint)
        Impossible();
}

void DoublerRelease(Snapper* shape, PointValue p)
{
    if (!gPicked) return;
    // A refused press leaves the side being chosen.
    if (!IsDropped(shape) && GetShapeState(shape) == kSpdFirstPlaced) return;
    UpPoint(kSpdRelease, shape, p);
    if (!IsFullyAlive(shape)) return;
    if (IsAnimating(shape)) AnimateReshaped(shape);
    SpdReshape(shape);
}

intptr_t DoublerClick2(Snapper* shape, PointValue p)
{
    if (!IsDropped(shape) && IsAnimating(shape)) {
        DoublerSelect(shape, p);
        DoublerRelease(shape, p);
        return 1;
    }
    auto fn = Up<intptr_t (*)(Snapper*, PointValue)>(kSpdClick2);
    return fn ? fn(shape, p) : 0;
}

intptr_t DoublerEnter(Snapper* shape, PointValue p, int32_t flag)
{
    const double thick = GetSpdDefaultThickness();
    Forget();
    if (auto fn = Up<intptr_t (*)(Snapper*, PointValue, int32_t)>(kSpdEnter)) fn(shape, p, flag);
    if (IsAnimating(shape)) AnimateReshaped(shape);
    PutRealProp(shape, &spd::thick, thick);
    return SpdReshape(shape);
}

void DoublerMove(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    if (IsDropped(shape)) {
        UpPoint(kSpdMove, shape, p);
        return;
    }
    const int32_t first = SetSpdInputPanel(1, shape, nullptr, 1, p);
    ShowInput(shape);
    ClearSpdLocksOnShake(shape);
    if (first) LoadSpdInputLocks(shape);
    const double distance = LockedOr(0, Thick(shape));
    switch (GetShapeState(shape)) {
    case kSpdWaiting: {
        PointValue q = p;
        const bool changed = Pick(shape, &q);
        UpdateShape(shape, q, distance, 0, changed);
        break;
    }
    case kSpdFirstPlaced:
        if (!gPicked) break;
        if (gPick.kind == kFeatureSegment || gPick.kind == kFeatureArc ||
            gPick.kind == kFeatureEArc)
            TrackSide(shape, p);
        else if (gPick.kind != kFeaturePoint)
            Impossible();
        break;
    default:
        // The button is down on the picked line: the doubler stays at its base point.
        break;
    }
    // The side fields follow the side shown, so that an arrow key turns the shown one round.
    ShowInput(shape);
}

void DoublerExit(Snapper* shape, PointValue p)
{
    Forget();
    UpPoint(kSpdExit, shape, p);
}

void DoublerDrop(Snapper* shape, PointValue p)
{
    const double thick = Thick(shape);
    const int32_t left = Left(shape);
    UpPoint(kSpdDrop, shape, p);
    if (!IsFullyAlive(shape)) return;
    if (!gPicked) {
        PutInDeadpool(shape, 1);
        return;
    }
    const Feature f = gPick;
    Forget();
    // The tool leaves first, so that the new shape is the drawing's last.
    DeleteSpdObject(shape);
    PlaceDoublerCopy(f, thick, left);
}

Graph* DoublerToolboxShape(Snapper*)
{
    Graph* g = NewGraph();
    SetGraphLineWidth(AddGVector(g, 0.075, 1.0 / 6, 0.75, 1.0 / 6, &gd::None), 18);
    SetGraphLineType(AddGCircle(g, 0.075, 1.0 / 6, 0.07, &gd::None), 0);
    Graph* copy = AddGVector(g, 0.075, 1.0 / 3, 0.75, 1.0 / 3, &gd::None);
    SetGraphLineType(copy, 2);
    SetGraphLineColor(copy, kRed);
    SetGraphLineWidth(copy, 18);
    SetGraphLineType(AddGCircle(g, 0.75, 0.5, 0.07, &gd::None), 0);
    return g;
}

intptr_t DoublerBeginAnimation(Snapper* shape)
{
    ResetSpdInputFields();
    AddSpdInputField(SpdText("RectInputThick"), kSpdInputDistance, nullptr);
    AddSpdInputField(SpdText("Line2InputSide"), kSpdInputRightLeft, nullptr);
    AddSpdInputField(SpdText("Arc2InputInner"), kSpdInputYesNo, nullptr);
    if (!IsConfigGroup("TromselGroup")) DisableSpdInputRange(1, 2);
    auto fn = Up<intptr_t (*)(Snapper*)>(kSpdBeginAnimation);
    return fn ? fn(shape) : 0;
}

intptr_t DoublerReshape(Snapper* shape)
{
    Graph* g = BuildDoublerGraph(gPicked || GetShapeState(shape) == kSpdWaiting ? &gLocal : nullptr,
                                 Thick(shape), GetShapeState(shape) == kSpdFirstPlaced ? 1 : 0,
                                 Left(shape));
    PutObjGraphs(shape, g, NewGraph());
    InvalidateBoundBox(shape);
    return 0;
}

intptr_t DoublerDrawingTypeChanged(Snapper* shape)
{
    PutZVisible(shape, GetLineDrawingPartsVisible() ? 1 : 0);
    return SpdReshape(shape);
}

intptr_t DoublerActive(Snapper* shape, char* reason)
{
    auto fn = Up<intptr_t (*)(Snapper*, char*)>(kSpdToolboxSelectActive);
    return fn && fn(shape, reason) && GetLineDrawingPartsVisible() ? 1 : 0;
}

intptr_t DoublerTypedInput(Snapper* shape, PointValue p, int32_t)
{
    DoublerMove(shape, p);
    return 1;
}

}  // namespace

intptr_t DoublerKey(Snapper* shape, int32_t key, int32_t down, int32_t shift, int32_t ctrl,
                    int32_t alt)
{
    if (!IsSpdInputPanelActive()) return SpdShapeKeyPress(shape, key, down, shift, ctrl, alt);
    if (!down) return IsSpdInputPanelActive();
    if (GetShapeState(shape) == kSpdFirstPlaced &&
        (key == 257 || key == 259 || key == 261 || key == 263)) {
        for (int32_t field : {1, 2}) {
            UnlockSpdInput(field);
            SetSpdInputValue(field, IsSpdInputNonZero(field) ? 0 : 1);
            LockSpdInput(field);
        }
        StoreSpdInputLocks();
        RefreshSpdInputShape();
        return 1;
    }
    return HandleSpdInputKey(key, shift);
}

intptr_t DoublerRightRelease(Snapper* shape, PointValue p)
{
    if (!IsDropped(shape) && IsAnimating(shape)) {
        const int32_t state = GetShapeState(shape);
        if (state == kSpdWaiting) {
            SpdCallPoint(shape, kSpdSelect, p);
            SpdCallPoint(shape, kSpdRelease, p);
            if (!IsFullyAlive(shape) || !IsAnimating(shape)) return 1;
            SpdCallPoint(shape, kSpdMove, p);
            SpdCallPoint(shape, kSpdSelect, p);
            SpdCallPoint(shape, kSpdRelease, p);
        } else if (state == kSpdFirstPlaced) {
            SpdCallPoint(shape, kSpdSelect, p);
            SpdCallPoint(shape, kSpdRelease, p);
        } else {
            return state;
        }
        return 1;
    }
    auto fn = Up<intptr_t (*)(Snapper*, PointValue)>(kSpdRightRelease);
    return fn ? fn(shape, p) : 0;
}

LineValue OffsetSegment(PointValue p0, PointValue p1, double distance, int32_t left)
{
    const double a = GetPointAngle(p0, p1);
    const double b = left ? std::fmod(a + kSpdPi / 2, kSpdTwoPi)
                          : std::fmod(a - kSpdPi / 2 + 4 * kSpdPi, kSpdTwoPi);
    const PointValue v = GetPolarPoint(MakePoint(0, 0), b, distance);
    return LineValue {AddPoint(p0, v), AddPoint(p1, v)};
}

double WallFeatureSqrDistance(const Feature& f, PointValue p)
{
    switch (f.kind) {
    case kFeatureSegment: {
        double s = 0;
        PointValue closest {};
        GetSegmentClosest(p, f.p0, f.p1, &s, &closest);
        return s;
    }
    case kFeatureArc: {
        if (!IsAngleInArcTol(GetPointAngle(f.p0, p), f.start, f.end, 1e-6)) return -1;
        const double gap = f.radius - GetDistance(p, f.p0);
        return gap * gap;
    }
    case kFeatureEArc: {
        const double a = GetPointAngle(f.p0, p) - f.rotation;
        if (!IsAngleInArcTol(a, f.start, f.end, 1e-6)) return -1;
        const double gap = EllipseRadiusToward(f, p) - GetDistance(p, f.p0);
        return gap * gap;
    }
    case kFeaturePoint:
        return -1;
    default:
        Impossible();
        return -1;
    }
}

bool PickWallFeature(Snapper* tool, PointValue p, double d, bool withEArcs, Feature* out)
{
    if (!(d > 0)) return false;
    View* view = GetCurView();
    if (!view) return false;
    HashSet* set = GetSpdSnapObjMap();
    ClearHashSet(set);
    const RectValue box = MakeRect(p.x - d, p.y - d, 2 * d, 2 * d);
    GetGridObjsInRect(view, set, box);
    FeatureFilter* filter = GetSpdSnapFeature();
    InitFeatureFilter(filter, p, d * d, tool, MakePoint(HugeCoord, HugeCoord));
    PutFeatureFilterRect(filter, box);
    PutFeatureFilterAllKinds(filter, 1);
    for (int b = 0; b <= set->mask; b++)
        for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next) {
            auto* obj = reinterpret_cast<Snapper*>(e->key);
            if (obj == tool || !IsFullyAlive(obj) || !IsZVisible(obj)) continue;
            auto graphOf = SpdObjSlot<Graph* (*)(Snapper*)>(obj, kSpdFeatureSnapShape);
            if (Graph* graph = graphOf ? graphOf(obj) : nullptr)
                CollectGraphFeatures(graph, MakePoint(0, 0), obj->p, obj->rot, 1.0, obj, filter);
        }
    double best = -1;
    for (int i = 0; i < CountFeatures(filter); i++) {
        const Feature* f = GetFeature(filter, i);
        const auto* owner = static_cast<const Snapper*>(f->owner);
        if (!owner || !IsSpdInstance("SpdBasicWall", owner)) continue;
        if (f->kind == kFeatureEArc && !withEArcs) continue;
        const double s = WallFeatureSqrDistance(*f, p);
        if (s < 0 || s > d * d) continue;
        if (best < 0 || s < best) {
            best = s;
            *out = *f;
        }
    }
    return best >= 0;
}

PointValue FeatureBasePoint(const Feature& f) { return f.p0; }

Feature MoveFeature(const Feature& f, PointValue v)
{
    Feature m = f;
    m.p0 = AddPoint(f.p0, v);
    if (f.kind == kFeatureSegment) m.p1 = AddPoint(f.p1, v);
    m.bounds.minX += v.x;
    m.bounds.maxX += v.x;
    m.bounds.minY += v.y;
    m.bounds.maxY += v.y;
    return m;
}

Feature UnitSegmentFeature()
{
    Feature f {};
    f.kind = kFeatureSegment;
    f.p0 = MakePoint(0, 0);
    f.p1 = MakePoint(1, 0);
    f.bounds = MinMaxBox {0, 0, 1, 0};
    f.owner = nullptr;
    return f;
}

double FeatureSideOffset(const Feature& f, PointValue p)
{
    if (f.kind == kFeatureSegment) {
        const double l = GetDistance(f.p0, f.p1);
        if (!(l > 0)) return 0;
        return ((f.p1.x - f.p0.x) * (p.y - f.p0.y) - (f.p1.y - f.p0.y) * (p.x - f.p0.x)) / l;
    }
    if (f.kind == kFeatureArc) return f.radius - GetDistance(p, f.p0);
    if (f.kind == kFeatureEArc) return EllipseRadiusToward(f, p) - GetDistance(p, f.p0);
    return 0;
}

bool IsDoublerCopyValid(const Feature& f, double distance, int32_t left)
{
    if (!left) return true;
    if (f.kind == kFeatureArc) return f.radius - distance > 1e-9;
    if (f.kind == kFeatureEArc) return f.radius - distance > 1e-9 && f.ry - distance > 1e-9;
    return true;
}

Graph* BuildDoublerGraph(const Feature* f, double distance, int32_t sideMode, int32_t left)
{
    Graph* g = NewGraph();
    if (!f) return g;
    const int32_t leftType = sideMode && left ? 3 : 2;
    const int32_t rightType = sideMode && !left ? 3 : 2;
    auto style = [](Graph* node, int32_t type) {
        SetGraphLineType(node, type);
        SetGraphLineColor(node, kRed);
        SetGraphLineWidth(node, 18);
    };
    switch (f->kind) {
    case kFeatureSegment: {
        style(AddGVector(g, f->p0.x, f->p0.y, f->p1.x, f->p1.y, &gd::None), 2);
        const LineValue l = OffsetSegment(f->p0, f->p1, distance, 1);
        style(AddGVector(g, l.p1.x, l.p1.y, l.p2.x, l.p2.y, &gd::None), leftType);
        const LineValue r = OffsetSegment(f->p0, f->p1, distance, 0);
        style(AddGVector(g, r.p1.x, r.p1.y, r.p2.x, r.p2.y, &gd::None), rightType);
        break;
    }
    case kFeatureArc:
        if (f->radius - distance > 1e-9)
            style(AddGArc(g, f->p0.x, f->p0.y, f->radius - distance, f->start, f->end, &gd::None),
                  leftType);
        style(AddGArc(g, f->p0.x, f->p0.y, f->radius, f->start, f->end, &gd::None), 2);
        style(AddGArc(g, f->p0.x, f->p0.y, f->radius + distance, f->start, f->end, &gd::None),
              rightType);
        break;
    case kFeatureEArc:
        if (f->radius - distance > 1e-9 && f->ry - distance > 1e-9)
            style(AddGEArc(g, f->p0.x, f->p0.y, f->radius - distance, f->ry - distance, f->rotation,
                           f->start, f->end, &gd::None),
                  leftType);
        style(AddGEArc(g, f->p0.x, f->p0.y, f->radius, f->ry, f->rotation, f->start, f->end,
                       &gd::None),
              2);
        style(AddGEArc(g, f->p0.x, f->p0.y, f->radius + distance, f->ry + distance, f->rotation,
                       f->start, f->end, &gd::None),
              rightType);
        break;
    case kFeaturePoint:
        break;
    default:
        Impossible();
        break;
    }
    return g;
}

Snapper* LivePickOwner(const Feature& f)
{
    // The owner is trusted only while the drawing still holds it where the feature lies.
    const PointValue at = f.kind == kFeatureSegment ? f.p0 : GetPolarPoint(f.p0, f.start, f.radius);
    for (Snapper* obj : GetShapesInBox(MakeRect(at.x - 1e-6, at.y - 1e-6, 2e-6, 2e-6), nullptr))
        if (obj == f.owner) return obj;
    return nullptr;
}

Snapper* PlaceDoublerCopy(const Feature& f, double distance, int32_t left)
{
    if (!IsDoublerCopyValid(f, distance, left)) return nullptr;
    Snapper* owner = f.owner ? LivePickOwner(f) : nullptr;
    const double w = left ? -distance : distance;
    switch (f.kind) {
    case kFeatureSegment: {
        const LineValue q = OffsetSegment(f.p0, f.p1, distance, left);
        if (owner && IsSpdInstance("HelpLine", owner)) return InsertHelpLine(q.p1, q.p2, owner);
        return InsertLine(q.p1, q.p2, owner);
    }
    case kFeatureArc:
        return InsertArcR(f.p0, f.radius + w, f.start, f.end, owner);
    case kFeatureEArc:
        return CreateEArcR(f.p0, f.radius + w, f.ry + w, f.rotation, f.start, f.end, owner);
    case kFeaturePoint:
        return nullptr;
    default:
        Impossible();
        return nullptr;
    }
}

void FreeDoublerFeatures() { Forget(); }

void InitDoubler()
{
    SnapperClass* klass = NewSnapperClass(kSpdPkg, "Doubler", SpdClass("SpdBasic"),
                                          BuildDoublerGraph(nullptr, 0, 0, 0), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, nullptr, 0.9, nullptr);
    PutRealProp(klass, &spd::thick, GetSpdDefaultThickness());
    PutProp(klass, &spd::LeftThick, 0);
    PutProp(klass, &spd::InputDisplay, 1);
    SpdSetSlot(klass, kSpdSelect, &DoublerSelect);
    SpdSetSlot(klass, kSpdClick2, &DoublerClick2);
    SpdSetSlot(klass, kSpdRelease, &DoublerRelease);
    SpdSetSlot(klass, kSpdEnter, &DoublerEnter);
    SpdSetSlot(klass, kSpdMove, &DoublerMove);
    SpdSetSlot(klass, kSpdDrop, &DoublerDrop);
    SpdSetSlot(klass, kSpdExit, &DoublerExit);
    SpdSetSlot(klass, kSpdToolboxShape, &DoublerToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &DoublerBeginAnimation);
    SpdSetSlot(klass, kSpdKeyCommand, &DoublerKey);
    SpdSetSlot(klass, kSpdReshape, &DoublerReshape);
    SpdSetSlot(klass, kSpdDrawingTypeChanged, &DoublerDrawingTypeChanged);
    SpdSetSlot(klass, kSpdToolboxSelectActive, &DoublerActive);
    SpdSetSlot(klass, kSpdRightRelease, &DoublerRightRelease);
    SpdSetSlot(klass, kSpdTypedInput, &DoublerTypedInput);
}
