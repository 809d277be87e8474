// The bed cabinet's class, pictures, footprint, snapping, menu and 3D body.
#include "dravik/q5/cabinets/bedcabinet.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/cabinet.h"
#include "dravik/main/geometry/door.h"
#include "dravik/main/geometry/handle.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/cabinets/cabarticle.h"
#include "dravik/q5/cabinets/cabgraph.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/cabinets/shelf.h"
#include "dravik/q5/cabinets/vcabinet.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/vertacc.h"
#include "dravik/q5/common.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

namespace {

constexpr const char kPkg[] = "DravikQ5";
// The open and close texts of the menu come from this package, the backward text from kPkg.
constexpr const char kTexts[] = "DravikMain";
constexpr double kPi = 3.141592653589793;
constexpr double t = kQ5CabinetBoard;
// Shared by the drawn mattress, the 3D mattress and the plan footprint, so the three keep the same
// length.
constexpr double kBedLength = 2.1;
constexpr double kGap = 0.021;  // the section is this much wider than the cabinet
constexpr double kSame = 1e-10;
// Colour table indices, not rgb values. kPostIndex also fills the inset panel of the closed door
// halves.
constexpr int kPickIndex = 30, kPostIndex = 14, kMattressIndex = 5, kPillowIndex = 3;
// No case of DravikQ5NewBedCabinetDoorGraph handles this type, so that graph shows the body
// without doors.
constexpr int32_t kBedDoorType = 9;

// The two passes of the snapping; every start and end of a drag and an unwind's recovery point
// put it back to the first.
Q5DragState gDrag {};

// Null gives 0 here and in Int, which lets the graph builders run for the class template, where
// there is no object.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
int32_t Int(const Snapper* obj, EnumSym symbol)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : 0;
}
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
// Without an object, as for the class template, the frame is drawn in the standard Beech.
rgb FrameRgb(const Snapper* obj)
{
    return obj ? DravikGetColorRgb(reinterpret_cast<const DravikColor*>(
                     GetPropOrNil(obj, &DravikProp::FrameColor)))
               : DravikGetStdColorRgb("Beech");
}

// Fetches the parent class's method at call time, so an override can run it before or after its
// own work. The result may be null and is tested before each call.
template <class Fn> Fn Cabinet(int32_t slot) { return ClassSlot<Fn>(kPkg, "CabinetClass", slot); }

// A box's top, front and side faces, each a filled path of line type 4 in a sub-graph of its own.
void Box(Graph* parent, double x, double y, double z, double w, double d, double h, rgb fill,
         int index = -1)
{
    Graph* sub = AddSubGraphScaled(parent, 0, 0, 0, 1, &gd::None);
    ProjectionContext* context = GetProjectionContext();
    const struct {
        double x, y, z, ra, rb, a, b;
    } faces[] = {
        {x, y, z, 0, 0, w, d}, {x, y + d, z, kPi / 2, 0, w, h}, {x, y, z, 0, -kPi / 2, h, d}};
    // Each face is a flat a by b rectangle, laid in place by turning the projection: none for the
    // top, a quarter turn about one axis for the front and about the other for the side.
    for (const auto& f : faces) {
        SetProjectionOffset(context, f.x, f.y, f.z);
        SetProjectionRotation(context, f.ra, f.rb, 0);
        PointValue at {0, 0};
        ProjectPoint(&at, 0, 0, 0, context);
        Graph* path = AddGPath(sub, at.x, at.y, 1, &gd::None);
        SetGraphLineType(path, 4);
        if (index >= 0)
            SetGraphFillColorIndex(path, index);
        else
            SetGraphFillColor(path, fill);
        // The path already sits at the projected corner, so the offset is dropped before the
        // rectangle is added; keeping it would shift the face twice. The rotation must stay until
        // the rectangle is projected.
        SetProjectionOffset(context, 0, 0, 0);
        AddProjectedRect(path, 0, 0, 0, f.a, f.b, 1, context);
        EndGPath(path, 0);
        SetProjectionRotation(context, 0, 0, 0);
        SetProjectionOffset(context, 0, 0, 0);
    }
}

// A model point of a path; the first of a path is a line unless it moves.
struct PathPoint {
    double x, y, z;
    bool move;
};

