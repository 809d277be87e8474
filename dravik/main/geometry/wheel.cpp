// Wheel symbols.
#include "dravik/main/geometry/wheel.h"

#include "dravik/main/colour.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"

namespace {

// Draws each wheel type as a small graph of filled shapes and thin lines. The public function
// makes the root and picks a builder by type; most builders add a scaled subgraph to it, so their
// coordinates are in units before scaling. The shape helpers add their node to the given parent,
// which is how the parts end up in the returned graph. Fills come from a colour index or, for the
// chrome arms, from a named standard colour.
constexpr double kPi = 3.141592653589793;
constexpr int32_t kLight = 13, kGrey = 14;
// Marks a shape that keeps the fill it was created with; Fill then sets nothing.
constexpr int32_t kDefaultFill = -1;

struct Pt {
    double x, y;
};

void Fill(Graph* node, int32_t index)
{
    if (index != kDefaultFill) SetGraphFillColorIndex(node, index);
}

// A filled, closed path through the points.
Graph* Polygon(Graph* parent, const Pt* points, int n, EnumSym id)
{
    Graph* path = AddGPath(parent, 0, 0, 1, id);
    for (int i = 0; i < n; ++i) {
        if (i == 0)
            GPathMoveToXY(path, points[i].x, points[i].y);
        else
            GPathLineToXY(path, points[i].x, points[i].y);
    }
    EndGPath(path, 1);
    return path;
}

void Ellipse(Graph* parent, double x, double y, double rx, double ry, double step, int32_t fill)
{
    Graph* path = AddGPath(parent, x, y, 1, &gd::None);
    Fill(path, fill);
    ResetGPathAttr();
    // Equal start and end directions give the full ellipse. Callers pass as (x, y) its point of
    // least y, not its centre: in HalfSymbol, 0.005 + 0.05 and 0.02 + 0.035 both put the centre at
    // y = 0.055, so the two circles are concentric.
    PutGPathAttrStartDir(3 * kPi / 2);
    PutGPathAttrEndDir(3 * kPi / 2);
    AddGPathEllipse(path, rx, ry, step);
    ResetGPathAttr();
    EndGPath(path, 1);
}

void Rect(Graph* parent, double x, double y, double w, double h, int32_t fill)
{
    Fill(AddGRect(parent, x, y, w, h, &gd::None), fill);
}

void Line(Graph* parent, double x0, double y0, double x1, double y1)
{
    Graph* line = AddGVector(parent, x0, y0, x1, y1, &gd::None);
    SetGraphLineType(line, 0);
    SetGraphLineWidth(line, 18);
}

void BasePlate(Graph* g)
{
    // A trapezoid 0.013 wide at y = 0 that widens to 0.025 at y = 0.004.
    const Pt plate[] = {{-0.0065, 0}, {-0.0125, 0.004}, {0.0125, 0.004}, {0.0065, 0}};
    Fill(Polygon(g, plate, 4, &gd::None), kLight);
}

void Foot(Graph* g)
{
    // The three rectangles stack without gaps: -0.031 + 0.003 = -0.028, then + 0.025 = -0.003,
    // then + 0.003 = 0. A change to one height must move the next.
    Rect(g, -0.0065, -0.031, 0.013, 0.003, kLight);
    Rect(g, -0.0055, -0.028, 0.011, 0.025, kLight);
    Rect(g, -0.0065, -0.003, 0.013, 0.003, kLight);
    Line(g, 0, -0.037, 0, 0);
}

void Symbol2(Graph* root)
{
    Graph* g = AddSubGraphScaled(root, 0, 0, 0, 2, &gd::None);
    Rect(g, -0.0055, 0, 0.011, 0.025, kGrey);
    Fill(AddGEArc(g, 0.025, 0.025, 0.025, 0.027, 0, kPi, 2 * kPi, &gd::None), kGrey);
    Ellipse(g, 0.025, 0, 0.023, 0.023, 0.05, kGrey);
    Line(g, 0, -0.015, 0, 0);
}

void Symbol3(Graph* root)
{
    Graph* g = AddSubGraphScaled(root, 0, 0, 0, 1.8, &gd::None);
    Ellipse(g, 0.03, 0.0125, 0.023, 0.023, 0.05, kGrey);
    // Built by hand rather than through Polygon, since one edge is an arc.
    Graph* fork = AddGPath(g, 0, 0, 1, &gd::GPath);
    Fill(fork, kLight);
    GPathMoveToXY(fork, -0.0055, 0);
    const Pt before[] = {{-0.0055, 0.03}, {0.03, 0.04}, {0.07, 0.03}};
    for (const Pt& p : before) GPathLineToXY(fork, p.x, p.y);
    // The arc starts at the last point, (0.07, 0.03). The chord to its end is about 0.047 long,
    // well below the diameter of 0.1, so a radius of 0.05 can span it.
    AddGPathRadiusArcTo(fork, 0.03, 0.005, -0.05);
    GPathLineToXY(fork, 0.0055, 0.005);
    GPathLineToXY(fork, 0.0055, 0);
    EndGPath(fork, 1);
    Line(g, 0, -0.01, 0, 0);
}

void HalfSymbol(Graph* root, double x, bool bar)
{
    Graph* g = AddSubGraphScaled(root, x, 0, 0, 1.15, &gd::None);
    Ellipse(g, 0.05, 0.005, 0.05, 0.05, 0.05, kLight);
    Ellipse(g, 0.05, 0.02, 0.035, 0.035, 0.05, kGrey);
    const Pt arm[] = {{-0.005, 0}, {-0.005, 0.005}, {0.05, 0.06}, {0.06, 0.06}, {0.055, 0}};
    // The arm takes an RGB value instead of an index, so it bypasses Fill; Polygon returns its
    // path for this.
    SetGraphFillColor(Polygon(g, arm, 5, &gd::GPath), DravikGetStdColorRgb("Chrome"));
    if (bar) Rect(g, 0.03, 0, 0.075, 0.005, kGrey);
}

void Symbol6(Graph* root)
{
    Graph* g = AddSubGraphScaled(root, 0, 0, 0, 1.8, &gd::None);
    Ellipse(g, 0.025, 0.005, 0.025, 0.025, 0.05, kLight);
    // Concentric with the disc before it, as 0.005 + 0.025 and 0.012 + 0.018 both give 0.03.
    Ellipse(g, 0.025, 0.012, 0.018, 0.018, 0.05, kDefaultFill);
    const Pt arm[] = {{-0.005, 0}, {-0.005, 0.005}, {0.025, 0.035}, {0.035, 0.035}, {0.035, 0}};
    SetGraphFillColor(Polygon(g, arm, 5, &gd::None), DravikGetStdColorRgb("Chrome"));
    Line(g, 0, -0.015, 0, 0);
}

}  // namespace

Graph* DravikWheelGraph(int32_t type, int32_t withFoot)
{
    Graph* root = NewGraph();
    switch (type) {
    case 1:
        if (withFoot) {
            // The factor 3 applies to the foot's own group; the plate goes straight on the root
            // and keeps its size. withFoot is read for this type alone.
            Foot(AddSubGraphScaled(root, 0, 0.031, 0, 3, &gd::None));
            BasePlate(root);
        }
        break;
    case 2:
        Symbol2(root);
        break;
    case 3:
        Symbol3(root);
        break;
    case 5:
        HalfSymbol(root, -0.072, false);
        HalfSymbol(root, 0.048, true);
        break;
    case 6:
        Symbol6(root);
        break;
    default:
        BasePlate(root);
        break;
    }
    return root;
}
