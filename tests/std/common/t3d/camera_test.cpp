// Cameras: the view a camera hands the 3D kernel (eye, target, half angle, clipping divided by
// the pitch, switched-off planes, building levels, a target distance of 0), the symbol (lens,
// body, target marker, angle handles, clipping lines) and the status line.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/t3d/render3d.h"
#include "std/common/t3d/camera/symbol.h"
#include "tests/std/common/t3d/t3dfixture.h"

namespace {

using namespace t3dtest;

// Places cameras, sets their properties and checks what reaches the 3D kernel, the plan symbol and
// the status line. The view tests write the properties first, then call CameraChanged, and read
// the result back through Handed; the kernel holds one view that names no camera, so a reading
// belongs to the camera changed last. CameraLevels builds on the same fixture and adds building
// levels around the camera. The symbol tests either build a graph straight from a CameraLook,
// which they must delete themselves, or read the handles of a placed camera. The status tests need
// the text tables loaded before a message is composed.
constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

struct View3D {
    double eye[3], target[3], halfAngle, nearDist, farDist;
};
View3D Handed()
{
    View3D v {};
    GetCamera3D(v.eye, v.target, &v.halfAngle);
    GetClipDistances3D(&v.nearDist, &v.farDist);
    return v;
}

class CameraView : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        // Overwrites what an earlier test left in the kernel. Half angle 0 and distances of -1 are
        // values the tests never expect, so a CameraChanged that failed to write would show up in
        // a test's first case instead of passing on old numbers.
        PutCamera3D(0, 0, 0, 0, 0, 0, 0);
        PutClipDistances3D(-1, -1);
    }
};

TEST_F(CameraView, TheEyeTargetAndAngleGoToTheKernelWithHeightsNegated)
{
    // tx and ty follow from x + distance * sin(rot) and y - distance * cos(rot), because a camera
    // with rot 0 looks towards negative y. The second row, at (1, 2) turned a quarter with
    // distance 3, gives 1 + 3 = 4 and 2 - 0 = 2. The four turns are quarter steps, so a swapped
    // sine or a wrong sign moves the target visibly.
    const struct {
        double x, y, rot, distance, height, targetHeight, angle;
        double tx, ty;
    } cases[] = {
        {1, 2, 0, 2, 1.8, 0.8, 0.35, 1, 0},
        {1, 2, kPi / 2, 3, 1.6, 1.6, 0.2, 4, 2},
        {-4, 0.5, kPi, 1.5, 2.5, 0.2, 0.7, -4, 2},
        {0, 0, 3 * kPi / 2, 0.4, 0.3, 1.2, 0.01, -0.4, 0},
    };
    for (const auto& c : cases) {
        Snapper* camera = PlaceCamera(c.x, c.y, c.rot, c.distance);
        PutRealProp(camera, &sp::CameraHeight, c.height);
        PutRealProp(camera, &sp::CameraTargetHeight, c.targetHeight);
        PutRealProp(camera, &sp::CameraAngle, c.angle);
        CameraChanged(camera);
        const View3D v = Handed();
        EXPECT_NEAR(v.eye[0], c.x, 1e-12);
        EXPECT_NEAR(v.eye[1], c.y, 1e-12);
        EXPECT_NEAR(v.eye[2], -c.height, 1e-12);
        EXPECT_NEAR(v.target[0], c.tx, 1e-12) << c.rot;
        EXPECT_NEAR(v.target[1], c.ty, 1e-12) << c.rot;
        EXPECT_NEAR(v.target[2], -c.targetHeight, 1e-12);
        // Compared exactly, unlike the coordinates: the angle passes through without arithmetic,
        // while the target comes from sines and cosines that round.
        EXPECT_EQ(v.halfAngle, c.angle);
        // Without volume clipping the kit's own distances.
        EXPECT_EQ(v.nearDist, 0);
        EXPECT_EQ(v.farDist, 0);
    }
}

