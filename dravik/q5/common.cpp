// The series' shared rules.
#include "dravik/q5/common.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dravik/main/arrange.h"
#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/drawdata.h"
#include "dravik/main/q5hooks.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/init.h"
#include "dravik/q5/toolbox/toolbox.h"

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/timer.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/item/item.h"

// Answers the series' shared questions about sections, their gables and what may be placed on
// them, and draws the corner plates and uprights. The gable rules start from the left and right
// GableInfo of a section: an end with its own gable is judged by the section, an end without one
// by the neighbour connected there. Position checks build on the height of a point above the first
// end of an upright line, compare it with the gable heights, and then look for a Topdeco in the
// way. The only state kept here is a small table of cabinet tests that other series add to. The
// registration at the end hands functions of this series to DravikMain.
ZR_SOURCE_NAME("dravik/q5/common");

namespace {

// Tolerance for comparing lengths that have been through arithmetic. Near and Above split at
// exactly this value: a difference of 1e-10 is no longer near and already counts as above.
constexpr double kSame = 1e-10;
constexpr double kPi = 3.141592653589793;
constexpr double kGable = 0.021;

bool Near(double a, double b) { return std::fabs(a - b) < kSame; }
// a exceeds b by the tolerance or more.
bool Above(double a, double b) { return a - b >= kSame; }

// A null object reads as 0 here and in Real, so the rules below can pass on a missing section or
// neighbour without testing it first.
int32_t Int(const Snapper* obj, EnumSym symbol)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : 0;
}
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

Snapper* MainOf(const Snapper* obj) { return DravikGetRef0(obj); }
Snapper* LineOwner(const Attach* line) { return line ? line->obj : nullptr; }

void Gables(Snapper* section, GableInfo* l, GableInfo* r)
{
    *l = GableInfo {};
    *r = GableInfo {};
    // Both results were reset before this, so without a section the caller reads empty gables and
    // not values left from an earlier call.
    if (section) DravikGetCommonGables(section, 0, l, r);
}

bool IsLeftLine(const Attach* line)
{
    const EnumSym name = line ? GetAttachName(line) : nullptr;
    return name == &DravikZname::LeftVert || name == &DravikZname::LeftVert2;
}

// d(line, point): how far the point lies above the line's first end.
double Rise(const Attach* line, PointValue p) { return GetAttachLineGlobal(line).p1.y - p.y; }

// Adding four full turns before the remainder keeps it from being negative for angles down to -8
// pi. For example -pi/2 becomes 7.5 pi, and the remainder is 1.5 pi.
double Normalised(double a) { return a < 0 || a >= 2 * kPi ? std::fmod(a + 8 * kPi, 2 * kPi) : a; }

}  // namespace

// ---- Product line and widths ----

void DravikQ5SetProductGroup(Snapper* obj)
{
    if (!obj) return;
    const char* pkg = GetActiveToolboxPkg();
    // The group is taken from the toolbox active at the moment of the call and stored on the
    // object, so a later change of toolbox does not alter it. Any other toolbox, or none, gives 1.
    PutProp(obj, &DravikQ5Prop::ProductGroup,
            pkg && std::strcmp(pkg, "DravikQ5Sindor") == 0 ? 2 : 1);
}

int32_t DravikQ5IsSindor(const Snapper* obj) { return Int(obj, &DravikQ5Prop::ProductGroup) == 2; }

int32_t DravikQ5IsShelf(const Snapper* obj) { return DravikQ5IsA(obj, "Q5Shelf"); }

int32_t DravikQ5ShowTolvigCabinet()
{
    // Only the exact text FALSE hides the cabinet; any other value of the preference shows it.
    return std::strcmp(GetPrefSTR("DravikMain", "ShowTolvigCabinet"), "FALSE") == 0 ? 0 : 1;
}

double DravikQ5ShelfWidthBelow(double width)
{
    double r = 0;
    // The last width that fits wins, so the table has to be in ascending order. Near lets a width
    // that rounding left just under an entry still reach it; a width below the first entry gives
    // 0.
    for (double w : kQ5ShelfWidths)
        if (w < width || Near(w, width)) r = w;
    return r;
}

int32_t DravikQ5FloorToShelfWidth(double* width)
{
    if (!width) return 0;
    const double old = *width;
    *width = DravikQ5ShelfWidthBelow(old);
    // The answer is 1 when the width was not a table width, which DravikQ5IsSideHung uses as a
    // test. The caller's value is overwritten either way, with 0 when it was below the smallest
    // shelf.
    return Near(*width, old) ? 0 : 1;
}

double DravikQ5NearestShelfWidth(double width)
{
    double r = 0;
    for (size_t i = 0; i + 1 < std::size(kQ5ShelfWidths); ++i) {
        // The switch to the next width comes just past the midpoint, so a tie stays with the
        // narrower shelf. If two neighbouring entries were 0.4 and 0.6, a width of 0.5 would give
        // 0.4 and 0.51 would give 0.6.
        const double m = kQ5ShelfWidths[i] + (kQ5ShelfWidths[i + 1] - kQ5ShelfWidths[i]) / 2;
        if (m < width && !Near(width, m)) r = kQ5ShelfWidths[i + 1];
    }
    // Up to the first midpoint the loop leaves r at 0; this raises it to the smallest shelf, so
    // unlike DravikQ5ShelfWidthBelow the result is always a table width.
    if (Above(kQ5ShelfWidths[0], r)) r = kQ5ShelfWidths[0];
    return r;
}

// ---- Pictures ----

Graph* NewProjectedLineGraph(double a, double b, double c, double d, double e, double f)
{
    const ProjectionContext* context = GetProjectionContext();
    PointValue p {}, q {};
    ProjectPoint(&p, a / 2, b / 2, c / 2, context);
    // The last three arguments are a vector taken off the first point, with everything halved.
    // With d = 2a, e = 2b and f = 2c the line ends at the first point mirrored through the origin,
    // for a/2 - 2a/2 is -a/2.
    ProjectPoint(&q, a / 2 - d / 2, b / 2 - e / 2, c / 2 - f / 2, context);
    Graph* graph = NewGraph();
    SetGraphLineType(AddGVector(graph, p.x, p.y, q.x, q.y, &gd::None), 0);
    return graph;
}

namespace {

Graph* Path(Graph* graph, double x, double y, int32_t filled, EnumSym id,
            std::initializer_list<PointValue> points)
{
    Graph* path = AddGPath(graph, x, y, filled, id);
    bool first = true;
    for (PointValue p : points) {
        if (first)
            GPathMoveToXY(path, p.x, p.y);
        else
            GPathLineToXY(path, p.x, p.y);
        first = false;
    }
    EndGPath(path, 0);
    return path;
}

}  // namespace

Graph* DravikQ5CornerPlateGraph(double d, double c, int32_t wall, rgb fill)
{
    Graph* graph = NewGraph();
    if (wall) {
        // The wall form is an unfilled outline with a slanted edge from (c, d) to (c + d, 0),
        // measured from the path's start at (0, -d/2). The fill colour plays no part in it.
        Graph* outline = Path(graph, 0, -d / 2, 0, &gd::None,
                              {{0, 0}, {0, d}, {c, d}, {c + d, 0}, {c + d, -c}, {c, -c}});
        SetGraphLineType(outline, 2);
        return graph;
    }
    Graph* plate =
        Path(graph, 0, d / 2, 1, &gd::GPath,
             {{0, 0}, {c, 0}, {c + d, -d}, {c + d, -d - c}, {c, -d - c}, {c, -d}, {0, -d}});
    SetGraphFillColor(plate, fill);
    // The two thick lines run one gable thickness inside the plate's edges at y = -d/2 and x = c,
    // and meet at (x, y), so both have to use the same offset to close the corner.
    const double y = -d / 2 + kGable, x = c + kGable;
    SetGraphLineWidth(AddGVector(graph, 0, y, x, y, &gd::None), 18);
    SetGraphLineWidth(AddGVector(graph, x, y, x, -d / 2 - c, &gd::None), 18);
    return graph;
}

Graph* DravikQ5CornerUprightGraph(double d, double c, int32_t wall, int32_t leftDraw,
                                  int32_t rightDraw, int32_t leftWall, int32_t rightWall,
                                  int32_t leftUp, int32_t rightUp, rgb fill)
{
    Graph* graph = NewGraph();
    // With nothing to draw the caller still gets a graph, an empty one, and not null.
    if (!wall && !leftDraw && !rightDraw) return graph;
    // r is the length of an end block, 0.037, and q centres its 0.06 width on the gable: 0.03 -
    // 0.0105 = 0.0195. On the right the block spans y - 0.0195 to y + 0.0405, whose middle y +
    // 0.0105 is the middle of the 0.021 gable starting at y. The -0.0405 on the left comes from
    // the same sum.
    const double r = 0.021 + 0.016, q = 0.06 / 2 - 0.021 / 2;
    if (wall)
        SetGraphFillColor(
            Path(graph, 0, -d / 2, 1, &gd::None,
                 {{0, 0}, {c, 0}, {c, -c}, {c + kGable, -c}, {c + kGable, kGable}, {0, kGable}}),
            fill);
    auto rect = [&](double x, double y, double w, double h) {
        SetGraphFillColor(AddGRect(graph, x, y, w, h, &gd::None), fill);
    };
    // An end that is not on the wall gets a strip over the full depth d. A wall end gets only a
    // block, set outside the depth at one edge or the other as leftUp tells; the right end below
    // follows the same scheme along x.
    if (leftDraw) {
        if (!leftWall)
            rect(-kGable, -d / 2, kGable, d);
        else if (leftUp)
            rect(-0.0405, -d / 2 - r, 0.06, r);
        else
            rect(-0.0405, d / 2, 0.06, r);
    }
    if (rightDraw) {
        const double y = -d / 2 - c - kGable;
        if (!rightWall)
            rect(c, y, d, kGable);
        else if (rightUp)
            rect(c - r, y - q, r, 0.06);
        else
            rect(c + d, y - q, r, 0.06);
    }
    return graph;
}

