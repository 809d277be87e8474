// The solid wall faces of a line, built on the scene kit: the face spans the line's length and
// height, the openings standing on the line are cut out of it where they stand (an opening
// turned the other way mirrored), openings that overlap are cut as one, one reaching past the
// line's end is kept inside the face, and a line without height has no face. The openings are
// a test class with the outline slot the windows and doors fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/grid.h"
#include "kernel/core/io.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/material3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/line/line.h"
#include "std/superdraw/wall.h"
#include "tests/std/superdraw/spd_fixture.h"
#include "tests/t3d/objwriter.h"
#include "tests/t3d/scenekit.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The outline of the test openings in their own frame: x along the wall, y up.
double gLeft = -0.5, gRight = 0.5;
constexpr double kSill = 0.8, kTop = 2.0;

Graph* OpeningOutline(Snapper*)
{
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::GPath);
    GPathMoveToXY(path, gLeft, kSill);
    GPathLineToXY(path, gRight, kSill);
    GPathLineToXY(path, gRight, kTop);
    GPathLineToXY(path, gLeft, kTop);
    EndGPath(path, 1);
    return graph;
}

using Loop = std::vector<std::pair<double, double>>;

class SpdWalls : public SpdWindow {
protected:
    void SetUp() override
    {
        SpdWindow::SetUp();
        ResetSceneKit();
        // The package lives on from test to test, and its classes with it.
        opening_ = static_cast<SnapperClass*>(GetClass(kSpdPkg, "SpdTestOpening"));
        if (!opening_)
            opening_ =
                NewSnapperClass(kSpdPkg, "SpdTestOpening", Spd("SpdBasic"), Across(), NewGraph());
        ASSERT_NE(opening_, nullptr);
        SpdSetSlot(opening_, kSpdOpeningOutline, &OpeningOutline);
        line_ = PlaceLine(MakePoint(1, 1), MakePoint(5, 1), nullptr);
        ASSERT_NE(line_, nullptr);
    }
    void TearDown() override
    {
        gLeft = -0.5;
        gRight = 0.5;
        RemoveSceneKit();
        SpdWindow::TearDown();
    }
    // A graph across the wall, so that the opening lies in the grid where it stands.
    static Graph* Across()
    {
        Graph* graph = NewGraph();
        AddGVector(graph, 0, -0.1, 0, 0.3, &gd::None);
        return graph;
    }
    Snapper* Opening(double x, double rot)
    {
        Snapper* obj = NewSnapper(opening_, 9);
        PutRealProp(obj, &zcs::depth, 0.2);
        AutoInsertObjPlain(obj, MakePoint(x, 1));
        SetObjRot(obj, rot);
        FlushGridObj(obj);
        PutInGrid(obj);
        return obj;
    }
    // The faces of the line's wall (length 4, height 2.5) in its own frame.
    std::vector<KitObject*> Faces(int32_t twoFaces)
    {
        std::vector<KitObject*> faces;
        handles_.clear();
        const Obj3D list = MakeSolidLineWall3D(line_, 0, 0, 0, 4, 2.5, 0, twoFaces);
        KitObject* record = list ? Scene().Find(list) : nullptr;
        if (!record) return faces;
        for (LtHandle m : record->members) {
            handles_.push_back(m);
            faces.push_back(Scene().Find(m));
        }
        return faces;
    }
    // A hole as its corners in the face's square, whose u runs along the line and v up it,
    // written as (the height's part, the length's part), sorted, the loop's closing repeat
    // left out.
    static Loop Corners(const std::vector<double>& uv)
    {
        Loop loop;
        for (size_t i = 0; i + 1 < uv.size(); i += 2) {
            std::pair<double, double> p {uv[i + 1], uv[i]};
            bool known = false;
            for (const auto& q : loop)
                known = known || (std::fabs(q.first - p.first) < 1e-9 &&
                                  std::fabs(q.second - p.second) < 1e-9);
            if (!known) loop.push_back(p);
        }
        std::sort(loop.begin(), loop.end());
        return loop;
    }
    static void ExpectLoop(const Loop& got, const Loop& want)
    {
        ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(got);
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_NEAR(got[i].first, want[i].first, 1e-6) << i;
            EXPECT_NEAR(got[i].second, want[i].second, 1e-6) << i;
        }
    }
    // The loop of a hole from u0 to u1 along the 4 m line and from the sill to the top.
    static Loop Hole(double u0, double u1)
    {
        const double v0 = kSill / 2.5, v1 = kTop / 2.5;
        Loop loop = {{v0, u0 / 4}, {v0, u1 / 4}, {v1, u0 / 4}, {v1, u1 / 4}};
        std::sort(loop.begin(), loop.end());
        return loop;
    }

    SnapperClass* opening_ = nullptr;
    Snapper* line_ = nullptr;
    std::vector<LtHandle> handles_;
};

