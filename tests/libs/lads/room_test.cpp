// The furnished-room scene in every style at 320 x 240, kept under artifacts/render3d/ for a
// person to look at and for ImageMagick to compare with the references checked in beside this
// test (ctest lads_room_compare, tests/libs/lads/compare_room.sh).
#include <cmath>
#include <filesystem>

#include "libs/lads/gl/context.h"
#include "libs/lads/render/frame.h"
#include "tests/libs/lads/capture.h"
#include "tests/libs/lads/scenes.h"
#include "tests/support/room3d.h"

namespace lads_test {
namespace {

// Renders a furnished room in shaded, hidden-line and post-processed modes, checks the statuses
// and the amount of output, and saves a ppm picture per style. Show installs the scene, LiExecute
// fills drivers.captured and Keep writes that capture out, so Keep has to run before the next
// execution. The hidden-line test receives lines instead of pixels and paints them into the
// capture itself. One test only builds the frame and counts its contents. Folder puts "Z:" before
// a path that starts with a slash, so "/a/b" becomes "Z:/a/b", and leaves other paths alone.
std::filesystem::path Folder(const char* unixPath)
{
    std::string p(unixPath);
    return std::filesystem::path(!p.empty() && p[0] == '/' ? "Z:" + p : p);
}

class LadsRoom : public ::testing::Test {
protected:
    // The controls are chosen before the room is shown, because they decide how finely it is
    // faceted.
    void Show(bool full)
    {
        room3d::Kit k = room3d::LinkedKit();
        full ? room3d::FullControls(k) : room3d::QuickControls(k);
        const std::filesystem::path data = Folder(ZR_LADS_DATA);
        room3d::ShowRoom(k, {(data / "floorlamp.ies").string(), (data / "pendant.dat").string()},
                         320, 240, true);
    }
    void Keep(const char* style) const
    {
        drivers.captured.Save(Folder(ZR_LADS_ARTIFACTS) / (std::string("room-") + style + ".ppm"));
    }

