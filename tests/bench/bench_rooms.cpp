// Benchmarks of the rooms (not tests), on the real packages: the component search of a
// rectangular room dropped over 1,000 and 10,000 pillars standing alone or in connected groups of
// 200 (also turned, with the groups lying across its outline; alone also on a ladder of 2,500,
// 5,000 and 10,000 for its growth) and moved off them again, one
// object dropped among them, one drag step of the room, the highlight that follows a selection
// among 50 rooms of 100 members each, and the save and load of 200, 400 and 800 rooms with their
// labels and members (with their growth). Prints one line per measurement with its target.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/mark.h"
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
#include "std/common/classkit.h"
#include "std/common/room/arealabel.h"
#include "std/common/room/components.h"
#include "std/common/room/rectroom.h"
#include "std/common/room/room.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_rooms.exe";

// The room's dialog and notices would wait for a person.
const char* Continue(const char*) { return "Continue"; }

int32_t Dragging() { return 1; }

Snapper* Place(const char* pkg, const char* className, double x, double y)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(pkg, className));
    if (!klass) {
        std::fprintf(stderr, "bench_rooms: no class %s %s\n", pkg, className);
        std::exit(1);
    }
    Snapper* obj = NewSnapper(klass, 4);
    InsertAndShow(GetCurView(), obj, MakePoint(x, y), 0);
    ReshapeObj(obj);
    return obj;
}

// A rectangular room as its first drop leaves it (numbered, its own member, labelled), without
// the dialog the drop opens for the user.
Snapper* MakeRoom(double x, double y, double w, double d)
{
    Snapper* room = Place("StdCommon", "RectRoom", x, y);
    PutRealProp(room, &zcs::width, w);
    PutRealProp(room, &zcs::depth, d);
    RefreshObj(room, [&] { ReshapeRectRoom(room); });
    InitRoomNumbers(room);
    AddRoomMember(room, room);
    MakeAreaRoomLabel(room);
    AddAreaRoomToCache(room);
    return room;
}

void MoveRoom(Snapper* room, double x, double y)
{
    RefreshObj(room, [&] { SetObjPos(room, x, y); });
}

// Pillars in rows of 100, 0.5 m apart, from (0, 0); in groups, each chain of that many joined.
std::vector<Snapper*> Pillars(int count, int group, double x0 = 0, double y0 = 0, int row = 100,
                              double step = 0.5)
{
    std::vector<Snapper*> out;
    for (int i = 0; i < count; i++) {
        out.push_back(
            Place("StdCommonWall", "Pillar", x0 + (i % row) * step, y0 + (i / row) * step));
        if (group > 1 && i % group != 0) ConnectBoth(out[i - 1], out[i], 0, &zg::dflt);
    }
    return out;
}

int Members(Snapper* room)
{
    HashSet* set = GetRoomSet(room);
    return set ? set->count : 0;
}

void NewEmptyDrawing()
{
    ClearDrawing();
    ResetAreaRoomCache();
    ClearUndoHistory();
    FlushUpdates();
}

// Where a search's time goes: the candidates taken from the grid, the inside test of every
// member against the outline, and the members' highlight at the end, already on in a drag step,
// turned on after a drop.
void StepParts(Snapper* room)
{
    const RectValue box = GetObjBoundBox(room);
    double grid = bench::Median(21, [&](int) {
        HashSet* candidates = NewHash(16);
        GetGridObjsInRect(GetObjView(room), candidates, box);
        DeleteHash(candidates);
    });
    Curve* outline = MakeRoomOutline(room);
    int inside = 0;
    double tests = bench::Median(21, [&](int) {
        inside = 0;
        for (Snapper* m : GetSetMembers(GetRoomSet(room)))
            if (GetObjRoom(m) == room && !IsAnyRoom(m) &&
                IsPointInsideCurve(outline, GetRectCenter(GetObjBoundBox(m))))
                inside++;
    });
    DeleteCurve(outline);
    if (inside != Members(room) - 1)
        std::printf("rooms: %d of %d members inside\n", inside, Members(room) - 1);
    double highlight = bench::Median(21, [&](int) { HighlightRoom(room, 1); });
    // After a drop the members' highlight is new: each is redrawn.
    double lit = bench::Median(
        5, [&](int) { HighlightRoom(room, 1); }, [&](int) { HighlightRoom(room, 0); });
    HighlightRoom(room, 1);
    bench::Report("  of which the candidates from the grid", grid, 5, 72);
    bench::Report("  of which the members' inside tests", tests, 5, 72);
    bench::Report("  of which the members' highlight", highlight, 5, 72);
    bench::Report("  and the members' highlight turned on, as after a drop", lit, 20, 72);
}

