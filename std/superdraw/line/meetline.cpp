/*
 * Finds where two shapes, picked at their ends, meet when continued, and makes them reach that
 * point. Features around each picked point become outward directions, the directions are
 * intersected pairwise, and the pair whose meet point lies nearest a given position is used; with
 * no meet point, collinear lines are joined instead. The interactive tool drives this: the first
 * press fills gFirst, the second end supplies the other candidates, and when several meet points
 * exist a choosing state lets the pointer decide. The handlers share gFirst and gNear, and gFirst
 * is emptied whenever a run ends.
 */
#include "std/superdraw/line/meetline.h"

#include <cmath>
#include <cstring>

#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surfacelook.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/arc/earcgeom.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/line.h"
#include "std/superdraw/line/trim.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"

namespace {

constexpr double kTol = 1e-6;
const rgb kMagenta = MakeRgb(255, 0, 255);
const rgb kRed = MakeRgb(255, 0, 0);

// A point with a huge x stands for "no point". The comparison is negated so that a NaN counts as
// none as well.
bool IsNone(PointValue p) { return !(std::fabs(p.x) < HugeCoord / 2); }

// Brings an angle into the range from 0 up to 2 pi. The inner fmod may be negative, so 8 pi is
// added before the outer one: -pi/2 becomes 7.5 pi and then 1.5 pi.
double Norm(double a) { return std::fmod(std::fmod(a, 2 * kSpdPi) + 8 * kSpdPi, 2 * kSpdPi); }

bool IsWallOwner(const Feature& f)
{
    auto* owner = static_cast<const Snapper*>(f.owner);
    return owner && IsFullyAlive(owner) && IsSpdInstance("SpdBasicWall", owner);
}

// Features hold their owner as const, but meeting has to change the shape.
Snapper* OwnerOf(const Feature& f)
{
    return const_cast<Snapper*>(static_cast<const Snapper*>(f.owner));
}

RectValue Around(PointValue p, double half)
{
    return MakeRect(p.x - half, p.y - half, 2 * half, 2 * half);
}

void Explode(Snapper* obj)
{
    if (auto explode = SpdObjSlot<intptr_t (*)(Snapper*)>(obj, kSpdExplode)) explode(obj);
}

// Compares the class itself, not its ancestors, so classes derived from Line, such as the meet
// tool, do not count as plain lines.
bool IsLine(const Snapper* obj) { return ObjClass(obj) == SpdClass("Line"); }

// The end of the line at p moves to m, its direction kept (m lies on its continuation).
void MoveLineEndTo(Snapper* line, PointValue m, PointValue p)
{
    if (IsNone(m)) return;
    const LineValue s = GetLineSegment(line);
    // Only the length changes, measured from the end that stays. For a line from (0, 0) to (2, 0)
    // with p at (2, 0) and m at (5, 0) the length becomes 5. A p that is not near p1 is taken to
    // be p2.
    if (IsNearPoint(p, s.p1, kTol))
        SetLineLengthKeepEnd(line, GetDistance(s.p2, m));
    else
        SetLineLengthKeepStart(line, GetDistance(s.p1, m));
}

// The default meet point is the "none" value, so an empty choice is recognised by IsNone(meet).
struct Choice {
    Feature first {}, second {};
    PointValue meet = MakePoint(HugeCoord, HugeCoord);
};

// The pair of candidates whose meet point lies nearest `near`.
Choice Choose(const std::vector<Feature>& firsts, const std::vector<Feature>& seconds,
              PointValue p1, PointValue p2, PointValue near)
{
    Choice best;
    double bestDistance = HugeCoord;
    for (const Feature& f1 : firsts)
        for (const Feature& f2 : seconds) {
            // The same feature can be in both lists, for instance when p1 and p2 are the two ends
            // of one arc. It is not paired with itself.
            if (f1.owner == f2.owner && std::memcmp(&f1, &f2, sizeof f1) == 0) continue;
            const PointValue m = GetMeetPoint(f1, f2, p1, p2);
            if (IsNone(m)) continue;
            const double d = (m.x - near.x) * (m.x - near.x) + (m.y - near.y) * (m.y - near.y);
            // Distances are squared, which keeps their order. With the strict comparison the first
            // of equally near pairs stays chosen.
            if (d < bestDistance) {
                bestDistance = d;
                best = Choice {f1, f2, m};
            }
        }
    return best;
}

// Every meet point of the pairs, each once.
std::vector<PointValue> MeetPointsOf(const std::vector<Feature>& firsts,
                                     const std::vector<Feature>& seconds, PointValue p1,
                                     PointValue p2)
{
    std::vector<PointValue> points;
    for (const Feature& f1 : firsts)
        for (const Feature& f2 : seconds) {
            const PointValue m = GetMeetPoint(f1, f2, p1, p2);
            if (IsNone(m)) continue;
            // Several features may share an end and a direction and so give the same meet point.
            // Without this test MeetRelease would wait for a choice between equal points.
            bool known = false;
            for (PointValue q : points) known = known || IsNearPoint(q, m, 1e-9);
            if (!known) points.push_back(m);
        }
    return points;
}

// The shape of the feature reaches m from its picked end p.
void ReachMeet(const Feature& f, PointValue m, PointValue p)
{
    Snapper* owner = OwnerOf(f);
    // A segment's owner is changed only if it is a plain line; MeetShapes explodes other owners
    // before it gets here. An arc itself stays as it is and gets a line added, unless p already
    // lies on m, where that line would have no length.
    if (f.kind == kFeatureSegment) {
        if (IsLine(owner)) MoveLineEndTo(owner, m, p);
    } else if (f.kind == kFeatureArc || f.kind == kFeatureEArc) {
        // The tangent's continuation, in the arc's look.
        if (GetDistance(p, m) > kTol) InsertLine(p, m, owner);
    }
}

// Reference points and help lines are turned down by instance, so classes derived from them, such
// as PolyReferencePoint, are left out too.
bool IsJoinableLine(const Snapper* obj)
{
    if (!obj || !IsFullyAlive(obj) || !IsSpdInstance("BasicLine", obj)) return false;
    for (const char* other : {"ReferencePoint", "HelpLine", "ArcRefPoint3P"})
        if (IsSpdInstance(other, obj)) return false;
    return true;
}

// Lines may merge into one only when height, elevation and side face description agree, because
// the merged line keeps the look of the first.
bool HaveSameLineLook(const Snapper* o, const Snapper* m)
{
    if (std::fabs(GetRealPropOrZero(o, &zcs::height) - GetRealPropOrZero(m, &zcs::height)) >= 1e-10)
        return false;
    if (std::fabs(GetRealPropOrZero(o, &spd::Elevation) - GetRealPropOrZero(m, &spd::Elevation)) >=
        1e-10)
        return false;
    static char a[kSurfaceKeySize], b[kSurfaceKeySize];
    // The buffers are static and keep their text between calls, so they are emptied before being
    // filled again.
    a[0] = b[0] = 0;
    SurfaceDescription(o, "SideFace", a);
    SurfaceDescription(m, "SideFace", b);
    return std::strcmp(a, b) == 0;
}

// Follows the same rule as MoveLineEndTo: p counts as the p2 end unless it is near p1.
PointValue FarEnd(const Snapper* line, PointValue p)
{
    const LineValue s = GetLineSegment(line);
    return IsNearPoint(p, s.p1, kTol) ? s.p2 : s.p1;
}

// Neither picked point lies beyond the segment from o's far end to m's.
bool GetJoinedSegment(const Snapper* o, const Snapper* m, PointValue p1, PointValue p2,
                      LineValue* joined)
{
    const PointValue a = FarEnd(o, p1), b = FarEnd(m, p2);
    *joined = LineValue {a, b};
    const double ab = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    // On one line, a point lies outside a to b exactly when it is farther from one end than the
    // ends are from each other. With o from (0, 0) to (6, 0) picked at 6 and m from (2, 0) to (5,
    // 0) picked at 2, a to b is 0 to 5; p1 at 6 gives 36 > 25, so the lines are not merged.
    auto beyond = [&](PointValue q) {
        const double qa = (q.x - a.x) * (q.x - a.x) + (q.y - a.y) * (q.y - a.y);
        const double qb = (q.x - b.x) * (q.x - b.x) + (q.y - b.y) * (q.y - b.y);
        return qa > ab || qb > ab;
    };
    return !beyond(p1) && !beyond(p2);
}

// The last joinable line through p lying in direction l either way.
Snapper* LineAt(PointValue p, double l, const Snapper* skip, const Snapper* tool)
{
    Snapper* found = nullptr;
    for (Snapper* obj : GetShapesInBox(Around(p, 0.001), tool)) {
        if (obj == skip || !IsJoinableLine(obj)) continue;
        // A line may have been drawn either way, so its angle is also tried turned by pi: with l
        // at 0, a line of angle pi matches.
        const double r = Norm(obj->rot);
        if (!IsNearAngle(r, l, 1e-10) && !IsNearAngle(Norm(r + kSpdPi), l, 1e-10)) continue;
        // The line must reach the point, not only lie near it.
        if (IsLine(obj)) {
            // The search box is 0.002 wide, far coarser than kTol, hence the exact test for plain
            // lines. Other shapes are accepted by box and angle, and Join explodes them before
            // joining.
            const LineValue s = GetLineSegment(obj);
            if (!IsPointOnSegment(p, s.p1, s.p2, kTol)) continue;
        }
        found = obj;
    }
    return found;
}

int32_t Join(PointValue p1, PointValue p2, const Snapper* tool, int32_t retries)
{
    const double l = Norm(GetPointAngle(p1, p2));
    Snapper* o = LineAt(p1, l, nullptr, tool);
    // The first line is skipped in the second search, so a single line through both points is not
    // joined to itself.
    Snapper* m = o ? LineAt(p2, l, o, tool) : nullptr;
    if (!o || !m) return 0;
    LineValue joined {};
    const bool plain = IsLine(o) && IsLine(m);
    if (plain && HaveSameLineLook(o, m) && GetJoinedSegment(o, m, p1, p2, &joined)) {
        // The far end of m has to be read before m is deleted. With o from (0, 0) to (4, 0) and m
        // from (6, 0) to (10, 0), o grows to a length of 10 and m goes.
        MoveLineEndTo(o, FarEnd(m, p2), p1);
        DeleteSpdObject(m);
        return 1;
    }
    if (plain) {
        // Of another look, or overlapping: the first reaches over the gap, the second stays.
        MoveLineEndTo(o, p2, p1);
        return 1;
    }
    // A composite falls apart into plain lines once; then the join gives up.
    if (retries <= 0) return 0;
    Explode(o);
    Explode(m);
    // The old pointers are not used again: the call searches both points afresh and finds the
    // pieces. The lowered count ends the recursion.
    return Join(p1, p2, tool, retries - 1);
}

// ---- The tool ----

std::vector<Feature> gFirst;
// Several meet points known: the tool waits for the user to choose one by the pointer.
constexpr int32_t kChoosing = kSpdSecondPlaced;
// Pointer position while choosing, in page coordinates. MeetRelease sets it on entering that state
// and MeetMove updates it; outside the state it is not read for the preview.
PointValue gNear {};

// Page coordinates to those of the shape: the position is taken off first, then the rotation is
// undone. For a shape at (2, 1) turned by pi/2, the page point (2, 4) becomes (0, 3) and then (3,
// 0).
PointValue ToLocal(const Snapper* s, PointValue p)
{
    return RotatePoint(SubPoint(p, s->p), MakePoint(0, 0), -s->rot);
}

// Goes straight to Line's handler. MeetLineWithArc has MeetLine as its parent, so going one class
// up from there would lead back to the Meet handlers.
template <class Fn> Fn LineSlot(int32_t slot) { return SpdClassSlot<Fn>(SpdClass("Line"), slot); }
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = LineSlot<void (*)(Snapper*, PointValue)>(slot)) fn(shape, p);
}

