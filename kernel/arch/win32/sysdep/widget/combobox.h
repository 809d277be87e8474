// Combo boxes and drop-down list boxes: a Win32 "combobox" in its drop-down-list form whose items
// each have a label (shown) and a name (what the program works with), a select callback, and
// sizing to the items. The DropDownListBox operations check their argument and forward to the
// ComboBox ones. The tooltip callback is here; registering it waits for the tooltip module.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

// text: the control's text (the selected label), owned by the control's record; name: the
// selected item's name or null.
typedef void (*ZrComboBoxSelectCB)(ZrWidget control, const char* text, const char* name);

ZrWidget ZrCreateDropDownListBox(ZrWidget parent, int x, int y, int width, int height,
                                 ZrComboBoxSelectCB select);
// The height includes the dropped list.
ZrWidget ZrCreateComboBoxWidget(ZrWidget parent, int x, int y, int width, int height,
                                ZrComboBoxSelectCB select);

void ZrAppendDropDownListBox(ZrWidget box, const char* label, const char* name);
void ZrAppendComboBox(ZrWidget box, const char* label, const char* name);
void ZrClearDropDownListBox(ZrWidget box);
void ZrClearComboBox(ZrWidget box);
int ZrGetComboBoxCount(ZrWidget control);
int ZrIsMemberDropDownListBoxStr2(ZrWidget box, const char* name);

void ZrSelectDropDownListBox(ZrWidget box, int index);
void ZrSelectDropDownListBoxStr2(ZrWidget box, const char* name);
int ZrGetDropDownListBoxSelectionIndex(ZrWidget box);
int ZrGetComboBoxSelectionIndex(ZrWidget control);
const char* ZrGetDropDownListBoxSelection(ZrWidget box);
const char* ZrGetComboBoxSelection(ZrWidget control);
const char* ZrGetDropDownListBoxSelection2(ZrWidget box);
const char* ZrGetComboBoxSelection2(ZrWidget control);
const char* ZrGetDropDownListBoxFromIndex2(ZrWidget box, int index);
const char* ZrGetComboBoxFromIndex2(ZrWidget control, int index);
// At most 511 characters; a longer text is cut and reported. Valid until the next call for the
// same control or its destruction.
const char* ZrGetComboBoxText(ZrWidget control);
void ZrApplySelectCB(ZrWidget control);

void ZrAutoSizeDropDownListBox(ZrWidget box, int minimumWidth);
void ZrAutoSizeComboBox(ZrWidget control, int minimumWidth);
void ZrFitDropDownListBoxHeight(ZrWidget box);

// Tooltip text of a control whose selected text is wider than the control: buffer holds 4,000
// bytes; rect's x and y come in as the pointer's position in the control.
void ZrComboBoxToolTipCB(ZrWidget control, char* buffer, FontWord* font, int32_t* size,
                         RectValue* rect, int32_t* keepOnScreen, int32_t* avoidPointer,
                         int32_t* useWindowFont);