// ---- Class tests ----

int32_t DravikQ5IsAntiGable(const Snapper* obj) { return DravikQ5IsA(obj, "Q5AntiGable"); }
int32_t DravikQ5IsAntiGableAt(const Snapper* obj, int32_t position)
{
    return DravikQ5IsAntiGable(obj) && Int(obj, &DravikProp::AntiGablePos) == position ? 1 : 0;
}
int32_t DravikQ5IsSindorWallMounting(const Snapper* obj)
{
    return DravikQ5IsA(obj, "Q5SindorWallMounting");
}
int32_t DravikQ5IsActiveSindorWallMounting(const Snapper* obj)
{
    // Being of the class is not enough: the mounting counts as active only while its left attach
    // exists and is active.
    if (!DravikQ5IsSindorWallMounting(obj)) return 0;
    const Attach* left = FindAttach(obj, &zn::left);
    return left && IsAttachActive(left) ? 1 : 0;
}
int32_t DravikQ5IsDesk(const Snapper* obj) { return DravikQ5IsA(obj, "Q5Desk"); }

int32_t DravikQ5IsSectionOnDesk(Snapper* section, Snapper* desk)
{
    if (!section || !desk || !DravikQ5IsDesk(desk)) return 0;
    int32_t answer = 0;
    for (Connect* c = GetObjConnects(desk) ? GetObjConnects(desk)->next : nullptr; c; c = c->next) {
        Snapper* far = GetConnectObj(c);
        if (!far || !IsFullyAlive(far)) continue;
        const RectValue box = GetObjBoundBox(desk);
        // Both end snaps have to lie in the desk's bounding box, so a section that overlaps the
        // desk with one end only is not on it. A desk without a connection to a live object
        // answers 0.
        answer = IsPointInRect(GetSnapGlobalPos(section, &zn::left), box) &&
                         IsPointInRect(GetSnapGlobalPos(section, &zn::right), box)
                     ? 1
                     : 0;
    }
    return answer;
}

int32_t DravikQ5IsSupport(const Snapper* obj) { return DravikQ5IsA(obj, "Q5SupportClass"); }
int32_t DravikQ5IsCorner1(const Snapper* obj) { return DravikQ5IsA(obj, "Q5Corner1"); }
int32_t DravikQ5IsCorner2(const Snapper* obj) { return DravikQ5IsA(obj, "Q5Corner2"); }
int32_t DravikQ5IsCabinet(const Snapper* obj) { return DravikQ5IsA(obj, "CabinetClass"); }

namespace {

// The other series' cabinet tests; a series tells its kind once, at its class's definition.
int32_t (*gCabinetKinds[4])(const Snapper*) = {};

}  // namespace

void DravikQ5AddCabinetKind(int32_t (*isKind)(const Snapper*))
{
    // Slots fill from the front, and a test already present lands on its own slot, so adding it
    // twice does no harm. When all four hold other tests the call changes nothing.
    for (auto& slot : gCabinetKinds)
        if (slot == isKind || !slot) {
            slot = isKind;
            return;
        }
}

int32_t DravikQ5IsAnyCabinet(const Snapper* obj)
{
    if (DravikQ5IsCabinet(obj)) return 1;
    for (auto* is : gCabinetKinds)
        if (is && is(obj)) return 1;
    return 0;
}
int32_t DravikQ5IsStraightShelf(const Snapper* obj)
{
    return DravikQ5IsA(obj, "StraighShelfClass");
}

// Subclasses of the four depths count here, whereas the corner tests below accept the exact class
// only.
int32_t DravikQ5IsShelf25DAny(const Snapper* obj)
{
    if (!obj) return 0;
    for (const char* name :
         {"Q5Shelf_25D_38", "Q5Shelf_25D_52", "Q5Shelf_25D_60", "Q5Shelf_25D_25"})
        if (DravikQ5IsA(obj, name)) return 1;
    return 0;
}
int32_t DravikQ5IsShelf25DWallMount(const Snapper* obj)
{
    return DravikQ5IsA(obj, "Q5Shelf_25D_38_WallMount");
}
int32_t DravikQ5IsShelfCorner25DExact(const Snapper* obj)
{
    return DravikQ5IsShelfCorner1_25D(obj) || DravikQ5IsShelfCorner2_25D(obj) ? 1 : 0;
}
int32_t DravikQ5IsShelfCorner1_25D(const Snapper* obj)
{
    return DravikQ5IsExactly(obj, "Q5ShelfCorner1_25D");
}
int32_t DravikQ5IsShelfCorner2_25D(const Snapper* obj)
{
    return DravikQ5IsExactly(obj, "Q5ShelfCorner2_25D");
}