// A filled path placed at the projection of (0, oy, 0), through points relative to it, left open.
void Path(Graph* parent, double oy, std::initializer_list<PathPoint> points, rgb fill, int index,
          int32_t outline)
{
    // The start is projected first and the projection put to rest before the points are, since
    // they are relative to the path's own place. An index of 0 or more wins over the rgb fill.
    const PointValue at = DravikQ5Projected(0, oy, 0);
    DravikQ5RestProjection();
    Graph* path = AddGPath(parent, at.x, at.y, 1, &gd::None);
    SetGraphLineColorIndex(path, outline);
    if (index >= 0)
        SetGraphFillColorIndex(path, index);
    else
        SetGraphFillColor(path, fill);
    for (const PathPoint& p : points) {
        const PointValue q = DravikQ5Projected(p.x, p.y, p.z);
        if (p.move)
            GPathMoveToXY(path, q.x, q.y);
        else
            GPathLineToXY(path, q.x, q.y);
    }
    // The path is not closed here, so an outline that should meet has to repeat its first point as
    // its last.
    EndGPath(path, 0);
    DravikQ5RestProjection();
}

// Goes from the cabinet's left snap to the reference it hangs on, and from there to that
// reference's plan object, which is rebuilt. A cabinet that hangs nowhere, or whose section is no
// longer fully alive, changes nothing.
void Refresh(Snapper* obj)
{
    Snapper* carrier = GetSnapNameConnect(obj, &zn::left);
    Snapper* main = carrier ? DravikGetRef0(carrier) : nullptr;
    if (main && IsFullyAlive(main)) DravikQ5RebuildInPlace(main);
}

// Extra2d follows IsOpenL: the footprint while the bed is out, none while it is in.
void UpdateFootprint(Snapper* obj)
{
    // The builder returns null while the bed is in, which stands for no footprint. It is put
    // before the section is rebuilt, so that the rebuild comes after the change.
    DravikQ5PutExtra2d(obj, DravikQ5NewBedFootprint(obj));
    Refresh(obj);
}

// The parent runs first, then the footprint is renewed; Refresh needs the left snap's connection
// to find the section.
void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Cabinet<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    UpdateFootprint(obj);
}

