// The toolbox window class: its own slots over BasicWindowClass's, the title strip's press and
// click (auto-hide), the toolbox model's tabs, hover feedback of the entries, tool tips and the
// developers' keys.
#include "kernel/class/window/toolbox.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/class/toolbox/model.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/layer.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/pkg/pkg.h"
#include "kernel/tbwidget/hchoice.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

std::vector<std::string> gHover;
void Enter(Snapper* obj, PointValue)
{
    gHover.push_back("enter " + std::to_string(GetObjLayer(obj)));
}
void Exit(Snapper* obj, PointValue)
{
    gHover.push_back("exit " + std::to_string(GetObjLayer(obj)));
}
void Tip(Snapper*, PointValue, char* text) { std::strcpy(text, "entry tip"); }
std::vector<std::string> gShown;
void ShowPkg(const char* pkg) { gShown.push_back(pkg); }

class ToolboxWindowTest : public CurDrawingTest {
protected:
    static constexpr double kEntryY = 3.0;  // well below the title strip
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        // The object model's fixture empties the symbol tables after each test; the package
        // layer registers its symbols once per run.
        static const PropSymbolEntry kToolboxFlag {&cCurPkgSym::hasToolBox, "hasToolBox",
                                                   PROP_BOOL};
        RegisterPropSymbols(&kToolboxFlag, 1, "cCurPkgSym");
        InitRs();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitClassLayer();
        gHover.clear();
        gShown.clear();
        ResetToolboxWindowState();
        ToolboxModelServices services {};
        services.showPkgToolbox = &ShowPkg;
        SetToolboxModelServices(services);
    }
    void TearDown() override
    {
        ApplyToolboxAutoHide(0);
        FreeToolboxModel();
        ClearToolboxModelServices();
        FreeConfigTables();
        FreePkgInfo();
        FreeRsTables();
        FreePrefs();
        ResetToolboxWindowState();
        CurDrawingTest::TearDown();
    }
    static CanvasWindow* Tb() { return GetCurToolboxWindow(); }
    template <class Fn> static Fn SlotFn(int32_t slot)
    {
        return reinterpret_cast<Fn>(GetWindowSlot(Tb()->klass, slot));
    }
    // Two tools "A" and "B" in one group.
    void TwoTools()
    {
        std::string path = dirText() + "/config.dat";
        std::ofstream(path) << "$VelkArgs\n$Pkgs\n$Groups\nG\n : A\n : B\n";
        ASSERT_EQ(ReadConfigAt(path.c_str()), 1);
        for (const char* name : {"A", "B"}) {
            PkgObject* pkg = NewPkg(NewPkgClass(name, nullptr));
            PutPkg(name, pkg);
            PutProp(pkg, &cCurPkgSym::hasToolBox, 1);
        }
        FreeToolboxModel();  // built again from what was read, as after package loading
    }
    // An entry in the toolbox view whose layer names it.
    Snapper* HoverEntry(double x, int layer)
    {
        SnapperClass* k = MakeClass(("Hover" + std::to_string(layer)).c_str(), GetBasicClass());
        ClassSlots(k)[kSelMouseEnter] = reinterpret_cast<SnapperMethod>(&Enter);
        ClassSlots(k)[kSelMouseExit] = reinterpret_cast<SnapperMethod>(&Exit);
        ClassSlots(k)[kSelToolTip] = reinterpret_cast<SnapperMethod>(&Tip);
        Graph* square = NewGRect(-0.4, -0.4, 0.8, 0.8, nullptr);
        PutClassGraphs(k, square, square);  // drawn and picked by the same square
        Snapper* e = Make(k, x, kEntryY, 0, layer);
        InsertAndShow(GetCurToolboxView(), e, MakePoint(x, kEntryY), 0);
        return e;
    }
    static PointValue Screen(double x, double y)
    {
        return ModelToScreen(GetCurToolboxView(), MakePoint(x, y));
    }
};

TEST_F(ToolboxWindowTest, OwnSlotsOverTheBasicClass)
{
    WindowClass* basic = FindWindowClass("BasicWindowClass");
    ASSERT_NE(basic, nullptr);
    const std::vector<int32_t> own = {0, 1, 2, 3, 4, 6, 10, 12, 16, 17, 20, 21, 22};
    for (int32_t slot = 0; slot < kWindowClassSlots; slot++) {
        bool mine = std::find(own.begin(), own.end(), slot) != own.end();
        WindowMethod fn = GetWindowSlot(Tb()->klass, slot);
        if (mine) {
            EXPECT_NE(fn, nullptr) << slot;
        } else {
            EXPECT_EQ(fn, GetWindowSlot(basic, slot)) << slot;
        }
    }
}

