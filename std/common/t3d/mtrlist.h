// The material list's column switches: one record of 15 flags (1 shown, 0 not), the value of the
// structure property "StdCommon:property(MaterialListSettings)" of the StdCommon package object.
#pragma once

#include <cstdint>

constexpr int32_t kMaterialListColumns = 15;

// Supplier, category, reference, description, quantity, at-price, discount, price, total price,
// total discount, installation, delivery, price without VAT, VAT, end price.
struct MaterialListSettings {
    int32_t shown[kMaterialListColumns];
};

// The preference of StdCommon behind each column, in record order.
const char* GetMaterialListPrefName(int32_t column);

// A record with every column off.
MaterialListSettings* NewMaterialListSettings();
// A record of the preferences; a new user gets category, description and quantity (those three
// are stored the first time). The caller frees it.
MaterialListSettings* ReadMaterialListSettingsPrefs();
MaterialListSettings* CopyMaterialListSettings(const MaterialListSettings* settings);
void DeleteMaterialListSettings(MaterialListSettings* settings);

// The binary form on the current stream: 4 and the 15 flags, or 0 for none.
void SaveMaterialListSettings(const MaterialListSettings* settings);
// Read by the version of the file being read: nothing before 426, the 15 flags up to 429, from
// 430 a leading presence word. Null for none, and when the stream failed.
MaterialListSettings* LoadMaterialListSettings();
// Reads a record (the obsolete block of files 428 to 433) and stores a copy on StdCommon; 0 when
// the stream failed.
int32_t StoreMaterialListSettings();

// The property's copy, free, save and load methods, registered with the symbols.
void RegisterMaterialListSettingsMethods();
