// The compact series' cabinets: the base class that hangs them in a bay, the bath cabinets with
// their glass doors and first-drop shelves, and the metal chest.
#include "dravik/tiskel/cabinet.h"

#include <cmath>
#include <cstdio>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/cabinet.h"
#include "dravik/main/geometry/handle.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/cabinets/cabgraph.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/cabinets/shelf.h"
#include "dravik/q5/cabinets/tiskelbuild.h"
#include "dravik/q5/class/snapper/cabinet.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/common.h"
#include "dravik/tiskel/choices.h"
#include "dravik/tiskel/shelves.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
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
#include "kernel/core/ui/select.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

// Registers the snapper classes for cabinets that hang between two uprights, and supplies their
// placement, drawing, snaps, menus, article keys and 3D bodies. The base class derives from
// VerticalAcc; the one-door bath cabinet and the chest derive from the base, the double-door from
// the one-door, and the wash cabinet from the double-door. Parents are looked up by name, so the
// init functions must run in that order. Placement takes two rounds that share gDrag. The reshape
// functions rebuild graphs, snaps and attaches from the width, depth and height properties, and
// the class definitions call the same builders with a null object.
ZR_SOURCE_NAME("dravik/tiskel/cabinet");

namespace {

constexpr const char kPkg[] = "DravikTiskel";
constexpr const char kBase[] = "TiskelCabinetClass";
constexpr double kPi = 3.141592653589793;
// Sizes are sums of decimal fractions, such as 0.46 - 0.021 + 0.021, which need not compare equal
// in doubles, so comparisons allow this much slack.
constexpr double kSame = 1e-10;
// The upright's width, the hanging height below the snap and the series' shallow depth.
constexpr double kUpright = 0.021, kHang = 0.024, kShallow = 0.187, kDeep = 0.367;
constexpr double kBoard = kQ5CabinetBoard;
constexpr double kSnapDistance = 2.0;

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
// The otherwise value stands in only for a null object, as when a class graph is built. With an
// object the property's own value is returned, whatever it is.
int32_t Int(const Snapper* obj, EnumSym symbol, int32_t otherwise = 0)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : otherwise;
}
const DravikColor* Colour(const Snapper* obj, EnumSym symbol)
{
    return obj ? reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol)) : nullptr;
}
PointValue P(double x, double y, double z) { return DravikQ5Projected(x, y, z); }

// Fetches a slot's function from the named class, so that an override can run the inherited
// behaviour. It goes to the base class by name and not to the object's direct parent: the
// double-door classes inherit Enter and Drop, and starting from their direct parent would reach
// the same function again. Callers test the result for null.
template <class Fn> Fn Base(int32_t slot) { return ClassSlot<Fn>(kPkg, kBase, slot); }
template <class Fn> Fn Acc(int32_t slot) { return ClassSlot<Fn>(kPkg, "VerticalAcc", slot); }

// ---- TiskelCabinetClass ----

// The two rounds' state; the series' drag start and end, and an unwind's recovery, reset it.
Q5DragState gDrag {};

void GiveUp(Snapper* obj) { DravikQ5Refuse(obj, gDrag.saved); }
void Refuse(Snapper* obj, PointValue p)
{
    DravikQ5Refuse(obj, p);
    DravikQ5Refuse(obj, p);
}

// A deep cabinet also fills the inner gable line: nothing hung there may reach into the height
// it takes at the shifted place.
bool InnerLineFree(Snapper* obj, Attach* line, PointValue q)
{
    Snapper* owner = line->obj;
    Attach* inner = FindAttach(owner, &DravikZname::LeftVert2);
    // Without an inner line in this bay there is nothing to collide with.
    if (!inner) return true;
    // q lies on the line being snapped to. The difference between the two lines' first points
    // carries its height over to the inner line: with a.y 0.1 above b.y, a q.y of 1.0 becomes 1.1.
    const PointValue a = GetAttachLineData(inner).p1, b = GetAttachLineData(line).p1;
    const double y = q.y + (a.y - b.y);
    const double top = y + Real(obj, &zcs::UpThick), bottom = y - Real(obj, &zcs::DownThick);
    bool free = true;
    InvalidateUpDown(owner, &DravikZname::LeftVert2);
    ForEachLineItem(owner, &DravikZname::LeftVert2, &DravikTiskelIsTiskelVerticalAcc, false,
                    [&](Snapper* item) {
                        // The cabinet itself may already hang on the line and must not block its
                        // own move.
                        if (item == obj || !FindSnap(item, &zn::left)) return;
                        const double at = GetSnapGlobalPos(item, &zn::left).y;
                        const double up = at + Real(item, &zcs::UpThick),
                                     down = at - Real(item, &zcs::DownThick);
                        // Ranges that merely touch do not collide. A cabinet with UpThick 0.001
                        // and DownThick 0.489 at height 1.0 takes 0.511 to 1.001; an item whose
                        // top is at 0.511 is still allowed, one whose top is at 0.512 is not.
                        if (down < top - kSame && up > bottom + kSame) free = false;
                    });
    return free;
}