TEST_F(CameraView, ClippingDistancesAreAlongTheLineOfSightAndAPlaneSwitchedOffGivesNone)
{
    // The clipping properties are measured level, on the plan, and the kernel wants them along the
    // tilted line of sight. First row: hypot(2, -1) / 2 is about 1.118, so 0.5 becomes 0.559 and
    // 1.5 becomes 1.677. In the third row the slope is the square root of 2 and 0.8 becomes about
    // 1.131. On level rows the slope is 1 and the distances stay as they are.
    const struct {
        double height, targetHeight, distance, nearClip, farClip;
        bool nearOff, farOff;
    } cases[] = {
        {1.8, 0.8, 2, 0.5, 1.5, false, false},  // looking down: 1 in 2
        {1.0, 1.0, 2, 0.5, 1.5, false, false},  // level
        {0.5, 3.5, 3, 0.8, 4.0, false, false},  // looking up 45 degrees
        {1.8, 0.8, 2, 0.5, 1.5, true, false},
        {1.8, 0.8, 2, 0.5, 1.5, false, true},
        {1.8, 0.8, 2, 0.5, 1.5, true, true},
        {1.6, 1.6, 0.002, 0.5, 1.5, false, false},  // just above the least distance
    };
    for (const auto& c : cases) {
        Snapper* camera = PlaceCamera(0, 0, 0, c.distance);
        PutRealProp(camera, &sp::CameraHeight, c.height);
        PutRealProp(camera, &sp::CameraTargetHeight, c.targetHeight);
        PutRealProp(camera, &sp::CameraNearClipping, c.nearClip);
        PutRealProp(camera, &sp::CameraFarClipping, c.farClip);
        PutProp(camera, &sp::CameraDoVolumeClipping, 1);
        // A plane is switched off by the state of its handle, not by its property: nearClip stays
        // set, yet the kernel must receive 0. The rows cover each plane off alone and both
        // together, so one plane's state cannot leak into the other's distance unnoticed.
        if (c.nearOff) PutSnapState3(FindSnap(camera, &sz::CameraNearClipping));
        if (c.farOff) PutSnapState3(FindSnap(camera, &sz::CameraFarClipping));
        CameraChanged(camera);
        // Sight length over plan length. It divides by the distance, so a row with distance 0 does
        // not belong in this table; the next test covers that case.
        const double slope = std::hypot(c.distance, c.targetHeight - c.height) / c.distance;
        const View3D v = Handed();
        EXPECT_NEAR(v.nearDist, c.nearOff ? 0 : c.nearClip * slope, 1e-12) << c.height;
        EXPECT_NEAR(v.farDist, c.farOff ? 0 : c.farClip * slope, 1e-12) << c.height;
    }
}

TEST_F(CameraView, ATargetDistanceOfNothingNeverGivesTheKernelAnImpossibleView)
{
    // mended marks the rows where eye and target coincide and there is no direction to look in.
    // The target is then pushed 1 mm ahead along the camera's turn: from (3, 4) to (3, 3.999) at
    // rot 0 and to (3.001, 4) at a quarter turn. Where the heights differ, the sight line is
    // vertical but valid, and the target must stay straight below or above the eye.
    const struct {
        double height, targetHeight, rot;
        bool mended;
    } cases[] = {
        {1.6, 1.6, 0, true},  // the eye on its target: 1 mm ahead
        {1.6, 1.6, kPi / 2, true},
        {1.6, 1.6 + 5e-11, 0, true},  // within the margin it is the same point
        {8, 0, 0, false},             // straight down: the automatic top view
        {0.2, 1.2, kPi, false},
    };
    for (const auto& c : cases) {
        // Both modes matter because the slope used for clipping divides by the target distance,
        // here 0, which would yield infinity or not-a-number if it were carried out.
        for (bool clipping : {false, true}) {
            Snapper* camera = PlaceCamera(3, 4, c.rot, 0);
            PutRealProp(camera, &sp::CameraHeight, c.height);
            PutRealProp(camera, &sp::CameraTargetHeight, c.targetHeight);
            if (clipping) PutProp(camera, &sp::CameraDoVolumeClipping, 1);
            CameraChanged(camera);
            const View3D v = Handed();
            for (double value : {v.eye[0], v.eye[1], v.eye[2], v.target[0], v.target[1],
                                 v.target[2], v.halfAngle, v.nearDist, v.farDist})
                EXPECT_TRUE(std::isfinite(value));
            EXPECT_NEAR(v.target[0], 3 + (c.mended ? 0.001 * std::sin(c.rot) : 0), 1e-12);
            EXPECT_NEAR(v.target[1], 4 - (c.mended ? 0.001 * std::cos(c.rot) : 0), 1e-12);
            // The push is level, so the target keeps its own height. In the row with 5e-11 the
            // tolerance of 1e-12 is tight enough to notice if that height had been replaced by the
            // eye's.
            EXPECT_NEAR(v.target[2], -c.targetHeight, 1e-12);
            // Below 1 mm the clipping is the kit's own.
            EXPECT_EQ(v.nearDist, 0);
            EXPECT_EQ(v.farDist, 0);
        }
    }
}

// Adds level objects of 10 by 8 to the camera fixture. Whether a camera belongs to a level depends
// on where it stands in the plan, so the tests choose coordinates inside or outside those
// rectangles.
class CameraLevels : public CameraView {
protected:
    void SetUp() override
    {
        CameraView::SetUp();
        levelClass_ =
            NewSnapperClass("ModelTest", "Level", nullptr, NewGRect(0, 0, 10, 8), nullptr);
    }
    // Places a level with its lower x and y bounds at (x, y) and attaches its record. The bounding
    // box is invalidated after the record goes in, so a box worked out earlier does not outlive
    // the change. The flag is handed on to the record; the first level test shows what it changes.
    Snapper* Level(const char* name, double elevation, double x, double y, int32_t flag)
    {
        Snapper* level = Place(levelClass_, x, y, 0, 1);
        PutStructProp(
            level, &zp::FloorLevel,
            reinterpret_cast<intptr_t>(NewLevelRecord(name, 10, 8, elevation, 2.7, flag, nullptr)));
        InvalidateBoundBox(level);
        return level;
    }
    SnapperClass* levelClass_ = nullptr;
};

TEST_F(CameraLevels, OnARaisedLevelTheCameraIsTakenIntoItsGroundLevelsFrame)
{
    // The camera at x 23 stands in the upper level, drawn from 20 to 30, while the ground level
    // starts at 0. Moving it into the ground frame takes 20 off x and adds the elevation to both
    // heights: with 2.7 the eye goes from (23, 5, -1.8) to (3, 5, -4.5). With the ground level's
    // flag at 0 nothing moves.
    const struct {
        int32_t baseFlag;
        double upperElevation;
        bool moved;
    } cases[] = {{1, 2.7, true}, {0, 2.7, false}, {1, 5.4, true}};
    for (const auto& c : cases) {
        Snapper* ground = Level("House", 0, 0, 0, c.baseFlag);
        Snapper* upper = Level("House", c.upperElevation, 20, 0, 1);
        Snapper* camera = PlaceCamera(23, 5, 0, 2);
        PutRealProp(camera, &sp::CameraHeight, 1.8);
        PutRealProp(camera, &sp::CameraTargetHeight, 0.8);
        CameraChanged(camera);
        const View3D v = Handed();
        const double dx = c.moved ? -20 : 0, dz = c.moved ? c.upperElevation : 0;
        EXPECT_NEAR(v.eye[0], 23 + dx, 1e-12) << c.baseFlag;
        EXPECT_NEAR(v.eye[1], 5, 1e-12);
        EXPECT_NEAR(v.eye[2], -(1.8 + dz), 1e-12);
        EXPECT_NEAR(v.target[0], 23 + dx, 1e-12);
        EXPECT_NEAR(v.target[1], 3, 1e-12);
        EXPECT_NEAR(v.target[2], -(0.8 + dz), 1e-12);
        // The next row uses the same building name with another flag or elevation, so these levels
        // must be gone before it starts or they would take part in its result.
        for (Snapper* obj : {camera, upper, ground}) RemoveFromAllViews(obj);
    }
}

