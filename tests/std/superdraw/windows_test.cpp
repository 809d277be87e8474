// The window tool of the house page driven through the drawing window's own slots, as the mouse
// drives it: three clicks on a wall line, the kind the house defaults name, what leaving the
// drawing leaves in each step, the handles, and the opening the wall cuts in its elevation.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "kernel/basic/enum.h"
#include "kernel/basic/seq.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/superdraw/init.h"
#include "std/superdraw/line/line.h"
#include "std/superdraw/popup/housedefaults.h"
#include "std/superdraw/window/straight.h"
#include "tests/std/superdraw/spd_fixture.h"
#include "tests/t3d/objwriter.h"
#include "tests/t3d/scenekit.h"

// In a namespace of its own, so that its names stay out of the files compiled with it.
namespace windowtool {

using namespace superdraw;

namespace {

constexpr double kPi = 3.141592653589793;

class SpdWindows : public SpdWindow {
protected:
    void SetUp() override
    {
        SpdWindow::SetUp();
        BuildPkgToolbox(kSpdHousePkg);
    }
    void TearDown() override
    {
        for (const char* key : {"HouseDefaultWindowType", "DefaultWindowInsideFirst",
                                "HouseDefaultWindowDividerDivisionsV", "HouseDefaultWindowHeight"})
            RemovePref(kSpdPkg, key);
        SpdWindow::TearDown();
    }
    static Snapper* ChooseWindow(PointValue p)
    {
        Snapper* entry = GetToolboxSelectObj(kSpdHousePkg, "StraightWindow");
        EXPECT_NE(entry, nullptr) << "no window entry on the house page";
        if (!entry) return nullptr;
        auto select = reinterpret_cast<void (*)(Snapper*, PointValue)>(
            ClassSlots(ObjClass(entry))[kSelSelect]);
        select(entry, MakePoint(0, 0));
        Enter(p);
        return Cursor();
    }
    static double Wd(const Snapper* s) { return GetRealPropOrZero(s, &zcs::width); }
    static double D(const Snapper* s) { return GetRealPropOrZero(s, &zcs::depth); }
    static double R(const Snapper* s, property& p) { return GetRealPropOrZero(s, &p); }
    // A wall line along the x axis from 0 to 6.
    static void Wall()
    {
        ASSERT_NE(InsertLine(MakePoint(0, 0), MakePoint(6, 0), nullptr), nullptr);
    }
};

TEST_F(SpdWindows, ThreeClicksOnAWallWithTheHouseDefaultsUnchanged)
{
    Wall();
    Snapper* cursor = ChooseWindow(MakePoint(1, 0));
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(IsSpdInstance("DividedWindow", cursor)) << "no stored kind: a divided window";
    Click(MakePoint(1, 0));
    Move(MakePoint(2.2, 0));
    Click(MakePoint(2.2, 0));
    Move(MakePoint(2, 0.5));
    Click(MakePoint(2, 0.5));
    Leave(MakePoint(9, 9));
    std::vector<Snapper*> windows = Placed("DividedWindow");
    ASSERT_EQ(windows.size(), 1u);
    Snapper* w = windows[0];
    EXPECT_NEAR(w->p.x, 1, 1e-9);
    EXPECT_NEAR(w->p.y, 0, 1e-9);
    EXPECT_NEAR(w->rot, 0, 1e-12);
    EXPECT_NEAR(Wd(w), 1.2, 1e-9);
    EXPECT_NEAR(D(w), 0.5, 1e-9);
    // The house defaults of a new window, none stored.
    const struct {
        property* p;
        double v;
    } defaults[] = {
        {&spd::TopFrameThickness, 0.05},
        {&spd::SideFrameThickness, 0.05},
        {&spd::BottomFrameThickness, 0.05},
        {&spd::InnerFrameThickness, 0.03},
        {&spd::InnerFrameDepth, 0.03},
        {&spd::EdgeDepth, 0.035},
        {&spd::VerticalDividerThickness, 0.04},
        {&spd::HorizontalDividerThickness, 0.04},
        {&spd::HorizontalDivisions, 1},
        {&spd::VerticalDivisions, 2},
        {&spd::Elevation, 0.7},
        {&zcs::height, 1.2},
    };
    for (const auto& d : defaults) EXPECT_DOUBLE_EQ(R(w, *d.p), d.v) << FindEnumName(d.p);
    EXPECT_FALSE(HasOwnProp(w, &spd::InsideFirst)) << "inside-first lives only while inserted";
    EXPECT_EQ(GetWindowMinDepth(w), 0.065);
    // Its opening in the wall's elevation: the rectangle inset by a millimetre.
    auto outline = SpdObjSlot<Graph* (*)(Snapper*)>(w, kSpdOpeningOutline);
    ASSERT_NE(outline, nullptr);
    Graph* g = outline(w);
    const RectValue box = GetGraphBounds(g);
    EXPECT_NEAR(box.x, 0.001, 1e-6);
    EXPECT_NEAR(box.y, 0.701, 1e-6);
    EXPECT_NEAR(box.width, 1.198, 1e-6);
    EXPECT_NEAR(box.height, 1.198, 1e-6);
    DeleteGraph(g);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdWindows, TheToolInsertsTheKindOfTheHouseDefaults)
{
    const struct {
        const char* stored;
        const char* kind;
    } cases[] = {{"EllipticalWindow", "EllipticalWindow"},
                 {"OpenRectWindow", "OpenRectWindow"},
                 {"DividedWindow", "DividedWindow"},
                 {"NoSuchWindow", "DividedWindow"}};
    for (const auto& c : cases) {
        PutPrefSTR(kSpdPkg, "HouseDefaultWindowType", c.stored);
        Snapper* cursor = ChooseWindow(MakePoint(1, 1));
        ASSERT_NE(cursor, nullptr) << c.stored;
        EXPECT_EQ(ObjClass(cursor), Spd(c.kind)) << c.stored;
        Leave(MakePoint(9, 9));
        FlushDeadpool();
    }
    // A changed house default reaches the next window.
    PutPrefINT(kSpdPkg, "HouseDefaultWindowDividerDivisionsV", 5);
    PutPrefREAL(kSpdPkg, "HouseDefaultWindowHeight", 0.05);
    Snapper* cursor = ChooseWindow(MakePoint(1, 1));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(R(cursor, spd::VerticalDivisions), 5);
    EXPECT_EQ(R(cursor, zcs::height), 0.1) << "the height's floor";
    Leave(MakePoint(9, 9));
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdWindows, WhatLeavingTheDrawingLeavesInEachStep)
{
    Wall();
    // Waiting for the first click: nothing.
    ASSERT_NE(ChooseWindow(MakePoint(1, 0)), nullptr);
    Leave(MakePoint(9, 9));
    EXPECT_TRUE(Placed("DividedWindow").empty());
    // Escape: nothing.
    ASSERT_NE(ChooseWindow(MakePoint(1, 0)), nullptr);
    Click(MakePoint(1, 0));
    Key(27);
    Leave(MakePoint(9, 9));
    EXPECT_TRUE(Placed("DividedWindow").empty()) << "Escape leaves nothing";
    // Stretching the width: a window 1 wide, unturned, at the start.
    ASSERT_NE(ChooseWindow(MakePoint(1, 0)), nullptr);
    Click(MakePoint(1, 0));
    Move(MakePoint(1.5, 1.5));
    Leave(MakePoint(1.5, 1.5));
    std::vector<Snapper*> windows = Placed("DividedWindow");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_NEAR(windows[0]->p.x, 1, 1e-9);
    EXPECT_EQ(Wd(windows[0]), 1);
    EXPECT_EQ(windows[0]->rot, 0);
    DeleteSpdObject(windows[0]);
    FlushDeadpool();
    // Choosing the depth: one of the default thickness.
    ASSERT_NE(ChooseWindow(MakePoint(3, 0)), nullptr);
    Click(MakePoint(3, 0));
    Move(MakePoint(4, 0));
    Click(MakePoint(4, 0));
    Move(MakePoint(3.5, 0.7));
    Leave(MakePoint(3.5, 0.7));
    windows = Placed("DividedWindow");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_NEAR(Wd(windows[0]), 1, 1e-9);
    EXPECT_DOUBLE_EQ(D(windows[0]), GetSpdDefaultThickness());
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdWindows, InsideFirstTurnsTheDroppedWindowToTheOtherFace)
{
    PutPrefINT(kSpdPkg, "DefaultWindowInsideFirst", 1);
    Wall();
    ASSERT_NE(ChooseWindow(MakePoint(1, 0)), nullptr);
    Click(MakePoint(1, 0));
    Move(MakePoint(2, 0));
    Click(MakePoint(2, 0));
    Move(MakePoint(1.5, 0.3));
    Click(MakePoint(1.5, 0.3));
    Leave(MakePoint(9, 9));
    std::vector<Snapper*> windows = Placed("DividedWindow");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_NEAR(windows[0]->p.x, 1, 1e-9);
    EXPECT_NEAR(windows[0]->p.y, 0.3, 1e-9) << "the origin on the far face";
    EXPECT_NEAR(D(windows[0]), -0.3, 1e-9);
    EXPECT_EQ(GetPrefINT(kSpdPkg, "DefaultWindowInsideFirst"), 1);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdWindows, TheRightHandleBehindTheOriginTurnsTheWindowRound)
{
    Wall();
    ASSERT_NE(ChooseWindow(MakePoint(2, 0)), nullptr);
    Click(MakePoint(2, 0));
    Move(MakePoint(3, 0));
    Click(MakePoint(3, 0));
    Move(MakePoint(2.5, 0.4));
    Click(MakePoint(2.5, 0.4));
    Key(27);
    Leave(MakePoint(9, 9));
    std::vector<Snapper*> windows = Placed("DividedWindow");
    ASSERT_EQ(windows.size(), 1u);
    Snapper* w = windows[0];
    DragHandle(w, MakePoint(2.5, 0.2), &zn::right, MakePoint(1.5, 0.2));
    EXPECT_NEAR(Wd(w), 0.5, 1e-9);
    EXPECT_NEAR(w->rot, kPi, 1e-9);
    EXPECT_NEAR(D(w), -0.4, 1e-9);
    EXPECT_NEAR(w->p.x, 2, 1e-9);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The handles and the middles of the two faces follow the window's size whatever its signs:
// upRight at the far end of the base line, down in the middle of the far face, right and left
// halfway across at the ends, up in the middle of the base line; the attaches down and up in
// the middles of the faces, turned away from the window.
TEST_F(SpdWindows, HandlesAndAttachesWithNegativeWidthOrDepth)
{
    const PointValue at = MakePoint(2, 1);
    for (const double w : {1.2, -1.2})
        for (const double d : {0.3, -0.3}) {
            SCOPED_TRACE(::testing::Message() << w << " " << d);
            Snapper* win = InsertStraightWindow("DividedWindow", at, 0, w, d, nullptr);
            ASSERT_NE(win, nullptr);
            const struct {
                EnumSym name;
                double x, y;
            } handles[] = {{&zn::upRight, w, 0},
                           {&zn::down, w / 2, d},
                           {&zn::right, w, d / 2},
                           {&zn::left, 0, d / 2},
                           {&zn::up, w / 2, 0}};
            for (const auto& h : handles) {
                const PointValue p = GetSnapGlobalPos(win, h.name);
                EXPECT_NEAR(p.x, at.x + h.x, 1e-9) << FindEnumName(h.name);
                EXPECT_NEAR(p.y, at.y + h.y, 1e-9) << FindEnumName(h.name);
            }
            const struct {
                EnumSym name;
                double y, away;  // the direction away from the window
            } middles[] = {{&zn::down, d, d < 0 ? -kPi / 2 : kPi / 2},
                           {&zn::up, 0, d < 0 ? kPi / 2 : -kPi / 2}};
            for (const auto& m : middles) {
                Attach* a = FindAttach(win, m.name);
                ASSERT_NE(a, nullptr) << FindEnumName(m.name);
                EXPECT_EQ(GetAttachSnapType(a), &spdzt::SpdWindowMidPoint);
                const PointValue p = GetAttachPointPos(a);
                EXPECT_NEAR(p.x, w / 2, 1e-9);
                EXPECT_NEAR(p.y, m.y, 1e-9);
                const auto* data = static_cast<const AttachPointData*>(a->geometry);
                ASSERT_NE(data->snapAngles, nullptr);
                EXPECT_NEAR(std::remainder(data->snapAngles->angle - m.away, 2 * kPi), 0, 1e-9);
            }
            DeleteSpdObject(win);
            FlushDeadpool();
        }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Its body stands in the wall's hole: along the window, in the band of its inner frame's depth
// across the wall where the plan draws the pane, from its elevation up by its height (the kit's
// z points down).
TEST_F(SpdWindows, ItsBodyStandsInTheHoleFromItsElevationUpByItsHeight)
{
    UseRealKit();
    SetExportFaceting3D();
    Wall();
    ASSERT_NE(ChooseWindow(MakePoint(1, 0)), nullptr);
    Click(MakePoint(1, 0));
    Move(MakePoint(2.2, 0));
    Click(MakePoint(2.2, 0));
    Move(MakePoint(2, 0.5));
    Click(MakePoint(2, 0.5));
    Leave(MakePoint(9, 9));
    std::vector<Snapper*> windows = Placed("DividedWindow");
    ASSERT_EQ(windows.size(), 1u);
    Snapper* w = windows[0];
    auto get3D = SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(w, kSpdGet3D);
    ASSERT_NE(get3D, nullptr);
    const auto body = static_cast<Obj3D>(get3D(w, 0));
    ASSERT_NE(body, 0u);
    pseq* bodies = NewPSeq(4);
    AppendPSeq(bodies, PrimAsPtr(body));
    ObjWriter out;
    ExportObj(&out, bodies);
    DeleteSeq(bodies);
    ASSERT_FALSE(out.faces.empty());
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    for (const ObjFace& f : out.faces)
        for (const auto& c : f.corners)
            for (int a = 0; a < 3; a++) {
                lo[a] = std::fmin(lo[a], c[a]);
                hi[a] = std::fmax(hi[a], c[a]);
            }
    const double want[3][2] = {{1, 2.2}, {0.5 - 0.035 - 0.03, 0.5 - 0.035}, {-1.9, -0.7}};
    for (int a = 0; a < 3; a++) {
        EXPECT_NEAR(lo[a], want[a][0], 1e-5) << "axis " << a;
        EXPECT_NEAR(hi[a], want[a][1], 1e-5) << "axis " << a;
    }
    // Frame, sash, glass and one glazing bar: more than the frame's four boxes.
    EXPECT_GE(out.faces.size(), 6u * 10);
    RemoveSceneKit();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Dragged from one wall line round the corner onto the next, a window lies along the next one,
// on the same side of the walls, its origin where the pointer holds it.
TEST_F(SpdWindows, DraggedRoundACornerItLiesAlongTheNextWall)
{
    ASSERT_NE(InsertLine(MakePoint(0, 0), MakePoint(4, 0), nullptr), nullptr);
    ASSERT_NE(InsertLine(MakePoint(4, 0), MakePoint(5, 3), nullptr), nullptr);
    ASSERT_NE(ChooseWindow(MakePoint(1, 0)), nullptr);
    Click(MakePoint(1, 0));
    Move(MakePoint(2, 0));
    Click(MakePoint(2, 0));
    Move(MakePoint(1.5, 0.3));
    Click(MakePoint(1.5, 0.3));
    Key(27);
    Leave(MakePoint(9, 9));
    std::vector<Snapper*> windows = Placed("DividedWindow");
    ASSERT_EQ(windows.size(), 1u);
    Snapper* w = windows[0];
    ASSERT_NEAR(D(w), 0.3, 1e-9);
    // Held near its origin and its base line; let go just left of the middle of the second wall.
    const PointValue pick = MakePoint(1.2, 0.1);
    const double n = Px(2) / std::sqrt(10.0);
    const PointValue to = MakePoint(4.5 - 3 * n, 1.5 + n);
    Move(pick);
    Press(pick);
    for (int i = 1; i <= 12; i++)
        Drag(MakePoint(pick.x + (to.x - pick.x) * i / 12, pick.y + (to.y - pick.y) * i / 12));
    DragRelease(to);
    EXPECT_NEAR(w->rot, std::atan2(3.0, 1.0), 1e-9);
    EXPECT_NEAR(D(w), 0.3, 1e-9) << "on the inner side, as before";
    EXPECT_NEAR(w->p.x, 4.5, 1e-6);
    EXPECT_NEAR(w->p.y, 1.5, 1e-6);
    EXPECT_NEAR(Wd(w), 1, 1e-12);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A window placed by three clicks with the typed depth below its smallest: the depth is raised
// to the edge depth and the inner frame's depth.
TEST_F(SpdWindows, ATypedDepthBelowTheSmallestIsRaised)
{
    Wall();
    ASSERT_NE(ChooseWindow(MakePoint(1, 0)), nullptr);
    Click(MakePoint(1, 0));
    Move(MakePoint(2, 0));
    Click(MakePoint(2, 0));
    Move(MakePoint(1.5, 0.3));
    ASSERT_EQ(GetSpdInputFocus(), 4) << "the depth's field";
    Type("0.01");
    Key(13);
    Move(MakePoint(1.5, 0.31));
    // The third click places it (after Enter placed it already, it starts a window Escape drops).
    Click(MakePoint(1.5, 0.31));
    Key(27);
    Leave(MakePoint(9, 9));
    std::vector<Snapper*> windows = Placed("DividedWindow");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_NEAR(D(windows[0]), 0.065, 1e-12);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Saved and opened again, a window keeps its place, size and its own values; a drawing older
// than version 400 has its two division counts exchanged as it is read.
TEST_F(SpdWindows, SavedAndOpenedAgainAndTheDivisionsOfOldDrawings)
{
    Wall();
    ASSERT_NE(ChooseWindow(MakePoint(1, 0)), nullptr);
    Click(MakePoint(1, 0));
    Move(MakePoint(2.5, 0));
    Click(MakePoint(2.5, 0));
    Move(MakePoint(2, -0.25));
    Click(MakePoint(2, -0.25));
    Key(27);
    Leave(MakePoint(9, 9));
    ASSERT_EQ(Placed("DividedWindow").size(), 1u);
    PutRealProp(Placed("DividedWindow")[0], &spd::VerticalDivisions, 4);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "spd-windows-roundtrip.zr";
    ASSERT_EQ(SaveDrawingFile(path.string().c_str(), 1), 1);
    ClearDrawing();
    FlushDeadpool();
    ASSERT_TRUE(Placed("DividedWindow").empty());
    ASSERT_EQ(LoadDrawingFile(path.string().c_str(), 0), kLoadOk);
    std::filesystem::remove(path);
    std::vector<Snapper*> windows = Placed("DividedWindow");
    ASSERT_EQ(windows.size(), 1u);
    Snapper* w = windows[0];
    EXPECT_NEAR(w->p.x, 1, 1e-9);
    EXPECT_NEAR(w->p.y, 0, 1e-9);
    EXPECT_NEAR(w->rot, 0, 1e-12);
    EXPECT_NEAR(Wd(w), 1.5, 1e-9);
    EXPECT_NEAR(D(w), -0.25, 1e-9);
    EXPECT_DOUBLE_EQ(R(w, zcs::height), 1.2);
    EXPECT_DOUBLE_EQ(R(w, spd::Elevation), 0.7);
    EXPECT_DOUBLE_EQ(R(w, spd::VerticalDivisions), 4);
    EXPECT_DOUBLE_EQ(R(w, spd::HorizontalDivisions), 1);
    // What the reading of a window does at versions 399 and 400.
    auto loaded = SpdObjSlot<void (*)(Snapper*)>(w, kSpdLoaded);
    ASSERT_NE(loaded, nullptr);
    const int32_t version = BinLoadVersion();
    RemovePropIfAny(w, &spd::VerticalDivisions);
    PutRealProp(w, &spd::HorizontalDivisions, 3);
    SetBinLoadVersion(400);
    loaded(w);
    EXPECT_DOUBLE_EQ(R(w, spd::HorizontalDivisions), 3);
    EXPECT_DOUBLE_EQ(R(w, spd::VerticalDivisions), 2) << "the class's";
    RemovePropIfAny(w, &spd::VerticalDivisions);
    SetBinLoadVersion(399);
    loaded(w);
    EXPECT_DOUBLE_EQ(R(w, spd::HorizontalDivisions), 1);
    EXPECT_DOUBLE_EQ(R(w, spd::VerticalDivisions), 3);
    SetBinLoadVersion(version);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The wall line a window stands on has the window's opening cut from its face: along the window
// and from its elevation up by its height, a millimetre inside; the elliptical window's hole is
// its oval.
TEST_F(SpdWindows, TheWallHasTheWindowsHoleInItsFace)
{
    ResetSceneKit();
    Snapper* line = PlaceLine(MakePoint(1, 1), MakePoint(5, 1), nullptr);
    ASSERT_NE(line, nullptr);
    auto hole = [&](const char* kind, double* u0, double* u1, double* v0, double* v1) {
        Snapper* w = InsertStraightWindow(kind, MakePoint(2, 1), 0, 1.2, 0.2, nullptr);
        EXPECT_NE(w, nullptr) << kind;
        const Obj3D list = MakeSolidLineWall3D(line, 0, 0, 0, 4, 2.5, 0, 0);
        KitObject* record = list ? Scene().Find(list) : nullptr;
        size_t holes = 0;
        *u0 = *v0 = 1e9;
        *u1 = *v1 = -1e9;
        if (record && record->members.size() == 1)
            if (KitObject* face = Scene().Find(record->members[0])) {
                holes = face->trimming.size();
                for (const std::vector<double>& loop : face->trimming)
                    for (size_t i = 0; i + 1 < loop.size(); i += 2) {
                        *u0 = std::fmin(*u0, loop[i]);
                        *u1 = std::fmax(*u1, loop[i]);
                        *v0 = std::fmin(*v0, loop[i + 1]);
                        *v1 = std::fmax(*v1, loop[i + 1]);
                    }
            }
        if (w) DeleteSpdObject(w);
        FlushDeadpool();
        return holes;
    };
    double u0, u1, v0, v1;
    // The face's square: the length's part of the 4 m line, then the height's part.
    ASSERT_EQ(hole("DividedWindow", &u0, &u1, &v0, &v1), 1u);
    EXPECT_NEAR(u0, 1.001 / 4, 1e-6);
    EXPECT_NEAR(u1, 2.199 / 4, 1e-6);
    EXPECT_NEAR(v0, 0.701 / 2.5, 1e-6);
    EXPECT_NEAR(v1, 1.899 / 2.5, 1e-6);
    ASSERT_EQ(hole("EllipticalWindow", &u0, &u1, &v0, &v1), 1u);
    EXPECT_NEAR(u0, 1 / 4.0, 2e-3);
    EXPECT_NEAR(u1, 2.2 / 4, 2e-3);
    EXPECT_NEAR(v0, 0.7 / 2.5, 2e-3);
    EXPECT_NEAR(v1, 1.9 / 2.5, 2e-3);
    RemoveSceneKit();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace

}  // namespace windowtool
