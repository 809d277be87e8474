// The planner probe, zrplan.exe: the real program (its entry, start-up and commands, linked
// from the same sources as zr.exe) with the tests' package TestPkg added to its linked
// packages, so that end-to-end tests can place objects from a toolbox page. Its installation
// folder carries a config.dat whose first group shows the package's page. Its Edit menu offers
// the colour entries (the main window's kind 5), which the shipped user level leaves out.
//   zrplan boxes   once started, drops one box of each test class from the toolbox page into
//                  the drawing, side by side right of the toolbox, as the toolbox's own
//                  insertion does (the tests' way to a drawing with boxes without the pointer).
//   zrplan text    once started, drops a Text from the toolbox page at the middle of the drawing,
//                  as the toolbox's own insertion does.
//   zrplan report  for the tests to read back what the user did, in the user data folder:
//                  objects.txt when the program quits (class, x and y of its position, its
//                  rotation and its width, one line per object), texts.txt then (per Text its
//                  characters as hexadecimal codes, then their attribute words, one line each),
//                  and tools-report.txt after each drop and paint of the test package's tools
//                  (tests/support/testpkg).
//   zrplan entries once started, writes entries.txt in the user data folder: for each standard
//                  object the test package's page offers, its class and the centre of its entry
//                  in the toolbox view's pixels, so that tests press the entry with the mouse.
//                  With report also std-objects.txt when the program quits: class, position,
//                  width, depth, height, z, frame width, text height and text (a renderer
//                  content marker's file) of each standard object of the drawing (and of each
//                  flight, landing, banister and ramp),
//                  rooms.txt: class, position and the number (level 3) of the room of each
//                  object, "-" for none, and roomprefs.txt: the names of the three room levels
//                  in the preferences; custom25d.txt: per custom 2.5D box its article lines;
//                  and articles.txt: the drawing's article list (article and quantity).
//                  With report, status-texts.txt gathers the objects' status texts as they come,
//                  and wall-objects.txt lists the walls' package's objects when the program
//                  quits (class, position, turn, sizes, heights, whether locked on the drawing).
//   zrplan stairs  the page offers the stairs family too, listed in entries.txt after the others.
//   zrplan camera  the page offers the camera, the isometric marker and two solids too. Writes
//                  strip.txt once started (as arrange does) with the two photo buttons, shown
//                  at a user level that allows 3D. With report also drawing-state.txt after
//                  each update step that changed it: "unsaved" and whether the drawing holds
//                  unsaved changes, "steps" and its undo steps, "objects" and its objects,
//                  "cameras" and its cameras, "active" and where the active camera stands in
//                  the drawing canvas's pixels (x y), "none" for none; and camera-state.txt
//                  for an active camera: "camera", its target distance, height and target
//                  height (m), whether its clipping planes show (1) or not (0), then where its
//                  target, back and near handles are (x y); and paste-state.txt, a line per
//                  pasted hidden-line picture: "paste", its detail (0-2), width and depth (m),
//                  the drawn segments shown and of its full picture, where its middle is (x y)
//                  and its label's text.
//   zrplan label   the page offers a label (RText) too, listed in entries.txt after the others,
//                  and each box a point in its middle that labels tie to.
//                  With report also labels.txt when the program quits: per label its position,
//                  turn, the class of what its origin is tied to ("-" for nothing), whether its
//                  leader has an arrow, its colour (hexadecimal red, green, blue) and its lines
//                  joined by "|".
//   zrplan levels  the page offers the building level (StandardLevel) too, listed in entries.txt
//                  after the others. With report also levels.txt after each update step that
//                  changed it and when the program quits: per level its building's name, height
//                  from ground, storey height, Length, Width and position; and level-boxes.txt
//                  beside it: per test box its class, position, that position in the view's
//                  pixels and the pixels of a metre.
//   zrplan gamma   the page offers the gamma chart (GammaCorrection) too, listed in entries.txt
//                  after the others. With report, gamma.txt once started and when the program
//                  quits: the screen gamma of red, green and blue in thousandths.
//   zrplan pictures the page offers background bitmaps and images, the logo and the snapshot too,
//                  listed in entries.txt after the others. After each update step that changed
//                  it, writes pictures.txt in the user data folder: a line "view" with the
//                  view's scale n, its device's dots per inch, zoom and origin, then per picture
//                  object, snapshot, logo, 3D model import (and test black box) of the drawing its
//                  class, position, width, depth, layer2, Scanned and its file ("-" for none). With
//                  blackbox it first puts a black box 0.8 x 0.5 m (class TestBlackBox) in the
//                  middle of the view, for snapshots to take.
//   zrplan walls   once started, shows the walls' toolbox page.
//   zrplan draw    once started, shows the 2D drawing page. Writes draw-entries.txt in the
//                  user data folder: the line's, rectangle's and circle's entries as for
//                  entries.txt.
//                  With report also draw-shapes.txt when the program quits, in the drawing
//                  canvas's pixels: per line its class, both ends (x y) and the classes of what
//                  its left and right ends hang on ("-" for nothing); per circle its class,
//                  centre and radius.
//   zrplan arrange the Arrange menu and the strip's arranging buttons (the main window's kind
//                  6), which the shipped user level leaves out; writes strip.txt in the user
//                  data folder once started: each strip button's name and the centre of its
//                  screen rectangle. With report also selection.txt when the program quits:
//                  per object its class, position, whether it is marked, and for a
//                  multi-selection its group number (0 for none) and its member count.
//   zrplan import  the File menu's Import and Export entries (the main window's kind 3), which
//                  the shipped user level leaves out.
//   zrplan writeboxes PATH  writes the tests' drawing of four boxes to PATH (a name that does
//                  not end in .zr, which the program would open as its drawing) and ends: three
//                  boxes side by side, each lower than the one before, and one more joined to
//                  the second's right side (the multi-selection tests' data,
//                  tests/e2e/data/select-boxes.zr).
//   zrplan products the page offers the tests' product units (tests/support/testpkg/product.h)
//                  and the extra components; once started, drops a Q5 unit, a Tiskel unit and
//                  an ExtraComponents into the drawing, side by side, and writes products.txt in
//                  the user data folder: the class and the centre of each in the drawing
//                  canvas's pixels. With rooms also a rectangular room round each unit, numbered
//                  1 (Kitchen) and 2 (Hall); the extra components stay outside.
//   zrplan roundtable once started, opens the rounding-table dialog, which the calculation
//                  dialog's hidden button would open.
//   zrplan level20 runs at user level 20 (the dealers' level with the price-list import) in
//                  place of the build's; read before the program starts, as the level counts
//                  from the first window on.
//   zrplan stdmain the product package is not the main package: the package of the first
//                  toolbox page is (with a configuration that puts the standard package first,
//                  the standard planner).
//   zrplan series  once started, shows the tests' series page (tests/support/testpkg/series.h)
//                  and puts a row down right of the toolbox: sections 0.4, 0.6 (deeper) and 0.8
//                  wide, one turned half round facing the first with its left end, an
//                  accessory on a shared gable and a section stacked into the middle one; writes
//                  series-entries.txt in the user data folder (the page's entries as for
//                  entries.txt) and series-places.txt (where the 0.8 section takes a wheel, in
//                  the drawing canvas's pixels). With report also series.txt after each command
//                  that changed them and when the program quits: the series' objects
//                  (tests/support/testpkg/series.h, DescribeTestSeries).
//   zrplan q5     the main series' page and report for its end-to-end tests
//                  (tests/probe/q5probe.cpp).
//   zrplan bench   once started, fills the drawing with 10,000 boxes, measures the full price
//                  recalculation, the zoom to the drawing's extents with its redraw and what
//                  surface tables of their own add to loading them, then the colour dialog's
//                  "All" with "EqualSurface" over 5,000 boxes of six surfaces, then saves and
//                  opens a drawing of 10,000 standard objects into an emptied drawing, then
//                  the quotation's price of 10,000 product units (25,000 items over 500 item
//                  keys) in article mode and in room mode with 40 rooms, and one unit price
//                  entered; prints the medians with their targets and ends (run by ./bench).
//                  With quotation as well, only the quotation's part.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "dravik/main/adjust.h"
#include "dravik/main/listrow.h"
#include "dravik/main/rounddlg.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/home.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/class/window/basic.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/common/quit.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/level/level.h"
#include "kernel/core/progend.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/pkgstart.h"
#include "kernel/prog/draw/toolbox.h"
#include "kernel/ui/main/menus.h"
#include "kernel/ui/popup/surface.h"
#include "kernel/ui/test/actions.h"
#include "std/common/background/bitmap.h"
#include "std/common/gamma/gammacorrection.h"
#include "std/common/room/arealabel.h"
#include "std/common/room/components.h"
#include "std/common/room/rectroom.h"
#include "std/common/room/room.h"
#include "std/common/select/multisel.h"
#include "std/common/snapshot/snapshot.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/import/import3d.h"
#include "std/common/text/richtext.h"
#include "std/common/text/rtext.h"
#include "std/common/text/rtextdata.h"
#include "std/common/text/text.h"
#include "tests/probe/q5probe.h"
#include "tests/support/testpkg/product.h"
#include "tests/support/testpkg/q5page.h"
#include "tests/support/testpkg/series.h"
#include "tests/support/testpkg/testpkg.h"

namespace {

// The probe's own placements go in by the window's slots, each one entered, clicked and left
// as the pointer would. The real pointer's crossings are held off meanwhile: an exit of the
// canvas met between a press and its click (the pointer the test moves, a window appearing
// under it) took the object being placed away, and a unit was missing from the drawing.
struct PointerHeldOff {
    PointerHeldOff() { BlockInput(); }
    ~PointerHeldOff() { UnblockInput(); }
    PointerHeldOff(const PointerHeldOff&) = delete;
    PointerHeldOff& operator=(const PointerHeldOff&) = delete;
};

void PlaceBoxes()
{
    if (!ZrHasArgument("boxes")) return;
    DefineAllLazyClasses();
    SelectToolboxPkg(kTestPkgName);
    TestUpdateStep();
    CanvasWindow* w = GetCurWindow();
    if (!w) return;
    // A window still growing to its size on a loaded machine: its messages are handled until it
    // has grown (the usual size is 840 pixels wide), for a few seconds at most: a click outside
    // it places nothing.
    for (int waited = 0; GetWindowWidth(w) < 600 && waited < 5000; waited += 20) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(20);
    }
    // Side by side with a gap, clear of the toolbox that lies over the drawing's left part. The
    // places are fixed in the model first: a window still settling its size between two drops
    // moves the view, and pixels taken before it would put the second box onto the first. The
    // gap is at least 2.2 m of the model, whatever the view's zoom while the window is still
    // settling: a closer second box snaps onto the first.
    const double width = GetWindowWidth(w);
    const PointValue first = WindowModelPoint(w, MakePoint(width * 0.45, 150));
    const PointValue next = WindowModelPoint(w, MakePoint(width * 0.65, 150));
    double dx = next.x - first.x, dy = next.y - first.y;
    const double gap = std::hypot(dx, dy);
    if (gap < 2.2) {
        dx = gap > 0 ? dx * 2.2 / gap : 2.2;
        dy = gap > 0 ? dy * 2.2 / gap : 0;
    }
    int32_t count = 0;
    const TestBoxKind* kinds = GetTestBoxKinds(&count);
    std::vector<PointValue> places;
    for (int32_t i = 0; i < count; i++)
        places.push_back(MakePoint(first.x + dx * i, first.y + dy * i));
    // What was asked and where, for whoever reads a failure of the test.
    std::string account = "window width " + std::to_string(GetWindowWidth(w)) + "\n";
    PointerHeldOff held;
    for (int32_t i = 0; i < count; i++) {
        Snapper* entry = GetToolboxSelectObj(kTestPkgName, kinds[i].className);
        View* view = GetWindowView(w);
        if (!entry || !view) {
            account += std::string(kinds[i].className) + ": no entry or view\n";
            continue;
        }
        PointValue at = ModelToScreen(view, places[size_t(i)]);
        account += std::string(kinds[i].className) + " at " + std::to_string(int(at.x)) + " " +
                   std::to_string(int(at.y));
        double rowHeight = 5;
        InsertToolboxEntry(w, entry, &at, &rowHeight);
        account += ", width now " + std::to_string(GetWindowWidth(w)) + "\n";
    }
    TestUpdateStep();
    if (View* view = GetWindowView(w))
        for (ViewEntry* e = view->objects->next; e; e = e->next)
            account += std::string("placed ") + ObjClass(e->link->obj)->name + "\n";
    if (FILE* out = std::fopen((std::string(GetUserDataDir()) + "\\boxes.txt").c_str(), "w")) {
        std::fputs(account.c_str(), out);
        std::fclose(out);
    }
}

void PlaceText()
{
    if (!ZrHasArgument("text")) return;
    DefineAllLazyClasses();
    SelectToolboxPkg(kTestPkgName);
    TestUpdateStep();
    CanvasWindow* w = GetCurWindow();
    Snapper* entry = w ? GetToolboxSelectObj(kTestPkgName, "Text") : nullptr;
    if (!entry) return;
    PointValue at = MakePoint(GetWindowWidth(w) * 0.5, 250);
    double rowHeight = 5;
    PointerHeldOff held;
    InsertToolboxEntry(w, entry, &at, &rowHeight);
    TestUpdateStep();
}

// A rectangular room as its first drop leaves it (numbered, its own member, labelled), without
// the dialog the drop opens for the user.
Snapper* PlaceRoom(View* view, double x, double y, double w, double d)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "RectRoom"));
    if (!klass || !view) return nullptr;
    Snapper* room = NewSnapper(klass, 4);
    InsertAndShow(view, room, MakePoint(x, y), 0);
    PutRealProp(room, &zcs::width, w);
    PutRealProp(room, &zcs::depth, d);
    ReshapeRectRoom(room);
    InitRoomNumbers(room);
    AddRoomMember(room, room);
    MakeAreaRoomLabel(room);
    AddAreaRoomToCache(room);
    return room;
}

// zrplan products: the units and the extra components dropped from the page; products.txt.
void PlaceProducts()
{
    if (!ZrHasArgument("products")) return;
    DefineAllLazyClasses();
    SelectToolboxPkg(kTestPkgName);
    TestUpdateStep();
    CanvasWindow* w = GetCurWindow();
    View* view = GetCurView();
    if (!w || !view) return;
    const char* const names[] = {"TestQ5Unit", "TestTiskelUnit", "ExtraComponents"};
    const double width = GetWindowWidth(w);
    // What was asked and where, for whoever reads a failure of the test.
    std::string account;
    PointerHeldOff held;
    for (int i = 0; i < 3; i++) {
        Snapper* entry = GetToolboxSelectObj(kTestPkgName, names[i]);
        PointValue at = MakePoint(width * (0.4 + 0.17 * i), 150);
        const PointValue model = WindowModelPoint(w, at);
        account += std::string(names[i]) + " at " + std::to_string(int(at.x)) + " " +
                   std::to_string(int(at.y)) + " (model " + std::to_string(model.x) + " " +
                   std::to_string(model.y) + "), window " + std::to_string(GetWindowWidth(w)) +
                   " x " + std::to_string(GetWindowHeight(w)) + (entry ? "" : ", no entry") + "\n";
        double rowHeight = 5;
        if (entry) InsertToolboxEntry(w, entry, &at, &rowHeight);
    }
    TestUpdateStep();
    for (ViewEntry* e = view->objects ? view->objects->next : nullptr; e; e = e->next)
        if (Snapper* obj = e->link ? e->link->obj : nullptr)
            account += std::string("placed ") + ObjClass(obj)->name + " at " +
                       std::to_string(obj->p.x) + " " + std::to_string(obj->p.y) +
                       (IsDropped(obj) ? "" : ", not dropped") + "\n";
    if (FILE* log =
            std::fopen((std::string(GetUserDataDir()) + "\\products-placed.txt").c_str(), "w")) {
        std::fputs(account.c_str(), log);
        std::fclose(log);
    }
    std::string path = std::string(GetUserDataDir()) + "\\products.txt";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return;
    std::vector<Snapper*> units;
    for (ViewEntry* e = view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj || !obj->klass || !IsDropped(obj)) continue;
        const std::string name = ObjClass(obj)->name;
        if (std::find(std::begin(names), std::end(names), name) == std::end(names)) continue;
        const RectValue box = GetObjBoundBox(obj);
        if (name != "ExtraComponents") units.push_back(obj);
        const PointValue at =
            ModelToScreen(view, MakePoint(box.x + box.width / 2, box.y + box.height / 2));
        std::fprintf(out, "%s %d %d\n", name.c_str(), static_cast<int>(at.x),
                     static_cast<int>(at.y));
    }
    std::fclose(out);
    if (!ZrHasArgument("rooms")) return;
    // The Q5 unit in the kitchen, the Tiskel unit in the hall.
    std::sort(units.begin(), units.end(), [](Snapper* a, Snapper* b) {
        return std::strcmp(ObjClass(a)->name, ObjClass(b)->name) < 0;
    });
    const char* const rooms[][2] = {{"1", "Kitchen"}, {"2", "Hall"}};
    for (size_t i = 0; i < units.size() && i < 2; i++) {
        const RectValue box = GetObjBoundBox(units[i]);
        Snapper* room =
            PlaceRoom(view, box.x - 0.3, box.y - 0.3, box.width + 0.6, box.height + 0.6);
        if (!room) continue;
        PutStrProp(room, &zp::RoomLev3, rooms[i][0]);
        PutStrProp(room, &zp::RoomName, rooms[i][1]);
        FindObjectRoom(units[i]);
    }
    TestUpdateStep();
}

template <typename F> double MedianMs(int runs, F step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; i++) {
        auto start = std::chrono::steady_clock::now();
        step(i);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Report(const char* what, double ms, double target)
{
    std::printf("%-58s %8.2f ms  (target %g ms) %s\n", what, ms, target,
                ms <= target ? "ok" : "SLOW");
    std::fflush(stdout);
}

void RunBench()
{
    DefineAllLazyClasses();
    View* view = GetCurView();
    SnapperClass* narrow = GetTestBoxClass("TestBox");
    SnapperClass* wide = GetTestBoxClass("TestWideBox");
    if (!view || !narrow || !wide) {
        std::printf("bench: no drawing or no test classes\n");
        return;
    }
    // Rows of 100 boxes, every other one wide, as a large showroom plan would have.
    constexpr int kCount = 10000;
    std::vector<Snapper*> boxes;
    for (int i = 0; i < kCount; i++) {
        Snapper* obj = NewSnapper(i % 2 ? wide : narrow, 0);
        InsertAndShow(view, obj, MakePoint((i % 100) * 1.4, (i / 100) * 0.6), 0);
        PutProp(obj, &zcp::dropped, 1);
        boxes.push_back(obj);
    }
    TestUpdateStep();
    const double expected = kCount / 2 * (120.0 + 200.5);
    double total = 0;
    Report("full price recalculation, 10,000 objects (median)",
           MedianMs(7,
                    [&](int) {
                        InvalidatePrice();
                        RecalcPriceNow();
                        total = GetDrawingPrice();
                    }),
           50);
    if (total != expected) std::printf("bench: total %.2f, expected %.2f\n", total, expected);
    std::vector<double> zooms;
    for (int i = 0; i < 7; i++) {
        // From a close look at one corner, as the user would come from.
        ZoomToRectNoUndo(MakeRect(i * 0.1, 0, 3, 2));
        FlushRedraw(view);
        auto start = std::chrono::steady_clock::now();
        ZoomExtentsNoUndo();
        FlushRedraw(view);
        zooms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(zooms.begin(), zooms.end());
    Report("zoom to extents and redraw, 10,000 objects (median)", zooms[zooms.size() / 2], 50);

    // The same drawing saved as it is and with a surface table of its own for every box (a front
    // colour no other box has): what the own tables add to a load.
    const std::string plain = std::string(GetUserDataDir()) + "\\bench-plain.zr";
    const std::string own = std::string(GetUserDataDir()) + "\\bench-own.zr";
    if (!SaveDrawingFile(plain.c_str(), 1)) std::printf("bench: %s not saved\n", plain.c_str());
    for (int i = 0; i < kCount; i++)
        SetSurfaceColor(GetSurface(GetOwnSurfaces(boxes[i]), "Front"),
                        NewSurfaceColor(MakeRgb(i % 256, (i / 256) % 256, 60), "Custom", " ", " "));
    if (!SaveDrawingFile(own.c_str(), 1)) std::printf("bench: %s not saved\n", own.c_str());
    // Opened as the Open command opens it, into an emptied drawing (the emptying not timed), the
    // two drawings in turn, nine times each, so that a slow moment of the machine falls on both
    // alike; the medians are compared.
    constexpr int kRuns = 9;
    std::vector<double> plainRuns, ownRuns;
    for (int run = 0; run < kRuns; run++)
        for (bool tables : {false, true}) {
            const std::string& path = tables ? own : plain;
            NewDrawing();
            TestUpdateStep();
            (tables ? ownRuns : plainRuns).push_back(MedianMs(1, [&](int) {
                if (LoadDrawingFile(path.c_str(), 0) != kLoadOk)
                    std::printf("bench: %s not loaded\n", path.c_str());
            }));
            if (GetLoadedObjCount() != kCount)
                std::printf("bench: %d of %d objects loaded\n", GetLoadedObjCount(), kCount);
        }
    std::sort(plainRuns.begin(), plainRuns.end());
    std::sort(ownRuns.begin(), ownRuns.end());
    const double withoutTables = plainRuns[kRuns / 2];
    const double withTables = ownRuns[kRuns / 2];
    std::printf("loading 10,000 objects: %.0f ms plain, %.0f ms with own surface tables\n",
                withoutTables, withTables);
    Report("loading 10,000 objects: own surface tables add", withTables - withoutTables, 50);
    std::remove(plain.c_str());
    std::remove(own.c_str());
}

// "All" with "EqualSurface" in the colour dialog over 5,000 boxes of six surfaces each, two of
// which (the body and the back) look alike: the chosen material replaces both in every box. The
// runs take turns between Beech and Birch, so each one changes every box.
void RunApplyBench()
{
    ClearDrawing();
    View* view = GetCurView();
    SnapperClass* narrow = GetTestBoxClass("TestBox");
    if (!view || !narrow) return;
    constexpr int kCount = 5000;
    std::vector<Snapper*> boxes;
    for (int i = 0; i < kCount; i++) {
        Snapper* obj = NewSnapper(narrow, 0);
        InsertAndShow(view, obj, MakePoint((i % 100) * 0.8, (i / 100) * 0.6), 0);
        SurfaceTable* own = GetOwnSurfaces(obj);
        PutStdSurface(own, NewSurface("Back", "BoxBody", kSurfaceState, 1, nullptr,
                                      NewSurfaceMaterialName("Birch"), nullptr, nullptr));
        PutStdSurface(
            own, NewSurface("Side", "BoxFront", kSurfaceRgb, 0,
                            NewSurfaceColor(MakeRgb(i % 256, 20, 20), "Custom", nullptr, nullptr),
                            nullptr, nullptr, nullptr));
        PutStdSurface(own, NewSurface("Plinth", "BoxBody", kSurfaceState, 0, nullptr,
                                      NewSurfaceMaterialName("Walnut"), nullptr, nullptr));
        boxes.push_back(obj);
    }
    TestUpdateStep();
    SetWindowSelectObj(GetCurWindow(), boxes[0], nullptr);
    ShowSurfaceDialog();
    auto widget = [](const char* name) { return ZrGetWidgetExact("ZR", "Surface", name); };
    ZrSelectDropDownListBoxStr2(widget("SurfaceChoiceDropDown"), "Body");
    ZrSelectDropDownListBoxStr2(widget("ApplyToArea"), "All");
    ZrSelectCheckBoxWidget(widget("ApplyToType"), "EqualSurface");
    const char* const kStates[] = {"Beech", "Birch"};
    int changed = 0;
    const double ms = MedianMs(6, [&](int run) {
        ZrSelectDropDownListBoxStr2(widget("StateName"), kStates[run % 2]);
        ZrButtonCommand(widget("ApplyButton"));
        changed = 0;
        for (Snapper* obj : boxes)
            for (const char* name : {"Body", "Back"}) {
                SurfaceRecord* s = GetSurface(GetHolderSurfaces(obj), name);
                changed += s && s->state && std::strcmp(s->state->name, kStates[run % 2]) == 0;
            }
    });
    if (changed != 2 * kCount)
        std::printf("bench: %d of %d surfaces changed\n", changed, 2 * kCount);
    Report("All with EqualSurface, 5,000 objects of 6 surfaces", ms, 300);
    HideSurfaceDialogs();
    ClearDrawing();
}

// A drawing of 10,000 standard objects (pictures and mirrors of both kinds, extinguishers and
// labels) saved with the standard package's sections and opened again: each within 100 ms.
void RunStdBench()
{
    NewDrawing();
    View* view = GetCurView();
    const char* const kinds[] = {"NewPicture", "NewMirror", "Picture",
                                 "Mirror",     "Fireex",    "QuenbyText"};
    if (!view) return;
    constexpr int kCount = 10000;
    for (int i = 0; i < kCount; i++) {
        auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", kinds[i % 6]));
        if (!klass) {
            std::printf("bench: no class %s\n", kinds[i % 6]);
            return;
        }
        Snapper* obj = NewSnapper(klass, 0);
        InsertAndShow(view, obj, MakePoint((i % 100) * 1.4, (i / 100) * 0.6), 0);
        PutProp(obj, &zcp::dropped, 1);
    }
    TestUpdateStep();
    const std::string path = std::string(GetUserDataDir()) + "\\bench-std.zr";
    Report("saving 10,000 standard objects (median)",
           MedianMs(3,
                    [&](int) {
                        if (!SaveDrawingFile(path.c_str(), 1))
                            std::printf("bench: %s not saved\n", path.c_str());
                    }),
           100);
    // Opened as the Open command opens it: into an emptied drawing, the emptying not timed.
    std::vector<double> loads;
    for (int run = 0; run < 3; run++) {
        NewDrawing();
        TestUpdateStep();
        loads.push_back(MedianMs(1, [&](int) {
            if (LoadDrawingFile(path.c_str(), 0) != kLoadOk)
                std::printf("bench: %s not loaded\n", path.c_str());
        }));
        if (GetLoadedObjCount() != kCount)
            std::printf("bench: %d of %d objects loaded\n", GetLoadedObjCount(), kCount);
    }
    std::sort(loads.begin(), loads.end());
    Report("loading 10,000 standard objects (median)", loads[1], 100);
    std::remove(path.c_str());
}

// The drawing's price as the quotation gives it: 10,000 product units of 2 or 3 articles each
// (25,000 items over 500 item keys) recalculated with their rows rebuilt, in article mode (also
// after one unit moved) and in room mode with 40 rooms of 250 units, and one unit price entered
// as the calculation dialog does until the status line shows the new price.
void RunQuotationBench()
{
    NewDrawing();
    DefineAllLazyClasses();
    View* view = GetCurView();
    SnapperClass* unit = GetTestBenchUnitClass();
    PkgObject* pkg = GetPkg("DravikMain");
    if (!view || !unit || !pkg) {
        std::printf("bench: no drawing, bench unit or product package\n");
        return;
    }
    constexpr int kCount = 10000;
    std::vector<Snapper*> units;
    for (int i = 0; i < kCount; i++) {
        Snapper* obj = NewSnapper(unit, 4);
        SetTestBenchUnitNumber(obj, i);
        InsertAndShow(view, obj, MakePoint((i % 100) * 0.7, (i / 100) * 0.5), 0);
        PutProp(obj, &zcp::dropped, 1);
        units.push_back(obj);
    }
    TestUpdateStep();
    auto recalc = [](int) {
        InvalidatePrice();
        RecalcPriceNow();
    };
    PutProp(pkg, &DravikProp::sortMode, 1);
    recalc(0);
    std::printf("quotation: %d rows, drawing price %.0f\n", DravikCountListRows(),
                GetDrawingPrice());
    Report("quotation of 10,000 units, 25,000 items, article mode (median)", MedianMs(7, recalc),
           20);
    // The same after one unit moved: that unit is asked for its items again, the others not.
    Report("the same after one unit moved (median)",
           MedianMs(7,
                    [&](int run) {
                        Snapper* moved = units[static_cast<size_t>(run * 997)];
                        SetObjPos(moved, GetObjPos(moved).x + 0.01, GetObjPos(moved).y);
                        recalc(run);
                    }),
           20);
    // One unit price entered: the drawing's price follows.
    const ListRow* row = nullptr;
    for (int32_t i = 0; i < DravikCountListRows() && !row; i++)
        if (DravikGetListRow(i)->rowType == kDravikRowArticle) row = DravikGetListRow(i);
    const std::string key = row ? row->key : "";
    const double before = GetDrawingPrice();
    Report("one unit price entered to the new drawing price (median)",
           MedianMs(7,
                    [&](int run) {
                        DravikPutPriceOverride(key.c_str(), 1000 + run);
                        recalc(run);
                    }),
           25);
    if (GetDrawingPrice() == before) std::printf("bench: the entered price changed nothing\n");
    DravikClearAdjustments();
    // 40 rooms of 250 units each.
    for (int r = 0; r < 40; r++) {
        Snapper* room = PlaceRoom(view, (r % 4) * 17.5 - 0.2, (r / 4) * 5 - 0.2, 17.4, 4.9);
        for (int i = 0; room && i < 250; i++)
            SetObjRoom(units[static_cast<size_t>(r * 250 + i)], room);
    }
    PutProp(pkg, &DravikProp::sortMode, 2);
    recalc(0);
    std::printf("quotation: %d rows in room mode\n", DravikCountListRows());
    Report("quotation of 10,000 units, room mode with 40 rooms (median)", MedianMs(7, recalc), 30);
    PutProp(pkg, &DravikProp::sortMode, 1);
    ClearDrawing();
}

void RunBenchAndQuit()
{
    if (!ZrHasArgument("bench")) return;
    // With quotation only the quotation's part runs (to look into its figures alone).
    if (!ZrHasArgument("quotation")) {
        RunBench();
        RunApplyBench();
        RunStdBench();
    }
    RunQuotationBench();
    std::fflush(stdout);
    QuitProgram(0);
}

void WriteTexts(View* view)
{
    std::string path = std::string(GetUserDataDir()) + "\\texts.txt";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return;
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        RichText* text =
            e->link && IsTextObject(e->link->obj) ? GetTextModel(e->link->obj) : nullptr;
        if (!text) continue;
        for (const RichChar* c : text->chars) std::fprintf(out, "%02x", c->code & 0xFF);
        std::fprintf(out, "\n");
        for (const RichChar* c : text->chars) std::fprintf(out, "%x ", c->attributes);
        std::fprintf(out, "\n");
    }
    std::fclose(out);
}

void WriteLabelReport()
{
    View* view = GetCurView();
    std::string path = std::string(GetUserDataDir()) + "\\labels.txt";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return;
    EnumSym arrow = nullptr, snapName = nullptr;
    FindEnumSymbol("StdCommon:property(HasArrow)", &arrow);
    FindEnumSymbol("StdCommon:zname(QuenbyTextSnap)", &snapName);
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        const RTextData* data = IsRTextObject(obj) ? GetRTextData(obj) : nullptr;
        if (!data) continue;
        Snapper* tied = snapName ? GetSnapNameConnect(obj, snapName) : nullptr;
        std::string lines;
        for (const std::string& line : data->lines) lines += (lines.empty() ? "" : "|") + line;
        const unsigned c = data->colour;
        std::fprintf(out, "%.3f %.3f %.4f %s %d %02x%02x%02x %s\n", obj->p.x, obj->p.y, obj->rot,
                     tied ? ObjClass(tied)->name : "-", arrow && GetPropOrNil(obj, arrow) ? 1 : 0,
                     c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF, lines.c_str());
    }
    std::fclose(out);
}

