// The full edition's render as its user makes one: the render setup's style chosen, Render
// pressed, the picture's window once the render has ended.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "tests/e2e/printing.h"
#include "tests/e2e/shipped.h"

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
    // The render ends with the main window taking input again.
    if (!WaitUntil([&] { return IsWindowEnabled(run.Window()) != FALSE; }, 300000))
        return *why = "the render did not end", nullptr;
    return picture;
}

// The render setup's picture in the mode saved from its picture's menu to the file, the picture
// closed: whether it was written.
inline bool SavePhoto(shipped::Run& run, HWND setup, const std::string& mode,
                      const std::filesystem::path& file)
{
    std::string why;
    HWND picture = Render(run, setup, mode, &why);
    EXPECT_NE(picture, nullptr) << "no " << mode << " render: " << why;
    HWND canvas = picture ? harness::FindChild(picture, "zr-render") : nullptr;
    if (!canvas) return false;
    WaitUntil([&] { return harness::CaptureWindow(canvas).DistinctColours() > 8; }, 60000);
    std::filesystem::remove(file);
    EXPECT_TRUE(ChooseUngreyedEntry(run.Process().pid, picture, 'P', "&Save as...", 120000));
    SaveInDialog(run.Process().pid, harness::ToWinPath(file.string()));
    const bool saved = WaitForWrittenFile(file);
    EXPECT_TRUE(saved) << "the render " << file << " not saved";
    PostMessageA(picture, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(picture); });
    return saved;
}

}  // namespace shipped
