// The surfaces of the imported drawings' layers, kept by one hidden holder object.
#include "std/common/acad/surfaces.h"

#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "std/common/acad/colour.h"
#include "std/common/acad/model.h"
#include "std/common/classkit.h"

namespace {

// The holder last found or made. GetACad3Surfaces compares it by address with the objects in the
// view and then overwrites it, so a stale value is not followed there. Go through that function
// rather than reading this directly.
Snapper* gHolder = nullptr;

Graph* Square(const PropertyHolder* obj)
{
    // The square is centred on the object's origin: the class width of 0.5 gives corners at -0.25
    // and 0.25.
    const double w = GetRealPropOrZero(obj, &zcs::width);
    Graph* graph = NewGraph();
    AddGRect(graph, -w / 2, -w / 2, w, w, &gd::None);
    return graph;
}

void Reshape(Snapper* obj)
{
    // Square is called twice so that the two graph arguments are separate objects and not one
    // shared graph.
    PutObjGraphs(obj, Square(obj), Square(obj));
    InvalidateBoundBox(obj);
}

// The surface window's Apply and OK end here after the holder's table changed: the drawings'
// bodies already shown take the new looks at once.
void UpdateStateChange(Snapper*) { RefreshACad3SurfaceLooks(); }

// A holder read back as an object goes at once: the model section makes it again.
void Loaded(Snapper* obj)
{
    // The parent class's hook runs first, while the object is still out of the deadpool.
    if (auto parent = ClassSlot<void (*)(Snapper*)>("ZR", "BasicClass", kStdLoaded)) parent(obj);
    PutInDeadpool(obj, 1);
}

void OnLayerChange(const ACad3Change& change, void*)
{
    // The holder is only looked up here, not made, so a layer change with no holder in the current
    // view is ignored. An addition needs the record, while a removal works from the name alone.
    Snapper* holder = GetACad3Surfaces();
    if (!holder || change.type != kACad3LayerItem) return;
    auto* layer = static_cast<const ACad3LayerRec*>(change.record);
    if (change.added && layer)
        PutACad3LayerSurface(holder, layer, nullptr);
    else if (!change.added && change.name)
        RemoveSurface(holder, change.name);
}

Snapper* NewHolder()
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3Surfaces"));
    View* view = GetCurView();
    Snapper* obj = klass && view ? NewSnapper(klass, 9) : nullptr;
    // Null when the class is not registered, no view is current or the object could not be made;
    // callers must check.
    if (!obj) return nullptr;
    InsertInView(view, obj, MakePoint(0, 0), 0);
    PutZVisible(obj, 0);
    PutProp(obj, &zcp::dropped, 1);
    RefreshObj(obj, [obj] { ReshapeObj(obj); });
    return obj;
}

}  // namespace

void InitACad3SurfacesClass()
{
    // Without the basic class nothing is registered, and NewHolder then has no class to build
    // from.
    SnapperClass* parent = GetBasicClass();
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass("StdCommon", "ACad3Surfaces", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    // The width must be set before PutClassGraphs below, because Square reads it from the class.
    PutRealProp(klass, &zcs::width, 0.5);
    PutRealProp(klass, &zcs::depth, 0.5);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    PutClassGraphs(klass, Square(klass), Square(klass));
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kBasicUpdateStateChange, &UpdateStateChange);
}

Snapper* GetACad3Surfaces()
{
    // Looked up in the view each time: undo brings the holder back as another object, and a
    // drawing closed takes it along.
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3Surfaces"));
    View* view = GetCurView();
    Snapper* found = nullptr;
    if (klass && view && view->objects)
        for (ViewEntry* e = view->objects->next; e; e = e->next) {
            Snapper* obj = e->link ? e->link->obj : nullptr;
            if (!obj || !IsFullyAlive(obj) || IsInDeadpool(obj) || !IsInstanceOf(klass, obj))
                continue;
            // The first live holder is kept as a fallback, but the remembered one wins wherever it
            // stands. With holders A and B in that order and gHolder at B, A is taken first, then
            // B replaces it and the loop stops. If gHolder matches neither, A stays.
            if (obj == gHolder || !found) found = obj;
            if (obj == gHolder) break;
        }
    // This also clears the remembered holder when the view has none.
    gHolder = found;
    return gHolder;
}

