// The plan section base class of the series and the section helpers it shares.
#include "dravik/q5/class/snapper/shelf2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/b2d.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/shelf25d.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "kernel/item/item.h"

// Builds the plan-view section class on top of Dravik2D: Init fills a slot table whose handlers
// mostly run the parent's version and then bring the section's heights, top attach points and 3D
// reference object up to date. A drag reaches DoSnap, which refuses, declines, restarts the drag
// step with a chosen end, or makes the join. Snapped then levels the two end heights, and
// UpdateStateChange recomputes them from the gables. The gRetry flag ties the two passes of a
// restarted drag step together. The functions after the anonymous namespace give other code the
// same height, parts and neighbour logic, so a change to a helper such as RefOf or Heights affects
// both groups.
ZR_SOURCE_NAME("dravik/q5/class/snapper/shelf2d");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "DravikQ5ShelfClass";
constexpr double kPi = 3.141592653589793;
constexpr double kTol = 1e-10;
constexpr double kSnapDist = 0.1915;

DravikQ5UpHooks gUpHooks {};

// Drag-time state of the class: the retry of a join and the depth counters of the declines. The
// retry flag is held by a guard, so an unwind out of the retried animate never leaves it set.
int32_t gRetry = 0;
// One counter per reason for declining, handed by address to CallDragPosLimited with that reason's
// limit, so that one kind of decline does not use up the count of another.
int32_t gDeclineDown = 0, gDeclineSide = 0, gDeclineSide2 = 0, gDeclineDownLine = 0;

// Looks the slot up on Dravik2D by name and not through the object's own class. A lookup through
// the object would find the handler that is already running and recurse without end.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "Dravik2D", slot);
}

// A null object reads as zero here and in Int, Heights and RefOf, which lets callers pass on a
// missing neighbour or reference without testing it first.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
int32_t Int(const Snapper* obj, EnumSym symbol)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : 0;
}
const fseq* Heights(const Snapper* obj)
{
    return obj ? reinterpret_cast<const fseq*>(GetPropOrNil(obj, &DravikProp::Heights)) : nullptr;
}
// Copies the cells from first to last, both included, and yields an empty vector for a null
// sequence. Callers can therefore loop over a missing height table without a check.
std::vector<double> Table(const fseq* s)
{
    std::vector<double> out;
    for (int i = s ? s->first : 0; s && i <= s->last; ++i) out.push_back(s->cells[i]);
    return out;
}
// Heights are compared within kTol because they come out of floating-point arithmetic; an exact
// comparison could miss an entry that differs only by rounding.
bool InTable(double v, const fseq* s)
{
    for (double d : Table(s))
        if (std::fabs(d - v) < kTol) return true;
    return false;
}
// Gives the reference object only while it is fully alive and still has a class, since callers go
// straight on to call slots through it. Null therefore means either that there is no reference or
// that it is being torn down.
Snapper* RefOf(const Snapper* obj)
{
    auto* ref = obj ? reinterpret_cast<Snapper*>(GetPropOrNil(obj, &zp::ref)) : nullptr;
    return ref && IsFullyAlive(ref) && ref->klass ? ref : nullptr;
}
// Names are symbols compared by address, not by text. The plain and the "2" variant of an end
// count as the same side.
bool LeftFamily(const void* name) { return name == &zn::left || name == &zn::left2; }
bool RightFamily(const void* name) { return name == &zn::right || name == &zn::right2; }
// An empty name is turned into null, so a section without a usable colour matches every colour in
// DoSnap and adds no suffix to an article key.
const char* ColourName(const Snapper* obj)
{
    const auto* c =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
    const char* name = c ? DravikGetColorName(c) : nullptr;
    return name && *name ? name : nullptr;
}

void Reshape(Snapper* obj) { ReshapeObj(obj); }

// The order matters: the object is erased and taken out of the grid while it still has its old
// shape, then reshaped, and only then entered and drawn again. Reshaping first would leave the old
// extent behind on screen and in the grid.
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

void CallSlot(Snapper* obj, int32_t slot)
{
    if (auto fn = ObjSlot<void (*)(Snapper*)>(obj, slot)) fn(obj);
}

// Marks the second pass of a drag step. While it lives, DoSnap skips its end-choosing branch,
// which would otherwise call animate again from inside animate. The destructor clears both the
// flag and the preferred snap.
struct RetryGuard {
    explicit RetryGuard(Snap* chosen)
    {
        gRetry = 1;
        PutPreferredSnap(chosen);
    }
    ~RetryGuard()
    {
        gRetry = 0;
        PutPreferredSnap(nullptr);
    }
};

// ---- slots ----

void Enter(Snapper* obj, PointValue p, int32_t flag)
{
    // The wheel type is settled before the parent's enter handling runs, so whatever that handling
    // triggers already finds it; DoSnap later compares it with the other object's.
    DravikQ5InitWheelType(obj);
    if (auto parent = Parent<void (*)(Snapper*, PointValue, int32_t)>(kStdEnter))
        parent(obj, p, flag);
}

void Drop(Snapper* obj, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    // The parent's drop handling may leave the object no longer alive, so this is tested again
    // before any further slot is called on it.
    if (!IsFullyAlive(obj)) return;
    CallSlot(obj, kSlotUpdateActivation);
    if (Snapper* ref = RefOf(obj)) CallSlot(ref, kStdUpdateStateChange);
}

void Release(Snapper* obj, PointValue p)
{
    CallSlot(obj, kSlotActivateObj);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdRelease)) parent(obj, p);
}

// A free section goes back to the default snap distance on both sides, undoing the value DoSnap
// may have set for a join. The reshape has to follow the two writes to pick them up.
void DontSnap(Snapper* obj, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdDontSnap)) parent(obj, p);
    PutRealProp(obj, &DravikProp::SnapDistL, kSnapDist);
    PutRealProp(obj, &DravikProp::SnapDistR, kSnapDist);
    Reshape(obj);
}

// Goes through the object's own slot instead of calling DontSnap, so a derived class with its own
// handling is respected. The zero tells the caller of DoSnap that no join was made.
int32_t Refuse(Snapper* obj, PointValue p)
{
    if (auto dont = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDontSnap)) dont(obj, p);
    return 0;
}

// Unlike Refuse, this leaves the snap distances alone and hands the pointer position to the
// limited drag call, together with the attach, the limit and the counter for this reason.
int32_t Decline(Snapper* obj, PointValue p, Attach* attach, int32_t limit, int32_t* counter)
{
    CallDragPosLimited(obj, p, attach, limit, counter);
    return 0;
}

int32_t Is2DFilter(Snapper* obj) { return DravikIs2D(obj); }

