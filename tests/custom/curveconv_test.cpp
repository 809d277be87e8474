// Curve conversions and outline tools: outlines of path nodes as curves and meshes (through a
// recording 3D layer), curves as graph nodes, the outline collision tests at tiny and huge scales,
// the projected rectangle, centring a node and layer numbers of graph nodes.
#include "kernel/custom/curveconv.h"

#include <cmath>
#include <vector>

#include "kernel/basic/seq.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/gpath.h"
#include "kernel/core/select/select.h"
#include "tests/core/graph/graph_fixture.h"
#include "tests/support/model_fixture.h"

namespace {

// A 3D layer that records what it was handed; a mesh is the address of its record.
struct MeshCall {
    int polygons = 0;
    std::vector<int32_t> counts, indices;
    std::vector<float> vertices;
    // Set by RecordExtrude when the extrusion runs straight along z; records made by RecordMesh
    // keep the default, which is how the tests tell a solid from a flat mesh.
    bool extruded = false;
    double dz = 0, value = 0;
    int32_t flag1 = 0, flag2 = 0, mode = 0;
};
// Mesh pointers are addresses of elements in here, so the vector must not grow past its reserved
// space while a test holds one. Clearing it ends the life of earlier records.
std::vector<MeshCall> gCalls;
// Filled by RecordVertex, turned round by RecordReverse and emptied by RecordExtrude, as three
// floats per vertex.
std::vector<float> gPolygon;  // the current polygon

// Copies the arrays handed over, so the record does not depend on how long the caller keeps them.
// The sizes follow from the counts: one polygon of 5 means 5 indices and 15 floats, with a vertex
// of its own for each index.
Mesh3D* RecordMesh(int polygons, const int32_t* counts, const int32_t* indices,
                   const float* vertices)
{
    MeshCall c;
    c.polygons = polygons;
    int total = 0;
    for (int i = 0; i < polygons; ++i) total += counts[i];
    c.counts.assign(counts, counts + polygons);
    c.indices.assign(indices, indices + total);
    c.vertices.assign(vertices, vertices + 3 * total);
    gCalls.push_back(c);
    // The cast gives the tests a pointer to compare; nothing may read it as a real mesh.
    return reinterpret_cast<Mesh3D*>(&gCalls.back());
}
void RecordVertex(float x, float y, float z) { gPolygon.insert(gPolygon.end(), {x, y, z}); }
// Reverses the order of the vertices but keeps x, y, z within each, by copying whole triples from
// the back. Reversing single floats would swap x with z.
void RecordReverse()
{
    std::vector<float> r;
    // The index is unsigned; the check i >= 3 ends the loop at 0 before a subtraction could wrap.
    // RecordVertex adds three floats at a time, so the size is a multiple of 3.
    for (size_t i = gPolygon.size(); i >= 3; i -= 3)
        r.insert(r.end(), gPolygon.begin() + i - 3, gPolygon.begin() + i);
    gPolygon = r;
}
// Takes the current polygon as the outline of the solid and empties it, so that the next outline
// starts from nothing.
Mesh3D* RecordExtrude(double dx, double dy, double dz, int32_t f1, int32_t f2, double value,
                      int32_t mode)
{
    MeshCall c;
    c.extruded = dx == 0 && dy == 0;
    c.dz = dz;
    c.vertices = gPolygon;
    c.flag1 = f1;
    c.flag2 = f2;
    c.value = value;
    c.mode = mode;
    gPolygon.clear();
    gCalls.push_back(c);
    return reinterpret_cast<Mesh3D*>(&gCalls.back());
}

// Runs the conversions against the recording hooks above. Graphs and curves passed to Keep are
// deleted in TearDown; those a tested call deletes itself must stay out of Keep.
class CurveConvTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        gCalls.clear();
        // Reserving ahead keeps the addresses returned as meshes valid for up to 16 records; a
        // reallocation would leave them dangling.
        gCalls.reserve(16);
        gPolygon.clear();
        SetCurveMeshHooks(
            CurveMeshHooks {&RecordMesh, &RecordVertex, &RecordReverse, &RecordExtrude});
    }
    void TearDown() override
    {
        // The hooks are global state, so they are emptied here to keep the recorders from being
        // called in later tests.
        SetCurveMeshHooks(CurveMeshHooks {});
        for (Graph* g : graphs_) DeleteGraph(g);
        for (Curve* c : curves_) DeleteCurve(c);
        ModelTest::TearDown();
    }
    Graph* Keep(Graph* g)
    {
        graphs_.push_back(g);
        return g;
    }
    Curve* Keep(Curve* c)
    {
        curves_.push_back(c);
        return c;
    }
    // A new closed rectangular path of w x h with its corner at (x, y), with the id.
    static Graph* RectPath(double x, double y, double w, double h, EnumSym id = &gd::GPath)
    {
        // Draws three sides and leaves the fourth to the closing of the path; as an outline it has
        // five points, the last equal to the first. With positive w and h it runs
        // counter-clockwise.
        Graph* p = NewGPath(0, 0, 0, id);
        GPathMoveToXY(p, x, y);
        GPathLineToXY(p, x + w, y);
        GPathLineToXY(p, x + w, y + h);
        GPathLineToXY(p, x, y + h);
        EndGPath(p, 1);
        return p;
    }
    // A collection holding a rectangle path with the id, the way packages store outlines.
    static Graph* GraphWithRect(double w, double h, EnumSym id)
    {
        Graph* g = NewGraph();
        // The path goes into the collection and is not kept separately, so a caller has one node
        // to keep or delete.
        AppendGraph(g, RectPath(0, 0, w, h, id));
        return g;
    }
    static std::vector<PointValue> Points(const Curve* c)
    {
        // Reads the coordinates alone, so that curves can be compared with plain point lists.
        std::vector<PointValue> out;
        for (int i = 0; i < CurvePointCount(c); ++i)
            out.push_back({GetCurvePoint(c, i)->x, GetCurvePoint(c, i)->y});
        return out;
    }

    std::vector<Graph*> graphs_;
    std::vector<Curve*> curves_;
};

