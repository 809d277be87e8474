// The straight cabinets: three bases and seventeen classes that differ by their rows of defaults.
#include "std/kitchen/cabinets/cabinets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/view.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/attach/join.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/t3d/obj3d.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/common/parts.h"
#include "std/common/solids/solid.h"
#include "std/common/stdsyms.h"
#include "std/kitchen/geometry/choices.h"
#include "std/kitchen/geometry/look.h"
#include "std/kitchen/geometry/picture.h"
#include "std/kitchen/geometry/plan.h"
#include "std/kitchen/symbols.h"

ZR_SOURCE_NAME("std/kitchen/cabinets/cabinets");

namespace {

constexpr const char* kPkg = "StdCommonKitchen";
constexpr double kPi = 3.141592653589793;
constexpr int32_t kSlotJoinAttachLines = 171;

namespace kp = KitchenProp;
namespace ks = KitchenSnap;

enum class Kind {
    kFloor,
    kWall,
    kTall
};

// ---- defaults as data ----

struct Default {
    EnumSym symbol;
    double value;
    bool real;
};
Default R(EnumSym s, double v) { return {s, v, true}; }
Default I(EnumSym s, int32_t v) { return {s, static_cast<double>(v), false}; }

struct FloorRow {
    const char* name;
    double width, minWidth, minDepth;  // 0: the base's limits
    int32_t workBench, position;
    bool fronts;  // the open cabinet stores no fronts
    int32_t handle, size1, size2, doorType, doors, perRow;
};
// clang-format off
const FloorRow kFloorRows[] = {
    {"Cabinet1", 0.6, 0, 0, 2, 0, true, 3, 0, 0, 1, 1, 1},
    {"Cabinet2", 0.6, 0, 0, 2, 0, true, 3, 3, 2, 0, 0, 0},
    {"Cabinet3", 0.6, 0, 0, 2, 0, true, 3, 0, 1, 1, 1, 1},
    {"Cabinet4", 0.6, 0, 0, 2, 0, false, 0, 0, 0, 0, 0, 0},
    {"Cabinet11", 0.8, 0.4, 0.4, 20, 2, true, 3, 0, 0, 1, 2, 2},
    {"Cabinet21", 0.6, 0.35, 0.35, 41, 1, true, 0, 0, 1, 1, 0, 0},
};
// clang-format on

struct WallRow {
    const char* name;
    bool fronts;  // the open wall cabinet stores none of the columns that follow
    int32_t doorType, doors, perRow;
};
const WallRow kWallRows[] = {
    {"WallCabinet1", true, 1, 1, 1},  {"WallCabinet2", true, 1, 2, 2},
    {"WallCabinet3", true, 2, 2, 2},  {"WallCabinet4", true, 1, 2, 1},
    {"WallCabinet5", false, 0, 0, 0}, {"WallCabinet6", true, 2, 1, 1},
};

struct TallRow {
    const char* name;
    int32_t doorType, doors, perRow;
    double topDoor;
    int32_t handleDown;
};
const TallRow kTallRows[] = {
    {"TallCabinet1", 1, 1, 1, 0.32, 1}, {"TallCabinet2", 1, 1, 1, 1.5, 0},
    {"TallCabinet3", 1, 4, 2, 0.32, 1}, {"TallCabinet4", 2, 2, 2, 0.32, 1},
    {"TallCabinet5", 1, 2, 1, 0.32, 1},
};

// The two appliances: a tall cabinet with two doors, one per row, under a top door, and a floor
// cabinet without fronts whose worktop carries the control strip.
const TallRow kRefrigeratorRow = {"Refrigerator", 1, 2, 1, 0.32, 1};

std::vector<Default> DishwasherDefaults()
{
    return {R(&zcs::width, 0.6),
            R(&zcs::depth, 0.6),
            R(&zcs::height, 0.87),
            R(&zp::z, 0.0),
            R(&zap::UpThick, 0.3),
            R(&zap::DownThick, 0.3),
            R(&zcs::minWidth, 0.45),
            R(&zcs::maxWidth, 0.95),
            R(&zcs::stepWidth, 0.01),
            R(&zcs::maxDepth, 0.98),
            R(&zcs::stepDepth, 0.01),
            I(&kp::HasCabinetWall, 1),
            R(&kp::CabinetWallHeight, 0.3),
            I(&kp::WorkBenchType, 5),
            I(&kp::WorkBenchPosition, 0),
            I(&kp::HasCuttingBoard, 0),
            I(&kp::HandleType, 0),
            I(&kp::NrOfSize1Drawers, 0),
            I(&kp::NrOfSize2Drawers, 0),
            I(&kp::NrOfSize3Drawers, 0),
            I(&kp::NrOfSize4Drawers, 0),
            I(&StdCommonProp::DoorType, 1),
            I(&kp::NrOfDoors, 0),
            I(&kp::NrOfDoorsOnEachRow, 0),
            I(&kp::LeftHangedDoor, 0)};
}

const char* const kNames[] = {
    "Cabinet1",     "Cabinet2",     "Cabinet3",     "Cabinet4",     "Cabinet11",    "Cabinet21",
    "WallCabinet1", "WallCabinet2", "WallCabinet3", "WallCabinet4", "WallCabinet5", "WallCabinet6",
    "TallCabinet1", "TallCabinet2", "TallCabinet3", "TallCabinet4", "TallCabinet5",
};

std::vector<Default> FloorDefaults(const FloorRow& r)
{
    std::vector<Default> d = {R(&zcs::width, r.width), R(&zcs::depth, 0.6), R(&zcs::height, 0.87),
                              R(&zap::UpThick, r.width / 2), R(&zap::DownThick, r.width / 2)};
    if (r.minWidth > 0) d.push_back(R(&zcs::minWidth, r.minWidth));
    if (r.minDepth > 0) d.push_back(R(&zcs::minDepth, r.minDepth));
    d.insert(d.end(), {I(&kp::HasCabinetWall, 1), R(&kp::CabinetWallHeight, 0.3),
                       I(&kp::WorkBenchType, r.workBench), I(&kp::WorkBenchPosition, r.position)});
    if (!r.fronts) return d;
    d.insert(d.end(), {I(&kp::HasCuttingBoard, 0), I(&kp::HandleType, r.handle),
                       I(&kp::NrOfSize1Drawers, r.size1), I(&kp::NrOfSize2Drawers, r.size2),
                       I(&kp::NrOfSize3Drawers, 0), I(&kp::NrOfSize4Drawers, 0),
                       I(&StdCommonProp::DoorType, r.doorType), I(&kp::NrOfDoors, r.doors),
                       I(&kp::NrOfDoorsOnEachRow, r.perRow), I(&kp::LeftHangedDoor, 0)});
    return d;
}

std::vector<Default> WallDefaults(const WallRow& r)
{
    std::vector<Default> d = {R(&zcs::width, 0.6), R(&zcs::depth, 0.33), R(&zcs::height, 0.86)};
    // The top of a cabinet of the default height at 2.70.
    if (r.fronts) d.push_back(R(&zp::z, 2.70 - 0.86));
    d.insert(d.end(), {R(&zap::UpThick, 0.3), R(&zap::DownThick, 0.3), I(&kp::HasCabinetWall, 0),
                       I(&kp::WorkBenchType, 2), I(&kp::WorkBenchPosition, 0)});
    if (!r.fronts) return d;
    d.insert(d.end(), {I(&kp::HandleType, 3), I(&StdCommonProp::DoorType, r.doorType),
                       I(&kp::NrOfDoors, r.doors), I(&kp::NrOfDoorsOnEachRow, r.perRow),
                       I(&kp::LeftHangedDoor, 0), I(&kp::HasTopDoor, 0),
                       R(&kp::TopDoorHeight, 0.32), I(&kp::IsTopDoorHandleDown, 1)});
    return d;
}

std::vector<Default> TallDefaults(const TallRow& r)
{
    return {R(&zcs::width, 0.6),
            R(&zcs::depth, 0.6),
            R(&zcs::height, 2.7),
            R(&zap::UpThick, 0.3),
            R(&zap::DownThick, 0.3),
            I(&kp::HasCabinetWall, 0),
            I(&kp::WorkBenchType, 2),
            I(&kp::WorkBenchPosition, 0),
            I(&kp::HasCuttingBoard, 0),
            I(&kp::HandleType, 3),
            I(&kp::NrOfSize1Drawers, 0),
            I(&kp::NrOfSize2Drawers, 0),
            I(&kp::NrOfSize3Drawers, 0),
            I(&kp::NrOfSize4Drawers, 0),
            I(&StdCommonProp::DoorType, r.doorType),
            I(&kp::NrOfDoors, r.doors),
            I(&kp::NrOfDoorsOnEachRow, r.perRow),
            I(&kp::LeftHangedDoor, 0),
            I(&kp::HasTopDoor, 1),
            R(&kp::TopDoorHeight, r.topDoor),
            I(&kp::IsTopDoorHandleDown, r.handleDown)};
}

void PutDefaults(SnapperClass* klass, const std::vector<Default>& defaults)
{
    for (const Default& d : defaults)
        if (d.real)
            PutRealProp(klass, d.symbol, d.value);
        else
            PutProp(klass, d.symbol, static_cast<intptr_t>(d.value));
}

// ---- surfaces ----

struct SurfaceRow {
    const char* name;
    const char* label;
    int32_t flag, colour;
    const char* colourName;
    const char* material;
};
// clang-format off
const SurfaceRow kFloorSurfaces[] = {
    {"CabinetBody", "SrfCabinetBody", 0, 3, "White", nullptr},
    {"Skirting", "SrfSkirting", 0, 13, "LightGrey", nullptr},
    {"CuttingBoard", "SrfCuttingBoard", 0, 27, "Brown", nullptr},
    {"Handle", "SrfHandle", 1, 3, "White", "Chrome"},
    {"Door", "SrfDoorDrawer", 1, 3, "White", nullptr},
    {"DoorFramed", "SrfDoorFramed", 0, 3, "White", "Glass"},
    {"WorkBench", "SrfWorkBench", 1, 3, "White", nullptr},
    {"WorkBenchEdge", "SrfWorkBenchEdge", 0, 27, "Brown", nullptr},
    {"WorkBenchZink", "SrfWorkBenchZink", 1, 13, "LightGrey", nullptr},
    {"WorkBenchFirePlace", "SrfWorkBenchFirePlace", 1, 14, "DarkGrey", nullptr},
    {"CabinetWall", "SrfCabinetWall", 0, 3, "White", nullptr},
    {"Buttons", "SrfButtons", 0, 3, "White", nullptr},
};
const SurfaceRow kWallSurfaces[] = {
    {"CabinetBody", "SrfCabinetBody", 0, 3, "White", nullptr},
    {"Handle", "SrfHandle", 1, 3, "White", "Chrome"},
    {"Door", "SrfDoorDrawer", 1, 3, "White", nullptr},
    {"DoorFramed", "SrfDoorFramed", 0, 3, "White", "Glass"},
    {"TopBoard", "SrfTopBoard", 1, 3, "White", nullptr},
    {"TopBoardEdge", "SrfTopBoardEdge", 0, 3, "White", nullptr},
};
const SurfaceRow kTallSurfaces[] = {
    {"CabinetBody", "SrfCabinetBody", 0, 3, "White", nullptr},
    {"Handle", "SrfHandle", 1, 3, "White", "Chrome"},
    {"Door", "SrfDoorDrawer", 1, 3, "White", nullptr},
    {"DoorFramed", "SrfDoorFramed", 0, 3, "White", "Glass"},
    {"Skirting", "SrfSkirting", 0, 13, "LightGrey", nullptr},
    {"TopBoard", "SrfTopBoard", 1, 3, "White", nullptr},
    {"TopBoardEdge", "SrfTopBoardEdge", 0, 3, "White", nullptr},
    {"Buttons", "SrfButtons", 0, 3, "White", nullptr},
    {"Control", "SrfControl", 0, 3, "White", nullptr},
};
// clang-format on

template <size_t N> void PutSurfaces(SnapperClass* klass, const SurfaceRow (&rows)[N])
{
    SurfaceTable* table = MakeClassSurfaces(klass);
    for (const SurfaceRow& s : rows) {
        SurfaceColor* colour =
            NewSurfaceColor(GetIndexColor(s.colour), s.colourName, nullptr, nullptr);
        SurfaceMaterialName* state = s.material ? NewSurfaceMaterialName(s.material) : nullptr;
        PutStdSurface(table, NewSurface(s.name, s.label, kSurfaceRgb, s.flag, colour, state,
                                        nullptr, NewTextureSpace("local auto axis", 0)));
    }
    LoadClassSurfaces(klass);
}

// ---- snaps and attaches ----

double W(const PropertyHolder* h) { return GetRealPropOrZero(h, &zcs::width); }
double D(const PropertyHolder* h) { return GetRealPropOrZero(h, &zcs::depth); }
double H(const PropertyHolder* h) { return GetRealPropOrZero(h, &zcs::height); }

SnapClass* StretchClass()
{
    return static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
}

// The four snaps of every straight cabinet (the sides snap 0.1 from the back, their markers at
// half the depth), then a tall cabinet's two wall-cabinet sides, inactive.
Snap* MakeSnaps(Snap* list, const PropertyHolder* h, Kind kind)
{
    if (list) BeginSnapReshape(list);
    const double w = W(h), d = D(h);
    const bool wall = kind == Kind::kWall;
    SnapClass* stretch = StretchClass();
    Snap* left = NewSnapXY(kPkg, stretch, nullptr, 0, 0.1, kPi,
                           wall ? &ks::WallCabinetLeft : &ks::CabinetLeft, &zn::left);
    Snap* right = NewSnapXY(kPkg, stretch, left, w, 0.1, 0,
                            wall ? &ks::WallCabinetRight : &ks::CabinetRight, &zn::right);
    Snap* up = NewSnapXY(kPkg, stretch, right, w / 2, 0, 3 * kPi / 2,
                         wall ? &ks::WallCabinetBack : &ks::CabinetBack, &zn::up);
    // The back also stands on a wall's face, turned to the side the pointer is on.
    AddSnapType1(up, &zt::WallUpLine);
    AddSnapType1(up, &zt::WallDownLine);
    Snap* down = NewSnapXY(kPkg, stretch, up, w / 2, d, kPi / 2, nullptr, &zn::down);
    if (wall) {
        PutSnapNoStationary(left, 1);
        PutSnapNoStationary(right, 1);
    }
    PutSnapDrawPos(left, PointValue {0, d / 2});
    PutSnapDrawPos(right, PointValue {w, d / 2});
    if (kind == Kind::kTall) {
        Snap* left2 = NewSnapXY(kPkg, stretch, down, 0, 0.1, kPi, &ks::WallCabinetLeft, &zn::left2);
        Snap* right2 =
            NewSnapXY(kPkg, stretch, left2, w, 0.1, 0, &ks::WallCabinetRight, &zn::right2);
        for (Snap* s : {left2, right2}) {
            PutSnapActive(s, 0);
            PutSnapNoStationary(s, 1);
        }
        PutSnapDrawPos(left2, PointValue {0, d / 2});
        PutSnapDrawPos(right2, PointValue {w, d / 2});
    }
    return list ? list : left;
}

// A side point that takes the neighbour's opposite side, with its angle record.
Attach* Side(Attach* prev, Attach* list, EnumSym name, double x, double angle, EnumSym type)
{
    Attach* a = AttachPointXY(prev, name, x, 0.1, type);
    if (!list && a) AttachAngleXY(a, x, 0.1, angle, nullptr);
    return a;
}

Attach* MakeAttaches(Attach* list, const PropertyHolder* h, Kind kind)
{
    if (list) BeginAttachReshape(list);
    const double w = W(h), d = D(h);
    Attach* first = nullptr;
    Attach* last = nullptr;
    if (kind == Kind::kWall) {
        first = Side(nullptr, list, &zn::left, 0, kPi, &ks::WallCabinetRight);
        Attach* right = Side(first, list, &zn::right, w, 0, &ks::WallCabinetLeft);
        last = AttachLineXY(right, &KitchenZname::WallCabinetFront, 0, d, w, d, 3 * kPi / 2, 0,
                            &ks::WallCabinetFront);
        if (last) PutAttachZGroup(last, &KitchenZgroup::WallCabinetFront);
    } else {
        first = Side(nullptr, list, &zn::left, 0, kPi, &ks::CabinetRight);
        last = Side(first, list, &zn::right, w, 0, &ks::CabinetLeft);
        if (kind == Kind::kTall) {
            last = Side(last, list, &zn::left2, 0, kPi, &ks::WallCabinetRight);
            last = Side(last, list, &zn::right2, w, 0, &ks::WallCabinetLeft);
        }
        last = AttachLineXY(last, &KitchenZname::CabinetBack, 0, 0, w, 0, 3 * kPi / 2, 0.01,
                            &ks::CabinetBack);
        if (kind == Kind::kFloor)
            last = AttachLineXY(last, &KitchenZname::WallCabinetBack, 0, 0.0001, w, 0.0001, kPi / 2,
                                0.01, &ks::WallCabinetBack);
    }
    AppendAttachList(last, MakeDrawAttaches(0, w, d), list);
    if (list) EndAttachReshape();
    return list ? list : first;
}

// ---- the classes ----

// Looked up each time: a package made again (a new drawing kit, a test) makes its classes anew.
SnapperClass* BaseOf(Kind kind)
{
    static const char* const kBases[] = {"CabinetBase", "WallCabinetBase", "TallCabinetBase"};
    return static_cast<SnapperClass*>(GetClass(kPkg, kBases[static_cast<int>(kind)]));
}

Kind KindOf(const Snapper* obj)
{
    if (BaseOf(Kind::kWall) && IsInstanceOf(BaseOf(Kind::kWall), obj)) return Kind::kWall;
    if (BaseOf(Kind::kTall) && IsInstanceOf(BaseOf(Kind::kTall), obj)) return Kind::kTall;
    return Kind::kFloor;
}

template <class Fn> Fn BaseSlot(int32_t slot) { return ClassSlot<Fn>(kPkg, "Base", slot); }

void Reshape(Snapper* cabinet)
{
    const Kind kind = KindOf(cabinet);
    Graph* footprint = MakeCabinetFootprintGraph(cabinet);
    Graph* plan =
        kind == Kind::kFloor ? MakeFloorCabinetPlanGraph(cabinet) : MakeCabinetPlanGraph(cabinet);
    PutObjGraphs(cabinet, plan, footprint);
    MakeSnaps(cabinet->snap, cabinet, kind);
    MakeAttaches(cabinet->attach, cabinet, kind);
    InvalidateBoundBox(cabinet);
}

void Enter(Snapper* cabinet, PointValue p)
{
    const Kind kind = KindOf(cabinet);
    // A refused size has cancelled the insertion with its notice: nothing more is done.
    const bool taken = kind == Kind::kFloor ? ApplyCabinetHeightChoice(cabinet, kPkg) &&
                                                  ApplyCabinetDepthChoice(cabinet, kPkg)
                       : kind == Kind::kWall ? ApplyWallCabinetHeightChoice(cabinet, kPkg) &&
                                                   ApplyWallCabinetDepthChoice(cabinet, kPkg)
                                             : ApplyTallCabinetHeightChoice(cabinet, kPkg) &&
                                                   ApplyTallCabinetDepthChoice(cabinet, kPkg);
    if (!taken) return;
    ReshapeObj(cabinet);
    if (auto parent = BaseSlot<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(cabinet, p);
}

int32_t AcceptFloor(Snapper* obj) { return IsCabinetBase(obj); }
int32_t AcceptWall(Snapper* obj) { return IsWallCabinetBase(obj); }
int32_t AcceptTall(Snapper* obj) { return IsTallCabinetBase(obj); }
int32_t AcceptFloorOrTall(Snapper* obj) { return IsCabinetBase(obj) || IsTallCabinetBase(obj); }
int32_t AcceptAny(Snapper* obj)
{
    return IsCabinetBase(obj) || IsWallCabinetBase(obj) || IsTallCabinetBase(obj);
}

bool IsWallFace(const Attach* a)
{
    return a && (a->type == &zt::WallUpLine || a->type == &zt::WallDownLine) &&
           IsAttachLine(const_cast<Attach*>(a));
}

// A cabinet of the dragged one's kind that the pointer lies over.
Snapper* CabinetUnder(Snapper* cabinet, PointValue p, UpDownFilter accept)
{
    HashSet* under = NewHash(8);
    ObjsUnder(cabinet, p, under);
    Snapper* found = nullptr;
    for (int b = 0; b <= under->mask && !found; ++b)
        for (auto* e = static_cast<HashLink*>(under->buckets[b]); e && !found; e = e->next) {
            auto* obj = reinterpret_cast<Snapper*>(e->key);
            if (obj != cabinet && accept(obj)) found = obj;
        }
    DeleteHash(under);
    return found;
}

// The point of the line nearest to p.
PointValue OnLine(Attach* line, PointValue p)
{
    const LineValue l = GetAttachLineGlobal(line);
    const double dx = l.p2.x - l.p1.x, dy = l.p2.y - l.p1.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - l.p1.x) * dx + (p.y - l.p1.y) * dy) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return MakePoint(l.p1.x + t * dx, l.p1.y + t * dy);
}

