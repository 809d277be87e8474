/*
 * Gives a drawn line its behaviour under the mouse and keyboard, its geometry rules and its wall
 * faces. Mouse events arrive through the slots set in InitBasicLine; the handlers add the line's
 * own steps and pass most events on to the parent class. A stretch runs one path: the mouse point
 * is snapped, a Constrain function bends it to typed fields, steps and angles, and AnimateLine
 * writes the result to the shape. A vertex list, shared by the segments of a polyline, lets a
 * chain be stepped back and forward through undo and redo. The wall functions find openings along
 * a line and cut them out of its faces.
 */
#include "std/superdraw/line/basic.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/common/quit.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/select/symbols.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/curveops.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/t3d/trimseq.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/line/line2.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"
#include "std/superdraw/wall.h"

ZR_SOURCE_NAME("std/superdraw/line/basic");

namespace {

// Stands for "no value" in coordinates, offsets and angles, where 0 is a valid value. The angle
// functions return it when nothing matched, and their callers test for it with IsUnsetReal.
constexpr double kUnset = HugeCoord;
constexpr double kDeg = 0.017453292519943295;
constexpr int32_t kDragEventsToStretch = 7;

// fmod keeps the sign of its input, so a negative remainder is lifted by a full turn: -90 degrees
// becomes 270 and 450 becomes 90.
double Norm(double a)
{
    a = std::fmod(a, kSpdTwoPi);
    return a < 0 ? a + kSpdTwoPi : a;
}

// A line runs along its own x axis from its position, so the width property holds its length.
double Width(const Snapper* s) { return GetRealPropOrZero(s, &zcs::width); }
double Thick(const Snapper* s) { return GetRealPropOrZero(s, &spd::thick); }

// ---- The polyline's vertex history ----

std::vector<PointValue>* gHistory = nullptr;
// Counts the vertices at the tail of the history that were stepped back over. They stay in the
// list so that a step forward can return to them, until DropSteppedBackPoints removes them.
int32_t gSteppedBack = 0;
// While set, PushSegmentPoint and ClearSegmentHistory do nothing. Stepping replays exit, enter,
// select and release on shapes, and those calls must not alter the vertices it is walking through.
int32_t gReplay = 0;
bool gHistoryQuit = false;

// The list is made on first use, so a call after FreeHistory gets a new empty one instead of a
// dangling pointer.
std::vector<PointValue>& History()
{
    if (!gHistory) {
        gHistory = new std::vector<PointValue>;
        gHistory->reserve(4);
    }
    return *gHistory;
}

// Runs as the quit callback. It clears gHistoryQuit too, so a later push registers the callback
// again for the new list.
void FreeHistory()
{
    delete gHistory;
    gHistory = nullptr;
    gSteppedBack = 0;
    gHistoryQuit = false;
}

// ---- BasicLine ----

int32_t gDragEvents = 0;
// Set while ContinuePolyLine drives the next segment through move, select and release, so that a
// handler reached from there cannot start another continuation.
int32_t gContinuing = 0;

SnapperClass* Parent() { return SpdClass("SpdBasicWall"); }
// Fetches the parent's method for a slot, typed with the signature the caller names, which has to
// match that slot. The result can be null, so callers test it before the call.
template <class Fn> Fn Up(int32_t slot) { return SpdClassSlot<Fn>(Parent(), slot); }
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(slot)) fn(shape, p);
}

bool ShowsPanel(const Snapper* shape) { return GetPropOrNil(shape, &spd::InputDisplay) != 0; }

// Shows or hides the panel for the line's far end, which the 1 stands for. With fill the fields
// first take the line's present geometry; the shape's stored locks are loaded last, and only when
// SetSpdInputPanel returns nonzero.
void PanelStep(Snapper* shape, PointValue p, int32_t show, bool fill)
{
    const int32_t now = SetSpdInputPanel(show, shape, nullptr, 1, p);
    if (fill) {
        FillLineInputFields(shape, p, 1);
        ClearSpdLocksOnShake(shape);
    }
    if (now) LoadSpdInputLocks(shape);
}

intptr_t LineEnter(Snapper* shape, PointValue p, int32_t flag)
{
    View* view = GetCurView();
    // The starting length is 40 screen units turned into model distance, so a new line looks
    // equally long at different zooms. Without a view it is 0.2. It is set before the parent's
    // enter method runs.
    PutRealProp(shape, &zcs::width, view ? ScreenToModelDist(view, 40) : 0.2);
    auto fn = Up<intptr_t (*)(Snapper*, PointValue, int32_t)>(kSpdEnter);
    return fn ? fn(shape, p, flag) : 0;
}

void LineBeginAnimation(Snapper* shape, PointValue offset)
{
    if (!IsAutoInsert()) {
        // The order of these calls fixes the field numbers: 0 length, 1 angle, 2 x, 3 y. The
        // conflicts, the Constrain functions and the key handling address the fields by these
        // numbers, so a new field must not be put in between.
        ResetSpdInputFields();
        AddSpdInputField("LineInputLength", kSpdInputLength, &DeriveInputLength);
        AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
        AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
        AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
        AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
        // LineSelect enables these fields again once the first point is down.
        if (GetShapeState(shape) == kSpdWaiting) DisableSpdInputRange(0, 3);
        SetLineInputConflicts();
    }
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(kSpdBeginAnimation)) fn(shape, offset);
}

// While the line waits for its first point the status line tells what it draws: the text of the
// page's entry that put it in hand, which the next step would otherwise clear.
void ShowEntryInfo(const Snapper* shape)
{
    CanvasWindow* toolbox = GetCurToolboxWindow();
    const Snapper* entry = toolbox ? GetWindowSelectObjAlive(toolbox) : nullptr;
    if (!entry || !HasProp(entry, &zsp::selectInfo) || !HasProp(entry, &zsp::selectClassName))
        return;
    const char* name = reinterpret_cast<const char*>(GetProp(entry, &zsp::selectClassName));
    const char* info = reinterpret_cast<const char*>(GetProp(entry, &zsp::selectInfo));
    const char* own = static_cast<const ClassRecordHead*>(shape->klass)->name;
    // The text is shown only if the selected toolbox entry names the class of this very shape;
    // otherwise it would describe another tool.
    if (name && info && *info && own && std::strcmp(name, own) == 0) {
        PutStatusText(info);
        PutToolStatusText(shape, info);
    }
}

// Sorts a mouse move by state. With the first point placed, the move stretches the end; just after
// a paste, only the parent's move runs; otherwise the whole line follows the mouse, onto a snap
// point if one is found.
void LineMove(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    const int32_t state = GetShapeState(shape);
    if (state == kSpdWaiting && !IsDropped(shape)) {
        // Waiting for its first point the line has no length or angle to show, whatever
        // fields the line before it left open.
        DisableSpdInputRange(0, 3);
    }
    // While the line waits for its first point the panel is shown but not filled. In a rubber band
    // it is shown and filled from the line.
    const bool band = ShowsPanel(shape) && IsShapeInRubberBand(shape) != 0;
    if (ShowsPanel(shape)) PanelStep(shape, p, state == kSpdWaiting || band, band);
    if (state == kSpdFirstPlaced) {
        StretchLineEnd(shape, p);
        // The panel shows the line as it now stands, as the status line does.
        if (band && IsFullyAlive(shape)) FillLineInputFields(shape, p, 1);
        return;
    }
    if (state == kSpdJustPasted) {
        UpPoint(kSpdMove, shape, p);
        return;
    }
    PointValue snapped = p;
    // No start point exists yet, so the snap is asked in mode 0 with an unset reference point.
    // StretchLineEnd asks in mode 1 and passes the start.
    auto snap = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(
        shape, kSpdFeatureSnap);
    const bool hit = snap && snap(shape, 0, MakePoint(kUnset, kUnset), &snapped);
    // The sign tells hit or miss and the size tells which point was tried: 1 for this first point,
    // 2 for the end in StretchLineEnd.
    SetSpdFeatureSnapResult(hit ? 1 : -1);
    // On a hit the line sits on the snapped point and turns towards the mouse, so moving the mouse
    // around the point swings the line.
    if (hit && IsAnimating(shape))
        AnimatePosRot(shape, snapped, GetPointAngle(snapped, p));
    else
        UpPoint(kSpdMove, shape, p);
    if (state == kSpdWaiting && !IsDropped(shape)) ShowEntryInfo(shape);
}

