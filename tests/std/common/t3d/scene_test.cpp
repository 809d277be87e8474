// The scene a render is given, read back from the scene kit: the quality codes of the modes, the
// shown objects' bodies with a raised level's objects stacked onto their ground level by the
// kernel's offsets, the preview's 30 objects in front of the camera below 3000 square metres and
// every object beyond, the floor and roof planes sized to the scene and cut open by what passes
// through them, and the background and atmosphere of each quality.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/basic/seq.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/view.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/t3d/trimseq.h"
#include "libs/lads/lads.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/camera/environment.h"
#include "std/common/t3d/render/gather.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/t3d/scenekit.h"

namespace {

using namespace t3dtest;

// Tests gather into the two sequences owned here and then ask the kit's scene about the handles
// they got. The order of the handles carries meaning: several tests pick a group, a body or a
// plane by its index.
class Scene3D : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        ResetSceneKit();
        ResetCameraEnv(0);
        // The 10 by 8 rectangle matches the sizes Level writes into its record, so an object 3 m
        // in from a level's corner both ways lies on that level.
        levelClass_ =
            NewSnapperClass("ModelTest", "Level", nullptr, NewGRect(0, 0, 10, 8), nullptr);
        primitives_ = NewSeq(64);
        lights_ = NewSeq(16);
    }
    void TearDown() override
    {
        // The sequences go first and the kit last, so that what the calls between them release is
        // gone before the kit is taken away. The selection area is switched off because it would
        // otherwise carry over into the next test.
        DeleteSeq(primitives_);
        DeleteSeq(lights_);
        ClearBackground3D();
        ClearForeground3D();
        FreeGatheredSet();
        PutSelectionAreaOn(0);
        Std3DTest::TearDown();
        FreeCameraEnv();
        RemoveSceneKit();
    }
    // Places a snapper of the level class and hangs a level record on it. Levels given the same
    // name belong together for stacking, and a flag of 0 leaves a level out of it.
    Snapper* Level(const char* name, double elevation, double x, double y, int32_t flag = 1)
    {
        Snapper* level = Place(levelClass_, x, y, 0, 1);
        PutStructProp(
            level, &zp::FloorLevel,
            reinterpret_cast<intptr_t>(NewLevelRecord(name, 10, 8, elevation, 2.7, flag, nullptr)));
        // The record arrives after the object was placed, so a bound box worked out before it must
        // not be kept.
        InvalidateBoundBox(level);
        return level;
    }
    Snapper* Box(double x, double y)
    {
        Snapper* box = Place(Class("Box3D"), x, y, 0, 4);
        ReshapeObj(box);
        return box;
    }
    // Copies the handles out in sequence order, both ends included. After ClearSeq the loop finds
    // nothing and the result is empty.
    std::vector<LtHandle> Gathered() const
    {
        std::vector<LtHandle> handles;
        for (int i = primitives_->first; i <= primitives_->last; i++)
            handles.push_back(static_cast<LtHandle>(GetSeq(primitives_, i)));
        return handles;
    }
    // The shaders of the class alive in the kit, by name.
    static std::vector<std::string> Live(uint32_t shaderClass)
    {
        std::vector<std::string> names;
        // The kit keeps its dead objects in the list, so the dead flag has to be tested. Without
        // it a background cleared by an earlier case would still be counted.
        for (auto& [h, o] : Scene().objects)
            if (o.kind == KitObject::kShader && !o.dead && o.shaderClass == shaderClass)
                names.push_back(o.name);
        return names;
    }
    // Gives the first live shader of the class, or null when there is none. The pointer leads into
    // the kit's own list, so use it before the scene is reset. Where there must be one shader
    // only, the count from Live has to be checked as well.
    static KitObject* LiveShader(uint32_t shaderClass)
    {
        for (auto& [h, o] : Scene().objects)
            if (o.kind == KitObject::kShader && !o.dead && o.shaderClass == shaderClass) return &o;
        return nullptr;
    }
    static Vec3 Translation(LtHandle h)
    {
        // Elements 12 to 14 of the matrix hold the translation. As z points down, a body lifted by
        // 2.7 m has -2.7 in the last of them.
        const Mat4 m = Scene().MatrixOf(h);
        return {m[12], m[13], m[14]};
    }

    SnapperClass* levelClass_ = nullptr;
    seq* primitives_ = nullptr;
    seq* lights_ = nullptr;
};

