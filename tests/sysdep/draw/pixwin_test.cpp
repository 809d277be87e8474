// Pixel windows: creation rules, counted acquisition, release and the deleted list, the drawing
// state setters, and pen reuse.
#include "tests/sysdep/draw/draw_fixture.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/arch/win32/sysdep/win32.h"

namespace {

class PixWindowTest : public DrawTest { };

HWND MakeWindow()
{
    return CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 80, 60, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

TEST_F(PixWindowTest, WindowAndDcMustBeExactlyOne)
{
    MemCanvas canvas(8, 8);
    HWND window = MakeWindow();
    EXPECT_EQ(NewPixWindow(nullptr, ToWidget(window), canvas.dc, nullptr, 0), nullptr);
    EXPECT_TRUE(Reported("(sysdep) nil ptr in PixWindow5"));
    Reports().clear();
    EXPECT_EQ(NewPixWindow(nullptr, nullptr, nullptr, nullptr, 0), nullptr);
    EXPECT_TRUE(Reported("(sysdep) nil ptr in PixWindow5"));
    EXPECT_EQ(PixWindow(nullptr, nullptr), nullptr);
    EXPECT_TRUE(Reported("(sysdep) nil ptr in PixWindow"));
    DestroyWindow(window);
}

TEST_F(PixWindowTest, InitialStateFollowsTheRecordDefaults)
{
    MemCanvas canvas(8, 8);
    PixWindowRec* px = canvas.px;
    EXPECT_EQ(px->dcUseCount, 1);
    EXPECT_EQ(px->drawMode, 2);
    EXPECT_EQ(px->lineType, 1);
    EXPECT_EQ(px->lineWidth, 18);
    EXPECT_EQ(GetRgbKind(px->lineColor), RgbKindForeground);
    EXPECT_EQ(GetRgbKind(px->fillColor), RgbKindNone);
    EXPECT_EQ(px->bgBrush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(px->paletteBrushes, 0);
}

TEST_F(PixWindowTest, NestedAcquisitionTakesTheWindowDcOnce)
{
    HWND window = MakeWindow();
    PixWindowRec* px = PixWindow(nullptr, ToWidget(window));
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->dc, nullptr);
    EXPECT_GT(px->bitsPerPixel * px->planes, 0);
    EXPECT_EQ(ZrAcquirePxDC(px), 0);
    HDC first = px->dc;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ZrAcquirePxDC(px), 1);
    EXPECT_EQ(px->dc, first);
    ZrReleasePxDC(px);
    EXPECT_EQ(px->dc, first);
    ZrReleasePxDC(px);
    EXPECT_EQ(px->dc, nullptr);
    ZrClearPixWindow(px);
    EXPECT_EQ(px->deleted, 1);
    DestroyWindow(window);
}

TEST_F(PixWindowTest, WindowPixelWindowsLiveInThePool)
{
    ZrInitPxPool();
    HWND window = MakeWindow();
    PixWindowRec* first = PixWindow(nullptr, ToWidget(window));
    EXPECT_EQ(ZrGetPxWindow(ToWidget(window)), first);
    // A new pixel window of the same window replaces and releases the older one.
    PixWindowRec* second = PixWindow(nullptr, ToWidget(window));
    EXPECT_EQ(first->deleted, 1);
    EXPECT_EQ(ZrGetPxWindow(ToWidget(window)), second);
    // Releasing goes through the pool, which forgets the window.
    ZrClearPixWindow(second);
    EXPECT_EQ(second->deleted, 1);
    EXPECT_EQ(ZrHasPxWindow(ToWidget(window)), 0);
    ZrExitPxPool();
    DestroyWindow(window);
}

TEST_F(PixWindowTest, DevicePixelWindowKeepsItsDc)
{
    MemCanvas canvas(8, 8);
    for (int i = 0; i < 3; ++i) {
        ZrAcquirePxDC(canvas.px);
        ZrReleasePxDC(canvas.px);
    }
    EXPECT_EQ(canvas.px->dc, canvas.dc);
    EXPECT_EQ(canvas.px->dcUseCount, 1);
}

TEST_F(PixWindowTest, ReleasedPixelWindowIsNeverDrawnOnAgain)
{
    MemCanvas canvas(16, 16);
    PixWindowRec* px = canvas.px;
    ScrnSetLineWidth(px, 200);
    ZrClearPixWindow(px);
    ASSERT_EQ(px->deleted, 1);
    EXPECT_EQ(px->dc, nullptr);
    ScrnVector(px, 0, 8, 16, 8);
    ScrnFillRect(px, 0.0, 0.0, 16.0, 16.0, MakeRgb(255, 0, 0));
    EXPECT_TRUE(Reported("mScrnBeginPaint deleted pixwindow"));
    // No DC was taken for it: not the screen's, not its old one.
    EXPECT_EQ(px->dc, nullptr);
    RECT ink;
    EXPECT_FALSE(canvas.InkBox(&ink));
    // A second release is reported and changes nothing.
    Reports().clear();
    ZrClearPixWindow(px);
    EXPECT_TRUE(Reported("DeletePixWindow: PixWindow already deleted"));
}

// A DC that outlives its pixel window (memory bitmap, metafile, printer) gets back the pen and
// brush it had before the pixel window's own are deleted.
TEST_F(PixWindowTest, ReleaseSelectsTheDcsOwnObjectsBack)
{
    MemCanvas canvas(16, 16);
    HDC metafile = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(metafile, nullptr);
    for (HDC dc : {canvas.dc, metafile}) {
        PixWindowRec* px = NewPixWindow(nullptr, nullptr, dc, nullptr, 0);
        ASSERT_NE(px, nullptr);
        HGDIOBJ brushBefore = GetCurrentObject(dc, OBJ_BRUSH),
                penBefore = GetCurrentObject(dc, OBJ_PEN);
        ScrnSetPx3(px, 1, 100, MakeRgb(0, 0, 200), MakeRgb(200, 0, 0));
        ScrnResetPolygon();
        ScrnAddPolygonXY(2, 2);
        ScrnAddPolygonXY(12, 2);
        ScrnAddPolygonXY(7, 12);
        ScrnPolygon(px);
        HBRUSH brush = px->fillBrush;
        HPEN pen = px->pen;
        ASSERT_NE(brush, nullptr);
        ASSERT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
        ZrClearPixWindow(px);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brushBefore);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), penBefore);
        EXPECT_EQ(GetObjectType(brush), 0u);  // deleted, not left selected
        EXPECT_EQ(GetObjectType(pen), 0u);
    }
    DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
}

