// Line and point attaches of an imported drawing's snapping layers (see layersnap.h).
#include "std/common/dwg/layersnap.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/entbase.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/model.h"
#include "std/common/stdsyms.h"

ZR_SOURCE_NAME("std/common/dwg/layersnap");

namespace {

struct Registered {
    EnumSym type;
    Attach* pattern;  // one attach of the type: the blocks' attaches share its record
};

std::vector<Registered>& Registry()
{
    static std::vector<Registered> registry;
    return registry;
}

std::vector<EnumSym>& Types()
{
    static std::vector<EnumSym> types;
    return types;
}

std::vector<Registered>& PointRegistry()
{
    static std::vector<Registered> registry;
    return registry;
}

std::vector<EnumSym>& PointTypes()
{
    static std::vector<EnumSym> types;
    return types;
}

// The ends and centres, each once: two lines meeting at a corner give it one attach.
class PointSink final : public CShapeSink {
public:
    PointSink(std::vector<PointValue>* out, size_t limit) : out_(out), limit_(limit)
    {
        snappingOnly = true;
    }
    void Line(const CPoint3D&, const CPoint3D&, uint32_t) override { }
    void End(const CPoint3D& p, uint32_t) override { Add(p); }
    void Centre(const CPoint3D& p, uint32_t) override { Add(p); }
    bool truncated = false;

private:
    void Add(const CPoint3D& p)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        const auto key = std::make_pair(std::llround(p.x * 1e9), std::llround(p.y * 1e9));
        if (!seen_.insert(key).second) return;
        if (out_->size() >= limit_) {
            truncated = true;
            return;
        }
        out_->push_back(MakePoint(p.x, p.y));
    }
    std::vector<PointValue>* out_;
    size_t limit_;
    std::set<std::pair<long long, long long>> seen_;
};

// The patterns' records, one for each name and type, kept for the run. A type registered at a
// package's start outlives the kernel's attach records, which go with every release of the
// kernel's tables (the next start registers it again and finds it there): a pattern on such a
// record would hand the blocks a freed one, soon another attach's, with its name.
AttachInfo* OwnRecord(EnumSym type, const AttachInfo& made)
{
    struct Record {
        EnumSym type;
        std::unique_ptr<AttachInfo> info;
    };
    static std::vector<Record> records;
    for (const Record& r : records)
        if (r.type == type && r.info->name == made.name) {
            *r.info = made;
            r.info->flags |= kAttachShared;
            return r.info.get();
        }
    records.push_back({type, std::make_unique<AttachInfo>(made)});
    records.back().info->flags |= kAttachShared;
    return records.back().info.get();
}

void Register(std::vector<Registered>& registry, std::vector<EnumSym>& types, EnumSym type,
              Attach* (*make)(EnumSym))
{
    if (!type) return;
    for (const Registered& r : registry)
        if (r.type == type) return;
    Attach* pattern = make(type);
    // The kernel's record stays in its table and goes with it.
    pattern->info = OwnRecord(type, *pattern->info);
    registry.push_back({type, pattern});
    types.push_back(type);
}

void Unregister(std::vector<Registered>& registry, std::vector<EnumSym>& types, EnumSym type)
{
    for (auto it = registry.begin(); it != registry.end(); ++it)
        if (it->type == type) {
            // Blocks made before keep their copies, which share the pattern's record: the
            // pattern goes, its record (marked shared) stays.
            DeleteAttaches(it->pattern);
            registry.erase(it);
            break;
        }
    types.erase(std::remove(types.begin(), types.end(), type), types.end());
}

class SegmentSink final : public CShapeSink {
public:
    SegmentSink(std::vector<DwgLayerSegment>* out, size_t limit) : out_(out), limit_(limit)
    {
        snappingOnly = true;
    }
    void Line(const CPoint3D& start, const CPoint3D& end, uint32_t) override
    {
        const double dx = end.x - start.x, dy = end.y - start.y;
        if (dx * dx + dy * dy < 1e-12) return;
        if (out_->size() >= limit_) {
            truncated = true;
            return;
        }
        out_->push_back({MakePoint(start.x, start.y), MakePoint(end.x, end.y)});
    }
    bool truncated = false;

private:
    std::vector<DwgLayerSegment>* out_;
    size_t limit_;
};

bool AnyLayerSnaps()
{
    const CRoot* model = GetDwgModel(false);
    if (!model) return false;
    for (const auto& entry : model->GetLayers())
        if (entry.second && entry.second->IsSnapTo()) return true;
    return false;
}

