// Picture views (sizes from the picture, names, painting the stretched picture by update
// rectangles, colour-keyed views) and render canvases (stored images, callbacks, clean-up).
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/capture.h"
#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/picview.h"
#include "kernel/arch/win32/sysdep/widget/render.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

// A 24-bit DIB of width x height, each pixel its colour from the table (top-down rows).
DibHandle MakeDib(int width, int height, const std::vector<COLORREF>& pixels)
{
    int rowSize = (24 * width + 31) / 32 * 4;
    HGLOBAL block = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + size_t(rowSize) * height);
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    h->biSize = sizeof *h;
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = 24;
    uint8_t* rows = reinterpret_cast<uint8_t*>(h + 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = pixels[size_t(y * width + x)];
            uint8_t* q = rows + size_t(height - 1 - y) * rowSize + size_t(x) * 3;
            q[0] = GetBValue(c), q[1] = GetGValue(c), q[2] = GetRValue(c);
        }
    GlobalUnlock(block);
    return reinterpret_cast<DibHandle>(block);
}

// What the window shows at a client point, as COLORREF.
COLORREF Shown(HWND window, int x, int y)
{
    PixWindowRec* px = NewPixWindow(nullptr, ToWidget(window), nullptr, nullptr, 0);
    DibHandle dib = ZrCaptureWindowDIB(px, nullptr);
    ZrClearPixWindow(px);
    if (!dib) return CLR_INVALID;
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(reinterpret_cast<HGLOBAL>(dib)));
    int bytes = h->biBitCount / 8, rowSize = (h->biBitCount * h->biWidth + 31) / 32 * 4;
    const uint8_t* q = ZrDIBBits(h) + size_t(h->biHeight - 1 - y) * rowSize + size_t(x) * bytes;
    COLORREF c = RGB(q[2], q[1], q[0]);
    GlobalUnlock(reinterpret_cast<HGLOBAL>(dib));
    ZrFreeDIB(dib);
    return c;
}

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// An 8 x 8 picture of four single-coloured quadrants: stretched with halftoning, the middle of
// each quadrant keeps its colour.
DibHandle Quadrants(COLORREF a, COLORREF b, COLORREF c, COLORREF d)
{
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pixels.push_back(y < 4 ? (x < 4 ? a : b) : (x < 4 ? c : d));
    return MakeDib(8, 8, pixels);
}

DibHandle gPicture;
int gPaints;
std::vector<std::string> gCalls;

void PaintView(ZrWidget view, RectValue rect, int)
{
    ++gPaints;
    ZrPaintPictureView(view, gPicture, &rect);
}

void RenderPaint(ZrWidget, RectValue r)
{
    gCalls.push_back("paint " + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
                     std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)));
}
void RenderSize(ZrWidget, int w, int h)
{
    gCalls.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
}
void RenderMenu(ZrWidget, int x, int y)
{
    gCalls.push_back("menu " + std::to_string(x) + "," + std::to_string(y));
}
void RenderMove(ZrWidget, int x, int y, int left, int right)
{
    gCalls.push_back("move " + std::to_string(x) + "," + std::to_string(y) + " " +
                     std::to_string(left) + std::to_string(right));
}

class PictureViewTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        gPaints = 0;
        gCalls.clear();
        ZrInitWidgetTree();
        ZrInitWidgetRegistry();
        ZrInitPxPool();
        ZrInitCanvas();
        SetWindowPos(top_, HWND_TOPMOST, 0, 0, 400, 300, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // Painting waits for the main window and the main loop.
        ZrSetMainWindow(W(top_));
        ZrSetMainLoopRunning(1);
    }
    void TearDown() override
    {
        ZrSetMainLoopRunning(0);
        ZrSetMainWindow(nullptr);
        for (HWND w : children_) DestroyWindow(w);
        ZrFreeRenderWindows();
        ZrFreePictureViews();
        ZrExitCanvas();
        ZrExitPxPool();
        ZrFreeWidgetRegistry();
        ZrExitWidgetTree();
        ZrFreeEventHandlers();
        if (gPicture) ZrFreeDIB(gPicture);
        gPicture = nullptr;
        SysdepTest::TearDown();
    }
    HWND View(int x, int y, int w, int h, DibHandle picture, int clientEdge = 0)
    {
        HWND view = ToHwnd(ZrCreatePictureView(W(top_), x, y, w, h, picture, "pic", 0, clientEdge,
                                               &PaintView, nullptr, nullptr, nullptr, nullptr));
        if (view) children_.push_back(view);
        return view;
    }
    RECT Placed(HWND child)
    {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, top_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    std::vector<HWND> children_;
};

}  // namespace

