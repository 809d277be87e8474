// The segment merger of a superdraw explode (see merge.h).
#include "std/common/dwg/merge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kTol = SegmentMerger::kTolerance;

// Ends that miss each other by less than the tolerance count as meeting, so segments that only
// touch pass the overlap tests.
bool AtMost(double x, double y) { return x < y || std::fabs(x - y) < kTol; }

// Bits above the low 27 are ignored: values that differ only there are one colour.
bool SameColour(rgb a, rgb b) { return (a & 0x07FFFFFFu) == (b & 0x07FFFFFFu); }

// A mode out of range falls back to 0, the strictest: 0 drops a segment covered by one of its
// colour, 1 also joins overlapping ones of one colour, 2 joins whatever the colours and paints the
// result black.
int32_t ValidMode(int32_t mode) { return mode >= 0 && mode <= 2 ? mode : 0; }

bool IsVertical(const MergeLine& l) { return std::fabs(l.dx) < kTol; }

// The line's extent along the axis it is measured by, lower end first.
void Range(const MergeLine& l, bool vertical, double* low, double* high)
{
    const double a = vertical ? l.start.y : l.start.x, b = vertical ? l.end.y : l.end.x;
    *low = std::min(a, b);
    *high = std::max(a, b);
}

MergeLine MakeLine(PointValue start, PointValue end, rgb colour)
{
    // dx and dy are stored with the ends, so a line whose ends change has to be rebuilt here.
    return MergeLine {colour, start, end, end.x - start.x, end.y - start.y};
}

// From the lower of the lower ends to the higher of the upper ends, in A's colour.
MergeLine LineUnion(const MergeLine& a, const MergeLine& b, bool vertical)
{
    const PointValue ends[4] = {a.start, a.end, b.start, b.end};
    auto along = [vertical](PointValue p) { return vertical ? p.y : p.x; };
    PointValue low = ends[0], high = ends[0];
    for (const PointValue& p : ends) {
        if (along(p) < along(low)) low = p;
        if (along(p) > along(high)) high = p;
    }
    return MakeLine(low, high, a.colour);
}

// True means a now stands for both and the caller must drop b; on false a is unchanged. Both must
// come from one key group, since only their extents along one axis are compared. With a from 0 to
// 4 and b from 3 to 6 in one colour, mode 1 gives 0 to 6 and mode 0 keeps both.
bool MergeLines(MergeLine* a, const MergeLine& b, int32_t mode)
{
    const bool vertical = IsVertical(*a);
    double p, r, q, s;
    Range(*a, vertical, &p, &r);
    Range(b, vertical, &q, &s);
    const bool same = SameColour(a->colour, b.colour);
    const rgb black = MakeRgb(0, 0, 0);
    if (AtMost(p, q) && AtMost(s, r)) {
        if (mode == 2) {
            a->colour = black;
            return true;
        }
        // a already covers b, so nothing changes; in another colour b has to stay as a line of its
        // own.
        return same;
    }
    if (AtMost(q, p) && AtMost(r, s)) {
        if (mode != 2 && !same) return false;
        *a = MakeLine(b.start, b.end, mode == 2 ? black : b.colour);
        return true;
    }
    if ((AtMost(q, p) && AtMost(p, s)) || (AtMost(q, r) && AtMost(r, s))) {
        if (mode == 0 || (mode == 1 && !same)) return false;
        *a = LineUnion(*a, b, vertical);
        if (mode == 2) a->colour = black;
        return true;
    }
    return false;
}

bool OnArc(double angle, const MergeArc& arc)
{
    return IsAngleInArcTol(angle, arc.start, arc.end, kTol) != 0;
}

// Both ends of b on a and its middle too: the two halves of a circle have their ends on each
// other, and neither lies inside the other.
bool Inside(const MergeArc& b, const MergeArc& a)
{
    // The mean is the middle only while end is not below start: 350 to 370 degrees gives 360.
    return OnArc(b.start, a) && OnArc(b.end, a) && OnArc((b.start + b.end) / 2, a);
}

