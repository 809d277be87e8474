// The program's commands behind the main menus and the canvas's context menu: every item the
// menus offer runs a real command, except the few whose work is not in the program yet (those
// stay greyed until a package registers it), and an item does what its name says.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/mirror.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/class/window/basic.h"
#include "kernel/class/window/drawmenu.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autosave.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/custom/autoload.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/custom/snaptools.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/commands.h"
#include "kernel/rswidget/toolbar.h"
#include "kernel/ui/main/mainwin.h"
#include "kernel/ui/main/menus.h"
#include "kernel/ui/popup/angle.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "kernel/ui/popup/develop.h"
#include "kernel/ui/popup/measure.h"
#include "kernel/ui/popup/shadows.h"
#include "kernel/ui/popup/visible.h"
#include "std/common/cust25d/cust25d.h"
#include "tests/prog/joins_fixture.h"

namespace {

// For tests that need the registered commands but no drawing or window.
class ProgramCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the joins made here: none that a package started by an earlier test left.
        ResetProgramJoins();
        RegisterMainMenuCommands();
        RegisterProgramCommands();
        // The visibility flags outlive a test, and the toggle test below asserts that each one
        // starts at 1.
        ResetPartsVisible();
    }
    void TearDown() override { ResetProgramJoins(); }
};

TEST_F(ProgramCommandsTest, EveryItemOfTheMenusHasItsCommand)
{
    // The item's name is added to the message and the check is not fatal, so one run lists every
    // item that lacks a command.
    for (const char* item : {"NewMenuItem",
                             "OpenMenuItem",
                             "SaveMenuItem",
                             "SaveAsMenuItem",
                             "SendToMenuItem",
                             "OpenAutoSaveMenuItem",
                             "CreateArchiveMenuItem",
                             "ExportToEMFMenuItem",
                             "ExportToACadMenuItem",
                             "ExportToVRMLMenuItem",
                             "ImportFromACadMenuItem",
                             "ImportFromDrawingImageMenuItem",
                             "ImportFromRPCMenuItem",
                             "PrintMenuItem",
                             "PrintOthersMenuItem",
                             "ControlPanelMenuItem",
                             "DBMSMenuItem",
                             "ProgrammingMenuItem",
                             "ResEditLabel",
                             "QuitMenuItem",
                             "UndoMenuItem",
                             "RedoMenuItem",
                             "CutMenuItem",
                             "CopyMenuItem",
                             "CopyToFileMenuItem",
                             "PasteMenuItem",
                             "PasteFromFileMenuItem",
                             "PasteRefCopyMenuItem",
                             "PasteAgain",
                             "PasteFromFileAgain",
                             "PasteRefCopyAgain",
                             "PasteFileAgain",
                             "DeleteMenuItem",
                             "CropMenuItem",
                             "PositioningMenuItem",
                             "CompanyPreferencesMenuItem",
                             "GroupMenuItem",
                             "UnGroupMenuItem",
                             "AlignLeftMenuItem",
                             "AlignRightMenuItem",
                             "AlignUpMenuItem",
                             "AlignDownMenuItem",
                             "AlignDistributeMenuItem",
                             "ReplicateMenuItem",
                             "RedrawMenuItem",
                             "AssemblePartsMenuItem",
                             "MeasurePartsMenuItem",
                             "LineDrawingPartsMenuItem",
                             "DrawingHelpMenuItem",
                             "ZRWallPartsMenuItem",
                             "3DPartsMenuItem",
                             "ScaleExtentsMenuItem",
                             "ScaleRectMenuItem",
                             "AnglePopupMenuItem",
                             "HelpOstravendMenuItem",
                             "OstravendWebHelpMenuItem"})
        EXPECT_TRUE(HasMenuCommand(item)) << item;
    // The external files' popup is the program's own.
    EXPECT_TRUE(HasMenuCommand("ExternalReferencesMenuItem"));
    // The standard package makes custom 2.5D boxes: its start puts the command, here as it does
    // (the superdraw lock is tested below); the 3D import's entry is greyed until the package
    // that owns it gives its route.
    EXPECT_FALSE(HasMenuCommand("Custom25DMenuItem"));
    // The check before this line and the one after it show that the entry comes from this call and
    // not from the two registrations in SetUp.
    InstallCustom25DMenuCommand();
    EXPECT_TRUE(HasMenuCommand("Custom25DMenuItem"));
    ASSERT_TRUE(HasMenuCommand("ImportFrom3DMenuItem"));
    // A full copy, put back at the end because the routes are shared by the whole program. The
    // fatal check stands before the first change, so leaving early can't keep altered routes.
    const ExportRoutes saved = GetExportRoutes();
    ExportRoutes none = saved;
    none.import3D = nullptr;
    SetExportRoutes(none);
    // Having a command and being enabled are separate answers: the entry is registered throughout,
    // and the missing route alone greys it.
    EXPECT_EQ(IsMenuCommandEnabled("ImportFrom3DMenuItem"), 0);
    // An empty function is enough, since the entry asks whether a route exists and nothing here
    // runs it. The menu commands are not registered again, so the state must be worked out at the
    // moment of asking.
    none.import3D = [](double, double) {};
    SetExportRoutes(none);
    EXPECT_EQ(IsMenuCommandEnabled("ImportFrom3DMenuItem"), 1);
    SetExportRoutes(saved);
}

