// Old package and class names.
#include "std/common/oldnames.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/core/binload.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/standon.h"
#include "kernel/pkg/pkg.h"

ZR_SOURCE_NAME("std/common/oldnames");

namespace {

// Index into the class's slot array, read in SetZFromSuperDrawSurface as a function from an object
// and a point to a height. It is applied only to classes that passed IsSuperDrawSurface.
constexpr int32_t kStandOn3DzSlot = 126;

// One move of a class to another package. The class name "*" stands for the package as a whole and
// is used only when the class has no row of its own.
struct OldName {
    const char* pkg;
    const char* className;
    const char* newPkg;
};

// clang-format off
const OldName kOldNames[] = {
    {"Draw", "*", "StdCommonDraw"}, {"ZRWall", "*", "StdCommonWall"},
    {"Standard", "*", "StdCommon"}, {"Industry", "*", "StdCommonIndustry"},
    {"Standard", "Bed", "StdCommonHome"}, {"Standard", "Curtain", "StdCommonHome"},
    {"Standard", "Sofa", "StdCommonHome"}, {"Standard", "Sofa2", "StdCommonHome"},
    {"Standard", "Binder", "StdCommonOffice"}, {"Standard", "Binder2", "StdCommonOffice"},
    {"Standard", "Chair", "StdCommonOffice"}, {"Standard", "CircleChair", "StdCommonOffice"},
    {"Standard", "CircleChairSmall", "StdCommonOffice"},
    {"Standard", "CircleChairTall", "StdCommonOffice"}, {"Standard", "Computer", "StdCommonOffice"},
    {"Standard", "Copier", "StdCommonOffice"}, {"Standard", "DeskPad", "StdCommonOffice"},
    {"Standard", "DossierGroup", "StdCommonOffice"},
    {"Standard", "DossierGroup2", "StdCommonOffice"}, {"Standard", "Fax", "StdCommonOffice"},
    {"Standard", "HPLaser3", "StdCommonOffice"}, {"Standard", "Keyboard", "StdCommonOffice"},
    {"Standard", "Screen", "StdCommonOffice"}, {"Standard", "Tivra1", "StdCommonOffice"},
    {"Standard", "Tivra2", "StdCommonOffice"}, {"Standard", "Tivra3", "StdCommonOffice"},
    {"Standard", "Tivra4", "StdCommonOffice"}, {"Standard", "Tivra5", "StdCommonOffice"},
    {"Standard", "TivraBookShelf", "StdCommonOffice"},
    {"Standard", "TelePhone", "StdCommonOffice"},
    {"Standard", "VisitChair1", "StdCommonOffice"}, {"Standard", "VisitChair2", "StdCommonOffice"},
    {"Standard", "VisitChair3", "StdCommonOffice"}, {"Standard", "VisitChair4", "StdCommonOffice"},
    {"Standard", "VisitChair5", "StdCommonOffice"}, {"Standard", "VisitChair6", "StdCommonOffice"},
    {"Standard", "VisitChair7", "StdCommonOffice"}, {"Standard", "WorkChair1", "StdCommonOffice"},
    {"Standard", "WorkChair2", "StdCommonOffice"}, {"Standard", "WorkChair3", "StdCommonOffice"},
    {"Standard", "WorkChair4", "StdCommonOffice"}, {"Standard", "WorkChair5", "StdCommonOffice"},
    {"Standard", "WorkChair6", "StdCommonOffice"}, {"Standard", "WorkChair7", "StdCommonOffice"},
    {"Standard", "WritingPad", "StdCommonOffice"},
    {"Standard", "ChromeArt", "StdCommonArt"},
    {"Standard", "CoffeeMachine", "StdCommonKitchen"},
    {"Standard", "DrinkGlass", "StdCommonKitchen"}, {"Standard", "FruitBowl", "StdCommonKitchen"},
    {"Standard", "FloorLamp", "StdCommonLight"}, {"Standard", "Lamp", "StdCommonLight"},
    {"Standard", "Lamp2", "StdCommonLight"},
    {"Standard", "Flower", "StdCommonFlower"}, {"Standard", "Flower2", "StdCommonFlower"},
    {"Standard", "Flower3", "StdCommonFlower"}, {"Standard", "Pot", "StdCommonFlower"},
    {"Standard", "Vase", "StdCommonFlower"},
    {"Standard", "QuenbyText", "StdCommon"}, {"Standard", "QuenbyTextSnapClass", "StdCommon"},
    {"Standard", "CameraClass", "StdCommon"}, {"Standard", "CameraPasteClass", "StdCommon"},
    {"Standard", "CameraSnapClass", "StdCommon"}, {"Standard", "Olympus_OM1", "StdCommon"},
    {"Standard", "Picture", "StdCommon"}, {"Standard", "Mirror", "StdCommon"},
    {"Standard", "PrintOutFrame", "StdCommon"}, {"Standard", "Room", "StdCommon"},
    {"Standard", "RoomClear", "StdCommon"}, {"Standard", "RoomDistr", "StdCommon"},
    {"Standard", "Spotlight", "StdCommon"}, {"Standard", "SpotlightClass", "StdCommon"},
    {"Standard", "SpotlightSnapClass", "StdCommon"}, {"Standard", "Sun", "StdCommon"},
    {"Standard", "SunSnapClass", "StdCommon"}, {"Standard", "Text", "StdCommon"},
};
// clang-format on
static_assert(sizeof kOldNames / sizeof kOldNames[0] == 75);

// The hook compares this name exactly, while the enum translator looks for it anywhere in the
// stored text.
constexpr const char* kOldChairPkg = "StdCommonGenericOfficeChairScreen";

// Built by the first Lookup and dropped by FreeOldNameTable; a later Lookup builds it again. The
// values point at string literals, so package names handed out stay valid after the table is gone.
std::unique_ptr<std::unordered_map<std::string, const char*>> gTable;

// Joins both names with a slash, such as "Standard/Bed"; a null name counts as empty. Filling and
// searching the table must both use it, or entries would not be found.
std::string Key(const char* pkg, const char* className)
{
    char key[260];
    mSafeSPrintf(key, "%s/%s", pkg ? pkg : "", className ? className : "");
    return key;
}

const char* Lookup(const char* pkg, const char* className)
{
    if (!gTable) {
        gTable = std::make_unique<std::unordered_map<std::string, const char*>>();
        // Should a package and class be listed twice, the later row wins.
        for (const OldName& entry : kOldNames)
            (*gTable)[Key(entry.pkg, entry.className)] = entry.newPkg;
    }
    auto it = gTable->find(Key(pkg, className));
    return it == gTable->end() ? nullptr : it->second;
}

// The buffer must hold 256 bytes; longer names are cut. An untranslated name comes back as the
// buffer itself, and snprintf must not copy a string onto itself, hence the pointer test.
void CopyName(char* buffer, const char* name)
{
    if (buffer != name) std::snprintf(buffer, 256, "%s", name);
}

}  // namespace

