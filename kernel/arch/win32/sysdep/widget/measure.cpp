// Widget sizes as their creators work them out (message.cpp, button.cpp, textfield.cpp,
// checkbox.cpp, slider.cpp, combobox.cpp), measured on the screen's context: every window's
// context on the screen measures text alike.
#include "kernel/arch/win32/sysdep/widget/measure.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/win32draw.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"
#include "kernel/basic/colour.h"

namespace {

// The dialogs' font and size (MakeFont(4, 0, 0) at 11 points), as the creators take it.
constexpr double kPoints = 11;

// Measures on the screen's context and puts the old font back before returning, so the caller may
// delete its font straight away. An empty text serves to get the metrics alone, as in
// ZrMeasureTextField.
SIZE FontExtent(HFONT font, const char* text, TEXTMETRICA* tm = nullptr)
{
    SIZE extent = {};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &extent);
    if (tm) GetTextMetricsA(dc, tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return extent;
}

void SysText(const char* text, int bold, int* width, int* height, int* descent)
{
    TEXTMETRICA tm = {};
    const SIZE size = FontExtent(ZrGetSysFont(bold), text, &tm);
    *width = size.cx;
    *height = size.cy;
    *descent = tm.tmDescent;
}

}  // namespace

void ZrMeasureFittedMessage(const char* label, int* width, int* height)
{
    *width = *height = 0;
    // If the font can't be made, the answer is width 0 and height 1.
    if (HFONT f = ZrCreateFont(MakeFont(4, 0, 0), ZrFontPixels(kPoints), 0, 0)) {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, f);
        ZrFittedLineSize(dc, label ? label : "", width, height);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        // Only after the old font is selected again: a font still selected into a context can't be
        // deleted.
        DeleteObject(f);
    }
    *height += 1;
}

void ZrMeasureButton(const char* label, int* width, int* height)
{
    ZrButtonTextSize(nullptr, label ? label : "", width, height);
}

void ZrMeasureTextField(int length, int lines, int* width, int* height)
{
    TEXTMETRICA tm = {};
    if (HFONT f = ZrCreateFont(MakeFont(4, 0, 0), ZrFontPixels(ZrFontPoints(ZrFontPixels(kPoints))),
                               0, 0)) {
        FontExtent(f, "", &tm);
        DeleteObject(f);
    }
    const int a = tm.tmAveCharWidth;
    // A positive length counts characters: 10 at an average width of 6 give 11 * 6 * 5 / 4 = 82
    // pixels, dividing last to lose least. A length of -120 means 120 pixels.
    const int editWidth = length > 0 ? ((length + 1) * a * 5) / 4 : -length;
    // Lines follow the same scheme: 2 lines of height 13 without leading give 26, and -40 means 40
    // pixels.
    const int editHeight = lines > 0 ? lines * (tm.tmHeight + tm.tmExternalLeading) : -lines;
    // The edit box inside a frame of 3 pixels on each side.
    *width = editWidth + 6;
    *height = editHeight + 6;
}

// Walks the choices as a layout would, with nextX and nextY as the running position. Vertical
// groups grow downwards and take the widest choice; horizontal ones grow to the right and take the
// highest.
void ZrMeasureCheckBoxGroup(const char* label, int exclusive, int vertical, int labelAbove,
                            const char* const* choices, int count, int* width, int* height)
{
    (void)exclusive;
    if (!label) label = "";
    int w = 0, h = 0, d = 0;
    SysText(label, 1, &w, &h, &d);
    int nextX = labelAbove ? 10 : 0;
    int nextY = labelAbove ? 18 : (vertical ? 0 : 2);
    int frameWidth = 0, widest = 0, rowHeight = 0;
    if (labelAbove) {
        frameWidth = w + 15;
    } else {
        int mw = 0, mh = 0;
        // A label beside the choices is measured as a fitted message, and the choices start 6
        // pixels after it.
        ZrMeasureFittedMessage(label, &mw, &mh);
        nextX += mw + 6;
    }
    *width = w + 15;
    *height = h;
    // With no choices the size set from the label above stands.
    for (int i = 0; i < count; i++) {
        // An empty or null choice is measured as "I", so that it still has the height of a text
        // line.
        const char* text = choices[i] && choices[i][0] ? choices[i] : "I";
        int tw = 0, th = 0;
        SysText(text, 0, &tw, &th, &d);
        tw += 20;
        widest = std::max(widest, labelAbove ? tw + 15 : tw + 2);
        rowHeight = std::max(rowHeight, labelAbove ? th + 10 : (vertical ? th + 2 : th + 4));
        if (vertical)
            nextY += th + 10;
        else
            nextX += tw + 15;
        // Worked out again in each round; the last one counts. Take a label 40 wide beside two
        // choices of 30 x 13 with descent 3. Vertical: width 46 + 52 = 98, height 46 + 3 = 49.
        // Horizontal: width 46 + 65 + 65 - 11 = 165, height 2 + 3 + 17 = 22.
        if (vertical) {
            *width = nextX + std::max(widest, frameWidth);
        } else {
            *width = labelAbove ? nextX : nextX - 11;
            if (labelAbove) *width = std::max(*width, frameWidth + 15);
        }
        *height = nextY + d + (vertical ? 0 : rowHeight);
    }
}