// The points for each registered point type, then both sides of every segment for each line
// type; null when nothing snaps. With both kinds registered the points take at most half the
// buffer, the lines what is left.
Attach* BuildAttaches(Snapper* obj)
{
    const std::vector<Registered>& types = Registry();
    const std::vector<Registered>& pointTypes = PointRegistry();
    const DwgDataRefInfo* info = types.empty() && pointTypes.empty() ? nullptr : GetDwgDataRef(obj);
    const CEntBase* entity = info && AnyLayerSnaps() ? ResolveDwgDataRef(info) : nullptr;
    if (!entity) return nullptr;
    const size_t cap = static_cast<size_t>(kMaxDwgLayerAttaches);
    bool pointsCut = false, linesCut = false;
    std::vector<PointValue> points;
    if (!pointTypes.empty())
        points = GetDwgLayerPoints(entity, *info,
                                   (types.empty() ? cap : cap / 2) / pointTypes.size(), &pointsCut);
    std::vector<DwgLayerSegment> segments;
    if (!types.empty())
        segments = GetDwgLayerSegments(
            entity, *info, (cap - points.size() * pointTypes.size()) / (2 * types.size()),
            &linesCut);
    if (pointsCut || linesCut)
        zprintf("DwgBlock: snapping %s beyond %d attaches left out\n",
                pointsCut ? "points" : "lines", kMaxDwgLayerAttaches);
    Attach* first = nullptr;
    Attach* last = nullptr;
    auto append = [&](Attach* a) {
        if (last)
            last->next = a;
        else
            first = a;
        last = a;
    };
    for (const PointValue& p : points)
        for (const Registered& r : pointTypes) {
            Attach* a = CopyAttaches(r.pattern, obj);
            static_cast<AttachPointData*>(a->geometry)->position = p;
            append(a);
        }
    for (const DwgLayerSegment& s : segments) {
        const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, length = std::hypot(dx, dy);
        const PointValue sides[2] = {MakePoint(-dy / length, dx / length),
                                     MakePoint(dy / length, -dx / length)};
        for (const PointValue& n : sides) {
            const PointValue shift {n.x * kDwgLayerSideGap, n.y * kDwgLayerSideGap};
            const double angle = GetPointAngle(MakePoint(0, 0), n);
            for (const Registered& r : types) {
                Attach* a = CopyAttaches(r.pattern, obj);
                auto* data = static_cast<AttachLineData*>(a->geometry);
                data->p0 = AddPoint(s.a, shift);
                data->p1 = AddPoint(s.b, shift);
                data->angle = NormaliseAttachAngle(angle);
                append(a);
            }
        }
    }
    return first;
}

Attach* LinePattern(EnumSym type)
{
    return AttachLineXY(nullptr, &StdCommonZname::back, 0, 0, 1, 0, 0, 0, type);
}

// A point holds no direction of its own: the snapping object keeps the turn it is carried with.
Attach* PointPattern(EnumSym type)
{
    Attach* a = AttachPointXY(nullptr, &StdCommonZname::LineEnd, 0, 0, type);
    PutAttachCarry(a);
    return a;
}

}  // namespace

void AddDwgLayerSnapType(EnumSym type) { Register(Registry(), Types(), type, &LinePattern); }

void RemoveDwgLayerSnapType(EnumSym type) { Unregister(Registry(), Types(), type); }

void AddDwgLayerPointSnapType(EnumSym type)
{
    Register(PointRegistry(), PointTypes(), type, &PointPattern);
}

void RemoveDwgLayerPointSnapType(EnumSym type) { Unregister(PointRegistry(), PointTypes(), type); }

const std::vector<EnumSym>& GetDwgLayerPointSnapTypes() { return PointTypes(); }

const std::vector<EnumSym>& GetDwgLayerSnapTypes() { return Types(); }

namespace {

// What one sink gathers of an entity's shapes in the plan's frame, up to limit.
template <class Sink, class Item>
std::vector<Item> Gather(const CEntBase* entity, const DwgDataRefInfo& info, size_t limit,
                         bool* truncated)
{
    std::vector<Item> items;
    if (truncated) *truncated = false;
    if (!entity) return items;
    CBlockInfo walk;
    walk.PushTransform(MakeDwgInsertTransform(info.offset.x, info.offset.y, 0, info.scale));
    Sink sink(&items, limit);
    entity->MakeShapes(walk, &sink);
    if (truncated) *truncated = sink.truncated;
    return items;
}

}  // namespace

std::vector<DwgLayerSegment> GetDwgLayerSegments(const CEntBase* entity, const DwgDataRefInfo& info,
                                                 size_t limit, bool* truncated)
{
    return Gather<SegmentSink, DwgLayerSegment>(entity, info, limit, truncated);
}

std::vector<PointValue> GetDwgLayerPoints(const CEntBase* entity, const DwgDataRefInfo& info,
                                          size_t limit, bool* truncated)
{
    return Gather<PointSink, PointValue>(entity, info, limit, truncated);
}

int32_t RenewDwgLayerAttaches(Snapper* obj)
{
    if (!obj) return 0;
    Attach* fresh = BuildAttaches(obj);
    if (!fresh && !obj->attach) return 0;
    const bool inCells = IsInGrid(obj) && !(obj->flags & kObjBigInGrid);
    if (inCells)
        for (Attach* a = obj->attach; a; a = a->next) FlushGridAttach(a);
    PutObjAttaches(obj, fresh);
    int32_t n = 0;
    for (Attach* a = obj->attach; a; a = a->next, ++n)
        if (inCells) PutAttachInGrid(obj, a);
    return n;
}

void DwgLayerAttached(Snapper* obj, Snap* snap, double, Attach*)
{
    Snapper* other = snap ? snap->obj : nullptr;
    if (!other || other == obj || !IsConnectedTo(other, obj)) return;
    DisconnectPair(other, obj);
    DisconnectSnap(other, snap);
}
