/*
 * Gathers a shape's three drawing attributes in one read, stamps line attributes on a graph node,
 * and fills the information panel row by row from a table of PanelRow entries. The panel appears
 * only for a shape that has not switched its text off; BeginShapePanel makes that test itself, so
 * callers need not.
 */
#include "std/draw/shapeutil.h"

#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/graph.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "std/draw/draw.h"
#include "std/draw/drawpriv.h"

ZR_SOURCE_NAME("std/draw/shapeutil");

DrawAttrs GetDrawAttrs(const Snapper* obj)
{
    return DrawAttrs {GetDrawLineType(obj), GetDrawLineColor(obj), GetDrawFillColor(obj)};
}

void PutLineAttrs(Graph* node, int32_t lt, int32_t lc)
{
    SetGraphLineType(node, lt);
    SetGraphLineColorIndex(node, lc);
    SetGraphLineWidth(node, 18);
}

int32_t ShowsShapePanel(const Snapper* obj)
{
    return HasProp(obj, &zcs::DontDisplayText) && GetProp(obj, &zcs::DontDisplayText) ? 0 : 1;
}

void BeginShapePanel(Snapper* obj, const char* tabsKey, const PanelRow* rows, int32_t count)
{
    if (!ShowsShapePanel(obj)) return;
    SetDisplayTabs(obj, GetRs(kDrawPkg, tabsKey));
    for (int32_t i = 0; i < count; i++) {
        NewDisplayTextField(obj, rows[i].label, GetRs(kDrawPkg, rows[i].labelKey), 1);
        NewDisplayValueField(obj, rows[i].value, 0);
        // The unit is optional: a row with a null unit gets just its label and value before the
        // line is closed.
        if (rows[i].unit)
            NewDisplayTextField(obj, rows[i].unit, GetRs(kDrawPkg, rows[i].unitKey), 1);
        NewDisplayLine(obj);
    }
}

void FormatShapeDist(char* buffer, double metres) { FormatDist(buffer, 30, metres); }
