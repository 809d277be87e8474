/*
 * Creates two owner classes on top of the centre class and fills their slots with the methods that
 * size an object by its stretch handles. In a drag step the handle passes the measured value to a
 * limit slot, which changes it in place, then to the matching animate slot, which stores it as a
 * property and reshapes the object. The show-message slot then reads the stored properties back
 * and writes the status text, so it has to run after the animate slot. Properties are looked up by
 * name or by symbol, and the arithmetic of the limits sits in plain functions that need no object.
 */
#include "kernel/class/snapper/centres.h"

#include <cmath>
#include <cstdio>

#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/class/snapper/objbases.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"

ZR_SOURCE_NAME("kernel/class/snapper/centres");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTinyStep = 1e-10;

// The cast is unchecked: Fn must be the signature the slot was filled with. An empty slot comes
// back as null.
template <class Fn> Fn Slot(const Snapper* obj, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
}
template <class Fn> void Set(SnapperMethod* m, int32_t slot, Fn fn)
{
    m[slot] = reinterpret_cast<SnapperMethod>(fn);
}

// The buffer holds property names of up to 50 characters; a longer one is cut and would not be
// found under its full name.
EnumSym Prop(const char* name)
{
    char full[64];
    std::snprintf(full, sizeof full, "ZR:property(%s)", name);
    EnumSym sym = nullptr;
    return FindEnumSymbol(full, &sym) ? sym : nullptr;
}
bool Has(const Snapper* obj, const char* name)
{
    EnumSym sym = Prop(name);
    return sym && HasProp(obj, sym);
}
double Get(const Snapper* obj, const char* name)
{
    EnumSym sym = Prop(name);
    return sym ? GetRealPropOrZero(obj, sym) : 0.0;
}
void Put(Snapper* obj, const char* name, double v)
{
    if (EnumSym sym = Prop(name)) PutRealProp(obj, sym, v);
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
double Round(double x) { return std::floor(x + 0.5); }
// Adds one turn at most and never subtracts one, so the argument must lie between -2 pi and 2 pi
// for a result within one turn.
double Wrap(double x) { return x < 0 ? x + kTwoPi : x; }
// With step 0.25 a value of 1.13 is 4.52 steps, rounds to 5 and gives 1.25.
double OnGrid(double v, double step)
{
    return std::fabs(step) >= kTinyStep ? step * Round(v / step) : v;
}

intptr_t Reshape(Snapper* obj)
{
    auto fn = Slot<intptr_t (*)(Snapper*)>(obj, kSlotReshape);
    return fn ? fn(obj) : 0;
}

// An absent or empty text falls back to its key, so the status line still has a label.
const char* Text(const char* key)
{
    const char* text = GetRs("ZR", key);
    return text && *text ? text : key;
}

// ---- shared slots ----

intptr_t AnimateWidth(Snapper* obj, PointValue p, double w)
{
    // The new position and the property are set first and the reshape comes last, so the class's
    // reshape method finds the new width.
    AnimatePos(obj, p);
    Put(obj, "width", w);
    return Reshape(obj);
}
intptr_t AnimateDepth(Snapper* obj, PointValue p, double d)
{
    AnimatePos(obj, p);
    Put(obj, "depth", d);
    return Reshape(obj);
}
intptr_t AnimateRadius(Snapper* obj, double r)
{
    // Radius and angle changes leave the position alone, so no point is passed on here.
    AnimateReshaped(obj);
    PutRealProp(obj, &zcp::radius, r);
    return Reshape(obj);
}
intptr_t AnimateAngle1(Snapper* obj, double a)
{
    AnimateReshaped(obj);
    PutRealProp(obj, &zcp::angle1, a);
    return Reshape(obj);
}
intptr_t AnimateAngle2(Snapper* obj, double a)
{
    AnimateReshaped(obj);
    PutRealProp(obj, &zcp::angle2, a);
    return Reshape(obj);
}

// Choices, else the step grid within the limits, else unchanged.
void LimitBy(Snapper* obj, double* v, EnumSym choices, EnumSym count, const char* step,
             const char* lo, const char* hi)
{
    // A choice list takes precedence over the step grid. An object that has the property but an
    // empty list keeps its value unchanged, and step and limits are not consulted.
    if (choices && HasProp(obj, choices)) {
        auto* list = reinterpret_cast<const double*>(GetPropOrNil(obj, choices));
        int32_t n = count ? static_cast<int32_t>(GetPropOrNil(obj, count)) : 0;
        if (list && n > 0) *v = SnapToChoice(*v, list, n);
        return;
    }
    // Without a step property the limits are not applied either.
    if (!Has(obj, step)) return;
    // A missing maximum becomes infinity, while a missing minimum is passed on as 0.
    double high = Has(obj, hi) ? Get(obj, hi) : HUGE_VAL;
    *v = StepLimit(*v, Get(obj, step), Get(obj, lo), high);
}

void RectLimitWidth(Snapper* obj, double* w)
{
    LimitBy(obj, w, &zcp::WidthChoices, &zcp::NrWidths, "stepWidth", "minWidth", "maxWidth");
}
void RectLimitDepth(Snapper* obj, double* d)
{
    LimitBy(obj, d, &zcp::DepthChoices, &zcp::NrDepths, "stepDepth", "minDepth", "maxDepth");
}
void RadiusLimitDepth(Snapper* obj, double* d)
{
    LimitBy(obj, d, nullptr, nullptr, "stepDepth", "minDepth", "maxDepth");
}

double Real(const Snapper* obj, EnumSym sym) { return GetRealPropOrZero(obj, sym); }

// Missing properties read as 0 here, with no test for their presence, so an object using this slot
// needs its maxRadius: a maximum of 0 brings a positive radius down to 0 before the minimum is
// applied.
void RadiusLimitRadius(Snapper* obj, double* r)
{
    *r = LimitRadiusValue(*r, Real(obj, &zcp::stepRadius), Real(obj, &zcp::minRadius),
                          Real(obj, &zcp::maxRadius));
}
// The handle limits before it animates, so the stored angle1 is still that of the previous step
// and tells from which side the new angle comes.
void RadiusLimitAngle1(Snapper* obj, double* a)
{
    *a = LimitStartAngle(*a, Real(obj, &zcp::angle1), Real(obj, &zcp::angle2),
                         Real(obj, &zcp::stepAngle), Real(obj, &zcp::minAngle),
                         Real(obj, &zcp::maxAngle));
}
void RadiusLimitAngle2(Snapper* obj, double* b)
{
    *b = LimitEndAngle(*b, Real(obj, &zcp::angle1), Real(obj, &zcp::angle2),
                       Real(obj, &zcp::stepAngle), Real(obj, &zcp::minAngle),
                       Real(obj, &zcp::maxAngle));
}

// ---- status texts ----

void RectStatus(Snapper* obj)
{
    // The width property is shown under the label Length and the depth property under the label
    // Width.
    char w[30], d[30], line[100];
    FormatDist(w, sizeof w, Get(obj, "width"));
    FormatDist(d, sizeof d, Get(obj, "depth"));
    std::snprintf(line, sizeof line, "%s %s  %s %s", Text("Length"), w, Text("Width"), d);
    PutStatusText(line);
}

void RectSelect(Snapper* obj, PointValue p)
{
    // Calls the centre class's own method directly, because this class's select slot holds
    // RectSelect itself.
    reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(GetObjCenterClass())[kBasicSelect])(
        obj, p);
    if (IsFullyAlive(obj)) RectStatus(obj);
}

