// The default DWG route with a large plan (not a test): a 10 MB DXF (lines, arcs, bulged
// polylines and texts on 20 layers) read through velkdwg.dll, placed as a DwgBlock at 1 mm and
// drawn once within 1.5 s; a redraw of that block into a memory device context within 100 ms; a
// pick that finds nothing and one in the plan's middle within 5 ms each; a move and drop with its
// undo step within 50 ms; the drawing saved and loaded within 300 ms each. Then a 500 x 500
// polygon mesh and a polyface of 30,000 faces placed as a DwgBlock, their wire-frame redraw into
// the same device context within 100 ms. Prints one line per measurement with its target.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/ent/output.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "kernel/prog/draw/pkgstart.h"
#include "libs/dwg/toolkit.h"
#include "std/common/classkit.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/model.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_dwgroute.exe";

// The plan in millimetres, 250 entities a row over about 3 x 2 m.
bool WriteDxf(const std::string& path, int entities)
{
    dwg::Drawing* d = dwg::CreateDrawing(dwg::Version::AC1015);
    dwg::Handle layers[20];
    for (int i = 0; i < 20; i++) {
        dwg::Layer l;
        l.name = ("Plan" + std::to_string(i)).c_str();
        l.color = int16_t(1 + i % 9);
        layers[i] = dwg::AddLayer(d, l);
    }
    for (int i = 0; i < entities; i++) {
        const double x = (i % 250) * 12.5, y = (i / 250) * 9.25;
        dwg::Entity e;
        if (i % 4 == 0) {
            e = dwg::MakeEntity(dwg::Kind::Line);
            e.As<dwg::LineData>().start = {x, y, 0};
            e.As<dwg::LineData>().end = {x + 4.75, y + 2.5, 0};
        } else if (i % 4 == 1) {
            e = dwg::MakeEntity(dwg::Kind::Arc);
            e.As<dwg::ArcData>().centre = {x, y, 0};
            e.As<dwg::ArcData>().radius = 1.5 + i % 5;
            e.As<dwg::ArcData>().endAngle = 1.5;
        } else if (i % 4 == 2) {
            e = dwg::MakeEntity(dwg::Kind::LwPolyline);
            for (int k = 0; k < 4; k++)
                e.As<dwg::LwPolylineData>().vertices.push_back(
                    {x + k, y + (k % 2), 0, 0, k % 2 ? 0.5 : 0});
        } else {
            e = dwg::MakeEntity(dwg::Kind::Text);
            e.As<dwg::TextData>().insertion = {x, y, 0};
            e.As<dwg::TextData>().height = 2;
            e.As<dwg::TextData>().text = ("Room " + std::to_string(i)).c_str();
        }
        e.header.layer = layers[i % 20];
        dwg::AddEntity(d, 0, e);
    }
    const bool ok = dwg::SaveDrawing(d, path.c_str(), dwg::FileKind::Dxf, dwg::Version::AC1015);
    dwg::CloseDrawing(d);
    return ok;
}

// The imported plan on one A3 landscape page, fitted with 1 cm margins as a plotter would: the
// plan is about 3.2 x 2.3 m, so 7 twips (1/8 of a paper millimetre) a millimetre.
bool WritePdf(const CEntBase* plan, const std::string& path)
{
    if (!plan || !ZrPdfOpen(path.c_str(), 0)) return false;
    const double a3w = 420 / 25.4 * 72, a3h = 297 / 25.4 * 72;
    ZrPdfSetRealPageSize(a3w, a3h);
    ZrPdfSetPageWidth(a3w);
    ZrPdfSetPageHeight(a3h);
    ZrPdfSetPageMargins(0, 0);
    PixWindowRec* px = ZrPdfNewPixWindow();
    const bool begun = px && ZrPdfBeginPage() == 1;
    if (begun) {
        const double twipsPerMm = 72 * 20 / 25.4;
        CBlockInfo walk;
        walk.PushTransform(MakeDwgInsertTransform(10 * twipsPerMm, 287 * twipsPerMm, 0, 7));
        plan->Draw(px, kEntOutputPdf, walk, nullptr);
        ZrPdfEndPage();
    }
    if (px) ZrPdfDeletePixWindow(px);
    ZrPdfClose();
    return begun;
}

// Every object of the view gone, and the drawing's model with them.
void ClearView()
{
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
        if (e->link && !IsInDeadpool(e->link->obj)) PutInDeadpool(e->link->obj, 1);
    FlushDeadpool();
    FlushUpdates();
    DeleteDwgModel();
}

// The first DwgBlock of the view.
Snapper* FirstBlock()
{
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
        if (e->link && IsDwgBlock(e->link->obj)) return e->link->obj;
    return nullptr;
}

void Route(const std::filesystem::path& dir, PixWindowRec* px)
{
    const std::string dxf = (dir / "plan.dxf").string(), pdf = (dir / "plan.pdf").string();
    if (!WriteDxf(dxf, 60000)) {
        std::fprintf(stderr, "bench_dwgroute: cannot write %s\n", dxf.c_str());
        return;
    }
    std::printf("the DXF: %.1f MB\n", double(std::filesystem::file_size(dxf)) / 1e6);
    // What the view's redraw does with the block's graph node: the entity drawn at the view's
    // zoom (0.3 pixels a millimetre: the plan spans the device context).
    auto draw = [&](Snapper* obj) {
        const DwgDataRefInfo* info = GetDwgDataRef(obj);
        const CEntBase* entity = ResolveDwgDataRef(info);
        if (!entity) return;
        CBlockInfo walk;
        walk.PushTransform(MakeDwgInsertTransform(20, 620, 0, 0.3));
        entity->Draw(px, kEntOutputScreen, walk, obj);
    };
    // What LibreCAD's dxf2pdf does with the same file (tools/bench-librecad.sh times it beside).
    const double printed = bench::Median(
        3,
        [&](int) {
            int32_t flags = 0;
            std::vector<CBlock*> missing;
            if (!WritePdf(ImportDwgFile(GetDwgModel(true), dxf.c_str(), &flags, &missing, 1.0),
                          pdf))
                std::fprintf(stderr, "bench_dwgroute: no PDF (flags %#x)\n", unsigned(flags));
        },
        [&](int) { ClearView(); });
    std::printf("the PDF of it: %.1f MB\n", double(std::filesystem::file_size(pdf)) / 1e6);
    // No target of its own: LibreCAD's time is its measure.
    std::printf("%-60s %9.3f ms\n", "dwg route: 10 MB DXF imported and written as a PDF", printed);
    Snapper* obj = nullptr;
    const double import = bench::Median(
        3,
        [&](int) {
            int32_t flags = 0;
            std::vector<CBlock*> missing;
            CEntBlockRef* ref =
                ImportDwgFile(GetDwgModel(true), dxf.c_str(), &flags, &missing, 1.0);
            // Placed at the plan's origin as the dialog's OK places it at its placeholder.
            if (!ref || !InsertDwgBlock(ref, nullptr, 0.001, &flags, &obj))
                std::fprintf(stderr, "bench_dwgroute: not placed (flags %#x)\n", unsigned(flags));
            FlushUpdates();
            if (obj) draw(obj);
        },
        [&](int i) {
            if (i < 2) ClearView();
        });
    bench::Report("dwg route: 10 MB DXF imported to its first redraw", import, 1500);
    obj = FirstBlock();
    if (!obj) return;
    bench::Report("dwg route: a redraw of its DwgBlock", bench::Median(5, [&](int) { draw(obj); }),
                  100);

    const DwgDataRefInfo* info = GetDwgDataRef(obj);
    const CEntBase* entity = ResolveDwgDataRef(info);
    const double missed = bench::Median(5, [&](int) {
        CBlockInfo walk;
        walk.PushTransform(MakeDwgInsertTransform(20, 620, 0, 0.3));
        // Left of and above the plan in pixels, where it has nothing.
        if (entity->Pick(CPoint2D(-200, -200), walk))
            std::fprintf(stderr, "bench_dwgroute: the missed pick hit\n");
    });
    bench::Report("dwg route: a pick that finds nothing in the plan", missed, 5);
    // The middle of the plan on the device context, among its densest lines and texts.
    CBoundBox3D extent;
    {
        CBlockInfo walk;
        walk.PushTransform(MakeDwgInsertTransform(20, 620, 0, 0.3));
        entity->AddExtents(&extent, walk);
    }
    const CPoint2D middle((extent.min.x + extent.max.x) / 2, (extent.min.y + extent.max.y) / 2);
    const double inside = bench::Median(5, [&](int) {
        CBlockInfo walk;
        walk.PushTransform(MakeDwgInsertTransform(20, 620, 0, 0.3));
        entity->Pick(middle, walk);
    });
    bench::Report("dwg route: a pick in the middle of the plan", inside, 5);

    // To and fro, so that the plan stays in the view: a plan moved out of it is not drawn, and
    // its moves would cost next to nothing. The first and the last moves are told apart, so that
    // a move that stops drawing shows.
    std::vector<double> moves;
    const double moved = bench::Median(41, [&](int i) {
        const auto start = bench::Clock::now();
        const double way = i % 2 ? -1 : 1;
        UndoMoveGroup(obj);
        MoveGroup(obj, MakePoint(0.25 * way, 0.1 * way), 0);
        SetDrawingModified(1);
        EndUndoStep();
        FlushUpdates();
        moves.push_back(bench::Ms(start));
    });
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double first = median({moves.begin(), moves.begin() + 10});
    const double last = median({moves.end() - 10, moves.end()});
    std::printf("(the first ten moves %.3f ms, the last ten %.3f ms)\n", first, last);
    if (last < first / 4) std::printf("bench_dwgroute: the last moves drew nothing\n");
    bench::Report("dwg route: its DwgBlock moved and dropped with its undo step, 41 in a row",
                  moved, 50);

    const std::string zr = (dir / "plan.zr").string();
    const double saved = bench::Median(3, [&](int) {
        if (!SaveDrawing(zr.c_str(), 0, 0, 0, 0, nullptr))
            std::fprintf(stderr, "bench_dwgroute: not saved\n");
    });
    bench::Report("dwg route: the drawing with the plan saved", saved, 300);
    const double loaded = bench::Median(
        3,
        [&](int) {
            if (LoadDrawingFile(zr.c_str(), 0) != kLoadOk)
                std::fprintf(stderr, "bench_dwgroute: not loaded\n");
            FlushUpdates();
        },
        [&](int) { ClearView(); });
    bench::Report("dwg route: and loaded", loaded, 300);
}

// The terrain of the mesh kinds (a 500 x 500 mesh and a polyface of 30,000 quads on a 201 x 151
// grid, 1 x 0.75 m) placed as a DwgBlock and redrawn in wire-frame as the view draws it. False
// when it is not placed or leaves the bitmap blank.
bool Wireframe(bench::MemoryCanvas& canvas)
{
    PixWindowRec* px = canvas.Px();
    ClearView();
    CRoot* root = GetDwgModel(true);
    const auto* zero = root ? root->FindLayer("0") : nullptr;
    if (!zero) {
        std::fprintf(stderr, "bench_dwgroute: the model has no layer 0\n");
        return false;
    }
    const DwgHandle layer = zero->GetHandle();
    SetDwgShowSwitches(true, true);
    auto* terrain = new CBlock("TERRAIN", "", CPoint3D(), root, root->NewHandle());
    root->AddBlock(terrain);
    auto* grid = new CEnt3dPolyline(terrain, 131);
    grid->mSize = grid->nSize = 500;
    for (int m = 0; m < 500; m++)
        for (int n = 0; n < 500; n++) grid->points.push_back(CPoint3D(2 * n, 2 * m, (m * n) % 7));
    grid->SetLayer(layer);
    terrain->AddEntity(grid);
    auto* mesh = new CEntPolyFaceMesh(layer, 0, terrain, root->NewHandle());
    for (int m = 0; m < 151; m++)
        for (int n = 0; n < 201; n++) mesh->vertices.push_back(CPoint3D(5 * n, 5 * m, 10));
    for (int m = 0; m < 150; m++)
        for (int n = 0; n < 200; n++) {
            const int32_t a = m * 201 + n + 1;
            mesh->faces.push_back({{a, a + 1, a + 202, -(a + 201)}});
        }
    terrain->AddEntity(mesh);
    auto* ground =
        new CEntBlockRef(terrain->GetHandle(), CPoint3D(), CPoint3D(1, 1, 1), CPoint3D(0, 0, 1), 0,
                         layer, 0, root->GetModelSpace(), root->NewHandle());
    root->GetModelSpace()->AddEntity(ground);
    int32_t flags = 0;
    Snapper* obj = nullptr;
    if (!InsertDwgBlock(ground, nullptr, 0.001, &flags, &obj) || !obj) {
        std::fprintf(stderr, "bench_dwgroute: the terrain not placed (flags %#x)\n",
                     unsigned(flags));
        return false;
    }
    FlushUpdates();
    const CEntBase* entity = ResolveDwgDataRef(GetDwgDataRef(obj));
    if (!entity) {
        std::fprintf(stderr, "bench_dwgroute: the terrain's DwgBlock has no entity\n");
        return false;
    }
    // A pixel a unit: the terrain spans the bitmap's width.
    auto blank = [&] { canvas.Fill(0xFFFFFFu); };
    blank();
    const double redraw = bench::Median(
        5,
        [&](int) {
            CBlockInfo walk;
            walk.PushTransform(MakeDwgInsertTransform(0, 1000, 0, 1));
            entity->Draw(px, kEntOutputScreen, walk, obj);
            GdiFlush();
        },
        [&](int i) {
            if (i < 4) blank();
        });
    const int64_t inked = canvas.Inked();
    std::printf("the terrain's redraw inked %lld pixels\n", static_cast<long long>(inked));
    // The mesh's lines two pixels apart ink at least half the bitmap.
    if (inked < 1000 * 1000 / 4) return false;
    bench::Report("dwg route: a 500 x 500 mesh and a 30,000-face polyface redrawn in wire-frame",
                  redraw, 100);
    return true;
}

}  // namespace

// With a folder, the plan's DXF and its PDF (ours.pdf) are left there for the peer's run.
int main(int argc, char** argv)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("zr-bench-dwgroute-" + std::to_string(GetCurrentProcessId()));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir / "base");
    std::filesystem::copy(ZR_SHIPPED_HOME, dir / "home", std::filesystem::copy_options::recursive);
    WriteBenchAppPaths(kAppPaths, (dir / "base").string(), (dir / "home").string());
    SetErrorNoticeFunction(&PrintBenchReport);
    NoticeFunctions notices {};
    notices.resource = &AnswerBenchNotice;
    SetNoticeFunctions(notices);
    ZrFreeEnv();
    FreeHomeDirs();
    LoadConfig("config.dat");
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    InitProgramKernel();
    LoadPackages();
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    // Shown, as the program's canvas is: the move's redraw draws where a user would see it.
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 800, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 200);

    bool inked = false;
    {
        bench::MemoryCanvas canvas(1000, 1000);
        Route(dir, canvas.Px());
        inked = Wireframe(canvas);
    }

    if (argc > 1) {
        const std::filesystem::path keep(argv[1]);
        std::filesystem::copy_file(dir / "plan.dxf", keep / "plan.dxf",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
        std::filesystem::copy_file(dir / "plan.pdf", keep / "ours.pdf",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
    ClearView();
    DeleteCurDrawing();
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    FreePrefs();
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::filesystem::remove_all(dir, ignored);
    return inked ? 0 : 1;
}
