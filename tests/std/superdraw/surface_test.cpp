// Surfaces: the outline pieces as tables (keys, directions, the tangent rule, splits, the paths of
// a list), the outline search on small drawings at 1 mm, 1 m and 10 km (their areas go to
// artifacts/superdraw-surfaces.txt for the python3 reference surfaceref.py), the sensitivity, an
// unwind in the middle of a search, and the surface dropped from the page: its area, status
// text, undo and the defaults file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/core/binload.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/graph/gpath.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/ui/popup/surface.h"
#include "std/superdraw/arc/earc.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/surface/edge.h"
#include "std/superdraw/surface/make.h"
#include "std/superdraw/surface/surface.h"
#include "tests/std/superdraw/spd_fixture.h"
#include "tests/t3d/objwriter.h"
#include "tests/t3d/scenekit.h"

namespace {

constexpr double kPi = 3.141592653589793;
const double kScales[] = {1e-3, 1, 1e4};

PointValue P(double x, double y) { return MakePoint(x, y); }

// ---- The pieces ----

OutlineEdge* Line(PointValue a, PointValue b) { return NewSegmentEdge(a, b, 0); }
OutlineEdge* Arc(PointValue c, double r, double first, double end, int32_t d)
{
    Feature* f = NewArcFeature(c, r, d ? first : end, d ? end : first, nullptr);
    OutlineEdge* e = NewOutlineEdge(f, GetPolarPoint(c, first, r), GetPolarPoint(c, end, r), first,
                                    end, d, kEdgeArc, 0);
    std::free(f);
    return e;
}
OutlineEdge* EArc(PointValue c, double rx, double ry, double rot, double first, double end,
                  int32_t d)
{
    Feature* f = NewEArcFeature(c, rx, ry, rot, d ? first : end, d ? end : first, nullptr);
    auto at = [&](double t) {
        return AddPoint(c, RotateOffset(P(rx * std::cos(t), ry * std::sin(t)), P(0, 0), rot));
    };
    OutlineEdge* e = NewOutlineEdge(f, at(first), at(end), first, end, d, kEdgeEArc, 0);
    std::free(f);
    return e;
}

double AngleGap(double a, double b)
{
    const double d = std::fabs(std::fmod(a - b + 4 * kPi, 2 * kPi));
    return std::fmin(d, 2 * kPi - d);
}

TEST(SurfaceEdges, KeysTellEdgesApartAndReverseTwiceGivesTheSame)
{
    OutlineEdge* e = Line(P(1, 2), P(3.5, -4));
    EXPECT_STREQ(GetEdgeText(e), "l 1.000000 2.000000 3.500000 -4.000000");
    OutlineEdge* r = ReverseEdge(e);
    const std::string reversed = GetEdgeText(r);
    EXPECT_NE(reversed, GetEdgeText(e));
    OutlineEdge* rr = ReverseEdge(r);
    EXPECT_EQ(std::string(GetEdgeText(rr)), GetEdgeText(e));
    OutlineEdge* a = Arc(P(0, 0), 2, 0, kPi / 2, 1);
    EXPECT_STREQ(GetEdgeText(a), "a 1 0.000000 1.570796 0.000000 0.000000 2.000000");
    EXPECT_STREQ(GetFeatureText(a->feature), "a 1 0.000000 1.570796 0.000000 0.000000 2.000000");
    OutlineEdge* ar = ReverseEdge(a);
    EXPECT_STREQ(GetEdgeText(ar), "a 0 1.570796 0.000000 0.000000 0.000000 2.000000");
    OutlineEdge* el = EArc(P(1, 1), 3, 1.5, 0.25, 0, 1, 1);
    EXPECT_STREQ(GetEdgeText(el),
                 "e 1 0.000000 1.000000 1.000000 1.000000 3.000000 1.500000 0.250000");
    for (OutlineEdge* x : {e, r, rr, a, ar, el}) DeleteOutlineEdge(x);
}

TEST(SurfaceEdges, DirectionsAtBothEnds)
{
    struct Case {
        const char* name;
        OutlineEdge* edge;
        double start, end;
    };
    const double ry = 0.5;
    Case cases[] = {
        {"line east", Line(P(0, 0), P(2, 0)), 0, kPi},
        {"line north-west", Line(P(1, 1), P(0, 2)), 3 * kPi / 4, 7 * kPi / 4},
        {"quarter ccw", Arc(P(0, 0), 1, 0, kPi / 2, 1), kPi / 2, 0},
        {"quarter cw", Arc(P(0, 0), 1, kPi / 2, 0, 0), 0, kPi / 2},
        {"half ccw from pi", Arc(P(3, 3), 2, kPi, 2 * kPi - 1e-12, 1), 3 * kPi / 2, 3 * kPi / 2},
        // An ellipse 1 by 0.5: at t = 0 it runs north, at t = pi/2 west.
        {"ellipse ccw", EArc(P(0, 0), 1, ry, 0, 0, kPi / 2, 1), kPi / 2, 0},
        {"ellipse cw", EArc(P(0, 0), 1, ry, 0, kPi / 2, 0, 0), 0, kPi / 2},
        {"turned ellipse ccw", EArc(P(2, 1), 1, ry, kPi / 2, 0, kPi / 2, 1), kPi, kPi / 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(AngleGap(GetEdgeStartDirection(c.edge), c.start), 1e-9);
        EXPECT_LT(AngleGap(GetEdgeEndDirection(c.edge), c.end), 1e-9);
        for (double d : {GetEdgeStartDirection(c.edge), GetEdgeEndDirection(c.edge)}) {
            EXPECT_GE(d, 0);
            EXPECT_LT(d, 2 * kPi);
        }
        DeleteOutlineEdge(c.edge);
    }
}

TEST(SurfaceEdges, TheTieRule)
{
    struct Case {
        OutlineEdge* p;
        OutlineEdge* q;
        int32_t answer;
    };
    const PointValue o = P(0, 0);
    Case cases[] = {
        // Two counter-clockwise arcs along one tangent: the smaller first; clockwise the larger.
        {Arc(o, 1, 0, 1, 1), Arc(P(1, 0), 2, kPi, kPi + 1, 1), -1},
        {Arc(P(1, 0), 2, kPi, kPi + 1, 1), Arc(o, 1, 0, 1, 1), 1},
        {Arc(o, 1, 1, 0, 0), Arc(o, 2, 1, 0, 0), 1},
        {Arc(o, 2, 1, 0, 0), Arc(o, 1, 1, 0, 0), -1},
        {Arc(o, 1, 0, 1, 1), Arc(o, 1, 1, 0, 0), -1},
        {Arc(o, 1, 1, 0, 0), Arc(o, 1, 0, 1, 1), 1},
        {Arc(o, 1, 0, 1, 1), Line(o, P(1, 0)), -1},
        {Arc(o, 1, 1, 0, 0), Line(o, P(1, 0)), 1},
        {Line(o, P(1, 0)), Arc(o, 1, 0, 1, 1), 1},
        {Line(o, P(1, 0)), Arc(o, 1, 1, 0, 0), -1},
        {EArc(o, 2, 1, 0, 0, 1, 1), Line(o, P(1, 0)), -1},
        {EArc(o, 2, 1, 0, 1, 0, 0), Line(o, P(1, 0)), 1},
        {Line(o, P(1, 0)), EArc(o, 2, 1, 0, 0, 1, 1), 1},
        {EArc(o, 2, 1, 0, 0, 1, 1), EArc(o, 3, 1, 0, 0, 1, 0), -1},
        {EArc(o, 2, 1, 0, 0, 1, 0), EArc(o, 3, 1, 0, 0, 1, 1), 1},
        {Line(o, P(1, 0)), Line(o, P(2, 0)), 0},
        {Arc(o, 1, 0, 1, 1), EArc(o, 2, 1, 0, 0, 1, 1), 0},
        {EArc(o, 2, 1, 0, 0, 1, 1), Arc(o, 1, 0, 1, 1), 0},
    };
    int i = 0;
    for (Case& c : cases) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(CompareTangentEdges(c.p, c.q), c.answer);
        DeleteOutlineEdge(c.p);
        DeleteOutlineEdge(c.q);
    }
}

TEST(SurfaceEdges, SplitAtAPoint)
{
    // A line at its middle: the two keys join there.
    OutlineEdge* l = Line(P(0, 0), P(4, 2));
    OutlineEdge* rest = SplitEdgeAt(l, P(2, 1));
    EXPECT_STREQ(GetEdgeText(l), "l 0.000000 0.000000 2.000000 1.000000");
    EXPECT_STREQ(GetEdgeText(rest), "l 2.000000 1.000000 4.000000 2.000000");
    EXPECT_STREQ(GetFeatureText(rest->feature), "l 2.000000 1.000000 4.000000 2.000000");
    // Arcs both ways: the feature copies keep spanning their own piece counter-clockwise.
    struct Case {
        OutlineEdge* edge;
        PointValue at;
        double k;
    };
    Case cases[] = {
        {Arc(P(1, 1), 2, 0, kPi, 1), GetPolarPoint(P(1, 1), 1, 2), 1},
        {Arc(P(1, 1), 2, kPi, 0, 0), GetPolarPoint(P(1, 1), 1, 2), 1},
        {EArc(P(0, 0), 2, 1, 0.3, 0, 2, 1), P(0, 0), 1.2},
        {EArc(P(0, 0), 2, 1, 0.3, 2, 0, 0), P(0, 0), 1.2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(GetEdgeText(c.edge));
        const Feature* f = c.edge->feature;
        if (c.edge->kind == kEdgeEArc)
            c.at = AddPoint(f->p0, RotateOffset(P(f->radius * std::cos(c.k), f->ry * std::sin(c.k)),
                                                P(0, 0), f->rotation));
        const double first = c.edge->firstAngle, end = c.edge->endAngle;
        OutlineEdge* after = SplitEdgeAt(c.edge, c.at);
        ASSERT_NE(after, nullptr);
        EXPECT_NEAR(c.edge->endAngle, c.k, 1e-9);
        EXPECT_NEAR(after->firstAngle, c.k, 1e-9);
        EXPECT_NEAR(c.edge->firstAngle, first, 0);
        EXPECT_NEAR(after->endAngle, end, 0);
        for (OutlineEdge* e : {c.edge, after}) {
            const double lo = e->direction ? e->firstAngle : e->endAngle;
            const double hi = e->direction ? e->endAngle : e->firstAngle;
            EXPECT_NEAR(e->feature->start, lo, 1e-9);
            EXPECT_NEAR(e->feature->end, hi, 1e-9);
        }
        EXPECT_TRUE(IsNearPoint(c.edge->end, c.at, 1e-12));
        EXPECT_TRUE(IsNearPoint(after->start, c.at, 1e-12));
        DeleteOutlineEdge(after);
        DeleteOutlineEdge(c.edge);
    }
    DeleteOutlineEdge(l);
    DeleteOutlineEdge(rest);
    Feature* point = NewPointFeature(P(1, 1), nullptr);
    OutlineEdge* dot = NewOutlineEdge(point, P(1, 1), P(1, 1), 0, 0, 1, kEdgePoint, 0);
    EXPECT_EQ(SplitEdgeAt(dot, P(1, 1)), nullptr);
    DeleteOutlineEdge(dot);
    std::free(point);
}

EdgeNode* ListOf(std::vector<OutlineEdge*> edges)
{
    EdgeNode* list = nullptr;
    for (auto it = edges.rbegin(); it != edges.rend(); ++it) list = NewEdgeNode(*it, list);
    return list;
}

TEST(SurfaceEdges, TheClosingOfAListsPaths)
{
    struct Case {
        const char* name;
        std::vector<OutlineEdge*> edges;
        double area;  // 0: no path
        PointValue origin;
        double rotation;
    };
    // Each in the frame of a surface at the origin, also turned: the area stays.
    for (double rot : {0.0, 0.7}) {
        Case cases[] = {
            {"unit square",
             {Line(P(0, 0), P(1, 0)), Line(P(1, 0), P(1, 1)), Line(P(1, 1), P(0, 1)),
              Line(P(0, 1), P(0, 0))},
             1,
             P(0.5, 0.5),
             rot},
            {"one line", {Line(P(0, 0), P(1, 0))}, 0, P(0, 0), rot},
            {"full circle", {Arc(P(2, 2), 1, 0, 0, 1)}, -1, P(2, 2), rot},
            {"half disc",
             {Arc(P(0, 0), 1, 0, kPi, 1), Line(P(-1, 0), P(1, 0))},
             -2,
             P(0, 0.5),
             rot},
            {"half ellipse",
             {EArc(P(0, 0), 2, 1, 0, kPi, 0, 0), Line(P(2, 0), P(-2, 0))},
             -3,
             P(0, 0.5),
             rot},
        };
        for (Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " turned " + std::to_string(rot));
            EdgeNode* list = ListOf(c.edges);
            Graph* path = EdgeListToGPathIn(c.origin, c.rotation, 0, list);
            if (c.area == 0) {
                EXPECT_EQ(path, nullptr);
            } else {
                ASSERT_NE(path, nullptr);
                const double area = GetGPathArea(path);
                // Flattened at 0.01 rad: within 2e-5 of the exact area.
                const double exact = c.area > 0     ? c.area
                                     : c.area == -1 ? kPi
                                     : c.area == -2 ? kPi / 2
                                                    : kPi;
                EXPECT_NEAR(area, exact, 2e-5 * exact);
                // The origin of the frame (a point inside) is inside the path.
                EXPECT_TRUE(IsPointInGPath(P(0, 0), path, P(0, 0), 0, 1));
                if (std::getenv("SURFACE_DUMP")) {
                    pseq* pts = GetGPathOutline(path, P(0, 0), 0, 1, 0.3);
                    for (int i = 0; i < CountSeq(pts); i++) {
                        auto* q = static_cast<PointValue*>(GetPSeq(pts, i));
                        std::fprintf(stderr, "   pt %.4f %.4f\n", q->x, q->y);
                    }
                    DeletePointSeq(pts);
                }
                const auto* g = static_cast<const GPath*>(path);
                EXPECT_EQ(g->filled, 1);
                // The last point is the first edge's start again.
                const PointValue first = g->elems[0].end, last = g->elems[g->count - 1].end;
                EXPECT_LT(GetDistance(first, last), 1e-9);
                DeleteGraph(path);
            }
            DeleteEdgeList(list);
        }
    }
}

// ---- Outlines on small drawings ----

SnapperClass* gTrapClass = nullptr;
bool gTrapArmed = false;
int32_t gTrapSawSearch = 0;
Graph* gTrapShape = nullptr;

// Read by a search, it tells whether it saw the search running, and when armed it unwinds.
Graph* TrapShape(Snapper*)
{
    gTrapSawSearch |= IsMakingSurfaceOutline();
    if (gTrapArmed) RecoverFromError(7);
    if (gTrapShape) DeleteGraph(gTrapShape);
    gTrapShape = NewGraph();
    AddGVector(gTrapShape, 0, 0, 0.1, 0, &gd::None);
    return gTrapShape;
}

Snapper* Seg(PointValue a, PointValue b, double k)
{
    Snapper* s = PlaceLine(P(a.x * k, a.y * k), P(b.x * k, b.y * k), nullptr);
    EXPECT_NE(s, nullptr);
    return s;
}
void Ring(std::vector<PointValue> pts, double k)
{
    for (size_t i = 0; i < pts.size(); i++) Seg(pts[i], pts[(i + 1) % pts.size()], k);
}

class SpdSurface : public SpdWindow {
protected:
    void SetUp() override
    {
        SpdWindow::SetUp();
        RemovePref(kSpdPkg, "SurfaceIgnoreAllButSpd");
    }
    void TearDown() override
    {
        if (!lines_.empty()) {
            std::filesystem::create_directories(ZR_SPD_ARTIFACTS);
            std::FILE* f =
                std::fopen((std::string(ZR_SPD_ARTIFACTS) + "/superdraw-surfaces.txt").c_str(),
                           Appends() ? "a" : "w");
            ASSERT_NE(f, nullptr);
            for (const std::string& line : lines_) std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
        SetSurfaceWindowClass(nullptr);
        RemovePref(kSpdPkg, "SurfaceIgnoreAllButSpd");
        gTrapArmed = false;
        SpdWindow::TearDown();
    }
    static bool Appends()
    {
        static int written = 0;
        return written++ > 0;
    }
    // A shape of a test class: a closed ring of vectors at the scale.
    Snapper* Plate(SnapperClass* klass, std::vector<PointValue> pts, double k)
    {
        Graph* g = NewGraph();
        for (size_t i = 0; i < pts.size(); i++) {
            const PointValue a = pts[i], b = pts[(i + 1) % pts.size()];
            AddGVector(g, a.x * k, a.y * k, b.x * k, b.y * k, &gd::None);
        }
        Snapper* obj = NewSnapper(klass, 9);
        PutObjGraphs(obj, g, CopyGraph(g));
        InsertAndShow(GetCurView(), obj, P(0, 0), 0);
        return obj;
    }
    // The outline's area at the point, or -1 when there is none.
    double AreaAt(PointValue p, double k, double rot = 0, Graph** outlineOut = nullptr)
    {
        Snapper* s = NewSnapper(SpdClass("Surface"), 9);
        s->p = P(p.x * k, p.y * k);
        s->rot = rot;
        Graph* outline = nullptr;
        Graph* area = MakeSurfaceOutline(s, &outline, 1);
        double a = -1;
        if (area) {
            a = GetGPathArea(area);
            if (std::getenv("SURFACE_DUMP")) {
                const auto* g = static_cast<const GPath*>(area);
                for (int i = 0; i < g->count; i++)
                    std::fprintf(stderr, "  %d (%.6f %.6f) dir %.6f rot %.6f rx %.6f ry %.6f\n",
                                 g->elems[i].type, g->elems[i].end.x, g->elems[i].end.y,
                                 g->elems[i].startDir, g->elems[i].rotation, g->elems[i].rx,
                                 g->elems[i].ry);
            }
            EXPECT_NE(outline, nullptr);
            EXPECT_TRUE(IsPointInGPath(P(0, 0), area, P(0, 0), 0, 1));
            DeleteGraph(area);
        }
        if (outlineOut)
            *outlineOut = outline;
        else if (outline)
            DeleteGraph(outline);
        DeleteSnapper(s);
        EXPECT_EQ(IsMakingSurfaceOutline(), 0);
        return a;
    }
    void Record(const std::string& name, double k, double area)
    {
        char text[200];
        std::snprintf(text, sizeof text, "%s %.17g %.17g", name.c_str(), k, area);
        lines_.push_back(text);
    }
    std::vector<std::string> lines_;
};

struct Drawing {
    const char* name;
    void (*make)(double k);
    PointValue drop;
    double rotation;
};

// The drawings the python reference knows by name; all lie in 0..3 so that at 10 km they stay
// inside the searched 40 km.
void Square(double k) { Ring({P(0, 0), P(3, 0), P(3, 3), P(0, 3)}, k); }
void Nested(double k)
{
    Square(k);
    Ring({P(1, 1), P(2, 1), P(2, 2), P(1, 2)}, k);
}
void Crossing(double k)
{
    Square(k);
    Seg(P(-0.5, 0.5), P(3.5, 2), k);
}
void Circle(double k)
{
    EXPECT_NE(InsertCircleAt(NewCircleR(), P(1.5 * k, 1.5 * k), 1 * k, nullptr), nullptr);
}
void Bay(double k)
{
    Seg(P(0, 0), P(2, 0), k);
    Seg(P(0, 0), P(0, 2), k);
    Seg(P(0, 2), P(2, 2), k);
    EXPECT_NE(InsertEllipseAt(NewEllipseR(), P(2 * k, 1 * k), 0, 1.2 * k, 1 * k, nullptr), nullptr);
}
// The room's right side an elliptic arc bulging out.
void ArcBay(double k)
{
    Seg(P(0, 0), P(2, 0), k);
    Seg(P(0, 0), P(0, 2), k);
    Seg(P(0, 2), P(2, 2), k);
    EXPECT_NE(CreateEArcR(P(2 * k, 1 * k), 1.2 * k, 1 * k, 0, 3 * kPi / 2, kPi / 2, nullptr),
              nullptr);
}
void Islands(double k)
{
    Square(k);
    Ring({P(0.5, 1), P(1, 1), P(1, 1.5), P(0.5, 1.5)}, k);
    EXPECT_NE(InsertCircleAt(NewCircleR(), P(2 * k, 1.7 * k), 0.6 * k, nullptr), nullptr);
}
void Touching(double k)
{
    Square(k);
    Seg(P(0, 1), P(1, 1), k);
    Seg(P(1, 1), P(1, 2), k);
    Seg(P(1, 2), P(0, 2), k);
}
void Empty(double) { }

const Drawing kDrawings[] = {
    {"square", &Square, {1, 1.2}, 0},         {"nested", &Nested, {0.5, 1.5}, 0},
    {"crossing", &Crossing, {1, 2.5}, 0},     {"crossing-below", &Crossing, {2.5, 0.5}, 0},
    {"circle", &Circle, {1.6, 1.7}, 0},       {"bay", &Bay, {0.3, 1}, 0},
    {"bay-turned", &Bay, {0.3, 1}, 0.7},      {"ellipse", &Bay, {2.5, 1}, 0},
    {"ellipse-turned", &Bay, {2.5, 1}, 2.1},  {"islands", &Islands, {0.3, 0.3}, 0},
    {"touching", &Touching, {2, 0.5}, 0},     {"empty", &Empty, {1, 1}, 0},
    {"outside", &Square, {4, 1}, 0},          {"arc-bay", &ArcBay, {1, 1}, 0},
    {"arc-bay-turned", &ArcBay, {1, 1}, 0.7},
};

}  // namespace

TEST_F(SpdSurface, OutlinesOfSmallDrawingsAtThreeScales)
{
    for (const Drawing& d : kDrawings)
        for (double k : kScales) {
            SCOPED_TRACE(std::string(d.name) + " at " + std::to_string(k));
            ClearDrawing();
            // Drawn where they are given: at a millimetre everything lies within snapping reach.
            SetSpdFeatureSnapBlocked(1);
            d.make(k);
            SetSpdFeatureSnapBlocked(0);
            const double area = AreaAt(d.drop, k, d.rotation);
            Record(d.name, k, area >= 0 ? area / (k * k) : -1);
            if (std::string(d.name) == "empty" || std::string(d.name) == "outside")
                EXPECT_LT(area, 0);
            else
                EXPECT_GT(area, 0);
        }
}

// Mode 0 takes every shape, 1 only the superdraw walls, 2 walls and windows; what is not printed
// bounds nothing.
TEST_F(SpdSurface, SensitivityDecidesWhatBounds)
{
    SnapperClass* plate =
        NewSnapperClass("StdCommonDraw", "SurfaceTestPlate", GetBasicClass(), nullptr, nullptr);
    SnapperClass* window =
        NewSnapperClass("StdCommonDraw", "SurfaceTestWindow", GetBasicClass(), nullptr, nullptr);
    SetClassOwnGraphs(plate);
    SetClassOwnGraphs(window);
    const std::vector<PointValue> inner {P(1, 1), P(2, 1), P(2, 2), P(1, 2)};
    struct Case {
        const char* name;
        int32_t mode;  // -1: no preference
        int32_t kind;  // 0 plate, 1 window, 2 superdraw lines not printed
        double area;
    };
    const Case cases[] = {
        {"plate-0", 0, 0, 1},  {"plate-1", 1, 0, 9},  {"plate-default", -1, 0, 9},
        {"plate-2", 2, 0, 9},  {"window-2", 2, 1, 1}, {"window-1", 1, 1, 9},
        {"window-0", 0, 1, 1}, {"hidden-0", 0, 2, 9}, {"hidden-1", 1, 2, 9},
    };
    for (const Case& c : cases)
        for (double k : kScales) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(k));
            ClearDrawing();
            SetSurfaceWindowClass(window);
            if (c.mode >= 0)
                PutPrefINT(kSpdPkg, "SurfaceIgnoreAllButSpd", c.mode);
            else
                RemovePref(kSpdPkg, "SurfaceIgnoreAllButSpd");
            Square(k);
            if (c.kind == 2) {
                for (size_t i = 0; i < inner.size(); i++) {
                    const PointValue a = inner[i], b = inner[(i + 1) % inner.size()];
                    PutProp(Seg(a, b, k), &zp::DTNotOnPrinter, 1);
                }
            } else {
                Plate(c.kind == 0 ? plate : window, inner, k);
            }
            const double area = AreaAt(P(1.5, 1.5), k);
            EXPECT_NEAR(area / (k * k), c.area, 1e-9 * c.area);
            Record(std::string("sensitivity-") + c.name, k, area / (k * k));
        }
}

