// Pastes into a furnished plan and Undo, with the program's packages as it starts them and a
// camera placed before: a CD holder copied without its section goes to the pointer to be hung,
// and Undo while it is there takes the paste away and keeps the camera; the pointer leaving the
// drawing takes it away and leaves no step. The whole plan (and the kitchen plan) taken with the
// band and pasted goes in one Undo and comes back whole in one Redo. Saved while the holder is at
// the pointer, or after Undo and Redo, the plan reads back whole; pasted into a new drawing, the
// holder's paste is offered to Undo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/status.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "std/common/select/multisel.h"
#include "std/common/select/seltools.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/class.h"
#include "tests/dravik/q5/toolbox/pages_fixture.h"
#include "tests/support/shipped_texts.h"

namespace {

using Counts = std::map<std::string, int>;

class PastedPlan : public Q5Pages {
protected:
    void SetUp() override
    {
        Q5Pages::SetUp();
        ZrRegisterClipboardFormats();
        ASSERT_TRUE(ZrClearClipboard());
        RegisterEditCommands();
    }
    void TearDown() override
    {
        ZrClearClipboard();
        ClearDrawing();
        Q5Pages::TearDown();
    }
    // The plan opened, and a camera placed on it as a step of its own.
    void Open(const char* file)
    {
        ClearDrawing();
        const std::filesystem::path plan = std::filesystem::path(ZR_SOAK_PLANS) / file;
        ASSERT_EQ(LoadDrawingFile(plan.string().c_str(), 0), kLoadOk) << plan;
        FlushUpdates();
        ClearUndoHistory();
        ClearRedoHistory();
        UndoTouch();
        Snapper* camera = PlaceCameraBetween(MakePoint(1, -2), MakePoint(1, 1));
        ASSERT_NE(camera, nullptr);
        RemovePropIfAny(camera, &StdCommonProp::AutoPhoto);
        EndUndoStep();
        FlushUpdates();
        CommitUndoStep();
        ASSERT_EQ(GetUndoList().size(), 1u);
        ASSERT_EQ(Shown()["Olympus_OM1"], 1);
    }
    // How many of each class the drawing shows (the selection's frame left out).
    static Counts Shown()
    {
        FlushDeadpool();
        Counts out;
        for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next) {
            Snapper* o = e->link->obj;
            if (IsFullyAlive(o) && !IsInDeadpool(o) && !IsMultiSelect(o)) ++out[ObjClass(o)->name];
        }
        return out;
    }
    static std::vector<Snapper*> OfClass(const char* name)
    {
        std::vector<Snapper*> out;
        for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
            if (IsFullyAlive(e->link->obj) && ObjClass(e->link->obj)->name == std::string(name))
                out.push_back(e->link->obj);
        return out;
    }
    // Copy of the selection, and Edit > Paste as the menu runs it, its step closed by the
    // update after the command.
    static void CopyAndPaste()
    {
        CopyCmd();
        ASSERT_TRUE(ZrIsGroupOnClipboard() || ZrIsGroupRefsOnClipboard());
        ASSERT_EQ(PasteCmd(0), 1);
        FlushUpdates();
        CommitUndoStep();
    }
    // The pointer leaves the drawing.
    static void Exit()
    {
        CanvasWindow* w = GetCurWindow();
        reinterpret_cast<WindowPointFn>(GetWindowSlot(w->klass, kWinOnExit))(w, MakePoint(0, 0));
        FlushUpdates();
        CommitUndoStep();
    }
    // The CD holder taken with a click, copied and pasted: its copy comes without the section
    // it hung in and follows the pointer to be hung.
    Counts PasteTheCDHolder()
    {
        Open("furnished.zr");
        const Counts before = Shown();
        const std::vector<Snapper*> holders = OfClass("CDMediaShelf");
        EXPECT_EQ(holders.size(), 1u);
        if (holders.size() != 1) return before;
        ClearSelectObj(GetCurWindow());
        SetSelectObj(holders[0], nullptr);
        FlushUpdates();
        CopyAndPaste();
        Snapper* held = GetCursorObj(GetCurWindow());
        EXPECT_NE(held, nullptr) << "the holder's copy does not follow the pointer";
        if (held) {
            EXPECT_STREQ(ObjClass(held)->name, "CDMediaShelf");
        }
        EXPECT_EQ(Shown()["CDMediaShelf"], 2);
        return before;
    }
};

