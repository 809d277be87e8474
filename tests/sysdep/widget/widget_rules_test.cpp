// The arithmetic and rules of the tab control, the slider, the setting, the progress popup, the
// tree view and the shell opens, each against values worked out by hand.
#include <climits>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/hyperlink.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

// The rule tests pass plain numbers and strings to one function at a time and compare the results
// with rows of a table. The fixture is there for Reports() and Reported(), with which the
// ChopString and tree path tests check that a cut or an excess is told as well as handled.
class WidgetRulesTest : public SysdepTest { };

}  // namespace

TEST_F(WidgetRulesTest, TabAndPageIndicesCountOnlyVisiblePagesForTabs)
{
    // One flag per page, indexed by page. Tabs are counted over the pages with a 1, so C is page 2
    // but tab 1.
    const std::vector<int> abc = {1, 0, 1};  // A, hidden B, C
    // A hidden page maps to the tab of the nearest visible page before it: page 1 of abc gives tab
    // 0. With no visible page before it, as page 0 of {0, 1}, the result is -1.
    const struct {
        std::vector<int> visible;
        int page, tab;
    } toTab[] = {{abc, -1, -1},   {abc, 0, 0},    {abc, 1, 0}, {abc, 2, 1},
                 {{0, 1}, 0, -1}, {{0, 1}, 1, 0}, {{}, 0, -1}};
    for (const auto& c : toTab) EXPECT_EQ(ZrPageIndexToTab(c.visible, c.page), c.tab) << c.page;
    // A tab past the end means the last visible page, so tab 5 of abc gives page 2. A negative tab
    // or an empty list gives -1.
    const struct {
        std::vector<int> visible;
        int tab, page;
    } toPage[] = {{abc, -1, -1}, {abc, 0, 0}, {abc, 1, 2},
                  {abc, 5, 2},   {{}, 0, -1}, {{0, 0, 1}, 0, 2}};
    for (const auto& c : toPage) EXPECT_EQ(ZrTabIndexToPage(c.visible, c.tab), c.page) << c.tab;
}

TEST_F(WidgetRulesTest, SliderStepFollowsTheMagnitudeOfTheRangeAndIsAtLeastOne)
{
    // 10^(round(log10(span)) - 2) / 2, truncated: span 101 -> 10^0/2, 1001 -> 10^1/2 ...
    const struct {
        // Span 101 gives 1/2, which truncates to 0 and is raised to 1. The full int range has a
        // span of 4294967296, which no int holds; its logarithm 9.63 rounds to 10, so the step is
        // 10^8 / 2. A reversed range gives 1.
        int minimum, maximum, step;
    } cases[] = {{0, 100, 1},
                 {0, 1000, 5},
                 {0, 10000, 50},
                 {0, 0, 1},
                 {5, 3, 1},
                 {-5, 5, 1},
                 {INT_MIN, INT_MAX, 50000000},
                 {INT_MAX, INT_MIN, 1},
                 {0, 3161, 5},    // log10(3162) = 3.49996 rounds down
                 {0, 3162, 50}};  // log10(3163) = 3.50010 rounds up
    for (const auto& c : cases)
        EXPECT_EQ(ZrSliderStep(c.minimum, c.maximum), c.step) << c.minimum << ".." << c.maximum;
}

TEST_F(WidgetRulesTest, SliderKnobAndDragValuesStayInsideTheTrackForEveryRange)
{
    // A track of 112 pixels has 100 pixels of travel.
    const struct {
        // A vertical track counts from the other end: 25 of 100 stands at 100 - 25 = 75. An empty
        // or reversed range puts the knob at its minimum end, which is offset 0 when horizontal
        // and 100 when vertical.
        int minimum, maximum, value, vertical, offset;
    } knobs[] = {{0, 100, 50, 0, 50},
                 {0, 100, 25, 1, 75},
                 {0, 100, 100, 1, 0},
                 {0, 100, 0, 0, 0},
                 {7, 7, 7, 0, 0},
                 {9, 3, 5, 1, 100},
                 {INT_MIN, INT_MAX, INT_MAX, 0, 100},
                 {INT_MIN, INT_MAX, INT_MIN, 1, 100}};
    for (const auto& k : knobs)
        EXPECT_EQ(ZrSliderKnobOffset(112, k.minimum, k.maximum, k.value, k.vertical), k.offset)
            << k.minimum << ".." << k.maximum << " at " << k.value;
    const struct {
        // The pointer position p is 6 pixels more than the knob offset it stands for: 56 - 6 = 50
        // gives 50, and vertically 31 - 6 = 25 gives 75. Lengths 12 and 8 leave no travel to
        // divide by, so the minimum comes back.
        int length, minimum, maximum, p, vertical, value;
    } drags[] = {{112, 0, 100, 6, 0, 0},   {112, 0, 100, 106, 0, 100},
                 {112, 0, 100, -40, 0, 0}, {112, 0, 100, 900, 0, 100},
                 {112, 0, 100, 56, 0, 50}, {112, 0, 100, 6, 1, 100},
                 {112, 0, 100, 31, 1, 75}, {12, 0, 100, 6, 0, 0},
                 {8, 0, 100, 6, 0, 0},     {112, 4, 4, 50, 0, 4},
                 {112, 9, 1, 50, 0, 9},    {112, INT_MIN, INT_MAX, 106, 0, INT_MAX}};
    for (const auto& d : drags)
        EXPECT_EQ(ZrSliderValueAt(d.length, d.minimum, d.maximum, d.p, d.vertical), d.value)
            << d.length << " " << d.minimum << ".." << d.maximum << " at " << d.p;
    EXPECT_EQ(ZrClampSliderValue(0, 100, 250), 100);
    EXPECT_EQ(ZrClampSliderValue(0, 100, -3), 0);
    // In a reversed range the minimum wins, whatever the value.
    EXPECT_EQ(ZrClampSliderValue(10, 2, 5), 10);
}

