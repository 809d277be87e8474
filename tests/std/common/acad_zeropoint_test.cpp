// The zero point of DWG/DXF exports: its symbol with the default's red circle, one default at a
// time, the point made at the corner of what an export writes, a drawing written relative to it
// (the user told once when the plan has none) and the settings dialog writing its height.
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"

#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/kind.h"
#include "kernel/core/io.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "libs/dwg/toolkit.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/export.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"
#include "std/common/acad/zeropoint.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace fs = std::filesystem;

namespace {

// Captions of the notices an export raised, in order. It is shared by the whole program, so SetUp
// empties it before each test and a count of 1 really means one notice in that test.
std::vector<std::string> gNotices;
// Matches the notice sink's signature. Only the caption is kept, because the tests compare it with
// the resource text and count the calls.
void Record(const char* caption, const char*, int32_t) { gNotices.push_back(caption); }

// Each test gets its own drawing, class registration and ACad3 model. Two directories are in play:
// dir() from the base fixture holds the copied home, while dir_ takes the files the tests save and
// export.
class ZeroPoint : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        // The texts are opt-in, since only the dialog needs them. The home has to be copied before
        // LoadPkg below can read the package from it.
        if (texts_) {
            // The package's installation: the shipped standard package's layouts and texts.
            ASSERT_TRUE(files_test::UseHomeIn(dir()));
            ASSERT_TRUE(
                filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        }
        // Registration comes before the class lookup further down: the zero point's class is found
        // by name, so it must have been defined by then.
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        if (texts_) {
            PutRSPkg("", nullptr);
            PutRSPkg("ZR", "");
            LoadPkg("StdCommon");
        }
        klass_ = static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3ZeroPoint"));
        ASSERT_NE(klass_, nullptr) << "the zero point's class is not defined";
        PutACad3Model(NewACad3Model());
        // The default is remembered outside the drawing, so one left by an earlier test has to be
        // dropped before this drawing is used.
        ForgetDefaultZeroPoint();
        gNotices.clear();
        SetACad3NoticeSink(&Record);
        dir_ = fs::temp_directory_path() / "acad_zeropoint_test";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        // The sink is detached so that Record is not called once this test is over.
        SetACad3NoticeSink(nullptr);
        ForgetDefaultZeroPoint();
        fs::remove_all(dir_);
        CurDrawingTest::TearDown();
    }
    // A zero point as it stands after being dropped on the plan. The dropped mark is set before
    // the class's slot runs, so the slot already sees it.
    Snapper* Zero(double x, double y)
    {
        Snapper* zp = Place(klass_, x, y, 0, 9);
        PutProp(zp, &zcp::dropped, 1);
        ReshapeSlot(zp);
        return zp;
    }
    static void ReshapeSlot(Snapper* obj)
    {
        // The slot table is indexed by number and its entries are cast to the signature used here.
        // Both the index 91 and the cast must stay in step with the class layout.
        reinterpret_cast<void (*)(Snapper*)>(ClassSlots(ObjClass(obj))[91])(obj);
    }
    // A plan object drawn as the rectangle (0, 0)-(1, 1).
    Snapper* Box(double x, double y)
    {
        // The class is made on first use and shared by the test's boxes. The fixture is built anew
        // for each test, so box_ starts out null each time.
        if (!box_) {
            box_ = MakeClass("ZeroBox");
            Graph* graph = NewGraph();
            AddGRect(graph, 0, 0, 1, 1, &gd::None);
            PutClassGraphs(box_, graph, NewGraph());
        }
        return Place(box_, x, y);
    }
    // The circles of the symbol: their radii, the red one's last.
    static std::vector<double> Circles(const Graph* graph, std::vector<bool>* red)
    {
        // Walks the top level of the graph only; circles inside nested collections are not
        // counted. A null graph gives an empty list. Entries are appended to red, so a caller that
        // reuses the vector has to clear it first.
        std::vector<double> radii;
        const auto* top = static_cast<const GCollection*>(graph);
        for (const Graph* n = top ? top->first : nullptr; n; n = n->next)
            if (n->kind == kGCircle) {
                radii.push_back(static_cast<const GCircle*>(n)->radius);
                red->push_back(*GetGraphLineColorOf(n) == MakeRgb(255, 0, 0));
            }
        return radii;
    }
    static bool IsDefault(const Snapper* obj)
    {
        // Reads the mark on the object itself, which is separate from what GetDefaultZeroPoint
        // answers. The tests check both so that the two cannot drift apart.
        return GetPropOrNil(obj, &StdCommonProp::IsDefaultACad3ZeroPt) != 0;
    }
    // The inserts of the written drawing's model space.
    std::vector<dwg::Vec3> Inserts(const fs::path& path)
    {
        // A failed open is reported with EXPECT and an empty list, because ASSERT cannot be used
        // in a function that returns a value. The points are copied out before the drawing is
        // closed.
        std::vector<dwg::Vec3> out;
        dwg::Drawing* read = dwg::OpenDrawing(path.string().c_str());
        EXPECT_NE(read, nullptr) << dwg::LastErrorText();
        if (!read) return out;
        dwg::EntityList list = dwg::ModelSpaceEntities(read);
        const dwg::Entity* e = nullptr;
        while (dwg::NextEntity(read, list, &e))
            if (e->kind == dwg::Kind::Insert) out.push_back(e->As<dwg::InsertData>().insertion);
        dwg::CloseDrawing(read);
        return out;
    }
    // Must be set before ZeroPoint::SetUp runs; later changes have no effect.
    bool texts_ = false;
    SnapperClass* klass_ = nullptr;
    SnapperClass* box_ = nullptr;
    fs::path dir_;
};

