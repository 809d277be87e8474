/*
 * Carries out the rotate, scale and zoom commands on the current selection and window. A rotation
 * checks that the connected group allows it, records the group for undo, moves it through the
 * animation layer and then ends the step. A scale or zoom command works out a new n for 1:n, sets
 * the view to it and only then tells the objects and the registered listeners, which may depend on
 * the scale. The functions with NoUndo in their names leave the undo step to their caller. The
 * hooks are optional, and each is tested before it is called.
 */
#include "kernel/core/ui/zoomcmd.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/status.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/core/ui/zoomcmd");

namespace {

constexpr double kTol = 1e-10;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;
constexpr int32_t kSlotLimitRot = 57;
constexpr int32_t kSlotAllowRot = 168;
constexpr int32_t kSlotScaled = 192;

// Negative means not read yet; GetMinScale fills it at the first use.
double gMinScale = -1;
std::vector<ScaleListener>* gListeners = nullptr;
ZoomCommandHooks gHooks {};
int32_t gExtentRetries = 0;
// Above 0 while ZoomExtentsNoUndo runs, so that a call made from inside it returns at once and
// starts no second loop.
int32_t gExtentDepth = 0;

// The object at i, the one four places on asked for meanwhile: they lie scattered in memory.
Snapper* Ahead(const std::vector<Snapper*>& objs, size_t i)
{
    // The prefetch is only a hint and does not fault on a bad address, so the object ahead need
    // not be alive; the bounds test protects the read from the vector.
    if (i + 4 < objs.size()) __builtin_prefetch(objs[i + 4]);
    return objs[i];
}

// The caller names the signature and nothing checks it against the slot, so a slot number and its
// function type must be changed together. Callers test for null, which also covers a missing
// object or class.
template <class Fn> Fn Slot(Snapper* obj, int32_t slot)
{
    return obj && obj->klass ? reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]) : nullptr;
}

// One living member whose class refuses blocks the whole group. A member without the slot allows
// rotation, and so does an object without a group. The set is deleted here after use.
bool AllowsRotation(Snapper* obj)
{
    pseq* group = GetGroupSet(obj, 0, 0);
    bool ok = true;
    for (int i = group ? group->first : 0; group && i <= group->last && ok; i++) {
        auto* member = static_cast<Snapper*>(GetPSeq(group, i));
        if (!IsFullyAlive(member)) continue;
        auto allow = Slot<intptr_t (*)(Snapper*)>(member, kSlotAllowRot);
        if (allow && !allow(member)) ok = false;
    }
    if (group) DeleteSeq(group);
    return ok;
}

void LimitRotation(Snapper* obj, double* a)
{
    if (auto limit = Slot<void (*)(Snapper*, double*, double)>(obj, kSlotLimitRot))
        limit(obj, a, 0.0);
}

// Two model rotations that are one angle, a rounding error apart or a whole turn apart.
bool SameRotation(double a, double b)
{
    // std::remainder takes the nearest whole turn, giving a result from -pi to pi. Angles of 270
    // and -90 degrees differ by 360 and yield 0, and a difference just under a full turn yields a
    // tiny negative number, where fmod would leave almost 2 pi.
    double d = std::fabs(std::remainder(a - b, kTwoPi));
    return d < 1e-9;
}

double Degrees(double radians) { return radians * 180.0 / kPi; }
double Radians(double degrees) { return degrees * kPi / 180.0; }

void EndRotation(Snapper* obj)
{
    EndUndoStep();
    FlushUpdates();
    Invalidate3DObj(obj);
}

// Adds a margin of 0.5% of the longer side on all four sides: a box of 10 by 4 gets 0.05 a side
// and becomes 10.1 by 4.1.
RectValue Grown(RectValue box)
{
    double g = 0.005 * std::fmax(box.width, box.height);
    return RectValue {box.x - g, box.y - g, float(box.width + 2 * g), float(box.height + 2 * g)};
}

void ReshapeScaleDependent()
{
    View* view = GetCurView();
    if (!view) return;
    // Taken before any of them is told: a call may change the view's list.
    std::vector<Snapper*> objs = ViewOrder(view);
    for (size_t i = 0; i < objs.size(); i++) {
        Snapper* obj = Ahead(objs, i);
        // Only a few classes have such graphs; the others leave the flag unset.
        if (IsFullyAlive(obj) && GetPropOrNil(obj, &zp::HasScaleDependentGraphs))
            if (auto reshape = Slot<intptr_t (*)(Snapper*)>(obj, kSlotReshape)) reshape(obj);
    }
}

