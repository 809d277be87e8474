// Picture-object benchmarks (not tests): a snapshot of a 10 x 7 m area at 1:20 of a plan of 2,000
// objects saved as JPEG, the load of a drawing holding 200 drawing images of 10 pictures, and the
// refit of 50 background bitmaps once their file changed. The packages start as the program
// starts them, against a copy of the shipped installation in a folder of the benchmark's own;
// prints each time with its target.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/piccache.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/pkgstart.h"
#include "std/common/background/bitmap.h"
#include "std/common/background/drawimage.h"
#include "std/common/classkit.h"
#include "std/common/snapshot/snapshot.h"
#include "std/common/stdsyms.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"
#include "tests/support/box_answerer.h"

namespace fs = std::filesystem;

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_pictures.exe";

SnapperClass* Class(const char* pkg, const char* name)
{
    return static_cast<SnapperClass*>(GetClass(pkg, name));
}

// A 24-bit BMP of w x h pixels in grey stripes.
void WriteBmp(const fs::path& path, int w, int h)
{
    const int row = (w * 3 + 3) & ~3;
    std::vector<unsigned char> bytes(54 + size_t(row) * h, 0xFF);
    std::fill(bytes.begin(), bytes.begin() + 54, 0);  // no compression, no colour table
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; i++) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, uint32_t(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, uint32_t(row * h));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if ((x / 16 + y / 16) % 2) bytes[54 + y * row + x * 3 + 1] = 0x80;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<Snapper*> gPlaced;

Snapper* Show(Snapper* obj, double x, double y)
{
    SetObjPos(obj, x, y);
    ReshapeObj(obj);
    InsertAndShow(GetCurView(), obj, obj->p, 0);
    gPlaced.push_back(obj);
    return obj;
}

void RemovePlaced()
{
    if (Snapper* selected = GetSelectObj())
        if (CanvasWindow* w = FindSelectingWindow(selected)) ClearSelectObj(w);
    for (Snapper* obj : gPlaced) {
        if (!IsAlive(obj)) continue;
        RemoveFromAllViews(obj);
        DeleteSnapper(obj);
    }
    gPlaced.clear();
}

// 2,000 rectangles of 30 by 20 cm half a metre apart over 22.5 x 22 m; a snapshot whose inner area
// is 10 x 7 m over their middle, at 1:20, saved as JPEG: the median of the saves.
double SnapshotAsJpeg(const fs::path& dir, int32_t* w, int32_t* h)
{
    for (int i = 0; i < 2000; i++) {
        Snapper* rect = NewSnapper(Class("StdCommonDraw", "Rect"), 4);
        PutRealProp(rect, &zcs::width, 0.3);
        PutRealProp(rect, &zcs::height, 0.2);
        Show(rect, 0.5 * (i % 45), 0.5 * (i / 45));
    }
    SetViewZoom(GetCurView(), GetDevicePixelsPerMeter() / 20);
    Snapper* frame = NewSnapper(Class("StdCommon", "SnapShot"), 4);
    PutRealProp(frame, &zcs::width, 10.1);
    PutRealProp(frame, &zcs::depth, 7.1);
    Show(frame, 6, 7);
    SetSelectObj(frame, nullptr);
    GetSnapShotPixelSize(frame, w, h);
    const std::string jpg = (dir / "snapshot.jpg").string();
    int saved = 0;
    const double ms = bench::Median(5, [&](int) { saved += WriteSnapShotImage(jpg.c_str()); });
    if (saved != 5) std::printf("  only %d of 5 saves were written\n", saved);
    RemovePlaced();
    return ms;
}

// 200 drawing images showing 10 pictures of 800 x 600 pixels, saved as a drawing; the drawing
// loaded again with an empty picture cache: the median of the loads.
double LoadDrawingWithImages(const fs::path& dir, int* loaded)
{
    std::vector<std::string> pictures;
    for (int i = 0; i < 10; i++) {
        const fs::path path = dir / ("picture-" + std::to_string(i) + ".bmp");
        WriteBmp(path, 800, 600);
        pictures.push_back(path.string());
    }
    for (int i = 0; i < 200; i++)
        if (Snapper* obj = NewDrawingImageFromFile(pictures[i % 10].c_str(), 10, 72, 100,
                                                   MakePoint(3.0 * (i % 20), 3.0 * (i / 20)), 0))
            gPlaced.push_back(obj);
    const std::string drawing = (dir / "images.drw").string();
    if (!SaveDrawingFile(drawing.c_str(), 1)) std::printf("  the drawing was not saved\n");
    RemovePlaced();
    const double ms = bench::Median(
        5, [&](int) { LoadDrawingFile(drawing.c_str(), 0); },
        [&](int) {
            *loaded = 0;
            for (ViewEntry* e = GetCurView()->objects ? GetCurView()->objects->next : nullptr; e;
                 e = e->next)
                if (e->link && IsDrawingImage(e->link->obj)) ++*loaded;
            // Each load into an empty drawing and an empty cache.
            ClearWindow(GetCurWindow());
            FlushDeadpool();
            ClearPictureCache();
        });
    return ms;
}

