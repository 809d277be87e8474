// Canvases and controls (follow-the-parent layout, painting by update rectangles, input routing,
// scroll bars), containers sizing to their children, and dividers.
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/draw/win32draw.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/divider.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/timer.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

struct Repaint {
    int x, y, width, height, last;
};

// The callbacks are plain functions without a context argument, so they record into these globals.
// SetUp empties the three vectors, as they outlive each test.
std::vector<Repaint> gRepaints;
std::vector<ZrEvent> gEvents;
std::vector<std::string> gCalls;
HWND gPaintTarget;

void OnRepaint(ZrWidget, RectValue r, int last)
{
    gRepaints.push_back({int(r.x), int(r.y), int(r.width), int(r.height), last});
}
// Copies the event, so the tests can look at it after the handler has returned.
void OnEvent(ZrEvent* e) { gEvents.push_back(*e); }
void OnContextMenu(ZrWidget, int x, int y)
{
    gCalls.push_back("menu " + std::to_string(x) + "," + std::to_string(y));
}
void OnBeforeErase(ZrWidget) { gCalls.push_back("before"); }
void OnAfterErase(ZrWidget) { gCalls.push_back("after"); }
void OnSize(ZrWidget, int w, int h)
{
    gCalls.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
}

// Runs inside the main loop: three separate areas need repainting at once.
void PaintThreeAreas()
{
    // The areas do not touch, so the update region keeps them as three rectangles instead of
    // merging them into one.
    RECT areas[] = {{0, 0, 10, 10}, {20, 20, 30, 30}, {40, 40, 50, 50}};
    for (const RECT& r : areas) InvalidateRect(gPaintTarget, &r, FALSE);
    // Paints at once, inside this call. The quit message comes after it and lets ZrNotifyMainLoop
    // return to the test.
    UpdateWindow(gPaintTarget);
    PostQuitMessage(0);
}

// Sets up the widget tables one by one without a main window. A test that needs one calls
// MakeMain, and that choice also decides in TearDown who frees the tables.
class CanvasTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        gRepaints.clear();
        gEvents.clear();
        gCalls.clear();
        ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)),
                             SW_SHOWNORMAL);
        ZrInitWidgetTree();
        ZrInitWidgetRegistry();
        ZrInitPxPool();
        ZrInitPopupTables();
        ZrInitContainers();
        ZrInitCanvas();
        ZrInitDividers();
        ZrCreateSysFonts();
    }
    void TearDown() override
    {
        // Popups go first, newest to oldest, while the tables and the main window still exist.
        for (auto it = popups_.rbegin(); it != popups_.rend(); ++it) DestroyWindow(ToHwnd(*it));
        if (main_) {
            // The main window's end frees the platform tables and posts the quit message.
            DestroyWindow(main_);
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) { }
        } else {
            // Without a main window nothing else frees the tables, so they are released here in
            // the reverse order of SetUp, except the fonts, which were made last and also go last.
            ZrFreeDividers();
            ZrExitCanvas();
            ZrExitContainers();
            ZrFreePopupTables();
            ZrExitPxPool();
            ZrFreeWidgetRegistry();
            ZrExitWidgetTree();
            ZrDeleteSysFonts();
        }
        ZrFreeEventHandlers();
        SysdepTest::TearDown();
    }

    void MakeMain() { main_ = ToHwnd(ZrCreateWindow(nullptr, 300, 200, "Dravik Design", nullptr)); }

    // Creates a popup owned by the fixture's top window and notes it for TearDown. Tests that look
    // at painting or screen state show it themselves with ZrPopupShow.
    ZrWidget Popup(int width = 420, int height = 340)
    {
        ZrWidget p = ZrCreatePopup(W(top_), width, height, "popup", 2, 0, 0, 0, 0, 1, 0, 0, 0,
                                   nullptr, nullptr, nullptr, nullptr, nullptr);
        popups_.push_back(p);
        return p;
    }
    // A width or height of 0 makes the canvas reach the parent's right or bottom edge and follow
    // it; any other value stays fixed when the parent is sized.
    ZrWidget Canvas(ZrWidget parent, int x, int y, int w, int h, int vScroll = 0)
    {
        return ZrCreateCanvas(parent, x, y, w, h, "ignored", 0, 0, &OnRepaint, &OnSize, nullptr,
                              &OnContextMenu, 0, vScroll);
    }
    // Sets the outer size and keeps the position. The size messages are handled before
    // SetWindowPos returns, so followers can be measured straight afterwards.
    static void Resize(ZrWidget w, int width, int height)
    {
        SetWindowPos(ToHwnd(w), nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Gives the outer size, borders included, whereas Client gives the inner area, whose left and
    // top are 0 so that right and bottom serve as width and height.
    static SIZE Size(ZrWidget w)
    {
        RECT r = {};
        GetWindowRect(ToHwnd(w), &r);
        return SIZE {r.right - r.left, r.bottom - r.top};
    }
    static RECT Client(ZrWidget w)
    {
        RECT r = {};
        GetClientRect(ToHwnd(w), &r);
        return r;
    }
    // Calls the window procedure directly, past the queue. Nothing translates keys on this path,
    // so a WM_KEYDOWN brings no WM_CHAR and tests send each one they want.
    static LRESULT Send(ZrWidget w, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageA(ToHwnd(w), msg, wParam, lParam);
    }

    HWND main_ = nullptr;
    std::vector<ZrWidget> popups_;
};

}  // namespace

