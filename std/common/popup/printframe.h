// The print-area frame dialog "PrintOutFrame": the selected frame's printer (chosen through the
// Print Setup dialog) and scale (20, 50, 100 or a free number), applied to the frame, its group,
// the frames of its room or every frame in one undo step, and kept as the preferences of new
// frames; its Print button goes on to the PrintOut dialog. Built in code once and kept; it
// follows the selection while shown.
#pragma once

#include <cstdint>

struct Snapper;

void OpenPrintFrameDialog();
// Fills the dialog from the selected frame: 0 when no frame is selected.
int32_t FillPrintFrameDialog(int32_t rebuild);
// Apply: the chosen printer and the scale to the frames of the chosen area, then the
// preferences of new frames.
void ApplyPrintFrameDialog();
