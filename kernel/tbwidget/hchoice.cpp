// The horizontal choice: layout from measured texts (nothing cached but the bounds of the last
// paint), painting, selection, presses and tooltips.
#include "kernel/tbwidget/hchoice.h"

#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/draw/shade.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/rswidget/construct.h"
#include "kernel/tbwidget/label.h"
#include "kernel/tbwidget/registry.h"

// Lays out, paints and operates a titled row of buttons of which at most one is selected. Every
// layout starts at the title box and places each button to the right of all before it, measuring
// the labels anew, so a changed label shifts the buttons after it. DrawHChoice stores the bounds
// it painted, and hit tests and tooltips rely on them, so they follow the last paint. Selections
// go through SetHChoiceSelIndex, which refuses disabled items, and callers decide whether to
// notify and repaint. Relabelling does not repaint: erase first, change the label, then draw.
ZR_SOURCE_NAME("kernel/tbwidget/hchoice");

namespace {

constexpr double kMargin = 4;
constexpr const char* kImpossible =
    "Ostravend has produced an error that should be logically impossible";

// The size is stored in the units TbFontUnits gives; measuring and drawing need it converted back.
double TextHeight(const HChoice* c) { return TbFontSize(c->size); }

void Free(TbWidget* w) { DeleteHChoice(static_cast<HChoice*>(w)); }
void Draw(TbWidget* w) { DrawHChoice(static_cast<HChoice*>(w)); }
int Erase(TbWidget* w) { return EraseHChoice(static_cast<HChoice*>(w)); }
RectValue Bounds(TbWidget* w) { return GetHChoiceBounds(static_cast<HChoice*>(w)); }

// Logs an index out of range and returns null, so callers must test the result. With three items,
// index 3 is reported against the range 0..2.
HChoiceItem* ItemAt(const HChoice* c, int index)
{
    if (index < 0 || index >= int(c->items.size())) {
        ZR_ERROR("ERROR", "index %d out of range (0..%d)", index, int(c->items.size()) - 1);
        return nullptr;
    }
    return c->items[size_t(index)];
}

// Ascent and descent over "Qp" and every label; the row adds the inset above and below.
void TextExtent(const HChoice* c, double* ascent, double* rowHeight)
{
    const double h = TextHeight(c);
    double a = 0, d = 0;
    // Starting from "Qp" gives the row a usable height when there are no items or just empty
    // labels. With 10 up, 3 down and an inset of 2, the row is 17 high.
    ScrnTextHeight(h, c->font, 0, "Qp", &a, &d);
    double up = std::fabs(a), down = std::fabs(d);
    for (const HChoiceItem* item : c->items) {
        ScrnTextHeight(h, c->font, 0, item->label.c_str(), &a, &d);
        up = std::max(up, std::fabs(a));
        down = std::max(down, std::fabs(d));
    }
    *ascent = up;
    *rowHeight = up + down + 2 * HChoiceInset();
}

bool Painting() { return IsScreenUpdateEnabled() != 0; }

void Text(PixWindowRec* px, double x, double y, const HChoice* c, const char* text, bool enabled)
{
    const double h = TextHeight(c);
    if (!enabled) {
        // Disabled text is drawn twice for an engraved look: a highlight copy one pixel right and
        // down, then the shadow colour over it. The order matters, as the second copy must lie on
        // top.
        ScrnSetPx2(px, 1, ZrGetBtnHighlightColor());
        ScrnText(px, x + 1, y + 1, h, c->font, text, 0);
        ScrnSetPx2(px, 1, ZrGetBtnShadowColor());
    } else {
        ScrnSetPx2(px, 1, ZrGetBtnTextColor());
    }
    ScrnText(px, x, y, h, c->font, text, 0);
}

// Points downwards, as y grows down the screen: (cx, cy) is the tip and the base lies three pixels
// above it.
void Triangle(PixWindowRec* px, int cx, int cy, rgb colour)
{
    ScrnSetPx3(px, 1, colour, colour);
    ScrnResetPolygon();
    ScrnAddPolyLineXY(cx, cy);
    ScrnAddPolyLineXY(cx - 3, cy - 3);
    ScrnAddPolyLineXY(cx + 3, cy - 3);
    ScrnPolygon(px);
}

void Select(HChoice* c, const char* name, bool notify, bool paint, bool report)
{
    const int index = FindHChoiceItem(c, name);
    if (index < 0) {
        if (report) ZR_ERROR("ERROR", "%s", kImpossible);
        return;
    }
    // A disabled item ends the call here, before any callback or repaint. The callback runs before
    // the paint, so labels it changes are drawn at once.
    if (!SetHChoiceSelIndex(c, index)) return;
    if (notify) NotifyHChoiceSelect(c, index, 1);
    if (paint && TbMayPaint(c) && Painting()) DrawHChoice(c);
}

}  // namespace

