// The object record writer.
#include "kernel/core/binsave.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/seq.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/save.h"
#include "kernel/core/group.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/select.h"

// Writes a drawing, or the group around one root object, into the binary stream as tagged blocks:
// the work area, the reference tables, then the object records. BinSaveAllObjs and
// BinSaveGroupObjs drive it: they start a numbering, gather the objects and reach BinSaveObj,
// which calls BinSaveConnect and BinSaveProps. References between objects go out as numbers from
// BinObjIdentity, good for one file. Symbols go out as identities made from their names, and
// BinSaveEnumTable, which neither driver calls, must run after the last BinSaveSymbol to list
// them. The numbering, record count and visited flags are shared state, so one save must end
// before another begins.
ZR_SOURCE_NAME("kernel/core/binsave");

namespace {

// One line into the error log, without a dialog.
__attribute__((format(printf, 2, 3))) void LogLine(int line, const char* format, ...)
{
    // A longer message is cut to 599 characters by vsnprintf, which always ends it with a null.
    char text[600];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    FILE* log = OpenErrorLog(kZrSourceName, line);
    if (!log) return;
    ErrorLogPrintf(log, "%s", text);
    // The log may be one of the standard streams, which must stay open for the rest of the
    // program.
    if (log != stdout && log != stderr) FClose(log);
}

// Written identity -> symbol, for the table every file ends with.
std::map<int32_t, EnumSym>* gSaved = nullptr;

// Symbol -> its identity in files, and back, for the run. An identity comes from the symbol's
// name, not its address, so that the same drawing writes the same bytes whatever the build's
// layout; a symbol whose name gives an identity another symbol already has takes the next free
// one.
std::unordered_map<EnumSym, int32_t>* gIdentityOf = nullptr;
// Filled together with gIdentityOf in Written, which looks here to see whether an identity is
// already taken.
std::unordered_map<int32_t, EnumSym>* gSymbolOf = nullptr;

// The numbering of the objects of the file being written.
std::unordered_map<const Snapper*, int32_t>* gIds = nullptr;
// The last number given out; the next new object gets one more. 0 stays free to mean no object.
int32_t gNextId = 0;
// Records written since the objects section began. Both savers reset it, write it behind the end
// magic and return it.
int32_t gRecordCount = 0;

// Group files written in this run: serial -> identity -> (object, class).
struct SavedObj {
    // The address may belong to a freed object, or to a new one in its place, by the time it is
    // looked up. The class is kept beside it for that comparison.
    Snapper* obj;
    const void* klass;
};
// One group file: its serial and what each identity in it stood for when it was written.
struct GroupSave {
    int32_t serial;
    std::unordered_map<int32_t, SavedObj> objects;
};
// Oldest first; BinSaveGroupObjs drops the front one once there are more than kKeptGroupSaves.
std::deque<GroupSave>* gGroupSaves = nullptr;
// Raised before use, so the first group file has serial 1 and 0 names no save. It is not reset
// when the records are freed, so a serial is not used twice in a run.
int32_t gGroupSerial = 0;
// The root's identity in the last group file, by which a paste can ask for the object again.
int32_t gGroupRoot = 0;
constexpr size_t kKeptGroupSaves = 8;

// While either the name or the colour hook is null, a custom colour property is written as absent.
CustColHooks gCustCol {};

// The symbols kept here are those of one registry: a registry made anew (a program that starts
// its kernel again, as the tests do) names other symbols at the same places.
int32_t gSavedGeneration = 0;

// Drops all three symbol maps when the registry's generation has changed. It must run before a map
// is read, and no iterator into one may be kept across it.
void FollowRegistry()
{
    if (gSavedGeneration == EnumGeneration()) return;
    gSavedGeneration = EnumGeneration();
    FreeSavedSymbols();
}

// The identity is worked out once for a symbol and then remembered. If two names both give n, the
// symbol asked for first keeps n and the other gets n + 1, so on a clash the order of asking
// matters.
int32_t Written(EnumSym symbol)
{
    if (!symbol) return 0;
    FollowRegistry();
    if (!gIdentityOf) {
        gIdentityOf = new std::unordered_map<EnumSym, int32_t>;
        gSymbolOf = new std::unordered_map<int32_t, EnumSym>;
    }
    auto known = gIdentityOf->find(symbol);
    if (known != gIdentityOf->end()) return known->second;
    int32_t identity = SymbolNameIdentity(FindEnumNameOr(symbol, ""));
    // Past INT32_MAX the search goes on from the base, which avoids signed overflow and keeps the
    // identity out of the range of the small codes.
    while (gSymbolOf->count(identity))
        identity = identity == INT32_MAX ? kSymbolIdentityBase : identity + 1;
    gIdentityOf->emplace(symbol, identity);
    gSymbolOf->emplace(identity, symbol);
    return identity;
}

// Answers an empty string for a null or classless object, so the result can go straight to a %s.
const char* ClassName(const Snapper* obj) { return obj && obj->klass ? ObjClass(obj)->name : ""; }

// Keeps the low 32 bits of the address, the width %x expects; good for log lines, not as a key.
unsigned Hex(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }

int32_t Version() { return kGraphSaveVersion; }

// A null curve, or one without points, still writes a count of 0, and the arc resolution follows
// in every case, so the layout does not depend on the value.
void WriteCurve(const Curve* curve)
{
    int32_t n = curve && curve->points ? CountSeq(curve->points) : 0;
    BinPutInt(n);
    BinPutReal(curve ? curve->arcRes : 0);
    for (int32_t i = 0; i < n; ++i) {
        // The cells are numbered from points->first, not from 0.
        auto* p = static_cast<const CurvePoint*>(GetPSeq(curve->points, curve->points->first + i));
        BinPutReal(p->x);
        BinPutReal(p->y);
    }
}

// BinSaveProps asks this while it collects the entries, before the count goes out. The no-save
// mark is tested first and holds for every type.
bool IsSkipped(EnumSym symbol, PropType type)
{
    if (IsPropNoSave(symbol)) return true;
    // A pointer without a save method has nothing to write: it is left out altogether, so the
    // count and the entries agree.
    if (type == PROP_PTR || type == PROP_STRUCTPTR) return !HasPropSaveMethod(symbol);
    return false;
}

}  // namespace

