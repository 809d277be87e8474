// The user-interface rebuild: its popup registry, its depth and the order of its steps, a main
// window replaced without ending the program, and the file, folder and colour entry points over
// scripted platform dialogs.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/ui/wtimer.h"
#include "kernel/arch/win32/sysdep/widget/comdial.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/reloading.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/file.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/core/ui/reload.h"
#include "tests/support/report_capture.h"

namespace {

// Filled by the steps of a rebuild, most of them as "name:depth", and compared as a whole list, so
// an extra, missing or misplaced step fails the test. SetUp empties it for each test.
std::vector<std::string> gLog;
// One call of a reopen callback: which callback it was, the position it was handed, and the two
// reload depths read at that moment, one from IsReloadingUI and one from IsUIReloading. Both are
// recorded because they are separate queries that must agree that a rebuild is running.
struct Reopened {
    std::string name;
    double x, y;
    int32_t depth, platformDepth;
};
std::vector<Reopened> gReopened;

// ReopenA and ReopenB differ only in the name they record, which tells a test whose registration
// was used. Neither builds a window, so after a rebuild the popup's names are expected to have no
// widget.
void ReopenA(double x, double y, float, float)
{
    gReopened.push_back({"A", x, y, IsReloadingUI(), IsUIReloading()});
}
void ReopenB(double x, double y, float, float)
{
    gReopened.push_back({"B", x, y, IsReloadingUI(), IsUIReloading()});
}

class ReloadTest : public ReportCapture {
protected:
    ReloadTest() : ReportCapture("reload") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        ZrInitControls();
        // The registry outlives a single test, and the first registration of a name wins, so an
        // entry left behind would beat the one a test puts in.
        FreeReloadPopups();
        ClearReloadUISteps();
        gLog.clear();
        gReopened.clear();
    }
    void TearDown() override
    {
        FreeReloadPopups();
        ClearReloadUISteps();
        ReportCapture::TearDown();
    }
};

TEST_F(ReloadTest, FirstRegistrationOfThreeNamesWins)
{
    // Three calls leave two entries: the second "Angle" neither replaces ReopenA nor adds an
    // entry, while "Move" differs in one of the three names and gets its own.
    PutReloadPopup("ZR", "Angle", "Window", ReopenA);
    PutReloadPopup("ZR", "Angle", "Window", ReopenB);
    PutReloadPopup("ZR", "Move", "Window", ReopenB);
    ASSERT_EQ(CountReloadPopups(), 2);
    const ReloadPopupEntry* angle = GetReloadPopup("ZR", "Angle", "Window");
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->reopen, &ReopenA);
    EXPECT_STREQ(angle->popup, "Angle");
    // No place is stored at registration; a rebuild fills it in for a popup it finds open, as the
    // test on reopened popups checks.
    EXPECT_EQ(angle->savedPlace.width, 0.0f);
    EXPECT_EQ(GetReloadPopup("ZR", "Move", "Window")->reopen, &ReopenB);
}

TEST_F(ReloadTest, KeyIsCutAt199Characters)
{
    // "ZR" + 150 + 47 characters fill the key; what follows no longer tells entries apart.
    std::string popup(150, 'p');
    std::string widget = std::string(47, 'w');
    PutReloadPopup("ZR", popup.c_str(), (widget + "Window").c_str(), ReopenA);
    PutReloadPopup("ZR", popup.c_str(), (widget + "Other").c_str(), ReopenB);
    EXPECT_EQ(CountReloadPopups(), 1);
    // "Xyz" was never registered. Its key is cut at the same 199 characters as the first entry's,
    // so the lookup finds ReopenA.
    EXPECT_EQ(GetReloadPopup("ZR", popup.c_str(), (widget + "Xyz").c_str())->reopen, &ReopenA);
    // One character less of the widget name and the 199th character decides.
    std::string shorter(46, 'w');
    // 2 + 150 + 46 make 198 characters, so the "a" is the 199th and still counts. The first entry
    // has a "w" there, hence a second entry.
    PutReloadPopup("ZR", popup.c_str(), (shorter + "a").c_str(), ReopenB);
    EXPECT_EQ(CountReloadPopups(), 2);
    EXPECT_EQ(GetReloadPopup("ZR", popup.c_str(), (shorter + "a").c_str())->reopen, &ReopenB);
}

