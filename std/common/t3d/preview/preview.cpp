// The camera preview window.
#include "std/common/t3d/preview/preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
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
#include "kernel/common/pref.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/construct.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/reset3d.h"
#include "std/common/classkit.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/camera/environment.h"
#include "std/common/t3d/render/gather.h"
#include "std/common/t3d/render/notice.h"
#include "std/common/t3d/render/render.h"

// Keeps a small window showing a hidden-line picture of the camera's view, shaped like the chosen
// paper. Changes only set a stale mark; UpdatePreview later fits the window, gathers the scene,
// draws it and clears the mark, so several changes can share one render. Resizing the image, the
// aspect menu and showing the window mark and update in one go. Widgets are looked up by name at
// each use, so code here must cope with a window that has not been built. Menu state lives in the
// ZR preferences, from which the check marks and status texts are refreshed.
ZR_SOURCE_NAME("std/common/t3d/preview/preview");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kWindow = "PreviewRenderWindow";
constexpr double kEps = 1e-10;

// Set by MarkPreviewStale and cleared at the end of UpdatePreview, which does nothing while it is
// 0.
int32_t gStale = 0;
// While 0, UpdatePreview returns without clearing the stale mark, so a pending change is drawn by
// the first update after the preview is enabled again.
int32_t gEnabled = 1;
// The paper the window was last fitted to, so that a user's sizing stays until the paper changes.
double gFittedWidth = 0, gFittedHeight = 0;
bool gFittedPortrait = false;

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kWindow, name); }
const char* Rs(const char* key) { return GetRs(kPkg, key); }

// The paper's width and height as its text gives them (before the orientation turns them).
void PaperSize(double* width, double* height)
{
    // A custom paper brings its own numbers and needs no resource text.
    if (IsCameraPaperCustom()) {
        int32_t w = 0, h = 0;
        GetCameraCustomPaperSize(&w, &h);
        *width = w;
        *height = h;
        return;
    }
    char key[200];
    // The resource key is "PaperSize" followed by the paper's name, and its text holds two
    // numbers: "297 210" gives width 297 and height 210. Both results are zeroed before parsing,
    // so a missing text leaves 0 x 0, which the callers test for.
    mSafeSPrintf(key, "PaperSize%s", GetCameraPaperSize());
    *width = *height = 0;
    const char* text = GetRs(kPkg, key);
    if (!text || std::sscanf(text, "%lg %lg", width, height) != 2)
        ZR_ERROR("ERROR", "bad Resource paper size format");
}

bool IsPortrait()
{
    const char* o = GetCameraPaperOrientation();
    // Only the exact text "Portrait" counts; null or any other text is taken as landscape.
    return o && std::string(o) == "Portrait";
}

// The fallback applies only when the preference does not exist; a stored 0 is returned as 0.
int32_t PrefOr(const char* key, int32_t absent)
{
    return HasPref("ZR", key) ? GetPrefINT("ZR", key) : absent;
}

void ToggleMenu() { ToggleCameraDrag(); }
void AspectMenu() { TogglePreviewAspectRatio(); }

void Repaint(ZrWidget, RectValue) { }

// The picture made again at the canvas's new size; asked again while a render is under way.
int ImageResized(ZrWidget)
{
    if (IsRendering()) return 1;
    // The mark must come first, as UpdatePreview returns at once when nothing is stale.
    MarkPreviewStale();
    UpdatePreview();
    return 0;
}

