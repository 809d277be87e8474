/*
 * Puts a device context on 1440 logical units per inch for redirected output and gives it back its
 * own mapping later. ZrSaveDeviceMapping fills a struct that the caller keeps and hands to
 * ZrRestoreDeviceMapping afterwards. Apart from that, BeginOutput and EndOutput keep a stack of
 * pixel windows with the background brush each had, so the calls must be paired. The fill flag is
 * read when an output begins; changing it later does not touch outputs already open.
 */
#include "kernel/arch/win32/sysdep/draw/devmap.h"

#include <vector>

#include "kernel/arch/win32/sysdep/os/win32.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/draw/devmap");

namespace {

constexpr int kTwipsPerInch = 1440;

int gFillBg = 0;

struct Borrowed {
    // Not owned: the pixel window must outlive its EndOutput, which writes through this pointer.
    PixWindowRec* px;
    HBRUSH__* bgBrush;
};
std::vector<Borrowed>* gOutputs = nullptr;

}  // namespace

int ZrSaveDeviceMapping(PixWindowRec* px, ZrDeviceMapping* saved)
{
    *saved = {};
    if (!px || !px->dc) return 0;
    HDC dc = px->dc;
    SIZE we, ve;
    POINT wo, vo;
    GetWindowExtEx(dc, &we);
    GetViewportExtEx(dc, &ve);
    GetWindowOrgEx(dc, &wo);
    GetViewportOrgEx(dc, &vo);
    *saved = {1,
              GetMapMode(dc),
              {int32_t(we.cx), int32_t(we.cy)},
              {int32_t(ve.cx), int32_t(ve.cy)},
              {int32_t(wo.x), int32_t(wo.y)},
              {int32_t(vo.x), int32_t(vo.y)}};
    int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    if (dpiX <= 0 || dpiY <= 0) {
        ZR_ERROR("ERROR", "ZrSaveDeviceMapping: device reports %d x %d dots per inch", dpiX, dpiY);
        saved->saved = 0;
        return 0;
    }
    // The mode comes first, since GDI ignores extents set in the fixed modes. At 600 dots per
    // inch, 720 units then cover 300 pixels.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kTwipsPerInch, kTwipsPerInch, nullptr);
    SetViewportExtEx(dc, dpiX, dpiY, nullptr);
    return 1;
}

void ZrRestoreDeviceMapping(PixWindowRec* px, const ZrDeviceMapping* saved)
{
    if (!px || !px->dc || !saved || !saved->saved) return;
    HDC dc = px->dc;
    SetMapMode(dc, saved->mode);
    // The fixed modes bring their own extents. In the isotropic mode the window extent has to
    // precede the viewport extent, which GDI adjusts to it.
    if (saved->mode == MM_ISOTROPIC || saved->mode == MM_ANISOTROPIC) {
        SetWindowExtEx(dc, saved->windowExt[0], saved->windowExt[1], nullptr);
        SetViewportExtEx(dc, saved->viewportExt[0], saved->viewportExt[1], nullptr);
    }
    SetWindowOrgEx(dc, saved->windowOrg[0], saved->windowOrg[1], nullptr);
    SetViewportOrgEx(dc, saved->viewportOrg[0], saved->viewportOrg[1], nullptr);
}

void SetOutputFillBg(int flag) { gFillBg = flag ? 1 : 0; }
int GetOutputFillBg() { return gFillBg; }

void BeginOutput(PixWindowRec* px)
{
    if (!gOutputs) gOutputs = new std::vector<Borrowed>;
    gOutputs->push_back({px, px ? px->bgBrush : nullptr});
    if (px && gFillBg && !px->bgBrush)
        px->bgBrush = static_cast<HBRUSH__*>(GetStockObject(WHITE_BRUSH));
}

void EndOutput()
{
    if (!gOutputs || gOutputs->empty()) return;
    Borrowed b = gOutputs->back();
    gOutputs->pop_back();
    // Reverse order matters when one pixel window is nested in itself: the inner entry may hold
    // the white brush, the outer one the original.
    if (b.px) b.px->bgBrush = b.bgBrush;
    if (gOutputs->empty()) {
        delete gOutputs;
        gOutputs = nullptr;
    }
}

int GetOutputNesting() { return gOutputs ? int(gOutputs->size()) : 0; }
