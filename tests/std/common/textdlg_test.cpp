// The Text dialog built from the shipped layout script, in English and German: every widget is
// made, the captions come from the script's texts, the font list offers the four fonts and the
// area list its four scopes with the text itself chosen; the font box is as wide as the row of the
// area list and the buttons or, where they are narrow, as its style boxes need, and the area
// caption stands level with its list.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/stdcommon.h"
#include "std/common/text/text.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace {

ZrWidget W(const char* name) { return ZrGetWidgetExact("StdCommon", "Text", name); }

void DestroyDialog()
{
    if (ZrWidget window = W("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
    ZrRemoveWidget("StdCommon", "Text", "Window");
}

std::string ItemText(ZrWidget list, int index)
{
    char text[128] = "";
    SendMessageA(reinterpret_cast<HWND>(list), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

// The text of the check box group's one box.
std::string BoxText(ZrWidget group)
{
    char text[128] = "";
    for (HWND c = GetWindow(reinterpret_cast<HWND>(group), GW_CHILD); c;
         c = GetWindow(c, GW_HWNDNEXT))
        if (GetWindowTextA(c, text, sizeof text) > 0) return text;
    GetWindowTextA(reinterpret_cast<HWND>(group), text, sizeof text);
    return text;
}

class TextDialog : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        ZrInitControls();
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        // The package's toolbox looks its classes up, which stand on the kernel's.
        InitKernelSymbols();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        LoadPkg("StdCommon");
    }
    void TearDown() override
    {
        DestroyDialog();
        DestroyWindow(main_);
        ZrRemoveWidget("ZR", "Main", "Window");
        SetRsLanguage("");
        FilesTest::TearDown();
    }
    HWND main_ = nullptr;
};

TEST_F(TextDialog, BuiltFromTheShippedScript)
{
    struct Case {
        const char* language;
        const char* bold;
        const char* italic;
        const char* allTexts;
        const char* apply;
    };
    const Case cases[] = {{"", "Bold", "Italic", "All texts", "Apply"},
                          {"german", "Fett", "Kursiv", "Alle Texte",
                           "\xdc"
                           "bernehmen"}};
    for (const Case& c : cases) {
        DestroyDialog();
        SetRsLanguage(c.language);
        OpenTextDialog();
        ASSERT_NE(W("Window"), nullptr) << c.language;
        for (const char* name :
             {"Control", "FontContainer", "FontListDropDown", "BoldCHB", "ItalicCHB", "FontSizeNF",
              "AreaListMessage", "AreaListDropDown", "OkButton", "CancelButton", "ApplyButton"})
            EXPECT_NE(W(name), nullptr) << c.language << " " << name;
        EXPECT_EQ(BoxText(W("BoldCHB")), c.bold) << c.language;
        EXPECT_EQ(BoxText(W("ItalicCHB")), c.italic) << c.language;
        ZrWidget fonts = W("FontListDropDown");
        ASSERT_EQ(SendMessageA(reinterpret_cast<HWND>(fonts), CB_GETCOUNT, 0, 0), 4);
        EXPECT_EQ(ItemText(fonts, 0), "Times");
        EXPECT_STREQ(ZrGetDropDownListBoxFromIndex2(fonts, 3), "Symbol");
        ZrWidget area = W("AreaListDropDown");
        EXPECT_STREQ(ZrGetDropDownListBoxSelection2(area), "SelectObj") << c.language;
        EXPECT_EQ(ItemText(area, 3), c.allTexts) << c.language;
        char apply[64] = "";
        GetWindowTextA(reinterpret_cast<HWND>(W("ApplyButton")), apply, sizeof apply);
        EXPECT_STREQ(apply, c.apply) << c.language;
        // As wide as the buttons' row, and wide enough for the style boxes, which it would
        // cut off beside narrow buttons.
        EXPECT_EQ(ZrGetWidgetWidth(W("FontContainer")),
                  std::max(ZrGetWidgetRight(W("ApplyButton")) - ZrGetWidgetX(W("AreaListMessage")),
                           ZrGetWidgetRight(W("ItalicCHB")) + 5))
            << c.language;
        for (const char* box : {"BoldCHB", "ItalicCHB"}) {
            RECT seen {}, inside {};
            GetWindowRect(reinterpret_cast<HWND>(W(box)), &seen);
            GetWindowRect(reinterpret_cast<HWND>(W("FontContainer")), &inside);
            EXPECT_LE(seen.right, inside.right) << c.language << " " << box << " is cut off";
        }
        const int listMiddle = ZrGetWidgetY(area) + ZrGetWidgetHeight(area) / 2;
        const int captionMiddle =
            ZrGetWidgetY(W("AreaListMessage")) + ZrGetWidgetHeight(W("AreaListMessage")) / 2;
        EXPECT_LE(std::abs(listMiddle - captionMiddle), 1) << c.language;
    }
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace
