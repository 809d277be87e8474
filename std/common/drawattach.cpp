/*
 * Builds the Draw attaches as linked lists and moves what hangs on them by name. The builders for
 * several points chain through DrawPoint, handing on the attach made last, and return the first
 * one as the head of the list. RectPlace gives both the places for MakeDrawAttaches and the shifts
 * for MoveDrawAttachConnected, so the two agree on how each point follows the width and depth. A
 * reshape matches attaches by order, which makes a builder's order part of its contract.
 */
#include "std/common/drawattach.h"

#include <cmath>

#include "kernel/basic/geom.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/snaptools.h"

namespace {

struct DrawPlace {
    EnumSym name;
    EnumSym group;
};

Attach* DrawPoint(Attach* prev, const DrawPlace& place, double x, double y)
{
    // A null prev starts a new list; otherwise the point follows prev, so callers must pass the
    // attach they made last.
    Attach* attach = AttachPointXY(prev, place.name, x, y, &zt::Draw);
    PutAttachZGroup(attach, place.group);
    PutAttachCarry(attach);
    return attach;
}

// The places of MakeDrawAttaches in a w by d rectangle.
PointValue RectPlace(EnumSym name, int32_t flag, double w, double d)
{
    // For w 4 and d 2, flag 0 gives yc 1, yU 0 and yD 2; another flag gives 0, -1 and 1. The
    // formulas have no constant term, so growths can be passed in place of sizes.
    double yc = flag ? 0.0 : d / 2;
    double yU = yc - d / 2;
    double yD = yc + d / 2;
    if (name == &zn::DrawLeft) return MakePoint(0, yc);
    if (name == &zn::DrawRight) return MakePoint(w, yc);
    if (name == &zn::DrawUp) return MakePoint(w / 2, yU);
    if (name == &zn::DrawDown) return MakePoint(w / 2, yD);
    if (name == &zn::DrawUpLeft) return MakePoint(0, yU);
    if (name == &zn::DrawDownLeft) return MakePoint(0, yD);
    if (name == &zn::DrawUpRight) return MakePoint(w, yU);
    if (name == &zn::DrawDownRight) return MakePoint(w, yD);
    // DrawCenter ends here, as does a name not tested above.
    return MakePoint(w / 2, yc);
}

void Carry(Snapper* obj, EnumSym name, PointValue local, double angle)
{
    // The local value is a shift, not a position: it is turned into the global frame before it is
    // handed on.
    MoveAttachConnected(obj, name, GetGlobalOffset(obj, local), angle);
}

// MakeDrawAttaches walks this table, so its order is the order of the list. Reordering it would
// make a reshape update the wrong attaches.
const DrawPlace kRect[] = {
    {&zn::DrawLeft, &zg::DrawLeft},       {&zn::DrawRight, &zg::DrawRight},
    {&zn::DrawUp, &zg::DrawUp},           {&zn::DrawDown, &zg::DrawDown},
    {&zn::DrawUpLeft, &zg::DrawUpLeft},   {&zn::DrawDownLeft, &zg::DrawDownLeft},
    {&zn::DrawUpRight, &zg::DrawUpRight}, {&zn::DrawDownRight, &zg::DrawDownRight},
    {&zn::DrawCenter, &zg::DrawCenter},
};

}  // namespace

Attach* MakeDrawAttaches(int32_t flag, double w, double d)
{
    Attach* first = nullptr;
    Attach* prev = nullptr;
    for (const DrawPlace& place : kRect) {
        PointValue p = RectPlace(place.name, flag, w, d);
        prev = DrawPoint(prev, place, p.x, p.y);
        if (!first) first = prev;
    }
    return first;
}

void MoveDrawAttachConnected(Snapper* obj, int32_t flag, double dw, double dd, double angle)
{
    static const EnumSym kOrder[] = {&zn::DrawLeft,   &zn::DrawRight,    &zn::DrawUp,
                                     &zn::DrawDown,   &zn::DrawUpRight,  &zn::DrawDownRight,
                                     &zn::DrawUpLeft, &zn::DrawDownLeft, &zn::DrawCenter};
    // With flag 0, dw 2 and dd 1, DrawDownRight shifts by (2, 1), DrawRight by (2, 0.5) and
    // DrawUpLeft not at all.
    for (EnumSym name : kOrder) Carry(obj, name, RectPlace(name, flag, dw, dd), angle);
}

