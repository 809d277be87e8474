// Pixel windows: creation rules, counted acquisition, release and the deleted list, the drawing
// state setters, and pen reuse.
#include "tests/sysdep/draw/draw_fixture.h"

#include <cmath>
#include <string>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"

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

// A pen's width in hundredths of a millimetre becomes logical units through the mapping's exact
// ratio: twips on a device of 600 dpi (2.4 to the pixel) or of 2400 dpi (0.6), where a 0.5 mm
// pen must not turn into a hairline.
TEST_F(PixWindowTest, PenWidthsFollowTheExactRatioOfTheMapping)
{
    MemCanvas canvas(4, 4);
    const double pixels = 0.5 / 25.4 * GetDeviceCaps(canvas.dc, LOGPIXELSX);
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    const struct {
        int window, viewport;
    } mappings[] = {{1440, 600}, {1440, 2400}, {1, 1}};
    for (const auto& m : mappings) {
        SCOPED_TRACE(std::to_string(m.window) + " to " + std::to_string(m.viewport));
        SetWindowExtEx(canvas.dc, m.window, m.window, nullptr);
        SetViewportExtEx(canvas.dc, m.viewport, m.viewport, nullptr);
        const int logical = PxWidthToDevice(canvas.px, 50);
        EXPECT_GT(logical, 0);
        EXPECT_NEAR(logical, pixels * m.window / m.viewport, 1.0);
    }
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

// A filled square of the fill colour with an outline of the line colour, its corner at (x, y).
void Square(PixWindowRec* px, int x, int y, rgb line, rgb fill)
{
    ScrnSetPx3(px, 1, line, fill);
    ScrnResetPolygon();
    ScrnAddPolygonXY(x, y);
    ScrnAddPolygonXY(x + 6, y);
    ScrnAddPolygonXY(x + 6, y + 6);
    ScrnAddPolygonXY(x, y + 6);
    ScrnPolygon(px);
}

uint32_t RgbBytes(rgb c)
{
    return uint32_t(GetRgbRed(c)) << 16 | GetRgbGreen(c) << 8 | GetRgbBlue(c);
}

// Drawings alternate a few colours object by object: the pens and brushes of earlier colours are
// kept and come back, and every shape still gets its own colours.
TEST_F(PixWindowTest, AlternatingColoursReuseKeptPensAndBrushes)
{
    MemCanvas canvas(96, 16);
    PixWindowRec* px = canvas.px;
    const rgb lines[] = {MakeRgb(90, 60, 30), MakeRgb(0, 0, 200), MakeRgb(0, 150, 0)};
    const rgb fills[] = {MakeRgb(222, 196, 150), MakeRgb(255, 255, 0), MakeRgb(0, 200, 200)};
    HPEN pens[3] = {};
    HBRUSH brushes[3] = {};
    for (int i = 0; i < 12; ++i) {
        int k = (i * 2) % 3;  // 0 2 1 0 2 1 ...
        Square(canvas.px, i * 8, 2, lines[k], fills[k]);
        EXPECT_EQ(canvas.At(i * 8, 5), RgbBytes(lines[k])) << i;
        EXPECT_EQ(canvas.At(i * 8 + 3, 5), RgbBytes(fills[k])) << i;
        if (i < 3) {
            pens[k] = px->pen;
            brushes[k] = px->fillBrush;
        } else {
            EXPECT_EQ(px->pen, pens[k]) << i;
            EXPECT_EQ(px->fillBrush, brushes[k]) << i;
        }
        // A line of the foreground colour in between, as the boxes of a drawing have.
        ScrnSetPx2(px, 1, MakeRgbKind(RgbKindForeground));
        ScrnVector(px, i * 8, 12, i * 8 + 6, 12);
        EXPECT_EQ(canvas.At(i * 8 + 2, 12), kBlack) << i;
    }
    ZrClearPixWindow(px);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(GetObjectType(pens[k]), 0u) << k;  // released with the pixel window
        EXPECT_EQ(GetObjectType(brushes[k]), 0u) << k;
    }
}

// More colours than kept places: the oldest pen and brush are deleted, none of them while
// selected, and a colour drawn again after its pen went is right.
TEST_F(PixWindowTest, KeptPensAndBrushesAreBounded)
{
    MemCanvas canvas(160, 12);
    PixWindowRec* px = canvas.px;
    const int n = kPxKeptPens + kPxKeptBrushes + 4;
    std::vector<HPEN> pens;
    std::vector<HBRUSH> brushes;
    for (int i = 0; i < n; ++i) {
        rgb colour = MakeRgb(10 * i, 255 - 10 * i, 100);
        Square(px, i * 7, 2, colour, MakeRgb(255 - 10 * i, 20, 10 * i));
        EXPECT_EQ(canvas.At(i * 7, 4), RgbBytes(colour)) << i;
        pens.push_back(px->pen);
        brushes.push_back(px->fillBrush);
    }
    int livePens = 0, liveBrushes = 0;
    for (int i = 0; i < n; ++i) {
        livePens += GetObjectType(pens[i]) == OBJ_PEN;
        liveBrushes += GetObjectType(brushes[i]) == OBJ_BRUSH;
    }
    EXPECT_EQ(livePens, kPxKeptPens + 1);  // the kept ones and the current one
    EXPECT_EQ(liveBrushes, kPxKeptBrushes + 1);
    EXPECT_EQ(GetObjectType(pens[0]), 0u);
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), px->pen);
    Square(px, 0, 2, MakeRgb(0, 255, 100), MakeRgb(255, 20, 0));
    EXPECT_EQ(canvas.At(0, 4), 0x00FF64u);
    EXPECT_EQ(canvas.At(3, 5), 0xFF1400u);
}

// Each pixel window keeps its own pens: one colour drawn into two DCs in turn is right in both,
// and the inverting draw mode still applies with a pen that came back.
TEST_F(PixWindowTest, KeptPensFollowTheirOwnDcAndTheDrawMode)
{
    MemCanvas a(16, 16), b(16, 16);
    const rgb red = MakeRgb(255, 0, 0), blue = MakeRgb(0, 0, 255);
    ScrnSetPx2(a.px, 1, red);
    ScrnVector(a.px, 0, 2, 15, 2);
    ScrnSetPx2(a.px, 1, blue);
    ScrnVector(a.px, 0, 4, 15, 4);
    ScrnSetPx2(b.px, 1, red);
    ScrnVector(b.px, 0, 2, 15, 2);
    ScrnSetPx2(a.px, 1, red);
    ScrnVector(a.px, 0, 6, 15, 6);
    EXPECT_EQ(a.At(5, 2), 0xFF0000u);
    EXPECT_EQ(a.At(5, 4), 0x0000FFu);
    EXPECT_EQ(a.At(5, 6), 0xFF0000u);
    EXPECT_EQ(b.At(5, 2), 0xFF0000u);
    EXPECT_EQ(b.At(5, 4), kWhite);
    EXPECT_NE(a.px->pen, b.px->pen);
    EXPECT_EQ(GetCurrentObject(b.dc, OBJ_PEN), b.px->pen);
    // Blue again, now inverting over the blue line: not-xor of equal colours gives white.
    ScrnSetPx2(a.px, 1, blue);
    ScrnSetDrawMode(a.px, 0);
    ScrnVector(a.px, 0, 4, 15, 4);
    EXPECT_EQ(a.At(5, 4), kWhite);
    ScrnSetDrawMode(a.px, 2);
    ScrnVector(a.px, 0, 4, 15, 4);
    EXPECT_EQ(a.At(5, 4), 0x0000FFu);
}

// A pen or brush that another hand changed in the DC (a selection, a restored DC state) is
// selected again: the next shape of the same colours draws with them, not with what the DC has.
TEST_F(PixWindowTest, PenAndBrushChangedBehindThePixelWindowAreSelectedAgain)
{
    MemCanvas canvas(40, 12);
    PixWindowRec* px = canvas.px;
    const rgb red = MakeRgb(255, 0, 0), yellow = MakeRgb(255, 255, 0);
    Square(px, 0, 2, red, yellow);
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
    Square(px, 8, 2, red, yellow);
    int state = SaveDC(canvas.dc);
    Square(px, 16, 2, MakeRgb(0, 0, 255), MakeRgb(0, 200, 0));
    RestoreDC(canvas.dc, state);  // back to the red pen and yellow brush
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    Square(px, 24, 2, red, yellow);
    for (int x : {0, 8, 24}) {
        EXPECT_EQ(canvas.At(x, 4), 0xFF0000u) << x;
        EXPECT_EQ(canvas.At(x + 3, 5), 0xFFFF00u) << x;
    }
    EXPECT_EQ(canvas.At(16, 4), 0x0000FFu);
    EXPECT_EQ(canvas.At(19, 5), 0x00C800u);
}

