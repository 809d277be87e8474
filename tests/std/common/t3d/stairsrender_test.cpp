// Stairs through the rendered roof and floor, by the lads.dll beside the test as the render run
// makes them: stairs, flights and landings reaching up to a roof, a flight and landings below the
// floor, each seen from above: the plane alone, the plane with the objects, the plane with the
// objects left out of the scene (their holes alone) and the objects without the plane. The
// pictures go to artifacts/render3d/stairs with the camera's and the objects' values, for
// stairs_render_check.py (the holes where the objects reach the plane, of their outline's place
// and size, none without the objects, the bodies seen through them). And the gathered bodies
// stand on the objects' levels, where the plan has them.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/basic/home.h"
#include "kernel/basic/seq.h"
#include "kernel/core/view.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/t3d/drivers/imagefile.h"
#include "kernel/t3d/drivers/imageoutput.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/surface3d.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/render/gather.h"
#include "std/common/t3d/render/render.h"
#include "std/wall/init.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/wallsyms.h"
#include "tests/std/common/t3d/realkitfixture.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/support/files_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

using namespace t3dtest;

namespace fs = std::filesystem;

constexpr double kPi = 3.141592653589793;

class StairsRender : public RealKit3DTest {
protected:
    void BeforeKit() override
    {
        InitStdCommonWall();
        RegisterWallClasses();
    }
    void SetUp() override
    {
        RealKit3DTest::SetUp();
        dir_ = fs::path(ZR_RENDER3D_ARTIFACTS) / "stairs";
        fs::create_directories(dir_);
    }

    Snapper* Put(const char* className, double x, double y, double rot)
    {
        Snapper* obj =
            Place(static_cast<SnapperClass*>(GetClass("StdCommonWall", className)), x, y, rot, 7);
        ReshapeObj(obj);
        return obj;
    }
    // Two small boxes at opposite corners hold the planes' extent whether the stairs are there or
    // not.
    void Corners()
    {
        for (double at : {-3.0, 3.0}) {
            Snapper* box = Place(Class("Box3D"), at, at, 0, 4);
            PutRealProp(box, &zcs::width, 0.2);
            PutRealProp(box, &zcs::depth, 0.2);
            PutRealProp(box, &zcs::height, 0.2);
            ReshapeObj(box);
        }
    }
    // Nearly straight down from 7 m onto (0, 0) (a look exactly down has no up).
    Snapper* CameraAbove()
    {
        Snapper* camera = PlaceCamera(0, 0.5, 0, 0.5);
        PutRealProp(camera, &sp::CameraHeight, kCameraHeight);
        PutRealProp(camera, &sp::CameraTargetHeight, 0);
        PutRealProp(camera, &sp::CameraAngle, kHalfAngle);
        PutActiveCamera(camera);
        CameraChanged(camera);
        PutCameraRenderMode("GouraudShading");
        return camera;
    }
    void Shoot(const std::string& name)
    {
        fs::remove(RenderImageFileName());
        RenderScene(kWidth, kHeight, kWidth - 1, kHeight - 1, nullptr);
        ASSERT_TRUE(fs::exists(RenderImageFileName())) << name;
        fs::copy_file(RenderImageFileName(), dir_ / (name + ".tga"),
                      fs::copy_options::overwrite_existing);
    }
    // The holes alone: the objects left out of the scene (Wall3DType 1) still cut the plane.
    void ShootHoles(const char* scene, std::initializer_list<Snapper*> objects)
    {
        for (Snapper* obj : objects) PutProp(obj, &StdWallProp::Wall3DType, 1);
        Shoot(std::string(scene) + "-holes");
        for (Snapper* obj : objects) PutProp(obj, &StdWallProp::Wall3DType, 0);
    }
    // Each object's place and values, as the check works out its cut-out from them.
    static std::string Describe(const char* kind, Snapper* obj)
    {
        std::ostringstream out;
        out.precision(17);
        out << "{\"kind\": \"" << kind << "\", \"x\": " << obj->p.x << ", \"y\": " << obj->p.y
            << ", \"rot\": " << obj->rot << ", \"width\": " << Real(obj, &zcs::width)
            << ", \"depth\": " << Real(obj, &zcs::depth)
            << ", \"height\": " << Real(obj, &zcs::height) << ", \"z\": " << Real(obj, &zp::z)
            << "}";
        return out.str();
    }
    void WriteJson(const char* scene, double plane, const std::vector<std::string>& objects)
    {
        std::ofstream json(dir_ / (std::string(scene) + ".json"));
        json.precision(17);
        json << "{\"camera\": {\"x\": 0, \"y\": 0.5, \"rot\": 0, \"distance\": 0.5, \"height\": "
             << kCameraHeight << ", \"targetHeight\": 0, \"halfAngle\": " << kHalfAngle
             << "},\n \"plane\": " << plane << ",\n \"objects\": [";
        for (size_t i = 0; i < objects.size(); i++) json << (i ? ",\n  " : "") << objects[i];
        json << "]}\n";
    }

