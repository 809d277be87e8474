// The precise drawing page's dialogs worked as their user works them: brought to the front, their
// fields typed into, their buttons and tabs clicked where they show.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"
#include "tests/harness/installed.h"

namespace spddialog {

using mainwin::WaitUntil;

// The dialog in front: under the tests' display the main window may take the front from its
// own popups.
void Front(HWND window);

RECT Rect(HWND w);

// The visible windows of the class in the dialog, top to bottom, then left to right.
std::vector<HWND> Shown(HWND dialog, const char* cls);

HWND Focused(HWND dialog);

// A field's text replaced as the user types it.
void TypeInto(HWND field, const std::string& text);

// The button of the text clicked; false when the dialog shows none.
bool Click(HWND dialog, const std::string& button);

// The tab control's picture above its page: the strip of tabs, without the page's labels (which
// may show a tab's word in the same face and size).
harness::Capture TabStrip(HWND tabs);

// The tab of that label clicked, as the user clicks it: its text found on the tab control's strip
// of tabs, the topmost place. False when it shows nowhere.
bool ChooseTab(HWND tabs, const std::string& label);

}  // namespace spddialog