// An unwind out of the middle of a search leaves nothing of it: the drawing holds what it held,
// the search is over and the next one finds its outline.
TEST_F(SpdSurface, AnUnwindInTheSearchLeavesNoTrace)
{
    gTrapClass = NewSnapperClass("StdCommonDraw", "SurfaceTestTrap", SpdClass("SpdBasicWall"),
                                 nullptr, nullptr);
    SpdSetSlot(gTrapClass, kSpdFeatureSnapShape, &TrapShape);
    Square(1);
    Snapper* trap = NewSnapper(gTrapClass, 9);
    InsertAndShow(GetCurView(), trap, P(2.5, 1), 0);
    const size_t before = ViewOrder(GetCurView()).size();
    const size_t undo = GetUndoList().size();
    const UndoRecord* open = GetOpenUndoStep();
    gTrapArmed = true;
    gTrapSawSearch = 0;
    Snapper* s = NewSnapper(SpdClass("Surface"), 9);
    s->p = P(1, 1);
    Graph* outline = nullptr;
    const auto unwound = WithRecoveryPoint([&] { MakeSurfaceOutline(s, &outline, 1); });
    ASSERT_TRUE(unwound.has_value());
    EXPECT_EQ(*unwound, 7);
    EXPECT_EQ(gTrapSawSearch, 1);
    DeleteSnapper(s);
    gTrapArmed = false;
    EXPECT_EQ(IsMakingSurfaceOutline(), 0);
    EXPECT_EQ(ViewOrder(GetCurView()).size(), before);
    EXPECT_EQ(GetUndoList().size(), undo);
    EXPECT_EQ(GetOpenUndoStep(), open);
    EXPECT_NEAR(AreaAt(P(1, 1), 1), 9, 1e-9);
    if (gTrapShape) DeleteGraph(gTrapShape);
    gTrapShape = nullptr;
}