TEST_F(SpdWalls, TheFaceSpansTheLineAndItsHeight)
{
    std::vector<KitObject*> faces = Faces(1);
    ASSERT_EQ(faces.size(), 2u) << "front and back";
    for (size_t f = 0; f < faces.size(); f++) {
        KitObject* face = faces[f];
        ASSERT_NE(face, nullptr);
        ASSERT_EQ(face->params.size(), 12u) << face->shape;
        double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
        const Mat4 m = Scene().MatrixOf(handles_[f]);
        for (size_t k = 0; k < 12; k += 3) {
            const Vec3 p = Apply(m, {face->params[k], face->params[k + 1], face->params[k + 2]});
            for (int a = 0; a < 3; a++) {
                lo[a] = std::min(lo[a], p[a]);
                hi[a] = std::max(hi[a], p[a]);
            }
        }
        EXPECT_NEAR(lo[0], 0, 1e-9);
        EXPECT_NEAR(hi[0], 4, 1e-9);
        EXPECT_NEAR(hi[1] - lo[1], 0, 1e-9) << "a vertical face along the line";
        EXPECT_NEAR(hi[2] - lo[2], 2.5, 1e-9);
        EXPECT_TRUE(face->trimming.empty()) << "no opening, no hole";
    }
    EXPECT_EQ(Faces(0).size(), 1u);
    // No height or no length: no face.
    EXPECT_EQ(MakeSolidLineWall3D(line_, 0, 0, 0, 4, 0, 0, 1), 0u);
    EXPECT_EQ(MakeSolidLineWall3D(line_, 0, 0, 0, 0, 2.5, 0, 1), 0u);
    EXPECT_EQ(MakePlainLineWall3D(line_, 0, 0, 0, 4, 1e-12, 0), 0u);
}

