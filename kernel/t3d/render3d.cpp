/*
 * Turns a scene of kit primitives and lights into a shaded, photographic, sketch or hidden-line
 * picture, or into a VRML file. The caller stores the camera and clip distances first; an entry
 * point then sets the kit's controls and view, installs the scene's lists, executes and finally
 * destroys the primitives, so a scene serves for one run. Camera, clip distances, stop flag and
 * current driver sit in one shared state, which is why an entry returns at once while another run
 * is active. During execution the kit calls back to pump window messages, to ask whether to stop
 * and to report progress.
 */
#include "kernel/t3d/render3d.h"

#include <cmath>
#include <string_view>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/t3d/drivers/renderdrivers.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/lwdll.h"
#include "kernel/t3d/post3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/sketch3d.h"

ZR_SOURCE_NAME("kernel/t3d/render3d");

namespace {

constexpr double kPi = 3.141592653589793;
// Distances smaller than this in size count as zero, which for a stored clip distance means "not
// set".
constexpr double kTiny = 1e-10;

// The state shared by the entry points, the view setup and the kit's callbacks. The callbacks get
// no context of their own from the kit, so the stop flag and the progress hook have to be
// reachable from here.
struct RenderState {
    double eye[3];
    double target[3];
    double halfAngle;
    double up[3];
    double nearDist;
    double farDist;
    // Set by StopRender3D, read at each interrupt check and cleared only by SetUpView3D, at the
    // start of the next picture.
    int32_t abort;
    // The window's driver during a shaded run, 0 otherwise. RunRender3D tests it to decide what
    // part the TGA driver plays.
    LtHandle runDriver;
    // Borrowed from the caller for one run; RenderPhoto sets it back to null afterwards.
    SketchStyle3D* sketch;
    RenderProgressHook3D progressHook;
};
// Starts zeroed: automatic clipping, no progress hook, and eye and target both at the origin, so
// PutCamera3D has to come before the first picture.
RenderState gRender {};
constexpr RenderDriverHooks kOwnDrivers {&ScanDriverEnquire, &PutScanDriverTarget,
                                         &LinesDriverEnquire, &PutLinesDriverTarget,
                                         &RunSketchStyle3D};
RenderDriverHooks gDrivers = kOwnDrivers;

// A null value selects this program's own function instead of emptying the slot.
template <typename F> void Take(F& slot, F value, F own) { slot = value ? value : own; }

// ---- Checked kit calls ----

void Check(LtStatus status, const char* callText) { ReportLiStatus(status, callText); }

// The type tag and the union member have to agree, since the kit is told by the tag which member
// to read. The same holds for the helpers below.
LiTypedValue Boolean(int32_t flag)
{
    LiTypedValue v {};
    v.type = LI_TYPE_BOOLEAN;
    v.value.integer = flag;
    return v;
}

// Controls and criteria take integers as type 2.
LiTypedValue Integer(int32_t n)
{
    LiTypedValue v {};
    v.type = LI_TYPE_NATURAL;
    v.value.integer = n;
    return v;
}

LiTypedValue Double(double x)
{
    LiTypedValue v {};
    v.type = LI_TYPE_DOUBLE;
    v.value.dbl = x;
    return v;
}

LiTypedValue Handle(LtHandle handle)
{
    LiTypedValue v {};
    v.type = LI_TYPE_HANDLE;
    v.value.handle = handle;
    return v;
}

LiTypedValue Mask(int32_t bits)
{
    LiTypedValue v {};
    v.type = LI_TYPE_MASK;
    v.value.integer = bits;
    return v;
}

// The value is taken as a copy so that callers can pass a temporary such as Boolean(1) and the kit
// still gets the address of a live object during the call.
void SetControl(uint32_t control, LiTypedValue data, const char* callText)
{
    Check(LW_CALL(LiControlSet, control, &data), callText);
}

void SetCriterion(LtHandle ref, uint32_t criterion, LiTypedValue data, const char* callText)
{
    Check(LW_CALL(LiFacetRefinementSetCriterion, ref, criterion, &data), callText);
}

// These texts are used only for reporting a failed status. They spell the call as a reader should
// see it, embedded tabs included, and take no part in the call itself.
const char kSilhoText[] =
    "mLiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_SILHO_FLATNESS,\t\t\t\t\t   &data)";
const char kRefinementText[] = "mLiControlSet(LI_CONTROL_FACET_REFINEMENT, &data)";
const char kRaytraceText[] = "mLiControlSet(LI_CONTROL_RAYTRACE_LEVEL, &data)";
const char kReverseText[] = "mLiControlSet(LI_CONTROL_REFLECTION_REVERSES_VERTICES, &data)";
const char kClearText[] = "mLiControlSet(LI_CONTROL_DRIVER_CLEAR, &data)";
const char kResolutionText[] = "mLiViewSetResolution(nil, (LtNat32)w, (LtNat32)h, 1.0)";
const char kExecuteText[] = "mLiExecute(renderMode)";

// Creates a new refinement set and makes it the current one, so a later call replaces the criteria
// of an earlier one rather than adding to them.
void SetRefinement(double silhouette)
{
    LtHandle ref = LW_CALL(LiFacetRefinementCreate);
    SetCriterion(ref, LI_FACET_CRIT_SILHO_FLATNESS, Double(silhouette), kSilhoText);
    SetControl(LI_CONTROL_FACET_REFINEMENT, Handle(ref), kRefinementText);
}

// ---- The scene's lists ----

const LtHandle* Cells(const seq* s)
{
    // The list calls read the cells as one array of handles, beginning at the first used cell. The
    // sequence must be non-null, which the callers make sure of with HasAny.
    return reinterpret_cast<const LtHandle*>(s->cells + s->first);
}

bool HasAny(const seq* s) { return s && CountSeq(s) > 0; }

// Returns 0 for a null or empty scene and then leaves the kit's current list alone. Callers test
// the result before they release the reference.
LtHandle InstallPrimitives(seq* primitives)
{
    if (!HasAny(primitives)) return 0;
    LtHandle list = LW_CALL(LiPrimitiveListCreate, static_cast<uint32_t>(CountSeq(primitives)),
                            Cells(primitives));
    Check(LW_CALL(LiPrimitiveListSet, list), "mLiPrimitiveListSet(primList)");
    return list;
}

// As for primitives: 0 means that no light list was installed and that there is nothing to
// release.
LtHandle InstallLights(seq* lights)
{
    if (!HasAny(lights)) return 0;
    LtHandle list =
        LW_CALL(LiShaderListCreate, static_cast<uint32_t>(CountSeq(lights)), Cells(lights));
    Check(LW_CALL(LiLightListSet, list), "mLiLightListSet(lightList)");
    return list;
}

// A run consumes its primitives: one deletion batch, then the shared primitive cache.
void DestroyScene(seq* primitives)
{
    // With a null sequence the loop does not run, but the batch is still opened and closed and the
    // cache released. Otherwise the cells from first to last inclusive are marked, each one being
    // a primitive handle.
    const Scene3DSteps& steps = GetScene3DSteps();
    if (steps.beginPrimDelete) steps.beginPrimDelete();
    for (int i = primitives ? primitives->first : 0; primitives && i <= primitives->last; i++)
        if (steps.markPrimForDelete)
            steps.markPrimForDelete(static_cast<LtHandle>(GetSeq(primitives, i)));
    if (steps.endPrimDelete) steps.endPrimDelete();
    if (steps.releasePrimCache) steps.releasePrimCache();
}

// The rendering flag falls back to 0 on every way out of a run.
struct RenderingScope {
    RenderingScope() { SetIsRendering3D(1); }
    ~RenderingScope()
    {
        // A run that ends normally has already cleared the flag before its clean-up, so this acts
        // only when the run is left early, for instance by an unwinding report.
        if (IsRendering()) SetIsRendering3D(0);
    }
};

void Pinhole()
{
    // The kit takes the camera points in single precision, while the stored ones are doubles.
    float cp[3], ct[3], cu[3];
    for (int i = 0; i < 3; i++) {
        cp[i] = static_cast<float>(gRender.eye[i]);
        ct[i] = static_cast<float>(gRender.target[i]);
        cu[i] = static_cast<float>(gRender.up[i]);
    }
    // The stored angle is half the view angle in radians, the kit is given the full angle in
    // degrees: 0.3927 becomes 22.5 and then 45.
    double ang = gRender.halfAngle * 180.0 / kPi * 2.0;
    Check(LW_CALL(LiViewSetPinhole, uint32_t(LI_VIEW_CURRENT), cp, ct, cu,
                  uint32_t(LI_PROJ_PERSPECTIVE), ang),
          "mLiViewSetPinhole(LI_VIEW_CURRENT, cp, ct, cu,\t\t\t      LI_PROJ_PERSPECTIVE, ang)");
}

// The stored distance, or the kit's automatic one when none is stored.
double ShadedClip(double stored, double automatic)
{
    // A stored distance is used as it is, even a negative one. An automatic one is kept from going
    // below zero: with nothing stored, -5 gives 0 and 12 gives 12.
    if (std::fabs(stored) >= kTiny) return stored;
    return automatic < -kTiny ? 0.0 : automatic;
}

// Lets the kit work out its own distances, reads them back, and sets what the rule makes of them.
// The rule returns the near distance and writes the far one through its pointer. Both kinds of run
// call this after installing their primitives and before executing.
void Clipping(double (*rule)(double nearAuto, double farAuto, double* farDist))
{
    Check(LW_CALL(LiViewAutoClipping, uint32_t(LI_VIEW_CURRENT)),
          "mLiViewAutoClipping(LI_VIEW_CURRENT)");
    double autoNearDist = 0.0;
    double autoFarDist = 0.0;
    Check(LW_CALL(LiViewGetClipping, uint32_t(LI_VIEW_CURRENT), &autoNearDist, &autoFarDist),
          "mLiViewGetClipping(LI_VIEW_CURRENT, &autoNearDist, &autoFarDist)");
    double farDist = 0.0;
    double nearDist = rule(autoNearDist, autoFarDist, &farDist);
    Check(LW_CALL(LiViewSetClipping, uint32_t(LI_VIEW_CURRENT), nearDist, farDist),
          "mLiViewSetClipping(LI_VIEW_CURRENT, nearDist, farDist)");
}

double EyeToTarget()
{
    double d2 = 0.0;
    for (int i = 0; i < 3; i++)
        d2 += (gRender.target[i] - gRender.eye[i]) * (gRender.target[i] - gRender.eye[i]);
    return std::sqrt(d2);
}

// The kit size sets the resolution and the post-processing buffer; the window size goes to the
// driver that draws on the screen. They differ whenever a picture is computed at another size than
// it is shown.
struct RunSizes {
    int32_t kitWidth, kitHeight, windowWidth, windowHeight;
};

// A shaded or photographic run; the driver protocol and the kit's execution.
void RunRender3D(seq* primitives, seq* lights, PostProcessList3D* post, RunSizes sizes,
                 int32_t shadows, const char* imageFile, ZrWidget window, uint32_t mode,
                 uint32_t postMode)
{
    RenderingScope rendering;
    // Without a window no screen driver is made, runDriver stays 0 and the TGA driver below
    // becomes the main one.
    if (window && gDrivers.scanDriverEnquire) {
        gRender.runDriver =
            LW_CALL(LiDriverCreate, reinterpret_cast<LtFunc>(gDrivers.scanDriverEnquire));
        LW_CALL(LiDriverSet, gRender.runDriver);
        LW_CALL(LiDriverImageType, gRender.runDriver, 2u);
        SetUpRenderProgress3D(gRender.runDriver);
        if (gDrivers.putScanDriverTarget)
            gDrivers.putScanDriverTarget(window, sizes.windowWidth, sizes.windowHeight);
        LW_CALL(LiDriverReset, gRender.runDriver);
    }
    Check(LW_CALL(LiViewSetResolution, 0u, static_cast<uint32_t>(sizes.kitWidth),
                  static_cast<uint32_t>(sizes.kitHeight), 1.0),
          kResolutionText);
    SetControl(LI_CONTROL_DRIVER_CLEAR, Boolean(1), kClearText);
    LtHandle primList = InstallPrimitives(primitives);
    LtHandle lightList = InstallLights(lights);
    // Shadows need lights to belong to, so a scene without any skips this step even when the mode
    // asks for them.
    if (shadows && HasAny(lights)) CreateShadows3D(lights);
    // Has to follow InstallPrimitives, since the automatic distances are to fit this scene and not
    // the previous one.
    SetAutoClipping3D();
    // The TGA file is always written: beside the window's driver, or as the only output.
    LtHandle tga = LW_CALL(LiDriverFindFromName, "lidrvtga");
    // Enabling adds the TGA driver to the window's driver. Setting it makes it the current driver,
    // which is needed when there is no other.
    if (gRender.runDriver)
        LW_CALL(LiDriverEnable, tga);
    else
        LW_CALL(LiDriverSet, tga);
    // Without a file name the handle is 0, and that 0 is still passed on, so the TGA driver does
    // not keep the file of an earlier run.
    LtHandle file = imageFile ? LW_CALL(LiFileOpen, imageFile, 2u) : 0;
    LiTypedValue fileValue = Handle(file);
    LW_CALL(LiDriverSetControl, tga, uint32_t(LI_CONTROL_DRIVER_FILE), &fileValue);
    // The buffer is made before execution, at the kit's size and not the window's, and
    // Post3DExecute works after the picture is done.
    if (post) Post3DCreateScreenBuffer(post, sizes.kitWidth, sizes.kitHeight);
    // A sketch is not started by LiExecute here: the style hook is given the style and drives the
    // drawing itself.
    if (mode == kRenderSketch3D) {
        if (gDrivers.executeSketchStyle) gDrivers.executeSketchStyle(gRender.sketch);
    } else {
        Check(LW_CALL(LiExecute, mode), kExecuteText);
    }
    if (post) Post3DExecute(post, postMode);
    // From here on the interrupt check pumps no more window messages, so none is handled by it
    // while the scene is being taken apart.
    SetIsRendering3D(0);
    // Closed only after post-processing, so the file stays open for as long as the picture may
    // still change.
    if (file) LW_CALL(LiFileClose, file);
    if (lightList) LW_CALL(LiShaderReferenceDestroy, lightList, 1u);
    // The run gives up its list reference first; the primitives themselves go in DestroyScene.
    if (primList) LW_CALL(LiPrimitiveReferenceDestroy, primList, 0u);
    DestroyScene(primitives);
    if (gRender.runDriver) LW_CALL(LiDriverDestroy, gRender.runDriver);
    // Must return to 0: a following run without a window would otherwise take the old handle for a
    // live driver and only enable the TGA driver beside it.
    gRender.runDriver = 0;
}

void RunHiddenLines3D(seq* primitives, RunSizes sizes, const char* imageFile, ZrWidget window,
                      uint32_t mode)
{
    RenderingScope rendering;
    LtHandle driver = 0;
    if (gDrivers.linesDriverEnquire) {
        driver = LW_CALL(LiDriverCreate, reinterpret_cast<LtFunc>(gDrivers.linesDriverEnquire));
        LW_CALL(LiDriverSet, driver);
    }
    LtHandle ref = LW_CALL(LiFacetRefinementCreate);
    SetCriterion(ref, LI_FACET_CRIT_IMAGE_FLATNESS, Double(0.1),
                 "mLiFacetRefinementSetCriterion(ref,\t\t\t\t\t   "
                 "LI_FACET_CRIT_IMAGE_FLATNESS,\t\t\t\t\t   &data)");
    SetCriterion(ref, LI_FACET_CRIT_SILHO_FLATNESS, Double(1.0), kSilhoText);
    LW_CALL(LiDriverImageType, driver, 1u);
    SetUpRenderProgress3D(driver);
    // The image file goes to the lines driver together with both sizes; unlike a shaded run, this
    // one does not use the TGA driver.
    if (gDrivers.putLinesDriverTarget)
        gDrivers.putLinesDriverTarget(window, sizes.windowWidth, sizes.windowHeight, sizes.kitWidth,
                                      sizes.kitHeight, imageFile);
    SetControl(LI_CONTROL_DRIVER_CLEAR, Boolean(1), kClearText);
    Check(LW_CALL(LiViewSetResolution, 0u, static_cast<uint32_t>(sizes.kitWidth),
                  static_cast<uint32_t>(sizes.kitHeight), 1.0),
          kResolutionText);
    SetControl(LI_CONTROL_HIDDEN_EDGE_GEOMETRY, Boolean(1),
               "mLiControlSet(LI_CONTROL_HIDDEN_EDGE_GEOMETRY, &data)");
    // An empty scene is not executed at all, but the flag is still cleared and DestroyScene still
    // runs.
    if (LtHandle primList = InstallPrimitives(primitives)) {
        SetHiddenClipping3D();
        Check(LW_CALL(LiExecute, mode), kExecuteText);
        LW_CALL(LiPrimitiveReferenceDestroy, primList, 0u);
    }
    SetIsRendering3D(0);
    DestroyScene(primitives);
}

// The file is handed over as a control, so it has to be open before execution and closed after it.
// The status of the close is reported too.
void WriteVrml3D(const char* fileName)
{
    LtHandle file = LW_CALL(LiFileOpen, fileName, 2u);
    SetControl(LI_CONTROL_VRML_FILE, Handle(file), "mLiControlSet( LI_CONTROL_VRML_FILE, &data )");
    SetControl(LI_CONTROL_VRML_OUTPUT_TEXTURES, Boolean(1),
               "mLiControlSet( LI_CONTROL_VRML_OUTPUT_TEXTURES, &data )");
    Check(LW_CALL(LiExecute, uint32_t(LI_EXECUTE_VRML_OUTPUT)),
          "mLiExecute( LI_EXECUTE_VRML_OUTPUT )");
    Check(LW_CALL(LiFileClose, file), "mLiFileClose( out_file )");
}

void RunVrml3D(seq* primitives, seq* lights, const char* fileName)
{
    RenderingScope rendering;
    Check(LW_CALL(LiViewSetResolution, 0u, 400u, 300u, 1.0),
          "mLiViewSetResolution(nil, (LtNat32)400, (LtNat32)300, 1.0)");
    SetControl(LI_CONTROL_DRIVER_CLEAR, Boolean(1), kClearText);
    // Uses the stored camera directly instead of SetUpView3D, so the export is in perspective,
    // without the roll for vertical views, and leaves the stop flag as it was.
    Pinhole();
    LtHandle primList = InstallPrimitives(primitives);
    LtHandle lightList = InstallLights(lights);
    LtHandle ref = LW_CALL(LiFacetRefinementCreate);
    SetCriterion(ref, LI_FACET_CRIT_SILHO_FLATNESS, Double(0.0), kSilhoText);
    SetCriterion(
        ref, LI_FACET_CRIT_IMAGE_FLATNESS, Double(0.0),
        "mLiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_IMAGE_FLATNESS,\t\t\t\t\t   &data)");
    SetCriterion(
        ref, LI_FACET_CRIT_MIN_PIXEL_AREA, Double(0.0),
        "mLiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_MIN_PIXEL_AREA,\t\t\t\t\t   &data)");
    SetCriterion(ref, LI_FACET_CRIT_MIN_SIZE, Double(0.001),
                 "mLiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_MIN_SIZE,\t\t\t\t\t   &data)");
    SetCriterion(ref, LI_FACET_CRIT_MAX_ANGLE, Double(25.0),
                 "mLiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_MAX_ANGLE,\t\t\t\t\t   &data)");
    SetCriterion(ref, LI_FACET_CRIT_MAX_LEVEL, Integer(12),
                 "mLiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_MAX_LEVEL,\t\t\t\t\t   &data)");
    // Replaces the refinement set that SetFullRenderControls3D installed just before, and does so
    // ahead of the expansion below.
    SetControl(LI_CONTROL_FACET_REFINEMENT, Handle(ref), kRefinementText);
    // The expanded list takes the place of the original as the current one. The two are separate
    // references, and each is released after the file is written. An empty scene has neither, yet
    // the file is still written.
    LtHandle expanded = primList ? LW_CALL(LiPrimitiveReferenceExpand, primList, 22u) : 0;
    if (expanded) LW_CALL(LiPrimitiveListSet, expanded);
    WriteVrml3D(fileName);
    SetIsRendering3D(0);
    if (lightList) LW_CALL(LiShaderReferenceDestroy, lightList, 1u);
    if (primList) LW_CALL(LiPrimitiveReferenceDestroy, primList, 0u);
    if (expanded) LW_CALL(LiPrimitiveReferenceDestroy, expanded, 0u);
    DestroyScene(primitives);
}

// The shaded and photographic entries differ in their controls, sizes, shadows, post-processing
// and mode.
struct Photo {
    void (*controls)();
    int32_t shadows;
    uint32_t mode;
};

void RenderPhoto(const Photo& photo, seq* primitives, seq* lights, RunSizes sizes,
                 const char* imageFile, ZrWidget window, int32_t perspective,
                 const PostSettings3D* settings, SketchStyle3D* sketch = nullptr)
{
    // A refused call changes nothing: controls and view stay as the active run set them, and the
    // given primitives are not destroyed.
    if (IsRendering()) return;
    photo.controls();
    gRender.sketch = sketch;
    // Null when the settings ask for no effect; RunRender3D then skips both the buffer and the
    // post-processing.
    PostProcessList3D* post = BuildPostProcess3D(settings);
    // Also clears the stop flag, so a stop requested before this point does not affect the new
    // picture.
    SetUpView3D(perspective);
    RunRender3D(primitives, lights, post, sizes, photo.shadows, imageFile, window, photo.mode,
                kRenderPostProcess3D);
    FreePostProcessList3D(post);
    gRender.sketch = nullptr;
    // A report raised inside a window procedure during the run goes on once the run is clean.
    ZrRethrowPendingUnwind();
}

void RenderHidden(uint32_t mode, seq* primitives, RunSizes sizes, const char* imageFile,
                  ZrWidget window, int32_t perspective)
{
    if (IsRendering()) return;
    // Only the masked mode sets its own controls; the plain one runs with whatever the kit has at
    // the time.
    if (mode == kRenderHiddenLinesMasked3D) SetHiddenLineControls3D();
    SetUpHiddenView3D(perspective);
    RunHiddenLines3D(primitives, sizes, imageFile, window, mode);
    ZrRethrowPendingUnwind();
}

// The near distance of a hidden-line render: the stored one, else the automatic one, at least a
// fifth of the way from the eye to the target.
double HiddenRule(double nearAuto, double farAuto, double* farDist)
{
    *farDist = std::fabs(gRender.farDist) < kTiny ? farAuto : gRender.farDist;
    // A stored near distance wins even if it is below the least value worked out next.
    if (std::fabs(gRender.nearDist) >= kTiny) return gRender.nearDist;
    // With eye and target 10 apart the least is 2: an automatic 0.5 is raised to 2, an automatic 3
    // stays.
    double least = 0.2 * EyeToTarget();
    return nearAuto < least - kTiny ? least : nearAuto;
}

double ShadedRule(double nearAuto, double farAuto, double* farDist)
{
    *farDist = ShadedClip(gRender.farDist, farAuto);
    return ShadedClip(gRender.nearDist, nearAuto);
}

}  // namespace