// Returns 0 for as long as the cabinet is not hung, and otherwise what SnapToAttach returns. The
// steps run from bay to exact place: size against the bay, hinge side, free place on the line,
// opposite gable, and for deep cabinets the inner line.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = DravikQ5PlacementLine(obj, p, placement);
    if (!line) return 0;
    Snapper* owner = line->obj;
    Snapper* main = DravikGetRef0(owner);
    // The first round only hands the cabinet, the drag state and the bay's main object to the
    // series and never snaps. All the checks below belong to the second round.
    if (!gDrag.second) {
        DravikTiskelFirstRound(obj, &gDrag, p, main);
        return 0;
    }
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    // Without a main object there are no bay sizes to compare with, so that case is given up
    // together with a wrong size. GiveUp refuses at the point saved in gDrag, Refuse at the
    // current point p.
    if (!main || !TiskelCabinetFitsBay(w, d, Real(main, &zcs::width), Real(main, &zcs::depth))) {
        GiveUp(obj);
        return 0;
    }
    PointValue q = placement->point;
    // A cabinet without the IsLeft property skips the choice of side. The side follows from where
    // the saved drag point lies relative to the new place, and the cabinet is redrawn only when
    // the value changes.
    if (HasProp(obj, &zp::IsLeft)) {
        const int32_t side =
            TiskelDoorSideFor(w, q, gDrag.saved, GetObjRot(owner) + placement->angle);
        if (side != Int(obj, &zp::IsLeft)) {
            PutProp(obj, &zp::IsLeft, side);
            AnimateReshaped(obj);
            ReshapeObj(obj);
        }
    }
    // q goes in by address and may come back moved, so the gable search, the inner line test and
    // the final snap must come after this call and use the new q.
    if (!DravikQ5FreePlaceOnLine(obj, line, &DravikTiskelIsTiskelVerticalAcc,
                                 &DravikTiskelAcceptAccessoryPos, &q)) {
        Refuse(obj, p);
        return 0;
    }
    Attach* gable = nullptr;
    if (!DravikQ5FindVertLine(owner, q, &gable) || !gable) {
        GiveUp(obj);
        return 0;
    }
    // Only a depth of 0.367, here the wash cabinet's, needs the inner line; the shallow ones of
    // 0.187 skip the test.
    if (std::fabs(d - kDeep) < kSame && !InnerLineFree(obj, line, q)) {
        Refuse(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Acc<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    if (other && DravikIs25D(other)) {
        ReshapeObj(obj);
        CallObjSlot(other, kStdUpdateStateChange);
    }
    // Drops the connections of the group that TiskelCabinetSnaps gives to left2 and none, so those
    // two snaps do not keep the cabinet tied to anything after it is connected.
    RemoveConnectsByGroup(obj, &DravikZgroup::lineCheck);
}

// The upright hears of the change first (it numbers the drawing order again), then the cabinet
// is drawn anew.
void Refresh(Snapper* obj)
{
    if (!obj) return;
    if (Snapper* carrier = GetSnapNameConnect(obj, &zn::left))
        CallObjSlot(carrier, kStdUpdateStateChange);
    DravikQ5RebuildInPlace(obj);
}

void Click2(Snapper* obj, PointValue) { Refresh(obj); }

// The menu's doors act on the selected cabinet, or on the one that holds a selected shelf.
void ToggleSelected(EnumSym door)
{
    Snapper* obj = GetSelectObj();
    if (obj && DravikIsCabShelf(obj)) obj = GetSnapNameConnect(obj, &zn::center);
    if (!obj || !DravikTiskelIsCabinet(obj)) return;
    // Any nonzero value counts as open and becomes 0; 0 becomes 1. The property must change before
    // Refresh, which draws the doors from it.
    PutProp(obj, door, Int(obj, door) ? 0 : 1);
    Refresh(obj);
}

double StandOn3Dz(Snapper* obj, PointValue p)
{
    auto parent = Acc<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
    // The cabinet's origin lies 0.024 below its snap, so the inherited height is lowered by that
    // much. With no inherited function the result is -0.024.
    return (parent ? parent(obj, p) : 0) - kHang;
}

void GetRef3DPos(Snapper* obj, Attach* asking, double* x, double* y, double* z)
{
    if (auto parent = Acc<void (*)(Snapper*, Attach*, double*, double*, double*)>(kStdGetRef3DPos))
        parent(obj, asking, x, y, z);
    // Only a request from the centre line, where shelves attach, is shifted: half the width less a
    // board, plus a small gap, in x, and half the depth back in y. z stays as the parent set it.
    if (!asking || !x || !y || GetAttachName(asking) != &zn::center) return;
    *x += Real(obj, &zcs::width) / 2 - kBoard + 0.0015;
    *y -= Real(obj, &zcs::depth) / 2;
}

void BaseMenu(Snapper* obj, pseq* items, PointValue) { DravikQ5CabinetMenu(obj, items); }

// ---- The bath cabinets ----

// The double-door class and the wash cabinet on it have two; the one-door class one.
bool TwoDoors(const Snapper* obj)
{
    // Asked at run time because the double-door classes inherit Body3D from the one-door class and
    // share it. A null object or an unregistered class counts as one door.
    ClassRecord* two = obj ? GetClass(kPkg, "BathCabinetGlassDDoor") : nullptr;
    return two && IsInstanceOf(two, obj);
}

// Rebuilds everything that depends on the size or the doors: drawing, pick outline, snaps and
// attaches. The snap and attach lists are passed in and reshaped in place, so existing connections
// keep their list. The bounding box is invalidated last, once all the parts are new.
void Reshape(Snapper* obj, bool two)
{
    if (!obj) return;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const int32_t type = Int(obj, &StdCommonProp::DoorType);
    Graph* second = two ? TiskelNewDoorCabinetPickGraph(nullptr, obj, w, d, h, type)
                        : DravikQ5NewOneDoorOutline(nullptr, obj, w, d, h, type);
    Graph* graph = two ? TiskelNewBathDoubleDoorGraph(nullptr, obj, w, d, h, type)
                       : TiskelNewBathCabinetGraph(nullptr, obj, w, d, h, type);
    PutObjGraphs(obj, graph, second);
    TiskelCabinetSnaps(GetObjSnaps(obj), obj, w, d, h);
    if (two)
        DravikQ5MakeCabinetAttaches(GetObjAttaches(obj), obj, w, d, h, type);
    else
        TiskelBathCabinetAttaches(GetObjAttaches(obj), obj, w, d, h, type);
    InvalidateBoundBox(obj);
}

void ReshapeOne(Snapper* obj) { Reshape(obj, false); }
void ReshapeTwo(Snapper* obj) { Reshape(obj, true); }

void Enter(Snapper* obj, PointValue p)
{
    // The glass colour is set before the inherited enter runs, so that whatever that draws can
    // already use it.
    DravikTiskelPutGlassDoorColor(obj);
    if (auto parent = Base<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
}

void Drop(Snapper* obj, PointValue p)
{
    // The cabinet has to be placed by the inherited drop before shelves are put into it.
    if (auto parent = Base<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    DravikQ5InsertFirstDropShelves(obj, 0);
}

Graph* ToolboxShape(Snapper* obj)
{
    DravikTiskelPutChromeFrame(obj);
    ReshapeObj(obj);
    // The scale of 2 goes on a copy, which leaves the object's own graph at its normal size.
    return PutGraphScale(CopyGraph(GetObjGraph(obj)), 2);
}

void ClickDoor(Snapper* obj, PointValue p, bool two)
{
    if (!obj) return;
    // The door state changes first; the base class's double click then rebuilds the cabinet and so
    // shows the new state.
    DravikQ5ToggleDoorAt(obj, p, two ? 1 : 0);
    if (auto parent = Base<void (*)(Snapper*, PointValue)>(kStdClick2)) parent(obj, p);
}
void ClickOne(Snapper* obj, PointValue p) { ClickDoor(obj, p, false); }
void ClickTwo(Snapper* obj, PointValue p) { ClickDoor(obj, p, true); }

void MenuOne(Snapper* obj, pseq* items, PointValue p)
{
    BaseMenu(obj, items, p);
    // The two callbacks take no arguments, so they find their cabinet through the selection when
    // the menu item is chosen.
    DravikQ5DoorMenuItems(obj, items, p, 0, &TiskelToggleDoorLeft, &TiskelToggleDoorRight);
}
void MenuTwo(Snapper* obj, pseq* items, PointValue p)
{
    BaseMenu(obj, items, p);
    DravikQ5DoorMenuItems(obj, items, p, 1, &TiskelToggleDoorLeft, &TiskelToggleDoorRight);
}

// The key is built from the colours of obj, while the article is looked up for the listed object
// when there is one.
void Article(Snapper* obj, Snapper* listed, ItemList* list, const char* sizeKey)
{
    char key[256];
    TiskelBathCabinetKey(obj, sizeKey, key, sizeof key);
    DravikLookupItemArticle(listed ? listed : obj, key, 1, list);
}
void PartsOne(Snapper* obj, Snapper* listed, ItemList* list)
{
    Article(obj, listed, list, "BathCabinetGD46x34x19");
}
void PartsTwo(Snapper* obj, Snapper* listed, ItemList* list)
{
    Article(obj, listed, list, "BathCabinetGD63x17x19");
}
void PartsWash(Snapper* obj, Snapper* listed, ItemList* list)
{
    Article(obj, listed, list, "BathWashCabinetGD63x48x36");
}

intptr_t Body3D(Snapper* obj, int32_t quality)
{
    std::vector<Q5Block3D> carcass, doors;
    DravikQ5DoorCabinetBlocks(obj, TwoDoors(obj), &carcass, &doors);
    // With no carcass blocks there is no body, and 0 is returned before any colours are read.
    if (carcass.empty()) return 0;
    return DravikQ5PlacedCabinetBody3D(
        obj,
        {{carcass, DravikGetColorName(Colour(obj, &DravikProp::FrameColor))},
         {doors, DravikGetColorName(Colour(obj, &DravikProp::DravikColor))}},
        quality);
}

// One row describes one class. DefineBath turns the nominal width and height into the real ones.
struct BathRow {
    const char* name;
    const char* parent;
    double width, depth, height;  // the nominal sizes
    int32_t doorType;
    int32_t shelves, glassShelves;
    bool two;
};

SnapperClass* DefineBath(const BathRow& r)
{
    // The parent class must already be registered under this name.
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, r.parent));
    SnapperClass* klass = NewSnapperClass(kPkg, r.name, parent, nullptr, nullptr);
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, r.two ? &ReshapeTwo : &ReshapeOne);
    SetStdSlot(klass, kStdClick2, r.two ? &ClickTwo : &ClickOne);
    SetStdSlot(klass, kStdGetContextMenu, r.two ? &MenuTwo : &MenuOne);
    // The depth alone marks the wash cabinet here, and it is tested before the door count, since
    // that class has two doors as well and would otherwise get the double-door article.
    const bool wash = std::fabs(r.depth - kDeep) < kSame;
    SetStdSlot(klass, kSlotGetRefParts, wash ? &PartsWash : r.two ? &PartsTwo : &PartsOne);
    // The double-door classes descend from the one-door class and inherit these slots, so they are
    // set once.
    if (!r.two) {
        SetStdSlot(klass, kStdEnter, &Enter);
        SetStdSlot(klass, kStdDrop, &Drop);
        SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
        SetStdSlot(klass, kSlotUpdateStackLayer2, &DravikQ5CabinetStackLayers);
        SetStdSlot(klass, kSlotGet3D, &Body3D);
    }
    DravikColor* glass = DravikNewStdColor("FiguredGlass");
    DravikColor* chrome = DravikNewStdColor("Chrome");
    // An upright's width goes off the nominal width and the hanging height is added to the nominal
    // height: 0.46 by 0.31 becomes 0.439 by 0.334. TiskelCabinetFitsBay adds the upright back, so
    // both must use kUpright.
    const double w = r.width - kUpright, d = r.depth, h = r.height + kHang;
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, d);
    PutRealProp(klass, &zcs::height, h);
    PutRealProp(klass, &zcs::UpThick, 0.001);
    // The cabinet hangs down from its snap: it takes its full height below and only 0.001 above.
    // InnerLineFree reads these two values as the occupied range.
    PutRealProp(klass, &zcs::DownThick, h);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutProp(klass, &zcs::HasFront, 1);
    PutRealProp(klass, &zcs::FrontUpThick, 0.001);
    PutRealProp(klass, &zcs::FrontDownThick, h - 0.025);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &StdCommonProp::DoorType, r.doorType);
    PutProp(klass, &DravikProp::IsOpenL, 0);
    PutProp(klass, &DravikProp::IsOpenR, 0);
    PutProp(klass, &DravikProp::NoOfShelves, r.shelves);
    PutProp(klass, &DravikProp::HasGlasShelves, r.glassShelves);
    PutStructProp(klass, &DravikProp::DravikColor, reinterpret_cast<intptr_t>(glass));
    PutStructProp(klass, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(chrome));
    if (!r.two) PutProp(klass, &zp::IsLeft, 1);
    // The class graphs are built without an object, so they show the defaults of the builders: a
    // beech frame and closed doors.
    if (r.two)
        PutClassGraphs(klass, TiskelNewBathDoubleDoorGraph(nullptr, nullptr, w, d, h, r.doorType),
                       TiskelNewDoorCabinetPickGraph(nullptr, nullptr, w, d, h, r.doorType));
    else
        PutClassGraphs(klass, TiskelNewBathCabinetGraph(nullptr, nullptr, w, d, h, r.doorType),
                       DravikQ5NewOneDoorOutline(nullptr, nullptr, w, d, h, r.doorType));
    Snap* snaps = TiskelCabinetSnaps(nullptr, nullptr, w, d, h);
    Attach* attaches = r.two ? DravikQ5MakeCabinetAttaches(nullptr, nullptr, w, d, h, r.doorType)
                             : TiskelBathCabinetAttaches(nullptr, nullptr, w, d, h, r.doorType);
    PutClassSnaps(klass, snaps, kSnapDistance, attaches);
    DravikDeleteColor(&glass);
    DravikDeleteColor(&chrome);
    return klass;
}