// The model rectangle of the canvas that the toolbox does not cover.
RectValue VisibleArea(CanvasWindow* w)
{
    // A canvas 1000 pixels wide with a toolbox reaching to 200 gives the area from x = 200, 800
    // wide. The width is kept at 1 pixel or more even when the toolbox covers everything.
    double left = ViewHooks().toolboxRightEdge ? ViewHooks().toolboxRightEdge() : 0;
    double width = GetWindowWidth(w) - left;
    return ScreenRectToModel(w->view, MakePoint(left, 0), width > 1 ? width : 1,
                             GetWindowHeight(w));
}

bool SameBox(RectValue a, RectValue b)
{
    return std::fabs(a.x - b.x) < kTol && std::fabs(a.y - b.y) < kTol &&
           std::fabs(a.width - b.width) < kTol && std::fabs(a.height - b.height) < kTol;
}

}  // namespace

// ---- Rotation ----

void SetSelectionAngle(int32_t degrees)
{
    Snapper* obj = GetSelectObj();
    if (!obj || !AllowsRotation(obj)) return;
    double a = Radians(degrees);
    LimitRotation(obj, &a);
    // Whole degrees by truncation; a value a rounding error below a whole degree is that degree.
    double limited = std::trunc(Degrees(a) + (a >= 0 ? 1e-9 : -1e-9));
    // An object already at the angle is left alone: no step that undoes nothing.
    bool animating = IsAnimating(obj);
    // The stored rotation is in the form NegAngle yields, the same that RotateSelectionTo hands to
    // MoveAnimated, so the angle asked for is converted before it is compared.
    if (!animating && SameRotation(NegAngle(Radians(limited)), GetObjRot(obj))) return;
    UndoChangeGroup(obj);
    if (animating) {
        EndAnimation(obj);
    } else {
        EndAnyAnimation();
        RotateSelectionTo(limited);
        EndAnimation(obj);
    }
    EndRotation(obj);
}

void RotateSelectionBy(int32_t degrees)
{
    Snapper* obj = GetSelectObj();
    if (!obj || !AllowsRotation(obj)) return;
    UndoChangeGroup(obj);
    if (IsAnimating(obj)) {
        EndAnimation(obj);
    } else {
        // The sum is made in the stored form and limited afterwards, so the class judges the
        // resulting angle and not the increment. A stored 350 degrees plus 20 becomes 370 and
        // wraps to 10. RotateSelectionTo applies NegAngle to its argument, hence the NegAngle in
        // the call below.
        double a = std::fmod(Radians(degrees) + GetObjRot(obj), kTwoPi);
        LimitRotation(obj, &a);
        RotateSelectionTo(Degrees(NegAngle(a)));
        EndAnimation(obj);
    }
    EndRotation(obj);
}

// Checks no permission, applies no limit and records no undo; the callers do that first. The
// animation is left running, so the caller must end it, and further calls move the same animation
// on. The position is recomputed with the angle because turning about the centre shifts the
// object's own position.
void RotateSelectionTo(double degrees)
{
    Snapper* obj = GetSelectObj();
    if (!obj) return;
    if (!IsAnimating(obj)) BeginAnimationConnected(obj, GetObjPos(obj), GetObjRot(obj));
    double angle = NegAngle(Radians(degrees));
    MoveAnimated(obj, GetRotatedPosAboutCentre(obj, angle), angle);
}

int32_t RotateObject(Snapper* obj, double radians)
{
    // The angle is already in the stored form, so neither NegAngle nor the class's limit is
    // applied. Infinite and NaN angles are refused before anything is recorded.
    if (!IsFullyAlive(obj) || !std::isfinite(radians) || !AllowsRotation(obj)) return 0;
    if (!IsAnimating(obj) && SameRotation(radians, GetObjRot(obj))) return 0;
    UndoChangeGroup(obj);
    if (!IsAnimating(obj)) BeginAnimationConnected(obj, GetObjPos(obj), GetObjRot(obj));
    MoveAnimated(obj, GetRotatedPosAboutCentre(obj, radians), radians);
    EndAnimation(obj);
    EndRotation(obj);
    return 1;
}

// ---- Scale listeners ----

void AddScaleListener(ScaleListener listener)
{
    if (!gListeners) {
        gListeners = new std::vector<ScaleListener>;
        gListeners->reserve(4);
    }
    // Duplicates are kept: a listener added twice is called twice for each object.
    gListeners->push_back(listener);
}

void CallScaleListeners()
{
    View* view = GetCurView();
    if (!view) return;
    // Taken before any of them is told: a call may change the view's list.
    std::vector<Snapper*> objs = ViewOrder(view);
    for (size_t i = 0; i < objs.size(); i++) {
        Snapper* obj = Ahead(objs, i);
        if (!IsAlive(obj)) continue;
        // The object's own class reacts first, then the listeners in the order they were added.
        if (auto scaled = Slot<intptr_t (*)(Snapper*)>(obj, kSlotScaled)) scaled(obj);
        if (gListeners)
            for (ScaleListener listener : *gListeners) listener(obj);
    }
}

void FreeScaleListeners()
{
    delete gListeners;
    // Reset to null so that a later AddScaleListener builds a new list and CallScaleListeners
    // skips the missing one.
    gListeners = nullptr;
}

// ---- Scale steps ----

double GetMinScale()
{
    if (gMinScale < 0) {
        // The default is stored before the registry is read, so a missing or unusable value leaves
        // 1 and is not looked up again.
        gMinScale = 1;
        char text[300];
        if (ZrGetMachineRegString(text, ZrGetProgramBaseName(), "UI_MIN_SCALE") && *text) {
            char* end = nullptr;
            double n = std::strtod(text, &end);
            // A value that is no positive number keeps the default.
            if (end != text && std::isfinite(n) && n > 0) gMinScale = n;
        }
    }
    return gMinScale;
}

void SetMinScaleForTest(double n) { gMinScale = n > 0 ? n : -1; }

double NextScaleStep(double n, int32_t steps)
{
    double minimum = GetMinScale();
    bool in = steps > 0;
    int32_t count = steps < 0 ? -steps : steps;
    for (int32_t i = 0; i < count; i++) {
        // The step is the power of ten at or below n, so n must be positive: 250 goes out to 350
        // and in to 150.
        double p = std::pow(10.0, std::floor(std::log10(n)));
        // Going in from below twice that power uses the next smaller step; otherwise 100 would
        // drop to 0 instead of 90. From 200 the full step still applies and gives 100.
        if (in && n < 2 * p - kTol) p /= 10;
        n += in ? -p : p;
        if (n <= minimum + kTol) return minimum;
        if (n > kMaxDrawingScale + kTol) return kMaxDrawingScale;
    }
    return n;
}

// From 1 upwards n becomes a whole number with halves going up (2.5 gives 3); below 1 it keeps one
// decimal (0.34 gives 0.3).
double RoundScale(double n)
{
    if (n >= 1 - kTol) return std::floor(n + 0.5);
    return std::floor(n * 10 + 0.5) / 10;
}

void StepScale(int32_t steps)
{
    View* view = GetCurView();
    if (!view) return;
    double n = GetViewScale(view);
    double next = RoundScale(NextScaleStep(n, steps));
    // At a limit the step changes nothing, for example going out at 20000, and then no zoom
    // history entry is made.
    if (std::fabs(next - n) < kTol) return;
    if (gHooks.pushZoomHistory) gHooks.pushZoomHistory();
    SetDrawingScale(next);
    if (gHooks.updateScaleMenu) gHooks.updateScaleMenu();
}

void SetDrawingScale(double n)
{
    CanvasWindow* w = GetCurWindow();
    if (!w) return;
    if (ViewHooks().hideDragShape) ViewHooks().hideDragShape(w->view);
    PutScaleStatusText(n);
    // The window's class zooms about what the user looks at; a class without its own way keeps
    // the middle of the part of the canvas the toolbox leaves free, not the corner under it.
    if (auto scaled = reinterpret_cast<WindowScaleFn>(GetWindowSlot(w->klass, kWinOnScaleChanged)))
        scaled(w, n, 0);
    // Tests the scale the view really has, not whether the slot existed, so this also catches a
    // class function that left the scale at another value.
    if (std::fabs(GetViewScale(w->view) - n) >= kTol)
        ZoomViewToRect(w->view, VisibleArea(w), n, {0, 0}, 0);
    CallScaleListeners();
    RefreshWindow(w);
    if (ViewHooks().showDragShape) ViewHooks().showDragShape(w->view);
    FlushUpdates();
    Invalidate3DView();
    ForgetRedo();
    if (gHooks.showScalePart) gHooks.showScalePart();
}

// ---- Zoom ----

void ZoomToRectNoUndo(RectValue rect)
{
    CanvasWindow* w = GetCurWindow();
    if (!w) return;
    double width = GetWindowWidth(w), height = GetWindowHeight(w);
    double t = ViewHooks().toolboxRightEdge ? ViewHooks().toolboxRightEdge() : 0;
    double usable = width - t > 1 ? width - t : 1;
    // Each ratio is model length per pixel, and the larger one makes both sides fit. For a 10 by 4
    // rectangle in 800 usable by 500 pixels they are 0.0125 and 0.008; at 4000 pixels per metre
    // 0.0125 gives n = 50.
    double factor = std::fmax(rect.height / (height > 1 ? height : 1), rect.width / usable);
    double n = GetDevicePixelsPerMeter() * factor;
    if (n > kMaxDrawingScale + kTol) n = kMaxDrawingScale;
    if (n < GetMinScale() - kTol) n = GetMinScale();
    n = RoundScale(n);
    Snapper* selected = GetSelectObj();
    if (selected && IsAnimating(selected)) {
        EndAnimation(selected);
    } else {
        PutScaleStatusText(n);
        // The view shifts the centre by half the toolbox's width itself.
        ZoomViewToRect(w->view, rect, n, PointValue {0, 0}, 0);
        ClearWindowBackground(w);
        QueueRedraw(w->view, GetViewModelRect(w->view), 0);
        CallScaleListeners();
    }
    if (gHooks.showScalePart) gHooks.showScalePart();
}

