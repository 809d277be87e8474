// The drawing's exchange model after an export: it keeps the entities that the plan's DwgBlocks
// still show (also through a copy whose original was deleted) and drops the others; a model
// left without entities goes with the next update step, so the drawing no longer stores it.
#include <gtest/gtest.h>

#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/entbase.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/root.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/model.h"
#include "tests/std/superdraw/spd_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class DwgPurge : public SpdWindow {
protected:
    void TearDown() override
    {
        SpdWindow::TearDown();
        DeleteDwgModel();
    }
};

TEST_F(DwgPurge, TheModelKeepsWhatTheDwgBlocksShowAndGoesWhenNothingIsLeft)
{
    CRoot* model = GetDwgModel(true);
    CBlock* ms = model->GetModelSpace();
    ASSERT_NE(ms, nullptr);
    auto line = [&](double x) {
        auto* l = new CEntLine(CPoint3D(x, 0, 0), CPoint3D(x, 1000, 0),
                               model->FindLayer("0")->GetHandle(), 0, ms, model->NewHandle());
        ms->AddEntity(l);
        return l;
    };
    CEntLine* kept = line(0);
    CEntLine* deleted = line(1000);
    const DwgHandle keptHandle = kept->GetHandle(), deletedHandle = deleted->GetHandle(),
                    strayHandle = line(2000)->GetHandle();
    auto place = [&](CEntLine* l, double x, bool recorded) {
        Snapper* s = NewDwgBlockSnapper(l, MakePoint(0, 0), MakePoint(x, 2), 0.001, 0);
        if (s && recorded) model->AddInsertInfo(l->GetHandle(), new CInsertInfo(l, s));
        return s;
    };
    Snapper* original = place(kept, 2, true);
    Snapper* gone = place(deleted, 4, true);
    // A copy shows the same entity; the insert info names the original only.
    Snapper* copy = place(kept, 6, false);
    ASSERT_TRUE(original && gone && copy);
    FlushUpdates();

    PutInDeadpool(gone, 0);
    PutInDeadpool(original, 0);
    FlushDeadpool();
    ASSERT_FALSE(IsAlive(original));
    PurgeDwgModel();
    FlushUpdates();
    ASSERT_EQ(GetDwgModel(false), model);
    EXPECT_EQ(ms->GetEntities().count(keptHandle), 1u) << "the copy still shows it";
    EXPECT_EQ(ms->GetEntities().count(deletedHandle), 0u);
    EXPECT_EQ(ms->GetEntities().count(strayHandle), 0u) << "no DwgBlock shows it";
    ASSERT_NE(model->FindInsertInfo(keptHandle), nullptr);
    EXPECT_EQ(model->FindInsertInfo(keptHandle)->GetSnapper(), copy);
    EXPECT_NE(ResolveDwgDataRef(GetDwgDataRef(copy)), nullptr);

    PutInDeadpool(copy, 0);
    FlushDeadpool();
    PurgeDwgModel();
    EXPECT_TRUE(ms->GetEntities().empty());
    FlushUpdates();
    EXPECT_EQ(GetDwgModel(false), nullptr) << "an empty model is not kept";
}

// A drawing read back keeps the entity its DwgBlock shows and forgets one that nothing placed.
TEST_F(DwgPurge, AReadDrawingForgetsWhatNoObjectPlaces)
{
    CRoot* model = GetDwgModel(true);
    CBlock* ms = model->GetModelSpace();
    ASSERT_NE(ms, nullptr);
    auto* shown = new CEntLine(CPoint3D(0, 0, 0), CPoint3D(0, 1000, 0),
                               model->FindLayer("0")->GetHandle(), 0, ms, model->NewHandle());
    ms->AddEntity(shown);
    ms->AddEntity(new CEntLine(CPoint3D(500, 0, 0), CPoint3D(500, 1000, 0),
                               model->FindLayer("0")->GetHandle(), 0, ms, model->NewHandle()));
    const DwgHandle shownHandle = shown->GetHandle();
    Snapper* block = NewDwgBlockSnapper(shown, MakePoint(0, 0), MakePoint(2, 2), 0.001, 0);
    ASSERT_NE(block, nullptr);
    model->AddInsertInfo(shownHandle, new CInsertInfo(shown, block));
    FlushUpdates();
    ASSERT_EQ(ms->GetEntities().size(), 2u);

    TempDir dir("dwgpurge");
    const std::string path = (dir.path() / "plan.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    FlushUpdates();
    CRoot* read = GetDwgModel(false);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->GetModelSpace(), nullptr);
    EXPECT_EQ(read->GetModelSpace()->GetEntities().size(), 1u);
    EXPECT_EQ(read->GetModelSpace()->GetEntities().count(shownHandle), 1u);
}

}  // namespace
