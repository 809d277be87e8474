// A spotlight and a sun in the planner probe (started with "camera", its page offers both),
// placed with the mouse: the spotlight pressed where it hangs and aimed by dragging, the sun
// dropped. A double click opens the Spotlight dialog; Green, 500 and "All" with OK change the
// light, the dialog opened again shows them, Ctrl+Z takes them back. The drawing keeps the two
// lights. Pictures are kept under artifacts/lights.
#include "tests/e2e/planner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 15000)
{
    for (DWORD start = GetTickCount();; Sleep(50)) {
        if (condition()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
    }
}

RECT ScreenRect(HWND w)
{
    RECT r {};
    GetWindowRect(w, &r);
    return r;
}

std::string ComboText(HWND combo)
{
    const LRESULT item = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (item == CB_ERR) return "";
    // The program's drop-downs are Unicode windows.
    wchar_t text[200] = {};
    SendMessageW(combo, CB_GETLBTEXT, WPARAM(item), reinterpret_cast<LPARAM>(text));
    std::string narrow;
    for (const wchar_t* c = text; *c; c++) narrow += static_cast<char>(*c);
    return narrow;
}

// The dialog's drop-down that holds the entry.
HWND ComboWith(HWND dialog, const std::string& entry)
{
    for (HWND combo : harness::Descendants(dialog, "ComboBox"))
        if (SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1),
                         reinterpret_cast<LPARAM>(entry.c_str())) != CB_ERR)
            return combo;
    return nullptr;
}

void Choose(HWND combo, LRESULT item)
{
    SendMessageA(combo, CB_SETCURSEL, WPARAM(item), 0);
    SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

class LightsE2E : public ::testing::Test {
protected:
    LightsE2E() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }

    bool Start()
    {
        if (!sandbox_.Ok()) return false;
        process_ = harness::Launch(sandbox_.Exe(), {"report", "entries", "camera"});
        window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window") : nullptr;
        if (!window_) return false;
        toolbox_ = planner::Toolbox(window_);
        drawing_ = planner::Drawing(window_);
        if (!toolbox_ || !drawing_) return false;
        area_ = ScreenRect(drawing_);
        area_.left = ScreenRect(toolbox_).right + 1;
        return true;
    }

    void Keep(const harness::Capture& c, const std::string& name)
    {
        fs::create_directories("artifacts/lights");
        harness::SaveBmp(c, "artifacts/lights/" + name + ".bmp");
    }

    HWND VisiblePopup(const std::string& title, DWORD timeoutMs = 15000)
    {
        HWND found = nullptr;
        WaitUntil(
            [&] {
                for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w && !found;
                     w = FindWindowExA(nullptr, w, "zr-popup", nullptr))
                    if (IsWindowVisible(w) && harness::WindowText(w) == title) found = w;
                return found != nullptr;
            },
            timeoutMs);
        return found;
    }

    std::string Log() { return harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg"); }

    // The Spotlight dialog opened by a double click on the lamp's body.
    HWND OpenDialog(POINT body)
    {
        SetForegroundWindow(window_);
        planner::ClickAt(POINT {area_.right - 10, area_.bottom - 10});
        planner::PointTo(body.x, body.y);
        harness::MouseClickAt(body.x, body.y);
        harness::MouseClickAt(body.x, body.y);
        return VisiblePopup("Spotlight");
    }

    void Close(HWND dialog)
    {
        PostMessageA(dialog, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(dialog); });
    }

    harness::Sandbox sandbox_;
    harness::Process process_;
    HWND window_ = nullptr, toolbox_ = nullptr, drawing_ = nullptr;
    RECT area_ {};
};

TEST_F(LightsE2E, PlacedLightsAreEditedInTheirDialogAndTheEditIsUndone)
{
    ASSERT_TRUE(Start());
    const std::map<std::string, POINT> entries =
        planner::ReadEntries(sandbox_.UserDataDir() + "\\entries.txt", toolbox_);
    for (const char* name : {"Spotlight", "Sun"})
        ASSERT_EQ(entries.count(name), 1u) << "the page does not offer " << name;
    auto at = [this](int x, int y) { return POINT {area_.left + x, area_.top + y}; };

    // The spotlight pressed where it hangs and aimed upward; the sun dropped beside it.
    const POINT lamp = at(300, 380), target = at(300, 200), sun = at(500, 300);
    SetForegroundWindow(window_);
    planner::ClickAt(entries.at("Spotlight"));
    planner::PointTo(lamp.x - 20, lamp.y - 20);
    planner::DragFromTo(lamp, target);
    harness::PostKey(drawing_, VK_ESCAPE);
    Sleep(300);
    SetForegroundWindow(window_);
    planner::ClickAt(entries.at("Sun"));
    planner::PointTo(sun.x - 20, sun.y - 20);
    planner::PointTo(sun.x, sun.y);
    planner::ClickAt(sun);
    harness::PostKey(drawing_, VK_ESCAPE);
    Sleep(300);
    Keep(harness::CaptureWindow(drawing_), "placed");

    // The lamp's body lies behind the lamp, away from the target.
    const POINT body {lamp.x, lamp.y + 12};
    HWND dialog = OpenDialog(body);
    ASSERT_NE(dialog, nullptr) << "no Spotlight dialog after the double click\n" << Log();
    HWND colour = ComboWith(dialog, "Green"), watts = ComboWith(dialog, "500");
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(watts, nullptr);
    EXPECT_EQ(ComboText(colour), "White");
    EXPECT_EQ(ComboText(watts), "75");
    HWND areas = nullptr;
    for (HWND combo : harness::Descendants(dialog, "ComboBox"))
        if (SendMessageA(combo, CB_GETCOUNT, 0, 0) == 4) areas = combo;
    ASSERT_NE(areas, nullptr);
    Choose(colour, SendMessageA(colour, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Green")));
    Choose(watts, SendMessageA(watts, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("500")));
    Choose(areas, 3);
    Keep(harness::CaptureWindow(dialog), "dialog");
    ASSERT_TRUE(harness::ClickButton(dialog, "OK")) << harness::ButtonTexts(dialog).size();
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));

    dialog = OpenDialog(body);
    ASSERT_NE(dialog, nullptr) << Log();
    EXPECT_EQ(ComboText(ComboWith(dialog, "Green")), "Green");
    EXPECT_EQ(ComboText(ComboWith(dialog, "500")), "500");
    Close(dialog);

    // One undo step takes the edit back: the keys go to the drawing once it has the focus.
    SetForegroundWindow(window_);
    planner::ClickAt(POINT {area_.right - 10, area_.bottom - 10});
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window_; }, 5000));
    Sleep(200);
    planner::Keys({VK_CONTROL, 'Z'});
    Sleep(300);
    dialog = OpenDialog(body);
    ASSERT_NE(dialog, nullptr) << Log();
    EXPECT_EQ(ComboText(ComboWith(dialog, "Green")), "White");
    EXPECT_EQ(ComboText(ComboWith(dialog, "500")), "75");
    Close(dialog);
    Keep(harness::CaptureWindow(window_), "window");

    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
    std::set<std::string> classes;
    std::istringstream report(harness::ReadTextFile(sandbox_.UserDataDir() + "\\std-objects.txt"));
    for (std::string line; std::getline(report, line);)
        classes.insert(line.substr(0, line.find(' ')));
    EXPECT_EQ(classes, (std::set<std::string> {"Spotlight", "Sun"}));
    const std::string log = Log();
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

}  // namespace
