// The steps declared in tests/e2e/designrun.h, compiled once for all scenarios.
#include "tests/e2e/designrun.h"

DesignRun::DesignRun(const harness::Installed& installed, const std::vector<std::string>& args)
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

void DesignRun::Focus()
{
    SetForegroundWindow(window_);
    harness::MouseClickWhereShown(status_);
    mainwin::WaitUntil([&] { return GetForegroundWindow() == window_; }, 3000);
    Sleep(200);
}

HWND DesignRun::OpenMenu(char letter)
{
    mainwin::AltLetter(letter);
    return WaitForPopupMenu(process_.pid, 3000);
}

bool DesignRun::SaveAs(const std::string& path, char fileMenu)
{
    return mainwin::SaveDrawingAs(process_, path, fileMenu);
}
