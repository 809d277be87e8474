// The lights of a render: the spotlight's light handed to the 3D kernel (read back from the scene
// kit) with its intensity, shadow and cone-edge tables, its symbol, handles and render-area test;
// the sun's distant light; the Spotlight and Sun dialogs with their apply rules; the automatic
// photograph's camera plan and the help lights, which leave nothing behind.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/seq.h"
#include "kernel/core/connect.h"
#include "kernel/core/rotated.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"
#include "kernel/t3d/light3d.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/camera/openglscene.h"
#include "std/common/t3d/camera/symbol.h"
#include "std/common/t3d/setup/cameraheight.h"
#include "std/common/t3d/spot/class.h"
#include "std/common/t3d/spot/popup.h"
#include "std/common/t3d/sun/class.h"
#include "std/common/t3d/sun/popup.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

using namespace t3dtest;

constexpr double kPi = 3.141592653589793;
// Angle properties hold radians, so test values in degrees are multiplied by this. SpotlightAngle
// is half the cone: 30 * kDeg stands for a cone 60 degrees wide.
constexpr double kDeg = kPi / 180;

// Gives each test an empty scene kit and a reset camera environment on top of the 3D fixture, with
// helpers that place a light and read back what it hands to the kernel.
class Lights : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        ResetSceneKit();
        ResetCameraEnv(0);
        LoadTexts(scratch_.path(), "english");
    }
    void TearDown() override
    {
        // The light list holds handles that are looked up in the scene kit, so it is emptied while
        // the kit is still there; RemoveSceneKit comes last.
        ResetLightList3D();
        Std3DTest::TearDown();
        FreeCameraEnv();
        RemoveSceneKit();
    }

    // Tests that set no properties rely on the spotlight's defaults: target distance 3, half angle
    // 30 degrees, brightness 75, switched on. At rot 0 the lamp shines along -y.
    Snapper* Spot(double x, double y, double rot = 0)
    {
        Snapper* spot = Place(Class("Spotlight"), x, y, rot, 2);
        ReshapeObj(spot);
        return spot;
    }
    Snapper* Sun(double x, double y, double rot = 0)
    {
        Snapper* sun = Place(Class("Sun"), x, y, rot, 2);
        ReshapeObj(sun);
        return sun;
    }

    // The light shaders the object hands over.
    static std::vector<KitObject*> LightsOf(Snapper* obj)
    {
        // Emptying the list first means the result holds just this object's lights, however many
        // objects were asked before it in the same test.
        ResetLightList3D();
        if (auto slot = ObjSlot<void (*)(Snapper*, int32_t)>(obj, 128)) slot(obj, 5);
        std::vector<KitObject*> found;
        seq* list = GetLightList3D();
        // An object that hands over nothing may leave the list null, which ends the loop before
        // its first pass and gives an empty vector. Both first and last are valid indexes, hence
        // the <=.
        for (int i = list ? list->first : 0; list && i <= list->last; i++)
            found.push_back(Scene().Find(static_cast<LtHandle>(GetSeq(list, i))));
        return found;
    }
    // at() throws when the argument was not set on the light, which fails the test. Where an
    // argument may rightly be absent, use args.count instead, as the cone-edge check does.
    static double Float(const KitObject* o, const char* arg) { return o->args.at(arg).value.real; }
    static Vec3 Triple(const KitObject* o, const char* arg)
    {
        const float* t = o->args.at(arg).value.triple;
        return {t[0], t[1], t[2]};
    }
};

TEST_F(Lights, TheSpotlightsIntensityShadowAndEdgeTables)
{
    // The expected figures follow (brightness + 130) * 0.75 / full cone in degrees. For 75 and 60
    // that is 205 * 0.75 / 60 = 2.5625; halving the cone to 30 doubles it to 5.125. Brightness 0
    // still gives 97.5 / 60 = 1.625, so it does not mean dark.
    const struct {
        int32_t brightness;
        double coneDegrees, intensity;
    } intensities[] = {{75, 60, 2.5625}, {0, 60, 1.625}, {500, 60, 7.875}, {75, 30, 5.125}};
    for (const auto& c : intensities)
        EXPECT_NEAR(SpotlightIntensity(c.brightness, c.coneDegrees * kDeg), c.intensity, 1e-12)
            << c.brightness << " " << c.coneDegrees;

    // An unknown item and a null one both come out like Normal: shadows on, resolution 800, not
    // sharp. ShadowOff still reports the resolution 800, so the shadows flag alone tells that
    // shadows are off.
    const struct {
        const char* item;
        int32_t shadows, resolution, sharp;
    } shadows[] = {{"ShadowOff", 0, 800, 0}, {"VeryLow", 1, 156, 0}, {"Low", 1, 300, 0},
                   {"Normal", 1, 800, 0},    {"High", 1, 1200, 0},   {"VeryHigh", 1, 1500, 0},
                   {"Sharp", 1, 800, 1},     {"Other", 1, 800, 0},   {nullptr, 1, 800, 0}};
    for (const auto& c : shadows) {
        const LightShadow s = ShadowOfItem(c.item);
        EXPECT_EQ(s.shadows, c.shadows) << (c.item ? c.item : "null");
        EXPECT_EQ(s.resolution, c.resolution) << (c.item ? c.item : "null");
        EXPECT_EQ(s.sharp, c.sharp) << (c.item ? c.item : "null");
    }

    // The return value tells whether a factor applies at all. It can't be read from the factor,
    // since VerySharp sets a real factor of 0 while Normal and the unknown Soft set none.
    const struct {
        const char* item;
        int32_t set;
        double factor;
    } edges[] = {{"VerySharp", 1, 0}, {"Sharp", 1, 0.05},      {"Normal", 0, 0},
                 {"Blurred", 1, 0.6}, {"VeryBlurred", 1, 1.0}, {"Soft", 0, 0}};
    for (const auto& c : edges) {
        double factor = -1;
        EXPECT_EQ(ConeEdgeOfItem(c.item, &factor), c.set) << c.item;
        if (c.set) {
            EXPECT_DOUBLE_EQ(factor, c.factor) << c.item;
        }
    }
}

