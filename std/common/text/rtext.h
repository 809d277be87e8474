// The RText class: a label of one or more lines of plain text in one font, height and colour,
// optionally framed, whose text block sits at an offset from the label's origin; tied to another
// object at the origin, a leader (dashed or with an arrowhead) runs from the origin to the nearest
// point of the text's frame. A new label opens its dialog with the focus in the text.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct RTextData;

void InitRTextClass();
int32_t IsRTextObject(const Snapper* obj);
// The label's content: its own, else its class's.
RTextData* GetRTextData(const Snapper* obj);

// The block of the lines at p with its margin (the frame rectangle), in the label's coordinates.
RectValue MeasureRTextLines(const RTextData* data, PointValue p, double rotation);
RectValue MeasureRText(const Snapper* obj);
// The point of the frame rectangle nearest to the origin: its corners and side middles.
PointValue RTextLeaderPointOf(RectValue frame);
PointValue RTextLeaderPoint(const Snapper* obj);
// A label's turn that reads upright: one whose text would run leftwards (or straight down the
// page) is turned half round, in [0, 2 pi). Drawing y runs down the page.
double UprightRTextTurn(double rotation);
// Stores the text block's position and moves the text there.
void PutRTextPos(Snapper* obj, PointValue p);

// The RText dialog.
void OpenRTextDialog();
void OpenRTextDialogFocused();
void RefreshRTextDialog(Snapper* obj);
void RTextDialogDeselected();
