// The wall-rail accessory holder of the series and its upkeep.
#include "dravik/q5/class/snapper/wandholder.h"

#include <cmath>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/gables.h"
#include "dravik/main/q5hooks.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "dravik/q5/railpic.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Keeps the brackets under accessories in step with those accessories on sections that hang on the
// wall rail. Insertion finds the rail ends of a section, looks for a bracket already at that
// height on the gable's line or the neighbour's facing line, and otherwise creates, places and
// connects one. Removal first gathers the brackets near the accessory's height, then lets the
// support check drop those that nothing rests on. The placement test shares its point and reach
// with its filter through two file variables, which must be set before each test. Heights pass
// between a line and its facing line as offsets from each line's first point.
ZR_SOURCE_NAME("dravik/q5/wandacc/holder");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "WandAccHolder";
constexpr double kPi = 3.141592653589793;
// Absorbs rounding only: heights or depths that differ by more than this count as different places
// or different reaches.
constexpr double kSame = 1e-10;
constexpr double kWidth = 0.021;
constexpr double kDepth = 0.383;

bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
// A null object reads as 0, so callers can pass a lookup result straight in.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
int32_t Word(const Snapper* obj, EnumSym symbol)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : 0;
}

// Fetches a slot from the class the holder is registered on, so that an override here can hand on
// to it. The slot may be absent, and callers test the result before calling it.
template <class Fn> Fn MainSlot(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "DravikVerticalAcc", slot);
}
// Reaches the series' own VerticalAcc, which is not the class the holder is registered on; its
// behaviour has to be asked for explicitly.
template <class Fn> Fn SeriesSlot(int32_t slot) { return ClassSlot<Fn>(kPkg, "VerticalAcc", slot); }

int32_t HolderFilter(Snapper* obj) { return IsWandAccHolder(obj); }

bool IsCarrierSection(Snapper* section)
{
    return section && (DravikQ5IsShelf25DAny(section) || DravikQ5IsShelfCorner25DExact(section));
}

// The first point's y of a line, or of none 0 (a missing line skips its search anyway).
double FirstY(const Attach* line) { return line ? GetAttachLineGlobal(line).p1.y : 0; }

Attach* Facing(Snapper* section, EnumSym name)
{
    // The call needs this output, but the side is of no interest here; only the line is returned.
    int32_t sameSide = 0;
    return section ? DravikGetNeighbourGableAttach(section, name, &sameSide) : nullptr;
}

// Every item of the line that the filter keeps, the cached list cleared first.
template <class Fn> void ForItems(Attach* line, UpDownFilter filter, Fn fn)
{
    if (!line || !line->obj) return;
    InvalidateUpDown(line->obj, GetAttachName(line));
    pseq* items = GetUpDownItems(line->obj, line, filter);
    // The count is taken once before the first callback, so fn should not add or remove items on
    // the line. Code that removes holders collects them first and acts after the walk.
    for (int32_t i = 0, n = items ? CountSeq(items) : 0; i < n; ++i) {
        auto* item = static_cast<UpDownItem*>(GetPSeq(items, i));
        if (item && item->snapper && !item->temporary) fn(item);
    }
}

// Only y decides the match; pointY is just written to the trace line next to each item's height.
bool HasHolderAt(Attach* line, double y, double pointY)
{
    bool found = false;
    ForItems(line, &HolderFilter, [&](UpDownItem* item) {
        zprintf("  s->p.y = %g  point.y = %g\n", item->y, pointY);
        if (Same(item->y, y)) found = true;
    });
    return found;
}

