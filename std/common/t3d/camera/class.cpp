// The camera classes.
#include "std/common/t3d/camera/class.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/drawmenu.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/update.h"
#include "kernel/core/level/level.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/display.h"
#include "kernel/custom/select/single.h"
#include "kernel/rswidget/popup.h"
#include "kernel/t3d/render3d.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/camera/setup.h"
#include "std/common/t3d/camera/symbol.h"
#include "std/common/t3d/preview/preview.h"
#include "std/common/t3d/render/gather.h"
#include "std/common/t3d/render/renderwin.h"
#include "std/common/text/quenbytext.h"

ZR_SOURCE_NAME("std/common/t3d/camera/class");

namespace {

constexpr double kPi = 3.141592653589793;
// Tolerance for lengths: two free distances closer than this count as a tie, and an eye this close
// to its target counts as lying on it.
constexpr double kEps = 1e-10;
// Below this target distance the line of sight has no pitch to divide by.
constexpr double kLeastDistance = 0.001;

namespace sp = StdCommonProp;
namespace sz = StdCommonZname;

SnapperClass* gCameraClass = nullptr;

// Fetches the ObjCursorClass handler that a CameraClass handler replaces. The result can be null,
// so callers test it before the call.
template <class Fn> Fn CursorSlot(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "ObjCursorClass", slot);
}
// Names the class instead of asking the object: the object's own slot would return the Olympus_OM1
// handler again, and that handler would call itself without end.
template <class Fn> Fn CameraSlot(int32_t slot)
{
    return ClassSlot<Fn>("StdCommon", "CameraClass", slot);
}

double Real(const Snapper* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }
bool Flag(const Snapper* obj, EnumSym symbol) { return GetPropOrNil(obj, symbol) != 0; }

// Snap state 3 is the off state of a clipping handle. A handle that isn't found counts as on, so
// its stored distance then applies.
bool IsHandleOff(const Snapper* camera, EnumSym name)
{
    const Snap* snap = FindSnap(camera, name);
    return snap && IsSnapState3(snap);
}

const char* Rs(const char* key) { return GetRs("StdCommon", key); }

// The camera's plan position and heights, in the frame of its building's ground level when it
// stands on a raised level.
struct CameraPlace {
    PointValue p;
    double height, targetHeight;
};

// Copies the camera's position and heights and lifts them by its level. The copy is returned as it
// was when the camera is on no level, on the ground level itself, or when the ground level's
// record has no flag set. On a level at 2.8, heights 1.8 and 0.8 become 4.6 and 3.6; the camera's
// own properties stay relative to the level.
CameraPlace PlaceOf(Snapper* camera)
{
    CameraPlace place {camera->p, Real(camera, &sp::CameraHeight),
                       Real(camera, &sp::CameraTargetHeight)};
    Snapper* level = nullptr;
    if (!FindLevelAt(camera, &level) || !level) return place;
    Snapper* base = FindGroundLevelOf(level);
    const LevelRecord* baseRecord = GetLevelRecord(base);
    if (!base || base == level || !baseRecord || !baseRecord->flag) return place;
    const PointValue offset = LevelOffset(base, level);
    place.p = AddPoint(place.p, offset);
    const double elevation = GetLevelRecord(level)->elevation;
    place.height += elevation;
    // Both heights rise by the same amount, so the pitch that CameraChanged derives from their
    // difference doesn't depend on the level.
    place.targetHeight += elevation;
    return place;
}

// ---- CameraClass ----

void Reshape(Snapper* camera) { ReshapeObj(camera); }

void Activate(Snapper* camera, int32_t on)
{
    RefreshObj(camera, [&] {
        PutProp(camera, &sp::CameraActive, on);
        Reshape(camera);
    });
}

void SelectObjSelected(Snapper* camera, Snapper* other)
{
    if (auto parent = CursorSlot<void (*)(Snapper*, Snapper*)>(kStdSelectObjSelected))
        parent(camera, other);
    Activate(camera, 1);
    // Must be read before PutActiveCamera, or the comparison would be true for every camera and
    // the 3D view would not follow the newly selected one.
    const bool already = GetActiveCamera() == camera;
    PutActiveCamera(camera);
    if (!already) CameraChanged(camera);
}

// The last selected camera stays the one that is rendered.
void SelectObjDeselected(Snapper* camera, Snapper* other)
{
    if (auto parent = CursorSlot<void (*)(Snapper*, Snapper*)>(kStdSelectObjDeselected))
        parent(camera, other);
    Activate(camera, 0);
}

