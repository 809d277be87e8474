// The series' door cabinets (a benchmark, not a test): a run of 20 plan sections with their 2.5D
// sections in a drawing window, the shipped catalogue open, the series' classes linked; each
// elevation carries three cabinets (a glass two-door, a two-door and a one-door glass cabinet)
// hung on its left upright and dropped, so that their shelves are inserted: 200 cabinets and
// shelves or more. Measured: the full redraw of the run in sight, a door of a cabinet in the
// middle opened or shut from its menu with its cabinet drawn again, and the article list of every
// cabinet and shelf built into one item list. Then a drawing of 100 sections with 300 chests and
// V-front cabinets read again (and how often each section is drawn again as it reads), and a bed
// cabinet's bed folded out or in from its menu with its section drawn again.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/cabinets/bedcabinet.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/cabinets/shelf.h"
#include "dravik/q5/choices.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/layer.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/item/item.h"
#include "std/common/classkit.h"
#include "tests/bench/bench.h"
#include "tests/bench/q5bench.h"

namespace {

constexpr int kSections = 20;
constexpr double kWidth = 0.85, kGables = 1.904;

SnapperClass* Class(const char* name)
{
    return static_cast<SnapperClass*>(GetClass("DravikQ5", name));
}

template <class Fn> Fn Slot(const Snapper* obj, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
}

struct Bay {
    Snapper* plan;
    Snapper* elev;
};

Bay Section(View* view, double x)
{
    Snapper* plan = NewSnapper(Class("Q5Shelf"), 2);
    SetObjPos(plan, x, 0);
    PutRealProp(plan, &zcs::width, kWidth);
    PutRealProp(plan, &zcs::depth, 0.383);
    PutRealProp(plan, &DravikProp::LeftHeight, kGables);
    PutRealProp(plan, &DravikProp::RightHeight, kGables);
    DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
    Snapper* elev = NewSnapper(Class("Q5Shelf_25D_38"), 4);
    SetObjPos(elev, x, 2.8);
    PutRealProp(elev, &zcs::width, kWidth);
    PutRealProp(elev, &zcs::depth, 0.383);
    PutObjProp(elev, &zp::ref0, plan);
    NewRef("DravikQ5", "Shelves", plan, elev, 0x10);
    InsertAndShow(view, plan, plan->p, 0);
    InsertAndShow(view, elev, elev->p, 0);
    return {plan, elev};
}

void Join(const Bay& a, const Bay& b)
{
    ConnectSnap(b.plan, a.plan, FindSnap(b.plan, &zn::left), &DravikZgroup::LR2D);
    FindSnap(a.plan, &zn::right)->saveGroup = &DravikZgroup::LR2D;
    ConnectSnap(a.plan, b.plan, FindSnap(a.plan, &zn::right), &DravikZgroup::LR2D);
    ConnectSnap(a.elev, b.elev, FindSnap(a.elev, &zn::right), &zg::dflt);
    FindSnap(b.elev, &zn::left)->saveGroup = &zg::dflt;
}

// A cabinet of the class, its colours from its (absent) toolbox, hung by its left snap on the
// section's left upright that far below the upright's top, and dropped for the first time.
Snapper* Hang(View* view, const char* name, const Bay& bay, double below)
{
    Snapper* cab = NewSnapper(Class(name), 4);
    if (!cab) return nullptr;
    if (auto init = Slot<void (*)(Snapper*)>(cab, kSlotInitFromToolbox)) init(cab);
    ReshapeObj(cab);
    const LineValue line = GetAttachLineGlobal(FindAttach(bay.elev, &DravikZname::LeftVert));
    const PointValue top = line.p1.y < line.p2.y ? line.p1 : line.p2;
    const PointValue snap = GetSnapPos(cab, &zn::left);
    const PointValue at = MakePoint(top.x - snap.x, top.y + below - snap.y);
    InsertAndShow(view, cab, at, 0);
    ConnectSnap(cab, bay.elev, FindSnap(cab, &zn::left), &DravikZgroup::vertical);
    Slot<void (*)(Snapper*, PointValue)>(cab, kStdDrop)(cab, cab->p);
    PutProp(cab, &zcp::dropped, 1);
    return cab;
}

// How often the sections' elevations were reshaped.
int gSectionReshapes = 0;
SnapperMethod gElevReshape = nullptr;
void CountedReshape(Snapper* obj)
{
    ++gSectionReshapes;
    reinterpret_cast<void (*)(Snapper*)>(gElevReshape)(obj);
}

void NewDrawing()
{
    DravikFlushRefLayer2Queue();
    DrawingSlots().newDrawing();
    FlushDeadpool();
}

// 100 sections, each with two chests and a V-front cabinet, saved and read again; then a bed
// cabinet in a section 0.021 wider on wheels, its bed folded from its menu.
void MeasureChests(View* view, const std::filesystem::path& folder)
{
    // Saved untimed before each rung: 100, 200 and 400 sections.
    const std::string path = (folder / "chests.zr").string();
    bool saved = true;
    auto save = [&](int sections) {
        NewDrawing();
        for (int i = 0; i < sections; ++i) {
            Bay b = Section(view, i * (kWidth + 0.2));
            PutRealProp(b.plan, &zcs::width, 0.65);
            PutRealProp(b.elev, &zcs::width, 0.65);
            ReshapeObj(b.plan);
            ReshapeObj(b.elev);
            PutProp(b.plan, &zcp::dropped, 1);
            PutProp(b.elev, &zcp::dropped, 1);
            Hang(view, "VCabinet", b, 0.05);
            Hang(view, "ChestExtW65BirchDrawers", b, 1.05);
            Hang(view, "ChestExtW65BirchDrawers", b, 1.45);
        }
        DravikFlushRefLayer2Queue();
        FlushUpdates();
        saved = saved && SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr);
        NewDrawing();
    };
    SnapperMethod* slots = ClassSlots(Class("Q5Shelf_25D_38"));
    gElevReshape = slots[kStdReshape];
    int32_t loaded = kLoadOk;
    int reshapes = 0;
    bool whole = true;
    int told = 0;
    bench::LadderByRungPutBack(
        "reading 100 sections with 300 chests and V-front cabinets", 100, 5, 150,
        [&](int) {
            gSectionReshapes = 0;
            loaded = LoadDrawingFile(path.c_str(), 0);
            DravikFlushRefLayer2Queue();
            FlushUpdates();
            reshapes = gSectionReshapes;
        },
        [&](int n) {
            whole = whole && loaded == kLoadOk;
            if (n == 100 && !told++)
                std::printf("(read %s; %.2f refreshes per section)\n",
                            loaded == kLoadOk ? "whole" : "NOT whole", double(reshapes) / n);
            NewDrawing();
        },
        [&](int n) {
            slots[kStdReshape] = gElevReshape;
            save(n);
            slots[kStdReshape] = reinterpret_cast<SnapperMethod>(&CountedReshape);
        },
        1.3, 66);
    slots[kStdReshape] = gElevReshape;
    std::filesystem::remove(path);
    if (!saved || !whole) {
        std::printf("bench: the chests were not %s\n", saved ? "read whole" : "saved");
        return;
    }