TEST_F(ProgramCommandsTest, ViewItemTogglesTheDrawingLock)
{
    ASSERT_TRUE(HasMenuCommand("LockSuperDrawMenuItem"));
    // The starting state is asserted, since a toggle run from 1 would turn the later expectations
    // around. The second run brings the lock back to 0 for the tests that follow.
    ASSERT_EQ(IsSuperDrawLocked(), 0);
    EXPECT_EQ(RunMenuCommand("LockSuperDrawMenuItem"), 0);
    EXPECT_EQ(IsSuperDrawLocked(), 1);
    RunMenuCommand("LockSuperDrawMenuItem");
    EXPECT_EQ(IsSuperDrawLocked(), 0);
}

TEST_F(ProgramCommandsTest, ViewItemsToggleWhatTheDrawingShows)
{
    // Pairs a menu item with the getter of the flag it should flip.
    struct Case {
        const char* item;
        int (*get)();
    };
    for (Case c : {Case {"AssemblePartsMenuItem", GetAssemblePartsVisible},
                   Case {"MeasurePartsMenuItem", GetMeasurePartsVisible},
                   Case {"LineDrawingPartsMenuItem", GetLineDrawingPartsVisible},
                   Case {"DrawingHelpMenuItem", GetDrawingHelpVisible},
                   Case {"ZRWallPartsMenuItem", GetWallPartsVisible},
                   Case {"3DPartsMenuItem", Get3DPartsVisible}}) {
        // Each flag goes 1, 0, 1, so it ends as it began. A getter paired with the wrong item
        // would fail at the middle step.
        ASSERT_EQ(c.get(), 1) << c.item;
        EXPECT_EQ(RunMenuCommand(c.item), 0) << c.item;
        EXPECT_EQ(c.get(), 0) << c.item;
        RunMenuCommand(c.item);
        EXPECT_EQ(c.get(), 1) << c.item;
    }
}

// The wheel zooms along the Scale menu's ladder, and the object cursor's keys reach the menus.
TEST_F(ProgramCommandsTest, TheWheelAndTheCursorUseTheDrawingUi)
{
    const WindowClassHooks& w = WindowHooks();
    ASSERT_NE(w.stepScale, nullptr);
    ASSERT_NE(w.roundScale, nullptr);
    // Nine pairs in all, with steps in both directions from a small, a middle and a very large
    // scale. The hook must agree with NextScaleStep for each, whatever rungs the ladder has.
    for (double scale : {0.5, 50.0, 20000.0})
        for (int32_t steps : {-2, 1, 3})
            EXPECT_EQ(w.stepScale(scale, steps), NextScaleStep(scale, steps)) << scale;
    // Rounding takes a scale that lies off the ladder to a neat value: 49.7 becomes 50.
    EXPECT_EQ(w.roundScale(49.7), 50.0);
    EXPECT_NE(w.repeatToolboxSelection, nullptr);
    const ObjCursorHooks& c = GetObjCursorHooks();
    EXPECT_NE(c.zoomStep, nullptr);
    EXPECT_NE(c.repeatLastPaste, nullptr);
}

