// The series' wire shelf while dragged (a benchmark, not a test): a run of 20 plan sections with
// their 2.5D sections, joined end to end, the shipped catalogue open, the series' classes linked.
// Measured: one drag step of a wire shelf over a section of the run, as the kernel's drag step
// runs it (the shelf's doSnap, its second pass through its animate, the place checks, the width
// and depth taken from the bay, and the snap to the upright line), stepping along the 20 sections.
// The kernel's snap search that finds the candidate line is not measured here.
// Then the top decorations over the plan of that run, in a view with its grid: one drag step of a
// strip onto a section's free top corner, its own nested step there and the collision test
// against the strips standing on the run; and onto a taken corner, which collides and snaps
// back. Then the article list of 1,000 accessories of this part (brackets, fittings, strips with
// and without lamps, spot lamps and wire supports) built into one item list. Then a terminal
// shelf dragged along the run, its fine step of 1 cm going with it from section to section, and
// the article list of 2,000 shelves of the other kinds and the parts on wire shelves, their
// fittings and expanding parts with them. Last a crowded run of 30 sections whose gable lines
// carry 300 gable shelves, CD shelves, towel rails and baskets, each with its hoop: one drag step
// of a gable shelf onto a line of it (its doSnap: the depth test, the side from the pointer, the
// free place among the line's items and the snap), and the run saved without its hoops as a
// drawing of data version 340 and read again, which puts in a hoop under every accessory; a
// binder box's drag step on those lines (its side filter and second-line search), and a computer
// shelf's drawer toggled with ten dividers on its board. Last a drawer's drag step over a run of
// 20 sections carrying 200 drawers, and a drawer pulled out and pushed in with its filing frame;
// a basket shelf's drag step over a Sindor run of 10 sections, and one pulled out and pushed in
// with 10 objects standing on it. Last an extra sliding door's drag step onto a rail set of a
// run of 10 sections that all carry rail sets, with the checks of every section of the run.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/drawdata.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/extraslidingdoor.h"
#include "dravik/q5/acc/freefloatshelf.h"
#include "dravik/q5/acc/slidingacc25d.h"
#include "dravik/q5/acc/slidingdoor25d.h"
#include "dravik/q5/acc/topdeco.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/common.h"
#include "dravik/q5/registry.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/grid.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classkit.h"
#include "tests/bench/bench.h"
#include "tests/bench/q5bench.h"
#include "tests/support/product_classes.h"

namespace {

SnapperClass* gShelf = nullptr;
SnapperClass* gElev = nullptr;
SnapAngle gPlacement {};
int gRefused = 0;

Snapper* Section(double x, double y)
{
    Snapper* plan = NewSnapper(gShelf, 2);
    SetObjPos(plan, x, y);
    PutRealProp(plan, &zcs::width, 1.04);
    PutRealProp(plan, &zcs::depth, 0.383);
    PutRealProp(plan, &DravikProp::LeftHeight, 1.172);
    PutRealProp(plan, &DravikProp::RightHeight, 1.172);
    DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
    Snapper* elev = NewSnapper(gElev, 4);
    SetObjPos(elev, x, y + 2.8);
    PutRealProp(elev, &zcs::width, 1.04);
    PutRealProp(elev, &zcs::depth, 0.383);
    PutObjProp(elev, &zp::ref0, plan);
    NewRef("DravikQ5", "Shelves", plan, elev, 0x10);
    return plan;
}

// The second shaped section moved so that its left end meets the first's right end, in the plan
// and in the elevation, as a section let go beside another lies: the two share the gable there
// and a shelf hung in the second spans its width.
void Meet(Snapper* a, Snapper* b)
{
    auto meet = [](Snapper* first, Snapper* second) {
        const PointValue r = GetSnapGlobalPos(first, &zn::right);
        const PointValue l = GetSnapGlobalPos(second, &zn::left);
        SetObjPos(second, second->p.x + r.x - l.x, second->p.y + r.y - l.y);
    };
    meet(a, b);
    meet(reinterpret_cast<Snapper*>(GetPropOrNil(a, &zp::ref)),
         reinterpret_cast<Snapper*>(GetPropOrNil(b, &zp::ref)));
}

void Join(Snapper* a, Snapper* b)
{
    ConnectSnap(b, a, FindSnap(b, &zn::left), &DravikZgroup::LR2D);
    FindSnap(a, &zn::right)->saveGroup = &DravikZgroup::LR2D;
    ConnectSnap(a, b, FindSnap(a, &zn::right), &DravikZgroup::LR2D);
    Snapper* ea = reinterpret_cast<Snapper*>(GetPropOrNil(a, &zp::ref));
    Snapper* eb = reinterpret_cast<Snapper*>(GetPropOrNil(b, &zp::ref));
    ConnectSnap(ea, eb, FindSnap(ea, &zn::right), &zg::dflt);
    FindSnap(eb, &zn::left)->saveGroup = &zg::dflt;
}

// The kernel's drag step as the shelf sees it: its animate asks its doSnap again at the point.
int gSnapped = 0;
void Animate(Snapper* obj, PointValue p)
{
    gSnapped += reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
                    ClassSlots(ObjClass(obj))[kStdDoSnap])(obj, p, &gPlacement)
                    ? 1
                    : 0;
}
void DontSnap(Snapper*, PointValue) { ++gRefused; }

// A strip's own drag step after it moved onto the place meets that place again.
const SnapAngle* gStripCandidate = nullptr;
int gStripSteps = 0;
void StripAnimate(Snapper* obj, PointValue p)
{
    ++gStripSteps;
    if (gStripCandidate)
        reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            ClassSlots(ObjClass(obj))[kStdDoSnap])(obj, p, gStripCandidate);
}

SnapperClass* Of(const char* name)
{
    return static_cast<SnapperClass*>(GetClass("DravikQ5", name));
}

