// The object record reader.
#include "kernel/core/binload.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/seq.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/save.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/pkg/pkg.h"

ZR_SOURCE_NAME("kernel/core/binload");

#define SIGNAL(text) IOSignalException((text), kZrSourceName, __LINE__)

namespace {

// One line into the error log, without a dialog.
__attribute__((format(printf, 2, 3))) void LogLine(int line, const char* format, ...)
{
    char text[600];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    FILE* log = OpenErrorLog(kZrSourceName, line);
    if (!log) return;
    ErrorLogPrintf(log, "%s", text);
    if (log != stdout && log != stderr) FClose(log);
}

constexpr int32_t kMaxErrors = 50;
// A first index of a stored sequence beyond this is damage, not data.
constexpr int32_t kMaxFirstIndex = 1 << 16;

std::map<int32_t, EnumSym>* gTranslations = nullptr;

int32_t gVersion = 0;
int32_t gBinLoading = 0;
// The loaded step of a read is running: reshapes asked for its objects wait for its reshape step.
bool gLoadedStep = false;
int32_t gLoadingObjects = 0;
int32_t gLoadedCount = 0;
int32_t gExpectedCount = 0;
int32_t gMissingPkgCount = 0;
// Records of a class that the program's packages do not have: read, but no object made of them.
int32_t gUnknownClassCount = 0;
int32_t gAborted = 0;
int32_t gDamaged = 0;
// The last record named a class or package this program does not have: the record is whole and
// counts as read, though no object was made of it.
bool gUnknownClass = false;
int32_t gCancelled = 0;
int32_t gObjectTotal = 1;
int32_t gSourceSerial = 0;
long gFileLength = 0;

// The identities' entries come from a pool that keeps its memory from load to load: a heap call
// per object is costly under Wine.
std::pmr::unsynchronized_pool_resource* gIdentityPool = nullptr;
std::pmr::unordered_map<int32_t, Snapper*>* gIdentities = nullptr;
std::vector<Snapper*>* gLoaded = nullptr;  // every object kept, in file order
std::unordered_set<Snapper*>* gFailed = nullptr;
// Pasted references whose partner (ref0) came neither with them nor can be rejoined: an
// elevation copied without its plan section. They are not kept, and the paste says so.
std::unordered_set<Snapper*>* gUnpartnered = nullptr;
// Pasted pieces copied without what they hang on, kept to be hung again from the pointer.
std::unordered_set<Snapper*>* gToHang = nullptr;
int32_t gPasting = 0;

std::vector<LoadClassHook>* gClassHooks = nullptr;
std::vector<LoadObjHook>* gVerifyHooks = nullptr;
std::vector<LoadObjHook>* gAfterHooks = nullptr;
std::vector<LoadEnumNameHook>* gEnumNameHooks = nullptr;
std::vector<LoadEndHook>* gEndHooks = nullptr;

template <class Hook> void AddHookOnce(std::vector<Hook>*& list, Hook hook)
{
    if (!list) list = new std::vector<Hook>;
    for (Hook present : *list)
        if (present == hook) return;
    list->push_back(hook);
}

void RunLoadEndHooks()
{
    if (gEndHooks)
        for (LoadEndHook hook : *gEndHooks) hook();
}
LoadJoinHooks gJoinHooks {};

bool gPastePlaced = false;
bool gPasteShift = false;
bool gPasteIntoView = true;
PointValue gShift {0, 0};

bool Failed() { return BinLastError() != nullptr || BinEof(); }

long BytesLeft()
{
    long left = gFileLength - BinTell();
    return left < 0 ? 0 : left;
}

// A count read from the file that must fit the file at the given size per entry. (The file's
// length rather than the bytes after the current offset: asking the stream for its offset costs
// a system call, and the length bounds every allocation just as well.)
bool CountFits(int32_t n, long bytesPerEntry, const char* what)
{
    if (n >= 0 && static_cast<long long>(n) * bytesPerEntry <= gFileLength) return true;
    char text[96];
    std::snprintf(text, sizeof text, "BadCount (%s) %d", what, n);
    SIGNAL(text);
    return false;
}

bool Tag(int expected, const char* message)
{
    int tag = BinGetByte();
    if (tag == expected) return true;
    if (tag >= 0) BinUngetByte(tag);
    SIGNAL(message);
    return false;
}

bool Tags(int first, int second, const char* message)
{
    int a = BinGetByte();
    if (a != first) {
        if (a >= 0) BinUngetByte(a);
        SIGNAL(message);
        return false;
    }
    int b = BinGetByte();
    if (b != second) {
        if (b >= 0) BinUngetByte(b);
        BinUngetByte(a);
        SIGNAL(message);
        return false;
    }
    return true;
}

void Unwind(int line, const char* text)
{
    LogLine(__LINE__, "  unwind %s %d: %s\n", kZrSourceName, line, text);
    LogLine(__LINE__, "  eof %d, exception %d (%s)\n", BinEof(), BinErrorCount(),
            BinLastError() ? BinLastError() : "");
}

bool Finite(double v) { return std::isfinite(v) != 0; }

const char* ClassName(const Snapper* obj) { return obj && obj->klass ? ObjClass(obj)->name : ""; }

Snapper* Lookup(int32_t stored)
{
    if (!gIdentities || stored == 0) return nullptr;
    auto it = gIdentities->find(stored);
    return it == gIdentities->end() ? nullptr : it->second;
}

Snapper* ResolveStored(int32_t stored, void*) { return Lookup(stored); }

// The percentage last shown in this load, and when. The progress window repaints on every call,
// some milliseconds each, and a load of thousands of objects spent most of its time there: a
// higher percentage is shown at most every 100 ms, besides the load's first one and the first of
// its last stretch (from 95), so that a short load shows only those.
int32_t gShownProgress = -1;
std::chrono::steady_clock::time_point gProgressShownAt;
// The window: its title while it waits to open, when the load began, whether it opened. Making
// it costs more than a short load, which therefore shows none.
const char* gProgressTitle = nullptr;
std::chrono::steady_clock::time_point gProgressBegun;
bool gProgressOpen = false;

void Progress(int32_t percent, int32_t paste)
{
    if (paste || gVersion < 304 || !DrawingSlots().setProgress) return;
    percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    if (percent <= gShownProgress) return;
    const auto now = std::chrono::steady_clock::now();
    const bool first = gShownProgress < 0, lastStretch = percent >= 95 && gShownProgress < 95;
    if (!first && !lastStretch && now - gProgressShownAt < std::chrono::milliseconds(100)) return;
    gShownProgress = percent;
    gProgressShownAt = now;
    if (gProgressTitle && now - gProgressBegun >= std::chrono::milliseconds(300)) {
        if (DrawingSlots().openProgress)
            DrawingSlots().openProgress(gProgressTitle, "LoadingObjects");
        gProgressTitle = nullptr;
        gProgressOpen = true;
    }
    DrawingSlots().setProgress(percent, "LoadingObjects");
}

// The redraws of a read or a paste are held until its objects are complete, also when the read
// is left by an unwind: its views are then drawn once, whole (kernel/core/layer). A pasted piece
// drawn before what it hangs in had fitted it left its first picture beside it.
class ReadRedraws {
public:
    void Hold()
    {
        if (held_) return;
        held_ = true;
        HoldObjRedraws();
    }
    void Release()
    {
        if (!held_) return;
        held_ = false;
        ReleaseObjRedraws();
    }

private:
    bool held_ = false;
};
ReadRedraws gReadRedraws;

void Deadpool(Snapper* obj, int32_t mode)
{
    if (DrawingSlots().putInDeadpool)
        DrawingSlots().putInDeadpool(obj, mode);
    else if (IsAlive(obj) && obj->klass) {
        if (DrawingSlots().removeFromViews) DrawingSlots().removeFromViews(obj);
        DeleteSnapper(obj);
    }
}

void FlushDeadpool()
{
    if (DrawingSlots().flushDeadpool) DrawingSlots().flushDeadpool();
}

// Connections and SNAPPER values of an object not yet re-linked hold stored identities: they
// are dropped without touching any other object.
void DropUnlinked(Snapper* obj)
{
    while (Connect* c = FirstConnect(obj)) UnlinkConnect(c);
    if (obj->props)
        for (int b = 0; b <= obj->props->mask; ++b)
            for (auto* e = static_cast<IntHashEntry*>(obj->props->buckets[b]); e;
                 e = static_cast<IntHashEntry*>(e->next))
                if (FindPropType(reinterpret_cast<EnumSym>(e->key)) == PROP_SNAPPER) e->value = 0;
}

void Discard(Snapper* obj)
{
    if (gIdentities)
        for (auto it = gIdentities->begin(); it != gIdentities->end();)
            it = it->second == obj ? gIdentities->erase(it) : std::next(it);
    if (gLoaded && !gLoaded->empty() && gLoaded->back() == obj) gLoaded->pop_back();
    DropUnlinked(obj);
    if (DrawingSlots().removeFromViews) DrawingSlots().removeFromViews(obj);
    DeleteSnapper(obj);
}

// ---- Properties ----

template <class Seq, class Get>
Seq* ReadSeqValues(Seq* (*make)(int), long width, const char* what, Get get)
{
    int32_t n = BinGetInt();
    int32_t first = BinGetInt();
    if (Failed() || !CountFits(n, width, what)) return nullptr;
    if (first < 0 || first > kMaxFirstIndex) {
        SIGNAL("BadFirstIndex (Props)");
        return nullptr;
    }
    Seq* s = make(first + n);
    s->first = first;
    s->last = first - 1;
    for (int32_t i = 0; i < n; ++i) {
        if (!get(&s->cells[first + i])) {
            s->last = first + i - 1;
            return s;
        }
        s->last = first + i;
    }
    return s;
}

// One reader per property type: the value as the property table holds it (boxed reals, points
// and rectangles; owned strings and sequences).
using ValueReader = bool (*)(PropertyHolder* holder, EnumSym key, intptr_t* out);

bool ReadByteValue(PropertyHolder*, EnumSym, intptr_t* out)
{
    *out = BinGetByte();
    return !Failed();
}

bool ReadIntValue(PropertyHolder*, EnumSym, intptr_t* out)
{
    *out = BinGetInt();
    return !Failed();
}

template <class T> bool Boxed(T v, intptr_t* out)
{
    if (Failed()) return false;
    auto* box = static_cast<T*>(std::malloc(sizeof(T)));
    *box = v;
    *out = reinterpret_cast<intptr_t>(box);
    return true;
}

bool ReadRealValue(PropertyHolder*, EnumSym, intptr_t* out) { return Boxed(BinGetReal(), out); }

bool ReadPointValue(PropertyHolder*, EnumSym, intptr_t* out) { return Boxed(BinGetPoint(), out); }

bool ReadRectValue(PropertyHolder*, EnumSym, intptr_t* out) { return Boxed(BinGetRect(), out); }

// The buffer string values are read into before they get their own copy, kept from value to
// value: a drawing holds thousands of short strings, and each heap call is costly under Wine.
struct StrBuffer {
    char* text = nullptr;
    int size = 0;
};

StrBuffer& ReadBuffer()
{
    static StrBuffer buffer;
    if (!buffer.text || buffer.size > 4096) {
        delete[] buffer.text;
        buffer.size = 64;
        buffer.text = new char[buffer.size];
    }
    return buffer;
}

bool ReadStrValue(PropertyHolder*, EnumSym, intptr_t* out)
{
    StrBuffer& b = ReadBuffer();
    if (!BinGetStr(&b.text, &b.size)) {
        SIGNAL("StrExpected 2 (Props)");
        return false;
    }
    *out = reinterpret_cast<intptr_t>(strdup(b.text));
    return true;
}

// Pointers and structures are read by their key's own load method; a pointer marked not to be
// saved has nothing in the file.
bool ReadPtrValue(PropertyHolder* holder, EnumSym key, intptr_t* out)
{
    if (IsPropNoSave(key)) return true;
    if (!CallPropLoadMethod(holder, key, out)) {
        std::string text =
            std::string("No load method for PTR ") + FindEnumNameOr(key, "") + " (Props)";
        SIGNAL(text.c_str());
        return false;
    }
    return !Failed();
}

bool ReadStructPtrValue(PropertyHolder* holder, EnumSym key, intptr_t* out)
{
    if (!CallPropLoadMethod(holder, key, out)) {
        std::string text =
            std::string("No load method for STRUCTPTR ") + FindEnumNameOr(key, "") + " (Props)";
        SIGNAL(text.c_str());
        return false;
    }
    return !Failed();
}

bool ReadStrSeqValue(PropertyHolder*, EnumSym, intptr_t* out)
{
    bool ok = true;
    strseq* s = ReadSeqValues<strseq>(NewStrSeq, 2, "StrSeq", [&](char** cell) {
        StrBuffer& b = ReadBuffer();
        if (!BinGetStr(&b.text, &b.size)) {
            SIGNAL("StrExpected (Props)");
            ok = false;
            return false;
        }
        *cell = strdup(b.text);
        return true;
    });
    *out = reinterpret_cast<intptr_t>(s);
    return s && ok && !Failed();
}

bool ReadSeqValue(PropertyHolder*, EnumSym, intptr_t* out)
{
    seq* s = ReadSeqValues<seq>(NewSeq, 4, "Seq", [](int32_t* cell) {
        *cell = BinGetInt();
        return !Failed();
    });
    *out = reinterpret_cast<intptr_t>(s);
    return s && !Failed();
}

bool ReadFSeqValue(PropertyHolder*, EnumSym, intptr_t* out)
{
    fseq* s = ReadSeqValues<fseq>(NewFSeq, 8, "FSeq", [](double* cell) {
        *cell = BinGetReal();
        return !Failed();
    });
    *out = reinterpret_cast<intptr_t>(s);
    return s && !Failed();
}

// A symbol by its identity in the file, translated to this run's symbol.
bool ReadEnumValue(PropertyHolder*, EnumSym, intptr_t* out)
{
    int32_t v = BinGetInt();
    if (Failed()) return false;
    EnumSym symbol = nullptr;
    if (v && gTranslations) {
        auto it = gTranslations->find(v);
        if (it != gTranslations->end()) symbol = it->second;
    }
    if (!symbol && v)
        if (EnumSym own = FindSavedSymbol(v); own && FindEnumName(own)) symbol = own;
    // A value no table names is kept as the number it is: older drawings store codes there
    // that their classes convert when they verify the load.
    *out = symbol ? reinterpret_cast<intptr_t>(symbol) : static_cast<intptr_t>(v);
    return true;
}

bool ReadSnapperSetValue(PropertyHolder*, EnumSym, intptr_t* out)
{
    int32_t n = BinGetInt();
    BinGetInt();  // the writer's bucket count
    if (Failed() || !CountFits(n, 4, "SnapperSet")) return false;
    HashSet* set = NewHash(n * 2 / 3 + 1);
    for (int32_t i = 0; i < n && !Failed(); ++i) PutHashSet(set, BinGetInt());
    *out = reinterpret_cast<intptr_t>(set);
    return !Failed();
}

// A custom colour: its record made from its name and colour, then its properties.
bool ReadCustColValue(PropertyHolder*, EnumSym, intptr_t* out)
{
    int present = BinGetByte();
    if (Failed()) return false;
    if (!present) return true;
    int size = 64;
    char* name = new char[size];
    if (!BinGetStr(&name, &size)) {
        delete[] name;
        return true;
    }
    uint32_t kind = static_cast<uint32_t>(BinGetByte()) & 7;
    uint32_t red = static_cast<uint32_t>(BinGetByte()) & 0xff;
    uint32_t green = static_cast<uint32_t>(BinGetByte()) & 0xff;
    uint32_t blue = static_cast<uint32_t>(BinGetByte()) & 0xff;
    uint32_t colour = (kind << 24) | red | (green << 8) | (blue << 16);
    const CustColHooks& hooks = CustColSlots();
    PropertyHolder* record = hooks.make ? hooks.make(name, colour) : nullptr;
    delete[] name;
    PropertyHolder scratch {nullptr, nullptr, 0};
    bool ok = BinLoadProps(record ? record : &scratch) != 0;
    FreeProps(&scratch);
    *out = reinterpret_cast<intptr_t>(record);
    return ok;
}

bool ReadRgbValue(PropertyHolder*, EnumSym, intptr_t* out)
{
    uint32_t kind = static_cast<uint32_t>(BinGetByte()) & 7;
    uint32_t red = static_cast<uint32_t>(BinGetByte()) & 0xff;
    uint32_t green = static_cast<uint32_t>(BinGetByte()) & 0xff;
    uint32_t blue = static_cast<uint32_t>(BinGetByte()) & 0xff;
    *out = static_cast<intptr_t>((kind << 24) | red | (green << 8) | (blue << 16));
    return !Failed();
}

bool ReadCurveValue(PropertyHolder*, EnumSym, intptr_t* out)
{
    int32_t n = BinGetInt();
    double arcRes = BinGetReal();
    if (Failed() || !CountFits(n, 16, "Curve")) return false;
    Curve* curve = NewCurve(n, arcRes);
    for (int32_t i = 0; i < n && !Failed(); ++i) {
        PointValue p = BinGetPoint();
        if (!Failed()) AddCurvePoint(curve, p.x, p.y);
    }
    *out = reinterpret_cast<intptr_t>(curve);
    return !Failed();
}

bool ReadGraphValue(PropertyHolder*, EnumSym, intptr_t* out)
{
    *out = reinterpret_cast<intptr_t>(BinLoadGraph(gVersion));
    return *out != 0 && !Failed();
}

// A class property value is made by its key's new method and loads itself.
bool ReadClassPropValue(PropertyHolder* holder, EnumSym key, intptr_t* out)
{
    intptr_t made = CallPropNewMethod(key);
    if (!made) {
        SIGNAL("No new method for CLASSPROP (Props)");
        return false;
    }
    auto* value = reinterpret_cast<ClassPropValue*>(made);
    value->Load(holder, gVersion);
    *out = made;
    return !Failed();
}

bool ReadUndefValue(PropertyHolder*, EnumSym, intptr_t*)
{
    SIGNAL("UndefPropType");
    return false;
}

constexpr int kPropTypeCount = PROP_CLASSPROP + 1;

struct ValueReaders {
    ValueReader read[kPropTypeCount] = {};
};

const ValueReaders kValueReaders = [] {
    ValueReaders t;
    t.read[PROP_BOOL] = ReadByteValue;
    t.read[PROP_BYTE] = ReadByteValue;
    t.read[PROP_INT] = ReadIntValue;
    t.read[PROP_REAL] = ReadRealValue;
    t.read[PROP_STR] = ReadStrValue;
    t.read[PROP_POINT] = ReadPointValue;
    t.read[PROP_PTR] = ReadPtrValue;
    t.read[PROP_SNAPPER] = ReadIntValue;
    t.read[PROP_STRSEQ] = ReadStrSeqValue;
    t.read[PROP_RECT] = ReadRectValue;
    t.read[PROP_UNDEF] = ReadUndefValue;
    t.read[PROP_ENUM] = ReadEnumValue;
    t.read[PROP_SEQ] = ReadSeqValue;
    t.read[PROP_SNAPPERSET] = ReadSnapperSetValue;
    t.read[PROP_CUSTCOL] = ReadCustColValue;
    t.read[PROP_RGB] = ReadRgbValue;
    t.read[PROP_STRUCTPTR] = ReadStructPtrValue;
    t.read[PROP_CURVE] = ReadCurveValue;
    t.read[PROP_GRAPH] = ReadGraphValue;
    t.read[PROP_FSEQ] = ReadFSeqValue;
    t.read[PROP_CLASSPROP] = ReadClassPropValue;
    return t;
}();

bool ReadValue(PropertyHolder* holder, EnumSym key, PropType type, intptr_t* out)
{
    *out = 0;
    if (type < 0 || type >= kPropTypeCount) {
        SIGNAL("BadPropType");
        return false;
    }
    return kValueReaders.read[type](holder, key, out);
}

}  // namespace