// ---- The metal chest ----

void ReshapeChest(Snapper* obj)
{
    if (!obj) return;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    Graph* graph = NewGraph();
    // The chest's graph goes inside a root of its own, as it does in the class definition.
    AppendGraph(graph, TiskelMetalChestFrontGraph(obj, w, d, h));
    PutObjGraphs(obj, graph, DravikQ5NewOutlineGraph(w, d, h));
    TiskelCabinetSnaps(GetObjSnaps(obj), obj, w, d, h);
    TiskelMetalChestAttaches(GetObjAttaches(obj), obj, w, d, h);
    InvalidateBoundBox(obj);
}

Graph* ChestToolboxShape(Snapper* obj)
{
    DravikTiskelPutChromeFrame(obj);
    // The fronts are drawn in DravikColor, so the frame's colour is copied there to make the
    // toolbox picture one colour. This must come before the graph is built.
    if (const DravikColor* frame = Colour(obj, &DravikProp::FrameColor)) {
        DravikColor* copy = DravikCopyColor(frame);
        PutStructProp(obj, &DravikProp::DravikColor, reinterpret_cast<intptr_t>(copy));
        DravikDeleteColor(&copy);
    }
    return PutGraphScale(TiskelMetalChestFrontGraph(obj, Real(obj, &zcs::width),
                                                    Real(obj, &zcs::depth),
                                                    Real(obj, &zcs::height)),
                         2);
}