// A room of a thousand pieces of wall round the drop point: the walk goes round it without using
// the thread's stack for each piece.
TEST_F(SpdSurface, ALongOutlineIsWalkedToItsEnd)
{
    const int n = 2500;
    std::vector<PointValue> ring;
    for (int i = 0; i < n; i++) {
        const double a = 2 * kPi * i / n;
        ring.push_back(P(10 + 5 * std::cos(a), 10 + 5 * std::sin(a)));
    }
    Ring(ring, 1);
    const double expected = 0.5 * n * 25 * std::sin(2 * kPi / n);
    EXPECT_NEAR(AreaAt(P(10, 10.3), 1), expected, 1e-9 * expected);
}

// A drawing wider than the grid takes in one box: the search's ray from the drop to the right
// edge of the cut extent is longer than that, and still finds the room around the drop.
TEST_F(SpdSurface, ARayLongerThanTheGridTakesFindsTheRoom)
{
    SnapperClass* plate =
        NewSnapperClass("StdCommonDraw", "SurfaceTestFarPlate", GetBasicClass(), nullptr, nullptr);
    SetClassOwnGraphs(plate);
    Ring({P(0, 0), P(4, 0), P(4, 4), P(0, 4)}, 1);
    for (double far : {0.0, 250000.0}) {
        SCOPED_TRACE(far);
        Snapper* other = far > 0
                             ? Plate(plate, {P(far, 0), P(far + 1, 0), P(far + 1, 1), P(far, 1)}, 1)
                             : nullptr;
        EXPECT_NEAR(AreaAt(P(2, 2), 1), 16, 1e-9);
        EXPECT_EQ(FirstReport(), "");
        if (other) DeleteSnapper(other);
    }
    // The class is this test's own: a run of the tests again defines it anew.
    DeleteLazyClass("StdCommonDraw", "SurfaceTestFarPlate");
}

