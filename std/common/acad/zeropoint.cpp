// The zero point class, the default one of the drawing and its settings dialog.
#include "std/common/acad/zeropoint.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/acadblock.h"
#include "std/common/classkit.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/stdsyms.h"
#include "std/common/stdui.h"

namespace {

// Registers a plan object that marks a point with a height, moves the default flag from one such
// object to another, and edits the height in a popup. Selecting or dropping an object goes through
// SetDefaultZeroPoint, which rewrites the flag property, rebuilds the symbols and updates the
// cached pointer that GetZeroPointOrigin later reads through GetDefaultZeroPoint. The dialog works
// on a shared pair, the edited object and a changed mark: loading sets them, typing raises the
// mark, applying writes the height. InitACad3ZeroPointClass has to run first, because the other
// functions find the class by its registered name.
constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "ACad3ZeroPointSettings";
// Slots of the line-drawing base class the kernel leaves unnamed.
constexpr int32_t kMoveSlot = 13, kFeatureSnapSlot = 172, kFeatureSnapShapeSlot = 175;
constexpr int32_t kWaiting = 1;  // the shape state of a tool following the mouse

// Cache of the flagged object. The property IsDefaultACad3ZeroPt on the object is what counts;
// when this is null or no longer alive, GetDefaultZeroPoint finds the object again by scanning.
Snapper* gDefault = nullptr;
// The last lock value passed on. It starts at -1, which is neither 0 nor 1, so the first
// notification with either value gets through.
int32_t gLockSeen = -1;
// One graph shared by the zero points, made on first request and owned here until Forget deletes
// it.
Graph* gFeatureShape = nullptr;
// Build can run again through Reopen; this keeps the two selection hooks from being registered a
// second time.
bool gHooksInstalled = false;
// The object whose height the dialog shows, or null. It may die while the dialog is open, so test
// it with EditedAlive before use.
Snapper* gEdited = nullptr;
// Raised by typing in the field, cleared by Load and Apply. While it is false, Apply writes
// nothing and makes no undo step.
bool gChanged = false;

// Looked up by name on each call, so no class pointer is kept here that could outlive the record.
// Callers check for null.
SnapperClass* ZeroPointClass()
{
    return static_cast<SnapperClass*>(GetClass(kPkg, "ACad3ZeroPoint"));
}
// The line-drawing tools' base class, so that a zero point is placed, snapped and locked as
// they are; a program without the line-drawing package places it as a plain object.
SnapperClass* Parent()
{
    auto* shapes = static_cast<SnapperClass*>(GetClass("StdCommonSuperDraw", "SpdBasic"));
    return shapes ? shapes : GetObjCursorClass();
}
// Fetches the parent class's function for a slot, so that an override can run the inherited
// behaviour first. It starts from the zero point class and not from the object's own class. The
// cast is unchecked: Fn must match the signature the slot really has. Null means no class, no
// parent or an empty slot.
template <class Fn> Fn Up(int32_t slot)
{
    SnapperClass* klass = ZeroPointClass();
    auto* parent =
        klass ? static_cast<SnapperClass*>(static_cast<ClassRecord*>(klass->parent)) : nullptr;
    return parent ? reinterpret_cast<Fn>(ClassSlots(parent)[slot]) : nullptr;
}
void UpPoint(int32_t slot, Snapper* obj, PointValue p)
{
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(slot)) fn(obj, p);
}

double Width(const PropertyHolder* obj) { return GetRealPropOrZero(obj, &zcs::width); }
bool IsDefault(const PropertyHolder* obj)
{
    return GetPropOrNil(obj, &StdCommonProp::IsDefaultACad3ZeroPt) != 0;
}

int32_t State(const Snapper* obj) { return static_cast<int32_t>(GetPropOrNil(obj, &zp::State)); }

// The second graph handed over beside the drawn symbol: a full square centred on the object's
// origin. For a width of 0.5 it runs from -0.25 to 0.25 both ways, so it also covers the gaps
// between the dashes.
Graph* Square(const PropertyHolder* obj)
{
    const double w = Width(obj);
    Graph* graph = NewGraph();
    AddGRect(graph, -w / 2, -w / 2, w, w, &gd::None);
    return graph;
}

