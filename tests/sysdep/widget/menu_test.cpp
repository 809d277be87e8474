// Menus: command numbers, the callbacks a chosen entry reaches, sub-menus, enabling and checking,
// the context menu, pictures, and the routing from the main window and popups.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

void OpenChosen() { Calls().push_back("open"); }
void SaveChosen() { Calls().push_back("save"); }
void TwinChosen() { Calls().push_back("twin"); }
void Opened() { Calls().push_back("opened"); }
void ContextChosen(const char* label, const char* argument)
{
    Calls().push_back(std::string("context ") + label + "/" + argument);
}
void SubMenuChosen(const char* label, const char* argument)
{
    Calls().push_back(std::string("submenu ") + label + "/" + argument);
}
int ButtonPressed(ZrWidget)
{
    Calls().push_back("button");
    return 0;
}

HMENU H(ZrWidget menu) { return reinterpret_cast<HMENU>(menu); }
HWND Hw(ZrWidget window) { return reinterpret_cast<HWND>(window); }

int LastPos(ZrWidget menu) { return GetMenuItemCount(H(menu)) - 1; }
uint32_t LastId(ZrWidget menu) { return GetMenuItemID(H(menu), LastPos(menu)); }
UINT StateAt(ZrWidget menu, int pos) { return GetMenuState(H(menu), pos, MF_BYPOSITION); }
bool GreyedAt(ZrWidget menu, int pos) { return (StateAt(menu, pos) & MF_GRAYED) != 0; }

class MenuTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        ZrInitWidgetTree();
        ZrInitWidgetRegistry();
        ZrInitButtonTable();
        ZrInitPopupTables();
        ZrInitMenus();
        ZrSetContextMenuCallback(nullptr);
        Calls().clear();
        bar_ = ZrCreateMenu();
        ZrInstallMenuBar(W(top_), bar_);
        file_ = ZrAppendMenu(bar_, ZrNewMenu(bar_, "FileMenu", "File", "", nullptr, &Opened));
    }
    void TearDown() override
    {
        // The counter is never reset: bring a wrapped one round to where the test found it.
        if (resumeAt_) AdvanceCounterTo(*resumeAt_);
        ZrFreeMenus();
        ZrFreePopupTables();
        ZrFreeButtonTable();
        ZrFreeWidgetRegistry();
        ZrExitWidgetTree();
        SysdepTest::TearDown();
    }

    // Appends a plain entry to the menu and answers its command number.
    static uint32_t Append(ZrWidget menu, const char* name, const char* label,
                           ZrMenuEntryCB callback = nullptr)
    {
        ZrAppendMenuItem(menu,
                         ZrNewMenuItem(menu, name, label, "", "", 1, 0, 0, callback, nullptr));
        return LastId(menu);
    }

    // Appends and clears throw-away entries until the next command number is the one given.
    void AdvanceCounterTo(uint16_t next)
    {
        ZrWidget scratch =
            ZrAppendMenu(bar_, ZrNewMenu(bar_, "Scratch", "Scratch", "", nullptr, nullptr));
        for (int appended = 0; appended <= 0x10000; appended++) {
            uint32_t id = Append(scratch, nullptr, "x");
            if (!resumeAt_) resumeAt_ = static_cast<uint16_t>(id);
            if (((id + 1) & 0xFFFF) == next) break;
            if (GetMenuItemCount(H(scratch)) >= 2000) ZrClearMenu(scratch);
        }
        ZrClearMenu(scratch);
    }

    ZrWidget bar_ = nullptr;
    ZrWidget file_ = nullptr;
    std::optional<uint16_t> resumeAt_;
};

}  // namespace

TEST_F(MenuTest, NumbersGrowByOneForEveryEntrySeparatorsIncluded)
{
    uint32_t open = Append(file_, "OpenMenuItem", "Open", &OpenChosen);
    ZrAppendMenuItem(file_, ZrNewMenuItem(file_, "", "---", "", "", 1, 0, 0, nullptr, nullptr));
    EXPECT_TRUE(StateAt(file_, 1) & MF_SEPARATOR);
    uint32_t save = Append(file_, "SaveMenuItem", "Save", &SaveChosen);
    EXPECT_EQ(save, ((open + 2) & 0xFFFF));
    EXPECT_GE(open, 8192u);

    ZrMenuCommand(save);
    ZrMenuCommand(open + 1);  // the separator: nothing to run
    ZrMenuCommand(open);
    ZrMenuCommand(0x10000 | open);  // a word with a high part is no menu command
    EXPECT_EQ(Calls(), (std::vector<std::string> {"save", "open"}));
}

