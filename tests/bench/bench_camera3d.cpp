// Benchmarks of the cameras and the render core of the standard package (not tests), on the real
// packages and the lads.dll beside the benchmark: the scene gathered from 10,000 box solids; a
// furnished room (boxes as shelving and tables, a cylinder, a camera): the camera preview opened
// to its first frame, the camera orbiting in 36 steps of 10 degrees with the preview following,
// one handle drag step of the camera; the render setup dialog opened the first time and again, each
// page behind the first shown the first time (built in idle time before), its tabs switched, a
// thumbnail rendered and one camera-height slider step with the preview following; a hidden-line
// render of the room for a picture of 800 x 600, as the render run makes it; the room with 500
// spotlights: their lights and render-area tests in gathering, the Spotlight dialog's Apply to
// "All" of them, and the automatic photograph's own work without its render; a hidden-line capture
// of 500,000 segments pasted into the plan, its thinned redraw, its print picture swapped in and
// back, and the drawing holding it saved and opened again; the furnished room exported as VRML;
// imported models in the plan: the outline and first redraw of a model of 1,000,000 facets, and a
// redraw of ten imports of one model of 100,000 facets. Prints one line per measurement with its
// target.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/prog/draw/pkgstart.h"
#include "kernel/rswidget/popup.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/state3d.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/camera/class.h"
#include "std/common/t3d/camera/openglscene.h"
#include "std/common/t3d/camera/paste/class.h"
#include "std/common/t3d/import/import3d.h"
#include "std/common/t3d/import/model.h"
#include "std/common/t3d/preview/hiddenlines.h"
#include "std/common/t3d/preview/preview.h"
#include "std/common/t3d/render/gather.h"
#include "std/common/t3d/render/render.h"
#include "std/common/t3d/setup/internal.h"
#include "std/common/t3d/setup/popup.h"
#include "std/common/t3d/spot/class.h"
#include "std/common/t3d/spot/popup.h"
#include "tests/bench/bench.h"
#include "tests/bench/scenebench.h"
#include "tests/bench/stlgrid.h"
#include "tests/t3d/scenekit.h"

namespace {

namespace sp = StdCommonProp;
namespace sz = StdCommonZname;

constexpr double kPi = 3.141592653589793;

Snapper* Place(const char* className, double x, double y, double rot = 0)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", className));
    if (!klass) {
        std::fprintf(stderr, "bench_camera3d: no class %s\n", className);
        std::exit(1);
    }
    Snapper* obj = NewSnapper(klass, 2);
    InsertAndShow(GetCurView(), obj, MakePoint(x, y), rot);
    ReshapeObj(obj);
    return obj;
}

Snapper* Box(double x, double y, double w, double d, double h)
{
    Snapper* box = Place("Box3D", x, y);
    PutRealProp(box, &zcs::width, w);
    PutRealProp(box, &zcs::depth, d);
    PutRealProp(box, &zcs::height, h);
    ReshapeObj(box);
    return box;
}

void NewEmptyDrawing()
{
    PutActiveCamera(nullptr);
    ClearDrawing();
    ClearUndoHistory();
    FlushUpdates();
    Reset3D();
}

void Gather()
{
    NewEmptyDrawing();
    // Boxes up to n in rows of 100; the ladder's rungs of 20,000 and 40,000 get theirs untimed.
    int boxes = 0;
    auto grow = [&](int n) {
        for (; boxes < n; boxes++) Box((boxes % 100) * 1.0, (boxes / 100) * 1.0, 0.7, 0.5, 0.5);
        FlushUpdates();
    };
    grow(10000);
    int32_t gathered = 0;
    bool missing = false;
    const int runs = 5;
    int done = 0;
    bench::LadderPutBack(
        "camera3d: gathering the scene of 10,000 box solids", 10000, runs, 100,
        [&](int n) {
            seq* primitives = NewSeq(n);
            seq* lights = NewSeq(10);
            GatherRenderScene(1, 2, primitives, lights);
            gathered = CountSeq(primitives);
            missing = missing || gathered < n;
            DeleteSeq(primitives);
            DeleteSeq(lights);
        },
        [&](int n) {
            Reset3D();
            if (++done % runs == 0 && n < 40000) grow(2 * n);
        },
        1.3, 72);
    if (missing) std::printf("camera3d: only %d boxes gathered\n", gathered);
    NewEmptyDrawing();
}

