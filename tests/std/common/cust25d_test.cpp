// Custom 2.5D boxes: the box of a source's 3D bounds, the snap angle from an attach line's
// angle, the three faces for each alignment (against the oblique projection worked out here by
// hand), and the choice of the nearest 2.5D attach line with its 1e-10 tie. Made in the drawing
// window: measured once per source through a recording stand-in for the 3D kernel, the menu
// entry only for classes that allow it, a chain of boxes placed with the mouse that lists the
// source's article lines, also after saving and reading the drawing again.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "kernel/ui/main/menus.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/cust25d/cust25d.h"
#include "std/common/parts.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/files_fixture.h"
#include "tests/support/view_fixture.h"

namespace {

const double kPi = std::acos(-1.0);

TEST(Custom25DRules, TheBoxOfASourcesBounds)
{
    struct Case {
        double minimum[3], maximum[3];
        double x0, y0, width, depth, height;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0.6, 0.4, 1.8}, 0, 0, 0.6, 0.4, 1.8},
        {{-0.3, 0.1, 0.5}, {0.3, 0.5, 2.3}, -0.3, 0.1, 0.6, 0.4, 1.8},  // the height, from 0
        {{1, 1, 1}, {-1, -1, -1}, -0.2, -0.2, 0.1, 0.1, 0.8},           // no 3D shape
        {{0, 0, 0}, {1, 1, -1}, -0.2, -0.2, 0.1, 0.1, 0.8},             // empty in z only
    };
    for (const Case& c : cases) {
        const Cust25DBox box = Cust25DBoxOfBounds(c.minimum, c.maximum);
        EXPECT_DOUBLE_EQ(box.x0, c.x0);
        EXPECT_DOUBLE_EQ(box.y0, c.y0);
        EXPECT_DOUBLE_EQ(box.z0, 0);
        EXPECT_NEAR(box.Width(), c.width, 1e-12);
        EXPECT_NEAR(box.Depth(), c.depth, 1e-12);
        EXPECT_NEAR(box.Height(), c.height, 1e-12);
    }
}

TEST(Custom25DRules, TheSnapTurnsAgainstTheAttachLine)
{
    struct Case {
        double line, snap;
    };
    const Case cases[] = {{0, kPi},
                          {3 * kPi / 2, kPi / 2},
                          {kPi, 0},
                          {-kPi / 2, kPi / 2},
                          {kPi / 2, 3 * kPi / 2},
                          {6 * kPi, kPi}};
    for (const Case& c : cases) EXPECT_NEAR(Cust25DSnapAngle(c.line), c.snap, 1e-12) << c.line;
    EXPECT_NEAR(NormalizeCust25DAngle(-1e-3), 2 * kPi - 1e-3, 1e-12);
    EXPECT_DOUBLE_EQ(NormalizeCust25DAngle(1), 1);
}

class Custom25DObjects : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InitClassLayer();
        InitStdCommon();
        RegisterStdCommonClasses();
        box_ = static_cast<SnapperClass*>(GetClass("StdCommon", "Custom25D"));
        Reports().clear();
    }
    SnapperClass* box_ = nullptr;
};

