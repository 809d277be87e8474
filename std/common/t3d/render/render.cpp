// The render run.
#include "std/common/t3d/render/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/draw/monitor.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/render.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/rswidget/popup.h"
#include "kernel/t3d/drivers/imageoutput.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/post3d.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/ui/main/mainwin.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/camera/environment.h"
#include "std/common/t3d/camera/setup.h"
#include "std/common/t3d/preview/hiddenlines.h"
#include "std/common/t3d/preview/preview.h"
#include "std/common/t3d/render/gather.h"
#include "std/common/t3d/render/notice.h"
#include "std/common/t3d/render/renderwin.h"

// Carries one render of the active camera from start to finish. RenderActiveCamera chooses a mode,
// RenderCamera sizes the window and locks the rest of the program's windows, and RenderScene
// gathers the scene and calls the kernel renderer for the mode. While the kernel works, it reports
// to RenderProgress, which keeps a status text in gProgress and shows it in the window title. The
// gDrawing values describe the last hidden-line picture. All this state is file-wide, so a render
// is refused while another one runs.
ZR_SOURCE_NAME("std/common/t3d/render/render");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr double kEps = 1e-10;

// Set to 1 by a hidden-line render and cleared when the next render starts. Width and scale are
// not cleared with it, so they mean something only while this is 1.
int32_t gDrawingResult = 0;
int32_t gDrawingWidth = 0;
double gDrawingScale = 0;

// What the progress calls have announced so far. The flags keep a stage from being announced
// twice, and last is the latest whole percentage; it starts at -1 so that 0 counts as a change.
struct Progress {
    bool shadows = false, post = false, percent = false;
    int last = -1;
    std::string status;
};
Progress gProgress;

// Null on the left matches nothing, so a missing mode needs no test of its own.
bool Is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

// The paper's two numbers in millimetres, landscape; 0 by 0 when the text holds none.
void PaperNumbers(double* width, double* height)
{
    char key[200];
    mSafeSPrintf(key, "PaperSize%s", GetCameraPaperSize());
    *width = *height = 0;
    const char* text = GetRs(kPkg, key);
    // A text such as "297 210" gives both numbers. With only one readable number sscanf has
    // already filled the width, so both are put back to 0 for the caller to test.
    if (!text || std::sscanf(text, "%lg %lg", width, height) != 2) {
        ZR_ERROR("ERROR", "bad Resource paper size format");
        *width = *height = 0;
    }
}

void SetRenderTitle()
{
    ZrWidget window = ZrGetWidgetExact(kPkg, "MainRenderWindow", "Window");
    if (!window) return;
    const char* mode = GetCameraRenderMode();
    // An empty mode is not looked up as a text key.
    const char* modeText = mode && *mode ? GetRs(kPkg, mode) : "";
    char title[256];
    // The parts are the window's name, the mode, the size text and the progress status, which
    // brings its own leading space.
    mSafeSPrintf(title, "%s: %s %s%s", GetRs(kPkg, "CameraPreviewWindowTitle"), modeText,
                 MakeRenderSizeText(mode), gProgress.status.c_str());
    ZrSetWindowTitle(window, title);
}

void EnterRenderingState()
{
    BeginRenderWindow(1);
    DisableRenderSetup();
    DisablePreviewWindow();
    SetMainWindowEnabled(0);
    // A hidden-line result of the previous render no longer counts once a new one starts.
    gDrawingResult = 0;
}

void LeaveRenderingState()
{
    // RenderCamera also comes here when the render window was not visible and EnterRenderingState
    // never ran, so each step has to bear running without its counterpart.
    Reset3D();
    SetMainWindowEnabled(1);
    EndRenderWindow();
    EnableRenderSetup();
    EnablePreviewWindow();
}

void PreviewControls(int32_t on)
{
    ZrWidget window = ZrGetWidgetExact(kPkg, "PreviewRenderWindow", "Window");
    if (window && ZrIsPopupVisible(window)) {
        if (ZrWidget image = ZrGetWidgetExact(kPkg, "PreviewRenderWindow", "Image"))
            ZrEnableWidget(image, on);
        ZrEnableMenu(window, on);
    }
    // Set even when the preview is not on screen, so the state is right for one opened later.
    PutPreviewEnabled(on);
}

}  // namespace