// A room of 5 x 4 m: shelving along two sides, a table with four legs, a round column, the
// camera in a corner looking across.
Snapper* FurnishedRoom()
{
    for (int i = 0; i < 5; i++) Box(0.1 + i * 0.9, 0.1, 0.8, 0.4, 2.0);
    for (int i = 0; i < 3; i++) Box(0.1, 0.6 + i * 0.9, 0.4, 0.8, 1.8);
    Box(2.0, 1.8, 1.6, 0.9, 0.04);
    for (double x : {2.05, 3.5})
        for (double y : {1.85, 2.6}) Box(x, y, 0.05, 0.05, 0.72);
    Place("Cylinder3D", 4.2, 3.2);
    // At (4.6, 3.6) turned to look at the room's middle.
    const double dx = 2.5 - 4.6, dy = 2.0 - 3.6;
    Snapper* camera = Place("Olympus_OM1", 4.6, 3.6, std::atan2(dx, -dy));
    PutRealProp(camera, &sp::CameraTargetDistance, std::hypot(dx, dy));
    ReshapeCamera(camera);
    PutActiveCamera(camera);
    CameraChanged(camera);
    FlushUpdates();
    return camera;
}

void Preview(Snapper* camera)
{
    const auto start = bench::Clock::now();
    ShowPreviewWindow();
    MarkPreviewStale();
    UpdatePreview();
    const double open = bench::Ms(start);
    bench::Report("camera3d: the preview opened, to its first frame", open, 500, 72);
    std::vector<double> frames;
    const double rot0 = camera->rot;
    for (int step = 1; step <= 36; step++) {
        const auto frame = bench::Clock::now();
        SetObjRot(camera, rot0 + step * kPi / 18);
        ReshapeCamera(camera);
        CameraChanged(camera);
        MarkPreviewStale();
        UpdatePreview();
        frames.push_back(bench::Ms(frame));
    }
    std::sort(frames.begin(), frames.end());
    bench::Report("camera3d: orbiting in 36 steps of 10 degrees, median frame",
                  frames[frames.size() / 2], 60, 72);
    bench::Report("camera3d:   and the worst frame", frames.back(), 150, 72);
    HidePreviewWindow();
}

// The render setup dialog over the furnished room.
void RenderSetupDialog()
{
    auto start = bench::Clock::now();
    OpenRenderSetup();
    bench::Report("camera3d: the render setup dialog opened the first time", bench::Ms(start), 300,
                  72);
    const double reopen = bench::Median(11, [](int) {
        HideRenderSetup();
        OpenRenderSetup();
    });
    bench::Report("camera3d:   opened again", reopen, 50, 72);
    static const char* const pages[] = {"EnvironmentTab", "LightTab", "ImageTab", "QuickTimeTab",
                                        "CameraTab"};
    // The pages behind the first are built in idle time after the showing, one a step. The steps
    // are given their turn here untimed, as a user's pause before the first click would; then each
    // page's first showing finds it built and only fills it: the slowest of those showings.
    for (int round = 0; round < 50 && CountIdleWork() > 0; round++) RunIdleRound();
    double firstShown = 0;
    for (int i = 0; i < 4; i++) {
        const auto shown = bench::Clock::now();
        ZrSelectTabControlTabStr(RenderSetupWidget("TabCtrl"), pages[i]);
        firstShown = std::max(firstShown, bench::Ms(shown));
    }
    bench::Report("camera3d:   a page shown the first time (built in idle time), the slowest",
                  firstShown, 30, 72);
    const double tab = bench::Median(
        25, [](int i) { ZrSelectTabControlTabStr(RenderSetupWidget("TabCtrl"), pages[i % 5]); });
    bench::Report("camera3d:   a tab switch", tab, 30, 72);
    ZrSelectDropDownListBoxStr2(RenderSetupWidget("PaperSizeDropDown"), "ThumbNail");
    PutCameraRenderMode("FastPhoto");
    const double thumb = bench::Median(5, [](int) { RenderCamera(); });
    bench::Report("camera3d:   a thumbnail rendered", thumb, 200, 72);
    const double slider = bench::Median(21, [](int i) {
        rsetup::CameraSliderReleased(RenderSetupWidget("CameraHeight"), 5 + i % 10);
        MarkPreviewStale();
        UpdatePreview();
    });
    bench::Report("camera3d:   a camera-height slider step with the preview", slider, 80, 72);
    HideRenderSetup();
}

