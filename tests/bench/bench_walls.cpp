// Wall benchmarks (not tests): flats of rooms in a grid, each room four mitred walls with a
// T-wall, one window in four walls; the median of several loads of a saved flat of 2,000 walls
// with 500 openings; in flats of 500 and 8,000 walls the rejoin and rebuild of one dropped wall
// (its corners, the neighbours' corners, the graphs) and a drag step of a wall over another
// wall's side line (free place and placement, without a window to redraw); then, with the flat
// shown in a drawing window, the whole drop of one wall: its rejoin, the rebuilds and the redraw
// of what changed on the canvas. Prints one line per measurement with its target.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/class/classinit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wallsyms.h"
#include "tests/bench/bench.h"

namespace {

constexpr double kPi = 3.141592653589793;

std::vector<Snapper*> gObjects;
// The flat is shown in the current drawing's view (and belongs to the drawing).
bool gInView = false;

void Keep(Snapper* obj)
{
    if (gInView) InsertAndShow(GetCurView(), obj, obj->p, obj->rot);
    gObjects.push_back(obj);
}

void ForEach(void (*visit)(Snapper*, void*), void* data)
{
    std::vector<Snapper*> copy = gObjects;
    for (Snapper* obj : copy) visit(obj, data);
}
void Insert(Snapper* obj, PointValue p, double rot)
{
    SetObjPos(obj, p.x, p.y);
    SetObjRot(obj, rot);
    gObjects.push_back(obj);
}
void Clear()
{
    for (Snapper* obj : gObjects)
        if (IsAlive(obj) && obj->klass) DeleteSnapper(obj);
    gObjects.clear();
}
void Quiet(const char*, const char*, int32_t) { }

const char* PrintReport(const char*, const char*, const char* text, int32_t, int32_t,
                        const char* label1, const char* label2, const char*)
{
    if (label2 && std::strcmp(label2, "IgnoreZrErrorBtn") == 0) {
        std::printf("walls: report: %s\n", text ? text : "");
        return label2;
    }
    return label1;
}

Snapper* Wall(SnapperClass* klass, double x, double y, double rot, double width)
{
    Snapper* w = NewSnapper(klass, 7);
    SetObjPos(w, x, y);
    SetObjRot(w, rot);
    PutRealProp(w, &zcs::width, width);
    PutRealProp(w, &zcs::depth, 0.3);
    ReshapeObj(w);
    Keep(w);
    return w;
}

void Join(Snapper* a, EnumSym snapA, Snapper* b, EnumSym attachB)
{
    Snap* snap = FindSnap(a, snapA);
    ConnectSnap(a, b, snap, GetAttachZGroup(FindAttach(b, attachB)));
    SetStateOfSnapsAt(snap, 5);
}

// Rooms of 5 by 4 m in a grid, five walls each (four corners and a T-wall), a window on every
// fourth wall; answers the rooms' first walls.
std::vector<Snapper*> BuildFlat(int walls, int openings)
{
    auto* wall = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
    auto* window = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Window"));
    std::vector<Snapper*> firsts;
    int rooms = walls / 5;
    int side = static_cast<int>(std::ceil(std::sqrt(double(rooms))));
    int made = 0;
    for (int r = 0; r < rooms; r++) {
        double ox = (r % side) * 7.0, oy = (r / side) * 6.0;
        Snapper* w[4] = {Wall(wall, ox, oy, 0, 5), Wall(wall, ox + 5, oy, kPi / 2, 4),
                         Wall(wall, ox + 5, oy + 4, kPi, 5),
                         Wall(wall, ox, oy + 4, 3 * kPi / 2, 4)};
        for (int i = 0; i < 4; i++) {
            Join(w[(i + 1) % 4], &zn::upLeft, w[i], &zn::upRight);
            Join(w[i], &zn::upRight, w[(i + 1) % 4], &zn::upLeft);
        }
        Snapper* t = Wall(wall, ox + 2.65, oy + 0.3, kPi / 2, 3.7);
        Join(t, &zn::left, w[0], &StdWallZname::downLine);
        for (Snapper* x : w) UpdateWallJoinAndAttaches(x, nullptr);
        UpdateWallJoinAndAttaches(t, nullptr);
        firsts.push_back(w[0]);
        for (int i = 0; i < 4 && made < openings; i++, made++) {
            Snapper* o = NewSnapper(window, 8);
            PointValue at = TransformObjPos(w[i], {w[i] == w[0] ? 1.0 : 1.5, 0.15});
            SetObjPos(o, at.x, at.y);
            SetObjRot(o, w[i]->rot);
            ReshapeObj(o);
            Snap* c = FindSnap(o, &zn::center);
            ConnectSnap(o, w[i], c, GetAttachZGroup(FindAttach(w[i], &zn::center)));
            SetStateOfSnapsAt(c, 5);
            Keep(o);
        }
    }
    return firsts;
}

// The flat in a drawing window on a frame of its own: the drop of one wall in its middle is its
// rejoin, the neighbours' rebuilds and the update step's redraw of the canvas.
void DropWithRedraw()
{
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 800, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 50);
    gInView = true;
    for (int walls : {500, 8000}) {
        std::vector<Snapper*> rooms = BuildFlat(walls, walls / 4);
        FlushUpdates();
        Snapper* dropped = rooms[rooms.size() / 2];
        // The canvas shows the dropped wall's room, about 10 m across.
        SetViewOrigin(GetCurView(), dropped->p.x - 3, dropped->p.y - 3);
        FlushUpdates();
        double drop = bench::Median(21, [&](int) {
            RefreshObj(dropped, [&] { UpdateWallJoinAndAttaches(dropped, nullptr); });
            FlushUpdates();
        });
        char name[120];
        std::snprintf(name, sizeof name, "walls: drop of one wall with redraw in a flat of %d",
                      walls);
        bench::Report(name, drop, 5);
        ClearDrawing();
        FlushUpdates();
        gObjects.clear();
    }
    gInView = false;
    DeleteCurDrawing();
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
}

}  // namespace

