// A control's text shown in bold and plain again, as dialogs mark the fields a user changed: the
// control and its child windows (the boxes of a check box group) take a bold copy of their font.
#pragma once

#include "kernel/arch/win32/sysdep/widget/widget.h"

void ZrSetWidgetTextBold(ZrWidget widget, int bold);
// 1 while the control's text is shown in bold.
int ZrIsWidgetTextBold(ZrWidget widget);
