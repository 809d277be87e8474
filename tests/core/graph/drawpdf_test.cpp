// Graphs drawn into a PDF page while the drawing is printed: the route, what each kind writes,
// the kinds left out, polyline pieces, path subpaths, text sizes, and a page of every drawable
// kind kept under artifacts/ with its memory-bitmap rendering for check_pss_pdf.sh.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/pdf/pdf_class.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/drawpdf.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/graph/kind.h"
#include "tests/core/graph/graph_fixture.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr double kCm = 1440 / 2.54;  // twips per centimetre: graph units are centimetres here
constexpr double kA4Width = 210 / 25.4 * 72, kA4Height = 297 / 25.4 * 72;

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A number as the writer puts it: at most four decimals, no trailing zeros.
std::string Num(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", v);
    std::string t = b;
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t == "-0" ? "0" : t;
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The page's content after the page set-up: a line width of 9 and two translations.
std::string Drawing(const std::string& pdf)
{
    size_t start = pdf.find("9 w\n");
    for (int i = 0; i < 2 && start != std::string::npos; ++i) start = pdf.find(" cm\n", start + 1);
    if (start == std::string::npos) return "";
    size_t end = pdf.find("endstream", start);
    return pdf.substr(start + 4, end - start - 4);
}

class GraphPdf : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        ZrSetPdfLibraryFile(nullptr);
        ZrPdfSetRealPageSize(kA4Width, kA4Height);
        ZrPdfSetPageWidth(kA4Width);
        ZrPdfSetPageHeight(kA4Height);
        ZrPdfSetPageMargins(0, 0);
    }
    void TearDown() override
    {
        SetPrinting(0);
        ZrPdfAbort();
        GraphTest::TearDown();
    }

    // One page with the graph drawn at the scale by DrawGraph; answers the page's drawing.
    std::string Page(Graph* g, double scale = kCm, bool printing = true,
                     const fs::path& file = fs::path(), bool compressed = false)
    {
        fs::path out = file.empty() ? dir() / "page.pdf" : file;
        EXPECT_EQ(ZrPdfOpen(out.string().c_str(), 0), 1);
        if (!compressed) PdfTable()->PDF_set_parameter("compress", "0");
        PixWindowRec* px = ZrPdfNewPixWindow();
        SetPrinting(printing ? 1 : 0);
        EXPECT_EQ(ZrPdfBeginPage(), 1);
        DrawGraph(px, g, PointValue {0, 0}, PointValue {0, 0}, 0, scale, 2, -1);
        ZrPdfEndPage();
        SetPrinting(0);
        ZrPdfDeletePixWindow(px);
        ZrPdfClose();
        return compressed ? "" : Drawing(ReadAll(out));
    }
};

