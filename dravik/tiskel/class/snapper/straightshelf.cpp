// The series' base of what hangs on a gable line of an elevation (VerticalAcc of DravikTiskel)
// and its straight shelves' base, which fits a shelf between the two gables of a bay.
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/vertacc.h"
#include "dravik/q5/common.h"
#include "dravik/tiskel/choices.h"
#include "dravik/tiskel/shelves.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"
#include "kernel/dbms/tabledb.h"
#include "std/common/classkit.h"

// Places accessories and straight shelves on the gable lines of an elevation and refreshes their
// surroundings when they are connected or disconnected. A shelf is dropped in two rounds: the
// first DoSnap saves the pointer and animates the object again from a shifted point, and the
// nested DoSnap finds the opposite gable line, sizes the shelf to the bay, and snaps or refuses.
// Both rounds share gDrag and gUseSaved, which are reset when an animation begins and ends. Width
// tables named after shelf kind, colour and depth decide which bays a shelf may fill, and the
// corner functions compare it with the shelves of the elevation round the corner.
ZR_SOURCE_NAME("dravik/tiskel/straightshelf");

namespace {

constexpr const char kPkg[] = "DravikTiskel";
constexpr double kSame = 1e-10;
// The lowest rung lies this far above the foot of a gable line; what hangs stands on its wire.
constexpr double kFootToFloor = 0.127, kWire = 0.004;
constexpr double kFirstRoundDrop = 0.155;

// A null object measures 0, so a section that was not found can be passed on unchecked: a shelf
// with a depth of its own is then too deep for it and gets refused.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }

const DravikColor* FrameOf(const Snapper* obj)
{
    return obj ? reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor))
               : nullptr;
}

SnapperClass* NewClass(const char* name, const char* parentPkg, const char* parentName)
{
    auto* parent = static_cast<SnapperClass*>(GetClass(parentPkg, parentName));
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    return klass;
}

bool IsLine(const Attach* a, EnumSym name) { return a && GetAttachName(a) == name; }

// ---- VerticalAcc ----

// The drag's two rounds: the point the first saved, the nested-round flag (the drag state every
// drag start, end and unwind resets) and whether the next refusal returns to the saved point.
Q5DragState gDrag {};
int32_t gUseSaved = 0;
std::set<std::string> gMissingTables;

// The parent class is named here and not derived from the object. For a shelf, the parent of the
// object's own class can be VerticalAcc itself, and a method that called it would call itself
// without end. The slot may be empty, so callers test the result.
template <class Fn> Fn AccParent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "DravikVerticalAcc", slot);
}

// The height its contents stand at, from the lowest rung of the gable line it hangs on; hung
// nowhere: 0.
double AccStandOn3Dz(Snapper* obj, PointValue)
{
    Snapper* n = FindSnap(obj, &zn::left) ? GetSnapNameConnect(obj, &zn::left) : nullptr;
    if (!n || !FindAttach(n, &DravikZname::LeftVert)) return 0;
    const Attach* a = MatchingAttach(obj, &zn::left);
    // On the second line the object is measured at its own second snap, if it has one, because
    // that is the snap which lies on this line.
    const EnumSym snap = IsLine(a, &DravikZname::LeftVert2) && FindSnap(obj, &zn::left2)
                             ? static_cast<EnumSym>(&zn::left2)
                             : static_cast<EnumSym>(&zn::left);
    // Measured in the upright's own coordinates, so its place in the drawing does not matter. With
    // q.y 1.0 and y1 0.2 the lowest rung is at 0.073, and the result is 1.0 - 0.073 - 0.004 =
    // 0.923.
    const PointValue q = InverseTransformObjPos(n, GetSnapGlobalPos(obj, snap));
    const double y1 = GetAttachLinePos(n, &DravikZname::LeftVert).p1.y;
    return q.y - (y1 - kFootToFloor) - kWire;
}

void AccBeginAnimation(Snapper* obj, PointValue p)
{
    // Cleared before the parent runs: a second-round flag left standing would make the new drag
    // skip its first round and use an old saved point.
    DravikQ5ResetDragStates();
    gUseSaved = 0;
    // The parent gets the point moved by half the width and half the depth: for an object 0.6 wide
    // and 0.367 deep, (1, 1) becomes (1.3, 1.1835).
    if (auto parent = AccParent<void (*)(Snapper*, PointValue)>(kStdBeginAnimation))
        parent(obj, MakePoint(p.x + Real(obj, &zcs::width) / 2, p.y + Real(obj, &zcs::depth) / 2));
}