void LineSelect(Snapper* shape, PointValue p)
{
    // Reset before the parent's select, so that LineDrag counts from this press.
    gDragEvents = 0;
    // From the first point on the line tells its length and angle.
    PutToolStatusText(nullptr, nullptr);
    UpPoint(kSpdSelect, shape, p);
    // The state is read after the parent's method has run, because that call may be what moves the
    // shape into kSpdFirstDown. The length field then gets the focus.
    if (GetShapeState(shape) == kSpdFirstDown) {
        EnableSpdInputRange(0, 3);
        SetSpdInputFocus(0);
    }
}

void LineDrag(Snapper* shape, PointValue p)
{
    if (!IsDropped(shape)) {
        const int32_t state = GetShapeState(shape);
        if (state == kSpdFirstDown) {
            // Up to six drag events leave the press a plain click. The seventh switches the state
            // without stretching, and the eighth is the first to move the end.
            if (++gDragEvents >= kDragEventsToStretch) SetShapeState(shape, kSpdDragging);
        } else if (state == kSpdDragging) {
            StretchLineEnd(shape, p);
            if (ShowsPanel(shape)) {
                EnableSpdInputRange(0, 3);
                PanelStep(shape, p, 1, true);
            }
        }
    }
    // The parent's drag runs in each case, after the line has been stretched.
    UpPoint(kSpdDrag, shape, p);
}

void LineRelease(Snapper* shape, PointValue p)
{
    // The state is kept from before the parent's release, which may change it. A release out of
    // kSpdFirstDown only sets the first point, so no segment is finished and the chain must not go
    // on.
    const int32_t before = GetShapeState(shape);
    if (before == kSpdIdle) return;
    UpPoint(kSpdRelease, shape, p);
    if (before != kSpdFirstDown && before != kSpdJustPasted) ContinuePolyLine(shape);
}

void LineDragRelease(Snapper* shape, PointValue p)
{
    UpPoint(kSpdDragRelease, shape, p);
    // Here the state after the parent's call decides, unlike in LineRelease: if the shape is still
    // in kSpdFirstDown or kSpdJustPasted, no segment was finished by this drag.
    const int32_t after = GetShapeState(shape);
    if (after != kSpdFirstDown && after != kSpdJustPasted) ContinuePolyLine(shape);
}

void LineDragExit(Snapper* shape, PointValue p)
{
    // Leaving while the end is still awaited ends the chain, so its vertices are dropped. The test
    // comes before the parent's exit, which may change the state.
    if (GetShapeState(shape) == kSpdFirstPlaced) ClearSegmentHistory();
    UpPoint(kSpdDragExit, shape, p);
}

void LineAnimate(Snapper* shape, PointValue p)
{
    if (GetShapeState(shape) == kSpdWaiting && !IsDropped(shape)) {
        // Angle and attachment are read before the parent's animate step, which may move the
        // shape: afterwards the direction from the old position to the mouse would be lost. With
        // an attachment present, the line is turned back to that direction.
        const double angle = GetPointAngle(shape->p, p);
        const bool matched = GetAnimateAttach() != nullptr;
        UpPoint(kSpdAnimate, shape, p);
        if (matched && IsAnimating(shape)) AnimateRot(shape, angle);
        return;
    }
    UpPoint(kSpdAnimate, shape, p);
}

intptr_t LineTypedInput(Snapper* shape, PointValue p, int32_t atEnd)
{
    // The typed values are not passed in. The stretch functions read them from the panel's fields,
    // and the point only supplies what the fields leave open.
    if (atEnd)
        StretchLineEnd(shape, p);
    else
        StretchLineStart(shape, p);
    return 1;
}

void LineKey(Snapper* shape, int32_t key, int32_t down, int32_t shift, int32_t ctrl, int32_t alt)
{
    if (!IsSpdInputPanelActive()) {
        if (auto fn =
                Up<void (*)(Snapper*, int32_t, int32_t, int32_t, int32_t, int32_t)>(kSpdKeyCommand))
            fn(shape, key, down, shift, ctrl, alt);
        return;
    }
    // With the panel active, the parent's key method is not called. Steps along the chain act on
    // the shape the panel serves and use the panel's stored point.
    Snapper* served = GetSpdInputShape();
    if (!down || !served) return;
    if (HandleLineInputKey(shape, key, down, shift)) return;
    if (key == 25) StepForwardSegment(served, GetSpdInputPoint());
    if (key == 26) StepBackSegment(served, GetSpdInputPoint());
}

void LineShowMessage(Snapper* shape)
{
    char length[30], height[30], elevation[30];
    FormatDist(length, sizeof length, Width(shape));
    FormatDist(height, sizeof height, GetRealPropOrZero(shape, &zcs::height));
    FormatDist(elevation, sizeof elevation, GetRealPropOrZero(shape, &spd::Elevation));
    // The angle is shown turning the other way from the shape's rotation: a rotation of 90 degrees
    // reads 270.00. Norm makes a rotation of 0 read 0.00 and not 360.00.
    const double angle = Norm(kSpdTwoPi - shape->rot) * 180 / kSpdPi;
    char text[200];
    // The colour is added only for a shape that has a surface table.
    if (GetHolderSurfaces(shape))
        mSafeSPrintf(text, "%s %s  %s %s  %s %s  %s %0.2f\xB0 %s %s", SpdText("LineInputLength"),
                     length, SpdText("Height"), height, SpdText("Elevation"), elevation,
                     SpdText("Angle"), angle, SpdText("Color"),
                     SpdText(GetLineFaceColorText(shape)));
    else
        mSafeSPrintf(text, "%s %s  %s %s  %s %s  %s %0.2f\xB0", SpdText("LineInputLength"), length,
                     SpdText("Height"), height, SpdText("Elevation"), elevation, SpdText("Angle"),
                     angle);
    PutStatusText(text);
}

SnapperClass* gBasicLine = nullptr;

void ForgetBasicLine(ClassRecord* record)
{
    // The cached pointer is cleared before the record is destroyed, so it cannot outlive the
    // class.
    if (record == gBasicLine) gBasicLine = nullptr;
    DestroySnapperClass(record);
}

// ---- LineStretchClass ----

intptr_t LineStretchTo(Snap* snap, PointValue p)
{
    Snapper* line = snap ? snap->obj : nullptr;
    if (!line) return 0;
    // A line with connections is left to the stretch of ExtendStretchClass, and neither the panel
    // nor the rules for typed values take part.
    if (CountConnects(line) > 0) {
        auto base = reinterpret_cast<intptr_t (*)(Snap*, PointValue)>(
            SnapClassSlots(SpdSnapClass("ExtendStretchClass"))[kSnapStretch]);
        return base ? base(snap, p) : 0;
    }
    const int32_t mode = GetExtendStretchMode();
    const bool show = mode == kSpdStretchDrag || mode == kSpdStretchFollow;
    // The snap named right is the line's end; any other name is taken as its start. This also
    // chooses which of the two stretch functions runs and how the fields are filled.
    const int32_t atEnd = GetSnapName(snap) == &zn::right ? 1 : 0;
    const int32_t now = SetSpdInputPanel(show, nullptr, snap, atEnd, p);
    if (show) {
        FillLineInputFields(line, p, atEnd);
        ClearSpdLocksOnShake(line);
    }
    if (now) LoadSpdInputLocks(line);
    if (atEnd)
        StretchLineEnd(line, p);
    else
        StretchLineStart(line, p);
    return 0;
}

// ---- Walls ----