TEST_F(Custom25DObjects, ThreeFacesShowTheBoxOnItsSideOfTheLine)
{
    ASSERT_NE(box_, nullptr);
    Snapper* box = Make(box_);
    const double w = 0.6, d = 0.4, h = 1.8;
    PutRealProp(box, &zcs::width, w);
    PutRealProp(box, &zcs::depth, d);
    PutRealProp(box, &zcs::height, h);
    // The oblique projection unturned: u = x + k y, v = k y + z, with k = 0.65 / sqrt(2); the
    // box spans x from -w/2 to w/2, y from y0 to y0 + d and z from -h to 0.
    const double k = 0.65 / std::sqrt(2.0);
    struct Case {
        int32_t alignment;
        double y0;
    };
    const Case cases[] = {{1, 0}, {3, -d}, {2, -d / 2}, {0, -d / 2}};
    for (const Case& c : cases) {
        PutProp(box, &StdCommonProp::Cust25DAlign, c.alignment);
        Graph* graph = BuildCustom25DGraph(box);
        int paths = 0;
        for (Graph* node = static_cast<GCollection*>(graph)->first; node; node = node->next)
            paths++;
        EXPECT_EQ(paths, 3) << c.alignment;
        const RectValue r = GetGraphBounds(graph);
        EXPECT_NEAR(r.x, -w / 2 + k * c.y0, 1e-6) << c.alignment;
        EXPECT_NEAR(r.x + r.width, w / 2 + k * (c.y0 + d), 1e-6) << c.alignment;
        EXPECT_NEAR(r.y, k * c.y0 - h, 1e-6) << c.alignment;
        EXPECT_NEAR(r.y + r.height, k * (c.y0 + d), 1e-6) << c.alignment;
        DeleteGraph(graph);
    }
    Graph* none = BuildCustom25DGraph(nullptr);
    EXPECT_EQ(static_cast<GCollection*>(none)->first, nullptr);
    DeleteGraph(none);
    // The snap angle of a box that never found a line is the class's, 3 pi / 2.
    Snap* center = FindSnap(box, &zn::center);
    ASSERT_NE(center, nullptr);
    EXPECT_NEAR(center->rot, 3 * kPi / 2, 1e-12);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// An object that offers its class's attach lines one after the other as 2.5D attach lines.
std::vector<Attach*> gOffered;
size_t gNext = 0;
Attach* OfferLines(Snapper*, PointValue* point, int32_t* alignment)
{
    if (gOffered.empty()) return nullptr;
    Attach* attach = gOffered[gNext % gOffered.size()];
    gNext++;
    *point = MakePoint(double(gNext), 0);
    *alignment = 3;
    return attach;
}

TEST_F(Custom25DObjects, TheNearestLineWinsAndATieKeepsTheFirstFound)
{
    struct Case {
        double first, second;  // distances of the two lines from the mouse: below and above
        double angle;          // of the line kept
    };
    const double tiny = 1e-12, clear = 1e-9;
    // Squared distances 0.25 and 0.25 + about 1e-12: the first found stays.
    const Case cases[] = {{0.5, 0.5 + tiny, 0},
                          {0.5 + tiny, 0.5, 0},     // nearer by 1e-12 only: still the first
                          {0.5 + clear, 0.5, kPi},  // clearly nearer: the second one wins
                          {0.5, 0.5 + clear, 0}};
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    ASSERT_NE(parent, nullptr);
    int n = 0;
    for (const Case& c : cases) {
        View* view = MakeView(400, 400, 100);
        const std::string name = "LineOffer" + std::to_string(n++);
        Graph* shape = NewGraph();
        AddGRect(shape, -1, -1, 2, 2, &gd::None);
        SnapperClass* klass =
            NewSnapperClass("StdCommon", name.c_str(), parent, shape, CopyGraph(shape));
        // The first line below the mouse, left to right (angle 0); the second above it, right to
        // left (angle pi).
        Attach* lines =
            AttachLineXY(nullptr, &zn::none, -1, -c.first, 1, -c.first, 0, 0, &zt::Draw);
        AttachLineXY(lines, &zn::none, 1, c.second, -1, c.second, 0, 0, &zt::Draw);
        PutClassSnaps(klass, nullptr, 0.9, lines);
        SetStdSlot(klass, kBasicStd25DAttach, &OfferLines);
        Snapper* offer = Show(view, klass, 0, 0);
        gOffered = {offer->attach, offer->attach->next};
        gNext = 0;
        double angle = -1;
        PointValue point {0, 0};
        int32_t alignment = 0;
        Attach* found = FindNearestCust25DLine(view, MakePoint(0, 0), &angle, &point, &alignment);
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(angle, c.angle, 1e-9) << c.first << " " << c.second;
        EXPECT_EQ(alignment, 3);
        EXPECT_EQ(gNext, 3u) << "asked until the first line came again";
        EXPECT_EQ(FindNearestCust25DLine(view, MakePoint(5, 5), &angle, &point, &alignment),
                  nullptr);
    }
    gOffered.clear();
}

TEST_F(Custom25DObjects, FollowingTheMouseTheBoxTurnsToTheLineAndTakesItsPlaceAndSide)
{
    ASSERT_NE(box_, nullptr);
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    View* view = MakeView(400, 400, 100);
    Graph* shape = NewGraph();
    AddGRect(shape, -1, -1, 2, 2, &gd::None);
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "LineOfferOne", parent, shape, CopyGraph(shape));
    // One line at angle 3 pi / 2, 0.3 to the right of the mouse.
    Attach* line = AttachLineXY(nullptr, &zn::none, 0.3, 0.5, 0.3, -0.5, 0, 0, &zt::Draw);
    PutClassSnaps(klass, nullptr, 0.9, line);
    SetStdSlot(klass, kBasicStd25DAttach, &OfferLines);
    Snapper* offer = Show(view, klass, 0, 0);
    gOffered = {offer->attach};
    gNext = 0;
    Snapper* box = Show(view, box_, 0, 0);
    PutRealProp(box, &zcs::width, 0.6);
    PutRealProp(box, &zcs::depth, 0.4);
    PutRealProp(box, &zcs::height, 1.8);
    auto animate = ObjSlot<void (*)(Snapper*, PointValue)>(box, kBasicAnimate);
    ASSERT_NE(animate, nullptr);
    animate(box, MakePoint(0, 0));
    Snap* center = FindSnap(box, &zn::center);
    ASSERT_NE(center, nullptr);
    EXPECT_NEAR(center->rot, kPi / 2, 1e-12);
    EXPECT_NEAR(GetRealProp(box, &StdCommonProp::Cust25DSnapRot), kPi / 2, 1e-12);
    EXPECT_EQ(reinterpret_cast<EnumSym>(GetProp(box, &StdCommonProp::Cust25DAttachType)),
              static_cast<EnumSym>(&zt::Draw));
    EXPECT_EQ(GetProp(box, &StdCommonProp::Cust25DAlign), 3);
    // The place the line's owner gave with it (the first answer's point is (1, 0)).
    EXPECT_DOUBLE_EQ(GetPointProp(box, &StdCommonProp::Cust25DMove).x, 1);
    // Far from any line: no attach type.
    gNext = 0;
    animate(box, MakePoint(5, 5));
    EXPECT_EQ(GetProp(box, &StdCommonProp::Cust25DAttachType), 0);
    gOffered.clear();
}