bool IsFollowing(const Snapper* shape)
{
    const int32_t state = GetShapeState(shape);
    return state == kSpdDragging || state == kSpdFirstPlaced || state == kSpdSecondDown;
}

// The choosing state shares its value with kSpdSecondPlaced, so a dropped shape has to be ruled
// out separately.
bool IsChoosing(const Snapper* shape)
{
    return GetShapeState(shape) == kChoosing && !IsDropped(shape);
}

bool WithArc(const Snapper* shape) { return ObjClass(shape) == SpdClass("MeetLineWithArc"); }

// The meet point the tool shows, from the shapes at its start and at its end.
PointValue ShownMeet(const Snapper* shape)
{
    const LineValue s = GetLineSegment(shape);
    if (gFirst.empty()) return MakePoint(HugeCoord, HugeCoord);
    // While choosing, the pointer decides between the meet points; before that, the moving end of
    // the line does.
    return Choose(gFirst, GatherMeetCandidates(s.p2, shape), s.p1, s.p2,
                  IsChoosing(shape) ? gNear : s.p2)
        .meet;
}

Graph* Dotted(Graph* graph, PointValue a, PointValue b, rgb colour, int32_t type)
{
    Graph* v = AddGVector(graph, a.x, a.y, b.x, b.y, &gd::None);
    SetGraphLineType(v, type);
    SetGraphLineColor(v, colour);
    SetGraphLineWidth(v, 18);
    return v;
}

