// The superdraw shapes of an exploded imported drawing (see dwgshapes.h).
#include "std/superdraw/dwgshapes.h"

#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "std/common/acad/acadblock.h"
#include "std/common/classkit.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/merge.h"
#include "std/common/stdsyms.h"
#include "std/common/text/rtext.h"
#include "std/common/text/rtextdata.h"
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

Snapper* SpdNewRText(PointValue position, double height, double rotation, const char* text,
                     rgb colour)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "RText"));
    if (!klass || !text || !*text || !(height > 0)) return nullptr;
    Snapper* label = NewSnapper(klass, 12);
    if (!label) return nullptr;
    AutoInsertObjPlain(label, position);
    if (!IsFullyAlive(label)) return nullptr;
    // Its own content in the class's font: the one line, the height and the colour shown.
    if (RTextData* own = CopyRTextData(GetRTextData(label))) {
        own->lines = {text};
        own->height = height;
        own->colour = colour;
        PutStructProp(label, &StdCommonProp::RotatedText, reinterpret_cast<intptr_t>(own));
    }
    PutProp(label, &StdCommonProp::HasFrame, 0);
    PutProp(label, &StdCommonProp::HasArrow, 0);
    FlushGridObj(label);
    SetObjPos(label, position.x, position.y);
    SetObjRot(label, rotation);
    ReshapeObj(label);
    PutInGrid(label);
    RedrawSnapper(label, 0);
    return label;
}

namespace {

// The tools snap onto an imported drawing's lines (its graph offers only those on layers
// switched to snapping).
Graph* DwgBlockFeatureShape(Snapper* obj) { return GetObjGraph(obj); }

}  // namespace

void RegisterSpdDwgShapes()
{
    static const DwgShapeMakers makers = {&SpdNewLine, &SpdNewArc, &SpdNewRText};
    SetDwgShapeMakers(&makers);
    static const ACad3ShapeMakers acad3 = {&SpdNewLine, &SpdNewArc};
    SetACad3ShapeMakers(&acad3);
    if (auto* block = static_cast<SnapperClass*>(GetClass("StdCommon", "DwgBlock")))
        SpdSetSlot(block, kSpdFeatureSnapShape, &DwgBlockFeatureShape);
}
