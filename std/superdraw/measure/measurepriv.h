// What the measure files share among themselves.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"

struct Attach;
struct MeasureLayout;
struct Snap;
struct SnapperClass;
struct pseq;

inline int32_t MeasureInt(const Snapper* s, EnumSym sym, int32_t absent)
{
    return HasProp(s, sym) ? static_cast<int32_t>(GetProp(s, sym)) : absent;
}
// The separator and "RotateMenuItem" of the line measures' context menu.
void AppendRotateTextItem(pseq* items);
// The handles of a line measure (left, right, text); with a list, its snaps reshaped in order.
Snap* MakeLineMeasureSnaps(Snap* existing, const MeasureLayout* layout);
// The arrow attaches of drawings older than the arrow properties; none at any other time.
Attach* MakeMeasureAttaches(Snapper* owner, const MeasureLayout* layout);
// The pointer offered to the measure's feature snapping; 1 when it snapped.
int32_t MeasureFeatureSnap(Snapper* measure, PointValue reference, PointValue* p);
// The point in the measure's own frame.
PointValue ToMeasureFrame(const Snapper* measure, PointValue p);
PointValue FromMeasureFrame(const Snapper* measure, PointValue local);
// The class defaults every line measure shares.
void PutLineMeasureDefaults(SnapperClass* klass);