// The tests run from cheap to costly, and each failure ends in Refuse or Decline, both returning
// 0. What passes is placed in two steps: first an end may be chosen and the drag step restarted
// with it, then the restarted pass, or one with nothing to choose, sets the snap distances and
// joins.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Snap* snap = placement->snap;
    Attach* attach = placement->attach;
    Snapper* other = attach ? attach->obj : nullptr;
    if (!snap || !attach || !other) return Refuse(obj, p);
    const double d = Real(obj, &zcs::depth);
    const bool sCorner = Int(obj, &DravikProp::IsCorner) != 0;
    const bool tCorner = Int(other, &DravikProp::IsCorner) != 0;
    const bool sWall = DravikQ5IsWallHung(obj) != 0;
    const bool tWall = DravikIs2D(other) && DravikQ5IsWallHung(other) != 0;
    // Back alignment is applied before the tests below, so a wall-hung section keeps it even when
    // this join is then turned down.
    if (sWall) {
        PutProp(obj, &DravikProp::AlignBack, 1);
        AnimateReshaped(obj);
        Reshape(obj);
    }
    const void* attachName = GetAttachName(attach);
    // A wall-hung section never joins left end to left end or right end to right end.
    if (!sCorner && !tCorner && (sWall || GetUserLevel() == 22)) {
        const void* s = GetSnapName(snap);
        Snap* replaced = nullptr;
        if (LeftFamily(s) && LeftFamily(attachName))
            replaced = FindSnap(obj, s == &zn::left2 ? &zn::right2 : &zn::right);
        else if (RightFamily(s) && RightFamily(attachName))
            replaced = FindSnap(obj, s == &zn::right2 ? &zn::left2 : &zn::left);
        // If the opposite end does not exist, the original snap stays in use. The connected test
        // comes after the swap because it has to look at the end that will really be used.
        if (replaced) snap = replaced;
    }
    if (IsSnapConnected(snap)) return Refuse(obj, p);
    const char* sc = ColourName(obj);
    const char* tc = ColourName(other);
    // Only two known and different colours block a join; if either side has none, the test is
    // passed.
    if (sc && tc && std::strcmp(sc, tc) != 0) return Refuse(obj, p);
    if (attachName == &zn::downRight || attachName == &zn::downLeft)
        return Decline(obj, p, attach, 3, &gDeclineDown);
    const void* sn = GetSnapName(snap);
    // For two standing sections the alignment setting leaves one pair of ends open: with it on,
    // left2 and right2 are declined, with it off, left and right are. A wall-hung section is kept
    // to left and right whatever the setting.
    const bool alignBack = DravikQ5IsAlignShelfBack() != 0;
    if ((sn == &zn::left2 || sn == &zn::right2) && (alignBack || sWall))
        return Decline(obj, p, attach, 1, &gDeclineSide2);
    if ((sn == &zn::left || sn == &zn::right) && !alignBack && !tWall && !sWall)
        return Decline(obj, p, attach, 1, &gDeclineSide);
    if (attachName == &zn::down) {
        // The line has to be wider than the section is deep. With a depth of 0.5, a width of 0.5
        // is declined and a width of 0.8 goes on; the tolerance makes equal values count as too
        // narrow.
        const double tw = Real(other, &zcs::width);
        if (tw < d || std::fabs(d - tw) < kTol)
            return Decline(obj, p, attach, 8, &gDeclineDownLine);
    }
    // Wheels matter between the series' own objects; a plan's wall line has none.
    if (DravikIs2D(other) && Int(obj, &DravikProp::WheelType) != Int(other, &DravikProp::WheelType))
        return Refuse(obj, p);

    PointValue q = placement->point;
    Snap* chosen = nullptr;
    if (attachName == &zn::down) {
        // Half the depth goes to either side of the line, so a depth of 0.5 gives 0.25 and 0.25.
        // These values and the invalidation come before the search for a free position, which must
        // not work from the state of an earlier drag.
        PutRealProp(obj, &zcs::UpThick, d / 2);
        PutRealProp(obj, &zcs::DownThick, d / 2);
        PutProp(obj, &zcs::LineStepFloor, 1);
        PutProp(obj, &zcs::LineStepRoof, 1);
        InvalidateUpDown(other, &zn::down);
        int32_t blocked = 0;
        FindFreeAttachPos(obj, attach, q, &Is2DFilter, nullptr, 4, 0, &blocked, &q);
        if (blocked) return Refuse(obj, p);
        // Both points are taken into the other object's coordinates, so x runs along it whatever
        // its rotation. With the pointer at 1.00 and the free place at 1.25, the place lies more
        // than 0.1 to the right, and a section held by RightShelf changes to LeftShelf.
        const PointValue lp = InverseTransformObjPos(other, p);
        const PointValue lq = InverseTransformObjPos(other, q);
        if (sn == &DravikZname::RightShelf && lq.x - (lp.x + 0.1) >= kTol)
            chosen = FindSnap(obj, &DravikZname::LeftShelf);
        else if (sn == &DravikZname::LeftShelf && (lp.x - 0.1) - lq.x >= kTol)
            chosen = FindSnap(obj, &DravikZname::RightShelf);
    } else if (LeftFamily(sn) || RightFamily(sn)) {
        // The pointer's direction relative to the joint is brought into the range from 0 to 2 pi;
        // the added 8 pi keeps the fmod argument positive. An angle of -pi/2 becomes 1.5 pi, which
        // counts as towards the right, so a straight section takes its right end and a corner its
        // left.
        double a = GetPointAngle(q, p) - other->rot - placement->angle;
        if (a < 0 || a >= 2 * kPi) a = std::fmod(a + 8 * kPi, 2 * kPi);
        const bool second = sn == &zn::left2 || sn == &zn::right2;
        Snap* right = FindSnap(obj, second ? &zn::right2 : &zn::right);
        Snap* left = FindSnap(obj, second ? &zn::left2 : &zn::left);
        const bool towardsRight = a <= 0 || a >= kPi;
        chosen = (towardsRight != sCorner) ? right : left;
    }
    if (chosen && !gRetry) {
        // Only the window's selection is held by a chosen end: a section being dragged in is
        // nobody's, and its snap there would be read as a dead one and drop the selection. A
        // corner brought in has its chosen end tried first by the placement below all the same,
        // so that it turns the way the pointer's side asks; a straight section brought in joins
        // end to end as before.
        if (GetSelectObj() == obj) PutSelectSnap(chosen);
        // A wall-hung object fresh from the toolbox still holds the standing heights; the end
        // that joins is checked against the heights it will hang at, as a placed one is.
        if (sWall && (LeftFamily(sn) || RightFamily(sn)))
            DravikQ5UpdateWandHeights(obj, LeftFamily(sn) ? 1 : 0);
        if (!DravikQ5CanJoinEndHeights(snap, attach)) return Refuse(obj, p);
        RetryGuard retry(sCorner ? chosen : nullptr);
        if (auto animate = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdAnimate))
            animate(obj, q);
        // The nested animate has already done the placing, or turned it down, so this outer pass
        // reports no join of its own.
        return 0;
    }
    double l = Real(obj, &DravikProp::SnapDistL), r = Real(obj, &DravikProp::SnapDistR);
    const double oldL = l, oldR = r;
    // Two ends of the same name meet at the depth less the default distance, so a depth of 0.5
    // gives 0.5 - 0.1915 = 0.3085. Other pairings use the default, and a join to the line resets
    // both sides. The reshape, done only on a real change, comes before SnapToAttach so that the
    // join uses the moved snap points.
    if (LeftFamily(sn) || RightFamily(sn)) {
        double& side = LeftFamily(sn) ? l : r;
        if (attachName == sn)
            side = d - kSnapDist;
        else if (attachName == &zn::down)
            l = r = kSnapDist;
        else
            side = kSnapDist;
        if (std::fabs(l - oldL) >= kTol || std::fabs(r - oldR) >= kTol) {
            PutRealProp(obj, &DravikProp::SnapDistL, l);
            PutRealProp(obj, &DravikProp::SnapDistR, r);
            Reshape(obj);
        }
    }
    return SnapToAttach(obj, snap, attach, placement->angle, q);
}

