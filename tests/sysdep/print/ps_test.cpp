// The PSS machine, its core operators and its compiler, run headless.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/print/pscore.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/basic/file.h"
#include "tests/sysdep/print/ps_fixture.h"

namespace {

// Seventeen significant digits are enough to tell any two doubles apart, and Stack() prints
// numbers in the same format, so the two texts can be compared directly: 0.1 gives
// 0.10000000000000001 in both.
std::string G17(double v)
{
    // The longest text %.17g makes is 24 characters, sign and three-digit exponent included, so 64
    // leaves room.
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// One program and the stack it must leave, in the notation of Stack(): deepest value first, a
// blank between values, nothing for an empty stack.
struct StackCase {
    const char* source;
    std::string stack;
};

}  // namespace

TEST_F(PssTest, OperatorsLeaveTheExpectedStack)
{
    // Rules worth knowing here: idiv truncates its operands first, so 7.9 2.9 idiv is 7 / 2 = 3,
    // and halves round upwards, so -2.5 gives -2. A 0.5 counts as 0 for and, or and not, yet as
    // true for if. eq forgives a difference of 1e-11, lt does not. for takes start, step and limit
    // and pushes no counter: 1 2 3 runs for 1 and 3. A procedure finds the names it calls when it
    // runs, so g follows the later f.
    const StackCase cases[] = {
        {"1 2 add", "3"},
        {"5 2 sub", "3"},
        {"7 2 div", "3.5"},
        {"3 4 mul", "12"},
        {"7 2 idiv", "3"},
        {"-7 2 idiv", "-3"},
        {"7.9 2.9 idiv", "3"},
        {"-7 2 mod", "-1"},
        {"-2.5 round", "-2"},
        {"2.5 round", "3"},
        {"-2.7 truncate", "-2"},
        {"-2.7 floor", "-3"},
        {"2.1 ceiling", "3"},
        {"-4 abs 3 neg", "4 -3"},
        {"1 2 exch", "2 1"},
        {"1 dup", "1 1"},
        {"1 2 pop", "1"},
        {"1 2 clear", ""},
        {"count", "0"},
        {"1 1 count", "1 1 2"},
        {"0.5 1 and 0 1 or 0.5 not", "0 1 1"},
        {"(a) not", "0"},
        {"1 1e-11 add 1 eq", "1"},
        {"1 1 1e-11 add lt", "1"},
        {"(ab) (ab) eq (ab) (ac) ne", "1 1"},
        {"1 2 min 1 2 max 2 2 ge 1 2 gt 2 1 le", "1 2 1 0 0"},
        {"true false", "1 0"},
        {"0.5 { 7 } if 0 { 8 } if", "7"},
        {"1 {1} {2} ifelse 0 {1} {2} ifelse", "1 2"},
        {"0 3 { 1 add } repeat", "3"},
        {"0 0 { 1 add } repeat 0 -3 { 1 add } repeat", "0 0"},
        {"0 2.9 { 1 add } repeat", "2"},
        {"0 1 2 3 { 1 add } for", "2"},
        {"0 5 1 3 { 1 add } for", "0"},
        {"(a) (b) stradd (abc) strlen", "(ab) 3"},
        {"(aB\\\\cd) strupr (ABC) strlwr", "(AB\\cD) (abc)"},
        {"1.5e2 -.5 1.e1 2E-1", "150 -0.5 10 0.20000000000000001"},
        {"(a(b)c) (a\\)b) (\\101)", "(a(b)c) (a)b) (A)"},
        {"(x\\0'y) strlen", "1"},
        {"3.14159 (%.2f) asstr 1 (%5.1f%%) asstr", "(3.14) (  1.0%)"},
        {"(12.5abc) asf (x) asf", "12.5 0"},
        {"/x 5 def x x add", "10"},
        {"/x 1 def /x (s) def x", "(s)"},
        {"/sq { dup mul } def 3 sq sq", "81"},
        {"/f { 1 } def /g { f } def /f { 2 } def g", "2"},
        {"{ /z 4 def z } /mk exch def mk z", "4 4"},
        {"/p { 3 } def p p", "3 3"},
        {"} 5", "5"},
        {"{ /fresh } pop fresh", "?15"},
        {"/n 0 def 1 1 3 { /n n 1 add def } for n", "3"},
        {"/q { 1 2 3 { } for 9 } def q", "9"},
    };
    for (const StackCase& c : cases) {
        // InitPss keeps a machine that already exists, so it has to be freed first. Otherwise the
        // operands and definitions of one case would reach the next, and count could not give 0.
        FreePss();
        InitPss(nullptr);
        std::vector<std::string> errors = Run(c.source);
        EXPECT_TRUE(errors.empty()) << c.source << ": " << (errors.empty() ? "" : errors[0]);
        EXPECT_EQ(Stack(), c.stack) << c.source;
    }
}

// Inputs go in as source text and results come back as doubles. The logarithms and roots of 1e300
// and 1e-300 also take number reading and arithmetic close to the ends of the double range.
TEST_F(PssTest, FunctionsMatchTheLibrary)
{
    struct Fn {
        const char* op;
        double in;
        double out;
    };
    const Fn fns[] = {
        {"sqrt", 2, std::sqrt(2.0)}, {"atan", 1, std::atan(1.0)}, {"cos", 0.5, std::cos(0.5)},
        {"sin", 0.5, std::sin(0.5)}, {"exp", 1, std::exp(1.0)},   {"ln", 10, std::log(10.0)},
        {"log", 1e300, 300},         {"log", 1e-300, -300},       {"sqrt", 1e300, 1e150},
    };
    for (const Fn& f : fns) {
        // The run must be without errors before the result is looked at, since after an error the
        // top of the stack need not be the operator's result.
        ASSERT_TRUE(Run(G17(f.in) + " " + f.op).empty()) << f.op;
        // TopFloat answers -12345.678 when there is no number on top, which matches no expected
        // value here.
        EXPECT_DOUBLE_EQ(TopFloat(), f.out) << f.op << " " << f.in;
        // The machine is kept from one function to the next, so each result is taken off before
        // the next input.
        PssClearStack();
    }
    // Unlike idiv, div by zero is no error: it leaves infinity, which both sides print through the
    // same format.
    Run("cPi cSqrt2 cInch 1 0 div");
    EXPECT_EQ(Stack(), G17(std::acos(-1.0)) + " " + G17(std::sqrt(2.0)) + " " + G17(0.0254) + " " +
                           G17(std::numeric_limits<double>::infinity()));
}

TEST_F(PssTest, ErrorsNameTheFileAndLine)
{
    struct ErrorCase {
        const char* source;
        int line;
        const char* message;
    };
    // An octal escape needs three octal digits, so \19 and \10 are refused where \101 is an A. A
    // number ends at the first character that cannot belong to it and the rest is read as a word:
    // 12abc is 12 and then abc. A leading plus makes a name, not a number. 1 0.5 idiv divides by
    // zero because 0.5 is truncated to 0. In the last case r is defined empty first, since a block
    // may only use names that already exist; the second r then calls itself until the stack is
    // full.
    const ErrorCase cases[] = {
        {"1 (a) add", 1, "float expected"},
        {"(a) strlen (b) exch stradd", 1, "str expected"},
        {"1 2 def", 1, "symbol expected"},
        {"1 2 if", 1, "block expected"},
        {"\n\n(a\\19)", 3, "bad string"},
        {"(a\\10)", 1, "bad string"},
        {"(abc\n\n", 3, "unexpected eof in string"},
        {"+5", 1, "undef symbol (+5)"},
        {"12abc", 1, "undef symbol (abc)"},
        {"1e+x", 1, "undef symbol (e+x)"},
        {"1 -", 1, "bad number"},
        {"-x", 1, "bad number"},
        {"/add", 1, "dissalowed redefinition of primitive"},
        {"{ /sub }", 1, "dissalowed redefinition of primitive"},
        {"pop", 1, "stack underflow"},
        {"\n1 0 idiv", 2, "division by zero"},
        {"1 0.5 idiv", 1, "division by zero"},
        {"1e10 round", 1, "integer out of range (1e+10)"},
        {"-3e9 truncate", 1, "integer out of range (-3e+09)"},
        {"1 0 3 { } for", 1, "for: step 0 never reaches the limit"},
        {"1 -1 3 { } for", 1, "for: step -1 never reaches the limit"},
        {"1 (%d) asstr", 1, "bad format (%d)"},
        {"1 (%s) asstr", 1, "bad format (%s)"},
        {"1 (%f%f) asstr", 1, "bad format (%f%f)"},
        {"1 (%n) asstr", 1, "bad format (%n)"},
        {"1 (plain) asstr", 1, "bad format (plain)"},
        {"1 (%9999f) asstr", 1, "bad format (%9999f)"},
        {"_Call", 1, "internal operator _Call outside compiled code"},
        {"{ _PushFloatLit }", 1, "internal operator _PushFloatLit outside compiled code"},
        {"(100% %d wrong) error", 1, "100% %d wrong"},
        {"1 (a) eq", 1, "same type expected for relational operations"},
        {"/r {} def /r { r } def r", 1, "pss: Stack overflow"},
    };
    for (const ErrorCase& c : cases) {
        FreePss();
        InitPss(nullptr);
        std::vector<std::string> errors = Run(c.source);
        // The whole text is compared, so the path must be the expanded one and the line feed at
        // the end belongs to the message.
        std::string expected = "\"" +
                               std::string(ExpandFullPath((dir() / "t.pss").string().c_str())) +
                               "\", line " + std::to_string(c.line) + ": " + c.message + "\n";
        // Exactly one text: the first error ends the file, so nothing after it can add a second.
        ASSERT_EQ(errors.size(), 1u) << c.source;
        EXPECT_EQ(errors[0], expected) << c.source;
    }
}

TEST_F(PssTest, AnErrorEndsTheFileOnlyAndTheNextFileRunsClean)
{
    std::vector<std::string> errors = Run("/before 1 def\n1 (a) add\n/after 1 def\n");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(ZrPssGetFloat("before"), 1);
    Reports().clear();
    ZrPssGetFloat("after");
    EXPECT_TRUE(Reported("ZrPssGetFloat: no symbol after"));
    // An unwind inside a procedure and inside braces leaves no half-run call and no open block.
    Run("{ 1 not-defined-anywhere");
    EXPECT_FALSE(PssIsCompiling());
    // The empty first definition lets the second one name itself. The recursion is cut off by the
    // stack limit, and the return depth must then be back at 0.
    Run("/deep {} def /deep { deep } def deep");
    EXPECT_EQ(PssReturnDepth(), 0);
    // Run empties the recorded messages but not the operand stack, so values left by a stopped
    // file would stand in front of the 11.
    PssClearStack();
    EXPECT_TRUE(Run("5 6 add").empty());
    EXPECT_EQ(Stack(), "11");
}

// A template that ends inside an open brace would take the print data compiled after it into
// its block: it is reported, and the next file runs on its own.
TEST_F(PssTest, AFileEndingInsideBracesIsReportedAndTheNextRunsAlone)
{
    std::vector<std::string> errors = Run("/list {\n  { 1\n  }\n", "template.pss");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("template.pss\", line 4: unexpected eof in block (opened in line 1)"),
              std::string::npos)
        << errors[0];
    EXPECT_FALSE(PssIsCompiling());
    PssClearStack();
    EXPECT_TRUE(Run("2 3 add", "data.pss").empty());
    EXPECT_EQ(Stack(), "5");
    // An included file that ends inside braces: its including file goes on.
    PssClearStack();
    // The 1 belongs to a block that is never finished, so it is not run and only the 7 of the
    // including file reaches the stack.
    std::string inner = Write("inner.pss", "{ 1");
    errors = Run(Literal(inner) + " include 7");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("unexpected eof in block"), std::string::npos) << errors[0];
    EXPECT_EQ(Stack(), "7");
    EXPECT_FALSE(PssIsCompiling());
}