void WriteReport()
{
    View* view = GetCurView();
    std::string path = std::string(GetUserDataDir()) + "\\objects.txt";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return;
    EnumSym width = nullptr;
    FindEnumSymbol("ZR:property(width)", &width);
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj || !obj->klass) continue;
        std::fprintf(out, "%s %.6f %.6f %.9f %.6f\n", ObjClass(obj)->name, obj->p.x, obj->p.y,
                     obj->rot, width ? GetRealPropOrZero(obj, width) : 0.0);
    }
    std::fclose(out);
    WriteTexts(view);
}

// Per custom 2.5D box, in the drawing's order: its article lines ("key quantity", sorted) on
// one line.
void WriteCustom25DReport()
{
    View* view = GetCurView();
    std::string path = std::string(GetUserDataDir()) + "\\custom25d.txt";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return;
    constexpr int32_t kGetRefPartsSlot = 169;
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj || !obj->klass || std::strcmp(ObjClass(obj)->name, "Custom25D") != 0) continue;
        auto parts = reinterpret_cast<void (*)(Snapper*, Snapper*, ItemList*)>(
            ClassSlots(ObjClass(obj))[kGetRefPartsSlot]);
        ItemList* list = NewItemList(8);
        if (parts) parts(obj, nullptr, list);
        std::vector<std::string> lines;
        for (int b = 0; b <= list->items->mask; b++)
            for (auto* h = static_cast<StrHashEntry*>(list->items->buckets[b]); h; h = h->next)
                lines.push_back(std::string(h->key) + " " +
                                std::to_string(GetItemQuantity(reinterpret_cast<Item*>(h->value))));
        DeleteItemList(list);
        std::sort(lines.begin(), lines.end());
        for (const std::string& line : lines) std::fprintf(out, "%s;", line.c_str());
        std::fprintf(out, "\n");
    }
    std::fclose(out);
}