// ---- Making boxes in the drawing window ----

// The owner of a shelf line stands at (10, 20, 30) in 3D.
void OwnerAt3D(Snapper*, Attach*, double* x, double* y, double* z)
{
    *x = 10;
    *y = 20;
    *z = 30;
}

// A box hung on a horizontal shelf line stands in 3D where the line's owner does, moved along it
// by the box's distance from the line's first end; a box on no line gets nothing.
TEST_F(Custom25DObjects, In3DTheBoxStandsAlongItsShelfLine)
{
    ASSERT_NE(box_, nullptr);
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    View* view = MakeView(400, 400, 100);
    Graph* shape = NewGraph();
    AddGRect(shape, 0, 0, 2, 0.4, &gd::None);
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "ShelfOwner", parent, shape, CopyGraph(shape));
    // Taking snaps that face 3 pi / 2, the box's "center" snap before it turns to a line.
    Attach* line = AttachLineXY(nullptr, &zn::none, 0, 0, 2, 0, kPi / 2, 0, &zt::Draw);
    PutClassSnaps(klass, nullptr, 0.9, line);
    SetStdSlot(klass, kStdGetRef3DPos, &OwnerAt3D);
    Snapper* owner = Show(view, klass, 1, 1);
    auto ref3D = ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(
        Show(view, box_, 5, 5), kStdGetRef3DPos);
    ASSERT_NE(ref3D, nullptr);
    for (double along : {0.25, 1.5}) {  // from the line's first end
        Snapper* box = Show(view, box_, 1 + along, 1);
        Snap* center = FindSnap(box, &zn::center);
        ASSERT_NE(center, nullptr);
        ConnectSnap(box, owner, center, GetAttachZGroup(owner->attach));
        double x = 0, y = 0, z = 0;
        ref3D(box, nullptr, &x, &y, &z);
        EXPECT_NEAR(x, 10 + along, 1e-9) << along;
        EXPECT_NEAR(y, 20, 1e-9) << along;
        EXPECT_NEAR(z, 30, 1e-9) << along;
    }
    Snapper* loose = Show(view, box_, 8, 8);
    double x = -1, y = -1, z = -1;
    ref3D(loose, nullptr, &x, &y, &z);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(z, -1);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