void RenderCamera()
{
    if (IsRendering()) return;
    const double start = GetTimeMs();
    zprintf("In Rendering \n");
    Reset3D();
    // Clears the status and flags of the run before; otherwise its last percentage would still
    // show in the title.
    ResetRenderProgress();
    if (IsCameraThumbNail()) {
        ZrWidget thumb = ZrGetWidget(kPkg, "Camera2", "CameraThumbNail");
        EnterRenderingState();
        if (ZrWidget window = ZrGetWidgetExact(kPkg, "MainRenderWindow", "Window"))
            ZrPopupHide(window);
        // The thumbnail is drawn straight into the setup dialog's widget, with no progress hook.
        // The window size is one more than the image size, as SeparateRenderSizes would make it.
        if (thumb) RenderScene(65, 65, 64, 64, thumb);
    } else {
        ShowRenderWindow();
        RunPopupCallback(kPkg, "MainRenderWindow");
        SetProgressHook3D(&RenderProgress);
        ZrWidget window = ZrGetWidgetExact(kPkg, "MainRenderWindow", "Window");
        ZrWidget image = ZrGetWidgetExact(kPkg, "MainRenderWindow", "Image");
        // Nothing is rendered when the window did not come up, but the hook is still removed and
        // the state still left below.
        if (window && image && ZrIsPopupVisible(window)) {
            ZrSetWindowTitle(window, GetRs(kPkg, "CameraPreviewWindowTitle"));
            int32_t W = 0, H = 0, w = 0, h = 0;
            SizeRenderWindow(window, image, &W, &H);
            ComputeRenderImageSize(&w, &h);
            ClearRenderTarget(image);
            EnterRenderingState();
            // Runs after both sizes are known and changes only the window's size.
            SeparateRenderSizes(&W, &H, w, h);
            RenderScene(W, H, w, h, image);
        }
        // Removed before the state is left, so that later 3D work does not write into the render
        // title.
        SetProgressHook3D(nullptr);
    }
    LeaveRenderingState();
    zprintf("**** End Rendering : %f\n", (GetTimeMs() - start) / 1000.0);
}

void SeparateRenderSizes(int32_t* windowWidth, int32_t* windowHeight, int32_t imageWidth,
                         int32_t imageHeight)
{
    // Makes the two sizes differ in both directions by adding a pixel to the window's side,
    // leaving the image as it is. A window of 800 by 600 with an image of 800 by 500 becomes 801
    // by 600.
    if (*windowWidth == imageWidth) ++*windowWidth;
    if (*windowHeight == imageHeight) ++*windowHeight;
}

void RenderActiveCamera(int32_t type)
{
    if (!GetActiveCamera()) return;
    if (HasRenderSetupDialog()) {
        OpenRenderSetupDialog();
        RunPopupCallback(kPkg, "Camera2");
    }
    // Only type 0 is transparent, and the flag is put back after the render, so it holds for this
    // run alone. The render mode, in contrast, stays as set here.
    PutCameraTransparent(type == 0 ? 1 : 0);
    switch (type) {
    case 0:
    case 1:
        PutCameraRenderMode("HiddenLines");
        break;
    case 2:
        PutCameraRenderMode("GouraudShading");
        break;
    case 3:
    case 4:
    case 5:
        PutCameraRenderMode("FastPhoto");
        break;
    case 6:
        PutCameraRenderMode("PhotoFull");
        break;
    // Any other type renders with the mode the camera already has.
    default:
        break;
    }
    RenderCamera();
    PutCameraTransparent(0);
}