// Draws the preview in the shape's own coordinates, while the candidates and meet points are in
// page coordinates and pass through ToLocal. The meet point is worked out only for an animated
// shape that is following the pointer or choosing; in other cases the plain line is drawn.
intptr_t MeetReshape(Snapper* shape)
{
    const LineValue s = GetLineSegment(shape);
    const double length = GetDistance(s.p1, s.p2);
    Graph* graph = NewGraph();
    const bool shown = (IsFollowing(shape) || IsChoosing(shape)) && IsAnimating(shape);
    const PointValue m = shown ? ShownMeet(shape) : MakePoint(HugeCoord, HugeCoord);
    if (IsChoosing(shape) && !gFirst.empty()) {
        // Each meet point to choose from as a small circle.
        View* view = GetCurView();
        // Three screen units converted to model distance, so the circles look equally large at any
        // zoom. Without a view a fixed size is used.
        const double dot = view ? ScreenToModelDist(view, 3) : 0.01;
        for (PointValue q : MeetPointsOf(gFirst, GatherMeetCandidates(s.p2, shape), s.p1, s.p2)) {
            const PointValue at = ToLocal(shape, q);
            SetGraphLineColor(AddGCircle(graph, at.x, at.y, dot, &gd::None), kMagenta);
        }
    }
    if (!IsNone(m)) {
        // These properties hold page coordinates and stay on the shape just as long as a meet
        // point is shown; the other branch removes them.
        PutPointProp(shape, &spd::MeetP1, s.p1.x, s.p1.y);
        PutPointProp(shape, &spd::MeetP2, s.p2.x, s.p2.y);
        PutPointProp(shape, &spd::MeetIntersectP, m.x, m.y);
        const PointValue x = ToLocal(shape, m), e = ToLocal(shape, s.p2);
        if (WithArc(shape)) {
            // The arc leaving the start towards the meet point and ending at the second end.
            PointValue centre {};
            double radius = 0, start = 0, sweep = 0;
            // The arc starts at the local origin, heads for the meet point and ends at e, the
            // second end of the line.
            GetTangentArc(MakePoint(0, 0), e, GetPointAngle(MakePoint(0, 0), x), &centre, &radius,
                          &start, &sweep);
            Graph* path = AddGPath(graph, 0, 0, 0, &gd::None);
            const int32_t n = 32;
            // The path already starts at the origin, so the steps run from 1 to n. When no radius
            // comes back they divide the straight line to e instead: step 16 of 32 lies halfway.
            for (int32_t i = 1; i <= n; i++)
                GPathLineTo(path, radius > 0 ? GetPolarPoint(centre, start + sweep * i / n, radius)
                                             : MakePoint(e.x * i / n, e.y * i / n));
            EndGPath(path, 0);
            SetGraphLineType(path, 3);
            SetGraphLineColor(path, kMagenta);
            SetGraphLineWidth(path, 18);
        } else {
            Dotted(graph, MakePoint(0, 0), x, kMagenta, 3);
            Dotted(graph, e, x, kMagenta, 3);
        }
    } else {
        for (EnumSym sym : {&spd::MeetP1, &spd::MeetP2, &spd::MeetIntersectP})
            if (HasOwnProp(shape, sym)) RemoveProp(shape, sym);
        // Without a meet point the line tells the state apart: red with line type 2 while
        // following the pointer, magenta with type 1 otherwise.
        Dotted(graph, MakePoint(0, 0), MakePoint(length, 0), IsFollowing(shape) ? kRed : kMagenta,
               IsFollowing(shape) ? 2 : 1);
    }
    PutObjGraphs(shape, graph, NewLineBandGraph(length));
    MakeLineEndSnaps(GetObjSnaps(shape), length);
    InvalidateBoundBox(shape);
    return 0;
}

