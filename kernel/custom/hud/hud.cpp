/*
 * Draws the rotation display and the stretch marker over the current view by inverting pixels, so
 * showing and erasing are the same drawing call. Each overlay keeps its state in one global:
 * active spans Begin or Set to End, and drawn decides whether the next call counts as erasing.
 * Show erases the old picture before it draws the new one; Hide and Restore toggle the picture
 * without ending the overlay. A repaint is bracketed by HideHudsForPaint and
 * RestoreHudsAfterPaint, since inverting over freshly painted pixels would add a picture instead
 * of removing one.
 */
#include "kernel/custom/hud/hud.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/timer.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/custom/hud/hud");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;
constexpr double kArcScreen = 0.012;    // 1.2 cm of screen: the arc and the shortest arm
constexpr double kRefLineScreen = 0.1;  // the reference line, 10 cm of screen
constexpr double kTextDirection = 2.792526803190927;
constexpr double kTextDistance = -1.1;  // times the arc radius
constexpr double kTextHeight = 14;
constexpr int kInvert = 0;
constexpr double kMarkerHalfDiagonal = 0.01131370849898476;  // a square of 1.6 cm of screen
constexpr double kMarkerGrow = 0.4;

struct RotationHud {
    int32_t active;
    int32_t drawn;
    PointValue centre;
    double factor;
    PointValue lastPoint;
    double lastRotation;
    double lastDelta;  // the offset of the picture on the screen, so that erasing redraws it
};

struct StretchMarker {
    int32_t active;
    int32_t drawn;
    PointValue position;
    Snap* snap;  // the handle it was set for, when the caller knows no other
};

RotationHud gRot {};
StretchMarker gMarker {};

double RotationOffset(Snapper* obj)
{
    return obj ? GetRealPropOrZero(obj, InitialRotDRotSym()) : 0;
}

// Every call toggles the picture: the inverting mode removes what an equal call drew.
void DrawRotationHud(Snapper* obj, PointValue p, double delta)
{
    // An erasing call must repeat the old picture exactly, so while drawn is set the remembered
    // offset and rotation replace the current ones; callers pass lastPoint for the same reason.
    if (gRot.drawn) delta = gRot.lastDelta;
    View* view = GetCurView();
    PixWindowRec* px = view ? GetViewPixWin(view) : nullptr;
    if (px) {
        RotationHudShape s = GetRotationHudShape(view, gRot.centre, gRot.factor, p);
        double rho = gRot.drawn ? gRot.lastRotation : (obj ? obj->rot : 0);
        char text[200];
        FormatRotationHudAngle(rho, delta, text, sizeof text);
        ZrAcquirePxDC(px);
        ScrnSetDrawMode(px, kInvert);
        ScrnSetPx2(px, 2, GetIndexColor(1));
        ScrnVector(px, s.centre.x, s.centre.y, s.refEnd.x, s.refEnd.y);
        ScrnVector(px, s.centre.x, s.centre.y, s.armEnd.x, s.armEnd.y);
        ScrnArc(px, s.centre.x, s.centre.y, s.arcRadius, s.armStart, 0);
        ScrnText(px, s.textPos.x, s.textPos.y, kTextHeight, MakeFont(1, 0, 0), text, 0);
        ZrReleasePxDC(px);
    }
    gRot.lastRotation = obj ? obj->rot : 0;
    gRot.lastDelta = delta;
}

void DrawStretchMarker(Snap* snap)
{
    View* view = GetCurView();
    // A caller that does not know the handle passes null and gets the one given to
    // SetStretchMarker. Without a view, a handle or its object nothing is drawn.
    if (!snap) snap = gMarker.snap;
    if (!view || !snap || !snap->obj) return;
    Graph* graph = NewStretchMarkerGraph(view);
    ScrnSetForcedFill(1);
    DrawGraphInView(view, graph, gMarker.position, snap->obj->rot + snap->rot, kInvert);
    ScrnSetForcedFill(0);
    DeleteGraph(graph);
}

void AddArrowHead(Graph* graph, PointValue a, PointValue b, PointValue c, EnumSym id)
{
    Graph* path = AddGPath(graph, 0, 0, 1, id);
    auto* gp = static_cast<GPath*>(path);
    gp->lineType = (gp->lineType & 0xff000000u) | 1u;
    gp->fillColor = GetIndexColor(1);
    GPathMoveTo(path, a);
    GPathLineTo(path, b);
    GPathLineTo(path, c);
    EndGPath(path, 1);
}