TEST_F(ReloadTest, EndReloadAtZeroReportsAndStaysAtZero)
{
    ASSERT_EQ(IsReloadingUI(), 0);
    // An end without a begin must leave both depths at 0. A depth of -1 would make the next
    // rebuild run at 0 and look as if none were under way.
    EndReload();
    EXPECT_EQ(IsReloadingUI(), 0);
    EXPECT_EQ(IsUIReloading(), 0);
    ASSERT_EQ(Reports().size(), 1u);
    // rfind with position 0 compares only the start of the report, so whatever follows the message
    // is left open.
    EXPECT_EQ(Reports()[0].rfind("ERROR: ResetReloading failed", 0), 0u);
}

// The steps of the modules above, recording the order and the depth they ran at.
#define STEP(name) [] { gLog.push_back(std::string(name) + ":" + std::to_string(IsReloadingUI())); }

TEST_F(ReloadTest, StepsRunInOrderAndTheDepthEndsBeforeTheLastOnes)
{
    ReloadUISteps steps = {};
    steps.fillCompanyMenu = STEP("company");
    steps.fillSystemMenu = STEP("system");
    steps.rebindDrawingViews = STEP("rebind");
    steps.freeAllFileLocations = STEP("locations");
    steps.flushStatusLine = STEP("status");
    steps.loadToolboxGroupPkgs = STEP("toolbox");
    steps.updateViewRefLayers = STEP("reflayers");
    steps.flushUpdates = STEP("flush");
    SetReloadUISteps(steps);
    // Only one member is set here; the empty ones must not wipe the eight steps set before, which
    // the expected list below still contains.
    ReloadUISteps more = {};
    more.openProgrammingPopup = STEP("programming");
    SetReloadUISteps(more);  // adds one, keeps the others

    // With developer mode off the programming step is skipped although it is set, so the list ends
    // with "flush".
    SetDeveloperMode(0, 0);
    EXPECT_EQ(ReloadUserInterface(), 1);
    // The first three steps run at depth 1, inside the rebuild; the other five run at 0, after it
    // has ended, and so see the interface as no longer reloading.
    std::vector<std::string> expected = {"company:1", "system:1",  "rebind:1",    "locations:0",
                                         "status:0",  "toolbox:0", "reflayers:0", "flush:0"};
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(IsReloadingUI(), 0);

    gLog.clear();
    // The same steps again in developer mode: now the programming popup is opened, as the very
    // last step and also at depth 0.
    SetDeveloperMode(1, 0);
    ReloadUserInterface();
    ASSERT_FALSE(gLog.empty());
    EXPECT_EQ(gLog.back(), "programming:0");
}

TEST_F(ReloadTest, NestedRebuildRaisesTheDepthFurther)
{
    ReloadUISteps steps = {};
    steps.rebindDrawingViews = [] {
        // The flag limits the nesting to one level. The outer run logs "rebind:1" and starts a
        // second rebuild, whose step logs "rebind:2", finds the flag set and returns; without it
        // the rebuilds would nest without end.
        static bool inner = false;
        gLog.push_back("rebind:" + std::to_string(IsReloadingUI()));
        if (!inner) {
            inner = true;
            ReloadUserInterface();
            inner = false;
        }
    };
    SetReloadUISteps(steps);
    ReloadUserInterface();
    EXPECT_EQ(gLog, (std::vector<std::string> {"rebind:1", "rebind:2"}));
    EXPECT_EQ(IsReloadingUI(), 0);
}

TEST_F(ReloadTest, AnUnwindThroughTheRebuildLowersTheDepth)
{
    ReloadUISteps steps = {};
    // The exception leaves the rebuild from one of the steps that run at depth 1, so the lowering
    // has to happen during the unwinding and not only at the normal end.
    steps.fillSystemMenu = [] { throw ZrUnwind(1, nullptr); };
    SetReloadUISteps(steps);
    EXPECT_THROW(ReloadUserInterface(), ZrUnwind);
    EXPECT_EQ(IsReloadingUI(), 0);
    // The depth must be lowered exactly once: a second EndReload at 0 would leave the depth right
    // but file this report.
    EXPECT_FALSE(Reported("ResetReloading failed"));
}

// Registers the popup under "ZR", its name and "Window", the same three names PutReloadPopup is
// given, so that the rebuild can match entry and window. SW_SHOWNOACTIVATE makes it visible
// without taking the activation from another window.
ZrWidget TestPopup(const char* name, ZrWidget owner = nullptr, bool shown = true)
{
    ZrWidget popup = ZrCreatePopup(owner, 120, 80, name, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr,
                                   nullptr, nullptr, nullptr, nullptr);
    ZrPutWidget("ZR", name, "Window", popup);
    if (shown) ShowWindow(reinterpret_cast<HWND>(popup), SW_SHOWNOACTIVATE);
    return popup;
}

// Open popups come back at their place, also those that went with the old main window; hidden
// ones go and are built again only when next opened.
TEST_F(ReloadTest, OpenPopupsAreReopenedAtTheirPlaceClosedOnesNot)
{
    ZrWidget main = ZrCreateWindow(nullptr, 400, 300, "Reload test", nullptr);
    ASSERT_NE(main, nullptr);
    ZrPutWidget("ZR", "Main", "Window", main);
    ZrWidget open = TestPopup("ReloadOpen");
    // Windows destroys an owned window together with its owner, so this popup's place has to be
    // read before the old main window goes.
    ZrWidget owned = TestPopup("ReloadOwned", main);
    ZrWidget hidden = TestPopup("ReloadHidden", nullptr, false);
    // SWP_NOSIZE makes the two zeros after the position count for nothing. The two popups get
    // different places so that a mix-up between them would show.
    SetWindowPos(reinterpret_cast<HWND>(open), nullptr, 70, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(reinterpret_cast<HWND>(owned), nullptr, 90, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The expected place is read back through ZrGetWidgetRect, not taken from the numbers above,
    // so that both sides of the comparison are in the same units.
    RectValue before = ZrGetWidgetRect(open);
    RectValue ownedBefore = ZrGetWidgetRect(owned);
    PutReloadPopup("ZR", "ReloadOpen", "Window", ReopenA);
    PutReloadPopup("ZR", "ReloadOwned", "Window", ReopenB);
    PutReloadPopup("ZR", "ReloadHidden", "Window", ReopenB);
    // Registered without a window ever having been made for it: the rebuild must pass over such an
    // entry.
    PutReloadPopup("ZR", "ReloadClosed", "Window", ReopenB);
    ReloadUISteps steps = {};
    steps.rebuildMainWindow = [](RectValue at) {
        gLog.push_back("main");
        ZrPutWidget("ZR", "Main", "Window",
                    ZrCreateWindow(nullptr, int(at.width), int(at.height), "Rebuilt", nullptr));
    };
    SetReloadUISteps(steps);

    ReloadUserInterface();
    // Of four registered popups two were visible, and only those are reopened, A before B as they
    // were registered.
    ASSERT_EQ(gReopened.size(), 2u);
    EXPECT_EQ(gLog, std::vector<std::string>({"main"}));  // the new main window comes first
    EXPECT_EQ(gReopened[0].name, "A");
    EXPECT_EQ(gReopened[0].x, before.x);
    EXPECT_EQ(gReopened[0].y, before.y);
    EXPECT_EQ(gReopened[1].name, "B");
    EXPECT_EQ(gReopened[1].x, ownedBefore.x);
    EXPECT_EQ(gReopened[1].y, ownedBefore.y);
    // The reopening happens while both depths are still raised, so code that builds a popup can
    // tell a rebuild from the user opening it.
    EXPECT_GT(gReopened[0].depth, 0);
    EXPECT_GT(gReopened[0].platformDepth, 0);
    // The old windows went and their registrations with them; a reopen builds the new one.
    for (ZrWidget w : {open, owned, hidden}) EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(w)));
    for (const char* name : {"ReloadOpen", "ReloadOwned", "ReloadHidden"})
        EXPECT_EQ(ZrGetWidget("ZR", name, "Window"), nullptr) << name;
    EXPECT_EQ(GetReloadPopup("ZR", "ReloadOpen", "Window")->savedPlace.x, before.x);
    EXPECT_EQ(IsReloadingUI(), 0);

    // Nothing open now: the next rebuild reopens nothing.
    gReopened.clear();
    ClearReloadUISteps();
    ReloadUserInterface();
    EXPECT_TRUE(gReopened.empty());
    // Destroying a program's main window usually posts WM_QUIT. The peek looks for that message
    // alone and leaves it in the queue; finding one would mean that the message loop is about to
    // end.
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

ZrWidget gArmedOn;
// Counted apart from gArmedOn, which keeps only the last window: an early arming on a destroyed
// window would be hidden by a later one on the new window.
int gArmedOnDead;
ZrWidget gMainAtReopen;
const TimerCallback kTick = [] { return int32_t(0); };

// The new main window's build and a reopened popup's build arm timers, as the info control and
// the control panel's tabs do: never on the destroyed window.
TEST_F(ReloadTest, TimersPutDuringTheRebuildArmTheNewMainWindow)
{
    ZrWidget main = ZrCreateWindow(nullptr, 400, 300, "Reload test", nullptr);
    ASSERT_NE(main, nullptr);
    ZrPutWidget("ZR", "Main", "Window", main);
    TestPopup("ReloadTimer", main);
    gArmedOn = gMainAtReopen = nullptr;
    gArmedOnDead = 0;
    // The hooks replace the platform's timers, so nothing really ticks; each arming just notes its
    // window and whether that window still exists.
    SetTimerWindowHooks({[](ZrWidget window, double) {
                             gArmedOn = window;
                             if (!IsWindow(reinterpret_cast<HWND>(window))) ++gArmedOnDead;
                         },
                         [](ZrWidget) {}});
    // Ties the timers to the old main window, the one the rebuild is about to destroy, so a
    // rebuild that did not move them on would arm on a dead handle.
    InitTimers(main);
    // Static, so the captureless lambdas below can use it. Both put this same callback, first with
    // 50000 from the main window's step, then with 60000 from the popup's, and RemoveTimer names
    // it by the same value.
    static const TimerCallback kTick = [] { return int32_t(0); };
    PutReloadPopup("ZR", "ReloadTimer", "Window", [](double, double, float, float) {
        // Read inside the callback to prove that the new main window is already registered when
        // popups are reopened.
        gMainAtReopen = ZrGetWidget("ZR", "Main", "Window");
        PutTimer(kTick, 60000);
    });
    ReloadUISteps steps = {};
    steps.rebuildMainWindow = [](RectValue) {
        ZrPutWidget("ZR", "Main", "Window", ZrCreateWindow(nullptr, 400, 300, "Rebuilt", nullptr));
        // Put while the step is still running: the timers must have moved to the new window before
        // the step returns, not just after it.
        PutTimer(kTick, 50000);
    };
    SetReloadUISteps(steps);
    ReloadUserInterface();

    EXPECT_EQ(gArmedOnDead, 0);
    ASSERT_NE(gMainAtReopen, nullptr);
    EXPECT_NE(gMainAtReopen, main);
    EXPECT_EQ(gArmedOn, gMainAtReopen);
    RemoveTimer(kTick);
    // The timers are freed while the recording hooks are still in place; only then do the
    // platform's own hooks come back for later tests.
    FreeTimers();
    SetTimerWindowHooks({&MDSetITimer, &MDResetITimer});
    ClearReloadUISteps();
    ReloadUserInterface();  // the rebuilt window goes without a quit
    EXPECT_EQ(ZrGetMainWindow(), nullptr);
}

ZrWidget gRebuilt;
RectValue gRebuiltAt;

TEST_F(ReloadTest, MainWindowIsReplacedWithoutEndingTheProgram)
{
    ZrWidget main = ZrCreateWindow(nullptr, 400, 300, "Reload test", nullptr);
    ASSERT_NE(main, nullptr);
    ZrPutWidget("ZR", "Main", "Window", main);
    RectValue place = ZrGetWidgetRect(main);
    ReloadUISteps steps = {};
    // The step is handed the old window's rectangle, although that window is to go, so the new one
    // can be built at the same place and size.
    steps.rebuildMainWindow = [](RectValue at) {
        gRebuiltAt = at;
        gRebuilt = ZrCreateWindow(nullptr, int(at.width), int(at.height), "Rebuilt", nullptr);
        ZrPutWidget("ZR", "Main", "Window", gRebuilt);
    };
    SetReloadUISteps(steps);
    ReloadUserInterface();

    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(main)));
    ASSERT_NE(gRebuilt, nullptr);
    EXPECT_EQ(ZrGetWidget("ZR", "Main", "Window"), gRebuilt);
    EXPECT_EQ(gRebuiltAt.x, place.x);
    EXPECT_EQ(gRebuiltAt.width, place.width);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    // The platform's tables outlived the old window.
    EXPECT_NE(ZrGetWidget("ZR", "Main", "Window"), nullptr);

    // A second rebuild that builds nothing leaves no main window and no quit either.
    ClearReloadUISteps();
    ReloadUserInterface();
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(gRebuilt)));
    EXPECT_EQ(ZrGetMainWindow(), nullptr);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

