/*
 * Sets the kit's rendering controls by detail level, keeps an orbiting camera and draws a lit
 * preview into a window. The state lives in two records, one for the orbit and one for the
 * preview. Orbit changes only alter their record until UpdateObjectView3D sends the view to the
 * kit; SetObjectView3D first centres it on the given primitives. For the preview, the camera has
 * to be recorded before the lights are made, because the distant light is placed relative to the
 * eye's bearing. DrawPreview then uses the remembered copy of those lights, which a reset of the
 * 3D system drops.
 */
#include "kernel/t3d/opengl3d.h"

#include <cmath>

#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/t3d/lwdll.h"
#include "kernel/t3d/reset3d.h"

ZR_SOURCE_NAME("kernel/t3d/opengl3d");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTiny = 1e-10;
constexpr char kPkg[] = "ZR";

// Angles are in degrees. The elevation starts as -30, but MoveObjectView3D stores it within [0,
// 360), where the same angle is 330, so readers have to accept both forms.
struct ObjectView {
    double distance = 4;
    double fieldOfView = 65;
    double azimuth = 0;
    double elevation = -30;
    float centre[3] = {0, 0, 0};
};

struct Preview {
    int32_t dirty = 0;
    double eye[3] = {0, 0, 0};
    double target[3] = {0, 0, 0};
    seq* lights = nullptr;  // the lights made last; their owner destroys them
    // The post-reset list the preview's lights are forgotten by; -1 before the first.
    int32_t watchedResets = -1;
};

ObjectView gView;
Preview gPreview;

// ---- Detail levels ----

struct Setting {
    uint32_t control;
    int32_t kind;
    int32_t value;
};

constexpr int32_t kEnum = LI_TYPE_ENUM;
constexpr int32_t kBool = LI_TYPE_BOOLEAN;
constexpr int32_t kNat = LI_TYPE_NATURAL;
constexpr int32_t kMask = LI_TYPE_MASK;
constexpr int32_t kColour = LI_TYPE_COLOUR;

// The controls each level sets, in order.
constexpr Setting kLevel1[] = {{0x740001, kEnum, 1}, {0x740002, kBool, 1}, {0x6F0002, kEnum, 0},
                               {0x6F0005, kEnum, 4}, {0x6F0006, kEnum, 0}, {0x6F000C, kBool, 0},
                               {0x6F0003, kEnum, 1}, {0x6F0009, kNat, 20}};
constexpr Setting kLevel2[] = {{0x740001, kEnum, 1}, {0x740002, kBool, 1}, {0x6F0002, kEnum, 1},
                               {0x6F0005, kEnum, 2}, {0x6F0006, kEnum, 4}, {0x6F000C, kBool, 1},
                               {0x6F0003, kEnum, 1}, {0x6F0009, kNat, 20}, {0x6F0007, kEnum, 1}};
constexpr Setting kLevel3[] = {{0x740001, kEnum, 1}, {0x740002, kBool, 1}, {0x6F0002, kEnum, 1},
                               {0x6F0005, kEnum, 5}, {0x6F0006, kEnum, 5}, {0x6F000C, kBool, 1},
                               {0x6F000B, kBool, 1}, {0x6F0003, kEnum, 2}, {0x6F0009, kNat, 20},
                               {0x6F0007, kEnum, 2}};
constexpr Setting kLevel4[] = {{0x740001, kEnum, 1},   {0x740002, kBool, 1}, {0x6F0012, kBool, 1},
                               {0x20007, kMask, 4},    {0x6F0002, kEnum, 4}, {0x6F0009, kNat, 20},
                               {0x6F0017, kColour, 0}, {0x6F0016, kEnum, 1}};
constexpr Setting kLevel5[] = {{0x740001, kEnum, 1}, {0x740002, kBool, 1}, {0x6F0004, kEnum, 0},
                               {0x6F0002, kEnum, 0}, {0x6F0005, kEnum, 5}, {0x6F0006, kEnum, 5}};