// Ctrl+Z with the pasted holder still at the pointer: the paste goes, the camera placed before
// stays.
TEST_F(PastedPlan, UndoWithAPastedPieceInHandTakesThePasteAndKeepsTheStepBefore)
{
    const Counts before = PasteTheCDHolder();
    UndoCmd();
    FlushUpdates();
    EXPECT_EQ(GetCursorObj(GetCurWindow()), nullptr);
    EXPECT_EQ(Shown(), before) << "the holder's copy stayed, or the camera went";
    EXPECT_EQ(GetUndoList().size(), 1u) << "the camera's step went";
    // Redone, the paste brings back nothing loose: the holder never hung anywhere.
    ASSERT_EQ(HasRedo(), 1);
    RedoCmd();
    FlushUpdates();
    EXPECT_EQ(Shown(), before);
}

// The pointer leaving the drawing takes the holder in hand away with its paste: nothing of it
// is left to undo, and the camera's step is the last one.
TEST_F(PastedPlan, APastedPieceTakenAwayByLeavingTheDrawingLeavesNoStep)
{
    const Counts before = PasteTheCDHolder();
    Exit();
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(GetUndoList().size(), 1u);
}

// The camera and the CD holder chosen together (Shift-clicks), either of them the object last
// picked, copied and pasted: the camera comes twice and the holder's copy, without the section
// it hung in, follows the pointer alone to be hung; the elevations stay as they were. Undo takes
// the whole paste away.
TEST_F(PastedPlan, AnObjectAndAHungHolderCopiedTogetherPasteBothTheHolderToHang)
{
    struct Texts {
        Texts(const std::filesystem::path& scratch) { LoadShippedTexts(scratch, "default"); }
        ~Texts()
        {
            ReleaseHeldStatusText();
            FreeRsTables();
        }
    } texts(dir() / "texts");
    for (const bool holderPicked : {false, true}) {
        SCOPED_TRACE(holderPicked ? "the holder picked" : "the camera picked");
        ReleaseHeldStatusText();
        Open("furnished.zr");
        const Counts before = Shown();
        const std::vector<Snapper*> holders = OfClass("CDMediaShelf");
        ASSERT_EQ(holders.size(), 1u);
        ClearSelectObj(GetCurWindow());
        FlushUpdates();
        const std::vector<Snapper*> cameras = OfClass("Olympus_OM1");
        ASSERT_EQ(cameras.size(), 1u);
        ToggleMultiSelectObj(cameras[0]);
        ToggleMultiSelectObj(holders[0]);
        FlushUpdates();
        ASSERT_NE(GetMultiSelectObj(), nullptr);
        SetSelectObj(holderPicked ? holders[0] : cameras[0], nullptr);
        CommitUndoStep();
        const size_t steps = GetUndoList().size();
        CopyAndPaste();
        // The wall holder and the DVD holder that came into the selection with it stay behind:
        // the status line counts them.
        EXPECT_NE(std::string(GetShownStatusMessage()).find("2 of the chosen objects hang"),
                  std::string::npos)
            << GetShownStatusMessage();
        Snapper* held = GetCursorObj(GetCurWindow());
        ASSERT_NE(held, nullptr) << "no pasted piece follows the pointer";
        EXPECT_STREQ(ObjClass(held)->name, "CDMediaShelf");
        EXPECT_EQ(IsPastedToHang(held), 1);
        EXPECT_EQ(CountConnects(held), 0) << "the holder's copy came with what it hung on, or "
                                             "takes the camera's copy along";
        Counts expected = before;
        expected["Olympus_OM1"] += 1;
        expected["CDMediaShelf"] += 1;
        EXPECT_EQ(Shown(), expected);
        UndoCmd();
        FlushUpdates();
        EXPECT_EQ(GetCursorObj(GetCurWindow()), nullptr);
        EXPECT_EQ(Shown(), before) << "Undo left some of the paste";
        // Giving the selection up may leave a step of its own, undone with the one before.
        EXPECT_GE(GetUndoList().size(), steps) << "Undo took a step before the paste";
    }
}