// The face of a wall that the placed cabinet's back stands on, or null: of the faces it is
// listed on (a room's walls may be one object), the one its back touches.
Attach* FaceUnder(Snapper* placed, Snapper* cabinet, UpDownFilter accept)
{
    Snapper* wall = GetSnapNameConnect(placed, &zn::up);
    if (!wall) return nullptr;
    const PointValue back = GetSnapGlobalPos(placed, &zn::up);
    Attach* best = nullptr;
    double bestDist = 0.01;
    for (Attach* a = GetObjAttaches(wall); a; a = a->next) {
        if (!IsWallFace(a)) continue;
        const PointValue q = OnLine(a, back);
        const double dist = std::hypot(q.x - back.x, q.y - back.y);
        if (dist >= bestDist) continue;
        InvalidateUpDown(wall, GetAttachName(a));
        pseq* items = GetUpDownItems(cabinet, a, accept);
        for (int i = 0, n = items ? CountSeq(items) : 0; i < n; ++i) {
            const auto* item = static_cast<const UpDownItem*>(GetPSeq(items, i));
            if (item && item->snapper == placed) {
                best = a;
                bestDist = dist;
                break;
            }
        }
    }
    return best;
}

// A cabinet's footprint in the drawing: its centre, the unit directions of its width and depth
// and their halves.
struct Footprint {
    PointValue c, u, v;
    double hw, hd;
};

