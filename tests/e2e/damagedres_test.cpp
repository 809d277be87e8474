// A texts file of the installation cut inside a text, as a broken copy leaves it: the full
// edition starts, tells once which file is damaged and at which line, Enter (Continue) goes on,
// and the program runs on without a second word.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/e2e/e2e.h"
#include "tests/e2e/mainwin.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/installed.h"

namespace damagedres_e2e {

using mainwin::Press;
using mainwin::WaitUntil;

// A message box of the process whose text holds the words, or null.
HWND NoticeWith(const harness::Process& p, const std::string& words)
{
    HWND found = nullptr;
    for (const char* button : {"Continue", "Quit", "Ignore"})
        if (HWND box = harness::WaitForDialogWithButton(p, button, 100))
            if (harness::DialogStaticText(box).find(words) != std::string::npos) found = box;
    return found;
}

TEST(DamagedResE2E, ACutTextsFileIsToldOnceByFileAndLineAndEnterGoesOn)
{
    harness::Installed installed(harness::Edition::Full, gProgramPath);
    ASSERT_TRUE(installed.Ok()) << installed.Why();
    const std::string file = installed.Home() + "\\std\\res\\kitchen\\zr.res";
    installed.KeepFile(file);
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Cut a few letters into the twentieth text: its quote is never closed.
    size_t at = 0;
    for (int n = 0; n < 20 && at != std::string::npos; ++n) at = text.find(":default \"", at + 1);
    ASSERT_NE(at, std::string::npos) << "the kitchen's texts are shorter than expected";
    const size_t cut = at + 12;
    // The scanner reaches the end of the file on the cut text's line.
    const int line = 1 + int(std::count(text.begin(), text.begin() + long(cut), '\n'));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, cut);

    harness::StartDialogsKept kept;
    harness::Process p = installed.Launch();
    ASSERT_NE(p.handle, nullptr);
    HWND notice = nullptr;
    bool flagsAnswered = false;
    WaitUntil(
        [&] {
            if ((notice = NoticeWith(p, "damaged"))) return true;
            // The language's flag dialog, when it comes first, answered as a new user does.
            if (!flagsAnswered)
                if (HWND flags = harness::StartFlagDialog(p.pid)) {
                    HWND english = harness::VisibleWithText(flags, "Button", "English");
                    HWND go = harness::VisibleWithText(flags, "Button", "Continue");
                    if (english && go) {
                        harness::MouseClickCentre(english);
                        Sleep(300);
                        harness::MouseClickCentre(go);
                        flagsAnswered = WaitUntil([&] { return !IsWindowVisible(flags); }, 3000);
                    }
                }
            return false;
        },
        120000);
    ASSERT_NE(notice, nullptr) << "no word about the damaged texts file";
    const std::string said = harness::DialogStaticText(notice);
    EXPECT_NE(said.find("kitchen"), std::string::npos) << said;
    EXPECT_NE(said.find("zr.res"), std::string::npos) << said;
    EXPECT_NE(said.find("line " + std::to_string(line)), std::string::npos) << said;
    EXPECT_NE(said.find("unexpected end of file"), std::string::npos) << said;
    EXPECT_EQ(harness::DialogButtonTexts(notice), (std::vector<std::string> {"Continue"}));
    EXPECT_EQ(harness::DefaultDialogButtonText(notice), "Continue");
    harness::SaveShot(harness::CaptureWindow(notice), "artifacts/damaged-res-notice.bmp");
    SetForegroundWindow(notice);
    WaitUntil([&] { return GetForegroundWindow() == notice; }, 3000);
    Press(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); }, 10000))
        << "Enter left the notice open";
    // The program goes on: no second notice, no end.
    const bool again = WaitUntil(
        [&] {
            return NoticeWith(p, "damaged") != nullptr || NoticeWith(p, "ignore") != nullptr ||
                   NoticeWith(p, "unexpected") != nullptr;
        },
        8000);
    EXPECT_FALSE(again) << "a second notice followed";
    EXPECT_EQ(WaitForSingleObject(p.handle, 0), WAIT_TIMEOUT) << "the program ended";
    EXPECT_NE(harness::WaitForWindow(p, "zr-window", 30000), nullptr);
    harness::Kill(p);
}

}  // namespace damagedres_e2e