int main()
{
    ZrInitNotices();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SetErrorNoticeFunction(PrintReport);
    std::string folder = (std::filesystem::temp_directory_path() / "zr-bench-walls").string();
    std::filesystem::create_directories(folder);
    SetErrorLogDir(folder.c_str());
    const char kAppPaths[] =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_walls.exe";
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAppPaths, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
    InitKernelSymbols();
    RegisterCustomSymbols();
    InitClassLayer();
    InitStdCommonWall();
    RegisterWallClasses();
    RegisterWallSymbols();
    DrawingHooks hooks {};
    hooks.forEachObject = ForEach;
    hooks.insertInView = Insert;
    hooks.newDrawing = Clear;
    SetDrawingHooks(hooks);
    SetFileMessageSink(Quiet);

    // Flats of 2,000, 4,000 and 8,000 walls with a quarter as many openings, saved first.
    auto pathOf = [&](int walls) { return folder + "/flat" + std::to_string(walls) + ".zr"; };
    for (int walls : {2000, 4000, 8000}) {
        BuildFlat(walls, walls / 4);
        if (!SaveDrawing(pathOf(walls).c_str(), 0, 0, 0, 0, nullptr)) {
            std::printf("walls: the flat could not be saved\n");
            return 1;
        }
        Clear();
        FlushDeadpool();
    }
    // Each load into an empty drawing: the previous one's objects are deleted and gone before
    // the clock starts.
    bench::LadderPutBack(
        "walls: load 2,000 walls with 500 openings", 2000, 5, 100,
        [&](int n) { LoadDrawingFile(pathOf(n).c_str(), 0); },
        [](int) {
            Clear();
            FlushDeadpool();
        });
    Clear();

    for (int walls : {500, 8000}) {
        std::vector<Snapper*> rooms = BuildFlat(walls, walls / 4);
        Snapper* dropped = rooms[rooms.size() / 2];
        double rejoin =
            bench::Median(21, [&](int) { UpdateWallJoinAndAttaches(dropped, nullptr); });
        char name[120];
        std::snprintf(name, sizeof name, "walls: rejoin and rebuild one dropped wall of %d", walls);
        bench::Report(name, rejoin, 5);
        // A drag step of a wall over a room wall's inner side: the free place among the walls
        // standing there and the placement.
        auto* wall = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
        Snapper* dragged = Wall(wall, -10, -10, kPi / 2, 2);
        auto doSnap = reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            ClassSlots(wall)[47]);
        double step = bench::Median(21, [&](int i) {
            PointValue at = TransformObjPos(dropped, {1.0 + 0.1 * (i % 30), 0.3});
            SnapAngle placement {FindSnap(dragged, &zn::left), 0,
                                 FindAttach(dropped, &StdWallZname::downLine), at};
            doSnap(dragged, {at.x, at.y + 1}, &placement);
        });
        std::snprintf(name, sizeof name, "walls: drag step on a side line in a flat of %d", walls);
        bench::Report(name, step, 1);
        Clear();
    }
    DropWithRedraw();
    std::filesystem::remove_all(folder);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    return 0;
}