TEST_F(SpdWalls, AnOpeningIsCutWhereItStands)
{
    Snapper* window = Opening(2.5, 0);
    std::vector<KitObject*> faces = Faces(1);
    ASSERT_EQ(faces.size(), 2u);
    // The back face's u runs from the line's end: the same hole, seen from behind.
    for (size_t f = 0; f < faces.size(); f++) {
        ASSERT_EQ(faces[f]->trimming.size(), 1u);
        ExpectLoop(Corners(faces[f]->trimming[0]), f == 0 ? Hole(1.0, 2.0) : Hole(2.0, 3.0));
    }
    DeleteSpdObject(window);
    // Turned the other way round, its outline is mirrored: 0.2 to the left, 0.6 to the right of
    // its place seen from its own side.
    gLeft = -0.2;
    gRight = 0.6;
    window = Opening(2.5, kPi);
    faces = Faces(0);
    ASSERT_EQ(faces.size(), 1u);
    ASSERT_EQ(faces[0]->trimming.size(), 1u);
    ExpectLoop(Corners(faces[0]->trimming[0]), Hole(0.9, 1.7));
    DeleteSpdObject(window);
    // Standing across the line (turned a quarter) or away from it: nothing is cut.
    window = Opening(2.5, kPi / 2);
    faces = Faces(0);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_TRUE(faces[0]->trimming.empty());
    DeleteSpdObject(window);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdWalls, OverlappingOpeningsAreCutAsOneAndAnEndKeepsTheFace)
{
    Snapper* first = Opening(2.5, 0);
    Snapper* second = Opening(3.2, 0);
    std::vector<KitObject*> faces = Faces(0);
    ASSERT_EQ(faces.size(), 1u);
    ASSERT_EQ(faces[0]->trimming.size(), 1u) << "one hole for both";
    Loop merged = Corners(faces[0]->trimming[0]);
    ASSERT_GE(merged.size(), 4u);
    EXPECT_NEAR(merged.front().second, 1.0 / 4, 1e-6);
    double far = 0;
    for (const auto& p : merged) far = std::max(far, p.second);
    EXPECT_NEAR(far, 2.7 / 4, 1e-6);
    DeleteSpdObject(first);
    DeleteSpdObject(second);
    // At the line's end the hole stops just inside the face.
    Snapper* end = Opening(4.8, 0);
    faces = Faces(0);
    ASSERT_EQ(faces[0]->trimming.size(), 1u);
    Loop clamped = Corners(faces[0]->trimming[0]);
    ExpectLoop(clamped, Loop {{kSill / 2.5, 3.3 / 4},
                              {kSill / 2.5, 0.9999},
                              {kTop / 2.5, 3.3 / 4},
                              {kTop / 2.5, 0.9999}});
    DeleteSpdObject(end);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The 3D body of a shape: each straight line a wall face on both sides, from the shape's elevation
// up by its height (the kit's z points down); a double line stands on both its lines.
TEST_F(SpdWalls, AShapeStandsInThreeDOnItsLines)
{
    // The world box of the patches under a primitive, lists walked into.
    std::function<void(LtHandle, const Mat4&, std::array<double, 6>*, int*)> walk =
        [&walk](LtHandle h, const Mat4& parent, std::array<double, 6>* b, int* faces) {
            KitObject* o = Scene().Find(h);
            if (!o) return;
            const Mat4 world = Mul(Scene().MatrixOf(h), parent);
            for (LtHandle m : o->members) walk(m, world, b, faces);
            if (!o->members.empty() || o->params.size() != 12) return;
            ++*faces;
            for (size_t k = 0; k < 12; k += 3) {
                const Vec3 p = Apply(world, {o->params[k], o->params[k + 1], o->params[k + 2]});
                for (int a = 0; a < 3; a++) {
                    (*b)[a * 2] = std::min((*b)[a * 2], p[a]);
                    (*b)[a * 2 + 1] = std::max((*b)[a * 2 + 1], p[a]);
                }
            }
        };
    auto box = [&walk](Obj3D body, int* faces) {
        std::array<double, 6> b = {1e9, -1e9, 1e9, -1e9, 1e9, -1e9};
        *faces = 0;
        if (body) walk(body, Mat4 {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, &b, faces);
        return b;
    };
    Snapper* twin = NewSnapper(Spd("Line2"), 9);
    AutoInsertObjPlain(twin, MakePoint(1, 3));
    FlushGridObj(twin);
    SetObjRot(twin, kPi / 2);
    PutRealProp(twin, &zcs::width, 2);
    PutRealProp(twin, &spd::thick, 0.2);
    PutRealProp(twin, &spd::Elevation, 0.5);
    PutRealProp(twin, &zcs::height, 2);
    SpdReshape(twin);
    PutInGrid(twin);
    int faces = 0;
    std::array<double, 6> b = box(static_cast<Obj3D>(GetSpdWall3D(twin, 0)), &faces);
    EXPECT_EQ(faces, 4) << "both lines, both sides";
    const double want[6] = {0.8, 1, 3, 5, -2.5, -0.5};
    for (int i = 0; i < 6; i++) EXPECT_NEAR(b[i], want[i], 1e-6) << i;  // the kit keeps floats
    // A plain line (4 m, the class's 2.7 m) gives one face each way.
    b = box(static_cast<Obj3D>(GetSpdWall3D(line_, 0)), &faces);
    EXPECT_EQ(faces, 2);
    EXPECT_NEAR(b[1] - b[0], 4, 1e-6);
    EXPECT_NEAR(b[5] - b[4], 2.7, 1e-6);
    // A rectangle stands on its four edges; a double one on its inner outline too.
    Snapper* rect = InsertSpdShapeAt(NewSnapper(Spd("Rect"), 9), MakePoint(6, 1), 0, 2, 1, nullptr);
    ASSERT_NE(rect, nullptr);
    b = box(static_cast<Obj3D>(GetSpdWall3D(rect, 0)), &faces);
    EXPECT_EQ(faces, 8);
    const double rectBox[4] = {6, 8, 1, 2};
    for (int i = 0; i < 4; i++) EXPECT_NEAR(b[i], rectBox[i], 1e-6) << i;
    Snapper* wall =
        InsertSpdShapeAt(NewSnapper(Spd("Rect2"), 9), MakePoint(6, 4), 0, 2, 1, nullptr);
    ASSERT_NE(wall, nullptr);
    PutRealProp(wall, &spd::thick, 0.1);
    box(static_cast<Obj3D>(GetSpdWall3D(wall, 0)), &faces);
    EXPECT_EQ(faces, 16);
    // A wall open on its base edge stands on its six lines (curves: arcwalls_test.cpp).
    Snapper* open =
        InsertSpdShapeAt(NewSnapper(Spd("Rect2ThreeSide"), 9), MakePoint(6, 7), 0, 2, 1, nullptr);
    ASSERT_NE(open, nullptr);
    PutRealProp(open, &spd::thick, 0.1);
    box(static_cast<Obj3D>(GetSpdWall3D(open, 0)), &faces);
    EXPECT_EQ(faces, 12);
    // A type the table does not hold shows nothing; nor do help lines or reference points.
    PutStrProp(twin, &spd::Wall3DType, "NoSuchWall");
    EXPECT_EQ(GetSpdWall3D(twin, 0), 0);
    Snapper* help = InsertHelpLine(MakePoint(0, 0), MakePoint(2, 0), nullptr);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(GetSpdWall3D(help, 0), 0);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The shipped house opened and every shape's body exported through the kit's walk into an OBJ
// file, which assimp reads back (superdraw_house_assimp): its extent is the plan's outer lines,
// from the floor up by the walls' 2.7 m (the kit's z down).
TEST_F(SpdWalls, TheHouseExportsWithinItsPlan)
{
    UseRealKit();
    SetExportFaceting3D();
    LoadPkg(kSpdPkg);
    const std::string house = (Home() / "std/samples/house.zr").string();
    ASSERT_EQ(LoadDrawingFile(house.c_str(), 0), kLoadOk);
    pseq* bodies = NewPSeq(16);
    for (Snapper* obj : ViewOrder(GetCurView()))
        if (IsFullyAlive(obj) && obj->klass && IsSpdInstance("PolyLine2", obj))
            if (const auto body = static_cast<Obj3D>(GetSpdWall3D(obj, 0)))
                AppendPSeq(bodies, PrimAsPtr(body));
    EXPECT_EQ(CountSeq(bodies), 8);
    ObjWriter w;
    ExportObj(&w, bodies);
    DeleteSeq(bodies);
    EXPECT_EQ(w.faces.size() % 2, 0u);
    EXPECT_GE(w.faces.size(), 32u) << "each segment's two lines, both sides";
    const std::filesystem::path out = std::filesystem::path(ZR_SPD_ARTIFACTS) / "house3d";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    std::ofstream(out / "house.obj") << w.Text();
    std::ofstream(out / "house.extent") << "exact 5.8 0.8 -2.7 13.2 4.2 0\n";
    ClearDrawing();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace
