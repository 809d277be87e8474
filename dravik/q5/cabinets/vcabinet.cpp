// The V-front cabinets and the toolbox availability the door cabinets share with them.
#include "dravik/q5/cabinets/vcabinet.h"

#include <cmath>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/cabinet.h"
#include "dravik/main/geometry/door.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/geometry/handle.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/cabinets/cabarticle.h"
#include "dravik/q5/cabinets/cabgraph.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/cabinets/shelf.h"
#include "dravik/q5/cabinets/tiskelbuild.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/common.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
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
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kTexts[] = "DravikMain";
constexpr double kPi = 3.141592653589793;
constexpr double kPoint = 0.1;  // how far the V stands before the carcass
constexpr double t = kQ5CabinetBoard;
constexpr rgb kPickIndex = 30;

// A missing object reads as 0, which lets the builders below run for the class templates as well;
// Int does the same for flags, so a template's doors are closed.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
int32_t Int(const Snapper* obj, EnumSym symbol)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : 0;
}
const DravikColor* Colour(const Snapper* obj, EnumSym symbol)
{
    return reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol));
}
// One colour serves the doors and the carcass: the object's FrameColor, or Beech for the class
// template.
rgb FrontRgb(const Snapper* obj)
{
    return obj ? DravikGetColorRgb(Colour(obj, &DravikProp::FrameColor))
               : DravikGetStdColorRgb("Beech");
}

// Names CabinetClass outright instead of asking for the object's parent class. The handlers here
// also serve VCabinetGlass, whose parent is VCabinet; going by the object's parent would lead such
// a handler back to itself.
template <class Fn> Fn Cabinet(int32_t slot) { return ClassSlot<Fn>(kPkg, "CabinetClass", slot); }

// A path through model points, at the first (or the origin given), filled or an outline.
void Path(Graph* parent, DravikPoint3 origin, std::vector<DravikPoint3> points, bool filled,
          rgb fill, int32_t outline)
{
    // The path is placed at the projected origin, and its points are projected as differences from
    // that origin, so the origin must not be added again.
    const PointValue at = DravikProjectPoint(origin.x, origin.y, origin.z);
    Graph* path = AddGPath(parent, at.x, at.y, filled ? 1 : 0, &gd::None);
    SetGraphLineColorIndex(path, outline);
    if (filled) SetGraphFillColor(path, fill);
    // Repeats the first point to close the shape, so the list has to hold at least one point.
    points.push_back(points.front());
    for (size_t i = 0; i < points.size(); ++i) {
        const PointValue p = DravikProjectPoint(points[i].x - origin.x, points[i].y - origin.y,
                                                points[i].z - origin.z);
        if (i == 0)
            GPathMoveToXY(path, p.x, p.y);
        else
            GPathLineToXY(path, p.x, p.y);
    }
    EndGPath(path, 0);
}

Graph* Doors(Snapper* obj, double W, double D, double H, int32_t type)
{
    Graph* g = NewGraph();
    const rgb c = FrontRgb(obj);
    const int32_t k = GetContrastColorIndex(c);
    const bool glass = type == 1 || type == 2;
    const bool openL = Int(obj, &DravikProp::IsOpenL) != 0,
               openR = Int(obj, &DravikProp::IsOpenR) != 0;
    const double tip = D + kPoint;
    // The left door: the half of the larger x, hinged near x = W.
    if (openL) {
        AppendGraph(g, glass ? DravikNewGlassDoorGraph(W / 2, H, W / 2, D, 0, t, type, 0, 1, c)
                             : DravikNewDoorGraph(W / 2, H, W / 2, D, 0, type, 0, 1, 0, c));
    } else {
        Path(g, {W - t, D, t},
             {{W - t, D, 0.019}, {W - t, D, H + 0.003}, {W / 2, tip, H}, {W / 2, tip, t}}, !glass,
             c, k);
        // The solid left door also shows its edge at the point, a strip running back from D + 0.1
        // to D + 0.084, which is 0.016 deep. A glass door is left as an outline.
        if (!glass)
            Path(g, {W / 2, tip, t},
                 {{W / 2, tip, t},
                  {W / 2, tip, H},
                  {W / 2, D + 0.084, H + 0.006},
                  {W / 2, D + 0.084, 0.022}},
                 true, c, k);
        // The knobs sit 0.06 to either side of the middle at half height: at W = 0.629 the left
        // one is at x = 0.3745 and the right one at 0.2545.
        AppendGraph(g, DravikNewKnobGraph(W / 2 + 0.06, tip, H / 2, c));
        if (glass) AppendGraph(g, DravikNewGlassMarksGraph(3 * W / 4, D, 3 * H / 4, k));
    }
    if (openR) {
        AppendGraph(g, glass ? DravikNewGlassDoorGraph(W / 2, H, 0, D, 0, t, type, 1, 1, c)
                             : DravikNewDoorGraph(W / 2, H, -t, D, 0, type, 1, 1, 0, c));
    } else {
        Path(g, {t, D, t}, {{t, D, 0.018}, {W / 2, tip, t}, {W / 2, tip, H}, {t, D, H + 0.004}},
             !glass, c, k);
        AppendGraph(g, DravikNewKnobGraph(W / 2 - 0.06, tip, H / 2, c));
        if (glass) AppendGraph(g, DravikNewGlassMarksGraph(W / 4, D, H / 4, k));
    }
    return g;
}

