/*
 * Makes QTVR panorama and object movies with the render kit. A Begin function installs the scene,
 * opens the movie file and sets the kit's movie controls; the matching Run function sets the
 * camera, hooks up the callbacks and executes the render; EndQtvr3D closes the movie and destroys
 * the scene. The steps share gQtvr, so one movie is made at a time and the calls must come in that
 * order. PutQtvrCamera3D must come before Run, which reads the stored camera. While the kit
 * renders, QtvrProgressCB moves the progress display and QtvrCheckInterrupt handles window
 * messages and passes on a cancel.
 */
#include "kernel/t3d/qtvr3d.h"

#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/lwdll.h"
#include "kernel/t3d/opengl3d.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/reset3d.h"

ZR_SOURCE_NAME("kernel/t3d/qtvr3d");

namespace {

constexpr double kPi = 3.141592653589793;
// The file mode of the movie: written (bit 1), in the kit's movie form.
constexpr uint32_t kMovieFileMode = 34;

// State carried from Begin through Run to End. The handles are 0 when there is nothing to close or
// destroy.
struct Qtvr {
    double eye[3] = {0, 0, 0};
    double target[3] = {0, 0, 1};
    // Half the field of view in radians; SetQtvrView3D turns it into the full angle in degrees.
    double halfAngle = 0.5;
    LtHandle movie = 0;
    LtHandle primList = 0;
    LtHandle lightList = 0;
    // Set during a run. The interrupt check handles window messages, so a command could otherwise
    // start a second run inside the first.
    int32_t running = 0;
    int32_t cancel = 0;
    double progress = 0;
    // Percent added to progress for each finished pass.
    double step = 0;
};
Qtvr gQtvr;

void Check(LtStatus status, const char* callText) { ReportLiStatus(status, callText); }

LiTypedValue Value(int32_t type)
{
    // Zeroed first, so no stray bytes go to the kit beside the member that is set.
    LiTypedValue v {};
    v.type = type;
    return v;
}

void SetWhole(uint32_t control, int32_t type, int32_t value, const char* callText)
{
    // Naturals, enums and booleans all go through the integer member; the type tells the kit how
    // to read it.
    LiTypedValue v = Value(type);
    v.value.integer = value;
    Check(LW_CALL(LiControlSet, control, &v), callText);
}

void SetAngle(uint32_t control, double degrees, const char* callText)
{
    LiTypedValue v = Value(LI_TYPE_FLOAT);
    v.value.real = static_cast<float>(degrees);
    Check(LW_CALL(LiControlSet, control, &v), callText);
}

void SetText(uint32_t control, const char* text)
{
    LiTypedValue v = Value(LI_TYPE_STRING);
    // A null text is set as an empty one, so the kit gets a valid pointer in either case.
    v.value.text = text ? text : "";
    LW_CALL(LiControlSet, control, &v);
}

const LtHandle* Cells(const seq* s)
{
    // The used cells begin at index first, not at the start of the array. The pointer belongs to
    // the sequence, and s must not be null.
    return reinterpret_cast<const LtHandle*>(s->cells + s->first);
}

// The scene of the movie installed; both lists are kept until the end.
void InstallScene(seq* primitives, seq* lights)
{
    // The progress hook is cleared here; a movie run reports through QtvrProgressCB, which
    // Callbacks installs.
    SetProgressHook3D(nullptr);
    // A missing sequence gives an empty list, so both lists are installed whatever the caller
    // passes.
    gQtvr.primList = LW_CALL(LiPrimitiveListCreate,
                             primitives ? static_cast<uint32_t>(CountSeq(primitives)) : 0u,
                             primitives ? Cells(primitives) : nullptr);
    Check(LW_CALL(LiPrimitiveListSet, gQtvr.primList), "mLiPrimitiveListSet(gPrimList)");
    gQtvr.lightList =
        LW_CALL(LiShaderListCreate, lights ? static_cast<uint32_t>(CountSeq(lights)) : 0u,
                lights ? Cells(lights) : nullptr);
    Check(LW_CALL(LiLightListSet, gQtvr.lightList), "mLiLightListSet(gLightList)");
}

void OpenMovie(const char* file)
{
    // The handle goes to two places: gQtvr, so that EndQtvr3D can close the file, and the kit's
    // control, so that the render knows where to write.
    gQtvr.movie = LW_CALL(LiFileOpen, file, kMovieFileMode);
    LiTypedValue v = Value(LI_TYPE_HANDLE);
    v.value.handle = gQtvr.movie;
    LW_CALL(LiControlSet, uint32_t(LI_CONTROL_QTVR_MOVIE_FILE), &v);
}

void WhiteBackground() { PutBackground3D(NewWhiteBackground3D()); }

// The interrupt check on the liqtvr driver and the progress callback of the kit.
void Callbacks(LtHandle driver)
{
    Check(
        LW_CALL(LiDriverSetCallBack, driver, uint32_t(LI_CALL_DRIVER_CHECK_INTERRUPT),
                reinterpret_cast<LtFunc>(&QtvrCheckInterrupt)),
        "mLiDriverSetCallBack(driver, LI_CALL_DRIVER_CHECK_INTERRUPT, (LtFunc)QtvrCheckInterrupt)");
    Check(LW_CALL(LiCallBackSet, uint32_t(LI_CALL_PROGRESS),
                  reinterpret_cast<LtFunc>(&QtvrProgressCB)),
          "mLiCallBackSet(LI_CALL_PROGRESS, (LtFunc)QtvrProgressCB)");
}

// Called after SetQtvrView3D, so the automatic clipping is asked for with the movie's camera in
// place.
void ViewForRun()
{
    Check(LW_CALL(LiViewAutoClipping, uint32_t(LI_VIEW_CURRENT)),
          "mLiViewAutoClipping(LI_VIEW_CURRENT)");
    Check(LW_CALL(LiViewSetProjection, uint32_t(LI_VIEW_CURRENT), uint32_t(LI_PROJ_PERSPECTIVE)),
          "mLiViewSetProjection(LI_VIEW_CURRENT, LI_PROJ_PERSPECTIVE)");
}

void DestroyScene(seq* primitives)
{
    // The deletion steps are optional function pointers, each tested before use. The primitives
    // are marked one by one between begin and end, and the cache is released last; with no
    // sequence the surrounding steps still run.
    const Scene3DSteps& steps = GetScene3DSteps();
    if (steps.beginPrimDelete) steps.beginPrimDelete();
    for (int i = primitives ? primitives->first : 0; primitives && i <= primitives->last; i++)
        if (steps.markPrimForDelete)
            steps.markPrimForDelete(static_cast<LtHandle>(GetSeq(primitives, i)));
    if (steps.endPrimDelete) steps.endPrimDelete();
    if (steps.releasePrimCache) steps.releasePrimCache();
}

double ProgressValue(const LiTypedValue* data)
{
    // The kit may send the number in one of three types. Missing data or another type counts as 0,
    // which QtvrProgressCB never takes for a finished pass.
    if (!data) return 0;
    switch (data->type) {
    case LI_TYPE_NATURAL:
        return data->value.natural;
    case LI_TYPE_FLOAT:
        return data->value.real;
    case LI_TYPE_DOUBLE:
        return data->value.dbl;
    default:
        return 0;
    }
}

}  // namespace