void AddHeavyLine(Graph* graph, double x0, double y0, double x1, double y1, int lineType,
                  EnumSym id)
{
    auto* v = static_cast<GVector*>(AddGVector(graph, x0, y0, x1, y1, id));
    v->lineType = lineType;
    v->lineWeight = 18;
}

}  // namespace

// ---- Rotation display ----

RotationHudShape GetRotationHudShape(View* view, PointValue centre, double factor, PointValue p)
{
    double ppm = GetDevicePixelsPerMeter();
    double r = GetDistance(centre, p);
    double theta = GetPointAngle(centre, p);
    double rmin = ScreenToModelDist(view, kArcScreen * ppm);
    // Close to the centre the arm would shrink to nothing, so shorter distances count as 1.2 cm of
    // screen. With factor 1, a pointer 0.5 cm away gives a 1.2 cm arm and one 3 cm away a 3 cm
    // arm.
    double arm = (r > rmin ? r : rmin) * factor;
    RotationHudShape s {};
    s.centre = ModelToScreen(view, centre);
    // The reference line, arc radius and text offset are laid out in screen units, so zooming
    // leaves their size alone; the arm's end is computed in the model and then converted.
    s.refEnd = MakePoint(s.centre.x + kRefLineScreen * ppm, s.centre.y);
    s.armEnd = ModelToScreen(view, GetPolarPoint(centre, theta, arm));
    s.arcRadius = kArcScreen * ppm;
    s.armStart = theta;
    s.textPos = GetPolarPoint(s.centre, kTextDirection, kTextDistance * s.arcRadius);
    return s;
}

void FormatRotationHudAngle(double rho, double delta, char* text, int size)
{
    double a = kPi - rho + delta;
    // fmod keeps the sign of its first argument, so four turns are added first. With rho 3 pi / 2
    // and delta 0, a is -pi / 2; it becomes 7.5 pi and then 3 pi / 2, shown as 270 degrees.
    if (a < 0 || a >= kTwoPi) a = std::fmod(a + 4 * kTwoPi, kTwoPi);
    if (std::fabs(a - kTwoPi) < 1e-6) a = 0;
    mSafeSPrintfN(text, size, "%d\xB0", RoundToInt(a * 180 / kPi));
}

void BeginRotationHud(PointValue centre, double factor)
{
    // Clears the flag without erasing, so a picture still on the screen has to be hidden before a
    // new rotation begins.
    gRot.drawn = 0;
    gRot.active = 1;
    gRot.centre = centre;
    gRot.factor = factor;
}

void ShowRotationHud(Snapper* obj, PointValue p)
{
    if (!gRot.active || !IsScreenUpdateEnabled()) return;
    double delta = RotationOffset(obj);
    if (gRot.drawn) DrawRotationHud(obj, gRot.lastPoint, delta);
    // Must be cleared between the two calls: the flag makes DrawRotationHud take the old values
    // for erasing and the current ones for drawing.
    gRot.drawn = 0;
    DrawRotationHud(obj, p, delta);
    gRot.drawn = 1;
    gRot.lastPoint = p;
}

void HideRotationHud(Snapper* obj)
{
    if (!gRot.drawn) return;
    DrawRotationHud(obj, gRot.lastPoint, RotationOffset(obj));
    gRot.drawn = 0;
}

void RestoreRotationHud(Snapper* obj)
{
    if (gRot.drawn) return;
    // Uses the last pointer position but the object's present rotation and offset, because drawn
    // is clear here.
    DrawRotationHud(obj, gRot.lastPoint, RotationOffset(obj));
    gRot.drawn = 1;
}

void EndRotationHud(Snapper* obj)
{
    HideRotationHud(obj);
    if (obj) {
        RemovePropIfAny(obj, InitialRotBasePointSym());
        RemovePropIfAny(obj, InitialRotDRotSym());
    }
    gRot.active = 0;
}

int32_t IsRotationHudActive() { return gRot.active; }
int32_t IsRotationHudDrawn() { return gRot.drawn; }
PointValue GetRotationHudCentre() { return gRot.centre; }

// ---- Stretch marker ----