int32_t ChestActive(Snapper*, void*) { return 1; }

void ChestEnter(Snapper* obj, PointValue p)
{
    DravikTiskelPutChromeFrame(obj);
    if (auto parent = Base<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    // The new frame colour shows only once the graph is rebuilt, so the reshape comes last.
    ReshapeObj(obj);
}

void ChestParts(Snapper* obj, Snapper* listed, ItemList* list)
{
    char key[256];
    // The key ends in the name of the frame colour alone: a colour named Chrome gives "Tiskel
    // MetalChestChrome".
    std::snprintf(key, sizeof key, "Tiskel MetalChest%s",
                  DravikGetColorName(Colour(obj, &DravikProp::FrameColor)));
    DravikLookupItemArticle(listed ? listed : obj, key, 1, list);
}

rgb ChromeOr(const Snapper* obj, EnumSym symbol)
{
    // The order of the tests matters: a null object has no colour property to read, and a chest
    // being animated takes the palette colour whatever its own colour is.
    if (!obj) return DravikGetStdColorRgb("Chrome");
    if (IsAnimating(obj)) return GetIndexColor(30);
    return DravikGetColorRgb(Colour(obj, symbol));
}

}  // namespace

// ---- Operations ----

void TiskelToggleDoorLeft() { ToggleSelected(&DravikProp::IsOpenL); }
void TiskelToggleDoorRight() { ToggleSelected(&DravikProp::IsOpenR); }