TEST_F(ToolboxWindowTest, TitleClicksToggleAutoHideAndAreStored)
{
    auto click = SlotFn<WindowPointFn>(kWinOnClick);
    auto press = SlotFn<WindowPointFn>(kWinOnPress);
    const struct {
        double x, y;
        int32_t inTitle;
    } cases[] = {{0, 0, 1}, {60, 23, 1}, {120, 10, 1}, {60, 24, 0}, {121, 5, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsInToolboxTitle(Tb(), c.x, c.y), c.inTitle) << c.x << "," << c.y;
        int32_t before = GetAutoHideToolbox();
        press(Tb(), MakePoint(c.x, c.y));
        EXPECT_EQ(GetAutoHideToolbox(), before);  // a press only redraws the pin
        click(Tb(), MakePoint(c.x, c.y));
        EXPECT_EQ(GetAutoHideToolbox(), c.inTitle ? !before : before);
        if (c.inTitle) {
            EXPECT_EQ(GetPrefINT("ZR", "AutoHideToolbox"), GetAutoHideToolbox());
        }
    }
}

TEST_F(ToolboxWindowTest, PressOnATabSelectsItsTool)
{
    TwoTools();
    auto press = SlotFn<WindowPointFn>(kWinOnPress);
    // 120 x 300, one group: tabs of (300 - 25) / 2 = 137, cut to 73, from y = 24 at x = 88.
    press(Tb(), MakePoint(100, 24 + 73 + 5));
    EXPECT_EQ(gShown, std::vector<std::string>({"B"}));
    EXPECT_STREQ(GetActiveToolboxPkg(), "B");
    press(Tb(), MakePoint(100, 30));
    EXPECT_STREQ(GetActiveToolboxPkg(), "A");
}

TEST_F(ToolboxWindowTest, HoverMovesFromEntryToEntry)
{
    HoverEntry(0.5, 4);
    HoverEntry(2.5, 5);
    auto move = SlotFn<WindowPointFn>(kWinOnMove);
    const struct {
        double x;
        std::vector<std::string> heard;
    } steps[] = {{0.5, {"enter 4"}},
                 {0.55, {}},
                 {2.5, {"exit 4", "enter 5"}},
                 {1.6, {"exit 5"}},
                 {0.5, {"enter 4"}}};
    for (const auto& s : steps) {
        gHover.clear();
        move(Tb(), Screen(s.x, kEntryY));
        EXPECT_EQ(gHover, s.heard) << s.x;
    }
    // The title strip's hover follows the pointer.
    move(Tb(), MakePoint(5, 5));
    EXPECT_EQ(IsToolboxTitleHovered(), 1);
    move(Tb(), Screen(0.5, kEntryY));
    EXPECT_EQ(IsToolboxTitleHovered(), 0);
}

TEST_F(ToolboxWindowTest, ToolTipsOfPinTabAndEntry)
{
    TwoTools();
    PutRs("ZRAutoHide", "default", strdup("Hide the toolbox automatically"));
    PutRSPkg("A", "");
    PutRs("AToolboxToolTip", "default", strdup("Tool A"));
    HoverEntry(0.5, 4);
    auto tip = SlotFn<WindowTipFn>(kWinOnToolTip);
    PointValue entry = Screen(0.5, kEntryY);
    const struct {
        PointValue p;
        const char* text;
    } cases[] = {{MakePoint(100, 10), "Hide the toolbox automatically"},
                 {MakePoint(100, 40), "Tool A"},
                 {entry, "entry tip"},
                 {MakePoint(40, 290), ""}};
    for (const auto& c : cases) {
        std::vector<char> text(kToolTipBuffer, '\0');
        tip(Tb(), c.p, text.data());
        EXPECT_STREQ(text.data(), c.text) << c.p.x << "," << c.p.y;
    }
}

