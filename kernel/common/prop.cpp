// Property tables, property types, class membership and name lists.
#include "kernel/common/prop.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"

// Stores properties as machine words in a hash table per holder, keyed by symbol, with the meaning
// of each word given by the type registered for that symbol. A lookup tries the holder's own table
// and then its class and the parents of that class, while stores and removals touch the own table
// alone. Freeing and copying follow the type, and methods registered per symbol handle structures
// the types can't describe. Types and methods must therefore be registered before properties are
// copied or freed, and kept until the last holder is freed. Writes stamp the holder from one
// shared counter, so changes can be ordered. Sorted name lists complete the file.
ZR_SOURCE_NAME("kernel/core/prop");

namespace {

IntHash* typeTable = nullptr;
IntHash* freeMethods = nullptr;
IntHash* saveMethods = nullptr;
IntHash* loadMethods = nullptr;
IntHash* copyMethods = nullptr;
IntHash* newMethods = nullptr;
IntHash* remapMethods = nullptr;
IntHash* noSaveSet = nullptr;

struct KindMethods {
    PropKindFreeFn free;
    PropKindCopyFn copy;
};
// Indexed directly by the type code; PROP_CLASSPROP is the highest code.
KindMethods kindMethods[PROP_CLASSPROP + 1];

const char kImpossible[] = "Ostravend has produced an error that should be logically impossible";

// The address of the symbol is the key, so two symbols are the same property only when their
// pointers are equal.
intptr_t Key(EnumSym symbol) { return reinterpret_cast<intptr_t>(symbol); }

// Tables are made at the first registration. A null method is stored as 0, which MethodOf's
// callers treat as no method.
void PutMethod(IntHash** table, EnumSym symbol, intptr_t method)
{
    if (*table == nullptr) *table = NewHash(16);
    PutHash(*table, Key(symbol), method);
}

intptr_t MethodOf(const IntHash* table, EnumSym symbol)
{
    return GetHashOrNull(table, Key(symbol));
}

// One counter for all holders: a larger stamp means a later change, whichever holder took it.
uint64_t gChangeStamps = 0;
uint32_t gTypesGeneration = 0;

// The table a change is about to write: the change takes its stamp here.
IntHash* OwnTable(PropertyHolder* holder)
{
    // The stamp is taken even when the word written equals the old one. A caller that wants no
    // stamp has to return before this call, as PutStrProp does.
    holder->stamp = ++gChangeStamps;
    if (holder->props == nullptr) holder->props = NewHash(4);
    return holder->props;
}

// The table along the chain (own first) that has the symbol, or null.
const IntHash* FindTable(const PropertyHolder* holder, EnumSym symbol)
{
    // Tests for the key and not the value, so a stored 0 still hides the value of the class.
    if (holder->props && IsHashKey(holder->props, Key(symbol))) return holder->props;
    // A holder without klass is taken to be a class record, and its search goes on at its parent.
    // For an instance of B with parent A the order is instance, B, A, and the first table with the
    // symbol wins.
    const PropertyHolder* klass =
        holder->klass ? holder->klass : static_cast<const ClassRecordHead*>(holder)->parent;
    while (klass) {
        if (klass->props && IsHashKey(klass->props, Key(symbol))) return klass->props;
        klass = static_cast<const ClassRecordHead*>(klass)->parent;
    }
    return nullptr;
}

bool IsOwnedBox(PropType type)
{
    // These four are single malloc blocks, so plain free releases them; a string stored as
    // PROP_STR must come from malloc or strdup.
    return type == PROP_REAL || type == PROP_STR || type == PROP_POINT || type == PROP_RECT;
}

// Frees a value by its type. A null box is "bad request" when strictNull is set.
void FreeValue(PropType type, intptr_t value, bool strictNull)
{
    if (IsOwnedBox(type)) {
        if (value == 0) {
            if (strictNull) ZR_ERROR("ASSERT", "bad request");
            return;
        }
        std::free(reinterpret_cast<void*>(value));
        return;
    }
    // Checked before the switch and before kindMethods is indexed, so a code outside the table
    // can't be used as an index.
    if (type == PROP_UNDEF || type > PROP_CLASSPROP || type < 0) {
        ZR_ERROR("ERROR", "%s", kImpossible);
        return;
    }
    if (value == 0) return;
    switch (type) {
    case PROP_STRSEQ:
        DeleteStrSeq(reinterpret_cast<strseq*>(value));
        break;
    case PROP_SEQ:
        DeleteSeq(reinterpret_cast<seq*>(value));
        break;
    case PROP_FSEQ:
        DeleteSeq(reinterpret_cast<fseq*>(value));
        break;
    case PROP_SNAPPERSET:
        DeleteHash(reinterpret_cast<HashSet*>(value));
        break;
    case PROP_CLASSPROP:
        reinterpret_cast<ClassPropValue*>(value)->Delete(1);
        break;
    case PROP_CUSTCOL:
    case PROP_CURVE:
    case PROP_GRAPH:
        if (kindMethods[type].free) kindMethods[type].free(value);
        break;
    // Numbers, flags, PROP_PTR and PROP_STRUCTPTR own nothing that could be freed by type. What a
    // STRUCTPTR points to is the business of the symbol's free method.
    default:
        break;
    }
}

void* CopyBlock(intptr_t value, size_t size)
{
    if (value == 0) return nullptr;
    void* block = std::malloc(size);
    std::memcpy(block, reinterpret_cast<void*>(value), size);
    return block;
}

// The modes differ for PTR, STRUCTPTR and unknown types. Plain leaves out what it can't copy or
// stores 0 for it, Checked reports it, and Transfer hands PTR and STRUCTPTR words over unchanged.
enum class CopyMode {
    Plain,
    Checked,
    Transfer
};

// Copies every own property of source into destination; answers through skip whether PTR and
// STRUCTPTR entries are to be moved out of the source afterwards (transfer).
void CopyAll(PropertyHolder* destination, const PropertyHolder* source, CopyMode mode)
{
    // Copies just the own properties; values inherited from the class are not written into the
    // destination.
    const IntHash* table = source->props;
    if (table == nullptr) return;
    for (int b = 0; b <= table->mask; b++) {
        for (auto* e = static_cast<IntHashEntry*>(table->buckets[b]); e;
             e = static_cast<IntHashEntry*>(e->next)) {
            EnumSym symbol = reinterpret_cast<EnumSym>(e->key);
            intptr_t value = e->value;
            PropType type = FindPropType(symbol);
            // Starts as the same word, which is already the right copy for numbers, flags, enums
            // and colours.
            intptr_t copy = value;
            switch (type) {
            case PROP_REAL:
                copy = reinterpret_cast<intptr_t>(CopyBlock(value, sizeof(double)));
                break;
            case PROP_POINT:
                copy = reinterpret_cast<intptr_t>(CopyBlock(value, sizeof(PointValue)));
                break;
            case PROP_RECT:
                copy = reinterpret_cast<intptr_t>(CopyBlock(value, sizeof(RectValue)));
                break;
            case PROP_STR:
                copy =
                    value ? reinterpret_cast<intptr_t>(strdup(reinterpret_cast<const char*>(value)))
                          : 0;
                break;
            case PROP_STRSEQ:
                copy =
                    value ? reinterpret_cast<intptr_t>(CopyStrSeq(reinterpret_cast<strseq*>(value)))
                          : 0;
                break;
            case PROP_SEQ:
                copy =
                    value ? reinterpret_cast<intptr_t>(CopySeq(reinterpret_cast<seq*>(value))) : 0;
                break;
            case PROP_FSEQ:
                copy = value ? reinterpret_cast<intptr_t>(CopyFSeq(reinterpret_cast<fseq*>(value)))
                             : 0;
                break;
            case PROP_SNAPPERSET:
                copy =
                    value
                        ? reinterpret_cast<intptr_t>(CopyHashSet(reinterpret_cast<HashSet*>(value)))
                        : 0;
                break;
            case PROP_CLASSPROP:
                // Cloned for the destination, so each holder deletes its own object later.
                copy = value ? reinterpret_cast<intptr_t>(
                                   reinterpret_cast<ClassPropValue*>(value)->Clone(destination))
                             : 0;
                break;
            case PROP_CUSTCOL:
            case PROP_CURVE:
            case PROP_GRAPH:
                // Without a copy method the result is 0 and not the shared pointer, which both
                // holders would otherwise free.
                copy = value && kindMethods[type].copy ? kindMethods[type].copy(destination, value)
                                                       : 0;
                break;
            case PROP_PTR:
                // Goes on to the next entry without storing a key, so a value of the destination's
                // class stays visible. A STRUCTPTR without copy method is different: its key is
                // stored with 0.
                if (mode == CopyMode::Plain) continue;
                if (mode == CopyMode::Checked)
                    ZR_ERROR("ERROR", "can't copy proptype(PTR): %s", FindEnumNameOr(symbol, ""));
                break;
            case PROP_STRUCTPTR:
                // The word itself moves; TransferProps then takes it out of the source so that one
                // owner is left.
                if (mode == CopyMode::Transfer) break;
                // The cell works both ways: the method finds the source's word in it and leaves
                // the new one there.
                if (!CallPropCopyMethod(destination, symbol, &copy)) {
                    if (mode == CopyMode::Plain) {
                        copy = 0;
                    } else {
                        ZR_ERROR("ERROR", "no copy method for property STRUCTPTR %s",
                                 FindEnumNameOr(symbol, ""));
                    }
                }
                break;
            case PROP_BOOL:
            case PROP_BYTE:
            case PROP_INT:
            case PROP_SNAPPER:
            case PROP_ENUM:
            case PROP_RGB:
                break;
            default:
                if (mode == CopyMode::Plain) continue;
                ZR_ERROR("ERROR", "%s", kImpossible);
                break;
            }
            // Replaces the word without freeing an earlier one, so the destination should not yet
            // own a value under the same symbol.
            PutProp(destination, symbol, copy);
        }
    }
}

}  // namespace