// Same contract as MergeLines; the group's key has matched centre and radius, so only angles are
// tested.
bool MergeArcs(MergeArc* a, const MergeArc& b, int32_t mode)
{
    const bool same = SameColour(a->colour, b.colour);
    const rgb black = MakeRgb(0, 0, 0);
    if (Inside(b, *a)) {
        if (mode == 2) {
            a->colour = black;
            return true;
        }
        return same;
    }
    if (Inside(*a, b)) {
        if (mode != 2 && !same) return false;
        *a = b;
        if (mode == 2) a->colour = black;
        return true;
    }
    // Neither arc holds the other here, so an overlap must put an end of a on b.
    if (!OnArc(a->start, b) && !OnArc(a->end, b)) return false;
    if (mode == 0 || (mode == 1 && !same)) return false;
    // Pieces that would close round into a full turn stay apart: an arc of 2 pi has no ends.
    if (std::max(a->end, b.end) - std::min(a->start, b.start) >= 2 * 3.14159265358979323846 - kTol)
        return false;
    // Plain minimum and maximum are enough: arcs meeting only across a whole turn, such as 0 to 90
    // and 330 to 380 degrees, span 380 and were turned away above.
    a->start = std::min(a->start, b.start);
    a->end = std::max(a->end, b.end);
    if (mode == 2) a->colour = black;
    return true;
}

// Each segment in turn takes in every later one it merges with, and tries the rest again while
// it grows.
template <class T, class Merge> void MergeGroup(std::vector<T>* group, int32_t mode, Merge merge)
{
    size_t i = 0;
    // Written as i + 1 because size() - 1 would wrap round on an empty group.
    while (i + 1 < group->size()) {
        // For 0 to 1, 2 to 3 and 1 to 2 in mode 1, the first pass skips the second and grows to 0
        // to 2; the next pass then takes it, giving 0 to 3.
        bool merged = false;
        for (size_t j = i + 1; j < group->size();) {
            if (merge(&(*group)[i], (*group)[j], mode)) {
                group->erase(group->begin() + std::ptrdiff_t(j));
                merged = true;
            } else {
                ++j;
            }
        }
        if (!merged) ++i;
    }
}

}  // namespace

// Puts both modes back to 1, so SetMode has to come after it.
void SegmentMerger::Begin()
{
    lines.clear();
    arcs.clear();
    SetMode(kLines, 1);
    SetMode(kArcs, 1);
}

void SegmentMerger::SetMode(int32_t map, int32_t mode)
{
    (map == kArcs ? arcMode : lineMode) = ValidMode(mode);
}

// Segments of one infinite line share a key whichever way they run; the rounding groups nearly
// collinear ones too. An empty key marks a segment too short to have a direction.
std::string SegmentMerger::LineKey(const MergeLine& l)
{
    if (std::fabs(l.dx) < kTol && std::fabs(l.dy) < kTol) return "";
    double a = 0, c = 0;
    int b = 1;
    if (std::fabs(l.dy) < kTol) {
        c = l.start.y;
    } else if (std::fabs(l.dx) < kTol) {
        a = 1;
        b = 0;
        c = l.start.x;
    } else {
        // From (0,1) to (2,5), a is -2 and c is 1; reversed, both come out the same.
        a = -l.dy / l.dx;
        c = a * l.start.x + l.start.y;
    }
    char key[160];
    std::snprintf(key, sizeof key, "%.5f x + %d y = %.3f", a, b, c);
    return key;
}

std::string SegmentMerger::ArcKey(const MergeArc& arc)
{
    if (arc.radius < kTol) return "";
    char key[160];
    std::snprintf(key, sizeof key, "%.3f %.3f %.3f", arc.centre.x, arc.centre.y, arc.radius);
    return key;
}

void SegmentMerger::AddLine(PointValue start, PointValue end, rgb colour)
{
    const MergeLine line = MakeLine(start, end, colour);
    const std::string key = LineKey(line);
    // Segments without a key are dropped here and never reach the makers.
    if (!key.empty()) lines[key].push_back(line);
}

void SegmentMerger::AddArc(PointValue centre, double radius, double start, double end, rgb colour)
{
    const MergeArc arc {colour, centre, radius, start, end};
    const std::string key = ArcKey(arc);
    if (!key.empty()) arcs[key].push_back(arc);
}

// Merging waits until all segments are in, as each may join any other of its group. A maker left
// empty skips its kind, which is still cleared.
void SegmentMerger::Finish(const DwgShapeMakers& makers)
{
    for (auto& [key, group] : lines) MergeGroup(&group, lineMode, &MergeLines);
    for (const auto& [key, group] : lines)
        for (const MergeLine& l : group)
            if (makers.line && std::hypot(l.dx, l.dy) >= 1e-10)
                makers.line(l.start, l.end, l.colour);
    for (auto& [key, group] : arcs) MergeGroup(&group, arcMode, &MergeArcs);
    for (const auto& [key, group] : arcs)
        for (const MergeArc& a : group)
            if (makers.arc) makers.arc(a.centre, a.radius, a.start, a.end, a.colour);
    // The modes outlast this; only the gathered segments go, so a second call makes nothing.
    lines.clear();
    arcs.clear();
}