Footprint FootprintOf(const Snapper* obj)
{
    const double w = W(obj), d = D(obj);
    const PointValue o = TransformObjPos(obj, PointValue {0, 0});
    const PointValue a = TransformObjPos(obj, PointValue {1, 0});
    const PointValue b = TransformObjPos(obj, PointValue {0, 1});
    return Footprint {TransformObjPos(obj, PointValue {w / 2, d / 2}),
                      MakePoint(a.x - o.x, a.y - o.y), MakePoint(b.x - o.x, b.y - o.y), w / 2,
                      d / 2};
}

// Two footprints overlap where no axis of either separates them; touching is no overlap.
bool Overlap(const Footprint& f, const Footprint& g)
{
    const double slack = 0.01;
    const PointValue t {g.c.x - f.c.x, g.c.y - f.c.y};
    auto dot = [](PointValue p, PointValue q) { return p.x * q.x + p.y * q.y; };
    auto reach = [&](const Footprint& r, PointValue axis) {
        return r.hw * std::fabs(dot(r.u, axis)) + r.hd * std::fabs(dot(r.v, axis));
    };
    for (PointValue axis : {f.u, f.v, g.u, g.v})
        if (std::fabs(dot(t, axis)) >= reach(f, axis) + reach(g, axis) - slack) return false;
    return true;
}

