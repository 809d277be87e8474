// The eight handles of shapes with a width and a height.
#include "kernel/basic/error.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/discon.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/snaptools.h"
#include "std/draw/drawpriv.h"
#include "std/draw/stretch.h"

// Resizes a shape by dragging one of its eight edge or corner handles. Press, Drag and Release
// fill slots of a snap class derived from the basic stretch class; outside the stretch cursor
// mode, Press and Drag hand over to the basic snap class instead. Each drag step takes the mouse
// point into the shape's own coordinates, computes a raw size, limits it, and shifts the origin so
// that the opposite side stays put. Width and height live in the shape's properties, so each step
// starts from the result of the one before.
ZR_SOURCE_NAME("std/draw/class/snap/stretch/xy");

namespace {

typedef void (*SnapPointFn)(Snap*, PointValue);

void Basic(SnapClass* from, int32_t slot, Snap* h, PointValue p)
{
    if (auto fn = reinterpret_cast<SnapPointFn>(SnapClassSlots(from)[slot])) fn(h, p);
}

bool Stretching() { return GetCursorMode() == kCursorModeStretch; }

void Press(Snap* h, PointValue p)
{
    if (!Stretching()) return Basic(GetBasicSnapClass(), kSnapBeginStretch, h, p);
    Snapper* o = h->obj;
    // The group drag calls no stretch start of the shape: undo keeps its size from here.
    UndoChangeObj(o);
    BeginAnimationConnected(o, MakePoint(0, 0), o->rot);
    // Drag overwrites width and height at every step, so the starting size has to be saved before
    // the first one.
    PutRealProp(o, &zcs::widthSave, GetRealPropOrZero(o, &zcs::width));
    PutRealProp(o, &zcs::heightSave, GetRealPropOrZero(o, &zcs::height));
    NewDisplay(o, p);
}

void Drag(Snap* h, PointValue p)
{
    if (!Stretching()) return Basic(GetBasicSnapClass(), kSnapStretch, h, p);
    Snapper* o = h->obj;
    double width = GetRealPropOrZero(o, &zcs::width);
    double height = GetRealPropOrZero(o, &zcs::height);
    XYStretch raw {};
    if (!ComputeXYStretch(GetSnapName(h), width, height, InverseTransformObjPos(o, p), &raw)) {
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        return;
    }
    XYStretch s = LimitXYStretch(o, GetSnapName(h), raw, width, height);
    // The shift is in the shape's old coordinates, so it must be transformed before the prototype
    // moves to the new position.
    PointValue position = TransformObjPos(o, MakePoint(s.dx, s.dy));
    PutRealProp(o, &zcs::width, s.width);
    PutRealProp(o, &zcs::height, s.height);
    if (auto fn = ObjSlotOf<void (*)(Snapper*, PointValue, double)>(o, kDsAnimatePrototype))
        fn(o, position, o->rot);
    CallObjVoid(o, kDsShowMessage);
}

void Release(Snap* h, PointValue p)
{
    Snapper* o = h->obj;
    if (Stretching()) {
        DeleteDisplay(o);
        // Neighbours are moved after the animation has ended, and not at all if none was running.
        if (IsAnimating(o)) {
            EndAnimation(o);
            MoveNeighboursAfterWidth(o, h);
            MoveNeighboursAfterHeight(o, h);
            RedrawGroupArea(o, 0);
        }
    }
    Basic(GetBasicStretchClass(), kSnapDragRelease, h, p);
}

// Symbols are compared by address, not by text.
bool Is(EnumSym name, const zname& handle) { return name == &handle; }

}  // namespace

// The local origin is the upper left corner, with v growing downwards. Returns false and leaves
// out untouched for a name that is none of the eight handles.
bool ComputeXYStretch(EnumSym h, double width, double height, PointValue local, XYStretch* out)
{
    const double u = local.x, v = local.y;
    double w = width, hh = height;
    if (Is(h, zn::downRight)) {
        w = u;
        hh = v;
    } else if (Is(h, zn::downLeft)) {
        w = width - u;
        hh = v;
    } else if (Is(h, zn::upLeft)) {
        w = width - u;
        hh = height - v;
    } else if (Is(h, zn::upRight)) {
        w = u;
        hh = height - v;
    } else if (Is(h, zn::right)) {
        w = u;
    } else if (Is(h, zn::left)) {
        w = width - u;
    } else if (Is(h, zn::up)) {
        hh = height - v;
    } else if (Is(h, zn::down)) {
        hh = v;
    } else {
        return false;
    }
    *out = XYStretch {w, hh, 0, 0};
    // Handles on the left or upper side move the origin. With width 2 and the left handle dragged
    // to u = 0.5, w is 1.5 and dx 0.5, so the right side stays at 2.
    if (Is(h, zn::downLeft) || Is(h, zn::upLeft) || Is(h, zn::left)) out->dx = width - w;
    if (Is(h, zn::upLeft) || Is(h, zn::upRight) || Is(h, zn::up)) out->dy = height - hh;
    return true;
}

XYStretch LimitXYStretch(Snapper* obj, EnumSym h, XYStretch raw, double width, double height)
{
    XYStretch s = raw;
    // The edge handles change one dimension only; the other is left as it is.
    if (!Is(h, zn::up) && !Is(h, zn::down)) StepLimitWidth(obj, &s.width);
    if (!Is(h, zn::left) && !Is(h, zn::right)) StepLimitHeight(obj, &s.height);
    bool movesX = Is(h, zn::downLeft) || Is(h, zn::upLeft) || Is(h, zn::left);
    bool movesY = Is(h, zn::upLeft) || Is(h, zn::upRight) || Is(h, zn::up);
    // The raw shift no longer fits once the size was limited. If 1.5 became 1.6 in a width of 2,
    // dx must be 0.4, or the opposite side would drift.
    s.dx = movesX ? width - s.width : 0;
    s.dy = movesY ? height - s.height : 0;
    return s;
}

void InitXYStretchClass()
{
    SnapClass* klass = NewSnapClass(kDrawPkg, "XYStretchClass", GetBasicStretchClass());
    if (!klass) return;
    SnapMethod* m = SnapClassSlots(klass);
    m[kSnapBeginStretch] = reinterpret_cast<SnapMethod>(&Press);
    m[kSnapStretch] = reinterpret_cast<SnapMethod>(&Drag);
    m[kSnapDragRelease] = reinterpret_cast<SnapMethod>(&Release);
}