void FreePropValue(PropType type, intptr_t value)
{
    // A zero value returns before the type is looked at, so it gives no report even for an unknown
    // type.
    if (value) FreeValue(type, value, false);
}

// ---- Change stamps ----

uint64_t NewChangeStamp() { return ++gChangeStamps; }

// For changes made inside a stored value, which pass no Put function and would leave the stamp as
// it was.
void TouchHolder(PropertyHolder* holder)
{
    if (holder) holder->stamp = ++gChangeStamps;
}

// Rises with each PutPropType and with FreePropTables, so a caller that keeps types elsewhere can
// see that they may have changed.
uint32_t GetPropTypesGeneration() { return gTypesGeneration; }

// ---- Lookup ----

int32_t HasProp(const PropertyHolder* holder, EnumSym symbol)
{
    return FindTable(holder, symbol) != nullptr;
}

int32_t HasOwnProp(const PropertyHolder* holder, EnumSym symbol)
{
    return holder->props && IsHashKey(holder->props, Key(symbol));
}

intptr_t GetPropOrNil(const PropertyHolder* holder, EnumSym symbol)
{
    const IntHash* table = FindTable(holder, symbol);
    // 0 means either a missing property or a stored 0; HasProp tells the two apart.
    return table ? GetHash(table, Key(symbol)) : 0;
}