double HChoiceInset() { return GetFieldMargin(); }

// Leaves the choice unregistered, so its maker must draw, click and delete it; CreateHChoice adds
// the registration. The y given is the text baseline, not the top of the row, and nothing is
// selected at first.
HChoice* NewHChoice(PixWindowRec* pixWin, const char* title, FontWord font, int size, double x,
                    double y, HChoiceSelectFn selectFn, HChoiceToolTipFn toolTipFn)
{
    auto* c = new HChoice;
    c->flags = kTbDrawn | kTbActive | kTbEnabled;
    c->typeName = "HChoice";
    c->pixWin = pixWin;
    c->freeFn = &Free;
    c->drawFn = &Draw;
    c->eraseFn = &Erase;
    c->boundsFn = &Bounds;
    c->title = title ? title : "";
    c->font = font;
    c->size = TbFontUnits(size);
    c->x = x;
    c->y = y;
    c->items.reserve(4);
    c->selected = -1;
    c->bounds = RectValue {0, 0, 0, 0};
    c->selectFn = selectFn;
    c->toolTipFn = toolTipFn;
    return c;
}

HChoice* CreateHChoice(PixWindowRec* pixWin, const char* title, FontWord font, int size, double x,
                       double y, HChoiceSelectFn selectFn, HChoiceToolTipFn toolTipFn)
{
    HChoice* c = NewHChoice(pixWin, title, font, size, x, y, selectFn, toolTipFn);
    RegisterTbWidget(kTbHChoices, c);
    return c;
}

// Names are not checked for duplicates, and FindHChoiceItem returns the first match, so a second
// item of the same name cannot be reached by name.
void AppendHChoice(HChoice* choice, const char* label, const char* name)
{
    choice->items.push_back(new HChoiceItem {label ? label : "", name ? name : "", 1, 0, 0});
}

void SetHChoiceItemLabel(HChoice* choice, int index, const char* label)
{
    if (HChoiceItem* item = ItemAt(choice, index)) item->label = label ? label : "";
}

// The pointer belongs to the item and goes stale when the item is relabelled or deleted.
const char* GetHChoiceItemLabel(const HChoice* choice, int index)
{
    const HChoiceItem* item = ItemAt(choice, index);
    return item ? item->label.c_str() : nullptr;
}

const char* GetHChoiceItemName(const HChoice* choice, int index)
{
    const HChoiceItem* item = ItemAt(choice, index);
    return item ? item->name.c_str() : nullptr;
}

const char* GetHChoiceSelLabel(const HChoice* choice)
{
    return choice->selected < 0 ? nullptr : GetHChoiceItemLabel(choice, choice->selected);
}

const char* GetHChoiceSelName(const HChoice* choice)
{
    return choice->selected < 0 ? nullptr : GetHChoiceItemName(choice, choice->selected);
}

int FindHChoiceItem(const HChoice* choice, const char* name)
{
    if (!name) return -1;
    for (size_t i = 0; i < choice->items.size(); ++i)
        if (choice->items[i]->name == name) return int(i);
    return -1;
}

int HasHChoiceItem(const HChoice* choice, const char* name)
{
    return FindHChoiceItem(choice, name) >= 0 ? 1 : 0;
}

int CountHChoiceItems(const HChoice* choice) { return int(choice->items.size()); }

// A refused index leaves the earlier selection in place. Choosing the selected item again still
// returns 1, so a repeated press notifies again; the "Other" button of a colour choice needs this
// to close its drop-down.
int SetHChoiceSelIndex(HChoice* choice, int index)
{
    if (index < 0 || index >= int(choice->items.size())) return 0;
    if (!choice->items[size_t(index)]->enabled) return 0;
    choice->selected = index;
    return 1;
}

