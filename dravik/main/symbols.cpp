// The product's symbols, their registration and the methods of the picture record.
#include "dravik/main/symbols.h"

#include <cstring>
#include <iterator>
#include <string>

#include "dravik/main/colour.h"
#include "dravik/main/extra.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/common/pref.h"
#include "kernel/core/binload.h"
#include "kernel/pkg/pkg.h"

ZR_SOURCE_NAME("dravik/main/symbols");

#define DRAVIK_DEFINE_PROP(name, ...) property name;
#define DRAVIK_DEFINE_GID(name) gid name;
#define DRAVIK_DEFINE_ZNAME(name) zname name;
#define DRAVIK_DEFINE_ZGROUP(name) zgroup name;
#define DRAVIK_DEFINE_SNAPTYPE(name) snaptype name;
namespace DravikProp {
DRAVIK_PROPS_PRINT(DRAVIK_DEFINE_PROP)
DRAVIK_PROPS_PARTS(DRAVIK_DEFINE_PROP)
DRAVIK_PROPS_GABLES(DRAVIK_DEFINE_PROP)
}  // namespace DravikProp
namespace DravikGid {
DRAVIK_GIDS(DRAVIK_DEFINE_GID)
}
namespace DravikZname {
DRAVIK_ZNAMES(DRAVIK_DEFINE_ZNAME)
DRAVIK_ZNAMES_LINE(DRAVIK_DEFINE_ZNAME)
}  // namespace DravikZname
namespace DravikZgroup {
DRAVIK_ZGROUPS(DRAVIK_DEFINE_ZGROUP)
DRAVIK_ZGROUPS_SIDE(DRAVIK_DEFINE_ZGROUP)
}  // namespace DravikZgroup
namespace DravikSnap {
DRAVIK_SNAPTYPES(DRAVIK_DEFINE_SNAPTYPE)
DRAVIK_SNAPTYPES_SHELF(DRAVIK_DEFINE_SNAPTYPE)
}  // namespace DravikSnap
#undef DRAVIK_DEFINE_PROP
#undef DRAVIK_DEFINE_GID
#undef DRAVIK_DEFINE_ZNAME
#undef DRAVIK_DEFINE_ZGROUP
#undef DRAVIK_DEFINE_SNAPTYPE