// Sends one table to the kit in its written order. A colour repeats the value in three float
// components; the other kinds take it as an integer. Controls the table does not list keep their
// present setting.
template <size_t N> void Apply(const Setting (&settings)[N])
{
    for (const Setting& s : settings) {
        LiTypedValue v {};
        v.type = s.kind;
        if (s.kind == kColour)
            v.value.triple[0] = v.value.triple[1] = v.value.triple[2] = float(s.value);
        else
            v.value.integer = s.value;
        LW_CALL(LiControlSet, s.control, &v);
    }
}

// ---- Orbit view ----

double Turn(double angle)
{
    // Four full turns are added because fmod keeps the sign of its argument: -30 becomes 1410 and
    // then 330, and 725 becomes 5. This brings angles from -1440 upwards into [0, 360).
    if (angle < 0 || angle >= 360) angle = std::fmod(angle + 4 * 360.0, 360.0);
    return angle;
}

double PrefReal(const char* name, double otherwise)
{
    // Presence is tested first, so a stored 0 counts as a choice and is not replaced by the
    // default.
    return HasPref(kPkg, name) ? GetPrefREAL(kPkg, name) : otherwise;
}

LiTypedValue FloatValue(double x)
{
    LiTypedValue v {};
    v.type = LI_TYPE_FLOAT;
    v.value.real = static_cast<float>(x);
    return v;
}

void SetArg(LtHandle shader, const char* argument, const LiTypedValue& value)
{
    CheckShaderArgRange(LW_CALL(LiShaderSetArg, shader, argument, &value), shader, argument);
}

LtHandle Light(const char* name, const char* intensityPref, double otherwise)
{
    LtHandle light = LW_CALL(LiShaderCreate, uint32_t(LI_SHADER_CLASS_LIGHT), name);
    SetArg(light, "intensity", FloatValue(PrefReal(intensityPref, otherwise)));
    return light;
}

// The direction from the recorded target to the recorded eye in the x-y plane, radians in
// [0, 2 pi); 0 when the two coincide.
double EyeBearing()
{
    double dx = gPreview.eye[0] - gPreview.target[0];
    double dy = gPreview.eye[1] - gPreview.target[1];
    if (std::fabs(dx) < kTiny && std::fabs(dy) < kTiny) return 0;
    double b = std::atan2(dy, dx);
    return b < 0 ? b + 2 * kPi : b;
}

// Frees the remembered sequence but not the lights named in it, and does nothing when there is
// none. It serves both as the post-reset callback and before new lights are remembered.
void ForgetPreviewLights()
{
    if (gPreview.lights) DeleteSeq(gPreview.lights);
    gPreview.lights = nullptr;
}

}  // namespace

// ---- Settings ----

void ResetOpenGLPrefs()
{
    PutPrefINT(kPkg, "AnimateCameraView", 0);
    PutPrefINT(kPkg, "UseSoftwareOpenGL", 1);
    PutPrefINT(kPkg, "UseOpenGL", 0);
    PutPrefINT(kPkg, "NoOfObjectsToCollectInOpenGL", 20);
    PutPrefSTR(kPkg, "ZrCrashProtection", "");
    SavePrefs();
}

void PutPreviewDirty3D(int32_t flag) { gPreview.dirty = flag; }

int32_t IsPreviewDirty3D() { return gPreview.dirty; }

// Outside developer mode the highest level is 3, in developer mode 6: level 5 stays 5 for a
// developer and becomes 3 otherwise, and 0 becomes 1 for both. SetOpenGLDetail3D treats 5 and 6
// alike.
int32_t ClampOpenGLDetail3D(int32_t level)
{
    if (level < 1) level = 1;
    if (level > 3 && !IsDeveloper()) level = 3;
    if (level > 6) level = 6;
    return level;
}

void SetOpenGLDetail3D(int32_t level)
{
    switch (ClampOpenGLDetail3D(level)) {
    case 1:
        Apply(kLevel1);
        break;
    case 2:
        Apply(kLevel2);
        break;
    case 3:
        Apply(kLevel3);
        break;
    case 4:
        Apply(kLevel4);
        break;
    default:
        Apply(kLevel5);
        break;
    }
}

int32_t Is3DLocked() { return 0; }

// ---- Orbit view ----

