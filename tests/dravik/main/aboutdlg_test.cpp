// The product's About box built from its shipped layout script: its widgets, the picture, the
// legal notice, the system information filled anew at each show, the quotation information
// dialog hidden by it, and the mail button with and without the tests' mail program.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dravik/main/aboutdlg.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/hyperlink.h"
#include "kernel/arch/win32/sysdep/widget/picview.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/core/ui/reload.h"
#include "kernel/custom/crashinfo.h"
#include "tests/custom/diag_fixture.h"
#include "tests/support/box_answerer.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace {

ZrWidget A(const char* name) { return ZrGetWidgetExact("DravikMain", "About", name); }

// The tests' mail program as the system's mail client for one test, or none.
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

}  // namespace

class DravikAbout : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        std::filesystem::create_directories(dir() / "home/dravik/res/main");
        ASSERT_TRUE(filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/dravik/res/main/popup"),
                                   dir() / "home/dravik/res/main/popup"));
        ZrInitControls();
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        InitRs();
        SetRsLanguage("default");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutRSPkg("DravikMain", "ZR");
        // Read from the test's own copy: the reader writes its compiled copy beside the file.
        std::filesystem::copy_file(ZR_SHIPPED_HOME "/dravik/res/main/zr.res",
                                   dir() / "home/dravik/res/main/zr.res");
        LoadResFile((dir() / "home/dravik/res/main/zr.res").string().c_str(), 0);
        InitCrashInfo();
    }
    void TearDown() override
    {
        for (const char* popup : {"About", "QuotationInfo"})
            if (ZrWidget window = ZrGetWidgetExact("DravikMain", popup, "Window")) {
                DestroyWindow(reinterpret_cast<HWND>(window));
                ZrRemoveWidget("DravikMain", popup, "Window");
            }
        // A later test's dialog must not take the destroyed window as its owner.
        ZrRemoveWidget("ZR", "Main", "Window");
        DestroyWindow(main_);
        FreeReloadPopups();
        ClearCrashInfo();
        SetRsLanguage("default");
        // The shipped texts it loaded would stand in for the keys other tests compare with.
        FreeRsTables();
        FilesTest::TearDown();
    }
    HWND main_ = nullptr;
};

TEST_F(DravikAbout, TheBoxShowsThePictureTheNoticeAndFreshSystemInformation)
{
    DravikShowAboutPopup();
    ZrWidget window = A("Window");
    ASSERT_NE(window, nullptr);
    for (const char* name :
         {"Control", "DravikTabCtrl", "DravikTab", "AboutPic", "LegalContentContainer",
          "OstravendLegalNoticeMSG", "AdvancedTab", "OstravendSystemInfoMsg", "SendSystemInfoBtn",
          "OstravendLink", "DravikLink", "CloseButton"})
        EXPECT_NE(A(name), nullptr) << name;
    EXPECT_STREQ(ZrTextFieldInput(A("OstravendLegalNoticeMSG")),
                 GetRs("DravikMain", "OstravendLegalNotice"));
    EXPECT_NE(
        std::string(ZrTextFieldInput(A("OstravendLegalNoticeMSG"))).find("dravik-design.example"),
        std::string::npos);
    // The picture cache keeps its names in lower case.
    std::string picture =
        MakeAbsolutePath((std::string(GetHomeDir()) + "/dravik/res/main/popup/about.bmp").c_str());
    for (char& ch : picture) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(std::string(ZrGetPictureViewName(A("AboutPic"))), picture);
    EXPECT_EQ(std::string(ZrGetHyperLinkInfo(A("DravikLink"))->target),
              "https://www.dravik-design.example/");
    // Close sits right under the tabs; the links start at the picture's left.
    EXPECT_GT(ZrGetWidgetY(A("CloseButton")), ZrGetWidgetY(A("DravikTabCtrl")));
    const std::string first = ZrTextFieldInput(A("OstravendSystemInfoMsg"));
    EXPECT_FALSE(first.empty());
    ZrSetTextFieldInput(A("OstravendSystemInfoMsg"), "");
    ZrPopupHide(window);
    DravikShowAboutPopup();
    EXPECT_EQ(A("Window"), window) << "built again";
    EXPECT_EQ(ZrTextFieldInput(A("OstravendSystemInfoMsg")), first);
}

TEST_F(DravikAbout, OpeningItHidesTheQuotationInformation)
{
    ZrWidget info = ZrCreatePopup(reinterpret_cast<ZrWidget>(main_), 200, 100, "info", 1, 0, 0, 0,
                                  0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    ZrPutWidget("DravikMain", "QuotationInfo", "Window", info);
    ZrPopupShow(info);
    ASSERT_TRUE(ZrIsPopupVisible(info));
    DravikOpenAbout();
    EXPECT_FALSE(ZrIsPopupVisible(info));
    EXPECT_TRUE(ZrIsPopupVisible(A("Window")));
}

// The button writes systeminfo.txt and hands it to the mail program; without one the product's
// notice tells the user, and the file is written all the same.
TEST_F(DravikAbout, TheButtonMailsTheSystemInformationOrTellsTheUser)
{
    const std::string info = std::string(GetUserDataDir()) + "/systeminfo.txt";
    const std::string record = (dir() / "received.txt").string();
    DravikShowAboutPopup();
    SetAutoTestRunning(0);
    for (bool mail : {false, true}) {
        SCOPED_TRACE(mail);
        std::filesystem::remove(info);
        std::filesystem::remove(record);
        MailClient client(mail ? record : "");
        BoxAnswerer answerer;
        EXPECT_EQ(DravikSendSystemInfo(A("SendSystemInfoBtn")), 0);
        const std::vector<std::string> boxes = answerer.Texts();
        ASSERT_TRUE(std::filesystem::exists(info));
        const std::string written = diag_test::Slurp(info);
        EXPECT_NE(written.find(": "), std::string::npos) << written;
        if (mail) {
            EXPECT_TRUE(boxes.empty());
            const std::string sent = diag_test::Slurp(record);
            EXPECT_NE(sent.find("systeminfo.txt|"), std::string::npos) << sent;
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], GetRs("DravikMain", "SendSystemInfoFailed"));
            EXPECT_FALSE(std::filesystem::exists(record));
        }
    }
    SetAutoTestRunning(1);
    std::filesystem::remove(info);
}
