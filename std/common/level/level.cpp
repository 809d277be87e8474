// Building levels: the level classes, their shape, placing, new storeys, information text and
// context menu.
#include "std/common/level/level.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/window/drawmenu.h"
#include "kernel/common/prop.h"
#include "kernel/common/quit.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/level/level.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "std/common/classkit.h"
#include "std/common/level/contents.h"
#include "std/common/level/leveltext.h"
#include "std/common/level/manage.h"
#include "std/common/stdsyms.h"

// Defines the two level classes and lets a user place, size, label and stack storeys. Placing runs
// through gPlacing: entering the canvas sets 1, the first click sets 2, pointer moves then size
// the rectangle from its origin, and the release sets 0; the drop gives a new level its name and
// label. A level's measures live in a LevelRecord that it may share with its class, so writers go
// through OwnLevelRecord and then call ReshapeLevel to rebuild graphs, handles and attaches. Menu
// commands find their level through GetCurrentLevel. InitBasicLevelClass has to run before
// InitStandardLevelClass, which inherits its slots.
ZR_SOURCE_NAME("std/common/level/level");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTolerance = 1e-10;
// The storey height of the class record, and the fallback when the toolbox field gives no usable
// height.
constexpr double kDefaultStorey = 2.7;
// Indices into the class's slot table, filled in SetLevelSlots. A function put there has to fit
// the signature its slot is called with.
constexpr int32_t kMayTurnNew = 152, kGroupDeleteOk = 87, kDisconnect = 20, kBeforeDraw = 147,
                  kFeatureSnapShape = 175;

// 0 idle, 1 a new level has entered the canvas, 2 its rectangle follows the pointer.
int32_t gPlacing = 0;

SnapperClass* Parent() { return GetObjCursorClass(); }

// The mouse functions below call the result without a test, so the parent has to fill those slots;
// the others test for null.
template <class Fn> Fn ParentSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(Parent())[slot]);
}

// Looked up by name on each call; null until InitBasicLevelClass has run.
SnapperClass* BasicLevelClass()
{
    return static_cast<SnapperClass*>(GetClass("StdCommon", "BasicLevel"));
}

// Two missing names are equal here, unlike in the building test used for stretching.
bool SameName(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

const char* Rs(const char* key) { return GetRs("StdCommon", key); }

// ---- Shape ----

Graph* Line(Graph* graph, double x0, double y0, double x1, double y1)
{
    Graph* line = AddGVector(graph, x0, y0, x1, y1, &gd::None);
    SetGraphLineType(line, 2);
    SetGraphLineWidth(line, 18);
    SetGraphLineColorIndex(line, 14);
    return line;
}

// Puts a handle at the middle of each side; y grows downwards, so for a 4 by 3 level up is (2, 0)
// and down (2, 3). Each handle has the type of the opposite side: a right handle is LevelLeft, the
// type of the left attach it meets on a neighbour. Given an existing chain, it works on that chain
// and returns it.
Snap* LevelHandles(Snap* previous, double l, double w)
{
    auto* stretch = static_cast<SnapClass*>(GetClass("StdCommon", "LevelWidthDepthStretchClass"));
    if (!stretch) return previous;
    if (previous) BeginSnapReshape(previous);
    struct Handle {
        zname* name;
        double x, y, angle;
        snaptype* type;
    } const handles[] = {{&zn::left, 0, w / 2, kPi, &StdCommonSnap::LevelRight},
                         {&zn::right, l, w / 2, 0, &StdCommonSnap::LevelLeft},
                         {&zn::up, l / 2, 0, 3 * kPi / 2, &StdCommonSnap::LevelDown},
                         {&zn::down, l / 2, w, kPi / 2, &StdCommonSnap::LevelUp}};
    Snap* first = nullptr;
    Snap* last = nullptr;
    for (const Handle& h : handles) {
        // Each handle continues from the one before. The order left, right, up, down is the same
        // for a new chain and a reshaped one.
        last = NewSnapXY("StdCommon", stretch, last, h.x, h.y, h.angle, h.type, h.name);
        PutSnapShowSymbol(last, 1);
        if (!first) first = last;
    }
    return previous ? previous : first;
}

// Works like LevelHandles, but each side's attach carries the type of its own side. A fifth point
// at the level's origin holds the label.
Attach* LevelAttaches(Attach* previous, double l, double w)
{
    if (previous) BeginAttachReshape(previous);
    struct Point {
        zname* name;
        double x, y, angle;
        snaptype* type;
    } const points[] = {{&zn::left, 0, w / 2, kPi, &StdCommonSnap::LevelLeft},
                        {&zn::right, l, w / 2, 0, &StdCommonSnap::LevelRight},
                        {&zn::up, l / 2, 0, 3 * kPi / 2, &StdCommonSnap::LevelUp},
                        {&zn::down, l / 2, w, kPi / 2, &StdCommonSnap::LevelDown},
                        {&StdCommonZname::InvisibleConnect, 0, 0, kPi, &StdCommonSnap::LevelText}};
    Attach* first = nullptr;
    Attach* a = nullptr;
    for (const Point& p : points) {
        a = AttachPointXY(a, p.name, p.x, p.y, p.type);
        AttachAngleXY(a, p.x, p.y, p.angle, p.type);
        if (!first) first = a;
    }
    PutAttachZGroup(a, &zg::upLeft);
    // Closes what BeginAttachReshape opened, so it runs only when there was a chain to reshape.
    if (previous) EndAttachReshape();
    return previous ? previous : first;
}

Graph* ToolboxIcon()
{
    Graph* graph = NewGraph();
    ProjectionContext* c = GetProjectionContext();
    const struct {
        double z;
        int colour;
    } slabs[] = {{0, 14}, {-0.2, 22}, {-0.4, 14}};
    for (const auto& slab : slabs) {
        Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
        SetGraphLineType(path, 4);
        SetGraphFillColorIndex(path, slab.colour);
        SetProjectionOffset(c, 0, 0, slab.z);
        AddProjectedRect(path, 0, 0, 0, 1, 0.6, 1, c);
        // The projection context is shared by the three slabs, so the offset goes back to zero
        // after each one and isn't left set for later drawing.
        SetProjectionOffset(c, 0, 0, 0);
    }
    PutGraphScale(graph, 1);
    return graph;
}

// ---- Placing ----

void Limit(Snapper* level, int32_t slot, double* value)
{
    // A class without the slot sets no limit, and the value stays as it is.
    if (auto limit = ObjSlot<void (*)(Snapper*, double*)>(level, slot)) limit(level, value);
}

// The origin stays fixed and the size is the pointer's distance from it: origin (3, 2) and pointer
// (7, 5) give 4 by 3. Left of or above the origin the raw size is negative until the limit slots
// have seen it.
void SizeToPointer(Snapper* level, PointValue p)
{
    AnimateReshaped(level);
    double length = p.x - level->p.x, width = p.y - level->p.y;
    Limit(level, kStdLimitWidth, &length);
    Limit(level, kStdLimitDepth, &width);
    // The size goes into the level's own record; written to a shared one it would change the
    // class's default.
    LevelRecord* r = OwnLevelRecord(level);
    r->width = length;
    r->depth = width;
    ReshapeLevel(level);
    if (auto message = ObjSlot<void (*)(Snapper*)>(level, kStdShowMessage)) message(level);
}

void LevelDrag(Snapper* level, PointValue p)
{
    // While the level is being sized, BasicClass's drag replaces the parent's, and the pointer
    // changes the size through LevelAnimate.
    if (gPlacing == 2) {
        ClassSlot<void (*)(Snapper*, PointValue)>("ZR", "BasicClass", kStdDrag)(level, p);
        return;
    }
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrag)(level, p);
}

void LevelRelease(Snapper* level, PointValue p)
{
    // Reset before the parent runs, so whatever its release calls already finds the sizing ended.
    if (gPlacing == 2) gPlacing = 0;
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdRelease)(level, p);
}

void LevelDragRelease(Snapper* level, PointValue p)
{
    if (gPlacing == 2) {
        ClearStatusText();
        // Goes through the object's own slot, so a derived class's release is respected; for the
        // classes here that is LevelRelease, which ends the sizing.
        if (auto release = ObjSlot<void (*)(Snapper*, PointValue)>(level, kStdRelease))
            release(level, p);
        return;
    }
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDragRelease)(level, p);
}

void LevelSelect(Snapper* level, PointValue p)
{
    // The first click on a level being placed fixes its origin and starts the sizing instead of
    // selecting it. The state is changed before the display is made, because LevelBeginDisplay
    // refuses one unless ShowsSizes holds.
    if (gPlacing == 1) {
        gPlacing = 2;
        ShowLevelInfo(level);
        NewDisplay(level, p);
        return;
    }
    gPlacing = 0;
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdSelect)(level, p);
}

void LevelEnter(Snapper* level, PointValue p)
{
    // Automatic insertion doesn't enter the placing states, so a following select is an ordinary
    // one.
    if (!IsAutoInsert()) gPlacing = 1;
    // Gives the level its own copy of the class record before sizing writes to it.
    OwnLevelRecord(level);
    ReshapeLevel(level);
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdEnter)(level, p);
}

void LevelExit(Snapper* level, PointValue p)
{
    gPlacing = 0;
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdExit)(level, p);
}

void LevelAnimate(Snapper* level, PointValue p)
{
    if (gPlacing == 2) {
        SizeToPointer(level, p);
        return;
    }
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdAnimate)(level, p);
}