// ---- State ----

int32_t BinLoadVersion() { return gVersion; }
void SetBinLoadVersion(int32_t version) { gVersion = version; }
int32_t IsBinLoading() { return gBinLoading; }
int32_t IsLoadingObjects() { return gLoadingObjects; }
int32_t IsPastingObjects() { return gLoadingObjects && gPasting; }

namespace {

// A piece taken away before it was hung leaves the set: an object made later at its address is
// no pasted piece.
void ForgetDeletedToHang(Snapper* obj)
{
    if (gToHang) gToHang->erase(obj);
}

}  // namespace

void KeepToHang(Snapper* obj)
{
    if (!gToHang) {
        gToHang = new std::unordered_set<Snapper*>;
        AddDeleteHook(&ForgetDeletedToHang);
    }
    gToHang->insert(obj);
}

int32_t IsPastedToHang(const Snapper* obj)
{
    return gToHang && gToHang->count(const_cast<Snapper*>(obj)) ? 1 : 0;
}

void ForgetToHang(Snapper* obj)
{
    if (gToHang) gToHang->erase(obj);
}

int32_t HoldReadReshape(Snapper* obj)
{
    if (!gLoadedStep || !obj || !(obj->flags & kObjReadReshapeAhead)) return 0;
    obj->flags |= kObjReadReshapeHeld;
    return 1;
}
void SetLoadSourceSerial(int32_t serial) { gSourceSerial = serial; }

void AbortLoad()
{
    gLoadedCount = -1;
    gExpectedCount = -1;
    gAborted = 1;
}

int32_t IsLoadAborted() { return gAborted; }

void ResetLoadCounts()
{
    gMissingPkgCount = 0;
    gUnknownClassCount = 0;
    gExpectedCount = 0;
    gAborted = 0;
    gDamaged = 0;
}

void NoteLoadDamage(const char* what)
{
    SIGNAL(what);
    ClearBinError();
    gDamaged = 1;
}

int32_t HadLoadDamage() { return gDamaged; }

int32_t GetLoadedObjCount() { return gLoadedCount; }
void SetLoadedObjCount(int32_t count) { gLoadedCount = count; }
int32_t GetExpectedObjCount() { return gExpectedCount; }
int32_t GetMissingPkgCount() { return gMissingPkgCount; }
int32_t GetUnknownClassCount() { return gUnknownClassCount; }
int32_t CountLastLoadedObjs() { return gLoaded ? static_cast<int32_t>(gLoaded->size()) : 0; }
Snapper* GetLastLoadedObj(int32_t index)
{
    return gLoaded && index >= 0 && index < CountLastLoadedObjs() ? (*gLoaded)[index] : nullptr;
}
void SetLoadObjectTotal(int32_t total) { gObjectTotal = total; }
int32_t GetLoadObjectTotal() { return gObjectTotal < 1 ? 1 : gObjectTotal; }
void BeginLoadProgress(const char* title)
{
    gProgressTitle = title;
    gProgressBegun = std::chrono::steady_clock::now();
    gProgressOpen = false;
}

