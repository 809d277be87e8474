// The resource editor's window built and shown: its widgets and language tree, a click on a
// cell filling the two fields, Ok storing and clearing, the column widths after a resize, and
// the close question (Cancel keeps the window and the edit, No lets the edit go).
#include <gtest/gtest.h>

#include <windows.h>

#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/ui/popup/editrespopup.h"
#include "tests/support/file_tree.h"
#include "tests/ui/popup/editres/editres_fixture.h"

namespace editres_test {
namespace {

class EditResWindowTest : public EditResTest {
protected:
    void SetUp() override
    {
        EditResTest::SetUp();
        fs::create_directories(home() / "res/draw/icon/win32");
        ASSERT_TRUE(filetree::Copy(fs::path(ZR_SHIPPED_HOME) / "res/draw/icon/win32/treeview",
                                   home() / "res/draw/icon/win32/treeview"));
        fs::create_directories(home() / "res/draw/zrdib");
        ASSERT_TRUE(filetree::Copy(fs::path(ZR_SHIPPED_HOME) / "res/draw/zrdib/cursors",
                                   home() / "res/draw/zrdib/cursors"));
        // The search functions are the window's own now.
        CancelPopup("ZR", "EditResSearch");
    }
    void TearDown() override
    {
        for (const char* popup : {"EditRes", "Search", "Replace", "AddNewLanguage"})
            if (ZrWidget window = W(popup, "Window")) DestroyWindow(reinterpret_cast<HWND>(window));
        EditResTest::TearDown();
    }
    static ZrWidget W(const char* popup, const char* name)
    {
        return ZrGetWidgetExact("ZR", popup, name);
    }
    static std::string Field(const char* name)
    {
        const char* text = ZrTextFieldInput(W("EditRes", name));
        return text ? text : "";
    }
};

TEST_F(EditResWindowTest, ShownWithItsTreeAndFields)
{
    const std::string doors = Res(
        "res/doors.res", "/ZRT\nDoor :default \"Open\" :german \"Auf\"\nShut :default \"Shut\"\n");
    OpenEditRes();
    ZrWidget window = W("EditRes", "Window");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(window));
    for (const char* name : {"LanguageInheritTV", "SetNewLanguageBTN", "AddNewLanguageBTN",
                             "CurrentResDD", "ResourceData", "ResourceEditMTF", "ResourceShowMTF",
                             "EditResOkBTN", "ImportToCurrentBTN", "CopyFileAsLangBTN", "DocRsBTN",
                             "SaveAllBTN", "ReloadBTN", "CloseButton"})
        EXPECT_NE(W("EditRes", name), nullptr) << name;
    TreeView* tree = TreeViewFromWidget(W("EditRes", "LanguageInheritTV"));
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(TreeViewFindItem(tree, "/default_"), nullptr);
    EXPECT_NE(TreeViewFindItem(tree, "/default_/german_"), nullptr);
    // Shown again, it is not built again.
    OpenEditRes();
    EXPECT_EQ(W("EditRes", "Window"), window);

    SetResSheetFile(FileId(doors));
    SetResSheetLanguages({"default_", "german_"});
    SelectResSheetCell(4, 2);  // Door in German
    EXPECT_EQ(GetEditResSelectedRow(), 2);
    EXPECT_EQ(Field("ResourceEditMTF"), "Auf");
    EXPECT_EQ(Field("ResourceShowMTF"), "Auf");
    EXPECT_EQ(CommitEditResField("Zu"), 1);
    EXPECT_EQ(GetEditResSelectedRow(), -1);
    EXPECT_EQ(Field("ResourceEditMTF"), "");
    EXPECT_EQ(CommitEditResField("again"), 0) << "no row is selected any more";
    EXPECT_EQ(GetResSheetCell(4, 2).text, "Zu");

    ResizeEditResWindow(755, 700);
    EXPECT_EQ(GetEditResColumnWidth(4), 200);
    EXPECT_EQ(GetEditResColumnWidth(5), 200);

    // Cancel keeps the window with its edit; No lets the edit go.
    Answers() = {"Cancel"};
    EXPECT_EQ(CloseEditRes(), 0);
    EXPECT_EQ(IsResSheetModified(), 1);
    Answers() = {"No"};
    EXPECT_EQ(CloseEditRes(), 1);
    EXPECT_NE(Notices().back().text.find(GetRs("ZR", "SaveBeforeClose")), std::string::npos);
    EXPECT_EQ(IsResSheetModified(), 0);
    EXPECT_EQ(Slurp(doors).find("Zu"), std::string::npos);
}

}  // namespace
}  // namespace editres_test
