// The zero point "ACad3ZeroPoint": a cross-hair the user places in the plan, with a height. The
// default one (a red circle round it) is the point a DWG/DXF export writes as the drawing's
// origin; selecting or dropping a zero point makes it the default. Its settings dialog
// "ACad3ZeroPointSettings" edits the height of the selected one.
#pragma once

#include <cstdint>

struct Graph;
struct PropertyHolder;
struct Snapper;

void InitACad3ZeroPointClass();
// A zero point (null: 0).
int32_t IsACad3ZeroPoint(const Snapper* obj);

// The default zero point of the drawing window, or null.
Snapper* GetDefaultZeroPoint();
void ForgetDefaultZeroPoint();
// The point becomes the only default one; refresh redraws the window.
void SetDefaultZeroPoint(Snapper* zp, int32_t refresh);
// A new default zero point at the left top corner of what the drawing window would export;
// null without a drawing window or the class.
Snapper* CreateDefaultZeroPoint();

struct ZeroPointOrigin {
    double x = 0, y = 0, z = 0;
    int32_t present = 0;  // 1 when a default zero point exists
};
ZeroPointOrigin GetZeroPointOrigin();

// The symbol of a zero point (or of the class record): its size is its width.
Graph* BuildZeroPointGraph(const PropertyHolder* obj);

// The settings dialog, built on first use, loaded with the selection.
void OpenZeroPointSettings();
void InstallZeroPointSettings();