// The window in the paper's proportions, 400 pixels wide (400 high for a portrait paper), when it
// opens and whenever the paper changes; a size the user gave it in between stays.
void FitPreviewToPaper(ZrWidget window, ZrWidget image, int32_t* w, int32_t* h)
{
    RectValue outer {}, inner {};
    ZrGetWindowRect(window, &outer);
    ZrGetWindowRect(image, &inner);
    // The height the window needs beyond the image, added back below so that the paper's
    // proportions apply to the image's height and not to the whole window.
    const int dh = static_cast<int>(outer.height) - static_cast<int>(inner.height);
    double pw = 0, ph = 0;
    PaperSize(&pw, &ph);
    const bool portrait = IsPortrait();
    const bool paperChanged =
        pw != gFittedWidth || ph != gFittedHeight || portrait != gFittedPortrait;
    // A paper without a usable size is skipped and not remembered, so the window keeps its present
    // shape and the division by pw cannot meet zero.
    if (paperChanged && pw > kEps && ph > kEps) {
        gFittedWidth = pw;
        gFittedHeight = ph;
        gFittedPortrait = portrait;
        // For 297 x 210 the height is 210 * 400 / 297, about 282.8. Landscape makes the window 400
        // wide with 282 for the image's height; portrait makes it 282 wide with 400.
        double width = 400, height = ph * 400 / pw;
        if (portrait) {
            width = static_cast<int>(height);
            height = 400;
        }
        if (static_cast<int>(outer.width) != static_cast<int>(width) ||
            static_cast<int>(outer.height) != static_cast<int>(height) + dh)
            ZrSetWindowRect(window,
                            RectValue {outer.x, outer.y,
                                       static_cast<float>(static_cast<int>(width)),
                                       static_cast<float>(static_cast<int>(height) + dh)},
                            0);
        // Read again because the new window size can change the image, and the caller renders at
        // the size returned here.
        ZrGetWindowRect(image, &inner);
    }
    *w = static_cast<int32_t>(inner.width);
    *h = static_cast<int32_t>(inner.height);
}

// Puts the window 5 to the right of Camera2 and 42 below its top, with negative coordinates raised
// to 0. Without a Camera2 window the position stays as it is.
void PlacePreviewBesideCamera2(ZrWidget window)
{
    ZrWidget camera2 = ZrGetWidgetExact(kPkg, "Camera2", "Window");
    if (!camera2) return;
    double x = ZrGetWidgetRight(camera2) + 5;
    double y = ZrGetWidgetY(camera2) + 42;
    if (x < 0 && std::fabs(x) >= kEps) x = 0;
    if (y < 0 && std::fabs(y) >= kEps) y = 0;
    ZrSetWidgetPos(window, x, y);
}

// Gives the image the whole client area above the status bar. The height never drops below 1, even
// when the window is lower than the bar. Before the image is registered this does nothing.
void ImageRect(ZrWidget popup, int width, int height)
{
    ZrWidget image = Find("Image");
    if (!image) return;
    const int bar = ZrGetPopupStatusBarHeight(popup);
    ZrSetWidgetPos(image, 0, 0);
    ZrSetWidgetSize(image, width, std::max(height - bar, 1));
}

bool gHooked = false;

// Only an object with a 3D shape changes the preview.
int32_t ShowsIn3D(Snapper* obj)
{
    // Either slot is enough: an object with only the navigation shape still counts.
    return ObjSlot<void (*)()>(obj, kSlotGet3D) || ObjSlot<void (*)()>(obj, kSlotGetNavigate3D) ? 1
                                                                                                : 0;
}

}  // namespace

void ShowPreviewWindow()
{
    ZrWidget window = Find("Window");
    // A window already on screen is left alone, with no new sizing and no redraw.
    if (window && ZrIsPopupVisible(window)) return;
    OpenPreviewWindow();
    // Looked up again because opening may just have built the window, or failed to.
    window = Find("Window");
    if (!window || !ZrIsPopupVisible(window)) return;
    RectValue r {}, client {};
    ZrGetWindowRect(window, &r);
    ZrGetClientRect(window, &client);
    const double aspect = GetPreviewPaperAspect();
    // The aspect is height over width. With an outer size of 420 x 380 and a client size of 400 x
    // 330, fw is 30 and fh is 71; at aspect 0.75 the width becomes 309 / 0.75 + 30 = 442.
    // Differences of up to 2 pixels are ignored, so rounding does not resize the window.
    if (PrefOr("CameraViewAspectRatio", 1) && aspect > kEps) {
        // The picture's part of the height sets the width, as the window's sizing keeps it: the
        // whole height would widen the window by its bars at every show.
        const int fw = static_cast<int>(r.width - client.width) + 10;
        const int fh = static_cast<int>(r.height - client.height) + 21;
        const int width = static_cast<int>((r.height - fh) / aspect) + fw;
        if (std::abs(width - static_cast<int>(r.width)) > 2)
            ZrSetWindowRect(window, RectValue {r.x, r.y, static_cast<float>(width), r.height}, 0);
    }
    KeepPreviewWindowOnScreen(window);
    MarkPreviewStale();
    UpdatePreview();
}

void OpenPreviewWindow()
{
    // Built on first use; afterwards the registered window is shown again.
    if (!Find("Window")) BuildPreviewWindow();
    // A view beside the user's work: the drawing or the render setup keeps the keyboard.
    if (ZrWidget window = Find("Window")) ZrPopupShowInactive(window);
}

