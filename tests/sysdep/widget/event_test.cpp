// Input events: clicks told from drags and double clicks by the threshold, modifier bits, keys,
// wheel and scroll translations, delivered to the handler of the window.
#include <vector>

#include "kernel/arch/win32/sysdep/widget/event.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

// The window's handler, Record, appends here, and the tests read the result either as a list of
// kinds through Kinds() or field by field. It lives outside the fixture because the handler is a
// plain function that receives nothing but the event.
std::vector<ZrEvent> gEvents;
// Stores a copy, so that a test can read the event after the handler has returned.
void Record(ZrEvent* e) { gEvents.push_back(*e); }

struct Msg {
    UINT message;
    int x, y;
};

class EventTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        // The handler goes in before the list is emptied, so an event delivered while the window
        // is being set up does not count.
        PutEventHandler(W(top_), Record);
        gEvents.clear();
    }
    void TearDown() override
    {
        // Some tests end inside the window with a button still down. The exit ends that tracking
        // while the window and its handler still exist.
        ZrFinishEventExit(W(top_), 0, 0);
        ZrFreeEventHandlers();
        // The key table belongs to the thread and would carry keys held by HoldKeys into the next
        // test.
        BYTE none[256] = {};
        SetKeyboardState(none);
        SysdepTest::TearDown();
    }

    // Enters the window, sends the messages and answers the kinds that arrived after the enter.
    std::vector<int> Run(const std::vector<Msg>& messages)
    {
        // Mouse messages make events only between an enter and an exit, so the enter has to come
        // first.
        ZrFinishEventEnter(W(top_), 0, 0);
        gEvents.clear();
        for (const Msg& m : messages)
            ZrInputEventHandler(W(top_), m.message, 0, MAKELPARAM(m.x, m.y));
        return Kinds();
    }

    static std::vector<int> Kinds()
    {
        std::vector<int> kinds;
        for (const ZrEvent& e : gEvents) kinds.push_back(e.kind);
        return kinds;
    }

    // Replaces the whole table: a key that is not in the list is released, and an empty list
    // releases all of them.
    void HoldKeys(std::initializer_list<int> keys)
    {
        BYTE state[256] = {};
        // The high bit of an entry marks the key as down.
        for (int k : keys) state[k] = 0x80;
        SetKeyboardState(state);
    }
};

}  // namespace

TEST_F(EventTest, MouseMessagesBecomeClicksDragsAndDoubleClicks)
{
    struct Case {
        const char* name;
        std::vector<Msg> messages;
        std::vector<int> kinds;
    };
    // Both axes count towards the threshold: from (10,10) to (12,12) is 4 + 4 = 8, so the move
    // makes no event and the release is a click, 11, not the end of a drag, 6. In the right click
    // case the second release has no press left to end and adds nothing.
    const Case cases[] = {
        // Squared distance 9 is still a click; 16 starts the drag.
        {"drag after threshold",
         {{WM_LBUTTONDOWN, 0, 0}, {WM_MOUSEMOVE, 3, 0}, {WM_MOUSEMOVE, 4, 0}, {WM_LBUTTONUP, 4, 0}},
         {9, 4, 6}},
        {"diagonal within threshold",
         {{WM_LBUTTONDOWN, 10, 10}, {WM_MOUSEMOVE, 12, 12}, {WM_LBUTTONUP, 12, 12}},
         {9, 11}},
        {"once dragging every move counts",
         {{WM_LBUTTONDOWN, 0, 0}, {WM_MOUSEMOVE, 5, 0}, {WM_MOUSEMOVE, 5, 1}},
         {9, 4, 4}},
        {"double click",
         {{WM_LBUTTONDOWN, 0, 0},
          {WM_LBUTTONUP, 0, 0},
          {WM_LBUTTONDBLCLK, 0, 0},
          {WM_LBUTTONUP, 0, 0}},
         {9, 11, 10, 12}},
        {"double click and drag",
         {{WM_LBUTTONDBLCLK, 0, 0}, {WM_MOUSEMOVE, 0, 10}, {WM_LBUTTONUP, 0, 10}},
         {10, 5, 7}},
        {"up without down", {{WM_LBUTTONUP, 0, 0}}, {}},
        {"plain move", {{WM_MOUSEMOVE, 7, 7}}, {3}},
        {"right click",
         {{WM_RBUTTONDOWN, 1, 1},
          {WM_RBUTTONUP, 1, 1},
          {WM_RBUTTONUP, 1, 1},
          {WM_RBUTTONDBLCLK, 1, 1}},
         {14, 15}},
        {"middle click and drag",
         {{WM_MBUTTONDOWN, 0, 0},
          {WM_MBUTTONUP, 0, 0},
          {WM_MBUTTONDOWN, 0, 0},
          {WM_MOUSEMOVE, 4, 0},
          {WM_MBUTTONUP, 4, 0}},
         {18, 19, 18, 20, 21}},
        {"middle wins over left",
         {{WM_MBUTTONDOWN, 0, 0}, {WM_LBUTTONDOWN, 0, 0}, {WM_MOUSEMOVE, 10, 0}},
         {18, 9, 20}},
        {"context menu", {{WM_CONTEXTMENU, 0, 0}}, {16}},
    };
    // No exit runs between cases, so one that ends with a button down leaves that state to the
    // enter of the next.
    for (const Case& c : cases) EXPECT_EQ(Run(c.messages), c.kinds) << c.name;
}

TEST_F(EventTest, EventsCarryWindowAndPosition)
{
    Run({{WM_LBUTTONDOWN, 12, 34}});
    // Stops the test here if nothing arrived, since the lines below read element 0.
    ASSERT_EQ(gEvents.size(), 1u);
    EXPECT_EQ(gEvents[0].window, W(top_));
    EXPECT_EQ(gEvents[0].x, 12.0);
    EXPECT_EQ(gEvents[0].y, 34.0);
    EXPECT_EQ(gEvents[0].key, 0);
    EXPECT_EQ(gEvents[0].flags, 0);
}

