// Text fields: a Win32 edit control with a label beside or above it, both inside a container that
// is the field's widget; single-line, password, read-only and multi-line fields, their text, layout
// and frame, and the change, accept and focus callbacks. A password field's text is registered with
// the error reporter as secret so that it never reaches a report or the log, and no tooltip shows
// it. A read-only field whose text does not fit shows the whole text as its tooltip.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct strseq;
struct seq;

// The value is a const char* (text), an int32_t* (numeric) or a double* (distance) by type.
typedef void (*ZrTextFieldCB)(ZrWidget field, const void* value);
typedef int32_t (*ZrTextFieldFocusCB)(ZrWidget field, const void* value);

struct TextFieldInfo {
    ZrWidget edit;
    ZrWidget label;
    FontWord font;
    int32_t pixelSize;
    char* keptText;
    int32_t editAnchored;
    int32_t widthChars;
    rgb bgColor;
    rgb textColor;
    uint32_t vScroll : 1;
    uint32_t hScroll : 1;
    uint32_t labelAbove : 1;
    uint32_t textVisible : 1;
    uint32_t acceptRunning : 1;
    uint32_t noFrame : 1;
    uint32_t flatFrame : 1;
    uint32_t keepUnreadable : 1;  // a distance field leaves a text that does not read as typed
    int32_t type;                 // 0 text, 1 numeric, 2 distance
    ZrTextFieldCB changeCB;
    ZrTextFieldCB acceptCB;
    ZrTextFieldFocusCB focusCB;
    int32_t minimum, maximum;
};

ZrWidget ZrCreateTextField(ZrWidget parent, int x, int y, int width, const char* label,
                           int labelAbove, int readOnly, const char* colorText, int textVisible,
                           ZrTextFieldCB change, ZrTextFieldCB accept, ZrTextFieldFocusCB focus);
ZrWidget ZrCreateTextFieldAt(ZrWidget parent, int x, int y, int width, const char* label,
                             int labelAbove, int readOnly, const char* colorText, int textVisible,
                             ZrTextFieldCB change, ZrTextFieldCB accept, ZrTextFieldFocusCB focus);
ZrWidget ZrCreateMultiLineTextField(ZrWidget parent, int x, int y, int width, int lines,
                                    const char* label, int labelAbove, int readOnly, int hScroll,
                                    int vScroll, const char* colorText, ZrTextFieldCB change,
                                    ZrTextFieldCB accept, ZrTextFieldFocusCB focus);
ZrWidget ZrNewTextField(ZrWidget parent, int x, int y, int width, int lines, const char* label,
                        int labelAbove, int readOnly, int textVisible, int hScroll, int vScroll,
                        int editAnchored, const char* colorText, FontWord font, double size,
                        ZrTextFieldCB change, ZrTextFieldCB accept, ZrTextFieldFocusCB focus);

const char* ZrGetTextFieldText(ZrWidget field);
const char* ZrTextFieldInput(ZrWidget field);
void ZrSetTextFieldInput(ZrWidget field, const char* text);
// ZrSetTextFieldInput on the field whose edit control has the keyboard focus (none: nothing).
void ZrSetFocusTextFieldInput(const char* text);
// A new buffer (free()) with CR before every LF that has none.
char* ZrToCRLF(const char* text);
int ZrIsTextFieldReadOnly(ZrWidget fieldOrEdit);
void ZrSetTextFieldReadOnly(ZrWidget field, int state);
void ZrSetTextFieldMaxChars(ZrWidget field, int count);
// A multi-line field's one tab stop, in dialog units (four to an average character).
void ZrSetTextFieldTabStop(ZrWidget field, int dialogUnits);
// The caret to the start of the text, and the text scrolled there.
void ZrScrollTextFieldToTop(ZrWidget field);
int ZrGetTextFieldChars(ZrWidget field);
void ZrSetTextFieldWidth(ZrWidget field, double width);
void ZrSetTextFieldColor(ZrWidget field, rgb colour);
void ZrSetTextFieldColorName(ZrWidget field, const char* text);
void ZrSetTextFieldNoFrame(ZrWidget field, int flag);
void ZrSetTextFieldFlatFrame(ZrWidget field, int flag);
void ZrRepaintTextField(ZrWidget edit);
// The field's edit control gets the fixed tooltip text.
void ZrSetTextFieldToolTip(ZrWidget field, const char* text);
// The tooltip callback of single-line edit controls (see tooltip.h).
void ZrTextFieldToolTipCB(ZrWidget edit, char* text, FontWord* font, int32_t* size, RectValue* rect,
                          int32_t* keepOnScreen, int32_t* hideOnHover, int32_t* useWidgetFont);
TextFieldInfo* ZrGetTextFieldInfo(ZrWidget field);
// A new sequence of the lines of a multi-line field (the caller owns it); null for other kinds.
strseq* ZrGetMultiLineTextFieldStrSeq(ZrWidget field);

int ZrApplyTextFieldChangeCB(ZrWidget field);
int ZrApplyTextFieldAcceptCB(ZrWidget field);
int ZrApplyTextFieldFocusCB(ZrWidget field);
void TFAcceptCB(ZrWidget field, const char* text);
int TFFocusCB(ZrWidget field, const char* text);

// Used by the numeric and distance fields: marks the text as edited so the next accept runs.
void ZrMarkTextFieldModified(ZrWidget field);

void ZrInitTextFields();
void ZrFreeTextFields();