void EndLoadProgress()
{
    gProgressTitle = nullptr;
    if (gProgressOpen && DrawingSlots().closeProgress) DrawingSlots().closeProgress();
    gProgressOpen = false;
}

void SetLoadCancelled(int32_t cancelled) { gCancelled = cancelled; }
int32_t IsLoadCancelled() { return gCancelled; }

void PutLoadClassHook(LoadClassHook hook) { AddHookOnce(gClassHooks, hook); }

void PutLoadVerifyHook(LoadObjHook hook) { AddHookOnce(gVerifyHooks, hook); }

void PutAfterLoadHook(LoadObjHook hook) { AddHookOnce(gAfterHooks, hook); }

void PutLoadEnumNameHook(LoadEnumNameHook hook) { AddHookOnce(gEnumNameHooks, hook); }

void PutLoadEndHook(LoadEndHook hook) { AddHookOnce(gEndHooks, hook); }

void SetLoadJoinHooks(const LoadJoinHooks& hooks) { gJoinHooks = hooks; }

// ---- Symbols ----

void BinLoadEnumTable(int)
{
    gFileLength = BinFileLength();
    if (!Tag(kTagBegin, "BeginExpected (EnumTranslations)")) return;
    if (BinGetByte() != kTagEnumTable || BinGetInt() != kEnumTableMagic) {
        SIGNAL("BadEnumTranslationTable");
        return;
    }
    if (!gTranslations) gTranslations = new std::map<int32_t, EnumSym>;
    gTranslations->clear();
    int32_t n = BinGetInt();
    if (Failed() || !CountFits(n, 6, "EnumTranslations")) return;
    int size = 400;
    char* name = new char[size];
    for (int32_t i = 0; i < n; ++i) {
        if (BytesLeft() < 6) {
            SIGNAL("EnumTranslationTable EOF");
            break;
        }
        int32_t stored = BinGetInt();
        if (!BinGetStr(&name, &size)) {
            SIGNAL("EnumTranslations StrExpected");
            break;
        }
        EnumSym found = nullptr;
        // Stored even under an equal identity: identities are the low words of addresses, so
        // the table is how this run finds its own symbols again.
        if (FindEnumSymbol(name, &found)) {
            (*gTranslations)[stored] = found;
            continue;
        }
        // Not known yet: the package may register it when started. The name is split at its
        // first colon into owned parts.
        const char* colon = std::strchr(name, ':');
        if (!colon || colon == name) continue;
        std::string pkg(name, static_cast<size_t>(colon - name));
        InitPkg(pkg.c_str());
        if (!FindEnumSymbol(name, &found) && gEnumNameHooks)
            for (LoadEnumNameHook hook : *gEnumNameHooks)
                if ((found = hook(pkg.c_str(), name))) break;
        if (found) (*gTranslations)[stored] = found;
    }
    delete[] name;
    Tag(kTagEnd, "EndExpected (EnumTranslations)");
}

EnumSym BinLoadSymbol()
{
    int32_t v = BinGetInt();
    if (v == 0) return nullptr;
    if (gTranslations) {
        auto it = gTranslations->find(v);
        if (it != gTranslations->end()) return it->second;
    }
    if (EnumSym own = FindSavedSymbol(v))
        if (FindEnumName(own)) return own;
    char text[64];
    std::snprintf(text, sizeof text, "NoSuchEnum: %d", v);
    SIGNAL(text);
    return nullptr;
}

int32_t BinLoadProps(PropertyHolder* holder)
{
    if (!gLoadingObjects) gFileLength = BinFileLength();
    if (!Tags(kTagBegin, kTagProps, "PropsExpected")) return 0;
    int32_t n = BinGetInt();
    if (Failed() || !CountFits(n, 5, "Props")) return 0;
    for (int32_t i = 0; i < n; ++i) {
        EnumSym key = BinLoadSymbol();
        if (Failed() || !key) {
            Unwind(__LINE__, "BinLoadProps key");
            LogLine(__LINE__, "    count %d of %d\n", i, n);
            if (!key && !BinLastError()) SIGNAL("NoSuchEnum (Props)");
            return 0;
        }
        PropType type = FindPropType(key);
        intptr_t value = 0;
        if (!ReadValue(holder, key, type, &value)) {
            FreePropValue(type, value);
            if (!BinLastError()) SIGNAL("BadValue (Props)");
            return 0;
        }
        if (HasOwnProp(holder, key)) RemoveProp(holder, key);
        if (!holder->props) holder->props = NewHash(4);
        PutHash(holder->props, reinterpret_cast<intptr_t>(key), value);
        TouchHolder(holder);
    }
    return Tag(kTagEnd, "EndExpected (Props)") ? 1 : 0;
}

// ---- Objects ----