TEST_F(Lights, ASpotlightHandsItsSpotFromTheLampToItsTarget)
{
    // The rows cover the four quarter turns and both ends of the clamp: a half angle of 0.1 gives
    // 0.2 degrees, raised to 1, and 89.9 gives 179.8, lowered to 179. In the third row the
    // distance is 0, so lamp and target differ in height alone.
    const struct {
        double x, y, rot, distance, height, target, halfDegrees;
        const char* edge;
        double coneDegrees;  // after the renderer's clamp
        bool edgeSet;
    } cases[] = {
        {1, 2, 0, 3, 3, 1.2, 30, "Normal", 60, false},
        {0, 0, kPi / 2, 4, 2.5, 0, 0.1, "Blurred", 1, true},
        {-2, 5, kPi, 0, 2, 0.5, 89.9, "VerySharp", 179, true},
        {3, -1, 3 * kPi / 2, 2, 4, 1, 45, "VeryBlurred", 90, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.halfDegrees);
        Snapper* spot = Spot(c.x, c.y, c.rot);
        PutRealProp(spot, &sp::SpotlightTargetDistance, c.distance);
        PutRealProp(spot, &sp::SpotlightHeight, c.height);
        PutRealProp(spot, &sp::SpotlightTargetHeight, c.target);
        PutRealProp(spot, &sp::SpotlightAngle, c.halfDegrees * kDeg);
        PutStrProp(spot, &sp::SpotlightConeDeltaAngle, c.edge);
        const std::vector<KitObject*> lights = LightsOf(spot);
        ASSERT_EQ(lights.size(), 1u);
        const KitObject* l = lights[0];
        EXPECT_EQ(l->name, "spot");
        const Vec3 from = Triple(l, "location"), to = Triple(l, "to");
        EXPECT_NEAR(from[0], c.x, 1e-5);
        EXPECT_NEAR(from[1], c.y, 1e-5);
        // Heights reach the kernel negated, because its z axis points down: a lamp 3 m up is at z
        // -3. The target's height below follows the same rule.
        EXPECT_NEAR(from[2], -c.height, 1e-5);
        // The light axis is the plan's direction rot - 90 degrees.
        EXPECT_NEAR(to[0], c.x + c.distance * std::sin(c.rot), 1e-5);
        EXPECT_NEAR(to[1], c.y - c.distance * std::cos(c.rot), 1e-5);
        EXPECT_NEAR(to[2], -c.target, 1e-5);
        // The upper clamp applies to the angle but not to the brightness: at a half angle of 89.9
        // the cone is 179, while the intensity is still divided by 179.8, giving 0.8551 and not
        // 0.8589.
        EXPECT_NEAR(Float(l, "cone angle"), c.coneDegrees, 1e-4);
        // A cone narrower than the renderer's 1 degree is as bright as that one.
        EXPECT_NEAR(Float(l, "intensity"), (75 + 130) * 0.75 / std::max(2 * c.halfDegrees, 1.0),
                    1e-4);
        // With Normal the argument must be left out entirely; a factor of 0 would be the edge of
        // VerySharp.
        EXPECT_EQ(l->args.count("cone delta angle"), c.edgeSet ? 1u : 0u);
    }
    Snapper* off = Spot(0, 0);
    PutProp(off, &sp::SpotlightOn, 0);
    EXPECT_TRUE(LightsOf(off).empty()) << "a spotlight that is off gives no light";
}

// A help light (placed for a photo, marked AutoPhoto) nearer its target than 2 m lights evenly,
// as bright as it would be from 2 m with its square fall-off: a camera close to a wall sees the
// wall neither glare nor darken. Farther away, and any spotlight of the user's, keeps its own
// brightness and square fall-off.
TEST_F(Lights, AHelpLightCloseToItsTargetLightsAsFromTwoMetres)
{
    // The spots below have brightness 50 and a half angle of 20 degrees, so the full cone of 40
    // gives 180 * 0.75 / 40 = 3.375. Square fall-off over 2 m divides by 2 * 2, hence full / 4 =
    // 0.84375 for the near help lights.
    const double full = (50 + 130) * 0.75 / 40;
    const struct {
        bool help;
        double distance, height;
        int fallOff;
        double intensity;
    } cases[] = {
        {true, 0.2, 1.2, 0, full / 4},
        {true, 0.6, 1.6, 0, full / 4},  // 0.6 across and 0.4 down: 0.72 from its target
        {true, 3, 1.2, 2, full},
        {false, 0.2, 1.2, 2, full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.help) + " " + std::to_string(c.distance));
        Snapper* spot = Spot(0, 0);
        PutRealProp(spot, &sp::SpotlightTargetDistance, c.distance);
        PutRealProp(spot, &sp::SpotlightHeight, c.height);
        PutRealProp(spot, &sp::SpotlightTargetHeight, 1.2);
        PutRealProp(spot, &sp::SpotlightAngle, 20 * kDeg);
        PutProp(spot, &sp::SpotlightBrightness, 50);
        // The property is left unset, not put to 0, for the user's own spotlight, which is how a
        // spotlight placed by hand looks.
        if (c.help) PutProp(spot, &sp::AutoPhoto, 1);
        const std::vector<KitObject*> lights = LightsOf(spot);
        ASSERT_EQ(lights.size(), 1u);
        EXPECT_EQ(lights[0]->args.at("fall off").value.integer, c.fallOff);
        EXPECT_NEAR(Float(lights[0], "intensity"), c.intensity, 1e-5);
    }
}