// W and H are the window's size, w and h the image's. A mode whose quality code is 0 renders
// nothing. The two sequences are created and deleted here.
void RenderScene(int32_t W, int32_t H, int32_t w, int32_t h, ZrWidget target)
{
    if (IsRendering()) return;
    const char* file = RenderImageFileName();
    const int32_t transparent = IsCameraTransparent();
    const int32_t perspective = IsCameraOrthographic() ? 0 : 1;
    const char* mode = GetCameraRenderMode();
    const int32_t quality = RenderModeQuality(mode);
    seq* primitives = NewSeq(500);
    seq* lights = NewSeq(100);
    // The transparent look is the shared materials' see-through variant.
    SetSeeThrough3D(transparent);
    if (Is(mode, "HiddenLines")) {
        // Hidden lines need no lights, so the list stays empty.
        GatherRenderScene(0, 1, primitives, lights);
        AddCameraEnvPlanes(primitives, 1);
        // Capture encloses just this render call, so the kept lines are those of this picture.
        BeginHiddenLineCapture();
        gDrawingResult = 1;
        gDrawingWidth = w;
        int32_t rw = 0, rh = 0;
        // The lines may be computed at another size than the picture's. For w 800 and rw 1600 the
        // scale is half the hidden-line resolution; when rw is 0 the width itself is used, which
        // avoids the division.
        GetHiddenLineRenderSize(w, h, &rw, &rh);
        // The captured lines are drawn at the picture's width: one unit of the packed points is
        // the render's width in pixels.
        gDrawingScale = rw > 0 ? static_cast<double>(w) * GetHiddenLineResolution() / rw : w;
        // The transparent form draws the lines alone; the other masks what lies behind.
        if (transparent)
            RenderHiddenLines3D(primitives, rw, rh, W, H, file, target, perspective);
        else
            RenderHiddenLinesMasked3D(primitives, rw, rh, W, H, file, target, perspective);
        EndHiddenLineCapture();
    } else if (quality != 0) {
        // The environment is set up before gathering, because GatherRenderScene fetches the
        // ambient light and puts it in the light list.
        SetupCameraEnvAmbient();
        SetupCameraEnvShaders(quality);
        GatherRenderScene(1, quality, primitives, lights);
        AddCameraEnvPlanes(primitives, quality);
        // Stays null in the modes without post-processing and is handed on that way to
        // DeletePostSettings3D.
        PostSettings3D* post = nullptr;
        // The Gouraud and photo preview renderers get the window size only; the others also get
        // the image size.
        if (Is(mode, "GouraudShading")) {
            RenderGouraud3D(primitives, lights, W, H, file, target, perspective);
        } else if (Is(mode, "PhotoPreview")) {
            RenderPhotoPreview3D(primitives, lights, W, H, file, target, perspective);
        } else if (Is(mode, "FastPhoto")) {
            RenderFastPhoto3D(primitives, lights, w, h, W, H, file, target, perspective);
        } else if (Is(mode, "PhotoFull")) {
            post = NewPostprocessSettings();
            RenderPhotoFull3D(primitives, lights, w, h, W, H, file, target, perspective, post);
        } else if (Is(mode, "PhotoFullRT")) {
            post = NewPostprocessSettings();
            RenderPhotoFullRT3D(primitives, lights, w, h, W, H, file, target, perspective, post);
        } else {
            // Only Sketch arrives here: every other mode with a quality code other than 0 has been
            // tested above.
            post = NewPostprocessSettings();
            RenderSketch3D(primitives, lights, w, h, W, H, file, target, perspective, post,
                           nullptr);
        }
        // Background and foreground are kernel state, cleared here so they don't carry into the
        // next render.
        ClearBackground3D();
        ClearForeground3D();
        DeletePostSettings3D(post);
    }
    // The switch works on shared materials, so it is turned off again for whatever is drawn next.
    SetSeeThrough3D(0);
    DeleteSeq(primitives);
    DeleteSeq(lights);
}

namespace {

// The window wholly on the work area: no larger than it, moved in where it stands out.
RectValue KeptOnWorkArea(RectValue r, const RectValue& work)
{
    // Without a known work area the rectangle is left alone.
    if (work.width <= 0 || work.height <= 0) return r;
    r.width = std::min(r.width, work.width);
    r.height = std::min(r.height, work.height);
    // The size is already limited, so the position always has room. On a work area from 0 to 1920
    // a window 400 wide at 1800 moves to 1520, and one at -50 moves to 0.
    r.x = std::max(work.x, std::min(r.x, work.x + work.width - r.width));
    r.y = std::max(work.y, std::min(r.y, work.y + work.height - r.height));
    return r;
}

RectValue SizeModeRect(const RenderWindowInputs& in)
{
    // In custom mode these are the outer window size in pixels; otherwise they serve only as the
    // paper's proportions, with P the landscape width.
    const double P = in.targetWidth, Q = in.targetHeight;
    const RectValue& work = in.work;
    RectValue r {};
    if (in.custom) {
        r.width = static_cast<float>(P);
        r.height = static_cast<float>(Q);
        // A window that fits goes to the bottom right corner: 800 by 600 on 1920 by 1040 lands at
        // (1120, 440). A larger one starts at the top left and is cut down by KeptOnWorkArea.
        if (work.width - P >= kEps && work.height - Q >= kEps) {
            r.x = work.x + work.width - P;
            r.y = work.y + work.height - Q;
        } else {
            r.x = work.x;
            r.y = work.y;
        }
        return r;
    }
    if (in.small) {
        // The proportions belong to the image, so the frame is added afterwards. A default width
        // of 400 on 297 by 210 paper gives a height of about 283, and portrait swaps the two. A
        // paper width of 0 gives a square.
        double cw = in.defaultWidth, ch = P > kEps ? in.defaultWidth * Q / P : in.defaultWidth;
        if (in.portrait) std::swap(cw, ch);
        r.width = static_cast<float>(cw + in.frameWidth);
        r.height = static_cast<float>(ch + in.frameHeight);
        r.x = work.x + work.width - cw - in.frameWidth;
        r.y = work.y + work.height - ch - in.frameHeight;
        return r;
    }
    if (!in.portrait) {
        double k;
        // Finds the largest scale at which the paper fits the work area, trying the longer side
        // first. For 297 by 210 on 1920 by 1040, k = 6.46 would need a height of 1358, so the
        // height decides: k = 4.95 and the window is about 1471 by 1040.
        if (P - Q >= kEps) {
            k = work.width / P;
            if (Q * k - work.height >= kEps) k = work.height / Q;
        } else {
            k = Q > kEps ? work.height / Q : 1;
            if (P * k - work.width >= kEps) k = work.width / P;
        }
        r = RectValue {work.x, work.y, static_cast<float>(P * k), static_cast<float>(Q * k)};
        return r;
    }
    // Portrait takes the full height and stands at the right edge: a height of 1040 gives 1040 *
    // 210 / 297, about 735, less the frame's width.
    const double width = P > kEps ? work.height * Q / P - in.frameWidth : work.width;
    r = RectValue {work.x + work.width - width, work.y, static_cast<float>(width), work.height};
    return r;
}

}  // namespace