void OpenCameraViews()
{
    const int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
    if (HasRenderSetupDialog()) {
        OpenRenderSetupDialog();
        RunPopupCallback("StdCommon", "Camera2");
    }
    // The preview comes after the setup dialog, so that both windows can be up when the preview is
    // placed beside it. Marking it stale comes last, once there is a preview to redraw.
    ShowPreviewWindow();
    KeepPreviewBesideRenderSetup();
    MarkPreviewStale();
    if (pushed) ZrPopCursor();
}

void Click2(Snapper* camera, PointValue)
{
    if (IsAnimating(camera)) return;
    OpenCameraViews();
}

// How far the camera sees free along the plan direction of rotation r: the first point of its
// line of sight that lies in the bound box of an object with a 3D shape, up to the limit.
double FreeAhead(Snapper* camera, double r, double limit)
{
    View* view = GetCurView();
    if (!view) return limit;
    // The ray is sampled, so a result is a multiple of about 0.1 or the limit itself. At the
    // default target distance of 2.0 the limit is 3.0, which makes about thirty grid queries for a
    // free direction.
    constexpr double kStep = 0.1;
    for (double t = kStep; t < limit; t += kStep) {
        // Rotation 0 looks along negative y and a quarter turn along positive x. CameraChanged
        // places the target with the same formula; the two must stay alike, or the camera would be
        // turned by distances measured elsewhere.
        const PointValue q {camera->p.x + t * std::sin(r), camera->p.y - t * std::cos(r)};
        HashSet* set = NewHash(16);
        // The small square only collects candidates from the grid. Whether the sample point is
        // really inside an object is decided by the bound box test below.
        GetGridObjsInRect(view, set, MakeRect(q.x - 0.01, q.y - 0.01, 0.02, 0.02));
        bool hit = false;
        for (int b = 0; b <= set->mask && !hit; ++b)
            for (auto* e = static_cast<HashLink*>(set->buckets[b]); e && !hit; e = e->next) {
                // The set is keyed by object pointer. The camera itself is skipped because its own
                // symbol surrounds the first samples, and an object without a 3D shape slot can't
                // block the view.
                Snapper* obj = reinterpret_cast<Snapper*>(e->key);
                if (obj == camera || !IsFullyAlive(obj) || !ObjSlot<void (*)()>(obj, kSlotGet3D))
                    continue;
                const RectValue box = GetObjBoundBox(obj);
                hit = q.x >= box.x && q.x <= box.x + box.width && q.y >= box.y &&
                      q.y <= box.y + box.height;
            }
        // The set belongs to this step and is freed before the return, on a hit as well as on a
        // miss.
        DeleteHash(set);
        if (hit) return t;
    }
    return limit;
}

// A camera put down at arm's length from a wall (or any solid) would see little but that surface
// until aimed: it is turned, in steps of 45 degrees, away from the nearest one, so that it looks
// into the room; where that side is no freer, to where it sees farthest. One put down farther
// from everything keeps its direction (a camera in front of a kitchen looks at it).
void TurnToTheFreeSide(Snapper* camera)
{
    constexpr double kArmsLength = 0.8;
    // The floor of 0.35 keeps the probe useful for a camera with a tiny or zero target distance:
    // the limit is then still 0.525, some five samples.
    const double d = std::max(Real(camera, &sp::CameraTargetDistance), 0.35);
    const double limit = 1.5 * d;
    double free[8];
    // Index k stands for a turn of k times 45 degrees from the present direction, so index 0 means
    // no turn at all.
    for (int k = 0; k < 8; k++) free[k] = FreeAhead(camera, camera->rot + k * kPi / 4, limit);
    // A later direction must win by more than kEps, so ties stay with the lowest index. When all
    // sides are equally free, both indices remain 0.
    int nearest = 0, farthest = 0;
    for (int k = 1; k < 8; k++) {
        if (free[k] < free[nearest] - kEps) nearest = k;
        if (free[k] > free[farthest] + kEps) farthest = k;
    }
    // With a target distance of 2.0 the threshold is 0.8; with 0.5 it is 0.5, so a camera aimed at
    // something close isn't turned merely because that thing is within arm's length.
    if (free[nearest] >= std::min(d, kArmsLength)) return;
    // The opposite side is four steps on: a nearest surface at index 6 gives (6 + 4) % 8 = 2. A
    // result of 0 means that the surface is right behind and the camera already looks away from
    // it.
    const int away = (nearest + 4) % 8;
    if (away == 0) return;
    // Wall ahead at 0.4, nothing behind: free[4] is 3.0, more than free[0], so the camera makes a
    // half turn. In a narrow gap with 0.4 on both sides the opposite is no better, and the
    // farthest direction is taken, which may again be 0.
    const int turn = free[away] > free[0] + kEps ? away : farthest;
    if (turn == 0) return;
    RefreshObj(camera, [&] {
        // The remainder brings the sum back below a full turn: 1.5 pi plus a half turn gives 0.5
        // pi.
        SetObjRot(camera, std::fmod(camera->rot + turn * kPi / 4, 2 * kPi));
        ReshapeCamera(camera);
    });
}