// Everything taken by a band over the plan: the walls, the run with its elevations and
// accessories, the kitchen, the lamps and the camera come twice, and go again in one step.
TEST_F(PastedPlan, TheWholePlanPastedGoesInOneUndoAndComesBackInOneRedo)
{
    for (const char* file : {"furnished.zr", "home.zr"}) {
        SCOPED_TRACE(file);
        Open(file);
        const Counts before = Shown();
        ClearSelectObj(GetCurWindow());
        ASSERT_GT(SelectInBand(GetCurView(), RectValue {-100, -100, 200, 200}, nullptr), 2);
        FlushUpdates();
        CopyAndPaste();
        const Counts pasted = Shown();
        for (const auto& [name, n] : before) EXPECT_EQ(pasted.at(name), 2 * n) << name;
        UndoCmd();
        FlushUpdates();
        EXPECT_EQ(Shown(), before);
        RedoCmd();
        FlushUpdates();
        EXPECT_EQ(Shown(), pasted);
    }
}

}  // namespace

namespace {

// The drawing saved and read back: how many of each class it shows, with what the reader logged.
Counts SavedAndReopened(const std::filesystem::path& dir, std::string* logged)
{
    const std::string drawing = (dir / "saved.zr").string();
    EXPECT_TRUE(SaveDrawing(drawing.c_str(), 0, 0, 0, 0, nullptr));
    ClearDrawing();
    std::filesystem::remove(dir / "log.cfg");
    EXPECT_EQ(LoadDrawingFile(drawing.c_str(), 0), kLoadOk);
    EXPECT_EQ(GetLoadedObjCount(), GetExpectedObjCount()) << "the reader dropped what was saved";
    FlushUpdates();
    std::ifstream log(dir / "log.cfg");
    logged->assign(std::istreambuf_iterator<char>(log), {});
    Counts out;
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next) {
        Snapper* o = e->link->obj;
        if (IsFullyAlive(o) && !IsMultiSelect(o)) ++out[ObjClass(o)->name];
    }
    return out;
}

// Saved while the pasted holder still waits at the pointer to be hung, the drawing keeps what
// is placed: the holder standing on nothing is not written, so the reader drops nothing and logs
// no failure, and the copied holder is there, hung as before.
TEST_F(PastedPlan, APastedPieceWaitingToBeHungIsNotSavedStandingOnNothing)
{
    const Counts before = PasteTheCDHolder();
    ASSERT_NE(GetCursorObj(GetCurWindow()), nullptr);
    std::string logged;
    const Counts reopened = SavedAndReopened(dir(), &logged);
    EXPECT_EQ(logged.find("Failed on"), std::string::npos) << logged;
    EXPECT_EQ(reopened, before);
    const std::vector<Snapper*> holders = OfClass("CDMediaShelf");
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_GT(CountConnects(holders[0]), 0) << "the holder read back hangs on nothing";
}

// The paste undone and redone, then saved: the drawing reads back whole, as it was before the
// paste.
TEST_F(PastedPlan, APasteOfAPieceUndoneAndRedoneSavesAndReadsBackWhole)
{
    const Counts before = PasteTheCDHolder();
    UndoCmd();
    FlushUpdates();
    RedoCmd();
    FlushUpdates();
    std::string logged;
    const Counts reopened = SavedAndReopened(dir(), &logged);
    EXPECT_EQ(logged.find("Failed on"), std::string::npos) << logged;
    EXPECT_EQ(reopened, before);
}

