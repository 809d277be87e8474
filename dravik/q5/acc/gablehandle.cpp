// The gable handle of the series.
#include "dravik/q5/acc/gablehandle.h"

#include <cmath>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/gables.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/gablefamily.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/class/snapper/gableacc.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Draws a bar carried by arms beside a gable line and decides where and on which side it may be
// dropped. A drop finds the line, tests the refusals, takes the side from the pointer and looks
// for a free place; only then does it change the handle and snap it. A change of side goes through
// IsLeft, which the drawing, plan, snaps and 3D body each read, so the handle has to be reshaped
// after it. The shared gable accessory code supplies the snaps, the reshape and the upkeep of the
// plan.
ZR_SOURCE_NAME("dravik/q5/acc/gablehandle");

namespace {

constexpr double kSame = 1e-10;
// kYc is the same depth centre that GableAccY0 uses, so the two have to change together.
constexpr double kBar = 0.032, kArm = 0.006, kYc = 0.1915;

Q5KeyCheck gKey {"dravik/q5/acc/gablehandle", 200, 0};

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

// An arm: a strip in the plane of its depth from the line (at the origin) out to the bar.
void AddArm(Graph* g, double x, double y, double z, double s, double w, double h, rgb fill)
{
    // Path points are relative to the path's start, so each projected corner has the projected
    // origin subtracted.
    const PointValue o = DravikQ5Project(x, y, z);
    Graph* path = AddGPath(g, o.x, o.y, 1, &gd::None);
    // With width 0.25 and height 0.15 on the left side, the corners lie at x 0.234, z -0.15, then
    // x 0.2375, z -0.143, then back at x 0, z 0.007. Adding the 0.0105 at which the arm starts
    // puts the first one at 0.2445, the middle of the bar.
    for (const Point3Value& p :
         {Point3Value {s * (w - 0.016), 0, -h}, Point3Value {s * (w - 0.0125), 0, -h + 0.007},
          Point3Value {0, 0, 0.007}}) {
        const PointValue q = DravikQ5Project(x + p.x, y + p.y, z + p.z);
        GPathLineToXY(path, q.x - o.x, q.y - o.y);
    }
    EndGPath(path, 1);
    SetGraphFillColor(path, fill);
}

void GetRefParts(Snapper* handle, Snapper* owner, ItemList* list)
{
    char key[200];
    DravikQ5AccKey(&gKey, key, "Q5 GableHandle");
    DravikQ5AccArticle(handle, owner, key, list);
}

void UpdateStateChange(Snapper* handle)
{
    GableAccUpdateStateWith(handle, &MakeGableHandlePlanGraph);
}

int32_t DoSnap(Snapper* handle, PointValue p, const SnapAngle* placement)
{
    Attach* line = DravikQ5PlacementLine(handle, p, placement);
    // Without a line the drop ends quietly with 0; the refusals below also call DravikQ5Refuse.
    // From here on placement is read without a test, so a line found is taken to mean that there
    // is a placement.
    if (!line) return 0;
    Snapper* main = DravikGetRef0(line->obj);
    const bool leftLine = DravikQ5IsLine(line, &DravikZname::LeftVert) ||
                          DravikQ5IsLine(line, &DravikZname::LeftVert2);
    Snapper* carried = DravikGetRef0(DravikGetGableOwner(line));
    // Each test can refuse alone. The neighbour test gets 1 for either left line and 0 for
    // another, and the depth test applies the same 0.25 limit as GableAccessoryDoSnap.
    if (DravikQ5IsWallRefused(main, line, 0) ||
        (main && DravikQ5StandsOnSideNeighbour(main, leftLine ? 1 : 0)) ||
        (carried && std::fabs(0.25 - Real(carried, &zcs::depth)) < kSame)) {
        DravikQ5Refuse(handle, p);
        return 0;
    }
    // The side is worked out from the original placement point, before the search for a free place
    // can move q.
    const int32_t left =
        GableHandleSideFromPointer(handle, p, line, placement->angle, placement->point);
    PointValue q = placement->point;
    if (!DravikQ5FreePlaceOnLine(handle, line, &IsGableHandle, nullptr, &q)) {
        DravikQ5Refuse(handle, p);
        return 0;
    }
    // The handle is changed only after the last refusal, so a refused drop leaves its side and
    // shape alone. The reshape comes before SnapToAttach, so the handle is attached with the shape
    // of its new side. An automatic insert keeps the side it has.
    if (!IsAutoInsert() && GetPropOrNil(handle, &zp::IsLeft) != left) {
        PutProp(handle, &zp::IsLeft, left);
        DravikQ5PutBlockSide(handle, left);
        DravikQ5ReshapeDragged(handle);
    }
    return SnapToAttach(handle, placement->snap, line, placement->angle, q);
}

// The bar in 3D: a plain block where the handle hangs (the arms are too thin to matter there).
intptr_t Get3D(Snapper* handle, int32_t)
{
    const double w = Real(handle, &zcs::width), d = Real(handle, &zcs::depth),
                 h = Real(handle, &zcs::height);
    const bool left = GetPropOrNil(handle, &zp::IsLeft) != 0;
    // This is the box DrawGableHandle25D gives the bar and has to stay equal to it. At width 0.25
    // it covers x 0.2285 to 0.2605 on the left and -0.2605 to -0.2285 on the right.
    const double xb = left ? w - 0.0215 : -w - 0.0105;
    return GableAccBody3D(handle, {DravikQ5AxisBlock(xb, kYc - d / 2, -h, kBar, d, kBar)});
}

}  // namespace

