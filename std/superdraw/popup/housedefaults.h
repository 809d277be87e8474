// The house-defaults dialog (window "SpdHouseDefaults"): what the house tools give a new door,
// gate or window (Door tab; Window tab with its General, Frame and Details pages; General tab for
// their line type and width). The values are preferences of the superdraw package; the tools
// read them through the functions below, which fall back on the reset values.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct SpdDefaultsDialog;
const SpdDefaultsDialog& SpdHouseDefaultsDialogSpec();

void ShowSpdHouseDefaults();
void BuildSpdHouseDefaults();
// The page's "House defaults" button.
void OpenSpdHouseDefaults();
int32_t ApplySpdHouseDefaults();
// Every house key written with its reset value (in memory).
void ResetSpdHouseDefaults();
ZrWidget SpdHouseDefaultsWidget(const char* name);

// One row of the house keys with their reset values, in the order the reset writes them. A
// derived value follows another preference at the time of the reset.
enum SpdHouseKind : int32_t {
    kSpdHouseText,
    kSpdHouseReal,
    kSpdHouseInt
};
struct SpdHouseKey {
    const char* key;
    SpdHouseKind kind;
    const char* text;
    double value;
};
const SpdHouseKey* GetSpdHouseKeys(int32_t* count);

// What the tools read: the stored value, else the reset value of the key.
double GetSpdHouseReal(const char* key);
int32_t GetSpdHouseInt(const char* key);
// The class the door tool places ("StandardDoor", "OpenRectDoor", "MirrorDoor",
// "MirrorGlassDoor"): a stored name outside the list gives "StandardDoor".
const char* GetSpdHouseDoorType();
// The door's handle as its property value: "HandleTypeStandard" 0, "HandleTypeDelux" 1,
// "HandleTypeNob" 2, "HandleTypeNone" 3; an unknown name 0.
int32_t GetSpdHouseDoorHandle();
// The straight window's class ("EllipticalWindow", "DividedWindow", "OpenRectWindow"), the
// curved one's ("CurvedDividedWindow"); outside the lists their reset values.
const char* GetSpdHouseWindowType();
const char* GetSpdHouseCurvedWindowType();
