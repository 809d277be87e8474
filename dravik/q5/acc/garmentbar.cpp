// The series' garment bars.
#include "dravik/q5/acc/garmentbar.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/b2d.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/cabinets/wardrobe.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/vertacc.h"
#include "dravik/q5/class/snapper/wandholder.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "dravik/q5/init.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "std/common/classkit.h"

// Defines a bar that hangs between the uprights of a shelf section or under a straight shelf, and
// a wardrobe version derived from it. While the bar is dragged, the snap code measures the space,
// checks it against a lookup table, resizes the bar and attaches it, or refuses the place. A
// resize leads to a reshape, which rebuilds graphs, snaps and attaches from the bar's width and
// depth place. The same table later turns the width into the article code. Drag state is kept in
// file-level variables that BeginDrag clears, and the first class has to be registered before the
// wardrobe one.
ZR_SOURCE_NAME("dravik/q5/acc/garmentbar");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "GarmentBar";
constexpr const char kWardrobeName[] = "WardrobeGarmentBar";
constexpr const char kTable[] = "GarmentBarLookupTable";
constexpr double kPi = 3.141592653589793;
// Sizes that went through property storage and arithmetic are compared with this tolerance instead
// of exactly.
constexpr double kSame = 1e-10;
constexpr double r = 0.0125;  // half the bar's thickness
constexpr double kHangerInset = 0.035;
constexpr double kShelfDepth = 0.383;

Q5KeyCheck gKey {"dravik/q5/acc/garmentbar", 200, 0};
// The two-pass snap's saved point and second-pass flag, and the limited re-drags' nesting; the
// drag state goes back to the first pass at every drag start and at the recovery point.
Q5DragState gDrag {};
int32_t gRetries = 0;

// Goes to VerticalAcc by name. Called for a wardrobe bar, it therefore passes over GarmentBar's
// own handlers. Callers test the result, since the slot may be empty.
template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>(kPkg, "VerticalAcc", slot); }
template <class Fn> Fn Bar(int32_t slot) { return ClassSlot<Fn>(kPkg, kName, slot); }

// A missing object reads as 0, so the callers can ask for the size of an owner that was not found.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
// No object counts as left-hung, which lets the class graphs and snaps be built before an instance
// exists.
bool IsLeftHung(const Snapper* obj) { return !obj || GetPropOrNil(obj, &zp::IsLeft); }

void Chrome(Snapper* obj)
{
    const char* name = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    // The colour is written only when it differs or has no name, so repeated drag steps do not set
    // it again.
    if (!name || std::strcmp(name, "Chrome")) DravikSetChromeFrame(obj);
}

Graph* Graphs(Snapper* obj, double w, double b, rgb colour, bool shifted)
{
    Graph* g = NewGraph();
    // A right-hung bar is drawn from -w to 0, so its hanging point stays at x = 0 on either side.
    // The wardrobe bar passes false and starts at 0 whatever its side.
    const double x0 = shifted && !IsLeftHung(obj) ? -w : 0;
    Graph* group = AddSubGraphScaled(g, x0, 0, 0, 1, &gd::None);
    AppendGraph(group, BuildGarmentBarBody(w, b, colour));
    return g;
}

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), b = Real(obj, &DravikProp::AccY);
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    PutObjGraphs(obj, Graphs(obj, w, b, colour, true), Graphs(obj, w, b, colour, true));
    // The object's existing lists are handed in and reshaped in place. The bounding box is
    // invalidated last, once the new extent is known.
    BuildGarmentBarSnaps(GetObjSnaps(obj), obj, w, b);
    BuildGarmentBarAttaches(GetObjAttaches(obj), w, b);
    InvalidateBoundBox(obj);
}

void WardrobeReshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), b = Real(obj, &DravikProp::AccY);
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    PutObjGraphs(obj, Graphs(obj, w, b, colour, false), Graphs(obj, w, b, colour, false));
    BuildWardrobeGarmentBarSnaps(GetObjSnaps(obj), w, b);
    BuildGarmentBarAttaches(GetObjAttaches(obj), w, b);
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    // The finish is set before the colour is read, so the sample is drawn in chrome. Its 0.9 width
    // is fixed and does not follow the object.
    DravikSetChromeFrame(obj);
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    Graph* content = NewGraph();
    AppendGraph(content, BuildGarmentBarBody(0.9, 0.1, colour));
    AppendGraph(content, NewProjectedLineGraph(0.9, 0.15, 0, 0.48, 0.766, 0.72));
    return DravikQ5ScaledGraph(content, 1);
}