void AccEndAnimation(Snapper* obj, PointValue moved, double turned)
{
    DravikQ5ResetDragStates();
    gUseSaved = 0;
    if (auto parent = AccParent<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation))
        parent(obj, moved, turned);
}

int32_t AccDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = DravikQ5PlacementLine(obj, p, placement);
    if (!line) return 0;
    // Passed by address to the free-place search, and the snap uses what the search leaves in it,
    // not the original placement point. Unlike for shelves, no extra position rule is given, so
    // the gable top is not considered here.
    PointValue q = placement->point;
    if (!DravikQ5FreePlaceOnLine(obj, line, &DravikTiskelIsTiskelVerticalAcc, nullptr, &q)) {
        DravikQ5Refuse(obj, p);
        DravikQ5Refuse(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

int32_t AccUpdateStateChange(Snapper* obj)
{
    if (!FindSnap(obj, &zn::left) || !GetSnapNameConnect(obj, &zn::left))
        UpdateNeighborSnapPos(obj);
    // The parent's answer is dropped; this method reports 1 in every case.
    if (auto parent = AccParent<int32_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    DravikQ5FitStandOnThick(obj);
    return 1;
}

// The upright's reference position of the line; asked through an attach, the accessory's own
// place on it too.
void AccGetRef3DPos(Snapper* obj, Attach* asking, double* x, double* y, double* z)
{
    // The sums start at zero, so an object that hangs nowhere gives 0, 0, 0 plus its own share
    // when it is asked through an attach.
    double sx = 0, sy = 0, sz = 0;
    Attach* a = MatchingAttach(obj, &zn::left);
    Snapper* u = FindSnap(obj, &zn::left) ? GetSnapNameConnect(obj, &zn::left) : nullptr;
    // The position is taken only if the matching attach belongs to the upright at the left snap
    // and that upright is part of an elevation.
    if (u && a && a->obj == u && DravikIs25D(u))
        if (auto pos =
                ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(u, kStdGetRef3DPos))
            pos(u, a, &sx, &sy, &sz);
    // The object's own share: a fixed step in x, half its depth in y (0.1835 for 0.367) and its
    // standing height in z. The height is asked through the slot, so a derived class with its own
    // method is respected.
    if (asking) {
        sx += 0.0245;
        sy += Real(obj, &zcs::depth) / 2;
        if (auto stand = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz))
            sz += stand(obj, MakePoint(0, 0));
    }
    if (x) *x = sx;
    if (y) *y = sy;
    if (z) *z = sz;
}

void RefreshPlan(Snapper* obj, Snapper* other)
{
    // Only objects with Extra2d cause the plan to be rebuilt. The partner comes as an argument
    // because after a disconnect it can no longer be reached from the object's snap.
    if (!HasProp(obj, &DravikProp::Extra2d) || !other) return;
    if (Snapper* main = DravikGetRef0(other)) DravikQ5RebuildInPlace(main);
}

void AccConnected(Snapper* obj, Snapper* other)
{
    if (auto parent = AccParent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    RefreshPlan(obj, other);
}

void AccDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = AccParent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    RefreshPlan(obj, other);
}

// ---- TiskelStraightShelfClass ----

template <class Fn> Fn ShelfParent(int32_t slot)
{
    return ClassSlot<Fn>(kPkg, "VerticalAcc", slot);
}

void ShelfDontSnap(Snapper* obj, PointValue p)
{
    // The nested round works with a shifted pointer; without the saved point a refused shelf would
    // be left at the shifted place. The flag is cleared first, so one setting serves one refusal.
    if (gUseSaved) {
        gUseSaved = 0;
        p = gDrag.saved;
    }
    if (auto parent = ShelfParent<void (*)(Snapper*, PointValue)>(kStdDontSnap)) parent(obj, p);
}

// For refusals inside the nested round, where p is the shifted point: the shelf goes back to where
// the pointer really was.
void GiveUp(Snapper* obj) { DravikQ5Refuse(obj, gDrag.saved); }

int32_t ShelfDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = DravikQ5PlacementLine(obj, p, placement);
    if (!line) return 0;
    Snapper* owner = line->obj;
    Snapper* main = DravikGetRef0(owner);
    // The flag is set before the nested round starts, since a refusal can already happen inside
    // it. This round answers 0 itself, because the snapping is left to the nested call, which
    // finds second set and goes on below.
    if (!gDrag.second) {
        gUseSaved = 1;
        DravikTiskelFirstRound(obj, &gDrag, p, main);
        return 0;
    }
    const PointValue point = placement->point;
    Attach* far = nullptr;
    if (!DravikTiskelFindShelfPair(owner, point, line, &far)) {
        GiveUp(obj);
        return 0;
    }
    double w = 0, d = 0;
    DravikTiskelShelfSizeFor(obj, owner, line, far, &w, &d);
    const DravikColor* colour = FrameOf(obj);
    // A shelf deeper than its section is refused: 0.367 in a section of 0.187 is 0.18 too deep. A
    // shelf with AutoDepth takes the section's depth, so for it only the width can fail.
    if (d - Real(main, &zcs::depth) >= kSame || !DravikTiskelIsValidShelfWidth(colour, w, d, obj)) {
        // A bay too wide for a catalogue shelf on the outer line: the inner line of the far
        // gable, when the point lies on it.
        Attach* inner = IsLine(line, &DravikZname::LeftVert) && IsLine(far, &DravikZname::LeftVert)
                            ? FindAttach(far->obj, &DravikZname::LeftVert2)
                            : nullptr;
        if (!inner) {
            GiveUp(obj);
            return 0;
        }
        // The near line stays and only the far end moves, so width and depth are worked out afresh
        // and must pass the same two tests again.
        DravikTiskelShelfSizeFor(obj, owner, line, inner, &w, &d);
        const LineValue l2 = GetAttachLineGlobal(inner);
        // The ends are ordered with min and max, since p1 may be the upper or the lower one. A
        // point exactly on an end still counts as on the line.
        const bool on = point.y - std::fmin(l2.p1.y, l2.p2.y) > -kSame &&
                        std::fmax(l2.p1.y, l2.p2.y) - point.y > -kSame;
        if (!on || d - Real(main, &zcs::depth) >= kSame ||
            !DravikTiskelIsValidShelfWidth(colour, w, d, obj)) {
            GiveUp(obj);
            return 0;
        }
    }
    // The shelf takes its bay size before the free-place search, which would otherwise test it
    // with its old outline. An unchanged size skips the reshaping.
    if (!Same(w, Real(obj, &zcs::width)) || !Same(d, Real(obj, &zcs::depth))) {
        PutRealProp(obj, &zcs::width, w);
        PutRealProp(obj, &zcs::depth, d);
        AnimatePos(obj, gDrag.saved);
        ReshapeObj(obj);
    }
    PointValue q = point;
    // Besides the free place, a shelf must pass the accessory rule: above a gable top it is
    // refused where a top decoration stands over the lower gable.
    if (!DravikQ5FreePlaceOnLine(obj, line, &DravikTiskelIsTiskelVerticalAcc,
                                 &DravikTiskelAcceptAccessoryPos, &q)) {
        DravikQ5Refuse(obj, p);
        GiveUp(obj);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

// The vertical accessories of the neighbour's elevation in a corner are drawn again: a shelf
// there may now find its partner.
void RefreshCornerNeighbours(Snapper* main)
{
    if (!main) return;
    for (EnumSym side :
         {static_cast<EnumSym>(&zn::downLeft), static_cast<EnumSym>(&zn::downRight)}) {
        // In the plan the section of the other wall hangs at one of the two down attaches, and its
        // ref property leads to its elevation. A section without an elevation, or one without
        // gable lines, has nothing to redraw.
        Snapper* c = FindAttach(main, side) ? GetAttachNameConnect(main, side) : nullptr;
        Snapper* ref = c ? reinterpret_cast<Snapper*>(GetPropOrNil(c, &zp::ref)) : nullptr;
        if (!ref || !FindAttach(ref, &DravikZname::LeftVert)) continue;
        // Invalidated before the walk, so that the items are not taken from an order that dates
        // from before the change.
        InvalidateUpDown(ref, &DravikZname::LeftVert);
        ForEachLineItem(ref, &DravikZname::LeftVert, &DravikIsVerticalAcc, false,
                        [](Snapper* item) { DravikQ5RebuildInPlace(item); });
    }
}

void ShelfConnected(Snapper* obj, Snapper* other)
{
    if (auto parent = ShelfParent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    // The shelf is reshaped first, then its upright is told, and the corner neighbours come last,
    // so that they are redrawn against the finished state.
    if (other && DravikIs25D(other)) {
        ReshapeObj(obj);
        CallObjSlot(other, kStdUpdateStateChange);
        RefreshCornerNeighbours(DravikGetRef0(other));
    }
    // Done for every partner, also when it is not part of an elevation: the connections of the
    // checking snaps do not outlast this call.
    RemoveConnectsByGroup(obj, &DravikZgroup::lineCheck);
}

void ShelfDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = ShelfParent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    // The shelf's own horizontal line is invalidated before its update slot is called, so that the
    // update does not work with the old order.
    InvalidateUpDown(obj, &DravikZname::LineH);
    CallObjSlot(obj, kStdUpdateStateChange);
}

void ShelfAttached(Snapper* obj, Snapper* other, Attach* attach)
{
    if (auto parent = ShelfParent<void (*)(Snapper*, Snapper*, Attach*)>(kStdAttached))
        parent(obj, other, attach);
    InvalidateUpDown(obj, &DravikZname::LineH);
}

int32_t ShelfStackLayer2(Snapper* obj, int32_t n)
{
    // Layers are handed on as a running number. With n 3 the shelf takes 3 and the parent starts
    // at 4; if the parent answers 6, the object at the centre starts at 6, and its answer is
    // returned. With nothing there, the parent's number is the result.
    PutObjLayer2(obj, n);
    auto parent = ShelfParent<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    int32_t m = parent ? parent(obj, n + 1) : n + 1;
    Snapper* on = FindAttach(obj, &zn::center) ? GetAttachNameConnect(obj, &zn::center) : nullptr;
    if (auto next = ObjSlot<int32_t (*)(Snapper*, int32_t)>(on, kSlotUpdateStackLayer2))
        m = next(on, m);
    return m;
}

Attach* ShelfStd25DAttach(Snapper* obj, PointValue* offset, int32_t* kind)
{
    Snapper* on = FindAttach(obj, &zn::center) ? GetAttachNameConnect(obj, &zn::center) : nullptr;
    // With a plate at the centre there is no attach to offer, and offset and kind keep the
    // caller's values.
    if (DravikTiskelIsPlate(on)) return nullptr;
    if (offset) *offset = MakePoint(0.035, 0);
    if (kind) *kind = 2;
    return FindAttach(obj, &DravikZname::ShelfHor);
}

}  // namespace

void DravikTiskelFirstRound(Snapper* obj, Q5DragState* drag, PointValue p, Snapper* main)
{
    if (!drag) return;
    DravikQ5KeepDragState(drag);
    drag->saved = p;
    // The object at the section's left snap gives the shift of the pointer: half its width and the
    // projection of half its depth. Without a section or such an object both are 0, and only the
    // fixed drop remains.
    Snapper* n = main ? GetSnapNameConnect(main, &zn::left) : nullptr;
    const PointValue at = DravikQ5Projected(0, n ? Real(n, &zcs::depth) / 2 : 0, 0);
    DravikQ5RestProjection();
    const double h = n ? Real(n, &zcs::width) / 2 : 0;
    // The nested flag holds only while the nested round runs, however it ends.
    struct Nested {
        Q5DragState* state;
        explicit Nested(Q5DragState* s) : state(s) { state->second = 1; }
        ~Nested() { state->second = 0; }
    } round(drag);
    // Started through the slot, so the object's own animation leads back into its DoSnap. With p
    // (2.0, 1.0), h 0.021 and a projected x of 0.05 the nested round gets (1.929, 0.845).
    if (auto animate = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdAnimate))
        animate(obj, MakePoint(p.x - h - at.x, p.y - kFirstRoundDrop));
}

int32_t DravikTiskelIsTiskelVerticalAcc(Snapper* obj)
{
    // As with the top decoration, a lookup that yields the main series' class does not count, so
    // its accessories are not taken for the compact series' own. A null object gives 0.
    ClassRecord* klass = obj ? GetClass(kPkg, "VerticalAcc") : nullptr;
    return klass && klass != GetClass("DravikQ5", "VerticalAcc") && IsInstanceOf(klass, obj) ? 1
                                                                                             : 0;
}

void DravikTiskelShelfWidthTable(const DravikColor* colour, double depth, Snapper* shelf, char* out,
                                 int32_t size)
{
    const char* name = DravikKeyWord(colour ? DravikGetColorName(colour) : nullptr);
    const char* kind = DravikTiskelIsWireShelf(shelf)   ? "WireShelf"
                       : DravikTiskelIsWireFrame(shelf) ? "WireFrame"
                       : DravikTiskelIsMetalShelf(shelf)
                           ? "MetalShelf"
                           : (shelf && shelf->klass ? ObjClass(shelf)->name : "");
    // A wire shelf with the key word Chrome and a depth of 0.367 gives "WireShelfChrome37Widths".
    // Shelves of other kinds use their class name, so the name of such a class is part of a table
    // name and must change together with it.
    mSafeSPrintfN(out, size, "%s%s%dWidths", kind, name, RoundToInt(depth * 100));
}

int32_t DravikTiskelIsValidShelfWidth(const DravikColor* colour, double width, double depth,
                                      Snapper* shelf)
{
    if (!shelf || !shelf->klass) return 0;
    char table[200];
    DravikTiskelShelfWidthTable(colour, depth, shelf, table, sizeof table);
    const char* holder = FindTablePkg(kPkg, table);
    if (!holder) {
        // No catalogue width at all: the shelf is refused everywhere, and told once.
        if (gMissingTables.insert(table).second)
            ZR_ERROR("ERROR", "No width table %s: the shelf is refused", table);
        return 0;
    }
    // Compared in whole centimetres: a bay of 0.598 rounds to 60 and matches a row of 60, while
    // 0.594 rounds to 59 and does not.
    for (const std::string& key : DravikSortedTupleKeys(holder, table))
        if (GetTupleINT(holder, table, key.c_str(), "width") == RoundToInt(width * 100)) return 1;
    return 0;
}

void DravikTiskelShelfSizeFor(Snapper* shelf, Snapper* owner, Attach* a, Attach* b, double* width,
                              double* depth)
{
    Snapper* main = DravikGetRef0(owner);
    // The difference is signed, so a has to be the left line: 1.0 and 1.6 give 0.6, the reverse
    // -0.6. If either line is missing, the width of the section stands in.
    const double w = a && b ? GetAttachLineGlobal(b).p1.x - GetAttachLineGlobal(a).p1.x
                            : Real(main, &zcs::width);
    const double d = GetPropOrNil(shelf, &DravikProp::AutoDepth) ? Real(main, &zcs::depth)
                                                                 : Real(shelf, &zcs::depth);
    if (width) *width = w;
    if (depth) *depth = d;
}

int32_t DravikTiskelFindShelfPair(Snapper* owner, PointValue p, Attach* line, Attach** far)
{
    Attach* found = nullptr;
    // On failure far is set to null too, so the caller never keeps an old line.
    if (!owner || !DravikQ5FindVertLine(owner, p, &found) || !found) {
        if (far) *far = nullptr;
        return 0;
    }
    // A shelf on a second line needs a second line opposite: the line found is exchanged for the
    // one of the same object and side. If that object has none, the search fails.
    if (IsLine(line, &DravikZname::LeftVert2))
        found = FindAttach(found->obj, IsLine(found, &DravikZname::LeftVert)
                                           ? &DravikZname::LeftVert2
                                           : &DravikZname::RightVert2);
    if (far) *far = found;
    return found ? 1 : 0;
}

int32_t DravikTiskelHasMatchingShelf(Snapper* shelf, Snapper* elevation)
{
    // A shelf whose own size is not in the catalogue has no match, whatever hangs on the other
    // elevation.
    if (!DravikTiskelIsValidShelfWidth(FrameOf(shelf), Real(shelf, &zcs::width),
                                       Real(shelf, &zcs::depth), shelf) ||
        !elevation || !FindAttach(elevation, &DravikZname::LeftVert))
        return 0;
    auto standOn = [](Snapper* s) {
        auto fn = ObjSlot<double (*)(Snapper*, PointValue)>(s, kStdStandOn3Dz);
        return fn ? fn(s, MakePoint(0, 0)) : 0.0;
    };
    // Standing heights count from the lowest rung and not from the drawing, so shelves on two
    // different elevations can be compared directly.
    const double z = standOn(shelf);
    int32_t found = 0;
    InvalidateUpDown(elevation, &DravikZname::LeftVert);
    ForEachLineItem(elevation, &DravikZname::LeftVert, &DravikIsVerticalAcc, false,
                    [&](Snapper* item) {
                        // Only wire shelves and wire frames can be partners; a metal shelf at the
                        // same height does not count.
                        if ((DravikTiskelIsWireShelf(item) || DravikTiskelIsWireFrame(item)) &&
                            Same(standOn(item), z))
                            found = 1;
                    });
    return found;
}

int32_t DravikTiskelCheckSharedGableShelf(Snapper* shelf)
{
    Snapper* n =
        shelf && FindSnap(shelf, &zn::left) ? GetSnapNameConnect(shelf, &zn::left) : nullptr;
    Snapper* s = n ? DravikGetRef0(n) : nullptr;
    // A shelf that hangs nowhere has nothing to agree with and passes.
    if (!s) return 1;
    GableInfo l {}, r {};
    DravikGetCommonGables(s, 0, &l, &r);
    int32_t ok = 1;
    auto side = [&](EnumSym snap) {
        // Follows a gable that the section does not own to the plan object on that side. Only if
        // this object holds the section at one of its down attaches do the two form a corner, and
        // then its elevation must have a matching shelf. Any other neighbour leaves ok at 1.
        Snapper* m = FindSnap(s, snap) ? GetSnapNameConnect(s, snap) : nullptr;
        if (!m || !DravikIs2D(m)) return;
        for (EnumSym down :
             {static_cast<EnumSym>(&zn::downLeft), static_cast<EnumSym>(&zn::downRight)})
            if (FindAttach(m, down) && GetAttachNameConnect(m, down) == s) {
                ok = DravikTiskelHasMatchingShelf(
                    shelf, reinterpret_cast<Snapper*>(GetPropOrNil(m, &zp::ref)));
                return;
            }
    };
    if (!l.own) side(&zn::left);
    // The right side is asked only while ok still holds; otherwise a match there would overwrite
    // the failure on the left.
    if (ok && !r.own) side(&zn::right);
    return ok;
}

int32_t DravikTiskelNeedsInCornerFitting(Snapper* shelf)
{
    Snapper* u =
        shelf && FindSnap(shelf, &zn::left) ? GetSnapNameConnect(shelf, &zn::left) : nullptr;
    Snapper* s = u ? DravikGetRef0(u) : nullptr;
    if (!s) return 0;
    GableInfo l {}, r {};
    DravikGetCommonGables(s, 0, &l, &r);
    // Only the left side decides: a section with a left gable of its own needs no fitting, and the
    // right gable is not looked at.
    if (l.own) return 0;
    Snapper* n = FindSnap(s, &zn::left) ? GetSnapNameConnect(s, &zn::left) : nullptr;
    if (!n || !DravikIs2D(n)) return 0;
    for (EnumSym down : {static_cast<EnumSym>(&zn::downLeft), static_cast<EnumSym>(&zn::downRight)})
        if (FindAttach(n, down) && GetAttachNameConnect(n, down) == s) return 1;
    return 0;
}

void InitTiskelVerticalAccClass()
{
    SnapperClass* klass = NewClass("VerticalAcc", "DravikMain", "DravikVerticalAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdStandOn3Dz, &AccStandOn3Dz);
    SetStdSlot(klass, kStdBeginAnimation, &AccBeginAnimation);
    SetStdSlot(klass, kStdEndAnimation, &AccEndAnimation);
    SetStdSlot(klass, kStdDoSnap, &AccDoSnap);
    SetStdSlot(klass, kStdUpdateStateChange, &AccUpdateStateChange);
    SetStdSlot(klass, kStdGetRef3DPos, &AccGetRef3DPos);
    SetStdSlot(klass, kStdConnected, &AccConnected);
    SetStdSlot(klass, kStdDisconnected, &AccDisconnected);
}

void InitTiskelStraightShelfClass()
{
    // The parent is looked up by name, so InitTiskelVerticalAccClass has to run first. Slots that
    // are not set below stay with the parent's methods.
    SnapperClass* klass = NewClass("TiskelStraightShelfClass", kPkg, "VerticalAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdDontSnap, &ShelfDontSnap);
    SetStdSlot(klass, kStdDoSnap, &ShelfDoSnap);
    SetStdSlot(klass, kStdConnected, &ShelfConnected);
    SetStdSlot(klass, kStdDisconnected, &ShelfDisconnected);
    SetStdSlot(klass, kStdAttached, &ShelfAttached);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &ShelfStackLayer2);
    SetStdSlot(klass, kSlotStd25DAttach, &ShelfStd25DAttach);
    // Registers gDrag with the shared drag states, so that DravikQ5ResetDragStates at the start
    // and end of an animation clears it as well.
    DravikQ5KeepDragState(&gDrag);
    // A new run of the classes tells of a missing table again.
    gMissingTables.clear();
    gUseSaved = 0;
}
