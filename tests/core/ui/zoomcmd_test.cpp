// Rotate, scale and zoom commands: the scale steps and their limits, rounding, zooming to a
// rectangle with the toolbox over the canvas, and rotations of the selected group that keep its
// centre, at tiny and huge distances from the origin.
#include <cmath>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/group.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/status.h"
#include "tests/core/ui/cmds_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;

double Norm(double a)
{
    double r = std::fmod(a, 2 * kPi);
    return r < 0 ? r + 2 * kPi : r;
}

bool SameAngle(double a, double b)
{
    double d = std::fabs(Norm(a) - Norm(b));
    return d < 1e-9 || std::fabs(d - 2 * kPi) < 1e-9;
}

}  // namespace

class ZoomCmdTest : public CmdsTest {
protected:
    void SetUp() override
    {
        CmdsTest::SetUp();
        InitClassLayer();
        box_ = NewSnapperClass(kPkg, "Box", GetBasicClass(), nullptr, nullptr);
        PutClassGraphs(box_, NewGRect(0, 0, 2, 1, nullptr), nullptr);
    }
    void TearDown() override
    {
        EndAnyAnimation();
        FreeSnapperHooks();
        SetBasicClassHooks({});
        CmdsTest::TearDown();
    }

    SnapperClass* box_ = nullptr;
};

TEST_F(ZoomCmdTest, ScaleStepsAndTheirLimits)
{
    struct Case {
        double minimum, n;
        int32_t steps;
        double next;
    };
    const Case cases[] = {
        {1, 50, 1, 40},        {1, 40, 1, 30},       {1, 20, 1, 10},        {1, 10, 1, 9},
        {1, 3, 1, 2},          {1, 2, 1, 1},         {1, 1, 1, 1},          {1, 50, 4, 10},
        {1, 50, 9, 5},         {1, 50, 13, 1},       {1, 50, 14, 1},        {1, 50, -1, 60},
        {1, 90, -1, 100},      {1, 9000, -1, 10000}, {1, 10000, -1, 20000}, {1, 15000, -1, 20000},
        {1, 20000, -3, 20000}, {1, 50, 0, 50},       {0.5, 1, 1, 0.9},      {0.5, 0.6, 1, 0.5},
        {0.5, 0.5, 1, 0.5},    {0.5, 1, 6, 0.5},
    };
    for (const Case& c : cases) {
        SetMinScaleForTest(c.minimum);
        EXPECT_NEAR(RoundScale(NextScaleStep(c.n, c.steps)), c.next, 1e-9)
            << c.minimum << " " << c.n << " " << c.steps;
    }
}

TEST_F(ZoomCmdTest, RoundingAndTheRegistryMinimum)
{
    const double cases[][2] = {{1, 1},           {1.5, 2},    {2.4999, 2},
                               {19999.5, 20000}, {0.94, 0.9}, {0.95, 1.0},
                               {0.04, 0.0},      {1e-7, 0.0}, {123456.7, 123457}};
    for (const auto& c : cases) EXPECT_NEAR(RoundScale(c[0]), c[1], 1e-9) << c[0];

    const struct {
        const char* value;
        double minimum;
    } values[] = {{nullptr, 1}, {"", 1}, {"0.5", 0.5}, {"abc", 1}, {"-2", 1}, {"0.25", 0.25}};
    for (const auto& v : values) {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, cmds_test::kOwnKey);
        if (v.value) {
            HKEY key = nullptr;
            ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, cmds_test::kOwnKey, 0, nullptr, 0,
                                      KEY_ALL_ACCESS, nullptr, &key, nullptr),
                      ERROR_SUCCESS);
            RegSetValueExA(key, "UI_MIN_SCALE", 0, REG_SZ, reinterpret_cast<const BYTE*>(v.value),
                           DWORD(strlen(v.value) + 1));
            RegCloseKey(key);
        }
        SetMinScaleForTest(0);
        EXPECT_NEAR(GetMinScale(), v.minimum, 1e-12) << (v.value ? v.value : "absent");
    }
}

TEST_F(ZoomCmdTest, StepScaleChangesTheViewAndListeners)
{
    static int heard = 0;
    heard = 0;
    SetMinScaleForTest(1);
    Place(shelf_, 0, 0);
    AddScaleListener([](Snapper*) { heard++; });
    StepScale(1);
    EXPECT_NEAR(GetViewScale(GetCurView()), 40, 1e-9);
    EXPECT_EQ(heard, 1);
    StepScale(-2);
    EXPECT_NEAR(GetViewScale(GetCurView()), 60, 1e-9);
    heard = 0;
    SetDrawingScale(60);
    EXPECT_EQ(heard, 1);
    // The scale has a part of its own: the objects' message part stays free of it.
    EXPECT_STREQ(GetStatusText(), "");
    FlushStatusLine();
    EXPECT_STREQ(GetShownStatusMessage(), "");
}

TEST_F(ZoomCmdTest, ZoomToRectFitsTheLargerSideBesideTheToolbox)
{
    SetMinScaleForTest(1);
    ViewWindowHooks hooks = ViewHooks();
    hooks.toolboxRightEdge = [] { return 100.0; };
    SetViewWindowHooks(&hooks);
    const double usable = kDrawWidth - 100.0;
    // Taller than the window, wider than the usable width, tiny, huge, far from the origin.
    const RectValue rects[] = {{0, 0, 3, 6},       {-10, 2, 20, 1},   {1e-6, 1e-6, 1e-5f, 1e-5f},
                               {0, 0, 1e6f, 1e5f}, {1e6, -1e6, 4, 3}, {-2.5, -2.5, 5, 5}};
    for (const RectValue& r : rects) {
        ZoomToRect(r);
        double factor = std::max(r.height / double(kDrawHeight), r.width / usable);
        double n = GetDevicePixelsPerMeter() * factor;
        n = std::min(std::max(n, 1.0), 20000.0);
        n = std::floor(n + 0.5);
        View* view = GetCurView();
        EXPECT_NEAR(GetViewScale(view), n, 1e-6 * n) << r.x << " " << r.width;
        // The rectangle's centre is in the middle of the part the toolbox leaves free.
        PointValue centre = ModelToScreen(view, GetRectCenter(r));
        EXPECT_NEAR(centre.x, 100 + usable / 2, 1.0) << r.x;
        EXPECT_NEAR(centre.y, kDrawHeight / 2.0, 1.0) << r.x;
    }
}

TEST_F(ZoomCmdTest, AFitAtAWholeScaleShowsTheRectangleBesideTheToolboxWithoutAnUndoStep)
{
    ViewWindowHooks hooks = ViewHooks();
    hooks.toolboxRightEdge = [] { return 100.0; };
    SetViewWindowHooks(&hooks);
    const double usable = kDrawWidth - 100.0;
    const double ppm = GetDevicePixelsPerMeter();
    View* view = GetCurView();
    // Wide, tall, tiny, far from the origin.
    const RectValue rects[] = {
        {0, 0, 38, 24}, {-3, 2, 2, 20}, {1e-3, 1e-3, 1e-3f, 1e-3f}, {1e6, -1e6, 6.2f, 4.6f}};
    for (const RectValue& r : rects) {
        const double n = GetFitScaleDenominator(view, r);
        EXPECT_EQ(n, std::floor(n)) << r.width;
        EXPECT_GE(n, 1) << r.width;
        // It fits at 1:n, and a step closer it would not (unless 1:1 is as close as it goes).
        EXPECT_LE(r.width * ppm / n, usable + 1e-6) << r.width;
        EXPECT_LE(r.height * ppm / n, kDrawHeight + 1e-6) << r.width;
        if (n > 1) {
            EXPECT_TRUE(r.width * ppm / (n - 1) > usable || r.height * ppm / (n - 1) > kDrawHeight)
                << r.width;
        }
        const size_t steps = GetUndoList().size();
        ZoomViewToRectAtScale(view, r, n, MakePoint(0, 0), 1);
        EXPECT_NEAR(GetViewScale(view), n, 1e-9 * n) << r.width;
        const PointValue centre = ModelToScreen(view, GetRectCenter(r));
        EXPECT_NEAR(centre.x, 100 + usable / 2, 1.0) << r.x;
        EXPECT_NEAR(centre.y, kDrawHeight / 2.0, 1.0) << r.x;
        EXPECT_EQ(GetUndoList().size(), steps) << r.width;
        EXPECT_EQ(GetOpenUndoStep(), nullptr);
    }
}