// A curve without its repeated points (within the tolerance).
Curve* CleanedCurve(const Curve* curve, double tol)
{
    Curve* out = NewCurve(CurvePointCount(curve) + 1, GetCurveArcRes(curve));
    PointValue last {kUnset, kUnset};
    for (int i = 0; i < CurvePointCount(curve); i++) {
        const CurvePoint* p = GetCurvePoint(curve, i);
        // The comparison is with the last point kept, not the last one read, so small steps cannot
        // add up unseen. With a tolerance of 0.0001 and x at 0, 0.00006 and 0.00012, the second is
        // dropped and the third kept.
        if (i > 0 && std::fabs(p->x - last.x) < tol && std::fabs(p->y - last.y) < tol) continue;
        AddCurvePoint(out, p->x, p->y);
        last = MakePoint(p->x, p->y);
    }
    return out;
}

bool CurvesOverlap(const Curve* a, const Curve* b)
{
    // Without a crossing, each curve lies wholly inside or wholly outside the other, so testing
    // one point of each is enough to find containment.
    if (CountCurveCrossings(a, b) > 0) return true;
    return (CurvePointCount(b) > 0 && IsPointInsideCurve(a, GetCurveFirstPoint(b))) ||
           (CurvePointCount(a) > 0 && IsPointInsideCurve(b, GetCurveFirstPoint(a)));
}

// Half the sum of the cross products of neighbouring points, with the last point joined to the
// first. The unit square (0,0), (1,0), (1,1), (0,1) gives (0+1+1+0)/2 = 1; the same points in
// reverse give -1.
double SignedArea(const Curve* c)
{
    double a = 0;
    const int n = CurvePointCount(c);
    for (int i = 0; i < n; i++) {
        const CurvePoint* p = GetCurvePoint(c, i);
        const CurvePoint* q = GetCurvePoint(c, (i + 1) % n);
        a += p->x * q->y - q->x * p->y;
    }
    return a / 2;
}

}  // namespace

// Unites overlapping outlines in place. After each union the search starts again, since the larger
// outline may now touch one that was passed before. A union takes one outline out of the sequence,
// so the loop ends.
void MergeOutlines(pseq* outlines)
{
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = outlines->first; i <= outlines->last; i++) {
            auto* c = static_cast<Curve*>(outlines->cells[i]);
            // The cleaned copy takes the cell and the curve it was made from is deleted, so the
            // sequence keeps owning exactly what it holds. Pointers to curves taken before the
            // call are no longer valid.
            outlines->cells[i] = CleanedCurve(c, 0.0001);
            DeleteCurve(c);
        }
        for (int i = outlines->first; i <= outlines->last && !changed; i++)
            for (int j = i + 1; j <= outlines->last && !changed; j++) {
                auto* a = static_cast<Curve*>(outlines->cells[i]);
                auto* b = static_cast<Curve*>(outlines->cells[j]);
                if (!CurvesOverlap(a, b)) continue;
                // If no union can be made, both outlines stay as they are and the search goes on
                // with the next pair.
                if (Curve* u = UniteClosedCurves(a, b)) {
                    outlines->cells[i] = u;
                    DeleteCurve(a);
                    DeleteCurve(b);
                    // j is greater than i, so removing cell j does not shift the united curve in
                    // cell i.
                    RemovePSeqAt(outlines, j);
                    changed = true;
                }
            }
    }
}

// The hole is in face coordinates, where both sides of the face run from 0 to 1. A closed hole is
// kept within 0.0001 and 0.9999, so a door reaching the floor at 0 starts at 0.0001 and does not
// touch the face's edge. An open curve keeps its points, but its direction is still corrected.
void FitFaceHole(Curve* hole)
{
    if (IsCurveClosed(hole))
        for (int k = 0; k < CurvePointCount(hole); k++) {
            CurvePoint* p = GetCurvePoint(hole, k);
            for (double* c : {&p->x, &p->y}) {
                if (*c > 0.9999 && std::fabs(*c - 0.9999) >= 1e-10) *c = 0.9999;
                if (*c < 0.0001 && std::fabs(*c - 0.0001) >= 1e-10) *c = 0.0001;
            }
        }
    // The kit cuts away what a clockwise loop encloses.
    if (SignedArea(hole) > 0) ReverseCurve(hole);
}

namespace {

Obj3D WallFace(Snapper* shape, double x, double y, double elevation, double length, double height,
               double angle, const pseq* holes, bool back)
{
    // The back face starts at the line's end and has a negative width, so its u coordinate runs
    // from the end to the start. The holes given for it must already be mirrored, as holesOf does
    // in MakeSolidLineWall3D.
    Obj3D face =
        back ? RectWH3D(length, 0, 0, -length, height, 1) : RectWH3D(0, 0, 0, length, height, 1);
    if (!face) return 0;
    TextureSpace* space = NewTextureSpace("arbitrary plane", 0);
    if (!back)
        SetArbitraryPlaneTextureSpace(&space, 1, 1, NewFloatTriple(0, 0, 0),
                                      NewFloatTriple(0, -1, 0), NewFloatTriple(0, 0, -1));
    ApplySurfaceTexture(shape, static_cast<SurfacePrim>(face), "SideFace", space);
    DeleteTextureSpace(&space);
    if (holes && CountSeq(holes) > 0) {
        // The trim works on copies, which are deleted afterwards. The holes passed in stay with
        // the caller.
        pseq* copies = NewPSeq(CountSeq(holes));
        for (int i = holes->first; i <= holes->last; i++)
            AppendPSeq(copies, CopyCurve(static_cast<const Curve*>(holes->cells[i])));
        TrimPrimWithCurves3D(face, copies, 0);
        DeleteCurveSeq(copies);
    }
    // The rectangle is built along its own axes, then textured and trimmed, and only at the end
    // moved to the line's place and angle.
    PlacePrim3D(face, x, y, elevation, angle);
    return face;
}

}  // namespace

// ---- Geometry of a line ----

PointValue GetLineEndPoint(const Snapper* line)
{
    // The end is not stored but worked out from position, rotation and width. A line at (2,1)
    // turned by 90 degrees with width 3 ends at (2,4), so changing any of the three moves the end.
    return TransformObjPos(line, MakePoint(Width(line), 0));
}

LineValue GetLineSegment(const Snapper* line) { return LineValue {line->p, GetLineEndPoint(line)}; }

// ---- Angle and length rules ----

double SnapAngleToAxes(double angle)
{
    // An axis catches angles up to 3 degrees to either side: 88 gives 90, while 85 matches
    // nothing. The limits are normalised, so around 0 the arc runs from 357 to 3.
    constexpr double w = 3 * kDeg;
    const double a = Norm(angle);
    for (double axis : {0.0, kSpdPi / 2, kSpdPi, 3 * kSpdPi / 2})
        if (IsAngleInArc(a, Norm(axis - w), Norm(axis + w))) return axis;
    return kUnset;
}

double SnapAngleToStep(double angle, double stepDegrees)
{
    // The candidates advance by whole degrees: a step below one degree (or no number) matches
    // nothing, only the axes snap then.
    if (!(stepDegrees >= 1)) return kUnset;
    const double a = Norm(angle), s = stepDegrees * kDeg;
    // Zero is tested first because its arc crosses the full turn: with a step of 15 it runs from
    // 352.5 to 7.5.
    if (IsAngleInArc(a, Norm(-s / 2), s / 2)) return 0;
    // -1 marks "no match", as a matching candidate is never negative.
    double result = -1;
    // With a step of 15 an angle of 50 falls in the arc from 37.5 to 52.5 and gives 45. A step of
    // 22.5 is cut to the candidates 0, 22, 44, 66 and so on. Arcs may then overlap, and as the
    // loop does not stop at a match, the later candidate wins: 33 gives 44.
    for (double m = 0; m <= 359; m = std::trunc(m + stepDegrees))
        if (IsAngleInArc(a, Norm(m * kDeg - s / 2), Norm(m * kDeg + s / 2))) result = m * kDeg;
    return std::fabs(result + 1) < 1e-10 ? kUnset : result;
}

double SnapAngleToGeometry(double x, double y, double angle)
{
    // The filter and the object map are shared, so both are set up again here before use. The
    // filter's context is the shape that owns the snap and supplies the tolerance; without a live
    // owner the search square has no size.
    FeatureFilter* filter = GetSpdSnapFeature();
    auto* owner = static_cast<Snapper*>(filter->context);
    const double r = owner && IsFullyAlive(owner) ? GetSpdSnapTolerance(owner) : 0;
    const PointValue q = MakePoint(x, y);
    HashSet* set = GetSpdSnapObjMap();
    ClearHashSet(set);
    const RectValue square = MakeRect(x - r, y - r, 2 * r, 2 * r);
    if (View* view = GetCurView()) GetGridObjsInRect(view, set, square);
    InitFeatureFilter(filter, q, r * r, nullptr, MakePoint(kUnset, kUnset));
    PutFeatureFilterRect(filter, square);
    PutFeatureFilterAllKinds(filter, 0);
    // The set is walked bucket by bucket, and each key is a shape. Only visible, live shapes whose
    // class offers a snap graph add features.
    for (int b = 0; b <= set->mask; b++)
        for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next) {
            auto* obj = reinterpret_cast<Snapper*>(e->key);
            if (!IsFullyAlive(obj) || !IsZVisible(obj)) continue;
            auto shape = SpdObjSlot<Graph* (*)(Snapper*)>(obj, kSpdFeatureSnapShape);
            if (Graph* graph = shape ? shape(obj) : nullptr)
                CollectGraphFeatures(graph, MakePoint(0, 0), obj->p, obj->rot, 1.0, obj, filter);
        }
    // The limit is 6 degrees, in radians.
    const double limit = 0.10471975511965977;
    // A direction counts together with its opposite and its two perpendiculars. Beside a wall at 0
    // degrees, a line drawn at 86 is 4 degrees from the perpendicular and becomes 90.
    auto tryDirection = [&](double d, double* out) {
        for (double c : {d, Norm(d + kSpdPi), Norm(d + kSpdPi / 2), Norm(d + 3 * kSpdPi / 2)})
            if (GetAngleDiff(c, angle) < limit) {
                *out = c;
                return true;
            }
        return false;
    };
    // The first feature that fits decides, not the closest in angle.
    for (int i = 0; i < CountFeatures(filter); i++) {
        const Feature* f = GetFeature(filter, i);
        double found = 0;
        switch (f->kind) {
        case kFeatureSegment:
            // Only a segment that passes through the given point can guide the angle; one merely
            // nearby is ignored.
            if (IsPointOnSegment(q, f->p0, f->p1, 1e-6) &&
                tryDirection(GetPointAngle(f->p0, f->p1), &found))
                return found;
            break;
        case kFeatureArc: {
            const PointValue s = GetPolarPoint(f->p0, f->start, f->radius);
            const PointValue e = GetPolarPoint(f->p0, f->end, f->radius);
            if (IsNearPoint(q, s, 1e-6)) {
                // The tangent at an arc's start is its start angle less a quarter turn, at its end
                // the end angle plus a quarter turn. Adding two full turns keeps the fmod result
                // from going negative.
                if (tryDirection(std::fmod(f->start - kSpdPi / 2 + 4 * kSpdPi, kSpdTwoPi), &found))
                    return found;
            } else if (IsNearPoint(q, e, 1e-6)) {
                if (tryDirection(std::fmod(f->end + kSpdPi / 2, kSpdTwoPi), &found)) return found;
            }
            break;
        }
        case kFeatureEArc:
            // Each end of the elliptical arc is worked out in the ellipse's own axes, then turned
            // and moved into place. For the tangent it is turned back, and the ellipse's rotation
            // is added to the result.
            for (double t : {f->start, f->end}) {
                const PointValue at = AddPoint(
                    f->p0, RotatePoint(MakePoint(std::cos(t) * f->radius, std::sin(t) * f->ry),
                                       MakePoint(0, 0), f->rotation));
                if (!IsNearPoint(q, at, 1e-6)) continue;
                const PointValue local =
                    RotatePoint(SubPoint(at, f->p0), MakePoint(0, 0), -f->rotation);
                const double d = Norm(
                    EllipseTangentAngle(MakePoint(0, 0), local, f->radius, f->ry) + f->rotation);
                if (tryDirection(d, &found)) return found;
            }
            break;
        case kFeaturePoint:
            break;
        default:
            ZR_IMPOSSIBLE_AS(kZrSourceName);
            break;
        }
    }
    return kUnset;
}

void RoundLengthToStep(double* length, double step)
{
    if (!length || !std::isfinite(step) || step <= 0) return;
    // While a MeasureLine is in hand the length stays as measured.
    if (CanvasWindow* w = GetCurWindow())
        if (IsSpdInstance("MeasureLine", GetCursorObj(w))) return;
    double& l = *length;
    // The count comes from the length as given: a length of 0 or below (a projection onto a
    // typed angle behind the start) keeps its side.
    const double n = std::ceil(l / step);
    // A length of up to half a step is raised to a whole step, so a short positive length does not
    // round to zero.
    if (l < step / 2 || std::fabs(l - step / 2) < 1e-10) l = step;
    // Rounds to the nearest step, with an exact half going down. With a step of 0.5, 1.3 gives n =
    // 3 and d = 1.0; it lies above 1.25 and becomes 1.5, while 1.2 and 1.25 become 1.0. A length
    // of -1.3 gives n = -2 and ends as -1.0.
    const double d = step * (n - 1);
    if (step / 2 + d < l && std::fabs(step / 2 + d - l) >= 1e-10)
        l = step * n;
    else
        l = d;
}

namespace {

// Steps count for superdraw and house shapes that are no line measures, while neither offset is
// typed.
bool StepsApply(bool measuresToo)
{
    Snapper* shape = nullptr;
    // The object on the cursor comes before the selected one; with neither, no steps apply.
    if (CanvasWindow* w = GetCurWindow()) shape = GetCursorObj(w);
    if (!shape) shape = GetSelectObj();
    if (!shape || !shape->klass) return false;
    const char* pkg = GetObjPkgName(shape);
    if (!pkg || (std::strcmp(pkg, kSpdPkg) != 0 && std::strcmp(pkg, "StdCommonHouse") != 0))
        return false;
    // ConstrainLineEnd leaves a LineMeasure out of the steps, ConstrainLineStart lets it take
    // them.
    if (!measuresToo && IsSpdInstance("LineMeasure", shape)) return false;
    return !IsSpdInputLocked(2) && !IsSpdInputLocked(3);
}

void Recompute(PointValue from, PointValue to, double* length, double* angle)
{
    *angle = GetPointAngle(from, to);
    *length = GetDistance(from, to);
}

// With an angle but no length, the length becomes the projection of the mouse onto that direction:
// a mouse 5 away at 53.13 degrees and an angle of 0 give 3. It is negative when the mouse lies
// behind the start. The angle may be a snapped one and need not have been typed.
void ApplyTypedLengthAngle(int32_t pointSnapped, bool stepsApply, double* length, double* angle,
                           double typedLength, double typedAngle)
{
    const double lengthStep = GetSpdLengthStep();
    const bool l = !IsUnsetReal(typedLength), a = !IsUnsetReal(typedAngle);
    if (l && a) {
        *length = typedLength;
        *angle = typedAngle;
    } else if (l) {
        *length = typedLength;
    } else if (a) {
        *length = std::cos(*angle - typedAngle) * *length;
        // Rounding follows the projection, so the length along the final direction is what lands
        // on a step.
        if (stepsApply && lengthStep > 0) RoundLengthToStep(length, lengthStep);
        *angle = typedAngle;
    } else if (stepsApply && lengthStep > 0 && !pointSnapped) {
        // A length that comes from a snapped point is not rounded, as that would pull the line off
        // the point.
        RoundLengthToStep(length, lengthStep);
    }
}

bool Over(double length)
{
    return length > kSpdMaxDrawnLength && std::fabs(length - kSpdMaxDrawnLength) >= 1e-10;
}

}  // namespace

