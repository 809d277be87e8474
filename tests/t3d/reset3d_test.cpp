// The 3D reset: its order, its refusal while a render or another reset runs, the callbacks run
// after it, and the shutdown.
#include <gtest/gtest.h>

#include "kernel/basic/seq.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/lwdll.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/reset3d.h"
#include "tests/t3d/reckit.h"

namespace {

// Adds nothing to KitTest. What the tests compare is Kit().log, where the kit's calls, the
// kernel's steps and the text given to Note stand in the order they happened.
class ResetTest : public KitTest { };

// Global, so the count carries over from one test to the next; a test that compares it must set it
// to 0 first.
int gFirstRuns = 0;
void FirstAfterReset()
{
    gFirstRuns++;
    Note("post-reset first");
}
void SecondAfterReset() { Note("post-reset second"); }
// Runs as a callback of Reset3D, so its own Reset3D call comes while the outer one is still going
// on.
void ResetAgain()
{
    Note("post-reset asks for a reset");
    Reset3D();
}

TEST_F(ResetTest, AResetTearsDownEndsAndStartsTheKitAndRegistersTheMaterialsInItsOrder)
{
    // The background and foreground put here give the reset two shaders to destroy: the plain and
    // snow lines that open the expected log.
    PutBackground3D(NewWhiteBackground3D());
    PutForeground3D(NewSnowForeground3D("White"));
    InitAmbientLight3D();
    AddPostReset3D(FirstAfterReset);
    AddPostReset3D(SecondAfterReset);
    Kit().log.clear();
    // The ambient shader is the first thing the reset creates, so it takes handle 200, the number
    // GetAmbientLight3D must answer below.
    Kit().nextHandle = 200;
    Reset3D();
    // Each channel is 255/256 = 0.99609375 and not 1. The text is built with FormatNumber so that
    // its digits are not typed by hand.
    const std::string white256 = "colour(" + FormatNumber(255 / 256.0f) + ", " +
                                 FormatNumber(255 / 256.0f) + ", " + FormatNumber(255 / 256.0f) +
                                 ")";
    // The whole log is compared, so an extra, missing or moved call fails. The states are freed
    // twice, before their tables go and again after the extrusion. The callbacks run in the order
    // they were added, between initStates and clearPrimAttributes.
    EXPECT_EQ(Kit().log, (std::vector<std::string> {
                             "LiShaderDestroy(plain)",
                             "LiShaderDestroy(snow)",
                             "step releasePrimCache",
                             "step freeStates",
                             "step deleteStateTables",
                             "LiShaderDestroy(ambient)",
                             "step releaseMaterials",
                             "step freeExtrusion",
                             "step freeStates",
                             "LiJournalText(\"/n\")",
                             "LiJournalText(\"***** Ostravend LightWorks Journal Ends *****\")",
                             "LiJournalEnd()",
                             "LiZrTerminate()",
                             "LiInstallModules(1)",
                             "LiJournalText(\"/n\")",
                             "LiJournalText(\"***** Ostravend LightWorks Journal *****\")",
                             "LiJournalEnd()",
                             "LiShaderCreate(0x50008, \"ambient\")",
                             "LiShaderSetArg(ambient, \"intensity\", float 2.8)",
                             "LiShaderSetArg(ambient, \"colour\", " + white256 + ")",
                             "LiControlSet(0xD0005, double 1e-08)",
                             "step initStates",
                             "post-reset first",
                             "post-reset second",
                             "step clearPrimAttributes",
                         }));
    EXPECT_EQ(Is3DReady(), 1);
    EXPECT_EQ(GetAmbientLight3D(), 200u);
    EXPECT_EQ(Console(), "");
    Shutdown3D();
}

TEST_F(ResetTest, AResetAskedForDuringARenderChangesNothingNotEvenTheReadyFlag)
{
    // Pass 0 starts from a shut down kernel and pass 1 from a ready one, so a refused reset is
    // seen neither to raise the flag nor to drop it.
    for (int ready : {0, 1}) {
        if (ready)
            Reset3D();
        else
            Shutdown3D();
        ASSERT_EQ(Is3DReady(), ready);
        Kit().log.clear();
        SetIsRendering3D(1);
        Reset3D();
        EXPECT_TRUE(Kit().log.empty());
        EXPECT_EQ(Is3DReady(), ready);
        // Must be cleared before the next pass, whose own Reset3D would otherwise be refused and
        // leave the kernel not ready.
        SetIsRendering3D(0);
    }
}

TEST_F(ResetTest, AResetThatAWindowAsksForWhileTheKitRendersIsRefused)
{
    seq* primitives = NewSeq(1);
    AppendSeq(primitives, 77);
    // Called by the kit in the middle of RenderGouraud3D. A reset that went ahead would log its
    // teardown between the two notes, so the second note must follow the first directly.
    Kit().onExecute = [](uint32_t) {
        Note("kit renders");
        Reset3D();
        Note("kit renders on");
    };
    RenderGouraud3D(primitives, nullptr, 64, 48, nullptr, nullptr, 1);
    std::vector<std::string> during = LogFrom("kit renders");
    ASSERT_GE(during.size(), 2u);
    EXPECT_EQ(during[1], "kit renders on");
    EXPECT_EQ(IsRendering(), 0);
    DeleteSeq(primitives);
}

TEST_F(ResetTest, AResetNeverRunsInsideItself)
{
    AddPostReset3D(ResetAgain);
    Kit().log.clear();
    Reset3D();
    // One LiZrTerminate stands for one reset. Had the call from ResetAgain gone through, the log
    // would hold at least two.
    int terminates = 0;
    for (const std::string& line : Kit().log) terminates += line == "LiZrTerminate()";
    EXPECT_EQ(terminates, 1);
    EXPECT_EQ(Is3DReady(), 1);
    Shutdown3D();
}

TEST_F(ResetTest, ACallbackRegisteredBeforeAnyResetRunsOnceAtEachResetUntilShutdown)
{
    gFirstRuns = 0;
    AddPostReset3D(FirstAfterReset);
    Reset3D();
    EXPECT_EQ(gFirstRuns, 1);
    Reset3D();
    EXPECT_EQ(gFirstRuns, 2);
    Shutdown3D();
    EXPECT_EQ(Is3DReady(), 0);
    // The shutdown dropped the callback, so this third reset leaves the count at 2.
    Reset3D();
    EXPECT_EQ(gFirstRuns, 2);
    Shutdown3D();
}

TEST_F(ResetTest, TheShutdownEndsTheKitAndFreesTheLibrary)
{
    Reset3D();
    // The light is made so that its shader has to be destroyed; with no background or foreground
    // put, it is the one shader in the expected list.
    InitAmbientLight3D();
    Kit().log.clear();
    Shutdown3D();
    EXPECT_EQ(Kit().log, (std::vector<std::string> {
                             "step releasePrimCache",
                             "step freeStates",
                             "step deleteStateTables",
                             "LiShaderDestroy(ambient)",
                             "step releaseMaterials",
                             "step freeExtrusion",
                             "step freeStates",
                             "LiJournalText(\"/n\")",
                             "LiJournalText(\"***** Ostravend LightWorks Journal Ends *****\")",
                             "LiJournalEnd()",
                             "LiZrTerminate()",
                         }));
    EXPECT_EQ(Is3DReady(), 0);
    EXPECT_EQ(Kit().releases, 1);
}

TEST_F(ResetTest, ThePreviewBuildFlagIsKeptAndAnswered)
{
    EXPECT_EQ(SetPreview3DBuild(1), 1);
    EXPECT_EQ(IsPreview3DBuild(), 1);
    // Ends on 0, so the flag does not stay set for tests that run later in the same process.
    EXPECT_EQ(SetPreview3DBuild(0), 0);
    EXPECT_EQ(IsPreview3DBuild(), 0);
}

}  // namespace
