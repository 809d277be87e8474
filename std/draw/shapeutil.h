// What the shape files share: the drawing attributes of a shape read at once, the information
// panel's rows, and the status line's text of a shape's sizes.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct Graph;

struct DrawAttrs {
    int32_t lineType;
    int32_t lineColor;
    int32_t fillColor;
};
DrawAttrs GetDrawAttrs(const Snapper* obj);

// A node's attributes as the shapes give them: line type, line colour index and weight 18.
void PutLineAttrs(Graph* node, int32_t lt, int32_t lc);

// One row of an information panel: a bold label, a value field and, for angles, a bold unit.
struct PanelRow {
    const char* label;
    const char* labelKey;
    const char* value;
    const char* unit;
    const char* unitKey;
};
// The panel from its tabs key and rows, unless the shape carries "DontDisplayText".
void BeginShapePanel(Snapper* obj, const char* tabsKey, const PanelRow* rows, int32_t count);
int32_t ShowsShapePanel(const Snapper* obj);
// The length in the current unit (30 characters).
void FormatShapeDist(char* buffer, double metres);
