// The QuickTime VR export against the recording kit: the method table (with the render setup's
// "GouraudShading"), what the begin and run steps hand the kit, the progress callback's counting,
// Cancel, the refusal of a run inside a run, and the clean-up at the end.
#include <gtest/gtest.h>

#include <algorithm>

#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/basic/seq.h"
#include "kernel/t3d/qtvr3d.h"
#include "tests/t3d/reckit.h"

namespace {

// The two primitives and the light are bare numbers, not real scene objects: the recording kit
// only writes handles into its log, so 31, 32 and 41 are easy to find in the lines a test expects.
class QtvrTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        primitives_ = NewSeq(2);
        AppendSeq(primitives_, 31);
        AppendSeq(primitives_, 32);
        lights_ = NewSeq(2);
        AppendSeq(lights_, 41);
    }
    // The export leaves both sequences with its caller, even after EndQtvr3D, so the fixture frees
    // them. The base goes last because it takes away the kit that SetUp installed first.
    void TearDown() override
    {
        DeleteSeq(primitives_);
        DeleteSeq(lights_);
        KitTest::TearDown();
    }
    // Compares whole lines, so the arguments must be spelled exactly as the kit formats them. It
    // looks through the entire log and says nothing about order; the tests that care about order
    // use LogFrom.
    bool Logged(const std::string& line) const
    {
        return std::find(Kit().log.begin(), Kit().log.end(), line) != Kit().log.end();
    }
    seq* primitives_ = nullptr;
    seq* lights_ = nullptr;
};

// The second argument picks the column: 1 for a panorama, 0 for an object movie. HiddenLines is
// the one name here whose two codes differ. A name outside the table, an empty one and null get
// the same code as PhotoPreview, and both spellings of Gouraud are accepted.
TEST(QtvrMethods, EveryNameOfTheSetupGivesItsMethod)
{
    struct Case {
        const char* name;
        uint32_t panorama, object;
    } cases[] = {
        {"PhotoPreview", 0x200001, 0x200001},
        {"HiddenLines", 0x190001, 0x200001},
        {"GouraudShading", 0xC0002, 0xC0002},
        {"GourardShading", 0xC0002, 0xC0002},
        {"FastPhoto", 0xC0002, 0xC0002},
        {"PhotoFull", 0x200002, 0x200002},
        {"PhotoFullRT", 0x890001, 0x890001},
        {"Sketch", 0x200001, 0x200001},
        {"", 0x200001, 0x200001},
        {nullptr, 0x200001, 0x200001},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QtvrMethodCode3D(c.name, 1), c.panorama) << (c.name ? c.name : "null");
        EXPECT_EQ(QtvrMethodCode3D(c.name, 0), c.object) << (c.name ? c.name : "null");
    }
}

// Checks the settings by presence and the run by order. The method 0xC0002 shows as "enum 786434"
// because the kit's log writes enums in decimal, while control codes such as 0x50000C appear in
// hex.
TEST_F(QtvrTest, ObjectMovieHandsTheKitItsSettingsAndRuns)
{
    PutQtvrTexts3D("(c) Dravik", "Team", "Room");
    BeginQtvrObject3D(nullptr, primitives_, lights_, "GouraudShading", "room.mov", 200, 360, 36, 0,
                      90, 3);
    for (const char* line :
         {"LiControlSet(0x50000A, text \"(c) Dravik\")", "LiControlSet(0x50000B, text \"Team\")",
          "LiControlSet(0x500009, text \"Room\")", "LiPrimitiveListCreate(2, [31, 32])",
          "LiShaderListCreate(1, [41])", "LiDriverFindFromName(\"liqtvr\")",
          "LiFileOpen(\"room.mov\", 34)", "LiControlSet(0x50000C, enum 786434)",
          "LiControlSet(0x500001, float 200)", "LiControlSet(0x500002, float 360)",
          "LiControlSet(0x500003, float 20)", "LiControlSet(0x500004, nat 36)",
          "LiControlSet(0x500005, float 0)", "LiControlSet(0x500006, float 90)",
          "LiControlSet(0x500007, float 0)", "LiControlSet(0x500008, nat 3)",
          "LiControlSet(0x500014, bool 1)", "LiControlSet(0x6F0005, enum 4)"})
        EXPECT_TRUE(Logged(line)) << line;

    PutQtvrCamera3D(0, -10, -2, 0, 0, -1, 0.4);
    // Emptied so that the order checks below see just the lines of the run, not those of the begin
    // step.
    Kit().log.clear();
    RunQtvrObject3D(320, 240, 108);
    std::vector<std::string> run = LogFrom("LiViewSetPinhole");
    ASSERT_FALSE(run.empty());
    // A prefix match that leaves the rest of the line open. It also catches a missing pinhole
    // call, since LogFrom hands back the whole log when nothing begins with the text it was given.
    EXPECT_EQ(run[0].rfind("LiViewSetPinhole(0, (0, -10, -2), (0, 0, -1), (0, 0, -1), 2, ", 0), 0u);
    // Gives the position of a line within the run, or run.size() when it is absent. A missing
    // setup line therefore fails its EXPECT_LT, as its position can't be below that of LiExecute.
    auto at = [&](const std::string& line) {
        return std::find(run.begin(), run.end(), line) - run.begin();
    };
    EXPECT_LT(at("LiDriverFindFromName(\"lidrvtga\")"), at("LiExecute(0x500002)"));
    EXPECT_LT(at("LiCallBackSet(0x1000C, fn)"), at("LiExecute(0x500002)"));
    EXPECT_LT(at("LiViewSetResolution(0, 320, 240, 1)"), at("LiExecute(0x500002)"));
    EXPECT_LT(at("LiViewSetProjection(0, 2)"), at("LiExecute(0x500002)"));
    EXPECT_NE(Kit().interrupt, nullptr);
    // Without this check a run that never reached LiExecute would pass the comparisons above,
    // because every line present lies below run.size().
    EXPECT_LT(at("LiExecute(0x500002)"), long(run.size()));
}

// Calls the progress callback from inside LiExecute, where the real kit would call it, and reads
// the count back as a percentage. Thirteen calls should count: ten with a double, one with a
// natural, one with a float and one with bit 0 set.
TEST_F(QtvrTest, ProgressCountsFinishedProcessesByTheStep)
{
    auto progress = reinterpret_cast<LtStatus (*)(uint32_t, const LiTypedValue*)>(&QtvrProgressCB);
    Kit().onExecute = [&](uint32_t) {
        LiTypedValue hundred {};
        hundred.type = LI_TYPE_DOUBLE;
        hundred.value.dbl = 100;
        LiTypedValue half = hundred;
        half.value.dbl = 50;
        LiTypedValue natural {};
        natural.type = LI_TYPE_NATURAL;
        natural.value.natural = 100;
        LiTypedValue single {};
        single.type = LI_TYPE_FLOAT;
        single.value.real = 100;
        // Shifts bind tighter than the bar, so this is 0x500800. The low bits added in each call
        // tell the stage, and of these just 4 with a value of 100 is counted.
        const uint32_t frame = 0x50 << 16 | 8 << 8;
        EXPECT_EQ(progress(frame | 2, &hundred), 0u);  // start: not counted
        EXPECT_EQ(progress(frame | 8, &hundred), 0u);  // end: not counted
        EXPECT_EQ(progress(frame | 4, &half), 0u);     // not finished
        for (int i = 0; i < 10; i++) EXPECT_EQ(progress(frame | 4, &hundred), 0u);
        EXPECT_EQ(progress(frame | 4, &natural), 0u);
        EXPECT_EQ(progress(frame | 4, &single), 0u);
        EXPECT_EQ(progress(frame | 5, &hundred), 0u);  // bit 0 is masked off
    };
    BeginQtvrObject3D(nullptr, primitives_, lights_, "PhotoPreview", "m.mov", 0, 360, 36, 0, 90, 3);
    ZrSetProgress(0);
    // The last argument is the number of frames that make up 100 percent, here 36 pans times 3
    // tilts, or 108.
    RunQtvrObject3D(320, 240, 36 * 3);
    // 13 of 108 frames: 12.04 percent.
    EXPECT_EQ(ZrGetProgressPercent(), 12);

    // A panorama counts 2 percent a finished process.
    Kit().onExecute = [&](uint32_t) {
        LiTypedValue hundred {};
        hundred.type = LI_TYPE_DOUBLE;
        hundred.value.dbl = 100;
        for (int i = 0; i < 7; i++) progress(0x50 << 16 | 4, &hundred);
    };
    // Seven finished processes at 2 percent give 14. The 12 percent left by the object movie isn't
    // added, which would give 26, so a new run starts its count afresh.
    RunQtvrPanorama3D();
    EXPECT_EQ(ZrGetProgressPercent(), 14);
}

// Cancel and the nested runs are issued from within LiExecute, while the outer run is still in
// progress.
TEST_F(QtvrTest, CancelStopsTheRunAndARunInsideARunIsRefused)
{
    std::vector<LtStatus> answers;
    Kit().onExecute = [&](uint32_t mode) {
        // Looks at object runs alone, so a panorama that wrongly got through would not add
        // answers; the log checks after the run would show it instead.
        if (mode != LI_EXECUTE_QTVR_OBJECT) return;
        answers.push_back(QtvrCheckInterrupt());
        CancelQtvr3D();
        answers.push_back(QtvrCheckInterrupt());
        RunQtvrPanorama3D();
        RunQtvrObject3D(10, 10, 1);
    };
    BeginQtvrObject3D(nullptr, primitives_, lights_, "FastPhoto", "m.mov", 0, 360, 4, 0, 1, 1);
    Kit().log.clear();
    RunQtvrObject3D(320, 240, 4);
    // No interrupt before Cancel and an interrupt after it. Exactly two answers also mean that the
    // hook ran once, so the nested object run never reached the kit.
    EXPECT_EQ(answers, std::vector<LtStatus>({0u, LtStatus(LI_STATUS_INTERRUPT)}));
    EXPECT_EQ(std::count(Kit().log.begin(), Kit().log.end(), "LiExecute(0x500002)"), 1);
    EXPECT_FALSE(Logged("LiExecute(0x500001)"));
    // The next run starts with Cancel cleared; the refused ones left the running flag alone.
    answers.clear();
    Kit().onExecute = [&](uint32_t) { answers.push_back(QtvrCheckInterrupt()); };
    RunQtvrPanorama3D();
    EXPECT_EQ(answers, std::vector<LtStatus>({0u}));
}

// Makes the close fail on purpose: the error must show on the console, and the scene must still be
// taken down in full afterwards.
TEST_F(QtvrTest, EndClosesTheMovieDestroysTheSceneAndResets)
{
    BeginQtvrPanorama3D(primitives_, lights_, 320, 240, "GouraudShading", "pano.mov", 64);
    EXPECT_TRUE(Logged("LiDriverFindFromName(\"lidrvwin\")"));
    EXPECT_TRUE(Logged("LiControlSet(0x50000D, nat 320)"));
    EXPECT_TRUE(Logged("LiControlSet(0x50000E, nat 240)"));
    EXPECT_TRUE(Logged("LiControlSet(0x50000C, enum 786434)"));
    EXPECT_TRUE(Logged("LiControlSet(0x50000F, nat 64)"));
    EXPECT_TRUE(Logged("LiControlSet(0x500013, nat 0)"));
    Kit().status["LiFileClose"] = LI_STATUS_FAIL;
    Kit().log.clear();
    EndQtvr3D(primitives_, lights_);
    EXPECT_NE(Console().find("save ERROR!!!\n"), std::string::npos);
    std::vector<std::string> end = LogFrom("LiFileClose");
    // Guards the indexing below. Eight is the close, the five deletion steps, the shader's
    // destruction and the terminate call.
    ASSERT_GE(end.size(), 8u);
    EXPECT_EQ(end[1], "step beginPrimDelete");
    EXPECT_EQ(end[2], "step markPrimForDelete 31");
    EXPECT_EQ(end[3], "step markPrimForDelete 32");
    EXPECT_EQ(end[4], "step endPrimDelete");
    EXPECT_EQ(end[5], "step releasePrimCache");
    EXPECT_TRUE(Logged("LiShaderDestroy(41)"));
    EXPECT_TRUE(Logged("LiZrTerminate()"));
    // The movie is forgotten: a second end closes nothing.
    Kit().log.clear();
    // Null sequences are accepted here, so an end with nothing left to delete is a valid call.
    EndQtvr3D(nullptr, nullptr);
    EXPECT_FALSE(Logged("LiFileClose(100)"));
}

}  // namespace
