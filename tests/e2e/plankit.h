// What the page scenarios share: an entry of the toolbox page let go in the plan, where the
// plan changed since a picture of it, and the dialogs' lists and edits by what they show.
#pragma once

#include <windows.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/shipped.h"

namespace plankit {

using mainwin::WaitUntil;

std::string ComboText(HWND combo);

HWND ComboWith(HWND dialog, const std::string& entry);

void Choose(HWND combo, const std::string& entry);

// The entry picked as a user does: the list dropped with a click, scrolled so that the entry is
// shown, and its row clicked. Null when it worked, else what went wrong.
const char* Pick(const harness::Process& process, HWND combo, const char* entry);

// The visible window showing the name on the row of the window (a list, a field), left of it:
// the nearest such; null when none.
HWND NameOnRow(HWND dialog, HWND onRow, const std::string& name);

void Drop(shipped::Run& run, POINT entry, POINT at);

// On the Standard page: a camera placed at the point and aimed at the target by its drag. Its
// preview, null when none opened in the time.
HWND AimCamera(shipped::Run& run, POINT camera, POINT target, DWORD timeoutMs = 10000);

// A box dropped at the target, and a camera aimed at it.
HWND AimCameraAtABox(shipped::Run& run, POINT camera, POINT target);

// The text of a tip of the window's program lying over the rectangle (screen); empty when none.
std::string TipOver(HWND window, const RECT& area);
// How often, looked at every 50 ms for the time, the window's program showed no tip of the text
// on the screen (a tip that flickers or goes shows here).
int TipMissed(HWND window, const std::string& text, DWORD ms);
// A sheet's rows as it shows them (its window text, read across the processes), the header first,
// split at the tabs.
std::vector<std::vector<std::string>> SheetRows(HWND sheet);

// The tip the program shows while the pointer rests on the part of the window's status bar,
// the pointer coming from above it; empty when none comes in the time.
std::string StatusPartTip(HWND window, int part, DWORD timeoutMs = 5000);

// Why the status bar's first part, showing the message longer than the part's own width, cannot
// be read whole; "" when it can: the part takes the bar's free width (the text ends with room to
// spare, the scale's part beside it), and the pointer resting on it shows the message as a tip.
std::string StatusUnreadable(HWND window, const std::string& message);

// The captions (in the toolbox's plain face) of the toolbox page not shown wholly where the toolbox
// lies on the screen (inside its window, its parents' client areas and the screen): the toolbox
// does not scroll, so what the page lays out beyond them cannot be reached. Waits a while for the
// page's entries to paint and for no tip of the program to lie over them.
std::vector<std::string> OutOfReach(HWND toolbox, const std::vector<std::string>& captions,
                                    harness::Capture* last = nullptr);

// The rectangle (screen) of what a drop added to the plan's free part (screen), or an empty one.
RECT Added(HWND canvas, const harness::Capture& before, const RECT& plan);

// The object let go from the page's entry at the point; what the drop added to the plan, the
// pointer clicked away afterwards so that no handle shows.
RECT Place(shipped::Run& run, const std::string& entry, POINT at, POINT away);

// "(left, top) .. (right, bottom)", for a failure's message.
std::string RectText(const RECT& r);

// The tallest part of the canvas that changed between the two pictures, away from the row of
// the point: where the elevation of what was dropped at the point stands (screen).
RECT Elevation(HWND canvas, const harness::Capture& before, const harness::Capture& after,
               POINT at);

// The visible edit on the row of the label.
HWND EditBeside(HWND dialog, const std::string& label);

// A dialog row's use box: the check box on the row of its list, left of it; null when none.
HWND UseBox(HWND dialog, HWND combo);

using shipped::DoubleClickFor;

// The drawing saved under the path (any file there first removed), File > New, and the saved
// file opened again: "" once it shows, else what failed.
std::string SaveAndReopen(shipped::Run& run, const std::filesystem::path& drawing);

}  // namespace plankit