// Applies typed offsets first, then an angle, then the length rules. The end point is changed only
// by typed offsets; a snapped angle or rounded length is reported through length and angle alone,
// so the caller must place the line from those.
void ConstrainLineEnd(int32_t pointSnapped, double startX, double startY, PointValue* end,
                      double* length, double* angle)
{
    const PointValue start = MakePoint(startX, startY);
    const double x = GetSpdInputValue(2), y = GetSpdInputValue(3);
    // The y field counts against the direction of the model's y, hence the minus. The unset test
    // comes before it, because a negated unset value would pass as a real offset.
    const double dx = x, dy = IsUnsetReal(y) ? kUnset : -y;
    // Two offsets fix the point fully, so the function returns before the steps, the angle snaps
    // and the length limit.
    if (!IsUnsetReal(dx) && !IsUnsetReal(dy)) {
        *end = MakePoint(startX + dx, startY + dy);
        Recompute(start, *end, length, angle);
        return;
    }
    // One typed offset replaces that coordinate and leaves the other to the mouse. Length and
    // angle are worked out again, since the rules below start from them.
    if (!IsUnsetReal(dx)) {
        end->x = startX + dx;
        Recompute(start, *end, length, angle);
    }
    if (!IsUnsetReal(dy)) {
        end->y = startY + dy;
        Recompute(start, *end, length, angle);
    }
    double typedAngle = GetSpdInputValue(1);
    const bool stepsApply = StepsApply(false);
    // A snapped point keeps its exact direction. Otherwise the angle step is tried, or the axes
    // alone if the step is 0 or steps do not apply, and nearby geometry only when those match
    // nothing.
    if (!pointSnapped && IsUnsetReal(typedAngle)) {
        const double step = GetSpdAngleStep();
        if (stepsApply)
            typedAngle =
                std::fabs(step) < 1e-10 ? SnapAngleToAxes(*angle) : SnapAngleToStep(*angle, step);
        else
            typedAngle = SnapAngleToAxes(*angle);
        if (IsUnsetReal(typedAngle)) typedAngle = SnapAngleToGeometry(startX, startY, *angle);
    }
    // A projection behind the start comes back negative. Its size is then used as the length, and
    // the line still points along the given angle.
    ApplyTypedLengthAngle(pointSnapped, stepsApply, length, angle, GetSpdInputValue(0), typedAngle);
    *length = std::fabs(*length);
    if (Over(*length)) *length = kSpdMaxDrawnLength;
}

// The mirror of ConstrainLineEnd: the end is fixed and typed offsets count from it, while the
// angle still runs from start to end. Two typed offsets do not end the function early here.
void ConstrainLineStart(int32_t pointSnapped, double endX, double endY, PointValue* start,
                        double* length, double* angle)
{
    const PointValue end = MakePoint(endX, endY);
    const double x = GetSpdInputValue(2), y = GetSpdInputValue(3);
    const double dx = x, dy = IsUnsetReal(y) ? kUnset : -y;
    if (!IsUnsetReal(dx) && !IsUnsetReal(dy)) {
        *start = MakePoint(endX + dx, endY + dy);
        Recompute(*start, end, length, angle);
    } else {
        if (!IsUnsetReal(dx)) {
            start->x = endX + dx;
            Recompute(*start, end, length, angle);
        }
        if (!IsUnsetReal(dy)) {
            start->y = endY + dy;
            Recompute(*start, end, length, angle);
        }
    }
    double typedAngle = GetSpdInputValue(1);
    const bool stepsApply = StepsApply(true);
    if (!pointSnapped && IsUnsetReal(typedAngle)) {
        const double step = GetSpdAngleStep();
        // With steps in force nearby geometry is not consulted. Without them it is tried before
        // the axes, the reverse of the order used for the end.
        if (stepsApply) {
            typedAngle =
                std::fabs(step) < 1e-10 ? SnapAngleToAxes(*angle) : SnapAngleToStep(*angle, step);
        } else {
            typedAngle = SnapAngleToGeometry(endX, endY, *angle);
            if (IsUnsetReal(typedAngle)) typedAngle = SnapAngleToAxes(*angle);
        }
    }
    ApplyTypedLengthAngle(pointSnapped, stepsApply, length, angle, GetSpdInputValue(0), typedAngle);
    if (Over(*length)) *length = kSpdMaxDrawnLength;
}

// ---- Moving a line ----

void AnimateLine(Snapper* shape, PointValue start, double angle, double length, double thickness,
                 int32_t force)
{
    if (!IsAnimating(shape)) return;
    // The start is not compared. In both stretch functions one end stays fixed, so the start
    // cannot move without a change in length or angle.
    if (!force && std::fabs(length - Width(shape)) < 1e-10 &&
        std::fabs(thickness - Thick(shape)) < 1e-10 && std::fabs(shape->rot - angle) < 1e-10)
        return;
    AnimatePosRot(shape, start, angle);
    PutRealProp(shape, &zcs::width, length);
    // A thickness of zero means none was given, and the shape keeps its own. Length and thickness
    // are stored before the reshape, so that it works from the new values.
    if (std::fabs(thickness) >= 1e-10) PutRealProp(shape, &spd::thick, thickness);
    SpdReshape(shape);
    SpdCallVoid(shape, kSpdShowMessage);
}

void StretchLineEnd(Snapper* shape, PointValue mouse)
{
    const PointValue start = shape->p;
    PointValue p = mouse;
    auto snap = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(
        shape, kSpdFeatureSnap);
    int32_t snapped = snap && snap(shape, 1, start, &p) ? 1 : 0;
    // Doors and windows get a second chance to snap, on shape features, when their own snap found
    // nothing.
    if (!snapped && (IsSpdInstance("BasicDoor", shape) || IsSpdInstance("BasicWindow", shape)))
        snapped = SnapToShapeFeatures(shape, &p, nullptr);
    // Measured only now, because the snap may have replaced the mouse point.
    double angle = GetPointAngle(start, p), length = GetDistance(start, p);
    double thickness = Thick(shape);
    SetSpdFeatureSnapResult(snapped ? 2 : -2);
    if (!IsUnsetReal(GetSpdInputValue(4))) thickness = GetSpdInputValue(4);
    ConstrainLineEnd(snapped, start.x, start.y, &p, &length, &angle);
    AnimateLine(shape, start, angle, length, thickness, 0);
}

void StretchLineStart(Snapper* shape, PointValue mouse)
{
    // The end is taken before anything changes, since it depends on the position, rotation and
    // width that the stretch is about to replace.
    const PointValue end = GetLineEndPoint(shape);
    PointValue p = mouse;
    auto snap = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(
        shape, kSpdFeatureSnap);
    const int32_t snapped = snap && snap(shape, 1, end, &p) ? 1 : 0;
    double angle = GetPointAngle(p, end), length = GetDistance(p, end);
    double thickness = Thick(shape);
    if (!IsUnsetReal(GetSpdInputValue(4))) thickness = GetSpdInputValue(4);
    ConstrainLineStart(snapped, end.x, end.y, &p, &length, &angle);
    // The start is worked out back from the end, so rounding or an angle snap moves the start and
    // never the end. An end at (5,0) with length 3 and angle 0 puts the start at (2,0).
    const PointValue start =
        MakePoint(end.x - length * std::cos(angle), end.y - length * std::sin(angle));
    AnimateLine(shape, start, angle, length, thickness, 0);
}

namespace {

// A length within a millionth of zero is ignored. The undo record, the erasing and the removal
// from the grid come before the change because they concern the old shape; the new one goes back
// into the grid and is drawn afterwards.
void SetLength(Snapper* shape, double length, bool keepEnd)
{
    if (!shape || std::fabs(length) < 1e-6) return;
    UndoChangeObj(shape);
    EraseSnapper(shape);
    FlushGridObj(shape);
    const double old = Width(shape);
    if (keepEnd) {
        // The start moves back by the growth along the line: from length 3 to 5 at rotation 0 it
        // goes 2 to the left, and the end stays put.
        const double d = length - old;
        SetObjPos(shape, shape->p.x - d * std::cos(shape->rot),
                  shape->p.y - d * std::sin(shape->rot));
    } else if (std::strcmp(static_cast<const ClassRecordHead*>(shape->klass)->name, "DoubleDoor") ==
                   0 &&
               std::fabs(old) >= 1e-10) {
        // The two widths of a double door keep their proportion: 0.6 and 1.2 stretched from 1.8 to
        // 2.7 become 0.9 and 1.8. An old width of zero is kept out above, as it would be the
        // divisor.
        for (EnumSym w : {static_cast<EnumSym>(&spd::Width1), static_cast<EnumSym>(&spd::Width2)})
            PutRealProp(shape, w, GetRealPropOrZero(shape, w) * length / old);
    }
    PutRealProp(shape, &zcs::width, length);
    SpdReshape(shape);
    PutInGrid(shape);
    RedrawSnapper(shape, 0);
}

}  // namespace

