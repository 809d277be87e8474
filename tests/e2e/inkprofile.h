// A label's ink as the screen shows it, set against the system's own drawing of the same text:
// the columns that hold dark ink, and the gaps between them. A label drawn a letter at a time at
// the measured advances shows gaps inside its words that the system's drawing does not have.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/harness/harness.h"

namespace inkprofile {

// The columns of the rows given that hold dark ink, '#' or '.', from the first inked column to
// the last ("" when none has ink).
std::string InkProfile(const std::vector<unsigned>& pixels, int width, int height);

// The profile of the label's own rectangle in a picture of the window that holds it.
std::string LabelProfile(const harness::Capture& shot, HWND window, HWND label);

// The text put out whole by the system (the test's own drawing, not the program's) in the face at
// the cell height, as the program's dialogs ask for their font.
std::string SystemProfile(const std::string& text, const char* face, int cell);

// The system's drawing of the text that is the profile shown, in one of the dialogs' faces at
// some cell height; else the nearest in width, with same false ("" when the system drew none).
std::string NearestSystemProfile(const std::string& text, const std::string& shown, bool* same);

// The widest run of blank columns inside the first word of the profile: the word ends at the
// first run as wide as the widest run of all (the space after it).
int WidestGapInFirstWord(const std::string& profile);

}  // namespace inkprofile