void Drop(Snapper* camera, PointValue p)
{
    // Asked before the parent handler runs, so that the answer describes the camera before this
    // drop. Later drops of the same camera neither turn it nor open the preview.
    const bool first = !IsDropped(camera);
    if (auto parent = CursorSlot<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(camera, p);
    // An AutoPhoto camera was aimed by PlaceCameraBetween, and that direction has to survive.
    if (first && !Flag(camera, &sp::AutoPhoto)) TurnToTheFreeSide(camera);
    if (first && !Flag(camera, &sp::AutoPhoto) &&
        (!IsAutoTestRunning() || GetPrefINT("ZR", "ProgRandTest3D")))
        ShowPreviewWindow();
    // Comes after the possible turn, so that the 3D view receives the final rotation.
    CameraChanged(camera);
}

// Passes the active role to the first other living camera in the current view before the parent
// deletes this one. Without another camera the active camera isn't changed here. The walk starts
// at objects->next because the first entry is only the list head.
void DeleteObj(Snapper* camera, int32_t erase)
{
    PutProp(camera, &sp::CameraActive, 0);
    Reshape(camera);
    CanvasWindow* w = GetCurWindow();
    View* view = GetCurView();
    for (ViewEntry* e = view && w ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* other = e->link->obj;
        if (other == camera || !IsFullyAlive(other) || !IsCamera(other)) continue;
        PutActiveCamera(other);
        CameraChanged(other);
        break;
    }
    if (auto parent = CursorSlot<void (*)(Snapper*, int32_t)>(kStdDeleteObj)) parent(camera, erase);
}

void Loaded(Snapper* camera)
{
    // The active mark follows selection, and a loaded camera isn't selected yet; a mark stored
    // with the drawing would otherwise show it as active.
    PutProp(camera, &sp::CameraActive, 0);
    if (auto parent = CursorSlot<void (*)(Snapper*)>(kStdLoaded)) parent(camera);
}

// Fills the slot with an empty handler, so that the inherited one doesn't run for a camera.
void SetRoom(Snapper*, Snapper*) { }

// Only lays out the fields; ShowCameraMessage fills them by the same names, so a field renamed
// here must be renamed there. The near and far clip fields exist only when volume clipping is on.
void BeginDisplay(Snapper* camera)
{
    const bool clipping = Flag(camera, &sp::CameraDoVolumeClipping);
    SetDisplayTabs(camera, Rs(clipping ? "CameraClippingTabs" : "CameraTabs"));
    NewDisplayTextField(camera, "Title", Rs("CameraMessage"), 1);
    NewDisplayLine(camera);
    // While a height is being changed, the panel holds the two heights alone and the early return
    // leaves out distance, angle and clipping.
    if (Flag(camera, &sp::IsChangingHeight)) {
        char text[200];
        mSafeSPrintf(text, "%s:", Rs("CameraHeightMessage"));
        NewDisplayTextField(camera, "CameraHeight", text, 1);
        NewDisplayValueField(camera, "CameraHeightValue", 0);
        NewDisplayLine(camera);
        mSafeSPrintf(text, "%s:", Rs("CameraTargetHeightMessage"));
        NewDisplayTextField(camera, "CameraTargetHeight", text, 1);
        NewDisplayValueField(camera, "CameraTargetHeightValue", 0);
        return;
    }
    NewDisplayTextField(camera, "FocalDistance", Rs("CameraTargetDistance"), 1);
    NewDisplayValueField(camera, "CameraTargetDistance", 0);
    NewDisplayLine(camera);
    NewDisplayTextField(camera, "CameraAngle", Rs("CameraAngle"), 1);
    NewDisplayValueField(camera, "CameraAngleValue", 0);
    NewDisplayTextField(camera, "CameraAngleUnit", Rs("CameraAngleUnit"), 0);
    if (!clipping) return;
    NewDisplayLine(camera);
    NewDisplayTextField(camera, "CameraNearClip", Rs("CameraNearClipActivated"), 1);
    NewDisplayValueField(camera, "CameraNearClipValue", 0);
    NewDisplayLine(camera);
    NewDisplayTextField(camera, "CameraFarClip", Rs("CameraFarClipActivated"), 1);
    NewDisplayValueField(camera, "CameraFarClipValue", 0);
}

// ---- Olympus_OM1 ----

template <class Fn> Fn OlympusParent(int32_t slot) { return CameraSlot<Fn>(slot); }

void Enter(Snapper* camera, PointValue p)
{
    if (auto parent = OlympusParent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(camera, p);
    // Both clipping handles start in the off state, so switching on volume clipping cuts nothing
    // until a handle is put on. A handle that isn't found is passed over.
    for (zname* name : {&sz::CameraNearClipping, &sz::CameraFarClipping})
        if (Snap* snap = FindSnap(camera, name)) PutSnapState3(snap);
    UpdateCameraHandles(camera);
}

void Exit(Snapper* camera, PointValue p)
{
    if (auto parent = OlympusParent<void (*)(Snapper*, PointValue)>(kStdExit)) parent(camera, p);
    // Goes to the active camera, which need not be the one that was just left.
    NotifyCameraChanged();
}

void Animate(Snapper* camera, PointValue p)
{
    if (auto parent = OlympusParent<void (*)(Snapper*, PointValue)>(kStdAnimate)) parent(camera, p);
    // The live view follows a camera only once it is dropped; one still on its way from the
    // toolbox leaves the view alone.
    if (IsCameraViewAnimated() && IsDropped(camera)) CameraChanged(camera);
}

void OlympusLoaded(Snapper* camera)
{
    if (auto parent = OlympusParent<void (*)(Snapper*)>(kStdLoaded)) parent(camera);
    UpdateCameraHandles(camera);
}

Graph* ToolboxShape(Snapper* camera)
{
    CameraLook look;
    look.scale = 10;
    // Distance and angle of zero reduce the line of sight and the field of view to nothing,
    // leaving the camera body for the toolbox.
    look.targetDistance = 0;
    look.halfAngle = 0;
    Graph* shown = BuildCameraGraph(look);
    PutObjGraphs(camera, shown, BuildCameraOutlineGraph(look));
    InvalidateBoundBox(camera);
    // The object keeps the graph it was given, and the caller gets a copy of its own.
    return CopyGraph(shown);
}

Graph* AnimateShape(Snapper* camera)
{
    if (IsCameraViewAnimated() && IsDropped(camera)) CameraChanged(camera);
    return CopyGraph(GetObjGraph2(camera));
}

// Passing null asks for any camera at all, since no object in the list equals it. Without a
// current view the answer is false.
bool OtherCameraInView(const Snapper* camera)
{
    View* view = GetCurView();
    for (ViewEntry* e = view ? view->objects->next : nullptr; e; e = e->next)
        if (e->link->obj != camera && IsFullyAlive(e->link->obj) && IsCamera(e->link->obj))
            return true;
    return false;
}

// Only the last camera a user placed closes the render windows when it goes.
int32_t InDeadPool(Snapper* camera)
{
    // Checked before the parent handler. AutoPhoto cameras leave the render windows open even when
    // they are the last.
    if (!OtherCameraInView(camera) && !Flag(camera, &sp::AutoPhoto)) CloseRenderWindows();
    auto parent = OlympusParent<int32_t (*)(Snapper*)>(kStdInDeadPool);
    return parent ? parent(camera) : 0;
}

// Undo takes a placed camera away without the deletion pool: the render windows then go at the
// next update step, as they go when the camera is deleted, unless a camera is left (undoing a
// change rebuilds the camera before the old one goes).
int32_t gUndoneCamera = 0;

// Runs as a delete hook for objects of every kind, hence the tests for null and for a missing
// class before IsCamera. It only sets the flag, because the rebuilt camera may not be in the view
// yet.
void NoteUndoneCamera(Snapper* obj)
{
    if (IsUndoing() && obj && obj->klass && IsCamera(obj) && !Flag(obj, &sp::AutoPhoto))
        gUndoneCamera = 1;
}

void CloseRenderWindowsOfUndoneCamera()
{
    if (!gUndoneCamera) return;
    // Cleared before the check, so that several cameras undone together lead to one check and
    // later update steps do nothing.
    gUndoneCamera = 0;
    if (!OtherCameraInView(nullptr)) CloseRenderWindows();
}

intptr_t DrawingTypeChanged(Snapper* camera)
{
    // For printing and export the parent decides. Otherwise the parent isn't called, and the
    // camera shows just where 3D parts are visible.
    if (IsPrinting() || IsDwgExporting()) {
        auto parent = OlympusParent<intptr_t (*)(Snapper*)>(kStdDrawingTypeChanged);
        return parent ? parent(camera) : 0;
    }
    PutZVisible(camera, Get3DPartsVisible() ? 1 : 0);
    ReshapeCamera(camera);
    return 0;
}

// The given point is ignored: the camera turns about its CameraMove handle, wherever the pointer
// took hold.
PointValue RotationPivot(Snapper* camera, PointValue)
{
    return GetSnapGlobalPos(camera, &sz::CameraMove);
}

// The quarter turn between a plan angle, which is 0 along positive x, and a camera rotation, which
// is 0 along negative y. PlaceCameraBetween adds the same amount.
double RotationOffset(Snapper*, PointValue) { return kPi / 2; }

intptr_t ToolboxSelectActive(Snapper* camera, char* why)
{
    auto parent = OlympusParent<intptr_t (*)(Snapper*, char*)>(kStdToolboxSelectActive);
    return parent && parent(camera, why) && Get3DPartsVisible() ? 1 : 0;
}

Snap* FirstDropStretch(Snapper* camera, PointValue)
{
    // Offers the direction handle, so that placing a camera can go straight on to aiming it.
    return FindSnap(camera, &sz::CameraDirection);
}

Graph* PickOutline(Snapper* camera) { return CopyGraph(GetObjGraph2(camera)); }

// ---- Context menu ----

Snapper* SelectedCamera()
{
    Snapper* obj = GetSelectObj();
    return obj && IsCamera(obj) ? obj : nullptr;
}

void ToggleOption(EnumSym option)
{
    Snapper* camera = SelectedCamera();
    if (!camera) return;
    // Updates the camera first, so that the setup dialog reads the new option; the flush then
    // carries the pending updates out at once.
    SetCameraOption(camera, option, Flag(camera, option) ? 0 : 1);
    RefreshRenderSetupCamera();
    FlushUpdates();
}

void AreaSelectionCommand() { ToggleOption(&sp::CameraDoSelectionArea); }
void VolumeClippingCommand() { ToggleOption(&sp::CameraDoVolumeClipping); }

void SetupCommand()
{
    if (!SelectedCamera() || !HasRenderSetupDialog()) return;
    OpenRenderSetupDialog();
    RunPopupCallback("StdCommon", "Camera2");
}

// Unlike a double click, this opens the preview alone and leaves the setup dialog as it is. A
// camera in the middle of an animation is ignored in both cases.
void PreviewCommand()
{
    Snapper* camera = SelectedCamera();
    if (!camera || IsAnimating(camera)) return;
    const int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
    ShowPreviewWindow();
    MarkPreviewStale();
    if (pushed) ZrPopCursor();
}

// The key serves twice: as the name of the entry and as the key of its text in the StdCommon
// resources.
ZrMenuItem* Item(const char* key, int32_t enabled, int32_t checked, ZrMenuEntryCB command)
{
    return ZrNewMenuItem(nullptr, key, Rs(key), "", "", enabled, checked, 0, command, nullptr);
}

void AddMenuItems(Snapper* camera, pseq* items, PointValue)
{
    AppendPSeq(items, Item("_separator", 1, 0, nullptr));
    AppendPSeq(items, Item("AreaSelection", 1, Flag(camera, &sp::CameraDoSelectionArea) ? 1 : 0,
                           &AreaSelectionCommand));
    AppendPSeq(items, Item("VolumeClipping", 1, Flag(camera, &sp::CameraDoVolumeClipping) ? 1 : 0,
                           &VolumeClippingCommand));
    AppendPSeq(items, Item("_separator", 1, 0, nullptr));
    // Greyed unless the drawing commands supply a renderCameraPicture function.
    AppendPSeq(items, Item("CameraDevelop", GetDrawingCommands().renderCameraPicture ? 1 : 0, 0,
                           &CameraDevelopCommand));
    // The render setup dialog comes with its own work; until then the entry is greyed.
    AppendPSeq(items, Item("SetupMenuItem", HasRenderSetupDialog(), 0, &SetupCommand));
    AppendPSeq(items, Item("CameraPreviewMenuItem", 1, 0, &PreviewCommand));
}

}  // namespace

// Tests for Olympus_OM1 and classes derived from it; an object of the bare CameraClass doesn't
// count. Null, or a class that isn't registered yet, gives 0.
int32_t IsCamera(const Snapper* obj)
{
    // Looked up each time, as IsSpotlight does.
    if (!obj) return 0;
    auto* camera = static_cast<SnapperClass*>(GetClass("StdCommon", "Olympus_OM1"));
    return camera && IsInstanceOf(camera, obj) ? 1 : 0;
}

// Off is stored by removing the property, which Flag reads as 0. The handles are updated before
// the reshape, and the 3D view hears of the change last, when the camera is complete.
void SetCameraOption(Snapper* camera, EnumSym option, int32_t on)
{
    if (!camera) return;
    if (on)
        PutProp(camera, option, 1);
    else
        RemovePropIfAny(camera, option);
    UpdateCameraHandles(camera);
    RefreshObj(camera, [&] { ReshapeCamera(camera); });
    CameraChanged(camera);
}

// Turns the camera's properties into eye, target, angle and clip distances for the 3D view.
// Heights are negated because z points down there: a camera at the origin with rotation 0,
// distance 2, height 1.8 and target height 0.8 gives the eye (0, 0, -1.8) and the target (0, -2,
// -0.8).
void CameraChanged(Snapper* camera)
{
    const double angle = Real(camera, &sp::CameraAngle);
    const double distance = Real(camera, &sp::CameraTargetDistance);
    const double r = camera->rot;
    const CameraPlace place = PlaceOf(camera);
    const double ex = place.p.x, ey = place.p.y, ez = -place.height;
    double tx = ex + distance * std::sin(r), ty = ey - distance * std::cos(r);
    const double tz = -place.targetHeight;
    // An eye on its own target has no line of sight: it looks 1 mm ahead.
    if (std::fabs(tx - ex) < kEps && std::fabs(ty - ey) < kEps && std::fabs(tz - ez) < kEps) {
        tx = ex + kLeastDistance * std::sin(r);
        ty = ey - kLeastDistance * std::cos(r);
    }
    PutCamera3D(ex, ey, ez, tx, ty, tz, angle);
    PutSelectionAreaOn(Flag(camera, &sp::CameraDoSelectionArea) ? 1 : 0);
    // The distance is a divisor below, so a target closer than kLeastDistance goes without
    // clipping.
    if (Flag(camera, &sp::CameraDoVolumeClipping) && distance >= kLeastDistance) {
        const double pitch = std::atan((place.targetHeight - place.height) / distance);
        const double c = std::cos(pitch);
        // Clip distances are kept in plan and stretched to the slanted line of sight. With heights
        // 1.8 and 0.8 at distance 2 the cosine is about 0.894, so 0.5 becomes 0.559 and 1.5
        // becomes 1.677. A handle that is off gives 0, the value for no clipping.
        const double nearDist = IsHandleOff(camera, &sz::CameraNearClipping)
                                    ? 0
                                    : Real(camera, &sp::CameraNearClipping) / c;
        const double farDist = IsHandleOff(camera, &sz::CameraFarClipping)
                                   ? 0
                                   : Real(camera, &sp::CameraFarClipping) / c;
        PutClipDistances3D(nearDist, farDist);
    } else {
        // Needed even without clipping, or the distances of the previous camera would stay in
        // force.
        PutClipDistances3D(0, 0);
    }
    Invalidate3DView();
}

void NotifyCameraChanged()
{
    if (Snapper* camera = GetActiveCamera()) {
        // Called through the slot, so that a class with its own handler is served by that one.
        // Without an active camera nothing happens.
        if (auto changed = ObjSlot<void (*)(Snapper*)>(camera, kCursorCameraChanged))
            changed(camera);
    }
}

void ShowCameraMessage(Snapper* camera)
{
    char distance[30], height[30], target[30], nearText[30], farText[30];
    FormatDist(distance, sizeof distance, Real(camera, &sp::CameraTargetDistance));
    FormatDist(height, sizeof height, Real(camera, &sp::CameraHeight));
    FormatDist(target, sizeof target, Real(camera, &sp::CameraTargetHeight));
    FormatDist(nearText, sizeof nearText, Real(camera, &sp::CameraNearClipping));
    FormatDist(farText, sizeof farText, Real(camera, &sp::CameraFarClipping));
    // CameraAngle holds half the field of view in radians, and the user sees the whole in degrees:
    // pi / 4 is shown as 90.
    const double degrees = Real(camera, &sp::CameraAngle) * 180 / kPi * 2;
    const bool clipping = Flag(camera, &sp::CameraDoVolumeClipping);
    const char* nearState =
        Rs(IsHandleOff(camera, &sz::CameraNearClipping) ? "CameraNearClipDeactivated"
                                                        : "CameraNearClipActivated");
    const char* farState =
        Rs(IsHandleOff(camera, &sz::CameraFarClipping) ? "CameraFarClipDeactivated"
                                                       : "CameraFarClipActivated");
    char text[500];
    if (clipping)
        mSafeSPrintf(text, "%s\n%s %s  %s %5.2f%s\n%s: %s \n%s: %s \n%s %s \n%s %s",
                     Rs("CameraMessage"), Rs("CameraTargetDistance"), distance, Rs("CameraAngle"),
                     degrees, Rs("CameraAngleUnit"), Rs("CameraHeightMessage"), height,
                     Rs("CameraTargetHeightMessage"), target, nearState, nearText, farState,
                     farText);
    else
        mSafeSPrintf(text, "%s\n%s %s  %s %5.2f%s \n%s: %s \n%s: %s", Rs("CameraMessage"),
                     Rs("CameraTargetDistance"), distance, Rs("CameraAngle"), degrees,
                     Rs("CameraAngleUnit"), Rs("CameraHeightMessage"), height,
                     Rs("CameraTargetHeightMessage"), target);
    PutStatusText(text);
    // The status text is set in any case; the fields below are filled only when the camera has a
    // display panel.
    if (!HasDisplay(camera)) return;
    SetDisplayFieldDist(camera, "CameraHeightValue", Real(camera, &sp::CameraHeight));
    SetDisplayFieldDist(camera, "CameraTargetHeightValue", Real(camera, &sp::CameraTargetHeight));
    SetDisplayFieldDist(camera, "CameraTargetDistance", Real(camera, &sp::CameraTargetDistance));
    char angle[40];
    SafeSPrintDecimal(angle, sizeof angle, degrees, 0, 1, 2);
    SetDisplayField(camera, "CameraAngleValue", angle);
    if (clipping) {
        SetDisplayField(camera, "CameraNearClip", nearState);
        SetDisplayFieldDist(camera, "CameraNearClipValue", Real(camera, &sp::CameraNearClipping));
        SetDisplayField(camera, "CameraFarClip", farState);
        SetDisplayFieldDist(camera, "CameraFarClipValue", Real(camera, &sp::CameraFarClipping));
    }
    InvalidateDisplay(camera);
}

// Graphs and handles are built from one and the same look, so they can't drift apart. The existing
// snaps and attachments are passed in to be updated, where InitOlympusOM1Class passes null to have
// new ones made. The bound box is dropped last, since it depends on the new graphs.
void ReshapeCamera(Snapper* camera)
{
    const CameraLook look = GetCameraLook(camera);
    PutObjGraphs(camera, BuildCameraGraph(look), BuildCameraOutlineGraph(look));
    BuildCameraHandles(camera->snap, look);
    MakeMultiSelectAttach(camera->attach);
    InvalidateBoundBox(camera);
}

// Must run before InitOlympusOM1Class, which looks this class up by name as its parent. Height,
// target height and clip defaults are set only here, and Olympus_OM1 inherits them.
void InitCameraClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "ObjCursorClass"));
    SnapperClass* klass = NewSnapperClass("StdCommon", "CameraClass", parent, nullptr, nullptr);
    gCameraClass = klass;
    // One entry has to spell out the pair type; from bare braces alone the compiler could not
    // deduce the type of the list.
    for (auto [symbol, value] : {std::pair<property*, double> {&sp::CameraTargetDistance, 2.0},
                                 {&sp::CameraHeight, 1.8},
                                 {&sp::CameraTargetHeight, 0.8},
                                 {&sp::CameraAngle, kPi / 4},
                                 {&sp::CameraScale, 10.0},
                                 {&sp::CameraNearClipping, 0.5},
                                 {&sp::CameraFarClipping, 1.5}})
        PutRealProp(klass, symbol, value);
    PutProp(klass, &sp::CameraActive, 0);
    SetStdSlot(klass, kStdSelectObjSelected, &SelectObjSelected);
    SetStdSlot(klass, kStdSelectObjDeselected, &SelectObjDeselected);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdDeleteObj, &DeleteObj);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdShowMessage, &ShowCameraMessage);
    SetStdSlot(klass, kStdBeginDisplay, &BeginDisplay);
    SetStdSlot(klass, kStdSetRoom, &SetRoom);
    SetStdSlot(klass, kCursorCameraChanged, &CameraChanged);
}