// Tolerances below are multiplied by these factors, so a fixed threshold inside the conversions
// would show at one end or the other.
const double kScales[] = {1e-6, 1.0, 1e6};

TEST_F(CurveConvTest, ARectanglePathBecomesAClosedCurveAndAFiveVertexMesh)
{
    for (double k : kScales) {
        Graph* g = Keep(GraphWithRect(2 * k, 1 * k, &gd::Rect));
        Curve* c = Keep(GetGidCurve(g, &gd::Rect, 0.05, 0));
        ASSERT_NE(c, nullptr);
        const std::vector<PointValue> want {{0, 0}, {2 * k, 0}, {2 * k, k}, {0, k}, {0, 0}};
        std::vector<PointValue> got = Points(c);
        ASSERT_EQ(got.size(), want.size()) << k;
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_TRUE(NearPoint(got[i], want[i], 1e-12 * k)) << k << " " << i;
        EXPECT_EQ(IsCurveClosed(c), 1);

        for (int reverse : {0, 1}) {
            // Each pass starts with an empty list, so the single record expected is at index 0.
            gCalls.clear();
            Mesh3D* m = GetGidPolygonMesh(g, &gd::Rect, 0.05, reverse, 0);
            ASSERT_EQ(gCalls.size(), 1u);
            const MeshCall& call = gCalls[0];
            // The mesh returned must be the very pointer that the hook gave back.
            EXPECT_EQ(m, reinterpret_cast<Mesh3D*>(&gCalls[0]));
            EXPECT_EQ(call.polygons, 1);
            ASSERT_EQ(call.counts, std::vector<int32_t>({5}));
            EXPECT_EQ(call.indices, std::vector<int32_t>({0, 1, 2, 3, 4}));
            for (int i = 0; i < 5; ++i) {
                // Reversed, vertex i is taken from 4 - i. Both ends are the same corner, so the
                // change first shows at i = 1: (0, k) in place of (2k, 0).
                PointValue w = want[reverse ? 4 - i : i];
                // Both sides are doubles narrowed to float, so exact equality can be asked for.
                EXPECT_EQ(call.vertices[3 * i], static_cast<float>(w.x)) << k << " " << i;
                EXPECT_EQ(call.vertices[3 * i + 1], static_cast<float>(w.y));
                EXPECT_EQ(call.vertices[3 * i + 2], 0.0f);
            }
        }
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(CurveConvTest, AnExtrusionHandsTheOutlineToTheCurrentPolygonAndExtrudesAlongZ)
{
    struct Case {
        double height;
        int reverse;
        // A negative height still makes a solid, while 0 and 1e-11 count as no height and give a
        // flat mesh of the outline.
        bool extruded;
    } cases[] = {{0.5, 0, true}, {0.5, 1, true}, {-2e6, 0, true}, {1e-11, 0, false}, {0, 1, false}};
    const std::vector<PointValue> want {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}};
    for (const Case& t : cases) {
        gCalls.clear();
        Graph* g = GraphWithRect(2, 1, &gd::Rect);  // deleted by the call
        // After the value 0.25 come 1, 1, 0 and 3. The hook receives 1, 0 and 3 as its two flags
        // and mode; the remaining 1 makes the call delete g.
        Mesh3D* m = GetGidExtrusion(g, &gd::Rect, 0.05, t.height, t.reverse, 0.25, 1, 1, 0, 3);
        ASSERT_EQ(gCalls.size(), 1u) << t.height;
        const MeshCall& call = gCalls[0];
        EXPECT_EQ(m, reinterpret_cast<Mesh3D*>(&gCalls[0]));
        // Shows which hook was used: RecordExtrude for a solid, RecordMesh for a flat outline.
        EXPECT_EQ(call.extruded, t.extruded) << t.height;
        if (t.extruded) {
            EXPECT_EQ(call.dz, t.height);
            EXPECT_EQ(call.value, 0.25);
            EXPECT_EQ(call.flag1, 1);
            EXPECT_EQ(call.flag2, 0);
            EXPECT_EQ(call.mode, 3);
        }
        // Five vertices of three floats, whichever hook recorded them.
        ASSERT_EQ(call.vertices.size(), 15u);
        for (int i = 0; i < 5; ++i) {
            PointValue w = want[t.reverse ? 4 - i : i];
            EXPECT_EQ(call.vertices[3 * i], static_cast<float>(w.x));
            EXPECT_EQ(call.vertices[3 * i + 1], static_cast<float>(w.y));
        }
    }
    // Every extrusion used up its polygon, and the flat cases must not have left vertices behind
    // for the next one.
    EXPECT_TRUE(gPolygon.empty());
}

TEST_F(CurveConvTest, AMissingIdOrMissing3DLayerGivesNothingAndIsReported)
{
    Graph* g = Keep(GraphWithRect(2, 1, &gd::Rect));
    EXPECT_EQ(GetGidCurve(g, &gd::Left, 0.05, 0), nullptr);
    EXPECT_EQ(GetGidPolygonMesh(g, &gd::Left, 0.05, 0, 0), nullptr);
    EXPECT_EQ(GetGidExtrusion(g, &gd::Left, 0.05, 1, 0, 0, 0, 0, 0, 0), nullptr);
    EXPECT_TRUE(Reported("no such gid in graph (ZR:gid(Left))"));
    // A missing id has to be noticed before any hook is reached.
    EXPECT_TRUE(gCalls.empty());

    // Drops the reports on the missing id, so that the next check sees what the empty hooks cause.
    Reports().clear();
    SetCurveMeshHooks(CurveMeshHooks {});
    EXPECT_EQ(GetGidPolygonMesh(g, &gd::Rect, 0.05, 0, 0), nullptr);
    EXPECT_EQ(
        CurveToExtrusion(NewCurveFromGraph(FindGraphById(g, &gd::Rect), 0.05), 1, 0, 0, 1, 0, 0, 0),
        nullptr);
    EXPECT_TRUE(Reported("no 3D layer"));
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(CurveConvTest, CurvesBecomePolygonsWhenClosedAndPxlinesWhenOpen)
{
    struct Case {
        std::vector<PointValue> points;
        int kind;
    } cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, kGPolygon},
        {{{0, 0}, {1, 0}, {1, 1}}, kGPxline},
        {{{5, 5}}, kGPxline},  // a lone point closes nothing
        {{}, kGPxline},
        {{{0, 0}, {0, 0}, {2, 3}}, kGPxline},
    };
    for (const Case& t : cases) {
        // The 4 does not fix the number of points: the cases below add between 0 and 4.
        Curve* c = NewCurve(4, 0);
        for (PointValue p : t.points) AddCurvePoint(c, p.x, p.y);
        // The curve is not kept by the fixture and not touched after the conversion, so its count
        // is read beforehand.
        int n = CurvePointCount(c);
        Graph* node = Keep(CurveToGraphNode(c, 1));
        ASSERT_NE(node, nullptr);
        // Closed means that the last of several points repeats the first. The last case repeats
        // its first point at once but ends at (2, 3), so it stays open.
        EXPECT_EQ(node->kind, t.kind) << t.points.size();
        EXPECT_EQ(node->id, &gd::None);
        if (node->kind == kGPolygon) {
            auto* poly = static_cast<GPolygon*>(node);
            ASSERT_EQ(poly->count, n);
            for (int i = 0; i < n; ++i) EXPECT_TRUE(NearPoint(poly->points[i], t.points[i], 0));
        } else {
            auto* px = static_cast<GPxline*>(node);
            ASSERT_EQ(px->count, n);
            for (int i = 0; i < n; ++i) {
                // The first entry has pen 0 and the following ones 1, so the line starts at the
                // first point without being drawn to it.
                EXPECT_EQ(px->entries[i].pen, i == 0 ? 0 : 1);
                EXPECT_TRUE(NearPoint(px->entries[i].point, t.points[i], 0));
            }
        }
    }
    // A null curve gives a null node.
    EXPECT_EQ(CurveToGraphNode(nullptr, 1), nullptr);
}