TEST_F(ZeroPoint, TheSymbolAndOneDefaultAtATime)
{
    Snapper* a = Zero(1, 1);
    Snapper* b = Zero(4, 2);
    // The symbol's width, from which both radii follow: the plain circle is 1.5 x 0.5 / 4 =
    // 0.1875, the default's red one 0.9 x 0.5 / 2 = 0.225.
    const double w = 0.5;
    std::vector<bool> red;
    // The class's own symbol: the circle, no red one.
    EXPECT_EQ(Circles(BuildZeroPointGraph(klass_), &red), std::vector<double> {1.5 * w / 4});
    // The third step returns to a, so a mark that was taken away must also be possible to give
    // back.
    struct Step {
        Snapper* made;
        bool aDefault, bDefault;
    } steps[] = {{a, true, false}, {b, false, true}, {a, true, false}};
    for (const Step& s : steps) {
        SetDefaultZeroPoint(s.made, 1);
        EXPECT_EQ(GetDefaultZeroPoint(), s.made);
        EXPECT_EQ(IsDefault(a), s.aDefault);
        EXPECT_EQ(IsDefault(b), s.bDefault);
        for (Snapper* zp : {a, b}) {
            red.clear();
            const std::vector<double> radii = Circles(GetObjGraph(zp), &red);
            if (zp == s.made) {
                // Fatal on purpose: the next lines index the second circle.
                ASSERT_EQ(radii.size(), 2u);
                EXPECT_DOUBLE_EQ(radii[1], 0.9 * w / 2);
                EXPECT_TRUE(red[1]);
            } else {
                EXPECT_EQ(radii.size(), 1u);
            }
        }
    }
    // The default found again in the drawing once forgotten (a loaded drawing), and gone with
    // its object.
    ForgetDefaultZeroPoint();
    // The mark on a survives the forgetting, so a search of the drawing finds it again.
    EXPECT_EQ(GetDefaultZeroPoint(), a);
    const ZeroPointOrigin o = GetZeroPointOrigin();
    EXPECT_EQ(o.present, 1);
    EXPECT_DOUBLE_EQ(o.x, 1);
    EXPECT_DOUBLE_EQ(o.y, 1);
    // Deleting the default leaves none; b is not promoted in its place.
    PutInDeadpool(a, 1);
    EXPECT_EQ(GetDefaultZeroPoint(), nullptr);
    EXPECT_EQ(GetZeroPointOrigin().present, 0);
}

// A saved drawing keeps which zero point is the default, and its height.
TEST_F(ZeroPoint, TheDefaultAndItsHeightComeBackWithTheDrawing)
{
    Zero(1, 1);
    Snapper* b = Zero(4, 2);
    PutRealProp(b, &zp::z, 0.4);
    SetDefaultZeroPoint(b, 0);
    const std::string path = (dir_ / "zero.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    // The old objects are removed and flushed before loading, so whatever is found afterwards
    // comes from the file. From here on b must not be used, which is why the values are checked
    // through the origin.
    ClearWindow(GetCurWindow());
    FlushDeadpool();
    ForgetDefaultZeroPoint();
    ASSERT_EQ(GetDefaultZeroPoint(), nullptr);
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    const ZeroPointOrigin o = GetZeroPointOrigin();
    EXPECT_EQ(o.present, 1);
    EXPECT_DOUBLE_EQ(o.x, 4);
    EXPECT_DOUBLE_EQ(o.y, 2);
    EXPECT_DOUBLE_EQ(o.z, 0.4);
    // Both points come back, the one that is not the default included, and none is doubled.
    int zeroPoints = 0;
    for (Snapper* obj : ViewOrder(GetCurView())) zeroPoints += IsACad3ZeroPoint(obj);
    EXPECT_EQ(zeroPoints, 2);
}

TEST_F(ZeroPoint, TheDrawingLockReachesEveryZeroPoint)
{
    Snapper* a = Zero(1, 1);
    Snapper* b = Zero(4, 2);
    // Locks, unlocks and locks again, so that both directions of the change are seen on both
    // points.
    for (int32_t locked : {1, 0, 1}) {
        SetSuperDrawLocked(locked);
        for (Snapper* zp : {a, b})
            EXPECT_EQ(GetPropOrNil(zp, &zp::LockedOnDrawing), locked) << locked;
    }
    SetSuperDrawLocked(0);
}

TEST_F(ZeroPoint, AMadeDefaultLiesAtTheTopLeftOfWhatIsExported)
{
    // Nothing to export: the far corner.
    Snapper* empty = CreateDefaultZeroPoint();
    ASSERT_NE(empty, nullptr);
    EXPECT_DOUBLE_EQ(empty->p.x, 40000);
    EXPECT_DOUBLE_EQ(empty->p.y, -40000);
    EXPECT_EQ(GetDefaultZeroPoint(), empty);
    // Removed so that the next call starts without a default and has to measure the plan.
    PutInDeadpool(empty, 1);
    // A box from (2, -1) to (5, 4), and a hidden one further out that does not count.
    Snapper* box = Box(2, -1);
    // The object's own 3 x 5 graph replaces the class's unit square for this box. The corner
    // expected below is its smallest x, 2, and its largest y, -1 + 5 = 4.
    PutRealProp(box, &zcs::width, 3);
    Graph* graph = NewGraph();
    AddGRect(graph, 0, 0, 3, 5, &gd::None);
    PutObjGraphs(box, graph, NewGraph());
    Snapper* hidden = Box(-7, 9);
    // Were it counted, the corner would move to (-7, 10).
    PutZVisible(hidden, 0);
    Snapper* zp = CreateDefaultZeroPoint();
    ASSERT_NE(zp, nullptr);
    EXPECT_DOUBLE_EQ(zp->p.x, 2);
    EXPECT_DOUBLE_EQ(zp->p.y, 4);
    EXPECT_EQ(IsDropped(zp), 1);
    EXPECT_TRUE(IsDefault(zp));
    EXPECT_EQ(IsInViewOf(GetCurView(), zp), 1);
    // Drawn at once, not only once the plan is opened again.
    EXPECT_EQ(GetLinkDrawMode(GetObjViewLink(zp)), kDrawModeNormal);
    EXPECT_TRUE(IsZVisible(zp));
    // Hidden while the export writes the plan, shown again after it.
    for (int exporting : {1, 0}) {
        SetDwgExporting(exporting);
        NotifyDrawingTypeChanged(GetCurView());
    }
    EXPECT_TRUE(IsZVisible(zp));
    EXPECT_EQ(GetLinkDrawMode(GetObjViewLink(zp)), kDrawModeNormal);
    // An imported drawing counts hidden too, at the corner of what it shows.
    auto* acad = static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3"));
    ASSERT_NE(acad, nullptr);
    Snapper* drawing = Place(acad, -3, 8);
    ObjSlot<void (*)(Snapper*, PointValue)>(drawing, kStdEnter)(drawing, drawing->p);
    PutZVisible(drawing, 0);
    Snapper* next = CreateDefaultZeroPoint();
    ASSERT_NE(next, nullptr);
    // The bounds are measured with the graph at the origin, so the drawing's position (-3, 8) is
    // added in the checks below.
    BoundsBox shown = MakeEmptyBox();
    AddGraphBounds(GetObjGraph(drawing), PointValue {0, 0}, 0, 1, &shown);
    EXPECT_NEAR(next->p.x, -3 + shown.min.x, 1e-9);
    EXPECT_NEAR(next->p.y, 8 + shown.max.y, 1e-9);
    EXPECT_LT(next->p.x, 2) << "the hidden drawing did not count";
    // The new point was made while zp was still the default, so making it must also take the mark
    // from zp.
    EXPECT_FALSE(IsDefault(zp)) << "two defaults";
}

TEST_F(ZeroPoint, TheDrawingCountsFromTheDefaultZeroPointAndOneIsMadeWhenNoneIs)
{
    Box(3, 4);
    ACad3ExportOptions o;
    o.path = (dir_ / "plan.dxf").string();
    o.unitsPerMetre = 1000;
    ACad3ExportReport report;
    // No zero point: the user is told, one is placed at the plan's top left (3, 5) and stays.
    ASSERT_EQ(ExportACad3Plan(o, &report), 1) << report.error;
    ASSERT_EQ(gNotices.size(), 1u);
    EXPECT_EQ(gNotices[0], GetRs("StdCommon", "ZeroPtError"));
    Snapper* made = GetDefaultZeroPoint();
    ASSERT_NE(made, nullptr);
    std::vector<dwg::Vec3> at = Inserts(o.path);
    ASSERT_EQ(at.size(), 1u) << "the zero point itself is not written";
    // The box at (3, 4) is measured from (3, 5) with y turned over: x is (3 - 3) x 1000 = 0 and y
    // is -(4 - 5) x 1000 = 1000.
    EXPECT_NEAR(at[0].x, 0, 1e-9);
    EXPECT_NEAR(at[0].y, 1000, 1e-9);
    // A zero point of the user's, selected as the default: tiny and huge unit factors.
    Snapper* zp = Zero(1.5, -2);
    SetDefaultZeroPoint(zp, 0);
    // At 1000 units the insert lies at (1500, -6000). The tolerance grows with the factor, so the
    // check is equally strict in metres for each of them.
    for (double units : {0.001, 1000.0, 1e6}) {
        o.unitsPerMetre = units;
        ASSERT_EQ(ExportACad3Plan(o, &report), 1) << report.error;
        at = Inserts(o.path);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_NEAR(at[0].x, (3 - 1.5) * units, 1e-9 * units) << units;
        EXPECT_NEAR(at[0].y, -(4 + 2) * units, 1e-9 * units) << units;
    }
    EXPECT_EQ(gNotices.size(), 1u) << "told again though the plan has a zero point";
}

// The dialog over a main window, its layout and texts from the shipped standard package.
class ZeroPointDialog : public ZeroPoint {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which reads it to decide whether to install the package.
        texts_ = true;
        ZeroPoint::SetUp();
        // The system class STATIC needs no registration, and without WS_VISIBLE the window is
        // never shown.
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
    }
    void TearDown() override
    {
        // The lookup may find nothing when a test stopped before opening the dialog. The names are
        // removed along with the windows so that no later lookup gets a dead handle.
        if (ZrWidget window = ZrGetWidgetExact("StdCommon", "ACad3ZeroPointSettings", "Window"))
            DestroyWindow(reinterpret_cast<HWND>(window));
        ZrRemoveWidget("StdCommon", "ACad3ZeroPointSettings", "Window");
        DestroyWindow(main_);
        ZrRemoveWidget("ZR", "Main", "Window");
        ZeroPoint::TearDown();
        files_test::LeaveHome();
    }
    HWND main_ = nullptr;
};

TEST_F(ZeroPointDialog, ItWritesTheHeightOfTheSelectedZeroPoint)
{
    Snapper* zp = Zero(0, 0);
    PutRealProp(zp, &zp::z, 0.75);
    // Selected before the dialog opens, since the field is expected to start with this object's
    // height.
    SetSelectObj(zp, nullptr);
    ASSERT_EQ(GetSelectObj(), zp);
    OpenZeroPointSettings();
    auto widget = [](const char* name) {
        return reinterpret_cast<HWND>(
            ZrGetWidgetExact("StdCommon", "ACad3ZeroPointSettings", name));
    };
    ASSERT_NE(widget("Window"), nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(reinterpret_cast<ZrWidget>(widget("Window"))));
    ZrWidget field = reinterpret_cast<ZrWidget>(widget("ZDistField"));
    EXPECT_NEAR(ZrDistFieldInput(field), 0.75, 1e-9);
    EXPECT_TRUE(IsWindowEnabled(widget("OKButton")));
    EXPECT_FALSE(IsWindowEnabled(widget("ApplyButton")));
    // Typed in: Apply offered; pressed, the height is written and Apply greys again.
    HWND edit = FindWindowExA(widget("ZDistField"), nullptr, "Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    // Selects the whole text, so the typed characters replace 0.75 instead of being added to it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    // Sent one character at a time to the edit control, as the keyboard would, so the field's own
    // change handling is what enables Apply.
    for (char c : std::string("1.25")) SendMessageA(edit, WM_CHAR, c, 0);
    EXPECT_TRUE(IsWindowEnabled(widget("ApplyButton")));
    ZrButtonCommand(reinterpret_cast<ZrWidget>(widget("ApplyButton")));
    EXPECT_NEAR(GetRealPropOrZero(zp, &zp::z), ZrDistFieldInput(field), 1e-9);
    EXPECT_NEAR(GetRealPropOrZero(zp, &zp::z), 1.25, 1e-9);
    EXPECT_FALSE(IsWindowEnabled(widget("ApplyButton")));
    // Another object selected: only Cancel is left.
    Snapper* box = Box(5, 5);
    SetSelectObj(box, nullptr);
    // The selection hooks are run by hand here; the open dialog is expected to grey its controls
    // once they have run.
    RunSelectedHooks(box, nullptr);
    EXPECT_FALSE(IsWindowEnabled(widget("ZDistField")));
    EXPECT_FALSE(IsWindowEnabled(widget("OKButton")));
    EXPECT_TRUE(IsWindowEnabled(widget("CancelButton")));
    ZrPopupHide(reinterpret_cast<ZrWidget>(widget("Window")));
}

}  // namespace
