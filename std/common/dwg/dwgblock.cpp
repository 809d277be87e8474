// The placeholder "Dwg" and the imported entity "DwgBlock" (see dwgblock.h).
#include "std/common/dwg/dwgblock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/program.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/dump.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/entbase.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/tagwriter.h"
#include "std/common/classkit.h"
#include "std/common/dwg/body3d.h"
#include "std/common/dwg/import.h"
#include "std/common/dwg/layersnap.h"
#include "std/common/dwg/merge.h"
#include "std/common/dwg/model.h"
#include "std/common/dwg/viewer.h"
#include "std/common/stdsyms.h"

// Defines two object classes for imported drawings: a framed pictogram that opens the import, and
// a block that shows one entity of the drawing's model. A block stores a handle, an offset and a
// scale, and drawing, tooltip, menu and exploding look the entity up in the model through them.
// The Init functions fill the class slots, and from then on the handlers run from those slots or
// as menu callbacks that start from the selected object. Layer switches live on the shared model,
// so a change is recorded for undo by layer name and the blocks are then rebuilt. Exploding
// replaces an insert by blocks of its parts, or sends shapes through a sink to a merger and the
// makers in gMakers.
ZR_SOURCE_NAME("std/common/dwg/dwgblock");

namespace {

constexpr int32_t kToolTip = 162;
constexpr const char* kPkg = "StdCommon";

SnapperClass* DwgClass() { return static_cast<SnapperClass*>(GetClass(kPkg, "Dwg")); }
SnapperClass* DwgBlockClass() { return static_cast<SnapperClass*>(GetClass(kPkg, "DwgBlock")); }

// Fetches a method of the parent class, so that an override in this file can chain to it. Callers
// test the result before calling, since the slot may be empty.
template <class Fn> Fn Cursor(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

// A preference that was never set gives an empty string, so the strings of a DwgFileInfo can be
// built from the result without a test.
const char* Pref(const char* name) { return HasPref("Std", name) ? GetPrefSTR("Std", name) : ""; }

// ---- The placeholder's pictogram ----

void Rect(Graph* g, double x, double y, double w, double h, int line, int fill)
{
    // A negative colour index leaves the rectangle's own default in place; the pictogram's
    // outermost rectangle uses this for its line.
    Graph* r = AddGRect(g, x, y, w, h, &gd::None);
    if (line >= 0) SetGraphLineColorIndex(r, line);
    if (fill >= 0) SetGraphFillColorIndex(r, fill);
}

Graph* Icon()
{
    // Later parts are drawn over earlier ones, so the order of the calls below is the stacking
    // order: three nested rectangles, the page with its folded corner, the cross and last the
    // small squares.
    Graph* icon = NewGraph();
    Rect(icon, 0, 0, 0.5, 0.4, -1, 1);
    Rect(icon, 0.02, 0.02, 0.46, 0.36, 2, 2);
    Rect(icon, 0.04, 0.04, 0.42, 0.32, 3, 3);
    // The points are relative to (x, y), where the outline starts, and not to the point before.
    // The page at (0.07, 0.07) with the point (0.5, 0) therefore reaches x = 0.57 in the icon.
    auto path = [&](double x, double y, std::initializer_list<std::pair<double, double>> pts) {
        Graph* p = AddGPath(icon, x, y, 1, &gd::None);
        GPathMoveToXY(p, 0, 0);
        for (auto [px, py] : pts) GPathLineToXY(p, px, py);
        EndGPath(p, 1);
        return p;
    };
    SetGraphFillColorIndex(
        path(0.07, 0.07, {{0.5, 0}, {0.5, 0.3}, {0.4, 0.3}, {0.4, 0.4}, {0, 0.4}}), 1);
    Graph* red = path(0.11, 0.11, {{0.42, 0}, {0.42, 0.22}, {0.32, 0.22}, {0.32, 0.32}, {0, 0.32}});
    SetGraphLineColor(red, MakeRgb(255, 0, 0));
    SetGraphFillColor(red, MakeRgb(255, 0, 0));
    // The fold fills the notch cut out of the page. It starts at the page's point (0.07 + 0.5,
    // 0.07 + 0.3) = (0.57, 0.37) and runs to (0.47, 0.47) and (0.47, 0.37), so moving the page
    // means moving this too.
    Graph* corner = path(0.57, 0.37, {{-0.1, 0.1}, {-0.1, 0}});
    SetGraphLineType(corner, 6);
    SetGraphFillColorIndex(corner, 2);
    Graph* cross = path(0.115, 0.235,
                        {{0.07, 0},
                         {0.07, -0.05},
                         {0.12, -0.05},
                         {0.12, -0.12},
                         {0.14, -0.12},
                         {0.14, -0.05},
                         {0.19, -0.05},
                         {0.19, 0},
                         {0.42, 0},
                         {0.42, 0.02},
                         {0.19, 0.02},
                         {0.19, 0.07},
                         {0.14, 0.07},
                         {0.14, 0.2},
                         {0.12, 0.2},
                         {0.12, 0.07},
                         {0.07, 0.07},
                         {0.07, 0.02},
                         {0, 0.02}});
    SetGraphLineColorIndex(cross, 3);
    SetGraphFillColorIndex(cross, 3);
    Graph* mid = AddGRect(icon, 0.205, 0.205, 0.08, 0.08, &gd::None);
    SetGraphLineColor(mid, MakeRgb(255, 0, 0));
    SetGraphFillColor(mid, MakeRgb(255, 0, 0));
    static const double kSquares[][2] = {
        {0.235, 0.235}, {0.135, 0.135}, {0.185, 0.135}, {0.135, 0.185}, {0.285, 0.135},
        {0.335, 0.135}, {0.385, 0.135}, {0.435, 0.135}, {0.485, 0.135}, {0.335, 0.185},
        {0.385, 0.185}, {0.435, 0.185}, {0.485, 0.185}, {0.135, 0.285}, {0.135, 0.335},
        {0.185, 0.335}, {0.135, 0.385}, {0.185, 0.385}, {0.335, 0.285}, {0.385, 0.285},
        {0.435, 0.285}, {0.485, 0.285}, {0.285, 0.335}, {0.335, 0.335}, {0.385, 0.335},
        {0.285, 0.385}, {0.335, 0.385}, {0.385, 0.385}};
    for (const auto& s : kSquares) Rect(icon, s[0], s[1], 0.02, 0.02, 3, 3);
    return icon;
}

// The gap between the pictogram and its outer frame: at least 0.16, and 1.8 percent of the longer
// side once that is more, from a side of about 8.9 on. A side of 0.57 gets 0.16, a side of 10 gets
// 0.18.
double Margin(double w, double h) { return std::max(0.16, 0.018 * std::max(w, h)); }

// Builds the visible graph and, on the way, stores width, height and start point on the holder.
// OuterFrame and PlaceholderSnaps read those properties, so this has to run before them. The
// holder may be an object or the class itself.
Graph* FramedIcon(PropertyHolder* holder)
{
    Graph* icon = Icon();
    const RectValue b = GetGraphBounds(icon);
    const bool toolbox = GetPropOrNil(holder, &zp::IsInToolbox) != 0;
    auto* obj = static_cast<Snapper*>(holder);
    // The class is ruled out first because it is no Snapper: the cast pointer may only be used
    // once the holder is known to be an object.
    const bool dragging = holder != DwgClass() && IsAnimating(obj);
    PutRealProp(holder, &zcs::width, b.width);
    PutRealProp(holder, &zcs::height, b.height);
    PutPointProp(holder, &StdCommonProp::BoundBoxStartP, b.x, b.y);
    Graph* graph = NewGraph();
    if (dragging) {
        // While dragged only the frames are shown. The icon was still needed for its bounds, and
        // as no graph takes it over it has to be freed here.
        DeleteGraph(icon);
    } else {
        AppendGraph(AddSubGraphScaled(graph, b.x, b.y, 0, 1, &gd::None), icon);
    }
    // In the toolbox the bare pictogram is enough; the two frames are left off, but the size
    // properties above are already stored.
    if (toolbox) return graph;
    const double o = Margin(b.width, b.height);
    SetGraphLineColorIndex(AddGRect(graph, b.x, b.y, b.width, b.height, &gd::None), 6);
    Graph* outer = AddGRect(graph, b.x - o, b.y - o, b.width + 2 * o, b.height + 2 * o, &gd::None);
    SetGraphLineType(outer, dragging ? 1 : 2);
    SetGraphLineColorIndex(outer, 6);
    return graph;
}

Graph* OuterFrame(const PropertyHolder* holder)
{
    // Computes the same outer rectangle as FramedIcon, from the stored properties instead of from
    // the icon. Both use Margin, so the two outlines stay equal as long as neither changes its
    // formula alone.
    const double w = GetRealPropOrZero(holder, &zcs::width),
                 h = GetRealPropOrZero(holder, &zcs::height), o = Margin(w, h);
    const PointValue s = GetPointPropOrZero(holder, &StdCommonProp::BoundBoxStartP);
    Graph* graph = NewGraph();
    AddGRect(graph, s.x - o, s.y - o, w + 2 * o, h + 2 * o, &gd::None);
    return graph;
}

Snap* PlaceholderSnaps(Snap* previous, const PropertyHolder* holder)
{
    const double w = GetRealPropOrZero(holder, &zcs::width),
                 h = GetRealPropOrZero(holder, &zcs::height), o = Margin(w, h);
    const PointValue s = GetPointPropOrZero(holder, &StdCommonProp::BoundBoxStartP);
    if (previous) BeginSnapReshape(previous);
    // One snap, in the middle of the outer frame's right side: the start x plus the width plus the
    // margin, at half the height. When an existing list is being reshaped, the caller gets that
    // same list back and not the new pointer.
    Snap* snap = NewSnapXY(kPkg, GetBasicSnapClass(), nullptr, s.x + w + o, s.y + h / 2, 0, nullptr,
                           &zn::right);
    return previous ? previous : snap;
}

void DwgReshape(Snapper* obj)
{
    // Kept as a statement of its own: OuterFrame reads the size properties that FramedIcon writes,
    // and C++ does not fix the order in which the arguments of one call are evaluated.
    Graph* graph = FramedIcon(obj);
    PutObjGraphs(obj, graph, OuterFrame(obj));
    if (obj->snap) PlaceholderSnaps(obj->snap, obj);
    InvalidateBoundBox(obj);
}

void DwgDrop(Snapper* obj, PointValue p)
{
    // Read before the parent's handler gets the object, so that the import opens on the first drop
    // and not again each time the placeholder is moved.
    const bool first = !IsDropped(obj);
    // An object that already carries import settings, such as one from NewDwgPlaceholder, keeps
    // them; only one without settings starts from the preferences.
    if (!GetDwgFileInfo(obj)) PutDwgFileInfo(obj, DwgFileInfo());
    if (auto parent = Cursor<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    // The object may be gone after the parent's handler, and nothing below may touch it then.
    if (!IsFullyAlive(obj)) return;
    if (first) OpenDwgImport();
    StandOnObjUnder(obj, p);
}

void DwgClick2(Snapper* obj, PointValue p)
{
    if (auto parent = Cursor<void (*)(Snapper*, PointValue)>(kStdClick2)) parent(obj, p);
    OpenDwgImport();
}

Graph* DwgAnimateShape(Snapper* obj) { return FramedIcon(obj); }

Graph* DwgToolboxShape(Snapper* obj)
{
    DwgReshape(obj);
    // The scale goes on a copy, so the object's own graph keeps its size for the plan.
    return PutGraphScale(CopyGraph(GetObjGraph(obj)), 2);
}

intptr_t DwgContextMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs(kPkg, "SetupMenuItem"), "", "",
                                    1, 0, 0, &OpenDwgImportVoid, nullptr));
    return 0;
}

