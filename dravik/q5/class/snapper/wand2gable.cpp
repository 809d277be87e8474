// The rail-to-gable piece and the wall line block of the series.
#include "dravik/q5/class/snapper/wand2gable.h"

#include <cmath>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/acchooks.h"
#include "dravik/q5/class/snapper/shelf25d.h"
#include "dravik/q5/class/snapper/shelf2d.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/wandholder.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/corner25dpic.h"
#include "dravik/q5/railpic.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"
#include "std/common/classkit.h"

// Switches one end of a section between a standing gable and the wall rail, and keeps what hangs
// on that end in step. PieceDoSnap checks the end and stores its side, size and coming state on
// the dragged piece; PieceConnected reads these back, writes them to the section and to a
// neighbour sharing the gable, corrects the heights and refreshes the accessories through
// RefreshWandGable. An end that goes to the rail also gets an invisible line block. Plan sections
// hold the flags and heights, while their 2.5D twins hold the lines and accessories, so most steps
// need both objects.
ZR_SOURCE_NAME("dravik/q5/wandacc/wand2gable");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kPiece[] = "Wand2Gable";
constexpr const char kBlock[] = "WandLineBlock";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
constexpr int32_t kSlotLimitHeight = 61;

// Whether the item filter of a gable refresh keeps line blocks.
int32_t gWithLineBlocks = 0;
// Handed to ZrDoError by address; once it is nonzero the wrong-section report is skipped.
int32_t gWrongSectionReported = 0;

bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
int32_t Word(const Snapper* obj, EnumSym symbol)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : 0;
}
// Goes from a plan section to its 2.5D twin; DravikGetRef0 is used for the way back.
Snapper* Twin(const Snapper* plan)
{
    return plan ? reinterpret_cast<Snapper*>(GetPropOrNil(plan, &zp::ref)) : nullptr;
}
EnumSym Vert(int32_t left) { return left ? &DravikZname::LeftVert : &DravikZname::RightVert; }
EnumSym WallFlag(int32_t left) { return left ? &DravikProp::LeftIsWand : &DravikProp::RightIsWand; }

bool IsSectionKind(const Snapper* obj) { return DravikQ5IsShelf(obj) || DravikQ5IsCorner1(obj); }

// ---- The piece ----

Graph* PieceGraph(Snapper* piece)
{
    // Without a piece the values are those of the class defaults: a standing left gable, 0.383
    // deep and 1.17 high. Keep them equal to the properties set in InitWand2GableClass.
    Graph* g = NewGraph();
    const rgb black = MakeRgb(0, 0, 0);
    const double depth = piece ? GetRealProp(piece, &zcs::depth) : 0.383;
    const double height = piece ? GetRealProp(piece, &zcs::height) : 1.17;
    // RightIsWand on the piece means "show the rail form" for either end; the side is kept apart
    // in IsLeft.
    const int32_t rail = Word(piece, &DravikProp::RightIsWand);
    const int32_t corner = Word(piece, &DravikProp::IsCorner);
    const int32_t left = piece ? Word(piece, &zp::IsLeft) : 1;
    if (rail && corner)
        AppendGraph(g, Q5Shelf25DCornerWandGraph(0, 0, height, left, black, 0));
    else if (rail)
        AppendGraph(g, Q5Shelf25DWandGraph(0, depth / 2, height, 0, black, 0));
    else if (corner)
        AppendGraph(g, Q5Shelf25DCornerGableGraph(0, 0, 0.383, height, left, black, 0, 0));
    else
        AppendGraph(g, Q5Shelf25DGableGraph(0, depth / 2, depth, height, 0, black, 0, 0, 0));
    return g;
}

Snap* PieceSnaps(Snap* list)
{
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    // The piece has this one snap, with a type and a Z group of its own, so that it meets the
    // matching attaches at section ends and not the accessory lines.
    Snap* s = NewSnap(kPkg, klass, nullptr, DravikQ5Projected(0, 0, 0), 3 * kPi / 2,
                      &DravikSnap::Q5Wand2Gable, &zn::none);
    PutSnapZGroup(s, &DravikZgroup::Wand2Gable);
    DravikQ5RestProjection();
    return list ? list : s;
}