// ---- Side neighbours and walls ----

Snapper* DravikQ5GetSideNeighbour(const Snapper* section, int32_t left)
{
    if (!section) return nullptr;
    // The second snap of the end is asked only when the first has no connection, so a neighbour on
    // the first one hides any on the second.
    if (Snapper* n = GetSnapNameConnect(section, left ? &zn::left : &zn::right)) return n;
    return GetSnapNameConnect(section, left ? &zn::left2 : &zn::right2);
}

// A null candidate gives 0 even when that end has no neighbour, so two missing objects never pass
// for a match.
int32_t DravikQ5IsSideNeighbourOf(const Snapper* candidate, const Snapper* section, int32_t left)
{
    Snapper* l = DravikQ5GetSideNeighbour(section, 1);
    Snapper* r = DravikQ5GetSideNeighbour(section, 0);
    return candidate && candidate == (left ? l : r) ? 1 : 0;
}

namespace {

// One end's value: the section's own, or the touching end's of the neighbour at the end snap.
int32_t EndValue(Snapper* section, int32_t left, int32_t useOwn, EnumSym leftProp,
                 EnumSym rightProp)
{
    if (useOwn) return Int(section, left ? leftProp : rightProp);
    Snapper* n = GetSnapNameConnect(section, left ? &zn::left : &zn::right);
    // A section standing on its neighbour's down line does not meet the neighbour end to end, so
    // no end value is borrowed from it.
    if (!n || DravikQ5StandsOnSideNeighbour(section, left)) return 0;
    // The neighbour may be turned round, so the touching end is found by asking on which of its
    // sides the section lies. At the section's left end, a neighbour that also has the section on
    // its left gives its left value; otherwise its right value is taken. The right end works the
    // other way about.
    const bool sameEnd = DravikQ5IsSideNeighbourOf(section, n, left) != 0;
    return Int(n, sameEnd == (left != 0) ? leftProp : rightProp);
}

// Either output pointer may be null when only one end is wanted; a null section gives 0 for both.
void BothEnds(Snapper* section, int32_t useOwnLeft, int32_t useOwnRight, int32_t* left,
              int32_t* right, EnumSym leftProp, EnumSym rightProp)
{
    const int32_t l = section ? EndValue(section, 1, useOwnLeft, leftProp, rightProp) : 0;
    const int32_t r = section ? EndValue(section, 0, useOwnRight, leftProp, rightProp) : 0;
    if (left) *left = l;
    if (right) *right = r;
}

}  // namespace

void DravikQ5GetWandSides(Snapper* section, int32_t useOwnLeft, int32_t useOwnRight, int32_t* left,
                          int32_t* right)
{
    BothEnds(section, useOwnLeft, useOwnRight, left, right, &DravikProp::LeftIsWand,
             &DravikProp::RightIsWand);
}

void DravikQ5GetUprightTypes(Snapper* section, int32_t useOwnLeft, int32_t useOwnRight,
                             int32_t* left, int32_t* right)
{
    BothEnds(section, useOwnLeft, useOwnRight, left, right, &DravikProp::LeftUprightType,
             &DravikProp::RightUprightType);
}

int32_t DravikQ5IsInLineWithNeighbour(Snapper* section, int32_t left)
{
    Snapper* n = section ? GetSnapNameConnect(section, left ? &zn::left : &zn::right) : nullptr;
    if (!n) return 1;
    const PointValue a = GetSnapGlobalPos(section, &zn::left);
    const PointValue b = GetSnapGlobalPos(section, &zn::right);
    const PointValue c = GetSnapGlobalPos(n, &zn::left);
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // With both end snaps in one place there is no direction to measure against and the division
    // below would be by zero, so the points themselves are compared.
    if (len < kSame) return std::hypot(c.x - a.x, c.y - a.y) < kSame ? 1 : 0;
    // The cross product over the length is the distance of the neighbour's left snap from the line
    // through the section's ends. With ends (0, 0) and (1, 0), a snap at (2, 0) gives 0 and is in
    // line, while one at (1, 0.2) gives 0.2 and is not.
    return std::fabs((c.x - a.x) * dy - (c.y - a.y) * dx) / len < kSame ? 1 : 0;
}

