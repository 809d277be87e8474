// Toolbox field creators.
#include "kernel/tbwidget/tbfield.h"

#include "kernel/arch/win32/sysdep/widget/divider.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/error.h"
#include "kernel/basic/units.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/rswidget/construct.h"

ZR_SOURCE_NAME("kernel/tbwidget/tbfield");

namespace {

ToolboxFieldHooks gHooks = {};

// With a label the field starts where the label ends; frames without their two pixels move it.
int FieldX(int x, int labelWidth, int noFrame, int thinFrame)
{
    if (labelWidth <= 0) return x;
    const int s = noFrame ? 2 : thinFrame ? 1 : 0;
    return x - s + labelWidth - 1;
}

void Finish(ZrWidget field, int labelWidth, int noFrame, int thinFrame)
{
    if (!field) return;
    if (labelWidth > 0) {
        const int margin = int(GetToolboxLeftMargin());
        if (ZrGetWidgetX(field) < margin) ZrSetWidgetX(field, margin);
    }
    ZrSetTextFieldFlatFrame(field, thinFrame);
    ZrSetTextFieldNoFrame(field, noFrame);
}

int ControlWidth(int width, int x)
{
    if (width >= 0) return width;
    const int inner = gHooks.innerWidth ? gHooks.innerWidth() : 0;
    return inner + width - x;
}

void End(ZrWidget widget, const char* page, const char* name, int shown, int rightMargin, int dy)
{
    if (!widget) return;
    ShowToolboxWidget(widget, shown);
    PlaceToolboxWidget(widget, page, name, rightMargin, 0, dy);
}

}  // namespace

void SetToolboxFieldHooks(const ToolboxFieldHooks& hooks) { gHooks = hooks; }

int ToolboxFieldPixels(double centimetres)
{
    return int(GetScreenPixelsPerMetreX() * centimetres / 100);
}

ZrWidget CreateToolboxTxtField(ZrWidget parent, const char* page, const char* name, int shown,
                               int labelWidth, int x, int y, double widthCm, const char* label,
                               const char* text, int, int, int noFrame, int thinFrame,
                               ZrTextFieldCB change, ZrTextFieldCB enter, void*)
{
    const char* shownLabel = labelWidth > 0 ? label : nullptr;
    ZrWidget field = ZrCreateTextFieldAt(parent, FieldX(x, labelWidth, noFrame, thinFrame), y,
                                         -ToolboxFieldPixels(widthCm), shownLabel, 0, 0, nullptr, 1,
                                         change, enter, nullptr);
    Finish(field, labelWidth, noFrame, thinFrame);
    if (field && text) ZrSetTextFieldInput(field, text);
    End(field, page, name, shown, 0, 2);
    return field;
}

ZrWidget CreateToolboxNumField(ZrWidget parent, const char* page, const char* name, int shown,
                               int labelWidth, int x, int y, double widthCm, const char* label,
                               int value, int minimum, int maximum, int readOnly, int above,
                               int noFrame, int thinFrame, ZrTextFieldCB change,
                               ZrTextFieldCB enter, void*)
{
    const char* shownLabel = labelWidth > 0 ? label : nullptr;
    ZrWidget field = ZrCreateNumericField(parent, FieldX(x, labelWidth, noFrame, thinFrame), y,
                                          -ToolboxFieldPixels(widthCm), shownLabel, above, readOnly,
                                          minimum, maximum, nullptr, change, enter, nullptr);
    Finish(field, labelWidth, noFrame, thinFrame);
    if (field) ZrSetNumericFieldInput(field, value);
    End(field, page, name, shown, 0, 2);
    return field;
}

ZrWidget CreateToolboxDistField(ZrWidget parent, const char* page, const char* name, int shown,
                                int labelWidth, int x, int y, double widthCm, double value,
                                const char* valueText, int minimum, int maximum, int readOnly,
                                int above, int noFrame, int thinFrame, ZrTextFieldCB change,
                                ZrTextFieldCB enter, void*)
{
    ZrWidget field = ZrCreateDistField(parent, FieldX(x, labelWidth, noFrame, thinFrame), y,
                                       -ToolboxFieldPixels(widthCm), nullptr, above, readOnly,
                                       minimum, maximum, nullptr, change, enter, nullptr);
    Finish(field, labelWidth, noFrame, thinFrame);
    double metres = value;
    if (valueText) {
        double parsed = 0;
        if (ParseDist(valueText, &parsed)) metres = parsed;
    }
    if (field) ZrSetDistFieldInput(field, metres);
    End(field, page, name, shown, 0, 2);
    return field;
}

ZrWidget CreateToolboxButton(ZrWidget parent, const char* page, const char* name, int shown, int x,
                             int y, const char* label, int image, double fontSize, int optionA,
                             int optionB, ZrButtonCB press, const char* toolTip)
{
    ZrWidget button = ZrCreateButton(parent, x, y, label, nullptr, 0, 0, press);
    if (!button) return nullptr;
    if (image) ZrSetButtonImageId(button, image);
    if (fontSize > 0) ZrSetButtonFontSize(button, fontSize);
    ZrSetButtonNoFocus(button, optionB);
    ZrSetButtonFlat(button, optionA);
    if (toolTip) ZrSetToolTip(button, toolTip);
    End(button, page, name, shown, 0, 0);
    return button;
}

ZrWidget CreateToolboxDivider(ZrWidget parent, const char* page, const char* name, int shown, int x,
                              int y, int width, const char* text, FontWord font, double fontSize)
{
    ZrWidget divider =
        ZrCreateDivider(parent, x, y, ControlWidth(width, x), text, font, fontSize, nullptr);
    End(divider, page, name, shown, width, 2);
    return divider;
}

ZrWidget CreateToolboxPicture(ZrWidget parent, const char* page, const char* name, int shown,
                              int border, int clientEdge, const char* picture, int x, int y,
                              int width, int height)
{
    ZrWidget canvas = CreatePicture(border, clientEdge, parent, nullptr, nullptr, nullptr, picture,
                                    x, y, ControlWidth(width, x), height);
    End(canvas, page, name, shown, width, 2);
    return canvas;
}

void ShowToolboxWidget(ZrWidget widget, int shown)
{
    ZrClearWidgetGroupShown(widget);
    if (shown)
        ZrSetWidgetWanted(widget);
    else
        ZrClearWidgetWanted(widget);
}

void PlaceToolboxWidget(ZrWidget widget, const char* page, const char* name, int rightMargin,
                        int dx, int dy)
{
    if (gHooks.putWidget) gHooks.putWidget(page, name, widget);
    AdvanceToolboxCursor(ZrGetWidgetWidth(widget) + dx, ZrGetWidgetHeight(widget) + dy);
    if (rightMargin < 0 && gHooks.keepRightMargin) gHooks.keepRightMargin(widget, rightMargin);
}
