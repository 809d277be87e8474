// DravikTiskelUprightClass, the base of the series' plan sections: which side snaps and attaches
// are live, how wide each side's snapping zone is, which neighbours a section may join, how high
// it stands on its wheels, and its article lines.
#include <cmath>
#include <cstring>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/common.h"
#include "dravik/tiskel/choices.h"
#include "dravik/tiskel/classes.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "kernel/item/item.h"

// Installs the handlers that a plan section adds to or puts in place of those of Dravik2D. During
// a drag DoSnap tests a proposed join, may retry it with the opposite side, stores the two snap
// distances and then hands over to SnapToAttach. After a drop or a change, UpdateStateChange and
// UpdateActivation derive heights, live sides and snap distances anew from the neighbours and
// decorations present. The section and its elevation, reached through RefOf, are refreshed
// together, and the elevation also supplies the standing height and part of the article lines.
ZR_SOURCE_NAME("dravik/tiskel/class/snapper/upright");

namespace {

constexpr const char kPkg[] = "DravikTiskel";
constexpr const char kName[] = "DravikTiskelUprightClass";
constexpr double kPi = 3.141592653589793;
constexpr double kTol = 1e-10;
// Distance of a side that has no neighbour. DoSnap switches a side between this and the section's
// depth less this, so a depth of 0.37 gives 0.19 or 0.18.
constexpr double kSnapDist = 0.19;

// Drag-time state: the retry of a join and the depth counters of the declines. The retry flag
// is held by a guard, so an unwind out of the retried drag never leaves it set.
int32_t gRetry = 0;
// Each reason for a decline counts by itself, so declines for one reason do not use up the limit
// of another.
int32_t gDeclineSide = 0, gDeclineSide2 = 0, gDeclineDown = 0;

// The destructor writes 0 rather than the earlier value, so guards must not nest. DoSnap keeps to
// this by making one just when gRetry is 0.
struct RetryGuard {
    RetryGuard() { gRetry = 1; }
    ~RetryGuard() { gRetry = 0; }
};

// Looks the slot up on Dravik2D itself and not on the object's class, where it would find the
// handler installed here and call it again without end. The result can be null, so callers test
// it.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "Dravik2D", slot);
}

// A null object reads as 0, which lets UpdateActivation compare depths without first asking
// whether there is a neighbour.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
int32_t Int(const Snapper* obj, EnumSym symbol)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : 0;
}
// Answers null for a partner that is not fully alive or has no class, so callers may use its slots
// after one null test.
Snapper* RefOf(const Snapper* obj)
{
    auto* ref = obj ? reinterpret_cast<Snapper*>(GetPropOrNil(obj, &zp::ref)) : nullptr;
    return ref && IsFullyAlive(ref) && ref->klass ? ref : nullptr;
}
bool LeftFamily(const void* name) { return name == &zn::left || name == &zn::left2; }
bool RightFamily(const void* name) { return name == &zn::right || name == &zn::right2; }
// A missing colour and an empty name both come back as null, so callers have one case to test for
// no colour.
const char* ColourName(const Snapper* obj)
{
    const auto* c =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
    const char* name = c ? DravikGetColorName(c) : nullptr;
    return name && *name ? name : nullptr;
}
void CallSlot(Snapper* obj, int32_t slot)
{
    if (auto fn = ObjSlot<void (*)(Snapper*)>(obj, slot)) fn(obj);
}
// The erase and the grid flush come before the reshape because they concern the old outline; the
// grid entry and the redraw then take the new one.
void Refresh(Snapper* obj)
{
    if (!obj || !IsFullyAlive(obj) || !obj->klass) return;
    EraseSnapper(obj);
    FlushGridObj(obj);
    InvalidateBoundBox(obj);
    ReshapeObj(obj);
    PutInGrid(obj);
    RedrawSnapper(obj, 0);
}
void PutAttachOn(Snapper* obj, EnumSym name, bool on)
{
    if (Attach* a = FindAttach(obj, name)) PutAttachActive(a, on ? 1 : 0);
}

