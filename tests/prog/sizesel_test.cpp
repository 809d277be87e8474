// The program's joins of the size-select entries: a toolbox refresh rebuilds them as grids, and
// no progress window holds a refresh back while none is up.
#include <gtest/gtest.h>

#include "kernel/class/select/select.h"
#include "kernel/core/select/select.h"
#include "kernel/custom/select/size.h"
#include "kernel/prog/draw/sizesel.h"

namespace {

TEST(SizeSelectJoins, ARefreshRebuildsSizeSelectEntriesAsGrids)
{
    SelectRefreshHooks before {};
    before.rebuildSelectEntry = [](const char*, const char*, const char*) {};
    SetSelectRefreshHooks(before);
    RegisterSizeSelectJoins();
    SelectRefreshHooks after = GetSelectRefreshHooks();
    EXPECT_EQ(after.rebuildSizeSelect, &RebuildSizeSelect);
    ASSERT_NE(after.isProgressShown, nullptr);
    EXPECT_EQ(after.isProgressShown(), 0);
    // What others joined stays theirs.
    EXPECT_EQ(after.rebuildSelectEntry, before.rebuildSelectEntry);
    SetSelectRefreshHooks({});
    ResetSelectState();
}

}  // namespace
