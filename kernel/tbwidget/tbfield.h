// The platform controls of toolbox pages: text, number and distance fields, buttons, divider
// texts and pictures, each built on the toolbox control, shown or hidden, registered under its
// page and name and placed at the toolbox layout cursor. Field widths are centimetres of screen.
#pragma once

#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/basic/colour.h"

// The pixel width of c centimetres on this screen.
int ToolboxFieldPixels(double centimetres);

ZrWidget CreateToolboxTxtField(ZrWidget parent, const char* page, const char* name, int shown,
                               int labelWidth, int x, int y, double widthCm, const char* label,
                               const char* text, int hScroll, int vScroll, int noFrame,
                               int thinFrame, ZrTextFieldCB change, ZrTextFieldCB enter,
                               void* data);
ZrWidget CreateToolboxNumField(ZrWidget parent, const char* page, const char* name, int shown,
                               int labelWidth, int x, int y, double widthCm, const char* label,
                               int value, int minimum, int maximum, int readOnly, int above,
                               int noFrame, int thinFrame, ZrTextFieldCB change,
                               ZrTextFieldCB enter, void* data);
// Limits in thousandths of a metre; a value text, when given, is read as a length.
ZrWidget CreateToolboxDistField(ZrWidget parent, const char* page, const char* name, int shown,
                                int labelWidth, int x, int y, double widthCm, double value,
                                const char* valueText, int minimum, int maximum, int readOnly,
                                int above, int noFrame, int thinFrame, ZrTextFieldCB change,
                                ZrTextFieldCB enter, void* data);
// image: a bitmap resource number, 0 for none; optionA: flat; optionB: never takes the focus.
ZrWidget CreateToolboxButton(ZrWidget parent, const char* page, const char* name, int shown, int x,
                             int y, const char* label, int image, double fontSize, int optionA,
                             int optionB, ZrButtonCB press, const char* toolTip);
// A negative width ends the control that many pixels before the toolbox's inner right edge.
ZrWidget CreateToolboxDivider(ZrWidget parent, const char* page, const char* name, int shown, int x,
                              int y, int width, const char* text, FontWord font, double fontSize);
ZrWidget CreateToolboxPicture(ZrWidget parent, const char* page, const char* name, int shown,
                              int border, int clientEdge, const char* picture, int x, int y,
                              int width, int height);
void ShowToolboxWidget(ZrWidget widget, int shown);
void PlaceToolboxWidget(ZrWidget widget, const char* page, const char* name, int rightMargin,
                        int dx, int dy);

// What the toolbox window keeps of its controls; each member left null does without (nothing is
// registered, the inner width is 0, no margin is kept).
struct ToolboxFieldHooks {
    void (*putWidget)(const char* page, const char* name, ZrWidget widget);
    int (*innerWidth)();
    void (*keepRightMargin)(ZrWidget widget, int margin);
};
void SetToolboxFieldHooks(const ToolboxFieldHooks& hooks);
