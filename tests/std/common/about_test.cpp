// The About box and the help desk inside the test program: the help desk is built from the
// shipped layout script in English and German and its Send button changes nothing; the About box
// is built once and fills its system information each time it is shown again; its Send hands
// systeminfo.txt to the mail program, or tells the user when there is none.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/program.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/hyperlink.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/config.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/crashinfo.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/popup/about.h"
#include "std/common/stdcommon.h"
#include "tests/custom/diag_fixture.h"
#include "tests/support/box_answerer.h"
#include "tests/support/file_tree.h"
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

// The system's mail client for one test: the tests' mail program, or none; put back afterwards.
class MailClient {
public:
    explicit MailClient(const std::string& record)
    {
        using namespace diag_test;
        oldMapi_ = ReadValue(kMessaging, "MAPI");
        oldClient_ = ReadValue(kClients, nullptr);
        if (record.empty()) {
            WriteValue(kMessaging, "MAPI", "0");
            return;
        }
        WriteValue(kMessaging, "MAPI", "1");
        WriteValue(kClients, nullptr, "DravikTestMail");
        std::string dll = ZR_TEST_MAIL_DLL;
        WriteValue(kClient, "DLLPath", !dll.empty() && dll[0] == '/' ? "Z:" + dll : dll);
        SetEnvironmentVariableA("DRAVIK_TESTMAIL_RECORD", record.c_str());
    }
    ~MailClient()
    {
        using namespace diag_test;
        SetEnvironmentVariableA("DRAVIK_TESTMAIL_RECORD", nullptr);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kClient);
        WriteValue(kClients, nullptr, oldClient_);
        WriteValue(kMessaging, "MAPI", oldMapi_);
    }

private:
    std::optional<std::string> oldMapi_, oldClient_;
};

class AboutDialogs : public files_test::FilesTest {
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
        // The package's start makes its classes, the print-area frame among them, on the
        // kernel's base classes.
        InitKernelSymbols();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        LoadPkg("StdCommon");
        InitCrashInfo();
    }
    void TearDown() override
    {
        Destroy("About");
        Destroy("HelpDesk");
        DestroyWindow(main_);
        ZrRemoveWidget("ZR", "Main", "Window");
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

// Send writes systeminfo.txt into the user data folder and hands it to the mail program; without
// one the user is told where the file is, and nothing is reported.
TEST_F(AboutDialogs, SendHandsTheSystemInformationToTheMailProgramOrTellsTheUser)
{
    const std::string info = std::string(GetUserDataDir()) + "/systeminfo.txt";
    const std::string record = (dir() / "received.txt").string();
    struct Case {
        const char* record;  // empty: no mail program
        int32_t sent;
    };
    const Case cases[] = {{"", 0}, {"mail", 1}};
    ShowAboutBox();
    // Notices are answered unseen while an automatic test runs; here the user sees this one.
    SetAutoTestRunning(0);
    for (const Case& c : cases) {
        std::filesystem::remove(info);
        std::filesystem::remove(record);
        MailClient client(*c.record ? record : "");
        BoxAnswerer answerer;
        EXPECT_EQ(SendAboutSystemInfo(), c.sent) << c.record;
        const std::vector<std::string> boxes = answerer.Texts();
        ASSERT_TRUE(std::filesystem::exists(info)) << c.record;
        if (c.sent) {
            EXPECT_TRUE(boxes.empty()) << boxes[0];
            const std::string mail = diag_test::Slurp(record);
            EXPECT_NE(mail.find("send flags"), std::string::npos) << mail;
            EXPECT_NE(mail.find("systeminfo.txt|"), std::string::npos) << mail;
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], GetRs("StdCommonAbout", "SendSystemInfoFailed"));
            EXPECT_FALSE(std::filesystem::exists(record));
        }
    }
    SetAutoTestRunning(1);
    std::filesystem::remove(info);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

std::vector<std::string> gShellCalls;

// The link of the General tab, pressed and let go as a mouse does, opens the firm's web address
// through the program's one shell rule.
TEST_F(AboutDialogs, TheLinkOpensTheWebAddressThroughTheShellRule)
{
    gShellCalls.clear();
    ZrSetShellOpenHooks(
        {[](const char* target) {
             gShellCalls.push_back(std::string("ask ") + target);
             return 1;
         },
         [](const char* target, int) {
             gShellCalls.push_back(std::string("open ") + target);
             return 1;
         },
         [](const char* target) { gShellCalls.push_back(std::string("refused ") + target); }});
    ShowAboutBox();
    HWND link = reinterpret_cast<HWND>(ZrGetHyperLinkWindow(About("OstravendLink")));
    ASSERT_NE(link, nullptr);
    SendMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    ZrSetShellOpenHooks({});
    EXPECT_EQ(gShellCalls, std::vector<std::string> {"open https://www.dravik.example/"});
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// The start-up dialog slot shows the About box only for the standard package itself, only while
// it is the main package and its page the toolbox's main page, and only when the program's flag
// ShowAbout asks for it.
TEST_F(AboutDialogs, ShownAtStartOnlyForTheStandardPackageAsMainPackageWhenAsked)
{
    const std::string config = (dir() / "config.dat").string();
    {
        FILE* file = std::fopen(config.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("$VelkArgs\n$Pkgs\nStdCommon\n$Groups\nStandard\n  : StdCommon\n", file);
        std::fclose(file);
    }
    ASSERT_EQ(ReadConfigAt(config.c_str()), 1);
    FreeToolboxModel();
    ASSERT_STREQ(GetFirstToolboxPkg(), "StdCommon");
    PkgClass* std = GetPkgClass("StdCommon");
    PkgClass* childClass = NewPkgClass("StdChildTest", std);
    PkgObject* child = NewPkg(childClass);
    PutPkg("StdChildTest", child);
    auto start = reinterpret_cast<PkgHookFn>(PkgSlots(std)[kSlotStartDialog]);
    ASSERT_NE(start, nullptr);
    struct Case {
        const char* pkg;
        const char* mainPkg;
        int32_t showAbout;
        bool shown;
    };
    const Case cases[] = {
        {"StdCommon", "StdCommon", 1, true},
        {"StdCommon", "StdCommon", 0, false},   // the user has seen it
        {"StdCommon", "DravikMain", 1, false},  // a product package is the main package
        {"StdCommon", nullptr, 1, true},  // no main package named: the main page's package is it
        {"StdChildTest", "StdCommon", 1, false},
    };
    for (const Case& c : cases) {
        Destroy("About");
        PutMainPkgName(c.mainPkg);
        ASSERT_EQ(ZrSetRegDword(c.showAbout, 1, "zrenvtest\\ShowAbout", "Show"), 1);
        start(GetPkg(c.pkg));
        const bool shown = About("Window") && ZrIsPopupVisible(About("Window"));
        EXPECT_EQ(shown, c.shown) << c.pkg << " " << (c.mainPkg ? c.mainPkg : "(none)") << " "
                                  << c.showAbout;
    }
    PutMainPkgName(nullptr);
    FreeToolboxModel();
    FreeConfig();
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace
