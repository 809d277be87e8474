// The scale and unit rows the import and export dialogs of DWG/DXF drawings both offer: the
// scale's items with the one that opens its own field, and the units with their factor per metre
// (the item) and their length in metres.
#pragma once

#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"

inline constexpr const char* kACad3CustomScale = "...";
inline constexpr const char* kACad3Scales[] = {"1", "50", "100", kACad3CustomScale};

struct ACad3UnitRow {
    const char* key;
    const char* item;
    double metres;
};
inline constexpr ACad3UnitRow kACad3Units[] = {{"MM", "1000", 0.001},
                                               {"CM", "100", 0.01},
                                               {"DM", "10", 0.1},
                                               {"METER", "1", 1},
                                               {"FOOT", "3.2808398950", 0.3048},
                                               {"INCHES", "39.3700787401", 0.0254}};

// What the file and scale rows of an import dialog call.
struct ACad3ImportRowHandlers {
    ZrTextFieldCB pathTyped, scaleTyped;
    ZrButtonCB browse;
    ZrSettingSelectCB scaleChosen, unitChosen;
};
// The dialog's control with the file row (path and Browse) and the scale and unit rows, their
// widgets registered under the package's popup by the names both dialogs read; answers the
// control.
ZrWidget BuildACad3ImportRows(const char* pkg, const char* popup, ZrWidget window,
                              const ACad3ImportRowHandlers& handlers);
// The scale and unit rows placed in their box below the file row's box, the two boxes as wide
// as the wider; answers their right edge.
int LayOutACad3MeasureRows(const char* pkg, const char* popup);
// The popup of such a dialog under the main window, titled by the key and registered as its
// "Window", with those rows in it; answers the control.
ZrWidget BuildACad3Dialog(const char* pkg, const char* popup, const char* titleKey,
                          ZrPopupShowCB show, const ACad3ImportRowHandlers& handlers);
