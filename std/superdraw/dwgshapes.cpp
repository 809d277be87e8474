// The superdraw shapes of an exploded imported drawing (see dwgshapes.h).
#include "std/superdraw/dwgshapes.h"

#include "std/common/acad/acadblock.h"

#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/merge.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"

Snapper* SpdNewLine(PointValue start, PointValue end, rgb colour)
{
    if (GetDistance(start, end) < 1e-10) return nullptr;
    Snapper* line = PlaceLine(start, end, nullptr);
    if (!line) return nullptr;
    SpdCallVoid(line, kSpdApplyDefaults);
    SetSpdLineColor(line, colour, 1);
    return line;
}

Snapper* SpdNewArc(PointValue centre, double radius, double start, double end, rgb colour)
{
    Snapper* arc = InsertArcRForImport(centre, radius, start, end, nullptr);
    if (arc) SetSpdLineColor(arc, colour, 1);
    return arc;
}

namespace {

// The tools snap onto an imported drawing's lines (its graph offers only those on layers
// switched to snapping).
Graph* DwgBlockFeatureShape(Snapper* obj) { return GetObjGraph(obj); }

}  // namespace

void RegisterSpdDwgShapes()
{
    static const DwgShapeMakers makers = {&SpdNewLine, &SpdNewArc};
    SetDwgShapeMakers(&makers);
    static const ACad3ShapeMakers acad3 = {&SpdNewLine, &SpdNewArc};
    SetACad3ShapeMakers(&acad3);
    if (auto* block = static_cast<SnapperClass*>(GetClass("StdCommon", "DwgBlock")))
        SpdSetSlot(block, kSpdFeatureSnapShape, &DwgBlockFeatureShape);
}
