// The entity core's helpers and the insert: arcs as point lists, bulges, the object coordinate
// system (written for ezdxf's check), picks at touching vertices, the grid of a MINSERT and the
// insert that an imported drawing gets.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "tests/custom/dwgdirect/fixture.h"

namespace {

// Runs tables of small cases through the geometry helpers, the insert and the effective-attribute
// functions, with expected values that can be worked out by hand. The helper tests need no
// drawing; the insert tests build a CRoot and call EnsureDefaults before they ask it for the model
// space or a layer. The last fixture keeps one drawing with two blocks and three added layers, and
// its tests push inserts on a CBlockInfo from the outside in to see which layer, colour and
// lineweight win. One test leaves a text file of axes for a checker outside the program, so the
// order of its columns matters.
class DwgHelpers : public QuietLogs { };
class DwgInsert : public QuietLogs { };

constexpr double kPi = 3.14159265358979323846;

TEST_F(DwgHelpers, ArcPointCounts)
{
    // Equal start and end angles mean a full turn, not an empty arc: radius 20 from 0 to 0 gives
    // 181 points, 180 steps of 2 degrees on average. A quarter turn at that radius gives 46, so
    // both ends are in the list. The last case runs from 270 to 90 degrees through 0, half a turn,
    // and must not come out as a negative sweep.
    struct Case {
        double radius, start, end;
        size_t count;
    } cases[] = {{5, 0, kPi / 2, 10},  {10, 0, kPi / 2, 24}, {20, 0, kPi / 2, 46},
                 {5, 1, 1, 36},        {10, 2, 2, 91},       {20, 0, 0, 181},
                 {-5, kPi / 2, 0, 10}, {-20, 0, 0, 181},     {5, 3 * kPi / 2, kPi / 2, 19}};
    for (const Case& c : cases) {
        std::vector<CPoint3D> pts;
        ArcToPoints(CPoint3D(1, 2, 3), c.radius, c.start, c.end, &pts);
        EXPECT_EQ(pts.size(), c.count) << c.radius << " " << c.start << " " << c.end;
        // The sign of the radius only carries the direction, so distances are measured against its
        // absolute value.
        const double r = std::fabs(c.radius);
        for (const CPoint3D& p : pts) EXPECT_NEAR(std::hypot(p.x - 1, p.y - 2), r, 1e-9);
        // The end angle keeps its ordinary meaning when the arc runs clockwise: radius -5 ending
        // at angle 0 must finish at x = 1 + 5 = 6.
        EXPECT_NEAR(pts.back().x, 1 + r * std::cos(c.end), 1e-12);
        // Clockwise for a negative radius: the second point turns the other way.
        const double turn = (pts[0].x - 1) * (pts[1].y - 2) - (pts[0].y - 2) * (pts[1].x - 1);
        // The cross product of the first two spokes is positive for a counter-clockwise step, as
        // long as one step is less than half a turn.
        EXPECT_EQ(turn > 0, c.radius > 0);
    }
}

TEST_F(DwgHelpers, BulgeOfHalfCircles)
{
    // Both bulges make a half circle over the chord from (0, 0) to (2, 0), so the centre is the
    // chord's middle, (1, 0). Bulge 1 runs counter-clockwise and dips to y = -1; bulge -1 bows up
    // to y = 1 and is expected with radius -1, the sign carrying the direction.
    struct Case {
        double bulge;
        double radius, midY;  // the arc's middle point lies at midY
    } cases[] = {{1, 1, -1}, {-1, -1, 1}};
    for (const Case& c : cases) {
        double r, a0, a1;
        CPoint2D centre;
        BulgeToArc(CPoint2D(0, 0), CPoint2D(2, 0), c.bulge, &r, &centre, &a0, &a1);
        EXPECT_NEAR(r, c.radius, 1e-12);
        EXPECT_NEAR(centre.x, 1, 1e-12);
        EXPECT_NEAR(centre.y, 0, 1e-12);
        CPoint3D mid;
        // The signed radius goes in just as BulgeToArc gave it, so this also checks that the two
        // functions agree on what the sign means.
        ArcMidPoint(CPoint3D(centre.x, centre.y, 0), r, a0, a1, &mid);
        EXPECT_NEAR(mid.y, c.midY, 1e-12) << c.bulge;
    }
}

// A bulged segment of a polyline walks the arc as ArcToPoints walks the arc BulgeToArc finds:
// as many points, each on that circle, turning the bulge's way, ending on the segment's end.
TEST_F(DwgHelpers, BulgedSegmentsWalkTheirArcs)
{
    struct Case {
        double length, bulge;  // chord from (1, 2) along x; radii from 0.3 to 50
    } cases[] = {{2, 0.3},  {2, -0.3},  {2, 1},     {2, -1},    {2, 2.5},
                 {20, 0.4}, {20, -2.5}, {90, 0.25}, {90, -0.7}, {0.5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.bulge);
        const CPoint2D a(1, 2), b(1 + c.length, 2);
        // The bulge belongs to the vertex where the segment starts, so the second vertex carries
        // 0. A bulge is the tangent of a quarter of the swept angle: 1 is half a turn, while 2.5
        // and 4 sweep more than half.
        const std::vector<CEntPolyline::Vertex> vertices = {{a.x, a.y, c.bulge}, {b.x, b.y, 0}};
        std::vector<std::vector<CPoint3D>> strokes;
        CEntPolyline::OutlineOf({vertices, false, CPoint3D(0, 0, 1), 0, 0, 0}, &strokes);
        ASSERT_EQ(strokes.size(), 1u);
        const std::vector<CPoint3D>& walked = strokes[0];
        double r, a0, a1;
        CPoint2D centre;
        BulgeToArc(a, b, c.bulge, &r, &centre, &a0, &a1);
        std::vector<CPoint3D> arc;
        // The direction is taken from the bulge and only the size from r, so the comparison does
        // not lean on the sign that BulgeToArc puts on r.
        ArcToPoints(CPoint3D(centre.x, centre.y, 0), c.bulge < 0 ? -std::fabs(r) : std::fabs(r), a0,
                    a1, &arc);
        ASSERT_EQ(walked.size(), arc.size());
        for (const CPoint3D& p : walked)
            EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), std::fabs(r), 1e-9);
        // The last point is compared without a tolerance: it has to be the vertex itself. A point
        // computed from centre and angle could miss it by rounding and leave a gap before the next
        // segment.
        EXPECT_EQ(walked.back().x, b.x);
        EXPECT_EQ(walked.back().y, b.y);
        const double turn = (walked[1].x - centre.x) * (walked[2].y - centre.y) -
                            (walked[1].y - centre.y) * (walked[2].x - centre.x);
        EXPECT_EQ(turn > 0, c.bulge > 0);
    }
}