void Snapped(Snapper* obj, Snap* snap, double angle, Attach* attach)
{
    // The parent runs first, since the neighbour lookup below depends on the connection being in
    // place.
    if (auto parent = Parent<void (*)(Snapper*, Snap*, double, Attach*)>(kSlotSnapped))
        parent(obj, snap, angle, attach);
    const void* name = snap ? GetSnapName(snap) : nullptr;
    const bool left = LeftFamily(name);
    if (!left && !RightFamily(name)) return;
    Snapper* n = GetSnapNamePastEdgeConnect(obj, left ? &zn::left : &zn::right);
    if (!n) return;
    EnumSym own = left ? &DravikProp::LeftHeight : &DravikProp::RightHeight;
    // If the neighbour's end of the same name leads back to this section, the two are joined like
    // to like and the same height property applies on both sides; otherwise the neighbour's
    // opposite end is meant.
    const bool same = GetSnapNamePastEdgeConnect(n, left ? &zn::left : &zn::right) == obj;
    EnumSym theirs = same ? own : (left ? &DravikProp::RightHeight : &DravikProp::LeftHeight);
    // Both ends receive one value. With ends of 1.2 and 1.6 and a lowest shared table height of
    // 1.8 above them, both become 1.8; with no shared height they stay at the larger, 1.6.
    double v = std::max(Real(obj, own), Real(n, theirs));
    DravikQ5RaiseToCommonHeight(&v, Heights(obj), Heights(n));
    PutRealProp(obj, own, v);
    PutRealProp(n, theirs, v);
}

// A top attach point at a free end is active. At a joined end it is active only while nothing is
// attached there and this section is at least as deep as its neighbour: at depths 0.5 and 0.3 only
// the deeper one offers its point. Equal depths let both qualify.
void UpdateActivation(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kSlotUpdateActivation)) parent(obj);
    const struct {
        EnumSym snap;
        EnumSym attach;
    } ends[] = {{&zn::left, &DravikZname::TopLeft}, {&zn::right, &DravikZname::TopRight}};
    for (const auto& e : ends) {
        Attach* a = FindAttach(obj, e.attach);
        if (!a) continue;
        Snapper* n = GetSnapNamePastEdgeConnect(obj, e.snap);
        bool on = true;
        if (n) {
            const double d = Real(obj, &zcs::depth), nd = Real(n, &zcs::depth);
            on = !GetAttachNameConnect(obj, e.attach) && (d > nd || std::fabs(d - nd) < kTol);
        }
        PutAttachActive(a, on ? 1 : 0);
    }
}

