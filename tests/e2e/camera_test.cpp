// A camera in the planner probe (the real program with the tests' package, whose page offers the
// camera, the isometric marker and two solids when started with "camera"), placed with the
// mouse: dropped with its target dragged onto a box placed before it; its status text gives the
// opening angle of 40.00 degrees; the camera preview opens at the first drop and shows the box
// as a hidden-line picture drawn by lads.dll; closed, it opens again at a double click on the
// camera, with the render setup dialog beside it. Of two cameras the one placed last is active;
// selected and deleted, the other becomes active; the drawing saved and opened again has its
// camera, and no active one. The target handle stops at 0.35 m, a Ctrl-drag of the back handle
// moves both heights by whole centimetres, Ctrl+Z takes both drags back; with the clipping planes
// on, a click on the near handle turns that plane on, a second one off again. A hidden-line
// render pasted into the plan prints all its segments to the tests' CUPS queue (a python3 reader
// of the PDF counts them) however thinned it shows; set to High in its dialog, it is labelled
// "Full", shows and prints them all; saved and opened again, the paste is as it was. Pictures are
// kept under artifacts/camera.
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/unixrun.h"
#include "tests/harness/inproc.h"
#include "tests/support/test_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
        harness::SaveShot(c, "artifacts/camera/" + name + ".bmp");
    }

    std::map<std::string, POINT> Entries()
    {
        return planner::ReadEntries(sandbox_.UserDataDir() + "\\entries.txt", toolbox_);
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
        // Taken once the program has answered twice: a sent message comes before those posted.
        planner::Answers(window_);
        planner::Answers(window_);
    }

    // The cameras' bodies in the plan, left to right, on the screen.
    std::vector<RECT> CameraBodies()
    {
        constexpr unsigned kBody = 0xD49797;
        const RECT canvas = ScreenRect(drawing_);
        std::vector<RECT> bodies = planner::ColourBlocks(harness::CaptureWindow(drawing_), kBody,
                                                         area_.left - canvas.left);
        for (RECT& body : bodies) body = planner::ToScreen(drawing_, body);
        return bodies;
    }

    // The middle of the one camera's body (its pink may come in pieces), or -1 -1.
    POINT BodyOfOne()
    {
        const std::vector<RECT> pieces = CameraBodies();
        if (pieces.empty()) return POINT {-1, -1};
        RECT all = pieces.front();
        for (const RECT& r : pieces) UnionRect(&all, &all, &r);
        return planner::Centre(all);
    }

    // Where the active camera stands ("x y" in the canvas's pixels), as the probe's
    // drawing-state.txt says once it holds the part.
    std::string ActiveCamera(const std::string& part)
    {
        if (!StateHolds(part)) return "";
        const std::string state =
            harness::ReadTextFile(sandbox_.UserDataDir() + "\\drawing-state.txt");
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

    // The probe's camera-state.txt (the active camera) once drawing-state.txt holds the part:
    // each word with the numbers after it ("distance" 2.1, "back" 300 466...). The
    // handles' places are turned into the screen's pixels.
    std::map<std::string, std::vector<double>> CameraState(const std::string& part)
    {
        std::map<std::string, std::vector<double>> values;
        if (!StateHolds(part)) return values;
        std::istringstream in(harness::ReadTextFile(sandbox_.UserDataDir() + "\\camera-state.txt"));
        std::string line, word;
        std::getline(in, line);
        std::istringstream words(line);
        words >> word;
        if (word != "camera") return values;
        std::vector<double>* current = nullptr;
        while (words >> word) {
            char* end = nullptr;
            const double number = std::strtod(word.c_str(), &end);
            if (end && *end == '\0' && current)
                current->push_back(number);
            else
                current = &values[word];
        }
        return values;
    }

    POINT HandleAt(const std::map<std::string, std::vector<double>>& state, const std::string& name)
    {
        POINT p {-1, -1};
        auto it = state.find(name);
        if (it == state.end() || it->second.size() != 2) return p;
        p = POINT {LONG(it->second[0]), LONG(it->second[1])};
        ClientToScreen(drawing_, &p);
        return p;
    }

    // The probe's report once the value of its line holds the condition, else nothing.
    std::map<std::string, std::vector<double>>
    CameraStateWhen(const std::string& name, const std::function<bool(double)>& holds)
    {
        std::map<std::string, std::vector<double>> state;
        if (WaitUntil([&] {
                state = CameraState("cameras 1 active ");
                return state.count(name) && state[name].size() == 1 && holds(state[name][0]);
            }))
            return state;
        return {};
    }

    int UndoSteps()
    {
        if (!StateHolds(" steps ")) return -1;
        std::istringstream in(
            harness::ReadTextFile(sandbox_.UserDataDir() + "\\drawing-state.txt"));
        std::string word;
        int steps = -1;
        while (in >> word)
            if (word == "steps") in >> steps;
        return steps;
    }

    static void Key(WORD key, bool down)
    {
        INPUT in {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        SendInput(1, &in, sizeof in);
        Sleep(60);
    }

    // A drag with Ctrl held. Under Wine a pointer move takes the modifiers' state from the
    // display, which never sees the keys the tests press: the key goes down once the pointer
    // rests at the start and again before every step (as the multi-selection's tests do).
    void CtrlDrag(POINT from, POINT to)
    {
        planner::PointTo(from.x, from.y);
        Key(VK_CONTROL, true);
        Sleep(150);
        harness::SendMouseAt(from.x, from.y, MOUSEEVENTF_LEFTDOWN);
        planner::PressTaken(from);
        const int steps = 12;
        for (int i = 1; i <= steps; i++) {
            Key(VK_CONTROL, true);
            Sleep(30);
            planner::PointTo(from.x + (to.x - from.x) * i / steps,
                             from.y + (to.y - from.y) * i / steps);
        }
        harness::SendMouseAt(to.x, to.y, MOUSEEVENTF_LEFTUP);
        Sleep(300);
        Key(VK_CONTROL, false);
        Sleep(150);
    }

    std::string Log()
    {
        std::string popups;
        for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
             w = FindWindowExA(nullptr, w, "zr-popup", nullptr))
            if (IsWindowVisible(w)) popups += "popup \"" + harness::WindowText(w) + "\"\n";
        return popups + harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    }

    // The picture's lines inside the canvas's frame, of what the screen shows of the canvas
    // standing at the place (screen; the screen's edge cuts it off in black), above the bottom 25
    // where it may reach under the status bar: the rows with dark pixels and the span of their
    // columns (negative when there are none).
    struct Lines {
        int rows = 0;
        int width = -1;
    };
    static Lines LinesOf(const harness::Capture& c, const RECT& at)
    {
        const int right = std::min<int>(c.width, GetSystemMetrics(SM_CXSCREEN) - at.left) - 3;
        const int bottom = std::min<int>(c.height, GetSystemMetrics(SM_CYSCREEN) - at.top) - 25;
        int left = INT_MAX, rightmost = -1;
        Lines lines;
        for (int y = std::max<int>(3, -at.top); y < bottom; y++) {
            bool ink = false;
            for (int x = std::max<int>(3, -at.left); x < right; x++) {
                const unsigned p = c.pixels[size_t(y) * c.width + x];
                if (((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80) {
                    ink = true;
                    left = std::min(left, x);
                    rightmost = std::max(rightmost, x);
                }
            }
            lines.rows += ink;
        }
        lines.width = rightmost >= 0 ? rightmost - left : -1;
        return lines;
    }

    // The preview's picture once it shows lines inside its frame (the box's edges, over several
    // rows) and two pictures a moment apart are alike: the frame alone shows before the render,
    // and a render under way draws its lines one by one. Where the canvas stood kept in at.
    harness::Capture PreviewPicture(HWND preview, const std::string& keep, RECT* at)
    {
        HWND canvas = harness::FindChild(preview, "zr-render");
        harness::Capture c;
        if (!canvas) return c;
        // In front, so that the screen shows the canvas itself: brought there again while it
        // does not show, since the render setup opened with it may come up over it later, and
        // where it is read anew, since the program may still be placing it.
        int tries = 0;
        if (!WaitUntil([&] {
                if (tries++ % 10 == 0) SetForegroundWindow(preview);
                const RECT r = ScreenRect(canvas);
                HWND under =
                    WindowFromPoint(POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
                return under == canvas || IsChild(canvas, under);
            }))
            return c;
        std::vector<unsigned> last;
        c = harness::CaptureWhen(
            canvas,
            [&](const harness::Capture& p) {
                const bool drawn = LinesOf(p, ScreenRect(canvas)).rows >= 10 && p.pixels == last;
                last = p.pixels;
                if (!drawn) Sleep(100);
                return drawn;
            },
            20000);
        *at = ScreenRect(canvas);
        Keep(c, keep);
        return c;
    }

    // The render setup of a double click on the camera's body, below the lens at the point; given
    // again while none shows (on a loaded machine the two clicks may come too far apart).
    HWND OpenSetup(POINT camera)
    {
        const POINT body {camera.x, camera.y + 50};
        for (int attempt = 0; attempt < 3; attempt++) {
            SetForegroundWindow(window_);
            planner::ClickAt(POINT {area_.right - 10, area_.bottom - 10});
            planner::PointTo(body.x, body.y);
            harness::MouseClickAt(body.x, body.y);
            harness::MouseClickAt(body.x, body.y);
            if (HWND setup = VisiblePopup("Render setup", 10000)) return setup;
        }
        return nullptr;
    }

    // A hidden-line render from the setup: the render window once the render has ended.
    HWND RenderLines(HWND setup)
    {
        HWND mode = harness::VisibleWithText(setup, "Button", "Hidden lines");
        if (!mode) return nullptr;
        // Clicked again while the click has not reached it (the dialog was not yet in front).
        if (!WaitUntil(
                [&] {
                    if (SendMessageA(mode, BM_GETCHECK, 0, 0) == BST_CHECKED) return true;
                    SetForegroundWindow(setup);
                    harness::MouseClickCentre(mode);
                    return WaitUntil(
                        [&] { return SendMessageA(mode, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 2000);
                },
                30000))
            return nullptr;
        if (!harness::ClickButton(setup, "Render")) return nullptr;
        HWND picture = nullptr;
        WaitUntil(
            [&] {
                for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w && !picture;
                     w = FindWindowExA(nullptr, w, "zr-popup", nullptr))
                    if (IsWindowVisible(w) && harness::WindowText(w).rfind("Picture", 0) == 0)
                        picture = w;
                return picture != nullptr;
            },
            60000);
        if (!picture || !WaitUntil([&] { return IsWindowEnabled(window_) != FALSE; }, 120000))
            return nullptr;
        return picture;
    }

    // An entry of the render window's Picture menu, once it is not greyed.
    bool ChoosePictureEntry(HWND picture, const std::string& entry)
    {
        return mainwin::ChooseUngreyedEntry(process_.pid, picture, 'P', entry, 60000);
    }

    // The drawing printed from File > Print on A4 to the tests' queue, and the line segments of
    // the page (a python3 reader of the PDF counts them), or -1. The queue writes the job into its
    // output folder, where it is told from others' by the mark typed as drawn-by (the same on
    // every page of the run, so that the pages differ by the drawing alone); it is moved to the
    // artifacts under the name.
    int PrintedSegments(const std::string& name)
    {
        static const std::string mark = "Cam" + std::to_string(GetCurrentProcessId()) + "x" +
                                        std::to_string(GetTickCount64() % 1000000);
        const fs::path folder = fs::absolute("artifacts/camera"), scratch = sandbox_.Dir();
        fs::create_directories(folder);
        const std::string pdfDir = unixrun::PrintedFolder();
        EXPECT_FALSE(pdfDir.empty()) << "no print queue (ZR_PRINTED): run through ./test";
        if (pdfDir.empty()) return -1;
        SetForegroundWindow(window_);
        WaitUntil([&] { return GetForegroundWindow() == window_; }, 3000);
        EXPECT_TRUE(mainwin::ChooseMenuEntry(process_, window_, "&File", "&Print..."));
        HWND print = VisiblePopup("Print");
        EXPECT_NE(print, nullptr) << "the PrintOut dialog did not open";
        if (!print) return -1;
        mainwin::SetBox(print, "Material list", false);
        mainwin::SetBox(print, "Quotation details", false);
        HWND printer = mainwin::EnabledButton(print, "Printer...");
        HWND drawnBy = harness::VisibleWithText(print, "Static", "Drawn by");
        EXPECT_NE(printer, nullptr);
        EXPECT_NE(drawnBy, nullptr);
        if (!printer || !drawnBy) return -1;
        // Its field: the nearest edit box right of it, on its line.
        RECT label {};
        GetWindowRect(drawnBy, &label);
        HWND field = nullptr;
        LONG nearest = LONG_MAX;
        for (HWND edit : harness::VisibleDescendants(print, "Edit")) {
            RECT e {};
            GetWindowRect(edit, &e);
            const LONG middle = (e.top + e.bottom) / 2, gap = e.left - label.right;
            if (gap >= 0 && middle >= label.top - 4 && middle <= label.bottom + 4 && gap < nearest)
                nearest = gap, field = edit;
        }
        EXPECT_NE(field, nullptr) << "no field for the drawn-by name";
        if (!field) return -1;
        SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(mark.c_str()));
        harness::MouseClickCentre(printer);
        mainwin::ChoosePaper(process_.pid, "A4");
        mainwin::PressButton(print, "Print");
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(print); }, 120000))
            << "the PrintOut dialog stayed open after Print";
        // The drawing job with the mark (other tests of the run print drawings too), read once
        // the queue has written it whole.
        std::string job, counted;
        WaitUntil(
            [&] {
                std::istringstream marked(
                    unixrun::Run("for f in " + pdfDir +
                                     "/Drawing*.pdf; do pdftotext $f - 2>/dev/null | grep -qF " +
                                     mark + " && basename $f; done",
                                 scratch / "marked.txt"));
                for (std::string line; std::getline(marked, line);) {
                    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                        line.pop_back();
                    if (line.size() < 4 || line.compare(line.size() - 4, 4, ".pdf") != 0) continue;
                    counted = unixrun::Run("python3 " + std::string(ZR_E2E_SOURCE) +
                                               "/pdf_segments.py " + pdfDir + "/" + line,
                                           folder / (name + "-segments.txt"));
                    if (counted.find("status 0") != std::string::npos) {
                        job = line;
                        return true;
                    }
                }
                return false;
            },
            120000);
        EXPECT_FALSE(job.empty()) << "no print job in " << pdfDir << "\n" << Log();
        if (job.empty()) return -1;
        unixrun::Run("mv " + pdfDir + "/" + job + " " + unixrun::UnixPath(folder / (name + ".pdf")),
                     scratch / "moved.txt");
        int segments = -1;
        EXPECT_EQ(std::sscanf(counted.c_str(), "segments %d", &segments), 1) << counted;
        return segments;
    }

    // The probe's line of the one pasted picture once it holds the condition, split into its
    // words and the text of its label; empty when there is none within the time.
    struct Paste {
        std::map<std::string, std::vector<double>> values;
        std::string label;
        double Value(const std::string& name) const
        {
            auto it = values.find(name);
            return it == values.end() || it->second.empty() ? -1 : it->second[0];
        }
    };
    Paste PasteWhen(const std::function<bool(const Paste&)>& holds, DWORD timeoutMs = 20000)
    {
        const std::string file = sandbox_.UserDataDir() + "\\paste-state.txt";
        Paste paste;
        int nudge = 0;
        const bool held = WaitUntil(
            [&] {
                // The probe writes it at an update step, which the pointer's moves bring.
                harness::SendMouseAt(area_.right - 10 - (nudge++ % 2) * 2, area_.bottom - 10);
                paste = Paste {};
                const std::string text = harness::ReadTextFile(file);
                if (text.rfind("paste ", 0) != 0 || text.find('\n') != text.size() - 1)
                    return false;
                const size_t label = text.find(" label ");
                if (label == std::string::npos) return false;
                paste.label = text.substr(label + 7, text.find_first_of("\r\n") - label - 7);
                std::istringstream words(text.substr(6, label - 6));
                std::vector<double>* current = nullptr;
                for (std::string word; words >> word;) {
                    char* end = nullptr;
                    const double number = std::strtod(word.c_str(), &end);
                    if (end && *end == '\0' && current)
                        current->push_back(number);
                    else
                        current = &paste.values[word];
                }
                return holds(paste);
            },
            timeoutMs);
        return held ? paste : Paste {};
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
    // Taken once the program has answered twice: a sent message comes before those posted.
    planner::Answers(window_);
    planner::Answers(window_);
    SetForegroundWindow(window_);
    planner::ClickAt(entries.at("Olympus_OM1"));
    planner::PointTo(camera.x - 20, camera.y - 20);
    planner::DragFromTo(camera, box);
    harness::PostKey(drawing_, VK_ESCAPE);
    // Taken once the program has answered twice: a sent message comes before those posted.
    planner::Answers(window_);
    planner::Answers(window_);
    Keep(harness::CaptureWindow(drawing_), "placed");

    // The first drop opened the preview; the camera's status text gives twice its half angle.
    HWND preview = VisiblePopup("Camera preview");
    ASSERT_NE(preview, nullptr) << "no preview after the first drop\n" << Log();
    const std::string statusFile = sandbox_.UserDataDir() + "\\status-texts.txt";
    EXPECT_TRUE(WaitUntil([&] {
        return harness::ReadTextFile(statusFile).find("Opening angle 40.00") != std::string::npos;
    })) << harness::ReadTextFile(statusFile);
    RECT shown {};
    harness::Capture first = PreviewPicture(preview, "preview-first-drop", &shown);
    EXPECT_GE(LinesOf(first, shown).rows, 10) << "the preview shows no box\n" << Log();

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
    harness::Capture again = PreviewPicture(preview, "preview-double-click", &shown);
    EXPECT_GE(LinesOf(again, shown).rows, 10) << Log();
    // The double click opened the render setup dialog beside the preview.
    HWND setup = VisiblePopup("Render setup");
    EXPECT_NE(setup, nullptr) << "no render setup dialog after the double click\n" << Log();
    if (setup) Keep(harness::CaptureWindow(setup), "render-setup");

    // Its corner dragged outwards, the preview is drawn again at its new size with no key or
    // click after the drag, not left as its old picture beside a blank area.
    HWND image = harness::FindChild(preview, "zr-render");
    ASSERT_NE(image, nullptr);
    const RECT before = ScreenRect(image), frame = ScreenRect(preview);
    // The lower left corner, so that it grows on the screen (it stands at the screen's right),
    // with nothing in front of it.
    const POINT corner {frame.left + 2, frame.bottom - 2};
    SetForegroundWindow(preview);
    ASSERT_TRUE(WaitUntil([&] { return WindowFromPoint(corner) == preview; }))
        << "the preview's corner does not show";
    planner::DragFromTo(corner, POINT {corner.x - 200, corner.y + 150});
    // Grown once the program has laid its canvas out at the new size: the canvas moves with the
    // frame at once, its size follows when the program takes the change.
    auto width = [](const RECT& r) { return r.right - r.left; };
    ASSERT_TRUE(WaitUntil([&] {
        const RECT now = ScreenRect(image);
        return before.left - now.left > 100 && width(now) - width(before) > 100;
    })) << "the preview did not grow";
    // The picture's lines span a larger part of the screen: drawn again at the new size, not the
    // old picture left where it was.
    const int was = LinesOf(again, shown).width;
    ASSERT_GT(was, 20) << "the preview's lines span no width";
    const harness::Capture grown = harness::CaptureWhen(
        image,
        [&](const harness::Capture& c) {
            return LinesOf(c, ScreenRect(image)).width > was * 6 / 5;
        },
        10000);
    Keep(grown, "preview-grown");
    const int grownInk = LinesOf(grown, ScreenRect(image)).width;
    EXPECT_GT(grownInk, was * 6 / 5)
        << "the grown preview shows its old picture only (lines " << was << " pixels wide)\n"
        << Log();

    // Sized from outside with no pointer or key at all, it is drawn again at its new size too.
    const RECT grownFrame = ScreenRect(preview), grownImage = ScreenRect(image);
    const int wider = (grownFrame.right - grownFrame.left) * 3 / 10;
    const int higher = (grownFrame.bottom - grownFrame.top) * 3 / 10;
    ASSERT_TRUE(SetWindowPos(
        preview, nullptr, grownFrame.left - wider, std::max<LONG>(grownFrame.top - higher, 0),
        grownFrame.right - grownFrame.left + wider, grownFrame.bottom - grownFrame.top + higher,
        SWP_NOZORDER | SWP_NOACTIVATE));
    ASSERT_TRUE(WaitUntil([&] {
        const RECT now = ScreenRect(image);
        return grownFrame.left - now.left > wider / 2 && width(now) - width(grownImage) > wider / 2;
    })) << "the preview was not sized";
    const harness::Capture sized = harness::CaptureWhen(
        image,
        [&](const harness::Capture& c) {
            return LinesOf(c, ScreenRect(image)).width > grownInk * 11 / 10;
        },
        10000);
    Keep(sized, "preview-sized");
    EXPECT_GT(LinesOf(sized, ScreenRect(image)).width, grownInk * 11 / 10)
        << "the sized preview shows its old picture only (lines " << grownInk << " pixels wide)\n"
        << Log();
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
    // Taken once the program has answered twice: a sent message comes before those posted.
    planner::Answers(window_);
    planner::Answers(window_);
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

TEST_F(CameraE2E, HandlesKeepTheirLimitsUndoTakesBothDragsBackAndTheNearPlaneGoesOff)
{
    ASSERT_TRUE(Start({"report", "entries", "camera"}));
    const std::map<std::string, POINT> entries = Entries();
    for (const char* name : {"Olympus_OM1", "Box3D"})
        ASSERT_EQ(entries.count(name), 1u) << "the page does not offer " << name;
    auto at = [this](int x, int y) { return POINT {area_.left + x, area_.top + y}; };
    const POINT box = at(300, 200), camera = at(300, 420);
    Drop(entries, "Box3D", box);
    harness::PostKey(drawing_, VK_ESCAPE);
    // Taken once the program has answered twice: a sent message comes before those posted.
    planner::Answers(window_);
    planner::Answers(window_);
    PlaceCamera(entries, camera, box);
    // Selected by a click on its body, so that its handles show.
    SetForegroundWindow(window_);
    planner::ClickAt(POINT {area_.right - 10, area_.bottom - 10});
    const POINT body = BodyOfOne();
    ASSERT_GE(body.x, 0) << "the plan does not show the camera";
    planner::ClickAt(body);
    const auto placed = CameraState("cameras 1 active ");
    ASSERT_EQ(placed.count("distance"), 1u)
        << harness::ReadTextFile(sandbox_.UserDataDir() + "\\drawing-state.txt");
    const double d0 = placed.at("distance")[0], h0 = placed.at("height")[0],
                 t0 = placed.at("target")[0];
    const int steps0 = UndoSteps();
    ASSERT_GE(steps0, 2);
    Keep(harness::CaptureWindow(drawing_), "handles-selected");

    // The target handle dragged to 0.2 m before the camera: the distance stops at 0.35 m.
    const POINT target = HandleAt(placed, "direction");
    POINT eye {};
    std::istringstream active(ActiveCamera("cameras 1 active "));
    active >> eye.x >> eye.y;
    ClientToScreen(drawing_, &eye);
    const double pixels = std::hypot(target.x - eye.x, target.y - eye.y);
    ASSERT_GT(pixels, 20) << "the target handle is not away from the camera";
    const double perMetre = pixels / d0;
    const POINT close {LONG(std::lround(eye.x + (target.x - eye.x) * 0.2 / d0)),
                       LONG(std::lround(eye.y + (target.y - eye.y) * 0.2 / d0))};
    ASSERT_GT(std::hypot(close.x - eye.x, close.y - eye.y), 0.1 * perMetre);
    planner::DragFromTo(target, close);
    auto shortest =
        CameraStateWhen("distance", [](double d) { return std::fabs(d - 0.35) < 1e-4; });
    ASSERT_EQ(shortest.count("distance"), 1u);
    EXPECT_NEAR(shortest.at("distance")[0], 0.35, 1e-4) << "the target handle went below its limit";
    EXPECT_EQ(UndoSteps(), steps0 + 1) << "the drag is not one undo step";
    const std::string statusFile = sandbox_.UserDataDir() + "\\status-texts.txt";
    auto lastStatus = [&] {
        std::istringstream in(harness::ReadTextFile(statusFile));
        std::string line, last;
        while (std::getline(in, line)) last = line;
        return last;
    };
    EXPECT_TRUE(WaitUntil([&] {
        return lastStatus().find("Distance to target 350 mm") != std::string::npos;
    })) << lastStatus();
    Keep(harness::CaptureWindow(drawing_), "target-at-limit");

    // The back handle dragged up with Ctrl: both heights move by the same whole centimetres.
    // (Under Wine some steps of the drag come without Ctrl and move the camera instead.)
    const POINT back = HandleAt(shortest, "back");
    ASSERT_GE(back.x, 0) << "no back handle in the report";
    SetForegroundWindow(window_);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window_; }, 5000));
    CtrlDrag(back, POINT {back.x, back.y - 40});
    auto raised = CameraStateWhen("height", [&](double h) { return std::fabs(h - h0) > 1e-3; });
    ASSERT_EQ(raised.count("height"), 1u)
        << "the Ctrl-drag left the heights: " << lastStatus() << "\n"
        << harness::ReadTextFile(sandbox_.UserDataDir() + "\\drawing-state.txt");
    const double h1 = raised.at("height")[0], t1 = raised.at("target")[0];
    EXPECT_NEAR(h1 * 100, std::round(h1 * 100), 1e-2) << h1;
    EXPECT_NEAR(t1 * 100, std::round(t1 * 100), 1e-2) << t1;
    EXPECT_NEAR(h1 - t1, h0 - t0, 1e-4) << "the pair's difference changed";
    EXPECT_EQ(UndoSteps(), steps0 + 2);
    Keep(harness::CaptureWindow(window_), "heights-changed");

    // Ctrl+Z twice: the heights, then the distance, as they were. On a loaded machine the
    // drag's release may still be on its way: the canvas gives up the mouse once it has taken it.
    const DWORD thread = GetWindowThreadProcessId(window_, nullptr);
    EXPECT_TRUE(WaitUntil([&] {
        GUITHREADINFO info {};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(thread, &info) && !info.hwndCapture;
    })) << "the canvas kept the mouse after the drag";
    for (int i = 0; i < 2; i++) {
        SetForegroundWindow(window_);
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window_; }, 5000));
        planner::Keys({VK_CONTROL, 'Z'});
        EXPECT_TRUE(StateHolds(" steps " + std::to_string(steps0 + 1 - i) + " "));
    }
    auto restored = CameraStateWhen("distance", [&](double d) { return std::fabs(d - d0) < 1e-4; });
    ASSERT_EQ(restored.count("distance"), 1u);
    EXPECT_NEAR(restored.at("distance")[0], d0, 1e-4);
    EXPECT_NEAR(restored.at("height")[0], h0, 1e-4);
    EXPECT_NEAR(restored.at("target")[0], t0, 1e-4);

    // The clipping planes on from the camera's context menu; a click on the near handle turns
    // that plane on or off, which the status line tells.
    SetForegroundWindow(window_);
    const POINT again = BodyOfOne();
    ASSERT_GE(again.x, 0);
    planner::ClickAt(again, true);
    ASSERT_NE(WaitForPopupMenu(process_.pid, 5000), nullptr) << "no context menu on the camera";
    ASSERT_TRUE(harness::HighlightMenuEntry(window_, "&Clipping planes"));
    planner::Keys({VK_RETURN});
    auto clipping = CameraStateWhen("clipping", [](double on) { return on == 1; });
    ASSERT_EQ(clipping.count("clipping"), 1u);
    ASSERT_EQ(clipping.at("clipping")[0], 1) << "the clipping planes did not come on";
    const POINT nearHandle = HandleAt(clipping, "near");
    ASSERT_GE(nearHandle.x, 0) << "no near handle in the report";
    // The handle's grey square is drawn on the near plane, round where the camera puts the
    // handle (the plane's dashed line crosses it).
    const harness::Capture shown = harness::CaptureWhen(drawing_, [&](const harness::Capture& c) {
        RECT w {};
        GetWindowRect(drawing_, &w);
        int grey = 0;
        for (int dy = -2; dy <= 2; dy++)
            for (int dx = -2; dx <= 2; dx++) {
                const int x = nearHandle.x - w.left + dx, y = nearHandle.y - w.top + dy;
                grey += x >= 0 && y >= 0 && x < c.width && y < c.height &&
                        c.pixels[size_t(y) * c.width + x] == 0xDCDCDC;
            }
        return grey >= 5 * 5 - 5;
    });
    Keep(shown, "clipping-on");
    ASSERT_GT(shown.width, 0);
    {
        RECT w {};
        GetWindowRect(drawing_, &w);
        const int x = nearHandle.x - w.left, y = nearHandle.y - w.top;
        for (auto [dx, dy] : {std::pair {0, -2}, {0, 2}, {-2, 0}, {2, 0}})
            EXPECT_EQ(shown.pixels[size_t(y + dy) * shown.width + x + dx], 0xDCDCDCu)
                << "the near handle is not drawn round " << dx << " " << dy << " of its place\n"
                << harness::ReadTextFile(sandbox_.UserDataDir() + "\\camera-state.txt");
    }
    const POINT square = nearHandle;
    // A new camera's planes are off: the first click turns the near one on, the second off.
    SetForegroundWindow(window_);
    planner::ClickAt(square);
    EXPECT_TRUE(WaitUntil([&] {
        const std::string last = lastStatus();
        return last.find("Near plane 500 mm") != std::string::npos &&
               last.find("Far plane off") != std::string::npos;
    })) << lastStatus();
    Keep(harness::CaptureWindow(window_), "near-plane-on");
    // Apart by more than a double click's time, so that the second is a click of its own.
    Sleep(GetDoubleClickTime() + 200);
    planner::ClickAt(square);
    EXPECT_TRUE(WaitUntil([&] { return lastStatus().find("Near plane off") != std::string::npos; }))
        << lastStatus();
    Keep(harness::CaptureWindow(window_), "near-plane-off");

    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
    const std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

