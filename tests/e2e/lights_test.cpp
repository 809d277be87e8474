// A spotlight and a sun in the planner probe (started with "camera", its page offers both),
// placed with the mouse: the spotlight pressed where it hangs and aimed by dragging, the sun
// dropped. A double click opens the Spotlight dialog; Green, 500 and "All" with OK change the
// light, the dialog opened again shows them, Ctrl+Z takes them back. The drawing keeps the two
// lights. A render from the render setup dialog with its help lights, and the strip's two photo
// buttons pressed twice each, make a picture every time and leave the drawing as it was: no
// object, no undo step, the active camera, pref.dat unchanged; the render no unsaved change
// either. Pictures are kept under artifacts/lights.
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 15000)
{
    return mainwin::WaitUntil(condition, timeoutMs);
}

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The size in a TGA file's header, 0 by 0 when it has none.
std::pair<int, int> TgaSize(const std::string& bytes)
{
    if (bytes.size() < 18) return {0, 0};
    auto word = [&](size_t at) {
        return int(uint8_t(bytes[at])) | int(uint8_t(bytes[at + 1])) << 8;
    };
    return {word(12), word(14)};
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

    bool Start(const std::vector<std::string>& args = {"report", "entries", "camera"})
    {
        if (!sandbox_.Ok()) return false;
        process_ = harness::Launch(sandbox_.Exe(), args);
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
        harness::SaveShot(c, "artifacts/lights/" + name + ".bmp");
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

    // The entry taken from the page and dropped at the point.
    void Drop(const POINT& entry, POINT at)
    {
        SetForegroundWindow(window_);
        planner::ClickAt(entry);
        planner::PointTo(at.x - 20, at.y - 20);
        planner::PointTo(at.x, at.y);
        planner::ClickAt(at);
        harness::PostKey(drawing_, VK_ESCAPE);
        // Taken once the program has answered twice: a sent message comes before those posted.
        planner::Answers(window_);
        planner::Answers(window_);
    }

    // The entry taken from the page, pressed at one point and dragged to the other (a camera's or
    // a spotlight's target).
    void DropAimed(const POINT& entry, POINT at, POINT target)
    {
        SetForegroundWindow(window_);
        planner::ClickAt(entry);
        planner::PointTo(at.x - 20, at.y - 20);
        planner::DragFromTo(at, target);
        harness::PostKey(drawing_, VK_ESCAPE);
        // Taken once the program has answered twice: a sent message comes before those posted.
        planner::Answers(window_);
        planner::Answers(window_);
    }

    // The probe's drawing-state.txt: "unsaved U steps S objects N cameras C active A". The probe
    // writes it at an update step, which the pointer's moves over an empty corner bring.
    std::string State()
    {
        static int nudge = 0;
        harness::SendMouseAt(area_.right - 10 - (nudge++ % 2) * 2, area_.bottom - 10);
        return harness::ReadTextFile(sandbox_.UserDataDir() + "\\drawing-state.txt");
    }
    // The state once it reads so, or ends so (the probe writes it at the update step after a
    // change).
    ::testing::AssertionResult StateBecomes(const std::string& want, bool ending = false)
    {
        auto holds = [&](const std::string& state) {
            return ending
                       ? state.size() >= want.size() + 1 &&
                             state.compare(state.size() - want.size() - 1, want.size(), want) == 0
                       : state == want + "\n";
        };
        if (WaitUntil([&] { return holds(State()); }, 20000)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the drawing's state is " << State() << ", not " << want;
    }
    // The state once the drawing is saved: its undo steps and objects.
    std::string SavedState()
    {
        std::string state;
        WaitUntil([&] {
            state = State();
            return state.rfind("unsaved 0 ", 0) == 0;
        });
        return state.substr(0, state.find('\n'));
    }

    // The strip button's screen centre, from the probe's strip.txt.
    // The probe writes it once its pages are shown, which may come after the entries.
    POINT StripButton(const std::string& name)
    {
        POINT found {-1, -1};
        WaitUntil([&] {
            std::istringstream in(harness::ReadTextFile(sandbox_.UserDataDir() + "\\strip.txt"));
            std::string n;
            POINT p {};
            while (in >> n >> p.x >> p.y)
                if (n == name) found = p;
            return found.x >= 0;
        });
        return found;
    }

    std::string ImageFile() { return sandbox_.UserDataDir() + "\\image.tga"; }

    struct Picture {
        int width = 0, height = 0;  // of image.tga
        size_t colours = 0;         // shown in the picture window
        std::string why;            // what is missing, when something is
    };

    // The picture of a render once written (image.tga, removed before the render, there again and
    // settled) and shown in the picture window, kept under the name; the window closed again, so
    // that it covers nothing of the drawing.
    Picture RenderedPicture(const std::string& name)
    {
        Picture picture;
        if (!mainwin::WaitForWrittenFile(ImageFile())) {
            picture.why = "image.tga not written";
            return picture;
        }
        HWND window = nullptr;
        WaitUntil([&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w && !window;
                 w = FindWindowExA(nullptr, w, "zr-popup", nullptr))
                if (IsWindowVisible(w) && harness::WindowText(w).rfind("Picture", 0) == 0)
                    window = w;
            return window != nullptr;
        });
        if (!window) {
            picture.why = "no picture window";
            return picture;
        }
        // Done when the main window takes input again.
        WaitUntil([&] { return IsWindowEnabled(window_) != 0; }, 60000);
        HWND image = harness::FindChild(window, "zr-render");
        harness::Capture shown = harness::CaptureWhen(
            image ? image : window,
            [](const harness::Capture& c) { return c.DistinctColours() > 8; }, 20000);
        Keep(shown, name);
        picture.colours = shown.DistinctColours();
        const std::string bytes = Bytes(ImageFile());
        fs::copy_file(ImageFile(), "artifacts/lights/" + name + ".tga",
                      fs::copy_options::overwrite_existing);
        std::tie(picture.width, picture.height) = TgaSize(bytes);
        if (picture.width == 0)
            picture.why = "image.tga holds " + std::to_string(bytes.size()) + " bytes";
        PostMessageA(window, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(window); });
        return picture;
    }

    ::testing::AssertionResult SaveAs(const std::string& path)
    {
        SetForegroundWindow(window_);
        if (!WaitUntil([&] { return GetForegroundWindow() == window_; }, 5000))
            return ::testing::AssertionFailure() << "the main window is not in front";
        if (!mainwin::SaveDrawingAs(process_, path))
            return ::testing::AssertionFailure() << path << " not saved";
        if (!harness::WaitForText(window_, fs::path(path).filename().string(), 20000))
            return ::testing::AssertionFailure() << "the title does not name " << path;
        return ::testing::AssertionSuccess();
    }

    // The classes of the drawing's standard objects as the probe reports them when it quits.
    std::set<std::string> ReportedClasses()
    {
        std::set<std::string> classes;
        std::istringstream report(
            harness::ReadTextFile(sandbox_.UserDataDir() + "\\std-objects.txt"));
        for (std::string line; std::getline(report, line);)
            classes.insert(line.substr(0, line.find(' ')));
        return classes;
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
    // Taken once the program has answered twice: a sent message comes before those posted.
    planner::Answers(window_);
    planner::Answers(window_);
    SetForegroundWindow(window_);
    planner::ClickAt(entries.at("Sun"));
    planner::PointTo(sun.x - 20, sun.y - 20);
    planner::PointTo(sun.x, sun.y);
    planner::ClickAt(sun);
    harness::PostKey(drawing_, VK_ESCAPE);
    // Taken once the program has answered twice: a sent message comes before those posted.
    planner::Answers(window_);
    planner::Answers(window_);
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
    planner::Answers(window_);
    planner::Keys({VK_CONTROL, 'Z'});
    planner::Answers(window_);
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

TEST_F(LightsE2E, RenderWithHelpLightsAndPhotographsLeaveTheDrawingAsItWas)
{
    // At a user level that allows 3D the strip shows the photo buttons.
    ASSERT_TRUE(Start({"report", "entries", "camera", "level20"}));
    const std::map<std::string, POINT> entries =
        planner::ReadEntries(sandbox_.UserDataDir() + "\\entries.txt", toolbox_);
    for (const char* name : {"Box3D", "Olympus_OM1", "Spotlight", "Sun"})
        ASSERT_EQ(entries.count(name), 1u) << "the page does not offer " << name;
    const POINT fast = StripButton("InfoDirectFastPhotoButton"),
                full = StripButton("InfoDirectPhotoButton");
    ASSERT_GE(fast.x, 0) << "no fast photo button";
    ASSERT_GE(full.x, 0) << "no photo button";
    auto at = [this](int x, int y) { return POINT {area_.left + x, area_.top + y}; };

    // A box and a camera aimed at it; the camera's double click opens the render setup dialog.
    const POINT box = at(300, 200), camera = at(300, 420);
    Drop(entries.at("Box3D"), box);
    DropAimed(entries.at("Olympus_OM1"), camera, box);
    ASSERT_NE(VisiblePopup("Camera preview"), nullptr) << Log();
    SetForegroundWindow(window_);
    planner::ClickAt(POINT {area_.right - 10, area_.bottom - 10});
    const POINT body {camera.x, camera.y + 50};
    planner::PointTo(body.x, body.y);
    harness::MouseClickAt(body.x, body.y);
    harness::MouseClickAt(body.x, body.y);
    HWND setup = VisiblePopup("Render setup");
    ASSERT_NE(setup, nullptr) << Log();
    const std::string folder = sandbox_.Dir();
    ASSERT_TRUE(SaveAs(folder + "\\camera.zr"));
    const std::string withCamera = SavedState();
    ASSERT_NE(withCamera.find("objects 2 "), std::string::npos) << withCamera;

    // The drawing has no lights: its render gets the help lights, which go again with it.
    fs::remove(ImageFile());
    HWND fastPhoto = harness::VisibleWithText(setup, "Button", "Fast photo");
    ASSERT_NE(fastPhoto, nullptr);
    // Clicked again while the click has not reached it (the dialog was not yet in front).
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (SendMessageA(fastPhoto, BM_GETCHECK, 0, 0) == BST_CHECKED) return true;
            SetWindowPos(setup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetForegroundWindow(setup);
            harness::MouseClickCentre(fastPhoto);
            return WaitUntil(
                [&] { return SendMessageA(fastPhoto, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 2000);
        },
        30000))
        << "the fast photo choice is not taken; under its centre: " << [&] {
               Keep(harness::CaptureWindow(GetDesktopWindow()), "fast-photo-not-taken");
               RECT r {};
               GetWindowRect(fastPhoto, &r);
               HWND under = WindowFromPoint(POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
               char text[128] = "";
               GetWindowTextA(under, text, sizeof text);
               return std::string(under == fastPhoto ? "the button" : text) +
                      (IsWindowEnabled(setup) ? "" : " (the dialog is disabled)") +
                      (IsWindowEnabled(fastPhoto) ? "" : " (the button is disabled)");
           }();
    ASSERT_TRUE(harness::ClickButton(setup, "Render"));
    const Picture helpLit = RenderedPicture("render-help-lights");
    EXPECT_GT(helpLit.width, 0) << helpLit.why << "\n" << Log();
    EXPECT_GT(helpLit.colours, 8u) << "the picture window shows no render";
    EXPECT_TRUE(StateBecomes(withCamera));

    // A spotlight and a sun, saved; pref.dat as it is then. The setup, done with, closed as the
    // user closes it, and the lights let go where the camera preview does not stand: in front of
    // the main window either would take the clicks on the page and the drops (and one the user
    // moved, the photographs would remember).
    PostMessageA(setup, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(setup); }));
    const POINT spot = at(480, 600), aim = at(480, 480), sun = at(150, 560);
    ASSERT_EQ(planner::PopupOverPoints(
                  process_.pid, {spot, aim, sun, entries.at("Spotlight"), entries.at("Sun")}),
              nullptr)
        << "a window stands where the lights are taken or let go";
    DropAimed(entries.at("Spotlight"), spot, aim);
    Drop(entries.at("Sun"), sun);
    Keep(harness::CaptureWindow(window_), "lights-placed");
    // Nothing selected, as the photographs leave it.
    SetForegroundWindow(window_);
    planner::ClickAt(POINT {area_.right - 10, area_.bottom - 10});
    const std::string withLights = folder + "\\lights.zr";
    ASSERT_TRUE(SaveAs(withLights));
    const std::string lit = SavedState();
    ASSERT_NE(lit.find("objects 4 "), std::string::npos) << lit;
    const std::string prefFile = sandbox_.UserDataDir() + "\\pref.dat";
    const std::string prefs = Bytes(prefFile);
    ASSERT_FALSE(prefs.empty());

    // Each photo button twice, the first photograph of the run among them: a picture every time,
    // the fast one in Gouraud shading at the size of the window, the full photo on A4 at 100 dpi.
    const struct {
        POINT button;
        const char* name;
    } presses[] = {{fast, "photo-fast-1"},
                   {full, "photo-full-1"},
                   {fast, "photo-fast-2"},
                   {full, "photo-full-2"}};
    for (const auto& press : presses) {
        fs::remove(ImageFile());
        SetForegroundWindow(window_);
        planner::ClickAt(press.button);
        const Picture picture = RenderedPicture(press.name);
        EXPECT_GT(picture.width, 0) << press.name << ": " << picture.why << "\n" << Log();
        EXPECT_GT(picture.colours, 8u) << press.name << " shows no picture";
        if (press.button.x == full.x) {
            EXPECT_EQ(std::max(picture.width, picture.height), 1169) << press.name;
        }
        // Its undo steps, objects and active camera as they were.
        EXPECT_TRUE(StateBecomes(lit.substr(lit.find(" steps ")), true)) << press.name;
    }
    EXPECT_TRUE(Bytes(prefFile) == prefs) << "the photographs changed pref.dat";
    const std::string again = folder + "\\again.zr";
    ASSERT_TRUE(SaveAs(again));
    // Saved again, the drawing is the same to the byte: the objects' order too, which decides
    // what lies on top.
    EXPECT_TRUE(Bytes(again) == Bytes(withLights)) << "the photographs changed the saved drawing";
    fs::copy_file(withLights, "artifacts/lights/before-photographs.zr",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(again, "artifacts/lights/after-photographs.zr",
                  fs::copy_options::overwrite_existing);

    // Ctrl+Z takes back the sun's drop: no render or photograph left a step of its own.
    SetForegroundWindow(window_);
    planner::ClickAt(POINT {area_.right - 10, area_.bottom - 10});
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window_; }, 5000));
    planner::Answers(window_);
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] { return State().find("objects 3 ") != std::string::npos; }))
        << State();
    Keep(harness::CaptureWindow(window_), "photographs-window");
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
    EXPECT_EQ(ReportedClasses(), (std::set<std::string> {"Box3D", "Olympus_OM1", "Spotlight"}));
    const std::string log = Log();
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

}  // namespace
