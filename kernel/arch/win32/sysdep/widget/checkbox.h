// Check-box groups: a container holding a row or column of check boxes, or of radio buttons when
// the group is exclusive, set and queried by item name or index. Relabelling choices is not built
// yet.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

typedef void (*ZrCheckBoxSelectCB)(ZrWidget group, const char* label, const char* name);

ZrWidget ZrCreateCheckBoxWidget(ZrWidget parent, int x, int y, const char* label, int exclusive,
                                int vertical, int labelAbove, const char* colorText,
                                ZrCheckBoxSelectCB select);
void ZrAppendCheckBox(ZrWidget group, const char* label, const char* name);
const char* ZrCheckBoxWidgetSelected(ZrWidget group);
const char* ZrCheckBoxWidgetSelected2(ZrWidget group);
int ZrGetCheckBoxCount(ZrWidget group);
int ZrIsExclusiveCheckBox(ZrWidget group);
int ZrIsCheckBoxWidgetSelected2(ZrWidget group, const char* name);
int ZrGetNonXCheckBoxWidget(ZrWidget group, const char* name);
int ZrIsMemberCheckBoxWidget(ZrWidget group, const char* name);
void ZrSelectCheckBoxWidget2(ZrWidget group, const char* name, int notify);
void ZrSelectCheckBoxWidget(ZrWidget group, const char* name);
void ZrSetNonXCheckBoxWidget2(ZrWidget group, const char* name, int state, int notify);
void ZrSetNonXCheckBoxWidget(ZrWidget group, const char* name, int state);
int ZrActivateCheckBoxWidget(ZrWidget group, const char* name, int enable);
void ZrSelectCheckBoxWidgetIndex2(ZrWidget group, int index, int notify);
void ZrSelectCheckBoxWidgetIndex(ZrWidget group, int index);
void ZrToggleCheckBoxWidget2(ZrWidget group, int notify);
void ZrToggleCheckBoxWidget(ZrWidget group);
// Arrow keys in an exclusive group: direction -1 backwards, 1 forwards.
int ZrMoveCheckBoxSelection(ZrWidget group, int direction);
void ZrInitCheckBoxes();
void ZrFreeCheckBoxes();
