// The superdraw page's two defaults dialogs in Dravik Design as its user meets them: "Defaults..."
// opened from the page, an unreadable height told and focused, the thickness set and kept over a
// restart (a new double circle starts with it), Cancel keeping what was stored, "House
// defaults..." showing the reset values and clamping an angle, a write-protected pref.dat told
// with the dialog kept, a save waiting out a reader of pref.dat, and the open dialog rebuilt in
// German when the language changes. Pictures of every page are kept; pref.dat is kept for the
// independent reader (spddefaults_prefs.py).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/spddialog.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/installed.h"

using namespace mainwin;
using namespace spddialog;

namespace {

namespace fs = std::filesystem;

const fs::path kArtifacts = "artifacts/spddefaults";

struct Texts {
    const char* name;
    const char* page;      // the System menu's entry
    const char* defaults;  // the page's buttons
    const char* house;
    const char* title;       // the defaults dialog's title
    const char* houseTitle;  // the house defaults dialog's
    const char* ok;
    const char* cancel;
    const char* invalid;     // the unreadable value's notice begins so
    const char* saveError;   // the failed save's notice begins so
    const char* height;      // a label of the General page
    const char* doorHeight;  // the reset door height as the field shows it
    const char* tabs[6];     // Surface, Text; Window, its Frame and Details pages, General
};
const Texts kEnglish {"english",
                      "Precise drawing",
                      "Defaults...",
                      "House defaults...",
                      "Defaults",
                      "House defaults",
                      "OK",
                      "Cancel",
                      "This value cannot be read",
                      "The settings could not be saved",
                      "Height",
                      "2110 mm",
                      {"Surface", "Text and measures", "Window", "Frame", "Details", "General"}};
const Texts kGerman {"german",
                     "Pr\xe4zises Zeichnen",
                     "Vorgaben...",
                     "Haus-Vorgaben...",
                     "Vorgaben",
                     "Haus-Vorgaben",
                     "OK",
                     "Abbrechen",
                     "Dieser Wert ist nicht lesbar",
                     "Die Einstellungen konnten nicht gespeichert werden",
                     "H\xf6he",
                     "2.110 mm",
                     {"Fl\xe4"
                      "che",
                      "Text und Ma\xdf"
                      "e",
                      "Fenster", "Rahmen", "Details", "Allgemein"}};

void Keep(HWND window, const std::string& name)
{
    Front(window);
    fs::create_directories(kArtifacts);
    Sleep(300);
    harness::SaveShot(harness::CaptureWindow(window), (kArtifacts / (name + ".bmp")).string());
}

// The notice shown now: its text, answered with its only button.
std::string Notice(const harness::Process& p, const Texts& t)
{
    HWND notice = harness::WaitForDialog(p, 8000);
    if (!notice) return "";
    const std::string text = harness::DialogStaticText(notice);
    Keep(notice, std::string("notice-") + t.name + "-" + text.substr(0, 4));
    harness::ClickDialogButton(notice, t.ok);
    WaitUntil([&] { return !IsWindowVisible(notice); }, 5000);
    return text;
}

class Scenario {
public:
    Scenario() : run_(harness::Edition::Design) { }
    bool Start(const Texts& t)
    {
        if (!run_.Ready()) return Failed(run_.Why());
        if (!run_.ContinueInEnglish()) return Failed("the start dialog was not answered");
        SetWindowPos(run_.Window(), nullptr, 0, 0, 1280, 900, SWP_NOZORDER | SWP_NOACTIVATE);
        return Page(t);
    }
    bool Page(const Texts& t)
    {
        run_.Focus();
        if (!run_.Menu('S', {t.page})) return Failed("no System entry " + std::string(t.page));
        // The page is there once its defaults button is.
        if (!WaitUntil([&] { return harness::ButtonWithText(run_.Toolbox(), t.defaults); }, 20000))
            return Failed("no button " + std::string(t.defaults) + " on the page");
        return true;
    }
    // A dialog opened by the page's button: its window, or null.
    HWND Open(const Texts& t, const char* button)
    {
        HWND b = nullptr;
        WaitUntil([&] { return (b = harness::ButtonWithText(run_.Toolbox(), button)) != nullptr; });
        if (!b) return Failed(std::string("no button ") + button), nullptr;
        harness::MouseClickCentre(b);
        return WaitForShownPopup(run_.Process().pid,
                                 std::string(button) == t.house ? t.houseTitle : t.title, 10000);
    }
    shipped::Run& Run() { return run_; }

private:
    bool Failed(const std::string& why)
    {
        ADD_FAILURE() << why;
        return false;
    }
    shipped::Run run_;
};

// The General page's fields: height, elevation, thickness; the page chosen first when the
// dialog kept another in front.
std::vector<HWND> GeneralFields(HWND dialog, const Texts& t)
{
    std::vector<HWND> tabs = Shown(dialog, "SysTabControl32");
    if (tabs.size() == 1 && !harness::VisibleWithText(dialog, "Static", t.height)) {
        EXPECT_TRUE(ChooseTab(tabs[0], t.tabs[5])) << "no tab";
    }
    std::vector<HWND> fields;
    WaitUntil([&] { return (fields = Shown(dialog, "Edit")).size() == 3; });
    return fields;
}

void DefaultsDialog(Scenario& s, const Texts& t, const std::string& thickness)
{
    const harness::Process& p = s.Run().Process();
    HWND dialog = s.Open(t, t.defaults);
    ASSERT_NE(dialog, nullptr) << "no defaults dialog";
    std::vector<HWND> fields = GeneralFields(dialog, t);
    ASSERT_EQ(fields.size(), 3u);
    Front(dialog);
    EXPECT_TRUE(WaitUntil([&] { return Focused(dialog) == fields[0]; }, 3000))
        << "the height field has no focus";
    Keep(dialog, std::string("general-") + t.name);
    // An unreadable height: told, the dialog stays, the field has the focus.
    TypeInto(fields[0], "abc");
    ASSERT_TRUE(Click(dialog, t.ok)) << "no button";
    EXPECT_EQ(Notice(p, t).rfind(t.invalid, 0), 0u);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(WaitUntil([&] { return Focused(dialog) == fields[0]; }, 3000))
        << "the height field lost the focus";
    TypeInto(fields[0], "2700");
    TypeInto(fields[2], thickness);
    // The other pages, as they show.
    std::vector<HWND> tabs = Shown(dialog, "SysTabControl32");
    ASSERT_EQ(tabs.size(), 1u);
    ASSERT_TRUE(ChooseTab(tabs[0], t.tabs[0])) << "no tab";
    Keep(dialog, std::string("surface-") + t.name);
    ASSERT_TRUE(ChooseTab(tabs[0], t.tabs[1])) << "no tab";
    Keep(dialog, std::string("text-") + t.name);
    ASSERT_TRUE(Click(dialog, t.ok)) << "no button";
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000)) << "OK left it open";
    // Opened again it shows the stored thickness; a change cancelled is forgotten.
    dialog = s.Open(t, t.defaults);
    ASSERT_NE(dialog, nullptr);
    fields = GeneralFields(dialog, t);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(harness::FieldText(fields[2]), thickness + " mm");
    TypeInto(fields[2], "350");
    ASSERT_TRUE(Click(dialog, t.cancel)) << "no button";
    dialog = s.Open(t, t.defaults);
    ASSERT_NE(dialog, nullptr);
    fields = GeneralFields(dialog, t);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(harness::FieldText(fields[2]), thickness + " mm") << "Cancel kept the change";
    ASSERT_TRUE(Click(dialog, t.cancel)) << "no button";
}