// A pooled pixel window replaced while a drawing call holds its window's DC gives the DC back.
TEST_F(PixWindowTest, ReplacedWhileDrawingGivesTheDcBack)
{
    ZrInitPxPool();
    HWND window = MakeWindow();
    PixWindowRec* first = PixWindow(nullptr, ToWidget(window));
    ZrAcquirePxDC(first);
    HDC held = first->dc;
    ASSERT_NE(held, nullptr);
    PixWindowRec* second = PixWindow(nullptr, ToWidget(window));
    EXPECT_EQ(first->deleted, 1);
    EXPECT_EQ(first->dc, nullptr);
    // Given back already: a second release finds nothing to release.
    EXPECT_EQ(ReleaseDC(window, held), 0);
    ZrReleasePxDC(first);  // the drawing call ends
    EXPECT_EQ(ZrGetPxWindow(ToWidget(window)), second);
    ZrExitPxPool();
    DestroyWindow(window);
}

TEST_F(PixWindowTest, DeletedListKeepsTheThirtyNewest)
{
    MemCanvas canvas(4, 4);
    std::vector<PixWindowRec*> released;
    for (int i = 0; i < 31; ++i) {
        PixWindowRec* px = NewPixWindow(nullptr, nullptr, canvas.dc, nullptr, 0);
        ZrClearPixWindow(px);
        released.push_back(px);
    }
    // The newest thirty are still records that say they are deleted.
    for (int i = 1; i < 31; ++i) EXPECT_EQ(released[size_t(i)]->deleted, 1);
    ZrFreeDeletedPixWindows();
}

TEST_F(PixWindowTest, SettersReportNullAndStoreState)
{
    ScrnSetLineColor(nullptr, MakeRgb(1, 2, 3));
    EXPECT_TRUE(Reported("(sysdep) nil ptr in ScrnSetLineColor"));
    MemCanvas canvas(4, 4);
    PixWindowRec* px = canvas.px;
    ScrnSetPx3(px, 7, 50, MakeRgb(1, 2, 3), MakeRgb(4, 5, 6));
    EXPECT_EQ(px->lineType, 7);
    EXPECT_EQ(px->lineWidth, 50);
    // The screen under test has more than 8 bits per pixel: explicit colours stay explicit.
    EXPECT_EQ(px->lineColor, MakeRgb(1, 2, 3));
    EXPECT_EQ(px->fillColor, MakeRgb(4, 5, 6));
    ScrnSetDrawMode(px, 0);
    EXPECT_EQ(px->drawMode, 0);
}