void Hang(Snapper* obj, EnumSym snapName, Snapper* owner, EnumSym attachName)
{
    Snap* snap = FindSnap(obj, snapName);
    Attach* a = FindAttach(owner, attachName);
    if (!snap || !a) return;
    // On a line, its upper end (the elevation's levels grow downwards).
    const LineValue ends = IsAttachLine(a) ? GetAttachLineGlobal(a) : LineValue {};
    const PointValue at = !IsAttachLine(a)         ? TransformAttach(owner, attachName)
                          : ends.p1.y <= ends.p2.y ? ends.p1
                                                   : ends.p2;
    const PointValue s = TransformObjPos(obj, snap->p);
    SetObjPos(obj, obj->p.x + at.x - s.x, obj->p.y + at.y - s.y);
    ConnectSnap(obj, owner, snap, GetAttachZGroup(a));
}

// The strips over the run's plan: a drag step onto a free corner and onto a taken one.
void MeasureStrips(const std::vector<Snapper*>& run)
{
    // The current drawing on hidden windows: a drag moves what it drags in the drawing window.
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
    if (!view) {
        std::printf("bench: no drawing view\n");
        return;
    }
    if (!view->grid) NewViewGrid(view);
    for (Snapper* s : run) {
        InsertInView(view, s, s->p, 0);
        PutInGrid(s);
    }
    SnapperClass* strip = Of("Topdeco");
    // Strips on the left corners of every other section: the right corners there are free, the
    // neighbour's left corner beside each of them too.
    for (size_t i = 0; i < run.size(); i += 2) {
        Snapper* s = run[i];
        Snapper* placed = NewSnapper(strip, 2);
        DravikQ5PutStdColor(placed, &DravikProp::DravikColor, "Chrome");
        Hang(placed, &zn::center, s, &DravikZname::TopLeft);
        ReshapeObj(placed);
        InsertInView(view, placed, placed->p, 0);
        PutInGrid(placed);
    }
    ClassSlots(strip)[kStdAnimate] = reinterpret_cast<SnapperMethod>(&StripAnimate);
    ClassSlots(strip)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&DontSnap);
    Snapper* dragged = NewSnapper(strip, 2);
    DravikQ5PutStdColor(dragged, &DravikProp::DravikColor, "Chrome");
    ReshapeObj(dragged);
    InsertInView(view, dragged, dragged->p, 0);
    FlushGridObj(dragged);
    BeginAnimation_1(dragged, MakePoint(0, 0), 0);
    auto step = [&](int i, EnumSym corner) {
        Snapper* s = run[size_t(2 * i % 20)];
        const SnapAngle c {FindSnap(dragged, &zn::center), 3 * 3.141592653589793 / 2,
                           FindAttach(s, corner), TransformAttach(s, corner)};
        gStripCandidate = &c;
        reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            ClassSlots(strip)[kStdDoSnap])(dragged, c.point, &c);
        gStripCandidate = nullptr;
    };
    gRefused = 0;
    const double free = bench::Median(41, [&](int i) { step(i, &DravikZname::TopRight); });
    const int freeRefused = gRefused;
    // Onto a taken corner of the section it stands free on: the collision, then the snap back.
    step(0, &DravikZname::TopRight);
    gRefused = 0;
    const double taken = bench::Median(41, [&](int) { step(0, &DravikZname::TopLeft); });
    const PointValue back = GetSnapGlobalPos(dragged, &zn::center);
    const PointValue right = TransformAttach(run[0], &DravikZname::TopRight);
    const bool snappedBack =
        std::fabs(back.x - right.x) < 1e-9 && std::fabs(back.y - right.y) < 1e-9;
    EndAnimation(dragged);
    std::printf("(%d strip steps, %d refusals on free corners, %d on taken ones, %s)\n",
                gStripSteps, freeRefused, gRefused,
                snappedBack ? "snapped back to its free corner" : "NOT snapped back");
    // The drawing stays until the bench ends: the run's sections are no objects of its own.
    DestroyWindow(top);
    bench::Report("a top decoration's drag step onto a free corner of a run of 20", free, 2, 66);
    bench::Report("onto a taken corner: collision and snap back", taken, 2, 66);
}

// 1,000 accessories of this part in one item list.
void MeasureArticles(Snapper* owner)
{
    const char* kinds[] = {"Bracket", "BracketW25",    "BracketW35", "TerminalFitting",
                           "Topdeco", "TopdecoLight2", "WireSupport"};
    // Enough for the ladder's rungs of 1,000, 2,000 and 4,000; each lists the first n.
    std::vector<Snapper*> parts;
    for (int i = 0; i < 4000; ++i) {
        Snapper* obj = NewSnapper(Of(kinds[i % 7]), 4);
        if (IsTopdeco(obj)) DravikQ5PutStdColor(obj, &DravikProp::DravikColor, "Chrome");
        parts.push_back(obj);
    }
    size_t lines = 0;
    bench::Ladder(
        "the article list of 1,000 gable and top accessories", 1000, 11, 20,
        [&](int n) {
            ItemList* list = NewItemList(64);
            for (int i = 0; i < n; ++i) {
                Snapper* obj = parts[size_t(i)];
                if (auto refParts = reinterpret_cast<void (*)(Snapper*, Snapper*, ItemList*)>(
                        ClassSlots(ObjClass(obj))[kSlotGetRefParts]);
                    refParts && !IsTopdeco(obj) && std::strcmp(ObjClass(obj)->name, "WireSupport"))
                    refParts(obj, owner, list);
                else if (auto own = reinterpret_cast<void (*)(Snapper*, ItemList*)>(
                             ClassSlots(ObjClass(obj))[kStdGetParts]))
                    own(obj, list);
            }
            if (n == 1000) lines = static_cast<size_t>(list->items ? list->items->count : 0);
            DeleteItemList(list);
        },
        1.3, 66);
    std::printf("(%zu article lines)\n", lines);
}