    NewDrawing();
    Bay b = Section(view, 0);
    PutRealProp(b.plan, &zcs::width, 1.04);
    PutRealProp(b.elev, &zcs::width, 1.04);
    PutProp(b.plan, &DravikProp::WheelType, 1);
    ReshapeObj(b.plan);
    ReshapeObj(b.elev);
    Snapper* bed = Hang(view, "BedCabinet", b, 0.3);
    if (!bed) {
        std::printf("bench: no bed cabinet\n");
        return;
    }
    FlushUpdates();
    SetSelectObj(bed, nullptr);
    const double fold = bench::Median(41, [&](int) {
        DravikQ5ToggleBed();
        FlushUpdates();
        FlushRedraw(view);
        GdiFlush();
    });
    ClearSelectObj(GetCurWindow());
    bench::Report("a bed folded out or in from its menu, its section drawn again", fold, 5, 66);
}

}  // namespace

int main()
{
    const std::filesystem::path temp = bench::SetUpSeriesProgram(true);
    bench::OpenShippedCopies(
        ZR_SHIPPED_HOME, temp / "bench_q5cab",
        {"dravik/res/main/main.db", "dravik/res/main/article.db", "dravik/res/q5/q5.db"});
    bench::LinkSeriesClasses();
    const char* const kinds[] = {"MetalCabinetGDDoorH75", "MetalCabinetDDoorH57",
                                 "MetalCabinetGSDoorH37"};
    for (const char* name : kinds)
        if (!Class(name)) {
            std::printf("bench: no class %s\n", name);
            return 1;
        }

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
    View* view = GetCurView();
    DravikInitRefLayer2Queue();

    std::vector<Bay> run;
    for (int i = 0; i < kSections; ++i) {
        run.push_back(Section(view, i * kWidth));
        if (i > 0) Join(run[i - 1], run[i]);
    }
    for (const Bay& b : run) {
        ReshapeObj(b.plan);
        ReshapeObj(b.elev);
        PutProp(b.plan, &zcp::dropped, 1);
        PutProp(b.elev, &zcp::dropped, 1);
    }
    std::vector<Snapper*> cabinets, parts;
    for (const Bay& b : run) {
        const double below[] = {0.05, 0.85, 1.45};
        for (int k = 0; k < 3; ++k)
            if (Snapper* cab = Hang(view, kinds[k], b, below[k])) cabinets.push_back(cab);
    }
    DravikFlushRefLayer2Queue();
    for (Snapper* cab : cabinets) {
        parts.push_back(cab);
        for (Connect* c = GetObjConnects(cab); c; c = c->next)
            if (Snapper* o = GetConnectObj(c))
                if (DravikIsCabShelf(o) && GetSnapNameConnect(o, &zn::center) == cab)
                    parts.push_back(o);
    }
    std::printf("(%zu cabinets, %zu cabinets and shelves in all)\n", cabinets.size(), parts.size());

    // All 20 sections in sight.
    SetViewZoom(view, 800 / (kSections * kWidth + 1.0));
    SetViewOrigin(view, -0.5, -0.5);
    FlushUpdates();
    const double redraw = bench::Median(9, [&](int) {
        QueueRedraw(view, GetViewModelRect(view), 0);
        FlushRedraw(view);
        GdiFlush();
    });

    // The middle section's glass cabinet, selected, its door opened and shut from its menu.
    Snapper* middle = cabinets[cabinets.size() / 2 - 1];
    SetSelectObj(middle, nullptr);
    const double toggle = bench::Median(41, [&](int) {
        DravikQ5ToggleOpenL();
        FlushUpdates();
        FlushRedraw(view);
        GdiFlush();
    });
    ClearSelectObj(GetCurWindow());

    size_t lines = 0;
    const double list = bench::Median(21, [&](int) {
        ItemList* items = NewItemList(64);
        for (Snapper* obj : parts) {
            Snapper* owner = DravikGetRef0(GetSnapNameConnect(
                DravikIsCabShelf(obj) ? GetSnapNameConnect(obj, &zn::center) : obj, &zn::left));
            if (auto refParts =
                    Slot<void (*)(Snapper*, Snapper*, ItemList*)>(obj, kSlotGetRefParts))
                refParts(obj, owner, items);
        }
        lines = static_cast<size_t>(items->items ? items->items->count : 0);
        DeleteItemList(items);
    });
    std::printf("(%zu article lines)\n", lines);

    bench::Report("a full redraw of 20 sections with their cabinets and shelves", redraw, 60, 66);
    bench::Report("a cabinet's door opened or shut from its menu, drawn again", toggle, 2, 66);
    bench::Report("the article list of the cabinets and their shelves", list, 20, 66);
    MeasureChests(view, temp);
    DeleteCurDrawing();
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    return 0;
}
