// Pen paths of the kitchen geometry.
#include "std/kitchen/geometry/pen.h"

#include "kernel/core/graph/def.h"
#include "kernel/core/symbols.h"

namespace {
// Plays a list of PenSteps into a graph path, one line or arc for each step. The three public
// functions differ only in whether they make the path and in how the steps are stored; Outline
// does the work for them all.
constexpr double kDeg = 3.141592653589793 / 180;

void Outline(Graph* path, double x, double y, const PenStep* steps, size_t n)
{
    GPathMoveToXY(path, x, y);
    for (size_t i = 0; i < n; i++) {
        const PenStep& step = steps[i];
        // The attributes are cleared before each step so that nothing set for the last one carries
        // over.
        ResetGPathAttr();
        if (step.kind == PenStep::kLine) {
            PutGPathAttrStartDir(step.degrees * kDeg);
            PutGPathAttrLength(step.size);
            AddGPathLine(path);
            continue;
        }
        // A plain arc sets no start direction and goes on along the heading the path already has;
        // only kArcFrom names its own.
        if (step.kind == PenStep::kArcFrom) PutGPathAttrStartDir(step.from * kDeg);
        PutGPathAttrSweep(step.degrees * kDeg);
        PutGPathAttrRadius(step.size);
        AddGPathArc(path);
    }
    ResetGPathAttr();
    EndGPath(path, 1);
}
}  // namespace

void PenOutline(Graph* path, double x, double y, std::initializer_list<PenStep> steps)
{
    Outline(path, x, y, steps.begin(), steps.size());
}

Graph* AddPenPath(Graph* graph, double x, double y, double sx, double sy,
                  std::initializer_list<PenStep> steps)
{
    Graph* path = AddGPath(graph, x, y, 1, &gd::None);
    PenOutline(path, sx, sy, steps);
    return path;
}

Graph* AddPenPath(Graph* graph, double x, double y, double sx, double sy,
                  const std::vector<PenStep>& steps)
{
    Graph* path = AddGPath(graph, x, y, 1, &gd::None);
    Outline(path, sx, sy, steps.data(), steps.size());
    return path;
}