// A paste into a new drawing is its first change: with the holder still at the pointer Undo is
// offered, and takes the paste away; Redo is offered then.
TEST_F(PastedPlan, APasteAsANewDrawingsFirstChangeCanBeUndone)
{
    Open("furnished.zr");
    const std::vector<Snapper*> holders = OfClass("CDMediaShelf");
    ASSERT_EQ(holders.size(), 1u);
    ClearSelectObj(GetCurWindow());
    SetSelectObj(holders[0], nullptr);
    FlushUpdates();
    CopyCmd();
    ASSERT_TRUE(ZrIsGroupOnClipboard() || ZrIsGroupRefsOnClipboard());
    ClearDrawing();
    FlushUpdates();
    ClearUndoHistory();
    ClearRedoHistory();
    ASSERT_EQ(HasUndo(), 0);
    ASSERT_EQ(PasteCmd(0), 1);
    FlushUpdates();
    CommitUndoStep();
    ASSERT_NE(GetCursorObj(GetCurWindow()), nullptr) << "the holder's copy does not follow";
    EXPECT_EQ(Shown()["CDMediaShelf"], 1);
    EXPECT_EQ(HasUndo(), 1) << "Undo is greyed with the paste in hand";
    UndoCmd();
    FlushUpdates();
    EXPECT_EQ(GetCursorObj(GetCurWindow()), nullptr);
    EXPECT_EQ(Shown(), Counts {}) << "the paste stayed";
    EXPECT_EQ(HasUndo(), 0);
    EXPECT_EQ(HasRedo(), 1);
}

}  // namespace

namespace {

// The camera and the CD holder chosen together, either of them the object last picked, and cut:
// both go, the holder from the section it hung in, as Copy carries them; the wall holder and the
// DVD holder that came into the selection stay where they hang, and the status line counts them.
// Paste brings the camera back and the holder to the pointer to be hung, so the plan holds what
// it held; Undo of the cut brings both back where they were.
TEST_F(PastedPlan, AnObjectAndAHungHolderCutTogetherBothGoAndPasteBringsThemBack)
{
    struct Texts {
        Texts(const std::filesystem::path& scratch) { LoadShippedTexts(scratch, "default"); }
        ~Texts()
        {
            ReleaseHeldStatusText();
            FreeRsTables();
        }
    } texts(dir() / "texts");
    for (const int run : {0, 1, 2}) {
        // Either of the two the object last picked.
        const bool pasteAfter = run != 1, holderPicked = run == 2;
        SCOPED_TRACE(pasteAfter ? "pasted" : "undone");
        SCOPED_TRACE(holderPicked ? "the holder picked" : "the camera picked");
        ReleaseHeldStatusText();
        Open("furnished.zr");
        const Counts before = Shown();
        const std::vector<Snapper*> holders = OfClass("CDMediaShelf");
        const std::vector<Snapper*> cameras = OfClass("Olympus_OM1");
        ASSERT_EQ(holders.size(), 1u);
        ASSERT_EQ(cameras.size(), 1u);
        const PointValue at = holders[0]->p;
        ClearSelectObj(GetCurWindow());
        ToggleMultiSelectObj(cameras[0]);
        ToggleMultiSelectObj(holders[0]);
        FlushUpdates();
        ASSERT_NE(GetMultiSelectObj(), nullptr);
        SetSelectObj(holderPicked ? holders[0] : cameras[0], nullptr);
        CommitUndoStep();
        CutCmd();
        FlushUpdates();
        CommitUndoStep();
        ASSERT_TRUE(ZrIsGroupOnClipboard() || ZrIsGroupRefsOnClipboard());
        EXPECT_NE(std::string(GetShownStatusMessage()).find("2 of the chosen objects hang"),
                  std::string::npos)
            << GetShownStatusMessage();
        Counts cut = before;
        cut.erase("Olympus_OM1");
        cut.erase("CDMediaShelf");
        EXPECT_EQ(Shown(), cut) << "the cut left the camera or the holder, or took more";
        if (pasteAfter) {
            ClearSelectObj(GetCurWindow());
            ASSERT_EQ(PasteCmd(0), 1);
            FlushUpdates();
            CommitUndoStep();
            Snapper* held = GetCursorObj(GetCurWindow());
            ASSERT_NE(held, nullptr) << "no pasted piece follows the pointer";
            EXPECT_STREQ(ObjClass(held)->name, "CDMediaShelf");
            EXPECT_EQ(IsPastedToHang(held), 1);
            EXPECT_EQ(Shown(), before) << "the paste does not give back what the cut took";
        } else {
            UndoCmd();
            FlushUpdates();
            EXPECT_EQ(Shown(), before) << "Undo did not bring back what the cut took";
            const std::vector<Snapper*> back = OfClass("CDMediaShelf");
            ASSERT_EQ(back.size(), 1u);
            EXPECT_NEAR(back[0]->p.x, at.x, 1e-9);
            EXPECT_NEAR(back[0]->p.y, at.y, 1e-9);
            EXPECT_GT(CountConnects(back[0]), 0) << "the holder came back hanging on nothing";
        }
    }
}

}  // namespace

