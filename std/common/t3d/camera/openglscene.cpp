// The automatic photograph and the camera's help lights.
#include "std/common/t3d/camera/openglscene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/seq.h"
#include "kernel/class/window/drawmenu.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/discon.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/redohold.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/autoload.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/ui/main/menus.h"
#include "kernel/ui/popup/controlpanel/tab3d.h"
#include "kernel/ui/popup/surface.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/camera/class.h"
#include "std/common/t3d/camera/setup.h"
#include "std/common/t3d/preview/preview.h"
#include "std/common/t3d/render/gather.h"
#include "std/common/t3d/render/render.h"
#include "std/common/t3d/spot/class.h"
#include "std/common/t3d/sun/class.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kSunElevation = 1.2217304763960306;  // 70 degrees
constexpr double kTen = 0.17453292519943295;          // 10 degrees
// The sun of a photograph whose plan has no lamp of its own: the daylight of a sun as the Lights
// page puts one down, so that a plan with no lamps is not photographed in the dusk.
constexpr int32_t kDaylightSun = 150;
// And its sky: the ambient light twice as bright as the photograph's own, so that the walls the sun
// does not reach are not left in the dark.
constexpr int32_t kDaylightAmbientFactor = 2;
// Set while a photograph of a plan without lamps places its lights.
bool gDaylight = false;

namespace sp = StdCommonProp;

double Real(const Snapper* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }

std::vector<Snapper*> ViewObjects()
{
    std::vector<Snapper*> objects;
    View* view = GetCurView();
    for (ViewEntry* e = view ? view->objects->next : nullptr; e; e = e->next)
        if (IsFullyAlive(e->link->obj)) objects.push_back(e->link->obj);
    return objects;
}

bool IsAuto(const Snapper* obj) { return GetPropOrNil(obj, &sp::AutoPhoto) != 0; }

void Reshape(Snapper* obj)
{
    FlushGridObj(obj);
    ReshapeObj(obj);
    PutInGrid(obj);
}

void Placed(Snapper* obj)
{
    if (!obj) return;
    PutProp(obj, &sp::AutoPhoto, 1);
    UndoForgetInsert(obj);
}

Snapper* NewAutoSpotlight(PointValue from, PointValue to, double angle, double height,
                          double targetHeight, int32_t brightness)
{
    Snapper* spot = NewSpotlightAimed(from, to);
    if (!spot) return nullptr;
    Placed(spot);
    FlushGridObj(spot);
    PutRealProp(spot, &sp::SpotlightAngle, angle);
    PutRealProp(spot, &sp::SpotlightHeight, height);
    PutRealProp(spot, &sp::SpotlightTargetHeight, targetHeight);
    PutProp(spot, &sp::SpotlightBrightness, brightness);
    ReshapeObj(spot);
    PutInGrid(spot);
    return spot;
}

Snapper* NewAutoSun(PointValue p, double rotation, double angle, int32_t brightness)
{
    Snapper* sun = NewSunAt(p, rotation, angle);
    if (!sun) return nullptr;
    Placed(sun);
    PutProp(sun, &sp::SunBrightnessVal, brightness);
    return sun;
}

void DeleteAutoPhotoObjects()
{
    for (Snapper* obj : ViewObjects())
        if (IsAuto(obj) && (IsCamera(obj) || IsSun(obj) || IsSpotlight(obj))) PutInDeadpool(obj, 1);
}

void SetAutoPhotoEnvironment(const AutoCameraSettings* s)
{
    PutCameraTransparent(0);
    PutCameraOrthographic(0);
    PutCameraEnvHasFloor(s->floor);
    PutCameraEnvHasRoof(0);
    PutCameraEnvExtend(2.0);
    if (SurfaceTable* own = GetCameraEnvSurfaces()) {
        SurfaceTable* copy = CopySurfaceTable(own);
        if (SurfaceRecord* floor = GetSurface(copy, "Floor"))
            SetSurfaceState(floor, NewSurfaceMaterialName("AntiqueWhite"));
        PutCameraEnvSurfaces(copy);
        DeleteSurfaceTable(copy);
    }
    PutCameraEnvFg("None");
    PutCameraEnvBg(s->background ? s->background : "White");
    PutCameraEnvBgRGB(GetIndexColor(3));
    PutCameraEnvAmbientRGB(MakeRgb(s->red, s->green, s->blue));
    PutCameraEnvAmbientSlider(s->ambientBrightness);
    PutCameraEnvAmbientLightOn(1);
    PutCameraPaperSize("A4");
    PutCameraPaperDpi(100);
    PutCameraScreen("Full");
    PutCameraFlare(0);
    PutCameraDepthOfField(0);
}