// One row for each class. The glass row names the first row's class as its parent, so the rows
// have to be defined in this order.
struct VRow {
    const char* name;
    const char* parent;
    int32_t doorType;
    int32_t glassShelves;
    const char* lookupName;
};
const VRow kRows[] = {{"VCabinet", "CabinetClass", 5, 0, "VCabWD63x94x38"},
                      {"VCabinetGlass", "VCabinet", 2, 1, "VCabGD63x94x38"}};

// A slot takes a plain function pointer with no room for a row number, so the row is fixed at
// compile time and each class gets its own instance.
template <size_t I> void RefParts(Snapper* part, Snapper* owner, ItemList* list)
{
    DravikQ5AddCabinetArticle(part, owner, list, kRows[I].lookupName, "64x94x48/38", 1);
}

// Rebuilds the plan picture from the object's present state. It has to be called whenever the
// connection or the Backward flag changes, as both move the outline.
void PutPlan(Snapper* obj) { DravikQ5PutExtra2d(obj, DravikQ5NewVCabinetPlan(obj)); }

void Connected(Snapper* obj, Snapper* other)
{
    PutPlan(obj);
    if (auto parent = Cabinet<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
}

void Loaded(Snapper* obj)
{
    // The cabinet's own plan is renewed before the main object that its carrier refers to is
    // rebuilt, so that rebuild finds the new plan in place.
    PutPlan(obj);
    if (auto parent = Cabinet<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    if (Snapper* carrier = GetSnapNameConnect(obj, &zn::left))
        if (Snapper* main = DravikGetRef0(carrier)) DravikQ5RebuildInPlace(main);
}

Graph* ToolboxShape(Snapper* obj)
{
    if (auto init = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) init(obj);
    // The toolbox picture asks for the shelves, unlike the class and object graphs, which leave
    // them out.
    return PutGraphScale(DravikQ5NewVCabinetGraph(obj, Real(obj, &zcs::width),
                                                  Real(obj, &zcs::depth), Real(obj, &zcs::height),
                                                  Int(obj, &StdCommonProp::DoorType), 0, 1),
                         1.35);
}

// The V doors shut as prisms from the hinge line to the point, open as leaves about their hinge.
void VBlocks(const Snapper* obj, std::vector<Q5Block3D>* leaves, std::vector<Q5Prism3D>* shut)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height), x0 = kQ5CabinetGable;
    // A size with no room between the boards yields no doors at all, since the lengths below would
    // be zero or negative. The negated comparisons turn NaN away too.
    if (!(w > 2 * t) || !(d > t) || !(h > 2 * t)) return;
    // The 3D body starts at x0 rather than 0, so the middle where the doors meet is shifted by the
    // same amount. With d = 0.383 the point is at y = 0.483.
    const double mid = x0 + w / 2, tip = d + kPoint;
    if (Int(obj, &DravikProp::IsOpenL))
        leaves->push_back(DravikQ5AxisBlock(x0 + w - t, d, t, t, w / 2, h - 2 * t));
    else
        shut->push_back(
            {{{x0 + w - t, d}, {mid, tip}, {mid, tip + t}, {x0 + w - t, d + t}}, t, h - 2 * t});
    if (Int(obj, &DravikProp::IsOpenR))
        leaves->push_back(DravikQ5AxisBlock(x0, d, t, t, w / 2, h - 2 * t));
    else
        shut->push_back({{{x0 + t, d}, {x0 + t, d + t}, {mid, tip + t}, {mid, tip}}, t, h - 2 * t});
}