RectValue ComputeRenderWindowRect(const RenderWindowInputs& in)
{
    return KeptOnWorkArea(SizeModeRect(in), in.work);
}

void SizeRenderWindow(ZrWidget window, ZrWidget canvas, int32_t* width, int32_t* height)
{
    RenderWindowInputs in;
    in.small = IsCameraSmallScreen();
    in.custom = IsCameraCustomScreen();
    in.defaultWidth = GetRsReal("StdCommonMainRenderWindow", "WindowW");
    in.portrait = Is(GetCameraPaperOrientation(), "Portrait") ? 1 : 0;
    RectValue outer {}, inner {}, monitor {};
    ZrGetWindowRect(window, &outer);
    ZrGetWindowRect(canvas, &inner);
    // The main window's monitor: the picture belongs with the plan the user looks at, wherever
    // the window last stood.
    if (!ZrGetMonitorRectsOfWidget(ZrGetMainWindow(), &monitor, &in.work))
        ZrGetMonitorRects(&outer, &monitor, &in.work);
    // Everything around the canvas counts as frame: an outer width of 816 and a canvas of 800 give
    // 16. It is measured on the live window, so both widgets must exist.
    in.frameWidth = outer.width - inner.width;
    in.frameHeight = outer.height - inner.height;
    if (in.custom) {
        int32_t w = 0, h = 0;
        GetCameraCustomScreenSize(&w, &h);
        // The custom size is that of the picture, while the rectangle to set is the outer one, so
        // the frame is added.
        in.targetWidth = w + in.frameWidth;
        in.targetHeight = h + in.frameHeight;
    } else if (IsCameraPaperCustom()) {
        int32_t w = 0, h = 0;
        GetCameraCustomPaperSize(&w, &h);
        in.targetWidth = w;
        in.targetHeight = h;
    } else {
        PaperNumbers(&in.targetWidth, &in.targetHeight);
        // A paper without numbers: the window keeps the proportions of A4.
        if (in.targetWidth <= kEps || in.targetHeight <= kEps) {
            in.targetWidth = 297;
            in.targetHeight = 210;
        }
    }
    ZrSetWindowRect(window, ComputeRenderWindowRect(in), 0);
    RectValue client {};
    // Read back from the window, since the rectangle just set includes the border and the caller
    // needs the inside.
    ZrGetClientRect(window, &client);
    *width = static_cast<int32_t>(client.width);
    *height = static_cast<int32_t>(client.height);
}

void RenderProgress(int32_t, double p, int32_t shadows, int32_t phase, int32_t post)
{
    // Kept for the comparison at the end: the title is rewritten only when the text has changed,
    // however often the kernel calls.
    const std::string before = gProgress.status;
    // Phase 1 opens a stage, phase 2 reports its percentage and phase 3 closes it. A call with
    // neither shadows nor post set belongs to the main rendering.
    if (phase == 1) {
        // Shadows are announced once: the flag stays up until the main rendering ends, so later
        // shadow stages don't replace the percentage.
        if (shadows && !gProgress.post && !gProgress.shadows) {
            gProgress.status = std::string(" - ") + GetRs(kPkg, "ComputingShadows") + " -";
            gProgress.shadows = true;
        } else if (post && !gProgress.post) {
            gProgress.status = std::string(" - ") + GetRs(kPkg, "Postprocessing") + " -";
            gProgress.post = true;
        } else if (!shadows && !post) {
            gProgress.percent = true;
        }
    } else if (phase == 3) {
        if (post && gProgress.post) {
            gProgress.status.clear();
            gProgress.post = false;
        } else if (!shadows && !post && gProgress.percent) {
            gProgress.status.clear();
            gProgress.shadows = false;
            gProgress.percent = false;
        }
    } else if (phase == 2 && !shadows && !post) {
        // 45.2 and 45.9 both give 45, so the second changes nothing. At 0 only the number is
        // remembered and the text stays, which leaves a shadow message standing until real
        // progress arrives.
        const int whole = static_cast<int>(p);
        if (whole != gProgress.last) {
            gProgress.last = whole;
            if (std::fabs(p) >= kEps) {
                char text[32];
                std::snprintf(text, sizeof text, " %.0f%%", p);
                gProgress.status = text;
            }
        }
    }
    if (gProgress.status != before) SetRenderTitle();
}

