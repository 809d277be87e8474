// The drawing's exchange model, the DwgDataRef value and the DWG graph node (see model.h).
#include "std/common/dwg/model.h"

#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <set>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/devuser.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/timer.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/hoverpick.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/entbase.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/output.h"
#include "kernel/custom/dwgdirect/root.h"
#include "std/common/dwg/dwgblock.h"

ZR_SOURCE_NAME("std/common/dwg/model");

namespace {

CRoot* gModel = nullptr;
// The model changed since the last update step.
bool gModelChanged = false;
// Entities of the model whose last timed pick was slow, and the values whose pick is timed when
// first asked about (the timing makes a big block's pick grid, which a load need not wait for).
std::set<DwgHandle> gSlowPicks;
std::map<DwgHandle, DwgDataRefInfo> gUntimed;

// The graph nodes name their entity by handle; the handles live for the run, so that a copied
// graph never points at freed memory.
const DwgHandle* InternHandle(DwgHandle h)
{
    static std::set<DwgHandle> handles;
    return &*handles.insert(h).first;
}

CEntBase* EntityOfNode(void* block)
{
    if (!block || !gModel) return nullptr;
    CBasic* object = gModel->FindByHandle(*static_cast<const DwgHandle*>(block));
    const int32_t type = object ? object->GetType() : 0;
    return type >= kDwgEntFirst && type <= kDwgEntLast ? static_cast<CEntBase*>(object) : nullptr;
}

CMatrix4x3 NodeTransform(PointValue base, double rotation, double scale)
{
    return MakeDwgInsertTransform(base.x, base.y, rotation, scale);
}

void DrawNode(PixWindowRec* px, void* block, PointValue base, double rotation, double scale,
              int32_t mode)
{
    const CEntBase* entity = EntityOfNode(block);
    if (!entity) return;
    CBlockInfo info;
    info.PushTransform(NodeTransform(base, rotation, scale));
    entity->Draw(px, mode, info, nullptr);
}

void DrawScreen(PixWindowRec* px, void* block, PointValue base, double rotation, double scale)
{
    DrawNode(px, block, base, rotation, scale, kEntOutputScreen);
}

void DrawPdf(PixWindowRec* px, void* block, PointValue base, double rotation, double scale)
{
    DrawNode(px, block, base, rotation, scale, kEntOutputPdf);
}

void AddBounds(void* block, PointValue position, double rotation, double scale, BoundsBox* box)
{
    const CEntBase* entity = EntityOfNode(block);
    if (!entity) return;
    CBlockInfo info;
    info.PushTransform(NodeTransform(position, rotation, scale));
    CBoundBox3D extent;
    entity->AddExtents(&extent, info);
    if (extent.IsEmpty()) return;
    box->min.x = std::fmin(box->min.x, extent.min.x);
    box->min.y = std::fmin(box->min.y, extent.min.y);
    box->max.x = std::fmax(box->max.x, extent.max.x);
    box->max.y = std::fmax(box->max.y, extent.max.y);
}

// The pick comes in screen pixels (the view's zoom is in the scale), and the entities pick
// within two output units of their lines: two pixels.
int IsHit(void* block, PointValue pick, PointValue position, double rotation, double scale)
{
    const CEntBase* entity = EntityOfNode(block);
    if (!entity) return 0;
    // The pointer's rest passes over a model slow to pick: a press still picks it.
    if (IsHoverPicking() && IsDwgPickSlow(*static_cast<const DwgHandle*>(block))) return 0;
    CBlockInfo info;
    info.PushTransform(NodeTransform(position, rotation, scale));
    return entity->Pick(CPoint2D(pick.x, pick.y), info) ? 1 : 0;
}

// Other objects snap onto the lines of the layers switched to snapping: their ends, middles
// and the foot from the reference point, as a graph's own lines offer them.
class FeatureSink final : public CShapeSink {
public:
    FeatureSink(FeatureFilter* r, const void* o) : record(r), owner(o) { snappingOnly = true; }
    void Line(const CPoint3D& start, const CPoint3D& end, uint32_t) override
    {
        const PointValue a {start.x, start.y}, b {end.x, end.y};
        if (IsSegmentOutsideFilter(record, a, b)) return;
        if (record->flags & 0x01) {
            OfferFeaturePoint(record, a, owner, kHitEndPoint);
            OfferFeaturePoint(record, b, owner, kHitEndPoint);
        }
        if (record->flags & 0x02) OfferFeaturePoint(record, GetMidPoint(a, b), owner, kHitMidPoint);
        if (record->flags & 0x10) OfferPerpendicularFoot(record, a, b, owner);
        AddFeature(record, NewSegmentFeature(a, b, owner));
    }
    void Centre(const CPoint3D& centre, uint32_t) override
    {
        const PointValue c {centre.x, centre.y};
        if ((record->flags & 0x20) && !IsSegmentOutsideFilter(record, c, c))
            OfferFeaturePoint(record, c, owner, kHitCenterPoint);
    }

private:
    FeatureFilter* record;
    const void* owner;
};

void CollectFeatures(FeatureFilter* record, const void* owner, void* block, PointValue origin,
                     double rotation, double scale)
{
    const CEntBase* entity = EntityOfNode(block);
    if (!entity || !record) return;
    CBlockInfo info;
    info.PushTransform(NodeTransform(origin, rotation, scale));
    FeatureSink sink(record, owner);
    entity->MakeShapes(info, &sink);
}

void SaveMethod(PropertyHolder*, intptr_t value)
{
    SaveDwgDataRefValue(reinterpret_cast<const DwgDataRefInfo*>(value), IsWritingGroupFile() != 0);
}

void LoadMethod(PropertyHolder*, intptr_t* cell)
{
    int32_t ok = 1;
    std::string message;
    *cell = reinterpret_cast<intptr_t>(LoadDwgDataRefValue(&ok, &message));
    if (!ok) IOSignalException("DwgDataRefNotRead", kZrSourceName, __LINE__);
}

void FreeMethod(PropertyHolder*, intptr_t value)
{
    // The entity and its insert record belong to the model: a copy of this value may still
    // show them, and the export removes entities that no snapper shows any more.
    delete reinterpret_cast<DwgDataRefInfo*>(value);
}

void CopyMethod(PropertyHolder*, intptr_t* cell)
{
    if (const auto* from = reinterpret_cast<const DwgDataRefInfo*>(*cell))
        *cell = reinterpret_cast<intptr_t>(new DwgDataRefInfo(*from));
}

constexpr uint8_t kValueVersion = 1;

void NoteModelChange()
{
    if (gModel) gModelChanged = true;
}

// A model whose model space lost its last entity is not kept (nor stored with the drawing).
void DropEmptyModel()
{
    if (gModelChanged && gModel) {
        const CBlock* ms = gModel->GetModelSpace();
        if (!ms || ms->GetEntities().empty()) {
            zprintf("modelspace empty -> clearing CRoot\n");
            DeleteDwgModel();
        }
    }
    gModelChanged = false;
}

CRoot* TakeModel(CRoot* root)
{
    if (root) root->AddChangeListener(&NoteModelChange);
    return root;
}

// A snapper that still exists (placed, or deleted and kept for undo) and shows the entity. A
// freed one's address may serve another object, hence the class and handle test.
bool StillShows(const Snapper* obj, DwgHandle handle)
{
    if (!IsAlive(obj) || !obj->klass || !IsDwgBlock(obj)) return false;
    const DwgDataRefInfo* info = GetDwgDataRef(obj);
    return info && info->handle == handle;
}

}  // namespace