// The footprint is made anew from the loaded properties instead of being taken as it was stored.
void Loaded(Snapper* obj)
{
    if (auto parent = Cabinet<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    UpdateFootprint(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    // The init slot must run before the sizes are read, because the graph is built from whatever
    // it leaves in the properties.
    if (auto init = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) init(obj);
    return DravikQ5NewBedCabinetGraph(obj, Real(obj, &zcs::width), Real(obj, &zcs::depth),
                                      Real(obj, &zcs::height));
}

void RefParts(Snapper* part, Snapper* owner, ItemList* list)
{
    if (!part || !list) return;
    // One bed fitting per call, looked up for the owner when there is one and otherwise for the
    // part itself.
    DravikLookupItemArticle(owner ? owner : part, "Q5 Bed", 1.0, list);
}

void ResetAtRecovery() { DravikQ5ResetDragStates(); }

// The target of a menu action: the selected cabinet, or for the fold the cabinet of a selected
// shelf.
Snapper* Selected(bool shelfToo)
{
    Snapper* obj = GetSelectObj();
    if (!obj) return nullptr;
    // With shelfToo a cabinet shelf is swapped for what its center snap holds and other objects
    // pass unchanged; without it, whatever is not a cabinet is swapped. The result can be null, so
    // the callers test it.
    if (shelfToo ? DravikIsCabShelf(obj) != 0 : !DravikQ5IsCabinet(obj))
        obj = GetSnapNameConnect(obj, &zn::center);
    return obj;
}

void ToggleBackward()
{
    Snapper* obj = Selected(false);
    if (!obj || !IsFullyAlive(obj)) return;
    // Backward decides which way the footprint runs from the section, so the footprint is renewed
    // before the cabinet itself is rebuilt.
    PutProp(obj, &DravikProp::Backward, Int(obj, &DravikProp::Backward) ? 0 : 1);
    UpdateFootprint(obj);
    DravikQ5RebuildInPlace(obj);
}

// The bed folded out: its side panels, posts, cross bar, mattress and pillow as boxes.
void BedOut(Graph* g, double W, double D, double H, rgb c)
{
    // z counts down from the cabinet's top, so H is the bottom. The panels before the carcass,
    // here and at the end, start at y = D and are W / 2 deep, the width of one closed door half.
    Box(g, W - t, D, 0, t, W / 2, H, c);
    Box(g, W - 2 * t, 1.8, H - 0.2, t, t, 0.2, 0, kPostIndex);
    Box(g, 2 * t, 1.8, H - t, W - 4 * t, t, t, 0, kPostIndex);
    Box(g, t, 1.8, H - 0.2, t, t, 0.2, 0, kPostIndex);
    // With H = 1.072 the mattress spans z 0.672 to 0.872, leaving 0.2 below it for the posts, and
    // the pillow spans 0.572 to 0.672, resting on its top. Changing one of these heights means
    // changing the others, and those in Body3D.
    Box(g, t, t, H - 0.4, W - 2 * t, kBedLength, 0.2, 0, kMattressIndex);
    Box(g, W / 2 - 0.25, 0.1, H - 0.5, 0.5, 0.3, 0.1, 0, kPillowIndex);
    // The left side of the carcass is added again after the bed, whose head end lies inside the
    // carcass.
    Box(g, 0, 0, 0, t, D, H, c);
    Box(g, 0, D, 0, t, W / 2, H, c);
}

// Builds the solid from the same measures as the drawing, every x moved by the gable's thickness
// x0. The lists of the state that does not apply stay empty and are passed on all the same. An
// empty carcass means no body.
intptr_t Body3D(Snapper* obj, int32_t quality)
{
    std::vector<Q5Block3D> carcass, panels, fronts, frame, mattress;
    DravikQ5CabinetBlocks(obj, &carcass, nullptr);
    if (carcass.empty()) return 0;
    const double W = Real(obj, &zcs::width), D = Real(obj, &zcs::depth),
                 H = Real(obj, &zcs::height), x0 = kQ5CabinetGable;
    if (Int(obj, &DravikProp::IsOpenL)) {
        // As drawn: the bed lies before the carcass, its foot 0.2 above the cabinet's bottom.
        panels.push_back(DravikQ5AxisBlock(x0 + W - t, D, 0, t, W / 2, H));
        panels.push_back(DravikQ5AxisBlock(x0, D, 0, t, W / 2, H));
        frame.push_back(DravikQ5AxisBlock(x0 + W - 2 * t, 1.8, H - 0.2, t, t, 0.2));
        frame.push_back(DravikQ5AxisBlock(x0 + t, 1.8, H - 0.2, t, t, 0.2));
        frame.push_back(DravikQ5AxisBlock(x0 + 2 * t, 1.8, H - t, W - 4 * t, t, t));
        mattress.push_back(DravikQ5AxisBlock(x0 + t, t, H - 0.4, W - 2 * t, kBedLength, 0.2));
        mattress.push_back(DravikQ5AxisBlock(x0 + W / 2 - 0.25, 0.1, H - 0.5, 0.5, 0.3, 0.1));
    } else {
        // Two leaves of W / 2 side by side, one board longer than the carcass, as in
        // DravikQ5NewBedHalfFront.
        fronts.push_back(DravikQ5AxisBlock(x0, D, 0, W / 2, t, H + t));
        fronts.push_back(DravikQ5AxisBlock(x0 + W / 2, D, 0, W / 2, t, H + t));
    }
    double rot = 0;
    const Point3Value origin = DravikQ5HungOrigin(obj, &rot);
    // Carcass, panels and fronts take the frame colour's name; the posts and the bedding have
    // fixed ones. The pillow shares the mattress list and so its finish.
    const char* finish = DravikGetColorName(
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor)));
    return DravikQ5Body3D({{carcass, finish},
                           {panels, finish},
                           {fronts, finish},
                           {frame, "Chrome"},
                           {mattress, "White"}},
                          origin, rot, quality);
}

}  // namespace