void WriteStdEntries()
{
    if (!ZrHasArgument("entries")) return;
    // Shown, not only selected: the page is built when shown, and it need not be the first one.
    SelectToolboxPkg(kTestPkgName);
    ShowPkgToolbox(kTestPkgName);
    TestUpdateStep();
    View* view = GetCurToolboxView();
    std::string path = std::string(GetUserDataDir()) + "\\entries.txt";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return;
    std::vector<const char*> offered(std::begin(kTestStdClasses), std::end(kTestStdClasses));
    if (ZrHasArgument("pictures"))
        offered.insert(offered.end(), std::begin(kTestPictureClasses),
                       std::end(kTestPictureClasses));
    if (ZrHasArgument("stairs"))
        offered.insert(offered.end(), std::begin(kTestStairsClasses), std::end(kTestStairsClasses));
    if (ZrHasArgument("label")) offered.push_back("RText");
    if (ZrHasArgument("camera"))
        offered.insert(offered.end(), std::begin(kTestCameraClasses), std::end(kTestCameraClasses));
    if (ZrHasArgument("levels")) offered.push_back("StandardLevel");
    if (ZrHasArgument("gamma")) offered.push_back("GammaCorrection");
    for (const char* className : offered) {
        Snapper* entry = GetToolboxSelectObj(kTestPkgName, className);
        if (!entry || !view) continue;
        const RectValue box = GetObjBoundBox(entry);
        const PointValue at =
            ModelToScreen(view, MakePoint(box.x + box.width / 2, box.y + box.height / 2));
        std::fprintf(out, "%s %d %d\n", className, static_cast<int>(at.x), static_cast<int>(at.y));
    }
    std::fclose(out);
}

void WriteStdReport()
{
    View* view = GetCurView();
    std::string path = std::string(GetUserDataDir()) + "\\std-objects.txt";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return;
    auto real = [](Snapper* obj, const char* name) {
        EnumSym symbol = nullptr;
        return FindEnumSymbol(name, &symbol) ? GetRealPropOrZero(obj, symbol) : 0.0;
    };
    EnumSym text = nullptr, rpcPath = nullptr;
    FindEnumSymbol("StdCommon:property(QuenbyText)", &text);
    FindEnumSymbol("StdCommon:property(rpcPath)", &rpcPath);
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj || !obj->klass) continue;
        const bool stairs = std::any_of(
            std::begin(kTestStairsClasses), std::end(kTestStairsClasses),
            [obj](const char* name) { return std::strcmp(ObjClass(obj)->name, name) == 0; });
        if (std::strcmp(GetObjPkgName(obj), "StdCommon") != 0 && !stairs) continue;
        const char* label = text ? reinterpret_cast<const char*>(GetPropOrNil(obj, text)) : nullptr;
        if (!label && rpcPath) label = reinterpret_cast<const char*>(GetPropOrNil(obj, rpcPath));
        std::fprintf(out, "%s %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f %s\n", ObjClass(obj)->name,
                     obj->p.x, obj->p.y, real(obj, "ZR:property(width)"),
                     real(obj, "ZR:property(depth)"), real(obj, "ZR:property(height)"),
                     real(obj, "ZR:property(z)"), real(obj, "StdCommon:property(FrameW)"),
                     real(obj, "StdCommon:property(QuenbyTextHeight)"), label ? label : "");
    }
    std::fclose(out);
}

// The file's text replaced whole, for a reader that polls it: written beside it, then moved.
// While the test holds the file open it cannot be replaced: answers whether it was, so that the
// next update step tries again.
bool WriteWhole(const std::string& path, const std::string& text)
{
    const std::string part = path + ".part";
    FILE* out = std::fopen(part.c_str(), "w");
    if (!out) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) != 0 || !written) return false;
    return MoveFileExA(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// levels.txt: per level of the drawing its building's name, height from ground, storey height,
// Length, Width and position; level-boxes.txt: per test box its class, position, that position
// in the view's pixels and the pixels of a metre.
void WriteLevelReport()
{
    static std::string written;
    View* view = GetCurView();
    std::string levels, boxes;
    char line[400];
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj || !obj->klass || !IsFullyAlive(obj)) continue;
        if (const LevelRecord* r = GetLevelRecord(obj)) {
            std::snprintf(line, sizeof line, "%s %.6f %.6f %.6f %.6f %.6f %.6f\n",
                          r->name ? r->name : "-", r->elevation, r->height, r->width, r->depth,
                          obj->p.x, obj->p.y);
            levels += line;
        } else if (GetTestBoxClass(ObjClass(obj)->name) == obj->klass) {
            const PointValue at = ModelToScreen(view, obj->p);
            const PointValue metre = ModelToScreen(view, MakePoint(obj->p.x + 1, obj->p.y));
            std::snprintf(line, sizeof line, "%s %.6f %.6f %.1f %.1f %.3f\n", ObjClass(obj)->name,
                          obj->p.x, obj->p.y, at.x, at.y, metre.x - at.x);
            boxes += line;
        }
    }
    if (levels + '|' + boxes == written) return;
    const std::string folder = GetUserDataDir();
    if (WriteWhole(folder + "\\level-boxes.txt", boxes) &&
        WriteWhole(folder + "\\levels.txt", levels))
        written = levels + '|' + boxes;
}

// gamma.txt: the screen gamma of red, green and blue in thousandths.
void WriteGammaReport()
{
    char line[64];
    std::snprintf(line, sizeof line, "%d %d %d\n", static_cast<int>(GetScreenGamma(0)),
                  static_cast<int>(GetScreenGamma(1)), static_cast<int>(GetScreenGamma(2)));
    WriteWhole(std::string(GetUserDataDir()) + "\\gamma.txt", line);
}

// wall-objects.txt: per object of the walls' package its class, position, turn, width, depth,
// height, own wall height (0 without one) and whether it is locked on the drawing.
void WriteWallReport()
{
    View* view = GetCurView();
    std::string path = std::string(GetUserDataDir()) + "\\wall-objects.txt";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return;
    auto real = [](Snapper* obj, const char* name) {
        EnumSym symbol = nullptr;
        return FindEnumSymbol(name, &symbol) ? GetRealPropOrZero(obj, symbol) : 0.0;
    };
    EnumSym locked = nullptr;
    FindEnumSymbol("ZR:property(LockedOnDrawing)", &locked);
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj || !obj->klass || std::strcmp(GetObjPkgName(obj), "StdCommonWall") != 0) continue;
        std::fprintf(out, "%s %.6f %.6f %.9f %.6f %.6f %.6f %.6f %d\n", ObjClass(obj)->name,
                     obj->p.x, obj->p.y, obj->rot, real(obj, "ZR:property(width)"),
                     real(obj, "ZR:property(depth)"), real(obj, "ZR:property(height)"),
                     real(obj, "ZR:property(WallLeftHeight)"),
                     locked ? static_cast<int>(GetPropOrNil(obj, locked)) : 0);
    }
    std::fclose(out);
}