// The flag tells the callback where the selection came from: 0 for a press in ClickHChoice, 1 for
// a selection made by code.
void NotifyHChoiceSelect(HChoice* choice, int index, int flag)
{
    if (!choice->selectFn || index < 0 || index >= int(choice->items.size())) return;
    // The callback may relabel items; it gets its own copies.
    std::string label = choice->items[size_t(index)]->label;
    std::string name = choice->items[size_t(index)]->name;
    choice->selectFn(choice, label.c_str(), name.c_str(), flag);
}

void SelectHChoiceName(HChoice* choice, const char* name)
{
    Select(choice, name, true, true, true);
}

// Notifies but does not repaint, so a caller that wants the new selection seen must draw the
// choice itself.
void SelectHChoiceIndex(HChoice* choice, int index)
{
    if (SetHChoiceSelIndex(choice, index)) NotifyHChoiceSelect(choice, index, 1);
}

void SelectHChoiceNameNoRedraw(HChoice* choice, const char* name)
{
    Select(choice, name, true, false, false);
}

// Sends no notification and does not repaint. It differs from TrySetHChoiceSelName in treating a
// missing name as an error and logging it.
void SetHChoiceSelName(HChoice* choice, const char* name)
{
    if (FindHChoiceItem(choice, name) < 0) {
        zprintf("CANT HAPPEN (%s)\n", name ? name : "");
        ZR_ERROR("ERROR", "%s", kImpossible);
        return;
    }
    Select(choice, name, false, false, false);
}

void TrySetHChoiceSelName(HChoice* choice, const char* name)
{
    Select(choice, name, false, false, false);
}

void MarkHChoiceItem(HChoice* choice, const char* name, int marked)
{
    const int index = FindHChoiceItem(choice, name);
    if (index < 0) {
        ZR_ERROR("ERROR", "%s", kImpossible);
        return;
    }
    HChoiceItem* item = choice->items[size_t(index)];
    const int32_t now = marked ? 1 : 0;
    // Leaves before the repaint when the mark would not change.
    if (item->marked == now) return;
    item->marked = now;
    if (TbMayPaint(choice) && Painting()) DrawHChoice(choice);
}

void SetHChoiceItemEnabled(HChoice* choice, int index, int enabled)
{
    if (HChoiceItem* item = ItemAt(choice, index)) item->enabled = enabled ? 1 : 0;
}

RectValue GetHChoiceTitleBox(HChoice* choice, double* ascent, double* rowHeight)
{
    double up = 0, row = 0;
    TextExtent(choice, &up, &row);
    if (ascent) *ascent = up;
    if (rowHeight) *rowHeight = row;
    // The choice's y is the baseline, so the row's top lies the ascent and one inset above it.
    // This keeps title and buttons on one line whatever the label heights.
    const double top = choice->y - up - HChoiceInset();
    if (choice->title.empty()) return RectValue {choice->x - kMargin, top, 0, float(row)};
    const double w =
        ScrnTextSurface(TextHeight(choice), choice->font, 0, choice->title.c_str()).width;
    // The title ends a little before x: with x 100 and a text 30 wide the box runs from 66 to 98,
    // and the first button starts at 99. Without a title the empty box sits at 96 and the first
    // button at 97.
    return RectValue {choice->x - w - kMargin, top, float(w + 2), float(row)};
}

// The previous box must cover everything laid out so far, since the new one starts one pixel past
// its right edge. A text 40 wide gives a box of 48, or 66 with a mark in a row 18 high. The index
// is not checked.
RectValue GetHChoiceItemBox(HChoice* choice, int index, RectValue previous, double rowHeight)
{
    const HChoiceItem* item = choice->items[size_t(index)];
    double width = ScrnTextSurface(TextHeight(choice), choice->font, 0, item->label.c_str()).width +
                   2 * kMargin;
    if (item->marked) width += rowHeight;
    return RectValue {previous.x + previous.width + 1, previous.y, float(width), float(rowHeight)};
}

RectValue GetHChoiceBounds(HChoice* choice)
{
    double row = 0;
    RectValue all = GetHChoiceTitleBox(choice, nullptr, &row);
    for (int i = 0; i < int(choice->items.size()); ++i)
        ExtendRect(&all, GetHChoiceItemBox(choice, i, all, row));
    return all;
}

// Cuts the title off the left: bounds at x 66 with width 200 and a title box 32 wide become x 98
// and width 168.
RectValue GetHChoiceItemsBounds(HChoice* choice)
{
    RectValue title = GetHChoiceTitleBox(choice, nullptr, nullptr);
    RectValue r = GetHChoiceBounds(choice);
    r.x += title.width;
    r.width -= title.width;
    return r;
}

