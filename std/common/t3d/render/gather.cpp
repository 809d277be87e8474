// Scene gathering.
#include "std/common/t3d/render/gather.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/common/quit.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/level/level.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/symbol.h"

namespace {

// Collects the scene in two walks over the same list of objects: LevelPass takes the members of
// building levels and stacks them, then PlainWalk takes what is left. A Pass value tells both
// walks what to ask of an object and when to stop, so render and preview share them. The set
// gGathered keeps a level's member from being taken again, and gArea holds the camera's outline
// while the walks run. Both are file-wide and set up afresh by each gather, so one gather must end
// before another begins.
constexpr double kPi = 3.141592653589793;
constexpr double kEps = 1e-10;
constexpr int32_t kPreviewLimit = 30;
constexpr double kPreviewWholeView = 3000;  // square metres

namespace sp = StdCommonProp;

// Object addresses as integer keys. The set is made by the first gather and then only cleared, not
// freed, between gathers.
HashSet* gGathered = nullptr;
int32_t gAreaOn = 0;

// The selection area of the pass running now.
struct Area {
    // Owned here and deleted by FreeArea. Null means that no area limits the pass.
    Graph* outline = nullptr;
    PointValue p {};
    double rot = 0;
};
Area gArea;

void EmptyGathered()
{
    // The quit callback is registered together with the creation of the set, not at every
    // clearing.
    if (!gGathered) {
        gGathered = NewHash(64);
        PutQuitCallback(&FreeGatheredSet);
    }
    ClearHashSet(gGathered);
}

bool Gathered(Snapper* obj) { return IsInHashSet(gGathered, reinterpret_cast<intptr_t>(obj)); }
void MarkGathered(Snapper* obj) { PutHashSet(gGathered, reinterpret_cast<intptr_t>(obj)); }

// With the switch off or no active camera the outline stays null, and AcceptSelectionArea then
// lets everything through. An outline still held would be overwritten, so each gather ends with
// FreeArea.
void BuildArea()
{
    if (!gAreaOn) return;
    Snapper* camera = GetActiveCamera();
    if (!camera) return;
    const CameraLook look = GetCameraLook(camera);
    gArea.outline = MakeSelectionAreaShape(look.targetDistance, look.left, look.right, look.up,
                                           look.down, look.areaRotation);
    gArea.p = camera->p;
    gArea.rot = camera->rot;
}

void FreeArea()
{
    if (gArea.outline) DeleteGraph(gArea.outline);
    gArea = Area {};
}

// A class without the slot gives 0, which the walks read as "no primitive": nothing is appended or
// counted.
uint32_t Get3D(Snapper* obj, int32_t quality)
{
    auto get3D = ObjSlot<uint32_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D);
    return get3D ? get3D(obj, quality) : 0;
}

void TakeLights(seq* lights)
{
    // The slot kStdGetLight3D returns nothing; an object's lights are read from this kernel list
    // after it was asked. Both bounds are inclusive, and a null list adds nothing.
    seq* made = GetLightList3D();
    for (int i = made ? made->first : 0; made && i <= made->last; i++)
        AppendSeq(lights, GetSeq(made, i));
}

void AskLights(Snapper* obj, int32_t quality)
{
    if (auto light = ObjSlot<void (*)(Snapper*, int32_t)>(obj, kStdGetLight3D)) light(obj, quality);
}

std::vector<Snapper*> ViewObjects()
{
    std::vector<Snapper*> objects;
    // The list is copied before any object is asked for its 3D, so the walks don't run along the
    // view's own links. The first entry is a head without an object, hence the start at next.
    View* view = GetCurView();
    for (ViewEntry* e = view ? view->objects->next : nullptr; e; e = e->next)
        objects.push_back(e->link->obj);
    return objects;
}

std::vector<Snapper*> SetObjects(HashTable* set)
{
    std::vector<Snapper*> objects;
    // The mask is the highest bucket index, so the bound is inclusive. A null set gives an empty
    // list.
    for (int b = 0; set && b <= set->mask; ++b)
        for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next)
            objects.push_back(reinterpret_cast<Snapper*>(e->key));
    return objects;
}

const LevelRecord* OnLevel(Snapper* obj)
{
    // Liveness is tested before the record is fetched. Null stands for a dead object, one without
    // a record, or a record whose flag is off.
    const LevelRecord* record = IsFullyAlive(obj) ? GetLevelRecord(obj) : nullptr;
    return record && record->flag ? record : nullptr;
}

bool SameLevelName(const LevelRecord* a, const LevelRecord* b)
{
    // Two levels without names do not match each other.
    return a->name && b->name && std::strcmp(a->name, b->name) == 0;
}