CRoot* GetDwgModel(bool create)
{
    if (!gModel && create) {
        gModel = TakeModel(new CRoot);
        gModel->EnsureDefaults();
    }
    if (create) RefreshDwgShowSwitches();
    return gModel;
}

void RefreshDwgShowSwitches()
{
    auto on = [](const char* name, bool was) {
        return HasPref("ZR", name) ? GetPrefINT("ZR", name) != 0 : was;
    };
    SetDwgShowSwitches(on("ACadShowHatchPattern", GetDwgShowHatchPattern()),
                       on("ACadShow3DFaces", GetDwgShow3DFaces()));
}

void DeleteDwgModel()
{
    gModelChanged = false;
    gSlowPicks.clear();
    gUntimed.clear();
    delete gModel;
    gModel = nullptr;
}

void PurgeDwgModel()
{
    CBlock* ms = gModel ? gModel->GetModelSpace() : nullptr;
    if (!ms) return;
    // A copy of a DwgBlock shows the same entity; when the one its insert info names is gone,
    // the copy places it from now on.
    View* view = GetCurView();
    for (ViewEntry* e = view ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link->obj;
        const DwgDataRefInfo* info =
            obj && IsFullyAlive(obj) && IsDwgBlock(obj) ? GetDwgDataRef(obj) : nullptr;
        CInsertInfo* insert = info ? gModel->FindInsertInfo(info->handle) : nullptr;
        if (insert && insert->GetSnapper() && !StillShows(insert->GetSnapper(), info->handle))
            insert->SetSnapper(obj);
    }
    ms->PurgeUnplaced(&StillShows);
    gModelChanged = true;
}