// "Standard" with "Bed" gives "StdCommonHome" from its own row; "Standard" with a class not listed
// falls to the "*" row and gives "StdCommon". A package without rows comes back as the same
// pointer, which CopyName relies on.
const char* TranslateOldClassPkg(const char* oldPkg, const char* className)
{
    if (BinLoadVersion() >= 230) return oldPkg;
    if (const char* found = Lookup(oldPkg, className)) return found;
    if (const char* found = Lookup(oldPkg, "*")) return found;
    return oldPkg;
}

// Looks at the "*" rows only, so classes that moved on their own play no part: "Standard" gives
// "StdCommon", never "StdCommonHome". Null tells the caller that there is nothing to translate.
const char* TranslateOldPkgName(const char* oldPkg)
{
    if (BinLoadVersion() >= 230) return nullptr;
    return Lookup(oldPkg, "*");
}

void FreeOldNameTable() { gTable.reset(); }

void OldClassPkgHook(char* className, char* pkgName)
{
    CopyName(pkgName, TranslateOldClassPkg(pkgName, className));
}

void OfficeChairPkgHook(char*, char* pkgName)
{
    // Version 501 itself is still translated. The class name is not looked at: everything in the
    // old package moves.
    if (BinLoadVersion() <= 501 && std::strcmp(pkgName, kOldChairPkg) == 0)
        CopyName(pkgName, "StdCommonOffice");
}