// The hooks the joins fill, on a current drawing of real, hidden windows.
class ProgramJoinsTest : public CmdsTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the classes made below belong to its main package
        // and the tests place objects in its drawing.
        CmdsTest::SetUp();
        InitClassLayer();
        box_ = NewSnapperClass(cmds_test::kMainPkg, "Box", GetBasicClass(), nullptr, nullptr);
        // The class needs a graph before objects of it can be drawn; this one is a plain 2 by 1
        // rectangle.
        PutClassGraphs(box_, NewGRect(0, 0, 2, 1, nullptr), nullptr);
        RegisterMainMenuCommands();
        RegisterProgramCommands();
    }
    void TearDown() override
    {
        // Cleared before the base fixture takes its windows away, so that no animation is left
        // running on them.
        EndAnyAnimation();
        ResetProgramJoins();
        // The factor and the interrupt flag are program-wide, and tests here leave them changed:
        // the snap size test ends at 5.5 (2.75 doubled) and the autosave test ends with the flag
        // at 1.
        PutSnapSizeFactor(1.0);
        SetRecalcInterrupted(0);
        CmdsTest::TearDown();
    }

    SnapperClass* box_ = nullptr;
};

// The apply functions take a bare function pointer with no context argument, so Record has to
// collect into a global. A test clears it before each call.
std::vector<Snapper*> gApplied;
void Record(Snapper* obj) { gApplied.push_back(obj); }

// Each slot reaches the function that does the work.
TEST_F(ProgramJoinsTest, TheSlotsReachTheirFunctions)
{
    // The hooks have many different signatures, so each pair is cast to a plain address, which
    // lets one table hold them and one loop compare them. The slot text is there to name the pair
    // that fails.
    struct Direct {
        const char* slot;
        const void* joined;
        const void* target;
    };
    const ProgrammingHooks& p = GetProgrammingHooks();
    const Direct direct[] = {
        {"angle popup rotation", (const void*)GetAnglePopupHooks().rotateObject,
         (const void*)&RotateObject},
        {"measure group", (const void*)GetMeasurementApplyHooks().applyToGroup,
         (const void*)&ApplyToGroup},
        {"measure all", (const void*)GetMeasurementApplyHooks().applyToAll,
         (const void*)&ApplyToAll},
        {"shadows redraw", (const void*)GetShadowsRedrawHook(), (const void*)&RegridAndRefresh},
        {"visibility notice", (const void*)GetVisibilityHooks().notifyDrawingTypeChanged,
         (const void*)&NotifyCurViewDrawingType},
        {"visibility refresh", (const void*)GetVisibilityHooks().refreshWindow,
         (const void*)&RedrawCurWindow},
        {"zoom scale part", (const void*)GetZoomCommandHooks().showScalePart,
         (const void*)&ShowScalePart},
        {"save test drawing", (const void*)p.saveTestDrawing, (const void*)&TestSave},
        {"load test drawing", (const void*)p.loadTestDrawing, (const void*)&TestLoad},
        {"remove test drawing", (const void*)p.removeTestDrawing, (const void*)&TestDelete},
        {"package popups", (const void*)p.openAllPkgPopups, (const void*)&RegisterPkgPopups},
        {"toolbox tabs", (const void*)p.refreshToolboxTabs, (const void*)&RefreshToolboxTabs},
        {"class listing", (const void*)p.docClasses, (const void*)&PrintClassTree},
        {"method listing", (const void*)p.docMethods, (const void*)&PrintClassSlots},
        {"mirror text", (const void*)GetMirrorHooks().centreGraphNodeAt,
         (const void*)&CenterGraphNodeAt},
        {"mirror reference", (const void*)GetMirrorHooks().syncRefSides,
         (const void*)&DetachRefSides},
        {"reload company menu", (const void*)GetReloadUISteps().fillCompanyMenu,
         (const void*)&FillCompanyMenu},
        {"reload programming window", (const void*)GetReloadUISteps().openProgrammingPopup,
         (const void*)&OpenProgrammingPopup},
        {"cursor menu keys", (const void*)GetObjCursorHooks().runMenuKey,
         (const void*)&RunCursorMenuKey},
        {"price status", (const void*)GetCommonPrefHooks().SetPriceStatusText,
         (const void*)&SetPriceStatusText},
        {"autosave dialog", (const void*)GetAutoSaveHooks().chooseFile,
         (const void*)&ChooseAutoSaveCopy},
        {"batch price", (const void*)GetAutoLoadHooks().recalcPrice, (const void*)&RecalcPriceNow},
    };
    // Comparing addresses proves the wiring without running anything, so no dialog opens and no
    // file is written. A mismatch doesn't stop the loop.
    for (const Direct& d : direct) EXPECT_EQ(d.joined, d.target) << d.slot;
    // These five are tested for being filled, not for a particular target.
    for (const void* set :
         {(const void*)p.dumpEnums, (const void*)p.showColorsTest,
          (const void*)p.setDeveloperWindowSize, (const void*)GetExportRoutes().insertAt,
          (const void*)GetReloadUISteps().loadToolboxGroupPkgs})
        EXPECT_NE(set, nullptr);
}