double GetFitScaleDenominator(const View* view, RectValue rect)
{
    if (!view) return 1;
    PixWindowRec* px = GetViewPixWin(view);
    double width = px ? PixWindowWidth(px) : 0, height = px ? PixWindowHeight(px) : 0;
    // Only the current view loses the toolbox's width; other views use their whole window. A view
    // without a pixel window counts as 1 by 1 pixel.
    if (view == GetCurView() && ViewHooks().toolboxRightEdge)
        width -= ViewHooks().toolboxRightEdge();
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    // Rounds up so that the rectangle fits: 50.2 gives 51. Subtracting 1e-9 keeps a rounding error
    // above 50 from giving 51. The result has a floor of 1 but is not capped at kMaxDrawingScale.
    const double n = std::ceil(
        GetDevicePixelsPerMeter() * std::fmax(rect.width / width, rect.height / height) - 1e-9);
    return n >= 1 ? n : 1;
}

void ZoomViewToRectAtScale(View* view, RectValue rect, double n, PointValue offset, int32_t redraw)
{
    if (!view) return;
    ZoomViewToRect(view, rect, n, offset, 0);
    if (view == GetCurView()) {
        // Shows the scale read back from the view, not the n passed in. The listeners are called
        // for the current view only, since CallScaleListeners walks that view's objects.
        PutScaleStatusText(GetViewScale(view));
        CallScaleListeners();
    }
    if (redraw) RefreshViewWindow(view);
    Invalidate3DView();
    if (view == GetCurView() && gHooks.showScalePart) gHooks.showScalePart();
}

void ZoomToRect(RectValue rect)
{
    // Recorded before the zoom, so that undo returns to the view as it was.
    if (View* view = GetCurView()) UndoView(view);
    ZoomToRectNoUndo(rect);
    EndUndoStep();
    CommitUndoStep();
    Invalidate3DView();
    ForgetRedo();
}

int32_t ZoomExtentsNoUndo()
{
    CanvasWindow* w = GetCurWindow();
    if (!w || !HasLiveViewObjects(w)) return 0;
    if (gExtentDepth > 0) return 1;
    gExtentDepth++;
    int32_t result = 1;
    // Some graphs change size with the scale, so zooming to the box can change the box. Each pass
    // measures in exporting mode, zooms, then reshapes in normal mode at the new scale and
    // measures again; equal boxes mean the zoom has settled. The retry limit of 5 ends the loop
    // after six passes at the latest.
    for (;;) {
        SetGraphExporting(1);
        ReshapeScaleDependent();
        RectValue first = Grown(GetViewObjectsBoxMode(w, 0));
        if (gHooks.pushZoomHistory) gHooks.pushZoomHistory();
        ZoomToRectNoUndo(first);
        SetGraphExporting(0);
        ReshapeScaleDependent();
        RectValue second = Grown(GetViewObjectsBoxMode(w, 0));
        if (SameBox(first, second) || gExtentRetries >= 5) break;
        gExtentRetries++;
    }
    Invalidate3DView();
    ForgetRedo();
    gExtentRetries = 0;
    gExtentDepth--;
    return result;
}

void ZoomExtents()
{
    if (View* view = GetCurView()) UndoView(view);
    ZoomExtentsNoUndo();
    EndUndoStep();
    CommitUndoStep();
}

int32_t ZoomToSelection()
{
    CanvasWindow* w = GetCurWindow();
    if (!w || !HasLiveViewObjects(w) || !GetSelectObj()) return 0;
    RectValue box {};
    // The history hook runs only after this, so a selection without a box leaves no entry behind.
    if (!GetSelectionGroupBox(&box)) return 0;
    if (gHooks.pushZoomHistory) gHooks.pushZoomHistory();
    ZoomToRect(Grown(box));
    return 1;
}

void ZoomRectTool()
{
    if (gHooks.rectZoomTool) gHooks.rectZoomTool();
}

int32_t HasRectZoomTool() { return gHooks.rectZoomTool ? 1 : 0; }

// Replaces the whole set, so a member left null in the argument switches off a hook set earlier.
void SetZoomCommandHooks(const ZoomCommandHooks& hooks) { gHooks = hooks; }
const ZoomCommandHooks& GetZoomCommandHooks() { return gHooks; }
