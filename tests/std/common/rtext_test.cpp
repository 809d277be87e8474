// Labels (RText): the frame of their lines (an empty line counts for the height, not the width; no
// lines give the margin's square at the origin), the leader's end on the frame nearest the origin
// (checked against points worked out by hand), a new label in the preferences' font and height, its
// graph of one text node per line with the frame first when asked for, a tied label turned to read
// upright whatever its attach faces, and the dialog built in English and German.
#include "std/common/text/rtext.h"

#include <windows.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/text/rtextdata.h"
#include "tests/support/app_paths.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"
#include "tests/support/shipped_home.h"
#include "tests/support/view_fixture.h"

namespace {

TEST(RTextLeader, NearestCornerOrSideMiddle)
{
    struct Case {
        RectValue frame;
        PointValue want;
    };
    const Case cases[] = {
        {{1, 1, 2, 1}, {1, 1}},         // above left of the frame: its corner
        {{-1, 0.5, 2, 1}, {0, 0.5}},    // straight above: the middle of the top side
        {{0.5, -0.5, 1, 1}, {0.5, 0}},  // left of it: the middle of the left side
        {{-3, -1, 2, 1}, {-1, 0}},      // below right: the lower right corner
        {{-1, -1, 2, 2}, {0, -1}},      // round the origin: the first of the equally near
        {{-2, -3, 4, 1}, {0, -2}},      // below: the middle of the lower side
    };
    for (const Case& c : cases) {
        const PointValue got = RTextLeaderPointOf(c.frame);
        EXPECT_NEAR(got.x, c.want.x, 1e-12) << c.frame.x << " " << c.frame.y;
        EXPECT_NEAR(got.y, c.want.y, 1e-12) << c.frame.x << " " << c.frame.y;
    }
}

class Labels : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Preferences are read from the test's own folder, texts from the shipped ones. The
        // folders come first: the package's start takes its resource folder from them.
        ASSERT_TRUE(InstallShippedStd(dir()));
        InitClassLayer();
        RegisterCustomSymbols();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitStdCommon();
        RegisterStdCommonClasses();
        view_ = MakeView(400, 300, 100);
        measurePx_ = WindowOf(view_)->canvas.px;
        ZrSetTextMeasurePixWindowFn([] { return measurePx_; });
        Reports().clear();
    }
    void TearDown() override
    {
        ZrSetTextMeasurePixWindowFn(nullptr);
        FreePkgInfo();
        RemoveShippedStd();
        ViewTest::TearDown();
    }
    View* view_ = nullptr;
    static inline PixWindowRec* measurePx_ = nullptr;
};

TEST_F(Labels, FrameOfTheLines)
{
    const std::vector<std::string> one = {"Kitchen wall"};
    const std::vector<std::string> withEmpty = {"Kitchen wall", ""};
    RTextData* a = NewRTextData(&one, 0.2, 1, 0, 0, MakeRgb(0, 0, 0));
    RTextData* b = NewRTextData(&withEmpty, 0.2, 1, 0, 0, MakeRgb(0, 0, 0));
    RTextData* none = NewRTextData(nullptr, 0.2, 1, 0, 0, MakeRgb(0, 0, 0));
    const PointValue at = MakePoint(1, 2);
    const RectValue line =
        GetTextExtents(at, 0.2, MakeFont(1, 0, 0), 0, "Kitchen wall", 1, nullptr, nullptr);
    const RectValue gm = GetTextExtents(at, 0.2, MakeFont(1, 0, 0), 0, "gM", 1, nullptr, nullptr);
    ASSERT_GT(line.width, 0.5);
    // One line: grown by a third of its height, at most 0.05.
    const double m = std::min<double>(line.height / 3, 0.05);
    const RectValue fa = MeasureRTextLines(a, at, 0);
    EXPECT_NEAR(fa.x, line.x - m, 1e-6);
    EXPECT_NEAR(fa.width, line.width + 2 * m, 1e-6);
    EXPECT_NEAR(fa.height, line.height + 2 * m, 1e-6);
    // An empty line: the height of "gM", no width.
    const RectValue fb = MeasureRTextLines(b, at, 0);
    const double mb = std::min<double>(gm.height / 3, 0.05);
    EXPECT_NEAR(fb.width, line.width + 2 * mb, 1e-6);
    EXPECT_NEAR(fb.height, line.height + gm.height + 2 * mb, 1e-6);
    // No lines: the margin's square round the origin.
    const RectValue fn = MeasureRTextLines(none, at, 0);
    EXPECT_NEAR(fn.x, -0.05, 1e-6);
    EXPECT_NEAR(fn.y, -0.05, 1e-6);
    EXPECT_NEAR(fn.width, 0.1, 1e-6);
    EXPECT_NEAR(fn.height, 0.1, 1e-6);
    for (RTextData* d : {a, b, none}) FreeRTextData(&d);
}