intptr_t Body3D(Snapper* obj, int32_t quality)
{
    std::vector<Q5Block3D> carcass, leaves;
    std::vector<Q5Prism3D> shut;
    DravikQ5CabinetBlocks(obj, &carcass, nullptr);
    VBlocks(obj, &leaves, &shut);
    // No carcass means no body, even if the doors could be built.
    if (carcass.empty()) return 0;
    double rot = 0;
    const Point3Value origin = DravikQ5HungOrigin(obj, &rot);
    const char* frame = DravikGetColorName(Colour(obj, &DravikProp::FrameColor));
    // Door type 2 is the glass front; the other types take the carcass colour. Leaves and prisms
    // go into one group because open and closed doors share a finish.
    const char* doors = Int(obj, &StdCommonProp::DoorType) == 2 ? "ClearGlass" : frame;
    return DravikQ5Body3D({{carcass, frame}, {leaves, doors, shut}}, origin, rot, quality);
}

void Define(size_t index)
{
    const VRow& row = kRows[index];
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, row.parent));
    SnapperClass* klass = NewSnapperClass(kPkg, row.name, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    // The second class gets these slots through its parent, VCabinet. Its article handler is set
    // separately below, as the two list different articles.
    if (index == 0) {
        SetStdSlot(klass, kStdClick2, &DravikQ5TwoDoorClick);
        SetStdSlot(klass, kStdEnter, &DravikQ5EnterCabinet);
        SetStdSlot(klass, kStdDrop, &DravikQ5DropVCabinet);
        SetStdSlot(klass, kStdConnected, &Connected);
        SetStdSlot(klass, kStdLoaded, &Loaded);
        SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
        SetStdSlot(klass, kStdReshape, &DravikQ5ReshapeVCabinet);
        SetStdSlot(klass, kSlotUpdateStackLayer2, &DravikQ5CabinetStackLayers);
        SetStdSlot(klass, kStdToolboxSelectActive, &DravikQ5VCabinetSelectActive);
        SetStdSlot(klass, kStdGetContextMenu, &DravikQ5VCabinetMenu);
        SetStdSlot(klass, kSlotInitFromToolbox, &DravikQ5InitWoodCabinet);
        SetStdSlot(klass, kSlotGet3D, &Body3D);
    }
    SetStdSlot(klass, kSlotGetRefParts, index == 0 ? &RefParts<0> : &RefParts<1>);
    const double w = 0.629, d = 0.383, h = 0.939;
    // These sizes feed both the properties and the template's graphs, snaps and attaches below, so
    // the class and its picture agree. Changing d also affects the offset in DravikQ5PlanOffset.
    DravikQ5PutCabinetClassSizes(klass, w, d, h, h);
    PutProp(klass, &StdCommonProp::DoorType, row.doorType);
    PutProp(klass, &DravikProp::NoOfShelves, 3);
    PutProp(klass, &DravikProp::HasGlasShelves, row.glassShelves);
    DravikQ5PutClassColour(klass, &DravikProp::DravikColor, "ClearGlass");
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Cabinets38");
    PutClassGraphs(klass, DravikQ5NewVCabinetClassGraph(nullptr, nullptr, w, d, h, row.doorType),
                   TiskelNewDoorCabinetPickGraph(nullptr, nullptr, w, d, h, row.doorType));
    PutClassSnaps(klass, DravikQ5MakeVCabinetSnaps(nullptr, nullptr, w, d, h), 2.0,
                  DravikQ5MakeVCabinetAttaches(nullptr, nullptr, w, d, h, row.doorType));
}

}  // namespace

void InitVCabinetClass() { Define(0); }
void InitVCabinetGlassClass() { Define(1); }

int32_t DravikQ5VCabinetSelectActive(Snapper* obj, void*)
{
    if (!obj || !obj->klass) return 0;
    // The initialiser runs first because it can change the colour tested below. An entry without a
    // colour name is inactive; otherwise the valid colours listed for its class name decide.
    if (auto init = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) init(obj);
    const char* colour = DravikGetColorName(
        reinterpret_cast<const DravikColor*>(GetObjPropOrNil(obj, &DravikProp::FrameColor)));
    if (!colour || !*colour) return 0;
    return DravikQ5HasValidColor("CabinetValidColor", ObjClass(obj)->name, colour);
}

