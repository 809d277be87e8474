// The gable accessory base class of the series.
#include "dravik/q5/class/snapper/gableacc.h"

#include <cmath>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/drawdata.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"
#include "std/common/classkit.h"

namespace {

// Places gable accessories on the upright lines of a section, decides which side of the gable they
// face and keeps a companion hoop with them. DoSnap first has DravikQ5GableAccSide store the side
// and the line in two file statics; the free-place search then calls the block filter and the
// position test, which read them, so that order is fixed. Connecting updates the state, rebuilds
// the section's main object and inserts the hoop, while disconnecting rebuilds again and drops the
// link to the hoop. The remaining functions derive depths, plan and 3D positions from the
// section's two gables.
constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "GableAcc";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;

// The side decided for the accessory being placed and whether the offered line is a left one;
// read by the filter and the test inside the line search that follows the decision.
int32_t gNewSide = 0;
// DravikQ5GableAccPosTest flips this for a moment while it looks from the neighbouring section and
// then puts it back.
int32_t gLeftLine = 0;

template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>(kPkg, "DravikGableAcc", slot); }

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
// Cuts the value to 32 bits, so it suits flags and codes; properties that hold an object are read
// with GetPropOrNil directly.
int32_t Word(const Snapper* obj, EnumSym symbol)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : 0;
}
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
bool IsLeftLine(const Attach* line)
{
    return DravikQ5IsLine(line, &DravikZname::LeftVert) ||
           DravikQ5IsLine(line, &DravikZname::LeftVert2);
}

// Both records are cleared first, so without a section the depths read as 0.
void Gables(Snapper* section, GableInfo* l, GableInfo* r)
{
    *l = GableInfo {};
    *r = GableInfo {};
    if (section) DravikGetCommonGables(section, 0, l, r);
}

// The Q5 2.5D section the accessory hangs on, and its main object; null when it hangs on
// anything else.
Snapper* HungSection(Snapper* acc, Snapper** main)
{
    Snapper* c = GetSnapNameConnect(acc, &zn::left);
    Snapper* m = c && DravikQ5IsShelf25DAny(c) ? DravikGetRef0(c) : nullptr;
    if (main) *main = m;
    return m ? c : nullptr;
}

Graph* ToolboxShape(Snapper* obj)
{
    // Reshaping first brings the graph up to date; the copy keeps the scale of 3.5 off the
    // object's own graph.
    ReshapeObj(obj);
    Graph* graph = CopyGraph(GetObjGraph(obj));
    if (graph) PutGraphScale(graph, 3.5);
    return graph;
}

