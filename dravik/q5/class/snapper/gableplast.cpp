// The gable plastic of the series.
#include "dravik/q5/class/snapper/gableplast.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/gables.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/listbuild.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "dravik/q5/init.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Hangs a thin panel on a section's upright line, draws it in 2D and 3D, and lists it with a
// fraction of a pack as its quantity. DoSnap refuses unsuitable lines before it searches for a
// free place; Reshape rebuilds graphs and snaps from the object's current sizes. For the parts
// list, GetRefParts asks GablePlastQuantity, which divides the packs of a room by the panels
// counted there. Those counts sit in the shared gCounts, which is reused within one list-build
// round and refilled for another round or view. RoomWord passes the same count on to the room's
// kept items.
ZR_SOURCE_NAME("dravik/q5/class/snapper/gableplast");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "GablePlast";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
constexpr int32_t kPack = 12;

// Takes a class as well as an object, since both are property holders; a null holder reads as 0.
double Real(const PropertyHolder* obj, EnumSym symbol)
{
    return obj ? GetRealPropOrZero(obj, symbol) : 0;
}

// The counts of one view for one list build: the panels by room, and those hung on nothing,
// which count in every room.
struct Counts {
    View* view = nullptr;
    // Together with view this is the key of the cached counts. Round 0 is never taken as a match.
    uint32_t round = 0;
    // Panels whose main object has no room are counted under the null key.
    std::unordered_map<const Snapper*, int32_t> byRoom;
    int32_t everywhere = 0;
};
// One entry for the whole program: counting another view overwrites the counts held here.
Counts gCounts;

Snapper* RoomOf(const Snapper* obj)
{
    return obj ? reinterpret_cast<Snapper*>(GetPropOrNil(obj, &zp::Room)) : nullptr;
}

// The live main object of what the panel hangs on, or null.
Snapper* PanelMain(Snapper* panel)
{
    // A main object that is not fully alive is treated like none, so its panel goes into the count
    // for everywhere.
    Snapper* main = DravikGetRef0(GetSnapNameConnect(panel, &zn::left));
    return main && IsFullyAlive(main) ? main : nullptr;
}

void Count(View* view, Counts* counts)
{
    // Old numbers are cleared first, so a missing class, view or object list leaves zero counts
    // and not stale ones. The round is not set here; the caller stores it afterwards.
    counts->view = view;
    counts->byRoom.clear();
    counts->everywhere = 0;
    SnapperClass* klass = DravikQ5Class(kName);
    for (ViewEntry* e = klass && view && view->objects ? view->objects->next : nullptr; e;
         e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        // The null tests must come before IsInstanceOf. Panels not yet dropped are left out, so
        // they do not change the shares of the placed ones.
        if (!obj || !obj->klass || !IsInstanceOf(klass, obj) || !IsDropped(obj)) continue;
        if (Snapper* main = PanelMain(obj))
            ++counts->byRoom[RoomOf(main)];
        else
            ++counts->everywhere;
    }
}

int32_t Lookup(const Counts& counts, Snapper* room)
{
    const auto it = counts.byRoom.find(room);
    // With 5 panels in the room and 2 hung on nothing the answer is 7; a room with no entry still
    // gets the 2.
    return (it == counts.byRoom.end() ? 0 : it->second) + counts.everywhere;
}

// The word a room's kept items depend on: the panels counted in the object's room.
uint64_t RoomWord(Snapper* obj)
{
    View* view = GetObjView(obj);
    // One more panel changes the share of all the others in the room: 12 panels carry 1/12 each,
    // 13 carry 2/13. Items kept from before the change would therefore hold wrong quantities.
    return view ? static_cast<uint64_t>(DravikQ5CountGablePlasts(view, RoomOf(obj))) : 0;
}