void ReshapePiece(Snapper* piece)
{
    PutObjGraphs(piece, PieceGraph(piece), MakeEmptyGraph());
    PieceSnaps(piece->snap);
    InvalidateBoundBox(piece);
}

// A rail gable, the turn arrows and a standing gable beside it.
Graph* PieceToolboxShape(Snapper*)
{
    Graph* g = NewGraph();
    const rgb black = MakeRgb(0, 0, 0);
    AppendGraph(g, Q5Shelf25DWandGraph(0, 0.383 / 2, 1.17, 0, black, 1));
    const double w = 1.5, h = 1.17;
    // The circle has its centre at (0.75, -0.585) and radius 0.375. The strokes start at x 0.375
    // and 1.125, its leftmost and rightmost points, and form the two arrow heads; a change of w or
    // h needs new stroke numbers.
    AddGCircle(g, w / 2, -h / 2, w / 4, &gd::None);
    const double strokes[4][4] = {{0.375, -0.585, 0.28125, -0.3975},
                                  {0.375, -0.585, 0.5625, -0.45375},
                                  {1.125, -0.585, 0.9375, -0.71625},
                                  {1.125, -0.585, 1.21875, -0.7725}};
    for (const auto& s : strokes)
        SetGraphLineWidth(AddGVector(g, s[0], s[1], s[2], s[3], &gd::None), 18);
    Graph* standing = AddSubGraphScaled(g, w, 0, 0, 1, &gd::None);
    AppendGraph(standing, Q5Shelf25DGableGraph(0, 0.383 / 2, 0.383, h, 0, black, 1, 0, 0));
    return g;
}

int32_t PieceDoSnap(Snapper* piece, PointValue p, const SnapAngle* placement)
{
    Attach* at = placement ? placement->attach : nullptr;
    // The drop target belongs to the 2.5D twin; flags and gables are read from the plan section
    // behind it. A target without one is refused.
    Snapper* main = at && at->obj ? DravikGetRef0(at->obj) : nullptr;
    if (!main) {
        DravikQ5Refuse(piece, p);
        return 0;
    }
    GableInfo l {}, r {};
    DravikGetCommonGables(main, 0, &l, &r);
    // The attach name left2 marks the left end; any other name is taken as the right end.
    const int32_t left = GetAttachName(at) == &zn::left2 ? 1 : 0;
    const Attach* end = MatchingAttach(main, left ? &zn::left : &zn::right);
    // Three cases are refused: the end is joined to an object that has no twin, the section is
    // within a desk, or the neighbour owns the shared gable. In the last case the switch has to be
    // made from the neighbour.
    if ((end && end->obj && !GetPropOrNil(end->obj, &zp::ref)) || DravikQ5IsWithinDesk(main) ||
        DravikQ5GableOwnedByNeighbour(main, left)) {
        DravikQ5Refuse(piece, p);
        return 0;
    }
    int32_t onL = 0, onR = 0;
    DravikQ5GetWandSides(main, l.own, r.own, &onL, &onR);
    const GableInfo& rec = left ? l : r;
    const int32_t rail = left ? onL : onR;
    bool changed = false;
    // Each property is written only when it differs, so that moving the piece along the same end
    // does not rebuild its picture every time.
    if (Word(piece, &zp::IsLeft) != left) {
        PutProp(piece, &zp::IsLeft, left);
        changed = true;
    }
    if (!Same(Real(piece, &zcs::height), rec.height)) {
        PutRealProp(piece, &zcs::height, rec.height);
        changed = true;
    }
    if (!Same(Real(piece, &zcs::depth), rec.depth)) {
        PutRealProp(piece, &zcs::depth, rec.depth);
        changed = true;
    }
    // The piece shows what the end would become.
    if (Word(piece, &DravikProp::RightIsWand) != (rail ? 0 : 1)) {
        // The stored state is the opposite of the present one. On an end that is on the rail now,
        // rail is 1, so the piece gets 0 and shows a standing gable; PieceConnected later writes
        // that 0 to the section.
        PutProp(piece, &DravikProp::RightIsWand, rail ? 0 : 1);
        changed = true;
    }
    if (Word(piece, &DravikProp::IsCorner) != DravikQ5IsCorner1(main)) {
        PutProp(piece, &DravikProp::IsCorner, DravikQ5IsCorner1(main));
        changed = true;
    }
    if (changed) {
        // A piece that is being animated is moved to the pointer before its shape changes.
        if (IsAnimating(piece)) AnimatePos(piece, p);
        ReshapeObj(piece);
    }
    return SnapToAttach(piece, placement->snap, at, placement->angle, placement->point);
}