// ---- Camera and state ----

void PutCamera3D(double ex, double ey, double ez, double tx, double ty, double tz, double halfAngle)
{
    gRender.eye[0] = ex;
    gRender.eye[1] = ey;
    gRender.eye[2] = ez;
    gRender.target[0] = tx;
    gRender.target[1] = ty;
    gRender.target[2] = tz;
    gRender.halfAngle = halfAngle;
    // The up vector is fixed, not chosen by the caller. A view straight along it is dealt with in
    // SetUpView3D.
    gRender.up[0] = 0.0;
    gRender.up[1] = 0.0;
    gRender.up[2] = -1.0;
}

// Zero for either distance asks for the automatic one, separately for near and far. The values
// stay in force for later pictures until they are put again.
void PutClipDistances3D(double nearDist, double farDist)
{
    gRender.nearDist = nearDist;
    gRender.farDist = farDist;
}

// The pointers must not be null, and eye and target need room for three doubles each.
void GetCamera3D(double* eye, double* target, double* halfAngle)
{
    for (int i = 0; i < 3; ++i) {
        eye[i] = gRender.eye[i];
        target[i] = gRender.target[i];
    }
    *halfAngle = gRender.halfAngle;
}

void GetClipDistances3D(double* nearDist, double* farDist)
{
    *nearDist = gRender.nearDist;
    *farDist = gRender.farDist;
}