// Fills the slots for setting and clearing a room in both classes, so that no inherited handler
// runs there.
void NoRoom(Snapper*) { }

// ---- DwgBlock ----

Graph* Placeholder(bool coloured)
{
    // Three circles round the origin, standing in for a block whose entity cannot be resolved and
    // for the class itself. Without colours it serves as the second of the two graphs.
    Graph* graph = NewGraph();
    const int colours[] = {6, 4, 33};
    const double radii[] = {0.5, 0.4, 0.3};
    for (int i = 0; i < 3; i++) {
        Graph* c = AddGCircle(graph, 0, 0, radii[i], &gd::None);
        if (coloured) SetGraphLineColorIndex(c, colours[i]);
    }
    return graph;
}

Graph* BlockGraph(PropertyHolder* holder, bool first)
{
    // The class has no entity of its own, so its reference is not even asked for; it falls through
    // to the circles.
    const auto* info =
        holder != DwgBlockClass()
            ? static_cast<const DwgDataRefInfo*>(GetObjPropOrNil(holder, &zp::DwgDataRef))
            : nullptr;
    if (!info || !ResolveDwgDataRef(info)) return Placeholder(first);
    Graph* graph = NewGraph();
    // The offset is applied after the scale, so it is in plan units: a drawing x lands at offset.x
    // + scale * x. With scale 0.5, offset -10 and x = 20 that is 0. The object's own position and
    // rotation are not part of this graph.
    Graph* sub =
        AddSubGraphScaled(graph, info->offset.x, info->offset.y, 0, info->scale, &gd::None);
    AppendGraph(sub, NewDwgDataNode(info));
    return graph;
}