Snapper* GetOrMakeACad3Surfaces()
{
    if (Snapper* holder = GetACad3Surfaces()) return holder;
    ACad3Model* m = GetACad3Model();
    // A model without layers gets no holder, so callers must expect null even when a model exists.
    if (!m || ACad3ItemCount(m, kACad3LayerItem) == 0) return nullptr;
    gHolder = NewHolder();
    if (!gHolder) return nullptr;
    for (void* l : ACad3Items(m, kACad3LayerItem))
        PutACad3LayerSurface(gHolder, static_cast<const ACad3LayerRec*>(l), nullptr);
    // The layers present now were entered by the loop above; the listener keeps the table in step
    // with later additions and removals. An existing holder returns early, so it is not registered
    // again for that one.
    AddACad3Listener(m, nullptr, &OnLayerChange);
    return gHolder;
}

void PutACad3LayerSurface(Snapper* obj, const ACad3LayerRec* layer, const SurfaceTable* source)
{
    if (!obj || !layer) return;
    SurfaceTable* table = GetOwnSurfaces(obj);
    if (!table) {
        SurfaceTable* empty = NewSurfaceTable();
        // The object gets its own table from a copy, which is why the temporary one is deleted
        // here and the table is fetched again.
        PutSurfacesCopy(obj, empty);
        DeleteSurfaceTable(empty);
        table = GetOwnSurfaces(obj);
    }
    if (!table) return;
    if (IsDeveloperMode())
        ForEachSurfaceEntry(table, [](const char* name, const SurfaceEntry* e) {
            zprintf("Surface: %s %p\n", name, static_cast<const void*>(e->surface));
        });
    const char* name = layer->name.c_str();
    // A surface already under the layer's name is kept, so repeated calls do not overwrite the
    // user's edits.
    if (GetSurface(table, name)) return;
    // A layer the user changed in the holder reaches the object as the user left it.
    const SurfaceRecord* given = source ? GetSurface(source, name) : nullptr;
    // The source's record is copied, so the source table keeps its own.
    PutStdSurface(table, given ? CopySurface(given) : NewACad3LayerSurface(layer));
}

SurfaceTable* GetACad3SurfaceTable()
{
    Snapper* holder = GetACad3Surfaces();
    return holder ? GetHolderSurfaces(holder) : nullptr;
}

void OpenACad3LayerSurfaces(const char* layer)
{
    Snapper* holder = GetACad3Surfaces();
    if (!holder) return;
    // The holder selected: the surface window then edits the layers' surfaces.
    if (auto select = ObjSlot<void (*)(Snapper*, PointValue)>(holder, kBasicSelect))
        select(holder, MakePoint(0, 0));
    // The window shows the table's current surface when it comes up.
    if (layer && *layer && GetOwnSurfaces(holder) && GetSurface(GetOwnSurfaces(holder), layer))
        SetSurfaceTableCurrent(GetOwnSurfaces(holder), layer);
    OpenSurfaceDialog();
    // The drop-down is looked up after the dialog has been opened, and a missing one just leaves
    // the choice alone.
    ZrWidget choice = ZrGetWidgetExact("ZR", "Surface", "SurfaceChoiceDropDown");
    if (choice && layer && *layer) ZrSelectDropDownListBoxStr2(choice, layer);
}

uint32_t GetACad3LayerSurfaceRgb(const char* layer, uint32_t fallback)
{
    const SurfaceTable* table = GetACad3SurfaceTable();
    const SurfaceRecord* surface = table && layer ? GetSurface(table, layer) : nullptr;
    // The fallback covers a missing holder, a null or unknown layer, and a surface whose type is
    // not plain RGB.
    return surface && surface->type == kSurfaceRgb ? GetSurfaceRecordRGB(surface) : fallback;
}