TEST_F(PictureViewTest, SizeComesFromThePictureWhenNotGiven)
{
    DibHandle picture = MakeDib(100, 50, std::vector<COLORREF>(5000, RGB(1, 2, 3)));
    const struct {
        int x, y, width, height, clientEdge;
        RECT want;
    } cases[] = {
        {10, 10, 0, 0, 1, {10, 10, 116, 66}},  // 106 x 56
        {10, 10, 0, 0, 0, {10, 10, 112, 62}},  // 102 x 52
        {10, 10, 0, 40, 1, {10, 10, 116, 56}},
        {50, 60, -30, -20, 0, {20, 40, 50, 60}},
    };
    for (const auto& c : cases) {
        HWND view = View(c.x, c.y, c.width, c.height, picture, c.clientEdge);
        ASSERT_NE(view, nullptr);
        RECT r = Placed(view);
        EXPECT_EQ(r.left, c.want.left);
        EXPECT_EQ(r.top, c.want.top);
        EXPECT_EQ(r.right, c.want.right);
        EXPECT_EQ(r.bottom, c.want.bottom);
    }
    ZrFreeDIB(picture);
}

TEST_F(PictureViewTest, NamesAreReplacedOnlyWhenTheyDifferOrWhenForced)
{
    HWND view = View(0, 0, 20, 20, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(ZrGetPictureViewName(W(view)), "pic");
    EXPECT_EQ(ZrSetPictureViewName(W(view), "pic"), 0);
    EXPECT_EQ(ZrSetPictureViewName(W(view), "#12"), 1);
    EXPECT_STREQ(ZrGetPictureViewName(W(view)), "#12");
    EXPECT_EQ(ZrReplacePictureViewName(W(view), "#12", 1), 1);
    EXPECT_EQ(ZrReplacePictureViewName(W(view), "#12", 0), 0);

    HWND other = Child(top_, 0, 0, 10, 10);
    EXPECT_EQ(ZrGetPictureViewName(W(other)), nullptr);
    EXPECT_EQ(ZrSetPictureViewName(W(other), "x"), 0);
    ZrSetPictureViewTransparent(W(other), 1);
    EXPECT_EQ(ZrGetPictureViewName(W(other)), nullptr);
    DestroyWindow(other);
}

TEST_F(PictureViewTest, PaintsTheStretchedPictureOnceByUpdateRectangles)
{
    const COLORREF a = RGB(200, 0, 0), b = RGB(0, 160, 0), c = RGB(0, 0, 220), d = RGB(240, 200, 0);
    gPicture = Quadrants(a, b, c, d);
    HWND view = View(0, 0, 80, 40, nullptr);
    ASSERT_NE(view, nullptr);
    UpdateWindow(view);
    ASSERT_GE(gPaints, 1);
    // The picture fills the client area: one quadrant per pixel.
    EXPECT_EQ(Shown(view, 15, 8), a);
    EXPECT_EQ(Shown(view, 65, 8), b);
    EXPECT_EQ(Shown(view, 15, 32), c);
    EXPECT_EQ(Shown(view, 65, 32), d);

    // Nothing is left to paint: a view that marked itself again would repaint for ever.
    RECT left;
    EXPECT_FALSE(GetUpdateRect(view, &left, FALSE));
    int paints = gPaints;
    MSG msg;
    for (int i = 0; i < 20; ++i) {
        for (int k = 0; k < 50 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++k)
            DispatchMessageA(&msg);
        Sleep(5);
    }
    EXPECT_EQ(gPaints, paints);

    // Only the update rectangle is drawn, from the matching part of the picture.
    ZrFreeDIB(gPicture);
    gPicture = Quadrants(d, c, b, a);
    RECT right = {40, 0, 80, 40};
    InvalidateRect(view, &right, FALSE);
    UpdateWindow(view);
    EXPECT_EQ(Shown(view, 15, 8), a) << "left half kept";
    EXPECT_EQ(Shown(view, 15, 32), c);
    EXPECT_EQ(Shown(view, 65, 8), c) << "right half from the new picture's right column";
    EXPECT_EQ(Shown(view, 65, 32), a);
}

TEST_F(PictureViewTest, TransparentViewLeavesTheTopLeftColourOut)
{
    const COLORREF key = RGB(255, 0, 255), ink = RGB(0, 90, 180);
    gPicture = Quadrants(key, ink, key, ink);
    HWND view = View(0, 0, 80, 40, nullptr);
    ASSERT_NE(view, nullptr);
    ZrSetPictureViewTransparent(W(view), 1);
    UpdateWindow(view);
    EXPECT_EQ(Shown(view, 15, 8), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Shown(view, 65, 32), ink);
    ZrSetPictureViewTransparent(W(view), 0);
    UpdateWindow(view);
    EXPECT_EQ(Shown(view, 15, 8), key);
}

TEST_F(PictureViewTest, RenderCanvasShowsItsImageAndCallsItsCreator)
{
    HWND render = ToHwnd(
        ZrCreateRenderWindow(W(top_), 10, 10, 60, 40, 0, &RenderPaint, &RenderSize, &RenderMenu));
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(ClassOf(render), "zr-render");
    EXPECT_EQ(ZrGetWidgetKind(W(render)), ZR_WK_CANVAS);
    EXPECT_EQ(ZrIsCanvasWidget(W(render)), 1);
    RECT client;
    GetClientRect(render, &client);

    // Without an image the callback runs only inside the main loop.
    ZrSetMainLoopRunning(0);
    EXPECT_EQ(ZrRenderRepaintEvent(W(render), 0, 0, 5, 5), 0);
    ZrSetMainLoopRunning(1);
    EXPECT_EQ(ZrRenderRepaintEvent(W(render), 1, 2, 3, 4), 1);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0], "paint 1,2 3x4");

    PixWindowRec* px = NewPixWindow(nullptr, W(render), nullptr, nullptr, 0);
    ZrMemBmpRec* image = ZrMemBmp(px, client.right, client.bottom);
    ZrClearPixWindow(px);
    ASSERT_NE(image, nullptr);
    RECT all = {0, 0, client.right, client.bottom};
    HBRUSH brush = CreateSolidBrush(RGB(10, 120, 230));
    FillRect(image->dc, &all, brush);
    DeleteObject(brush);
    ZrStoreRenderImage(W(render), image);
    EXPECT_EQ(ZrRenderRepaintEvent(W(render), 0, 0, client.right, client.bottom), 1);
    EXPECT_EQ(Shown(render, client.right / 2, client.bottom / 2), RGB(10, 120, 230));
    // A new image takes the old one's place (which is freed).
    ZrStoreRenderImage(W(render), ZrMemBmp(nullptr, 4, 4));

    gCalls.clear();
    SendMessageA(render, WM_SIZE, SIZE_MAXHIDE, MAKELPARAM(30, 20));
    SendMessageA(render, WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 20));
    SendMessageA(render, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(7, 9));
    ZrRegisterRenderMouseMove(W(render), &RenderMove);
    SendMessageA(render, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(7, 9));
    POINT at = {5, 6};
    ClientToScreen(render, &at);
    SendMessageA(render, WM_CONTEXTMENU, WPARAM(render), MAKELPARAM(at.x, at.y));
    std::vector<std::string> want = {"size 30x20", "move 7,9 10", "menu 5,6"};
    EXPECT_EQ(gCalls, want);

    // Gone with the window: the canvas-like set, the callbacks and the image.
    DestroyWindow(render);
    EXPECT_EQ(ZrIsCanvasWidget(W(render)), 0);
    EXPECT_EQ(ZrRenderRepaintEvent(W(render), 0, 0, 5, 5), 0);
}

TEST_F(PictureViewTest, RenderCanvasWithoutImageOrCallbackPaintsNothing)
{
    HWND render = ToHwnd(ZrCreateRenderWindow(W(top_), 0, 0, 20, 20, 1, nullptr, nullptr, nullptr));
    ASSERT_NE(render, nullptr);
    children_.push_back(render);
    EXPECT_EQ(GetWindowLongA(render, GWL_STYLE) & WS_BORDER, WS_BORDER);
    EXPECT_EQ(ZrRenderRepaintEvent(W(render), 0, 0, 20, 20), 0);
    EXPECT_EQ(ZrRenderRepaintEvent(nullptr, 0, 0, 20, 20), 0);
    EXPECT_TRUE(Reported("(sysdep) nil ptr in ZrRenderRepaintEvent"));
}
