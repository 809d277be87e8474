// Size-select entries on a real toolbox view: which cell a point chooses, the insertion of the
// chosen cell's class on its row's layer, stepping through every cell, the tool tip, the entry's
// graphs and their refresh; and the smoothed pictures of select entries with the developer's
// picture description.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/select/select.h"
#include "kernel/core/select/symbols.h"
#include "kernel/core/symbols.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/display.h"
#include "kernel/custom/select/single.h"
#include "kernel/custom/select/size.h"
#include "kernel/rswidget/construct.h"
#include "tests/support/app_paths.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/dib_pixels.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kPage = "SizePage";
constexpr const char* kClassPkg = "SizePkg";
constexpr const char* kAppPaths =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_custom.exe";

// The grid of every test: three columns, three rows from the bottom, two row layers.
constexpr double kGridBase = 0.5;
const double kWidths[] = {0.5, 0.3, 0.4};
const char* const kCells[] = {"Narrow", "Mid", "Wide"};
const double kHeights[] = {0.2, 0.3, 0.25};
const int32_t kLayers[] = {3, 7};

// Classes that answer unavailable, with a reason, when named here.
const char* gInactive = nullptr;
intptr_t Active(Snapper* obj, char* reason)
{
    bool off = gInactive && obj && std::strcmp(ObjClass(obj)->name, gInactive) == 0;
    if (off && reason) std::strcpy(reason, "Not in this room");
    return off ? 0 : 1;
}

Graph* RectShape(Snapper*)
{
    Graph* g = NewGraph();
    AppendGraph(g, NewGRect(0, 0, 0.9, 0.6));
    return g;
}

class EntriesTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        ASSERT_TRUE(
            WriteAppPaths(kAppPaths, {{"ZR_HOME", home_.text()}, {"ZR_BASE", home_.text()}}));
        FreeHomeDirs();
        ZrFreeEnv();
        InitRs();
        PutRSPkg("", nullptr);
        PutRSPkg(kClassPkg, "");
        InitClassLayer();
        NewToolbox(kPage);
        StartToolboxLayout();
        RegisterSelectEntryFrames();
        RegisterSizeSelectEntries();
        SelectRefreshHooks hooks {};
        hooks.rebuildSelectEntry = RebuildSelectEntry;
        hooks.rebuildSizeSelect = RebuildSizeSelect;
        hooks.activeToolboxPkg = [] { return kPage; };
        SetSelectRefreshHooks(hooks);
        Reports().clear();
    }

    void TearDown() override
    {
        gInactive = nullptr;
        SetSelectRefreshHooks({});
        ResetSelectState();
        FreeToolboxRebuilds();
        FreeToolboxObjects();
        FreeToolboxChoices();
        FreeToolboxWidgets();
        FreeRsTables();
        CurDrawingTest::TearDown();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        FreeHomeDirs();
        ZrFreeEnv();
    }

    static void Text(const char* key, const char* text)
    {
        PutRs((std::string(kClassPkg) + key).c_str(), "default", strdup(text));
    }

    static SnapperClass* Class(const char* name)
    {
        SnapperClass* klass = NewSnapperClass(kClassPkg, name, GetBasicClass(), nullptr, nullptr);
        ClassSlots(klass)[kSelToolboxActive] = reinterpret_cast<SnapperMethod>(&Active);
        ClassSlots(klass)[kBasicToolboxShape] = reinterpret_cast<SnapperMethod>(&RectShape);
        return klass;
    }

    static std::vector<Graph*> Children(Graph* g)
    {
        std::vector<Graph*> out;
        if (g && IsGraphCollection(g))
            for (Graph* c = static_cast<GCollection*>(g)->first; c; c = c->next) out.push_back(c);
        return out;
    }

    static GFrame* Frame(const Snapper* obj)
    {
        return static_cast<GFrame*>(
            FindGraphById(GetObjGraph(obj), reinterpret_cast<EnumSym>(kSelectFrameId)));
    }

    static double Px(double pixels) { return ScreenToModelDist(GetCurToolboxView(), pixels); }

    TempDir home_ {"sizesel"};
};

class SizeSelectTest : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        Text("ShelvesLabel", "Shelves");
        Text("ShelvesInfo", "Pick a size");
        Class("Shelves");
        for (const char* name : kCells) Class(name);
    }

    // The entry of the grid above, shown in the toolbox view.
    Snapper* Define(SnapperClass* parent = GetSizeSelectClass(), bool show = true)
    {
        SizeSelect* grid = NewSizeSelect(kGridBase);
        for (int i = 0; i < 3; i++)
            AddSizeSelectColumn(grid, kWidths[i], kClassPkg, kCells[i],
                                (std::string(kCells[i]) + " shelf").c_str());
        for (int i = 0; i < 3; i++) AddSizeSelectRow(grid, kHeights[i], kLayers[i < 2 ? i : 1]);
        if (!DefSizeSelect(kPage, kClassPkg, "Shelves", grid, MakeRgb(200, 180, 120), 0, parent))
            return nullptr;
        Snapper* entry = GetToolboxSelectObj(kPage, "Shelves");
        if (entry && show) ShowToolboxObject(entry, 1);
        return entry;
    }

    // The model point at (dx, dy) from the entry's position.
    static PointValue At(Snapper* entry, double dx, double dy)
    {
        PointValue p = GetObjPos(entry);
        return MakePoint(p.x + dx, p.y + dy);
    }
    // The middle of cell (column, row), both 1-based, rows counted from the bottom.
    static PointValue Cell(Snapper* entry, int column, int row)
    {
        double left = 0, bottom = 0;
        for (int i = 0; i < column - 1; i++) left += kWidths[i];
        for (int i = 0; i < row - 1; i++) bottom += kHeights[i];
        double height = kHeights[0] + kHeights[1] + kHeights[2];
        return At(entry, left + kWidths[column - 1] / 2,
                  kGridBase + height - bottom - kHeights[row - 1] / 2);
    }

    template <class Fn> static Fn Slot(Snapper* entry, int32_t slot)
    {
        return reinterpret_cast<Fn>(ClassSlots(ObjClass(entry))[slot]);
    }
    using PointSlot = void (*)(Snapper*, PointValue);
    using TipSlot = void (*)(Snapper*, PointValue, char*);
};

TEST_F(SizeSelectTest, APointChoosesTheColumnAndTheRowCountedFromTheBottom)
{
    Snapper* entry = Define();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(IsSizeSelect(entry));
    const double height = kHeights[0] + kHeights[1] + kHeights[2];
    struct Case {
        double dx;
        int column;
    } const columns[] = {
        {0.0, 0},   // the left edge itself is no column
        {-0.1, 0},  // left of the grid
        {0.25, 1},  //
        {0.6, 2},   // past the first edge at 0.5
        {1.1, 3},   //
        {1.25, 0},  // right of the grid (1.2 wide)
    };
    for (const Case& c : columns)
        EXPECT_EQ(SizeSelectXAt(entry, At(entry, c.dx, 0).x), c.column) << c.dx;
    struct Row {
        double fromTop;  // below the grid's top edge
        int row;
    } const rows[] = {
        {height - 0.05, 1},  // just above the bottom edge
        {height - 0.35, 2},  // 0.35 above the bottom: past the first row edge at 0.2
        {0.01, 3},           // just under the top edge
        {-0.1, 0},           // in the caption above the grid
        {height + 0.05, 0},  // under the grid
    };
    for (const Row& r : rows) {
        PointValue p = At(entry, 0.25, kGridBase + r.fromTop);
        EXPECT_EQ(SizeSelectYAt(entry, p.x, p.y), r.row) << r.fromTop;
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(SizeSelectTest, PressingACellInsertsItsClassOnItsRowsLayer)
{
    Snapper* entry = Define(GetHeightSelectClass());
    ASSERT_NE(entry, nullptr);
    struct Case {
        int column, row;
        const char* className;
        int32_t layer;
    } const cases[] = {
        {1, 1, "Narrow", 3},
        {2, 2, "Mid", 7},
        // Three rows, two layers: the third row takes the last layer.
        {3, 3, "Wide", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        Slot<PointSlot>(entry, kSelSelect)(entry, Cell(entry, c.column, c.row));
        EXPECT_EQ(GetSizeSelectChoiceX(entry), c.column);
        EXPECT_EQ(GetSizeSelectChoiceY(entry), c.row);
        Snapper* placed = GetCursorObj(GetCurWindow());
        ASSERT_NE(placed, nullptr);
        EXPECT_STREQ(ObjClass(placed)->name, c.className);
        EXPECT_EQ(GetObjLayer(placed), c.layer);
        // The height select hands the chosen cell to the new object.
        EXPECT_EQ(GetPropOrNil(placed, &zcp::selectWidth), c.column);
        EXPECT_EQ(GetPropOrNil(placed, &zcp::selectHeight), c.row);
        EXPECT_STREQ(GetStatusText(), (std::string(c.className) + " shelf").c_str());
        EXPECT_EQ(Frame(entry)->bevel, 1);
        EXPECT_EQ(GetSizeSelectHighlight(), GetSizeSelect(entry));
        EXPECT_TRUE(HasDisplay(entry));
        // Letting go ends the highlight and the panel; the insertion goes on.
        Slot<PointSlot>(entry, kSelRelease)(entry, Cell(entry, c.column, c.row));
        EXPECT_EQ(GetSizeSelectHighlight(), nullptr);
        EXPECT_FALSE(HasDisplay(entry));
        EXPECT_EQ(GetCursorObj(GetCurWindow()), placed);
    }

    // A press on the caption deselects: nothing chosen, nothing to insert.
    Slot<PointSlot>(entry, kSelSelect)(entry, At(entry, 0.25, kGridBase - 0.1));
    EXPECT_EQ(GetSizeSelectChoiceX(entry), 0);
    EXPECT_EQ(GetSizeSelectChoiceY(entry), 0);
    EXPECT_EQ(GetCursorObj(GetCurWindow()), nullptr);
    EXPECT_EQ(GetWindowSelectObj(GetCurToolboxWindow()), nullptr);
    EXPECT_EQ(Frame(entry)->bevel, 0);
    EXPECT_EQ(GetSizeSelectHighlight(), nullptr);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(SizeSelectTest, StepsThroughEveryCellOnceThenStops)
{
    Snapper* entry = Define();
    ASSERT_NE(entry, nullptr);
    using MapSlot = intptr_t (*)(Snapper*);
    Slot<void (*)(Snapper*)>(entry, kSelInitMap)(entry);
    EXPECT_EQ(GetSizeSelectChoiceX(entry), 0);
    EXPECT_EQ(GetSizeSelectChoiceY(entry), 1);
    std::vector<std::string> seen;
    for (int guard = 0; guard < 20 && Slot<MapSlot>(entry, kSelNextMap)(entry); guard++) {
        Snapper* placed = GetCursorObj(GetCurWindow());
        ASSERT_NE(placed, nullptr);
        seen.push_back(std::string(ObjClass(placed)->name) + "@" +
                       std::to_string(GetObjLayer(placed)));
    }
    std::vector<std::string> expected;
    for (int row = 0; row < 3; row++)
        for (const char* name : kCells)
            expected.push_back(std::string(name) + "@" +
                               std::to_string(kLayers[row < 2 ? row : 1]));
    EXPECT_EQ(seen, expected);

    // Out of every view, there is nothing to step through.
    ShowToolboxObject(entry, 0);
    SizeSelectInitMap(entry);
    EXPECT_EQ(SizeSelectNextMap(entry), 0);
    EXPECT_TRUE(Reports().empty()) << Reports().front();

    // An object without a grid is reported once per question and answers nothing.
    Snapper* plain = NewSnapper(static_cast<SnapperClass*>(LookupClass(kClassPkg, "Mid")), 0);
    struct Question {
        int32_t (*ask)(Snapper*);
        const char* message;
    } const questions[] = {
        {GetSizeSelectChoiceX, "GetSizeSelectChoiceX: obj "},
        {GetSizeSelectChoiceY, "GetSizeSelectChoiceY: obj "},
        {SizeSelectNextMap, "SizeSelectNextMap: obj "},
    };
    for (const Question& q : questions) {
        Reports().clear();
        EXPECT_EQ(q.ask(plain), 0);
        ASSERT_EQ(Reports().size(), 1u) << q.message;
        EXPECT_NE(Reports()[0].find(q.message), std::string::npos) << Reports()[0];
        EXPECT_NE(Reports()[0].find("Mid not a size select"), std::string::npos) << Reports()[0];
    }
    Reports().clear();
    EXPECT_EQ(SizeSelectInitMap(plain), nullptr);
    EXPECT_EQ(Reports().size(), 1u);
    DeleteSnapper(plain);
}

TEST_F(SizeSelectTest, TheToolTipNamesTheCellAndLeavesTheChoiceAndCursorObject)
{
    Snapper* entry = Define();
    ASSERT_NE(entry, nullptr);
    Snapper* held = NewSnapper(static_cast<SnapperClass*>(LookupClass(kClassPkg, "Mid")), 0);
    PutCursorObj(GetCurWindow(), held);
    SizeSelect* grid = GetSizeSelect(entry);
    grid->choiceX = 1;
    grid->choiceY = 1;
    struct Case {
        PointValue at;
        const char* tip;
    } const cases[] = {
        {Cell(entry, 3, 2), "Wide shelf"},
        {Cell(entry, 2, 1), "Mid shelf"},
        {At(entry, 0.25, kGridBase - 0.1), ""},
    };
    std::vector<char> text(kToolTipBuffer, 'x');
    for (const Case& c : cases) {
        Slot<TipSlot>(entry, kSelToolTip)(entry, c.at, text.data());
        EXPECT_STREQ(text.data(), c.tip);
        EXPECT_EQ(GetCursorObj(GetCurWindow()), held);
        EXPECT_EQ(grid->choiceX, 1);
        EXPECT_EQ(grid->choiceY, 1);
    }
    // The reason of an unavailable entry follows.
    PutStrProp(entry, &zsp::selectInfo2, " (not here)");
    Slot<TipSlot>(entry, kSelToolTip)(entry, Cell(entry, 1, 3), text.data());
    EXPECT_STREQ(text.data(), "Narrow shelf (not here)");
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(SizeSelectTest, TheEntryDrawsItsGridUnderItsCaptionAndGreysWhenUnavailable)
{
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "available" : "unavailable");
        gInactive = active ? nullptr : "Shelves";
        Snapper* entry = Define();
        ASSERT_NE(entry, nullptr);
        std::vector<Graph*> parts = Children(GetObjGraph(entry));
        ASSERT_EQ(parts.size(), 3u);
        EXPECT_EQ(parts[0]->kind, kGFrame);
        EXPECT_EQ(parts[1]->kind, kGText);
        EXPECT_EQ(GetPropOrNil(entry, &zsp::selectActive) != 0, active);
        RectValue second = GetGraphBounds(GetObjGraph2(entry));
        // Graph coordinates are single precision.
        EXPECT_NEAR(second.x, 0, 1e-6);
        EXPECT_NEAR(second.y, kGridBase, 1e-6);
        EXPECT_NEAR(second.width, 1.2, 1e-6);
        EXPECT_NEAR(second.height, 0.75, 1e-6);
        if (active) {
            // The filled cell area, then a line at every column edge and every row edge.
            std::vector<Graph*> grid = Children(parts[2]);
            ASSERT_EQ(grid.size(), 1u + 4 + 4);
            auto* rect = static_cast<GPolygon*>(static_cast<void*>(grid[0]));
            EXPECT_EQ(rect->fillColor, MakeRgb(200, 180, 120));
            EXPECT_EQ(grid[0]->id, &gd::Rect);
            for (size_t i = 1; i < grid.size(); i++) EXPECT_EQ(grid[i]->kind, kGVector);
            // The button is the caption, the grid and the entry's origin grown by 4 pixels.
            RectValue text = GetGraphBounds(parts[1]), cells = GetGraphBounds(parts[2]);
            double left = std::min({0.0, text.x, cells.x}), top = std::min({0.0, text.y, cells.y});
            double right = std::max(text.x + text.width, cells.x + cells.width);
            double bottom = std::max(text.y + text.height, cells.y + cells.height);
            EXPECT_NEAR(Frame(entry)->position.x, left - Px(4), 1e-5);
            EXPECT_NEAR(Frame(entry)->position.y, top - Px(4), 1e-5);
            EXPECT_NEAR(Frame(entry)->width, right - left + 2 * Px(4), 1e-5);
            EXPECT_NEAR(Frame(entry)->height, bottom - top + 2 * Px(4), 1e-5);
            EXPECT_LT(text.y, kGridBase) << "the caption stands above the grid";
            EXPECT_FALSE(HasProp(entry, &zsp::selectInfo2));
        } else {
            // A highlight copy under a shadow copy, and no frame.
            EXPECT_EQ(Children(parts[2]).size(), 2u);
            EXPECT_EQ(Frame(entry)->shown, 0);
            EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(entry, &zsp::selectInfo2)),
                         "Not in this room");
        }
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(SizeSelectTest, ARefreshOfThePageRebuildsTheGridInItsNewColour)
{
    Snapper* entry = Define();
    ASSERT_NE(entry, nullptr);
    PutProp(entry, &zsp::selectColor, static_cast<intptr_t>(MakeRgb(10, 20, 30)));
    RefreshToolbox(kPage);
    auto* rect =
        static_cast<GPolygon*>(static_cast<void*>(Children(Children(GetObjGraph(entry))[2])[0]));
    EXPECT_EQ(rect->fillColor, MakeRgb(10, 20, 30));
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// ---- Pictures ----

// A red square at the top left and a blue one at the bottom right of a 1 m box.
Graph* TwoSquares(double side)
{
    Graph* g = NewGraph();
    Graph* red = NewGRect(0, 0, 0.4 * side, 0.4 * side);
    SetGraphFillColor(red, MakeRgb(255, 0, 0));
    SetGraphLineColor(red, MakeRgb(255, 0, 0));
    Graph* blue = NewGRect(0.6 * side, 0.6 * side, 0.4 * side, 0.4 * side);
    SetGraphFillColor(blue, MakeRgb(0, 0, 255));
    SetGraphLineColor(blue, MakeRgb(0, 0, 255));
    AppendGraph(g, red);
    AppendGraph(g, blue);
    return g;
}

// The picture's side in pixels: twice the toolbox size plus one, made even, then halved.
int PictureSide(double metres, double pixelsPerMetre, double scale)
{
    int doubled = static_cast<int>(std::floor(metres * pixelsPerMetre / scale * 2 + 1));
    return (doubled + doubled % 2) / 2;
}

using SelectPictureTest = EntriesTest;

TEST_F(SelectPictureTest, TheShapeIsDrawnAtTheToolboxScaleOnTheBackground)
{
    const uint32_t kWhite = 0xFFFFFF;
    struct Case {
        double side;   // metres
        double scale;  // toolbox scale
    } const cases[] = {
        {1.0, GetViewScale(GetCurToolboxView())},
        {1.0, 25},  // an odd divisor
        // Below twice the device's size the divisor rounds to nothing: the exact ratio holds.
        {0.02, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Graph* shape = TwoSquares(c.side);
        DibOwner picture(RenderSelectPixmap(shape, c.scale, MakeRgb(255, 255, 255)));
        DeleteGraph(shape);
        ASSERT_NE(picture.dib, nullptr);
        RectValue r = ZrGetDIBRect(picture.dib);
        // Without a main window the screen's resolution is not known: the device's stands in.
        double ppmX = GetScreenPixelsPerMetreX(), ppmY = GetScreenPixelsPerMetreY();
        ASSERT_EQ(ppmX, 0);
        ASSERT_EQ(ppmY, 0);
        int w = PictureSide(c.side, GetDevicePixelsPerMeter(), c.scale);
        int h = PictureSide(c.side, GetDevicePixelsPerMeter(), c.scale);
        ASSERT_GT(w, 2);
        EXPECT_EQ(int(r.width), w);
        EXPECT_EQ(int(r.height), h);
        // Sampled inside each square and in the empty corners.
        auto at = [&](double fx, double fy) {
            return DibPixel(picture.dib, int(fx * w), int(fy * h));
        };
        EXPECT_EQ(at(0.2, 0.2), 0xFF0000u);
        EXPECT_EQ(at(0.8, 0.8), 0x0000FFu);
        EXPECT_EQ(at(0.8, 0.2), kWhite);
        EXPECT_EQ(at(0.2, 0.8), kWhite);
        if (c.side == 1.0 && c.scale == 25) {
            std::filesystem::create_directories(ZR_CUSTOM_ARTIFACTS);
            ZrSaveDIB(picture.dib, ZR_CUSTOM_ARTIFACTS "/select-picture.bmp");
        }
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// An unavailable class's picture on the button face: its outlines in the highlight colour, moved
// down and right, under the same outlines in the shadow colour; nothing filled, nothing of the
// class's own colours, every pixel a grey between the shadow and the highlight.
TEST_F(SelectPictureTest, AnUnavailableClasssPictureIsDrawnGrey)
{
    const double scale = 25;
    const rgb face = ZrGetBtnFaceColor();
    const auto level = [](uint32_t p) {
        return int((p >> 16) & 255) + int((p >> 8) & 255) + int(p & 255);
    };
    const auto neutral = [](uint32_t p) {
        const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        return std::max({r, g, b}) - std::min({r, g, b}) <= 24;
    };
    const uint32_t facePx =
        (uint32_t(GetRValue(face)) << 16) | (uint32_t(GetGValue(face)) << 8) | GetBValue(face);
    Graph* shape = TwoSquares(1);
    Graph* grey = GreySelectShape(shape);
    DibOwner own(RenderSelectPixmap(shape, scale, face));
    DibOwner greyed(RenderSelectPixmap(grey, scale, face));
    DeleteGraph(shape);
    DeleteGraph(grey);
    ASSERT_NE(own.dib, nullptr);
    ASSERT_NE(greyed.dib, nullptr);
    const RectValue r = ZrGetDIBRect(greyed.dib);
    const int w = int(r.width), h = int(r.height);
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 10);
    size_t lighter = 0, darker = 0, coloured = 0, differing = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint32_t p = DibPixel(greyed.dib, x, y);
            lighter += level(p) > level(facePx) + 12;
            darker += level(p) < level(facePx) - 12;
            coloured += !neutral(p);
            differing += p != DibPixel(own.dib, x, y);
        }
    EXPECT_GT(darker, size_t(2 * w)) << "no shadow outline";
    EXPECT_GT(lighter, size_t(w)) << "no highlight outline";
    EXPECT_EQ(coloured, 0u) << "a colour of the class's own in the greyed picture";
    EXPECT_GT(differing, size_t(w * h / 4)) << "the greyed picture looks like the class's own";
    // The squares' insides show the face; the class's own picture fills them.
    EXPECT_EQ(DibPixel(greyed.dib, int(0.2 * w), int(0.2 * h)), facePx);
    EXPECT_EQ(DibPixel(greyed.dib, int(0.8 * w), int(0.8 * h)), facePx);
    EXPECT_EQ(DibPixel(own.dib, int(0.2 * w), int(0.2 * h)), 0xFF0000u);
    // Along a row through the red square the first outline met is the shadow, the highlight
    // follows it to the right.
    const int row = int(0.2 * h);
    int first = -1;
    for (int x = 0; x < w && first < 0; x++)
        if (DibPixel(greyed.dib, x, row) != facePx) first = x;
    ASSERT_GE(first, 0);
    EXPECT_LT(level(DibPixel(greyed.dib, first, row)), level(facePx)) << "not the shadow first";
    bool lightAfter = false;
    for (int x = first + 1; x < w / 2; x++)
        lightAfter |= level(DibPixel(greyed.dib, x, row)) > level(facePx) + 12;
    EXPECT_TRUE(lightAfter) << "no highlight right of the shadow";
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// A straight line has no height of its own: its picture is three pixels high with the line along
// the middle, not one row at its edge.
TEST_F(SelectPictureTest, AStraightLineShowsInItsPicture)
{
    const double scale = GetViewScale(GetCurToolboxView());
    Graph* line = NewGraph();
    Graph* vector = NewGVector(0, 0, 1, 0, nullptr);
    SetGraphLineColor(vector, MakeRgb(0, 0, 0));
    AppendGraph(line, vector);
    const RectValue box = GetSelectPictureBox(line, scale);
    EXPECT_NEAR(box.width, 1, 1e-6);
    EXPECT_NEAR(box.height, 3 * scale / GetDevicePixelsPerMeter(), 1e-6);
    EXPECT_NEAR(box.y + box.height / 2, 0, 1e-6);
    DibOwner picture(RenderSelectPixmap(line, scale, MakeRgb(255, 255, 255)));
    DeleteGraph(line);
    ASSERT_NE(picture.dib, nullptr);
    RectValue r = ZrGetDIBRect(picture.dib);
    ASSERT_GE(int(r.height), 3);
    // One row holds the line across, below the first and above the last.
    int lineRow = -1;
    for (int y = 0; y < int(r.height); y++) {
        int dark = 0;
        for (int x = 0; x < int(r.width); x++)
            if (DibPixel(picture.dib, x, y) != 0xFFFFFFu) dark++;
        if (dark > int(r.width) / 2) lineRow = y;
    }
    EXPECT_GT(lineRow, 0);
    EXPECT_LT(lineRow, int(r.height) - 1);
}

TEST_F(SelectPictureTest, NoPictureForAScaleThatIsNoneOrAShapeTooLargeForTheToolbox)
{
    Graph* small = TwoSquares(1);
    Graph* huge = TwoSquares(5000);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const Graph* shape;
        double scale;
    } const cases[] = {{small, 0}, {small, -30}, {small, nan}, {small, inf}, {huge, 30}};
    for (const Case& c : cases) EXPECT_EQ(RenderSelectPixmap(c.shape, c.scale, 0), nullptr);
    DeleteGraph(small);
    DeleteGraph(huge);
}

TEST_F(SelectPictureTest, AnAntiAliasedEntryShowsItsShapeAsAPicture)
{
    Class("Shelf");
    for (int32_t antiAlias : {1, 0}) {
        ASSERT_NE(DefSelectFromOtherPkg(kPage, kClassPkg, "Shelf", 0, antiAlias, 0,
                                        GetSingleSelectClass()),
                  nullptr);
        RebuildSelectEntry(kPage, kClassPkg, "Shelf");
        Snapper* entry = GetToolboxSelectObj(kPage, "Shelf");
        ASSERT_NE(entry, nullptr);
        std::vector<Graph*> held = Children(Children(GetObjGraph(entry)).back());
        ASSERT_EQ(held.size(), 1u);
        if (antiAlias) {
            ASSERT_EQ(held[0]->kind, kGPixmap);
            auto* pixmap = static_cast<GPixmap*>(held[0]);
            EXPECT_NE(pixmap->bitmap, nullptr);
            EXPECT_NEAR(pixmap->width, 0.9, 1e-6);
            EXPECT_NEAR(pixmap->height, 0.6, 1e-6);
        } else {
            EXPECT_NE(held[0]->kind, kGPixmap);
        }
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

std::string gConsole;

TEST_F(SelectPictureTest, TheDeveloperSeesTheHeaderOfAToolboxPicture)
{
    TempDir logs {"sizesel-console"};
    SetDeveloperMode(1, 0);
    ZrSetConsoleLogDir(logs.text().c_str());
    gConsole.clear();
    ZrSetConsoleSink([](const char* text, size_t length) {
        gConsole.append(text, length);
        return int(length);
    });
    PrintToolboxDIBInfo();
    ZrSetConsoleSink(nullptr);
    ZrSetConsoleLogDir(nullptr);
    ResetRunMode();
    EXPECT_NE(gConsole.find("PrintDIBInfo: px "), std::string::npos) << gConsole;
    EXPECT_NE(gConsole.find("DIB: biPlanes 1, biBitCount "), std::string::npos) << gConsole;
    EXPECT_NE(gConsole.find("BM: biPlanes 1, biBitCount "), std::string::npos) << gConsole;
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

}  // namespace
