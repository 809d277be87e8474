// The gable plastics' article list (a benchmark, not a test): 300 panels on 30 sections of the
// series in 10 rooms in the current drawing's view (hidden windows), the shipped catalogue open.
// Measured: the article list built from the drawing with every object asked for its items again
// (the panels' pack counts taken once for the build), the same with the kept items of the last
// build, and the sections' article lines gathered outside a list build, where every panel counts
// its room anew (the price recalculation).
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/listbuild.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/registry.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/class/classinit.h"
#include "kernel/core/connect.h"
#include "kernel/core/itemkeep.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "std/common/classkit.h"
#include "tests/bench/bench.h"
#include "tests/bench/q5bench.h"
#include "tests/support/product_classes.h"

namespace {

// The product, 10 * 3 * 10 = 300 panels, is the size the ladder starts from, and the ladder turns
// a panel count back into rooms by dividing by the 30 panels of one room.
constexpr int kRooms = 10, kSectionsPerRoom = 3, kPanelsPerSection = 10;

}  // namespace

int main()
{
    const std::filesystem::path temp = bench::SetUpSeriesProgram();
    bench::OpenShippedCopies(
        ZR_SHIPPED_HOME, temp / "bench_q5media",
        {"dravik/res/main/article.db", "dravik/res/main/main.db", "dravik/res/q5/q5.db"});
    bench::LinkSeriesClasses();
    auto* shelf = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf"));
    auto* elevClass = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf_25D_38"));
    auto* panelClass = static_cast<SnapperClass*>(GetClass("DravikQ5", "GablePlast"));
    // Checked before any object is made, because the rest uses the three classes without a test:
    // NewSnapper takes them and ClassSlots reads the method table of shelf.
    if (!shelf || !elevClass || !panelClass) {
        std::printf("bench: a class is missing\n");
        return 1;
    }
    // Has to come before the first addRooms, which ends by flushing this queue.
    DravikInitRefLayer2Queue();
    // The current drawing on hidden windows: the list takes the drawing window's view.
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 560, 320, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return CreateWindowExA(0, "STATIC", "", WS_CHILD, x, 0, w, 300, top, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    };
    ZrPutWidget("ZR", "Main", "DrawCanvas", reinterpret_cast<ZrWidget>(child(130, 400)));
    ZrPutWidget("ZR", "Main", "ToolboxControl", reinterpret_cast<ZrWidget>(child(0, 120)));
    CreateCurDrawing(1.0);
    View* view = GetCurView();
    // addRooms inserts into this view with no check of its own.
    if (!view) {
        std::printf("bench: no drawing view\n");
        return 1;
    }
    std::vector<Snapper*> sections;
    int panels = 0, rooms = 0;
    // Rooms up to count; the ladder adds more.
    auto addRooms = [&](int count) {
        // count is a total, not an increment: with 10 rooms standing, addRooms(20) makes rooms 10
        // to 19 and leaves the earlier ones alone.
        for (int r = rooms; r < count; ++r) {
            // The room is never inserted in the view nor put in sections; it serves as the one
            // object that the zp::Room of its three plan sections shares.
            Snapper* room = NewSnapper(shelf, 2);
            SetObjPos(room, 100 + r, 100);
            for (int s = 0; s < kSectionsPerRoom; ++s) {
                // Sections stand in one row across the rooms, numbered r * 3 + s: room 1, section
                // 2 is number 5, at x = 4.5. The step of 0.9 against a width of 0.85 leaves 0.05
                // between neighbours.
                const double x = (r * kSectionsPerRoom + s) * 0.9, y = 0;
                Snapper* plan = NewSnapper(shelf, 2);
                SetObjPos(plan, x, y);
                PutRealProp(plan, &zcs::width, 0.85);
                PutRealProp(plan, &zcs::depth, 0.383);
                PutRealProp(plan, &DravikProp::LeftHeight, 1.172);
                PutRealProp(plan, &DravikProp::RightHeight, 1.172);
                PutProp(plan, &DravikProp::CommonGableL, 1);
                PutProp(plan, &DravikProp::CommonGableR, 1);
                PutObjProp(plan, &zp::Room, room);
                DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
                Snapper* elev = NewSnapper(elevClass, 4);
                SetObjPos(elev, x, y + 2.8);
                // The elevation carries no room itself; it leads to one through its plan section,
                // whose zp::Room was set above.
                PutObjProp(elev, &zp::ref0, plan);
                NewRef("DravikQ5", "Shelves", plan, elev, 0x10);
                InsertInView(view, plan, plan->p, 0);
                InsertInView(view, elev, elev->p, 0);
                for (int i = 0; i < kPanelsPerSection; ++i) {
                    Snapper* panel = NewSnapper(panelClass, 4);
                    // The ten panels of a section step down by 0.1, from 2.0 above the plan's y to
                    // 1.1, so no two share a position.
                    SetObjPos(panel, x, y + 2.0 - 0.1 * i);
                    InsertInView(view, panel, panel->p, 0);
                    PutProp(panel, &zcp::dropped, 1);
                    // The panel hangs on the elevation, not on the plan, and gets no room property
                    // here. What ties it to its room is the chain from this connection over the
                    // elevation's ref0 to the plan's zp::Room.
                    ConnectSnap(panel, elev, FindSnap(panel, &zn::left), &DravikZgroup::vertical);
                    ++panels;
                }
                // Only plan sections are kept; the price recalculation below starts from them.
                sections.push_back(plan);
            }
        }
        rooms = count;
        // Deals with what the new sections queued now, so that this work does not fall into a
        // timed lap.
        DravikFlushRefLayer2Queue();
    };
    addRooms(kRooms);
    PkgObject* pkg = GetPkg("DravikMain");
    PutProp(pkg, &DravikProp::sortMode, 1);
    PutProp(pkg, &DravikProp::calcRange, 1);
    // An untimed first build, so that the laps of warm already find kept items. Between those laps
    // the rows are reset but ForgetKeptItems is not called, which is what sets them apart from the
    // ladder's laps.
    DravikBuildListRows(pkg);
    const double warm = bench::Median(
        7, [&](int) { DravikBuildListRows(pkg); }, [&](int) { DravikBuildListRows(nullptr); });
    double packs = 0;
    int lines = 0;
    const double ms = bench::Median(7, [&](int) {
        ItemList* list = NewItemList(64);
        // Calls the class's own parts method directly, with no list build around it. The slot
        // holds a generic method pointer, so the cast must match the method's real signature;
        // taking it from shelf fits each section because addRooms makes the plans from that class.
        for (Snapper* s : sections)
            reinterpret_cast<void (*)(Snapper*, ItemList*)>(ClassSlots(shelf)[kStdGetParts])(s,
                                                                                             list);
        lines = list->items ? list->items->count : 0;
        // Reset in each lap, so the figure printed is that of the last lap, and 0 if the article
        // is not found. The amount is assigned rather than summed, which relies on the list
        // holding the article as one entry.
        packs = 0;
        const HashTable* items = list->items;
        // mask is the highest bucket index, hence <=: a mask of 63 means buckets 0 to 63. A list
        // without a table skips the loop and counts 0 lines.
        for (int b = 0; items && b <= items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next) {
                auto* item = reinterpret_cast<Item*>(e->value);
                // Items without an article number are passed over here, since a std::string cannot
                // be built from a null pointer.
                if (const auto* article = reinterpret_cast<const char*>(
                        GetPropOrNil(item, &DravikProp::itemArticleNumber)))
                    if (std::string(article) == "436.175.63") packs = DravikItemAmount(item);
            }
        // lines and packs were copied out as plain numbers, so nothing read later depends on the
        // list.
        DeleteItemList(list);
    });
    // 30 panels a room: 3 packs each, 30 in all.
    std::printf("(%d panels, %d distinct article lines, %.0f packs of gable plastic)\n", panels,
                lines, packs);
    // The list built from nothing kept, in 10, 20 and 40 rooms (the ones more made untimed).
    DravikBuildListRows(nullptr);
    // The builds above left kept items behind; without this the ladder's first lap would reuse
    // them and come out too fast.
    ForgetKeptItems();
    bench::LadderByRungPutBack(
        "article list with 300 gable plastics in 10 rooms",
        kRooms * kSectionsPerRoom * kPanelsPerSection, 7, 20,
        [&](int) { DravikBuildListRows(pkg); },
        [&](int) {
            DravikBuildListRows(nullptr);
            // Resetting the rows alone would leave the kept items, and the laps would measure the
            // warm case again.
            ForgetKeptItems();
        },
        [&](int n) { addRooms(n / (kSectionsPerRoom * kPanelsPerSection)); }, 1.3, 66);
    // Both figures were taken before the ladder added rooms, so they stand for 10 rooms although
    // they are printed after the larger rungs.
    std::printf("  with the kept items of the last build %.1f ms; the price recalculation outside"
                " a build %.1f ms\n",
                warm, ms);
    return 0;
}