Snap* BlockSnaps(Snap* previous, Snapper* obj)
{
    PointValue at {0, 0};
    // Called with null for the class and with an object during a reshape. Only an object with a
    // graph has bounds to measure; otherwise the snap stays at the origin.
    if (obj && ObjClass(obj) != DwgBlockClass() && GetObjGraph(obj)) {
        const RectValue b = GetGraphBounds(GetObjGraph(obj));
        // Bounds with a negative width or a huge coordinate hold nothing that can be measured, and
        // a snap put there would lie far outside the plan.
        if (b.width >= 0 && std::fabs(b.x) < HugeCoord) at = {b.x, b.y};
    }
    if (previous) BeginSnapReshape(previous);
    Snap* snap = NewSnapXY(kPkg, GetBasicSnapClass(), nullptr, at.x, at.y, 3.141592653589793,
                           nullptr, &zn::center);
    Snap* list = previous ? previous : snap;
    PutSnapShowSymbol(list, 1);
    return list;
}

void ReshapeDwgBlock(Snapper* obj)
{
    // The graphs go in first because BlockSnaps measures the object's graph. The bounds and the
    // layer attachments are renewed last, when the new shape is in place.
    PutObjGraphs(obj, BlockGraph(obj, true), BlockGraph(obj, false));
    if (obj->snap) BlockSnaps(obj->snap, obj);
    InvalidateBoundBox(obj);
    RenewDwgLayerAttaches(obj);
}

// Resolved anew on each call and not remembered in the object, because a reload of the drawing may
// replace the model's entities. Callers have to expect null.
CEntBase* Entity(const Snapper* obj) { return ResolveDwgDataRef(GetDwgDataRef(obj)); }

// The layer comes from the entity the model was last hit on, not from the block's own entity:
// within an insert of many parts this is the layer of the part under the pointer. The object only
// has to have an entity that resolves. Null without a hit or when the hit has no real layer.
CLayer* PickedLayer(const Snapper* obj)
{
    CRoot* model = Entity(obj) ? GetDwgModel(false) : nullptr;
    CEntBase* hit = model ? model->GetLastHit() : nullptr;
    CBasic* layer = hit ? hit->GetLayer() : nullptr;
    return layer && layer->GetType() == kDwgLayer ? static_cast<CLayer*>(layer) : nullptr;
}

void DwgBlockToolTip(Snapper* obj, PointValue, char* buffer)
{
    const CEntBase* entity = buffer ? Entity(obj) : nullptr;
    if (!entity) return;
    std::string name = GetTypeName(entity);
    // Drops the prefix of the type name, so that a type called CEntLine reads as Line.
    if (name.rfind("CEnt", 0) == 0) name.erase(0, 4);
    std::string text = std::string(GetRs(kPkg, "ACadEntityTitle")) + " " + name;
    if (entity->GetType() == kDwgEntBlockRef) {
        const CBlock* block = static_cast<const CEntBlockRef*>(entity)->GetBlock();
        text += std::string(" <block '") + (block ? block->GetName() : "") + "'>";
    }
    const CBasic* layer = entity->GetLayer();
    text += std::string("\n") + GetRs(kPkg, "ACadLayer") + " '" +
            (layer && layer->GetType() == kDwgLayer ? static_cast<const CLayer*>(layer)->GetName()
                                                    : "<layer missing>") +
            "'";
    // The caller's buffer has to hold 200 characters, the limit passed here.
    mSafeStrCpyN(buffer, 200, text.c_str());
}

void RefreshBlock(Snapper* obj)
{
    // The order matters: the object is erased and taken out of the grid while its old shape and
    // bounds still hold, then reshaped, and only then filed and drawn by the new ones. Reshaping
    // first would leave the old picture and the old grid cells behind.
    EraseSnapper(obj);
    FlushGridObj(obj);
    InvalidateBoundBox(obj);
    ReshapeDwgBlock(obj);
    PutInGrid(obj);
    RedrawSnapper(obj, 0);
}

// A layer's switches as they were before a change, found again by name: undo and redo put them
// back on the drawing's model (the layer itself may have been made anew by a reload).
struct LayerState {
    std::string name;
    bool on, snapTo, show3d;
};

int32_t RefreshDwgBlocksInView()
{
    // Covers the current view only and starts behind the head entry of its list. Dead objects and
    // other classes are passed over. The screen is not flushed here, so callers can do more work
    // first.
    View* view = GetCurView();
    if (!view || !view->objects) return 0;
    int32_t n = 0;
    for (ViewEntry* e = view->objects->next; e; e = e->next)
        if (Snapper* obj = e->link ? e->link->obj : nullptr;
            obj && IsAlive(obj) && IsDwgBlock(obj)) {
            RefreshBlock(obj);
            n++;
        }
    return n;
}

CLayer* LayerNamed(const std::string& name)
{
    CRoot* model = GetDwgModel(false);
    return model ? model->FindLayer(name.c_str()) : nullptr;
}

// The key is a layer of the drawing's model, or one gone with an earlier model: that one is not
// looked at.
void* SnapshotLayer(intptr_t key)
{
    // The key is compared as a bare address and never followed; the name and the switches come
    // from the model's own list.
    if (CRoot* model = GetDwgModel(false))
        for (const auto& [name, layer] : model->GetLayers())
            if (reinterpret_cast<intptr_t>(layer) == key)
                return new LayerState {name, layer->IsOn(), layer->IsSnapTo(), layer->IsShow3d()};
    // The restoring and remapping functions read the state without a test, so a key without a
    // match still gets one, with no name, and not null.
    return new LayerState {"", true, false, false};
}
void FreeLayer(void* data) { delete static_cast<LayerState*>(data); }
void RestoreLayer(void* data, int32_t)
{
    const auto* s = static_cast<const LayerState*>(data);
    // Looked up by name at the time of the undo. When the drawing has no such layer now, nothing
    // is changed; otherwise all three switches are put back together, whichever of them the step
    // had changed.
    CLayer* layer = LayerNamed(s->name);
    if (!layer) return;
    layer->SetOn(s->on);
    layer->SetSnapTo(s->snapTo);
    layer->SetShow3d(s->show3d);
    RefreshDwgBlocksInView();
}
intptr_t RemapLayer(void* data, const IntHash*)
{
    // Gives the layer's present address as the new key, or 0 when the model has no layer of that
    // name any more.
    return reinterpret_cast<intptr_t>(LayerNamed(static_cast<LayerState*>(data)->name));
}
// Nothing to do: the state consists of a name and three flags and refers to no object.
void MarkLayer(void*) { }

