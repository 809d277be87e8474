// Dravik Design started from its installation (harness::Installed), its flag dialog closed as a
// user who keeps the language does: the window, canvas and menus a scenario works.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/harness/installed.h"

class DesignRun {
public:
    explicit DesignRun(const harness::Installed& installed,
                       const std::vector<std::string>& args = {})
        : home_(installed.Home())
    {
        process_ = installed.Launch(args);
        window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window", 60000) : nullptr;
        if (!window_) return;
        mainwin::WaitUntil([&] { return (canvas_ = DrawingCanvas(window_)) != nullptr; }, 15000);
        status_ = harness::FindChild(window_, "msctls_statusbar32");
        if (!status_) return;
        // The packages load before the main loop takes input: the new drawing's parts of the
        // status bar, answered by that loop, say they are there (a loaded machine takes longer).
        mainwin::WaitUntil(
            [&] {
                harness::Spied shown;
                return harness::Spy(window_, &shown) && shown.status.size() > 1 &&
                       !shown.status[1].empty();
            },
            60000);
        Focus();
    }
    ~DesignRun() { harness::Kill(process_); }
    DesignRun(const DesignRun&) = delete;
    DesignRun& operator=(const DesignRun&) = delete;

    bool Ready() const { return window_ && canvas_ && status_; }
    HWND Window() const { return window_; }
    HWND Canvas() const { return canvas_; }
    const harness::Process& Process() const { return process_; }
    // The program folder (the texts and the catalogue).
    const std::string& Home() const { return home_; }

    // The window in front with the keyboard: a click on the status bar, which does nothing else.
    void Focus()
    {
        SetForegroundWindow(window_);
        RECT r {};
        GetWindowRect(status_, &r);
        harness::MouseClickAt(r.left + 40, (r.top + r.bottom) / 2);
        mainwin::WaitUntil([&] { return GetForegroundWindow() == window_; }, 3000);
        Sleep(200);
    }
    HWND OpenMenu(char letter)
    {
        mainwin::AltLetter(letter);
        return WaitForPopupMenu(process_.pid, 3000);
    }
    bool SaveAs(const std::string& path, char fileMenu = 'F')
    {
        return mainwin::SaveDrawingAs(process_, path, fileMenu);
    }

private:
    std::string home_;
    harness::Process process_;
    HWND window_ = nullptr, canvas_ = nullptr, status_ = nullptr;
};