TEST_F(PssTest, ClosingBraceGluedToAWordIsPartOfTheName)
{
    // The word runs on through the brace, so dup} is looked up as a name and the block is not
    // closed. The error also drops the open block, which is why no second text about the end of
    // the file follows.
    std::vector<std::string> errors = Run("{ 1 dup}");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("undef symbol (dup})"), std::string::npos);
}

TEST_F(PssTest, CommentsAndLinesAreCounted)
{
    // Line feeds in comments, strings and between tokens all count.
    const std::string source = "% one\n(two\nlines) pop % three\n\n\n\n\n\n\n\n\n1 (a) add";
    // Lines count from 1 and every line feed adds one, so the expected number follows the source
    // if its text is changed.
    int line = 1 + int(std::count(source.begin(), source.end(), '\n'));
    std::vector<std::string> errors = Run(source);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\", line " + std::to_string(line) + ": float expected"),
              std::string::npos)
        << errors[0];
}

TEST_F(PssTest, OperandStackHoldsExactly1279Values)
{
    // The count and the block leave the stack before the first round, so all 1279 places are free
    // for the values.
    EXPECT_TRUE(Run("clear 1279 { 1 } repeat").empty());
    EXPECT_EQ(PssStackCount(), 1279);
    // Values stay on the stack between runs, so this single number is the 1280th. It is refused
    // and the stack stays as it was.
    std::vector<std::string> errors = Run("1");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("pss: Stack overflow"), std::string::npos);
    EXPECT_EQ(PssStackCount(), 1279);
}