// Places one snap at half the width to the right of the centre, at x = 0.25 for a width of 0.5.
// With a previous list the call updates that list and returns its head, so the caller's pointer
// stays good; with null it returns a new snap.
Snap* Snaps(Snap* previous, const PropertyHolder* obj)
{
    if (previous) BeginSnapReshape(previous);
    Snap* snap =
        NewSnapXY(kPkg, GetBasicSnapClass(), nullptr, Width(obj) / 2, 0, 0, nullptr, &zn::none);
    if (previous) BeginSnapReshape(nullptr);
    return previous ? previous : snap;
}

// The bounding box is invalidated last, after the graphs it depends on have been replaced. The
// width and the default flag are read afresh, so call this after changing either.
void Reshape(Snapper* obj)
{
    PutObjGraphs(obj, BuildZeroPointGraph(obj), Square(obj));
    if (obj->snap) Snaps(obj->snap, obj);
    InvalidateBoundBox(obj);
}

// The objects of the drawing window, newest first.
template <class Fn> void ForViewObjects(Fn fn)
{
    View* view = GetCurView();
    if (!view || !view->objects) return;
    // The list head carries no object, so the walk starts behind it. The next pointer is read
    // after fn returns, so fn must leave the current entry in place.
    for (ViewEntry* e = view->objects->next; e; e = e->next)
        if (e->link && e->link->obj) fn(e->link->obj);
}

// For an object that is in a view. SetDefaultZeroPoint calls Reshape directly for one that is not.
void Redraw(Snapper* obj)
{
    RefreshObj(obj, [obj] { Reshape(obj); });
}

// Restores the cache from the flag stored with the object. If several loaded objects carry the
// flag, the last one loaded is cached until SetDefaultZeroPoint clears the others.
void Loaded(Snapper* obj)
{
    if (auto fn = Up<void (*)(Snapper*)>(kStdLoaded)) fn(obj);
    if (IsDefault(obj)) gDefault = obj;
}

// Fills the slot that asks whether rotation is allowed; the 0 refuses it.
intptr_t Never(Snapper*) { return 0; }

void Select(Snapper* obj, PointValue p)
{
    // A tool not yet placed is placed by this press: the base class notes the press's time,
    // and the release that follows drops it.
    const bool placing = !IsDropped(obj) && State(obj) == kWaiting;
    // The placing test above has to come before this call, since the base class may change the
    // state it reads. The call may also end the object's life, which is why the steps after it
    // check again.
    UpPoint(kStdSelect, obj, p);
    // Leaving the waiting state makes later moves take the plain branch of Move, without the
    // feature snap.
    if (placing && IsFullyAlive(obj)) PutProp(obj, &zp::State, 0);
    if (IsFullyAlive(obj)) SetDefaultZeroPoint(obj, 1);
}

void Drop(Snapper* obj, PointValue p)
{
    // The parent settles the object first; it becomes the default only if it survived that.
    UpPoint(kStdDrop, obj, p);
    if (IsFullyAlive(obj)) SetDefaultZeroPoint(obj, 1);
}

void OpenAndRun()
{
    OpenZeroPointSettings();
    RunPopupCallback(kPkg, kPopup);
}

intptr_t Click2(Snapper* obj, PointValue)
{
    // While an animation runs the dialog stays closed, yet the return value is the same as when it
    // opens.
    if (IsAnimating(obj)) return 1;
    OpenAndRun();
    return 1;
}

// The parent's answer is passed on unchanged. Both pointers are dropped whatever the mode is, so
// neither the export origin nor the dialog keeps using an object on its way out.
intptr_t InDeadPool(Snapper* obj, int32_t mode)
{
    auto fn = Up<intptr_t (*)(Snapper*, int32_t)>(kStdInDeadPool);
    const intptr_t result = fn ? fn(obj, mode) : 0;
    if (gDefault == obj) gDefault = nullptr;
    if (gEdited == obj) gEdited = nullptr;
    return result;
}

void Move(Snapper* obj, PointValue p)
{
    if (!GetAnimation()) return;
    if (State(obj) == kWaiting) {
        // The slot is taken from the object's own class. p goes in both as the pointer position
        // and as the place for the result, so a snap that is found replaces the position before
        // the parent moves the object there.
        if (auto snap = reinterpret_cast<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(
                ClassSlots(ObjClass(obj))[kFeatureSnapSlot]))
            snap(obj, 1, p, &p);
        UpPoint(kMoveSlot, obj, p);
        Reshape(obj);
        return;
    }
    UpPoint(kMoveSlot, obj, p);
}