const void* DravikQ5EndSnapName(int32_t left)
{
    // Drawings of load version 200 or lower connect their section ends by the plain left and right
    // snaps, later ones by the shelf snaps. Code looking for a section's supporting neighbour has
    // to take the name from here.
    if (DravikGetLoadVersion() <= 200) return left ? &zn::left : &zn::right;
    return left ? &DravikZname::LeftShelf : &DravikZname::RightShelf;
}

int32_t DravikQ5StandsOnDownLine(Snapper* section, Snapper* other)
{
    if (!section || !other) return 0;
    bool onLine = false;
    if (FindAttach(other, &zn::down))
        ForEachLineItem(other, &zn::down, &DravikIs2D, false,
                        [&](Snapper* item) { onLine = onLine || item == section; });
    // A desk never counts as the supporting neighbour, even when the section is an item on its
    // down line; this has to come before the result of the walk is used.
    if (DravikQ5IsDesk(other)) return 0;
    if (onLine) return 1;
    // A section may also hang on one of the two end attaches of the down line and so be missing
    // from the line's items.
    for (const zname* side : {&zn::downLeft, &zn::downRight})
        if (Attach* attach = FindAttach(other, side))
            if (GetAttachConnect(other, attach) == section) return 1;
    return 0;
}

namespace {

// The 2.5D section of the neighbour whose gable the section stands on at that end, with the
// section's gables found.
Snapper* SideNeighbourRef(Snapper* section, int32_t left, const GableInfo& l, const GableInfo& r)
{
    // An end with its own gable stands on nobody else's, which settles the matter before any
    // connection is looked up.
    if ((left ? l : r).own) return nullptr;
    const EnumSym snap = DravikQ5EndSnapName(left);
    Snapper* n = FindSnap(section, snap) ? GetSnapNameConnect(section, snap) : nullptr;
    if (!n || !DravikIs2D(n) || !DravikQ5StandsOnDownLine(section, n)) return nullptr;
    // A supporting neighbour whose ref is not set gives null as well, so the callers that turn
    // this into yes or no then answer no.
    return reinterpret_cast<Snapper*>(GetPropOrNil(n, &zp::ref));
}

}  // namespace

Snapper* DravikQ5GetSideNeighbourRef(Snapper* section, int32_t left)
{
    if (!section) return nullptr;
    GableInfo l {}, r {};
    Gables(section, &l, &r);
    return SideNeighbourRef(section, left, l, r);
}

int32_t DravikQ5StandsOnSideNeighbour(Snapper* section, int32_t left)
{
    return DravikQ5GetSideNeighbourRef(section, left) ? 1 : 0;
}

int32_t DravikQ5StandsOnAnySideNeighbour(Snapper* section)
{
    if (!section) return 0;
    // The gables found once for both ends.
    GableInfo l {}, r {};
    Gables(section, &l, &r);
    return SideNeighbourRef(section, 1, l, r) || SideNeighbourRef(section, 0, l, r) ? 1 : 0;
}

int32_t DravikQ5SharedGableCount(Snapper* section, Snapper* neighbour, const void* snapName)
{
    Attach* down = neighbour ? FindAttach(neighbour, &zn::down) : nullptr;
    if (!down || !IsAttachLine(down)) return 1;
    const PointValue p = GetSnapGlobalPos(section, snapName);
    const LineValue line = GetAttachLineGlobal(down);
    // The reach is half the section's depth plus half a gable. At depth 0.383 it is 0.1915 +
    // 0.0105 = 0.202, so a snap 0.2 from either end of the neighbour's down line gives 1 and one
    // 0.5 from both ends gives 2.
    const double r = Real(section, &zcs::depth) / 2 + kGable / 2;
    for (PointValue e : {line.p1, line.p2}) {
        const double d = std::hypot(p.x - e.x, p.y - e.y);
        if (d < r || Near(d, r)) return 1;
    }
    return 2;
}

int32_t DravikQ5CountSharedGables(Snapper* obj)
{
    Snapper* carrier = obj ? GetSnapNameConnect(obj, &zn::left) : nullptr;
    Snapper* section = carrier ? MainOf(carrier) : nullptr;
    if (!section) return 0;
    GableInfo l {}, r {};
    Gables(section, &l, &r);
    int32_t count = 0;
    for (int32_t left : {1, 0}) {
        // Only ends without their own gable add to the count, each with 1 or 2, so the total lies
        // between 0 and 4.
        if ((left ? l : r).own) continue;
        Snapper* n = GetSnapNameConnect(section, DravikQ5EndSnapName(left));
        if (n && DravikIs2D(n) && DravikQ5StandsOnDownLine(section, n))
            count += DravikQ5SharedGableCount(section, n, left ? &zn::left : &zn::right);
    }
    return count;
}

