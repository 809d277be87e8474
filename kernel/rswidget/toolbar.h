// Tool bars: a row of buttons and fields along the top of a window, laid out left to right from a
// list of entries (widgets, spaces and separators) and painted with shaded lines.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/arch/win32/sysdep/os/handle.h"

// Called before each layout with the entry's widget and the selected object.
typedef void (*BarUpdateFn)(ZrWidget widget, void* selected);

enum BarKind : int32_t {
    kBarPlain = 1,      // placed at its x position only
    kBarStretched = 2,  // as high as the bar with equal margins
    kBarPageSize = 3,
    kBarCentred = 5,
    kBarSpace = 6,
    kBarSeparator = 7,
};

struct BarEntry {
    ZrWidget widget;  // none for a space or a separator
    BarUpdateFn update;
    // kind in bits 0-7 and size in bits 8-15, both signed bytes; visible in bit 16.
    uint32_t packed;
};
struct BarEntries {
    std::vector<BarEntry*> entries;  // left to right; owned
};

BarEntry* NewBarEntry(ZrWidget widget, BarUpdateFn update, int kind, int size, int visible);
int GetBarEntryKind(const BarEntry* entry);
int GetBarEntrySize(const BarEntry* entry);
int IsBarEntryVisible(const BarEntry* entry);

void AddBarWidget(ZrWidget bar, ZrWidget widget, BarUpdateFn update, int kind, int visible);
void AddBarSpace(ZrWidget bar, int size, int visible);
void SetBarEntryVisible(ZrWidget widget, int flag);
BarEntry* FindBarEntry(ZrWidget widget);
BarEntries* GetBarEntries(ZrWidget bar);
int CountBarEntries(ZrWidget bar);
void LayoutBar(ZrWidget bar);
void DrawBar(ZrWidget bar);
void ClearBars();
void DeleteBars();

// The selected object of the current drawing window, handed to the update callbacks; none
// until the drawing window registers its source.
typedef void* (*BarSelectionFn)();
void SetBarSelectionSource(BarSelectionFn source);