// One node of every kind that is drawn both on the screen and into PDF, in colour, on an A4
// page in centimetres.
Graph* NewPlan()
{
    Graph* g = NewGraph();
    const rgb black = MakeRgb(0, 0, 0);
    auto colours = [](Graph* n, rgb line, rgb fill) {
        SetGraphLineColor(n, line);
        SetGraphFillColor(n, fill);
        SetGraphLineType(n, 1);
    };
    colours(AddGVector(g, 1, 1.5, 19, 1.5, nullptr), black, black);
    Graph* tri = NewGPolygonN(3, nullptr);
    AddGPolygonPoint(tri, PointValue {1.5, 3});
    AddGPolygonPoint(tri, PointValue {5.5, 3});
    AddGPolygonPoint(tri, PointValue {3.5, 6});
    AppendGraph(g, tri);
    colours(tri, black, MakeRgb(220, 0, 0));
    colours(AddGArc(g, 8, 5, 1.5, kPi, kTwoPi, nullptr), MakeRgb(0, 0, 200), black);
    colours(AddGArc2(g, 12, 5, 1, 2, 0, 2, nullptr), black, MakeRgb(0, 170, 0));
    colours(AddGCircle(g, 17, 4.5, 1.5, nullptr), black, MakeRgb(0, 0, 230));
    colours(AddGText(g, 0.8,
                     "Gr\xFC\xDF"
                     "e Text",
                     1.5, 8.5, 1, 0, 0, nullptr),
            black, black);
    colours(AddGRText(g, -kPi / 6, 0.7, "Rotated", 11, 9, 1, 1, 0, nullptr), MakeRgb(150, 0, 150),
            black);
    colours(AddGFText(g, 0, 16, RectValue {0, 0, 5, 1.2f}, "Fitted", 15, 8.5, 1, 0, 0, nullptr),
            MakeRgb(0, 120, 120), black);
    Graph* path = AddGPath(g, 2, 11, 1, nullptr);
    GPathMoveToXY(path, 0, 0);
    GPathLineToXY(path, 4, 0);
    PutGPathAttrEndPoint(4, 3);
    PutGPathAttrStartDir(0);
    AddGPathArc(path);
    ResetGPathAttr();
    GPathLineToXY(path, 0, 3);
    EndGPath(path, 1);
    colours(path, black, MakeRgb(250, 200, 0));
    Graph* zig = NewGPxline(64, nullptr);
    for (int i = 0; i <= 40; ++i)
        AddGPxlinePoint(zig, PointValue {8 + i * 0.25, 11 + (i % 2) * 1.5}, i == 0 ? 0 : 1);
    AppendGraph(g, zig);
    colours(zig, MakeRgb(200, 0, 0), black);
    Graph* cp = NewGCpline(8, 100, nullptr);
    AddGCplinePoint(cp, 1900, 1100, 0);
    AddGCplinePoint(cp, 1900, 1400, 1);
    AddGCplinePoint(cp, 1700, 1400, 1);
    AppendGraph(g, cp);
    colours(cp, MakeRgb(0, 100, 0), black);
    // A single device pixel on the screen, a stroked point in PDF (which shows nothing).
    colours(AddGPoint(g, 10, 16, nullptr), black, black);
    colours(AddGEllipse(g, 5, 17, 3, 1.5, 0.3, nullptr), black, MakeRgb(240, 240, 0));
    colours(AddGEArc(g, 14, 17, 3, 1.5, 0.5, 0, 4, nullptr), MakeRgb(0, 0, 150), black);
    Graph* sub = AddSubGraphScaled(g, 10, 23, kPi / 4, 1.5, nullptr);
    colours(AddGRect(sub, -1.5, -1, 3, 2, nullptr), MakeRgb(100, 50, 0), MakeRgb(180, 140, 90));
    colours(AddGVector(sub, -2, 0, 2, 0, nullptr), black, black);
    return g;
}

}  // namespace

TEST_F(GraphPdf, EveryKindOnAPageBesideItsScreenDrawing)
{
    fs::create_directories("artifacts");
    // Printing redirects the output: graph texts are sized in twips on both sides.
    GraphTextScreenHooks redirected = {};
    redirected.outputDepth = [] { return 1; };
    SetGraphTextScreenHooks(&redirected);
    Graph* g = NewPlan();
    Page(g, kCm, true, fs::absolute("artifacts/graph-pdf.pdf"), true);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
    MemCanvas canvas(794, 1123);
    PssGdiSetTwipsMapping(canvas.px);
    DrawGraph(canvas.px, g, PointValue {0, 0}, PointValue {0, 0}, 0, kCm, 2, -1);
    std::vector<uint32_t> pixels = canvas.Snapshot();
    harness::SavePng(canvas.width, canvas.height, pixels.data(),
                     fs::absolute("artifacts/graph-pdf.png").string());
    SetGraphTextScreenHooks(nullptr);
    DeleteGraph(g);
}

// Each node of the plan alone, on a page and on the screen, kept under artifacts/ as
// graph-kind-<kind>.pdf and .png: check_pss_pdf.sh finds each kind's ink in the same place in
// both. The point is left out: PDF strokes it without ink.
TEST_F(GraphPdf, EachKindDrawsWhereTheScreenDrawsIt)
{
    fs::create_directories("artifacts");
    GraphTextScreenHooks redirected = {};
    redirected.outputDepth = [] { return 1; };
    SetGraphTextScreenHooks(&redirected);
    Graph* plan = NewPlan();
    int pages = 0;
    for (Graph* node : Children(plan)) {
        if (node->kind == kGPoint) continue;
        Graph* g = NewGraph();
        AppendGraph(g, CopyGraph(node));
        const std::string name =
            "artifacts/graph-kind-" + std::string(GetGraphKindOps(node->kind)->name);
        Page(g, kCm, true, fs::absolute(name + ".pdf"), true);
        MemCanvas canvas(794, 1123);
        PssGdiSetTwipsMapping(canvas.px);
        DrawGraph(canvas.px, g, PointValue {0, 0}, PointValue {0, 0}, 0, kCm, 2, -1);
        std::vector<uint32_t> pixels = canvas.Snapshot();
        harness::SavePng(canvas.width, canvas.height, pixels.data(),
                         fs::absolute(name + ".png").string());
        DeleteGraph(g);
        ++pages;
    }
    EXPECT_EQ(pages, 14);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
    SetGraphTextScreenHooks(nullptr);
    DeleteGraph(plan);
}

TEST_F(GraphPdf, OnlyPrintingOrExportingTakesThePdfRoute)
{
    Graph* g = NewGraph();
    AddGVector(g, 1, 1, 3, 1, nullptr);
    EXPECT_EQ(CountOf(Page(g, kCm, false), "S\n"), 0u);
    const std::string printed = Page(g, kCm, true);
    // The vector in points: centimetres times 72 / 2.54, y flipped.
    const double pt = 72 / 2.54;
    const std::string want =
        Num(pt) + " " + Num(-pt) + " m\n" + Num(3 * pt) + " " + Num(-pt) + " l\nS\n";
    EXPECT_NE(printed.find(want), std::string::npos) << printed;
    SetDwgExporting(1);
    EXPECT_EQ(CountOf(Page(g, kCm, false), "S\n"), 1u);
    SetDwgExporting(0);
    DeleteGraph(g);
}

TEST_F(GraphPdf, ShadesFramesAndEmptyNodesAreLeftOut)
{
    Graph* g = NewGraph();
    Graph* sub = AddSubGraph(g, 2, 2, kPi / 4, nullptr);
    Graph* shade = NewGShadeRect(1, 2, 0, 0, 2, 1);
    AppendGraph(sub, shade);
    AppendGraph(sub, NewGFrame(PointValue {1, 1}, 2, 3, 1, 7));
    AppendGraph(sub, NewGraphNodeOfKind(kGEmpty));
    AppendGraph(sub, NewGraphNodeOfKind(kGShadeCircle));
    const std::string drawn = Page(g);
    for (const char* op : {"S\n", "f\n", "B\n", "Tj", " m\n"})
        EXPECT_EQ(drawn.find(op), std::string::npos) << op << " in " << drawn;
    DeleteGraph(g);
}

// An encoded text is written run by run, each in its own font, the second line below the first;
// the caret's rule is a screen mark and stays out.
TEST_F(GraphPdf, EncodedTextIsWrittenRunByRun)
{
    Graph* g = NewGraph();
    Graph* e = AddGEText(g, 2, 3, nullptr);
    PutGEText(e, "h:0.5 0:s:Gr\xFC\xDF"
                 "e\x01 r: \n: b:s:Ma\xDF\x01");
    const std::string drawn = Page(g);
    ASSERT_EQ(CountOf(drawn, " Tj"), 2u) << drawn;
    EXPECT_NE(drawn.find("(Gr\xFC\xDF"
                         "e) Tj"),
              std::string::npos)
        << drawn;
    EXPECT_EQ(CountOf(drawn, "S\n"), 0u) << drawn;
    // Each run's font and place: "/F<n> <size> Tf ... 1 0 0 1 <x> <y> Tm".
    std::vector<std::string> fonts;
    std::vector<double> ys;
    for (size_t at = drawn.find(" Tf"); at != std::string::npos; at = drawn.find(" Tf", at + 1)) {
        const size_t name = drawn.rfind('/', at);
        fonts.push_back(drawn.substr(name, drawn.find(' ', name) - name));
        const size_t tm = drawn.find(" Tm", at);
        const size_t y = drawn.rfind(' ', tm - 1);
        ys.push_back(std::stod(drawn.substr(y + 1, tm - y - 1)));
    }
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_NE(fonts[0], fonts[1]) << "the bold run has a font of its own";
    // The height of 0.5 cm is about 14 points; the lines are 0.512 cm apart, y down the page.
    EXPECT_NEAR(ys[0] - ys[1], 0.512 * 72 / 2.54, 0.5);
    DeleteGraph(g);
}

