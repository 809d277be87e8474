// The toolbox label.
#include "kernel/tbwidget/label.h"

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/tbwidget/registry.h"

ZR_SOURCE_NAME("kernel/tbwidget/label");

namespace {

ToolboxFontFn gToolboxFont = nullptr;

double Height(const Label* l) { return TbFontSize(int32_t(l->size & 0xFFFFu)); }

void Free(TbWidget* w) { DeleteLabel(static_cast<Label*>(w)); }
void Draw(TbWidget* w) { DrawLabel(static_cast<Label*>(w)); }
int Erase(TbWidget* w) { return EraseLabel(static_cast<Label*>(w)); }
RectValue Bounds(TbWidget* w) { return GetLabelBounds(static_cast<Label*>(w)); }

}  // namespace

void SetToolboxFontSource(ToolboxFontFn font) { gToolboxFont = font; }

Label* NewLabel(PixWindowRec* pixWin, const char* text, FontWord font, int size, double x, double y)
{
    auto* l = new Label;
    l->flags = kTbDrawn | kTbActive | kTbEnabled;
    l->typeName = "Label";
    l->pixWin = pixWin;
    l->freeFn = &Free;
    l->drawFn = &Draw;
    l->eraseFn = &Erase;
    l->boundsFn = &Bounds;
    l->text = text ? text : "";
    l->font = font;
    l->size = uint32_t(TbFontUnits(size)) & 0xFFFFu;
    l->x = x;
    l->y = y;
    return l;
}

Label* CreateLabel(PixWindowRec* pixWin, const char* text, FontWord font, int size, double x,
                   double y)
{
    Label* l = NewLabel(pixWin, text, font, size, x, y);
    RegisterTbWidget(kTbLabels, l);
    return l;
}

Label* CreateFontLabel(PixWindowRec* pixWin, const char* text, int size, int bold, int italic,
                       double x, double y)
{
    const FontWord font = gToolboxFont ? gToolboxFont(bold, italic) : MakeFont(4, bold, italic);
    return CreateLabel(pixWin, text, font, size, x, y);
}

void SetLabelText(Label* label, const char* text) { label->text = text ? text : ""; }

void ChangeLabelText(Label* label, const char* text)
{
    const bool active = (label->flags & kTbActive) != 0;
    if (!label->text.empty() && active) EraseLabel(label);
    SetLabelText(label, text);
    if (active) DrawLabel(label);
}

RectValue GetLabelTextBox(Label* label)
{
    return ScrnTextSurface(Height(label), label->font, 0, label->text.c_str());
}

RectValue GetLabelBounds(Label* label)
{
    if (!TbMayPaint(label)) return RectValue {label->x, label->y, 0, 0};
    RectValue r = GetLabelTextBox(label);
    r.x += label->x;
    r.y += label->y;
    return r;
}

void DrawLabel(Label* label)
{
    if (!TbMayPaint(label) || !IsScreenUpdateEnabled() || !label->pixWin) return;
    PixWindowRec* px = label->pixWin;
    ZrAcquirePxDC(px);
    const bool enabled = (label->flags & kTbEnabled) && ZrIsWidgetEnabled(GetPixWindowWidget(px));
    if (!enabled) {
        ScrnSetPx2(px, 1, ZrGetBtnHighlightColor());
        ScrnText(px, label->x + 1, label->y + 1, Height(label), label->font, label->text.c_str(),
                 0);
        ScrnSetPx2(px, 1, ZrGetBtnShadowColor());
    } else {
        ScrnSetPx2(px, 1, ZrGetBtnTextColor());
    }
    ScrnText(px, label->x, label->y, Height(label), label->font, label->text.c_str(), 0);
    ZrReleasePxDC(px);
}

int EraseLabel(Label* label)
{
    if (!IsScreenUpdateEnabled() || !label->pixWin) return 0;
    RectValue r = GetLabelTextBox(label);
    ScrnClear(label->pixWin, r.x + label->x, r.y + label->y, double(r.width) + 2, r.height);
    return 0;
}

void RedrawLabels(ZrWidget window, RectValue damaged)
{
    if (!IsScreenUpdateEnabled()) return;
    for (TbWidget* w : TbWidgetsOf(kTbLabels, window)) {
        auto* l = static_cast<Label*>(w);
        RectValue r = GetLabelBounds(l);
        if (IsRectOverlap(&r, &damaged)) DrawLabel(l);
    }
}

void DeleteLabel(Label* label)
{
    if (!label) return;
    UnregisterTbWidget(kTbLabels, label);
    delete label;
}