intptr_t UpdateStateChange(Snapper* obj)
{
    // The end heights are written before the parent runs, so it works with current values. The
    // activation and the snap distances of open ends follow, and the redraw comes last, for the
    // section and then its reference. The parent's result is dropped.
    GableInfo l {}, r {};
    DravikGetCommonGables(obj, 0, &l, &r);
    PutRealProp(obj, &DravikProp::LeftHeight, l.height);
    PutRealProp(obj, &DravikProp::RightHeight, r.height);
    if (auto parent = Parent<intptr_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    CallSlot(obj, kSlotUpdateActivation);
    if (!DravikQ5GetSideNeighbour(obj, 1)) PutRealProp(obj, &DravikProp::SnapDistL, kSnapDist);
    if (!DravikQ5GetSideNeighbour(obj, 0)) PutRealProp(obj, &DravikProp::SnapDistR, kSnapDist);
    Refresh(obj);
    if (Snapper* ref = RefOf(obj)) Refresh(ref);
    return 0;
}

bool IsTopdeco(Snapper* other)
{
    return other && (DravikQ5IsA(other, "Topdeco") || DravikQ5IsA(other, "TopdecoClass"));
}

// A top decoration alters how the neighbours look as well, so the references of connected plan
// sections are refreshed too. The walk starts at the second node of the connection list, and the
// layer update on the own reference runs once, after all refreshes.
void TopDecorationChanged(Snapper* obj, Snapper* other)
{
    Snapper* ref = RefOf(obj);
    if (!IsTopdeco(other) || !ref) return;
    Refresh(ref);
    for (Connect* c = GetObjConnects(obj) ? GetObjConnects(obj)->next : nullptr; c; c = c->next) {
        Snapper* n = GetConnectObj(c);
        if (n && n != obj && DravikIs2D(n))
            if (Snapper* nref = RefOf(n)) Refresh(nref);
    }
    CallSlot(ref, kSlotUpdateRefLayer2);
}

void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    TopDecorationChanged(obj, other);
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    TopDecorationChanged(obj, other);
}

double StandOn3Dz(Snapper* obj, PointValue p)
{
    Snapper* ref = RefOf(obj);
    // Without a reference the result is plain zero and the wheel difference is not taken off.
    if (!ref) return 0;
    auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(ref, kStdStandOn3Dz);
    return (standOn ? standOn(ref, p) : 0) - DravikGetWheelZDiff(Int(obj, &DravikProp::WheelType));
}

void GetParts(Snapper* obj, ItemList* list) { DravikQ5ShelfGetParts(obj, list); }

void Init()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("DravikMain", "Dravik2D"));
    SnapperClass* klass = NewSnapperClass(kPkg, kName, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    // Class-level default, so a section that has no wheel type of its own reads 1.
    PutProp(klass, &DravikProp::WheelType, 1);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kSlotSnapped, &Snapped);
    SetStdSlot(klass, kStdRelease, &Release);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kSlotUpdateActivation, &UpdateActivation);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdGetParts, &GetParts);
}

// The article line of one end the section owns.
void EndParts(Snapper* obj, const GableInfo& g, bool left, const char* colour, ItemList* list)
{
    // The key must match the article table letter for letter, because it is the lookup text. A
    // missing code or colour is replaced by an empty string, as a null pointer must not reach the
    // %s conversions.
    char key[kDravikLookupKeySize];
    const int32_t wall = Int(obj, left ? &DravikProp::LeftIsWand : &DravikProp::RightIsWand);
    if (wall) {
        const char* code = DravikQ5GetHeightCode(obj, g.height, 1);
        if (IsDeveloperMode() && (!code || !*code)) ZR_ERROR("ASSERT", "%s", "");
        mSafeSPrintfN(key, sizeof key, "Q5 Wand%s", code ? code : "");
    } else {
        const char* code = DravikQ5GetHeightCode(obj, g.height, 0);
        // Rounds instead of truncating: 0.29 * 100 comes out just below 29 in floating point and
        // would otherwise be cut to 28.
        const int32_t dcm = RoundToInt(g.depth * 100);
        const int32_t upright =
            Int(obj, left ? &DravikProp::LeftUprightType : &DravikProp::RightUprightType);
        mSafeSPrintfN(key, sizeof key, upright == 3 ? "Q5 GableLight%sx%d%s" : "Q5 Gable%sx%d%s",
                      code ? code : "", dcm, colour ? colour : "");
    }
    DravikLookupItemArticle(obj, key, 1, list);
    // Two wheels under each gable; a wall upright hangs and stands on none.
    if (!wall) DravikAddWheelArticle(obj, Int(obj, &DravikProp::WheelType), 2, list);
}

}  // namespace

void InitDravikQ5ShelfClass() { Init(); }