// Floor and tall cabinets stand in each other's way; wall cabinets hang above the floor ones.
bool InTheWay(Kind kind, Snapper* other)
{
    if (kind == Kind::kWall) return IsWallCabinetBase(other) || IsTallCabinetBase(other);
    return IsCabinetBase(other) || IsTallCabinetBase(other);
}

// The drag step's look at a line: where the cabinet was let go (the side its front turns to),
// the cabinets of the line's own run (kept clear by the free place search), and how far along
// the line the cabinets in the way reach.
struct LineLook {
    PointValue dropAt;
    std::vector<const Snapper*> run;
    double blockedFrom = 1e300, blockedTo = -1e300;
} gLook;

// A place on a line where the cabinet, its back on the line and its front to the side it was
// let go on, overlaps no cabinet other than its run's (one at another wall round a corner, one
// standing free).
int32_t ClearOfOtherCabinets(Snapper* cabinet, Attach* line, double x, double y)
{
    View* view = GetObjView(cabinet) ? GetObjView(cabinet) : GetCurView();
    if (!view || !IsAttachLine(line)) return 1;
    const LineValue l = GetAttachLineGlobal(line);
    const double len = std::hypot(l.p2.x - l.p1.x, l.p2.y - l.p1.y);
    if (len <= 0) return 1;
    const PointValue u {(l.p2.x - l.p1.x) / len, (l.p2.y - l.p1.y) / len};
    // Away from the cabinet whose back line it is, else to the side it was let go on.
    PointValue v {-u.y, u.x};
    Snapper* owner = line->obj;
    const PointValue from = InTheWay(Kind::kFloor, owner)
                                ? FootprintOf(owner).c
                                : MakePoint(2 * x - gLook.dropAt.x, 2 * y - gLook.dropAt.y);
    if ((x - from.x) * v.x + (y - from.y) * v.y < 0) v = MakePoint(-v.x, -v.y);
    const double w = W(cabinet), d = D(cabinet);
    const Footprint here {MakePoint(x + v.x * d / 2, y + v.y * d / 2), u, v, w / 2, d / 2};
    const double r = std::hypot(w, d);
    const RectValue box {here.c.x - r, here.c.y - r, static_cast<float>(2 * r),
                         static_cast<float>(2 * r)};
    HashTable* found = NewHash(64);
    GetGridObjsInRect(view, found, box);
    const Kind kind = KindOf(cabinet);
    bool clear = true;
    for (int b = 0; b <= found->mask; b++)
        for (auto* e = static_cast<HashLink*>(found->buckets[b]); e; e = e->next) {
            auto* other = reinterpret_cast<Snapper*>(e->key);
            if (other == cabinet || other == owner || !InTheWay(kind, other) ||
                std::find(gLook.run.begin(), gLook.run.end(), other) != gLook.run.end())
                continue;
            const Footprint g = FootprintOf(other);
            if (!Overlap(here, g)) continue;
            clear = false;
            // Its reach along the line, from the line's start.
            const double at = (g.c.x - l.p1.x) * u.x + (g.c.y - l.p1.y) * u.y;
            const double half = g.hw * std::fabs(g.u.x * u.x + g.u.y * u.y) +
                                g.hd * std::fabs(g.v.x * u.x + g.v.y * u.y);
            gLook.blockedFrom = std::min(gLook.blockedFrom, at - half);
            gLook.blockedTo = std::max(gLook.blockedTo, at + half);
        }
    DeleteHash(found);
    return clear ? 1 : 0;
}

