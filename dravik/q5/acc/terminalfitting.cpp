// The terminal fitting of the series.
#include "dravik/q5/acc/terminalfitting.h"

#include <cmath>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/class/snapper/shelf25d.h"
#include "dravik/q5/class/snapper/support.h"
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
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"
#include "std/common/classkit.h"

// Draws, places and describes in 3D a five-bar chrome profile that hangs on an upright line. A
// drag goes through DoSnap, which tests the section, sets the depth from the gable on that side,
// reshapes, and then looks for a free place on the line. The depth property holds the gable's
// depth beyond 0.383; it shifts the drawing, the box and the 3D blocks forward while the snap
// point stays where it is. The 2.5D drawing and Get3D spell out the same five bars separately and
// have to be changed together.
ZR_SOURCE_NAME("dravik/q5/acc/terminalfitting");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "TerminalFitting";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
constexpr double kBar = 0.007;
// The depth of the whole profile: it runs from 0.021 behind D to 0.197 in front of it.
constexpr double kReach = 0.218;

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
// Either of the two left line names counts as left; a line with another name is treated as right
// by DoSnap.
bool IsLeftLine(const Attach* line)
{
    return DravikQ5IsLine(line, &DravikZname::LeftVert) ||
           DravikQ5IsLine(line, &DravikZname::LeftVert2);
}

struct Sizes {
    double w, d, h;
};
Sizes SizesOf(const Snapper* obj)
{
    return {Real(obj, &zcs::width), Real(obj, &zcs::depth), Real(obj, &zcs::height)};
}

// Rebuilds everything that depends on the three sizes, handing the object's own snap and attach
// lists back to the builders so that they are reshaped and not built anew.
void Reshape(Snapper* obj)
{
    const Sizes s = SizesOf(obj);
    PutObjGraphs(obj, NewTerminalFittingGraph(s.w, s.d, s.h),
                 BuildTerminalFittingBox(s.w, s.d, s.h));
    MakeTerminalFittingSnaps(obj->snap, s.w, s.d);
    MakeTerminalFittingAttach(obj->attach, obj, s.w);
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    const Sizes s = SizesOf(obj);
    Graph* content = NewGraph();
    AppendGraph(content, BuildTerminalFittingGraph(s.w, s.d, s.h));
    AppendGraph(content, NewProjectedLineGraph(0, 0, s.h, 0, 0, 0.36));
    return DravikQ5ScaledGraph(content, 3);
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    // Without a line to hang on the drag step ends here, and nothing on the fitting has been
    // changed yet.
    Attach* line = DravikQ5PlacementLine(obj, p, placement);
    if (!line) return 0;
    Snapper* carrier = line->obj;
    Snapper* section = DravikGetRef0(carrier);
    // The side neighbour is asked about only when the carrier belongs to a section; the wall test
    // is made in either case.
    if (DravikQ5IsWallRefused(section, line, 0) ||
        (section && DravikQ5StandsOnSideNeighbour(section, IsLeftLine(line) ? 1 : 0))) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    PointValue q = placement->point;
    // The side comes from the place and not from the line's name: a point to the right of the
    // carrier's origin, beyond the tolerance, takes the right gable.
    const int32_t right = q.x - TransformObjPos(carrier, MakePoint(0, 0)).x >= kSame ? 1 : 0;
    const double depth = GetTerminalFittingDepth(carrier, right);
    // The depth has to be settled before the search for a free place, so that the search sees the
    // fitting in its final shape.
    if (std::fabs(depth - Real(obj, &zcs::depth)) >= kSame) {
        PutRealProp(obj, &zcs::depth, depth);
        DravikQ5ReshapeDragged(obj);
    }
    // IsTerminalFitting is the filter for what may block the place. The call receives q by
    // address, and the snap below uses q instead of the point of the placement.
    if (!DravikQ5FreePlaceOnLine(obj, line, &IsTerminalFitting, nullptr, &q)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

// Not hung: the outputs left as given.
void GetRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    Snapper* carrier = GetSnapNameConnect(obj, &zn::left);
    Attach* line = MatchingAttach(obj, &zn::left);
    if (!carrier || !line || !x || !y || !z) return;
    // The snap's place is brought into the carrier's own coordinates, which makes it comparable
    // with the line's first point below.
    const PointValue at =
        InverseTransformObjPos(carrier, TransformObjPos(obj, GetSnapPos(obj, &zn::left)));
    // The height is measured from the line's first point: a snap exactly there adds 0.1445 - 0.004
    // = 0.1405 to the carrier's z.
    const double base = GetAttachLinePos(carrier, GetAttachName(line)).p1.y;
    *x = *y = *z = 0;
    if (auto pos = ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(carrier,
                                                                                   kStdGetRef3DPos))
        pos(carrier, line, x, y, z);
    *x += (DravikQ5IsLine(line, &DravikZname::LeftVert) ? 0 : DravikGetRef0Width(carrier)) + 0.021;
    *z += at.y - (base - 0.1445) - 0.004;
}

// The key is fixed, so fittings of different depth list the same article.
void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    DravikQ5AccArticle(obj, owner, "Q5 TerminalFitting", list);
}

