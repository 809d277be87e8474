// The window of the imported drawings' layers: one sheet row a layer under the header, in the
// order of the upper-cased names, with its on and locked flags, reference count and 3D flag; a
// click on an "on", "locked" or "3D" cell switches that flag and marks the drawing modified, a
// click on a name only selects; Close hides the window and opening shows the same one again.
// Its title and button in English and German.
#include <windows.h>

#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classes.h"
#include "std/common/dwg/model.h"
#include "std/common/dwg/viewer.h"
#include "std/common/stdcommon.h"
#include "tests/support/dialog_fixture.h"

namespace {

ZrWidget Viewer(const char* name) { return ZrGetWidgetExact("ZR", "DwgGlobalDataViewer", name); }

class DwgViewerDialog : public ShippedDialogTest {
protected:
    void SetUp() override
    {
        ShippedDialogTest::SetUp();
        EndsDialog("ZR", "DwgGlobalDataViewer");
        InitClassLayer();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitStdCommon();
        RegisterStdCommonClasses();
        std::filesystem::create_directories(dir() / "home/res/draw");
        std::filesystem::copy_file(ZR_SHIPPED_HOME "/res/draw/common.res",
                                   dir() / "home/res/draw/common.res",
                                   std::filesystem::copy_options::overwrite_existing);
        LoadResFileIn((dir() / "home").string().c_str(), "/res/draw/common.res", 0);
        InstallDwgModel();
        CRoot* model = GetDwgModel(true);
        model->EnsureDefaults();
        const DwgHandle continuous = model->FindLineType("Continuous")->GetHandle();
        for (const char* name : {"b", "Walls", "abc"})
            model->AddLayer(new CLayer(name, continuous, model, model->NewHandle()));
    }
    void TearDown() override
    {
        SetRsLanguage("");
        DeleteDwgModel();
        ShippedDialogTest::TearDown();
    }
    // A click in the middle of a sheet cell, as the user gives it.
    static void Click(int column, int row)
    {
        ZrWidget sheet = Viewer("LayerSheet");
        const RectValue r = GetSheetCellRect(sheet, ZrGetSheetInfo(sheet), column, row);
        const LPARAM at = MAKELPARAM(int(r.x + r.width / 2), int(r.y + r.height / 2));
        HWND window = reinterpret_cast<HWND>(sheet);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(window, WM_LBUTTONUP, 0, at);
    }
};

std::string Row(int row, const char* name, const char* on, const char* locked,
                const char* in3d = "false")
{
    return std::to_string(row) + "\t" + name + "\t\t" + on + "\t" + locked + "\t" +
           std::to_string(GetGlobalDwgLayerByRow(row)->GetRefCount()) + "\t" + in3d + "\t\r\n";
}

TEST_F(DwgViewerDialog, ListsTheLayersAndSwitchesTheirFlags)
{
    EXPECT_EQ(CountGlobalDwgLayers(), 4);
    EXPECT_EQ(GetGlobalDwgLayerByRow(0), nullptr);
    EXPECT_EQ(GetGlobalDwgLayerByRow(5), nullptr);
    OpenDwgGlobalDataViewer();
    ZrWidget window = Viewer("Window");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ZrIsPopupVisible(window));
    ZrWidget sheet = Viewer("LayerSheet");
    ASSERT_NE(sheet, nullptr);
    const std::string header = "#\tName\tHandle\ton\tlocked\tref\t3D\t\r\n";
    EXPECT_EQ(SheetText(sheet), header + Row(1, "0", "true", "false") +
                                    Row(2, "abc", "true", "false") + Row(3, "b", "true", "false") +
                                    Row(4, "Walls", "true", "false"));

    CLayer* b = GetGlobalDwgLayerByRow(3);
    ASSERT_STREQ(b->GetName(), "b");
    SetDrawingModified(0);
    Click(1, 3);  // the name: selected, nothing switched
    EXPECT_TRUE(b->IsOn());
    EXPECT_EQ(GetChangeCount(), 0);
    Click(3, 3);
    EXPECT_FALSE(b->IsOn());
    EXPECT_GT(GetChangeCount(), 0);
    EXPECT_NE(SheetText(sheet).find(Row(3, "b", "false", "false")), std::string::npos);
    Click(3, 3);
    EXPECT_TRUE(b->IsOn());
    SetDrawingModified(0);
    Click(4, 4);
    EXPECT_TRUE(GetGlobalDwgLayerByRow(4)->IsLocked());
    EXPECT_GT(GetChangeCount(), 0);
    EXPECT_NE(SheetText(sheet).find(Row(4, "Walls", "true", "true")), std::string::npos);
    EXPECT_FALSE(b->IsLocked());
    // Into 3D and out again, that layer alone.
    SetDrawingModified(0);
    Click(6, 3);
    EXPECT_TRUE(b->IsShow3d());
    EXPECT_GT(GetChangeCount(), 0);
    EXPECT_NE(SheetText(sheet).find(Row(3, "b", "true", "false", "true")), std::string::npos);
    EXPECT_FALSE(GetGlobalDwgLayerByRow(4)->IsShow3d());
    Click(6, 3);
    EXPECT_FALSE(b->IsShow3d());

    PressButton(Viewer("CloseButton"));
    EXPECT_FALSE(ZrIsPopupVisible(window));
    OpenDwgGlobalDataViewer();
    EXPECT_EQ(Viewer("Window"), window);
    EXPECT_TRUE(ZrIsPopupVisible(window));
}

TEST_F(DwgViewerDialog, ItsTextsInEnglishAndGerman)
{
    struct Case {
        const char* language;
        const char* title;
        const char* close;
    } cases[] = {{"", "Imported drawings' layers", "Close"},
                 {"german", "Ebenen der importierten Zeichnungen",
                  "Schlie\xdf"
                  "en"}};
    for (const Case& c : cases) {
        if (ZrWidget window = Viewer("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
        ZrRemoveWidget("ZR", "DwgGlobalDataViewer", "Window");
        SetRsLanguage(c.language);
        LoadResFileIn((dir() / "home").string().c_str(), "/res/draw/common.res", 0);
        OpenDwgGlobalDataViewer();
        ASSERT_NE(Viewer("Window"), nullptr) << c.language;
        char text[256] = "";
        ZrWindowTitle(Viewer("Window"), text, sizeof text);
        EXPECT_STREQ(text, c.title) << c.language;
        GetWindowTextA(reinterpret_cast<HWND>(Viewer("CloseButton")), text, sizeof text);
        EXPECT_STREQ(text, c.close) << c.language;
    }
}

}  // namespace