// Tells the object through its own slot that the join is off. The 0 is what DoSnap passes on for
// no join.
int32_t Refuse(Snapper* obj, PointValue p)
{
    if (auto dont = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDontSnap)) dont(obj, p);
    return 0;
}

// Unlike Refuse, this lets the drag go on at p, with the counter and limit bounding how deep such
// calls may nest.
int32_t Decline(Snapper* obj, PointValue p, Attach* attach, int32_t limit, int32_t* counter)
{
    CallDragPosLimited(obj, p, attach, limit, counter);
    return 0;
}

void Drop(Snapper* obj, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    // The parent's drop may have ended the object, so nothing below may touch it before this test.
    if (!IsFullyAlive(obj)) return;
    CallSlot(obj, kSlotUpdateActivation);
    if (Snapper* ref = RefOf(obj)) CallSlot(ref, kStdUpdateStateChange);
}

// Runs after the parent's handler so that the settings made here are the ones that stay. Each side
// is worked out from two facts: whether a decoration sits on its top attach and whether a
// neighbour is joined past its edge.
void UpdateActivation(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kSlotUpdateActivation)) parent(obj);
    const struct {
        EnumSym snap, snap2, attach;
    } sides[] = {{&zn::left, &zn::left2, &DravikZname::TopLeft},
                 {&zn::right, &zn::right2, &DravikZname::TopRight}};
    for (const auto& side : sides) {
        Snapper* deco = GetAttachNameConnect(obj, side.attach);
        Snapper* n = GetSnapNamePastEdgeConnect(obj, side.snap);
        // A top decoration holds the side against a new neighbour being dragged on.
        const int32_t hold = deco && !n ? 1 : 0;
        for (EnumSym s : {side.snap, side.snap2})
            if (Snap* snap = FindSnap(obj, s)) PutSnapNoDrag(snap, hold);
        // The side attaches are live just while the side has neither decoration nor neighbour.
        PutAttachOn(obj, side.snap, !deco && !n);
        PutAttachOn(obj, side.snap2, !deco && !n);
        const double d = Real(obj, &zcs::depth), nd = Real(n, &zcs::depth);
        // Without a neighbour the top attach stays live. With one, it needs no decoration and a
        // depth at least the neighbour's: 0.37 beside 0.187 keeps its attach while the shallower
        // section loses its own, and equal depths leave both live.
        PutAttachOn(obj, side.attach, !n || (!deco && (d > nd || std::fabs(d - nd) < kTol)));
    }
}