    static constexpr int32_t kWidth = 320;
    static constexpr int32_t kHeight = 240;
    static constexpr double kCameraHeight = 7;
    static constexpr double kHalfAngle = kPi / 4;
    fs::path dir_;
};

// Under a roof 2.5 m up: straight stairs 2.7 m high, a flight 2.3 m high on the ground, a
// landing half a metre up (2 m below the roof) and one on the ground, 2.5 m below it (no hole).
TEST_F(StairsRender, StairsUnderARoofOpenItWhereTheyReachUpToIt)
{
    Corners();
    Snapper* camera = CameraAbove();
    PutCameraEnvHasFloor(0);
    PutCameraEnvHasRoof(1);
    PutCameraEnvRoof(0, 2.5);
    PutCameraEnvExtend(5);
    Shoot("roof-plain");
    Snapper* stairs = Put("Stairs", -2.6, -1.4, 0.25);
    PutRealProp(stairs, &zcs::width, 1.1);
    PutRealProp(stairs, &zcs::depth, 2.8);
    PutRealProp(stairs, &zcs::height, 2.7);
    ReshapeObj(stairs);
    Snapper* flight = Put("NewStairs", -0.2, -1.5, -0.2);
    PutRealProp(flight, &zcs::depth, 3.0);
    PutRealProp(flight, &zcs::height, 2.3);
    ReshapeObj(flight);
    Snapper* raised = Put("Landing", 1.6, -2.2, 0.1);
    PutRealProp(raised, &zp::z, -0.5);
    ReshapeObj(raised);
    Snapper* ground = Put("Landing", 1.8, 0.6, 0);
    Shoot("roof-cut");
    ShootHoles("roof", {stairs, flight, raised, ground});
    PutCameraEnvHasRoof(0);
    Shoot("roof-below");
    WriteJson("roof", -2.5,
              {Describe("Stairs", stairs), Describe("NewStairs", flight),
               Describe("Landing", raised), Describe("Landing", ground)});
    PutActiveCamera(nullptr);
    RemoveFromAllViews(camera);
    for (const std::string& r : Reports()) EXPECT_EQ(r.find("mLi"), std::string::npos) << r;
}

// A flight from 1.35 m below the floor rising 2.7 m, turned, and a landing 1 m below it: the
// floor opens over the flight's part below it and over the landing; a landing 2.4 m below stays
// covered.
TEST_F(StairsRender, AFlightAndALandingBelowTheFloorOpenItWhereTheyAreBelow)
{
    Corners();
    Snapper* camera = CameraAbove();
    PutCameraEnvHasRoof(0);
    PutCameraEnvHasFloor(1);
    PutCameraEnvExtend(5);
    Shoot("floor-plain");
    Snapper* flight = Put("NewStairs", -1.6, -1.5, -0.3);
    PutRealProp(flight, &zcs::depth, 3.0);
    PutRealProp(flight, &zcs::height, 2.7);
    PutRealProp(flight, &zp::z, 1.35);
    ReshapeObj(flight);
    Snapper* landing = Put("Landing", 0.8, -1.0, 0.2);
    PutRealProp(landing, &zp::z, 1.0);
    ReshapeObj(landing);
    Snapper* deep = Put("Landing", 2.5, 1.0, 0);
    PutRealProp(deep, &zp::z, 2.4);
    ReshapeObj(deep);
    Shoot("floor-cut");
    ShootHoles("floor", {flight, landing, deep});
    PutCameraEnvHasFloor(0);
    Shoot("floor-below");
    WriteJson(
        "floor", 0.0005,
        {Describe("NewStairs", flight), Describe("Landing", landing), Describe("Landing", deep)});
    PutActiveCamera(nullptr);
    RemoveFromAllViews(camera);
    for (const std::string& r : Reports()) EXPECT_EQ(r.find("mLi"), std::string::npos) << r;
}

