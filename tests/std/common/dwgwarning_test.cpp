// The message dialog of the DWG exchange: what an import or export tells the user gathers in one
// window while it stays open, the title naming the last message; OK empties and closes it, and a
// dialog shown again starts empty. The import dialog on an imported drawing rescales it, and
// refuses a scale at which it would grow beyond 40000 m with the message.
#include <windows.h>

#include <string>

#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classes.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/import.h"
#include "std/common/dwg/model.h"
#include "std/common/stdcommon.h"
#include "tests/support/dialog_fixture.h"

namespace {

ZrWidget Dlg(const char* name) { return ZrGetWidgetExact("StdCommon", "DwgWarning", name); }

std::string Title()
{
    char buffer[256] = "";
    ZrWindowTitle(Dlg("Window"), buffer, sizeof buffer);
    return buffer;
}

std::string Text()
{
    const char* text = ZrTextFieldInput(Dlg("WarningTF"));
    return text ? text : "";
}

class DwgWarningDialog : public ShippedDialogTest {
protected:
    void SetUp() override
    {
        ShippedDialogTest::SetUp();
        EndsDialog("StdCommon", "DwgWarning");
        InitClassLayer();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        // The sizes' and surfaces' types, as the program's start registers them.
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        LoadPkgRes("StdCommon", static_cast<int32_t>(0x80000000u));
        LoadPkgResFile("StdCommon", "dwg.res", nullptr, static_cast<int32_t>(0x80000000u));
        InstallDwgModel();
    }
    void TearDown() override
    {
        DeleteDwgModel();
        ShippedDialogTest::TearDown();
    }
};

ZrWidget Import(const char* name) { return ZrGetWidgetExact("StdCommon", "DwgImport", name); }

TEST_F(DwgWarningDialog, MessagesGatherUntilOkAndAShownDialogStartsEmpty)
{
    ShowDwgMessage("DwgLoadUnableToLoadTitle", "DwgLoadUnableToLoad", "C:\\plans\\a.dwg");
    ASSERT_NE(Dlg("Window"), nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(Dlg("Window")));
    EXPECT_EQ(Title(), "Drawing not read");
    EXPECT_EQ(Text(), "The drawing could not be read:\r\nC:\\plans\\a.dwg");
    EXPECT_TRUE(IsWindowEnabled(reinterpret_cast<HWND>(Dlg("OKButton"))));
    // The field only shows: the user cannot type into it.
    EXPECT_EQ(ZrIsTextFieldReadOnly(Dlg("WarningTF")), 1);

    ShowDwgMessage("DwgInsertNotVisibleTitle", "DwgInsertNotVisible", "");
    EXPECT_EQ(Title(), "Nothing to show");
    EXPECT_EQ(Text(), "The drawing could not be read:\r\nC:\\plans\\a.dwg\r\n\r\n"
                      "The drawing holds nothing that can be shown in the plan.");

    PressButton(Dlg("OKButton"));
    EXPECT_FALSE(ZrIsPopupVisible(Dlg("Window")));
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Title(), "");

    ShowDwgMessage("DwgInsertNotVisibleTitle", "DwgInsertNotVisible", "");
    ZrPopupHide(Dlg("Window"));
    ShowDwgMessage("DwgFileRecoverdTitle", "DwgFileRecoverdWaring", "");
    EXPECT_TRUE(ZrIsPopupVisible(Dlg("Window")));
    EXPECT_EQ(Title(), "Drawing repaired");
    EXPECT_EQ(Text(), "The drawing file was damaged and has been repaired while reading. Check "
                      "the imported drawing.");
}

// The OK button stands below the text, its right edge on the text's right edge.
TEST_F(DwgWarningDialog, TheOkButtonStandsBelowTheTextAtItsRightEdge)
{
    ShowDwgMessage("DwgLoadNoDllErrorTitle", "DwgLoadNoDllError", "");
    ZrWidget field = Dlg("WarningTF"), ok = Dlg("OKButton");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ZrGetWidgetX(ok) + ZrGetWidgetWidth(ok),
              ZrGetWidgetX(field) + ZrGetWidgetWidth(field));
    EXPECT_EQ(ZrGetWidgetY(ok), ZrGetWidgetY(field) + ZrGetWidgetHeight(field) + 12);
    EXPECT_EQ(ZrGetWidgetHeight(field), 260);
    EXPECT_GT(ZrGetWidgetWidth(field), 300);
}

// An imported drawing of one line 2 m long, rescaled from its dialog: 1:50 makes it 100 m long;
// 1:100000 would make it 200 km long and is refused with the message, the drawing keeping 1:50.
TEST_F(DwgWarningDialog, TheImportDialogRescalesABlockAndRefusesAnOversizeScale)
{
    EndsDialog("StdCommon", "DwgImport");
    CRoot* model = GetDwgModel(true);
    model->EnsureDefaults();
    auto* line = new CEntLine(
        CPoint3D(0, 0, 0), CPoint3D(2000, 0, 0), model->FindLayer("0")->GetHandle(),
        model->FindLineType("Continuous")->GetHandle(), model->GetModelSpace(), model->NewHandle());
    model->GetModelSpace()->AddEntity(line);
    Snapper* block = NewDwgBlockSnapper(line, MakePoint(0, 0), MakePoint(1, 1), 0.001, 0);
    ASSERT_NE(block, nullptr);
    PutDwgFileInfo(block, DwgFileInfo("C:\\plans\\line.dxf", "1", "", "1000"));
    SetSelectObj(block, nullptr);
    ASSERT_EQ(OpenDwgImport(), 1);
    ASSERT_NE(Import("Window"), nullptr);
    ASSERT_TRUE(ZrIsPopupVisible(Import("Window")));

    ZrSelectSettingStr(Import("ScaleSetting"), "50");
    PressButton(Import("PreviewButton"));
    EXPECT_NEAR(GetDwgDataRef(block)->scale, 0.05, 1e-12);
    EXPECT_TRUE(Dlg("Window") == nullptr || !ZrIsPopupVisible(Dlg("Window"))) << Text();

    ZrSelectSettingStr(Import("ScaleSetting"), "...");
    ZrSetTextFieldInput(Import("ScaleTF"), "100000");
    PressButton(Import("PreviewButton"));
    EXPECT_NEAR(GetDwgDataRef(block)->scale, 0.05, 1e-12) << "an oversize scale was taken";
    ASSERT_NE(Dlg("Window"), nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(Dlg("Window")));
    EXPECT_EQ(Title(), "Drawing too large");
    EXPECT_TRUE(ZrIsPopupVisible(Import("Window"))) << "Preview closed the dialog";
    PressButton(Import("CancelButton"));
    EXPECT_FALSE(ZrIsPopupVisible(Import("Window")));
}

}  // namespace