TEST_F(Labels, NewLabelTakesThePreferencesAndDrawsEveryLine)
{
    PutPrefINT("StdCommon", "RTextFont", 2);
    PutPrefREAL("StdCommon", "RTextHeight", 0.25);
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "RText"));
    ASSERT_NE(klass, nullptr);
    Snapper* obj = Show(view_, klass, 2, 2);
    ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdEnter)(obj, obj->p);
    RTextData* d = GetRTextData(obj);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(HasOwnProp(obj, &StdCommonProp::RotatedText));
    // Its own content, in the preferences' font and height.
    EXPECT_NE(d, reinterpret_cast<RTextData*>(GetPropOrNil(klass, &StdCommonProp::RotatedText)));
    EXPECT_EQ(d->font & 0xFFFF, 2u);
    EXPECT_DOUBLE_EQ(d->height, 0.25);
    EXPECT_EQ(d->lines, std::vector<std::string>({"Text"}));
    // Three lines, framed: the frame's rectangle, then one text node per line.
    d->lines = {"One", "", "Three\twith a tab"};
    PutProp(obj, &StdCommonProp::HasFrame, 1);
    ReshapeObj(obj);
    std::vector<int> kinds;
    for (Graph* c = static_cast<GCollection*>(GetObjGraph(obj))->first; c; c = c->next)
        kinds.push_back(c->kind);
    EXPECT_EQ(kinds, std::vector<int>({kGPolygon, kGRText, kGRText, kGRText}));
    auto* third =
        static_cast<GRText*>(static_cast<GCollection*>(GetObjGraph(obj))->first->next->next->next);
    EXPECT_STREQ(third->text, "Three with a tab");
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// A label or text whose class came without snaps gets them from its reshape; they answer for the
// object, whose markers are placed through them.
TEST_F(Labels, SnapsMadeByTheReshapeBelongToTheObject)
{
    for (const char* name : {"RText", "Text"}) {
        auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", name));
        ASSERT_NE(klass, nullptr) << name;
        Snapper* obj = Show(view_, klass, 2, 2);
        ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdEnter)(obj, obj->p);
        FreeSnaps(obj->snap);
        obj->snap = nullptr;
        ReshapeObj(obj);
        ASSERT_NE(obj->snap, nullptr) << name;
        for (Snap* s = obj->snap; s; s = s->next) EXPECT_EQ(s->obj, obj) << name;
    }
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// Tied at its origin, a label draws its leader to the nearest point of its frame: dashed, or a
// line with an arrowhead at the origin when the text is more than 0.3 m away in x or y.
TEST_F(Labels, LeaderOfATiedLabel)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "RText"));
    ASSERT_NE(klass, nullptr);
    Snapper* obj = Show(view_, klass, 2, 2);
    ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdEnter)(obj, obj->p);
    Snapper* box = Show(view_, MakeClass("Box"), 2, 2);
    auto leaderOf = [&]() -> std::vector<int> {
        std::vector<int> kinds;
        for (Graph* c = static_cast<GCollection*>(GetObjGraph(obj))->first; c; c = c->next)
            kinds.push_back(c->kind);
        return kinds;
    };
    // Not tied: the text alone.
    PutPointProp(obj, &StdCommonProp::QuenbyTextPos, 1, 1);
    ReshapeObj(obj);
    EXPECT_EQ(leaderOf(), std::vector<int>({kGRText}));
    ConnectSnap(obj, box, FindSnap(obj, &StdCommonZname::QuenbyTextSnap), &zg::DrawCenter);
    ASSERT_NE(GetSnapNameConnect(obj, &StdCommonZname::QuenbyTextSnap), nullptr);
    struct Case {
        PointValue text;
        int arrow;
        std::vector<int> kinds;
        int lineType;
    };
    const Case cases[] = {
        {{1, 1}, 0, {kGRText, kGVector}, 2},
        {{1, 1}, 1, {kGRText, kGVector, kGCollection}, 1},
        // Within 0.3 m of the origin in both directions: no arrowhead.
        {{0.1, 0.05}, 1, {kGRText, kGVector}, 1},
    };
    for (const Case& c : cases) {
        PutPointProp(obj, &StdCommonProp::QuenbyTextPos, c.text.x, c.text.y);
        PutProp(obj, &StdCommonProp::HasArrow, c.arrow);
        ReshapeObj(obj);
        ASSERT_EQ(leaderOf(), c.kinds) << c.text.x << " " << c.arrow;
        Graph* vector = static_cast<GCollection*>(GetObjGraph(obj))->first->next;
        EXPECT_EQ(static_cast<GVector*>(vector)->lineType, c.lineType);
        const PointValue end = GetGVectorPoint(vector, 1);
        const PointValue want = RTextLeaderPointOf(MeasureRText(obj));
        EXPECT_NEAR(end.x, want.x, 1e-9);
        EXPECT_NEAR(end.y, want.y, 1e-9);
        // The end lies on the frame.
        const RectValue f = MeasureRText(obj);
        EXPECT_TRUE(std::fabs(end.x - f.x) < 1e-6 || std::fabs(end.x - f.x - f.width) < 1e-6 ||
                    std::fabs(end.y - f.y) < 1e-6 || std::fabs(end.y - f.y - f.height) < 1e-6);
    }
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST(RTextUpright, LeftwardTurnsGoHalfRound)
{
    constexpr double kPi = 3.141592653589793;
    const struct {
        double turn, want;
    } cases[] = {
        {0, 0},
        {kPi / 4, kPi / 4},
        {kPi / 2, 3 * kPi / 2},  // straight down the page reads from the right instead
        {3 * kPi / 4, 7 * kPi / 4},
        {kPi, 0},
        {5 * kPi / 4, kPi / 4},
        {3 * kPi / 2, 3 * kPi / 2},
        {5 * kPi / 3, 5 * kPi / 3},
        {-kPi / 6, 11 * kPi / 6},
        {3 * kPi, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(UprightRTextTurn(c.turn), c.want, 1e-12) << c.turn;
}

// Tied to an attach that faces left or down the page, a label turns half round about the tied
// point, so that its text reads upright; one facing right or up keeps the attach's turn.
TEST_F(Labels, ATiedLabelReadsUpright)
{
    constexpr double kPi = 3.141592653589793;
    SnapperClass* shelf = MakeShelfClass();
    // A point that takes any turn (a room marker's corner) offers the pointer's direction as the
    // angle: a label (either kind) takes the tied object's turn there, not that direction.
    const struct {
        const char* label;
        double shelfTurn, attachAngle, want;
        bool anyTurn;
    } cases[] = {
        {"RText", 0, 0, 0, false},
        {"RText", 0, kPi, 0, false},
        {"RText", kPi / 2, 0, 3 * kPi / 2, false},
        {"RText", kPi / 4, kPi, kPi / 4, false},
        {"RText", 3 * kPi / 2, 0, 3 * kPi / 2, false},
        {"RText", 5 * kPi / 3, 0, 5 * kPi / 3, false},
        {"RText", 5 * kPi / 6, 0, 11 * kPi / 6, false},
        {"RText", 0, 0.8, 0, true},
        {"RText", 0, 3 * kPi / 4, 0, true},
        {"RText", kPi / 6, 5.1, kPi / 6, true},
        {"RText", kPi, 0.8, 0, true},
        {"QuenbyText", kPi / 2, 0, kPi / 2, false},
        {"QuenbyText", 0, 0.8, 0, true},
        {"QuenbyText", kPi / 6, 5.1, kPi / 6, true},
        {"QuenbyText", kPi, 0.8, kPi, true},
    };
    for (const auto& c : cases) {
        auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", c.label));
        ASSERT_NE(klass, nullptr) << c.label;
        Snapper* box = Show(view_, shelf, 3, 1, c.shelfTurn);
        Snapper* label = Show(view_, klass, 0, 0);
        ObjSlot<void (*)(Snapper*, PointValue)>(label, kStdEnter)(label, label->p);
        ReshapeObj(label);
        Attach* centre = FindAttach(box, &zn::center);
        ASSERT_NE(centre, nullptr);
        if (c.anyTurn) PutAttachCarry(centre);
        const PointValue at = TransformObjPos(box, MakePoint(0.5, 0));
        SnapAngle placement {FindSnap(label, &StdCommonZname::QuenbyTextSnap), c.attachAngle,
                             centre, at};
        ASSERT_NE(placement.snap, nullptr) << c.label;
        BeginAnimation(label, MakePoint(0, 0), label->rot);
        ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(label, kStdDoSnap)(label, at,
                                                                                        &placement);
        EXPECT_NEAR(label->rot, c.want, 1e-9)
            << c.label << " " << c.shelfTurn << " " << c.attachAngle;
        EXPECT_NEAR(label->p.x, at.x, 1e-9) << c.label;
        EXPECT_NEAR(label->p.y, at.y, 1e-9) << c.label;
        EndAnyAnimation();
    }
}

ZrWidget W(const char* name) { return ZrGetWidgetExact("StdCommon", "RText", name); }

class RTextDialog : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        ZrInitControls();
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitStdCommon();
        LoadPkg("StdCommon");
        // The package loads its texts once per run; an earlier test may have taken them.
        LoadPkgRes("StdCommon", static_cast<int32_t>(0x80000000u));
    }
    void TearDown() override
    {
        if (ZrWidget window = W("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
        ZrRemoveWidget("StdCommon", "RText", "Window");
        DestroyWindow(main_);
        ZrRemoveWidget("ZR", "Main", "Window");
        SetRsLanguage("");
        // The package and the classes its load made without the class layer go: the next test
        // makes them afresh.
        FreePkgInfo();
        FreeClassTables();
        FilesTest::TearDown();
    }
    HWND main_ = nullptr;
};

TEST_F(RTextDialog, BuiltInEnglishAndGerman)
{
    struct Case {
        const char* language;
        const char* title;
        const char* frame;
    };
    const Case cases[] = {{"", "Label", "Frame"}, {"german", "Beschriftung", "Rahmen"}};
    for (const Case& c : cases) {
        if (ZrWidget window = W("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
        ZrRemoveWidget("StdCommon", "RText", "Window");
        SetRsLanguage(c.language);
        ReloadRsStrings();
        OpenRTextDialog();
        ASSERT_NE(W("Window"), nullptr) << c.language;
        char title[64] = "";
        GetWindowTextA(reinterpret_cast<HWND>(W("Window")), title, sizeof title);
        EXPECT_STREQ(title, c.title);
        for (const char* name :
             {"Control", "FontContainer", "FontListDropDown", "FontCHB", "SizeNFLabel", "SizeNF",
              "SizeMSG", "ColorButton", "TextDivider", "TextTF", "SettingsContainer", "FrameCHB",
              "LineStyleMessage", "LineStyleDropDown", "AreaListMessage", "AreaListDropDown",
              "OKButton", "CancelButton", "ApplyButton"})
            EXPECT_NE(W(name), nullptr) << c.language << " " << name;
        EXPECT_STREQ(ZrGetDropDownListBoxFromIndex2(W("FontListDropDown"), 1), "Arial");
        EXPECT_STREQ(ZrGetDropDownListBoxSelection2(W("AreaListDropDown")), "SelectObj");
        EXPECT_STREQ(ZrGetDropDownListBoxSelection2(W("LineStyleDropDown")), "Dashed");
        EXPECT_FALSE(IsWindowEnabled(reinterpret_cast<HWND>(W("ApplyButton"))));
        HWND box = FindWindowExA(reinterpret_cast<HWND>(W("FrameCHB")), nullptr, nullptr, c.frame);
        EXPECT_NE(box, nullptr) << c.language;
    }
}

}  // namespace
