/*
 * Draws a picture file, and a rectangular frame, into a printer's pixel window. PrintPicture3D
 * loads the file as a DIB, chooses between one transfer and a run of bands by the Windows version,
 * and sends each piece through DrawBand, which logs a failed transfer and lets the printing go on.
 * PrintBands3D only computes the geometry of the bands and touches no device.
 */
#include "kernel/t3d/print.h"

#include <algorithm>
#include <cmath>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/dibdraw.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/t3d/drivers/imagefile.h"

ZR_SOURCE_NAME("kernel/t3d/print");

namespace {

constexpr int64_t kLargestBand = 16000000;

void DrawBand(PixWindowRec* px, DibHandle dib, RectValue source, RectValue dest)
{
    if (!ZrDrawDIBHalftone(px, source, dest, dib))
        ZrLogLine(kZrSourceName, __LINE__, "ZrCopyDIBToPixWindow4 failed\n");
}

}  // namespace

void DrawPrintFrame3D(PixWindowRec* px, double width, double height, double margin)
{
    ScrnResetClip(px);
    ScrnSetPx3(px, 4, GetIndexColor(1), GetIndexColor(0));
    ScrnResetPolygon();
    ScrnAddPolygonXY(static_cast<int>(margin), static_cast<int>(margin));
    ScrnAddPolygonXY(static_cast<int>(margin + width), static_cast<int>(margin));
    ScrnAddPolygonXY(static_cast<int>(margin + width), static_cast<int>(margin + height));
    ScrnAddPolygonXY(static_cast<int>(margin), static_cast<int>(margin + height));
    ScrnPolygon(px);
}

std::vector<PrintBand3D> PrintBands3D(int32_t W, int32_t H, int32_t y, int32_t h)
{
    std::vector<PrintBand3D> bands;
    if (W <= 0 || H <= 0) return bands;
    int64_t rowBytes = int64_t(W) * 3;
    if (rowBytes % 4) rowBytes += 4 - rowBytes % 4;
    int64_t total = rowBytes * H;
    int32_t B = H, D = h;
    if (total > kLargestBand) {
        // At least one row a band, however long a row is.
        B = int32_t(std::max<int64_t>(1, kLargestBand / rowBytes));
        // With W 4000, H 3000 and h 600 a row is 12000 bytes, so B is 1333 and D is 267. The bands
        // then hold 1333, 1333 and 334 rows and print 267, 267 and 66 units high; the short last
        // band takes what is left of h.
        D = RoundToInt(double(h) / (double(H) / B));
    }
    int32_t s = 0, destY = y;
    do {
        PrintBand3D band {0, B, destY, D};
        if (s + B > H) {
            band.rows = H - s;
            band.destHeight = std::max(0, h + y - destY);
        }
        // Bands print from the top down while DIB rows count from the bottom, so the first band
        // takes the highest source rows and a short last band starts at row 0.
        band.sourceY = H - band.rows - s;
        bands.push_back(band);
        s += B;
        destY += D;
    } while (s < H);
    return bands;
}

void PrintPicture3D(const char* file, int32_t x, int32_t y, int32_t width, int32_t height,
                    PixWindowRec* px)
{
    if (!px) return;
    DibHandle dib = file ? LoadImageAsDIB(file) : nullptr;
    RectValue whole = ZrGetDIBRect(dib);
    if (!ZrIsWin95() && !ZrIsWin98()) {
        DrawBand(px, dib, whole, {double(x), double(y), float(width), float(height)});
    } else {
        const int32_t W = int32_t(whole.width), H = int32_t(whole.height);
        std::vector<PrintBand3D> bands = PrintBands3D(W, H, y, height);
        // When the sizes give no band, one of zero rows still goes to DrawBand.
        if (bands.empty()) bands.push_back({0, 0, y, height});
        for (const PrintBand3D& b : bands)
            DrawBand(px, dib, {whole.x, double(b.sourceY), whole.width, float(b.rows)},
                     {double(x), double(b.destY), float(width), float(b.destHeight)});
    }
    if (dib) ZrFreeDIB(dib);
}