namespace {

bool ReadName(char* buffer, const char* message)
{
    if (!BinGetStrInto(buffer, 256)) {
        SIGNAL(message);
        return false;
    }
    return true;
}

Snapper* LoadObjHead(int32_t* stored)
{
    *stored = 0;
    if (!Tag(kTagObjHead, "ObjExpected")) return nullptr;
    if (BinGetInt() != kObjHeadMagic) {
        SIGNAL("ObjExpected");
        return nullptr;
    }
    *stored = BinGetInt();
    char pkg[256], cls[256];
    if (!Tag(kTagPkg, "ClassExpected") || !ReadName(pkg, "PkgNameExpected")) return nullptr;
    if (!Tag(kTagClass, "ClassExpected") || !ReadName(cls, "ClassNameExpected")) return nullptr;
    if (gClassHooks)
        for (LoadClassHook hook : *gClassHooks) hook(cls, pkg);
    if (!Tag(kTagLayer, "LayerExpected")) return nullptr;
    int32_t layer = BinGetInt();
    if (!Tag(kTagLayer2, "Layer2Expected")) return nullptr;
    int32_t layer2 = BinGetInt();
    if (Failed()) return nullptr;
    ClassRecord* record = LookupClass(pkg, cls);
    char text[600];
    // Only an object class makes objects: a record naming a snap or stretch class is damage.
    if (record && record->inherit != &InheritSnapperClass) {
        gUnknownClass = true;
        std::snprintf(text, sizeof text, "NotAnObjectClass (%s:%s)", pkg, cls);
        SIGNAL(text);
        return nullptr;
    }
    if (auto* klass = static_cast<SnapperClass*>(record)) {
        Snapper* obj = NewSnapper(klass, layer);
        if (obj) PutObjLayer2(obj, layer2 & 0xffff);
        return obj;
    }
    gUnknownClass = true;
    if (!HasPkg(pkg) && !GetLazyPkgParent(pkg)) {
        std::snprintf(text, sizeof text, "NoSuchPkg (%s) xclass (%s)", pkg, cls);
        SIGNAL(text);
        gMissingPkgCount++;
    } else {
        std::snprintf(text, sizeof text, "NoSuchClass (%s:%s)", pkg, cls);
        SIGNAL(text);
        gUnknownClassCount++;
    }
    return nullptr;
}

bool LoadPlacement(Snapper* obj, PointValue pasteOffset, int32_t paste)
{
    if (!Tag(kTagPos, "PExpected (Obj)")) return false;
    PointValue p = BinGetPoint();
    if (!Tag(kTagRot, "RotExpected (Obj)")) return false;
    double rot = BinGetReal();
    if (!Tag(kTagEdge, "IsEdgeExpected (Obj)")) return false;
    int edge = BinGetByte();
    if (Failed()) return false;
    if (!Finite(p.x) || !Finite(p.y) || !Finite(rot) || std::fabs(p.x) > 1e12 ||
        std::fabs(p.y) > 1e12) {
        SIGNAL("BadPlacement (Obj)");
        return false;
    }
    if (edge & 1)
        obj->flags |= kObjIsEdge;
    else
        obj->flags &= ~kObjIsEdge;
    PointValue q = p;
    if (paste) {
        RectValue view {0, 0, 0, 0};
        bool haveView = DrawingSlots().viewModelRect && DrawingSlots().viewModelRect(&view);
        // What the toolbox covers is out of the user's sight too: a paste moved into view goes
        // to the middle of the part it leaves free.
        RectValue seen = view;
        if (haveView && DrawingSlots().visibleModelRect && !DrawingSlots().visibleModelRect(&seen))
            seen = view;
        double inset = view.width / 8.0;
        auto inside = [&](PointValue v) {
            return v.x >= std::max(view.x + inset, seen.x) &&
                   v.x <= std::min(view.x + view.width - inset, seen.x + seen.width) &&
                   v.y >= std::max(view.y + inset, seen.y) &&
                   v.y <= std::min(view.y + view.height - inset, seen.y + seen.height);
        };
        if (gPasteIntoView && !gPastePlaced && haveView && !inside(p)) {
            gPasteShift = true;
            gShift = {seen.x + seen.width / 2.0 - p.x, seen.y + seen.height / 2.0 - p.y};
        }
        q = {p.x + pasteOffset.x, p.y + pasteOffset.y};
        if (gPasteShift) q = {q.x + gShift.x, q.y + gShift.y};
        gPastePlaced = true;
    }
    if (DrawingSlots().insertInView) {
        DrawingSlots().insertInView(obj, q, rot);
    } else {
        SetObjPos(obj, q.x, q.y);
        SetObjRot(obj, rot);
    }
    return true;
}

bool LoadSnaps(Snapper* obj)
{
    if (!Tags(kTagBegin, kTagSnaps, "SnapExpected")) return false;
    int32_t n = BinGetInt();
    if (Failed() || !CountFits(n, 5, "Snaps")) return false;
    Snap* snap = obj->snap;
    for (int32_t i = 0; i < n; ++i) {
        if (!snap) {
            while (BytesLeft() > 0 && BinPeekByte() != kTagEnd) BinGetByte();
            break;
        }
        int32_t state;
        EnumSym group;
        if (gVersion < 210) {
            int32_t code = BinGetInt();
            if (code < 600 || code > 609) {
                SIGNAL("BadSnapState");
                return false;
            }
            state = code - 600;
            group = BinLoadSymbol();
        } else {
            group = BinLoadSymbol();
            state = BinGetByte();
        }
        if (Failed()) return false;
        snap->saveGroup = group ? group : &zg::none;
        snap->flags =
            (snap->flags & ~kSnapStateMask) | (static_cast<uint32_t>(state) & kSnapStateMask);
        if (gVersion > 207) {
            int current = BinGetByte();
            if (Failed()) return false;
            if (current & 1)
                snap->flags |= kSnapPairCurrent;
            else
                snap->flags &= ~kSnapPairCurrent;
        }
        snap = snap->next;
    }
    if (!Tag(kTagEnd, "EndExpected (Snap)")) return false;
    return true;
}

bool LoadAttaches(Snapper* obj)
{
    if (!Tags(kTagBegin, kTagAttaches, "AttachExpected")) return false;
    int32_t n = BinGetInt();
    if (Failed() || !CountFits(n, 1, "Attaches")) return false;
    Attach* attach = obj->attach;
    for (int32_t i = 0; i < n; ++i) {
        if (!attach) {
            while (BytesLeft() > 0 && BinPeekByte() != kTagEnd) BinGetByte();
            break;
        }
        int active = BinGetByte();
        if (Failed()) return false;
        if (active & 1)
            attach->kind |= kAttachActive;
        else
            attach->kind &= ~kAttachActive;
        switch (AttachKindOf(attach)) {
        case kAttachPoint: {
            auto* data = static_cast<AttachPointData*>(attach->geometry);
            AttachAngle* const angles = data ? data->snapAngles : nullptr;
            // The k-th flag is the k-th snap angle's; flags past the last angle are read and
            // left. A record that fails on the way is discarded whole.
            AttachAngle* next = angles;
            auto enable = [&](int flag) {
                if (!next) return;
                next->enabled = flag;
                next = next->next;
            };
            if (gVersion < 234) {
                int32_t bits = BinGetInt();
                if (bits == -1) {
                    SIGNAL("attach line expected");
                    return false;
                }
                for (int k = 0; next && k < 32; ++k) enable((bits >> k) & 1);
            } else {
                int first = BinGetByte();
                if (first == 255) {
                    int16_t count = BinGetShort();
                    if (Failed() || !CountFits(count, 1, "AttachAngles")) return false;
                    for (int16_t k = 0; k < count; ++k) enable(BinGetByte() & 1);
                } else {
                    for (int k = 0; next && k < 7; ++k) enable((first >> k) & 1);
                }
            }
            if (Failed()) return false;
            if (gVersion > 210 && attach->info && (attach->info->flags & 0x20)) {
                bool floats = gVersion < 221;
                PointValue p = floats ? BinGetFloatPoint() : BinGetPoint();
                if (data && Finite(p.x) && Finite(p.y)) data->position = p;
                for (AttachAngle* g = angles; g; g = g->next) {
                    PointValue q = floats ? BinGetFloatPoint() : BinGetPoint();
                    double a = BinGetReal();
                    if (Failed()) return false;
                    if (Finite(q.x) && Finite(q.y)) g->position = q;
                    if (Finite(a)) g->angle = NormaliseAttachAngle(a);
                }
            }
            break;
        }
        case kAttachLine:
        case kAttachCurve:
            if (gVersion < 234 && BinGetInt() != -1) {
                SIGNAL(AttachKindOf(attach) == kAttachLine ? "BadAttach line Data"
                                                           : "BadAttach curve Data");
                return false;
            }
            break;
        default:
            SIGNAL("AttachPointLoadInconsistency");
            return false;
        }
        if (Failed()) return false;
        attach = attach->next;
    }
    return Tag(kTagEnd, "EndExpected (Attach)");
}

bool LoadConnects(Snapper* obj)
{
    if (!Tags(kTagBegin, kTagConnects, "ConnectExpected")) return false;
    int32_t n = BinGetInt();
    if (Failed() || !CountFits(n, gVersion > 205 ? 18 : 17, "Connects")) return false;
    for (int32_t i = 0; i < n; ++i) {
        int32_t stored = BinGetInt();
        double angle = BinGetReal();
        EnumSym group = BinLoadSymbol();
        if (Failed()) {
            Unwind(__LINE__, "BinLoadConnects");
            return false;
        }
        int broken = BinGetByte();
        int notify = gVersion > 205 ? BinGetByte() : 0;
        if (Failed()) return false;
        if (!Finite(angle) || !group || group == &zg::none) {
            SIGNAL("BadConnect");
            return false;
        }
        AddStoredConnect(obj, reinterpret_cast<Snapper*>(static_cast<intptr_t>(stored)), angle,
                         group, broken & 1, notify & 1);
    }
    return Tag(kTagEnd, "EndExpected (Connect)");
}

// One record; the leading tag 1 has been read. Answers the object kept, or null.
Snapper* LoadObj(PointValue pasteOffset, int32_t paste)
{
    int32_t stored = 0;
    Snapper* obj = LoadObjHead(&stored);
    if (!obj) return nullptr;
    gLoaded->push_back(obj);  // so that an unwind out of this record finds it
    bool ok = !Failed() && LoadPlacement(obj, pasteOffset, paste);
    if (ok) {
        CallObjSlot(obj, kObjSlotLoadBeforeSnaps, 0);
        ok = LoadSnaps(obj) && LoadAttaches(obj) && LoadConnects(obj) && BinLoadProps(obj) &&
             !Failed();
    }
    if (ok && (ObjClass(obj)->flags & kClassSaveGraphs)) {
        Graph* graph = BinLoadGraph(gVersion);
        Graph* graph2 = Failed() ? nullptr : BinLoadGraph(gVersion);
        if (Failed()) {
            DeleteGraph(graph);
            DeleteGraph(graph2);
            ok = false;
        } else {
            PutObjGraphs(obj, graph, graph2);
        }
    }
    if (ok) {
        if (!Tag(kTagObjEnd, "EndObjExpected") || BinGetInt() != kObjEndMagic) {
            if (!BinLastError()) SIGNAL("EndObjExpected");
            ok = false;
        }
    }
    if (!ok) {
        Unwind(__LINE__, "BinLoadObj");
        Discard(obj);
        return nullptr;
    }
    if (stored != 0) {
        if (Lookup(stored)) {
            // Two records under one identity: the second is damage.
            SIGNAL("DuplicateIdentity (Obj)");
            Discard(obj);
            return nullptr;
        }
        (*gIdentities)[stored] = obj;
    }
    return obj;
}

// Moves to the next object header (1) or past the end marker of the records (0).
int ResyncObjects()
{
    for (;;) {
        int c = BinGetByte();
        if (c < 0 || BinEof()) return 0;
        if (c == kTagBegin) {
            int tag = BinGetByte();
            int32_t magic = BinGetInt();
            if (BinEof()) return 0;
            if (tag == kTagObjHead && magic == kObjHeadMagic) {
                BinUngetInt(magic);
                BinUngetByte(tag);
                BinUngetByte(c);
                ClearBinError();
                return 1;
            }
            BinUngetInt(magic);
            BinUngetByte(tag);
        } else if (c == kTagObjectsEnd) {
            int32_t magic = BinGetInt();
            if (BinEof()) return 0;
            if (magic == kObjectsEndMagic) return 0;
            BinUngetInt(magic);
        }
    }
}

void LoadWorkArea(int32_t paste)
{
    if (!Tags(kTagBegin, kTagWorkArea, "WorkAreaExpected")) return;
    if (!Tags(kTagBegin, kTagPan, "PanExpected")) return;
    PointValue origin = BinGetPoint();
    if (!Tag(kTagEnd, "EndExpected")) return;
    if (!Tags(kTagBegin, kTagScale, "ScaleExpected")) return;
    double scale = BinGetReal();
    if (!Tag(kTagEnd, "EndExpected")) return;
    // A scale that is not a positive number would divide the view by zero or worse.
    if (!Finite(scale) || scale <= 0) scale = 50;
    if (!Finite(origin.x) || !Finite(origin.y)) origin = {0, 0};
    if (!paste && DrawingSlots().setWorkArea) {
        double n = scale >= 1 || std::fabs(scale - 1) < 1e-10 ? std::floor(scale + 1e-10)
                                                              : std::floor(scale * 10) / 10;
        if (n <= 0) n = scale;
        DrawingSlots().setWorkArea(origin, n);
    }
    Tag(kTagEnd, "EndExpected");
}

void LoadRefTabs()
{
    int tag = BinGetByte();
    if (tag != kTagRefTabs) {
        if (tag >= 0) BinUngetByte(tag);
        SIGNAL("RefTabsExpected");
        return;
    }
    BinGetInt();
    int32_t companies = BinGetInt();
    if (Failed() || !CountFits(companies, 6, "RefTabs")) return;
    char company[256], tab[256];
    for (int32_t c = 0; c < companies; ++c) {
        if (!BinGetStrInto(company, sizeof company)) return;
        int32_t tables = BinGetInt();
        if (Failed() || !CountFits(tables, 10, "RefTab")) return;
        for (int32_t t = 0; t < tables; ++t) {
            if (!BinGetStrInto(tab, sizeof tab)) return;
            int32_t n = BinGetInt();
            int32_t hint = BinGetInt();
            if (Failed() || !CountFits(n, 8, "RefEntries")) return;
            if (hint < n) hint = n;
            if (hint > 1 << 16) hint = 1 << 16;
            if (!HasLoadedRefTab(company, tab)) LoadedRefTab(company, tab, hint);
            for (int32_t i = 0; i < n && !Failed(); ++i) {
                int32_t number = BinGetInt();
                int32_t stored = BinGetInt();
                if (!Failed()) PutLoadedRef(company, tab, number, stored);
            }
        }
    }
    if (BinGetByte() != kTagRefTabs || BinGetInt() != kRefTabsEndMagic)
        SIGNAL("EndRefTabsExpected");
}

// Re-links connections and SNAPPER values of the objects read.
void RemapLoaded(int32_t refsIncluded, int32_t paste)
{
    for (Snapper* obj : *gLoaded) {
        if (!IsAlive(obj) || !obj->klass) continue;
        std::vector<Connect*> drop;
        for (Connect* c = FirstConnect(obj); c; c = c->next) {
            auto stored = static_cast<int32_t>(reinterpret_cast<intptr_t>(c->other));
            Snapper* other = Lookup(stored);
            if (!other && c->zgroup == &zg::MultiSelect)
                for (Snap* s = obj->snap; s; s = s->next)
                    if (IsConnectAngleEqual(s->rot, c->angle) && s->saveGroup == c->zgroup) {
                        s->saveGroup = &zg::none;
                        s->flags = (s->flags & ~kSnapStateMask) | 1u;
                    }
            c->other = other;
            if (!other || !IsAlive(other)) drop.push_back(c);
        }
        for (Connect* c : drop) UnlinkConnect(c);
        if (!obj->props) continue;
        std::vector<EnumSym> removals;
        for (int b = 0; b <= obj->props->mask; ++b)
            for (auto* e = static_cast<IntHashEntry*>(obj->props->buckets[b]); e;
                 e = static_cast<IntHashEntry*>(e->next)) {
                auto key = reinterpret_cast<EnumSym>(e->key);
                PropType type = FindPropType(key);
                if (type == PROP_SNAPPER && e->value) {
                    auto stored = static_cast<int32_t>(e->value);
                    Snapper* target = Lookup(stored);
                    if (target && IsAlive(target)) {
                        e->value = reinterpret_cast<intptr_t>(target);
                        continue;
                    }
                    e->value = 0;  // never an identity of another file or run
                    Snapper* source = paste && gSourceSerial
                                          ? FindGroupSaveObject(gSourceSerial, stored, nullptr)
                                          : nullptr;
                    if (paste && key == &zp::Room) {
                        removals.push_back(key);
                    } else if (source) {
                        char text[200];
                        const char* problem = nullptr;
                        if (refsIncluded)
                            problem = "new ref object has not been loaded";
                        else if (!HasProp(source, &zp::rid))
                            problem = "paste to non reference obj %#x %s";
                        else if (GetPropOrNil(source, &zp::OneOneRef))
                            problem = "multiple paste to OneOneRef %#x %s";
                        else if (HasProp(source, &zp::ref0))
                            problem = "multiple paste to obj with ref0 %#x %s";
                        if (problem && key == &zp::ref0) {
                            if (!gUnpartnered) gUnpartnered = new std::unordered_set<Snapper*>;
                            gUnpartnered->insert(obj);
                            removals.push_back(key);
                        } else if (problem) {
                            std::snprintf(
                                text, sizeof text, problem,
                                static_cast<unsigned>(reinterpret_cast<uintptr_t>(source)),
                                ClassName(source));
                            SIGNAL(text);
                            removals.push_back(key);
                        } else {
                            e->value = reinterpret_cast<intptr_t>(source);
                        }
                    } else if (HasProp(obj, &zp::ref0) || !HasProp(obj, &zp::Ref0Set)) {
                        removals.push_back(key);
                    }
                } else if (type == PROP_SNAPPERSET && e->value) {
                    auto* set = reinterpret_cast<HashSet*>(e->value);
                    std::vector<intptr_t> members;
                    for (int k = 0; k <= set->mask; ++k)
                        for (auto* m = static_cast<HashLink*>(set->buckets[k]); m; m = m->next)
                            members.push_back(m->key);
                    ClearHashSet(set);
                    for (intptr_t m : members) {
                        Snapper* target = Lookup(static_cast<int32_t>(m));
                        if (target && IsAlive(target))
                            PutHashSet(set, reinterpret_cast<intptr_t>(target));
                        else if (paste && gSourceSerial)
                            if (Snapper* source = FindGroupSaveObject(
                                    gSourceSerial, static_cast<int32_t>(m), nullptr))
                                PutHashSet(set, reinterpret_cast<intptr_t>(source));
                    }
                }
            }
        for (EnumSym key : removals) RemovePropIfAny(obj, key);
    }
    // A join is stored on both sides; a side whose partner lost its half to damage would hold
    // an object that no longer knows it, and is dropped with it.
    for (Snapper* obj : *gLoaded) {
        if (!IsAlive(obj) || !obj->klass) continue;
        std::vector<Connect*> drop;
        for (Connect* c = FirstConnect(obj); c; c = c->next) {
            bool back = false;
            for (Connect* b = FirstConnect(c->other); b && !back; b = b->next)
                back = b->other == obj;
            if (!back) drop.push_back(c);
        }
        if (!drop.empty()) NoteLoadDamage("OneSidedConnect");
        for (Connect* c : drop) UnlinkConnect(c);
    }
    if (!RelinkLoadedRefs(ResolveStored, nullptr, refsIncluded, paste, gSourceSerial)) AbortLoad();
}

// Takes away a loaded object the load does not keep. The loaded objects that refer to it go
// first, with it: they are no drawing's objects without it (a plan piece without its elevation),
// and so it leaves with no referrer behind its count. A count left then stands for objects
// outside the load, which never referred to this copy of it.
void DropNotKept(Snapper* obj, const std::unordered_multimap<Snapper*, Snapper*>& referrers)
{
    gFailed->insert(obj);
    gLoadedCount--;
    auto [from, to] = referrers.equal_range(obj);
    std::vector<Snapper*> going;
    for (auto it = from; it != to; ++it) going.push_back(it->second);
    for (Snapper* referrer : going)
        if (IsAlive(referrer) && referrer->klass && IsFullyAlive(referrer) &&
            !gFailed->count(referrer) && GetObjPropOrNil(referrer, &zp::ref) == obj)
            DropNotKept(referrer, referrers);
    if (!IsAlive(obj) || !obj->klass) return;
    RemovePropIfAny(obj, &zp::refCount);
    Deadpool(obj, 0);
    FlushDeadpool();
}

void VerifyLoadedObjs(int32_t version)
{
    if (gVerifyHooks)
        for (Snapper* obj : *gLoaded)
            if (IsAlive(obj) && IsFullyAlive(obj))
                for (LoadObjHook hook : *gVerifyHooks) hook(obj, version);
    std::unordered_multimap<Snapper*, Snapper*> referrers;
    for (Snapper* obj : *gLoaded)
        if (IsAlive(obj) && obj->klass)
            if (auto* ref = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::ref)))
                referrers.emplace(ref, obj);
    bool again = true;
    while (again) {
        again = false;
        for (Snapper* obj : *gLoaded) {
            if (!IsAlive(obj) || !obj->klass || !IsFullyAlive(obj) || gFailed->count(obj)) continue;
            const bool unpartnered = gUnpartnered && gUnpartnered->count(obj);
            if (!unpartnered && CallObjVersionSlot(obj, kObjSlotVerifyLoad, version, 1)) continue;
            again = true;
            if (!unpartnered)
                LogLine(__LINE__, "Failed on %#x %s\n",
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)), ClassName(obj));
            DropNotKept(obj, referrers);
        }
        // A reference read for an object that was not kept goes with it: an elevation without
        // its plan section is no drawing's object.
        for (Snapper* obj : *gLoaded) {
            if (!IsAlive(obj) || !obj->klass || !IsFullyAlive(obj) || gFailed->count(obj)) continue;
            auto* partner = reinterpret_cast<Snapper*>(GetPropOrNil(obj, &zp::ref0));
            if (!partner || !gFailed->count(partner)) continue;
            again = true;
            DropNotKept(obj, referrers);
        }
    }
    // What could not be kept is told to the user with the load's report: the count of the
    // objects read falls short of the file's.
    std::vector<Snapper*> kept;
    for (Snapper* obj : *gLoaded)
        if (!gFailed->count(obj) && IsAlive(obj) && obj->klass) kept.push_back(obj);
    gLoaded->swap(kept);
    for (auto it = gIdentities->begin(); it != gIdentities->end();)
        it = gFailed->count(it->second) || !IsAlive(it->second) ? gIdentities->erase(it)
                                                                : std::next(it);
}