// The snap of the holder on the line at the point: placed there directly and connected in the
// line's group. (The window's cursor object is the accessory being dropped at this moment; an
// insertion through it would take the cursor from the user's drop.)
Snapper* NewWandAccHolderAt(Snapper* acc, PointValue point, double depth, Attach* line,
                            int32_t left, int32_t real)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, kName));
    if (!klass || !line || !line->obj) return nullptr;
    Snapper* holder = NewSnapper(klass, 4);
    // These properties must be set before ReshapeObj, because the holder's graph is built from its
    // depth and IsReal.
    PutRealProp(holder, &zcs::depth, depth);
    PutProp(holder, &zp::IsLeft, left);
    PutProp(holder, &DravikProp::IsReal, real);
    ReshapeObj(holder);
    Snap* snap = FindSnap(holder, &zn::left);
    Snapper* section = line->obj;
    // Turns the holder so that its snap faces against the line: line angle in the world plus half
    // a turn, less the snap's own angle. With the section at 0, the line at pi/2 and the snap at
    // pi/2, the holder gets pi.
    const double rot = NormaliseAttachAngle(section->rot + GetAttachLineAngle(line) + kPi -
                                            (snap ? snap->rot : 0));
    SetObjPos(holder, point.x, point.y);
    SetObjRot(holder, rot);
    AutoInsertAtPos(holder, point, rot);
    if (snap) {
        ConnectSnap(holder, section, snap, GetAttachZGroup(line));
        // The connected slot is called by hand after ConnectSnap. It works out whether the section
        // is a corner and draws the holder again, so it has to run once the connection exists.
        if (auto connected = ObjSlot<void (*)(Snapper*, Snapper*)>(holder, kStdConnected))
            connected(holder, section);
    }
    // The line's cached item list predates the new holder.
    InvalidateUpDown(section, GetAttachName(line));
    (void)acc;
    return holder;
}

// The neighbour draws the holders of the line on its own gable picture only where its facing
// line starts elsewhere (sections of other depths); on one shared line the holder shows itself.
bool DrawsFacingHolders(const Attach* line, const Attach* facing)
{
    if (!line || !facing || !facing->obj) return false;
    const PointValue a = GetAttachLineGlobal(line).p1, b = GetAttachLineGlobal(facing).p1;
    return !Same(a.x, b.x) || !Same(a.y, b.y);
}

// What carries a holder: anything on a line but another holder and the plain base class.
int32_t IsHeldAccessory(Snapper* obj)
{
    if (!obj || IsWandAccHolder(obj)) return 0;
    return DravikIsNotBasicClass(obj);
}

// The band of 0.061 around an item's place (shifted by off) holds the holder at y.
bool InBand(double y, double itemY, double off)
{
    // The lower bound is included, the upper one is not: an item at 1.0 with off 0 holds a holder
    // from 0.9695 up to, but not at, 1.0305.
    return itemY - 0.0305 + off <= y && y < itemY + 0.0305 + off;
}

// Here off moves items of a facing line into the holder's heights. If the holder's line starts at
// 2.0 and the facing one at 0.5, off is 1.5 and an item at 1.2 is compared as if at 2.7.
bool Carried(Attach* line, double y, double off, bool cabinetTests)
{
    bool held = false;
    ForItems(line, &IsHeldAccessory, [&](UpDownItem* item) {
        if (held) return;
        // A cabinet can hold a bracket at either of its edges. With y 1.0 and height 0.5 it holds
        // one at exactly 1.0 or from 1.4695 to just under 1.5305; the ordinary band below is tried
        // as well.
        if (cabinetTests && DravikQ5IsCabinet(item->snapper)) {
            const double top = Real(item->snapper, &zcs::height) + item->y;
            if (Same(y, item->y) || (top - 0.0305 <= y && y < top + 0.0305)) held = true;
        }
        if (InBand(y, item->y, off)) held = true;
    });
    return held;
}

// ---- Shapes ----

Graph* HolderGraph(Snapper* holder)
{
    Graph* g = NewGraph();
    const double w = holder ? GetRealProp(holder, &zcs::width) : kWidth;
    const double d = holder ? GetRealProp(holder, &zcs::depth) : kDepth;
    const int32_t real = holder ? Word(holder, &DravikProp::IsReal) : 1;
    const int32_t corner = Word(holder, &DravikProp::IsCorner);
    // The side matters only for a corner bracket, which is turned by 45 degrees one way or the
    // other; a straight one is drawn the same at both ends.
    const int32_t left = corner ? Word(holder, &zp::IsLeft) : 0;
    const double angle = !corner ? 0 : left ? -45 : 45;
    PointValue at = MakePoint(0, 0);
    if (corner) {
        // Only a connected corner holder has a section to take the point from; until then the
        // shape stays at the origin.
        Snapper* section = GetSnapNameConnect(holder, &zn::left);
        if (const Attach* a =
                section ? FindAttach(section, left ? &zn::left2 : &zn::right2) : nullptr)
            at = GetAttachPointPos(a);
    }
    AppendGraph(g, MakeWandHolderShape(at.x, at.y, w, d, angle, left, real));
    return g;
}

