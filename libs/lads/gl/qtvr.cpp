// The QuickTime VR executions of "liqtvr": LI_EXECUTE_QTVR_OBJECT shoots the installed scene from
// points on a sphere round the view's target and LI_EXECUTE_QTVR_PANORAMA turns round the view's
// eye in vertical slits; the movie goes into the open kit file of LI_CONTROL_QTVR_MOVIE_FILE with
// the texts of the QuickTime VR controls (movie.h). Each picture is made by the execution of
// LI_CONTROL_QTVR_EXECUTION_METHOD; the Gouraud method draws them all from one OpenGL scene. Frames
// are baseline JPEG (the picture library's writer).
//
// An object movie's frames: pan angles from the pan minimum in pan-frame steps (a whole turn
// split evenly, any other range from end to end), rows of tilt from the tilt maximum down to the
// minimum; pan 0 is the bearing of the view's eye from its target, tilt 0 the horizon, the up
// direction the view's. The lights stay where the scene has them. A panorama: the slit number of
// slits, each the same part of a full turn from the eye's bearing, as high as the movie and as
// wide as the view's angle (taken as the panorama's vertical field of view) asks, cut into tiles.
//
// Every finished picture is reported as progress 100 of the "Frame" process; the drivers'
// interrupt check between pictures stops the run, and a stopped or failed run gives the movie
// file up, so its target keeps what it had.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "libs/lads/core/controls.h"
#include "libs/lads/core/files.h"
#include "libs/lads/core/progress.h"
#include "libs/lads/core/registry.h"
#include "libs/lads/gl/catch.h"
#include "libs/lads/gl/context.h"
#include "libs/lads/gl/glscene.h"
#include "libs/lads/gl/movie.h"
#include "libs/lads/gl/offscreen.h"
#include "libs/lads/gl/shaders.h"
#include "libs/lads/render/frame.h"
#include "libs/lads/scene/store.h"
#include "libs/lads/scene/vecmath.h"
#include "libs/picture/picture.h"