void InitOlympusOM1Class()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("StdCommon", "CameraClass"));
    // The default look supplies both the class graphs and the class's CameraAngle, so the symbol
    // and the property agree. That angle overrides the pi / 4 of CameraClass.
    CameraLook look;
    SnapperClass* klass = NewSnapperClass("StdCommon", "Olympus_OM1", parent,
                                          BuildCameraGraph(look), BuildCameraOutlineGraph(look));
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, BuildCameraHandles(nullptr, look), 0.9, MakeMultiSelectAttach(nullptr));
    for (auto [symbol, value] : {std::pair<property*, double> {&sp::CameraAngle, look.halfAngle},
                                 {&sp::CameraScale, 10.0},
                                 {&sp::CameraTargetDistance, 2.0},
                                 {&sp::CameraSALeft, 2.0},
                                 {&sp::CameraSARight, 2.0},
                                 {&sp::CameraSAUp, 2.0},
                                 {&sp::CameraSADown, 2.0},
                                 {&sp::CameraSARot, 0.0}})
        PutRealProp(klass, symbol, value);
    for (property* flag : {&zp::DTNotOnPrinter, &zp::IgnoreObjStandOnZ, &zp::IgnoreByLevel})
        PutProp(klass, flag, 1);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdExit, &Exit);
    SetStdSlot(klass, kStdAnimate, &Animate);
    SetStdSlot(klass, kStdLoaded, &OlympusLoaded);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdAnimateShape, &AnimateShape);
    SetStdSlot(klass, kStdInDeadPool, &InDeadPool);
    AddDeleteHook(&NoteUndoneCamera);
    // Keeps the update callback from being registered again when the class is set up more than
    // once.
    static bool watching = false;
    if (!watching) PutUpdateCallback(&CloseRenderWindowsOfUndoneCamera);
    watching = true;
    SetStdSlot(klass, kStdReshape, &ReshapeCamera);
    SetStdSlot(klass, kStdDrawingTypeChanged, &DrawingTypeChanged);
    SetStdSlot(klass, kBasicGetCenter, &RotationPivot);
    SetStdSlot(klass, kCursorRotateBase, &RotationOffset);
    SetStdSlot(klass, kStdToolboxSelectActive, &ToolboxSelectActive);
    SetStdSlot(klass, kStdGetContextMenu, &AddMenuItems);
    SetStdSlot(klass, kCursorFirstDropStretch, &FirstDropStretch);
    SetStdSlot(klass, kStdSelectOutline, &PickOutline);
}