CEntBase* ResolveDwgDataRef(const DwgDataRefInfo* info)
{
    return info ? EntityOfNode(const_cast<DwgHandle*>(InternHandle(info->handle))) : nullptr;
}

double GetDwgSlowPickLimit()
{
    // The developer who works on large drawings on a slow machine waits longer before a model
    // counts as slow.
    return IsDeveloperUser(kDwgPickDeveloper) ? 42 : 5;
}

bool IsDwgPickTimeSlow(double milliseconds)
{
    const double limit = GetDwgSlowPickLimit();
    return milliseconds > limit && std::fabs(milliseconds - limit) > 1e-10;
}

namespace {

void TimePick(const DwgDataRefInfo* info)
{
    const CEntBase* entity = ResolveDwgDataRef(info);
    if (!entity) return;
    // A point far beyond the drawing, in millimetres of the plan (the entities pick within two
    // output units): the pick finds none. In metres the two units took in most plans, and the
    // first line hit ended the walk.
    CBlockInfo walk;
    walk.PushTransform(MakeDwgInsertTransform(1000 * info->offset.x, 1000 * info->offset.y, 0,
                                              1000 * info->scale));
    // A big block's first pick makes its grid; the pointer's picks after it use the grid.
    entity->Pick(CPoint2D(-1e12, -1e12), walk);
    // The timed pick a walk of its own: each walk has its own budget of expanded entities.
    CBlockInfo timed;
    timed.PushTransform(MakeDwgInsertTransform(1000 * info->offset.x, 1000 * info->offset.y, 0,
                                               1000 * info->scale));
    const double start = GetTimeMs();
    entity->Pick(CPoint2D(-1e12, -1e12), timed);
    const double elapsed = GetTimeMs() - start;
    if (IsDwgPickTimeSlow(elapsed))
        gSlowPicks.insert(info->handle);
    else
        gSlowPicks.erase(info->handle);
}

}  // namespace

void MeasureDwgPickTime(const DwgDataRefInfo* info)
{
    if (info) gUntimed[info->handle] = *info;
}

bool IsDwgPickSlow(DwgHandle handle)
{
    const auto untimed = gUntimed.find(handle);
    if (untimed != gUntimed.end()) {
        const DwgDataRefInfo info = untimed->second;
        gUntimed.erase(untimed);
        TimePick(&info);
    }
    return gSlowPicks.count(handle) != 0;
}

void SaveDwgDataRefValue(const DwgDataRefInfo* info, bool withModel)
{
    BinPutByte(info ? kValueVersion : 0);
    if (!info) return;
    std::unique_ptr<CRoot> own(withModel && gModel ? gModel->CopyOfEntity(info->handle) : nullptr);
    BinPutByte(own ? 1 : 0);
    if (own) own->Save();
    BinPutHandle(info->handle);
    BinPutReal(info->offset.x);
    BinPutReal(info->offset.y);
    BinPutReal(info->scale);
    BinPutInt(info->flags);
}