Snap* DravikQ5MakeVCabinetSnaps(Snap* list, Snapper* obj, double w, double d, double h)
{
    // Takes the ordinary cabinet snaps and moves the first one's marker forward by kPoint, so it
    // appears at the tip of the V. The place where the cabinet connects is unchanged.
    Snap* left = DravikQ5MakeCabinetSnaps(list, obj, w, d, h, 0);
    DravikQ5RestProjection();
    if (left) PutSnapDrawPos(left, DravikQ5Projected(w / 2, d + kPoint, h));
    DravikQ5RestProjection();
    return left;
}

Attach* DravikQ5MakeVCabinetAttaches(Attach* list, Snapper*, double w, double d, double h, int32_t)
{
    // Updating in place relies on the same chain each time: the drawing centre, the shelf line on
    // top, then the centre line. The first is the head, answered for a new list.
    if (list) BeginAttachReshape(list);
    DravikQ5RestProjection();
    const PointValue c = DravikQ5Projected(w / 2, d, h);
    Attach* draw = AttachPointXY(nullptr, &zn::DrawCenter, c.x, c.y, &zt::Draw);
    PutAttachZGroup(draw, &zg::DrawCenter);
    PutAttachCarry(draw);
    Attach* shelf =
        AttachLine(draw, &DravikZname::ShelfHor, DravikQ5Projected(0, d / 2, 0),
                   DravikQ5Projected(w, d / 2, 0), kPi / 2, 0, &DravikSnap::Q5ShelfLineH);
    PutAttachZGroup(shelf, &DravikZgroup::horizontal);
    // This line runs up the middle of the back, from z = h at the bottom to z = 0 at the top.
    Attach* center = AttachLine(shelf, &zn::center, DravikQ5Projected(w / 2, 0, h),
                                DravikQ5Projected(w / 2, 0, 0), 3 * kPi / 2, 0, &DravikSnap::LineV);
    PutAttachZGroup(center, &zg::center);
    DravikQ5RestProjection();
    if (list) EndAttachReshape();
    return list ? list : draw;
}

// Tells how far the plan is moved in depth. It is nonzero just for a cabinet hanging by its left
// snap on a LeftVert2 attach whose main object is 0.6 deep. The 0.217 is 0.6 - 0.383, the main
// object's depth less the cabinet's, so the carcass fronts line up: 0.217 + 0.383 = 0.6. Each
// missing link gives 0.
double DravikQ5PlanOffset(Snapper* obj)
{
    Snap* left = obj ? FindSnap(obj, &zn::left) : nullptr;
    const Attach* on = left ? FindMatchingAttach(obj, left) : nullptr;
    if (!on || GetAttachName(on) != &DravikZname::LeftVert2) return 0;
    Snapper* main = DravikGetRef0(on->obj);
    return main && std::fabs(Real(main, &zcs::depth) - 0.6) < 1e-10 ? 0.217 : 0;
}

Graph* DravikQ5NewVCabinetPlan(Snapper* obj)
{
    if (!obj) return nullptr;
    const double W = Real(obj, &zcs::width), D = Real(obj, &zcs::depth),
                 o = DravikQ5PlanOffset(obj);
    const bool back = Int(obj, &DravikProp::Backward) != 0;
    Graph* g = NewGraph();
    // Turned round, the outline starts at D + o and runs back with s = -1. With D = 0.383 and o =
    // 0 the carcass covers 0 to 0.383 either way, while the point moves from 0.483 to -0.1.
    Graph* path = AddGPath(g, 0, back ? D + o : o, 1, &gd::GPath);
    SetGraphFillColor(path, FrontRgb(obj));
    const double s = back ? -1 : 1;
    const PointValue points[] = {{-s * W / 2, 0},    {-s * W / 2, s * D}, {0, s * (D + kPoint)},
                                 {s * W / 2, s * D}, {s * W / 2, 0},      {0, 0}};
    GPathMoveToXY(path, points[0].x, points[0].y);
    for (size_t i = 1; i < std::size(points); ++i) GPathLineToXY(path, points[i].x, points[i].y);
    GPathLineToXY(path, points[0].x, points[0].y);
    EndGPath(path, 1);
    return g;
}