void PutQtvrTexts3D(const char* copyright, const char* credits, const char* info)
{
    SetText(LI_CONTROL_QTVR_COPYRIGHT, copyright);
    SetText(LI_CONTROL_QTVR_CREDITS, credits);
    SetText(LI_CONTROL_QTVR_INFO, info);
}

void PutQtvrCamera3D(double ex, double ey, double ez, double tx, double ty, double tz,
                     double halfAngle)
{
    // Only stored here; the kit's view changes when the next run calls SetQtvrView3D.
    gQtvr.eye[0] = ex;
    gQtvr.eye[1] = ey;
    gQtvr.eye[2] = ez;
    gQtvr.target[0] = tx;
    gQtvr.target[1] = ty;
    gQtvr.target[2] = tz;
    gQtvr.halfAngle = halfAngle;
}

void SetQtvrView3D()
{
    float cp[3], ct[3];
    for (int i = 0; i < 3; i++) {
        cp[i] = static_cast<float>(gQtvr.eye[i]);
        ct[i] = static_cast<float>(gQtvr.target[i]);
    }
    const float cu[3] = {0, 0, -1};
    // The default half angle of 0.5 radians gives 2 * 0.5 * 180 / pi, about 57.3 degrees.
    double angle = 2 * gQtvr.halfAngle * 180 / kPi;
    Check(LW_CALL(LiViewSetPinhole, uint32_t(LI_VIEW_CURRENT), static_cast<const float*>(cp),
                  static_cast<const float*>(ct), cu, uint32_t(LI_PROJ_PERSPECTIVE), angle),
          "mLiViewSetPinhole(LI_VIEW_CURRENT, cp, ct, cu, LI_PROJ_PERSPECTIVE, ang)");
}