void SearchAtScale(int count, int group)
{
    NewEmptyDrawing();
    std::vector<Snapper*> pillars = Pillars(count, group);
    const double w = 100 * 0.5 + 1, d = (count / 100) * 0.5 + 1;
    Snapper* room = MakeRoom(-1000, -1000, w, d);
    FlushUpdates();
    char name[120], name2[120];
    std::snprintf(name, sizeof name,
                  "rooms: search after the room's drop, %d objects in groups of %d", count, group);
    // Each run drops the room over every pillar; put back aside untimed.
    double drop = bench::Median(
        5,
        [&](int) {
            MoveRoom(room, -0.75, -0.75);
            StdCommonRoomFindAndSetRoomComponents(room);
        },
        [&](int) {
            MoveRoom(room, -1000, -1000);
            StdCommonRoomFindAndSetRoomComponents(room);
        });
    // The room taken off them again: every group leaves it.
    std::snprintf(name2, sizeof name2,
                  "rooms: search after the room is moved off, %d objects in groups of %d", count,
                  group);
    double off = bench::Median(
        5,
        [&](int) {
            MoveRoom(room, -1000, -1000);
            StdCommonRoomFindAndSetRoomComponents(room);
        },
        [&](int) {
            MoveRoom(room, -0.75, -0.75);
            StdCommonRoomFindAndSetRoomComponents(room);
        });
    // Each timed run was followed by the drop again: moved off once more to see that none stays.
    MoveRoom(room, -1000, -1000);
    StdCommonRoomFindAndSetRoomComponents(room);
    if (Members(room) != 1)
        std::printf("rooms: %d objects stayed in the room\n", Members(room) - 1);
    MoveRoom(room, -0.75, -0.75);
    StdCommonRoomFindAndSetRoomComponents(room);
    if (Members(room) != count + 1)
        std::printf("rooms: the room holds %d of %d objects\n", Members(room) - 1, count);
    bench::Report(name, drop, 20, 72);
    bench::Report(name2, off, 20, 72);

    // A pillar (and with it its group) dropped in the room again after it was taken out.
    Snapper* moved = pillars[count / 2];
    double one = bench::Median(
        11, [&](int) { RoomAfterMoveHook(moved, moved->p); }, [&](int) { ClearGroupRoom(moved); });
    std::snprintf(name, sizeof name, "rooms: search after an object's drop, %d in groups of %d",
                  count, group);
    bench::Report(name, one, 20, 72);

    // The room dragged one step at a time, everything staying inside.
    SetRoomSearchDragTest(&Dragging);
    double step = bench::Median(21, [&](int i) {
        MoveRoom(room, -0.75 + (i % 2) * 0.01, -0.75);
        StdCommonRoomFindAndSetRoomComponents(room);
    });
    SetRoomSearchDragTest(nullptr);
    std::snprintf(name, sizeof name, "rooms: drag-step search (median), %d objects in groups of %d",
                  count, group);
    bench::Report(name, step, 5, 72);
    if (count == 10000 && group == 1) StepParts(room);
    ClearUndoHistory();
}

// The drop's search over 2,500, 5,000 and 10,000 lone pillars, each lot under a room of its own:
// one test and one hand-over per object, a time that grows with their number.
void DropLadder()
{
    NewEmptyDrawing();
    struct Lot {
        int count;
        double x;
        Snapper* room;
    };
    std::vector<Lot> lots;
    for (int k = 0; k < 3; k++) {
        const int count = 2500 << k;
        Pillars(count, 1, 100.0 * k, 0);
        lots.push_back(
            {count, 100.0 * k, MakeRoom(-1000, -1000, 100 * 0.5 + 1, (count / 100) * 0.5 + 1)});
    }
    FlushUpdates();
    const auto lot = [&](int n) -> const Lot& {
        for (const Lot& l : lots)
            if (l.count == n) return l;
        return lots[0];
    };
    const auto search = [](Snapper* room, double x, double y) {
        MoveRoom(room, x, y);
        StdCommonRoomFindAndSetRoomComponents(room);
    };
    bench::LadderPutBack(
        "rooms: search after the room's drop over lone objects", 2500, 5, 5,
        [&](int n) { search(lot(n).room, lot(n).x - 0.75, -0.75); },
        [&](int n) { search(lot(n).room, -1000, -1000); }, 1.3, 72);
    for (const Lot& l : lots) {
        search(l.room, l.x - 0.75, -0.75);
        if (Members(l.room) != l.count + 1)
            std::printf("rooms: the room holds %d of %d objects\n", Members(l.room) - 1, l.count);
    }
    ClearUndoHistory();
}

// The hardest case for the group walk: a room turned by 45 degrees over 10,000 pillars in groups
// of 200, so that most groups lie across its outline, some of their pillars inside and the rest
// in the room's bound box but outside.
void SearchAcrossGroups()
{
    NewEmptyDrawing();
    Pillars(10000, 200);  // 50 by 50 m
    const double side = 35, turn = 3.141592653589793 / 4;
    Snapper* room = MakeRoom(-1000, -1000, side, side);
    RefreshObj(room, [&] { SetObjRot(room, turn); });
    FlushUpdates();
    // Its origin is the corner the square hangs from: the centre lies side / sqrt(2) below it.
    const double x = 25, y = 25 - side / std::sqrt(2.0);
    double drop = bench::Median(
        5,
        [&](int) {
            MoveRoom(room, x, y);
            StdCommonRoomFindAndSetRoomComponents(room);
        },
        [&](int) {
            MoveRoom(room, -1000, -1000);
            StdCommonRoomFindAndSetRoomComponents(room);
        });
    MoveRoom(room, x, y);
    StdCommonRoomFindAndSetRoomComponents(room);
    if (Members(room) < 2000)
        std::printf("rooms: the turned room holds %d objects\n", Members(room) - 1);
    bench::Report("rooms: search after the drop of a turned room, groups of 200 across it", drop,
                  20, 72);
    ClearUndoHistory();
}