// The user's lights switched off for the photograph and on again afterwards, on every way out.
class LightsOff {
public:
    LightsOff()
    {
        for (Snapper* obj : ViewObjects()) {
            const bool sun = IsSun(obj), spot = IsSpotlight(obj);
            if (!sun && !spot && !IsCamera(obj)) continue;
            if (IsAuto(obj)) {
                // Left over from an interrupted run.
                PutInDeadpool(obj, 1);
                continue;
            }
            if (!sun && !spot) continue;
            // Only the render reads the switch: the plan keeps showing the lights as they are,
            // and nothing needs reshaping or redrawing, here or afterwards.
            EnumSym on = sun ? &sp::SunOn : &sp::SpotlightOn;
            off_.push_back(
                {obj, static_cast<int32_t>(GetPropOrNil(obj, on)), HasOwnProp(obj, on) != 0});
            PutProp(obj, on, 0);
        }
    }
    ~LightsOff()
    {
        // A light that took the switch from its class does so again: the saved drawing stays
        // as it was.
        for (const Off& o : off_) {
            if (!IsFullyAlive(o.light)) continue;
            EnumSym on = IsSun(o.light) ? &sp::SunOn : &sp::SpotlightOn;
            if (o.own)
                PutProp(o.light, on, o.on);
            else
                RemovePropIfAny(o.light, on);
        }
    }
    LightsOff(const LightsOff&) = delete;
    LightsOff& operator=(const LightsOff&) = delete;

private:
    struct Off {
        Snapper* light;
        int32_t on;
        bool own;  // the switch was the light's own, not its class's
    };
    std::vector<Off> off_;
};

// The wait cursor, and the update step once the photograph has left the history: what the step
// shows (the unsaved mark among it) sees the drawing as it was.
class PhotoEnd {
public:
    PhotoEnd() : pushed_(ZrPushCursor(ZR_CURSOR_WAIT) != 0) { }
    ~PhotoEnd()
    {
        FlushUpdates();
        if (pushed_) ZrPopCursor();
    }
    PhotoEnd(const PhotoEnd&) = delete;
    PhotoEnd& operator=(const PhotoEnd&) = delete;

private:
    bool pushed_;
};

// The snapshots of the environment and render settings given back on every way out; the auto
// objects deleted.
class PhotoRun {
public:
    PhotoRun()
    {
        SnapshotCameraEnv();
        SnapshotCameraSettings();
        HideRenderSetupDialog();
        HidePreviewWindow();
        HideSurfaceDialogs();
    }
    ~PhotoRun()
    {
        DeleteAutoPhotoObjects();
        FlushDeadpool();
        RestoreCameraEnvSnapshot();
        RestoreCameraSettingsSnapshot();
    }
    PhotoRun(const PhotoRun&) = delete;
    PhotoRun& operator=(const PhotoRun&) = delete;
};

struct SeqOwner {
    seq* s;
    explicit SeqOwner(int n) : s(NewSeq(n)) { }
    ~SeqOwner() { DeleteSeq(s); }
};