uint32_t QtvrMethodCode3D(const char* method, int32_t panorama)
{
    // A missing or unknown name falls back to the photo preview. Hidden lines have a code of their
    // own only for panoramas; for object movies they too become the preview.
    if (!method) return LI_EXECUTE_PHOTO_PREVIEW;
    if (std::strcmp(method, "HiddenLines") == 0)
        return panorama ? LI_EXECUTE_HIDDEN_LINES_MASKED : LI_EXECUTE_PHOTO_PREVIEW;
    // Both spellings of the name are accepted and mean the same.
    if (std::strcmp(method, "GouraudShading") == 0 || std::strcmp(method, "GourardShading") == 0 ||
        std::strcmp(method, "FastPhoto") == 0)
        return LI_EXECUTE_GOURAUD;
    if (std::strcmp(method, "PhotoFull") == 0) return LI_EXECUTE_PHOTO_FULL;
    if (std::strcmp(method, "PhotoFullRT") == 0) return LI_EXECUTE_RAYTRACE;
    return LI_EXECUTE_PHOTO_PREVIEW;
}

void BeginQtvrPanorama3D(seq* primitives, seq* lights, int32_t width, int32_t height,
                         const char* method, const char* file, int32_t slits)
{
    InstallScene(primitives, lights);
    // This driver serves the set-up only; RunQtvrPanorama3D changes to liqtvr before it executes.
    LtHandle driver = LW_CALL(LiDriverFindFromName, "lidrvwin");
    LW_CALL(LiDriverImageType, driver, 2u);
    LW_CALL(LiDriverSet, driver);
    OpenMovie(file);
    SetWhole(LI_CONTROL_QTVR_PNR_MOVIE_WIDTH, LI_TYPE_NATURAL, width,
             "mLiControlSet(LI_CONTROL_QTVR_PNR_MOVIE_WIDTH, &data)");
    SetWhole(LI_CONTROL_QTVR_PNR_MOVIE_HEIGHT, LI_TYPE_NATURAL, height,
             "mLiControlSet(LI_CONTROL_QTVR_PNR_MOVIE_HEIGHT, &data)");
    SetWhole(LI_CONTROL_QTVR_EXECUTION_METHOD, LI_TYPE_ENUM,
             static_cast<int32_t>(QtvrMethodCode3D(method, 1)),
             "mLiControlSet(LI_CONTROL_QTVR_EXECUTION_METHOD, &data)");
    SetWhole(LI_CONTROL_QTVR_PNR_SLIT_NUMBER, LI_TYPE_NATURAL, slits,
             "mLiControlSet(LI_CONTROL_QTVR_PNR_SLIT_NUMBER, &data)");
    SetWhole(LI_CONTROL_QTVR_PNR_WIDTH_SCALE, LI_TYPE_NATURAL, 0,
             "mLiControlSet(LI_CONTROL_QTVR_PNR_WIDTH_SCALE, &data)");
    WhiteBackground();
}

