// The standard package in the real program, in English and German: the program starts with the
// standard toolbox page, its sections' dividers in the user's language; Help ends with a
// separator and the About entry, which opens the About box (General and Advanced tabs); its Send
// button hands systeminfo.txt to the mail program (the tests' own). The PrintOut dialog saves a
// drawing's list as a text file.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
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
    EXPECT_EQ(help.back().text, texts.about) << ::testing::PrintToString(harness::MenuTexts(help));
    EXPECT_FALSE(help.back().grayed) << "About is greyed";
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()), texts.shot));
    // Up from nothing chosen is the last entry, About.
    Press(VK_UP);
    if (!WaitUntil(
            [&] {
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
    // The first tab: the maker and the legal notice in its read-only fields (the product's box
    // has one, the standard package's box two).
    std::vector<HWND> fields = harness::VisibleDescendants(about, "Edit");
    ASSERT_GE(fields.size(), 1u);
    std::string shown;
    for (HWND field : fields) shown += harness::FieldText(field) + "\n";
    EXPECT_NE(shown.find("Ostravend"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Copyright"), std::string::npos) << shown;
    Sleep(300);
    harness::Capture shot = harness::CaptureWindow(about);
    EXPECT_TRUE(harness::SaveShot(shot, texts.boxShot));
    // The picture's sky and the wordmark's ink are there (drawn by make-about-picture.py).
    bool ink = false;
    for (int y = 0; y < shot.height && !ink; ++y)
        for (int x = 0; x < shot.width && !ink; ++x)
            ink = harness::NearColour(shot.At(x, y), 0x263A5C, 6);
    EXPECT_TRUE(ink) << "no wordmark in the About picture";
    EXPECT_EQ(harness::VisibleWithText(about, "Button", texts.send), nullptr)
        << "Send shows on the General tab";
}

// The texts of the toolbox page's dividers, top to bottom.
std::vector<std::string> Dividers(HWND toolbox)
{
    std::vector<std::pair<LONG, std::string>> found;
    for (HWND s : harness::VisibleDescendants(toolbox, "Static")) {
        const std::string text = harness::WindowText(s);
        if (text.empty()) continue;
        RECT r {};
        GetWindowRect(s, &r);
        found.push_back({r.top, text});
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> texts;
    for (auto& f : found) texts.push_back(f.second);
    return texts;
}

void CheckStandardPage(const std::string& prefs, const std::vector<std::string>& dividers,
                       const char* shot)
{
    MainWindowRun run(prefs);
    ASSERT_TRUE(run.Ready());
    HWND toolbox = planner::Toolbox(run.Window());
    ASSERT_NE(toolbox, nullptr);
    std::vector<std::string> shown;
    EXPECT_TRUE(WaitUntil([&] { return (shown = Dividers(toolbox)) == dividers; }))
        << ::testing::PrintToString(shown);
    std::filesystem::create_directories("artifacts");
    // Kept once the page has painted more than its background.
    harness::Capture page = harness::CaptureWhen(
        toolbox, [](const harness::Capture& c) { return c.DistinctColours() > 8; });
    EXPECT_TRUE(harness::SaveShot(page, shot));
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

TEST(StdMenusE2E, TheProgramStartsWithTheStandardPageInEnglish)
{
    CheckStandardPage("",
                      {"Print area", "Text", "Rooms", "Connectors", "Levels", "Revision clouds",
                       "Snapshots", "Pictures and mirrors", "Backgrounds", "Furnishing",
                       "DWG/DXF zero point"},
                      "artifacts/std-toolbox-english.bmp");
}

TEST(StdMenusE2E, TheProgramStartsWithTheStandardPageInGerman)
{
    CheckStandardPage(Record("ZR", "Language", "german") + "\r\n",
                      {"Druckbereich", "Text", "R\xe4ume", "Verbinder", "Ebenen", "Revisionswolken",
                       "Momentaufnahmen", "Bilder und Spiegel", "Hintergr\xfcnde", "Einrichtung",
                       "DWG/DXF-Nullpunkt"},
                      "artifacts/std-toolbox-german.bmp");
}

TEST(StdMenusE2E, AboutOpensFromHelpInEnglish)
{
    CheckAbout("", {'F', "&About Dravik Design...", "About Dravik Design", "Send...",
                    "artifacts/std-help-menu-english.bmp", "artifacts/std-about-english.bmp"});
}

TEST(StdMenusE2E, AboutOpensFromHelpInGerman)
{
    CheckAbout(Record("ZR", "Language", "german") + "\r\n",
               {'D',
                "&\xdc"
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
        ASSERT_TRUE(WaitUntil(
            [&] {
                return (send = harness::VisibleWithText(about, "Button", "Send...")) != nullptr;
            },
            3000))
            << "no Send button on the Advanced tab";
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
        EXPECT_TRUE(
            harness::SaveShot(harness::CaptureWindow(about), "artifacts/std-about-advanced.bmp"));
        harness::MouseClickCentre(send);
        EXPECT_TRUE(WaitUntil([&] {
            return harness::ReadTextFile(record).find("systeminfo.txt") != std::string::npos;
        })) << harness::ReadTextFile(record);
        const std::string written = run.Sandbox().UserDataDir() + "\\systeminfo.txt";
        EXPECT_TRUE(std::filesystem::exists(written)) << written;
        // The DWG exchange library beside the program tells its versions.
        const std::string info = harness::ReadTextFile(written);
        EXPECT_NE(info.find("Library version: 5.21\r\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Binding version: Dravik DWG/DXF codec 1.0 (DXF R12-2018, DWG "
                            "R13-2007)\r\n"),
                  std::string::npos)
            << info;
        EXPECT_NE(info.find("Built for version: 5.21\r\n"), std::string::npos) << info;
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

// A drawing with a picture and a mirror (tests/e2e/data, written by stddrawing.py) opened in the
// standard planner (the shipped program's File > Print is the product's): File, Print,
// and in the PrintOut dialog "Save as text..." with the material list on writes the list as a
// tab-separated text file, one line per component with as many columns as the header, CR LF.
TEST(StdMenusE2E, ThePrintOutDialogSavesTheDrawingsListAsText)
{
    MainWindowRun run("", PlannerPath(),
                      {"stdmain", harness::ToWinPath(ZR_E2E_DATA "/standard-229.zr")},
                      kStandardPlannerConfig);
    ASSERT_TRUE(run.Ready());
    harness::Spied shown;
    ASSERT_TRUE(OpenBarMenu(run, 'F', 0, &shown));
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "&Print..."));
    Press(VK_RETURN);
    HWND dialog = harness::WaitForWindow(run.Process(), "zr-popup", 10000);
    ASSERT_NE(dialog, nullptr);
    HWND list = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            return (list = harness::VisibleWithText(dialog, "Button", "Material list")) != nullptr;
        },
        5000));
    if (SendMessageA(list, BM_GETCHECK, 0, 0) != BST_CHECKED) harness::MouseClickCentre(list);
    HWND save = harness::VisibleWithText(dialog, "Button", "Save as text...");
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(save) != FALSE; }, 3000));
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(
        harness::SaveShot(harness::CaptureWindow(dialog), "artifacts/printout-list-on.bmp"));
    harness::MouseClickCentre(save);
    HWND chooser = harness::WaitForDialog(run.Process());
    ASSERT_NE(chooser, nullptr);
    HWND edit = harness::FindChild(chooser, "Edit");
    ASSERT_NE(edit, nullptr);
    const std::string path = run.Sandbox().Dir() + "\\list.txt";
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    ASSERT_TRUE(harness::ClickButton(chooser, "&Save"));
    ASSERT_TRUE(WaitUntil([&] { return !harness::ReadTextFile(path).empty(); })) << path;
    const std::string text = harness::ReadTextFile(path);
    // Kept for the csv check that reads it as a spreadsheet would.
    std::filesystem::create_directories("artifacts/listtext");
    std::filesystem::copy_file(path, "artifacts/listtext/printout-list.txt",
                               std::filesystem::copy_options::overwrite_existing);
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "a line without CR LF at " << at;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_GE(lines.size(), 3u) << text;
    const auto tabs = [](const std::string& line) {
        return std::count(line.begin(), line.end(), '\t');
    };
    int components = 0;
    for (const char* description : {"Framed picture", "Wall mirror with frame"})
        for (const std::string& line : lines)
            if (line.find(description) != std::string::npos) {
                components++;
                EXPECT_EQ(tabs(line), tabs(lines[0])) << line;
            }
    EXPECT_EQ(components, 2) << text;
    EXPECT_EQ(text.find('\\'), std::string::npos) << "escaped: " << text;
    harness::MouseClickCentre(harness::VisibleWithText(dialog, "Button", "Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000));
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

}  // namespace
