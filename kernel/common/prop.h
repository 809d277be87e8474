// Property tables: every class record, package, snapper, item and custom colour carries its own
// table of named, typed values and falls back on its class chain for the rest. The type of each
// property symbol is registered once; it decides how a value is freed and copied. Also the class
// membership test and the sorted name lists.
//
// Kinds whose values belong to higher layers (custom colours, curves, graphs) are freed and copied
// through the functions those layers register with PutPropKindMethods; saving and loading by value
// belongs to the object record writer and reader.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/hash.h"

// The head every holder begins with. class is null when the holder is itself a class record.
struct PropertyHolder {
    PropertyHolder* klass;
    IntHash* props;  // symbol -> value word; null until the first store
    // Its change stamp: a number taken afresh from one counter by every change of its own
    // properties (and, for an object, of its place, shape and connections); 0 until the first.
    // No two changes of any holders share a number, so an equal stamp is the same holder
    // unchanged.
    uint64_t stamp;
};

// The head of every class record: after the holder head, its slot table, name and parent.
struct ClassRecordHead : PropertyHolder {
    void* methods;
    char* name;              // owned
    PropertyHolder* parent;  // null at a root
};

enum PropType : int32_t {
    PROP_BOOL = 0,
    PROP_BYTE = 1,
    PROP_INT = 2,
    PROP_REAL = 3,
    PROP_STR = 4,
    PROP_POINT = 5,
    PROP_PTR = 6,
    PROP_SNAPPER = 7,
    PROP_STRSEQ = 8,
    PROP_RECT = 9,
    PROP_UNDEF = 10,
    PROP_ENUM = 11,
    PROP_SEQ = 12,
    PROP_SNAPPERSET = 13,
    PROP_CUSTCOL = 14,
    PROP_RGB = 15,
    PROP_STRUCTPTR = 16,
    PROP_CURVE = 17,
    PROP_GRAPH = 18,
    PROP_FSEQ = 19,
    PROP_CLASSPROP = 20,
};

// A CLASSPROP value: an object that deletes, loads, saves and clones itself.
class ClassPropValue {
public:
    virtual void Delete(int32_t flag) = 0;
    virtual void Load(PropertyHolder* holder, int32_t fileVersion) = 0;
    virtual void Save(PropertyHolder* holder, int32_t fileVersion) = 0;
    virtual ClassPropValue* Clone(PropertyHolder* holder) = 0;

protected:
    ~ClassPropValue() = default;
};

typedef void (*PropFreeFn)(PropertyHolder* holder, intptr_t value);
typedef void (*PropSaveFn)(PropertyHolder* holder, intptr_t value);
typedef void (*PropLoadFn)(PropertyHolder* holder, intptr_t* cell);
typedef void (*PropCopyFn)(PropertyHolder* holder, intptr_t* cell);
typedef intptr_t (*PropNewFn)();
typedef int32_t (*PropRemapFn)(PropertyHolder* holder, void* snapperMap, intptr_t value);

// Change stamps. A change that reaches a holder past these functions (a table filled directly,
// a value rewritten in place) takes a new stamp with TouchHolder.
uint64_t NewChangeStamp();
void TouchHolder(PropertyHolder* holder);
inline uint64_t GetChangeStamp(const PropertyHolder* holder) { return holder ? holder->stamp : 0; }
// Counts the registrations of property types: a value kept by stamp is kept with it too.
uint32_t GetPropTypesGeneration();

// Lookup: own table first, then the class chain.
int32_t HasProp(const PropertyHolder* holder, EnumSym symbol);
int32_t HasOwnProp(const PropertyHolder* holder, EnumSym symbol);
intptr_t GetProp(const PropertyHolder* holder, EnumSym symbol);
intptr_t GetPropOrNil(const PropertyHolder* holder, EnumSym symbol);
double GetRealProp(const PropertyHolder* holder, EnumSym symbol);
double GetRealPropOrZero(const PropertyHolder* holder, EnumSym symbol);
PointValue GetPointProp(const PropertyHolder* holder, EnumSym symbol);
PointValue GetPointPropOrZero(const PropertyHolder* holder, EnumSym symbol);
RectValue GetRectProp(const PropertyHolder* holder, EnumSym symbol);
RectValue GetRectPropOrZero(const PropertyHolder* holder, EnumSym symbol);
uint32_t GetRgbProp(const PropertyHolder* holder, EnumSym symbol);
void* GetObjProp(const PropertyHolder* holder, EnumSym symbol);
void* GetObjPropOrNil(const PropertyHolder* holder, EnumSym symbol);