// The visibility popup's flags are the View menu's, and the basic class reads the same
// assembly flag when an object hears that the drawing type changed.
TEST_F(ProgramJoinsTest, TheVisibilityFlagsAreTheViewMenus)
{
    const VisibilityHooks& v = GetVisibilityHooks();
    struct Case {
        VisibilityFlag flag;
        int (*get)();
    };
    for (Case c :
         {Case {v.assembly, GetAssemblePartsVisible}, Case {v.measure, GetMeasurePartsVisible},
          Case {v.drawingHelp, GetDrawingHelpVisible}, Case {v.wallParts, GetWallPartsVisible}}) {
        // Fatal, because the loop below calls through this pointer.
        ASSERT_NE(c.flag.set, nullptr);
        // A value set through the popup's slot must come back both from the View menu's getter and
        // from the slot's own getter, which shows there is one flag and not two copies. The order
        // 0 then 1 leaves the parts visible.
        for (int32_t on : {0, 1}) {
            c.flag.set(on);
            EXPECT_EQ(c.get(), on);
            EXPECT_EQ(c.flag.get(), on);
        }
    }
    // The opposite direction: set through the menu's side, read through the hook the basic class
    // uses.
    for (int32_t on : {0, 1}) {
        SetAssemblePartsVisible(on);
        EXPECT_EQ(GetBasicClassHooks().isAssemblyVisible(), on);
    }
}

// A View item hides or shows the parts its flag governs at once, not only after a reload.
TEST_F(ProgramJoinsTest, AViewToggleTellsTheObjects)
{
    // Two objects of the same class, of which only the first is marked as an assembly part. The
    // second guards against a toggle that hides everything.
    Snapper* part = Place(box_, 1, 1);
    Snapper* plain = Place(box_, 4, 1);
    PutProp(part, &zp::DTAssemble, 1);
    ASSERT_NE(IsZVisible(part), 0);
    RunMenuCommand("AssemblePartsMenuItem");
    EXPECT_EQ(GetAssemblePartsVisible(), 0);
    // Read straight after the command, with no reload or flush between, so the command itself must
    // have updated the object.
    EXPECT_EQ(IsZVisible(part), 0);
    EXPECT_NE(IsZVisible(plain), 0);
    RunMenuCommand("AssemblePartsMenuItem");
    EXPECT_NE(IsZVisible(part), 0);
    EXPECT_NE(IsZVisible(plain), 0);
}