// rooms.txt: per object of the drawing its class, its position and the level 3 of its room ("-"
// for none).
void WriteRoomReport()
{
    View* view = GetCurView();
    std::string path = std::string(GetUserDataDir()) + "\\rooms.txt";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return;
    EnumSym room = nullptr, level3 = nullptr;
    FindEnumSymbol("ZR:property(Room)", &room);
    FindEnumSymbol("ZR:property(RoomLev3)", &level3);
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj || !obj->klass || !room || !level3) continue;
        auto* r = reinterpret_cast<Snapper*>(GetPropOrNil(obj, room));
        const char* number = r ? reinterpret_cast<const char*>(GetPropOrNil(r, level3)) : nullptr;
        std::fprintf(out, "%s %.6f %.6f %s\n", ObjClass(obj)->name, obj->p.x, obj->p.y,
                     r ? (number && *number ? number : "?") : "-");
    }
    std::fclose(out);
    path = std::string(GetUserDataDir()) + "\\roomprefs.txt";
    if (FILE* prefs = std::fopen(path.c_str(), "w")) {
        for (const char* name : {"RoomLev1", "RoomLev2", "RoomLev3"})
            std::fprintf(prefs, "%s %s\n", name, GetPrefSTR("StdCommon", name));
        std::fclose(prefs);
    }
}

// articles.txt: the drawing's article list as the lists gather it, from the article lines of
// every placed object the lists take (not those of alternative rooms): "article quantity" per
// line, sorted.
void WriteArticleReport()
{
    View* view = GetCurView();
    std::string path = std::string(GetUserDataDir()) + "\\articles.txt";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return;
    ItemList* list = NewItemList(8);
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (obj && obj->klass && IsFullyAlive(obj) && IsDroppedObj(obj) && IsListedObj(obj))
            CollectObjectParts(obj, list);
    }
    std::vector<std::string> lines;
    for (int b = 0; b <= list->items->mask; b++)
        for (auto* h = static_cast<StrHashEntry*>(list->items->buckets[b]); h; h = h->next)
            lines.push_back(std::string(h->key) + " " +
                            std::to_string(GetItemQuantity(reinterpret_cast<Item*>(h->value))));
    DeleteItemList(list);
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines) std::fprintf(out, "%s\n", line.c_str());
    std::fclose(out);
}

// status-texts.txt: each status text an object gives while the user works, as the update step
// finds it pending (the status bar shows only the price), a line each; its line breaks are
// written as " | ". A text repeated at once is written once.
void RecordStatusText()
{
    static std::string last;
    const std::string text = GetStatusText();
    if (text.empty() || text == last) return;
    last = text;
    std::string line;
    for (char c : text) line += c == '\n' ? std::string(" | ") : std::string(1, c);
    const std::string path = std::string(GetUserDataDir()) + "\\status-texts.txt";
    if (FILE* out = std::fopen(path.c_str(), "a")) {
        std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
}

// zrplan viewmenu: the View menu of the user levels that have it (kind 7), for the drawing lock.
int32_t WithColourEntries(int32_t kind)
{
    return kind == 5 || (kind == 7 && ZrHasArgument("viewmenu")) ||
           (kind == 6 && ZrHasArgument("arrange")) || (kind == 3 && ZrHasArgument("import")) ||
           IsUserLevelAllowed(kind);
}

// zrplan walls: the walls' toolbox page shown in place of the test package's.
void ShowWallPage()
{
    if (!ZrHasArgument("walls")) return;
    SelectToolboxPkg("StdCommonWall");
    ShowPkgToolbox("StdCommonWall");
    TestUpdateStep();
}

constexpr const char* kDrawPkgName = "StdCommonDraw";

bool IsDrawShape(const Snapper* obj)
{
    const char* pkg = obj && obj->klass ? GetObjPkgName(obj) : nullptr;
    return pkg && std::strcmp(pkg, kDrawPkgName) == 0;
}

const char* HungOn(Snapper* line, EnumSym end)
{
    Snap* snap = FindSnap(line, end);
    Snapper* other = snap ? GetSnapConnect(line, snap) : nullptr;
    return other && other->klass ? ObjClass(other)->name : "-";
}

void WriteDrawReport()
{
    View* view = GetCurView();
    std::string path = std::string(GetUserDataDir()) + "\\draw-shapes.txt";
    FILE* out = view ? std::fopen(path.c_str(), "w") : nullptr;
    if (!out) return;
    auto at = [view](Snapper* obj, double x, double y) {
        return ModelToScreen(view, TransformObjPos(obj, MakePoint(x, y)));
    };
    for (ViewEntry* e = view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!IsDrawShape(obj) || !IsFullyAlive(obj)) continue;
        const char* name = ObjClass(obj)->name;
        const double width = GetRealPropOrZero(obj, &zcs::width);
        if (std::strcmp(name, "Line") == 0) {
            const PointValue a = at(obj, 0, 0), b = at(obj, width, 0);
            std::fprintf(out, "%s %.2f %.2f %.2f %.2f %s %s\n", name, a.x, a.y, b.x, b.y,
                         HungOn(obj, &zn::left), HungOn(obj, &zn::right));
        } else if (std::strcmp(name, "Circle") == 0) {
            const PointValue c = at(obj, width / 2, 0), left = at(obj, 0, 0);
            std::fprintf(out, "%s %.2f %.2f %.2f\n", name, c.x, c.y,
                         std::hypot(c.x - left.x, c.y - left.y));
        }
    }
    std::fclose(out);
}

// zrplan draw: the drawing page shown in place of the test package's.
void ShowDrawPage()
{
    if (!ZrHasArgument("draw")) return;
    if (ZrHasArgument("report")) PutQuitCallback(&WriteDrawReport);
    SelectToolboxPkg(kDrawPkgName);
    ShowPkgToolbox(kDrawPkgName);
    TestUpdateStep();
    View* view = GetCurToolboxView();
    std::string path = std::string(GetUserDataDir()) + "\\draw-entries.txt";
    FILE* out = view ? std::fopen(path.c_str(), "w") : nullptr;
    if (!out) return;
    for (const char* className : {"Line", "Rect", "Circle"}) {
        Snapper* entry = GetToolboxSelectObj(kDrawPkgName, className);
        if (!entry) continue;
        const RectValue box = GetObjBoundBox(entry);
        const PointValue at =
            ModelToScreen(view, MakePoint(box.x + box.width / 2, box.y + box.height / 2));
        std::fprintf(out, "%s %d %d\n", className, static_cast<int>(at.x), static_cast<int>(at.y));
    }
    std::fclose(out);
}

// zrplan arrange with report: what the multi-selection tests read back.
void WriteSelectionReport()
{
    View* view = GetCurView();
    std::string path = std::string(GetUserDataDir()) + "\\selection.txt";
    FILE* out = view ? std::fopen(path.c_str(), "w") : nullptr;
    if (!out) return;
    for (ViewEntry* e = view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj || !IsFullyAlive(obj)) continue;
        std::fprintf(out, "%s %.6f %.6f %d %.0f %d\n", ObjClass(obj)->name, obj->p.x, obj->p.y,
                     IsMarked(obj), GetGroupNumber(obj),
                     static_cast<int>(GetMultiSelectMembers(obj).size()));
    }
    std::fclose(out);
}

// The drawn segments of a pasted picture's line graph (its drawn points), -1 without one.
int PasteSegments(const Graph* graph)
{
    const Graph* node = graph ? FindGraphById(const_cast<Graph*>(graph), &gd::Polygon) : nullptr;
    if (!node || node->kind != kGCpline) return -1;
    const uint32_t* words = nullptr;
    int points = 0;
    GetGCplinePoints(node, &words, &points);
    int drawn = 0;
    for (int i = 0; i < points; i++) drawn += (words[i] & 1u) == 0;
    return drawn;
}

// paste-state.txt's line of a pasted hidden-line picture.
std::string PasteLine(View* view, Snapper* paste)
{
    Graph* shown = GetObjGraph(paste);
    const Graph* full =
        HasOwnProp(paste, &StdCommonProp::CameraPasteGraph)
            ? static_cast<Graph*>(GetObjPropOrNil(paste, &StdCommonProp::CameraPasteGraph))
            : shown;
    const RectValue box = GetObjBoundBox(paste);
    const PointValue middle =
        ModelToScreen(view, MakePoint(box.x + box.width / 2, box.y + box.height / 2));
    Graph* text = shown ? FindGraphById(shown, &gd::Text) : nullptr;
    const char* label = text && text->kind == kGText ? static_cast<GText*>(text)->text : nullptr;
    char line[400];
    std::snprintf(line, sizeof line,
                  "paste detail %d width %.4f depth %.4f shown %d full %d at %ld %ld label %s\n",
                  static_cast<int>(GetPropOrNil(paste, &StdCommonProp::CameraPasteDetail)),
                  GetRealPropOrZero(paste, &zcs::width), GetRealPropOrZero(paste, &zcs::depth),
                  PasteSegments(shown), PasteSegments(full), std::lround(middle.x),
                  std::lround(middle.y), label ? label : "");
    return line;
}