// Stores into the holder's own table; a value on the class chain is never touched.
void PutProp(PropertyHolder* holder, EnumSym symbol, intptr_t word);
void PutObjProp(PropertyHolder* holder, EnumSym symbol, const void* object);
void PutRealProp(PropertyHolder* holder, EnumSym symbol, double value);
void PutPointProp(PropertyHolder* holder, EnumSym symbol, double x, double y);
void PutRectProp(PropertyHolder* holder, EnumSym symbol, const RectValue& rect);
void PutStrProp(PropertyHolder* holder, EnumSym symbol, const char* text);
void PutStructProp(PropertyHolder* holder, EnumSym symbol, intptr_t value);
void PutClassProp(PropertyHolder* holder, EnumSym symbol, ClassPropValue* object);

void RemoveProp(PropertyHolder* holder, EnumSym symbol);
void RemovePropIfAny(PropertyHolder* holder, EnumSym symbol);
// Drops the holder's own word value without its free method: a link copied from another holder
// that this one never joined (its free method would undo the other's joining).
void DropCopiedProp(PropertyHolder* holder, EnumSym symbol);
void FreeProps(PropertyHolder* holder);
// Frees a value of the type that is held nowhere (null: nothing).
void FreePropValue(PropType type, intptr_t value);

void CopyProps(PropertyHolder* destination, const PropertyHolder* source);
void CopyPropsChecked(PropertyHolder* destination, const PropertyHolder* source);
void TransferProps(PropertyHolder* destination, PropertyHolder* source);

// Types and per-symbol methods.
void PutPropType(EnumSym symbol, PropType code);

// A table of property symbols with their types, registered as "<scope>:property(<name>)".
struct PropSymbolEntry {
    property* symbol;
    const char* name;
    PropType type;
};
void RegisterPropSymbols(const PropSymbolEntry* entries, size_t count, const char* scope);
PropType GetPropType(EnumSym symbol);
PropType FindPropType(EnumSym symbol);
void PutPropFreeMethod(EnumSym symbol, PropFreeFn method);
void PutPropSaveMethod(EnumSym symbol, PropSaveFn method);
void PutPropLoadMethod(EnumSym symbol, PropLoadFn method);
void PutPropCopyMethod(EnumSym symbol, PropCopyFn method);
void PutPropNewMethod(EnumSym symbol, PropNewFn method);
void CallPropFreeMethod(PropertyHolder* holder, EnumSym symbol, intptr_t value);
int32_t HasPropSaveMethod(EnumSym symbol);
int32_t CallPropSaveMethod(PropertyHolder* holder, EnumSym symbol, intptr_t value);
int32_t CallPropLoadMethod(PropertyHolder* holder, EnumSym symbol, intptr_t* cell);
int32_t CallPropCopyMethod(PropertyHolder* holder, EnumSym symbol, intptr_t* cell);
int32_t CallPropRemapMethod(PropertyHolder* holder, void* snapperMap, EnumSym symbol,
                            intptr_t value);
intptr_t CallPropNewMethod(EnumSym symbol);
void PutPropNoSave(EnumSym symbol);
int32_t IsPropNoSave(EnumSym symbol);
void FreePropTables();

// The layers that own custom colours, curves and graphs register how their values are freed and
// copied (the copy answers a new value owned by the destination holder).
typedef void (*PropKindFreeFn)(intptr_t value);
typedef intptr_t (*PropKindCopyFn)(PropertyHolder* destination, intptr_t value);
void PutPropKindMethods(PropType code, PropKindFreeFn free, PropKindCopyFn copy);

// 1 if classRecord is the holder's class or one of its ancestors.
int32_t IsInstanceOf(const PropertyHolder* classRecord, const PropertyHolder* holder);

// Name lists: the caller sizes the list.
struct NameList {
    int32_t count;
    char** names;  // owned
    intptr_t* data;
};
NameList* NewNameList(int32_t capacity);
void AppendNameList(NameList* list, const char* name, intptr_t data);
void SortNameList(NameList* list);
NameList* GetSortedNameList(const StrHash* table);
void DeleteNameList(NameList* list);
