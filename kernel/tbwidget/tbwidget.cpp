// The head operations shared by every toolbox widget, and the per-window registries.
#include "kernel/tbwidget/tbwidget.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/tbwidget/registry.h"

ZR_SOURCE_NAME("kernel/tbwidget/tbwidget");

namespace {

using Registry = std::unordered_map<ZrWidget, std::vector<TbWidget*>>;
Registry* gRegistries[kTbKindCount] = {};

void SetBit(TbWidget* w, uint32_t bit, int on)
{
    if (on)
        w->flags |= bit;
    else
        w->flags &= ~bit;
}

}  // namespace

void RegisterTbWidget(int kind, TbWidget* widget)
{
    if (!gRegistries[kind]) gRegistries[kind] = new Registry;
    (*gRegistries[kind])[GetPixWindowWidget(widget->pixWin)].push_back(widget);
}

void UnregisterTbWidget(int kind, TbWidget* widget)
{
    if (!gRegistries[kind]) return;
    auto drop = [widget](std::vector<TbWidget*>& set) {
        set.erase(std::remove(set.begin(), set.end(), widget), set.end());
    };
    auto it = gRegistries[kind]->find(GetPixWindowWidget(widget->pixWin));
    if (it != gRegistries[kind]->end()) {
        drop(it->second);
        return;
    }
    // Its pixel window has let go of the window it was registered under: look everywhere.
    for (auto& [window, set] : *gRegistries[kind]) drop(set);
}

std::vector<TbWidget*> TbWidgetsOf(int kind, ZrWidget window)
{
    if (!gRegistries[kind]) return {};
    auto it = gRegistries[kind]->find(window);
    return it == gRegistries[kind]->end() ? std::vector<TbWidget*> {} : it->second;
}

int32_t TbFontUnits(double size) { return RoundToInt(size * 7.0 / 6.0); }
double TbFontSize(int32_t units) { return units / (7.0 / 6.0); }

void ShowTbWidget(TbWidget* widget, int redraw)
{
    if (!widget) return;
    widget->flags |= kTbShown;
    if (redraw && (widget->flags & kTbDrawn) && IsScreenUpdateEnabled()) widget->drawFn(widget);
}

void HideTbWidget(TbWidget* widget, int erase)
{
    if (!widget) return;
    widget->flags &= ~kTbShown;
    if (erase && IsScreenUpdateEnabled()) widget->eraseFn(widget);
}

void SetTbWidgetShownBit(TbWidget* widget, int bit) { SetBit(widget, kTbShown, bit); }

void SetTbWidgetWanted(TbWidget* widget, int wanted, int shownNow, int redraw)
{
    if (!widget) return;
    SetBit(widget, kTbUnwanted, !wanted);
    if (!wanted)
        HideTbWidget(widget, redraw);
    else if (shownNow)
        ShowTbWidget(widget, redraw);
}

int IsTbWidgetWanted(const TbWidget* widget)
{
    return widget && !(widget->flags & kTbUnwanted) ? 1 : 0;
}
void SetTbWidgetDrawable(TbWidget* widget, int bit) { SetBit(widget, kTbDrawn, bit); }

void SetTbWidgetActive(TbWidget* widget, int on, int redraw)
{
    if (!widget) return;
    SetBit(widget, kTbActive, on);
    SetBit(widget, kTbDrawn, on);
    if (redraw && (widget->flags & kTbShown) && IsScreenUpdateEnabled()) {
        if (on)
            widget->drawFn(widget);
        else
            widget->eraseFn(widget);
    }
}

void SetTbWidgetEnabled(TbWidget* widget, int on, int redraw)
{
    if (!widget) return;
    SetBit(widget, kTbEnabled, on);
    SetTbWidgetActive(widget, (widget->flags & kTbActive) ? 1 : 0, redraw);
}

int IsTbWidgetShown(const TbWidget* widget) { return (widget->flags & kTbShown) ? -1 : 0; }
int IsTbWidgetDrawn(const TbWidget* widget) { return TbMayPaint(widget) ? 1 : 0; }
int IsTbWidgetEnabled(const TbWidget* widget)
{
    return widget && (widget->flags & kTbEnabled) ? -1 : 0;
}

RectValue GetTbWidgetBounds(TbWidget* widget, int* flag)
{
    if (TbMayPaint(widget)) {
        if (flag) *flag = 1;
        return widget->boundsFn(widget);
    }
    if (flag) *flag = 0;
    return RectValue {0, 0, 0, 0};
}

void DeleteTbWidget(TbWidget* widget)
{
    if (widget) widget->freeFn(widget);
}

void DeleteAllTbWidgets()
{
    for (Registry*& registry : gRegistries) {
        delete registry;
        registry = nullptr;
    }
}
