// The disc archive of the series.
#include "dravik/q5/acc/discarchive.h"

#include <cstring>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/divider.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/wireshelf.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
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
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Draws a small rack of four upright walls, places it on a wire shelf and supplies its article and
// 3D body. InitDiscArchiveClass puts the local functions into the class slots, and both Reshape
// and the class defaults go through the same graph and snap builders, so the class picture and a
// placed object agree. The walls, the snap and the 3D body share one frame: x and y are centred on
// the snap point and z runs downward, so the walls reach from 0 up to -h.
ZR_SOURCE_NAME("dravik/q5/acc/discarchive");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "DiscArchive";
constexpr double kPi = 3.141592653589793;
// The pitch is fixed and does not follow the width. It fits the class width exactly: 0.383 less
// two insets of 0.0055 leaves 0.372, which is three pitches of 0.124. Another width would leave
// the last wall off its inset.
constexpr double kPitch = 0.124, kInset = 0.0055;

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

// Compares the finishes by name. A missing name on either side counts as different, so DoSnap
// refuses the shelf in that case.
bool SameFinish(const Snapper* a, const Snapper* b)
{
    const char* x = DravikQ5ColourName(a, &DravikProp::FrameColor);
    const char* y = DravikQ5ColourName(b, &DravikProp::FrameColor);
    return x && y && std::strcmp(x, y) == 0;
}

void Line(Graph* g, double x0, double y0, double z0, double x1, double y1, double z1)
{
    const PointValue a = DravikQ5Project(x0, y0, z0), b = DravikQ5Project(x1, y1, z1);
    AddGVector(g, a.x, a.y, b.x, b.y, &gd::None);
}

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    Graph* second = BuildCentredBoxGraph(nullptr, nullptr, w, d, h, colour);
    PutObjGraphs(obj, BuildDiscArchiveGraph(nullptr, nullptr, w, d, h, colour), second);
    // The object's existing snap list is handed in, so the snaps are reshaped in place instead of
    // being made anew.
    MakeDiscArchiveSnaps(GetObjSnaps(obj), obj, w, d, h);
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    Graph* root = NewGraph();
    Graph* group = AddSubGraphScaled(root, 0, 0, 0, 2, &gd::None);
    AppendGraph(group, BuildDiscArchiveBody(Real(obj, &zcs::width), Real(obj, &zcs::depth),
                                            Real(obj, &zcs::height),
                                            DravikQ5ColourRgb(obj, &DravikProp::FrameColor)));
    AppendGraph(group, NewProjectedLineGraph(0, 0, 0, 0, 0, 0.72));
    return root;
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = placement ? placement->attach : nullptr;
    Snapper* carrier = line ? line->obj : nullptr;
    PointValue q = placement ? placement->point : p;
    // The order of the tests matters: the carrier must exist before its class and finish are read,
    // and the search for a free place comes last because it may move q. Without a placement the
    // carrier is null, so the last statement is reached only with a placement.
    if (!carrier || !IsExactlyWireShelf(carrier) || !SameFinish(carrier, obj) ||
        !DravikQ5FreePlaceOnLine(obj, line, &DravikIsHorizontalAcc, nullptr, &q)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    DravikQ5AccArticle(obj, owner, "Q5 RecordRack", list);
}

// Four walls of sheet standing on the shelf, 0.124 apart, and the rods along the width.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    // The negated comparisons also turn away sizes that are not numbers. Without a connection at
    // ShelfAcc there is no shelf to take the origin from, so no body is made.
    if (!(w > 2 * kInset) || !(h > 0) || !GetSnapNameConnect(obj, &DravikZname::ShelfAcc)) return 0;
    double rot = 0;
    // The shelf's answer for its line already stands the part on the shelf's top.
    const Point3Value o = DravikQ5ShelfAccOrigin(obj, &DravikZname::ShelfAcc, &rot);
    std::vector<Q5Block3D> parts;
    // Each sheet is 0.002 thick and shifted by half of that, which centres it on the wall line of
    // the drawing. For the width 0.383 the first one spans x -0.187 to -0.185. The sheets are
    // plain blocks of full height, without the slope of the drawn profile.
    for (int k = 0; k < 4; ++k)
        parts.push_back(
            DravikQ5AxisBlock(-w / 2 + kInset + kPitch * k - 0.001, -d / 2, -h, 0.002, d, h));
    parts.push_back(DravikQ5AxisBlock(-w / 2, -d / 2, -0.004, w, 0.004, 0.004));
    parts.push_back(DravikQ5AxisBlock(-w / 2, d / 2 - 0.004, -0.004, w, 0.004, 0.004));
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    return DravikQ5Body3D({{parts, finish ? finish : "Chrome"}}, o, rot);
}

}  // namespace