void BuildPreviewWindow()
{
    char rsPkg[200];
    mSafeSPrintf(rsPkg, "%s%s", kPkg, kWindow);
    // The window's resource package, "StdCommonPreviewRenderWindow", gets StdCommon as its parent
    // unless it already has one.
    if (!GetRSPkgParent(rsPkg)) PutRSPkg(rsPkg, kPkg);
    PutReloadPopup(kPkg, kWindow, "Window", &ReopenPreviewWindow);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &PreviewWindowShown, &PreviewWindowClosed,
                    0, &PreviewWindowResized, &PreviewWindowSizing, 400, 300, Rs("CameraPreview"),
                    0, 0, 1, 0, 0, 1, 10, 0, 10, 0);
    if (!window) return;
    // Registered before the image is made, since Find sees only registered widgets and the other
    // functions reach the window through it.
    ZrPutWidget(kPkg, kWindow, "Window", window);
    ZrWidget image = CreateRenderCanvas(window, &Repaint, nullptr, nullptr, 0, 0, 0, 0, 0);
    ZrPutWidget(kPkg, kWindow, "Image", image);
    if (image) ZrRegisterRenderResized(image, &ImageResized);
    ZrWidget bar = ZrCreateMenu();
    ZrWidget settings =
        ZrAppendMenu(bar, ZrNewMenu(bar, "SettingsMenu", Rs("Settings"), "", nullptr, nullptr));
    ZrAppendMenuItem(settings, ZrNewMenuItem(settings, "UseCameraDragMenuItem", Rs("CameraDrag"),
                                             "", "", 1, 1, 0, &ToggleMenu, nullptr));
    ZrAppendMenuItem(settings,
                     ZrNewMenuItem(settings, "UseAspectRatioMenuItem", Rs("PreserveAspectRatio"),
                                   "", "", 1, 1, 0, &AspectMenu, nullptr));
    ZrInstallMenuBar(window, bar);
    ZrPutWidget(kPkg, kWindow, "SettingsMenu", settings);
    ZrPutWidget(kPkg, kWindow, "MenuBar", bar);
    static const int kParts[] = {25, 25, 50};
    ZrSetPopupStatusParts(window, 3, kParts);
    ZrAutoSizePopup(window);
    RectValue client {};
    ZrGetClientRect(window, &client);
    // The image was created with zero size, so it is laid out here from the client area the
    // auto-sized window ended up with.
    ImageRect(window, static_cast<int>(client.width), static_cast<int>(client.height));
    // Runs before the status update because it creates the missing preferences that the status
    // text reads.
    UpdatePreviewMenus();
    UpdateCameraPreviewStatus();
    // No usable paper measures 0 x 0, so the next UpdatePreview fits the new window even if the
    // paper is the one fitted before.
    gFittedWidth = gFittedHeight = 0;
}

// The reload callback: builds the window anew and restores its position. The size arguments are
// ignored, as the first update fits the window to the paper.
void ReopenPreviewWindow(double x, double y, float, float)
{
    BuildPreviewWindow();
    if (ZrWidget window = Find("Window")) {
        ZrSetWidgetPos(window, x, y);
        ZrPopupShow(window);
    }
}

void HidePreviewWindow()
{
    if (ZrWidget window = Find("Window"))
        if (ZrIsPopupVisible(window)) ZrPopupHide(window);
}

// Brings a visible preview forward without activating it, and moves it only when it overlaps
// Camera2. A hidden preview stays hidden.
void KeepPreviewBesideRenderSetup()
{
    ZrWidget window = Find("Window");
    ZrWidget camera2 = ZrGetWidgetExact(kPkg, "Camera2", "Window");
    if (!window || !ZrIsPopupVisible(window)) return;
    // The click on the plan before the double click may have put the main window over it.
    if (!camera2 || !ZrIsPopupVisible(camera2)) return ZrPopupShowInactive(window);
    // Two rectangles overlap when each starts before the other ends, on both axes. The comparisons
    // are strict, so a preview whose left edge equals Camera2's right edge counts as beside it and
    // is not moved.
    const bool covered = ZrGetWidgetX(window) < ZrGetWidgetRight(camera2) &&
                         ZrGetWidgetX(camera2) < ZrGetWidgetRight(window) &&
                         ZrGetWidgetY(window) < ZrGetWidgetDown(camera2) &&
                         ZrGetWidgetY(camera2) < ZrGetWidgetDown(window);
    if (covered) {
        PlacePreviewBesideCamera2(window);
        KeepPreviewWindowOnScreen(window);
    }
    ZrPopupShowInactive(window);
}