// The point on top of the arm near its tip for the class reach, where a stacked object sits.
Attach* HolderAttaches(Attach* list, Snapper* holder)
{
    if (list) BeginAttachReshape(list);
    const double w = holder ? GetRealProp(holder, &zcs::width) : kWidth;
    // The point lies at 0.3815 out from the wall. The arm's slope is extended to there, past
    // 0.376, so the height comes out at about 0.0236, a little under the 0.025 it has at 0.376.
    // All of this is constant: a holder's own depth does not move the point.
    const double yt = 0.392 - 3 * 0.0035;
    const double zt = 0.1215 - (0.1215 - 0.025) * yt / 0.376;
    const PointValue p = DravikQ5Projected(w / 2, yt, zt);
    Attach* right = AttachPointXY(nullptr, &zn::right, p.x, p.y, nullptr);
    AttachAngleXY(right, p.x, p.y, kPi / 2, nullptr);
    if (list) {
        EndAttachReshape();
        return list;
    }
    return right;
}

// Snaps and attaches are updated in the lists the object already has, and the returned pointers
// are not stored. The bounding box is dropped last because the new graphs may change it.
void Reshape(Snapper* holder)
{
    PutObjGraphs(holder, HolderGraph(holder), MakeEmptyGraph());
    MakeWandAccHolderSnaps(holder->snap, 1);
    HolderAttaches(holder->attach, holder);
    InvalidateBoundBox(holder);
}

// ---- Slots ----

void Connected(Snapper* holder, Snapper* other)
{
    // Must come before ReshapeObj, since the graph reads IsCorner to choose angle and origin.
    PutProp(holder, &DravikProp::IsCorner, DravikQ5IsShelfCorner25D(other));
    ReshapeObj(holder);
    if (auto parent = MainSlot<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(holder, other);
}

int32_t DoSnap(Snapper* holder, PointValue p, const SnapAngle* placement)
{
    // A holder is placed only on a line; a drop without a target attach is refused and answers 0.
    if (!placement || !placement->attach) {
        DravikQ5Refuse(holder, p);
        return 0;
    }
    return SnapToAttach(holder, placement->snap, placement->attach, placement->angle,
                        placement->point);
}

// Numbers the object on the arm first, then the holder, then lets the base class go on. Starting
// at 5 with an object resting on it, the object gets 5, the holder 6 and the base class continues
// from 7; with none, the holder gets 5 and the base class 6.
int32_t StackLayer2(Snapper* holder, int32_t n)
{
    if (Snapper* on = GetAttachNameConnect(holder, &zn::right)) {
        PutObjLayer2(on, n);
        ++n;
    }
    PutObjLayer2(holder, n);
    auto parent = MainSlot<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    return parent ? parent(holder, n + 1) : n + 2;
}

double StandOn3Dz(Snapper* holder, PointValue p)
{
    auto series = SeriesSlot<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
    return series ? series(holder, p) : 0;
}

// Not on a section: the outputs left as given.
void Ref3DPos(Snapper* holder, Attach* asking, double* x, double* y, double* z)
{
    Snapper* section = GetSnapNameConnect(holder, &zn::left);
    if (!section || !x || !y || !z) return;
    // The series works on copies, because only its y is passed on. The x comes from the snap's
    // place in the section's own coordinates plus half the bracket width, 0.0105, and z is always
    // 0.
    double x0 = *x, y0 = *y, z0 = *z;
    if (auto series =
            SeriesSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(kStdGetRef3DPos))
        series(holder, asking, &x0, &y0, &z0);
    const PointValue local =
        InverseTransformObjPos(section, TransformObjPos(holder, GetSnapPos(holder, &zn::left)));
    *x = local.x + kWidth / 2;
    *y = y0;
    *z = 0;
}

void RefParts(Snapper* holder, Snapper* listed, ItemList* list)
{
    char key[kDravikLookupKeySize];
    // The reach is rounded to whole centimetres for the lookup key: 0.383 gives 38.3, plus 0.5 and
    // floored 38, so "Q5 WandHolder38". A reach of 0.6 gives 60.
    mSafeSPrintfN(key, sizeof key, "Q5 WandHolder%d",
                  static_cast<int>(std::floor(Real(holder, &zcs::depth) * 100 + 0.5)));
    DravikQ5AddArticle(holder, listed, key, list);
}

// The bracket's back plate with its hook, the arm sloping up to the tip and the lip there, in
// chrome; x across the gable, y out from the wall, z up from the accessory's rest.
intptr_t Get3D(Snapper* holder, int32_t)
{
    const double w = Real(holder, &zcs::width), d = Real(holder, &zcs::depth);
    // The back plate's hook and the lip are each 0.007 thick, so a depth of 0.014 or less leaves
    // no room for an arm between them and yields no body.
    if (!(w > 0) || !(d > 0.014)) return 0;
    double rot = 0;
    const Point3Value origin = DravikQ5HungOrigin(holder, &rot);
    const double x = -w / 2;
    // At depth 0.383 the arm runs 0.376 outwards and rises 0.0951, from -0.1138 to -0.0187, where
    // it meets the lip that spans -0.025 to 0.025.
    return DravikQ5Body3D(
        {{{DravikQ5AxisBlock(x, -0.007, -0.1215, w, 0.007, 0.1145),
           DravikQ5AxisBlock(x, 0, -0.007, w, 0.007, 0.032),
           Q5Block3D {{x, 0, -0.1138}, {w, 0, 0}, {0, d - 0.007, 0.1138 - 0.0187}, {0, 0, -0.0077}},
           DravikQ5AxisBlock(x, d - 0.007, -0.025, w, 0.007, 0.05)},
          "Chrome"}},
        origin, rot);
}

}  // namespace

