// The scale and unit rows the import and export dialogs of DWG/DXF drawings both offer: the
// scale's items with the one that opens its own field, and the units with their factor per metre
// (the item) and their length in metres. The 3D model import takes its file row from here too.
#pragma once

#include <span>
#include <string>

#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/basic/seq.h"
#include "kernel/ui/popup/controlpanel/tabs.h"

// The control panel's import tab offers the same items.
inline constexpr const char* kACad3CustomScale = kACadCustomScale;
inline constexpr const auto& kACad3Scales = kACadScaleItems;
using ACad3UnitRow = ACadUnitItem;
inline constexpr const auto& kACad3Units = kACadUnitItems;

// What the file and scale rows of an import dialog call.
struct ACad3ImportRowHandlers {
    ZrTextFieldCB pathTyped, scaleTyped;
    ZrButtonCB browse;
    ZrSettingSelectCB scaleChosen, unitChosen;
};
// The file row on the control: its box titled "File" with the path field of so many columns (an
// empty label before it where asked) and Browse, registered as "PathContainer", "PathTFLabel",
// "PathTF" and "BrowseButton"; answers the box. The 3D model import has the same row.
ZrWidget BuildACad3FileRow(const char* pkg, const char* popup, ZrWidget control,
                           ZrTextFieldCB typed, ZrButtonCB browse, bool label, int columns);
// The path field's columns in the DWG/DXF dialogs.
inline constexpr int kACad3PathColumns = 48;
// The dialog's control with the file row (path and Browse) and the scale and unit rows, their
// widgets registered under the package's popup by the names both dialogs read; answers the
// control.
ZrWidget BuildACad3ImportRows(const char* pkg, const char* popup, ZrWidget window,
                              const ACad3ImportRowHandlers& handlers);
// The scale and unit rows placed in their box below the file row's box, the box sized to them.
void PlaceACad3MeasureRows(const char* pkg, const char* popup);
// The same, then the two boxes as wide as the wider; answers their right edge.
int LayOutACad3MeasureRows(const char* pkg, const char* popup);
// The popup of such a dialog under the main window, titled by the key and registered as its
// "Window", with those rows in it; answers the control.
ZrWidget BuildACad3Dialog(const char* pkg, const char* popup, const char* titleKey,
                          ZrPopupShowCB show, const ACad3ImportRowHandlers& handlers);
// Its "OKButton" and "CancelButton" (Return and Escape) on the control.
void BuildACad3Buttons(const char* pkg, const char* popup, ZrWidget control, ZrButtonCB ok,
                       ZrButtonCB cancel);

// What the rows hold: the typed file, the scale's item ("1" while none is chosen), the custom
// scale's text, the unit's item ("1000" while none is chosen).
std::string ACad3PathText(const char* pkg, const char* popup);
const char* ACad3ScaleItem(const char* pkg, const char* popup);
std::string ACad3ScaleText(const char* pkg, const char* popup);
std::string ACad3UnitItem(const char* pkg, const char* popup);
// The custom scale's field shown while its item is chosen, else hidden.
void ShowACad3ScaleField(const char* pkg, const char* popup);
// After a scale was chosen: its custom item takes the focus into the field.
void FocusACad3ScaleField(const char* pkg, const char* popup, const char* chosen);

// Browse: where the file dialog starts (the typed file's folder where it can be read, else the
// folder last browsed, else nowhere: empty); the same through the user's file locations (a
// location's folder, else that one, else the documents folder).
std::string ACad3BrowseStart(const char* pkg, const char* popup);
std::string ACad3BrowseLocation(const char* pkg, const char* popup);
// Browse's filters: a text of the package naming each and its pattern.
struct ACad3Filter {
    const char* key;
    const char* pattern;
};
// The import dialogs' filters: DWG and DXF, each, all files.
inline constexpr ACad3Filter kACad3ImportFilters[] = {{"FilterDWGDXF", "*.dwg;*.dxf"},
                                                      {"FilterDWG", "*.dwg"},
                                                      {"FilterDXF", "*.dxf"},
                                                      {"FilterAll", "*.*"}};
// The filters labelled by the package's texts; the caller deletes them.
strpseq* NewACad3Filters(const char* pkg, std::span<const ACad3Filter> filters);
// An export dialog's Browse: the file dialog over the popup with those filters, *index chosen
// first, in start (none where empty), file (kFileDialogPathSize) its first name and extension
// ext; answers whether a file was chosen (then in file, its filter in *index).
bool ChooseACad3ExportFile(const char* pkg, const char* popup, std::span<const ACad3Filter> filters,
                           int* index, const char* ext, const std::string& start, char* file);
// A file chosen there: the filter and folder kept for the next Browse, the file in the path
// field, which takes the focus.
void TakeACad3File(const char* pkg, const char* popup, const char* file, int filter);

// The file row laid out in its box, the box sized to it.
void PlaceACad3FileRow(const char* pkg, const char* popup);
// The buttons' row at y under the boxes: the first named button (if any) at the file box's left,
// Cancel ending at right, OK before it; the control and the popup sized to their contents.
void PlaceACad3Buttons(const char* pkg, const char* popup, const char* first, int y, int right);
// Neither a shown dialog's rows nor its buttons take input, Cancel excepted.
void GreyACad3Dialog(const char* pkg, const char* popup);