TEST_F(Scene3D, EachRenderModeHasItsQualityCode)
{
    // The codes are not consecutive, and two modes share code 2. An unknown, empty or null mode
    // gives 0, the quality the plane test below uses for the preview.
    const struct {
        const char* mode;
        int32_t quality;
    } cases[] = {{"HiddenLines", 1}, {"GouraudShading", 2}, {"PhotoPreview", 2},
                 {"FastPhoto", 4},   {"PhotoFull", 5},      {"PhotoFullRT", 6},
                 {"Sketch", 8},      {"Other", 0},          {"", 0},
                 {nullptr, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RenderModeQuality(c.mode), c.quality) << (c.mode ? c.mode : "null");
}

TEST_F(Scene3D, ARaisedLevelsObjectsAreStackedOntoTheGroundLevelByTheKernelsOffsets)
{
    // The last row repeats the first one's elevation with the flag off, so that the flag alone
    // makes the difference.
    const struct {
        double elevation;
        int32_t flag;
        bool stacked;
    } cases[] = {{2.7, 1, true}, {5.4, 1, true}, {2.7, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elevation);
        Snapper* ground = Level("House", 0, 0, 0);
        // The raised level is drawn beside the ground level, 20 m to the right. The object at (23,
        // 3) therefore stands at the same spot of its level as the one at (3, 3) does on the
        // ground level, and (50, 50) is on neither.
        Snapper* upper = Level("House", c.elevation, 20, 0, c.flag);
        Snapper* below = Box(3, 3);
        Snapper* above = Box(23, 3);
        Snapper* outside = Box(50, 50);
        ClearSeq(primitives_);
        GatherRenderScene(0, 4, primitives_, lights_);
        const std::vector<LtHandle> got = Gathered();
        if (c.stacked) {
            // The ground level's group, the raised level's group, then the object on no level.
            ASSERT_EQ(got.size(), 3u);
            // Stacking moves the raised level's group by the distance between the two levels in
            // the plan and up by its elevation: from x 20 to x 0 is -20, and 5.4 m up is z -5.4.
            // The object drawn at x 23 so ends up at x 3, above its neighbour.
            const Vec3 g = Translation(got[0]), r = Translation(got[1]);
            EXPECT_NEAR(g[0], 0, 1e-6);
            EXPECT_NEAR(g[2], 0, 1e-6);
            EXPECT_NEAR(r[0], -20, 1e-5);
            EXPECT_NEAR(r[1], 0, 1e-5);
            EXPECT_NEAR(r[2], -c.elevation, 1e-5);
            EXPECT_NEAR(Translation(got[2])[0], 0, 1e-6);
        } else {
            // A level without its flag stacks nothing: the ground level's group and two bodies.
            ASSERT_EQ(got.size(), 3u);
            // Both branches expect three handles, so the count can't tell them apart. The zero
            // height of each body is what shows that nothing was lifted.
            for (LtHandle h : got) EXPECT_NEAR(Translation(h)[2], 0, 1e-6);
        }
        // The view must be empty before the next case, or its gathering would find these bodies
        // too and the count of three would fail.
        for (Snapper* obj : {below, above, outside, upper, ground}) RemoveFromAllViews(obj);
        Scene().log.clear();
    }
}

TEST_F(Scene3D, ThePreviewTakesThirtyObjectsInFrontOfTheCameraUntilItSeesThreeThousandSquareMetres)
{
    Snapper* camera = PlaceCamera(0, 0, 0, 2);
    PutActiveCamera(camera);
    // With rotation 0 the camera looks towards negative y, so these forty boxes, from x -0.3 to
    // 0.09 at y -1.5, are ahead of it. Being more than thirty, they make the limit show.
    for (int i = 0; i < 40; i++) Box(-0.3 + 0.01 * i, -1.5);
    for (int i = 0; i < 5; i++) Box(20 + i, 20);  // far beside the camera
    // At one angle the area seen grows with the square of the distance: 2,544 times (45 / 40)
    // squared is about 3,220. The limit of 3,000 is so crossed between the second and third rows,
    // and the count jumps from 30 to 40 + 5 = 45, the boxes outside the camera's sight included.
    const struct {
        double distance, angle;
        size_t count;
    } cases[] = {
        {2, 0.35, 30},   // 2.7 m deep, 1.8 m wide: the thirty nearest found
        {40, 0.45, 30},  // 54 m deep, 47 m wide: 2,544 square metres
        {45, 0.45, 45},  // 61 m deep, 53 m wide: 3,220 square metres, the whole view
        {100, 0.35, 45},
    };
    for (const auto& c : cases) {
        PutRealProp(camera, &sp::CameraTargetDistance, c.distance);
        PutRealProp(camera, &sp::CameraAngle, c.angle);
        ClearSeq(primitives_);
        GatherPreviewScene(primitives_);
        EXPECT_EQ(Gathered().size(), c.count) << c.distance;
    }
    // Without an active camera nothing is gathered. The sequence is emptied first, since the last
    // case left 45 handles in it.
    PutActiveCamera(nullptr);
    ClearSeq(primitives_);
    GatherPreviewScene(primitives_);
    EXPECT_EQ(Gathered().size(), 0u);
}

TEST_F(Scene3D, PlaneRectanglesReachBeyondTheSceneAndNeedAnExtent)
{
    // The extent is added on each side: 0 to 4 with 1 more gives x0 = -1 and a width of 4 + 2 = 6.
    // A scene of a single point is refused with no extent but becomes 1 by 1 with 0.5. One flat
    // direction is enough for a refusal, as the last row shows.
    const struct {
        float min[3], max[3];
        double extend;
        int32_t ok;
        double x0, y0, width, depth;
    } cases[] = {
        {{0, 0, -1}, {4, 3, 0}, 1, 1, -1, -1, 6, 5}, {{-2, 1, -3}, {2, 5, 0}, 0, 1, -2, 1, 4, 4},
        {{1, 1, 0}, {1, 1, 0}, 0, 0, 1, 1, 0, 0},    {{1, 1, 0}, {1, 1, 0}, 0.5, 1, 0.5, 0.5, 1, 1},
        {{0, 0, 0}, {3, 0, 0}, 0, 0, 0, 0, 3, 0},
    };
    for (const auto& c : cases) {
        PlaneRect r {};
        // The rectangle is compared after a refusal too, so the function must fill it in before it
        // returns 0.
        EXPECT_EQ(ComputePlaneRect(c.min, c.max, c.extend, &r), c.ok);
        EXPECT_NEAR(r.x0, c.x0, 1e-9);
        EXPECT_NEAR(r.y0, c.y0, 1e-9);
        EXPECT_NEAR(r.width, c.width, 1e-9);
        EXPECT_NEAR(r.depth, c.depth, 1e-9);
    }
}

// A snapper that cuts a 1 by 1 square out of any plane at its place.
void CutSquare(Snapper* obj, PointValue position, double, double extentA, double extentB,
               TrimSet3D* cutOuts)
{
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, 0, 1, &gd::GPath);
    GPathMoveToXY(path, 0, 0);
    GPathLineToXY(path, 1, 0);
    GPathLineToXY(path, 1, 1);
    GPathLineToXY(path, 0, 1);
    EndGPath(path, 1);
    // The square is placed at the snapper's position and turned by its rotation. For the cutter at
    // (1.5, 1) it covers x 1.5 to 2.5 and y 1 to 2. Both extents are handed on as they came.
    AddTrimGraph3D(cutOuts, g, &gd::GPath, position.x, position.y, obj->rot, 0, 1, 0, extentA,
                   extentB, 1, 0.04);
}