// ---- Symbols ----

int32_t SymbolNameIdentity(const char* name)
{
    // FNV-1a over the name, folded into the upper quarter of the positive numbers: clear of
    // null and of the small codes that older drawings keep in symbol properties.
    uint32_t hash = 2166136261u;
    // A null name is hashed like an empty one.
    for (const char* c = name ? name : ""; *c; ++c)
        hash = (hash ^ static_cast<uint8_t>(*c)) * 16777619u;
    // The mask keeps the low 30 bits of the hash: "a" hashes to 0xE40C292C, of which 0x240C292C is
    // left before the base bits are added. Working unsigned up to the final cast keeps the
    // arithmetic well defined.
    return static_cast<int32_t>(static_cast<uint32_t>(kSymbolIdentityBase) | (hash & 0x3fffffffu));
}

// Gives the identity without noting the symbol for the table. A symbol that a reader must
// translate has to go through BinSaveSymbol.
int32_t BinSymbolIdentity(EnumSym symbol) { return Written(symbol); }

// Null is written as 0 and not noted. Any other symbol is noted in gSaved, which stays filled
// after a table is written, so a later table in the run lists it too until FreeSavedSymbols
// empties it.
void BinSaveSymbol(EnumSym symbol)
{
    FollowRegistry();
    if (!gSaved) gSaved = new std::map<int32_t, EnumSym>;
    if (symbol) {
        GetEnumName(symbol);  // reports an identity the registry does not know
        (*gSaved)[Written(symbol)] = symbol;
    }
    BinPutInt(Written(symbol));
}

// Has to come after every symbol of the file was written, since it lists what BinSaveSymbol has
// noted so far. The map is ordered, so the entries go out by ascending identity.
void BinSaveEnumTable()
{
    BinPutByte(kTagBegin);
    BinPutByte(kTagEnumTable);
    BinPutInt(kEnumTableMagic);
    FollowRegistry();
    // A symbol the registry does not name cannot be mapped back by a reader: it is not listed.
    std::vector<std::pair<int32_t, const char*>> named;
    // The names are gathered first because the count stands before the entries and must leave out
    // the symbols without a name.
    if (gSaved)
        for (const auto& [identity, symbol] : *gSaved)
            if (const char* name = FindEnumNameOr(symbol, ""); *name)
                named.emplace_back(identity, name);
    BinPutInt(static_cast<int32_t>(named.size()));
    for (const auto& [identity, name] : named) {
        BinPutInt(identity);
        BinPutStr(name);
    }
    BinPutByte(kTagEnd);
}

// The way back from an identity to a symbol written in this run; null for one that BinSaveSymbol
// has not noted.
EnumSym FindSavedSymbol(int32_t identity)
{
    FollowRegistry();
    if (!gSaved) return nullptr;
    auto it = gSaved->find(identity);
    return it == gSaved->end() ? nullptr : it->second;
}

// The three maps go together, as the identities in gSaved were given out by the other two. They
// are made again when next needed.
void FreeSavedSymbols()
{
    delete gSaved;
    gSaved = nullptr;
    delete gIdentityOf;
    gIdentityOf = nullptr;
    delete gSymbolOf;
    gSymbolOf = nullptr;
}

// ---- Identities ----

void BeginObjIdentities()
{
    // An existing map is reused but emptied, so each file numbers its objects from 1 even when the
    // last numbering was not ended.
    if (!gIds) gIds = new std::unordered_map<const Snapper*, int32_t>;
    gIds->clear();
    gNextId = 0;
}

// Numbers given out before this mean nothing afterwards: the next BinObjIdentity starts a new
// numbering.
void EndObjIdentities()
{
    delete gIds;
    gIds = nullptr;
    gNextId = 0;
}

// An object gets its number when it is first asked for, whether by its own record or by a
// reference to it. Null, dead and classless objects answer 0 and use up no number.
int32_t BinObjIdentity(const Snapper* obj)
{
    if (!obj || !IsAlive(obj) || !obj->klass) return 0;
    if (!gIds) BeginObjIdentities();
    // The next number is offered, but an object already in the map keeps its own, and the counter
    // moves only on a real insertion: asking for A, B, A gives 1, 2, 1.
    auto [it, added] = gIds->emplace(obj, gNextId + 1);
    if (added) gNextId++;
    return it->second;
}

// Computed at the first call and constant for the rest of the run. The clock and an address are
// mixed so that two runs are unlikely to agree.
int32_t GetRunStamp()
{
    static int32_t stamp = [] {
        auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        auto mixed = static_cast<uint32_t>(now ^ (now >> 32) ^ reinterpret_cast<uintptr_t>(&gIds));
        // Setting the lowest bit keeps the stamp from ever being 0.
        return static_cast<int32_t>(mixed | 1u);
    }();
    return stamp;
}