// What one pass asks of each object and how many it may take.
struct Pass {
    bool preview = false;
    bool withLights = false;
    int32_t quality = 0;
    int32_t limit = -1;  // none
    int32_t* counter = nullptr;
    // The limit works only with a counter: at limit 30 the walk stops once 30 primitives are
    // counted. With -1 it is never full.
    bool Full() const { return limit >= 0 && counter && *counter >= limit; }
    void Count() const
    {
        if (limit >= 0 && counter) ++*counter;
    }
};

uint32_t Primitive(Snapper* obj, const Pass& pass)
{
    return pass.preview ? GetPreview3D(obj) : Get3D(obj, pass.quality);
}

void AddLevel(Snapper* level, double dx, double dy, double dz, const Pass& pass, seq* primitives,
              seq* lights)
{
    // The offset has to stand before the members are asked, since their lights go into the
    // kernel's list during the call. The primitives are moved later, as one group.
    if (pass.withLights) {
        ResetLightList3D();
        PutLightOffset3D(dx, dy, dz);
    }
    seq* own = NewSeq(16);
    HashSet* members = GetLevelMembers(level);
    for (Snapper* obj : SetObjects(members)) {
        if (pass.Full()) break;
        if (Gathered(obj) || !IsFullyAlive(obj) || !AcceptSelectionArea(obj)) continue;
        // Marked before it is asked, so a member without a primitive is not asked again by
        // PlainWalk. It also means that a raised level matching two ground levels of one name
        // gives its members to the first only.
        MarkGathered(obj);
        if (uint32_t prim = Primitive(obj, pass)) {
            // The owner is put on each member's primitive, because the group made below covers the
            // whole level.
            PutPrimOwner3D(prim, obj);
            AppendSeq(own, static_cast<int32_t>(prim));
            pass.Count();
        }
        if (pass.withLights) AskLights(obj, pass.quality);
    }
    DeleteHash(members);
    // A level that gave nothing makes no group.
    if (CountSeq(own) > 0) {
        Obj3D group = NewPrimListFromSeq3D(own);
        if (group) {
            TranslatePrim3D(group, dx, dy, dz);
            AppendSeq(primitives, static_cast<int32_t>(group));
        }
    }
    DeleteSeq(own);
    if (pass.withLights && lights) TakeLights(lights);
}

void LevelPass(const std::vector<Snapper*>& objects, const Pass& pass, seq* primitives, seq* lights)
{
    std::vector<Snapper*> ground, raised;
    // An elevation within kEps of 0 counts as ground. A raised level with no ground level of its
    // name is not handled here; its objects are left to PlainWalk, at their place in the plan.
    for (Snapper* obj : objects)
        if (const LevelRecord* r = OnLevel(obj))
            (std::fabs(r->elevation) < kEps ? ground : raised).push_back(obj);
    for (Snapper* g : ground) {
        AddLevel(g, 0, 0, 0, pass, primitives, lights);
        const LevelRecord* gr = GetLevelRecord(g);
        for (Snapper* r : raised) {
            const LevelRecord* rr = GetLevelRecord(r);
            if (!SameLevelName(gr, rr)) continue;
            // Ground at (0, 0) and raised at (20, 5) with elevation -3 gives a move of (-20, -5,
            // 3), which puts the raised level's origin over that of the ground level.
            AddLevel(r, g->p.x - r->p.x, g->p.y - r->p.y, -rr->elevation, pass, primitives, lights);
        }
    }
}

void PlainWalk(const std::vector<Snapper*>& objects, const Pass& pass, seq* primitives, seq* lights)
{
    for (Snapper* obj : objects) {
        if (pass.Full()) break;
        if (!IsFullyAlive(obj) || IsAnimating(obj) || !AcceptSelectionArea(obj) || Gathered(obj))
            continue;
        if (uint32_t prim = Primitive(obj, pass)) {
            AppendSeq(primitives, static_cast<int32_t>(prim));
            PutPrimOwner3D(prim, obj);
            pass.Count();
        }
        if (pass.withLights && lights) {
            // Reset before each object, so that the lights already taken from the one before are
            // not appended a second time.
            ResetLightList3D();
            AskLights(obj, pass.quality);
            TakeLights(lights);
        }
    }
}

}  // namespace

int32_t RenderModeQuality(const char* mode)
{
    static const struct {
        const char* name;
        int32_t quality;
    } kModes[] = {{"HiddenLines", 1}, {"GouraudShading", 2}, {"PhotoPreview", 2}, {"FastPhoto", 4},
                  {"PhotoFull", 5},   {"PhotoFullRT", 6},    {"Sketch", 8}};
    // The comparison is exact, case included; a null mode falls through to 0.
    for (const auto& m : kModes)
        if (mode && std::strcmp(mode, m.name) == 0) return m.quality;
    return 0;
}