TEST_F(EventTest, LeavingEndsDragsAndLaterUpsAreIgnored)
{
    Run({{WM_LBUTTONDOWN, 0, 0}, {WM_MOUSEMOVE, 10, 0}});
    // The exit ends the left drag with 8 alone. The release sent next finds no press and adds
    // nothing.
    ZrFinishEventExit(W(top_), 10, 0);
    ZrInputEventHandler(W(top_), WM_LBUTTONUP, 0, MAKELPARAM(10, 0));
    EXPECT_EQ(Kinds(), (std::vector<int> {9, 4, 8}));

    // A middle drag ends with 22 before the exit.
    Run({{WM_MBUTTONDOWN, 0, 0}, {WM_MOUSEMOVE, 10, 0}});
    ZrFinishEventExit(W(top_), 10, 0);
    EXPECT_EQ(Kinds(), (std::vector<int> {18, 20, 22, 2}));

    // Outside the window (before an enter) mouse messages make no event.
    gEvents.clear();
    ZrInputEventHandler(W(top_), WM_LBUTTONDOWN, 0, 0);
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(EventTest, KeysCarryTheirCodeAndModifiers)
{
    HoldKeys({VK_SHIFT, VK_CONTROL});
    // The last argument sets bit 1 for a press. Shift adds 2 and Control 4, so Escape arrives with
    // 7, while the release of VK_PRIOR under Alt carries just 8.
    ZrSendKeyEvent(W(top_), VK_ESCAPE, 0, 1);
    HoldKeys({VK_MENU});
    ZrSendKeyEvent(W(top_), VK_PRIOR, 0, 0);
    HoldKeys({});
    ZrSendKeyEvent(W(top_), VK_F1, 0, 1);  // unmapped: no event
    // A carriage return (13) is delivered as a line feed (10).
    ZrSendCharEvent(W(top_), '\r', 0);
    ZrSendCharEvent(W(top_), 'a', 0);
    // Five calls make four events. The check also keeps the loop below within both arrays.
    ASSERT_EQ(gEvents.size(), 4u);
    struct Want {
        int key, flags;
    } want[] = {{27, 1 | 2 | 4}, {271, 8}, {10, 1}, {'a', 1}};
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(gEvents[i].kind, 13) << i;
        EXPECT_EQ(gEvents[i].key, want[i].key) << i;
        EXPECT_EQ(gEvents[i].flags, want[i].flags) << i;
        EXPECT_EQ(gEvents[i].x, 0.0) << i;
    }
    const struct {
        UINT vk;
        int key;
    } mapped[] = {{VK_NEXT, 272}, {VK_END, 270},   {VK_HOME, 269}, {VK_LEFT, 259},
                  {VK_UP, 257},   {VK_RIGHT, 261}, {VK_DOWN, 263}, {VK_DELETE, 127}};
    for (const auto& m : mapped) {
        gEvents.clear();
        ZrSendKeyEvent(W(top_), m.vk, 0, 1);
        ASSERT_EQ(gEvents.size(), 1u);
        EXPECT_EQ(gEvents[0].key, m.key) << m.vk;
    }
}

TEST_F(EventTest, WheelAndForcedModifiers)
{
    POINT origin = {0, 0};
    // Wheel messages carry screen coordinates. Adding 5 and 6 to the screen position of the client
    // origin must come back as client position (5, 6).
    ClientToScreen(top_, &origin);
    // The delta travels as a signed value in the high word: -120 is stored as 0xFF88 and must be
    // read back with its sign. The Shift flag comes from the low word, as the test holds no key
    // here.
    WPARAM towardsUser = MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-120));
    ZrSendWheelEvent(W(top_), towardsUser, MAKELPARAM(origin.x + 5, origin.y + 6));
    ASSERT_EQ(gEvents.size(), 1u);
    EXPECT_EQ(gEvents[0].kind, 17);
    EXPECT_EQ(gEvents[0].wheelDelta, -120);
    EXPECT_EQ(gEvents[0].flags, 2);
    EXPECT_EQ(gEvents[0].x, 5.0);
    EXPECT_EQ(gEvents[0].y, 6.0);

    EXPECT_EQ(ZrIsShiftOrCtrl(), 0);
    ZrBeginForcedModifier();
    EXPECT_EQ(ZrIsShiftOrCtrl(), 1);
    ZrEndForcedModifier();
    EXPECT_EQ(ZrIsShiftOrCtrl(), 0);
    HoldKeys({VK_CONTROL});
    EXPECT_EQ(ZrIsShiftOrCtrl(), 1);
}

TEST_F(EventTest, ScrollRequestsMapToActions)
{
    // The index is the scroll request code of Windows, from SB_LINEUP (0) to SB_ENDSCROLL (8).
    // Request 9 lies past the last code and answers 0.
    const int horizontal[] = {4, 5, 6, 7, 8, 9, 2, 3, 1, 0};
    const int vertical[] = {12, 11, 14, 13, 8, 9, 15, 10, 1, 0};
    for (uint32_t request = 0; request < 10; request++) {
        EXPECT_EQ(ZrHScrollAction(request), horizontal[request]) << request;
        EXPECT_EQ(ZrVScrollAction(request), vertical[request]) << request;
    }
}

TEST_F(EventTest, NullWindowIsReported)
{
    PutEventHandler(nullptr, Record);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("(sysdep) nil ptr in PutEventHandler"), std::string::npos)
        << Reports()[0];
}