TEST_F(CanvasTest, CanvasOfSizeZeroReachesTheParentsEdgesAndFollowsThem)
{
    ZrWidget popup = Popup();
    ZrWidget canvas = Canvas(popup, 10, 20, 0, 0);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(ZrIsCanvas(canvas), 1);
    EXPECT_EQ(ZrIsCanvasWidget(canvas), 1);
    RECT c = Client(popup);
    EXPECT_EQ(Size(canvas).cx, c.right - 10);
    EXPECT_EQ(Size(canvas).cy, c.bottom - 20);

    Resize(popup, 500, 400);
    c = Client(popup);
    EXPECT_EQ(Size(canvas).cx, c.right - 10);
    EXPECT_EQ(Size(canvas).cy, c.bottom - 20);

    // A parent smaller than the child's offset leaves it at 0, never negative.
    ZrWidget distant = Canvas(popup, 300, 250, 0, 0);
    Resize(popup, 200, 150);
    c = Client(popup);
    // Makes sure the popup really became smaller than the offsets 300 and 250. Otherwise the zero
    // sizes checked next would prove nothing about clamping.
    ASSERT_LT(c.right, 300);
    ASSERT_LT(c.bottom, 250);
    EXPECT_EQ(Size(distant).cx, 0);
    EXPECT_EQ(Size(distant).cy, 0);
    EXPECT_EQ(Size(canvas).cx, c.right - 10);
}

TEST_F(CanvasTest, DestroyingOneCanvasLeavesItsSiblingsFollowing)
{
    ZrWidget popup = Popup();
    ZrWidget first = Canvas(popup, 10, 20, 0, 0);
    // One 0 each: this canvas follows only the width and keeps its height of 50, while the control
    // below follows only the height and keeps its width of 100.
    ZrWidget second = Canvas(popup, 30, 100, 0, 50);
    ZrWidget control = ZrCreateControl(popup, 50, 200, 100, 0, nullptr, 0, 1, nullptr, nullptr);
    ASSERT_TRUE(first && second && control);
    EXPECT_EQ(ZrIsControl(control), 1);
    // The follower created first is removed, so the others must stay linked to the parent without
    // it. Its old value is used afterwards only to ask whether it is still known.
    DestroyWindow(ToHwnd(first));
    EXPECT_EQ(ZrIsCanvasWidget(first), 0);

    Resize(popup, 520, 390);
    RECT c = Client(popup);
    EXPECT_EQ(Size(second).cx, c.right - 30);
    EXPECT_EQ(Size(second).cy, 50) << "only the width follows";
    EXPECT_EQ(Size(control).cx, 100) << "only the height follows";
    EXPECT_EQ(Size(control).cy, c.bottom - 200);
}