TEST_F(MenuTest, ArgumentsReachTheCallbackOfTheirMenu)
{
    ZrWidget context = ZrGetContextMenu();
    ZrAppendContextMenuItem(
        ZrNewContextMenuItem(context, "Cut", "Cut", "", "", 1, 0, 0, "cut-arg", nullptr));
    uint32_t cut = LastId(context);
    // Without a context-menu callback nothing happens.
    ZrMenuCommand(cut);
    EXPECT_TRUE(Calls().empty());
    ZrSetContextMenuCallback(&ContextChosen);
    ZrMenuCommand(cut);

    // Entries of a sub-menu of the context menu reach the sub-menu's own callback only.
    ZrMenuItem* alignEntry =
        ZrNewContextMenuItem(context, "Align", "", "", "", 1, 0, 0, nullptr, nullptr);
    ZrWidget align = ZrAppendSubMenu(
        context, ZrNewMenu(context, "Align", "Align", "", &SubMenuChosen, nullptr), alignEntry);
    ASSERT_NE(align, nullptr);
    ZrAppendContextMenuItem(
        ZrNewContextMenuItem(align, "Left", "Left", "", "", 1, 0, 0, "left-arg", nullptr));
    ZrMenuCommand(LastId(align));

    // An entry with a callback of its own runs only that.
    uint32_t open = Append(file_, "Open", "Open", &OpenChosen);
    ZrMenuCommand(open);
    EXPECT_EQ(Calls(),
              (std::vector<std::string> {"context Cut/cut-arg", "submenu Left/left-arg", "open"}));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(MenuTest, ContextMenuIsOneMenuEmptiedOnEveryRequest)
{
    ZrSetContextMenuCallback(&ContextChosen);
    ZrWidget first = ZrGetContextMenu();
    ZrAppendContextMenuItem(
        ZrNewContextMenuItem(first, "Copy", "Copy", "", "", 1, 0, 0, "copy", nullptr));
    ZrWidget sub =
        ZrAppendSubMenu(first, ZrNewMenu(first, "More", "More", "", nullptr, nullptr),
                        ZrNewContextMenuItem(first, "More", "", "", "", 1, 0, 0, nullptr, nullptr));
    uint32_t copy = GetMenuItemID(H(first), 0);
    EXPECT_EQ(GetMenuItemCount(H(first)), 2);

    ZrWidget second = ZrGetContextMenu();
    EXPECT_EQ(second, first);
    EXPECT_EQ(GetMenuItemCount(H(second)), 0);
    EXPECT_FALSE(IsMenu(H(sub)));
    EXPECT_EQ(ZrGetMenuWidget(first, "More"), nullptr);
    // The entries went with the menu: their number runs nothing now.
    ZrMenuCommand(copy);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(MenuTest, SubMenuEntriesCarryNeitherCheckMarkNorDefault)
{
    ZrMenuItem* entry = ZrNewMenuItem(file_, "Recent", "", "", "", 1, 1, 1, nullptr, nullptr);
    ZrWidget recent = ZrAppendSubMenu(
        file_, ZrNewMenu(file_, "RecentMenu", "Recent", "", nullptr, nullptr), entry);
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(Reported("ERROR: Submenus menu entries may not be default menu choice"));
    EXPECT_TRUE(Reported("ERROR: Submenus menu entries can't have checkmarks"));
    EXPECT_EQ(Reports().size(), 2u);
    EXPECT_FALSE(StateAt(file_, 0) & MF_CHECKED);
    EXPECT_EQ(GetMenuDefaultItem(H(file_), TRUE, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(H(file_), 0), H(recent));
    EXPECT_EQ(ZrGetMenuWidget(file_, "RecentMenu"), recent);
    EXPECT_EQ(ZrGetMenu(file_, "RecentMenu")->label, "Recent");
    EXPECT_EQ(entry->subMenu, ZrGetMenu(file_, "RecentMenu"));
}

TEST_F(MenuTest, EnablingAndCheckingActOnTheNamedEntriesOfOneMenu)
{
    ZrWidget edit = ZrAppendMenu(bar_, ZrNewMenu(bar_, "EditMenu", "Edit", "", nullptr, nullptr));
    Append(file_, "SaveMenuItem", "Save");
    Append(file_, "OpenMenuItem", "Open");
    Append(file_, "SaveMenuItem", "Save as");
    Append(file_, "", "Unnamed");
    Append(edit, "SaveMenuItem", "Save here");

    ZrEnableMenuItem(file_, "SaveMenuItem", 0);
    EXPECT_TRUE(GreyedAt(file_, 0));
    EXPECT_FALSE(GreyedAt(file_, 1));
    EXPECT_TRUE(GreyedAt(file_, 2));
    EXPECT_FALSE(GreyedAt(file_, 3));
    EXPECT_FALSE(GreyedAt(edit, 0));

    // An empty name matches no entry, not the unnamed ones.
    ZrCheckMenuItem(file_, "", 1);
    EXPECT_FALSE(StateAt(file_, 3) & MF_CHECKED);
    ZrCheckMenuItem(file_, "OpenMenuItem", 1);
    EXPECT_TRUE(StateAt(file_, 1) & MF_CHECKED);
    ZrCheckMenuItem(file_, "OpenMenuItem", 0);
    EXPECT_FALSE(StateAt(file_, 1) & MF_CHECKED);

    ZrEnableMenuItems(file_, 1);
    for (int pos = 0; pos < 4; pos++) EXPECT_FALSE(GreyedAt(file_, pos)) << pos;
    ZrEnableMenuItems(edit, 0);
    EXPECT_TRUE(GreyedAt(edit, 0));

    ZrEnableMenu(W(top_), 0);
    EXPECT_TRUE(GreyedAt(bar_, 0));
    EXPECT_TRUE(GreyedAt(bar_, 1));
    ZrEnableMenu(W(top_), 1);
    EXPECT_FALSE(GreyedAt(bar_, 1));
}

TEST_F(MenuTest, EntriesShowTheirTextOrPicture)
{
    TempDir dir("menu");
    // A 2 x 2 bitmap, 24 bits, rows padded to 8 bytes.
    const std::string bmp = (dir.path() / "pic.bmp").string();
    {
        const uint8_t file[] = {'B', 'M', 70,  0,   0, 0, 0,   0, 0, 0, 54,  0, 0, 0,
                                40,  0,   0,   0,   2, 0, 0,   0, 2, 0, 0,   0, 1, 0,
                                24,  0,   0,   0,   0, 0, 16,  0, 0, 0, 0,   0, 0, 0,
                                0,   0,   0,   0,   0, 0, 0,   0, 0, 0, 0,   0, 0, 0,
                                255, 255, 255, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
        std::ofstream(bmp, std::ios::binary)
            .write(reinterpret_cast<const char*>(file), sizeof file);
    }
    struct Case {
        const char* label;
        std::string image;
        bool picture;
        const char* text;
    } cases[] = {
        {"Save", "", false, "Save"},
        {"Picture", bmp, true, ""},
        {"Missing", (dir.path() / "none.bmp").string(), false, ""},
        {"#301", "", false, ""},  // this program carries no bitmap 301
    };
    for (const Case& c : cases) {
        ZrAppendMenuItem(file_, ZrNewMenuItem(file_, c.label, c.label, "", "", 1, 0, 0, nullptr,
                                              c.image.c_str()));
        MENUITEMINFOA info = {};
        char text[64] = "";
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_BITMAP;
        info.dwTypeData = text;
        info.cch = sizeof text;
        ASSERT_TRUE(GetMenuItemInfoA(H(file_), LastPos(file_), TRUE, &info)) << c.label;
        bool picture = (info.fType & MFT_BITMAP) || info.hbmpItem;
        EXPECT_EQ(picture, c.picture) << c.label;
        if (!c.picture) {
            EXPECT_STREQ(text, c.text) << c.label;
        }
    }
}

TEST_F(MenuTest, SubMenuKeyAndCommandNumberWithTheSameValueStayApart)
{
    uint32_t before = Append(file_, "Before", "Before");
    ZrMenuItem* entry = ZrNewMenuItem(file_, "ExportEntry", "", "Export the drawing", "", 1, 0, 0,
                                      nullptr, nullptr);
    ZrWidget exportMenu = ZrAppendSubMenu(
        file_, ZrNewMenu(file_, "ExportMenu", "Export", "", nullptr, &Opened), entry);
    ASSERT_NE(exportMenu, nullptr);
    // The number the sub-menu would be known by if both shared one table.
    const uint16_t shared = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(exportMenu) & 0xFFFF);
    AdvanceCounterTo(shared);
    ZrAppendMenuItem(file_, ZrNewMenuItem(file_, "TwinMenuItem", "Twin", "Twin status", "", 1, 0, 0,
                                          &TwinChosen, nullptr));
    ASSERT_EQ(LastId(file_), shared);
    EXPECT_NE(before, static_cast<uint32_t>(shared));

    // The command runs the entry; the sub-menu entry keeps its own status text and record.
    ZrMenuCommand(shared);
    EXPECT_EQ(Calls(), std::vector<std::string> {"twin"});
    char status[64];
    EXPECT_EQ(ZrGetMenuItemText(exportMenu, status, sizeof status), 1);
    EXPECT_STREQ(status, "Export the drawing");
    ZrMenuOpened(exportMenu);
    EXPECT_EQ(Calls().back(), "opened");

    ZrEnableMenuItem(file_, "ExportEntry", 0);
    EXPECT_TRUE(GreyedAt(file_, 1));
    EXPECT_FALSE(GreyedAt(file_, 2));
    ZrEnableMenuItem(file_, "TwinMenuItem", 0);
    EXPECT_TRUE(GreyedAt(file_, 2));
    ZrEnableMenuItem(file_, "ExportEntry", 1);
    EXPECT_FALSE(GreyedAt(file_, 1));

    // Clearing takes both and the sub-menu.
    ZrClearMenu(file_);
    EXPECT_EQ(GetMenuItemCount(H(file_)), 0);
    EXPECT_FALSE(IsMenu(H(exportMenu)));
    Calls().clear();
    ZrMenuCommand(shared);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(ZrGetMenuItemText(exportMenu, status, sizeof status), 0);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(MenuTest, StatusTextIsCutToTheBufferAndReported)
{
    const std::string longText(300, 's');
    ZrWidget sub = ZrAppendSubMenu(
        file_, ZrNewMenu(file_, "Long", "Long", "", nullptr, nullptr),
        ZrNewMenuItem(file_, "Long", "", longText.c_str(), "", 1, 0, 0, nullptr, nullptr));
    char small[16];
    EXPECT_EQ(ZrGetMenuItemText(sub, small, sizeof small), 1);
    EXPECT_EQ(std::string(small), longText.substr(0, 15));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(Reported("buffer overwrite, size 16 written '" + longText.substr(0, 15) + "'"))
        << Reports()[0];
}

TEST_F(MenuTest, NullArgumentsAreReportedAndDoNothing)
{
    ZrMenuItem* item = ZrNewMenuItem(file_, "x", "x", "", "", 1, 0, 0, nullptr, nullptr);
    ZrMenu* record = ZrNewMenu(file_, "y", "y", "", nullptr, nullptr);
    const int before = GetMenuItemCount(H(file_));
    EXPECT_EQ(ZrAppendMenu(nullptr, record), nullptr);
    EXPECT_EQ(ZrAppendSubMenu(nullptr, record, item), nullptr);
    ZrAppendMenuItem(nullptr, item);
    EXPECT_EQ(ZrGetMenu(nullptr, "y"), nullptr);
    EXPECT_EQ(ZrGetMenuWidget(nullptr, "y"), nullptr);
    EXPECT_EQ(ZrHasMenuBar(nullptr), nullptr);
    ZrInstallMenuBar(nullptr, bar_);
    ZrEnableMenu(nullptr, 1);
    ZrEnableMenuItems(nullptr, 1);
    ZrEnableMenuItem(file_, nullptr, 1);
    ZrCheckMenuItem(nullptr, "x", 1);
    for (const char* name : {"ZrAppendMenu", "ZrAppendSubMenu", "ZrAppendMenuItem", "ZrGetMenu",
                             "ZrGetMenuWidget", "ZrHasMenuBar", "ZrInstallMenuBar", "ZrEnableMenu",
                             "ZrEnableMenuItems", "ZrEnableMenuItem", "ZrCheckMenuItem"})
        EXPECT_TRUE(Reported(std::string("(sysdep) nil ptr in ") + name + "\n")) << name;
    EXPECT_EQ(GetMenuItemCount(H(file_)), before);
    ZrFreeMenuItem(item);
    ZrFreeMenu(record);
}

// The main window and popups route commands and menu messages the same way; a button press
// stays a button press.
class MenuRoutingTest : public MenuTest {
protected:
    void TearDown() override
    {
        for (HWND w : windows_) DestroyWindow(w);
        // The main window's end posts the quit message; it belongs to no loop here.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) { }
        MenuTest::TearDown();
    }
    std::vector<HWND> windows_;
};

TEST_F(MenuRoutingTest, MainWindowAndPopupRouteCommandsToEntriesAndButtons)
{
    HWND main = Hw(ZrCreateWindow(nullptr, 400, 300, "Dravik Design", nullptr));
    HWND popup = Hw(ZrCreatePopup(W(main), 200, 150, "popup", 2, 0, 0, 0, 0, 0, 0, 0, 0, nullptr,
                                  nullptr, nullptr, nullptr, nullptr));
    windows_ = {popup, main};
    uint32_t open = Append(file_, "Open", "Open", &OpenChosen);
    for (HWND window : {main, popup}) {
        Calls().clear();
        HWND button = Hw(ZrCreateButton(W(window), 5, 5, "Press", nullptr, 0, 0, &ButtonPressed));
        SendMessageA(window, WM_COMMAND, open, 0);
        SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(H(file_)), 0);
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        EXPECT_EQ(Calls(), (std::vector<std::string> {"open", "opened", "button"}))
            << (window == main ? "main window" : "popup");
    }
}

TEST_F(MenuRoutingTest, MenuLoopOnTheMainWindowShowsTheStatusTextOfTheBrowsedSubMenu)
{
    HWND main = Hw(ZrCreateWindow(nullptr, 400, 300, "Dravik Design", nullptr));
    windows_ = {main};
    HWND status = FindWindowExA(main, nullptr, STATUSCLASSNAMEA, nullptr);
    ASSERT_NE(status, nullptr);
    ZrWidget recent =
        ZrAppendSubMenu(file_, ZrNewMenu(file_, "RecentMenu", "Recent", "", nullptr, nullptr),
                        ZrNewMenuItem(file_, "Recent", "", "Drawings opened lately", "", 1, 0, 0,
                                      nullptr, nullptr));
    auto parts = [&] { return SendMessageA(status, SB_GETPARTS, 0, 0); };
    auto text = [&] {
        char buffer[128] = "";
        SendMessageA(status, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(buffer));
        return std::string(buffer);
    };

    // Leaving a loop never entered changes nothing, also not the count of the next loop.
    SendMessageA(main, WM_EXITMENULOOP, 0, 0);
    SendMessageA(main, WM_ENTERMENULOOP, 0, 0);
    EXPECT_EQ(parts(), 1);
    SendMessageA(main, WM_MENUSELECT, MAKEWPARAM(0, MF_STRING),
                 reinterpret_cast<LPARAM>(H(recent)));
    EXPECT_EQ(text(), "Drawings opened lately");
    SendMessageA(main, WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP), reinterpret_cast<LPARAM>(H(file_)));
    EXPECT_EQ(text(), "");
    SendMessageA(main, WM_EXITMENULOOP, 0, 0);
    EXPECT_EQ(parts(), 3);
}
