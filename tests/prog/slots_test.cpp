// The program's joins of the kernel's remaining upward slots, each driven from its caller on a
// current drawing of real, hidden windows: the notices' caption, the toolbox texts' font, the
// price after a table save, a press on a toolbox choice and its package, the key of an
// external file, the toolbox's auto-hide after an event, zooms beside the toolbox, the view an
// undo gives back, and the size display and the end of a stretch.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/droptarget.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/class/window/basic.h"
#include "kernel/class/window/drawmenu.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/archive.h"
#include "kernel/core/autosave.h"
#include "kernel/core/discon.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/autoload.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/hud/hud.h"
#include "kernel/dbms/dbms.h"
#include "kernel/prog/draw/commands.h"
#include "kernel/prog/draw/slots.h"
#include "kernel/rswidget/toolbar.h"
#include "kernel/tbwidget/cchoice.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/label.h"
#include "kernel/tbwidget/tbwidget.h"
#include "kernel/ui/main/mainwin.h"
#include "kernel/ui/main/menus.h"
#include "kernel/ui/popup/angle.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "kernel/ui/popup/develop.h"
#include "kernel/ui/popup/measure.h"
#include "kernel/ui/popup/shadows.h"
#include "kernel/ui/popup/visible.h"
#include "tests/prog/joins_fixture.h"

namespace {

std::string gCaption;
std::vector<std::string> gPicked;
double gNow = 0;

// Reads the caption of the message box about to open and closes it.
void CloseNoticeKeepingCaption()
{
    SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) CALLBACK {
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM) CALLBACK -> BOOL {
                char cls[16] = {};
                GetClassNameA(h, cls, sizeof cls);
                if (std::strcmp(cls, "#32770") != 0) return TRUE;
                char text[200] = {};
                GetWindowTextA(h, text, sizeof text);
                gCaption = text;
                PostMessageA(h, WM_COMMAND, IDOK, 0);
                return FALSE;
            },
            0);
        KillTimer(nullptr, id);
    });
}

class SlotJoinsTest : public CmdsTest {
protected:
    void SetUp() override
    {
        CmdsTest::SetUp();
        InitClassLayer();
        RegisterMainMenuCommands();
        RegisterProgramCommands();
        gCaption.clear();
        gPicked.clear();
    }
    void TearDown() override
    {
        EndAnyAnimation();
        ResetCursorMode();
        ClearSnapHandleFlag();
        SetCurrentSnap(nullptr);
        FreeScaleListeners();
        ZrSetNoticeShownHook(nullptr);
        SetClockSource(nullptr);
        if (GetAutoHideToolbox()) ApplyToolboxAutoHide(0);
        ResetProgramJoins();
        FreeRsTables();
        CmdsTest::TearDown();
    }

    // An object 1 m wide with a width stretch handle on its right side, placed at (2, 2).
    ::testing::AssertionResult PlaceStretchable(const char* className, Snapper** obj, Snap** handle)
    {
        SnapperClass* klass = MakeClass(className, GetObjCursorClass());
        PutClassGraphs(klass, NewGRect(0, 0, 1, 0.5, nullptr), nullptr);
        auto* stretch = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
        if (!stretch) return ::testing::AssertionFailure() << "no width stretch class";
        Snap* right = NewSnapXY(kPkg, stretch, nullptr, 1, 0.25, 0, &zt::any, &zn::right);
        PutClassSnaps(klass, right, 0.5, nullptr);
        *obj = Place(klass, 2, 2);
        PutProp(*obj, &zcp::dontStretchSnap, 1);
        *handle = FindSnap(*obj, &zn::right);
        if (!*handle) return ::testing::AssertionFailure() << "no handle";
        return ::testing::AssertionSuccess();
    }
};