TEST_F(CameraLevels, OnTheGroundLevelOrOutsideEveryLevelTheCameraKeepsItsOwnPlace)
{
    Level("House", 0, 0, 0, 1);
    Level("House", 2.7, 20, 0, 1);
    // (3, 5) lies in the ground level and (50, 50) in neither rectangle. Both must come back
    // unshifted although a raised level of the same building exists.
    for (PointValue at : {MakePoint(3, 5), MakePoint(50, 50)}) {
        Snapper* camera = PlaceCamera(at.x, at.y, 0, 2);
        PutRealProp(camera, &sp::CameraHeight, 1.8);
        CameraChanged(camera);
        const View3D v = Handed();
        EXPECT_NEAR(v.eye[0], at.x, 1e-12);
        EXPECT_NEAR(v.eye[1], at.y, 1e-12);
        EXPECT_NEAR(v.eye[2], -1.8, 1e-12);
        RemoveFromAllViews(camera);
    }
}

class CameraSymbol : public Std3DTest { };

RectValue Bounds(const Graph* g) { return GetGraphBounds(g); }

TEST_F(CameraSymbol, AtScaleTenTheLensIsThirtyFiveCentimetresWideAndTheBodyAsDrawn)
{
    CameraLook look;
    Graph* shown = BuildCameraGraph(look);
    const RectValue box = Bounds(shown);
    EXPECT_NEAR(box.x, -0.543, 0.0005);
    EXPECT_NEAR(box.x + box.width, 0.743, 0.0005);
    // The lens: the first rectangle.
    const RectValue lens = Bounds(static_cast<const GCollection*>(shown)->first);
    // The test relies on the graph being a collection whose first child is the lens, so drawing
    // something before it breaks this check. The half width of 0.175 is also the offset from which
    // the cone's sides start in the handle and clipping tests below.
    EXPECT_NEAR(lens.x, -0.175, 1e-6);
    EXPECT_NEAR(lens.x + lens.width, 0.175, 1e-6);
    EXPECT_NEAR(lens.y, 0, 1e-6);
    EXPECT_NEAR(lens.height, 0.1, 1e-6);
    DeleteGraph(shown);
    // Twice the scale, twice the size.
    look.scale = 20;
    // The caller owns the graph from BuildCameraGraph, so the first one is deleted before its
    // pointer is reused.
    shown = BuildCameraGraph(look);
    EXPECT_NEAR(Bounds(shown).width, 2 * box.width, 1e-5);
    DeleteGraph(shown);
}

TEST_F(CameraSymbol, TheTargetMarkerKeepsItsSizeAtEveryScale)
{
    for (double scale : {5.0, 10.0, 40.0}) {
        CameraLook look;
        look.active = 1;
        look.scale = scale;
        look.targetDistance = 3;
        Graph* shown = BuildCameraGraph(look);
        std::vector<double> radii;
        // The marker's circles are picked out by their centre, 3 straight ahead of the lens, which
        // is y = -3 here. The comparison of radii below is exact and ordered, so the circles must
        // be drawn from the smallest to the largest with no scale factor applied.
        for (const GCircle* c : Circles(shown))
            if (std::fabs(c->centre.y + 3) < 1e-12 && std::fabs(c->centre.x) < 1e-12)
                radii.push_back(c->radius);
        EXPECT_EQ(radii, (std::vector<double> {0.07, 0.14, 0.26})) << scale;
        // The cross is 0.64 long both ways.
        int cross = 0;
        for (const GVector* v : Vectors(shown))
            if (std::fabs(std::hypot(v->end.x - v->start.x, v->end.y - v->start.y) - 0.64) < 1e-12)
                cross++;
        EXPECT_EQ(cross, 2);
        DeleteGraph(shown);
        // Inactive: no marker.
        look.active = 0;
        shown = BuildCameraGraph(look);
        int marker = 0;
        for (const GCircle* c : Circles(shown)) marker += std::fabs(c->centre.y + 3) < 1e-12;
        EXPECT_EQ(marker, 0);
        DeleteGraph(shown);
    }
}