// The gable heights are stored before the parent's handler runs, so that it and the refreshes
// below work with current values.
intptr_t UpdateStateChange(Snapper* obj)
{
    GableInfo l {}, r {};
    DravikGetCommonGables(obj, 0, &l, &r);
    PutRealProp(obj, &DravikProp::LeftHeight, l.height);
    PutRealProp(obj, &DravikProp::RightHeight, r.height);
    if (auto parent = Parent<intptr_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    CallSlot(obj, kSlotUpdateActivation);
    // A side that has lost its neighbour goes back from the distance DoSnap gave it to the
    // default. This must come before the refresh, which reshapes the section with it.
    if (!DravikQ5GetSideNeighbour(obj, 1)) PutRealProp(obj, &DravikProp::SnapDistL, kSnapDist);
    if (!DravikQ5GetSideNeighbour(obj, 0)) PutRealProp(obj, &DravikProp::SnapDistR, kSnapDist);
    Refresh(obj);
    if (Snapper* ref = RefOf(obj)) Refresh(ref);
    return 0;
}

// Answers 0 when the join is refused, declined or handed to a retry, otherwise the result of
// SnapToAttach. The tests run before any property is written, so a rejected join leaves the snap
// distances as they were.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Snap* snap = placement->snap;
    Attach* attach = placement->attach;
    Snapper* other = attach ? attach->obj : nullptr;
    if (!snap || !attach || !other) return Refuse(obj, p);
    const void* attachName = GetAttachName(attach);
    // At the product's level a side meets its like by turning round: left onto left joins with
    // the right side.
    if (GetUserLevel() == 22) {
        // The opposite snap is taken from the same pair, so left2 turns to right2 and left to
        // right. If the section lacks that snap, the original one stays. The swap precedes the
        // connection test below, which must look at the snap that will really join.
        const void* s = GetSnapName(snap);
        Snap* replaced = nullptr;
        if (LeftFamily(s) && LeftFamily(attachName))
            replaced = FindSnap(obj, s == &zn::left2 ? &zn::right2 : &zn::right);
        else if (RightFamily(s) && RightFamily(attachName))
            replaced = FindSnap(obj, s == &zn::right2 ? &zn::left2 : &zn::left);
        if (replaced) snap = replaced;
    }
    if (IsSnapConnected(snap)) return Refuse(obj, p);
    const char* sc = ColourName(obj);
    const char* tc = ColourName(other);
    // Two named colours must match; a section without a colour name joins any other.
    if (sc && tc && std::strcmp(sc, tc) != 0) return Refuse(obj, p);
    const void* sn = GetSnapName(snap);
    // Exactly one pair of side snaps passes: left and right when aligning backs, left2 and right2
    // otherwise.
    const bool alignBack = DravikTiskelIsAlignBack() != 0;
    if ((sn == &zn::left2 || sn == &zn::right2) && alignBack)
        return Decline(obj, p, attach, 8, &gDeclineSide2);
    if ((sn == &zn::left || sn == &zn::right) && !alignBack)
        return Decline(obj, p, attach, 8, &gDeclineSide);
    const double d = Real(obj, &zcs::depth);
    if (attachName == &zn::downLeft || attachName == &zn::downRight) {
        const double tw = Real(other, &zcs::width);
        // The other section's width must exceed this one's depth by more than the tolerance. A
        // depth of 0.37 against a width of 0.37 is declined, against 0.75 it passes.
        if (tw < d || std::fabs(tw - d) < kTol) return Decline(obj, p, attach, 8, &gDeclineDown);
    }
    if (Int(obj, &DravikProp::WheelType) != Int(other, &DravikProp::WheelType))
        return Refuse(obj, p);
    PointValue q = placement->point;
    // The first pass picks the side by the direction of the pointer and drags again with that side
    // selected. The guard makes the repeated pass skip this block and go on to the join; without
    // it the two would call each other over and over.
    if ((LeftFamily(sn) || RightFamily(sn)) && !gRetry) {
        double a = GetPointAngle(q, p) - other->rot - placement->angle;
        // Adding four whole turns makes small negative angles positive before the remainder is
        // taken: -0.5 pi becomes 7.5 pi and then 1.5 pi, which counts as not upper.
        if (a < 0 || a >= 2 * kPi) a = std::fmod(a + 8 * kPi, 2 * kPi);
        const bool second = sn == &zn::left2 || sn == &zn::right2;
        Snap* left = FindSnap(obj, second ? &zn::left2 : &zn::left);
        Snap* right = FindSnap(obj, second ? &zn::right2 : &zn::right);
        const bool upper = a > 0 && a < kPi;
        // A corner section reverses the choice: at 0.5 pi a straight section takes its left snap
        // and a corner its right. If the chosen snap does not exist, the join goes on with the
        // present one.
        Snap* chosen = (upper != (Int(obj, &DravikProp::IsCorner) != 0)) ? left : right;
        if (chosen) {
            if (GetSelectObj() == obj) PutSelectSnap(chosen);
            RetryGuard retry;
            if (auto animate = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdAnimate))
                animate(obj, q);
            return 0;
        }
    }
    double l = Real(obj, &DravikProp::SnapDistL), r = Real(obj, &DravikProp::SnapDistR);
    // With a depth of 0.37, deep is 0.18. A left snap on downLeft sets both sides to 0.18 and a
    // right snap there sets both to 0.19; downRight is the mirror image. On other attaches just
    // the joining side changes.
    const double oldL = l, oldR = r, deep = d - kSnapDist;
    const bool left = LeftFamily(sn), right = RightFamily(sn);
    if (left || right) {
        if (attachName == sn)
            (left ? l : r) = deep;
        else if (attachName == &zn::downLeft)
            l = r = left ? deep : kSnapDist;
        else if (attachName == &zn::downRight)
            l = r = right ? deep : kSnapDist;
        else
            (left ? l : r) = kSnapDist;
        if (std::fabs(l - oldL) >= kTol || std::fabs(r - oldR) >= kTol) {
            PutRealProp(obj, &DravikProp::SnapDistL, l);
            PutRealProp(obj, &DravikProp::SnapDistR, r);
            // The shape has to carry the new distances before SnapToAttach places the section by
            // its snap. Unchanged distances skip the work.
            ReshapeObj(obj);
        }
    }
    return SnapToAttach(obj, snap, attach, placement->angle, q);
}

