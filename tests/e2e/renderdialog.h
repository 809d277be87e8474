// The full edition's render as its user makes one: a camera aimed in the plan, its render
// setup opened on its body, the setup's style chosen, Render pressed, the picture's window once
// the render has ended; and the world written by the VRML export.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/printing.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"

namespace shipped {

// The program's visible popup whose title starts with the text, or null after the time.
inline HWND VisiblePopup(shipped::Run& run, const std::string& title, DWORD timeoutMs = 20000)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w && !found;
                 w = FindWindowExA(nullptr, w, "zr-popup", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (owner == run.Process().pid && IsWindowVisible(w) &&
                    harness::WindowText(w).rfind(title, 0) == 0)
                    found = w;
            }
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// The mode chosen in the render setup (clicked until it shows checked) and rendered: the
// render window once the render has ended, or null with the reason.
inline HWND Render(shipped::Run& run, HWND setup, const std::string& mode, std::string* why)
{
    HWND button = harness::VisibleWithText(setup, "Button", mode);
    if (!button) return *why = "no choice " + mode + " in the render setup", nullptr;
    const bool ticked = WaitUntil(
        [&] {
            if (SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED) return true;
            SetWindowPos(setup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetForegroundWindow(setup);
            harness::MouseClickCentre(button);
            return WaitUntil([&] { return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED; },
                             2000);
        },
        30000);
    if (!ticked) return *why = "the choice " + mode + " is not taken", nullptr;
    // The last render's window closed first: the new render's is then its own.
    if (HWND old = VisiblePopup(run, "Picture", 0)) {
        PostMessageA(old, WM_CLOSE, 0, 0);
        if (!WaitUntil([&] { return !IsWindowVisible(old); }))
            return *why = "the last render's window stayed", nullptr;
    }
    // Pressed until a render shows: a press the program has not yet taken is given again.
    HWND picture = nullptr;
    for (int attempt = 0; attempt < 3 && !picture; ++attempt) {
        SetWindowPos(setup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(setup);
        PressButton(setup, "Render");
        picture = VisiblePopup(run, "Picture", 30000);
    }
    if (!picture) return *why = "no render window after Render", nullptr;
    // The render's window shows before the render starts, while the main window still takes
    // input: the program answers once the press's work is over or the render runs.
    if (!planner::Answers(run.Window(), 300000))
        return *why = "the program does not answer", nullptr;
    // The render ends with the main window taking input again.
    if (!WaitUntil([&] { return IsWindowEnabled(run.Window()) != FALSE; }, 300000))
        return *why = "the render did not end", nullptr;
    return picture;
}

// The distance to the target (metres) that the status line shows while a camera is aimed, or a
// negative number when it shows none; the status line's part kept in shown.
inline double ShownTargetDistance(shipped::Run& run, std::string* shown)
{
    *shown = planner::StatusPartStartingWith(run.Window(), run.Process().pid, "Camera");
    const std::string label = "Distance to target ";
    const size_t at = shown->find(label);
    if (at == std::string::npos) return -1;
    std::string number;
    size_t i = at + label.size();
    for (; i < shown->size() &&
           (std::isdigit((unsigned char)(*shown)[i]) || (*shown)[i] == '.' || (*shown)[i] == ',');
         i++)
        if ((*shown)[i] != ',') number += (*shown)[i];
    while (i < shown->size() && (*shown)[i] == ' ') i++;
    const std::string unit = shown->substr(i, 2);
    if (number.empty()) return -1;
    const double value = std::strtod(number.c_str(), nullptr);
    return unit == "mm" ? value / 1000 : unit == "cm" ? value / 100 : value;
}

// A camera being placed (its entry taken) pressed at the point and dragged to the target
// (screen points), let go only once the status line shows it aimed there: with the scale
// (metres a pixel) the distance shown is the drag's, without it the distance holds over two
// moves onto the target. Under Wine the display answers each move with an echo at the
// pointer's previous place, and a busy program may take the echo of the drag's last step but
// one after the last: a camera let go then stops short. False when it is not seen aimed, with
// the status line's part in shown.
inline bool DragCameraAimed(shipped::Run& run, POINT camera, POINT target, std::string* shown,
                            double metresPerPixel = 0)
{
    planner::PressForDrag(camera);
    const int steps = 12;
    std::vector<POINT> way {camera};
    for (int i = 1; i <= steps; i++) {
        way.push_back(POINT {camera.x + (target.x - camera.x) * i / steps,
                             camera.y + (target.y - camera.y) * i / steps});
        planner::PointTo(way.back().x, way.back().y);
    }
    const double pixels = std::hypot(target.x - camera.x, target.y - camera.y);
    // The pixel before the target on the drag's line: a camera aimed there by an echo turns as
    // one aimed at the target (a pixel beside it would turn it).
    const POINT before = pixels > 0
                             ? POINT {LONG(std::lround(target.x - (target.x - camera.x) / pixels)),
                                      LONG(std::lround(target.y - (target.y - camera.y) / pixels))}
                             : POINT {target.x + 1, target.y};
    way.push_back(before);
    const double metres = pixels * metresPerPixel;
    // The last reading taken after the pointer was put at the target again, else negative.
    double last = -1;
    bool moved = false;
    const bool aimed = WaitUntil(
        [&] {
            const double d = ShownTargetDistance(run, shown);
            if (metresPerPixel > 0 && std::abs(d - metres) < 0.4 * metres / steps) return true;
            // Within a pixel and a half of the last such reading, a step of the drag being a
            // twelfth of it.
            if (metresPerPixel <= 0 && d > 0 && last > 0 &&
                std::abs(d - last) <= d * std::max(0.02, 1.5 / pixels))
                return true;
            if (d > 0 && (metresPerPixel > 0 || last > 0))
                std::printf("camera shown %.3f m from its target (%.3f m %s), pointed again\n", d,
                            metresPerPixel > 0 ? metres : last,
                            metresPerPixel > 0 ? "wanted" : "before");
            last = moved ? d : -1;
            moved = true;
            // Put at the target once more by way of the pixel before it, since a move to where
            // the pointer already is sends nothing; the reading then follows the program's answer.
            planner::PointTo(before.x, before.y);
            planner::PointTo(target.x, target.y);
            planner::Answers(run.Window());
            return false;
        },
        20000);
    if (!aimed && metresPerPixel > 0)
        *shown = "aimed " + std::to_string(metres) + " m ahead, the status line shows " + *shown;
    // The distance shown cannot tell the pixel it is pointed again by from the target itself:
    // let go once the target is the last place the program was given.
    planner::EndedAt(target, way);
    harness::SendMouseAt(target.x, target.y, MOUSEEVENTF_LEFTUP);
    planner::WaitForRelease(target);
    Sleep(300);
    return aimed;
}

// A camera taken from the page's entry, let go at the point and aimed at the target by a drag
// (screen points); the preview it opens closed again.
inline void AimCamera(shipped::Run& run, POINT entry, POINT camera, POINT target)
{
    run.Focus();
    planner::ClickAt(entry);
    planner::PointTo(camera.x - 20, camera.y - 20);
    std::string shown;
    EXPECT_TRUE(DragCameraAimed(run, camera, target, &shown))
        << "the camera is not seen aimed at its target: the status line shows " << shown;
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    Sleep(300);
    if (HWND preview = VisiblePopup(run, "Camera preview", 5000)) {
        PostMessageA(preview, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(preview); });
    }
}

// The popup of the title that a double click at the point (screen) opens, after a click in the
// plan's corner; tried again while it does not show, null after three tries.
inline HWND DoubleClickFor(shipped::Run& run, POINT at, const std::string& title,
                           DWORD waitMs = 8000)
{
    const RECT plan = run.Plan();
    HWND popup = nullptr;
    for (int attempt = 0; attempt < 3 && !popup; attempt++) {
        run.Focus();
        planner::ClickAt(POINT {plan.right - 10, plan.bottom - 10});
        planner::PointTo(at.x, at.y);
        harness::MouseClickAt(at.x, at.y);
        harness::MouseClickAt(at.x, at.y);
        popup = VisiblePopup(run, title, waitMs);
    }
    return popup;
}

// The render setup of a double click on the body of the camera standing at the point and aimed
// at the target, behind its lens, or null.
inline HWND OpenRenderSetup(shipped::Run& run, POINT camera, POINT target)
{
    const double dx = camera.x - target.x, dy = camera.y - target.y, d = std::hypot(dx, dy);
    return DoubleClickFor(run,
                          POINT {camera.x + LONG(std::lround(50 * dx / d)),
                                 camera.y + LONG(std::lround(50 * dy / d))},
                          "Render setup", 10000);
}

// File > Export > VRML... writing the world into the file chosen with Browse... (the dialog's
// picture kept where asked): true once the file is written, else false with the failure added.
inline bool ExportVrml(shipped::Run& run, const std::filesystem::path& world,
                       const std::filesystem::path& shot = {})
{
    auto failed = [](const std::string& why) {
        ADD_FAILURE() << why;
        return false;
    };
    std::filesystem::remove(world);
    if (!run.Menu('F', {"&Export", "&VRML..."})) return failed("no File > Export > VRML...");
    HWND vrml = VisiblePopup(run, "VRML export", 8000);
    if (!vrml) return failed("File > Export > VRML... opened no VRML export");
    const std::vector<HWND> fields = harness::VisibleDescendants(vrml, "Edit");
    if (fields.size() != 1u) return failed("the VRML export shows no field for its file");
    SetForegroundWindow(vrml);
    PressButton(vrml, "Browse...");
    SaveInDialog(run.Process().pid, harness::ToWinPath(world.string()));
    EXPECT_TRUE(WaitUntil([&] { return !harness::FieldText(fields[0]).empty(); }))
        << "the chosen file is not in the field";
    if (!shot.empty()) Run::Keep(vrml, shot);
    if (!CloseWith(vrml, "Export")) return failed("the VRML export stayed open");
    if (!WaitForWrittenFile(world)) return failed("no VRML world written");
    return true;
}

// The render setup's camera and target heights typed as a user types them (the number in the
// unit each field shows, taken with Tab): true once both fields show the lengths.
inline bool SetCameraHeights(HWND setup, double camera, double target)
{
    auto below = [&](const char* label) -> HWND {
        HWND text = harness::VisibleWithText(setup, "Static", label);
        if (!text) return nullptr;
        RECT l {};
        GetWindowRect(text, &l);
        for (HWND edit : harness::VisibleDescendants(setup, "Edit")) {
            RECT e {};
            GetWindowRect(edit, &e);
            if (std::abs(e.left - l.left) <= 10 && e.top >= l.bottom - 2 && e.top <= l.bottom + 30)
                return edit;
        }
        return nullptr;
    };
    auto factor = [](const std::string& shown) {
        return shown.find("mm") != std::string::npos   ? 1000.0
               : shown.find("cm") != std::string::npos ? 100.0
                                                       : 1.0;
    };
    bool shown = true;
    for (const auto& [label, metres] :
         {std::pair {"Camera height", camera}, {"Target height", target}}) {
        HWND edit = below(label);
        if (!edit) return false;
        const double f = factor(harness::FieldText(edit));
        char text[40];
        std::snprintf(text, sizeof text, "%g", metres * f);
        PostMessageA(edit, EM_SETSEL, 0, -1);
        harness::PostText(edit, text);
        WaitUntil([&] { return harness::FieldText(edit) == text; }, 3000);
        PostMessageA(edit, WM_CHAR, '\t', 0);
        Sleep(300);
        const std::string now = harness::FieldText(edit);
        const size_t digit = now.find_first_of("0123456789");
        shown = shown && digit != std::string::npos &&
                std::abs(std::strtod(now.c_str() + digit, nullptr) / factor(now) - metres) < 1e-6;
    }
    return shown;
}

// A picture window's picture, once it shows, saved into the file from its menu, the window
// closed: the file, or an empty path.
inline std::filesystem::path SavePicture(shipped::Run& run, HWND picture,
                                         const std::filesystem::path& file)
{
    HWND canvas = picture ? harness::FindChild(picture, "zr-render") : nullptr;
    EXPECT_NE(canvas, nullptr) << "the picture window has no picture; shown: "
                               << harness::Seen(run.Process().pid);
    if (!canvas) return {};
    WaitUntil([&] { return harness::CaptureWindow(canvas).DistinctColours() > 8; }, 60000);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    EXPECT_TRUE(
        mainwin::ChooseUngreyedEntry(run.Process().pid, picture, 'P', "&Save as...", 120000));
    mainwin::SaveInDialog(run.Process().pid, harness::ToWinPath(file.string()));
    const bool saved = mainwin::WaitForWrittenFile(file);
    if (!saved) {
        shipped::Run::Keep(picture, file.parent_path() / (file.stem().string() + "-unsaved.bmp"));
        ADD_FAILURE() << "the picture was not saved as " << file.string()
                      << "; shown: " << harness::Seen(run.Process().pid);
    }
    PostMessageA(picture, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(picture); });
    return saved ? file : std::filesystem::path();
}

// The render setup's tab (0 Camera ... 3 Picture) chosen as the keyboard chooses it, with the
// arrow keys from the tab shown: true once it is shown.
inline bool ShowSetupTab(HWND setup, int tab)
{
    HWND tabs = harness::FindChild(setup, "SysTabControl32");
    if (!tabs) return false;
    for (int step = 0; step < 8; step++) {
        const int shown = int(SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
        if (shown == tab) return true;
        harness::PostKey(tabs, shown < tab ? VK_RIGHT : VK_LEFT);
        WaitUntil([&] { return int(SendMessageA(tabs, TCM_GETCURSEL, 0, 0)) != shown; }, 3000);
    }
    return int(SendMessageA(tabs, TCM_GETCURSEL, 0, 0)) == tab;
}

// The Picture tab's paper set to A6, a quarter of the default A4's pixels, for a photo read for
// what it shows rather than for its geometry: it renders in a quarter of the time. The Camera
// tab shown again. True once the list shows A6.
inline bool ChooseSmallPaper(HWND setup)
{
    if (!ShowSetupTab(setup, 3)) return false;
    HWND paper = nullptr;
    WaitUntil(
        [&] {
            for (HWND combo : harness::VisibleDescendants(setup, "ComboBox"))
                if (SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("A6")) != CB_ERR)
                    paper = combo;
            return paper != nullptr;
        },
        5000);
    if (!paper) return false;
    const LRESULT a6 = SendMessageA(paper, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("A6"));
    // Chosen as its dropped list chooses: the selection, then the list's report to the box.
    SendMessageA(paper, CB_SETCURSEL, WPARAM(a6), 0);
    SendMessageA(paper, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), 0);
    const bool chosen =
        WaitUntil([&] { return SendMessageA(paper, CB_GETCURSEL, 0, 0) == a6; }, 3000);
    return ShowSetupTab(setup, 0) && chosen;
}

// The render setup's photo saved into the file from its picture's menu, the picture closed: the
// file, or an empty path.
inline std::filesystem::path SavePhoto(shipped::Run& run, HWND setup,
                                       const std::filesystem::path& file)
{
    std::string why;
    HWND picture = Render(run, setup, "Photo", &why);
    EXPECT_NE(picture, nullptr) << "no photo render: " << why;
    return picture ? SavePicture(run, picture, file) : std::filesystem::path();
}

// The render setup's photo on A6 paper (ChooseSmallPaper) saved into the file: the file, or an
// empty path.
inline std::filesystem::path SaveSmallPhoto(shipped::Run& run, HWND setup,
                                            const std::filesystem::path& file)
{
    EXPECT_TRUE(ChooseSmallPaper(setup)) << "the render setup's paper stays at its size";
    const std::filesystem::path saved = SavePhoto(run, setup, file);
    // A6 at the default 100 dpi: 582 by 413 pixels (A4: 1169 by 826).
    if (!saved.empty()) {
        std::FILE* f = _wfopen(saved.wstring().c_str(), L"rb");
        unsigned char head[26] = {};
        const bool read = f && std::fread(head, 1, sizeof head, f) == sizeof head;
        if (f) std::fclose(f);
        const long width = read ? long(head[18] | head[19] << 8 | head[20] << 16) : 0;
        EXPECT_TRUE(read && head[0] == 'B' && head[1] == 'M' && width > 500 && width < 700)
            << saved.string() << " is not an A6 picture: " << width << " pixels wide";
    }
    return saved;
}

// The strip's Quick picture taken and saved into the file: the file, or an empty path (the
// failure says what was on screen).
inline std::filesystem::path QuickPicture(shipped::Run& run, const std::filesystem::path& file)
{
    POINT button {-1, -1};
    for (int pass = 0; button.x < 0 && pass < 3; ++pass) {
        run.Focus();
        button = StripButton(run, "Quick picture");
    }
    if (button.x < 0) {
        ADD_FAILURE() << "no strip button Quick picture; shown: "
                      << harness::Seen(run.Process().pid);
        return {};
    }
    harness::MouseClickAt(button.x, button.y);
    const HWND picture = VisiblePopup(run, "Picture", 120000);
    if (!picture) {
        shipped::Run::Keep(run.Window(), file.parent_path() / (file.stem().string() + "-none.bmp"));
        ADD_FAILURE() << "Quick picture showed no picture; shown: "
                      << harness::Seen(run.Process().pid);
        return {};
    }
    WaitUntil([&] { return IsWindowEnabled(run.Window()) != FALSE; }, 120000);
    return SavePicture(run, picture, file);
}

}  // namespace shipped