// The first opening shows the reset values; the angle typed then stays for the next.
void HouseDialog(Scenario& s, const Texts& t, bool first)
{
    HWND dialog = s.Open(t, t.house);
    ASSERT_NE(dialog, nullptr) << "no house defaults dialog";
    // The reset values: a door 2110 mm high.
    std::vector<HWND> fields;
    WaitUntil([&] { return (fields = Shown(dialog, "Edit")).size() == 5; });
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(harness::FieldText(fields[0]), t.doorHeight);
    Keep(dialog, std::string("house-door-") + t.name);
    std::vector<HWND> tabs = Shown(dialog, "SysTabControl32");
    ASSERT_EQ(tabs.size(), 1u);
    ASSERT_TRUE(ChooseTab(tabs[0], t.tabs[2])) << "no tab";
    Keep(dialog, std::string("house-window-") + t.name);
    tabs = Shown(dialog, "SysTabControl32");
    ASSERT_EQ(tabs.size(), 2u);
    HWND inner = tabs[1];
    ASSERT_TRUE(ChooseTab(inner, t.tabs[3])) << "no tab";
    Keep(dialog, std::string("house-window-frame-") + t.name);
    // The frame page: three thicknesses, then the angles of the sides, the top and the bottom.
    WaitUntil([&] { return (fields = Shown(dialog, "Edit")).size() == 6; });
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(harness::FieldText(fields[4]), first ? "0.00" : "80.00");
    TypeInto(fields[4], "95");
    planner::Keys({VK_TAB});
    EXPECT_TRUE(WaitUntil([&] { return harness::FieldText(fields[4]) == "80.00"; }, 3000))
        << harness::FieldText(fields[4]);
    ASSERT_TRUE(ChooseTab(inner, t.tabs[4])) << "no tab";
    Keep(dialog, std::string("house-window-details-") + t.name);
    ASSERT_TRUE(ChooseTab(tabs[0], t.tabs[5])) << "no tab";
    Keep(dialog, std::string("house-general-") + t.name);
    ASSERT_TRUE(Click(dialog, t.ok)) << "no button";
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000));
}

}  // namespace

