// A camera in the planner probe (the real program with the tests' package, whose page offers the
// camera, the isometric marker and two solids when started with "camera"), placed with the
// mouse: dropped with its target dragged onto a box placed before it; its status text gives the
// opening angle of 40.00 degrees; the camera preview opens at the first drop and shows the box
// as a hidden-line picture drawn by lads.dll; closed, it opens again at a double click on the
// camera, with the render setup dialog beside it. Of two cameras the one placed last is active;
// selected and deleted, the other becomes active; the drawing saved and opened again has its
// camera, and no active one. Pictures are kept under artifacts/camera.
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"

#include <gtest/gtest.h>

#include <cstdio>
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
    return mainwin::WaitUntil(condition, timeoutMs);
}

RECT ScreenRect(HWND w)
{
    RECT r {};
    GetWindowRect(w, &r);
    return r;
}

class CameraE2E : public ::testing::Test {
protected:
    CameraE2E() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }

    bool Start(const std::vector<std::string>& args)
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
        fs::create_directories("artifacts/camera");
        harness::SaveBmp(c, "artifacts/camera/" + name + ".bmp");
    }

    std::map<std::string, POINT> Entries()
    {
        std::map<std::string, POINT> entries;
        const std::string list = sandbox_.UserDataDir() + "\\entries.txt";
        if (!WaitUntil([&] { return !harness::ReadTextFile(list).empty(); })) return entries;
        std::istringstream in(harness::ReadTextFile(list));
        std::string name;
        POINT p {};
        while (in >> name >> p.x >> p.y) {
            ClientToScreen(toolbox_, &p);
            entries[name] = p;
        }
        return entries;
    }

    // The entry taken and dropped at the point.
    void Drop(const std::map<std::string, POINT>& entries, const std::string& name, POINT at)
    {
        SetForegroundWindow(window_);
        planner::ClickAt(entries.at(name));
        planner::PointTo(at.x - 20, at.y - 20);
        planner::PointTo(at.x, at.y);
        planner::ClickAt(at);
    }

    // A camera taken from the page, pressed at the point and its target dragged to the other.
    void PlaceCamera(const std::map<std::string, POINT>& entries, POINT at, POINT target)
    {
        SetForegroundWindow(window_);
        planner::ClickAt(entries.at("Olympus_OM1"));
        planner::PointTo(at.x - 20, at.y - 20);
        planner::DragFromTo(at, target);
        harness::PostKey(drawing_, VK_ESCAPE);
        Sleep(300);
    }

    // The cameras' bodies in the plan, left to right, on the screen.
    std::vector<RECT> CameraBodies()
    {
        constexpr unsigned kBody = 0xD49797;
        const RECT canvas = ScreenRect(drawing_);
        std::vector<RECT> bodies =
            planner::ColourBlocks(harness::CaptureWindow(drawing_), kBody, area_.left - canvas.left);
        for (RECT& body : bodies) body = planner::ToScreen(drawing_, body);
        return bodies;
    }

    // Where the active camera stands ("x y" in the canvas's pixels), as the probe's
    // drawing-state.txt says once it holds the part.
    std::string ActiveCamera(const std::string& part)
    {
        if (!StateHolds(part)) return "";
        const std::string state = harness::ReadTextFile(sandbox_.UserDataDir() + "\\drawing-state.txt");
        const size_t at = state.find(" active ");
        return at == std::string::npos ? "" : state.substr(at + 8, state.find('\n') - at - 8);
    }

    // The probe's drawing-state.txt once it holds the part ("cameras 2 active none").
    ::testing::AssertionResult StateHolds(const std::string& part)
    {
        const std::string file = sandbox_.UserDataDir() + "\\drawing-state.txt";
        // The probe writes it at an update step, which the pointer's moves over a corner bring.
        int nudge = 0;
        if (WaitUntil(
                [&] {
                    harness::SendMouseAt(area_.right - 10 - (nudge++ % 2) * 2, area_.bottom - 10);
                    return harness::ReadTextFile(file).find(part) != std::string::npos;
                },
                20000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the drawing's state is " << harness::ReadTextFile(file) << ", not " << part;
    }

    // The program's visible popup of that title, or null when none shows within the time.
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

    std::string Log()
    {
        std::string popups;
        for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
             w = FindWindowExA(nullptr, w, "zr-popup", nullptr))
            if (IsWindowVisible(w)) popups += "popup \"" + harness::WindowText(w) + "\"\n";
        return popups + harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    }

    // The preview's picture once it shows lines: dark pixels on its light background, spread over
    // several rows (the box's edges), not one colour across.
    harness::Capture PreviewPicture(HWND preview, const std::string& keep)
    {
        HWND canvas = harness::FindChild(preview, "zr-render");
        harness::Capture c;
        if (!canvas) return c;
        // In front, so that the screen shows the canvas itself.
        SetForegroundWindow(preview);
        RECT r = ScreenRect(canvas);
        const POINT middle {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        if (!WaitUntil([&] {
                HWND under = WindowFromPoint(middle);
                return under == canvas || IsChild(canvas, under);
            }))
            return c;
        c = harness::CaptureWhen(
            canvas, [](const harness::Capture& p) { return InkRows(p) >= 10; }, 20000);
        Keep(c, keep);
        return c;
    }

    // Rows with dark pixels, above the bottom 25 where the canvas may reach under the status bar.
    static int InkRows(const harness::Capture& c)
    {
        int rows = 0;
        for (int y = 0; y < c.height - 25; y++) {
            bool ink = false;
            for (int x = 0; x < c.width && !ink; x++) {
                const unsigned p = c.pixels[size_t(y) * c.width + x];
                ink = ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
            }
            rows += ink;
        }
        return rows;
    }

    harness::Sandbox sandbox_;
    harness::Process process_;
    HWND window_ = nullptr, toolbox_ = nullptr, drawing_ = nullptr;
    RECT area_ {};
};

TEST_F(CameraE2E, PlacedAimedAndDoubleClickedTheCameraShowsItsPreview)
{
    ASSERT_TRUE(Start({"report", "entries", "camera"}));
    const std::map<std::string, POINT> entries = Entries();
    for (const char* name : {"Olympus_OM1", "IsometricView", "Box3D", "Cylinder3D"})
        ASSERT_EQ(entries.count(name), 1u) << "the page does not offer " << name;
    auto at = [this](int x, int y) { return POINT {area_.left + x, area_.top + y}; };

    // A box, then a camera below it: pressed where it is to stand and dragged, its target
    // follows the pointer onto the box.
    const POINT box = at(300, 200), camera = at(300, 420);
    Drop(entries, "Box3D", box);
    harness::PostKey(drawing_, VK_ESCAPE);
    Sleep(300);
    SetForegroundWindow(window_);
    planner::ClickAt(entries.at("Olympus_OM1"));
    planner::PointTo(camera.x - 20, camera.y - 20);
    planner::DragFromTo(camera, box);
    harness::PostKey(drawing_, VK_ESCAPE);
    Sleep(300);
    Keep(harness::CaptureWindow(drawing_), "placed");

    // The first drop opened the preview; the camera's status text gives twice its half angle.
    HWND preview = VisiblePopup("Camera preview");
    ASSERT_NE(preview, nullptr) << "no preview after the first drop\n" << Log();
    const std::string statusFile = sandbox_.UserDataDir() + "\\status-texts.txt";
    EXPECT_TRUE(WaitUntil([&] {
        return harness::ReadTextFile(statusFile).find("Opening angle 40.00") != std::string::npos;
    })) << harness::ReadTextFile(statusFile);
    harness::Capture first = PreviewPicture(preview, "preview-first-drop");
    EXPECT_GE(InkRows(first), 10) << "the preview shows no box\n" << Log();

    // Closed, the preview opens again at a double click on the camera.
    PostMessageA(preview, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(preview); })) << Log();
    SetForegroundWindow(window_);
    planner::ClickAt(POINT {area_.right - 10, area_.bottom - 10});
    // On the camera's body, below the lens where it was pressed.
    const POINT body {camera.x, camera.y + 50};
    planner::PointTo(body.x, body.y);
    harness::MouseClickAt(body.x, body.y);
    harness::MouseClickAt(body.x, body.y);
    preview = VisiblePopup("Camera preview");
    ASSERT_NE(preview, nullptr) << "no preview after the double click\n" << Log();
    harness::Capture again = PreviewPicture(preview, "preview-double-click");
    EXPECT_GE(InkRows(again), 10) << Log();
    // The double click opened the render setup dialog beside the preview.
    HWND setup = VisiblePopup("Render setup");
    EXPECT_NE(setup, nullptr) << "no render setup dialog after the double click\n" << Log();
    if (setup) Keep(harness::CaptureWindow(setup), "render-setup");
    Keep(harness::CaptureWindow(window_), "window");

    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
    std::set<std::string> classes;
    std::istringstream report(harness::ReadTextFile(sandbox_.UserDataDir() + "\\std-objects.txt"));
    for (std::string line; std::getline(report, line);)
        classes.insert(line.substr(0, line.find(' ')));
    EXPECT_EQ(classes, (std::set<std::string> {"Box3D", "Olympus_OM1"}));
    const std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

