// The kitchen package StdCommonKitchen, a child of StdCommon: its creator, slots, symbols, class
// registry and the Kitchen toolbox page (the sizes the next cabinet takes, typed in its fields,
// and the cabinets and accessories by section).
#pragma once

#include <cstdint>

struct PkgObject;

// Creates the package once (StdCommon first when it is missing); later calls change nothing.
void InitStdCommonKitchen();

// The resource folder "<home>/std/res/kitchen" into a 260-character buffer. A name that would be
// cut is reported once and left empty, so nothing loads from a wrong folder.
char* GetKitchenResFolder(PkgObject* pkg, char* buffer);
char* FormatKitchenResFolder(const char* home, char* buffer);

// The layer of the lights hung under wall cabinets: drawn over their carrier (which is filled),
// and picked before it.
constexpr int32_t kKitchenFittingLayer = 4;

// The package's classes, each defined on its first lookup; lookups that fail go on in StdCommon.
void RegisterKitchenClasses();

// The 74 class names of the registry in their order, each with the issue whose work defines
// it, and whether this program defines it now.
struct KitchenClassRow {
    const char* name;
    int32_t issue;
    bool linked;
};
int32_t GetKitchenClassRows(const KitchenClassRow** rows);

intptr_t BuildKitchenToolbox(PkgObject* pkg);
// The change of the floor cabinets' depth: every entry of the page is made again.
void RefreshKitchenToolbox();

// The page top to bottom as it would be laid out now: its dividers (divider 1), fields
// (divider 2) and the entries of the classes that exist.
struct KitchenPageEntry {
    const char* name;
    int32_t divider;    // 1 a divider, 2 a distance field, 0 an entry
    int32_t layer = 0;  // an entry's layer: floor 2, wall and tall 3, their lights above them
};
int32_t GetKitchenPageEntries(const KitchenPageEntry** entries);