TEST(SpdDefaultsE2E, BothDialogsFromThePageInEnglishAndGerman)
{
    Scenario s;
    ASSERT_TRUE(s.Start(kEnglish));
    const harness::Process& p = s.Run().Process();
    DefaultsDialog(s, kEnglish, "200");
    HouseDialog(s, kEnglish, true);
    // pref.dat write-protected: OK tells it and keeps the dialog; Cancel closes it.
    const std::string prefs = s.Run().Installation().UserDataDir() + "\\pref.dat";
    ASSERT_TRUE(fs::exists(prefs));
    ASSERT_TRUE(SetFileAttributesA(prefs.c_str(), FILE_ATTRIBUTE_READONLY));
    HWND dialog = s.Open(kEnglish, kEnglish.defaults);
    ASSERT_NE(dialog, nullptr);
    std::vector<HWND> fields = GeneralFields(dialog, kEnglish);
    ASSERT_EQ(fields.size(), 3u);
    TypeInto(fields[2], "250");
    ASSERT_TRUE(Click(dialog, kEnglish.ok)) << "no button";
    EXPECT_EQ(Notice(p, kEnglish).rfind(kEnglish.saveError, 0), 0u);
    EXPECT_TRUE(IsWindowVisible(dialog)) << "the failed save closed the dialog";
    SetFileAttributesA(prefs.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(Click(dialog, kEnglish.cancel)) << "no button";
    // The dialog left open while German is chosen: it comes back in German at its place.
    dialog = s.Open(kEnglish, kEnglish.defaults);
    ASSERT_NE(dialog, nullptr);
    // Moved where the wider German dialog still fits on the screen.
    SetWindowPos(dialog, nullptr, 300, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    WaitUntil([&] { return Rect(dialog).left == 300; });
    const RECT placed = Rect(dialog);
    ASSERT_TRUE(s.Run().Menu('F', {"&Control Panel..."}));
    HWND panel = WaitForShownPopup(p.pid, "Control panel");
    ASSERT_NE(panel, nullptr);
    std::vector<HWND> combos;
    std::vector<std::string> languages;
    WaitUntil([&] {
        combos = harness::VisibleDescendants(panel, "ComboBox");
        languages = combos.empty() ? std::vector<std::string> {} : shipped::ListTexts(combos[0]);
        return !languages.empty();
    });
    const auto german = std::find(languages.begin(), languages.end(), "German");
    ASSERT_NE(german, languages.end());
    shipped::ChooseByKeys(combos[0], LRESULT(german - languages.begin()));
    ASSERT_TRUE(shipped::CloseWith(panel, "OK"));
    HWND again = nullptr;
    EXPECT_TRUE(WaitUntil(
        [&] {
            again = shipped::VisiblePopup(s.Run(), kGerman.title, 0);
            return again && harness::VisibleWithText(again, "Static", kGerman.height);
        },
        30000))
        << "the defaults dialog was not shown again in German";
    if (again) {
        EXPECT_NEAR(double(Rect(again).left), double(placed.left), 2) << "the dialog moved";
        EXPECT_NEAR(double(Rect(again).top), double(placed.top), 2) << "the dialog moved";
        // Painted: the ink of its labels and frames shows.
        double ink = 0;
        const harness::Capture shown = harness::CaptureWhen(
            again,
            [&](const harness::Capture& c) {
                long dark = 0;
                for (unsigned p : c.pixels)
                    dark += ((p >> 16) & 0xff) < 100 && ((p >> 8) & 0xff) < 100 && (p & 0xff) < 100;
                ink = c.pixels.empty() ? 0 : double(dark) / c.pixels.size();
                return ink > 0.01;
            },
            10000);
        fs::create_directories(kArtifacts);
        harness::SaveShot(shown, (kArtifacts / "general-reloaded-german.bmp").string());
        EXPECT_GT(ink, 0.01) << "the dialog shown again is not painted";
        shipped::CloseWith(again, kGerman.cancel);
    }
    ASSERT_TRUE(s.Run().FindWindowAgain());
    // The same in German.
    ASSERT_TRUE(s.Page(kGerman));
    DefaultsDialog(s, kGerman, "240");
    HouseDialog(s, kGerman, false);
    // pref.dat for the independent reader.
    fs::create_directories(kArtifacts);
    fs::copy_file(prefs, kArtifacts / "pref.dat", fs::copy_options::overwrite_existing);
    // Started again, a new double circle takes the stored thickness: its panel shows it.
    ASSERT_TRUE(s.Run().Restart());
    SetWindowPos(s.Run().Window(), nullptr, 0, 0, 1280, 900, SWP_NOZORDER | SWP_NOACTIVATE);
    s.Run().Focus();
    ASSERT_TRUE(s.Page(kGerman));
    const POINT entry = s.Run().Entry("Doppelkreis");
    ASSERT_NE(entry.x, -1) << "no double circle on the page";
    planner::ClickAt(entry);
    const RECT plan = s.Run().Plan();
    // The centre clicked: the panel shows the radius and the thickness.
    const POINT centre {plan.left + 200, plan.top + 300};
    planner::PointTo(centre.x, centre.y);
    planner::ClickAt(centre);
    planner::PointTo(centre.x + 60, centre.y + 10);
    // Its wall lines stand the thickness from its circle: 240 mm at 1:50 on the screen's pixels
    // per metre. Measured along rays away from the pointer, each crossing three lines.
    const double expected = 0.24 / 50 * GetDeviceCaps(GetDC(nullptr), LOGPIXELSX) / 0.0254;
    std::vector<double> offsets;
    WaitUntil([&] {
        offsets.clear();
        const harness::Capture shot = harness::CaptureWindow(s.Run().Canvas());
        const RECT canvas = Rect(s.Run().Canvas());
        for (int degrees = 60; degrees <= 330; degrees += 15) {
            const double a = degrees * 3.141592653589793 / 180;
            std::vector<int> crossings;
            bool inLine = false;
            for (int d = 3; d < 140; ++d) {
                // A few pixels along the circle too: the wall lines are dashed.
                bool ink = false;
                for (int k = -4; k <= 4 && !ink; ++k) {
                    const double b = a + k * 1.5 / d;
                    const int x = centre.x - canvas.left + int(std::lround(d * std::cos(b)));
                    const int y = centre.y - canvas.top - int(std::lround(d * std::sin(b)));
                    const unsigned p = shot.At(x, y);
                    ink = p != 0xFFFFFFFF && ((p >> 16) & 0xFF) < 0x60 &&
                          ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
                }
                if (ink && !inLine) crossings.push_back(d);
                inLine = ink;
            }
            if (crossings.size() == 3) {
                offsets.push_back(crossings[1] - crossings[0]);
                offsets.push_back(crossings[2] - crossings[1]);
            }
        }
        return offsets.size() >= 6;
    });
    ASSERT_GE(offsets.size(), 6u) << "the double circle's three lines were not found";
    std::sort(offsets.begin(), offsets.end());
    EXPECT_NEAR(offsets[offsets.size() / 2], expected, 1.5)
        << "the new double circle does not start 240 mm thick";
    Keep(s.Run().Window(), "double-circle-german");
    planner::Keys({VK_ESCAPE});
}

// Another program reading pref.dat for a moment (a virus scanner, an indexer) when OK is pressed:
// the save waits for it and the new thickness is stored, with no notice.
TEST(SpdDefaultsE2E, ASaveWaitsOutAReaderOfThePreferencesForAMoment)
{
    Scenario s;
    ASSERT_TRUE(s.Start(kEnglish));
    const harness::Process& p = s.Run().Process();
    const std::string prefs = s.Run().Installation().UserDataDir() + "\\pref.dat";
    // Saved once without a reader, so that there is an old file to replace.
    HWND dialog = s.Open(kEnglish, kEnglish.defaults);
    ASSERT_NE(dialog, nullptr) << harness::Seen(p.pid);
    std::vector<HWND> fields = GeneralFields(dialog, kEnglish);
    ASSERT_EQ(fields.size(), 3u) << harness::Seen(p.pid);
    TypeInto(fields[2], "230");
    ASSERT_TRUE(Click(dialog, kEnglish.ok)) << "no button";
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 10000))
        << "the first save did not close the dialog" << harness::Seen(p.pid);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(prefs); }, 10000)) << "no " << prefs;

    dialog = s.Open(kEnglish, kEnglish.defaults);
    ASSERT_NE(dialog, nullptr) << harness::Seen(p.pid);
    fields = GeneralFields(dialog, kEnglish);
    ASSERT_EQ(fields.size(), 3u) << harness::Seen(p.pid);
    TypeInto(fields[2], "260");
    HANDLE reader = CreateFileA(prefs.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE) << prefs;
    ASSERT_TRUE(Click(dialog, kEnglish.ok)) << "no button";
    Sleep(400);
    CloseHandle(reader);
    HWND notice = nullptr;
    const bool closed = WaitUntil(
        [&] {
            HWND shown = harness::WaitForDialog(p, 0);
            notice = shown != dialog ? shown : nullptr;
            return notice != nullptr || !IsWindowVisible(dialog);
        },
        10000);
    if (notice) Keep(notice, "held-prefs-notice");
    if (!closed) Keep(dialog, "held-prefs-dialog");
    EXPECT_TRUE(closed && notice == nullptr)
        << "the save did not wait for the reader" << harness::Seen(p.pid);
    if (notice) {
        harness::ClickDialogButton(notice, kEnglish.ok);
        shipped::CloseWith(dialog, kEnglish.cancel);
    }
    // The new thickness in the file, as a reader of its records finds it.
    const std::string stored = "\x01"
                               "DefaultThickness\x01"
                               "0.26\x01";
    std::string text;
    EXPECT_TRUE(WaitUntil(
        [&] {
            text.clear();
            if (FILE* f = std::fopen(prefs.c_str(), "rb")) {
                char buffer[4096];
                size_t n;
                while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
                std::fclose(f);
            }
            return text.find(stored) != std::string::npos;
        },
        5000))
        << "pref.dat does not hold the thickness 0.26 (" << text.size() << " bytes)";
}