void ResetACad3LayerSurface(const ACad3LayerRec* layer)
{
    Snapper* holder = GetACad3Surfaces();
    SurfaceTable* table = holder ? GetOwnSurfaces(holder) : nullptr;
    // Only an existing entry is replaced; a layer without a surface does not gain one here.
    if (!table || !layer || !GetSurface(table, layer->name.c_str())) return;
    ReplaceSurfaceInTable(table, layer->name.c_str(), NewACad3LayerSurface(layer));
}

SurfaceRecord* NewACad3LayerSurface(const ACad3LayerRec* layer)
{
    // A null layer still yields a surface, with an empty name and colour value 0.
    const char* name = layer ? layer->name.c_str() : "";
    SurfaceColor* colour =
        NewSurfaceColor(layer ? GetACad3LayerColor(layer) : 0, nullptr, nullptr, nullptr);
    return NewSurface(name, name, kSurfaceRgb, 0, colour, nullptr, nullptr,
                      NewTextureSpace("local auto axis", 0));
}

void CopyMissingSurfaces(SurfaceTable* target, SurfaceTable* source)
{
    if (!target || !source) return;
    std::vector<std::string> names;
    // Names are gathered first because taking a record changes the source, which must not happen
    // while it is being walked. With A in the target and A and B in the source, only B moves; the
    // source's A stays behind.
    ForEachSurfaceEntry(source, [&](const char* name, const SurfaceEntry*) {
        if (!GetSurface(target, name)) names.emplace_back(name);
    });
    // Moved, not copied: no record belongs to both tables.
    for (const std::string& name : names)
        if (SurfaceRecord* s = TakeSurfaceFromTable(source, name.c_str())) PutStdSurface(target, s);
}

// Takes ownership of the table: whatever was not moved out is deleted at the end, so the caller
// must not use it afterwards. On a name clash the holder's existing surface wins.
void MergeACad3SurfaceTable(SurfaceTable* table)
{
    if (!table) return;
    Snapper* holder = GetACad3Surfaces();
    if (holder && GetHolderSurfaces(holder)) {
        CopyMissingSurfaces(GetOwnSurfaces(holder), table);
    } else {
        // A holder that exists but has no surfaces is reused; a new one is made only when none is
        // found.
        if (!holder) holder = gHolder = NewHolder();
        if (holder) PutSurfacesCopy(holder, table);
        if (holder && GetACad3Model()) AddACad3Listener(GetACad3Model(), nullptr, &OnLayerChange);
    }
    DeleteSurfaceTable(table);
}

const Snapper* PickACad3SurfaceOwner(const Snapper* obj, const Snapper* holder, const char* layer)
{
    if (!layer) return nullptr;
    // The object's own surface goes before the holder's. If both have the layer, obj is returned;
    // if neither does, the result is null.
    for (const Snapper* owner : {obj, holder}) {
        const SurfaceTable* table = owner ? GetHolderSurfaces(owner) : nullptr;
        if (table && GetSurface(table, layer)) return owner;
    }
    return nullptr;
}

void ApplyACad3LayerSurface(const Snapper* owner, uint32_t primitive, const char* layer)
{
    if (!owner || !primitive || !layer) return;
    // The texture space belongs to this function: it must outlive the ApplySurfaceTexture call and
    // is deleted straight after it.
    TextureSpace* space = NewTextureSpace("local auto axis", 1);
    ApplySurface(owner, primitive, layer);
    ApplySurfaceTexture(owner, primitive, layer, space);
    DeleteTextureSpace(&space);
}

void RefreshACad3SurfaceLooks() { Invalidate3DView(); }

// Without a holder the table passed on is null, but the save call is still made.
void SaveACad3Surfaces() { BinSaveSurfaceTable(GetACad3SurfaceTable()); }