// 50 background bitmaps showing one scan; the scan saved again at another size and read by the
// cache, every bitmap refitted to it: the median of the refits.
double RefitFiftyBitmaps(const fs::path& dir, bool* refitted)
{
    const fs::path scan = dir / "scan.bmp";
    WriteBmp(scan, 1000, 500);
    std::vector<Snapper*> bitmaps;
    for (int i = 0; i < 50; i++) {
        Snapper* obj =
            Show(NewSnapper(Class("StdCommon", "Bitmap"), 4), 12.0 * (i % 10), 6.0 * (i / 10));
        StdBitmap* record = NewStdBitmap(obj, scan.string().c_str(), 50, 127, 100);
        PutStructProp(obj, &StdCommonProp::StdBitmap, reinterpret_cast<intptr_t>(record));
        FreeStdBitmap(record);
        FitToPicture(obj);
        bitmaps.push_back(obj);
    }
    std::string name = scan.string();
    int next = 0, rewrites = 0;
    const fs::file_time_type start = fs::file_time_type::clock::now();
    auto rewrite = [&](int) {
        // 1000 or 2000 pixels wide in turn, each time later than the last (the cache reloads a
        // file only when it is newer than the picture it holds).
        next = next == 2000 ? 1000 : 2000;
        WriteBmp(scan, next, 500);
        fs::last_write_time(scan, start + std::chrono::seconds(10 * ++rewrites));
    };
    rewrite(0);
    *refitted = true;
    const double ms = bench::Median(
        9,
        [&](int) {
            LoadPicture(name.data(), 0);
            ReleasePicture(name.data(), 1);
        },
        [&](int) {
            // 1000 x 50 x 0.0254 / 127 = 10 m per thousand pixels.
            for (Snapper* obj : bitmaps)
                if (std::abs(GetRealPropOrZero(obj, &zcs::width) - next / 100.0) > 1e-3)
                    *refitted = false;
            rewrite(0);
        });
    RemovePlaced();
    return ms;
}

}  // namespace

int main()
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    const fs::path dir =
        fs::temp_directory_path() / ("zr-bench-pictures-" + std::to_string(GetCurrentProcessId()));
    std::error_code ignored;
    fs::remove_all(dir, ignored);  // a run that was stopped
    fs::create_directories(dir / "base");
    fs::create_directories(dir / "work");
    fs::copy(ZR_SHIPPED_HOME, dir / "home", fs::copy_options::recursive);
    WriteBenchAppPaths(kAppPaths, (dir / "base").string(), (dir / "home").string());
    SetErrorNoticeFunction(&PrintBenchReport);
    ZrFreeEnv();
    FreeHomeDirs();
    LoadConfig("config.dat");
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    InitProgramKernel();
    LoadPackages();
    // The drawing window the plan is shown in, hidden.
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 1000, 800, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 800, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrSetMainWindow(reinterpret_cast<ZrWidget>(top));
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 50);
    // A notice would wait for a click: answered, and told at the end.
    BoxAnswerer notices;

    int32_t w = 0, h = 0;
    const double snapshot = SnapshotAsJpeg(dir / "work", &w, &h);
    bench::Report("snapshot of 10 x 7 m at 1:20 among 2,000 objects, saved as JPEG", snapshot, 500);
    std::printf("  the picture: %d x %d pixels\n", int(w), int(h));
    int loaded = 0;
    bench::Report("load of a drawing with 200 drawing images of 10 pictures",
                  LoadDrawingWithImages(dir / "work", &loaded), 200);
    std::printf("  drawing images loaded: %d of 200\n", loaded);
    bool refitted = false;
    bench::Report("refit of 50 background bitmaps after their file changed",
                  RefitFiftyBitmaps(dir / "work", &refitted), 50);
    if (!refitted) std::printf("  not every bitmap was refitted\n");

    for (const std::string& text : notices.Texts()) std::printf("  notice: %s\n", text.c_str());
    DeleteCurDrawing();
    ZrSetMainWindow(nullptr);
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    FreePrefs();
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    fs::remove_all(dir, ignored);
    return 0;
}
