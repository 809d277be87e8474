// The Lights page of the shipped programs. The full edition in English: the plain light on the
// standard page, the Lights page with its captions, a table lamp (the saucer) and an uplighter
// placed from it; a double click on the lamp opens the light dialog, Red, 100 and "All" with OK
// change it, the dialog opened again shows them, and one Ctrl+Z takes them back. Dravik Design in
// German: the page "Leuchten" with its captions. The Kitchen page in both: its fields' labels.
// Pictures go to artifacts/lamps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/shipped.h"
#include "tests/harness/inproc.h"

using namespace mainwin;
namespace fs = std::filesystem;

namespace {

void Keep(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, fs::path("artifacts/lamps") / (name + ".bmp"));
}

std::string ComboText(HWND combo)
{
    const LRESULT item = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (item == CB_ERR) return "";
    wchar_t text[200] = {};
    SendMessageW(combo, CB_GETLBTEXT, WPARAM(item), reinterpret_cast<LPARAM>(text));
    std::string narrow;
    for (const wchar_t* c = text; *c; c++) narrow += static_cast<char>(*c);
    return narrow;
}

HWND ComboWith(HWND dialog, const std::string& entry)
{
    for (HWND combo : harness::Descendants(dialog, "ComboBox"))
        if (SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1),
                         reinterpret_cast<LPARAM>(entry.c_str())) != CB_ERR)
            return combo;
    return nullptr;
}

void Choose(HWND combo, const std::string& entry)
{
    const LRESULT item = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1),
                                      reinterpret_cast<LPARAM>(entry.c_str()));
    SendMessageA(combo, CB_SETCURSEL, WPARAM(item), 0);
    SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

HWND VisiblePopup(shipped::Run& run, const std::string& title, DWORD timeoutMs = 15000)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w && !found;
                 w = FindWindowExA(nullptr, w, "zr-popup", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (owner == run.Process().pid && IsWindowVisible(w) &&
                    harness::WindowText(w) == title)
                    found = w;
            }
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// The light dialog of a double click on the lamp.
HWND OpenDialog(shipped::Run& run, POINT lamp)
{
    const RECT plan = run.Plan();
    HWND dialog = nullptr;
    for (int attempt = 0; attempt < 3 && !dialog; attempt++) {
        run.Focus();
        planner::ClickAt(POINT {plan.right - 10, plan.bottom - 10});
        planner::PointTo(lamp.x, lamp.y);
        harness::MouseClickAt(lamp.x, lamp.y);
        harness::MouseClickAt(lamp.x, lamp.y);
        dialog = VisiblePopup(run, "Light settings", 8000);
    }
    return dialog;
}

void Close(HWND dialog)
{
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(dialog); });
}

void Drop(shipped::Run& run, POINT entry, POINT at)
{
    run.Focus();
    planner::ClickAt(entry);
    planner::PointTo(at.x - 20, at.y - 20);
    planner::PointTo(at.x, at.y);
    planner::ClickAt(at);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    Sleep(300);
}

}  // namespace