// ---- File, folder and colour entry points ----

struct DialogScript {
    std::vector<std::string> answers;  // "" cancels
    // Also the index of the next answer, so a test that sets new answers must set this back to 0
    // to have them read from the start.
    int calls = 0;
    ZrWidget owner = nullptr;
    // Stays or becomes -1 when the caller passed no index, which keeps that case apart from the
    // first filter, 0.
    int indexSeen = -1;
    FileDialogHook* hook = nullptr;
    std::string title;
    std::string folder;  // the initial folder a file dialog was given
};
DialogScript gScript;

// An empty answer counts as a call and cancels; once the answers are used up it also cancels, but
// without counting. The path is copied into the caller's buffer, which must have room for it, as
// with file_.
char* Answer(char* path)
{
    if (gScript.calls >= int(gScript.answers.size())) return nullptr;
    const std::string& a = gScript.answers[gScript.calls++];
    if (a.empty()) return nullptr;
    std::strcpy(path, a.c_str());
    return path;
}

// The first entry is the reading dialog, with a preview hook and an index it changes; the second
// is the writing one, with a default extension and an index it only reads. Then come folder and
// colour. Each notes its arguments before it answers, so they can be checked after a cancel too.
const PlatformDialogs kScripted = {
    [](char* path, ZrWidget owner, const strpseq*, int* index, const char* folder,
       FileDialogHook* hook) {
        // "(none)" tells a null folder from an empty one, which would otherwise look the same in a
        // string.
        gScript.folder = folder ? folder : "(none)";
        gScript.owner = owner;
        gScript.hook = hook;
        gScript.indexSeen = index ? *index : -1;
        if (index) *index = 2;  // as the platform gives it back: the third filter
        return Answer(path);
    },
    [](char* path, ZrWidget owner, const strpseq*, int* index, const char*, const char* folder) {
        gScript.folder = folder ? folder : "(none)";
        gScript.owner = owner;
        gScript.indexSeen = index ? *index : -1;
        return Answer(path);
    },
    [](char* path, ZrWidget owner, const char* title, const char*) {
        gScript.owner = owner;
        gScript.title = title ? title : "";
        return Answer(path);
    },
    [](ZrWidget owner, rgb) -> rgb {
        gScript.owner = owner;
        // The colour dialog counts its call but reads no answer; its result is fixed.
        gScript.calls++;
        return MakeRgb(1, 2, 3);
    },
};

