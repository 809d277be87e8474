// The base class of the series' vertical accessories.
#include "dravik/q5/class/snapper/vertacc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/class/snapper/acchooks.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/wandholder.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/enum.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/discon.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"
#include "std/common/classkit.h"

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "VerticalAcc";
constexpr double kSame = 1e-10;

template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "DravikVerticalAcc", slot);
}

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

// A placed accessory taken up again keeps the place it was gripped at. Its lines are looked for
// from the pointer, and a line puts the accessory's snap a fixed way off the point found, which
// made a placed one jump by that much at the first step. The first step asks where the press
// point itself would put it and shifts every step by the difference.
struct Grip {
    Snapper* obj = nullptr;
    PointValue press {0, 0}, place {0, 0};  // the pointer and the accessory at the press
    bool measured = false;
    PointValue shift {0, 0};
    Snapper* carrier = nullptr;  // taken off for the drag
    Attach* line = nullptr;      // the carrier's line it hung on
};
Grip gGrip;
Grip gPressed;  // the accessory pressed last, before its selection could reshape it
constexpr double kMostShift = 0.25;  // more is another line, not the same one's offset

// The carrier at the left snap, or the owner of the line the snap matches; null when neither.
Snapper* Carrier(Snapper* obj, Attach** line)
{
    Snapper* c = GetSnapNameConnect(obj, &zn::left);
    Attach* a = MatchingAttach(obj, &zn::left);
    if (line) *line = a;
    if (c) return c;
    zprintf("\nAutoTest Check\n");
    zprintf("We did not getconnect on snap=left\n");
    zprintf("We have attach = %p %s\n", static_cast<void*>(a),
            a ? FindEnumNameOr(GetAttachName(a), "") : "");
    if (a && a->obj) {
        zprintf("We sets attach->obj %p %s to c\n", static_cast<void*>(a->obj),
                ObjClass(a->obj)->name);
        return a->obj;
    }
    zprintf("We did not get a connect\n");
    return nullptr;
}

// Not hung on anything: 0.
double StandOn3Dz(Snapper* obj, PointValue)
{
    Attach* a = nullptr;
    Snapper* c = Carrier(obj, &a);
    if (!c) return 0;
    const bool second = a && GetAttachName(a) == &DravikZname::LeftVert2;
    const PointValue p = GetSnapGlobalPos(obj, second ? &zn::left2 : &zn::left);
    const PointValue q = InverseTransformObjPos(c, p);
    PointValue r {};
    ProjectPoint(&r, 0, a ? DravikQ5RunOffset25D(a->obj) : 0, 0, GetProjectionContext());
    return q.y - r.y - 0.004;
}

void AccBeginAnimation(Snapper* obj, PointValue p)
{
    DravikQ5ResetDragStates();
    gGrip = Grip {};
    // Only a press on the accessory itself grips it; a press on a snap stretches or switches.
    CanvasWindow* w = GetObjWindow(obj);
    if (IsDropped(obj) && gPressed.obj == obj && w && GetTargetKind(w) == kTargetObj &&
        GetTargetObj(w) == obj)
        gGrip = gPressed;
    gPressed = Grip {};
    Snap* left = gGrip.obj == obj ? FindSnap(obj, &zn::left) : nullptr;
    gGrip.carrier = left ? GetSnapConnect(obj, left) : nullptr;
    gGrip.line = gGrip.carrier ? MatchingAttach(obj, &zn::left) : nullptr;
    if (!gGrip.line || gGrip.line->obj != gGrip.carrier || !IsFullyAlive(gGrip.carrier)) {
        gGrip = Grip {};
    } else {
        // Taken off its carrier for the drag, as a press on its snap would, so that its snap
        // finds the carrier's lines again; held, the carrier and everything on it would move
        // with it when the drag ends. Alone it is not removed while it is dragged. The drag's
        // undo step keeps both as they are joined now: it takes them as it finds them first.
        if (GetOpenUndoStep() && !IsUndoing()) {
            UndoChangeObj(obj);
            UndoChangeObj(gGrip.carrier);
        }
        BreakSnapConnect(obj, left);
        TryDisconnect(obj, gGrip.carrier, left, 0, 0);
    }
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdBeginAnimation))
        parent(obj, MakePoint(p.x + Real(obj, &zcs::width) / 2, p.y + Real(obj, &zcs::depth) / 2));
}