intptr_t GetProp(const PropertyHolder* holder, EnumSym symbol)
{
    const IntHash* table = FindTable(holder, symbol);
    if (table) return GetHash(table, Key(symbol));
    // Reported with the class name when the holder has a named class, otherwise with an empty one.
    const char* className = "";
    if (holder->klass && static_cast<const ClassRecordHead*>(holder->klass)->name)
        className = static_cast<const ClassRecordHead*>(holder->klass)->name;
    ZR_ERROR("ERROR", "no such property %s, %llx %s", FindEnumNameOr(symbol, ""),
             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(holder)), className);
    return 0;
}

double GetRealProp(const PropertyHolder* holder, EnumSym symbol)
{
    auto* box = reinterpret_cast<const double*>(GetProp(holder, symbol));
    // The box may be null although the property exists, and then reads as 0.0. A missing property
    // is reported by GetProp first and gives 0.0 too; GetRealPropOrZero leaves out the report.
    return box ? *box : 0.0;
}

double GetRealPropOrZero(const PropertyHolder* holder, EnumSym symbol)
{
    auto* box = reinterpret_cast<const double*>(GetPropOrNil(holder, symbol));
    return box ? *box : 0.0;
}

PointValue GetPointProp(const PropertyHolder* holder, EnumSym symbol)
{
    auto* box = reinterpret_cast<const PointValue*>(GetProp(holder, symbol));
    // Returned by value, so the result stays good when the property is replaced and its box freed.
    return box ? *box : PointValue {0, 0};
}