// The profile's five bars as chrome blocks where the elevation draws them.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const Sizes s = SizesOf(obj);
    // The last block is H - 0.221 high and would vanish at 0.221 or less; at the usual 0.253 it is
    // 0.032. The depth is not tested because 0 is a normal value for it.
    if (!(s.w > 0) || !(s.h > 0.221) || !GetSnapNameConnect(obj, &zn::left)) return 0;
    double rot = 0;
    const Point3Value origin = DravikQ5RefOrigin(obj, &rot);
    const double D = s.d, W = s.w, H = s.h;
    const std::vector<Q5Block3D> bars {
        DravikQ5AxisBlock(0, D - 0.021, 0.039, W, kBar, H - 0.039),
        DravikQ5AxisBlock(0, D - 0.021, H / 2 + 0.039, W, 0.109, kBar),
        DravikQ5AxisBlock(0, D + 0.088, 0.046, W, kBar, H / 2),
        DravikQ5AxisBlock(0, D - 0.021, 0.039, W, kReach, kBar),
        DravikQ5AxisBlock(0, D + 0.19, 0.007, W, kBar, H - 0.221)};
    return DravikQ5Body3D({{bars, "Chrome"}}, origin, rot);
}

// Skips null objects and those not fully alive, since the hook may be called while sections are
// being changed.
void UpdateNeighbourAttachPos(Snapper* obj)
{
    if (obj && IsFullyAlive(obj)) UpdateNeighborSnapPos(obj);
}

}  // namespace

int32_t IsTerminalFitting(Snapper* obj) { return DravikQ5IsA(obj, kName); }

SnapperClass* SelectTerminalFitting(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 4, a, b);
}

Graph* BuildTerminalFittingGraph(double W, double D, double H)
{
    Graph* g = NewGraph();
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    const double t = kBar;
    // Each bar is given by three faces, the front one lying at the far edge of the top one: the
    // first bar starts at D - 0.021, is 0.007 deep, and so has its front at D - 0.014.
    struct Bar {
        Q5Face top, front, side;
    } const bars[] = {
        {{kQ5Top, 0, D - 0.021, 0.039, W, t},
         {kQ5Front, 0, D - 0.014, 0.039, W, H - 0.039},
         {kQ5Side, 0, D - 0.021, 0.039, H - 0.039, t}},
        {{kQ5Top, 0, D - 0.021, H / 2 + 0.039, W, 0.109},
         {kQ5Front, 0, D + 0.088, H / 2 + 0.039, W, t},
         {kQ5Side, 0, D - 0.021, H / 2 + 0.039, t, 0.109}},
        {{kQ5Top, 0, D + 0.088, 0.046, W, t},
         {kQ5Front, 0, D + 0.095, 0.046, W, H / 2},
         {kQ5Side, 0, D + 0.088, 0.046, H / 2, t}},
        {{kQ5Top, 0, D - 0.021, 0.039, W, kReach},
         {kQ5Front, 0, D + 0.197, 0.039, W, t},
         {kQ5Side, 0, D - 0.021, 0.039, t, kReach}},
        {{kQ5Top, 0, D + 0.19, 0.007, W, t},
         {kQ5Front, 0, D + 0.197, 0.007, W, H - 0.221},
         {kQ5Side, 0, D + 0.19, 0.007, H - 0.221, t}},
    };
    for (const Bar& b : bars) DravikQ5AddProjectedBar(g, b.top, b.front, b.side, &chrome);
    return g;
}