TEST_F(DwgHelpers, PicksAtTouchingVertices)
{
    // A square with a notch whose tip touches the line y = 1 at (2, 1), and a diamond.
    const std::vector<CPoint3D> notch = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {3, 2, 0},
                                         {2, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    // The notch repeats its first point at the end and the diamond does not; both must be taken as
    // closed outlines.
    const std::vector<CPoint3D> diamond = {{1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}};
    // A horizontal line through (0.5, 1) or (1.5, 1) meets the notch's tip at (2, 1), where two
    // edges join; counting that vertex as a single crossing would flip the answer. (2, 1.5) lies
    // in the cut-out above the tip and is outside. In the diamond a point is inside when |x - 1| +
    // |y - 1| is below 1: (1.9, 0.2) gives 1.7 and is outside.
    struct Case {
        const std::vector<CPoint3D>* polygon;
        CPoint2D p;
        int32_t inside;
    } cases[] = {
        {&notch, CPoint2D(0.5, 1), 1},     {&notch, CPoint2D(1.5, 1), 1},
        {&notch, CPoint2D(2.5, 1), 1},     {&notch, CPoint2D(3.5, 1.9), 1},
        {&notch, CPoint2D(2, 1.5), 0},     {&notch, CPoint2D(5, 1), 0},
        {&diamond, CPoint2D(1, 1), 1},     {&diamond, CPoint2D(0.2, 1), 1},
        {&diamond, CPoint2D(1.9, 0.2), 0}, {&diamond, CPoint2D(1, 0.5), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointInPolygon(c.p, *c.polygon), c.inside) << c.p.x << ", " << c.p.y;
    // Three points that go out and back enclose no area, so nothing can be inside.
    EXPECT_EQ(IsPointInPolygon(CPoint2D(1, 1), {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}}), 0);
}

TEST_F(DwgHelpers, PointNearSegment)
{
    // The distance limit lies between 1.9 and 2.1 units on either side of the line. Past the ends
    // there is no such margin: (-0.1, 0) is only 0.1 from the end point and still not near, so the
    // foot of the perpendicular must fall within the segment.
    struct Case {
        CPoint2D p;
        int32_t near;
    } cases[] = {{CPoint2D(5, 1.9), 1},  {CPoint2D(5, -1.9), 1}, {CPoint2D(5, 2.1), 0},
                 {CPoint2D(-0.1, 0), 0}, {CPoint2D(10.1, 0), 0}, {CPoint2D(0.1, 0), 1}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPointNearSegment(c.p, CPoint2D(0, 0), CPoint2D(10, 0)), c.near)
            << c.p.x << ", " << c.p.y;
}

// The object coordinate systems of a table of extrusions, for ezdxf's check (ocs_check.py),
// which recomputes them with its own OCS class.
TEST_F(DwgHelpers, OcsAxesForEzdxf)
{
    // Several normals lie close to the 1/64 (0.015625) limit of the DXF arbitrary axis rule, which
    // takes world y instead of world z as helper when x and y of the unit normal are both below
    // it. {0, 0.0156, 0.9} is below the limit as written but has y = 0.0173 once normalized, so
    // testing the raw vector would choose the wrong helper.
    const CPoint3D normals[] = {{0, 0, 1},        {0, 0, -1},        {0.01, 0, 1},
                                {0.02, 0, 1},     {0.015, 0.015, 1}, {1, 0, 0},
                                {0, 1, 0},        {1, 1, 1},         {-0.3, 0.7, -0.2},
                                {0, 0.0156, 0.9}, {1e6, 2e6, 3e6},   {1e-6, 0, 1e-6}};
    CPoint3D ax, ay;
    // Here the helper is world y: y cross the normal gives (-1, 0, 0), and the normal cross that
    // gives (0, 1, 0).
    GetOcsAxes(CPoint3D(0, 0, -1), &ax, &ay);
    EXPECT_TRUE(ax == CPoint3D(-1, 0, 0));
    EXPECT_TRUE(ay == CPoint3D(0, 1, 0));
    EXPECT_TRUE(MakeOcsMatrix(CPoint3D(0, 0, 1)).IsIdentity());
    const std::filesystem::path out =
        std::filesystem::path(ZR_CUSTOM_ARTIFACTS) / "dwgdirect-ocs.txt";
    std::filesystem::create_directories(out.parent_path());
    std::ofstream f(out);
    // Seventeen significant digits bring a double back exactly, so the checker works on the same
    // values and not on rounded ones.
    f.precision(17);
    for (const CPoint3D& n : normals) {
        GetOcsAxes(n, &ax, &ay);
        // The mapped point checks MakeOcsMatrix beside the two axes; its three coordinates differ,
        // so swapped axes would show.
        CPoint3D mapped = CPoint3D(1, 2, 3) * MakeOcsMatrix(n);
        // One line holds twelve numbers: the normal, the x axis, the y axis and the mapped point.
        f << n.x << ' ' << n.y << ' ' << n.z << ' ' << ax.x << ' ' << ax.y << ' ' << ax.z << ' '
          << ay.x << ' ' << ay.y << ' ' << ay.z << ' ' << mapped.x << ' ' << mapped.y << ' '
          << mapped.z << '\n';
    }
    EXPECT_TRUE(f.good());
}

// ---- The insert ----

TEST_F(DwgInsert, GridCellsOfAMinsert)
{
    CRoot root;
    root.EnsureDefaults();
    // Offsets are in block units, so the spacing is divided by the scale: at scale 2 the last of 3
    // rows and 2 columns lies at x = 1 * 5 / 2 = 2.5 and y = 2 * 10 / 2 = 10. A row count of zero
    // or less gives no cell. The largest grid stops at kMaxCells; counted from 0 it ends in row 3,
    // column 1698, which makes 3 * 32767 + 1699 = 100000 cells.
    struct Case {
        int16_t rows, cols;
        CPoint3D scale;
        size_t cells;
        CPoint3D last;  // offset of the last cell, block units
    } cases[] = {
        {3, 2, CPoint3D(2, 2, 1), 6, CPoint3D(2.5, 10, 0)},
        {3, 2, CPoint3D(0, 1e-12, 1), 6, CPoint3D(0, 0, 0)},  // no division by a zero scale
        {0, 5, CPoint3D(1, 1, 1), 0, CPoint3D()},
        {-2, 5, CPoint3D(1, 1, 1), 0, CPoint3D()},
        {32767, 32767, CPoint3D(1, 1, 1), size_t(CEntBlockRef::kMaxCells),
         CPoint3D(5 * 1698, 10 * 3, 0)},
    };
    for (const Case& c : cases) {
        CEntBlockRef ref(root.GetModelSpace());
        ref.rowCount = c.rows, ref.colCount = c.cols, ref.scale = c.scale;
        ref.rowSpacing = 10, ref.colSpacing = 5;
        size_t n = 0;
        CPoint3D last;
        // The callback returns true for each cell, so it is the walk itself that ends, at the last
        // cell or at the limit, and n counts what was visited.
        ref.ForEachCell([&](const CPoint3D& o) {
            n++, last = o;
            return true;
        });
        EXPECT_EQ(n, c.cells) << c.rows << " x " << c.cols;
        if (n) {
            EXPECT_TRUE(last == c.last) << last.x << ", " << last.y;
        }
    }
}

TEST_F(DwgInsert, InsertMatrixPlacesTheBlock)
{
    CRoot root;
    root.EnsureDefaults();
    // The base point is not the origin, so a matrix that did not subtract it would fail each case
    // below.
    auto* block = new CBlock("B", "", CPoint3D(1, 1, 0), &root, root.NewHandle());
    root.AddBlock(block);
    block->AddRef();  // held by the drawing: the inserts below do not take it along
    // Each input is (2, 1, 0), which is (1, 0, 0) seen from the base point. The first case doubles
    // it and adds the position: 10 + 2 = 12. The second turns it a quarter to (0, 1, 0). The third
    // has a normal whose x axis is (-1, 0, 0), and the point lands there.
    struct Case {
        CPoint3D scale, normal, position;
        double rotation;
        CPoint3D in, out;
    } cases[] = {
        {CPoint3D(2, 2, 1), CPoint3D(0, 0, 1), CPoint3D(10, 0, 0), 0, CPoint3D(2, 1, 0),
         CPoint3D(12, 0, 0)},
        {CPoint3D(1, 1, 1), CPoint3D(0, 0, 1), CPoint3D(0, 0, 0), kPi / 2, CPoint3D(2, 1, 0),
         CPoint3D(0, 1, 0)},
        {CPoint3D(1, 1, 1), CPoint3D(0, 0, -1), CPoint3D(0, 0, 0), 0, CPoint3D(2, 1, 0),
         CPoint3D(-1, 0, 0)},
    };
    for (const Case& c : cases) {
        CEntBlockRef ref(block->GetHandle(), c.position, c.scale, c.normal, c.rotation, 0, 0,
                         root.GetModelSpace(), 0);
        const CPoint3D p = c.in * ref.GetInsertMatrix();
        EXPECT_NEAR(p.x, c.out.x, 1e-12);
        EXPECT_NEAR(p.y, c.out.y, 1e-12);
        EXPECT_NEAR(p.z, c.out.z, 1e-12);
    }
}

TEST_F(DwgInsert, ImportedDrawingInsertFollowsTheAxes)
{
    // The normal is the cross product of the two axes: (1, 0, 0) and (0, 0, 1) give (0, -1, 0).
    // The rotation expected for an x axis along +y is -pi/2.
    struct Case {
        velkdwg::Point3 ax, ay;
        CPoint3D normal;
        double rotation;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, CPoint3D(0, 0, 1), 0},
        {{0, 1, 0}, {-1, 0, 0}, CPoint3D(0, 0, 1), -kPi / 2},
        {{1, 0, 0}, {0, 0, 1}, CPoint3D(0, -1, 0), 0},
        {{-1, 0, 0}, {0, -1, 0}, CPoint3D(0, 0, 1), -kPi},
    };
    for (const Case& c : cases) {
        velkdwg::RootRecord tree(1);
        tree.fileName = velkdwg::CopyRecordText("room.dwg");
        // The tree names its model space by handle, and the block record below has the same handle
        // 5; the two numbers must be changed together.
        tree.modelSpace = 5;
        tree.axisX = c.ax, tree.axisY = c.ay;
        tree.blocks = new velkdwg::PtrArray<velkdwg::BlockRecord>(1);
        tree.blocks->items[0] = new velkdwg::BlockRecord(5);
        tree.blocks->items[0]->name = velkdwg::CopyRecordText("*Model_Space");
        tree.blocks->items[0]->flags = 2;
        CRoot root;
        root.EnsureDefaults();
        CEntBlockRef* ref = root.InsertRecordTree(tree, 1);
        ASSERT_NE(ref, nullptr);
        EXPECT_TRUE(ref->normal == c.normal)
            << ref->normal.x << " " << ref->normal.y << " " << ref->normal.z;
        // Angles are compared modulo a full turn, so pi and -pi count as the same half turn.
        EXPECT_NEAR(std::remainder(ref->rotation - c.rotation, 2 * kPi), 0, 1e-12);
        // The block that receives the drawing is named after the file without its extension:
        // room.dwg becomes room.
        EXPECT_EQ(ref->GetBlock(), root.FindBlock("room"));
        EXPECT_EQ(ref->GetLayer(), root.FindLayer("0"));
        EXPECT_EQ(root.GetModelSpace()->GetEntities().count(ref->GetHandle()), 1u);
    }
}

}  // namespace