void InitBedCabinetClass()
{
    // CabinetClass has to be registered before this runs: it is looked up by name, both as the
    // parent here and later whenever an override calls on to it.
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, "CabinetClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, "BedCabinet", parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdClick2, &DravikQ5BedClick);
    SetStdSlot(klass, kStdEnter, &DravikQ5EnterCabinet);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdDoSnap, &DravikQ5BedDoSnap);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdReshape, &DravikQ5ReshapeBedCabinet);
    SetStdSlot(klass, kStdToolboxSelectActive, &DravikQ5WoodChoiceIsBeechFoil);
    SetStdSlot(klass, kStdGetContextMenu, &DravikQ5BedMenu);
    SetStdSlot(klass, kSlotGetRefParts, &RefParts);
    SetStdSlot(klass, kSlotInitFromToolbox, &DravikQ5InitWoodCabinet);
    SetStdSlot(klass, kSlotGet3D, &Body3D);
    const double w = 1.019, d = 0.383, h = 1.072;
    DravikQ5PutCabinetClassSizes(klass, w, d, h, h + 0.05);
    // The type is stored on the class, and the reshape reads it back from the object to choose the
    // door graph.
    PutProp(klass, &StdCommonProp::DoorType, kBedDoorType);
    PutProp(klass, &DravikProp::NoOfShelves, 0);
    DravikColor* colour = DravikNewStdColor("BeechFoil");
    PutStructProp(klass, &DravikProp::DravikColor, reinterpret_cast<intptr_t>(colour));
    DravikDeleteColor(&colour);
    PutProp(klass, &DravikProp::DontAllowWheel, 1);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Cabinets38");
    // The template graphs are built without an object, which gives the closed bed in standard
    // Beech with three shelves. Door type 8 has no doors in the second graph, just like the type
    // stored above.
    PutClassGraphs(klass, DravikQ5NewBedCabinetGraph(nullptr, w, d, h),
                   DravikQ5NewBedCabinetDoorGraph(nullptr, w, d, h, 8));
    // A null list makes new snaps; the reshape later passes the object's own list to the same
    // function.
    PutClassSnaps(klass, DravikQ5MakeBedSnaps(nullptr, nullptr, w, d, h), 2.0, nullptr);
}

// Returns 1 just for BeechFoil; a null object or an object without a colour name gives 0.
int32_t DravikQ5WoodChoiceIsBeechFoil(Snapper* obj, void*)
{
    const char* colour = obj ? DravikQ5GetWoodCabinetColor(obj) : nullptr;
    return colour && std::strcmp(colour, "BeechFoil") == 0 ? 1 : 0;
}

Graph* DravikQ5NewBedCabinetGraph(Snapper* obj, double W, double D, double H)
{
    Graph* g = NewGraph();
    const rgb c = FrameRgb(obj);
    // The template shows three shelves, although the class sets NoOfShelves to 0 for its objects.
    const int32_t n = obj ? Int(obj, &DravikProp::NoOfShelves) : 3;
    AppendGraph(g, DravikNewCabinetBodyGraph(0, 0, 0, W, D, H, t, 1, 0, 0, 0, n, c, c,
                                             MakeRgbKind(RgbKindDefault)));
    // The folded-out bed takes the place of both door halves and their knobs; the carcass is drawn
    // either way.
    if (Int(obj, &DravikProp::IsOpenL)) {
        BedOut(g, W, D, H, c);
        return g;
    }
    // The same half front is used twice, once moved by W / 2. For W = 1.019 each is 0.5095 wide,
    // and the knobs sit 0.08 either side of the middle, at 0.4295 and 0.5895.
    Graph* right = AddSubGraphScaled(g, W / 2, 0, 0, 1, &gd::None);
    AppendGraph(right, DravikQ5NewBedHalfFront(W / 2, D, H, t, c));
    AppendGraph(g, DravikQ5NewBedHalfFront(W / 2, D, H, t, c));
    AppendGraph(g, DravikNewKnobGraph(W / 2 - 0.08, D, 0.08, c));
    AppendGraph(g, DravikNewKnobGraph(W / 2 + 0.08, D, 0.08, c));
    return g;
}

