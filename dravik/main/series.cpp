// The series and object helpers of the product.
#include "dravik/main/series.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dravik/main/pricelist.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/price.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/pkg/pkg.h"

namespace {

// Answers questions about series and objects, and keeps the calculation settings of the program as
// properties of its main package. Series are found by walking the package classes from a package
// to its ancestors. The option setters store the choice, show it in the open dialogs, invalidate
// the price and run the update step. The price list and its currency symbol are fetched on first
// use and kept on the package; selecting a list empties the symbol, so that the next request finds
// the right one.
constexpr const char kMain[] = "DravikMain";
// Sizes are doubles, so two that differ by less than this count as the same.
constexpr double kSizeEpsilon = 1e-10;

struct SeriesRow {
    const char* pkg;
    const char* name;
};
// The order matters: the first row whose package appears anywhere in an object's chain gives the
// name.
const SeriesRow kSeries[] = {{"DravikQ5", "Q5"},         {"DravikPavonex", "Pavonex"},
                             {"DravikTiskel", "Tiskel"}, {"DravikGrelde", "Grelde"},
                             {"DravikLindra", "Lindra"}, {"DravikVNBasic", "VNBasic"}};

// Indexed by wheel kind, 0 to 6; DravikWheelName checks against that range, so a name added here
// needs the limit there raised too.
const char* const kWheelNames[] = {"",       "Foot",  "WheelA", "WheelB", "WheelCBrakes",
                                   "WheelC", "WheelD"};

// The package and its ancestors by the package classes, nearest first.
std::vector<std::string> PkgChain(const char* pkgName)
{
    std::vector<std::string> chain;
    for (const PropertyHolder* c = pkgName ? GetPkgClass(pkgName) : nullptr; c;
         c = static_cast<const ClassRecordHead*>(c)->parent)
        if (const char* name = static_cast<const ClassRecordHead*>(c)->name)
            chain.emplace_back(name);
    // A package without a class still counts as its own only ancestor; a null name gives an empty
    // chain.
    if (chain.empty() && pkgName) chain.emplace_back(pkgName);
    return chain;
}

PkgObject* MainPkg() { return GetPkg(kMain); }

// Never null: a missing holder or an unset property reads as an empty text, so callers may look at
// the first character directly.
const char* Str(PropertyHolder* holder, EnumSym symbol)
{
    const auto* text =
        holder ? reinterpret_cast<const char*>(GetPropOrNil(holder, symbol)) : nullptr;
    return text ? text : "";
}

// The option's check box in the calculation and the print dialog, where they are shown.
void ShowChoice(const char* box, const char* name)
{
    // Both dialogs can offer the same option, so a choice is carried to whichever of them is
    // visible; one that is hidden or not built is passed over.
    for (const char* popup : {"Calc", "PrintOut"}) {
        ZrWidget window = ZrGetWidgetExact(kMain, popup, "Window");
        ZrWidget group = ZrGetWidgetExact(kMain, popup, box);
        if (!window || !group || !ZrIsPopupVisible(window)) continue;
        if (!ZrIsCheckBoxWidgetSelected2(group, name)) ZrSelectCheckBoxWidget2(group, name, 0);
    }
}

// The first entry of the sequence when none lies at the value; null when it holds one there, or
// when the sequence is empty.
const double* FitOf(const fseq* offered, double value)
{
    if (!offered || CountSeq(offered) == 0) return nullptr;
    // With 40, 60 and 80 offered, 60 gives null and 70 gives the 40: the first entry, not the
    // nearest. The indices run from the sequence's own `first`, which need not be 0.
    for (int i = offered->first; i <= offered->last; ++i)
        if (std::fabs(offered->cells[i] - value) < kSizeEpsilon) return nullptr;
    return &offered->cells[offered->first];
}

}  // namespace

const char* DravikGetSeriesName(const Snapper* obj)
{
    // An object that is null or has no class leads to an empty chain and so to "Other".
    const char* pkg = obj && obj->klass ? GetObjPkgName(obj) : nullptr;
    const std::vector<std::string> chain = PkgChain(pkg);
    for (const SeriesRow& row : kSeries)
        if (std::find(chain.begin(), chain.end(), row.pkg) != chain.end()) return row.name;
    return "Other";
}