// The gathered scene's bodies stand where the objects' standing levels say (standOn3Dz, the
// elevation minus z): a ramp's top and a landing's top everywhere on them, a flight's treads at
// their nosings, a free banister's rail; each placed and turned as in the plan.
constexpr Mat4 kIdentity {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class StairsScene : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        InitStdCommonWall();
        RegisterWallClasses();
        ResetSceneKit();
        primitives_ = NewSeq(16);
        lights_ = NewSeq(4);
    }
    void TearDown() override
    {
        DeleteSeq(primitives_);
        DeleteSeq(lights_);
        FreeGatheredSet();
        Std3DTest::TearDown();
        RemoveSceneKit();
    }
    Snapper* Put(const char* className, double x, double y, double rot)
    {
        return Place(static_cast<SnapperClass*>(GetClass("StdCommonWall", className)), x, y, rot,
                     7);
    }
    struct Triangle {
        Vec3 a, b, c;
    };
    // Every triangle of the primitive and its members, in the scene's frame.
    void Collect(LtHandle h, const Mat4& parent, std::vector<Triangle>& out)
    {
        KitObject* o = Scene().Find(h);
        if (!o || o->dead) return;
        const Mat4 m = Mul(Scene().MatrixOf(h), parent);
        for (LtHandle member : o->members) Collect(member, m, out);
        auto at = [&](uint32_t i) {
            return Apply(m, Vec3 {o->vertices[i][0], o->vertices[i][1], o->vertices[i][2]});
        };
        for (const auto& poly : o->polygons)
            for (size_t k = 2; k < poly.size(); k++)
                out.push_back({at(poly[0]), at(poly[k - 1]), at(poly[k])});
    }
    // The highest elevation of the scene's triangles over the plan point, or NaN over none.
    static double TopAt(const std::vector<Triangle>& tris, double x, double y)
    {
        double top = NAN;
        for (const Triangle& t : tris) {
            const double d =
                (t.b[0] - t.a[0]) * (t.c[1] - t.a[1]) - (t.c[0] - t.a[0]) * (t.b[1] - t.a[1]);
            if (std::fabs(d) < 1e-12) continue;  // upright
            const double u =
                ((x - t.a[0]) * (t.c[1] - t.a[1]) - (t.c[0] - t.a[0]) * (y - t.a[1])) / d;
            const double v =
                ((t.b[0] - t.a[0]) * (y - t.a[1]) - (x - t.a[0]) * (t.b[1] - t.a[1])) / d;
            if (u < -1e-9 || v < -1e-9 || u + v > 1 + 1e-9) continue;
            const double elevation = -(t.a[2] + u * (t.b[2] - t.a[2]) + v * (t.c[2] - t.a[2]));
            if (std::isnan(top) || elevation > top) top = elevation;
        }
        return top;
    }
    // The body of the object alone, gathered as a render gathers it.
    std::vector<Triangle> Body()
    {
        ClearSeq(primitives_);
        GatherRenderScene(0, 4, primitives_, lights_);
        std::vector<Triangle> tris;
        EXPECT_EQ(CountSeq(primitives_), 1);
        for (int i = primitives_->first; i <= primitives_->last; i++)
            Collect(static_cast<LtHandle>(GetSeq(primitives_, i)), kIdentity, tris);
        return tris;
    }
    static PointValue World(const Snapper* obj, double u, double v)
    {
        return MakePoint(obj->p.x + u * std::cos(obj->rot) - v * std::sin(obj->rot),
                         obj->p.y + u * std::sin(obj->rot) + v * std::cos(obj->rot));
    }
    static double StandOn(Snapper* obj, double u, double v)
    {
        return -ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz)(obj,
                                                                               MakePoint(u, v));
    }
    seq* primitives_ = nullptr;
    seq* lights_ = nullptr;
};

