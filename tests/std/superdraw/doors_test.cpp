// The door and gate tools of the house page driven through the drawing window's own slots, as the
// mouse drives them: four clicks for a door, three for a gate, what leaving the drawing leaves in
// each step, the kinds of the house defaults, the flips, the double door's ends, the bodies that
// stand in the walls' holes, saving and opening again, and the shipped sample of doors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "kernel/basic/enum.h"
#include "kernel/basic/seq.h"
#include "kernel/core/binload.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/stdsyms.h"
#include "std/superdraw/init.h"
#include "std/superdraw/line/line.h"
#include "std/superdraw/wall.h"
#include "std/superdraw/window/door.h"
#include "std/superdraw/window/straight.h"
#include "tests/std/superdraw/spd_fixture.h"
#include "tests/t3d/objwriter.h"
#include "tests/t3d/scenekit.h"

// In a namespace of its own, so that its names stay out of the files compiled with it.
namespace doortool {

using namespace superdraw;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;
constexpr const char* kKinds[] = {"StandardDoor", "OpenRectDoor", "MirrorDoor", "MirrorGlassDoor",
                                  "GlassDoor"};

class SpdDoors : public SpdWindow {
protected:
    void SetUp() override
    {
        SpdWindow::SetUp();
        BuildPkgToolbox(kSpdHousePkg);
    }
    void TearDown() override
    {
        for (const char* key :
             {"HouseDefaultDoorType", "HouseDefaultGateOpening", "HouseDefaultDoorHandleType",
              "HouseDefaultOuterDoorFrameTHickness", "HouseDefaultDoorHeight"})
            RemovePref(kSpdPkg, key);
        SpdWindow::TearDown();
    }
    static Snapper* ChooseEntry(const char* entryName, PointValue p)
    {
        Snapper* entry = GetToolboxSelectObj(kSpdHousePkg, entryName);
        EXPECT_NE(entry, nullptr) << "no " << entryName << " entry on the house page";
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
    static void Wall()
    {
        ASSERT_NE(InsertLine(MakePoint(0, 0), MakePoint(6, 0), nullptr), nullptr);
    }
    // Start at (x, 0), width along the wall, depth across it, then the leaf's pointer.
    static void FourClicks(double x, double width, double depth, PointValue leaf)
    {
        Click(MakePoint(x, 0));
        Move(MakePoint(x + width, 0));
        Click(MakePoint(x + width, 0));
        Move(MakePoint(x + width / 2, depth));
        Click(MakePoint(x + width / 2, depth));
        Move(leaf);
        Click(leaf);
    }
    static std::vector<Snapper*> AllDoors()
    {
        std::vector<Snapper*> out;
        for (const char* k : {"StandardDoor", "OpenRectDoor", "MirrorDoor", "MirrorGlassDoor",
                              "GlassDoor", "DoubleDoor", "RollGate", "SlideDoor"})
            for (Snapper* s : Placed(k)) out.push_back(s);
        return out;
    }
};

// The door in four clicks: 0.8 along the wall, 0.2 across, the pointer at 30 degrees from the
// wall line as seen from the hinge gives width 0.8, depth 0.2, the leaf at 30 and the second
// angle at 150 degrees; the house defaults of a door, none stored.
TEST_F(SpdDoors, FourClicksGiveTheDoorAndItsLeafAngle)
{
    Wall();
    Snapper* cursor = ChooseEntry("StraightDoor", MakePoint(1, 0));
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(IsSpdInstance("StandardDoor", cursor)) << "no stored kind: a standard door";
    const PointValue hinge = MakePoint(1.01, 0.2);
    FourClicks(1, 0.8, 0.2,
               MakePoint(hinge.x + 0.6 * std::cos(30 * kDeg), hinge.y + 0.6 * std::sin(30 * kDeg)));
    Key(27);
    Leave(MakePoint(9, 9));
    const std::vector<Snapper*> doors = Placed("StandardDoor");
    ASSERT_EQ(doors.size(), 1u);
    Snapper* d = doors[0];
    EXPECT_NEAR(d->p.x, 1, 1e-9);
    EXPECT_NEAR(d->p.y, 0, 1e-9);
    EXPECT_NEAR(d->rot, 0, 1e-12);
    EXPECT_NEAR(Wd(d), 0.8, 1e-9);
    EXPECT_NEAR(D(d), 0.2, 1e-9);
    EXPECT_NEAR(R(d, spd::DoorAngle), 30 * kDeg, 1e-12);
    EXPECT_NEAR(R(d, spd::DoorAngle2), 150 * kDeg, 1e-12);
    const struct {
        property* p;
        double v;
    } defaults[] = {{&spd::InnerFrameThickness, 0.01},
                    {&spd::OuterFrameThickness, 0.02},
                    {&spd::DoorDepth, 0.05},
                    {&zcs::height, 2.11},
                    {&spd::Elevation, 0}};
    for (const auto& k : defaults) EXPECT_DOUBLE_EQ(R(d, *k.p), k.v) << FindEnumName(k.p);
    EXPECT_EQ(GetProp(d, &spd::DoorStep), 1);
    EXPECT_EQ(GetProp(d, &spd::DoorHandleType), 0);
    EXPECT_FALSE(HasOwnProp(d, &spd::InsideFirst));
    EXPECT_EQ(GetWindowMinDepth(d), 0.05);
    // Its opening in the wall's elevation: the rectangle from the floor up by its height.
    auto outline = SpdObjSlot<Graph* (*)(Snapper*)>(d, kSpdOpeningOutline);
    ASSERT_NE(outline, nullptr);
    Graph* g = outline(d);
    const RectValue box = GetGraphBounds(g);
    EXPECT_NEAR(box.x, 0, 1e-9);
    EXPECT_NEAR(box.y, 0, 1e-9);
    EXPECT_NEAR(box.width, 0.8, 1e-6);
    EXPECT_NEAR(box.height, 2.11, 1e-6);
    DeleteGraph(g);
    // The handles: the leaf's end among them.
    const PointValue end = GetSnapGlobalPos(d, &spdzn::doorEnd);
    EXPECT_NEAR(end.x, 1.01 + 0.78 * std::cos(30 * kDeg), 1e-9);
    EXPECT_NEAR(end.y, 0.2 + 0.78 * std::sin(30 * kDeg), 1e-9);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A pointer on the near side of the base line in the leaf step turns the door to that side: the
// origin moves to the far face and the depth turns round.
TEST_F(SpdDoors, TheLeafStepsPointerChoosesTheSide)
{
    Wall();
    ASSERT_NE(ChooseEntry("StraightDoor", MakePoint(1, 0)), nullptr);
    FourClicks(1, 0.9, 0.25, MakePoint(1.01, -0.7));
    Key(27);
    Leave(MakePoint(9, 9));
    const std::vector<Snapper*> doors = Placed("StandardDoor");
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_NEAR(doors[0]->p.x, 1, 1e-9);
    EXPECT_NEAR(doors[0]->p.y, 0.25, 1e-9) << "the origin on the far face";
    EXPECT_NEAR(D(doors[0]), -0.25, 1e-9);
    EXPECT_NEAR(R(doors[0], spd::DoorAngle), 90 * kDeg, 1e-12);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A hinge side typed and locked in the leaf step turns the hinge to the other end once; the
// steps after with the same lock leave it there.
TEST_F(SpdDoors, ALockedHingeSideTurnsTheHingeOnce)
{
    Wall();
    ASSERT_NE(ChooseEntry("StraightDoor", MakePoint(1, 0)), nullptr);
    Click(MakePoint(1, 0));
    Move(MakePoint(2, 0));
    Click(MakePoint(2, 0));
    Move(MakePoint(1.5, 0.2));
    Click(MakePoint(1.5, 0.2));
    Snapper* d = Cursor();
    ASSERT_NE(d, nullptr);
    SetSpdInputValue(8, 1);
    LockSpdInput(8);
    Move(MakePoint(1.5, 0.9));
    EXPECT_NEAR(d->p.x, 2, 1e-9) << "the origin at the other end";
    EXPECT_NEAR(d->rot, kPi, 1e-9);
    EXPECT_NEAR(D(d), -0.2, 1e-9);
    Move(MakePoint(1.6, 0.9));
    Move(MakePoint(1.4, 0.8));
    EXPECT_NEAR(d->p.x, 2, 1e-9) << "turned once only";
    EXPECT_NEAR(d->rot, kPi, 1e-9);
    Click(MakePoint(1.4, 0.8));
    Key(27);
    Leave(MakePoint(9, 9));
    ASSERT_EQ(Placed("StandardDoor").size(), 1u);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdDoors, TheToolInsertsTheKindOfTheHouseDefaults)
{
    const struct {
        const char* stored;
        const char* kind;
    } cases[] = {{"OpenRectDoor", "OpenRectDoor"},       {"MirrorDoor", "MirrorDoor"},
                 {"MirrorGlassDoor", "MirrorGlassDoor"}, {"GlassDoor", "GlassDoor"},
                 {"StandardDoor", "StandardDoor"},       {"Trapdoor", "StandardDoor"}};
    for (const auto& c : cases) {
        PutPrefSTR(kSpdPkg, "HouseDefaultDoorType", c.stored);
        Snapper* cursor = ChooseEntry("StraightDoor", MakePoint(1, 1));
        ASSERT_NE(cursor, nullptr) << c.stored;
        EXPECT_EQ(ObjClass(cursor), Spd(c.kind)) << c.stored;
        Leave(MakePoint(9, 9));
        FlushDeadpool();
    }
    // The double door's panel code follows the house default; an open one has no leaves.
    PutPrefSTR(kSpdPkg, "HouseDefaultDoorType", "OpenRectDoor");
    PutPrefINT(kSpdPkg, "HouseDefaultGateOpening", 50);
    Snapper* dd = ChooseEntry("DoubleDoor", MakePoint(1, 1));
    ASSERT_NE(dd, nullptr);
    EXPECT_EQ(GetProp(dd, &StdCommonProp::DoorType), 1);
    Leave(MakePoint(9, 9));
    FlushDeadpool();
    // A new roll gate stands 2 high at the floor whatever the door height; half open.
    PutPrefREAL(kSpdPkg, "HouseDefaultDoorHeight", 2.4);
    Snapper* gate = ChooseEntry("RollGate", MakePoint(1, 1));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(R(gate, zcs::height), 2);
    EXPECT_EQ(R(gate, spd::Elevation), 0);
    EXPECT_EQ(R(gate, spd::GateOpening), 0.5);
    Leave(MakePoint(9, 9));
    FlushDeadpool();
    Snapper* slide = ChooseEntry("SlideDoor", MakePoint(1, 1));
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(R(slide, spd::SlideDoorOpening), 0.5);
    EXPECT_EQ(R(slide, spd::GateOpening), 0) << "not the roll gate's";
    SurfaceTable* own = GetOwnSurfaces(slide);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(GetSurface(own, "RollGateClothFace"), nullptr);
    EXPECT_NE(GetSurface(own, "SlideDoorDoor"), nullptr);
    Leave(MakePoint(9, 9));
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// What leaving the drawing leaves, step by step, for a door, a double door and a sliding door.
TEST_F(SpdDoors, WhatLeavingTheDrawingLeavesInEachStep)
{
    Wall();
    // Waiting, and Escape: nothing.
    ASSERT_NE(ChooseEntry("StraightDoor", MakePoint(1, 0)), nullptr);
    Leave(MakePoint(9, 9));
    ASSERT_NE(ChooseEntry("StraightDoor", MakePoint(1, 0)), nullptr);
    Click(MakePoint(1, 0));
    Key(27);
    Leave(MakePoint(9, 9));
    EXPECT_TRUE(AllDoors().empty());
    struct Step {
        const char* entry;
        int clicks;  // clicks made before leaving
        const char* kind;
        double width, depth, angle;
    };
    const double t = GetSpdDefaultThickness();
    const Step steps[] = {
        {"StraightDoor", 1, "StandardDoor", 1, 0, 45},      // width step: 1 wide, unturned
        {"StraightDoor", 2, "StandardDoor", 0.8, t, 45},    // depth step: the default thickness
        {"StraightDoor", 3, "StandardDoor", 0.8, 0.3, 45},  // leaf step: open at 45 degrees
        {"DoubleDoor", 1, "DoubleDoor", 2, 0, 45},
        {"SlideDoor", 1, "SlideDoor", 2, 0, 0},
        {"RollGate", 2, "RollGate", 0.8, t, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.entry << " " << s.clicks);
        ASSERT_NE(ChooseEntry(s.entry, MakePoint(1, 0)), nullptr);
        Click(MakePoint(1, 0));
        if (s.clicks >= 2) {
            Move(MakePoint(1.8, 0));
            Click(MakePoint(1.8, 0));
            Move(MakePoint(1.4, 0.3));
        } else {
            Move(MakePoint(1.5, 1.5));
        }
        if (s.clicks >= 3) {
            Click(MakePoint(1.4, 0.3));
            Move(MakePoint(1.4, 1.0));
        }
        Leave(MakePoint(1.5, 1.5));
        std::vector<Snapper*> placed = Placed(s.kind);
        ASSERT_EQ(placed.size(), 1u);
        Snapper* d = placed[0];
        EXPECT_NEAR(d->p.x, 1, 1e-9);
        EXPECT_NEAR(Wd(d), s.width, 1e-9);
        if (s.clicks == 1) {
            EXPECT_EQ(d->rot, 0);
        }
        if (s.depth) {
            EXPECT_NEAR(D(d), s.depth, 1e-9);
        }
        if (s.angle) {
            EXPECT_NEAR(R(d, spd::DoorAngle), s.angle * kDeg, 1e-12);
        }
        if (std::strcmp(s.kind, "DoubleDoor") == 0) {
            EXPECT_DOUBLE_EQ(R(d, spd::Width1), 1);
            EXPECT_DOUBLE_EQ(R(d, spd::Width2), 1);
        }
        EXPECT_EQ(GetShapeState(d), 0);
        DeleteSpdObject(d);
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Each flip once moves the opening's frame as worked out here and twice restores it, under a
// turned wall; the sliding door's flips do nothing to a roll gate.
TEST_F(SpdDoors, FlipsOnceAndTwiceUnderRotation)
{
    const double rot = 0.7, c = std::cos(rot), s = std::sin(rot);
    const PointValue at = MakePoint(2, 1);
    struct Case {
        const char* kind;
        int flip;  // 0 swing, 1 hinge
    };
    for (const Case& k : {Case {"StandardDoor", 0}, Case {"StandardDoor", 1},
                          Case {"DoubleDoor", 1}, Case {"SlideDoor", 0}, Case {"SlideDoor", 1}}) {
        SCOPED_TRACE(::testing::Message() << k.kind << " " << k.flip);
        Snapper* d = InsertDoor(k.kind, at, rot, 1.2, 0.3, nullptr);
        ASSERT_NE(d, nullptr);
        const bool slide = std::strcmp(k.kind, "SlideDoor") == 0;
        auto flip = [&] {
            if (slide) return k.flip ? FlipSlideDoorHinge(d) : FlipSlideDoorSide(d);
            if (k.flip) {
                FlipDoorHinge(d);
                return 1;
            }
            return FlipDoorSwing(d);
        };
        flip();
        const PointValue want = k.flip ? MakePoint(at.x + 1.2 * c, at.y + 1.2 * s)
                                       : MakePoint(at.x - 0.3 * s, at.y + 0.3 * c);
        EXPECT_NEAR(d->p.x, want.x, 1e-12);
        EXPECT_NEAR(d->p.y, want.y, 1e-12);
        EXPECT_NEAR(std::remainder(d->rot - rot - (k.flip ? kPi : 0), 2 * kPi), 0, 1e-12);
        EXPECT_NEAR(D(d), -0.3, 1e-12);
        flip();
        EXPECT_NEAR(d->p.x, at.x, 1e-12);
        EXPECT_NEAR(d->p.y, at.y, 1e-12);
        EXPECT_NEAR(std::remainder(d->rot - rot, 2 * kPi), 0, 1e-12);
        EXPECT_NEAR(D(d), 0.3, 1e-12);
        DeleteSpdObject(d);
        FlushDeadpool();
    }
    Snapper* gate = InsertDoor("RollGate", at, rot, 2, 0.3, nullptr);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(FlipSlideDoorHinge(gate), 0);
    EXPECT_EQ(FlipSlideDoorSide(gate), 0);
    EXPECT_EQ(FlipDoorSwing(gate), 0);
    EXPECT_NEAR(gate->p.x, at.x, 1e-12);
    EXPECT_NEAR(D(gate), 0.3, 1e-12);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The double door's far end pulled in below the smallest leaf: the first leaf keeps its width,
// the second stops at 0.3; pulled out again the second grows (the origin's end is the rules'
// table's).
TEST_F(SpdDoors, TheDoubleDoorsEndsKeepBothLeaves)
{
    Wall();
    Snapper* d = InsertDoor("DoubleDoor", MakePoint(1, 0), 0, 1.6, 0.2, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(R(d, zcs::minWidth), 0.3);
    DragHandle(d, MakePoint(1.3, 0.1), &zn::right, MakePoint(1.9, 0.1));
    EXPECT_NEAR(Wd(d), 1.1, 1e-9);
    EXPECT_NEAR(R(d, spd::Width1), 0.8, 1e-9);
    EXPECT_NEAR(R(d, spd::Width2), 0.3, 1e-9);
    // Pulled out again by the far corner, the second leaf grows.
    DragHandle(d, MakePoint(1.3, 0.1), &zn::upRight, MakePoint(2.5, 0));
    EXPECT_NEAR(Wd(d), 1.5, 1e-9);
    EXPECT_NEAR(R(d, spd::Width1), 0.8, 1e-9);
    EXPECT_NEAR(R(d, spd::Width2), 0.7, 1e-9);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// An open doorway has no leaves to turn: the leaf-end handles are off, so a press where the
// first leaf's end would be picks up nothing; with leaves the same press takes the leaf along.
TEST_F(SpdDoors, AnOpenDoorwaysLeafEndsAreNoHandles)
{
    Wall();
    for (const int32_t type : {1, 0}) {
        Snapper* d = InsertDoor("DoubleDoor", MakePoint(1, 0), 0, 1.6, 0.2, nullptr);
        ASSERT_NE(d, nullptr);
        PutProp(d, &StdCommonProp::DoorType, type);
        SpdCallVoid(d, kSpdUpdateStateChange);
        Click(MakePoint(1.8, 0.1));
        ASSERT_EQ(GetSelectObj(), d);
        const double angle = R(d, spd::DoorAngle);
        const PointValue end = GetSnapGlobalPos(d, &spdzn::doorEnd);
        Move(end);
        Press(end);
        Release(end);
        EXPECT_EQ(GetExtendStretchMode() == kSpdStretchFollow, type == 0) << type;
        const PointValue to = MakePoint(1.2, 0.9);
        Move(to);
        Click(to);
        if (type == 1)
            EXPECT_DOUBLE_EQ(R(d, spd::DoorAngle), angle) << "no leaf turned";
        else
            EXPECT_GT(std::fabs(R(d, spd::DoorAngle) - angle), 0.1) << "the leaf follows";
        Key(27);
        DeleteSpdObject(d);
    }
}

// A handle's stretch is one undo step: Ctrl+Z gives the door its former width and place back.
TEST_F(SpdDoors, UndoTakesBackAHandlesStretch)
{
    Wall();
    struct Case {
        const char* kind;
        EnumSym handle;
        PointValue pick, to;
    };
    const Case cases[] = {
        {"DoubleDoor", &zn::upRight, MakePoint(1.3, 0.1), MakePoint(3.0, 0)},
        {"DoubleDoor", &zn::right, MakePoint(1.3, 0.1), MakePoint(1.9, 0.1)},
        {"StandardDoor", &zn::right, MakePoint(1.3, 0.1), MakePoint(2.4, 0.1)},
    };
    for (const Case& c : cases) {
        Snapper* d = InsertDoor(c.kind, MakePoint(1, 0), 0, 1.6, 0.2, nullptr);
        ASSERT_NE(d, nullptr);
        ClearUndoHistory();
        DragHandle(d, c.pick, c.handle, c.to);
        ASSERT_GT(std::fabs(Wd(d) - 1.6), 0.1) << c.kind << " not stretched";
        ASSERT_FALSE(GetUndoList().empty()) << c.kind << ": the stretch left no step";
        Undo();
        FlushUpdates();
        const std::vector<Snapper*> back = Placed(c.kind);
        ASSERT_EQ(back.size(), 1u) << c.kind;
        EXPECT_NEAR(Wd(back[0]), 1.6, 1e-9) << c.kind;
        EXPECT_NEAR(back[0]->p.x, 1, 1e-9) << c.kind;
        if (std::strcmp(c.kind, "DoubleDoor") == 0) {
            EXPECT_NEAR(R(back[0], spd::Width1), 0.8, 1e-9);
            EXPECT_NEAR(R(back[0], spd::Width2), 0.8, 1e-9);
        }
        DeleteSpdObject(back[0]);
    }
    // Set in by the tool, the door hangs in the wall: its handles stretch it along the wall.
    for (const Case& c : cases) {
        ASSERT_NE(
            ChooseEntry(std::strcmp(c.kind, "DoubleDoor") == 0 ? "DoubleDoor" : "StraightDoor",
                        MakePoint(1, 0)),
            nullptr);
        FourClicks(1, 1.6, 0.2, MakePoint(1.1, 0.9));
        Key(27);
        Leave(MakePoint(9, 9));
        const std::vector<Snapper*> placed = Placed(c.kind);
        ASSERT_EQ(placed.size(), 1u) << c.kind;
        Snapper* d = placed[0];
        const double width = Wd(d);
        ClearUndoHistory();
        const PointValue h = GetSnapGlobalPos(d, c.handle);
        DragHandle(d, c.pick, c.handle, MakePoint(h.x + 0.6, h.y));
        Click(MakePoint(5, 3));
        ASSERT_GT(std::fabs(Wd(d) - width), 0.1) << c.kind << " not stretched in the wall";
        ASSERT_FALSE(GetUndoList().empty()) << c.kind << ": the stretch in the wall left no step";
        Undo();
        FlushUpdates();
        const std::vector<Snapper*> back = Placed(c.kind);
        ASSERT_EQ(back.size(), 1u) << c.kind;
        EXPECT_NEAR(Wd(back[0]), width, 1e-9) << c.kind << " in the wall";
        DeleteSpdObject(back[0]);
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// As a user goes: a door dragged along the wall, then the double door beside it stretched by
// its far end; the first Ctrl+Z takes back the stretch only, the second the drag.
TEST_F(SpdDoors, AfterADragTheFirstUndoTakesBackTheStretch)
{
    ASSERT_NE(InsertLine(MakePoint(0, 0), MakePoint(12, 0), nullptr), nullptr);
    ASSERT_NE(ChooseEntry("StraightDoor", MakePoint(1, 0)), nullptr);
    FourClicks(1, 1, 0.2, MakePoint(1.1, 0.9));
    Key(27);
    Leave(MakePoint(11, 9));
    ASSERT_NE(ChooseEntry("DoubleDoor", MakePoint(4, 0)), nullptr);
    FourClicks(4, 2, 0.2, MakePoint(4.1, -0.9));
    Key(27);
    Leave(MakePoint(11, 9));
    ASSERT_EQ(Placed("StandardDoor").size(), 1u);
    ASSERT_EQ(Placed("DoubleDoor").size(), 1u);
    Snapper* door = Placed("StandardDoor")[0];
    Snapper* dd = Placed("DoubleDoor")[0];
    const double x0 = door->p.x, width = Wd(dd);
    ClearUndoHistory();
    // The door dragged 0.5 along the wall.
    const PointValue grab = MakePoint(x0 + 0.5, 0.1);
    Move(grab);
    Press(grab);
    for (int i = 1; i <= 8; i++) Drag(MakePoint(grab.x + 0.5 * i / 8, grab.y));
    DragRelease(MakePoint(grab.x + 0.5, grab.y));
    Click(MakePoint(11, 5));
    ASSERT_NEAR(Placed("StandardDoor")[0]->p.x, x0 + 0.5, 1e-6) << "not dragged";
    // The double door's far end 0.6 further.
    const PointValue h = GetSnapGlobalPos(dd, &zn::upRight);
    DragHandle(dd, MakePoint(h.x - 0.5, 0.1), &zn::upRight, MakePoint(h.x + 0.6, h.y));
    Click(MakePoint(11, 5));
    ASSERT_NEAR(Wd(dd), width + 0.6, 1e-6) << "not stretched";
    Undo();
    FlushUpdates();
    ASSERT_EQ(Placed("DoubleDoor").size(), 1u);
    ASSERT_EQ(Placed("StandardDoor").size(), 1u);
    EXPECT_NEAR(Wd(Placed("DoubleDoor")[0]), width, 1e-9) << "the stretch taken back";
    EXPECT_NEAR(Placed("StandardDoor")[0]->p.x, x0 + 0.5, 1e-6) << "the drag kept";
    Undo();
    FlushUpdates();
    EXPECT_NEAR(Placed("StandardDoor")[0]->p.x, x0, 1e-6) << "the drag taken back";
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

struct Bounds {
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    std::vector<std::array<double, 3>> points;
    size_t faces = 0;
    bool closed = true;
};

Bounds BodyOf(Snapper* d)
{
    Bounds b;
    auto get3D = SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(d, kSpdGet3D);
    if (!get3D) return b;
    const auto body = static_cast<Obj3D>(get3D(d, 0));
    if (!body) return b;
    pseq* bodies = NewPSeq(4);
    AppendPSeq(bodies, PrimAsPtr(body));
    ObjWriter out;
    ExportObj(&out, bodies);
    DeleteSeq(bodies);
    b.faces = out.faces.size();
    // Closed: every edge of the triangles is used an even number of times (each box's edges
    // twice; boxes meeting at an edge four times).
    std::map<std::string, int> edges;
    auto key = [](const std::array<double, 3>& p) {
        char k[96];
        std::snprintf(k, sizeof k, "%.6f %.6f %.6f", p[0] + 0.0, p[1] + 0.0, p[2] + 0.0);
        return std::string(k);
    };
    for (const ObjFace& f : out.faces) {
        for (size_t i = 0; i < f.corners.size(); i++) {
            std::string a = key(f.corners[i]), c = key(f.corners[(i + 1) % f.corners.size()]);
            if (c < a) std::swap(a, c);
            edges[a + "|" + c]++;
            b.points.push_back(f.corners[i]);
            for (int k = 0; k < 3; k++) {
                b.lo[k] = std::fmin(b.lo[k], f.corners[i][k]);
                b.hi[k] = std::fmax(b.hi[k], f.corners[i][k]);
            }
        }
    }
    for (const auto& e : edges)
        if (e.second % 2) b.closed = false;
    return b;
}

// The export's points are single floats: within their precision.
double Tol(double v) { return 1e-6 + 2e-7 * std::fabs(v); }
bool HasPoint(const Bounds& b, double x, double y, double z)
{
    for (const auto& p : b.points)
        if (std::fabs(p[0] - x) < Tol(x) && std::fabs(p[1] - y) < Tol(y) &&
            std::fabs(p[2] - z) < Tol(z))
            return true;
    return false;
}

// Each door's body from its plan and height: the frame over the opening from the floor up by the
// height, the leaf turned by its angle about its hinge (its far corner where the plan draws the
// leaf's end), closed; the open opening has no leaf. A door turned on its wall and one a hundred
// times larger alike.
TEST_F(SpdDoors, EachDoorsBodyStandsInTheHoleWithItsLeafTurned)
{
    UseRealKit();
    SetExportFaceting3D();
    for (const double k : {1.0, 100.0})
        for (const char* kind : kKinds)
            for (const double depth : {0.25, -0.25}) {
                SCOPED_TRACE(::testing::Message() << kind << " " << depth << " " << k);
                const double a = 0.9 * k, b = depth * k;
                Snapper* d = InsertDoor(kind, MakePoint(1, 2), 0, a, b, nullptr);
                ASSERT_NE(d, nullptr);
                PutRealProp(d, &zcs::height, 2.11 * k);
                PutRealProp(d, &spd::DoorAngle, 60 * kDeg);
                SpdReshape(d);
                const Bounds body = BodyOf(d);
                ASSERT_GT(body.faces, 0u);
                EXPECT_TRUE(body.closed);
                EXPECT_NEAR(body.lo[2], -2.11 * k, 1e-6) << "up by its height";
                EXPECT_NEAR(body.hi[2], 0, 1e-6) << "from the floor";
                EXPECT_NEAR(body.lo[0], 1, 1e-6);
                const bool leaf = std::strcmp(kind, "OpenRectDoor") != 0;
                const double s = b > 0 ? 1 : -1;
                // The leaf's face on the hinge's line, at its far end, at the top of the leaf.
                const double c = 0.01, r = a - 2 * c;
                const double x = 1 + c + r * std::cos(60 * kDeg);
                const double y = 2 + b + s * r * std::sin(60 * kDeg);
                const double top = -(2.11 * k - 0.02);
                EXPECT_EQ(HasPoint(body, x, y, top), leaf) << x << " " << y;
                if (leaf) {
                    EXPECT_NEAR(s > 0 ? body.hi[1] : body.lo[1], y, Tol(y)) << "nothing beyond";
                } else {
                    EXPECT_NEAR(body.hi[0], 1 + a, 1e-6);
                    EXPECT_NEAR(body.lo[1], 2 + std::fmin(0.0, b), 1e-6);
                    EXPECT_NEAR(body.hi[1], 2 + std::fmax(0.0, b), 1e-6);
                }
                DeleteSpdObject(d);
                FlushDeadpool();
            }
    RemoveSceneKit();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The double door's two leaves turned each by its own angle; the roll gate's curtain rolled up by
// its opening; the sliding door's leaf where its plan draws it.
TEST_F(SpdDoors, DoubleDoorAndGateBodies)
{
    UseRealKit();
    SetExportFaceting3D();
    Snapper* d = InsertDoor("DoubleDoor", MakePoint(0, 0), 0, 1.6, 0.2, nullptr);
    ASSERT_NE(d, nullptr);
    PutRealProp(d, &spd::DoorAngle, 30 * kDeg);
    PutRealProp(d, &spd::DoorAngle2, 120 * kDeg);
    SpdReshape(d);
    Bounds body = BodyOf(d);
    EXPECT_TRUE(body.closed);
    const double top = -(2.11 - 0.02);
    EXPECT_TRUE(
        HasPoint(body, 0.01 + 0.79 * std::cos(30 * kDeg), 0.2 + 0.79 * std::sin(30 * kDeg), top));
    EXPECT_TRUE(
        HasPoint(body, 1.59 + 0.79 * std::cos(120 * kDeg), 0.2 + 0.79 * std::sin(120 * kDeg), top));
    EXPECT_NEAR(body.lo[2], -2.11, 1e-6);
    DeleteSpdObject(d);
    for (const double open : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(open);
        Snapper* g = InsertDoor("RollGate", MakePoint(0, 0), 0, 3, 0.3, nullptr);
        ASSERT_NE(g, nullptr);
        PutRealProp(g, &spd::GateOpening, open);
        body = BodyOf(g);
        EXPECT_TRUE(body.closed);
        EXPECT_NEAR(body.lo[2], -2, 1e-6);
        EXPECT_NEAR(body.hi[2], 0, 1e-6);
        // The curtain's lowest edge on the wall's middle line.
        EXPECT_EQ(HasPoint(body, 0.17, 0.145, -2 * open), open < 1) << "curtain";
        DeleteSpdObject(g);
        Snapper* slide = InsertDoor("SlideDoor", MakePoint(0, 0), 0, 3, 0.2, nullptr);
        ASSERT_NE(slide, nullptr);
        PutRealProp(slide, &spd::SlideDoorOpening, open);
        PutRealProp(slide, &spd::DoorDepth, 0.05);
        body = BodyOf(slide);
        EXPECT_TRUE(body.closed);
        EXPECT_TRUE(HasPoint(body, 3 * open, 0.205, 0));
        EXPECT_TRUE(HasPoint(body, 3 * open + 3, 0.25, -2));
        DeleteSpdObject(slide);
        FlushDeadpool();
    }
    RemoveSceneKit();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Saved and opened again, each kind keeps its class, place, size, leaves and openings.
TEST_F(SpdDoors, SavedAndOpenedAgain)
{
    Wall();
    const char* all[] = {"StandardDoor", "OpenRectDoor", "MirrorDoor", "MirrorGlassDoor",
                         "GlassDoor",    "DoubleDoor",   "RollGate",   "SlideDoor"};
    for (int i = 0; i < 8; i++) {
        Snapper* d = InsertDoor(all[i], MakePoint(0.1 + 0.7 * i, 0), i % 2 ? kPi : 0, 0.6,
                                i % 3 ? 0.2 : -0.2, nullptr);
        ASSERT_NE(d, nullptr) << all[i];
        PutRealProp(d, &spd::DoorAngle, (10 + 5 * i) * kDeg);
        PutRealProp(d, &spd::SlideDoorOpening, 0.25);
        SpdReshape(d);
    }
    auto shapes = [&] {
        std::vector<std::string> out;
        for (Snapper* d : AllDoors()) {
            char line[240];
            std::snprintf(line, sizeof line, "%s %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f",
                          ObjClass(d)->name, d->p.x, d->p.y, d->rot, Wd(d), D(d),
                          R(d, spd::DoorAngle), R(d, zcs::height), R(d, spd::SlideDoorOpening));
            out.push_back(line);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> before = shapes();
    ASSERT_EQ(before.size(), 8u);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "spd-doors-roundtrip.zr";
    ASSERT_EQ(SaveDrawingFile(path.string().c_str(), 1), 1);
    ClearDrawing();
    FlushDeadpool();
    ASSERT_TRUE(AllDoors().empty());
    ASSERT_EQ(LoadDrawingFile(path.string().c_str(), 0), kLoadOk);
    std::filesystem::remove(path);
    EXPECT_EQ(shapes(), before);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The wall line a door stands on has the door's opening cut from its face: the face's u along its
// width, its v from the floor up by the door's height.
TEST_F(SpdDoors, TheWallHasTheDoorsHole)
{
    ResetSceneKit();
    Snapper* line = PlaceLine(MakePoint(1, 1), MakePoint(5, 1), nullptr);
    ASSERT_NE(line, nullptr);
    for (const char* kind : {"StandardDoor", "DoubleDoor", "RollGate", "SlideDoor"}) {
        SCOPED_TRACE(kind);
        Snapper* d = InsertDoor(kind, MakePoint(2, 1), 0, 1.2, 0.2, nullptr);
        ASSERT_NE(d, nullptr);
        const double h = R(d, zcs::height);
        const Obj3D list = MakeSolidLineWall3D(line, 0, 0, 0, 4, 2.5, 0, 0);
        KitObject* record = list ? Scene().Find(list) : nullptr;
        ASSERT_TRUE(record && record->members.size() == 1);
        KitObject* face = Scene().Find(record->members[0]);
        ASSERT_NE(face, nullptr);
        ASSERT_EQ(face->trimming.size(), 1u);
        double u0 = 1e9, u1 = -1e9, v0 = 1e9, v1 = -1e9;
        for (const std::vector<double>& loop : face->trimming)
            for (size_t i = 0; i + 1 < loop.size(); i += 2) {
                u0 = std::fmin(u0, loop[i]);
                u1 = std::fmax(u1, loop[i]);
                v0 = std::fmin(v0, loop[i + 1]);
                v1 = std::fmax(v1, loop[i + 1]);
            }
        EXPECT_NEAR(u0, 1 / 4.0, 1e-6);
        EXPECT_NEAR(u1, 2.2 / 4, 1e-6);
        // The wall keeps a tenth of a millimetre below the hole.
        EXPECT_GE(v0, 0);
        EXPECT_LT(v0, 0.001 / 2.5);
        EXPECT_NEAR(v1, h / 2.5, 1e-6);
        DeleteSpdObject(d);
        FlushDeadpool();
    }
    RemoveSceneKit();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace

}  // namespace doortool

namespace doorsample {

using namespace superdraw;

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

// The shipped sample of doors: a room of four wall lines 7 by 5 m with one door of each kind, a
// double door, a roll gate and a sliding door; the leaves open at angles of their own. A net
// partition (a wire-mesh cage wall) closes off the room's right part between the glass doors.
struct Opening {
    const char* kind;
    double x, y, rot, width, depth, angle, opening;
};
const Opening kOpenings[] = {
    {"StandardDoor", 0.5, 0, 0, 0.9, 0.2, 90, 0},
    {"MirrorDoor", 2.2, 0, 0, 0.9, -0.2, 60, 0},
    {"DoubleDoor", 4, 0, 0, 1.6, 0.2, 45, 0},
    {"GlassDoor", 7, 0.5, kPi / 2, 0.9, 0.2, 30, 0},
    {"MirrorGlassDoor", 7, 2.5, kPi / 2, 0.9, 0.2, 120, 0},
    {"RollGate", 6.5, 5, kPi, 2.4, 0.2, 0, 0.5},
    {"SlideDoor", 0, 4.5, 3 * kPi / 2, 1.2, 0.2, 0, 0.5},
    {"OpenRectDoor", 0, 2, 3 * kPi / 2, 0.9, 0.2, 0, 0},
};

class SpdDoorSample : public SpdWindow {
protected:
    static std::vector<std::string> Shapes()
    {
        std::vector<std::string> out;
        for (Snapper* obj : ViewOrder(GetCurView()))
            if (IsFullyAlive(obj) && obj->klass) {
                const SpdWall3DType* wall = GetShapeWall3DType(obj);
                char line[240];
                std::snprintf(line, sizeof line, "%s %s %.6f %.6f %.6f %.6f %.6f %.6f %.6f",
                              ObjClass(obj)->name, wall ? wall->key : "-", obj->p.x, obj->p.y,
                              obj->rot, GetRealPropOrZero(obj, &zcs::width),
                              GetRealPropOrZero(obj, &zcs::depth),
                              GetRealPropOrZero(obj, &spd::DoorAngle),
                              GetRealPropOrZero(obj, &spd::SlideDoorOpening) +
                                  GetRealPropOrZero(obj, &spd::GateOpening));
                out.push_back(line);
            }
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::filesystem::path Shipped()
    {
        return std::filesystem::path(ZR_SHIPPED_HOME) / "std/samples/doors.zr";
    }
};

TEST_F(SpdDoorSample, TheDoorsSampleSavedAndOpened)
{
    const PointValue corners[] = {MakePoint(0, 0), MakePoint(7, 0), MakePoint(7, 5),
                                  MakePoint(0, 5)};
    for (int i = 0; i < 4; i++)
        ASSERT_NE(InsertLine(corners[i], corners[(i + 1) % 4], nullptr), nullptr);
    Snapper* partition = InsertLine(MakePoint(4.5, 1.9), MakePoint(7, 1.9), nullptr);
    ASSERT_NE(partition, nullptr);
    PutStrProp(partition, &spd::Wall3DType, "Net");
    for (const Opening& o : kOpenings) {
        Snapper* d = InsertDoor(o.kind, MakePoint(o.x, o.y), o.rot, o.width, o.depth, nullptr);
        ASSERT_NE(d, nullptr) << o.kind;
        PutRealProp(d, &spd::DoorAngle, o.angle * kDeg);
        if (std::strcmp(o.kind, "DoubleDoor") == 0)
            PutRealProp(d, &spd::DoorAngle2, (180 - o.angle) * kDeg);
        if (std::strcmp(o.kind, "SlideDoor") == 0)
            PutRealProp(d, &spd::SlideDoorOpening, o.opening);
        if (std::strcmp(o.kind, "RollGate") == 0) PutRealProp(d, &spd::GateOpening, o.opening);
        SpdReshape(d);
    }
    const std::vector<std::string> drawn = Shapes();
    ASSERT_EQ(drawn.size(), 13u) << ::testing::PrintToString(drawn);
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                            [](const std::string& s) { return s.rfind("Line Net ", 0) == 0; }),
              1)
        << ::testing::PrintToString(drawn);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "spd-doors.zr";
    ASSERT_TRUE(SaveDrawing(path.string().c_str(), 0, 0, 0, 0, nullptr));
    if (const char* out = std::getenv("ZR_WRITE_SPD_DOORS")) {
        ASSERT_TRUE(SaveDrawing(out, 0, 0, 0, 0, nullptr)) << out;
    }
    for (const std::filesystem::path& file : {path, Shipped()}) {
        SCOPED_TRACE(file.string());
        ClearDrawing();
        FlushDeadpool();
        ASSERT_EQ(LoadDrawingFile(file.string().c_str(), 0), kLoadOk);
        EXPECT_FALSE(HadLoadDamage());
        EXPECT_EQ(Shapes(), drawn);
    }
    std::filesystem::remove(path);
    ClearDrawing();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The doors sample exported as a VRML world through the kernel's export: its walls (the net
// partition's frame from floor to top among them) and the openings' bodies. Beside it what the
// independent VRML97 reader (ctest superdraw_doors_vrml, tests/libs/lads/check_vrml.py) must find:
// in each door's hole the top corner of its leaf's free end where the leaf turned by the door's
// angle puts it, the gates' curtain and sliding leaf where their openings put them.
TEST_F(SpdDoorSample, TheDoorsSampleExportsTurnedLeavesInTheHoles)
{
    UseRealKit();
    SetExportFaceting3D();
    ASSERT_EQ(LoadDrawingFile(Shipped().string().c_str(), 0), kLoadOk);
    seq* primitives = NewSeq(16);
    std::vector<std::string> points;
    auto world = [](Snapper* obj, double x, double y, double z) {
        const PointValue q = TransformObjPos(obj, MakePoint(x, y));
        char line[160];
        std::snprintf(line, sizeof line, "point %.6f %.6f %.6f", q.x, q.y, z);
        return std::string(line);
    };
    int openings = 0;
    for (Snapper* obj : ViewOrder(GetCurView())) {
        if (!IsFullyAlive(obj) || !obj->klass) continue;
        if (const auto wall = static_cast<Obj3D>(GetSpdWall3D(obj, 0)))
            AppendSeq(primitives, int32_t(wall));
        // The net partition stands from its start on the floor to its end at its height.
        const SpdWall3DType* type = GetShapeWall3DType(obj);
        if (type && std::strcmp(type->key, "Net") == 0) {
            points.push_back(world(obj, 0, 0, 0));
            points.push_back(world(obj, GetRealPropOrZero(obj, &zcs::width), 0,
                                   -GetRealPropOrZero(obj, &zcs::height)));
        }
        auto get3D = SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSpdGet3D);
        if (!get3D || !(IsSpdInstance("BasicDoor", obj) || IsSpdInstance("RollGate", obj)))
            continue;
        const auto body = static_cast<Obj3D>(get3D(obj, 0));
        ASSERT_NE(body, 0u) << ObjClass(obj)->name;
        AppendSeq(primitives, int32_t(body));
        openings++;
        const double w = GetRealPropOrZero(obj, &zcs::width);
        const double d = GetRealPropOrZero(obj, &zcs::depth);
        const double h = GetRealPropOrZero(obj, &zcs::height);
        const double a = GetRealPropOrZero(obj, &spd::DoorAngle), s = d >= 0 ? 1 : -1;
        const double c = 0.01, top = -(h - 0.02);
        if (IsSpdInstance("OpenRectDoor", obj)) {
            points.push_back(world(obj, 0, 0, 0));
        } else if (IsSpdInstance("DoubleDoor", obj)) {
            const double w1 = GetRealPropOrZero(obj, &spd::Width1);
            const double a2 = GetRealPropOrZero(obj, &spd::DoorAngle2);
            points.push_back(
                world(obj, c + (w1 - c) * std::cos(a), d + s * (w1 - c) * std::sin(a), top));
            points.push_back(world(obj, w - c + (w - w1 - c) * std::cos(a2),
                                   d + s * (w - w1 - c) * std::sin(a2), top));
        } else if (IsSpdInstance("StraightDoor", obj)) {
            const double r = w - 2 * c;
            points.push_back(world(obj, c + r * std::cos(a), d + s * r * std::sin(a), top));
        } else if (IsSpdInstance("SlideDoor", obj)) {
            const double u = w * GetRealPropOrZero(obj, &spd::SlideDoorOpening);
            points.push_back(world(obj, u + w, d + s * 0.05, -h));
        } else {
            const double open = GetRealPropOrZero(obj, &spd::GateOpening);
            points.push_back(world(obj, 0.17, d / 2 - 0.005, -h * open));
        }
    }
    ASSERT_EQ(openings, 8);
    // Each body also as OBJ for assimp: within the box its plan and its swing reach (the plan's
    // rectangle and, for a leaf, the circle of the width round its hinge on the opening side),
    // from the floor up by its height; the open doorway's exactly its frame's box.
    const std::filesystem::path obj3d = std::filesystem::path(ZR_SPD_ARTIFACTS) / "doors3d";
    std::filesystem::remove_all(obj3d);
    std::filesystem::create_directories(obj3d);
    int n = 0;
    for (Snapper* obj : ViewOrder(GetCurView())) {
        if (!IsFullyAlive(obj) || !obj->klass ||
            !(IsSpdInstance("BasicDoor", obj) || IsSpdInstance("RollGate", obj)))
            continue;
        auto get3D = SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSpdGet3D);
        pseq* one = NewPSeq(1);
        AppendPSeq(one, PrimAsPtr(static_cast<Obj3D>(get3D(obj, 0))));
        ObjWriter w;
        ExportObj(&w, one);
        DeleteSeq(one);
        const double wd = GetRealPropOrZero(obj, &zcs::width);
        const double d = GetRealPropOrZero(obj, &zcs::depth);
        const double h = GetRealPropOrZero(obj, &zcs::height);
        std::vector<PointValue> reach {MakePoint(0, 0), MakePoint(wd, 0), MakePoint(0, d),
                                       MakePoint(wd, d)};
        const bool leaf = IsSpdInstance("BasicDoor", obj) && !IsSpdInstance("OpenRectDoor", obj);
        if (leaf || IsSpdInstance("SlideDoor", obj)) {
            const double s = d >= 0 ? 1 : -1;
            for (const PointValue q : {MakePoint(-wd, d - s * 0.1), MakePoint(2 * wd, d + s * wd)})
                reach.push_back(q);
        }
        double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
        for (const PointValue& q : reach) {
            const PointValue g = TransformObjPos(obj, q);
            lo[0] = std::fmin(lo[0], g.x);
            lo[1] = std::fmin(lo[1], g.y);
            hi[0] = std::fmax(hi[0], g.x);
            hi[1] = std::fmax(hi[1], g.y);
        }
        const std::string stem = std::to_string(++n) + "-" + ObjClass(obj)->name;
        std::ofstream(obj3d / (stem + ".obj")) << w.Text();
        char extent[200];
        std::snprintf(extent, sizeof extent, "%s %.6f %.6f %.6f %.6f %.6f %.6f\n",
                      IsSpdInstance("OpenRectDoor", obj) ? "exact" : "within", lo[0], lo[1], -h,
                      hi[0], hi[1], 0.0);
        std::ofstream(obj3d / (stem + ".extent")) << extent;
    }
    const std::filesystem::path folder = std::filesystem::path(ZR_SPD_ARTIFACTS) / "doors-vrml";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "doors.wrl";
    std::filesystem::remove(file);
    seq* lights = NewSeq(1);
    ExportVrml3D(primitives, lights, file.string().c_str());
    DeleteSeq(lights);
    DeleteSeq(primitives);
    ASSERT_TRUE(std::filesystem::exists(file)) << "no world written: the renderer is missing";
    std::ofstream expect(folder / "doors.wrl.expect");
    for (const std::string& p : points) expect << p << "\n";
    RemoveSceneKit();
    ClearDrawing();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace doorsample
