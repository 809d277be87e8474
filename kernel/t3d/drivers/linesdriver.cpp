// The lines driver "zrlines": the segments of a hidden-line render, scaled from the render's
// pixels to the window's, drawn into the window and into a memory bitmap that becomes the
// window's stored image at the end, painted into the window then (and a BMP file when one is
// asked for). Every segment goes to the hidden-line hook first.
#include <cmath>
#include <string>

#include "kernel/arch/win32/sysdep/draw/capture.h"
#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/widget/render.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/t3d/drivers/renderdrivers.h"

namespace {

struct LinesDriver {
    ZrWidget window = nullptr;
    uint32_t width = 0, height = 0;              // the window's
    uint32_t renderWidth = 0, renderHeight = 0;  // the render's
    std::string file;                            // empty: no BMP file
    ZrMemBmpRec* bitmap = nullptr;
    PixWindowRec* memPx = nullptr;
    float xScale = 1, yScale = 1;
};

LinesDriver& D()
{
    static LinesDriver driver;
    return driver;
}

HiddenLineHook3D gHook = nullptr;

PixWindowRec* WindowPx() { return D().window ? ZrGetPxWindow(D().window) : nullptr; }

LtStatus LinesDriverBegin(uint32_t, uint32_t, uint32_t, uint32_t)
{
    LinesDriver& d = D();
    PixWindowRec* px = WindowPx();
    if (d.memPx) ZrClearPixWindow(d.memPx);
    d.memPx = nullptr;
    if (d.bitmap) ZrFreeMemBmp(d.bitmap);
    d.bitmap = d.width && d.height ? ZrMemBmp(px, int(d.width), int(d.height)) : nullptr;
    if (!d.bitmap || !d.bitmap->dc) {
        if (d.bitmap) ZrFreeMemBmp(d.bitmap);
        d.bitmap = nullptr;
        return LI_STATUS_ERROR;
    }
    d.memPx = NewPixWindow(nullptr, nullptr, d.bitmap->dc, nullptr, 0);
    // Black lines on white, in the bitmap as in the window.
    ScrnClear(d.memPx, 0, 0, d.width, d.height);
    d.xScale = d.renderWidth ? float(d.width) / float(d.renderWidth) : 1.0f;
    d.yScale = d.renderHeight ? float(d.height) / float(d.renderHeight) : 1.0f;
    if (px) {
        RectValue area {};
        ZrGetWindowRect(d.window, &area);
        ScrnClear(px, 0, 0, area.width, area.height + 1);
    }
    if (d.window) ZrRemoveRenderImage(d.window);
    return LI_STATUS_OK;
}

LtStatus LinesDriverLine(const uint32_t from[2], const uint32_t to[2])
{
    LinesDriver& d = D();
    CallHiddenLineHook3D(int32_t(from[0]), int32_t(from[1]), int32_t(to[0]), int32_t(to[1]));
    int x0 = int(float(from[0]) * d.xScale), y0 = int(float(from[1]) * d.yScale);
    int x1 = int(float(to[0]) * d.xScale), y1 = int(float(to[1]) * d.yScale);
    if (PixWindowRec* px = WindowPx()) ScrnVectorInt(px, x0, y0, x1, y1);
    if (d.memPx) ScrnVectorInt(d.memPx, x0, y0, x1, y1);
    return LI_STATUS_OK;
}

LtStatus LinesDriverEnd()
{
    LinesDriver& d = D();
    if (d.memPx && !d.file.empty()) {
        if (DibHandle dib = ZrMemPxToDIB(d.memPx)) {
            ZrSaveDIB(dib, d.file.c_str());
            ZrFreeDIB(dib);
        }
    }
    // The pixel window goes before its bitmap, whose device context it draws on.
    if (d.memPx) ZrClearPixWindow(d.memPx);
    d.memPx = nullptr;
    if (d.bitmap) {
        if (d.window) {
            ZrStoreRenderImage(d.window, d.bitmap);
            // The lines drawn into the window go with any paint the render let through (its
            // interrupt check pumps messages; a window shown just before the render gets its
            // first paint late on a busy machine), and nothing repaints it afterwards.
            ZrRenderRepaintEvent(d.window, 0, 0, int(d.width), int(d.height));
        } else {
            ZrFreeMemBmp(d.bitmap);
        }
    }
    d.bitmap = nullptr;
    return LI_STATUS_OK;
}

LtStatus Answers0() { return LI_STATUS_OK; }
// The version of the kit's driver protocol this driver speaks: 1.2.
uint32_t ProtocolVersion() { return 0x102; }

LtStatus LinesDriverLookup(uint32_t flag, uint32_t id, LtFunc* place)
{
    if (flag || !place) return LI_STATUS_OK;
    switch (id) {
    case 0x1A0003:
        *place = reinterpret_cast<LtFunc>(&LinesDriverBegin);
        break;
    case 0x1A0004:
        *place = reinterpret_cast<LtFunc>(&LinesDriverEnd);
        break;
    case 0x1A001C:
        *place = reinterpret_cast<LtFunc>(&LinesDriverLine);
        break;
    case 0x1A001D:
        *place = reinterpret_cast<LtFunc>(&Answers0);
        break;
    default:
        break;
    }
    return LI_STATUS_OK;
}

}  // namespace

LtStatus LinesDriverEnquire(uint32_t code, LiTypedValue* answer)
{
    if (!answer) return LI_STATUS_OK;
    switch (code) {
    case 6:
        answer->type = LI_TYPE_STRING;
        answer->value.text = "zrlines";
        break;
    case 12:
        answer->type = LI_TYPE_FUNCTION;
        answer->value.function = reinterpret_cast<LtFunc>(&LinesDriverLookup);
        break;
    case 1:
        answer->type = LI_TYPE_FUNCTION;
        answer->value.function = reinterpret_cast<LtFunc>(&Answers0);
        break;
    case 2:
        answer->type = LI_TYPE_FUNCTION;
        answer->value.function = reinterpret_cast<LtFunc>(&ProtocolVersion);
        break;
    default:
        break;
    }
    return LI_STATUS_OK;
}

void PutLinesDriverTarget(ZrWidget window, int32_t width, int32_t height, int32_t renderWidth,
                          int32_t renderHeight, const char* file)
{
    LinesDriver& d = D();
    d.window = window;
    d.width = width > 0 ? uint32_t(width) : 0;
    d.height = height > 0 ? uint32_t(height) : 0;
    d.renderWidth = renderWidth > 0 ? uint32_t(renderWidth) : 0;
    d.renderHeight = renderHeight > 0 ? uint32_t(renderHeight) : 0;
    d.file = file ? file : "";
}

void PutHiddenLineHook3D(HiddenLineHook3D hook) { gHook = hook; }

void CallHiddenLineHook3D(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (gHook) gHook(x0, y0, x1, y1);
}