int32_t DravikIsPkgOrDescendant(const char* pkgName, const char* ancestor)
{
    if (!pkgName || !ancestor) return 0;
    // A package counts as its own descendant. The names are compared before the class is looked
    // up, so this holds for a package without a class too.
    if (std::strcmp(pkgName, ancestor) == 0) return 1;
    for (const PropertyHolder* c = GetPkgClass(pkgName); c;
         c = static_cast<const ClassRecordHead*>(c)->parent) {
        const char* name = static_cast<const ClassRecordHead*>(c)->name;
        if (name && std::strcmp(name, ancestor) == 0) return 1;
    }
    return 0;
}

const char* DravikMainPkgOf(const char* pkgName)
{
    return DravikIsPkgOrDescendant(pkgName, kMain) ? kMain : nullptr;
}

Snapper* DravikGetRef0(const Snapper* obj)
{
    // An object no longer fully alive is turned away before its property is read.
    if (!obj || !obj->klass || !IsFullyAlive(obj)) return nullptr;
    return static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::ref0));
}

int32_t DravikIsNotBasicClass(const Snapper* obj)
{
    const ClassRecord* basic = GetClass(kMain, "BasicClass");
    // 0 is also the answer for a null object or one without a class, so it does not prove that the
    // object is of the basic class.
    return obj && obj->klass && static_cast<const PropertyHolder*>(obj->klass) != basic ? 1 : 0;
}

void DravikFitWidth(Snapper* obj)
{
    if (!obj) return;
    const auto* widths = reinterpret_cast<const fseq*>(GetPropOrNil(obj, &DravikProp::Widths));
    // An offered width is left alone, as is the object when no widths are offered at all.
    if (const double* first = FitOf(widths, GetRealPropOrZero(obj, &zcs::width)))
        PutRealProp(obj, &zcs::width, *first);
}

void DravikFitHeight(Snapper* obj)
{
    if (!obj) return;
    const auto* heights = reinterpret_cast<const fseq*>(GetPropOrNil(obj, &DravikProp::Heights));
    if (const double* first = FitOf(heights, GetRealPropOrZero(obj, &zcs::height))) {
        // Copied out of the sequence before the first write, so that both sides get the same
        // height whatever that write does to the sequence. The overall height is what is compared,
        // but the left and right heights are what is set.
        const double height = *first;
        PutRealProp(obj, &DravikProp::LeftHeight, height);
        PutRealProp(obj, &DravikProp::RightHeight, height);
    }
}

const char* DravikWheelName(int32_t kind)
{
    return kind >= 0 && kind <= 6 ? kWheelNames[kind] : nullptr;
}

double DravikGetWheelZDiff(int32_t kind)
{
    const char* name = DravikWheelName(kind);
    HashSet* keys = name ? GetTupleKeys("DravikQ5", "WheelLookupTable") : nullptr;
    if (!keys) return 0;
    // Walked in key order without stopping at a match, so when several rows carry the same code
    // the last key wins, whatever the order of the hash set. No match gives 0.
    NameList* sorted = GetSortedKeys(keys);
    double zdiff = 0;
    for (int32_t i = 0; sorted && i < sorted->count; ++i) {
        const char* key = sorted->names[i];
        const char* code = GetTupleSTR("DravikQ5", "WheelLookupTable", key, "code");
        if (code && std::strcmp(code, name) == 0)
            zdiff = GetTupleFLOAT("DravikQ5", "WheelLookupTable", key, "zdiff");
    }
    DeleteNameList(sorted);
    DeleteHashSetItems(keys);
    return zdiff;
}

int32_t DravikSetSortMode(const char* name)
{
    PkgObject* pkg = MainPkg();
    // 2 sorts by rooms and 1 by articles; any other name leaves the mode as it is, though the
    // price is still brought up to date.
    if (pkg && name && std::strcmp(name, "Rooms") == 0) PutProp(pkg, &DravikProp::sortMode, 2);
    if (pkg && name && std::strcmp(name, "Articles") == 0) PutProp(pkg, &DravikProp::sortMode, 1);
    if (name) ShowChoice("SortCheckBox", name);
    InvalidatePrice();
    return FlushUpdates();
}

