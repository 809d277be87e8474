// The print zoom and the print-scale listeners over the drawing window's objects.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "kernel/custom/printzoom.h"
#include "tests/support/view_fixture.h"

namespace {

// Each call is kept as a pair of listener number and object, so one vector comparison checks order
// and repeats together. The listeners get no context argument, hence the globals.
std::vector<std::pair<int, Snapper*>> gCalls;
double gZoom = 0;

class PrintZoom : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        gCalls.clear();
        view_ = MakeView(100, 100, 50);
        ViewWindowHooks hooks = ViewHooks();
        // The lambda captures nothing and reads the static gView when it is called, so gView may
        // be set after the hooks are installed.
        hooks.drawingView = [] { return gView; };
        SetViewWindowHooks(&hooks);
        gView = view_;
    }
    void TearDown() override
    {
        // Listeners and zoom are global state that would reach the next test, so both are put
        // back.
        FreePrintScaleListeners();
        SetPrintZoom(1);
        gView = nullptr;
        ViewTest::TearDown();
    }
    static inline View* gView = nullptr;
    View* view_ = nullptr;
};

void First(Snapper* obj, double zoom)
{
    gCalls.push_back({1, obj});
    gZoom = zoom;
}
void Second(Snapper* obj, double) { gCalls.push_back({2, obj}); }

TEST_F(PrintZoom, EveryObjectThroughEveryListenerInOrder)
{
    SnapperClass* shelf = MakeShelfClass();
    Snapper* a = Show(view_, shelf, 0, 0);
    Snapper* b = Show(view_, shelf, 1, 0);
    NotifyPrintScale(2.5);  // no listeners: nothing
    EXPECT_TRUE(gCalls.empty());
    AddPrintScaleListener(First);
    AddPrintScaleListener(Second);
    AddPrintScaleListener(First);  // twice: called twice
    // A null listener adds no call: the expected list has three calls for each object, not four.
    AddPrintScaleListener(nullptr);
    NotifyPrintScale(2.5);
    // The view's list is newest first.
    std::vector<std::pair<int, Snapper*>> expected {{1, b}, {2, b}, {1, b}, {1, a}, {2, a}, {1, a}};
    EXPECT_EQ(gCalls, expected);
    EXPECT_EQ(gZoom, 2.5);
    FreePrintScaleListeners();
    gCalls.clear();
    NotifyPrintScale(1);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(PrintZoom, KeepsItsLastValue)
{
    // Both 0.125 and 4 are exact in binary, so the comparisons need no tolerance.
    SetPrintZoom(0.125);
    EXPECT_EQ(GetPrintZoom(), 0.125);
    SetPrintZoom(4);
    EXPECT_EQ(GetPrintZoom(), 4);
}

}  // namespace
