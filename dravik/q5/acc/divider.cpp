// The wire divider of the series.
#include "dravik/q5/acc/divider.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/wireshelf.h"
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

// Draws a wire divider, places it on a wire shelf of equal depth and supplies its article and 3D
// body. On a snap the divider takes over the shelf's finish first and then looks for room on the
// line, and the finish it holds afterwards decides its colour, its article key and its 3D
// material. The drawing counts y from the back, with the snap at d/2, while the 3D body is
// measured from the snap and so begins at -d/2. DividerStackLayer2 serves other accessories as
// well, so a change to it reaches beyond the divider.
ZR_SOURCE_NAME("dravik/q5/acc/divider");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "Divider";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
// The side of the square section of posts and bars. The drawing and the 3D body both build on it,
// so the thickness does not follow the width property.
constexpr double kT = 0.007;

// The 200 matches the size of the key buffer in GetRefParts; the two have to change together.
Q5KeyCheck gKey {"dravik/q5/acc/divider", 200, 0};

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
// Fetches the parent class's function for a slot, for overrides that extend it. The result can be
// null, so the caller tests it before calling.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "DravikHorizontalAcc", slot);
}

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    Graph* second = BuildDividerBox(w, d, h);
    PutObjGraphs(obj, NewDividerGraph(w, d, h, colour), second);
    MakeDividerSnaps(GetObjSnaps(obj), d);
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    Graph* g =
        BuildDividerGraph(Real(obj, &zcs::width), Real(obj, &zcs::depth), Real(obj, &zcs::height),
                          5, DravikQ5ColourRgb(obj, &DravikProp::FrameColor));
    return PutGraphScale(g, 2);
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = placement ? placement->attach : nullptr;
    Snapper* carrier = line ? line->obj : nullptr;
    // A missing carrier ends the test before its depth is read. The depths are compared with a
    // tolerance of 1e-10 because they are floating point values.
    if (!carrier || !IsExactlyWireShelf(carrier) ||
        std::fabs(Real(obj, &zcs::depth) - Real(carrier, &zcs::depth)) >= kSame) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    const char* mine = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    const char* theirs = DravikQ5ColourName(carrier, &DravikProp::FrameColor);
    if (HasProp(carrier, &DravikProp::FrameColor)) {
        // Compared before the property is written below, since afterwards both names would be the
        // same. A missing name counts as a change.
        const bool changed = !mine || !theirs || std::strcmp(mine, theirs) != 0;
        PutStructProp(obj, &DravikProp::FrameColor,
                      static_cast<intptr_t>(GetPropOrNil(carrier, &DravikProp::FrameColor)));
        // The drag shape shows the finish it now has.
        if (changed) DravikQ5ReshapeDragged(obj);
    }
    PointValue q = placement->point;
    // The search starts from the proposed point and may replace it in q. The finish taken from the
    // shelf stays on the divider even when no place is found here.
    if (!DravikQ5FreePlaceOnLine(obj, line, &DravikIsHorizontalAcc, nullptr, &q)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char key[200];
    DravikQ5AccKey(&gKey, key, "Q5 Divider%s",
                   DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::FrameColor)));
    DravikQ5AccArticle(obj, owner, key, list);
}

// The two posts and the two bars where the drawing puts them, the wires as one thin plate.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double d = Real(obj, &zcs::depth), h = Real(obj, &zcs::height);
    // The bars are d - kT long and the posts kT square, so a depth or height of kT or less would
    // leave blocks without a positive length or overlapping ones.
    if (!(d > kT) || !(h > kT) || !GetSnapNameConnect(obj, &DravikZname::ShelfAcc)) return 0;
    double rot = 0;
    // The shelf's answer for its line already stands the part on the shelf's top.
    const Point3Value o = DravikQ5ShelfAccOrigin(obj, &DravikZname::ShelfAcc, &rot);
    const double y0 = -d / 2;
    // The blocks lie between x -kT and 0. With h 0.16 the lower bar's top edge is 0.032 above the
    // shelf. The plate is 0.002 thick and centred on the middle of the posts, from x -0.0045 to
    // -0.0025.
    const std::vector<Q5Block3D> frame {DravikQ5AxisBlock(-kT, y0, -h, kT, kT, h),
                                        DravikQ5AxisBlock(-kT, y0 + d - kT, -h, kT, kT, h),
                                        DravikQ5AxisBlock(-kT, y0, -h, kT, d - kT, kT),
                                        DravikQ5AxisBlock(-kT, y0, -0.2 * h, kT, d - kT, kT),
                                        DravikQ5AxisBlock(-kT / 2 - 0.001, y0, -h, 0.002, d, h)};
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    return DravikQ5Body3D({{frame, finish ? finish : "Chrome"}}, o, rot);
}

}  // namespace