// ---- The surface from the page ----

TEST_F(SpdSurface, ADropInARoomStoresItsAreaAndOneUndoStep)
{
    // A grid of rooms and lines, 50 in all; the drop in one with a column.
    for (int i = 0; i <= 5; i++) Seg(P(0, i * 1.0), P(4, i * 1.0), 1);
    for (int j = 0; j <= 4; j++) Seg(P(j * 1.0, 0), P(j * 1.0, 5), 1);
    for (int i = 0; i < 35; i++) Seg(P(10 + i, 10), P(10.5 + i, 10.5), 1);
    Ring({P(1.4, 1.4), P(1.6, 1.4), P(1.6, 1.6), P(1.4, 1.6)}, 1);
    auto lines = [] {
        size_t n = 0;
        for (Snapper* o : ViewOrder(GetCurView()))
            if (IsFullyAlive(o) && ObjClass(o) == SpdClass("Line")) n++;
        return n;
    };
    ASSERT_EQ(lines(), 50u);
    ClearUndoHistory();
    EndUndoStep();
    const size_t steps = GetUndoList().size();
    ASSERT_NE(Choose("Surface", P(1.2, 1.3)), nullptr);
    Click(P(1.2, 1.3));
    std::vector<Snapper*> placed = Placed("Surface");
    ASSERT_EQ(placed.size(), 1u);
    Snapper* s = placed[0];
    EXPECT_NEAR(GetRealPropOrZero(s, &spd::Area), 1 - 0.04, 1e-9);
    EXPECT_EQ(GetUndoList().size(), steps + 1);
    char status[200];
    FormatSurfaceStatus(s, status, sizeof status);
    EXPECT_NE(std::string(status).find(SpdText("SurfaceArea")), std::string::npos);
    // The fill and the outline in the surface's colours; the default factory ones.
    EXPECT_EQ(GetSurfaceRGB(s, "TopFace"), GetSurfaceStateColor("Grey"));
    EXPECT_EQ(GetSurfaceRGB(s, "LineFace"), GetSurfaceStateColor("Black"));
    // One undo takes the surface and nothing else.
    Undo();
    FlushDeadpool();
    EXPECT_TRUE(Placed("Surface").empty());
    EXPECT_EQ(lines(), 50u);
}