// 50 rooms of 10 by 10 pillars; a member of one room selected after a member of another.
void SelectionHighlight()
{
    NewEmptyDrawing();
    std::vector<Snapper*> firsts;
    for (int r = 0; r < 50; r++) {
        const double x = (r % 10) * 6.0, y = (r / 10) * 6.0;
        firsts.push_back(Pillars(100, 1, x + 0.5, y + 0.5, 10, 0.4)[0]);
        Snapper* room = MakeRoom(x, y, 5, 5);
        StdCommonRoomFindAndSetRoomComponents(room);
        HighlightRoom(room, 0);
        if (Members(room) != 101)
            std::printf("rooms: room %d holds %d of 100 objects\n", r, Members(room) - 1);
    }
    FlushUpdates();
    double ms = bench::Median(21, [&](int i) { SetSelectObj(firsts[(i * 7) % 50], nullptr); });
    if (!IsObjHighlight(firsts[(20 * 7) % 50]))
        std::printf("rooms: the selected object's room is not highlighted\n");
    ClearSelectObj(GetCurWindow());
    bench::Report("rooms: selection highlight, 50 rooms of 100 members (median)", ms, 10, 72);
}

// n rooms of 25 pillars each in rows of 20, on an empty drawing.
void PlaceRooms(int n)
{
    NewEmptyDrawing();
    for (int r = 0; r < n; r++) {
        const double x = (r % 20) * 4.0, y = (r / 20) * 4.0;
        Pillars(25, 1, x + 0.5, y + 0.5, 5, 0.6);
        StdCommonRoomFindAndSetRoomComponents(MakeRoom(x, y, 3.5, 3.5));
    }
    FlushUpdates();
}

// 200, 400 and 800 rooms of 25 pillars each, saved and opened again.
void SaveAndLoad(const std::filesystem::path& dir)
{
    auto path = [&](int n) { return (dir / ("rooms-" + std::to_string(n) + ".zr")).string(); };
    int objects[3] = {};
    auto rung = [](int n) { return n == 200 ? 0 : n == 400 ? 1 : 2; };
    bench::LadderByRung(
        "rooms: save n rooms of 25 members, labelled", 200, 5, 100,
        [&](int n) { SaveDrawingFile(path(n).c_str(), 1); },
        [&](int n) {
            PlaceRooms(n);
            objects[rung(n)] = CountViewObjects(GetCurView());
        },
        1.3, 72);
    int loaded = 0;
    bench::LadderPutBack(
        "rooms: load n rooms of 25 members, labelled", 200, 5, 100,
        [&](int n) { LoadDrawingFile(path(n).c_str(), 0); },
        [&](int n) {
            FlushUpdates();
            const int found = CountViewObjects(GetCurView());
            if (++loaded % 5 == 0 && found != objects[rung(n)])
                std::printf("rooms: %d of %d objects read back\n", found, objects[rung(n)]);
            NewEmptyDrawing();
        },
        1.3, 72);
    // What the rooms add: the same 5,000 pillars without them.
    NewEmptyDrawing();
    for (int r = 0; r < 200; r++)
        Pillars(25, 1, (r % 20) * 4.0 + 0.5, (r / 20) * 4.0 + 0.5, 5, 0.6);
    FlushUpdates();
    const std::string bare = (dir / "pillars.zr").string();
    SaveDrawingFile(bare.c_str(), 1);
    double pillars = bench::Median(
        5, [&](int) { LoadDrawingFile(bare.c_str(), 0); }, [&](int) { NewEmptyDrawing(); });
    bench::Report("  of which the 5,000 pillars without the rooms", pillars, 100, 72);
    NewEmptyDrawing();
}

}  // namespace

int main()
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("zr-bench-rooms-" + std::to_string(GetCurrentProcessId()));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir / "base");
    std::filesystem::copy(ZR_SHIPPED_HOME, dir / "home", std::filesystem::copy_options::recursive);
    WriteBenchAppPaths(kAppPaths, (dir / "base").string(), (dir / "home").string());
    SetErrorNoticeFunction(&PrintBenchReport);
    ZrFreeEnv();
    FreeHomeDirs();
    LoadConfig("config.dat");
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    InitProgramKernel();
    LoadPackages();
    SetRoomNoticeFunction(&Continue);
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 1000, 800, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 800, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 50);

    for (int count : {1000, 10000})
        for (int group : {1, 200}) SearchAtScale(count, group);
    DropLadder();
    SearchAcrossGroups();
    SelectionHighlight();
    SaveAndLoad(dir);

    DeleteCurDrawing();
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    FreePrefs();
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
