// The superdraw defaults dialog (window "SpdDefaults"): the first height, elevation, line type
// and width, thickness and help-line printing of new shapes (General), the thickness, elevation,
// line type and outline sensitivity of new surfaces with their default colours (Surface), and
// the text and measure settings (Text). Built at its first opening, read from the preferences at
// every showing, rebuilt in place when the user interface is reloaded.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct SpdDefaultsDialog;
const SpdDefaultsDialog& SpdDefaultsDialogSpec();

void ShowSpdDefaults();
void BuildSpdDefaults();
// The page's "Defaults" button: shown, its popup callback run, the height field focused.
void OpenSpdDefaults();
// OK's work: 1 when every page was valid and the preferences were written.
int32_t ApplySpdDefaults();
// The factory values (in memory; Help lines on printouts is kept).
void ResetSpdDefaults();
ZrWidget SpdDefaultsWidget(const char* name);

// Called by the setters of the thickness and the font size: the visible dialog's field follows.
void RefreshThicknessField();
void RefreshFontSizeField();

// The Surface page's colour button: the surface dialog on the default surfaces of new surfaces.
// 0 while the program has no surface class to take them.
int32_t CanEditSpdSurfaceDefaults();
void EditSpdSurfaceDefaults();