double DravikQ5DeepLeftVert2Offset(Snapper* obj)
{
    Snapper* carrier = obj ? GetSnapNameConnect(obj, &zn::left) : nullptr;
    Snap* snap = obj ? FindSnap(obj, &zn::left) : nullptr;
    Attach* m = carrier && snap ? FindMatchingAttach(obj, snap) : nullptr;
    // The offset applies only to an object matched to the second left line, and there only on a
    // section 0.6 deep: 0.6 - 0.383 = 0.217. All else gives 0.
    if (!m || GetAttachName(m) != &DravikZname::LeftVert2) return 0;
    return Near(Real(MainOf(carrier), &zcs::depth), 0.6) ? 0.6 - 0.383 : 0;
}

int32_t DravikQ5IsWithinDesk(Snapper* obj)
{
    int32_t answer = 0;
    for (Connect* c = obj && GetObjConnects(obj) ? GetObjConnects(obj)->next : nullptr; c;
         c = c->next)
        if (DravikQ5IsSectionOnDesk(obj, GetConnectObj(c))) answer = 1;
    return answer;
}

int32_t DravikQ5CheckWithinDesk(Snapper* obj) { return DravikQ5IsWithinDesk(obj); }

// ---- Upright lines ----

namespace {

int32_t IsOnVert(Snapper* obj, PointValue p, EnumSym name)
{
    Attach* line = obj ? FindAttach(obj, name) : nullptr;
    if (!line || !IsAttachLine(line)) return 0;
    const LineValue l = GetAttachLineData(line);
    // The point is brought into the object's own coordinates, so a moved or turned object is
    // tested correctly. Only the height is compared, and y falls going up: with p1.y = 0 and p2.y
    // = -2, a point at -1 is on the line.
    const PointValue q = InverseTransformObjPos(obj, p);
    return l.p2.y <= q.y && q.y <= l.p1.y ? 1 : 0;
}

}  // namespace

int32_t DravikQ5IsOnRightVert(Snapper* obj, PointValue p)
{
    return IsOnVert(obj, p, &DravikZname::RightVert);
}
int32_t DravikQ5IsOnLeftVert(Snapper* obj, PointValue p)
{
    return IsOnVert(obj, p, &DravikZname::LeftVert);
}

int32_t DravikQ5FindVertLine(Snapper* owner, PointValue p, Attach** out)
{
    if (!owner) return 0;
    GableInfo l {}, r {};
    Gables(MainOf(owner), &l, &r);
    if (r.draw) {
        // This is set before the point is tested, so out may hold the owner's right line although
        // the function ends with 0. Use out only when the answer is 1.
        if (out) *out = FindAttach(owner, &DravikZname::RightVert);
        if (DravikQ5IsOnRightVert(owner, p)) return 1;
    }
    const double dO = Real(MainOf(owner), &zcs::depth);
    int32_t found = 0;
    DravikQ5WalkRow(owner, [&](Snapper* n) {
        Snapper* main = MainOf(n);
        Gables(main, &l, &r);
        // The search ends at the first section shallower than the owner. An owner 0.6 deep stops
        // at a neighbour of 0.383, while an owner of 0.383 goes on past one of 0.6.
        if (Above(dO, Real(main, &zcs::depth))) return false;
        if (l.draw && DravikQ5IsOnLeftVert(n, p)) {
            if (out) *out = FindAttach(n, &DravikZname::LeftVert);
            found = 1;
            return false;
        }
        if (r.draw && DravikQ5IsOnRightVert(n, p)) {
            if (out) *out = FindAttach(n, &DravikZname::RightVert);
            found = 1;
            return false;
        }
        return true;
    });
    return found;
}

void DravikQ5WalkRow(Snapper* owner, const std::function<bool(Snapper*)>& each)
{
    if (!owner) return;
    // Directions are kept relative to the owner's rotation. The owner itself is not passed to the
    // callback, which ends the walk by returning false.
    const double rot = GetObjBaseRot(owner);
    // A connection cycle of a damaged drawing ends the walk where it closes.
    std::vector<Snapper*> visited {owner};
    Snapper* n = FindConnectByAngle(owner, 0, &zg::dflt);
    while (n && std::find(visited.begin(), visited.end(), n) == visited.end()) {
        visited.push_back(n);
        // The next search angle makes up for the neighbour's own rotation, so the walk keeps its
        // direction. If the owner is at 0 and the neighbour at pi, the difference -pi becomes pi.
        const double a = Normalised(rot - GetObjBaseRot(n));
        if (!each(n)) return;
        n = FindConnectByAngle(n, a, &zg::dflt);
    }
}

int32_t DravikQ5FitsRightGable(Attach* line, PointValue p, double margin)
{
    Snapper* section = MainOf(LineOwner(line));
    GableInfo l {}, r {};
    Gables(section, &l, &r);
    // The point may lie up to 0.12 above the right gable, less the margin. With a gable of 2.1 and
    // no margin, a rise of 2.2 counts as 2.08 and fits; 2.23 counts as 2.11 and does not.
    return Above(Rise(line, p) - 0.12 + margin, r.height) ? 0 : 1;
}