// A terminal shelf's drag step along the run: the step over a new section moves the fine step
// there (the old one reshaped without it, the new one with it).
void MeasureTerminal(const std::vector<Snapper*>& run)
{
    SnapperClass* terminal = Of("TerminalShelf");
    if (!terminal) {
        std::printf("bench: no terminal shelf class\n");
        return;
    }
    ClassSlots(terminal)[kStdAnimate] = reinterpret_cast<SnapperMethod>(&Animate);
    ClassSlots(terminal)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&DontSnap);
    // Free standing: the shelf may hang on the left lines.
    for (Snapper* s : run) PutProp(s, &DravikProp::LeftIsWand, 0);
    Snapper* shelf = NewSnapper(terminal, 4);
    ReshapeObj(shelf);
    // Dragged as the kernel drags it: in the drawing's view, its animation begun.
    View* view = GetCurView();
    if (!view) {
        std::printf("bench: no drawing view\n");
        return;
    }
    InsertInView(view, shelf, shelf->p, 0);
    BeginAnimation_1(shelf, MakePoint(0, 0), 0);
    int fine = 0;
    auto step = [&](int i) {
        Snapper* elev = reinterpret_cast<Snapper*>(GetPropOrNil(run[i % 20], &zp::ref));
        Attach* line = FindAttach(elev, &DravikZname::LeftVert);
        const LineValue ends = GetAttachLineGlobal(line);
        const PointValue at = MakePoint(ends.p1.x, (ends.p1.y + ends.p2.y) / 2);
        gPlacement = {FindSnap(shelf, &zn::left), 0, line, at};
        reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            ClassSlots(terminal)[kStdDoSnap])(shelf, at, &gPlacement);
        fine += TerminalShelfFineStepSection() ? 1 : 0;
    };
    gSnapped = gRefused = 0;
    const double one = bench::Median(41, step);
    std::printf("(%d second passes snapped, %d refusals, %d steps with the fine step)\n", gSnapped,
                gRefused, fine);
    reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(terminal)[kStdDrop])(
        shelf, MakePoint(0, 0));
    EndAnimation(shelf);
    bench::Report("a terminal shelf's drag step with the fine step, run of 20", one, 2, 66);
}

// 2,000 shelves and parts on wire shelves of this part in one item list, listed against a
// free-standing section so that the shallow metal shelves take their flexi fittings.
void MeasureShelfArticles(Snapper* owner)
{
    struct Kind {
        const char* name;
        double width, depth;
        const char* colour;
    } const kinds[] = {
        {"MetalShelf", 0.85, 0.25, "Chrome"}, {"PerfMetalShelf", 1.04, 0.25, "Chrome"},
        {"MetalShelf", 0.9, 0.383, "Chrome"}, {"MetalShelfC3", 0.65, 0.383, "Black"},
        {"FlexShelf", 0.85, 0.383, "Chrome"}, {"TerminalShelf", 0.85, 0.383, "Chrome"},
        {"CDShelf", 0.9, 0.383, "Chrome"},    {"NewsShelf", 1.04, 0.383, "Chrome"},
        {"Strength", 0.83, 0.383, "Chrome"},  {"Divider", 0, 0.383, "Chrome"},
        {"DiscArchive", 0, 0, "Chrome"},      {"MouseShelf", 0, 0, "Chrome"},
        {"ETVShelf", 0, 0, "Birch"}};
    const int n = sizeof kinds / sizeof kinds[0];
    PutProp(owner, &DravikProp::LeftIsWand, 0);
    PutProp(owner, &DravikProp::RightIsWand, 0);
    // Enough for the ladder's rungs of 2,000, 4,000 and 8,000; each lists the first ones.
    std::vector<Snapper*> parts;
    for (int i = 0; i < 8000; ++i) {
        const Kind& k = kinds[i % n];
        SnapperClass* klass = Of(k.name);
        if (!klass) {
            std::printf("bench: no class %s\n", k.name);
            return;
        }
        Snapper* obj = NewSnapper(klass, 4);
        if (k.width > 0) PutRealProp(obj, &zcs::width, k.width);
        if (k.depth > 0) PutRealProp(obj, &zcs::depth, k.depth);
        DravikQ5PutStdColor(obj, &DravikProp::FrameColor, k.colour);
        parts.push_back(obj);
    }
    size_t lines = 0;
    bench::Ladder(
        "the article list of 2,000 shelves with their fittings", 2000, 11, 50,
        [&](int count) {
            ItemList* list = NewItemList(64);
            for (int i = 0; i < count; ++i) {
                Snapper* obj = parts[size_t(i)];
                if (auto refParts = reinterpret_cast<void (*)(Snapper*, Snapper*, ItemList*)>(
                        ClassSlots(ObjClass(obj))[kSlotGetRefParts]))
                    refParts(obj, owner, list);
            }
            if (count == 2000) lines = static_cast<size_t>(list->items ? list->items->count : 0);
            DeleteItemList(list);
        },
        1.3, 66);
    std::printf("(%zu article lines)\n", lines);
}

// ---- The crowded gable lines ----

// The drawing of the gable run: its objects, oldest first, as the reader puts them in.
std::vector<Snapper*> gDrawing;
void ForEachDrawn(void (*visit)(Snapper*, void*), void* data)
{
    std::vector<Snapper*> copy = gDrawing;
    for (Snapper* obj : copy) visit(obj, data);
}
void InsertDrawn(Snapper* obj, PointValue p, double rot)
{
    SetObjPos(obj, p.x, p.y);
    SetObjRot(obj, rot);
    gDrawing.push_back(obj);
}
void ForgetDrawn(Snapper* obj)
{
    gDrawing.erase(std::remove(gDrawing.begin(), gDrawing.end(), obj), gDrawing.end());
}
void PoolDrawn(Snapper* obj, int32_t)
{
    ForgetDrawn(obj);
    if (IsAlive(obj) && obj->klass) DeleteSnapper(obj);
}
// Newest first, as a new drawing clears its window: an elevation goes before the plan that
// refers to it.
void ClearDrawn()
{
    std::vector<Snapper*> copy;
    copy.swap(gDrawing);
    SetClearingWindow(1);
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        if (IsAlive(*it) && (*it)->klass) DeleteSnapper(*it);
    SetClearingWindow(0);
}
intptr_t WriteVersion340(PkgObject*)
{
    BinPutInt(340);
    return 1;
}
size_t CountHoops()
{
    size_t n = 0;
    for (Snapper* obj : gDrawing) n += std::strcmp(ObjClass(obj)->name, "GableHoop") == 0;
    return n;
}

