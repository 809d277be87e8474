// The drawing canvas's pop-up menu on the hidden drawing canvas: its entries by selection state,
// user level, developer mode, installation group and clipboard; the object's and the hooks' own
// entries with a sub-menu; a chosen entry runs its command.
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/basic.h"
#include "kernel/class/window/drawmenu.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/graph/def.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/shipped_texts.h"

namespace {

// Builds the canvas's context menu with FillDrawingContextMenu and checks the resulting Win32 menu
// against lists the tests work out themselves. ReadMenu turns the returned handle into Entry rows,
// which the tests compare by label, state or sub-menu size. The fixture installs method slots that
// answer from gCopyable and gDeletable, and commands that append to gRan, so a test steers the
// menu through the flags and sees in the log what ran. These globals outlive a single test, so
// SetUp resets them.
struct Entry {
    std::string label;  // "-" for a separator
    bool enabled;
    int subItems;  // -1 without a sub-menu
};

// Whether the entry with the label is enabled; -1 when the menu has no such entry.
int Enabled(const std::vector<Entry>& entries, const std::string& label)
{
    // The first match wins, so this suits labels that occur once, not "-". The separate -1 lets a
    // test tell an entry left out by the user level from one that is present but greyed.
    for (const Entry& e : entries)
        if (e.label == label) return e.enabled ? 1 : 0;
    return -1;
}

std::vector<Entry> ReadMenu(ZrWidget menu)
{
    std::vector<Entry> entries;
    HMENU m = reinterpret_cast<HMENU>(menu);
    // A null menu, as returned during an animation, ends the loop at once and gives an empty list.
    for (int i = 0; menu && i < GetMenuItemCount(m); i++) {
        UINT state = GetMenuState(m, i, MF_BYPOSITION);
        char text[256] = "";
        GetMenuStringA(m, i, text, sizeof text, MF_BYPOSITION);
        HMENU sub = GetSubMenu(m, i);
        // Separators carry no text, so "-" stands in for it. An entry counts as enabled only when
        // neither the grayed nor the disabled bit is set. GetSubMenu gives null for a plain entry,
        // hence -1, while an empty sub-menu would give 0.
        entries.push_back({state & MF_SEPARATOR ? "-" : text, !(state & (MF_GRAYED | MF_DISABLED)),
                           sub ? GetMenuItemCount(sub) : -1});
    }
    return entries;
}

// Read when the slot is called, so a changed flag shows in the next menu built.
int32_t gCopyable = 1;
int32_t gDeletable = 1;
// Names of the commands that ran, in order.
std::vector<std::string> gRan;

intptr_t Copyable(Snapper*) { return gCopyable; }
intptr_t Deletable(Snapper*) { return gDeletable; }

// Fills the object's kObjGetContextMenu slot. It appends to the list handed in, and its leading
// separator sets "Setup" apart from the standard entries.
intptr_t OwnEntries(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(
                          nullptr, "SetupMenuItem", "Setup", "", "", 1, 0, 0,
                          [] { gRan.push_back("setup"); }, nullptr));
    return 0;
}

// A sub-menu with two entries, the way packages add theirs.
void SubMenuHook(Snapper*, pseq* items, PointValue)
{
    // The list is flat: opener and sub-entries go into the same sequence, and the first argument
    // of ZrNewMenuItem says where an entry belongs. "First" and "Second" name sub as parent, so
    // the test finds "More" last in the main menu with 2 entries below it.
    ZrMenu* sub = ZrNewMenu(nullptr, "TestSubMenu", "More", "", nullptr, nullptr);
    ZrMenuItem* opener = ZrNewMenuItem(nullptr, "More", "More", "", "", 1, 0, 0, nullptr, nullptr);
    opener->subMenu = sub;
    AppendPSeq(items, opener);
    for (const char* label : {"First", "Second"})
        AppendPSeq(items, ZrNewMenuItem(reinterpret_cast<ZrWidget>(sub), label, label, "", "", 1, 0,
                                        0, nullptr, nullptr));
}

}  // namespace

class DrawMenuTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitClassLayer();
        // Answers null to each query, so the environment of the machine running the tests cannot
        // influence the mode.
        SetDeveloperEnvSource([](const char*) -> const char* { return nullptr; });
        ResetRunMode();
        gCopyable = gDeletable = 1;
        gRan.clear();
        klass_ = MakeShelfClass("Box");
        // The cast takes the signature out of the compiler's sight: Copyable and Deletable must
        // keep the parameters and return type the slot's caller uses.
        ClassSlots(klass_)[kObjCopyable] = reinterpret_cast<SnapperMethod>(Copyable);
        ClassSlots(klass_)[kObjGroupDeleteOk] = reinterpret_cast<SnapperMethod>(Deletable);
        Graph* outline = NewGRect(0, -0.25, 1, 0.5);
        PutClassGraphs(klass_, outline, outline);
        // Zeroed first, so each command not set below stays null, which the menu treats as having
        // no work registered.
        DrawingCommands commands = {};
        commands.cut = [] { gRan.push_back("cut"); };
        commands.canGroup = [] { return 1; };
        // The one refusal among the can-callbacks: UnGroupItem must come out greyed while
        // GroupItem beside it stays enabled.
        commands.canUnGroup = [] { return 0; };
        commands.canDistribute = [] { return 1; };
        commands.canReplicate = [] { return 1; };
        commands.canZoomRect = [] { return 1; };
        commands.zoomRectFromContextMenu = [] { gRan.push_back("zoomRect"); };
        SetDrawingCommands(&commands);
    }

    // Runs even when an ASSERT has stopped the test body, so hooks, commands and configuration
    // groups a test put in do not reach the next one.
    void TearDown() override
    {
        EndAnyAnimation();
        SetDrawingCommands(nullptr);
        FreeDrawingWindowHooks();
        FreeSnapperHooks();
        FreeConfigTables();
        CurDrawingTest::TearDown();
        SetDeveloperEnvSource(nullptr);
        ResetRunMode();
        FreePrefs();
    }

    // The default argument is evaluated at each call, so it follows the current user level. Each
    // call builds the menu anew.
    std::vector<Entry> Menu(int32_t level = GetUserLevel())
    {
        return ReadMenu(FillDrawingContextMenu(GetCurWindow(), MakePoint(20, 20), level));
    }

    SnapperClass* klass_ = nullptr;
};

TEST_F(DrawMenuTest, SelectionEntriesFollowUserLevelAndObject)
{
    Snapper* obj = Place(klass_, 0, 0);
    SetSelectObj(obj, nullptr);
    for (int32_t level = 1; level <= kFixedUserLevel; level++) {
        for (int32_t copyable : {0, 1}) {
            for (int32_t deletable : {0, 1}) {
                gCopyable = copyable;
                gDeletable = deletable;
                // Check 11 governs cut, copy, delete and crop, check 12 only copy to file. With
                // both allowed 11 rows are expected, with neither just the 5 from GroupItem on.
                bool clip = IsLevelAllowing(level, 11) != 0;
                bool files = IsLevelAllowing(level, 12) != 0;
                std::vector<Entry> expect;
                if (clip) expect.push_back({"CutItem", true, -1});
                if (clip) expect.push_back({"CopyItem", copyable != 0, -1});
                // Follows deletable, not copyable, like DeleteItem and ReplicateItem. With
                // copyable 0 and deletable 1, CopyItem is thus the only one of the four greyed.
                if (files) expect.push_back({"CopyToFileItem", deletable != 0, -1});
                if (clip) expect.push_back({"DeleteItem", deletable != 0, -1});
                if (clip) expect.push_back({"CropItem", true, -1});
                // Added only when something stands above it, so the menu does not open with a
                // separator.
                if (clip || files) expect.push_back({"-", true, -1});
                expect.push_back({"GroupItem", true, -1});
                expect.push_back({"UnGroupItem", false, -1});
                expect.push_back({"-", true, -1});
                expect.push_back({"AlignDistributeItem", true, -1});
                expect.push_back({"ReplicateItem", deletable != 0, -1});
                std::vector<Entry> got = Menu(level);
                // Must stop the test on a mismatch, since the loop below indexes both lists with
                // one counter.
                ASSERT_EQ(got.size(), expect.size()) << level;
                for (size_t i = 0; i < got.size(); i++) {
                    EXPECT_EQ(got[i].label, expect[i].label) << level << " " << i;
                    bool separator = got[i].label == "-";
                    EXPECT_TRUE(separator || got[i].enabled == expect[i].enabled)
                        << level << " " << got[i].label << copyable << deletable;
                }
            }
        }
    }
}