namespace making {

property article;
const PropSymbolEntry kProps[] = {{&article, "cabinetArticle", PROP_STR}};

// What the stand-in for the 3D kernel was asked, in order.
std::vector<std::string> gLog;
double gMinimum[3], gMaximum[3];
bool gHasShape = true;
constexpr intptr_t kShape = 77;

const Cust25DMeasureHooks kRecording = {
    [] { gLog.push_back("reset"); },
    [](Snapper* source) -> intptr_t {
        gLog.push_back(std::string("shape ") + ObjClass(source)->name);
        return gHasShape ? kShape : 0;
    },
    [](intptr_t shape, float* minimum, float* maximum) {
        gLog.push_back("bounds " + std::to_string(shape));
        for (int i = 0; i < 3; i++) {
            minimum[i] = float(gMinimum[i]);
            maximum[i] = float(gMaximum[i]);
        }
    },
    [](intptr_t shape) { gLog.push_back("destroy " + std::to_string(shape)); },
};

// A cabinet lists one line, its article.
void CabinetParts(Snapper* obj, ItemList* list)
{
    const char* name = reinterpret_cast<const char*>(GetPropOrNil(obj, &article));
    Item* item = NewItem(GetItemClass("BasicItemClass"), &StdItemKey);
    FillStdItem(item, "ModelTest", name ? name : "none", 1, nullptr, nullptr, -1, 0, nullptr);
    AddItem(list, item);
}

}  // namespace making

class Custom25DMaking : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        // Saving and reading the drawing look up the program's folders: a home of its own, so
        // that the test does not count on an earlier one having left them read.
        ASSERT_TRUE(files_test::UseHomeIn(dir()));
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        // The package's classes, as a drawing's read and the making look them up; its resource
        // files are not needed here.
        for (const char* name : {"Custom25D", "Cust25DPropObj"}) GetClass("StdCommon", name);
        RegisterPropSymbols(making::kProps, std::size(making::kProps), kPkg);
        if (!GetItemClass("BasicItemClass")) InitBasicItemClass();
        SetCust25DMeasureHooks(&making::kRecording);
        making::gLog.clear();
        making::gHasShape = true;
        const double minimum[3] = {0, 0, 0}, maximum[3] = {0.6, 0.4, 1.8};
        std::copy(minimum, minimum + 3, making::gMinimum);
        std::copy(maximum, maximum + 3, making::gMaximum);
        cabinet_ = MakeClass("Cabinet", GetObjCursorClass());
        PutClassGraphs(cabinet_, NewGRect(0, 0, 0.6, 0.4, &gd::None),
                       NewGRect(0, 0, 0.6, 0.4, &gd::None));
        SetClassOwnGraphs(cabinet_);
        PutProp(cabinet_, &zp::AllowCopyTo25D, 1);
        SetStdSlot(cabinet_, kStdGetParts, &making::CabinetParts);
        Reports().clear();
    }
    void TearDown() override
    {
        ForgetCust25DSources();
        SetCust25DMeasureHooks(nullptr);
        EndAnyAnimation();
        EndRotateMode();
        ResetDrawingWindowState();
        CurDrawingTest::TearDown();
        // The item class this test made goes with it.
        DeleteItemClasses();
        files_test::LeaveHome();
    }
    static void Send(ZrWidget window, int32_t kind, PointValue sp)
    {
        ZrEvent e = {};
        e.window = window;
        e.kind = static_cast<ZrEventKind>(kind);
        e.x = sp.x;
        e.y = sp.y;
        DispatchInputEvent(&e);
    }
    void Drawing(int32_t kind, double x, double y)
    {
        Send(DrawWidget(), kind, ModelToScreen(GetCurView(), MakePoint(x, y)));
    }
    void ClickAt(double x, double y)
    {
        Drawing(ZR_EV_MOVE, x, y);
        Drawing(ZR_EV_DOWN, x, y);
        Drawing(ZR_EV_UP, x, y);
    }
    static Snapper* Cursor() { return GetCursorObj(GetCurWindow()); }
    // The drawing's objects of that class, by their x position.
    static std::vector<Snapper*> OfClass(const char* className)
    {
        std::vector<Snapper*> found;
        for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next) {
            Snapper* obj = e->link->obj;
            if (IsFullyAlive(obj) && std::string(ObjClass(obj)->name) == className)
                found.push_back(obj);
        }
        std::sort(found.begin(), found.end(),
                  [](Snapper* a, Snapper* b) { return a->p.x < b->p.x; });
        return found;
    }
    // A box's article lines, by their keys.
    static std::vector<std::string> ArticleKeys(Snapper* box)
    {
        ItemList* list = NewItemList(8);
        ObjSlot<void (*)(Snapper*, Snapper*, ItemList*)>(box, kStdGetRefParts)(box, nullptr, list);
        std::vector<std::string> keys;
        for (int b = 0; b <= list->items->mask; b++)
            for (auto* e = static_cast<StrHashEntry*>(list->items->buckets[b]); e; e = e->next)
                keys.push_back(GetItemKey(reinterpret_cast<Item*>(e->value)));
        DeleteItemList(list);
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    Snapper* PlaceCabinet(const char* articleName)
    {
        Snapper* source = Place(cabinet_, 1, 1);
        PutStrProp(source, &making::article, articleName);
        return source;
    }
    SnapperClass* cabinet_ = nullptr;
};