TEST_F(SpdSurface, ADropOnEmptyPaperLeavesNothing)
{
    ASSERT_NE(Choose("Surface", P(1, 1)), nullptr);
    Click(P(1, 1));
    FlushDeadpool();
    EXPECT_TRUE(Placed("Surface").empty());
}

TEST_F(SpdSurface, WhatStandsOnARaisedSurfaceTakesItsTop)
{
    Square(1);
    PutPrefREAL(kSpdPkg, "DefaultSurfaceElevation", 0.5);
    PutPrefREAL(kSpdPkg, "DefaultSurfaceHeight", 0.25);
    ASSERT_NE(Choose("Surface", P(1, 1)), nullptr);
    Click(P(1, 1));
    RemovePref(kSpdPkg, "DefaultSurfaceElevation");
    RemovePref(kSpdPkg, "DefaultSurfaceHeight");
    ASSERT_EQ(Placed("Surface").size(), 1u);
    Snapper* s = Placed("Surface")[0];
    EXPECT_EQ(GetObjLayer2(s), 10075);
    EXPECT_NEAR(StandOnSurfaceBelow(nullptr, P(2, 2)), -0.75, 1e-12);
    EXPECT_NEAR(StandOnSurfaceBelow(nullptr, P(5, 5)), 0, 0);
}