void ResetObjectView3D()
{
    // The centre is kept, and the kit's view does not change until UpdateObjectView3D runs.
    gView.distance = 4;
    gView.fieldOfView = 65;
    gView.azimuth = 0;
    gView.elevation = -30;
}

void MoveObjectView3D(double distanceDelta, double azimuthDelta, double elevationDelta)
{
    gView.azimuth += azimuthDelta;
    gView.distance += distanceDelta;
    gView.elevation += elevationDelta;
    gView.azimuth = Turn(gView.azimuth);
    // Has to precede the limits below, which expect [0, 360) with the lower half of the orbit in
    // 180 to 360. From 330 a step of -70 gives 260, held at 275; from 60 a step of +40 gives 100,
    // held at 85.
    gView.elevation = Turn(gView.elevation);
    // Within 85 degrees of the horizontal: below it from 275, above it up to 85.
    if (gView.elevation >= 180 || std::fabs(gView.elevation - 180) < kTiny) {
        if (gView.elevation < 275) gView.elevation = 275;
    } else if (gView.elevation > 85) {
        gView.elevation = 85;
    }
    if (gView.distance < 0 && std::fabs(gView.distance) >= kTiny) gView.distance = 0;
}

// Spherical coordinates around the stored centre, with angles in degrees. Distance 4, azimuth 0
// and elevation -30 around the origin give about (3.46, 0, -2).
void ObjectViewEye3D(float* out, double distance, double azimuth, double elevation)
{
    double a = azimuth * kPi / 180, e = elevation * kPi / 180;
    out[0] = static_cast<float>(gView.centre[0] + distance * std::cos(e) * std::cos(a));
    out[1] = static_cast<float>(gView.centre[1] + distance * std::cos(e) * std::sin(a));
    out[2] = static_cast<float>(gView.centre[2] + distance * std::sin(e));
}

void UpdateObjectView3D()
{
    float eye[3];
    ObjectViewEye3D(eye, gView.distance, gView.azimuth, gView.elevation);
    // The up vector lies along the z axis, so a view straight along z would leave the picture's
    // orientation undefined. The 85 degree limit in MoveObjectView3D keeps moved views away from
    // that.
    const float up[3] = {0, 0, -1};
    ReportLiStatus(LW_CALL(LiViewSetPinhole, uint32_t(LI_VIEW_CURRENT), eye,
                           static_cast<const float*>(gView.centre), up,
                           uint32_t(LI_PROJ_PERSPECTIVE), gView.fieldOfView),
                   "mLiViewSetPinhole(LI_VIEW_CURRENT, eye, centre, up, LI_PROJ_PERSPECTIVE, fov)");
}

void SetObjectView3D(seq* primitives)
{
    if (primitives) {
        LtHandle list =
            LW_CALL(LiPrimitiveListCreate, static_cast<uint32_t>(CountSeq(primitives)),
                    reinterpret_cast<const LtHandle*>(primitives->cells + primitives->first));
        ReportLiStatus(LW_CALL(LiPrimitiveListSet, list), "mLiPrimitiveListSet(primList)");
        float bounds[6] = {0, 0, 0, 0, 0, 0};
        LW_CALL(LiBoundsGet, bounds);
        // The middle of the bounding box, whose bounds come as low and high per axis: 2 and 6 give
        // 4.
        for (int i = 0; i < 3; i++) gView.centre[i] = (bounds[2 * i] + bounds[2 * i + 1]) / 2;
        LW_CALL(LiPrimitiveReferenceDestroy, list, 0u);
    }
    UpdateObjectView3D();
}

void GetObjectView3D(double* distance, double* fieldOfView, double* azimuth, double* elevation)
{
    if (distance) *distance = gView.distance;
    if (fieldOfView) *fieldOfView = gView.fieldOfView;
    if (azimuth) *azimuth = gView.azimuth;
    if (elevation) *elevation = gView.elevation;
}

// ---- Preview lights ----

void PutOpenGLCamera3D(double ex, double ey, double ez, double tx, double ty, double tz, double)
{
    // Only recorded here, for EyeBearing to read when lights are next made. The last argument is
    // ignored.
    gPreview.eye[0] = ex;
    gPreview.eye[1] = ey;
    gPreview.eye[2] = ez;
    gPreview.target[0] = tx;
    gPreview.target[1] = ty;
    gPreview.target[2] = tz;
}