SnapperClass* DefCameraSelect(const char* toolboxPkg, int32_t a, int32_t b)
{
    // The select entry belongs to the caller's toolbox package, while the class it places comes
    // from StdCommon.
    return DefSelectFromOtherPkg(toolboxPkg, "StdCommon", "Olympus_OM1", 11, a, b,
                                 GetSingleSelectClass());
}

// Places a camera at the eye without a user's drop and makes it active. Returns null when the
// camera class isn't registered. The heights stay at the class defaults, as both points are plan
// positions.
Snapper* PlaceCameraBetween(PointValue eye, PointValue target)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "Olympus_OM1"));
    if (!klass) return nullptr;
    Snapper* camera = NewSnapper(klass, 2);
    // Set before the insertion, so that any handler running from there on already sees an
    // AutoPhoto camera and neither turns it nor opens the preview.
    PutProp(camera, &sp::AutoPhoto, 1);
    AutoInsertAtPos(camera, eye, 0);
    PutProp(camera, &zcp::dropped, 1);
    // The grid entry is flushed before the camera turns and changes shape, and entered again by
    // PutInGrid afterwards, so that the grid knows it by its final extent.
    FlushGridObj(camera);
    // An eye at (0, 0) and a target at (3, 0) give the angle 0 and the rotation pi / 2, for which
    // CameraChanged looks along positive x; with the distance 3 it ends exactly on the target.
    SetObjRot(camera, GetPointAngle(eye, target) + kPi / 2);
    PutRealProp(camera, &sp::CameraTargetDistance, GetDistance(eye, target));
    ReshapeCamera(camera);
    PutInGrid(camera);
    PutActiveCamera(camera);
    return camera;
}
