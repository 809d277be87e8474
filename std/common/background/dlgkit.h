// What the three set-up dialogs of the picture objects share (the background bitmap's, the
// background image's and the drawing image's): the file row with its Browse button, the value
// rows (an exclusive setting of preset numbers ending in "...", which shows a field for a typed
// value), the area list with OK, Cancel and Apply, their layout, and the apply to the selected
// object, its group, its room or all. Every widget is registered under ("StdCommon", popup,
// name); every text is a resource of "StdCommon".
#pragma once

#include <cstdint>
#include <string>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct Snapper;

struct PictureValueRow {
    const char* message;     // the row's label
    const char* labelKey;    // its text
    const char* setting;     // the setting of the presets
    const char* fieldLabel;  // the empty label before the field
    const char* field;       // the typed value
    const char* const* items;
    int count;  // presets, "..." excluded
};
extern const PictureValueRow kScaleRow;  // 20 25 50 100
extern const PictureValueRow kDpiRow;    // 100 150 300 600 1200
extern const PictureValueRow kZoomRow;   // 10 25 50 100 200

ZrWidget PictureWidget(const char* popup, const char* name);
void PutPictureWidget(const char* popup, const char* name, ZrWidget widget);

// The value as the dialog shows it: whole numbers plain, others with the decimals they need in
// the user's decimal form (33.5 shows "33,5" in German), never cut.
std::string FormatPictureValue(double value);
// The number of a preset item, or the typed text read in the user's decimal form (strict; 0
// when unreadable); below 1 (not within 1e-10 of it) it is 1.
double ReadPictureValue(const char* popup, const PictureValueRow& row);
// The preset equal to the value within 1e-10, else "..." with the value in the field.
void ShowPictureValue(const char* popup, const PictureValueRow& row, double value);
// The preset of that text, else "..." with the text in the field.
void ShowPictureText(const char* popup, const PictureValueRow& row, const char* text);
// The field enabled and shown exactly while "..." is selected.
void ShowPictureRowField(const char* popup, const PictureValueRow& row);
void EnablePictureRow(const char* popup, const PictureValueRow& row, bool on);

struct PictureDialogCallbacks {
    void (*changed)();            // a value or the area changed: Apply is enabled
    void (*browse)();             // the Browse button
    bool (*ready)();              // OK and Apply go on (the path is checked once, not per object)
    void (*apply)(Snapper* obj);  // OK and Apply: one object of the chosen area
};

// The popup over the main window with its control area, shown through showCB.
ZrWidget BuildPictureWindow(const char* popup, const char* titleKey, void (*shown)(ZrWidget));
// "PathContainer" with its label, path field and Browse button.
void BuildPictureFileRow(const char* popup, int chars, bool readOnly,
                         const PictureDialogCallbacks& callbacks);
// A titled container holding the value rows.
ZrWidget BuildPictureValueBox(const char* popup, const char* name, const char* titleKey);
void BuildPictureValueRow(const char* popup, ZrWidget box, const PictureValueRow& row);
// The area list, OK, Cancel and Apply; OK and Apply run the apply inside one undo step.
void BuildPictureButtons(const char* popup, const PictureDialogCallbacks& callbacks);

// Layout: the file row; the rows of the box from y (label column, settings, fields), the box
// sized to them; both containers as wide as the widest of them and of the bottom row, the bottom
// row below the box; the list back on "SelectObj"; the control and the popup fitted.
void LayOutPictureFileRow(const char* popup, int x);
void LayOutPictureRows(const char* popup, ZrWidget box, const PictureValueRow* const* rows,
                       int count, int top);
void LayOutPictureBottom(const char* popup, ZrWidget box);

// The dialog's controls enabled, or all but Cancel disabled.
void EnablePictureDialog(const char* popup, bool on);
bool IsPictureDialogShown(const char* popup);
void EnablePictureApply(const char* popup, bool on);
// The apply of OK and Apply: BeginApplyUndo, the area's traversal, FlushUpdates, InvalidatePrice,
// EndApplyUndo.
void ApplyPictureDialog(const char* popup, void (*apply)(Snapper* obj));

// The chooser of an existing picture file, over the dialog, starting in the folder of the path
// field's file or the folder preference (a remembered file location wins); the filter index and
// the folder are kept in the preferences of "Std". Empty when nothing was chosen.
std::string BrowsePictureFile(const char* popup, const char* filterPref, const char* folderPref);

// The notice of a picture dialog (caption resource, text, icon 1 error 4 warning, button "Ok").
void ShowPictureNotice(const char* captionKey, const char* text, int32_t icon);
