// The superdraw shapes an imported drawing is exploded into: a line or an arc in the plan,
// or a label, coloured as the entity showed, entered as dropped objects.
#pragma once

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Snapper;

// Null for a line shorter than 1e-10, an arc that is no valid arc.
Snapper* SpdNewLine(PointValue start, PointValue end, rgb colour);
Snapper* SpdNewArc(PointValue centre, double radius, double start, double end, rgb colour);
// A label ("RText") of the one line, without frame or arrow; null for an empty text.
Snapper* SpdNewRText(PointValue position, double height, double rotation, const char* text,
                     rgb colour);
// Hands the makers to the imported drawings' explode.
void RegisterSpdDwgShapes();
