// Chain geometry of polygonal outlines.
#include "std/common/room/polychain.h"

#include <cmath>

#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "std/common/stdsyms.h"

namespace {

// Turns loose lines into a loop of corners and builds the graphs, snaps and attaches that chain
// objects carry. ChainCorners first asks IsChainClosed and then follows the lines end to base; its
// corners are what the area and graph functions take. Nothing is kept between calls. The two
// handle functions either make a new list or reshape the one they are given.
constexpr double kPi = 3.141592653589793;

PointValue Along(PointValue p, double angle, double d)
{
    return MakePoint(p.x + d * std::cos(angle), p.y + d * std::sin(angle));
}

double Wrap(double a)
{
    // fmod keeps the sign of its argument, so a negative rest gets one full turn more: -pi/2
    // becomes 3pi/2.
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

}  // namespace

bool IsSameChainPoint(PointValue a, PointValue b)
{
    return std::fabs(a.x - b.x) < 1e-10 && std::fabs(a.y - b.y) < 1e-10;
}

// Looks for a line before each one, never for one after it. A line does not count as its own
// previous, and no lines at all are not closed. Two separate loops pass this test too, so
// ChainCorners has to tell them apart.
bool IsChainClosed(const std::vector<ChainLine>& lines)
{
    if (lines.empty()) return false;
    for (const ChainLine& line : lines) {
        bool hasPrevious = false;
        for (const ChainLine& other : lines)
            if (&other != &line && IsSameChainPoint(other.end, line.base)) hasPrevious = true;
        if (!hasPrevious) return false;
    }
    return true;
}

// Walks from line start to the line whose base lies on its end, until it is back. With lines
// (0,0)-(1,0), (1,0)-(1,1), (1,1)-(0,0) and start 1 it gives (1,0), (1,1), (0,0).
std::vector<PointValue> ChainCorners(const std::vector<ChainLine>& lines, size_t start)
{
    std::vector<PointValue> corners;
    if (start >= lines.size() || !IsChainClosed(lines)) return corners;
    std::vector<bool> used(lines.size(), false);
    size_t at = start;
    for (size_t n = 0; n < lines.size(); n++) {
        used[at] = true;
        corners.push_back(lines[at].base);
        size_t next = lines.size();
        // A line already walked is refused, except the first, on which the walk must be able to
        // end.
        for (size_t i = 0; i < lines.size(); i++)
            if (IsSameChainPoint(lines[i].base, lines[at].end) && (!used[i] || i == start)) {
                next = i;
                break;
            }
        if (next == lines.size()) return {};
        // Back at the first line too early means that some lines belong to another loop, and the
        // answer is empty.
        if (next == start) return n + 1 == lines.size() ? corners : std::vector<PointValue> {};
        at = next;
    }
    return {};
}

// The modulo joins the last corner to the first. (0,0), (2,0), (2,3), (0,3) sum to 12 and give 6;
// in the reverse order they give -6, and no corners give 0.
double ShoelaceArea(const std::vector<PointValue>& corners)
{
    double twice = 0;
    for (size_t i = 0; i < corners.size(); i++) {
        const PointValue& a = corners[i];
        const PointValue& b = corners[(i + 1) % corners.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

Graph* MakeChainOutlineGraph(const std::vector<PointValue>& corners, int lineType)
{
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::GPath);
    SetGraphLineType(path, lineType);
    SetGraphLineColorIndex(path, 21);
    if (!corners.empty()) {
        GPathMoveTo(path, corners[0]);
        for (size_t i = 1; i < corners.size(); i++) GPathLineTo(path, corners[i]);
        EndGPath(path, 1);
    }
    return graph;
}

Graph* MakeChainBandGraph(const std::vector<PointValue>& corners, double w)
{
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
    SetGraphLineColorIndex(path, 4);
    PointValue q = MakePoint(0, 0);
    for (const PointValue& p : corners) {
        const double d = GetDistance(q, p);
        // Two points that coincide have no direction, so angle 0 is taken and the band becomes a
        // square of side w around the point.
        const double a = d < 1e-10 ? 0 : std::atan2(p.y - q.y, p.x - q.x);
        // Starts w/2 to the side of q and w/2 behind it. From (0,0) to (1,0) with w 0.2 the band
        // runs through (-0.1,-0.1), (1.1,-0.1), (1.1,0.1) and (-0.1,0.1).
        PointValue c = Along(Along(q, Wrap(a - kPi / 2), w / 2), Wrap(a - kPi), w / 2);
        GPathMoveTo(path, c);
        c = Along(c, a, d + w);
        GPathLineTo(path, c);
        c = Along(c, Wrap(a + kPi / 2), w);
        GPathLineTo(path, c);
        c = Along(c, Wrap(a + kPi), d + w);
        GPathLineTo(path, c);
        EndGPath(path, 1);
        q = p;
    }
    return graph;
}

Snap* MakeChainLineSnaps(Snap* previous, PointValue end)
{
    if (previous) BeginSnapReshape(previous);
    SnapClass* basic = GetBasicSnapClass();
    // The names cross over: the snap LineEnd is at this line's origin because it takes the attach
    // LineEnd at the previous line's end point.
    Snap* first = NewSnapXY("StdCommon", basic, nullptr, 0, 0, 0, &StdCommonSnap::PolyLineEnd,
                            &StdCommonZname::LineEnd);
    PutSnapZGroup(first, &StdCommonZgroup::LineEnd);
    PutSnapActive(first, 0);
    Snap* base = NewSnapXY("StdCommon", basic, first, end.x, end.y, 3 * kPi / 2,
                           &StdCommonSnap::PolyLineBase, &StdCommonZname::LineBase);
    PutSnapZGroup(base, &StdCommonZgroup::LineBase);
    PutSnapActive(base, 0);
    // Looked up by name, so the corner handle is left out when that class has not been set up yet.
    if (auto* corner = static_cast<SnapClass*>(GetClass("StdCommon", "PolyRoomSnapStretchClass"))) {
        Snap* handle = NewSnapXY("StdCommon", corner, base, 0, 0, kPi, nullptr, &zn::corner);
        PutSnapZGroup(handle, &zg::corner);
        PutSnapShowSymbol(handle, 1);
    }
    return previous ? previous : first;
}

Attach* MakeChainLineAttaches(Attach* previous, PointValue end, bool room)
{
    if (previous) BeginAttachReshape(previous);
    Attach* first = AttachPointXY(nullptr, &StdCommonZname::InvisibleConnect, 0, 0,
                                  &StdCommonSnap::AreaRoomConnect);
    Attach* last =
        AttachPointXY(first, &StdCommonZname::LineBase, 0, 0, &StdCommonSnap::PolyLineBase);
    PutAttachZGroup(last, &StdCommonZgroup::LineBase);
    PutAttachCarry(last);
    last = AttachPointXY(last, &StdCommonZname::LineEnd, end.x, end.y, &StdCommonSnap::PolyLineEnd);
    PutAttachZGroup(last, &StdCommonZgroup::LineEnd);
    PutAttachCarry(last);
    if (room) {
        last = AttachPointXY(last, &StdCommonZname::RoomConnect, 0, 0, &StdCommonSnap::PolyRoom);
        PutAttachCarry(last);
    }
    last = AttachPointXY(last, &zn::left, 0, 0, &zt::Draw);
    PutAttachZGroup(last, &zg::left);
    PutAttachCarry(last);
    if (previous) EndAttachReshape();
    return previous ? previous : first;
}