void Enter(Snapper* obj, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
}

void WardrobeEnter(Snapper* obj, PointValue p)
{
    // The bar has its finish before the inherited entry code runs.
    Chrome(obj);
    Enter(obj, p);
}

void BeginDrag(Snapper* obj, PointValue p)
{
    // Both resets come before the inherited start, so a drag that was broken off cannot leave a
    // second pass or a used-up retry count behind.
    gRetries = 0;
    gDrag.second = 0;
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdBeginAnimation)) parent(obj, p);
}

int32_t IsHangerItem(Snapper* item) { return DravikQ5IsA(item, "Hanger"); }

int32_t StackLayer2(Snapper* obj, int32_t n)
{
    // The hangers on the bar's line are numbered first, and the bar takes the number that comes
    // back. The inherited step then goes on from n + 1, and the next free number is returned for
    // the caller to continue with.
    n = DravikQ5NumberLineItems(obj, &DravikZname::ShelfHor, &IsHangerItem, true, n);
    PutObjLayer2(obj, n);
    auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    return parent ? parent(obj, n + 1) : n + 1;
}

void MoveNeighbors(Snapper* obj, PointValue offset, double angle)
{
    // What is attached to the ShelfHor line moves with the bar; it is the line that
    // BuildGarmentBarAttaches makes.
    MoveAttachConnected(obj, &DravikZname::ShelfHor, offset, angle);
}

// Handed to the search for a free place as its test for neighbours: vertical accessories pass, tie
// holders do not.
int32_t AcceptsNeighbour(Snapper* item)
{
    return DravikQ5IsVerticalAcc(item) && !DravikQ5IsA(item, "TieHolder") ? 1 : 0;
}

void Resize(Snapper* obj, double width)
{
    // Snapping runs again and again during a drag, so an unchanged width leaves early and spares
    // the reshape.
    if (Same(width, Real(obj, &zcs::width))) return;
    PutRealProp(obj, &zcs::width, width);
    DravikQ5ReshapeDragged(obj);
}