int32_t IsGableHandle(Snapper* obj) { return obj && DravikQ5IsA(obj, "GableHandle") ? 1 : 0; }

SnapperClass* SelectGableHandle(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "GableHandle", 4, a, b);
}

int32_t GableHandleSideFromPointer(Snapper* handle, PointValue pointer, Attach* line, double angle,
                                   PointValue at)
{
    // An automatic insert has no pointer to follow, so the stored side is returned, reduced to 1
    // or 0.
    if (IsAutoInsert()) return GetPropOrNil(handle, &zp::IsLeft) ? 1 : 0;
    // The direction from the placement point to the pointer is turned into the line's own frame by
    // taking off the rotation of its object and the placement angle. A handle on a turned section
    // thus still lands on the side pointed at.
    return DravikQ5SideOfAngle(GetPointAngle(at, pointer) - (line ? GetObjRot(line->obj) : 0) -
                               angle);
}

Graph* DrawGableHandle25D(Snapper* handle)
{
    const double w = Real(handle, &zcs::width), d = Real(handle, &zcs::depth),
                 h = Real(handle, &zcs::height);
    const bool left = GetPropOrNil(handle, &zp::IsLeft) != 0;
    const double s = left ? 1 : -1, xa = 0.0105 * s;
    const rgb arms = DravikQ5ColourRgb(handle, &DravikProp::FrameColor);
    const rgb bar = DravikQ5ColourRgb(handle, &DravikProp::DravikColor);
    Q5RestingProjection rest;
    Graph* g = NewGraph();
    // The order is the depth order. At depth 0.357 the back arms lie at y 0.013 and are partly
    // covered by the bar, while those at y 0.37 are drawn over it. The two arms of a pair differ
    // only in z, by 0.018.
    AddArm(g, xa, kYc - d / 2, 0.0035, s, w, h, arms);
    AddArm(g, xa, kYc - d / 2, 0.0215, s, w, h, arms);
    AddProjectedBar(g, left ? w - 0.0215 : -w - 0.0105, kYc - d / 2, -h, kBar, d, kBar, 4, &bar);
    AddArm(g, xa, kYc + d / 2, 0.0035, s, w, h, arms);
    AddArm(g, xa, kYc + d / 2, 0.0215, s, w, h, arms);
    return g;
}

