// The properties of the toolbox select entries (package "ZR"): what an entry inserts, where it
// sits on its page, its caption and information texts and its look.
#pragma once

#include "kernel/basic/enum.h"

namespace zsp {
extern property selectToolboxPkg, selectPkg, selectClassName, selectInfo, selectInfo2, selectLayer,
    selectLabel, selectAntiAlias, selectForceFrame, selectActive, selectSameHeightAs,
    selectSameHeight, selectSameWidthAs, selectSameWidth, selectDefaultLabelRes, sizeSelect,
    selectColor, selectUnwanted;
}  // namespace zsp

// The object model's own IsInToolbox (zp) marks an object made for a toolbox picture.
// Registers them unless they are registered in this run's symbol registry already.
void EnsureSelectSymbols();