void MeasureGableLines(const std::filesystem::path& folder)
{
    DrawingHooks hooks {};
    hooks.forEachObject = ForEachDrawn;
    hooks.insertInView = InsertDrawn;
    hooks.removeFromViews = ForgetDrawn;
    hooks.putInDeadpool = PoolDrawn;
    hooks.newDrawing = ClearDrawn;
    SetDrawingHooks(hooks);
    PkgClass* main = GetPkgClass("DravikMain");
    SetPkgSlot(main, kSlotWriteSectionA, &WriteVersion340);
    SetPkgSlot(main, kSlotReadSectionA, &DravikLoadVersionSection);
    std::vector<Snapper*> run;
    for (int i = 0; i < 30; ++i) {
        run.push_back(Section(i * 1.064, 8));
        if (i > 0) Join(run[size_t(i) - 1], run[size_t(i)]);
    }
    for (Snapper* s : run) {
        ReshapeObj(s);
        ReshapeObj(reinterpret_cast<Snapper*>(GetPropOrNil(s, &zp::ref)));
        gDrawing.push_back(s);
        gDrawing.push_back(reinterpret_cast<Snapper*>(GetPropOrNil(s, &zp::ref)));
    }
    // Ten on each section: five up each gable line, 0.2 m apart, on alternating sides.
    const char* kinds[] = {"GableShelf", "GableCDShelf", "GableTowelShelf", "GableBasket"};
    int made = 0;
    for (Snapper* s : run) {
        Snapper* elev = reinterpret_cast<Snapper*>(GetPropOrNil(s, &zp::ref));
        for (EnumSym name : {&DravikZname::LeftVert, &DravikZname::RightVert}) {
            Attach* line = FindAttach(elev, name);
            if (!line) continue;
            const PointValue foot = GetAttachLineGlobal(line).p1;
            for (int k = 0; k < 5; ++k) {
                Snapper* acc = NewSnapper(Of(kinds[made % 4]), 4);
                PutProp(acc, &zp::IsLeft, (made / 4) % 2);
                ReshapeObj(acc);
                const PointValue snap = GetSnapPos(acc, &zn::left);
                SetObjPos(acc, foot.x - snap.x, foot.y - 0.15 - 0.2 * k - snap.y);
                ConnectSnap(acc, elev, FindSnap(acc, &zn::left), GetAttachZGroup(line));
                gDrawing.push_back(acc);
                reinterpret_cast<void (*)(Snapper*, Snapper*)>(
                    ClassSlots(ObjClass(acc))[kStdConnected])(acc, elev);
                ++made;
            }
        }
    }
    const size_t hoops = CountHoops();
    // A gable shelf dragged onto the lines' middles, where each line is crowded.
    SnapperClass* shelfClass = Of("GableShelf");
    ClassSlots(shelfClass)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&DontSnap);
    Snapper* shelf = NewSnapper(shelfClass, 4);
    ReshapeObj(shelf);
    BeginAnimation_1(shelf, MakePoint(0, 0), 0);
    gRefused = 0;
    int snapped = 0;
    const double step = bench::Median(61, [&](int i) {
        Snapper* elev = reinterpret_cast<Snapper*>(GetPropOrNil(run[size_t(i % 30)], &zp::ref));
        Attach* line = FindAttach(elev, i % 2 ? &DravikZname::RightVert : &DravikZname::LeftVert);
        const LineValue ends = GetAttachLineGlobal(line);
        const PointValue at = MakePoint(ends.p1.x, ends.p1.y - 0.56);
        const SnapAngle placement {FindSnap(shelf, &zn::left), 3 * 3.141592653589793 / 2, line, at};
        snapped += reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
                       ClassSlots(shelfClass)[kStdDoSnap])(
                       shelf, MakePoint(at.x + (i % 4 < 2 ? 0.2 : -0.2), at.y), &placement)
                       ? 1
                       : 0;
    });
    EndAnimation(shelf);
    DeleteSnapper(shelf);
    std::printf("(%d accessories with %zu hoops; %d of the steps snapped, %d refused)\n", made,
                hoops, snapped, gRefused);
    bench::Report("a gable shelf's drag step along a crowded gable line (30 sections, 300 "
                  "accessories with hoops)",
                  step, 2, 66);
    // A binder box dragged the same way: its side filter and, inside a bay, the second line's
    // search too.
    SnapperClass* boxClass = Of("OrdnerBox");
    ClassSlots(boxClass)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&DontSnap);
    Snapper* box = NewSnapper(boxClass, 4);
    ReshapeObj(box);
    BeginAnimation_1(box, MakePoint(0, 0), 0);
    gRefused = snapped = 0;
    const double boxStep = bench::Median(61, [&](int i) {
        Snapper* elev = reinterpret_cast<Snapper*>(GetPropOrNil(run[size_t(i % 30)], &zp::ref));
        Attach* line = FindAttach(elev, i % 2 ? &DravikZname::RightVert : &DravikZname::LeftVert);
        const LineValue ends = GetAttachLineGlobal(line);
        const PointValue at = MakePoint(ends.p1.x, ends.p1.y - 0.56);
        const SnapAngle placement {FindSnap(box, &zn::left), 3 * 3.141592653589793 / 2, line, at};
        snapped += reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
                       ClassSlots(boxClass)[kStdDoSnap])(
                       box, MakePoint(at.x + (i % 4 < 2 ? 0.2 : -0.2), at.y), &placement)
                       ? 1
                       : 0;
    });
    EndAnimation(box);
    DeleteSnapper(box);
    std::printf("(%d of the binder box's steps snapped, %d refused)\n", snapped, gRefused);
    bench::Report("a binder box's drag step with its second-line search on a crowded gable",
                  boxStep, 2, 66);
    // Saved without the hoops as data version 340 wrote it, then read again.
    for (Snapper* obj : std::vector<Snapper*>(gDrawing))
        if (std::strcmp(ObjClass(obj)->name, "GableHoop") == 0) {
            ForgetDrawn(obj);
            DeleteSnapper(obj);
        } else if (HasProp(obj, &DravikProp::GableHoop)) {
            PutObjProp(obj, &DravikProp::GableHoop, nullptr);
        }
    const std::string path = (folder / "gableruns-340.zr").string();
    if (!SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr)) {
        std::printf("bench: the gable run was not saved\n");
        return;
    }
    ClearDrawn();
    size_t inserted = 0;
    int32_t loaded = kLoadOk;
    const double load = bench::Median(
        5,
        [&](int) {
            loaded = LoadDrawingFile(path.c_str(), 0);
            inserted = CountHoops();
        },
        [&](int) { ClearDrawn(); });
    std::printf("(read %s, %zu hoops put in)\n", loaded == kLoadOk ? "whole" : "NOT whole",
                inserted);
    bench::Report("reading it as data version 340, its hoops put in", load, 300, 66);
}

