// The main loop: one idle round after each message, highest priority first, and WM_QUIT's code
// as the result; the peek-only pumps report a WM_QUIT they meet and leave it for the loop; the
// pointer followed from window to window, with moves handed on late by the display left out.
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/win32ui.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/timer.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

std::string gOrder;
HWND gWindow;
int gLowRuns;

int32_t High()
{
    gOrder += "H";
    PostMessageA(gWindow, WM_NULL, 0, 0);
    return 0;  // done after one run
}

int32_t Low()
{
    gOrder += "L";
    if (++gLowRuns == 2) {
        PostQuitMessage(5);
        return 0;
    }
    PostMessageA(gWindow, WM_NULL, 0, 0);
    return 1;
}

int gQuitCode = -1;
void OnQuit(int code) { gQuitCode = code; }

class MainLoopTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        gWindow = top_;
        gOrder.clear();
        gLowRuns = 0;
        gQuitCode = -1;
    }
    void TearDown() override
    {
        FreeIdleQueue();
        FreeTimers();
        SysdepTest::TearDown();
    }
};

}  // namespace

TEST_F(MainLoopTest, IdleRoundsFollowMessagesByPriorityAndQuitCodeIsTheResult)
{
    ZrPutIdleWork(Low, 1, "Low");
    ZrPutIdleWork(High, 2, "High");
    ZrPutIdleWork(nullptr, 9, "Nothing");  // ignored
    PostMessageA(top_, WM_NULL, 0, 0);
    EXPECT_EQ(ZrNotifyMainLoop(W(top_)), 5);
    // The higher priority ran alone in the first round; the lower waited for it to leave.
    EXPECT_EQ(gOrder, "HLL");
    EXPECT_EQ(ZrIsMainLoopRunning(), 0);
}

// The quit that a pump meets is reported to it and left waiting for the main loop.
TEST_F(MainLoopTest, PumpsMeetingWmQuitCallTheirQuitCallbackAndLeaveItWaiting)
{
    for (void (*pump)(void (*)(int)) : {&ZrPumpMessages, &ZrPumpOneMessage}) {
        gQuitCode = -1;
        PostQuitMessage(12);
        pump(OnQuit);
        EXPECT_EQ(gQuitCode, 12);
        EXPECT_EQ(ZrIsMainLoopRunning(), 0);
        MSG quit {};
        ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(quit.wParam, 12u);

        // With nothing waiting the pump returns at once.
        gQuitCode = -1;
        pump(OnQuit);
        EXPECT_EQ(gQuitCode, -1);
    }
}

// A quit posted while the loop waits for messages, and met by a pump inside a timer's dispatch,
// still ends the loop with its code; a later timer ends it otherwise, with another code.
TEST_F(MainLoopTest, AQuitMetByANestedPumpEndsTheLoop)
{
    static UINT_PTR nested, fallback;
    nested = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) CALLBACK {
        KillTimer(nullptr, nested);
        PostQuitMessage(7);
        ZrPumpMessages(nullptr);
    });
    fallback = SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR, DWORD) CALLBACK {
        KillTimer(nullptr, fallback);
        PostQuitMessage(99);
    });
    // One message first, so that the loop has left its first idle round and waits.
    PostMessageA(top_, WM_NULL, 0, 0);
    EXPECT_EQ(ZrNotifyMainLoop(W(top_)), 7);
    KillTimer(nullptr, nested);
    KillTimer(nullptr, fallback);
    MSG left {};
    while (PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE)) { }
}

TEST_F(MainLoopTest, NullMainWindowIsReportedAndAnswersZero)
{
    EXPECT_EQ(ZrNotifyMainLoop(nullptr), 0);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("(sysdep) nil ptr in ZrNotifyMainLoop"), std::string::npos);
}

TEST_F(MainLoopTest, StartupCallbackRunsOnceAfterPendingMessages)
{
    static int pendingSeen;
    static int runs;
    pendingSeen = runs = 0;
    PostMessageA(top_, WM_NULL, 0, 0);
    ZrSetStartupCallback([] {
        runs++;
        MSG msg;
        // The waiting message was dispatched before the callback.
        pendingSeen = PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        PostQuitMessage(9);
    });
    EXPECT_EQ(ZrNotifyMainLoop(W(top_)), 9);
    ZrSetStartupCallback(nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(pendingSeen, 0);
}

// The loop's start without a document on the command line: the first scale is set, and the
// programming window shows in developer mode only, before the start-up callback.
TEST_F(MainLoopTest, StartWithoutDocumentSetsTheScaleAndShowsProgrammingOnlyToDevelopers)
{
    static std::string trail;
    for (int developer : {0, 1}) {
        trail.clear();
        SetDeveloperMode(developer, 0);
        ZrSetOpenDocumentHook([](const char*) { trail += "open "; });
        ZrSetNoDocumentHook([] { trail += "scale "; });
        ZrSetProgrammingWindowHook([] { trail += "programming "; });
        ZrSetStartupCallback([] {
            trail += "start";
            PostQuitMessage(5);
        });
        EXPECT_EQ(ZrNotifyMainLoop(W(top_)), 5);
        EXPECT_EQ(trail, developer ? "scale programming start" : "scale start");
    }
    SetDeveloperMode(0, 0);
    ZrSetOpenDocumentHook(nullptr);
    ZrSetNoDocumentHook(nullptr);
    ZrSetProgrammingWindowHook(nullptr);
    ZrSetStartupCallback(nullptr);
}

namespace {

std::string gTrail;
HWND gLeft, gRight;

const char* Name(ZrWidget w)
{
    HWND h = reinterpret_cast<HWND>(w);
    return h == gLeft ? "L" : h == gRight ? "R" : "?";
}

void Note(ZrEvent* e)
{
    const char* kind = e->kind == ZR_EV_ENTER  ? "enter"
                       : e->kind == ZR_EV_EXIT ? "exit"
                       : e->kind == ZR_EV_MOVE ? "move"
                                               : "other";
    gTrail += std::string(Name(e->window)) + ":" + kind + " ";
}

// An input window that hands its moves to the event layer, as the canvases do.
LRESULT CALLBACK InputProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_MOUSEMOVE) {
        ZrInputEventHandler(reinterpret_cast<ZrWidget>(hwnd), msg, wParam, lParam);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

struct Move {
    HWND* window;
    int x, y;             // client place
    LONG ticks;           // time after the row's first move
    bool posted = false;  // posted by a program: its screen place is the pointer's, elsewhere
};

}  // namespace

// Two input windows side by side; each row dispatches moves and checks the events the windows
// hear. A real move to the window the pointer came from, at the place it had before, just after
// it came into the other window, was handed on late and is left out; a later return to that
// place, a move to another place of that window, or a posted move takes the pointer over.
TEST_F(MainLoopTest, LateMovesAtThePreviousPlaceAreLeftOut)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = InputProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "zr-test-track";
    RegisterClassA(&wc);
    const char* back = "L:enter L:move L:exit R:enter R:move R:exit L:enter L:move ";
    struct Row {
        const char* what;
        std::vector<Move> moves;
        const char* heard;
    } rows[] = {
        {"late move to the window left",
         {{&gLeft, 10, 10, 0},
          {&gRight, 50, 50, 200},
          {&gLeft, 10, 10, 230},
          {&gRight, 52, 50, 240}},
         "L:enter L:move L:exit R:enter R:move R:move "},
        {"older than the enter",
         {{&gLeft, 10, 10, 0}, {&gRight, 50, 50, 200}, {&gLeft, 10, 10, 150}},
         "L:enter L:move L:exit R:enter R:move "},
        {"back there later",
         {{&gLeft, 10, 10, 0}, {&gRight, 50, 50, 200}, {&gLeft, 10, 10, 500}},
         back},
        {"another place of the window left",
         {{&gLeft, 10, 10, 0}, {&gRight, 50, 50, 200}, {&gLeft, 12, 10, 210}},
         back},
        {"posted moves",
         {{&gLeft, 10, 10, 0, true}, {&gRight, 50, 50, 10, true}, {&gLeft, 10, 10, 20, true}},
         back},
    };
    int shift = 0;  // each row's windows elsewhere, so that no place is left from the row before
    for (const Row& row : rows) {
        shift += 7;
        gLeft = CreateWindowExA(0, "zr-test-track", "", WS_CHILD | WS_VISIBLE, shift, 0, 100, 100,
                                top_, nullptr, GetModuleHandleA(nullptr), nullptr);
        gRight = CreateWindowExA(0, "zr-test-track", "", WS_CHILD | WS_VISIBLE, shift + 100, 0, 100,
                                 100, top_, nullptr, GetModuleHandleA(nullptr), nullptr);
        PutEventHandler(W(gLeft), Note);
        PutEventHandler(W(gRight), Note);
        gTrail.clear();
        const DWORD start = GetTickCount();
        for (const Move& m : row.moves) {
            MSG msg = {};
            msg.hwnd = *m.window;
            msg.message = WM_MOUSEMOVE;
            msg.lParam = MAKELPARAM(m.x, m.y);
            msg.time = start + m.ticks;
            msg.pt = {m.x, m.y};
            ClientToScreen(msg.hwnd, &msg.pt);
            if (m.posted) msg.pt = {500, 400};
            ZrDispatchLoopMessage(&msg, nullptr);
        }
        EXPECT_EQ(gTrail, row.heard) << row.what;
        // Leaving for a window that takes no input ends the tracking.
        MSG away = {};
        away.hwnd = top_;
        away.message = WM_MOUSEMOVE;
        away.time = start + 1000;
        ZrDispatchLoopMessage(&away, nullptr);
        DestroyWindow(gLeft);
        DestroyWindow(gRight);
        ZrFreeEventHandlers();
    }
}
