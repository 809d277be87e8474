#include "kernel/custom/cgroup.h"

#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/custom/cgroup");

namespace {

constexpr int32_t kSlotGetParts = 30;

// The sets of one part-list call.
HashSet* gDone = nullptr;
HashSet* gRefs = nullptr;

bool Allocated(const Snapper* obj) { return obj && IsAlive(obj) && obj->klass; }

intptr_t Key(const Snapper* obj) { return reinterpret_cast<intptr_t>(obj); }

void Visit(Snapper* obj, ItemList* list, ConnectedVisitor fn, ConnectedVisitor fn2)
{
    if (fn)
        fn(obj);
    else if (fn2)
        fn2(obj);
    else if (auto getParts = reinterpret_cast<void (*)(Snapper*, ItemList*)>(
                 ClassSlots(ObjClass(obj))[kSlotGetParts]))
        getParts(obj, list);
}

// One snapper of the walk: the far ends still to enter, copied when it is entered, so that a
// handler that changes connections leaves the walk's own list intact.
struct Frame {
    Snapper* obj;
    std::vector<Snapper*> next;
    size_t at = 0;
};

std::vector<Snapper*> FarEnds(const Snapper* obj, bool unbrokenOnly)
{
    std::vector<Snapper*> out;
    for (Connect* c = GetObjConnects(obj); c; c = c->next)
        if (!(unbrokenOnly && (c->flags & kConnectBroken))) out.push_back(c->other);
    return out;
}

void Walk(Snapper* start, ItemList* list, ConnectedVisitor fn, ConnectedVisitor fn2, bool unbroken)
{
    if (!Allocated(start)) return;
    std::vector<Frame> stack;
    auto enter = [&](Snapper* obj) {
        if (obj->flags & kObjVisited) {
            if (unbroken)
                ZR_ERROR("ASSERT", "mapconnected inconsistency");
            else
                ZR_ERROR("ASSERT", "mapconnected inconsistency");
        }
        obj->flags |= kObjVisited;
        stack.push_back(Frame {obj, FarEnds(obj, unbroken)});
    };
    enter(start);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.at < top.next.size()) {
            Snapper* far = top.next[top.at++];
            if (Allocated(far) && !(far->flags & kObjVisited)) enter(far);
            continue;
        }
        Snapper* obj = top.obj;
        stack.pop_back();
        // A handler may have deleted it meanwhile.
        if (!Allocated(obj)) continue;
        if (unbroken && gDone && IsInHashSet(gDone, Key(obj))) continue;
        if (gDone) PutHashSet(gDone, Key(obj));
        Visit(obj, list, fn, fn2);
        if (unbroken || !Allocated(obj)) continue;
        auto* ref = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::ref));
        if (ref && gRefs) PutHashSet(gRefs, Key(ref));
    }
}

void CallSlot(Snapper* obj, int32_t slot)
{
    if (auto fn = reinterpret_cast<void (*)(Snapper*)>(ClassSlots(ObjClass(obj))[slot])) fn(obj);
}

// The groups of the reference holders met, each walked with its reference broken.
void WalkRefs(HashSet* refs, ItemList* list)
{
    std::vector<Snapper*> holders;
    for (int b = 0; b <= refs->mask; b++)
        for (auto* e = static_cast<HashLink*>(refs->buckets[b]); e; e = e->next)
            holders.push_back(reinterpret_cast<Snapper*>(e->key));
    for (Snapper* r : holders) {
        if (!Allocated(r)) continue;
        CallSlot(r, kSlotBreakRefObj);
        if (!Allocated(r)) continue;
        MapConnectedUnbroken(r, list, nullptr, nullptr);
        if (Allocated(r)) ClearGroupVisited(r);
        if (Allocated(r)) CallSlot(r, kSlotMendRefObj);
    }
}

// The sets live for one part-list call; nested calls keep the outer call's sets.
struct PartSets {
    HashSet* done;
    HashSet* refs;
    PartSets() : done(gDone), refs(gRefs)
    {
        gDone = NewHash(32);
        gRefs = NewHash(16);
    }
    ~PartSets()
    {
        DeleteHash(gDone);
        DeleteHash(gRefs);
        gDone = done;
        gRefs = refs;
    }
};

}  // namespace

void MapConnected(Snapper* obj, ItemList* list, ConnectedVisitor fn, ConnectedVisitor fn2)
{
    Walk(obj, list, fn, fn2, false);
}

void MapConnectedUnbroken(Snapper* obj, ItemList* list, ConnectedVisitor fn, ConnectedVisitor fn2)
{
    Walk(obj, list, fn, fn2, true);
}

void GetSelectedGroupParts(ItemList* list)
{
    Snapper* selected = GetSelectObj();
    if (!Allocated(selected)) return;
    PartSets sets;
    MapConnected(selected, list, nullptr, nullptr);
    if (Allocated(selected)) ClearGroupVisited(selected);
    WalkRefs(gRefs, list);
}

void GetFrameAreaParts(Snapper* frame, ItemList* list)
{
    if (!Allocated(frame)) return;
    View* view = GetObjView(frame);
    if (!view) return;
    RectValue box = GetObjBoundBox(frame);
    PartSets sets;
    std::vector<Snapper*> objects;
    for (ViewEntry* e = view->objects ? view->objects->next : nullptr; e; e = e->next)
        if (e->link && e->link->obj) objects.push_back(e->link->obj);
    for (Snapper* obj : objects) {
        if (!Allocated(obj) || !GetPropOrNil(obj, &zcp::dropped)) continue;
        RectValue objBox = GetObjBoundBox(obj);
        if (!IsRectOverlap(&objBox, &box)) continue;
        PutHashSet(gDone, Key(obj));
        Visit(obj, list, nullptr, nullptr);
        if (!Allocated(obj)) continue;
        if (auto* ref = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::ref)))
            PutHashSet(gRefs, Key(ref));
    }
    WalkRefs(gRefs, list);
}