Snapper* DravikQ5LiveRef(const Snapper* section) { return RefOf(section); }

void DravikQ5RefreshObj(Snapper* obj) { Refresh(obj); }

// The table of the object found by DravikGetRef0 takes precedence; the section's own table is used
// only when there is none.
void DravikQ5RoundToShelfHeight(Snapper* section, double* height)
{
    Snapper* main = section ? DravikGetRef0(section) : nullptr;
    DravikQ5RoundToHeights(height, Heights(main ? main : section));
}

double DravikQ5NearestShelfHeight(Snapper* section, double height)
{
    DravikQ5RoundToShelfHeight(section, &height);
    return height;
}

// Takes the first entry of a that is not below the height and also occurs in b, which is the
// lowest such height when a is in ascending order. From 1.5 with a = {1.2, 1.6, 2.0} and b = {1.2,
// 2.0} the result is 2.0. With no match the height is left unchanged.
void DravikQ5RaiseToCommonHeight(double* height, const fseq* a, const fseq* b)
{
    if (!height) return;
    for (double d : Table(a))
        if (d - *height > -kTol && InTable(d, b)) {
            *height = d;
            return;
        }
}

// Tells whether both ends can reach one height. With end heights 1.2 and 1.6 and tables {1.2, 2.0}
// and {1.6, 2.0}, the target 1.6 is not in the first table, but 2.0 is in both and high enough, so
// the answer is 1.
int32_t DravikQ5CanJoinEndHeights(Snap* snap, Attach* attach)
{
    Snapper* s = snap ? snap->obj : nullptr;
    Snapper* t = attach ? attach->obj : nullptr;
    if (!s || !t) return 0;
    const std::vector<double> hs = Table(Heights(s)), ht = Table(Heights(t));
    // The last entry is taken as the largest, which relies on ascending tables. An empty table
    // counts as a maximum of 0, so it fails against an end with a positive height.
    const double maxS = hs.empty() ? 0 : hs.back(), maxT = ht.empty() ? 0 : ht.back();
    const void* name = GetSnapName(snap);
    double sv = 0, tv = 0;
    if (LeftFamily(name)) {
        sv = Real(s, &DravikProp::LeftHeight);
        tv = GetSnapNamePastEdgeConnect(t, &zn::left) == s ? Real(t, &DravikProp::LeftHeight)
                                                           : Real(t, &DravikProp::RightHeight);
    } else if (RightFamily(name)) {
        sv = Real(s, &DravikProp::RightHeight);
        tv = GetSnapNamePastEdgeConnect(t, &zn::right) == s ? Real(t, &DravikProp::RightHeight)
                                                            : Real(t, &DravikProp::LeftHeight);
    } else if (DravikQ5IsDesk(t)) {
        sv = tv = std::max(Real(s, &DravikProp::LeftHeight), Real(s, &DravikProp::RightHeight));
    }
    if (sv - maxT >= kTol || tv - maxS >= kTol) return 0;
    double v = std::max(sv, tv);
    // The section's class may change the target height before it is looked up, so the table tests
    // must come after this call.
    if (auto limit = ObjSlot<void (*)(Snapper*, double*)>(s, kSlotLimitHeight)) limit(s, &v);
    if (InTable(v, Heights(s))) return 1;
    for (double d : ht)
        if (d - v > -kTol && InTable(d, Heights(s))) return 1;
    return 0;
}

int32_t DravikQ5IsWallHung(Snapper* section)
{
    if (!section) return 0;
    GableInfo l {}, r {};
    DravikGetCommonGables(section, 0, &l, &r);
    int32_t left = 0, right = 0;
    // Only the ends the section owns are passed on as candidates; one wall side among them is
    // enough to make the whole section count as wall-hung.
    DravikQ5GetWandSides(section, l.own, r.own, &left, &right);
    return left || right ? 1 : 0;
}

