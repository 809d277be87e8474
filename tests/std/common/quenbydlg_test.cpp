// The label dialog built from the shipped layout script, in English and German: every widget is
// made, the captions come from the script's texts, the area list offers its four scopes with the
// label itself chosen, and the fields stand right of the wider caption.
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
#include "std/common/text/quenbytext.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace {

// Finds a widget by its registered name. It gives nullptr while no dialog stands, which
// DestroyDialog relies on before the first show.
ZrWidget W(const char* name) { return ZrGetWidgetExact("StdCommon", "QuenbyText", name); }

// The dialog gone, so that the next show builds it again.
void DestroyDialog()
{
    if (ZrWidget window = W("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
    // The registry entry goes together with the window, so that W("Window") cannot hand out the
    // handle of a destroyed window.
    ZrRemoveWidget("StdCommon", "QuenbyText", "Window");
}

std::string Text(ZrWidget widget)
{
    // The caption is read as ANSI bytes, at most 255 and a terminator, so expected texts must be
    // given in the same encoding.
    char text[256] = "";
    GetWindowTextA(reinterpret_cast<HWND>(widget), text, sizeof text);
    return text;
}

class QuenbyDialog : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        ZrInitControls();
        // Created without WS_VISIBLE, this plain window stays hidden while it is registered as the
        // program's main window.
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
        // The language outlives a single dialog, so the German of the last case is undone here for
        // the tests that follow.
        SetRsLanguage("");
        FilesTest::TearDown();
    }
    HWND main_ = nullptr;
};

TEST_F(QuenbyDialog, BuiltFromTheShippedScript)
{
    struct Case {
        const char* language;
        const char* textCaption;
        const char* allLabels;
        const char* apply;
    };
    // The German caption is split after \xdc because a hex escape takes in every hex digit that
    // follows: the "be" of "bernehmen" would otherwise become part of the character.
    const Case cases[] = {{"", "Text", "All labels", "Apply"},
                          {"german", "Text", "Alle Beschriftungen",
                           "\xdc"
                           "bernehmen"}};
    for (const Case& c : cases) {
        // The old dialog has to go before the language changes and the next show, or its widgets
        // would still carry the previous captions.
        DestroyDialog();
        SetRsLanguage(c.language);
        ShowQuenbyTextDialog();
        ASSERT_NE(W("Window"), nullptr) << c.language;
        for (const char* name :
             {"Control", "FontContainer", "TextMSG", "SizeMSG", "SizeMSG2", "TextTF", "SizeNF",
              "AreaListMessage", "AreaListDropDown", "OkButton", "CancelButton", "ApplyButton"})
            EXPECT_NE(W(name), nullptr) << c.language << " " << name;
        EXPECT_EQ(Text(W("TextMSG")), c.textCaption) << c.language;
        EXPECT_EQ(Text(W("ApplyButton")), c.apply) << c.language;
        ZrWidget list = W("AreaListDropDown");
        // The selection is compared by the entry's key, which is the same in both languages; only
        // the displayed text, read below, is translated.
        EXPECT_STREQ(ZrGetDropDownListBoxSelection2(list), "SelectObj") << c.language;
        EXPECT_STREQ(ZrGetDropDownListBoxFromIndex2(list, 3), "All") << c.language;
        EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(list), CB_GETCOUNT, 0, 0), 4);
        char all[64] = "";
        // CB_GETLBTEXT takes no buffer size, so the array must hold the whole entry and its
        // terminator. Index 3 is the last of the four, counted from 0.
        SendMessageA(reinterpret_cast<HWND>(list), CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(all));
        EXPECT_STREQ(all, c.allLabels) << c.language;
        // Both fields share one left edge: captions ending at 50 and 70 would put each field at
        // 76.
        const int captions =
            std::max(ZrGetWidgetRight(W("TextMSG")), ZrGetWidgetRight(W("SizeMSG")));
        EXPECT_EQ(ZrGetWidgetX(W("TextTF")), captions + 6) << c.language;
        EXPECT_EQ(ZrGetWidgetX(W("SizeNF")), captions + 6) << c.language;
    }
    // Checked after the loop, so a report from either language's build fails the test.
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace
