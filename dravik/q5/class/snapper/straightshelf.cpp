// The base class of the series' straight shelves between uprights.
#include "dravik/q5/class/snapper/straightshelf.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/drawdata.h"
#include "dravik/main/gables.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/gablehoop.h"
#include "dravik/q5/class/snapper/acchooks.h"
#include "dravik/q5/class/snapper/plate.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/vertacc.h"
#include "dravik/q5/class/snapper/wandholder.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/init.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "std/common/classkit.h"

// Places a shelf across a bay, sizes it to fit and keeps its neighbours up to date. A drag enters
// through DoSnap: the first pass keeps the position, and the second finds the far upright, derives
// width and depth, runs the fit and free-place tests, and reshapes and snaps the shelf once they
// pass. The line searches take plain function pointers, so the side, the count-vertical flag and
// the far line reach those callbacks through file-level variables that must be set before a search
// starts. The connect, load and disconnect handlers call VerticalAcc's handler first and then
// refresh stacked items and wall holders.
ZR_SOURCE_NAME("dravik/q5/class/snapper/straightshelf");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "StraighShelfClass";
// Widths come from subtracting coordinates, so equal sizes can differ in their last bits. Tests of
// the form a - b >= kSame mean clearly greater, and a difference below this limit counts as equal.
constexpr double kSame = 1e-10;

// One drag at a time: the retry level and the saved position (a drag state), the carrier and far
// line of the last second level, whether the next refusal returns to the saved position, and the
// flags the line filter reads.
Q5DragState gDrag {};
Snapper* gCarrier = nullptr;
Attach* gFar = nullptr;
// Armed by the first pass in DoSnap and cleared by the DontSnap call that uses it, so it redirects
// a single refusal.
int32_t gUseSaved = 0;
int32_t gSide = 0;
int32_t gCountVertical = 1;
// Set when DoSnap writes a new width, depth or snap difference; it lets a shelf whose values stay
// the same skip the reshape.
int32_t gChanged = 0;
// Shared by all the width tables: once one missing table has been reported, later ones stay
// silent.
int32_t gMissingReported = 0;

// The class is named outright instead of being taken from the object, so a shelf of a derived
// class still reaches VerticalAcc's handler and not this file's own again. The result can be null,
// which callers test, and Fn has to spell the slot's real signature.
template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>(kPkg, "VerticalAcc", slot); }

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
// Narrows the property to 32 bits, so it suits flags and small numbers but not properties that
// hold pointers, such as FrameColor or ref.
int32_t Word(const Snapper* obj, EnumSym symbol)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : 0;
}

// Both results are cleared first, so a null section gives gables with no depth that are not its
// own.
void Gables(Snapper* section, GableInfo* l, GableInfo* r)
{
    *l = GableInfo {};
    *r = GableInfo {};
    if (section) DravikGetCommonGables(section, 0, l, r);
}

void Walls(Snapper* section, int32_t* wl, int32_t* wr)
{
    GableInfo l {}, r {};
    Gables(section, &l, &r);
    *wl = *wr = 0;
    if (section) DravikQ5GetWandSides(section, l.own, r.own, wl, wr);
}

void DontSnap(Snapper* obj, PointValue p)
{
    auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdDontSnap);
    if (gUseSaved) {
        gUseSaved = 0;
        p = gDrag.saved;
    }
    if (parent) parent(obj, p);
}

// Step 12 of the placement: the shelf's own line must have room, from the end it rests on.
bool LineBlocked(Snapper* obj, Snapper* main, Attach* line, PointValue* q)
{
    GableInfo l {}, r {};
    Gables(main, &l, &r);
    gSide = 0;
    gCountVertical = 1;
    // Where the right gable is not the section's own and the section stands on its side neighbour,
    // no far-end test is handed over; just the obstacles on the start line then decide.
    const bool onNeighbour = !r.own && r.draw && DravikQ5StandsOnSideNeighbour(main, 0);
    return !DravikQ5FreePlaceOnLine(obj, line, &DravikQ5IsShelfLineObstacle,
                                    onNeighbour ? nullptr : &DravikQ5IsShelfFarEndFree, q);
}

// A shelf kept out only by its bay's width, or only by the gables' depth, names that; the
// other refusals (a corner, a wall end, a full line) have no one thing to ask for.
void NoteWhatIsLacking(Snapper* obj, Snapper* main, double w, double d, int32_t found)
{
    if (!main || DravikQ5IsExactly(obj, "FlexShelf")) return;
    if (DravikQ5StandsOnAnySideNeighbour(main) && !Word(obj, &DravikProp::AllowShelfInCorner))
        return;
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
    const bool widthFits = DravikQ5IsStraightShelfWidth(colour, w, d, obj) != 0;
    const bool depthFits = found || DravikQ5DepthFitsGables(d, main);
    if (!widthFits && depthFits) DravikQ5NoteNeed(obj, "NeedsBay");
    if (widthFits && !depthFits) DravikQ5NoteNeed(obj, "NeedsDepth");
}