// The loaded step's marks, taken off again however the step is left.
class LoadedStep {
public:
    LoadedStep()
    {
        for (Snapper* obj : *gLoaded)
            if (IsAlive(obj)) obj->flags |= kObjReadReshapeAhead;
        gLoadedStep = true;
    }
    ~LoadedStep()
    {
        gLoadedStep = false;
        for (Snapper* obj : *gLoaded)
            if (IsAlive(obj)) obj->flags &= ~(kObjReadReshapeAhead | kObjReadReshapeHeld);
    }
    LoadedStep(const LoadedStep&) = delete;
    LoadedStep& operator=(const LoadedStep&) = delete;
};

// The read's one reshape of the object. Its grid entry was made for the shape it had when it
// was put in the view, before its values were read (a wall took its class's one-metre line):
// it is renewed for the shape read, else the object could not be picked or snapped to along most
// of its length.
void ReshapeRead(Snapper* obj)
{
    obj->flags &= ~(kObjReadReshapeAhead | kObjReadReshapeHeld);
    auto reshape = [](Snapper* o) {
        CallObjSlot(o, kObjSlotReshape, 0);
        o->boundBox.width = -1;
    };
    if (obj->flags & (kObjInGrid | kObjBigInGrid))
        RenewInGrid(obj, reshape);
    else
        CallObjSlot(obj, kObjSlotReshape, 0);
    TouchHolder(obj);
}

void NotifyLoadedObjs(int32_t paste, int32_t version)
{
    auto total = static_cast<int32_t>(gLoaded->size());
    int32_t k = 0;
    LoadedStep step;
    for (Snapper* obj : *gLoaded) {
        if (gCancelled) return;
        if (!IsAlive(obj)) continue;
        obj->boundBox.width = -1;
        CallObjSlot(obj, kObjSlotLoaded, 0);
        Progress(54 + (k++) * 41 / (total ? total : 1), paste);
    }
    gLoadedStep = false;
    gBinLoading = 0;
    for (Snapper* obj : *gLoaded) {
        if (gCancelled) return;
        if (!IsAlive(obj)) continue;
        ReshapeRead(obj);
        if (!gFailed->empty()) CallObjSlot(obj, kObjSlotActivate, 0);
        RedrawSnapper(obj, 0);
        Progress(95 + (k++) * 5 / (total ? 2 * total : 1), paste);
    }
    for (Snapper* obj : *gLoaded) {
        if (!IsAlive(obj) || !IsFullyAlive(obj)) continue;
        if (paste) CallObjSlot(obj, kObjSlotPasted, 0);
        if (gAfterHooks)
            for (LoadObjHook hook : *gAfterHooks) hook(obj, version);
    }
    for (Snapper* obj : *gLoaded) {
        if (!IsAlive(obj) || !IsFullyAlive(obj)) continue;
        auto* room = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::Room));
        if (room && IsAlive(room) && IsFullyAlive(room)) {
            auto* set = reinterpret_cast<HashSet*>(GetPropOrNil(room, &zp::RoomSet));
            if (!set) {
                set = NewHash(5);
                PutProp(room, &zp::RoomSet, reinterpret_cast<intptr_t>(set));
            }
            PutHashSet(set, reinterpret_cast<intptr_t>(obj));
        }
        CallObjSlot(obj, kObjSlotUpdateRefLayer2, 0);
    }
    if (gJoinHooks.runPending) gJoinHooks.runPending();
    gReadRedraws.Release();
    if (DrawingSlots().flushUpdates) DrawingSlots().flushUpdates();
}

