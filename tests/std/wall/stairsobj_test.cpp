// Stairs of every kind as drawing objects: the drawing lock copied on load, paste and change and
// the wall-parts flag deciding their visibility and toolbox activity; the status texts and the
// measure panels; the article lines of straight and winding stairs; the first drop stretching a
// flight's length and what hangs on stairs following a stretch; and undo bringing back a
// banister the kernel tore loose.
#include <map>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/discon.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/dbms/dbtext.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/newstairs/kit.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/wallsyms.h"
#include "tests/std/wall/wallpkg.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/report_capture.h"

namespace {

constexpr int32_t kDisconnectSlot = 20;
const char* const kStairsClasses[] = {"Stairs", "RoundStair", "NewStairs",
                                      "Ramp",   "Landing",    "Banister"};

std::string Rs(const char* key) { return WallRs(key); }

class StairsObjects : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitWallPackage();
        InitUndo();
        SetWallPartsVisible(1);
        SetSuperDrawLocked(0);
        Reports().clear();
    }
    void TearDown() override
    {
        SetWallPartsVisible(1);
        SetSuperDrawLocked(0);
        ResetCursorMode();
        CurDrawingTest::TearDown();
        FreePrefs();
    }
    Snapper* Put(const char* className, double x, double y)
    {
        Snapper* o =
            Place(static_cast<SnapperClass*>(GetClass("StdCommonWall", className)), x, y, 0, 7);
        ReshapeObj(o);
        return o;
    }
    static void Call(Snapper* obj, int32_t slot) { ObjSlot<void (*)(Snapper*)>(obj, slot)(obj); }
    static intptr_t Locked(const Snapper* obj) { return GetPropOrNil(obj, &zp::LockedOnDrawing); }
    // What the drawing shows now (undo puts rebuilt copies in place of changed objects).
    static std::vector<Snapper*> ShownOf(const char* className)
    {
        std::vector<Snapper*> out;
        for (ViewEntry* e = GetViewObjects(GetCurWindow()); e; e = e->next)
            if (e->link && e->link->obj && IsFullyAlive(e->link->obj) &&
                e->link->obj->klass == GetClass("StdCommonWall", className))
                out.push_back(e->link->obj);
        return out;
    }
};

