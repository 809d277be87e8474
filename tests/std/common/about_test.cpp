// The About box and the help desk inside the test program: the help desk is built from the
// shipped layout script in English and German and its Send button changes nothing; the About box
// is built once and fills its system information each time it is shown again.
#include <windows.h>

#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/crashinfo.h"
#include "kernel/pkg/pkg.h"
#include "std/common/popup/about.h"
#include "std/common/stdcommon.h"
#include "tests/support/files_fixture.h"

namespace {

ZrWidget About(const char* name) { return ZrGetWidgetExact("StdCommon", "About", name); }
ZrWidget Desk(const char* name) { return ZrGetWidgetExact("StdCommon", "HelpDesk", name); }

void Destroy(const char* popup)
{
    if (ZrWidget window = ZrGetWidgetExact("StdCommon", popup, "Window"))
        DestroyWindow(reinterpret_cast<HWND>(window));
    ZrRemoveWidget("StdCommon", popup, "Window");
}

std::string Text(ZrWidget widget)
{
    char text[256] = "";
    GetWindowTextA(reinterpret_cast<HWND>(widget), text, sizeof text);
    return text;
}

class AboutDialogs : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        std::filesystem::copy(ZR_SHIPPED_HOME "/std", dir() / "home/std",
                              std::filesystem::copy_options::recursive);
        ZrInitControls();
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        // The package's start makes its classes, the print-area frame among them, on the
        // kernel's base classes.
        InitKernelSymbols();
        InitClassLayer();
        InitStdCommon();
        LoadPkg("StdCommon");
        InitCrashInfo();
    }
    void TearDown() override
    {
        Destroy("About");
        Destroy("HelpDesk");
        DestroyWindow(main_);
        SetRsLanguage("");
        ClearCrashInfo();
        FilesTest::TearDown();
    }
    HWND main_ = nullptr;
};

TEST_F(AboutDialogs, TheHelpDeskComesFromItsScriptAndSendChangesNothing)
{
    struct Case {
        const char* language;
        const char* title;
        const char* cancel;
    };
    const Case cases[] = {{"", "Help desk", "Cancel"}, {"german", "Kundendienst", "Abbrechen"}};
    for (const Case& c : cases) {
        Destroy("HelpDesk");
        SetRsLanguage(c.language);
        ShowHelpDesk();
        ASSERT_NE(Desk("Window"), nullptr) << c.language;
        for (const char* name : {"Control", "CommentML", "SendCommentBTN", "CancelBTN"})
            EXPECT_NE(Desk(name), nullptr) << c.language << " " << name;
        EXPECT_EQ(Text(Desk("Window")), c.title) << c.language;
        EXPECT_EQ(Text(Desk("CancelBTN")), c.cancel) << c.language;
        ZrSetTextFieldInput(Desk("CommentML"), "The shelf is too high.");
        EXPECT_FALSE(IsWindowEnabled(reinterpret_cast<HWND>(Desk("SendCommentBTN"))));
        SendMessageA(reinterpret_cast<HWND>(Desk("SendCommentBTN")), BM_CLICK, 0, 0);
        EXPECT_STREQ(ZrTextFieldInput(Desk("CommentML")), "The shelf is too high.");
        EXPECT_TRUE(ZrIsPopupVisible(Desk("Window"))) << c.language;
    }
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(AboutDialogs, TheAboutBoxIsBuiltOnceAndRefreshesTheSystemInformation)
{
    ShowAboutBox();
    ZrWidget window = About("Window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window), "About Dravik Design");
    for (const char* name :
         {"Control", "TabCtrl", "GeneralTab", "AboutPic", "CreatedByDivider",
          "OstravendCreatedByMsg", "LegalContentDivider", "OstravendLegalNoticeMsg",
          "VelkHomePageMsg", "OstravendLink", "AdvancedTab", "OstravendSystemInfoMsg",
          "SendSystemInfoBtn", "CloseBTN"})
        EXPECT_NE(About(name), nullptr) << name;
    ZrWidget info = About("OstravendSystemInfoMsg");
    const std::string first = ZrTextFieldInput(info);
    EXPECT_FALSE(first.empty());
    ZrSetTextFieldInput(info, "");
    ZrPopupHide(window);
    ShowAboutBox();
    EXPECT_EQ(About("Window"), window) << "built again";
    EXPECT_EQ(ZrTextFieldInput(info), first) << "not filled again";
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace
