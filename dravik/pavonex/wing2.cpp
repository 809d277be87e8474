// The second wing: shelves on two aluminium uprights 0.2 m in from each end, 1.1 m wide, with
// aluminium (Wing2C1) or milk-glass shelves (Wing2C2). Its elevation draws the uprights in
// profile and carries the shelves as boards of their own, the glass ones thinner.
#include <cstring>

#include "dravik/main/article.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/seriesclass.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/class/snapper/support.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Draws and registers a five-shelf wall product in two finishes, together with its front
// elevation. The plan graph, outline, snaps and icon share the constants below; with a null unit
// they fall back to the nominal size, which is how the class pictures are made at init. On a live
// unit Reshape redoes graphs, snaps and attaches from the properties. The elevation has the fixed
// nominal size, and its first drop finds the product it refers to and inserts five shelf boards
// along its centre line. Wing2C2 derives from Wing2C1, so InitWing2C1Class has to run before
// InitWing2C2Class.
ZR_SOURCE_NAME("dravik/pavonex/wing2");

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;
// The slot a drop calls to label the product (the mirrored objects' slot).
constexpr int32_t kAutoInsertRefSlot = 94;
// The view's fixed unit, and the uprights: centre offset, fitting radius, half thickness.
constexpr double kW = 1.1, kD = 0.303, kH = 1.9, kC = 0.2, kA = 0.004, kB = 0.0035;

// Both helpers fetch an inherited slot function, so that an override can run the parent's step
// itself. Callers test the result for null before they call it.
template <class Fn> Fn Rect(int32_t slot) { return ClassSlot<Fn>("ZR", "RectCenterClass", slot); }
template <class Fn> Fn Mirror(int32_t slot) { return ClassSlot<Fn>("ZR", "MirrorRefClass", slot); }

// The fallback covers a null object only. For a live object the answer comes from
// GetRealPropOrZero, and the nominal value is not put in its place.
double Real(const Snapper* obj, EnumSym symbol, double none)
{
    return obj ? GetRealPropOrZero(obj, symbol) : none;
}

// Returns the property's own pointer, or null for a null object; callers here only read through
// it.
const DravikColor* Colour(const Snapper* obj, EnumSym symbol)
{
    return obj ? reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol)) : nullptr;
}

// The plan's plate, uprights and fittings; the hidden number once a label is on the centre.
Graph* PlanGraph(Snapper* unit)
{
    const double w = Real(unit, &zcs::width, kW), d = Real(unit, &zcs::depth, kD);
    const rgb frame = DravikGetColorRgb(Colour(unit, &DravikProp::FrameColor));
    Graph* g = NewGraph();
    SetGraphFillColor(AddGRect(g, 0, 0, w, PvnWing2PlateDepth(unit), &gd::None),
                      DravikGetColorRgb(Colour(unit, &DravikProp::ShelfColor)));
    // The uprights stand at 0.2 from either end, so at 0.2 and 0.9 for the nominal width of 1.1.
    for (double c : {kC, w - kC}) {
        // Each upright is 0.007 wide and starts at -0.008, one fitting diameter behind the plate's
        // edge. At the nominal depth it runs from -0.008 to 0.295.
        SetGraphFillColor(AddGRect(g, c - kB, -2 * kA, 2 * kB, d, &gd::None), frame);
        // The fittings touch the upright on both sides: their centres lie 0.0075 from its centre,
        // which is the radius 0.004 plus the half thickness 0.0035.
        for (double x : {c - kA - kB, c + kA + kB})
            SetGraphFillColor(AddGCircle(g, x, -kA, kA, &gd::None), frame);
    }
    const char* text = unit ? PvnProductRefText(unit) : "";
    // Without a unit the text is empty, so class pictures carry no number graph at all.
    if (*text) {
        // The measured box centres the number: a box 0.1 wide on a width of 1.1 starts at x = 0.5.
        const RectValue box = PvnTextRect(text, 0.15);
        SetGraphVisible(AddGRText(g, 0, 0.15, text, w / 2 - box.width / 2.0,
                                  kD / 2 + box.height / 2.0, 1, 0, 0, &gd::Text),
                        0);
    }
    return g;
}

// Covers the full depth of 0.303, which is more than the plate's own 0.285 or 0.282. It serves as
// the second graph of object and class alike.
Graph* Outline(Snapper* unit)
{
    Graph* g = NewGraph();
    AddGRect(g, 0, 0, Real(unit, &zcs::width, kW), Real(unit, &zcs::depth, kD), &gd::None);
    return g;
}

// Works in two modes. With a null list it creates the four snaps and returns the first; with an
// existing list it opens a reshape, repeats the same calls in the same order and returns that
// list.
Snap* Snaps(Snap* list, Snapper* unit)
{
    const double w = Real(unit, &zcs::width, kW), d = Real(unit, &zcs::depth, kD);
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "WidthDepthStretchClass"));
    // The centre snap lies at -0.008, the back end of the uprights, so it is the uprights and not
    // the plate that meet the wall line.
    Snap* center =
        NewSnapXY(kPkg, klass, nullptr, w / 2, -0.008, 3 * kPi / 2, &zt::WallUpLine, &zn::center);
    // Done at creation only. A reshape leaves the active state alone, so it does not undo what the
    // drag handlers below have set.
    if (!list) {
        AddSnapType1(center, &zt::WallDownLine);
        PutSnapActive(center, 0);
    }
    Snap* up = NewSnapXY(kPkg, klass, center, w / 2, 0, 3 * kPi / 2, &zt::NilSnap, &zn::up);
    Snap* left = NewSnapXY(kPkg, klass, up, 0, d / 2, kPi, &zt::NilSnap, &zn::left);
    NewSnapXY(kPkg, klass, left, w, d / 2, 0, &zt::NilSnap, &zn::right);
    return list ? list : center;
}

// Passing the unit's own snap and attach lists puts the builders into reshape mode. The bounding
// box is invalidated last, once the new graphs are in place.
void Reshape(Snapper* unit)
{
    Graph* second = Outline(unit);
    PutObjGraphs(unit, PlanGraph(unit), second);
    Snaps(unit->snap, unit);
    PvnProductAttaches(unit->attach, Real(unit, &zcs::width, kW), Real(unit, &zcs::depth, kD));
    InvalidateBoundBox(unit);
}

Graph* ToolboxShape(Snapper* unit)
{
    return PutGraphScale(MakeWing2Icon(Real(unit, &zcs::width, kW),
                                       DravikGetColorRgb(Colour(unit, &DravikProp::ShelfColor))),
                         1.5);
}

// The inherited step runs first and its result is dropped; the rebuild then follows whatever the
// parent answered.
intptr_t UpdateStateChange(Snapper* unit)
{
    if (auto parent = Rect<intptr_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(unit);
    DravikQ5RebuildInPlace(unit);
    return 0;
}

// Answers 0 for each snap, although the snaps are made from a stretch class.
intptr_t NotStretchable(Snapper*, Snap*) { return 0; }

// The inherited step comes first, so that the wall snap is set up on top of whatever the parent
// does at the start of a drag.
void WingBeginAnimation(Snapper* unit, PointValue offset)
{
    if (auto parent = Rect<void (*)(Snapper*, PointValue)>(kStdBeginAnimation))
        parent(unit, offset);
    PvnWallSnapWhileDragged(unit);
}

void WingEndAnimation(Snapper* unit, PointValue moved, double turned)
{
    if (auto parent = Rect<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation))
        parent(unit, moved, turned);
    // The wall snap is off again outside a drag, as the first wing's is.
    PutActivateAndShowSnap(unit, &zn::center, 0);
}

void GetParts(Snapper* unit, ItemList* list)
{
    char key[200];
    // The class name is part of the article key, as in "Pvn Wing2C1", so renaming a class also
    // changes which article is looked up.
    mSafeSPrintf(key, "Pvn %s", ObjClass(unit)->name);
    DravikLookupItemArticle(unit, key, 1.0, list);
    PvnAddElevationParts(unit, list);
}

void ShowInfo(Snapper* unit)
{
    const char* frame = DravikGetColorName(Colour(unit, &DravikProp::FrameColor));
    const char* shelf = DravikGetColorName(Colour(unit, &DravikProp::ShelfColor));
    char text[100];
    // The colour names double as resource keys. A colour without a name is shown as "ALU".
    mSafeSPrintf(text, "%s %s/%s", GetRs(kPkg, "Wing"), GetRs(kPkg, frame ? frame : "ALU"),
                 GetRs(kPkg, shelf ? shelf : "ALU"));
    PutStatusText(text);
}

// Uses the constant 1.9 and not the unit's height property, so the answer is the same for each
// unit and point.
double StandOn(Snapper*, PointValue) { return -kH; }

// ---- The elevation ----

void AddUpright(Graph* g, double x)
{
    // The line runs up at depth 0 to z = 1.58, slants forward to the full depth of 0.303 at z =
    // 1.88 and ends with a short vertical piece at 1.9.
    const PointValue at = DravikProjectPoint(0, 0, 0);
    Graph* path = AddGPath(g, at.x, at.y, 0, &gd::None);
    SetGraphLineType(path, 3);
    const PointValue p0 = DravikProjectPoint(x, 0, 0);
    GPathMoveToXY(path, p0.x, p0.y);
    for (const DravikPoint3 p : {DravikPoint3 {x, 0, kH - 0.32}, DravikPoint3 {x, kD, kH - 0.02},
                                 DravikPoint3 {x, kD, kH}}) {
        const PointValue q = DravikProjectPoint(p.x, p.y, p.z);
        GPathLineToXY(path, q.x, q.y);
    }
    EndGPath(path, 0);
}

// Two lines for each upright, at 0.1925, 0.2075, 0.8925 and 0.9075. These are the x positions of
// the fittings in the nominal plan.
const double kUprights[] = {kC - kA - kB, kC + kA + kB, kW - kC - kA - kB, kW - kC + kA + kB};

Graph* ViewGraph(const char* text)
{
    Graph* g = NewGraph();
    for (double x : kUprights) AddUpright(g, x);
    AppendGraph(g, DravikMakeRefTextGraph(text, kW / 2, kD, kH + 0.15));
    return g;
}

Graph* ViewGraph2()
{
    Graph* g = NewGraph();
    Graph* body = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    DravikAddTurnedOutline(body, 0, 0, 0, 0, 0, 0, kW, kD, 4);
    DravikAddTurnedOutline(body, 0, kD, 0, kPi / 2, 0, 0, kW, kH, 4);
    DravikAddTurnedOutline(body, 0, 0, 0, 0, -kPi / 2, 0, kH, kD, 4);
    Graph* panel = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    DravikAddTurnedOutline(panel, kC, kD, kH, 0, 0, 0, kW - 2 * kC, 0, 4);
    DravikAddTurnedOutline(panel, kC, kD, kH, kPi / 2, 0, 0, kW - 2 * kC, 0.15, 4);
    DravikAddTurnedOutline(panel, kC, kD, kH, 0, -kPi / 2, 0, 0.15, 0, 4);
    return g;
}

