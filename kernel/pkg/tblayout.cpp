// The toolbox layout cursor. The cursor and the row height are kept in scaled units.
#include "kernel/pkg/tblayout.h"

namespace {
constexpr double kLeftMargin = 9;
constexpr double kGap = 3;
constexpr double kTitleHeight = 23;
constexpr double kFirstRowOffset = 8;

// Must stay non-zero, since the cursor, row-height and left-margin getters divide by it.
double scale = 1.0;
double unit = 1.0;
double cursorX = 0;
double cursorY = 0;
double rowHeight = 0;
void (*scaleListener)() = nullptr;
}  // namespace

// The zoom of an open toolbox view follows the scale: the drawing window listens.
void SetToolboxScale(double newScale, double newUnit)
{
    // The stored cursor and row height are not converted: a stored 40 reads as 40 at scale 1 but
    // as 20 at scale 2.
    scale = newScale;
    unit = newUnit;
    // Runs after both values are stored, so the listener reads the new ones.
    if (scaleListener) scaleListener();
}

void SetToolboxScaleListener(void (*listener)()) { scaleListener = listener; }

double GetToolboxScale() { return scale; }
double GetToolboxUnit() { return unit; }
void MoveToolboxCursorX(double dx) { cursorX += dx * scale; }
void MoveToolboxCursorY(double dy) { cursorY += dy * scale; }
void SetToolboxCursorX(double x) { cursorX = x * scale; }
void SetToolboxCursorY(double y) { cursorY = y * scale; }
double GetToolboxCursorX() { return cursorX / scale; }
double GetToolboxCursorY() { return cursorY / scale; }
PointValue GetToolboxCursor() { return PointValue {cursorX / scale, cursorY / scale}; }
double GetToolboxLeftMargin() { return kLeftMargin / scale; }
void ClearToolboxRowHeight() { rowHeight = 0; }

void GrowToolboxRow(double h)
{
    // A row is as high as its tallest item; at scale 2, a height of 10 leaves a stored 24 alone.
    if (h * scale > rowHeight) rowHeight = h * scale;
}

void SetToolboxRowHeight(double h) { rowHeight = h * scale; }
double GetToolboxRowHeight() { return rowHeight / scale; }
double GetToolboxGap() { return kGap; }

void AdvanceToolboxCursor(double w, double h)
{
    MoveToolboxCursorX(kGap * scale + w);
    GrowToolboxRow(h);
}

void StartToolboxLayout()
{
    rowHeight = 0;
    SetToolboxCursorY(kTitleHeight + kFirstRowOffset);
    SetToolboxCursorX(kLeftMargin * scale);
}

double NewToolboxRow()
{
    // Must precede the reset below. The division cancels the scaling inside the move: at scale 2 a
    // stored height of 20 gives 6 + 10, moving the stored cursor by 32.
    MoveToolboxCursorY(kGap * scale + rowHeight / scale);
    rowHeight = 0;
    SetToolboxCursorX(kLeftMargin * scale);
    return kGap;
}

void SaveToolboxCursor(PointValue* cursor, double* height)
{
    *cursor = GetToolboxCursor();
    *height = rowHeight / scale;
    // Cleared only after the caller's copy is taken.
    rowHeight = 0;
}

void RestoreToolboxRow(double y, double h)
{
    // At scale 1, y 31 and h 20 start the next row at 54, back at the left margin.
    SetToolboxCursorY(y);
    SetToolboxRowHeight(h);
    NewToolboxRow();
}