void Restart(Snapper* shape, PointValue p)
{
    gFirst.clear();
    SetShapeState(shape, kSpdWaiting);
    DeleteSpdObject(shape);
    RepeatToolAt(shape, p);
}

void DoMeet(Snapper* shape, PointValue near)
{
    const LineValue s = GetLineSegment(shape);
    MeetShapes(s.p1, s.p2, near, shape);
    // The features refer to their owners, which MeetShapes may have exploded or deleted, so the
    // list must not outlive the call. MeetShapes gathers its own candidates and does not need it.
    gFirst.clear();
}

// The first press gathers the candidates at the shape's own position and then goes on to Line's
// handler. The second press only changes the state, and a press while choosing does nothing,
// because the meeting is done on release.
void MeetSelect(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (state == kSpdWaiting && !IsDropped(shape)) {
        gFirst = GatherMeetCandidates(shape->p, shape);
    } else if (state == kSpdFirstPlaced && !IsDropped(shape)) {
        SetShapeState(shape, kSpdSecondDown);
        return;
    } else if (IsChoosing(shape)) {
        return;
    }
    UpPoint(kSpdSelect, shape, p);
}

// While choosing, Line's move handler is not called, as it would drag the end along and change the
// candidates there.
void MeetMove(Snapper* shape, PointValue p)
{
    if (!IsChoosing(shape)) {
        UpPoint(kSpdMove, shape, p);
        return;
    }
    // The line stays; the meet point nearest the pointer is the one shown.
    gNear = p;
    if (IsAnimating(shape)) {
        AnimateReshaped(shape);
        SpdReshape(shape);
    }
}