// Only raises the flag. The run ends when the kit next calls CheckRenderInterrupt, and its
// clean-up is then done by the run itself.
void StopRender3D() { gRender.abort = 1; }

void SetProgressHook3D(RenderProgressHook3D hook) { gRender.progressHook = hook; }

// Passing null in a member puts this program's own driver function back, so a caller can replace
// one hook and reset the others in a single call.
void SetRenderDriverHooks(const RenderDriverHooks& hooks)
{
    Take(gDrivers.scanDriverEnquire, hooks.scanDriverEnquire, kOwnDrivers.scanDriverEnquire);
    Take(gDrivers.putScanDriverTarget, hooks.putScanDriverTarget, kOwnDrivers.putScanDriverTarget);
    Take(gDrivers.linesDriverEnquire, hooks.linesDriverEnquire, kOwnDrivers.linesDriverEnquire);
    Take(gDrivers.putLinesDriverTarget, hooks.putLinesDriverTarget,
         kOwnDrivers.putLinesDriverTarget);
    Take(gDrivers.executeSketchStyle, hooks.executeSketchStyle, kOwnDrivers.executeSketchStyle);
}

// ---- Control sets ----

void SetQuickRenderControls3D()
{
    // Differs from the full set in the ray-trace level, 1 against 4, and in the silhouette
    // flatness, 0.0 against 1.0.
    SetControl(LI_CONTROL_RAYTRACE_LEVEL, Integer(1), kRaytraceText);
    SetRefinement(0.0);
    SetControl(LI_CONTROL_REFLECTION_REVERSES_VERTICES, Boolean(1), kReverseText);
}

