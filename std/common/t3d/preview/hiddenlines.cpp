// The hidden-line capture.
#include "std/common/t3d/preview/hiddenlines.h"

#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/t3d/drivers/renderdrivers.h"
#include "std/common/t3d/camera/paste/class.h"

namespace {

constexpr int32_t kResolution = 8000;
constexpr int32_t kFirstRoom = 4096;

// Owns the line set as well, so gLines is never deleted by itself and is cleared together with
// this pointer.
Graph* gCaptured = nullptr;
Graph* gLines = nullptr;  // the line set inside gCaptured

}  // namespace

// The hook goes in last, once gLines is ready to take segments. A second call drops the earlier
// capture first.
void BeginHiddenLineCapture()
{
    FreeHiddenLines();
    gCaptured = NewGraph();
    gLines = NewGCpline(kFirstRoom, kResolution, &gd::Polygon);
    AppendGraph(gCaptured, gLines);
    PutHiddenLineHook3D(&CaptureHiddenLine);
}

void CaptureHiddenLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (!gLines) return;
    AddGCplinePoint(gLines, x0, y0, 0);
    AddGCplinePoint(gLines, x1, y1, 1);
}

// Only the hook goes; the graph stays for GetHiddenLines.
void EndHiddenLineCapture() { PutHiddenLineHook3D(nullptr); }

Graph* GetHiddenLines() { return gCaptured ? CopyGraph(gCaptured) : nullptr; }

void PasteHiddenLines()
{
    Graph* lines = GetHiddenLines();
    if (!lines) return;
    // Without a paste object nobody has taken the copy, so it is deleted here.
    if (!NewCameraPaste(lines, GetCurView())) DeleteGraph(lines);
}

int32_t GetHiddenLineResolution() { return kResolution; }

// A 600 x 800 picture gives 6000 x 8000, and an empty one the full square. The 64-bit product
// keeps 8000 * w from overflowing for large sizes.
void GetHiddenLineRenderSize(int32_t w, int32_t h, int32_t* renderWidth, int32_t* renderHeight)
{
    if (w <= 0 || h <= 0) {
        *renderWidth = kResolution;
        *renderHeight = kResolution;
    } else if (h > w) {
        *renderWidth = static_cast<int32_t>(static_cast<int64_t>(kResolution) * w / h);
        *renderHeight = kResolution;
    } else {
        *renderWidth = kResolution;
        *renderHeight = static_cast<int32_t>(static_cast<int64_t>(kResolution) * h / w);
    }
}

void FreeHiddenLines()
{
    if (gCaptured) DeleteGraph(gCaptured);
    gCaptured = nullptr;
    gLines = nullptr;
}