TEST_F(DrawMenuTest, PlainEntriesFollowDrawingModeAndGroup)
{
    struct {
        bool object, developer, harlund;
    } cases[] = {
        {false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (auto& c : cases) {
        // Placed but not selected: the menu stays the plain one, and the object only gives
        // ScaleExtentsPopupMenuItem something to act on.
        Snapper* obj = c.object ? Place(klass_, 0, 0) : nullptr;
        SetDeveloperMode(c.developer ? 1 : 0, 0);
        if (c.harlund) AddConfigGroup("HarlundVeskGroup");
        std::vector<std::string> expect = {"UndoMenuItem2", "RedoMenuItem2"};
        if (c.developer) expect.insert(expect.end(), {"-", "SelectRectPopupMenuItem"});
        expect.insert(expect.end(), {"-", "ScaleExtentsPopupMenuItem", "ScaleRectPopupMenuItem"});
        bool clip = IsUserLevelAllowed(11) != 0;
        bool files = IsUserLevelAllowed(12) != 0;
        // With both checks allowed, the first case expects 9 rows and the last, with developer
        // mode and the configuration group, 13.
        if (clip || files) expect.push_back("-");
        if (clip) expect.push_back("PasteItem");
        if (files) expect.push_back("PasteFromFileItem");
        if (clip) expect.push_back("PasteRefCopyItem");
        if (c.harlund) expect.insert(expect.end(), {"-", "CameraDevelopItem"});
        std::vector<Entry> got = Menu();
        std::vector<std::string> labels;
        for (const Entry& e : got) labels.push_back(e.label);
        EXPECT_EQ(labels, expect);
        EXPECT_EQ(Enabled(got, "ScaleExtentsPopupMenuItem"), c.object ? 1 : 0);
        EXPECT_EQ(Enabled(got, "ScaleRectPopupMenuItem"), 1);
        EXPECT_EQ(Enabled(got, "UndoMenuItem2"), 0);                       // nothing done yet
        EXPECT_EQ(Enabled(got, "CameraDevelopItem"), c.harlund ? 0 : -1);  // no camera
        if (obj) RemoveFromView(obj, 0);
        // Drops the configuration group again, so that each case starts without it.
        FreeConfigTables();
    }
}

// Entries whose commands have no work registered yet are greyed, whatever the selection allows.
TEST_F(DrawMenuTest, EntriesWithoutTheirWorkAreGreyed)
{
    // Replaces the table from SetUp. All can-callbacks are null here, yet CutItem stays enabled
    // because its command is set.
    DrawingCommands bare = {};
    bare.cut = [] { gRan.push_back("cut"); };
    SetDrawingCommands(&bare);
    SetSelectObj(Place(klass_, 0, 0), nullptr);
    std::vector<Entry> got = Menu();
    for (const char* label : {"GroupItem", "UnGroupItem", "AlignDistributeItem", "ReplicateItem"})
        EXPECT_EQ(Enabled(got, label), 0) << label;
    EXPECT_EQ(Enabled(got, "CutItem"), IsUserLevelAllowed(11) ? 1 : -1);
    ClearSelectObj(GetCurWindow());
    EXPECT_EQ(Enabled(Menu(), "ScaleRectPopupMenuItem"), 0);
}

TEST_F(DrawMenuTest, PasteEntriesFollowTheClipboard)
{
    ZrRegisterClipboardFormats();
    // The clipboard needs a real owner: after OpenClipboard with a null window, EmptyClipboard
    // leaves no owner and SetClipboardData fails. Without WS_VISIBLE the window is not shown.
    HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    struct {
        UINT format;
        bool paste, refCopy;
    } cases[] = {{0, false, false},
                 {ZrGroupClipboardFormat(), true, false},
                 {ZrGroupRefsClipboardFormat(), true, true}};
    for (auto& c : cases) {
        ASSERT_TRUE(OpenClipboard(owner));
        EmptyClipboard();
        // On success the system owns the memory, so it must not be freed here. The 16 bytes are
        // left unset, as the expected states depend on the format alone.
        if (c.format) SetClipboardData(c.format, GlobalAlloc(GMEM_MOVEABLE, 16));
        CloseClipboard();
        std::vector<Entry> got = Menu();
        // Expecting 0 and not -1 presumes a current user level that passes check 11.
        EXPECT_EQ(Enabled(got, "PasteItem"), c.paste ? 1 : 0) << c.format;
        // Independent of the clipboard: the same result is expected in all three cases.
        EXPECT_EQ(Enabled(got, "PasteFromFileItem"), IsUserLevelAllowed(12) ? 1 : -1);
        EXPECT_EQ(Enabled(got, "PasteRefCopyItem"), c.refCopy ? 1 : 0) << c.format;
    }
    // The clipboard is shared by the whole desktop, so the dummy data is removed before its owner
    // window goes.
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    CloseClipboard();
    DestroyWindow(owner);
}

TEST_F(DrawMenuTest, ObjectAndHooksAddEntriesAndSubMenus)
{
    ClassSlots(klass_)[kObjGetContextMenu] = reinterpret_cast<SnapperMethod>(OwnEntries);
    PutSelectionMenuHook(SubMenuHook);
    Snapper* obj = Place(klass_, 0, 0);
    SetSelectObj(obj, nullptr);
    std::vector<Entry> got = Menu();
    // Guards the unsigned n - 4 below against wrapping round. The last four rows also fix the
    // order: standard entries, then the object's own, then the hook's.
    ASSERT_GE(got.size(), 4u);
    size_t n = got.size();
    EXPECT_EQ(got[n - 4].label, "ReplicateItem");
    EXPECT_EQ(got[n - 3].label, "-");
    EXPECT_EQ(got[n - 2].label, "Setup");
    EXPECT_EQ(got[n - 1].label, "More");
    EXPECT_EQ(got[n - 1].subItems, 2);
    EXPECT_NE(ZrGetWidget("ZR", "Main", "TestSubMenu"), nullptr);
}

TEST_F(DrawMenuTest, ChosenEntryRunsItsCommand)
{
    struct {
        bool selected;
        const char* label;
        const char* command;
    } cases[] = {{true, "CutItem", "cut"}, {false, "ScaleRectPopupMenuItem", "zoomRect"}};
    Snapper* obj = Place(klass_, 0, 0);
    for (auto& c : cases) {
        if (c.selected)
            SetSelectObj(obj, nullptr);
        else
            ClearSelectObj(GetCurWindow());
        gRan.clear();
        // Called directly instead of through Menu(), because the handle is needed to look up the
        // command id.
        ZrWidget menu = FillDrawingContextMenu(GetCurWindow(), MakePoint(20, 20), GetUserLevel());
        HMENU m = reinterpret_cast<HMENU>(menu);
        int pos = -1;
        std::vector<Entry> entries = ReadMenu(menu);
        for (size_t i = 0; i < entries.size(); i++)
            if (entries[i].label == c.label) pos = static_cast<int>(i);
        ASSERT_GE(pos, 0) << c.label;
        // Win32 identifies a choice by command id, not position. GetMenuItemID gives -1 for an
        // entry that opens a sub-menu, so this works for plain entries only.
        ZrMenuCommand(GetMenuItemID(m, pos));
        // Comparing the whole log also shows that the command ran once and no other ran with it.
        EXPECT_EQ(gRan, std::vector<std::string> {c.command});
    }
}

TEST_F(DrawMenuTest, NothingDuringAnAnimation)
{
    Snapper* obj = Place(klass_, 0, 0);
    SetSelectObj(obj, nullptr);
    BeginAnimation(obj, MakePoint(0, 0), 0);
    ASSERT_NE(GetAnimation(), nullptr);
    EXPECT_EQ(FillDrawingContextMenu(GetCurWindow(), MakePoint(20, 20), GetUserLevel()), nullptr);
    EndAnyAnimation();
    // The same call succeeds once the animation has ended, so the null above came from the
    // animation and not from the selection or the point.
    EXPECT_NE(FillDrawingContextMenu(GetCurWindow(), MakePoint(20, 20), GetUserLevel()), nullptr);
}

// Every entry of the pop-up menu, with and without a selection, in every user level, carries a
// shipped text in English and in German: built without texts each entry shows its key, and with
// the shipped texts none may still show it.
TEST_F(DrawMenuTest, ShippedTextsNameEveryEntryInBothLanguages)
{
    Snapper* obj = Place(klass_, 0, 0);
    // Developer mode and the configuration group bring in the optional entries, so their texts are
    // checked too.
    SetDeveloperMode(1, 0);
    AddConfigGroup("HarlundVeskGroup");
    // Walks selection states and levels in a fixed order, so index i means the same entry in keys
    // and in shown.
    auto build = [&] {
        std::vector<std::string> labels;
        for (bool selected : {false, true}) {
            if (selected)
                SetSelectObj(obj, nullptr);
            else
                ClearSelectObj(GetCurWindow());
            for (int32_t level = 1; level <= kFixedUserLevel; level++)
                for (const Entry& e : Menu(level)) labels.push_back(e.label);
        }
        return labels;
    };
    const std::vector<std::string> keys = build();
    // Keeps the comparison from passing on empty or nearly empty menus.
    ASSERT_GT(keys.size(), 20u);
    for (const char* language : {"default", "german"}) {
        LoadShippedTexts(dir() / "texts", language);
        const std::vector<std::string> shown = build();
        ASSERT_EQ(shown.size(), keys.size()) << language;
        for (size_t i = 0; i < keys.size(); i++) {
            if (keys[i] == "-") continue;
            EXPECT_NE(shown[i], keys[i]) << language << ": no text";
        }
    }
    // TearDown does not free the text tables, and the other tests find entries by key, which
    // loaded texts would replace.
    FreeRsTables();
    FreeConfigTables();
}