namespace lads::gl {
namespace {

constexpr int kQuality = 85;

// A frame's JPEG data (the picture library's baseline writer); empty when it cannot be made.
std::string Jpeg(const uint8_t* rgb, uint32_t width, uint32_t height)
{
    picture::Picture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(rgb, rgb + size_t(width) * height * 3);
    std::string out;
    if (!picture::WriteJpeg(p, kQuality, out)) out.clear();
    return out;
}

// The movie driver carries the program's interrupt check: it is made an output of the run,
// whichever driver is current (a driver that is no output is not asked).
void HearMovieDriver()
{
    const DriverHooks& h = GetDriverHooks();
    if (!h.findFromName || !h.enable) return;
    if (LtHandle driver = h.findFromName("liqtvr")) h.enable(driver);
}
constexpr double kPi = 3.141592653589793;
constexpr double kDegrees = kPi / 180;

// The installed view, put back however the run ends.
class ViewKeeper {
public:
    ViewKeeper() : saved_(Scene().view) { }
    ~ViewKeeper() { Scene().view = saved_; }
    ViewKeeper(const ViewKeeper&) = delete;
    ViewKeeper& operator=(const ViewKeeper&) = delete;
    const FrameView& saved() const { return saved_; }

private:
    FrameView saved_;
};

// Progress reports of the inner executions off, back as they were at the end.
class QuietProgress {
public:
    QuietProgress() : on_(ProgressReportsOn()) { Set(false); }
    ~QuietProgress() { Set(on_); }
    QuietProgress(const QuietProgress&) = delete;
    QuietProgress& operator=(const QuietProgress&) = delete;
    bool on() const { return on_; }

private:
    static void Set(bool on)
    {
        LiTypedValue v {};
        v.type = LI_TYPE_BOOLEAN;
        v.value.integer = on;
        SetProgressControl(0, 0x100, &v);
    }
    bool on_;
};

std::string ControlText(uint32_t code)
{
    LiTypedValue v {};
    if (GetControl(code, &v) != LI_STATUS_OK || v.type != LI_TYPE_STRING || !v.value.text)
        return "";
    return v.value.text;
}

MovieTexts Texts()
{
    return {ControlText(LI_CONTROL_QTVR_COPYRIGHT), ControlText(LI_CONTROL_QTVR_CREDITS),
            ControlText(LI_CONTROL_QTVR_INFO)};
}

void Put(double* out, Vec3 v)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Pictures of the installed scene from views that differ only in eye, target and size.
class Camera {
public:
    explicit Camera(uint32_t method) : method_(method)
    {
        const Api* gl = method == LI_EXECUTE_GOURAUD ? Gl() : nullptr;
        if (gl && GetPrograms(*gl).ok) gl_ = gl;
    }
    // The picture of the view; its status.
    LtStatus Shoot(const FrameView& view, Caught& out)
    {
        if (gl_) {
            if (!scene_) {
                auto frame = std::make_shared<Frame>();
                Scene().view = view;
                if (LtStatus st = BuildFrame(method_, *frame)) return st;
                scene_ = std::make_unique<GlScene>(*gl_, frame);
            }
            FrameView v = view;
            DeriveView(v);
            out = Caught();
            out.width = v.width;
            out.height = v.height;
            out.rgb.resize(size_t(v.width) * v.height * 3);
            bool drawn = DrawPicture(*gl_, *scene_, v, Look::Gouraud, 4, false,
                                     [&](uint32_t y, const uint8_t* rgb, const float*) {
                                         std::copy(rgb, rgb + size_t(v.width) * 3,
                                                   &out.rgb[size_t(y) * v.width * 3]);
                                         return true;
                                     });
            return drawn ? LtStatus(LI_STATUS_OK) : LtStatus(LI_STATUS_FAIL);
        }
        ExecuteFn fn = FindExecute(method_);
        uint32_t mode = method_;
        if (!fn) fn = FindExecute(mode = LI_EXECUTE_GOURAUD);
        Scene().view = view;
        DeriveView(Scene().view);
        LtStatus st = CatchPicture(fn, mode, out);
        if (st == LI_STATUS_OK && (out.width != view.width || out.height != view.height))
            st = LI_STATUS_FAIL;
        return st;
    }

private:
    uint32_t method_;
    const Api* gl_ = nullptr;
    std::unique_ptr<GlScene> scene_;
};

// After each picture: its progress, then the interrupt check.
LtStatus Shot(bool report)
{
    LtStatus st = LI_STATUS_OK;
    if (report) {
        LiTypedValue on {};
        on.type = LI_TYPE_BOOLEAN;
        on.value.integer = 1;
        SetProgressControl(0, 0x100, &on);
        st = ReportProgress(kModuleQtvr, kProcessFrame, 4, 100);
        on.value.integer = 0;
        SetProgressControl(0, 0x100, &on);
    }
    if (st == LI_STATUS_OK) st = CheckInterrupt();
    return st;
}

// The movie file, given up unless the run finished it.
LtHandle MovieFile()
{
    LtHandle file = LtHandle(ControlInt(LI_CONTROL_QTVR_MOVIE_FILE));
    return IsWriteFile(file) ? file : 0;
}

LtStatus GiveUp(LtHandle file, LtStatus st)
{
    FileFail(file);
    return st;
}

// Unit vectors of the view's frame of turning: the view's up (the picture's up), `across` along
// the given direction's part across it, and `side` to the right of `across` as the view sees it.
void Turning(const FrameView& view, Vec3 toward, Vec3* up, Vec3* across, Vec3* side)
{
    *up = Normalize(Vec3::Of(view.upGiven));
    Vec3 flat = toward - *up * Dot(toward, *up);
    if (Length(flat) < 1e-9 * std::max(1.0, Length(toward))) {
        Vec3 u, v;
        Basis(*up, &u, &v);
        flat = u;
    }
    *across = Normalize(flat);
    *side = Cross(*across, *up);
}

LtStatus ExecuteObject(uint32_t)
{
    LtHandle file = MovieFile();
    if (!file) return LI_STATUS_INVALID_CALL;
    ExecutionScope execution;
    HearMovieDriver();
    ViewKeeper keeper;
    QuietProgress quiet;
    const FrameView& given = keeper.saved();
    if (given.width == 0 || given.height == 0) return GiveUp(file, LI_STATUS_INVALID_CALL);

    const int columns = std::clamp(ControlInt(LI_CONTROL_QTVR_OBJ_PAN_FRAMES), 1, 3600);
    const int rows = std::clamp(ControlInt(LI_CONTROL_QTVR_OBJ_TILT_FRAMES), 1, 180);
    const double panMin = ControlDouble(LI_CONTROL_QTVR_OBJ_PAN_MIN);
    const double panMax = ControlDouble(LI_CONTROL_QTVR_OBJ_PAN_MAX);
    const double tiltMin = std::clamp(ControlDouble(LI_CONTROL_QTVR_OBJ_TILT_MIN), -90.0, 90.0);
    const double tiltMax = std::clamp(ControlDouble(LI_CONTROL_QTVR_OBJ_TILT_MAX), -90.0, 90.0);
    const bool wholeTurn = std::fabs(panMax - panMin) >= 360 - 1e-6;
    const double panStep =
        wholeTurn || columns == 1 ? (panMax - panMin) / columns : (panMax - panMin) / (columns - 1);
    const double tiltStep = rows == 1 ? 0 : (tiltMax - tiltMin) / (rows - 1);

    const Vec3 target = Vec3::Of(given.target);
    const Vec3 fromTarget = Vec3::Of(given.eye) - target;
    const double distance = Length(fromTarget);
    Vec3 up, across, side;
    Turning(given, fromTarget, &up, &across, &side);

    Camera camera(uint32_t(ControlInt(LI_CONTROL_QTVR_EXECUTION_METHOD)));
    MovieWriter movie(file);
    Caught picture;
    for (int r = 0; r < rows; r++) {
        const double tilt = (rows == 1 ? tiltMin : tiltMax - r * tiltStep) * kDegrees;
        for (int c = 0; c < columns; c++) {
            const double pan = (panMin + c * panStep) * kDegrees;
            Vec3 way = (across * std::cos(pan) + side * std::sin(pan)) * std::cos(tilt) +
                       up * std::sin(tilt);
            FrameView view = given;
            Put(view.eye, target + way * distance);
            if (LtStatus st = camera.Shoot(view, picture)) return GiveUp(file, st);
            const std::string jpeg = Jpeg(picture.rgb.data(), picture.width, picture.height);
            if (jpeg.empty() || !movie.AddFrame(jpeg, picture.width, picture.height))
                return GiveUp(file, LI_STATUS_FAIL);
            if (LtStatus st = Shot(quiet.on())) return GiveUp(file, st);
        }
    }
    ObjectMovieInfo info;
    info.columns = uint16_t(columns);
    info.rows = uint16_t(rows);
    info.startHPan = panMin;
    info.endHPan = panMax;
    info.startVPan = rows == 1 ? tiltMin : tiltMax;
    info.endVPan = tiltMin;
    info.initialHPan = ControlDouble(LI_CONTROL_QTVR_OBJ_PAN_INITIAL);
    info.initialVPan = ControlDouble(LI_CONTROL_QTVR_OBJ_TILT_INITIAL);
    info.fieldOfView = given.angle;
    // The poster: the frame nearest the initial pan in the initial tilt's row.
    const double initialPan = std::fmod(std::fmod(info.initialHPan - panMin, 360) + 360, 360);
    int column = panStep != 0 ? int(std::lround(initialPan / panStep)) : 0;
    int row = tiltStep != 0 ? int(std::lround((tiltMax - info.initialVPan) / tiltStep)) : 0;
    column = std::clamp(column, 0, columns - 1) % columns;
    row = std::clamp(row, 0, rows - 1);
    info.posterFrame = uint32_t(row * columns + column);
    return movie.FinishObject(info, Texts()) ? LtStatus(LI_STATUS_OK)
                                             : GiveUp(file, LI_STATUS_FAIL);
}

LtStatus ExecutePanorama(uint32_t)
{
    LtHandle file = MovieFile();
    if (!file) return LI_STATUS_INVALID_CALL;
    ExecutionScope execution;
    HearMovieDriver();
    ViewKeeper keeper;
    QuietProgress quiet;
    const FrameView& given = keeper.saved();
    const uint32_t viewWidth = std::clamp(ControlInt(LI_CONTROL_QTVR_PNR_MOVIE_WIDTH), 16, 4096);
    const uint32_t height = std::clamp(ControlInt(LI_CONTROL_QTVR_PNR_MOVIE_HEIGHT), 16, 4096);
    const int slits = std::clamp(ControlInt(LI_CONTROL_QTVR_PNR_SLIT_NUMBER), 4, 1024);
    // The vertical field of view, and the slits' width that keeps pixels square on the cylinder.
    const double vertical = std::clamp(given.angle, 10.0, 150.0) * kDegrees;
    const double slitAngle = 2 * kPi / slits;
    const uint32_t slitWidth = std::max<uint32_t>(
        1, uint32_t(std::lround(height * std::tan(slitAngle / 2) / std::tan(vertical / 2))));
    const uint32_t width = slitWidth * uint32_t(slits);
    int tiles = 1;
    for (int t : {8, 4, 2})
        if (slits % t == 0) {
            tiles = t;
            break;
        }

    const Vec3 eye = Vec3::Of(given.eye);
    Vec3 up, across, side;
    Turning(given, Vec3::Of(given.target) - eye, &up, &across, &side);
    Camera camera(uint32_t(ControlInt(LI_CONTROL_QTVR_EXECUTION_METHOD)));
    std::vector<uint8_t> panorama(size_t(width) * height * 3);
    Caught picture;
    for (int i = 0; i < slits; i++) {
        // Turning right: the bearing grows towards the view's right.
        const double bearing = (i + 0.5) * slitAngle;
        FrameView view = given;
        Put(view.target, eye + across * std::cos(bearing) + side * std::sin(bearing));
        view.projection = LI_PROJ_PERSPECTIVE;
        view.angle = slitAngle / kDegrees;
        view.width = slitWidth;
        view.height = height;
        view.pixelAspect = 1;
        view.roll = 0;
        if (LtStatus st = camera.Shoot(view, picture)) return GiveUp(file, st);
        for (uint32_t y = 0; y < height; y++)
            std::copy_n(&picture.rgb[size_t(y) * slitWidth * 3], slitWidth * 3,
                        &panorama[(size_t(y) * width + size_t(i) * slitWidth) * 3]);
        if (LtStatus st = Shot(quiet.on())) return GiveUp(file, st);
    }
    MovieWriter movie(file);
    const uint32_t tileWidth = width / uint32_t(tiles);
    std::vector<uint8_t> tile(size_t(tileWidth) * height * 3);
    for (int t = 0; t < tiles; t++) {
        for (uint32_t y = 0; y < height; y++)
            std::copy_n(&panorama[(size_t(y) * width + size_t(t) * tileWidth) * 3], tileWidth * 3,
                        &tile[size_t(y) * tileWidth * 3]);
        const std::string jpeg = Jpeg(tile.data(), tileWidth, height);
        if (jpeg.empty() || !movie.AddFrame(jpeg, tileWidth, height))
            return GiveUp(file, LI_STATUS_FAIL);
    }
    PanoramaInfo info;
    info.imageWidth = width;
    info.imageHeight = height;
    info.tiles = uint16_t(tiles);
    info.maxTilt = vertical / 2 / kDegrees;
    info.minTilt = -info.maxTilt;
    info.maxFieldOfView = info.defaultFieldOfView = vertical / kDegrees;
    info.minFieldOfView = std::min(5.0, info.maxFieldOfView);
    info.viewWidth = viewWidth;
    info.viewHeight = height;
    return movie.FinishPanorama(info, Texts()) ? LtStatus(LI_STATUS_OK)
                                               : GiveUp(file, LI_STATUS_FAIL);
}

[[maybe_unused]] const bool object = RegisterExecute(LI_EXECUTE_QTVR_OBJECT, &ExecuteObject);
[[maybe_unused]] const bool panorama = RegisterExecute(LI_EXECUTE_QTVR_PANORAMA, &ExecutePanorama);

}  // namespace
}  // namespace lads::gl