TEST_F(ZoomCmdTest, ZoomExtentsShowsEveryObject)
{
    EXPECT_EQ(ZoomExtentsNoUndo(), 0);  // nothing shown
    const double spots[][2] = {{-40, 3}, {25, -7}, {5, 60}};
    for (const auto& s : spots) Place(box_, s[0], s[1]);
    ZoomExtents();
    RectValue shown = GetViewModelRect(GetCurView());
    for (const auto& s : spots) {
        EXPECT_GE(s[0], shown.x);
        EXPECT_LE(s[0] + 2, shown.x + shown.width);
        EXPECT_GE(s[1], shown.y);
        EXPECT_LE(s[1], shown.y + shown.height);
    }
    // Ten times as far apart, the scale grows about tenfold.
    double before = GetViewScale(GetCurView());
    ClearDrawing();
    for (const auto& s : spots) Place(box_, s[0] * 10, s[1] * 10);
    ZoomExtents();
    EXPECT_NEAR(GetViewScale(GetCurView()) / before, 10, 0.5);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

int32_t gReshapes = 0;
std::vector<int> gFitFlags;

// The measure-like objects build their graphs once for the fit (the graph layer's export flag
// set: reduced graphs) and once without it.
TEST_F(ZoomCmdTest, ZoomExtentsReshapesOnlyScaleDependentObjects)
{
    SnapperClass* measure = NewSnapperClass(kPkg, "Measure", GetBasicClass(), nullptr, nullptr);
    PutClassGraphs(measure, NewGRect(0, 0, 1, 1, nullptr), nullptr);
    PutProp(measure, &zp::HasScaleDependentGraphs, 1);
    ClassSlots(measure)[kSlotReshape] = reinterpret_cast<SnapperMethod>(+[](Snapper*) -> intptr_t {
        gFitFlags.push_back(IsGraphExporting());
        return ++gReshapes;
    });
    ClassSlots(box_)[kSlotReshape] =
        reinterpret_cast<SnapperMethod>(+[](Snapper*) -> intptr_t { return gReshapes += 100; });
    Place(box_, 0, 0);
    Place(box_, 30, 10);
    Place(measure, 10, 5);
    gReshapes = 0;
    gFitFlags.clear();
    ZoomExtents();
    // Once with the fit flag and once without, per run; the boxes settle within the retries.
    EXPECT_GE(gReshapes, 2);
    EXPECT_LE(gReshapes, 12);
    EXPECT_EQ(gReshapes % 2, 0);
    for (size_t i = 0; i < gFitFlags.size(); i++) EXPECT_EQ(gFitFlags[i], i % 2 == 0) << i;
    EXPECT_EQ(IsGraphExporting(), 0);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(ZoomCmdTest, RotationsKeepTheGroupCentre)
{
    SnapperClass* box = box_;
    // BasicClass turns in steps of 15 degrees: the start angles are on the steps.
    struct Case {
        double x, y, rot;
        int32_t typed;  // the Angle menu's number
        bool by;        // with a sign: by the angle
    };
    const double d15 = kPi / 12;
    const Case cases[] = {
        {0, 0, 0, 90, false},           {3, 4, 2 * d15, 45, false}, {1e-6, -1e-6, 0, 30, true},
        {1e6, 2e6, 4 * d15, -90, true}, {-5, 2, 0, 270, true},      {7, 7, 9 * d15, 0, false},
    };
    for (const Case& c : cases) {
        Snapper* obj = Place(box, c.x, c.y, c.rot);
        SetSelectObj(obj, nullptr);
        PointValue before = GetRectCenter(GetObjBoundBox(obj));
        if (c.by)
            RotateSelectionBy(c.typed);
        else
            SetSelectionAngle(c.typed);
        double expected = c.by ? c.rot + c.typed * kPi / 180 : -c.typed * kPi / 180;
        EXPECT_TRUE(SameAngle(GetObjRot(obj), expected))
            << c.x << ": " << GetObjRot(obj) << " vs " << Norm(expected);
        PointValue after = GetRectCenter(GetObjBoundBox(obj));
        // Bound boxes keep their sizes in single precision.
        double tolerance = 1e-6 + 1e-12 * (std::fabs(c.x) + std::fabs(c.y));
        EXPECT_NEAR(after.x, before.x, tolerance) << c.x;
        EXPECT_NEAR(after.y, before.y, tolerance) << c.x;
        ClearSelectObj(GetCurWindow());
    }
    // Plus 90 and minus 270 on the menu (passed negated) end at the same rotation.
    Snapper* a = Place(box, 0, 0, 0.3);
    Snapper* b = Place(box, 10, 0, 0.3);
    SetSelectObj(a, nullptr);
    RotateSelectionBy(-90);
    SetSelectObj(b, nullptr);
    RotateSelectionBy(270);
    EXPECT_TRUE(SameAngle(GetObjRot(a), GetObjRot(b)));
}

TEST_F(ZoomCmdTest, AMemberThatRefusesRotationStopsTheCommand)
{
    SnapperClass* fixed = MakeShelfClass("Fixed");
    ClassSlots(fixed)[168] =
        reinterpret_cast<SnapperMethod>(+[](Snapper*) { return intptr_t {0}; });
    Snapper* free = Place(shelf_, 0, 0);
    Snapper* stuck = Place(fixed, 1, 0);
    ConnectBoth(free, stuck, 0, &zg::dflt);
    SetSelectObj(free, nullptr);
    size_t steps = GetUndoList().size();
    RotateSelectionBy(45);
    SetSelectionAngle(30);
    EXPECT_EQ(GetObjRot(free), 0.0);
    EXPECT_EQ(GetObjRot(stuck), 0.0);
    EXPECT_EQ(GetUndoList().size(), steps);
    EXPECT_EQ(GetOpenUndoStep(), nullptr);
}

// The angle popup's turn: the whole connected group turns to the stored rotation about the
// selected object's box centre; a member that refuses keeps every angle and records no step.
TEST_F(ZoomCmdTest, RotateObjectTurnsTheConnectedGroupToTheAngle)
{
    SnapperClass* shelf = MakeShelfClass("BasicShelf", GetBasicClass());
    for (double angle : {0.0, kPi / 2, 3 * kPi / 2, 1e-9, 2 * kPi - 1e-9}) {
        Snapper* box = Place(box_, 2e3, -3, 0.25);
        PointValue centre = GetRectCenter(GetObjBoundBox(box));
        size_t steps = GetUndoList().size();
        ASSERT_EQ(RotateObject(box, angle), 1) << angle;
        EXPECT_TRUE(SameAngle(GetObjRot(box), angle)) << angle << " " << GetObjRot(box);
        PointValue after = GetRectCenter(GetObjBoundBox(box));
        EXPECT_NEAR(after.x, centre.x, 1e-6) << angle;
        EXPECT_NEAR(after.y, centre.y, 1e-6) << angle;
        EXPECT_EQ(GetUndoList().size(), steps + 1) << angle;
        // A connected partner turns with it.
        Snapper* a = Place(shelf, 2, 3, 0.25);
        Snapper* b = Place(shelf, 3, 3, 0.25);
        ConnectBoth(a, b, 0, &zg::dflt);
        ASSERT_EQ(RotateObject(a, angle), 1) << angle;
        EXPECT_TRUE(SameAngle(GetObjRot(a), angle)) << angle << " " << GetObjRot(a);
        EXPECT_TRUE(SameAngle(GetObjRot(b), angle)) << angle << " " << GetObjRot(b);
        ClearDrawing();
    }
    SnapperClass* fixed = MakeShelfClass("Fixed");
    ClassSlots(fixed)[168] =
        reinterpret_cast<SnapperMethod>(+[](Snapper*) { return intptr_t {0}; });
    Snapper* free = Place(shelf_, 0, 0);
    Snapper* stuck = Place(fixed, 1, 0);
    ConnectBoth(free, stuck, 0, &zg::dflt);
    size_t steps = GetUndoList().size();
    EXPECT_EQ(RotateObject(free, kPi / 2), 0);
    EXPECT_EQ(RotateObject(nullptr, kPi / 2), 0);
    EXPECT_EQ(RotateObject(free, std::nan("")), 0);
    EXPECT_EQ(GetObjRot(free), 0.0);
    EXPECT_EQ(GetObjRot(stuck), 0.0);
    EXPECT_EQ(GetUndoList().size(), steps);
}

// A turn to the angle the object already has changes nothing and leaves no undo step behind:
// neither the angle popup's nor the Angle menu's, also a whole turn or a rounding error away.
TEST_F(ZoomCmdTest, TurningToTheSameAngleRecordsNoStep)
{
    for (double rot : {0.0, kPi / 2, 3 * kPi / 2}) {
        Snapper* box = Place(box_, 4, 2, rot);
        size_t steps = GetUndoList().size();
        for (double same : {rot, rot + 2 * kPi, rot - 2 * kPi, rot + 1e-12})
            EXPECT_EQ(RotateObject(box, same), 0) << rot << " " << same;
        SetSelectObj(box, nullptr);
        // The menu's angles are counted the other way round on the screen.
        SetSelectionAngle(int32_t(std::lround(Norm(-rot) * 180 / kPi)));
        EXPECT_TRUE(SameAngle(GetObjRot(box), rot)) << rot;
        EXPECT_EQ(GetUndoList().size(), steps) << rot;
        EXPECT_EQ(GetOpenUndoStep(), nullptr) << rot;
        // Another angle is one step.
        ASSERT_EQ(RotateObject(box, rot + kPi), 1) << rot;
        EXPECT_EQ(GetUndoList().size(), steps + 1) << rot;
        ClearSelectObj(GetCurWindow());
        ClearDrawing();
    }
}
