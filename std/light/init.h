// The light package StdCommonLight, a child of StdCommon: its creator, slots, class registry and
// the Lights toolbox page. The lamps themselves live beside it (lightsource, lamps); their light
// dialog too.
#pragma once

#include <cstdint>

struct PkgObject;

// Creates the package once (StdCommon first when it is missing); later calls change nothing.
void InitStdCommonLight();

// The package's resource folder "<home>/std/res/light" into a 260-character buffer. A folder
// name that would be cut is reported once and left empty, so nothing loads from a wrong folder.
char* GetLightResFolder(PkgObject* pkg, char* buffer);
char* FormatLightResFolder(const char* home, char* buffer);

// The package's snap types: a spot on a rack's spot line, a rack's end on another's.
const void* SpotRackSnapType();
const void* SpotRackRackSnapType();

// The package's classes, each defined on its first lookup; lookups that fail go on in
// StdCommon.
void RegisterLightClasses();

// The Lights page: four captioned sections of lamp entries.
intptr_t BuildLightToolbox(PkgObject* pkg);

// The names of the page's entries in their order, section by section (a divider's name first),
// as the page would lay them out now.
struct LightPageEntry {
    const char* name;
    int32_t divider;  // 1: a divider, else an entry of the class of that name
};
int32_t GetLightPageEntries(const LightPageEntry** entries);
