// Numeric and distance fields: text fields holding a whole number, or a length typed in the user's
// unit and handed over in metres, with limits that reading and accepting enforce.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/widget/textfield.h"

ZrWidget ZrNewNumericField(ZrWidget parent, int x, int y, int width, const char* label,
                           int labelAbove, int readOnly, int32_t minimum, int32_t maximum,
                           const char* colorText, int editAnchored, FontWord font, double size,
                           ZrTextFieldCB change, ZrTextFieldCB accept, ZrTextFieldFocusCB focus);
ZrWidget ZrCreateNumericField(ZrWidget parent, int x, int y, int width, const char* label,
                              int labelAbove, int readOnly, int32_t minimum, int32_t maximum,
                              const char* colorText, ZrTextFieldCB change, ZrTextFieldCB accept,
                              ZrTextFieldFocusCB focus);
// Limits of a distance field in thousandths of a metre.
ZrWidget ZrNewDistField(ZrWidget parent, int x, int y, int width, const char* label, int labelAbove,
                        int readOnly, int32_t minimum, int32_t maximum, const char* colorText,
                        int editAnchored, FontWord font, double size, ZrTextFieldCB change,
                        ZrTextFieldCB accept, ZrTextFieldFocusCB focus);
ZrWidget ZrCreateDistField(ZrWidget parent, int x, int y, int width, const char* label,
                           int labelAbove, int readOnly, int32_t minimum, int32_t maximum,
                           const char* colorText, ZrTextFieldCB change, ZrTextFieldCB accept,
                           ZrTextFieldFocusCB focus);

// 1 when the text is exactly one decimal integer between optional blanks that fits 32 bits.
int ZrReadNumericText(const char* text, int32_t* value);

int32_t ZrNumericFieldInput(ZrWidget field);
void ZrSetNumericFieldInput(ZrWidget field, int32_t value);
void ZrSetNumericFieldMin(ZrWidget field, int32_t minimum);
void NFAcceptCB(ZrWidget field, const char* text);
int NFFocusCB(ZrWidget field, const char* text);

double ZrDistFieldInput(ZrWidget field);
double ZrDistFieldValue(ZrWidget field);
int32_t ZrDistFieldInputError();
void ZrSetDistFieldInput(ZrWidget field, double metres);
void ZrSetDistFieldMin(ZrWidget field, double metres);
void ZrSetDistFieldMax(ZrWidget field, double metres);
// Accepting a text that does not read as a distance puts the field's maximum in its place;
// a field that keeps it leaves it as typed (and runs no accept callback), so that the dialog
// reading it tells the user instead of taking the maximum.
void ZrKeepUnreadableDistText(ZrWidget field, int keep);
void DFAcceptCB(ZrWidget field, const char* text);
int DFFocusCB(ZrWidget field, const char* text);