// Returns 0 for each refusal and for the first pass, else the result of SnapToAttach. The order
// matters: the far line gives the size, the size decides the fit, and the free place is sought
// with the new size already in the properties. Whether a refusal hands back p or the saved
// position depends on the test that failed.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = DravikQ5PlacementLine(obj, p, placement);
    if (!line) return 0;
    Snapper* carrier = line->obj;
    Snapper* main = DravikGetRef0(carrier);
    // The first pass decides nothing about fit: it stores the drag state and arms gUseSaved so
    // that the next refusal goes back to the stored position.
    if (!gDrag.second) {
        gUseSaved = 1;
        DravikQ5FirstPass(obj, &gDrag, p, line);
        return 0;
    }
    const PointValue saved = gDrag.saved;
    if (DravikQ5IsAntiGable(main)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    gChanged = 0;
    gCarrier = carrier;
    PointValue q = placement->point;
    Attach* far = nullptr;
    DravikQ5FindShelfFarLine(obj, carrier, q, line, &far);
    double w = 0, d = 0;
    DravikQ5StraightShelfSize(obj, carrier, line, far, &w, &d);
    // The far line is this placement's only: a later test must not read a line since deleted.
    struct FarLine {
        explicit FarLine(Attach* a) { gFar = a; }
        ~FarLine() { gFar = nullptr; }
    } keepFar(far);
    // Starts equal to q because the fittings search measures nearness from the point it is given,
    // and leaves it alone when nothing is found.
    PointValue q2 = q;
    const int32_t found = DravikQ5SnapToTerminalFittings(placement->snap, line, far, d, &q2);
    // Hanging on the line at a wall end is refused. The last condition is wider: with a wall on
    // the right, a carrier that has a RightVert line refuses the shelf whatever line it starts
    // from.
    if (GetPropOrNil(obj, &DravikProp::DontSnapOnWand) && DravikQ5IsShelf(main)) {
        int32_t wl = 0, wr = 0;
        Walls(main, &wl, &wr);
        if ((DravikQ5IsLine(line, &DravikZname::LeftVert) && wl) ||
            (DravikQ5IsLine(line, &DravikZname::RightVert) && wr) ||
            (FindAttach(carrier, &DravikZname::RightVert) && wr)) {
            DravikQ5Refuse(obj, saved);
            return 0;
        }
    }
    // Tested before any property is written, so a shelf refused here keeps its former width and
    // depth.
    if (!DravikQ5CanPlaceStraightShelf(obj, main, w, d, found)) {
        NoteWhatIsLacking(obj, main, w, d, found);
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    if (!Same(Real(obj, &zcs::width), w)) {
        PutRealProp(obj, &zcs::width, w);
        gChanged = 1;
    }
    if (!Same(Real(obj, &zcs::depth), d)) {
        PutRealProp(obj, &zcs::depth, d);
        gChanged = 1;
    }
    // The list of items on a line is cached; it is dropped here so that the free-place search
    // below reads the current items.
    InvalidateUpDown(carrier, GetAttachName(line));
    // The snap difference follows the section's depth: 0.1405 for a section 0.52 deep, 0.2205 for
    // others. Moving a shelf from a 0.6 section to a 0.52 one therefore marks it changed even when
    // its own width and depth stay the same.
    double diff = 0.22049999999999997;
    if (Same(Real(main, &zcs::depth), 0.52)) {
        diff = 0.1405;
        if (Same(d, 0.383) && (DravikQ5IsLine(line, &DravikZname::LeftVert) ||
                               DravikQ5IsLine(line, &DravikZname::RightVert))) {
            DravikQ5Refuse(obj, p);
            return 0;
        }
    }
    if (!Same(Real(obj, &DravikQ5Prop::VertAccSnapDiff), diff)) {
        PutRealProp(obj, &DravikQ5Prop::VertAccSnapDiff, diff);
        gChanged = 1;
    }
    if (found && !IsSamePoint(q2, q)) q = q2;
    if (LineBlocked(obj, main, line, &q)) {
        DravikQ5Refuse(obj, p);
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    int32_t wl = 0, wr = 0;
    Walls(main, &wl, &wr);
    if ((Same(Real(obj, &zcs::depth), 0.6) || Same(Real(obj, &zcs::depth), 0.52)) && (wl || wr)) {
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    // A fitting's place excused the shelf from the gable depth test, so it has to hang exactly
    // there. If the free-place search moved q away from it, that excuse no longer holds.
    if (found && !IsSamePoint(q, q2)) {
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    double standard = w;
    const bool odd = DravikQ5FloorToShelfWidth(&standard) != 0;
    if (!DravikQ5IsUprightPosAllowed(obj, q, line) ||
        (odd && DravikQ5IsExactly(obj, "WireShelf") && far &&
         !DravikQ5IsUprightPosAllowed(obj, q, far))) {
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    // The width was measured to the far line found at the first q. The point may have moved since,
    // and if another line, or none, now faces it, that width would be wrong for the new place.
    Attach* again = nullptr;
    DravikQ5FindShelfFarLine(obj, carrier, q, line, &again);
    if (again != far) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    // Reshaping waits until the tests have passed, and comes before SnapToAttach so that the shelf
    // is connected with its final geometry.
    if (gChanged) {
        // Put in by another piece (a wardrobe's wire shelves) it is not the one dragged.
        if (IsAnimating(obj)) AnimatePos(obj, saved);
        ReshapeObj(obj);
        gChanged = 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    if (other && DravikIs25D(other)) {
        ReshapeObj(obj);
        CallObjSlot(other, kStdUpdateStateChange);
        DravikQ5RefreshStackedItems(DravikGetRef0(other));
    }
    // Drops the line-check connections, then passes on the two top corners of the shelf. With the
    // shelf at (0.1, 1.2), 0.85 wide and 0.02 high, these are (0.1, 1.22) and (0.95, 1.22).
    RemoveConnectsByGroup(obj, &DravikZgroup::lineCheck);
    const double x = obj->p.x, y = obj->p.y, w = Real(obj, &zcs::width),
                 h = Real(obj, &zcs::height);
    DravikQ5UpdateWandHoldersOnConnect(obj, other, MakePoint(x, y + h), MakePoint(x + w, y + h));
}

// A read shelf hangs on a section's elevation, whose plan is a section: one hung on anything
// else (only a damaged drawing has one; shelves carrying each other in a ring walk it without
// end) is taken off it before any load step follows its carrier, and the load tells of damage.
void DetachFromNoSection(Snapper* obj, int32_t)
{
    Snap* left = DravikQ5IsStraightShelf(obj) ? FindSnap(obj, &zn::left) : nullptr;
    if (!left) return;
    Snapper* carrier = GetSnapNameConnect(obj, &zn::left);
    if (!carrier) return;
    // An elevation with no plan is accepted; it fails only when it has a plan that is not a 2D
    // piece.
    auto onSection = [](Snapper* other) {
        Snapper* plan = DravikIs25D(other) ? DravikGetRef0(other) : nullptr;
        return DravikIs25D(other) && (!plan || DravikIs2D(plan));
    };
    // What stands on a line of the shelf's own may be connected at the angle and zgroup of its
    // snap left too (a CD on the computer shelf's drawer), and while the drawing is read the
    // lines are not there to tell them apart: the shelf hangs on a section when any of them is
    // one's elevation.
    for (Connect* c = GetObjConnects(obj) ? GetObjConnects(obj)->next : nullptr; c; c = c->next)
        if (c->zgroup == left->saveGroup && IsConnectAngleEqual(c->angle, left->rot) &&
            GetConnectObj(c) && onSection(GetConnectObj(c)))
            return;
    DisconnectPair(obj, carrier);
    NoteLoadDamage("ShelfNotOnASection");
}

void Loaded(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    DravikQ5RefreshStackedItems(DravikGetRef0(GetSnapNameConnect(obj, &zn::left)));
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    InvalidateUpDown(obj, &DravikZname::LineH);
    CallObjSlot(obj, kStdUpdateStateChange);
    if (other && DravikIs25D(other)) DravikQ5RefreshStackedItems(DravikGetRef0(other));
    DravikQ5UpdateWandHoldersOnDisconnect(obj, other, snap);
}

void Attached(Snapper* obj, Snapper* other, Attach* attach)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Attach*)>(kStdAttached))
        parent(obj, other, attach);
    InvalidateUpDown(obj, &DravikZname::LineH);
}

// Gives the item layer n and returns the next free number; an item without the slot simply uses up
// one.
int32_t NumberOn(Snapper* item, int32_t n)
{
    auto fn = ObjSlot<int32_t (*)(Snapper*, int32_t)>(item, kSlotUpdateStackLayer2);
    return fn ? fn(item, n) : n + 1;
}

// Numbers are handed out in a fixed order: the piece above and the garment holder, then the shelf,
// then VerticalAcc's part, then the centre and the piece below. With n = 5 and an upper piece that
// has no slot of its own, that piece uses 5, the shelf gets 6 and the parent starts at 7. The
// return value is the next number to use, so each result must be passed on.
int32_t StackLayer2(Snapper* obj, int32_t n)
{
    if (Snapper* up = GetAttachNameConnect(obj, &zn::up)) n = NumberOn(up, n);
    if (FindAttach(obj, &DravikZname::GarmentHolder))
        if (Snapper* holder = GetAttachNameConnect(obj, &DravikZname::GarmentHolder))
            n = NumberOn(holder, n);
    PutObjLayer2(obj, n);
    auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    int32_t r = parent ? parent(obj, n + 1) : n + 1;
    if (Snapper* centre = GetAttachNameConnect(obj, &zn::center)) r = NumberOn(centre, r);
    if (Snapper* down = GetAttachNameConnect(obj, &zn::down)) r = NumberOn(down, r);
    return r;
}

// With a plate at the centre there is no attach to offer, and the outputs are zeroed. Otherwise
// the ShelfHor line is offered, shifted 0.0455 in x. Either output pointer may be null.
Attach* Std25DAttach(Snapper* obj, PointValue* offset, int32_t* mode)
{
    if (DravikQ5IsPlate(GetAttachNameConnect(obj, &zn::center))) {
        if (offset) *offset = MakePoint(0, 0);
        if (mode) *mode = 0;
        return nullptr;
    }
    if (offset) *offset = MakePoint(0.045500000000000006, 0);
    if (mode) *mode = 2;
    return FindAttach(obj, &DravikZname::ShelfHor);
}

}  // namespace

// For callers that run DravikQ5IsShelfLineObstacle in a search of their own. Placement tests in
// this file overwrite both flags, so set them immediately before that search.
void DravikQ5SetShelfLineFlags(int32_t side, int32_t countVertical)
{
    gSide = side;
    gCountVertical = countVertical;
}

int32_t DravikQ5IsStraightShelfWidth(const DravikColor* colour, double width, double depth,
                                     Snapper* shelf)
{
    if (!shelf || !shelf->klass) return 0;
    const char* name = colour ? DravikGetColorName(colour) : nullptr;
    char table[200];
    // The name is built from class, colour and depth in hundredths: a WireShelf in Chrome 0.383
    // deep rounds to 38 and reads "WireShelfChrome38Widths". The class is the object's own, so a
    // derived shelf needs its own tables. Widths are compared in hundredths too, 0.85 as 85.
    mSafeSPrintfN(table, sizeof table, "%s%s%dWidths", ObjClass(shelf)->name, name ? name : "",
                  RoundToInt(depth * 100));
    const char* holder = FindTablePkg(kPkg, table);
    if (holder) {
        for (const std::string& key : DravikSortedTupleKeys(holder, table))
            if (GetTupleINT(holder, table, key.c_str(), "width") == RoundToInt(width * 100))
                return 1;
    } else if (IsDeveloperMode() && !gMissingReported) {
        gMissingReported = 1;
        ZR_ERROR("ERROR", "Can't find db: %s", table);
    }
    return DravikQ5IsExactly(shelf, "WireShelf") ? DravikQ5IsWireShelfExtraWidth(width, table) : 0;
}

// Accepts a width that lies 0.05 to 0.2 above a listed one. If the width below is 0.65 and the
// table lists 65, then 0.75 leaves 0.1 and passes, while 0.68 leaves 0.03 and fails.
int32_t DravikQ5IsWireShelfExtraWidth(double width, const char* table)
{
    const double below = DravikQ5ShelfWidthBelow(width);
    const char* holder = table ? FindTablePkg(kPkg, table) : nullptr;
    if (!holder) return 0;
    bool listed = false;
    for (const std::string& key : DravikSortedTupleKeys(holder, table))
        listed =
            listed || GetTupleINT(holder, table, key.c_str(), "width") == RoundToInt(below * 100);
    if (!listed) return 0;
    const double extra = width - below;
    // Both bounds are inclusive within the tolerance: 0.7 - 0.65 comes out slightly under 0.05 in
    // floating point and still has to count.
    return (extra > 0.05 || Same(extra, 0.05)) && (extra < 0.2 || Same(extra, 0.2)) ? 1 : 0;
}

// Hands out the carrier of the last second pass and the position kept by the last first pass.
// Neither is cleared when a drag ends, so the values mean something only during a placement.
void DravikQ5GetStraightShelfSnapArgs(Snapper** carrier, PointValue* point)
{
    if (carrier) *carrier = gCarrier;
    if (point) *point = gDrag.saved;
}

int32_t DravikQ5FindShelfFarLine(Snapper*, Snapper* carrier, PointValue p, Attach* line,
                                 Attach** far)
{
    Attach* found = nullptr;
    // The search's result is swapped for its second line when the shelf starts from LeftVert2, so
    // that both ends lie on lines of the same set. If that object has no such line, the result is
    // null and the call returns 0.
    const int32_t ok = DravikQ5FindVertLine(carrier, p, &found);
    if (ok && found && DravikQ5IsLine(line, &DravikZname::LeftVert2))
        found = FindAttach(found->obj, DravikQ5IsLine(found, &DravikZname::RightVert)
                                           ? &DravikZname::RightVert2
                                           : &DravikZname::LeftVert2);
    if (far) *far = ok ? found : nullptr;
    return ok && found ? 1 : 0;
}

void DravikQ5StraightShelfSize(Snapper* shelf, Snapper* carrier, Attach* line, Attach* far,
                               double* width, double* depth)
{
    Snapper* main = DravikGetRef0(carrier);
    // Measured between the first points of the two lines, so the far line must lie to the right
    // for a positive width. Without a far line the section's own width is used.
    double w = far && line ? GetAttachLineGlobal(far).p1.x - GetAttachLineGlobal(line).p1.x
                           : Real(main, &zcs::width);
    double d = Real(shelf, &zcs::depth);
    // An automatic depth starts from the section's, or for a FlexShelf from 0.383 at width 0.85
    // and 0.25 at other widths. If no table lists the width at that depth, 0.383 is taken instead;
    // it is not checked here, which is left to DravikQ5CanPlaceStraightShelf. A result of 0.6
    // beside a wall falls back to the depth the shelf already has.
    if (GetPropOrNil(shelf, &DravikProp::AutoDepth)) {
        d = Real(main, &zcs::depth);
        if (DravikQ5IsExactly(shelf, "FlexShelf")) d = Same(w, 0.85) ? 0.383 : 0.25;
        const auto* colour =
            reinterpret_cast<const DravikColor*>(GetPropOrNil(shelf, &DravikProp::FrameColor));
        if (!DravikQ5IsStraightShelfWidth(colour, w, d, shelf)) d = 0.383;
        int32_t wl = 0, wr = 0;
        Walls(main, &wl, &wr);
        if (Same(d, 0.6) && (wl || wr)) d = Real(shelf, &zcs::depth);
    }
    if (width) *width = w;
    if (depth) *depth = d;
}

int32_t DravikQ5CanPlaceStraightShelf(Snapper* shelf, Snapper* section, double width, double depth,
                                      int32_t found)
{
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(shelf, &DravikProp::FrameColor));
    int32_t ok = DravikQ5IsStraightShelfWidth(colour, width, depth, shelf);
    if (ok) {
        // A FlexShelf always goes through its own gable rule, even when fittings were found; for
        // other shelves found replaces the depth test.
        if (DravikQ5IsExactly(shelf, "FlexShelf"))
            ok = DravikQ5FlexShelfFits(shelf, section, depth);
        else if (!found)
            ok = DravikQ5DepthFitsGables(depth, section);
    }
    if (ok && DravikQ5StandsOnAnySideNeighbour(section))
        ok = Word(shelf, &DravikProp::AllowShelfInCorner) ? 1 : 0;
    return ok;
}

// The shelf may not be deeper than either gable, but a wall at an end waives the test there. A
// shelf 0.383 deep between gables of 0.6 and 0.25 fails, unless the right end is a wall. A null
// section has gables of depth 0 and so rejects any positive depth.
int32_t DravikQ5DepthFitsGables(double depth, Snapper* section)
{
    GableInfo l {}, r {};
    Gables(section, &l, &r);
    int32_t wl = 0, wr = 0;
    Walls(section, &wl, &wr);
    if (!wl && depth - l.depth >= kSame) return 0;
    return wr || depth < r.depth || Same(depth, r.depth) ? 1 : 0;
}

// More than a test: it also picks the shelf's IsLeft flag and reshapes the shelf when that flag
// changes.
int32_t DravikQ5FlexShelfFits(Snapper* shelf, Snapper* section, double depth)
{
    if (!DravikQ5IsInLineWithNeighbour(section, 0)) return 0;
    GableInfo l {}, r {};
    Gables(section, &l, &r);
    int32_t wl = 0, wr = 0;
    Walls(section, &wl, &wr);
    int32_t s = 0, answer = 0;
    // With walls at both ends the saved drag position picks the side. For a shelf at x = 1.0 and
    // 0.85 wide the middle is 1.425, so a saved x of 1.5 gives 1.
    if (wl && wr) {
        s = gDrag.saved.x - (shelf->p.x + Real(shelf, &zcs::width) / 2) >= kSame ? 1 : 0;
        answer = 1;
    } else if (wl) {
        s = Same(r.depth, depth) ? 0 : 1;
        answer = 1;
    } else if (wr) {
        s = Same(l.depth, depth) ? 1 : 0;
        answer = 1;
    } else {
        // Without walls the gables must differ, and the shelf must match the shallower one. Left
        // 0.25 and right 0.6 give s = 1 and require a depth of 0.25.
        if (Same(l.depth, r.depth)) return 0;
        s = r.depth - l.depth >= kSame ? 1 : 0;
        answer = Same(depth, s ? l.depth : r.depth) ? 1 : 0;
    }
    if (Word(shelf, &zp::IsLeft) != s) {
        PutProp(shelf, &zp::IsLeft, s);
        if (IsAnimating(shelf)) AnimatePos(shelf, gDrag.saved);
        ReshapeObj(shelf);
    }
    return answer;
}

// The search passes nothing but the item, so the side and the count-vertical setting come from
// gSide and gCountVertical. Pieces that are not gable accessories, and gable hoops, block
// regardless of side; other gable accessories block according to the side they occupy.
int32_t DravikQ5IsShelfLineObstacle(Snapper* item)
{
    if (!item) return 0;
    if (!DravikIsGableAcc(item) || IsGableHoop(item))
        return DravikQ5IsA(item, "WandLineBlock") ||
                       (gCountVertical && DravikQ5IsVerticalAcc(item) &&
                        !DravikQ5IsA(item, "GarmentBar2"))
                   ? 1
                   : 0;
    // Without the property, IsLeft is compared with gSide. With it, 0 blocks neither side, 1 and 5
    // block side 0, 2 and 4 block side 1, and other values block both.
    if (!HasProp(item, &DravikProp::BlockVerticalLines))
        return Word(item, &zp::IsLeft) == gSide ? 1 : 0;
    switch (Word(item, &DravikProp::BlockVerticalLines)) {
    case 0:
        return 0;
    case 1:
    case 5:
        return gSide == 0 ? 1 : 0;
    case 2:
    case 4:
        return gSide == 1 ? 1 : 0;
    default:
        return 1;
    }
}

int32_t DravikQ5IsShelfFarEndFree(Snapper* shelf, Attach* line, double x, double y)
{
    if (!shelf || !line) return 0;
    Snapper* owner = line->obj;
    const double w = Real(shelf, &zcs::width);
    // Height above the start line's first point, used to find the same level on lines that begin
    // elsewhere. With the line starting at 0.1 and y = 1.3 this is 1.2, so a facing line that
    // starts at 0.4 is tested at 1.6.
    const double dy = y - GetAttachLineGlobal(line).p1.y;
    gSide = 1;
    gCountVertical = 0;
    Attach* far = gFar ? gFar
                       : FindAttach(owner, DravikQ5IsLine(line, &DravikZname::LeftVert2)
                                               ? &DravikZname::RightVert2
                                               : &DravikZname::RightVert);
    int32_t blocked = 0, moved = 0;
    if (far)
        TestAttachPos(shelf, far, MakePoint(x + w, y), &DravikQ5IsShelfLineObstacle, 4, 0, &blocked,
                      &moved);
    // An ordinary shelf must be level, so a far end that is free only after being moved counts as
    // blocked. Terminal and CD shelves accept the move and skip the neighbour and wall tests
    // below.
    const bool terminal = DravikQ5IsTerminalOrCDShelf(shelf) != 0;
    blocked = blocked || (moved && !terminal);
    if (terminal) return blocked ? 0 : 1;
    // The same height on the neighbour's upright that faces this one, carried over by the
    // difference of the two lines' first points, and again on the far line from its first point.
    auto carried = [&](Attach* on) {
        const PointValue p1 = GetAttachLineGlobal(on).p1;
        int32_t b = 0, m = 0;
        TestAttachPos(shelf, on, MakePoint(p1.x, p1.y + dy), &DravikQ5IsShelfLineObstacle, 4, 0, &b,
                      &m);
        return b || m;
    };
    int32_t sameSide = 0;
    Attach* facing = DravikGetNeighbourGableAttach(owner, GetAttachName(line), &sameSide);
    if (!blocked && facing) {
        gSide = sameSide;
        blocked = carried(facing);
    }
    if (!blocked && gFar) {
        gSide = sameSide ? 0 : 1;
        blocked = carried(gFar);
    }
    // On a wall end the rail brackets the shelf needs must clear the items of both uprights.
    if (!blocked) {
        int32_t wl = 0, wr = 0;
        Walls(DravikGetRef0(owner), &wl, &wr);
        if (wl) blocked = IsWandHolderBlocked(shelf, line, MakePoint(x, y), wl, wr);
    }
    gSide = 0;
    gCountVertical = 1;
    return blocked ? 0 : 1;
}

int32_t DravikQ5IsTerminalOrCDShelf(Snapper* obj)
{
    return DravikQ5IsA(obj, "TerminalShelf") || DravikQ5IsA(obj, "CDShelf") ? 1 : 0;
}

namespace {

int32_t IsTerminalFitting(Snapper* obj) { return DravikQ5IsA(obj, "TerminalFitting"); }

}  // namespace

// Applies to a shelf of fixed depth 0.6 with both lines known. On success it writes the nearest
// suitable fitting's place to point and returns 1; otherwise point is left as it was.
int32_t DravikQ5SnapToTerminalFittings(Snap* snap, Attach* line, Attach* far, double depth,
                                       PointValue* point)
{
    Snapper* shelf = snap ? snap->obj : nullptr;
    if (!shelf || GetPropOrNil(shelf, &DravikProp::AutoDepth) || !Same(depth, 0.6) || !line ||
        !far || !point)
        return 0;
    GableInfo l {}, r {};
    Gables(DravikGetRef0(line->obj), &l, &r);
    int32_t found = 0;
    PointValue best {};
    auto take = [&](PointValue c) {
        // A later candidate wins only by being clearly nearer, so of two at equal distance the
        // first one stays.
        if (!found || GetDistance(c, *point) - GetDistance(best, *point) <= -kSame) best = c;
        found = 1;
    };
    // The points of a line's fittings, read before the next line's list replaces the cached one.
    auto fittings = [&](Attach* on) {
        std::vector<PointValue> out;
        if (!on || !on->obj) return out;
        InvalidateUpDown(on->obj, GetAttachName(on));
        pseq* items = GetUpDownItems(on->obj, on, &IsTerminalFitting);
        for (int32_t i = 0, n = items ? CountSeq(items) : 0; i < n; ++i) {
            auto* item = static_cast<UpDownItem*>(GetPSeq(items, i));
            if (item && item->snapper && !item->temporary)
                out.push_back(GetSnapGlobalPos(item->snapper, &zn::left));
        }
        return out;
    };
    // Gables of unequal depth are served by the fittings on the shallower side. Depths 0.6 and
    // 0.383 differ by 0.217 and still pass, while 0.6 and 0.25 do not. Points from the far line
    // are moved left by the shelf's width, because the result is the place of its left end.
    if (!Same(l.depth, r.depth)) {
        if (std::fabs(l.depth - r.depth) - 0.21699999999999997 >= kSame) return 0;
        if (l.depth - r.depth >= kSame)
            for (PointValue c : fittings(far)) take(MakePoint(c.x - Real(shelf, &zcs::width), c.y));
        else
            for (PointValue c : fittings(line)) take(c);
    } else {
        // A fitting counts when one stands at its height across the bay, or on the left line of
        // an equally deep section further along the row.
        const std::vector<PointValue> across = fittings(far);
        std::vector<std::vector<PointValue>> row;
        DravikQ5WalkRow(line->obj, [&](Snapper* n) {
            GableInfo nl {}, nr {};
            Gables(DravikGetRef0(n), &nl, &nr);
            if (Same(nl.depth, l.depth))
                row.push_back(fittings(FindAttach(n, &DravikZname::LeftVert)));
            return true;
        });
        auto level = [](const std::vector<PointValue>& on, double y) {
            for (PointValue f : on)
                if (Same(f.y, y)) return true;
            return false;
        };
        auto search = [&](Attach* on) {
            for (PointValue c : fittings(on)) {
                bool hit = level(across, c.y);
                for (const auto& section : row) hit = hit || level(section, c.y);
                if (hit) take(c);
            }
        };
        search(line);
        // Else the fittings of the neighbour's upright across the left gable.
        if (!found)
            search(DravikGetNeighbourGableAttach(line->obj, &DravikZname::LeftVert, nullptr));
    }
    if (found) *point = best;
    return found;
}

// Walks from the plan section to the pieces on its down line, then to each one's elevation, and
// rebuilds the vertical accessories on that LeftVert line. Null and non-2D sections are ignored,
// so callers can pass a looked-up reference unchecked.
void DravikQ5RefreshStackedItems(Snapper* section)
{
    if (!section || !DravikIs2D(section)) return;
    auto refresh = [](Snapper* item) { DravikQ5RebuildInPlace(item); };
    ForEachLineItem(section, &zn::down, &DravikIs2D, false, [&](Snapper* lower) {
        Snapper* ref = reinterpret_cast<Snapper*>(GetPropOrNil(lower, &zp::ref));
        if (ref) ForEachLineItem(ref, &DravikZname::LeftVert, &DravikIsVerticalAcc, false, refresh);
    });
    if (DravikGetLoadVersion() <= 200)
        for (EnumSym side :
             {static_cast<EnumSym>(&zn::downLeft), static_cast<EnumSym>(&zn::downRight)})
            if (Snapper* o = GetAttachNameConnect(section, side)) refresh(o);
}

// Tests the item against the other cabinets on its carrier, and only when it has a front. For an
// item from 1.0 to 1.5, a cabinet from 0.8 to 1.2 sets below and one starting at 1.3 sets above.
// Cabinets that merely touch, or start at the same height, set neither.
int32_t DravikQ5OverlapsOnUpright(Snapper* item, int32_t* below, int32_t* above)
{
    int32_t b = 0, a = 0;
    if (DravikQ5IsCabinet(item) && GetPropOrNil(item, &zcs::HasFront)) {
        Snapper* carrier = GetSnapNameConnect(item, &zn::left);
        const double y = item->p.y, h = Real(item, &zcs::height);
        for (Connect* c = carrier && GetObjConnects(carrier) ? GetObjConnects(carrier) : nullptr; c;
             c = c->next) {
            Snapper* s = GetConnectObj(c);
            if (!s || s == item || !DravikQ5IsCabinet(s)) continue;
            const double e = s->p.y, f = Real(s, &zcs::height);
            if (e + f - y >= kSame && y - e >= kSame) b = 1;
            if (y + h - e >= kSame && e - y >= kSame) a = 1;
        }
    }
    if (below) *below = b;
    if (above) *above = a;
    return b || a ? 1 : 0;
}

// The shelf's width must be listed for its depth, and one of the two upright lines of ref must
// carry a match: the same standing height, and both white metal or both not.
int32_t DravikQ5MatchesCornerShelf(Snapper* shelf, Snapper* ref)
{
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(shelf, &DravikProp::FrameColor));
    if (!ref || !DravikQ5IsStraightShelfWidth(colour, Real(shelf, &zcs::width),
                                              Real(shelf, &zcs::depth), shelf))
        return 0;
    auto standOn = [](Snapper* obj) {
        auto fn = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz);
        return fn ? fn(obj, MakePoint(0, 0)) : 0.0;
    };
    const double h = standOn(shelf);
    const bool white = DravikQ5IsA(shelf, "MetalWhiteShelf") != 0;
    for (EnumSym lineName : {static_cast<EnumSym>(&DravikZname::LeftVert),
                             static_cast<EnumSym>(&DravikZname::RightVert)}) {
        int32_t answer = 0;
        bool decided = false;
        ForEachLineItem(ref, lineName, &DravikIsVerticalAcc, false, [&](Snapper* item) {
            // The first item on the line that allows a corner decides for that line; the walk goes
            // on, but later items are ignored.
            if (decided || !GetPropOrNil(item, &DravikProp::AllowShelfInCorner)) return;
            decided = true;
            answer = Same(standOn(item), h) && white == (DravikQ5IsA(item, "MetalWhiteShelf") != 0);
        });
        if (answer) return 1;
    }
    return 0;
}

