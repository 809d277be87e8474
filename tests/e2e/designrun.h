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
                       const std::vector<std::string>& args = {});
    ~DesignRun() { harness::Kill(process_); }
    DesignRun(const DesignRun&) = delete;
    DesignRun& operator=(const DesignRun&) = delete;

    bool Ready() const { return window_ && canvas_ && status_; }
    HWND Window() const { return window_; }
    HWND Canvas() const { return canvas_; }
    const harness::Process& Process() const { return process_; }
    // The program folder (the texts and the catalogue).
    const std::string& Home() const { return home_; }

    // The window in front with the keyboard: a click on the status bar where it shows, which does
    // nothing else.
    void Focus();
    HWND OpenMenu(char letter);
    bool SaveAs(const std::string& path, char fileMenu = 'F');

private:
    std::string home_;
    harness::Process process_;
    HWND window_ = nullptr, canvas_ = nullptr, status_ = nullptr;
};