void SetFullRenderControls3D()
{
    SetRefinement(1.0);
    SetControl(LI_CONTROL_RAYTRACE_LEVEL, Integer(4), kRaytraceText);
    SetControl(LI_CONTROL_REFLECTION_REVERSES_VERTICES, Boolean(1), kReverseText);
}

void SetHiddenLineControls3D()
{
    SetControl(LI_CONTROL_HIDDEN_INPUT_MASK, Mask(6),
               "mLiControlSet(LI_CONTROL_HIDDEN_INPUT_MASK, &data)");
    SetControl(LI_CONTROL_REFLECTION_REVERSES_VERTICES, Boolean(1), kReverseText);
}

// ---- View and clipping ----

void SetUpView3D(int32_t perspective)
{
    // Cleared here so that a cancelled picture does not stop the next one at its first interrupt
    // check.
    gRender.abort = 0;
    Pinhole();
    // Looking straight along the z axis the up vector is no help: the picture is turned over.
    if (gRender.eye[0] == gRender.target[0] && gRender.eye[1] == gRender.target[1])
        LW_CALL(LiViewRoll, uint32_t(LI_VIEW_CURRENT), 180.0);
    // Pinhole always sets a perspective projection, so the orthographic one can only be chosen
    // after it.
    if (!perspective)
        Check(
            LW_CALL(LiViewSetProjection, uint32_t(LI_VIEW_CURRENT), uint32_t(LI_PROJ_ORTHOGRAPHIC)),
            "mLiViewSetProjection(LI_VIEW_CURRENT, LI_PROJ_ORTHOGRAPHIC)");
}

void SetUpHiddenView3D(int32_t perspective) { SetUpView3D(perspective); }

void SetAutoClipping3D() { Clipping(ShadedRule); }

void SetHiddenClipping3D() { Clipping(HiddenRule); }

// ---- Progress and interrupt ----

void SetUpRenderProgress3D(LtHandle driver)
{
    // The interrupt check belongs to the one driver, whereas the progress callback is set for the
    // kit as a whole.
    LW_CALL(LiDriverSetCallBack, driver, uint32_t(LI_CALL_DRIVER_CHECK_INTERRUPT),
            reinterpret_cast<LtFunc>(&CheckRenderInterrupt));
    Check(LW_CALL(LiCallBackSet, uint32_t(LI_CALL_PROGRESS), reinterpret_cast<LtFunc>(&ProgressCB)),
          "mLiCallBackSet( LI_CALL_PROGRESS, (LtFunc)ProgressCB)");
    LiTypedValue on = Boolean(1);
    LW_CALL(LiProgressControlSet, 0u, 0x100u, &on);
}

LtStatus CheckRenderInterrupt()
{
    // Called by the kit: nothing may unwind through it. A report raised by a window procedure
    // stops the render and goes on once the run is clean.
    if (IsRendering()) ZrPumpOneMessage([](int) { StopRender3D(); });
    // Looked at after the pump, so a report raised by the message just handled stops the render at
    // this check and not at the next.
    if (HasPendingUnwind()) StopRender3D();
    return gRender.abort ? LI_STATUS_INTERRUPT : LI_STATUS_OK;
}

LtStatus ProgressCB(uint32_t flags, const LiTypedValue* data)
{
    return ZrGuardCallback(LtStatus(LI_STATUS_OK), [&] {
        // One word carries three numbers: 0x00120304 is module 18, process 3, kind 4. The mask
        // 0xFE drops the lowest bit, so 0x05 is kind 4 as well.
        uint32_t module = flags >> 16;
        uint32_t process = (flags >> 8) & 0xFF;
        uint32_t kind = flags & 0xFE;
        const char* moduleText = LW_CALL(LiModuleString, module);
        const char* processText = LW_CALL(LiProgressGetProcessString, module, process);
        int32_t phase = 0;
        double value = 0.0;
        // Kinds 2, 4 and 8 become phases 1, 2 and 3; any other stays phase 0. Only kind 4 carries
        // a value, which remains 0.0 if the data is null or of a type not listed here.
        if (kind == 2) {
            phase = 1;
        } else if (kind == 4) {
            phase = 2;
            if (data && data->type == LI_TYPE_NATURAL) value = data->value.natural;
            if (data && data->type == LI_TYPE_FLOAT) value = data->value.real;
            if (data && data->type == LI_TYPE_DOUBLE) value = data->value.dbl;
        } else if (kind == 8) {
            phase = 3;
        }
        // Either name may be null and is tested before the comparison, because a string_view must
        // not be built from a null pointer.
        int32_t shadowMap = processText && std::string_view(processText) == "Shadow Map";
        int32_t postProcess = moduleText && std::string_view(moduleText) == "lishpost";
        if (gRender.progressHook) gRender.progressHook(0, value, shadowMap, phase, postProcess);
        return LtStatus(LI_STATUS_OK);
    });
}

