// Line attaches of an imported drawing's snapping layers (see layersnap.h).
#include "std/common/dwg/layersnap.h"

#include <algorithm>
#include <cmath>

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
    Attach* pattern;  // one line attach of the type: the blocks' attaches share its record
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

// Both sides of every segment, for each registered type; null when nothing snaps.
Attach* BuildAttaches(Snapper* obj)
{
    const std::vector<Registered>& types = Registry();
    const DwgDataRefInfo* info = types.empty() ? nullptr : GetDwgDataRef(obj);
    const CEntBase* entity = info && AnyLayerSnaps() ? ResolveDwgDataRef(info) : nullptr;
    if (!entity) return nullptr;
    const size_t perSegment = 2 * types.size();
    bool truncated = false;
    const std::vector<DwgLayerSegment> segments = GetDwgLayerSegments(
        entity, *info, static_cast<size_t>(kMaxDwgLayerAttaches) / perSegment, &truncated);
    if (truncated)
        zprintf("DwgBlock: snapping lines beyond %d attaches left out\n", kMaxDwgLayerAttaches);
    Attach* first = nullptr;
    Attach* last = nullptr;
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
                if (last)
                    last->next = a;
                else
                    first = a;
                last = a;
            }
        }
    }
    return first;
}

}  // namespace

void AddDwgLayerSnapType(EnumSym type)
{
    if (!type) return;
    std::vector<Registered>& registry = Registry();
    for (const Registered& r : registry)
        if (r.type == type) return;
    Attach* pattern = AttachLineXY(nullptr, &StdCommonZname::back, 0, 0, 1, 0, 0, 0, type);
    registry.push_back({type, pattern});
    Types().push_back(type);
}

void RemoveDwgLayerSnapType(EnumSym type)
{
    std::vector<Registered>& registry = Registry();
    for (auto it = registry.begin(); it != registry.end(); ++it)
        if (it->type == type) {
            // Blocks made before keep their copies, which share the pattern's record: the
            // pattern goes, its record stays.
            it->pattern->info->flags |= kAttachShared;
            DeleteAttaches(it->pattern);
            registry.erase(it);
            break;
        }
    std::vector<EnumSym>& types = Types();
    types.erase(std::remove(types.begin(), types.end(), type), types.end());
}

const std::vector<EnumSym>& GetDwgLayerSnapTypes() { return Types(); }

std::vector<DwgLayerSegment> GetDwgLayerSegments(const CEntBase* entity, const DwgDataRefInfo& info,
                                                 size_t limit, bool* truncated)
{
    std::vector<DwgLayerSegment> segments;
    if (truncated) *truncated = false;
    if (!entity) return segments;
    CBlockInfo walk;
    walk.PushTransform(MakeDwgInsertTransform(info.offset.x, info.offset.y, 0, info.scale));
    SegmentSink sink(&segments, limit);
    entity->MakeShapes(walk, &sink);
    if (truncated) *truncated = sink.truncated;
    return segments;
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