TEST_F(Scene3D, TheFloorAndRoofPlanesCoverTheSceneAndAreCutWhereSomethingPassesThrough)
{
    SnapperClass* cutter =
        NewSnapperClass("ModelTest", "Cutter", nullptr, NewGRect(0, 0, 1, 1), nullptr);
    SetStdSlot(cutter, kSlotTrimPlane3D, &CutSquare);
    // The two boxes alone set the scene's bounds. The cutter stands between them and has no body
    // of its own, which is why two bodies are expected below and not three.
    Box(0, 0);
    Box(3, 2);
    Place(cutter, 1.5, 1, 0, 4);
    // With roofAdd 1 the roof height counts from the scene's top, with 0 it is the roof's own
    // elevation: the second row puts the roof 0.3 m above the highest body, the third at 2.5 m
    // whatever the bodies are.
    const struct {
        int32_t floor, roof, roofAdd;
        double roofH, extend;
        int32_t quality;
    } cases[] = {
        {1, 0, 1, 0, 1, 4},   {0, 1, 1, 0.3, 1, 4},
        {0, 1, 0, 2.5, 2, 5}, {1, 1, 1, 0, 0.5, 0},  // the preview: bare planes
        {0, 0, 1, 0, 1, 4},
    };
    for (const auto& c : cases) {
        PutCameraEnvHasFloor(c.floor);
        PutCameraEnvHasRoof(c.roof);
        PutCameraEnvRoof(c.roofAdd, c.roofH);
        PutCameraEnvExtend(c.extend);
        ClearSeq(primitives_);
        GatherRenderScene(0, c.quality, primitives_, lights_);
        const size_t bodies = Gathered().size();
        ASSERT_EQ(bodies, 2u);
        // The bounds are taken before the planes are added. Measured afterwards they would contain
        // the planes and already include the extent that is being checked.
        pseq* handles = NewPSeq(4);
        for (LtHandle h : Gathered()) AppendPSeq(handles, PrimAsPtr(h));
        float min[3], max[3];
        GetPrimSeqBounds3D(handles, min, max);
        DeleteSeq(handles);
        AddCameraEnvPlanes(primitives_, c.quality);
        const std::vector<LtHandle> got = Gathered();
        // The planes are appended behind the bodies, so the loop below starts at index bodies.
        // With floor and roof both on there are 2 + 1 + 1 = 4 handles.
        ASSERT_EQ(got.size(), bodies + c.floor + c.roof);
        std::vector<double> levels;
        for (size_t i = bodies; i < got.size(); i++) {
            KitObject* plane = Scene().Find(got[i]);
            ASSERT_NE(plane, nullptr);
            float x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
            // A plane's corners may be in the kit object's vertices or as a flat run of x, y, z
            // triples in its parameters. Both are collected, and together they must give four
            // corners.
            std::vector<std::array<float, 3>> corners = plane->vertices;
            for (size_t k = 0; k + 2 < plane->params.size(); k += 3)
                corners.push_back({static_cast<float>(plane->params[k]),
                                   static_cast<float>(plane->params[k + 1]),
                                   static_cast<float>(plane->params[k + 2])});
            ASSERT_EQ(corners.size(), 4u) << plane->shape;
            for (const auto& v : corners) {
                x0 = std::min(x0, v[0]);
                x1 = std::max(x1, v[0]);
                y0 = std::min(y0, v[1]);
                y1 = std::max(y1, v[1]);
                levels.push_back(v[2]);
            }
            EXPECT_NEAR(x0, min[0] - c.extend, 1e-5);
            EXPECT_NEAR(x1, max[0] + c.extend, 1e-5);
            EXPECT_NEAR(y0, min[1] - c.extend, 1e-5);
            EXPECT_NEAR(y1, max[1] + c.extend, 1e-5);
            // The cutter's square is cut out of each plane a render gets; the preview's are bare.
            EXPECT_EQ(plane->trimming.empty(), c.quality == 0) << i;
        }
        // As z points down, the scene's top is min[2] and subtracting the height goes up from
        // there. The floor lies half a millimetre below zero.
        std::vector<double> expected;
        if (c.roof) expected.push_back(c.roofAdd == 1 ? min[2] - c.roofH : -c.roofH);
        if (c.floor) expected.push_back(0.0005);
        for (double z : expected)
            EXPECT_TRUE(std::any_of(levels.begin(), levels.end(), [&](double l) {
                return std::fabs(l - z) < 1e-5;
            })) << z;
        // The search runs both ways: the loop above finds a plane that is absent from its level,
        // this one a plane at a level nobody asked for.
        for (double l : levels)
            EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](double z) {
                return std::fabs(l - z) < 1e-5;
            })) << l;
    }
}