// A computer shelf with ten dividers on its board: its drawer pushed in and pulled out by the
// double click (the plan piece made again and the shelf built again in place each time).
void MeasureComputerShelf()
{
    SnapperClass* klass = Of("ComputerShelf");
    SnapperClass* divider = Of("Divider");
    if (!klass || !divider) {
        std::printf("bench: no computer shelf or divider class\n");
        return;
    }
    Snapper* shelf = NewSnapper(klass, 4);
    ReshapeObj(shelf);
    gDrawing.push_back(shelf);
    Attach* board = FindAttach(shelf, &DravikZname::ShelfHor);
    int placed = 0;
    for (int i = 0; i < 10 && board; ++i) {
        Snapper* d = NewSnapper(divider, 4);
        ReshapeObj(d);
        Snap* snap = FindSnap(d, &DravikZname::ShelfAcc);
        if (!snap) continue;
        const LineValue ends = GetAttachLineGlobal(board);
        const PointValue at = MakePoint(ends.p1.x + (ends.p2.x - ends.p1.x) * (i + 0.5) / 10,
                                        ends.p1.y + (ends.p2.y - ends.p1.y) * (i + 0.5) / 10);
        const PointValue s = TransformObjPos(d, snap->p);
        SetObjPos(d, d->p.x + at.x - s.x, d->p.y + at.y - s.y);
        ConnectSnap(d, shelf, snap, GetAttachZGroup(board));
        gDrawing.push_back(d);
        ++placed;
    }
    auto click = reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(klass)[kStdClick2]);
    int32_t open = 0;
    const double toggle = bench::Median(41, [&](int) {
        click(shelf, MakePoint(0.5, 0.1));
        open += GetPropOrNil(shelf, &DravikProp::IsOpenDrawer) ? 1 : 0;
    });
    std::printf("(%d dividers on the board; the drawer out after %d of 41 clicks)\n", placed, open);
    bench::Report("a computer shelf's drawer toggled with 10 items on it", toggle, 3, 66);
}

// A crowded run of 20 sections 46 cm wide whose left gable lines carry ten T2 drawers each: one
// drag step of a drawer over a section (both passes: the valid-width test, the bay's width and
// diff taken, the free place among the line's drawers and the snap); then a drawer with a filing
// frame in it pulled out and pushed in by the double click (the frame carried, the plan piece
// made again, the drawer and its section built again in place).
// A run of sections 46 cm wide on gables of the height from x, joined end to end.
std::vector<Snapper*> NarrowRun(double x, int n, double gables)
{
    std::vector<Snapper*> run;
    for (int i = 0; i < n; ++i) {
        Snapper* plan = Section(x + i * 0.484, 0);
        Snapper* elev = reinterpret_cast<Snapper*>(GetPropOrNil(plan, &zp::ref));
        for (Snapper* s : {plan, elev}) PutRealProp(s, &zcs::width, 0.46);
        PutRealProp(plan, &DravikProp::LeftHeight, gables);
        PutRealProp(plan, &DravikProp::RightHeight, gables);
        ReshapeObj(plan);
        ReshapeObj(elev);
        run.push_back(plan);
    }
    for (int i = 1; i < n; ++i) {
        Meet(run[i - 1], run[i]);
        Join(run[i - 1], run[i]);
    }
    return run;
}

void MeasureDrawers()
{
    SnapperClass* klass = Of("DrawerT2C1H18");
    SnapperClass* frame = Of("FilingAcc");
    if (!klass || !frame) {
        std::printf("bench: no drawer or filing frame class\n");
        return;
    }
    // Tall enough for the ten drawers and a free place beside them.
    const std::vector<Snapper*> run = NarrowRun(20, 20, 2.08);
    int hung = 0;
    for (Snapper* plan : run) {
        Snapper* elev = reinterpret_cast<Snapper*>(GetPropOrNil(plan, &zp::ref));
        Attach* line = FindAttach(elev, &DravikZname::LeftVert);
        if (!line) continue;
        const LineValue ends = GetAttachLineGlobal(line);
        for (int k = 0; k < 10; ++k) {
            Snapper* d = NewSnapper(klass, 4);
            PutRealProp(d, &zcs::width, 0.439);
            ReshapeObj(d);
            const double length = GetDistance(ends.p1, ends.p2);
            const double f = length > 0 ? (0.05 + 0.18 * k) / length : 0;
            const PointValue at = MakePoint(ends.p1.x + (ends.p2.x - ends.p1.x) * f,
                                            ends.p1.y + (ends.p2.y - ends.p1.y) * f);
            const PointValue snap = TransformObjPos(d, FindSnap(d, &zn::left)->p);
            SetObjPos(d, d->p.x + at.x - snap.x, d->p.y + at.y - snap.y);
            ConnectSnap(d, elev, FindSnap(d, &zn::left), GetAttachZGroup(line));
            gDrawing.push_back(d);
            ++hung;
        }
    }
    ClassSlots(klass)[kStdAnimate] = reinterpret_cast<SnapperMethod>(&Animate);
    ClassSlots(klass)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&DontSnap);
    Snapper* dragged = NewSnapper(klass, 4);
    ReshapeObj(dragged);
    gSnapped = gRefused = 0;
    auto step = [&](int i) {
        Snapper* elev = reinterpret_cast<Snapper*>(GetPropOrNil(run[i % 20], &zp::ref));
        Attach* line = FindAttach(elev, &DravikZname::LeftVert);
        const LineValue ends = GetAttachLineGlobal(line);
        const PointValue at = MakePoint(ends.p1.x, (ends.p1.y + ends.p2.y) / 2);
        gPlacement = {FindSnap(dragged, &zn::left), 0, line, at};
        reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            ClassSlots(klass)[kStdDoSnap])(dragged, at, &gPlacement);
    };
    const double one = bench::Median(41, step);
    std::printf("(%d drawers on the run; %d second passes snapped, %d refusals)\n", hung, gSnapped,
                gRefused);
    bench::Report("a drawer's drag step over a crowded section of a run of 20", one, 2, 66);
    // The drawer pulled out and pushed in with its filing frame.
    Snapper* drawer = gDrawing.empty() ? nullptr : gDrawing.back();
    Snapper* acc = NewSnapper(frame, 4);
    ReshapeObj(acc);
    const PointValue place = TransformAttach(drawer, &zn::center);
    SetObjPos(acc, place.x, place.y);
    ConnectSnap(acc, drawer, FindSnap(acc, &zn::center), &zg::dflt);
    gDrawing.push_back(acc);
    auto click = reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(klass)[kStdClick2]);
    const PointValue start = acc->p;
    int32_t carried = 0;
    const double toggle = bench::Median(41, [&](int) {
        click(drawer, MakePoint(0, 0));
        carried += std::fabs(acc->p.y - start.y) > 1e-6 ? 1 : 0;
    });
    std::printf("(the frame out with the drawer after %d of 41 clicks)\n", carried);
    bench::Report("a drawer pulled out or pushed in with its filing frame", toggle, 3, 66);
}