int32_t DravikQ5IsBeyondGable(Attach* line, PointValue p, int32_t oneSide)
{
    if (!line) return 0;
    Snapper* section = MainOf(LineOwner(line));
    GableInfo l {}, r {};
    Gables(section, &l, &r);
    int32_t wallL = 0, wallR = 0;
    DravikQ5GetWandSides(section, l.own, r.own, &wallL, &wallR);
    // A wand end reaches 0.0915 higher than its gable, so a height of 2.0 allows 2.0915. The wand
    // state comes from the neighbour where the section has no gable of its own.
    const double hL = l.height + (wallL ? 0.0915 : 0), hR = r.height + (wallR ? 0.0915 : 0);
    const double d = Rise(line, p);
    // A side-hung part is held to the end its line belongs to, and a line that is not a left one
    // counts as right. Otherwise passing the lower of the two ends is enough to be beyond.
    if (oneSide) return IsLeftLine(line) ? Above(d, hL) : Above(d, hR);
    return Above(d, hL) || Above(d, hR) ? 1 : 0;
}

int32_t DravikQ5FitsDeepGable(PointValue p, Attach* line)
{
    if (!line) return 1;
    GableInfo l {}, r {};
    Gables(MainOf(LineOwner(line)), &l, &r);
    // Only gables 0.6 deep restrict the point. It has to stay below the height of each such gable,
    // and a point exactly level with the top is refused.
    if (l.depth != 0.6 && r.depth != 0.6) return 1;
    const double d = Rise(line, p);
    return (l.depth == 0.6 && d >= l.height) || (r.depth == 0.6 && d >= r.height) ? 0 : 1;
}

Snapper* DravikQ5FindTopdecoAt(Snapper* section, int32_t left)
{
    if (!section) return nullptr;
    const EnumSym corner = left ? &DravikZname::TopLeft : &DravikZname::TopRight;
    // Without this attach there is no corner point to test, so the section is taken to have no
    // Topdeco at that end.
    if (!FindAttach(section, corner)) return nullptr;
    const PointValue p = TransformAttach(section, corner);
    Snapper* found = nullptr;
    // The connected set holds each object once, whatever cycles the connections make.
    ForEachConnected(section, 1, [&](Snapper* member) {
        if (DravikQ5IsA(member, "Topdeco") && IsPointInRect(p, GetObjBoundBox(member)))
            found = member;
    });
    return found;
}

int32_t DravikQ5HasTopdecoAt(Snapper* section, int32_t left)
{
    return DravikQ5FindTopdecoAt(section, left) ? 1 : 0;
}

int32_t DravikQ5HasTopdecoOnLowerEnd(Snapper* section)
{
    GableInfo l {}, r {};
    Gables(section, &l, &r);
    bool answer = false;
    // Only the lower end matters: with 2.1 on the left and 2.4 on the right just the left corner
    // is checked. Equal heights make both ends the lower one, and a Topdeco on either is enough.
    if (r.height > l.height || Near(r.height, l.height)) answer = DravikQ5HasTopdecoAt(section, 1);
    if (l.height > r.height || Near(l.height, r.height))
        answer = answer || DravikQ5HasTopdecoAt(section, 0);
    return answer ? 1 : 0;
}

int32_t DravikQ5IsFlexShelf38(const Snapper* obj)
{
    return DravikQ5IsExactly(obj, "FlexShelf") && Near(Real(obj, &zcs::depth), 0.383) ? 1 : 0;
}

int32_t DravikQ5IsSideHung(const Snapper* obj)
{
    if (!obj) return 0;
    if (DravikQ5IsStraightShelf(obj)) {
        double w = Real(obj, &zcs::width);
        // A straight shelf whose width is not a table width counts as side-hung. The rounding
        // works on the local copy, so the shelf itself keeps its width.
        if (DravikQ5FloorToShelfWidth(&w)) return 1;
    }
    return DravikQ5IsA(obj, "DravikGableAcc") || DravikQ5IsA(obj, "WandLineBlock") ? 1 : 0;
}

int32_t DravikQ5IsUprightPosAllowed(Snapper* acc, PointValue p, Attach* line)
{
    const int32_t side = DravikQ5IsSideHung(acc);
    // These parts skip the deep gable check further down, but not the Topdeco check.
    const bool exempt = DravikQ5IsFlexShelf38(acc) || Real(acc, &zcs::depth) == 0.6;
    // Up to the gable height every position is allowed, and a missing line ends here too, so the
    // steps below deal only with points above the gable.
    if (!DravikQ5IsBeyondGable(line, p, side)) return 1;
    Snapper* section = MainOf(LineOwner(line));
    // Above the gable a Topdeco blocks the place: a side-hung part looks at its own line's end,
    // any other part at the section's lower end.
    bool ok = side ? !DravikQ5HasTopdecoAt(section, IsLeftLine(line) ? 1 : 0)
                   : !DravikQ5HasTopdecoOnLowerEnd(section);
    if (ok && !exempt) ok = DravikQ5FitsDeepGable(p, line) != 0;
    return ok ? 1 : 0;
}