// The parent's drop comes first and may delete the level, hence the test after it. The name key0
// comes from the class record and marks a level that has not been named yet. A level that already
// has another name keeps it and gets no second label when it is moved.
void LevelDrop(Snapper* level, PointValue p)
{
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrop)(level, p);
    LevelRecord* r = GetLevelRecord(level);
    if (IsFullyAlive(level) && r && SameName(r->name, "key0")) {
        // Fetched again because the pointer above may be to a shared record.
        r = OwnLevelRecord(level);
        std::free(r->name);
        r->name = strdup(UniqueLevelName());
        AttachLevelText(level);
    }
}

void StandardLevelDrop(Snapper* level, PointValue p)
{
    // Read before the drop changes the state: the setup dialog opens after the first drop, not
    // each time the level is moved.
    const bool first = !IsDropped(level);
    LevelDrop(level, p);
    if (first && IsFullyAlive(level)) SetupLevelCommand();
}

void LevelDisconnect(Snapper* level, Snap* snap, int32_t)
{
    // The parent gets 0 whatever third argument came in.
    ParentSlot<void (*)(Snapper*, Snap*, int32_t)>(kDisconnect)(level, snap, 0);
}

void LevelLoaded(Snapper* level)
{
    // Through the read's one reshape, which also renews the grid entry made for the shape the
    // level had before its record was read: at that size the furniture on its outer part was
    // on no storey.
    ReshapeObj(level);
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdLoaded)) parent(level);
}

// Pasted and loaded levels follow the current drawing scale.
void AfterLoad(Snapper* obj, int32_t)
{
    if (IsLevel(obj)) RefreshObj(obj, [&] { ReshapeLevel(obj); });
}

intptr_t AnswerOne(Snapper*, Snap*) { return 1; }
intptr_t AnswerZero(Snapper*) { return 0; }

// The origin is set together with the size because a stretch by the left or upper handle moves
// both. Pulling the left side of a level at x 2, width 4, out by 1 gives origin 1 and value 5, and
// the right side stays at 6.
void LevelAnimateSize(Snapper* level, PointValue origin, double value, bool length)
{
    AnimatePos(level, origin);
    LevelRecord* r = OwnLevelRecord(level);
    (length ? r->width : r->depth) = value;
    ReshapeLevel(level);
}

void LevelAnimateWidth(Snapper* level, PointValue origin, double value)
{
    LevelAnimateSize(level, origin, value, true);
}

void LevelAnimateDepth(Snapper* level, PointValue origin, double value)
{
    LevelAnimateSize(level, origin, value, false);
}

Graph* LevelToolboxShape(Snapper*) { return ToolboxIcon(); }

Graph* LevelAnimateShape(Snapper* level)
{
    const LevelRecord* r = GetLevelRecord(level);
    return r ? MakeLevelGraph(r->width, r->depth, LevelInset()) : NewGraph();
}

void LevelLimitWidth(Snapper* level, double* value)
{
    // The limit is RectCenterClass's own; InitBasicLevelClass creates no level class without it,
    // so the lookup finds its class.
    ClassSlot<void (*)(Snapper*, double*)>("ZR", "RectCenterClass", kStdLimitWidth)(level, value);
}

void LevelLimitDepth(Snapper* level, double* value)
{
    ClassSlot<void (*)(Snapper*, double*)>("ZR", "RectCenterClass", kStdLimitDepth)(level, value);
}

// The panel shows the sizes while a new level is sized and while a handle is in use.
bool ShowsSizes() { return gPlacing == 2 || GetCursorMode() == kCursorModeStretch; }

void LevelShowMessage(Snapper* level)
{
    if (!ShowsSizes()) return;
    // The field names have to match those made in LevelBeginDisplay. Without a display the sizes
    // still reach the status text below.
    if (HasDisplay(level)) {
        const LevelRecord* r = GetLevelRecord(level);
        SetDisplayFieldDist(level, "RectWidthValue", r ? r->width : 0);
        SetDisplayFieldDist(level, "RectDepthValue", r ? r->depth : 0);
        InvalidateDisplay(level);
    }
    ShowLevelInfo(level);
}

int32_t LevelVerifyLoad(Snapper* level)
{
    // The name is made unique before the parent's check; if the parent has none, the level is
    // accepted.
    MakeLevelNameUnique(level);
    auto parent = ParentSlot<int32_t (*)(Snapper*)>(kStdVerifyLoad);
    return parent ? parent(level) : 1;
}

// Answering 0 means no display. The value fields start at 0 and get the real sizes from
// LevelShowMessage.
int32_t LevelBeginDisplay(Snapper* level)
{
    if (!ShowsSizes()) return 0;
    SetDisplayTabs(level, Rs("RectStretchTabs"));
    NewDisplayTextField(level, "RectWidth", Rs("Length"), 1);
    NewDisplayValueField(level, "RectWidthValue", 0);
    NewDisplayLine(level);
    NewDisplayTextField(level, "RectDepth", Rs("Width"), 1);
    NewDisplayValueField(level, "RectDepthValue", 0);
    return 1;
}