// The shape is a line of no length with width 18. Callers get the shared graph and must not delete
// it.
Graph* FeatureShape(Snapper*)
{
    if (!gFeatureShape) {
        gFeatureShape = NewGraph();
        SetGraphLineWidth(AddGVector(gFeatureShape, 0, 0, 0, 0, &gd::None), 18);
    }
    return gFeatureShape;
}

// Reshape runs first so that the graph copied is up to date. The scaling is applied to a copy,
// which leaves the object's own graph at plan size: a symbol 0.5 wide appears 0.6 wide in the
// toolbox.
Graph* ToolboxShape(Snapper* obj)
{
    Reshape(obj);
    Graph* graph = NewGraph();
    AppendGraph(graph, CopyGraph(GetObjGraph(obj)));
    return PutGraphScale(graph, 1.2);
}

// The menu command receives no object, so it works on the selection and does nothing if that is
// not a zero point.
void SetupCommand()
{
    if (IsACad3ZeroPoint(GetSelectObj())) OpenAndRun();
}

intptr_t ContextMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs(kPkg, "SetupMenuItem"), "", "",
                                    1, 0, 0, &SetupCommand, nullptr));
    return 0;
}

// Stands in the slots for setting and clearing a room, so the parent's room handling does not run
// for zero points.
void NoRoom(Snapper*, Snapper*) { }

void SetZeroPointsLocked(int32_t locked)
{
    // A repeated value returns here, which spares the walk over the drawing.
    if (locked == gLockSeen) return;
    gLockSeen = locked;
    ForViewObjects([&](Snapper* obj) {
        if (IsACad3ZeroPoint(obj)) PutProp(obj, &zp::LockedOnDrawing, locked);
    });
}

// Runs when the class is destroyed. Both object pointers refer to instances of that class, so they
// are cleared with it. The shared graph is set to null after deletion so that FeatureShape would
// build a new one instead of returning freed memory.
void Forget(ClassRecord* record)
{
    DestroySnapperClass(record);
    gDefault = nullptr;
    gEdited = nullptr;
    if (gFeatureShape) {
        DeleteGraph(gFeatureShape);
        gFeatureShape = nullptr;
    }
}

// ---- The settings dialog ----

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
// Enters the widget in two tables under the same name: the one for resource widgets and the
// popup's own, which is where W looks it up. A widget that skips this is not found by LayOut or
// EnableUpdate.
void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}
int32_t Right(ZrWidget w) { return ZrGetWidgetX(w) + ZrGetWidgetWidth(w); }
int32_t Bottom(ZrWidget w) { return ZrGetWidgetY(w) + ZrGetWidgetHeight(w); }

bool EditedAlive() { return gEdited && IsFullyAlive(gEdited) && !IsInDeadpool(gEdited); }

// The order matters: the first call switches the children of Control together, the buttons among
// them, and the later calls then set single widgets. Cancel is therefore enabled again afterwards,
// so the dialog can still be left when nothing is being edited.
void EnableUpdate()
{
    const bool live = EditedAlive();
    if (ZrWidget c = W("Control")) ZrEnableChildren(c, live ? 1 : 0);
    if (ZrWidget f = W("ZDistField")) ZrEnableWidget(f, live ? 1 : 0);
    if (ZrWidget b = W("CancelButton")) ZrEnableWidget(b, 1);
    if (ZrWidget b = W("OKButton")) ZrEnableWidget(b, live ? 1 : 0);
    if (ZrWidget b = W("ApplyButton")) ZrEnableWidget(b, live && gChanged ? 1 : 0);
}

// Null means nothing to edit and disables everything but Cancel; an object of another kind leaves
// the dialog as it was. The changed mark is cleared after the field is filled, so a change
// reported by the filling itself does not count as an edit.
void Load(Snapper* obj)
{
    if (obj && !IsACad3ZeroPoint(obj)) return;
    gEdited = obj;
    if (obj)
        if (ZrWidget f = W("ZDistField")) ZrSetDistFieldInput(f, GetRealPropOrZero(obj, &zp::z));
    gChanged = false;
    EnableUpdate();
}

void Apply()
{
    if (EditedAlive() && gChanged)
        if (ZrWidget f = W("ZDistField")) {
            // The undo record is taken before the height is written, so that it holds the old
            // value.
            UndoChangeObj(gEdited);
            PutRealProp(gEdited, &zp::z, ZrDistFieldInput(f));
        }
    gChanged = false;
    EnableUpdate();
}

// Serves as both of the field's callbacks. The object keeps its old height until Apply.
void Edited(ZrWidget, const void*)
{
    gChanged = true;
    EnableUpdate();
}

void LayOut()
{
    ZrWidget label = W("ZLabel"), field = W("ZDistField"), box = W("SettingsContainer");
    ZrWidget ok = W("OKButton"), cancel = W("CancelButton"), apply = W("ApplyButton");
    // The positions depend on one another, so a missing widget leaves the whole layout untouched.
    if (!label || !field || !box || !ok || !cancel || !apply) return;
    // A label 60 wide puts the field at x = 80 and the label at 80 - 60 - 5 = 15, so the label's
    // left margin is 15 whatever its width.
    ZrSetWidgetPos(field, ZrGetWidgetWidth(label) + 20, 12);
    ZrSetWidgetPos(label, ZrGetWidgetX(field) - ZrGetWidgetWidth(label) - 5,
                   ZrGetWidgetY(field) + 2);
    ZrSetWidgetSize(box, Right(field) + 12, Bottom(field) + 12);
    // Places the buttons from right to left, starting at the right edge of the box. It is a lambda
    // because the row has to be placed again if the box is widened.
    auto buttons = [&] {
        ZrSetWidgetPos(apply, Right(box) - ZrGetWidgetWidth(apply), Bottom(box) + 12);
        ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel),
                       ZrGetWidgetY(apply));
        ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), ZrGetWidgetY(apply));
    };
    buttons();
    const int32_t span = Right(apply) - ZrGetWidgetX(ok);
    // Three buttons of 80 with two gaps of 6 span 252. A box 200 wide is widened to 252, and the
    // second pass then brings the OK button level with the box's left edge.
    if (span > ZrGetWidgetWidth(box)) {
        ZrSetWidgetSize(box, span, ZrGetWidgetHeight(box));
        buttons();
    }
    // The inner container is sized before the window, because the window is fitted to it.
    ZrAutoSizeWidget(W("Control"), 6);
    ZrFitPopupToChildren(W("Window"));
}

// A selection that is empty or of another kind loads null, so the dialog opens with its field
// disabled.
void Shown(ZrWidget)
{
    LayOut();
    Snapper* selected = GetSelectObj();
    Load(IsACad3ZeroPoint(selected) ? selected : nullptr);
}

int OkPressed(ZrWidget)
{
    Apply();
    return 1;
}
// Typed values stay in the field until Apply, so there is nothing to take back here; a height
// already applied stays.
int CancelPressed(ZrWidget) { return ReturnTrue(); }
int ApplyPressed(ZrWidget)
{
    Apply();
    return 0;
}

// The selection hooks stay registered after the dialog closes, so they ask this before touching
// its widgets.
bool DialogShown()
{
    ZrWidget window = W("Window");
    return window && ZrIsPopupVisible(window);
}

void SelectedHook(Snapper* obj, Snapper*)
{
    if (!DialogShown() || IsAutoInsert()) return;
    if (IsACad3ZeroPoint(obj)) {
        // The children are enabled together first; Load comes last and settles the single buttons
        // through EnableUpdate.
        if (ZrWidget c = W("Control")) ZrEnableChildren(c, 1);
        LayOut();
        Load(obj);
    } else {
        if (ZrWidget c = W("Control")) ZrEnableChildren(c, 0);
        if (ZrWidget b = W("CancelButton")) ZrEnableWidget(b, 1);
    }
}

// An edit not yet applied is dropped here, because Load clears the changed mark.
void DeselectedHook(Snapper*, Snapper*)
{
    if (DialogShown()) Load(nullptr);
}

void Build();

// Builds the widgets anew and puts the window at the given position. The position is set after
// showing the window, so it has the last word over where showing placed it.
void Reopen(double x, double y, float, float)
{
    Build();
    if (ZrWidget window = W("Window")) {
        ZrPopupShow(window);
        ZrSetWidgetPos(window, x, y);
    }
}

