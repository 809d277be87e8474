// The horizontal choice of toolbox pages: a title followed by a row of push-button items, one of
// which is pressed. Painted into the toolbox's pixel window and hit-tested by the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/basic/colour.h"
#include "kernel/tbwidget/tbwidget.h"

struct HChoice;
// programmatic: 1 when selected by a call, 0 by a user's press.
typedef void (*HChoiceSelectFn)(HChoice* choice, const char* label, const char* name,
                                int programmatic);
typedef void (*HChoiceToolTipFn)(HChoice* choice, const char* label, const char* name, double x,
                                 double y, char* buffer, int size);

struct HChoiceItem {
    std::string label;
    std::string name;
    int32_t enabled;
    int32_t marked;  // a small down-pointing triangle at its right end
    int32_t cut;     // the last paint shortened the label
};

struct HChoice : TbWidget {
    std::string title;
    FontWord font;
    int32_t size;  // font units of the requested size
    double x;      // left end of the items, right end of the title
    double y;      // baseline
    std::vector<HChoiceItem*> items;
    int32_t selected;
    RectValue bounds;  // of the last paint
    HChoiceSelectFn selectFn;
    HChoiceToolTipFn toolTipFn;
};

HChoice* NewHChoice(PixWindowRec* pixWin, const char* title, FontWord font, int size, double x,
                    double y, HChoiceSelectFn selectFn, HChoiceToolTipFn toolTipFn);
HChoice* CreateHChoice(PixWindowRec* pixWin, const char* title, FontWord font, int size, double x,
                       double y, HChoiceSelectFn selectFn, HChoiceToolTipFn toolTipFn);
void AppendHChoice(HChoice* choice, const char* label, const char* name);
void SetHChoiceItemLabel(HChoice* choice, int index, const char* label);
const char* GetHChoiceItemLabel(const HChoice* choice, int index);
const char* GetHChoiceItemName(const HChoice* choice, int index);
const char* GetHChoiceSelLabel(const HChoice* choice);
const char* GetHChoiceSelName(const HChoice* choice);
int HasHChoiceItem(const HChoice* choice, const char* name);
int FindHChoiceItem(const HChoice* choice, const char* name);
int CountHChoiceItems(const HChoice* choice);
int SetHChoiceSelIndex(HChoice* choice, int index);
void NotifyHChoiceSelect(HChoice* choice, int index, int flag);
void SelectHChoiceName(HChoice* choice, const char* name);
void SelectHChoiceIndex(HChoice* choice, int index);
void SelectHChoiceNameNoRedraw(HChoice* choice, const char* name);
void SetHChoiceSelName(HChoice* choice, const char* name);
void TrySetHChoiceSelName(HChoice* choice, const char* name);
void MarkHChoiceItem(HChoice* choice, const char* name, int marked);
void SetHChoiceItemEnabled(HChoice* choice, int index, int enabled);
void DrawHChoice(HChoice* choice);
int EraseHChoice(HChoice* choice);
RectValue GetHChoiceBounds(HChoice* choice);
RectValue GetHChoiceItemsBounds(HChoice* choice);
RectValue GetHChoiceSelBox(HChoice* choice);
// The title box and, through the pointers, the row's ascent and height.
RectValue GetHChoiceTitleBox(HChoice* choice, double* ascent, double* rowHeight);
RectValue GetHChoiceItemBox(HChoice* choice, int index, RectValue previous, double rowHeight);
int HitHChoiceItem(HChoice* choice, PointValue point);
void ClickHChoice(HChoice* choice, double x, double y);
void ClickHChoices(ZrWidget window, double x, double y);
void RedrawHChoices(ZrWidget window, RectValue damaged);
int GetHChoiceToolTip(ZrWidget window, PointValue point, char* buffer, int size);
void DeleteHChoice(HChoice* choice);

// The inset of a row's text: 1 on a small screen, else 2.
double HChoiceInset();