void SetLineLengthKeepStart(Snapper* shape, double length) { SetLength(shape, length, false); }
void SetLineLengthKeepEnd(Snapper* shape, double length) { SetLength(shape, length, true); }

// ---- The typed-input fields of a line ----

intptr_t DeriveInputLength(SpdInputPanel*, int32_t)
{
    const double x = GetSpdInputValue(2), y = GetSpdInputValue(3);
    // The y field is negated to get back to model coordinates, here and in DeriveInputAngle.
    SetSpdInputValue(0, GetDistance(MakePoint(0, 0), MakePoint(x, -y)));
    return ApplySpdTypedValues();
}

intptr_t DeriveInputAngle(SpdInputPanel*, int32_t)
{
    const double x = GetSpdInputValue(2), y = GetSpdInputValue(3);
    SetSpdInputValue(1, GetPointAngle(MakePoint(0, 0), MakePoint(x, -y)));
    return ApplySpdTypedValues();
}

intptr_t DeriveInputX(SpdInputPanel*, int32_t)
{
    SetSpdInputValue(2, std::cos(GetSpdInputValue(1)) * GetSpdInputValue(0));
    return ApplySpdTypedValues();
}

intptr_t DeriveInputY(SpdInputPanel*, int32_t)
{
    // The minus turns the model's y into the field's: length 2 at a model angle of 30 degrees
    // gives -1.
    SetSpdInputValue(3, -std::sin(GetSpdInputValue(1)) * GetSpdInputValue(0));
    return ApplySpdTypedValues();
}

// Length and angle each conflict with x and y, entered in both directions. Length with angle and x
// with y are not listed, so either pair can be given together.
void SetLineInputConflicts()
{
    AddSpdInputConflict(0, 2);
    AddSpdInputConflict(0, 3);
    AddSpdInputConflict(1, 2);
    AddSpdInputConflict(1, 3);
    AddSpdInputConflict(2, 0);
    AddSpdInputConflict(2, 1);
    AddSpdInputConflict(3, 0);
    AddSpdInputConflict(3, 1);
}

void FillLineInputFields(Snapper* shape, PointValue, int32_t atEnd)
{
    const double a = Width(shape);
    // The fields describe the moving end as seen from the fixed one. When the start moves, that is
    // the line's direction plus half a turn: a line of length 3 at rotation 0 shows x as -3.
    const double e = atEnd ? shape->rot : shape->rot + kSpdPi;
    SetSpdInputValue(0, a);
    SetSpdInputValue(1, e);
    SetSpdInputValue(2, std::cos(e) * a);
    SetSpdInputValue(3, -(std::sin(e) * a));
}

int32_t ApplyArrowKeyAngle(int32_t key)
{
    SpdInputPanel* panel = GetSpdInputPanel();
    int32_t field = -1;
    // If several angle fields have a nonzero op, the last one is used; without one the key is not
    // taken.
    for (int32_t i = 0; i < static_cast<int32_t>(panel->labels.size()); i++)
        if (panel->kinds[i] == kSpdInputAngle && panel->ops[i]) field = i;
    if (field < 0 || !GetSpdInputShape()) return 0;
    double angle = 0;
    // The angles are in the model's sense, where the y field is negated: 270 degrees gives a
    // positive typed y, 90 degrees a negative one.
    switch (key) {
    case 257:
        angle = 3 * kSpdPi / 2;
        break;
    case 259:
        angle = kSpdPi;
        break;
    case 261:
        angle = 0;
        break;
    case 263:
        angle = kSpdPi / 2;
        break;
    default:
        return 0;
    }
    // The value goes in first, then the lock, and the locks are stored before the typed values are
    // applied to the shape.
    SetSpdInputValue(field, angle);
    LockSpdInput(field);
    StoreSpdInputLocks();
    ApplySpdTypedValues();
    return 1;
}

// The panel's own key handling comes first. An arrow key then fixes the angle, and if the length
// is already locked nothing is left to choose, so the input is committed at once. Key releases are
// not taken.
int32_t HandleLineInputKey(Snapper*, int32_t key, int32_t down, int32_t reverse)
{
    if (!down) return 0;
    if (HandleSpdInputKey(key, reverse)) return 1;
    if (!ApplyArrowKeyAngle(key)) return 0;
    if (IsSpdInputLocked(0)) CommitSpdInput();
    return 1;
}

const char* GetLineFaceColorText(const Snapper* shape)
{
    // The text lives in one static buffer that the next call overwrites, so a caller must use or
    // copy it before calling again. It is empty when no face or colour name is found.
    static char text[256];
    text[0] = 0;
    const SurfaceTable* table = GetHolderSurfaces(shape);
    const SurfaceRecord* face = table ? GetSurface(table, "LineFace") : nullptr;
    if (!face) return text;
    switch (face->type) {
    case kSurfacePlaceholder:
    case kSurfaceRgb: {
        const char* name = face->color ? face->color->name : nullptr;
        if (!name || std::strcmp(name, " ") == 0) break;
        if (std::strcmp(name, "Custom") == 0) {
            std::snprintf(text, sizeof text, "%s", name);
            break;
        }
        // The colour's explanation from the table is preferred; without one the name itself is
        // shown.
        const char* pkg = FindTuplePkg("StdCommon", "SurfaceRGBColor", name);
        const char* explanation =
            pkg ? GetTupleSTR(pkg, "SurfaceRGBColor", name, "explanation") : nullptr;
        std::snprintf(text, sizeof text, "%s", explanation ? explanation : name);
        break;
    }
    case kSurfaceState:
        if (face->state)
            std::snprintf(text, sizeof text, "%s",
                          GetSurfaceStateExplanation(shape, face->state->name));
        break;
    case kSurfaceTexture:
        std::snprintf(text, sizeof text, "%s", "Texture");
        break;
    case kSurfaceExternal:
        break;
    default:
        break;
    }
    return text;
}

// ---- The vertices of a polyline being drawn ----

void PushSegmentPoint(PointValue point)
{
    // A replayed segment presses on a vertex that is already in the list, and pushing it again
    // would double it.
    if (gReplay) return;
    History().push_back(point);
    if (!gHistoryQuit) {
        gHistoryQuit = true;
        PutQuitCallback(&FreeHistory);
    }
}

void ClearSegmentHistory()
{
    if (gReplay) return;
    History().clear();
    gSteppedBack = 0;
}

int32_t CountSegmentHistory() { return static_cast<int32_t>(History().size()); }

PointValue GetSegmentHistoryPoint(int32_t previous)
{
    // Counts back from the newest vertex past those stepped over. With four vertices and one
    // stepped back the index is 4-1-1 = 2, or 1 when the previous one is asked for. An index
    // outside the list gives an unset point.
    const int32_t index = CountSegmentHistory() - 1 - gSteppedBack - (previous ? 1 : 0);
    if (index < 0 || index >= CountSegmentHistory()) return MakePoint(kUnset, kUnset);
    return History()[static_cast<size_t>(index)];
}

int32_t GetSteppedBackSegments() { return gSteppedBack; }

// Cuts the tail that was stepped over: A, B, C, D with two stepped back leaves A, B. It has to run
// before a new vertex is pushed, or the new one would be among those removed.
void DropSteppedBackPoints()
{
    for (int32_t i = 0; i < gSteppedBack && !History().empty(); i++) History().pop_back();
    gSteppedBack = 0;
}