Graph* DravikQ5NewBedHalfFront(double w, double D, double H, double T, uint32_t c)
{
    Graph* g = NewGraph();
    // The outline contrasts with the fill, so the edges stay visible on dark and light frames
    // alike.
    const int32_t k = GetContrastColorIndex(c);
    Path(g, D + T,
         {{0, 0, 0, false},
          {0, 0, H + T, false},
          {w, 0, H + T, false},
          {w, 0, 0, false},
          {0, 0, 0, false}},
         c, -1, k);
    // The inset panel lies a tenth of a board in front of the face, so the two do not share a
    // plane, and leaves a border of 0.06 all round.
    Path(g, D + 1.1 * T,
         {{0.06, 0, 0.06, true},
          {0.06, 0, H + T - 0.06, false},
          {w - 0.06, 0, H + T - 0.06, false},
          {w - 0.06, 0, 0.06, false},
          {0.06, 0, 0.06, false}},
         0, kPostIndex, k);
    // The side edge at x = 0 and the top edge at z = 0 as one path. It runs round both strips and
    // then steps to (0, T, 0) and back, which draws the line where they meet.
    Path(g, D,
         {{0, 0, 0, false},
          {0, 0, H + T, false},
          {0, T, H + T, false},
          {0, T, 0, false},
          {w, T, 0, false},
          {w, 0, 0, false},
          {0, 0, 0, false},
          {0, T, 0, false},
          {0, 0, 0, false}},
         c, -1, k);
    return g;
}

// The second graph of the cabinet: the body in the pick colour without shelves, plus doors for the
// types listed. Both leaves take the same IsOpenL value.
Graph* DravikQ5NewBedCabinetDoorGraph(Snapper* obj, double W, double D, double H, int32_t type)
{
    Graph* g = NewGraph();
    const rgb pick = GetIndexColor(kPickIndex);
    const int32_t open = Int(obj, &DravikProp::IsOpenL);
    AppendGraph(g, DravikNewCabinetBodyGraph(0, 0, 0, W, D, H, t, 1, 0, 0, 0, 0,
                                             MakeRgbKind(RgbKindDefault), pick,
                                             MakeRgbKind(RgbKindDefault)));
    Graph* doors = nullptr;
    switch (type) {
    case 1:
    case 2:
    case 17:
        doors = DravikNewDoubleGlassDoorGraph(W, H, 0, D, 0, t, type, open, open, pick);
        break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 15:
    case 16:
        doors = DravikNewDoubleDoorGraph(W, H, 0, D, 0, t, type, open, open, 0, pick);
        break;
    case 13:
        doors = DravikNewSlidingGlassDoorsGraph(W, H, 0, D, 0, t, type, open, open, pick);
        break;
    // Types 8 and 9, the ones this cabinet passes, end here and leave doors null.
    default:
        break;
    }
    if (doors) AppendGraph(g, doors);
    return g;
}

Graph* DravikQ5NewBedFootprint(Snapper* obj)
{
    // Null both for a missing object and for a bed that is in; callers rely on it to clear the
    // footprint.
    if (!obj || !Int(obj, &DravikProp::IsOpenL)) return nullptr;
    const double W = Real(obj, &zcs::width), D = Real(obj, &zcs::depth);
    // Backward puts the bed behind the section: with D = 0.383 it starts at 0.383 - 2.1 = -1.717
    // instead of 0, before the plan offset is added.
    const double y0 =
        (Int(obj, &DravikProp::Backward) ? D - kBedLength : 0) + DravikQ5PlanOffset(obj);
    Graph* g = NewGraph();
    Graph* sub = AddSubGraphScaled(g, 0, y0, 0, 1, &gd::None);
    // The outline is 0.024 smaller than the bed both ways, so W = 1.019 gives 0.995 by 2.076. It
    // is centred on x = 0, not started there.
    const double w = W - 0.024, l = kBedLength - 0.024, r = 0.03;
    Graph* path = AddGPath(sub, 0, 0, 1, &gd::GPath2);
    SetGraphFillColorIndex(path, kMattressIndex);
    // Draws from the current point to the one given, so the calls must follow the outline in
    // order. The attributes are reset each time so that none carries over from an earlier arc, and
    // the sign of the radius sets the side the corner bulges to.
    auto arc = [&](double x, double y) {
        ResetGPathAttr();
        PutGPathAttrEndPoint(x, y);
        PutGPathAttrRadius(-r);
        AddGPathArc(path);
    };
    GPathMoveToXY(path, -w / 2 + r, 0);
    arc(-w / 2, r);
    GPathLineToXY(path, -w / 2, l - r);
    arc(-w / 2 + r, l);
    GPathLineToXY(path, w / 2 - r, l);
    arc(w / 2, l - r);
    GPathLineToXY(path, w / 2, r);
    arc(w / 2 - r, 0);
    // Closing the path supplies the last straight edge, along y = 0.
    EndGPath(path, 1);
    return g;
}