// A notice without caption carries the main package's title.
TEST_F(SlotJoinsTest, NoticesCarryTheMainPackagesTitle)
{
    InitRs();
    SetRsLanguage("default");
    PutRs("ZRMainTitle", "default", strdup("Slot Planner"));
    PutRs("ZROK", "default", strdup("OK"));
    char title[500] = "";
    FormatMainTitle(title, sizeof title);
    ASSERT_NE(std::string(title).find("Slot Planner"), std::string::npos);

    ZrSetNoticeShownHook(CloseNoticeKeepingCaption);
    SetAutoTestRunning(0);
    ZrDoNoticeText("ZR", nullptr, "Shown.", 2, 1, "OK", nullptr, nullptr);
    SetAutoTestRunning(1);
    EXPECT_EQ(gCaption, title);
}

// Toolbox texts get the object model's face, not the user-interface face.
TEST_F(SlotJoinsTest, ToolboxLabelsUseTheToolboxFace)
{
    PixWindowRec* px = PixWindow(nullptr, ToolboxWidget());
    for (int bold : {0, 1})
        for (int italic : {0, 1}) {
            ASSERT_NE(ToolboxFont(bold, italic), MakeFont(4, bold, italic));
            Label* label = CreateFontLabel(px, "Shelf", 9, bold, italic, 2, 12);
            EXPECT_EQ(label->font, ToolboxFont(bold, italic)) << bold << italic;
            DeleteLabel(label);
        }
    DeletePixWindow(px);
}

// Saving a package's tables so that they are read again leaves the drawing's price stale; a
// plain write does not.
TEST_F(SlotJoinsTest, ATableSaveThatReloadsMakesThePriceStale)
{
    DBMSDatabase* db = DBMSNewDb(cmds_test::kMainPkg, File("prices.db").c_str());
    DBMSNewAttribute(DBMSNewTable(db, "Prices", 2), "STR", "article");
    SetPriceStale(0);
    ASSERT_EQ(DBMSWriteDb(db), 1);
    EXPECT_EQ(IsPriceStale(), 0);
    ASSERT_EQ(DBMSSaveDb(db), 1);
    EXPECT_EQ(IsPriceStale(), 1);
    DBMSDeleteDb(db);
    SetPriceStale(0);
}

void Picked(HChoice*, const char*, const char* name, int programmatic)
{
    gPicked.push_back(std::string(name) + (programmatic ? " by call" : " by press"));
}

// A press on the toolbox canvas reaches the page choice painted there.
TEST_F(SlotJoinsTest, APressOnTheToolboxPicksTheChoiceUnderIt)
{
    PixWindowRec* px = PixWindow(nullptr, ToolboxWidget());
    HChoice* choice = CreateHChoice(px, "Page", MakeFont(4, 0, 0), 9, 40, 40, &Picked, nullptr);
    for (const char* name : {"Low", "High"}) AppendHChoice(choice, name, name);
    ShowTbWidget(choice, 0);
    DrawHChoice(choice);
    ASSERT_GT(choice->bounds.width, 0);
    RectValue title = GetHChoiceTitleBox(choice, nullptr, nullptr);
    RectValue first = GetHChoiceItemBox(choice, 0, title, title.height);
    RectValue upToFirst = title;
    upToFirst.width = float(first.x + first.width - title.x);
    RectValue second = GetHChoiceItemBox(choice, 1, upToFirst, title.height);

    ZrEvent press {};
    press.kind = ZR_EV_DOWN;
    press.window = ToolboxWidget();
    press.x = second.x + second.width / 2;
    press.y = second.y + title.height / 2;
    DispatchInputEvent(&press);
    EXPECT_EQ(choice->selected, 1);
    EXPECT_EQ(gPicked, std::vector<std::string> {"High by press"});
    // A release is no press.
    press.kind = ZR_EV_UP;
    press.x = first.x + 2;
    DispatchInputEvent(&press);
    EXPECT_EQ(choice->selected, 1);

    DeleteHChoice(choice);
    DeletePixWindow(px);
}

std::vector<std::string> gTold;