// The popups' apply areas and turn act on the drawing.
TEST_F(ProgramJoinsTest, ThePopupsActOnTheDrawing)
{
    // Two connected shelves and a third apart from them let one layout tell the group from the
    // whole drawing. Selecting a must bring in b through the connection, but not the object at 5,
    // 5.
    SnapperClass* shelf = MakeShelfClass("BasicShelf", GetBasicClass());
    Snapper* a = Place(shelf, 0, 0);
    Snapper* b = Place(shelf, 1, 0);
    Snapper* alone = Place(shelf, 5, 5);
    ConnectBoth(a, b, 0, &zg::dflt);
    SetSelectObj(a, nullptr);
    const MeasurementApplyHooks& m = GetMeasurementApplyHooks();
    struct Case {
        void (*apply)(void (*)(Snapper*));
        std::vector<Snapper*> expected;
    };
    for (const Case& c : {Case {m.applyToGroup, {a, b}}, Case {m.applyToAll, {a, b, alone}}}) {
        gApplied.clear();
        c.apply(Record);
        std::vector<Snapper*> got = gApplied;
        // Both lists are sorted because the order in which objects are visited is not being
        // tested. An object visited twice would still show, as the lengths would differ.
        std::sort(got.begin(), got.end());
        std::vector<Snapper*> want = c.expected;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
    // Without a selection the group is nobody.
    ClearSelectObj(GetCurWindow());
    gApplied.clear();
    m.applyToGroup(Record);
    EXPECT_TRUE(gApplied.empty());

    // A quarter turn is asked for a alone, yet b must turn with it because the two are connected.
    // The angles are compared with a small tolerance since they are computed, while the untouched
    // shelf must read exactly 0.
    EXPECT_EQ(GetAnglePopupHooks().rotateObject(a, 3.141592653589793 / 2), 1);
    EXPECT_NEAR(GetObjRot(a), 3.141592653589793 / 2, 1e-12);
    EXPECT_NEAR(GetObjRot(b), 3.141592653589793 / 2, 1e-12);
    EXPECT_EQ(GetObjRot(alone), 0.0);

    // Made without being placed, so the view and the position checked below can only come from
    // insertAt.
    Snapper* inserted = Make(box_);
    GetExportRoutes().insertAt(inserted, 3, 4);
    EXPECT_EQ(GetObjView(inserted), GetCurView());
    EXPECT_EQ(GetObjPos(inserted).x, 3.0);
    EXPECT_EQ(GetObjPos(inserted).y, 4.0);
}

// The object cursor's keys run the main menu's items.
constexpr const char* kKeyItems[] = {"CopyMenuItem", "GroupMenuItem",   "DeleteMenuItem",
                                     "NewMenuItem",  "OpenMenuItem",    "PrintMenuItem",
                                     "SaveMenuItem", "UnGroupMenuItem", "PasteMenuItem",
                                     "CutMenuItem",  "RedoMenuItem",    "UndoMenuItem"};
// Names of the items run since the last clear, in order. Comparing the whole list shows a missing
// run, a wrong item and a double run alike.
std::vector<std::string> gRan;
// A menu command is a plain function without arguments, so it can't be told which item it stands
// for. Each index therefore makes its own function with the name built in: Ran<0> records
// "CopyMenuItem" and Ran<1> "GroupMenuItem".
template <size_t I> int32_t Ran()
{
    gRan.push_back(kKeyItems[I]);
    return 0;
}
// Registers one recorder for each index in the sequence, 0 to 11 for the twelve names. A name
// added to kKeyItems is picked up without a change here, since the callers take the length from
// the array.
template <size_t... I> void RecordKeyItems(std::index_sequence<I...>)
{
    (PutMenuCommand(kKeyItems[I], Ran<I>), ...);
}

TEST_F(ProgramJoinsTest, CursorKeysRunTheMenuItems)
{
    // Done after SetUp has registered the real commands, so the recorders take their place and a
    // key press in this test deletes, prints or opens nothing.
    RecordKeyItems(std::make_index_sequence<std::size(kKeyItems)>());
    struct Case {
        int32_t key;
        const char* item;  // null: no item
    };
    // In ASCII a control character has the number of its letter in the alphabet: C is the third,
    // so 3 copies, and Z is the 26th, so 26 undoes. Backspace (8) and delete (127) both lead to
    // the same item. The last rows check that codes without an item, zero and a negative one among
    // them, run nothing.
    const Case cases[] = {
        {3, "CopyMenuItem"},
        {7, "GroupMenuItem"},
        {8, "DeleteMenuItem"},
        {14, "NewMenuItem"},
        {15, "OpenMenuItem"},
        {16, "PrintMenuItem"},
        {19, "SaveMenuItem"},
        {21, "UnGroupMenuItem"},
        {22, "PasteMenuItem"},
        {24, "CutMenuItem"},
        {25, "RedoMenuItem"},
        {26, "UndoMenuItem"},
        {127, "DeleteMenuItem"},
        {266, "CopyMenuItem"},
        {267, "PasteMenuItem"},
        {268, "CutMenuItem"},
        {1, nullptr},
        {4, nullptr},
        {260, nullptr},
        {0, nullptr},
        {-3, nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each key, otherwise an earlier key's item would make a key that runs nothing
        // look wrong.
        gRan.clear();
        RunCursorMenuKey(c.key);
        if (c.item)
            EXPECT_EQ(gRan, std::vector<std::string> {c.item}) << c.key;
        else
            EXPECT_TRUE(gRan.empty()) << c.key;
    }
}

// The canvas's context menu runs the main menus' own commands.
TEST_F(ProgramJoinsTest, TheCanvasMenuRunsTheMenusCommands)
{
    // With recorders in place of the real commands, an entry that did its work by its own route,
    // past the menu's command, would leave the list empty and fail.
    RecordKeyItems(std::make_index_sequence<std::size(kKeyItems)>());
    const DrawingCommands& c = GetDrawingCommands();
    const std::pair<ZrMenuEntryCB, const char*> cases[] = {
        {c.cut, "CutMenuItem"},     {c.copy, "CopyMenuItem"},       {c.deleteObj, "DeleteMenuItem"},
        {c.group, "GroupMenuItem"}, {c.unGroup, "UnGroupMenuItem"}, {c.undo, "UndoMenuItem"},
        {c.redo, "RedoMenuItem"},   {c.newDrawing, "NewMenuItem"},  {c.open, "OpenMenuItem"},
        {c.print, "PrintMenuItem"}, {c.save, "SaveMenuItem"},       {c.paste, "PasteMenuItem"},
    };
    for (const auto& [entry, item] : cases) {
        gRan.clear();
        // Fatal, because the entry is called on the next line.
        ASSERT_NE(entry, nullptr) << item;
        entry();
        EXPECT_EQ(gRan, std::vector<std::string> {item});
    }
}

// The hooks are bare function pointers, which a lambda can become only if it captures nothing. The
// answer they give is therefore a global that the test switches between 1 and 0.
int32_t gAllowed = 1;
// Fills a package slot so that it counts as registered. The test asks about entries and doesn't
// run them, so no dialog is needed.
intptr_t NoDialog(PkgObject*) { return 0; }

// Entries whose work comes with a package are greyed until that work is registered, in the
// menus, on the strip (which asks the menus) and in the canvas's menu alike; from then on the
// package's own rule decides.
TEST_F(ProgramJoinsTest, EntriesAreGreyedUntilTheirWorkIsRegistered)
{
    // Two lists because the entries behave differently once registered: the first follows the
    // package's own answer, the second is enabled as soon as the work exists.
    const char* arranged[] = {"GroupMenuItem",          "UnGroupMenuItem", "AlignLeftMenuItem",
                              "AlignRightMenuItem",     "AlignUpMenuItem", "AlignDownMenuItem",
                              "AlignDistributeMenuItem"};
    const char* packaged[] = {"ReplicateMenuItem", "ScaleRectMenuItem", "PrintMenuItem",
                              "CompanyPreferencesMenuItem"};
    const DrawingCommands& c = GetDrawingCommands();
    // Asks the canvas's five questions afresh on each call, in a fixed order: group, ungroup,
    // distribute, replicate, zoom to a rectangle. The expected lists below rely on that order.
    auto canvas = [&] {
        return std::vector<int32_t> {c.canGroup(), c.canUnGroup(), c.canDistribute(),
                                     c.canReplicate(), c.canZoomRect()};
    };
    // The starting point matters as much as the result: were an entry enabled already, the checks
    // after registration would prove nothing.
    for (const char* item : arranged) EXPECT_EQ(IsMenuCommandEnabled(item), 0) << item;
    for (const char* item : packaged) EXPECT_EQ(IsMenuCommandEnabled(item), 0) << item;
    EXPECT_EQ(canvas(), std::vector<int32_t>(5, 0));

    // Starts with every hook null, then fills in the work and the three rules. The bodies do
    // nothing because only their presence and the rules' answers are looked at.
    ArrangeHooks arrange {};
    arrange.makeGroup = [] {};
    arrange.dissolveGroup = [](Snapper*) {};
    arrange.align = [](int32_t) {};
    arrange.openDialog = [](const char*) {};
    arrange.canGroup = [] { return gAllowed; };
    arrange.canUnGroup = [] { return gAllowed; };
    arrange.canDistribute = [] { return gAllowed; };
    SetArrangeHooks(arrange);
    // Begins from the current hooks, since the set is replaced as a whole: starting from an empty
    // one would lose the scale part hook that the joins have put there.
    ZoomCommandHooks zoom = GetZoomCommandHooks();
    zoom.rectZoomTool = [] {};
    SetZoomCommandHooks(zoom);
    auto* pkgClass = static_cast<PkgClass*>(GetPkg(cmds_test::kMainPkg)->klass);
    SetPkgSlot(pkgClass, kSlotPrintDialog, &NoDialog);
    SetPkgSlot(pkgClass, kSlotPrefs, &NoDialog);
    // Nothing is registered again between the two rounds, so the change from 1 to 0 must be seen
    // by asking the rule each time. The canvas gives 1, 1, 1, 1, 1 in the first round and 0, 0, 0,
    // 1, 1 in the second.
    for (int32_t allowed : {1, 0}) {
        gAllowed = allowed;
        for (const char* item : arranged)
            EXPECT_EQ(IsMenuCommandEnabled(item), allowed) << item << " " << allowed;
        for (const char* item : packaged) EXPECT_EQ(IsMenuCommandEnabled(item), 1) << item;
        EXPECT_EQ(canvas(), (std::vector<int32_t> {allowed, allowed, allowed, 1, 1}));
    }
    SetArrangeHooks({});
}

// The Scale menu's entries that carry a check mark.
std::vector<std::string> MarkedScales(ZrWidget menu)
{
    std::vector<std::string> marked;
    // For a menu the widget value is the Win32 menu handle itself.
    HMENU m = reinterpret_cast<HMENU>(menu);
    // GetMenuItemCount gives -1 for a handle that is no menu, in which case the loop doesn't run
    // and the result is empty.
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
        char text[64] = "";
        // Built anew for each entry because the call overwrites cch, the buffer's size on the way
        // in, with the length of the text. A reused structure would cut the next entry short.
        MENUITEMINFOA info {};
        // Windows uses the size to tell which form of the structure it was given, so it must be
        // set before the call.
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_STATE;
        info.dwTypeData = text;
        info.cch = sizeof text;
        // TRUE makes i a position in the menu rather than a command's identifier.
        GetMenuItemInfoA(m, i, TRUE, &info);
        if (info.fState & MFS_CHECKED) marked.push_back(text);
    }
    return marked;
}

// A step of the scale (the plus and minus keys, the wheel) moves the Scale menu's mark to the
// entry of the new scale; a scale between the entries marks none.
TEST_F(ProgramJoinsTest, AStepOfTheScaleMovesTheScaleMenusMark)
{
    using Names = std::vector<std::string>;
    // The menus have to be built before the lookup, which finds the Scale menu by the name it was
    // registered under.
    ZrWidget bar = BuildMainMenus(nullptr);
    ZrWidget menu = ZrGetWidgetExact("ZR", "Main", "ScaleMenu");
    ASSERT_NE(menu, nullptr);
    SetDrawingScale(50);
    struct Case {
        int32_t steps;
        // The steps add up from one row to the next, starting at 1:50. One step goes to 40,
        // another to 30, two back return to 50, and five back reach 100. Positive steps lower the
        // number, which enlarges the drawing.
        Names marked;
    } const cases[] = {{1, {"1:40"}}, {1, {"1:30"}}, {-2, {"1:50"}}, {-5, {"1:100"}}};
    for (const Case& c : cases) {
        StepScale(c.steps);
        // The full list is compared, so an old mark left behind fails as surely as a missing new
        // one.
        EXPECT_EQ(MarkedScales(menu), c.marked) << GetViewScale(GetCurView());
    }
    SetDrawingScale(10);
    // One step from 10 lands on 9, a rung of the ladder with no entry in the menu, so the previous
    // mark must go and none may take its place.
    StepScale(1);
    EXPECT_EQ(GetViewScale(GetCurView()), 9);
    EXPECT_EQ(MarkedScales(menu), Names {});

    // The menus are emptied while their names can still be looked up; the bar is destroyed next,
    // and the names are removed last. A name kept any longer would lead a later lookup to a menu
    // that no longer exists.
    for (const char* name : {"FileMenu", "EditMenu", "SystemMenu", "CompanyMenu", "ArrangeMenu",
                             "ViewMenu", "ScaleMenu", "AngleMenu", "HelpMenu"})
        if (ZrWidget m = ZrGetWidgetExact("ZR", "Main", name)) ZrClearMenu(m);
    ZrDestroyMenu(bar);
    for (const char* name : {"MenuBar", "FileMenu", "EditMenu", "SystemMenu", "CompanyMenu",
                             "ArrangeMenu", "ViewMenu", "ScaleMenu", "AngleMenu", "HelpMenu",
                             "ImportMenuItem", "ExportMenuItem", "RecentFilesMenuItem"})
        ZrRemoveWidget("ZR", "Main", name);
}

// The delete key on a placed object deletes it through the Edit menu's command.
TEST_F(ProgramJoinsTest, TheDeleteKeyOfAPlacedObjectDeletesIt)
{
    // Derived from the object cursor's class, since that is where the key is handled; an object of
    // the plain box class would not do for this test.
    SnapperClass* cursorBox =
        NewSnapperClass(cmds_test::kMainPkg, "CursorBox", GetObjCursorClass(), nullptr, nullptr);
    PutClassGraphs(cursorBox, NewGRect(0, 0, 1, 1, nullptr), nullptr);
    Snapper* obj = Place(cursorBox, 2, 2);
    // Marks the object as already placed, the case under test, rather than one still being carried
    // by the cursor.
    PutProp(obj, &zcp::dropped, 1);
    // The Edit menu's command works on the selection, so the object that gets the key must also be
    // the selected one.
    SetSelectObj(obj, nullptr);
    int before = CountShown();
    CallObjKey(obj, 127, 1, 0, 0, 0);
    // Pending updates are carried out before counting, so the count reflects the finished
    // deletion.
    FlushUpdates();
    EXPECT_EQ(CountShown(), before - 1);
}

// The developer's test drawing is saved, loaded and removed through the programming popup.
TEST_F(ProgramJoinsTest, TheProgrammingPopupReachesTheTestDrawing)
{
    // Puts something in the drawing, so the save has content to write.
    Place(shelf_, 1, 1);
    char path[300];
    TestFilePath(path, "test");
    const ProgrammingHooks& p = GetProgrammingHooks();
    p.saveTestDrawing();
    // The file must be there after saving for its absence after removal to mean anything. Going
    // through the popup's hooks tests that they and TestFilePath agree on the location.
    EXPECT_TRUE(std::filesystem::exists(path));
    p.removeTestDrawing();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The control panel's snap size is the snap markers' factor, both ways.
TEST_F(ProgramJoinsTest, TheSnapSizeIsTheMarkersFactor)
{
    // Each round writes through one side and reads through the other, then the reverse. The second
    // value is double the first, so a stale copy would show: 2.75 goes in through the control
    // panel and 5.5 comes back from the markers. These sizes are exact in binary, so plain
    // equality holds.
    for (double size : {0.5, 1.0, 2.75}) {
        SetCommonSnapSize(size);
        EXPECT_EQ(GetSnapSizeFactor(), size);
        PutSnapSizeFactor(size * 2);
        EXPECT_EQ(GetCommonSnapSize(), size * 2);
    }
}

// Autosave stops a running recalculation before it writes, and opens its copies with the open
// dialog's file types and preview.
TEST_F(ProgramJoinsTest, AutosaveInterruptsPricingAndOpensWithTheOpenDialog)
{
    const AutoSaveHooks& h = GetAutoSaveHooks();
    // Cleared first, so the 1 read below can come only from the hook.
    SetRecalcInterrupted(0);
    ASSERT_NE(h.interruptPriceRecalc, nullptr);
    h.interruptPriceRecalc();
    EXPECT_EQ(IsRecalcInterrupted(), 1);

    using cmds_test::gScript;
    const std::string chosen = File("copy.zr~1");
    // The scripted answers are used up in order: the first call gets a file, the second an empty
    // name, which stands for a cancelled dialog.
    gScript.files = {chosen, ""};
    // The buffer holds a different name at first, so finding the chosen one in it shows that it
    // was overwritten.
    char path[260] = "C:\\start.zr~0";
    int32_t index = 1;
    EXPECT_EQ(h.chooseFile(path, &index, "C:\\"), 1);
    EXPECT_EQ(std::string(path), chosen);
    // Fatal, and exact: one dialog and of the open kind. The filter check below reads the last
    // recorded entry and needs it to exist.
    ASSERT_EQ(gScript.dialogs, std::vector<std::string> {"open"});
    // The expected file types are built with the program's own AddDrawingFilters rather than
    // written out, so the test stays true when a type is added. The list belongs to the test and
    // is freed after the comparison.
    strpseq* filters = AddDrawingFilters(NewStrPSeq(4), 1);
    EXPECT_EQ(gScript.filters.back(), cmds_test::Descriptions(filters));
    DeleteStrPSeq(filters);
    // With the empty answer the result must be 0, which tells the caller that there is no file to
    // open.
    EXPECT_EQ(h.chooseFile(path, &index, "C:\\"), 0);
}

}  // namespace