TEST_F(CameraE2E, APastedLinePictureAtHighDetailPrintsAllItsSegmentsAndReopensAsItWas)
{
    // The spooler loaded here first, so that the program finds the tests' queue listed.
    LoadLibraryA("winspool.drv");
    ASSERT_TRUE(WaitForTestPrinter()) << "no default printer: start the tests' queue";
    // The standard planner: its File > Print is the standard print dialog, with the drawn-by line
    // that marks the run's pages (the product's is its quotation dialog).
    {
        std::ofstream config(sandbox_.Dir() + "\\zrdat\\config.dat", std::ios::binary);
        config << kStandardPlannerConfig;
    }
    ASSERT_TRUE(Start({"report", "entries", "camera", "stdmain"}));
    const std::map<std::string, POINT> entries = Entries();
    for (const char* name : {"Olympus_OM1", "Box3D", "Cylinder3D"})
        ASSERT_EQ(entries.count(name), 1u) << "the page does not offer " << name;
    auto at = [this](int x, int y) { return POINT {area_.left + x, area_.top + y}; };
    const POINT box = at(260, 200), camera = at(300, 420);
    Drop(entries, "Box3D", box);
    harness::PostKey(drawing_, VK_ESCAPE);
    // Taken once the program has answered twice: a sent message comes before those posted.
    planner::Answers(window_);
    planner::Answers(window_);
    PlaceCamera(entries, camera, at(300, 200));
    if (HWND preview = VisiblePopup("Camera preview")) {
        PostMessageA(preview, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(preview); });
    }
    // A cylinder beside the box: its round outline gives the picture many segments.
    Drop(entries, "Cylinder3D", at(360, 200));
    harness::PostKey(drawing_, VK_ESCAPE);
    // Taken once the program has answered twice: a sent message comes before those posted.
    planner::Answers(window_);
    planner::Answers(window_);
    EXPECT_TRUE(StateHolds("objects 3 cameras 1 "));
    const int plain = PrintedSegments("printed-plain");
    ASSERT_GE(plain, 0);

    // A hidden-line render of the box pasted from the render window into the plan.
    HWND setup = OpenSetup(camera);
    ASSERT_NE(setup, nullptr) << "no render setup\n" << Log();
    HWND picture = RenderLines(setup);
    ASSERT_NE(picture, nullptr) << "no hidden-line render\n" << Log();
    Keep(harness::CaptureWindow(picture), "lines-rendered");
    ASSERT_TRUE(ChoosePictureEntry(picture, "&Paste into the drawing")) << Log();
    const Paste pasted = PasteWhen([](const Paste& p) { return p.Value("full") > 0; });
    ASSERT_GT(pasted.Value("full"), 0)
        << "no pasted picture\n"
        << harness::ReadTextFile(sandbox_.UserDataDir() + "\\paste-state.txt");
    const char* const levels[] = {"Low", "Medium", "Full"};
    const int detail = int(pasted.Value("detail"));
    ASSERT_TRUE(detail >= 0 && detail <= 2) << detail;
    EXPECT_EQ(pasted.label, std::string("Detail ") + levels[detail]);
    PostMessageA(picture, WM_CLOSE, 0, 0);
    PostMessageA(setup, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(picture) && !IsWindowVisible(setup); });
    EXPECT_TRUE(StateHolds("objects 4 cameras 1 "));
    Keep(harness::CaptureWindow(drawing_), "pasted");
    // Printed as pasted: the full picture is swapped in for the page, whatever the screen shows.
    const int low = PrintedSegments("printed-pasted");
    EXPECT_EQ(low - plain, int(pasted.Value("full")))
        << low << " segments, " << plain << " before the paste, which shows "
        << pasted.Value("shown") << " of its " << pasted.Value("full");

    // Its dialog from a double click on it: High shows the full picture, labelled so.
    POINT middle {LONG(pasted.Value("at")), LONG(pasted.values.at("at").back())};
    ClientToScreen(drawing_, &middle);
    HWND dialog = nullptr;
    for (int attempt = 0; attempt < 3 && !dialog; attempt++) {
        SetForegroundWindow(window_);
        planner::PointTo(middle.x, middle.y);
        harness::MouseClickAt(middle.x, middle.y);
        harness::MouseClickAt(middle.x, middle.y);
        dialog = VisiblePopup("Pasted picture", 10000);
    }
    ASSERT_NE(dialog, nullptr) << "no paste dialog after a double click on the paste\n" << Log();
    HWND high = harness::VisibleWithText(dialog, "Button", "High");
    ASSERT_NE(high, nullptr);
    EXPECT_TRUE(WaitUntil([&] {
        if (SendMessageA(high, BM_GETCHECK, 0, 0) == BST_CHECKED) return true;
        SetForegroundWindow(dialog);
        harness::MouseClickCentre(high);
        return WaitUntil([&] { return SendMessageA(high, BM_GETCHECK, 0, 0) == BST_CHECKED; },
                         2000);
    }));
    Keep(harness::CaptureWindow(dialog), "paste-dialog-high");
    mainwin::PressButton(dialog, "OK");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    const Paste full = PasteWhen([](const Paste& p) { return p.Value("detail") == 2; });
    ASSERT_EQ(full.Value("detail"), 2)
        << harness::ReadTextFile(sandbox_.UserDataDir() + "\\paste-state.txt");
    EXPECT_EQ(full.label, "Detail Full");
    EXPECT_EQ(full.Value("shown"), pasted.Value("full")) << "High does not show the whole picture";
    EXPECT_EQ(full.Value("full"), pasted.Value("full"));
    EXPECT_NEAR(full.Value("width"), pasted.Value("width"), 1e-9);
    Keep(harness::CaptureWindow(drawing_), "paste-full");

    // Printed at High: again all the picture's segments besides what was there before.
    const int printed = PrintedSegments("printed-full");
    EXPECT_EQ(printed - plain, int(full.Value("full")))
        << printed << " segments, " << plain << " before the paste";

    // Saved and opened again: the paste as it was, no camera active.
    const std::string drawing = sandbox_.Dir() + "\\paste.zr";
    SetForegroundWindow(window_);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window_; }, 5000));
    ASSERT_TRUE(mainwin::SaveDrawingAs(process_, drawing));
    ASSERT_TRUE(harness::WaitForText(window_, "paste.zr", 20000));
    EXPECT_EQ(harness::CloseAndWait(process_, window_), 0u);
    for (const char* file : {"\\drawing-state.txt", "\\paste-state.txt"})
        fs::remove(sandbox_.UserDataDir() + file);
    ASSERT_TRUE(Start({"report", "camera", "stdmain", drawing}));
    EXPECT_TRUE(StateHolds("objects 4 cameras 1 active none"));
    const Paste reopened = PasteWhen([](const Paste& p) { return p.Value("full") > 0; });
    EXPECT_EQ(reopened.label, full.label);
    for (const char* value : {"detail", "shown", "full"})
        EXPECT_EQ(reopened.Value(value), full.Value(value)) << value;
    for (const char* value : {"width", "depth"})
        EXPECT_NEAR(reopened.Value(value), full.Value(value), 1e-6) << value;
    Keep(harness::CaptureWindow(drawing_), "paste-reopened");
    EXPECT_EQ(harness::CloseAndWait(process_, window_), 0u);
    const std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

}  // namespace