TEST_F(CameraE2E, TheOtherOfTwoCamerasBecomesActiveAndAReopenedDrawingHasNoActiveOne)
{
    ASSERT_TRUE(Start({"report", "entries", "camera"}));
    const std::map<std::string, POINT> entries = Entries();
    for (const char* name : {"Olympus_OM1", "Box3D"})
        ASSERT_EQ(entries.count(name), 1u) << "the page does not offer " << name;
    auto at = [this](int x, int y) { return POINT {area_.left + x, area_.top + y}; };
    const POINT box = at(300, 200), first = at(180, 420), second = at(440, 420);
    Drop(entries, "Box3D", box);
    harness::PostKey(drawing_, VK_ESCAPE);
    Sleep(300);
    PlaceCamera(entries, first, box);
    const std::string firstAt = ActiveCamera("cameras 1 active ");
    ASSERT_NE(firstAt, "");
    ASSERT_NE(firstAt, "none");
    PlaceCamera(entries, second, box);
    Keep(harness::CaptureWindow(window_), "two-cameras-placed");
    // The camera placed last is the active one.
    const std::string secondAt = ActiveCamera("cameras 2 active ");
    ASSERT_NE(secondAt, "");
    ASSERT_NE(secondAt, firstAt);

    // The second selected by a click on its body and deleted: the first is active again.
    SetForegroundWindow(window_);
    planner::ClickAt(POINT {area_.right - 10, area_.bottom - 10});
    const std::vector<RECT> bodies = CameraBodies();
    // The second camera's body lies right of the first one's (its pink may come in pieces).
    ASSERT_GE(bodies.size(), 2u) << "the plan does not show two cameras";
    const POINT body = planner::Centre(bodies.back());
    planner::PointTo(body.x, body.y);
    planner::ClickAt(body);
    EXPECT_TRUE(StateHolds("cameras 2 active " + secondAt));
    Keep(harness::CaptureWindow(window_), "second-camera-selected");
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window_; }, 5000));
    planner::Keys({VK_DELETE});
    EXPECT_TRUE(StateHolds("cameras 1 active " + firstAt)) << Log();
    Keep(harness::CaptureWindow(drawing_), "other-camera-active");

    // Saved and opened again: the camera is there, none is active.
    const std::string drawing = sandbox_.Dir() + "\\cameras.zr";
    SetForegroundWindow(window_);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window_; }, 5000));
    ASSERT_TRUE(mainwin::SaveDrawingAs(process_, drawing));
    ASSERT_TRUE(harness::WaitForText(window_, "cameras.zr", 20000));
    EXPECT_EQ(harness::CloseAndWait(process_, window_), 0u);
    fs::remove(sandbox_.UserDataDir() + "\\drawing-state.txt");
    ASSERT_TRUE(Start({"report", "camera", drawing}));
    EXPECT_TRUE(StateHolds("objects 2 cameras 1 active none"));
    Keep(harness::CaptureWindow(drawing_), "reopened");
    EXPECT_EQ(harness::CloseAndWait(process_, window_), 0u);
    const std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

}  // namespace
