// The 3D body of an imported drawing's block on the default route, through the built kit: thick
// lines and arcs stand as walls, 3D faces lie where the drawing has them, only layers switched to
// 3D take part, under the block's scale, offset, place and turn. The walls go out as an OBJ file
// that assimp reads back (ctest dwgbody3d_assimp).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/basic/seq.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/surface3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/dwg/body3d.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/model.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/support/files_fixture.h"
#include "tests/t3d/objwriter.h"
#include "tests/t3d/scenekit.h"

namespace {

namespace fs = std::filesystem;
using namespace t3dtest;

// Builds small drawings in memory, shows their blocks as plan objects and checks the 3D bodies
// made from them. A case fills the current block with entities, NewDwgBlockSnapper makes the plan
// object, and MakeDwgBlockBody3D returns the body with counts of its pieces. Two tests go on to
// export the body and write an .obj file beside an .extent file with the box it should span. That
// box is computed from the drawing's points through Shown, not from the body, so the two can
// disagree. The scale turns 3000 drawing units into 3 plan units.
constexpr double kScale = 0.001;  // millimetres

// Holds the model and the block and insert being filled. The members are public because the case
// tables use lambdas that take a DwgBody3D&, and those could not reach protected members through
// it.
class DwgBody3D : public Std3DTest {
public:
    void SetUp() override
    {
        Std3DTest::SetUp();
        // A failed ASSERT leaves SetUp at once, so the kit is not started without its home folder.
        ASSERT_TRUE(files_test::UseHomeIn(scratch_.path(), kHomeProgram));
        UseRealKit();
        StartLightWorks3D();
        InitStates3D();
        RegisterSurface3D();
        SetDwgShowSwitches(false, true);
        model_ = GetDwgModel(true);
        // The defaults must exist before the next line, which uses the "Continuous" line type
        // without checking that it was found. NewPlan relies in the same way on layer "0".
        model_->EnsureDefaults();
        cont_ = model_->FindLineType("Continuous")->GetHandle();
        // The last column decides whether a layer takes part in 3D. PLAN is the counterexample:
        // its entities must leave no trace in the body.
        struct {
            const char* name;
            int colour;
            bool show3d;
        } layers[] = {{"WALL", 5, true}, {"FACE", 1, true}, {"PLAN", 7, false}};
        for (const auto& l : layers) {
            auto* layer = new CLayer(l.name, "", cont_, 0, CColor::Index(l.colour), -3, CLayer::kOn,
                                     model_, model_->NewHandle());
            layer->SetShow3d(l.show3d);
            model_->AddLayer(layer);
        }
        NewPlan("PLAN");
    }
    // A new block of the model and its insert, which the block object shows.
    void NewPlan(const char* name)
    {
        // Replaces block_ and ref_, so entities added afterwards go to the new block, while
        // earlier blocks stay in the model. The insert has scale 1, no turn and sits at the
        // origin, which leaves the placement in the plan entirely to the snapper made from it.
        block_ = new CBlock(name, "", CPoint3D(0, 0, 0), model_, model_->NewHandle());
        model_->AddBlock(block_);
        ref_ = new CEntBlockRef(block_->GetHandle(), CPoint3D(0, 0, 0), CPoint3D(1, 1, 1),
                                CPoint3D(0, 0, 1), 0, model_->FindLayer("0")->GetHandle(), cont_,
                                model_->GetModelSpace(), model_->NewHandle());
        model_->GetModelSpace()->AddEntity(ref_);
    }
    void TearDown() override
    {
        // The model and the display switches are shared state beyond this fixture, so they are put
        // back for the next test. The home folder is left last, after the 3D state and the base
        // fixture are done.
        DeleteDwgModel();
        SetDwgShowSwitches(false, true);
        Reset3D();
        RemoveSceneKit();
        Std3DTest::TearDown();
        files_test::LeaveHome();
    }
    DwgHandle Layer(const char* name) { return model_->FindLayer(name)->GetHandle(); }
    CEntLine* Line(CPoint3D a, CPoint3D b, const char* layer, double thickness)
    {
        auto* line = new CEntLine(a, b, Layer(layer), cont_, block_, model_->NewHandle());
        line->thickness = thickness;
        block_->AddEntity(line);
        return line;
    }
    CEntFace* Face(std::vector<CPoint3D> corners, const char* layer)
    {
        auto* face = new CEntFace(block_);
        face->SetLayer(Layer(layer));
        // Fills four corners from a shorter list by repeating the last one: a, b, c becomes a, b,
        // c, c, a triangle. The list must hold at least one corner, since size() - 1 wraps around
        // on an empty one; corners after the fourth are ignored.
        for (size_t i = 0; i < 4; i++) face->corner[i] = corners[std::min(i, corners.size() - 1)];
        block_->AddEntity(face);
        return face;
    }
    // Where the block shows a drawing point in the plan's 3D frame (z down).
    static CPoint3D Shown(Snapper* obj, const CPoint3D& p)
    {
        // The drawing's y points up and the plan's down, hence the minus; z is negated for the
        // same reason. The drawing point (500, 1000, 500) is (0.5, -1) in the object, then turned
        // and moved by its placement, at z -0.5. The first point given to NewDwgBlockSnapper is
        // not taken into account here, which holds while the tests pass (0, 0).
        const PointValue q = TransformObjPos(obj, MakePoint(kScale * p.x, -kScale * p.y));
        return CPoint3D(q.x, q.y, -kScale * p.z);
    }