// Like Snaps, it creates the attaches for a null list and reshapes them otherwise. The helper
// hands back its last attach, so that the centre line is chained on behind it.
Attach* ViewAttaches(Attach* list)
{
    if (list) BeginAttachReshape(list);
    Attach* last = nullptr;
    Attach* first = PvnViewSideAttaches(list, DravikProjectPoint(0, kD, kH),
                                        DravikProjectPoint(kW + 0.1, kD, kH), &last);
    // Runs down the middle at x = 0.55 from the top to the floor. ViewDrop finds this line by the
    // name center, so the name has to stay the same in both places.
    last = AttachLine(last, &zn::center, DravikProjectPoint(kW / 2, 0, kH),
                      DravikProjectPoint(kW / 2, 0, 0), 3 * kPi / 2, 0, &PvnSym::PvnWingLineV);
    PutAttachZGroup(last, &zg::center);
    if (list) EndAttachReshape();
    return list ? list : first;
}

void ViewReshape(Snapper* view)
{
    char text[10];
    // The label is the resource prefix followed by the view's rid number; the class picture uses
    // an empty text instead.
    mSafeSPrintf(text, "%s%d", GetRs(kPkg, "PvnRefText"),
                 static_cast<int>(GetPropOrNil(view, &zp::rid)));
    Graph* second = ViewGraph2();
    PutObjGraphs(view, ViewGraph(text), second);
    PvnViewSideSnaps(view->snap, DravikProjectPoint(0, kD, kH),
                     DravikProjectPoint(kW + 0.1, kD, kH));
    ViewAttaches(view->attach);
    InvalidateBoundBox(view);
}

void ViewDrop(Snapper* view, PointValue p)
{
    // Read before the inherited drop runs, because afterwards a first placement could no longer be
    // told from a later move, and each move would insert another set of shelves.
    const bool first = !IsDropped(view);
    PvnViewDropQuiet(view);
    if (auto parent = Mirror<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(view, p);
    Snapper* unit = PvnGetRefProduct(view);
    // The inherited drop has already run here, so the view is checked again for being alive.
    // Without a product there are no sizes or colour for the shelves.
    if (!first || !unit || !IsFullyAlive(view)) return;
    Attach* line = FindAttach(view, &zn::center);
    const double w = Real(unit, &zcs::width, kW);
    const double t = PvnWing2ShelfThickness(unit), d = PvnWing2PlateDepth(unit);
    const auto* colour = Colour(unit, &DravikProp::ShelfColor);
    // The boards go in from the bottom up, centred on the width, at heights 0.153, 0.498, 0.843,
    // 1.188 and 1.533 in the view before the transform.
    for (int i = 0; i < 5; ++i)
        PvnAutoInsertShelf(line, w, d, t,
                           TransformObjPos(view, MakePoint(w / 2, PvnWing2ShelfZ(i))), colour);
}

void PutColour(SnapperClass* klass, EnumSym symbol, const char* finish)
{
    DravikColor* colour = DravikNewStdColor(finish);
    PutStructProp(klass, symbol, reinterpret_cast<intptr_t>(colour));
    // The local colour is released straight after the store, so the class property must not depend
    // on this pointer.
    DravikDeleteColor(&colour);
}

// A null unit gives the nominal size and no number. No class property is read, so this may run
// before the properties are set.
void ClassShapes(SnapperClass* klass)
{
    PutClassGraphs(klass, PlanGraph(nullptr), Outline(nullptr));
    PutClassSnaps(klass, Snaps(nullptr, nullptr), 0.9, PvnProductAttaches(nullptr, kW, kD));
}

}  // namespace

// Type 2 is the glass shelf; a null unit and any other type get the aluminium value.
double PvnWing2PlateDepth(const Snapper* unit)
{
    return unit && GetPropOrNil(unit, &PvnProp::PvnShelfType) == 2 ? 0.282 : 0.285;
}

double PvnWing2ShelfThickness(const Snapper* unit)
{
    return unit && GetPropOrNil(unit, &PvnProp::PvnShelfType) == 2 ? 0.006 : 0.019;
}

// Shelves are 0.345 apart: index 0 gives 0.153 and index 4 gives 1.533. The index is not checked.
double PvnWing2ShelfZ(int32_t i) { return 0.16 + 0.345 * i - 0.007; }