int32_t IsWandAccHolder(Snapper* obj) { return obj ? DravikQ5IsA(obj, kName) : 0; }

Snap* MakeWandAccHolderSnaps(Snap* list, int32_t withGroup)
{
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    Snap* left = NewSnap(kPkg, klass, nullptr, DravikQ5Projected(0, 0, 0), kPi / 2,
                         &DravikSnap::Q5ShelfLineV, &zn::left);
    // Adding types to the one snap lets it match several kinds of line, with no separate snap for
    // each.
    AddSnapType1(left, &DravikSnap::Q5ShelfLineVR);
    AddSnapType1(left, &DravikSnap::Q5CornerLineV);
    AddSnapType1(left, &DravikSnap::Q5WandHolderR);
    if (withGroup) PutSnapZGroup(left, &zg::left);
    PutSnapActive(left, 0);
    DravikQ5RestProjection();
    return list ? list : left;
}

void GetAccEndDepths(Snapper* acc, double* left, double* right)
{
    const double d = Real(acc, &zcs::depth);
    double l = d, r = d;
    // Only this class tapers; others have the same reach at both ends. A left one at depth 0.383
    // ends up with 0.383 on the left and 0.6 on the right. Either output pointer may be null.
    if (DravikQ5IsExactly(acc, "FlexShelf")) {
        l = Same(d, 0.383) ? 0.6 : 0.383;
        r = Same(d, 0.383) ? 0.383 : 0.25;
        if (Word(acc, &zp::IsLeft)) std::swap(l, r);
    }
    if (left) *left = l;
    if (right) *right = r;
}

// Each end is handled on its own, so an accessory can get two brackets, one or none. Calling it
// again at the same height adds nothing, because the brackets already there are found first.
void InsertWandAccHolders(Snapper* acc, Snapper* section, PointValue left, PointValue right)
{
    if (!acc || !IsCarrierSection(section)) return;
    Snapper* main = DravikGetRef0(section);
    if (!main) return;
    GableInfo l {}, r {};
    DravikGetCommonGables(main, 0, &l, &r);
    Attach* leftLine = FindAttach(section, &DravikZname::LeftVert);
    // The height above or below the line's start, used to find the matching place on a facing
    // line. A point at 1.7 on a line starting at 0.5 gives 1.2, so on a facing line starting at
    // 0.8 the search is at 2.0.
    const double dy = left.y - FirstY(leftLine);
    int32_t onL = 0, onR = 0;
    DravikQ5GetWandSides(main, l.own, r.own, &onL, &onR);
    double dL = 0, dR = 0;
    GetAccEndDepths(acc, &dL, &dR);
    struct End {
        int32_t onRail;
        EnumSym name;
        PointValue point;
        double depth;
        int32_t left;
        const GableInfo* rec;
    } const ends[] = {{onL, &DravikZname::LeftVert, left, dL, 1, &l},
                      {onR, &DravikZname::RightVert, right, dR, 0, &r}};
    for (const End& e : ends) {
        if (!e.onRail) continue;
        Attach* line = FindAttach(section, e.name);
        if (!line) continue;
        Attach* facing = Facing(section, e.name);
        bool found = HasHolderAt(line, e.point.y, e.point.y);
        if (!found && facing) found = HasHolderAt(facing, FirstY(facing) + dy, e.point.y);
        if (found) continue;
        // The holder counts as real only where the gable record's draw and own values agree.
        NewWandAccHolderAt(acc, e.point, e.depth, line, e.left, e.rec->draw == e.rec->own ? 1 : 0);
        // The neighbour shows this holder in its own picture, so it must be drawn again now.
        if (DrawsFacingHolders(line, facing)) ReshapeObj(facing->obj);
    }
}

