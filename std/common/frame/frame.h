// The print-area frame PrintOutFrame: a rectangle of the page's proportions that marks what
// goes on one printed page at scale 1:n. Its size follows from its printer's printable area
// and its scale; it shows the printer, the scale and the page's printable area, has a button
// that centres the printable objects on the page and is never printed itself. Also its stretch
// class, whose corner handle changes the scale.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"

struct Snapper;
struct Graph;

void InitPrintFrameWidthDepthStretchClass();
void InitPrintOutFrame();
int32_t IsPrintOutFrame(const Snapper* obj);

// The frame's position and its size w by h (rotation is not looked at).
void GetPrintFrameRect(RectValue* out, Snapper* frame);
// The union of the members' bound boxes, each rebuilt by its reshape slot first; (0, 0, 0, 0)
// for none.
void GetObjSetBoundBox(RectValue* out, const std::vector<Snapper*>& set);

// The frames of the current drawing window's view, in list order.
std::vector<Snapper*> GetViewPrintFrames();
// Every frame of the view loses its printer; then all are rebuilt and redrawn.
void ClearPrintFramePrinters();
void ReshapePrintFrames();

// The corner stretch: the scale that makes the frame at least width by height.
void SetPrintFrameScaleToFit(Snapper* frame, double width, double height);
// The scale list's entry for the frame's scale ("20", "50", "100" or "..."); then the frame
// dialog, when one registered, is filled again.
void UpdatePrintFrameScaleSetting(Snapper* frame);
void SetPrintFrameDialogRefill(void (*refill)());
// Moves the frame so that the printable objects in its printable area are centred on it.
void CenterPrintFrameAroundObjects(Snapper* frame);
// 1 when the drawing point lies on the centre button, edges included.
int32_t IsOnPrintFrameCenterButton(Snapper* frame, PointValue p);
// The redisplay after a change: off the screen, reshaped, back in the grid and redrawn.
void RedrawPrintFrame(Snapper* frame);

// The shown graph for a frame (null: the class's) of size w by h, and the pick graph: the four
// border bands of width d and the button.
Graph* PrintFrameGraph(Snapper* frame, double w, double h);
Graph* PrintFrameBandGraph(double w, double h, double d);