void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    Snapper* ref = RefOf(obj);
    ClassRecord* topdeco = GetClass("DravikQ5", "Topdeco");
    if (!ref || !other || !topdeco || !IsInstanceOf(topdeco, other)) return;
    Refresh(ref);
    // The walk starts after the list's head cell. Neighbours are included because the decoration's
    // arrival can alter their elevations too.
    for (Connect* c = GetObjConnects(obj) ? GetObjConnects(obj)->next : nullptr; c; c = c->next) {
        Snapper* n = GetConnectObj(c);
        if (n && n != obj && DravikIs2D(n))
            if (Snapper* nref = RefOf(n)) Refresh(nref);
    }
    CallSlot(ref, kSlotUpdateRefLayer2);
}

// Takes the height from the elevation and lowers it by the difference for the wheel type. A
// section without a live elevation answers plain 0, with no wheel difference.
double StandOn3Dz(Snapper* obj, PointValue p)
{
    Snapper* ref = RefOf(obj);
    if (!ref) return 0;
    auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(ref, kStdStandOn3Dz);
    return (standOn ? standOn(ref, p) : 0) - DravikGetWheelZDiff(Int(obj, &DravikProp::WheelType));
}

void GetParts(Snapper* obj, ItemList* list) { DravikTiskelUprightGetParts(obj, list); }

}  // namespace

void InitDravikTiskelUprightClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("DravikMain", "Dravik2D"));
    SnapperClass* klass = NewSnapperClass(kPkg, kName, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kSlotUpdateActivation, &UpdateActivation);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdGetParts, &GetParts);
}

// Lists the owned gables with their wheels first, then asks the members connected to the elevation
// for their parts. A section without a live elevation still gets its gable lines.
void DravikTiskelUprightGetParts(Snapper* obj, ItemList* list)
{
    if (!obj || !list) return;
    const char* colour = ColourName(obj);
    GableInfo l {}, r {};
    DravikGetCommonGables(obj, 0, &l, &r);
    for (const GableInfo* g : {&l, &r}) {
        // A gable not owned here is skipped together with its wheels, so it adds no line to this
        // section.
        if (!g->own) continue;
        char key[kDravikLookupKeySize];
        // The depth goes in as whole hundredths, so 0.187 gives 19 and 0.37 gives 37. The colour
        // name follows directly, without a space.
        DravikFormatArticleKey(key, sizeof key, "Tiskel Gable%sx%d%s",
                               DravikTiskelGetHeightCode(obj, g->height),
                               RoundToInt(g->depth * 100), colour ? colour : "");
        DravikLookupItemArticle(obj, key, 1, list);
        DravikAddWheelArticle(obj, Int(obj, &DravikProp::WheelType), 2, list);
    }
    Snapper* ref = RefOf(obj);
    if (!ref) return;
    // Must be paired with the mend call below. The return inside the lambda leaves just that
    // member, so the walk still reaches the mend.
    CallSlot(ref, kSlotBreakRefObj);
    ForEachConnected(ref, 0, [&](Snapper* member) {
        if (member == ref) return;
        if (auto parts = ObjSlot<void (*)(Snapper*, Snapper*, ItemList*)>(member, kSlotGetRefParts))
            parts(member, obj, list);
    });
    CallSlot(ref, kSlotMendRefObj);
}
