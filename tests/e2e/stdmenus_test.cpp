// The standard package's entry in the real program's Help menu, in English and German: Help ends
// with a separator and the About entry, which opens the About box (General and Advanced tabs);
// its Send button hands systeminfo.txt to the mail program (the tests' own).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/harness/inproc.h"

using namespace mainwin;

namespace {

constexpr int kHelp = 6;

// Opens the bar's menu by keyboard (Alt and the File menu's letter, then the right arrow) and
// reads it as shown.
bool OpenBarMenu(MainWindowRun& run, char fileLetter, int menu, harness::Spied* shown)
{
    if (!run.OpenMenu(fileLetter)) return false;
    for (int i = 0; i < menu; ++i) Press(VK_RIGHT);
    return WaitUntil(
        [&] {
            return harness::Spy(run.Window(), shown) && shown->bar.size() > size_t(menu) &&
                   shown->bar[menu].highlighted && WaitForPopupMenu(run.Process().pid, 0);
        },
        5000);
}

struct Texts {
    char fileLetter;
    const char* about;
    const char* title;
    const char* send;
    const char* shot;
    const char* boxShot;
};

// The process's visible top-level window with the title, or null after the timeout.
HWND WaitForTitled(DWORD pid, const std::string& title, DWORD timeoutMs = 10000)
{
    struct Find {
        DWORD pid;
        std::string title;
        HWND found;
    } find {pid, title, nullptr};
    WaitUntil(
        [&] {
            EnumWindows(
                [](HWND w, LPARAM lp) CALLBACK -> BOOL {
                    auto* f = reinterpret_cast<Find*>(lp);
                    DWORD owner = 0;
                    GetWindowThreadProcessId(w, &owner);
                    if (owner == f->pid && IsWindowVisible(w) && harness::WindowText(w) == f->title)
                        f->found = w;
                    return f->found ? FALSE : TRUE;
                },
                reinterpret_cast<LPARAM>(&find));
            return find.found != nullptr;
        },
        timeoutMs);
    return find.found;
}

// Opens Help, checks its last entries and opens the About box from it; the box, or null.
HWND OpenAbout(MainWindowRun& run, const Texts& texts)
{
    harness::Spied shown;
    if (!OpenBarMenu(run, texts.fileLetter, kHelp, &shown)) {
        ADD_FAILURE() << "Help did not open";
        return nullptr;
    }
    const std::vector<harness::SpiedMenuItem>& help = shown.popup;
    if (help.size() < 2) {
        ADD_FAILURE() << "Help has " << help.size() << " entries";
        return nullptr;
    }
    EXPECT_TRUE(help[help.size() - 2].separator);
    EXPECT_EQ(help.back().text, texts.about)
        << ::testing::PrintToString(harness::MenuTexts(help));
    EXPECT_FALSE(help.back().grayed) << "About is greyed";
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveBmp(harness::CaptureWindow(GetDesktopWindow()), texts.shot));
    // Up from nothing chosen is the last entry, About.
    Press(VK_UP);
    if (!WaitUntil([&] {
            return harness::Spy(run.Window(), &shown) && !shown.popup.empty() &&
                   shown.popup.back().highlighted;
        },
                   3000)) {
        ADD_FAILURE() << "About is not the chosen entry";
        return nullptr;
    }
    Press(VK_RETURN);
    return WaitForTitled(run.Process().pid, texts.title);
}

void CheckAbout(const std::string& prefs, const Texts& texts)
{
    MainWindowRun run(prefs);
    ASSERT_TRUE(run.Ready());
    HWND about = OpenAbout(run, texts);
    ASSERT_NE(about, nullptr) << "no About box";
    HWND tabs = harness::WaitForChild(about, "SysTabControl32", 3000);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
    // The General tab: the credits and the legal notice in their read-only fields.
    std::vector<HWND> fields = harness::VisibleDescendants(about, "Edit");
    ASSERT_GE(fields.size(), 2u);
    EXPECT_NE(harness::FieldText(fields[0]).find("Ostravend"), std::string::npos)
        << harness::FieldText(fields[0]);
    EXPECT_NE(harness::FieldText(fields[1]).find("Copyright"), std::string::npos)
        << harness::FieldText(fields[1]);
    Sleep(300);
    harness::Capture shot = harness::CaptureWindow(about);
    EXPECT_TRUE(harness::SaveBmp(shot, texts.boxShot));
    // The picture's sky and the wordmark's ink are there (drawn by make-about-picture.py).
    bool ink = false;
    for (int y = 0; y < shot.height && !ink; ++y)
        for (int x = 0; x < shot.width && !ink; ++x)
            ink = harness::NearColour(shot.At(x, y), 0x263A5C, 6);
    EXPECT_TRUE(ink) << "no wordmark in the About picture";
    EXPECT_EQ(harness::VisibleWithText(about, "Button", texts.send), nullptr)
        << "Send shows on the General tab";
}