void BeginQtvrObject3D(ZrWidget, seq* primitives, seq* lights, const char* method, const char* file,
                       double panMin, double panMax, int32_t panFrames, double tiltMin,
                       double tiltMax, int32_t tiltFrames)
{
    InstallScene(primitives, lights);
    LtHandle driver = LW_CALL(LiDriverFindFromName, "liqtvr");
    SetOpenGLDetail3D(1);
    LW_CALL(LiDriverSet, driver);
    LW_CALL(LiDriverReset, driver);
    OpenMovie(file);
    SetWhole(LI_CONTROL_QTVR_EXECUTION_METHOD, LI_TYPE_ENUM,
             static_cast<int32_t>(QtvrMethodCode3D(method, 0)),
             "mLiControlSet(LI_CONTROL_QTVR_EXECUTION_METHOD, &data)");
    SetAngle(LI_CONTROL_QTVR_OBJ_PAN_MIN, panMin,
             "mLiControlSet(LI_CONTROL_QTVR_OBJ_PAN_MIN, &data)");
    SetAngle(LI_CONTROL_QTVR_OBJ_PAN_MAX, panMax,
             "mLiControlSet(LI_CONTROL_QTVR_OBJ_PAN_MAX, &data)");
    // The first view lies half a turn from the start of the pan, brought into 0 to 360: a panMin
    // of 270 gives 450 and then 90.
    double initial = std::fmod(panMin + 180, 360.0);
    // fmod keeps the sign of its first argument: a panMin of -270 gives -90, which becomes 270
    // here.
    if (initial < 0) initial += 360;
    SetAngle(LI_CONTROL_QTVR_OBJ_PAN_INITIAL, initial,
             "mLiControlSet(LI_CONTROL_QTVR_OBJ_PAN_INITIAL, &data)");
    SetWhole(LI_CONTROL_QTVR_OBJ_PAN_FRAMES, LI_TYPE_NATURAL, panFrames,
             "mLiControlSet(LI_CONTROL_QTVR_OBJ_PAN_FRAMES, &data)");
    SetAngle(LI_CONTROL_QTVR_OBJ_TILT_MIN, tiltMin,
             "mLiControlSet(LI_CONTROL_QTVR_OBJ_TILT_MIN, &data)");
    SetAngle(LI_CONTROL_QTVR_OBJ_TILT_MAX, tiltMax,
             "mLiControlSet(LI_CONTROL_QTVR_OBJ_TILT_MAX, &data)");
    // The tilt starts at its lower end, while the pan starts half a turn in.
    SetAngle(LI_CONTROL_QTVR_OBJ_TILT_INITIAL, tiltMin,
             "mLiControlSet(LI_CONTROL_QTVR_OBJ_TILT_INITIAL, &data)");
    SetWhole(LI_CONTROL_QTVR_OBJ_TILT_FRAMES, LI_TYPE_NATURAL, tiltFrames,
             "mLiControlSet(LI_CONTROL_QTVR_OBJ_TILT_FRAMES, &data)");
    SetWhole(LI_CONTROL_QTVR_OBJ_FIXED_LIGHTS, LI_TYPE_BOOLEAN, 1,
             "mLiControlSet(LI_CONTROL_QTVR_OBJ_FIXED_LIGHTS, &data)");
    LW_CALL(LiDriverImageType, driver, 2u);
    WhiteBackground();
}

void RunQtvrPanorama3D()
{
    // A nested call returns at once and leaves the outer run's progress and cancel flag alone.
    if (gQtvr.running) return;
    gQtvr.running = 1;
    SetQtvrView3D();
    LtHandle driver = LW_CALL(LiDriverFindFromName, "liqtvr");
    LW_CALL(LiDriverSet, driver);
    LW_CALL(LiDriverReset, driver);
    Callbacks(driver);
    ViewForRun();
    gQtvr.progress = 0;
    // Fifty finished passes bring the display to 100.
    gQtvr.step = 2;
    // Cleared just before the render, so a cancel left from an earlier run does not stop this one.
    gQtvr.cancel = 0;
    Check(LW_CALL(LiExecute, uint32_t(LI_EXECUTE_QTVR_PANORAMA)),
          "mLiExecute(LI_EXECUTE_QTVR_PANORAMA)");
    // Cleared before the rethrow, which may leave the function; were the flag still set, later
    // runs would return at once.
    gQtvr.running = 0;
    ZrRethrowPendingUnwind();
}