// The free place on the line nearest the wanted point, clear of the run and of the cabinets in
// the way; noRoom when there is none. A cabinet in the way deeper than the search's steps reach
// is passed by looking again from just beyond either of its ends.
void FindClearPlace(Snapper* cabinet, Attach* line, PointValue wanted, UpDownFilter accept,
                    int32_t* noRoom, PointValue* at)
{
    gLook.run.clear();
    gLook.blockedFrom = 1e300;
    gLook.blockedTo = -1e300;
    if (IsAttachLine(line)) {
        // Of every kind: how a tall cabinet stands on a line with floor cabinets is the free
        // place search's to say.
        pseq* items = GetUpDownItems(cabinet, line, &AcceptAny);
        for (int i = 0, n = items ? CountSeq(items) : 0; i < n; ++i)
            if (const auto* item = static_cast<const UpDownItem*>(GetPSeq(items, i)))
                gLook.run.push_back(item->snapper);
        InvalidateUpDown(line->obj, GetAttachName(line));
    }
    *at = wanted;
    FindFreeAttachPos(cabinet, line, wanted, accept, &ClearOfOtherCabinets, 4, 0, noRoom, at);
    if (!*noRoom || gLook.blockedFrom > gLook.blockedTo || !IsAttachLine(line)) return;
    const LineValue l = GetAttachLineGlobal(line);
    const double len = std::hypot(l.p2.x - l.p1.x, l.p2.y - l.p1.y);
    const PointValue u {(l.p2.x - l.p1.x) / len, (l.p2.y - l.p1.y) / len};
    const double t = (wanted.x - l.p1.x) * u.x + (wanted.y - l.p1.y) * u.y;
    const double half = W(cabinet) / 2;
    double tries[] = {gLook.blockedFrom - half - 0.005, gLook.blockedTo + half + 0.005};
    if (std::fabs(tries[1] - t) < std::fabs(tries[0] - t)) std::swap(tries[0], tries[1]);
    for (double along : tries) {
        if (along < half - 1e-9 || along > len - half + 1e-9) continue;
        const PointValue from = MakePoint(l.p1.x + u.x * along, l.p1.y + u.y * along);
        int32_t none = 0;
        PointValue place = from;
        FindFreeAttachPos(cabinet, line, from, accept, &ClearOfOtherCabinets, 4, 0, &none, &place);
        if (!none) {
            *noRoom = 0;
            *at = place;
            return;
        }
    }
}

// On a wall's face a cabinet let go short of a neighbour on the face closes the gap and joins it,
// as the neighbour's side would have caught it had the face not lain nearer the pointer: when the
// pointer lies within the cabinet's snapping distance of the neighbour's facing end and the
// closed place is clear of the cabinets in the way.
PointValue CloseGapOnWall(Snapper* cabinet, Attach* face, UpDownFilter accept, PointValue at,
                          PointValue pointer)
{
    if (face->type != &zt::WallUpLine && face->type != &zt::WallDownLine) return at;
    const double half = W(cabinet) / 2, reach2 = GetObjSnapDistance2(cabinet);
    // The line's list as this filter takes it, not as the free place search left it.
    InvalidateUpDown(face->obj, GetAttachName(face));
    pseq* items = GetUpDownItems(cabinet, face, accept);
    const LineValue l = GetAttachLineGlobal(face);
    // The nearest neighbour on either side along the face, so that no closing passes over one.
    struct Closing {
        double gap = 1e300, reach2 = 0;
        PointValue to {};
    } sides[2];
    for (int i = 0, n = items ? CountSeq(items) : 0; i < n; ++i) {
        const auto* item = static_cast<const UpDownItem*>(GetPSeq(items, i));
        if (!item || !item->snapper || item->temporary || item->snapper == cabinet) continue;
        const double dx = at.x - item->x, dy = at.y - item->y, dist = std::hypot(dx, dy);
        if (dist <= 0) continue;
        const double thick = std::max(item->upThick, item->downThick);
        const double gap = dist - half - thick;
        Closing& side = sides[dx * (l.p2.x - l.p1.x) + dy * (l.p2.y - l.p1.y) < 0 ? 0 : 1];
        if (gap >= side.gap) continue;
        const PointValue end = MakePoint(item->x + dx / dist * thick, item->y + dy / dist * thick);
        side = Closing {gap, GetSqrDistance(pointer, end),
                        MakePoint(at.x - dx / dist * gap, at.y - dy / dist * gap)};
    }
    InvalidateUpDown(face->obj, GetAttachName(face));
    if (sides[1].gap < sides[0].gap) std::swap(sides[0], sides[1]);
    for (const Closing& side : sides)
        if (side.gap >= 0.0005 && side.gap < 1e300 && side.reach2 < reach2 &&
            ClearOfOtherCabinets(cabinet, face, side.to.x, side.to.y))
            return side.to;
    return at;
}

// The last drag step's cabinet let go over one whose run had no room beside it, and that one.
struct NoRoomBeside {
    const Snapper* dragged = nullptr;
    const Snapper* under = nullptr;
} gNoRoom;

// The last drag step's cabinet that found no place on the line clear of other cabinets.
const Snapper* gOverlapped = nullptr;

// Let go where the last drag step found other cabinets in the way of every place on the line:
// the status bar says why it stands free.
void TellOverlapped(Snapper* cabinet, PointValue p)
{
    const bool told = !GetAnimateAttach() && gOverlapped == cabinet &&
                      std::hypot(p.x - gLook.dropAt.x, p.y - gLook.dropAt.y) < 0.05;
    gOverlapped = nullptr;
    if (told) HoldStatusText(GetRs(kPkg, "NoPlaceClearOfCabinets"));
}