// The width must match exactly, within kSame, but the depth may be smaller. A cabinet 0.439 wide
// needs a bay of 0.46; one 0.187 deep also fits a bay 0.367 deep, but not the other way round.
bool TiskelCabinetFitsBay(double w, double d, double bayWidth, double bayDepth)
{
    return std::fabs(w + kUpright - bayWidth) < kSame && d - bayDepth < kSame;
}

// Returns 1 when the direction between a reference point and the pointer, with the turn taken off,
// lies strictly between 0 and pi, and otherwise 0. The reference point lies width / sqrt(2) along
// x from the place, about 0.310 for a width of 0.439.
int32_t TiskelDoorSideFor(double width, PointValue place, PointValue pointer, double turn)
{
    const PointValue t = MakePoint(width / std::sqrt(2.0) + place.x, place.y);
    double a = GetPointAngle(t, pointer) - turn;
    // Brings the angle into the range from 0 up to 2 pi. Adding 8 pi first keeps fmod's argument
    // positive for angles down to -8 pi: -pi/2 becomes 3 pi/2, which gives side 0.
    if (a < 0 || a >= 2 * kPi) a = std::fmod(a + 8 * kPi, 2 * kPi);
    return a > 0 && a < kPi ? 1 : 0;
}

// Writes the size key, the frame colour and the glass colour one after another without separators,
// as the article lookup expects one string. Missing names count as empty, a key too long for the
// buffer is cut and still terminated, and a null or empty buffer is left alone.
void TiskelBathCabinetKey(const Snapper* cabinet, const char* sizeKey, char* key, int32_t size)
{
    if (!key || size <= 0) return;
    const char* frame = DravikGetColorName(Colour(cabinet, &DravikProp::FrameColor));
    const char* glass = DravikGetColorName(Colour(cabinet, &DravikProp::DravikColor));
    std::snprintf(key, static_cast<size_t>(size), "Tiskel %s%s%s", sizeKey ? sizeKey : "",
                  frame ? frame : "", glass ? glass : "");
}

