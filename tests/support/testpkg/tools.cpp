#include "tests/support/testpkg/tools.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/seq.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/view.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/custom/hud/hud.h"
#include "kernel/custom/select/single.h"
#include "kernel/custom/shake.h"
#include "kernel/custom/standon.h"
#include "tests/support/testpkg/testpkg.h"

ZR_SOURCE_NAME("tests/support/testpkg/tools");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr const char* kColourBox = "TestColourBox";
constexpr const char* kCup = "TestCup";

rgb Rgb(uint32_t rrggbb)
{
    return MakeRgb(int(rrggbb >> 16 & 0xFF), int(rrggbb >> 8 & 0xFF), int(rrggbb & 0xFF));
}

template <class Fn> Fn Slot(SnapperClass* klass, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(klass)[slot]);
}
template <class Fn> void SetSlot(SnapperClass* klass, int32_t slot, Fn fn)
{
    ClassSlots(klass)[slot] = reinterpret_cast<SnapperMethod>(fn);
}

const char* ClassNameOf(const Snapper* obj)
{
    return obj && obj->klass ? static_cast<const ClassRecordHead*>(obj->klass)->name : "";
}

bool IsClass(const Snapper* obj, const char* name) { return std::string(ClassNameOf(obj)) == name; }

// The paint shows in the object's own picture, which undo and redo bring back with it.
bool IsPainted(const Snapper* obj)
{
    auto* graph = static_cast<GCollection*>(GetObjGraph(obj));
    if (!graph || graph->kind != kGCollection || !graph->first) return false;
    if (graph->first->kind != kGPolygon) return false;
    return static_cast<GPolygon*>(graph->first)->fillColor == Rgb(kColourBoxPainted);
}

// The probe's answer to the tests: what each object of the drawing holds now.
void WriteReport()
{
    if (!ZrHasArgument("report")) return;
    CanvasWindow* w = GetCurWindow();
    std::string text;
    for (ViewEntry* e = w ? GetViewObjects(w) : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj || !obj->klass) continue;
        char line[200];
        std::snprintf(line, sizeof line, "%s %d %d %.4f %d %.4f %.4f\n", ClassNameOf(obj),
                      GetObjRealLayer(obj), GetObjLayer2(obj), GetRealPropOrZero(obj, &zp::z),
                      IsPainted(obj) ? 1 : 0, obj->p.x, obj->p.y);
        text += line;
    }
    // Written beside and moved over, so that a reader never sees half a report.
    std::string path = std::string(GetUserDataDir()) + "/" + kToolsReportName;
    std::string part = path + ".new";
    FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fclose(f) == 0 && ok;
    std::remove(path.c_str());
    if (!ok || std::rename(part.c_str(), path.c_str()) != 0) std::remove(part.c_str());
}

Graph* ToolboxShape(Snapper* obj)
{
    Graph* graph = obj && obj->klass ? GetClassGraph(ObjClass(obj)) : nullptr;
    return graph ? CopyGraph(graph) : nullptr;
}

Graph* FilledRect(double width, double depth, uint32_t fill)
{
    Graph* graph = NewGraph();
    Graph* body = NewGRect(0, 0, width, depth);
    SetGraphFillColor(body, Rgb(fill));
    SetGraphLineColor(body, MakeRgb(40, 40, 40));
    AppendGraph(graph, body);
    return graph;
}

// ---- the colour box ----

// Things stand on its top anywhere over it.
double ColourBoxTop(Snapper*, PointValue local)
{
    bool over =
        local.x >= 0 && local.x <= kColourBoxWidth && local.y >= 0 && local.y <= kColourBoxDepth;
    return over ? kColourBoxHeight : 0.0;
}

// The paint command's per-object step: only colour boxes take the paint.
void PaintObj(Snapper* obj)
{
    if (!IsClass(obj, kColourBox) || IsPainted(obj)) return;
    RecordApplyUndo(obj);
    SetGraphFillColor(GetObjGraph(obj), Rgb(kColourBoxPainted));
    RedrawSnapper(obj, 0);
}

// A paint dialog's apply: one undo step for all that the chosen traversal reached.
void Paint(void (*traversal)(ApplyFn))
{
    BeginApplyUndo();
    traversal(&PaintObj);
    FlushUpdates();
    InvalidatePrice();
    EndApplyUndo();
    WriteReport();
}

void PaintObject() { Paint(&ApplyToSelectObj); }
void PaintGroup() { Paint(&ApplyToGroup); }
void PaintAll() { Paint(&ApplyToAll); }

intptr_t ColourBoxMenu(Snapper*, pseq* items, PointValue)
{
    struct Entry {
        const char *name, *label;
        ZrMenuEntryCB command;
    };
    static const Entry kEntries[] = {
        {"PaintObjectItem", "&1 Paint object", &PaintObject},
        {"PaintGroupItem", "&2 Paint group", &PaintGroup},
        {"PaintAllItem", "&3 Paint all", &PaintAll},
    };
    for (const Entry& e : kEntries)
        AppendPSeq(items,
                   ZrNewMenuItem(nullptr, e.name, e.label, "", "", 1, 0, 0, e.command, nullptr));
    return 0;
}

// The box that a shake loosened while it is dragged: the rotation display shows until it drops.
Snapper* gShaken = nullptr;
std::vector<Snapper*> gLoosened;

