// BasicLine: the base of straight line shapes. Its length limits and step, the end snapped onto
// an attach point keeping the line pointed at the mouse, the object at the far end carried when
// the line is stretched, and the loosening of a line from its neighbours.
#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/snaptools.h"
#include "std/draw/draw.h"
#include "std/draw/drawpriv.h"
#include "std/draw/shapes.h"

ZR_SOURCE_NAME("std/draw/line/basic");

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kShorten = 0.161;

SnapperClass* gBasicLine = nullptr;

void LimitWidth(Snapper* obj, double* length) { StepLimitWidth(obj, length); }

int32_t LineDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* attach = placement->attach;
    Snap* snap = placement->snap;
    if (!attach || !snap || !attach->obj) return 0;
    PointValue at = placement->point;
    double a = std::fmod(GetPointAngle(at, p) - attach->obj->rot + 2 * kTwoPi, kTwoPi);
    if (auto limit = ObjSlotOf<void (*)(Snapper*, double*, double)>(obj, kDsLimitRot))
        limit(obj, &a, 0);
    PointValue position {};
    double rot = 0;
    PlaceOnAttach(obj, snap, attach, at.x, at.y, a, &position, &rot);
    AnimatePosRotOffset(obj, position, rot);
    PutAnimateSnapAttach(snap, attach);
    return 1;
}

void LineMoveNeighbors(Snapper* obj, PointValue v, double angle, EnumSym snapName)
{
    if (snapName != &zn::left && snapName != &zn::right) {
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        return;
    }
    MoveSnapConnected(obj, &zn::right, v, angle);
}

// The end of a drag of one end. The line already stands where the drag left it. What hangs on
// the held end stays: its link was only broken for the drag, and the kernel's move of the whole
// group after a drag, broken links included, would move and turn it by the line's own move and
// turn (a rectangle under a measure's start was turned about it). What hangs on the dragged end
// goes with that end, by the end's move, without turning.
void LineEndStretch(Snapper* obj, PointValue, double turned, Snap* snap)
{
    if (auto fn = ClassSlotOf<void (*)(Snapper*, PointValue, double, Snap*)>(
            DrawClass("BasicDraw"), kDsEndStretchAnimation))
        fn(obj, MakePoint(0, 0), 0, snap);
    if (std::fabs(turned) >= 1e-10) AddToSnappedSet(obj);
    EnumSym name = snap ? GetSnapName(snap) : nullptr;
    if (name == &zn::left || name == &zn::right) {
        PointValue start = GetAnimStartPos();
        PointValue before = start, after = obj->p;
        if (name == &zn::right) {
            double saved = GetRealPropOrZero(obj, &zcs::widthSave);
            before = GetPolarPoint(start, GetAnimStartRot(), saved);
            after = TransformObjPos(obj, MakePoint(GetRealPropOrZero(obj, &zcs::width), 0));
        }
        RemovePropIfAny(obj, &zcs::widthSave);
        MoveSnapConnected(obj, name, MakePoint(after.x - before.x, after.y - before.y), 0);
    } else if (name == &zn::up || name == &zn::down) {
        MoveNeighboursAfterDepth(obj, snap);
    }
}

void LineShowMessage(Snapper* obj)
{
    char length[30];
    FormatDist(length, sizeof length, GetRealPropOrZero(obj, &zcs::width));
    char text[200];
    mSafeSPrintf(text, "%s %s", GetRs(kDrawPkg, "LineStretchLength"), length);
    PutStatusText(text);
}

int32_t IsEdgeOf(const Snapper* obj) { return IsDrawEdge(obj); }
int32_t IsDrawShape(const Snapper* obj) { return IsBasicDraw(obj); }

void LineDisconnect(Snapper* obj, Snap* snap, int32_t shorten)
{
    BreakSnapConnect(obj, snap);
    Snapper* other = GetSnapConnect(obj, snap);
    if (!other || !IsFullyAlive(other)) return;
    int32_t answer = 1;
    if (auto ask = ObjSlotOf<void (*)(Snapper*, Snapper*, int32_t*)>(other, kDsIsDisconnectable))
        ask(other, obj, &answer);
    if (answer == 0) {
        MendSnapConnect(obj, snap);
        DrawSnapMarker(snap, 0);
        return;
    }
    int32_t neighbours =
        CountConnectsIf(obj, &IsDrawShape) + CountConnectsIf2(obj, &IsEdgeOf, &IsDrawShape);
    int32_t mode = GetCursorMode();
    if (neighbours < 2 || (mode != 3 && mode != 7)) {
        if (auto fn =
                ObjSlotOf<int32_t (*)(Snapper*, Snapper*, Snap*, int32_t)>(obj, kDsTryDisconnect))
            fn(obj, other, snap, shorten);
        return;
    }
    EnumSym name = GetSnapName(snap);
    double length = GetRealPropOrZero(obj, &zcs::width);
    double shorter = ShortenedLength(length, shorten);
    PointValue position = obj->p;
    if (name == &zn::left)
        position = GetPolarPoint(obj->p, obj->rot, length - shorter);
    else if (name != &zn::right)
        ZR_IMPOSSIBLE_AS(kZrSourceName);
    PutRealProp(obj, &zcs::width, shorter);
    if (auto update = ObjSlotOf<void (*)(Snapper*, PointValue, double)>(obj, kDsUpdatePrototype))
        update(obj, position, obj->rot);
    if (View* view = GetObjView(obj)) RedrawViewRect(view, GetGroupBoundBox(obj), 1);
    ForceLoopDisconnect(obj, snap, nullptr);
}

void Forget(ClassRecord* record)
{
    if (record == gBasicLine) gBasicLine = nullptr;
    DestroySnapperClass(record);
}

}  // namespace

double ShortenedLength(double length, int32_t shorten)
{
    double g = shorten ? kShorten : 0.0;
    return length - g > 3 * length / 4 ? length - g : 3 * length / 4;
}

void InitBasicLine()
{
    SnapperClass* klass =
        NewSnapperClass(kDrawPkg, "BasicLine", DrawClass("BasicDraw"), nullptr, nullptr);
    if (!klass) return;
    gBasicLine = klass;
    klass->destroy = &Forget;
    SetClassOwnGraphs(klass);
    SetSlot(klass, kDsDoSnap, &LineDoSnap);
    SetSlot(klass, kDsLimitWidth, &LimitWidth);
    SetSlot(klass, kDsMoveNeighbors, &LineMoveNeighbors);
    SetSlot(klass, kDsDisconnect, &LineDisconnect);
    SetSlot(klass, kDsShowMessage, &LineShowMessage);
    SetSlot(klass, kDsEndStretchAnimation, &LineEndStretch);
    PutRealProp(klass, &zcs::width, 0.5);
    PutRealProp(klass, &zcs::maxWidth, 100000);
    PutRealProp(klass, &zcs::minWidth, 0.001);
    PutRealProp(klass, &zcs::stepWidth, 0.001);
}