TEST_F(Custom25DMaking, TheSizeIsMeasuredOnceThroughThe3DKernel)
{
    Snapper* source = PlaceCabinet("C-1");
    Snapper* box = NewCustom25DFrom(source);
    ASSERT_NE(box, nullptr);
    const std::vector<std::string> once = {"reset", "shape Cabinet", "bounds 77", "destroy 77",
                                           "reset"};
    EXPECT_EQ(making::gLog, once);
    EXPECT_NEAR(GetRealProp(box, &zcs::width), 0.6, 1e-6);
    EXPECT_NEAR(GetRealProp(box, &zcs::depth), 0.4, 1e-6);
    EXPECT_NEAR(GetRealProp(box, &zcs::height), 1.8, 1e-6);
    EXPECT_NEAR(GetRealProp(box, &zcs::UpThick), 0.3, 1e-6);
    EXPECT_NEAR(GetRealProp(box, &zcs::DownThick), 0.3, 1e-6);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetProp(box, &StdCommonProp::Cust25DName)),
                 "Cabinet");
    EXPECT_STREQ(reinterpret_cast<const char*>(GetProp(box, &StdCommonProp::Cust25DPkg)), kPkg);
    auto* hidden = static_cast<Snapper*>(GetObjPropOrNil(box, &StdCommonProp::Cust25DObj));
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(ObjClass(hidden), cabinet_);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetProp(hidden, &making::article)), "C-1");
    // The same source again: measured before.
    Snapper* again = NewCustom25DFrom(source);
    EXPECT_EQ(making::gLog.size(), once.size());
    // Another source without a 3D shape: the small stand-in box.
    making::gHasShape = false;
    Snapper* other = PlaceCabinet("C-2");
    Snapper* small = NewCustom25DFrom(other);
    const std::vector<std::string> shapeless = {"reset", "shape Cabinet", "reset"};
    EXPECT_EQ(std::vector<std::string>(making::gLog.begin() + 5, making::gLog.end()), shapeless);
    EXPECT_NEAR(GetRealProp(small, &zcs::width), 0.1, 1e-6);
    EXPECT_NEAR(GetRealProp(small, &zcs::depth), 0.1, 1e-6);
    EXPECT_NEAR(GetRealProp(small, &zcs::height), 0.8, 1e-6);
    for (Snapper* b : {box, again, small}) {
        DeleteSnapper(static_cast<Snapper*>(GetObjPropOrNil(b, &StdCommonProp::Cust25DObj)));
        DeleteSnapper(b);
    }
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(Custom25DMaking, OnlyObjectsThatAllowItOfferTheEntry)
{
    SnapperClass* plain = MakeClass("PlainThing", GetObjCursorClass());
    struct Case {
        SnapperClass* klass;
        size_t entries;
    };
    InstallCustom25DMenuCommand();
    for (const Case& c : {Case {cabinet_, 2}, Case {plain, 0}}) {
        Snapper* obj = Place(c.klass, 3, 1);
        pseq* items = NewPSeq(4);
        Cust25DContextMenuHook(obj, items, MakePoint(3, 1));
        ASSERT_EQ(size_t(items->last - items->first + 1), c.entries) << ObjClass(obj)->name;
        if (c.entries) {
            EXPECT_STREQ(static_cast<ZrMenuItem*>(GetPSeq(items, items->first + 1))->name.c_str(),
                         "Custom25DMenuItem");
        }
        for (int i = items->first; i <= items->last; i++)
            ZrFreeMenuItem(static_cast<ZrMenuItem*>(GetPSeq(items, i)));
        DeleteSeq(items);
        SetSelectObj(obj, nullptr);
        EXPECT_EQ(IsMenuCommandEnabled("Custom25DMenuItem"), c.entries ? 1 : 0);
    }
    FreeMenuCommands();
}