RectValue GetHChoiceSelBox(HChoice* choice)
{
    double row = 0;
    RectValue all = GetHChoiceTitleBox(choice, nullptr, &row);
    if (choice->items.empty()) return all;
    // With nothing selected the last item stands in, so a drop-down placed by this box still has
    // an anchor. Without items the title box is returned.
    const int wanted = choice->selected >= 0 ? choice->selected : int(choice->items.size()) - 1;
    RectValue box = all;
    for (int i = 0; i <= wanted; ++i) {
        box = GetHChoiceItemBox(choice, i, all, row);
        ExtendRect(&all, box);
    }
    return box;
}

void DrawHChoice(HChoice* choice)
{
    if (!TbMayPaint(choice) || !Painting()) return;
    PixWindowRec* px = choice->pixWin;
    if (!px) return;
    // Acquire and release must stay paired, so the early exits come before this line and there is
    // no return between the two.
    ZrAcquirePxDC(px);
    double ascent = 0, row = 0;
    const RectValue title = GetHChoiceTitleBox(choice, &ascent, &row);
    ScrnFillRect(px, title.x, title.y, double(title.width), double(title.height), MakeRgbKind(2));
    ScrnSetDrawMode(px, 2);
    // Greys the whole row if either the choice or its window is disabled; an item can also be
    // greyed by itself below.
    const bool enabled = (choice->flags & kTbEnabled) && ZrIsWidgetEnabled(GetPixWindowWidget(px));
    if (!choice->title.empty())
        Text(px, title.x, choice->y, choice, choice->title.c_str(), enabled);
    RectValue all = title;
    for (int i = 0; i < int(choice->items.size()); ++i) {
        HChoiceItem* item = choice->items[size_t(i)];
        const RectValue box = GetHChoiceItemBox(choice, i, all, row);
        const bool itemEnabled = enabled && item->enabled;
        ScrnDrawShadeRect(px, box.x, box.y, box.width, row, i == choice->selected, MakeRgbKind(2),
                          MakeRgbKind(3), 0);
        double room = box.width - kMargin;
        if (item->marked) {
            // The mark's square keeps one pixel free within the button: in a box 18 high its side
            // is 16 and it ends one pixel before the right edge.
            const double side = box.height - 2;
            const double mx = box.x + box.width - box.height + 1, my = box.y + 1;
            ScrnDrawThinShadeRect(px, mx, my, float(side), float(side), 0);
            const int cx = int(mx + side / 2), cy = int(my + side / 2 + 1);
            if (!itemEnabled) {
                Triangle(px, cx + 1, cy + 1, ZrGetBtnHighlightColor());
                Triangle(px, cx, cy, ZrGetBtnShadowColor());
            } else {
                Triangle(px, cx, cy, ZrGetBtnTextColor());
            }
            room -= box.height;
        }
        char* fitted = nullptr;
        double fittedWidth = 0;
        ScrnFitTextToWidth(px, TextHeight(choice), choice->font, item->label.c_str(), room, &fitted,
                           &fittedWidth);
        const char* shown = fitted ? fitted : item->label.c_str();
        // Remembers whether the label had to be shortened to fit. It is compared before the fitted
        // text is freed below.
        item->cut = strlen(shown) < item->label.size() ? 1 : 0;
        Text(px, box.x + kMargin, choice->y, choice, shown, itemEnabled);
        delete[] fitted;
        // The gap before an item is a line unless the item before it is the pressed one.
        if (i > 0 && i - 1 != choice->selected) {
            ScrnSetPx2(px, 1, ZrGetBtnShadowColor());
            // The line falls in the one-pixel gap that GetHChoiceItemBox leaves between
            // neighbours.
            ScrnVector(px, all.x + all.width, all.y + 1, all.x + all.width, all.y + row);
        }
        ExtendRect(&all, box);
    }
    // Hit tests and tooltips use these bounds, so they are stored once all buttons have been
    // placed.
    choice->bounds = all;
    ZrReleasePxDC(px);
}

int EraseHChoice(HChoice* choice)
{
    if (!Painting() || !choice->pixWin) return 0;
    // Measures with the labels as they are now, so it must be called before a label changes. The
    // extra pixel each way also clears the right and lower edge.
    RectValue r = GetHChoiceBounds(choice);
    ScrnClear(choice->pixWin, r.x, r.y, double(r.width) + 1, double(r.height) + 1);
    return 0;
}