// A justified text that could not be measured is written at its own height, not fitted into a
// box of nothing.
TEST_F(GraphPdf, AnUnmeasuredJustifiedTextKeepsItsHeight)
{
    GraphTextScreenHooks blind = {};
    blind.pixelsPerMeter = [] { return 0.0; };
    SetGraphTextScreenHooks(&blind);
    Graph* g = NewGraph();
    Graph* t = AddGRText(g, 0, 0.5, "Label", 2, 3, 1, 0, 0, nullptr);
    PutGRTextJustified(t, 1);
    const std::string drawn = Page(g);
    SetGraphTextScreenHooks(nullptr);
    const size_t tf = drawn.find(" Tf");
    ASSERT_NE(tf, std::string::npos) << drawn;
    const size_t size = drawn.rfind(' ', tf - 1);
    // 0.5 cm is about 14.2 points.
    EXPECT_NEAR(std::stod(drawn.substr(size + 1, tf - size - 1)), 0.5 * 72 / 2.54, 1.1) << drawn;
    EXPECT_EQ(CountOf(drawn, " Tj"), 1u) << drawn;
    DeleteGraph(g);
}

TEST_F(GraphPdf, LongPolylinesAreStrokedInPiecesWithoutGaps)
{
    Graph* g = NewGraph();
    Graph* p = NewGPxline(501, nullptr);
    for (int i = 0; i <= 500; ++i) AddGPxlinePoint(p, PointValue {i * 0.01, 0}, i == 0 ? 0 : 1);
    AppendGraph(g, p);
    const std::string drawn = Page(g, 2000);
    // 241 points, then 241 and 21 that begin at the last point of the piece before.
    EXPECT_EQ(CountOf(drawn, "S\n"), 3u);
    EXPECT_EQ(CountOf(drawn, " m\n"), 3u);
    EXPECT_EQ(CountOf(drawn, " l\n"), 240u + 240u + 20u);
    // The second piece begins at 240 * 0.01 * 2000 / 20 points, the third at 480.
    const size_t first = drawn.find("S\n"), second = drawn.find("S\n", first + 1);
    EXPECT_GT(drawn.find("\n240 0 m\n"), first);
    EXPECT_LT(drawn.find("\n240 0 m\n"), second);
    EXPECT_GT(drawn.find("\n480 0 m\n"), second);
    DeleteGraph(g);
}

TEST_F(GraphPdf, EachSubpathOfAPathIsFinishedOnItsOwn)
{
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, 0, 1, nullptr);
    GPathMoveToXY(path, 0, 0);
    GPathLineToXY(path, 1, 0);
    GPathLineToXY(path, 1, 1);
    GPathMoveToXY(path, 3, 0);
    GPathLineToXY(path, 4, 0);
    GPathLineToXY(path, 4, 1);
    SetGraphLineType(path, 1);
    SetGraphLineColor(path, MakeRgb(0, 0, 0));
    SetGraphFillColor(path, MakeRgb(0, 255, 0));
    const std::string drawn = Page(g, 200);
    EXPECT_EQ(CountOf(drawn, "B\n"), 2u) << drawn;
    EXPECT_NE(drawn.find("B\n"), drawn.rfind("B\n"));
    // The second subpath starts after the first is finished and the attributes are set again.
    EXPECT_LT(drawn.find("B\n"), drawn.find("30 0 m\n"));
    DeleteGraph(g);
}

TEST_F(GraphPdf, AnArcAlongItsChordIsAStraightSegment)
{
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, 0, 0, nullptr);
    GPathMoveToXY(path, 1, 1);
    PutGPathAttrEndPoint(1, 4);
    PutGPathAttrStartDir(kHalfPi);  // straight towards the end: no arc passes through it
    AddGPathArc(path);
    ResetGPathAttr();
    EndGPath(path, 0);
    SetGraphLineType(path, 1);
    const std::string drawn = Page(g, 200);
    EXPECT_NE(drawn.find("10 -10 m\n10 -40 l\n"), std::string::npos) << drawn;
    EXPECT_EQ(CountOf(drawn, " l\n"), 1u) << drawn;
    DeleteGraph(g);
}

TEST_F(GraphPdf, FittedTextIsWrittenInItsLineColour)
{
    Graph* g = NewGraph();
    Graph* r = AddGRect(g, 0, 0, 1, 1, nullptr);
    SetGraphLineType(r, 1);
    SetGraphFillColor(r, MakeRgb(0, 255, 0));
    Graph* t = AddGFText(g, 0, 12, RectValue {0, 0, 20, 5}, "Rot", 2, 2, 1, 0, 0, nullptr);
    SetGraphLineColor(t, MakeRgb(255, 0, 0));
    const std::string drawn = Page(g);
    size_t text = drawn.find("Tj");
    ASSERT_NE(text, std::string::npos) << drawn;
    EXPECT_EQ(drawn.rfind(" rg\n", text), drawn.rfind("1 0 0 rg\n", text) + 5) << drawn;
    DeleteGraph(g);
}