// The neighbour's flag of the gable it shares with the section at that end of the section.
EnumSym SharedFlagOf(Snapper* section, Snapper* neighbour, int32_t left)
{
    // Neighbours normally meet with opposite ends: at the section's left end the neighbour shares
    // its right gable, so RightIsWand is the answer. Only when the section stands at the
    // neighbour's left as well do two left ends meet, and LeftIsWand is used. The right end works
    // the same way mirrored.
    const bool sectionIsItsLeft = DravikQ5IsSideNeighbourOf(section, neighbour, 1) != 0;
    const bool sectionIsItsRight = DravikQ5IsSideNeighbourOf(section, neighbour, 0) != 0;
    if (left) return sectionIsItsLeft ? &DravikProp::LeftIsWand : &DravikProp::RightIsWand;
    return sectionIsItsRight ? &DravikProp::RightIsWand : &DravikProp::LeftIsWand;
}

void PieceConnected(Snapper* piece, Snapper* twin)
{
    // The twin is the 2.5D section the piece was dropped on; without a plan section behind it
    // nothing is changed.
    Snapper* main = twin ? DravikGetRef0(twin) : nullptr;
    if (!main) return;
    const int32_t left = Word(piece, &zp::IsLeft) ? 1 : 0;
    const int32_t rail = Word(piece, &DravikProp::RightIsWand) ? 1 : 0;
    // Both objects are recorded before their flags are written, so that one undo step restores the
    // section and its neighbour together. The shared gable must have the same state on both sides.
    UndoChangeObj(main);
    PutProp(main, WallFlag(left), rail);
    Snapper* neighbour = DravikQ5GetSideNeighbour(main, left);
    if (neighbour) {
        UndoChangeObj(neighbour);
        PutProp(neighbour, SharedFlagOf(main, neighbour, left), rail);
    }
    EndUndoStep();
    GableInfo l {}, r {};
    // The gables are read after the flags are written, since who owns the gable decides below
    // whose height is updated.
    DravikGetCommonGables(main, 0, &l, &r);
    Snapper* holder = main;
    EnumSym heightProp = left ? &DravikProp::LeftHeight : &DravikProp::RightHeight;
    Snapper* limiter = twin;
    // A gable of its own is updated on the section itself. Otherwise the height belongs to the
    // neighbour on the end snap, and holder, property and limiter all change over to that
    // neighbour.
    if ((left ? l : r).own) {
        DravikQ5UpdateWandHeights(main, left);
    } else if (Snapper* owner = GetSnapNameConnect(main, left ? &zn::left : &zn::right)) {
        // The side is that of the owner, with nonzero for right. For the section's left end it is
        // normally 1, so RightHeight is used; if the section stands at the owner's left, it is 0
        // and LeftHeight is used. The update call takes a left flag, hence the negation.
        const int32_t side = DravikQ5IsSideNeighbourOf(main, owner, left) ? !left : left;
        holder = owner;
        heightProp = side ? &DravikProp::RightHeight : &DravikProp::LeftHeight;
        limiter = Twin(owner);
        DravikQ5UpdateWandHeights(owner, !side);
    } else {
        // The owning neighbour is reached only through the second end snap: its heights stay.
        holder = nullptr;
    }
    if (holder && limiter) {
        const double was = Real(holder, heightProp);
        double h = was;
        // The limit function changes h in place. The property is written only if the result
        // differs from the old height, and a limiter without this slot leaves it alone.
        if (auto limit = ObjSlot<int32_t (*)(Snapper*, double*)>(limiter, kSlotLimitHeight))
            limit(limiter, &h);
        if (!Same(h, was)) PutRealProp(holder, heightProp, h);
    }
    RefreshWandGable(twin, main, Twin(neighbour), neighbour, left, 1);
    // The block comes after the refresh, so the refresh does not move it. It goes 0.2215 below the
    // line's first point: a line starting at y = 0 gets it at -0.2215.
    if (rail) {
        if (const Attach* line = FindAttach(twin, Vert(left))) {
            const PointValue first = GetAttachLineGlobal(line).p1;
            ImportWandLineBlock(twin, MakePoint(first.x, first.y - 0.2215), left);
        }
    }
    UpdateNeighborSnapPos(piece);
    CallObjSlot(main, kStdUpdateStateChange);
    // The updates above can reach the neighbour, so it is called only if it is still fully alive.
    if (neighbour && IsFullyAlive(neighbour)) CallObjSlot(neighbour, kStdUpdateStateChange);
}