    // Declared before the drivers, so the kit is constructed first and destroyed last.
    Kit kit;
    CaptureDrivers drivers;
};

// Faceted by the kernel's full controls, the room has about 200,000 facets.
TEST_F(LadsRoom, HasAboutTwoHundredThousandFacets)
{
    Show(true);
    // Built directly, without drawing, so the facets can be counted; the bounds allow 50,000
    // either way of 200,000.
    lads::Frame f;
    ASSERT_EQ(lads::BuildFrame(LI_EXECUTE_PHOTO_FULL, f), 0u);
    EXPECT_GT(f.triangles.size(), 150000u);
    EXPECT_LT(f.triangles.size(), 250000u);
    EXPECT_EQ(f.lights.size(), 4u);
}

TEST_F(LadsRoom, EveryShadedStyle)
{
    // Mode and controls vary separately: "gouraud" and "fast" share one mode and differ only in
    // the controls.
    const struct {
        const char* style;
        uint32_t mode;
        bool full;
    } styles[] = {{"gouraud", LI_EXECUTE_GOURAUD, false},
                  {"fast", LI_EXECUTE_GOURAUD, true},
                  {"preview", LI_EXECUTE_PHOTO_PREVIEW, false},
                  {"full", LI_EXECUTE_PHOTO_FULL, true},
                  {"raytraced", LI_EXECUTE_RAYTRACE, true}};
    for (const auto& s : styles) {
        Show(s.full);
        ASSERT_EQ(LiExecute(s.mode), 0u) << s.style;
        ASSERT_EQ(drivers.captured.rows.size(), 240u);
        Keep(s.style);
    }
    // The Gouraud mode above draws with OpenGL; without a context its software stand-in draws.
    Show(false);
    lads::gl::SetNoOpenGL(true);
    LtStatus st = LiExecute(LI_EXECUTE_GOURAUD);
    // Switched back before the status is asserted: a failing ASSERT returns at once and would
    // leave OpenGL off for the tests that follow.
    lads::gl::SetNoOpenGL(false);
    ASSERT_EQ(st, 0u);
    ASSERT_EQ(drivers.captured.rows.size(), 240u);
    Keep("gouraud-software");
}

// Hidden lines drawn one pixel wide, black on white, as the lines driver would.
TEST_F(LadsRoom, HiddenLineStyles)
{
    for (bool masked : {true, false}) {
        Show(false);
        // Applied after Show, which sets the quick controls itself.
        room3d::HiddenControls(room3d::LinkedKit());
        ASSERT_EQ(LiExecute(masked ? LI_EXECUTE_HIDDEN_LINES_MASKED : LI_EXECUTE_HIDDEN_LINES), 0u);
        Captured& c = drivers.captured;
        EXPECT_GT(c.lines.size(), 500u);
        // Starts from white at three bytes a pixel; the loops below only ever write black.
        c.rgb.assign(size_t(c.width) * c.height * 3, 255);
        for (const auto& l : c.lines) {
            // One step per pixel along the longer axis, so the line has no gaps. From (10, 20) to
            // (14, 22) there are 4 steps and y runs 20, 20, 21, 21, 22. A line of no length has 0
            // steps, which still paints its one pixel and must not be divided by.
            const int steps = std::max(std::abs(l[2] - l[0]), std::abs(l[3] - l[1]));
            for (int i = 0; i <= steps; i++) {
                const int x = l[0] + (steps ? (l[2] - l[0]) * i / steps : 0);
                const int y = l[1] + (steps ? (l[3] - l[1]) * i / steps : 0);
                // A line may reach past the picture's edge, and such a pixel would index outside
                // rgb.
                if (x >= 0 && y >= 0 && x < int(c.width) && y < int(c.height))
                    for (int k = 0; k < 3; k++)
                        c.rgb[(size_t(y) * c.width + size_t(x)) * 3 + k] = 0;
            }
        }
        Keep(masked ? "hidden" : "hidden-all");
    }
}

// Full photo post-processed as the kernel asks: depth of field, tone mapping and lens flares.
TEST_F(LadsRoom, PostProcessed)
{
    Show(true);
    LtHandle buffer = LiScreenBufferCreate();
    // The same size as Show gives the view, set before the data is allocated.
    LiTypedValue w = Int(320, LI_TYPE_NATURAL), h = Int(240, LI_TYPE_NATURAL);
    LiScreenBufferSetControl(buffer, LI_CONTROL_SCREEN_BUFFER_WIDTH, &w);
    LiScreenBufferSetControl(buffer, LI_CONTROL_SCREEN_BUFFER_HEIGHT, &h);
    LiScreenBufferAllocateData(buffer, 5);
    // Installed before the photo is rendered, since post-processing works on what the screen
    // buffer holds.
    LiScreenBufferSet(buffer);
    ASSERT_EQ(LiExecute(LI_EXECUTE_PHOTO_FULL), 0u);

    // Room for the 100 intervals passed as "interval count", at 24 bytes each. Two shaders receive
    // its bare address through the same argument value, so the vector must neither move nor be
    // resized until post-processing has run.
    std::vector<uint8_t> curve(100 * 24);
    LiTypedValue count = Int(100, LI_TYPE_NATURAL), where = Value(LI_TYPE_HANDLE);
    where.value.pointer = curve.data();
    LtHandle ceiling = LiShaderCreate(LI_SHADER_CLASS_POSTPROCESS, "tone linear ceiling");
    LiShaderSetArg(ceiling, "interval count", &count);
    LiShaderSetArg(ceiling, "linear approximation", &where);
    LtHandle poly = LiShaderCreate(LI_SHADER_CLASS_TONE, "polynomial approximation");
    LiShaderSetArg(poly, "polynomial function", &where);
    LiShaderSetArg(poly, "interval count", &count);
    LtHandle tones = LiShaderListCreate(1, &poly);
    // The list was created from this handle first; the test's own hold on it ends here.
    LiShaderDestroy(poly);
    LtHandle tone = LiShaderCreate(LI_SHADER_CLASS_POSTPROCESS, "tone");
    LiTypedValue list = Handle(tones);
    LiShaderSetArg(tone, "tone list", &list);
    LiShaderReferenceDestroy(tones, 1);
    // The camera's focus at its target, its lens from its angle (the kernel's formulas).
    const double sight =
        std::hypot(room3d::kTarget[0] - room3d::kEye[0], room3d::kTarget[1] - room3d::kEye[1],
                   room3d::kTarget[2] - room3d::kEye[2]);
    // Half the view angle, turned into radians. An angle of 90 degrees would give 36 / (2 * 1) =
    // 18, a narrower one a longer lens.
    const double focal = 36 / (2 * std::tan(room3d::kAngle / 2 * 3.141592653589793 / 180));
    // The list takes these in array order: depth ahead of depth of field, the ceiling ahead of the
    // tone shader that shares its curve, and the lights ahead of their flares.
    const LtHandle shaders[] = {
        LiShaderCreate(LI_SHADER_CLASS_POSTPROCESS, "render depth"),
        Shader(LI_SHADER_CLASS_POSTPROCESS, "depth of field",
               {{"focal length", focal}, {"aperture", 1.4}, {"focus plane", sight}}),
        ceiling,
        tone,
        LiShaderCreate(LI_SHADER_CLASS_POSTPROCESS, "render lights"),
        Shader(LI_SHADER_CLASS_POSTPROCESS, "lens flares", {{"lens", "lens50"}})};
    LtHandle post = LiShaderListCreate(6, shaders);
    // Releases ceiling and tone as well, which are in the array; poly was released above.
    for (LtHandle s : shaders) LiShaderDestroy(s);
    LiPostprocessListSet(post);
    ASSERT_EQ(LiExecute(LI_EXECUTE_POSTPROCESS), 0u);
    // The list and the buffer are uninstalled before their handles are destroyed, so nothing stays
    // current past its life.
    LiPostprocessListSet(0);
    LiShaderReferenceDestroy(post, 1);
    LiScreenBufferSet(0);
    LiScreenBufferDestroy(buffer);
    ASSERT_EQ(drivers.captured.rows.size(), 240u);
    Keep("post");
}

}  // namespace
}  // namespace lads_test
