// The colour choice of toolbox pages: a horizontal choice of named colours with a label, an
// "Other" entry that opens a tree of further colours and a "Custom" entry for a colour the
// package supplies. The value picked is kept as texts that the drawing stores and restores.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/label.h"

struct CChoice;
typedef void* (*CChoiceChangeFn)(CChoice* choice, const char* text);

// An entry of the "Other" tree: a group with children is a folder; a group without children and
// every child is an entry that can be picked.
struct CChoiceGroup {
    std::string label;
    std::string name;
    std::vector<CChoiceGroup*>* children;
};

struct CChoice : TbWidget {
    HChoice* colours;
    Label* label;
    CChoiceChangeFn changeFn;
    HChoiceToolTipFn toolTipFn;
    std::string valueLabel;
    std::string valueName;
    int32_t width;
    std::vector<CChoiceGroup*>* groups;
    std::string otherLabel;
    std::string otherName;
    void* customColour;  // the custom colour record, or none
    int32_t otherShown;
    int32_t otherIndex;
    ZrWidget host;
};

struct CChoiceValue {
    const char* valueLabel;
    const char* valueName;
    const char* otherLabel;
    const char* otherName;
    void* customColour;
};

CChoice* NewCChoice(PixWindowRec* pixWin, const char* title, FontWord font, int size, double x,
                    double y, CChoiceChangeFn changeFn, HChoiceToolTipFn toolTipFn, int ignored,
                    int keepGroups, ZrWidget host, void (*ignoredCallback)());
CChoice* CreateToolboxCChoice(PixWindowRec* pixWin, const char* title, FontWord font, int size,
                              double x, double y, CChoiceChangeFn changeFn,
                              HChoiceToolTipFn toolTipFn, int ignored, int keepGroups);
void AddCChoiceColour(CChoice* choice, const char* label, const char* name);
void AddCChoiceOther(CChoice* choice);
void AddCChoiceOtherGroup(CChoice* choice, const char* label, const char* name);
void AddCChoiceOtherEntry(CChoice* choice, const char* table, const char* label, const char* name);
int CountCChoiceColours(const CChoice* choice);
int HasCChoiceOther(const CChoice* choice);
int HasCChoiceColour(const CChoice* choice, const char* name, const char* otherName);
void SelectCChoiceColour(CChoice* choice, const char* name);
void SelectCChoiceIndex(CChoice* choice, int index);
void* SetCChoiceColour(CChoice* choice, const char* text);
void GetCChoiceValue(CChoice* choice, CChoiceValue* out);
void SetCChoiceValue(CChoice* choice, const char* label, const char* name, const char* otherLabel,
                     const char* otherName, const void* customColour, int notify);
void ShowCChoiceParts(CChoice* choice);
ZrWidget GetCChoiceHost(const CChoice* choice);
void DrawCChoice(CChoice* choice);
int EraseCChoice(CChoice* choice);
RectValue GetCChoiceBounds(CChoice* choice);
RectValue GetCChoiceItemsBounds(CChoice* choice);
PointValue GetCChoicePopupPoint(CChoice* choice);
void ClickCChoices(ZrWidget window, double x, double y);
void RedrawCChoices(ZrWidget window, RectValue damaged);
int GetCChoiceToolTip(ZrWidget window, PointValue point, char* buffer, int size);
void ShowCChoiceOtherTree(ZrWidget host, CChoice* choice);
void ApplyCChoiceOther(CChoice* choice, const char* label, const char* name);
void DeleteCChoice(CChoice* choice);

// What the colour choice asks of the toolbox window and of the custom colours; each member left
// null keeps the behaviour without them (no toolbox control, no custom colour record).
struct CChoiceToolboxHooks {
    ZrWidget (*controlWidget)();  // the toolbox control that hosts toolbox choices
    const char* (*activePkg)();   // the package of the active toolbox page
    int (*innerWidth)();          // the toolbox's inner width
    void (*widen)(int right);     // widens the toolbox to the right edge, lays it out again
    void (*refresh)();            // redraws the toolbox window
};
void SetCChoiceToolboxHooks(const CChoiceToolboxHooks& hooks);
const CChoiceToolboxHooks& GetCChoiceToolboxHooks();
struct CChoiceCustomHooks {
    void* (*make)();  // a custom colour with an empty name
    void* (*copy)(const void* colour);
    void (*free)(void* colour);
    const char* (*name)(const void* colour);
};
void SetCChoiceCustomHooks(const CChoiceCustomHooks& hooks);
