// The registries of toolbox widgets: per kind, the widgets drawn in each window.
#pragma once

#include <vector>

#include "kernel/tbwidget/tbwidget.h"

enum TbKind {
    kTbHChoices = 0,
    kTbCChoices = 1,
    kTbLabels = 2,
    kTbKindCount = 3
};

void RegisterTbWidget(int kind, TbWidget* widget);
void UnregisterTbWidget(int kind, TbWidget* widget);
// A copy: a callback may delete widgets while the caller walks it.
std::vector<TbWidget*> TbWidgetsOf(int kind, ZrWidget window);