TEST_F(CurveConvTest, OutlinesCrossOnlyWhereTheirEdgesMeetAtEveryScale)
{
    struct Case {
        PointValue aSize, bSize;
        PointValue bPos;
        double bRot;
        int cross;
    } cases[] = {
        {{2, 1}, {2, 1}, {1, 0.5}, 0, 1},                    // overlapping partly
        {{2, 1}, {0.5, 0.5}, {0.5, 0.25}, 0, 0},             // inside
        {{2, 1}, {4, 3}, {-1, -1}, 0, 0},                    // around
        {{2, 1}, {1, 1}, {3, 0}, 0, 0},                      // apart
        {{2, 1}, {1, 1}, {2, 1}, 0, 1},                      // corners touching
        {{2, 1}, {1, 1}, {1, -0.5}, 0.7853981633974483, 1},  // turned across the lower edge
        {{2, 1}, {0.3, 0.3}, {1, 0.2}, 0.7853981633974483, 0},
    };
    for (double k : kScales) {
        // The test is about edges, not areas: a rectangle wholly inside or around the other gives
        // 0. In the first turned case, the square's corner at (1, -0.5) lies below the edge y = 0
        // and the opposite one at about (1, 0.91) above it, so the edges cross. The small turned
        // square reaches only from y = 0.2 to about 0.62 and stays inside.
        for (const Case& t : cases) {
            Graph* a = Keep(RectPath(0, 0, t.aSize.x * k, t.aSize.y * k));
            Graph* b = Keep(RectPath(0, 0, t.bSize.x * k, t.bSize.y * k));
            // Sizes and positions are scaled together while the angle stays, so the expected
            // answers hold at each scale.
            PointValue pb {t.bPos.x * k, t.bPos.y * k};
            EXPECT_EQ(GPathOutlinesCross(a, {0, 0}, 0, b, pb, t.bRot), t.cross)
                << k << " " << t.bPos.x << "," << t.bPos.y;
            // Swapping the two outlines must not change the answer.
            EXPECT_EQ(GPathOutlinesCross(b, pb, t.bRot, a, {0, 0}, 0), t.cross);
        }
    }
    // An arc: a circle of radius 1 about the origin against squares.
    Graph* circle = Keep(NewGPath(0, 0, 0, &gd::Circle));
    // The upper half: from (1, 0), starting straight up, to (-1, 0).
    GPathMoveToXY(circle, 1, 0);
    PutGPathAttrStartDir(kPi / 2);
    PutGPathAttrEndPoint(-1, 0);
    AddGPathArc(circle);
    // The start direction and end point are set apart from the path, so they are cleared before
    // the lower half sets its own.
    ResetGPathAttr();
    PutGPathAttrStartDir(3 * kPi / 2);
    PutGPathAttrEndPoint(1, 0);
    AddGPathArc(circle);
    ResetGPathAttr();
    // Its corners are about 0.71 from the origin, inside the circle, so no edge reaches the arc.
    Graph* small = Keep(RectPath(-0.5, -0.5, 1, 1));
    // Spans x from 0.5 to 2.5; its edges at y = 0.25 and -0.25 meet the circle at x of about 0.97.
    Graph* shifted = Keep(RectPath(0.5, -0.25, 2, 0.5));
    EXPECT_EQ(GPathOutlinesCross(circle, {0, 0}, 0, small, {0, 0}, 0), 0);
    EXPECT_EQ(GPathOutlinesCross(circle, {0, 0}, 0, shifted, {0, 0}, 0), 1);

    // Degenerate outlines: repeated points and a lone point never give NaN crossings.
    Graph* stutter = Keep(NewGPath(0, 0, 0, &gd::Line));
    GPathMoveToXY(stutter, 1, -1);
    // The repeated point makes a segment of length zero, which has no direction to compute with.
    // The next line, up x = 1 from -1 to 2, does cross the rectangle.
    GPathLineToXY(stutter, 1, -1);
    GPathLineToXY(stutter, 1, 2);
    EndGPath(stutter, 0);
    Graph* dot = Keep(NewGPath(0, 0, 0, &gd::Point));
    GPathMoveToXY(dot, 1, 0.5);
    EndGPath(dot, 0);
    Graph* a = Keep(RectPath(0, 0, 2, 1));
    EXPECT_EQ(GPathOutlinesCross(stutter, {0, 0}, 0, a, {0, 0}, 0), 1);
    // A single point has no edge, so it crosses nothing, not even itself, although it lies in the
    // middle of the rectangle.
    EXPECT_EQ(GPathOutlinesCross(dot, {0, 0}, 0, a, {0, 0}, 0), 0);
    EXPECT_EQ(GPathOutlinesCross(dot, {0, 0}, 0, dot, {0, 0}, 0), 0);
}