void MeetRelease(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    // The first point counts only if it snapped and has candidates; otherwise the code runs down
    // to Restart and the tool begins anew.
    if (state == kSpdFirstDown && GetSpdFeatureSnapResult() > 0 && !gFirst.empty()) {
        UpPoint(kSpdRelease, shape, p);
        return;
    }
    if (state == kSpdSecondDown && GetSpdFeatureSnapResult() >= 1) {
        const LineValue s = GetLineSegment(shape);
        // With several meet points the tool waits for another click. With one or none it goes
        // ahead at once; with none, MeetShapes tries to join collinear lines.
        if (MeetPointsOf(gFirst, GatherMeetCandidates(s.p2, shape), s.p1, s.p2).size() > 1) {
            SetShapeState(shape, kChoosing);
            gNear = p;
            SpdReshape(shape);
            return;
        }
        DoMeet(shape, s.p2);
    } else if (IsChoosing(shape)) {
        DoMeet(shape, gNear);
    }
    // Reached after a meeting as well as after a release that led to nothing, so the tool is ready
    // for the next pair in both cases.
    Restart(shape, p);
}

void MeetDragRelease(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (state == kSpdFirstDown && GetSpdFeatureSnapResult() > 0 && !gFirst.empty()) {
        UpPoint(kSpdDragRelease, shape, p);
        return;
    }
    // A drag chooses at once: the meet point nearest its end.
    if ((state == kSpdDragging || state == kSpdSecondDown) && GetSpdFeatureSnapResult() >= 1)
        DoMeet(shape, GetLineSegment(shape).p2);
    // DoMeet empties the list too, but it is skipped when the drag ended without a snap.
    gFirst.clear();
    SetShapeState(shape, kSpdWaiting);
    SetStretchStarted(1);
}