TEST_F(CanvasTest, ContainersMakeTheirFollowersFollowAndSizeToTheirChildren)
{
    MakeMain();
    ZrWidget popup = Popup();
    ZrWidget box = ZrCreateContainerWidget(popup, nullptr, 5, 5, 200, 150, ZR_WK_INNER, nullptr);
    ZrWidget canvas = Canvas(box, 20, 30, 0, 50);
    ASSERT_TRUE(box && canvas);
    Resize(box, 150, 150);
    EXPECT_EQ(Size(canvas).cx, Client(box).right - 20);

    // Children reaching (120, 80): margin 5 and two border widths across, one border height down.
    Resize(canvas, 100, 50);
    ZrAutoSizeContainerDefault(box);
    EXPECT_EQ(Size(box).cx, 125 + 2 * GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(Size(box).cy, 85 + GetSystemMetrics(SM_CYBORDER));
    // Setting the canvas to 100 by hand did not end its following: once the container takes its
    // new size, the canvas is again the client width less its offset of 20.
    EXPECT_EQ(Size(canvas).cx, Client(box).right - 20) << "the canvas follows the sized container";
}

TEST_F(CanvasTest, TitledContainerIsAtLeastAsWideAsItsTitle)
{
    ZrWidget popup = Popup();
    const std::string title = "A title much wider than the one child";
    ZrWidget box =
        ZrCreateContainerWidget(popup, title.c_str(), 5, 20, 300, 100, ZR_WK_INNER, nullptr);
    // A plain system control is unknown to the widget tables until ZrPutChild enters it. It
    // reaches (22, 12), so with the margin of 5 the width would be only about 27 and the title
    // decides instead.
    CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 2, 2, 20, 10, ToHwnd(box), nullptr,
                    GetModuleHandleA(nullptr), nullptr);
    ZrPutChild(box, W(GetWindow(ToHwnd(box), GW_CHILD)), "Message", ZR_WK_MESSAGE);
    EXPECT_EQ(ZrAutoSizeContainer(box, 5), 0);
    // The expected width is measured as the title with a space on each side, in system font 1; 20
    // more pixels then give the container's width.
    std::string framed = " " + title + " ";
    HDC dc = GetDC(ToHwnd(box));
    HGDIOBJ old = SelectObject(dc, ZrGetSysFont(1));
    SIZE text = {};
    GetTextExtentPoint32A(dc, framed.c_str(), int(framed.size()), &text);
    SelectObject(dc, old);
    ReleaseDC(ToHwnd(box), dc);
    EXPECT_EQ(Size(box).cx, text.cx + 20);
    EXPECT_EQ(Size(box).cy, 12 + 5 + GetSystemMetrics(SM_CYBORDER));
    EXPECT_TRUE(Reports().empty());

    // The title stands 6 pixels above the container: hiding it repaints that strip of the parent.
    ZrPopupShow(popup);
    UpdateWindow(ToHwnd(popup));
    // Drops whatever is still waiting to be painted, so the update region read below comes only
    // from hiding the container.
    ValidateRect(ToHwnd(popup), nullptr);
    ShowWindow(ToHwnd(box), SW_HIDE);
    // GetUpdateRgn fills a region that already exists, hence the empty one made first.
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(ToHwnd(popup), update, FALSE);
    // With the container at y 20 the strip begins at 14. The point (17, 15) lies inside it, and
    // (17, 12) lies above it and must stay untouched.
    EXPECT_TRUE(PtInRegion(update, 5 + 10 + 2, 20 - 6 + 1));
    EXPECT_FALSE(PtInRegion(update, 5 + 10 + 2, 20 - 8));
    DeleteObject(update);
}

