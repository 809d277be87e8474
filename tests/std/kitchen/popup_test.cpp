// The kitchen table dialog built from the shipped layout script, in English and German: every
// widget is made, the captions come from the script's texts, the area list offers its four scopes
// with the table itself chosen, the two size fields stand level after the wider label, and with
// no table selected everything but Cancel is greyed.
#include <windows.h>

#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/pkg/pkg.h"
#include "std/kitchen/popup/table.h"
#include "tests/std/kitchen/kitchenfixture.h"

namespace {

ZrWidget Dialog(const char* name)
{
    return ZrGetWidgetExact("StdCommonKitchen", "KitchenTableSetup", name);
}

void DestroyDialog()
{
    if (ZrWidget window = Dialog("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
    ZrRemoveWidget("StdCommonKitchen", "KitchenTableSetup", "Window");
}

std::string Text(ZrWidget widget)
{
    char text[256] = "";
    GetWindowTextA(reinterpret_cast<HWND>(widget), text, sizeof text);
    return text;
}

bool Enabled(const char* name)
{
    return IsWindowEnabled(reinterpret_cast<HWND>(Dialog(name))) != 0;
}

// The kitchen with the shipped tree as its home, which this executable has a name of its own for.
class TableDialog : public kitchentest::KitchenPartsTest {
protected:
    void SetUp() override
    {
        KitchenPartsTest::SetUp();
        ZrInitControls();
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        if (!GetRSPkgParent("ZR")) PutRSPkg("ZR", "");
        if (!GetRSPkgParent("StdCommonKitchen")) PutRSPkg("StdCommonKitchen", "StdCommon");
        Reports().clear();
    }
    void TearDown() override
    {
        DestroyDialog();
        DestroyWindow(main_);
        ZrRemoveWidget("ZR", "Main", "Window");
        SetRsLanguage("");
        KitchenPartsTest::TearDown();
    }
    HWND main_ = nullptr;
};

TEST_F(TableDialog, BuiltFromTheShippedScript)
{
    struct Case {
        const char* language;
        const char* width;
        const char* allTables;
        const char* apply;
    };
    const Case cases[] = {{"", "Width", "All tables", "Apply"},
                          {"german", "Breite", "Alle Tische",
                           "\xdc"
                           "bernehmen"}};
    for (const Case& c : cases) {
        DestroyDialog();
        SetRsLanguage(c.language);
        OpenKitchenTableSetup();
        ASSERT_NE(Dialog("Window"), nullptr) << c.language;
        for (const char* name : {"Control", "DimensionContainer", "WidthLabel", "WidthDistField",
                                 "DepthLabel", "DepthDistField", "AreaListMessage",
                                 "AreaListDropDown", "OkButton", "CancelButton", "ApplyButton"})
            EXPECT_NE(Dialog(name), nullptr) << c.language << " " << name;
        EXPECT_EQ(Text(Dialog("WidthLabel")), c.width) << c.language;
        EXPECT_EQ(Text(Dialog("ApplyButton")), c.apply) << c.language;
        ZrWidget list = Dialog("AreaListDropDown");
        EXPECT_STREQ(ZrGetDropDownListBoxSelection2(list), "SelectObj") << c.language;
        EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(list), CB_GETCOUNT, 0, 0), 4);
        char all[64] = "";
        SendMessageA(reinterpret_cast<HWND>(list), CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(all));
        EXPECT_STREQ(all, c.allTables) << c.language;
        EXPECT_EQ(ZrGetWidgetX(Dialog("WidthDistField")), ZrGetWidgetX(Dialog("DepthDistField")));
        EXPECT_GT(ZrGetWidgetX(Dialog("WidthDistField")), ZrGetWidgetRight(Dialog("WidthLabel")));
        // Nothing is selected: only Cancel can be pressed.
        EXPECT_TRUE(Enabled("CancelButton")) << c.language;
        for (const char* name : {"OkButton", "ApplyButton", "AreaListDropDown", "WidthDistField"})
            EXPECT_FALSE(Enabled(name)) << c.language << " " << name;
    }
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace
