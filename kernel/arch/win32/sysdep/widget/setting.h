// Settings: the program's own owner-drawn choice control, a caption and a grid of text or icon
// items. An exclusive setting acts as a radio group, a non-exclusive one as a row of toggle
// buttons; items are addressed by name and report a selection to one callback.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/colour.h"

struct HBRUSH__;

typedef int (*ZrSettingSelectCB)(ZrWidget setting, const char* label, const char* name);

// The style word: the row count, then the flags.
constexpr uint32_t kSettingRowMask = 0xFF;
constexpr uint32_t kSettingExclusive = 1u << 8;
constexpr uint32_t kSettingOneColumn = 1u << 9;
constexpr uint32_t kSettingCaptionOnTop = 1u << 10;
constexpr uint32_t kSettingNoFocus = 1u << 11;
constexpr uint32_t kSettingHotTrack = 1u << 12;
constexpr uint32_t kSettingThinEdge = 1u << 13;

// The grid of a setting with the given item count and style word.
void ZrSettingGrid(int itemCount, uint32_t style, int* columns, int* rows);
// The resource id of an icon label "#<digits>..." (0 without digits); -1 for a text label.
int ZrSettingIconId(const char* label);

ZrWidget ZrCreateSetting(ZrWidget parent, int x, int y, const char* caption, int exclusive,
                         int oneColumn, int captionOnTop, int rows, ZrSettingSelectCB select);
ZrWidget ZrCreateSettingFont(ZrWidget parent, int x, int y, const char* caption, int exclusive,
                             int oneColumn, int captionOnTop, int rows, ZrSettingSelectCB select,
                             FontWord captionFont, double captionSize);
int ZrAppendSetting(ZrWidget setting, const char* label, const char* name, const char* tip);
int ZrAppendSettingPlain(ZrWidget setting, const char* label, const char* name);
int ZrLayoutSetting(ZrWidget setting);
void ZrPlaceSettingCaption(ZrWidget setting);
int ZrSelectSettingStr(ZrWidget setting, const char* name);
void ZrSelectSettingStrQuiet(ZrWidget setting, const char* name);
void ZrSelectSettingIndex(ZrWidget setting, int index);
void ZrClearSetting(ZrWidget setting);
const char* ZrGetSettingSelectLabel(ZrWidget setting);
int ZrIsMemberSettingStr(ZrWidget setting, const char* name);
int ZrIsSelectedSettingStr(ZrWidget setting, const char* name);
int ZrIsSettingIndex(ZrWidget setting, int index);
int ZrCountSetting(ZrWidget setting);
void ZrSetSettingNoFocus(ZrWidget setting, int flag);
void ZrSetSettingHotTrack(ZrWidget setting, int flag);
void ZrSetSettingThinEdge(ZrWidget setting, int flag);
int ZrIsSettingNoFocus(ZrWidget setting);
int ZrIsSettingHotTrack(ZrWidget setting);
int ZrIsSettingThinEdge(ZrWidget setting);
// The item window holding the grid, and its style word (0 without a record).
ZrWidget ZrGetSettingItemWindow(ZrWidget setting);
uint32_t ZrGetSettingStyle(ZrWidget setting);
// The cell size of the grid.
void ZrGetSettingCell(ZrWidget setting, int* width, int* height);
// A pattern brush of the two colours in a 2 x 2 checkerboard; the caller deletes it.
HBRUSH__* ZrCreateCheckerBrush(rgb a, rgb b);
void ZrInitSettings();
void ZrExitSettings();