// True for the base class and for everything derived from it, the chest included. Null gives 0.
int32_t DravikTiskelIsCabinet(const Snapper* obj)
{
    ClassRecord* klass = obj ? GetClass(kPkg, kBase) : nullptr;
    return klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

// Compares the class itself, so an object of a derived class does not count, unlike in
// DravikTiskelIsCabinet.
int32_t IsBathWashCabinet(const Snapper* obj)
{
    return obj && obj->klass && ObjClass(obj) == GetClass(kPkg, "BathWashCabinet") ? 1 : 0;
}

// Builds a new chain when list is null; otherwise it runs the same calls as a reshape of that list
// and returns it. Keep the number and order of the snaps the same for both uses.
Snap* TiskelCabinetSnaps(Snap* list, Snapper*, double w, double d, double h)
{
    auto* basic = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    // The snap sits in the middle of the upright, half its width outside the cabinet, and 0.024
    // up.
    Snap* left = NewSnap(kPkg, basic, nullptr, P(-kUpright / 2, 0, kHang), kPi / 2,
                         &DravikSnap::TiskelShelfLineV, &zn::left);
    PutSnapZGroup(left, &zg::left);
    PutSnapShowSymbol(left, 1);
    PutSnapDrawPos(left, P(w / 2, d, h));
    // Only the shallow cabinets may also hang on this second type of line.
    if (std::fabs(d - kShallow) < kSame) AddSnapType1(left, &DravikSnap::Q5ShelfLineV2);
    Snap* left2 = NewSnap(kPkg, basic, left, P(-kUpright / 2, -kShallow, kHang), kPi / 2,
                          &DravikSnap::TiskelShelfLineV, &zn::left2);
    Snap* none = NewSnap(kPkg, basic, left2, P(-kUpright / 2, kShallow, kHang), kPi / 2,
                         &DravikSnap::TiskelShelfLineV2, &zn::none);
    // These two sit one shallow depth to either side of the main snap. They are inactive and
    // cannot be dragged by; their group lets Connected remove their connections again.
    for (Snap* s : {left2, none}) {
        PutSnapZGroup(s, &DravikZgroup::lineCheck);
        PutSnapActive(s, 0);
        PutSnapNoDrag(s, 1);
    }
    if (list) BeginSnapReshape(nullptr);
    DravikQ5RestProjection();
    return list ? list : left;
}

// Gives the one-door cabinet a horizontal shelf line at half depth and a vertical centre line from
// top to bottom. As with the snaps, a null list builds a new chain and any other is reshaped and
// returned.
Attach* TiskelBathCabinetAttaches(Attach* list, Snapper*, double w, double d, double h, int32_t)
{
    if (list) BeginAttachReshape(list);
    DravikQ5RestProjection();
    Attach* shelf = AttachLine(nullptr, &DravikZname::ShelfHor, P(0, d / 2, 0), P(w, d / 2, 0),
                               kPi / 2, 0, &DravikSnap::Q5ShelfLineH);
    PutAttachZGroup(shelf, &DravikZgroup::horizontal);
    Attach* center = AttachLine(shelf, &zn::center, P(w / 2, 0, h), P(w / 2, 0, 0), 3 * kPi / 2, 0,
                                &DravikSnap::LineV);
    PutAttachZGroup(center, &zg::center);
    if (list) EndAttachReshape();
    return list ? list : shelf;
}

// Draws the carcass first and the doors after it. A null object gives a beech frame, IsLeft 1 and
// both doors closed.
Graph* TiskelNewCabinetFrontGraph(Snapper* obj, double w, double d, double h, int32_t doorType,
                                  int32_t twoDoors)
{
    Graph* root = NewGraph();
    rgb frame = obj ? DravikGetColorRgb(Colour(obj, &DravikProp::FrameColor))
                    : DravikGetStdColorRgb("Beech");
    const bool flat = doorType == 1 || doorType == 2;
    // Door types 1 and 2 take the object's door colour, other types the frame's, as type 13 does
    // for the double-door cabinet. The choice is made before the next line replaces the frame
    // colour, so during an animation only the carcass changes colour.
    const rgb door = flat && obj ? DravikGetColorRgb(Colour(obj, &DravikProp::DravikColor)) : frame;
    if (obj && IsAnimating(obj)) frame = GetIndexColor(30);
    AppendGraph(root, DravikNewCabinetBodyGraph(0, 0, 0, w, d, h, kBoard, 1, 0, 0, 0, 0, frame,
                                                frame, MakeRgbKind(RgbKindDefault)));
    if (IsBathWashCabinet(obj)) {
        DravikQ5RestProjection();
        // Three lines mark a recess 0.11 wide around the middle, open at the back and three
        // quarters of the depth long. For a width of 0.609 and a depth of 0.367 it runs from
        // 0.2495 to 0.3595 and is about 0.275 deep.
        const double a = w / 2 - 0.055, b = w / 2 + 0.055, e = 3 * d / 4;
        const PointValue ends[][2] = {
            {P(a, 0, 0), P(a, e, 0)}, {P(a, e, 0), P(b, e, 0)}, {P(b, 0, 0), P(b, e, 0)}};
        for (const auto& v : ends) {
            Graph* g = AddGVector(root, v[0].x, v[0].y, v[1].x, v[1].y, &DravikGid::TopSheet);
            if (g && g->kind == kGVector) static_cast<GVector*>(g)->lineType = 2;
        }
    }
    // The main series' door builders take the carcass's height with its top board.
    AppendGraph(root, DravikQ5NewCabinetDoorGraph(
                          w, d, h + kBoard, doorType, twoDoors, Int(obj, &zp::IsLeft, 1),
                          Int(obj, &DravikProp::IsOpenL), Int(obj, &DravikProp::IsOpenR), door));
    return root;
}

Graph* TiskelNewBathCabinetGraph(void*, Snapper* obj, double w, double d, double h,
                                 int32_t doorType)
{
    Graph* root = NewGraph();
    AppendGraph(root, TiskelNewCabinetFrontGraph(obj, w, d, h, doorType, 0));
    return root;
}

Graph* TiskelNewBathDoubleDoorGraph(void*, Snapper* obj, double w, double d, double h,
                                    int32_t doorType)
{
    Graph* root = NewGraph();
    AppendGraph(root, TiskelNewCabinetFrontGraph(obj, w, d, h, doorType, 1));
    return root;
}

Graph* TiskelMetalChestFrontGraph(Snapper* obj, double w, double d, double h)
{
    Graph* root = NewGraph();
    const rgb frame = ChromeOr(obj, &DravikProp::FrameColor),
              fronts = ChromeOr(obj, &DravikProp::DravikColor);
    AppendGraph(root, DravikNewCabinetBodyGraph(0, 0, 0, w, d, h, kBoard, 1, 0, 0, 0, 0,
                                                MakeRgbKind(RgbKindDefault), frame,
                                                MakeRgbKind(RgbKindDefault)));
    // The fronts fill the space between the side boards, hence two boards off the width and one
    // off the height. The values 1, 4 and 0 apply only when there is no object.
    AppendGraph(root,
                DravikNewDrawerFrontsGraph(w - 2 * kBoard, h - kBoard, kBoard, d, kBoard,
                                           Int(obj, &DravikProp::DrawerType, 1),
                                           Int(obj, &DravikProp::NoOfDrawers, 4),
                                           Int(obj, &DravikProp::HasCenterHandle, 0), 0, fronts));
    return root;
}

// ---- The classes ----

void InitTiskelCabinetClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, "VerticalAcc"));
    SnapperClass* klass = NewSnapperClass(kPkg, kBase, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kStdGetContextMenu, &BaseMenu);
    PutClassMultiLayer2(klass, 1);
    PutProp(klass, &DravikProp::Backward, 0);
    // Hands the shared drag state to the series, whose resets keep one drag's second round from
    // carrying over into the next.
    DravikQ5KeepDragState(&gDrag);
    DravikQ5AddCabinetKind(&DravikTiskelIsCabinet);
}

