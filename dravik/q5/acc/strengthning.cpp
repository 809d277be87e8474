// The strengthening bar of the series.
#include "dravik/q5/acc/strengthning.h"

#include <cmath>
#include <string>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/discarchive.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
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
#include "kernel/dbms/tabledb.h"
#include "std/common/classkit.h"

// Supplies the behaviour of the lattice bar and registers it with its class. A drag enters DoSnap,
// which derives the bar's width from the carrier, checks it against the width table and reshapes
// the bar before it snaps. Reshape rebuilds the drawing, the outline box and the snap from the
// width, depth and height properties, so those properties are the state the other functions read.
// GetRef3DPos and Get3D both turn the place of the center snap on the carrier's line into a depth,
// through DravikQ5AlongLine and the same inset formula.
ZR_SOURCE_NAME("dravik/q5/acc/strengthning");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "Strength";
constexpr double kPi = 3.141592653589793;
// Lengths are in metres; a difference below this counts as equal, and a line no longer than this
// counts as having no length.
constexpr double kSame = 1e-10;
constexpr double kT = 0.007;

Q5KeyCheck gKey {"dravik/q5/acc/strengthning", 200, 0};

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

void Line(Graph* g, double x0, double y0, double z0, double x1, double y1, double z1)
{
    const PointValue a = DravikQ5Project(x0, y0, z0), b = DravikQ5Project(x1, y1, z1);
    AddGVector(g, a.x, a.y, b.x, b.y, &gd::None);
}

// The two diagonals from the lower rail at x up to the top plate.
void Diagonals(Graph* g, double x, double d, double h)
{
    // The feet stand 0.04 to either side of x and the callers step x by 0.08, so neighbouring
    // pairs meet: the pair at 0 ends at 0.04, where the pair at 0.08 begins.
    Line(g, x, -d / 2, h - 0.0035, x - 0.04, -d / 2, kT);
    Line(g, x, -d / 2, h - 0.0035, x + 0.04, -d / 2, kT);
}

// Passing the object's present snap list to MakeStrengthSnaps makes it reshape that list instead
// of building a second one. The bound box is invalidated last, once the new graphs and snaps are
// in place.
void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    Graph* second = BuildCentredBoxGraph(nullptr, nullptr, w, d, h, colour);
    PutObjGraphs(obj, NewStrengthGraph(w, d, h, colour), second);
    MakeStrengthSnaps(GetObjSnaps(obj));
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    Graph* root = NewGraph();
    Graph* group = AddSubGraphScaled(root, 0, 0, 0, 5, &gd::None);
    AppendGraph(group, BuildStrengthIcon(w, d, h, DravikQ5ColourRgb(obj, &DravikProp::FrameColor)));
    // The vertical line runs from -h to 2h, for a height of 0.0365 from -0.0365 to 0.073, before
    // the group's scale of 5 is applied to it and the icon alike.
    AppendGraph(group, NewProjectedLineGraph(0, 0, -h, 0, 0, 2 * h));
    return root;
}

// The bar takes the carrier's width less its clearance between the end rods; a carrier whose
// bar the catalogue does not list refuses it at once.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Snapper* carrier = placement && placement->attach ? placement->attach->obj : nullptr;
    const double width = carrier ? DravikQ5StrengthWidthFor(Real(carrier, &zcs::width)) : 0;
    // The carrier test comes first, so the table is not searched for the placeholder width 0, and
    // past this point placement is known to be non-null.
    if (!carrier || !IsStrengthWidth(width)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    // The new width must be stored and drawn before the snap is made. A bar that already has the
    // right width skips the move and the reshape.
    if (std::fabs(Real(obj, &zcs::width) - width) >= kSame) {
        PutRealProp(obj, &zcs::width, width);
        AnimatePos(obj, p);
        ReshapeObj(obj);
    }
    return SnapToAttach(obj, placement->snap, placement->attach, placement->angle,
                        placement->point);
}

