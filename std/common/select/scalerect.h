// The zoom window (the ScaleRect tool of the drawing window: press, drag a rectangle, the view
// zooms to it and the tool re-arms) and the zoom history behind "zoom back". Also the pieces its
// twin, the rubber band, shares: the rectangle's graph, the drag and the self-removal.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Graph;
struct Snapper;

// The zoom-window tool in the current drawing window.
void StartScaleRect();
// Remembers the visible model rectangle before a zoom; a burst of steps within 200 ms leaves
// one entry. ZoomBack returns to the newest one.
void PushZoomHistory();
void ZoomBack();
int32_t CountZoomHistory();
RectValue GetZoomHistoryRect(int32_t index);  // oldest first
// Keeps the 10 newest entries (the tool does it when its rectangle enters the window).
void TrimZoomHistory();
void FreeZoomHistory();

// A rectangle from (0, 0) of the size, line colour index 6 (light blue), the line type.
Graph* NewScaleRectGraph(double width, double depth, int32_t lineType);
// Its pick area: the plain rectangle.
Graph* NewToolRectPickGraph(double width, double depth);
// The tool's rectangle drawn at its size (width, depth props): dashed while it is stretched.
void ReshapeToolRect(Snapper* rect, int32_t stretching);
// The stretched rectangle's far corner follows the pointer.
void StretchToolRect(Snapper* rect, PointValue p, int32_t stretching);
// The size the rectangle enters the window with: 6.5 mm across on the device, the width over
// the aspect deep.
void SetToolRectStartSize(Snapper* rect, double aspect);
void SetScaleRectDefaultSize(Snapper* rect);
// The rectangle's extent (width, depth) on the output device, in metres: the larger magnitude.
double GetRectDeviceExtent(Snapper* rect, double width, double depth);
// The stretched rectangle's extent made positive: a negative width moves x left by it.
RectValue MakePositiveRect(PointValue corner, double width, double depth);
// Shared slots of the tool cursors: BasicClass's drag, and handing the cursor to deferred
// deletion.
void ScaleRectDrag(Snapper* rect, PointValue p);
void RemoveToolCursor(Snapper* rect);

void InitScaleRectClass();