TEST_F(PssTest, LoopsInsideAProcedureRunAnyNumberOfRounds)
{
    // A list template loops over its article rows inside a procedure.
    EXPECT_TRUE(Run("/p { 0 10000 { 1 add } repeat } def p").empty());
    EXPECT_EQ(Stack(), "10000");
    PssClearStack();
    // Start 1, step 3 and limit 30000 give 1, 4, 7 up to 29998, which is 10000 rounds.
    EXPECT_TRUE(Run("/f { 0 1 3 30000 { 1 add } for } def f").empty());
    EXPECT_EQ(Stack(), "10000");
    PssClearStack();
    // Loops nested in loops, a loop of one round, a procedure called in every round.
    EXPECT_TRUE(
        Run("/one { 1 add } def /n { 0 100 { 100 { one } repeat 1 { } repeat } repeat } def n")
            .empty());
    // 100 outer rounds times 100 calls of one; the inner loop of a single round adds nothing.
    EXPECT_EQ(Stack(), "10000");
    EXPECT_EQ(PssReturnDepth(), 0);
    PssClearStack();
    // An error in the 5,000th round leaves no half-run loop behind.
    std::vector<std::string> errors = Run("/e { 0 10000 { 1 add dup 5000 eq { (a) add } if } "
                                          "repeat } def e");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("float expected"), std::string::npos) << errors[0];
    EXPECT_EQ(PssReturnDepth(), 0);
    PssClearStack();
    EXPECT_TRUE(Run("/p2 { 0 3 { 1 add } repeat } def p2").empty());
    EXPECT_EQ(Stack(), "3");
}