void MeetExit(Snapper* shape, PointValue p)
{
    gFirst.clear();
    ExitToCursorClass(shape, p);
}

void AddDot(Graph* g, PointValue p)
{
    Graph* dot = AddGCircle(g, p.x, p.y, 0.07, &gd::None);
    SetGraphFillColor(dot, MakeRgbKind(1));
}

Graph* IconBase()
{
    Graph* g = NewGraph();
    for (LineValue s : {MakeLine(0, 0, 0.25, 0), MakeLine(0, 0.5, 0.25, 1.0 / 3)})
        SetGraphLineWidth(AddGVector(g, s.p1.x, s.p1.y, s.p2.x, s.p2.y, &gd::None), 18);
    AddDot(g, MakePoint(0, 0));
    AddDot(g, MakePoint(0, 0.5));
    return g;
}

Graph* MeetToolboxShape(Snapper*)
{
    Graph* g = IconBase();
    Dotted(g, MakePoint(0.25, 0), MakePoint(0.75, 0), kMagenta, 3);
    Dotted(g, MakePoint(0.75, 0), MakePoint(0.25, 1.0 / 3), kMagenta, 3);
    SetGraphLineType(AddGCircle(g, 0.75, 0.25, 0.07, &gd::None), 0);
    return g;
}

Graph* MeetWithArcToolboxShape(Snapper*)
{
    Graph* g = IconBase();
    PointValue centre {};
    double radius = 0, start = 0, sweep = 0;
    // Leaving (0.25, 0) at angle 0 and ending straight above at (0.25, 1/3) gives a half circle
    // around (0.25, 1/6) with radius 1/6, drawn in 16 steps.
    GetTangentArc(MakePoint(0.25, 0), MakePoint(0.25, 1.0 / 3), 0, &centre, &radius, &start,
                  &sweep);
    Graph* path = AddGPath(g, 0.25, 0, 0, &gd::None);
    for (int32_t i = 1; i <= 16; i++)
        GPathLineTo(path, GetPolarPoint(centre, start + sweep * i / 16, radius));
    EndGPath(path, 0);
    SetGraphLineType(path, 3);
    SetGraphLineColor(path, kMagenta);
    SetGraphLineType(AddGCircle(g, 0.75, 0.25, 0.07, &gd::None), 0);
    return g;
}

// Graph, band and snaps of the class use the same length of 0.4 so that they fit together. Gives
// null when the class cannot be made, which both callers test.
SnapperClass* NewMeetClass(const char* name, const char* parent)
{
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, name, SpdClass(parent),
                        MakeLineGraph(0.4, 1, 18, kMagenta, -1, -1, 0, 0), NewLineBandGraph(0.4));
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeLineEndSnaps(nullptr, 0.4), 0.9, nullptr);
    PutProp(klass, &spd::InputDisplay, 0);
    return klass;
}

}  // namespace