Graph* NewStretchMarkerGraph(View* view)
{
    EnumSym none = &gd::None;
    // A screen size turned into model units, so the marker looks equally large at any zoom. With q
    // = 20, s is 5 and t is 8: the right line runs from x 10 to 15, where the arrow head begins,
    // and the head has its tip at 20 and its base corners at y -2 and 2.
    double q = ScreenToModelDist(view, kMarkerHalfDiagonal * GetDevicePixelsPerMeter());
    double r = 2.5;
    double s = q / 4;
    double t = q / 2.5;
    Graph* g = NewGraph();
    AddHeavyLine(g, -q, -q, q, q, 2, none);
    AddHeavyLine(g, -q, q, q, -q, 2, none);
    AddHeavyLine(g, q / 2, 0, 3 * q / 4, 0, 1, none);
    AddArrowHead(g, MakePoint(q, 0), MakePoint(q - s, -s / r), MakePoint(q - s, s / r), none);
    AddHeavyLine(g, -q / 2, 0, -3 * q / 4, 0, 1, none);
    AddArrowHead(g, MakePoint(-q, 0), MakePoint(s - q, -s / r), MakePoint(s - q, s / r), none);
    AddGArc(g, -t, -q / 2, t, 5.1487212933832724, kTwoPi, none);
    PointValue b = MakePoint(-q / 2, -q / 2 - t + q / 20);
    AddArrowHead(g, b, MakePoint(b.x + s, b.y - s / r), MakePoint(b.x + s, b.y + 1.2 * s / r),
                 none);
    // Mirrors the arc and head above about the horizontal axis: 295 to 360 degrees there, 0 to 65
    // here.
    AddGArc(g, -t, q / 2, t, 0, 1.1344640137963142, none);
    b = MakePoint(-q / 2, q / 2 + t - q / 20);
    AddArrowHead(g, b, MakePoint(b.x + s, b.y - 1.2 * s / r), MakePoint(b.x + s, b.y + s / r),
                 none);
    return g;
}

void SetStretchMarker(Snap* snap, PointValue p)
{
    gMarker.snap = snap;
    gMarker.drawn = 0;
    gMarker.active = 1;
    gMarker.position = p;
}

void ShowStretchMarker(Snap* snap)
{
    if (!gMarker.active) return;
    if (gMarker.drawn) DrawStretchMarker(snap);
    // If the marker was already up, the call before erased it and this one draws it again, so one
    // picture remains either way.
    DrawStretchMarker(snap);
    gMarker.drawn = 1;
}

void HideStretchMarker(Snap* snap)
{
    if (!gMarker.drawn) return;
    DrawStretchMarker(snap);
    gMarker.drawn = 0;
}

void RestoreStretchMarker(Snap* snap)
{
    if (gMarker.drawn) return;
    DrawStretchMarker(snap);
    gMarker.drawn = 1;
}

void EndStretchMarker(Snap* snap)
{
    if (gMarker.drawn) DrawStretchMarker(snap);
    if (!snap) snap = gMarker.snap;
    View* view = GetCurView();
    if (view && snap && snap->obj)
        RedrawViewRect(view, GrowRect(GetObjBoundBox(snap->obj), kMarkerGrow), 1);
    gMarker.drawn = 0;
    gMarker.active = 0;
    gMarker.snap = nullptr;
}

int32_t IsStretchMarkerActive() { return gMarker.active; }
int32_t IsStretchMarkerDrawn() { return gMarker.drawn; }

// ---- Repaint protection ----

Snapper* GetHudObject(CanvasWindow* w)
{
    if (!w) return nullptr;
    Snapper* obj = GetCursorObj(w);
    return obj ? obj : GetWindowSelectObj(w);
}

void HideHudsForPaint(CanvasWindow* w, int32_t* rotation, int32_t* marker)
{
    // On entry the two values say which overlay may be hidden; on return they say which was drawn,
    // ready for RestoreHudsAfterPaint. An overlay that was not hidden keeps its drawn flag and is
    // therefore left alone there.
    int32_t rotDrawn = gRot.drawn;
    int32_t markerDrawn = gMarker.drawn;
    if (*rotation && rotDrawn) HideRotationHud(GetHudObject(w));
    if (*marker && markerDrawn) HideStretchMarker(w ? GetWindowSelectSnap(w) : nullptr);
    *rotation = rotDrawn;
    *marker = markerDrawn;
}

void RestoreHudsAfterPaint(CanvasWindow* w, int32_t rotation, int32_t marker)
{
    // The overlay may have ended or been drawn again during the paint; another toggle would then
    // leave a stray picture or erase the new one.
    if (gRot.active && rotation && !gRot.drawn) RestoreRotationHud(GetHudObject(w));
    if (gMarker.active && marker && !gMarker.drawn)
        RestoreStretchMarker(w ? GetWindowSelectSnap(w) : nullptr);
}