// A surface pops only the cursors it pushed: placing one, selecting it and leaving it keeps the
// cursor that was there before.
TEST_F(SpdSurface, ASurfacePopsOnlyTheCursorsItPushed)
{
    Square(1);
    ZrInitCursors();
    ASSERT_EQ(ZrPushCursor(ZR_CURSOR_HYPERLINK_HAND), 1);
    ASSERT_NE(Choose("Surface", P(1, 1)), nullptr);
    Click(P(1, 1));
    // The next surface the tool offers goes with the pointer.
    Exit(P(1, 1));
    ASSERT_EQ(Placed("Surface").size(), 1u);
    Snapper* s = Placed("Surface")[0];
    for (int32_t slot : {kSpdSelect, kSpdExit, kSpdSelect}) SpdCallPoint(s, slot, P(1, 1));
    ASSERT_EQ(ZrPushCursor(ZR_CURSOR_ARROW), 1);
    EXPECT_EQ(ZrPopCursor(), ZR_CURSOR_HYPERLINK_HAND);
    ZrExitCursors();
}

// The shipped sample: two rooms side by side, one with a column and a round table, a surface in
// each; saved and read back it is the same, and the shipped file is this drawing.
TEST_F(SpdSurface, TheSampleOfTwoRoomsKeepsItsSurfaces)
{
    LoadPkg(kSpdPkg);
    SetSpdFeatureSnapBlocked(1);
    Ring({P(0, 0), P(5, 0), P(5, 4), P(0, 4)}, 1);
    Seg(P(5, 0), P(9, 0), 1);
    Seg(P(9, 0), P(9, 4), 1);
    Seg(P(9, 4), P(5, 4), 1);
    Ring({P(2, 1.5), P(2.4, 1.5), P(2.4, 1.9), P(2, 1.9)}, 1);
    ASSERT_NE(InsertCircleAt(NewCircleR(), P(3.5, 2.8), 0.5, nullptr), nullptr);
    SetSpdFeatureSnapBlocked(0);
    PutPrefREAL(kSpdPkg, "DefaultSurfaceHeight", 0.05);
    for (PointValue p : {P(1, 1), P(7, 2)}) {
        ASSERT_NE(Choose("Surface", p), nullptr);
        Click(p);
        Exit(p);
    }
    RemovePref(kSpdPkg, "DefaultSurfaceHeight");
    auto areas = [] {
        std::vector<double> a;
        for (Snapper* s : Placed("Surface")) a.push_back(GetRealPropOrZero(s, &spd::Area));
        std::sort(a.begin(), a.end());
        return a;
    };
    const std::vector<double> drawn = areas();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0], 16, 1e-9);
    EXPECT_NEAR(drawn[1], 20 - 0.16 - kPi * 0.25, 1e-4);
    const std::string first = (dir() / "surfaces.zr").string(),
                      second = (dir() / "again.zr").string();
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_TRUE(SaveDrawing(first.c_str(), 0, 0, 0, 0, nullptr));
    ClearDrawing();
    ASSERT_EQ(LoadDrawingFile(first.c_str(), 0), kLoadOk);
    EXPECT_FALSE(HadLoadDamage());
    EXPECT_EQ(areas(), drawn);
    ASSERT_TRUE(SaveDrawing(second.c_str(), 0, 0, 0, 0, nullptr));
    EXPECT_EQ(bytes(first), bytes(second));
    // ZR_WRITE_SPD_SURFACES names a file to make the shipped sample again.
    if (const char* out = std::getenv("ZR_WRITE_SPD_SURFACES")) {
        ASSERT_TRUE(SaveDrawing(out, 0, 0, 0, 0, nullptr)) << out;
    }
    ClearDrawing();
    const std::string shipped = (Home() / "std/samples/surfaces.zr").string();
    ASSERT_EQ(LoadDrawingFile(shipped.c_str(), 0), kLoadOk) << shipped;
    EXPECT_FALSE(HadLoadDamage());
    // The sample was drawn on another run: its arcs' last bits may differ from this one's.
    const std::vector<double> stored = areas();
    ASSERT_EQ(stored.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_NEAR(stored[i], drawn[i], 1e-6) << i;
}