TEST_F(Scene3D, EachQualityGetsItsBackground)
{
    // A null shader means that nothing is installed, which differs from the kit shader called
    // "none". White gives nothing at quality 1 and an unknown name gives nothing at quality 4. The
    // clouds' detail rises from 1 at quality 2 to 4 at quality 4; a detail of 0 in the table means
    // it isn't compared.
    const struct {
        const char* bg;
        int32_t quality;
        const char* shader;  // null: none installed
        int32_t detail;
    } cases[] = {
        {"White", 1, nullptr, 0},     {"White", 2, "plain", 0},
        {"LightGrey", 4, "plain", 0}, {"ClearSky", 5, "plain", 0},
        {"Clouds", 2, "clouds", 1},   {"Clouds", 4, "clouds", 4},
        {"Clouds", 6, "clouds", 4},   {"GraduatedSky", 4, "graduated", 0},
        {"None", 4, "none", 0},       {"Custom", 4, "plain", 0},
        {"Image", 4, "none", 0},      {"Unknown", 4, nullptr, 0},
    };
    for (const auto& c : cases) {
        // A shader left from the row before would still be alive and make the rows that expect
        // none fail.
        ClearBackground3D();
        PutCameraEnvBg(c.bg);
        // There is no picture at this path, so the Image row expects the "none" shader.
        PutCameraEnvBgImagePath("C:/no/such/picture.jpg");
        SetupCameraEnvBackground(c.quality);
        KitObject* shader = LiveShader(LI_SHADER_CLASS_BACKGROUND);
        if (!c.shader) {
            EXPECT_EQ(shader, nullptr) << c.bg << " " << c.quality;
            continue;
        }
        ASSERT_NE(shader, nullptr) << c.bg << " " << c.quality;
        EXPECT_EQ(shader->name, c.shader) << c.bg;
        if (c.detail) {
            EXPECT_EQ(shader->args["detail"].value.integer, c.detail) << c.bg << " " << c.quality;
        }
        // LiveShader returns just the first match, so the count shows that no second background is
        // alive beside it.
        EXPECT_EQ(Live(LI_SHADER_CLASS_BACKGROUND).size(), 1u);
    }
}

