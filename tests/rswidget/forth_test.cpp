// The layout language: literals, words, definitions, property variables, widget geometry, the
// reports of bad scripts and the counting of shared values.
#include <windows.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>

#include "kernel/basic/seq.h"
#include "kernel/rswidget/forth.h"
#include "tests/support/report_capture.h"

namespace {

class ForthTest : public ReportCapture {
protected:
    ForthTest() : ReportCapture("forth") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        InitForth();
        ResetRSWidgetProps();
    }
    void TearDown() override
    {
        FreeForth();
        EXPECT_EQ(CountForthShared(), 0);
        ReportCapture::TearDown();
    }
    std::string Log()
    {
        std::ifstream in(dir() / "log.cfg");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(ForthTest, ScriptsSetTheIntegerProperties)
{
    struct Case {
        const char* script;
        int32_t x;
    } cases[] = {
        {"10 x", 10},
        {"0x10 x", 16},
        {"010 x", 8},
        {"5 neg x", -5},
        {"7 2 / x", 3},
        {"7 neg 2 / x", -3},
        {"3 4 * 5 - x", 7},
        {":gap 8 ; gap gap + x", 16},
        {"2147483647 1 + x", INT_MIN},  // wraps like the 32-bit cell it is
        {"2147483647 neg 1 - 1 neg / x", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ResetRSWidgetProps();
        Reports().clear();
        EvalForth(c.script);
        EXPECT_EQ(GetRSInt("x"), c.x);
        EXPECT_TRUE(Reports().empty()) << Reports()[0];
    }
    EvalForth("10 x 20 y");
    EXPECT_EQ(GetRSInt("y"), 20);
    ResetRSWidgetProps();
    EXPECT_EQ(GetRSInt("x"), 0);
    EXPECT_EQ(GetRSInt("y"), 0);
    EXPECT_FALSE(IsRSDefined("x"));
}

TEST_F(ForthTest, FlagsStartOffButThreeAndReadOnlyBooleans)
{
    for (const char* on : {"echo", "std-cmap", "show-max-min"}) EXPECT_EQ(GetRSFlag(on), 1) << on;
    for (const char* off : {"resizable", "bold", "exclusive", "read-only", "default-item"})
        EXPECT_EQ(GetRSFlag(off), 0) << off;
    EvalForth("1 echo");
    EXPECT_EQ(GetRSFlag("echo"), 0);
    EvalForth("true echo false std-cmap true bold");
    EXPECT_EQ(GetRSFlag("echo"), 1);
    EXPECT_EQ(GetRSFlag("std-cmap"), 0);
    EXPECT_EQ(GetRSFlag("bold"), 1);
    EvalForth("\"Cancel\" label 'say \\\"hi\\\"\\n' title");
    EXPECT_STREQ(GetRSStr("label"), "Cancel");
    EXPECT_STREQ(GetRSStr("title"), "say \"hi\"\n");
    EXPECT_EQ(GetRSInt("label"), 0);  // another kind reads as nothing
}

TEST_F(ForthTest, BadTokensAreReportedAndReadOn)
{
    struct Case {
        const char* script;
        const char* reports[3];
        int32_t depth;  // cells left on the stack
    } cases[] = {
        {"12abc", {"undef symbol (abc)"}, 2},  // 12, then nil for abc
        {"-5 x", {"undef symbol (-5)"}, 0},    // x takes the nil
        {"last .down", {"no last symbol", "widget required on stack"}, 1},
        {"< 1 2", {"unexpected end of file", "'>' expected"}, 1},
        {"( 1 2", {"unexpected end of file", "')' expected"}, 1},
        {":a-b 1 ;", {"undef symbol (-b)", "bad type (;)"}, 1},
        {"drop", {"stack underflow"}, 0},
        {"1 0 /", {"division by zero"}, 2},
        {"\"s\" 1 +", {"bad type (+)"}, 1},  // nil in place of the operands
        {"true neg", {"bad type (neg)"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        InitForth();
        Reports().clear();
        EvalForth(c.script);
        size_t expected = 0;
        for (const char* text : c.reports) {
            if (!text) break;
            ASSERT_GT(Reports().size(), expected);
            EXPECT_NE(Reports()[expected].find(text), std::string::npos) << Reports()[expected];
            ++expected;
        }
        EXPECT_EQ(Reports().size(), expected);
        EXPECT_EQ(GetForthDepth(), c.depth);
    }
    // The log shows the script with a caret under the place of the last error.
    InitForth();
    EvalForth("10 x oops y");
    std::string log = Log();
    EXPECT_NE(log.find("10 x oops y\n        ^ "), std::string::npos) << log;
    EXPECT_FALSE(IsRSDefined("y"));
}

TEST_F(ForthTest, TheStackHasRoomFor128Cells)
{
    std::string script;
    for (int i = 0; i < 129; ++i) script += "\"s\" ";
    EvalForth(script.c_str());
    EXPECT_EQ(GetForthDepth(), 128);
    EXPECT_TRUE(Reported("stack overflow"));
    EXPECT_EQ(CountForthShared(), 128);  // the refused string is not kept
}

TEST_F(ForthTest, ListsAndPairsNestAndAreFreedWithTheirLastHolder)
{
    EvalForth("( \"one\" < \"two\" \"three\" > ( \"four\" ) ) choices");
    pseq* choices = GetRSList("choices");
    ASSERT_NE(choices, nullptr);
    ASSERT_EQ(CountSeq(choices), 3);
    const int32_t kinds[] = {kForthString, kForthPair, kForthList};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<ForthValue*>(GetPSeq(choices, i))->kind, kinds[i]);
    auto* pair = reinterpret_cast<ForthPair*>(static_cast<ForthValue*>(GetPSeq(choices, 1))->value);
    EXPECT_STREQ(reinterpret_cast<const char*>(pair->second.value), "three");
    EXPECT_EQ(CountForthShared(), 7);  // the outer list, 4 strings, the pair, the inner list

    // A copy held by the stack and a definition keeps the list alive past the variable's reset.
    EvalForth(":keep widget-choices ; keep");
    ResetRSWidgetProps();
    EXPECT_EQ(CountForthShared(), 7);
    EvalForth("drop");
    ClearForthDict();
    EXPECT_EQ(CountForthShared(), 0);

    InitForth();
    EvalForth("\"text\" dup drop drop");
    EXPECT_EQ(GetForthDepth(), 0);
    EXPECT_EQ(CountForthShared(), 0);
}

TEST_F(ForthTest, WidgetsAreWordsAndMeasureThemselves)
{
    HWND top = CreateWindowExA(0, "STATIC", "top", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND button = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 30, 40, 100, 25, top,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND next = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 5, 90, 50, 20, top, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    PutRSWidget("CancelButton", reinterpret_cast<ZrWidget>(button));
    PutRSWidget("Next", reinterpret_cast<ZrWidget>(next));
    EXPECT_EQ(GetLastRSWidget(), reinterpret_cast<ZrWidget>(next));

    EvalForth("CancelButton .right 8 + x last2 .down y last .w w last .h h last .text-length rows");
    EXPECT_EQ(GetRSInt("x"), 138);
    EXPECT_EQ(GetRSInt("y"), 65);
    EXPECT_EQ(GetRSInt("w"), 50);
    EXPECT_EQ(GetRSInt("h"), 20);
    EXPECT_EQ(GetRSInt("rows"), 0);  // no field keeps no text length
    EXPECT_TRUE(Reports().empty());

    // Values left by one widget's script are there for the next one.
    EvalForth("Next .x");
    EvalForth("x");
    EXPECT_EQ(GetRSInt("x"), 5);

    DestroyWindow(top);
}

}  // namespace