std::vector<std::string> gNotices;

class FileDialogTest : public ReportCapture {
protected:
    FileDialogTest() : ReportCapture("filedialog") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        // No texts: a notice shows its keys.
        FreeRsTables();
        InitRs();
        gScript = DialogScript();
        gNotices.clear();
        saved_ = GetNoticeFunctions();
        // A copy of the current functions with only the caption notice replaced, so the others go
        // on working as before.
        NoticeFunctions notices = saved_;
        notices.caption = [](const char*, const char* caption, const char* text, int32_t, int32_t,
                             const char* label1, const char*, const char*) {
            gNotices.push_back(std::string(caption) + "|" + text);
            // Returning the first label acts as a press on the first button, so a question is
            // answered at once and no window waits for the user.
            return label1;
        };
        SetNoticeFunctions(notices);
        SetPlatformDialogs(&kScripted);
        mainBefore_ = ZrGetMainWindow();
    }
    void TearDown() override
    {
        // One test sets a made-up handle as main window; the real one has to be back before other
        // tests use it as an owner.
        ZrSetMainWindow(mainBefore_);
        SetPlatformDialogs(nullptr);
        SetNoticeFunctions(saved_);
        ReportCapture::TearDown();
    }
    std::string Path(const char* name) { return (dir() / name).string(); }

    NoticeFunctions saved_;
    ZrWidget mainBefore_;
    char file_[kFileDialogPathSize] = "";
};