TEST_F(Custom25DMaking, TwoBoxesPlacedInAChainListTheSourceAlsoAfterReopening)
{
    Snapper* source = PlaceCabinet("C-1");
    SetSelectObj(source, nullptr);
    Drawing(ZR_EV_ENTER, 2, 3);
    Drawing(ZR_EV_MOVE, 2, 3);
    MakeCustom25D();
    Snapper* first = Cursor();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(ObjClass(first)->name, "Custom25D");
    EXPECT_FALSE(IsDropped(first));
    // The source changes while the first box is in hand.
    PutStrProp(source, &making::article, "C-9");
    ClickAt(3, 3);
    ASSERT_TRUE(IsFullyAlive(first));
    EXPECT_TRUE(IsDropped(first));
    Snapper* second = Cursor();
    ASSERT_NE(second, nullptr) << "no box followed the first";
    EXPECT_NE(second, first);
    ClickAt(6, 3);
    ASSERT_NE(Cursor(), nullptr);
    // Leaving the drawing ends the chain.
    Drawing(ZR_EV_EXIT, 8, 3);
    EXPECT_EQ(Cursor(), nullptr);
    EXPECT_EQ(GetCust25DInsertSource(), nullptr);
    FlushDeadpool();
    std::vector<Snapper*> boxes = OfClass("Custom25D");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(OfClass("Cust25DPropObj").size(), 2u);
    std::vector<std::vector<std::string>> before;
    for (Snapper* box : boxes) before.push_back(ArticleKeys(box));
    // Each box copied the source as it was when the box was made.
    EXPECT_EQ(before[0], std::vector<std::string> {"ModelTest_C-1__"});
    EXPECT_EQ(before[1], std::vector<std::string> {"ModelTest_C-9__"});
    // Deleting the source leaves the boxes' lists as they are.
    PutInDeadpool(source, 1);
    FlushDeadpool();

    // A snap type found while a box was moved is a number of this run only.
    PutProp(boxes[1], &StdCommonProp::Cust25DAttachType, reinterpret_cast<intptr_t>(&zt::Draw));
    const std::string path = (dir() / "cust25d-chain.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    ClearWindow(GetCurWindow());
    FlushDeadpool();
    ASSERT_TRUE(OfClass("Custom25D").empty());
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    std::filesystem::remove(path);
    boxes = OfClass("Custom25D");
    ASSERT_EQ(boxes.size(), 2u);
    for (size_t i = 0; i < boxes.size(); i++) {
        auto* hidden = static_cast<Snapper*>(GetObjPropOrNil(boxes[i], &StdCommonProp::Cust25DObj));
        ASSERT_NE(hidden, nullptr) << i;
        EXPECT_EQ(ObjClass(hidden), cabinet_) << i;
        EXPECT_EQ(ArticleKeys(boxes[i]), before[i]) << i;
        EXPECT_NEAR(GetRealProp(boxes[i], &zcs::height), 1.8, 1e-6) << i;
        // Standing on no attach, the box has no snap type, whatever number was stored.
        EXPECT_EQ(GetProp(boxes[i], &StdCommonProp::Cust25DAttachType), 0) << i;
    }
    // A deleted box takes its hidden copy of the source with it.
    Snapper* hidden = GetCust25DHidden(boxes[0]);
    PutInDeadpool(boxes[0], 1);
    EXPECT_FALSE(IsFullyAlive(hidden));
    EXPECT_TRUE(IsFullyAlive(GetCust25DHidden(boxes[1])));
    FlushDeadpool();
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// A box read from a drawing whose source class this installation lacks keeps its place, gets no
// hidden copy and lists nothing; the drawing's matter, not the program's: nothing is reported.
TEST_F(Custom25DMaking, ABoxOfAnUnknownClassListsNothing)
{
    Snapper* box = Place(static_cast<SnapperClass*>(GetClass("StdCommon", "Custom25D")), 3, 3);
    PutStrProp(box, &StdCommonProp::Cust25DPkg, "Elsewhere");
    PutStrProp(box, &StdCommonProp::Cust25DName, "Wardrobe");
    RebuildCust25DObj(box);
    EXPECT_EQ(GetCust25DHidden(box), nullptr);
    EXPECT_TRUE(ArticleKeys(box).empty());
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace
