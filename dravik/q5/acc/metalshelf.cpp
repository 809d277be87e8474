// The metal shelves of the series.
#include "dravik/q5/acc/metalshelf.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/gables.h"
#include "dravik/main/q5hooks.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/freefloatshelf.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/plate.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/wireshelf.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Defines a family of hung shelves on one base class, whose slots the variants take over and
// replace only where they differ in entry, toolbox offer or parts list. Entering settles depth and
// finish and then reshapes, and Reshape rebuilds both drawings and refills the object's existing
// snap and attach lists. The left snap ties a placed shelf to its section, so the state update and
// the 3D body both start from it. Parts listing writes a catalogue key from size and finish and
// then adds fittings. The builders also accept a null object or a null list, which is how the
// class's own shapes are made.
ZR_SOURCE_NAME("dravik/q5/acc/metalshelf");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "MetalShelf";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
// The board's thickness, and also the width lost between the uprights, as it is twice kInset. A
// shelf 1.04 wide has a board from 0.0105 to 1.0295, that is 1.019 wide.
constexpr double kBoard = 0.021, kInset = 0.0105;

Q5KeyCheck gKey {"dravik/q5/acc/metalshelf", 256, 0};
Q5KeyCheck gFittingKey {"dravik/q5/acc/metalshelf", 256, 0};

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
// A null text equals nothing, not even another null, so a missing toolbox choice matches none of
// the depths tested below.
bool Is(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
// Looks the slot up on the named base class and not on the parent of the object's own class. For a
// variant that parent would be a class of this family, and the handler found there could be the
// one already running. The result may be null, so callers test it.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>(kPkg, "StraighShelfClass", slot);
}
bool Marked(const Snapper* obj) { return DravikQ5IsA(obj, "PerfMetalShelf") != 0; }

const char* DepthSel(const Snapper* obj)
{
    return GetToolboxChoiceSelName(DravikQ5SelectingToolbox(obj), "WireShelfDepthChoice");
}

// The current lists go into the two Make functions, which refill them in place. The bounding box
// is invalidated last because the new graphs may cover a different area.
void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    Graph* second = BuildProjectedBoxGraph(w, d, h);
    PutObjGraphs(obj, BuildMetalShelfGraph(obj, w, d, h, colour, Marked(obj) ? 1 : 0), second);
    MakeMetalShelfSnaps(GetObjSnaps(obj), obj, w, d, h);
    MakeMetalShelfAttaches(GetObjAttaches(obj), obj, w, d, h);
    InvalidateBoundBox(obj);
}

// Uses the board alone, without the corner cross that BuildMetalShelfGraph may add, at scale 2.
Graph* ToolboxShape(Snapper* obj)
{
    Graph* board = BuildMetalShelfBoard(
        Real(obj, &zcs::width), Real(obj, &zcs::depth), Real(obj, &zcs::height),
        DravikQ5ColourRgb(obj, &DravikProp::FrameColor), Marked(obj) ? 1 : 0);
    return DravikQ5ScaledGraph(board, 2);
}

Graph* DragShape(Snapper* obj)
{
    return BuildMetalShelfDragShape(Real(obj, &zcs::width), Real(obj, &zcs::depth));
}

// The depth is set before the parent's handler and the reshape, so both work with the page's
// choice. The object is reshaped only if it is still fully alive after the parent's handler.
void EnterRest(Snapper* obj, PointValue p)
{
    DravikQ5SetWireShelfDepth(obj);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    if (IsFullyAlive(obj)) ReshapeObj(obj);
}

// The finish comes first because the reshape inside EnterRest reads FrameColor.
void Enter(Snapper* obj, PointValue p)
{
    DravikSetChromeFrame(obj);
    EnterRest(obj, p);
}

// The class's finish kept in the object's own table.
void EnterOwnColour(Snapper* obj, PointValue p)
{
    // Must precede EnterRest, whose reshape reads this property for the drawing.
    if (HasProp(obj, &DravikProp::FrameColor))
        PutStructProp(obj, &DravikProp::FrameColor,
                      static_cast<intptr_t>(GetPropOrNil(obj, &DravikProp::FrameColor)));
    EnterRest(obj, p);
}