TEST_F(WidgetRulesTest, SliderFieldIsWideEnoughForEveryValueOfTheRange)
{
    const struct {
        // The minus sign takes a place too, so -50 needs 3. The wider of the two ends decides: 0
        // to 10 needs 2.
        int minimum, maximum, digits;
    } cases[] = {{0, 100, 3},   {0, 9, 1}, {0, 10, 2},      {0, 0, 1},
                 {-50, -10, 3}, {5, 3, 1}, {0, INT_MAX, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(ZrSliderFieldDigits(c.minimum, c.maximum), c.digits) << c.minimum;
}

TEST_F(WidgetRulesTest, SettingGridFillsRowsAndTakesIconIdsFromTheLabel)
{
    const struct {
        // Without the one-column flag the style's number is the row count, and columns are rounded
        // up: 9 items in 2 rows make 5 columns. Style 0 still gives one row. With the flag the
        // rows follow the items, and no items still leave a grid of 1 by 1.
        int items;
        uint32_t style;
        int columns, rows;
    } grids[] = {{9, 2, 5, 2},
                 {3, 1 | kSettingOneColumn, 1, 3},
                 {0, 1 | kSettingOneColumn, 1, 1},
                 {0, 3, 1, 3},
                 {4, 0, 4, 1},
                 {10, 255, 1, 255}};
    for (const auto& g : grids) {
        // Neither value is a possible result, so an output that was not written shows up as a
        // mismatch.
        int columns = -1, rows = -1;
        ZrSettingGrid(g.items, g.style, &columns, &rows);
        EXPECT_EQ(columns, g.columns) << g.items << " items, style " << g.style;
        EXPECT_EQ(rows, g.rows) << g.items << " items, style " << g.style;
    }
    const struct {
        // Digits are read from after the '#' up to the first other character, so "#7abc" is 7 and
        // a bare "#" is 0. A label without '#' gives -1, and a number too long for an int stops at
        // 999999999.
        const char* label;
        int id;
    } icons[] = {{"#300", 300}, {"#7abc", 7},  {"#", 0},
                 {"2-3", -1},   {nullptr, -1}, {"#99999999999", 999999999}};
    for (const auto& i : icons) EXPECT_EQ(ZrSettingIconId(i.label), i.id);
}

TEST_F(WidgetRulesTest, ChopStringKeepsEveryLineAndReportsMoreThanANoticeShows)
{
    const struct {
        // A newline separates lines and does not end them, so "a\n" is two lines, the second
        // empty, and empty text is one empty line.
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {{"", {""}}, {"a\nb", {"a", "b"}}, {"a\n", {"a", ""}}, {"\n\n", {"", "", ""}}};
    for (const auto& c : cases) {
        // The array ends with a null pointer, which the loop below relies on, and the caller gives
        // it back through ZrFreeChoppedString.
        char** lines = ChopString(c.text.c_str());
        ASSERT_NE(lines, nullptr);
        std::vector<std::string> got;
        for (char** l = lines; *l; l++) got.push_back(*l);
        EXPECT_EQ(got, c.lines);
        ZrFreeChoppedString(lines);
    }
    EXPECT_TRUE(Reports().empty());
    std::string many;
    // Sixty lines that each end in a newline make 61 entries, the last one empty. All are kept
    // although the excess is reported.
    for (int i = 0; i < 60; i++) many += "line " + std::to_string(i) + "\n";
    char** lines = ChopString(many.c_str());
    int count = 0;
    while (lines[count]) count++;
    EXPECT_EQ(count, 61);
    EXPECT_STREQ(lines[59], "line 59");
    ZrFreeChoppedString(lines);
    EXPECT_TRUE(Reported("to many newlines to notice"));
    EXPECT_EQ(ChopString(nullptr), nullptr);
}

TEST_F(WidgetRulesTest, ProgressPopupGeometry)
{
    ProgressGeometry g = ZrProgressGeometry(100, 40, 25);
    EXPECT_EQ(g.width, 224);
    EXPECT_EQ(g.windowHeight, 123);
    EXPECT_EQ(g.clientHeight, 40 + 25 + 58);
    EXPECT_EQ(g.barTop, 60);
    EXPECT_EQ(g.barBottom, 76);
    // 400 gives 400 + 50. The 100 above would give 150 the same way but comes out as 224, the
    // narrowest width.
    EXPECT_EQ(ZrProgressGeometry(400, 10, 25).width, 450);
}

TEST_F(WidgetRulesTest, TreePathsStateTogglesAndExpandFlags)
{
    EXPECT_EQ(TreeViewJoinPath("", "a"), "/a");
    EXPECT_EQ(TreeViewJoinPath("/b", "c"), "/b/c");
    // An empty key still adds its separator, so the item's path differs from its parent's.
    EXPECT_EQ(TreeViewJoinPath("/b", ""), "/b/");
    EXPECT_TRUE(Reports().empty());
    // The full path would be 251 + 1 + 20 = 272 characters. A buffer of 260 holds 259 and the
    // terminator, hence the size checked next.
    std::string cut = TreeViewJoinPath("/" + std::string(250, 'x'), std::string(20, 'y'));
    EXPECT_EQ(cut.size(), 259u);
    EXPECT_TRUE(Reported("mSafeStrCat: buffer overwrite, size 260"));
    // State 1 becomes 2, and each other state listed becomes 1, including 0 and 3.
    const int toggles[][2] = {{1, 2}, {2, 1}, {3, 1}, {0, 1}};
    for (const auto& t : toggles) EXPECT_EQ(TreeViewToggledState(t[0]), t[1]);
    // Actions: 1 collapse, 2 expand, 0x4000 partial, 0x8000 reset.
    const unsigned actions[][2] = {
        {1, 1 | 16}, {2, 4 | 16}, {0x8001, 1 | 2 | 16}, {0x4002, 4 | 8 | 16}, {0, 0}};
    // Collapse gives 1 and expand 4, reset adds 2, partial adds 8, and each real action carries
    // 16. Expanding is thus 4 + 16 = 20, the number the tree window test sees in its callback.
    for (const auto& a : actions) EXPECT_EQ(TreeViewExpandFlags(a[0]), int(a[1])) << a[0];
}

TEST_F(WidgetRulesTest, ShellOpensDocumentsAndWebAddressesAsksForProgramsRefusesTheRest)
{
    const struct {
        // Schemes match in either case. Trailing dots and spaces do not hide an extension, since
        // Windows drops them from file names, and a dot in a folder name is not one. A colon is
        // accepted after a drive letter or a known scheme, so "notes.txt:hidden.exe" is refused.
        const char* target;
        ZrShellTargetKind kind;
    } cases[] = {
        {"http://example.com/a", kShellOpen},
        {"HTTPS://example.com", kShellOpen},
        {"mailto:shop@example.com", kShellOpen},
        {"C:\\plans\\room.pdf", kShellOpen},
        {"\\\\server\\share\\price list.xls", kShellOpen},
        {"manual.html", kShellOpen},
        {"C:\\plans\\", kShellOpen},
        {"C:\\tools\\setup.exe", kShellAskFirst},
        {"run.BAT", kShellAskFirst},
        {"script.vbs", kShellAskFirst},
        {"trick.exe. ", kShellAskFirst},
        {"C:\\a.b\\noext", kShellOpen},
        {"file:///C:/tools/setup.exe", kShellRefuse},
        {"javascript:alert(1)", kShellRefuse},
        {"ftp://example.com", kShellRefuse},
        {"ms-settings:display", kShellRefuse},
        {"notes.txt:hidden.exe", kShellRefuse},
        {"line\nbreak.txt", kShellRefuse},
        {"", kShellRefuse},
        {"   ", kShellRefuse},
        {nullptr, kShellRefuse},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZrClassifyShellTarget(c.target), c.kind) << (c.target ? c.target : "(null)");
    EXPECT_EQ(ZrIsProgramTarget("C:\\tools\\setup.exe"), 1);
    // This question is narrower than kShellAskFirst: a batch file is asked about but does not
    // count as a program. The two addresses below end in ".com", which must not be taken for a
    // program's extension.
    EXPECT_EQ(ZrIsProgramTarget("run.bat"), 0);
    EXPECT_EQ(ZrIsProgramTarget("https://shop.example.com"), 0);
    EXPECT_EQ(ZrIsProgramTarget("mailto:a@example.com"), 0);
    EXPECT_EQ(ZrIsProgramTarget(nullptr), 0);
}