TEST_F(CanvasTest, ContainerPaintCallbackGetsTheClientArea)
{
    MakeMain();
    ZrWidget popup = Popup();
    ZrWidget box = ZrCreateContainerWidget(popup, nullptr, 5, 5, 80, 60, ZR_WK_INNER,
                                           [](ZrWidget, RectValue r) { OnRepaint(nullptr, r, 1); });
    ZrPopupShow(popup);
    // Showing the popup may already have painted the container, so the record is emptied and the
    // forced redraw below must account for the single entry.
    gRepaints.clear();
    RedrawWindow(ToHwnd(box), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(gRepaints.size(), 1u);
    EXPECT_EQ(gRepaints[0].x, 0);
    EXPECT_EQ(gRepaints[0].y, 0);
    EXPECT_EQ(gRepaints[0].width, Client(box).right);
    EXPECT_EQ(gRepaints[0].height, Client(box).bottom);
}

TEST_F(CanvasTest, ContainerFaultsAreReportedAndTooLongTitlesCut)
{
    ZrWidget popup = Popup();
    EXPECT_EQ(ZrCreateContainerWidget(nullptr, nullptr, 0, 0, 10, 10, ZR_WK_INNER, nullptr),
              nullptr);
    EXPECT_EQ(ZrAutoSizeContainer(nullptr, 5), 0);
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_NE(Reports()[0].find("(sysdep) nil ptr in ZrCreateContainerWidget"), std::string::npos);
    EXPECT_NE(Reports()[0].find("kernel/arch/win32/sysdep/contain\""), std::string::npos)
        << Reports()[0];
    EXPECT_NE(Reports()[1].find("(sysdep) nil ptr in ZrAutoSizeContainer"), std::string::npos);

    // Emptied so that the count below covers only the long title: creating and sizing the
    // container together give one report.
    Reports().clear();
    const std::string title(250, 'W');
    ZrWidget box =
        ZrCreateContainerWidget(popup, title.c_str(), 5, 20, 30, 30, ZR_WK_INNER, nullptr);
    ZrAutoSizeContainer(box, 5);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("buffer overwrite"), std::string::npos) << Reports()[0];
    EXPECT_NE(Reports()[0].find("kernel/arch/win32/sysdep/contain\", Line: 63"), std::string::npos)
        << Reports()[0];
    EXPECT_GT(Size(box).cx, 30) << "sizing goes on with the cut title";
}

TEST_F(CanvasTest, EachRectangleOfTheUpdateRegionIsOneRepaintEvent)
{
    MakeMain();
    ZrWidget popup = Popup();
    ZrWidget canvas = Canvas(popup, 0, 0, 100, 100);
    ZrPopupShow(popup);
    UpdateWindow(ToHwnd(popup));
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // Outside the main loop nothing is painted.
    EXPECT_EQ(ZrInjectRepaintEvent(canvas, 0, 0, 5, 5, 1), 0);
    gRepaints.clear();

    gPaintTarget = ToHwnd(canvas);
    // The callback runs once the loop has started, because repaint events are refused outside it.
    // ZrNotifyMainLoop returns when the callback's quit message arrives, and the callback is then
    // cleared so that no later loop runs it.
    ZrSetStartupCallback(&PaintThreeAreas);
    ZrNotifyMainLoop(W(main_));
    ZrSetStartupCallback(nullptr);
    FreeTimers();

    ASSERT_EQ(gRepaints.size(), 3u);
    // Edges become sizes, so the area from 20 to 30 is reported as 10 wide and 10 high. Only the
    // final rectangle carries the last flag, which tells the receiver that this paint is complete.
    const Repaint expected[] = {{0, 0, 10, 10, 0}, {20, 20, 10, 10, 0}, {40, 40, 10, 10, 1}};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(gRepaints[i].x, expected[i].x) << i;
        EXPECT_EQ(gRepaints[i].y, expected[i].y) << i;
        EXPECT_EQ(gRepaints[i].width, expected[i].width) << i;
        EXPECT_EQ(gRepaints[i].height, expected[i].height) << i;
        EXPECT_EQ(gRepaints[i].last, expected[i].last) << i;
    }
    EXPECT_EQ(ZrInjectRepaintEvent(nullptr, 0, 0, 1, 1, 1), 0);
    EXPECT_TRUE(Reported("(sysdep) nil ptr in ZrInjectRepaintEvent"));
}

TEST_F(CanvasTest, MouseAndKeysBecomeEventsAndStillMovesAreDropped)
{
    // Needed here because a canvas passes no input on before a main window exists.
    MakeMain();
    ZrWidget popup = Popup();
    ZrWidget canvas = Canvas(popup, 0, 0, 100, 100);
    ZrPopupShow(popup);
    PutEventHandler(canvas, &OnEvent);
    ZrFinishEventEnter(canvas, 0, 0);
    // Whatever entering the canvas recorded is dropped, so that the indices below start with the
    // first move.
    gEvents.clear();

    const LPARAM at = MAKELPARAM(12, 34);
    Send(canvas, WM_MOUSEMOVE, 0, at);
    Send(canvas, WM_MOUSEMOVE, 0, at);
    ASSERT_EQ(gEvents.size(), 1u) << "a still mouse sends one move";
    Send(canvas, WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_EQ(GetCapture(), ToHwnd(canvas));
    EXPECT_EQ(GetFocus(), ToHwnd(canvas));
    // Released while the right button is held: the canvas keeps the mouse.
    Send(canvas, WM_LBUTTONUP, MK_RBUTTON, at);
    EXPECT_EQ(GetCapture(), ToHwnd(canvas));
    // The position is the same as before, yet this move counts: the button events in between end
    // the suppression of still moves. It is the fourth entry in the expected kinds.
    Send(canvas, WM_MOUSEMOVE, 0, at);
    Send(canvas, WM_LBUTTONDOWN, MK_LBUTTON, at);
    // No button is left in the key state, so the canvas now gives up the mouse, unlike at the
    // first release.
    Send(canvas, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(GetCapture(), nullptr);
    // The two keys take different ways: an arrow arrives as a virtual key and is mapped to
    // ZR_KEY_LEFT, while a letter arrives as a character and keeps its code.
    Send(canvas, WM_KEYDOWN, VK_LEFT, 0);
    Send(canvas, WM_CHAR, 'q', 0);

    const int32_t kinds[] = {ZR_EV_MOVE, ZR_EV_DOWN, ZR_EV_UP,  ZR_EV_MOVE,
                             ZR_EV_DOWN, ZR_EV_UP,   ZR_EV_KEY, ZR_EV_KEY};
    ASSERT_EQ(gEvents.size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); i++) {
        EXPECT_EQ(gEvents[i].kind, kinds[i]) << i;
        EXPECT_EQ(gEvents[i].window, canvas) << i;
    }
    EXPECT_EQ(gEvents[1].x, 12);
    EXPECT_EQ(gEvents[1].y, 34);
    EXPECT_EQ(gEvents[6].key, ZR_KEY_LEFT);
    EXPECT_EQ(gEvents[7].key, 'q');

    // A control reports the mouse but not the keyboard.
    ZrWidget control = ZrCreateControl(popup, 0, 120, 50, 50, nullptr, 0, 0, nullptr, nullptr);
    PutEventHandler(control, &OnEvent);
    gEvents.clear();
    Send(control, WM_KEYDOWN, VK_LEFT, 0);
    Send(control, WM_CHAR, 'q', 0);
    Send(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
    ASSERT_EQ(gEvents.size(), 1u);
    EXPECT_EQ(gEvents[0].kind, ZR_EV_DOWN);
    // Unlike a canvas, a control does not capture the mouse on a press. Both key messages before
    // it left no event, so the press is the only entry.
    EXPECT_NE(GetCapture(), ToHwnd(control));
    ReleaseCapture();
}

TEST_F(CanvasTest, ContextMenuOfTheCanvasOnlyAndInClientCoordinates)
{
    MakeMain();
    ZrWidget popup = Popup();
    ZrWidget canvas = Canvas(popup, 15, 25, 100, 100);
    // Windows passes an unhandled WM_CONTEXTMENU from a child up to its parent with the child's
    // handle still in wParam. The canvas must tell such a message from its own and ignore it.
    HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                 ToHwnd(canvas), nullptr, GetModuleHandleA(nullptr), nullptr);
    POINT p = {7, 9};
    // The message carries screen coordinates, so the point is converted first. The callback must
    // get 7,9 back wherever the popup stands.
    ClientToScreen(ToHwnd(canvas), &p);
    Send(canvas, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(child), MAKELPARAM(p.x, p.y));
    EXPECT_TRUE(gCalls.empty());
    Send(canvas, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(ToHwnd(canvas)), MAKELPARAM(p.x, p.y));
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0], "menu 7,9");
}