TEST_F(GraphPdf, TextSizesRoundOnlyNearAWholeNumber)
{
    const double twipsPerMetre = 56692.913385826774;
    struct {
        double height, scale, size;
    } rows[] = {
        {0.1, twipsPerMetre, 5669},  // 5669.29: cut down
        {0.1, 56699.5, 5670},        // 5669.95: within 0.1 of 5670
        {1, 12.05, 12},              // within 0.1 below and above
        {1, 11.95, 12},
        {1, 11.85, 11},
        {1e-3, 1, 0},
        {2, 5e6, 1e7},
    };
    for (auto& r : rows)
        EXPECT_EQ(GraphPdfTextSize(r.height, r.scale), r.size) << r.height << " at " << r.scale;
}

TEST_F(GraphPdf, AScaleThatIsNotFiniteDrawsNothingOutsideDeveloperMode)
{
    Graph* g = NewGraph();
    AddGVector(g, 0, 0, 1, 1, nullptr);
    SetDeveloperMode(0, 0);
    ZrPdfOpen((dir() / "nan.pdf").string().c_str(), 0);
    PixWindowRec* px = ZrPdfNewPixWindow();
    ZrPdfBeginPage();
    DrawGraph_PDF(px, g, PointValue {0, 0}, 0, std::nan(""), -1);
    EXPECT_TRUE(Reports().empty());
    SetDeveloperMode(1, 0);
    DrawGraph_PDF(px, g, PointValue {0, 0}, 0, HUGE_VAL, -1);
    EXPECT_TRUE(Reported("DrawGraph_PDF: scale is NAN or +- INF"));
    ZrPdfEndPage();
    ZrPdfDeletePixWindow(px);
    DeleteGraph(g);
}

namespace {

PointValue gDwgBase;
double gDwgScale = 0;
void* gDwgBlock = nullptr;

}  // namespace

TEST_F(GraphPdf, PicturesAndDwgEntitiesGoToTheirOwnPdfDrawing)
{
    // A 2 x 1 BMP placed in a box of 2 by 1 cm at (1, 1) cm.
    const fs::path bmp = dir() / "pic.bmp";
    {
        std::string b = "BM";
        auto le = [&](uint32_t v, int n) {
            for (int i = 0; i < n; ++i) b += char((v >> (8 * i)) & 255);
        };
        le(54 + 8, 4), le(0, 4), le(54, 4), le(40, 4), le(2, 4), le(1, 4), le(1, 2), le(24, 2);
        le(0, 4), le(8, 4), le(0, 4), le(0, 4), le(0, 4), le(0, 4);
        b += std::string("\0\0\xFF\xFF\0\0\0\0", 8);
        std::ofstream(bmp, std::ios::binary) << b;
    }
    GraphDwgHooks hooks = {};
    hooks.drawPdf = [](PixWindowRec*, void* block, PointValue base, double, double scale) {
        gDwgBlock = block;
        gDwgBase = base;
        gDwgScale = scale;
    };
    SetGraphDwgHooks(&hooks);
    Graph* g = NewGraph();
    AddGPixmap(g, 1, 1, 2, 1, bmp.string().c_str(), nullptr, 0, 0);
    Graph* sub = AddSubGraph(g, 4, 5, 0, nullptr);
    int entity = 0;
    AddGDwg(sub, &entity);
    const std::string drawn = Page(g);
    SetGraphDwgHooks(nullptr);
    // The picture fills its box: 2 by 1 cm in points, its bottom-left corner at (1, -2) cm.
    const double pt = 72 / 2.54;
    const std::string want =
        Num(2 * pt) + " 0 0 " + Num(pt) + " " + Num(pt) + " " + Num(-2 * pt) + " cm\n/I1 Do";
    EXPECT_NE(drawn.find(want), std::string::npos) << drawn;
    EXPECT_EQ(gDwgBlock, &entity);
    EXPECT_TRUE(NearPoint(gDwgBase, PointValue {4 * kCm, 5 * kCm}, 1e-6));
    EXPECT_EQ(gDwgScale, kCm);
    DeleteGraph(g);
}