int32_t LastGroupSaveSerial() { return gGroupSerial; }
int32_t LastGroupRootIdentity() { return gGroupRoot; }

// Turns a serial and identity from a group file back into the live object. It answers null when
// the save is no longer kept, the identity is unknown, or the object is dead or of another class
// than when it was saved. A null klass accepts any class.
Snapper* FindGroupSaveObject(int32_t serial, int32_t identity, const void* klass)
{
    if (!gGroupSaves || serial <= 0) return nullptr;
    for (const GroupSave& save : *gGroupSaves) {
        if (save.serial != serial) continue;
        auto it = save.objects.find(identity);
        if (it == save.objects.end()) return nullptr;
        Snapper* obj = it->second.obj;
        // IsAlive comes first because the object may be freed and its class must not be read then.
        // The comparison with the stored class catches an address that now holds an object of
        // another class.
        if (!IsAlive(obj) || !obj->klass || obj->klass != it->second.klass) return nullptr;
        if (klass && obj->klass != klass) return nullptr;
        return obj;
    }
    return nullptr;
}

void FreeGroupSaveRecords()
{
    delete gGroupSaves;
    gGroupSaves = nullptr;
}

void SetCustColHooks(const CustColHooks& hooks) { gCustCol = hooks; }
const CustColHooks& CustColSlots() { return gCustCol; }

// The list starts with a sentinel that is no connection, so the first real one is its next. Null
// when there is no object or no list.
Connect* FirstConnect(const Snapper* obj)
{
    Connect* sentinel = obj ? GetObjConnects(obj) : nullptr;
    return sentinel ? sentinel->next : nullptr;
}

// Calls a class method by slot number and answers the fallback when the object, its class or the
// method is null. The slot is not range-checked, and its method must really take just the object,
// as the cast trusts the caller.
intptr_t CallObjSlot(Snapper* obj, int32_t slot, intptr_t fallback)
{
    if (!obj || !obj->klass) return fallback;
    SnapperMethod method = ClassSlots(ObjClass(obj))[slot];
    if (!method) return fallback;
    return reinterpret_cast<intptr_t (*)(Snapper*)>(method)(obj);
}

// The same for slots whose method also takes the file version; calling one through CallObjSlot
// would leave that argument undefined.
intptr_t CallObjVersionSlot(Snapper* obj, int32_t slot, int32_t version, intptr_t fallback)
{
    if (!obj || !obj->klass) return fallback;
    SnapperMethod method = ClassSlots(ObjClass(obj))[slot];
    if (!method) return fallback;
    return reinterpret_cast<intptr_t (*)(Snapper*, int32_t)>(method)(obj, version);
}

// ---- Properties ----