// The sample's surfaces in 3D: slabs of their regions 5 cm thick standing on the floor (the
// kit's z down), their tops as large as their areas, the column and the table cut out; exported
// through the kit's walk into an OBJ file that assimp reads back (superdraw_surfaces_assimp).
// Without thickness a surface is its top alone.
TEST_F(SpdSurface, TheSampleInThreeDimensionsIsTwoSlabs)
{
    UseRealKit();
    SetExportFaceting3D();
    LoadPkg(kSpdPkg);
    const std::string sample = (Home() / "std/samples/surfaces.zr").string();
    ASSERT_EQ(LoadDrawingFile(sample.c_str(), 0), kLoadOk);
    auto exported = [](double height) {
        pseq* bodies = NewPSeq(4);
        double area = 0;
        for (Snapper* s : Placed("Surface")) {
            PutRealProp(s, &zcs::height, height);
            area += GetRealPropOrZero(s, &spd::Area);
            const auto body =
                static_cast<Obj3D>(SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(s, kSpdGet3D)(s, 0));
            EXPECT_NE(body, 0u);
            if (body) AppendPSeq(bodies, PrimAsPtr(body));
        }
        ObjWriter w;
        ExportObj(&w, bodies);
        DeleteSeq(bodies);
        return std::pair {w, area};
    };
    // The faces at a level, their area by the shoelace rule.
    auto levelArea = [](const ObjWriter& w, double z, int* faces) {
        double sum = 0;
        *faces = 0;
        for (const ObjFace& f : w.faces) {
            bool flat = true;
            for (const auto& c : f.corners) flat = flat && std::fabs(c[2] - z) < 1e-6;
            if (!flat) continue;
            (*faces)++;
            double a = 0;
            for (size_t i = 0; i < f.corners.size(); i++) {
                const auto& p = f.corners[i];
                const auto& q = f.corners[(i + 1) % f.corners.size()];
                a += p[0] * q[1] - q[0] * p[1];
            }
            sum += std::fabs(a) / 2;
        }
        return sum;
    };
    auto [slabs, area] = exported(0.05);
    int tops = 0, bottoms = 0;
    EXPECT_NEAR(levelArea(slabs, -0.05, &tops), area, 1e-3 * area);
    EXPECT_NEAR(levelArea(slabs, 0, &bottoms), area, 1e-3 * area);
    EXPECT_GT(tops, 0);
    EXPECT_GT(bottoms, 0);
    EXPECT_GT(slabs.faces.size(), size_t(tops + bottoms)) << "no sides";
    const std::filesystem::path out = std::filesystem::path(ZR_SPD_ARTIFACTS) / "surfaces3d";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    std::ofstream(out / "surfaces.obj") << slabs.Text();
    std::ofstream(out / "surfaces.extent") << "exact 0 0 -0.05 9 4 0\n";
    auto [flat, flatArea] = exported(0);
    int faces = 0;
    EXPECT_NEAR(levelArea(flat, 0, &faces), flatArea, 1e-3 * flatArea);
    EXPECT_EQ(size_t(faces), flat.faces.size()) << "a surface without thickness is one face";
    ClearDrawing();
    RemoveSceneKit();
}

