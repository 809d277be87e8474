#include "kernel/core/level/level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/timer.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/core/level");

namespace {

constexpr double kTolerance = 1e-10;
constexpr int kUniqueNameBuffer = 52;
// One step of the names' counter, well above what "%f" rounds away.
constexpr double kNameStep = 1e-3;

char* Dup(const char* text) { return text ? strdup(text) : nullptr; }

bool SameName(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

strseq* CopyStrings(const strseq* from)
{
    strseq* to = NewStrSeq(from && CountSeq(from) > 4 ? CountSeq(from) : 4);
    if (from)
        for (int i = from->first; i <= from->last; ++i) AppendStrSeq(to, GetStrSeq(from, i));
    return to;
}

// The level snappers of the drawing window, in the view's order.
std::vector<Snapper*> ShownLevels()
{
    std::vector<Snapper*> all;
    if (DrawingSlots().forEachObject)
        DrawingSlots().forEachObject(
            [](Snapper* obj, void* data) {
                static_cast<std::vector<Snapper*>*>(data)->push_back(obj);
            },
            &all);
    std::vector<Snapper*> levels;
    for (Snapper* obj : all)
        if (IsFullyAlive(obj) && GetLevelRecord(obj)) levels.push_back(obj);
    return levels;
}

RectValue ObjBox(const Snapper* obj) { return GetObjBoundBox(const_cast<Snapper*>(obj)); }

RectValue FloorRect(const Snapper* level)
{
    const LevelRecord* r = GetLevelRecord(level);
    if (!r) return ObjBox(level);
    return MakeRect(level->p.x, level->p.y, r->width, r->depth);
}

// Borders count: an object standing exactly on the edge belongs to the level.
bool InRect(PointValue p, RectValue r)
{
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

std::vector<Snapper*> Members(HashSet* set)
{
    std::vector<Snapper*> out;
    if (!set) return out;
    for (int b = 0; b <= set->mask; ++b)
        for (auto* link = static_cast<HashLink*>(set->buckets[b]); link; link = link->next)
            out.push_back(reinterpret_cast<Snapper*>(link->key));
    return out;
}

void CopyMethod(PropertyHolder*, intptr_t* cell)
{
    *cell = reinterpret_cast<intptr_t>(CopyLevelRecord(reinterpret_cast<LevelRecord*>(*cell)));
}

void FreeMethod(PropertyHolder*, intptr_t value)
{
    FreeLevelRecord(reinterpret_cast<LevelRecord*>(value));
}

void SaveMethod(PropertyHolder* holder, intptr_t value)
{
    SaveLevelRecord(holder, reinterpret_cast<LevelRecord*>(value));
}

void LoadMethod(PropertyHolder* holder, intptr_t* cell)
{
    *cell = reinterpret_cast<intptr_t>(LoadLevelRecord(holder));
}

}  // namespace

LevelRecord* NewLevelRecord(const char* name, double width, double depth, double elevation,
                            double height, int32_t flag, const strseq* strings)
{
    auto* r = static_cast<LevelRecord*>(std::calloc(1, sizeof(LevelRecord)));
    r->name = Dup(name);
    r->width = width;
    r->depth = depth;
    r->elevation = elevation;
    r->height = height;
    r->flag = flag ? 1 : 0;
    r->strings = CopyStrings(strings);
    return r;
}

LevelRecord* CopyLevelRecord(const LevelRecord* record)
{
    if (!record) return nullptr;
    LevelRecord* r = NewLevelRecord(record->name, record->width, record->depth, record->elevation,
                                    record->height, record->flag, record->strings);
    r->oldName = Dup(record->oldName);
    return r;
}

void FreeLevelRecord(LevelRecord* record)
{
    if (!record) return;
    std::free(record->name);
    std::free(record->oldName);
    if (record->strings) DeleteStrSeq(record->strings);
    std::free(record);
}

void SaveLevelRecord(PropertyHolder*, const LevelRecord* record)
{
    if (!record) {
        BinPutByte(0);
        return;
    }
    BinPutByte(1);
    BinPutStr(record->name);
    BinPutReal(record->width);
    BinPutReal(record->depth);
    BinPutReal(record->elevation);
    BinPutBool(record->flag);
    BinPutStrSeq(record->strings);
    BinPutReal(record->height);
}

LevelRecord* LoadLevelRecordVersion(PropertyHolder*, int32_t version)
{
    if (BinGetByte() != 1) return nullptr;
    char name[kLevelNameBuffer];
    if (!BinGetStrInto(name, sizeof name)) name[0] = 0;
    double width = BinGetReal();
    double depth = BinGetReal();
    double elevation = BinGetReal();
    int32_t flag = BinGetByte() ? 1 : 0;
    strseq* strings = BinGetStrSeq();
    double height = version > kLevelHeightVersion ? BinGetReal() : 0.0;
    LevelRecord* r = NewLevelRecord(name, width, depth, elevation, height, flag, strings);
    DeleteStrSeq(strings);
    return r;
}

LevelRecord* LoadLevelRecord(PropertyHolder* holder)
{
    return LoadLevelRecordVersion(holder, BinLoadVersion());
}

LevelRecord* GetLevelRecord(const Snapper* obj)
{
    return obj ? reinterpret_cast<LevelRecord*>(GetPropOrNil(obj, &zp::FloorLevel)) : nullptr;
}

HashSet* GetLevelMembers(Snapper* level)
{
    HashSet* result = NewHash(18);
    RectValue area = FloorRect(level);
    HashSet* candidates = NewHash(18);
    if (View* view = GetObjView(level)) GetGridObjsInRect(view, candidates, area);
    HashSet* inside = NewHash(18);
    for (Snapper* c : Members(candidates))
        if (IsFullyAlive(c) && !GetPropOrNil(c, &zp::IgnoreByLevel) && InRect(c->p, area) &&
            !HasProp(c, &zp::FloorLevel))
            PutHashSet(inside, reinterpret_cast<intptr_t>(c));
    // A group standing with one member on the level belongs to it as a whole.
    for (Snapper* obj : Members(inside)) {
        if (IsInHashSet(result, reinterpret_cast<intptr_t>(obj))) continue;
        PutHashSet(result, reinterpret_cast<intptr_t>(obj));
        pseq* group = GetGroupSet(obj, 1, 0);
        for (int i = group ? group->first : 0; group && i <= group->last; ++i) {
            auto* m = static_cast<Snapper*>(GetPSeq(group, i));
            if (IsFullyAlive(m) && !IsInHashSet(inside, reinterpret_cast<intptr_t>(m)))
                PutHashSet(result, reinterpret_cast<intptr_t>(m));
        }
        if (group) DeleteSeq(group);
    }
    DeleteHash(candidates);
    DeleteHash(inside);
    return result;
}

HashSet* GetLevelMembersOfGroup(Snapper* obj)
{
    HashSet* result = NewHash(100);
    pseq* set = GetConnectedSet(obj, 1, 0, 1, 0);
    for (int i = set ? set->first : 0; set && i <= set->last; ++i) {
        auto* m = static_cast<Snapper*>(GetPSeq(set, i));
        if (!IsFullyAlive(m) || !GetLevelRecord(m)) continue;
        HashSet* members = GetLevelMembers(m);
        for (Snapper* s : Members(members)) PutHashSet(result, reinterpret_cast<intptr_t>(s));
        DeleteHash(members);
    }
    if (set) DeleteSeq(set);
    return result;
}

int32_t FindLevelAt(Snapper* obj, Snapper** level)
{
    *level = nullptr;
    if (GetLevelRecord(obj)) {
        *level = obj;
        return 1;
    }
    View* view = GetObjView(obj);
    if (!view) return 0;
    HashSet* found = NewHash(18);
    GetGridObjsInRect(view, found, ObjBox(obj));
    for (Snapper* c : Members(found))
        if (IsFullyAlive(c) && GetLevelRecord(c) && IsPointInRect(obj->p, ObjBox(c))) {
            *level = c;
            break;
        }
    DeleteHash(found);
    return *level ? 1 : 0;
}

Snapper* FindGroundLevel(const char* name)
{
    for (Snapper* level : ShownLevels()) {
        const LevelRecord* r = GetLevelRecord(level);
        if (SameName(r->name, name) && std::fabs(r->elevation) < kTolerance) return level;
    }
    return nullptr;
}

Snapper* FindGroundLevelOf(const Snapper* obj)
{
    const LevelRecord* r = GetLevelRecord(obj);
    return r ? FindGroundLevel(r->name) : nullptr;
}

Snapper* FindLevelAbove(const char* name, double elevation)
{
    Snapper* best = nullptr;
    double bestElevation = 0;
    for (Snapper* level : ShownLevels()) {
        const LevelRecord* r = GetLevelRecord(level);
        if (!SameName(r->name, name) || r->elevation < elevation + kTolerance) continue;
        if (!best || r->elevation <= bestElevation - kTolerance) {
            best = level;
            bestElevation = r->elevation;
        }
    }
    return best;
}

Snapper* FindLevelBelow(const char* name, double elevation)
{
    Snapper* best = nullptr;
    double bestElevation = 0;
    for (Snapper* level : ShownLevels()) {
        const LevelRecord* r = GetLevelRecord(level);
        if (!SameName(r->name, name) || r->elevation > elevation - kTolerance) continue;
        if (r->elevation < bestElevation - kTolerance) continue;
        best = level;
        bestElevation = r->elevation;
    }
    return best;
}

PointValue LevelOffset(const Snapper* a, const Snapper* b)
{
    if (!GetLevelRecord(a) || !GetLevelRecord(b)) return MakePoint(0, 0);
    return MakePoint(a->p.x - b->p.x, a->p.y - b->p.y);
}

namespace {

void TakeName(LevelRecord* r, const char* name)
{
    std::free(r->oldName);
    r->oldName = r->name;
    r->name = Dup(name);
}

}  // namespace

int32_t RestoreLevelName(LevelRecord* record)
{
    for (Snapper* level : ShownLevels()) {
        const LevelRecord* r = GetLevelRecord(level);
        if (r != record && SameName(r->oldName, record->name)) {
            TakeName(record, r->name);
            return 1;
        }
    }
    return 0;
}

void MakeLevelNameUnique(Snapper* p)
{
    LevelRecord* mine = GetLevelRecord(p);
    if (!mine) return;
    for (Snapper* s : ShownLevels()) {
        if (s == p) continue;
        const LevelRecord* other = GetLevelRecord(s);
        if (SameName(mine->name, other->name) &&
            std::fabs(mine->elevation - other->elevation) < kTolerance) {
            if (!RestoreLevelName(mine)) TakeName(mine, UniqueLevelName());
            continue;
        }
        if (SameName(other->oldName, mine->name)) TakeName(mine, other->name);
    }
}

const char* UniqueLevelName()
{
    // The clock alone repeats within one tick, and two pastes in one tick would then merge their
    // buildings: each name is later than the last one given in this run, and none that a level
    // of the drawing carries.
    static char buffer[kUniqueNameBuffer];
    static double last = -1;
    double stamp = std::max(GetTimeMs(), last + kNameStep);
    const std::vector<Snapper*> levels = ShownLevels();
    for (;;) {
        int n = std::snprintf(buffer, sizeof buffer, "%f", stamp);
        if (n >= static_cast<int>(sizeof buffer))
            ZR_ERROR("ERROR", "mSafeSPrintf: buffer overwrite, size %d written '%s'", n, buffer);
        bool taken = false;
        for (Snapper* level : levels) {
            const LevelRecord* r = GetLevelRecord(level);
            if (SameName(r->name, buffer) || SameName(r->oldName, buffer)) taken = true;
        }
        if (!taken) break;
        stamp += kNameStep;
    }
    last = stamp;
    return buffer;
}

void InitLevels()
{
    PutPropCopyMethod(&zp::FloorLevel, CopyMethod);
    PutPropFreeMethod(&zp::FloorLevel, FreeMethod);
    PutPropSaveMethod(&zp::FloorLevel, SaveMethod);
    PutPropLoadMethod(&zp::FloorLevel, LoadMethod);
}