namespace {

void StepSegment(Snapper* shape, bool back)
{
    // Lock bits, window, class and layer are read before the exit and release below, after which
    // the shape can no longer be relied on.
    const intptr_t bits = GetPropOrNil(shape, &spd::Lock);
    CanvasWindow* w = GetObjWindow(shape);
    if (!w) w = GetCurWindow();
    SnapperClass* klass = ObjClass(shape);
    const int32_t layer = GetObjLayer(shape);
    gReplay = 1;
    SpdCallPoint(shape, kSpdExit, shape->p);
    if (w) ReleaseCursorObj(w);
    if (back) {
        UndoUnlessBusy();
    } else {
        // Stepping forward lowers the count first, so the restart finds the newer vertex. Stepping
        // back asks for the previous vertex and raises the count afterwards. With A, B, C a step
        // back restarts at B with the count at 1; a step forward then restarts at C with the count
        // at 0.
        gSteppedBack--;
        RedoUnlessBusy();
    }
    gReplay = 0;
    RestartSegmentAt(GetSpdInputPoint(), bits, klass, layer, back ? 1 : 0);
    if (back) gSteppedBack++;
}

}  // namespace

void StepBackSegment(Snapper* shape, PointValue)
{
    // The last condition keeps the first vertex: with three vertices at most two can be stepped
    // back over. The line must also be waiting for its end, with something to undo.
    if (!shape || !HasUndo() || IsDropped(shape) || GetShapeState(shape) != kSpdFirstPlaced ||
        gSteppedBack >= CountSegmentHistory() - 1)
        return;
    StepSegment(shape, true);
}

void StepForwardSegment(Snapper* shape, PointValue)
{
    if (!shape || !HasRedo() || IsDropped(shape) || GetShapeState(shape) != kSpdFirstPlaced ||
        gSteppedBack <= 0)
        return;
    StepSegment(shape, false);
}

void RestartSegmentAt(PointValue mouse, intptr_t lockBits, SnapperClass* klass, int32_t layer,
                      int32_t previous)
{
    // Does nothing while an animation is still running, so the old segment has to be let go before
    // this is called, as StepSegment does.
    if (GetAnimation() || !klass) return;
    CanvasWindow* w = GetCurWindow();
    if (!w) return;
    const PointValue at = GetSegmentHistoryPoint(previous);
    Snapper* next = NewSnapper(klass, layer);
    if (!next) return;
    ReleaseCursorObj(w);
    PutProp(next, &zcp::dropped, 0);
    PutCursorObj(w, next);
    if (lockBits) PutProp(next, &spd::Lock, lockBits);
    // It goes on with a chain: leaving it later keeps no short line of its own.
    if (GetPropOrNil(next, &spd::RepeatAsPolyLine)) PutProp(next, &spd::FirstPolyLine, 0);
    // Enter, select and release at the vertex bring the new segment to where its end is awaited,
    // as a click would, with the history held still. The final move comes after the flag is
    // cleared and takes the line to the mouse at once.
    gReplay = 1;
    SpdCallEnter(next, at, 1);
    SpdCallPoint(next, kSpdSelect, at);
    SpdCallPoint(next, kSpdRelease, at);
    gReplay = 0;
    SpdCallPoint(next, kSpdMove, mouse);
}

// ---- Classes ----

void superdraw::InitLineStretchClass()
{
    // Only the stretch slot is replaced. LineStretchTo still hands connected lines to the class it
    // derives from.
    SnapClass* klass =
        NewSnapClass(kSpdPkg, "LineStretchClass", SpdSnapClass("ExtendStretchClass"));
    if (!klass) return;
    SnapClassSlots(klass)[kSnapStretch] = reinterpret_cast<SnapMethod>(&LineStretchTo);
}

namespace {
// The line is given in the shape's own coordinates, from its origin along x.
void LineWallLines(const Snapper* shape, std::vector<LineValue>* lines)
{
    lines->push_back({MakePoint(0, 0), MakePoint(Width(shape), 0)});
}
}  // namespace

void superdraw::InitBasicLine()
{
    SnapperClass* klass = NewSnapperClass(kSpdPkg, "BasicLine", Parent(), nullptr, nullptr);
    if (!klass) return;
    gBasicLine = klass;
    klass->destroy = &ForgetBasicLine;
    SetClassOwnGraphs(klass);
    SpdSetSlot(klass, kSpdDrag, &LineDrag);
    SpdSetSlot(klass, kSpdDragRelease, &LineDragRelease);
    SpdSetSlot(klass, kSpdDragExit, &LineDragExit);
    SpdSetSlot(klass, kSpdSelect, &LineSelect);
    SpdSetSlot(klass, kSpdRelease, &LineRelease);
    SpdSetSlot(klass, kSpdEnter, &LineEnter);
    SpdSetSlot(klass, kSpdMove, &LineMove);
    SpdSetSlot(klass, kSpdAnimate, &LineAnimate);
    SpdSetSlot(klass, kSpdBeginAnimation, &LineBeginAnimation);
    SpdSetSlot(klass, kSpdShowMessage, &LineShowMessage);
    SpdSetSlot(klass, kSpdKeyCommand, &LineKey);
    SpdSetSlot(klass, kSpdTypedInput, &LineTypedInput);
    PutSpdWallLines(klass, &LineWallLines);
    // The list and its quit callback are set up with the class. PushSegmentPoint checks the
    // registration again because FreeHistory clears the flag.
    History();
    if (!gHistoryQuit) {
        gHistoryQuit = true;
        PutQuitCallback(&FreeHistory);
    }
}

void ContinuePolyLine(Snapper* shape)
{
    if (gContinuing) return;
    CanvasWindow* w = GetCurWindow();
    Snapper* next = w ? GetCursorObj(w) : nullptr;
    // Only once the segment is in the drawing: the cursor object is then its successor.
    if (!next || next == shape || !IsFullyAlive(next)) return;
    // Both the finished segment and its successor must ask for a polyline, otherwise the next line
    // starts free.
    if (!GetPropOrNil(shape, &spd::RepeatAsPolyLine) || !GetPropOrNil(next, &spd::RepeatAsPolyLine))
        return;
    gContinuing = 1;
    const PointValue end = GetLineEndPoint(shape);
    PutProp(next, &spd::FirstPolyLine, 0);
    LinkPolyLine2Segment(next, shape);
    // A PolyLine3 successor takes over the Adjust value, and the finished segment is reshaped now
    // that it is linked.
    if (std::strcmp(static_cast<const ClassRecordHead*>(next->klass)->name, "PolyLine3") == 0) {
        PutProp(next, &spd::Adjust, GetPropOrNil(shape, &spd::Adjust));
        SpdReshape(shape);
    }
    // Move, select and release at the old end act as a click there, so the next segment starts
    // exactly where this one stopped and only its end is still to be placed.
    SpdCallPoint(next, kSpdMove, end);
    SpdCallPoint(next, kSpdSelect, end);
    SpdCallPoint(next, kSpdRelease, end);
    gContinuing = 0;
}

// ---- Constructors ----

Snapper* NewLine(int32_t layer)
{
    SnapperClass* klass = SpdClass("Line");
    return klass ? NewSnapper(klass, layer) : nullptr;
}

namespace {

Snapper* InsertBetween(PointValue p0, PointValue p1, Snapper* temp, bool quiet, double limit)
{
    Snapper* line = NewLine(9);
    if (!line) return nullptr;
    if (quiet)
        AutoInsertObjPlain(line, p0);
    else
        AutoInsertObj(line, p0);
    // The insertion may leave no live line behind; the caller then gets null.
    if (!IsFullyAlive(line)) return nullptr;
    if (temp) {
        // The template's properties come before position, rotation and width, so the two points
        // decide the geometry. The lock is taken off again, so the new line does not inherit typed
        // restrictions.
        TakeShapeProps(line, temp);
        RemovePropIfAny(line, &spd::Lock);
    }
    // The line leaves the grid before its position changes and returns after the reshape, so the
    // grid holds it under its final extent.
    FlushGridObj(line);
    SetObjPos(line, p0.x, p0.y);
    SetObjRot(line, GetPointAngle(p0, p1));
    // If the limit cuts the distance, the line still starts at p0 and points at p1 but stops short
    // of it. InsertLine sets such a limit, while PlaceLine passes HugeCoord and so keeps the full
    // distance.
    PutRealProp(line, &zcs::width, std::fmin(GetDistance(p0, p1), limit));
    SpdReshape(line);
    PutInGrid(line);
    RedrawSnapper(line, 0);
    return line;
}

}  // namespace