// The item search passes only the object to its filter, so the choice about line blocks comes in
// through gWithLineBlocks, which RefreshWandGable sets before each search.
int32_t GableItemFilter(Snapper* obj)
{
    if (!obj || !DravikIsNotBasicClass(obj)) return 0;
    return !gWithLineBlocks && IsWandLineBlock(obj) ? 0 : 1;
}

void AddLineItems(std::vector<Snapper*>* set, Snapper* owner, EnumSym name)
{
    Attach* line = owner ? FindAttach(owner, name) : nullptr;
    if (!line) return;
    // The line's item list is dropped first so that the search builds it from the present state.
    InvalidateUpDown(owner, name);
    pseq* items = GetUpDownItems(owner, line, &GableItemFilter);
    for (int32_t i = 0, n = items ? CountSeq(items) : 0; i < n; ++i) {
        auto* item = static_cast<UpDownItem*>(GetPSeq(items, i));
        if (!item || !item->snapper || item->temporary) continue;
        // An item already in the set is not added again; the search is linear and keeps the order
        // in which items were found. Temporary items are left out above.
        bool listed = false;
        for (Snapper* s : *set) listed = listed || s == item->snapper;
        if (!listed) set->push_back(item->snapper);
    }
}

// The series core's plan sections call this when a neighbour comes or goes at a rail end (with
// the line blocks left where they are).
int32_t RefreshJointItems(Snapper* twin, Snapper* section, Snapper* neighbourTwin,
                          Snapper* neighbour, int32_t left, int32_t withLineBlocks)
{
    return RefreshWandGable(twin, section, neighbourTwin, neighbour, left, withLineBlocks);
}

// Adapts the hook's two coordinates to the point that ImportWandLineBlock takes.
void InsertLineBlockHook(Snapper* section, double x, double y, int32_t left)
{
    ImportWandLineBlock(section, MakePoint(x, y), left);
}

Graph* HolderOnNeighbourGraph(Snapper* holder, PointValue at, int32_t corner, int32_t left,
                              int32_t lineFlag)
{
    return MakeWandHolderGraphAt(holder, at, corner, left, lineFlag);
}

}  // namespace

int32_t IsWandLineBlock(Snapper* obj) { return obj ? DravikQ5IsA(obj, kBlock) : 0; }

int32_t DravikQ5GableOwnedByNeighbour(Snapper* section, int32_t left)
{
    if (!section) return 0;
    GableInfo l {}, r {};
    DravikGetCommonGables(section, 0, &l, &r);
    // Not owning the gable is not enough: the section must also stand on a neighbour at that side.
    // Without a neighbour the answer is 0, so a free end is not blocked.
    return !(left ? l : r).own && DravikQ5StandsOnSideNeighbour(section, left) ? 1 : 0;
}

int32_t RefreshWandGable(Snapper* twin, Snapper* section, Snapper* neighbourTwin,
                         Snapper* neighbour, int32_t left, int32_t withLineBlocks)
{
    // A wrong kind of section is reported but does not stop the refresh, which works from the
    // twins.
    if (!IsSectionKind(section) && !gWrongSectionReported)
        ZrDoError("call inconsistency", "ASSERT", kZrSourceName, __LINE__, &gWrongSectionReported);
    gWithLineBlocks = withLineBlocks ? 1 : 0;
    std::vector<Snapper*> set;
    if (twin) AddLineItems(&set, twin, Vert(left));
    EnumSym topName = left ? &DravikZname::TopLeft : &DravikZname::TopRight;
    // What is connected at the top corner of this end is no item of the upright line, so it is
    // added separately.
    if (twin && FindAttach(twin, topName))
        if (Snapper* top = GetAttachNameConnect(twin, topName)) set.push_back(top);
    // The neighbour's line at the joint is its opposite one: for the section's left end, its
    // RightVert.
    if (IsSectionKind(neighbour) && neighbourTwin) AddLineItems(&set, neighbourTwin, Vert(!left));
    // The set is complete before the first update, as updates may change the lines it was read
    // from. The batch scope lasts until the function returns, and pieces no longer alive are
    // passed over.
    DravikQ5BatchScope gableUpdate;
    for (Snapper* s : set)
        if (IsFullyAlive(s)) UpdateNeighborSnapPos(s);
    return 0;
}