TEST_F(PixWindowTest, LogicalUnitFollowsTheMapMode)
{
    MemCanvas canvas(4, 4);
    EXPECT_DOUBLE_EQ(LogicalUnitInMeter(canvas.px), 0.0254 / GetDeviceCaps(canvas.dc, LOGPIXELSX));
    SetMapMode(canvas.dc, MM_TWIPS);
    EXPECT_DOUBLE_EQ(LogicalUnitInMeter(canvas.px), 1.763888888888889e-05);
    SetMapMode(canvas.dc, MM_ISOTROPIC);
    EXPECT_EQ(LogicalUnitInMeter(canvas.px), 0.0);
    SetMapMode(canvas.dc, MM_TEXT);
}

TEST_F(PixWindowTest, DashPatternsShorterThanThreeMillimetresAreSolid)
{
    MemCanvas canvas(4, 4);
    double m = LogicalUnitInMeter(canvas.px);
    static const double dashes[] = {1.0, 0.5};
    ScrnSetLineType(canvas.px, 0.002 / m, 2, dashes, 1.0);
    EXPECT_EQ(canvas.px->lineType, 1);
    ScrnSetLineType(canvas.px, 0.004 / m, 2, dashes, 1.0);
    EXPECT_EQ(canvas.px->lineType, 11);
    EXPECT_EQ(canvas.px->dashCount, 2);
    EXPECT_EQ(canvas.px->dashLengths, dashes);
}

TEST_F(PixWindowTest, PensAreReusedForTheSameStyleWidthAndColour)
{
    MemCanvas canvas(32, 32);
    PixWindowRec* px = canvas.px;
    ScrnSetPx2(px, 10, MakeRgb(0, 0, 255));
    ScrnVector(px, 0, 5, 30, 5);
    HPEN first = px->pen;
    ASSERT_NE(first, nullptr);
    ScrnVector(px, 0, 9, 30, 9);
    EXPECT_EQ(px->pen, first);
    // Foreground black and explicit black give the same colour.
    ScrnSetPx2(px, 1, MakeRgbKind(RgbKindForeground));
    ScrnVector(px, 0, 12, 30, 12);
    HPEN black = px->pen;
    EXPECT_NE(black, first);
    EXPECT_EQ(GetObjectType(first), 0u);  // the replaced pen is deleted
    ScrnSetLineColor(px, MakeRgb(0, 0, 0));
    ScrnVector(px, 0, 14, 30, 14);
    EXPECT_EQ(px->pen, black);
    EXPECT_EQ(GetObjectType(black), DWORD(OBJ_PEN));
    // Releasing deletes the pen it owns.
    ZrClearPixWindow(px);
    EXPECT_EQ(GetObjectType(black), 0u);
}

TEST_F(PixWindowTest, ImpossibleLineTypeIsReportedAndKeepsThePen)
{
    MemCanvas canvas(16, 16);
    ScrnSetLineType(canvas.px, 12);
    ScrnVector(canvas.px, 0, 4, 15, 4);
    EXPECT_TRUE(Reported("logically impossible"));
    ScrnSetLineType(canvas.px, 0);
    Reports().clear();
    ScrnVector(canvas.px, 0, 8, 15, 8);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(canvas.At(7, 8), kWhite);  // line type 0 draws nothing
}

TEST_F(PixWindowTest, BlackAndWhitePrintingTurnsLinesBlackAndFillsWhite)
{
    MemCanvas canvas(16, 16);
    canvas.Fill(0x00FF00);
    SetBlackAndWhitePrint(1);
    ScrnSetLineColor(canvas.px, MakeRgb(255, 0, 0));
    ScrnVector(canvas.px, 0, 2, 15, 2);
    ScrnFillRect(canvas.px, 0.0, 8.0, 16.0, 4.0, MakeRgb(255, 255, 0));
    SetBlackAndWhitePrint(0);
    EXPECT_EQ(canvas.At(5, 2), kBlack);
    EXPECT_EQ(canvas.At(5, 9), kWhite);
}

TEST_F(PixWindowTest, GammaIsSuspendedAndRestored)
{
    MemCanvas canvas(16, 16);
    SetGammaRed(2.0);
    ScrnSetLineColor(canvas.px, MakeRgb(128, 0, 0));
    ScrnVector(canvas.px, 0, 2, 15, 2);
    EXPECT_EQ(canvas.At(5, 2), uint32_t(int(256 * std::pow(0.5, 0.5))) << 16);
    SuspendGamma();
    SuspendGamma();
    ScrnVector(canvas.px, 0, 4, 15, 4);
    EXPECT_EQ(canvas.At(5, 4), 128u << 16);
    RestoreGamma();
    ScrnVector(canvas.px, 0, 6, 15, 6);
    EXPECT_EQ(canvas.At(5, 6), 181u << 16);
    SetGammaRed(1.0);
}

}  // namespace