void DravikQ5ShelfGetParts(Snapper* obj, ItemList* list)
{
    if (!obj || !list) return;
    bool skipL = DravikQ5IsAntiGableAt(obj, 1) != 0, skipR = DravikQ5IsAntiGableAt(obj, 2) != 0;
    if (DravikQ5IsSindorWallMounting(obj)) {
        if (DravikQ5IsActiveSindorWallMounting(obj))
            skipR = true;
        else
            skipL = true;
    }
    const char* colour = ColourName(obj);
    GableInfo l {}, r {};
    DravikGetCommonGables(obj, 0, &l, &r);
    // An upright shared by two sections is listed only by the one that owns it, which keeps it
    // from being counted twice in an order.
    if (l.own && !skipL) EndParts(obj, l, true, colour, list);
    if (r.own && !skipR) EndParts(obj, r, false, colour, list);
    // The wall section's board and rail stand in for the gable it does not list: without their
    // line the section would go out unpriced and without its fittings.
    if (DravikQ5IsSindorWallMounting(obj)) Q5SindorWallMountingArticle(nullptr, obj, list);
    Snapper* ref = RefOf(obj);
    if (!ref) return;
    // The break and mend calls form a pair around the walk over the reference's members. Leaving
    // between them would keep the reference in its broken state, so the return for a missing
    // reference comes before both.
    CallSlot(ref, kSlotBreakRefObj);
    ForEachConnected(ref, 0, [&](Snapper* member) {
        if (auto parts = ObjSlot<void (*)(Snapper*, Snapper*, ItemList*)>(member, kSlotGetRefParts))
            parts(member, obj, list);
    });
    CallSlot(ref, kSlotMendRefObj);
}

void Q5ShelfDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    // Runs the handler registered for this class by its package and class name, so the class must
    // have been set up by InitDravikQ5ShelfClass.
    if (auto parent = ClassSlot<void (*)(Snapper*, Snapper*, Snap*)>(kPkg, kName, kStdDisconnected))
        parent(obj, other, snap);
    CallSlot(obj, kSlotUpdateActivation);
    if (!snap || !other) return;
    const void* name = GetSnapName(snap);
    if (name != &zn::left && name != &zn::right) return;
    const bool left = name == &zn::left;
    // The connection is already gone, so the former joint is worked out from the snap: this
    // section's left end faced the other's right end, and the reverse. Either side being a wall
    // upright calls for the joint items to be refreshed.
    const bool wall =
        left ? (Int(obj, &DravikProp::LeftIsWand) || Int(other, &DravikProp::RightIsWand))
             : (Int(obj, &DravikProp::RightIsWand) || Int(other, &DravikProp::LeftIsWand));
    if (wall)
        DravikQ5RefreshJointItems(reinterpret_cast<Snapper*>(GetProp(obj, &zp::ref)), obj,
                                  reinterpret_cast<Snapper*>(GetProp(other, &zp::ref)), other,
                                  left ? 1 : 0, 0);
}

void Q5ShelfRemoveRef(Snapper* section) { RemoveRef(kPkg, "Shelves", section); }

void Q5CornerUpdateTopDecoration(Snapper* obj, Snapper* neighbour)
{
    if (!obj || !neighbour) return;
    if (!DravikQ5IsShelf(neighbour) && !DravikQ5IsCorner1(neighbour)) return;
    // A neighbour that is not found on the left is taken to be on the right, so this should be
    // called while the two are still joined.
    const bool left = DravikQ5GetSideNeighbour(obj, 1) == neighbour;
    Snapper* deco =
        GetAttachNameConnect(obj, left ? &DravikZname::TopLeft : &DravikZname::TopRight);
    if (deco && IsFullyAlive(deco) && GetQ5Shelf25DHooks().updateNeighbourAttachPos)
        GetQ5Shelf25DHooks().updateNeighbourAttachPos(deco);
}

// ---- helpers other series reuse ----

void ReshapeRefAndNeighbours(Snapper* section)
{
    if (auto* ref = reinterpret_cast<Snapper*>(GetProp(section, &zp::ref)))
        if (IsFullyAlive(ref)) ReshapeObj(ref);
    CallSlot(section, kSlotUpdateActivation);
    DravikReshapeNeighborsRef(section);
}

void CenterLabelAtThirdWidth(Snapper* section)
{
    // The point is in the section's own coordinates: a width of 0.9 puts the label at x = 0.3 and
    // y = -0.06.
    CenterGraphNodeAt(section, MakePoint(Real(section, &zcs::width) / 3, -0.06), &gd::Text);
}

// The box centre is transformed back into the object's own coordinates before the label is placed,
// so the text stays centred on a rotated object.
void DravikQ5CenterTextInBoundBox(Snapper* obj)
{
    const RectValue box = GetObjBoundBox(obj);
    CenterGraphNodeAt(
        obj, InverseTransformObjPos(obj, MakePoint(box.x + box.width / 2, box.y + box.height / 2)),
        &gd::Text);
}

