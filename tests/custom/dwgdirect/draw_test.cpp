// An imported model drawn: a line and a nested 3 x 2 MINSERT of a block of lines into a memory
// canvas, where the ink must lie on the expected device segments, and into a PDF page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/pdf/pdf_class.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/output.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "tests/custom/dwgdirect/fixture.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

class DwgDraw : public QuietLogs { };

TEST_F(DwgDraw, LineAndNestedMinsertOnTheScreen)
{
    CRoot root;
    root.EnsureDefaults();
    const DwgHandle zero = root.FindLayer("0")->GetHandle();
    const DwgHandle cont = root.FindLineType("Continuous")->GetHandle();
    auto* row = new CBlock("Row", "", CPoint3D(), &root, root.NewHandle());
    auto* grid = new CBlock("Grid", "", CPoint3D(), &root, root.NewHandle());
    root.AddBlock(row);
    root.AddBlock(grid);
    row->AddEntity(
        new CEntLine(CPoint3D(0, 0, 0), CPoint3D(4, 0, 0), zero, cont, row, root.NewHandle()));
    auto* cells = new CEntBlockRef(row->GetHandle(), CPoint3D(10, 20, 0), CPoint3D(1, 1, 1),
                                   CPoint3D(0, 0, 1), 0, zero, cont, grid, root.NewHandle());
    cells->rowCount = 3, cells->colCount = 2, cells->rowSpacing = 10, cells->colSpacing = 20;
    grid->AddEntity(cells);
    CBlock* ms = root.GetModelSpace();
    ms->AddEntity(
        new CEntLine(CPoint3D(5, 5, 0), CPoint3D(50, 5, 0), zero, cont, ms, root.NewHandle()));
    ms->AddEntity(new CEntBlockRef(grid->GetHandle(), CPoint3D(2, 0, 0), CPoint3D(1, 1, 1),
                                   CPoint3D(0, 0, 1), 0, zero, cont, ms, root.NewHandle()));

    MemCanvas canvas(64, 64);
    CBlockInfo info;
    for (const auto& [h, e] : ms->GetEntities())
        e->Draw(canvas.px, kEntOutputScreen, info, nullptr);
    EXPECT_EQ(info.GetTransformDepth(), 0);
    struct Probe {
        int x, y;
        bool ink;
    } probes[] = {
        {5, 5, true},    {49, 5, true},   {50, 5, false},  {30, 6, false},   // the line
        {12, 20, true},  {15, 20, true},  {16, 20, false}, {11, 20, false},  // cell (0, 0)
        {32, 20, true},  {35, 30, true},  {12, 40, true},  {35, 40, true},   // the other cells
        {24, 20, false}, {13, 25, false}, {13, 50, false}, {52, 20, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.At(p.x, p.y) != kWhite, p.ink) << p.x << ", " << p.y;
    RECT ink;
    ASSERT_TRUE(canvas.InkBox(&ink));
    EXPECT_EQ(ink.left, 5);
    EXPECT_EQ(ink.top, 5);
    EXPECT_EQ(ink.right, 49);
    EXPECT_EQ(ink.bottom, 40);
    // The extents are those of the ink (end points included), the picks hit what was drawn.
    CBoundBox3D box;
    for (const auto& [h, e] : ms->GetEntities()) e->AddExtents(&box, info);
    EXPECT_TRUE(box.min == CPoint3D(5, 5, 0)) << box.min.x << ", " << box.min.y;
    EXPECT_TRUE(box.max == CPoint3D(50, 40, 0)) << box.max.x << ", " << box.max.y;
    CEntBase* rowLine = row->GetEntities().begin()->second;
    struct Pick {
        CPoint2D at;
        const CEntBase* hit;  // null: nothing
    } picks[] = {{CPoint2D(20, 6), ms->GetEntities().begin()->second},
                 {CPoint2D(14, 21), rowLine},
                 {CPoint2D(34, 39), rowLine},
                 {CPoint2D(24, 20), nullptr},
                 {CPoint2D(14, 25), nullptr}};
    for (const Pick& p : picks) {
        root.SetLastHit(nullptr);
        int32_t hit = 0;
        for (const auto& [h, e] : ms->GetEntities()) hit = hit || e->Pick(p.at, info);
        EXPECT_EQ(hit != 0, p.hit != nullptr) << p.at.x << ", " << p.at.y;
        EXPECT_EQ(root.GetLastHit(), p.hit) << p.at.x << ", " << p.at.y;
    }
    // An insert of an empty block is skipped once an extents pass found it empty.
    auto* empty = new CBlock("Empty", "", CPoint3D(), &root, root.NewHandle());
    root.AddBlock(empty);
    auto* none = new CEntBlockRef(empty->GetHandle(), CPoint3D(), CPoint3D(1, 1, 1),
                                  CPoint3D(0, 0, 1), 0, zero, cont, ms, root.NewHandle());
    ms->AddEntity(none);
    CBoundBox3D unchanged = box;
    EXPECT_EQ(none->AddExtents(&unchanged, info), 1);
    EXPECT_TRUE(unchanged.min == box.min && unchanged.max == box.max);
    // A switched-off layer draws nothing, the inserts of it neither.
    canvas.Fill(kWhite);
    root.FindLayer("0")->SetOn(false);
    for (const auto& [h, e] : ms->GetEntities())
        e->Draw(canvas.px, kEntOutputScreen, info, nullptr);
    EXPECT_FALSE(canvas.InkBox(&ink));
}

// The same model into a PDF page, 20 output units to the point, a dot and a line of 0.5 mm
// lineweight: pdf_check.py finds the ink with poppler where the segments and the dot's mark lie,
// and the weighted line printed 0.5 mm wide, the others thin.
TEST_F(DwgDraw, LineMinsertAndDotIntoPdf)
{
    CRoot root;
    root.EnsureDefaults();
    const DwgHandle zero = root.FindLayer("0")->GetHandle();
    const DwgHandle cont = root.FindLineType("Continuous")->GetHandle();
    auto* row = new CBlock("Row", "", CPoint3D(), &root, root.NewHandle());
    root.AddBlock(row);
    row->AddEntity(
        new CEntLine(CPoint3D(0, 0, 0), CPoint3D(4, 0, 0), zero, cont, row, root.NewHandle()));
    CBlock* ms = root.GetModelSpace();
    auto* cells = new CEntBlockRef(row->GetHandle(), CPoint3D(12, 20, 0), CPoint3D(1, 1, 1),
                                   CPoint3D(0, 0, 1), 0, zero, cont, ms, root.NewHandle());
    cells->rowCount = 3, cells->colCount = 2, cells->rowSpacing = 10, cells->colSpacing = 20;
    ms->AddEntity(cells);
    ms->AddEntity(
        new CEntLine(CPoint3D(5, 5, 0), CPoint3D(50, 5, 0), zero, cont, ms, root.NewHandle()));
    auto* weighted =
        new CEntLine(CPoint3D(5, 70, 0), CPoint3D(50, 70, 0), zero, cont, ms, root.NewHandle());
    weighted->SetLineweight(50);
    ms->AddEntity(weighted);

    const std::filesystem::path dir = std::filesystem::path(ZR_CUSTOM_ARTIFACTS) / "dwgdirect";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "draw.pdf";
    std::filesystem::remove(file);
    ZrSetPdfLibraryFile(nullptr);
    ZrPdfSetRealPageSize(595.28, 841.89);
    ZrPdfSetPageWidth(555.28);
    ZrPdfSetPageHeight(801.89);
    ZrPdfSetPageMargins(20, 20);
    ASSERT_EQ(ZrPdfOpen(file.string().c_str(), 0), 1);
    PixWindowRec* px = ZrPdfNewPixWindow();
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(ZrPdfBeginPage(), 1);
    CBlockInfo info;
    info.PushTransform(CMatrix4x3(CPoint3D(20, 20, 20), CPoint3D(0, 0, 0)));
    for (const auto& [h, e] : ms->GetEntities()) e->Draw(px, kEntOutputPdf, info, nullptr);
    DrawDot(px, kEntOutputPdf, CPoint3D(1100, 1100, 0));
    info.PopTransform();
    ZrPdfEndPage();
    ZrPdfDeletePixWindow(px);
    ZrPdfClose();
    EXPECT_GT(std::filesystem::file_size(file), 0u);
}

// Arcs, circles, bulged polylines and a mesh's rows, from a fraction of a pixel to hundreds across,
// drawn as chains ink the pixels of their segments drawn one by one.
TEST_F(DwgDraw, ChainsInkThePixelsOfTheirSegments)
{
    CRoot root;
    root.EnsureDefaults();
    const DwgHandle zero = root.FindLayer("0")->GetHandle();
    const DwgHandle cont = root.FindLineType("Continuous")->GetHandle();
    CBlock* ms = root.GetModelSpace();
    const CPoint3D centre(300.5, 300.4, 0);
    std::vector<std::unique_ptr<CEntOutlined>> kinds;
    std::vector<bool> inks;  // those that span pixels
    for (double r : {0.2, 0.45, 1.6, 4.0, 12.0, 90.0, 290.0}) {
        kinds.push_back(std::make_unique<CEntCircle>(centre, r, zero, cont, ms, root.NewHandle()));
        kinds.push_back(
            std::make_unique<CEntArc>(centre, r, 0.3, 2.6, zero, cont, ms, root.NewHandle()));
        inks.insert(inks.end(), 2, r > 1);
    }
    // Polylines with a minor and a major bulged piece, from within a pixel to many across.
    for (double size : {0.3, 0.9, 5.0, 60.0}) {
        auto pl = std::make_unique<CEntPolyline>(false, zero, cont, ms, root.NewHandle());
        pl->AddVertex(CPoint3D(300.2, 300.3, 0));
        pl->AddVertex(CPoint3D(300.2 + size, 300.3, 0), 0.5);
        pl->AddVertex(CPoint3D(300.2 + size, 300.3 + size, 0), -2.5);
        pl->AddVertex(CPoint3D(300.2 + 2 * size, 300.3 + size, 0));
        kinds.push_back(std::move(pl));
        inks.push_back(size > 1);
    }
    auto mesh = std::make_unique<CEnt3dPolyline>(ms, 131);
    mesh->mSize = 7, mesh->nSize = 9;
    for (int m = 0; m < 7; m++)
        for (int n = 0; n < 9; n++)
            mesh->points.push_back(CPoint3D(20.3 + 61.7 * n, 15 + 83.1 * m + n * n, 0));
    mesh->SetLayer(zero);
    kinds.push_back(std::move(mesh));
    inks.push_back(true);
    SetDwgShowSwitches(true, true);
    MemCanvas drawn(600, 600), segments(600, 600);
    for (size_t k = 0; k < kinds.size(); k++) {
        SCOPED_TRACE("case " + std::to_string(k));
        drawn.Fill(kWhite);
        segments.Fill(kWhite);
        CBlockInfo info;
        kinds[k]->Draw(drawn.px, kEntOutputScreen, info, nullptr);
        std::vector<std::vector<CPoint3D>> strokes;
        kinds[k]->Outline(&strokes);
        ASSERT_FALSE(strokes.empty());
        for (const auto& s : strokes)
            for (size_t i = 1; i < s.size(); i++)
                DrawSegment(segments.px, kEntOutputScreen, s[i - 1], s[i]);
        RECT ink;
        if (inks[k]) {
            ASSERT_TRUE(segments.InkBox(&ink));
        }
        EXPECT_EQ(drawn.Snapshot(), segments.Snapshot());
    }
}

// A wide pen is picked where it inks, round its corners and past its ends too, and a pixel
// clear of the ink is not; the same at a millionth and a million pixels to the model's unit.
TEST_F(DwgDraw, WidePenIsPickedWhereItInks)
{
    // 2 mm at the screen's 96 pixels to the inch: a pen 7 pixels wide, 3 either side.
    ASSERT_EQ(ZrScreenPenWidth(200), 7);
    const std::filesystem::path dir = std::filesystem::path(ZR_CUSTOM_ARTIFACTS) / "dwgdirect";
    std::filesystem::create_directories(dir);
    for (double scale : {1e-6, 1.0, 1e6}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        CRoot root;
        root.EnsureDefaults();
        const DwgHandle zero = root.FindLayer("0")->GetHandle();
        const DwgHandle cont = root.FindLineType("Continuous")->GetHandle();
        CBlock* ms = root.GetModelSpace();
        auto* frame = new CEntPolyline(true, zero, cont, ms, root.NewHandle());
        for (const CPoint2D& c :
             {CPoint2D(0, 0), CPoint2D(40, 0), CPoint2D(40, 30), CPoint2D(0, 30)})
            frame->AddVertex(CPoint3D(c.x / scale, c.y / scale, 0));
        frame->SetLineweight(200);
        ms->AddEntity(frame);
        auto* bar = new CEntLine(CPoint3D(0, 45 / scale, 0), CPoint3D(40 / scale, 45 / scale, 0),
                                 zero, cont, ms, root.NewHandle());
        bar->SetLineweight(200);
        ms->AddEntity(bar);

        MemCanvas canvas(80, 80);
        CBlockInfo info;
        info.PushTransform(CMatrix4x3(CPoint3D(scale, scale, 1), CPoint3D(20, 15, 0)));
        for (const auto& [h, e] : ms->GetEntities())
            e->Draw(canvas.px, kEntOutputScreen, info, nullptr);
        auto picked = [&](int x, int y) {
            for (const auto& [h, e] : ms->GetEntities())
                if (e->Pick(CPoint2D(x, y), info)) return true;
            return false;
        };
        auto ink = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < 80 && y < 80 && canvas.At(x, y) != kWhite;
        };
        // The frame's outer corner (20, 15) and the bar's end (60, 60), as the pen inks them.
        EXPECT_TRUE(ink(17, 15) && picked(17, 15));
        EXPECT_TRUE(ink(18, 13) && picked(18, 13));
        EXPECT_TRUE(ink(63, 60) && picked(63, 60));
        EXPECT_FALSE(ink(16, 12) || picked(16, 12));
        EXPECT_FALSE(ink(20, 11) || picked(20, 11));
        EXPECT_FALSE(ink(64, 60) || picked(64, 60));
        std::string map;
        int inked = 0;
        for (int y = 0; y < 80; y++) {
            for (int x = 0; x < 80; x++) {
                bool near = false;
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++) near = near || ink(x + dx, y + dy);
                const bool hit = picked(x, y);
                inked += ink(x, y);
                if (ink(x, y)) {
                    EXPECT_TRUE(hit) << "inked " << x << ", " << y;
                }
                if (!near) {
                    EXPECT_FALSE(hit) << "clear " << x << ", " << y;
                }
                map += ink(x, y) ? (hit ? '#' : 'X') : (hit ? '+' : '.');
            }
            map += '\n';
        }
        EXPECT_GT(inked, 600);
        if (scale == 1.0) std::ofstream(dir / "wide-pen-picks.txt") << map;
    }
}

}  // namespace