// The render run's hidden lines for a picture of 800 x 600: the scene gathered, the lines drawn
// at the capture's resolution into the render window and its picture file, and captured.
void HiddenLineRender()
{
    PutCameraPaperSize("Custom");
    PutCameraCustomPaperSize(800, 600);
    PutCameraScreen("Full");
    PutCameraTransparent(0);
    PutCameraRenderMode("HiddenLines");
    const double render = bench::Median(
        5, [](int) { RenderCamera(); },
        [](int) {
            Graph* lines = GetHiddenLines();
            if (!lines || IsEmptyGraph(lines))
                std::printf("camera3d: the render captured no lines\n");
            if (lines) DeleteGraph(lines);
        });
    bench::Report("camera3d: a hidden-line render for 800 x 600, gathering and picture included",
                  render, 1300, 72);
    FreeHiddenLines();
}

double GatherMs()
{
    return bench::Median(
        7,
        [](int) {
            seq* primitives = NewSeq(1000);
            seq* lights = NewSeq(600);
            GatherRenderScene(1, 5, primitives, lights);
            DeleteSeq(primitives);
            DeleteSeq(lights);
        },
        [](int) { Reset3D(); });
}

Snapper* FirstSpotlight()
{
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
        if (e->link && IsFullyAlive(e->link->obj) && IsSpotlight(e->link->obj)) return e->link->obj;
    return nullptr;
}

// The Spotlight dialog over the first spotlight with "All" and, by turns, Green and 500 or Red
// and 75 chosen: each Apply changes every spotlight.
bool ChooseForAll(int turn)
{
    Snapper* first = FirstSpotlight();
    if (!first) {
        std::printf("camera3d: no spotlight to choose\n");
        return false;
    }
    SetSelectObj(first, nullptr);
    FillSpotlightDialog(first);
    auto widget = [](const char* name) { return ZrGetWidgetExact("StdCommon", "Spotlight", name); };
    ZrSelectDropDownListBoxStr2(widget("ColorDropDown"), turn % 2 ? "Red" : "Green");
    ZrSelectDropDownListBoxStr2(widget("BrightnessDropDown"), turn % 2 ? "75" : "500");
    ZrSelectDropDownListBoxStr2(widget("AreaListDropDown"), "All");
    return true;
}

int CountSpotlightsAt(int32_t brightness)
{
    int n = 0;
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
        if (e->link && IsFullyAlive(e->link->obj) && IsSpotlight(e->link->obj) &&
            GetPropOrNil(e->link->obj, &sp::SpotlightBrightness) == brightness)
            n++;
    return n;
}

// The render window goes again before anything is rendered: what is timed is the photograph's own
// work.
intptr_t SkipTheRender(PopupCallArgs*)
{
    if (ZrWidget window = ZrGetWidgetExact("StdCommon", "MainRenderWindow", "Window"))
        ZrPopupHide(window);
    return 0;
}

