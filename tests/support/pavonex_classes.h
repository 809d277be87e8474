// The free-standing series' classes known lazily below DravikMain, as its package's first init
// gives them, without its resources or toolbox page.
#pragma once

#include <cstdint>

#include "dravik/pavonex/init.h"
#include "kernel/core/lazy.h"

inline void LinkPavonexClasses()
{
    constexpr const char kPkg[] = "DravikPavonex";
    DravikInitPavonexPkg();
    PutLazyPkgParent(kPkg, "DravikMain");
    int32_t n = 0;
    const PvnClassEntry* list = PvnClassList(&n);
    for (int32_t i = 0; i < n; ++i)
        if (list[i].init) PutLazyClassInit(kPkg, list[i].name, list[i].init);
}