// A shelf is refused on an attach owned by a 25D shelf corner, and 0 is returned without asking
// the parent. With no placement or no attach there is no owner, and the parent decides.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Snapper* owner = placement && placement->attach ? placement->attach->obj : nullptr;
    if (owner && DravikQ5IsShelfCorner25D(owner)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

// Runs the parent first and returns its result unchanged; what follows only switches two attaches
// to suit what is connected now.
int32_t UpdateStateChange(Snapper* obj)
{
    auto parent = Parent<int32_t (*)(Snapper*)>(kStdUpdateStateChange);
    const int32_t r = parent ? parent(obj) : 0;
    // The attach is looked up before its connection is asked for, so a shelf without that attach
    // counts as having nothing there.
    Snapper* centre =
        FindAttach(obj, &zn::center) ? GetAttachNameConnect(obj, &zn::center) : nullptr;
    Snapper* holder = FindAttach(obj, &DravikZname::GarmentHolder)
                          ? GetAttachNameConnect(obj, &DravikZname::GarmentHolder)
                          : nullptr;
    int32_t wl = 0, wr = 0;
    Snapper* left = FindSnap(obj, &zn::left) ? GetSnapNameConnect(obj, &zn::left) : nullptr;
    // Once something hangs in the garment holder the sides no longer matter. They then stay 0, as
    // they do for a shelf that hangs on no section.
    if (!holder)
        if (Snapper* section = DravikGetRef0(left)) {
            GableInfo l {}, rr {};
            DravikGetCommonGables(section, 0, &l, &rr);
            DravikQ5GetWandSides(section, l.own, rr.own, &wl, &wr);
        }
    // A plate at the centre takes the place of the accessories, so the line they stand on is
    // switched off while it is there.
    DravikQ5PutAttachActiveByName(obj, &DravikZname::ShelfHor, DravikQ5IsPlate(centre) ? 0 : 1);
    // The holder is open only while it is empty and both sides report a wand: wl 1 with wr 0
    // leaves it closed.
    DravikQ5PutAttachActiveByName(obj, &DravikZname::GarmentHolder, !holder && wl && wr ? 1 : 0);
    return r;
}

int32_t PlainActive(Snapper* obj, void*) { return MetalShelfOffered(DepthSel(obj)); }
int32_t PerfActive(Snapper* obj, void*)
{
    return PerfMetalShelfOffered(DepthSel(obj), DravikQ5ColourName(obj, &DravikProp::FrameColor));
}

// The slot functions below differ only in the name they pass, which becomes part of the article
// key. A finish needs no function of its own because AddMetalShelfArticle adds it to the key.
void Parts(Snapper* obj, Snapper* ref, ItemList* list, const char* name)
{
    AddMetalShelfArticle(obj, ref, name, list);
    AddMetalInCornerFittings(obj, ref, list);
}
void MetalParts(Snapper* obj, Snapper* ref, ItemList* list) { Parts(obj, ref, list, "MetalShelf"); }
void PerfParts(Snapper* obj, Snapper* ref, ItemList* list)
{
    Parts(obj, ref, list, "PerfMetalShelf");
}
void LightParts(Snapper* obj, Snapper* ref, ItemList* list)
{
    Parts(obj, ref, list, "MetalShelfLight");
}
void PerfLightParts(Snapper* obj, Snapper* ref, ItemList* list)
{
    Parts(obj, ref, list, "PerfMetalShelfLight");
}

// The board as a plate at the shelf's place and stand-on height.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    // Gives no body for a shelf that is not hung by its left snap or has no board left between the
    // insets. Written as negated comparisons, the tests also turn away a size that is not a
    // number.
    if (!(w > kBoard) || !(d > 0) || !GetSnapNameConnect(obj, &zn::left)) return 0;
    double rot = 0;
    const Point3Value origin = DravikQ5HungBackOrigin(obj, &rot);
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    return DravikQ5Body3D(
        {{{DravikQ5AxisBlock(kInset, 0, 0, w - kBoard, d, kBoard)}, finish ? finish : "Chrome"}},
        origin, rot);
}

// A null colour sets no finish on the variant. Null is returned when the class can't be defined,
// and callers must then leave the slots alone.
SnapperClass* NewVariant(const char* name, const char* parent, const char* colour)
{
    SnapperClass* klass = DravikQ5DefineVariant(name, parent);
    if (!klass) return nullptr;
    if (colour) DravikQ5PutClassColour(klass, &DravikProp::FrameColor, colour);
    PutProp(klass, &DravikProp::AllowShelfInCorner, 1);
    return klass;
}

// Builds the shapes with no object, so no corner cross appears and the finish is a fixed palette
// colour. The sample depth of 0.383 also brings in the additional snap types for that depth.
void PutClassShapes(SnapperClass* klass, int32_t marked)
{
    const rgb colour = GetIndexColor(30);
    PutClassGraphs(klass, BuildMetalShelfGraph(nullptr, 1.04, 0.383, 0.021, colour, marked),
                   BuildProjectedBoxGraph(1.04, 0.383, 0.021));
    PutClassSnaps(klass, MakeMetalShelfSnaps(nullptr, nullptr, 1.04, 0.383, 0.021), 2.0,
                  MakeMetalShelfAttaches(nullptr, nullptr, 1.04, 0.383, 0.021));
}

}  // namespace