// A Sindor run of 10 sections 65 cm wide and 52 cm deep: one drag step of a basket shelf over a
// section (both passes: the section's fit, its width and check distance, the free place and the
// snap); then a basket shelf pulled out and pushed in carrying ten objects on its line.
void MeasureBasketShelves()
{
    SnapperClass* klass = Of("BasketShelfExt");
    if (!klass) {
        std::printf("bench: no basket shelf class\n");
        return;
    }
    std::vector<Snapper*> run;
    for (int i = 0; i < 10; ++i) {
        Snapper* plan = Section(40 + i * 0.674, 0);
        Snapper* elev = reinterpret_cast<Snapper*>(GetPropOrNil(plan, &zp::ref));
        for (Snapper* s : {plan, elev}) {
            PutRealProp(s, &zcs::width, 0.65);
            PutRealProp(s, &zcs::depth, 0.52);
        }
        ReshapeObj(plan);
        ReshapeObj(elev);
        run.push_back(plan);
    }
    for (int i = 1; i < 10; ++i) {
        Meet(run[i - 1], run[i]);
        Join(run[i - 1], run[i]);
    }
    ClassSlots(klass)[kStdAnimate] = reinterpret_cast<SnapperMethod>(&Animate);
    ClassSlots(klass)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&DontSnap);
    Snapper* dragged = NewSnapper(klass, 4);
    PutRealProp(dragged, &zcs::depth, 0.52);
    ReshapeObj(dragged);
    gSnapped = gRefused = 0;
    auto step = [&](int i) {
        Snapper* elev = reinterpret_cast<Snapper*>(GetPropOrNil(run[i % 10], &zp::ref));
        Attach* line = FindAttach(elev, &DravikZname::LeftVert2);
        if (!line) line = FindAttach(elev, &DravikZname::LeftVert);
        const LineValue ends = GetAttachLineGlobal(line);
        const PointValue at = MakePoint(ends.p1.x, (ends.p1.y + ends.p2.y) / 2);
        gPlacement = {FindSnap(dragged, &zn::left), 0, line, at};
        reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            ClassSlots(klass)[kStdDoSnap])(dragged, at, &gPlacement);
    };
    const double one = bench::Median(41, step);
    std::printf("(%d second passes snapped, %d refusals)\n", gSnapped, gRefused);
    bench::Report("a basket shelf's drag step over a Sindor run of 10", one, 2, 66);
    // Ten objects standing on a basket shelf's line, carried out and back.
    Snapper* shelf = NewSnapper(klass, 4);
    PutRealProp(shelf, &zcs::depth, 0.52);
    ReshapeObj(shelf);
    gDrawing.push_back(shelf);
    SnapperClass* loadClass = Of("VerticalAcc");
    std::vector<Snapper*> load;
    const LineValue l = GetAttachLineGlobal(FindAttach(shelf, &DravikZname::ShelfHor));
    for (int k = 0; k < 10 && loadClass; ++k) {
        Snapper* obj = NewSnapper(loadClass, 4);
        PutObjSnaps(obj, NewSnap("DravikQ5",
                                 static_cast<SnapClass*>(LookupClass("DravikQ5", "BasicSnapClass")),
                                 nullptr, MakePoint(0, 0), 3.141592653589793 / 2,
                                 &DravikSnap::Q5ShelfLineH, &zn::center));
        SetObjPos(obj, l.p1.x + (l.p2.x - l.p1.x) * (k + 0.5) / 10,
                  l.p1.y + (l.p2.y - l.p1.y) * (k + 0.5) / 10);
        Attach* on = FindAttach(shelf, &DravikZname::ShelfHor);
        ConnectBoth(obj, shelf, GetAttachLineAngle(on) + 3.141592653589793, GetAttachZGroup(on));
        gDrawing.push_back(obj);
        load.push_back(obj);
    }
    auto click = reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(klass)[kStdClick2]);
    const PointValue start = load.empty() ? MakePoint(0, 0) : load[0]->p;
    int32_t carried = 0;
    const double toggle = bench::Median(41, [&](int) {
        click(shelf, MakePoint(0, 0));
        carried += !load.empty() && std::fabs(load[0]->p.y - start.y) > 1e-6 ? 1 : 0;
    });
    std::printf("(%zu objects on the shelf, out with it after %d of 41 clicks)\n", load.size(),
                carried);
    bench::Report("a basket shelf pulled out or pushed in carrying 10 objects", toggle, 3, 66);
}

}  // namespace