// The place along the line interpolated over the carrier's depth; a line of no length takes the
// fraction 0 rather than a NaN into the scene.
void GetRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    // The outputs are written only at the very end, so a bar that is not hung, or hangs on
    // something other than a line, leaves the caller's values as they were.
    if (!x || !y || !z || !FindSnap(obj, &zn::center)) return;
    Snapper* carrier = GetSnapNameConnect(obj, &zn::center);
    Attach* line = FindMatchingAttach(obj, FindSnap(obj, &zn::center));
    if (!carrier || !line || !IsAttachLine(line)) return;
    const LineValue l = GetAttachLineGlobal(line);
    const PointValue at = GetSnapGlobalPos(obj, &zn::center);
    double cx = 0, cy = 0, cz = 0;
    // A carrier class without this slot leaves cx, cy and cz at 0, and the result is then relative
    // to the origin.
    if (auto pos = ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(carrier,
                                                                                   kStdGetRef3DPos))
        pos(carrier, line, &cx, &cy, &cz);
    const double f = DravikQ5AlongLine(GetDistance(l.p1, at), GetDistance(l.p1, l.p2));
    // The line stands for the carrier's depth less 0.02 at each end. With a depth of 0.4 and a
    // fraction of 0.25 the place is 0.02 + 0.36 * 0.25 = 0.11 from one edge, or -0.09 from the
    // middle, to which cy is added. Get3D uses the same inset.
    const double c = Real(carrier, &zcs::depth);
    *x = cx;
    *y = 0.02 + (c - 0.04) * f + cy - c / 2;
    *z = cz;
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char key[200];
    DravikQ5AccKey(&gKey, key, "Q5 Strength%d%s", DravikQ5Cm(Real(obj, &zcs::width)),
                   DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::FrameColor)));
    DravikQ5AccArticle(obj, owner, key, list);
}

// The top plate and the lower rail as bars across the middle of the carrier's width, under its
// wires at the depth the snap takes on its line, with the lattice between them as a thin plate.
intptr_t Get3D(Snapper* obj, int32_t)
{
    Snapper* carrier = FindSnap(obj, &zn::center) ? GetSnapNameConnect(obj, &zn::center) : nullptr;
    Attach* line = carrier ? FindMatchingAttach(obj, FindSnap(obj, &zn::center)) : nullptr;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    // The rail and the lattice are 0.21 shorter than the plate, so a width of 0.21 or less would
    // give them no length. Writing the test as a negated comparison also turns a NaN away.
    if (!carrier || !line || !IsAttachLine(line) || !(w > 0.21)) return 0;
    double rot = 0;
    const Point3Value o = DravikQ5HungBackOrigin(carrier, &rot);
    const LineValue l = GetAttachLineGlobal(line);
    const double c = Real(carrier, &zcs::depth);
    const double f = DravikQ5AlongLine(GetDistance(l.p1, GetSnapGlobalPos(obj, &zn::center)),
                                       GetDistance(l.p1, l.p2));
    // Centres the bar across the carrier: under a carrier 0.458 wide, a bar of 0.438 starts at
    // 0.229 - 0.219 = 0.01.
    const double x0 = Real(carrier, &zcs::width) / 2 - w / 2, y = 0.02 + (c - 0.04) * f;
    const double z = Real(carrier, &zcs::height), r = w - 0.21;
    // The three blocks stack without a gap: the plate takes kT, the lattice h - 2 * kT and the
    // rail kT, together h. The offset 0.105 is half of the 0.21 by which the rail is shorter,
    // which keeps it centred on the plate.
    const std::vector<Q5Block3D> bars {
        DravikQ5AxisBlock(x0, y - d / 2, z, w, d, kT),
        DravikQ5AxisBlock(x0 + 0.105, y - d / 2, z + kT, r, 0.0035, h - 2 * kT),
        DravikQ5AxisBlock(x0 + 0.105, y - d / 2, z + h - kT, r, kT, kT)};
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    return DravikQ5Body3D({{bars, finish ? finish : "Chrome"}}, o, rot);
}

}  // namespace

// A carrier 0.458 wide gives 0.438, the width the class starts with.
double DravikQ5StrengthWidthFor(double carrierWidth) { return carrierWidth - 0.02; }

double DravikQ5AlongLine(double distance, double length)
{
    // The result is not clamped: 0.1 along a line of 0.4 gives 0.25, and a distance beyond the end
    // gives more than 1. An infinite or NaN distance gives 0 as well.
    return length > kSame && std::isfinite(distance) ? distance / length : 0;
}

