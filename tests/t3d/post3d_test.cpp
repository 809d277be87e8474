// Render post-processing: the list the settings make, its order, the tone curve handed on whole,
// the camera's focus, and the execution's kit calls.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/basic/seq.h"
#include "kernel/t3d/post3d.h"
#include "kernel/t3d/render3d.h"
#include "tests/t3d/reckit.h"

namespace {

// Turns post-processing settings into a list of kit shaders and checks which kit calls install,
// run and remove that list. The tests build it through BuildPostProcess3D or a single append
// function, then read what the recording kit kept: shaders by handle, their arguments, shader
// lists and the call log. A test that compares the log after building a list clears it first, and
// sets nextHandle so that the handles in the expected text are known.
class PostTest : public KitTest {
protected:
    std::vector<std::string> ShaderNames(const PostProcessList3D* list) const
    {
        std::vector<std::string> names;
        // The sequence stores kit handles as integers, so each is cast back before the lookup.
        // Both ends are included, and the names come out in list order.
        for (int i = list->shaders->first; i <= list->shaders->last; i++)
            names.push_back(Kit().shaders[static_cast<LtHandle>(GetSeq(list->shaders, i))].name);
        return names;
    }
};

TEST_F(PostTest, SettingsWithoutAnEffectMakeNoList)
{
    PostSettings3D* settings = NewPostSettings3D();
    EXPECT_EQ(HasPostProcess3D(settings), 0);
    EXPECT_EQ(BuildPostProcess3D(settings), nullptr);
    EXPECT_EQ(BuildPostProcess3D(nullptr), nullptr);
    // Deciding that there is nothing to do must not touch the kit, for empty settings and for null
    // alike.
    EXPECT_TRUE(Kit().log.empty());
    // The aperture is only a parameter of depth of field: 2.8 is stored, yet the settings still
    // count as having no effect.
    PutPostAperture3D(settings, 2.8);
    EXPECT_EQ(GetPostAperture3D(settings), 2.8);
    EXPECT_EQ(HasPostProcess3D(settings), 0);
    DeletePostSettings3D(settings);
}

TEST_F(PostTest, AllThreeEffectsRunDepthOfFieldThenToneThenFlares)
{
    PostSettings3D* settings = NewPostSettings3D();
    settings->depthOfField = 1;
    settings->toneMapping = 1;
    settings->lensFlares = 1;
    PutPostAperture3D(settings, 4.0);
    EXPECT_EQ(HasPostProcess3D(settings), 1);
    PostProcessList3D* list = BuildPostProcess3D(settings);
    ASSERT_NE(list, nullptr);
    // Each effect adds a pair of shaders, and the pairs keep this order however the flags were
    // set.
    EXPECT_EQ(ShaderNames(list),
              (std::vector<std::string> {"render depth", "depth of field", "tone linear ceiling",
                                         "tone", "render lights", "lens flares"}));
    // Both shaders of each pair must be of the post-process class, the preparing ones included.
    for (int i = list->shaders->first; i <= list->shaders->last; i++)
        EXPECT_EQ(Kit().shaders[static_cast<LtHandle>(GetSeq(list->shaders, i))].shaderClass,
                  0x440001u);
    EXPECT_NE(Console().find("Post3DAppendDepthOfField focalLength:"), std::string::npos);
    FreePostProcessList3D(list);
    DeletePostSettings3D(settings);
}

TEST_F(PostTest, EachEffectAloneMakesOnlyItsShaders)
{
    // The flags stand here as depth, tone, flares, which is not the order of the fields in
    // PostSettings3D.
    struct {
        int32_t depth, tone, flares;
        std::vector<std::string> names;
    } cases[] = {
        {1, 0, 0, {"render depth", "depth of field"}},
        {0, 1, 0, {"tone linear ceiling", "tone"}},
        {0, 0, 1, {"render lights", "lens flares"}},
        {1, 0, 1, {"render depth", "depth of field", "render lights", "lens flares"}},
    };
    for (const auto& c : cases) {
        // Tone and flares change places here: the case {0, 1, 0} becomes {0, 0, 1, 2.0}, which
        // turns on tone mapping alone.
        PostSettings3D settings {c.depth, c.flares, c.tone, 2.0};
        PostProcessList3D* list = BuildPostProcess3D(&settings);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(ShaderNames(list), c.names);
        FreePostProcessList3D(list);
    }
}

TEST_F(PostTest, DepthOfFieldTakesTheCamerasFocusAndTheSettingsAperture)
{
    // The eye is at the origin and the target at (3, 4, 0), so the focus plane lies at sqrt(9 +
    // 16) = 5.
    PutCamera3D(0, 0, 0, 3, 4, 0, 0.2618);
    PostProcessList3D* list = NewPostProcessList3D();
    AppendDepthOfField3D(list, 5.6);
    // 0.2618 is half the field of view in radians, about 15 degrees, which gives a focal length of
    // about 67.18.
    double focal = 18.0 / std::tan(0.2618);
    std::vector<std::string> set = LogFrom("LiShaderSetArg(depth of field");
    ASSERT_EQ(set.size(), 3u);
    // The argument goes to the kit as a float, so the expected value is narrowed before it is
    // formatted; the double could print other digits.
    EXPECT_EQ(set[0], "LiShaderSetArg(depth of field, \"focal length\", float " +
                          FormatNumber(float(focal)) + ")");
    EXPECT_EQ(set[1], "LiShaderSetArg(depth of field, \"aperture\", float 5.6)");
    EXPECT_EQ(set[2], "LiShaderSetArg(depth of field, \"focus plane\", float 5)");
    FreePostProcessList3D(list);
}

TEST_F(PostTest, TheCamerasFocusFollowsTheLensFormula)
{
    const double eye[3] = {1, 2, 3};
    const double target[3] = {1, 2, 3};
    // Seen from the eye this is (3, 4, 0), again a distance of 5.
    const double away[3] = {4, 6, 3};
    double focal = 0, distance = 0;
    EXPECT_EQ(GetCameraFocus3D(eye, away, 0.2618, &focal, &distance), 1);
    EXPECT_NEAR(focal, 36.0 / (2.0 * std::tan(15.0 * 3.141592653589793 / 180.0)), 0.01);
    EXPECT_NEAR(focal, 67.18, 0.01);
    EXPECT_NEAR(distance, 5.0, 1e-6);
    // Eye and target coincide: the call still succeeds and the distance is 0.
    EXPECT_EQ(GetCameraFocus3D(eye, target, 0.2618, &focal, &distance), 1);
    EXPECT_EQ(distance, 0.0);
    // This function takes the full angle in degrees, while GetCameraFocus3D takes the half angle
    // in radians: 90 gives 18 / tan(45 degrees) = 18.
    EXPECT_NEAR(FocalLengthFromFov(90.0), 18.0, 1e-12);
    // A missing out place: nothing changes.
    focal = 7;
    // The focal length has a valid place here but must stay 7: both places are needed before
    // either is written.
    EXPECT_EQ(GetCameraFocus3D(eye, away, 0.2618, &focal, nullptr), 0);
    EXPECT_EQ(GetCameraFocus3D(eye, away, 0.2618, nullptr, &distance), 0);
    EXPECT_EQ(focal, 7.0);
}

TEST_F(PostTest, TheToneIsMadeFromTheCeilingsWholeCurve)
{
    PostProcessList3D* list = NewPostProcessList3D();
    Post3DAppendTone(list);
    ASSERT_EQ(list->toneBuffers.size(), 1u);
    LtHandle ceiling = static_cast<LtHandle>(GetSeq(list->shaders, list->shaders->first));
    // The polynomial is not in the list's own sequence, so it is found by name; 0 means that none
    // was made.
    LtHandle polynomial = 0;
    for (const auto& [handle, shader] : Kit().shaders)
        if (shader.name == "polynomial approximation") polynomial = handle;
    ASSERT_NE(polynomial, 0u);
    EXPECT_EQ(Kit().shaders[polynomial].shaderClass, 0x5000Cu);
    const LiTypedValue& curve = Kit().shaders[polynomial].args["polynomial function"];
    // Both shaders get the address of the same buffer, kept in the list, so the buffer must
    // outlive their use of it.
    EXPECT_EQ(curve.value.pointer, list->toneBuffers[0]);
    EXPECT_EQ(Kit().shaders[ceiling].args["linear approximation"].value.pointer,
              list->toneBuffers[0]);
    EXPECT_EQ(Kit().shaders[polynomial].args["interval count"].value.natural, 100u);
    EXPECT_EQ(Kit().shaders[ceiling].args["interval count"].type, LI_TYPE_NATURAL);
    // The tone's list holds the one polynomial.
    LtHandle tone = static_cast<LtHandle>(GetSeq(list->shaders, list->shaders->last));
    // The tone shader takes the handle of a shader list, not of the polynomial itself.
    LtHandle toneList = Kit().shaders[tone].args["tone list"].value.handle;
    EXPECT_EQ(Kit().lists[toneList], std::vector<LtHandle> {polynomial});
    FreePostProcessList3D(list);
}

TEST_F(PostTest, ExecutingInstallsRunsRemovesAndDestroysInOrder)
{
    PostProcessList3D* list = NewPostProcessList3D();
    Post3DAppendFlare(list);
    // Set after the flare shaders took 100 and 101, so the screen buffer becomes 700 and the
    // shader list 701.
    Kit().nextHandle = 700;
    Kit().log.clear();
    Post3DCreateScreenBuffer(list, 320, 240);
    Post3DExecute(list, 0x440002);
    // The list is unset before its reference is destroyed, and likewise the screen buffer, so the
    // kit never has a destroyed object installed.
    EXPECT_EQ(Kit().log, (std::vector<std::string> {
                             "LiScreenBufferCreate()",
                             "LiScreenBufferSetControl(700, 0x450001, nat 320)",
                             "LiScreenBufferSetControl(700, 0x450002, nat 240)",
                             "LiScreenBufferAllocateData(700, 5)",
                             "LiScreenBufferSet(700)",
                             "LiShaderListCreate(2, [101, 100])",
                             "LiPostprocessListSet(701)",
                             "LiExecute(0x440002)",
                             "LiPostprocessListGet()",
                             "LiPostprocessListSet(0)",
                             "LiShaderReferenceDestroy(701, 1)",
                             "LiScreenBufferGet()",
                             "LiScreenBufferSet(0)",
                             "LiScreenBufferDestroy(700)",
                         }));
    // Execution has destroyed the buffer, so its handle is cleared and cannot be destroyed again
    // when the list is freed.
    EXPECT_EQ(list->screenBuffer, 0u);
    // Failures of the install and the execution are shown with their call texts.
    Kit().status = {{"LiPostprocessListSet", LI_STATUS_FAIL}, {"LiExecute", LI_STATUS_FAIL}};
    // Both messages come from this one call, so a failed install does not keep LiExecute from
    // being called.
    Post3DExecute(list, 0x440002);
    EXPECT_NE(Console().find("*** LightWorks error : mLiPostprocessListSet(ppList)\n"),
              std::string::npos);
    EXPECT_NE(Console().find("*** LightWorks error : mLiExecute(mode)\n"), std::string::npos);
    FreePostProcessList3D(list);
}

TEST_F(PostTest, WithoutAListNothingIsExecutedAndSettingNoListRemovesTheInstalledOne)
{
    Post3DExecute(nullptr, 0x440002);
    EXPECT_TRUE(Kit().log.empty());
    Post3DSetList(nullptr);
    EXPECT_EQ(Kit().log, (std::vector<std::string> {"LiPostprocessListSet(0)"}));
}

TEST_F(PostTest, AScreenBufferThatIsNoLongerCurrentIsDestroyedWithoutUnsettingIt)
{
    PostProcessList3D* list = NewPostProcessList3D();
    Kit().nextHandle = 800;
    Post3DCreateScreenBuffer(list, 4, 4);
    // The kit now names another buffer as current. Unsetting it would take away a buffer that this
    // list does not own.
    Kit().screenBuffer = 999;
    Kit().log.clear();
    Post3DDestroyScreenBuffer(list);
    EXPECT_EQ(Kit().log,
              (std::vector<std::string> {"LiScreenBufferGet()", "LiScreenBufferDestroy(800)"}));
    FreePostProcessList3D(list);
}

}  // namespace