TEST_F(CameraSymbol, AngleHandlesSitHalfwayAlongTheConeUpToSixtyDegreesAndAtTheTargetBeyond)
{
    // The rows close in on 60 degrees from both sides, because that is where the rule for placing
    // the handles changes.
    const struct {
        double degrees;
        bool atTarget;
    } cases[] = {{10, false}, {30, false}, {59.9, false}, {60.1, true}, {70, true}, {85, true}};
    for (const auto& c : cases) {
        Snapper* camera = PlaceCamera(0, 0, 0, 2);
        PutRealProp(camera, &sp::CameraAngle, c.degrees * kDeg);
        ReshapeCamera(camera);
        const double a = c.degrees * kDeg;
        // v is twice the way from the lens edge to a handle. Below 60 degrees it is the full
        // length of the cone's side, so at 10 degrees h is 1 and w is 0.175 + tan(10°), about
        // 0.351. Beyond, it is held at twice the target distance: at 70 degrees w is about 2.054
        // and h about 0.684. As 1 / cos(60°) is 2, both rules agree at the limit and the handles
        // do not jump.
        const double v = c.atTarget ? 2 * 2 : 2 / std::cos(a);
        const double w = 0.175 + std::sin(a) * v / 2, h = std::cos(a) * v / 2;
        // The camera stands at the origin without a turn, so global positions can be compared
        // directly with w and h.
        const PointValue right = GetSnapGlobalPos(camera, &sz::CameraAngleRight);
        const PointValue left = GetSnapGlobalPos(camera, &sz::CameraAngleLeft);
        EXPECT_NEAR(right.x, w, 1e-9) << c.degrees;
        EXPECT_NEAR(right.y, -h, 1e-9) << c.degrees;
        EXPECT_NEAR(left.x, -w, 1e-9) << c.degrees;
        EXPECT_NEAR(left.y, -h, 1e-9) << c.degrees;
        if (!c.atTarget) {
            EXPECT_NEAR(h, 1, 1e-12);  // halfway to the target
        }
        RemoveFromAllViews(camera);
    }
}

TEST_F(CameraSymbol, AClippingLineBeyondTheTargetHasTheConesWidthThere)
{
    // The cone ends at the target, so a plane further out is drawn with the target's width. In the
    // second row the far plane at 3 uses 2 for its width; in the third both planes do. Keep near
    // and far different in a row, since a line matching both would be counted twice.
    const struct {
        double nearClip, farClip, distance;
    } cases[] = {{0.5, 1.5, 2}, {1, 3, 2}, {2.5, 4, 2}, {0.2, 0.5, 0.35}};
    for (const auto& c : cases) {
        CameraLook look;
        look.active = 1;
        look.clipping = 1;
        look.nearClip = c.nearClip;
        look.farClip = c.farClip;
        look.targetDistance = c.distance;
        Graph* shown = BuildCameraGraph(look);
        const double t = std::tan(look.halfAngle);
        int found = 0;
        for (const GVector* v : Vectors(shown)) {
            // The cone's sloping sides are skipped. What remains must lie at a plane's distance
            // and have line type 2 to count as a clipping line.
            if (std::fabs(v->start.y - v->end.y) > 1e-12) continue;
            for (double at : {c.nearClip, c.farClip})
                if (std::fabs(v->start.y + at) < 1e-12 && v->lineType == 2) {
                    const double half = 0.175 + t * std::min(at, c.distance);
                    EXPECT_NEAR(v->start.x, -half, 1e-12) << at;
                    EXPECT_NEAR(v->end.x, half, 1e-12) << at;
                    found++;
                }
        }
        // One line per plane: this also fails when a plane is missing or drawn twice, which the
        // width checks alone would not notice.
        EXPECT_EQ(found, 2) << c.nearClip;
        DeleteGraph(shown);
    }
}