TEST_F(FileDialogTest, CancellingTheWriteDialogAnswersNullAtOnce)
{
    gScript.answers = {""};
    int index = 0;
    // OpenFileDialog is the entry point for writing, despite its name: it takes a default
    // extension, and its notice for a locked file is headed "Save". One call and no notice show
    // that a cancel is not taken for a bad name and asked again.
    EXPECT_EQ(OpenFileDialog(file_, nullptr, nullptr, &index, "zr", nullptr), nullptr);
    EXPECT_EQ(gScript.calls, 1);
    EXPECT_TRUE(gNotices.empty());
}

TEST_F(FileDialogTest, ALockedFileIsToldAndTheDialogShownAgain)
{
    std::string locked = Path("locked.zr");
    std::ofstream(locked) << "x";
    // Share mode 0 refuses every other open of the file while this handle lives, which is what
    // makes it count as locked.
    HANDLE hold = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    std::string fresh = Path("new.zr");
    gScript.answers = {locked, fresh};
    char* chosen = OpenFileDialog(file_, nullptr, nullptr, nullptr, "zr", nullptr);
    // Closed before the checks: a failing ASSERT leaves the test at once and would keep the file
    // locked.
    CloseHandle(hold);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), fresh);
    // The first call answers the locked file and the second the new name; the single notice
    // belongs to the first.
    EXPECT_EQ(gScript.calls, 2);
    ASSERT_EQ(gNotices.size(), 1u);
    EXPECT_EQ(gNotices[0].rfind("Save|FileLockedWarning", 0), 0u) << gNotices[0];
}

// A name with a dot of its own gets the chosen kind's extension (the dialog adds none to it);
// under the filter for every file it stays as typed; a completed name that is there is asked
// about before it is written over.
TEST_F(FileDialogTest, ANameWithADotGetsTheKindsExtension)
{
    strpseq* filters = NewStrPSeq(2);
    AppendStrPSeq(filters, "Drawings", const_cast<char*>("*.zr"));
    AppendStrPSeq(filters, "Archives", const_cast<char*>("*.zrz"));
    AppendStrPSeq(filters, "All files", const_cast<char*>("*.*"));
    // A name with the extension of another kind offered keeps it: that kind is meant.
    const std::string dotted = Path("Plan v1.2"), upper = Path("Plan.ZR"), other = Path("a.zrz");
    gScript.answers = {dotted, upper, other};
    // The index picks the kind by its place among the filters, 0 for "*.zr". It stays 0 through
    // the loop because the scripted writing dialog does not change it.
    int index = 0;
    // "Plan v1.2" becomes "Plan v1.2.zr", since ".2" is none of the kinds offered. "Plan.ZR" stays
    // as it is because case does not matter, and "a.zrz" because it belongs to the second filter.
    for (const std::string& wanted : {dotted + ".zr", upper, other}) {
        char* chosen = ChooseFileOfKindToWrite(file_, nullptr, filters, &index, "zr", nullptr);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(std::string(chosen), wanted);
    }
    EXPECT_TRUE(gNotices.empty());

    // Filter 2 is "*.*", which names no extension to add.
    index = 2;
    gScript.answers = {Path("notes.txt")};
    gScript.calls = 0;
    char* chosen = ChooseFileOfKindToWrite(file_, nullptr, filters, &index, "zr", nullptr);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), Path("notes.txt"));

    // Any other file dialog leaves the name to its caller.
    index = 0;
    gScript.answers = {dotted};
    gScript.calls = 0;
    chosen = OpenFileDialog(file_, nullptr, filters, &index, "zr", nullptr);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), dotted);

    // The completed name is the one that exists here, not the typed one, so the question can only
    // come from a check made after the extension was added. The temporary stream closes the file
    // at the end of the statement, so it is not held open when the dialog runs.
    std::ofstream(dotted + ".zr") << "x";
    gScript.answers = {dotted};
    gScript.calls = 0;
    chosen = ChooseFileOfKindToWrite(file_, nullptr, filters, &index, "zr", nullptr);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), dotted + ".zr");
    ASSERT_EQ(gNotices.size(), 1u);
    EXPECT_EQ(gNotices[0].rfind("SaveAs|ReplaceExistingFile", 0), 0u) << gNotices[0];
    DeleteStrPSeq(filters);
}