// Follows the given width, so the right-hand upright moves with it, but keeps the nominal depth.
// Each shelf is a subgraph of three faces, 0.008 thick, with one face for each direction of view.
Graph* MakeWing2Icon(double w, rgb colour)
{
    Graph* g = NewGraph();
    for (double x : {kC - kA - kB, kC + kA + kB, w - kC - kA - kB, w - kC + kA + kB})
        AddUpright(g, x);
    for (int k = 0; k < 5; ++k) {
        const double z = 0.16 + 0.345 * k;
        Graph* sub = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
        DravikAddTurnedFace(sub, 0, 0, z, 0, 0, 0, w, kD, colour, 4, kDravikNoOutline);
        DravikAddTurnedFace(sub, 0, kD, z, kPi / 2, 0, 0, w, 0.008, colour, 4, kDravikNoOutline);
        DravikAddTurnedFace(sub, 0, 0, z, 0, -kPi / 2, 0, 0.008, kD, colour, 4, kDravikNoOutline);
    }
    return g;
}

Graph* MakeWing2PlanGraph(Snapper* unit) { return PlanGraph(unit); }
Graph* MakeWing225DGraph(const char* text) { return ViewGraph(text); }

void InitWing2C1Class()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass"));
    SnapperClass* klass =
        parent ? NewSnapperClass(kPkg, "Wing2C1", parent, nullptr, nullptr) : nullptr;
    // Without the parent class nothing is registered, and Wing2C2 then finds no parent either.
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdDrop, &PvnProductDrop);
    SetStdSlot(klass, kAutoInsertRefSlot, &PvnInsertRefLabel);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdStretchable, &NotStretchable);
    SetStdSlot(klass, kStdGetParts, &GetParts);
    SetStdSlot(klass, kStdShowMessage, &ShowInfo);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn);
    SetStdSlot(klass, kStdBeginAnimation, &WingBeginAnimation);
    SetStdSlot(klass, kStdEndAnimation, &WingEndAnimation);
    SetStdSlot(klass, kSlotGet3D, &PvnWing2Get3D);
    ClassShapes(klass);
    PutRealProp(klass, &zcs::width, kW);
    PutRealProp(klass, &zcs::depth, kD);
    PutRealProp(klass, &zcs::height, kH);
    PutColour(klass, &DravikProp::FrameColor, "ALU");
    PutColour(klass, &DravikProp::ShelfColor, "ALU");
    PutStrProp(klass, &PvnProp::PvnRefText, "WingRef");
    // Type 1 selects the plate depth 0.285 and the shelf thickness 0.019.
    PutProp(klass, &PvnProp::PvnShelfType, 1);
}

void InitWing2C2Class()
{
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, "Wing2C1"));
    SnapperClass* klass =
        parent ? NewSnapperClass(kPkg, "Wing2C2", parent, nullptr, nullptr) : nullptr;
    if (!klass) return;
    // This class has its own graphs, so the shapes are built again; the slots and the sizes are
    // inherited from Wing2C1.
    SetClassOwnGraphs(klass);
    ClassShapes(klass);
    PutColour(klass, &DravikProp::ShelfColor, "MilkGlass");
    PutProp(klass, &PvnProp::PvnShelfType, 2);
}

void InitWing225DClass()
{
    SnapperClass* klass = PvnDefineElevation("Wing225D", &ViewReshape);
    if (!klass) return;
    // Replaces the drop slot after the common elevation setup; ViewDrop still calls the inherited
    // drop itself.
    SetStdSlot(klass, kStdDrop, &ViewDrop);
    PutClassGraphs(klass, ViewGraph(""), ViewGraph2());
    PutClassSnaps(klass,
                  PvnViewSideSnaps(nullptr, DravikProjectPoint(0, kD, kH),
                                   DravikProjectPoint(kW + 0.1, kD, kH)),
                  0.9, ViewAttaches(nullptr));
}