// While held, a pixel window takes the pen and brush it selected last as still in place: the
// primitives that select something for a moment put it back. Shapes in alternating colours with
// circles (the null brush for a moment) and texts between them come out held exactly as unheld;
// after the release a pen and brush changed behind it are noticed again.
TEST_F(PixWindowTest, HeldStateDrawsAsUnheldAndIsForgottenOnRelease)
{
    const rgb red = MakeRgb(255, 0, 0), yellow = MakeRgb(255, 255, 0);
    const rgb blue = MakeRgb(0, 0, 255), green = MakeRgb(0, 200, 0);
    auto draw = [&](PixWindowRec* px) {
        for (int i = 0; i < 3; ++i) {
            Square(px, 2 + 16 * i, 2, i % 2 ? blue : red, yellow);
            ScrnSetPx3(px, 1, green, MakeRgbKind(RgbKindNone));
            ScrnCircle(px, 8 + 16 * i, 20, 4);
            ScrnSetOutlineOnly(1);
            ScrnCircle(px, 8 + 16 * i, 30, 3);
            ScrnSetOutlineOnly(0);
            ScrnSetPx2(px, 1, i % 2 ? red : blue);
            ScrnVector(px, 16 * i, 38, 16 * i + 12, 38);
            ScrnText(px, 16 * i, 50, 9, MakeFont(1, 0, 0), "Ab", 0);
        }
    };
    MemCanvas unheld(48, 56), held(48, 56);
    draw(unheld.px);
    ZrHoldPxState(held.px);
    draw(held.px);
    ZrReleasePxState(held.px);
    EXPECT_EQ(held.Snapshot(), unheld.Snapshot());
    EXPECT_EQ(held.At(2 + 16, 4), 0x0000FFu);  // the second square's blue outline
    SelectObject(held.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(held.dc, GetStockObject(WHITE_PEN));
    Square(held.px, 2, 2, red, yellow);
    EXPECT_EQ(held.At(2, 4), 0xFF0000u);
    EXPECT_EQ(held.At(5, 5), 0xFFFF00u);
}

// A held window pixel window that gives its DC back and gets one again (often under the same
// handle) takes nothing of the old DC's mix or fill mode as known: the inverting line and the
// winding fill are set on the new DC.
TEST_F(PixWindowTest, HeldModesAreSetAgainOnADcGotAgain)
{
    HWND window = MakeWindow();
    PixWindowRec* px = PixWindow(nullptr, ToWidget(window));
    ASSERT_NE(px, nullptr);
    ZrHoldPxState(px);
    ScrnSetPx3(px, 1, MakeRgb(0, 0, 255), MakeRgb(255, 255, 0));
    ScrnSetDrawMode(px, 0);
    for (int round = 0; round < 2; ++round) {
        ZrAcquirePxDC(px);
        ASSERT_NE(px->dc, nullptr);
        // What a DC got anew has, whatever the last one had.
        SetROP2(px->dc, R2_COPYPEN);
        SetPolyFillMode(px->dc, WINDING);
        DoPxLineType(px);
        DoPxFillColor(px);
        EXPECT_EQ(GetROP2(px->dc), R2_NOTXORPEN) << round;
        EXPECT_EQ(GetPolyFillMode(px->dc), ALTERNATE) << round;
        DoPxLineType(px);  // known now: nothing to set, nothing changed
        EXPECT_EQ(GetROP2(px->dc), R2_NOTXORPEN) << round;
        ZrReleasePxDC(px);
        EXPECT_EQ(px->dc, nullptr);
    }
    ZrReleasePxState(px);
    ZrClearPixWindow(px);
    DestroyWindow(window);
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
    // The colours drawn before the switch do not come back while it is set.
    {
        MemCanvas canvas(24, 12);
        canvas.Fill(0x00FF00);
        const rgb red = MakeRgb(255, 0, 0), yellow = MakeRgb(255, 255, 0);
        Square(canvas.px, 0, 2, red, yellow);
        SetBlackAndWhitePrint(1);
        Square(canvas.px, 8, 2, red, yellow);
        SetBlackAndWhitePrint(0);
        Square(canvas.px, 16, 2, red, yellow);
        EXPECT_EQ(canvas.At(0, 4), 0xFF0000u);
        EXPECT_EQ(canvas.At(3, 5), 0xFFFF00u);
        EXPECT_EQ(canvas.At(8, 4), kBlack);
        EXPECT_EQ(canvas.At(11, 5), kWhite);
        EXPECT_EQ(canvas.At(16, 4), 0xFF0000u);
        EXPECT_EQ(canvas.At(19, 5), 0xFFFF00u);
    }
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
