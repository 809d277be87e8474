// The material list's column switches.
#include "std/common/t3d/mtrlist.h"

#include <algorithm>

#include "kernel/basic/iobuf.h"
#include "kernel/common/pref.h"
#include "kernel/core/binload.h"
#include "kernel/pkg/pkg.h"
#include "std/common/stdsyms.h"

namespace {

// Indexed by column: the order must match the flags of MaterialListSettings, because reading the
// preferences fills shown[i] from kPrefs[i].
const char* const kPrefs[kMaterialListColumns] = {
    "MtrListSupplier",  "MtrListCategory",    "MtrListReference",    "MtrListDescription",
    "MtrListQuantity",  "MtrListAtPrice",     "MtrListDiscount",     "MtrListPrice",
    "MtrListTotPrice",  "MtrListTotDiscount", "MtrListInstallation", "MtrListDelivery",
    "MtrListPriceExcl", "MtrListVat",         "MtrListEndPrice"};

// The cell arrives holding the source's pointer and leaves holding a new record, so two holders
// never share one that each would free.
void CopyMethod(PropertyHolder*, intptr_t* cell)
{
    *cell = reinterpret_cast<intptr_t>(
        CopyMaterialListSettings(reinterpret_cast<const MaterialListSettings*>(*cell)));
}

void FreeMethod(PropertyHolder*, intptr_t value)
{
    DeleteMaterialListSettings(reinterpret_cast<MaterialListSettings*>(value));
}

void SaveMethod(PropertyHolder*, intptr_t value)
{
    SaveMaterialListSettings(reinterpret_cast<const MaterialListSettings*>(value));
}

void LoadMethod(PropertyHolder*, intptr_t* cell)
{
    *cell = reinterpret_cast<intptr_t>(LoadMaterialListSettings());
}

}  // namespace

// A column outside 0 to 14 gives null rather than a read past the table.
const char* GetMaterialListPrefName(int32_t column)
{
    return column >= 0 && column < kMaterialListColumns ? kPrefs[column] : nullptr;
}

MaterialListSettings* NewMaterialListSettings() { return new MaterialListSettings {}; }

MaterialListSettings* ReadMaterialListSettingsPrefs()
{
    // Only missing preferences are written, so a column the user switched off stays off, and
    // SavePrefs runs at most once.
    bool stored = false;
    for (const char* name : {"MtrListCategory", "MtrListDescription", "MtrListQuantity"})
        if (!HasPref("StdCommon", name)) {
            PutPrefINT("StdCommon", name, 1);
            stored = true;
        }
    if (stored) SavePrefs();
    MaterialListSettings* settings = NewMaterialListSettings();
    for (int32_t i = 0; i < kMaterialListColumns; i++)
        settings->shown[i] = GetPrefINT("StdCommon", kPrefs[i]);
    return settings;
}

// Null stays null, which lets a property without a record be copied.
MaterialListSettings* CopyMaterialListSettings(const MaterialListSettings* settings)
{
    return settings ? new MaterialListSettings(*settings) : nullptr;
}

void DeleteMaterialListSettings(MaterialListSettings* settings) { delete settings; }

// The leading word lets the loader tell a missing record from one whose 15 flags are all 0.
void SaveMaterialListSettings(const MaterialListSettings* settings)
{
    if (!settings) {
        BinPutInt(0);
        return;
    }
    BinPutInt(4);
    for (int32_t flag : settings->shown) BinPutInt(flag);
}

MaterialListSettings* LoadMaterialListSettings()
{
    const int32_t version = BinLoadVersion();
    // A file of version 427 goes straight to the 15 flags. One of version 430 has its leading word
    // read first, and a 0 there ends the record.
    if (version <= 425) return nullptr;
    if (version >= 430 && BinGetInt() == 0) return nullptr;
    MaterialListSettings* settings = NewMaterialListSettings();
    for (int32_t& flag : settings->shown) flag = BinGetInt();
    // Checked after all the flags, so a partly read record is freed and never returned.
    if (BinLastError()) {
        delete settings;
        return nullptr;
    }
    return settings;
}

int32_t StoreMaterialListSettings()
{
    MaterialListSettings* settings = LoadMaterialListSettings();
    // Null alone is ambiguous: without a stream error it means no record, which is stored as null
    // and still returns 1.
    if (BinLastError()) return 0;
    PutStructProp(GetPkg("StdCommon"), &StdCommonProp::MaterialListSettings,
                  reinterpret_cast<intptr_t>(settings));
    // The property holds its own copy, so the record read here is still this function's to free.
    DeleteMaterialListSettings(settings);
    return 1;
}

void RegisterMaterialListSettingsMethods()
{
    EnumSym symbol = &StdCommonProp::MaterialListSettings;
    PutPropCopyMethod(symbol, &CopyMethod);
    PutPropFreeMethod(symbol, &FreeMethod);
    PutPropSaveMethod(symbol, &SaveMethod);
    PutPropLoadMethod(symbol, &LoadMethod);
}
