// What the measure files share among themselves.
#pragma once

#include <cmath>
#include <cstdint>

#include "kernel/basic/geom.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"
#include "std/superdraw/spdpriv.h"

struct Attach;
struct Graph;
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
// A measure being drawn follows a press to its point first, as a move there would (its own move
// slot): a quick hand's press, come before the move to its place was taken, measures where it was
// made, snapped onto the point under it.
void FollowMeasurePress(Snapper* measure, PointValue p);
// The point in the measure's own frame.
PointValue ToMeasureFrame(const Snapper* measure, PointValue p);
PointValue FromMeasureFrame(const Snapper* measure, PointValue local);
// The class defaults every line measure shares.
void PutLineMeasureDefaults(SnapperClass* klass);
// An angle brought into [0, 2 pi).
inline double NormMeasureAngle(double a)
{
    return std::fmod(std::fmod(a, kSpdTwoPi) + 4 * kSpdPi, kSpdTwoPi);
}
// The point at distance r from the origin in direction a.
inline PointValue MeasurePolar(double r, double a)
{
    return MakePoint(r * std::cos(a), r * std::sin(a));
}
// A closed band between two radii over the counter-clockwise arc from a to b; a full ring when
// they meet.
void AddArcBand(Graph* graph, double inner, double outer, double a, double b);
// The width and height of another text of the layout's size, as the layout's own text is measured.
void GetMeasureTextBox(const char* text, const MeasureLayout* layout, double* width,
                       double* height);
// The layout's text at its place, turned over when it would read upside down.
void AppendMeasureText(Graph* graph, const MeasureLayout* layout);