// zrplan arrange: where the strip's buttons are on the screen.
// drawing-state.txt (zrplan camera report): whether the drawing is unsaved, its undo steps and
// objects, rewritten whole when they change.
void WriteDrawingState()
{
    static std::string last;
    int objects = 0, cameras = 0;
    std::string active = "none", handles, pastes;
    View* view = GetCurView();
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj) continue;
        objects++;
        if (obj->klass && std::strcmp(ObjClass(obj)->name, "CameraPasteClass") == 0)
            pastes += PasteLine(view, obj);
        if (!obj->klass || std::strcmp(ObjClass(obj)->name, "Olympus_OM1") != 0) continue;
        cameras++;
        if (obj != GetActiveCamera()) continue;
        const PointValue at = ModelToScreen(view, obj->p);
        active = std::to_string(std::lround(at.x)) + " " + std::to_string(std::lround(at.y));
        char line[200];
        std::snprintf(line, sizeof line, "camera distance %.4f height %.4f target %.4f clipping %d",
                      GetRealPropOrZero(obj, &StdCommonProp::CameraTargetDistance),
                      GetRealPropOrZero(obj, &StdCommonProp::CameraHeight),
                      GetRealPropOrZero(obj, &StdCommonProp::CameraTargetHeight),
                      GetPropOrNil(obj, &StdCommonProp::CameraDoVolumeClipping) ? 1 : 0);
        handles = line;
        for (auto [name, symbol] : {std::pair {"direction", &StdCommonZname::CameraDirection},
                                    {"back", &StdCommonZname::CameraBackMove},
                                    {"near", &StdCommonZname::CameraNearClipping}}) {
            if (!FindSnap(obj, symbol)) continue;
            const PointValue h = ModelToScreen(view, GetSnapGlobalPos(obj, symbol));
            handles += std::string(" ") + name + " " + std::to_string(std::lround(h.x)) + " " +
                       std::to_string(std::lround(h.y));
        }
        handles += "\n";
    }
    const std::string text = "unsaved " + std::to_string(IsDrawingUnsaved()) + " steps " +
                             std::to_string(GetUndoList().size()) + " objects " +
                             std::to_string(objects) + " cameras " + std::to_string(cameras) +
                             " active " + active + "\n";
    if (text + handles + pastes == last) return;
    // The camera's and the pastes' lines first, so that they are as new as the state the tests
    // wait for.
    if (WriteWhole(std::string(GetUserDataDir()) + "\\camera-state.txt", handles) &&
        WriteWhole(std::string(GetUserDataDir()) + "\\paste-state.txt", pastes) &&
        WriteWhole(std::string(GetUserDataDir()) + "\\drawing-state.txt", text))
        last = text + handles + pastes;
}