void UpdateStateChange(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    const double g = DravikQ5GetHungGableDepth(obj), d = Real(obj, &zcs::depth);
    // Depth 0 means not hung on a Q5 section and is skipped. Neighbours are updated when the
    // accessory is deeper than its gable: 0.5 on a 0.4 gable does it, 0.4 on 0.4 does not.
    if (std::fabs(g) >= kSame && d > g && !Same(g, d)) UpdateNeighborSnapPos(obj);
    DravikQ5PutBlockSide(obj, Word(obj, &zp::IsLeft));
    DravikQ5RebuildSectionOwner(GetSnapNameConnect(obj, &zn::left));
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = DravikQ5PlacementLine(obj, p, placement);
    if (!line) return 0;
    Snapper* main = DravikGetRef0(line->obj);
    if (DravikQ5IsWallRefused(main, line, 0)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    if (main && DravikQ5StandsOnSideNeighbour(main, IsLeftLine(line) ? 1 : 0)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    PointValue q = placement->point;
    // Must run before the search below, whose filter and test read the side stored here. The side
    // is not yet written to the accessory, so a refused place leaves it facing as before.
    const int32_t left = DravikQ5GableAccSide(obj, p, line, placement->angle, q);
    if (!DravikQ5FreePlaceOnLine(obj, line, &DravikQ5GableAccBlockFilter, &DravikQ5GableAccPosTest,
                                 &q)) {
        DravikQ5Refuse(obj, p);
        DravikQ5Refuse(obj, p);
        return 0;
    }
    // An auto insert brings its side along and keeps it; in a drag the accessory turns, and its
    // block code turns with it before the reshape.
    if (!IsAutoInsert() && Word(obj, &zp::IsLeft) != left) {
        PutProp(obj, &zp::IsLeft, left);
        DravikQ5PutBlockSide(obj, left);
        DravikQ5ReshapeDragged(obj);
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

int32_t Snapped(Snapper* obj, Snap* snap, double value, Attach* attach)
{
    // An accessory that already has connections reports their number and does not reach the
    // parent's handler.
    if (const int32_t n = CountConnects(obj)) return n;
    auto parent = Parent<int32_t (*)(Snapper*, Snap*, double, Attach*)>(kSlotSnapped);
    return parent ? parent(obj, snap, value, attach) : 0;
}

void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    // Runs before the hoop is made, because the hoop copies the side and the section should be up
    // to date by then.
    CallObjSlot(obj, kStdUpdateStateChange);
    DravikQ5AutoInsertGableHoop(obj);
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    // Uses the object passed in, since the accessory's own left connection may no longer lead to
    // the section.
    DravikQ5RebuildSectionOwner(other);
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    DravikQ5ForgetGableHoop(obj);
    // Concerns an accessory that has lost its carrier but still has something else connected.
    if (!GetSnapNameConnect(obj, &zn::left) && CountConnects(obj)) UpdateNeighborSnapPos(obj);
}

// A hoop that is no longer fully alive counts as none, although the property may still point to
// it.
Snapper* HoopOf(Snapper* obj)
{
    auto* hoop = reinterpret_cast<Snapper*>(GetPropOrNil(obj, &DravikProp::GableHoop));
    return hoop && IsFullyAlive(hoop) ? hoop : nullptr;
}

int32_t StackLayer2(Snapper* obj, int32_t data)
{
    auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    const int32_t n = parent ? parent(obj, data) : data;
    Snapper* hoop = HoopOf(obj);
    if (!hoop) return n;
    const bool left = Word(obj, &zp::IsLeft) != 0;
    // The pair takes two layers, and the side decides which comes first. With n = 7, a left
    // accessory gets 7 and its hoop 8, a right one gets 8 and its hoop 7; both cases return 9.
    PutObjLayer2(left ? obj : hoop, n);
    PutObjLayer2(left ? hoop : obj, n + 1);
    return n + 2;
}

// The carrier's line the accessory hangs on, and its point in the carrier's frame.
Snapper* HungPoint(Snapper* obj, Attach** line, PointValue* q, bool second)
{
    Snapper* c = GetSnapNameConnect(obj, &zn::left);
    Attach* a = MatchingAttach(obj, &zn::left);
    if (line) *line = a;
    // Not hung: q keeps what the caller put in, while the line output has already been written.
    if (!c) return nullptr;
    const bool onSecond = second && DravikQ5IsLine(a, &DravikZname::LeftVert2);
    *q = InverseTransformObjPos(c, GetSnapGlobalPos(obj, onSecond ? &zn::left2 : &zn::left));
    return c;
}

// Not hung: 0.
double StandOn3Dz(Snapper* obj, PointValue)
{
    PointValue q {};
    Snapper* c = HungPoint(obj, nullptr, &q, true);
    if (!c || !FindAttach(c, &DravikZname::LeftVert)) return 0;
    const double y1 = GetAttachLinePos(c, &DravikZname::LeftVert).p1.y;
    // Height above a base 0.1445 below the start of the left line, less 0.004. With q.y = 1.0 and
    // y1 = 0.2 this is 1.0 - 0.0555 - 0.004 = 0.9405.
    return q.y - (y1 - 0.1445) - 0.004;
}

// Not hung: the outputs left as given.
void GetRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    Attach* a = nullptr;
    PointValue q {};
    Snapper* c = HungPoint(obj, &a, &q, false);
    if (!c || !x || !y || !z) return;
    *x = *y = *z = 0;
    const double y1 = (a ? GetAttachLinePos(c, GetAttachName(a)).p1.y : 0) - 0.1445;
    if (auto pos =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(c, kStdGetRef3DPos))
        pos(c, a, x, y, z);
    // The carrier has filled in its own position by now, so everything from here on adds to it and
    // must not assign.
    const bool left = Word(obj, &zp::IsLeft) != 0;
    int32_t s = 1;
    if (IsLeftLine(a)) {
        if (left) *x += 0.021;
    } else {
        *x += DravikGetRef0Width(c) + (left ? 0.021 : 0);
        s = 0;
    }
    *y += DravikQ5GableSetback(c, s);
    *z += q.y - y1 - 0.004;
}

}  // namespace

// Codes 1 and 2 block the accessory's own side, 4 and 5 the opposite one, and the change of side
// stays within the pair: 2 turned left becomes 1, 5 turned left becomes 4. Code 0 blocks nothing
// and 3 both sides, so neither depends on the side and both stay.
void DravikQ5PutBlockSide(Snapper* acc, int32_t left)
{
    if (!acc || !HasProp(acc, &DravikProp::BlockVerticalLines)) return;
    const int32_t code = Word(acc, &DravikProp::BlockVerticalLines);
    if (code == 0 || code == 3) return;
    const int32_t next = code == 4 || code == 5 ? (left ? 4 : 5) : (left ? 1 : 2);
    PutProp(acc, &DravikProp::BlockVerticalLines, next);
}

// Answers 0 when the accessory hangs on anything but a Q5 2.5D section; callers must take that as
// no gable, not as a depth.
double DravikQ5GetHungGableDepth(Snapper* acc)
{
    Snapper* main = nullptr;
    if (!HungSection(acc, &main)) return 0;
    GableInfo l {}, r {};
    Gables(main, &l, &r);
    return DravikQ5IsLine(MatchingAttach(acc, &zn::left), &DravikZname::RightVert) ? r.depth
                                                                                   : l.depth;
}

PointValue DravikQ5GableAccPlanPos(Snapper* acc)
{
    Snapper* main = nullptr;
    // Not hung gives the point (0, 0), which callers cannot tell from a real position by the
    // value.
    if (!HungSection(acc, &main)) return MakePoint(0, 0);
    GableInfo l {}, r {};
    Gables(main, &l, &r);
    const bool back = GetPropOrNil(main, &DravikProp::AlignBack) != 0;
    const Attach* line = MatchingAttach(acc, &zn::left);
    const double w = Real(main, &zcs::width);
    if (DravikQ5IsLine(line, &DravikZname::RightVert) ||
        DravikQ5IsLine(line, &DravikZname::RightVert2)) {
        double y = r.depth / 2 + (back ? 0 : l.depth - r.depth);
        // A gable 0.6 deep has two upright lines, 0.1085 to either side of its middle. Aligned at
        // the back, the second line lies at 0.3 + 0.1085 = 0.4085 and the first at 0.1915.
        if (Same(r.depth, 0.6))
            y += DravikQ5IsLine(line, &DravikZname::RightVert2) ? 0.10849999999999999
                                                                : -0.10849999999999999;
        return MakePoint(w / 2, y);
    }
    double y = l.depth / 2 - (back ? 0 : l.depth - r.depth);
    if (Same(l.depth, 0.6))
        y += DravikQ5IsLine(line, &DravikZname::LeftVert2) ? 0.10849999999999999
                                                           : -0.10849999999999999;
    return MakePoint(-w / 2, y);
}

void DravikQ5RebuildSectionOwner(Snapper* obj)
{
    // Takes null and foreign objects without effect, so callers can pass whatever a snap is
    // connected to.
    if (!obj || !DravikQ5IsShelf25DAny(obj)) return;
    if (Snapper* main = DravikGetRef0(obj)) DravikQ5RebuildInPlace(main);
}

void DravikQ5AutoInsertGableHoop(Snapper* acc)
{
    // An existing link ends the call, which makes repeated calls harmless, for instance on each
    // new connection.
    if (!acc || !HasProp(acc, &DravikProp::GableHoop) || !Word(acc, &DravikProp::NeedGableHoop) ||
        GetPropOrNil(acc, &DravikProp::GableHoop))
        return;
    // A hoop class not there (not built, or not linked) means no hoop.
    SnapperClass* klass = DravikQ5Class("GableHoop");
    Attach* line = MatchingAttach(acc, &zn::left);
    if (!klass || !line) return;
    Snapper* hoop = NewSnapper(klass, GetObjLayer(acc));
    Snap* s = FindSnap(hoop, &zn::left);
    if (!s) return;
    const int32_t left = Word(acc, &zp::IsLeft);
    PutProp(hoop, &zp::IsLeft, left);
    DravikQ5PutBlockSide(hoop, left);
    zprintf("AutoInsertGableHoop isLeft = %s\n", left ? "true" : "false");
    // Linked before it is inserted, so a further call for this accessory during the insertion
    // stops at the test above and makes no second hoop.
    PutObjProp(acc, &DravikProp::GableHoop, hoop);
    const PointValue at = GetSnapGlobalPos(acc, &zn::left);
    const bool blocks = HasProp(acc, &DravikProp::BlockVerticalLines);
    const intptr_t code = GetPropOrNil(acc, &DravikProp::BlockVerticalLines);
    // The hoop goes to the very place the accessory occupies. Code 0 makes
    // DravikQ5GableAccBlockFilter pass over the accessory meanwhile; the old code is put back once
    // the hoop is connected.
    if (blocks) PutProp(acc, &DravikProp::BlockVerticalLines, 0);
    // While auto insert is on, DravikQ5GableAccSide takes the side from IsLeft and not from the
    // pointer's position.
    BeginAutoInsert();
    AutoInsertAtPos(hoop, MakePoint(at.x - s->p.x, at.y - s->p.y), acc->rot);
    ConnectSnap(hoop, line->obj, s, GetAttachZGroup(line));
    ResetAutoInsert();
    if (blocks) PutProp(acc, &DravikProp::BlockVerticalLines, code);
    ReshapeObj(hoop);
}

void GableAccAfterLoad(Snapper* obj, int32_t)
{
    if (!obj || !DravikIsGableAcc(obj)) return;
    // Judged by the drawing or paste being read, whose version the sections keep until its
    // objects are in (the after-load step comes after the objects' read itself): never by a
    // version left over from an earlier read.
    if (IsLoadingObjects() && DravikSectionLoadVersion() <= 340) DravikQ5AutoInsertGableHoop(obj);
    // Runs for each loaded gable accessory, whatever the version.
    CallObjSlot(obj, kStdUpdateStateChange);
}

void DravikQ5ForgetGableHoop(Snapper* acc)
{
    Snapper* hoop =
        acc ? reinterpret_cast<Snapper*>(GetPropOrNil(acc, &DravikProp::GableHoop)) : nullptr;
    if (!hoop) return;
    // Neighbours are updated while the link still exists. Afterwards the link is cleared even for
    // a hoop that is going away; the hoop itself is not deleted here, and a later connection can
    // make a new one.
    if (IsFullyAlive(hoop)) UpdateNeighborSnapPos(hoop);
    PutObjProp(acc, &DravikProp::GableHoop, nullptr);
}

double DravikQ5GableSetback(Snapper* carrier, int32_t left)
{
    Snapper* main = carrier ? DravikGetRef0(carrier) : nullptr;
    if (!main || GetPropOrNil(main, &DravikProp::AlignBack)) return 0;
    GableInfo l {}, r {};
    Gables(main, &l, &r);
    // A section 0.6 deep with a right gable of 0.4 gives 0.2 for the right side. Aligned at the
    // back, the answer is 0 for both sides.
    return Real(main, &zcs::depth) - (left ? l.depth : r.depth);
}

int32_t DravikQ5GableAccSide(Snapper* acc, PointValue drag, Attach* line, double angle,
                             PointValue q)
{
    int32_t left = 0;
    if (IsAutoInsert()) {
        left = Word(acc, &zp::IsLeft);
    } else {
        double a = GetPointAngle(q, drag) - (line ? GetObjRot(line->obj) : 0) - angle;
        // Brings the angle into 0 up to 2 pi; the added 8 pi keeps the argument of fmod positive
        // for the negative angles that can arise. A pointer at pi/2 over a carrier turned by pi
        // gives -pi/2, which becomes 3 pi/2 and so the right side. Exactly 0 or pi counts as
        // right.
        if (a < 0 || a >= 2 * kPi) a = std::fmod(a + 8 * kPi, 2 * kPi);
        left = a > 0 && a < kPi ? 1 : 0;
    }
    gNewSide = left;
    gLeftLine = IsLeftLine(line) ? 1 : 0;
    return left;
}

int32_t DravikQ5GableAccBlockFilter(Snapper* item)
{
    if (!item) return 0;
    // An ordinary vertical accessory blocks when the new side matches the line, left on a left
    // line or right on a right one; on the other side of the gable it is no obstacle.
    if (!DravikIsGableAcc(item)) return gNewSide == gLeftLine && DravikIsVerticalAcc(item) ? 1 : 0;
    // Without a block code, a gable accessory blocks the side it faces itself.
    if (!HasProp(item, &DravikProp::BlockVerticalLines))
        return Word(item, &zp::IsLeft) == gNewSide ? 1 : 0;
    switch (Word(item, &DravikProp::BlockVerticalLines)) {
    case 0:
        return 0;
    case 1:
    case 5:
        return gNewSide ? 1 : 0;
    case 2:
    case 4:
        return gNewSide ? 0 : 1;
    default:
        return 1;
    }
}

int32_t DravikQ5GableAccPosTest(Snapper* acc, Attach* line, double x, double y)
{
    Snapper* c = line ? line->obj : nullptr;
    if (!c) return 0;
    Snapper* nL = GetSnapNameConnect(c, &zn::left);
    Snapper* nR = GetSnapNameConnect(c, &zn::right);
    int32_t blocked = 0, moved = 0;
    const PointValue p = MakePoint(x, y);
    // The same upright seen from the neighbouring section, its sides mirrored.
    if (nL && gLeftLine) {
        // The left upright of this section is the right one of its left neighbour, so the filter
        // has to see a right line during this test. The flag is restored straight after, as the
        // search goes on with the original line.
        gLeftLine = 0;
        if (Attach* far = FindAttach(nL, &DravikZname::RightVert))
            TestAttachPos(acc, far, p, &DravikQ5GableAccBlockFilter, 4, 0, &blocked, &moved);
        gLeftLine = 1;
    } else if (nR && !gLeftLine) {
        gLeftLine = 1;
        if (Attach* far = FindAttach(nR, &DravikZname::LeftVert))
            TestAttachPos(acc, far, p, &DravikQ5GableAccBlockFilter, 4, 0, &blocked, &moved);
        gLeftLine = 0;
    }
    // With no neighbour on that side blocked is still 0, and the upright's own rule decides alone.
    return !blocked && DravikQ5IsUprightPosAllowed(acc, p, line) ? 1 : 0;
}

void InitGableAccClass()
{
    SnapperClass* klass = DravikQ5NewAccClass(kName, "DravikMain", "DravikGableAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kSlotSnapped, &Snapped);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayer2);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    // The defaults belong together: a left accessory with code 1 blocks the left side. Changing
    // one without the other would make new accessories block the wrong side until the next state
    // change.
    PutProp(klass, &zp::IsLeft, 1);
    PutProp(klass, &DravikProp::BlockVerticalLines, 1);
    PutProp(klass, &DravikProp::NeedGableHoop, 1);
    PutProp(klass, &DravikProp::GableHoop, 0);
    // Once in the table, however often the class is made again.
    PutAfterLoadHook(&GableAccAfterLoad);
}
