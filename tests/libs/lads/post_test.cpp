// Post-processing of a render's picture, with the post-process list the kernel builds: depth of
// field blurs only what is off focus, tone mapping brings highlights under white and keeps their
// order, lens flares glow only at lights the eye sees; the result reaches the drivers again.
#include <cmath>
#include <vector>

#include "libs/lads/render/frame.h"
#include "tests/libs/lads/capture.h"
#include "tests/libs/lads/scenes.h"

namespace lads_test {
namespace {

LiTypedValue Pointer(void* p)
{
    LiTypedValue v = Value(LI_TYPE_HANDLE);
    v.value.pointer = p;
    return v;
}

// The kernel's steps around a photographic render with post-processing: a screen buffer before,
// the list installed and executed after.
class PostRun {
public:
    PostRun(uint32_t width, uint32_t height) : curve_(100 * 24)
    {
        buffer_ = LiScreenBufferCreate();
        LiTypedValue w = Int(int32_t(width), LI_TYPE_NATURAL),
                     h = Int(int32_t(height), LI_TYPE_NATURAL);
        LiScreenBufferSetControl(buffer_, LI_CONTROL_SCREEN_BUFFER_WIDTH, &w);
        LiScreenBufferSetControl(buffer_, LI_CONTROL_SCREEN_BUFFER_HEIGHT, &h);
        LiScreenBufferAllocateData(buffer_, 5);
        LiScreenBufferSet(buffer_);
    }
    ~PostRun()
    {
        LiScreenBufferSet(0);
        LiScreenBufferDestroy(buffer_);
    }

