// The steps declared in tests/e2e/spddialog.h, compiled once for all scenarios.
#include "tests/e2e/spddialog.h"

namespace spddialog {

// Only a top-level window can be in the foreground, hence the root. A wait that runs out is not
// reported.
void Front(HWND window)
{
    HWND top = GetAncestor(window, GA_ROOT);
    SetForegroundWindow(top);
    WaitUntil([&] { return GetForegroundWindow() == top; }, 2000);
}

RECT Rect(HWND w)
{
    RECT r {};
    GetWindowRect(w, &r);
    return r;
}

// Sorted in reading order, by top edge and then by left. Tops are compared exactly, so a control
// one pixel lower comes after its whole row.
std::vector<HWND> Shown(HWND dialog, const char* cls)
{
    std::vector<HWND> found = harness::VisibleDescendants(dialog, cls);
    std::sort(found.begin(), found.end(), [](HWND a, HWND b) {
        const RECT ra = Rect(a), rb = Rect(b);
        return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    });
    return found;
}

// GetFocus would see only the calling thread's focus, so the dialog's own thread is asked. Null
// means no focus or a failed query.
HWND Focused(HWND dialog)
{
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) ? info.hwndFocus
                                                                              : nullptr;
}

void TypeInto(HWND field, const std::string& text)
{
    Front(field);
    planner::ClickAt(planner::Centre(Rect(field)));
    // Everything selected, as a double click selects it.
    HWND edit = GetWindow(field, GW_CHILD);
    // A combo box keeps its edit field as a child; a plain field has none and takes the message
    // itself. With all selected, the first key replaces the old text.
    SendMessageA(edit ? edit : field, EM_SETSEL, 0, -1);
    // Digits and capital letters have their ASCII codes as key codes, while '.' and '-' need codes
    // of their own. Text should keep to these and letters, which are sent without Shift.
    for (char c : text)
        planner::Keys(
            {static_cast<WORD>(c == '.'   ? VK_OEM_PERIOD
                               : c == '-' ? VK_OEM_MINUS
                                          : std::toupper(static_cast<unsigned char>(c)))});
    Sleep(200);
}

bool Click(HWND dialog, const std::string& button)
{
    HWND b = harness::VisibleWithText(dialog, "Button", button);
    if (!b) return false;
    SetForegroundWindow(dialog);
    harness::MouseClickCentre(b);
    Sleep(300);
    return true;
}

// Cuts the picture off at the highest window standing inside the tab control: a page starting 22
// pixels below its top leaves a strip 22 high. Text on the page can then not be taken for a tab's
// label.
harness::Capture TabStrip(HWND tabs)
{
    harness::Capture shot = harness::CaptureWindow(tabs);
    const RECT t = Rect(tabs);
    int strip = shot.height;
    // Searched from the root, because a tab's page may be a sibling of the tab control and not its
    // child.
    for (HWND w : harness::VisibleDescendants(GetAncestor(tabs, GA_ROOT), nullptr)) {
        const RECT r = Rect(w);
        // The strip's own scroll arrows stand in it.
        if (w == tabs || harness::ClassName(w) == "msctls_updown32") continue;
        if (r.top > t.top && r.left >= t.left && r.right <= t.right && r.bottom <= t.bottom)
            strip = std::min(strip, int(r.top - t.top));
    }
    if (strip < shot.height) {
        shot.height = strip;
        // Pixels are stored row by row from the top, so shortening the vector drops just the lower
        // rows.
        shot.pixels.resize(size_t(shot.width) * size_t(strip));
    }
    return shot;
}

bool ChooseTab(HWND tabs, const std::string& label)
{
    Front(tabs);
    std::vector<RECT> found;
    // In the system's face, whichever the display has.
    WaitUntil(
        [&] {
            // In front again each time: the tab's picture is read from the screen.
            SetForegroundWindow(GetAncestor(tabs, GA_ROOT));
            const harness::Capture shot = TabStrip(tabs);
            // The first face that matches decides; later ones are skipped once something is found.
            for (const char* face : {"Tahoma", "MS Sans Serif", "Verdana"})
                if (found.empty()) found = harness::FindText(shot, label, false, face);
            return !found.empty();
        },
        30000);
    if (found.empty()) return false;
    const RECT text = *std::min_element(found.begin(), found.end(),
                                        [](const RECT& a, const RECT& b) { return a.top < b.top; });
    // Matches are relative to the picture, which starts at the control's corner, so that corner is
    // added for the click.
    const RECT r = Rect(tabs);
    harness::MouseClickAt(r.left + (text.left + text.right) / 2,
                          r.top + (text.top + text.bottom) / 2);
    Sleep(500);
    return true;
}

}  // namespace spddialog