void InitTiskelBathCabinetGlassDoorClass()
{
    DefineBath({"BathCabinetGlassDoor", kBase, 0.46, kShallow, 0.31, 2, 1, 1, false});
}

void InitTiskelBathCabinetGlassDDoorClass()
{
    // Type 13 makes the doors take the frame colour; the cabinet starts without shelves.
    DefineBath(
        {"BathCabinetGlassDDoor", "BathCabinetGlassDoor", 0.63, kShallow, 0.155, 13, 0, 0, true});
}

void InitTiskelBathWashCabinetClass()
{
    if (SnapperClass* klass = DefineBath(
            {"BathWashCabinet", "BathCabinetGlassDDoor", 0.63, kDeep, 0.465, 2, 1, 0, true}))
        PutProp(klass, &zcs::HasFront, 0);
}

void InitTiskelMetalChestClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, kBase));
    SnapperClass* klass = NewSnapperClass(kPkg, "MetalChest", parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &ReshapeChest);
    SetStdSlot(klass, kStdToolboxShape, &ChestToolboxShape);
    // ChestActive always answers 1, so the chest stays selectable in the toolbox.
    SetStdSlot(klass, kStdToolboxSelectActive, &ChestActive);
    SetStdSlot(klass, kStdEnter, &ChestEnter);
    SetStdSlot(klass, kSlotGetRefParts, &ChestParts);
    SetStdSlot(klass, kSlotGet3D, &DravikQ5MetalChestBody3D);
    DravikColor* chrome = DravikNewStdColor("Chrome");
    PutStructProp(klass, &DravikProp::DravikColor, reinterpret_cast<intptr_t>(chrome));
    DravikDeleteColor(&chrome);
    // The same sums as in DefineBath: 0.439 wide and 0.334 high, which hangs in a bay of 0.46.
    const double w = 0.46 - kUpright, d = kShallow, h = 0.31 + kHang;
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, d);
    PutRealProp(klass, &zcs::height, h);
    PutRealProp(klass, &zcs::UpThick, 0.001);
    PutRealProp(klass, &zcs::DownThick, h);
    PutProp(klass, &zcs::HasFront, 1);
    PutRealProp(klass, &zcs::FrontUpThick, 0.001);
    PutRealProp(klass, &zcs::FrontDownThick, h - 0.025);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &DravikProp::IsOpenL, 0);
    PutProp(klass, &DravikProp::IsOpenR, 0);
    PutProp(klass, &DravikProp::NoOfDrawers, 3);
    PutProp(klass, &DravikProp::HasCenterHandle, 1);
    PutProp(klass, &DravikProp::DrawerType, 1);
    Graph* graph = NewGraph();
    AppendGraph(graph, TiskelMetalChestFrontGraph(nullptr, w, d, h));
    PutClassGraphs(klass, graph, DravikQ5NewOutlineGraph(w, d, h));
    PutClassSnaps(klass, TiskelCabinetSnaps(nullptr, nullptr, w, d, h), kSnapDistance,
                  TiskelMetalChestAttaches(nullptr, nullptr, w, d, h));
}