Snapper* DravikQ5CornerPieceAt(Snapper* main, int32_t left, EnumSym* snap)
{
    if (!main) return nullptr;
    GableInfo l {}, r {};
    Gables(main, &l, &r);
    if (left ? l.own : r.own) return nullptr;
    // Drawings with load version 200 or lower name the end snaps left and right, later ones
    // LeftShelf and RightShelf, so the version picks which snap to look up.
    const bool old = DravikGetLoadVersion() <= 200;
    const EnumSym name = left ? (old ? static_cast<EnumSym>(&zn::left) : &DravikZname::LeftShelf)
                              : (old ? static_cast<EnumSym>(&zn::right) : &DravikZname::RightShelf);
    Snapper* q = FindSnap(main, name) ? GetSnapNameConnect(main, name) : nullptr;
    if (!q || !DravikIs2D(q) || !DravikQ5StandsOnDownLine(main, q)) return nullptr;
    if (snap) *snap = name;
    return q;
}

// An end without a corner piece sets no condition, and a shelf not hung on a section passes. A
// corner piece that has no ref makes the shelf fail.
int32_t DravikQ5StraightShelfFitsCorner(Snapper* shelf)
{
    Snapper* carrier = GetSnapNameConnect(shelf, &zn::left);
    Snapper* main = DravikGetRef0(carrier);
    if (!carrier || !main) return 1;
    for (int32_t left : {1, 0})
        if (Snapper* q = DravikQ5CornerPieceAt(main, left, nullptr))
            if (!DravikQ5MatchesCornerShelf(shelf,
                                            reinterpret_cast<Snapper*>(GetPropOrNil(q, &zp::ref))))
                return 0;
    return 1;
}

void InitStraighShelfClass()
{
    SnapperClass* klass = DravikQ5NewAccClass(kName, "DravikQ5", "VerticalAcc");
    if (!klass) return;
    // These replace VerticalAcc's handlers for the class. Most of them call the replaced one
    // through Parent; DoSnap and Std25DAttach do not and carry the whole behaviour themselves.
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdAttached, &Attached);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayer2);
    SetStdSlot(klass, kSlotStd25DAttach, &Std25DAttach);
    DravikColor* chrome = DravikNewStdColor("Chrome");
    PutStructProp(klass, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(chrome));
    DravikDeleteColor(&chrome);
    DravikQ5KeepDragState(&gDrag);
    // Once in the table, however often the class is made again.
    PutLoadVerifyHook(&DetachFromNoSection);
}