void LevelStretchMend(Snapper* level, Snap* snap, int32_t flag)
{
    if (auto parent = ParentSlot<void (*)(Snapper*, Snap*, int32_t)>(kStdStretchMendObj))
        parent(level, snap, flag);
}

void NoRoom(Snapper*, Snapper*) { }

Graph* EmptyGraph(Snapper*) { return NewGraph(); }

void LevelScaled(Snapper* level)
{
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdScaled)) parent(level);
    // The inner lines' inset depends on the view's scale, so the graphs are rebuilt after a change
    // of scale.
    RefreshObj(level, [&] { ReshapeLevel(level); });
}

// ---- Context menu ----

void AppendItem(pseq* items, const char* name, const char* label, int32_t enabled, int32_t checked,
                ZrMenuEntryCB command)
{
    // A disabled entry gets no command at all, so it has nothing to run.
    AppendPSeq(items, ZrNewMenuItem(nullptr, name, label, "", "", enabled ? 1 : 0, checked ? 1 : 0,
                                    0, enabled ? command : nullptr, nullptr));
}

void DeleteCommand()
{
    if (auto remove = GetDrawingCommands().deleteObj) remove();
}

intptr_t LevelContextMenu(Snapper* level, pseq* items, PointValue)
{
    // The items prepared by the caller are replaced: each is freed first, because after the reset
    // the sequence no longer leads to them.
    for (int i = items->first; i <= items->last; i++)
        if (auto* item = static_cast<ZrMenuItem*>(GetPSeq(items, i))) ZrFreeMenuItem(item);
    ResetPSeq(items);
    const LevelRecord* r = GetLevelRecord(level);
    Snapper* ground = FindGroundLevelOf(level);
    // The count includes the ground storey. With a maximum of 10, AddLevel is offered at 9 storeys
    // and greyed at 10; without a ground level both numbers are 0 and it is greyed too.
    const int32_t count = ground ? CountLevelsUp(ground) : 0;
    const int32_t maximum =
        ground ? static_cast<int32_t>(GetPropOrNil(ground, &StdCommonProp::MaxLevelAmount)) : 0;
    const bool above = r && FindLevelAbove(r->name, r->elevation);
    const bool below = r && FindLevelBelow(r->name, r->elevation);
    AppendItem(items, "DeleteItem", GetRs("ZRMain", "DeleteItem"), 1, 0, &DeleteCommand);
    AppendItem(items, "_NA", "_separator", 1, 0, nullptr);
    AppendItem(items, "AddLevel", Rs("AddLevel"), count < maximum && IsManageLevelPopupIdle(), 0,
               &AddLevelCommand);
    AppendItem(items, "CopyLineDrawing", Rs("CopyLineDrawing"), above && CanCopyLineDrawing(level),
               0, &CopyLineDrawingCommand);
    AppendItem(items, "Reload", Rs("Reload"), below, 0, &ReloadLevelCommand);
    AppendItem(items, "SetupMenuItem", Rs("SetupMenuItem"), 1, 0, &SetupLevelCommand);
    AppendItem(items, "_NA", "_separator", 1, 0, nullptr);
    AppendItem(items, "OnTop3D", Rs("OnTop3D"), 1, r && r->flag, &OnTop3DCommand);
    AppendItem(items, "ShowBelowOutline", Rs("ShowBelowOutline"), below, ShowsBelowOutline(level),
               &ShowBelowOutlineCommand);
    return 0;
}

// ---- Classes ----

LevelRecord* NewClassRecord()
{
    // The name has to be the one LevelDrop tests for, and 0.5 by 0.5 is the size the class graphs
    // are built with.
    return NewLevelRecord("key0", 0.5, 0.5, 0, kDefaultStorey, 1, nullptr);
}

// Gives the class the limits and switches its levels start with. The starting size of 0.5 lies
// within the limits of 0.3 to 5000.
void PutDefaults(SnapperClass* klass)
{
    for (auto [symbol, value] : {std::pair<property*, double> {&zcs::minWidth, 0.3},
                                 {&zcs::minDepth, 0.3},
                                 {&zcs::maxWidth, 5000},
                                 {&zcs::maxDepth, 5000},
                                 {&zcs::stepWidth, 0.1},
                                 {&zcs::stepDepth, 0.1}})
        PutRealProp(klass, symbol, value);
    PutProp(klass, &StdCommonProp::MaxLevelAmount, 10);
    PutProp(klass, &StdCommonProp::ShowBelowOutline, 1);
    LevelRecord* record = NewClassRecord();
    PutStructProp(klass, &zp::FloorLevel, reinterpret_cast<intptr_t>(record));
    // Freed directly after being put, so the property has to hold its own copy, not this pointer.
    FreeLevelRecord(record);
}