TEST_F(Lights, TheSunHandsADistantLightAlongItsRotationAndElevation)
{
    // The direction is (cos rot * cos elevation, sin rot * cos elevation, sin elevation), with z
    // positive downwards. For rot 180 and elevation 45 degrees that is (-0.7071, 0, 0.7071). The
    // intensity is the value over 200: 65 gives 0.325.
    const struct {
        double rot, elevation;
        int32_t value;
        Vec3 to;
        double intensity;
    } cases[] = {
        {0.3, kPi / 2, 150, {0, 0, 1}, 0.75},
        {0, 0, 150, {1, 0, 0}, 0.75},
        {kPi / 2, 0, 100, {0, 1, 0}, 0.5},
        {kPi, kPi / 4, 65, {-std::sqrt(0.5), 0, std::sqrt(0.5)}, 0.325},
        {0, kPi / 4, 0, {std::sqrt(0.5), 0, std::sqrt(0.5)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rot);
        Snapper* sun = Sun(0, 0, c.rot);
        PutRealProp(sun, &sp::SunAngle, c.elevation);
        PutProp(sun, &sp::SunBrightnessVal, c.value);
        const std::vector<KitObject*> lights = LightsOf(sun);
        ASSERT_EQ(lights.size(), 1u);
        EXPECT_EQ(lights[0]->name, "distant");
        const Vec3 to = Triple(lights[0], "to");
        for (int k = 0; k < 3; k++) EXPECT_NEAR(to[k], c.to[k], 1e-6) << k;
        EXPECT_NEAR(Float(lights[0], "intensity"), c.intensity, 1e-6);
        // The sun must answer 1 with no area shape at all and a point far from its symbol, so its
        // accept test may not read the graph it is given.
        auto accept = ObjSlot<int32_t (*)(Snapper*, Graph*, PointValue, double)>(sun, 166);
        ASSERT_NE(accept, nullptr);
        EXPECT_EQ(accept(sun, nullptr, MakePoint(100, 100), 0), 1);
    }
    // Turned by the kernel (its rotation handle ends in a rotated notice), the sun keeps
    // SunDirection in step and its light turns with it.
    Snapper* turned = Sun(0, 0);
    // SetObjRot is followed by a queued notice and its flush because SunDirection is checked as
    // the result of the notice. The light is read after that, to see it follow the turn as well.
    SetObjRot(turned, kPi / 2);
    NotifyRotatedLater(turned);
    FlushRotatedNotices();
    EXPECT_NEAR(Real(turned, &sp::SunDirection), kPi / 2, 1e-12);
    // With the elevation at 0 the light runs level, so a quarter turn puts its whole length on y
    // and the check can expect exactly 1 there.
    PutRealProp(turned, &sp::SunAngle, 0);
    const std::vector<KitObject*> turnedLight = LightsOf(turned);
    ASSERT_EQ(turnedLight.size(), 1u);
    EXPECT_NEAR(Triple(turnedLight[0], "to")[1], 1, 1e-6);
    // Noon is no known item and gives 0, which would make a sun without light; new items in the
    // dialog's list need a value here too.
    const struct {
        const char* item;
        int32_t value;
    } levels[] = {{"Daylight", 150}, {"Dusk", 100}, {"Moonlight", 65}, {"Noon", 0}};
    for (const auto& c : levels) EXPECT_EQ(SunBrightnessValue(c.item), c.value) << c.item;
}

TEST_F(Lights, TheSpotlightsStatusTextAndSymbolFollowItsState)
{
    Snapper* spot = Spot(0, 0);
    SpotlightShowMessage(spot);
    const std::string status = GetStatusText();
    // The text shows the full cone, 60 degrees, and not the stored half angle of 30. The space in
    // front keeps a longer number that ends in 60 from matching.
    EXPECT_NE(status.find(" 60"), std::string::npos) << status;
    EXPECT_LT(status.size(), 80u);
    // Not active: body, lens and the two short cone lines; active: the target marker (three
    // circles) and the cone out to the target.
    EXPECT_EQ(Circles(GetObjGraph(spot)).size(), 0u);
    // SetSelectObj returns 0 on success. Selecting the spotlight sets SpotlightActive and rebuilds
    // its symbol with the target marker, without a ReshapeObj from the test.
    ASSERT_EQ(SetSelectObj(spot, nullptr), 0);
    EXPECT_EQ(GetPropOrNil(spot, &sp::SpotlightActive), 1);
    const std::vector<const GCircle*> marker = Circles(GetObjGraph(spot));
    ASSERT_EQ(marker.size(), 3u);
    for (const GCircle* c : marker) EXPECT_NEAR(c->centre.y, -3.0, 1e-12);
    // The unturned lamp shines along -y, so the smallest y of the line ends is how far the symbol
    // reaches. It ends 0.32 beyond the target, which lies at -3.
    double reach = 0;
    for (const GVector* v : Vectors(GetObjGraph(spot)))
        reach = std::min({reach, v->start.y, v->end.y});
    EXPECT_NEAR(reach, -3.32, 1e-12);
}

TEST_F(Lights, TheSpotlightHandlesAimMoveAndShapeTheCone)
{
    // The aim handle drawn onto the lamp stops at 0.35.
    Snapper* spot = Spot(0, 0);
    // The drop point is about 0.054 from the lamp, below the smallest distance, so 0.35 is stored
    // in its place.
    Drag(spot, &sz::SpotlightDirection, {MakePoint(0.05, -0.02)});
    EXPECT_NEAR(Real(spot, &sp::SpotlightTargetDistance), 0.35, 1e-12);

    // The edge handles: across the axis 0.5 degrees, past 85 degrees held there.
    const struct {
        EnumSym handle;
        PointValue to;
        double degrees;
    } angles[] = {{&sz::SpotlightAngleRight, {-1, -3}, 0.5},
                  {&sz::SpotlightAngleRight, {5, 0.01}, 85},
                  {&sz::SpotlightAngleLeft, {1, -3}, 0.5},
                  {&sz::SpotlightAngleLeft, {-5, 0.01}, 85},
                  {&sz::SpotlightAngleRight, {0.25 + 3 * std::tan(20 * kDeg), -3}, 20}};
    for (const auto& c : angles) {
        Snapper* s = Spot(10, 0);
        // Drag takes drawing coordinates, so the lamp's x of 10 is added to points given relative
        // to the lamp.
        Drag(s, c.handle, {MakePoint(10 + c.to.x, c.to.y)});
        EXPECT_NEAR(Real(s, &sp::SpotlightAngle), c.degrees * kDeg, 1e-9) << c.degrees;
    }

    // The back handle doubles the distance: the spot at the target keeps its size.
    Snapper* back = Spot(20, 0);
    const PointValue target = SpotlightTarget(back);
    const PointValue b = GetSnapGlobalPos(back, &sz::SpotlightBackMove);
    // Moving the lamp back by 3 takes the distance from 3 to 6. The half width at the target, 3 *
    // tan(30) = 1.732, must stay, so the new half angle is atan(1.732 / 6) = 16.102 degrees.
    Drag(back, &sz::SpotlightBackMove, {MakePoint(b.x, b.y + 3)});
    EXPECT_NEAR(Real(back, &sp::SpotlightTargetDistance), 6, 1e-9);
    EXPECT_NEAR(Real(back, &sp::SpotlightAngle) / kDeg, 16.102113751986, 1e-6);
    const PointValue after = SpotlightTarget(back);
    EXPECT_NEAR(after.x, target.x, 1e-9);
    EXPECT_NEAR(after.y, target.y, 1e-9);
    // Both properties must be gone once the drag has ended; left behind, they would stay on the
    // object as stale state for the next one.
    EXPECT_FALSE(HasProp(back, &sp::SpotlightTargetPosSave));
    EXPECT_FALSE(HasProp(back, &sp::SpotlightViewWidth));

    // At 70 degrees the edge handles sit at half of twice the distance along the edges.
    Snapper* wide = Spot(30, 0);
    PutRealProp(wide, &sp::SpotlightAngle, 70 * kDeg);
    ReshapeObj(wide);
    const Snap* right = FindSnap(wide, &sz::SpotlightAngleRight);
    // The 3 m are measured along the cone's edge, which puts the handle at x 3.07. Measured at the
    // target's depth it would lie at 0.25 + 3 * tan(70) = 8.49, far out to the side.
    EXPECT_NEAR(right->p.x, 0.25 + std::sin(70 * kDeg) * 3, 1e-9);
    EXPECT_NEAR(right->p.y, -std::cos(70 * kDeg) * 3, 1e-9);

    // Aimed by the program over 4 m along +x.
    Snapper* aimed = NewSpotlightAimed(MakePoint(40, 0), MakePoint(44, 0));
    ASSERT_NE(aimed, nullptr);
    // The light axis is rot - 90 degrees, so aiming along +x, direction 0, needs a rotation of a
    // quarter turn.
    EXPECT_NEAR(aimed->rot, kPi / 2, 1e-12);
    EXPECT_NEAR(Real(aimed, &sp::SpotlightTargetDistance), 4, 1e-12);
    const PointValue t = SpotlightTarget(aimed);
    EXPECT_NEAR(t.x, 44, 1e-9);
    EXPECT_NEAR(t.y, 0, 1e-9);
}

TEST_F(Lights, ReleasingTheAimHandleAimsAtTheStandingHeightUnderTheTarget)
{
    // Large enough for the target to lie far from the box's attach points: the handle stays free.
    Snapper* box = Place(Class("Box3D"), 0, -4, 0, 4);
    PutRealProp(box, &zcs::width, 6);
    PutRealProp(box, &zcs::depth, 6);
    ReshapeObj(box);
    // The slot answers in the kernel's downward z, so the sign is turned to get a height. The
    // check after it makes sure the box is clearly above the floor; otherwise both rows would
    // expect about 0 and prove nothing.
    const double top = -ObjSlot<double (*)(Snapper*, PointValue)>(box, kStdStandOn3Dz)(box, {});
    ASSERT_GT(top, 0.1);
    const struct {
        PointValue to;
        double height;
    } cases[] = {{{1.5, -2.5}, top}, {{-6, 2}, 0}};
    for (const auto& c : cases) {
        Snapper* spot = Spot(0, 0);
        // The target height is set when the aim handle is released: over the box it becomes the
        // box's top, and clear of it the floor's 0.
        Drag(spot, &sz::SpotlightDirection, {c.to});
        EXPECT_NEAR(Real(spot, &sp::SpotlightTargetHeight), c.height, 1e-9) << c.to.x;
    }
}

TEST_F(Lights, TheRenderAreaTakesASpotlightWhoseTargetOrConeReachesIt)
{
    // A 2 x 2 area round (0, -10) of a camera at the origin looking along -y.
    Graph* area = MakeSelectionAreaShape(10, 1, 1, 1, 1, 0);
    // The area spans y from -11 to -9. In the second row the target at y -7 falls short of it, but
    // the cone counts out to twice the distance, 2 * 2 = 4 m from y -5, and so reaches -9.
    const struct {
        double x, y, rot, distance;
        int32_t accepted;
    } cases[] = {
        {0, -6, 0, 4, 1},             // the target in the area
        {0, -5, 0, 2, 1},             // the cone out to twice the distance covers it
        {5, -10, 3 * kPi / 2, 3, 1},  // from the side: the cone's edges cross the area's
        {0, 5, kPi, 3, 0},            // lighting away from it
        {20, 20, 0, 1, 0},
    };
    for (const auto& c : cases) {
        Snapper* spot = Spot(c.x, c.y, c.rot);
        PutRealProp(spot, &sp::SpotlightTargetDistance, c.distance);
        ReshapeObj(spot);
        EXPECT_EQ(SpotlightSelectionAreaAccept3D(spot, area, MakePoint(0, 0), 0), c.accepted)
            << c.x << " " << c.y;
    }
    DeleteGraph(area);
}

// Whether two convex polygons overlap, by the separating axis of their edges.
bool ConvexOverlap(const std::vector<PointValue>& a, const std::vector<PointValue>& b)
{
    for (const auto* poly : {&a, &b})
        for (size_t i = 0; i < poly->size(); i++) {
            const PointValue p = (*poly)[i], q = (*poly)[(i + 1) % poly->size()];
            // The vector is perpendicular to the edge and keeps the edge's length. It needs no
            // normalising, because both polygons are projected on the same one and just the order
            // of the results is compared.
            const double nx = q.y - p.y, ny = p.x - q.x;
            double lowA = 1e300, highA = -1e300, lowB = 1e300, highB = -1e300;
            for (PointValue v : a) {
                lowA = std::min(lowA, v.x * nx + v.y * ny);
                highA = std::max(highA, v.x * nx + v.y * ny);
            }
            for (PointValue v : b) {
                lowB = std::min(lowB, v.x * nx + v.y * ny);
                highB = std::max(highB, v.x * nx + v.y * ny);
            }
            // A gap on one edge normal is enough to prove the polygons apart. The comparison is
            // strict, so polygons that merely touch count as overlapping.
            if (highA < lowB || highB < lowA) return false;
        }
    // Finding no gap proves an overlap for convex polygons alone; a shape with a dent would need
    // to be split before it is passed in.
    return true;
}

TEST_F(Lights, TheRenderAreaTakesASpotlightExactlyWhenItsConeMeetsTheArea)
{
    // A 2 x 2 area round (0, -10); spotlights all round it, turned every way, against the
    // overlap of the area's square and the cone's outline (out to twice the target distance).
    Graph* area = MakeSelectionAreaShape(10, 1, 1, 1, 1, 0);
    const std::vector<PointValue> square = {{-1, -11}, {1, -11}, {1, -9}, {-1, -9}};
    int taken = 0, left = 0;
    // Eight positions each way and four turns make 256 spotlights. The start values keep the lamps
    // off the area's edges at x -1 and 1 and y -11 and -9, so rounding does not decide whether a
    // lamp stands inside.
    for (double x = -4.05; x < 4.2; x += 1.1)
        for (double y = -14.05; y < -5.8; y += 1.1)
            for (double rot : {0.3, 1.9, 3.4, 5.1}) {
                Snapper* spot = Spot(x, y, rot);
                PutRealProp(spot, &sp::SpotlightTargetDistance, 1.3);
                ReshapeObj(spot);
                const double d = 1.3, a = Real(spot, &sp::SpotlightAngle);
                // The outline is a trapezoid: e is its half width at the lamp and f is what each
                // side gains out to twice the distance. With the default 30 degrees f is 2.6 *
                // tan(30) = 1.50.
                const double e = 0.05 * Real(spot, &sp::SpotlightScale), f = 2 * d * std::tan(a);
                std::vector<PointValue> cone;
                for (PointValue q : std::initializer_list<PointValue> {
                         {-e, 0}, {-e - f, -2 * d}, {e + f, -2 * d}, {e, 0}})
                    cone.push_back(MakePoint(x + q.x * std::cos(rot) - q.y * std::sin(rot),
                                             y + q.x * std::sin(rot) + q.y * std::cos(rot)));
                const int32_t expected = ConvexOverlap(square, cone) ? 1 : 0;
                EXPECT_EQ(SpotlightSelectionAreaAccept3D(spot, area, MakePoint(0, 0), 0), expected)
                    << x << " " << y << " " << rot;
                (expected ? taken : left)++;
            }
    // Both answers must turn up often; a grid that lay wholly inside or outside the area would
    // agree with a function that returns a constant.
    EXPECT_GT(taken, 20);
    EXPECT_GT(left, 20);
    DeleteGraph(area);
}

TEST_F(Lights, ThePhotographsCameraStandsWhereTheScenesSizeAsks)
{
    // The distance is 9 times the scene's height, 9 * 2.5 = 22.5, or from above 9 times its depth,
    // 9 * 2 = 18, and at least 3. The camera stands at half the scene's height plus a sixth of the
    // distance: 1.25 + 3.75 = 5.
    const struct {
        AutoCameraInputs in;
        double distance, cameraHeight, divisor, radius;
        int32_t portrait, sunBrightness;
    } cases[] = {
        // 4 x 2 m, 2.5 high, from the scene at 45 degrees.
        {{0, 0, -2.5, 4, 2, 0, 45, 1, 2, 40}, 22.5, 5.0, 1.1, 22.5, 0, 20},
        // Straight down: over the centre, as high as the distance.
        {{0, 0, -2.5, 4, 2, 0, 91, 1, 2, 40}, 18, 18, 1.0, 0, 0, 50},
        // A tiny scene keeps 3 m away.
        {{0, 0, -0.1, 0.2, 0.2, 0, 45, 1, 2, 40}, 3, 0.1 / 2 + 0.5, 1.42, 3, 0, 20},
        // Taller than its diagonal: portrait.
        {{0, 0, -3, 1, 1, 0, 45, 1, 2, 40}, 27, 1.5 + 4.5, 1.1, 27, 1, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        const AutoCameraPlan plan = PlanAutoCamera(c.in);
        EXPECT_NEAR(plan.distance, c.distance, 1e-9);
        EXPECT_NEAR(plan.cameraHeight, c.cameraHeight, 1e-9);
        EXPECT_NEAR(plan.divisor, c.divisor, 1e-12);
        EXPECT_NEAR(GetDistance(plan.cameraPos, plan.centre), c.radius, 1e-9);
        EXPECT_EQ(plan.portrait, c.portrait);
        EXPECT_EQ(plan.sunBrightness, c.sunBrightness);
        const double w = c.in.maxX - c.in.minX, d = c.in.maxY - c.in.minY;
        const double H = c.in.maxZ - c.in.minZ;
        // The angle 91 is the mark for the view straight down. The picture then shows width and
        // depth, so height and depth change places in the expected values below.
        const bool above = c.in.angle == 91;
        const double diag = std::hypot(w, above ? H : d);
        // In the first row the diagonal, 4.472, exceeds 1.41 * 2.5 = 3.525 and is the chord. Half
        // of it over the distance of 22.5 gives asin(0.0994), and the divisor 1.1 makes that
        // 0.0905 radians.
        const double chord = std::max(diag, 1.41 * (above ? d : H));
        EXPECT_NEAR(plan.cameraAngle, std::asin(chord / 2 / c.distance) / c.divisor, 1e-12);
        // With z pointing down, maxZ is the scene's foot, and -maxZ is the height of that foot.
        // Adding half the scene's height aims at its middle: 1.25 in the first row.
        EXPECT_NEAR(plan.targetHeight, H / 2 - c.in.maxZ, 1e-12);
    }
    // At 45 degrees the camera stands on the diagonal from the centre.
    const AutoCameraPlan plan = PlanAutoCamera({0, 0, -2.5, 4, 2, 0, 45, 1, 2, 40});
    // The scene's centre is (2, 1), and 22.5 * 0.7071 = 15.91 is added to both coordinates.
    EXPECT_NEAR(plan.cameraPos.x, 2 + 22.5 * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(plan.cameraPos.y, 1 + 22.5 * std::sqrt(0.5), 1e-9);
}

TEST_F(Lights, HelpLightsStandBesideTheCameraAndGoAgainWithoutATrace)
{
    Snapper* camera = PlaceCamera(0, 0, 0, 4);
    PutRealProp(camera, &sp::CameraAngle, kPi / 8);
    PutActiveCamera(camera);
    HelpLightPlan plan;
    ASSERT_TRUE(PlanHelpLights(camera, &plan));
    // The view is 2 tan(22.5) x 4 wide at the target (0, -4).
    const double w = 2 * std::tan(kPi / 8) * 4;
    // The spot stands half the view's width, 1.657, from the camera at 170 degrees: about (-1.63,
    // 0.29), to one side and slightly behind a camera that looks along -y.
    EXPECT_NEAR(plan.spotFrom[0].x, w / 2 * std::cos(170 * kDeg), 1e-9);
    EXPECT_NEAR(plan.spotFrom[0].y, w / 2 * std::sin(170 * kDeg), 1e-9);
    EXPECT_NEAR(plan.spotTo[0].x, -w / 4, 1e-9);
    EXPECT_NEAR(plan.spotTo[0].y, -4, 1e-9);
    EXPECT_NEAR(plan.spotTo[1].x, w / 4, 1e-9);
    // The spot's half angle is twice the camera's own half angle of 22.5 degrees.
    EXPECT_NEAR(plan.spotAngle, kPi / 4, 1e-12);
    // The sun's symbol is placed halfway between the camera and its target at y -4.
    EXPECT_NEAR(plan.sunPos.y, -2, 1e-9);

    // Counts the suns and spotlights in the current view. The walk starts after the list's head
    // entry, and objects that are not fully alive are skipped, so removed lights do not count.
    auto count = [] {
        int lights = 0;
        View* view = GetCurView();
        for (ViewEntry* e = view->objects->next; e; e = e->next)
            if (IsFullyAlive(e->link->obj) && (IsSun(e->link->obj) || IsSpotlight(e->link->obj)))
                lights++;
        return lights;
    };
    // Placing the camera is closed off as a step of its own and the modified flag cleared, so
    // whatever the checks further down find can come from the help lights alone.
    CommitUndoStep();
    SetDrawingModified(0);
    const size_t steps = GetUndoList().size();
    // Off: nothing placed.
    PutCameraEnvHelpLightsOn(0);
    EXPECT_EQ(AddCameraHelpLights(), 0);
    PutCameraEnvHelpLightsOn(1);
    ASSERT_EQ(AddCameraHelpLights(), 1);
    // Three objects stand for the two planned spots and the sun.
    EXPECT_EQ(count(), 3);
    RemoveAutoPhotoObjects();
    // The commit after the removal would add a step if placing or removing the lights had been
    // recorded, so the comparison with the earlier count is made after it.
    CommitUndoStep();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(GetUndoList().size(), steps) << "no undo step of the help lights";
    EXPECT_EQ(GetChangeCount(), 0) << "the drawing is not marked changed";
    // A drawing with a light of its own gets none.
    Sun(5, 5);
    EXPECT_EQ(AddCameraHelpLights(), 0);
    EXPECT_EQ(count(), 1);
}

// The dialogs on a main window, with the shipped data bases for the colour rows.
class LightDialogs : public Lights {
protected:
    // The base class comes first because the home is built inside its scratch folder. The dialogs
    // work on a copy of the shipped std tree, and the home must be in use before the package's
    // data bases are loaded.
    void SetUp() override
    {
        Lights::SetUp();
        const std::filesystem::path base = scratch_.path() / "base";
        std::filesystem::create_directories(base / "home");
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), base / "home/std"));
        ASSERT_TRUE(files_test::UseHomeIn(base, kHomeProgram));
        ZrInitControls();
        // The window is created without WS_VISIBLE and stays hidden. It is registered under the
        // main window's name so that code looking that name up finds it.
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("StdCommon", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        LoadPkgDbsOnce("StdCommon");
    }
    void TearDown() override
    {
        // A popup that the test did not open has no registered window and is not destroyed. The
        // names are taken out of the registry as well, so no later lookup returns a destroyed
        // window.
        for (const char* popup : {"Spotlight", "Sun", "CameraHeight"}) {
            if (ZrWidget w = ZrGetWidgetExact("StdCommon", popup, "Window"))
                DestroyWindow(reinterpret_cast<HWND>(w));
            ZrRemoveWidget("StdCommon", popup, "Window");
        }
        DestroyWindow(main_);
        ZrInitWidgetRegistry();
        files_test::LeaveHome();
        Lights::TearDown();
    }
    // Finds a living spotlight by its x, for use after an undo, when the old pointers no longer
    // stand for the objects in the view. Returns null if there is none there.
    static Snapper* SpotAt(double x)
    {
        View* view = GetCurView();
        for (ViewEntry* e = view->objects->next; e; e = e->next)
            if (IsFullyAlive(e->link->obj) && IsSpotlight(e->link->obj) &&
                std::fabs(e->link->obj->p.x - x) < 1e-9)
                return e->link->obj;
        return nullptr;
    }
    static ZrWidget Dlg(const char* popup, const char* name)
    {
        return ZrGetWidgetExact("StdCommon", popup, name);
    }
    // A control that does not exist gives a null handle and reads as disabled, so the dialog must
    // have been opened before this is asked.
    static bool Enabled(const char* popup, const char* name)
    {
        return IsWindowEnabled(reinterpret_cast<HWND>(Dlg(popup, name)));
    }
    // Stays null if SetUp stops at a failed assertion; TearDown still runs then, and DestroyWindow
    // merely fails on a null handle.
    HWND main_ = nullptr;
};

TEST_F(LightDialogs, TheSpotlightDialogWritesOnlyWhatDiffersToTheChosenArea)
{
    Snapper* a = Spot(0, 0);
    Snapper* b = Spot(5, 0);
    Snapper* camera = PlaceCamera(10, 0);
    ASSERT_EQ(SetSelectObj(a, nullptr), 0);
    OpenSpotlightDialog();
    ASSERT_NE(Dlg("Spotlight", "Window"), nullptr);
    EXPECT_FALSE(Enabled("Spotlight", "ApplyButton")) << "a freshly filled dialog";
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(Dlg("Spotlight", "BrightnessDropDown")), "75");

    // Untouched: nothing is written, no undo step.
    CommitUndoStep();
    // Each check of the undo list commits first, so that the count includes anything still pending
    // from the lines before it.
    const size_t steps = GetUndoList().size();
    SpotlightDialogApply(nullptr);
    CommitUndoStep();
    EXPECT_EQ(GetUndoList().size(), steps);
    // The 75 shown in the dialog comes from the default. Having no value of its own shows that
    // apply did not copy the unchanged figure onto the spotlight.
    EXPECT_FALSE(HasOwnProp(a, &sp::SpotlightBrightness));

    // Green, 500, to every spotlight: one step, the camera untouched.
    ZrSelectDropDownListBoxStr2(Dlg("Spotlight", "ColorDropDown"), "Green");
    // Choosing a named colour fills the number fields too; 140 is the green part of the (40, 140,
    // 60) expected below.
    EXPECT_EQ(ZrNumericFieldInput(Dlg("Spotlight", "GreenNF")), 140);
    ZrSelectDropDownListBoxStr2(Dlg("Spotlight", "BrightnessDropDown"), "500");
    ZrSelectDropDownListBoxStr2(Dlg("Spotlight", "AreaListDropDown"), "All");
    SpotlightDialogOK(nullptr);
    CommitUndoStep();
    EXPECT_EQ(GetUndoList().size(), steps + 1);
    for (Snapper* s : {a, b}) {
        EXPECT_EQ(GetPropOrNil(s, &sp::SpotlightBrightness), 500);
        EXPECT_EQ(GetPropOrNil(s, &sp::SpotlightColor), 5);
        // The mask compares the three colour bytes and ignores the top byte.
        EXPECT_EQ(GetRgbProp(s, &sp::SpotlightCustomRGB) & 0xFFFFFF,
                  MakeRgb(40, 140, 60) & 0xFFFFFF);
    }
    EXPECT_FALSE(HasOwnProp(camera, &sp::SpotlightBrightness));
    // The symbols show the new colour: recoloured where they are, as a new symbol would be.
    for (Snapper* s : {a, b}) {
        Graph* own = GetObjGraph(s);
        // Builds a reference symbol from the same properties with the new colour. It belongs to
        // the test and is deleted at the end of the pass, while own stays with the object.
        Graph* built =
            SpotlightGraph(static_cast<int32_t>(GetPropOrNil(s, &sp::SpotlightActive)),
                           static_cast<int32_t>(GetPropOrNil(s, &sp::SpotlightOn)),
                           Real(s, &sp::SpotlightScale), Real(s, &sp::SpotlightTargetDistance),
                           Real(s, &sp::SpotlightAngle), MakeRgb(40, 140, 60));
        ASSERT_NE(own, nullptr);
        ASSERT_EQ(own->kind, kGCollection);
        const Graph* body = static_cast<const GCollection*>(own)->first;
        const Graph* bodyBuilt = static_cast<const GCollection*>(built)->first;
        // The loop runs until both lists have ended, so a symbol with too few or too many parts
        // fails the assertion and does not end the comparison early.
        for (const Graph *g = body, *h = bodyBuilt; g || h; g = g->next, h = h->next) {
            ASSERT_TRUE(g && h) << "as many parts";
            ASSERT_EQ(g->kind, h->kind);
            if (g->kind == kGPath) {
                EXPECT_EQ(static_cast<const GPath*>(g)->fillColor & 0xFFFFFF,
                          static_cast<const GPath*>(h)->fillColor & 0xFFFFFF);
            }
        }
        EXPECT_EQ(static_cast<const GPath*>(body)->fillColor & 0xFFFFFF,
                  MakeRgb(40, 140, 60) & 0xFFFFFF);
        DeleteGraph(built);
    }
    // One undo must take back the change on both spotlights, since the dialog wrote to all of them
    // in a single step.
    Undo();
    // Undo puts copies in the objects' places.
    a = SpotAt(0), b = SpotAt(5);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (Snapper* s : {a, b}) EXPECT_EQ(GetPropOrNil(s, &sp::SpotlightBrightness), 75);
    ASSERT_EQ(SetSelectObj(a, nullptr), 0);

    // Yellow after Custom with the same values: index 0 both times, nothing changes.
    ZrSelectDropDownListBoxStr2(Dlg("Spotlight", "AreaListDropDown"), "SelectObj");
    PutStrProp(a, &sp::SpotlightColorStr, "Custom");
    PutProp(a, &sp::SpotlightColor, 0);
    PutProp(a, &sp::SpotlightCustomRGB, static_cast<intptr_t>(MakeRgb(240, 200, 40)));
    // The properties were put directly on the object, so the dialog has to be filled again; the
    // next apply compares against what it was filled with.
    FillSpotlightDialog(a);
    ZrSelectDropDownListBoxStr2(Dlg("Spotlight", "ColorDropDown"), "Yellow");
    CommitUndoStep();
    const size_t before = GetUndoList().size();
    SpotlightDialogApply(nullptr);
    CommitUndoStep();
    EXPECT_EQ(GetUndoList().size(), before);
    // The name would differ, but index and colour values do not, so the old name stays and no undo
    // step arises.
    EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(a, &sp::SpotlightColorStr)), "Custom");

    // A brightness that is no item stays unless an item is chosen.
    PutProp(a, &sp::SpotlightBrightness, 33);
    // No item matches 33, so the brightness list can't show it. Switching the light off must write
    // that change alone and leave the 33 in place.
    FillSpotlightDialog(a);
    ZrSelectCheckBoxWidget2(Dlg("Spotlight", "OnOffCheckBox"), "Off", 1);
    SpotlightDialogApply(nullptr);
    CommitUndoStep();
    EXPECT_EQ(GetPropOrNil(a, &sp::SpotlightOn), 0);
    EXPECT_EQ(GetPropOrNil(a, &sp::SpotlightBrightness), 33);

    // Reset: the defaults into the selected spotlight as one step.
    const size_t resetBefore = GetUndoList().size();
    // Restores two values that differ by now: the switch goes from 0 back to 1 and the brightness
    // from 33 to 75.
    ResetSpotlightDefaults(nullptr);
    CommitUndoStep();
    EXPECT_EQ(GetUndoList().size(), resetBefore + 1);
    EXPECT_EQ(GetPropOrNil(a, &sp::SpotlightOn), 1);
    EXPECT_EQ(GetPropOrNil(a, &sp::SpotlightBrightness), 75);
    // Not on a camera.
    ASSERT_EQ(SetSelectObj(camera, nullptr), 0);
    const size_t cameraBefore = GetUndoList().size();
    ResetSpotlightDefaults(nullptr);
    CommitUndoStep();
    EXPECT_EQ(GetUndoList().size(), cameraBefore);
    EXPECT_FALSE(HasOwnProp(camera, &sp::SpotlightHeight));
}