// The furnished room with 500 spotlights in a grid over it, the camera's render area on.
void Spotlights(Snapper* camera)
{
    PutProp(camera, &sp::CameraDoSelectionArea, 1);
    CameraChanged(camera);
    FlushUpdates();
    const double without = GatherMs();
    for (int i = 0; i < 500; i++) {
        const PointValue from = MakePoint(0.2 + (i % 25) * 0.19, 0.2 + (i / 25) * 0.19);
        Snapper* spot = NewSpotlightAimed(from, MakePoint(from.x + 0.3, from.y + 0.4));
        if (!spot) {
            std::printf("camera3d: spotlight %d not placed\n", i);
            return;
        }
    }
    FlushUpdates();
    CommitUndoStep();
    const double with = GatherMs();
    bench::Report("camera3d: 500 spotlights' lights and area tests in gathering", with - without,
                  20, 72);

    OpenSpotlightDialog();
    if (!ChooseForAll(0)) return;
    const double apply = bench::Median(
        6,
        [](int) {
            SpotlightDialogApply(nullptr);
            CommitUndoStep();
        },
        [](int i) {
            const int32_t expected = i % 2 ? 75 : 500;
            if (CountSpotlightsAt(expected) != 500)
                std::printf("camera3d: Apply changed %d of 500 spotlights\n",
                            CountSpotlightsAt(expected));
            ChooseForAll(i + 1);
        });
    bench::Report("camera3d: the Spotlight dialog's Apply to all 500", apply, 100, 72);
    if (ZrWidget window = ZrGetWidgetExact("StdCommon", "Spotlight", "Window")) ZrPopupHide(window);

    PutPopupCallback("StdCommon", "MainRenderWindow", &SkipTheRender);
    RunAutoPhoto("GouraudShading", 0);
    const double photo = bench::Median(7, [](int) { RunAutoPhoto("GouraudShading", 0); });
    // The render's own part (its window shown and gone again), as the photograph calls it.
    PutCameraPaperSize("A4");
    PutCameraPaperDpi(100);
    PutCameraScreen("Full");
    PutCameraRenderMode("GouraudShading");
    const double render = bench::Median(7, [](int) { RenderCamera(); });
    bench::Report("camera3d: the automatic photograph's own work, render excluded", photo - render,
                  50, 72);
    PutPopupCallback("StdCommon", "MainRenderWindow", nullptr);
    PutActiveCamera(camera);
    CameraChanged(camera);
}

void Call(Snap* s, int32_t slot, PointValue p)
{
    reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(s->snapClass)[slot])(s, p);
}

// The target handle dragged to and fro, without the preview.
void HandleStep(Snapper* camera)
{
    Snap* handle = FindSnap(camera, &sz::CameraDirection);
    if (!handle) {
        std::printf("camera3d: the camera has no target handle\n");
        return;
    }
    const PointValue start = GetSnapGlobalPos(camera, &sz::CameraDirection);
    Call(handle, kSnapBeginStretch, start);
    const double ms = bench::Median(201, [&](int i) {
        Call(handle, kSnapStretch, MakePoint(start.x + (i % 2 ? 0.3 : -0.3), start.y));
    });
    Call(handle, kSnapStretch, start);
    Call(handle, kSnapDragRelease, start);
    FlushUpdates();
    bench::Report("camera3d: one drag step of the camera's target handle", ms, 1, 72);
}

// 500,000 segments of a hidden-line picture of 1600 x 1200: short strokes across it.
void Capture500k()
{
    BeginHiddenLineCapture();
    for (int i = 0; i < 500000; i++) {
        const int x = (i * 37) % 1600, y = (i / 1600 * 7 + i % 13) % 1200;
        CaptureHiddenLine(x, y, std::min(x + 5, 1599), std::min(y + 3, 1199));
    }
    EndHiddenLineCapture();
}

void Paste(const std::filesystem::path& dir)
{
    NewEmptyDrawing();
    Capture500k();
    const double paste = bench::Median(
        5,
        [](int) {
            ResetCameraPastePlacement();
            PasteHiddenLines();
        },
        [](int) { NewEmptyDrawing(); });
    bench::Report("camera3d: pasting a hidden-line picture of 500,000 segments", paste, 150, 72);

    ResetCameraPastePlacement();
    PasteHiddenLines();
    FlushUpdates();
    Snapper* pasted = nullptr;
    for (ViewEntry* e = GetCurView()->objects->next; e && !pasted; e = e->next)
        if (e->link && e->link->obj && IsCameraPaste(e->link->obj)) pasted = e->link->obj;
    if (!pasted) {
        std::printf("camera3d: nothing pasted\n");
        return;
    }
    const double redraw = bench::Median(11, [&](int) {
        RefreshObj(pasted, [] {});
        FlushUpdates();
    });
    bench::Report("camera3d:   its redraw at the Low detail", redraw, 10, 72);
    // As a print starts and ends: the full picture swapped in, and the thinned one back.
    bool swapped = true;
    const double swap = bench::Median(11, [&](int) {
        SetPrinting(1);
        NotifyDrawingTypeChanged(GetCurView());
        swapped = swapped && GetPropOrNil(pasted, &sp::CameraPasteGraphSave);
        SetPrinting(0);
        NotifyDrawingTypeChanged(GetCurView());
        swapped = swapped && !GetPropOrNil(pasted, &sp::CameraPasteGraphSave);
    });
    if (!swapped) std::printf("camera3d: the print picture was not swapped in and back\n");
    bench::Report("camera3d:   its print picture swapped in and back", swap, 50, 72);

    const std::string path = (dir / "paste.zr").string();
    const double save = bench::Median(5, [&](int) { SaveDrawingFile(path.c_str(), 1); });
    bench::Report("camera3d:   the drawing holding it saved", save, 300, 72);
    const double open = bench::Median(
        5, [&](int) { LoadDrawingFile(path.c_str(), 0); }, [](int) { NewEmptyDrawing(); });
    bench::Report("camera3d:   and opened again", open, 300, 72);
    FreeHiddenLines();
    NewEmptyDrawing();
}