// Whether a lamp of the plan gives the photograph light: its suns and spotlights are switched off
// for it, so only the other lights count. The lights asked for go again, the ambient light with
// them (destroying lights forgets it); the 3D reset that follows makes it anew.
bool LampsLightPhoto()
{
    seq* made = NewSeq(16);
    for (Snapper* obj : ViewObjects()) {
        if (IsSun(obj) || IsSpotlight(obj)) continue;
        auto light = ObjSlot<void (*)(Snapper*, int32_t)>(obj, kStdGetLight3D);
        if (!light) continue;
        ResetLightList3D();
        light(obj, 5);
        seq* given = GetLightList3D();
        for (int i = given ? given->first : 0; given && i <= given->last; i++)
            AppendSeq(made, GetSeq(given, i));
    }
    ResetLightList3D();
    const bool any = CountSeq(made) > 0;
    if (LtHandle ambient = GetAmbientLight3D(); any && ambient)
        AppendSeq(made, static_cast<int32_t>(ambient));
    DestroyLights3D(made);
    DeleteSeq(made);
    return any;
}

struct DaylightScope {
    explicit DaylightScope(bool on) { gDaylight = on; }
    ~DaylightScope() { gDaylight = false; }
    DaylightScope(const DaylightScope&) = delete;
    DaylightScope& operator=(const DaylightScope&) = delete;
};

int32_t FastPhoto()
{
    RunAutoPhoto("GouraudShading", 0);
    return 1;
}

int32_t FullPhoto()
{
    RunAutoPhoto("PhotoFull", 1);
    return 1;
}

bool TakeAutoPhoto(const char* renderModeName, int32_t initialWire);

// A batch run has no one to read a notice.
void BatchPhoto() { TakeAutoPhoto("GouraudShading", 0); }

int32_t PrepareDevelop() { return AddCameraHelpLights(); }

}  // namespace

AutoCameraPlan PlanAutoCamera(const AutoCameraInputs& in)
{
    AutoCameraPlan plan;
    const double w = in.maxX - in.minX, d = in.maxY - in.minY;
    const double H = in.fromScene ? in.maxZ - in.minZ : in.height;
    const bool above = in.angle == 91;
    plan.sceneHeight = H;
    plan.floorHeight = -in.maxZ;
    const double sceneDiagonal = std::sqrt(w * w + d * d);
    plan.portrait = H > sceneDiagonal ? 1 : 0;
    plan.distance =
        std::max(3.0, above ? 3 * std::max({w, H, 3 * d}) : 3 * std::max({w, d, 3 * H}));
    plan.centre = MakePoint(in.minX + w / 2, in.minY + d / 2);
    const double radius = above ? (in.fromScene ? 0 : H / 2000 + 0.0001) : plan.distance;
    const double direction = (above ? 90 : in.angle) * kPi / 180;
    plan.cameraHeight = above ? plan.distance : H / 2 + plan.distance / 6;
    plan.divisor = above ? 1.0 : 1.42;
    const double a = above ? H : d, b = above ? d : H;
    plan.diagonal = std::sqrt(w * w + a * a);
    const double chord = std::max(plan.diagonal, 1.41 * b);
    plan.halfAngle = std::asin(std::min(1.0, chord / 2 / plan.distance));
    plan.cameraPos = GetPolarPoint(plan.centre, direction, radius);
    plan.rotation = GetPointAngle(plan.cameraPos, plan.centre) + kPi / 2;
    if (!in.fromScene) plan.cameraHeight = H;
    plan.targetHeight = H / 2 + plan.floorHeight;
    if (!above && plan.diagonal > 0 && H / plan.diagonal > 0.4) plan.divisor = 1.1;
    plan.cameraAngle = plan.halfAngle / plan.divisor;
    plan.sunPos = GetPolarPoint(plan.cameraPos, 3 * kPi / 2, 1.5);
    plan.sunRotation = plan.rotation + kPi;
    plan.sunBrightness = above ? 50 : 20;
    plan.spotAngle = plan.halfAngle * 1.5;
    const double at[2] = {3 * kPi / 4, 7 * kPi / 4};
    for (int i = 0; i < 2; i++) {
        plan.spotFrom[i] = GetPolarPoint(plan.cameraPos, at[i], plan.diagonal / 4);
        plan.spotTo[i] = GetPolarPoint(plan.centre, at[i], plan.diagonal / 4);
    }
    plan.spotTargetHeight[0] = -in.minZ;
    plan.spotTargetHeight[1] = -in.maxZ;
    return plan;
}