Snap* DravikQ5MakeBedSnaps(Snap* list, Snapper* obj, double w, double d, double h)
{
    // The snaps lie on the centre line of the left gable, half its thickness outside the cabinet's
    // own x = 0.
    const double x = -kQ5CabinetGable / 2, z = kQ5CabinetHang;
    const double diff = DravikQ5VertAccSnapDiff(obj);
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    // In a reshape the calls below go over the existing list, so they must make the same three
    // snaps in the same order as the first time.
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    Snap* left = NewSnap(kPkg, klass, nullptr, DravikQ5Projected(x, 0, z), kPi / 2,
                         &DravikSnap::Q5ShelfLineV, &zn::left);
    // Only the 0.383 deep cabinet also fits the second line type.
    if (Same(d, 0.383)) AddSnapType1(left, &DravikSnap::Q5ShelfLineV2);
    PutSnapZGroup(left, &zg::left);
    PutSnapShowSymbol(left, 1);
    PutSnapDrawPos(left, DravikQ5Projected(w / 2, d, h));
    // Two helpers, one diff to each side of the left snap. They are inactive and cannot be
    // dragged, and they sit in the lineCheck group, apart from the snap the cabinet hangs by.
    Snap* left2 = NewSnap(kPkg, klass, left, DravikQ5Projected(x, -diff, z), kPi / 2,
                          &DravikSnap::Q5ShelfLineV, &zn::left2);
    Snap* none = NewSnap(kPkg, klass, left2, DravikQ5Projected(x, diff, z), kPi / 2,
                         &DravikSnap::Q5ShelfLineV2, &zn::none);
    for (Snap* s : {left2, none}) {
        PutSnapZGroup(s, &DravikZgroup::lineCheck);
        PutSnapActive(s, 0);
        PutSnapNoDrag(s, 1);
    }
    DravikQ5RestProjection();
    return list ? list : left;
}

// Graphs and snaps are both made from the current sizes and the bound box is dropped last, since
// either may have changed its extent. The snaps are reshaped in place, so the returned list is not
// needed.
void DravikQ5ReshapeBedCabinet(Snapper* obj)
{
    if (!obj) return;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    PutObjGraphs(obj, DravikQ5NewBedCabinetGraph(obj, w, d, h),
                 DravikQ5NewBedCabinetDoorGraph(obj, w, d, h, Int(obj, &StdCommonProp::DoorType)));
    DravikQ5MakeBedSnaps(obj->snap, obj, w, d, h);
    InvalidateBoundBox(obj);
}

// A drag step goes through here twice. The outer call starts the first pass and returns 0; the
// nested call, seen by gDrag.second, looks for a place and snaps.
int32_t DravikQ5BedDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = DravikQ5PlacementLine(obj, p, placement);
    if (!line) return 0;
    if (!gDrag.second) {
        // The flag is held only inside the nested step, also when that unwinds; an unwind that
        // reaches the recovery point puts every drag back to its first pass.
        ZrAddRecoveryListener(&ResetAtRecovery);
        DravikQ5FirstPass(obj, &gDrag, p, line);
        return 0;
    }
    PointValue at {};
    switch (DravikQ5BedPlace(obj, line, &at)) {
    // A blocked line refuses the cabinet at the current point; any other refusal sends it to the
    // point saved in the drag state.
    case kBedRefusedHere:
        DravikQ5Refuse(obj, p);
        return 0;
    case kBedRefused:
        DravikQ5Refuse(obj, gDrag.saved);
        return 0;
    default:
        break;
    }
    // The cabinet snaps to the place found on the line, which can differ from the pointer's p.
    return SnapToAttach(obj, placement->snap, line, placement->angle, at);
}