void RunQtvrObject3D(int32_t width, int32_t height, int32_t frames)
{
    if (gQtvr.running) return;
    gQtvr.running = 1;
    SetQtvrView3D();
    // Two drivers take part: liqtvr is reset and carries the interrupt check, while lidrvtga
    // becomes the current one and draws the frames into a temporary file.
    LtHandle driver = LW_CALL(LiDriverFindFromName, "liqtvr");
    LW_CALL(LiDriverSet, driver);
    LW_CALL(LiDriverReset, driver);
    char temp[260] = "";
    const char* tempName = ZrTempFileName(temp);
    LtHandle tga = LW_CALL(LiDriverFindFromName, "lidrvtga");
    LW_CALL(LiDriverSet, tga);
    // Without a temporary name the handle stays 0, and the closing steps below skip the file.
    LtHandle file = tempName ? LW_CALL(LiFileOpen, tempName, 2u) : 0;
    LiTypedValue fileValue = Value(LI_TYPE_HANDLE);
    fileValue.value.handle = file;
    LW_CALL(LiDriverSetControl, tga, uint32_t(LI_CONTROL_DRIVER_FILE), &fileValue);
    Callbacks(driver);
    ViewForRun();
    gQtvr.progress = 0;
    // With 36 frames each pass adds about 2.78 percent. The test keeps a count of zero from
    // dividing.
    gQtvr.step = frames > 0 ? 100.0 / frames : 100.0;
    gQtvr.cancel = 0;
    Check(LW_CALL(LiViewSetResolution, uint32_t(LI_VIEW_CURRENT), static_cast<uint32_t>(width),
                  static_cast<uint32_t>(height), 1.0),
          "mLiViewSetResolution(nil, hres, vres, 1.0)");
    Check(LW_CALL(LiExecute, uint32_t(LI_EXECUTE_QTVR_OBJECT)),
          "mLiExecute(LI_EXECUTE_QTVR_OBJECT)");
    // Closed before it is removed, since Windows does not normally delete a file that is still
    // open.
    if (file) LW_CALL(LiFileClose, file);
    if (tempName) RemoveFile(tempName);
    gQtvr.running = 0;
    ZrRethrowPendingUnwind();
}

int32_t EndQtvr3D(seq* primitives, seq* lights)
{
    // A failed close is logged and returned as 0, but the scene is still taken down, so the caller
    // need not clean up after a failure.
    int32_t closed = 1;
    if (gQtvr.movie) {
        if (LW_CALL(LiFileClose, gQtvr.movie) != LI_STATUS_OK) {
            zprintf("save ERROR!!!\n");
            closed = 0;
        }
        // Forgotten even after a failed close, so a second call does not close the same handle
        // again.
        gQtvr.movie = 0;
    }
    // Destroys what the caller's sequences refer to, so their handles must not be used afterwards.
    // The two lists go after their contents, and Reset3D comes last.
    DestroyScene(primitives);
    DestroyLights3D(lights);
    if (gQtvr.primList) LW_CALL(LiPrimitiveReferenceDestroy, gQtvr.primList, 0u);
    if (gQtvr.lightList) LW_CALL(LiShaderReferenceDestroy, gQtvr.lightList, 0u);
    gQtvr.primList = 0;
    gQtvr.lightList = 0;
    Reset3D();
    return closed;
}

// Only sets a flag: the run goes on until the kit next calls QtvrCheckInterrupt.
void CancelQtvr3D() { gQtvr.cancel = 1; }

LtStatus QtvrProgressCB(uint32_t flags, const LiTypedValue* data)
{
    return ZrGuardCallback(LtStatus(LI_STATUS_OK), [&] {
        // The mask ignores the lowest bit, so flags 4 and 5 both pass. Only a report of 100
        // counts, within a tiny tolerance for floating values; reports on the way there move
        // nothing.
        if ((flags & 0xFE) == 4 && std::fabs(ProgressValue(data) - 100) < 1e-10) {
            gQtvr.progress += gQtvr.step;
            // The sum stays fractional and only the display is cut to a whole number: three steps
            // of 2.78 show 8, with no rounding error carried on.
            ZrSetProgress(static_cast<int>(gQtvr.progress));
            ZrSetProgressText(GetRs("StdCommon", "QTVRPanCreatingMovie"));
        }
        return LtStatus(LI_STATUS_OK);
    });
}

LtStatus QtvrCheckInterrupt()
{
    return ZrGuardCallback(LtStatus(LI_STATUS_OK), [&] {
        // One message is handled at each check, which keeps the windows responsive during a long
        // render. The flag is read afterwards, so a cancel set by that message takes effect in the
        // same check.
        ZrPumpOneMessage([](int) { StopRender3D(); });
        return gQtvr.cancel ? LtStatus(LI_STATUS_INTERRUPT) : LtStatus(LI_STATUS_OK);
    });
}