bool PlanHelpLights(const Snapper* camera, HelpLightPlan* plan)
{
    if (!camera || !IsFullyAlive(camera)) return false;
    const double A = Real(camera, &sp::CameraAngle), rot = camera->rot;
    const double td = Real(camera, &sp::CameraTargetDistance);
    const PointValue p = camera->p;
    const PointValue target = GetPolarPoint(p, rot + 3 * kPi / 2, td);
    const double w = 2 * std::tan(A) * td;
    plan->spotAngle = std::max(2 * A, kTen);
    plan->height = Real(camera, &sp::CameraHeight);
    plan->targetHeight = Real(camera, &sp::CameraTargetHeight);
    plan->spotFrom[0] = GetPolarPoint(p, rot + 2.9670597283903604, w / 2);
    plan->spotTo[0] = GetPolarPoint(target, rot + kPi, w / 4);
    plan->spotFrom[1] = GetPolarPoint(p, rot + kTen, w / 2);
    plan->spotTo[1] = GetPolarPoint(target, rot, w / 4);
    plan->sunPos = GetPolarPoint(p, 3 * kPi / 2, 2);
    plan->sunRotation = rot + kPi;
    return true;
}

OutOfHistory::OutOfHistory()
    : ownStep_(BeginUndoStep() != 0), changes_(GetChangeCount()), autosave_(IsAutosavePending())
{
    HoldRedoHistory();
}

OutOfHistory::~OutOfHistory()
{
    ReleaseRedoHistory();
    if (ownStep_) DiscardUndoStep();
    if (changes_ == 0) SetDrawingModified(0);
    SetAutosavePending(autosave_);
}

AutoCameraForExport::AutoCameraForExport()
{
    if (GetActiveCamera()) return;
    try {
        SeqOwner primitives(500);
        GatherRenderScene(0, 5, primitives.s, nullptr);
        placed_ = AutoCameraFromScene(primitives.s, nullptr) != nullptr;
    } catch (...) {
        // Whatever was placed before the interruption goes with it.
        RemoveAutoPhotoObjects();
        throw;
    }
}

AutoCameraForExport::~AutoCameraForExport()
{
    if (!placed_) return;
    PutActiveCamera(nullptr);
    RemoveAutoPhotoObjects();
}

Snapper* AutoCameraFromScene(seq* primitives, int32_t* portrait)
{
    if (!primitives || CountSeq(primitives) == 0) return nullptr;
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (int i = primitives->first; i <= primitives->last; i++) {
        float mn[3], mx[3];
        GetPrimBounds3D(static_cast<Obj3D>(GetSeq(primitives, i)), mn, mx);
        for (int k = 0; k < 3; k++) {
            lo[k] = std::min(lo[k], mn[k]);
            hi[k] = std::max(hi[k], mx[k]);
        }
    }
    BeginPrimDelete3D();
    for (int i = primitives->first; i <= primitives->last; i++)
        MarkPrimForDelete3D(static_cast<Obj3D>(GetSeq(primitives, i)));
    ClearSeq(primitives);
    EndPrimDelete3D();
    AutoCameraSettings* settings = GetAutoCameraSettings();
    AutoCameraInputs in;
    in.minX = lo[0], in.minY = lo[1], in.minZ = lo[2];
    in.maxX = hi[0], in.maxY = hi[1], in.maxZ = hi[2];
    in.angle = settings->angle;
    in.fromScene = settings->autoHeight;
    in.height = settings->height;
    in.spotBrightness = settings->spotlightBrightness;
    FreeAutoCameraSettings(settings);
    const AutoCameraPlan plan = PlanAutoCamera(in);
    Snapper* camera = PlaceCameraBetween(plan.cameraPos, plan.centre);
    if (!camera) return nullptr;
    UndoForgetInsert(camera);
    FlushGridObj(camera);
    PutRealProp(camera, &sp::CameraAngle, plan.cameraAngle);
    PutRealProp(camera, &sp::CameraHeight, plan.cameraHeight);
    PutRealProp(camera, &sp::CameraTargetHeight, plan.targetHeight);
    PutInGrid(camera);
    Reshape(camera);
    CameraChanged(camera);
    RedrawSnapper(camera, 1);
    NewAutoSun(plan.sunPos, plan.sunRotation, kSunElevation,
               gDaylight ? std::max(plan.sunBrightness, kDaylightSun) : plan.sunBrightness);
    for (int i = 0; i < 2; i++)
        NewAutoSpotlight(plan.spotFrom[i], plan.spotTo[i], plan.spotAngle, plan.cameraHeight,
                         plan.spotTargetHeight[i], in.spotBrightness);
    if (portrait) *portrait = plan.portrait;
    return camera;
}