Graph* ClassGraph(double l, double w) { return MakeLevelGraph(l, w, LevelInset()); }

// StandardLevel is derived from this class and replaces just the drop. Overrides that still need
// the parent's work call it through ParentSlot, so replacing one here doesn't lose that behaviour.
void SetLevelSlots(SnapperClass* klass)
{
    SetStdSlot(klass, kStdDrag, &LevelDrag);
    SetStdSlot(klass, kStdDragRelease, &LevelDragRelease);
    SetStdSlot(klass, kStdSelect, &LevelSelect);
    SetStdSlot(klass, kStdRelease, &LevelRelease);
    SetStdSlot(klass, kStdEnter, &LevelEnter);
    SetStdSlot(klass, kStdExit, &LevelExit);
    SetStdSlot(klass, kStdAnimate, &LevelAnimate);
    SetStdSlot(klass, kStdDrop, &LevelDrop);
    SetStdSlot(klass, kDisconnect, &LevelDisconnect);
    SetStdSlot(klass, kStdLoaded, &LevelLoaded);
    SetStdSlot(klass, kStdMoveNeighbors, &LevelMoveNeighbors);
    SetStdSlot(klass, kStdStretchable, &AnswerOne);
    SetStdSlot(klass, kStdAnimateWidth, &LevelAnimateWidth);
    SetStdSlot(klass, kStdAnimateDepth, &LevelAnimateDepth);
    SetStdSlot(klass, kStdToolboxShape, &LevelToolboxShape);
    SetStdSlot(klass, kStdAnimateShape, &LevelAnimateShape);
    SetStdSlot(klass, kStdLimitWidth, &LevelLimitWidth);
    SetStdSlot(klass, kStdLimitDepth, &LevelLimitDepth);
    SetStdSlot(klass, kStdBeginAnimation, &LevelBeginAnimation);
    SetStdSlot(klass, kStdEndAnimation, &LevelEndAnimation);
    SetStdSlot(klass, kStdBeginStretchAnimation, &LevelBeginStretchAnimation);
    SetStdSlot(klass, kStdEndStretchAnimation, &LevelEndStretchAnimation);
    SetStdSlot(klass, kStdShowMessage, &LevelShowMessage);
    SetStdSlot(klass, kStdKey, &LevelKeyPressed);
    SetStdSlot(klass, kStdVerifyLoad, &LevelVerifyLoad);
    SetStdSlot(klass, kGroupDeleteOk, &AnswerZero);
    SetStdSlot(klass, kStdBeginDisplay, &LevelBeginDisplay);
    SetStdSlot(klass, kStdReshape, &ReshapeLevel);
    SetStdSlot(klass, kStdStretchMendObj, &LevelStretchMend);
    SetStdSlot(klass, kStdSetRoom, &NoRoom);
    SetStdSlot(klass, kBeforeDraw, &LevelBeforeDraw);
    SetStdSlot(klass, kMayTurnNew, &AnswerZero);
    SetStdSlot(klass, kStdGetContextMenu, &LevelContextMenu);
    // Rotation is refused. The tests for what stands on a level use its upright rectangle of width
    // and depth and take no angle into account.
    SetStdSlot(klass, kStdAllowRot, &AnswerZero);
    SetStdSlot(klass, kFeatureSnapShape, &LevelFeatureSnapShape);
    SetStdSlot(klass, kStdSelectOutline, &EmptyGraph);
    SetStdSlot(klass, kStdScaled, &LevelScaled);
}

void FreeLevelState()
{
    FreeLevelContents();
    FreeLevelRows();
    gPlacing = 0;
}

// ---- Commands ----

void Refresh(Snapper* obj)
{
    // Reshapes through the object's own class, so it serves labels as well as levels.
    RefreshObj(obj, [&] { ReshapeObj(obj); });
}

Snapper* LabelOf(Snapper* level)
{
    if (!FindAttach(level, &StdCommonZname::InvisibleConnect)) return nullptr;
    Snapper* label = GetAttachNameConnect(level, &StdCommonZname::InvisibleConnect);
    return label && IsFullyAlive(label) ? label : nullptr;
}

void SelectAt(Snapper* level, PointValue p)
{
    if (auto select = ObjSlot<void (*)(Snapper*, PointValue)>(level, kStdSelect)) select(level, p);
}

}  // namespace

// ---- Interfaces ----

int32_t IsLevel(const Snapper* obj)
{
    SnapperClass* klass = BasicLevelClass();
    // Decides by class, not by record, and answers 0 for null, for dead objects and while the
    // class doesn't exist yet.
    return obj && IsAlive(obj) && obj->klass && klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

int32_t IsStandardLevel(const Snapper* obj)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "StandardLevel"));
    return obj && IsAlive(obj) && obj->klass && klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

