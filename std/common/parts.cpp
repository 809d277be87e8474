// Standard items and their key.
#include "std/common/parts.h"

#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/common/prop.h"
#include "kernel/item/item.h"
#include "std/common/print/shelfmeter.h"

ZR_SOURCE_NAME("std/common/parts");

const char* StdItemKey(Item* item)
{
    static char key[300];
    auto text = [item](property* symbol) {
        return reinterpret_cast<const char*>(GetProp(item, symbol));
    };
    const char* unit = text(&cCurPkgSym::itemUnit);
    const char* note = text(&cCurPkgSym::itemNote);
    const char* component = text(&cCurPkgSym::itemComponent);
    const char* pkg = text(&cCurPkgSym::itemPkg);
    mSafeSPrintf(key, "%s_%s_%s_%s", pkg ? pkg : "", component ? component : "", note ? note : "",
                 unit ? unit : "");
    return key;
}

void FillStdItem(Item* item, const char* pkg, const char* component, double quantity,
                 const char* note, const char* unit, double reportQuantity, double metreFactor,
                 const char* totalName)
{
    PutStrProp(item, &cCurPkgSym::itemPkg, pkg);
    PutStrProp(item, &cCurPkgSym::itemComponent, component);
    PutStrProp(item, &cCurPkgSym::itemNote, note ? note : "");
    PutStrProp(item, &cCurPkgSym::itemUnit, unit ? unit : "");
    PutRealProp(item, &cCurPkgSym::itemQuantity, quantity);
    const bool same = std::fabs(reportQuantity + 1) < 1e-10;
    PutRealProp(item, &cCurPkgSym::itemReportQuantity, same ? quantity : reportQuantity);
    if (totalName) {
        // Whole millimetres rounded down; the small allowance keeps 3 x 0.7 m at 2,100 mm where
        // the binary product falls a hair short.
        const double mm = std::floor(quantity * metreFactor * 1000 + 1e-6);
        AddShelfMeter(totalName, mm / 1000);
    }
}

// An item whose component has no row in the component table is kept: the calculation list
// names it to the user, so that no price goes missing unseen.
void AddStdComponentItem(ItemList* list, const char* component, const char* note)
{
    Item* item = NewItem(GetItemClass("BasicItemClass"), &StdItemKey);
    FillStdItem(item, "StdCommon", component, 1, note, nullptr, -1, 0, nullptr);
    AddItem(list, item);
}