Graph* BuildDividerGraph(double, double d, double h, int32_t n, rgb colour)
{
    Graph* g = NewGraph();
    // The test of n keeps a count of zero or less from drawing wires, and the divisions by n stand
    // inside the loop for that reason.
    for (int32_t i = 0; i < n && n > 0; ++i) {
        // The shared start moves each wire back by half a field and one post. With d 0.383 and n 5
        // the first wire stands at y 0.383 - 0.0453 = 0.3377 and the last at 0.0313. In height the
        // wires run from the middle of the top bar to the middle of the lower one, a length of 0.8
        // h.
        const PointValue at = DravikQ5Project(0.002, -d / (2 * n) - kT, 0.0035 - h);
        const double y = d * (n - i) / n;
        const PointValue a = DravikQ5Project(0, y, 0), b = DravikQ5Project(0, y, 0.8 * h);
        Graph* wire = AddGPath(g, at.x, at.y, 0, &gd::None);
        GPathMoveToXY(wire, a.x, a.y);
        GPathLineToXY(wire, b.x, b.y);
        EndGPath(wire, 0);
    }
    // Each row holds the top, front and side face of one piece: back post, lower bar, top bar,
    // front post. The back post lies behind y 0, so bars of d - kT fit exactly between the posts,
    // from 0 to 0.376 for a depth of 0.383.
    const Q5Face bars[][3] = {{{kQ5Top, -kT, -kT, -h, kT, kT},
                               {kQ5Front, -kT, 0, -h, kT, h},
                               {kQ5Side, -kT, -kT, -h, h, kT}},
                              {{kQ5Top, -kT, 0, -0.2 * h, kT, d - kT},
                               {kQ5Front, -kT, d - kT, -0.2 * h, kT, kT},
                               {kQ5Side, -kT, 0, -0.2 * h, kT, d - kT}},
                              {{kQ5Top, -kT, 0, -h, kT, d - kT},
                               {kQ5Front, -kT, d - kT, -h, kT, kT},
                               {kQ5Side, -kT, 0, -h, kT, d - kT}},
                              {{kQ5Top, -kT, d - kT, -h, kT, kT},
                               {kQ5Front, -kT, d, -h, kT, h},
                               {kQ5Side, -kT, d - kT, -h, h, kT}}};
    for (const auto& bar : bars) DravikQ5AddProjectedBar(g, bar[0], bar[1], bar[2], &colour);
    return g;
}

Graph* NewDividerGraph(double w, double d, double h, rgb colour)
{
    Graph* g = NewGraph();
    AppendGraph(g, BuildDividerGraph(w, d, h, 5, colour));
    return g;
}

Graph* BuildDividerBox(double w, double d, double h)
{
    Graph* g = NewGraph();
    DravikQ5AddProjectedBar(g, {kQ5Top, -w, 0, -h, w, d}, {kQ5Front, -w, d, -h, w, h},
                            {kQ5Side, -w, 0, -h, h, d}, nullptr);
    return g;
}

Snap* MakeDividerSnaps(Snap* list, double d)
{
    Q5RestingProjection rest;
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    // The snap sits at half the depth, which is what lets Get3D start its blocks at -d/2.
    Snap* s = NewSnap(kPkg, klass, nullptr, DravikQ5Project(0, d / 2, 0), 3 * kPi / 2,
                      &DravikSnap::Q5ShelfLineH, &DravikZname::ShelfAcc);
    PutSnapZGroup(s, &zg::center);
    PutSnapShowSymbol(s, 1);
    PutSnapDrawPos(s, DravikQ5Project(0, d, -0.1));
    return list ? list : s;
}

int32_t DividerStackLayer2(Snapper* obj, int32_t n)
{
    // The own layer is set before the parent's step numbers what follows. The return value is the
    // parent's result, or n + 1 when the parent has no such step.
    PutObjLayer2(obj, n);
    auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    return parent ? parent(obj, n + 1) : n + 1;
}

SnapperClass* SelectDivider(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 4, a, b);
}

void InitDividerClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kName, "DravikMain", "DravikHorizontalAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &DividerStackLayer2);
    SetStdSlot(klass, kStdGetRef3DPos, &GetShelfAccRef3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // The width, depth and height appear again as plain numbers in the class graphs and snaps
    // below and have to stay equal to them.
    PutRealProp(klass, &zcs::width, 0.011);
    PutRealProp(klass, &zcs::depth, 0.383);
    PutRealProp(klass, &zcs::height, 0.16);
    PutRealProp(klass, &zcs::UpThick, 0.0105);
    PutRealProp(klass, &zcs::DownThick, 0.0105);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    PutClassGraphs(klass, NewDividerGraph(0.011, 0.383, 0.16, chrome),
                   BuildDividerBox(0.011, 0.383, 0.16));
    PutClassSnaps(klass, MakeDividerSnaps(nullptr, 0.383), 0.9, nullptr);
}