seq* NewOpenGLLights3D()
{
    seq* lights = NewSeq(4);
    AppendSeq(lights, static_cast<int32_t>(Light("ambient", "OpenGLAmbientIntensity", 0.1)));
    AppendSeq(lights, static_cast<int32_t>(Light("eye", "OpenGLEyeIntensity", 0.7)));
    LtHandle distant = Light("distant", "OpenGLDistanceIntensity", 0.6);
    // The light stands to the side of the eye's bearing, 15 degrees by default. An eye straight
    // along +x from the target has bearing 0, so the location becomes about (0.97, 0.26, -2).
    double b = EyeBearing() + PrefReal("OpenGLDistanceOffsetAngle", 15) * kPi / 180;
    LiTypedValue location {};
    location.type = LI_TYPE_POINT;
    location.value.triple[0] = static_cast<float>(std::cos(b));
    location.value.triple[1] = static_cast<float>(std::sin(b));
    location.value.triple[2] = -2.0f;
    SetArg(distant, "location", location);
    LiTypedValue shadows {};
    shadows.type = LI_TYPE_BOOLEAN;
    shadows.value.integer = 1;
    SetArg(distant, "shadows", shadows);
    LiTypedValue sharp {};
    sharp.type = LI_TYPE_ENUM;
    sharp.value.integer = 2;
    SetArg(distant, "shadow type", sharp);
    AppendSeq(lights, static_cast<int32_t>(distant));

    // The preview draws with these until the next ones or the next reset.
    if (gPreview.watchedResets != PostResetListGeneration()) {
        // Registers the callback once per post-reset list, however often lights are made. The
        // generation is read again after adding, so the stored number belongs to the list that
        // holds the callback.
        AddPostReset3D(&ForgetPreviewLights);
        gPreview.watchedResets = PostResetListGeneration();
    }
    ForgetPreviewLights();
    // A separate sequence, because the one answered belongs to the caller, who may delete it while
    // the preview still needs the handles.
    gPreview.lights = NewSeq(4);
    for (int i = lights->first; i <= lights->last; i++)
        AppendSeq(gPreview.lights, GetSeq(lights, i));
    return lights;
}

// ---- The preview in a window ----

int32_t DrawPreview(ZrWidget widget, int32_t)
{
    // The answer tells whether 3D is ready, not whether anything was drawn; a null widget or a
    // driver that is not found gives the same kind of answer.
    if (!widget) return Is3DReady();
    LtHandle driver = LW_CALL(LiDriverFindFromName, "lidrvwin");
    if (!driver) return Is3DReady();
    LtHandle previous = LW_CALL(LiDriverGet);
    LiTypedValue window {};
    window.type = LI_TYPE_HANDLE;
    window.value.pointer = widget;
    ReportLiStatus(LW_CALL(LiDriverSetControl, driver, uint32_t(LI_CONTROL_DRIVER_WINDOW), &window),
                   "mLiDriverSetControl(driver, LI_CONTROL_DRIVER_WINDOW, &data)");
    LW_CALL(LiDriverSet, driver);
    LtHandle list = 0;
    // Without remembered lights no list is set, and the drawing uses the lights the kit already
    // has.
    if (gPreview.lights && CountSeq(gPreview.lights) > 0) {
        list = LW_CALL(
            LiShaderListCreate, static_cast<uint32_t>(CountSeq(gPreview.lights)),
            reinterpret_cast<const LtHandle*>(gPreview.lights->cells + gPreview.lights->first));
        ReportLiStatus(LW_CALL(LiLightListSet, list), "mLiLightListSet(lightList)");
    }
    ReportLiStatus(LW_CALL(LiExecute, uint32_t(LI_EXECUTE_GOURAUD)),
                   "mLiExecute(LI_EXECUTE_GOURAUD)");
    if (list) LW_CALL(LiShaderReferenceDestroy, list, 0u);
    // Later rendering goes to the driver that was current before, unless there was none or it was
    // already this one.
    if (previous && previous != driver) LW_CALL(LiDriverSet, previous);
    return Is3DReady();
}