void MarkPreviewStale() { gStale = 1; }
int32_t IsPreviewStale() { return gStale; }

void UpdatePreview()
{
    // During a render or while disabled the mark survives, so the change is not lost but waits for
    // a later call.
    if (!gStale || IsRendering() || !gEnabled) return;
    ZrWidget window = Find("Window");
    ZrWidget image = Find("Image");
    if (window && image && ZrIsPopupVisible(window)) {
        int32_t w = 0, h = 0;
        // Fitting comes before rendering, because it can resize the window and it supplies the w
        // and h used for the picture.
        FitPreviewToPaper(window, image, &w, &h);
        seq* scene = NewSeq(10);
        GatherPreviewScene(scene);
        AddCameraEnvPlanes(scene, 0);
        // With nothing to draw, or no area to draw in, the canvas is cleared so that the previous
        // picture does not linger. The environment planes are already in the count, so they alone
        // are enough for a render.
        if (w > 0 && h > 0 && CountSeq(scene) > 0) {
            // The kernel's hidden-line entry with the transparent background draws into the canvas.
            RenderHiddenLines3D(scene, w, h, w, h, nullptr, image, 1);
        } else {
            ClearRenderTarget(image);
        }
        // Back to the drawing while the user works there; a dialog in front keeps its keys.
        if (ZrWidget canvas = ZrGetWidget(kPkg, "Main", "DrawCanvas"))
            ZrSetWidgetFocusIfActive(canvas);
        RememberPreviewWindowRect(window);
        DeleteSeq(scene);
    }
    // Cleared even when the window is hidden and nothing was drawn; ShowPreviewWindow sets the
    // mark again. A mark made during the work above is cleared too.
    gStale = 0;
}

// Missing preferences are stored as 1 before the check marks are read from them, so a new user
// starts with both menu items checked. An existing value, 0 included, is kept.
void UpdatePreviewMenus()
{
    for (const char* key :
         {"AnimateCameraView", "CameraViewAspectRatio", "UseBackgroundGL", "OpenGLQuality"})
        if (!HasPref("ZR", key)) PutPrefINT("ZR", key, 1);
    if (ZrWidget menu = Find("SettingsMenu")) {
        ZrCheckMenuItem(menu, "UseCameraDragMenuItem", GetPrefINT("ZR", "AnimateCameraView"));
        ZrCheckMenuItem(menu, "UseAspectRatioMenuItem", GetPrefINT("ZR", "CameraViewAspectRatio"));
    }
    NoticeIfPrefsUnsaved(SavePrefs());
}

int32_t UpdateCameraPreviewStatus()
{
    if (ZrWidget window = Find("Window")) {
        char text[200];
        mSafeSPrintf(text, "\t%s", Rs("Wireframe"));
        ZrSetPopupStatusText(window, 0, text);
        const int32_t openGL = GetUseOpenGL();
        // Without a stored choice the text follows the OpenGL setting. "Animate" needs both: a
        // preference of 1 with OpenGL off still shows "Dontanimate".
        const int32_t v =
            HasPref("ZR", "AnimateCameraView") ? GetPrefINT("ZR", "AnimateCameraView") : openGL;
        mSafeSPrintf(text, "\t%s", Rs(v && openGL ? "Animate" : "Dontanimate"));
        ZrSetPopupStatusText(window, 1, text);
    }
    return SavePrefs();
}

// Height over width after the orientation is applied: 297 x 210 gives about 0.71 in landscape and
// 1.41 in portrait. A paper without a width gives 1, so callers can divide by the result in that
// case.
double GetPreviewPaperAspect()
{
    double width = 0, height = 0;
    PaperSize(&width, &height);
    if (IsPortrait()) std::swap(width, height);
    return width > kEps ? height / width : 1;
}

void PutPreviewEnabled(int32_t on) { gEnabled = on ? 1 : 0; }
int32_t IsPreviewEnabled() { return gEnabled; }

void PreviewWindowShown(ZrWidget popup)
{
    RectValue r {};
    GetPreviewWindowRect(&r);
    // A remembered position of exactly 0, 0 counts as none, and the window then goes beside
    // Camera2. Any other position is kept, but checked against the screen.
    if (std::fabs(r.x) >= kEps || std::fabs(r.y) >= kEps)
        KeepPreviewWindowOnScreen(popup);
    else
        PlacePreviewBesideCamera2(popup);
    MarkPreviewStale();
}

