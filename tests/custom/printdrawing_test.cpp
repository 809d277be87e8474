// Drawing into a print output: the drawing window's objects drawn at a scale into another pixel
// window, the whole drawing fitted or the area of a print-area frame, in print mode, with the
// objects told before and after, and the window, the device and the modes given back.
#include <windows.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/custom/printzoom.h"
#include "kernel/pkg/pkg.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/test_printer.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

constexpr uint32_t kLeft = 0xC81E1E;
constexpr uint32_t kRight = 0x1E64C8;

std::vector<Snapper*> gTypeChanges;
std::vector<std::string> gSteps;

class PrintDrawingTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        gTypeChanges.clear();
        gSteps.clear();
    }
    void TearDown() override
    {
        FreePrintScaleListeners();
        SetPrintZoom(1);
        CurDrawingTest::TearDown();
    }

    SnapperClass* Board(const char* name, double w, double h, uint32_t colour)
    {
        SnapperClass* klass = MakeClass(name);
        Graph* graph = NewGShadeRect(1, 0, 0, 0, w, h);
        static_cast<GShade*>(graph)->shadeColor =
            MakeRgb((colour >> 16) & 255, (colour >> 8) & 255, colour & 255);
        PutClassGraphs(klass, graph, nullptr);
        ClassSlots(klass)[kSlotDrawingTypeChanged] =
            reinterpret_cast<SnapperMethod>(+[](Snapper* obj) -> intptr_t {
                gTypeChanges.push_back(obj);
                return 0;
            });
        return klass;
    }

    // A canvas as large as its device says it is: the output is centred on that size.
    static MemCanvas* DeviceSizedCanvas()
    {
        HDC dc = CreateCompatibleDC(nullptr);
        int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
        DeleteDC(dc);
        return new MemCanvas(w, h);
    }

    static bool Box(const MemCanvas& c, uint32_t colour, RECT* box)
    {
        GdiFlush();
        *box = {c.width, c.height, -1, -1};
        for (int y = 0; y < c.height; y++)
            for (int x = 0; x < c.width; x++)
                if ((c.bits[y * c.width + x] & 0xFFFFFF) == colour) {
                    box->left = std::min<LONG>(box->left, x);
                    box->top = std::min<LONG>(box->top, y);
                    box->right = std::max<LONG>(box->right, x + 1);
                    box->bottom = std::max<LONG>(box->bottom, y + 1);
                }
        return box->right > 0;
    }

    static void Before(Snapper*) { gSteps.push_back("before"); }
    static void After(Snapper*) { gSteps.push_back("after"); }
};

// The whole drawing fitted: the box of both boards centred on the output at 1:n, one metre being
// dpi / 0.0254 / n pixels.
TEST_F(PrintDrawingTest, TheWholeDrawingIsCentredAtTheScale)
{
    Snapper* a = Place(Board("A", 1, 0.5, kLeft), 4, 3);
    Snapper* b = Place(Board("B", 1, 0.5, kRight), 6, 3);
    std::unique_ptr<MemCanvas> canvas(DeviceSizedCanvas());
    HDC dc = canvas->dc;
    double dpi = GetDeviceCaps(dc, LOGPIXELSX);
    double zoom = GetViewZoom(GetCurView());
    PointValue origin = GetViewOrigin(GetCurView());
    for (double n : {20.0, 50.0}) {
        canvas->Fill(kWhite);
        gTypeChanges.clear();
        gSteps.clear();
        PrintDrawing(nullptr, canvas->px, n, MakePoint(0, 0), Before, After);
        double k = dpi / 0.0254 / n;
        // The boards' box, 4..7 by 3..3.5, has its centre in the output's centre.
        double cx = canvas->width / 2.0 - 1.5 * k, cy = canvas->height / 2.0 - 0.25 * k;
        RECT left, right;
        ASSERT_TRUE(Box(*canvas, kLeft, &left)) << n;
        ASSERT_TRUE(Box(*canvas, kRight, &right)) << n;
        EXPECT_NEAR(left.left, cx, 2) << n;
        EXPECT_NEAR(left.right, cx + k, 2) << n;
        EXPECT_NEAR(left.top, cy, 2) << n;
        EXPECT_NEAR(left.bottom, cy + 0.5 * k, 2) << n;
        EXPECT_NEAR(right.left, cx + 2 * k, 2) << n;
        // Each object hears of the drawing type twice: into print mode and out of it.
        EXPECT_EQ(std::count(gTypeChanges.begin(), gTypeChanges.end(), a), 2);
        EXPECT_EQ(std::count(gTypeChanges.begin(), gTypeChanges.end(), b), 2);
        EXPECT_EQ(gSteps, (std::vector<std::string> {"before", "after"}));
        EXPECT_EQ(GetPrintZoom(), n);
    }
    // Everything given back: the drawing window's view, the device's mapping, the modes.
    EXPECT_EQ(GetViewZoom(GetCurView()), zoom);
    EXPECT_EQ(GetViewOrigin(GetCurView()).x, origin.x);
    EXPECT_EQ(GetViewOrigin(GetCurView()).y, origin.y);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(IsPrinting(), 0);
    EXPECT_EQ(GetOutputDepth(), 0);
}