// Searches a box of side 1 around p but keeps only wall features that have an end at p, since
// GetMeetDirection refuses the rest. The features are copied into the vector because the filter is
// deleted before returning.
std::vector<Feature> GatherMeetCandidates(PointValue p, const Snapper* tool)
{
    std::vector<Feature> found;
    FeatureFilter* filter = GatherShapeFeatures(Around(p, 0.5), nullptr, tool);
    for (int i = 0; i < CountFeatures(filter); i++) {
        const Feature* f = GetFeature(filter, i);
        if (!IsWallOwner(*f)) continue;
        LineValue d {};
        if (f->kind == kFeatureSegment || f->kind == kFeatureArc || f->kind == kFeatureEArc)
            if (GetMeetDirection(*f, p, &d)) found.push_back(*f);
    }
    DeleteFeatureFilter(filter);
    return found;
}

// Gives a line pointing out of the shape at the picked end. For a segment it runs from the far end
// to the picked one; for arcs it starts at p with length 1 along the tangent. False means that p
// is not an end of the feature.
bool GetMeetDirection(const Feature& f, PointValue p, LineValue* direction)
{
    if (f.kind == kFeatureSegment) {
        if (IsNearPoint(p, f.p0, kTol)) {
            *direction = LineValue {f.p1, f.p0};
            return true;
        }
        if (IsNearPoint(p, f.p1, kTol)) {
            *direction = LineValue {f.p0, f.p1};
            return true;
        }
        return false;
    }
    double angle = 0;
    if (f.kind == kFeatureArc) {
        // Equal start and end angles mean a full circle, which has no end to continue from.
        if (IsSameAngle(Norm(f.start), Norm(f.end))) return false;
        // The arc runs counterclockwise from start to end, so leaving it at the start means
        // turning back by a quarter. For start 0 and end pi/2 around the origin, the end at (1, 0)
        // points down (3 pi/2) and the one at (0, 1) points left (pi).
        if (IsNearPoint(p, GetPolarPoint(f.p0, f.start, f.radius), kTol))
            angle = Norm(f.start - kSpdPi / 2);
        else if (IsNearPoint(p, GetPolarPoint(f.p0, f.end, f.radius), kTol))
            angle = Norm(f.end + kSpdPi / 2);
        else
            return false;
    } else if (f.kind == kFeatureEArc) {
        const EArcValue e {f.p0, f.radius, f.ry, f.rotation, f.start, f.end};
        if (IsFullEArc(e)) return false;
        // The tangent follows the arc's course: at the start it points into the arc and is turned
        // by pi, at the end it already points out.
        if (IsNearPoint(p, EArcStartPoint(e), kTol))
            angle = Norm(EArcTangentAt(e, e.start) + kSpdPi);
        else if (IsNearPoint(p, EArcEndPoint(e), kTol))
            angle = EArcTangentAt(e, e.end);
        else
            return false;
    } else {
        return false;
    }
    *direction = LineValue {p, GetPolarPoint(p, angle, 1)};
    return true;
}

PointValue GetMeetPoint(const Feature& f1, const Feature& f2, PointValue p1, PointValue p2)
{
    const PointValue none = MakePoint(HugeCoord, HugeCoord);
    LineValue l1 {}, l2 {};
    if (!GetMeetDirection(f1, p1, &l1) || !GetMeetDirection(f2, p2, &l2)) return none;
    // Unit directions: parallel is a matter of angle, whatever the lengths.
    const double n1 = GetDistance(l1.p1, l1.p2), n2 = GetDistance(l2.p1, l2.p2);
    // A segment without length has no direction and would cause a division by zero below.
    if (!(n1 > 0) || !(n2 > 0)) return none;
    const double u1x = (l1.p2.x - l1.p1.x) / n1, u1y = (l1.p2.y - l1.p1.y) / n1;
    const double u2x = (l2.p2.x - l2.p1.x) / n2, u2y = (l2.p2.y - l2.p1.y) / n2;
    const double det = u1x * u2y - u1y * u2x;
    // For unit vectors det is the sine of the angle between them, so this limit is purely one of
    // angle.
    if (std::fabs(det) < 1e-10) return none;
    const double dx = l2.p1.x - l1.p1.x, dy = l2.p1.y - l1.p1.y;
    // Distances along each direction from its first point. From (0, 0) to (4, 0) and from (6, 5)
    // to (6, 3): det is -1, t1 is 6 and t2 is 5, so they meet at (6, 0). A segment is measured
    // from its far end, so a meet point short of the picked end, at (3, 0) say, also counts and
    // shortens the line. An arc is measured from p, so its meet point must lie beyond it.
    const double t1 = (dx * u2y - dy * u2x) / det, t2 = (dx * u1y - dy * u1x) / det;
    // Ahead of the first point of both direction lines.
    if (!(t1 > 0) || !(t2 > 0)) return none;
    return MakePoint(l1.p1.x + u1x * t1, l1.p1.y + u1y * t1);
}