void ImportWandLineBlock(Snapper* twin, PointValue point, int32_t left)
{
    // The log line comes before the checks, so it has to cope with a null twin itself.
    zprintf("Importing lineblock to %x %s\n",
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(twin)),
            twin && twin->klass ? ObjClass(twin)->name : "");
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, kBlock));
    Attach* line = twin ? FindAttach(twin, Vert(left)) : nullptr;
    if (!klass || !line) return;
    Snapper* block = NewSnapper(klass, 1);
    Snap* snap = FindSnap(block, &zn::left);
    // The half turn makes the block's snap face the line, and the snap's own angle is taken off.
    // With the twin at 0, the line at pi/2 and the snap at pi/2 the block is turned by pi. Without
    // a left snap, 0 is taken off and the block is placed but not connected.
    const double rot =
        NormaliseAttachAngle(twin->rot + GetAttachLineAngle(line) + kPi - (snap ? snap->rot : 0));
    SetObjPos(block, point.x, point.y);
    SetObjRot(block, rot);
    AutoInsertAtPos(block, point, rot);
    if (snap) ConnectSnap(block, twin, snap, GetAttachZGroup(line));
    // The line has gained an item, so its stored item list is out of date and must be dropped.
    InvalidateUpDown(twin, Vert(left));
}

void InitWand2GableClass()
{
    SnapperClass* klass = DravikQ5NewAccClass(kPiece, "ZR", "LonelyRemoveClass", true);
    if (!klass) return;
    SetStdSlot(klass, kStdConnected, &PieceConnected);
    SetStdSlot(klass, kStdDoSnap, &PieceDoSnap);
    SetStdSlot(klass, kStdToolboxShape, &PieceToolboxShape);
    SetStdSlot(klass, kStdReshape, &ReshapePiece);
    // These defaults describe the same standing left gable that PieceGraph draws without a piece.
    PutProp(klass, &zp::IsLeft, 1);
    PutProp(klass, &DravikProp::IsCorner, 0);
    PutRealProp(klass, &zcs::depth, 0.383);
    PutRealProp(klass, &zcs::height, 1.17);
    PutProp(klass, &DravikProp::RightIsWand, 0);
    PutClassGraphs(klass, PieceGraph(nullptr), MakeEmptyGraph());
    PutClassSnaps(klass, PieceSnaps(nullptr), 2.0, nullptr);
}

void InitWandLineBlockClass()
{
    // The block draws nothing. It borrows the snaps of the rail accessory holders so that it can
    // sit on an upright line, and has no attaches.
    SnapperClass* klass = DravikQ5NewAccClass(kBlock, "ZR", "LonelyRemoveClass");
    if (!klass) return;
    PutClassGraphs(klass, MakeEmptyGraph(), MakeEmptyGraph());
    PutClassSnaps(klass, MakeWandAccHolderSnaps(nullptr, 0), 0.9, MakeNoAttaches());
}

void DravikQ5RegisterWallRailHooks()
{
    DravikQ5AccHooks acc {};
    acc.updateWandHoldersOnConnect = &InsertWandAccHolders;
    acc.updateWandHoldersOnDisconnect = &RemoveWandAccHolders;
    SetDravikQ5AccHooks(acc);
    // The section hooks are read, changed in three places and set again, so entries registered
    // elsewhere survive. The other two tables start out empty and are set whole.
    Q5Shelf25DHooks shelf = GetQ5Shelf25DHooks();
    shelf.isWandLineBlock = &IsWandLineBlock;
    shelf.insertWandLineBlock = &InsertLineBlockHook;
    shelf.wandAccHolderGraph = &HolderOnNeighbourGraph;
    SetQ5Shelf25DHooks(shelf);
    DravikQ5UpHooks up {};
    up.refreshJointItems = &RefreshJointItems;
    SetDravikQ5UpHooks(up);
}