// Outside stretch mode (3) the status line is left untouched and the mode is returned; after
// writing the text the answer is 0.
int32_t RectShowMessage(Snapper* obj)
{
    int32_t mode = GetCursorMode();
    if (mode != 3) return mode;
    RectStatus(obj);
    return 0;
}

void RadiusShowMessage(Snapper* obj)
{
    // The radius runs to the middle of the ring, so each edge lies half the depth away: radius 2
    // and depth 0.5 show 1.75 and 2.25.
    double r = GetRealPropOrZero(obj, &zcp::radius), depth = Get(obj, "depth");
    char inner[30], outer[30], angle[200], line[200];
    FormatDist(inner, sizeof inner, r - depth / 2);
    FormatDist(outer, sizeof outer, r + depth / 2);
    std::snprintf(angle, sizeof angle, "%.1f",
                  GetOpeningDegrees(GetRealPropOrZero(obj, &zcp::angle1),
                                    GetRealPropOrZero(obj, &zcp::angle2)));
    std::snprintf(line, sizeof line, "%s %s  %s %s, %s %s%s", Text("RadiusStretchR1"), inner,
                  Text("RadiusStretchR2"), outer, Text("RadiusStretchDiff"), angle,
                  Text("Degrees"));
    PutStatusText(line);
}

void RectMoveNeighbors(Snapper* obj, PointValue d, double angle, EnumSym)
{
    // Moves what is connected at the right attach, whichever handle was released; the name
    // argument is not used.
    if (FindAttach(obj, &zn::right)) MoveAttachConnected(obj, &zn::right, d, angle);
}

Snap* RectFirstDropStretch(Snapper* obj, PointValue p)
{
    Snap* left = FindSnap(obj, &zn::left);
    Snap* right = FindSnap(obj, &zn::right);
    if (!left || !right) return nullptr;
    // When one end has already matched something, the other end is the one to stretch: a match at
    // left gives right, and a match at another snap gives left. Without a match the end nearer to
    // the pointer is taken.
    if (Snap* matched = GetAnimateSnap()) return GetSnapName(matched) == &zn::left ? right : left;
    return PickNearerSnap(obj, p, left, right);
}

Snap* RadiusFirstDropStretch(Snapper* obj, PointValue)
{
    // An object that has matched a neighbour gets no stretch handle after the drop.
    if (GetAnimateSnap()) return nullptr;
    return FindSnap(obj, &zcn::extendRadius);
}

SnapperClass* MakeCentre(const char* name)
{
    SnapperClass* klass = NewSnapperClass("ZR", name, GetObjCenterClass(), nullptr, nullptr);
    SetClassOwnGraphs(klass);
    return klass;
}

}  // namespace