DwgDataRefInfo* LoadDwgDataRefValue(int32_t* ok, std::string* message)
{
    const int errors = BinErrorCount();
    *ok = 1;
    const int version = BinGetByte();
    if (version == 0 && BinErrorCount() == errors) return nullptr;
    if (version != kValueVersion || BinErrorCount() != errors) {
        *ok = 0;
        return nullptr;
    }
    auto info = std::make_unique<DwgDataRefInfo>();
    const bool ownsRoot = BinGetByte() != 0;
    std::unique_ptr<CRoot> own;
    if (ownsRoot) {
        own.reset(LoadDwgModel(message));
        if (!own) {
            *ok = 0;
            return nullptr;
        }
    }
    info->handle = BinGetHandle();
    info->offset.x = BinGetReal();
    info->offset.y = BinGetReal();
    info->scale = BinGetReal();
    info->flags = BinGetInt();
    if (BinErrorCount() != errors || !std::isfinite(info->offset.x) ||
        !std::isfinite(info->offset.y) || !std::isfinite(info->scale) || info->scale <= 0) {
        *ok = 0;
        return nullptr;
    }
    // A value with its own model (older files, or a copy that travelled alone): its drawing
    // joins the drawing's model and the value names the joined entity.
    if (own) {
        const DwgHandle merged = GetDwgModel(true)->MergeRoot(*own);
        if (merged) info->handle = merged;
    }
    return info.release();
}

void FinishDwgModelLoad()
{
    if (!gModel) return;
    gModel->PurgeInsertInfos();
    gModel->PurgeModelSpace();
    gModelChanged = true;
}

int32_t WriteDwgModelSection()
{
    if (!gModel) return 0;
    const int32_t at = static_cast<int32_t>(BinTell());
    // The section's word 1 says a model follows.
    BinPutInt(1);
    gModel->Save();
    return at;
}

int32_t ReadDwgModelSection(int32_t present)
{
    DeleteDwgModel();
    RefreshDwgShowSwitches();
    if (!present) return 1;
    // Word 1, then the model; 0 says the section holds none. Drawings of earlier builds begin
    // with the model's own data, whose first word is never 0 or 1 (its version short and the
    // high half of its handle).
    const long start = BinTell();
    const int32_t word = BinGetInt();
    if (word == 0) return BinEof() ? 0 : 1;
    if (word != 1) BinSeekRead(start);
    std::string message;
    gModel = TakeModel(LoadDwgModel(&message));
    if (!gModel) zprintf("%s\n", message.c_str());
    return gModel ? 1 : 0;
}

CMatrix4x3 MakeDwgInsertTransform(double x, double y, double angle, double scale)
{
    const double c = std::cos(angle) * scale, s = std::sin(angle) * scale;
    // Rows of the linear part after the flip (x, y, z) -> (x, -y, -z).
    return CMatrix4x3(CPoint3D(c, s, 0), CPoint3D(s, -c, 0), CPoint3D(0, 0, -scale),
                      CPoint3D(x, y, 0));
}

bool GetDwgEntityExtent(const CEntBase* entity, double scale, RectValue* out, bool* cut)
{
    if (cut) *cut = false;
    if (!entity) return false;
    CBlockInfo info;
    info.PushTransform(MakeDwgInsertTransform(0, 0, 0, scale));
    CBoundBox3D box;
    entity->AddExtents(&box, info);
    if (cut) *cut = info.WasCut();
    if (box.min.x > box.max.x + 1e-10 || box.min.y > box.max.y + 1e-10) return false;
    *out = MakeRect(box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y);
    return true;
}

Graph* NewDwgDataNode(const DwgDataRefInfo* info)
{
    return NewGDwg(const_cast<DwgHandle*>(InternHandle(info ? info->handle : 0)));
}

void InstallDwgModel()
{
    PutPropSaveMethod(&zp::DwgDataRef, &SaveMethod);
    PutPropLoadMethod(&zp::DwgDataRef, &LoadMethod);
    PutPropFreeMethod(&zp::DwgDataRef, &FreeMethod);
    PutPropCopyMethod(&zp::DwgDataRef, &CopyMethod);
    static const GraphDwgHooks hooks = {&DrawScreen, &AddBounds, &IsHit, &CollectFeatures,
                                        &DrawPdf};
    SetGraphDwgHooks(&hooks);
    static const DwgModelFileHooks file = {&WriteDwgModelSection, &ReadDwgModelSection,
                                           &FinishDwgModelLoad};
    SetDwgModelFileHooks(&file);
    PutUpdateCallback(&DropEmptyModel);
}