TEST_F(Scene3D, TheAtmosphereIsAddedFromQualityTwo)
{
    // The first two rows differ only in quality and mark the threshold. The scattering type
    // decides between two shaders for LightScattering: Normal gives "light scattering", the other
    // two types here "scattering medium".
    const struct {
        const char* fg;
        const char* scattering;
        int32_t quality;
        const char* shader;
    } cases[] = {
        {"Fog", "Normal", 1, nullptr},
        {"Fog", "Normal", 2, "fog"},
        {"FogGround", "Normal", 4, "ground fog"},
        {"Snow", "Normal", 4, "snow"},
        {"None", "Normal", 4, "none"},
        {"LightScattering", "Normal", 5, "light scattering"},
        {"LightScattering", "BlueMarble", 5, "scattering medium"},
        {"LightScattering", "Turbulent", 5, "scattering medium"},
    };
    for (const auto& c : cases) {
        ClearForeground3D();
        PutCameraEnvFg(c.fg);
        PutCameraEnvFgScatteringType(c.scattering);
        SetupCameraEnvAtmosphere(c.quality);
        KitObject* shader = LiveShader(LI_SHADER_CLASS_FOREGROUND);
        if (!c.shader) {
            EXPECT_EQ(shader, nullptr) << c.fg;
            continue;
        }
        ASSERT_NE(shader, nullptr) << c.fg;
        EXPECT_EQ(shader->name, c.shader) << c.fg << " " << c.scattering;
    }
}

}  // namespace