// A line the gripped accessory may be let go on: its carrier's, or for a cabinet a line of
// another section's elevation of the series, which it then hangs in instead.
bool Takes(Snapper* obj, Snapper* carrier, const Attach* line)
{
    if (!line || !line->obj) return false;
    if (line->obj == carrier) return true;
    return DravikQ5IsCabinet(obj) && line->obj != obj && DravikQ5IsShelf25DAny(line->obj) &&
           DravikQ5IsShelf25DAny(carrier);
}

void AccEndAnimation(Snapper* obj, PointValue moved, double turned)
{
    DravikQ5ResetDragStates();
    const Grip grip = gGrip;
    gGrip = Grip {};
    auto parent = Parent<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation);
    if (grip.obj != obj || !IsFullyAlive(grip.carrier)) {
        if (parent) parent(obj, moved, turned);
        return;
    }
    // Let go off the lines it may take it hangs again where it was; in another section it
    // keeps no link to the one it left.
    Attach* line = GetAnimateAttach();
    if (!Takes(obj, grip.carrier, line)) {
        SetObjPos(obj, obj->p.x - moved.x, obj->p.y - moved.y);
        moved = MakePoint(0, 0);
        if (Snap* left = FindSnap(obj, &zn::left)) PutAnimateSnapAttach(left, grip.line);
    } else if (line->obj != grip.carrier) {
        DisconnectPair(obj, grip.carrier);
    }
    if (parent) parent(obj, moved, turned);
}

// One step of the drag: the lines looked for from the point, the pointer's own place the one a
// refused step returns to.
void Step(Snapper* obj, PointValue from, PointValue p)
{
    const AttachMatch match = FindSnapAttach(obj, from);
    if (Takes(obj, gGrip.carrier, match.attach)) {
        const SnapAngle placement =
            GetMatchSnapAngle(obj, from, match.snap, match.attach, match.point, match.angle);
        if (placement.snap) {
            if (auto snap =
                    ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(obj, kStdDoSnap))
                snap(obj, p, &placement);
            return;
        }
    }
    if (auto free = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDontSnap)) free(obj, p);
}

void Animate(Snapper* obj, PointValue p)
{
    if (gGrip.obj != obj) {
        if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdAnimate)) parent(obj, p);
        return;
    }
    if (!gGrip.measured) {
        gGrip.measured = true;
        // The drag's first step sets up the section's lines and settles nothing: twice.
        Step(obj, gGrip.press, gGrip.press);
        Step(obj, gGrip.press, gGrip.press);
        const PointValue off = MakePoint(obj->p.x - gGrip.place.x, obj->p.y - gGrip.place.y);
        if (std::fabs(off.x) < kMostShift && std::fabs(off.y) < kMostShift)
            gGrip.shift = MakePoint(-off.x, -off.y);
    }
    Step(obj, MakePoint(p.x + gGrip.shift.x, p.y + gGrip.shift.y), p);
}