void BinSaveProps(PropertyHolder* holder)
{
    // Writes a begin tag, the count, then for each entry the key symbol and its value. The value's
    // type is not written, so a reader has to know it from the key.
    BinPutByte(kTagBegin);
    BinPutByte(kTagProps);
    // Ascending order of the keys' identities in the file, so that a table rebuilt by a reader
    // writes the same bytes, whatever the addresses of the keys.
    std::vector<std::tuple<int32_t, intptr_t, intptr_t>> entries;
    // A holder without a table still writes a whole block with count 0.
    if (const IntHash* table = holder->props) {
        // The mask is the index of the last bucket, hence the <=.
        for (int b = 0; b <= table->mask; ++b)
            for (auto* e = static_cast<IntHashEntry*>(table->buckets[b]); e;
                 e = static_cast<IntHashEntry*>(e->next)) {
                auto symbol = reinterpret_cast<EnumSym>(e->key);
                if (!IsSkipped(symbol, GetPropType(symbol)))
                    entries.emplace_back(Written(symbol), e->key, e->value);
            }
    }
    // Identities differ between symbols, so the first tuple member decides the order and the
    // addresses behind it do not come into play.
    std::sort(entries.begin(), entries.end());
    BinPutInt(static_cast<int32_t>(entries.size()));
    for (const auto& [identity, key, value] : entries) {
        auto symbol = reinterpret_cast<EnumSym>(key);
        PropType type = GetPropType(symbol);
        BinSaveSymbol(symbol);
        switch (type) {
        case PROP_BOOL:
            BinPutBool(value != 0);
            break;
        case PROP_BYTE:
            BinPutByte(static_cast<uint8_t>(value));
            break;
        case PROP_INT:
            BinPutInt(static_cast<int32_t>(value));
            break;
        case PROP_REAL:
            // Reals, points and rectangles are kept by pointer. A null one is written as zeros, so
            // the entry keeps its full length.
            BinPutReal(value ? *reinterpret_cast<const double*>(value) : 0.0);
            break;
        case PROP_STR:
            BinPutStr(reinterpret_cast<const char*>(value));
            break;
        case PROP_POINT:
            BinPutPoint(value ? *reinterpret_cast<const PointValue*>(value) : PointValue {0, 0});
            break;
        case PROP_RECT:
            BinPutRect(value ? *reinterpret_cast<const RectValue*>(value) : RectValue {0, 0, 0, 0});
            break;
        case PROP_PTR:
        case PROP_STRUCTPTR:
            // The method writes the value itself. IsSkipped has already left out the keys that
            // have none.
            CallPropSaveMethod(holder, symbol, value);
            break;
        case PROP_SNAPPER: {
            auto* obj = reinterpret_cast<const Snapper*>(value);
            // A dead object is logged and then written as 0 by BinObjIdentity, so the reader sees
            // no reference.
            if (obj && !IsAlive(obj))
                LogLine(__LINE__, "BinSaveProps SNAPPER %x %s: not alive %x\n", Hex(holder),
                        ClassName(static_cast<const Snapper*>(holder)), Hex(obj));
            BinPutInt(BinObjIdentity(obj));
            break;
        }
        case PROP_STRSEQ: {
            auto* s = reinterpret_cast<const strseq*>(value);
            int32_t n = s ? CountSeq(s) : 0;
            BinPutInt(n);
            // The first index is written so that a sequence need not start at 0: two strings from
            // index 3 give 2, 3, then cells 3 and 4. An empty or null sequence writes 0 and 0.
            BinPutInt(s && n ? s->first : 0);
            for (int32_t i = 0; i < n; ++i) BinPutStr(s->cells[s->first + i]);
            break;
        }
        case PROP_ENUM:
            // A kept code that is no symbol goes back as the number it was read as.
            if (value && !FindEnumName(reinterpret_cast<EnumSym>(value)))
                BinPutInt(static_cast<int32_t>(value));
            else
                BinSaveSymbol(reinterpret_cast<EnumSym>(value));
            break;
        case PROP_SEQ: {
            auto* s = reinterpret_cast<const seq*>(value);
            int32_t n = s ? CountSeq(s) : 0;
            BinPutInt(n);
            BinPutInt(s && n ? s->first : 0);
            for (int32_t i = 0; i < n; ++i) BinPutInt(s->cells[s->first + i]);
            break;
        }
        case PROP_FSEQ: {
            auto* s = reinterpret_cast<const fseq*>(value);
            int32_t n = s ? CountSeq(s) : 0;
            BinPutInt(n);
            BinPutInt(s && n ? s->first : 0);
            for (int32_t i = 0; i < n; ++i) BinPutReal(s->cells[s->first + i]);
            break;
        }
        case PROP_SNAPPERSET: {
            auto* set = reinterpret_cast<const HashSet*>(value);
            std::vector<int32_t> ids;
            if (set)
                for (int b = 0; b <= set->mask; ++b)
                    for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next) {
                        auto* member = reinterpret_cast<const Snapper*>(e->key);
                        // A freed member is no object of the drawing: it is not written (its
                        // identity would be read from freed memory).
                        if (!IsAlive(member)) continue;
                        ids.push_back(BinObjIdentity(member));
                    }
            // Sorting the numbers keeps the order of the hash buckets out of the file.
            std::sort(ids.begin(), ids.end());
            BinPutInt(static_cast<int32_t>(ids.size()));
            // The bucket count goes along with the members; a null set writes 0 for both.
            BinPutInt(set ? HashBucketCount(set) : 0);
            for (int32_t id : ids) BinPutInt(id);
            break;
        }
        case PROP_CUSTCOL: {
            auto* record = reinterpret_cast<PropertyHolder*>(value);
            // Without a record or without both hooks a single false is the whole value, and
            // nothing of the colour follows.
            bool present = record && gCustCol.name && gCustCol.colour;
            BinPutBool(present);
            if (present) {
                uint32_t colour = gCustCol.colour(record);
                BinPutStr(gCustCol.name(record));
                BinPutByte(static_cast<uint8_t>((colour >> 24) & 7));
                BinPutByte(static_cast<uint8_t>(colour & 0xff));
                BinPutByte(static_cast<uint8_t>((colour >> 8) & 0xff));
                BinPutByte(static_cast<uint8_t>((colour >> 16) & 0xff));
                // The record is a property holder of its own, so its properties follow as a nested
                // block with its own begin and end tags.
                BinSaveProps(record);
            }
            break;
        }
        case PROP_RGB: {
            auto colour = static_cast<uint32_t>(value);
            // The three bits above the colour go first, then the colour bytes from the lowest up:
            // 0x05102030 is written as 5, 0x30, 0x20, 0x10. The custom colour above uses the same
            // four bytes.
            BinPutByte(static_cast<uint8_t>((colour >> 24) & 7));
            BinPutByte(static_cast<uint8_t>(colour & 0xff));
            BinPutByte(static_cast<uint8_t>((colour >> 8) & 0xff));
            BinPutByte(static_cast<uint8_t>((colour >> 16) & 0xff));
            break;
        }
        case PROP_CURVE:
            WriteCurve(reinterpret_cast<const Curve*>(value));
            break;
        case PROP_GRAPH:
            BinSaveGraph(reinterpret_cast<const Graph*>(value), Version());
            break;
        case PROP_CLASSPROP:
            if (value) reinterpret_cast<ClassPropValue*>(value)->Save(holder, Version());
            break;
        default:
            ZR_ERROR("ERROR",
                     "Ostravend has produced an error that should be logically impossible");
            break;
        }
    }
    BinPutByte(kTagEnd);
}

// ---- Object records ----

