// The pencil render style: paper where nothing is, outlines in the line colour as wide as asked
// round the shapes, and hatching whose lines come as close as the density says, only where the
// surface is dark enough and only when hatching is on.
#include <algorithm>
#include <cmath>

#include "libs/lads/gl/context.h"
#include "tests/libs/lads/glcapture.h"

namespace lads_test {
namespace {

using namespace gltest;

struct Pencil {
    float line[3] = {0.8f, 0.1f, 0.1f};
    float width = 1;
    bool hatching = true;
    int density = 4;
    float paper[3] = {0.9f, 0.95f, 1.0f};
};

// The unit cube seen face on from -y, lit so that the face towards the eye has the tone `tone`.
void FaceOnCube(float tone)
{
    LtHandle white = Matte(1, 1, 1, 0, 1);
    LtHandle cube = Cube();
    LiPrimitiveSetMaterial(cube, white);
    InstallPrimitives({cube});
    // n . L = tone for the face's normal (0, -1, 0).
    float t = std::sqrt(1 / (tone * tone) - 1);
    InstallLights({Distant(0, 1, t)});
    const float eye[3] = {0.5f, -3, 0.5f}, at[3] = {0.5f, 0.5f, 0.5f};
    Look(eye, at, 40, 200, 150);
}

LtStatus Draw(const Pencil& p)
{
    LtHandle style = LiInterfaceCreate("Pencil");
    LiTypedValue line = Triple(p.line[0], p.line[1], p.line[2]);
    LiTypedValue width = Real(p.width);
    LiTypedValue hatching = Int(p.hatching, LI_TYPE_BOOLEAN);
    LiTypedValue density = Int(p.density, LI_TYPE_NATURAL);
    LiTypedValue paper = Triple(p.paper[0], p.paper[1], p.paper[2]);
    EXPECT_EQ(LiShaderSetArg(style, "line colour", &line), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiShaderSetArg(style, "line width", &width), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiShaderSetArg(style, "hatching", &hatching), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiShaderSetArg(style, "hatch density", &density), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiShaderSetArg(style, "paper colour", &paper), LtStatus(LI_STATUS_OK));
    return LiRenderStyleExecute(style);
}

bool IsPaper(const uint8_t* px, const Pencil& p)
{
    for (int c = 0; c < 3; c++)
        if (px[c] != std::lround(p.paper[c] * 255)) return false;
    return true;
}

int InkPixels(const Captured& c, const Pencil& p)
{
    int n = 0;
    for (uint32_t y = 0; y < c.height; y++)
        for (uint32_t x = 0; x < c.width; x++) n += !IsPaper(c.At(x, y), p);
    return n;
}

// The share of the face's inside (x 60 to 140, y 40 to 110 at 200 x 150) under ink.
double InkInsideFace(const Captured& c, const Pencil& p)
{
    int ink = 0, all = 0;
    for (uint32_t y = 40; y < 110; y++)
        for (uint32_t x = 60; x < 140; x++, all++) ink += !IsPaper(c.At(x, y), p);
    return double(ink) / all;
}

// Runs of ink along the middle row, inside the face (x from 70 to 130 at 200 x 150).
int RunsAcrossFace(const Captured& c, const Pencil& p)
{
    int runs = 0;
    bool in = false;
    for (uint32_t x = 70; x < 130; x++) {
        bool ink = !IsPaper(c.At(x, 75), p);
        if (ink && !in) runs++;
        in = ink;
    }
    return runs;
}

TEST(LadsPencil, PaperLinesAndHatchingFollowTheParameters)
{
    ASSERT_NE(lads::gl::Gl(), nullptr);
    Kit kit;
    CaptureDrivers drivers;
    FaceOnCube(0.6f);
    Pencil p;
    ASSERT_EQ(Draw(p), LtStatus(LI_STATUS_OK));
    Captured thin = CaptureDrivers::Picture();
    ASSERT_EQ(thin.width, 200u);
    ASSERT_EQ(thin.order.size(), 150u);
    // Paper in the corners, the line colour on the outline: the face spans x 54.2 to 145.8.
    EXPECT_TRUE(IsPaper(thin.At(0, 0), p));
    EXPECT_TRUE(IsPaper(thin.At(199, 149), p));
    const uint8_t* darker = thin.At(52, 75);
    for (uint32_t x = 53; x <= 56; x++)
        if (thin.At(x, 75)[1] < darker[1]) darker = thin.At(x, 75);
    EXPECT_NEAR(darker[0], 0.8 * 255, 40);
    EXPECT_LT(darker[1], 120);

    // One layer of lines 12 pixels apart across the face: a run every 17 pixels along a row.
    EXPECT_NEAR(RunsAcrossFace(thin, p), 60 / 16.97, 1.0);
    p.density = 8;
    ASSERT_EQ(Draw(p), LtStatus(LI_STATUS_OK));
    EXPECT_NEAR(RunsAcrossFace(CaptureDrivers::Picture(), p), 60 / 8.49, 1.0);
    p.hatching = false;
    ASSERT_EQ(Draw(p), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(RunsAcrossFace(CaptureDrivers::Picture(), p), 0);
    int oneWide = InkPixels(CaptureDrivers::Picture(), p);
    p.width = 5;
    ASSERT_EQ(Draw(p), LtStatus(LI_STATUS_OK));
    int fiveWide = InkPixels(CaptureDrivers::Picture(), p);
    EXPECT_GT(fiveWide, 3 * oneWide);
    EXPECT_LT(fiveWide, 7 * oneWide);
}

TEST(LadsPencil, BrightSurfacesAreNotHatchedDarkOnesCrossHatched)
{
    ASSERT_NE(lads::gl::Gl(), nullptr);
    Pencil p;
    double ink[3];
    const float tones[3] = {0.9f, 0.6f, 0.1f};
    for (int i = 0; i < 3; i++) {
        Kit kit;
        CaptureDrivers drivers;
        FaceOnCube(tones[i]);
        ASSERT_EQ(Draw(p), LtStatus(LI_STATUS_OK));
        ink[i] = InkInsideFace(CaptureDrivers::Picture(), p);
    }
    EXPECT_EQ(ink[0], 0);
    EXPECT_GT(ink[1], 0.05);
    // Three crossing layers of lines cover nearly twice what one covers.
    EXPECT_GT(ink[2], 1.8 * ink[1]);
}

}  // namespace
}  // namespace lads_test