void Select(Snapper* obj, PointValue p)
{
    gPressed = Grip {obj, p, obj->p, false, MakePoint(0, 0), nullptr, nullptr};
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdSelect)) parent(obj, p);
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = DravikQ5PlacementLine(obj, p, placement);
    if (!line) return 0;
    PointValue q = placement->point;
    if (!DravikQ5FreePlaceOnLine(obj, line, &DravikQ5IsVerticalAccOrBlock,
                                 &DravikQ5IsVerticalAccPosOk, &q)) {
        DravikQ5Refuse(obj, p);
        DravikQ5Refuse(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

bool HeldElsewhere(Snapper* obj)
{
    return (DravikQ5IsA(obj, "WardrobeGarmentBar") &&
            GetSnapNameConnect(obj, &DravikZname::WardrobeBar)) ||
           (DravikQ5IsA(obj, "GarmentBar") && GetSnapNameConnect(obj, &DravikZname::GarmentHolder));
}

void UpdateStateChange(Snapper* obj)
{
    // Taken off for a drag: alone, its parent would remove it.
    if (gGrip.obj == obj) return;
    if (!GetSnapNameConnect(obj, &zn::left) && !HeldElsewhere(obj)) UpdateNeighborSnapPos(obj);
    if (auto parent = Parent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    DravikQ5FitStandOnThick(obj);
}

// The carrier's reference position; asked through an attach, the accessory's own offset too.
// Not hung on a 2.5D object: the outputs left as given.
void GetRef3DPos(Snapper* obj, Attach* asking, double* x, double* y, double* z)
{
    if (!x || !y || !z) return;
    Attach* a = MatchingAttach(obj, &zn::left);
    Snapper* c = GetSnapNameConnect(obj, &zn::left);
    if (!c || !a || a->obj != c || !DravikIs25D(c)) return;
    double sx = 0, sy = 0, sz = 0;
    if (auto pos =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(c, kStdGetRef3DPos))
        pos(c, a, &sx, &sy, &sz);
    if (asking) {
        sx += 0.035;
        sy += Real(obj, &zcs::depth) / 2;
        if (auto stand = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz))
            sz += stand(obj, MakePoint(0, 0));
    }
    *x = sx;
    *y = sy;
    *z = sz;
}

void RefreshCarrierPlan(Snapper* obj, Snapper* other)
{
    if (!HasProp(obj, &DravikProp::Extra2d) || !other) return;
    if (Snapper* main = DravikGetRef0(other)) DravikQ5RebuildInPlace(main);
}

void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    RefreshCarrierPlan(obj, other);
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    RefreshCarrierPlan(obj, other);
}

}  // namespace

int32_t DravikQ5IsVerticalAcc(Snapper* obj) { return DravikQ5IsA(obj, kName); }

int32_t DravikQ5IsVerticalAccOrBlock(Snapper* obj)
{
    return DravikQ5IsVerticalAcc(obj) || DravikQ5IsA(obj, "WandLineBlock") ? 1 : 0;
}

double DravikQ5FitStandOnThick(Snapper* obj)
{
    if (!obj) return 0;
    double thick = 0;
    PutRealProp(obj, &zcs::StandOnThick, 0);
    if (FindAttach(obj, &DravikZname::ShelfHor))
        ForEachLineItem(obj, &DravikZname::ShelfHor, &DravikIsHorizontalAcc, false,
                        [&](Snapper* item) {
                            if (!DravikIsHorizontalAccClass(item) || !HasProp(item, &zcs::height))
                                return;
                            const double h = Real(item, &zcs::height);
                            if (h - thick >= kSame) thick = h;
                        });
    PutRealProp(obj, &zcs::StandOnThick, thick);
    return thick;
}

int32_t DravikQ5IsVerticalAccPosOk(Snapper* obj, Attach* line, double x, double y)
{
    const PointValue p = MakePoint(x, y);
    int32_t bad = DravikQ5IsUprightPosAllowed(obj, p, line) ? 0 : 1;
    // Rail brackets of another reach at the height, or in the way of the bracket it needs.
    if (!bad && line &&
        (DravikQ5IsShelf25DAny(line->obj) || DravikQ5IsShelfCorner25DExact(line->obj)))
        if (Snapper* main = DravikGetRef0(line->obj)) {
            GableInfo l {}, r {};
            DravikGetCommonGables(main, 0, &l, &r);
            int32_t onL = 0, onR = 0;
            DravikQ5GetWandSides(main, l.own, r.own, &onL, &onR);
            if ((onL || onR) && IsWandHolderBlocked(obj, line, p, onL, onR)) bad = 1;
        }
    if (DravikQ5IsA(obj, "CornerWireShelf") && line) {
        Snapper* main = DravikGetRef0(line->obj);
        GableInfo l {}, r {};
        if (main) DravikGetCommonGables(main, 0, &l, &r);
        const double d = GetDistance(p, GetAttachLineGlobal(line).p1);
        if (d - (std::fmin(l.height, r.height) + 0.183) >= kSame) bad = 1;
    }
    return bad ? 0 : 1;
}