TEST_F(FileDialogTest, AFileDialogGivenNoFolderOpensInTheDocumentsFolder)
{
    // Without one the system's dialog would open in the program's own folder.
    const std::string documents = ExpandFullPath("$ZR_SF_PERSONAL");
    struct Case {
        const char* given;
        std::string expected;
    } cases[] = {{nullptr, documents}, {"", documents}, {"C:\\plans", "C:\\plans"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given ? c.given : "null");
        // Both dialogs are cancelled; only the folder they were given matters, and it is noted
        // before the answer.
        gScript.answers = {"", ""};
        gScript.calls = 0;
        OpenFileDialog(file_, nullptr, nullptr, nullptr, "zr", c.given);
        EXPECT_EQ(gScript.folder, c.expected);
        SaveFileDialog(file_, nullptr, nullptr, nullptr, c.given);
        EXPECT_EQ(gScript.folder, c.expected);
    }
}

TEST_F(FileDialogTest, OwnerIsTheMainWindowWhenNoneIsGiven)
{
    // These handles belong to no window. That is enough because the scripted dialogs only record
    // the owner.
    ZrWidget main = reinterpret_cast<ZrWidget>(0x1234);
    ZrWidget own = reinterpret_cast<ZrWidget>(0x5678);
    ZrSetMainWindow(main);
    struct Case {
        ZrWidget given;
        ZrWidget expected;
    } cases[] = {{nullptr, main}, {own, own}};
    for (const Case& c : cases) {
        // Three paths for the two file dialogs and the folder dialog; the empty fourth stays
        // unread, as the colour dialog takes no answer from the list.
        gScript.answers = {Path("a.zr"), Path("a.zr"), Path("d"), ""};
        gScript.calls = 0;
        OpenFileDialog(file_, c.given, nullptr, nullptr, "zr", nullptr);
        EXPECT_EQ(gScript.owner, c.expected);
        SaveFileDialog(file_, c.given, nullptr, nullptr, nullptr);
        EXPECT_EQ(gScript.owner, c.expected);
        ChooseFolderDialog(file_, c.given, "Folder", nullptr);
        EXPECT_EQ(gScript.owner, c.expected);
        EXPECT_EQ(gScript.title, "Folder");
        // The colour passed in differs from the scripted one, so the result must have come from
        // the dialog.
        EXPECT_EQ(ChooseColorDialog(c.given, MakeRgb(9, 9, 9)), MakeRgb(1, 2, 3));
        EXPECT_EQ(gScript.owner, c.expected);
    }
}

TEST_F(FileDialogTest, ReadDialogPassesIndexAndPreviewThrough)
{
    FileDialogHook preview = {};
    gScript.answers = {Path("a.zr"), Path("b.zr")};
    int index = 1;
    ASSERT_NE(ChooseFileToRead(file_, nullptr, nullptr, &index, nullptr, &preview), nullptr);
    // The index travels both ways: the dialog sees the caller's 1, and the caller gets back the 2
    // it leaves.
    EXPECT_EQ(gScript.indexSeen, 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(gScript.hook, &preview);
    // SaveFileDialog uses the reading dialog as well. Only that scripted entry writes the hook, so
    // its change from the preview to null shows both the route taken and that no preview is
    // passed.
    SaveFileDialog(file_, nullptr, nullptr, &index, nullptr);
    EXPECT_EQ(gScript.hook, nullptr);
}

// The platform's dialogs answer at once during an automatic test, and the entry points pass it on.
TEST_F(FileDialogTest, AutomaticTestAnswersAtOnce)
{
    // Null puts the platform's own dialogs back, so this test goes through the real ones. The flag
    // on the next line must be set before they are called, or a dialog would wait for a user.
    SetPlatformDialogs(nullptr);
    SetAutoTestRunning(1);
    int index = 0;
    EXPECT_EQ(OpenFileDialog(file_, nullptr, nullptr, &index, "zr", nullptr), nullptr);
    EXPECT_EQ(SaveFileDialog(file_, nullptr, nullptr, &index, nullptr), nullptr);
    // A dialog that was never shown must leave the caller's choice of filter alone.
    EXPECT_EQ(index, 0);
    // The flag applies beyond this test and would make later dialogs answer at once too.
    SetAutoTestRunning(0);
}

}  // namespace