namespace {

// A plan opened, the packages started again as the next test of the program starts them, and
// the furnished plan opened: its four walls are there, and the reader logged no class it could
// not find (the wall package registered its classes on its first start only, and so did the
// lamps' package).
TEST_F(PastedPlan, TheFurnishedPlanOpenedAfterAnotherPlanInTheSameProgramHasItsWalls)
{
    Open("home.zr");
    EXPECT_GT(Shown()["Wall"], 0) << "the first plan has no walls";
    TearDown();
    SetUp();
    std::filesystem::remove(dir() / "log.cfg");
    Open("furnished.zr");
    EXPECT_EQ(Shown()["Wall"], 4);
    std::ifstream log(dir() / "log.cfg");
    const std::string logged {std::istreambuf_iterator<char>(log), {}};
    EXPECT_EQ(logged.find("NoSuchClass"), std::string::npos) << logged;
    EXPECT_NE(GetClass("StdCommonLight", "Lamp"), nullptr) << "the lamps' classes went";
}

}  // namespace
namespace {

// The room's walls and the CD holder chosen together, a wall the object last picked (the
// selection holds the room through another of its walls): a copy carries the holder as it does
// with the camera, and a cut takes it from its section; either way the paste gives the walls and
// the holder to the pointer to be hung.
TEST_F(PastedPlan, WallsAndAHungHolderChosenWithAWallPickedLastCarryTheHolder)
{
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "copied");
        Open("furnished.zr");
        const Counts before = Shown();
        const std::vector<Snapper*> holders = OfClass("CDMediaShelf");
        const std::vector<Snapper*> walls = OfClass("Wall");
        ASSERT_EQ(holders.size(), 1u);
        ASSERT_EQ(walls.size(), 4u);
        ClearSelectObj(GetCurWindow());
        ToggleMultiSelectObj(walls[0]);
        ToggleMultiSelectObj(holders[0]);
        FlushUpdates();
        ASSERT_NE(GetMultiSelectObj(), nullptr);
        SetSelectObj(walls[0], nullptr);
        CommitUndoStep();
        Counts expected = before;
        if (cut) {
            CutCmd();
            FlushUpdates();
            CommitUndoStep();
            EXPECT_EQ(Shown().count("Wall"), 0u) << "the cut left walls";
            EXPECT_EQ(Shown().count("CDMediaShelf"), 0u) << "the cut left the holder";
            ClearSelectObj(GetCurWindow());
            ASSERT_EQ(PasteCmd(0), 1);
            FlushUpdates();
            CommitUndoStep();
        } else {
            CopyAndPaste();
            expected["Wall"] += 4;
            expected["CDMediaShelf"] += 1;
        }
        Snapper* held = GetCursorObj(GetCurWindow());
        ASSERT_NE(held, nullptr) << "no pasted piece follows the pointer";
        EXPECT_STREQ(ObjClass(held)->name, "CDMediaShelf");
        EXPECT_EQ(IsPastedToHang(held), 1);
        EXPECT_EQ(Shown(), expected);
    }
}

}  // namespace
