// The multi-selection tools' joins to the kernel, made when the standard package starts.
#pragma once

#include "kernel/basic/geom.h"

struct Snapper;

void RegisterSelectModule();
// The select hook: a placed object clicked without Shift or Ctrl becomes the selection with its
// group marked, so that it offers its handles.
void MarkSelectedGroup(Snapper* obj, PointValue p);