namespace {

// The list is walked twice, as the count stands before the entries. They go out in list order.
void SaveSnaps(const Snapper* obj)
{
    int32_t n = 0;
    for (const Snap* s = obj->snap; s; s = s->next) n++;
    BinPutInt(n);
    for (const Snap* s = obj->snap; s; s = s->next) {
        BinSaveSymbol(s->saveGroup);
        // This byte holds the low eight flags; the pair-current flag is written apart as a bool,
        // so it does not depend on where its bit lies.
        BinPutByte(static_cast<uint8_t>(s->flags & 0xff));
        BinPutBool((s->flags & kSnapPairCurrent) != 0);
    }
}

// The kind of an attach is not written, though what follows the active flag depends on it. The
// entries follow the object's own list order.
void SaveAttaches(const Snapper* obj)
{
    int32_t n = 0;
    for (const Attach* a = obj->attach; a; a = a->next) n++;
    BinPutInt(n);
    for (const Attach* a = obj->attach; a; a = a->next) {
        BinPutBool((a->kind & kAttachActive) != 0);
        switch (AttachKindOf(a)) {
        case kAttachPoint: {
            auto* data = static_cast<const AttachPointData*>(a->geometry);
            std::vector<const AttachAngle*> angles;
            for (const AttachAngle* g = data ? data->snapAngles : nullptr; g; g = g->next)
                angles.push_back(g);
            // Up to seven angles fit one byte, a bit each from the lowest: with the first and
            // third of three enabled it is 5. Seven bits reach 127 at most, so 255 is free to
            // announce the long form.
            if (angles.size() <= 7) {
                uint8_t bits = 0;
                for (size_t i = 0; i < angles.size(); ++i)
                    if (angles[i]->enabled) bits |= static_cast<uint8_t>(1u << i);
                BinPutByte(bits);
            } else {
                BinPutByte(255);
                // In the long form the number of angles is written, then one byte for each of
                // them.
                BinPutShort(static_cast<int16_t>(angles.size()));
                for (const AttachAngle* g : angles) BinPutByte(static_cast<uint8_t>(g->enabled));
            }
            // Positions and angles are written just for attaches whose info has this flag; for
            // others the enabled bits are all that goes out. Without point data the position is
            // written as the origin and there are no angles.
            if (a->info && (a->info->flags & 0x20)) {
                BinPutPoint(data ? data->position : PointValue {0, 0});
                for (const AttachAngle* g : angles) {
                    BinPutPoint(g->position);
                    BinPutReal(g->angle);
                }
            }
            break;
        }
        // For lines and curves the active flag written above is the whole entry.
        case kAttachLine:
        case kAttachCurve:
            break;
        default:
            ZR_ERROR("ERROR",
                     "Ostravend has produced an error that should be logically impossible");
            break;
        }
    }
}

// A null group contains nothing, so a copy made without one writes no connections.
bool InGroup(const HashSet* group, const Snapper* obj)
{
    return group && IsInHashSet(group, reinterpret_cast<intptr_t>(obj));
}

// An object of a class with kClassSelectLayer may sit on another layer while a window is selecting
// it. The layer that window remembers is written instead, unless it is negative, which means none
// is remembered.
int32_t SavedLayer(const Snapper* obj)
{
    int32_t layer = static_cast<int32_t>(obj->flags & kObjLayerMask);
    CanvasWindow* w =
        (ObjClass(obj)->flags & kClassSelectLayer) ? FindSelectingWindow(obj) : nullptr;
    if (w && w->savedLayer >= 0) layer = w->savedLayer;
    return layer;
}

}  // namespace

// With copy set, connections that lead out of the group, to a dead object or to one that refuses
// copying are left out. Without it every connection of the object is written.
void BinSaveConnect(Snapper* obj, int32_t copy, const HashSet* group)
{
    std::vector<const Connect*> written;
    for (const Connect* c = FirstConnect(obj); c; c = c->next) {
        if (copy) {
            Snapper* other = c->other;
            // The group is asked by address alone, and IsAlive runs before the other object's
            // class is used.
            if (!InGroup(group, other)) continue;
            if (!IsAlive(other)) {
                LogLine(__LINE__, "     *** BinSaveConnect %x %s, c->obj %x not alive\n", Hex(obj),
                        ClassName(obj), Hex(other));
                continue;
            }
            // An object that is not copyable gets no record from BinSaveObj, so a connection to it
            // would name a number with nothing behind it.
            if (!CallObjSlot(other, kObjSlotCopyable, 1)) continue;
        }
        written.push_back(c);
    }
    BinPutInt(static_cast<int32_t>(written.size()));
    // The connections go out from the last to the first: a list c1, c2, c3 is written as c3, c2,
    // c1.
    for (auto it = written.rbegin(); it != written.rend(); ++it) {
        const Connect* c = *it;
        BinPutInt(BinObjIdentity(c->other));
        BinPutReal(c->angle);
        BinSaveSymbol(c->zgroup);
        BinPutBool((c->flags & kConnectBroken) != 0);
        BinPutBool((c->flags & kConnectNotify) != 0);
    }
}