int32_t MetalShelfOffered(const char* depth) { return Is(depth, "25") || Is(depth, "52") ? 0 : 1; }

// At "25" a "Chrome" shelf gives 1 and a "Black" one 0, while "60" and "52" give 0 for any finish.
// A null depth passes the tests and gives 1.
int32_t PerfMetalShelfOffered(const char* depth, const char* finish)
{
    if (Is(depth, "60") || Is(depth, "52")) return 0;
    if (Is(depth, "25")) return Is(finish, "Chrome") ? 1 : 0;
    return 1;
}

Graph* BuildProjectedBoxGraph(double w, double d, double h)
{
    return BuildShelfBoxGraph(w, d, h, GetIndexColor(30), 0);
}

// The height argument is ignored, as the front face always takes kBoard. In the projected faces y
// runs from 0 at the back to d at the front.
Graph* BuildMetalShelfBoard(double w, double d, double, rgb colour, int32_t marked)
{
    Graph* g = NewGraph();
    Graph* shelf = AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::Shelf);
    Graph* faces = AddSubGraphScaled(shelf, 0, 0, 0, 1, &gd::None);
    DravikQ5AddProjectedFace(faces, {kQ5Top, kInset, 0, 0, w - kBoard, d}, &colour);
    DravikQ5AddProjectedFace(faces, {kQ5Front, kInset, d, 0, w - kBoard, kBoard}, &colour);
    DravikQ5AddProjectedFace(faces, {kQ5Side, kInset, 0, 0, kBoard, d}, &colour);
    if (marked) {
        // The marked area keeps 0.065 clear on all four sides: a shelf of 1.04 by 0.383 gets a
        // field of 0.91 by 0.253. It is added after the board's faces so that it lies over them.
        Graph* holes =
            DravikQ5AddProjectedFace(shelf, {kQ5Top, 0.065, 0.065, 0, w - 0.13, d - 0.13}, nullptr);
        SetGraphLineType(holes, 1);
        SetGraphLineColorIndex(holes, 0);
        SetGraphFillColorIndex(holes, 14);
    }
    return g;
}

Graph* BuildMetalShelfGraph(Snapper* obj, double w, double d, double h, rgb colour, int32_t marked)
{
    Graph* g = NewGraph();
    AppendGraph(g, BuildMetalShelfBoard(w, d, h, colour, marked));
    // The cross needs an object, the corner property and a refusal from
    // DravikQ5IsStraightShelfAllowed. The two passes give the two diagonals: y0 = 0 runs from (0,
    // 0) to (w, d), and y0 = d from (0, d) to (w, 0).
    if (obj && GetPropOrNil(obj, &DravikProp::AllowShelfInCorner) &&
        !DravikQ5IsStraightShelfAllowed(obj))
        for (const double y0 : {0.0, d}) {
            const PointValue a = DravikQ5Project(0, y0, 0), b = DravikQ5Project(w, d - y0, 0);
            Graph* path = AddGPath(g, a.x, a.y, 0, &gd::None);
            // The path starts at a, and its points are relative to that start, hence the
            // difference.
            GPathLineToXY(path, b.x - a.x, b.y - a.y);
            EndGPath(path, 0);
            SetGraphLineType(path, 3);
            SetGraphLineColorIndex(path, 4);
            SetGraphFillColorIndex(path, 4);
        }
    return g;
}

Graph* BuildMetalShelfDragShape(double w, double d)
{
    Graph* g = NewGraph();
    // Draws the outline at the bottom and top of the board. The front and side faces have height 0
    // and so shrink to edge lines.
    for (const double z : {0.0, kBoard}) {
        Graph* level = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
        DravikQ5AddProjectedFace(level, {kQ5Top, kInset, 0, z, w - kBoard, d}, nullptr);
        DravikQ5AddProjectedFace(level, {kQ5Front, kInset, d, z, w - kBoard, 0}, nullptr);
        DravikQ5AddProjectedFace(level, {kQ5Side, kInset, 0, z, 0, d}, nullptr);
    }
    return g;
}