void RemoveWandAccHolders(Snapper* acc, Snapper* section, Snap*)
{
    if (!acc || !IsCarrierSection(section)) return;
    const double y = acc->p.y;
    Attach* leftLine = FindAttach(section, &DravikZname::LeftVert);
    Attach* rightLine = FindAttach(section, &DravikZname::RightVert);
    const double dy = y - FirstY(leftLine);
    // The window is wide because it only preselects; the support check makes the decision. Since
    // up is subtracted from the height, smaller y is higher. With UpThick 0.02 and DownThick 0.03,
    // a height of 1.0 covers 0.88 to 1.22, both ends excluded.
    const double up = Real(acc, &zcs::UpThick) + 0.1, down = Real(acc, &zcs::DownThick) + 0.19;
    std::vector<Snapper*> holders;
    auto gather = [&](Attach* line, double h) {
        ForItems(line, &HolderFilter, [&](UpDownItem* item) {
            if (!(h - up < item->y && item->y < h + down)) return;
            // One holder can turn up on more than one of the lines walked, and it should be
            // checked once.
            for (Snapper* s : holders)
                if (s == item->snapper) return;
            holders.push_back(item->snapper);
        });
    };
    Attach* facingL = Facing(section, &DravikZname::LeftVert);
    Attach* facingR = Facing(section, &DravikZname::RightVert);
    gather(leftLine, y);
    gather(rightLine, y);
    if (facingL) gather(facingL, FirstY(facingL) + dy);
    if (facingR) gather(facingR, FirstY(facingR) + dy);
    // Runs after all lines are walked, since a check may remove a holder and so change the item
    // lists. The accessory must already be off its line, or it would still count as support.
    for (Snapper* h : holders) CheckWandAccHolderSupport(h);
    // Neighbours are told once, after all brackets are settled, and only if still alive.
    for (Attach* f : {facingL, facingR})
        if (f && f->obj && IsFullyAlive(f->obj)) CallObjSlot(f->obj, kStdUpdateStateChange);
}

// Also answers 0, without removing anything, for a null or dying holder and for one that is not
// connected to a line.
int32_t CheckWandAccHolderSupport(Snapper* holder)
{
    if (!holder || !IsFullyAlive(holder)) return 0;
    Attach* line = MatchingAttach(holder, &zn::left);
    if (!line || !line->obj) return 0;
    Snapper* section = line->obj;
    const double y = holder->p.y;
    Attach* facing = Facing(section, GetAttachName(line));
    // The facing line is asked first, with its items shifted by the difference between the two
    // line starts. An accessory on either side of the gable is enough to keep the bracket.
    bool held = facing && Carried(facing, y, FirstY(line) - FirstY(facing), true);
    if (!held) held = Carried(line, y, 0, true);
    if (held) return 1;
    // No accessory rests on it any more: the bracket goes, and the neighbour that drew it on its
    // shared gable draws again.
    PutInDeadpool(holder, 1);
    // The line belongs to the section and outlives the holder, so it can still be used here to
    // clear the list that contained it.
    InvalidateUpDown(section, GetAttachName(line));
    if (DrawsFacingHolders(line, facing) && IsFullyAlive(facing->obj))
        DravikQ5RebuildInPlace(facing->obj);
    return 0;
}