namespace {

// ---- Effective attributes across nested inserts ----

class DwgEffective : public QuietLogs {
protected:
    // The order matters: EnsureDefaults supplies the Continuous line type, and cont must hold its
    // handle before Layer runs, because Layer passes it on. Each added layer has a colour index
    // and a lineweight of its own, so a result shows which layer it came from.
    void SetUp() override
    {
        QuietLogs::SetUp();
        root.EnsureDefaults();
        cont = root.FindLineType("Continuous")->GetHandle();
        Layer("L", CColor::Index(1), 50);
        Layer("DEFPOINTS", CColor::Index(2), 35);
        Layer("M", CColor::Index(4), 70);
        inner = new CBlock("Inner", "", CPoint3D(), &root, root.NewHandle());
        outer = new CBlock("Outer", "", CPoint3D(), &root, root.NewHandle());
        root.AddBlock(inner);
        root.AddBlock(outer);
    }
    CLayer* Layer(const char* name, const CColor& c, int32_t weight)
    {
        auto* l =
            new CLayer(name, nullptr, cont, 0, c, weight, CLayer::kOn, &root, root.NewHandle());
        root.AddLayer(l);
        return l;
    }
    // Makes an unscaled insert of one block at the origin of another. Its colour index 6 is used
    // by none of the layers added here, so a 6 in a result points to the insert as its source.
    CEntBlockRef* Ref(CBlock* owner, CBlock* to, const char* layer, int32_t weight = -1)
    {
        auto* r =
            new CEntBlockRef(to->GetHandle(), CPoint3D(), CPoint3D(1, 1, 1), CPoint3D(0, 0, 1), 0,
                             root.FindLayer(layer)->GetHandle(), cont, owner, root.NewHandle());
        r->SetLineweight(weight);
        r->SetColor(CColor::Index(6));
        owner->AddEntity(r);
        return r;
    }