PointValue GetPointPropOrZero(const PropertyHolder* holder, EnumSym symbol)
{
    auto* box = reinterpret_cast<const PointValue*>(GetPropOrNil(holder, symbol));
    return box ? *box : PointValue {0, 0};
}

RectValue GetRectProp(const PropertyHolder* holder, EnumSym symbol)
{
    auto* box = reinterpret_cast<const RectValue*>(GetProp(holder, symbol));
    return box ? *box : RectValue {0, 0, 0, 0};
}

RectValue GetRectPropOrZero(const PropertyHolder* holder, EnumSym symbol)
{
    auto* box = reinterpret_cast<const RectValue*>(GetPropOrNil(holder, symbol));
    return box ? *box : RectValue {0, 0, 0, 0};
}

uint32_t GetRgbProp(const PropertyHolder* holder, EnumSym symbol)
{
    // The colour sits in the word itself, without a box; the cast keeps the low 32 bits.
    return static_cast<uint32_t>(GetProp(holder, symbol));
}

void* GetObjProp(const PropertyHolder* holder, EnumSym symbol)
{
    return reinterpret_cast<void*>(GetProp(holder, symbol));
}

void* GetObjPropOrNil(const PropertyHolder* holder, EnumSym symbol)
{
    return reinterpret_cast<void*>(GetPropOrNil(holder, symbol));
}

// ---- Store ----

void PutProp(PropertyHolder* holder, EnumSym symbol, intptr_t word)
{
    // Stores the bare word and doesn't free the one it replaces. For boxed values use the Put
    // function of the type, which does.
    PutHash(OwnTable(holder), Key(symbol), word);
}

void PutObjProp(PropertyHolder* holder, EnumSym symbol, const void* object)
{
    PutProp(holder, symbol, reinterpret_cast<intptr_t>(object));
}

namespace {
// Frees the holder's own previous box of the symbol, if any, and stores the new block.
void ReplaceBox(PropertyHolder* holder, EnumSym symbol, void* block)
{
    IntHash* table = OwnTable(holder);
    // Looks at the holder's own table alone: a box found through the class belongs to the class
    // and must stay.
    if (IsHashKey(table, Key(symbol)))
        std::free(reinterpret_cast<void*>(GetHash(table, Key(symbol))));
    PutHash(table, Key(symbol), reinterpret_cast<intptr_t>(block));
}
}  // namespace

void PutRealProp(PropertyHolder* holder, EnumSym symbol, double value)
{
    auto* box = static_cast<double*>(std::malloc(sizeof(double)));
    *box = value;
    // The new box is filled before ReplaceBox frees the old one. PutRectProp needs this order,
    // since its rect may refer to the box being replaced.
    ReplaceBox(holder, symbol, box);
}

void PutPointProp(PropertyHolder* holder, EnumSym symbol, double x, double y)
{
    auto* box = static_cast<PointValue*>(std::malloc(sizeof(PointValue)));
    *box = PointValue {x, y};
    ReplaceBox(holder, symbol, box);
}

void PutRectProp(PropertyHolder* holder, EnumSym symbol, const RectValue& rect)
{
    auto* box = static_cast<RectValue*>(std::malloc(sizeof(RectValue)));
    *box = rect;
    ReplaceBox(holder, symbol, box);
}

void PutStrProp(PropertyHolder* holder, EnumSym symbol, const char* text)
{
    // The same pointer is already stored: freeing and copying it would be pointless, and the
    // holder keeps its stamp.
    if (HasOwnProp(holder, symbol) &&
        GetHash(holder->props, Key(symbol)) == reinterpret_cast<intptr_t>(text))
        return;
    // strdup runs before ReplaceBox is entered, so text may point into the old string. Null is
    // stored as an entry with a null box.
    ReplaceBox(holder, symbol, text ? strdup(text) : nullptr);
}

void PutStructProp(PropertyHolder* holder, EnumSym symbol, intptr_t value)
{
    if (HasOwnProp(holder, symbol)) {
        intptr_t old = GetHash(holder->props, Key(symbol));
        if (old == value) return;
        // The old structure is freed before the new one is copied, so value must not point into
        // it.
        CallPropFreeMethod(holder, symbol, old);
    }
    if (!CallPropCopyMethod(holder, symbol, &value))
        ZR_ERROR("ERROR", "no copy method for property STRUCTPTR %s", FindEnumNameOr(symbol, ""));
    PutProp(holder, symbol, value);
}