namespace {

// The photograph of the whole drawing; false when nothing of it is in 3D.
bool TakeAutoPhoto(const char* renderModeName, int32_t initialWire)
{
    PhotoEnd end;
    OutOfHistory history;
    PhotoRun run;
    const DaylightScope daylight(!LampsLightPhoto());
    Reset3D();
    // The automatic camera's settings are read with their defaults, not stored: pref.dat stays
    // as it was.
    SeqOwner primitives(500), lights(100);
    GatherRenderScene(0, 5, primitives.s, lights.s);
    LightsOff off;
    if (CountSeq(primitives.s) == 0) return false;
    int32_t portrait = 0;
    Snapper* previous = GetActiveCamera();
    if (!AutoCameraFromScene(primitives.s, &portrait)) return false;
    AutoCameraSettings* settings = GetAutoCameraSettings();
    SetAutoPhotoEnvironment(settings);
    FreeAutoCameraSettings(settings);
    if (gDaylight) {
        // The slider's 250 is no light; its steps are even.
        const int32_t slider = GetCameraEnvAmbientSlider();
        PutCameraEnvAmbientSlider(250 + kDaylightAmbientFactor * (slider - 250));
    }
    PutCameraRenderMode(renderModeName);
    PutCameraPaperOrientation(portrait ? "Portrait" : "Landscape");
    PutCameraInitialWire(initialWire);
    // The stored render settings stay the user's: the photograph's own are not saved.
    RenderCamera();
    // The drawing's own camera is the active one again.
    PutActiveCamera(previous && IsFullyAlive(previous) ? previous : nullptr);
    if (previous && IsFullyAlive(previous)) CameraChanged(previous);
    return true;
}

}  // namespace

void RunAutoPhoto(const char* renderModeName, int32_t initialWire)
{
    // Said once the drawing is as it was and the wait cursor gone: else the button did nothing.
    if (!TakeAutoPhoto(renderModeName, initialWire))
        ZrDoNoticeRs("StdCommon", nullptr, "NothingInThreeD", kNoticeIconInfo, 1, "OkButtonLabel",
                     "_nil", "_nil");
}

int32_t AddCameraHelpLights()
{
    if (!GetCameraEnvHelpLightsOn()) return 0;
    for (Snapper* obj : ViewObjects())
        if (IsSun(obj) || IsSpotlight(obj)) return 0;
    HelpLightPlan plan;
    if (!PlanHelpLights(GetActiveCamera(), &plan)) return 0;
    OutOfHistory history;
    for (int i = 0; i < 2; i++)
        NewAutoSpotlight(plan.spotFrom[i], plan.spotTo[i], plan.spotAngle, plan.height,
                         plan.targetHeight, 50);
    NewAutoSun(plan.sunPos, plan.sunRotation, kSunElevation, 75);
    return 1;
}

void RemoveAutoPhotoObjects()
{
    OutOfHistory history;
    DeleteAutoPhotoObjects();
    FlushDeadpool();
    if (View* view = GetCurView()) FlushRedraw(view);
}

void RegisterAutoPhoto()
{
    PutMenuCommand("InfoDirectFastPhotoButton", &FastPhoto);
    PutMenuCommand("InfoDirectPhotoButton", &FullPhoto);
    AutoLoadHooks autoload = GetAutoLoadHooks();
    autoload.render3D = &BatchPhoto;
    SetAutoLoadHooks(autoload);
    DrawingCommands commands = GetDrawingCommands();
    commands.prepareCameraDevelop = &PrepareDevelop;
    commands.finishCameraDevelop = &RemoveAutoPhotoObjects;
    SetDrawingCommands(&commands);
}