    CRoot root;
    DwgHandle cont = 0;
    CBlock* inner = nullptr;
    CBlock* outer = nullptr;
};

TEST_F(DwgEffective, LayerColourAndLineweightTable)
{
    // Outer sits in the model space on L; inner sits twice in outer, once on 0 and once on M. Only
    // the insert on L has a lineweight of its own, 90.
    CEntBlockRef* outerRef = Ref(root.GetModelSpace(), outer, "L", 90);
    CEntBlockRef* innerRef = Ref(outer, inner, "0");
    CEntBlockRef* innerOnM = Ref(outer, inner, "M");
    // An entity on layer 0 takes the layer of the nearest insert around it that is not on 0:
    // through innerRef it reaches L, while innerOnM gives M at once. On DEFPOINTS, layer and
    // colour come from L but the lineweight stays 35, that of DEFPOINTS. Lineweights -1, -2 and -3
    // mean by layer, by block and default. By block with no insert around falls back to colour 7
    // and weight 18.
    struct Case {
        const char* what;
        std::vector<CEntBlockRef*> stack;
        bool stop;  // the inner block ends the layer walk
        const char* layer;
        CColor colour;
        int32_t weight;
        const char* effLayer;
        int32_t effIndex;
        int32_t effWeight;
    } cases[] = {
        {"top level, layer 0", {}, false, "0", CColor(CColor::LAYER, 0, 0), -1, "0", 7, 18},
        {"in an insert on L", {outerRef}, false, "0", CColor(CColor::LAYER, 0, 0), -1, "L", 1, 50},
        {"0 in 0 in L",
         {outerRef, innerRef},
         false,
         "0",
         CColor(CColor::LAYER, 0, 0),
         -1,
         "L",
         1,
         50},
        {"0 in 0 in L, stopped",
         {outerRef, innerRef},
         true,
         "0",
         CColor(CColor::LAYER, 0, 0),
         -1,
         "0",
         7,
         18},
        {"0 in M in L",
         {outerRef, innerOnM},
         false,
         "0",
         CColor(CColor::LAYER, 0, 0),
         -1,
         "M",
         4,
         70},
        {"own layer", {outerRef}, false, "M", CColor(CColor::LAYER, 0, 0), -1, "M", 4, 70},
        {"by block, no insert", {}, false, "M", CColor(CColor::BLOCK, 0, 0), -2, "M", 7, 18},
        {"by block in an insert",
         {outerRef},
         false,
         "M",
         CColor(CColor::BLOCK, 0, 0),
         -2,
         "M",
         6,
         90},
        {"DEFPOINTS in L",
         {outerRef},
         false,
         "DEFPOINTS",
         CColor(CColor::LAYER, 0, 0),
         -1,
         "L",
         1,
         35},
        {"default lineweight", {outerRef}, false, "M", CColor::Index(3), -3, "M", 3, 18},
        {"own lineweight", {outerRef}, false, "M", CColor::Index(3), 211, "M", 3, 211},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each case, also when it is 0: the cases share one inner block, and the flag of
        // the stopped case would otherwise carry over to the next.
        inner->SetFlags(c.stop ? uint32_t(CBlock::kNotExported) : 0u);
        CEntLine e(CPoint3D(), CPoint3D(1, 0, 0), root.FindLayer(c.layer)->GetHandle(), cont, inner,
                   0);
        e.SetColor(c.colour);
        e.SetLineweight(c.weight);
        CBlockInfo info;
        // Outermost first, so the last one pushed is the insert right around the entity.
        for (CEntBlockRef* r : c.stack) info.PushBlock(r);
        ASSERT_NE(GetEffectiveLayer(&e, info), nullptr);
        EXPECT_STREQ(GetEffectiveLayer(&e, info)->GetName(), c.effLayer);
        EXPECT_EQ(GetEffectiveColor(&e, info).GetIndex(), c.effIndex);
        EXPECT_EQ(GetEffectiveLineweight(&e, info), c.effWeight);
        EXPECT_EQ(GetEffectiveLineType(&e, info), root.FindLineType("Continuous"));
        EXPECT_EQ(IsDrawable(&e, info), 1);
        for (size_t i = 0; i < c.stack.size(); i++) info.PopBlock();
        EXPECT_EQ(info.GetTransformDepth(), 0);
    }
}

TEST_F(DwgEffective, StacksAndVisibility)
{
    CBlockInfo info;
    info.PopTransform();  // out of order: nothing happens
    info.PopBlock();
    EXPECT_EQ(info.GetTransformDepth(), 0);
    EXPECT_TRUE(info.GetTransformAt(-1).IsIdentity());
    // The transform pushed last is applied first: (1, 1, 0) doubles to (2, 2, 0) and then moves by
    // 5 to (7, 2, 0). The other order would give (12, 2, 0).
    info.PushTransform(CMatrix4x3(CPoint3D(1, 1, 1), CPoint3D(5, 0, 0)));
    info.PushTransform(CMatrix4x3(CPoint3D(2, 2, 2), CPoint3D(0, 0, 0)));
    // With two transforms pushed, index 2 is past the end and gives the identity, as -1 did above.
    EXPECT_TRUE(info.GetTransformAt(2).IsIdentity());
    const CPoint3D p = CPoint3D(1, 1, 0) * info.GetTransform();  // scaled first, then moved
    EXPECT_TRUE(p == CPoint3D(7, 2, 0));
    CEntBlockRef* a = Ref(root.GetModelSpace(), inner, "L");
    CEntBlockRef* b = Ref(inner, inner, "L");
    info.PushBlock(a);
    // b is another insert of the same block as a. What counts is the block and not the insert, so
    // a block placed inside itself is recognised.
    EXPECT_TRUE(info.ContainsBlock(b));
    EXPECT_FALSE(info.ContainsBlock(Ref(inner, outer, "L")));
    // Hidden, frozen and switched-off layers are not drawn; snapping needs the layer's flag.
    CLayer* l = root.FindLayer("L");
    CEntLine e(CPoint3D(), CPoint3D(1, 0, 0), l->GetHandle(), cont, inner, 0);
    EXPECT_EQ(IsSnappable(&e, info), 0);
    l->SetSnapTo(true);
    EXPECT_EQ(IsSnappable(&e, info), 1);
    l->SetOn(false);
    EXPECT_EQ(IsDrawable(&e, info), 0);
    // Switched on again, so that the entity's own visibility alone decides the next check.
    l->SetOn(true);
    e.SetVisible(false);
    EXPECT_EQ(IsDrawable(&e, info), 0);
}

}  // namespace