TEST_F(ToolboxWindowTest, DeveloperKeySwitchesTheCompactDisplay)
{
    TwoTools();
    auto key = SlotFn<WindowKeyFn>(kWinOnKey);
    CConfigGroup* group = GetToolboxModel()->GetActiveGroup();
    ASSERT_NE(group, nullptr);
    int32_t compact = group->IsCompact();
    key(Tb(), 's', 1, 0, 0, 0);
    EXPECT_EQ(group->IsCompact(), !compact);
    SetDeveloperMode(0, 0);
    key(Tb(), 's', 1, 0, 0, 0);
    EXPECT_EQ(group->IsCompact(), !compact);
}

// "i" draws the test bitmap in developer and in debug-user mode, and in neither it is an
// ordinary key.
int gTestBitmaps = 0;
TEST_F(ToolboxWindowTest, DeveloperKeyDrawsTheTestBitmap)
{
    TwoTools();
    ToolboxWindowHooks hooks {};
    hooks.printTestBitmap = [] { gTestBitmaps++; };
    SetToolboxWindowHooks(hooks);
    auto key = SlotFn<WindowKeyFn>(kWinOnKey);
    gTestBitmaps = 0;
    key(Tb(), 'i', 1, 0, 0, 0);
    EXPECT_EQ(gTestBitmaps, 1);
    SetDeveloperMode(0, 1);
    key(Tb(), 'i', 1, 0, 0, 0);
    EXPECT_EQ(gTestBitmaps, 2);
    SetDeveloperMode(0, 0);
    key(Tb(), 'i', 1, 0, 0, 0);
    EXPECT_EQ(gTestBitmaps, 2);
    ClearToolboxWindowHooks();
}

// What a flush of the toolbox view's queued boxes draws over each box: the page's labels and
// choices, the package's extras (recorded here) and the model's tabs.
std::vector<RectValue> gOverlaid;
void Overlay(const char*, RectValue rect) { gOverlaid.push_back(rect); }

void ChoiceTip(HChoice*, const char* label, const char*, double, double, char* buffer, int size)
{
    std::snprintf(buffer, size_t(size), "tip %s", label ? label : "");
}

TEST_F(ToolboxWindowTest, AFlushedBoxIsPaintedOverWithThePageControls)
{
    ToolboxWindowHooks hooks {};
    hooks.drawPkgExtras = &Overlay;
    SetToolboxWindowHooks(hooks);
    gOverlaid.clear();
    View* view = GetCurToolboxView();
    ASSERT_NE(view, nullptr);
    const RectValue box = MakeRect(1, 2, 2, 1);
    // A page choice placed in pixels inside the box: painted, it knows its bounds.
    const PointValue at = Screen(1.2, 2.6);
    HChoice* choice = CreateHChoice(GetWindowPixWin(Tb()), "", MakeFont(4, 0, 0), 9, at.x, at.y,
                                    nullptr, &ChoiceTip);
    AppendHChoice(choice, "Low", "Low");
    ShowTbWidget(choice, 0);
    ASSERT_EQ(choice->bounds.width, 0);
    QueueRedraw(view, box, 0);
    FlushRedraw(view);
    ClearToolboxWindowHooks();
    EXPECT_GT(choice->bounds.width, 0) << "the choice was not painted";
    // Its tool tip is found where it was painted.
    std::vector<char> text(kToolTipBuffer, '\0');
    SlotFn<WindowTipFn>(kWinOnToolTip)(
        Tb(), MakePoint(choice->bounds.x + 2, choice->bounds.y + choice->bounds.height / 2),
        text.data());
    EXPECT_STREQ(text.data(), "tip Low");
    DeleteHChoice(choice);
    ASSERT_EQ(gOverlaid.size(), 1u);
    // The box went to pixels, with the redraw's margin, and back: it is covered, and not by
    // more than three pixels (1/30 m each) on any side.
    const RectValue& r = gOverlaid[0];
    const double margin = 3.0 / 30 + 1e-6;
    EXPECT_LE(r.x, box.x);
    EXPECT_LE(r.y, box.y);
    EXPECT_GE(r.x + r.width, box.x + box.width);
    EXPECT_GE(r.y + r.height, box.y + box.height);
    EXPECT_GE(r.x, box.x - margin);
    EXPECT_GE(r.y, box.y - margin);
    EXPECT_LE(r.x + r.width, box.x + box.width + margin);
    EXPECT_LE(r.y + r.height, box.y + box.height + margin);
}

}  // namespace
