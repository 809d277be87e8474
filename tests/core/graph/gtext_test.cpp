// Text measures by the screen's resolution: the three reference stages, the redirection around
// them, point sizes to device heights and the corners of justified texts.
#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/gtext.h"
#include "tests/core/graph/graph_fixture.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

class ScreenMeasureTest : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        canvas_ = new MemCanvas(64, 64);
        measurePx_ = canvas_->px;
        ZrSetTextMeasurePixWindowFn([] { return measurePx_; });
        pushes_ = pops_ = depth_ = 0;
        GraphTextScreenHooks hooks {[] { return kPixelsPerMeter; }, [] { ++pushes_; },
                                    [] { ++pops_; }, [] { return depth_; }};
        SetGraphTextScreenHooks(&hooks);
    }
    void TearDown() override
    {
        SetGraphTextScreenHooks(nullptr);
        ZrSetTextMeasurePixWindowFn(nullptr);
        delete canvas_;
        GraphTest::TearDown();
    }
    static constexpr double kPixelsPerMeter = 5000;
    MemCanvas* canvas_ = nullptr;
    static inline PixWindowRec* measurePx_ = nullptr;
    static inline int pushes_ = 0, pops_ = 0, depth_ = 0;
};

TEST_F(ScreenMeasureTest, StagesByTheReferenceSize)
{
    const FontWord font = MakeFont(1, 0, 0);
    const PointValue at {0.3, -0.2};
    const double scale = 250;
    struct Case {
        double height;
        int stage;  // 1: pixels per metre / 50, 2: / 10, 3: / 1
    };
    // At 5000 pixels per metre the reference sizes are 100, 500 and 5000 times the height; a
    // size of 3.5 truncates to 3 and fails.
    const Case cases[] = {{0.1, 1}, {0.035, 2}, {0.04, 1}, {0.005, 3}};
    for (const Case& k : cases) {
        pushes_ = pops_ = 0;
        double r = kPixelsPerMeter / (k.stage == 1 ? 50 : k.stage == 2 ? 10 : 1);
        double size = k.height * r;
        RectValue a = ScrnTextSurface(size, font, 0.5, "Wide text");
        RectValue b = ScrnTextSurface(size, font, 0, "Wide text");
        double ascent0 = 0, descent0 = 0;
        ScrnTextHeight(size, font, 0, "Wide text", &ascent0, &descent0);
        ASSERT_GT(a.width, 0);
        double f = scale / r;

        double ascent = 0, descent = 0;
        RectValue got =
            MeasureTextByScreen(at, k.height, font, 0.5, "Wide text", scale, &ascent, &descent);
        EXPECT_NEAR(got.width, a.width * f, 1e-3 * a.width * f) << k.height;
        EXPECT_NEAR(got.height, b.height * f, 1e-3 * b.height * f) << k.height;
        EXPECT_NEAR(got.x, b.x * f + at.x * scale, 1e-6) << k.height;
        EXPECT_NEAR(got.y, b.y * f + at.y * scale, 1e-6) << k.height;
        EXPECT_NEAR(ascent, ascent0 * f, 1e-9) << k.height;
        EXPECT_NEAR(descent, descent0 * f, 1e-9) << k.height;
        // Every stage run is redirected to the current window and back.
        EXPECT_EQ(pushes_, k.stage) << k.height;
        EXPECT_EQ(pops_, k.stage) << k.height;
    }
    // The width does not follow the zoom's font rounding: it is linear in the scale.
    RectValue one = MeasureTextByScreen(at, 0.1, font, 0, "Wide text", 1, nullptr, nullptr);
    RectValue many = MeasureTextByScreen(at, 0.1, font, 0, "Wide text", 37, nullptr, nullptr);
    EXPECT_NEAR(many.width, 37 * one.width, 1e-3 * many.width);
}

TEST_F(ScreenMeasureTest, NothingToMeasureGivesTheZeroRectangleAfterThreeStages)
{
    for (double height : {0.1, 0.0001}) {
        pushes_ = pops_ = 0;
        RectValue got =
            MeasureTextByScreen({0, 0}, height, MakeFont(0, 0, 0), 0, "", 100, nullptr, nullptr);
        EXPECT_EQ(got.width, 0) << height;
        EXPECT_EQ(got.height, 0) << height;
        EXPECT_EQ(pushes_, 3);
        EXPECT_EQ(pops_, 3);
    }
}

TEST_F(ScreenMeasureTest, PointSizesToDeviceHeights)
{
    int dpi = PixWindowLogPixelsY(canvas_->px);
    ASSERT_GT(dpi, 0);
    for (int size : {4, 10, 72}) {
        depth_ = 0;
        EXPECT_DOUBLE_EQ(FontPointsToDevice(canvas_->px, size), size * double(dpi) / 72);
        depth_ = 1;  // drawing redirected to a printer or metafile: twips
        EXPECT_DOUBLE_EQ(FontPointsToDevice(canvas_->px, size), size * 20.0);
    }
}

// A fitted text that fits its box is drawn at its point size turned into device units: the same
// pixels as the text drawn directly at that height.
TEST_F(ScreenMeasureTest, FittedTextsAreDrawnAtTheirPointSizeOnTheDevice)
{
    const FontWord font = MakeFont(1, 0, 0);
    int dpi = PixWindowLogPixelsY(canvas_->px);
    for (int redirected : {0, 1}) {
        depth_ = redirected;
        int size = redirected ? 4 : 30;  // 80 device units redirected, 30 * dpi / 72 otherwise
        double device = redirected ? size * 20.0 : size * double(dpi) / 72;
        MemCanvas fitted(200, 120), direct(200, 120);
        ASSERT_EQ(DrawFText(fitted.px, {5, 10}, 0, size, font, "Hg", 1000, 1000, 0, 1), 1);
        ScrnTextAngle(direct.px, 5, 10, 0, device, font, "Hg", 0);
        RECT box;
        ASSERT_TRUE(fitted.InkBox(&box)) << redirected;
        EXPECT_EQ(fitted.Snapshot(), direct.Snapshot()) << redirected;
    }
}

TEST_F(ScreenMeasureTest, JustifiedCornersUseTheReferenceWidth)
{
    const FontWord font = MakeFont(0, 0, 0);
    const PointValue at {10, 20};
    const double scale = 40, height = 0.3;
    double ascent = 0, descent = 0;
    RectValue ref = MeasureTextByScreen(at, height, font, 0, "A B C", scale, &ascent, &descent);
    for (double angle : {0.0, 1.0}) {
        PointValue c[4];
        GetTextCorners(at, angle, height, font, 1, "A B C", scale, c);
        EXPECT_NEAR(GetDistance(c[0], c[1]), ref.width, 1e-4 * ref.width);
        EXPECT_NEAR(GetDistance(c[0], at), std::fabs(ascent), 1e-9);
        EXPECT_NEAR(GetDistance(c[3], at), std::fabs(descent), 1e-9);
        EXPECT_NEAR(GetPointAngle(c[3], c[2]), angle, 1e-9);
    }
}

TEST(GraphTextScreenDefaults, ResolutionWithoutRegistration)
{
    SetGraphTextScreenHooks(nullptr);
    double ppm = GetGraphTextScreenPixelsPerMeter();
    // Some whole number of dots per inch.
    double dpi = ppm * 0.0254;
    EXPECT_GT(dpi, 0);
    EXPECT_NEAR(dpi, std::round(dpi), 1e-9);
}

}  // namespace