Graph* DravikQ5NewVCabinetGraph(Snapper* obj, double w, double d, double h, int32_t doorType,
                                int32_t, int32_t withShelves)
{
    Graph* root = NewGraph();
    const rgb c = FrontRgb(obj);
    // Only the carcass takes the palette colour during animation; the doors keep the front colour.
    const rgb body = obj && IsAnimating(obj) ? GetIndexColor(kPickIndex) : c;
    AppendGraph(root,
                DravikNewCabinetBodyGraph(0, 0, 0, w, d, h, t, 1, 0, 1, 0, withShelves ? 3 : 0,
                                          body, body, MakeRgbKind(RgbKindDefault)));
    // The doors go into a subgraph of their own under the Front id, which keeps them apart from
    // the carcass, and are added after it so that they lie in front.
    Graph* front = AddSubGraphScaled(root, 0, 0, 0, 1, &DravikGid::Front);
    AppendGraph(front, Doors(obj, w, d, h, doorType));
    return root;
}

Graph* DravikQ5NewVCabinetClassGraph(void*, Snapper* obj, double w, double d, double h,
                                     int32_t doorType)
{
    Graph* root = NewGraph();
    AppendGraph(root, DravikQ5NewVCabinetGraph(obj, w, d, h, doorType, 0, 0));
    return root;
}

void DravikQ5ReshapeVCabinet(Snapper* obj)
{
    if (!obj) return;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const int32_t type = Int(obj, &StdCommonProp::DoorType);
    // The visible picture follows the open flags, while the pick shape is drawn with both doors
    // open whatever they say.
    PutObjGraphs(obj, DravikQ5NewVCabinetClassGraph(nullptr, obj, w, d, h, type),
                 TiskelNewDoorCabinetPickGraph(nullptr, obj, w, d, h, type));
    DravikQ5MakeVCabinetSnaps(obj->snap, obj, w, d, h);
    DravikQ5MakeVCabinetAttaches(obj->attach, obj, w, d, h, type);
    InvalidateBoundBox(obj);
}

void DravikQ5DropVCabinet(Snapper* obj, PointValue p) { DravikQ5DropCabinetShelves(obj, p, 1); }

void DravikQ5VCabinetMenu(Snapper* obj, pseq* items, PointValue p)
{
    if (!obj || !items) return;
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "BackwardMenuItem", GetRs(kPkg, "BackwardMenuItem"),
                                    "", "", 1, Int(obj, &DravikProp::Backward) ? 1 : 0, 0,
                                    &DravikQ5ToggleBackward, nullptr));
    // The menu offers the door under the pointer. Larger x is the left door, as in Doors; a click
    // exactly on the centre line counts as the right one.
    const bool left = p.x - TransformAttach(obj, &zn::DrawCenter).x >= 1e-10;
    // The chosen name is both the item's id and the key of its text, so the wording follows the
    // door's present state. These texts come from DravikMain, the Backward text from this package.
    const char* name =
        left
            ? (Int(obj, &DravikProp::IsOpenL) ? "CloseDoorLeftMenuItem" : "OpenDoorLeftMenuItem")
            : (Int(obj, &DravikProp::IsOpenR) ? "CloseDoorRightMenuItem" : "OpenDoorRightMenuItem");
    AppendPSeq(items, ZrNewMenuItem(nullptr, name, GetRs(kTexts, name), "", "", 1, 0, 0,
                                    left ? &DravikQ5ToggleOpenL : &DravikQ5ToggleOpenR, nullptr));
}

void DravikQ5ToggleBackward()
{
    Snapper* obj = GetSelectObj();
    // A menu command gets no object, so it works on the selection. If something hanging in the
    // cabinet by its centre snap is selected, the cabinet is reached through that snap.
    if (obj && !DravikQ5IsCabinet(obj)) obj = GetSnapNameConnect(obj, &zn::center);
    if (!obj || !DravikQ5IsCabinet(obj)) return;
    // The flag has to change before PutPlan, which reads it. The carrier's main object is rebuilt
    // next and the carrier told, and the cabinet itself is rebuilt last, also when it hangs on
    // nothing.
    PutProp(obj, &DravikProp::Backward, Int(obj, &DravikProp::Backward) ? 0 : 1);
    PutPlan(obj);
    if (Snapper* carrier = GetSnapNameConnect(obj, &zn::left)) {
        if (Snapper* main = DravikGetRef0(carrier)) DravikQ5RebuildInPlace(main);
        CallObjSlot(carrier, kStdUpdateStateChange);
    }
    DravikQ5RebuildInPlace(obj);
}