TEST_F(CanvasTest, BeforeTheMainWindowNothingIsErasedOrForwarded)
{
    ZrWidget popup = Popup();
    ZrWidget canvas = Canvas(popup, 0, 0, 100, 100);
    ZrSetEraseCallbacks(canvas, &OnBeforeErase, &OnAfterErase);
    PutEventHandler(canvas, &OnEvent);
    ZrFinishEventEnter(canvas, 0, 0);
    gEvents.clear();
    gCalls.clear();
    HDC dc = GetDC(ToHwnd(canvas));
    EXPECT_EQ(Send(canvas, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)), 0);
    Send(canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The size message is sent by hand and the window keeps its real size, so the callback can
    // only have got 70 by 80 from the message.
    Send(canvas, WM_SIZE, SIZE_RESTORED, MAKELPARAM(70, 80));
    EXPECT_TRUE(gEvents.empty());
    EXPECT_TRUE(gCalls.empty());

    // The same messages are sent again with a main window present. Erasing now returns nonzero and
    // runs the callbacks around it, and the size and the press get through.
    MakeMain();
    EXPECT_NE(Send(canvas, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)), 0);
    Send(canvas, WM_SIZE, SIZE_RESTORED, MAKELPARAM(70, 80));
    Send(canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ReleaseDC(ToHwnd(canvas), dc);
    // The press gave the mouse to the canvas, so it is released before the next test.
    ReleaseCapture();
    EXPECT_EQ(gCalls, (std::vector<std::string> {"before", "after", "size 70x80"}));
    ASSERT_EQ(gEvents.size(), 1u);
    EXPECT_EQ(gEvents[0].kind, ZR_EV_DOWN);
}

TEST_F(CanvasTest, ScrollBarsSetOnlyWhatTheMaskNames)
{
    ZrWidget popup = Popup();
    ZrWidget canvas = Canvas(popup, 0, 0, 100, 100, 1);
    ZrScrollInfo all = {2 | 4 | 8, 0, 100, 10, 30, 0};
    EXPECT_EQ(ZrScrollBarSet(canvas, 0, &all), 30);
    // Mask 8 names the range only: minimum and maximum become 5 and 60, while the 99 and 40 given
    // for page and position are ignored and 10 and 30 remain.
    ZrScrollInfo range = {8, 5, 60, 99, 40, 0};
    ZrScrollBarSet(canvas, 0, &range);
    // Mask 1 names none of the fields that can be set, so nothing changes and the call just
    // returns the current position, 30.
    ZrScrollInfo nothing = {1, 1, 2, 3, 4, 5};
    EXPECT_EQ(ZrScrollBarSet(canvas, 0, &nothing), 30);

    // Starts with -1 in each value, so a field that the call failed to fill in would show.
    ZrScrollInfo got = {2 | 4 | 8, -1, -1, -1, -1, -1};
    EXPECT_NE(ZrScrollBarGet(canvas, 0, &got), 0);
    EXPECT_EQ(got.minimum, 5);
    EXPECT_EQ(got.maximum, 60);
    EXPECT_EQ(got.page, 10);
    EXPECT_EQ(got.position, 30);
    EXPECT_EQ(ZrScrollMaskToWin(1 | 32), 0u);

    EXPECT_EQ(ZrScrollBarSet(nullptr, 0, &all), 0);
    // A null canvas or a null info gives 0 and one report each, which makes the two reports
    // counted below.
    EXPECT_EQ(ZrScrollBarGet(canvas, 1, nullptr), 0);
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_NE(Reports()[0].find("nil ptr in ZrScrollBarSet"), std::string::npos);
    EXPECT_NE(Reports()[0].find("kernel/arch/win32/sysdep/scrollbar\""), std::string::npos)
        << Reports()[0];
    EXPECT_NE(Reports()[1].find("nil ptr in ZrScrollBarGet"), std::string::npos);
}

TEST_F(CanvasTest, DividerWidensToItsLabelAndRefitsToLongerTexts)
{
    ZrWidget popup = Popup();
    ZrWidget plain = ZrCreateDividerText(popup, 10, 10, 60, nullptr, 0, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Size(plain).cx, 60);
    EXPECT_EQ(Size(plain).cy, 4);
    EXPECT_EQ(ZrGetWidgetKind(plain), ZR_WK_DIVIDER);
    EXPECT_EQ(ZrGetDividerTextSize(plain), 13);

    ZrWidget labelled =
        ZrCreateDividerText(popup, 10, 30, 50, "Dimensions of the room", 1, "#FF0000");
    // Remembered because the width only grows: a longer text widens the divider at once, and a
    // shorter one leaves it as it is.
    const int labelWidth = Size(labelled).cx;
    EXPECT_GT(labelWidth, 50);
    EXPECT_GT(Size(labelled).cy, 4);
    EXPECT_EQ(ZrGetDividerTextColor(labelled), MakeRgb(255, 0, 0));
    EXPECT_EQ(GetFontBold(ZrGetDividerFont(labelled)), 1);

    SetWindowTextA(ToHwnd(labelled), "Dimensions of the room and of the house");
    EXPECT_GT(Size(labelled).cx, labelWidth);
    const int longer = Size(labelled).cx;
    SetWindowTextA(ToHwnd(labelled), "Room");
    EXPECT_EQ(Size(labelled).cx, longer) << "a shorter text leaves the width";

    ZrSetDividerTextColorName(labelled, "red");
    EXPECT_EQ(GetRgbKind(ZrGetDividerTextColor(labelled)), 5);

    // A window that is no divider answers the defaults.
    EXPECT_EQ(ZrGetDividerInfo(popup), nullptr);
    // These defaults differ from a real divider's values: the plain divider above answered 13, the
    // popup answers 11.
    EXPECT_EQ(ZrGetDividerTextSize(popup), 11);
    EXPECT_EQ(ZrGetDividerFont(popup), MakeFont(4, 0, 0));
    DestroyWindow(ToHwnd(labelled));
    EXPECT_EQ(ZrGetDividerInfo(labelled), nullptr);
}

TEST_F(CanvasTest, UnlabelledDividerDrawsAnEtchedLineAtTheTop)
{
    ZrWidget popup = Popup();
    ZrWidget divider = ZrCreateDividerText(popup, 10, 10, 60, "", 0, nullptr);
    ZrPopupShow(popup);
    UpdateWindow(ToHwnd(popup));
    RedrawWindow(ToHwnd(divider), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(ToHwnd(divider));
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Samples the left end, the middle and the last column of the 60 pixel width, so the line has
    // to run the whole way: face colour in row 0, shadow in row 1, highlight in row 2.
    for (int x : {0, 30, 59}) {
        EXPECT_EQ(GetPixel(dc, x, 1), shadow) << x;
        EXPECT_EQ(GetPixel(dc, x, 2), light) << x;
        EXPECT_EQ(GetPixel(dc, x, 0), GetSysColor(COLOR_BTNFACE)) << x;
    }
    ReleaseDC(ToHwnd(divider), dc);
}