// A colour choice on the toolbox belongs to the toolbox control and tells the package of the
// shown toolbox page, not the main package.
TEST_F(SlotJoinsTest, ToolboxColourChoicesTellTheShownPagesPackage)
{
    PkgClass* klass = NewPkgClass("SlotsPage", GetBasicPkgClass());
    SetPkgSlot(
        klass, kSlotChoiceOther, +[](PkgObject*, void*) -> intptr_t {
            gTold.push_back("page");
            return 0;
        });
    PutPkg("SlotsPage", NewPkg(klass));
    SetActiveToolboxPkgSource([] { return "SlotsPage"; });
    PixWindowRec* px = PixWindow(nullptr, ToolboxWidget());
    CChoice* choice =
        CreateToolboxCChoice(px, "Colour", MakeFont(4, 0, 0), 9, 40, 40, nullptr, nullptr, 0, 0);
    EXPECT_EQ(GetCChoiceHost(choice), ToolboxWidget());
    gTold.clear();
    SetCChoiceValue(choice, "Red", "Red", "", "", nullptr, 1);
    EXPECT_EQ(gTold, std::vector<std::string> {"page"});
    DeleteCChoice(choice);
    DeletePixWindow(px);
    SetActiveToolboxPkgSource(nullptr);
}

// A colour picked from the "other" tree whose name runs past the toolbox's inner edge widens the
// toolbox until the whole choice fits; one that fits leaves it as it is.
TEST_F(SlotJoinsTest, AWideColourFromTheOtherTreeWidensTheToolbox)
{
    const int32_t width = GetRememberedToolboxWidth(), height = GetRememberedToolboxHeight();
    PixWindowRec* px = PixWindow(nullptr, ToolboxWidget());
    CChoice* choice =
        CreateToolboxCChoice(px, "Colour", MakeFont(4, 0, 0), 9, 10, 40, nullptr, nullptr, 0, 0);
    AddCChoiceColour(choice, "Oak", "oak");
    AddCChoiceColour(choice, "Other", "Other");
    AddCChoiceOtherGroup(choice, "Stains", "stains");
    // Placed as a toolbox page places it: the other colour's name beside the buttons.
    const RectValue buttons = GetHChoiceBounds(choice->colours);
    choice->label->x = buttons.x + buttons.width + 3;
    ShowCChoiceParts(choice);
    ShowTbWidget(choice, 1);
    SelectHChoiceName(choice->colours, "Other");
    ApplyCChoiceOther(choice, "Red", "Red");
    ASSERT_LE(GetCChoiceBounds(choice).x + GetCChoiceBounds(choice).width, GetToolboxInnerRight());
    const int32_t before = ZrGetWidgetWidth(ToolboxWidget());
    ApplyCChoiceOther(choice, "Tan", "Tan");
    EXPECT_EQ(ZrGetWidgetWidth(ToolboxWidget()), before);

    ApplyCChoiceOther(choice, "Lacquered walnut, dark, with a satin finish of the workshop",
                      "Walnut");
    const RectValue bounds = GetCChoiceBounds(choice);
    EXPECT_GT(bounds.x + bounds.width, before);
    EXPECT_GE(GetToolboxInnerRight(), bounds.x + bounds.width);
    EXPECT_GT(ZrGetWidgetWidth(ToolboxWidget()), before);

    DeleteCChoice(choice);
    DeletePixWindow(px);
    ResizeToolbox(width, height);
}

class Picture : public CSnapperExternalFile {
public:
    using CSnapperExternalFile::CSnapperExternalFile;
    CExternalFile* CloneExternalFile(void*) override { return nullptr; }
    void ApplyExternalFile() override { }
    void EditExternalFile() override { }
};

// An external file is keyed by its owner and the owner's class; outside a load its path stays.
TEST_F(SlotJoinsTest, ExternalFilesKnowTheirOwnersClass)
{
    Snapper* obj = Place(shelf_, 1, 1);
    const std::string path = File("pics/a.png");
    Picture picture(path.c_str(), obj);
    CStr key;
    picture.GetExternalFileKey(key);
    char want[200];
    std::snprintf(want, sizeof want, "%#llx Shelf",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(obj)));
    EXPECT_STREQ(static_cast<const char*>(key), want);

    EnableResPathMapping();
    SetLoadFileName(File("elsewhere/plan.zr").c_str());
    ASSERT_EQ(RegisterExternalFile(&picture), 1);
    EXPECT_STREQ(picture.path, MakeAbsolutePath(path.c_str()));
    UnregisterExternalFile(&picture);
    ClearResPathMapping();
    FreeLoadFileName();
}

// With auto-hide on, the update step after an event queues the hide of a toolbox the pointer is
// not over, and the toolbox slides out when the tick comes.
TEST_F(SlotJoinsTest, TheToolboxHidesAfterAnEventOnceThePointerLeftIt)
{
    // The windows far off every screen: the pointer is never over the toolbox.
    HWND top = GetParent(reinterpret_cast<HWND>(ToolboxWidget()));
    SetWindowPos(top, nullptr, -5000, -5000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    gNow = 1000;
    SetClockSource([] { return gNow; });
    ApplyToolboxAutoHide(1);
    ASSERT_EQ(IsToolboxShown(), 0);
    ShowHiddenToolbox();
    ASSERT_EQ(IsToolboxShown(), 1);

    const int32_t before = CountTimers();
    FlushUpdates();
    EXPECT_EQ(CountTimers(), before + 1);
    gNow += 400;
    while (RunDueTimer()) { }
    EXPECT_EQ(IsToolboxShown(), 0);
}

// A zoom fits its rectangle into the part of the canvas right of the toolbox, which lies over
// the canvas's left part.
TEST_F(SlotJoinsTest, AZoomLeavesTheToolboxsPartOfTheCanvasOut)
{
    View* view = GetCurView();
    const double covered = GetToolboxRight();
    ASSERT_GT(covered, 0);
    for (RectValue r : {MakeRect(0, 0, 0.05, 0.02), MakeRect(-40, 10, 300, 80)}) {
        ZoomToRect(r);
        const PointValue centre = ModelToScreen(view, GetRectCenter(r));
        const PointValue left = ModelToScreen(view, MakePoint(r.x, r.y));
        EXPECT_NEAR(centre.x, (kDrawWidth + covered) / 2, 1) << r.width;
        EXPECT_GE(left.x, covered - 1) << r.width;
    }
}

std::vector<Snapper*> gScaled;

// Undoing a zoom gives the view its scale back, and the objects that follow the scale hear it.
TEST_F(SlotJoinsTest, UndoingAZoomTellsTheScaleListeners)
{
    Snapper* obj = Place(shelf_, 1, 1);
    View* view = GetCurView();
    const double zoom = GetViewZoom(view);
    AddScaleListener([](Snapper* o) { gScaled.push_back(o); });
    ZoomToRect(MakeRect(0, 0, 0.5, 0.5));
    ASSERT_NE(GetViewZoom(view), zoom);
    gScaled.clear();
    UndoCmd();
    EXPECT_DOUBLE_EQ(GetViewZoom(view), zoom);
    EXPECT_EQ(gScaled, std::vector<Snapper*> {obj});
}

// Taking a width handle opens the object's size display; letting go removes it.
TEST_F(SlotJoinsTest, AStretchShowsTheSizeDisplayWhileItLasts)
{
    Snapper* obj = nullptr;
    Snap* handle = nullptr;
    ASSERT_TRUE(PlaceStretchable("Panel", &obj, &handle));
    PutCursorMode(kCursorModeStretch);
    auto slot = [&](int32_t n) {
        return reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(handle->snapClass)[n]);
    };
    ASSERT_EQ(HasDisplay(obj), 0);
    slot(kSnapBeginStretch)(handle, MakePoint(3, 2.25));
    EXPECT_EQ(HasDisplay(obj), 1);
    slot(kSnapDragRelease)(handle, MakePoint(3.5, 2.25));
    EXPECT_EQ(HasDisplay(obj), 0);
}

std::vector<std::pair<PointValue, EnumSym>> gNeighbourMoves;

