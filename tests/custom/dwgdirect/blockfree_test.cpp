// A block of the exchange model freed with its last insert: its entities leave the root's handle
// table with it, so that nothing later finds freed memory under their handles.
#include <gtest/gtest.h>

#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"

namespace {

TEST(DwgBlockFree, TheLastInsertGoneTakesTheBlocksEntitiesOutOfTheHandleTable)
{
    CRoot root;
    root.EnsureDefaults();
    const DwgHandle layer = root.FindLayer("0")->GetHandle();
    const DwgHandle cont = root.FindLineType("Continuous")->GetHandle();
    auto* block = new CBlock("FLAT", "", CPoint3D(0, 0, 0), &root, root.NewHandle());
    root.AddBlock(block);
    const DwgHandle blockHandle = block->GetHandle();
    auto* line =
        new CEntLine(CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), layer, cont, block, root.NewHandle());
    block->AddEntity(line);
    const DwgHandle lineHandle = line->GetHandle();
    auto* ref =
        new CEntBlockRef(blockHandle, CPoint3D(0, 0, 0), CPoint3D(1, 1, 1), CPoint3D(0, 0, 1), 0,
                         layer, cont, root.GetModelSpace(), root.NewHandle());
    root.GetModelSpace()->AddEntity(ref);
    ASSERT_EQ(root.FindByHandle(lineHandle), line);
    delete root.GetModelSpace()->RemoveEntity(ref->GetHandle());
    EXPECT_EQ(root.FindBlock("FLAT"), nullptr) << "the block goes with its last insert";
    EXPECT_EQ(root.FindByHandle(blockHandle), nullptr);
    EXPECT_EQ(root.FindByHandle(lineHandle), nullptr) << "its line is still in the handle table";
    // A new entity (likely where the freed line was) is found under its own handle only.
    auto* next = new CEntLine(CPoint3D(0, 0, 0), CPoint3D(2, 0, 0), layer, cont,
                              root.GetModelSpace(), root.NewHandle());
    root.GetModelSpace()->AddEntity(next);
    EXPECT_EQ(root.FindByHandle(next->GetHandle()), next);
    EXPECT_EQ(root.FindByHandle(lineHandle), nullptr);
}

}  // namespace