// With a list the snaps are refilled and the same list is returned; with null a new chain is made
// and its head, the left snap, is returned. Each new snap is linked to the one before it, in the
// order left, line checks, right.
Snap* MakeMetalShelfSnaps(Snap* list, Snapper* obj, double w, double d, double h)
{
    // Works through its lifetime, so it has to stand before the first projection in the function.
    Q5RestingProjection rest;
    if (list) BeginSnapReshape(list);
    // Only this depth also fits the second kind of shelf line, on the left and on the right alike.
    const bool deep38 = std::fabs(0.383 - d) < kSame;
    Snap* left = DravikQ5LeftLineSnap(h, DravikQ5Project(w / 2, d, 0));
    AddSnapType1(left, &DravikSnap::Q5CornerLineV);
    if (deep38) AddSnapType1(left, &DravikSnap::Q5ShelfLineV2);
    Snap* none = DravikQ5LineCheckSnaps(left, DravikQ5VertAccSnapDiff(obj), h, h);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* right = NewSnap(kPkg, klass, none, DravikQ5Project(w, 0, h), kPi / 2,
                          &DravikSnap::Q5ShelfLineVR, &zn::right);
    PutSnapZGroup(right, &zg::right);
    // The right snap starts inactive and cannot be dragged by; the shelf is hung by the left one,
    // which the rest of the code asks for.
    PutSnapActive(right, 0);
    PutSnapNoDrag(right, 1);
    if (deep38) AddSnapType1(right, &DravikSnap::Q5ShelfLineVR2);
    return list ? list : left;
}

Attach* MakeMetalShelfAttaches(Attach* list, Snapper*, double w, double d, double h)
{
    return MakeShelfBoardAttaches(list, w, d, h, true);
}

Attach* MakeShelfBoardAttaches(Attach* list, double w, double d, double h, bool drawCenter)
{
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    auto point = [](Attach* prev, EnumSym name, double x, double y, double z, EnumSym type,
                    EnumSym group) {
        const PointValue p = DravikQ5Project(x, y, z);
        Attach* a = AttachPoint(prev, name, p, type);
        AttachAngleXY(a, p.x, p.y, kPi / 2, nullptr);
        // A null group leaves the attach without a group set here, as for the garment holder.
        if (group) PutAttachZGroup(a, group);
        return a;
    };
    auto line = [](Attach* prev, EnumSym name, Point3Value a, Point3Value b, double step,
                   EnumSym type, EnumSym group) {
        Attach* at = AttachLine(prev, name, DravikQ5Project(a.x, a.y, a.z),
                                DravikQ5Project(b.x, b.y, b.z), kPi / 2, step, type);
        PutAttachZGroup(at, group);
        return at;
    };
    // Made first with no predecessor, so it is the head that a fresh chain is returned by.
    Attach* center = point(nullptr, &zn::center, w / 2, 0, 0, nullptr, &DravikZgroup::horizontal);
    Attach* a = line(center, &DravikZname::ShelfHor, {0.035, d / 2, 0}, {w - 0.035, d / 2, 0}, 0,
                     &DravikSnap::Q5ShelfLineH, &DravikZgroup::horizontal);
    a = point(a, &zn::up, w / 2, 0, 0, nullptr, &zg::down);
    a = point(a, &zn::down, w / 2, d, 0, nullptr, &zg::up);
    a = line(a, &DravikZname::Strength, {w / 2, 0.02, h}, {w / 2, d - 0.04, h}, 0.01,
             &DravikSnap::Strength, &DravikZgroup::Strength);
    a = point(a, &DravikZname::GarmentHolder, 0, 2 * d / 3, 0.042, &DravikSnap::Q5GarmentBarHolder,
              nullptr);
    if (drawCenter) {
        Attach* draw = AttachPoint(a, &zn::DrawCenter, DravikQ5Project(0, d, h), &zt::Draw);
        PutAttachZGroup(draw, &zg::DrawCenter);
        // Carry is set only when the chain is new, not on a reshape.
        if (!list) PutAttachCarry(draw);
    }
    // Closes the reshape begun above; the two calls must stay paired under the same condition.
    if (list) EndAttachReshape();
    return list ? list : center;
}

// The width in the key is the standard one at or below it; a width between two standard ones
// adds the expanding part, so that every width a section allows has its lines.
void AddMetalShelfArticle(Snapper* obj, Snapper* ref, const char* name, ItemList* list)
{
    const char* colour = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    double w = Real(obj, &zcs::width);
    // Lowers w in place to the standard width, so it must run before the key is written. The flag
    // remembers that a remainder was cut off.
    const bool expanded = DravikQ5FloorToShelfWidth(&w) != 0;
    char key[256];
    DravikQ5AccKey(&gKey, key, "Q5 %s%dx%d%s", name, DravikQ5Cm(w),
                   DravikQ5Cm(Real(obj, &zcs::depth)), DravikKeyWord(colour));
    DravikQ5AccArticle(obj, ref, key, list);
    if (expanded) DravikQ5AddExpandingShelfItem(obj, ref, list);
    AddFlexiFittingItems(obj, ref, list, colour);
}