double SnapToChoice(double x, const double* c, int32_t n)
{
    // An empty list leaves x as it is. With choices 1, 2 and 4 the middle between 2 and 4 is 3, so
    // 2.9 gives 2 and 3 gives 4; values outside the list take its first or last entry.
    if (n <= 0) return x;
    if (x <= c[0]) return c[0];
    if (x >= c[n - 1]) return c[n - 1];
    for (int32_t i = 0; i + 1 < n; i++)
        if (c[i] <= x && x < c[i + 1]) return x < c[i] + (c[i + 1] - c[i]) / 2 ? c[i] : c[i + 1];
    // A NaN fails both end tests and the interval tests, so it ends here.
    ZR_IMPOSSIBLE_AS(kZrSourceName);
    return 0.0;
}

double LimitRadiusValue(double r, double step, double lo, double hi)
{
    // The limits come after the rounding, so the result can be off the grid: 1.13 with step 0.25
    // rounds to 1.25, and a maximum of 1.2 then gives 1.2. The minimum is applied last and wins if
    // the two cross.
    r = OnGrid(r, step);
    if (hi <= r) r = hi;
    if (lo > r) r = lo;
    return r;
}

double LimitStartAngle(double a, double angle1, double angle2, double step, double minAngle,
                       double maxAngle)
{
    // With angle1 0, angle2 1, step 0.1 and an opening of 0.5 to 2, a start of -1.5 would open
    // 2.5; A is about 3.78 and B is 1.5, so the start becomes 1 - 2 = -1. The result is not
    // brought back into one turn.
    a = OnGrid(a, step);
    double s = Wrap(angle2 - a);
    if (minAngle <= s && s <= maxAngle) return a;
    double A = Wrap(a - angle2), B = Wrap(angle1 - a);
    return B <= A && step <= s ? angle2 - maxAngle : angle2 - minAngle;
}

double LimitEndAngle(double b, double angle1, double angle2, double step, double minAngle,
                     double maxAngle)
{
    // With the same stored angles and limits as in the start angle's example, an end of 2.5 gives
    // A 1.5 and B about 3.78, so it stops at 0 + 2 = 2. An end equal to the start opens 0, less
    // than a step, and gets the minimum opening 0.5.
    b = OnGrid(b, step);
    double s = Wrap(b - angle1);
    if (minAngle <= s && s <= maxAngle) return b;
    double A = Wrap(b - angle2), B = Wrap(angle1 - b);
    return A < B && step < s ? angle1 + maxAngle : angle1 + minAngle;
}

double GetOpeningDegrees(double angle1, double angle2)
{
    // The added two turns keep the operand of fmod from going negative for differences down to -4
    // pi. From 0 to 3 pi / 2, d is pi / 2, the opening is 270 degrees and the result is -90.
    double d = std::fmod(angle1 - angle2 + 4 * kPi, kTwoPi);
    // The second fmod turns a full turn into 0, so equal angles show 0 and not 360.
    double neg = std::fmod(kTwoPi - d, kTwoPi);
    if (neg < 0) neg += kTwoPi;
    double degrees = neg * 180 / kPi;
    return degrees > 180 ? -(360 - degrees) : degrees;
}

void InitRectCenterClass()
{
    // Width and depth each need their limit and animate slot as a pair, since the width and depth
    // handles call one right after the other.
    SnapperClass* klass = MakeCentre("RectCenterClass");
    SnapperMethod* m = ClassSlots(klass);
    Set(m, kBasicSelect, &RectSelect);
    Set(m, kOwnerMoveNeighbors, &RectMoveNeighbors);
    Set(m, kOwnerAnimateWidth, &AnimateWidth);
    Set(m, kOwnerAnimateDepth, &AnimateDepth);
    Set(m, kOwnerLimitWidth, &RectLimitWidth);
    Set(m, kOwnerLimitDepth, &RectLimitDepth);
    Set(m, kOwnerShowMessage, &RectShowMessage);
    Set(m, kCursorFirstDropStretch, &RectFirstDropStretch);
}

void InitRadiusCenterClass()
{
    // These are the slots the radius stretch handles call: depth, radius and the two angles, each
    // with its limit. There is no width here, as a ring segment is measured by its angles.
    SnapperClass* klass = MakeCentre("RadiusCenterClass");
    SnapperMethod* m = ClassSlots(klass);
    Set(m, kOwnerAnimateDepth, &AnimateDepth);
    Set(m, kOwnerAnimateRadius, &AnimateRadius);
    Set(m, kOwnerAnimateAngle1, &AnimateAngle1);
    Set(m, kOwnerAnimateAngle2, &AnimateAngle2);
    Set(m, kOwnerLimitDepth, &RadiusLimitDepth);
    Set(m, kOwnerLimitRadius, &RadiusLimitRadius);
    Set(m, kOwnerLimitAngle1, &RadiusLimitAngle1);
    Set(m, kOwnerLimitAngle2, &RadiusLimitAngle2);
    Set(m, kOwnerShowMessage, &RadiusShowMessage);
    Set(m, kCursorFirstDropStretch, &RadiusFirstDropStretch);
}