// ---- Post-processing ----

PostProcessList3D* BuildPostProcess3D(const PostSettings3D* settings)
{
    // Returns null instead of an empty list. Otherwise the effects are appended in a fixed order,
    // depth of field, tone, flares, and the caller has to free the list.
    if (!HasPostProcess3D(settings)) return nullptr;
    PostProcessList3D* list = NewPostProcessList3D();
    if (settings->depthOfField) AppendDepthOfField3D(list, settings->aperture);
    if (settings->toneMapping) Post3DAppendTone(list);
    if (settings->lensFlares) Post3DAppendFlare(list);
    return list;
}

void AppendDepthOfField3D(PostProcessList3D* list, double aperture)
{
    // Starting values for the focus calculation, which works from the stored camera; PutCamera3D
    // must therefore have been called for this view.
    double focalLength = 50.0;
    double distance = 3.0;
    GetCameraFocus3D(gRender.eye, gRender.target, gRender.halfAngle, &focalLength, &distance);
    Post3DAppendDepthOfField(list, focalLength, aperture, distance);
}

// ---- Entry points ----

void RenderGouraud3D(seq* primitives, seq* lights, int32_t width, int32_t height,
                     const char* imageFile, ZrWidget window, int32_t perspective)
{
    // The kit computes one pixel more each way than the window shows: a 400 by 300 window gives a
    // 401 by 301 picture.
    RenderPhoto({SetQuickRenderControls3D, 0, kRenderGouraud3D}, primitives, lights,
                {width + 1, height + 1, width, height}, imageFile, window, perspective, nullptr);
}