// Nests the drawing one level down, for Reshape and the class defaults alike.
Graph* NewTerminalFittingGraph(double w, double d, double h)
{
    Graph* g = NewGraph();
    AppendGraph(g, BuildTerminalFittingGraph(w, d, h));
    return g;
}

Graph* BuildTerminalFittingBox(double W, double D, double H)
{
    Graph* g = NewGraph();
    // The null colour leaves the box without a finish. It begins at D, while the profile itself
    // begins 0.021 behind that.
    DravikQ5AddProjectedBar(g, {kQ5Top, 0, D, 0, W, kReach}, {kQ5Front, 0, D + kReach, 0, W, H},
                            {kQ5Side, 0, D, 0, H, kReach}, nullptr);
    return g;
}

Snap* MakeTerminalFittingSnaps(Snap* list, double w, double d)
{
    Q5RestingProjection rest;
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    // The depth d is left out of the snap point on purpose of the geometry: d is what exceeds
    // 0.383, so the fitting hangs by the same point on each gable and its drawing moves forward.
    // Only the marker's place follows w and d.
    Snap* s = NewSnap(kPkg, klass, nullptr, DravikQ5Project(0, -0.383, 0.03), kPi / 2,
                      &DravikSnap::Q5ShelfLineV, &zn::left);
    PutSnapZGroup(s, &zg::left);
    PutSnapShowSymbol(s, 1);
    PutSnapDrawPos(s, DravikQ5Project(w / 2, d + kReach, 0.1));
    // The second type lets the same snap take lines of either kind.
    AddSnapType1(s, &DravikSnap::Q5ShelfLineVR);
    return list ? list : s;
}

Attach* MakeTerminalFittingAttach(Attach* list, Snapper*, double w)
{
    return MakeCenterHorizontalAttach(list, w);
}

double GetTerminalFittingDepth(Snapper* obj, int32_t right)
{
    // Accepts a fitting, whose carrier is found through its connection, or the carrier itself,
    // which DoSnap passes because the fitting is not connected yet.
    Snapper* carrier = IsTerminalFitting(obj) ? GetSnapNameConnect(obj, &zn::left) : obj;
    Snapper* section = carrier ? DravikGetRef0(carrier) : nullptr;
    // Starting from 0.383 makes the result 0 when there is no section. A gable 0.6 deep gives
    // 0.217.
    double depth = 0.383;
    if (section) {
        GableInfo l {}, r {};
        DravikGetCommonGables(section, 0, &l, &r);
        depth = right ? r.depth : l.depth;
    }
    return depth - 0.383;
}

void DravikQ5RegisterTerminalFittingHooks()
{
    // The present hooks are read, one member is replaced and the whole is stored again, so hooks
    // registered by others survive.
    Q5Shelf25DHooks hooks = GetQ5Shelf25DHooks();
    hooks.updateNeighbourAttachPos = &UpdateNeighbourAttachPos;
    SetQ5Shelf25DHooks(hooks);
}

void InitTerminalFittingClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kName, kPkg, "GableAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // Width, depth and height are repeated as literals in the graphs, the snaps and the attach
    // below; keep them equal.
    PutRealProp(klass, &zcs::width, 0.021);
    PutRealProp(klass, &zcs::depth, 0.0);
    PutRealProp(klass, &zcs::height, 0.253);
    PutRealProp(klass, &zcs::UpThick, 0.001);
    PutRealProp(klass, &zcs::DownThick, 0.221);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &zcs::NoSnapHUD, 1);
    PutProp(klass, &zp::IsLeft, 0);
    PutProp(klass, &DravikProp::BlockVerticalLines, 0);
    PutProp(klass, &DravikProp::NeedGableHoop, 0);
    PutClassGraphs(klass, NewTerminalFittingGraph(0.021, 0, 0.253),
                   BuildTerminalFittingBox(0.021, 0, 0.253));
    PutClassSnaps(klass, MakeTerminalFittingSnaps(nullptr, 0.021, 0), 0.9,
                  MakeTerminalFittingAttach(nullptr, nullptr, 0.021));
}