const UndoCustomHandler kLayerUndo {SnapshotLayer, FreeLayer, RestoreLayer, RemapLayer, MarkLayer};

// A layer switch as one undo step.
template <class Change> void ChangePickedLayer(Change change)
{
    // Without a selected block or a hit layer this returns before a step is opened, so no empty
    // undo step arises and the drawing is not marked as modified.
    Snapper* obj = GetSelectObj();
    CLayer* layer = IsDwgBlock(obj) ? PickedLayer(obj) : nullptr;
    if (!layer) return;
    BeginUndoStep();
    // Has to come before the change: SnapshotLayer reads the switches as they are now, and after
    // the change it would record the new ones.
    UndoCustom(&kLayerUndo, reinterpret_cast<intptr_t>(layer));
    change(layer, obj);
    EndUndoStep();
    SetDrawingModified(1);
}

// Other objects snap onto the picked layer's lines, or no longer: every block showing the
// layer offers its lines anew.
void SnapToLayer()
{
    ChangePickedLayer([](CLayer* layer, Snapper*) {
        layer->SetSnapTo(!layer->IsSnapTo());
        RefreshDwgBlocksInView();
    });
}

// The picked layer's lines take part in the 3D view, renders and 3D exports, or no longer.
void Show3DLayer()
{
    ChangePickedLayer([](CLayer* layer, Snapper* obj) {
        layer->SetShow3d(!layer->IsShow3d());
        RefreshBlock(obj);
    });
}

// Every block may show the layer: all of them draw and offer their lines without it.
void TurnLayerOff()
{
    ChangePickedLayer([](CLayer* layer, Snapper*) {
        layer->SetOn(false);
        RefreshDwgBlocksInView();
    });
}

void Explode()
{
    Snapper* obj = GetSelectObj();
    const DwgDataRefInfo* info = IsDwgBlock(obj) ? GetDwgDataRef(obj) : nullptr;
    CEntBase* entity = ResolveDwgDataRef(info);
    if (!entity || entity->GetType() != kDwgEntBlockRef) return;
    // The values are copied out, so that the loop below does not depend on the object's property
    // while new objects are being made.
    const DwgDataRefInfo shown = *info;
    std::vector<CEntBase*> parts;
    ZrPushCursor(ZR_CURSOR_WAIT);
    if (ExplodeDwgBlockRef(static_cast<CEntBlockRef*>(entity), &parts)) {
        BeginUndoStep();
        const PointValue at = obj->p;
        const double rot = obj->rot;
        for (CEntBase* part : parts) {
            RectValue box {};
            // A part without an extent has nothing to show and gets no object.
            if (!GetDwgEntityExtent(part, shown.scale, &box)) continue;
            // The parts were already moved into the coordinates of the insert's owner, so the
            // offset, position, scale and rotation of the old block fit them unchanged and each
            // piece appears where it was drawn before.
            Snapper* piece = NewDwgBlockSnapper(part, MakePoint(shown.offset.x, shown.offset.y), at,
                                                shown.scale, rot);
            if (CRoot* model = piece ? GetDwgModel(false) : nullptr)
                model->AddInsertInfo(part->GetHandle(),
                                     new CInsertInfo(part, piece, CPoint2D(at.x, at.y),
                                                     CPoint2D(box.x, box.y), shown.scale, rot));
        }
        // The old block leaves within the same undo step that brought the pieces, so the exchange
        // counts as one action.
        UndoDeleteObj(obj);
        PutInDeadpool(obj, 1);
        EndUndoStep();
        SetDrawingModified(1);
    }
    ZrPopCursor();
    if (View* view = GetCurView()) FlushRedraw(view);
}

// Set through SetDwgShapeMakers. An unset entry is null and means that such shapes cannot be made:
// without the line maker the menu entry is disabled and the command returns at once.
DwgShapeMakers gMakers {};

// A label's height for a text of cap height 1.
constexpr double kDwgLabelHeight = 1.31;

// Lines of the entities go to the merger; it makes the shapes at the end of the run.
class MergingSink final : public CShapeSink {
public:
    // The merger is borrowed: it has to outlive the sink, and whoever made it calls Finish.
    explicit MergingSink(SegmentMerger* m) : merger(m) { }
    void Line(const CPoint3D& start, const CPoint3D& end, uint32_t colour) override
    {
        // Only x and y go on; the plan's shapes are flat, so the height is dropped here.
        merger->AddLine(MakePoint(start.x, start.y), MakePoint(end.x, end.y), colour);
    }
    bool Arc(const CPoint3D& centre, double radius, double start, double end,
             uint32_t colour) override
    {
        merger->AddArc(MakePoint(centre.x, centre.y), radius, start, end, colour);
        return true;
    }
    // Texts become labels at once (nothing merges them), on the same base line and in the size
    // the block shows them: its Arial, 1.2 times the cap height, is what a label of 1.31 times
    // the cap height draws.
    void Text(const CPoint3D& start, const CPoint3D& direction, const CPoint3D& up,
              const std::string& text, uint32_t colour) override
    {
        if (!gMakers.text) return;
        // The length of the up vector is the cap height, so a length of 2 gives a label height of
        // 2.62. The angle follows the base line's direction: (1, 0) gives 0, (0, 1) a quarter
        // turn.
        gMakers.text(MakePoint(start.x, start.y), kDwgLabelHeight * up.Length(),
                     std::atan2(direction.y, direction.x), text.c_str(), colour);
    }

private:
    SegmentMerger* merger;
};

void DebugDump()
{
    // An empty path covers a selection that is no block as well as a file that could not be
    // written, so the selection is not tested here.
    const std::string path = WriteDwgBlockDump(GetSelectObj());
    if (path.empty()) {
        zprintf("open file failed\n");
        return;
    }
    // The shell opens it with its program, the path handed on whole.
    ZrOpenShellTarget(path.c_str());
}

// Developer aid: the faces and meshes of the shown insert as a Viz3I file in the per-user
// data folder, opened in the text viewer.
void ExportViz3I()
{
    Snapper* obj = GetSelectObj();
    const std::string path = std::string(GetUserDataDir()) + "/test.3d";
    ZrPushCursor(ZR_CURSOR_WAIT);
    const bool written = WriteDwgBlockViz3I(obj, path);
    ZrPopCursor();
    if (!written) {
        zprintf("Viz3I not written: %s\n", path.c_str());
        return;
    }
    if (!ZrOpenInTextViewer(path.c_str()))
        zprintf("Viz3I written, no text viewer: %s\n", path.c_str());
}