namespace {

// Whether the item hangs on the other by one of its snaps.
bool HangsOn(const Snapper* item, const Snapper* other)
{
    for (Snap* s = GetObjSnaps(item); s; s = s->next)
        if (GetSnapNameConnect(item, GetSnapName(s)) == other) return true;
    return false;
}

// What hangs on the accessory (a bar's hangers, a wardrobe's shelves and bar), and so on down;
// never what it hangs on, a section or a numbered piece.
void Carried(Snapper* obj, std::vector<Snapper*>* out)
{
    Snapper* carrier = FindSnap(obj, &zn::left) ? GetSnapNameConnect(obj, &zn::left) : nullptr;
    for (Connect* c = GetObjConnects(obj); c; c = c->next) {
        Snapper* o = GetConnectObj(c);
        if (!o || o == obj || !IsFullyAlive(o) || DravikIs25D(o) || DravikIs2D(o) ||
            HasProp(o, &zp::rid) || o == carrier || !HangsOn(o, obj) ||
            std::find(out->begin(), out->end(), o) != out->end())
            continue;
        out->push_back(o);
        Carried(o, out);
    }
}

// Hung on a section, the accessory is deleted alone with what it carries: the section and the
// rest of its group stay.
int32_t GroupDeleteOk(Snapper* obj)
{
    if (GetSnapNameConnect(obj, &zn::left) || HeldElsewhere(obj)) return 1;
    auto parent = Parent<int32_t (*)(Snapper*)>(kBasicGroupDeleteOk);
    return parent ? parent(obj) : 1;
}

void EditDelete(Snapper* obj)
{
    if (GetSnapNameConnect(obj, &zn::left) || HeldElsewhere(obj)) {
        DravikQ5DeleteHungPiece(obj);
    } else if (auto parent = Parent<void (*)(Snapper*)>(kBasicEditDelete)) {
        parent(obj);
    }
}

// The group's cut would take the section's elevation along, away from its plan.
void Cut(Snapper* obj)
{
    if (GetSnapNameConnect(obj, &zn::left) || HeldElsewhere(obj)) {
        DravikQ5CutHungPiece(obj);
    } else if (auto parent = Parent<void (*)(Snapper*)>(kBasicCut)) {
        parent(obj);
    }
}

}  // namespace

void DravikQ5DeleteHungPiece(Snapper* obj)
{
    std::vector<Snapper*> gone;
    Carried(obj, &gone);
    gone.push_back(obj);
    RedrawGroupArea(obj, 0);
    for (Snapper* s : gone) UndoDeleteObj(s);
    for (Snapper* s : gone) PutInDeadpool(s, 1);
    EndUndoStep();
}

void DravikQ5CutHungPiece(Snapper* obj)
{
    auto copy = GetBasicClassHooks().copyGroupToClipboard;
    if (!copy || !IsFullyAlive(obj)) return;
    const int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
    const int32_t copied = copy(obj, 1, 0);
    if (pushed) ZrPopCursor();
    if (copied && IsFullyAlive(obj)) DravikQ5DeleteHungPiece(obj);
}

void InitVerticalAccClass()
{
    SnapperClass* klass = DravikQ5NewAccClass(kName, "DravikMain", "DravikVerticalAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdBeginAnimation, &AccBeginAnimation);
    SetStdSlot(klass, kStdEndAnimation, &AccEndAnimation);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdAnimate, &Animate);
    SetStdSlot(klass, kBasicGroupDeleteOk, &GroupDeleteOk);
    SetStdSlot(klass, kBasicEditDelete, &EditDelete);
    SetStdSlot(klass, kBasicCut, &Cut);
    SetStdSlot(klass, kStdSelect, &Select);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
}