// Copies on first write: a level that only inherits its record gets one of its own, put as a
// property from the shared one. Pointers fetched earlier may still be to the shared record, so use
// the one returned here for writing.
LevelRecord* OwnLevelRecord(Snapper* level)
{
    if (!HasOwnProp(level, &zp::FloorLevel))
        if (LevelRecord* shared = GetLevelRecord(level))
            PutStructProp(level, &zp::FloorLevel, reinterpret_cast<intptr_t>(shared));
    return GetLevelRecord(level);
}

// Lists the levels of the current view only. An object counts if it is fully alive and has a
// record, which is why callers read the record of a listed level without a null test.
std::vector<Snapper*> GetViewLevels()
{
    std::vector<Snapper*> levels;
    View* view = GetCurView();
    if (!view || !view->objects) return levels;
    // The list's first entry is its head, so the walk starts at the one after it.
    for (ViewEntry* e = view->objects->next; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (obj && IsFullyAlive(obj) && GetLevelRecord(obj)) levels.push_back(obj);
    }
    return levels;
}

double LevelInset()
{
    const View* view = GetCurView();
    // The inset grows with the scale and so looks the same at each: 0.05 at scale 50, 0.1 at scale
    // 100. Without a view, 50 is assumed.
    return (view ? GetViewScale(view) : 50) * 0.05 / 50;
}

// Draws the outer rectangle and, at distance e inside it, four lines: for a 4 by 3 level with e
// 0.05 the upper one runs from 0.05 to 3.95.
Graph* MakeLevelGraph(double l, double w, double e)
{
    Graph* graph = NewGraph();
    SetGraphLineColorIndex(AddGRect(graph, 0, 0, l, w, &gd::None), 14);
    Line(graph, e, e, l - e, e);
    Line(graph, e, e, e, w - e);
    Line(graph, l - e, e, l - e, w - e);
    Line(graph, e, w - e, l - e, w - e);
    return graph;
}

// Builds four strips of width e along the sides, so the inside of the level is not part of this
// graph.
Graph* MakeLevelBorderGraph(double l, double w, double e)
{
    Graph* graph = NewGraph();
    AddGRect(graph, 0, 0, l, e, &gd::None);
    AddGRect(graph, 0, 0, e, w, &gd::None);
    AddGRect(graph, 0, w - e, l, e, &gd::None);
    AddGRect(graph, l - e, 0, e, w, &gd::None);
    return graph;
}

// Rebuilds everything that depends on the record's size. It neither redraws nor touches the grid,
// so a caller changing the size has to take the level out of the grid before and put it back
// after. Without a record nothing happens.
void ReshapeLevel(Snapper* level)
{
    const LevelRecord* r = GetLevelRecord(level);
    if (!r) return;
    const double e = LevelInset();
    PutObjGraphs(level, MakeLevelGraph(r->width, r->depth, e),
                 MakeLevelBorderGraph(r->width, r->depth, e));
    if (level->snap) LevelHandles(level->snap, r->width, r->depth);
    if (level->attach) LevelAttaches(level->attach, r->width, r->depth);
    InvalidateBoundBox(level);
}

// Adds the topmost storey's height to its elevation: storeys at 0 and 2.7, each 2.7 high, give
// 5.4. If the level names a toolbox height field, that field's value is the step instead. With no
// storey of that name the start is 0.
double NextLevelHeight(const char* name, Snapper* level)
{
    double top = 0, step = 0;
    for (Snapper* other : GetViewLevels()) {
        const LevelRecord* r = GetLevelRecord(other);
        if (!SameName(r->name, name)) continue;
        // Between storeys at the same elevation, the later one in the view gives the height.
        if (r->elevation > top || std::fabs(r->elevation - top) < kTolerance) {
            top = r->elevation;
            step = r->height;
        }
    }
    if (level && HasProp(level, &StdCommonProp::LevelSelectHeigthDF))
        step = DefaultLevelHeight(level);
    return top + step;
}

double DefaultLevelHeight(Snapper* level)
{
    auto text = [&](property* symbol) {
        const char* s = reinterpret_cast<const char*>(GetPropOrNil(level, symbol));
        return s ? s : "";
    };
    const char* fieldName = text(&StdCommonProp::LevelSelectHeigthDF);
    ZrWidget field =
        *fieldName ? GetToolboxWidget(text(&StdCommonProp::LevelSelectPkg), fieldName) : nullptr;
    if (!field) {
        zprintf("  Level should have a distfield for default height! (%s). Defaults to -> %g\n",
                fieldName, kDefaultStorey);
        return kDefaultStorey;
    }
    // Read before the error test below, which reports on this input. An error or a value under
    // 1e-10 leads to a notice and the default height.
    const double value = ZrDistFieldInput(field);
    if (!ZrDistFieldInputError() && value >= kTolerance) return value;
    CancelSelect();
    DoNoticeRs("StdCommon", "LevelHeightStepError", kNoticeIconInfo, 1, "Continue", "_nil", "_nil");
    return kDefaultStorey;
}