// The program sets no limit of its own: the machine's default ends a runaway loop.
TEST_F(PssTest, ARunawayLoopEndsAtTheDefaultLimit)
{
    // The count is the largest signed 32-bit number, over four times the limit, and rounds with an
    // empty body use up steps too.
    std::vector<std::string> errors = Run("/p { 2147483647 { } repeat } def p");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("run stopped after 500000000 steps"), std::string::npos) << errors[0];
}

// A print started under the progress popup stops when its Cancel is pressed, and the files that
// print compiles afterwards are not read.
TEST_F(PssTest, CancelOnTheProgressStopsAPrint)
{
    ZrStartProgress(nullptr, "Printing", nullptr, nullptr);
    HWND popup = reinterpret_cast<HWND>(ZrGetProgressPopup());
    ASSERT_NE(popup, nullptr);
    // The popup's first child of class Button is taken as its Cancel.
    HWND cancel = FindWindowExA(popup, nullptr, "Button", nullptr);
    ASSERT_NE(cancel, nullptr);
    // Posted, not sent: the call returns without waiting for the popup to handle the click, so the
    // cancel can take effect while the loop is running.
    PostMessageA(popup, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(cancel), BN_CLICKED),
                 reinterpret_cast<LPARAM>(cancel));
    // Without the cancel the loop would end at the step limit, with its report.
    EXPECT_TRUE(Run("/p { 2147483647 { } repeat } def p /after 1 def").empty());
    EXPECT_EQ(ZrWasProgressCancelled(), 1);
    // This run is silent too, but only because the file is skipped: the check below finds no
    // symbol data.
    EXPECT_TRUE(Run("/data 1 def").empty());
    ZrEndProgress();
    for (const char* name : {"after", "data"}) {
        // Emptied for each name, or the report about the first would also satisfy the check for
        // the second.
        Reports().clear();
        ZrPssGetFloat(name);
        EXPECT_TRUE(Reported("ZrPssGetFloat: no symbol")) << name;
    }
    // The next print starts afresh.
    FreePss();
    InitPss(nullptr);
    EXPECT_TRUE(Run("/later 1 def").empty());
    EXPECT_EQ(ZrPssGetFloat("later"), 1);
}

TEST_F(PssTest, StepLimitEndsARunawayLoop)
{
    // TearDown puts the default limit back, so the low one does not reach other tests.
    PssSetStepLimit(100000);
    std::vector<std::string> errors = Run("2000000000 { } repeat");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("run stopped after 100000 steps"), std::string::npos);
}