Graph* BuildDiscArchiveBody(double w, double d, double h, rgb colour)
{
    Graph* g = NewGraph();
    for (int k = 0; k < 4; ++k)
        AppendGraph(g, BuildDiscArchiveWall(d, h, -w / 2 + kInset + kPitch * k, -d / 2, 0, colour));
    Line(g, -w / 2, -d / 2, 0, w / 2, -d / 2, 0);
    // The middle line joins the outer walls at two thirds of the height, where their front edge
    // ends, but it is drawn along the back edge, y = -d/2.
    Line(g, -w / 2 + kInset, -d / 2, -2 * h / 3, w / 2 - kInset, -d / 2, -2 * h / 3);
    Line(g, -w / 2, d / 2, 0, w / 2, d / 2, 0);
    return g;
}

Graph* BuildDiscArchiveGraph(void*, void*, double w, double d, double h, rgb colour)
{
    Graph* g = NewGraph();
    AppendGraph(g, BuildDiscArchiveBody(w, d, h, colour));
    return g;
}

Graph* BuildDiscArchiveWall(double d, double h, double x, double y, double z, rgb)
{
    Graph* g = NewGraph();
    const PointValue at = DravikQ5Project(x, y, z);
    // The path starts at the wall's projected corner and the points below are offsets from it.
    // With d 0.262 and h 0.21 the top edge stays level to y 0.175 and then falls to a height of
    // 0.14 at the front.
    Graph* wall = AddGPath(g, at.x, at.y, 0, &gd::None);
    const double pts[][3] = {
        {0, 0, 0}, {0, 0, -h}, {0, 2 * d / 3, -h}, {0, d, -2 * h / 3}, {0, d, 0}};
    for (const auto& q : pts) {
        const PointValue r = DravikQ5Project(q[0], q[1], q[2]);
        GPathLineToXY(wall, r.x, r.y);
    }
    EndGPath(wall, 0);
    return g;
}

Graph* BuildCentredBoxGraph(void*, void*, double w, double d, double h, rgb)
{
    Graph* g = NewGraph();
    DravikQ5AddProjectedBar(g, {kQ5Top, -w / 2, 0, 0, w, d}, {kQ5Front, -w / 2, d, 0, w, h},
                            {kQ5Side, -w / 2, 0, 0, h, d}, nullptr);
    return g;
}

Snap* MakeDiscArchiveSnaps(Snap* list, Snapper*, double, double d, double)
{
    // Declared before the first projection so that it is in force until the function returns, for
    // the snap position and for its marker alike.
    Q5RestingProjection rest;
    // With a list the snap reshapes that list, which is also returned; with null, as for the class
    // defaults, the new snap is itself the result.
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* s = NewSnap(kPkg, klass, nullptr, DravikQ5Project(0, 0, 0), 3 * kPi / 2,
                      &DravikSnap::Q5ShelfLineH, &DravikZname::ShelfAcc);
    PutSnapZGroup(s, &zg::center);
    PutSnapShowSymbol(s, 1);
    PutSnapDrawPos(s, DravikQ5Project(0, d / 2, 0));
    return list ? list : s;
}

SnapperClass* SelectDiscArchive(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 4, a, b);
}

void InitDiscArchiveClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kName, "DravikMain", "DravikHorizontalAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &DividerStackLayer2);
    SetStdSlot(klass, kStdGetRef3DPos, &GetShelfAccRef3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // These three sizes are repeated as plain numbers in the class graphs and snaps below, so a
    // change here has to be made there too.
    PutRealProp(klass, &zcs::width, 0.383);
    PutRealProp(klass, &zcs::depth, 0.262);
    PutRealProp(klass, &zcs::height, 0.21);
    PutRealProp(klass, &zcs::UpThick, 0.1915);
    PutRealProp(klass, &zcs::DownThick, 0.2115);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    PutClassGraphs(klass, BuildDiscArchiveGraph(nullptr, nullptr, 0.383, 0.262, 0.21, chrome),
                   BuildCentredBoxGraph(nullptr, nullptr, 0.383, 0.262, 0.21, chrome));
    PutClassSnaps(klass, MakeDiscArchiveSnaps(nullptr, nullptr, 0.383, 0.262, 0.21), 0.9, nullptr);
}