// Counts the level itself too: from the ground of a building at 0, 2.7 and 5.4 the result is 3.
// Null gives 0.
int32_t CountLevelsUp(Snapper* level)
{
    int32_t count = 0;
    // Each storey above lies higher: the walk ends.
    for (const LevelRecord* r = GetLevelRecord(level); level && r;) {
        ++count;
        level = FindLevelAbove(r->name, r->elevation);
        r = GetLevelRecord(level);
    }
    return count;
}

Snapper* AddLevelAbove(Snapper* level)
{
    const LevelRecord* r = GetLevelRecord(level);
    if (!r || !IsFullyAlive(level)) return nullptr;
    Snapper* added = NewSnapper(ObjClass(level), 1);
    if (!added) return nullptr;
    LevelRecord* copy = CopyLevelRecord(r);
    // Measured from the building's highest storey, not from this one: adding from the ground of a
    // building at 0 and 2.7 makes a storey at 5.4.
    copy->elevation = NextLevelHeight(r->name, level);
    PutStructProp(added, &zp::FloorLevel, reinterpret_cast<intptr_t>(copy));
    FreeLevelRecord(copy);
    ReshapeLevel(added);
    // The top of this level's column: the chain of levels on each one's up attach.
    Snapper* top = level;
    // The walk ends at a free attach, at a dying level or on coming back to the start; the guard
    // ends rings that don't pass through the start.
    for (int guard = 0; guard < 10000; guard++) {
        Snapper* next = GetAttachNameConnect(top, &zn::up);
        if (!next || !IsFullyAlive(next) || next == level) break;
        top = next;
    }
    Snap* down = FindSnap(added, &zn::down);
    Attach* up = FindAttach(top, &zn::up);
    // The new storey is connected to the top one when both ends exist, so later moves can follow
    // the connection. Otherwise it is just set at the same position and angle.
    if (down && up) {
        AutoInsertAtAttach(down, up);
    } else {
        AutoInsertAtPos(added, top->p, top->rot);
    }
    PutProp(added, &zcp::dropped, 1);
    // Comes after the insertion, because the label is placed from the level's final position.
    AttachLevelText(added);
    ZoomToSelection();
    if (View* view = GetCurView()) FlushRedraw(view);
    return added;
}

// Can change the selection: if a label or an object on a level is selected, the level becomes
// selected in its place. A selected level is returned as it is. Null when nothing usable is
// selected or no level is found.
Snapper* GetCurrentLevel()
{
    Snapper* selected = GetSelectObj();
    if (!selected || !IsFullyAlive(selected)) return nullptr;
    if (GetLevelRecord(selected)) return selected;
    Snapper* level = nullptr;
    if (IsLevelText(selected))
        level = GetLevelOfText(selected);
    else
        FindLevelAt(selected, &level);
    if (!level) return nullptr;
    CanvasWindow* w = GetCurWindow();
    // The old selection and any pending insertion are dropped before the level is selected.
    if (w) {
        ClearSelectObj(w);
        if (auto drop = reinterpret_cast<void (*)(CanvasWindow*)>(
                GetWindowSlot(w->klass, kWinOnCancelInsert)))
            drop(w);
    }
    SelectAt(level, TransformObjPos(level, MakePoint(0, 0)));
    FlushUpdates();
    return level;
}

void FormatLevelInfo(Snapper* level, char* text, int size)
{
    const LevelRecord* r = GetLevelRecord(level);
    if (!r) {
        text[0] = 0;
        return;
    }
    char length[50], width[50], height[50], next[50], fourth[400];
    FormatDist(length, sizeof length, r->width);
    FormatDist(width, sizeof width, r->depth);
    FormatDist(height, sizeof height, r->elevation);
    if (Snapper* above = FindLevelAbove(r->name, r->elevation)) {
        // The distance is the difference of the two elevations, not the stored height: 2.7 and 5.4
        // give 2.7. The top storey shows a dash instead.
        FormatDist(next, sizeof next, GetLevelRecord(above)->elevation - r->elevation);
        mSafeSPrintf(fourth, "%s %s", Rs("HeightToNextLevel"), next);
    } else {
        mSafeSPrintf(fourth, "%s     -", Rs("HeightToNextLevel"));
    }
    mSafeSPrintfN(text, size, "%s %s\n%s %s\n%s %s\n%s", Rs("Length"), length, Rs("Width"), width,
                  Rs("HeightFromGround"), height, fourth);
}

void ShowLevelInfo(Snapper* level)
{
    char text[400];
    FormatLevelInfo(level, text, sizeof text);
    PutStatusText(text);
}