int32_t OnStraightShelf(Snapper* obj, PointValue p, const SnapAngle* placement, Snapper* shelf)
{
    // The bar is 16 mm shorter than the shelf: a shelf 0.5 wide takes a bar of 0.484, and it is
    // this shorter length that the table is asked about.
    const double length = Real(shelf, &zcs::width) - 0.016;
    Chrome(obj);
    if (!Same(Real(shelf, &zcs::depth), kShelfDepth) || !IsGarmentBarWidthAllowed(length)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    // The bar gets its length before it is attached. The placement still refers to one of its
    // snaps at that point, so a reshape has to keep that snap alive.
    Resize(obj, length);
    return SnapToAttach(obj, placement->snap, placement->attach, placement->angle,
                        placement->point);
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* attach = placement ? placement->attach : nullptr;
    Snapper* owner = attach ? attach->obj : nullptr;
    // The owner is checked before anything is read from it: without an owner there is no place,
    // and a wand holder does not take this bar.
    if (!owner || IsWandAccHolder(owner)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    // A straight shelf has no pair of vertical lines to measure between, so it is settled before
    // the compartment code.
    if (DravikQ5IsStraightShelf(owner)) return OnStraightShelf(obj, p, placement, owner);
    Snapper* main = DravikGetRef0(owner);
    // A line of a wall-hung end is skipped: the drag position is found again without it.
    if (DravikQ5IsWallRefused(main, attach, 0)) {
        DravikQ5Refuse(obj, p);
        Q5CounterKeeper keep(&gRetries);
        // The new search can lead back into DoSnap, so gRetries counts the nesting and 4 is passed
        // as its limit.
        CallDragPosLimited(obj, p, attach, 4, &gRetries);
        return 0;
    }
    return DravikQ5SnapGarmentBarInCompartment(obj, p, placement, &gDrag, &IsGarmentBarWidthAllowed,
                                               &AcceptsNeighbour);
}

int32_t WardrobeDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* attach = placement ? placement->attach : nullptr;
    // A wardrobe is the one accepted owner. After this test the snap goes to VerticalAcc's handler
    // and skips the bay and table checks of GarmentBar.
    if (!attach || !DravikIsWardrobe(attach->obj)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

// Unconnected, the bar gives the inherited height. Connected, its snap is first brought into the
// wardrobe's own frame, so the measured distance does not depend on where the wardrobe stands or
// how it is turned.
double WardrobeStandOn3Dz(Snapper* obj, PointValue p)
{
    Snapper* k = GetSnapNameConnect(obj, &DravikZname::WardrobeBar);
    if (!k) {
        auto parent = Parent<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
        return parent ? parent(obj, p) : 0;
    }
    const PointValue at =
        InverseTransformObjPos(k, GetSnapGlobalPos(obj, &DravikZname::WardrobeBar));
    const LineValue center = GetAttachLinePos(k, &zn::center);
    // Taken from the connected object itself, so a class that overrides its standing height is
    // respected.
    auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(k, kStdStandOn3Dz);
    return GetDistance(at, center.p2) + (standOn ? standOn(k, p) : 0);
}

void WardrobeRef3DPos(Snapper* obj, Attach* asking, double* x, double* y, double* z)
{
    // The three results are handled together: if one pointer is null, none is written.
    if (!x || !y || !z) return;
    // The inherited position has to be filled in first, because z is then replaced and y is
    // adjusted from the inherited value.
    if (auto parent =
            Parent<void (*)(Snapper*, Attach*, double*, double*, double*)>(kStdGetRef3DPos))
        parent(obj, asking, x, y, z);
    *z = WardrobeStandOn3Dz(obj, MakePoint(0, 0));
    // Moves the bar back from the inherited place by half the wardrobe's depth less 16 mm: for a
    // depth of 0.6 that is 0.284.
    if (Snapper* k = GetSnapNameConnect(obj, &DravikZname::WardrobeBar))
        *y -= Real(k, &zcs::depth) / 2 - 0.016;
}

void WardrobeConnected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    Snapper* k = GetSnapNameConnect(obj, &DravikZname::WardrobeBar);
    // When something else joins the bar, the wardrobe has to renumber its layers. Connecting the
    // wardrobe itself is left out.
    if (k && k != other) CallObjSlot(k, kSlotUpdateRefLayer2);
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    // A bar on the Sindor line's wall-mounted section needs that section's wall mounting.
    if (DravikQ5IsShelf25DWallMount(GetSnapNameConnect(obj, &zn::left)))
        Q5SindorWallMountingArticle(nullptr, owner, list);
    // The code stays empty when no table row covers the width, and the key is then made without
    // it. A missing colour name is likewise replaced by an empty string, as a null must not reach
    // the %s.
    char code[200];
    DravikQ5GarmentBarCode(Real(obj, &zcs::width), code, sizeof code);
    const char* colour = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    char key[200];
    DravikQ5AccKey(&gKey, key, "Q5 GarmentBarW%s%s", code, colour ? colour : "");
    DravikQ5AccArticle(obj, owner, key, list);
}

// The wardrobe's bar in the wardrobe's frame: between its sides, at its depth place and as far
// below the wardrobe's top as its snap lies below the top of the centre line, less 0.032.
intptr_t WardrobeGet3D(Snapper* obj, int32_t quality)
{
    Snapper* k = GetSnapNameConnect(obj, &DravikZname::WardrobeBar);
    const double w = Real(obj, &zcs::width), b = Real(obj, &DravikProp::AccY);
    // Without a wardrobe there is no frame to place the bar in. The test is written as !(w > 0) so
    // that a NaN width is turned away along with zero and negative ones.
    if (!k || !(w > 0)) return 0;
    const PointValue at =
        InverseTransformObjPos(k, GetSnapGlobalPos(obj, &DravikZname::WardrobeBar));
    const double z = GetDistance(at, GetAttachLinePos(k, &zn::center).p2) + 0.032;
    const double x0 = 0.021 + (Real(k, &zcs::width) - w) / 2;
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    // The block starts half a thickness before b and z, so the bar's axis lies exactly on them.
    return DravikQ5PlacedCabinetBody3D(
        k, {{{DravikQ5AxisBlock(x0, b - r, z - r, w, 2 * r, 2 * r)}, finish ? finish : "Chrome"}},
        quality);
}

// The wardrobe's bar is sold with the wardrobe.
void NoParts(Snapper*, Snapper*, ItemList*) { }

// The rail as a bar from its hanging point along its width, at its depth place.
intptr_t Get3D(Snapper* obj, int32_t quality)
{
    const double w = Real(obj, &zcs::width), b = Real(obj, &DravikProp::AccY);
    if (!(w > 0)) return 0;
    double rot = 0;
    const Point3Value origin = DravikQ5HungOrigin(obj, &rot);
    // Repeats the side rule of Graphs, so that body and drawing extend the same way from the
    // hanging point.
    const double x0 = IsLeftHung(obj) || IsWardrobeGarmentBar(obj) ? 0 : -w;
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    return DravikQ5Body3D(
        {{{DravikQ5AxisBlock(x0, b - r, -r, w, 2 * r, 2 * r)}, finish ? finish : "Chrome"}}, origin,
        rot, quality);
}

// Shared by both classes, which differ here just in width. IsLeft is 1 to agree with graphs built
// without an object, which are drawn left-hung.
void PutDefaults(SnapperClass* klass, double w)
{
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, 0.025);
    PutRealProp(klass, &zcs::height, 0.025);
    PutRealProp(klass, &zcs::UpThick, 0.025);
    PutRealProp(klass, &zcs::DownThick, 0.001);
    PutProp(klass, &zp::IsLeft, 1);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutRealProp(klass, &DravikProp::AccY, 0.14);
    PutProp(klass, &zcs::NoSnapHUD, 1);
}

}  // namespace

