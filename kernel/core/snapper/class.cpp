/*
 * Creates, links and destroys the class records that snappers share, and reads and writes their
 * flags, graphs, templates and snapping distance. NewSnapperClass registers a record under package
 * and class name and then lets InheritSnapperClass fill the empty method slots from the parent. A
 * record owns its graphs, snap templates and attach templates, which DestroySnapperClass frees.
 * Functions that take an object go through its class, so a value put for one object holds for its
 * whole class.
 */
#include "kernel/core/snapper/class.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/view.h"

namespace {

// What a class takes over from its parent, overwriting its own.
constexpr uint32_t kInheritedFlags =
    kClassDragFill | kClassMultiLayer2 | kClassSecondLayer | kClassShadowLayerMask;

// Only the lowest bit of on counts: 1 and -1 set the flag, 0 and 2 clear it. A masked flag word
// must first be made 0 or 1, as InheritSnapperClass does, because kClassSelectLayer itself is 4
// and would clear.
void PutFlag(SnapperClass* klass, uint32_t flag, int32_t on)
{
    klass->flags = (on & 1) ? (klass->flags | flag) : (klass->flags & ~flag);
}

}  // namespace

SnapperClass* NewSnapperClass(const char* pkgName, const char* name, SnapperClass* parent,
                              Graph* graph, Graph* graph2)
{
    // The zeroed memory matters: empty slots are what inheritance fills, and null templates are
    // what a class has until PutClassSnaps.
    auto* klass = static_cast<SnapperClass*>(std::calloc(1, sizeof(SnapperClass)));
    klass->methods = std::calloc(kSnapperClassSlots, sizeof(SnapperMethod));
    klass->name = strdup(name ? name : "");
    klass->parent = parent;
    PutLazyClass(pkgName, klass->name, klass);
    klass->inherit = &InheritSnapperClass;
    klass->destroy = &DestroySnapperClass;
    klass->pkgName = strdup(pkgName ? pkgName : "");
    klass->graph = graph;
    klass->graph2 = graph2;
    // This default lasts only for a class without a parent; inheriting replaces it with the
    // parent's offset.
    klass->offset = MakePoint(0.1, 0.1);
    InheritSnapperClass(klass, parent);
    return klass;
}

void InheritSnapperClass(ClassRecord* record, ClassRecord* parentRecord)
{
    auto* klass = static_cast<SnapperClass*>(record);
    auto* parent = static_cast<SnapperClass*>(parentRecord);
    klass->parent = parent;
    // A class without a parent starts with this flag on; otherwise the parent's setting replaces
    // the class's own.
    PutFlag(klass, kClassSelectLayer, parent ? (parent->flags & kClassSelectLayer) != 0 : 1);
    if (!parent) return;
    SnapperMethod* own = ClassSlots(klass);
    const SnapperMethod* inherited = ClassSlots(parent);
    // Slots the class has already filled are kept. The parent's slots are copied, not looked up at
    // the call, so a later change in the parent does not reach this class by itself.
    for (int i = 0; i < kSnapperClassSlots; i++)
        if (!own[i]) own[i] = inherited[i];
    klass->flags = (klass->flags & ~kInheritedFlags) | (parent->flags & kInheritedFlags);
    klass->offset = parent->offset;
}

void DestroySnapperClass(ClassRecord* record)
{
    auto* klass = static_cast<SnapperClass*>(record);
    // The registry entry is removed by name, so this comes before the two strings are freed.
    DeleteLazyClass(klass->pkgName, klass->name);
    FreeProps(klass);
    std::free(klass->methods);
    std::free(klass->name);
    std::free(klass->pkgName);
    // Both pointers may name the same graph, which must be deleted only once.
    if (klass->graph2 && klass->graph2 != klass->graph) DeleteGraph(klass->graph2);
    if (klass->graph) DeleteGraph(klass->graph);
    FreeSnaps(klass->snaps);
    DeleteAttaches(klass->attaches);
    std::free(klass);
}

// The class owns both lists from here on. The distance is kept squared: 0.5 is stored as 0.25.
void PutClassSnaps(SnapperClass* klass, Snap* snaps, double distance, Attach* attaches)
{
    klass->snaps = snaps;
    klass->snapDistance2 = distance * distance;
    klass->attaches = attaches;
}

void PutClassGraphs(SnapperClass* klass, Graph* graph, Graph* graph2)
{
    klass->graph = graph;
    klass->graph2 = graph2;
}

void SetClassOwnGraphs(SnapperClass* klass) { klass->flags |= kClassOwnGraphs; }
void SetClassSaveGraphs(SnapperClass* klass) { klass->flags |= kClassSaveGraphs; }
void SetClassHidden(SnapperClass* klass) { klass->flags |= kClassHidden; }
void SetClassDragFill(SnapperClass* klass) { klass->flags |= kClassDragFill; }
void PutClassSelectLayer(SnapperClass* klass, int32_t on) { PutFlag(klass, kClassSelectLayer, on); }

SnapperClass* PutClassDragFill(SnapperClass* klass, int32_t on)
{
    PutFlag(klass, kClassDragFill, on);
    return klass;
}

SnapperClass* PutClassMultiLayer2(SnapperClass* klass, int32_t on)
{
    PutFlag(klass, kClassMultiLayer2, on);
    return klass;
}

// The layer is cut to its low 8 bits and stored from bit 9 up: 3 becomes 0x600, and 300 is kept as
// 44. Layer and offset are stored even when on is 0.
void PutClassSecondLayer(SnapperClass* klass, int32_t on, int32_t layer, PointValue offset)
{
    PutFlag(klass, kClassSecondLayer, on);
    klass->flags = (klass->flags & ~kClassShadowLayerMask) |
                   ((static_cast<uint32_t>(layer) & 0xffu) << kClassShadowLayerShift);
    klass->offset = offset;
}

const char* GetClassPkgName(const SnapperClass* klass) { return klass->pkgName; }
const char* GetObjPkgName(const Snapper* obj) { return ObjClass(obj)->pkgName; }
Graph* GetClassGraph(const SnapperClass* klass) { return klass->graph; }

int32_t GetClassShadowLayer(const SnapperClass* klass)
{
    return static_cast<int32_t>((klass->flags & kClassShadowLayerMask) >> kClassShadowLayerShift);
}

int32_t IsObjClassHidden(const Snapper* obj)
{
    return (ObjClass(obj)->flags & kClassHidden) ? -1 : 0;
}

int32_t IsObjClassShown(const Snapper* obj)
{
    return (ObjClass(obj)->flags & kClassHidden) ? 0 : 1;
}

int32_t IsObjMultiLayer2(const Snapper* obj)
{
    return (ObjClass(obj)->flags & kClassMultiLayer2) ? -1 : 0;
}

// Gives the squared distance adapted to the view; without a view the class value is returned
// before the keys are asked.
double GetObjSnapDistance2(const Snapper* obj)
{
    double d2 = ObjClass(obj)->snapDistance2;
    const ObjectModelHooks& hooks = ModelHooks();
    View* view = GetObjView(obj);
    if (!view) return d2;
    double n = GetViewScale(view);
    int32_t autoInsert = hooks.isAutoInsert ? hooks.isAutoInsert() : 0;
    // Holding Shift or Ctrl shrinks the snapping range to a tiny fixed value, except while the
    // auto insert hook answers a positive number.
    if (hooks.isShiftOrCtrlDown && hooks.isShiftOrCtrlDown() && autoInsert <= 0) return 0.001;
    // Up to a scale of 15 the range grows with the square of n: n = 10 gives 0.06 of the class
    // value and n = 15 gives 0.135. Above 15 the full class value applies.
    return n <= 15 ? d2 / 2500 * n * n * 1.5 : d2;
}

double GetObjSnapDistance(const Snapper* obj) { return std::sqrt(ObjClass(obj)->snapDistance2); }

void PutObjSnapDistance(Snapper* obj, double distance)
{
    ObjClass(obj)->snapDistance2 = distance * distance;
}