TEST_F(StairsScene, RampsLandingsFlightsAndBanistersStandOnTheirLevels)
{
    // A ramp 1 m high over 4 m, turned: its top is its standing line everywhere.
    Snapper* ramp = Put("Ramp", -4, 1, 1.0);
    PutRealProp(ramp, &zcs::depth, 4.0);
    PutRealProp(ramp, &zcs::height, 1.0);
    PutRealProp(ramp, &zp::z, -0.3);
    ReshapeObj(ramp);
    std::vector<Triangle> body = Body();
    const double rw = GetRealProp(ramp, &zcs::width);
    for (double v : {0.2, 1.0, 2.5, 3.8})
        for (double u : {0.1 * rw, 0.5 * rw, 0.9 * rw}) {
            const PointValue p = World(ramp, u, v);
            EXPECT_NEAR(TopAt(body, p.x, p.y), StandOn(ramp, u, v), 1e-5)
                << "ramp " << u << " " << v;
        }
    RemoveFromAllViews(ramp);
    // A landing 2.52 m up: its top is its standing level.
    Snapper* landing = Put("Landing", 5, 5, -0.3);
    PutRealProp(landing, &zp::z, -2.52);
    ReshapeObj(landing);
    body = Body();
    const double lw = GetRealProp(landing, &zcs::width), ld = GetRealProp(landing, &zcs::depth);
    for (auto [u, v] :
         {std::pair {0.1, 0.1}, {lw / 2, ld / 2}, {lw - 0.1, ld - 0.1}, {0.2, ld - 0.2}}) {
        const PointValue p = World(landing, u, v);
        EXPECT_NEAR(TopAt(body, p.x, p.y), StandOn(landing, u, v), 1e-5)
            << "landing " << u << " " << v;
    }
    RemoveFromAllViews(landing);
    // A flight 0.4 m up rising 2.7 m over 3 m in steps of 0.18: each tread lies at the standing
    // line of its nosing; beside the flight there is nothing.
    Snapper* flight = Put("NewStairs", 1, 2, 0.5);
    PutRealProp(flight, &zcs::depth, 3.0);
    PutRealProp(flight, &zcs::height, 2.7);
    PutRealProp(flight, &StdWallProp::StairStepHeight, 0.18);
    PutRealProp(flight, &zp::z, -0.4);
    ReshapeObj(flight);
    body = Body();
    const int32_t n = StairStepCount(2.7, 0.18);
    ASSERT_EQ(n, 15);
    const double going = 3.0 / n, fw = GetRealProp(flight, &zcs::width);
    for (int32_t k = 1; k <= n; k++) {
        const double nosing = 3.0 - (k - 1) * going;
        const PointValue p = World(flight, fw / 2, nosing - going / 2);
        EXPECT_NEAR(TopAt(body, p.x, p.y), StandOn(flight, fw / 2, nosing), 1e-5) << "step " << k;
        EXPECT_NEAR(TopAt(body, p.x, p.y), 0.4 + k * 2.7 / n, 1e-5) << "step " << k;
    }
    const PointValue beside = World(flight, -0.3, 1.5);
    EXPECT_TRUE(std::isnan(TopAt(body, beside.x, beside.y)));
    RemoveFromAllViews(flight);
    // A banister standing free 0.3 m up, turned: its rail's top is its standing level, 1.2 m up.
    Snapper* banister = Put("Banister", -2, -3, 2.0);
    PutRealProp(banister, &zp::z, -0.3);
    ReshapeObj(banister);
    body = Body();
    const double bd = GetRealProp(banister, &zcs::depth);
    for (double v : {0.1 * bd, 0.5 * bd, 0.9 * bd}) {
        const PointValue p = World(banister, 0, v);
        EXPECT_NEAR(TopAt(body, p.x, p.y), StandOn(banister, 0, v), 1e-5) << "banister " << v;
        EXPECT_NEAR(TopAt(body, p.x, p.y), 1.5, 1e-5) << "banister " << v;
    }
}

}  // namespace