TEST_F(PssTest, StringsMadeByOperatorsAreBounded)
{
    // Each round doubles the string, so 40 rounds would ask for 2^40 characters, about a million
    // megabytes.
    std::vector<std::string> errors = Run("(a) 40 { dup stradd } repeat");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("string too long"), std::string::npos);
}

TEST_F(PssTest, IncludeNestsFilesAndReportsTheirOwnLines)
{
    std::string inner = Write("inner.pss", "/i 1 def\n\n\n\n\n\n1 (a) add\n/j 1 def\n");
    std::vector<std::string> errors = Run(Literal(inner) + " include\n/k 1 def\n\n(x) 1 add\n");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "\"" + std::string(ExpandFullPath(inner.c_str())) + "\", line 7: float expected\n");
    EXPECT_NE(errors[1].find("t.pss\", line 4: float expected"), std::string::npos) << errors[1];
    EXPECT_EQ(ZrPssGetFloat("i"), 1);
    EXPECT_EQ(ZrPssGetFloat("k"), 1);
    // An include inside a procedure: the procedure goes on after it.
    std::string values = Write("values.pss", "/v 7 def\n/w { 8 } def w\n");
    // The stopped files left operands behind, which would show up before the 8 and 9.
    PssClearStack();
    EXPECT_TRUE(Run("/p { " + Literal(values) + " include 9 } def p").empty());
    EXPECT_EQ(Stack(), "8 9");
}

TEST_F(PssTest, IncludeOfAMissingFileIsReported)
{
    // A file that cannot be opened goes to the captured reports, not to the run-time error texts,
    // and does not end the including file: the 3 is still pushed.
    Run("(" + std::string("nowhere-at-all.pss") + ") include 3");
    EXPECT_TRUE(Reported("PssCompile: can't open file"));
    EXPECT_TRUE(Reported("nowhere-at-all.pss"));
    EXPECT_EQ(Stack(), "3");
}

TEST_F(PssTest, AnIncludeCycleStopsAtTheDepthLimit)
{
    std::string self = (dir() / "self.pss").string();
    // Set from the host because the file reads n before defining it, and an unknown name would end
    // the file with an error.
    ZrPssPutFloat("n", 0);
    std::vector<std::string> errors = Run(Literal(self) + " include /n n 1 add def\n", "self.pss");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("include: files nested more than 32 deep"), std::string::npos);
    // Every file but the innermost goes on after its include.
    EXPECT_EQ(ZrPssGetFloat("n"), kPssIncludeDepth - 1);
}

TEST_F(PssTest, HostValuesGoInAndComeOut)
{
    ZrPssPutFloat("lines", 3);
    // A host string is stored as it is, without escaping, since it does not pass through the
    // compiler. Its brackets count as characters, which makes 13.
    ZrPssPutStr("customer", "Dravik (Oslo)");
    EXPECT_TRUE(Run("customer strlen /out lines 2 mul def").empty());
    EXPECT_EQ(Stack(), "13");
    EXPECT_EQ(ZrPssGetFloat("out"), 6);
    ZrPssPutFloat("lines", 4.5);
    EXPECT_EQ(ZrPssGetFloat("lines"), 4.5);

    Reports().clear();
    // The host cannot change the kind of a symbol: the call is reported and the old string stays.
    // Code can do so with def, as the case with /x 1 and then /x (s) shows.
    ZrPssPutFloat("customer", 1);
    EXPECT_TRUE(Reported("ZrPssPutFloat: symbol is not float"));
    PssClearStack();
    Run("customer");
    EXPECT_EQ(Stack(), "(Dravik (Oslo))");
    ZrPssPutFloat("add", 1);
    EXPECT_TRUE(Reported("ZrPssPutFloat: symbol is primitive"));
    ZrPssPutStr("lines", "x");
    EXPECT_TRUE(Reported("ZrPssPutStr: symbol is not string"));
    // An unknown name and a primitive both answer 0, the same as a stored 0, so only the report
    // tells them apart.
    EXPECT_EQ(ZrPssGetFloat("nothing-here"), 0);
    EXPECT_TRUE(Reported("ZrPssGetFloat: no symbol nothing-here"));
    EXPECT_EQ(ZrPssGetFloat("add"), 0);
    EXPECT_TRUE(Reported("ZrPssGetFloat: symbol is primitive"));
    PssClearStack();
    EXPECT_TRUE(Run("1 2 add").empty());
    EXPECT_EQ(Stack(), "3");
}

