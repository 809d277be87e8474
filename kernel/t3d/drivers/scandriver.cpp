// The scan-line driver "zrlidrvscl": the rendered rows, resampled to the render window's size by
// the box filter, go to a memory bitmap and to the window as each is finished; at the picture's
// end the bitmap becomes the window's stored image.
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/widget/render.h"
#include "kernel/t3d/drivers/renderdrivers.h"
#include "kernel/t3d/drivers/resample.h"
#include "kernel/t3d/lwdll.h"

namespace {

void* KitAllocate(uint32_t bytes) { return LW_CALL(LiAllocate, bytes); }
void KitRelease(void* block) { LW_CALL(LiDeallocate, block); }

void PutScanRow(void* context, uint32_t row, const uint8_t* bgr);

struct ScanDriver {
    ZrWidget window = nullptr;
    uint32_t width = 0, height = 0;
    ScanResampler resampler {{&KitAllocate, &KitRelease}, &PutScanRow, nullptr};
    ZrMemBmpRec* bitmap = nullptr;
    PixWindowRec* memPx = nullptr;
};

// Never destroyed: its buffers belong to the kit, which is gone by the program's end.
ScanDriver& D()
{
    static ScanDriver* driver = new ScanDriver;
    return *driver;
}

PixWindowRec* WindowPx() { return D().window ? ZrGetPxWindow(D().window) : nullptr; }

void PutScanRow(void*, uint32_t row, const uint8_t* bgr)
{
    ScanDriver& d = D();
    if (d.memPx) ScrnPutScanline3D(d.memPx, int(row), int(d.width), bgr);
    if (PixWindowRec* px = WindowPx()) ScrnPutScanline3D(px, int(row), int(d.width), bgr);
}

void DropMemPx()
{
    ScanDriver& d = D();
    if (d.memPx) ZrClearPixWindow(d.memPx);
    d.memPx = nullptr;
}

void BeginScanImage(uint32_t sourceWidth, uint32_t sourceHeight)
{
    ScanDriver& d = D();
    d.resampler.SetTarget(d.width, d.height);
    d.resampler.Begin(sourceWidth, sourceHeight);
    // A picture that never ended leaves a bitmap no window took.
    DropMemPx();
    if (d.bitmap) ZrFreeMemBmp(d.bitmap);
    d.bitmap = d.width && d.height ? ZrMemBmp(WindowPx(), int(d.width), int(d.height)) : nullptr;
    if (d.bitmap && d.bitmap->dc)
        d.memPx = NewPixWindow(nullptr, nullptr, d.bitmap->dc, nullptr, 0);
}

void EndScanImage()
{
    ScanDriver& d = D();
    d.resampler.End();
    // The pixel window goes before its bitmap, whose device context it draws on.
    DropMemPx();
    if (d.bitmap) {
        if (d.window) {
            ZrStoreRenderImage(d.window, d.bitmap);
            ZrRenderRepaintEvent(d.window, 0, 0, int(d.width), int(d.height));
        } else {
            ZrFreeMemBmp(d.bitmap);
        }
        d.bitmap = nullptr;
    }
}

LtStatus ScanDriverBegin(uint32_t firstX, uint32_t lastX, uint32_t firstY, uint32_t lastY)
{
    BeginScanImage(lastX - firstX + 1, lastY - firstY + 1);
    return LI_STATUS_OK;
}

LtStatus ScanDriverEnd()
{
    EndScanImage();
    return LI_STATUS_OK;
}

// The row number is the kit's; the driver counts its own rows.
LtStatus ScanDriverScanLine(uint32_t, uint8_t* pixels)
{
    D().resampler.Line(pixels);
    return LI_STATUS_OK;
}

LtStatus ScanDriverLookup(uint32_t flag, uint32_t id, LtFunc* place)
{
    if (flag || !place) return LI_STATUS_OK;
    switch (id) {
    case 0x1A0003:
        *place = reinterpret_cast<LtFunc>(&ScanDriverBegin);
        break;
    case 0x1A0004:
        *place = reinterpret_cast<LtFunc>(&ScanDriverEnd);
        break;
    case 0x1A000F:
        *place = reinterpret_cast<LtFunc>(&ScanDriverScanLine);
        break;
    default:
        break;
    }
    return LI_STATUS_OK;
}

}  // namespace

LtStatus ScanDriverEnquire(uint32_t code, LiTypedValue* answer)
{
    if (!answer) return LI_STATUS_OK;
    if (code == 6) {
        answer->type = LI_TYPE_STRING;
        answer->value.text = "zrlidrvscl";
    } else if (code == 12) {
        answer->type = LI_TYPE_FUNCTION;
        answer->value.function = reinterpret_cast<LtFunc>(&ScanDriverLookup);
    }
    return LI_STATUS_OK;
}

void PutScanDriverTarget(ZrWidget window, int32_t width, int32_t height)
{
    ScanDriver& d = D();
    d.window = window;
    d.width = width > 0 ? uint32_t(width) : 0;
    d.height = height > 0 ? uint32_t(height) : 0;
}

uint32_t ScanDriverRowsWritten() { return D().resampler.RowsWritten(); }