// Gives 1 when the shapes were made to meet or were joined, and 0 when neither worked.
int32_t MeetShapes(PointValue p1, PointValue p2, PointValue near, const Snapper* tool)
{
    std::vector<Feature> firsts = GatherMeetCandidates(p1, tool);
    std::vector<Feature> seconds = GatherMeetCandidates(p2, tool);
    Choice chosen = Choose(firsts, seconds, p1, p2, near);
    if (IsNone(chosen.meet)) return JoinCollinearLines(p1, p2, tool);
    // What is no plain line falls apart first; the pair is chosen again among its pieces.
    bool exploded = false;
    for (const Feature* f : {&chosen.first, &chosen.second})
        if (f->kind == kFeatureSegment && !IsLine(OwnerOf(*f))) {
            // Only segments need this, because an arc gets a line added and is not changed itself.
            Explode(OwnerOf(*f));
            exploded = true;
        }
    if (exploded) {
        const PointValue x = chosen.meet;
        // After exploding, the old features no longer describe the shapes, so both lists are
        // gathered again. The earlier meet point serves as the position to be near, which leads
        // back to the same crossing.
        chosen = Choose(GatherMeetCandidates(p1, tool), GatherMeetCandidates(p2, tool), p1, p2, x);
        if (IsNone(chosen.meet)) return 0;
    }
    ReachMeet(chosen.first, chosen.meet, p1);
    ReachMeet(chosen.second, chosen.meet, p2);
    return 1;
}

int32_t JoinCollinearLines(PointValue p1, PointValue p2, const Snapper* tool)
{
    // Points this close together give no usable direction for finding the lines.
    if (GetDistance(p1, p2) < 1e-10) return 0;
    // One retry lets composites be exploded a single time before the join gives up.
    return Join(p1, p2, tool, 1);
}

// Slots not set here stay with Line, and the Meet handlers pass ordinary steps on to Line through
// UpPoint.
void InitMeetLine()
{
    SnapperClass* klass = NewMeetClass("MeetLine", "Line");
    if (!klass) return;
    SpdSetSlot(klass, kSpdDragRelease, &MeetDragRelease);
    SpdSetSlot(klass, kSpdSelect, &MeetSelect);
    SpdSetSlot(klass, kSpdRelease, &MeetRelease);
    SpdSetSlot(klass, kSpdExit, &MeetExit);
    SpdSetSlot(klass, kSpdMove, &MeetMove);
    SpdSetSlot(klass, kSpdToolboxShape, &MeetToolboxShape);
    SpdSetSlot(klass, kSpdReshape, &MeetReshape);
}

// MeetLine must be registered first, as it is looked up by name as the parent. MeetReshape serves
// both classes and draws the arc when WithArc recognises this one; the meeting itself is the same.
void InitMeetLineWithArc()
{
    SnapperClass* klass = NewMeetClass("MeetLineWithArc", "MeetLine");
    if (!klass) return;
    SpdSetSlot(klass, kSpdToolboxShape, &MeetWithArcToolboxShape);
    SpdSetSlot(klass, kSpdReshape, &MeetReshape);
}