TEST_F(CurveConvTest, AGraphPlacedAlongAnOutlineIsHitNearTheOutlinePoints)
{
    Graph* a = Keep(RectPath(0, 0, 2, 1));
    Graph* marker = Keep(NewGraph());
    // A square reaching 0.1 to each side of its origin, so a pick hits when it is that close to an
    // outline point in both x and y.
    AppendGraph(marker, NewGRect(-0.1, -0.1, 0.2, 0.2, &gd::Rect));
    struct Case {
        PointValue pos;
        PointValue pick;
        int hit;
    } cases[] = {
        {{0, 0}, {2.05, 0.95}, 1}, {{0, 0}, {1, 0.5}, 0},     {{0, 0}, {-0.05, 0.05}, 1},
        {{3, 4}, {5.05, 5}, 1},    {{3, 4}, {2.05, 0.95}, 0},
    };
    // With the outline at the origin, (2.05, 0.95) is 0.05 from the corner (2, 1) and hits, while
    // the centre (1, 0.5) is far from each corner. Moved to (3, 4), that corner is at (5, 5) and
    // the first pick misses.
    for (const Case& t : cases)
        EXPECT_EQ(GPathOutlineHitsGraph(a, t.pos, 0, marker, t.pick, 0), t.hit)
            << t.pick.x << "," << t.pick.y;
}

