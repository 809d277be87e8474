// How every execution runs: rows reach the drivers in order while it works, progress names its
// phases (the shadow maps before the render), the program is called back on its own thread only,
// and a stop request from the drivers or the progress callback ends it early.
#include <thread>

#include "tests/libs/lads/capture.h"
#include "tests/libs/lads/scenes.h"

namespace lads_test {
namespace {

constexpr uint32_t kPictureModes[] = {LI_EXECUTE_PHOTO_PREVIEW, LI_EXECUTE_PHOTO_FULL,
                                      LI_EXECUTE_RAYTRACE, LI_EXECUTE_GOURAUD};

class LadsRun : public ::testing::TestWithParam<uint32_t> {
protected:
    void Scene()
    {
        const double centre[3] = {0, 0, -0.5};
        InstallPrimitives({Dressed(Floor(3), Matte(0.9f, 0.9f, 0.9f)),
                           Dressed(LiPrimitiveCreateSphere(centre, 0.5), Matte(0.8f, 0.3f, 0.2f))});
        InstallLights(
            {DistantLight(0.3f, 0.2f, 1, 1, true), Shader(LI_SHADER_CLASS_LIGHT, "ambient")}, true);
        View({2, -3, -3}, {0, 0, 0}, {0, 0, -1}, 45, 96, 72);
    }

    Kit kit;
    CaptureDrivers drivers;
};

TEST_P(LadsRun, RowsReachTheDriversInOrder)
{
    Scene();
    ASSERT_EQ(LiExecute(GetParam()), 0u);
    const Captured& c = drivers.captured;
    EXPECT_EQ(c.begun, 1);
    EXPECT_EQ(c.ended, 1);
    ASSERT_EQ(c.rows.size(), 72u);
    for (uint32_t y = 0; y < 72; y++) EXPECT_EQ(c.rows[y], y);
    // Progress: a start, rising reports and an end of the render.
    const uint32_t module = c.progress.empty() ? 0 : c.progress.front()[0];
    bool started = false, ended = false;
    for (const auto& p : c.progress) {
        EXPECT_EQ(p[0], module);
        if (p[1] == lads::kProcessRender)
            started = started || p[2] == 2, ended = ended || p[2] == 8;
    }
    EXPECT_TRUE(started && ended);
}

TEST_P(LadsRun, StopsWhenAsked)
{
    Scene();
    drivers.captured.stopAfterChecks = 1;
    EXPECT_EQ(LiExecute(GetParam()), LtStatus(LI_STATUS_INTERRUPT));
    EXPECT_LT(drivers.captured.rows.size(), 72u);
    // Asked through the progress callback.
    drivers.captured.stopAfterChecks = 0;
    drivers.captured.stopAtProcess = lads::kProcessRender;
    EXPECT_EQ(LiExecute(GetParam()), LtStatus(LI_STATUS_INTERRUPT));
    EXPECT_LT(drivers.captured.rows.size(), 72u);
    // And rendered whole again once nobody asks.
    drivers.captured.stopAtProcess = 0;
    EXPECT_EQ(LiExecute(GetParam()), 0u);
    EXPECT_EQ(drivers.captured.rows.size(), 72u);
}

INSTANTIATE_TEST_SUITE_P(Modes, LadsRun, ::testing::ValuesIn(kPictureModes));

// The shadow maps are made and reported before the picture is.
TEST(LadsRunPhases, ShadowMapsBeforeTheRender)
{
    Kit kit;
    CaptureDrivers drivers;
    InstallPrimitives(
        {Dressed(Floor(3), Matte(0.9f, 0.9f, 0.9f)), Box(-0.5f, -0.5f, -1, 0.5f, 0.5f, 0)});
    InstallLights({DistantLight(0.3f, 0.2f, 1, 1, true)}, true);
    View({2, -3, -3}, {0, 0, 0}, {0, 0, -1}, 45, 64, 48);
    ASSERT_EQ(LiExecute(LI_EXECUTE_PHOTO_PREVIEW), 0u);
    std::vector<std::pair<uint32_t, uint32_t>> phases;  // process, kind of starts and ends
    for (const auto& p : drivers.captured.progress) {
        EXPECT_EQ(p[0], uint32_t(lads::kModulePhoto));
        if (p[2] != 4) phases.push_back({p[1], p[2]});
    }
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{lads::kProcessShadowMap, 2},
                                                                 {lads::kProcessShadowMap, 8},
                                                                 {lads::kProcessRender, 2},
                                                                 {lads::kProcessRender, 8}};
    EXPECT_EQ(phases, expected);
    EXPECT_STREQ(LiProgressGetProcessString(lads::kModulePhoto, lads::kProcessShadowMap),
                 "Shadow Map");
}

// Every call back into the program comes on the thread that called LiExecute, though the work is
// spread over all cores.
TEST(LadsRunPhases, CallsBackOnTheCallingThreadOnly)
{
    Kit kit;
    static std::thread::id caller;
    static int elsewhere;
    caller = std::this_thread::get_id();
    elsewhere = 0;
    struct Sink : lads::FrameSink {
        LtStatus Begin(uint32_t, uint32_t) override { return Mark(); }
        LtStatus Row(uint32_t, const uint8_t*) override { return Mark(); }
        LtStatus Line(int32_t, int32_t, int32_t, int32_t) override { return Mark(); }
        LtStatus End() override { return Mark(); }
        static LtStatus Mark()
        {
            elsewhere += std::this_thread::get_id() != caller;
            return LI_STATUS_OK;
        }
    };
    lads::DriverHooks before = lads::GetDriverHooks(), hooks = before;
    hooks.openSink = [] { return std::unique_ptr<lads::FrameSink>(new Sink); };
    hooks.checkInterrupt = [] { return Sink::Mark(); };
    lads::SetDriverHooks(hooks);
    LiCallBackSet(LI_CALL_PROGRESS,
                  reinterpret_cast<LtFunc>(+[](uint32_t, LiTypedValue*) { return Sink::Mark(); }));
    InstallPrimitives(
        {Dressed(Floor(3), Matte(0.9f, 0.9f, 0.9f)), Box(-0.5f, -0.5f, -1, 0.5f, 0.5f, 0)});
    InstallLights({DistantLight(0.3f, 0.2f, 1, 1, true)}, true);
    View({2, -3, -3}, {0, 0, 0}, {0, 0, -1}, 45, 200, 150);
    for (uint32_t mode : {LI_EXECUTE_PHOTO_PREVIEW, LI_EXECUTE_PHOTO_FULL, LI_EXECUTE_RAYTRACE,
                          LI_EXECUTE_HIDDEN_LINES_MASKED})
        EXPECT_EQ(LiExecute(mode), 0u);
    lads::SetDriverHooks(before);
    EXPECT_EQ(elsewhere, 0);
}

}  // namespace
}  // namespace lads_test