int HitHChoiceItem(HChoice* choice, PointValue point)
{
    // Tests the painted bounds first, then lays the row out afresh to find the button. The title
    // and the gaps between buttons give -1.
    if (!IsPointInRect(point, choice->bounds)) return -1;
    double row = 0;
    RectValue all = GetHChoiceTitleBox(choice, nullptr, &row);
    for (int i = 0; i < int(choice->items.size()); ++i) {
        const RectValue box = GetHChoiceItemBox(choice, i, all, row);
        if (IsPointInRect(point, box)) return i;
        ExtendRect(&all, box);
    }
    return -1;
}

void ClickHChoice(HChoice* choice, double x, double y)
{
    // A press counts just when the choice is shown, drawn and enabled, all three together.
    if ((choice->flags & (kTbShown | kTbDrawn | kTbEnabled)) != (kTbShown | kTbDrawn | kTbEnabled))
        return;
    const int index = HitHChoiceItem(choice, MakePoint(x, y));
    if (index < 0 || !SetHChoiceSelIndex(choice, index)) return;
    // Runs before the drawing, so a callback that relabels a button gets its text painted in the
    // same press.
    NotifyHChoiceSelect(choice, index, 0);
    if (Painting()) DrawHChoice(choice);
}

void ClickHChoices(ZrWidget window, double x, double y)
{
    for (TbWidget* w : TbWidgetsOf(kTbHChoices, window))
        ClickHChoice(static_cast<HChoice*>(w), x, y);
}

void RedrawHChoices(ZrWidget window, RectValue damaged)
{
    if (!Painting()) return;
    for (TbWidget* w : TbWidgetsOf(kTbHChoices, window)) {
        auto* c = static_cast<HChoice*>(w);
        if (!TbMayPaint(c)) continue;
        RectValue r = GetHChoiceBounds(c);
        if (IsRectOverlap(&r, &damaged)) DrawHChoice(c);
    }
}

int GetHChoiceToolTip(ZrWidget window, PointValue point, char* buffer, int size)
{
    for (TbWidget* w : TbWidgetsOf(kTbHChoices, window)) {
        auto* c = static_cast<HChoice*>(w);
        // The first visible choice under the point ends the search, and the result is 1 even if it
        // has no tooltip callback.
        if (!TbMayPaint(c) || !IsPointInRect(point, c->bounds)) continue;
        if (c->toolTipFn) {
            int index = HitHChoiceItem(c, point);
            if (index < 0) index = c->selected;
            const HChoiceItem* item = index >= 0 ? c->items[size_t(index)] : nullptr;
            c->toolTipFn(c, item ? item->label.c_str() : nullptr,
                         item ? item->name.c_str() : nullptr, point.x, point.y, buffer, size);
        }
        return 1;
    }
    return 0;
}

void DeleteHChoice(HChoice* choice)
{
    if (!choice) return;
    // Also reached for the buttons of a colour choice, which were never put on this list.
    UnregisterTbWidget(kTbHChoices, choice);
    for (HChoiceItem* item : choice->items) delete item;
    delete choice;
}

// Tells the widgets apart by typeName, so these texts must match those the constructors set. Other
// types, a colour choice among them, are left where they are, and nothing is repainted.
void SetTbWidgetPos(TbWidget* widget, double x, double y)
{
    if (!widget) return;
    if (strcmp(widget->typeName, "HChoice") == 0) {
        auto* c = static_cast<HChoice*>(widget);
        c->x = x;
        c->y = y;
    } else if (strcmp(widget->typeName, "Label") == 0) {
        auto* l = static_cast<Label*>(widget);
        l->x = x;
        l->y = y;
    }
}

double GetTbWidgetFontSize(const TbWidget* widget)
{
    if (!widget) return 0;
    if (strcmp(widget->typeName, "HChoice") == 0)
        return TbFontSize(static_cast<const HChoice*>(widget)->size);
    // A label's size uses just the low 16 bits here; higher bits are masked off before the
    // conversion.
    if (strcmp(widget->typeName, "Label") == 0)
        return TbFontSize(int32_t(static_cast<const Label*>(widget)->size & 0xFFFFu));
    return 0;
}
