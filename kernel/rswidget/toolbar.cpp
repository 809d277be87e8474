// Tool bars: entries kept per bar widget, laid out from x = 2 and drawn with shaded lines.
#include "kernel/rswidget/toolbar.h"

#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/shade.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/error.h"

ZR_SOURCE_NAME("kernel/rswidget/toolbar");

namespace {

std::unordered_map<ZrWidget, BarEntries*>* gBars = nullptr;
BarSelectionFn gSelection = nullptr;

constexpr uint32_t kVisibleBit = 1u << 16;

BarEntries* HolderOf(ZrWidget bar)
{
    if (!gBars) return nullptr;
    auto it = gBars->find(bar);
    return it == gBars->end() ? nullptr : it->second;
}

void Append(ZrWidget bar, BarEntry* entry)
{
    if (!gBars) gBars = new std::unordered_map<ZrWidget, BarEntries*>;
    BarEntries*& holder = (*gBars)[bar];
    if (!holder) holder = new BarEntries;
    holder->entries.push_back(entry);
}

int SpaceWidth(const BarEntry* entry)
{
    int size = GetBarEntrySize(entry);
    return size == 0 ? 8 : size;
}

}  // namespace

BarEntry* NewBarEntry(ZrWidget widget, BarUpdateFn update, int kind, int size, int visible)
{
    auto* entry = new BarEntry {widget, update, 0};
    // Sizes from 256 on do not fit the byte; they are kept as 255 (read back signed).
    const uint32_t sizeByte = size >= 256 ? 255u : uint32_t(size) & 0xFFu;
    entry->packed = (uint32_t(kind) & 0xFFu) | (sizeByte << 8) | (visible ? kVisibleBit : 0u);
    return entry;
}

int GetBarEntryKind(const BarEntry* entry) { return int8_t(entry->packed & 0xFFu); }
int GetBarEntrySize(const BarEntry* entry) { return int8_t((entry->packed >> 8) & 0xFFu); }
int IsBarEntryVisible(const BarEntry* entry) { return (entry->packed & kVisibleBit) ? 1 : 0; }

void AddBarWidget(ZrWidget bar, ZrWidget widget, BarUpdateFn update, int kind, int visible)
{
    Append(bar, NewBarEntry(widget, update, kind, 0, visible));
}

void AddBarSpace(ZrWidget bar, int size, int visible)
{
    Append(bar, NewBarEntry(nullptr, nullptr, kBarSpace, size, visible));
}

BarEntry* FindBarEntry(ZrWidget widget)
{
    if (!gBars || !widget) return nullptr;
    BarEntries* holder = HolderOf(ZrGetParentWidget(widget));
    if (!holder) return nullptr;
    for (BarEntry* entry : holder->entries)
        if (entry->widget == widget) return entry;
    return nullptr;
}

void SetBarEntryVisible(ZrWidget widget, int flag)
{
    if (BarEntry* entry = FindBarEntry(widget)) {
        if (flag)
            entry->packed |= kVisibleBit;
        else
            entry->packed &= ~kVisibleBit;
    }
}

BarEntries* GetBarEntries(ZrWidget bar) { return HolderOf(bar); }

int CountBarEntries(ZrWidget bar)
{
    BarEntries* holder = HolderOf(bar);
    return holder ? int(holder->entries.size()) : -1;
}

void SetBarSelectionSource(BarSelectionFn source) { gSelection = source; }

void LayoutBar(ZrWidget bar)
{
    BarEntries* holder = HolderOf(bar);
    if (!holder) return;
    int p = 2;
    for (BarEntry* entry : holder->entries) {
        if (entry->widget && entry->update)
            entry->update(entry->widget, gSelection ? gSelection() : nullptr);
        const int kind = GetBarEntryKind(entry);
        if (kind == kBarSeparator) {
            p += 8;
        } else if (kind == kBarSpace) {
            p += SpaceWidth(entry);
        } else if (entry->widget) {
            if (!IsBarEntryVisible(entry)) {
                ZrHideWidget(entry->widget);
                continue;
            }
            ZrSetWidgetX(entry->widget, p);
            ZrShowWidget(entry->widget);
            p = ZrGetWidgetRight(entry->widget);
            const int barHeight = ZrGetWidgetHeight(bar);
            if (kind == kBarCentred)
                ZrSetWidgetY(entry->widget, (barHeight - ZrGetWidgetHeight(entry->widget)) / 2);
            else if (kind == kBarStretched)
                ZrSetWidgetHeight(entry->widget, barHeight - 2 * ZrGetWidgetY(entry->widget));
        }
    }
}

void DrawBar(ZrWidget bar)
{
    BarEntries* holder = HolderOf(bar);
    RectValue r = ZrGetWidgetRect(bar);
    PixWindowRec* px = PixWindow(nullptr, bar);
    if (!px) return;
    ZrAcquirePxDC(px);
    ScrnDrawHzShadeLine(px, r.x, r.y, r.width, 0);
    ScrnDrawHzShadeLine(px, r.x, r.y + r.height - 2, r.width, 0);
    if (holder) {
        int p = 2;
        const size_t count = holder->entries.size();
        for (size_t i = 0; i < count; ++i) {
            BarEntry* entry = holder->entries[i];
            const int kind = GetBarEntryKind(entry);
            if (kind == kBarSeparator) {
                // A separator at the end separates nothing.
                if (i + 1 < count) ScrnDrawVertShadeLine(px, p + 3, r.y + 4, r.height - 9, 0);
                p += 8;
            } else if (kind == kBarSpace) {
                p += SpaceWidth(entry);
            } else if (entry->widget && IsBarEntryVisible(entry)) {
                p = ZrGetWidgetRight(entry->widget);
            }
        }
    }
    ZrReleasePxDC(px);
    DeletePixWindow(px);
}

void ClearBars()
{
    if (!gBars) return;
    for (auto& [bar, holder] : *gBars) {
        for (BarEntry* entry : holder->entries) delete entry;
        delete holder;
    }
    gBars->clear();
}

void DeleteBars()
{
    ClearBars();
    delete gBars;
    gBars = nullptr;
}
