// The hidden-line capture: while a hidden-line render runs every 2D segment the renderer draws is
// kept in a graph of packed line points (one compressed polyline, resolution 8000, a move point
// and a drawn point per segment), so that the render window can paste the drawing into the plan,
// copy it as a metafile, save it as EMF and print it as lines. The captured graph outlives the
// render until the next hidden-line render replaces it.
#pragma once

#include <cstdint>

struct Graph;

void BeginHiddenLineCapture();
void CaptureHiddenLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void EndHiddenLineCapture();
// A deep copy of the captured graph, null before the first capture.
Graph* GetHiddenLines();
// A copy pasted into the current view as a camera paste object.
void PasteHiddenLines();
int32_t GetHiddenLineResolution();
// The render size of a hidden-line drawing of a w x h picture: the longer side at the resolution,
// so that both coordinates stay inside the packed points' 15 bits.
void GetHiddenLineRenderSize(int32_t w, int32_t h, int32_t* renderWidth, int32_t* renderHeight);
void FreeHiddenLines();
