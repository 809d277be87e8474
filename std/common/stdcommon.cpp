// Creation of the standard package, its symbols and its data slots.
#include "std/common/stdcommon.h"

#include <iterator>

#include "kernel/basic/devmode.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/pkg/basicpkg.h"

ZR_SOURCE_NAME("std/common/stdcommon");

#define STD_COMMON_DEFINE(name, ...) property name;
namespace StdCommonProp {
STD_COMMON_PROPERTIES(STD_COMMON_DEFINE)
}
#undef STD_COMMON_DEFINE
#define STD_COMMON_DEFINE(name) zname name;
namespace StdCommonZname {
STD_COMMON_ZNAMES(STD_COMMON_DEFINE)
}
#undef STD_COMMON_DEFINE
#define STD_COMMON_DEFINE(name) zgroup name;
namespace StdCommonZgroup {
STD_COMMON_ZGROUPS(STD_COMMON_DEFINE)
}
#undef STD_COMMON_DEFINE
#define STD_COMMON_DEFINE(name) snaptype name;
namespace StdCommonSnap {
STD_COMMON_SNAPTYPES(STD_COMMON_DEFINE)
}
#undef STD_COMMON_DEFINE
#define STD_COMMON_DEFINE(name) gid name;
namespace StdCommonGid {
STD_COMMON_GIDS(STD_COMMON_DEFINE)
}
#undef STD_COMMON_DEFINE

namespace {

bool resourcesLoaded = false;

struct NamedSymbol {
    EnumSym symbol;
    const char* name;
};

#define STD_COMMON_ENTRY(name, type) {&StdCommonProp::name, #name, type},
const PropSymbolEntry kProperties[] = {STD_COMMON_PROPERTIES(STD_COMMON_ENTRY)};
#undef STD_COMMON_ENTRY
#define STD_COMMON_ENTRY(name) {&StdCommonZname::name, "StdCommon:zname(" #name ")"},
const NamedSymbol kZnames[] = {STD_COMMON_ZNAMES(STD_COMMON_ENTRY)};
#undef STD_COMMON_ENTRY
#define STD_COMMON_ENTRY(name) {&StdCommonZgroup::name, "StdCommon:zgroup(" #name ")"},
const NamedSymbol kZgroups[] = {STD_COMMON_ZGROUPS(STD_COMMON_ENTRY)};
#undef STD_COMMON_ENTRY
#define STD_COMMON_ENTRY(name) {&StdCommonSnap::name, "StdCommon:snaptype(" #name ")"},
const NamedSymbol kSnapTypes[] = {STD_COMMON_SNAPTYPES(STD_COMMON_ENTRY)};
#undef STD_COMMON_ENTRY
#define STD_COMMON_ENTRY(name) {&StdCommonGid::name, "StdCommon:gid(" #name ")"},
const NamedSymbol kGids[] = {STD_COMMON_GIDS(STD_COMMON_ENTRY)};
#undef STD_COMMON_ENTRY
#define STD_COMMON_ENTRY(name) &StdCommonProp::name,
const EnumSym kNotSaved[] = {STD_COMMON_NOSAVE(STD_COMMON_ENTRY)};
#undef STD_COMMON_ENTRY

static_assert(std::size(kProperties) == 203 && std::size(kZnames) == 40 &&
              std::size(kZgroups) == 12 && std::size(kSnapTypes) == 71 && std::size(kGids) == 10 &&
              std::size(kNotSaved) == 11);

// The save, load, copy and free methods of the structure kinds and the constructors of the
// object kinds belong to the modules of those values; they register them when they exist.
void RegisterStdCommonSymbols()
{
    // The names outlive a freed package registry; register them only where the registry lacks them.
    if (FindEnumName(&StdCommonProp::ArcSet)) return;
    RegisterPropSymbols(kProperties, std::size(kProperties), "StdCommon");
    for (const NamedSymbol& entry : kZnames) Enum(entry.symbol, entry.name);
    for (const NamedSymbol& entry : kZgroups) Enum(entry.symbol, entry.name);
    for (const NamedSymbol& entry : kSnapTypes) Enum(entry.symbol, entry.name);
    for (const NamedSymbol& entry : kGids) Enum(entry.symbol, entry.name);
    for (EnumSym symbol : kNotSaved) PutPropNoSave(symbol);
}

void SeedRoomLevelPrefs()
{
    static const char* const kLevels[][2] = {
        {"RoomLev1", "Section"}, {"RoomLev2", "Department"}, {"RoomLev3", "Room"}};
    for (const auto& level : kLevels)
        if (!HasPref("StdCommon", level[0])) PutPrefSTR("StdCommon", level[0], level[1]);
}

PkgSlot BasicSlot(int32_t slot)
{
    PkgClass* basic = GetBasicPkgClass();
    return basic ? PkgSlots(basic)[slot] : nullptr;
}

char* StdResFolder(PkgObject*, char* buffer)
{
    mSafeSPrintfN(buffer, 260, "%s/std/res/common", GetHomeDir());
    return buffer;
}

intptr_t StdLoadResources(PkgObject* pkg)
{
    if (resourcesLoaded) return 0;
    resourcesLoaded = true;
    if (auto fn = reinterpret_cast<PkgHookFn>(BasicSlot(kSlotPrepareRes))) fn(pkg);
    PutRSPkg("StdCommon", "ZR");
    constexpr int32_t kAccess = static_cast<int32_t>(0x80000000u);
    LoadPkgRes("StdCommon", kAccess);
    for (const char* file : {"surfaces.res", "zrdb.res", "popup.res"})
        LoadPkgResFile("StdCommon", file, nullptr, kAccess);
    return 0;
}

// Installations of the Vanmor group price single objects through their own product package.
intptr_t StdPriceItems(PkgObject*, void* object, HashTable** items, double* price)
{
    if (IsConfigGroup("Vanmor") || IsConfigGroup("VanmorDev"))
        return PricePkgItems("VanmorMain", object, items, price);
    return 0;
}

}  // namespace

void InitStdCommon()
{
    if (!HasPkg("BasicPkgClass")) InitBasicPkgClass();
    if (HasPkg("StdCommon")) return;
    PkgClass* stdCommonClass = NewPkgClass("StdCommon", GetPkgClass("BasicPkgClass"));
    SetPkgSlot(stdCommonClass, kSlotResDir, &StdResFolder);
    SetPkgSlot(stdCommonClass, kSlotPrepareRes, &StdLoadResources);
    SetPkgSlot(stdCommonClass, kSlotPriceItems, &StdPriceItems);
    PkgObject* pkg = NewPkg(stdCommonClass);
    PutPkg("StdCommon", pkg);
    // A package made anew after the kernel's release loads its texts anew.
    resourcesLoaded = false;
    PutProp(pkg, &cCurPkgSym::hasToolBox, 1);
    PutProp(pkg, &cCurPkgSym::hasPrint, 1);
    RegisterStdCommonSymbols();
    PutStrProp(pkg, &StdCommonProp::printArea, "");
    SeedRoomLevelPrefs();
}