void GatherRenderScene(int32_t withLights, int32_t quality, seq* primitives, seq* lights)
{
    EmptyGathered();
    BuildArea();
    Pass pass;
    pass.withLights = withLights != 0;
    pass.quality = quality;
    const std::vector<Snapper*> objects = ViewObjects();
    LevelPass(objects, pass, primitives, lights);
    // AddLevel leaves the offset of the last level behind. Lights of the plain walk belong at
    // their own place, so it is cleared first.
    PutLightOffset3D(0, 0, 0);
    if (withLights && lights)
        if (LtHandle ambient = GetAmbientLight3D())
            AppendSeq(lights, static_cast<int32_t>(ambient));
    PlainWalk(objects, pass, primitives, withLights ? lights : nullptr);
    FreeArea();
}

void GatherPreviewScene(seq* primitives)
{
    EmptyGathered();
    Snapper* camera = GetActiveCamera();
    if (!camera) return;
    // Estimates the ground the camera sees as a strip. A target distance of 20 and an angle of 30
    // degrees give length 27, width 2 * 27 * 0.5 = 27 and area 729, so the limited walk runs. A
    // distance of 50 gives 67.5 by 67.5, about 4556, and the whole view is taken without a limit.
    const double length = 1.35 * GetRealPropOrZero(camera, &sp::CameraTargetDistance);
    const double width = 2 * length * std::sin(GetRealPropOrZero(camera, &sp::CameraAngle));
    if (width * length > kPreviewWholeView) {
        GatherPreviewObjects(primitives, 0, nullptr, 0, nullptr);
        return;
    }
    // The strip starts at the camera, half its width to either side, and runs ahead along a. With
    // rot at 90 degrees a is 0, and the 27 by 27 strip covers x 0 to 27 and y -13.5 to 13.5 from
    // the camera. For a slanted view the box around the four corners is larger than the strip.
    const double a = camera->rot - kPi / 2;
    const PointValue p1 = GetPolarPoint(camera->p, a - kPi / 2, width / 2);
    const PointValue p2 = GetPolarPoint(camera->p, a + kPi / 2, width / 2);
    const PointValue p3 = GetPolarPoint(p1, a, length);
    const PointValue p4 = GetPolarPoint(p2, a, length);
    double x0 = p1.x, x1 = p1.x, y0 = p1.y, y1 = p1.y;
    for (PointValue q : {p2, p3, p4}) {
        x0 = std::fmin(x0, q.x);
        x1 = std::fmax(x1, q.x);
        y0 = std::fmin(y0, q.y);
        y1 = std::fmax(y1, q.y);
    }
    HashSet* set = NewHash(64);
    if (View* view = GetCurView()) GetGridObjsInRect(view, set, MakeRect(x0, y0, x1 - x0, y1 - y0));
    int32_t counter = 0;
    GatherPreviewObjects(primitives, 1, set, kPreviewLimit, &counter);
    DeleteHash(set);
}

void GatherPreviewObjects(seq* primitives, int32_t limited, HashTable* set, int32_t limit,
                          int32_t* counter)
{
    EmptyGathered();
    BuildArea();
    Pass pass;
    pass.preview = true;
    if (limited) {
        pass.limit = limit;
        pass.counter = counter;
    }
    // A limited call with a null set gathers nothing. The set names the candidates only: a level
    // found in it still brings all its members, also those outside the rectangle, until the limit
    // is reached.
    const std::vector<Snapper*> objects = limited ? SetObjects(set) : ViewObjects();
    LevelPass(objects, pass, primitives, nullptr);
    PlainWalk(objects, pass, primitives, nullptr);
    FreeArea();
}

int32_t AcceptSelectionArea(Snapper* obj)
{
    if (!gAreaOn || !gArea.outline) return 1;
    auto accept =
        ObjSlot<int32_t (*)(Snapper*, Graph*, PointValue, double)>(obj, kStdSelectionAreaAccept3D);
    // A class without the slot is accepted.
    return !accept || accept(obj, gArea.outline, gArea.p, gArea.rot) ? 1 : 0;
}

void PutSelectionAreaOn(int32_t on) { gAreaOn = on ? 1 : 0; }
int32_t IsSelectionAreaOn() { return gAreaOn; }

void FreeGatheredSet()
{
    if (gGathered) DeleteHash(gGathered);
    // Nulled so that a later gather makes a new set instead of using the deleted one.
    gGathered = nullptr;
}

uint32_t GetPreview3D(Snapper* obj)
{
    if (auto navigate = ObjSlot<uint32_t (*)(Snapper*)>(obj, kSlotGetNavigate3D))
        return navigate(obj);
    return Get3D(obj, 0);
}