int32_t DravikQ5BedPlace(Snapper* obj, Attach* line, PointValue* place)
{
    Snapper* main = line ? DravikGetRef0(line->obj) : nullptr;
    if (!obj || !main) return kBedRefused;
    const LineValue l = GetAttachLineGlobal(line);
    const double h = Real(obj, &zcs::height);
    // The place sought is the cabinet's top, with y growing downwards. The two numbers equal
    // kQ5RungStep and kQ5FirstRung, so the bottom hangs 0.2215 above the line's start; at h =
    // 1.072 the top is 1.2935 above it.
    const PointValue wanted = MakePoint(l.p1.x, l.p1.y - 0.183 - 0.0385 - h);
    PointValue at = wanted;
    int32_t blocked = 0;
    InvalidateUpDown(line->obj, GetAttachName(line));
    FindFreeAttachPos(obj, line, wanted, &DravikQ5IsVerticalAcc, nullptr, 4, 0, &blocked, &at);
    // No free place at all is told apart from the refusals below, because the caller handles the
    // two differently.
    if (blocked) return kBedRefusedHere;
    Attach* found = nullptr;
    // A place the search pushed up from the start would leave the bed's feet off the floor.
    const bool raised = at.y < wanted.y || Same(at.y, wanted.y);
    // Besides the height test, the section must have wheel type 1, a vertical line of the same
    // reference at the place found, at least the cabinet's depth, and a width exactly 0.021
    // greater: 1.019 needs 1.04.
    if (raised || Int(main, &DravikProp::WheelType) != 1 ||
        !DravikQ5FindVertLine(line->obj, at, &found) || !found || found->obj != line->obj ||
        !Same(Real(obj, &zcs::width) + kGap, Real(main, &zcs::width)) ||
        Real(main, &zcs::depth) < Real(obj, &zcs::depth) - kSame)
        return kBedRefused;
    // Written on success alone, so a caller's value survives a refusal; null is accepted by
    // callers that want just the answer.
    if (place) *place = at;
    return kBedTakes;
}

// Lets other code read the pass while the drag state stays private here.
int32_t DravikQ5BedSecondPass() { return gDrag.second; }

void DravikQ5BedClick(Snapper* obj, PointValue p)
{
    if (!obj) return;
    // The state flips before the parent's click runs, so that already sees the new one; the
    // footprint follows last.
    PutProp(obj, &DravikProp::IsOpenL, Int(obj, &DravikProp::IsOpenL) ? 0 : 1);
    if (auto click = Cabinet<void (*)(Snapper*, PointValue)>(kStdClick2)) click(obj, p);
    UpdateFootprint(obj);
}

void DravikQ5BedMenu(Snapper* obj, pseq* items, PointValue)
{
    if (!obj || !items) return;
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    // The item carries a check mark while Backward is set.
    AppendPSeq(items, ZrNewMenuItem(nullptr, "BackwardMenuItem", GetRs(kPkg, "BackwardMenuItem"),
                                    "", "", 1, Int(obj, &DravikProp::Backward) ? 1 : 0, 0,
                                    &ToggleBackward, nullptr));
    // The item is named after what it will do, so a bed that is out offers to close.
    const char* name = Int(obj, &DravikProp::IsOpenL) ? "CloseDoorMenuItem" : "OpenDoorMenuItem";
    AppendPSeq(items, ZrNewMenuItem(nullptr, name, GetRs(kTexts, name), "", "", 1, 0, 0,
                                    &DravikQ5ToggleBed, nullptr));
}

void DravikQ5ToggleBed()
{
    // The same flip as the double click, but started from the selection, which may be a shelf in
    // the cabinet. There is no click to hand to the parent, so the cabinet is rebuilt directly.
    Snapper* obj = Selected(true);
    if (!obj || !IsFullyAlive(obj)) return;
    PutProp(obj, &DravikProp::IsOpenL, Int(obj, &DravikProp::IsOpenL) ? 0 : 1);
    UpdateFootprint(obj);
    DravikQ5RebuildInPlace(obj);
}