TEST_F(StairsObjects, LockAndWallPartsFollowOnLoadPasteAndChange)
{
    double x = 0;
    for (const char* name : kStairsClasses) {
        SCOPED_TRACE(name);
        Snapper* s = Put(name, x += 6, 0);
        SetSuperDrawLocked(1);
        SetWallPartsVisible(0);
        Call(s, kStdLoaded);
        EXPECT_EQ(Locked(s), 1);
        EXPECT_EQ(IsZVisible(s), 0);
        SetSuperDrawLocked(0);
        Call(s, kStdPasted);
        EXPECT_EQ(Locked(s), 0);
        SetSuperDrawLocked(1);
        Call(s, kStdUpdateStateChange);
        EXPECT_EQ(Locked(s), 1);
        SetWallPartsVisible(1);
        Call(s, kStdDrawingTypeChanged);
        EXPECT_NE(IsZVisible(s), 0);
        auto active = ObjSlot<intptr_t (*)(Snapper*, char*)>(s, kSelToolboxActive);
        ASSERT_NE(active, nullptr);
        char reason[200] = "";
        const struct {
            int parts, locked;
            intptr_t want;
        } cases[] = {{1, 0, 1}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (const auto& c : cases) {
            SetWallPartsVisible(c.parts);
            SetSuperDrawLocked(c.locked);
            EXPECT_EQ(active(s, reason), c.want) << c.parts << " " << c.locked;
        }
        SetWallPartsVisible(1);
        SetSuperDrawLocked(0);
    }
}

// Each kind's status text on select, with the sizes it shows; in the measure mode its panel shows
// its width and length (a banister's length) and the text again.
TEST_F(StairsObjects, StatusTextsAndMeasurePanels)
{
    Snapper* stairs = Put("Stairs", 0, 0);
    Snapper* landingStairs = Put("Stairs", 5, 0);
    PutProp(landingStairs, &StdWallProp::StairType, 1);
    Snapper* flight = Put("NewStairs", 10, 0);
    Snapper* ramp = Put("Ramp", 15, 0);
    Snapper* landing = Put("Landing", 20, 0);
    Snapper* banister = Put("Banister", 25, 0);
    for (Snapper* o : {stairs, landingStairs, flight, ramp, landing, banister}) {
        PutRealProp(o, &zcs::width, 1.1);
        PutRealProp(o, &zcs::depth, 2.4);
        PutRealProp(o, &zcs::height, o == ramp ? 0.4 : 2.6);
        PutRealProp(o, &StdWallProp::StairStepHeight, 0.2);
        PutRealProp(o, &zp::z, -0.7);
        ReshapeObj(o);
    }
    const std::string sizes = Rs("Width") + " " + Dist(1.1) + "  " + Rs("Length") + " " + Dist(2.4);
    const std::string straight = sizes + "  " + Rs("Height") + " " + Dist(2.6) + "  " +
                                 Rs("StairsStepHeight") + " " + Dist(0.2) + "  " +
                                 Rs("StairsTotalHeight") + " ";
    const std::string elevation = Rs("Elevation") + " " + Dist(0.7);
    const struct {
        Snapper* obj;
        std::string text;
        bool width, onSelect;
    } cases[] = {
        {stairs, straight + Dist(2.6), true, true},
        {landingStairs, straight + Dist(2 * 2.6 - 0.9 * 0.2), true, true},
        {flight,
         sizes + " \n" + Rs("Height") + " " + Dist(2.6) + "  " + Rs("StairsStepHeight") + " " +
             Dist(0.2) + " \n" + elevation,
         true, true},
        // A gradient of 9 degrees (atan 0.4 / 2.4 = 9.46); a ramp says nothing of its own on
        // select.
        {ramp,
         sizes + " \n" + Rs("Height") + " " + Dist(0.4) + "  " + Rs("Gradient") + " 9 " +
             Rs("Degrees") + "\n" + elevation,
         true, false},
        {landing, sizes + " \n" + elevation, true, true},
        // The rail's height, whatever the banister's own.
        {banister, Rs("Length") + " " + Dist(2.4) + "  " + Rs("Height") + " " + Dist(1.2), false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ClearStatusText();
        ObjSlot<void (*)(Snapper*, PointValue)>(c.obj, kStdSelect)(c.obj, c.obj->p);
        if (c.onSelect) {
            EXPECT_EQ(std::string(GetStatusText()), c.text);
        } else {
            EXPECT_NE(std::string(GetStatusText()), c.text);
        }
        ClearStatusText();
        ResetCursorMode();  // the measure mode
        ASSERT_NE(NewDisplay(c.obj, c.obj->p), 0);
        ObjSlot<void (*)(Snapper*)>(c.obj, kStdShowMessage)(c.obj);
        if (c.width) {
            ASSERT_NE(GetDisplayField(c.obj, "RectWidthValue"), nullptr);
            EXPECT_EQ(std::string(GetDisplayField(c.obj, "RectWidthValue")->text), Dist(1.1));
        }
        ASSERT_NE(GetDisplayField(c.obj, "RectDepthValue"), nullptr);
        EXPECT_EQ(std::string(GetDisplayField(c.obj, "RectDepthValue")->text), Dist(2.4));
        EXPECT_EQ(std::string(GetStatusText()), c.text);
        DeleteDisplay(c.obj);
        // Outside the measure mode the panel and the text stay as they were.
        ClearStatusText();
        PutCursorMode(1);
        ObjSlot<void (*)(Snapper*)>(c.obj, kStdShowMessage)(c.obj);
        EXPECT_EQ(std::string(GetStatusText()), "");
        RestoreCursorMode();
    }
}

// With rows for both kinds one line per size, equal stairs added up; without a row the lines
// are kept too, for the calculation list to name.
TEST_F(StairsObjects, ArticleLinesOfStraightAndWindingStairs)
{
    InitBasicItemClass();
    Snapper* s1 = Put("Stairs", 0, 0);
    Snapper* s2 = Put("Stairs", 5, 0);
    Snapper* wide = Put("Stairs", 10, 0);
    PutRealProp(wide, &zcs::width, 1.5);
    Snapper* r1 = Put("RoundStair", 15, 0);
    Snapper* r2 = Put("RoundStair", 20, 0);
    PutRealProp(r2, &zcs::height, 3.5);
    PutStdComponents({});
    EXPECT_EQ(ArticleLines({s1, r1}).size(), 2u);
    PutStdComponents({"Stairs", "RoundStair"});
    auto unit = [](double v, int32_t withUnit) {
        char text[30];
        FormatDistUnit(text, sizeof text, v, withUnit);
        return std::string(text);
    };
    const std::string heightKey = Rs("Height"), radiusKey = Rs("Radius");
    const std::map<std::string, double> want = {
        {"StdCommon_Stairs_" + unit(1.2, 0) + "x" + unit(2.0, 1) + "_", 2},
        {"StdCommon_Stairs_" + unit(1.5, 0) + "x" + unit(2.0, 1) + "_", 1},
        {"StdCommon_RoundStair_" + heightKey + ":" + unit(3.0, 1) + " " + radiusKey + ":" +
             unit(1.0, 1) + "_",
         1},
        {"StdCommon_RoundStair_" + heightKey + ":" + unit(3.5, 1) + " " + radiusKey + ":" +
             unit(1.0, 1) + "_",
         1},
    };
    EXPECT_EQ(ArticleLines({s1, s2, wide, r1, r2}), want);
    // The tables and the item class are made again by the next test that needs them.
    DeleteItemClasses();
    FreeAllDbs();
}

// A new flight of straight stairs dropped and dragged on stretches its length by the handle
// across it nearer the pointer; a stretch carries what hangs on the draw attaches by its share.
TEST_F(StairsObjects, StraightStairsStretchTheirLengthAndCarryWhatHangsOnThem)
{
    Snapper* s = Put("Stairs", 2, 1);
    auto first = ObjSlot<Snap* (*)(Snapper*, PointValue)>(s, kCursorFirstDropStretch);
    ASSERT_NE(first, nullptr);
    // The flight lies from (2, 1) 1.2 across and 2 along: the up edge at y = 1, the down at 3;
    // dropped at its middle, the pointer's way from there picks the handle.
    PutFirstDropPoint({2.6, 2});
    const struct {
        PointValue pointer;
        EnumSym want;
    } cases[] = {{{2.7, 3.0}, &zn::down},
                 {{2.5, 1.0}, &zn::up},
                 {{9, 2.9}, &zn::down},
                 {{-4, 1.1}, &zn::up}};
    for (const auto& c : cases) {
        Snap* snap = first(s, c.pointer);
        ASSERT_NE(snap, nullptr);
        EXPECT_EQ(GetSnapName(snap), c.want) << c.pointer.x << " " << c.pointer.y;
    }
    SnapperClass* hangerClass = MakeClass("Hanger");
    Snapper* onRight = Make(hangerClass, 20, 20, 0);
    Snapper* onDown = Make(hangerClass, 30, 30, 0);
    Snapper* atCentre = Make(hangerClass, 40, 40, 0);
    const std::pair<Snapper*, EnumSym> hung[] = {
        {onRight, &zn::DrawRight}, {onDown, &zn::DrawDown}, {atCentre, &zn::DrawCenter}};
    for (const auto& [h, attach] : hung) {
        Attach* a = FindAttach(s, attach);
        ASSERT_NE(a, nullptr) << GetEnumName(attach);
        ConnectBoth(s, h, 0, GetAttachZGroup(a));
    }
    // 0.4 wider and 0.6 longer.
    ObjSlot<void (*)(Snapper*, PointValue, double, EnumSym)>(s, kStdMoveNeighbors)(s, {0.4, 0.6}, 0,
                                                                                   &zn::downRight);
    EXPECT_NEAR(onRight->p.x, 20.4, 1e-9);
    EXPECT_NEAR(onRight->p.y, 20.3, 1e-9);
    EXPECT_NEAR(onDown->p.x, 30.2, 1e-9);
    EXPECT_NEAR(onDown->p.y, 30.6, 1e-9);
    EXPECT_NEAR(atCentre->p.x, 40.2, 1e-9);
    EXPECT_NEAR(atCentre->p.y, 40.3, 1e-9);
}

TEST_F(StairsObjects, UndoBringsBackABanisterToreLoose)
{
    Snapper* flight = Put("NewStairs", 0, 0);
    Snapper* banister = Put("Banister", 5, 5);
    Snap* side = FindSnap(banister, &zn::right);
    ConnectSnap(banister, flight, side, GetAttachZGroup(FindAttach(flight, &zn::left)));
    ASSERT_EQ(GetSnapNameConnect(banister, &zn::right), flight);
    const size_t steps = GetUndoList().size();
    ObjSlot<void (*)(Snapper*, Snap*, intptr_t)>(banister, kDisconnectSlot)(banister, side, 0);
    EndUndoStep();
    CommitUndoStep();
    EXPECT_TRUE(ShownOf("Banister").empty());
    ASSERT_EQ(GetUndoList().size(), steps + 1);
    Undo();
    FlushUpdates();
    const std::vector<Snapper*> banisters = ShownOf("Banister"), flights = ShownOf("NewStairs");
    ASSERT_EQ(banisters.size(), 1u);
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(GetSnapNameConnect(banisters[0], &zn::right), flights[0]);
    bool back = false;
    for (Connect* c = FirstConnect(flights[0]); c; c = c->next)
        back = back || c->other == banisters[0];
    EXPECT_TRUE(back) << "the flight does not know the banister again";
    EXPECT_FALSE(Reported("ASSERT"));
}

// The installation's folder as the program's: one so deep that the metal texture's path would
// be cut at its 1,000 characters names no picture.
std::string gLongFolder;
unsigned long LongModulePath(char* buffer, unsigned long size)
{
    const std::string path = gLongFolder + "\\zr.exe";
    if (path.size() >= size) return size;
    std::copy(path.begin(), path.end(), buffer);
    buffer[path.size()] = 0;
    return static_cast<unsigned long>(path.size());
}

class StairsTexture : public ReportCapture {
protected:
    void TearDown() override
    {
        ZrSetModulePathSource(nullptr);
        ZrFreeEnv();
        FreeHomeDirs();
        ReportCapture::TearDown();
    }
    static void InstalledIn(const std::string& folder)
    {
        gLongFolder = folder;
        ZrSetModulePathSource(&LongModulePath);
        ZrFreeEnv();
        FreeHomeDirs();
    }
};

TEST_F(StairsTexture, PathThatWouldBeCutIsRefusedAndReported)
{
    InstalledIn("C:\\dravik");
    EXPECT_EQ(std::string(stairs::MetalTexturePath()),
              "C:\\dravik/std/res/common/textures/metalstucco.jpg");
    EXPECT_FALSE(Reported("metal texture"));
    InstalledIn("C:\\" + std::string(1000 - 40, 'd'));
    EXPECT_EQ(std::string(stairs::MetalTexturePath()), "");
    EXPECT_TRUE(Reported("metal texture")) << (Reports().empty() ? "" : Reports().front());
    // The steel steps go without their picture.
    SurfaceTable* table = NewSurfaceTable();
    stairs::PutFamilySurface(table, "SteelSteps", "SrfStairSteelSteps", kSurfaceTexture, 1, 2,
                             "Grey", "Beech", true);
    SurfaceRecord* steel = GetSurface(table, "SteelSteps");
    ASSERT_NE(steel, nullptr);
    EXPECT_EQ(steel->texture, nullptr);
    DeleteSurfaceTable(table);
}

}  // namespace