// ---- The defaults file ----

class SurfaceDefaults : public SpdSurface {
protected:
    std::string Path() { return std::string(GetUserDataDir()) + "/stdsurfacedefault"; }
};

TEST_F(SurfaceDefaults, MissingIsWrittenAgainDamagedGivesTheFactoryColours)
{
    std::filesystem::remove(Path());
    ResetSurfaceDefaults();
    ASSERT_TRUE(std::filesystem::exists(Path()));
    SurfaceTable* read = LoadSurfaceDefaults();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(GetSurfaceRecordRGB(GetSurface(read, "TopFace")), GetSurfaceStateColor("Grey"));
    EXPECT_EQ(GetSurfaceRecordRGB(GetSurface(read, "LineFace")), GetSurfaceStateColor("Black"));
    DeleteSurfaceTable(read);
    // Kept for the independent reader of the surface-table form.
    const std::string kept = std::string(ZR_SPD_ARTIFACTS) + "/surfaces/superdraw";
    std::filesystem::create_directories(kept);
    std::filesystem::copy_file(Path(), kept + "/stdsurfacedefault",
                               std::filesystem::copy_options::overwrite_existing);
    // Cut files and rubbish count as missing.
    std::string whole;
    {
        std::ifstream in(Path(), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(whole.size(), 8u);
    for (const std::string& bad : {whole.substr(0, whole.size() / 2), whole.substr(0, 3),
                                   std::string(64, '\xff'), std::string()}) {
        {
            std::ofstream out(Path(), std::ios::binary | std::ios::trunc);
            out << bad;
        }
        SurfaceTable* t = LoadSurfaceDefaults();
        if (t) {
            // Whatever survives holds both colours.
            EXPECT_NE(GetSurface(t, "TopFace"), nullptr);
            EXPECT_NE(GetSurface(t, "LineFace"), nullptr);
            DeleteSurfaceTable(t);
        }
    }
    std::filesystem::remove(Path());
}

// The surface dialog's Apply on the defaults: the class's table and the file change, a new
// surface takes the colour.
TEST_F(SurfaceDefaults, AppliedDefaultsReachNewSurfaces)
{
    const SurfaceTable* defaults = GetSurfaceDefaults();
    ASSERT_NE(defaults, nullptr);
    SurfaceTable* edited = CopySurfaceTable(defaults);
    ReplaceSurfaceInTable(edited, "TopFace",
                          NewSurface("TopFace", "SrfTopFace", kSurfaceRgb, 1,
                                     NewSurfaceColor(MakeRgb(10, 200, 30), "Custom", "", ""),
                                     nullptr, nullptr, NewTextureSpace("local auto axis", 0)));
    ASSERT_EQ(SaveSurfaceDefaults(edited), 1);
    PutSurfaceDefaults(edited);
    DeleteSurfaceTable(edited);
    Square(1);
    ASSERT_NE(Choose("Surface", P(1, 1)), nullptr);
    Click(P(1, 1));
    ASSERT_EQ(Placed("Surface").size(), 1u);
    EXPECT_EQ(GetSurfaceRGB(Placed("Surface")[0], "TopFace"), MakeRgb(10, 200, 30));
    SurfaceTable* read = LoadSurfaceDefaults();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(GetSurfaceRecordRGB(GetSurface(read, "TopFace")), MakeRgb(10, 200, 30));
    DeleteSurfaceTable(read);
    ResetSurfaceDefaults();
    EXPECT_EQ(GetSurfaceRGB(SpdClass("Surface"), "TopFace"), GetSurfaceStateColor("Grey"));
    std::filesystem::remove(Path());
}

// A defaults file that cannot be written (a folder stands in its place): the factory table stays
// in memory and new surfaces still get their colours.
TEST_F(SurfaceDefaults, AnUnwritableFileLeavesTheFactoryTableInMemory)
{
    std::filesystem::remove_all(Path());
    std::filesystem::create_directories(Path());
    ResetSurfaceDefaults();
    EXPECT_EQ(LoadSurfaceDefaults(), nullptr);
    const SurfaceTable* defaults = GetSurfaceDefaults();
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(GetSurfaceRecordRGB(GetSurface(defaults, "TopFace")), GetSurfaceStateColor("Grey"));
    Square(1);
    ASSERT_NE(Choose("Surface", P(1, 1)), nullptr);
    Click(P(1, 1));
    ASSERT_EQ(Placed("Surface").size(), 1u);
    EXPECT_EQ(GetSurfaceRGB(Placed("Surface")[0], "LineFace"), GetSurfaceStateColor("Black"));
    std::filesystem::remove_all(Path());
}
