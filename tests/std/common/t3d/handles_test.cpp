// The camera's handles dragged through their slots: the target no nearer than 0.35 m, the back
// handle keeping the picture's width and stopping 1 cm before the target, the opening between
// 0.5 and 85 degrees (pointing behind gives 0.5), the clipping planes 0.2 and 0.5 m out at least
// and 0.3 m apart, the area's extents 0.5 m at least and its turn snapping to straight within 2
// degrees; the selection area kept in place in the plan while the target moves; with Ctrl held
// the heights in whole centimetres within the height range, a pair stopping with its difference
// kept; the handles' size; the clipping handles drawn on their planes.
#include <cmath>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "std/common/t3d/camera/snap/class.h"
#include "std/common/t3d/camera/symbol.h"
#include "tests/std/common/t3d/t3dfixture.h"

namespace {

using namespace t3dtest;

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

class CameraHandles : public Std3DTest { };

TEST_F(CameraHandles, TheTargetComesNoNearerThanThirtyFiveCentimetres)
{
    const struct {
        PointValue pointer;
        double distance, rot;
    } cases[] = {
        {{0, -0.2}, 0.35, 0}, {{0, -0.35}, 0.35, 0},     {{0, -3}, 3, 0},
        {{3, 0}, 3, kPi / 2}, {{0.1, 0}, 0.35, kPi / 2}, {{-2, 2}, std::sqrt(8.0), 5 * kPi / 4},
    };
    for (const auto& c : cases) {
        Snapper* camera = PlaceCamera(0, 0, 0, 2);
        Drag(camera, &sz::CameraDirection, {c.pointer});
        EXPECT_NEAR(Real(camera, &sp::CameraTargetDistance), c.distance, 1e-12) << c.pointer.x;
        EXPECT_NEAR(std::remainder(camera->rot - c.rot, 2 * kPi), 0, 1e-12) << c.pointer.x;
        EXPECT_NEAR(camera->p.x, 0, 1e-12);
        EXPECT_NEAR(camera->p.y, 0, 1e-12);
        RemoveFromAllViews(camera);
    }
}

TEST_F(CameraHandles, TheMoveHandleKeepsTheCameraLookingAtItsTarget)
{
    Snapper* camera = PlaceCamera(0, 0, 0, 2);  // target (0, -2)
    Drag(camera, &sz::CameraMove, {{1, 1}, {3, -2}});
    EXPECT_NEAR(camera->p.x, 3, 1e-12);
    EXPECT_NEAR(camera->p.y, -2, 1e-12);
    EXPECT_NEAR(Real(camera, &sp::CameraTargetDistance), 3, 1e-12);
    const PointValue target = GetSnapGlobalPos(camera, &sz::CameraDirection);
    EXPECT_NEAR(target.x, 0, 1e-12);
    EXPECT_NEAR(target.y, -2, 1e-12);
}

TEST_F(CameraHandles, TheBackHandleKeepsThePicturesWidthAndStopsBeforeTheTarget)
{
    const struct {
        PointValue pointer;
        double distance;
    } cases[] = {
        {{0, 2}, 3.15}, {{0, 0.85}, 2}, {{0, -1.5}, 0.01}, {{0, -2}, 0.01}, {{4, -2}, 3.15}};
    for (const auto& c : cases) {
        Snapper* camera = PlaceCamera(0, 0, 0, 2);  // target (0, -2), scale 10
        const double a0 = Real(camera, &sp::CameraAngle);
        const double width = std::tan(a0) * 2 + 0.175;  // the view's half width at the target
        Drag(camera, &sz::CameraBackMove, {c.pointer});
        const double d = Real(camera, &sp::CameraTargetDistance);
        const double a = Real(camera, &sp::CameraAngle);
        EXPECT_NEAR(d, c.distance, 1e-12) << c.pointer.x << " " << c.pointer.y;
        EXPECT_NEAR(std::tan(a) * d, width, 1e-9);
        const PointValue target = GetSnapGlobalPos(camera, &sz::CameraDirection);
        EXPECT_NEAR(target.x, 0, 1e-9);
        EXPECT_NEAR(target.y, -2, 1e-9);
        RemoveFromAllViews(camera);
    }
}

TEST_F(CameraHandles, TheOpeningStaysBetweenHalfADegreeAndEightyFiveDegrees)
{
    const struct {
        double pointed, half;  // degrees from the view direction, outwards
    } cases[] = {{30, 30},  {0.2, 0.5}, {0.5, 0.5}, {84, 84},   {89, 85}, {180, 85},
                 {264, 85}, {266, 0.5}, {300, 0.5}, {359, 0.5}, {10, 10}};
    for (bool right : {true, false}) {
        for (const auto& c : cases) {
            Snapper* camera = PlaceCamera(0, 0, 0, 2);
            // The lens corner and a pointer one metre out in the direction; the view direction
            // is 270 degrees, the right corner's outward turn counterclockwise.
            const double cornerX = right ? 0.175 : -0.175;
            const double direction = (270 + (right ? c.pointed : -c.pointed)) * kDeg;
            const PointValue pointer =
                MakePoint(cornerX + std::cos(direction), std::sin(direction));
            Drag(camera, right ? &sz::CameraAngleRight : &sz::CameraAngleLeft, {pointer});
            EXPECT_NEAR(Real(camera, &sp::CameraAngle), c.half * kDeg, 1e-9)
                << (right ? "right " : "left ") << c.pointed;
            RemoveFromAllViews(camera);
        }
    }
}

TEST_F(CameraHandles, TheClippingPlanesKeepTheirLeastDistancesAndThirtyCentimetresApart)
{
    const struct {
        bool nearPlane;
        double at, nearClip, farClip;  // from near 0.5, far 1.5
    } cases[] = {
        {true, 0.1, 0.2, 1.5},  {true, 1.0, 1.0, 1.5},  {true, 1.4, 1.4, 1.7},
        {true, 3.0, 3.0, 3.3},  {false, 0.3, 0.2, 0.5}, {false, 0.7, 0.4, 0.7},
        {false, 2.5, 0.5, 2.5}, {false, 0.9, 0.5, 0.9},
    };
    for (const auto& c : cases) {
        Snapper* camera = PlaceCamera(0, 0, 0, 2);
        PutProp(camera, &sp::CameraDoVolumeClipping, 1);
        UpdateCameraHandles(camera);
        Drag(camera, c.nearPlane ? &sz::CameraNearClipping : &sz::CameraFarClipping,
             {MakePoint(0, -c.at)});
        EXPECT_NEAR(Real(camera, &sp::CameraNearClipping), c.nearClip, 1e-12) << c.at;
        EXPECT_NEAR(Real(camera, &sp::CameraFarClipping), c.farClip, 1e-12) << c.at;
        RemoveFromAllViews(camera);
    }
}

TEST_F(CameraHandles, TheAreaKeepsHalfAMetreOnEachSideAndSnapsStraightWithinTwoDegrees)
{
    const struct {
        zname* handle;
        EnumSym extent;
        PointValue pointer;  // the target is at (0, -2)
        double value;
    } sides[] = {
        {&sz::CameraSAUp, &sp::CameraSAUp, {0, -5}, 3},
        {&sz::CameraSAUp, &sp::CameraSAUp, {0, -2.2}, 0.5},
        {&sz::CameraSADown, &sp::CameraSADown, {0, -1}, 1},
        {&sz::CameraSALeft, &sp::CameraSALeft, {-0.1, -2}, 0.5},
        {&sz::CameraSARight, &sp::CameraSARight, {2.5, -2}, 2.5},
    };
    for (const auto& c : sides) {
        Snapper* camera = PlaceCamera(0, 0, 0, 2);
        PutProp(camera, &sp::CameraDoSelectionArea, 1);
        UpdateCameraHandles(camera);
        Drag(camera, c.handle, {c.pointer});
        EXPECT_NEAR(Real(camera, c.extent), c.value, 1e-12) << c.pointer.x << " " << c.pointer.y;
        RemoveFromAllViews(camera);
    }
    // The right-up corner lies 45 degrees below the target's right (2 right, 2 up); turned by
    // the pointer's angle away from there.
    const struct {
        double turn, rot;
    } corners[] = {{1.5, 0}, {2.5, 2.5}, {-1.5, 0}, {-2.5, 357.5}, {30, 30}, {0, 0}};
    for (const auto& c : corners) {
        Snapper* camera = PlaceCamera(0, 0, 0, 2);
        PutProp(camera, &sp::CameraDoSelectionArea, 1);
        UpdateCameraHandles(camera);
        const double g = (-45 + c.turn) * kDeg;
        Drag(camera, &sz::CameraSARotRightUp, {MakePoint(3 * std::cos(g), -2 + 3 * std::sin(g))});
        EXPECT_NEAR(Real(camera, &sp::CameraSARot), c.rot * kDeg, 1e-9) << c.turn;
        RemoveFromAllViews(camera);
    }
}

// The area's corners in the plan.
std::set<std::pair<long, long>> Corners(Snapper* camera)
{
    std::set<std::pair<long, long>> corners;
    for (zname* name : {&sz::CameraSARotLeftDown, &sz::CameraSARotRightDown, &sz::CameraSARotLeftUp,
                        &sz::CameraSARotRightUp}) {
        const PointValue p = GetSnapGlobalPos(camera, name);
        corners.insert({std::lround(p.x * 1e6), std::lround(p.y * 1e6)});
    }
    return corners;
}

TEST_F(CameraHandles, TheSelectionAreaStaysWhereItIsInThePlanWhileTheTargetMoves)
{
    const PointValue targets[] = {{1, -2}, {0.5, -3}, {-0.8, -1.5}, {0, -2.5}};
    for (PointValue target : targets) {
        Snapper* camera = PlaceCamera(0, 0, 0, 2);
        PutProp(camera, &sp::CameraDoSelectionArea, 1);
        UpdateCameraHandles(camera);
        // A handle that has been used: no longer in its first state.
        SetSnapState(FindSnap(camera, &sz::CameraDirection), 2);
        const auto before = Corners(camera);
        Drag(camera, &sz::CameraDirection, {target});
        const PointValue now = GetSnapGlobalPos(camera, &sz::CameraDirection);
        EXPECT_NEAR(now.x, target.x, 1e-9);
        EXPECT_NEAR(now.y, target.y, 1e-9);
        EXPECT_EQ(Corners(camera), before) << target.x << " " << target.y;
        RemoveFromAllViews(camera);
    }
}

TEST_F(CameraHandles, ANewTargetHandleTakesTheAreaAlong)
{
    Snapper* camera = PlaceCamera(0, 0, 0, 2);
    PutProp(camera, &sp::CameraDoSelectionArea, 1);
    UpdateCameraHandles(camera);
    Snap* handle = FindSnap(camera, &sz::CameraDirection);
    ASSERT_TRUE(IsSnapNew(handle));
    PutPointProp(camera, &sp::CameraTargetPosSave, 0, -2);
    PutRealProp(camera, &sp::CameraSAUpSave, 2);
    EXPECT_EQ(KeepSelectionAreaFixed(camera, 0, 3, handle), 0);
    EXPECT_EQ(Real(camera, &sp::CameraSAUp), 2);
    // Dragged, the area keeps its size about the target.
    Drag(camera, &sz::CameraDirection, {MakePoint(0, -3)});
    for (EnumSym extent :
         {&sp::CameraSAUp, &sp::CameraSADown, &sp::CameraSALeft, &sp::CameraSARight})
        EXPECT_EQ(Real(camera, extent), 2);
    // Moved once more by a used handle, the near edge stays: up grows by what down loses.
    SetSnapState(handle, 2);
    Drag(camera, &sz::CameraDirection, {MakePoint(0, -3.5)});
    EXPECT_NEAR(Real(camera, &sp::CameraSAUp), 1.5, 1e-9);
    EXPECT_NEAR(Real(camera, &sp::CameraSADown), 2.5, 1e-9);
}

class CameraHeights : public CameraHandles {
protected:
    // The height change a Ctrl drag of dy metres upwards on the screen gives (the plan's y grows
    // downwards on the screen).
    static double Delta(double dy)
    {
        const double pixels = ModelToScreenDist(GetCurView(), dy);
        const double q = std::clamp(3.5 * pixels / std::max(ZrScreenHeight(), 1), -1.0, 1.0);
        return q * GetHeight3DRange();
    }
    static bool WholeCentimetres(double h)
    {
        return std::fabs(h * 100 - std::round(h * 100)) < 1e-7;
    }
};

TEST_F(CameraHeights, CtrlOnTheMoveHandleChangesTheEyeHeightInWholeCentimetres)
{
    for (double dy : {0.01, 0.05, -0.03, 0.2, 50.0, -50.0}) {
        Snapper* camera = PlaceCamera(0, 0, 0, 2);
        PutRealProp(camera, &sp::CameraHeight, 1.8);
        PutRealProp(camera, &sp::CameraTargetHeight, 0.8);
        HoldKeys({VK_CONTROL});
        Drag(camera, &sz::CameraMove, {MakePoint(0, -dy)});
        HoldKeys({});
        const double h = Real(camera, &sp::CameraHeight);
        const double expected =
            std::trunc((std::clamp(1.8 + Delta(dy), 0.0, 17.0)) * 100 + 1e-7) / 100;
        EXPECT_NEAR(h, expected, 1e-9) << dy;
        EXPECT_TRUE(WholeCentimetres(h)) << h;
        EXPECT_GE(h, 0);
        EXPECT_LE(h, 17);
        EXPECT_EQ(Real(camera, &sp::CameraTargetHeight), 0.8);
        // The camera stays where it was.
        EXPECT_EQ(camera->p.x, 0);
        EXPECT_EQ(camera->p.y, 0);
        RemoveFromAllViews(camera);
    }
}

TEST_F(CameraHeights, CtrlOnTheTargetChangesTheTargetHeight)
{
    Snapper* camera = PlaceCamera(0, 0, 0, 2);
    PutRealProp(camera, &sp::CameraHeight, 1.8);
    PutRealProp(camera, &sp::CameraTargetHeight, 0.8);
    HoldKeys({VK_CONTROL});
    Drag(camera, &sz::CameraDirection, {MakePoint(0, -2 - 50)});
    EXPECT_EQ(Real(camera, &sp::CameraTargetHeight), 17);
    EXPECT_EQ(Real(camera, &sp::CameraHeight), 1.8);
    EXPECT_EQ(Real(camera, &sp::CameraTargetDistance), 2);
}

TEST_F(CameraHeights, CtrlOnTheBackHandleMovesBothAndStopsAtTheRangeWithTheirDifference)
{
    const struct {
        double height, targetHeight, dy;
        double eye, target;
    } cases[] = {
        {1.8, 0.8, 50, 17, 16},  {1.8, 0.8, -50, 1.0, 0},  {0.8, 1.8, 50, 16, 17},
        {0.8, 1.8, -50, 0, 1.0}, {16.5, 2.0, 50, 17, 2.5}, {3.0, 3.0, -50, 0, 0},
    };
    for (const auto& c : cases) {
        Snapper* camera = PlaceCamera(0, 0, 0, 2);
        PutRealProp(camera, &sp::CameraHeight, c.height);
        PutRealProp(camera, &sp::CameraTargetHeight, c.targetHeight);
        HoldKeys({VK_CONTROL});
        Drag(camera, &sz::CameraBackMove, {MakePoint(0, 0.85 - c.dy)});
        HoldKeys({});
        EXPECT_NEAR(Real(camera, &sp::CameraHeight), c.eye, 1e-9) << c.height << " " << c.dy;
        EXPECT_NEAR(Real(camera, &sp::CameraTargetHeight), c.target, 1e-9)
            << c.height << " " << c.dy;
        RemoveFromAllViews(camera);
    }
    // A small drag moves the pair by the same whole centimetres.
    Snapper* camera = PlaceCamera(0, 0, 0, 2);
    PutRealProp(camera, &sp::CameraHeight, 1.8);
    PutRealProp(camera, &sp::CameraTargetHeight, 0.8);
    HoldKeys({VK_CONTROL});
    Drag(camera, &sz::CameraBackMove, {MakePoint(0, 0.85 - 0.05)});
    const double eye = Real(camera, &sp::CameraHeight),
                 target = Real(camera, &sp::CameraTargetHeight);
    EXPECT_TRUE(WholeCentimetres(eye));
    EXPECT_TRUE(WholeCentimetres(target));
    EXPECT_NEAR(eye - target, 1.0, 1e-9);
    EXPECT_GT(eye, 1.8);
}

TEST_F(CameraHeights, WithoutCtrlTheHeightsStay)
{
    Snapper* camera = PlaceCamera(0, 0, 0, 2);
    PutRealProp(camera, &sp::CameraHeight, 1.8);
    PutRealProp(camera, &sp::CameraTargetHeight, 0.8);
    Drag(camera, &sz::CameraMove, {MakePoint(0, 1)});
    EXPECT_EQ(Real(camera, &sp::CameraHeight), 1.8);
    EXPECT_EQ(Real(camera, &sp::CameraTargetHeight), 0.8);
    EXPECT_NEAR(camera->p.y, 1, 1e-12);
}

TEST_F(CameraHandles, HandlesKeepTheirSizeOnTheScreenAtEveryScale)
{
    Snapper* camera = PlaceCamera(0, 0, 0, 2);
    Snap* handle = FindSnap(camera, &sz::CameraMove);
    View* view = GetCurView();
    SetViewScale(view, 50, 0);
    const double at50 = CameraSnapSize(handle);
    for (double scale : {20.0, 100.0, 200.0}) {
        SetViewScale(view, scale, 0);
        EXPECT_NEAR(CameraSnapSize(handle), at50 * scale / 50, 1e-12) << scale;
        // The slot is the same rule.
        auto slot = reinterpret_cast<double (*)(Snap*)>(
            SnapClassSlots(handle->snapClass)[kSnapHandleScale]);
        EXPECT_EQ(slot(handle), CameraSnapSize(handle));
    }
}

// The square a handle is drawn and picked with, where the plan shows it: its box's centre and
// width.
std::pair<PointValue, double> DrawnSquare(Snap* snap, int32_t state)
{
    auto slot = reinterpret_cast<Graph* (*)(Snap*, int32_t)>(
        SnapClassSlots(snap->snapClass)[kSnapHandleGraph]);
    const FloatPoint drawn = snap->drawP;
    const PointValue d = MakePointFromFloats(drawn);
    const PointValue at = TransformObjFPos(snap->obj, float(d.x), float(d.y));
    const RectValue box =
        GetGraphBoundsAt(slot(snap, state), MakePoint(0, 0), at, snap->obj->rot + snap->drawRot, 1);
    return {MakePoint(box.x + box.width / 2, box.y + box.height / 2), box.width};
}

TEST_F(CameraHandles, TheClippingHandlesAreDrawnOnTheirPlanes)
{
    View* view = GetCurView();
    for (double scale : {50.0, 200.0})
        for (double rot : {0.0, 0.7, 2.0, 4.4}) {
            SetViewScale(view, scale, 0);
            Snapper* camera = PlaceCamera(1.2, -0.7, rot, 2);
            PutProp(camera, &sp::CameraDoVolumeClipping, 1);
            PutRealProp(camera, &sp::CameraNearClipping, 0.6);
            PutRealProp(camera, &sp::CameraFarClipping, 1.4);
            ReshapeCamera(camera);
            UpdateCameraHandles(camera);
            const double side = kSnapHandleSize * CameraSnapSize(FindSnap(camera, &sz::CameraMove));
            for (auto [name, distance] : {std::pair {&sz::CameraNearClipping, 0.6},
                                          std::pair {&sz::CameraFarClipping, 1.4}}) {
                // On the camera's axis at the plane's distance, switched on (1) or off (3).
                const PointValue plane =
                    MakePoint(1.2 + distance * std::sin(rot), -0.7 - distance * std::cos(rot));
                const PointValue reported = GetSnapGlobalPos(camera, name);
                EXPECT_NEAR(reported.x, plane.x, 1e-9);
                EXPECT_NEAR(reported.y, plane.y, 1e-9);
                for (int32_t state : {1, 3}) {
                    const auto [centre, width] = DrawnSquare(FindSnap(camera, name), state);
                    EXPECT_NEAR(centre.x, plane.x, 1e-6) << scale << " " << rot << " " << state;
                    EXPECT_NEAR(centre.y, plane.y, 1e-6) << scale << " " << rot << " " << state;
                    EXPECT_GE(width, side - 1e-9);
                    EXPECT_LE(width, side * std::sqrt(2.0) + 1e-9);
                }
            }
            // The other handles keep the shared square, behind their point.
            const auto [moved, width] = DrawnSquare(FindSnap(camera, &sz::CameraMove), 1);
            EXPECT_NEAR(GetDistance(moved, camera->p), side / 2, 1e-6) << width;
            RemoveFromAllViews(camera);
        }
}

TEST_F(CameraHandles, ADragOfTheTargetAndAnotherWithCtrlAreUndoneStepByStep)
{
    Snapper* camera = PlaceCamera(0, 0, 0, 2);
    PutRealProp(camera, &sp::CameraHeight, 1.8);
    PutRealProp(camera, &sp::CameraTargetHeight, 0.8);
    auto press = [&](zname& name) {
        CameraHandlePress(FindSnap(camera, &name), GetSnapGlobalPos(camera, &name));
    };
    BeginUndoStep();
    press(sz::CameraDirection);
    Drag(camera, &sz::CameraDirection, {MakePoint(0, -2.5), MakePoint(0, -0.2)});
    EndUndoStep();
    CommitUndoStep();  // as the update step that ends the drag's command
    EXPECT_EQ(Real(camera, &sp::CameraTargetDistance), 0.35);
    BeginUndoStep();
    press(sz::CameraBackMove);
    HoldKeys({VK_CONTROL});
    Drag(camera, &sz::CameraBackMove, {MakePoint(0, 0.085 * 10 - 1)});
    HoldKeys({});
    EndUndoStep();
    CommitUndoStep();  // as the update step that ends the drag's command
    EXPECT_GT(Real(camera, &sp::CameraHeight), 1.8);
    ASSERT_TRUE(HasUndo());
    // Undo puts the camera back as it was recorded: found anew in the view.
    auto cameraNow = [] {
        for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
            if (IsCamera(e->link->obj) && IsFullyAlive(e->link->obj)) return e->link->obj;
        return static_cast<Snapper*>(nullptr);
    };
    Undo();
    camera = cameraNow();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(Real(camera, &sp::CameraHeight), 1.8);
    EXPECT_EQ(Real(camera, &sp::CameraTargetHeight), 0.8);
    EXPECT_EQ(Real(camera, &sp::CameraTargetDistance), 0.35);
    Undo();
    camera = cameraNow();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(Real(camera, &sp::CameraTargetDistance), 2);
    // No drag leaves its saved values behind.
    for (EnumSym saved : {&sp::CameraTargetPosSave, &sp::CameraHeightSave,
                          &sp::CameraTargetHeightSave, &sp::CameraViewWidthSave})
        EXPECT_FALSE(HasProp(camera, saved));
}

}  // namespace