// A neighbour left behind shows once the box drops.
void Unfreeze(Snapper* other) { gLoosened.push_back(other); }

// Takes the box away from each neighbour it is joined to, as a drag away from it would.
void Loosen(Snapper* obj)
{
    std::vector<std::pair<Snapper*, Snap*>> joined;
    for (Snap* snap = obj->snap; snap; snap = snap->next)
        if (Snapper* other = GetSnapConnect(obj, snap)) joined.emplace_back(other, snap);
    auto tryDisconnect =
        Slot<int32_t (*)(Snapper*, Snapper*, Snap*, int32_t)>(ObjClass(obj), kSlotTryDisconnect);
    for (auto [other, snap] : joined) {
        if (!IsFullyAlive(obj) || !IsFullyAlive(other)) continue;
        SetConnectsToBroken(obj, other, 1);
        // Still joined through another way: the connection stays.
        if (!tryDisconnect || !tryDisconnect(obj, other, snap, 0))
            SetConnectsToBroken(obj, other, 0);
        else
            Unfreeze(other);
    }
}

// A box shaken while it is dragged comes loose from its neighbours and moves alone; the
// rotation display opens at the pointer, as for every shaken handle.
void ColourBoxDrag(Snapper* obj, PointValue p)
{
    if (auto drag = Slot<void (*)(Snapper*, PointValue)>(GetObjCursorClass(), kBasicDrag))
        drag(obj, p);
    if (!IsDropped(obj) || !GetAnimation() || !ShakeDetected(p.x)) return;
    Loosen(obj);
    PutCursorMode(7);
    BeginRotationHud(p, 1);
    ShowRotationHud(obj, p);
    gShaken = obj;
}

void ColourBoxDrop(Snapper* obj, PointValue p)
{
    if (auto drop = Slot<void (*)(Snapper*, PointValue)>(GetObjCursorClass(), kBasicDrop))
        drop(obj, p);
    if (gShaken == obj) {
        gShaken = nullptr;
        EndRotationHud(obj);
        RestoreCursorMode();
        for (Snapper* other : gLoosened)
            if (IsFullyAlive(other)) RedrawGroupArea(other, 0);
        gLoosened.clear();
    }
    WriteReport();
}

SnapClass* ColourBoxSnapClass()
{
    static const char* const kName = "TestColourBoxSnap";
    if (auto* klass = static_cast<SnapClass*>(LookupClass(kTestPkgName, kName))) return klass;
    return NewSnapClass(kTestPkgName, kName, GetBasicSnapClass());
}

// Joins side to side like the package's boxes; each object carries its own picture, which the
// paint changes.
void InitColourBox()
{
    const double w = kColourBoxWidth, d = kColourBoxDepth;
    SnapperClass* klass = NewSnapperClass(kTestPkgName, kColourBox, GetObjCursorClass(),
                                          FilledRect(w, d, kColourBoxFill), NewGRect(0, 0, w, d));
    SetClassOwnGraphs(klass);
    SetClassSaveGraphs(klass);
    SetSlot(klass, kBasicToolboxShape, &ToolboxShape);
    SetSlot(klass, kBasicStandOn3Dz, &ColourBoxTop);
    SetSlot(klass, kObjGetContextMenu, &ColourBoxMenu);
    SetSlot(klass, kBasicDrag, &ColourBoxDrag);
    SetSlot(klass, kBasicDrop, &ColourBoxDrop);
    SnapClass* snaps = ColourBoxSnapClass();
    Snap* left = NewSnapXY(kTestPkgName, snaps, nullptr, 0, d / 2, kPi, &zt::any, &zn::left);
    NewSnapXY(kTestPkgName, snaps, left, w, d / 2, 0, &zt::any, &zn::right);
    Attach* leftSide = AttachPointXY(nullptr, &zn::left, 0, d / 2, &zt::any);
    AttachAngleXY(leftSide, 0, d / 2, kPi, nullptr);
    Attach* rightSide = AttachPointXY(leftSide, &zn::right, w, d / 2, &zt::any);
    AttachAngleXY(rightSide, w, d / 2, 0, nullptr);
    PutClassSnaps(klass, left, 0.15, leftSide);
}

// ---- the cup ----

// Dropped or moved: it stands on what lies under the pointer.
void CupDrop(Snapper* obj, PointValue p)
{
    if (auto drop = Slot<void (*)(Snapper*, PointValue)>(GetObjCursorClass(), kBasicDrop))
        drop(obj, p);
    StandOnObjUnder(obj, p);
    WriteReport();
}

void InitCup()
{
    SnapperClass* klass = NewSnapperClass(kTestPkgName, kCup, GetObjCursorClass(),
                                          FilledRect(kCupSize, kCupSize, kCupFill),
                                          NewGRect(0, 0, kCupSize, kCupSize));
    SetSlot(klass, kBasicToolboxShape, &ToolboxShape);
    SetSlot(klass, kBasicDrop, &CupDrop);
}

}  // namespace

void InitTestToolClasses()
{
    PutLazyClassInit(kTestPkgName, kColourBox, &InitColourBox);
    PutLazyClassInit(kTestPkgName, kCup, &InitCup);
}

void DefineTestToolEntries()
{
    for (const char* name : {kColourBox, kCup})
        DefSelectFromOtherPkg(kTestPkgName, kTestPkgName, name, 0, 0, 0, GetSingleSelectClass());
}