TEST_F(PssTest, EscapedUserTextCannotInjectCode)
{
    // Unescaped, the first text would end the string after x and the rest would be read as
    // operators. The others try lone backslashes and unbalanced brackets.
    const char* hostile[] = {
        "x) (evil.pss) include (",        "a\\) quit (", "\\", "))))", "((",
        "back\\slash (and) \\(parens\\)",
    };
    for (const char* text : hostile) {
        Reports().clear();
        PssClearStack();
        char* escaped = PssEscapeString(text);
        std::vector<std::string> errors =
            Run("/customer (" + std::string(escaped) + ") def customer");
        // The escaped text is allocated for the caller, who must free it; the source has already
        // been run by then.
        std::free(escaped);
        EXPECT_TRUE(errors.empty()) << text;
        EXPECT_TRUE(Reports().empty()) << text;
        EXPECT_EQ(Stack(), "(" + std::string(text) + ")") << text;
    }
}

TEST_F(PssTest, CaseConversionTakesTextsOfAnyLength)
{
    std::string text(5000, 'a');
    // A single capital far into the text shows that the conversion reaches that place and keeps
    // its position.
    text[4321] = 'Q';
    ASSERT_TRUE(Run("(" + text + ") dup strupr exch strlwr").empty());
    std::string upper(5000, 'A');
    std::string lower(5000, 'a');
    upper[4321] = 'Q';
    lower[4321] = 'q';
    // Compared inside EXPECT_TRUE, so a failure does not print two texts of 5000 characters.
    EXPECT_TRUE(Stack() == "(" + upper + ") (" + lower + ")");
}

// asstr passes one double to the format, so exactly one floating-point conversion may stand in it.
// %% prints a percent sign and does not count, a star would take a further argument, and a width
// of four digits is refused.
TEST_F(PssTest, FormatCheckTakesOneDoubleConversion)
{
    const char* good[] = {"%f", "%.2f", "%-8.3e", "%+G", "x %% %g y", "% 05.1F", "%#g"};
    const char* bad[] = {"", "%", "%d", "%lf", "%f %f", "%*f", "%.f%", "%1234f", "%s%%"};
    for (const char* f : good) EXPECT_TRUE(PssIsDoubleFormat(f)) << f;
    for (const char* f : bad) EXPECT_FALSE(PssIsDoubleFormat(f)) << f;
}

TEST_F(PssTest, SecondInitKeepsTheMachine)
{
    Run("/kept 5 def");
    // On a living machine this call changes nothing; only FreePss followed by InitPss drops the
    // definitions.
    InitPss(nullptr);
    EXPECT_EQ(ZrPssGetFloat("kept"), 5);
    FreePss();
    EXPECT_FALSE(PssIsReady());
    InitPss(nullptr);
    Reports().clear();
    EXPECT_EQ(ZrPssGetFloat("kept"), 0);
    EXPECT_TRUE(Reported("ZrPssGetFloat: no symbol kept"));
}

namespace {
// The sink is a plain function without a context argument, so the text it collects has to be
// global.
std::string gConsole;
// Adds each piece by its given length, so output arriving in several calls joins up, and answers
// the number of characters taken.
int Capture(const char* text, size_t length)
{
    gConsole.append(text, length);
    return int(length);
}
}  // namespace

TEST_F(PssTest, PstackAndWordsWriteToTheConsole)
{
    ZrSetConsoleLogDir(dirText().c_str());
    ZrSetConsoleSink(&Capture);
    gConsole.clear();
    Run("1.5 (text) /name pstack");
    std::string stack = gConsole;
    gConsole.clear();
    Run("words");
    std::string words = gConsole;
    // Sink and folder are reset before the checks, so later tests do not write into this buffer or
    // this test's folder.
    ZrSetConsoleSink(nullptr);
    ZrSetConsoleLogDir(nullptr);
    EXPECT_EQ(stack, "1.5 (text) /name \n");
    // Every operator, each in a column of 16 and four blanks, four to a line.
    for (const char* name : {"def", "wlshow", "_PushBlock", "include", "stack"})
        EXPECT_NE(words.find(std::string(name) + std::string(16 - std::strlen(name), ' ') + "    "),
                  std::string::npos)
            << name;
    // 123 operators at four to a line fill 30 lines and leave three for the last, which makes 31
    // line feeds. The number must follow when an operator is added or removed.
    EXPECT_EQ(std::count(words.begin(), words.end(), '\n'), 123 / 4 + 1);
}
