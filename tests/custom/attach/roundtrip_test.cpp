// Attach lines through a drawing file: the joins a class asks for while its objects are read
// wait until the last object is in, and the blocked holes of a line owner come back.
#include <string>

#include "kernel/basic/seq.h"
#include "kernel/core/archive.h"
#include "kernel/custom/attach/join.h"
#include "kernel/custom/attach/symbols.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

pseq* gTypes = nullptr;
std::vector<int32_t> gPendingSeen;

// The class's loaded slot joins the object's lines, as content classes do.
intptr_t Loaded(Snapper* obj)
{
    JoinAttachLines(obj, gTypes, 1);
    gPendingSeen.push_back(CountPendingJoins());
    return 0;
}

class JoinFileTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        EnsureAttachLineSymbols();
        gTypes = NewPSeq(2);
        AppendPSeq(gTypes, &zt::left);
        gPendingSeen.clear();
    }
    void TearDown() override
    {
        DropPendingJoins();
        DeleteSeq(gTypes);
        gTypes = nullptr;
        DrawingTest::TearDown();
    }
};

TEST_F(JoinFileTest, JoinsAskedWhileLoadingRunAfterTheLastObject)
{
    SnapperClass* gable = MakeClass("FileGable");
    PutClassSnaps(gable, nullptr, 0.5,
                  AttachLineXY(nullptr, &zn::left, 0, 0, 0, 1, kPi, 0.032, &zt::left));
    Snapper* lower = Place(gable, 0, 0);
    Snapper* upper = Place(gable, 0, 1);
    ConnectBoth(lower, upper, kPi / 2, &zg::dflt);
    seq* holes = NewSeq(4);
    AppendSeq(holes, 3 | (7 << 16));
    AppendSeq(holes, 1 | (30 << 16));
    PutProp(upper, &zap::BlockedHoles, reinterpret_cast<intptr_t>(holes));
    ClassSlots(gable)[35] = reinterpret_cast<SnapperMethod>(&Loaded);

    TempDir dir("attachjoin");
    std::string path = (dir.path() / "gables.zr").string();
    SaveDrawingCommand(path.c_str(), 0, 0, 0, 0);
    ClearDrawing();
    OpenDrawingCommand(path.c_str());
    ASSERT_EQ(HadLoadProblem(), 0);
    ASSERT_EQ(Drawing().size(), 2u);
    // Each loaded object's request waited: one, then two.
    ASSERT_EQ(gPendingSeen.size(), 2u);
    EXPECT_EQ(gPendingSeen[0], 1);
    EXPECT_EQ(gPendingSeen[1], 2);
    EXPECT_EQ(CountPendingJoins(), 0);
    Snapper* a = Drawing()[0];
    Snapper* b = Drawing()[1];
    EXPECT_EQ(GetJoinedNext(a->attach), b->attach);
    EXPECT_EQ(GetJoinedPrev(b->attach), a->attach);
    LineValue chain = JoinedAttachLineGlobal(b->attach);
    EXPECT_NEAR(chain.p1.y, 0, 1e-12);
    EXPECT_NEAR(chain.p2.y, 2, 1e-12);
    auto* loaded = reinterpret_cast<seq*>(GetPropOrNil(b, &zap::BlockedHoles));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(CountSeq(loaded), 2);
    EXPECT_EQ(GetSeq(loaded, loaded->first), 3 | (7 << 16));
    EXPECT_EQ(GetSeq(loaded, loaded->first + 1), 1 | (30 << 16));
}

}  // namespace