// A run of 10 sections 85 cm wide: one drag step of a garment bar over a section (both passes:
// the wall test, the facing upright and the width row, the check distance, the free place and
// the snap).
void MeasureGarmentBars()
{
    SnapperClass* klass = Of("GarmentBar");
    if (!klass) {
        std::printf("bench: no garment bar class\n");
        return;
    }
    std::vector<Snapper*> run;
    for (int i = 0; i < 10; ++i) {
        Snapper* plan = Section(60 + i * 0.874, 0);
        Snapper* elev = reinterpret_cast<Snapper*>(GetPropOrNil(plan, &zp::ref));
        for (Snapper* s : {plan, elev}) PutRealProp(s, &zcs::width, 0.85);
        ReshapeObj(plan);
        ReshapeObj(elev);
        run.push_back(plan);
    }
    for (int i = 1; i < 10; ++i) {
        Meet(run[i - 1], run[i]);
        Join(run[i - 1], run[i]);
    }
    ClassSlots(klass)[kStdAnimate] = reinterpret_cast<SnapperMethod>(&Animate);
    ClassSlots(klass)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&DontSnap);
    Snapper* dragged = NewSnapper(klass, 4);
    ReshapeObj(dragged);
    gSnapped = gRefused = 0;
    auto step = [&](int i) {
        Snapper* elev = reinterpret_cast<Snapper*>(GetPropOrNil(run[i % 10], &zp::ref));
        Attach* line = FindAttach(elev, &DravikZname::LeftVert);
        const LineValue ends = GetAttachLineGlobal(line);
        const PointValue at = MakePoint(ends.p1.x, (ends.p1.y + ends.p2.y) / 2);
        gPlacement = {FindSnap(dragged, &zn::left), 0, line, at};
        reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            ClassSlots(klass)[kStdDoSnap])(dragged, at, &gPlacement);
    };
    const double one = bench::Median(41, step);
    std::printf("(%d second passes snapped, %d refusals, the bar %.3f wide)\n", gSnapped, gRefused,
                GetRealPropOrZero(dragged, &zcs::width));
    bench::Report("a garment bar's drag step over a run of 10", one, 2, 66);
}

// A wide wardrobe hung on the left upright of each of 21 sections 85 cm wide on gables of 2.09
// and dropped there for the first time: its shelf and garment bar set in, then connected, the
// section's two wire shelves.
void MeasureWardrobeDrops()
{
    SnapperClass* klass = Of("EWardrobeDDGlass");
    if (!klass) {
        std::printf("bench: no wardrobe class\n");
        return;
    }
    std::vector<Snapper*> run;
    for (int i = 0; i < 21; ++i) {
        Snapper* plan = Section(80 + i * 0.874, 0);
        Snapper* elev = reinterpret_cast<Snapper*>(GetPropOrNil(plan, &zp::ref));
        for (Snapper* s : {plan, elev}) PutRealProp(s, &zcs::width, 0.85);
        PutRealProp(plan, &DravikProp::LeftHeight, 2.087);
        PutRealProp(plan, &DravikProp::RightHeight, 2.087);
        ReshapeObj(plan);
        ReshapeObj(elev);
        run.push_back(plan);
    }
    auto drop = reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(klass)[kStdDrop]);
    auto connected =
        reinterpret_cast<void (*)(Snapper*, Snapper*)>(ClassSlots(klass)[kStdConnected]);
    int32_t inserts = 0;
    const double one = bench::Median(21, [&](int i) {
        Snapper* elev = reinterpret_cast<Snapper*>(GetPropOrNil(run[size_t(i)], &zp::ref));
        Snapper* w = NewSnapper(klass, 4);
        ReshapeObj(w);
        Hang(w, &zn::left, elev, &DravikZname::LeftVert);
        drop(w, w->p);
        connected(w, elev);
        gDrawing.push_back(w);
        for (Connect* c = GetObjConnects(w); c; c = c->next) ++inserts;
    });
    std::printf("(%d connections of the dropped wardrobes)\n", inserts);
    bench::Report("a wardrobe's first drop with its shelf, bar and wire shelves", one, 10, 66);
}