void Build()
{
    ScriptDialogWindow look;
    look.positionMode = 3;
    const ScriptDialogFrame frame =
        BeginScriptDialog(kPkg, kPopup, "popup/zeropoint.res", &Reopen, &Shown, look);
    ZrWidget control = frame.control;
    ResetRSWidgetProps();
    // The label and the field are children of this box, while the buttons are children of Control
    // beside it. LayOut relies on that: it places the field by the box's inner margins and the
    // buttons by the box's outer edges.
    ZrWidget box = CreateRSContainer(kPkg, kPopup, "SettingsContainer", control, nullptr);
    Put("SettingsContainer", box);
    ResetRSWidgetProps();
    Put("ZLabel", CreateRSMessage(kPkg, kPopup, "ZLabel", box));
    ResetRSWidgetProps();
    Put("ZDistField",
        CreateRSDistField(kPkg, kPopup, "ZDistField", box, &Edited, &Edited, nullptr));
    ResetRSWidgetProps();
    Put("OKButton", CreateRSButton(kPkg, kPopup, "OKButton", control, &OkPressed));
    ResetRSWidgetProps();
    Put("CancelButton", CreateRSButton(kPkg, kPopup, "CancelButton", control, &CancelPressed));
    ResetRSWidgetProps();
    Put("ApplyButton", CreateRSButton(kPkg, kPopup, "ApplyButton", control, &ApplyPressed));
    ClearForthDict();
    if (!gHooksInstalled) {
        gHooksInstalled = true;
        PutSelectedHook(&SelectedHook);
        PutDeselectedHook(&DeselectedHook);
    }
    // Needs the six widgets entered through Put above.
    LayOut();
}

}  // namespace