int32_t DravikSetCalcRange(const char* name)
{
    // Only "All" gives 1. Everything else, null included, gives 2, the range for which
    // DravikSelectionChanged invalidates the price.
    if (PkgObject* pkg = MainPkg())
        PutProp(pkg, &DravikProp::calcRange, name && std::strcmp(name, "All") == 0 ? 1 : 2);
    if (name) ShowChoice("CalcRangeCheckBox", name);
    InvalidatePrice();
    return FlushUpdates();
}

int32_t DravikSelectionChanged()
{
    PkgObject* pkg = MainPkg();
    const auto range = static_cast<int32_t>(pkg ? GetPropOrNil(pkg, &DravikProp::calcRange) : 0);
    // The update step that ends the command brings the price up to date: a selection is made
    // inside the objects' own callbacks, where the step must not run.
    if (range == 2) InvalidatePrice();
    return range;
}

double DravikGetTextHeight()
{
    PkgObject* pkg = MainPkg();
    // Stored as a whole number of hundredths: 250 is a height of 2.5. Without the package the
    // height is 0.
    return static_cast<double>(pkg ? GetPropOrNil(pkg, &DravikProp::textHeight) : 0) / 100.0;
}

void DravikPutCompany(const char* name) { PutPrefSTR(kMain, "DravikCompany", name ? name : ""); }

const char* DravikGetCompany() { return GetPrefSTR(kMain, "DravikCompany"); }

const char* DravikGetSelectedPriceList()
{
    PkgObject* pkg = MainPkg();
    if (!pkg) return "";
    // The first request takes the list from the preference and empties the symbol along with it,
    // so that no symbol of another list is left standing.
    if (!GetPropOrNil(pkg, &DravikProp::SelPricelist)) {
        PutStrProp(pkg, &DravikProp::SelPricelist, GetPrefSTR(kMain, "Pricelist"));
        PutStrProp(pkg, &DravikProp::SelCurrencySymbol, "");
    }
    return Str(pkg, &DravikProp::SelPricelist);
}

// Asks without fetching the preference, so the question itself does not select a list.
bool DravikHasSelectedPriceList()
{
    PkgObject* pkg = MainPkg();
    return pkg && GetPropOrNil(pkg, &DravikProp::SelPricelist) != 0;
}

void DravikSelectPriceList(const char* code)
{
    PkgObject* pkg = MainPkg();
    if (!pkg) return;
    PutStrProp(pkg, &DravikProp::SelPricelist, code ? code : "");
    // The symbol belongs to the list selected before; emptied, it is looked up again by
    // DravikGetCurrencySymbol.
    PutStrProp(pkg, &DravikProp::SelCurrencySymbol, "");
}

const char* DravikGetCurrencySymbol()
{
    // Fetched first because this may itself set the list and empty the symbol, which is read
    // below.
    const std::string list = DravikGetSelectedPriceList();
    PkgObject* pkg = MainPkg();
    if (!pkg || list.empty() || list == kZeroPriceList) return "";
    if (*Str(pkg, &DravikProp::SelCurrencySymbol)) return Str(pkg, &DravikProp::SelCurrencySymbol);
    // From the list to its currency code, from the code to the package whose table has it, and
    // from there to the symbol, which is kept for later calls. When a step finds nothing the
    // symbol stays empty and the next call tries again.
    const std::string code = DravikGetPriceListCurrency(list.c_str());
    const char* holder =
        code.empty() ? nullptr : FindTuplePkg(kMain, "CurrencySymbol", code.c_str());
    if (holder)
        PutStrProp(pkg, &DravikProp::SelCurrencySymbol,
                   GetTupleSTR(holder, "CurrencySymbol", code.c_str(), "currencySymbol"));
    return Str(pkg, &DravikProp::SelCurrencySymbol);
}

std::vector<std::string> DravikSortedTupleKeys(const char* pkg, const char* table)
{
    std::vector<std::string> keys;
    HashSet* set = GetTupleKeys(pkg, table);
    if (!set) return keys;
    // The mask is the last bucket's index, so it is included. The keys are copied into strings
    // here because the set and its items are deleted right after.
    for (int b = 0; b <= set->mask; ++b)
        for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next)
            keys.emplace_back(reinterpret_cast<const char*>(e->key));
    DeleteHashSetItems(set);
    // Sorted as text, not by number: "10" comes before "9" but after "09".
    std::sort(keys.begin(), keys.end());
    return keys;
}