// Lends the corner a copy of the other object's heights for the lifetime of this guard and keeps
// the corner's own table aside. Without a table to lend, the corner keeps its own. The corner must
// outlive the guard.
DravikQ5LentHeights::DravikQ5LentHeights(Snapper* corner, const Snapper* other)
    : corner_(corner), own_(reinterpret_cast<fseq*>(GetPropOrNil(corner, &DravikProp::Heights)))
{
    const auto* theirs =
        other ? reinterpret_cast<const fseq*>(GetPropOrNil(other, &DravikProp::Heights)) : nullptr;
    if (theirs)
        PutProp(corner_, &DravikProp::Heights, reinterpret_cast<intptr_t>(CopyFSeq(theirs)));
}

DravikQ5LentHeights::~DravikQ5LentHeights()
{
    // The own table is put back before the copy is deleted, so the property never points to freed
    // memory. The comparison with own_ keeps the corner's table from being deleted when nothing
    // was lent.
    auto* lent = reinterpret_cast<fseq*>(GetPropOrNil(corner_, &DravikProp::Heights));
    PutProp(corner_, &DravikProp::Heights, reinterpret_cast<intptr_t>(own_));
    if (lent && lent != own_) DeleteSeq(lent);
}

void AnimateWidthTo(Snapper* section, PointValue p, double width)
{
    AnimatePos(section, p);
    PutRealProp(section, &zcs::width, width);
    ReshapeObj(section);
}

// The references should be joined in the same order as their sections. If either neighbour's
// reference is not connected to this one, whatever hangs on the two spacing snaps is disconnected
// and moved 0.5 outwards, to the left or the right, on both sides even when only one was out of
// step.
void DravikUnlinkStrayRefs(Snapper* section, const void*)
{
    Snapper* ref = RefOf(section);
    if (!ref) return;
    Snapper* leftRef = RefOf(DravikQ5GetSideNeighbour(section, 1));
    Snapper* rightRef = RefOf(DravikQ5GetSideNeighbour(section, 0));
    const bool stray = (leftRef && GetSnapNameConnect(leftRef, &zn::right) != ref) ||
                       (rightRef && GetSnapNameConnect(rightRef, &zn::left) != ref);
    if (!stray) return;
    for (EnumSym spacing : {&zn::LeftSpacing, &zn::RightSpacing}) {
        Snapper* n = GetSnapNameConnect(ref, spacing);
        if (!n) continue;
        DisconnectPair(ref, n);
        MoveConnected(n, MakePoint(spacing == &zn::LeftSpacing ? -0.5 : 0.5, 0), 0);
    }
}

// Updates the neighbours only, not the section itself. Each neighbour's activation is brought up
// to date before its reference is reshaped, and a neighbour without a live reference is logged and
// passed over.
void DravikReshapeNeighborsRef(Snapper* section)
{
    for (EnumSym side : {&zn::left, &zn::right}) {
        Snapper* n = GetSnapNamePastEdgeConnect(section, side);
        if (!n || !IsFullyAlive(n)) continue;
        CallSlot(n, kSlotUpdateActivation);
        if (Snapper* ref = RefOf(n))
            ReshapeObj(ref);
        else
            zprintf("  STRANGE: No ref on %x %s in DravikReshapeNeighborsRef\n",
                    static_cast<unsigned>(reinterpret_cast<uintptr_t>(n)),
                    static_cast<const ClassRecordHead*>(n->klass)->name);
    }
}

// Makes the same walk as DravikReshapeNeighborsRef, but sends the references a state change
// instead of a reshape and passes over a missing one without logging.
void DravikUpdateNeighborsActivation(Snapper* section)
{
    for (EnumSym side : {&zn::left, &zn::right}) {
        Snapper* n = GetSnapNamePastEdgeConnect(section, side);
        if (!n || !IsFullyAlive(n)) continue;
        CallSlot(n, kSlotUpdateActivation);
        if (Snapper* ref = RefOf(n)) CallSlot(ref, kStdUpdateStateChange);
    }
}

void SetDravikQ5UpHooks(const DravikQ5UpHooks& hooks) { gUpHooks = hooks; }

// Forwards to the installed hook. Until SetDravikQ5UpHooks has supplied one, the call does nothing
// and returns 0, so callers need no check.
int32_t DravikQ5RefreshJointItems(Snapper* ref, Snapper* section, Snapper* otherRef, Snapper* other,
                                  int32_t left, int32_t mode)
{
    return gUpHooks.refreshJointItems
               ? gUpHooks.refreshJointItems(ref, section, otherRef, other, left, mode)
               : 0;
}