void Reshape(Snapper* obj)
{
    PutObjGraphs(obj, MakeGablePlastGraph(nullptr, obj), MakeGablePlastGraph(nullptr, obj));
    // The existing snap list is handed over to be reshaped in place, unlike in class setup, where
    // null asks for a new one.
    MakeGablePlastSnaps(obj->snap, obj);
    MakeNoAttaches(obj->attach);
    InvalidateBoundBox(obj);
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = DravikQ5PlacementLine(obj, p, placement);
    if (!line) return 0;
    Snapper* section = DravikGetRef0(line->obj);
    // The refusals run from here to the depth test and come before the free-place search, so an
    // unsuitable line is turned down whatever room it has.
    if (DravikQ5IsWallRefused(section, line, 0)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    // Both left lines count as left; any other line is taken as right when the neighbour on that
    // side is checked.
    const int32_t left = DravikQ5IsLine(line, &DravikZname::LeftVert) ||
                                 DravikQ5IsLine(line, &DravikZname::LeftVert2)
                             ? 1
                             : 0;
    if (section && DravikQ5StandsOnSideNeighbour(section, left)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    Snapper* main = DravikGetRef0(DravikGetGableOwner(line));
    // Compared with a tolerance because the depth is a real number: a gable 0.25 deep is refused,
    // one 0.38 deep goes on to the search.
    if (main && std::fabs(Real(main, &zcs::depth) - 0.25) < kSame) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    PointValue q = placement->point;
    // The search may move q along the line. No position test is given, so the accept filter is the
    // only condition passed in.
    if (!DravikQ5FreePlaceOnLine(obj, line, &IsGablePlastAccept, nullptr, &q)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
    const char* name = colour ? DravikGetColorName(colour) : nullptr;
    char key[kDravikLookupKeySize];
    // The colour name follows without a space, so a colour named MilkGlass gives "Q5
    // GablePlastMilkGlass"; with no colour the key ends after the base name. snprintf returns the
    // length it needed, so n at or above the buffer size means the key was cut.
    const int n = std::snprintf(key, sizeof key, "Q5 GablePlast%s", name ? name : "");
    if (n >= static_cast<int>(sizeof key))
        ZR_ERROR("ERROR", "mysprintf: buffer owerwrite, buf[%d] by %d char",
                 static_cast<int>(sizeof key), n + 1 - static_cast<int>(sizeof key));
    DravikLookupItemArticle(owner ? owner : obj, key, GablePlastQuantity(obj, owner), list);
}

// The panel as a thin slab below its hanging point, across the gable's depth.
intptr_t Get3D(Snapper* obj, int32_t)
{
    // The same 0.0015 is taken off as in MakeGablePlastGraph, so both views agree: height 0.175 is
    // drawn as 0.1735. Change the two together.
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height) - 0.0015;
    // Written as negated comparisons so that a NaN size also gives no body, just as zero or
    // negative sizes do.
    if (!(w > 0) || !(d > 0) || !(h > 0)) return 0;
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
    const char* finish =
        colour && DravikGetColorName(colour) ? DravikGetColorName(colour) : "MilkGlass";
    double rot = 0;
    const Point3Value origin = DravikQ5HungOrigin(obj, &rot);
    return DravikQ5Body3D({{{DravikQ5AxisBlock(-w / 2, 0, -h, w, d, h)}, finish}}, origin, rot);
}

}  // namespace

int32_t IsGablePlast(Snapper* obj) { return DravikQ5IsA(obj, kName); }
int32_t IsGablePlastAccept(Snapper* obj) { return IsGablePlast(obj); }

Graph* MakeGablePlastGraph(void*, const PropertyHolder* holder)
{
    const double w = Real(holder, &zcs::width), d = Real(holder, &zcs::depth),
                 h = Real(holder, &zcs::height) - 0.0015;
    const rgb colour = DravikGetColorRgb(reinterpret_cast<const DravikColor*>(
        holder ? GetPropOrNil(holder, &DravikProp::FrameColor) : 0));
    Graph* graph = NewGraph();
    // The box is centred on the width and reaches from -h up to 0, which puts the hanging point at
    // its top edge. Get3D places its block the same way.
    DravikAddBox(DravikAddGroup(graph, &gd::None), -w / 2, 0, -h, w, d, h, colour,
                 kDravikNoOutline);
    return graph;
}

Snap* MakeGablePlastSnaps(Snap* list, const PropertyHolder* holder)
{
    // With a list given, the snap calls below reshape it and the same list is returned; otherwise
    // the new snap is.
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    const double d = Real(holder, &zcs::depth), h = Real(holder, &zcs::height);
    const double dd = DravikQ5VertAccSnapDiff(holder);
    // The snap sits at half the depth, 0.19 for a panel 0.38 deep. Its point is projected, so the
    // rest projection has to be set before this line.
    Snap* left = DravikQ5LeftLineSnap(0, DravikQ5Projected(0, d / 2, 0));
    AddSnapType1(left, &DravikSnap::Q5ShelfLineVR);
    AddSnapType1(left, &DravikSnap::Q5ShelfLineV2);
    AddSnapType1(left, &DravikSnap::Q5ShelfLineVR2);
    DravikQ5LineCheckSnaps(left, dd, h, h);
    DravikQ5RestProjection();
    return list ? list : left;
}

int32_t DravikQ5IsInSameRoom(Snapper* obj, Snapper* room)
{
    Snapper* main = PanelMain(obj);
    // Answering 1 here matches Count, which adds such a panel to the number for everywhere.
    if (!main) {
        zprintf("IsInSameRoom Error! no Ref0 obj = %p %s\n", static_cast<void*>(obj),
                obj && obj->klass ? ObjClass(obj)->name : "");
        return 1;
    }
    return RoomOf(main) == room ? 1 : 0;
}

int32_t DravikQ5CountGablePlasts(View* view, Snapper* room)
{
    const uint32_t round = DravikListBuildRound();
    // Each listed panel asks for this number, so without the cache a list of n panels would walk
    // the whole view n times. In round 0 the count is made afresh at each call. Panels added or
    // removed within one round are not noticed until the next.
    if (round && gCounts.round == round && gCounts.view == view) return Lookup(gCounts, room);
    Count(view, &gCounts);
    gCounts.round = round;
    return Lookup(gCounts, room);
}

double GablePlastQuantity(Snapper* panel, Snapper* owner)
{
    View* view = GetObjView(owner ? owner : panel);
    if (!view) view = GetObjView(panel);
    int32_t n = view ? DravikQ5CountGablePlasts(view, RoomOf(owner)) : 0;
    // Keeps the division below from dividing by zero; a panel that was not counted is then listed
    // as one full pack.
    if (n <= 0) n = 1;
    // Integer rounding up: 13 panels give 24 / 12 = 2 packs, so each carries 2/13 and the 13
    // shares add up to 2. With 12 panels it is 23 / 12 = 1 pack.
    const int32_t packs = (n + kPack - 1) / kPack;
    return static_cast<double>(packs) / n;
}

void InitGablePlastClass()
{
    SnapperClass* klass = DravikQ5NewAccClass(kName, kPkg, "GableAcc", true);
    if (!klass) return;
    SetStdSlot(klass, kStdEnter, &GableAccEnterReshape);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // The sizes and the colour must be set before the class graphs and snaps are made near the
    // end, because those builders read them from the class.
    PutRealProp(klass, &zcs::width, 0.006);
    PutRealProp(klass, &zcs::depth, 0.38);
    PutRealProp(klass, &zcs::height, 0.175);
    DravikColor* milk = DravikNewStdColor("MilkGlass");
    PutStructProp(klass, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(milk));
    DravikDeleteColor(&milk);
    PutRealProp(klass, &zcs::UpThick, 0.175);
    PutRealProp(klass, &zcs::DownThick, 0.007);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &zcs::NoSnapHUD, 1);
    PutProp(klass, &zp::Hidden, 1);
    PutProp(klass, &zp::IsLeft, 0);
    PutProp(klass, &DravikProp::NeedGableHoop, 0);
    PutProp(klass, &DravikProp::BlockVerticalLines, 0);
    PutClassGraphs(klass, MakeGablePlastGraph(nullptr, klass), MakeGablePlastGraph(nullptr, klass));
    PutClassSnaps(klass, MakeGablePlastSnaps(nullptr, klass), 0.9, MakeNoAttaches());
    // Registered once with the class, so that kept room items are tied to the panel count.
    DravikSetRoomItemsWord(&RoomWord);
}