void ZrMeasureSlider(const char* label, int minimum, int maximum, int length, int vertical,
                     int showValue, int showRange, int* width, int* height)
{
    int textW = 0, textH = 0;
    ZrMeasureFittedMessage(label ? label : "", &textW, &textH);
    // cx and cy run along the parts in order: label, value field, first end of the range, bar,
    // second end.
    int cx = 1 + textW, cy = 2;
    if (showValue) {
        cx += 6;
        int fw = 0, fh = 0;
        ZrMeasureTextField(ZrSliderFieldDigits(minimum, maximum), 1, &fw, &fh);
        cx += fw + (vertical ? 1 : 6);
    }
    cx += 3;
    const int thick = std::max(textH, 18);
    char end[32];
    int firstW = 0, firstH = 0, secondW = 0, secondH = 0;
    if (showRange) {
        // A vertical slider has its maximum first, at the top; a horizontal one has its minimum
        // first, at the left.
        std::snprintf(end, sizeof end, "%d", vertical ? maximum : minimum);
        ZrMeasureFittedMessage(end, &firstW, &firstH);
        if (vertical) {
            cy += firstH + 5;
            // Centres the bar on the number above it: 30 wide over a bar 18 thick moves it by 15 -
            // 9 = 6.
            cx += firstW / 2 - thick / 2;
        } else {
            cx += firstW + 5;
        }
    }
    const int tw = vertical ? thick : length, th = vertical ? length : thick;
    if (vertical)
        cy += th + 5;
    else
        cx += tw + 5;
    if (showRange) {
        std::snprintf(end, sizeof end, "%d", vertical ? minimum : maximum);
        ZrMeasureFittedMessage(end, &secondW, &secondH);
    }
    // A horizontal example: label 40 x 14, no value field, end numbers 6 and 18 wide, length 100.
    // cx goes 41, 44, 55, 160, so the width is 160 + 18 + 1 = 179 and the height 2 + 18 + 3 = 23.
    if (vertical && showRange) {
        *width = cx + thick / 2 + std::max(thick / 2, firstW / 2) + 3;
        *height = cy + secondH + 1;
    } else if (vertical) {
        *width = cx + thick;
        *height = cy;
    } else if (showRange) {
        *width = cx + secondW + 1;
        *height = cy + thick + 3;
    } else {
        *width = cx;
        *height = cy + thick;
    }
}

int ZrMeasureDropDownListBoxWidth(const char* const* labels, int count, int minimumWidth)
{
    int widest = 0;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ZrGetSysFont(0));
    for (int i = 0; i < count; i++) {
        SIZE size = {};
        const char* text = labels[i] ? labels[i] : "";
        const int w =
            GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size) ? size.cx : -1;
        // A label that can't be measured counts as -1 and so never widens the box.
        widest = std::max(widest, w);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // A widest label of 80 with a metric of 17 gives 109; a minimumWidth of 150 would win over it.
    return std::max(widest + 12 + GetSystemMetrics(SM_CYHSCROLL), minimumWidth);
}

int ZrMeasureDropDownListBoxHeight(ZrWidget parent, int height)
{
    // A null parent or a box that can't be made answers 0. The probe is a real child of the parent
    // until it is destroyed below.
    ZrWidget probe = parent ? ZrCreateDropDownListBox(parent, 0, 0, 100, height, nullptr) : nullptr;
    if (!probe) return 0;
    const int measured = ZrGetWidgetHeight(probe);
    DestroyWindow(ToHwnd(probe));
    return measured;
}