int32_t DravikQ5SnapGarmentBarInCompartment(Snapper* obj, PointValue p, const SnapAngle* placement,
                                            Q5DragState* drag, int32_t (*allowed)(double),
                                            int32_t (*accepts)(Snapper*))
{
    Snapper* owner = placement->attach->obj;
    Snapper* main = DravikGetRef0(owner);
    // The pass helper answers null when there is nothing to attach in this pass; the bar is then
    // left as it is and the drag goes on.
    Attach* line = DravikQ5HungPassLine(obj, drag, p, placement, true);
    if (!line) return 0;
    const PointValue saved = drag->saved;
    Chrome(obj);
    Attach* far = nullptr;
    if (!DravikQ5FindVertLine(owner, placement->point, &far) || !far) {
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    // The bar fills the bay from one vertical line to the next: lines at x = 1.000 and 1.485 give
    // 0.485. The table, not this code, decides which lengths exist.
    const double length = GetAttachLineGlobal(far).p1.x - GetAttachLineGlobal(line).p1.x;
    if (!allowed(length)) {
        // Only the bay's width is wrong here: the bar says which bays it spans.
        DravikQ5RefuseNeeding(obj, saved, "NeedsBay");
        return 0;
    }
    // The length is set before a free place is sought, so the search works with the bar at its
    // final size.
    Resize(obj, length);
    // The snap offset depends on the section's depth: 0.1405 for 0.52 and 0.2205 otherwise.
    double diff = 0.2205;
    if (Same(Real(main, &zcs::depth), 0.52)) {
        diff = 0.1405;
        if (Same(Real(obj, &zcs::depth), kShelfDepth) &&
            (DravikQ5IsLine(line, &DravikZname::LeftVert) ||
             DravikQ5IsLine(line, &DravikZname::RightVert))) {
            DravikQ5Refuse(obj, p);
            return 0;
        }
    }
    // BuildGarmentBarSnaps places its check snaps from this value, so a change needs a reshape
    // before the place is tested. An unchanged value skips it.
    if (!Same(diff, Real(obj, &DravikQ5Prop::VertAccSnapDiff))) {
        PutRealProp(obj, &DravikQ5Prop::VertAccSnapDiff, diff);
        DravikQ5ReshapeDragged(obj);
    }
    // A copy, because the search may shift the point along the line while the placement itself is
    // const.
    PointValue q = placement->point;
    if (!DravikQ5FreePlaceOnLine(obj, line, accepts, nullptr, &q)) {
        DravikQ5Refuse(obj, p);
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    // Attaches to the line found by the pass helper, which need not be the attach the placement
    // came with.
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

int32_t IsGarmentBar(Snapper* obj) { return DravikQ5IsA(obj, kName); }
int32_t IsWardrobeGarmentBar(Snapper* obj) { return DravikQ5IsA(obj, kWardrobeName); }

SnapperClass* SelectGarmentBar(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 4, a, b);
}

void DravikQ5GarmentBarCode(double width, char* code, int32_t size)
{
    if (!code || size <= 0) return;
    // Emptied before the lookups, so the caller has a valid string even when the table or a
    // fitting row is missing.
    code[0] = 0;
    const char* holder = FindTablePkg(kPkg, kTable);
    if (!holder) return;
    // The table is compared in whole millimetres: 0.4846 becomes 485. Both limits belong to the
    // range.
    const int32_t m = RoundToInt(width * 1000);
    for (const std::string& key : DravikSortedTupleKeys(holder, kTable)) {
        if (GetTupleINT(holder, kTable, key.c_str(), "minwidth") > m ||
            m > GetTupleINT(holder, kTable, key.c_str(), "maxwidth"))
            continue;
        const char* c = GetTupleSTR(holder, kTable, key.c_str(), "code");
        // The loop carries on after a match, so where ranges overlap the last key in sorted order
        // supplies the code. Longer codes are cut to the buffer's size.
        std::snprintf(code, size_t(size), "%s", c ? c : "");
    }
}

// Uses the same rounding and inclusive limits as DravikQ5GarmentBarCode, so an accepted width also
// finds a row there. Without the table no width is accepted.
int32_t IsGarmentBarWidthAllowed(double length)
{
    const char* holder = FindTablePkg(kPkg, kTable);
    if (!holder) return 0;
    const int32_t m = RoundToInt(length * 1000);
    for (const std::string& key : DravikSortedTupleKeys(holder, kTable))
        if (GetTupleINT(holder, kTable, key.c_str(), "minwidth") <= m &&
            m <= GetTupleINT(holder, kTable, key.c_str(), "maxwidth"))
            return 1;
    return 0;
}

Graph* BuildGarmentBarBody(double w, double b, rgb colour)
{
    Q5RestingProjection rest;
    Graph* g = NewGraph();
    // The bar is 25 mm square around its axis at depth b and height 0. The top lies at -r because
    // z counts downwards, and the front face sits at b + r.
    DravikQ5AddProjectedBar(g, {kQ5Top, 0, b - r, -r, w, 2 * r}, {kQ5Front, 0, b + r, -r, w, 2 * r},
                            {kQ5Side, 0, b - r, -r, 2 * r, 2 * r}, &colour);
    return g;
}

// With a null list a new chain is started for the class and its first snap returned; with an
// object's list that list is reshaped and returned. Width and b must be the ones used for the
// graphs, or the snaps drift off the drawn bar.
Snap* BuildGarmentBarSnaps(Snap* list, Snapper* obj, double w, double b)
{
    const double s = DravikQ5VertAccSnapDiff(obj);
    const double xm = IsLeftHung(obj) ? w / 2 : -w / 2;
    if (list) BeginSnapReshape(list);
    Q5RestingProjection rest;
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    Snap* left = DravikQ5LeftLineSnap(0, DravikQ5Project(w / 2, b, 0));
    AddSnapType1(left, &DravikSnap::Q5ShelfWMLineV);
    Snap* check = DravikQ5LineCheckSnaps(left, s, 0, 0);
    Snap* bar = NewSnap(kPkg, klass, check, DravikQ5Project(w / 2, 0, 0), kPi / 2, &zt::NilSnap,
                        &DravikZname::WardrobeBar);
    // The plain bar carries this snap switched off, since it hangs by its left line snap. In the
    // wardrobe version the roles are exchanged: there the left snap is inactive and this one stays
    // active.
    PutSnapActive(bar, 0);
    Snap* holder = NewSnap(kPkg, klass, bar, DravikQ5Project(0, b, 0), 3 * kPi / 2,
                           &DravikSnap::Q5GarmentBarHolder, &DravikZname::GarmentHolder);
    PutSnapShowSymbol(holder, 1);
    // The symbol is drawn at the middle of the bar on whichever side it extends, 25 mm further
    // along the depth axis than the bar itself.
    PutSnapDrawPos(holder, DravikQ5Project(xm, b + 0.025, 0));
    return list ? list : left;
}

Snap* BuildWardrobeGarmentBarSnaps(Snap* list, double w, double b)
{
    if (list) BeginSnapReshape(list);
    Q5RestingProjection rest;
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    Snap* left =
        NewSnap(kPkg, klass, nullptr, DravikQ5Project(0, 0, 0), kPi / 2, &zt::NilSnap, &zn::left);
    PutSnapZGroup(left, &zg::left);
    PutSnapActive(left, 0);
    PutSnapDrawPos(left, DravikQ5Project(w / 2, b, 0));
    // The name matters as much as the place: the wardrobe functions above find their wardrobe by
    // asking what is connected to the snap called WardrobeBar.
    Snap* bar = NewSnap(kPkg, klass, left, DravikQ5Project(w / 2, 0, 0), kPi / 2,
                        &DravikSnap::LineV, &DravikZname::WardrobeBar);
    Snap* holder = NewSnap(kPkg, klass, bar, DravikQ5Project(0, b, 0), 3 * kPi / 2, &zt::NilSnap,
                           &DravikZname::GarmentHolder);
    PutSnapDrawPos(holder, DravikQ5Project(w / 2, b, 0));
    return list ? list : left;
}

Attach* BuildGarmentBarAttaches(Attach* list, double w, double b)
{
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    Attach* center = AddCenterHorizontalAttach(w);
    // Hangers keep 35 mm away from both ends: on a bar of 0.485 the line runs from 0.035 to 0.450.
    Attach* line =
        AttachLine(center, &DravikZname::ShelfHor, DravikQ5Project(kHangerInset, b, 0),
                   DravikQ5Project(w - kHangerInset, b, 0), kPi / 2, 0.01, &DravikSnap::GarmentBar);
    PutAttachZGroup(line, &DravikZgroup::horizontal);
    if (list) EndAttachReshape();
    return list ? list : center;
}

void InitGarmentBarClass()
{
    SnapperClass* klass = DravikQ5NewAccClass(kName, kPkg, "VerticalAcc", true);
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdBeginAnimation, &BeginDrag);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayer2);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdMoveNeighbors, &MoveNeighbors);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    PutDefaults(klass, 0.485);
    const rgb pick = GetIndexColor(30);
    // No object exists yet, so width and depth place are written out. They have to equal the
    // defaults from PutDefaults, or a new bar would not look like its class.
    PutClassGraphs(klass, Graphs(nullptr, 0.485, 0.14, pick, true),
                   Graphs(nullptr, 0.485, 0.14, pick, true));
    PutClassSnaps(klass, BuildGarmentBarSnaps(nullptr, nullptr, 0.485, 0.14), 2.0,
                  BuildGarmentBarAttaches(nullptr, 0.485, 0.14));
}

void InitWardrobeGarmentBarClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, kName));
    // Needs InitGarmentBarClass to have run; without the parent class this function returns and
    // registers nothing. Slots that are not set below, such as the drag start and the layer
    // numbering, come from the parent.
    SnapperClass* klass =
        parent ? NewSnapperClass(kPkg, kWardrobeName, parent, nullptr, nullptr) : nullptr;
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &WardrobeReshape);
    SetStdSlot(klass, kStdEnter, &WardrobeEnter);
    SetStdSlot(klass, kStdDoSnap, &WardrobeDoSnap);
    SetStdSlot(klass, kStdStandOn3Dz, &WardrobeStandOn3Dz);
    SetStdSlot(klass, kStdGetRef3DPos, &WardrobeRef3DPos);
    SetStdSlot(klass, kStdConnected, &WardrobeConnected);
    // Replaces the inherited handler, which would otherwise list an article for this bar.
    SetStdSlot(klass, kSlotGetRefParts, &NoParts);
    SetStdSlot(klass, kSlotGet3D, &WardrobeGet3D);
    // The bar's default width, 1.219, which the class graphs, snaps and attaches below share.
    const double w = 1.24 - 0.021;
    PutDefaults(klass, w);
    const rgb pick = GetIndexColor(30);
    PutClassGraphs(klass, Graphs(nullptr, w, 0.016, pick, false),
                   Graphs(nullptr, w, 0.016, pick, false));
    PutClassSnaps(klass, BuildWardrobeGarmentBarSnaps(nullptr, w, 0.016), 2.0,
                  BuildGarmentBarAttaches(nullptr, w, 0.016));
}
