// The popup-call registry: supersession, answers that keep or end a call, cancellation,
// callbacks, argument copies.
#include <string>
#include <vector>

#include "kernel/rswidget/popup.h"
#include "tests/support/report_capture.h"

namespace {

// A snapshot of one call of a return function. The text and the cancelled flag are copied while
// the call runs, so later checks need not read through args, which serves only as an identity to
// compare.
struct Call {
    std::string who;
    PopupCallArgs* args;
    int32_t cancelled;
};
std::vector<Call> gCalls;
PopupCallArgs* gSeen = nullptr;

void Record(void* context, PopupCallArgs* args)
{
    gCalls.push_back({static_cast<const char*>(context), args, args->cancelled});
}

// Registers a new call under the same names while ReturnPopup is still running the old one. The
// new call uses Record, so answering it would not open a third.
void Reopen(void* context, PopupCallArgs* args)
{
    Record(context, args);
    PutPopupCaller("ZR", "Measure", &Record, NewPopupCallArgs(const_cast<char*>("second")));
}

// The result 42 differs from the 0 that an unknown callback gives, so a test can tell that this
// function really ran.
intptr_t Show(PopupCallArgs* args)
{
    gSeen = args;
    return 42;
}

class PopupTest : public ReportCapture {
protected:
    PopupTest() : ReportCapture("popup") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        // The registry is cleared before gCalls, so anything a leftover call might record during
        // the clearing is dropped as well.
        ClearPopupRegistry();
        gCalls.clear();
        gSeen = nullptr;
    }
    void TearDown() override
    {
        ClearPopupRegistry();
        ReportCapture::TearDown();
    }
    static PopupCallArgs* Args(const char* who) { return NewPopupCallArgs(const_cast<char*>(who)); }
};

TEST_F(PopupTest, ANewerCallSupersedesTheOlder)
{
    PopupCallArgs* first = Args("first");
    PopupCallArgs* second = Args("second");
    PutPopupCaller("ZR", "Measure", &Record, first);
    PutPopupCaller("ZR", "Measure", &Record, second);
    // Only the older call's function ran, told by cancelled = 1. The newer one is registered but
    // not yet answered.
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].who, "first");
    EXPECT_EQ(gCalls[0].cancelled, 1);
    EXPECT_EQ(GetPopupCallArgs("ZR", "Measure"), second);
    EXPECT_EQ(GetPopupReturnFn("ZR", "Measure"), &Record);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(PopupTest, AnswersKeepOrEndTheCall)
{
    PopupCallArgs* args = Args("opener");
    PutPopupCaller("ZR", "Measure", &Record, args);
    // Answer 0 keeps the call registered, so two answers reach Record twice with the same args.
    // CancelPopup then removes the call without running Record, and the count stays at 2.
    ReturnPopup("ZR", "Measure", 0);
    ReturnPopup("ZR", "Measure", 0);
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[1].args, args);
    EXPECT_EQ(gCalls[1].cancelled, 0);
    CancelPopup("ZR", "Measure");
    EXPECT_EQ(gCalls.size(), 2u);
    EXPECT_FALSE(IsPopupCalled("ZR", "Measure"));

    // The return function may open the same dialog again: nothing is cancelled.
    PutPopupCaller("ZR", "Measure", &Reopen, Args("first"));
    // Answer 1 ends the call, but by then Reopen has put "second" under the same names. Ending the
    // old call must leave that new one in place.
    ReturnPopup("ZR", "Measure", 1);
    ASSERT_EQ(gCalls.size(), 3u);
    EXPECT_EQ(gCalls[2].cancelled, 0);
    EXPECT_TRUE(IsPopupCalled("ZR", "Measure"));
    EXPECT_EQ(static_cast<const char*>(FindPopupCallArgs("ZR", "Measure")->context),
              std::string("second"));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(PopupTest, CallsWithoutCallerAreReported)
{
    // Before the first registration everything is a silent no-op.
    ReturnPopup("ZR", "Nothing", 1);
    CancelPopup("ZR", "Nothing");
    EXPECT_EQ(GetPopupCallArgs("ZR", "Nothing"), nullptr);
    // A callback does not need a caller: Show runs with null args and its result comes back.
    PutPopupCallback("ZR", "Colour", &Show);
    EXPECT_EQ(RunPopupCallback("ZR", "Colour"), 42);
    EXPECT_EQ(gSeen, nullptr);
    EXPECT_TRUE(Reports().empty());

    // With one caller registered, the same misses are now reported, in the order they happen. The
    // callback for Colour still runs, although its missing args are reported too.
    PutPopupCaller("ZR", "Measure", &Record, Args("opener"));
    ReturnPopup("ZR", "Nothing", 1);
    CancelPopup("ZR", "Nothing");
    EXPECT_EQ(RunPopupCallback("ZR", "Colour"), 42);
    ASSERT_EQ(Reports().size(), 3u);
    EXPECT_NE(Reports()[0].find("ReturnPopup: no caller for ZR Nothing"), std::string::npos);
    EXPECT_NE(Reports()[1].find("CancelPopup: no caller for ZR Nothing"), std::string::npos);
    EXPECT_NE(Reports()[2].find("GetPopupCallArgs: no caller for ZR Colour"), std::string::npos);
    EXPECT_EQ(RunPopupCallback("ZR", "Unknown"), 0);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(PopupTest, ArgumentsAreCopiesOrRawPointers)
{
    PopupCallArgs* args = Args("opener");
    // A null string is stored as a present argument with a null value, so HasPopupArg and
    // GetPopupArg give different answers here.
    PutPopupArgStr(args, "name", nullptr);
    EXPECT_TRUE(HasPopupArg(args, "name"));
    EXPECT_EQ(GetPopupArg(args, "name"), nullptr);
    PutPopupArgStr(args, "name", "Oak");
    EXPECT_STREQ(static_cast<const char*>(GetPopupArg(args, "name")), "Oak");
    PutPopupArgInt(args, "color", 7);
    // Putting a name again replaces its value: 7 is gone and 9 is read.
    PutPopupArgInt(args, "color", 9);
    EXPECT_EQ(*static_cast<int32_t*>(GetPopupArg(args, "color")), 9);
    PutPopupArgReal(args, "width", 0.6);
    EXPECT_DOUBLE_EQ(*static_cast<double*>(GetPopupArg(args, "width")), 0.6);
    int owned = 5;
    PutPopupArg(args, "widget", &owned);
    PutPopupArg(args, "color", &owned);  // a raw pointer in place of a copy
    EXPECT_EQ(GetPopupArg(args, "color"), &owned);
    RemovePopupArg(args, "width");
    EXPECT_FALSE(HasPopupArg(args, "width"));
    EXPECT_FALSE(HasPopupArg(args, "missing"));
    DeletePopupCallArgs(args);  // frees its copies, never the raw pointers
    EXPECT_EQ(owned, 5);
}

}  // namespace