void Setup()
{
    // Menu callbacks get no argument. The selected object is therefore asked again for the
    // conditions under which the entry was offered.
    Snapper* obj = GetSelectObj();
    if (IsDwgBlock(obj) && GetDwgFileInfo(obj)) OpenDwgImport();
}

intptr_t DwgBlockContextMenu(Snapper* obj, pseq* items, PointValue)
{
    const CEntBase* entity = Entity(obj);
    // A block whose entity is missing adds no entries at all, since they all work on the entity or
    // its drawing.
    if (!entity) return 0;
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    std::string label = GetRs(kPkg, "ExplodeBlockMenuItem");
    const bool isRef = entity->GetType() == kDwgEntBlockRef;
    if (isRef) {
        const CBlock* block = static_cast<const CEntBlockRef*>(entity)->GetBlock();
        std::string name = block && block->GetName() ? block->GetName() : "";
        // Keeps the menu narrow: a name of 20 characters stays whole, one of 21 is cut to 16 and
        // three dots, 19 in all.
        if (name.size() > 20) {
            name.resize(16);
            name += "...";
        }
        label += " (" + name + ")";
    }
    // The entry is always listed, but enabled only for an insert that ExplodeDwgBlockRef would
    // accept; both go by the same test.
    const bool explodable =
        isRef && CanExplodeDwgBlockRef(static_cast<const CEntBlockRef*>(entity));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "ExplodeBlockMenuItem", label.c_str(), "", "",
                                    explodable ? 1 : 0, 0, 0, &Explode, nullptr));
    AppendPSeq(items,
               ZrNewMenuItem(nullptr, "SpdExplodeMenuItem", GetRs(kPkg, "SpdExplodeMenuItem"), "",
                             "", gMakers.line ? 1 : 0, 0, 0, &SpdExplodeDwgBlocks, nullptr));
    // These entries act on the layer last hit and are missing when there is none. The ticks show
    // the switches as they stand, and the callbacks turn them over.
    if (const CLayer* layer = PickedLayer(obj)) {
        AppendPSeq(items,
                   ZrNewMenuItem(nullptr, "SnapToLayerMenuItem", GetRs(kPkg, "SnapToLayerMenuItem"),
                                 "", "", 1, layer->IsSnapTo() ? 1 : 0, 0, &SnapToLayer, nullptr));
        AppendPSeq(items,
                   ZrNewMenuItem(nullptr, "Show3DLayerMenuItem", GetRs(kPkg, "Show3DLayerMenuItem"),
                                 "", "", 1, layer->IsShow3d() ? 1 : 0, 0, &Show3DLayer, nullptr));
        AppendPSeq(items, ZrNewMenuItem(nullptr, "TurnLayerOffMenuItem",
                                        GetRs(kPkg, "TurnLayerOffMenuItem"), "", "", 1, 0, 0,
                                        &TurnLayerOff, nullptr));
    }
    // Where a layer switched off comes back, and the layers of bodies go into 3D.
    AppendPSeq(items, ZrNewMenuItem(nullptr, "DwgLayersMenuItem", GetRs(kPkg, "DwgLayersMenuItem"),
                                    "", "", 1, 0, 0, &OpenDwgGlobalDataViewer, nullptr));
    if (IsDeveloperMode()) {
        AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0,
                                        nullptr, nullptr));
        AppendPSeq(items, ZrNewMenuItem(nullptr, "DebugDump(Developer)", "DebugDump(Developer)", "",
                                        "", 1, 0, 0, &DebugDump, nullptr));
        if (isRef)
            AppendPSeq(items,
                       ZrNewMenuItem(nullptr, "ExportViz3I(Developer)", "ExportViz3I(Developer)",
                                     "", "", 1, 0, 0, &ExportViz3I, nullptr));
    }
    // Only a block that carries import settings itself can reopen the import, here and on a double
    // click.
    if (GetDwgFileInfo(obj)) {
        AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0,
                                        nullptr, nullptr));
        AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs(kPkg, "SetupMenuItem"), "",
                                        "", 1, 0, 0, &Setup, nullptr));
    }
    return 0;
}

void DwgBlockClick2(Snapper* obj, PointValue p)
{
    if (auto parent = Cursor<void (*)(Snapper*, PointValue)>(kStdClick2)) parent(obj, p);
    // The parent's handler may have removed the object, so it is tested again before its settings
    // are read.
    if (IsFullyAlive(obj) && GetDwgFileInfo(obj)) OpenDwgImport();
}

// The class follows the drawing lock, so that new blocks come locked as the user chose; a block
// read or pasted takes the lock of the drawing it comes into.
void SyncDwgBlockLock(int32_t locked)
{
    // Looked up by name on each call, so one registered listener also serves a class that was
    // registered anew.
    SnapperClass* klass = DwgBlockClass();
    if (klass && GetPropOrNil(klass, &zp::LockedOnDrawing) != locked)
        PutProp(klass, &zp::LockedOnDrawing, locked);
}

void DwgBlockPasted(Snapper* obj)
{
    PutProp(obj, &zp::LockedOnDrawing, IsSuperDrawLocked());
    if (auto parent = Cursor<void (*)(Snapper*)>(kStdPasted)) parent(obj);
}

// A DwgBlock read from a file shows its entity again, or goes when it has none.
void DwgBlockLoaded(Snapper* obj)
{
    if (auto parent = Cursor<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    const DwgDataRefInfo* info = GetDwgDataRef(obj);
    if (!info) {
        PutInDeadpool(obj, 0);
        return;
    }
    PutProp(obj, &zp::LockedOnDrawing, IsSuperDrawLocked());
    CRoot* model = GetDwgModel(false);
    if (CInsertInfo* insert = model ? model->FindInsertInfo(info->handle) : nullptr) {
        // The model already knows this insert, so only its link is renewed: it now points to the
        // object just read.
        insert->SetSnapper(obj);
    } else if (CEntBase* entity = ResolveDwgDataRef(info)) {
        // A pasted block brought its entity along: it is placed by this snapper from now on.
        RectValue box {};
        if (GetDwgEntityExtent(entity, info->scale, &box))
            model->AddInsertInfo(entity->GetHandle(),
                                 new CInsertInfo(entity, obj, CPoint2D(obj->p.x, obj->p.y),
                                                 CPoint2D(box.x, box.y), info->scale, obj->rot));
    }
    MeasureDwgPickTime(info);
    ReshapeDwgBlock(obj);
}

// Too large for the plan: more than 40000, with a tolerance of 1e-10 for rounding. Exactly 40000
// still passes, 40000.5 does not.
bool Refused(double v) { return v - 40000 > 1e-10; }

}  // namespace

