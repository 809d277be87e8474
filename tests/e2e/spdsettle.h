// Waits of the property windows' scenarios on the precise drawing pages: the program done with
// what it was given and its drawing settled, an Apply seen on the drawing, a drop-down list
// opened and closed by the mouse.
#pragma once

#include <windows.h>

#include <string>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/spddialog.h"
#include "tests/e2e/superdraw_page.h"

namespace spdsettle {

// The program done with the input taken, its drawing's picture settled.
inline void Settled(spdpage::PageRun& page)
{
    planner::Answers(page.Run().Window());
    planner::Still(page.Run().Canvas());
}

// The window's button clicked, the drawing changed by it and settled; false when the drawing
// did not change.
inline bool AppliedTo(spdpage::PageRun& page, HWND window, const std::string& button)
{
    const harness::Capture before = harness::CaptureWindow(page.Run().Canvas());
    if (!spddialog::Click(window, button)) return false;
    const bool changed = mainwin::WaitUntil(
        [&] { return harness::CaptureWindow(page.Run().Canvas()).pixels != before.pixels; }, 15000);
    Settled(page);
    return changed;
}

// A drop-down list opened and closed again by two clicks, as the user does it: it keeps the
// focus, and a key then chooses on the closed list.
inline void OpenAndClose(HWND list)
{
    auto dropped = [list] { return SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0) != 0; };
    harness::MouseClickCentre(list);
    mainwin::WaitUntil(dropped);
    harness::MouseClickCentre(list);
    mainwin::WaitUntil([&] { return !dropped(); });
    planner::Answers(list);
}

// The list's choice once it is the item.
inline bool Chosen(HWND list, LRESULT item)
{
    return mainwin::WaitUntil([&] { return SendMessageA(list, CB_GETCURSEL, 0, 0) == item; });
}

}  // namespace spdsettle