// Writes one whole record. The object must be alive and have a class, which the callers check. The
// tags and their order are the file format, so a block added or moved here has to be matched in
// the reader.
void BinSaveObj(Snapper* obj, int32_t copy, const HashSet* group)
{
    // An object that refuses to be copied writes nothing and is not counted.
    if (copy && !CallObjSlot(obj, kObjSlotCopyable, 1)) return;
    SnapperClass* klass = ObjClass(obj);
    BinPutByte(kTagBegin);
    BinPutByte(kTagObjHead);
    BinPutInt(kObjHeadMagic);
    BinPutInt(BinObjIdentity(obj));
    BinPutByte(kTagPkg);
    BinPutStr(klass->pkgName);
    BinPutByte(kTagClass);
    BinPutStr(klass->name);
    BinPutByte(kTagLayer);
    BinPutInt(SavedLayer(obj));
    BinPutByte(kTagLayer2);
    BinPutInt(GetObjLayer2(obj));
    BinPutByte(kTagPos);
    BinPutPoint(obj->p);
    BinPutByte(kTagRot);
    BinPutReal(obj->rot);
    BinPutByte(kTagEdge);
    BinPutBool((obj->flags & kObjIsEdge) != 0);
    BinPutByte(kTagBegin);
    BinPutByte(kTagSnaps);
    SaveSnaps(obj);
    BinPutByte(kTagEnd);
    BinPutByte(kTagBegin);
    BinPutByte(kTagAttaches);
    SaveAttaches(obj);
    BinPutByte(kTagEnd);
    BinPutByte(kTagBegin);
    BinPutByte(kTagConnects);
    BinSaveConnect(obj, copy, group);
    BinPutByte(kTagEnd);
    BinSaveProps(obj);
    // The graphs have no flag of their own in the record; whether they are there follows from the
    // class alone.
    if (klass->flags & kClassSaveGraphs) {
        BinSaveGraph(obj->graph, Version());
        BinSaveGraph(obj->graph2, Version());
    }
    BinPutByte(kTagObjEnd);
    BinPutInt(kObjEndMagic);
    gRecordCount++;
}

// Writes the view's origin and scale. Without the hook the defaults stand: origin 0, 0 and scale
// 50.
void BinSaveWorkArea()
{
    PointValue origin {0, 0};
    double scale = 50;
    if (DrawingSlots().getWorkArea) DrawingSlots().getWorkArea(&origin, &scale);
    BinPutByte(kTagBegin);
    BinPutByte(kTagWorkArea);
    BinPutByte(kTagBegin);
    BinPutByte(kTagPan);
    BinPutPoint(origin);
    BinPutByte(kTagEnd);
    BinPutByte(kTagBegin);
    BinPutByte(kTagScale);
    BinPutReal(scale);
    BinPutByte(kTagEnd);
    BinPutByte(kTagEnd);
}

// A null filter writes the whole registry, empty tables included. With a filter just the entries
// whose object has a non-zero value in it are kept, and tables or companies left empty are
// dropped.
void BinSaveRefTabs(const IntHash* filter)
{
    BinPutByte(kTagRefTabs);
    BinPutInt(kRefTabsBeginMagic);
    const RefRegistry& tabs = GetRefTabs();
    // The names are pointers into the registry, so it must not change until the writing below is
    // done.
    struct Table {
        const std::string* name;
        std::vector<std::pair<int32_t, Snapper*>> entries;
    };
    // Everything is filtered into this list first because each count is written ahead of what it
    // counts.
    std::vector<std::pair<const std::string*, std::vector<Table>>> companies;
    for (const auto& [company, tables] : tabs) {
        std::vector<Table> kept;
        for (const auto& [tab, table] : tables) {
            Table t {&tab, {}};
            for (const auto& [number, obj] : table.entries)
                if (!filter || GetHashOrNull(filter, reinterpret_cast<intptr_t>(obj)))
                    t.entries.emplace_back(number, obj);
            if (!filter || !t.entries.empty()) kept.push_back(std::move(t));
        }
        if (!filter || !kept.empty()) companies.emplace_back(&company, std::move(kept));
    }
    BinPutInt(static_cast<int32_t>(companies.size()));
    for (const auto& [company, tables] : companies) {
        BinPutStr(company->c_str());
        BinPutInt(static_cast<int32_t>(tables.size()));
        for (const Table& t : tables) {
            BinPutStr(t.name->c_str());
            auto n = static_cast<int32_t>(t.entries.size());
            // A size hint for the table, doubled from 64 until it holds all entries: 64 entries
            // give 64, 65 give 128 and 200 give 256.
            int32_t hint = 64;
            while (hint < n) hint *= 2;
            BinPutInt(n);
            BinPutInt(hint);
            for (const auto& [number, obj] : t.entries) {
                BinPutInt(number);
                BinPutInt(BinObjIdentity(obj));
            }
        }
    }
    BinPutByte(kTagRefTabs);
    BinPutInt(kRefTabsEndMagic);
}

namespace {

void CollectObject(Snapper* obj, void* data)
{
    static_cast<std::vector<Snapper*>*>(data)->push_back(obj);
}

}  // namespace

// Saves the whole drawing, connections unfiltered, and answers the number of records. The caller
// still has to write the symbol table.
int32_t BinSaveAllObjs()
{
    std::vector<Snapper*> objects;
    if (DrawingSlots().forEachObject) DrawingSlots().forEachObject(CollectObject, &objects);
    // A pasted piece still waiting to be hung (at the pointer or in turn) stands on nothing: the
    // reader could not keep it, and it is the drawing's once a click hangs it.
    std::erase_if(objects, [](Snapper* obj) {
        return IsAlive(obj) && IsPastedToHang(obj) && CountConnects(obj) == 0;
    });
    BeginObjIdentities();
    // All objects are numbered before anything is written. Otherwise the reference tables below
    // would hand out the first numbers, and the numbering would follow the references.
    for (Snapper* obj : objects) BinObjIdentity(obj);  // 1, 2, ... oldest first
    BinSaveWorkArea();
    // Purged first, so that the registry is written in full right after it has been tidied.
    PurgeRefTabs();
    BinSaveRefTabs(nullptr);
    BinPutByte(kTagObjectsBegin);
    BinPutInt(kObjectsBeginMagic);
    gRecordCount = 0;
    for (Snapper* obj : objects)
        if (IsAlive(obj) && obj->klass) BinSaveObj(obj, 0, nullptr);
    BinPutByte(kTagObjectsEnd);
    BinPutInt(kObjectsEndMagic);
    // The count follows the end magic, as it is known only once the last record is out.
    BinPutInt(gRecordCount);
    EndObjIdentities();
    return gRecordCount;
}