// A run of 10 sections 46 cm wide, each with a free rail set and its plan symbol and wire shelves
// at both rail levels: one drag step of an extra sliding door onto the middle rail set (its
// doSnap with the rail set's height and width) and its reshape, which runs the five checks over
// every section of the run, and its status text.
void MeasureSlidingRun()
{
    SnapperClass* railClass = Of("SlidingFreeAcc25D");
    SnapperClass* klass = Of("ExtraSlidingDoor");
    SnapperClass* wire = Of("WireShelf");
    if (!railClass || !klass || !wire) {
        std::printf("bench: no rail set, extra door or wire shelf class\n");
        return;
    }
    const std::vector<Snapper*> run = NarrowRun(200, 10, 2.087);
    std::vector<Snapper*> rails;
    // In the drawing's view, where the rail sets' symbols are put in and snapped.
    View* view = GetCurView();
    if (!view) {
        std::printf("bench: no drawing view\n");
        return;
    }
    for (Snapper* plan : run)
        for (Snapper* s : {plan, reinterpret_cast<Snapper*>(GetPropOrNil(plan, &zp::ref))}) {
            InsertInView(view, s, s->p, 0);
            PutInGrid(s);
        }
    for (Snapper* plan : run) {
        Snapper* elev = reinterpret_cast<Snapper*>(GetPropOrNil(plan, &zp::ref));
        // The 117 cm rail set, as the page's height choice gives it.
        Snapper* rail = NewSnapper(railClass, 4);
        PutRealProp(rail, &zcs::height, 1.119);
        PutRealProp(rail, &zcs::UpThick, 0.57);
        PutRealProp(rail, &zcs::DownThick, 0.732);
        ReshapeObj(rail);
        // Its left snap 0.6 below the top of the section's sliding line.
        Attach* line = FindAttach(elev, &DravikZname::Sliding);
        const LineValue ends = GetAttachLineGlobal(line);
        const PointValue snap = GetSnapGlobalPos(rail, &zn::left);
        SetObjPos(rail, rail->p.x + ends.p1.x - snap.x,
                  rail->p.y + std::min(ends.p1.y, ends.p2.y) + 0.6 - snap.y);
        ConnectSnap(rail, elev, FindSnap(rail, &zn::left), GetAttachZGroup(line));
        InsertInView(view, rail, rail->p, 0);
        reinterpret_cast<void (*)(Snapper*)>(ClassSlots(railClass)[142])(rail);
        // Wire shelves on the left upright at the rail set's two levels.
        for (const bool upper : {true, false}) {
            Snapper* shelf = NewSnapper(wire, 4);
            PutRealProp(shelf, &zcs::width, 0.46);
            PutRealProp(shelf, &zcs::depth, 0.383);
            ReshapeObj(shelf);
            Attach* left = FindAttach(elev, &DravikZname::LeftVert);
            const PointValue at = GetAttachLineGlobal(left).p1;
            const PointValue s = GetSnapGlobalPos(shelf, &zn::left);
            SetObjPos(shelf, shelf->p.x + at.x - s.x, shelf->p.y);
            const double y = TransformAttach(rail, &zn::DrawUp).y +
                             (upper ? 0 : GetRealPropOrZero(rail, &zcs::height) - 0.021);
            const double off = TransformAttach(shelf, &zn::DrawCenter).y - y;
            SetObjPos(shelf, shelf->p.x, shelf->p.y - off);
            InsertInView(view, shelf, shelf->p, 0);
            ConnectSnap(shelf, elev, FindSnap(shelf, &zn::left), GetAttachZGroup(left));
            gDrawing.push_back(shelf);
        }
        rails.push_back(rail);
        gDrawing.push_back(rail);
    }
    ClassSlots(klass)[kStdAnimate] = reinterpret_cast<SnapperMethod>(&Animate);
    ClassSlots(klass)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&DontSnap);
    Snapper* door = NewSnapper(klass, 4);
    ReshapeObj(door);
    Snapper* middle = rails[5];
    Hang(door, &zn::center, middle, &zn::center);
    InsertInView(view, door, door->p, 0);
    gDrawing.push_back(door);
    gSnapped = gRefused = 0;
    auto doSnap = reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
        ClassSlots(klass)[kStdDoSnap]);
    auto show = reinterpret_cast<void (*)(Snapper*)>(ClassSlots(klass)[kStdShowMessage]);
    const double one = bench::Median(41, [&](int) {
        const PointValue at = TransformAttach(middle, &zn::center);
        gPlacement = {FindSnap(door, &zn::center), 0, FindAttach(middle, &zn::center), at};
        doSnap(door, at, &gPlacement);
        ReshapeObj(door);
        show(door);
    });
    double low = 0, high = 0;
    GetSlidingDoorRange(door, &low, &high);
    int symbols = 0;
    for (Snapper* plan : run) symbols += AttachNeighbour(plan, &DravikZname::Sliding) ? 1 : 0;
    std::printf("(%d symbols)\n", symbols);
    std::printf("(home section %s, shelves %d, sections %d, range %.2f .. %.2f)\n",
                SlidingDoorHomeSection(door) ? "found" : "missing", CheckSlidingDoorShelves(door),
                CheckSlidingDoorSections(door), low, high);
    bench::Report("an extra sliding door's drag step over a run of 10, all checks", one, 2, 66);
}

int main()
{
    // The custom symbols too: the gable run is saved and read again.
    const std::filesystem::path temp = bench::SetUpSeriesProgram(true);
    bench::OpenShippedCopies(ZR_SHIPPED_HOME, temp / "bench_q5acc",
                             {"dravik/res/main/article.db", "dravik/res/q5/q5.db"});
    bench::LinkSeriesClasses();
    // The series' answers to the main package (which objects are 2.5D sections), as its start
    // gives them.
    DravikQ5RegisterHooks();
    gShelf = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf"));
    gElev = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf_25D_38"));
    auto* wire = static_cast<SnapperClass*>(GetClass("DravikQ5", "WireShelf"));
    if (!gShelf || !gElev || !wire) {
        std::printf("bench: no section or wire shelf class\n");
        return 1;
    }
    // The shelf's own class (its widths tables are the class's), its drag step the bench's.
    SnapperClass* dragged = wire;
    ClassSlots(dragged)[kStdAnimate] = reinterpret_cast<SnapperMethod>(&Animate);
    ClassSlots(dragged)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&DontSnap);
    DravikInitRefLayer2Queue();
    std::vector<Snapper*> run;
    auto reshapeRun = [&] {
        for (Snapper* s : run) {
            ReshapeObj(s);
            ReshapeObj(reinterpret_cast<Snapper*>(GetPropOrNil(s, &zp::ref)));
        }
    };
    for (int i = 0; i < 20; ++i) run.push_back(Section(i * 1.064, 0));
    // Shaped at their width first, so that their ends are where they meet.
    reshapeRun();
    for (int i = 1; i < 20; ++i) {
        Meet(run[i - 1], run[i]);
        Join(run[i - 1], run[i]);
    }
    reshapeRun();
    DravikFlushRefLayer2Queue();
    Snapper* shelf = NewSnapper(dragged, 4);
    ReshapeObj(shelf);
    auto step = [&](int i) {
        Snapper* elev = reinterpret_cast<Snapper*>(GetPropOrNil(run[i % 20], &zp::ref));
        Attach* line = FindAttach(elev, &DravikZname::LeftVert);
        const LineValue ends = GetAttachLineGlobal(line);
        const PointValue at = MakePoint(ends.p1.x, (ends.p1.y + ends.p2.y) / 2);
        gPlacement = {FindSnap(shelf, &zn::left), 0, line, at};
        reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            ClassSlots(dragged)[kStdDoSnap])(shelf, at, &gPlacement);
    };
    const double one = bench::Median(41, step);
    const double along = bench::Median(5, [&](int) {
        for (int i = 0; i < 20; ++i) step(i);
    });
    std::printf("(%d second passes snapped, %d refusals)\n", gSnapped, gRefused);
    bench::Report("a wire shelf's drag step over a section of a run of 20", one, 2, 66);
    bench::Report("the shelf dragged along all 20 sections (20 steps)", along, 40, 66);
    MeasureStrips(run);
    MeasureArticles(run[0]);
    MeasureTerminal(run);
    MeasureShelfArticles(run[0]);
    MeasureGableLines(temp / "bench_q5acc");
    MeasureComputerShelf();
    MeasureDrawers();
    MeasureBasketShelves();
    MeasureGarmentBars();
    MeasureWardrobeDrops();
    MeasureSlidingRun();
    return 0;
}