// Letting go of a width handle moves the neighbours on the stretched side by the width gained,
// once, and the width saved at the start is forgotten.
TEST_F(SlotJoinsTest, AStretchMovesTheNeighboursAlongByTheWidthGained)
{
    RegisterCustomSymbols();
    Snapper* obj = nullptr;
    Snap* handle = nullptr;
    ASSERT_TRUE(PlaceStretchable("Plank", &obj, &handle));
    SnapperMethod* slots = ClassSlots(ObjClass(obj));
    slots[kOwnerAnimateWidth] = reinterpret_cast<SnapperMethod>(
        +[](Snapper* o, PointValue, double w) { PutRealProp(o, &zcs::width, w); });
    slots[kOwnerMoveNeighbors] =
        reinterpret_cast<SnapperMethod>(+[](Snapper*, PointValue move, double, EnumSym name) {
            gNeighbourMoves.push_back({move, name});
        });
    gNeighbourMoves.clear();
    PutRealProp(obj, &zcs::width, 1.0);
    PutCursorMode(kCursorModeStretch);
    auto slot = [&](int32_t n) {
        return reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(handle->snapClass)[n]);
    };
    slot(kSnapBeginStretch)(handle, MakePoint(3, 2.25));
    slot(kSnapStretch)(handle, MakePoint(3.5, 2.4));
    EXPECT_TRUE(gNeighbourMoves.empty()) << "moved before the end";
    slot(kSnapDragRelease)(handle, MakePoint(3.5, 2.4));
    ASSERT_EQ(gNeighbourMoves.size(), 1u);
    EXPECT_NEAR(gNeighbourMoves[0].first.x, 0.5, 1e-12);
    EXPECT_NEAR(gNeighbourMoves[0].first.y, 0, 1e-12);
    EXPECT_EQ(gNeighbourMoves[0].second, &zn::right);
    EXPECT_EQ(HasProp(obj, &zcs::widthSave), 0);
}

// The stretch marker is drawn once the update step has repainted what the event changed, after
// the drag shape; each stretch step takes it off and puts it back at the pointer, and letting
// go of the handle takes it away.
TEST_F(SlotJoinsTest, TheStretchMarkerFollowsTheHandleAfterEachRepaint)
{
    Snapper* obj = nullptr;
    Snap* handle = nullptr;
    ASSERT_TRUE(PlaceStretchable("Board", &obj, &handle));
    auto slot = [&](int32_t n) {
        return reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(handle->snapClass)[n]);
    };
    slot(kSnapPress)(handle, MakePoint(3, 2.25));
    EXPECT_EQ(IsStretchMarkerActive(), 1);
    EXPECT_EQ(IsStretchMarkerDrawn(), 0) << "drawn before the repaint";
    FlushUpdates();
    EXPECT_EQ(IsStretchMarkerDrawn(), 1);
    for (double x : {3.4, 3.8}) {
        slot(kSnapDrag)(handle, MakePoint(x, 2.25));
        ASSERT_EQ(IsAnimating(obj), 1) << x;
        EXPECT_EQ(IsStretchMarkerDrawn(), 0) << x;
        FlushUpdates();
        EXPECT_EQ(IsStretchMarkerDrawn(), 1) << x;
        EXPECT_EQ(AreDragShapesDrawn(), 1) << x;
    }
    slot(kSnapDragRelease)(handle, MakePoint(3.8, 2.25));
    FlushUpdates();
    EXPECT_EQ(IsStretchMarkerActive(), 0);
    EXPECT_EQ(IsStretchMarkerDrawn(), 0);
    EXPECT_EQ(IsAnimating(obj), 0);
}

// Opening a drawing shows the load's progress to its end and closes it again.
TEST_F(SlotJoinsTest, OpeningADrawingShowsItsProgress)
{
    for (int i = 0; i < 3; i++) PlaceChanged(2.0 * i, 0);
    const std::string path = File("progress.zr");
    ASSERT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr));
    ClearDrawing();
    ASSERT_EQ(ZrIsProgressRunning(), 0);
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    EXPECT_EQ(CountShown(), 3);
    EXPECT_GT(ZrGetProgressPercent(), 50);
    EXPECT_EQ(ZrIsProgressRunning(), 0);
}

}  // namespace