    void DepthOfField(double focal, double aperture, double focus)
    {
        shaders_.push_back(LiShaderCreate(LI_SHADER_CLASS_POSTPROCESS, "render depth"));
        shaders_.push_back(
            Shader(LI_SHADER_CLASS_POSTPROCESS, "depth of field",
                   {{"focal length", focal}, {"aperture", aperture}, {"focus plane", focus}}));
    }
    void Tone()
    {
        LtHandle ceiling = LiShaderCreate(LI_SHADER_CLASS_POSTPROCESS, "tone linear ceiling");
        LiTypedValue count = Int(100, LI_TYPE_NATURAL), buffer = Pointer(curve_.data());
        EXPECT_EQ(LiShaderSetArg(ceiling, "interval count", &count), 0u);
        EXPECT_EQ(LiShaderSetArg(ceiling, "linear approximation", &buffer), 0u);
        shaders_.push_back(ceiling);
        LtHandle poly = LiShaderCreate(LI_SHADER_CLASS_TONE, "polynomial approximation");
        EXPECT_EQ(LiShaderSetArg(poly, "polynomial function", &buffer), 0u);
        EXPECT_EQ(LiShaderSetArg(poly, "interval count", &count), 0u);
        LtHandle list = LiShaderListCreate(1, &poly);
        LiShaderDestroy(poly);
        LtHandle tone = LiShaderCreate(LI_SHADER_CLASS_POSTPROCESS, "tone");
        LiTypedValue tl = Handle(list);
        EXPECT_EQ(LiShaderSetArg(tone, "tone list", &tl), 0u);
        LiShaderReferenceDestroy(list, 1);
        shaders_.push_back(tone);
    }
    void Flares()
    {
        shaders_.push_back(LiShaderCreate(LI_SHADER_CLASS_POSTPROCESS, "render lights"));
        shaders_.push_back(
            Shader(LI_SHADER_CLASS_POSTPROCESS, "lens flares", {{"lens", "lens50"}}));
    }
    LtStatus Execute()
    {
        LtHandle list = LiShaderListCreate(uint32_t(shaders_.size()), shaders_.data());
        for (LtHandle s : shaders_) LiShaderDestroy(s);
        shaders_.clear();
        LiPostprocessListSet(list);
        LtStatus st = LiExecute(LI_EXECUTE_POSTPROCESS);
        LiPostprocessListSet(0);
        LiShaderReferenceDestroy(list, 1);
        return st;
    }
    // The screen buffer's colour at a pixel (unclamped).
    const float* At(uint32_t x, uint32_t y) const
    {
        const lads::ScreenBuffer* b = lads::CurrentScreenBuffer();
        return &b->colour[(size_t(y) * b->width + x) * 3];
    }

private:
    LtHandle buffer_;
    std::vector<uint8_t> curve_;
    std::vector<LtHandle> shaders_;
};

class LadsPost : public ::testing::Test {
protected:
    Kit kit;
    CaptureDrivers drivers;
};

// Pixels of the middle row that are neither the dark box nor the white background.
int Blurred(const Captured& c, uint32_t from, uint32_t to)
{
    int n = 0;
    for (uint32_t x = from; x < to; x++) {
        double g = c.Grey(x, c.height / 2);
        n += g > 30 && g < 225;
    }
    return n;
}

// A box at the focus plane keeps its sharp edge; one far behind it gets a soft one.
TEST_F(LadsPost, DepthOfFieldBlursOnlyOffFocusEdges)
{
    InstallPrimitives({Dressed(Box(-3, -1, -0.1f, -0.2f, 1, 0.1f), Matte(0, 0, 0)),
                       Dressed(Box(1.2f, -8, 15, 12, 8, 15.2f), Matte(0, 0, 0))});
    InstallLights({Shader(LI_SHADER_CLASS_LIGHT, "ambient", {{"intensity", 1.0}})});
    View({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 40, 320, 120);
    SetBackground(Shader(LI_SHADER_CLASS_BACKGROUND, "plain", {{"colour", 1.0f, 1.0f, 1.0f}}));
    PostRun post(320, 120);
    ASSERT_EQ(LiExecute(LI_EXECUTE_PHOTO_PREVIEW), 0u);
    const Captured& c = drivers.captured;
    const double eye[3] = {0, 0, -5}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    const double nearEdge[3] = {-0.2, 0, -0.1}, farEdge[3] = {1.2, 0, 15};
    Pinhole pin(eye, target, up, 40, 320, 120, false);
    double nx, fx, y;
    pin.Project(nearEdge, &nx, &y);
    pin.Project(farEdge, &fx, &y);
    const uint32_t n0 = uint32_t(nx - 15), n1 = uint32_t(nx + 15);
    const uint32_t f0 = uint32_t(fx - 15), f1 = uint32_t(fx + 15);
    // Both edges sharp in the render itself.
    EXPECT_LE(Blurred(c, n0, n1), 1);
    EXPECT_LE(Blurred(c, f0, f1), 1);
    const std::vector<uint8_t> before = c.rgb;

    post.DepthOfField(85, 1.0, 4.9);
    ASSERT_EQ(post.Execute(), 0u);
    // The render's picture, then the post-processed one.
    EXPECT_EQ(c.begun, 2);
    ASSERT_EQ(c.rows.size(), 120u);
    EXPECT_LE(Blurred(c, n0, n1), 1) << "the edge in focus";
    EXPECT_GE(Blurred(c, f0, f1), 5) << "the edge far behind";
    // The phases as the kernel's progress hook tells them apart: the post-processing module.
    bool blurred = false, output = false;
    for (const auto& p : c.progress)
        if (p[0] == lads::kModulePost) {
            blurred = blurred || (p[1] == lads::kProcessDepthOfField && p[2] == 8);
            output = output || (p[1] == lads::kProcessOutput && p[2] == 8);
        }
    EXPECT_TRUE(blurred && output);
    EXPECT_STREQ(LiModuleString(lads::kModulePost), "lishpost");
    // The box in focus is itself untouched.
    for (uint32_t x = n1; x < n1 + 40; x++) EXPECT_EQ(c.At(x, 60)[0], before[(60 * 320 + x) * 3]);
}

// Two boxes in a light four times too strong: without tone mapping both tops are white; with it
// they stay apart, the brighter above, and nothing exceeds white.
TEST_F(LadsPost, ToneMappingCapsHighlights)
{
    InstallPrimitives({Dressed(Floor(4), Matte(0.1f, 0.1f, 0.1f)),
                       Dressed(Box(-1.5f, -0.5f, -0.5f, -0.5f, 0.5f, 0), Matte(1, 1, 1)),
                       Dressed(Box(0.5f, -0.5f, -0.5f, 1.5f, 0.5f, 0), Matte(0.5f, 0.5f, 0.5f))});
    InstallLights({DistantLight(0, 0, 1, 4)});
    View({0, 0, -6}, {0, 0, 0}, {0, 1, 0}, 40, 160, 120);
    PostRun post(160, 120);
    ASSERT_EQ(LiExecute(LI_EXECUTE_PHOTO_PREVIEW), 0u);
    const Captured& c = drivers.captured;
    double px, py;
    const double eye[3] = {0, 0, -6}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    Pinhole pin(eye, target, up, 40, 160, 120, false);
    const double white[3] = {-1, 0, -0.5}, grey[3] = {1, 0, -0.5}, floor[3] = {0, 1.5, 0};
    auto grey8 = [&](const double* p) {
        pin.Project(p, &px, &py);
        return c.Grey(uint32_t(px), uint32_t(py));
    };
    EXPECT_EQ(grey8(white), 255);
    EXPECT_EQ(grey8(grey), 255);
    const double floorBefore = grey8(floor);

    post.Tone();
    ASSERT_EQ(post.Execute(), 0u);
    const double w = grey8(white), g = grey8(grey), f = grey8(floor);
    EXPECT_LT(w, 256);
    EXPECT_GT(w, g + 20) << "the highlights keep their order";
    EXPECT_GT(g, f + 20);
    EXPECT_GT(w, 200);
    EXPECT_GT(f, 0);
    EXPECT_NE(f, floorBefore);
    // In the buffer as well: nothing above white.
    for (uint32_t y = 0; y < 120; y += 7)
        for (uint32_t x = 0; x < 160; x += 5)
            for (int k = 0; k < 3; k++) ASSERT_LE(post.At(x, y)[k], 1.0001f);
}

// A lamp in sight flares; the same lamp behind a wall does not.
TEST_F(LadsPost, LensFlaresOnlyAtLightsInSight)
{
    for (bool hidden : {false, true}) {
        std::vector<LtHandle> prims = {
            Dressed(Box(-4, -3, 2, 4, 3, 2.1f), Matte(0.3f, 0.3f, 0.3f))};
        if (hidden)
            prims.push_back(Dressed(Box(-2, -2, -0.6f, 2, 2, -0.5f), Matte(0.3f, 0.3f, 0.3f)));
        InstallPrimitives(prims);
        InstallLights({Shader(LI_SHADER_CLASS_LIGHT, "point",
                              {{"location", -1.0f, 0.8f, 0.0f}, {"intensity", 1.0}}),
                       Shader(LI_SHADER_CLASS_LIGHT, "ambient", {{"intensity", 0.5}})});
        View({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 50, 200, 150);
        PostRun post(200, 150);
        ASSERT_EQ(LiExecute(LI_EXECUTE_PHOTO_PREVIEW), 0u);
        const Captured& c = drivers.captured;
        const double eye[3] = {0, 0, -5}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0},
                     lamp[3] = {-1, 0.8, 0};
        Pinhole pin(eye, target, up, 50, 200, 150, false);
        double lx, ly;
        pin.Project(lamp, &lx, &ly);
        const double before = c.Grey(uint32_t(lx), uint32_t(ly));
        post.Flares();
        ASSERT_EQ(post.Execute(), 0u);
        const double after = c.Grey(uint32_t(lx), uint32_t(ly));
        if (hidden)
            EXPECT_EQ(after, before);
        else
            EXPECT_GT(after, before + 60);
    }
}

}  // namespace
}  // namespace lads_test
