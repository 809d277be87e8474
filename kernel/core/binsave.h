// The drawing writer: the objects section of a drawing file (work area, reference tables, one
// tagged record per object, the end marker and count) and the enum translation table.
//
// Every symbol stored in a drawing file is written as its 32-bit identity and entered in the
// saved-symbol set, from which the enum translation table is written so that a reader in another
// run can map identities back by name. Objects are written as small identities numbered per file
// (1, 2, ... in the order they are met), so that saving a drawing, reading it and saving it again
// gives the same bytes; an object that is no longer alive is written as 0.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/enum.h"
#include "kernel/basic/hash.h"
#include "kernel/common/prop.h"

struct Snapper;
struct Connect;

// Tags and markers of the objects section.
enum RecordTag : uint8_t {
    kTagBegin = 1,
    kTagEnd = 2,
    kTagObjectsBegin = 18,
    kTagObjectsEnd = 19,
    kTagClass = 20,
    kTagLayer = 21,
    kTagPos = 22,
    kTagRot = 23,
    kTagEdge = 24,
    kTagSnaps = 25,
    kTagAttaches = 27,
    kTagConnects = 28,
    kTagProps = 29,
    kTagEnumTable = 30,
    kTagWorkArea = 31,
    kTagPan = 33,
    kTagScale = 34,
    kTagObjHead = 35,
    kTagObjEnd = 36,
    kTagRefTabs = 37,
    kTagPkg = 38,
    kTagLayer2 = 39,
};
constexpr int32_t kObjectsBeginMagic = static_cast<int32_t>(0xc5f909dfu);
constexpr int32_t kObjectsEndMagic = 0x7e8c49b3;
constexpr int32_t kObjHeadMagic = 0x767931ea;
constexpr int32_t kObjEndMagic = static_cast<int32_t>(0xd9daaf10u);
constexpr int32_t kRefTabsBeginMagic = 0x343fd5b8;
constexpr int32_t kRefTabsEndMagic = 0x35710308;
constexpr int32_t kEnumTableMagic = 0x76741e70;

// Class slots the writer and reader call.
enum RecordSlot : int32_t {
    kObjSlotActivate = 19,
    kObjSlotLoaded = 35,
    kObjSlotLoadBeforeSnaps = 36,
    kObjSlotBreakRefObj = 70,
    kObjSlotMendRefObj = 71,
    kObjSlotVerifyLoad = 80,
    kObjSlotGroupDeleteOk = 87,
    kObjSlotReshape = 91,
    kObjSlotUpdateRefLayer2 = 95,
    kObjSlotPasted = 113,
    kObjSlotCopyable = 117,
};

// A symbol's identity in files: from its qualified name (never null, always at least
// kSymbolIdentityBase), so that it does not change with the symbol's address; another name
// that gives the same identity takes the next free one, in the order this run writes them.
constexpr int32_t kSymbolIdentityBase = 0x40000000;
int32_t SymbolNameIdentity(const char* name);
// The identity this run writes for the symbol (0 for null).
int32_t BinSymbolIdentity(EnumSym symbol);
void BinSaveSymbol(EnumSym symbol);
// byte 1, byte 30, the magic word, the count, then per symbol its identity and qualified name,
// byte 2.
void BinSaveEnumTable();
// The symbol of this run whose written identity is the given one; null when none was saved.
EnumSym FindSavedSymbol(int32_t identity);
void FreeSavedSymbols();

void BinSaveProps(PropertyHolder* holder);
void BinSaveObj(Snapper* obj, int32_t copy, const HashSet* group);
void BinSaveConnect(Snapper* obj, int32_t copy, const HashSet* group);
void BinSaveWorkArea();
// Only reference objects counted in the filter (a map object -> count) when one is given.
void BinSaveRefTabs(const IntHash* filter);
int32_t BinSaveAllObjs();
int32_t BinSaveGroupObjs(Snapper* root);
// Objects the group files written until the next call leave out with the carriers (null for
// none): pieces of a multi-selection that cannot come without what they hang on.
void SetGroupFileLeavesOut(const std::vector<Snapper*>* objs);
void BinSaveObjGroup(Snapper* obj, const HashSet* group, int32_t copy);
void BinSaveReference(Snapper* obj, const HashSet* group, int32_t copy);

// The identity an object is written as in the file being written (0 for none or a dead object).
int32_t BinObjIdentity(const Snapper* obj);
// Starts and ends the numbering of one file's objects.
void BeginObjIdentities();
void EndObjIdentities();

// Each group file written in this run is remembered (its serial goes into the file), so that a
// paste of it can find the objects it named that are still in the drawing: the object written
// under the identity, when it is alive and of the class given; null otherwise.
int32_t LastGroupSaveSerial();
// The identity the root of the last group file was written as.
int32_t LastGroupRootIdentity();
Snapper* FindGroupSaveObject(int32_t serial, int32_t identity, const void* klass);
// A number drawn once per run; a file written in this run carries it.
int32_t GetRunStamp();
void FreeGroupSaveRecords();

// Custom colour records belong to the drawing UI, which registers how one is made and read.
// Nothing registered: there are none, and a stored one is read and dropped.
struct CustColHooks {
    PropertyHolder* (*make)(const char* name, uint32_t colour);
    const char* (*name)(const PropertyHolder* record);
    uint32_t (*colour)(const PropertyHolder* record);
};
void SetCustColHooks(const CustColHooks& hooks);
const CustColHooks& CustColSlots();

// Calls a class slot of the object with the object (and the file version); the fallback when
// the class does not set the slot.
intptr_t CallObjSlot(Snapper* obj, int32_t slot, intptr_t fallback);
intptr_t CallObjVersionSlot(Snapper* obj, int32_t slot, int32_t version, intptr_t fallback);

// The first connection of the object (the list's sentinel is not one); null when none.
Connect* FirstConnect(const Snapper* obj);