namespace {

struct NamedSymbol {
    EnumSym symbol;
    const char* name;
};

#define DRAVIK_PROP_ENTRY(name, type) {&DravikProp::name, #name, type},
const PropSymbolEntry kPrintProps[] = {DRAVIK_PROPS_PRINT(DRAVIK_PROP_ENTRY)};
const PropSymbolEntry kPartProps[] = {DRAVIK_PROPS_PARTS(DRAVIK_PROP_ENTRY)};
const PropSymbolEntry kGableProps[] = {DRAVIK_PROPS_GABLES(DRAVIK_PROP_ENTRY)};
#undef DRAVIK_PROP_ENTRY
#define DRAVIK_ENTRY(space, kind, name) {&space::name, "DravikMain:" kind "(" #name ")"},
#define DRAVIK_GID_ENTRY(name) DRAVIK_ENTRY(DravikGid, "gid", name)
#define DRAVIK_ZNAME_ENTRY(name) DRAVIK_ENTRY(DravikZname, "zname", name)
#define DRAVIK_ZGROUP_ENTRY(name) DRAVIK_ENTRY(DravikZgroup, "zgroup", name)
#define DRAVIK_SNAPTYPE_ENTRY(name) DRAVIK_ENTRY(DravikSnap, "snaptype", name)
const NamedSymbol kGids[] = {DRAVIK_GIDS(DRAVIK_GID_ENTRY)};
const NamedSymbol kZnames[] = {DRAVIK_ZNAMES(DRAVIK_ZNAME_ENTRY)};
const NamedSymbol kZgroups[] = {DRAVIK_ZGROUPS(DRAVIK_ZGROUP_ENTRY)};
const NamedSymbol kSnapTypes[] = {DRAVIK_SNAPTYPES(DRAVIK_SNAPTYPE_ENTRY)};
const NamedSymbol kShelfSnapTypes[] = {DRAVIK_SNAPTYPES_SHELF(DRAVIK_SNAPTYPE_ENTRY)};
const NamedSymbol kLineZnames[] = {DRAVIK_ZNAMES_LINE(DRAVIK_ZNAME_ENTRY)};
const NamedSymbol kSideZgroups[] = {DRAVIK_ZGROUPS_SIDE(DRAVIK_ZGROUP_ENTRY)};
#undef DRAVIK_ENTRY
#undef DRAVIK_GID_ENTRY
#undef DRAVIK_ZNAME_ENTRY
#undef DRAVIK_ZGROUP_ENTRY
#undef DRAVIK_SNAPTYPE_ENTRY
#define DRAVIK_NOSAVE_ENTRY(name) &DravikProp::name,
const EnumSym kNotSaved[] = {DRAVIK_NOSAVE(DRAVIK_NOSAVE_ENTRY)};
#undef DRAVIK_NOSAVE_ENTRY

constexpr size_t kProps = std::size(kPrintProps) + std::size(kPartProps) + std::size(kGableProps);
constexpr size_t kZnameCount = std::size(kZnames) + std::size(kLineZnames);
constexpr size_t kZgroupCount = std::size(kZgroups) + std::size(kSideZgroups);
constexpr size_t kSnapTypeCount = std::size(kSnapTypes) + std::size(kShelfSnapTypes);
static_assert(kProps == 102 && std::size(kGids) == 16 && kZnameCount == 61 && kZgroupCount == 32 &&
              kSnapTypeCount == 81 && std::size(kNotSaved) == 7);

constexpr int32_t kBitmapZoomVersion = 482;
constexpr double kDefaultZoom = 100;
constexpr int32_t kBitmapFileSize = 400;

void EnumAll(const NamedSymbol* entries, size_t count)
{
    for (size_t i = 0; i < count; ++i) Enum(entries[i].symbol, entries[i].name);
}

void BitmapSave(PropertyHolder*, intptr_t value)
{
    const auto* bitmap = reinterpret_cast<const DravikBitmap*>(value);
    BinPutStr(bitmap && bitmap->file ? bitmap->file : "");
    BinPutReal(bitmap ? bitmap->scale : 0);
    BinPutReal(bitmap ? bitmap->dpi : 0);
    BinPutReal(bitmap ? bitmap->zoom : kDefaultZoom);
}

void BitmapFree(PropertyHolder*, intptr_t value)
{
    DravikDeleteBitmap(reinterpret_cast<DravikBitmap*>(value));
}

// A file name of any length is read whole; what does not read leaves no record.
void BitmapLoad(PropertyHolder*, intptr_t* cell)
{
    *cell = 0;
    int size = kBitmapFileSize;
    char* file = new char[size];
    if (!BinGetStr(&file, &size) || BinLastError()) {
        delete[] file;
        return;
    }
    const double scale = BinGetReal();
    const double dpi = BinGetReal();
    const double zoom = BinLoadVersion() >= kBitmapZoomVersion ? BinGetReal() : kDefaultZoom;
    if (!BinLastError())
        *cell = reinterpret_cast<intptr_t>(DravikNewBitmap(file, scale, dpi, zoom));
    delete[] file;
}

void BitmapCopy(PropertyHolder*, intptr_t* cell)
{
    const auto* bitmap = reinterpret_cast<const DravikBitmap*>(*cell);
    *cell = bitmap ? reinterpret_cast<intptr_t>(
                         DravikNewBitmap(bitmap->file, bitmap->scale, bitmap->dpi, bitmap->zoom))
                   : 0;
}

}  // namespace