void WriteStrip()
{
    const bool camera = ZrHasArgument("camera");
    if (!ZrHasArgument("arrange") && !camera) return;
    if (ZrHasArgument("report") && !camera) PutQuitCallback(&WriteSelectionReport);
    if (ZrHasArgument("report") && camera) PutUpdateCallback(&WriteDrawingState);
    TestUpdateStep();
    std::string path = std::string(GetUserDataDir()) + "\\strip.txt";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return;
    for (const char* name :
         {"InfoMultiSelectRectButton", "InfoMultiSelectPlus1Button", "InfoGroupButton",
          "InfoUnGroupButton", "InfoDirectFastPhotoButton", "InfoDirectPhotoButton"}) {
        HWND button = reinterpret_cast<HWND>(ZrGetWidget("ZR", "Main", name));
        RECT r {};
        if (!button || !IsWindowVisible(button) || !GetWindowRect(button, &r)) continue;
        std::fprintf(out, "%s %ld %ld\n", name, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    std::fclose(out);
}

// zrplan writeboxes PATH: the multi-selection tests' drawing, written and the program ended.
void WriteBoxesAndQuit()
{
    const char* path = nullptr;
    for (int i = 1; i + 1 < ZrCountArguments(); i++)
        if (std::strcmp(ZrGetArgument(i), "writeboxes") == 0) path = ZrGetArgument(i + 1);
    if (!path) return;
    DefineAllLazyClasses();
    SnapperClass* box = GetTestBoxClass("TestBox");
    View* view = GetCurView();
    CanvasWindow* w = GetCurWindow();
    if (!box || !view || !w) QuitProgram(1);
    // Right of the toolbox, in the drawing's middle rows: three boxes side by side, each lower
    // than the one before, and a fourth joined to the second's right side.
    const double x0 = ScreenToModel(view, MakePoint(GetWindowWidth(w) * 0.35, 0)).x;
    const double y0 = ScreenToModel(view, MakePoint(0, GetWindowHeight(w) * 0.35)).y;
    const PointValue at[] = {
        {x0, y0}, {x0 + 1.5, y0 + 0.5}, {x0 + 1.5 + 0.6, y0 + 0.5}, {x0 + 4, y0 + 1.8}};
    Snapper* boxes[4] = {};
    for (int i = 0; i < 4; i++) {
        boxes[i] = NewSnapper(box, 4);
        InsertAndShow(view, boxes[i], at[i], 0);
        PutProp(boxes[i], &zcp::dropped, 1);
    }
    Snap* right = FindSnap(boxes[1], &zn::right);
    Snap* left = FindSnap(boxes[2], &zn::left);
    ConnectSnap(boxes[1], boxes[2], right, GetAttachZGroup(FindAttach(boxes[2], &zn::left)));
    ConnectSnap(boxes[2], boxes[1], left, GetAttachZGroup(FindAttach(boxes[1], &zn::right)));
    SetStateOfSnapsAt(right, 5);
    SetStateOfSnapsAt(left, 5);
    TestUpdateStep();
    QuitProgram(SaveDrawingFile(path, 1) ? 0 : 1);
}

void WriteSeriesReport()
{
    std::string path = std::string(GetUserDataDir()) + "\\series.txt";
    if (FILE* out = std::fopen(path.c_str(), "w")) {
        std::fputs(DescribeTestSeries(GetCurView()).c_str(), out);
        std::fclose(out);
    }
}

// After a command the report is written again when the series' objects changed, for a test to
// wait on.
void UpdateSeriesReport()
{
    static std::string last;
    const std::string text = DescribeTestSeries(GetCurView());
    if (text == last) return;
    last = text;
    WriteSeriesReport();
}

void ShowSeries()
{
    if (!ZrHasArgument("series")) return;
    if (ZrHasArgument("report")) PutQuitCallback(&WriteSeriesReport);
    if (ZrHasArgument("report")) PutUpdateCallback(&UpdateSeriesReport);
    SelectToolboxPkg(kTestSeriesName);
    ShowPkgToolbox(kTestSeriesName);
    TestUpdateStep();
    View* page = GetCurToolboxView();
    std::string path = std::string(GetUserDataDir()) + "\\series-entries.txt";
    if (FILE* out = page ? std::fopen(path.c_str(), "w") : nullptr) {
        for (const char* className :
             {"TestSection", "TestVerticalAcc", "TestShelf25D", "TestWheel"}) {
            Snapper* entry = GetToolboxSelectObj(kTestSeriesName, className);
            if (!entry) continue;
            const RectValue box = GetObjBoundBox(entry);
            const PointValue at =
                ModelToScreen(page, MakePoint(box.x + box.width / 2, box.y + box.height / 2));
            std::fprintf(out, "%s %d %d\n", className, static_cast<int>(at.x),
                         static_cast<int>(at.y));
        }
        std::fclose(out);
    }
    // A drawing named on the command line keeps its own row.
    View* view = GetCurView();
    CanvasWindow* w = GetCurWindow();
    if (!view || !w || ZrHasArgument("open")) return;
    const PointValue a =
        ScreenToModel(view, MakePoint(GetWindowWidth(w) * 0.45, GetWindowHeight(w) * 0.25));
    PlaceTestSection(view, 0.4, 0.4, a, 0);
    Snapper* middle = PlaceTestSection(view, 0.6, 0.5, MakePoint(a.x + 0.4, a.y), 0);
    PlaceTestSection(view, 0.8, 0.4, MakePoint(a.x + 1.0, a.y), 0);
    // Facing the first with its left end, made after it.
    PlaceTestSection(view, 0.6, 0.4, a, 3.141592653589793);
    Snapper* stacked = PlaceTestSection(view, 0.6, 0.4, MakePoint(a.x + 3, a.y), 0);
    EnumSym ref = nullptr;
    FindEnumSymbol("ZR:property(ref)", &ref);
    if (middle && stacked && ref) {
        StackTestSection(stacked, middle, 0.1);
        HangTestAccessory(view, reinterpret_cast<Snapper*>(GetPropOrNil(middle, ref)), 0.6);
    }
    TestUpdateStep();
    // Where the last section takes a wheel, in the drawing canvas's pixels.
    if (Snapper* last = FindTestSection(view, 0.8)) {
        const PointValue at = ModelToScreen(view, TransformObjPos(last, MakePoint(0.4, 0)));
        path = std::string(GetUserDataDir()) + "\\series-places.txt";
        if (FILE* out = std::fopen(path.c_str(), "w")) {
            std::fprintf(out, "wheel %d %d\n", static_cast<int>(at.x), static_cast<int>(at.y));
            std::fclose(out);
        }
    }
}

// The vectors of a graph and of the collections inside it, walked without recursion.
int32_t CountGraphVectors(const Graph* graph)
{
    int32_t n = 0;
    std::vector<const Graph*> pending {graph};
    while (!pending.empty()) {
        const Graph* g = pending.back();
        pending.pop_back();
        for (; g; g = g->next) {
            if (g->kind == kGVector) n++;
            if (g->kind == kGCollection)
                pending.push_back(static_cast<const GCollection*>(g)->first);
        }
    }
    return n;
}

// pictures.txt: what the picture tests read back while the program runs.
std::string PicturesText()
{
    View* view = GetCurView();
    if (!view) return "";
    auto real = [](Snapper* obj, const char* name) {
        EnumSym symbol = nullptr;
        return FindEnumSymbol(name, &symbol) ? GetRealPropOrZero(obj, symbol) : 0.0;
    };
    EnumSym scanned = nullptr;
    FindEnumSymbol("StdCommon:property(Scanned)", &scanned);
    PixWindowRec* px = GetViewPixWin(view);
    const PointValue origin = GetViewOrigin(view);
    char line[600];
    std::snprintf(line, sizeof line, "view %.6f %d %.6f %.6f %.6f\n", GetViewScale(view),
                  px ? PixWindowLogPixelsX(px) : 0, GetViewZoom(view), origin.x, origin.y);
    std::string text = line;
    for (ViewEntry* e = view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj || !obj->klass || !IsFullyAlive(obj)) continue;
        const char* name = ObjClass(obj)->name;
        const bool snapshot = IsSnapShot(obj);
        const bool model = IsImport3D(obj) != 0;
        if (!IsPictureKindObj(obj) && !snapshot && !model &&
            std::strcmp(name, "OstravendLogo") != 0 && std::strcmp(name, "TestBlackBox") != 0)
            continue;
        const StdBitmap* record = GetStdBitmap(obj);
        const SnapShotInfo* info = snapshot ? GetSnapShotInfo(obj) : nullptr;
        const std::string modelFile = model ? GetImport3DFileName(obj) : "";
        const char* file = record && record->fileName ? record->fileName
                           : info                     ? static_cast<const char*>(info->path)
                           : !modelFile.empty()       ? modelFile.c_str()
                                                      : "-";
        std::snprintf(line, sizeof line, "%s %.6f %.6f %.6f %.6f %d %d %s\n", name, obj->p.x,
                      obj->p.y, real(obj, "ZR:property(width)"), real(obj, "ZR:property(depth)"),
                      GetObjLayer2(obj), scanned && GetPropOrNil(obj, scanned) ? 1 : 0, file);
        text += line;
        // A model's plan: the lines of its outline (a cross is two).
        if (model) text += "outline " + std::to_string(CountGraphVectors(GetObjGraph(obj))) + "\n";
    }
    // What the drawing holds besides: its objects and whether a camera is the active one.
    int32_t objects = 0;
    for (ViewEntry* e = view->objects ? view->objects->next : nullptr; e; e = e->next)
        if (e->link && e->link->obj && IsFullyAlive(e->link->obj)) objects++;
    std::snprintf(line, sizeof line, "scene %d %d\n", objects, GetActiveCamera() ? 1 : 0);
    text += line;
    return text;
}

void WritePicturesReport()
{
    static std::string written;
    const std::string text = PicturesText();
    if (text == written) return;
    if (WriteWhole(std::string(GetUserDataDir()) + "\\pictures.txt", text)) written = text;
}

// A black box for the snapshots to take, in the middle of the view.
void PlaceBlackBox()
{
    if (!ZrHasArgument("blackbox")) return;
    View* view = GetCurView();
    if (!view) return;
    SnapperClass* klass = NewSnapperClass("TestPkg", "TestBlackBox", nullptr, nullptr, nullptr);
    Graph* graph = NewGraph();
    SetGraphFillColor(AddGRect(graph, 0, 0, 0.8, 0.5, nullptr), MakeRgb(0, 0, 0));
    PutClassGraphs(klass, graph, CopyGraph(graph));
    Snapper* box = NewSnapper(klass, 4);
    const RectValue shown = GetViewModelRect(view);
    InsertInView(view, box, MakePoint(shown.x + shown.width / 2, shown.y + shown.height / 2), 0);
    PutInGrid(box);
    RedrawSnapper(box, 0);
    TestUpdateStep();
}

void ReportPictures()
{
    if (!ZrHasArgument("pictures")) return;
    PlaceBlackBox();
    PutUpdateCallback(&WritePicturesReport);
    WritePicturesReport();
}

void Start()
{
    WriteBoxesAndQuit();
    if (ZrHasArgument("report")) PutQuitCallback(&WriteReport);
    if (ZrHasArgument("report")) PutQuitCallback(&WriteStdReport);
    if (ZrHasArgument("report")) PutQuitCallback(&WriteRoomReport);
    if (ZrHasArgument("report")) PutQuitCallback(&WriteCustom25DReport);
    if (ZrHasArgument("report")) PutQuitCallback(&WriteArticleReport);
    if (ZrHasArgument("report")) PutQuitCallback(&WriteWallReport);
    if (ZrHasArgument("report")) PutUpdateCallback(&RecordStatusText);
    if (ZrHasArgument("report") && ZrHasArgument("label")) PutQuitCallback(&WriteLabelReport);
    if (ZrHasArgument("report") && ZrHasArgument("levels")) {
        PutQuitCallback(&WriteLevelReport);
        PutUpdateCallback(&WriteLevelReport);
    }
    if (ZrHasArgument("report") && ZrHasArgument("gamma")) {
        WriteGammaReport();
        PutQuitCallback(&WriteGammaReport);
    }
    PlaceBoxes();
    PlaceText();
    PlaceProducts();
    if (ZrHasArgument("roundtable")) DravikOpenRoundTable();
    WriteStdEntries();
    ShowWallPage();
    ShowDrawPage();
    WriteStrip();
    ShowSeries();
    ShowQ5Page();
    ReportPictures();
    RunBenchAndQuit();
}

}  // namespace

// The command line's words, before the program has split it.
bool HasRawArgument(const char* word)
{
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    bool found = false;
    for (int i = 1; args && i < count && !found; ++i) {
        char text[64] = "";
        WideCharToMultiByte(CP_ACP, 0, args[i], -1, text, sizeof text, nullptr, nullptr);
        found = std::strcmp(text, word) == 0;
    }
    LocalFree(args);
    return found;
}

[[maybe_unused]] static const bool gTestPkgLinked = [] {
    if (HasRawArgument("level20")) SetTestUserLevel(20);
    AddLinkedPkgCreator(&InitTestPkg);
    AddLinkedPkgCreator(&InitTestSeriesPkg);
    AddLinkedPkgCreator(&InitTestSeries);
    AddLinkedPkgCreator(&InitTestQ5Page);
    // After the linked packages, of which the product names itself the main package.
    if (HasRawArgument("stdmain")) AddLinkedPkgCreator([] { PutMainPkgName(nullptr); });
    ZrSetStartupCallback(&Start);
    SetMainWindowLevelCheck(&WithColourEntries);
    return true;
}();