int32_t IsACad3ZeroPoint(const Snapper* obj)
{
    SnapperClass* klass = obj ? ZeroPointClass() : nullptr;
    return klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

Graph* BuildZeroPointGraph(const PropertyHolder* obj)
{
    const double w = Width(obj);
    Graph* graph = NewGraph();
    // With a width of 0.5 the radius is 1.5 * 0.5 / 4 = 0.1875. The red circle of the default
    // point has radius 0.225, so the two stay apart at this width.
    AddGCircle(graph, 0, 0, 1.5 * w / 4, &gd::None);
    // The small centre cross is 0.02 long whatever the width.
    for (auto [x0, y0, x1, y1] :
         {std::array<double, 4> {-0.01, 0, 0.01, 0}, std::array<double, 4> {0, -0.01, 0, 0.01}})
        SetGraphLineWidth(AddGVector(graph, x0, y0, x1, y1, &gd::None), 9);
    // Start and end of four dashes, mirrored about 0 and used for both axes. For a width of 0.5
    // they are -0.25 to -0.125, -0.078 to -0.031, 0.031 to 0.078 and 0.125 to 0.25.
    const double dashes[4][2] = {
        {-w / 2, -w / 4}, {-2.5 * w / 16, -w / 16}, {w / 16, 2.5 * w / 16}, {w / 4, w / 2}};
    for (const auto& d : dashes) {
        SetGraphLineWidth(AddGVector(graph, d[0], 0, d[1], 0, &gd::None), 18);
        SetGraphLineWidth(AddGVector(graph, 0, d[0], 0, d[1], &gd::None), 18);
    }
    if (obj && IsDefault(obj))
        SetGraphLineColor(AddGCircle(graph, 0, 0, 0.9 * w / 2, &gd::None), MakeRgb(255, 0, 0));
    return graph;
}

// A live cached pointer is returned without a scan. Otherwise the current window is searched, and
// since its newest objects come first, the newest flagged one wins.
Snapper* GetDefaultZeroPoint()
{
    if (gDefault && IsFullyAlive(gDefault)) return gDefault;
    gDefault = nullptr;
    ForViewObjects([&](Snapper* obj) {
        if (!gDefault && IsACad3ZeroPoint(obj) && IsFullyAlive(obj) && IsDefault(obj))
            gDefault = obj;
    });
    return gDefault;
}

// Clears the cache but not the flag on the object, so the next query scans the current window and
// may find the same one.
void ForgetDefaultZeroPoint() { gDefault = nullptr; }

void SetDefaultZeroPoint(Snapper* zp, int32_t refresh)
{
    if (!IsACad3ZeroPoint(zp)) return;
    ForViewObjects([&](Snapper* obj) {
        if (obj != zp && IsACad3ZeroPoint(obj) && IsDefault(obj)) {
            // The flag goes before the redraw, because BuildZeroPointGraph reads it to decide on
            // the red circle.
            RemovePropIfAny(obj, &StdCommonProp::IsDefaultACad3ZeroPt);
            Redraw(obj);
        }
    });
    PutProp(zp, &StdCommonProp::IsDefaultACad3ZeroPt, 1);
    if (GetObjView(zp))
        Redraw(zp);
    else
        Reshape(zp);
    gDefault = zp;
    if (refresh)
        if (View* view = GetObjView(zp)) RefreshViewWindow(view);
}

Snapper* CreateDefaultZeroPoint()
{
    SnapperClass* klass = ZeroPointClass();
    View* view = GetCurView();
    if (!klass || !view) return nullptr;
    // Starting values beyond the usual coordinates, so that the first object replaces them. If no
    // object counts, the new point is placed at exactly these values.
    double left = 40000, top = -40000;
    ForViewObjects([&](Snapper* obj) {
        // Imported drawing objects count even when hidden; others must be visible and not excluded
        // from the export.
        const bool counts = IsACad3Object(obj) || IsACad3Block(obj) || IsDwgBlock(obj) ||
                            (IsZVisible(obj) && !GetPropOrNil(obj, &zp::DTNotOnACadExport));
        const Graph* graph = counts ? GetObjGraph(obj) : nullptr;
        if (!graph) return;
        BoundsBox box = MakeEmptyBox();
        AddGraphBounds(graph, PointValue {0, 0}, 0, 1, &box);
        // A box that no graph part has widened still holds its initial value and would spoil the
        // minimum.
        if (box.min.x == HugeCoord) return;
        const PointValue p = GetObjPos(obj);
        // The bounds are relative to the object. With min.x = -1, max.y = 2 and a position of (10,
        // 5) the candidates are x = 9 and y = 7. The two extremes are kept separately and may come
        // from different objects.
        const double x = box.min.x + p.x, y = box.max.y + p.y;
        if (x < left && std::fabs(x - left) >= 1e-10) left = x;
        if (y > top && std::fabs(y - top) >= 1e-10) top = y;
    });
    Snapper* zp = NewSnapper(klass, 9);
    if (!zp) return nullptr;
    SetObjPos(zp, left, top);
    SetObjRot(zp, 0);
    // Shown and in the grid at once: the plan draws it when an export adds it.
    InsertAndShow(view, zp, MakePoint(left, top), 0);
    // No mouse drop follows, so the object is marked as dropped here; otherwise it could still
    // pass for one being placed.
    PutProp(zp, &zcp::dropped, 1);
    SetDefaultZeroPoint(zp, 0);
    return zp;
}

// Without a default point the coordinates are 0 and so is present. Test present, because 0, 0, 0
// is also a possible position.
ZeroPointOrigin GetZeroPointOrigin()
{
    ZeroPointOrigin origin;
    if (Snapper* zp = GetDefaultZeroPoint()) {
        const PointValue p = GetObjPos(zp);
        origin = ZeroPointOrigin {p.x, p.y, GetRealPropOrZero(zp, &zp::z), 1};
    }
    return origin;
}

void InitACad3ZeroPointClass()
{
    SnapperClass* parent = Parent();
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass(kPkg, "ACad3ZeroPoint", parent, nullptr, nullptr);
    if (!klass) return;
    klass->destroy = &Forget;
    SetClassOwnGraphs(klass);
    // The width must be set before the class graphs and snaps are built further down, since they
    // read it from the class record.
    PutRealProp(klass, &zcs::width, 0.5);
    PutRealProp(klass, &zcs::depth, 0.5);
    PutRealProp(klass, &zp::z, 0);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdAllowRot, &Never);
    SetStdSlot(klass, kStdSelect, &Select);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdInDeadPool, &InDeadPool);
    SetStdSlot(klass, kMoveSlot, &Move);
    SetStdSlot(klass, kFeatureSnapShapeSlot, &FeatureShape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
    SetStdSlot(klass, kStdSetRoom, &NoRoom);
    SetStdSlot(klass, kStdClearRoom, &NoRoom);
    PutClassGraphs(klass, BuildZeroPointGraph(klass), Square(klass));
    PutClassSnaps(klass, Snaps(nullptr, klass), 0.9, nullptr);
    // Once per definition: a second call of the listener changes nothing.
    AddSuperDrawLockListener(&SetZeroPointsLocked);
}

// The widgets are built once and found again by name; later calls just show the window.
void OpenZeroPointSettings()
{
    if (!W("Window")) Build();
    if (ZrWidget window = W("Window")) ZrPopupShow(window);
}

void InstallZeroPointSettings() { PutStdCommonDialog(kPopup, &OpenZeroPointSettings); }