void PutClassProp(PropertyHolder* holder, EnumSym symbol, ClassPropValue* object)
{
    if (HasOwnProp(holder, symbol)) {
        auto* old = reinterpret_cast<ClassPropValue*>(GetHash(holder->props, Key(symbol)));
        if (old == object) return;
        if (old) old->Delete(1);
    }
    // The holder keeps a clone of its own and the caller keeps object. Null is stored as an entry
    // without an object.
    PutObjProp(holder, symbol, object ? object->Clone(holder) : nullptr);
}

// ---- Removal ----

void RemoveProp(PropertyHolder* holder, EnumSym symbol)
{
    if (holder->props == nullptr) {
        ZR_ERROR("ASSERT", "xclass props should not be removed");
        return;
    }
    // A holder without klass is a class record, whose properties are meant to stay.
    if (holder->klass == nullptr) ZR_ERROR("ASSERT", "xclass props should not be removed");
    if (!IsHashKey(holder->props, Key(symbol))) {
        ZR_ERROR("ASSERT", "no such property");
        return;
    }
    intptr_t value = GetHash(holder->props, Key(symbol));
    // The symbol's free method runs first, while the entry is still in the table, then the value
    // is freed by its type and the entry goes last. The value is read beforehand because all three
    // steps need it.
    CallPropFreeMethod(holder, symbol, value);
    FreeValue(FindPropType(symbol), value, true);
    RemoveHash(holder->props, Key(symbol));
    TouchHolder(holder);
}

void RemovePropIfAny(PropertyHolder* holder, EnumSym symbol)
{
    // A property that comes from the class is not an own one and stays visible.
    if (HasOwnProp(holder, symbol)) RemoveProp(holder, symbol);
}

void DropCopiedProp(PropertyHolder* holder, EnumSym symbol)
{
    if (!holder->props || !IsHashKey(holder->props, Key(symbol))) return;
    // Takes the word out without freeing it, for a holder whose word was copied bit by bit and
    // still belongs to another one.
    RemoveHash(holder->props, Key(symbol));
    TouchHolder(holder);
}

void FreeProps(PropertyHolder* holder)
{
    IntHash* table = holder->props;
    if (table == nullptr) return;
    for (int b = 0; b <= table->mask; b++) {
        for (auto* e = static_cast<IntHashEntry*>(table->buckets[b]); e;
             e = static_cast<IntHashEntry*>(e->next)) {
            EnumSym symbol = reinterpret_cast<EnumSym>(e->key);
            // Called for a stored 0 as well, so a free method has to accept 0. It must not add or
            // remove properties of this holder, because the walk is still following the table's
            // links.
            CallPropFreeMethod(holder, symbol, e->value);
            FreeValue(FindPropType(symbol), e->value, false);
        }
    }
    DeleteHash(table);
    // The holder can be used again: the next store makes a new table.
    holder->props = nullptr;
    TouchHolder(holder);
}

// ---- Copying ----

void CopyProps(PropertyHolder* destination, const PropertyHolder* source)
{
    CopyAll(destination, source, CopyMode::Plain);
}

void CopyPropsChecked(PropertyHolder* destination, const PropertyHolder* source)
{
    CopyAll(destination, source, CopyMode::Checked);
}

void TransferProps(PropertyHolder* destination, PropertyHolder* source)
{
    // The copy has to come first, as the words to be moved are read from the source. Other types
    // were duplicated, so the source keeps its own values of those.
    CopyAll(destination, source, CopyMode::Transfer);
    IntHash* table = source->props;
    if (table == nullptr) return;
    // Keys are gathered before anything is removed, since a removal during the walk would unlink
    // the entry being followed.
    std::vector<intptr_t> keys;
    for (int b = 0; b <= table->mask; b++)
        for (auto* e = static_cast<HashLink*>(table->buckets[b]); e; e = e->next) {
            PropType type = FindPropType(reinterpret_cast<EnumSym>(e->key));
            if (type == PROP_PTR || type == PROP_STRUCTPTR) keys.push_back(e->key);
        }
    // Removed without freeing: the pointers now belong to the destination.
    for (intptr_t key : keys) RemoveHash(table, key);
    TouchHolder(source);
}