int PreviewWindowClosed(ZrWidget popup)
{
    // The window's place is remembered before the settings are saved.
    RememberPreviewWindowRect(popup);
    NoticeIfPrefsUnsaved(SaveCameraSettingsPrefs());
    return 1;
}

void PreviewWindowResized(ZrWidget popup, int width, int height)
{
    // The image follows the window's right and bottom edges.
    ImageRect(popup, width, height);
    // Only marks; the redraw comes from the image's own resize callback or from the next update.
    MarkPreviewStale();
}

// Limits a picture size, without the window's frame, in place. The edge tells which side leads
// when the ratio is kept: 1 and 2 derive the height from the width, 3 and 6 the width from the
// height.
void LimitPreviewImage(double aspect, int32_t keepAspect, int32_t edge, double* width,
                       double* height)
{
    double W = *width, H = *height;
    auto clamp = [&] {
        W = std::min(W, 1100.0);
        H = std::min(H, 1100.0);
        W = std::max(W, 150.0);
        H = std::max(H, 200.0);
    };
    if (keepAspect && aspect > kEps) {
        if (edge == 1 || edge == 2)
            H = aspect * W;
        else if (edge == 3 || edge == 6)
            W = H / aspect;
        else if (H / aspect < W && std::fabs(H / aspect - W) >= kEps)
            H = aspect * W;
        else
            W = H / aspect;
        clamp();
        // The clamp treats each side separately and can break the ratio, so the width is derived
        // once more from the limited height. At aspect 0.5 and edge 1, a width of 300 gives height
        // 150, raised to 200, and so a final width of 400.
        W = H / aspect;
    } else {
        clamp();
    }
    *width = W;
    *height = H;
}

// Converts the proposed outer size to the picture's size, limits that, and adds the same frame and
// margins back. The margins 10 and 21 must match those in ShowPreviewWindow, or showing the window
// would change a width that was set here.
void PreviewWindowSizing(ZrWidget popup, int* width, int* height, int edge)
{
    RectValue outer {}, client {};
    ZrGetWindowRect(popup, &outer);
    ZrGetClientRect(popup, &client);
    const int fw = static_cast<int>(outer.width - client.width);
    const int fh = static_cast<int>(outer.height - client.height);
    double W = *width - fw - 10, H = *height - fh - 21;
    LimitPreviewImage(GetPreviewPaperAspect(), PrefOr("CameraViewAspectRatio", 1), edge, &W, &H);
    *width = static_cast<int>(W) + 10 + fw;
    *height = static_cast<int>(H) + 21 + fh;
}

void ToggleCameraDrag()
{
    // Flips the stored value first, since the status text and the check mark are both read back
    // from the preference.
    PutPrefINT("ZR", "AnimateCameraView", GetPrefINT("ZR", "AnimateCameraView") ? 0 : 1);
    NoticeIfPrefsUnsaved(SavePrefs());
    UpdateCameraPreviewStatus();
    UpdatePreviewMenus();
}

void TogglePreviewAspectRatio()
{
    PutPrefINT("ZR", "CameraViewAspectRatio", GetPrefINT("ZR", "CameraViewAspectRatio") ? 0 : 1);
    NoticeIfPrefsUnsaved(SavePrefs());
    UpdateCameraPreviewStatus();
    UpdatePreviewMenus();
    // Forgetting the fitted paper makes the update below size the window afresh, dropping a size
    // the user gave it.
    gFittedWidth = gFittedHeight = 0;
    MarkPreviewStale();
    UpdatePreview();
}

void RegisterPreviewHooks()
{
    // Later calls do nothing, so the hooks are installed once.
    if (gHooked) return;
    gHooked = true;
    // Static because SetPreviewHooks is handed the address, which must stay valid after this
    // function returns.
    static const PreviewHooks hooks = [] {
        PreviewHooks h {};
        h.invalidate = &MarkPreviewStale;
        h.isInvalid = &IsPreviewStale;
        h.refresh = &UpdatePreview;
        // A rebuild request is handled like an invalidation: it only marks, and the scene is
        // gathered anew at each drawn update anyway.
        h.requestRebuild = &MarkPreviewStale;
        h.showsIn3D = &ShowsIn3D;
        return h;
    }();
    SetPreviewHooks(&hooks);
}