TEST_F(CurveConvTest, AProjectedRectangleIsAClosedPathOfItsFourProjectedCorners)
{
    ProjectionContext identity {};
    // The other members stay 0 from the braces, so this projection passes x and y through and
    // drops z.
    identity.xx = 1;
    identity.yy = 1;
    ProjectionContext turned = InitialProjectionContext();
    SetProjectionRotation(&turned, 0.3, 0.2, 0.1);
    SetProjectionOffset(&turned, 1, 2, 3);
    for (const ProjectionContext* pc : {&identity, &turned}) {
        for (double s : {1e-6, 1.0, 1e6}) {
            Graph* path = Keep(NewGPath(0, 0, 0, &gd::GPath));
            const double x = 0.5, y = -1, z = 0.75, w = 2, d = 0.4;
            // The scale applies to the position, the height z and both sides before projecting.
            // The rectangle lies in a plane of constant z, with w along x and d along y.
            AddProjectedRect(path, x, y, z, w, d, s, pc);
            pseq* out = GetGPathOutline(path, {0, 0}, 0, 1, 0.05);
            ASSERT_EQ(CountSeq(out), 5);
            const double corners[5][2] = {{x, y}, {x + w, y}, {x + w, y + d}, {x, y + d}, {x, y}};
            for (int i = 0; i < 5; ++i) {
                // The map is linear: the corner's image, computed here from the rows.
                double mx = corners[i][0] * s, my = corners[i][1] * s, mz = z * s;
                PointValue want;
                if (pc == &identity) {
                    want = {mx, my};
                } else {
                    PointValue origin, ex, ey, ez;
                    // Projecting the origin and the three unit points gives the whole map: each
                    // difference from the origin's image is the effect of one axis, and the corner
                    // is their weighted sum.
                    ProjectPoint(&origin, 0, 0, 0, pc);
                    ProjectPoint(&ex, 1, 0, 0, pc);
                    ProjectPoint(&ey, 0, 1, 0, pc);
                    ProjectPoint(&ez, 0, 0, 1, pc);
                    want = {origin.x + mx * (ex.x - origin.x) + my * (ey.x - origin.x) +
                                mz * (ez.x - origin.x),
                            origin.y + mx * (ex.y - origin.y) + my * (ey.y - origin.y) +
                                mz * (ez.y - origin.y)};
                }
                const auto* got = static_cast<const PointValue*>(GetPSeq(out, i));
                // The offset in the turned projection does not shrink with s, so the tolerance
                // needs the added 1; at s = 1e-6 a purely relative one would be below rounding
                // error.
                double tol = 1e-9 * (s + 1);
                EXPECT_TRUE(NearPoint(*got, want, tol)) << s << " " << i;
            }
            // The outline is a new sequence that the caller must free.
            DeletePointSeq(out);
        }
    }
}