TEST_F(LightDialogs, TheHeightRangeButtonMovesTheSpotlightsFieldsAndSliders)
{
    // The range is saved with the preferences.
    std::filesystem::create_directories(GetUserDataDir());
    Snapper* spot = Spot(0, 0);
    // Both heights, 4.5 and 1.2, lie inside each range tried below, so no field has to clip its
    // value.
    PutRealProp(spot, &sp::SpotlightHeight, 4.5);
    PutRealProp(spot, &sp::SpotlightTargetHeight, 1.2);
    Snapper* camera = PlaceCamera(6, 0);
    ASSERT_EQ(SetSelectObj(spot, nullptr), 0);
    OpenSpotlightDialog();
    ASSERT_TRUE(Enabled("Spotlight", "HeightLimitBTN"));
    // Switched off, the height box and its button are greyed with the rest.
    ZrSelectCheckBoxWidget2(Dlg("Spotlight", "OnOffCheckBox"), "Off", 1);
    EXPECT_FALSE(Enabled("Spotlight", "HeightLimitBTN"));
    ZrSelectCheckBoxWidget2(Dlg("Spotlight", "OnOffCheckBox"), "On", 1);
    ASSERT_TRUE(Enabled("Spotlight", "HeightLimitBTN"));
    ZrButtonCommand(Dlg("Spotlight", "HeightLimitBTN"));
    ZrWidget range = Dlg("CameraHeight", "Window");
    ASSERT_NE(range, nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(range));
    EXPECT_NEAR(ZrDistFieldInput(Dlg("CameraHeight", "CameraMaxDF")), GetMaxHeight3D(), 1e-9);
    EXPECT_NEAR(ZrDistFieldInput(Dlg("CameraHeight", "CameraMinDF")), GetMinHeight3D(), 1e-9);
    const struct {
        double max, min;
    } ranges[] = {{8, 0}, {10, 1}, {6, -2}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.max << " " << r.min);
        ZrSetDistFieldInput(Dlg("CameraHeight", "CameraMaxDF"), r.max);
        ZrSetDistFieldInput(Dlg("CameraHeight", "CameraMinDF"), r.min);
        ASSERT_EQ(ExecuteCameraHeight(), 1);
        // The slider positions on the new scale.
        const int lamp = static_cast<int>((4.5 - r.min) * 100 / (r.max - r.min));
        const int target = static_cast<int>((1.2 - r.min) * 100 / (r.max - r.min));
        EXPECT_EQ(ZrSliderWidgetValue(Dlg("Spotlight", "SpotlightHeight")), lamp);
        EXPECT_EQ(ZrSliderWidgetValue(Dlg("Spotlight", "TargetHeight")), target);
        for (const char* field : {"SpotlightHeightDF", "TargetHeightDF"}) {
            const TextFieldInfo* info = ZrGetTextFieldInfo(Dlg("Spotlight", field));
            ASSERT_NE(info, nullptr);
            // The fields keep their limits as whole thousandths, so a maximum of 8 is 8000 and a
            // minimum of -2 is -2000.
            EXPECT_EQ(info->maximum, static_cast<int32_t>(std::lround(r.max * 1000))) << field;
            EXPECT_EQ(info->minimum, static_cast<int32_t>(std::lround(r.min * 1000))) << field;
        }
        // The spotlight itself keeps its heights.
        EXPECT_DOUBLE_EQ(Real(spot, &sp::SpotlightHeight), 4.5);
    }
    // Something else selected: the spotlight dialog goes.
    ASSERT_TRUE(ZrIsPopupVisible(Dlg("Spotlight", "Window")));
    // Selecting the camera does not bring up the spotlight dialog's end by itself in this test; it
    // is checked after the range is confirmed, which must still store the new maximum of 12.
    ASSERT_EQ(SetSelectObj(camera, nullptr), 0);
    ZrSetDistFieldInput(Dlg("CameraHeight", "CameraMaxDF"), 12);
    ZrSetDistFieldInput(Dlg("CameraHeight", "CameraMinDF"), 0);
    ASSERT_EQ(ExecuteCameraHeight(), 1);
    EXPECT_FALSE(ZrIsPopupVisible(Dlg("Spotlight", "Window")));
    EXPECT_NEAR(GetMaxHeight3D(), 12, 1e-9);
}