int32_t DoSnap(Snapper* cabinet, PointValue p, const SnapAngle* placement)
{
    gNoRoom = {};
    gOverlapped = nullptr;
    Attach* attach = placement ? placement->attach : nullptr;
    if (!attach) return 0;
    const Kind kind = KindOf(cabinet);
    UpDownFilter accept = kind == Kind::kFloor  ? &AcceptFloor
                          : kind == Kind::kWall ? &AcceptWall
                                                : &AcceptTall;
    // Let go over a cabinet at a wall it joins that cabinet's run on the wall's face, whatever
    // other line (another wall's face in a corner, that cabinet's back) lay nearer.
    SnapAngle onRun = *placement;
    Snapper* under = kind == Kind::kFloor ? CabinetUnder(cabinet, p, accept) : nullptr;
    Attach* run = under ? FaceUnder(under, cabinet, accept) : nullptr;
    if (run && run != attach) {
        if (Snap* back = FindSnap(cabinet, &zn::up)) {
            onRun = SnapAngle {back, GetAttachLineAngle(run), run, OnLine(run, p)};
            placement = &onRun;
            attach = run;
        }
    }
    // What stands on the line now, not what stood there at the last look.
    if (IsAttachLine(attach)) InvalidateUpDown(attach->obj, GetAttachName(attach));
    int32_t noRoom = 0;
    PointValue at = placement->point;
    gLook.dropAt = p;
    FindClearPlace(cabinet, attach, placement->point, accept, &noRoom, &at);
    if (noRoom) {
        if (attach == run) gNoRoom = {cabinet, under};
        if (gLook.blockedFrom <= gLook.blockedTo) gOverlapped = cabinet;
        if (auto dontSnap = ObjSlot<void (*)(Snapper*, PointValue)>(cabinet, kStdDontSnap))
            dontSnap(cabinet, p);
        return 0;
    }
    // Floor and tall cabinets join each other's sides: a gap to either kind closes, so that
    // they join the run and not only the wall.
    at = CloseGapOnWall(cabinet, attach, kind == Kind::kWall ? accept : &AcceptFloorOrTall, at, p);
    return SnapToAttach(cabinet, placement->snap, attach, placement->angle, at);
}

void JoinLines(Snapper* cabinet, std::initializer_list<EnumSym> types)
{
    for (EnumSym type : types) {
        pseq* list = NewPSeq(1);
        AppendPSeq(list, const_cast<void*>(type));
        JoinAttachLines(cabinet, list, 0);
        DeleteSeq(list);
    }
}

void JoinCabinetLines(Snapper* cabinet)
{
    switch (KindOf(cabinet)) {
    case Kind::kFloor:
        JoinLines(cabinet, {&ks::CabinetBack, &ks::WallCabinetBack});
        break;
    case Kind::kWall:
        JoinLines(cabinet, {&ks::WallCabinetFront});
        break;
    case Kind::kTall:
        JoinLines(cabinet, {&ks::CabinetBack});
        break;
    }
}

// A wall cabinet carrying lights on its front keeps its size.
intptr_t WallStretchable(Snapper* cabinet, Snap* snap)
{
    if (GetAttachNameConnect(cabinet, &KitchenZname::WallCabinetFront)) return 0;
    auto parent = BaseSlot<intptr_t (*)(Snapper*, Snap*)>(kStdStretchable);
    return parent ? parent(cabinet, snap) : 1;
}

Graph* ToolboxShape(Snapper* cabinet) { return NewCabinetShape(ReadCabinetLook(cabinet)); }

SnapperClass* NewBase(const char* name)
{
    if (!GetClass(kPkg, "Base")) return nullptr;
    auto* base = static_cast<SnapperClass*>(GetClass(kPkg, "Base"));
    SnapperClass* klass = NewSnapperClass(kPkg, name, base, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdGetParts, &CabinetBaseGetParts);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdUpdateStateChange, &CabinetUpdateStateChange);
    SetStdSlot(klass, kSlotJoinAttachLines, &JoinCabinetLines);
    SetStdSlot(klass, kSlotGet3D, &GetCabinet3D);
    return klass;
}

void PutLimits(SnapperClass* klass, double maxWidth, double minDepth)
{
    for (const Default& d :
         {R(&zcs::minWidth, 0.2), R(&zcs::maxWidth, maxWidth), R(&zcs::stepWidth, 0.01),
          R(&zcs::minDepth, minDepth), R(&zcs::maxDepth, 1.2), R(&zcs::stepDepth, 0.01)})
        PutRealProp(klass, d.symbol, d.value);
    PutProp(klass, &zap::LineStepFloor, 1);
    PutProp(klass, &zap::LineStepRoof, 1);
}

template <class Rows> const auto* FindRow(const Rows& rows, const char* name)
{
    for (const auto& row : rows)
        if (!std::strcmp(row.name, name)) return &row;
    return static_cast<decltype(&rows[0])>(nullptr);
}

SnapperClass* NewCabinetClass(const char* name, Kind kind)
{
    static const char* const kBases[] = {"CabinetBase", "WallCabinetBase", "TallCabinetBase"};
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, kBases[static_cast<int>(kind)]));
    if (!parent) return nullptr;
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    return klass;
}

void FinishClass(SnapperClass* klass, Kind kind)
{
    Graph* plan =
        kind == Kind::kFloor ? MakeFloorCabinetPlanGraph(klass) : MakeCabinetPlanGraph(klass);
    PutClassGraphs(klass, plan, MakeCabinetFootprintGraph(klass));
    PutClassSnaps(klass, MakeSnaps(nullptr, klass, kind), 0.9, MakeAttaches(nullptr, klass, kind));
}

intptr_t DepthSelectActive(Snapper* obj, char* text)
{
    auto parent =
        ClassSlot<intptr_t (*)(Snapper*, char*)>(kPkg, "CabinetBase", kStdToolboxSelectActive);
    // A depth that does not parse reads as none; a page without its field limits nothing.
    if (ZrWidget field = GetToolboxWidget(kPkg, "CabinetDepthChoiceDF")) {
        double depth = ZrDistFieldInput(field);
        if (ZrDistFieldInputError()) depth = 0;
        if (GetRealPropOrZero(obj, &zcs::minDepth) > depth + 1e-10) return 0;
    }
    return parent ? parent(obj, text) : 1;
}

}  // namespace