    // The folder lives as long as the fixture, so it still exists when TearDown leaves the home
    // inside it.
    TempDir scratch_ {"dwgbody3d"};
    CRoot* model_ = nullptr;
    CBlock* block_ = nullptr;
    CEntBlockRef* ref_ = nullptr;
    DwgHandle cont_ = 0;
    // The number of faces the running case should give. The loop presets it from the table, and a
    // case may overwrite it while building its entities.
    int64_t expectFaces = 0;
};

// A wall of 3 m raised 2.6 m, a 3D face lying at 0.5 m and a turned, moved block: assimp finds
// the faces spanning exactly what the drawing's points become under the block's placement.
TEST_F(DwgBody3D, TheWallsAndFacesOfShownLayersStandWhereTheBlockPutsThem)
{
    Line(CPoint3D(0, 0, 0), CPoint3D(3000, 0, 0), "WALL", 2600);
    const std::vector<CPoint3D> square {
        {500, 1000, 500}, {1500, 1000, 500}, {1500, 2000, 500}, {500, 2000, 500}};
    Face(square, "FACE");
    // A place away from the origin and a turn that is no quarter step make a mistake in the order
    // of turning and moving, or in a sign, change the box.
    Snapper* obj = NewDwgBlockSnapper(ref_, MakePoint(0, 0), MakePoint(2, 1), kScale, 0.5);
    ASSERT_NE(obj, nullptr);
    DwgBody3DCount count;
    const Obj3D body = MakeDwgBlockBody3D(obj, &count);
    ASSERT_NE(body, 0u);
    // One face for the wall raised from the line and one for the 3D face; nothing is thin, so no
    // lines.
    EXPECT_EQ(count.faces, 2);
    EXPECT_EQ(count.lines, 0);
    EXPECT_EQ(static_cast<Obj3D>(DwgBlockGet3D(obj, 7)) != 0, true) << "the class slot builds it";

    // Starts inside out, with the low end above the high end, so the first point sets both. Points
    // are widened after the turn: the box of the turned corners is not the turned box.
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    auto widen = [&](const CPoint3D& p) {
        const double v[3] = {p.x, p.y, p.z};
        for (int a = 0; a < 3; a++) lo[a] = std::min(lo[a], v[a]), hi[a] = std::max(hi[a], v[a]);
    };
    // A thick line stands as a rectangle: its two ends at height 0 and again at 2600.
    for (const CPoint3D& p :
         {CPoint3D(0, 0, 0), CPoint3D(3000, 0, 0), CPoint3D(0, 0, 2600), CPoint3D(3000, 0, 2600)})
        widen(Shown(obj, p));
    for (const CPoint3D& p : square) widen(Shown(obj, p));

    // The faceting is chosen before ExportObj runs. The sequence of bodies must live until the
    // export is finished and is then deleted here.
    SetExportFaceting3D();
    pseq* bodies = NewPSeq(1);
    AppendPSeq(bodies, PrimAsPtr(body));
    ObjWriter w;
    ExportObj(&w, bodies);
    DeleteSeq(bodies);
    EXPECT_EQ(w.faces.size(), 2u);
    const fs::path out = fs::path(ZR_RENDER3D_ARTIFACTS) / "dwgbody3d";
    // Clears results of an earlier run. The thick circle and polyline test writes to the same
    // folder without emptying it, so this test has to run first or it would delete those files.
    fs::remove_all(out);
    fs::create_directories(out);
    // The stream is a temporary, so the file is written out and closed at the end of the
    // statement.
    std::ofstream(out / "wall-and-face.obj") << w.Text();
    // The word in front says how to compare, then come the three low and the three high
    // coordinates. "exact" fits here since flat faces reach their corners without rounding off a
    // curve.
    std::ofstream(out / "wall-and-face.extent")
        << "exact " << lo[0] << " " << lo[1] << " " << lo[2] << " " << hi[0] << " " << hi[1] << " "
        << hi[2] << "\n";
}

// Which entities take part: a table of the layer's and the kind's switches, each case counted
// in faces and thin lines.
TEST_F(DwgBody3D, OnlyLayersSwitchedTo3DTakePartAndThinPiecesStayLines)
{
    // make fills the fixture's current block. A count of -1 in faces is a placeholder for a case
    // that works out its own number and stores it in expectFaces.
    struct Case {
        const char* what;
        std::function<void(DwgBody3D&)> make;
        int64_t faces, lines;
    } cases[] = {
        {"a thin line on a 3D layer",
         [](DwgBody3D& t) {
             // Thickness 0 gives nothing to raise, so the piece stays a line, and the body must
             // still exist for it.
             t.Line({0, 0, 0}, {1000, 0, 0}, "WALL", 0);
         },
         0, 1},
        {"a thick line on a layer not in 3D",
         [](DwgBody3D& t) {
             t.Line({0, 0, 0}, {1000, 0, 0}, "PLAN", 2600);
         },
         0, 0},
        {"a thick line on a 3D layer switched off",
         [](DwgBody3D& t) {
             t.Line({0, 0, 0}, {1000, 0, 0}, "WALL", 2600);
             // This changes the layer in the shared model, not in the block, so it would silence
             // the later WALL cases if the loop did not switch it on again.
             t.model_->FindLayer("WALL")->SetOn(false);
         },
         0, 0},
        {"a thick half circle: one wall per piece of its outline",
         [](DwgBody3D& t) {
             auto* arc = new CEntArc(CPoint3D(0, 0, 0), 1000, 0, 3.141592653589793, t.Layer("WALL"),
                                     t.cont_, t.block_, t.model_->NewHandle());
             arc->thickness = 1000;
             t.block_->AddEntity(arc);
             std::vector<CPoint3D> pts;
             ArcToPoints(CPoint3D(0, 0, 0), 1000, 0, 3.141592653589793, &pts);
             // Takes the subdivision from ArcToPoints rather than a fixed number: n points bound n
             // - 1 pieces, each raised to one wall. Six points would give five walls, the fewest
             // the next check accepts.
             t.expectFaces = static_cast<int64_t>(pts.size()) - 1;
             EXPECT_GT(t.expectFaces, 4) << "the half circle is cut into pieces";
         },
         -1, 0},
        {"a 3D face while faces are hidden",
         [](DwgBody3D& t) {
             // The second switch governs 3D faces. The FACE layer itself is still in 3D, so the
             // empty result comes from the switch alone.
             SetDwgShowSwitches(false, false);
             t.Face({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, "FACE");
         },
         0, 0},
        {"a block inserting itself is taken once",
         [](DwgBody3D& t) {
             t.Line({0, 0, 0}, {1000, 0, 0}, "WALL", 2600);
             // The insert points back to the block that contains it. Without a stop, following
             // inserts would never end; the expected single face shows that the line is counted
             // once and the inner insert adds nothing.
             t.block_->AddEntity(new CEntBlockRef(
                 t.block_->GetHandle(), CPoint3D(0, 0, 0), CPoint3D(1, 1, 1), CPoint3D(0, 0, 1), 0,
                 t.Layer("WALL"), t.cont_, t.block_, t.model_->NewHandle()));
         },
         1, 0},
    };
    int plan = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewPlan(("CASE" + std::to_string(++plan)).c_str());
        // The resets come before make, which may switch the layer or the faces off for its own
        // case. expectFaces is also preset first, so that the half circle can replace the -1.
        model_->FindLayer("WALL")->SetOn(true);
        SetDwgShowSwitches(false, true);
        expectFaces = c.faces;
        c.make(*this);
        Snapper* obj = NewDwgBlockSnapper(ref_, MakePoint(0, 0), MakePoint(1, 1), kScale, 0);
        ASSERT_NE(obj, nullptr);
        DwgBody3DCount count;
        const Obj3D body = MakeDwgBlockBody3D(obj, &count);
        EXPECT_EQ(count.faces, expectFaces);
        EXPECT_EQ(count.lines, c.lines);
        // No pieces must mean no body at all, not an empty one. Thin lines alone are enough for a
        // body.
        EXPECT_EQ(body != 0, expectFaces + c.lines > 0);
    }
}

// A thick circle stands as a closed cylinder (every edge of its faces shared by two, its caps
// included) and a thick closed LWPOLYLINE as one wall a side; both go out as OBJ files for
// assimp: the polyline's faces span exactly its raised corners, the cylinder's lie within its box
// and reach it up to the faceting.
TEST_F(DwgBody3D, AThickCircleIsAClosedCylinderAndAThickPolylineItsWalls)
{
    const fs::path out = fs::path(ZR_RENDER3D_ARTIFACTS) / "dwgbody3d";
    fs::create_directories(out);
    // box holds two opposite corners in drawing units. how goes to the .extent file and says
    // whether the faces must fill the box or merely stay within it.
    struct Case {
        const char* name;
        std::function<void(DwgBody3D&)> make;
        std::vector<CPoint3D> box;  // drawing points the faces span
        int64_t faces, cylinders;
        const char* how;
    } cases[] = {
        {"thick-circle",
         [](DwgBody3D& t) {
             // Centre (1000, 2000) with radius 500 and thickness 2000 spans 500 to 1500, 1500 to
             // 2500 and 0 to 2000, the box given below.
             auto* c = new CEntCircle(CPoint3D(1000, 2000, 0), 500, t.Layer("WALL"), t.cont_,
                                      t.block_, t.model_->NewHandle());
             c->thickness = 2000;
             t.block_->AddEntity(c);
         },
         {{500, 1500, 0}, {1500, 2500, 2000}},
         0,
         1,
         "within"},
        {"thick-lwpolyline",
         [](DwgBody3D& t) {
             auto* p =
                 new CEntPolyline(true, t.Layer("WALL"), t.cont_, t.block_, t.model_->NewHandle());
             // Three vertices give three walls because the outline closes from the last back to
             // the first; left open it would have two.
             p->AddVertex(CPoint3D(0, 0, 0));
             p->AddVertex(CPoint3D(3000, 0, 0));
             p->AddVertex(CPoint3D(3000, 1000, 0));
             p->thickness = 2600;
             t.block_->AddEntity(p);
         },
         {{0, 0, 0}, {3000, 1000, 2600}},
         3,
         0,
         "exact"},
    };
    int plan = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewPlan(("THICK" + std::to_string(++plan)).c_str());
        c.make(*this);
        Snapper* obj = NewDwgBlockSnapper(ref_, MakePoint(0, 0), MakePoint(1, 1), kScale, 0);
        ASSERT_NE(obj, nullptr);
        DwgBody3DCount count;
        const Obj3D body = MakeDwgBlockBody3D(obj, &count);
        ASSERT_NE(body, 0u);
        EXPECT_EQ(count.faces, c.faces);
        EXPECT_EQ(count.cylinders, c.cylinders);
        EXPECT_EQ(count.lines, 0);
        double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
        // Takes the eight corners through Shown, since negating y and z swaps which end is the low
        // one. At place (1, 1) the circle's x range of 0.5 to 1.5 becomes 1.5 to 2.5.
        for (double x : {c.box[0].x, c.box[1].x})
            for (double y : {c.box[0].y, c.box[1].y})
                for (double z : {c.box[0].z, c.box[1].z}) {
                    const CPoint3D q = Shown(obj, CPoint3D(x, y, z));
                    const double v[3] = {q.x, q.y, q.z};
                    for (int a = 0; a < 3; a++)
                        lo[a] = std::min(lo[a], v[a]), hi[a] = std::max(hi[a], v[a]);
                }
        SetExportFaceting3D();
        pseq* bodies = NewPSeq(1);
        AppendPSeq(bodies, PrimAsPtr(body));
        ObjWriter w;
        ExportObj(&w, bodies);
        DeleteSeq(bodies);
        // Has to stop the case here: with no faces there would be no edges either, and the check
        // for open edges would pass on nothing.
        ASSERT_FALSE(w.faces.empty());
        // Closed: each edge (its corners to the micrometre) belongs to exactly two faces.
        if (c.cylinders) {
            std::map<std::pair<std::string, std::string>, int> edges;
            auto key = [](const std::array<double, 3>& p) {
                char k[96];
                // Corners are matched as text with six decimals, so tiny rounding differences
                // between neighbouring faces mostly vanish. Adding 0.0 turns a negative zero into
                // a plain one, which would otherwise print with a minus and count as another
                // corner.
                std::snprintf(k, sizeof k, "%.6f %.6f %.6f", p[0] + 0.0, p[1] + 0.0, p[2] + 0.0);
                return std::string(k);
            };
            for (const ObjFace& f : w.faces)
                for (size_t i = 0; i < f.corners.size(); i++) {
                    std::string a = key(f.corners[i]),
                                b = key(f.corners[(i + 1) % f.corners.size()]);
                    // Corners that round to the same text form an edge without length, which has
                    // no neighbour to share it and would count as open.
                    if (a == b) continue;
                    // Neighbouring faces may walk a shared edge in opposite directions, so the
                    // pair is put in order first and both land on the same entry.
                    edges[a < b ? std::make_pair(a, b) : std::make_pair(b, a)]++;
                }
            int open = 0;
            // An edge used once borders a hole, and one used three times or more is not a plain
            // surface; both count as open.
            for (const auto& [edge, n] : edges) open += n == 2 ? 0 : 1;
            EXPECT_EQ(open, 0) << "of " << edges.size() << " edges";
            // The faceting reaches the round box within 2 %.
            double got[6] = {1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
            for (const ObjFace& f : w.faces)
                for (const auto& p : f.corners)
                    for (int a = 0; a < 3; a++)
                        got[a] = std::min(got[a], p[size_t(a)]),
                        got[3 + a] = std::max(got[3 + a], p[size_t(a)]);
            for (int a = 0; a < 3; a++) {
                // Flat facets can fall short of the true circle, so the margin is 2 % of the box
                // on that axis: 0.02 across the 1 m width and 0.04 on the 2 m height.
                EXPECT_NEAR(got[a], lo[a], 0.02 * (hi[a] - lo[a])) << "axis " << a;
                EXPECT_NEAR(got[3 + a], hi[a], 0.02 * (hi[a] - lo[a])) << "axis " << a;
            }
        } else {
            // A wall must leave the export as one polygon. Splitting it into triangles would
            // double the count.
            EXPECT_EQ(w.faces.size(), size_t(c.faces));
        }
        std::ofstream(out / (std::string(c.name) + ".obj")) << w.Text();
        std::ofstream(out / (std::string(c.name) + ".extent"))
            << c.how << " " << lo[0] << " " << lo[1] << " " << lo[2] << " " << hi[0] << " " << hi[1]
            << " " << hi[2] << "\n";
    }
}

}  // namespace