TEST_F(LightDialogs, TheSunDialogKeepsAnAngleTheSliderDidNotMove)
{
    Snapper* sun = Sun(0, 0);
    PutRealProp(sun, &sp::SunAngle, 37.6 * kDeg);
    ASSERT_EQ(SetSelectObj(sun, nullptr), 0);
    OpenSunDialog();
    ASSERT_NE(Dlg("Sun", "Window"), nullptr);
    // The slider holds whole degrees and shows 37.6 as 38. Writing the slider's figure back on OK
    // would turn the sun by 0.4 degrees, hence the exact comparison after it.
    EXPECT_EQ(ZrSliderWidgetValue(Dlg("Sun", "SunAngle")), 38);
    SunDialogOK(nullptr);
    CommitUndoStep();
    EXPECT_DOUBLE_EQ(Real(sun, &sp::SunAngle), 37.6 * kDeg);

    // Dusk and White: the sun's own figures.
    ZrSelectDropDownListBoxStr2(Dlg("Sun", "BrightnessDropDown"), "Dusk");
    ZrSelectDropDownListBoxStr2(Dlg("Sun", "ColorDropDown"), "White");
    SunDialogOK(nullptr);
    CommitUndoStep();
    EXPECT_EQ(GetPropOrNil(sun, &sp::SunBrightnessVal), 100);
    EXPECT_EQ(GetPropOrNil(sun, &sp::SunColor), 24);
    const std::vector<KitObject*> lights = LightsOf(sun);
    ASSERT_EQ(lights.size(), 1u);
    // Dusk stands for 100, and 100 / 200 is 0.5: the dialog's choice has reached the light handed
    // to the kernel.
    EXPECT_NEAR(Float(lights[0], "intensity"), 0.5, 1e-6);

    // With a spotlight selected the Sun dialog is disabled but for Cancel.
    Snapper* spot = Spot(4, 4);
    // The change of selection alone has to update the dialog's controls; nothing is called on the
    // Sun dialog in between.
    ASSERT_EQ(SetSelectObj(spot, nullptr), 0);
    EXPECT_FALSE(Enabled("Sun", "OKButton"));
    EXPECT_TRUE(Enabled("Sun", "CancelButton"));
}

}  // namespace