namespace {

// The group of the root: through unbroken connections, and each member's reference object with
// its own group. An explicit stack keeps long chains off the call stack.
void GatherGroup(Snapper* root, HashSet* set, std::vector<Snapper*>& marked)
{
    // An object can be pushed more than once before it is popped; the visited test on popping lets
    // it into the group once.
    std::vector<Snapper*> stack {root};
    while (!stack.empty()) {
        Snapper* obj = stack.back();
        stack.pop_back();
        // An object on its way out (in the deadpool, still joined until the flush) is no part of
        // the group: its reference is not written, so a paste could not keep it.
        if (!IsAlive(obj) || !obj->klass || !IsFullyAlive(obj) || (obj->flags & kObjVisited))
            continue;
        // The flag is left set on return: the caller clears it through marked. A caller can also
        // set it beforehand on an object to keep the walk from entering it, as BinSaveGroupObjs
        // does.
        obj->flags |= kObjVisited;
        marked.push_back(obj);
        PutHashSet(set, reinterpret_cast<intptr_t>(obj));
        for (Connect* c = FirstConnect(obj); c; c = c->next)
            if (!(c->flags & kConnectBroken) && c->other && IsAlive(c->other) &&
                IsFullyAlive(c->other) && !(c->other->flags & kObjVisited) &&
                !IsLooseConnect(obj, c))
                stack.push_back(c->other);
        auto* ref = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::ref));
        if (ref && IsAlive(ref) && !(ref->flags & kObjVisited)) stack.push_back(ref);
    }
}

// Skips objects that have died since they were marked, then empties the list so that it can be
// used again.
void ClearMarks(std::vector<Snapper*>& marked)
{
    for (Snapper* obj : marked)
        if (IsAlive(obj)) obj->flags &= ~kObjVisited;
    marked.clear();
}

// Depth-first post-order through unbroken connections, the object last.
void SaveGroupWalk(Snapper* start, const HashSet* group, int32_t copy, const char* message,
                   bool reference)
{
    std::vector<Snapper*> marked;
    // An object whose connections are being walked, with the next one to look at. When none are
    // left it is popped and written, so a chain A, B, C entered at A is written C, B, A.
    struct Frame {
        Snapper* obj;
        Connect* next;
    };
    if (!IsAlive(start) || !start->klass) return;
    std::vector<Frame> stack;
    // Objects are marked when pushed, not when popped, so none is on the stack twice and rings of
    // connections end.
    start->flags |= kObjVisited;
    marked.push_back(start);
    stack.push_back({start, FirstConnect(start)});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next) {
            Connect* c = top.next;
            // The frame is moved on before the push below, since push_back may move the frames in
            // memory and leave top dangling.
            top.next = c->next;
            Snapper* other = c->other;
            if (!(c->flags & kConnectBroken) && other && IsAlive(other) && other->klass &&
                IsFullyAlive(other) && !(other->flags & kObjVisited) &&
                !IsLooseConnect(top.obj, c)) {
                other->flags |= kObjVisited;
                marked.push_back(other);
                stack.push_back({other, FirstConnect(other)});
            }
            continue;
        }
        Snapper* obj = top.obj;
        stack.pop_back();
        if (!InGroup(group, obj))
            ZR_ERROR("ERROR", "%s %x %s", message, static_cast<unsigned>(BinObjIdentity(obj)),
                     ClassName(obj));
        // In the reference pass ref0 is taken off the live object before its record is written, if
        // Ref0Set is there and OneOneRef is not. It is not put back here.
        if (reference && HasProp(obj, &zp::Ref0Set) && !GetPropOrNil(obj, &zp::OneOneRef))
            RemovePropIfAny(obj, &zp::ref0);
        BinSaveObj(obj, copy, group);
    }
    ClearMarks(marked);
}

}  // namespace

void BinSaveObjGroup(Snapper* obj, const HashSet* group, int32_t copy)
{
    SaveGroupWalk(obj, group, copy, "BinSaveObjGroup: obj not in group", false);
}

// The same walk as BinSaveObjGroup, except that it may also remove ref0 from the objects it
// writes.
void BinSaveReference(Snapper* obj, const HashSet* group, int32_t copy)
{
    SaveGroupWalk(obj, group, copy, "BinSaveReference: obj not in group", true);
}

namespace {

// The members that carry the root but cannot come with it: a reference (an elevation) whose
// partner (its plan section) is not in the group. A piece hung in a section is copied without
// what it hangs in, so that its paste is a piece to hang again rather than an elevation no paste
// can keep; a copy of the elevation itself stays as it is.
std::vector<Snapper*> CarriersLeftBehind(Snapper* root, const HashSet* set)
{
    std::vector<Snapper*> carriers;
    if (GetPropOrNil(root, &zp::ref0)) return carriers;
    for (int b = 0; b <= set->mask; ++b)
        for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next) {
            auto* member = reinterpret_cast<Snapper*>(e->key);
            auto* partner = reinterpret_cast<Snapper*>(GetPropOrNil(member, &zp::ref0));
            if (member != root && partner && IsAlive(partner) &&
                !IsInHashSet(set, reinterpret_cast<intptr_t>(partner)))
                carriers.push_back(member);
        }
    return carriers;
}

// Further members to keep out of group files. It holds for every group save until it is replaced
// or cleared.
std::vector<Snapper*> gLeftOut;

}  // namespace

// The list is copied, so the caller's vector need not outlive the call. Null clears the setting,
// after which group files leave out just the carriers found by themselves.
void SetGroupFileLeavesOut(const std::vector<Snapper*>* objs)
{
    if (objs)
        gLeftOut = *objs;
    else
        gLeftOut.clear();
}

// Writes the root's group as a file of its own: gather, take out the carriers, number, write the
// tables, then the records. Flags and properties changed on live objects for this are put back
// before the end section is written.
int32_t BinSaveGroupObjs(Snapper* root)
{
    HashSet* set = NewHash(8);
    std::vector<Snapper*> marked;
    GatherGroup(root, set, marked);
    // The members in the order the walk met them: the references are written in it, so that the
    // file follows the group, never where its objects happen to lie in memory.
    std::vector<Snapper*> members = marked;
    ClearMarks(marked);
    // The carriers marked as visited stay out of the gathering and of the walks below, and the
    // pieces' references to them out of the file: the paste hangs them anew.
    std::vector<Snapper*> carriers = CarriersLeftBehind(root, set);
    // The root is not left out even if listed, and an object already found as a carrier is not
    // added twice. A listed object outside the group is compared by address but not read.
    for (Snapper* obj : gLeftOut)
        if (obj != root && IsInHashSet(set, reinterpret_cast<intptr_t>(obj)) &&
            std::find(carriers.begin(), carriers.end(), obj) == carriers.end())
            carriers.push_back(obj);
    std::vector<std::pair<Snapper*, Snapper*>> unhung;
    if (!carriers.empty()) {
        // With the carriers marked, the second gathering cannot pass through them, so members
        // reached just by way of a carrier drop out too: from R joined to E joined to X, leaving
        // out E keeps R alone.
        for (Snapper* carrier : carriers) carrier->flags |= kObjVisited;
        ClearHashSet(set);
        GatherGroup(root, set, marked);
        members = marked;
        ClearMarks(marked);
        for (int b = 0; b <= set->mask; ++b)
            for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next) {
                auto* member = reinterpret_cast<Snapper*>(e->key);
                auto* ref = static_cast<Snapper*>(GetObjPropOrNil(member, &zp::ref));
                // ClearMarks has just cleared the walk's own marks, so a marked reference here is
                // one of the carriers.
                if (ref && IsAlive(ref) && (ref->flags & kObjVisited)) {
                    // The pair is kept because the property is removed from the live object just
                    // for the writing and put back further down.
                    unhung.push_back({member, ref});
                    RemovePropIfAny(member, &zp::ref);
                }
            }
    }
    BeginObjIdentities();
    BinSaveWorkArea();
    // The counts are built anew from this group's members, then serve as the filter for the
    // reference tables.
    ClearSavedRefCounts();
    for (Snapper* member : members) CountSavedRef(member, set);
    // A null filter would write the whole registry. An empty table stands in when there are no
    // counts, so that nothing is written instead.
    IntHash* none = NewHash(4);
    const IntHash* counts = GetSavedRefCounts();
    BinSaveRefTabs(counts ? counts : none);
    DeleteHash(none);
    BinPutByte(kTagObjectsBegin);
    BinPutInt(kObjectsBeginMagic);
    gRecordCount = 0;
    // The reference tables may already have numbered some objects, so the root's identity need not
    // be 1.
    gGroupRoot = BinObjIdentity(root);
    BinSaveObjGroup(root, set, 1);
    SaveRefObjects(set);
    // The carriers stay marked until both walks are done, because the mark is what keeps the walks
    // out of them.
    for (Snapper* carrier : carriers) carrier->flags &= ~kObjVisited;
    for (const auto& [member, ref] : unhung) PutObjProp(member, &zp::ref, ref);
    BinPutByte(kTagObjectsEnd);
    BinPutInt(kObjectsEndMagic);
    BinPutInt(gRecordCount);
    // Remember what this file named, for a paste back into this drawing.
    if (!gGroupSaves) gGroupSaves = new std::deque<GroupSave>;
    // The serial is raised here, after the records, so LastGroupSaveSerial names this file from
    // now on.
    GroupSave save {++gGroupSerial, {}};
    // Takes in every object that was given a number, not just those with a record. It must run
    // before EndObjIdentities throws the map away.
    if (gIds)
        for (const auto& [obj, id] : *gIds)
            save.objects[id] = {const_cast<Snapper*>(obj), obj->klass};
    gGroupSaves->push_back(std::move(save));
    // A ninth save pushes out the oldest, and FindGroupSaveObject then answers null for that
    // serial.
    if (gGroupSaves->size() > kKeptGroupSaves) gGroupSaves->pop_front();
    DeleteHash(set);
    EndObjIdentities();
    return gRecordCount;
}