void BreakDrawConnects(Snapper* obj, int32_t flag)
{
    static const EnumSym kGroups[] = {&zg::DrawCenter,   &zg::DrawTop,     &zg::DrawBottom,
                                      &zg::DrawLeft,     &zg::DrawRight,   &zg::DrawUpLeft,
                                      &zg::DrawDownLeft, &zg::DrawUpRight, &zg::DrawDownRight,
                                      &zg::DrawUp,       &zg::DrawDown};
    if (!obj) return;
    // Any nonzero flag is passed on as 1.
    for (EnumSym group : kGroups) SetConnectsBrokenByGroup(obj, group, flag ? 1 : 0);
}

Attach* MakeCenterDrawAttach(Snapper* obj)
{
    return MakeCenterDrawAttach(obj, &zn::DrawCenter, true);
}

Attach* MakeCenterDrawAttach(Snapper* obj, EnumSym name, bool carry)
{
    Attach* list = obj ? obj->attach : nullptr;
    // With a list present the point below updates the existing centre instead of making one, so
    // the reshape must be ended before returning.
    if (list) BeginAttachReshape(list);
    Attach* centre = AttachPointXY(nullptr, name, 0, 0, &zt::Draw);
    PutAttachZGroup(centre, &zg::DrawCenter);
    if (carry) PutAttachCarry(centre);
    if (list) EndAttachReshape();
    // The object's list keeps its head; the new centre is the head only when there was no list.
    return list ? list : centre;
}

Attach* MakeCornerDrawAttaches(double x, double y, double w, double d)
{
    Attach* first = DrawPoint(nullptr, {&zn::DrawUpLeft, &zg::DrawUpLeft}, x, y);
    Attach* prev = DrawPoint(first, {&zn::DrawDownLeft, &zg::DrawDownLeft}, x, y + d);
    prev = DrawPoint(prev, {&zn::DrawUpRight, &zg::DrawUpRight}, x + w, y);
    DrawPoint(prev, {&zn::DrawDownRight, &zg::DrawDownRight}, x + w, y + d);
    return first;
}

void MoveCornerDrawAttachConnected(Snapper* obj, double x, double y, double w, double d,
                                   double angle)
{
    // An outline grown by 1 to the left has x -1 and w 1: the right corners shift by 0 and the
    // left ones by -1.
    Carry(obj, &zn::DrawUpRight, MakePoint(x + w, y), angle);
    Carry(obj, &zn::DrawDownRight, MakePoint(x + w, y + d), angle);
    Carry(obj, &zn::DrawUpLeft, MakePoint(x, y), angle);
    Carry(obj, &zn::DrawDownLeft, MakePoint(x, y + d), angle);
}

Attach* MakeArcDrawAttaches(double r, double b, double a1, double a2)
{
    const PointValue centre = MakePoint(0, 0);
    Attach* first = DrawPoint(nullptr, {&zn::DrawCenter, &zg::DrawCenter}, 0, 0);
    // The Down corners lie on the inner edge and the Up corners on the outer one: r 3 and b 1 give
    // radii 2.5 and 3.5. Left is the a1 end, right the a2 end.
    PointValue p = GetPolarPoint(centre, a1, r - b / 2);
    Attach* prev = DrawPoint(first, {&zn::DrawDownLeft, &zg::DrawDownLeft}, p.x, p.y);
    p = GetPolarPoint(centre, a1, r + b / 2);
    prev = DrawPoint(prev, {&zn::DrawUpLeft, &zg::DrawUpLeft}, p.x, p.y);
    p = GetPolarPoint(centre, a2, r - b / 2);
    prev = DrawPoint(prev, {&zn::DrawDownRight, &zg::DrawDownRight}, p.x, p.y);
    p = GetPolarPoint(centre, a2, r + b / 2);
    DrawPoint(prev, {&zn::DrawUpRight, &zg::DrawUpRight}, p.x, p.y);
    return first;
}