int32_t RedrawDwgBlocksInView()
{
    // Rebuilds the blocks and then flushes the screen once, instead of after each block. The
    // result is the number of blocks rebuilt.
    const int32_t n = RefreshDwgBlocksInView();
    if (View* view = GetCurView()) FlushRedraw(view);
    return n;
}

// ---- DwgFileInfo ----

DwgFileInfo::DwgFileInfo()
    : path(Pref("ACadFile")),
      scaleItem(Pref("ACadScale")),
      scaleText(Pref("ACadScaleText")),
      unitItem(Pref("ACadModelSpaceUnit"))
{
}

// Starts from the preferences and replaces the path only by a real one. ImportDwgCommand passes an
// empty path and so gets the preferred file.
DwgFileInfo::DwgFileInfo(const char* p) : DwgFileInfo()
{
    if (p && *p) path = p;
}

DwgFileInfo::DwgFileInfo(const char* p, const char* s, const char* t, const char* u)
    : path(p), scaleItem(s), scaleText(t), unitItem(u)
{
}

// Frees the object with delete, so only values made with new, as Clone makes them, may end here.
void DwgFileInfo::Delete(int32_t) { delete this; }

// The strings have no names in the file and are told apart by their order alone: path, scale item,
// scale text, unit. Save has to write them in the same order, and an added or moved field would
// make existing files unreadable.
void DwgFileInfo::Load(PropertyHolder*, int32_t)
{
    path.BinLoad();
    scaleItem.BinLoad();
    scaleText.BinLoad();
    unitItem.BinLoad();
}

void DwgFileInfo::Save(PropertyHolder*, int32_t)
{
    path.BinSave();
    scaleItem.BinSave();
    scaleText.BinSave();
    unitItem.BinSave();
}

ClassPropValue* DwgFileInfo::Clone(PropertyHolder*) { return new DwgFileInfo(*this); }

DwgFileInfo* GetDwgFileInfo(const Snapper* obj)
{
    // Read as the base type first and then cast down without a check, so whoever sets this
    // property has to store a DwgFileInfo in it.
    auto* value =
        obj ? static_cast<ClassPropValue*>(GetObjPropOrNil(obj, &StdCommonProp::DwgFile)) : nullptr;
    return static_cast<DwgFileInfo*>(value);
}

void PutDwgFileInfo(Snapper* obj, const DwgFileInfo& info)
{
    // PutClassProp gets a pointer to this local copy, because the caller's value is const.
    DwgFileInfo copy(info);
    PutClassProp(obj, &StdCommonProp::DwgFile, &copy);
}

DwgDataRefInfo* GetDwgDataRef(const Snapper* obj)
{
    return obj ? static_cast<DwgDataRefInfo*>(GetObjPropOrNil(obj, &zp::DwgDataRef)) : nullptr;
}

int32_t IsDwgPlaceholder(const Snapper* obj)
{
    SnapperClass* klass = obj ? DwgClass() : nullptr;
    return klass && IsFullyAlive(obj) && IsInstanceOf(klass, obj) ? 1 : 0;
}

int32_t IsDwgBlock(const Snapper* obj)
{
    // Gives 0 for null, for an object no longer fully alive and while the class is not registered.
    // That is why the commands can pass the selection straight in.
    SnapperClass* klass = obj ? DwgBlockClass() : nullptr;
    return klass && IsFullyAlive(obj) && IsInstanceOf(klass, obj) ? 1 : 0;
}

void InitDwgClass()
{
    SnapperClass* parent = GetObjCursorClass();
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass(kPkg, "Dwg", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &DwgReshape);
    SetStdSlot(klass, kStdDrop, &DwgDrop);
    SetStdSlot(klass, kStdClick2, &DwgClick2);
    SetStdSlot(klass, kStdAnimateShape, &DwgAnimateShape);
    SetStdSlot(klass, kStdSetRoom, &NoRoom);
    SetStdSlot(klass, kStdClearRoom, &NoRoom);
    SetStdSlot(klass, kStdToolboxShape, &DwgToolboxShape);
    SetStdSlot(klass, kStdGetContextMenu, &DwgContextMenu);
    PutProp(klass, &zp::NoParts, 1);
    PutProp(klass, &zp::IgnoreByLevel, 1);
    PutRealProp(klass, &zcs::width, 0.2);
    PutRealProp(klass, &zcs::depth, 0.1);
    // Called on the class before OuterFrame and PlaceholderSnaps, which read the size and start
    // point it stores there.
    Graph* graph = FramedIcon(klass);
    PutClassGraphs(klass, graph, OuterFrame(klass));
    PutClassSnaps(klass, PlaceholderSnaps(nullptr, klass), 0.9, nullptr);
    RegisterDwgFileFactory();
}

void InitDwgBlockClass()
{
    SnapperClass* parent = GetObjCursorClass();
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass(kPkg, "DwgBlock", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &ReshapeDwgBlock);
    SetStdSlot(klass, kToolTip, &DwgBlockToolTip);
    SetStdSlot(klass, kStdGetContextMenu, &DwgBlockContextMenu);
    SetStdSlot(klass, kStdClick2, &DwgBlockClick2);
    SetStdSlot(klass, kStdSetRoom, &NoRoom);
    SetStdSlot(klass, kStdClearRoom, &NoRoom);
    SetStdSlot(klass, kStdLoaded, &DwgBlockLoaded);
    SetStdSlot(klass, kStdPasted, &DwgBlockPasted);
    SetStdSlot(klass, kSlotGet3D, &DwgBlockGet3D);
    SetStdSlot(klass, kStdAttached, &DwgLayerAttached);
    // The starting value; after that the lock listener registered below keeps the class in step
    // with the drawing lock.
    PutProp(klass, &zp::LockedOnDrawing, IsSuperDrawLocked());
    PutProp(klass, &zp::NoParts, 1);
    PutProp(klass, &zp::IgnoreByLevel, 1);
    PutProp(klass, &zp::DTNotOnACadExport, 1);
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    PutClassGraphs(klass, BlockGraph(klass, true), BlockGraph(klass, false));
    PutClassSnaps(klass, BlockSnaps(nullptr, nullptr), 0.9, nullptr);
    RegisterDwgFileFactory();
    // A second call registers the class again but must not add the listener twice, or each change
    // of the lock would be handled twice.
    static bool listening = false;
    if (!listening) AddSuperDrawLockListener(&SyncDwgBlockLock);
    listening = true;
}