// The count becomes the quantity of a single article line; at zero or below nothing is listed.
// Without a ref the shelf itself stands in for it.
void AddMetalInCornerFittings(Snapper* obj, Snapper* ref, ItemList* list)
{
    if (!obj) return;
    const int32_t n = DravikQ5CountInCornerFittings(obj);
    if (n <= 0) return;
    char key[256];
    DravikQ5AccKey(&gFittingKey, key, "Q5 MetalInCornerFitting");
    DravikLookupItemArticle(ref ? ref : obj, key, n, list);
}

// The selectors from here on differ only in the class name they pass.
SnapperClass* SelectMetalShelf(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 4, a, b);
}
SnapperClass* SelectPerfMetalShelf(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "PerfMetalShelf", 4, a, b);
}
SnapperClass* SelectMetalWhiteShelf(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "MetalWhiteShelf", 4, a, b);
}
SnapperClass* SelectMetalShelfC3(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "MetalShelfC3", 4, a, b);
}
SnapperClass* SelectMetalShelfC4(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "MetalShelfC4", 4, a, b);
}
SnapperClass* SelectPerfMetalShelfC3(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "PerfMetalShelfC3", 4, a, b);
}
SnapperClass* SelectPerfMetalShelfC4(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "PerfMetalShelfC4", 4, a, b);
}

// Slots not set here stay with the straight shelf. The variants name this class or one derived
// from it as parent, so a slot changed here also reaches those that don't replace it.
void InitMetalShelfClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kName, kPkg, "StraighShelfClass");
    if (!klass) return;
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdAnimateShape, &DragShape);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdStandOn3Dz, &FloatShelfStandOn3Dz);
    SetStdSlot(klass, kStdToolboxSelectActive, &PlainActive);
    SetStdSlot(klass, kSlotGetRefParts, &MetalParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    DravikQ5PutWireShelfDefaults(klass, 0);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Shelves");
    // BuildMetalShelfGraph looks at this property before it considers drawing the cross.
    PutProp(klass, &DravikProp::AllowShelfInCorner, 1);
    PutClassShapes(klass, 0);
}

void InitPerfMetalShelfClass()
{
    SnapperClass* klass = NewVariant("PerfMetalShelf", kName, nullptr);
    if (!klass) return;
    SetStdSlot(klass, kStdToolboxSelectActive, &PerfActive);
    SetStdSlot(klass, kSlotGetRefParts, &PerfParts);
    PutClassShapes(klass, 1);
}

void InitMetalWhiteShelfClass()
{
    SnapperClass* klass = NewVariant("MetalWhiteShelf", kName, "MetalWhite");
    if (!klass) return;
    // Skips Enter, which would set the chrome frame over this class's own finish.
    SetStdSlot(klass, kStdEnter, &EnterRest);
    PutClassShapes(klass, 1);
}

void InitMetalShelfC3Class()
{
    SnapperClass* klass = NewVariant("MetalShelfC3", kName, "Black");
    if (!klass) return;
    // Replaces the chrome entry so that the class finish survives, and puts that finish into the
    // object itself.
    SetStdSlot(klass, kStdEnter, &EnterOwnColour);
    SetStdSlot(klass, kSlotGetRefParts, &LightParts);
    PutClassShapes(klass, 1);
}

void InitMetalShelfC4Class()
{
    // Only the finish differs from the parent; entry and parts list are the parent's, and the key
    // tells the two apart by the finish word.
    if (SnapperClass* klass = NewVariant("MetalShelfC4", "MetalShelfC3", "MetalWhite"))
        PutClassShapes(klass, 1);
}

void InitPerfMetalShelfC3Class()
{
    // Derived from the perforated class, so PerfActive still decides the toolbox offer: at depth
    // "25" a finish other than Chrome is not offered.
    SnapperClass* klass = NewVariant("PerfMetalShelfC3", "PerfMetalShelf", "Black");
    if (!klass) return;
    SetStdSlot(klass, kStdEnter, &EnterOwnColour);
    SetStdSlot(klass, kSlotGetRefParts, &PerfLightParts);
    PutClassShapes(klass, 1);
}

void InitPerfMetalShelfC4Class()
{
    if (SnapperClass* klass = NewVariant("PerfMetalShelfC4", "PerfMetalShelfC3", "MetalWhite"))
        PutClassShapes(klass, 1);
}