// ---- Gable article text ----

void DravikQ5GetGableKey(Snapper* part, int32_t left, char* key, int32_t size)
{
    // The key is emptied before anything can return, for DravikQ5GetGableText takes an empty key
    // as the sign that there is no gable to describe.
    if (size > 0) key[0] = 0;
    Snapper* s = MainOf(part);
    if (!s) return;
    const bool anti1 = DravikQ5IsAntiGableAt(s, 1), anti2 = DravikQ5IsAntiGableAt(s, 2);
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(s, &DravikProp::FrameColor));
    const char* colourName = colour ? DravikGetColorName(colour) : nullptr;
    GableInfo l {}, r {};
    Gables(s, &l, &r);
    // An anti-gable at position 1 answers with its right gable whichever end was asked for; one at
    // position 2 has only the left, so asking for its right leaves the key empty.
    const bool useLeft = left && !anti1;
    if (!useLeft && anti2) return;
    const GableInfo& g = useLeft ? l : r;
    const int32_t wall = Int(s, useLeft ? &DravikProp::LeftIsWand : &DravikProp::RightIsWand);
    const int32_t upright =
        Int(s, useLeft ? &DravikProp::LeftUprightType : &DravikProp::RightUprightType);
    const std::string code = DravikQ5GetHeightCode(s, g.height, wall);
    // The key carries the depth in whole centimetres: 0.383 becomes 38 and 0.6 becomes 60. A wand
    // key has neither depth nor colour, just the height code.
    const int32_t depth = RoundToInt(g.depth * 100);
    if (wall)
        mSafeSPrintfN(key, size, "Q5 Wand%s", code.c_str());
    else
        mSafeSPrintfN(key, size, upright == 3 ? "Q5 GableLight%sx%d%s" : "Q5 Gable%sx%d%s",
                      code.c_str(), depth, colourName ? colourName : "");
}

void DravikQ5GetGableText(Snapper* part, char* out, int32_t size, int32_t left)
{
    char key[256];
    DravikQ5GetGableKey(part, left, key, sizeof key);
    // The caller's buffer is left as it was when there is no key, and likewise when the lookup
    // finds no item, so it should hold a usable default beforehand.
    if (!*key || !out || size <= 0) return;
    // Only a key with a row makes an item; the list and its items go with it.
    ItemList* list = NewItemList(8);
    DravikLookupItemArticle(MainOf(part), key, 1, list);
    char text[256] = "";
    bool made = false;
    const HashTable* items = list->items;
    // The mask is the highest bucket index, hence the inclusive bound. Each item overwrites the
    // text, so with several the last one visited remains.
    for (int b = 0; items && b <= items->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next) {
            auto* item = reinterpret_cast<Item*>(e->value);
            const auto* number =
                reinterpret_cast<const char*>(GetPropOrNil(item, &DravikProp::itemArticleNumber));
            const auto* description =
                reinterpret_cast<const char*>(GetPropOrNil(item, &DravikProp::itemDescription));
            mSafeSPrintfN(text, sizeof text, "%s %s", number ? number : "",
                          description ? description : "");
            made = true;
        }
    // The number and description are read through the items, so the text had to be composed in the
    // local buffer before the list is deleted.
    DeleteItemList(list);
    if (made) mSafeSPrintfN(out, size, "%s", text);
}

void DravikQ5RegisterHooks()
{
    DravikQ5Hooks hooks {};
    // The lambdas give the tests the plain Snapper pointer parameter, and the third also fixes the
    // class name that DravikQ5IsA needs.
    hooks.isShelfCorner25D = [](Snapper* obj) { return DravikQ5IsShelfCorner25DExact(obj); };
    hooks.isShelf25D = [](Snapper* obj) { return DravikQ5IsShelf25DAny(obj); };
    hooks.isWandAccHolder = [](Snapper* obj) { return DravikQ5IsA(obj, "WandAccHolder"); };
    hooks.gableItemsBusy = &DravikQ5AddBatchDepth;
    // A height stretch of a plan section's gable takes the heights of that end's wall state.
    hooks.prepareGableHeights = &DravikQ5UpdateWandHeights;
    SetDravikQ5Hooks(hooks);
    // The arrangement page opens DravikMain's catalogue dialog and shows its icon.
    SetQ5ArrangementHooks(
        Q5ArrangementHooks {&DravikShowArrangementPopup, &DravikArrangementTabIcon});
}