void FinishLoad(int32_t refsIncluded, int32_t paste, int32_t version)
{
    RemapLoaded(refsIncluded, paste);
    if (gAborted) return;
    Progress(51, paste);
    if (!paste) PurgeRefTabs();
    Progress(52, paste);
    VerifyLoadedObjs(version);
    Progress(53, paste);
    NotifyLoadedObjs(paste, version);
    NotifyPkgsLoaded(paste);
}

// A load that cannot be completed keeps none of its objects.
void DiscardAllLoaded()
{
    std::vector<Snapper*> objects;
    objects.swap(*gLoaded);
    gIdentities->clear();
    if (gJoinHooks.dropPending) gJoinHooks.dropPending();
    for (Snapper* obj : objects)
        if (IsAlive(obj) && obj->klass) Discard(obj);
    FreeLoadedRefTabs();
}

}  // namespace

int32_t SetPasteIntoView(int32_t on)
{
    const int32_t before = gPasteIntoView ? 1 : 0;
    gPasteIntoView = on != 0;
    return before;
}

void BinLoadObjects(PointValue pasteOffset, int32_t version, int32_t refsIncluded, int32_t paste)
{
    gVersion = version;
    gShownProgress = -1;
    gFileLength = BinFileLength();
    gBinLoading = 1;
    gLoadingObjects = 1;
    gPasting = paste ? 1 : 0;
    if (gToHang) gToHang->clear();
    gMissingPkgCount = 0;
    gUnknownClassCount = 0;
    ClearBinError();
    ResetBinErrorCount();
    if (!gIdentities) {
        gIdentityPool = new std::pmr::unsynchronized_pool_resource;
        gIdentities = new std::pmr::unordered_map<int32_t, Snapper*>(gIdentityPool);
    }
    gIdentities->clear();
    if (!gLoaded) gLoaded = new std::vector<Snapper*>;
    gLoaded->clear();
    if (!gFailed) gFailed = new std::unordered_set<Snapper*>;
    gFailed->clear();
    if (gUnpartnered) gUnpartnered->clear();
    gPastePlaced = false;
    gPasteShift = false;
    gShift = {0, 0};
    struct Released {
        ~Released() { gReadRedraws.Release(); }
    } released;
    gReadRedraws.Hold();

    LoadWorkArea(paste);
    int32_t count = 0;
    bool complete = false;
    int32_t stored = 0;
    if (!gAborted) {
        FreeLoadedRefTabs();
        LoadRefTabs();
        bool begun = true;
        if (BinGetByte() != kTagObjectsBegin || BinGetInt() != kObjectsBeginMagic) {
            SIGNAL("BeginObjectsExpected");
            begun = ResyncObjects() != 0;
        }
        ClearBinError();
        while (begun && !gAborted && !gCancelled) {
            int c = BinGetByte();
            if (c != kTagBegin) {
                if (c == kTagObjectsEnd && BinGetInt() == kObjectsEndMagic) {
                    stored = BinGetInt();
                    complete = !BinEof();
                } else {
                    SIGNAL("EndObjectsExpected");
                }
                break;
            }
            gUnknownClass = false;
            // A record that is damaged is not loaded and not counted, so that the report tells
            // of it; one of a class this program lacks counts as read.
            const bool counts = LoadObj(pasteOffset, paste) || gUnknownClass;
            if (BinErrorCount() > kMaxErrors) AbortLoad();
            if (gAborted || BinEof()) break;
            if (!BinLastError()) {
                count += counts;
                Progress((count + 2) * 50 / GetLoadObjectTotal(), paste);
                continue;
            }
            if (ResyncObjects()) {
                count += counts;
                continue;
            }
            // The end marker was consumed by the scan: the record before it counts as any other
            // (one of a class this program lacks may be the file's last).
            count += counts;
            if (!BinEof()) {
                stored = BinGetInt();
                complete = !BinEof();
            }
            break;
        }
    }
    if (complete && !gAborted && !gCancelled) {
        gLoadedCount = count;
        gExpectedCount = stored;
        FinishLoad(refsIncluded, paste, version);
    }
    if (!complete || gAborted || gCancelled) {
        DiscardAllLoaded();
        if (!gAborted) {
            gLoadedCount = count;
            gExpectedCount = -1;
        }
    }
    gLoadingObjects = 0;
    gBinLoading = 0;
    RunLoadEndHooks();
}

void AbandonLoad()
{
    if (gLoaded && gIdentities) DiscardAllLoaded();
    gLoadingObjects = 0;
    gBinLoading = 0;
    AbortLoad();
    RunLoadEndHooks();
}

Snapper* GetPasteRoot(int32_t storedRoot)
{
    Snapper* root = gCancelled ? nullptr : Lookup(storedRoot);
    if (root && !IsAlive(root)) root = nullptr;
    // A group whose root the paste left out (its class missing, or refused by it) still made the
    // others: the first of them read stands for it, so that the paste is selected and undone.
    if (!root && storedRoot != 0 && !gCancelled && gIdentities) {
        int32_t first = 0;
        for (const auto& [stored, obj] : *gIdentities)
            if (obj && IsAlive(obj) && IsFullyAlive(obj) && (!root || stored < first))
                root = obj, first = stored;
    }
    if (gIdentities) gIdentities->clear();
    return root;
}

void FreeLoadTables()
{
    delete gTranslations;
    gTranslations = nullptr;
    delete gIdentities;
    gIdentities = nullptr;
    delete gIdentityPool;
    gIdentityPool = nullptr;
    delete gLoaded;
    gLoaded = nullptr;
    delete gFailed;
    gFailed = nullptr;
    delete gUnpartnered;
    gUnpartnered = nullptr;
    delete gClassHooks;
    gClassHooks = nullptr;
    delete gVerifyHooks;
    gVerifyHooks = nullptr;
    delete gAfterHooks;
    gAfterHooks = nullptr;
    delete gEnumNameHooks;
    gEnumNameHooks = nullptr;
    delete gEndHooks;
    gEndHooks = nullptr;
}

namespace {

void FreeGraphValue(intptr_t value) { DeleteGraph(reinterpret_cast<Graph*>(value)); }
intptr_t CopyGraphValue(PropertyHolder*, intptr_t value)
{
    return reinterpret_cast<intptr_t>(CopyGraph(reinterpret_cast<const Graph*>(value)));
}
void FreeCurveValue(intptr_t value) { DeleteCurve(reinterpret_cast<Curve*>(value)); }
intptr_t CopyCurveValue(PropertyHolder*, intptr_t value)
{
    return reinterpret_cast<intptr_t>(CopyCurve(reinterpret_cast<const Curve*>(value)));
}

// Graph and curve values read into property tables are owned there.
[[maybe_unused]] const bool kKindsRegistered = [] {
    PutPropKindMethods(PROP_GRAPH, FreeGraphValue, CopyGraphValue);
    PutPropKindMethods(PROP_CURVE, FreeCurveValue, CopyCurveValue);
    return true;
}();

}  // namespace
