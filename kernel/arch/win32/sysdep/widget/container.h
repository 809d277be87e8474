// Containers: plain child windows of class zr-contain that group the parts of a compound widget,
// optionally framed with a title, passing commands, owner-draw and colour requests on, making
// their registered children follow their size and sizing themselves to their children.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

typedef void (*ZrContainerPaintCB)(ZrWidget container, RectValue client);

ZrWidget ZrCreateContainerWidget(ZrWidget parent, const char* title, int x, int y, int width,
                                 int height, int kind, ZrContainerPaintCB paint);
// Sizes the container to its children with the margin, and wide enough for its title; answers 0.
int ZrAutoSizeContainer(ZrWidget container, int margin);
void ZrAutoSizeContainerDefault(ZrWidget container);
void ZrInitContainers();
void ZrExitContainers();
