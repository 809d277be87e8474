// The opaque handles the platform hands out: no Windows header behind them.
#pragma once

// A widget is a window handle; its data live in tables keyed by the handle.
typedef struct ZrWidgetRec* ZrWidget;
// The program's module handle as passed to the entry.
typedef struct ZrInstanceRec* ZrInstance;