Snapper* NewDwgPlaceholder(PointValue point, const char* path)
{
    SnapperClass* klass = DwgClass();
    Snapper* obj = klass ? NewSnapper(klass, 10) : nullptr;
    if (!obj) return nullptr;
    // The settings go in before the object is inserted, because DwgDrop gives an object without
    // settings the defaults and would lose this path.
    PutDwgFileInfo(obj, DwgFileInfo(path));
    AutoInsertObj(obj, point);
    // Inserting runs the object's handlers, which may end its life; the pointer is only returned
    // while the object is fully alive.
    if (!IsFullyAlive(obj)) return nullptr;
    if (auto select = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdSelect))
        select(obj, MakePoint(0, 0));
    return obj;
}

std::string WriteDwgBlockDump(const Snapper* obj)
{
    const CEntBase* entity = IsDwgBlock(obj) ? Entity(obj) : nullptr;
    char name[300] = "";
    if (!entity || !ZrTempFileName(name)) return "";
    std::string path = name;
    // Exchanges the extension for a suffix: a temporary name ending in abc.tmp becomes
    // abc-ent.xml.
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos) path.erase(dot);
    path += "-ent.xml";
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return "";
    std::fputs("<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"yes\"?>\n\n", f);
    TagWriter w {f, 0};
    entity->Dump(&w);
    // The error flag has to be read before fclose, which ends the stream. fclose writes out what
    // is still buffered and can fail itself, so both results count; a dump cut short is removed
    // and reported as an empty path.
    const bool written = std::ferror(f) == 0;
    if (std::fclose(f) != 0 || !written) {
        std::remove(path.c_str());
        return "";
    }
    return path;
}

void ImportDwgCommand()
{
    View* view = GetCurView();
    if (!view) return;
    // Taken before the placeholder is made, so that the count handed on does not include the
    // changes made by inserting it.
    const int32_t before = GetChangeCount();
    if (Snapper* obj = NewDwgPlaceholder(GetRectCenter(GetViewModelRect(view)), ""))
        NoteImportPlaceholder(obj, before);
}

int32_t CheckDwgInsertExtent(double width, double height, bool empty, int32_t* ask)
{
    *ask = 0;
    // Refusals come first and leave ask at 0; only an extent that would be accepted can raise a
    // question.
    if (Refused(width) || Refused(height)) return kDwgInsertTooBig;
    if (empty) return kDwgInsertEmpty;
    // Only the longer side decides. 1200 by 300 asks about a large drawing (1) and 0.05 by 0.02
    // about a small one (-1), while 500 by 0.01 passes without a question, as do exactly 1000 and
    // 0.1.
    const double m = std::max(width, height);
    if (m - 1000 > 1e-10) *ask = 1;
    if (0.1 - m > 1e-10) *ask = -1;
    return 0;
}

bool CanExplodeDwgBlockRef(const CEntBlockRef* ref)
{
    const CBlock* block = ref ? ref->GetBlock() : nullptr;
    // Accepts what ExplodeDwgBlockRef can express by adding rotations and multiplying scales: a
    // single insert, no array, with its normal straight up and the same scale in x and y. The
    // tolerance grows with the scale: 1e-12 up to a scale of 1, 1e-9 at a scale of 1000.
    return block && ref->rowCount <= 1 && ref->colCount <= 1 && std::fabs(ref->normal.x) < 1e-12 &&
           std::fabs(ref->normal.y) < 1e-12 && ref->normal.z > 0 &&
           std::fabs(ref->scale.x - ref->scale.y) < 1e-12 * std::max(1.0, std::fabs(ref->scale.x));
}

bool ExplodeDwgBlockRef(CEntBlockRef* ref, std::vector<CEntBase*>* out)
{
    // Emptied before the first test, so the caller never finds old entries after a failure.
    out->clear();
    if (!CanExplodeDwgBlockRef(ref)) return false;
    // The copies are put next to the insert, in the block that owns it; without such an owner
    // there is no place for them.
    auto* owner = dynamic_cast<CBlock*>(ref->GetOwner());
    CRoot* root = ref->GetRoot();
    const CBlock* block = ref->GetBlock();
    if (!owner || !root) return false;
    const CMatrix4x3 m = ref->GetInsertMatrix();
    // Where the insert puts the origin, which is the matrix's shift alone. It is needed below to
    // turn directions, which must not be shifted.
    const CPoint3D origin = CPoint3D(0, 0, 0) * m;
    for (const auto& [h, e] : block->GetEntities()) {
        CEntBase* copy = e->Clone(owner, root->NewHandle());
        if (!copy) continue;
        if (copy->GetType() == kDwgEntLine) {
            auto* line = static_cast<CEntLine*>(copy);
            line->start = line->start * m;
            line->end = line->end * m;
            if (line->normal.x != 0 || line->normal.y != 0 || line->normal.z != 0) {
                // A normal is a direction, so the shift is taken off again. With a shift of (10,
                // 5, 0) and no scaling, (0, 0, 1) becomes (10, 5, 1) and, less the origin's image,
                // (0, 0, 1) again. A zero normal is left as it is.
                const CPoint3D n = line->normal * m;
                line->normal = CPoint3D(n.x - origin.x, n.y - origin.y, n.z - origin.z);
            }
        } else if (copy->GetType() == kDwgEntBlockRef) {
            // An upright insert of the same scale in x and y turns and scales alike.
            auto* inner = static_cast<CEntBlockRef*>(copy);
            inner->position = inner->position * m;
            inner->rotation += ref->rotation;
            // The outer x scale serves for y too, since CanExplodeDwgBlockRef has made sure they
            // are equal. An inner scale of (3, 3, 1) in an outer one of (2, 2, 1) gives (6, 6, 1).
            inner->scale = CPoint3D(inner->scale.x * ref->scale.x, inner->scale.y * ref->scale.x,
                                    inner->scale.z * ref->scale.z);
        } else {
            // Only lines and nested inserts are carried over. The copy of another kind has not
            // been given to the owner yet, so it is freed here.
            delete copy;
            continue;
        }
        owner->AddEntity(copy);
        out->push_back(copy);
    }
    return true;
}