// A print-area frame: only what lies in the frame's box, the box centred on the output.
TEST_F(PrintDrawingTest, APrintAreaFrameDrawsOnlyItsArea)
{
    NewPkgClass("PrintDrawingTest", nullptr);  // the package-level properties
    Place(Board("A", 1, 0.5, kLeft), 4, 3);
    Place(Board("B", 1, 0.5, kRight), 6, 3);
    SnapperClass* frameClass = MakeClass("Frame");
    PutClassGraphs(frameClass, NewGRect(0, 0, 1.2, 0.7, nullptr), nullptr);
    Snapper* frame = Place(frameClass, 3.9, 2.9);
    Snapper* printout = Make(MakeClass("Printout"));
    PutProp(printout, &cCurPkgSym::printOutFrame, 1);
    PutProp(printout, &cCurPkgSym::frameObj, reinterpret_cast<intptr_t>(frame));
    std::unique_ptr<MemCanvas> canvas(DeviceSizedCanvas());
    double k = GetDeviceCaps(canvas->dc, LOGPIXELSX) / 0.0254 / 20;
    PrintDrawing(printout, canvas->px, 20, MakePoint(0, 0), nullptr, nullptr);
    RECT left, right;
    ASSERT_TRUE(Box(*canvas, kLeft, &left));
    EXPECT_FALSE(Box(*canvas, kRight, &right));
    // The frame's box (3.9..5.1 by 2.9..3.6) centred: board A starts 0.1 m in.
    EXPECT_NEAR(left.left, canvas->width / 2.0 - 0.5 * k, 2);
    EXPECT_NEAR(left.top, canvas->height / 2.0 - 0.25 * k, 2);
    FreePkgInfo();
}

TEST_F(PrintDrawingTest, ListenersSeeEveryObjectAndTheStepsRunWithoutOutput)
{
    Snapper* a = Place(Board("A", 1, 0.5, kLeft), 0, 0);
    static std::vector<Snapper*> heard;
    heard.clear();
    auto listener = +[](Snapper* obj, double) { heard.push_back(obj); };
    AddPrintScaleListener(listener);
    AddPrintScaleListener(listener);
    MemCanvas canvas(100, 100);
    PrintDrawingBox(nullptr, canvas.px, 50, MakeRect(0, 0, 1, 1), MakePoint(0, 0), Before, After);
    EXPECT_EQ(heard, (std::vector<Snapper*> {a, a}));
    // No output: nothing drawn, the steps still told once each.
    gSteps.clear();
    PrintDrawing(nullptr, nullptr, 50, MakePoint(0, 0), Before, After);
    EXPECT_EQ(gSteps, (std::vector<std::string> {"before", "after"}));
    EXPECT_EQ(IsPrinting(), 0);
}

// A plan printed on the tests' queue at 1:50: walls of 6 by 4 m as lines, a table of 2 by 1 m
// filled, the rooms' names. print_drawing_check reads the PDF back: the names as text, and on a
// rendering of the page the walls' box and the table where the scale and the page's centre put
// them, from the drawing's own measures written beside the job here.
TEST_F(PrintDrawingTest, APrintedPlanKeepsItsScaleOnPaper)
{
    constexpr double kScale = 50;
    SnapperClass* walls = MakeClass("Walls");
    Graph* outline = NewGraph();
    const PointValue corners[] = {{0, 0}, {6, 0}, {6, 4}, {0, 4}};
    for (int i = 0; i < 4; i++) {
        PointValue a = corners[i], b = corners[(i + 1) % 4];
        AddGVector(outline, a.x, a.y, b.x, b.y, nullptr);
    }
    PutClassGraphs(walls, outline, nullptr);
    Place(walls, 0, 0);
    SnapperClass* table = MakeClass("Table");
    Graph* top = NewGraph();
    SetGraphFillColor(AddGRect(top, 0, 0, 2, 1, nullptr),
                      MakeRgb((kLeft >> 16) & 255, (kLeft >> 8) & 255, kLeft & 255));
    PutClassGraphs(table, top, nullptr);
    Place(table, 1.5, 1);
    SnapperClass* names = MakeClass("Names");
    Graph* text = NewGraph();
    AddGText(text, 0.3, "Kitchen", 0.4, 3.2, 0, 0, 0, nullptr);
    AddGText(text, 0.3, "Dining", 4.2, 3.2, 0, 0, 0, nullptr);
    PutClassGraphs(names, text, nullptr);
    Place(names, 0, 0);

    std::string token =
        std::to_string(GetCurrentProcessId()) + "t" + std::to_string(GetTickCount64() % 100000000);
    std::string title = ("zrdrawing" + token).substr(0, 31);
    ASSERT_TRUE(WaitForTestPrinter()) << "no default printer: start the tests' queue";
    PixWindowRec* px = ZrOpenPrintJob(title.c_str(), nullptr);
    ASSERT_NE(px, nullptr) << "no default printer: start the tests' queue";
    ZrPssBeginPage(px);
    PrintDrawing(nullptr, px, kScale, MakePoint(0, 0), nullptr, nullptr);
    ZrPssEndPage(px);
    ZrClosePrinter(px);
    std::filesystem::path out = "artifacts/printed-drawing";
    std::filesystem::create_directories(out);
    std::ofstream(out / ("place-" + title + ".txt"), std::ios::binary)
        << "scale " << kScale << "\nbox 0 0 6 4\nfill 1.5 1 3.5 2 " << std::hex << kLeft << "\n";
    std::ofstream(out / ("expected-" + token + ".txt"), std::ios::binary)
        << title << " 1 Kitchen|Dining\n";
}

}  // namespace