void DravikRegisterSymbols()
{
    // The names outlive a freed package registry; register them only where the registry lacks them.
    if (FindEnumName(&DravikProp::drwCopies)) return;
    RegisterPropSymbols(kPrintProps, std::size(kPrintProps), "DravikMain");
    EnumAll(kGids, std::size(kGids));
    EnumAll(kZnames, std::size(kZnames));
    EnumAll(kZgroups, std::size(kZgroups));
    EnumAll(kSnapTypes, std::size(kSnapTypes));
    RegisterPropSymbols(kPartProps, std::size(kPartProps), "DravikMain");
    EnumAll(kShelfSnapTypes, std::size(kShelfSnapTypes));
    EnumAll(kLineZnames, std::size(kLineZnames));
    EnumAll(kSideZgroups, std::size(kSideZgroups));
    RegisterPropSymbols(kGableProps, std::size(kGableProps), "DravikMain");
    for (EnumSym symbol : kNotSaved) PutPropNoSave(symbol);
    for (EnumSym colour :
         {&DravikProp::FrameColor, &DravikProp::ShelfColor, &DravikProp::DravikColor,
          &DravikProp::CChoiceColor, &DravikProp::WoodColor})
        DravikRegisterColorProp(colour);
    PutPropSaveMethod(&DravikProp::DrvBitmap, &BitmapSave);
    PutPropFreeMethod(&DravikProp::DrvBitmap, &BitmapFree);
    PutPropLoadMethod(&DravikProp::DrvBitmap, &BitmapLoad);
    PutPropCopyMethod(&DravikProp::DrvBitmap, &BitmapCopy);
    DravikRegisterExtraTableMethods();
}

int32_t DravikCountSymbols()
{
    int32_t count = 0;
    auto countProps = [&](const PropSymbolEntry* entries, size_t n) {
        for (size_t i = 0; i < n; ++i) count += FindEnumName(entries[i].symbol) ? 1 : 0;
    };
    auto countNamed = [&](const NamedSymbol* entries, size_t n) {
        for (size_t i = 0; i < n; ++i) count += FindEnumName(entries[i].symbol) ? 1 : 0;
    };
    countProps(kPrintProps, std::size(kPrintProps));
    countProps(kPartProps, std::size(kPartProps));
    countProps(kGableProps, std::size(kGableProps));
    for (const auto& [entries, n] :
         {std::pair {kGids, std::size(kGids)}, std::pair {kZnames, std::size(kZnames)},
          std::pair {kZgroups, std::size(kZgroups)}, std::pair {kSnapTypes, std::size(kSnapTypes)},
          std::pair {kShelfSnapTypes, std::size(kShelfSnapTypes)},
          std::pair {kLineZnames, std::size(kLineZnames)},
          std::pair {kSideZgroups, std::size(kSideZgroups)}})
        countNamed(entries, n);
    return count;
}

void DravikInitPrintDefaults(PropertyHolder* pkgClass)
{
    if (!pkgClass) return;
    PutProp(pkgClass, &DravikProp::drwCopies, 1);
    PutProp(pkgClass, &DravikProp::listCopies, 1);
    PutProp(pkgClass, &cCurPkgSym::frame, 0);
    PutProp(pkgClass, &DravikProp::sortMode, 1);
    PutProp(pkgClass, &DravikProp::calcRange, 1);
    PutStrProp(pkgClass, &DravikProp::otherLogo, GetPrefSTR("DravikMain", "DIBpath"));
    PutProp(pkgClass, &DravikProp::textHeight, 12);
    PutProp(pkgClass, &DravikProp::listTextHeight, 14);
}

DravikBitmap* DravikNewBitmap(const char* file, double scale, double dpi, double zoom)
{
    const char* text = file ? file : "";
    const size_t length = std::strlen(text);
    auto* bitmap = new DravikBitmap {new char[length + 1], scale, dpi, zoom};
    std::memcpy(bitmap->file, text, length + 1);
    return bitmap;
}

void DravikDeleteBitmap(DravikBitmap* bitmap)
{
    if (!bitmap) return;
    delete[] bitmap->file;
    delete bitmap;
}