namespace lads_test {
namespace {

// Nothing installed at all: every execution still runs and gives the background (or no lines).
TEST(LadsRunEmpty, NothingInstalled)
{
    Kit kit;
    CaptureDrivers drivers;
    View({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 40, 32, 24);
    SetBackground(Shader(LI_SHADER_CLASS_BACKGROUND, "plain", {{"colour", 0.2f, 0.6f, 0.8f}}));
    for (uint32_t mode : {LI_EXECUTE_PHOTO_PREVIEW, LI_EXECUTE_PHOTO_FULL, LI_EXECUTE_RAYTRACE,
                          LI_EXECUTE_GOURAUD}) {
        ASSERT_EQ(LiExecute(mode), 0u);
        EXPECT_EQ(drivers.captured.rows.size(), 24u);
        EXPECT_EQ(drivers.captured.At(5, 5)[1], 153);
    }
    int pictures = drivers.captured.ended;
    for (uint32_t mode : {LI_EXECUTE_HIDDEN_LINES, LI_EXECUTE_HIDDEN_LINES_MASKED}) {
        ASSERT_EQ(LiExecute(mode), 0u);
        EXPECT_TRUE(drivers.captured.lines.empty());
        EXPECT_EQ(drivers.captured.ended, ++pictures);  // begun and ended all the same
    }
    // Post-processing without a screen buffer has nothing to work on.
    EXPECT_EQ(LiExecute(LI_EXECUTE_POSTPROCESS), LtStatus(LI_STATUS_FAIL));
}

}  // namespace
}  // namespace lads_test