int32_t IsCabinetBase(Snapper* obj)
{
    return obj && BaseOf(Kind::kFloor) && IsInstanceOf(BaseOf(Kind::kFloor), obj) ? 1 : 0;
}
int32_t IsWallCabinetBase(Snapper* obj)
{
    return obj && BaseOf(Kind::kWall) && IsInstanceOf(BaseOf(Kind::kWall), obj) ? 1 : 0;
}
int32_t IsTallCabinetBase(Snapper* obj)
{
    return obj && BaseOf(Kind::kTall) && IsInstanceOf(BaseOf(Kind::kTall), obj) ? 1 : 0;
}

Graph* MakeFloorCabinetPlanGraph(const PropertyHolder* holder)
{
    return NewFloorCabinetGraph(ReadHolderLook(holder, nullptr));
}

Graph* MakeCabinetPlanGraph(const PropertyHolder* holder)
{
    CabinetLook look = ReadHolderLook(holder, nullptr);
    // The outline of a cabinet with a top takes the top board's colour.
    look.workBench = GetSurfaceRGB(holder, "TopBoard");
    return NewFloorCabinetGraph(look);
}

Graph* MakeCabinetFootprintGraph(const PropertyHolder* holder)
{
    Graph* g = NewGraph();
    AddGRect(g, 0, 0, W(holder), D(holder), &gd::None);
    return g;
}