// Swaps the package in front of the first colon and keeps the rest, so
// "StdCommonGenericOfficeChairScreen:x" is looked up as "StdCommonOffice:x". It returns 0 for null
// text, text without a colon, another package or a symbol that is not found.
intptr_t OfficeChairEnumTranslator(intptr_t, intptr_t name)
{
    const char* text = reinterpret_cast<const char*>(name);
    const char* colon = text ? std::strchr(text, ':') : nullptr;
    if (!colon || !std::strstr(text, kOldChairPkg)) return 0;
    char moved[200];
    std::snprintf(moved, sizeof moved, "StdCommonOffice%s", colon);
    EnumSym found = nullptr;
    return FindEnumSymbol(moved, &found) ? reinterpret_cast<intptr_t>(found) : 0;
}

EnumSym OldSymbolNameHook(const char* pkgName, const char* name)
{
    // The enum translators go first, as they may know a particular symbol; only if they give 0 is
    // the move of the whole package tried.
    if (intptr_t found = TranslateEnum(pkgName, 0, reinterpret_cast<intptr_t>(name)))
        return reinterpret_cast<EnumSym>(found);
    const char* newPkg = TranslateOldPkgName(pkgName);
    const char* colon = std::strchr(name, ':');
    if (!newPkg || !colon) return nullptr;
    // The new package is initialised before the search, because the symbol is looked up under that
    // package's name.
    InitPkg(newPkg);
    std::string moved = std::string(newPkg) + colon;
    EnumSym found = nullptr;
    return FindEnumSymbol(moved.c_str(), &found) ? found : nullptr;
}

// OldClassPkgHook and OfficeChairPkgHook rewrite the package name of a class, the enum name hook
// and the translator handle stored symbols, and the end hook frees the table they share.
void InstallOldNameTranslation()
{
    PutLoadClassHook(&OldClassPkgHook);
    PutLoadClassHook(&OfficeChairPkgHook);
    PutLoadEnumNameHook(&OldSymbolNameHook);
    PutLoadEndHook(&FreeOldNameTable);
    PutEnumTranslator(kOldChairPkg, &OfficeChairEnumTranslator);
}

// Compares names instead of a class pointer, so the superdraw package need not be initialised for
// the test. Null objects and objects without a class give 0.
int32_t IsSuperDrawSurface(const Snapper* obj)
{
    if (!obj || !obj->klass) return 0;
    const char* name = static_cast<const ClassRecordHead*>(obj->klass)->name;
    const char* pkg = GetObjPkgName(obj);
    return name && pkg && std::strcmp(name, "Surface") == 0 &&
                   std::strcmp(pkg, "StdCommonSuperDraw") == 0
               ? 1
               : 0;
}

void SetZFromSuperDrawSurface(Snapper* obj, PointValue p)
{
    HashSet* under = NewHash(8);
    ObjsUnder(obj, p, under);
    // Surfaces do not overlap on a plan; should they, any one of them answers.
    Snapper* surface = nullptr;
    // The mask is the highest bucket index, so it is included in the loop. Both loops stop at the
    // first surface found.
    for (int b = 0; b <= under->mask && !surface; b++)
        for (auto* e = static_cast<HashLink*>(under->buckets[b]); e && !surface; e = e->next)
            if (IsSuperDrawSurface(reinterpret_cast<Snapper*>(e->key)))
                surface = reinterpret_cast<Snapper*>(e->key);
    // Only the set goes; the surface found is an object of the drawing and is still used below.
    DeleteHash(under);
    double z = 0;
    if (surface) {
        auto standOn = reinterpret_cast<double (*)(Snapper*, PointValue)>(
            ClassSlots(ObjClass(surface))[kStandOn3DzSlot]);
        // The surface expects the point in its own coordinates, so the drawing point is
        // transformed back first. If the slot is empty, z stays 0.
        if (standOn) z = standOn(surface, InverseTransformObjPos(surface, p));
    }
    // Written even when no surface was found, so an object moved off a surface comes back to 0
    // instead of keeping its old height.
    PutRealProp(obj, &zp::z, z);
}
