// What the salesperson's scenarios on the shipped Dravik Design share: walls and entries let go
// on the canvas, the plan sections and the run's elevation found in the canvas's picture, and
// text typed into a dialog's field.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/planner.h"
#include "tests/e2e/shipped.h"

namespace road {

using mainwin::WaitUntil;

// The plan sections' fill on the canvas.
constexpr unsigned kSectionFill = 0xC4C6CC;

// Model metres per canvas pixel at 1:50.
double MetresPerPixel();

// The blocks of the colour on the canvas between the rows (screen), in screen coordinates, left
// to right, each widened to its outline: up to the first white pixel beside it on its middle row
// (a section's gables and outline are darker than its fill).
std::vector<RECT> Blocks(HWND canvas, unsigned colour, LONG top, LONG bottom);

bool Ink(unsigned p);

// The ink in a small upright box around the point (screen): a shelf placed there adds to it.
size_t InkAt(HWND canvas, POINT p);

// The run's elevation as the canvas shows it below the plan: the gables, ladders of upright
// lines the height of the elevation, and the height they span, in screen coordinates.
struct Elevation {
    std::vector<RECT> gables;  // left to right
    LONG top = 0, bottom = 0;
    // The middle of the bay between two gables, at a fraction of the height from the top.
    POINT In(size_t bay, double down) const;
};

// The columns of the area (screen) that hold ink over more than the share of its rows, grouped
// into gables where they lie closer together than a gable is deep (apart pixels; a 60 cm gable's
// back beside a 38 cm one's front needs less).
Elevation FindElevation(HWND canvas, RECT area, int apart = 14);

// The text typed into the dialog's field over what it holds, as a user types it.
inline void TypeInto(HWND dialog, HWND field, const std::string& text)
{
    SetForegroundWindow(dialog);
    RECT r {};
    GetWindowRect(field, &r);
    harness::MouseClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(field, EM_SETSEL, 0, -1);
    harness::PostText(field, text);
    EXPECT_TRUE(WaitUntil([&] { return harness::FieldText(field) == text; }))
        << harness::FieldText(field) << " typed for " << text;
}

// The nearest edit field right of the control on its row.
HWND EditRightOf(HWND dialog, HWND control);

// A wall from the page's entry, dragged from the start to the end.
void DrawWall(POINT entry, POINT from, POINT to);

// An entry taken from the page and let go at the point, the pointer coming from the right;
// Escape then drops the fresh one the cursor keeps.
void Drop(shipped::Run& run, POINT entry, POINT at);

// Company > Quotation information... with the customer's name typed in: the dialog, still open,
// or null (the failure said why).
inline HWND TypeCustomerName(shipped::Run& run, const std::string& name)
{
    if (!run.Menu('C', {"&Quotation information..."})) {
        ADD_FAILURE() << "the Company menu has no Quotation information...";
        return nullptr;
    }
    HWND info = mainwin::WaitForShownPopup(run.Process().pid, "Quotation information");
    if (!info) {
        ADD_FAILURE() << "Company > Quotation information... opened nothing";
        return nullptr;
    }
    HWND field = EditRightOf(info, harness::VisibleWithText(info, nullptr, "Customer address"));
    if (!field) {
        ADD_FAILURE() << "no customer name field";
        return nullptr;
    }
    TypeInto(info, field, name);
    return info;
}

}  // namespace road
