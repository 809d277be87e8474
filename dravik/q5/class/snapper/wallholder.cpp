// The series' wall holders.
#include "dravik/q5/class/snapper/wallholder.h"

#include <cmath>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/class/snapper/gableback.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/wand2gable.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "dravik/q5/init.h"
#include "dravik/q5/railpic.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Places, draws and lists two kinds of wall holder on top of the GableBack class. One set of
// handlers serves both: Kind reads the type property, and the picture, the plan piece, the 3D
// block and the article key branch on it. A drop goes through DoSnap, which turns away unsuitable
// ends before GableBack does the snapping; later state changes keep the plan piece on its gable.
// InitWallHolderClass has to run before InitWandWallHolderClass, which derives from its class and
// sets no handlers of its own.
ZR_SOURCE_NAME("dravik/q5/acc/wallholder");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "WallHolder";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;

// Looks the handler up on GableBack by name, not on the object's direct parent. WandWallHolder
// derives from WallHolder, so a lookup on the direct parent would find the handlers below again
// and recurse.
template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>(kPkg, "GableBack", slot); }

int32_t Kind(const Snapper* obj)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, &DravikQ5Prop::WallHolderType)) : 1;
}

// Rebuilds pictures, snaps and attaches from the kind. Each of the two graph slots gets a drawing
// of its own rather than one shared pointer, and the bounding box is dropped last, once the new
// shape is in.
void Reshape(Snapper* obj)
{
    const int32_t kind = Kind(obj);
    Graph* second = MakeWallHolderGraph(obj, kind);
    PutObjGraphs(obj, MakeWallHolderGraph(obj, kind), second);
    MakeWallHolderSnaps(obj->snap);
    MakeNoAttaches(obj->attach);
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    if (Kind(obj) == 2) return PutGraphScale(NewWandWallHolderGraph(), 9);
    return PutGraphScale(NewWallHolderBracketGraph(), 18);
}

// Where the plan piece stands now: the position of its turned group.
bool PlanPieceAt(const Graph* extra, PointValue p)
{
    // Expects the nesting MakeWallHolderExtra2d builds, a collection whose first child is the
    // placed group. Any other shape answers false, which makes the caller build the piece again.
    if (!extra || extra->kind != kGCollection) return false;
    const Graph* sub = static_cast<const GCollection*>(extra)->first;
    if (!sub || sub->kind != kGCollection) return false;
    const PointValue at = static_cast<const GCollection*>(sub)->position;
    return std::fabs(at.x - p.x) < kSame && std::fabs(at.y - p.y) < kSame;
}