void RenderPhotoPreview3D(seq* primitives, seq* lights, int32_t width, int32_t height,
                          const char* imageFile, ZrWidget window, int32_t perspective)
{
    RenderPhoto({SetQuickRenderControls3D, 1, kRenderPhotoPreview3D}, primitives, lights,
                {width + 1, height + 1, width, height}, imageFile, window, perspective, nullptr);
}

void RenderFastPhoto3D(seq* primitives, seq* lights, int32_t renderWidth, int32_t renderHeight,
                       int32_t windowWidth, int32_t windowHeight, const char* imageFile,
                       ZrWidget window, int32_t perspective)
{
    // The same Gouraud mode as RenderGouraud3D, also without shadows, but with the full controls
    // and a picture size independent of the window's.
    RenderPhoto({SetFullRenderControls3D, 0, kRenderGouraud3D}, primitives, lights,
                {renderWidth, renderHeight, windowWidth, windowHeight}, imageFile, window,
                perspective, nullptr);
}

void RenderPhotoFull3D(seq* primitives, seq* lights, int32_t renderWidth, int32_t renderHeight,
                       int32_t windowWidth, int32_t windowHeight, const char* imageFile,
                       ZrWidget window, int32_t perspective, const PostSettings3D* post)
{
    RenderPhoto({SetFullRenderControls3D, 1, kRenderPhotoFull3D}, primitives, lights,
                {renderWidth, renderHeight, windowWidth, windowHeight}, imageFile, window,
                perspective, post);
}

void RenderPhotoFullRT3D(seq* primitives, seq* lights, int32_t renderWidth, int32_t renderHeight,
                         int32_t windowWidth, int32_t windowHeight, const char* imageFile,
                         ZrWidget window, int32_t perspective, const PostSettings3D* post)
{
    RenderPhoto({SetFullRenderControls3D, 1, kRenderPhotoFullRT3D}, primitives, lights,
                {renderWidth, renderHeight, windowWidth, windowHeight}, imageFile, window,
                perspective, post);
}

void RenderSketch3D(seq* primitives, seq* lights, int32_t renderWidth, int32_t renderHeight,
                    int32_t windowWidth, int32_t windowHeight, const char* imageFile,
                    ZrWidget window, int32_t perspective, const PostSettings3D* post,
                    SketchStyle3D* sketch)
{
    // The style must stay valid until this returns, as the run reads it through the shared state.
    RenderPhoto({SetFullRenderControls3D, 1, kRenderSketch3D}, primitives, lights,
                {renderWidth, renderHeight, windowWidth, windowHeight}, imageFile, window,
                perspective, post, sketch);
}

void RenderHiddenLines3D(seq* primitives, int32_t renderWidth, int32_t renderHeight,
                         int32_t windowWidth, int32_t windowHeight, const char* imageFile,
                         ZrWidget window, int32_t perspective)
{
    RenderHidden(kRenderHiddenLines3D, primitives,
                 {renderWidth, renderHeight, windowWidth, windowHeight}, imageFile, window,
                 perspective);
}

void RenderHiddenLinesMasked3D(seq* primitives, int32_t renderWidth, int32_t renderHeight,
                               int32_t windowWidth, int32_t windowHeight, const char* imageFile,
                               ZrWidget window, int32_t perspective)
{
    RenderHidden(kRenderHiddenLinesMasked3D, primitives,
                 {renderWidth, renderHeight, windowWidth, windowHeight}, imageFile, window,
                 perspective);
}

void ExportVrml3D(seq* primitives, seq* lights, const char* fileName)
{
    // As with the pictures, a refused export neither writes a file nor destroys the primitives.
    if (IsRendering()) return;
    SetFullRenderControls3D();
    RunVrml3D(primitives, lights, fileName);
}