Snapper* NewDwgBlockSnapper(CEntBase* entity, PointValue offset, PointValue position, double scale,
                            double rotation)
{
    SnapperClass* klass = DwgBlockClass();
    Snapper* obj = klass && entity ? NewSnapper(klass, 10) : nullptr;
    if (!obj) return nullptr;
    DwgDataRefInfo info;
    info.handle = entity->GetHandle();
    info.offset = CPoint2D(offset.x, offset.y);
    info.scale = scale;
    // The reference has to be on the object before the pick time is measured and the graphs are
    // built, since both start from it.
    PutStructProp(obj, &zp::DwgDataRef, reinterpret_cast<intptr_t>(&info));
    MeasureDwgPickTime(GetDwgDataRef(obj));
    ReshapeDwgBlock(obj);
    // The insertion runs between these two calls, so the automatic insert mode is ended again
    // before anything else is placed.
    BeginAutoInsert();
    AutoInsertAtPos(obj, position, rotation);
    ResetAutoInsert();
    RedrawSnapper(obj, 0);
    return obj;
}

int32_t InsertDwgBlock(CEntBlockRef* ref, Snapper* placeholder, double scale, int32_t* flags,
                       Snapper** out)
{
    *out = nullptr;
    // The flags are only added to, so a caller can gather them over several inserts. The object is
    // handed out just when the result is 1; a refusal, a cancel or a failure gives 0 and null.
    RectValue box {};
    bool cut = false;
    const bool found = GetDwgEntityExtent(ref, scale, &box, &cut);
    // Tested before the size, because the box of a walk that was cut off does not cover the whole
    // insert and says nothing about its true extent.
    if (cut) {
        zprintf("nested inserts beyond the walk's budget\n");
        *flags |= kDwgInsertTooNested;
        return 0;
    }
    int32_t ask = 0;
    // Without an extent the sizes count as 0 and the insert is reported as empty, so the unset box
    // is not judged.
    const int32_t refused =
        CheckDwgInsertExtent(found ? box.width : 0, found ? box.height : 0, !found, &ask);
    if (refused) {
        zprintf(refused == kDwgInsertTooBig ? "excessive bound\n" : "empty bound\n");
        *flags |= refused;
        return 0;
    }
    if (ask) {
        *flags |= ask > 0 ? kDwgInsertBigWarned : kDwgInsertSmallWarned;
        char w[100], h[100], text[1024];
        FormatDistUnit(w, sizeof w, box.width, 0);
        FormatDistUnit(h, sizeof h, box.height, 1);
        const char* key = ask > 0 ? "DwgInsertBigScaleWarning" : "DwgInsertSmallScaleWarning";
        // The message text takes two strings, the width and then the height, so each translation
        // needs both places in this order.
        mSafeSPrintf(text, GetRs(kPkg, key), w, h);
        const std::string title = std::string(key) + "Title";
        // The buttons say what they do; Enter cancels the import, the safe answer.
        const char* answer = ZrDoNoticeCaption(kPkg, nullptr, GetRs(kPkg, title.c_str()), text, 4,
                                               1, "CancelImport", "ImportAnyway", "_nil");
        if (answer && std::strcmp(answer, "CancelImport") == 0) return 0;
    }
    // Without a placeholder the block goes to the plan's origin, not turned.
    const PointValue at = placeholder ? placeholder->p : MakePoint(0, 0);
    const double rot = placeholder ? placeholder->rot : 0;
    // The negative corner of the box as offset brings the drawing to the object's position,
    // however far from zero its coordinates are. A box that starts at x = 5000 gets the offset
    // -5000 and so starts at 0.
    Snapper* obj = NewDwgBlockSnapper(ref, MakePoint(-box.x, -box.y), at, scale, rot);
    if (!obj) return 0;
    if (CRoot* model = GetDwgModel(false)) {
        auto* insert =
            new CInsertInfo(ref, obj, CPoint2D(at.x, at.y), CPoint2D(box.x, box.y), scale, rot);
        model->AddInsertInfo(ref->GetHandle(), insert);
    }
    ZoomToNewDwgBlock(GetObjBoundBox(obj));
    *out = obj;
    return 1;
}

void ZoomToNewDwgBlock(RectValue box)
{
    View* view = GetCurView();
    if (!view) return;
    // The scale is worked out from the grown rectangle, the same one that is zoomed to, so the
    // margin round the block fits in the view as well.
    const RectValue rect = GrowRect(box, 1);
    ZoomViewToRectAtScale(view, rect, GetFitScaleDenominator(view, rect), MakePoint(0, 0), 1);
}

void SetDwgShapeMakers(const DwgShapeMakers* makers)
{
    // The makers are copied, so the caller's structure need not live on. Null clears them all.
    gMakers = makers ? *makers : DwgShapeMakers {};
}

void SpdExplodeDwgBlock(Snapper* obj, CShapeSink* sink)
{
    if (!IsFullyAlive(obj) || !IsDwgBlock(obj)) return;
    const DwgDataRefInfo* info = GetDwgDataRef(obj);
    if (const CEntBase* entity = ResolveDwgDataRef(info)) {
        // The offset belongs to the object's own frame and has to be turned with it before the
        // position is added. A block at (10, 0) with the offset (2, 0), turned by half a circle,
        // has its drawing origin at (8, 0).
        const PointValue place =
            AddPoint(obj->p, RotatePoint(MakePoint(info->offset.x, info->offset.y), MakePoint(0, 0),
                                         obj->rot));
        CBlockInfo context;
        context.PushTransform(MakeDwgInsertTransform(place.x, place.y, obj->rot, info->scale));
        entity->MakeShapes(context, sink);
    }
    // The caller holds the undo step open and finishes the merger, since the lines sent to the
    // sink have not become shapes yet.
    UndoDeleteObj(obj);
    PutInDeadpool(obj, 1);
}

void SpdExplodeDwgBlocks()
{
    Snapper* obj = GetSelectObj();
    if (!IsDwgBlock(obj) || !gMakers.line) return;
    ZrPushCursor(ZR_CURSOR_WAIT);
    // One merger for the whole group, so that lines of different blocks can be joined too.
    SegmentMerger merger;
    merger.Begin();
    MergingSink sink(&merger);
    BeginUndoStep();
    pseq* group = GetGroupSet(obj, 1, 0);
    // The members are copied to a list of their own before any block is removed, as the loop that
    // removes them must not walk the group while it changes. The sequence itself is freed straight
    // after.
    std::vector<Snapper*> blocks;
    for (int i = group ? group->first : 0; group && i <= group->last; ++i)
        blocks.push_back(static_cast<Snapper*>(GetPSeq(group, i)));
    if (group) DeleteSeq(group);
    for (Snapper* block : blocks) SpdExplodeDwgBlock(block, &sink);
    // The collected lines and arcs become objects only here. It has to happen before the undo step
    // ends, so that the new shapes and the removed blocks belong to one step.
    merger.Finish(gMakers);
    EndUndoStep();
    SetDrawingModified(1);
    ZrPopCursor();
    if (View* view = GetCurView()) FlushRedraw(view);
}