void FloorCabinetDrop(Snapper* cabinet, PointValue p)
{
    // Let go over a cabinet whose run is full it stands free where it was let go, and says why.
    const bool full = !GetAnimateAttach() && gNoRoom.dragged == cabinet &&
                      CabinetUnder(cabinet, p, &AcceptFloor) == gNoRoom.under;
    gNoRoom = {};
    if (auto parent = BaseSlot<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(cabinet, p);
    PutRealProp(cabinet, &zp::z, 0.0 - StandOnSurfaceBelow(cabinet, p));
    if (full)
        HoldStatusText(GetRs(kPkg, "NoRoomBesideCabinet"));
    else
        TellOverlapped(cabinet, p);
}

void WallCabinetDrop(Snapper* cabinet, PointValue p)
{
    if (auto parent = BaseSlot<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(cabinet, p);
    const double below = StandOnSurfaceBelow(cabinet, p);
    PutRealProp(cabinet, &zp::z,
                GetRealPropOrZero(cabinet, &kp::WallCabinetTotalHeight) - below - H(cabinet));
    TellOverlapped(cabinet, p);
}

void WallCabinetLoaded(Snapper* cabinet)
{
    if (auto parent = BaseSlot<void (*)(Snapper*)>(kStdLoaded)) parent(cabinet);
    if (!HasProp(cabinet, &kp::WallCabinetTotalHeight))
        PutRealProp(cabinet, &kp::WallCabinetTotalHeight,
                    GetRealPropOrZero(cabinet, &zp::z) + H(cabinet));
}

void CabinetUpdateStateChange(Snapper* cabinet)
{
    if (auto parent = BaseSlot<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(cabinet);
    // Written only when they differ: an unchanged cabinet keeps its own properties as they were,
    // so that a step undone gives back the drawing it was taken from.
    for (EnumSym thick : {EnumSym(&zap::UpThick), EnumSym(&zap::DownThick)})
        if (!HasProp(cabinet, thick) ||
            std::fabs(GetRealPropOrZero(cabinet, thick) - W(cabinet) / 2) > 1e-12)
            PutRealProp(cabinet, thick, W(cabinet) / 2);
    if (auto join = ObjSlot<void (*)(Snapper*)>(cabinet, kSlotJoinAttachLines)) join(cabinet);
}

intptr_t CabinetBaseGetParts(Snapper* cabinet, ItemList* list)
{
    return AddCabinetSizeItem(cabinet, list, GetCabinetComponent(cabinet));
}

const char* GetCabinetComponent(const Snapper* cabinet)
{
    for (const char* own : {"Cabinet11", "Cabinet21", "Dishwasher", "Refrigerator"}) {
        auto* klass = GetClass(kPkg, own);
        if (klass && IsInstanceOf(klass, cabinet)) return own;
    }
    // Each kind of the page is an article of its own; the plain door cabinet keeps the common
    // component.
    const char* name = cabinet && cabinet->klass ? ObjClass(cabinet)->name : nullptr;
    for (const char* kind : kNames)
        if (name && !std::strcmp(kind, name) && std::strcmp(kind, "Cabinet1") != 0) return kind;
    return "KitchenCabinet";
}

namespace {

// The texts the Material dialog's door and handle lists show, by code; a door kind of 0 is no
// door.
const char* const kDoorKinds[] = {nullptr, "Normal", "Vitrine", "KitchenSetupFramed"};
const char* const kHandleKinds[] = {"None", "Normal", "KitchenSetupKnob1", "KitchenSetupStandard"};
template <size_t N> const char* KindKey(const char* const (&keys)[N], intptr_t code)
{
    return code >= 0 && code < intptr_t(N) ? keys[code] : nullptr;
}

// The cabinet's value, and whether it is not what its class gives: then it was chosen for this
// cabinet.
intptr_t KindOf(const Snapper* cabinet, EnumSym symbol, bool* chosen)
{
    const intptr_t value = GetPropOrNil(cabinet, symbol);
    const SnapperClass* klass = cabinet->klass ? ObjClass(cabinet) : nullptr;
    if (!klass || !HasProp(klass, symbol) || GetPropOrNil(klass, symbol) != value) *chosen = true;
    return value;
}

}  // namespace

std::string CabinetKindsNote(const Snapper* cabinet)
{
    if (!cabinet) return "";
    const auto count = [&](EnumSym s) { return HasProp(cabinet, s) ? GetProp(cabinet, s) : 0; };
    // A hob cabinet's front is fixed and not drawn.
    const intptr_t bench = count(&kp::WorkBenchType);
    if (bench == 40 || bench == 41) return "";
    bool chosen = false;
    const char* door = nullptr;
    if (HasProp(cabinet, &StdCommonProp::DoorType) && count(&kp::NrOfDoors) > 0)
        door = KindKey(kDoorKinds, KindOf(cabinet, &StdCommonProp::DoorType, &chosen));
    bool drawers = false;
    for (EnumSym s : {EnumSym(&kp::NrOfSize1Drawers), EnumSym(&kp::NrOfSize2Drawers),
                      EnumSym(&kp::NrOfSize3Drawers), EnumSym(&kp::NrOfSize4Drawers)})
        drawers = drawers || count(s) > 0;
    const char* handle = nullptr;
    if (HasProp(cabinet, &kp::HandleType) && (door || drawers))
        handle = KindKey(kHandleKinds, KindOf(cabinet, &kp::HandleType, &chosen));
    // The article's own make-up is what its description says; only a kind chosen for the cabinet
    // is named, with both kinds of its front.
    if (!chosen) return "";
    std::string out;
    if (door)
        out += std::string(", ") + GetRs(kPkg, "DoorsContainerLabel") + ": " + GetRs(kPkg, door);
    if (handle)
        out += std::string(", ") + GetRs(kPkg, "HandleContainerLabel") + ": " + GetRs(kPkg, handle);
    return out;
}

intptr_t AddCabinetSizeItem(Snapper* cabinet, ItemList* list, const char* component)
{
    char w[30], d[30], h[30], note[300];
    FormatDistUnit(w, sizeof w, W(cabinet), 0);
    FormatDistUnit(d, sizeof d, D(cabinet), 0);
    FormatDistUnit(h, sizeof h, H(cabinet), 1);
    mSafeSPrintf(note, "%sx%sx%s%s", w, d, h, CabinetKindsNote(cabinet).c_str());
    if (!FindTuplePkg("StdCommon", "StdComponents", component)) return 0;
    AddStdComponentItem(list, component, note);
    return 1;
}

void PutFloorCabinetSurfaces(SnapperClass* klass) { PutSurfaces(klass, kFloorSurfaces); }
void PutWallCabinetSurfaces(SnapperClass* klass) { PutSurfaces(klass, kWallSurfaces); }

void JoinFloorCabinetLines(Snapper* cabinet)
{
    JoinLines(cabinet, {&ks::CabinetBack, &ks::WallCabinetBack});
}

namespace {
bool IsStraightCabinet(const Snapper* obj)
{
    auto* o = const_cast<Snapper*>(obj);
    return IsCabinetBase(o) || IsWallCabinetBase(o) || IsTallCabinetBase(o);
}

bool HasWallFace(const Snapper* obj)
{
    for (Attach* a = GetObjAttaches(const_cast<Snapper*>(obj)); a; a = a->next)
        if (IsWallFace(a)) return true;
    return false;
}

// A cabinet stands with its back at a wall's face but belongs to its run, not to the room: the
// wall is never selected, copied or deleted with it.
bool BackOnWallFace(const Snapper* obj, const Connect* c)
{
    const Snapper* other = c->other;
    if (!other) return false;
    if (IsStraightCabinet(obj)) return !IsStraightCabinet(other) && HasWallFace(other);
    return IsStraightCabinet(other) && HasWallFace(obj);
}
}  // namespace

void InitCabinetBaseClass()
{
    SnapperClass* klass = NewBase("CabinetBase");
    if (!klass) return;
    PutLooseConnectHook(&BackOnWallFace);
    SetStdSlot(klass, kStdDrop, &FloorCabinetDrop);
    PutRealProp(klass, &kp::SkirtingHeight, 0.16);
    PutRealProp(klass, &kp::CabinetWallHeight, 0.3);
    PutLimits(klass, 1.8, 0.3);
}

void InitWallCabinetBaseClass()
{
    SnapperClass* klass = NewBase("WallCabinetBase");
    if (!klass) return;
    SetStdSlot(klass, kStdDrop, &WallCabinetDrop);
    SetStdSlot(klass, kStdLoaded, &WallCabinetLoaded);
    SetStdSlot(klass, kStdStretchable, &WallStretchable);
    PutLimits(klass, 1.2, 0.2);
}

void InitTallCabinetBaseClass()
{
    SnapperClass* klass = NewBase("TallCabinetBase");
    if (!klass) return;
    SetStdSlot(klass, kStdDrop, &FloorCabinetDrop);
    PutRealProp(klass, &kp::SkirtingHeight, 0.16);
    PutLimits(klass, 1.8, 0.3);
}

void InitStraightCabinetClass(const char* name)
{
    if (const FloorRow* row = FindRow(kFloorRows, name)) {
        SnapperClass* klass = NewCabinetClass(name, Kind::kFloor);
        if (!klass) return;
        if (row->minDepth > 0) SetStdSlot(klass, kStdToolboxSelectActive, &DepthSelectActive);
        PutDefaults(klass, FloorDefaults(*row));
        PutSurfaces(klass, kFloorSurfaces);
        FinishClass(klass, Kind::kFloor);
    } else if (const WallRow* row = FindRow(kWallRows, name)) {
        SnapperClass* klass = NewCabinetClass(name, Kind::kWall);
        if (!klass) return;
        PutDefaults(klass, WallDefaults(*row));
        PutSurfaces(klass, kWallSurfaces);
        FinishClass(klass, Kind::kWall);
    } else if (const TallRow* row = FindRow(kTallRows, name)) {
        SnapperClass* klass = NewCabinetClass(name, Kind::kTall);
        if (!klass) return;
        PutDefaults(klass, TallDefaults(*row));
        PutSurfaces(klass, kTallSurfaces);
        FinishClass(klass, Kind::kTall);
    }
}

void InitApplianceClass(const char* name)
{
    const bool fridge = !std::strcmp(name, "Refrigerator");
    if (!fridge && std::strcmp(name, "Dishwasher")) return;
    const Kind kind = fridge ? Kind::kTall : Kind::kFloor;
    SnapperClass* klass = NewCabinetClass(name, kind);
    if (!klass) return;
    if (fridge) {
        std::vector<Default> d = TallDefaults(kRefrigeratorRow);
        d.push_back(R(&zp::z, 0.0));
        PutDefaults(klass, d);
        PutSurfaces(klass, kTallSurfaces);
    } else {
        PutDefaults(klass, DishwasherDefaults());
        PutSurfaces(klass, kFloorSurfaces);
    }
    FinishClass(klass, kind);
}

namespace {
void InitRefrigerator() { InitApplianceClass("Refrigerator"); }
void InitDishwasher() { InitApplianceClass("Dishwasher"); }
}  // namespace

void (*GetApplianceInit(const char* name))()
{
    if (!std::strcmp(name, "Refrigerator")) return &InitRefrigerator;
    if (!std::strcmp(name, "Dishwasher")) return &InitDishwasher;
    return nullptr;
}

namespace {
template <int N> void InitNth() { InitStraightCabinetClass(kNames[N]); }
template <int... N> constexpr auto MakeInits(std::integer_sequence<int, N...>)
{
    return std::array<void (*)(), sizeof...(N)> {&InitNth<N>...};
}
constexpr auto kInits = MakeInits(std::make_integer_sequence<int, std::size(kNames)>());
}  // namespace

void (*GetStraightCabinetInit(const char* name))()
{
    for (size_t i = 0; i < std::size(kNames); i++)
        if (!std::strcmp(kNames[i], name)) return kInits[i];
    return nullptr;
}

int32_t GetStraightCabinetNames(const char* const** names)
{
    *names = kNames;
    return static_cast<int32_t>(std::size(kNames));
}