Snapper* InsertLine(PointValue p0, PointValue p1, Snapper* temp)
{
    return InsertBetween(p0, p1, temp, false, kSpdMaxInsertedLength);
}

Snapper* PlaceLine(PointValue p0, PointValue p1, Snapper* temp)
{
    return InsertBetween(p0, p1, temp, true, HugeCoord);
}

// ---- Solid wall faces ----

Obj3D MakeSolidLineWall3D(Snapper* shape, double x, double y, double elevation, double length,
                          double height, double angle, int32_t twoFaces)
{
    // A face without a length or a height would divide by it when the openings are mapped.
    if (std::fabs(height) < 1e-10 || std::fabs(length) < 1e-10) return 0;
    // The segment is in the shape's own coordinates; FindLineOpenings transforms it by the shape.
    // The outlines it returns belong to this function and are deleted at the end.
    const LineValue segment {MakePoint(x, y), GetPolarPoint(MakePoint(x, y), angle, length)};
    pseq* outlines = FindLineOpenings(shape, segment);
    // The face's u runs along the line (on the back face from the line's end), v up from the
    // face's foot: an outline point (distance along the line, height) lies there.
    auto holesOf = [&](bool back) {
        pseq* holes = NewPSeq(outlines ? CountSeq(outlines) : 1);
        for (int i = outlines ? outlines->first : 0; outlines && i <= outlines->last; i++) {
            const auto* outline = static_cast<const Curve*>(outlines->cells[i]);
            Curve* hole = NewCurve(CurvePointCount(outline) + 1, GetCurveArcRes(outline));
            for (int k = 0; k < CurvePointCount(outline); k++) {
                const CurvePoint* p = GetCurvePoint(outline, k);
                // With length 4, height 2.5 and elevation 0, an outline point at (1, 2) lies at
                // (0.25, 0.8) on the front and (0.75, 0.8) on the back. This mirroring reverses
                // the direction of the loop, which FitFaceHole puts right afterwards.
                const double u = p->x / std::fabs(length);
                AddCurvePoint(hole, back ? 1 - u : u, (p->y + elevation) / std::fabs(height));
            }
            FitFaceHole(hole);
            AppendPSeq(holes, hole);
        }
        return holes;
    };
    pseq* holes = holesOf(false);
    Obj3D faces[2] = {WallFace(shape, x, y, elevation, length, height, angle, holes, false), 0};
    DeleteCurveSeq(holes);
    int32_t count = faces[0] ? 1 : 0;
    if (twoFaces) {
        holes = holesOf(true);
        // The back face goes into the next free cell, so if the front could not be made the list
        // still starts with a valid face.
        faces[count] = WallFace(shape, x, y, elevation, length, height, angle, holes, true);
        DeleteCurveSeq(holes);
        if (faces[count]) count++;
    }
    if (outlines) DeleteCurveSeq(outlines);
    return count > 0 ? NewPrimList3D(count, faces) : 0;
}

Obj3D MakePlainLineWall3D(Snapper*, double x, double y, double elevation, double length,
                          double height, double angle)
{
    // The same limits as for the solid wall, but this face is neither textured nor cut by
    // openings.
    if (std::fabs(height) < 1e-10 || std::fabs(length) < 1e-10) return 0;
    Obj3D face = RectWH3D(0, 0, 0, length, height, 0);
    PlacePrim3D(face, x, y, elevation, angle);
    return face;
}

pseq* FindLineOpenings(Snapper* shape, LineValue segment)
{
    pseq* outlines = NewPSeq(4);
    const PointValue a = shape ? TransformObjPos(shape, segment.p1) : segment.p1;
    const PointValue b = shape ? TransformObjPos(shape, segment.p2) : segment.p2;
    const double d = GetPointAngle(a, b), length = GetDistance(a, b);
    // The ends are pushed out by 0.00001, so that the pick box reaches slightly beyond the line at
    // both ends.
    const PointValue a2 = GetPolarPoint(a, d + kSpdPi, 0.00001);
    const PointValue b2 = GetPolarPoint(b, d, 0.00001);
    const RectValue box = MakeSpdPickRect(a2.x, a2.y, b2.x, b2.y);
    // This is the same map that SnapAngleToGeometry uses. The openings are copied into a vector
    // first, so the map is no longer needed once their own methods are called. A shape counts as
    // an opening if its class has the outline method.
    HashSet* set = GetSpdSnapObjMap();
    ClearHashSet(set);
    if (View* view = GetCurView()) GetGridObjsInRect(view, set, box);
    std::vector<Snapper*> openings;
    for (int bk = 0; bk <= set->mask; bk++)
        for (auto* e = static_cast<HashLink*>(set->buckets[bk]); e; e = e->next) {
            auto* obj = reinterpret_cast<Snapper*>(e->key);
            if (obj != shape && IsFullyAlive(obj) &&
                SpdObjSlot<Graph* (*)(Snapper*)>(obj, kSpdOpeningOutline))
                openings.push_back(obj);
        }
    // Rounding to three decimals takes out the small errors that turning the points into the
    // opening's coordinates leaves behind: 0.0004 becomes 0 and 1.2996 becomes 1.3.
    auto round3 = [](double v) { return std::floor(v * 1000 + 0.5) / 1000; };
    for (Snapper* opening : openings) {
        const double t = GetRealPropOrZero(opening, &zcs::depth);
        const bool deep = t > 0 && std::fabs(t) >= 1e-10;
        // A test line across the opening's depth at its own x = 0, longer by 0.001 at both ends.
        // Depth 0.2 gives y from 0.201 to -0.001, depth -0.2 from -0.201 to 0.001. Even with no
        // depth it keeps a length of 0.002 and can be crossed.
        const PointValue c0 = MakePoint(0, deep ? t + 0.001 : t - 0.001);
        const PointValue c1 = MakePoint(0, deep ? -0.001 : 0.001);
        PointValue la = InverseTransformObjPos(opening, a), lb = InverseTransformObjPos(opening, b);
        la = MakePoint(round3(la.x), round3(la.y));
        lb = MakePoint(round3(lb.x), round3(lb.y));
        // Only an opening parallel to the line within one degree, in either direction, can cut it.
        const bool along = IsNearAngle(opening->rot, d, kDeg);
        const bool against = IsNearAngle(opening->rot, Norm(d + kSpdPi), kDeg);
        if (!along && !against) continue;
        int found = 0;
        PointValue cross {};
        IntersectSegmentsTol(LineValue {la, lb}, LineValue {c0, c1}, &found, &cross, 0.01);
        if (!found) continue;
        auto outline = SpdObjSlot<Graph* (*)(Snapper*)>(opening, kSpdOpeningOutline);
        Graph* graph = outline ? outline(opening) : nullptr;
        if (!graph) continue;
        if (Graph* path = FindGraphById(graph, &gd::GPath)) {
            if (Curve* curve = NewCurveFromGraph(path, kDeg)) {
                // The crossing marks the opening's origin on the line, so its distance from the
                // line's first point is where the outline belongs along the wall.
                const double along0 = GetDistance(la, cross);
                if (against) {
                    // An opening turned against the line extends backwards from its origin, so x
                    // is negated; the points are taken in reverse so that the loop keeps its
                    // direction. An outline from 0 to 0.9 at distance 3 becomes -0.9 to 0 and then
                    // covers 2.1 to 3.
                    Curve* mirrored = NewCurve(CurvePointCount(curve), GetCurveArcRes(curve));
                    for (int k = CurvePointCount(curve) - 1; k >= 0; k--) {
                        const CurvePoint* p = GetCurvePoint(curve, k);
                        AddCurvePoint(mirrored, -p->x, p->y);
                    }
                    DeleteCurve(curve);
                    curve = mirrored;
                }
                TranslateCurve(curve, along0, 0);
                AppendPSeq(outlines, curve);
            }
        }
        DeleteGraph(graph);
    }
    (void)length;
    // Overlapping outlines are united before they are handed out. The sequence and its curves
    // belong to the caller, who gets an empty sequence and not null when nothing cuts the line.
    MergeOutlines(outlines);
    return outlines;
}