TEST_F(CurveConvTest, ANodeIsCentredOnThePointInTheObjectsOwnAxes)
{
    for (double k : kScales) {
        for (double rot : {0.0, 1.0471975511965976}) {
            Snapper* obj = Make(MakeClass(rot == 0 ? "Plain" : "Turned"), 3 * k, 4 * k, rot);
            Graph* g = NewGraph();
            // The node starts away from the origin, so a call that added to the old position
            // instead of replacing it would be caught.
            Graph* sub = AddSubGraph(g, 7 * k, 7 * k, 0, &gd::Center);
            AddGRect(sub, 0.5 * k, 1 * k, 2 * k, 1 * k, &gd::Rect);
            PutObjGraphs(obj, g, nullptr);
            // Given in the object's own axes, so neither the object's position nor its rotation
            // enters the result. At k = 1 the node must land at (1 - 1.5, -2 - 1.5) = (-0.5,
            // -3.5).
            PointValue point {1 * k, -2 * k};
            CenterGraphNodeAt(obj, point, &gd::Center);
            PointValue pos = static_cast<GCollection*>(sub)->position;
            // The rectangle spans (0.5, 1)-(2.5, 2) about the node: its centre is (1.5, 1.5).
            EXPECT_TRUE(
                NearPoint(pos, PointValue {point.x - 1.5 * k, point.y - 1.5 * k}, 1e-12 * k))
                << k << " " << rot;
            // Checks the outcome a second way: the bounds of the whole graph must now be centred
            // on the point.
            RectValue box = GetGraphBounds(g);
            EXPECT_NEAR(box.x + box.width / 2.0, point.x, 1e-6 * k);
            EXPECT_NEAR(box.y + box.height / 2.0, point.y, 1e-6 * k);
        }
    }
    // A node without a position of its own is refused and left alone; a missing id does nothing.
    Snapper* obj = Make(MakeClass("Lines"));
    Graph* g = NewGraph();
    // A vector has a start and an end but no position to move, so the call must report it and
    // leave the end at (1, 1).
    Graph* v = AddGVector(g, 0, 0, 1, 1, &gd::Vector);
    PutObjGraphs(obj, g, nullptr);
    CenterGraphNodeAt(obj, {5, 5}, &gd::Vector);
    EXPECT_TRUE(Reported("call inconsistency"));
    EXPECT_TRUE(NearPoint(static_cast<GVector*>(v)->end, PointValue {1, 1}, 0));
    CenterGraphNodeAt(obj, {5, 5}, &gd::Left);
}

