// Toolbox bookkeeping: pending rebuilds, the label size and font, and the release of the
// toolboxes' objects and choices.
#include <vector>

#include "kernel/core/toolbox.h"
#include "kernel/pkg/tblayout.h"
#include "tests/support/model_fixture.h"

namespace {

// DestroyChoice is a plain function without context, so it reports through this counter, which the
// test resets before use.
int gDestroyed = 0;
void DestroyChoice(TbWidget*) { gDestroyed++; }

class ToolboxTest : public ModelTest {
protected:
    // Freeing the object table can still delete snappers, so the tables are emptied before the
    // base fixture is torn down. The calls must also cope with tables that a test has already
    // freed.
    void TearDown() override
    {
        FreeToolboxRebuilds();
        FreeToolboxObjects();
        FreeToolboxChoices();
        SetToolboxScale(saved_scale_, saved_unit_);
        ModelTest::TearDown();
    }
    // Member initializers run before the test body, so these hold the values from before any
    // SetToolboxScale call in a test.
    double saved_scale_ = GetToolboxScale();
    double saved_unit_ = GetToolboxUnit();
};

TEST_F(ToolboxTest, ARebuildIsPendingOnceAndTakenOnlyWithATake)
{
    int take = 0;
    EXPECT_EQ(TakeToolboxRebuild("Std", &take), 0);  // nothing pending yet
    QueueToolboxRebuild("Std");
    QueueToolboxRebuild("Std");
    QueueToolboxRebuild("Dravik");
    // A null take answers 0 and leaves the entry pending, which the next call proves by still
    // getting 1.
    EXPECT_EQ(TakeToolboxRebuild("Std", nullptr), 0);
    EXPECT_EQ(TakeToolboxRebuild("Std", &take), 1);
    EXPECT_EQ(TakeToolboxRebuild("Std", &take), 0);  // one entry only
    EXPECT_EQ(TakeToolboxRebuild("Dravik", &take), 1);
}

TEST_F(ToolboxTest, LabelSizeAndFont)
{
    const double units[] = {0.001, 1.5, 2e4};
    for (double unit : units) {
        SetToolboxScale(1, unit);
        // At scale 1 the size is ten times the unit, with no limit at either end: 1.5 gives 15 and
        // 2e4 gives 200000.
        EXPECT_DOUBLE_EQ(GetToolboxItemSize(), unit * 10);
    }
    struct Case {
        int32_t bold, italic;
        // Bold sets bit 16 and italic bit 24 above the constant 5, so both together give 16842757.
        FontWord word;
    } cases[] = {{0, 0, 5u}, {1, 0, 5u | (1u << 16)}, {1, 1, 5u | (1u << 16) | (1u << 24)}};
    for (const Case& c : cases) EXPECT_EQ(ToolboxFont(c.bold, c.italic), c.word);
}

TEST_F(ToolboxTest, FreeingTheTablesDeletesOnlyLivingObjectsAndDestroysChoices)
{
    SnapperClass* klass = MakeClass("Proto");
    Snapper* living = NewSnapper(klass, 0);
    Snapper* gone = NewSnapper(klass, 0);
    ToolboxTables& tables = GetToolboxTables();
    PutToolboxObject("Std", "shelf", living);  // no table for the toolbox yet
    EXPECT_TRUE(Reported("PutToolboxObject: no toolbox Std"));
    // The last argument of 1 creates the missing table, so the same put that was refused above now
    // succeeds.
    GetToolboxTable(&tables.objects, "Std", 1);
    PutToolboxObject("Std", "shelf", living);
    PutToolboxObject("Std", "old", gone);
    DeleteSnapper(gone);
    // Taken after gone is deleted, so the rise of one comes from living alone.
    int32_t held = CountHeldSnappers();
    FreeToolboxObjects();
    EXPECT_EQ(IsAlive(living), 0);
    EXPECT_EQ(CountHeldSnappers(), held + 1);  // the dead one was not deleted again
    EXPECT_EQ(tables.objects, nullptr);

    gDestroyed = 0;
    // Real choices begin with the widget head; the free function sits after the flags and name.
    static TbWidget first {kTbShown, "HChoice", nullptr, &DestroyChoice, nullptr, nullptr, nullptr};
    // Its flags are 0, unlike the first, and it sits under another toolbox: the release must reach
    // both.
    static TbWidget second {0, "CChoice", nullptr, &DestroyChoice, nullptr, nullptr, nullptr};
    PutStrHash(GetToolboxTable(&tables.choices, "Std", 1), "a", reinterpret_cast<intptr_t>(&first));
    PutStrHash(GetToolboxTable(&tables.choices, "Dravik", 1), "b",
               reinterpret_cast<intptr_t>(&second));
    FreeToolboxChoices();
    EXPECT_EQ(gDestroyed, 2);
    EXPECT_EQ(tables.choices, nullptr);
}

}  // namespace
