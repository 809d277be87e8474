// Extrusion indices and trimming loops, against values worked out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "kernel/basic/seq.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/symbols.h"
#include "kernel/t3d/extrud3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/trimseq.h"
#include "tests/t3d/scenetest.h"

namespace {

using Faces = std::vector<std::vector<uint32_t>>;

// Checks the meshes and trimming loops that the extrusion and trim calls hand to a recorded scene.
// Extrusion tests first queue points, then turn them into a group whose meshes are compared index
// by index. Trim tests fill a set or a sequence of curves, apply it to a wall and read back the
// loops stored on that wall. The queued points are shared state outside the fixture, so their
// order and the moment they are used up matter.
class ExtrudeTest : public SceneKitTest {
protected:
    // The group's meshes: side, then the caps asked for.
    static std::vector<KitObject*> Meshes(Obj3D group)
    {
        // Callers index the result by position, so this keeps the group's member order: 0 is the
        // side, and caps follow only if the extrusion was asked for them.
        std::vector<KitObject*> meshes;
        for (LtHandle m : Scene().Find(group)->members) meshes.push_back(Scene().Find(m));
        return meshes;
    }
};

TEST_F(ExtrudeTest, ClosedSquareRepeatingItsFirstPointHasFourSides)
{
    for (auto p : {std::array<double, 2> {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})
        AddExtrudePoint3D(p[0], p[1], 0);
    // The crease of 3.2 is above pi, more than two edges can turn, so no corner counts as sharp
    // and the vertices stay shared.
    Obj3D group = ExtrudePolygonMesh(0, 0, 2, 1, 1, 3.2, 1);
    ASSERT_NE(0u, group);
    std::vector<KitObject*> m = Meshes(group);
    ASSERT_EQ(3u, m.size());
    // The fifth point repeats the first and is dropped, leaving four per ring: 0 to 3 at the base,
    // 4 to 7 at height 2. Side i is {i, i+4, i+5, i+1}, and the last one wraps round to 4 and 0.
    EXPECT_EQ((Faces {{0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}}), m[0]->polygons);
    EXPECT_EQ(8u, m[0]->vertices.size());
    EXPECT_FLOAT_EQ(2, m[0]->vertices[5][2]);
    EXPECT_EQ((Faces {{0, 1, 2, 3}}), m[1]->polygons);
    // The second cap runs backwards through the upper ring, so the two caps face opposite ways.
    EXPECT_EQ((Faces {{7, 6, 5, 4}}), m[2]->polygons);
    EXPECT_TRUE(Reports().empty());
    // No size check, no sidedness.
    EXPECT_EQ(0u, m[0]->sidedness);
}

TEST_F(ExtrudeTest, OpenPolylinesLeaveOneEdgeOut)
{
    // An extrusion uses up the queued points, so they are added again before each one below.
    AddExtrudePoint3D(0, 0, 0);
    AddExtrudePoint3D(1, 0, 0);
    AddExtrudePoint3D(2, 1, 0);
    std::vector<KitObject*> m = Meshes(ExtrudePolygonMesh(0, 0, 1, 0, 0, 3.2, 0));
    ASSERT_EQ(1u, m.size());
    // With three points per ring the upper ring starts at 3. The last argument is 0, so the
    // wrapping face {2, 5, 3, 0} is missing.
    EXPECT_EQ((Faces {{0, 3, 4, 1}, {1, 4, 5, 2}}), m[0]->polygons);
    // Reversed, the face left out is the one of the reversed order's first edge.
    AddExtrudePoint3D(0, 0, 0);
    AddExtrudePoint3D(1, 0, 0);
    AddExtrudePoint3D(2, 1, 0);
    ReverseExtrudePolygon3D();
    m = Meshes(ExtrudePolygonMesh(0, 0, 1, 0, 0, 3.2, 0));
    EXPECT_EQ((Faces {{1, 4, 5, 2}, {2, 5, 3, 0}}), m[0]->polygons);
    EXPECT_FLOAT_EQ(2, m[0]->vertices[0][0]);  // the reversed order starts at the last point
    // The reversal does not outlive its extrusion.
    AddExtrudePoint3D(0, 0, 0);
    AddExtrudePoint3D(1, 0, 0);
    AddExtrudePoint3D(2, 1, 0);
    m = Meshes(ExtrudePolygonMesh(0, 0, 1, 0, 0, 3.2, 0));
    EXPECT_EQ((Faces {{0, 3, 4, 1}, {1, 4, 5, 2}}), m[0]->polygons);
}

// At a 20 degree crease the square's corners are sharp; a gentle arc stays smooth.
TEST_F(ExtrudeTest, SharpCornersGetVerticesOfTheirOwn)
{
    const double crease = 0.3490658503988659;
    for (auto p : {std::array<double, 2> {0, 0}, {1, 0}, {1, 1}, {0, 1}})
        AddExtrudePoint3D(p[0], p[1], 0);
    std::vector<KitObject*> m = Meshes(ExtrudePolygonMesh(0, 0, 1, 0, 0, crease, 1));
    ASSERT_EQ(1u, m.size());
    // Corner k gets two extra vertices after the eight shared ones: 8+2k repeats k and 9+2k
    // repeats k+4. Side 0 thus visits 0, 8, 9, 4, 5, 1, which by position is still the quad 0, 4,
    // 5, 1 with two edges of no length.
    EXPECT_EQ(
        (Faces {
            {0, 8, 9, 4, 5, 1}, {1, 10, 11, 5, 6, 2}, {2, 12, 13, 6, 7, 3}, {3, 14, 15, 7, 4, 0}}),
        m[0]->polygons);
    ASSERT_EQ(16u, m[0]->vertices.size());
    EXPECT_EQ(m[0]->vertices[1], m[0]->vertices[10]);
    EXPECT_EQ(m[0]->vertices[5], m[0]->vertices[11]);
    // A circle of 80 points turning 4.5 degrees each.
    for (int i = 0; i < 80; ++i) {
        double a = i * 0.07853981633974483;
        AddExtrudePoint3D(std::cos(a), std::sin(a), 0);
    }
    m = Meshes(ExtrudePolygonMesh(0, 0, 1, 0, 0, crease, 1));
    EXPECT_EQ(80u, m[0]->polygons.size());
    // 4.5 degrees is below the crease, so there are just two rings of 80; splitting every corner
    // would give 320.
    EXPECT_EQ(160u, m[0]->vertices.size());
    for (const auto& face : m[0]->polygons) EXPECT_EQ(4u, face.size());
}

TEST_F(ExtrudeTest, TooFewPointsAreReportedAndStillConsumed)
{
    AddExtrudePoint3D(0, 0, 0);
    AddExtrudePoint3D(1, 0, 0);
    ExtrudePolygonMesh(0, 0, 1, 1, 1, 0.3, 1);
    EXPECT_TRUE(Reported("ExtrudePolygonMesh: extrude on to few vertices (2)"));
    EXPECT_TRUE(Reported("kernel/t3d/extrud3d"));
    for (auto p : {std::array<double, 2> {0, 0}, {1, 0}, {1, 1}}) AddExtrudePoint3D(p[0], p[1], 0);
    std::vector<KitObject*> m = Meshes(ExtrudePolygonMesh(0, 0, 1, 0, 0, 3.2, 1));
    // Three sides for three points: the two from the failed call would have added more had they
    // stayed queued.
    EXPECT_EQ(3u, m[0]->polygons.size());
}

// A trim curve through rotation, scale into the parameter square, swap and offset.
TEST_F(ExtrudeTest, TrimCurvesAreNormalisedIntoTheParameterSquare)
{
    struct Case {
        double angle, width, height, ou, ov;
        int32_t swap, keepOpen, reverse;
    } cases[] = {
        {0, 1, 1, 0, 0, 0, 0, 0},   {0, 1, 1, 0, 0, 0, 1, 0},          {0.5, 2, 4, 1, 3, 0, 0, 0},
        {0.5, 2, 4, 1, 3, 1, 0, 0}, {-1.2, 0.5, 0.25, -2, 7, 1, 1, 1},
    };
    const std::array<double, 2> pts[3] = {{0, 0}, {1, 0}, {1, 1}};
    for (const Case& c : cases) {
        TrimSet3D* set = NewTrimSet3D(2);
        Curve* curve = NewCurve(4, 0.1);
        for (auto& p : pts) AddCurvePoint(curve, p[0], p[1]);
        AddTrimCurve3D(set, curve, c.ou, c.ov, c.angle, c.reverse, 1, c.keepOpen, c.width, c.height,
                       c.swap);
        // Worked out here: the order, the closing point, then each point's map.
        std::vector<std::array<double, 2>> in(std::begin(pts), std::end(pts));
        if (c.reverse) std::reverse(in.begin(), in.end());
        if (!c.keepOpen) in.push_back(in.front());
        ASSERT_EQ(1, set->count);
        // A closed loop repeats its first point, so three points count as 4 with 8 coordinates; an
        // open one keeps 3 and 6.
        ASSERT_EQ(int32_t(in.size()), GetFirstSeq(set->counts));
        ASSERT_EQ(int(in.size() * 2), CountSeq(set->coords));
        for (size_t i = 0; i < in.size(); ++i) {
            double x = in[i][0] * std::cos(c.angle) - in[i][1] * std::sin(c.angle);
            double y = in[i][0] * std::sin(c.angle) + in[i][1] * std::cos(c.angle);
            // The offset is added after the rotation and before the division, so it is in the
            // units of width and height. In the third case (1, 0) turns to (0.878, 0.479) and
            // becomes u = 1.878 / 2 = 0.939, v = 3.479 / 4 = 0.870; the fourth case swaps the two.
            double u = (x + c.ou) / c.width, v = (y + c.ov) / c.height;
            if (c.swap) std::swap(u, v);
            EXPECT_NEAR(u, GetFSeq(set->coords, int(i * 2)), 1e-12);
            EXPECT_NEAR(v, GetFSeq(set->coords, int(i * 2 + 1)), 1e-12);
        }
        // Applied to a primitive: the loops go to the kit as they are.
        Obj3D wall = RectWH3D(0, 0, 0, 1, 1, 0);
        ApplyTrimSet3D(wall, set);
        ASSERT_EQ(1u, Scene().Find(wall)->trimming.size());
        EXPECT_EQ(in.size() * 2, Scene().Find(wall)->trimming[0].size());
        FreeTrimSet3D(set);
    }
}

TEST_F(ExtrudeTest, AMissingGraphIdAddsNoLoop)
{
    TrimSet3D* set = NewTrimSet3D(1);
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::GPath);
    GPathLineToXY(path, 1, 0);
    GPathLineToXY(path, 1, 1);
    GPathLineToXY(path, 0, 1);
    EndGPath(path, 1);
    AddTrimGraph3D(set, graph, &gd::Circle, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0.1);
    // The failed lookup must leave both sequences untouched, since the same set is filled by the
    // next call.
    EXPECT_EQ(0, set->count);
    EXPECT_EQ(0, CountSeq(set->coords));
    EXPECT_TRUE(Reported("no such gid in graph"));
    EXPECT_TRUE(Reported("kernel/t3d/trimseq"));
    AddTrimGraph3D(set, graph, &gd::GPath, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0.1);
    EXPECT_EQ(1, set->count);
    // The path's four corners and the starting corner again; straight lines need no points
    // between.
    EXPECT_EQ(5, GetFirstSeq(set->counts));
    // Nothing to apply: the kit is not asked.
    TrimSet3D* empty = NewTrimSet3D(1);
    Obj3D wall = RectWH3D(0, 0, 0, 1, 1, 0);
    ApplyTrimSet3D(wall, empty);
    EXPECT_EQ(0, Scene().Count("LiPrimitiveLinearTrimming"));
    FreeTrimSet3D(empty);
    FreeTrimSet3D(set);
}

TEST_F(ExtrudeTest, ClampedCurvesThatCollapseLeaveTheSequence)
{
    Curve* inside = NewCurve(4, 0.1);
    // Clamping moves these to (0, 0.2), (0.5, 0) and (1, 0.7). The comparison below is exact, so
    // 1e-12 has to become a true 0.
    for (auto p : {std::array<double, 2> {-0.5, 0.2}, {0.5, 1e-12}, {1.2, 0.7}})
        AddCurvePoint(inside, p[0], p[1]);
    Curve* top = NewCurve(4, 0.1);
    // Both points clamp to v = 1, which leaves a line along the wall's edge that encloses nothing.
    for (auto p : {std::array<double, 2> {0.2, 1.0}, {0.8, 1.5}}) AddCurvePoint(top, p[0], p[1]);
    pseq* curves = NewPSeq(2);
    AppendPSeq(curves, inside);
    AppendPSeq(curves, top);
    Obj3D wall = RectWH3D(0, 0, 0, 1, 1, 0);
    TrimPrimWithCurves3D(wall, curves, 1);
    // The caller's own sequence is shortened, so its count cannot be relied on after the call.
    ASSERT_EQ(1, CountSeq(curves));
    EXPECT_EQ(inside, GetFirstPSeq(curves));
    ASSERT_EQ(1u, Scene().Find(wall)->trimming.size());
    EXPECT_EQ((std::vector<double> {0, 0.2, 0.5, 0, 1, 0.7}), Scene().Find(wall)->trimming[0]);
    DeleteCurve(inside);
    // The dropped curve has only left the sequence; it still belongs to the caller and is deleted
    // here.
    DeleteCurve(top);
    DeleteSeq(curves);
}

}  // namespace