int32_t IsStrengthWidth(double width)
{
    // With no package holding the table no width is accepted, so DoSnap refuses the bar on every
    // carrier.
    const char* holder = FindTablePkg(kPkg, "StrengthningWidths");
    if (!holder) return 0;
    // The comparison is made in whole centimetres, so differences lost in that conversion do not
    // matter.
    const int32_t cm = DravikQ5Cm(width);
    for (const std::string& key : DravikSortedTupleKeys(holder, "StrengthningWidths"))
        if (GetTupleINT(holder, "StrengthningWidths", key.c_str(), "width") == cm) return 1;
    return 0;
}

Graph* BuildStrengthGraph(double w, double d, double h, rgb colour)
{
    Graph* g = NewGraph();
    const double r = w - 0.21;
    // Half of kT before h, so the thickness of the rail straddles h.
    const double z = h - 0.0035;
    DravikQ5AddProjectedBar(g, {kQ5Top, -r / 2, -d / 2, z, r, kT},
                            {kQ5Front, -r / 2, -d / 2 + kT, z, r, kT},
                            {kQ5Side, -r / 2, -d / 2, z, kT, kT}, &colour);
    // The middle pair belongs to this loop and the next one starts at 0.08, so it is not drawn
    // twice. For a width of 0.438, r / 2 is 0.114 and the pairs stand at 0, -0.08 and 0.08.
    for (double x = 0; x > -r / 2; x -= 0.08) Diagonals(g, x, d, h);
    for (double x = 0.08; x < r / 2; x += 0.08) Diagonals(g, x, d, h);
    DravikQ5AddProjectedBar(g, {kQ5Top, -w / 2, -d / 2, 0, w, d},
                            {kQ5Front, -w / 2, d / 2, 0, w, kT},
                            {kQ5Side, -w / 2, -d / 2, 0, kT, d}, &colour);
    return g;
}

// Puts the drawing one level down in a graph of its own. Reshape and the class defaults both go
// through here, so their graphs are nested alike.
Graph* NewStrengthGraph(double w, double d, double h, rgb colour)
{
    Graph* g = NewGraph();
    AppendGraph(g, BuildStrengthGraph(w, d, h, colour));
    return g;
}

Graph* BuildStrengthIcon(double w, double d, double h, rgb colour)
{
    Graph* g = NewGraph();
    const double len = w - 0.15;
    Graph* rail = AddGRect(g, -len / 2, h - kT / 2, len, kT, &gd::None);
    SetGraphFillColor(rail, colour);
    Graph* lattice = AddSubGraphScaled(g, -len / 2 + 0.03, kT / 2, 0, 1, &gd::None);
    // The icon has four pairs whatever the width is, where the full drawing fits their number to
    // the rail.
    for (double x : {0.0, 0.08, 0.16, 0.24}) Diagonals(lattice, x, d, h);
    Graph* plate = AddGRect(g, -w / 2, 0, w, kT, &gd::None);
    SetGraphFillColor(plate, colour);
    return g;
}

Snap* MakeStrengthSnaps(Snap* list)
{
    // Stays in scope until the return, so the snap's point is projected while this object exists.
    Q5RestingProjection rest;
    // A null list builds the class's snap and returns it; a given list is opened for reshaping and
    // is itself returned.
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* s = NewSnap(kPkg, klass, nullptr, DravikQ5Project(0, 0, 0), 3 * kPi / 2,
                      &DravikSnap::Strength, &zn::center);
    PutSnapZGroup(s, &DravikZgroup::horizontal);
    PutSnapShowSymbol(s, 1);
    return list ? list : s;
}

SnapperClass* SelectStrength(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 4, a, b);
}

void InitStrengthClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kName, "DravikMain", "DravikHorizontalAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // These three sizes are repeated as literals in the class graphs below, so a change to one has
    // to be made in both places.
    PutRealProp(klass, &zcs::width, 0.438);
    PutRealProp(klass, &zcs::depth, 0.022);
    PutRealProp(klass, &zcs::height, 0.0365);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    PutClassGraphs(klass, NewStrengthGraph(0.438, 0.022, 0.0365, chrome),
                   BuildCentredBoxGraph(nullptr, nullptr, 0.438, 0.022, 0.0365, chrome));
    PutClassSnaps(klass, MakeStrengthSnaps(nullptr), 0.9, nullptr);
}