// ---- Types and methods ----

void PutPropType(EnumSym symbol, PropType code)
{
    if (typeTable == nullptr) typeTable = NewHash(4);
    PutHash(typeTable, Key(symbol), code);
    // Raised even when the symbol already had this type.
    ++gTypesGeneration;
}

PropType FindPropType(EnumSym symbol)
{
    // Gives PROP_UNDEF without a word for an unregistered symbol, so CopyAll and FreeValue can
    // decide what to do; GetPropType writes a line to the error log as well.
    if (typeTable == nullptr || !IsHashKey(typeTable, Key(symbol))) return PROP_UNDEF;
    return static_cast<PropType>(GetHash(typeTable, Key(symbol)));
}

PropType GetPropType(EnumSym symbol)
{
    if (typeTable && IsHashKey(typeTable, Key(symbol))) return FindPropType(symbol);
    if (FILE* log = OpenErrorLog(kZrSourceName, __LINE__)) {
        ErrorLogPrintf(log, "no type defined for property %d\n",
                       static_cast<int32_t>(reinterpret_cast<intptr_t>(symbol)));
        std::fclose(log);
    }
    return PROP_UNDEF;
}

void PutPropFreeMethod(EnumSym symbol, PropFreeFn method)
{
    PutMethod(&freeMethods, symbol, reinterpret_cast<intptr_t>(method));
}
void PutPropSaveMethod(EnumSym symbol, PropSaveFn method)
{
    PutMethod(&saveMethods, symbol, reinterpret_cast<intptr_t>(method));
}
void PutPropLoadMethod(EnumSym symbol, PropLoadFn method)
{
    PutMethod(&loadMethods, symbol, reinterpret_cast<intptr_t>(method));
}
void PutPropCopyMethod(EnumSym symbol, PropCopyFn method)
{
    PutMethod(&copyMethods, symbol, reinterpret_cast<intptr_t>(method));
}
void PutPropNewMethod(EnumSym symbol, PropNewFn method)
{
    PutMethod(&newMethods, symbol, reinterpret_cast<intptr_t>(method));
}

void CallPropFreeMethod(PropertyHolder* holder, EnumSym symbol, intptr_t value)
{
    // Does nothing without a method, so callers need not ask first.
    if (auto method = reinterpret_cast<PropFreeFn>(MethodOf(freeMethods, symbol)))
        method(holder, value);
}

int32_t HasPropSaveMethod(EnumSym symbol) { return MethodOf(saveMethods, symbol) != 0; }

int32_t CallPropSaveMethod(PropertyHolder* holder, EnumSym symbol, intptr_t value)
{
    auto method = reinterpret_cast<PropSaveFn>(MethodOf(saveMethods, symbol));
    // 0 tells the caller that nothing was saved and that the value is still to be handled.
    if (!method) return 0;
    method(holder, value);
    return 1;
}

int32_t CallPropLoadMethod(PropertyHolder* holder, EnumSym symbol, intptr_t* cell)
{
    auto method = reinterpret_cast<PropLoadFn>(MethodOf(loadMethods, symbol));
    if (!method) return 0;
    method(holder, cell);
    return 1;
}

int32_t CallPropCopyMethod(PropertyHolder* holder, EnumSym symbol, intptr_t* cell)
{
    auto method = reinterpret_cast<PropCopyFn>(MethodOf(copyMethods, symbol));
    if (!method) return 0;
    method(holder, cell);
    return 1;
}

int32_t CallPropRemapMethod(PropertyHolder* holder, void* snapperMap, EnumSym symbol,
                            intptr_t value)
{
    auto method = reinterpret_cast<PropRemapFn>(MethodOf(remapMethods, symbol));
    if (!method) return 0;
    method(holder, snapperMap, value);
    return 1;
}

intptr_t CallPropNewMethod(EnumSym symbol)
{
    auto method = reinterpret_cast<PropNewFn>(MethodOf(newMethods, symbol));
    // 0 may mean that there is no method or that the method made nothing.
    return method ? method() : 0;
}

// The method table serves as a set here: the stored 1 just marks the symbol as present.
void PutPropNoSave(EnumSym symbol) { PutMethod(&noSaveSet, symbol, 1); }