// The plan piece is made once it is placed, and again when the gable side it follows moved (the
// section got wider or the holder changed gables).
void UpdateStateChange(Snapper* obj)
{
    // Nothing is built while a file loads. Afterwards a missing piece, or one off its place by
    // 1e-10 or more in x or y, is replaced; otherwise the existing piece stays.
    if (!IsBinLoading()) {
        auto* extra = reinterpret_cast<Graph*>(GetObjPropOrNil(obj, &DravikProp::Extra2d));
        if (!extra || !PlanPieceAt(extra, DravikQ5GableBackPlanPos(obj)))
            DravikPutExtra2d(obj, MakeWallHolderExtra2d(obj));
    }
    // GableBack's own handling runs in each case, also during loading.
    if (auto parent = Parent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    // Without a placement both the section and the line name stay null; the two refusals then do
    // not apply and GableBack decides.
    const Attach* at = placement ? placement->attach : nullptr;
    Snapper* section = at && at->obj ? DravikGetRef0(at->obj) : nullptr;
    const EnumSym name = at ? GetAttachName(at) : nullptr;
    // The rail test covers straight sections only. It is made per end: with the right end on the
    // rail and the left one standing, RightVert is refused and LeftVert still goes on to the
    // ownership test.
    if (section && DravikQ5IsShelf(section)) {
        GableInfo l {}, r {};
        DravikGetCommonGables(section, 0, &l, &r);
        int32_t onL = 0, onR = 0;
        DravikQ5GetWandSides(section, l.own, r.own, &onL, &onR);
        if ((name == &DravikZname::RightVert && onR) || (name == &DravikZname::LeftVert && onL)) {
            DravikQ5Refuse(obj, p);
            return 0;
        }
    }
    // LeftVert2 counts as the left side here, although the rail test above does not look at it.
    // Every other name, RightVert included, gives side 0.
    const int32_t side = name == &DravikZname::LeftVert || name == &DravikZname::LeftVert2 ? 1 : 0;
    if (DravikQ5GableOwnedByNeighbour(section, side)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

// Two holders make one article.
void RefParts(Snapper* obj, Snapper* listed, ItemList* list)
{
    char key[kDravikLookupKeySize];
    mSafeSPrintfN(key, sizeof key, "%s", Kind(obj) == 1 ? "Q5 WallHolder" : "Q5 WandlHolder");
    // The quantity 0.5 makes two holders add up to one article: three of a kind come to 1.5. The
    // article is looked up for the listed object when there is one, else for the holder itself.
    DravikLookupItemArticle(listed ? listed : obj, key, 0.5, list);
}

// The bracket (0.062 wide, 0.02 out from the wall, 0.02 high) or the rail hook (0.05 wide,
// 0.043 out, 0.05 high), in chrome, against the wall at the gable's back edge.
intptr_t Get3D(Snapper* obj, int32_t)
{
    double rot = 0;
    const Point3Value origin = DravikQ5HungOrigin(obj, &rot);
    // Each block is given by its start corner and its size, so it is centred across the gable and
    // ends at 0 towards the wall. The bracket runs from -0.031 to 0.031 in x and from -0.02 to 0
    // in y.
    const Q5Block3D block = Kind(obj) == 2 ? DravikQ5AxisBlock(-0.025, -0.043, 0, 0.05, 0.043, 0.05)
                                           : DravikQ5AxisBlock(-0.031, -0.02, 0, 0.062, 0.02, 0.02);
    return DravikQ5Body3D({{{block}, "Chrome"}}, origin, rot);
}

}  // namespace

int32_t IsWallHolder(Snapper* obj) { return obj ? DravikQ5IsA(obj, kName) : 0; }

// The kind alone chooses the picture and the object is not read, so class setup can pass null.
Graph* MakeWallHolderGraph(Snapper*, int32_t kind)
{
    Graph* g = NewGraph();
    // The shift of -0.0915 matches the draw position of the snap in MakeWallHolderSnaps; change
    // both together. The rail hook sits another -0.015 along y, at -0.1065 in all.
    Graph* sub = AddSubGraphScaled(g, 0, -0.0915, 0, 1, &gd::None);
    if (kind == 2)
        AppendGraph(AddSubGraphScaled(sub, 0, -0.015, 0, 1, &gd::None), NewWandWallHolderGraph());
    else
        AppendGraph(sub, NewWallHolderBracketGraph());
    return g;
}

Snap* MakeWallHolderSnaps(Snap* list)
{
    // A given list is refilled in place and handed back; without one the new snap itself is
    // returned. The projection is put to rest before the projected points are taken and again at
    // the end.
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    Snap* left = NewSnap(kPkg, klass, nullptr, DravikQ5Projected(0, 0, 0), kPi / 2,
                         &DravikSnap::Q5ShelfLineV, &zn::left);
    PutSnapZGroup(left, &zg::left);
    PutSnapShowSymbol(left, 1);
    PutSnapDrawPos(left, DravikQ5Projected(0, -0.02, -0.0915));
    // With the type given at creation this makes four accepted line types, so the holder fits the
    // upright lines of both the Q5 and the Tiskel sections.
    AddSnapType1(left, &DravikSnap::Q5ShelfLineVR);
    AddSnapType1(left, &DravikSnap::TiskelShelfLineV);
    AddSnapType1(left, &DravikSnap::TiskelShelfLineVR);
    DravikQ5RestProjection();
    return list ? list : left;
}

Graph* MakeWallHolderExtra2d(Snapper* obj)
{
    const PointValue p = DravikQ5GableBackPlanPos(obj);
    Graph* g = NewGraph();
    // The position has to sit on this inner group, because PlanPieceAt reads it there to tell
    // whether the piece is out of date.
    Graph* sub = AddSubGraphScaled(g, p.x, p.y, kPi / 2, 1, &gd::None);
    AppendGraph(sub, Kind(obj) == 2 ? NewWallRailProfileGraph() : MakeWallHolderPlan());
    return g;
}

void InitWallHolderClass()
{
    SnapperClass* klass = DravikQ5NewAccClass(kName, kPkg, "GableBack", true);
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kSlotGetRefParts, &RefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    PutRealProp(klass, &zcs::UpThick, 0.01);
    PutRealProp(klass, &zcs::DownThick, 0.01);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutProp(klass, &DravikQ5Prop::WallHolderType, 1);
    PutClassGraphs(klass, MakeWallHolderGraph(nullptr, 1), MakeWallHolderGraph(nullptr, 1));
    PutClassSnaps(klass, MakeWallHolderSnaps(nullptr), 0.9, MakeNoAttaches());
}

void InitWandWallHolderClass()
{
    // Derives from WallHolder, so only the type, the pictures and the snaps are set here.
    SnapperClass* klass = DravikQ5NewAccClass("WandWallHolder", kPkg, kName, true);
    if (!klass) return;
    PutProp(klass, &DravikQ5Prop::WallHolderType, 2);
    PutClassGraphs(klass, MakeWallHolderGraph(nullptr, 2), MakeWallHolderGraph(nullptr, 2));
    PutClassSnaps(klass, MakeWallHolderSnaps(nullptr), 0.9, MakeNoAttaches());
}