TEST_F(CameraSymbol, TheOptionalHandlesFollowTheirOptions)
{
    Snapper* camera = PlaceCamera(0, 0, 0, 2);
    // Options do not show or hide handles by themselves here; the test calls UpdateCameraHandles
    // after each change and before asking what is shown.
    UpdateCameraHandles(camera);
    auto shown = [&](zname& name) { return IsSnapShown(FindSnap(camera, &name)) != 0; };
    EXPECT_FALSE(shown(sz::CameraNearClipping));
    EXPECT_FALSE(shown(sz::CameraSARotLeftUp));
    EXPECT_TRUE(shown(sz::CameraDirection));
    PutProp(camera, &sp::CameraDoVolumeClipping, 1);
    UpdateCameraHandles(camera);
    EXPECT_TRUE(shown(sz::CameraNearClipping));
    EXPECT_TRUE(shown(sz::CameraFarClipping));
    // Clipping alone must not bring up the selection area handles. The two options are
    // independent.
    EXPECT_FALSE(shown(sz::CameraSAUp));
    PutProp(camera, &sp::CameraDoSelectionArea, 1);
    UpdateCameraHandles(camera);
    for (zname* name : {&sz::CameraSALeft, &sz::CameraSARight, &sz::CameraSAUp, &sz::CameraSADown,
                        &sz::CameraSARotLeftDown, &sz::CameraSARotRightDown, &sz::CameraSARotLeftUp,
                        &sz::CameraSARotRightUp})
        EXPECT_TRUE(shown(*name));
    int handles = 0;
    // Walks the camera's whole snap list, so a handle added to the class changes this number even
    // if no option names it.
    for (Snap* s = camera->snap; s; s = s->next) handles++;
    EXPECT_EQ(handles, 15);
}

// Loads the English texts for the messages. They are loaded after the base is set up and freed
// after it is torn down, so they remain available during the base's own teardown.
class CameraStatus : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        LoadTexts(scratch_.path(), "en");
    }
    void TearDown() override
    {
        Std3DTest::TearDown();
        FreeRsTables();
    }
};

TEST_F(CameraStatus, TheStatusLineGivesTheFullOpeningAngleAndTheHeights)
{
    Snapper* camera = PlaceCamera(0, 0, 0, 2);
    ShowCameraMessage(camera);
    // Kept as a string of its own, because the second ShowCameraMessage below puts another text in
    // the status line.
    const std::string text = GetStatusText();
    // The camera's property holds the half angle; the line shows it doubled and in degrees, so
    // 40.00 stands for a half angle of 20.
    EXPECT_NE(text.find("40.00"), std::string::npos) << text;
    EXPECT_NE(text.find(Rs("CameraMessage")), std::string::npos) << text;
    EXPECT_EQ(text.find(Rs("CameraNearClipActivated")), std::string::npos) << text;
    // With clipping the planes' states; a plane switched off says so.
    PutProp(camera, &sp::CameraDoVolumeClipping, 1);
    PutSnapState3(FindSnap(camera, &sz::CameraNearClipping));
    ShowCameraMessage(camera);
    const std::string clipped = GetStatusText();
    EXPECT_NE(clipped.find(Rs("CameraNearClipDeactivated")), std::string::npos) << clipped;
    EXPECT_NE(clipped.find(Rs("CameraFarClipActivated")), std::string::npos) << clipped;
}

}  // namespace