// The furnished room with its camera written as a VRML world, as the export dialog starts it.
void Vrml(const std::filesystem::path& dir)
{
    const std::string path = (dir / "room.wrl").string();
    int32_t written = 1;
    Reset3D();
    const double ms = bench::Median(
        5, [&](int) { written &= WriteVRMLScene(path.c_str()); }, [](int) { Reset3D(); });
    if (!written) std::printf("camera3d: the VRML world was not written\n");
    bench::Report("import3d: the furnished room exported as VRML", ms, 1000, 72);
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.string().c_str(), "wb");
    const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f) std::fclose(f);
    return ok;
}

Snapper* Import(const std::filesystem::path& file, PointValue at)
{
    Snapper* obj = InsertImport3DFile(file.string().c_str(), at, 0);
    if (!obj) std::printf("import3d: no import of %s\n", file.string().c_str());
    return obj;
}

// An import of a model of 1,000,000 facets, its outline built and drawn; ten imports of a model of
// 100,000 facets over the view, all redrawn. The drawing's window is shown meanwhile, so that the
// pixels are put where a user sees them, not clipped away by a hidden window.
void Imports(const std::filesystem::path& dir, HWND top)
{
    ShowWindow(top, SW_SHOWNOACTIVATE);
    UpdateWindow(top);
    NewEmptyDrawing();
    const std::filesystem::path large = dir / "large.stl", small = dir / "small.stl";
    if (!WriteFile(large, bench::GridStl(707)) || !WriteFile(small, bench::GridStl(224))) {
        std::printf("import3d: the models were not written\n");
        return;
    }
    Snapper* obj = Import(large, MakePoint(1, 1));
    if (!obj) return;
    FlushUpdates();
    // The model is read: its outline built again and drawn, as after the dialog's Apply.
    const double first = bench::Median(3, [&](int) {
        RefreshObj(obj, [&] { ReshapeObj(obj); });
        FlushUpdates();
    });
    bench::Report("import3d: a model of 1,000,000 facets outlined and drawn", first, 500, 72);
    NewEmptyDrawing();
    for (int i = 0; i < 10; i++)
        if (!Import(small, MakePoint(0.2 + (i % 4) * 2.5, 0.2 + (i / 4) * 2.5))) return;
    FlushUpdates();
    View* view = GetCurView();
    const double redraw = bench::Median(11, [&](int) {
        QueueRedraw(view, GetViewModelRect(view), 1);
        FlushRedraw(view);
    });
    bench::Report("import3d: ten imports of one model of 100,000 facets redrawn", redraw, 50, 72);
    NewEmptyDrawing();
    ShowWindow(top, SW_HIDE);
}

}  // namespace

int main()
{
    scenebench::Scene scene("bench_camera3d");
    const std::filesystem::path& dir = scene.Dir();
    HWND top = scene.Top();

    Gather();
    Snapper* camera = FurnishedRoom();
    Preview(camera);
    ShowPreviewWindow();
    RenderSetupDialog();
    HidePreviewWindow();
    HandleStep(camera);
    HiddenLineRender();
    Vrml(dir);
    Spotlights(camera);
    Paste(dir);
    Imports(dir, top);

    return 0;
}