TEST(LampsE2E, TheFullEditionsLampsAreSetInTheLightDialogAndTheChangeIsUndone)
{
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    // The plain light stands in the standard page's 3D section.
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    EXPECT_GE(run.Entry("Light").x, 0) << "the 3D section offers no plain light";
    ASSERT_TRUE(run.ShowPage({"Lights"}, "Uplighter")) << "System > Lights shows no Uplighter";
    for (const char* caption : {"Saucer", "Desk lamp", "Swing", "ZigZag"})
        EXPECT_FALSE(run.Captions(caption).empty()) << "the page shows no " << caption;
    Keep(run.Window(), "page-english");
    // The Kitchen page from the same menu: the fields' labels, a height and a depth in each of
    // the three sections.
    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Top of wall cabinets"))
        << "System > Kitchen shows no field for the wall cabinets' top";
    EXPECT_EQ(run.Captions("Height").size(), 3u);
    EXPECT_EQ(run.Captions("Depth").size(), 3u);
    Keep(run.Window(), "kitchen-english");
    ASSERT_TRUE(run.ShowPage({"Lights"}, "Uplighter")) << "System > Lights shows no Uplighter";

    const RECT plan = run.Plan();
    const POINT saucer {plan.left + 300, plan.top + 300},
        uplighter {plan.left + 500, plan.top + 300};
    const POINT saucerEntry = run.Entry("Saucer"), uplighterEntry = run.Entry("Uplighter");
    ASSERT_GE(saucerEntry.x, 0);
    ASSERT_GE(uplighterEntry.x, 0);
    Drop(run, saucerEntry, saucer);
    Drop(run, uplighterEntry, uplighter);
    Keep(run.Window(), "placed");

    HWND dialog = OpenDialog(run, saucer);
    if (!dialog) {
        std::string titles;
        for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
             w = FindWindowExA(nullptr, w, "zr-popup", nullptr))
            titles += "[" + harness::WindowText(w) + (IsWindowVisible(w) ? "+" : "-") + "]";
        Keep(run.Window(), "no-dialog");
        FAIL() << "a double click on the lamp opened no light dialog; popups " << titles << "\n"
               << harness::ReadTextFile(run.Installation().UserDataDir() + "\\log.cfg");
    }
    HWND colour = ComboWith(dialog, "Yellow"), brightness = ComboWith(dialog, "4000");
    HWND areas = ComboWith(dialog, "All such lamps");
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(brightness, nullptr);
    ASSERT_NE(areas, nullptr);
    EXPECT_EQ(ComboText(colour), "White");
    EXPECT_EQ(ComboText(brightness), "60");
    Choose(colour, "Red");
    Choose(brightness, "100");
    Choose(areas, "All such lamps");
    Keep(dialog, "dialog");
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));

    dialog = OpenDialog(run, saucer);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ComboText(ComboWith(dialog, "Yellow")), "Red");
    EXPECT_EQ(ComboText(ComboWith(dialog, "4000")), "100");
    Close(dialog);
    // "All" reached the lamps of the saucer's kind only.
    dialog = OpenDialog(run, uplighter);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ComboText(ComboWith(dialog, "Yellow")), "White");
    Close(dialog);

    run.Focus();
    planner::ClickAt(POINT {plan.right - 10, plan.bottom - 10});
    Sleep(200);
    planner::Keys({VK_CONTROL, 'Z'});
    Sleep(300);
    dialog = OpenDialog(run, saucer);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ComboText(ComboWith(dialog, "Yellow")), "White");
    EXPECT_EQ(ComboText(ComboWith(dialog, "4000")), "60");
    Close(dialog);
    Keep(run.Window(), "undone");
}

TEST(LampsE2E, DravikDesignShowsTheLightsPageInGerman)
{
    MainWindowRun run(Record("ZR", "Language", "german") + "\r\n");
    ASSERT_TRUE(run.Ready());
    // The System menu's entry of that text, chosen with the keys.
    auto choose = [&](const std::string& text) {
        if (!run.OpenMenu('S')) return false;
        bool chosen = false;
        harness::Spied shown;
        for (int step = 0; step < 30 && !chosen; ++step) {
            if (!harness::Spy(run.Window(), &shown)) break;
            for (const harness::SpiedMenuItem& item : shown.popup)
                if (item.highlighted && item.text == text) chosen = true;
            if (!chosen) Press(VK_DOWN);
        }
        EXPECT_TRUE(chosen) << text << ": "
                            << ::testing::PrintToString(harness::MenuTexts(shown.popup));
        if (chosen) Press(VK_RETURN);
        return chosen;
    };
    ASSERT_TRUE(choose("Leuchten"));
    HWND toolbox = planner::Toolbox(run.Window());
    ASSERT_NE(toolbox, nullptr);
    const struct {
        const char* text;
        bool bold;
    } captions[] = {{"Schreibtischleuchte", false}, {"Deckenfluter", false}, {"Schale", false}};
    for (const auto& c : captions)
        EXPECT_TRUE(WaitUntil(
            [&] {
                return !harness::FindText(harness::CaptureWindow(toolbox), c.text, c.bold).empty();
            },
            15000))
            << "the German page shows no " << c.text;
    fs::create_directories("artifacts/lamps");
    harness::SaveBmp(harness::CaptureWindow(run.Window()), "artifacts/lamps/page-german.bmp");
    // The Kitchen page in German: its fields' labels.
    const std::string kitchen = "K\xfc"
                                "che";
    ASSERT_TRUE(choose(kitchen));
    auto shown = [&](const std::string& text) {
        std::vector<RECT> found;
        WaitUntil(
            [&] {
                return !(found = harness::FindText(harness::CaptureWindow(toolbox), text)).empty();
            },
            15000);
        return found.size();
    };
    EXPECT_EQ(shown("Oberkante H\xe4ngeschr\xe4nke"), 1u);
    EXPECT_EQ(shown("H\xf6he"), 3u);
    EXPECT_EQ(shown("Tiefe"), 3u);
    harness::SaveBmp(harness::CaptureWindow(run.Window()), "artifacts/lamps/kitchen-german.bmp");
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}