Graph* MakeGableHandleGraph(int32_t, Snapper* handle)
{
    if (!handle) return MakeGableAccPlaceholder();
    Graph* g = NewGraph();
    AppendGraph(g, DrawGableHandle25D(handle));
    return g;
}

Graph* MakeGableHandlePlanGraph(Snapper* handle)
{
    const double w = Real(handle, &zcs::width), d = Real(handle, &zcs::depth);
    const bool left = GetPropOrNil(handle, &zp::IsLeft) != 0;
    const PointValue at = DravikQ5GableAccPlanPos(handle);
    Graph* g = NewGraph();
    const double armX = left ? at.x : at.x - w;
    for (const double y : {at.y - d / 2, at.y + d / 2 - kArm}) {
        Graph* arm = AddGRect(g, armX, y, w, kArm, &gd::None);
        SetGraphFillColor(arm, DravikQ5ColourRgb(handle, &DravikProp::FrameColor));
    }
    // The bar is centred on the outer arm ends, reaching 0.016 past them, and fits between the
    // arms: a depth of 0.357 leaves it 0.345.
    Graph* bar = AddGRect(g, (left ? at.x + w : at.x - w) - 0.016, at.y - d / 2 + kArm, kBar,
                          d - 2 * kArm, &gd::None);
    SetGraphFillColor(bar, DravikQ5ColourRgb(handle, &DravikProp::DravikColor));
    return g;
}

Snap* MakeGableHandleSnaps(Snap* list, Snapper* handle)
{
    Snap* first = MakeGableAccessorySnaps(list, handle);
    const double w = handle ? Real(handle, &zcs::width) : 0.05;
    const double d = handle ? Real(handle, &zcs::depth) : 0.05;
    const double h = handle ? Real(handle, &zcs::height) : 0.05;
    const double s = !handle || GetPropOrNil(handle, &zp::IsLeft) ? 1 : -1;
    // This replaces the marker position set by the shared builder. Since z grows downward, kBar -
    // h is the bar's lower edge, -0.118 for a height of 0.15. Without a handle the left side and
    // 0.05 are used, as in that builder.
    if (first) PutSnapDrawPos(first, DravikQ5Project(s * w, d, kBar - h));
    return first;
}

void GableHandleReshape(Snapper* handle)
{
    GableAccReshape(handle, &MakeGableHandleGraph, &MakeGableHandleGraph, &MakeGableHandleSnaps,
                    &GableAccNoAttaches);
}

void DefineGableHandleClass()
{
    // The defaults are written out here and not taken from DefineGableAccMember, so a change to
    // the shared ones has to be repeated in this list.
    SnapperClass* klass = DravikQ5DefineAcc("GableHandle", "DravikQ5", "GableAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &GableHandleReshape);
    SetStdSlot(klass, kStdEnter, &GableAccEnterReshape);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    PutRealProp(klass, &zcs::width, 0.25);
    PutRealProp(klass, &zcs::depth, 0.357);
    PutRealProp(klass, &zcs::height, 0.15);
    PutProp(klass, &zp::IsLeft, 1);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    DravikQ5PutClassColour(klass, &DravikProp::DravikColor, "Beech");
    PutRealProp(klass, &zcs::UpThick, 0.007);
    PutRealProp(klass, &zcs::DownThick, 0.075);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &zcs::NoSnapHUD, 1);
    PutProp(klass, &zp::Hidden, 1);
    PutProp(klass, &DravikProp::NeedGableHoop, 0);
    PutProp(klass, &DravikProp::BlockVerticalLines, 1);
    // The same builder serves as first and second graph, both here and in GableHandleReshape.
    PutGableAccClassShape(klass, &MakeGableHandleGraph, &MakeGableHandleGraph,
                          &MakeGableHandleSnaps, &GableAccNoAttaches);
}