// Points into the status text itself, so it holds only until the next progress call or reset.
const char* GetRenderProgressStatus() { return gProgress.status.c_str(); }
void ResetRenderProgress() { gProgress = Progress {}; }

const char* MakeRenderSizeText(const char* mode)
{
    // The buffer is shared by all calls: use or copy the text before asking again. Null and the
    // three modes tested below give an empty text.
    static char text[256];
    text[0] = 0;
    if (!mode || Is(mode, "GouraudShading") || Is(mode, "PhotoPreview") || Is(mode, "HiddenLines"))
        return text;
    if (IsCameraThumbNail()) {
        mSafeSPrintf(text, "(%s)", GetRs(kPkg, "ThumbNail"));
    } else if (IsCameraPaperCustom()) {
        int32_t w = 0, h = 0;
        GetCameraCustomPaperSize(&w, &h);
        // A custom paper of 800 by 600 reads "(800x600)". A named paper gets its status text and
        // the resolution in one pair of brackets, closed by the dpi part.
        mSafeSPrintf(text, "(%dx%d)", w, h);
    } else {
        char key[200];
        mSafeSPrintf(key, "StatusPaperSize%sTXT", GetCameraPaperSize());
        mSafeSPrintf(text, "(%s", GetRs(kPkg, key));
        char dpi[64];
        mSafeSPrintf(dpi, ", %d dpi)", GetCameraPaperDpi());
        mSafeStrCat(text, dpi);
    }
    return text;
}

PostSettings3D* NewPostprocessSettings()
{
    // The caller owns the settings; RenderScene deletes them after the render.
    PostSettings3D* post = NewPostSettings3D();
    post->depthOfField = IsCameraDepthOfField();
    post->lensFlares = IsCameraFlare();
    // Renders always run with tone mapping off; the setting is only kept.
    post->toneMapping = 0;
    // Without depth of field the camera's aperture is not passed on; 0 goes in its place.
    post->aperture = post->depthOfField ? GetCameraAperture() : 0;
    return post;
}

void EnablePreviewWindow() { PreviewControls(1); }
void DisablePreviewWindow() { PreviewControls(0); }

int32_t GetUseOpenGL()
{
    // The first reading stores 0 and writes the preferences, so this query can also bring up the
    // notice about a failed save.
    if (!HasPref("ZR", "UseOpenGL")) {
        PutPrefINT("ZR", "UseOpenGL", 0);
        NoticeIfPrefsUnsaved(SavePrefs());
        return 0;
    }
    return GetPrefINT("ZR", "UseOpenGL");
}

void ToggleUseOpenGL()
{
    const int32_t was = GetUseOpenGL();
    PutPrefINT("ZR", "UseOpenGL", was ? 0 : 1);
    NoticeIfPrefsUnsaved(SavePrefs());
    UpdatePreviewMenus();
    // Only switching off resets the 3D state and renders the preview again at once. It has to be
    // marked first, because UpdatePreview renders a stale preview only.
    if (was) {
        Reset3D();
        MarkPreviewStale();
        UpdatePreview();
    }
    UpdateCameraPreviewStatus();
}

void ToggleUseOpenGLMenu() { ToggleUseOpenGL(); }

int32_t IsRenderDrawingResult() { return gDrawingResult; }
int32_t GetRenderDrawingWidth() { return gDrawingWidth; }
double GetRenderDrawingScale() { return gDrawingScale; }

void ClearRenderTarget(ZrWidget canvas)
{
    if (!canvas) return;
    // Takes the last picture off the canvas and has it repainted, so the old image does not stand
    // there while the new one is computed.
    ZrRemoveRenderImage(canvas);
    ZrInvalidateWidget(canvas, 1);
}
