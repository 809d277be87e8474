// Containers: plain child windows of class zr-contain that group the parts of a compound widget,
// optionally framed with a title, passing commands, owner-draw and colour requests on. Size
// following and auto-sizing to the children are not built yet.
#pragma once

#include "kernel/arch/win32/sysdep/sysdep.h"
#include "kernel/basic/geom.h"

typedef void (*ZrContainerPaintCB)(ZrWidget container, RectValue client);

ZrWidget ZrCreateContainerWidget(ZrWidget parent, const char* title, int x, int y, int width, int height,
                                 int kind, ZrContainerPaintCB paint);
void ZrInitContainers();
void ZrExitContainers();