TEST_F(CurveConvTest, LayerNumbersReachEveryDescendantAndAreListedOnce)
{
    Snapper* obj = Make(MakeClass("Layered"));
    // The node with id Center holds a rectangle and a further collection with a vector in it; the
    // rectangle with id Left stands beside it and must not be touched.
    Graph* g = NewGraph();
    Graph* sub = AddSubGraph(g, 0, 0, 0, &gd::Center);
    Graph* leaf = AddGRect(sub, 0, 0, 1, 1, &gd::Rect);
    Graph* inner = AddSubGraph(sub, 0, 0, 0, &gd::Up);
    Graph* deep = AddGVector(inner, 0, 0, 1, 0, &gd::Vector);
    Graph* other = AddGRect(g, 0, 0, 1, 1, &gd::Left);
    PutObjGraphs(obj, g, nullptr);
    // A value of its own shows whether the call reaches past the subtree.
    other->layer2 = 9;

    PutGidLayer(obj, &gd::Center, 5);
    // The repeated call must not list layer 5 a second time.
    PutGidLayer(obj, &gd::Center, 5);
    for (Graph* n : {sub, leaf, inner, deep}) EXPECT_EQ(n->layer2, 5);
    EXPECT_EQ(other->layer2, 9);
    auto* layers = static_cast<seq*>(GetObjPropOrNil(obj, &zp::GraphLayers2));
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(CountSeq(layers), 1);

    // Above 32767, so neither the node nor the list may squeeze the number into a signed 16-bit
    // value.
    PutGidLayer(obj, &gd::Vector, 40000);
    EXPECT_EQ(deep->layer2, 40000);
    // Setting the deeper vector alone leaves its relatives at 5; the list now holds both numbers
    // in the order they were set.
    EXPECT_EQ(leaf->layer2, 5);
    ASSERT_EQ(CountSeq(layers), 2);
    EXPECT_EQ(GetSeq(layers, 0), 5);
    EXPECT_EQ(GetSeq(layers, 1), 40000);

    // A list the class holds is not changed through one of its objects.
    SnapperClass* klass = MakeClass("ClassLayers");
    seq* shared = NewSeq(4);
    // The class starts with one layer of its own, which its objects see until they have a list
    // themselves.
    AppendSeq(shared, 2);
    PutObjProp(klass, &zp::GraphLayers2, shared);
    Snapper* member = Make(klass);
    PutObjGraphs(member, GraphWithRect(1, 1, &gd::Rect), nullptr);
    PutGidLayer(member, &gd::Rect, 3);
    EXPECT_EQ(CountSeq(shared), 1);
    auto* own = static_cast<seq*>(GetObjPropOrNil(member, &zp::GraphLayers2));
    // The object must get a separate list with the class's 2 and the new 3; appending to the
    // shared one would change every object of the class.
    ASSERT_NE(own, shared);
    EXPECT_EQ(CountSeq(own), 2);

    Snapper* bare = Make(MakeClass("Bare"));
    PutGidLayer(bare, &gd::Rect, 3);
    // An object without graphs has no node to number, so no list may be created for it either.
    EXPECT_EQ(HasProp(bare, &zp::GraphLayers2), 0);
}

}  // namespace