namespace {

// The place and reach under test, for the filter.
PointValue gTestPoint {};
double gTestDepth = 0;

int32_t BlockFilter(Snapper* item)
{
    if (!IsWandAccHolder(item)) return DravikQ5IsA(item, "WandLineBlock");
    // A bracket at the same height with the same reach is no obstacle, because two accessories can
    // share it. A bracket that differs in either is kept as an obstacle.
    return !Same(item->p.y, gTestPoint.y) || !Same(Real(item, &zcs::depth), gTestDepth) ? 1 : 0;
}

bool TestedBlocked(Snapper* acc, Attach* line, PointValue point)
{
    if (!line) return false;
    gTestPoint = point;
    int32_t blocked = 0, moved = 0;
    TestAttachPosWithExtents(acc, line, point, &BlockFilter, 4, 0, kWandHolderUpThick,
                             kWandHolderDownThick, &blocked, &moved);
    // A place that is free only after shifting counts as blocked too, since the bracket has to sit
    // at the accessory's height.
    return blocked || moved;
}

}  // namespace

int32_t IsWandHolderBlocked(Snapper* acc, Attach* line, PointValue point, int32_t leftOnRail,
                            int32_t rightOnRail)
{
    if (!acc || !line || !line->obj) return 0;
    Snapper* section = line->obj;
    // Taken from whichever line the caller passes, then added to the start of each line tested
    // below.
    const double dy = point.y - FirstY(line);
    double dL = 0, dR = 0;
    GetAccEndDepths(acc, &dL, &dR);
    bool blocked = false;
    if (leftOnRail) {
        gTestDepth = dL;
        // The section's own left line is checked through its connected holders, for height and
        // reach only. With a reach of 0.6 wanted, a bracket of 0.383 at the same height blocks;
        // one of 0.6 does not.
        for (Connect* c = GetObjConnects(section); c && !blocked; c = c->next) {
            Snapper* h = GetConnectObj(c);
            if (!IsWandAccHolder(h) ||
                MatchingAttach(h, &zn::left) != FindAttach(section, &DravikZname::LeftVert))
                continue;
            if (Same(point.y, h->p.y) && !Same(dL, Real(h, &zcs::depth))) blocked = true;
        }
        if (Attach* f = blocked ? nullptr : Facing(section, &DravikZname::LeftVert)) {
            const LineValue fl = GetAttachLineGlobal(f);
            blocked = TestedBlocked(acc, f, MakePoint(fl.p1.x, fl.p1.y + dy));
        }
    }
    if (rightOnRail && !blocked) {
        // Must be set before the tests below, as the right end of a tapering shelf has a different
        // reach from the left.
        gTestDepth = dR;
        if (Attach* r = FindAttach(section, &DravikZname::RightVert)) {
            const LineValue rl = GetAttachLineGlobal(r);
            blocked = TestedBlocked(acc, r, MakePoint(rl.p1.x, rl.p1.y + dy));
        }
        if (Attach* f = blocked ? nullptr : Facing(section, &DravikZname::RightVert)) {
            const LineValue fl = GetAttachLineGlobal(f);
            blocked = TestedBlocked(acc, f, MakePoint(fl.p1.x, fl.p1.y + dy));
        }
    }
    return blocked ? 1 : 0;
}

// Registers the class with its slots, default properties, graphs and snaps. If the class cannot be
// made, nothing is registered.
void InitWandAccHolderClass()
{
    SnapperClass* klass = DravikQ5NewAccClass(kName, "DravikMain", "DravikVerticalAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayer2);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdGetRef3DPos, &Ref3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &RefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // These defaults are the sizes HolderGraph uses without a holder, so the class picture and a
    // fresh object agree. Depth is overwritten for each bracket made at a rail end.
    PutRealProp(klass, &zcs::depth, kDepth);
    PutRealProp(klass, &zcs::width, kWidth);
    PutProp(klass, &DravikProp::IsReal, 1);
    // The same extents are passed to the placement test, so the room tested for a bracket equals
    // the room it takes once placed.
    PutRealProp(klass, &zcs::UpThick, kWandHolderUpThick);
    PutRealProp(klass, &zcs::DownThick, kWandHolderDownThick);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutClassGraphs(klass, HolderGraph(nullptr), MakeEmptyGraph());
    PutClassSnaps(klass, MakeWandAccHolderSnaps(nullptr, 1), 0.9, HolderAttaches(nullptr, nullptr));
}