// Does nothing if the level already has a label, so repeated calls don't add a second one.
void AttachLevelText(Snapper* level)
{
    if (!level || !IsFullyAlive(level) || LabelOf(level)) return;
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "LevelText"));
    Attach* attach = FindAttach(level, &StdCommonZname::InvisibleConnect);
    if (!klass || !attach) return;
    Snapper* label = NewSnapper(klass, 2);
    Snap* snap = label ? FindSnap(label, &StdCommonZname::InvisibleConnect) : nullptr;
    if (!snap) return;
    AutoInsertAtAttach(snap, attach);
    PutProp(label, &zcp::dropped, 1);
    const double h = LevelTextHeight(label);
    FlushGridObj(label);
    // After the connection is made the label is lifted by its own height: for a level at y 5 and a
    // text 0.4 high it goes to 4.6, just above the upper side. Later moves keep this offset.
    SetObjPos(label, level->p.x, level->p.y - h);
    PutInGrid(label);
    if (auto update = ObjSlot<void (*)(Snapper*)>(label, kStdUpdateStateChange)) update(label);
}

void AddLevelCommand()
{
    Snapper* level = GetCurrentLevel();
    if (!level) return;
    if (Snapper* added = AddLevelAbove(level)) SelectAt(added, MakePoint(0, 0));
}

void ReloadLevelCommand()
{
    if (Snapper* level = GetCurrentLevel()) Refresh(level);
}

void SetupLevelCommand() { ShowManageStandardLevelPopup(); }

void OnTop3DCommand()
{
    Snapper* level = GetCurrentLevel();
    LevelRecord* mine = level ? OwnLevelRecord(level) : nullptr;
    if (!mine) return;
    UndoChangeObj(level);
    // The new value comes from the current level and is given to the whole building, not toggled
    // storey by storey: with flags 1, 0, 1 and the middle one current, all become 1. An unnamed
    // level passes its value to all levels of the view.
    const int32_t flag = mine->flag ? 0 : 1;
    const char* name = mine->name;
    for (Snapper* other : GetViewLevels()) {
        const LevelRecord* r = GetLevelRecord(other);
        if (name && !SameName(r->name, name)) continue;
        if (other != level) UndoChangeObj(other);
        OwnLevelRecord(other)->flag = flag;
        if (Snapper* label = LabelOf(other)) Refresh(label);
    }
    SetDrawingModified(1);
}

void ShowBelowOutlineCommand()
{
    Snapper* level = GetCurrentLevel();
    if (!level) return;
    UndoChangeObj(level);
    // Toggles this level alone, unlike OnTop3D. The value is put on the level itself and takes the
    // place of the class's default of 1.
    PutProp(level, &StdCommonProp::ShowBelowOutline, ShowsBelowOutline(level) ? 0 : 1);
    Refresh(level);
    if (Snapper* label = LabelOf(level)) Refresh(label);
    SetDrawingModified(1);
}

int32_t ShowsBelowOutline(const Snapper* level)
{
    return GetPropOrNil(level, &StdCommonProp::ShowBelowOutline) ? 1 : 0;
}

void InitBasicLevelClass()
{
    // Without the parent or RectCenterClass no class is made, and IsLevel goes on answering 0.
    if (!Parent() || !GetClass("ZR", "RectCenterClass")) return;
    SnapperClass* klass = NewSnapperClass("StdCommon", "BasicLevel", Parent(), ClassGraph(0.5, 0.5),
                                          MakeLevelBorderGraph(0.5, 0.5, LevelInset()));
    SetClassOwnGraphs(klass);
    PutDefaults(klass);
    SetLevelSlots(klass);
    // The class may be set up more than once, but the load hook is added a single time.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        PutAfterLoadHook(&AfterLoad);
    }
}

void InitStandardLevelClass()
{
    auto* parent = BasicLevelClass();
    // The stretch class is needed for the handles and LevelText for the labels. If one is missing,
    // the function returns without a class or message, so those two have to be set up first.
    if (!parent || !GetClass("StdCommon", "LevelWidthDepthStretchClass") ||
        !GetClass("StdCommon", "LevelText"))
        return;
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "StandardLevel", parent, ClassGraph(0.5, 0.5),
                        MakeLevelBorderGraph(0.5, 0.5, LevelInset()));
    SetClassOwnGraphs(klass);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    PutClassSnaps(klass, LevelHandles(nullptr, 0.5, 0.5), 0.9, LevelAttaches(nullptr, 0.5, 0.5));
    // The drop that opens the setup dialog is set for this class only; a level derived directly
    // from BasicLevel is dropped without it.
    SetStdSlot(klass, kStdDrop, &StandardLevelDrop);
    static bool registered = false;
    if (!registered) {
        registered = true;
        PutQuitCallback(&FreeLevelState);
    }
}