int32_t IsPropNoSave(EnumSym symbol) { return MethodOf(noSaveSet, symbol) != 0; }

void PutPropKindMethods(PropType code, PropKindFreeFn free, PropKindCopyFn copy)
{
    // The other kinds have fixed code in FreeValue and CopyAll, so methods given for them are
    // ignored.
    if (code == PROP_CUSTCOL || code == PROP_CURVE || code == PROP_GRAPH)
        kindMethods[code] = {free, copy};
}

void FreePropTables()
{
    // Comes after the last FreeProps. Without the types each value left would count as PROP_UNDEF,
    // be reported and not be freed, and the symbols' free methods would be gone too.
    for (IntHash** table : {&typeTable, &freeMethods, &saveMethods, &loadMethods, &copyMethods,
                            &newMethods, &remapMethods, &noSaveSet}) {
        if (*table) DeleteHash(*table);
        *table = nullptr;
    }
    ++gTypesGeneration;
}

// ---- Class membership ----

int32_t IsInstanceOf(const PropertyHolder* classRecord, const PropertyHolder* holder)
{
    // Starts at the holder's class and climbs through the parents, so an instance of B with parent
    // A belongs to both. A holder without klass belongs to none.
    for (const PropertyHolder* k = holder->klass; k;
         k = static_cast<const ClassRecordHead*>(k)->parent)
        if (k == classRecord) return 1;
    return 0;
}

// ---- Name lists ----

NameList* NewNameList(int32_t capacity)
{
    auto* list = static_cast<NameList*>(std::calloc(1, sizeof(NameList)));
    // At least one slot is asked for, so a capacity of 0 doesn't depend on what calloc returns for
    // zero bytes. The lists don't grow later.
    list->names = static_cast<char**>(std::calloc(capacity > 0 ? capacity : 1, sizeof(char*)));
    list->data = static_cast<intptr_t*>(std::calloc(capacity > 0 ? capacity : 1, sizeof(intptr_t)));
    return list;
}

void AppendNameList(NameList* list, const char* name, intptr_t data)
{
    // The name is copied and the list owns the copy. There is no check of the capacity: the caller
    // must have asked NewNameList for at least as many slots as it appends.
    list->names[list->count] = strdup(name);
    list->data[list->count] = data;
    list->count++;
}

namespace {
int CompareBytes(const char* a, const char* b)
{
    return std::strcmp(a, b);  // strcmp compares as unsigned char: a prefix sorts first
}
}  // namespace

void SortNameList(NameList* list)
{
    // Each pass carries the greatest remaining name to end, and a pass without a swap stops the
    // sort. Order is by byte, capitals first: b, a, B becomes a, B, b after the first pass and B,
    // a, b after the second.
    for (int end = list->count - 1; end > 0; end--) {
        bool swapped = false;
        for (int i = 0; i < end; i++) {
            if (CompareBytes(list->names[i], list->names[i + 1]) > 0) {
                std::swap(list->names[i], list->names[i + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

NameList* GetSortedNameList(const StrHash* table)
{
    // The table's count is the exact capacity the loop below needs. A null table gives an empty
    // list, and the caller releases either with DeleteNameList.
    NameList* list = NewNameList(table ? table->count : 0);
    if (table)
        for (int b = 0; b <= table->mask; b++)
            for (auto* e = static_cast<StrHashEntry*>(table->buckets[b]); e; e = e->next)
                AppendNameList(list, e->key, 0);
    SortNameList(list);
    return list;
}

void DeleteNameList(NameList* list)
{
    if (list == nullptr) return;
    // Frees the copied names; the data words are plain numbers here and are not followed.
    for (int i = 0; i < list->count; i++) std::free(list->names[i]);
    std::free(list->names);
    std::free(list->data);
    std::free(list);
}

void RegisterPropSymbols(const PropSymbolEntry* entries, size_t count, const char* scope)
{
    for (size_t i = 0; i < count; ++i) {
        PutPropType(entries[i].symbol, entries[i].type);
        // Names the symbol after its scope: scope "Box" and name "width" give
        // "Box:property(width)". The text is a temporary that lives until the call ends.
        Enum(entries[i].symbol,
             (std::string(scope) + ":property(" + entries[i].name + ")").c_str());
    }
}