TEST(StdMenusE2E, AboutOpensFromHelpInEnglish)
{
    CheckAbout("", {'F', "&About Dravik Design...", "About Dravik Design", "Send...",
                    "artifacts/std-help-menu-english.bmp", "artifacts/std-about-english.bmp"});
}

TEST(StdMenusE2E, AboutOpensFromHelpInGerman)
{
    CheckAbout(Record("ZR", "Language", "german") + "\r\n",
               {'D', "&\xdc"
                     "ber Dravik Design...",
                "\xdc"
                "ber Dravik Design",
                "Senden...", "artifacts/std-help-menu-german.bmp",
                "artifacts/std-about-german.bmp"});
}

// Send on the Advanced tab writes systeminfo.txt into the user data folder and hands it to the
// mail program; the About box stays open.
TEST(StdMenusE2E, AboutSendsTheSystemInformationToTheMailProgram)
{
    std::string dll = ZR_TEST_MAIL_DLL;
    if (!dll.empty() && dll[0] == '/') dll = "Z:" + dll;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail\\DravikTestMailAbout", 0,
                              nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "DLLPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(dll.c_str()),
                   DWORD(dll.size() + 1));
    RegCloseKey(key);
    HKEY mail = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail", 0, nullptr, 0,
                              KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, &mail, nullptr),
              ERROR_SUCCESS);
    char old[256] = "";
    DWORD bytes = sizeof old - 1, type = 0;
    const bool hadOld = RegQueryValueExA(mail, nullptr, nullptr, &type,
                                         reinterpret_cast<BYTE*>(old), &bytes) == ERROR_SUCCESS;
    const char client[] = "DravikTestMailAbout";
    RegSetValueExA(mail, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(client), sizeof client);
    const std::string record = (std::filesystem::temp_directory_path() /
                                ("zr-e2e-about-" + std::to_string(GetCurrentProcessId()) + ".txt"))
                                   .string();
    std::filesystem::remove(record);
    SetEnvironmentVariableA("DRAVIK_TESTMAIL_RECORD", record.c_str());
    SetEnvironmentVariableA("DRAVIK_TESTMAIL_ANSWER", "0");
    {
        MainWindowRun run;
        ASSERT_TRUE(run.Ready());
        HWND about = OpenAbout(run, {'F', "&About Dravik Design...", "About Dravik Design",
                                     "Send...", "artifacts/std-help-menu-send.bmp", ""});
        ASSERT_NE(about, nullptr);
        HWND tabs = harness::WaitForChild(about, "SysTabControl32", 3000);
        ASSERT_NE(tabs, nullptr);
        for (int i = 0; i < 100 && SendMessageA(tabs, TCM_GETCURSEL, 0, 0) != 1; ++i) {
            if (i % 10 == 0) harness::PostKey(tabs, VK_RIGHT);
            Sleep(20);
        }
        HWND send = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            return (send = harness::VisibleWithText(about, "Button", "Send...")) != nullptr;
        }, 3000)) << "no Send button on the Advanced tab";
        // The system information fills the tab's field.
        std::vector<HWND> fields = harness::VisibleDescendants(about, "Edit");
        ASSERT_FALSE(fields.empty());
        EXPECT_FALSE(harness::FieldText(fields[0]).empty());
        // The field fills the page above the button.
        RECT field {}, page {};
        GetWindowRect(fields[0], &field);
        GetWindowRect(tabs, &page);
        EXPECT_GT(field.bottom - field.top, (page.bottom - page.top) / 2);
        Sleep(300);
        EXPECT_TRUE(harness::SaveBmp(harness::CaptureWindow(about),
                                     "artifacts/std-about-advanced.bmp"));
        harness::MouseClickCentre(send);
        EXPECT_TRUE(WaitUntil([&] {
            return harness::ReadTextFile(record).find("systeminfo.txt") != std::string::npos;
        })) << harness::ReadTextFile(record);
        const std::string written = run.Sandbox().UserDataDir() + "\\systeminfo.txt";
        EXPECT_TRUE(std::filesystem::exists(written)) << written;
        EXPECT_TRUE(IsWindowVisible(about)) << "the About box closed";
        EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
    }
    std::filesystem::remove(record);
    SetEnvironmentVariableA("DRAVIK_TESTMAIL_ANSWER", nullptr);
    SetEnvironmentVariableA("DRAVIK_TESTMAIL_RECORD", nullptr);
    if (hadOld)
        RegSetValueExA(mail, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(old),
                       DWORD(strlen(old) + 1));
    else
        RegDeleteValueA(mail, nullptr);
    RegCloseKey(mail);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail\\DravikTestMailAbout");
}

}  // namespace
